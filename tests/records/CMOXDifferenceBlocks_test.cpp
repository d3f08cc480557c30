/*
 * Compares pairs of texts through a diff program and checks the blocks that come out. The program
 * writes an ed script, the parser reads its commands, and a list keeps them as added, removed or
 * modified blocks whose offsets count lines of the first text from 1. Describe puts such a list
 * into a short string for the tables, and Applied edits a text by the script, so that script and
 * blocks can be checked against each other. Further cases give the parser written or broken
 * scripts, or build blocks by hand to check line shifts and attention.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "records/CMOXAnnotationLine.h"
#include "records/CMOXContentDifference.h"
#include "records/CMOXDifferencesUtils.h"
#include "records/CMOXEdScriptParser.h"
#include "records/CMOXGenerateEdScript.h"
#include "support/TestSupport.h"

using tmoxtest::TempDir;

namespace {

// "a2,1" added, "d3,5" removed, "c4,1>3" modified; blocks joined by " ".
std::string Describe(const CMOXDifferenceList& list) {
    std::string out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXDifferenceBlock* b = list.FetchDifferenceBlockAt(i);
        if (!out.empty()) out += " ";
        out += b->GetBlockType() == CMOXDifferenceBlock::kAdded ? "a" : b->GetBlockType() == CMOXDifferenceBlock::kRemoved ? "d" : "c";
        out += std::to_string(b->GetOffset()) + "," + std::to_string(b->GetLineCount());
        if (b->GetBlockType() == CMOXDifferenceBlock::kModified) out += ">" + std::to_string(b->GetLineCountAfter());
    }
    return out;
}

// Goes through a C string, so the text ends at its first NUL byte; paths and lines passed here
// must not hold one.
CZQString Z(const std::string& s) { return CZQString(s.c_str()); }

// The lines of text (each ended by LF) after applying the script to them.
std::string Applied(const std::string& text, const std::string& scriptPath, CZQString& error) {
    CMOXAnnotationLineList list;
    size_t from = 0;
    // Cuts at each LF and goes on behind it: for "a\nb\n" the LFs at 1 and 3 give the lines "a"
    // and "b". Text after the last LF would not become a line, which is why the texts given to
    // Applied end in one.
    for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        list.AddAnnotationLineToList(new CMOXAnnotationLine(Z(text.substr(from, at - from)), 1, 0));
    if (!list.ApplyEdScript(Z(scriptPath), error)) return "(failed)";
    std::string out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) out += std::string(list.FetchAnnotationLineAt(i)->m_content.GetSafeStringPtr()) + "\n";
    return out;
}

}  // namespace

// An added block's offset is the line it goes before: x put between a and b is "a2,1", and past
// the end of a one-line text it is also "a2,1". A line end at the end of the file counts as a line
// of its own when just one side has it. Losing it after "a\nb\n" is "d2,1", and gaining it after
// "a\nb" is "a3,1". Removing c and the line end together gives "d3,2", a block that reaches past
// the three lines there are.
TEST(DifferenceBlocks, TextPairsGiveTheirBlocks) {
    struct Row {
        const char* name;
        // Strings rather than literals, because the NUL row has to give its length: 7 bytes, where
        // a plain literal would end after the first 2.
        std::string first, second;
        const char* blocks;
        bool ignoreCase = false;
    } rows[] = {
        {"insert", "a\nb\n", "a\nx\nb\n", "a2,1"},
        {"delete", "a\nb\nc\n", "a\nc\n", "d2,1"},
        {"change", "a\nb\nc\n", "a\nB\nc\n", "c2,1>1"},
        {"change grows", "a\nb\nc\n", "a\nX\nY\nc\n", "c2,1>2"},
        {"change shrinks", "a\nb\nc\nd\n", "a\nX\nd\n", "c2,2>1"},
        {"insert at start", "a\n", "x\na\n", "a1,1"},
        {"insert at end", "a\n", "a\nx\n", "a2,1"},
        {"delete at start", "a\nb\n", "b\n", "d1,1"},
        {"delete at end", "a\nb\n", "a\n", "d2,1"},
        {"two changes in order", "a\nb\nc\nd\n", "A\nb\nc\nD\n", "c1,1>1 c4,1>1"},
        {"empty first side", "", "a\nb\n", "a1,2"},
        {"empty second side", "a\nb\n", "", "d1,2"},
        {"both empty", "", "", ""},
        {"identical", "a\nb\n", "a\nb\n", ""},
        {"second lacks final line end", "a\nb\n", "a\nb", "d2,1"},
        {"first lacks final line end", "a\nb", "a\nb\n", "a3,1"},
        {"last line removed, second lacks line end", "a\nb\nc\n", "a\nb", "d3,2"},
        {"both lack final line end", "a\nb", "a\nc", "c2,1>1"},
        {"case ignored", "a\nB\n", "a\nb\n", "", true},
        // A NUL byte does not make the files binary: they still compare by line.
        {"a NUL byte in a line", std::string("a\n\0b\nc\n", 7), std::string("a\n\0b\nC\n", 7), "c3,1>1"},
    };
    TempDir dir;
    for (const Row& r : rows) {
        const std::string first = dir.write("first", r.first), second = dir.write("second", r.second);
        structEdScriptGenOptions options;
        options.m_ignoreCase = r.ignoreCase;
        CMOXContentDifference difference(CMOXContentDifference::kScope, 1, 2);
        CZQString error;
        ASSERT_TRUE(difference.BuildFromFiles(Z(first), Z(second), Z(dir.path()), options, &error))
            << r.name << ": " << error.GetSafeStringPtr();
        EXPECT_EQ(Describe(difference.m_blocks), r.blocks) << r.name;
    }
    // Only the two compared files are left: the scripts and copies are gone.
    EXPECT_EQ(tmoxtest::Names(dir.path()), (std::vector<std::string>{"first", "second"}));
}

TEST(DifferenceBlocks, IgnoringBlankLinesSkipsTheLineEndCorrection) {
    TempDir dir;
    const std::string first = dir.write("first", "a\nb\n"), second = dir.write("second", "a\nb");
    structEdScriptGenOptions options;
    options.m_ignoreBlankLines = true;
    CMOXContentDifference difference;
    // The same two texts give "d2,1" under the default options; with blank lines ignored the lost
    // line end makes no block at all.
    ASSERT_TRUE(difference.BuildFromFiles(Z(first), Z(second), Z(dir.path()), options));
    EXPECT_EQ(Describe(difference.m_blocks), "");
}

// Without a program of the caller's the comparison runs the diff of the
// search path.
TEST(DifferenceBlocks, WithoutAProgramTheSearchPathsDiffRuns) {
    TempDir dir, bin;
    const std::string first = dir.write("first", "a\nb\n"), second = dir.write("second", "a\nc\n");
    const std::string fake = bin.write("diff", "#!/bin/sh\nprintf '2d\\n'\nexit 1\n");
    ASSERT_EQ(0, ::chmod(fake.c_str(), 0755));
    const char* saved = ::getenv("PATH");
    // Copied before PATH is set, since setenv may invalidate the pointer that getenv returned.
    const std::string before = saved ? saved : "";
    ::setenv("PATH", (bin.path() + ":" + before).c_str(), 1);
    // Braces are needed here: with parentheses the line would declare a function and not an
    // object.
    CMOXGenerateEdScript generator{structEdScriptGenOptions()};
    const std::string script = dir.file("script");
    const bool made = generator.GenerateEdScript(Z(script), Z(first), Z(second), 30);
    ::setenv("PATH", before.c_str(), 1);
    // Checked after PATH is put back, so that a failure, which leaves the test at once, does not
    // pass the changed PATH on to later tests.
    ASSERT_TRUE(made) << generator.GetErrorText().GetSafeStringPtr();
    EXPECT_EQ("2d\n", TempDir::read(script));
}

// What the diff program writes on its standard error (a warning) is taken
// in by the run: the ed script holds only its standard output, and nothing
// of the warning reaches this program's own standard error.
TEST(DifferenceBlocks, TheDiffProgramsWarningStaysOutOfTheScriptAndTheConsole) {
    TempDir dir;
    const std::string first = dir.write("first", "a\nb\n"), second = dir.write("second", "a\n");
    const std::string fake =
        dir.write("diff", "#!/bin/sh\necho 'diff: warning: odd bytes in first' >&2\nprintf '2d\\n'\nexit 1\n");
    ASSERT_EQ(0, ::chmod(fake.c_str(), 0755));
    const std::string script = dir.file("script"), console = dir.file("console");
    // This program's standard error, caught for the run.
    std::fflush(stderr);
    // A second descriptor for the real standard error, from which descriptor 2 is restored below.
    // Nothing between the two dup2 calls may leave the test, or the rest of the run would write
    // into the console file.
    const int saved = ::dup(2);
    const int caught = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_TRUE(saved >= 0 && caught >= 0);
    ::dup2(caught, 2);
    CMOXGenerateEdScript generator(structEdScriptGenOptions(), Z(fake));
    const bool made = generator.GenerateEdScript(Z(script), Z(first), Z(second), 30);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(caught);
    ASSERT_TRUE(made) << generator.GetErrorText().GetSafeStringPtr();
    EXPECT_EQ("2d\n", TempDir::read(script));
    EXPECT_EQ("", TempDir::read(console));
}

TEST(DifferenceBlocks, FailedComparisonIsReported) {
    TempDir dir;
    const std::string first = dir.write("first", "a\n");
    CMOXContentDifference difference;
    CZQString error;
    // The second file was never written, so diff itself fails; the caller gets false and the text,
    // not an empty list that would look like two equal files.
    EXPECT_FALSE(difference.BuildFromFiles(Z(first), Z(dir.file("missing")), Z(dir.path()), structEdScriptGenOptions(),
                                           &error));
    EXPECT_STREQ(error.GetSafeStringPtr(), "Diff process error.");

    CMOXGenerateEdScript generator(structEdScriptGenOptions(), Z(dir.file("no-such-program")));
    // Both sides are the same existing file, so the program that cannot be started is the one
    // thing left to fail.
    EXPECT_FALSE(generator.GenerateEdScript(Z(dir.file("script")), Z(first), Z(first), 60));
    EXPECT_STREQ(generator.GetErrorText().GetSafeStringPtr(), "Diff process error.");

    // A generator made with nothing holds no text and has nothing to run.
    CMOXGenerateEdScript empty;
    EXPECT_STREQ(empty.GetErrorText().GetSafeStringPtr(), "");
    EXPECT_FALSE(empty.GenerateEdScript(Z(dir.file("script")), Z(first), Z(first), 60));
    EXPECT_STREQ(empty.GetErrorText().GetSafeStringPtr(), "Diff process error.");
}

TEST(DifferenceBlocks, EdCommandsBecomeBlocks) {
    struct Row {
        const char* script;
        const char* blocks;
    } rows[] = {
        {"5a\nx\ny\n.\n", "a6,2"},
        {"3,7d\n", "d3,5"},
        {"4c\nx\ny\nz\n.\n", "c4,1>3"},
        {"9d\n4c\nx\n.\n0a\ny\n.\n", "a1,1 c4,1>1 d9,1"},
        {"", ""},
    };
    TempDir dir;
    for (const Row& r : rows) {
        const std::string script = dir.write("script", r.script);
        CMOXEdScriptParser parser(Z(script));
        CMOXDifferenceList list;
        list.AddEdScriptParserResults(parser);
        EXPECT_FALSE(parser.HasError()) << r.script;
        EXPECT_EQ(Describe(list), r.blocks) << r.script;
    }
    const std::string bad = dir.write("bad", "x\n");
    CMOXEdScriptParser parser(Z(bad));
    // Null alone does not tell a refusal from the end of a script, so HasError has to be asked
    // too; the empty script above gives no blocks and no error.
    EXPECT_EQ(CMOXDifferenceBlock::NextDifferenceBlock(parser), nullptr);
    EXPECT_TRUE(parser.HasError());
}

// diff -e writes a text line holding only "." as "..", ends the block and
// restores the line with a numberless "s/.//", going on with a numberless "a".
TEST(DifferenceBlocks, LoneDotLinesFromTheSystemDiff) {
    struct Row {
        const char* name;
        std::string first, second;
        const char* blocks;
    } rows[] = {
        {"dot inserted", "a\nb\n", "a\n.\nb\n", "a2,1"},
        {"dots among text, several blocks", "a\nb\nc\n", "a\n.\nb\n.\n.\nx\n.\nc\n.\n", "a2,1 a3,4 a4,1"},
        {"dot at the start", "a\n", ".\na\n", "a1,1"},
        {"dot at the end", "a\n", "a\n.\n", "a2,1"},
        {"only a dot, first side empty", "", ".\n", "a1,1"},
        {"change into dots only", "a\nb\nc\n", "a\n.\n.\n.\n", "c2,2>3"},
        {"change, dot between text", "a\nb\nc\n", "x\n.\ny\nc\n", "c1,2>3"},
        {"double dot kept, dot after it", "a\n", "..\n.\na\n", "a1,2"},
        {"double dot last in a block", "a\nb\n", "a\n..\nb\n..\n", "a2,1 a3,1"},
        {"dot removed", ".\na\n.\n", "a\n", "d1,1 d3,1"},
        {"dot kept, others change", ".\na\n", ".\nb\n.\n", "c2,1>2"},
    };
    TempDir dir;
    for (const Row& r : rows) {
        const std::string first = dir.write("first", r.first), second = dir.write("second", r.second);
        CMOXContentDifference difference(CMOXContentDifference::kScope, 1, 2);
        CZQString error;
        ASSERT_TRUE(difference.BuildFromFiles(Z(first), Z(second), Z(dir.path()), structEdScriptGenOptions(), &error))
            << r.name << ": " << error.GetSafeStringPtr();
        EXPECT_EQ(Describe(difference.m_blocks), r.blocks) << r.name;
        // The parsed script turns the first text into the second.
        const std::string script = dir.file("script");
        // BuildFromFiles leaves no script behind, so one is made again from the same two files to
        // be applied.
        CMOXGenerateEdScript generator{structEdScriptGenOptions()};
        ASSERT_TRUE(generator.GenerateEdScript(Z(script), Z(first), Z(second), 60)) << r.name;
        EXPECT_EQ(Applied(r.first, script, error), r.second) << r.name << ": " << error.GetSafeStringPtr();
    }
}

TEST(DifferenceBlocks, LoneDotLinesInWrittenScripts) {
    struct Row {
        const char* name;
        const char* script;
        std::string first, second;
        const char* blocks;
    } rows[] = {
        {"numberless forms", "2a\n..\n.\ns/.//\na\nx\n..\n.\ns/.//\n", "a\nb\n", "a\nb\n.\nx\n.\n", "a3,3"},
        {"numbered form on the current line", "1a\nx\n..\n.\n3s/^\\.\\././\n", "a\n", "a\nx\n.\n", "a2,2"},
        {"numbered form then numberless append", "0a\n..\n.\n1s/^\\.\\././\na\ny\n.\n", "a\n", ".\ny\na\n", "a1,2"},
        {"change at the start, dots only", "1,2c\n..\n.\ns/.//\na\n..\n.\ns/.//\n", "a\nb\nc\n", ".\n.\nc\n", "c1,2>2"},
        {"append at the end, script ends without a line end", "1a\n..\n.\ns/.//", "a\n", "a\n.\n", "a2,1"},
        {"restoration then an earlier command", "3a\n..\n.\ns/.//\n1d\n", "a\nb\nc\n", "b\nc\n.\n", "d1,1 a4,1"},
        {"double dot not restored", "1a\n..\n.\n", "a\n", "a\n..\n", "a2,1"},
    };
    TempDir dir;
    for (const Row& r : rows) {
        const std::string script = dir.write("script", r.script);
        CMOXEdScriptParser parser(Z(script));
        CMOXDifferenceList list;
        list.AddEdScriptParserResults(parser);
        EXPECT_FALSE(parser.HasError()) << r.name << ": " << parser.GetErrorText().GetSafeStringPtr();
        EXPECT_EQ(Describe(list), r.blocks) << r.name;
        // The blocks shift a line past the end by the lines the script added.
        const auto lines = [](const std::string& text) {
            return int(std::count(text.begin(), text.end(), '\n'));
        };
        // Position -1 asks for the shift behind all blocks. In the first row that is 5 - 2 = 3
        // lines. Counting LFs is enough because the texts here all end in one.
        EXPECT_EQ(list.GetLineCountOffset(-1), lines(r.second) - lines(r.first)) << r.name;
        CZQString error;
        EXPECT_EQ(Applied(r.first, script, error), r.second) << r.name << ": " << error.GetSafeStringPtr();
    }
}

// The parser's refusals, each in its words: of a single command, and of the dot restorations a script written
// by this program uses.
TEST(DifferenceBlocks, ScriptErrorsSayWhatWasWrong) {
    // The messages for a missing number begin "An error occurred while parsing", without which
    // word the others begin, so those are spelled out in full in the table.
    const std::string parse = "An error occurred parsing the ed script. ";
    const std::string numberless =
        "An error occurred parsing the ed script. A command without a line number must follow a text block that ends "
        "with \"..\".";
    // Two kinds of refusal are kept apart. A bare "s/.//" or "a" is a known form in the wrong
    // place and gets the long text about "..", while another bare command such as "d" is told that
    // a number was expected. "5s" after "1a" with one line fails because the current line is then
    // 2.
    struct Row {
        const char* name;
        const char* script;
        std::string error;
    } rows[] = {
        {"one byte", "x", "The ed script file is only 1 byte."},
        {"no number", "\nx\n", "An error occurred while parsing the ed script. A number was expected."},
        {"a number alone", "5\n", parse + "One of the following was expected: a, c, d, s, or a comma."},
        {"a number and a blank", "5 d\n", parse + "One of the following was expected: a, c, d, s, or a comma."},
        {"no number after the comma", "5,x\n", parse + "A number was expected after the comma."},
        {"unknown command", "5x\n", parse + "Command not recognized. a, c, d, or s was expected. Command was: x"},
        {"unknown command of a range", "5,7x\n", parse + "Command not recognized. a, c, d, or s was expected. Command was: x"},
        {"an s that restores nothing", "5s/x/y/\n", "An error occurred parsing an 's' command."},
        {"a block without its end", "1a\nx\n", "End of file reached unexpectedly."},
        {"a last text line without its line end", "1a\nx", "End of file reached unexpectedly."},
        {"restoration first", "s/.//\n", numberless},
        {"append without a number first", "a\nx\n.\n", numberless},
        {"restoration after a block not ending in ..", "1a\nx\n.\ns/.//\n", numberless},
        {"restoration after a delete", "2d\ns/.//\n", numberless},
        {"numberless append without a restoration", "1a\nx\n.\na\ny\n.\n", numberless},
        {"second restoration of the same line", "1a\n..\n.\ns/.//\ns/.//\n", numberless},
        {"other numberless command", "1a\n..\n.\ns/.//\nd\n",
         "An error occurred while parsing the ed script. A number was expected."},
        {"continued block never ended", "1a\n..\n.\ns/.//\na\nx\n", "End of file reached unexpectedly."},
        {"numbered form off the current line", "1a\n..\n.\n5s/x/y/\n", "An error occurred parsing an 's' command."},
    };
    TempDir dir;
    for (const Row& r : rows) {
        CMOXEdScriptParser parser(Z(dir.write("script", r.script)));
        CMOXDifferenceList list;
        list.AddEdScriptParserResults(parser);
        EXPECT_TRUE(parser.HasError()) << r.name;
        EXPECT_EQ(std::string(parser.GetErrorText().GetSafeStringPtr()), r.error) << r.name;
    }
}

// The parser's pieces a caller may use alone: a number read where none stands
// leaves the position and answers all bits set (0 is a line number: an
// append before line 1); text lines read before the script is open.
TEST(DifferenceBlocks, ParserPiecesOnTheirOwn) {
    // Each row gives the text, the start, the number and the position afterwards. In "5,7d"
    // reading from 2 gives 7 and stops at 3, on the command letter. Starts at the end of the text
    // and beyond it are allowed and find no number.
    const struct {
        const char* line;
        unsigned position;
        unsigned number;
        unsigned after;
    } rows[] = {
        {"12a", 0, 12, 2}, {"0a", 0, 0, 1}, {"5,7d", 2, 7, 3}, {"x", 0, CMOXEdScriptParser::kNoNumber, 0},
        {"12", 2, CMOXEdScriptParser::kNoNumber, 2}, {"12", 5, CMOXEdScriptParser::kNoNumber, 5},
        {"", 0, CMOXEdScriptParser::kNoNumber, 0},
    };
    for (const auto& r : rows) {
        unsigned position = r.position;
        EXPECT_EQ(CMOXEdScriptParser::ReadInNumber(Z(r.line), position), r.number) << r.line << " at " << r.position;
        EXPECT_EQ(position, r.after) << r.line << " at " << r.position;
    }
    EXPECT_EQ(CMOXEdScriptParser::kNoNumber, 0xFFFFFFFFu);

    TempDir dir;
    CMOXEdScriptParser unopened(Z(dir.write("script", "1a\nx\n.\n")));
    CZQStringList lines;
    lines.AddStringToList(Z("left over"));
    // The list is emptied even though the call fails, so a caller never takes old lines for lines
    // of the script.
    EXPECT_FALSE(unopened.ReadInChangeLines(lines));
    EXPECT_EQ(lines.GetCount(), 0u);
    EXPECT_EQ(std::string(unopened.GetErrorText().GetSafeStringPtr()), "File is expected to be open, but it is not.");

    CMOXEdScriptParser opened(Z(dir.write("lines", "x\ny\n.\n")));
    ASSERT_TRUE(opened.InitParser());
    lines.AddStringToList(Z("left over"));
    ASSERT_TRUE(opened.ReadInChangeLines(lines));
    // Two and not three: the old entry is dropped before reading, and the closing "." is consumed
    // without becoming a line.
    ASSERT_EQ(lines.GetCount(), 2u);
    EXPECT_EQ(std::string(lines.GetStringAt(2)->GetSafeStringPtr()), "y");
}

TEST(DifferenceBlocks, LineCountOffset) {
    CMOXDifferenceList list;
    list.AddDifferenceBlock(new CMOXRemovedBlock(20, 3));
    list.AddDifferenceBlock(new CMOXAddedBlock(10, 2));
    const std::pair<int32_t, int32_t> rows[] = {{10, 2}, {15, 2}, {20, -1}, {25, -1}, {-1, -1}, {5, 0}};
    for (auto r : rows) EXPECT_EQ(list.GetLineCountOffset(r.first), r.second) << r.first;
    CMOXDifferenceList modified;
    modified.AddDifferenceBlock(new CMOXModifiedBlock(10, 2, 5));
    EXPECT_EQ(modified.GetLineCountOffset(10), 0);
    EXPECT_EQ(modified.GetLineCountOffset(11), 3);
}

TEST(DifferenceBlocks, AttentionBlocks) {
    CMOXContentDifferenceList list;
    auto* scope = new CMOXContentDifference(CMOXContentDifference::kScope, 1, 5);
    scope->m_blocks.AddDifferenceBlock(new CMOXModifiedBlock(10, 2, 2));
    scope->m_blocks.AddDifferenceBlock(new CMOXAddedBlock(30, 1));
    list.AddContentDifference(scope);
    // Both pointers are used to the end of the test, so the blocks of scope have to stay alive and
    // in place while further differences are added.
    const CMOXDifferenceBlock* changed = scope->m_blocks.FetchDifferenceBlockAt(1);
    const CMOXDifferenceBlock* added = scope->m_blocks.FetchDifferenceBlockAt(2);
    EXPECT_FALSE(list.IsAttentionBlock(nullptr));
    EXPECT_TRUE(list.IsAttentionBlock(changed));
    EXPECT_TRUE(list.IsAttentionBlock(added));

    // Versions 1 to 3 lie outside the review and touch lines 10-11; versions
    // 3 to 5 are in it and add two lines before line 30 of that file.
    auto* outside = new CMOXContentDifference(CMOXContentDifference::kOutsideReview, 1, 3);
    outside->m_blocks.AddDifferenceBlock(new CMOXModifiedBlock(10, 2, 2));
    list.AddContentDifference(outside);
    auto* inside = new CMOXContentDifference(CMOXContentDifference::kInReview, 3, 5);
    inside->m_blocks.AddDifferenceBlock(new CMOXAddedBlock(30, 1));
    list.AddContentDifference(inside);
    // With nothing but the scope difference each of its blocks asked for attention. Now the change
    // at 10 is matched by the one outside the review and drops out, while the added line matches
    // the one inside.
    EXPECT_FALSE(list.IsAttentionBlock(changed));
    EXPECT_TRUE(list.IsAttentionBlock(added));
    list.m_showOutsideReview = true;
    EXPECT_TRUE(list.IsAttentionBlock(changed));
    // The count stays 1 with m_showOutsideReview set: the switch changes what gets attention, not
    // what is counted.
    EXPECT_EQ(list.GetIgnoredBlockCount(), 1u);
}

TEST(DifferenceBlocks, FileHelpers) {
    TempDir dir;
    struct Row {
        // An empty file lacks no line end, and a last line without one still counts. The long rows
        // put a CR at the end of the first 255 and 510 bytes with its LF just behind, so a reader
        // that takes 255 bytes at a time meets a split pair and must still find 2 lines.
        std::string bytes;
        bool missingEol;
        uint32_t lines;
    } rows[] = {{"", false, 0}, {"a\n", false, 1}, {"a", true, 1}, {"a\nb", true, 2}, {"a\r\nb\r\n", false, 2},
                 {std::string(254, 'x') + "\r\ny\r\n", false, 2}, {std::string(509, 'x') + "\r\ny\r\n", false, 2}};
    for (const Row& r : rows) {
        const std::string path = dir.write("f", r.bytes);
        EXPECT_EQ(CMOXDifferencesUtils::IsFileMissingEOLatEOF(Z(path)), r.missingEol) << r.bytes;
        EXPECT_EQ(CMOXDifferencesUtils::CountNumberOfLinesInFile(Z(path)), r.lines) << r.bytes;
    }
    EXPECT_FALSE(CMOXDifferencesUtils::IsFileMissingEOLatEOF(Z(dir.file("missing"))));
    EXPECT_EQ(CMOXDifferencesUtils::CountNumberOfLinesInFile(Z(dir.file("missing"))), 0u);

    const std::string utf8 = dir.write("u8", "h\xC3\xA9\n");
    EXPECT_EQ(CMOXDifferencesUtils::ConvertUTF16FileToUTF8(Z(utf8)), 0);
    EXPECT_EQ(TempDir::read(utf8), "h\xC3\xA9\n");
    // The length is given because the text holds zero bytes. The result 1 means converted, where
    // the UTF-8 file above gave 0 and was left as it was.
    const std::string utf16 = dir.write("u16", std::string("\xFF\xFEh\0\xE9\0\n\0", 8));
    EXPECT_EQ(CMOXDifferencesUtils::ConvertUTF16FileToUTF8(Z(utf16)), 1);
    // The byte-order mark is kept, in its UTF-8 form.
    EXPECT_EQ(TempDir::read(utf16), "\xEF\xBB\xBFh\xC3\xA9\n");
    CZQFile open(Z(utf8));
    ASSERT_TRUE(open.OpenReadOnly());
    // Given as a file already open, the same file that gave 0 by its path is answered with -1.
    EXPECT_EQ(CMOXDifferencesUtils::ConvertUTF16FileToUTF8(open), -1);
}
