/*
 * Runs the GoogleTest tests under a UTF-8 locale, with stuck terminal runs reported as failures of
 * the current test.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "support/RunProgram.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
    tmoxtest::SetRunFailureReporter([](const std::string& text) { ADD_FAILURE() << text; });
    return RUN_ALL_TESTS();
}
