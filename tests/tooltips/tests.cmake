# The emblem's tip on the real program under Xvfb and openbox, against the
# tooltip Qt draws of the same sentence in this test's own process on the
# same display.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(tooltip_tests ${CMAKE_CURRENT_LIST_DIR}/test_tooltips.cpp)
target_include_directories(tooltip_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tooltip_tests PRIVATE Qt6::Widgets GTest::gtest PkgConfig::XCB)
target_compile_definitions(tooltip_tests PRIVATE SHIPCLOCK_PROGRAM="$<TARGET_FILE:shipclock>")
add_dependencies(tooltip_tests shipclock)
shipclock_deadline(deadline 120)
gtest_discover_tests(tooltip_tests PROPERTIES LABELS e2e TIMEOUT 120 DISCOVERY_TIMEOUT 60)
shipclock_test_environment(tooltip_tests_TESTS LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 ${deadline})
