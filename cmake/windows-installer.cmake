# The Windows Installer package, kalvero-<version>-x64.msi, for schools that
# deploy software (Group Policy, Intune, Configuration Manager, msiexec in a
# script): built by wixl (Debian's wixl, of msitools) from
# packaging/kalvero.wxs with the exe, which is also the shortcut's icon;
# then packaging/msi-file-version.sh gives the exe its version in the File
# table, which wixl does not (msibuild, of msitools), and
# packaging/msi-summary.sh dates the package with the release's time and
# gives it a package code made from its contents, where wixl writes the
# time of the build and a random code. The exe goes into the package's
# cabinet dated with the release's time too.
find_program(KALVERO_WIXL wixl)
find_program(KALVERO_MSIBUILD msibuild)
if(NOT KALVERO_WIXL OR NOT KALVERO_MSIBUILD)
  message(FATAL_ERROR "wixl or msibuild not found: they build the Windows Installer package (Debian's packages "
    "wixl and msitools; scripts/install-deps.sh --windows installs them)")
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
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kalvero> ${msi_stage}
  COMMAND touch -d @${KALVERO_SOURCE_DATE_EPOCH} ${msi_stage}/kalvero.exe
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KALVERO_MSI} ${KALVERO_MSI}.part
  COMMAND ${CMAKE_COMMAND} -E chdir ${msi_stage} ${CMAKE_COMMAND} -E env TZ=UTC
    ${KALVERO_WIXL} -a x64 -D Version=${PROJECT_VERSION} -D ProductCode=${KALVERO_MSI_PRODUCT_CODE}
      -D Exe=kalvero.exe -o ${KALVERO_MSI}.part ${CMAKE_SOURCE_DIR}/packaging/kalvero.wxs
  COMMAND sh ${CMAKE_SOURCE_DIR}/packaging/msi-file-version.sh ${KALVERO_MSI}.part kalvero.exe ${msi_stage}/kalvero.exe
  COMMAND sh ${CMAKE_SOURCE_DIR}/packaging/msi-summary.sh ${KALVERO_MSI}.part ${KALVERO_SOURCE_DATE_EPOCH}
  COMMAND ${CMAKE_COMMAND} -E rename ${KALVERO_MSI}.part ${KALVERO_MSI}
  DEPENDS kalvero ${CMAKE_SOURCE_DIR}/packaging/kalvero.wxs ${CMAKE_SOURCE_DIR}/packaging/msi-file-version.sh
    ${CMAKE_SOURCE_DIR}/packaging/msi-summary.sh ${KALVERO_SOURCE_DATE_EPOCH_FILE}
  COMMENT "Building ${KALVERO_MSI}"
  VERBATIM)
add_custom_target(windows_msi ALL DEPENDS ${KALVERO_MSI})
