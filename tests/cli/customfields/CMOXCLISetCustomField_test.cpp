// setcustomfield: value conversion per field type, and runs against the
// development server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLICustomField.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestChangeCustomFieldDefinition.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

CMOXCustomField* Field(int32_t type) {
    CMOXCustomField* f = CMOXCustomFieldList::CreateCustomeFieldItem(type);
    f->SetDBRecordID(5);
    f->SetName("Kind");
    if (type == 2) {
        static_cast<CMOXCustomIntField*>(f)->m_minimum = -10;
        static_cast<CMOXCustomIntField*>(f)->m_maximum = 10;
    }
    if (type == 4) static_cast<CMOXCustomListField*>(f)->m_items.AddStringToList("Red");
    if (type == 1) static_cast<CMOXCustomTextField*>(f)->m_maxLength = 4;
    return f;
}

TEST(SetCustomFieldValue, ConvertsTheTextPerFieldType) {
    tmoxtest::TempHome home;
    struct Row {
        int32_t type;
        const char* text;
        bool ok;
        const char* message;  // what the message text holds on failure
        std::function<void(const CMOXCustomFieldValue*)> check;
    } rows[] = {
        {2, "-5", true, "", [](const CMOXCustomFieldValue* v) { EXPECT_EQ(-5, v->GetInteger()); }},
        {2, "12", false, "Value is greater than the maximum", nullptr},
        {2, "5x", false, "Invalid numeric field value.", nullptr},
        {2, "99999999999", false, "Invalid numeric field value.", nullptr},
        {3, "-2.5", true, "", [](const CMOXCustomFieldValue* v) { EXPECT_DOUBLE_EQ(-2.5, v->GetDouble()); }},
        {3, "abc", false, "Invalid float field value.", nullptr},
        {4, "Red", true, "", [](const CMOXCustomFieldValue* v) { EXPECT_EQ("Red", Text(v->GetText())); }},
        {4, "red", false, "Error: 'red' is not a member of the custom list field 'Kind'.\n", nullptr},
        {7, "CHECKED", true, "", [](const CMOXCustomFieldValue* v) { EXPECT_TRUE(v->IsChecked()); }},
        {7, "yes", true, "", [](const CMOXCustomFieldValue* v) { EXPECT_FALSE(v->IsChecked()); }},
        {1, "abcd", true, "", [](const CMOXCustomFieldValue* v) { EXPECT_EQ("abcd", Text(v->GetText())); }},
        {1, "abcde", false, "", nullptr},
        {6, "2020130101:00:00", false, "", nullptr},
        {5, "ann", true, "", [](const CMOXCustomFieldValue* v) { EXPECT_EQ("ann", Text(v->GetText())); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.type) + " " + row.text);
        CMOXCLISetCustomField command;
        command.SetFieldForTest(Field(row.type), CZQString(row.text));
        EXPECT_EQ(row.ok, command.SetCustomFieldValue());
        if (row.ok) {
            ASSERT_TRUE(command.GetValueList()->FindCustomFieldValueWithFieldID(5));
            row.check(command.GetValueList()->FindCustomFieldValueWithFieldID(5));
        } else {
            EXPECT_NE(std::string::npos, Text(command.GetMessage()).find(row.message)) << Text(command.GetMessage());
        }
    }
    // A float that passes the digits test but does not read is refused in
    // the reader's words alone.
    {
        CMOXCLISetCustomField command;
        command.SetFieldForTest(Field(3), CZQString("."));
        EXPECT_FALSE(command.SetCustomFieldValue());
        const std::string message = Text(command.GetMessage());
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(std::string::npos, message.find("Invalid float field value.")) << message;
    }
    // A field of a type this client does not know gets a value of its own,
    // left empty.
    {
        CMOXCLISetCustomField command;
        command.SetFieldForTest(new CMOXCustomField(5, static_cast<enumMOXCustomFieldType>(9), "Kind"),
                                CZQString("x"));
        EXPECT_TRUE(command.SetCustomFieldValue());
        const CMOXCustomFieldValue* value = command.GetValueList()->FindCustomFieldValueWithFieldID(5);
        ASSERT_NE(nullptr, value);
        EXPECT_EQ(9, static_cast<int>(value->GetType()));
        EXPECT_EQ("", Text(value->GetText()));
    }
    // An empty text clears the value.
    CMOXCLISetCustomField command;
    command.SetFieldForTest(Field(2), CZQString("3"));
    ASSERT_TRUE(command.SetCustomFieldValue());
    command.SetFieldForTest(Field(2), CZQString());
    ASSERT_TRUE(command.SetCustomFieldValue());
    EXPECT_EQ(nullptr, command.GetValueList()->FindCustomFieldValueWithFieldID(5));
}

TEST(SetCustomFieldParse, PositionalValuesAndNegativeNumbers) {
    tmoxtest::TempHome home;
    std::unique_ptr<CMOXCLICommand> command(CreateCommand(CZQString("scf")));
    CZQStringList list;
    for (const char* w : {"tmox", "scf", "Main/a.txt", "-bDev", "2", "-5", "extra"}) list.AddStringToList(w);
    ASSERT_TRUE(command->Parse(list)) << Text(command->GetMessage());
    auto* typed = dynamic_cast<CMOXCLISetCustomField*>(command.get());
    ASSERT_TRUE(typed);
    EXPECT_EQ("Main/a.txt", Text(typed->GetFileName()));
    EXPECT_EQ(2, typed->GetFieldID());
    EXPECT_EQ("-5", Text(typed->GetValue()));

    auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"setcustomfield"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ(0u, r.err.find("setcustomfield error: Cannot set custom field value: You must enter a valid file "
                             "name and FieldID.\n\nSyntax:\ntmox setcustomfield  FileName FieldID Value"))
        << r.err;
}

class SetCustomFieldRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                    "file Main/a.txt text 1 1000 one\\n"}))
            << m_server.error();
    }
    tmoxtest::ProgramResult Run(std::vector<std::string> args) {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    }
    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
};

TEST_F(SetCustomFieldRun, SetsClearsAndRefuses) {
    // The file's values as property shows them after each row.
    const std::string kEstimate5 = "\tField name: Estimate\t\tValue: 5\n";
    const std::string kNote = "\tField name: Reviewer Notes\t\tValue: a note\n";
    struct Row {
        std::vector<std::string> args;
        int exitCode;
        const char* err;  // the start of standard error
        std::vector<std::string> shown, notShown;
    } rows[] = {
        {{"scf", "a.txt", "2", "5"}, 0, "", {kEstimate5}, {}},
        {{"scf", "a.txt", "1", "a note"}, 0, "", {kEstimate5, kNote}, {}},
        {{"scf", "a.txt", "2"}, 0, "", {kNote}, {"Estimate"}},  // clears
        {{"scf", "a.txt", "2", "-5"}, 1, "Value is less than the minimum", {kNote}, {"Estimate"}},
        {{"scf", "a.txt", "2", "five"}, 1, "Invalid numeric field value.", {kNote}, {"Estimate"}},
        {{"scf", "a.txt", "77", "x"}, 1, "Failed to find custom field definition. ", {kNote}, {"Estimate"}},
        {{"scf", "b.txt", "2", "5"}, 1, "File not found on server.", {kNote}, {"Estimate"}},
        {{"scf", "a.txt", "1"}, 0, "", {}, {"Reviewer Notes", "Estimate"}},  // clears the last
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[1] + " " + row.args[2]);
        std::vector<std::string> args = row.args;
        args.push_back("-bMain");
        args.push_back("-pMain");
        auto r = Run(args);
        EXPECT_EQ(row.exitCode, r.exitCode) << r.err;
        EXPECT_EQ("", r.out);
        EXPECT_EQ(0u, r.err.find(row.err)) << r.err;
        r = Run({"property", "a.txt", "-bMain", "-pMain"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        for (const std::string& text : row.shown) EXPECT_TRUE(r.out.find(text) != std::string::npos) << r.out;
        for (const std::string& text : row.notShown) EXPECT_EQ(std::string::npos, r.out.find(text)) << r.out;
    }
}

// Without a file name and field id, outside a working folder, the command
// says both: the missing arguments, then what the working folder check found.
TEST_F(SetCustomFieldRun, MissingArgumentsAreToldAfterTheWorkingFolderCheck) {
    tmoxtest::TempDir outside;
    char before[4096];
    ASSERT_NE(nullptr, ::getcwd(before, sizeof before));
    ASSERT_EQ(0, ::chdir(outside.path().c_str()));
    auto r = Run({"setcustomfield", "-pMain"});
    auto given = Run({"setcustomfield", "-bMain", "-pMain"});
    ASSERT_EQ(0, ::chdir(before));
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", r.out);
    EXPECT_EQ("Cannot set custom field value: You must enter a valid file name and FieldID.\n"
              "Current directory is not defined as the working directory for ::Main for user ann.\n\n",
              r.err);
    // With both -b and -p no folder is asked about: only the arguments.
    EXPECT_EQ(1, given.exitCode);
    EXPECT_EQ("Cannot set custom field value: You must enter a valid file name and FieldID.\n\n", given.err);
}

}  // namespace

namespace {

// The server refuses values for a removed field; the text carries the prefix.
TEST_F(SetCustomFieldRun, ServerRefusalOfARemovedField) {
    auto r = Run({"rcf", "1"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = Run({"scf", "a.txt", "1", "note", "-bMain", "-pMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ(0u, r.err.find("setcustomfield error: Custom field not found.")) << r.err;
}

// Definitions the server refuses to list find no field: the run says so and
// sends no value.
TEST(SetCustomFieldDefinitions, ARefusedListingIsTold) {
    tmoxtest::TempHome home;
    const tmoxtest::RequestRecord record;
    std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                     "file Main/a.txt text 1 1000 one\\n", "--fault", "error-type=1687"};
    for (const std::string& a : record.ServerArgs()) args.push_back(a);
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start(args)) << server.error();
    const auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                        {"scf", "a.txt", "2", "5", "-bMain", "-pMain",
                                         "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", r.out);
    EXPECT_EQ("Failed to find custom field definition. \n", r.err);
    const std::vector<uint16_t> sent =
        record.Sequence({CMOXRequestGetCustomFieldDefinitions::kType, CMOXRequestSetCustomFieldValues::kType});
    EXPECT_EQ(std::vector<uint16_t>{CMOXRequestGetCustomFieldDefinitions::kType}, sent);
}

}  // namespace

namespace {

// A decimal value set on a file is shown by property with every digit it
// has (as the locale writes a number), never cut to six significant digits.
TEST(CustomFieldValueShown, ADecimalValueKeepsEveryDigit) {
    tmoxtest::TempHome home;
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                              "file Main/a.txt text 1 1000 one\\n", "--line", "customfield 9 3 1 AMT Amount"}))
        << server.error();
    const auto run = [&server](std::vector<std::string> args) {
        args.insert(args.end(), {"-bMain", "-pMain", "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    };
    for (const char* value : {"1234567.5", "123456789.125", "0.25", "-3"}) {
        SCOPED_TRACE(value);
        auto r = run({"scf", "a.txt", "9", value});
        ASSERT_EQ(0, r.exitCode) << r.err;
        r = run({"property", "a.txt"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_NE(std::string::npos,
                  r.out.find("Custom field values:\n\tField name: Amount\t\tValue: " + std::string(value) + "\n"))
            << r.out;
    }
}

}  // namespace
