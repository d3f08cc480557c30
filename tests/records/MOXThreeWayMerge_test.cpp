// The client's own line merge over comparisons the diff program made: changes
// of one side, of both sides apart, the same change twice, overlapping and
// touching changes (conflicts), insertions at the same place, files without
// a last line end and bytes that are not UTF-8; the two-way merge marks every
// difference; changes that do not fit their files are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/CMOXContentDifference.h"
#include "records/MOXThreeWayMerge.h"
#include "support/TestSupport.h"

using tmoxtest::TempDir;

namespace {

CZQString Z(const std::string& text) { return CZQString::fromUTF8(text.c_str()); }

// The changes from one text to another, as the diff program finds them.
std::vector<MOXLineChange> Compare(TempDir& dir, const std::string& from, const std::string& to) {
    dir.write("from", from);
    dir.write("to", to);
    CMOXContentDifference difference;
    CZQString error;
    EXPECT_TRUE(difference.BuildFromFiles(Z(dir.file("from")), Z(dir.file("to")), Z(dir.path()),
                                          structEdScriptGenOptions(), &error))
        << error.GetSafeStringPtr();
    return MOXLineChangesOf(difference.m_blocks);
}

MOXMergeResult Merge3(const std::string& base, const std::string& mine, const std::string& theirs) {
    TempDir dir;
    const std::vector<std::string> baseLines = MOXSplitLines(base), mineLines = MOXSplitLines(mine),
                                   theirLines = MOXSplitLines(theirs);
    MOXMergeSide first{&mineLines, Compare(dir, base, mine), "Local file"};
    MOXMergeSide second{&theirLines, Compare(dir, base, theirs), "Server version"};
    return MOXMergeThreeWay(baseLines, first, second);
}

const std::string kConflictOpen = "<<<<<<< Local file\n";
const std::string kConflictMid = "=======\n";
const std::string kConflictClose = ">>>>>>> Server version\n";

std::string Conflict(const std::string& mine, const std::string& theirs) {
    return kConflictOpen + mine + kConflictMid + theirs + kConflictClose;
}

}  // namespace

TEST(MOXThreeWayMerge, MergesTheChangesOfBothSides) {
    struct Row {
        const char* name;
        std::string base, mine, theirs, merged;
        uint32_t conflicts;
    };
    const std::string base = "one\ntwo\nthree\nfour\nfive\n";
    const Row rows[] = {
        {"nothing changed", base, base, base, base, 0},
        {"only mine", base, "one\nTWO\nthree\nfour\nfive\n", base, "one\nTWO\nthree\nfour\nfive\n", 0},
        {"only theirs", base, base, "one\ntwo\nthree\nfour\nFIVE\n", "one\ntwo\nthree\nfour\nFIVE\n", 0},
        {"apart", base, "ONE\ntwo\nthree\nfour\nfive\n", "one\ntwo\nthree\nfour\nfive\nsix\n",
         "ONE\ntwo\nthree\nfour\nfive\nsix\n", 0},
        {"removed on one side, changed apart on the other", base, "one\nthree\nfour\nfive\n",
         "one\ntwo\nthree\nfour\nFIVE\n", "one\nthree\nfour\nFIVE\n", 0},
        {"the same change on both", base, "one\ntwo\n3\nfour\nfive\n", "one\ntwo\n3\nfour\nfive\n",
         "one\ntwo\n3\nfour\nfive\n", 0},
        {"overlapping", base, "one\nTWO\nthree\nfour\nfive\n", "one\nzwei\nthree\nfour\nfive\n",
         "one\n" + Conflict("TWO\n", "zwei\n") + "three\nfour\nfive\n", 1},
        {"insertions at one place", base, "zero\none\ntwo\nthree\nfour\nfive\n",
         "nil\none\ntwo\nthree\nfour\nfive\n", Conflict("zero\n", "nil\n") + base, 1},
        {"a removal against a change", base, "one\ntwo\nfour\nfive\n", "one\ntwo\ndrei\nfour\nfive\n",
         "one\ntwo\n" + Conflict("", "drei\n") + "four\nfive\n", 1},
        {"an insertion touching a change", base, "one\ntwo\nthree\nextra\nfour\nfive\n",
         "one\ntwo\nTHREE\nfour\nfive\n", "one\ntwo\n" + Conflict("three\nextra\n", "THREE\n") + "four\nfive\n", 1},
        {"two conflicts and a clean change", base, "1\ntwo\nthree\nfour\nV\n", "uno\ntwo\nTHREE\nfour\ncinco\n",
         Conflict("1\n", "uno\n") + "two\nTHREE\nfour\n" + Conflict("V\n", "cinco\n"), 2},
        {"an empty ancestor", "", "mine\n", "theirs\n", Conflict("mine\n", "theirs\n"), 1},
        {"a last line without its end", "a\nb", "a\nB", "A\nb", "A\nB", 0},
        {"a conflict on a last line without its end", "a\nb", "a\nmine", "a\ntheirs",
         "a\n" + Conflict("mine\n", "theirs\n"), 1},
        {"bytes that are not UTF-8 stay as they were", "caf\xe9\nx\n", "caf\xe9\nX\n", "CAF\xc9\nx\n",
         "CAF\xc9\nX\n", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const MOXMergeResult result = Merge3(row.base, row.mine, row.theirs);
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.text, row.merged);
        EXPECT_EQ(result.conflicts, row.conflicts);
    }
}

TEST(MOXThreeWayMerge, TwoWayMarksEveryDifference) {
    TempDir dir;
    const std::string mine = "a\nb\nc\nd\n", theirs = "a\nB\nc\nd\ne\n";
    const std::vector<std::string> mineLines = MOXSplitLines(mine), theirLines = MOXSplitLines(theirs);
    MOXMergeSide first{&mineLines, {}, "Local file"};
    MOXMergeSide second{&theirLines, Compare(dir, mine, theirs), "Server version"};
    const MOXMergeResult result = MOXMergeTwoWay(first, second);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.text, "a\n" + Conflict("b\n", "B\n") + "c\nd\n" + Conflict("", "e\n"));
    EXPECT_EQ(result.conflicts, 2u);
    // The same texts give the text back.
    MOXMergeSide same{&mineLines, {}, "Server version"};
    const MOXMergeResult unchanged = MOXMergeTwoWay(first, same);
    EXPECT_EQ(unchanged.text, mine);
    EXPECT_EQ(unchanged.conflicts, 0u);
}

// Changes that do not fit their files (a comparison of other files) are
// refused, at the limit and one past it.
TEST(MOXThreeWayMerge, RefusesChangesOutsideTheFiles) {
    const std::vector<std::string> base = MOXSplitLines("a\nb\n"), side = MOXSplitLines("a\nB\n");
    struct Row {
        MOXLineChange change;
        bool ok;
    };
    const Row rows[] = {
        {{1, 1, 1, 1}, true},   // the last line
        {{1, 2, 1, 1}, false},  // one past the ancestor's end
        {{1, 1, 1, 2}, false},  // one past the side's end
        {{2, 0, 2, 0}, true},   // an insertion at the end
        {{3, 0, 2, 0}, false},
    };
    for (const Row& row : rows) {
        MOXMergeSide first{&side, {row.change}, "Local file"};
        MOXMergeSide second{&base, {}, "Server version"};
        EXPECT_EQ(MOXMergeThreeWay(base, first, second).ok, row.ok) << row.change.start << "," << row.change.count;
    }
    MOXMergeSide unordered{&side, {{1, 1, 1, 1}, {0, 1, 0, 1}}, "Local file"};
    MOXMergeSide plain{&base, {}, "Server version"};
    EXPECT_FALSE(MOXMergeThreeWay(base, unordered, plain).ok);
}
