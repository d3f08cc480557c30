// bulkcustomfieldchange: argument lists, the check of each value against its
// field, and runs against the development server.
#include "cli/CMOXCLIBulkFieldChange.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/ZQLocaleNumberHooks.h"
#include "protocol/CMOXRequestChangeCustomFieldDefinition.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "records/CMOXBulkCustomFieldValue.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "support/DevServer.h"
#include "support/ParsedCommand.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;
using tmoxtest::Has;

// The command is handed back even when parsing fails, so a caller can still read its message or
// help text. `ok` is written only when a pointer is passed.
std::unique_ptr<CMOXCLIBulkFieldChange> Parsed(const std::vector<std::string>& args, bool* ok = nullptr) {
    bool parsed = false;
    auto command = tmoxtest::Parsed<CMOXCLIBulkFieldChange>("bcfc", args, parsed);
    if (ok) *ok = parsed;
    return command;
}

// What bulkcustomfieldchange sends, byte for byte: the fields and users
// looked up, and the values of files and of a repository with its
// sub-repositories.
TEST(BulkFieldChangeRequests, OnTheWire) {
    tmoxtest::TempHome home;
    // The server starts with a mainline and two files, because the bcfc runs below name a.c, b.c
    // and their repository Main/src.
    const tmoxtest::RecordedServer server({"--line", "mainline Main", "--line",
                                           "file Main/src/a.c text 1 1000 a\\n", "--line",
                                           "file Main/src/b.c text 1 1000 b\\n"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    // Order matters: the two acf runs create the fields that the bcfc runs then address as 1000
    // and 1001. The first bcfc run names two files, the second names the repository itself with
    // "/" and -r.
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"acf", "-dColour", "-cCOL", "-fList", "-lRed,Blue"},
             {"acf", "-dSize", "-cSIZE", "-fInteger", "-n1", "-m5"},
             {"bcfc", "1000:Blue", "1001:3", "a.c", "b.c", "-pMain/src", "-bMain"},
             {"bcfc", "1000:Red", "/", "-pMain/src", "-bMain", "-r"},
         })
        server.Tmox(run);
    // One entry for each bcfc run, both with an empty body. The comparison covers the whole list,
    // so an additional lookup, from an acf run for instance, would fail it.
    const std::vector<std::string> sentGetCustomFieldDefinitions = {
        "",
        "",
    };
    EXPECT_EQ(sentGetCustomFieldDefinitions, record.All(CMOXRequestGetCustomFieldDefinitions::kType));
    const std::vector<std::string> sentGetUserSummaryList = {
        "000000000400000000000000",
        "000000000400000000000000",
    };
    EXPECT_EQ(sentGetUserSummaryList, record.All(CMOXRequestGetUserSummaryList::kType));
    // Adjacent literals join into one string, so these five literals make two entries, one for
    // each bcfc run. A comma added at a line end inside an entry would split it and break the
    // comparison.
    const std::vector<std::string> sentSetCustomFieldValues = {
        "040000004d61696e020000000c0000004d61696e2f7372632f612e630c0000004d61696e2f7372632f622e6300000001"
        "0200000004000000e80300000000000004000000426c7565010000000000000002000000e90300000000000003000000"
        "0100000000000000",
        "040000004d61696e01000000080000004d61696e2f737263010100010100000004000000e80300000000000003000000"
        "5265640100000000000000",
    };
    EXPECT_EQ(sentSetCustomFieldValues, record.All(CMOXRequestSetCustomFieldValues::kType));
}

TEST(BulkFieldChangeParse, ArgumentLists) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        const char* message;  // empty: taken
    } rows[] = {
        {{}, "bulkcustomfieldchange error: At least 1 input parameter expected for this command.\n\nSyntax:\n"},
        {{"-bMain", "1000:x", "a.c"},
         "bulkcustomfieldchange error: The first input parameter must be a FieldID and value.\n"},
        {{"12:x", "a.c"}, "bulkcustomfieldchange error: Invalid custom field id.\n"},
        {{"1000:x", "a.c", "-q"}, "bulkcustomfieldchange error: The entered -q option is not supported.\n"},
        {{"1000: Red ", "1001:5", "a.c", "src\\b.c", "-pMain/src", "-bDev", "-r"}, ""},
    };
    // Each row ties the parse result to its message: an empty message demands success, any other
    // demands failure with that text.
    for (const Row& row : rows) {
        bool ok = false;
        auto command = Parsed(row.args, &ok);
        ASSERT_TRUE(command);
        EXPECT_EQ(*row.message == '\0', ok) << Text(command->GetMessage());
        if (*row.message) {
            // Only the start of the message is compared. The row without arguments needs this,
            // since its expected text stops at "Syntax:" and leaves out the syntax text itself.
            EXPECT_EQ(0u, Text(command->GetMessage()).find(row.message)) << Text(command->GetMessage());
        }
    }
    // The accepted row is parsed again to look at what the command stored. The field arguments
    // must not be counted as items: of the four plain arguments, two become fields and two become
    // items.
    auto command = Parsed({"1000: Red ", "1001:5", "a.c", "src\\b.c", "-pMain/src", "-bDev", "-r"});
    ASSERT_EQ(2u, command->GetFieldIds().size());
    EXPECT_EQ(1000, command->GetFieldIds()[0]);
    // GetFieldIds is indexed from 0, while GetStringAt counts from 1. The blanks around the value
    // are gone: "1000: Red " yields "Red".
    EXPECT_EQ("Red", Text(*command->GetValues().GetStringAt(1)));
    ASSERT_EQ(2u, command->GetItems().GetCount());
    // A backslash in a typed path is stored as a forward slash, so "src\\b.c" becomes "src/b.c".
    EXPECT_EQ("src/b.c", Text(*command->GetItems().GetStringAt(2)));
    EXPECT_EQ("Main/src", Text(command->GetRepository()));
    EXPECT_TRUE(command->IsRecursive());

    // Starting from true makes the check below meaningful: it passes only if Parsed has really
    // stored false. Asking for help counts as a failed parse, yet the help text is in the buffer.
    bool ok = true;
    command = Parsed({"-h"}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Has(Text(command->HelpOutBuffer()), "Set custom field values for multiple files."));
}

// Builds a definition with the limits the value tables rely on. Each static_cast is unchecked and
// holds only because the type number selected the matching class in CreateCustomeFieldItem. Types
// above 4 get no limits here. Callers hand the pointer to a CMOXCustomFieldList and do not delete
// it themselves.
CMOXCustomField* Field(int32_t type, uint32_t id) {
    CMOXCustomField* f = CMOXCustomFieldList::CreateCustomeFieldItem(type);
    f->SetDBRecordID(id);
    f->SetName("F");
    // Four is inclusive: "abcd" is kept and "abcde", with five characters, is rejected.
    if (type == 1) static_cast<CMOXCustomTextField*>(f)->m_maxLength = 4;
    if (type == 2) {
        static_cast<CMOXCustomIntField*>(f)->m_minimum = -10;
        static_cast<CMOXCustomIntField*>(f)->m_maximum = 10;
    }
    if (type == 3) {
        static_cast<CMOXCustomFloatField*>(f)->m_minimum = 0;
        static_cast<CMOXCustomFloatField*>(f)->m_maximum = 1;
    }
    // The list holds just this spelling, and the match respects case: "Red" is kept and "red" is
    // rejected.
    if (type == 4) static_cast<CMOXCustomListField*>(f)->m_items.AddStringToList("Red");
    return f;
}

// Each value against a field of its type: kept (with what it holds) or the
// line it is rejected with.
TEST(BulkFieldChangeValues, EachTypeKeepsOrRejects) {
    tmoxtest::TempHome home;
    // `text` is what follows "1000:" on the command line. `check` is null in the rejected rows, so
    // it may be called only for a kept value.
    struct Row {
        int32_t type;
        const char* text;
        const char* rejected;  // empty: kept
        std::function<void(const CMOXBulkCustomFieldValue&)> check;
    } rows[] = {
        {1, "abcd", "", [](const CMOXBulkCustomFieldValue& v) { EXPECT_EQ("abcd", Text(v.GetText())); }},
        {1, "abcde", "The value abcde is longer than the maximum length of 4 characters.\n", nullptr},
        {2, "-5", "", [](const CMOXBulkCustomFieldValue& v) { EXPECT_EQ(-5, v.GetInteger()); }},
        {2, "5x", "5x is not a valid integer.\n", nullptr},
        {2, "11", "The value 11 is not within the allowed range of -10 and 10.\n", nullptr},
        {3, "0,5", "", [](const CMOXBulkCustomFieldValue& v) { EXPECT_DOUBLE_EQ(0.5, v.GetDouble()); }},
        {3, "2", "The value 2 is not within the allowed range of 0 and 1.\n", nullptr},
        // The number as read, not as typed.
        {3, "+2.50", "The value 2.5 is not within the allowed range of 0 and 1.\n", nullptr},
        {3, "1,5", "The value 1.5 is not within the allowed range of 0 and 1.\n", nullptr},
        {3, "a", "a is not a valid float.\n", nullptr},
        {4, "Red", "", [](const CMOXBulkCustomFieldValue& v) { EXPECT_EQ("Red", Text(v.GetText())); }},
        {4, "red", "The value red is not valid.\n", nullptr},
        {5, "CARL", "", [](const CMOXBulkCustomFieldValue& v) { EXPECT_EQ("Carl", Text(v.GetText())); }},
        {5, "zed", "The username zed is not a valid username.\n", nullptr},
        {6, "2025070309:05:00", "", [](const CMOXBulkCustomFieldValue& v) { EXPECT_TRUE(v.HasDatum()); }},
        {6, "yesterday", "Incorrect input format of timestamp (-syyyymmddhh:mm:ss).\n", nullptr},
        {7, "Checked", "", [](const CMOXBulkCustomFieldValue& v) { EXPECT_TRUE(v.IsChecked()); }},
        {7, "yes", "", [](const CMOXBulkCustomFieldValue& v) { EXPECT_FALSE(v.IsChecked()); }},
        {2, "", "", [](const CMOXBulkCustomFieldValue& v) { EXPECT_FALSE(v.HasDatum()); }},
    };
    // The user lookup ignores case and returns the stored spelling: "CARL" is kept as "Carl".
    // "zed" matches neither name and is rejected.
    const std::vector<CZQString> users = {CZQString("ann"), CZQString("Carl")};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.type) + " " + row.text);
        // Field 1001 has no definition in this test, so its value must add neither an entry nor a
        // rejection line. Only the first colon separates id from value, which lets the timestamp
        // row carry colons of its own.
        auto command = Parsed({"1000:" + std::string(row.text), "1001:x", "a.c"});
        ASSERT_TRUE(command);
        CMOXCustomFieldList definitions;
        definitions.AddCustomField(Field(row.type, 1000));
        CMOXBulkCustomFieldValueList values;
        std::string rejected;
        command->BuildBulkValues(definitions, users, values, rejected);
        EXPECT_EQ(row.rejected, rejected);
        if (*row.rejected) {
            EXPECT_EQ(0u, values.GetCount());
            // Leaves before `check` is reached, because calling an empty std::function throws.
            continue;
        }
        ASSERT_EQ(1u, values.GetCount());
        const CMOXBulkCustomFieldValue* v = values.FetchBulkCustomFieldValueAt(1);
        EXPECT_EQ(1000u, v->GetFieldID());
        EXPECT_EQ(kMOXBulkChangeSetValue, v->GetBulkChangeOption());
        row.check(*v);
    }
    // Definitions' order, removed fields skipped, a repeated id takes its
    // first value.
    auto command = Parsed({"1002:3", "1000:1", "1000:2", "1001:4", "a.c"});
    CMOXCustomFieldList definitions;
    definitions.AddCustomField(Field(2, 1000));
    CMOXCustomField* removed = Field(2, 1001);
    // The definition stays in the list and is merely marked, so BuildBulkValues has to test the
    // mark and can't rely on the id being absent.
    removed->SetMarkedForDeletion(true);
    definitions.AddCustomField(removed);
    definitions.AddCustomField(Field(2, 1002));
    CMOXBulkCustomFieldValueList values;
    std::string rejected;
    command->BuildBulkValues(definitions, users, values, rejected);
    ASSERT_EQ(2u, values.GetCount());
    EXPECT_EQ(1, values.FetchBulkCustomFieldValueAt(1)->GetInteger());
    EXPECT_EQ(3, values.FetchBulkCustomFieldValueAt(2)->GetInteger());
}

// A float's limits are shown as the system's locale writes numbers; the
// number typed, as read.
TEST(BulkFieldChangeValues, AFloatsLimitsInTheLocalesForm) {
    tmoxtest::TempHome home;
    // The hooks are global state, so the destructor clears them on every way out of the test,
    // including an early return from an ASSERT. Otherwise later tests would print their numbers
    // with a comma.
    struct DecimalComma {
        DecimalComma() { ZQSetLocaleNumberHooks(nullptr, []() { return ','; }); }
        ~DecimalComma() { ZQSetLocaleNumberHooks(nullptr, nullptr); }
    } comma;
    auto command = Parsed({"1000:0,75", "a.c"});
    ASSERT_TRUE(command);
    CMOXCustomFieldList definitions;
    CMOXCustomField* field = Field(3, 1000);
    // The limits from Field, 0 and 1, show no decimal separator, so they are replaced by
    // fractions. The typed 0,75 lies above 0.5 and is reported as 0.75, while the limits appear as
    // -0,25 and 0,5.
    static_cast<CMOXCustomFloatField*>(field)->m_minimum = -0.25;
    static_cast<CMOXCustomFloatField*>(field)->m_maximum = 0.5;
    definitions.AddCustomField(field);
    CMOXBulkCustomFieldValueList values;
    std::string rejected;
    command->BuildBulkValues(definitions, {}, values, rejected);
    EXPECT_EQ("The value 0.75 is not within the allowed range of -0,25 and 0,5.\n", rejected);
    EXPECT_EQ(0u, values.GetCount());
}

// googletest builds a new fixture object for each test, so each one starts with its own home and
// server, and field ids from one test do not carry over to another.
class BulkFieldChangeRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line",
                                    "file Main/src/a.c text 1 1000 a\\n", "--line",
                                    "file Main/src/b.c text 1 1000 b\\n"}))
            << m_server.error();
    }
    // Takes the arguments by value so that the server address and login can be appended to a copy.
    // The port comes from the running server, so this works only after SetUp; the login must match
    // the --user given there.
    tmoxtest::ProgramResult Run(std::vector<std::string> args) {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    }
    // Declared before the server, so it is constructed first and destroyed last.
    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
};

TEST_F(BulkFieldChangeRun, ValidValuesGoOutAndTheOthersAreReported) {
    // Fields 1000 (a list) and 1001 (a number from 1 to 5).
    ASSERT_EQ(0, Run({"acf", "-dColour", "-cCOL", "-fList", "-lRed,Blue"}).exitCode);
    ASSERT_EQ(0, Run({"acf", "-dSize", "-cSIZE", "-fInteger", "-n1", "-m5"}).exitCode);
    // A rejected value does not fail the run while another remains: Green is reported, 4 still
    // goes out and the exit code is 0. With Green and 9 both rejected and 1999 undefined, nothing
    // is left and the exit code is 1. The last row shows the item name joined to the -p path.
    struct Row {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } rows[] = {
        {{"bcfc", "1000:Blue", "1001:3", "a.c", "b.c", "-pMain/src", "-bMain"}, 0, ""},
        {{"bcfc", "1000:Green", "1001:4", "a.c", "-pMain/src", "-bMain"}, 0, "The value Green is not valid.\n"},
        {{"bcfc", "1000:Green", "1001:9", "1999:x", "/", "-pMain/src", "-bMain", "-r"}, 1,
         "The value Green is not valid.\nThe value 9 is not within the allowed range of 1 and 5.\n"
         "Error setting custom field values: No valid custom field values were specified.\n"},
        {{"bcfc", "1000:Red", "/", "-pMain/src", "-bMain", "-r"}, 0, ""},
        {{"bcfc", "1000:Red", "a.c", "-pMain/nowhere", "-bMain"}, 1,
         "Error setting custom field values: Item not found: Main/nowhere/a.c"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[1]);
        auto r = Run(row.args);
        EXPECT_EQ(row.exitCode, r.exitCode) << r.err;
        // Rejections and errors are expected on the error stream, so standard output stays empty
        // even for the failing rows.
        EXPECT_EQ("", r.out);
        // `err` has to stand at the very start of the error output; text after it is allowed.
        EXPECT_EQ(0u, r.err.find(row.err)) << r.err;
    }
}

}  // namespace
