# kalvero.exe: a window program (a double-click opens no console) that
# runs alone (the toolchain links every program statically), with its icon,
# version information and manifest compiled in. windres hands its
# preprocessor a command line unquoted, so it compiles them in the folder
# that holds them, by their bare names: the build's folder may be named
# with spaces, quotes, "&" or "$".
find_program(KALVERO_WINDRES NAMES ${CMAKE_RC_COMPILER} REQUIRED)
set(resources ${CMAKE_BINARY_DIR}/generated/resources)
configure_file(${CMAKE_SOURCE_DIR}/data/kalvero.ico ${resources}/kalvero.ico COPYONLY)
set(KALVERO_ICON kalvero.ico)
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
set(KALVERO_MANIFEST kalvero.manifest)
configure_file(${CMAKE_SOURCE_DIR}/data/kalvero.manifest.in ${resources}/kalvero.manifest @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/kalvero.rc.in ${resources}/kalvero.rc @ONLY)
add_custom_command(
  OUTPUT ${resources}/kalvero.res.obj
  COMMAND ${KALVERO_WINDRES} --codepage=65001 -O coff -i kalvero.rc -o kalvero.res.obj
  WORKING_DIRECTORY ${resources}
  DEPENDS ${resources}/kalvero.rc ${resources}/kalvero.ico ${resources}/kalvero.manifest
  COMMENT "Compiling the exe's resources"
  VERBATIM)
target_sources(kalvero PRIVATE ${resources}/kalvero.res.obj)
set_source_files_properties(${resources}/kalvero.res.obj PROPERTIES EXTERNAL_OBJECT ON)
target_link_options(kalvero PRIVATE -mwindows)
# A release's exe carries no symbols. Nothing in Windows reads the time
# of the link in its header, which is left 0.
target_link_options(kalvero PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s> -Wl,--no-insert-timestamp)

# The download: kalvero.exe and how to start it, in
# kalvero-<version>-win64.zip, with the notices of what is linked into it
# (SDL, and winpthreads: the C++ runtime's threads in the posix thread
# model). The text has a byte-order mark and CR LF line ends on every line,
# the licences' included, for Notepad before Windows 10 1809. The zip is
# made as the same files always make it (tools/reproducible_zip.py), its
# entries dated with the release's time (cmake/reproducible.cmake).
file(READ ${CMAKE_SOURCE_DIR}/packaging/winpthreads-notice.txt KALVERO_WINPTHREADS_NOTICE)
string(REGEX REPLACE "\n+$" "" KALVERO_WINPTHREADS_NOTICE "${KALVERO_WINPTHREADS_NOTICE}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/winpthreads-notice.txt)
configure_file(${CMAKE_SOURCE_DIR}/data/windows-readme.txt.in ${CMAKE_BINARY_DIR}/generated/README.txt @ONLY)
file(READ ${CMAKE_BINARY_DIR}/generated/README.txt readme)
# Written again, substituted, so that the line ends of the text put in
# are made CR LF too (configure_file converts only the template's own).
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/zip/README.txt CONTENT "${readme}" @ONLY NEWLINE_STYLE CRLF)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(KALVERO_ZIP ${CMAKE_BINARY_DIR}/kalvero-${PROJECT_VERSION}-win64.zip)
add_custom_command(
  OUTPUT ${KALVERO_ZIP}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kalvero> ${CMAKE_BINARY_DIR}/zip/kalvero.exe
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/reproducible_zip.py ${KALVERO_ZIP}
    ${KALVERO_SOURCE_DATE_EPOCH} ${CMAKE_BINARY_DIR}/zip kalvero.exe README.txt
  DEPENDS kalvero ${CMAKE_BINARY_DIR}/zip/README.txt ${CMAKE_SOURCE_DIR}/tools/reproducible_zip.py
    ${KALVERO_SOURCE_DATE_EPOCH_FILE}
  COMMENT "Packing ${KALVERO_ZIP}"
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${KALVERO_ZIP})

include(${CMAKE_CURRENT_LIST_DIR}/windows-installer.cmake)
