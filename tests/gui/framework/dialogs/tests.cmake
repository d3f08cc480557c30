# A second resource collection without a few of the icon set's images.
set_target_properties(${TMOX_TEST_TARGET} PROPERTIES AUTORCC ON)
target_sources(${TMOX_TEST_TARGET} PRIVATE "${CMAKE_CURRENT_LIST_DIR}/iconset_test.qrc")
