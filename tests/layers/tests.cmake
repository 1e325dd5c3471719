# The layers of docs/architecture.md, read from the includes themselves.
add_test(NAME layers_includes COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_layers.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(layers_includes PROPERTIES LABELS layers TIMEOUT 60)
