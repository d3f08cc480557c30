// The custom field commands: option lists parsed into the command, and runs
// of tmox against the development server.
#include "cli/CMOXCLICustomField.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestChangeCustomFieldDefinition.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Parses the words (command name first) as tmox's argument list.
bool ParseWords(CMOXCLICommand& command, const std::vector<std::string>& words) {
    CZQStringList list;
    list.AddStringToList("tmox");
    for (const std::string& w : words) list.AddStringToList(w.c_str());
    return command.Parse(list);
}

// Option lists of add and edit mode and what they leave in the command.
// What the custom field commands send, byte for byte: fields added,
// listed, changed and removed, and a file's values set and cleared.
TEST(CustomFieldRequests, OnTheWire) {
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server(
        {"--line", "mainline Main MID-7", "--line", "file Main/a.txt text 1 1000 one\\n"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"acf", "-dSeverity", "-csev", "-fInteger", "-n1", "-m5", "-v3"},
             {"ecf", "1000", "-dImpact", "-m9", "-fText"},
             {"lcf"},
             {"lcf", "1000"},
             {"scf", "a.txt", "2", "5", "-bMain", "-pMain"},
             {"scf", "a.txt", "1", "a note", "-bMain", "-pMain"},
             {"scf", "a.txt", "2", "-bMain", "-pMain"},
             {"rcf", "1000"},
         })
        server.Tmox(run);
    const std::vector<std::string> sentChangeCustomFieldDefinition = {
        "010102000000ffffffff0000020000000800000053657665726974790300000053455600000000030000000100000005"
        "00000000",
        "000102000000e803000000000200000006000000496d7061637403000000534556030000000300000001000000090000"
        "0000",
    };
    EXPECT_EQ(sentChangeCustomFieldDefinition, record.All(CMOXRequestChangeCustomFieldDefinition::kType));
    const std::vector<std::string> sentGetCustomFieldDefinitions = {
        "", "", "", "", "", "", "",
    };
    EXPECT_EQ(sentGetCustomFieldDefinitions, record.All(CMOXRequestGetCustomFieldDefinitions::kType));
    const std::vector<std::string> sentSetCustomFieldDeleted = {
        "0400000001000000e803000001",
    };
    EXPECT_EQ(sentSetCustomFieldDeleted, record.All(CMOXRequestSetCustomFieldDeleted::kType));
    const std::vector<std::string> sentGetFileList = {
        "000000040000004d61696e040000004d61696e05000000612e7478740000000000000000000000000000000000000000"
        "000000000000000000000000",
        "000000040000004d61696e040000004d61696e05000000612e7478740000000000000000000000000000000000000000"
        "000000000000000000000000",
        "000000040000004d61696e040000004d61696e05000000612e7478740000000000000000000000000000000000000000"
        "000000000000000000000000",
    };
    EXPECT_EQ(sentGetFileList, record.All(CMOXRequestGetFileList::kType));
    const std::vector<std::string> sentSetCustomFieldValues = {
        "040000004d61696e010000000a0000004d61696e2f612e74787400000101000000020000000200000000000000050000"
        "0000",
        // The file's listed values are kept: the second run sends both, the
        // third the one left.
        "040000004d61696e010000000a0000004d61696e2f612e74787400000102000000020000000200000000000000050000"
        "000100000001000000000000000600000061206e6f746500",
        "040000004d61696e010000000a0000004d61696e2f612e74787400000101000000010000000100000000000000060000"
        "0061206e6f746500",
    };
    EXPECT_EQ(sentSetCustomFieldValues, record.All(CMOXRequestSetCustomFieldValues::kType));
}

TEST(CustomFieldParse, OptionListsFillTheCommand) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        std::function<void(const CMOXCLIAddEditCustomField&)> check;
    } rows[] = {
        {{"acf", "-dSeverity", "-csev", "-fInteger", "-n1", "-m5", "-v3"},
         [](const CMOXCLIAddEditCustomField& c) {
             EXPECT_TRUE(c.IsAddMode());
             EXPECT_EQ("Severity", Text(c.GetName()));
             EXPECT_EQ("sev", Text(c.GetCode()));  // upper-cased only when sent
             EXPECT_EQ("Integer", Text(c.GetFormat()));
             EXPECT_EQ(1, c.GetMinimumWhole());
             EXPECT_EQ(5, c.GetMaximumWhole());
             EXPECT_EQ("3", Text(c.GetDefault()));
         }},
        {{"ADDCUSTOMFIELD", "-D\"Two words\"", "-Cx", "-FFloat", "-n-2.5", "-m1e3"},
         [](const CMOXCLIAddEditCustomField& c) {
             EXPECT_EQ("Two words", Text(c.GetName()));
             EXPECT_TRUE(c.IsMinimumGiven());
             EXPECT_DOUBLE_EQ(-2.5, c.GetMinimum());
             EXPECT_DOUBLE_EQ(1000.0, c.GetMaximum());
         }},
        {{"acf", "-dX", "-cX", "-fList", "-lA,B,C"},
         [](const CMOXCLIAddEditCustomField& c) {
             ASSERT_EQ(3u, c.GetListItems().GetCount());
             EXPECT_EQ("C", Text(*c.GetListItems().GetStringAt(3)));
         }},
        {{"ecf", "-dNew", "1234", "-fText"},
         [](const CMOXCLIAddEditCustomField& c) {
             EXPECT_FALSE(c.IsAddMode());
             EXPECT_EQ(1234, c.GetFieldID());
             EXPECT_EQ("", Text(c.GetFormat()));  // edit mode ignores -f
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + row.args[1]);
        std::unique_ptr<CMOXCLICommand> command(CreateCommand(CZQString(row.args[0].c_str())));
        auto* typed = dynamic_cast<CMOXCLIAddEditCustomField*>(command.get());
        ASSERT_TRUE(typed);
        std::vector<std::string> args = row.args;
        EXPECT_TRUE(ParseWords(*command, args)) << Text(command->GetMessage());
        row.check(*typed);
    }
}

// lscustomfield and rmcustomfield option lists.
TEST(CustomFieldParse, ListAndRemoveTakeTheFieldId) {
    tmoxtest::TempHome home;
    std::unique_ptr<CMOXCLICommand> ls(CreateCommand(CZQString("lcf")));
    ASSERT_TRUE(ParseWords(*ls, {"lcf", "12", "-r", "77"}));
    auto* list = dynamic_cast<CMOXCLILsCustomField*>(ls.get());
    ASSERT_TRUE(list);
    EXPECT_EQ(77u, list->GetFieldID());  // a second number replaces the first
    EXPECT_TRUE(list->GetShowRemoved());

    std::unique_ptr<CMOXCLICommand> rm(CreateCommand(CZQString("rcf")));
    ASSERT_TRUE(ParseWords(*rm, {"rcf", "15", "16"}));  // further words are ignored
    EXPECT_EQ(15, dynamic_cast<CMOXCLIRmCustomField*>(rm.get())->GetFieldID());
}

TEST(CustomFieldParse, FormatNamesCompareWithCase) {
    const struct {
        const char* name;
        int32_t type;
    } rows[] = {{"Text", 1}, {"Integer", 2}, {"Float", 3},  {"List", 4},    {"MOXUser", 5},
                {"DateTime", 6}, {"CheckBox", 7}, {"text", 0}, {"Checkbox", 0}, {"", 0}};
    for (const auto& row : rows)
        EXPECT_EQ(row.type, CMOXCLIAddEditCustomField::GetEnumValueForFormatName(CZQString(row.name))) << row.name;
}

// Refused command lines: the text, the usage behind it, exit code 1.
TEST(CustomFieldParse, RefusedCommandLinesSayWhyAndShowTheUsage) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        const char* message;
        const char* usage;
    } rows[] = {
        {{"acf"}, "addcustomfield error: Cannot add custom field: One of the required fields was not entered.\n",
         "tmox addcustomfield -dName"},
        {{"ecf"}, "editcustomfield error: Cannot edit custom field: One of the required fields was not entered.\n",
         "tmox editcustomfield FieldID"},
        {{"ecf", "12", "13"}, "editcustomfield error: Too many arguments.\n", "tmox editcustomfield FieldID"},
        {{"acf", "12"}, "addcustomfield error: Too many arguments.\n", "tmox addcustomfield"},
        {{"acf", "-dX", "-cX", "-fList", "-lA;B"}, "List values may not contain ';' characters.\n",
         "Shortcut command: acf"},
        {{"acf", "-dX", "-nabc"}, "minimum value", "Shortcut command: acf"},
        {{"acf", "-dX", "-q"}, "The entered -q option is not supported.\n", "Shortcut command: acf"},
        {{"acf", "-d"}, "custom field name", "Shortcut command: acf"},
        {{"lcf", "0"}, "lscustomfield error: Too many arguments.\n", "tmox lscustomfield [FieldID]"},
        {{"lcf", "abc"}, "field ID", "Shortcut command: lcf"},
        {{"lcf", "-Q"}, "The entered -Q option is not supported.\n", "Shortcut command: lcf"},
        {{"rcf"}, "rmcustomfield error: Cannot remove/restore custom field: You must enter a valid Custom Field ID.\n",
         "tmox rmcustomfield  FieldID"},
        {{"rcf", "3", "-r"}, "The entered -r option is not supported.\n", "Shortcut command: rcf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0] + (row.args.size() > 1 ? " " + row.args[1] : ""));
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ("", r.out);
        EXPECT_NE(std::string::npos, r.err.find(row.message)) << r.err;
        EXPECT_NE(std::string::npos, r.err.find(row.usage)) << r.err;
        EXPECT_LT(r.err.find(row.message), r.err.find("\nSyntax:\n")) << r.err;
    }
}

TEST(CustomFieldParse, HelpGoesToStandardOutputWithPlaceholdersReplaced) {
    tmoxtest::TempHome home;
    const struct {
        const char* name;
        const char* purpose;
    } rows[] = {{"acf", "Add a new custom field."},
                {"editcustomfield", "Edit an existing custom field."},
                {"LCF", "View a list of all custom fields or details about a specific custom field."},
                {"rcf", "Remove or restore a custom field."}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {row.name, "-H"});
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ(0u, r.out.find("\nSyntax:\ntmox ")) << r.out;
        EXPECT_NE(std::string::npos, r.out.find(std::string("\nDescription:\n") + row.purpose + "\n\n"));
        EXPECT_NE(std::string::npos, r.out.find("[-y[Username:Password|+|=]]"));
        EXPECT_NE(std::string::npos, r.out.find("-y:   Tavrin MOX username and password."));
        EXPECT_EQ(std::string::npos, r.out.find("USEROPTION"));
    }
}

class CustomFieldRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_server.Start({"--user", "ann:pw"})) << m_server.error(); }
    tmoxtest::ProgramResult Run(std::vector<std::string> args) {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    }
    void ExpectOk(const std::vector<std::string>& args) {
        auto r = Run(args);
        EXPECT_EQ(0, r.exitCode) << args[0] << " " << args[1] << ": " << r.err;
        EXPECT_EQ("", r.out);
    }
    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
};

// What tmox prints for an output text: the text and one more line end.
std::string Printed(const std::string& text) { return text + "\n"; }

const char* const kHeading =
    "  Field ID Field Name                Field Code                Field Type\n"
    "---------- ------------------------- ------------------------- ----------\n";

TEST_F(CustomFieldRun, ListsTheServersFields) {
    auto r = Run({"lcf"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(Printed(std::string(kHeading) +
                      "         1 Reviewer Notes            %CF_REVNOTES%             Text      \n"
                      "         2 Estimate                  %CF_ESTIMATE%             Integer   \n"),
              r.out);
    r = Run({"lscustomfield", "2"});
    EXPECT_EQ(0, r.exitCode);
    EXPECT_EQ(
        "Field ID:\t2\nField Name:\tEstimate\nField Code:\t%CF_ESTIMATE%\nField Type:\tInteger\n"
        "Default Value:\nMinimum Value:\t0\nMaximum Value:\t1000\n\n",
        r.out);
    r = Run({"lcf", "77"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", r.out);
    EXPECT_EQ("Custom Field ID not found.", r.err.substr(0, r.err.find_last_not_of('\n') + 1));
}

// Each type added, then shown in detail as the server keeps it.
TEST_F(CustomFieldRun, AddsEveryFieldType) {
    struct Row {
        std::vector<std::string> args;
        std::string details;  // the lines after the field type
        const char* type;
    } rows[] = {
        {{"acf", "-dNotes", "-cnotes", "-fText", "-m10", "-vshort"},
         "Default Value:\tshort\nMaximum Length:\t10\n", "Text"},
        {{"acf", "-dSeverity", "-csev", "-fInteger", "-n1", "-m5", "-v3"},
         "Default Value:\t3\nMinimum Value:\t1\nMaximum Value:\t5\n", "Integer"},
        {{"acf", "-dOffset", "-coff", "-fInteger", "-n-10"},
         "Default Value:\nMinimum Value:\t-10\nMaximum Value:\n", "Integer"},
        {{"acf", "-dRatio", "-cratio", "-fFloat", "-n-2.5", "-v0.5"},
         "Default Value:\t0.5\nMinimum Value:\t-2.5\nMaximum Value:\t\n", "Float"},
        {{"acf", "-dKind", "-ckind", "-fList", "-lA,B", "-vC"}, "Default Value:\tC\n", "List"},
        {{"acf", "-dOwner", "-cowner", "-fMOXUser", "-vann"}, "Default Value:\tann\n", "MOX User"},
        {{"acf", "-dDue", "-cdue", "-fDateTime", "-vWeeks:1"},
         "Default Value:\t1 week from current date\nInclude time:\tNo\n", "Date/Time"},
        {{"acf", "-dDone", "-cdone", "-fCheckBox", "-vChecked"}, "Default Value:\tChecked\n", "Check Box"},
    };
    uint32_t expectedId = 1000;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[1]);
        ExpectOk(row.args);
        auto r = Run({"lcf", std::to_string(expectedId)});
        ASSERT_EQ(0, r.exitCode) << r.err;
        const std::string code = row.args[2].substr(2);
        std::string upper = code;
        for (char& c : upper) c = static_cast<char>(toupper(c));
        EXPECT_EQ("Field ID:\t" + std::to_string(expectedId) + "\nField Name:\t" + row.args[1].substr(2) +
                      "\nField Code:\t%CF_" + upper + "%\nField Type:\t" + row.type + "\n" + Printed(row.details),
                  r.out);
        ++expectedId;
    }
    auto r = Run({"lcf"});
    EXPECT_NE(std::string::npos, r.out.find("      1006 Due                       %CF_DUE%                  Date/Time \n"))
        << r.out;
}

// A decimal field's default is listed as the system's locale writes a
// number (here with a decimal comma), as property shows a value.
TEST_F(CustomFieldRun, AFloatDefaultIsListedInTheLocalesNumberForm) {
    tmoxtest::TempDir locales;
    const std::string make = "localedef -i de_DE -f UTF-8 " + locales.path() + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no localedef to make a locale with a decimal comma";
    ::setenv("LOCPATH", locales.path().c_str(), 1);
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    auto r = Run({"acf", "-dRatio", "-cratio", "-fFloat", "-n-2.5", "-v1.25"});
    const auto listed = Run({"lcf", "1000"});
    ::unsetenv("LC_ALL");
    ::unsetenv("LOCPATH");
    ASSERT_EQ(0, r.exitCode) << r.err;
    ASSERT_EQ(0, listed.exitCode) << listed.err;
    EXPECT_NE(std::string::npos, listed.out.find("\nDefault Value:\t1,25\nMinimum Value:\t-2.5\n")) << listed.out;
}

// Values the command refuses before anything is sent: nothing is added.
TEST_F(CustomFieldRun, RefusedValuesSendNothing) {
    struct Row {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{"acf", "-dX", "-cX"}, "Cannot add custom field: One of the required fields was not entered.\n"},
        {{"acf", "-dX", "-cX", "-fInteger", "-n5", "-m1"},
         "Cannot add custom field: The minimum value is greater than the maximum value.\n"},
        {{"acf", "-dX", "-cX", "-fInteger", "-n5", "-m1", "-v9"},
         "Cannot add custom field: The minimum value is greater than the maximum value.\n"
         "Cannot add custom field: The default value is ouside of the specified range.\n"},
        {{"acf", "-dX", "-cX", "-fInteger", "-n-5", "-v-9"},
         "Cannot add custom field: The default value is ouside of the specified range.\n"},
        {{"acf", "-dX", "-cX", "-fFloat", "-m1.5", "-v2"},
         "Cannot add custom field: The default value is ouside of the specified range.\n"},
        {{"acf", "-dX", "-cX", "-fText", "-m3", "-vLonger"},
         "Cannot add custom field: The default value is longer than the maximum length.\n"},
        {{"acf", "-dX", "-cX", "-ftext"}, "Cannot add custom field: The field format entered is not supported.\n"},
        {{"acf", "-dX", "-cX", "-fCheckBox", "-vchecked"},
         "Cannot add custom field: The default value must be \"Checked\" or \"Unchecked\".\n"},
        {{"acf", "-dX", "-cX", "-fDateTime", "-v2020130101:00:00"},
         "Incorrect input format of timestamp (-vyyyymmddhh:mm:ss).\n"},
        {{"acf", "-dX", "-cX", "-fInteger", "-m1.5"}, "Cannot add custom field: The maximum value must be a whole number that fits the field.\n"},
        {{"acf", "-dX", "-cX", "-fInteger", "-n-3000000000"}, "Cannot add custom field: The minimum value must be a whole number that fits the field.\n"},
        {{"acf", "-dX", "-cX", "-fInteger", "-n-2147483648"}, "Cannot add custom field: The minimum value must be a whole number that fits the field.\n"},
        {{"acf", "-dX", "-cX", "-fInteger", "-m2147483648"}, "Cannot add custom field: The maximum value must be a whole number that fits the field.\n"},
        {{"acf", "-dX", "-cX", "-fText", "-m-1"}, "Cannot add custom field: The maximum value must be a whole number that fits the field.\n"},
        {{"ecf", "99999", "-dY"}, "Cannot edit custom field: The field format entered is not supported.\n"},
        {{"acf", "-dDup", "-crevnotes", "-fText"}, "The field code is in use by another custom field."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.size() > 3 ? row.args[3] + " " + row.args.back() : row.args[1]);
        auto r = Run(row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ("", r.out);
        EXPECT_EQ(0u, r.err.find(row.message)) << r.err;  // no command prefix
    }
    auto r = Run({"lcf", "-r"});
    EXPECT_EQ(std::string::npos, r.out.find("1000")) << r.out;
}

// The limits that fit an Integer field are taken as typed.
TEST_F(CustomFieldRun, IntegerLimitsAtTheirEdgesAreTaken) {
    ExpectOk({"acf", "-dWide", "-cwide", "-fInteger", "-n-2147483647", "-m2147483647"});
    auto r = Run({"lcf", "1000"});
    // They are the field's own bounds: no minimum, no maximum.
    EXPECT_TRUE(tmoxtest::Has(r.out, "Minimum Value:\nMaximum Value:\n")) << r.out;
}

TEST_F(CustomFieldRun, EditChangesOnlyTheGivenValues) {
    ExpectOk({"acf", "-dSeverity", "-csev", "-fInteger", "-n1", "-m5", "-v3"});
    ExpectOk({"ecf", "1000", "-dImpact", "-m9", "-fText"});
    auto r = Run({"lcf", "1000"});
    EXPECT_EQ(
        "Field ID:\t1000\nField Name:\tImpact\nField Code:\t%CF_SEV%\nField Type:\tInteger\n"
        "Default Value:\t3\nMinimum Value:\t1\nMaximum Value:\t9\n\n",
        r.out);
    // A list default without -l keeps the items; the server takes the change.
    ExpectOk({"acf", "-dKind", "-ckind", "-fList", "-lA,B"});
    ExpectOk({"ecf", "1001", "-vB", "-cnewkind"});
    r = Run({"lcf"});
    EXPECT_NE(std::string::npos, r.out.find("      1001 Kind                      %CF_NEWKIND%"))
        << r.out;
    // Edit checks against the server's type.
    r = Run({"ecf", "1000", "-n8", "-m2"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ(0u, r.err.find("Cannot edit custom field: The minimum value is greater than the maximum value.\n"));
}

TEST_F(CustomFieldRun, RemoveThenRestore) {
    ExpectOk({"rcf", "1"});
    auto r = Run({"lcf"});
    EXPECT_EQ(Printed(std::string(kHeading) + "         2 Estimate                  %CF_ESTIMATE%             Integer   \n"),
              r.out);
    r = Run({"lcf", "-r"});
    EXPECT_EQ(Printed(std::string(kHeading) +
                      " <deleted> Reviewer Notes            %CF_REVNOTES%             Text      \n"
                      "         2 Estimate                  %CF_ESTIMATE%             Integer   \n"),
              r.out);
    r = Run({"lcf", "1"});
    EXPECT_EQ(0, r.exitCode);
    EXPECT_EQ(0u, r.out.find("The Custom Field ID entered belongs to a deleted custom field.\n\nField ID:\t<deleted>\n"))
        << r.out;
    ExpectOk({"rmcustomfield", "1"});
    r = Run({"lcf"});
    EXPECT_NE(std::string::npos, r.out.find("         1 Reviewer Notes")) << r.out;
    // An unknown id fails quietly and changes nothing.
    r = Run({"rcf", "77"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", r.out);
    EXPECT_EQ("", r.err);
}

}  // namespace
