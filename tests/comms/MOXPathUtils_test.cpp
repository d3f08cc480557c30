// The path helpers every operation of the transfer engine builds paths with.
#include <gtest/gtest.h>

#include <string>

#include "comms/MOXPathUtils.h"

namespace {

// Slashes and backslashes at the end go, all but a first byte.
TEST(MOXPathUtilsTest, TrimSlashesDropsTheEndsSeparatorsAndKeepsARoot) {
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"", ""},       {"/", "/"},       {"//", "/"},           {"\\", "\\"},         {"a", "a"},
        {"a/", "a"},    {"a\\", "a"},     {"/w/a//\\/", "/w/a"}, {"/w/a/b", "/w/a/b"}, {"/w\\a", "/w\\a"},
        {"ab/", "ab"},
    };
    for (const auto& row : rows) {
        const CZQString trimmed = MOXPathUtils::TrimSlashes(CZQString::fromUTF8(row.in));
        EXPECT_EQ(std::string(row.out), std::string(trimmed.GetSafeStringPtr(), trimmed.GetLength())) << row.in;
    }
}

}  // namespace
