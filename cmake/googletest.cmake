# googletest for the builds that cannot take the installed library (the
# Windows and WebAssembly ones): Debian ships its source, compiled here
# with the build's own compiler. Gives GTest::gtest_main, as find_package
# would.
set(KALVERO_GTEST_SOURCE /usr/src/googletest/googletest CACHE PATH "googletest source folder")
if(NOT EXISTS ${KALVERO_GTEST_SOURCE}/src/gtest-all.cc)
  message(FATAL_ERROR "googletest source not found in ${KALVERO_GTEST_SOURCE} (Debian package googletest)")
endif()
add_library(kalvero_gtest STATIC ${KALVERO_GTEST_SOURCE}/src/gtest-all.cc ${KALVERO_GTEST_SOURCE}/src/gtest_main.cc)
target_include_directories(kalvero_gtest SYSTEM PUBLIC ${KALVERO_GTEST_SOURCE}/include)
target_include_directories(kalvero_gtest PRIVATE ${KALVERO_GTEST_SOURCE})
target_compile_options(kalvero_gtest PRIVATE -w)
if(EMSCRIPTEN)
  # WebAssembly here runs without threads.
  target_compile_definitions(kalvero_gtest PUBLIC GTEST_HAS_PTHREAD=0)
endif()
add_library(GTest::gtest_main ALIAS kalvero_gtest)
