# The thumbnail tests measure the largest allocation through the sanitizer's
# hooks where the program links a sanitizer, and through a malloc of their
# own elsewhere (which a sanitized program must not define): this file alone
# is told which.
if(TMOX_SANITIZE OR TMOX_TSAN)
  set_property(SOURCE "${CMAKE_CURRENT_LIST_DIR}/CVRThumbnailQt_test.cpp" APPEND PROPERTY
               COMPILE_DEFINITIONS TMOX_TEST_SANITIZED=1)
endif()
