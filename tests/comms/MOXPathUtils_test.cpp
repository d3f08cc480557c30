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
        std::string bytes = row.in;
        MOXPathUtils::TrimSlashesInPlace(bytes);
        EXPECT_EQ(std::string(row.out), bytes) << row.in;
    }
}

// In place on bytes, the end is where a string made of them ends: at a NUL,
// after the slashes before the NUL's bytes went.
TEST(MOXPathUtilsTest, TrimSlashesInPlaceEndsAtANulAsAStringMadeOfTheBytes) {
    const struct {
        std::string in;
        std::string out;
    } rows[] = {
        {std::string("a/\0b/", 5), "a/"},
        {std::string("\0/", 2), ""},
        {std::string("/w\0", 3), "/w"},
    };
    for (const auto& row : rows) {
        std::string bytes = row.in;
        MOXPathUtils::TrimSlashesInPlace(bytes);
        EXPECT_EQ(row.out, bytes);
        CZQString raw;
        raw.AppendRawBytes(row.in.data(), static_cast<int>(row.in.size()));
        const CZQString trimmed = MOXPathUtils::TrimSlashes(raw);
        EXPECT_EQ(row.out, std::string(trimmed.GetSafeStringPtr(), trimmed.GetLength()));
    }
}

}  // namespace
