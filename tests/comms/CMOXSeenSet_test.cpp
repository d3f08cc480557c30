// The look-ahead's record of folders named and opened: every key is told new
// once, and seen on every later look, across the table's growth.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "comms/CMOXSeenSet.h"

namespace {

TEST(SeenSetTest, EachKeyIsNewOnceAcrossGrowth) {
    // 16 fill the first table to half; the 17th makes it grow.
    for (const uint64_t count : {uint64_t(1), uint64_t(16), uint64_t(17), uint64_t(100000)}) {
        SCOPED_TRACE(count);
        CMOXSeenSet numbers, pairs, names;
        for (uint64_t i = 0; i < count; ++i) {
            EXPECT_TRUE(numbers.Insert(i)) << i;
            // Device and inode: the same inode on two devices are two folders.
            EXPECT_TRUE(pairs.Insert(uint64_t(7), i)) << i;
            EXPECT_TRUE(pairs.Insert(uint64_t(8), i)) << i;
            EXPECT_TRUE(names.Insert("/w/d" + std::to_string(i))) << i;
        }
        for (uint64_t i = 0; i < count; ++i) {
            EXPECT_FALSE(numbers.Insert(i)) << i;
            EXPECT_FALSE(pairs.Insert(uint64_t(7), i)) << i;
            EXPECT_FALSE(names.Insert("/w/d" + std::to_string(i))) << i;
        }
        EXPECT_EQ(count, numbers.Size());
        EXPECT_EQ(2 * count, pairs.Size());
    }
}

// The compact table of 32-bit hashes: 24 fill its first table to three
// quarters, the 25th makes it grow; a look-ahead's 5,000 folders and their
// inodes, each new once.
TEST(SeenSetTest, TheCompactSetTellsEachKeyNewOnceAcrossGrowth) {
    for (const uint64_t count : {uint64_t(1), uint64_t(24), uint64_t(25), uint64_t(5000)}) {
        SCOPED_TRACE(count);
        CMOXCompactSeenSet names, pairs;
        for (uint64_t i = 0; i < count; ++i) {
            EXPECT_TRUE(names.Insert("/w/d" + std::to_string(i))) << i;
            EXPECT_TRUE(pairs.Insert(uint64_t(7), i)) << i;
        }
        for (uint64_t i = 0; i < count; ++i) {
            EXPECT_FALSE(names.Insert("/w/d" + std::to_string(i))) << i;
            EXPECT_FALSE(pairs.Insert(uint64_t(7), i)) << i;
        }
        EXPECT_EQ(count, names.Size());
        EXPECT_EQ(count, pairs.Size());
    }
}

// A folder's listed names as the get keeps them for the temporaries a killed
// run left: each listed name is found, at the table's growth and past it,
// while names never listed are found only where their hash collides (none
// of a few thousand here); emptied, it finds nothing and fills again.
TEST(SeenSetTest, ContainsTellsTheKeysInsertedAndClearEmptiesIt) {
    for (const uint64_t count : {uint64_t(0), uint64_t(24), uint64_t(25), uint64_t(100000)}) {
        SCOPED_TRACE(count);
        CMOXCompactSeenSet listed;
        for (uint64_t i = 0; i < count; ++i) listed.Insert("f" + std::to_string(i) + ".txt");
        for (uint64_t i = 0; i < count; ++i)
            EXPECT_TRUE(listed.Contains("f" + std::to_string(i) + ".txt")) << i;
        size_t strays = 0;
        for (uint64_t i = 0; i < 4000; ++i) strays += listed.Contains(".tmox-" + std::to_string(i) + ".tmp");
        EXPECT_EQ(0u, strays);
        listed.Clear();
        EXPECT_EQ(0u, listed.Size());
        EXPECT_FALSE(listed.Contains("f0.txt"));
        EXPECT_TRUE(listed.Insert("f0.txt"));
        EXPECT_TRUE(listed.Contains("f0.txt"));
    }
}

}  // namespace
