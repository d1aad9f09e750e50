# The parts every build tree is made of, for the main build and the
# session fuzzer alike. KALVERO_SOURCE_DIR is the repository's top.
#   KALVERO_PROGRAM_SOURCES   the program (src/shell, field, modes, ui, splash),
#                             without KALVERO_MAIN, its main()
#   KALVERO_PLATFORM_SOURCES  the services, the shared machine and its pictures
#   KALVERO_HEADLESS_SOURCES  the headless backend
#   KALVERO_SDL_SOURCES       the desktop backend for this build's host
#   KALVERO_WEB_SOURCES       the browser backend
#   KALVERO_TEST_SOURCES      the headless test suite
set(src ${KALVERO_SOURCE_DIR}/src)
file(GLOB KALVERO_PROGRAM_SOURCES CONFIGURE_DEPENDS
  ${src}/shell/*.cpp ${src}/field/*.cpp ${src}/modes/*.cpp ${src}/ui/*.cpp ${src}/splash/*.cpp)
set(KALVERO_MAIN ${src}/shell/main.cpp)
list(REMOVE_ITEM KALVERO_PROGRAM_SOURCES ${KALVERO_MAIN})
file(GLOB KALVERO_PLATFORM_SOURCES CONFIGURE_DEPENDS ${src}/platform/*.cpp ${src}/platform/machine/*.cpp
  ${src}/platform/picture/*.cpp)
file(GLOB KALVERO_HEADLESS_SOURCES CONFIGURE_DEPENDS ${src}/platform/headless/*.cpp)
file(GLOB KALVERO_WEB_SOURCES CONFIGURE_DEPENDS ${src}/platform/web/*.cpp)
file(GLOB KALVERO_TEST_SOURCES CONFIGURE_DEPENDS ${KALVERO_SOURCE_DIR}/tests/*_test.cpp)

# A part of the desktop backend written for one host says so in its name:
# name_x11.cpp is the Linux desktop's (SDL over X11), name_windows.cpp the
# Windows build's, which also takes the place of a name.cpp that serves
# every other host.
file(GLOB KALVERO_SDL_SOURCES CONFIGURE_DEPENDS ${src}/platform/sdl/*.cpp)
file(GLOB sdl_windows CONFIGURE_DEPENDS ${src}/platform/sdl/*_windows.cpp)
file(GLOB sdl_x11 CONFIGURE_DEPENDS ${src}/platform/sdl/*_x11.cpp)
if(WIN32)
  list(REMOVE_ITEM KALVERO_SDL_SOURCES ${sdl_x11})
  foreach(source ${sdl_windows})
    string(REGEX REPLACE "_windows\\.cpp$" ".cpp" replaced ${source})
    list(REMOVE_ITEM KALVERO_SDL_SOURCES ${replaced})
  endforeach()
else()
  list(REMOVE_ITEM KALVERO_SDL_SOURCES ${sdl_windows})
endif()
unset(src)
unset(sdl_windows)
unset(sdl_x11)
