# The Windows program under Wine, in a private Xvfb with openbox, a private
# PulseAudio and a Wine prefix of the build's own; and its resources and
# imports read back from the program file. The program is built apart, by
# scripts/build-windows.sh: these tests fail, saying so, when it is missing.
set(SHIPCLOCK_WINDOWS_PROGRAM "${PROJECT_SOURCE_DIR}/build-windows/shipclock.scr"
  CACHE FILEPATH "The Windows screen saver the Wine tests run")
set(SHIPCLOCK_WINDOWS_SETUP "${PROJECT_SOURCE_DIR}/build-windows/shipclock-setup.exe"
  CACHE FILEPATH "The Windows setup program the Wine tests run")

# The tests' own small Windows programs: a stand-in for the Display
# settings' preview window, and the system's tooltip of a text to compare
# the clock's with.
find_program(SHIPCLOCK_MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++)
set(preview_host_exe ${CMAKE_CURRENT_BINARY_DIR}/windows/preview_host.exe)
set(tooltip_reference_exe ${CMAKE_CURRENT_BINARY_DIR}/windows/tooltip_reference.exe)
if(SHIPCLOCK_MINGW_CXX)
  foreach(helper preview_host tooltip_reference)
    add_custom_command(OUTPUT ${${helper}_exe}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/windows
      COMMAND ${SHIPCLOCK_MINGW_CXX} -std=c++20 -O2 ${SHIPCLOCK_WARNINGS} -static -mwindows
              -o ${${helper}_exe} ${CMAKE_CURRENT_LIST_DIR}/${helper}.cpp -lcomctl32
      DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${helper}.cpp
      COMMENT "Cross-compiling the Wine tests' ${helper}"
      VERBATIM)
  endforeach()
  add_custom_target(windows_test_helpers ALL DEPENDS ${preview_host_exe} ${tooltip_reference_exe})
else()
  message(WARNING "No MinGW-w64 C++ compiler: the Wine tests' own programs are not built")
endif()

file(GLOB WINDOWS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/test_*.cpp)
add_executable(windows_tests ${WINDOWS_TEST_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/support/test_main.cpp)
target_include_directories(windows_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(windows_tests PRIVATE shipclock_core shipclock_runtime_qt shipclock_pictures GTest::gtest)
target_compile_definitions(windows_tests PRIVATE
  SHIPCLOCK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  SHIPCLOCK_WINDOWS_PROGRAM="${SHIPCLOCK_WINDOWS_PROGRAM}"
  SHIPCLOCK_WINDOWS_SETUP="${SHIPCLOCK_WINDOWS_SETUP}"
  SHIPCLOCK_PREVIEW_HOST="${preview_host_exe}"
  SHIPCLOCK_TOOLTIP_REFERENCE="${tooltip_reference_exe}"
  SHIPCLOCK_WINE_PREFIX="${CMAKE_CURRENT_BINARY_DIR}/windows/wineprefix")
if(TARGET windows_test_helpers)
  add_dependencies(windows_tests windows_test_helpers)
endif()
# Each Wine test runs in its own copy of one prefix (its registry, files and
# wineserver its own), so they run side by side; the prefix is booted once
# before them, by the fixture WinePrefix.BootsOnceForTheRun. A Wine test
# keeps about two processors busy (Wine, its wineserver, the X server, the
# sound server and its recorder): so many ctest -j slots it takes, and the
# bells it records keep their timing beside the other tests.
gtest_discover_tests(windows_tests TEST_FILTER "WinePrefix.*" TEST_LIST windows_prefix_tests
  PROPERTIES LABELS windows FIXTURES_SETUP wine_prefix TIMEOUT 600
  DISCOVERY_TIMEOUT 60)
# The program strikes a bell again by a timer after the first file's
# length, while Wine's sound output falls behind a timer on a starved
# machine: the tests that record bells take every slot, so that nothing
# else runs beside them.
shipclock_deadline(deadline 300)
gtest_discover_tests(windows_tests TEST_FILTER "-WinePrefix.*:*Bell*"
  PROPERTIES LABELS windows FIXTURES_REQUIRED wine_prefix PROCESSORS 2 TIMEOUT 300 DISCOVERY_TIMEOUT 60)
shipclock_test_environment(windows_tests_TESTS QT_QPA_PLATFORM=offscreen ${deadline})
gtest_discover_tests(windows_tests TEST_FILTER "*Bell*" TEST_LIST windows_bell_tests
  PROPERTIES LABELS windows FIXTURES_REQUIRED wine_prefix PROCESSORS 64 TIMEOUT 300 DISCOVERY_TIMEOUT 60)
shipclock_test_environment(windows_bell_tests QT_QPA_PLATFORM=offscreen ${deadline})

add_test(NAME windows_program_file
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_scr.sh ${SHIPCLOCK_WINDOWS_PROGRAM})
set_tests_properties(windows_program_file PROPERTIES LABELS windows TIMEOUT 60)

add_test(NAME windows_setup_file
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_setup.sh ${SHIPCLOCK_WINDOWS_SETUP})
set_tests_properties(windows_setup_file PROPERTIES LABELS windows TIMEOUT 60)
