# The Debian package (cpack -G DEB): the program with its manual pages,
# AppStream metadata, copyright and changelog, its binary stripped and the
# debug symbols in kalvero-dbgsym.
#
# Whoever publishes the package names themselves and the program's licence:
#   cmake -DKALVERO_MAINTAINER="Name <address>" -DKALVERO_LICENSE=GPL-3.0-or-later ...
# The defaults below are placeholders, and lintian says so (bogus-mail-host).

# Only a Linux build makes a Debian package.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

set(KALVERO_MAINTAINER "kalvero developers <kalvero@localhost>" CACHE STRING
  "Maintainer of the Debian package, \"Name <address>\" (the default is a placeholder)")
set(KALVERO_COPYRIGHT "the kalvero developers" CACHE STRING
  "Copyright holders of the program, as the copyright file names them")
set(KALVERO_LICENSE "" CACHE STRING
  "The program's licence as an SPDX identifier; empty while none has been chosen")
set(KALVERO_LICENSE_FILE "" CACHE FILEPATH
  "Full text of that licence, for the copyright file (not needed for one in /usr/share/common-licenses)")

set(KALVERO_APPSTREAM_ID org.kalvero.kalvero)
set(KALVERO_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${KALVERO_PACKAGING_DIR})

# The program's paragraph of the copyright file: the licence's short name
# and its text, indented as the machine-readable format wants it.
if(KALVERO_LICENSE STREQUAL "")
  set(KALVERO_LICENSE_NAME unchosen)
  set(KALVERO_LICENSE_BODY
" PLACEHOLDER: no licence has been chosen for kalvero yet. Whoever publishes
 the package sets it when configuring the build, with
 -DKALVERO_LICENSE=<SPDX identifier> and -DKALVERO_LICENSE_FILE=<its text>.")
  set(KALVERO_METAINFO_LICENSE "")
else()
  set(KALVERO_LICENSE_NAME ${KALVERO_LICENSE})
  if(KALVERO_LICENSE_FILE)
    file(READ ${KALVERO_LICENSE_FILE} licence_text)
    string(REGEX REPLACE "\n+$" "" licence_text "${licence_text}")
    # Blank lines become "."; twice, for runs of them that overlap.
    string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" licence_text "${licence_text}")
    string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" licence_text "${licence_text}")
    string(REPLACE "\n" "\n " licence_text "${licence_text}")
    set(KALVERO_LICENSE_BODY " ${licence_text}")
  else()
    # Debian names them GPL-3, LGPL-2.1, Apache-2.0 and so on.
    string(REGEX REPLACE "-(only|or-later)$" "" common_name ${KALVERO_LICENSE})
    if(NOT EXISTS /usr/share/common-licenses/${common_name})
      string(REGEX REPLACE "\\.0$" "" common_name ${common_name})
    endif()
    if(NOT EXISTS /usr/share/common-licenses/${common_name})
      message(FATAL_ERROR "KALVERO_LICENSE_FILE: give the text of ${KALVERO_LICENSE}")
    endif()
    set(KALVERO_LICENSE_BODY
" On Debian systems the full text of this licence is in
 /usr/share/common-licenses/${common_name}.")
  endif()
  set(KALVERO_METAINFO_LICENSE "\n  <project_license>${KALVERO_LICENSE}</project_license>")
endif()

configure_file(packaging/copyright.in ${KALVERO_PACKAGING_DIR}/copyright @ONLY)
configure_file(packaging/changelog.in ${KALVERO_PACKAGING_DIR}/changelog @ONLY)
configure_file(data/kalvero.metainfo.xml.in
  ${KALVERO_PACKAGING_DIR}/${KALVERO_APPSTREAM_ID}.metainfo.xml @ONLY)

# Compressed as Debian wants them: gzip -9, no name or time stamp inside.
set(gzipped)
foreach(pair
    "${KALVERO_PACKAGING_DIR}/changelog|changelog.gz"
    "${CMAKE_SOURCE_DIR}/docs/quirks.md|quirks.md.gz"
    "${CMAKE_SOURCE_DIR}/man/kalvero.1|man/kalvero.1.gz"
    "${CMAKE_SOURCE_DIR}/man/ru/kalvero.1|man/ru/kalvero.1.gz")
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
endif()

# The installed program's relocations are resolved at start and then made
# read-only, as Debian links its packages (dpkg-buildflags: relro, bindnow).
if(TARGET kalvero)
  target_link_options(kalvero PRIVATE LINKER:-z,relro,-z,now)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvero)
set(CPACK_PACKAGE_CONTACT "${KALVERO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching program: the electrostatic field of point charges")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_SOURCE_DIR}/packaging/description.txt)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Strips the binary and puts its debug symbols in kalvero-dbgsym_<version>_<arch>.ddeb.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/debian-strip-comment.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/mend-dbgsym.cmake)
set(CPACK_KALVERO_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
