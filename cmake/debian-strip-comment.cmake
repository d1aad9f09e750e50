# Run by cpack on the staged files before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): the compilers' .comment notes go, as Debian's
# own stripping removes them; the debug symbols are split off after this.
find_program(objcopy NAMES objcopy REQUIRED)
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${objcopy} --remove-section=.comment "${program}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "objcopy could not tidy ${program}")
  endif()
endforeach()
