# The picture generator gives the same bytes on every run, and those are the
# bytes committed in assets/pictures.
add_test(NAME pictures.generator_is_deterministic
  COMMAND ${CMAKE_COMMAND}
    -DTOOL=$<TARGET_FILE:shipclock-makepictures>
    -DREFERENCE=${PROJECT_SOURCE_DIR}/assets/pictures
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/pictures-determinism
    -P ${CMAKE_CURRENT_LIST_DIR}/determinism.cmake)
set_tests_properties(pictures.generator_is_deterministic PROPERTIES TIMEOUT 900 LABELS pictures)

# The format checks in qt_tests read the pictures with independent decoders.
find_package(GIF REQUIRED)
find_package(JPEG REQUIRED)
target_link_libraries(qt_tests PRIVATE GIF::GIF JPEG::JPEG)
