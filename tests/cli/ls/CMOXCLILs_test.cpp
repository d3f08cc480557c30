// tmox ls: option parsing, line layout, and listings end to end against the
// development server.
#include "cli/CMOXCLILs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXRule.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQRegistry.h"
#include "records/CMOXClientHiddenFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestGetFilteredFileList.h"
#include "protocol/CMOXRequestProperty.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

// Copies by the string's own length, so the text does not end at a zero byte, and the copy no
// longer depends on the CZQString.
std::string Std(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

using tmoxtest::Has;

// Counts matches that do not overlap, moving on by the length of part after each one. The part
// must not be empty, or the position would never advance. "Main\n" occurs once in
// "Main\nMain/sub\n", because the second Main is followed by a slash.
size_t CountOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t pos = 0; (pos = text.find(part, pos)) != std::string::npos; pos += part.size()) ++n;
    return n;
}

// The date column as the listing shows a check-in time.
std::string DateText(long seconds) {
    // The comma expression sets up the date formats during the static's initialisation, so this
    // happens once, on the first call and before any text is made. The expected dates then follow
    // the locale instead of being fixed strings.
    static const bool formats = (CVRBaseDateTime::SetLinuxDateFormatStrsFromCurrentLocale(), true);
    (void)formats;
    CVRDateTime t;
    t.SetDateTimeFromSeconds(seconds);
    CZQString out;
    t.GetShortDateTimeLocal(out, false, false);
    return Std(out);
}

// The line of the output that starts with prefix; empty when none.
std::string LineStarting(const std::string& out, const std::string& prefix) {
    // Walks the output line by line and returns the first match without its line feed. File lines
    // begin with a space and headings do not, so callers pass " a.txt" to find a file's line.
    size_t pos = 0;
    while (pos < out.size()) {
        size_t end = out.find('\n', pos);
        // The last line may lack a line feed; it then runs to the end of the text.
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(pos, end - pos);
        if (line.compare(0, prefix.size(), prefix) == 0) return line;
        pos = end + 1;
    }
    return std::string();
}

// Keeps the command alive next to the outcome, so a test can read the fields that Parse filled in.
// A null command means that the factory did not deliver an ls command.
struct ParseResult {
    bool ok = false;
    std::unique_ptr<CMOXCLILs> command;
    std::string message;
};

ParseResult ParseLs(const std::vector<std::string>& args) {
    ParseResult r;
    CMOXCLICommand* made = CreateCommand(CZQString("ls"));
    // If the cast fails, the unique_ptr receives null and owns nothing, which is why the branch
    // below deletes the object through the original pointer.
    r.command.reset(dynamic_cast<CMOXCLILs*>(made));
    if (!r.command) {
        delete made;
        return r;
    }
    CZQStringList list;
    list.AddStringToList(CZQString("tmox"));
    list.AddStringToList(CZQString("ls"));
    // The user's arguments start at the third place, after the program name and the command word.
    for (const std::string& a : args) list.AddStringToList(CZQString::fromUTF8(a.c_str()));
    r.ok = r.command->Parse(list);
    // The message is copied out for refused and accepted lists alike, so callers can show it in a
    // failure text.
    r.message = Std(r.command->MessageBuffer());
    return r;
}

TEST(LsParse, OptionListsFillTheCommandOrFailWithTheirText) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        bool ok;
        const char* error;  // part of the message when the parse fails
        // Looks at the fields after parsing; null when there is nothing more to check. It also
        // runs for refused rows: -aNoSuchEvent must fail and leave the event type at 0.
        void (*check)(const CMOXCLILs&);
    } rows[] = {
        {{}, true, nullptr, [](const CMOXCLILs& c) { EXPECT_TRUE(c.m_item.IsEmpty()); }},
        {{"Main/a.txt", "-bMain", "-pMain/sub", "-r", "-v", "-w"},
         true,
         nullptr,
         [](const CMOXCLILs& c) {
             // The item is the argument without a dash. Option values follow their letter
             // directly, so -bMain gives the branch "Main".
             EXPECT_EQ("Main/a.txt", Std(c.m_item));
             EXPECT_EQ("Main", Std(c.m_branch));
             EXPECT_EQ("Main/sub", Std(c.m_repository));
             EXPECT_TRUE(c.m_recursive && c.m_showVersions && c.m_showWorkingDirs);
         }},
        {{"-mFL", "-xe"},
         true,
         nullptr,
         [](const CMOXCLILs& c) {
             // The letters after -m switch their flags one by one, and the flag that was not named
             // stays off.
             EXPECT_TRUE(c.m_caseSensitiveFileName && c.m_caseSensitiveLabel && !c.m_caseSensitiveComment);
             // The letter after -x is given in lower case here and is still accepted.
             EXPECT_TRUE(c.m_regexComment && !c.m_regexFileName && !c.m_regexLabel);
         }},
        {{"-c1005:blue", "-u*", "-ssio", "-fMine", "-lREL*", "-efixed"},
         true,
         nullptr,
         [](const CMOXCLILs& c) {
             // The argument is split at the colon: the number 1005 before it is the field id, and
             // "blue" after it the value.
             EXPECT_EQ(1005u, c.m_customFieldId);
             EXPECT_EQ("blue", Std(c.m_customFieldValue));
             EXPECT_EQ("*", Std(c.m_checkoutUser));
             EXPECT_EQ("sio", Std(c.m_statusLetters));
             EXPECT_EQ("Mine", Std(c.m_filterName));
             EXPECT_EQ("REL*", Std(c.m_labelText));
             EXPECT_EQ("fixed", Std(c.m_commentText));
         }},
        {{"-aCheckIn"}, true, nullptr, [](const CMOXCLILs& c) { EXPECT_NE(0, c.m_eventType); }},
        {{"a", "b"}, false, "Too many files or repositories.", nullptr},
        // A lone "-" is the item.
        {{"-"}, true, nullptr, [](const CMOXCLILs& c) { EXPECT_EQ("-", Std(c.m_item)); }},
        {{"a", "-"}, false, "Too many files or repositories.", nullptr},
        {{"-mQ"}, false, "MatchCase", nullptr},
        {{"-xFF"}, false, "ParseAsRegularExp", nullptr},
        {{"-k"}, false, "The entered -k option is not supported.", nullptr},
        {{"-aNoSuchEvent"}, false, "", [](const CMOXCLILs& c) { EXPECT_EQ(0, c.m_eventType); }},
        {{"-s"}, false, "status search", nullptr},
        {{"-f"}, false, "filtername", nullptr},
    };
    for (const Row& row : rows) {
        std::string joined;
        for (const std::string& a : row.args) joined += a + " ";
        ParseResult r = ParseLs(row.args);
        // Stops the test before the pointer is used below.
        ASSERT_TRUE(r.command) << joined;
        EXPECT_EQ(row.ok, r.ok) << joined << r.message;
        if (!row.ok) {
            // The command's prefix must stand at the very start, while the row's own text may come
            // anywhere after it. An empty error text matches whatever message appears.
            EXPECT_EQ(0u, r.message.find("ls error: ")) << joined << r.message;
            EXPECT_TRUE(Has(r.message, row.error)) << joined << r.message;
            EXPECT_TRUE(Has(r.message, "\nSyntax:\ntmox ls [Item] [-bBranch]")) << joined << r.message;
        }
        if (row.check) row.check(*r.command);
    }
    ParseResult help = ParseLs({"-h"});
    // Parse returns false for -h too, so false means that the command should not run and does not
    // by itself mean a mistake. The help has its own text, apart from the error message.
    EXPECT_FALSE(help.ok);
    const std::string text = Std(help.command->GetHelpOutMessage());
    EXPECT_EQ(0u, text.find("\nSyntax:\ntmox ls [Item]")) << text;
    // Spans the end of one option's text and the start of the next, so it checks their order as
    // well as their wording.
    EXPECT_TRUE(
        Has(text, "-p:   Full path to the repository, including parent repositories.\n-r:   Recursively"));
    EXPECT_FALSE(Has(text, "USEROPTIONHELP"));
}

TEST(LsLayout, SearchItemsTypesAndColumns) {
    // A slash that stands alone or comes right before a space becomes a star, so "a/ b" turns into
    // "a* b". A slash closing the last name, as in "sub/", stays, and a search further down uses
    // that form to list a repository.
    struct ItemRow {
        const char* in;
        const char* out;
    } items[] = {{"/", "*"},     {"a/ b", "a* b"}, {"a / b", "a * b"},
                 {"x /", "x *"}, {"sub/", "sub/"}, {"*.c", "*.c"}};
    for (const ItemRow& row : items) EXPECT_EQ(row.out, Std(CMOXCLILs::RewriteSearchItem(CZQString(row.in))));

    // Codes 2 to 11 have a text of their own; 0 and 12 lie outside that range and fall back to
    // "unknown".
    struct TypeRow {
        int32_t code;
        const char* text;
    } types[] = {{2, "text"},          {3, "binary"},     {4, "Mac bin"},      {5, "utf8"},
                 {6, "utf16"},         {7, "symlink"},    {8, "text (cr/lf)"}, {9, "text (lf)"},
                 {10, "utf8 (cr/lf)"}, {11, "utf8 (lf)"}, {0, "unknown"},      {12, "unknown"}};
    for (const TypeRow& row : types) EXPECT_STREQ(row.text, CMOXCLILs::FileTypeText(row.code)) << row.code;

    // Where the status column ends (1-based column of its last character).
    struct LineRow {
        size_t nameLength;
        const char* status;
        // The line is one space, the name padded to 31, two spaces, and the status right-aligned
        // in 15: 1 + 31 + 2 + 15 = 49. A longer name first uses up the status padding, so 40
        // characters with "old" still end at 49, while "current" needs 1 + 40 + 2 + 7 = 50. With
        // 50 characters and "missing" the end is 60.
        size_t statusEnd;
    } lines[] = {
        {5, "old", 49}, {31, "current", 49}, {40, "old", 49}, {40, "current", 50}, {50, "missing", 60}};
    for (const LineRow& row : lines) {
        const std::string name(row.nameLength, 'n');
        CZQString out;
        CMOXCLILs::AppendFileLine(out, CZQString(name.c_str()), CZQString(row.status), nullptr, 2,
                                  CZQString("D"));
        const std::string line = Std(out);
        // The search starts behind the leading space and the name, so a match can't come from
        // inside the name.
        const size_t at = line.find(row.status, 1 + name.size());
        ASSERT_NE(std::string::npos, at) << line;
        // The position found counts from zero, so adding the status length gives the column of its
        // last character counted from one.
        EXPECT_EQ(row.statusEnd, at + std::string(row.status).size()) << line;
        // Type and date follow, right-aligned in 7 and 19.
        EXPECT_EQ(std::string("     text                    D\n"),
                  line.substr(at + std::string(row.status).size()));
    }
    // A name of many-byte characters pads by characters, not bytes.
    CZQString wide;
    // Two characters stored in four bytes. The expected text has 29 spaces after them, 31 minus 2;
    // counting bytes would give 27.
    CMOXCLILs::AppendFileLine(wide, CZQString::fromUTF8("\xc3\xa9\xc3\xa9"), CZQString("old"), nullptr, 3,
                              CZQString("D"));
    const std::string padded =
        " \xc3\xa9\xc3\xa9" + std::string(29, ' ') + "  " + std::string(12, ' ') + "old  ";
    EXPECT_EQ(padded, Std(wide).substr(0, padded.size()));
    // With versions the server version stands between status and type.
    CZQString versioned;
    // The version is passed by pointer, and the null in the calls above means that there is no
    // such column. Type code 9 gives a text of nine characters, wider than its column of seven,
    // and it is printed in full.
    const CZQString version("12");
    CMOXCLILs::AppendFileLine(versioned, CZQString("a"), CZQString("current"), &version, 9, CZQString("D"));
    EXPECT_TRUE(Has(Std(versioned), "current  12  text (lf)  ")) << Std(versioned);
}

// Reaches the custom field rule with definitions already fetched.
class LsWithFields : public CMOXCLILs {
public:
    // Takes ownership of the list and releases the one held before.
    void SetFields(CMOXCustomFieldList* fields) { m_customFields.reset(fields); }
    // MakeCustomFieldRule returns a raw pointer that the caller has to delete, so it is wrapped at
    // once. Null passes through and means that there is no rule.
    std::unique_ptr<CMOXRule> Make() { return std::unique_ptr<CMOXRule>(MakeCustomFieldRule()); }
};

TEST(LsCustomField, TheDefinitionsTypeChoosesTheRule) {
    tmoxtest::TempHome home;
    auto* fields = new CMOXCustomFieldList();
    // One definition for each type from 1 to 7, with the id 1000 plus the type. A row's id
    // therefore tells the type of its field: 1004 is type 4.
    for (int32_t type = 1; type <= 7; ++type) {
        CMOXCustomField* field = CMOXCustomFieldList::CreateCustomeFieldItem(type);
        ASSERT_NE(nullptr, field);
        field->SetDBRecordID(1000 + static_cast<uint32_t>(type));
        ASSERT_TRUE(fields->AddCustomField(field));
    }
    LsWithFields ls;
    // From here on ls owns the list that was allocated above.
    ls.SetFields(fields);
    struct Row {
        uint32_t id;
        // The text is read according to the field's type. For the check box, "CHECKED" in capitals
        // gives 1, while another word such as "yes" gives 0 and is not an error.
        const char* value;
        int32_t ruleType;  // 0: no rule
        // Casts the rule to the class that belongs to the row's ruleType, so a new row has to keep
        // the two in step.
        void (*check)(const CMOXRule&);
    } rows[] = {
        {1001, "Fix*", CMOXRule::kRuleText,
         [](const CMOXRule& r) {
             const auto& t = static_cast<const CMOXTextRule&>(r);
             EXPECT_EQ("Fix*", Std(t.m_pattern));
             // The star stays in the pattern as ordinary rule text; it does not turn the rule into
             // a regular expression, and case is ignored.
             EXPECT_TRUE(t.m_does && !t.m_regularExpression && !t.m_matchCase);
         }},
        {1002, "42", CMOXRule::kRuleInteger,
         [](const CMOXRule& r) {
             const auto& t = static_cast<const CMOXIntegerRule&>(r);
             EXPECT_EQ(42, t.m_value);
             EXPECT_EQ(1, t.m_comparison);
         }},
        {1003, "2.5", CMOXRule::kRuleFloat,
         [](const CMOXRule& r) { EXPECT_DOUBLE_EQ(2.5, static_cast<const CMOXFloatRule&>(r).m_value); }},
        {1004, "Blue", CMOXRule::kRuleListField,
         [](const CMOXRule& r) {
             const auto& t = static_cast<const CMOXListFieldRule&>(r);
             ASSERT_EQ(1u, t.m_items.GetCount());
             // GetStringAt counts from one, so 1 is the first and here the sole item.
             EXPECT_EQ("Blue", Std(*t.m_items.GetStringAt(1)));
         }},
        {1005, "ann", CMOXRule::kRuleUser,
         [](const CMOXRule& r) {
             const auto& t = static_cast<const CMOXUserRule&>(r);
             ASSERT_EQ(1u, t.m_userNames.GetCount());
             EXPECT_EQ("ann", Std(*t.m_userNames.GetStringAt(1)));
         }},
        {1006, "2020010212:30:00", CMOXRule::kRuleDateTime,
         [](const CMOXRule& r) {
             EXPECT_TRUE(static_cast<const CMOXDateTimeRule&>(r).m_from.IsDateTimeSet());
         }},
        {1007, "CHECKED", CMOXRule::kRuleCheckBox,
         [](const CMOXRule& r) { EXPECT_EQ(1, static_cast<const CMOXCheckBoxRule&>(r).m_checked); }},
        {1007, "yes", CMOXRule::kRuleCheckBox,
         [](const CMOXRule& r) { EXPECT_EQ(0, static_cast<const CMOXCheckBoxRule&>(r).m_checked); }},
        {1999, "x", 0, nullptr},
    };
    for (const Row& row : rows) {
        // The same command serves all rows, so both fields are set anew before each rule is made.
        ls.m_customFieldId = row.id;
        ls.m_customFieldValue = CZQString(row.value);
        std::unique_ptr<CMOXRule> rule = ls.Make();
        if (row.ruleType == 0) {
            // An id without a definition gives no rule and no error. The search row with -c4242:x
            // shows the result from outside: nothing is filtered and the listing has every file.
            EXPECT_EQ(nullptr, rule) << row.id;
            continue;
        }
        ASSERT_NE(nullptr, rule) << row.id;
        EXPECT_EQ(row.ruleType, rule->GetRuleType()) << row.id;
        // The field is recorded by its definition's id, and the category stays 0 whatever the
        // field's type.
        EXPECT_EQ(row.id, rule->m_fieldID);
        EXPECT_EQ(0, rule->m_category);
        row.check(*rule);
    }
}

// Runs the program against a server holding two files in Main and one in Main/sub, with both
// repositories mapped to folders in m_work. The totals in the tests come from this setup: 2 for
// Main alone, 3 with -r. Changing the base lines changes the expected totals, dates and statuses
// throughout.
class LsTest : public ::testing::Test {
protected:
    // Extra lines go after the base lines, so a check-out added by a test can refer to a file that
    // is already defined. a.txt has two versions, which lets a test hold an old one; its listed
    // date is that of version 2.
    void Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--line", "mainline Main MID-7",
                                         "--line", "file Main/a.txt text 1 1000 one\\n",
                                         "--line", "file Main/a.txt text 2 200000 one\\ntwo\\n",
                                         "--line", "file Main/notes.md utf8 1 300000 n",
                                         "--line", "file Main/sub/b.bin binary 1 400000 \\x00\\x01",
                                         "--line", "label REL1 Main/notes.md 1",
                                         "--line", "workdir ann Main Main " + m_work.path(),
                                         "--line", "workdir ann Main Main/sub " + m_work.path() + "/sub"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    // Needs the port of a running server, so Start comes first.
    std::vector<std::string> Connection() const {
        return {"-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"};
    }
    // Puts the command word in front and the connection options behind, so tests write just what
    // matters to them.
    tmoxtest::ProgramResult Run(const std::string& command, std::vector<std::string> args) {
        args.insert(args.begin(), command);
        for (const std::string& a : Connection()) args.push_back(a);
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    }
    tmoxtest::ProgramResult Ls(std::vector<std::string> args) { return Run("ls", std::move(args)); }
    // tmox ls run with the current directory at folder.
    tmoxtest::ProgramResult LsIn(const std::string& folder, std::vector<std::string> args) {
        // The shell takes "sh" as its own name and the folder as $1; after the shift, $@ is the
        // program with its arguments, passed on without further splitting. exec replaces the
        // shell, so the exit code is the program's. If cd fails, the program does not run and the
        // exit code is not 0.
        std::vector<std::string> all = {"-c",   "cd \"$1\" && shift && exec \"$@\"", "sh",
                                        folder, tmoxtest::TmoxProgramPath(),         "ls"};
        all.insert(all.end(), args.begin(), args.end());
        for (const std::string& a : Connection()) all.push_back(a);
        return tmoxtest::RunProgram("/bin/sh", all);
    }
    tmoxtest::TempHome m_home;
    // Declared before the server, so the folder exists when its path goes into the server's
    // arguments and is removed after the server object is gone.
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

// Separate suites so that the end-to-end runs go in parallel.
class LsSearchTest : public LsTest {};
class LsPlaceTest : public LsTest {};

TEST_F(LsTest, RepositoryListingHasHeadingRowsAndTotal) {
    Start();
    auto r = Ls({"-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("", r.err);
    // Nothing fetched yet: the files are missing from the working directory.
    std::string expected = "Main\n";
    CZQString line;
    // The expected lines come from the layout function that LsLayout checks by itself, so this
    // test concentrates on the content: status, type code and date.
    CMOXCLILs::AppendFileLine(line, CZQString("a.txt"), CZQString("missing"), nullptr, 2,
                              CZQString(DateText(200000).c_str()));
    CMOXCLILs::AppendFileLine(line, CZQString("notes.md"), CZQString("missing"), nullptr, 5,
                              CZQString(DateText(300000).c_str()));
    // The sub-repository follows as a heading of its own, without its files;
    // the run cycle ends the output with one more line feed.
    expected += Std(line) + "Main/sub\n           Total listed files: 2\n\n";
    EXPECT_EQ(expected, r.out);

    // Recursive: the sub-repository with its own heading; -w shows the folders.
    r = Ls({"-pMain", "-bMain", "-r", "-w"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "Main [" + m_work.path() + "]\n")) << r.out;
    // The file stands directly under its heading, which shows that it was listed for the
    // sub-repository and not for Main.
    EXPECT_TRUE(Has(r.out, "Main/sub [" + m_work.path() + "/sub]\n b.bin")) << r.out;
    const std::string date = DateText(400000);
    // The date is right-aligned in 19 columns, so the padding is worked out from the length of the
    // text in this locale.
    EXPECT_TRUE(Has(LineStarting(r.out, " b.bin"), " binary  " + std::string(19 - date.size(), ' ') + date))
        << r.out;
    EXPECT_TRUE(Has(r.out, "Total listed files: 3\n")) << r.out;
}

TEST_F(LsTest, LocalStatusFollowsGetsAndEdits) {
    Start();
    // Version 1 is fetched although the server has version 2, which makes the local copy old.
    // notes.md is fetched at its latest version and so is current.
    auto g = Run("get", {"a.txt", "-pMain", "-bMain", "-v1"});
    ASSERT_EQ(0, g.exitCode) << g.err << g.out;
    g = Run("get", {"notes.md", "-pMain", "-bMain"});
    ASSERT_EQ(0, g.exitCode) << g.err << g.out;
    auto r = Ls({"-pMain", "-bMain", "-v"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // With -v the status carries the local version, "old#1", and the server's version, 2, follows
    // in a column of its own.
    EXPECT_TRUE(Has(LineStarting(r.out, " a.txt"), "old#1  2     text")) << r.out;
    EXPECT_TRUE(Has(LineStarting(r.out, " notes.md"), "current  1     utf8")) << r.out;

    // A local edit with a new time makes the current file modified.
    const std::string notes = m_work.file("notes.md");
    ::chmod(notes.c_str(), 0644);
    m_work.write("notes.md", "changed\n");
    // A fixed time, far from the one the get left behind, so the change is noticed even when the
    // test runs within a single second.
    struct utimbuf times = {12345, 12345};
    ::utime(notes.c_str(), &times);
    r = Ls({"-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(LineStarting(r.out, " notes.md"), "  modified  ")) << r.out;
    // Without -v the status is plain "old", with no version number attached.
    EXPECT_TRUE(Has(LineStarting(r.out, " a.txt"), "       old  ")) << r.out;

    // Status selection: only the listed statuses, and "old" only once.
    struct Row {
        // At this point a.txt is old and notes.md modified. -sM shows that capitals work, -sim
        // that several letters are joined by "or", and -sc that a status nobody has gives an empty
        // listing and no error.
        const char* letters;
        std::vector<std::string> present, absent;
        int total;
    } rows[] = {
        {"-so", {" a.txt"}, {" notes.md", "Main\nMain"}, 1},
        {"-sM", {" notes.md"}, {" a.txt"}, 1},
        {"-sc", {}, {" a.txt", " notes.md", "Main\n"}, 0},
        {"-sim", {" notes.md"}, {" a.txt"}, 1},
    };
    for (const Row& row : rows) {
        r = Ls({"-pMain", "-bMain", row.letters});
        ASSERT_EQ(0, r.exitCode) << r.err;
        for (const std::string& p : row.present) EXPECT_TRUE(Has(r.out, p)) << row.letters << "\n" << r.out;
        // The text "Main\nMain" would mean the heading was printed twice for one repository.
        for (const std::string& a : row.absent) EXPECT_FALSE(Has(r.out, a)) << row.letters << "\n" << r.out;
        EXPECT_TRUE(Has(r.out, "Total listed files: " + std::to_string(row.total) + "\n")) << r.out;
        // A heading appears only above a listed file.
        EXPECT_EQ(row.total > 0 ? 1u : 0u, CountOf(r.out, "Main\n")) << row.letters << "\n" << r.out;
    }
}

// A file whose time changed is compared by its CRC-32 with the method that
// asks for it, whatever its size: touched and unchanged it is current, at
// the size the desktop client still reads and past it; with the time method
// the time decides.
TEST_F(LsTest, ATouchedFileOfAnySizeIsReadForItsCRC) {
    Start();
    ASSERT_EQ(0, Run("get", {"notes.md", "-pMain", "-bMain"}).exitCode);
    const std::string notes = m_work.file("notes.md");
    const struct Row {
        // The two sizes lie on either side of a limit: 314572800 is 300 times 1024 times 1024, and
        // the other is one byte less.
        off_t size;
        // The last row is unedited and yet expected to be modified: with method 0 the newer time
        // is enough, and the equal contents do not count.
        const char* method;
        bool edited;
        const char* status;
    } rows[] = {
        {314572799, "1", false, "current"},
        {314572800, "1", false, "current"},
        {314572800, "1", true, "modified"},
        {314572800, "0", false, "modified"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.size) + " method " + row.method + (row.edited ? " edited" : ""));
        {
            // The block ends the life of the settings object before ls starts. SaveProperties has
            // to run first, since the program is a separate process and sees just what was stored.
            CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
            settings.Init();
            settings.SetProperty("FileComparisonMethod", row.method, 0);
            settings.SaveProperties();
        }
        // The file as recorded (its line's CRC-32 and time), then touched.
        ::chmod(notes.c_str(), 0644);
        // Cutting the file to nothing first removes what an earlier row left, such as the edited
        // last byte. Growing it then fills it with zero bytes, so the contents depend on the size
        // alone.
        ASSERT_EQ(0, ::truncate(notes.c_str(), 0));
        ASSERT_EQ(0, ::truncate(notes.c_str(), row.size));
        CVRDateTime recorded;
        // The recorded time is 100 seconds before the one the file gets below, so the file counts
        // as touched in each row.
        recorded.SetDateTimeFromSeconds(1000000000);
        CMOXClientHiddenFile metadata{CZQString(m_work.path().c_str())};
        const CZQString version("1");
        // Records the checksum of the file as it is now. The edit has to come after this, or the
        // record would describe the edited contents and the row would come out as current.
        ASSERT_TRUE(metadata.UpdateServerFileInfo(CZQString("notes.md"), tmoxtest::FileCRC32(notes), recorded,
                                                  &version));
        if (row.edited) {
            // Mode "r+" changes the file in place; "w" would empty it. Overwriting the last byte
            // keeps the size, so a difference can't be found from the length.
            std::FILE* f = std::fopen(notes.c_str(), "r+");
            ASSERT_NE(nullptr, f);
            std::fseek(f, -1, SEEK_END);
            std::fputc('x', f);
            std::fclose(f);
        }
        // Set after the edit, because writing to the file would change its time again.
        struct utimbuf times = {1000000100, 1000000100};
        ASSERT_EQ(0, ::utime(notes.c_str(), &times));
        auto r = Ls({"-pMain", "-bMain"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_TRUE(Has(LineStarting(r.out, " notes.md"), std::string("  ") + row.status + "  ")) << r.out;
    }
    ::unlink(notes.c_str());
}

TEST_F(LsSearchTest, SearchesListOnlyMatchesUnderTheirHeadings) {
    Start();
    struct Row {
        // The search ignores case, so *.BIN finds b.bin until -mF asks for exact case. The row
        // with sub/ lists that repository's file without -r.
        std::vector<std::string> args;
        std::vector<std::string> present, absent;
        // A search without matches still exits with 0 and prints a total of 0. "Main" among the
        // absent texts means that not even a heading appears.
        int total;
        bool searched;  // a filtered search, whose interim status the server sends
    } rows[] = {
        {{"*.txt", "-pMain", "-bMain", "-r"}, {"Main\n a.txt"}, {"notes.md", "b.bin", "Main/sub"}, 1, true},
        {{"*.BIN", "-pMain", "-bMain", "-r"}, {"Main/sub\n b.bin"}, {"a.txt", "Main\n"}, 1, true},
        {{"*.BIN", "-pMain", "-bMain", "-r", "-mF"}, {}, {"b.bin", "Main"}, 0, true},
        {{"^n.*d$", "-pMain", "-bMain", "-xF", "-r"}, {"Main\n notes.md"}, {"a.txt"}, 1, true},
        {{"-lREL*", "-pMain", "-bMain", "-r"}, {" notes.md"}, {"a.txt", "b.bin"}, 1, true},
        {{"-u*", "-pMain", "-bMain", "-r"}, {}, {"a.txt", "Main"}, 0, false},
        {{"sub/", "-pMain", "-bMain"}, {"Main/sub\n b.bin"}, {"a.txt"}, 1, true},
        // An unknown custom field id makes no rule: every file is listed.
        {{"-c4242:x", "-pMain", "-bMain", "-r"}, {" a.txt", " b.bin", " notes.md"}, {}, 3, true},
    };
    for (const Row& row : rows) {
        std::string joined;
        for (const std::string& a : row.args) joined += a + " ";
        auto r = Ls(row.args);
        ASSERT_EQ(0, r.exitCode) << joined << r.err;
        for (const std::string& p : row.present) EXPECT_TRUE(Has(r.out, p)) << joined << "\n" << r.out;
        for (const std::string& a : row.absent) EXPECT_FALSE(Has(r.out, a)) << joined << "\n" << r.out;
        EXPECT_TRUE(Has(r.out, "           Total listed files: " + std::to_string(row.total) + "\n"))
            << joined << "\n"
            << r.out;
        // The server's interim search status (one here) is a line of dots
        // on standard output, before the results, on a pipe as anywhere.
        EXPECT_EQ(row.searched ? 0u : std::string::npos, r.out.find(".......\n")) << joined << "\n" << r.out;
        // Starting one character later skips the line at the beginning, so a second line of dots
        // would be found here.
        EXPECT_EQ(std::string::npos, r.out.find(".......", 1)) << joined << "\n" << r.out;
        EXPECT_EQ("", r.err) << joined;
    }
    // A listing that is no search has none.
    auto plain = Ls({"-pMain", "-bMain"});
    EXPECT_FALSE(Has(plain.out, ".......")) << plain.out;
}

TEST_F(LsSearchTest, CheckOutsShowTheirLineAndCheckOutUsersSelectFiles) {
    // Three cases for the folder part: another user's check-out, the user's own in the working
    // directory, and the user's own in a different folder. Just the last one should name its
    // folder.
    Start({"--line", "checkout bob Main Main/a.txt exclusive /home/bob/w", "--line",
           "checkout ann Main Main/sub/b.bin shared " + m_work.path() + "/sub", "--line",
           "checkout ann Main Main/notes.md shared /elsewhere"});
    auto r = Ls({"-pMain", "-bMain", "-r"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // The line under each file: the user, the time, and the folder of the
    // user's own check-out when it is not the working directory.
    struct LineRow {
        const char* file;
        const char* user;
        const char* folder;
    } lines[] = {
        {" a.txt ", "bob", nullptr}, {" notes.md ", "ann", "/elsewhere"}, {" b.bin ", "ann", nullptr}};
    for (const LineRow& row : lines) {
        // The line feed in front ties the match to the start of a line, so a name inside another
        // line is not taken.
        const size_t at = r.out.find(std::string("\n") + row.file);
        ASSERT_NE(std::string::npos, at) << r.out;
        // Skips to the line after the file's own, where the check-out is described.
        const size_t start = r.out.find('\n', at + 1) + 1;
        const std::string line = r.out.substr(start, r.out.find('\n', start) - start);
        EXPECT_EQ(0u, line.find(std::string("   -checked out by ") + row.user + " on ")) << line;
        // The folder must close the line. For "/elsewhere" that is 6 characters for " to []" plus
        // 10 for the path, so the text has to start 16 before the end.
        if (row.folder)
            EXPECT_EQ(line.size() - std::string(" to []").size() - std::strlen(row.folder),
                      line.find(std::string(" to [") + row.folder + "]"))
                << line;
        else
            EXPECT_FALSE(Has(line, " to [")) << line;
    }
    EXPECT_TRUE(Has(r.out, "Total listed files: 3\n")) << r.out;

    struct Row {
        // User names are compared without regard to case, as -uANN shows, and both * and / stand
        // for any user. A user with no check-outs gives an empty listing and exit code 0.
        std::vector<std::string> args;
        std::vector<std::string> present, absent;
        int total;
    } rows[] = {
        {{"-u*"}, {"Main\n a.txt", "Main/sub\n b.bin", " notes.md"}, {}, 3},
        {{"-ubob"}, {"Main\n a.txt"}, {"notes.md", "b.bin", "Main/sub"}, 1},
        {{"*", "-u/"}, {" a.txt", " b.bin", " notes.md"}, {}, 3},
        {{"*.bin", "-uANN"}, {"Main/sub\n b.bin"}, {"a.txt", "Main\n"}, 1},
        {{"-ucarol"}, {}, {"Main"}, 0},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = row.args;
        args.insert(args.end(), {"-pMain", "-bMain", "-r"});
        r = Ls(args);
        ASSERT_EQ(0, r.exitCode) << row.args[0] << r.err;
        for (const std::string& p : row.present) EXPECT_TRUE(Has(r.out, p)) << row.args[0] << "\n" << r.out;
        for (const std::string& x : row.absent) EXPECT_FALSE(Has(r.out, x)) << row.args[0] << "\n" << r.out;
        EXPECT_TRUE(Has(r.out, "Total listed files: " + std::to_string(row.total) + "\n")) << r.out;
    }
}

TEST_F(LsPlaceTest, ServerNamesLeavingTheFolderAreNotLookedUp) {
    // Looked up through the name this would read as missing.
    const std::string escape = "../no-such-folder-of-the-test/secret";
    // The name leads out of the working directory, and the server sends it as an ordinary row of
    // the listing.
    Start({"--line", "rawfile Main " + escape + " text 1 1000 bad"});
    auto r = Ls({"-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(LineStarting(r.out, " " + escape), "unknown status")) << r.out;
    // The neighbouring file keeps its normal status, so one such name does not spoil the rest of
    // the listing.
    EXPECT_TRUE(Has(LineStarting(r.out, " a.txt"), "missing")) << r.out;
}

// Names from the server show so that none passes for another: a name that is
// not UTF-8, one with a right-to-left override, one with a line feed. A file
// placed under a name that is not UTF-8 is recognised afterwards: current,
// not of unknown status.
TEST_F(LsPlaceTest, NamesShowEscapedAndAFilePlacedUnderAnyNameIsRecognised) {
    // The doubled backslashes send the escapes to the server as text, and the server turns them
    // into bytes. In the reads further down, \xE9 is already the byte itself.
    Start({"--line", "rawfile Main caf\\xE9.txt text 1 1000 latin",
           "--line", "rawfile Main evil\\xE2\\x80\\xAEtxt.exe text 1 1000 bidi",
           "--line", "rawfile Main two\\nlines.txt text 1 1000 feed"});
    // The name with a line feed is refused alone; its refusal shows it.
    auto g = Run("get", {"/", "-pMain", "-bMain"});
    // The refusal is looked for in both streams together, because this test is about its wording
    // and not about where it is printed.
    EXPECT_TRUE(Has(g.out + g.err, "Refused unsafe file name from the server: two\\x0Alines.txt")) << g.out << g.err;
    EXPECT_TRUE(Has(g.out, "  " + m_work.path() + "/caf\\xE9.txt\n")) << g.out;
    EXPECT_TRUE(Has(g.out, "  " + m_work.path() + "/evil\\u{202E}txt.exe\n")) << g.out;
    // Escaping affects the display alone: on disk the file has the raw bytes of the name the
    // server sent.
    EXPECT_EQ("latin", tmoxtest::TempDir::read(m_work.file("caf\xE9.txt")));
    EXPECT_EQ("bidi", tmoxtest::TempDir::read(m_work.file("evil\xE2\x80\xAEtxt.exe")));
    auto r = Ls({"-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(LineStarting(r.out, " caf\\xE9.txt"), " current ")) << r.out;
    EXPECT_TRUE(Has(LineStarting(r.out, " evil\\u{202E}txt.exe"), " current ")) << r.out;
    // The line feed is refused as a local name, and shown, never obeyed.
    EXPECT_TRUE(Has(r.out, " two\\x0Alines.txt")) << r.out;
    // Neither raw form may occur anywhere in the output, not even beside the escaped one.
    EXPECT_FALSE(Has(r.out, "\xE2\x80\xAE")) << r.out;
    EXPECT_FALSE(Has(r.out, "caf\xE9")) << r.out;
}

TEST_F(LsPlaceTest, CloakedRepositoriesAreMarkedAndTheirFilesHidden) {
    Start();
    auto c = Run("cloak", {"-pMain/sub", "-bMain"});
    ASSERT_EQ(0, c.exitCode) << c.err << c.out;
    auto r = Ls({"-pMain", "-bMain", "-r"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // The heading is padded to 53 columns before the mark. "Main/sub" has 8 characters, so 45
    // spaces follow, and then the space that belongs to the mark.
    EXPECT_TRUE(Has(r.out, "\nMain/sub" + std::string(53 - 8, ' ') + " [Cloaked]\n")) << r.out;
    EXPECT_FALSE(Has(r.out, "b.bin")) << r.out;
    EXPECT_TRUE(Has(r.out, "Total listed files: 2\n")) << r.out;
    // With -w the column counts the folder too.
    r = Ls({"-pMain", "-bMain", "-r", "-w"});
    const std::string heading = "Main/sub [" + m_work.path() + "/sub]";
    // A folder path can make the heading longer than 53. The test for this keeps the unsigned
    // subtraction from wrapping round to a huge number of spaces.
    const size_t pad = heading.size() < 53 ? 53 - heading.size() : 0;
    EXPECT_TRUE(Has(r.out, heading + std::string(pad, ' ') + " [Cloaked]\n")) << r.out;
    // Listing the cloaked repository itself shows its files.
    r = Ls({"-pMain/sub", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // The mark is still shown, but naming the repository with -p brings its files back.
    EXPECT_TRUE(Has(r.out, "[Cloaked]\n b.bin")) << r.out;
    EXPECT_TRUE(Has(r.out, "Total listed files: 1\n")) << r.out;
}

// A refused listing or search: the server's text, or the general error when
// the refusal carries no status of its own.
// What ls sends, byte for byte: a repository's listing, an item's, a search
// by label and a listing of one user's check-outs; a file several users hold
// is shown from its listing row, with no look-up of its own.
TEST_F(LsSearchTest, RequestsOnTheWire) {
    const tmoxtest::RequestRecord record;
    // The record's own arguments go in first, so that the server writes down the requests it
    // receives; the check-outs are added after them.
    std::vector<std::string> extra = record.ServerArgs();
    // Two users hold the same file, which is the case where a separate look-up might be expected.
    extra.insert(extra.end(), {"--line", "checkout bob Main Main/notes.md shared /home/bob/w", "--line",
                               "checkout ann Main Main/notes.md shared /elsewhere"});
    Start(extra);
    const auto listed = Ls({"-pMain", "-bMain"});
    ASSERT_EQ(0, listed.exitCode);
    // The listing row's holder, once.
    const size_t held = listed.out.find("   -checked out by ");
    EXPECT_NE(std::string::npos, held) << listed.out;
    EXPECT_EQ(std::string::npos, listed.out.find("   -checked out by ", held + 1)) << listed.out;
    ASSERT_EQ(0, Ls({"a.txt", "-pMain", "-bMain"}).exitCode);
    ASSERT_EQ(0, Ls({"-lREL*", "-pMain", "-bMain", "-r"}).exitCode);
    ASSERT_EQ(0, Ls({"-ubob", "-pMain", "-bMain", "-r"}).exitCode);
    const std::vector<std::string> listings = {
        "000101040000004d61696e040000004d61696e0000000000000000000000000000000000000000000001000000000000"
            "00000000000000",
        "010101040000004d61696e040000004d61696e000000000103000000626f620000000000000000000000000001000000"
            "00000000000000000000",
    };
    // Requests are picked out by type in the order they were sent. The first comes from the plain
    // listing and the second from -ubob, so reordering the calls above breaks the comparison.
    EXPECT_EQ(listings, record.All(CMOXRequestGetFileList::kType));
    const std::vector<std::string> searches = {
        "000101040000004d61696e040000004d61696e05000000612e7478740000000000000000000000000000000000000100"
            "000000000000000000000000040000004d61696e00000000020000000000000000000000000001ffffffff0000000000"
            "00ffffffff01000100000001000000ffffffff0000040000000000000005000000612e747874010000",
        "010101040000004d61696e040000004d61696e0000000000000000000000000000000000000000000001000000000000"
            "00000000000000040000004d61696e00000000020000000000000000000000000001ffffffff000000000000ffffffff"
            "0101010000000b000000ffffffff00000e000000000000000100000400000052454c2a",
    };
    // The two calls in between, the one naming a.txt and the one with -lREL*, go out as filtered
    // searches, in that order.
    EXPECT_EQ(searches, record.All(CMOXRequestGetFilteredFileList::kFilteredType));
    // Compared with an empty list: none of the four runs sent a request of this type.
    EXPECT_EQ(std::vector<std::string>(), record.All(CMOXRequestProperty::kType));
}

class LsRefusedTest : public LsTest {};

TEST_F(LsRefusedTest, RefusalsSayWhatTheServerSaidOrTheGeneralError) {
    struct Row {
        // The plain listing is refused through type 1557 and the search through 1619, so the fault
        // has to match the option in the same row.
        const char* type;
        const char* status;
        // With status 2 the server's own text is shown; with 0 the user gets "General error!".
        const char* option;  // "-e..." makes the listing a search
        std::string message;
    } rows[] = {
        {"1557", "2", "-r", "ls error: Fault switch: error reply for request type 1557.\n"},
        {"1557", "0", "-r", "ls error: General error!\n"},
        {"1619", "0", "-eone", "ls error: General error!\n"},
        {"1619", "2", "-eone", "ls error: Fault switch: error reply for request type 1619.\n"},
    };
    for (const Row& row : rows) {
        // The faults are given when the server starts, so each row needs a server of its own, and
        // the previous one has to stop first.
        m_server.Stop();
        Start({"--fault", std::string("error-type=") + row.type, "--fault", std::string("error-status=") + row.status});
        auto r = Ls({"-pMain", "-bMain", row.option});
        EXPECT_EQ(1, r.exitCode) << row.type << row.status;
        EXPECT_EQ(row.message, r.err) << row.type << row.status;
        // Nothing reaches standard output: no heading and no total, since a total of 0 would look
        // like an empty repository.
        EXPECT_EQ("", r.out);
    }
}

TEST_F(LsPlaceTest, WorkingDirectoryDefaultsAndErrors) {
    Start();
    // In the working directory no repository or branch is needed.
    auto g = Run("get", {"/", "-pMain", "-bMain"});
    // The files are fetched first, so the listing below can show "current" and not "missing".
    ASSERT_EQ(0, g.exitCode) << g.err << g.out;
    auto r = LsIn(m_work.path(), {});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    // Neither -p nor -b was given, so the repository and branch were found from the current
    // directory.
    EXPECT_TRUE(Has(LineStarting(r.out, " a.txt"), "current")) << r.out;
    EXPECT_TRUE(Has(r.out, "Total listed files: 2\n")) << r.out;
    r = LsIn(m_work.path(), {"/"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_TRUE(Has(r.out, "Total listed files: 2\n")) << r.out;
    // A regular expression without -p searches the working directory's
    // repository; the expression goes to the server whole.
    r = LsIn(m_work.path(), {"^a\\.t", "-xF"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_TRUE(Has(r.out, "Main\n a.txt")) << r.out;
    EXPECT_TRUE(Has(r.out, "Total listed files: 1\n")) << r.out;
    // Without a working directory or -p there is no repository to list.
    r = LsIn(m_home.path(), {"-bMain"});
    EXPECT_EQ(1, r.exitCode);

    struct Row {
        // The folder matters in the first row, where the branch is left out and has to come from
        // the current directory. The others fail on a name the server does not know, although they
        // run in a proper working directory.
        std::string folder;
        std::vector<std::string> args;
        std::string message;
    } rows[] = {
        // A folder that is not the working directory of the repository.
        {m_home.path(), {"-pMain"}, "Current directory is not defined as the working directory for "},
        {m_work.path(),
         {"-pMain/nope", "-bMain"},
         "ls error: Unable to find repository Main/nope in the branch Main.\n"},
        {m_work.path(), {"-pNope", "-bNope"}, "ls error: Unable to find mainline Nope with branch Nope.\n"},
        {m_work.path(), {"-pMain", "-bOther"}, "ls error: Other - Branch not found: Other"},
    };
    for (const Row& row : rows) {
        r = LsIn(row.folder, row.args);
        EXPECT_EQ(1, r.exitCode) << r.out;
        EXPECT_TRUE(Has(r.err, row.message)) << r.err;
        // A failed listing must not end with a total, which would make it look complete.
        EXPECT_FALSE(Has(r.out, "Total listed files")) << r.out;
    }
}

// A regular expression without -p searches the repository of the working
// folder it is run in, as every other listing there does: in a
// sub-repository's folder that repository's files, not its parent's of the
// same name. An empty repository path names no repository to search.
TEST_F(LsPlaceTest, ARegularExpressionWithoutPSearchesTheWorkingFoldersRepository) {
    // Adds a second a.txt, in the sub-repository, so the expression matches in both places and the
    // heading tells which one was searched.
    Start({"--line", "file Main/sub/a.txt text 1 1000 sub\\n"});
    // The recursive get fills both folders; the sub folder has to exist before the program can run
    // in it.
    ASSERT_EQ(0, Run("get", {"/", "-pMain", "-bMain", "-r"}).exitCode);
    auto r = LsIn(m_work.file("sub"), {"^a\\.t", "-xF"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_TRUE(Has(r.out, "Main/sub\n a.txt")) << r.out;
    // "Main/sub" followed by a line feed does not contain "Main" followed by one, so this rules
    // out the parent's heading and nothing else.
    EXPECT_FALSE(Has(r.out, "Main\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "Total listed files: 1\n")) << r.out;
}

}  // namespace
