# The scripts of the README's commands, run for real up to their build step:
# scripts/run.sh and scripts/test.sh share build/, and either after the other
# recompiles nothing.
add_test(NAME scripts_one_build
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_one_build.sh ${PROJECT_SOURCE_DIR} ${CMAKE_COMMAND})
# It builds with make -j$(nproc): two processors' worth of ctest -j slots.
set_tests_properties(scripts_one_build PROPERTIES LABELS scripts PROCESSORS 2 TIMEOUT 300)
