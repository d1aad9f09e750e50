# The Windows Installer package, kalvero-<version>-x64.msi, for schools that
# deploy software (Group Policy, Intune, Configuration Manager, msiexec in a
# script): built by wixl (Debian's wixl, of msitools) from
# packaging/kalvero.wxs with the exe and its icon.
find_program(KALVERO_WIXL wixl)
if(NOT KALVERO_WIXL)
  message(FATAL_ERROR "wixl not found: it builds the Windows Installer package (Debian's package wixl; "
    "scripts/install-deps.sh --windows installs it)")
endif()

# Each version is a product of its own to Windows Installer, named by a
# product code made from the version: a rebuild of the same version is the
# same product, and a new version replaces the old one (the package's
# upgrade code stays, in the .wxs).
string(UUID KALVERO_MSI_PRODUCT_CODE NAMESPACE 72EA8336-F505-4FF7-ACED-CCF797D014F2
  NAME "kalvero ${PROJECT_VERSION}" TYPE SHA1 UPPER)

# wixl takes its files by names relative to where it runs.
set(msi_stage ${CMAKE_BINARY_DIR}/msi)
set(KALVERO_MSI ${CMAKE_BINARY_DIR}/kalvero-${PROJECT_VERSION}-x64.msi)
add_custom_command(
  OUTPUT ${KALVERO_MSI}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${msi_stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kalvero> ${CMAKE_SOURCE_DIR}/data/kalvero.ico ${msi_stage}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KALVERO_MSI}
  COMMAND ${CMAKE_COMMAND} -E chdir ${msi_stage}
    ${KALVERO_WIXL} -a x64 -D Version=${PROJECT_VERSION} -D ProductCode=${KALVERO_MSI_PRODUCT_CODE}
      -D Exe=kalvero.exe -D Icon=kalvero.ico -o ${KALVERO_MSI} ${CMAKE_SOURCE_DIR}/packaging/kalvero.wxs
  DEPENDS kalvero ${CMAKE_SOURCE_DIR}/packaging/kalvero.wxs ${CMAKE_SOURCE_DIR}/data/kalvero.ico
  COMMENT "Building ${KALVERO_MSI}"
  VERBATIM)
add_custom_target(windows_msi ALL DEPENDS ${KALVERO_MSI})
