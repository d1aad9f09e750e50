# The same sources make the same bytes, wherever and whenever they are
# built: what every build tree takes so that a release can be checked by
# building it again (scripts/dist.sh, tests/release/rebuild.sh).
#
# KALVERO_SOURCE_DATE_EPOCH is the one time every file of a release is
# dated with: SOURCE_DATE_EPOCH from the environment when it is set (as
# Debian's tools set it), else the last commit's time, else, in sources
# without their history, the changelog's newest entry. It is found again
# at every configure, and the build configures again after every commit
# or checkout, so that a tree built before a commit dates its files as a
# fresh clone of that commit does. ${CMAKE_BINARY_DIR}/source-date-epoch
# holds it, rewritten only when it changes: what is dated with it depends
# on that file.
#
# The build's own folders never reach a binary or a debug file: the
# compilers write the source folder as "." and a build folder outside it
# as "build" (__FILE__, the debug information's file names and compile
# folder).
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(KALVERO_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
  set(source_date_from "SOURCE_DATE_EPOCH")
elseif(EXISTS "${CMAKE_SOURCE_DIR}/.git")
  find_package(Git REQUIRED)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${CMAKE_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE KALVERO_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "git log cannot read the last commit's time in ${CMAKE_SOURCE_DIR}")
  endif()
  set(source_date_from "the last commit")
  # A commit, a checkout or a reset writes HEAD's log: the next build then
  # configures again.
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${CMAKE_SOURCE_DIR}" rev-parse --path-format=absolute --git-path logs/HEAD
    OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(status EQUAL 0 AND EXISTS "${head_log}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head_log}")
  endif()
else()
  # " -- Maintainer <address>  Tue, 22 Dec 2026 12:00:00 +0000"
  file(STRINGS "${CMAKE_SOURCE_DIR}/packaging/changelog.in" release_line REGEX "^ -- .*  [A-Z][a-z][a-z], " LIMIT_COUNT 1)
  string(REGEX REPLACE "^.*  [A-Z][a-z][a-z], " "" release_date "${release_line}")
  execute_process(COMMAND date -u -d "${release_date}" +%s
    OUTPUT_VARIABLE KALVERO_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "packaging/changelog.in: its newest entry has no date that can be read ('${release_line}')")
  endif()
  set(source_date_from "the changelog's newest entry")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/packaging/changelog.in")
endif()
if(NOT KALVERO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "The release's time '${KALVERO_SOURCE_DATE_EPOCH}' (from ${source_date_from}) is not seconds since 1970")
endif()
message(STATUS "Files dated ${KALVERO_SOURCE_DATE_EPOCH}, from ${source_date_from}")
set(KALVERO_SOURCE_DATE_EPOCH_FILE "${CMAKE_BINARY_DIR}/source-date-epoch")
file(CONFIGURE OUTPUT "${KALVERO_SOURCE_DATE_EPOCH_FILE}" CONTENT "${KALVERO_SOURCE_DATE_EPOCH}\n")

add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.")
string(FIND "${CMAKE_BINARY_DIR}/" "${CMAKE_SOURCE_DIR}/" binary_in_source)
if(NOT binary_in_source EQUAL 0)
  add_compile_options("-ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
endif()

# Folders made by an install (and so in the Debian package) are 0755,
# whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
