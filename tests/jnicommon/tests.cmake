# The conversions of the Java interfaces' shared helpers (no Java VM needed).
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE tmoxjnicommon)
