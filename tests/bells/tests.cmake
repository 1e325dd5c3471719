# The bells' player against a real sound server, through a small probe program.
add_executable(bells_play_probe ${CMAKE_CURRENT_LIST_DIR}/play_probe.cpp)
target_link_libraries(bells_play_probe PRIVATE shipclock_core)
