# The program that waits in the background on real Wayland compositors run
# headless by an ordinary user: sway (org_kde_kwin_idle), KDE's kwin
# (ext_idle_notifier_v1) and GNOME's mutter (its IdleMonitor on D-Bus); and
# a small client that holds an idle inhibitor, as a video player does.
shipclock_wayland_protocols(shipclock_test_wayland_protocols
  ${WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml
  ${WAYLAND_PROTOCOLS_DIR}/unstable/idle-inhibit/idle-inhibit-unstable-v1.xml)
add_executable(idle_inhibitor ${CMAKE_CURRENT_LIST_DIR}/idle_inhibitor.cpp)
target_link_libraries(idle_inhibitor PRIVATE shipclock_test_wayland_protocols)
set_target_properties(idle_inhibitor PROPERTIES AUTOMOC OFF)

add_executable(wayland_idle_tests ${CMAKE_CURRENT_LIST_DIR}/test_idle_sources.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/test_main.cpp)
target_include_directories(wayland_idle_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(wayland_idle_tests PRIVATE shipclock_core shipclock_runtime_qt shipclock_pictures GTest::gtest)
target_compile_definitions(wayland_idle_tests PRIVATE
  SHIPCLOCK_PROGRAM="$<TARGET_FILE:shipclock>" IDLE_INHIBITOR="$<TARGET_FILE:idle_inhibitor>")
add_dependencies(wayland_idle_tests shipclock idle_inhibitor)
shipclock_deadline(deadline 240)
gtest_discover_tests(wayland_idle_tests PROPERTIES LABELS e2e TIMEOUT 240 DISCOVERY_TIMEOUT 60)
shipclock_test_environment(wayland_idle_tests_TESTS QT_QPA_PLATFORM=offscreen ${deadline})

# The clock and KDE's own screen locker: held off while the clock shows,
# locked before it ends, given its schedule back when the clock is killed.
add_executable(screen_locker_tests ${CMAKE_CURRENT_LIST_DIR}/test_screen_locker.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/test_main.cpp)
target_include_directories(screen_locker_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(screen_locker_tests PRIVATE shipclock_core shipclock_runtime_qt GTest::gtest)
target_compile_definitions(screen_locker_tests PRIVATE SHIPCLOCK_PROGRAM="$<TARGET_FILE:shipclock>")
add_dependencies(screen_locker_tests shipclock)
shipclock_deadline(deadline 300)
gtest_discover_tests(screen_locker_tests PROPERTIES LABELS e2e TIMEOUT 300 DISCOVERY_TIMEOUT 60)
shipclock_test_environment(screen_locker_tests_TESTS QT_QPA_PLATFORM=offscreen ${deadline})

# The clock's own windows on sway (with a virtual pointer and keyboard that
# a headless sway lacks, virtual_input.cpp), KWin (its screenshots on its
# session bus) and mutter.
shipclock_wayland_protocols(shipclock_test_virtual_input_protocols
  ${CMAKE_CURRENT_LIST_DIR}/protocols/wlr-virtual-pointer-unstable-v1.xml
  ${CMAKE_CURRENT_LIST_DIR}/protocols/virtual-keyboard-unstable-v1.xml)
add_executable(virtual_input ${CMAKE_CURRENT_LIST_DIR}/virtual_input.cpp)
target_link_libraries(virtual_input PRIVATE shipclock_test_virtual_input_protocols PkgConfig::XKBCOMMON)
set_target_properties(virtual_input PROPERTIES AUTOMOC OFF)

add_executable(kwin_screenshot ${CMAKE_CURRENT_LIST_DIR}/kwin_screenshot.cpp)
target_link_libraries(kwin_screenshot PRIVATE Qt6::Core Qt6::Gui Qt6::DBus)
set_target_properties(kwin_screenshot PROPERTIES AUTOMOC OFF)

add_executable(wayland_window_tests ${CMAKE_CURRENT_LIST_DIR}/test_own_window.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/test_main.cpp)
target_include_directories(wayland_window_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(wayland_window_tests PRIVATE shipclock_core shipclock_runtime_qt shipclock_pictures GTest::gtest)
target_compile_definitions(wayland_window_tests PRIVATE
  SHIPCLOCK_PROGRAM="$<TARGET_FILE:shipclock>" VIRTUAL_INPUT="$<TARGET_FILE:virtual_input>"
  KWIN_SCREENSHOT="$<TARGET_FILE:kwin_screenshot>")
add_dependencies(wayland_window_tests shipclock virtual_input kwin_screenshot)
shipclock_deadline(deadline 300)
gtest_discover_tests(wayland_window_tests PROPERTIES LABELS e2e TIMEOUT 300 DISCOVERY_TIMEOUT 60)
shipclock_test_environment(wayland_window_tests_TESTS QT_QPA_PLATFORM=offscreen ${deadline})
