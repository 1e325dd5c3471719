# The settings window, driven offscreen with QTest; then the real clock,
# under Xvfb and a private PulseAudio, obeys the file the window saved.
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(settings_dialog_tests ${CMAKE_CURRENT_LIST_DIR}/test_settings_dialog.cpp)
target_include_directories(settings_dialog_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(settings_dialog_tests PRIVATE shipclock_clock_program shipclock_pictures Qt6::Test GTest::gtest)
target_compile_definitions(settings_dialog_tests PRIVATE SHIPCLOCK_PROGRAM="$<TARGET_FILE:shipclock>")
add_dependencies(settings_dialog_tests shipclock)
shipclock_deadline(deadline 120)
gtest_discover_tests(settings_dialog_tests PROPERTIES LABELS e2e TIMEOUT 120 DISCOVERY_TIMEOUT 60)
shipclock_test_environment(settings_dialog_tests_TESTS QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ${deadline})
