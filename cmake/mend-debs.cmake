# Run by cpack after it wrote the packages, before it copies them to the
# build directory (CPACK_POST_BUILD_SCRIPTS): each is packed again by
# packaging/mend-deb.sh.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(
    COMMAND sh "${CPACK_KALVERO_SOURCE_DIR}/packaging/mend-deb.sh" "${package}" "${CPACK_PACKAGE_NAME}"
      "${CPACK_KALVERO_SOURCE_DATE_EPOCH}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not mend ${package}")
  endif()
endforeach()
