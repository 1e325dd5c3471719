# Tests on the tests' own platform (runtime/null): the form, its timers, the
# scheduler, the shell and the pure parts under them. One binary that links
# nothing of Qt, and waits for nothing in real time.
file(GLOB NULL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(null_tests ${NULL_SOURCES})
target_include_directories(null_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(null_tests PRIVATE shipclock_programs shipclock_registry_value shipclock_runtime_null GTest::gtest GTest::gtest_main)
set_target_properties(null_tests PROPERTIES AUTOMOC OFF)
gtest_discover_tests(null_tests PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" DISCOVERY_TIMEOUT 60)
