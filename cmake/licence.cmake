# The program's licence and copyright, as every package states them: the
# Debian copyright file, the AppStream metadata, the exe's version
# information, the Windows zip's README.txt and the page's opening comment.
#
# kalvero is MIT-licensed (LICENSE). Whoever publishes it under another
# licence names that one and, unless Debian carries it in
# /usr/share/common-licenses, gives its text:
#   cmake -DKALVERO_LICENSE=<SPDX identifier> [-DKALVERO_LICENSE_FILE=<its text>]

set(KALVERO_LICENSE MIT CACHE STRING "The program's licence, an SPDX identifier")
set(KALVERO_LICENSE_FILE "" CACHE FILEPATH
  "Full text of that licence (for MIT, the repository's LICENSE; not needed for one in /usr/share/common-licenses)")
# The holders as LICENSE names them, with the years.
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE licence_copyright REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright (\\([cC]\\) )?" "" licence_copyright "${licence_copyright}")
set(KALVERO_COPYRIGHT "${licence_copyright}" CACHE STRING "Copyright holders of the program, with the years")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)

# Build folders made before the program had a licence hold an empty one.
if(KALVERO_LICENSE STREQUAL "")
  set(KALVERO_LICENSE MIT CACHE STRING "The program's licence, an SPDX identifier" FORCE)
endif()

# Where the licence's text is: KALVERO_LICENSE_TEXT_FILE; and, for one that
# Debian systems carry, its name there in KALVERO_LICENSE_COMMON (the
# copyright file then points to it).
set(KALVERO_LICENSE_COMMON "")
if(KALVERO_LICENSE_FILE)
  set(KALVERO_LICENSE_TEXT_FILE ${KALVERO_LICENSE_FILE})
elseif(KALVERO_LICENSE STREQUAL "MIT")
  set(KALVERO_LICENSE_TEXT_FILE ${CMAKE_SOURCE_DIR}/LICENSE)
else()
  # Debian names them GPL-3, LGPL-2.1, Apache-2.0 and so on.
  string(REGEX REPLACE "-(only|or-later)$" "" common_name ${KALVERO_LICENSE})
  if(NOT EXISTS /usr/share/common-licenses/${common_name})
    string(REGEX REPLACE "\\.0$" "" common_name ${common_name})
  endif()
  if(NOT EXISTS /usr/share/common-licenses/${common_name})
    message(FATAL_ERROR "KALVERO_LICENSE_FILE: give the text of ${KALVERO_LICENSE}")
  endif()
  set(KALVERO_LICENSE_COMMON ${common_name})
  set(KALVERO_LICENSE_TEXT_FILE /usr/share/common-licenses/${common_name})
endif()
if(NOT EXISTS ${KALVERO_LICENSE_TEXT_FILE})
  message(FATAL_ERROR "KALVERO_LICENSE_FILE: no such file: ${KALVERO_LICENSE_TEXT_FILE}")
endif()

# The licence's own words, without a title or copyright lines before them.
file(READ ${KALVERO_LICENSE_TEXT_FILE} KALVERO_LICENSE_TEXT)
string(REGEX REPLACE "^([^\n]*[Ll]icen[cs]e[ \t]*\n|Copyright [^\n]*\n|[ \t]*\n)+" "" KALVERO_LICENSE_TEXT
  "${KALVERO_LICENSE_TEXT}")
string(REGEX REPLACE "\n+$" "" KALVERO_LICENSE_TEXT "${KALVERO_LICENSE_TEXT}")
