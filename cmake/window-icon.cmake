# The desktop window's icon outside Windows: the 48-pixel picture of
# data/kalvero.ico, the exe's icon, taken out at build time and carried in
# the program as ARGB pixels. (On Windows the exe's icon resource does it.)
add_executable(ico2icon tools/ico2icon.cpp)
set(WINDOW_ICON_CPP ${CMAKE_BINARY_DIR}/generated/window_icon.cpp)
add_custom_command(
  OUTPUT ${WINDOW_ICON_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ico2icon ${CMAKE_SOURCE_DIR}/data/kalvero.ico 48 ${WINDOW_ICON_CPP}
  DEPENDS ico2icon ${CMAKE_SOURCE_DIR}/data/kalvero.ico
  COMMENT "Taking the window's icon out of data/kalvero.ico"
  VERBATIM)
target_sources(kalvero_sdl PRIVATE ${WINDOW_ICON_CPP})
