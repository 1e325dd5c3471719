# The package: the Debian package built from this tree and checked, and the
# facts the end-to-end tests of the installed program need.
add_test(NAME packaging_deb
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_deb.sh ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(packaging_deb PROPERTIES LABELS packaging TIMEOUT 600)

if(TARGET e2e_tests)
  target_compile_definitions(e2e_tests PRIVATE SHIPCLOCK_CMAKE="${CMAKE_COMMAND}")
endif()

add_test(NAME packaging_windows_resources
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_rc.sh ${PROJECT_BINARY_DIR}/packaging/shipclock.rc)
set_tests_properties(packaging_windows_resources PROPERTIES LABELS packaging TIMEOUT 60)
