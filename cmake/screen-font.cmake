# The 8x8 screen font comes from the console font that covers code page
# 866; it is converted at build time and carried in the program's image.
set(KALVERO_CONSOLE_FONT /usr/share/consolefonts/Uni2-VGA8.psf.gz CACHE FILEPATH "8x8 PSF console font")
# Its sibling with the full Cyrillic set, for the three letters the first
# one draws with box-drawing pictures (Pe, Ghe and Ef).
set(KALVERO_REPAIR_FONT /usr/share/consolefonts/FullCyrSlav-VGA8.psf.gz CACHE FILEPATH "8x8 PSF font for repaired glyphs")

# kalvero_screen_font(CONVERTER OUTPUT): the rule that writes the screen
# font's source to OUTPUT with CONVERTER, a target or a program built from
# tools/psf2font.cpp.
function(kalvero_screen_font converter output)
  get_filename_component(dir ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND sh -c "gzip -dc \"$1\" > \"$2\"" sh ${KALVERO_CONSOLE_FONT} ${dir}/font.psf
    COMMAND sh -c "gzip -dc \"$1\" > \"$2\"" sh ${KALVERO_REPAIR_FONT} ${dir}/repair.psf
    COMMAND ${converter} ${dir}/font.psf ${dir}/repair.psf ${output} 041F,0413,0424
    DEPENDS ${converter} ${KALVERO_CONSOLE_FONT} ${KALVERO_REPAIR_FONT}
    COMMENT "Converting the console font to the screen font"
    VERBATIM)
endfunction()
