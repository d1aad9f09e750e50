# The browser build: the program, its web backend and the page, as one
# HTML file with the WebAssembly inlined (build-web/kalvero.html).
set(WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)
add_executable(kalvero_web_js EXCLUDE_FROM_ALL ${KALVERO_MAIN} ${KALVERO_WEB_SOURCES})
target_link_libraries(kalvero_web_js PRIVATE kalvero_core)
set_target_properties(kalvero_web_js PROPERTIES OUTPUT_NAME kalvero SUFFIX .js)
# The pictures the page saves say it.
target_compile_definitions(kalvero_web_js PRIVATE KALVERO_VERSION="${PROJECT_VERSION}")
# Only the rests and the yields unwind the program's stack to the browser,
# so only the functions on a path to them are instrumented. Allocation and
# the runtime's type checks call through pointers but never rest: without
# the remove list every function that allocates would count as one that
# may unwind.
set(WEB_ASYNC_IMPORTS "['kv_rest','kv_yield']")
# The files em++ reads, each in its option's own word (a folder may hold
# spaces, quotes, "&" or "$"), by their paths from the build's folder.
foreach(name asyncify_remove.json kalvero_library.js kalvero_page.js kalvero_tools.js kalvero_offline.js
             kalvero_described.js)
  string(MAKE_C_IDENTIFIER ${name} key)
  kalvero_link_file(link_${key} ${WEB_DIR}/${name})
endforeach()
target_link_options(kalvero_web_js PRIVATE
  -sASYNCIFY -sASYNCIFY_IMPORTS=${WEB_ASYNC_IMPORTS} -sASYNCIFY_STACK_SIZE=16384
  -sASYNCIFY_REMOVE=@${link_asyncify_remove_json}
  -sSINGLE_FILE=1 -sENVIRONMENT=web -sINITIAL_MEMORY=16MB -sTOTAL_STACK=1MB
  -sEXIT_RUNTIME=0 -sFILESYSTEM=0
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString']"
  --js-library=${link_kalvero_library_js}
  --pre-js=${link_kalvero_page_js} --pre-js=${link_kalvero_tools_js} --pre-js=${link_kalvero_offline_js}
  --pre-js=${link_kalvero_described_js})
set_property(TARGET kalvero_web_js APPEND PROPERTY LINK_DEPENDS
  ${WEB_DIR}/kalvero_library.js ${WEB_DIR}/kalvero_page.js ${WEB_DIR}/kalvero_tools.js
  ${WEB_DIR}/kalvero_offline.js ${WEB_DIR}/kalvero_described.js ${WEB_DIR}/asyncify_remove.json)

# binaryen's validator, which checks the module's features.
find_program(KALVERO_WASM_OPT wasm-opt HINTS ${EMSCRIPTEN_ROOT_PATH}/../binaryen/bin REQUIRED)

# The page with the program's script and its icon written into it, once
# its module is shown to need nothing that browsers before 2021 lack, and
# at its top the version and the licence's notice, which every copy of the
# page carries; in ASCII alone, its other characters written as escapes,
# so that a host's header that names another character set changes none
# of its texts.
set(WEB_PAGE ${CMAKE_BINARY_DIR}/kalvero.html)
set(WEB_NOTICE ${CMAKE_BINARY_DIR}/generated/page_notice.txt)
file(CONFIGURE OUTPUT ${WEB_NOTICE} CONTENT
  "KALVERO @PROJECT_VERSION@: the electrostatic field of point charges\n\nCopyright (c) @KALVERO_COPYRIGHT@\n\n@KALVERO_LICENSE_TEXT@\n"
  @ONLY)
add_custom_command(
  OUTPUT ${WEB_PAGE}
  COMMAND ${KALVERO_NODE} ${CMAKE_SOURCE_DIR}/tools/wasm_features.mjs $<TARGET_FILE:kalvero_web_js> ${KALVERO_WASM_OPT}
  COMMAND ${CMAKE_COMMAND} -DSHELL=${WEB_DIR}/kalvero_shell.html -DSCRIPT=$<TARGET_FILE:kalvero_web_js>
          -DICON=${CMAKE_SOURCE_DIR}/data/kalvero.svg
          -DNOTICE=${WEB_NOTICE} -DOUTPUT=${WEB_PAGE} -P ${CMAKE_SOURCE_DIR}/cmake/inline_script.cmake
  COMMAND ${KALVERO_NODE} ${CMAKE_SOURCE_DIR}/tools/ascii_page.mjs ${WEB_PAGE}
  DEPENDS kalvero_web_js ${WEB_DIR}/kalvero_shell.html ${CMAKE_SOURCE_DIR}/cmake/inline_script.cmake ${WEB_NOTICE}
          ${CMAKE_SOURCE_DIR}/tools/wasm_features.mjs ${CMAKE_SOURCE_DIR}/tools/ascii_page.mjs
          ${CMAKE_SOURCE_DIR}/data/kalvero.svg
  COMMENT "Writing the one-file page"
  VERBATIM)
# The web site's icons (scripts/site.sh makes the site around the page).
include(${CMAKE_CURRENT_LIST_DIR}/web-icons.cmake)

# Built by make web only, not with the WebAssembly test suite.
add_custom_target(kalvero_web DEPENDS ${WEB_PAGE} ${WEB_ICONS})
