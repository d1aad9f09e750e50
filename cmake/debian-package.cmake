# The Debian package (cpack -G DEB): the program with its manual pages,
# AppStream metadata, copyright and changelog, its binary stripped and the
# debug symbols in kalvero-dbgsym.
#
# Whoever publishes the package names themselves:
#   cmake -DKALVERO_MAINTAINER="Name <address>" ...
# The default below is a placeholder, and lintian says so (bogus-mail-host).
# The licence and copyright are cmake/licence.cmake's.

# Only a Linux build makes a Debian package.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

set(KALVERO_MAINTAINER "kalvero developers <kalvero@localhost>" CACHE STRING
  "Maintainer of the Debian package, \"Name <address>\" (the default is a placeholder)")

set(KALVERO_APPSTREAM_ID org.kalvero.kalvero)
set(KALVERO_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${KALVERO_PACKAGING_DIR})

# The program's paragraph of the copyright file: the licence's short name
# as Debian spells it, and its text indented as the machine-readable format
# wants it, or where Debian systems keep it.
if(KALVERO_LICENSE STREQUAL "MIT")
  set(KALVERO_LICENSE_NAME Expat)
else()
  set(KALVERO_LICENSE_NAME ${KALVERO_LICENSE})
endif()
if(KALVERO_LICENSE_COMMON)
  set(KALVERO_LICENSE_BODY
" On Debian systems the full text of this licence is in
 /usr/share/common-licenses/${KALVERO_LICENSE_COMMON}.")
else()
  set(licence_text "${KALVERO_LICENSE_TEXT}")
  # Blank lines become "."; twice, for runs of them that overlap.
  string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" licence_text "${licence_text}")
  string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" licence_text "${licence_text}")
  string(REPLACE "\n" "\n " licence_text "${licence_text}")
  set(KALVERO_LICENSE_BODY " ${licence_text}")
endif()

# The notices of winpthreads, which the Windows build links in, the same way.
file(READ ${CMAKE_SOURCE_DIR}/packaging/winpthreads-notice.txt notice)
string(REGEX REPLACE "\n+$" "" notice "${notice}")
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" notice "${notice}")
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" notice "${notice}")
string(REPLACE "\n" "\n " notice "${notice}")
set(KALVERO_WINPTHREADS_BODY " ${notice}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/winpthreads-notice.txt)
configure_file(packaging/copyright.in ${KALVERO_PACKAGING_DIR}/copyright @ONLY)
configure_file(packaging/changelog.in ${KALVERO_PACKAGING_DIR}/changelog @ONLY)
configure_file(man/kalvero.1.in ${KALVERO_PACKAGING_DIR}/kalvero.1 @ONLY)
configure_file(man/ru/kalvero.1.in ${KALVERO_PACKAGING_DIR}/ru/kalvero.1 @ONLY)
configure_file(data/kalvero.metainfo.xml.in
  ${KALVERO_PACKAGING_DIR}/${KALVERO_APPSTREAM_ID}.metainfo.xml @ONLY)

# Compressed as Debian wants them: gzip -9, no name or time stamp inside.
set(gzipped)
foreach(pair
    "${KALVERO_PACKAGING_DIR}/changelog|changelog.gz"
    "${CMAKE_SOURCE_DIR}/docs/quirks.md|quirks.md.gz"
    "${KALVERO_PACKAGING_DIR}/kalvero.1|man/kalvero.1.gz"
    "${KALVERO_PACKAGING_DIR}/ru/kalvero.1|man/ru/kalvero.1.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 target)
  set(target ${KALVERO_PACKAGING_DIR}/${target})
  add_custom_command(
    OUTPUT ${target}
    COMMAND sh -c "mkdir -p \"$(dirname \"$2\")\" && gzip -9nc \"$1\" > \"$2\"" sh ${source} ${target}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND gzipped ${target})
endforeach()
add_custom_target(kalvero_package_files ALL DEPENDS ${gzipped})

if(TARGET kalvero)
  install(FILES ${KALVERO_PACKAGING_DIR}/man/kalvero.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${KALVERO_PACKAGING_DIR}/man/ru/kalvero.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
  install(FILES ${KALVERO_PACKAGING_DIR}/${KALVERO_APPSTREAM_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES
      ${KALVERO_PACKAGING_DIR}/copyright
      ${KALVERO_PACKAGING_DIR}/changelog.gz
      ${KALVERO_PACKAGING_DIR}/quirks.md.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kalvero)
  # What lintian flags but is no fault, each with the reason.
  install(FILES packaging/kalvero.lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kalvero)
endif()

# The packaged program is built as Debian builds its own: with the flags
# dpkg-buildflags gives with every hardening feature on (fortified C
# library calls, the stack protector, format checks, relocations resolved
# at start and then made read-only), and control-flow protection (CET)
# where the compiler has it and dpkg-buildflags does not add it (Debian
# 12's does not). The optimisation and debug levels stay the build type's,
# and the paths in the debug symbols are mapped as cmake/reproducible.cmake
# maps them. A sanitized build keeps its own flags: fortified calls would
# hide the sanitizers' checks.
if(TARGET kalvero AND NOT KALVERO_SANITIZE)
  find_program(KALVERO_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  set(hardening_compile "")
  set(hardening_link "")
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
        ${KALVERO_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^(-O.*|-g.*|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
    if(kind STREQUAL LDFLAGS)
      list(APPEND hardening_link ${flags})
    else()
      list(APPEND hardening_compile ${flags})
    endif()
  endforeach()
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(-fcf-protection KALVERO_HAS_CF_PROTECTION)
  if(KALVERO_HAS_CF_PROTECTION AND NOT hardening_compile MATCHES "-fcf-protection")
    list(APPEND hardening_compile -fcf-protection)
  endif()
  list(REMOVE_DUPLICATES hardening_compile)
  list(JOIN hardening_compile " " shown_compile)
  list(JOIN hardening_link " " shown_link)
  message(STATUS "The packaged program's hardening: ${shown_compile} ${shown_link}")
  foreach(target kalvero kalvero_core kalvero_sdl)
    target_compile_options(${target} PRIVATE ${hardening_compile})
  endforeach()
  target_link_options(kalvero PRIVATE ${hardening_link})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvero)
set(CPACK_PACKAGE_CONTACT "${KALVERO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching program: the electrostatic field of point charges")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_SOURCE_DIR}/packaging/description.txt)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Strips the binary and puts its debug symbols in kalvero-dbgsym_<version>_<arch>.ddeb;
# both packages are then packed again as the same files always pack
# (packaging/mend-deb.sh), dated with the release's time.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/debian-strip-comment.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/mend-debs.cmake)
set(CPACK_KALVERO_SOURCE_DATE_EPOCH ${KALVERO_SOURCE_DATE_EPOCH})
set(CPACK_KALVERO_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
