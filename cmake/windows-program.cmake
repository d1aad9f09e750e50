# kalvero.exe: a window program (a double-click opens no console), linked
# statically so that it runs alone, with its icon, version information and
# manifest compiled in.
enable_language(RC)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} --codepage=65001")
set(KALVERO_ICON ${CMAKE_SOURCE_DIR}/data/kalvero.ico)
set(KALVERO_MANIFEST ${CMAKE_SOURCE_DIR}/data/kalvero.manifest)
configure_file(${CMAKE_SOURCE_DIR}/data/kalvero.rc.in ${CMAKE_BINARY_DIR}/generated/kalvero.rc @ONLY)
target_sources(kalvero PRIVATE ${CMAKE_BINARY_DIR}/generated/kalvero.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/generated/kalvero.rc PROPERTIES
  OBJECT_DEPENDS "${KALVERO_ICON};${KALVERO_MANIFEST}")
target_link_options(kalvero PRIVATE -mwindows -static -static-libgcc -static-libstdc++)
