# The soak: a day of ticks and a year of days through the real form, scene
# and view, offscreen. A build with SHIPCLOCK_SANITIZE=ON runs it under
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer
# (scripts/test.sh builds such a build just for it: ctest -L soak).
add_executable(soak_tests ${CMAKE_CURRENT_LIST_DIR}/soak.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/test_main.cpp)
target_include_directories(soak_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(soak_tests PRIVATE shipclock_core shipclock_runtime_qt shipclock_pictures GTest::gtest)
add_test(NAME soak COMMAND soak_tests)
# AddressSanitizer keeps the stack of every allocation; its fast unwinder,
# walking Qt's libraries built without frame pointers, makes up new stacks
# from stale stack slots, and keeping those grows the sanitizer's own memory
# through the day. The exact unwinder keeps it to the program's.
set_tests_properties(soak PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0;ASAN_OPTIONS=fast_unwind_on_malloc=0"
  LABELS soak TIMEOUT 2400)
