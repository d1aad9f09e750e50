# Building with Emscripten: the program becomes WebAssembly. Its two-wide
# tracer lanes go to WebAssembly's 128-bit vectors through the SSE2
# intrinsics Emscripten carries; exceptions (the headless machine ends a
# run with one) are WebAssembly's own.
add_compile_options(-msimd128 -msse2 -fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Build-time tools and tests are run by Node. Node's own fetch makes this
# Emscripten's loader look for the .wasm by URL, so it is switched off.
find_program(KALVERO_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KALVERO_NODE} --no-experimental-fetch)

# wasm-ld resolves symbols across archives in any order.
set(CMAKE_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)
set(CMAKE_LINK_GROUP_USING_RESCAN "" "")
