# Building with Emscripten: the program becomes WebAssembly. Its two-wide
# tracer lanes go to WebAssembly's 128-bit vectors through the SSE2
# intrinsics Emscripten carries, in the page and in the tests alike.
add_compile_options(-msimd128 -msse2)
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

# wasm-ld resolves symbols across archives in any order.
set(CMAKE_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)
set(CMAKE_LINK_GROUP_USING_RESCAN "" "")
