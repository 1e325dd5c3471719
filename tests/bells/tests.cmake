# The bells' player against a real sound server: in process, and through a
# small probe program that runs it beside a heartbeat.
add_executable(bells_play_probe ${CMAKE_CURRENT_LIST_DIR}/play_probe.cpp)
target_link_libraries(bells_play_probe PRIVATE shipclock_core shipclock_runtime_qt)

add_executable(bells_player_tests ${CMAKE_CURRENT_LIST_DIR}/test_player.cpp)
target_include_directories(bells_player_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(bells_player_tests PRIVATE shipclock_core shipclock_runtime_qt GTest::gtest)
target_compile_definitions(bells_player_tests PRIVATE BELLS_PLAY_PROBE="$<TARGET_FILE:bells_play_probe>")
add_dependencies(bells_player_tests bells_play_probe)
shipclock_deadline(deadline 120)
gtest_discover_tests(bells_player_tests PROPERTIES LABELS sound TIMEOUT 120 DISCOVERY_TIMEOUT 60)
shipclock_test_environment(bells_player_tests_TESTS QT_QPA_PLATFORM=offscreen ${deadline})

# The generated bell sounds are measured by the unit tests.
add_dependencies(qt_tests bell_sounds)
