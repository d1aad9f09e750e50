# Building with Emscripten: the program becomes WebAssembly, in one module
# that every browser since 2021 runs: no vector instructions (older iPads
# and Chromebooks have none), so the tracer takes its scalar lanes. A line
# is paced at 2,000 pixels a second, which needs no vectors to keep up.
# The page and the test suite are built alike, so the suite proves the
# arithmetic of the very module the page runs.
add_compile_options(-mno-simd128)
# The headless machine ends a run with an exception: the test suite's
# builds use WebAssembly's own. The page has no use for them, and its
# waits, which unwind to the browser, cannot be combined with them.
if(KALVERO_TESTS)
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
endif()

# Build-time tools and tests are run by Node. Node's own fetch makes this
# Emscripten's loader look for the .wasm by URL, so it is switched off.
find_program(KALVERO_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KALVERO_NODE} --no-experimental-fetch)

# Programs that Node runs: real files (a failing test leaves its PNG
# beside it), the environment's variables, memory that grows, and the exit
# code of main handed back to ctest.
set(KALVERO_NODE_ENVIRONMENT ${CMAKE_CURRENT_LIST_DIR}/node-environment.js)
set(KALVERO_NODE_LINK_OPTIONS -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  "SHELL:--pre-js ${KALVERO_NODE_ENVIRONMENT}")

# wasm-ld resolves symbols across archives in any order.
set(CMAKE_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)
set(CMAKE_LINK_GROUP_USING_RESCAN "" "")
