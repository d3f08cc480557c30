// The path helpers every operation of the transfer engine builds paths with.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <string>

#include "comms/MOXPathUtils.h"
#include "support/TestSupport.h"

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

uint32_t Crc32(const std::string& bytes) {
    return static_cast<uint32_t>(
        ::crc32(::crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The CRC-32 a metadata line records of a local file: a regular file's
// bytes; a symbolic link's target text (never the named file's bytes, and
// never 0, which a line reads as "no CRC recorded"), broken or not; 0 for
// what cannot be read.
TEST(MOXPathUtilsTest, LocalFileCRCIsOfTheBytesALineRecords) {
    tmoxtest::TempDir dir;
    dir.write("top.txt", "top v1\n");
    ASSERT_EQ(0, ::symlink("top.txt", dir.file("ln").c_str()));
    ASSERT_EQ(0, ::symlink("gone/away.txt", dir.file("broken").c_str()));
    dir.write("closed.txt", "closed\n");
    ASSERT_EQ(0, ::chmod(dir.file("closed.txt").c_str(), 0));
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        uint32_t crc;
    } rows[] = {
        {"top.txt", Crc32("top v1\n")},
        {"ln", Crc32("top.txt")},
        {"broken", Crc32("gone/away.txt")},
        {"closed.txt", root ? Crc32("closed\n") : 0u},
        {"missing.txt", 0u},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.crc, MOXPathUtils::LocalFileCRC(CZQString::fromUTF8(dir.file(row.name).c_str()))) << row.name;
}

}  // namespace
