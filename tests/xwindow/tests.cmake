# The form's window on a real X server, in the test's own process: what the
# X server holds of the window against what the form paints.
add_executable(xwindow_tests ${CMAKE_CURRENT_LIST_DIR}/test_x_surface.cpp)
target_include_directories(xwindow_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(xwindow_tests PRIVATE
  shipclock_core shipclock_runtime_qt shipclock_pictures GTest::gtest PkgConfig::XCB)
shipclock_deadline(deadline 600)
gtest_discover_tests(xwindow_tests PROPERTIES LABELS e2e TIMEOUT 600 DISCOVERY_TIMEOUT 60)
shipclock_test_environment(xwindow_tests_TESTS LC_ALL=ru_RU.UTF-8 ${deadline})
