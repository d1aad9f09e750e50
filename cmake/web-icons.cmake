# The web site's icons, drawn from data/kalvero.svg at build time by
# tools/svg2png.cpp (run by Node) into build-web/site-icons/: 192 and 512
# pixels for the manifest, a maskable 512 (the icon within the safe zone,
# on the black of the page) and the 180-pixel apple-touch-icon of iPadOS.
add_executable(svg2png EXCLUDE_FROM_ALL tools/svg2png.cpp src/platform/picture/png_file.cpp)
target_include_directories(svg2png PRIVATE src)
kalvero_node_program(svg2png)
set(WEB_ICON_DIR ${CMAKE_BINARY_DIR}/site-icons)
set(WEB_ICON_SOURCE ${CMAKE_SOURCE_DIR}/data/kalvero.svg)
set(WEB_ICONS)
foreach(icon "icon-192.png;192" "icon-512.png;512" "icon-maskable-512.png;512;--safe-zone;#000000"
             "apple-touch-icon.png;180")
  list(POP_FRONT icon name size)
  add_custom_command(
    OUTPUT ${WEB_ICON_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_ICON_DIR}
    COMMAND svg2png ${WEB_ICON_SOURCE} ${size} ${WEB_ICON_DIR}/${name} ${icon}
    DEPENDS svg2png ${WEB_ICON_SOURCE}
    COMMENT "Drawing the web site's ${name}"
    VERBATIM)
  list(APPEND WEB_ICONS ${WEB_ICON_DIR}/${name})
endforeach()
