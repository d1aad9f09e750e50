# googletest for the Windows build: Debian ships its source, compiled here
# with the cross compiler; GTest::gtest_main as find_package would give it.
set(KALVERO_GTEST_SOURCE /usr/src/googletest/googletest CACHE PATH "googletest source folder")
if(NOT EXISTS ${KALVERO_GTEST_SOURCE}/src/gtest-all.cc)
  message(FATAL_ERROR "googletest source not found in ${KALVERO_GTEST_SOURCE} (Debian package googletest)")
endif()
add_library(kalvero_gtest STATIC ${KALVERO_GTEST_SOURCE}/src/gtest-all.cc ${KALVERO_GTEST_SOURCE}/src/gtest_main.cc)
target_include_directories(kalvero_gtest SYSTEM PUBLIC ${KALVERO_GTEST_SOURCE}/include)
target_include_directories(kalvero_gtest PRIVATE ${KALVERO_GTEST_SOURCE})
target_compile_options(kalvero_gtest PRIVATE -w)
add_library(GTest::gtest_main ALIAS kalvero_gtest)
