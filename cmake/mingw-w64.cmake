# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix
# thread model, which the C++ standard library's threads need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KALVERO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KALVERO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KALVERO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KALVERO_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KALVERO_MINGW_PREFIX})
# Programs run on the build host; libraries and headers are the target's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program links the C and C++ runtimes in, so that it runs on its
# own, with no DLL from the compiler beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
