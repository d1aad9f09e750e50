# kalvero.exe: a window program (a double-click opens no console) that
# runs alone (the toolchain links every program statically), with its icon,
# version information and manifest compiled in.
enable_language(RC)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} --codepage=65001")
set(KALVERO_ICON ${CMAKE_SOURCE_DIR}/data/kalvero.ico)
# The project's version as Windows writes it, in four numbers (1.0 is
# 1.0.0.0): in the manifest with dots, in the version resource with commas.
set(windows_version "")
foreach(part MAJOR MINOR PATCH TWEAK)
  if(PROJECT_VERSION_${part} STREQUAL "")
    list(APPEND windows_version 0)
  else()
    list(APPEND windows_version ${PROJECT_VERSION_${part}})
  endif()
endforeach()
list(JOIN windows_version "." KALVERO_WINDOWS_VERSION)
list(JOIN windows_version "," KALVERO_WINDOWS_VERSION_COMMAS)
set(KALVERO_MANIFEST ${CMAKE_BINARY_DIR}/generated/kalvero.manifest)
configure_file(${CMAKE_SOURCE_DIR}/data/kalvero.manifest.in ${KALVERO_MANIFEST} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/kalvero.rc.in ${CMAKE_BINARY_DIR}/generated/kalvero.rc @ONLY)
target_sources(kalvero PRIVATE ${CMAKE_BINARY_DIR}/generated/kalvero.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/generated/kalvero.rc PROPERTIES
  OBJECT_DEPENDS "${KALVERO_ICON};${KALVERO_MANIFEST}")
target_link_options(kalvero PRIVATE -mwindows)
# A release's exe carries no symbols.
target_link_options(kalvero PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)

# The download: kalvero.exe and how to start it, in
# kalvero-<version>-win64.zip, with the notices of what is linked into it
# (SDL, and winpthreads: the C++ runtime's threads in the posix thread
# model). The text has a byte-order mark and CR LF line ends on every line,
# the licences' included, for Notepad before Windows 10 1809. Its entries
# are dated with the release, the changelog's newest entry, so that the
# same source makes the same zip.
file(READ ${CMAKE_SOURCE_DIR}/packaging/winpthreads-notice.txt KALVERO_WINPTHREADS_NOTICE)
string(REGEX REPLACE "\n+$" "" KALVERO_WINPTHREADS_NOTICE "${KALVERO_WINPTHREADS_NOTICE}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/packaging/winpthreads-notice.txt ${CMAKE_SOURCE_DIR}/packaging/changelog.in)
configure_file(${CMAKE_SOURCE_DIR}/data/windows-readme.txt.in ${CMAKE_BINARY_DIR}/generated/README.txt @ONLY)
file(READ ${CMAKE_BINARY_DIR}/generated/README.txt readme)
# Written again, substituted, so that the line ends of the text put in
# are made CR LF too (configure_file converts only the template's own).
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/zip/README.txt CONTENT "${readme}" @ONLY NEWLINE_STYLE CRLF)
# The release's time, from the changelog's newest entry:
# " -- Maintainer <address>  Tue, 22 Dec 2026 12:00:00 +0000".
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog.in release_line REGEX "^ -- .*  [A-Z][a-z][a-z], " LIMIT_COUNT 1)
if(NOT release_line MATCHES "  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9:]+) ([-+][0-9]+)$")
  message(FATAL_ERROR "packaging/changelog.in: its newest entry has no date that can be read ('${release_line}')")
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
set(KALVERO_RELEASE_DATE "${CMAKE_MATCH_3}-${month}-${CMAKE_MATCH_1} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5}")
set(KALVERO_ZIP ${CMAKE_BINARY_DIR}/kalvero-${PROJECT_VERSION}-win64.zip)
add_custom_command(
  OUTPUT ${KALVERO_ZIP}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kalvero> ${CMAKE_BINARY_DIR}/zip/kalvero.exe
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KALVERO_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip
    ${CMAKE_COMMAND} -E env TZ=UTC ${CMAKE_COMMAND} -E tar cf ${KALVERO_ZIP} --format=zip
      "--mtime=${KALVERO_RELEASE_DATE}" kalvero.exe README.txt
  DEPENDS kalvero ${CMAKE_BINARY_DIR}/zip/README.txt
  COMMENT "Packing ${KALVERO_ZIP}"
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${KALVERO_ZIP})

include(${CMAKE_CURRENT_LIST_DIR}/windows-installer.cmake)
