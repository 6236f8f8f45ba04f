# Read by CPack once per generator: the zip unpacks into a folder of its own, the installer is named
# after its version and lays the files straight into the folder the user chooses.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_PACKAGE_FILE_NAME modulation-lab-windows-x86_64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
elseif(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME modulation-lab-${CPACK_PACKAGE_VERSION}-setup)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
