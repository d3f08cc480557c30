/*
 * Exercises the packed form in memory first, then the store that keeps a file's Finder info and
 * resource fork in a "._" companion beside it. The store tests each work in their own temporary
 * folder and go through the path of the main file, looking at the companion directly only to check
 * or damage it. Damaged companions are made by changing bytes of a well-formed one, so those cases
 * depend on the layout that the first test pins down.
 */
#include "platform/MacForkStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/MacPackedForm.h"
#include "support/TestSupport.h"

using tmoxtest::TempDir;

namespace {

// Only a view of the string's bytes: the string must outlive the pointer and stay unchanged while
// it is used.
const uint8_t* U(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Makes a 32-byte record with the type in its first four bytes and zeros after it; type must hold
// at least four characters.
std::string Finder(const char* type) {
    std::string f(32, '\0');
    std::memcpy(&f[0], type, 4);
    return f;
}

}  // namespace

TEST(MacPackedForm, BuildAndParse) {
    std::string b;
    ASSERT_TRUE(tmoxmac::BuildPackedForm(tmoxmac::kMagicAppleDouble, {{9, Finder("TEXT")}, {2, "fork"}, {1, ""}}, b));
    // 28 bytes before the table, three 12-byte entries, then 32 and 4 bytes of content: 100 in
    // all. Contents therefore start at 64 and 96, and the empty entry sits at 100, the very end.
    ASSERT_EQ(b.size(), 28u + 36 + 32 + 4);
    std::vector<tmoxmac::PackedEntry> e;
    ASSERT_TRUE(tmoxmac::ParsePackedForm(U(b), b.size(), e, nullptr));
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].id, 9u);
    EXPECT_EQ(e[0].offset, 64u);
    EXPECT_EQ(e[1].offset, 96u);
    EXPECT_EQ(e[1].length, 4u);
    EXPECT_EQ(e[2].offset, 100u);
    EXPECT_EQ(e[2].length, 0u);
    // The pointer leads into the vector itself, so it is good only until e is parsed into again,
    // as the loop below does.
    EXPECT_EQ(tmoxmac::FindEntry(e, 2), &e[1]);
    EXPECT_EQ(tmoxmac::FindEntry(e, 3), nullptr);
    // Every cut of the form fails cleanly except the whole.
    for (size_t n = 0; n < b.size(); ++n) {
        std::string why;
        EXPECT_FALSE(tmoxmac::ParsePackedForm(U(b), n, e, &why)) << n;
        EXPECT_FALSE(why.empty());
        // A failed parse must also drop the entries that an earlier success left in e.
        EXPECT_TRUE(e.empty());
    }
    // 0x100000000 is one more than 32 bits can hold. Building only the header tests this without a
    // fork of that size.
    EXPECT_FALSE(tmoxmac::BuildPackedHeader(tmoxmac::kMagicAppleSingle, {{1, 0x100000000ull}}, b));
}

TEST(MacForkStore, FilesWithoutCompanionHaveNoFork) {
    TempDir dir;
    std::string f = dir.write("plain", "12345");
    tmoxmac::ForkInfo info;
    ASSERT_TRUE(tmoxmac::GetForkInfo(f, info, nullptr));
    // A missing companion is no error: the call succeeds with a zero fork size and zeroed Finder
    // info.
    EXPECT_EQ(info.dataSize, 5u);
    EXPECT_EQ(info.resourceSize, 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(info.finderInfo), 32), std::string(32, '\0'));
    std::string why;
    EXPECT_FALSE(tmoxmac::GetForkInfo(dir.file("missing"), info, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(tmoxmac::GetForkInfo(dir.path(), info, nullptr));
    EXPECT_EQ(tmoxmac::CompanionPath("/a/b/c.txt"), "/a/b/._c.txt");
    EXPECT_EQ(tmoxmac::CompanionPath("c.txt"), "._c.txt");
}

TEST(MacForkStore, WriteReadAndRemove) {
    TempDir dir;
    std::string f = dir.write("doc", "data");
    // An uncommon mode, set before the companion exists, so the check below shows that the
    // companion takes its mode from the file.
    chmod(f.c_str(), 0640);
    std::string finder = Finder("TEXT");
    ASSERT_TRUE(tmoxmac::WriteForkInfo(f, U(finder), "the fork", nullptr));
    struct stat st;
    ASSERT_EQ(stat(dir.file("._doc").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    std::string companion = TempDir::read(dir.file("._doc"));
    EXPECT_TRUE(tmoxmac::HasPackedHeader(companion.data(), companion.size()));
    EXPECT_EQ(tmoxmac::ReadBE32(U(companion)), tmoxmac::kMagicAppleDouble);

    tmoxmac::ForkInfo info;
    ASSERT_TRUE(tmoxmac::GetForkInfo(f, info, nullptr));
    EXPECT_EQ(info.resourceSize, 8u);
    EXPECT_EQ(std::memcmp(info.finderInfo, "TEXT", 4), 0);

    std::string other = Finder("APPL");
    // Changing one half must keep the other: the fork survives new Finder info here, and "APPL"
    // survives the emptied fork below.
    ASSERT_TRUE(tmoxmac::SetFinderInfo(f, U(other), nullptr));
    std::string fork;
    ASSERT_TRUE(tmoxmac::ReadResourceFork(f, fork, nullptr));
    EXPECT_EQ(fork, "the fork");
    ASSERT_TRUE(tmoxmac::SetResourceFork(f, "", nullptr));
    ASSERT_TRUE(tmoxmac::GetForkInfo(f, info, nullptr));
    EXPECT_EQ(info.resourceSize, 0u);
    EXPECT_EQ(std::memcmp(info.finderInfo, "APPL", 4), 0);

    // Nothing left to keep: the companion goes.
    std::string zero(32, '\0');
    ASSERT_TRUE(tmoxmac::WriteForkInfo(f, U(zero), "", nullptr));
    EXPECT_NE(access(dir.file("._doc").c_str(), F_OK), 0);
    EXPECT_EQ(TempDir::read(f), "data");
}

TEST(MacForkStore, DamagedOrHostileCompanions) {
    TempDir dir;
    std::string f = dir.write("doc", "data");
    std::string good;
    ASSERT_TRUE(tmoxmac::BuildPackedForm(tmoxmac::kMagicAppleDouble, {{9, Finder("TEXT")}, {2, "fork"}}, good));
    std::string longCount = good;
    // Byte 24 is the high end of the big-endian entry count, so the form now claims far more
    // entries than its two.
    longCount[24] = '\x7F';
    std::string pastEnd = good;
    // Byte 51 is the last of the second entry's length. The fork starts at 84 of 88 bytes, so 4
    // remain where 80 are now claimed.
    pastEnd[28 + 12 + 11] = '\x50';  // fork length 0x50 > what remains
    struct Row {
        const char* what;
        std::string bytes;
    } rows[] = {
        {"text", "just some text"},
        {"cut short", good.substr(0, good.size() - 1)},
        {"too many entries", longCount},
        {"fork past the end", pastEnd},
    };
    for (const auto& r : rows) {
        dir.write("._doc", r.bytes);
        tmoxmac::ForkInfo info;
        std::string why, fork;
        EXPECT_FALSE(tmoxmac::GetForkInfo(f, info, &why)) << r.what;
        EXPECT_FALSE(why.empty()) << r.what;
        EXPECT_FALSE(tmoxmac::ReadResourceFork(f, fork, nullptr)) << r.what;
    }
    // A companion that is a link is never followed or removed.
    unlink(dir.file("._doc").c_str());
    // The link's target holds a well-formed form, so the refusals below can come only from its
    // being a link.
    std::string victim = dir.write("victim", good);
    ASSERT_EQ(symlink(victim.c_str(), dir.file("._doc").c_str()), 0);
    tmoxmac::ForkInfo info;
    EXPECT_FALSE(tmoxmac::GetForkInfo(f, info, nullptr));
    EXPECT_FALSE(tmoxmac::RemoveForkInfo(f));
    std::string zero(32, '\0');
    // Writing still succeeds with the link in place, but must leave the bytes of its target as
    // they were.
    ASSERT_TRUE(tmoxmac::WriteForkInfo(f, U(zero), "new fork", nullptr));
    EXPECT_EQ(TempDir::read(victim), good);
}
