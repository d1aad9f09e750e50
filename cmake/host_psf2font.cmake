# Cross builds (the browser's) still convert the font on the build machine:
# the converter is built with the host's compiler.
find_program(HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(PSF2FONT_COMMAND ${CMAKE_BINARY_DIR}/host/psf2font)
add_custom_command(
  OUTPUT ${PSF2FONT_COMMAND}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${HOST_CXX} -std=c++20 -O1 -I${CMAKE_SOURCE_DIR}/src
          ${CMAKE_SOURCE_DIR}/tools/psf2font.cpp ${CMAKE_SOURCE_DIR}/src/platform/cp866.cpp -o ${PSF2FONT_COMMAND}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/psf2font.cpp ${CMAKE_SOURCE_DIR}/src/platform/cp866.cpp
  COMMENT "Building the font converter for the build machine"
  VERBATIM)
