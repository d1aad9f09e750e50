# Run by cpack after it wrote the packages, before it copies them to the
# build directory (CPACK_POST_BUILD_SCRIPTS).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "-dbgsym_[^/]*\\.ddeb$")
    execute_process(
      COMMAND sh "${CPACK_KALVERO_SOURCE_DIR}/packaging/mend-dbgsym.sh" "${package}" "${CPACK_PACKAGE_NAME}"
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "could not mend ${package}")
    endif()
  endif()
endforeach()
