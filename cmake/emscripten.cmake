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

# A file that em++ reads as it links, as a path from the folder the link
# runs in (the target's folder of the build): CMake writes a "$" of an
# absolute path into the link's command as "$$", which em++ then reads as
# it stands. kalvero_link_file(VAR FILE) sets VAR to that path.
function(kalvero_link_file var file)
  file(RELATIVE_PATH path ${CMAKE_CURRENT_BINARY_DIR} ${file})
  set(${var} ${path} PARENT_SCOPE)
endfunction()

# Programs that Node runs: real files (a failing test leaves its PNG
# beside it), the environment's variables, memory that grows, and the exit
# code of main handed back to ctest. kalvero_node_program(TARGET) makes
# TARGET one.
set(KALVERO_NODE_ENVIRONMENT ${CMAKE_CURRENT_LIST_DIR}/node-environment.js)
function(kalvero_node_program target)
  kalvero_link_file(environment ${KALVERO_NODE_ENVIRONMENT})
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    --pre-js=${environment})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${KALVERO_NODE_ENVIRONMENT})
endfunction()

# wasm-ld resolves symbols across archives in any order.
set(CMAKE_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)
set(CMAKE_LINK_GROUP_USING_RESCAN "" "")
