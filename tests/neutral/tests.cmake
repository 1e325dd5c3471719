# Tests of the form, its timers and the scheduler on the tests' own platform
# (runtime/null): one binary that links nothing of Qt, and waits for nothing
# in real time.
file(GLOB NEUTRAL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(neutral_tests ${NEUTRAL_SOURCES})
target_include_directories(neutral_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(neutral_tests PRIVATE shipclock_core shipclock_runtime_null GTest::gtest GTest::gtest_main)
set_target_properties(neutral_tests PROPERTIES AUTOMOC OFF)
gtest_discover_tests(neutral_tests PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" DISCOVERY_TIMEOUT 60)
