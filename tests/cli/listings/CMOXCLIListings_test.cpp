// tmox lsstate, lsfilter and cruisecontrol: option lists, the table and
// build-server line formats, and runs of the built tmox against the
// development server (time ranges, empty results, errors and exit codes).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLICruiseControl.h"
#include "cli/CMOXCLILsState.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "protocol/CMOXRequestGetFileListByEventTimeStampRange.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"
#include "support/DevServer.h"
#include "support/ParsedCommand.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Parsed;

using tmoxtest::Text;

// The heading that stands before the usage text both in help output and after a parse error.
std::string Usage(const char* usage) { return std::string("\nSyntax:\n") + usage; }

// The bare heading, which is also the whole table when there are no rows.
const char* const kStateHead =
    "  State ID State Name                State Description                       \n"
    "---------- ------------------------- ----------------------------------------\n";
const char* const kFilterHead =
    " Filter ID Filter Name                                        Public/Private \n"
    "---------- -------------------------------------------------- ---------------\n";

}  // namespace

// A failed parse leaves its error line followed by the usage text in the message buffer. The
// switch -r takes no value here, so even "-r-" is refused, unlike in cruisecontrol, where it turns
// the option off. For "x -q" just the surplus argument is reported: the unknown option after it
// adds no second message.
TEST(ListingsParse, OptionListsOfTheStateAndFilterListings) {
    tmoxtest::TempHome home;
    const std::string stateUsage = Usage(CMOXCLILsState::kUsage);
    const std::string filterUsage = Usage(CMOXCLILsFilter::kUsage);
    struct Row {
        const char* command;
        std::vector<std::string> args;
        bool ok;
        std::string message;  // whole message buffer on failure
        bool showDeleted;
    } rows[] = {
        {"lsstate", {}, true, "", false},
        {"lst", {"-r"}, true, "", true},
        {"lsstate", {"-R"}, true, "", true},
        {"lsstate", {"-r-"}, false,
         "lsstate error: No value expected following option show deleted.\n" + stateUsage, false},
        {"lsstate", {"-rx"}, false,
         "lsstate error: No value expected following option show deleted.\n" + stateUsage, false},
        {"lsstate", {"extra"}, false, "lsstate error: Too many arguments.\n" + stateUsage, false},
        {"lsstate", {"-q"}, false, "lsstate error: The entered -q option is not supported.\n" + stateUsage, false},
        {"lsfilter", {}, true, "", false},
        {"lf", {"-r"}, false, "lsfilter error: The entered -r option is not supported.\n" + filterUsage, false},
        {"lsfilter", {"x", "-q"}, false, "lsfilter error: Too many arguments.\n" + filterUsage, false},
    };
    for (const Row& row : rows) {
        // Some rows have no arguments, so the first one is read only after a check.
        SCOPED_TRACE(std::string(row.command) + " " + (row.args.empty() ? "" : row.args[0]));
        bool ok = false;
        auto command = Parsed(row.command, row.args, ok);
        ASSERT_NE(nullptr, command);
        EXPECT_EQ(row.ok, ok);
        if (!row.ok) {
            EXPECT_EQ(row.message, Text(command->MessageBuffer()));
        }
        // Errors must not end up in the help buffer; it is filled by -h alone.
        EXPECT_TRUE(Text(command->HelpOutBuffer()).empty());
        // The cast gives null for lsfilter, so the flag is compared only on rows that made an
        // lsstate command.
        if (auto* state = dynamic_cast<CMOXCLILsState*>(command.get())) {
            EXPECT_EQ(row.showDeleted, state->GetShowDeleted());
        }
    }
}

// Help counts as a parse that does not go on to a run: ok becomes false, and the text goes to its
// own buffer, usage first and description after it. The option is found in either case and also
// after other valid arguments, as in "-r -H".
TEST(ListingsParse, HelpFillsTheHelpOutBufferAndStopsTheRun) {
    tmoxtest::TempHome home;
    struct Row {
        const char* command;
        std::vector<std::string> args;
        std::string help;
    } rows[] = {
        {"lsstate", {"-h"}, Usage(CMOXCLILsState::kUsage) + CMOXCLILsState::kDescription},
        {"lst", {"-r", "-H"}, Usage(CMOXCLILsState::kUsage) + CMOXCLILsState::kDescription},
        {"lf", {"-h"}, Usage(CMOXCLILsFilter::kUsage) + CMOXCLILsFilter::kDescription},
        {"cc", {"-h"}, Usage(CMOXCLICruiseControl::kUsage) + CMOXCLICruiseControl::kDescription},
        {"cruisecontrol", {"a.c", "-h"}, Usage(CMOXCLICruiseControl::kUsage) + CMOXCLICruiseControl::kDescription},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        // Starts as true so that the check below proves the parse has cleared it.
        bool ok = true;
        auto command = Parsed(row.command, row.args, ok);
        ASSERT_NE(nullptr, command);
        EXPECT_FALSE(ok);
        EXPECT_EQ(row.help, Text(command->HelpOutBuffer()));
    }
    // The texts themselves.
    EXPECT_EQ(std::string("\nSyntax:\ntmox lsfilter [-h] [-y[Username:Password|+|=]] [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
                          "\nShortcut command: lf\n"),
              Usage(CMOXCLILsFilter::kUsage));
    // The descriptions are checked by single phrases, the short usage text above as a whole.
    EXPECT_NE(std::string::npos,
              std::string(CMOXCLILsFilter::kDescription).find("+u:   Display output in Unicode(Windows only).  The"));
    EXPECT_NE(std::string::npos, std::string(CMOXCLILsState::kDescription).find("-r:   Show removed states.\n"));
}

// Each half of -d needs exactly 14 digits, from the year down to the seconds, and is checked by
// itself. One digit too few in the first half gives just the start message. An empty first half,
// or a value without a colon, gives both messages, the start one first, with the usage text once
// at the end.
TEST(ListingsParse, OptionListsOfTheBuildServerHistory) {
    tmoxtest::TempHome home;
    // With the zone at UTC the digits typed after -d equal the fields of the CVRDateTime values
    // they are compared with.
    tmoxtest::ScopedTZ tz("UTC");
    const std::string usage = Usage(CMOXCLICruiseControl::kUsage);
    const std::string prefix = "cruisecontrol error: ";
    struct Row {
        std::vector<std::string> args;
        bool ok;
        std::string message;
        // Rows that must fail pass nullptr, which makes an empty function, and the loop tests for
        // that before calling it.
        std::function<void(const CMOXCLICruiseControl&)> check;
    } rows[] = {
        {{}, true, "",
         [](const CMOXCLICruiseControl& c) {
             EXPECT_TRUE(c.GetItem().IsEmpty());
             // A range that was not given stays unset and does not become some default date; the
             // request then carries no start or end.
             EXPECT_FALSE(c.GetStart().IsDateTimeSet());
             EXPECT_FALSE(c.GetEnd().IsDateTimeSet());
             EXPECT_FALSE(c.GetRecursive() || c.GetMatchCase() || c.GetRegularExpression());
             // Zero stands for no limit.
             EXPECT_EQ(0u, c.GetResultLimit());
         }},
        {{"src\\*.c", "-bDev", "-pMain\\src", "-r", "-m", "-x", "-n12"}, true, "",
         [](const CMOXCLICruiseControl& c) {
             EXPECT_EQ("src\\*.c", Text(c.GetItem()));  // not normalised
             EXPECT_EQ("Dev", Text(c.GetBranch()));
             // The repository has its backslashes turned into slashes while parsing. The item
             // keeps them because -x may make it a regular expression, where a backslash is an
             // escape; PreparePattern deals with it later.
             EXPECT_EQ("Main/src", Text(c.GetRepository()));
             EXPECT_TRUE(c.GetRecursive() && c.GetMatchCase() && c.GetRegularExpression());
             EXPECT_EQ(12u, c.GetResultLimit());
         }},
        {{"-r", "-r-", "-m-", "-x-"}, true, "",
         [](const CMOXCLICruiseControl& c) {
             // A minus after the letter turns a switch off, and the later of two settings counts:
             // "-r -r-" ends as off.
             EXPECT_FALSE(c.GetRecursive() || c.GetMatchCase() || c.GetRegularExpression());
         }},
        {{"-d20250703090500:20250704000000"}, true, "",
         [](const CMOXCLICruiseControl& c) {
             // 20250703090500 splits into 2025, 07, 03, 09, 05 and 00.
             EXPECT_TRUE(c.GetStart() == CVRDateTime(2025, 7, 3, 9, 5, 0));
             EXPECT_TRUE(c.GetEnd() == CVRDateTime(2025, 7, 4, 0, 0, 0));
         }},
        {{"-d2025070309050:20250704000000"}, false, prefix + "Error with start date format.\n" + usage, nullptr},
        {{"-d20250703090500:2025070400000"}, false, prefix + "Error with end date format.\n" + usage, nullptr},
        {{"-d:20250704000000"}, false,
         prefix + "Error with start date format.\nError with end date format.\n" + usage, nullptr},
        {{"-d20250703090500"}, false,
         prefix + "Error with start date format.\nError with end date format.\n" + usage, nullptr},
        {{"-d2025070309050x:20250704000000"}, false, prefix + "Error with start date format.\n" + usage, nullptr},
        {{"a.c", "b.c"}, false, prefix + "Too many files or repositories.\n" + usage, nullptr},
        {{"-q"}, false, prefix + "The entered -q option is not supported.\n" + usage, nullptr},
        {{"-mx"}, false, prefix + "Incorrect option format of MatchCase.\n" + usage, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.empty() ? std::string("(none)") : row.args[0]);
        bool ok = false;
        auto command = Parsed("cruisecontrol", row.args, ok);
        auto* cc = dynamic_cast<CMOXCLICruiseControl*>(command.get());
        // A cast of a null pointer is null as well, so this one assertion covers both a missing
        // command and one of another class.
        ASSERT_NE(nullptr, cc);
        EXPECT_EQ(row.ok, ok);
        if (!row.ok) {
            EXPECT_EQ(row.message, Text(cc->MessageBuffer()));
        }
        if (row.check) row.check(*cc);
    }
}

// A removed state is left out unless asked for, and when shown it has the word deleted in the ID
// column instead of its number. That text is 10 characters wide with its leading blank, so the
// columns stay in line.
TEST(ListingsFormat, StateTableShowsRemovedStatesOnlyWhenAsked) {
    std::vector<CMOXCLILsState::StateRow> rows(3);
    rows[0].id = 1;
    rows[0].name = "New";
    rows[0].description = "Just made";
    rows[1].id = 2;
    rows[1].name = "Retired";
    rows[1].deleted = true;
    // The largest unsigned ID is printed as a signed number, hence the -1 in the expected row.
    rows[2].id = 4294967295u;
    // 42 characters in a column of 25: the name is not cut, and the description moves 17 places to
    // the right.
    rows[2].name = "A state name that is wider than its column";
    rows[2].description = "d";
    const std::string row1 = "         1 New                       Just made                               \n";
    const std::string row3 = "        -1 A state name that is wider than its column d                                       \n";
    CZQString without, with, none;
    CMOXCLILsState::FormatStateTable(rows, false, without);
    CMOXCLILsState::FormatStateTable(rows, true, with);
    // No rows at all must still give the heading.
    CMOXCLILsState::FormatStateTable({}, true, none);
    EXPECT_EQ(std::string(kStateHead) + row1 + row3, Text(without));
    EXPECT_EQ(std::string(kStateHead) + row1 +
                  " <deleted> Retired                                                           \n" + row3,
              Text(with));
    EXPECT_EQ(std::string(kStateHead), Text(none));
}

// Zeta is added first and has to stay first, so the table is not sorted by name. The second name
// has 62 characters and moves its visibility 12 places past the column of 50.
TEST(ListingsFormat, FilterTableRowsInListOrderWithVisibility) {
    CMOXNamedFilterList list;
    const char* names[] = {"Zeta", "This filter name is longer than fifty characters, so it shifts"};
    for (int i = 0; i < 2; ++i) {
        auto* f = new CMOXNamedFilter();
        f->SetDBRecordID(static_cast<uint32_t>(7 + i));
        f->m_name = names[i];
        f->m_public = i == 0;
        list.AddMOXNamedFilterToList(f, false);
    }
    CZQString out;
    CMOXCLILsFilter::ShowFilterList(list, out);
    EXPECT_EQ(std::string(kFilterHead) +
                  "         7 Zeta                                               Public         \n"
                  "         8 This filter name is longer than fifty characters, so it shifts Private        \n",
              Text(out));
}

// Without the regex flag backslashes turn into slashes and leading ones are dropped, so
// "//src\a.c" is sent as "src/a.c". A slash before a blank becomes a star, "a/ b" giving "a* b",
// and so does the one that ends "x /". If nothing is left, a star is sent to match every name.
// With the flag the text goes out untouched, since its backslashes are escapes; only an empty one
// is replaced by the star.
TEST(ListingsFormat, PatternPreparation) {
    struct Row {
        const char* item;
        bool regex;
        const char* sent;
    } rows[] = {
        {"", false, "*"},
        {"/", false, "*"},
        {"\\", false, "*"},
        {"//src\\a.c", false, "src/a.c"},
        {"a/ b", false, "a* b"},
        {"a / b", false, "a * b"},
        {"x /", false, "x *"},
        {"\\\\", true, "\\\\"},
        {"", true, "*"},
        {"^a.*\\.c$", true, "^a.*\\.c$"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.sent, Text(CMOXCLICruiseControl::PreparePattern(CZQString(row.item), row.regex)))
            << row.item << " regex " << row.regex;
    }
}

// Several event types share one word, and those without a word of their own, 0 among them, read as
// Check in.
TEST(ListingsFormat, ActionsFieldsAndTimes) {
    struct ActionRow {
        int16_t type;
        const char* text;
    } actions[] = {{1, "Add"},     {2, "Add"},     {3, "Add"},      {10, "Remove"}, {23, "Remove"},
                   {24, "Remove"}, {11, "Restore"}, {20, "Rename"}, {21, "Rename"}, {4, "Check in"},
                   {7, "Check in"}, {36, "Check in"}, {0, "Check in"}};
    // Compares the characters, not the pointers.
    for (const ActionRow& row : actions) EXPECT_STREQ(row.text, CMOXCLICruiseControl::ActionText(row.type)) << row.type;

    // What LineField does to keep a value inside its field and on its line. Angle brackets become
    // braces, and each control character becomes one blank, so a carriage return and newline leave
    // two: "one\r\ntwo" gives "one  two". Escape and delete are replaced too, so no terminal
    // sequence gets through. Trimming also removes blanks made this way: a lone newline ends as
    // nothing, while "x\x1b[2Jy\x7f" loses its last blank.
    struct FieldRow {
        std::string in, out;
        // Rows that leave this out are trimmed; the last two set it to false and keep the blanks
        // at both ends, including the one made from a newline.
        bool trim = true;  // the comment's form
    } fields[] = {
        {"  plain  ", "plain"},
        {"<a> and <b>", "{a} and {b}"},
        {"one\r\ntwo\nthree", "one  two three"},
        {"\n", ""},
        {"x\x1b[2Jy\x7f", "x [2Jy"},
        // Another field keeps its blanks.
        {"  plain  ", "  plain  ", false},
        {"<a>\n", "{a} ", false},
    };
    for (const FieldRow& row : fields) {
        CZQString in;
        // Passes the length along, so the control characters go in as raw bytes.
        in.AppendRawBytes(row.in.data(), static_cast<int>(row.in.size()));
        EXPECT_EQ(row.out, Text(CMOXCLICruiseControl::LineField(in, row.trim))) << row.in;
    }

    // A CVRDateTime holds UTC and LocalStamp converts it. In these zone strings the number is what
    // must be added to local time to reach UTC, so EST5 lies behind, 09:05 becoming 04:05, and
    // JST-9 lies ahead, giving 18:05.
    struct TimeRow {
        const char* tz;
        std::string stamp;
    } times[] = {{"UTC", "20250703090500"}, {"EST5", "20250703040500"}, {"JST-9", "20250703180500"}};
    for (const TimeRow& row : times) {
        tmoxtest::ScopedTZ tz(row.tz);
        EXPECT_EQ(row.stamp, Text(CMOXCLICruiseControl::LocalStamp(CVRDateTime(2025, 7, 3, 9, 5, 0)))) << row.tz;
    }
}

// A reader splits the output at newlines and angle brackets, so neither may come from a name or
// comment. Here both hold text that looks like the end of a field or a whole further record, and
// it must come out as plain content with braces.
TEST(ListingsFormat, ChangeLinesCannotForgeRecordsOrFields) {
    tmoxtest::ScopedTZ tz("UTC");
    CMOXFileListObj file;
    file.m_repositoryPath = "Main/src";
    file.m_name = "evil>\n<x.c";
    // Type 4 prints as Check in. The unique_ptr owns the event, and ChangeLine just gets a
    // reference to it.
    std::unique_ptr<CMOXEvent> event(CMOXEvent::ConstructEventOfType(4));
    event->SetVersion("3");
    event->SetComment("fine\n<a.c><Main><1><Add><20250101000000><forged><x><y>");
    event->SetTimestamp(CVRDateTime(2025, 7, 3, 9, 5, 0));
    CMOXRangeUser user;
    // Printed as last name, comma, first name. The address is not set, so its field is empty but
    // still there, which keeps the number of fields the same.
    user.m_firstName = "Ann";
    user.m_lastName = "Lee";
    const std::string line = Text(CMOXCLICruiseControl::ChangeLine(file, *event, &user));
    EXPECT_EQ("<evil} {x.c><Main/src><3><Check in><20250703090500>"
              "<fine {a.c}{Main}{1}{Add}{20250101000000}{forged}{x}{y}><Lee, Ann><>\n",
              line);
    // The first newline is also the last character, so the change makes exactly one line.
    EXPECT_EQ(line.size() - 1, line.find('\n'));
    // A null user is allowed and gives two empty fields. The 6 characters compared are the bracket
    // that closes the comment, two empty pairs and the newline.
    const std::string noUser = Text(CMOXCLICruiseControl::ChangeLine(file, *event, nullptr));
    EXPECT_EQ("><><>\n", noUser.substr(noUser.size() - 6));
}
