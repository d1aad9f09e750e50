# The headless suite as a WebAssembly program run by Node, so the browser's
# build is shown to draw the very pixels the desktop's does. googletest is
# compiled from Debian's sources with the rest, without threads.
set(KALVERO_GTEST_SOURCES /usr/src/googletest/googletest CACHE PATH "googletest's sources")
add_library(wasm_gtest STATIC
  ${KALVERO_GTEST_SOURCES}/src/gtest-all.cc ${KALVERO_GTEST_SOURCES}/src/gtest_main.cc)
target_include_directories(wasm_gtest SYSTEM PUBLIC ${KALVERO_GTEST_SOURCES}/include)
target_include_directories(wasm_gtest PRIVATE ${KALVERO_GTEST_SOURCES})
target_compile_definitions(wasm_gtest PUBLIC GTEST_HAS_PTHREAD=0)

# Node's programs: real files (a failing test leaves its PNG beside it),
# the environment's variables, memory that grows, and the exit code of main
# handed back to ctest.
set(KALVERO_NODE_LINK_OPTIONS -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/node-environment.js")

file(GLOB WASM_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.cpp)
add_executable(kalvero_tests ${WASM_TEST_SOURCES})
target_link_libraries(kalvero_tests PRIVATE
  "$<LINK_GROUP:RESCAN,kalvero_core,kalvero_headless>" wasm_gtest)
target_include_directories(kalvero_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_options(kalvero_tests PRIVATE ${KALVERO_NODE_LINK_OPTIONS})
set_property(TARGET kalvero_tests APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/node-environment.js)

# The picture tool writes its PNG under Node as it does natively.
target_link_options(kalvero_screenshot PRIVATE ${KALVERO_NODE_LINK_OPTIONS})

include(GoogleTest)
gtest_discover_tests(kalvero_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)

if(KALVERO_BENCH)
  add_executable(walk_timing ${CMAKE_SOURCE_DIR}/bench/walk_timing.cpp)
  target_link_libraries(walk_timing PRIVATE kalvero_core)
  target_link_options(walk_timing PRIVATE ${KALVERO_NODE_LINK_OPTIONS})
  set_property(TARGET walk_timing APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/node-environment.js)
endif()
