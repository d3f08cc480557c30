# The probe's tests run the built program the way the installer does.
add_dependencies(${TMOX_TEST_TARGET} XcodeVersionProbe)
target_compile_definitions(${TMOX_TEST_TARGET} PRIVATE
                           TMOX_XCODE_VERSION_PROBE="$<TARGET_FILE:XcodeVersionProbe>")
