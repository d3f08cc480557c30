// Command base: settings read at construction, buffers and their help
// substitution, console wrapping, failed-exchange messages, the name table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "cli/CMOXCLICommand.h"
#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIReplyFactory.h"
#include "cli/vr_outstream.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXFileListObj.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/text/PasswordScrambler.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestDefaultUserOptions.h"
#include "protocol/CZQRequestFactory.h"
#include "protocol/CZQRequestStatusResponse.h"
#include "support/TestSupport.h"

namespace {

// The smallest command that can be built. Its constructor reads the settings, so a test must first
// have its TempHome and any settings written; a file written afterwards is not seen by a command
// that already stands.
class TestCommand : public CMOXCLICommand {
public:
    TestCommand() { RetrieveClientOptions(); }
    bool Parse(const CZQStringList&) override { return true; }
    bool ProcessCommand() override { return true; }
};

// Gives a std::string, so that the checks compare text and not pointers and a failure prints both
// sides. The copy ends at the first zero byte.
std::string S(const CZQString& s) { return s.GetSafeStringPtr(); }

// A command that reads its options with the shared helpers, the way the
// command classes do.
class DemoCommand : public CMOXCLICommand {
public:
    DemoCommand() { RetrieveClientOptions(); }
    // The list counts from 1: place 1 is the program and place 2 the command's name, so the
    // options begin at 3, and a null from GetStringAt marks the end. The first option that fails
    // clears ok and ends the loop, so one error is reported, not several.
    bool Parse(const CZQStringList& list) override {
        BeginParse("demo");
        const char* syntax = "tmox demo [-bBranch] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n";
        bool ok = true;
        for (uint32_t i = 3; ok && list.GetStringAt(i); ++i) {
            const CZQString& arg = *list.GetStringAt(i);
            // The letter comes back in lower case, so -BMain reaches case 'b' and -H case 'h'. A
            // word that is no option gives 0. The unsupported option text still names the letter
            // as it was typed, as in -Q.
            switch (OptionLetter(arg)) {
                case 0:
                    m_message.Append("Too many arguments.\n");
                    ok = false;
                    break;
                // Help leaves at once with false: there is nothing to run, but no error either, so
                // neither the comment prompt nor the syntax block below may follow. The text goes
                // to the help-out buffer, not to the message.
                case 'h':
                    SetHelp("\nSyntax:\ntmox demo\n\nDescription:\n" TMOX_CLI_USER_OPTION_HELP "\n");
                    return false;
                case 'b': ok = CMOXCLIParseUtils::ParseBranch(OptionValue(arg), m_branch, nullptr, m_message); break;
                case 'y': ok = ParseUserOption(OptionValue(arg)); break;
                case 'z': ok = ParseServerOption(OptionValue(arg)); break;
                // The flag is set even when the comment does not parse. That does no harm, as ok
                // is then false and the prompt after the loop needs both.
                case 'c': ok = CMOXCLIParseUtils::ParseComment(OptionValue(arg), m_comment, m_message);
                    m_hasComment = true;
                    break;
                default:
                    AppendUnsupportedOption(arg);
                    ok = false;
                    break;
            }
        }
        // Asked only when all options were good and no -c was among them. Tests whose options all
        // parse therefore pass -c-, as otherwise Parse would turn to the prompt; a list that
        // fails, such as -Q1 alone, never gets here.
        if (ok && !m_hasComment) ok = PromptForComment("demo", m_comment);
        // The block comes after the error text, so a message reads as the prefix, the error, an
        // empty line and then the syntax.
        if (!ok) AppendSyntaxBlock(syntax);
        return ok;
    }
    bool ProcessCommand() override { return true; }
    CZQString m_branch, m_comment;
    bool m_hasComment = false;
};

// Fills places 1 and 2, so that the first of args lands on place 3, where the parsers start.
// Commands with another name use it too, as their parsers do not look at place 2.
void Args(CZQStringList& list, std::initializer_list<const char*> args) {
    list.AddStringToList("tmox");
    list.AddStringToList("demo");
    for (const char* a : args) list.AddStringToList(a);
}

// Writes through the registry class that owns the file's format instead of spelling out lines
// here. It needs a live TempHome, or the settings of the user running the tests would be written.
// A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
void WriteSettings(const std::vector<std::pair<const char*, std::string>>& values) {
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();  // false while the file does not exist yet
    for (const auto& kv : values) ASSERT_TRUE(settings.SetProperty(kv.first, kv.second.c_str(), 0));
}

// An empty home has no settings file, so what is seen here are the built-in values. The last
// status starts at 1 and not at 0, the status a good reply carries, so a command without any
// exchange does not look like one that succeeded.
TEST(CommandSettings, DefaultsWithoutSettingsFile) {
    tmoxtest::TempHome home;
    TestCommand c;
    EXPECT_EQ(c.GetEOLFormat(), kEOLUnix);
    EXPECT_EQ(c.GetGuiffyMaxSize(), 128);
    EXPECT_FALSE(c.GetMachineName().IsEmpty());
    EXPECT_TRUE(c.GetServerAddress().IsEmpty());
    EXPECT_EQ(c.GetServerPort(), 0u);
    EXPECT_EQ(c.GetLastCommandStatus(), 1);
}

TEST(CommandSettings, ValuesFromTheSettingsFile) {
    tmoxtest::TempHome home;
    CZQString scrambled;
    // The file holds the password scrambled under the settings key, and the command gives it back
    // in plain text. The test must scramble with that same key and length, or GetPassword would
    // not return s3cret.
    EncryptString("s3cret", scrambled, 128, kCLISettingsPasswordKey);
    WriteSettings({{"ServerAddress", "mox.example"},
                   {"ServerPort", "4900"},
                   {"Compression", "ON"},
                   {"EOLFormat", "2"},
                   {"WindowsTextFormat", "true"},
                   {"UseSSO", "True"},
                   {"UseExAuth", "true"},
                   {"Username", "ann"},
                   {"Password", S(scrambled)},
                   {"OverrideHostname", "build-box"},
                   {"GuiffyCLIMaxSize", "64"}});
    // Built only after the file is complete, because the constructor is the one moment at which
    // the values are read.
    TestCommand c;
    EXPECT_EQ(S(c.GetServerAddress()), "mox.example");
    EXPECT_EQ(c.GetServerPort(), 4900u);
    EXPECT_FALSE(c.GetCompression());  // only exactly "on"
    // The two settings disagree on purpose: WindowsTextFormat alone would give kEOLWindows, while
    // EOLFormat 2 gives kEOLMac.
    EXPECT_EQ(c.GetEOLFormat(), kEOLMac);  // EOLFormat wins
    // The value in the file is "True", and only the lower-case "true" switches it on, as the
    // external authentication setting on the next line shows.
    EXPECT_FALSE(c.GetUseSSO());
    EXPECT_TRUE(c.GetUseExAuth());
    EXPECT_EQ(S(c.GetUserName()), "ann");
    EXPECT_EQ(S(c.GetPassword()), "s3cret");
    EXPECT_EQ(S(c.GetMachineName()), "build-box");
    EXPECT_EQ(c.GetGuiffyMaxSize(), 64);
}

TEST(CommandSettings, CloakedRepositoriesAreRead) {
    tmoxtest::TempHome home;
    // The entries are numbered from 1, and CloakedCount says how many there are. Branch,
    // repository and user with the same number make up one entry.
    WriteSettings({{"CloakedCount", "1"},
                   {"CloakedBranch1", "Main"},
                   {"CloakedRepo1", "Main/docs"},
                   {"CloakedUser1", "ann"}});
    TestCommand c;
    EXPECT_TRUE(c.GetCloakedRepos().IsRepoCloaked(CZQString("Main"), CZQString("Main/docs"), CZQString("ann")));
}

TEST(CommandSettings, WindowsTextFormatWithoutEOLFormat) {
    for (const char* v : {"true", "false"}) {
        // Each value gets a home of its own, so the second pass does not start from the file of
        // the first.
        tmoxtest::TempHome home;
        WriteSettings({{"WindowsTextFormat", v}});
        TestCommand c;
        EXPECT_EQ(c.GetEOLFormat(), std::string(v) == "true" ? kEOLWindows : kEOLUnix);
    }
}

// The user option's texts are in the fixed help texts; what a result holds
// (a name, a comment from the server) is printed as it stands, whatever words
// it has.
TEST(CommandBuffers, ResultsArePrintedAsTheyStandAndTheHelpNamesTheUserOption) {
    tmoxtest::TempHome home;
    TestCommand c;
    // These words look like places to be filled in. They must come out unchanged, since a file
    // name or a server's comment may happen to contain them.
    const std::string results = "a USEROPTIONHELP b USEROPTIONHELP\ntmox get USEROPTIONPARAMETER";
    c.MessageBuffer() = results.c_str();
    c.HelpOutBuffer() = results.c_str();
    EXPECT_EQ(results, S(c.GetMessage()));
    EXPECT_EQ(results, S(c.GetHelpOutMessage()));
    EXPECT_EQ(std::string(kCLIUsageLineEnd), "[-y[Username:Password|+|=]] [-zMOXServerAddr:PortNum|-zPath] [+u]");
    EXPECT_EQ(std::string(kCLIUserOptionHelpText),
              "-y:   Tavrin MOX username and password. Use + to use single sign-on.\n"
              "      Use = to specify directory for external authentication plugin.");
}

// Results go to standard output and messages to standard error, with control characters escaped on
// the way out. Both buffers are empty afterwards, so a second flush does not print the same text
// again.
TEST(CommandBuffers, FlushOutputWritesBothStreams) {
    tmoxtest::TempHome home;
    TestCommand c;
    c.HelpOutBuffer() = "result USEROPTIONPARAMETER\n";
    c.MessageBuffer() = "warning \x1b[31mred\n";
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    c.FlushOutput();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "result USEROPTIONPARAMETER\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "warning \\x1B[31mred\n");
    EXPECT_TRUE(c.HelpOutBuffer().IsEmpty());
    EXPECT_TRUE(c.MessageBuffer().IsEmpty());

    // Inside a batch that writes to a file the results stay for the batch.
    c.SetOutputToBatchFile(true);
    // With output meant for a batch file, the flush neither prints nor empties the buffer; the
    // batch still has to collect this text, and emptying it here would lose the result.
    c.HelpOutBuffer() = "kept\n";
    ::testing::internal::CaptureStdout();
    c.FlushOutput();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(S(c.HelpOutBuffer()), "kept\n");
}

// Text with nothing to escape is written as it is; every control character
// but tab and line feed (C0, DEL, a C1 control), every byte that is not
// well-formed UTF-8 and every bidirectional control is escaped as names are
// (a backslash stands: a name escaped already keeps its form).
TEST(CommandOutput, ConsoleSafeTextEscapesWhatCouldPassForOtherText) {
    // One literal is split after \x9B because a hex escape takes in every hex digit that follows:
    // joined, the 2 of "2J" would be read as part of the escape.
    struct Row {
        std::string text;
        std::string shown;
    } rows[] = {
        {"plain \xC2\xA9 text\twith tab\n", "plain \xC2\xA9 text\twith tab\n"},
        {"esc \x1b[31m", "esc \\x1B[31m"},
        {"del \x7F!", "del \\x7F!"},
        {"c1 \xC2\x9B" "2J", "c1 \\u{009B}2J"},
        {"c1 end \xC2\x9F", "c1 end \\u{009F}"},
        {"lone \xC2", "lone \\xC2"},
        {"latin-1 caf\xE9\n", "latin-1 caf\\xE9\n"},
        {"cr\r", "cr\\x0D"},
        {"evil\xE2\x80\xAEtxt.exe\n", "evil\\u{202E}txt.exe\n"},
        {"a\\x0Ab stays\n", "a\\x0Ab stays\n"},
    };
    for (const Row& r : rows) {
        // The bytes go in with their length, since some rows are not well-formed UTF-8; a lone
        // \xC2 as the last byte has to reach the writer as it is for its escape to be checked.
        CZQString text;
        text.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(r.text.data()),
                                   static_cast<unsigned>(r.text.size()));
        ::testing::internal::CaptureStdout();
        VRWriteConsoleSafe(vrcout, text);
        // The capture sees only what has left the stream's own buffer, so the flush has to come
        // before the captured text is read.
        vrcout.flush();
        EXPECT_EQ(r.shown, ::testing::internal::GetCapturedStdout()) << r.text;
    }
    // Text is looked at sixteen bytes at a time: each control at every place
    // of a longer text, a C1 control across two blocks among them.
    const struct Control {
        std::string bytes, shown;
    } controls[] = {{"\x01", "\\x01"},       {"\x1b", "\\x1B"},           {"\x1f", "\\x1F"},
                    {"\x7F", "\\x7F"},       {"\xC2\x80", "\\u{0080}"},   {"\xC2\x9F", "\\u{009F}"},
                    {"\xE2\x80\xAE", "\\u{202E}"}};
    for (const Control& control : controls) {
        // The bound keeps the whole control inside the 40 bytes: a one-byte control has the places
        // 0 to 39, a three-byte one 0 to 37. At place 15 a two-byte control has its first byte at
        // the end of the first block of sixteen and its second at the start of the next.
        for (size_t at = 0; at + control.bytes.size() <= 40; ++at) {
            std::string text(40, 'a');
            text.replace(at, control.bytes.size(), control.bytes);
            std::string shown(40, 'a');
            shown.replace(at, control.bytes.size(), control.shown);
            CZQString z;
            z.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(text.data()),
                                    static_cast<unsigned>(text.size()));
            ::testing::internal::CaptureStdout();
            VRWriteConsoleSafe(vrcout, z);
            vrcout.flush();
            EXPECT_EQ(shown, ::testing::internal::GetCapturedStdout()) << "at " << at;
        }
    }
    // The same beside line feeds, tabs and non-ASCII characters, in texts of
    // two and a half blocks of sixteen: each unit of "\xC2\xA9\n\t" text in
    // turn holds the control.
    for (const Control& control : controls) {
        // Each plain unit is two bytes, so 20 of them make 40. Unit 7 begins at byte 14, and a
        // three-byte control there covers 14, 15 and 16 and so crosses into the second block.
        for (size_t unit = 0; unit < 20; ++unit) {
            std::string text, shown;
            for (size_t u = 0; u < 20; ++u) {
                const std::string plain = u % 2 ? "\n\t" : "\xC2\xA9";
                // The b after the control is plain text that must survive next to the escape. It
                // also keeps a one-byte control at two bytes, while longer controls shift
                // everything behind them against the blocks.
                text += u == unit ? control.bytes + "b" : plain;
                shown += u == unit ? control.shown + "b" : plain;
            }
            CZQString z;
            z.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(text.data()),
                                    static_cast<unsigned>(text.size()));
            ::testing::internal::CaptureStdout();
            VRWriteConsoleSafe(vrcout, z);
            vrcout.flush();
            EXPECT_EQ(shown, ::testing::internal::GetCapturedStdout()) << "unit " << unit;
        }
    }
}

TEST(CommandOutput, FormatOutputWrapsForTheConsole) {
    std::string word200(200, 'w');
    std::string path = std::string(70, 'a') + "/" + std::string(30, 'b');
    std::string spaced;
    // Twenty times five characters make 100, with spaces at 4, 9 and so on up to 74, 79 and
    // beyond. The expected break takes the place of the space at 74, so the first line has 74
    // characters and the other 25 follow from 75, the last space included.
    for (int i = 0; i < 20; ++i) spaced += "word ";
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {word200, word200 + "\n"},
        {path, std::string(70, 'a') + "\n" + std::string(30, 'b')},
        {"short line\nnext", "short line\nnext"},
        {"ends with newline\n", "ends with newline\n"},  // nothing read past the end
        {"\n", "\n"},
        {spaced, spaced.substr(0, 74) + "\n" + spaced.substr(75)},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        CZQString out("");
        CMOXCLICommand::FormatOutput(CZQString(c.in.c_str()), out);
        EXPECT_EQ(S(out), c.out);
    }
}

TEST(CommandOutput, CommunicationMessages) {
    tmoxtest::TempHome home;
    // The status picks the form of the message. Status 1 has no server text here, so one is made
    // from the path and the branch: a path without a slash is called a mainline, one with a slash
    // a repository. Status 45 puts the branch before the server's text, 7 passes that text on
    // alone, and 0 without a text leaves just the prefix.
    struct Case {
        uint8_t status;
        const char* text;
        const char* path;
        std::string expected;
    } cases[] = {
        {1, "", "Main", "get error: Unable to find mainline Main with branch Dev.\n"},
        {1, "", "Main/src", "get error: Unable to find repository Main/src in the branch Dev.\n"},
        // The names show as every name does: a backslash doubled, a line
        // feed escaped.
        {1, "", "Main\\src", "get error: Unable to find repository Main\\\\src in the branch Dev.\n"},
        {1, "", "Main/s\nrc", "get error: Unable to find repository Main/s\\x0Arc in the branch Dev.\n"},
        {45, "no such branch", "x", "get error: Dev - no such branch"},
        {0, "", "x", "get error: "},
        {7, "server says no", "x", "get error: server says no"},
    };
    for (const Case& c : cases) {
        // A new command for each case, as AddCommunicationMessage appends and an earlier case's
        // text would otherwise stand in front.
        TestCommand cmd;
        cmd.AddCommunicationMessage(c.status, CZQString(c.text), CZQString(c.path), CZQString("Dev"),
                                    CZQString("get error: "));
        EXPECT_EQ(S(cmd.GetMessage()), c.expected);
        // The call also records the status it was given, so reporting an exchange is enough to set
        // the command's last status.
        EXPECT_EQ(cmd.GetLastCommandStatus(), c.status);
    }
    // A default status text gets "!" unless it already ends a sentence.
    TestCommand cmd;
    cmd.AddCommunicationMessage(3, CZQString(), CZQString("x"), CZQString("Dev"), CZQString());
    CZQString def;
    // The expected text is taken from the same function the command draws on, so the check is
    // about the added mark and holds whatever the wording is.
    MOXGetDefaultErrorTextForCmdStatus(3, def);
    std::string d = S(def);
    // back() on an empty string is undefined, hence the test for empty first; with no last
    // character the expected text is just "!".
    char last = d.empty() ? 0 : d.back();
    EXPECT_EQ(S(cmd.GetMessage()), d + (last == '.' || last == '!' || last == '?' ? "" : "!"));
}

// A server's text is appended as it came, with no line end of its own:
// what the command appends next follows it directly.
TEST(CommandOutput, CommunicationMessagesAppendTheServersTextAsItCame) {
    tmoxtest::TempHome home;
    TestCommand cmd;
    cmd.AddCommunicationMessage(16, CZQString("General error."), CZQString(), CZQString(), CZQString());
    EXPECT_EQ(S(cmd.GetMessage()), "General error.");
    // The same exchange is reported a second time to show that nothing is put between the two
    // texts: the second prefix follows the first full stop directly.
    cmd.AddCommunicationMessage(16, CZQString("General error."), CZQString(), CZQString(),
                                CZQString("get error: "));
    cmd.MessageBuffer().Append("\n");
    EXPECT_EQ(S(cmd.GetMessage()), "General error.get error: General error.\n");
}

// A message of the command's own starts a line: after an exchange's text
// a line end comes first; at the start of the text or after a line end none.
TEST(CommandOutput, TheCommandsOwnMessageStartsItsLine) {
    tmoxtest::TempHome home;
    TestCommand cmd;
    cmd.MessageBuffer().StartLine();
    cmd.MessageBuffer().Append("shelf error: x\n");
    cmd.MessageBuffer().StartLine();
    cmd.AddCommunicationMessage(16, CZQString("General error."), CZQString(), CZQString(), CZQString());
    // Of the three StartLine calls this is the one that adds a line end. The first finds an empty
    // buffer and the second a text already ending in one, but here the text ends in "General
    // error."
    cmd.MessageBuffer().StartLine();
    cmd.MessageBuffer().Append("shelf error: y\n");
    EXPECT_EQ(S(cmd.GetMessage()), "shelf error: x\nGeneral error.\nshelf error: y\n");
}

// A row is the path on its own line, then 20 blanks, then the action filled up to 30 columns, then
// the reason. "Promoted" has 8 letters and gets 22 blanks; "Could not duplicate changes" has 27
// and gets 3.
TEST(CommandOutput, PromoteRebaseRow) {
    CZQString out;
    CMOXCLICommand::AppendPromoteRebaseResultRow(out, CZQString("Main/a.c"), kBranchActionPromote,
                                                 kBranchReasonModified, CZQString(), false, true, true);
    EXPECT_EQ(S(out), "Main/a.c\n" + std::string(20, ' ') + "Promoted" + std::string(22, ' ') + "Modified file\n");
    // The row function appends, so the text is emptied before the second row is checked.
    out = CZQString();
    CMOXCLICommand::AppendPromoteRebaseResultRow(out, CZQString("p"), kBranchActionCannotDuplicate,
                                                 kBranchReasonError, CZQString(), false, true, true);
    EXPECT_EQ(S(out), "p\n" + std::string(20, ' ') + "Could not duplicate changes" + "   " + "Error\n");
}

TEST(CommandOutput, PromoteRebaseTable) {
    tmoxtest::TempHome home;
    TestCommand cmd;
    CMOXFileList files;
    auto* file = new CMOXFileListObj();
    file->m_repositoryPath = "Main/src";
    file->m_name = "a.c";
    auto* repo = new CMOXFileListObj();
    repo->m_repositoryPath = "Main/lib";
    // The flag makes the row show the repository path alone. Without it an item counts as a file,
    // shown as path, slash and name, which for an empty name would leave a slash at the end.
    repo->m_flags |= CMOXFileListObj::kFlagRepository;
    auto* third = new CMOXFileListObj();
    third->m_repositoryPath = "Main";
    third->m_name = "z.txt";
    ASSERT_TRUE(files.AddMOXFileListObjToList(file, false, false));
    ASSERT_TRUE(files.AddMOXFileListObjToList(repo, false, false));
    ASSERT_TRUE(files.AddMOXFileListObjToList(third, false, false));
    // Actions and reasons belong to the files by position: the first of each goes with the first
    // file added. The order of the calls below must therefore follow the order in which the files
    // went into the list.
    CAdvDynamicArray actions, reasons;
    actions.AddUInt32(kBranchActionPromote);
    actions.AddUInt32(kBranchActionPromote);
    reasons.AddUInt32(kBranchReasonModified);
    reasons.AddUInt32(kBranchReasonNew);  // the third item has no action or reason: skipped
    cmd.FormatPromoteRebaseResult(&files, nullptr, &actions, &reasons, true, true, nullptr);
    const std::string pad(20, ' ');
    EXPECT_EQ(S(cmd.GetHelpOutMessage()),
              "File                Action                        Reason\n"
              "Main/src/a.c\n" + pad + "Will promote" + std::string(18, ' ') + "Modified file\n" +
              "Main/lib\n" + pad + "Will promote" + std::string(18, ' ') + "New repository\n");
}

// Preview rows of new files come as "<unknown>" and are named by the change
// object of the same row; a row's server message fills the trigger reason.
TEST(CommandOutput, PromoteRebasePreviewNamesNewFilesFromChanges) {
    // One preview row as the server would send it. The rows differ in the three things that decide
    // about renaming: whether the path is "<unknown>", whether the reason is a new file, and
    // whether a change object stands at the same position.
    struct Row {
        const char* repositoryPath;
        const char* name;
        enumBranchReasons reason;
        const char* message;  // null: none sent
    };
    const Row rows[] = {
        {"<unknown>", "", kBranchReasonNew, nullptr},              // named by change 1
        {"Main/src", "b.c", kBranchReasonNew, nullptr},            // a known path stays
        {"<unknown>", "", kBranchReasonModified, nullptr},         // not a new file: stays
        {"Main", "t.c", kBranchReasonTriggerDenied, "no Fridays"},  // the server's message
        {"<unknown>", "", kBranchReasonNew, nullptr},              // no change object 5: stays
    };
    CMOXFileList files;
    CAdvDynamicArray actions, reasons;
    CMOXChangeObjectList changes;
    for (const Row& r : rows) {
        auto* item = new CMOXFileListObj();
        item->m_repositoryPath = r.repositoryPath;
        item->m_name = r.name;
        // The record carries the server's message in its checkout folder field, and the table
        // prints it after "Denied by trigger: ". Rows without a message leave the field untouched.
        if (r.message) item->SetCheckoutWorkDir(CZQString(r.message));
        ASSERT_TRUE(files.AddMOXFileListObjToList(item, false, false));
        actions.AddUInt32(kBranchActionPromote);
        reasons.AddUInt32(r.reason);
    }
    // Four change objects for five rows, so the fifth row has none to take a name from. Those at
    // 2, 3 and 4 exist but must stay unused, which would show as new2.c, new3.c or new4.c in the
    // output if a condition were dropped.
    for (int i = 1; i <= 4; ++i) {
        std::string path = "Main/new" + std::to_string(i) + ".c";
        changes.AddChangeObject(new CMOXChangeObject(CZQString("Main"), CZQString("Dev"), 100 + i,
                                                     CZQString(path.c_str()), 1, 2, kMOXFileTypeText, nullptr));
    }
    const std::string pad(20, ' ');
    // Builds the expected row. "Will promote" has 12 letters, so 18 blanks fill the 30 columns of
    // the action. An item that stays unknown shows as "<unknown>/", the slash being the one put
    // before its empty name.
    auto row = [&](const std::string& path, const std::string& reason) {
        return path + "\n" + pad + "Will promote" + std::string(18, ' ') + reason + "\n";
    };
    const std::string header = "File                Action                        Reason\n";
    {
        tmoxtest::TempHome home;
        TestCommand cmd;
        cmd.FormatPromoteRebaseResult(&files, nullptr, &actions, &reasons, true, true, &changes);
        EXPECT_EQ(S(cmd.GetHelpOutMessage()),
                  header + row("Main/new1.c", "New file") + row("Main/src/b.c", "New file") +
                      row("<unknown>/", "Modified file") + row("Main/t.c", "Denied by trigger: no Fridays") +
                      row("<unknown>/", "New file"));
    }
    {
        // Without change objects, or outside a preview, nothing is renamed.
        tmoxtest::TempHome home;
        TestCommand cmd;
        cmd.FormatPromoteRebaseResult(&files, nullptr, &actions, &reasons, true, true, nullptr);
        EXPECT_EQ(S(cmd.GetHelpOutMessage()).find("new1.c"), std::string::npos);
        TestCommand done;
        // Here the change objects are given but the sixth argument, the preview flag, is false.
        // Together with the call above, this shows that both are needed before a row is renamed.
        done.FormatPromoteRebaseResult(&files, nullptr, &actions, &reasons, true, false, &changes);
        EXPECT_EQ(S(done.GetHelpOutMessage()).find("new1.c"), std::string::npos);
    }
}

// Names are compared in lower case because the lookup ignores case: two that differ only in case
// would hide one another. Each list of names ends with a null. A command added to the table
// changes the first number, and each name or alias the second.
TEST(CommandFactory, EveryNameOnce) {
    uint32_t count = 0;
    const CMOXCLICommandEntry* table = GetCLICommandTable(count);
    EXPECT_EQ(count, 137u);
    std::set<std::string> names;
    size_t total = 0;
    for (uint32_t i = 0; i < count; ++i)
        for (const char* const* n = table[i].names; *n; ++n) {
            ++total;
            std::string lower(*n);
            for (char& ch : lower) ch = static_cast<char>(tolower(ch));
            EXPECT_TRUE(names.insert(lower).second) << *n;
        }
    EXPECT_EQ(total, 265u);
}

TEST(CommandFactory, MatchingAndClasses) {
    // Names match in any case, but only whole: "lsbranc" finds nothing. Adding and editing a
    // custom field have an entry each, told apart by the words in parentheses in className.
    struct Case {
        const char* name;
        const char* className;  // null: no command
    } cases[] = {
        {"GET", "CMOXCLIGet"},
        {"BranchTree", "CMOXCLIBranchTree"},
        {"bt", "CMOXCLIBranchTree"},
        {"ld", "CMOXCLILsissue"},
        {"lsdefectfilter", "CMOXCLILsissuefilter"},
        {"acf", "CMOXCLIAddEditCustomField (add)"},
        {"editcustomfield", "CMOXCLIAddEditCustomField (edit)"},
        {"checkoutREPORT", "CMOXCLICmdNoLongerValid"},
        {"", nullptr},
        {"lsbranc", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CMOXCLICommandEntry* e = FindCLICommandEntry(CZQString(c.name));
        if (!c.className) {
            EXPECT_EQ(e, nullptr);
            // An unknown name gives null and not an object that reports the error, so a caller has
            // to test the result before using it.
            EXPECT_EQ(CreateCommand(CZQString(c.name)), nullptr);
            continue;
        }
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->className, c.className);
    }
    tmoxtest::TempHome home;
    CZQStringList args;
    // CreateCommand hands over the object, and the test deletes it at the end. A retired command
    // refuses in Parse even with an empty list, leaving its notice as the message, and
    // ProcessCommand fails as well.
    CMOXCLICommand* retired = CreateCommand(CZQString("rmemailnotification"));
    ASSERT_NE(retired, nullptr);
    EXPECT_FALSE(retired->Parse(args));
    EXPECT_EQ(S(retired->GetMessage()), CMOXCLICmdNoLongerValid::NoticeText());
    EXPECT_FALSE(retired->ProcessCommand());
    EXPECT_TRUE(retired->IsCommandServerRelated());
    delete retired;
}

TEST(CommandFactory, EveryNameHasItsClass) {
    uint32_t count = 0;
    const CMOXCLICommandEntry* table = GetCLICommandTable(count);
    // The name table and the creators are separate and are joined through the class name. An entry
    // whose class was never registered would still be found by name, so each one is checked for a
    // creator here.
    for (uint32_t i = 0; i < count; ++i) EXPECT_NE(FindCLICommandCreator(table[i]), nullptr) << table[i].className;
    // What a name without its class would answer.
    tmoxtest::TempHome home;
    // Built directly, since the loop above demands that no entry of the table lacks its class. Its
    // message has no line end.
    CMOXCLINotAvailable missing(CZQString("rh"));
    CZQStringList args;
    EXPECT_FALSE(missing.Parse(args));
    EXPECT_EQ(S(missing.GetMessage()), "Error: rh is not available in this build.");
    EXPECT_FALSE(missing.ProcessCommand());
}

TEST(CommandFactory, EveryClassIsInTheTable) {
    // Every command class is in the factory's table, so get is there without
    // the test naming its class.
    tmoxtest::TempHome home;
    std::unique_ptr<CMOXCLICommand> get(CreateCommand(CZQString("get")));
    ASSERT_TRUE(get);
    // The cast must fail: an object would also come back for a name without its class, so a
    // non-null pointer alone does not prove that the real command was built.
    EXPECT_EQ(dynamic_cast<CMOXCLINotAvailable*>(get.get()), nullptr);
    const CMOXCLICommandEntry* entry = FindCLICommandEntry(CZQString("get"));
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(FindCLICommandCreator(*entry), nullptr);

    // A creator that builds nothing is enough, because each registration below has to be refused:
    // the class is registered already, is not in the name table, or one of the arguments is null.
    auto create = []() -> CMOXCLICommand* { return nullptr; };
    EXPECT_FALSE(RegisterCLICommand("CMOXCLIGet", create)) << "registered twice";
    EXPECT_FALSE(RegisterCLICommand("CMOXCLINoSuchCommand", create)) << "not in the name table";
    EXPECT_FALSE(RegisterCLICommand(nullptr, create));
    EXPECT_FALSE(RegisterCLICommand("CMOXCLIGet", nullptr));
}

// The README lists exactly the command names whose class is not built yet, in
// table order, with their aliases in parentheses.
TEST(CommandFactory, ReadmeListsTheCommandsNotBuiltYet) {
    const char* source = std::getenv("TMOX_SOURCE_DIR");
    // Has to stop the test, as the next line makes a string from the pointer and a null there is
    // undefined.
    ASSERT_NE(source, nullptr) << "TMOX_SOURCE_DIR is set by CTest";
    std::ifstream in(std::string(source) + "/README.md");
    ASSERT_TRUE(in) << "README.md";
    std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::string expected;
    uint32_t count = 0;
    const CMOXCLICommandEntry* table = GetCLICommandTable(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (FindCLICommandCreator(table[i])) continue;
        if (!expected.empty()) expected += ", ";
        expected += table[i].names[0];
        // The list of names ends with a null, so the second place can be read even when there is a
        // single name. An entry with the names a, b and c is written as "a (b, c)", one with a
        // alone as "a".
        if (table[i].names[1]) {
            expected += " (";
            for (const char* const* n = table[i].names + 1; *n; ++n) {
                if (n != table[i].names + 1) expected += ", ";
                expected += *n;
            }
            expected += ")";
        }
    }
    const std::string lead = "class is built:\n";
    const size_t start = readme.find(lead);
    // With every class built, the README must have dropped the list and say so in a sentence
    // instead. Leaving here also keeps the checks below from looking for a list that is rightly
    // gone.
    if (expected.empty()) {
        EXPECT_EQ(start, std::string::npos) << "the README still lists commands not built";
        EXPECT_NE(readme.find("Every command's class is built."), std::string::npos);
        return;
    }
    ASSERT_NE(start, std::string::npos) << "the README's list of commands not built yet";
    // The list runs to the next empty line, or to the end of the file if there is none. Since end
    // counts from the start of the file, both start and the length of the lead are taken off to
    // get the length of the list.
    size_t end = readme.find("\n\n", start);
    std::string listed = readme.substr(start + lead.size(), end == std::string::npos ? std::string::npos
                                                                                       : end - start - lead.size());
    // The README wraps its lines, so each line break becomes the blank it replaced: "a,", a break
    // and "b" read "a, b" again. The full stop and blanks at the end are then dropped, as the
    // expected text has neither.
    for (char& c : listed)
        if (c == '\n') c = ' ';
    while (!listed.empty() && (listed.back() == ' ' || listed.back() == '.')) listed.pop_back();
    EXPECT_EQ(listed, expected) << "README.md should list, wrapped at 90 columns:\n" << expected;
}

// A default-options reply (1792) with its options, as the server sends it.
std::unique_ptr<CZQReqBuffer> DefaultOptionsReply() {
    CMOXRequestGetDefaultUserOptionsResp reply;
    reply.SetCommandStatus(0);
    reply.m_options.Adopt(new CMOXDefaultUserOptions(true));
    // The pointer starts as null and is filled by the conversion. The returned unique_ptr takes
    // the buffer over and deletes it; a conversion that sets nothing gives an empty one, which the
    // caller can test.
    CZQReqBuffer* b = nullptr;
    reply.ConvertRequestToBuffer(&b, true);
    return std::unique_ptr<CZQReqBuffer>(b);
}

// The order matters. The restriction changes the factory that all requests are built from, and
// nothing here undoes it, so the full reply has to be built before that call and the plain one
// after it.
TEST(CommandLineReplyFactory, RemovedTypesBuildPlainResponses) {
    // The shared factory builds the full reply ...
    {
        auto wire = DefaultOptionsReply();
        ASSERT_TRUE(wire);
        std::unique_ptr<CZQRequest> full(CZQRequest::ConstructRequestFromBuffer(*wire));
        ASSERT_TRUE(full);
        auto* withOptions = dynamic_cast<CMOXRequestGetDefaultUserOptionsResp*>(full.get());
        ASSERT_NE(withOptions, nullptr);
        EXPECT_NE(withOptions->m_options.Get(), nullptr);
    }
    // The first argument is true for a reply and false for a request, and the answer depends on
    // both: 1793 is removed as a request but not as a reply, 404 as a reply but not as a request.
    EXPECT_TRUE(MOXCLIIsRemovedReplyType(true, 1792));
    EXPECT_TRUE(MOXCLIIsRemovedReplyType(false, 1793));
    EXPECT_FALSE(MOXCLIIsRemovedReplyType(true, 1793));
    EXPECT_TRUE(MOXCLIIsRemovedReplyType(true, 404));
    EXPECT_FALSE(MOXCLIIsRemovedReplyType(false, 404));
    MOXCLIRestrictReplyFactory();
    for (uint16_t t : {196, 1762, 1792, 1841}) {
        EXPECT_EQ(CZQRequestFactory::Find(CZQRequestFactory::kResponse, t), nullptr) << t;
        EXPECT_EQ(CZQRequestFactory::Find(CZQRequestFactory::kRequest, t), nullptr) << t;
    }
    // ... and the command line's build a plain response: status, no options.
    auto wire = DefaultOptionsReply();
    std::unique_ptr<CZQRequest> plain(CZQRequest::ConstructRequestFromBuffer(*wire));
    ASSERT_TRUE(plain);
    // Compares the exact class. A cast to CZQRequestResponse would also succeed for a class
    // derived from it, and so would not show that the full reply is gone.
    EXPECT_EQ(typeid(*plain), typeid(CZQRequestResponse));
    EXPECT_EQ(plain->GetRequestType(), 1792);
    EXPECT_EQ(static_cast<CZQRequestResponse&>(*plain).GetCommandStatus(), 0);
    // Only the external report request is unknown here: its reply, interim
    // (flag 0x4) or not, is still the shared factory's fixed plain response.
    EXPECT_TRUE(MOXCLIIsRemovedReplyType(false, 492));
    EXPECT_FALSE(MOXCLIIsRemovedReplyType(true, 492));
    EXPECT_EQ(CZQRequestFactory::Find(CZQRequestFactory::kRequest, 492), nullptr);
    // The two values differ in bit 0x4 alone, so the reply is built once as a final and once as an
    // interim one.
    for (const uint32_t flags : {0x401u, 0x405u}) {
        CZQReqBuffer b(5, 492, flags);
        b += 0u;
        std::unique_ptr<CZQRequest> built(CZQRequest::ConstructRequestFromBuffer(b));
        ASSERT_TRUE(built);
        EXPECT_EQ(typeid(*built), typeid(CZQRequestResponse)) << flags;
        EXPECT_EQ(built->GetRequestType(), 492);
    }
}

TEST(CommandLineNumbers, Commatize) {
    CZQString s;
    // 999 is the largest number that needs no separator, and 4294967295 the largest that fits in
    // 32 unsigned bits. Each call replaces the text, so the same string can be used twice.
    s.Commatize(999);
    EXPECT_EQ(S(s), "999");
    s.Commatize(4294967295u);
    std::string t = S(s);
    // The separator is the locale's; the tests run in the C locale.
    EXPECT_EQ(t, "4,294,967,295");
}

}  // namespace

namespace {

TEST(CommandParse, SharedOptionsAndErrors) {
    tmoxtest::TempHome home;
    const std::string syntax =
        "\nSyntax:\ntmox demo [-bBranch] [-y[Username:Password|+|=]] [-zMOXServerAddr:PortNum|-zPath] [+u]\n";
    // BeginParse writes the prefix before any option is read, so even a good parse leaves "demo
    // error: " in the message. A caller must go by the result of Parse and not by whether the
    // message is empty.
    struct Case {
        std::vector<const char*> args;
        bool ok;
        std::string message;
    } cases[] = {
        {{"-bMain", "-yann:pw", "-zhost:4900", "-c-"}, true, "demo error: "},
        {{"-BMain", "-x", "-c-"}, false, "demo error: The entered -x option is not supported.\n" + syntax},
        {{"-Q1"}, false, "demo error: The entered -Q option is not supported.\n" + syntax},
        {{"stray", "-c-"}, false, "demo error: Too many arguments.\n" + syntax},
        {{"-b", "-c-"}, false, "demo error: Branch name expected.\n" + syntax},
        {{"-y:", "-c-"}, false, "demo error: Both username and password cannot be empty.\n" + syntax},
        {{"-zhost:0", "-c-"}, false, "demo error: Port number of server expected.\n" + syntax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Parsing leaves its values and its message in the command, so each case starts with a new
        // one.
        DemoCommand cmd;
        CZQStringList list;
        list.AddStringToList("tmox");
        list.AddStringToList("demo");
        for (const char* a : c.args) list.AddStringToList(a);
        EXPECT_EQ(cmd.Parse(list), c.ok);
        EXPECT_EQ(S(cmd.GetMessage()), c.message);
        if (c.ok) {
            EXPECT_EQ(S(cmd.m_branch), "Main");
            EXPECT_EQ(S(cmd.GetUserName()), "ann");
            EXPECT_EQ(S(cmd.GetPassword()), "pw");
            EXPECT_EQ(S(cmd.GetServerAddress()), "host");
            EXPECT_EQ(cmd.GetServerPort(), 4900u);
        }
    }
}

TEST(CommandParse, HelpGoesToTheHelpOutBuffer) {
    tmoxtest::TempHome home;
    DemoCommand cmd;
    CZQStringList list;
    Args(list, {"-H"});
    EXPECT_FALSE(cmd.Parse(list));
    std::string help = S(cmd.GetHelpOutMessage());
    // Checks the beginning only: rfind with position 0 can match nowhere else. The description
    // already holds the text of the shared -y option, so the help is complete when it is set.
    EXPECT_EQ(help.rfind("\nSyntax:\ntmox demo\n\nDescription:\n-y:   Tavrin MOX username", 0), 0u);
}

TEST(CommandParse, SingleSignOnAndExternalAuthenticationFromY) {
    tmoxtest::TempHome home;
    DemoCommand a;
    CZQStringList la, lb;
    // A plus after -y chooses single sign-on. An equals sign chooses external authentication, and
    // what follows it is the plugin's folder. Two commands are used because the choice stays in
    // the one that parsed it.
    Args(la, {"-y+", "-c-"});
    Args(lb, {"-y=/opt/xauth", "-c-"});
    EXPECT_TRUE(a.Parse(la));
    EXPECT_TRUE(a.GetUseSSO());
    EXPECT_FALSE(a.GetUseExAuth());
    DemoCommand b;
    EXPECT_TRUE(b.Parse(lb));
    EXPECT_TRUE(b.GetUseExAuth());
    EXPECT_EQ(S(b.GetExAuthDir()), "/opt/xauth");
}

}  // namespace

namespace {

// A command that declares its options as a table.
class TableCommand : public CMOXCLICommand {
public:
    TableCommand() { RetrieveClientOptions(); }
    // Has to be called before Parse. By default a lone "-" is handed to the word handler; with
    // this set it is treated as an option without a letter.
    void TakeLoneDashAsOption() { m_loneDashIsOption = true; }
    bool Parse(const CZQStringList& list) override {
        BeginParse("table");
        static const char* const kOneOf = "only one of the -s or -v options may be specified.";
        // The entries write straight into the members of this object, so the table is built in
        // Parse and used up there. The handlers for -s and -v assign first and then return true
        // through the comma operator; both carry the text that is reported when a second option of
        // the pair is given.
        const std::vector<CMOXCLIOption> options = {
            OptFlag('a', all),
            OptText('n', "name", name),
            OptBranch('b', branch),
            OptCall(
                's', [this](const CZQString& v) { return selected = "s" + S(v), true; }, kOneOf),
            OptCall(
                'v', [this](const CZQString& v) { return selected = "v" + S(v), true; }, kOneOf),
        };
        // Takes one word. A filled item means that a word has been seen already; returning false
        // ends the loop, with the reason appended here and the syntax added after it.
        const WordHandler word = [this](const CZQString& w) {
            if (!item.empty()) {
                m_message.Append("Too many items.\n");
                return false;
            }
            item = S(w);
            return true;
        };
        // The help text brings its own "Syntax:" heading, while the last argument is the bare
        // usage line: the heading before it is added when an error is reported.
        return ParseOptionTable(list, 3, options, word, "\nSyntax:\ntmox table\n", "tmox table [-a]\n");
    }
    bool ProcessCommand() override { return true; }
    bool all = false;
    CZQString name;
    std::string selected;
    std::string item;
    CZQString branch;
};

TEST(CommandOptionTable, EachOptionOnceAndTheLoopsOwnErrors) {
    tmoxtest::TempHome home;
    const std::string syntax = "\nSyntax:\ntmox table [-a]\n";
    // The last column shows which handlers ran. For -s1 with -v2 it stays at s1, so the refused
    // option never reached its handler. For -s1 with -h the parse is false without any error text,
    // and what came before the help has been applied.
    struct Case {
        std::vector<const char*> args;
        bool ok;
        std::string message;
        std::string selected;
    } cases[] = {
        {{"-A", "-nBob", "-bMain", "-S2", "file", "-zhost:4900"}, true, "table error: ", "s2"},
        // One option of an exclusive group is allowed; a second one, or the
        // same one again, is refused with the group's text.
        {{"-v1"}, true, "table error: ", "v1"},
        {{"-s1", "-v2"},
         false,
         "table error: only one of the -s or -v options may be specified." + syntax,
         "s1"},
        {{"-v1", "-v2"},
         false,
         "table error: only one of the -s or -v options may be specified." + syntax,
         "v1"},
        {{"-q"}, false, "table error: The entered -q option is not supported.\n" + syntax, ""},
        // A lone "-" is a word (a file named "-"), unless the command says
        // otherwise (below).
        {{"-"}, true, "table error: ", ""},
        {{"one", "-"}, false, "table error: Too many items.\n" + syntax, ""},
        {{"-n"}, false, "table error: name expected.\n" + syntax, ""},
        {{"one", "two"}, false, "table error: Too many items.\n" + syntax, ""},
        // The loop stops at the first failure: help after it is not reached.
        {{"-q", "-h"}, false, "table error: The entered -q option is not supported.\n" + syntax, ""},
        {{"-s1", "-h"}, false, "table error: ", "s1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TableCommand cmd;
        CZQStringList list;
        list.AddStringToList("tmox");
        list.AddStringToList("table");
        for (const char* a : c.args) list.AddStringToList(a);
        EXPECT_EQ(c.ok, cmd.Parse(list));
        EXPECT_EQ(c.message, S(cmd.GetMessage()));
        EXPECT_EQ(c.selected, cmd.selected);
    }
    {
        TableCommand dashIsOption;
        dashIsOption.TakeLoneDashAsOption();
        CZQStringList args;
        Args(args, {"-"});
        EXPECT_FALSE(dashIsOption.Parse(args));
        EXPECT_EQ("table error: The entered - option is not supported.\n" + syntax, S(dashIsOption.GetMessage()));
    }
    TableCommand cmd;
    CZQStringList list;
    // The -z option is not in the command's table, yet it sets the server: the loop handles the
    // shared options itself. The second word from Args is "demo", which does not matter because
    // parsing starts at place 3.
    Args(list, {"-A", "-nBob", "-bMain", "file", "-zhost:4900"});
    ASSERT_TRUE(cmd.Parse(list));
    EXPECT_TRUE(cmd.all);
    EXPECT_EQ("Bob", S(cmd.name));
    EXPECT_EQ("Main", S(cmd.branch));
    EXPECT_EQ("file", cmd.item);
    EXPECT_EQ("host", S(cmd.GetServerAddress()));
    EXPECT_EQ("", S(cmd.GetHelpOutMessage()));
}

TEST(CommandOptionTable, WordsWithoutAHandlerAreTooManyArguments) {
    tmoxtest::TempHome home;
    struct Bare : TableCommand {
        bool Parse(const CZQStringList& list) override {
            BeginParse("bare");
            // An empty handler means that the command takes no words, and the loop then supplies
            // the error text itself. The flag in the table uses the member inherited from
            // TableCommand.
            return ParseOptionTable(list, 3, {OptFlag('a', all)}, WordHandler(), "help", "tmox bare\n");
        }
    } cmd;
    CZQStringList list;
    Args(list, {"-a", "word"});
    EXPECT_FALSE(cmd.Parse(list));
    EXPECT_EQ("bare error: Too many arguments.\n\nSyntax:\ntmox bare\n", S(cmd.GetMessage()));
}

// A command refusing -y, -z or a lone "-" says so in the table; those
// letters then reach its own handler (or the loop's text) instead of setting
// the logon and the server.
TEST(CommandOptionTable, LettersNotTakenGoToTheCommandsOwnHandler) {
    tmoxtest::TempHome home;
    struct Refusing : TableCommand {
        bool ownHandler = false;
        bool Parse(const CZQStringList& list) override {
            BeginParse("refusing");
            // Turns "-" into an option with the letter 0, which the table then lists as not taken.
            // Without this line the dash would go to the word handling and end as too many
            // arguments.
            m_loneDashIsOption = true;
            OptionHandler own;
            // Left empty, the handler leaves refused letters to the loop's standard text. When
            // set, it appends its own text and returns kOptionFailed, and the loop adds nothing to
            // it.
            if (ownHandler)
                own = [this](char, const CZQString&, const CZQString&) {
                    m_message.Append("Not here.\n");
                    return kOptionFailed;
                };
            // Only kLoopDone counts as success; any other outcome makes Parse false. No syntax
            // block is added on this path, which is why the expected messages end after the error.
            return RunOptionTable(list, 3, {OptFlag('a', all), OptNotTaken(0), OptNotTaken('y')}, WordHandler(),
                                  "help", own) == kLoopDone;
        }
    };
    struct Case {
        std::vector<const char*> args;
        bool ownHandler;
        bool ok;
        std::string message;
        std::string server;
    } cases[] = {
        {{"-a", "-zhost:1"}, false, true, "refusing error: ", "host"},
        {{"-Ybob"}, false, false, "refusing error: The entered -Y option is not supported.\n", ""},
        {{"-"}, false, false, "refusing error: The entered - option is not supported.\n", ""},
        // The letter after the dash is named, a dash too.
        {{"--bogus"}, false, false, "refusing error: The entered -- option is not supported.\n", ""},
        {{"--"}, false, false, "refusing error: The entered -- option is not supported.\n", ""},
        {{"-ybob"}, true, false, "refusing error: Not here.\n", ""},
        {{"-"}, true, false, "refusing error: Not here.\n", ""},
        {{"-q"}, true, false, "refusing error: Not here.\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Refusing cmd;
        cmd.ownHandler = c.ownHandler;
        CZQStringList list;
        list.AddStringToList("tmox");
        list.AddStringToList("refusing");
        for (const char* a : c.args) list.AddStringToList(a);
        EXPECT_EQ(c.ok, cmd.Parse(list));
        EXPECT_EQ(c.message, S(cmd.GetMessage()));
        EXPECT_EQ(c.server, S(cmd.GetServerAddress()));
        // Holds for -Ybob and -ybob as well: a refused letter must not have set the user name
        // before it was turned away.
        EXPECT_EQ("", S(cmd.GetUserName()));
    }
}

}  // namespace
