# SDL2 for Windows: Debian carries none, so it is built from SDL's source,
# kept in the repository, into the build directory, once, and linked
# statically so that the program is one exe with no DLL beside it. A
# rebuild reuses it for as long as the archive and the compiler stay the
# same.
#
# The archive is SDL 2.32.10's tree as `git archive` makes it from the tag
# release-2.32.10 (commit 5d249570393f7a37e037abf22cd6012a4cc56a71); its
# hash is checked before anything in it is used. Its folders are mapped
# out of what it compiles (its __FILE__s reach the exe) as
# cmake/reproducible.cmake maps the program's: cmake/sdl2-prefix-map.cmake
# is read into SDL's own project.
set(sdl_archive ${CMAKE_SOURCE_DIR}/third_party/SDL2-2.32.10.tar.gz)
set(sdl_archive_sha256 8087bad3d8ad2f1afbc8f53152b3e0a480ab4303acb4cb998cbca5a69a7581a0)
if(NOT EXISTS ${sdl_archive})
  message(FATAL_ERROR "SDL2 source archive not found: ${sdl_archive} (it is part of the repository)")
endif()
file(SHA256 ${sdl_archive} sdl_hash)
if(NOT sdl_hash STREQUAL sdl_archive_sha256)
  message(FATAL_ERROR "SDL2 source archive ${sdl_archive} has SHA-256 ${sdl_hash}, "
    "expected ${sdl_archive_sha256}: it is not the archive this build was written for")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sdl_archive} ${CMAKE_SOURCE_DIR}/cmake/sdl2-prefix-map.cmake)

set(sdl_root ${CMAKE_BINARY_DIR}/sdl2)
set(sdl_prefix ${sdl_root}/install)
set(sdl_project_include ${CMAKE_SOURCE_DIR}/cmake/sdl2-prefix-map.cmake)
# Built again when the archive, the compiler or the way it is built here
# changes.
file(SHA256 ${sdl_project_include} sdl_include_hash)
file(SHA256 ${CMAKE_CURRENT_LIST_FILE} sdl_recipe_hash)
set(sdl_key "${sdl_hash} ${CMAKE_CXX_COMPILER_VERSION} ${CMAKE_C_COMPILER} ${sdl_include_hash} ${sdl_recipe_hash}")
set(sdl_stamp ${sdl_prefix}/built-from)
set(sdl_built "")
if(EXISTS ${sdl_stamp})
  file(READ ${sdl_stamp} sdl_built)
endif()

if(NOT sdl_built STREQUAL sdl_key)
  message(STATUS "Building SDL2 for Windows from ${sdl_archive}")
  file(REMOVE_RECURSE ${sdl_root})
  # Unpacked by tar: CMake's own unpacking finds nothing in an archive whose
  # path is not ASCII where no locale is set (LANG unset, as in a clean
  # environment), and says nothing of it.
  file(MAKE_DIRECTORY ${sdl_root}/source)
  execute_process(COMMAND tar -xzf ${sdl_archive} -C ${sdl_root}/source
    RESULT_VARIABLE unpacked ERROR_VARIABLE unpack_error)
  if(NOT unpacked EQUAL 0)
    message(FATAL_ERROR "SDL2's source archive ${sdl_archive} could not be unpacked: ${unpack_error}")
  endif()
  # SDL names its revision in the library from REVISION.txt, which SDL's
  # own release archives carry and `git archive` does not; without it SDL
  # asks git, which answers with the commit of this repository around it.
  file(GLOB sdl_source LIST_DIRECTORIES true RELATIVE ${sdl_root}/source ${sdl_root}/source/SDL2-*)
  if(NOT EXISTS ${sdl_root}/source/${sdl_source}/CMakeLists.txt)
    message(FATAL_ERROR "SDL2's source archive ${sdl_archive} holds no SDL2-* folder with a CMakeLists.txt")
  endif()
  file(WRITE ${sdl_root}/source/${sdl_source}/REVISION.txt "release-2.32.10-0-g5d2495703\n")
  # Some of SDL's own build commands are not quoted for the shell: in a
  # folder whose name holds spaces, quotes, "&" or "$" it is built through
  # a link to its folder from one whose name needs no quoting, in a folder
  # of its own that mktemp makes (two builds started in the same second
  # must not share one), made for the build and removed after it; its
  # toolchain file is read from there too.
  set(sdl_work ${sdl_root})
  set(sdl_link_folder "")
  if(NOT sdl_root MATCHES "^[A-Za-z0-9_./+-]+$")
    execute_process(COMMAND mktemp -d /tmp/kalvero-sdl2.XXXXXXXX
      OUTPUT_VARIABLE sdl_link_folder OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE made)
    if(NOT made EQUAL 0 OR NOT sdl_link_folder MATCHES "^[A-Za-z0-9_./+-]+$")
      message(FATAL_ERROR "no folder for SDL2's build could be made in /tmp (mktemp: ${made})")
    endif()
    set(sdl_work ${sdl_link_folder}/sdl2)
    file(CREATE_LINK ${sdl_root} ${sdl_work} SYMBOLIC)
  endif()
  get_filename_component(toolchain ${CMAKE_TOOLCHAIN_FILE} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  configure_file(${toolchain} ${sdl_root}/toolchain.cmake COPYONLY)
  # The machine may be shared: as many jobs as the build was given, else
  # at most six.
  if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
    set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  else()
    cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
    if(jobs GREATER 6)
      set(jobs 6)
    endif()
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${sdl_work}/source/${sdl_source} -B ${sdl_work}/build -G ${CMAKE_GENERATOR}
      -DCMAKE_TOOLCHAIN_FILE=${sdl_work}/toolchain.cmake -DCMAKE_BUILD_TYPE=Release
      -DCMAKE_INSTALL_PREFIX=${sdl_work}/install
      -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
      -DCMAKE_PROJECT_INCLUDE=${sdl_project_include} -DKALVERO_SDL_ROOT=${sdl_work}
    OUTPUT_FILE ${sdl_root}/configure.log ERROR_FILE ${sdl_root}/configure.log
    RESULT_VARIABLE result)
  if(result EQUAL 0)
    execute_process(
      COMMAND ${CMAKE_COMMAND} --build ${sdl_work}/build --target install --parallel ${jobs}
      OUTPUT_FILE ${sdl_root}/build.log ERROR_FILE ${sdl_root}/build.log
      RESULT_VARIABLE result)
    set(log ${sdl_root}/build.log)
  else()
    set(log ${sdl_root}/configure.log)
  endif()
  if(sdl_link_folder)
    file(REMOVE ${sdl_work})
    file(REMOVE_RECURSE ${sdl_link_folder})
  endif()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "SDL2 could not be built; see ${log}")
  endif()
  file(WRITE ${sdl_stamp} "${sdl_key}")
endif()

# What the static library needs from Windows itself.
add_library(kalvero_sdl2 INTERFACE)
target_include_directories(kalvero_sdl2 SYSTEM INTERFACE ${sdl_prefix}/include/SDL2)
target_link_libraries(kalvero_sdl2 INTERFACE ${sdl_prefix}/lib/libSDL2.a
  setupapi winmm imm32 version ole32 oleaut32 uuid gdi32 cfgmgr32)
