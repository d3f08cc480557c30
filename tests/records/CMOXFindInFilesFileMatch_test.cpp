/*
 * Exercises the find-in-files records from three sides: written to a CZQReqBuffer and read back,
 * sorted and searched by branch file ID, and produced by scanning real files in a temporary
 * folder. Match builds a filled record for the wire tests. Scan writes a content string to a file,
 * runs the scanner over it and folds the result into one short string, so that a table row can
 * hold the whole expected outcome. Where a test fills a buffer by hand, it resets the cursor
 * before reading.
 */
#include "records/CMOXFindInFilesFileMatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "records/CMOXFileListObj.h"
#include "records/CMOXFindInFilesUnprocessedMatch.h"
#include "foundation/files/CZQFile.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Builds a record with the given number of lines, numbered from 1, and a file item. The pointer
// comes back raw: the caller must hand it to a list or hold it in a unique_ptr.
CMOXFindInFilesFileMatch* Match(const char* repo, const char* name, int lines) {
    auto* m = new CMOXFindInFilesFileMatch();
    // No line built here is really cut; the flag just gives the field a value to carry across the
    // wire.
    m->m_flags = CMOXFindInFilesFileMatch::kLineCut;
    m->m_relevance = 70;
    for (int i = 1; i <= lines; ++i) {
        auto* line = new CMOXFindInFilesLineMatch();
        line->m_lineNumber = static_cast<uint32_t>(i);
        line->m_text = CZQString("abcabc");
        // Ranges are half open. In abcabc, 0 to 3 and 3 to 6 are the two abc parts, touching
        // without overlapping.
        line->AddOffset(0, 3);
        line->AddOffset(3, 6);
        m->AddFindInFilesLineMatch(line);
    }
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = CZQString(repo);
    item->m_name = CZQString(name);
    m->SetFileListObj(item);
    return m;
}

}  // namespace

TEST(CMOXFindInFilesSearchOptions, LimitIsKeptInRangeAndEveryFieldTravels) {
    struct Row {
        // Limits below 50 are raised to 50 and limits above 1000 are lowered to 1000, so 0 gives
        // 50 and 1001 gives 1000 while 70 stays.
        uint32_t given, kept;
    } rows[] = {{0, 50}, {49, 50}, {50, 50}, {1000, 1000}, {1001, 1000}, {70, 70}};
    for (const Row& row : rows) {
        CMOXFindInFilesSearchOptions o;
        o.SetSearchLimit(row.given);
        EXPECT_EQ(row.kept, o.GetSearchLimit()) << row.given;
    }
    CMOXFindInFilesSearchOptions out;
    out.m_branch = "Main";
    out.m_repository = "Main/src";
    out.m_searchText = "lgpl";
    out.SetSearchLimit(200);
    out.m_recursive = 1;
    out.m_regularExpression = 1;
    out.m_includedExtensions.AddStringToList(CZQString(".c"));
    out.m_excludedExtensions.AddStringToList(CZQString(".o"));
    out.m_cloakedRepositories.AddStringToList(CZQString("Main/src/old"));
    std::unique_ptr<CMOXFindInFilesSearchOptions> copy(out.Clone());
    EXPECT_EQ("Main/src", Text(copy->m_repository));
    EXPECT_EQ(200u, copy->GetSearchLimit());
    EXPECT_EQ(1, copy->m_regularExpression);
    // Not set above, so a copy that mixed up the two search mode flags would show here.
    EXPECT_EQ(0, copy->m_wildcards);
    ASSERT_EQ(1u, copy->m_cloakedRepositories.GetCount());
    // Reading appends to the lists.
    copy->CopyFrom(out);
    // The clone brought one extension and CopyFrom added the same one again: 1 + 1 = 2. Duplicates
    // are not filtered, so call Clear first when a plain replacement is wanted.
    EXPECT_EQ(2u, copy->m_includedExtensions.GetCount());
    copy->Clear();
    EXPECT_EQ(0u, copy->m_includedExtensions.GetCount());
    // Clear puts the limit back to the lower bound of 50, not to 0.
    EXPECT_EQ(50u, copy->GetSearchLimit());
}

TEST(CMOXFindInFilesFileMatch, WireFormsRoundTrip) {
    // A row holds a name, a writer that fills a buffer, and a reader that takes that buffer in and
    // writes what it understood to a second one.
    const tmoxtest::RoundTripRow rows[] = {
        {"file match list",
         [](CZQReqBuffer& b) {
             CMOXFindInFilesFileMatchList list;
             list.AddMOXFindInFilesFileMatch(Match("Main", "a.c", 2));
             // A bare record without lines or file item travels behind a filled one, so a reader
             // that misjudges the absent parts fails on this list.
             list.AddMOXFindInFilesFileMatch(new CMOXFindInFilesFileMatch());
             list.WriteToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXFindInFilesFileMatchList list;
             EXPECT_TRUE(list.ReadFromReqBuffer(in));
             ASSERT_EQ(2u, list.GetCount());
             // Positions count from 1. In this list of two, position 3 yields null.
             const CMOXFindInFilesFileMatch* m = list.FetchMOXFindInFilesFileMatchAt(1);
             EXPECT_EQ(2u, m->GetMatchedLinesCount());
             EXPECT_EQ(2u, m->GetFindInFilesLineMatchAt(2)->m_lineNumber);
             EXPECT_EQ("a.c", Text(m->GetFileListObj()->m_name));
             EXPECT_EQ(nullptr, list.FetchMOXFindInFilesFileMatchAt(3));
             // The output is written from the clone, so a field that Clone drops is lost from the
             // bytes as well.
             std::unique_ptr<CMOXFindInFilesFileMatchList> copy(list.Clone());
             copy->WriteToReqBuffer(out);
         }},
        {"line match list, copied onto a list that held a line, then cloned",
         [](CZQReqBuffer& b) {
             std::unique_ptr<CMOXFindInFilesFileMatch> m(Match("Main", "a.c", 2));
             CMOXFindInFilesLineMatchList list;
             // The lines still belong to m, which goes away at the end of this lambda. The list
             // gets clones so that no line ends up with two owners.
             for (uint32_t i = 1; i <= 2; ++i) list.AddMOXFindInFilesLineMatch(m->GetFindInFilesLineMatchAt(i)->Clone());
             list.WriteToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXFindInFilesLineMatchList list;
             EXPECT_TRUE(list.ReadFromReqBuffer(in));
             CMOXFindInFilesLineMatchList target;
             target.AddMOXFindInFilesLineMatch(new CMOXFindInFilesLineMatch());
             // Here CopyFrom replaces: the target held one line and ends with two, not three. The
             // string lists in the search options append instead.
             target.CopyFrom(list);
             EXPECT_EQ(2u, target.GetCount());
             std::unique_ptr<CMOXFindInFilesLineMatchList> copy(target.Clone());
             copy->WriteToReqBuffer(out);
         }},
        {"unprocessed matches",
         [](CZQReqBuffer& b) {
             CMOXFindInFilesUnprocessedMatchList list;
             // 4000000000 does not fit a signed 32-bit integer, so an ID treated as signed on the
             // way would show.
             for (uint32_t id : {7u, 3u, 4000000000u}) {
                 auto* m = new CMOXFindInFilesUnprocessedMatch();
                 m->m_branchFileId = id;
                 m->m_version = 2;
                 list.AddMOXFindInFilesUnprocessedMatch(m);
             }
             list.WriteToReqBuffer(b);
             // 4 bytes in front plus 13 for each of three matches makes 43. A field added to the
             // record or widened breaks this sum.
             EXPECT_EQ(4u + 3u * 13u, b.GetDetailLength());
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXFindInFilesUnprocessedMatchList list;
             EXPECT_TRUE(list.ReadFromReqBuffer(in));
             std::unique_ptr<CMOXFindInFilesUnprocessedMatchList> copy(list.Clone());
             copy->WriteToReqBuffer(out);
         }},
    };
    tmoxtest::ExpectRoundTrips(rows);

    // An empty match: flags, relevance and two absent parts.
    CZQReqBuffer empty;
    CMOXFindInFilesFileMatch().WriteMembersToReqBuffer(empty);
    // The length 8 is passed because the literal begins with a NUL; built from the pointer alone,
    // the string would be empty.
    EXPECT_EQ(std::string("\x00\x00\xff\xff\xff\xff\x00\x00", 8), tmoxtest::Details(empty));
}

TEST(CMOXFindInFilesFileMatch, AbsentOrOversizedListsReadNothing) {
    CZQReqBuffer absent;
    // A count of -1 stands for a list that is absent. Reading it reports false and leaves the list
    // empty.
    absent += -1;
    absent.ResetCursor();
    CMOXFindInFilesFileMatchList files;
    EXPECT_FALSE(files.ReadFromReqBuffer(absent));
    EXPECT_EQ(0u, files.GetCount());
    // A count far beyond the bytes that remain reserves nothing for it.
    CZQReqBuffer huge;
    huge += 100000000;
    // One int follows the huge count, less than a single 13-byte match, so the read has to fail
    // before it adds an element.
    huge += 5;
    huge.ResetCursor();
    CMOXFindInFilesUnprocessedMatchList pending;
    EXPECT_FALSE(pending.ReadFromReqBuffer(huge));
    EXPECT_EQ(0u, pending.GetCount());
}

TEST(CMOXFindInFilesUnprocessedMatchList, SortsAndFindsByBranchFileID) {
    CMOXFindInFilesUnprocessedMatchList list;
    for (uint32_t id : {7u, 3u, 4000000000u}) {
        auto* m = new CMOXFindInFilesUnprocessedMatch();
        m->m_branchFileId = id;
        list.AddMOXFindInFilesUnprocessedMatch(m);
    }
    // The list is still in the order added, so this lookup has to work without sorted data.
    EXPECT_EQ(nullptr, list.FindByBranchFileID(5));
    list.SortOnBranchFileID();
    ASSERT_EQ(3u, list.GetCount());
    EXPECT_EQ(3u, list.FetchMOXFindInFilesUnprocessedMatchAt(1)->m_branchFileId);
    EXPECT_EQ(7u, list.FetchMOXFindInFilesUnprocessedMatchAt(2)->m_branchFileId);
    // IDs compare as unsigned. Taken as signed, 4000000000 would be -294967296 and sort to the
    // front.
    EXPECT_EQ(4000000000u, list.FetchMOXFindInFilesUnprocessedMatchAt(3)->m_branchFileId);
    EXPECT_EQ(nullptr, list.FindByBranchFileID(5));
    // Pointers are compared: the lookup returns the element held by the list, not a copy.
    EXPECT_EQ(list.FetchMOXFindInFilesUnprocessedMatchAt(2), list.FindByBranchFileID(7));
    EXPECT_TRUE(list.IsSorted());
    EXPECT_EQ(list.FetchMOXFindInFilesUnprocessedMatchAt(3), list.FindByBranchFileID(4000000000u));
    EXPECT_EQ(list.FetchMOXFindInFilesUnprocessedMatchAt(1), list.FindByBranchFileID(3));
    // A match added out of order: the list no longer counts as sorted, and
    // the lookup still finds it.
    auto* late = new CMOXFindInFilesUnprocessedMatch();
    // 1 is smaller than the IDs held but is appended last, so a binary search that still relied on
    // the old order would miss it.
    late->m_branchFileId = 1;
    list.AddMOXFindInFilesUnprocessedMatch(late);
    EXPECT_FALSE(list.IsSorted());
    EXPECT_EQ(late, list.FindByBranchFileID(1));
    // 7 is still at position 2, so the lookup of the late match did not reorder the list.
    EXPECT_EQ(list.FetchMOXFindInFilesUnprocessedMatchAt(2), list.FindByBranchFileID(7));
    EXPECT_EQ(nullptr, list.FindByBranchFileID(5));
    list.SortOnBranchFileID();
    EXPECT_EQ(late, list.FetchMOXFindInFilesUnprocessedMatchAt(1));
    EXPECT_EQ(late, list.FindByBranchFileID(1));
}

namespace {

// A scan's result in a few words: "null", or the flags then each line as
// number:text (long texts by their length) and its ranges.
std::string Scan(const std::string& content, const char* pattern, bool wholeLine) {
    tmoxtest::TempDir dir;
    const std::string path = dir.write("scanned", content);
    CZQFile file{CZQString(path.c_str())};
    const CMOXFindInFilesRegex regex(CZQString::fromUTF8(pattern), true);
    std::unique_ptr<CMOXFindInFilesFileMatch> found(
        CMOXFindInFilesFileMatch::FindMatchingLinesInFile(file, regex, wholeLine));
    // No record at all differs from a record without lines: the second prints as its flags alone,
    // such as flags=2.
    if (!found) return "null";
    std::string out = "flags=" + std::to_string(found->m_flags);
    const uint32_t count = found->GetMatchedLinesCount();
    for (uint32_t i = 1; i <= count; ++i) {
        const CMOXFindInFilesLineMatch* line = found->GetFindInFilesLineMatchAt(i);
        if (count > 3 && i > 1 && i < count) {
            if (i == 2) out += " ...";
            continue;
        }
        const std::string text = line->m_text.GetSafeStringPtr();
        // Sizes here are UTF-8 bytes, while the ranges that follow are in UTF-16 code units.
        out += " " + std::to_string(line->m_lineNumber) + ":" +
               (text.size() > 20 ? "#" + std::to_string(text.size()) : "'" + text + "'");
        // Starts and ends are two parallel lists, paired by the same position counted from 1.
        for (uint32_t r = 1; r <= line->m_starts.GetCount(); ++r)
            out += "(" + std::to_string(line->m_starts.GetUInt32At(r)) + "," +
                   std::to_string(line->m_ends.GetUInt32At(r)) + ")";
    }
    if (count > 3) out += " of " + std::to_string(count);
    return out;
}

std::string Lines(int count, const std::string& line) {
    std::string out;
    for (int i = 0; i < count; ++i) out += line + "\n";
    return out;
}

}  // namespace

// The line scanner: line ends, long lines, UTF-16 and NUL refusals, the
// ranges in UTF-16 code units, and the limits on lines read and matched.
TEST(CMOXFindInFilesFileMatch, FindMatchingLinesInFile) {
    // One string is exactly as long as the 1,000 bytes that are kept of a line, the other exceeds
    // it by 500.
    const std::string k1000(1000, 'a'), k1500(1500, 'b');
    struct Row {
        const char* name;
        // Some literals are split after a hex escape because a and b are hex digits too and would
        // otherwise be read as part of the escape.
        std::string content;
        const char* pattern;
        // When true, the pattern has to cover the entire line, an empty line can match, and no
        // ranges are stored. When false, a line needs at least one range that is not empty.
        bool wholeLine;
        // Flag 4 appears with a line of 1,000 bytes or more, 2 when lines remain after 100,000,
        // and 8 when the ranges mode stops at 100 matching lines. In the UTF-16 row the first
        // character counts 1 and the second 2, so ab starts at 3 although its byte offset is 6.
        std::string expected;
    } rows[] = {
        {"empty file, whole line matching empty", "", "", true, "flags=0 1:''"},
        {"empty file, ranges", "", "x*", false, "null"},
        {"last line without a newline", "one\nfoo", "foo", false, "flags=0 2:'foo'(0,3)"},
        {"the empty line after a final newline", "foo\n", ".*", true, "flags=0 1:'foo' 2:''"},
        {"CR LF loses both", "ab\r\ncd\r\n", "ab", true, "flags=0 1:'ab'"},
        {"a last CR without newline stays", "x\nab\r", "\r", false, "flags=0 2:'ab\r'(2,3)"},
        {"1,000 bytes and a newline: whole, but cut", k1000 + "\nz\n", "z", false, "flags=4 2:'z'(0,1)"},
        {"1,000 bytes kept whole", k1000 + "\n", "a+", true, "flags=4 1:#1000"},
        {"1,500 bytes: 1,000 kept, the next line numbered on", k1500 + "\nnext\n", "b+|next", true,
         "flags=4 1:#1000 2:'next'"},
        {"no line matches, no flag", "abc\ndef\n", "zz", false, "null"},
        {"UTF-16 mark", "\xff\xfe" "a\0b\0", "a", false, "null"},
        {"UTF-8 mark kept in the first line", "\xef\xbb\xbf" "ab\n", "ab", false, "flags=0 1:'\xef\xbb\xbf" "ab'(1,3)"},
        {"a NUL after a match", std::string("foo\nb\0r\n", 8), "foo", false, "null"},
        {"a NUL after a cut line", k1500 + "\n" + std::string("x\0y\n", 4), "zz", false, "flags=4"},
        {"ranges side by side", "abab x ab\n", "ab", false, "flags=0 1:'abab x ab'(0,2)(2,4)(7,9)"},
        {"only empty matches: no range", "abc\n", "x*", false, "null"},
        {"UTF-16 code units", "\xc3\xa9\xf0\x9f\x98\x80" "ab\n", "ab", false,
         "flags=0 1:'\xc3\xa9\xf0\x9f\x98\x80" "ab'(3,5)"},
        {"Windows-1252 bytes", "\x93hi\x94\n", "hi", false, "flags=0 1:'\xe2\x80\x9chi\xe2\x80\x9d'(1,3)"},
        {"150 matching lines, ranges", Lines(150, "hit"), "hit", false, "flags=8 1:'hit'(0,3) ... 100:'hit'(0,3) of 100"},
        {"150 matching lines, whole lines", Lines(150, "hit"), "hit", true, "flags=0 1:'hit' ... 100:'hit' of 100"},
        {"100,000 lines and nothing after", Lines(99999, "x") + "last", "last", false,
         "flags=0 100000:'last'(0,4)"},
        {"100,001 lines", Lines(100000, "x") + "last", "last", false, "flags=2"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.expected, Scan(row.content, row.pattern, row.wholeLine)) << row.name;
}

// One line at a time: its text, the cut mark, the refusal of a NUL and the
// position left at the next line.
TEST(CMOXFindInFilesFileMatch, ReadLineFromFile) {
    tmoxtest::TempDir dir;
    // Line one takes 5 bytes with its CR LF, line two 1,201 with its newline, and line three has
    // no newline.
    const std::string path = dir.write("lines", "one\r\n" + std::string(1200, 'c') + "\nthree");
    CZQFile file{CZQString(path.c_str())};
    ASSERT_TRUE(file.Open(CZQFile::kOpenReadOnly));
    CZQString text;
    // Starts as true so that the check for false proves that the call resets it.
    bool cut = true;
    ASSERT_TRUE(CMOXFindInFilesFileMatch::ReadLineFromFile(file, text, cut));
    EXPECT_STREQ("one", text.GetSafeStringPtr());
    EXPECT_FALSE(cut);
    ASSERT_TRUE(CMOXFindInFilesFileMatch::ReadLineFromFile(file, text, cut));
    EXPECT_EQ(1000u, text.GetLength());
    EXPECT_TRUE(cut);
    // The 200 bytes dropped and the newline are consumed too: 5 + 1201 = 1206. Stopping after the
    // 1,000 kept would return the rest as a line of its own.
    EXPECT_EQ(5 + 1201, file.GetPosition64());
    ASSERT_TRUE(CMOXFindInFilesFileMatch::ReadLineFromFile(file, text, cut));
    EXPECT_STREQ("three", text.GetSafeStringPtr());
    EXPECT_TRUE(file.IsEOF());
    file.Close();
    // The length 9 is given because the text holds a NUL as its third byte.
    const std::string binary = dir.write("binary", std::string("ab\0cd\nef\n", 9));
    CZQFile other{CZQString(binary.c_str())};
    ASSERT_TRUE(other.Open(CZQFile::kOpenReadOnly));
    EXPECT_FALSE(CMOXFindInFilesFileMatch::ReadLineFromFile(other, text, cut));
}
