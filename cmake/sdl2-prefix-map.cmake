# Read into SDL's own project as it is built for Windows
# (cmake/sdl2-windows.cmake, CMAKE_PROJECT_INCLUDE): the folder it is
# unpacked and built in is written as "sdl2" in what it compiles.
add_compile_options("-ffile-prefix-map=${KALVERO_SDL_ROOT}=sdl2")
