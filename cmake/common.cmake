# What every build tree shares, the main build's and the session fuzzer's:
# the language, the default build type and the flags every part is built
# with. The traced lines must come out bit for bit the same on every
# build, so floating-point arithmetic is never reordered or contracted.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()
set(KALVERO_COMPILE_FLAGS -Wall -Wextra -ffp-contract=off -fno-fast-math)
