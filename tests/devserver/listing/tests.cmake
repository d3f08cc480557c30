# The listing's row writer is part of the devserver program: its source is
# compiled into this test program.
target_sources(${TMOX_TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/devserver/DevListingRows.cpp
                                           ${CMAKE_SOURCE_DIR}/devserver/DevText.cpp)
