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
# kalvero-<version>-win64.zip. The text has a byte-order mark and CR LF
# line ends, for Notepad on older Windows.
configure_file(${CMAKE_SOURCE_DIR}/data/windows-readme.txt.in ${CMAKE_BINARY_DIR}/zip/README.txt @ONLY NEWLINE_STYLE CRLF)
set(KALVERO_ZIP ${CMAKE_BINARY_DIR}/kalvero-${PROJECT_VERSION}-win64.zip)
add_custom_command(
  OUTPUT ${KALVERO_ZIP}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kalvero> ${CMAKE_BINARY_DIR}/zip/kalvero.exe
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KALVERO_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip
    ${CMAKE_COMMAND} -E tar cf ${KALVERO_ZIP} --format=zip --mtime=2000-01-01 kalvero.exe README.txt
  DEPENDS kalvero ${CMAKE_BINARY_DIR}/zip/README.txt
  COMMENT "Packing ${KALVERO_ZIP}"
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${KALVERO_ZIP})

include(${CMAKE_CURRENT_LIST_DIR}/windows-installer.cmake)
