// tmox version against the development server, and tmox appleconv round
// trips of files with resource forks.
#include "cli/CMOXCLIVersion.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "foundation/containers/CZQStringList.h"
#include "platform/MacForkStore.h"
#include "platform/MacPackedForm.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;

// The program path is handed over apart from args, so callers give just the command word and its
// options. The result keeps exit code, standard output and standard error separate, which lets a
// test say on which stream a text appeared.
tmoxtest::ProgramResult Tmox(std::vector<std::string> args) {
    return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
}

using tmoxtest::Names;

// Builds the list Parse expects, shaped like a full command line: the program name first, the
// command second, and the caller's arguments from the third place on. In a call such as
// Parse(*Args(...)) the list lives until that statement ends, so it is already gone when the tests
// read the command's message.
std::unique_ptr<CZQStringList> Args(const char* command, const std::vector<std::string>& args) {
    std::unique_ptr<CZQStringList> owned(new CZQStringList());
    CZQStringList& list = *owned;
    list.AddStringToList(CZQString("tmox"));
    list.AddStringToList(CZQString(command));
    for (const std::string& a : args) list.AddStringToList(CZQString::fromUTF8(a.c_str()));
    return owned;
}

// ---------------------------------------------------------------- version

class VersionTest : public ::testing::Test {
protected:
    // The account set here must match the -y option that Version() sends. A failed ASSERT in a
    // helper leaves the helper and not the calling test, so the test goes on after a server that
    // did not start, with the failure recorded.
    void Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--user", "ann:pw"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    // Reads the port from the running server, so Start must come first. Extra options go after the
    // connection options.
    tmoxtest::ProgramResult Version(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"version", "-z127.0.0.1:" + std::to_string(m_server.port()),
                                         "-yann:pw"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Tmox(args);
    }
    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
};

TEST_F(VersionTest, ShowsClientAndServerVersions) {
    Start();
    auto r = Version();
    EXPECT_EQ(0, r.exitCode) << r.err;
    // The whole output is compared, so this also fixes the order of the two lines, the two spaces
    // after each colon and the blank line at the end.
    EXPECT_EQ(
        "Command-line client version:  2018.2.0 Build 06 (Linux/x86-64)\n"
        "Tavrin MOX server version:  Tavrin MOX development server\n\n",
        r.out);
    EXPECT_EQ("", r.err);
}

TEST_F(VersionTest, UnansweredAboutTextStillShowsTheClientLine) {
    Start({"--fault", "error-type=121"});
    auto r = Version();
    EXPECT_EQ(1, r.exitCode);
    // The client line and the closing blank line stay, while the server line is left out
    // completely instead of being printed empty. The exit code still reports the failure.
    EXPECT_EQ("Command-line client version:  2018.2.0 Build 06 (Linux/x86-64)\n\n", r.out);
    EXPECT_FALSE(r.err.empty());
}

TEST_F(VersionTest, WithoutAServerTheApplicationPrintsTheClientVersion) {
    // Start has not run and no -z is given, so the program has no server to ask.
    auto r = Tmox({"version"});
    EXPECT_EQ(1, r.exitCode);
    // This line has one space after the colon and ends with one line feed; the line printed with a
    // server connection has two spaces. The exact comparison keeps the two forms apart.
    EXPECT_EQ("Command-line client version: 2018.2.0 Build 06 (Linux/x86-64)\n", r.out);
    EXPECT_TRUE(Has(r.err, "setclient command.")) << r.err;
    // A refused logon also prints the client line.
    Start();
    // Calls Tmox directly because Version() would add the right password, and here the wrong one
    // has to be the one sent.
    r = Tmox({"version", "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:bad"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.out, "Command-line client version: 2018.2.0")) << r.out;
    EXPECT_TRUE(Has(r.err, "Error connecting to the Tavrin MOX server to determine its version number:"))
        << r.err;
}

TEST(VersionParse, OptionsAndRefusals) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        bool ok;
        // Searched for anywhere in the command's message, and just for rows that must fail;
        // accepted rows leave it empty.
        const char* message;
    } rows[] = {
        {{}, true, ""},
        {{"-z127.0.0.1:4000", "-yann:pw"}, true, ""},
        {{"extra"}, false, "version error: Unknown argument: extra.\n\nSyntax:\ntmox version [-h]"},
        {{"-q"}, false, "version error: The entered -q option is not supported.\n\nSyntax:\n"},
        {{"-z127.0.0.1:"}, false, "Port number of server expected."},
        {{"-z/no/such.xml"},
         false,
         "version error: Specified server settings file not found [/no/such.xml]."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.empty() ? "(none)" : row.args[0]);
        std::unique_ptr<CMOXCLICommand> command(CreateCommand(CZQString("version")));
        // Checks the type the factory chose, and also covers a null command, since the cast then
        // gives null too. It has to be an ASSERT because the lines below dereference the command.
        ASSERT_NE(nullptr, dynamic_cast<CMOXCLIVersion*>(command.get()));
        // Both questions are asked before Parse, so the answers belong to the kind of command and
        // hold for refused arguments as well.
        EXPECT_TRUE(command->IsVersion());
        EXPECT_TRUE(command->IsCommandServerRelated());
        EXPECT_EQ(row.ok, command->Parse(*Args("version", row.args)));
        if (!row.ok) {
            EXPECT_TRUE(Has(command->GetMessage().GetSafeStringPtr(), row.message))
                << command->GetMessage().GetSafeStringPtr();
        }
    }
    // The help text is checked through the program itself, not through Parse, so the path from
    // option to standard output is covered too.
    auto r = Tmox({"version", "-h"});
    EXPECT_TRUE(Has(r.out, "Display the Tavrin MOX server and command line interface version numbers."))
        << r.out;
    EXPECT_TRUE(Has(r.out, "-y:   Tavrin MOX username and password.")) << r.out;
}

// ---------------------------------------------------------------- appleconv

TEST(AppleConvParse, ArgumentsDirectionAndRefusals) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        bool ok;
        // Encoding is the default, and the last direction option wins: -d -e encodes, -e -dxyz
        // decodes. The rows also show that the option letter may be a capital, that letters after
        // it are ignored and that it may stand between the two file names. Checked for accepted
        // rows only.
        bool encode;
        const char* message;
    } rows[] = {
        {{"in", "out"}, true, true, ""},
        {{"-d", "in", "out"}, true, false, ""},
        {{"in", "-D", "out"}, true, false, ""},
        {{"-d", "-e", "in", "out"}, true, true, ""},
        {{"-e", "-dxyz", "in", "out"}, true, false, ""},
        {{},
         false,
         true,
         "appleconv error: \nSyntax:\ntmox appleconv [-h] -d|-e inputfile outputfile [+u]\n\n"},
        {{"in"}, false, true, "appleconv error: \nSyntax:\n"},
        {{"a", "b", "c"}, false, true, "appleconv error: Too many arguments.\n\nSyntax:\n"},
        {{"-x", "a", "b"}, false, true, "appleconv error: The entered option is not supported.\n\nSyntax:\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.empty() ? "(none)" : row.args[0]);
        std::unique_ptr<CMOXCLICommand> command(CreateCommand(CZQString("appleconv")));
        // A second, typed view of the object that command owns, needed for IsEncode; it must not
        // be deleted.
        auto* conv = dynamic_cast<CMOXCLIAppleConv*>(command.get());
        ASSERT_NE(nullptr, conv);
        // The opposite of the version command: a conversion works on local files and needs no
        // connection.
        EXPECT_FALSE(conv->IsCommandServerRelated());
        EXPECT_EQ(row.ok, conv->Parse(*Args("appleconv", row.args)));
        if (row.ok) {
            EXPECT_EQ(row.encode, conv->IsEncode());
        } else {
            // The message is cut to the length of the expected text, so the text must match from
            // the first character while the rest of the syntax help stays open. A message shorter
            // than expected fails as well.
            EXPECT_EQ(row.message,
                      std::string(conv->GetMessage().GetSafeStringPtr()).substr(0, strlen(row.message)));
        }
    }
    auto r = Tmox({"appleconv", "-h"});
    EXPECT_TRUE(Has(r.out, "Encode/decode a Mac Binary file to/from AppleSingle format.")) << r.out;
}

class AppleConvTest : public ::testing::Test {
protected:
    // A file with data, a resource fork and Finder information.
    std::string MakeMacFile(const std::string& name, const std::string& data, const std::string& fork) {
        // The data is written first, and the Finder information and resource fork are then added
        // to the path that results.
        const std::string path = m_dir.write(name, data);
        std::string error;
        // EXPECT is used because ASSERT can't appear in a function that returns a value. The same
        // holds for Entries below.
        EXPECT_TRUE(tmoxmac::WriteForkInfo(path, m_finder, fork, &error)) << error;
        return path;
    }
    // Takes an image apart in memory. The entries hold an offset and a length into the image, not
    // the bytes themselves, so the same image has to be passed on to Entry.
    static std::vector<tmoxmac::PackedEntry> Entries(const std::string& image, uint32_t* magic) {
        std::vector<tmoxmac::PackedEntry> entries;
        EXPECT_TRUE(tmoxmac::ParsePackedForm(reinterpret_cast<const uint8_t*>(image.data()), image.size(),
                                             entries, nullptr));
        // An image under four bytes leaves magic untouched, so the caller sets it to a start value
        // first.
        if (magic && image.size() >= 4)
            *magic = tmoxmac::ReadBE32(reinterpret_cast<const uint8_t*>(image.data()));
        return entries;
    }
    static std::string Entry(const std::string& image, const std::vector<tmoxmac::PackedEntry>& entries,
                             uint32_t id) {
        const tmoxmac::PackedEntry* e = tmoxmac::FindEntry(entries, id);
        // The marker makes a missing entry differ from one that is present but empty.
        return e ? image.substr(e->offset, e->length) : std::string("<none>");
    }
    void ExpectForks(const std::string& path, const std::string& fork) {
        tmoxmac::ForkInfo info;
        ASSERT_TRUE(tmoxmac::GetForkInfo(path, info, nullptr));
        // Compares the full array by bytes, since the Finder information contains zero bytes that
        // would end a string comparison early.
        EXPECT_EQ(0, std::memcmp(info.finderInfo, m_finder, sizeof m_finder));
        std::string stored;
        ASSERT_TRUE(tmoxmac::ReadResourceFork(path, stored, nullptr));
        EXPECT_EQ(fork, stored);
    }

    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_dir;
    // Twelve bytes are given and the other twenty are zero. The values are not zero throughout, so
    // lost or cleared information shows up in the comparisons.
    uint8_t m_finder[32] = {'T', 'E', 'X', 'T', 'm', 'o', 'x', '!', 0, 1, 2, 3};
};

TEST_F(AppleConvTest, EncodeAndDecodeRoundTrip) {
    struct Row {
        const char* name;
        // The first row passes its length, 10, because the data has a zero byte in the middle and
        // would otherwise be cut to four bytes.
        std::string data;
        std::string fork;
        // The form depends on the data: a file with data becomes AppleSingle with four entries
        // (name, Finder information, resource fork, data), and a file without data becomes
        // AppleDouble with the first three.
        uint32_t magic;
        size_t entries;
    } rows[] = {
        {"both.bin", std::string("data\0fork\n", 10), "RSRC-bytes", tmoxmac::kMagicAppleSingle, 4},
        {"rsrc-only", "", std::string(5000, 'r'), tmoxmac::kMagicAppleDouble, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string source = MakeMacFile(row.name, row.data, row.fork);
        const std::string image = m_dir.file(std::string(row.name) + ".as");
        // Neither -d nor -e: encode.
        auto r = Tmox({"appleconv", source, image});
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ("Encode ok.\n\n", r.out);
        const std::string bytes = tmoxtest::TempDir::read(image);
        uint32_t magic = 0;
        const auto entries = Entries(bytes, &magic);
        EXPECT_EQ(row.magic, magic);
        EXPECT_EQ(row.entries, entries.size());
        // The stored name is the bare file name, although the program was given the full path of
        // the source.
        EXPECT_EQ(row.name, Entry(bytes, entries, tmoxmac::kEntryRealName));
        EXPECT_EQ(row.fork, Entry(bytes, entries, tmoxmac::kEntryResourceFork));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_finder), 32),
                  Entry(bytes, entries, tmoxmac::kEntryFinderInfo));
        if (!row.data.empty()) {
            EXPECT_EQ(row.data, Entry(bytes, entries, tmoxmac::kEntryDataFork));
        }

        // Decoding names the file after the output path, not the stored name.
        tmoxtest::TempDir out;
        // A fresh folder, so the listing of names below shows exactly what decoding created.
        const std::string target = out.file("restored");
        r = Tmox({"appleconv", "-d", image, target});
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ("Decode ok.\n\n", r.out);
        EXPECT_EQ(row.data, tmoxtest::TempDir::read(target));
        ExpectForks(target, row.fork);
        // The resource fork and Finder information land in a companion file with the prefix "._"
        // beside the data file, and no temporary file remains.
        EXPECT_EQ((std::vector<std::string>{"._restored", "restored"}), Names(out.path()));
    }
}

TEST_F(AppleConvTest, DecodingReplacesAnExistingFile) {
    const std::string source = MakeMacFile("a", "new data", "fork");
    const std::string image = m_dir.file("a.as");
    ASSERT_EQ(0, Tmox({"appleconv", "-e", source, image}).exitCode);
    // The old text has 28 characters and the new one 8, so writing over it without shortening the
    // file would leave an old tail behind.
    const std::string target = m_dir.write("old", "old contents that are longer");
    auto r = Tmox({"appleconv", "-d", image, target});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("new data", tmoxtest::TempDir::read(target));
    ExpectForks(target, "fork");
}

TEST_F(AppleConvTest, FailuresNameTheStepAndLeaveNothingBehind) {
    // An image without a name entry, one whose name would climb out, and bytes
    // that are no image at all.
    std::string noName, climbing;
    // Images are built directly here because the encoder stores the source file's name, and these
    // cases need no name or one with a path in it.
    ASSERT_TRUE(tmoxmac::BuildPackedForm(
        tmoxmac::kMagicAppleSingle,
        {{tmoxmac::kEntryFinderInfo, std::string(32, '\0')}, {tmoxmac::kEntryDataFork, "data"}}, noName));
    ASSERT_TRUE(tmoxmac::BuildPackedForm(tmoxmac::kMagicAppleSingle,
                                         {{tmoxmac::kEntryRealName, "../escaped"},
                                          {tmoxmac::kEntryFinderInfo, std::string(32, '\0')},
                                          {tmoxmac::kEntryDataFork, "data"}},
                                         climbing));
    // Two bytes short of a complete image. The full image decodes successfully further down, so
    // the refusal comes from the missing bytes and not from the stored name.
    std::string truncated = climbing.substr(0, climbing.size() - 2);
    const std::string noNamePath = m_dir.write("noname.as", noName);
    const std::string climbingPath = m_dir.write("climb.as", climbing);
    const std::string truncatedPath = m_dir.write("short.as", truncated);
    const std::string junkPath = m_dir.write("junk.as", "not an AppleSingle image at all, just text");
    // A readable input, so that in its row the output path is the part that fails.
    const std::string plain = m_dir.write("plain.txt", "plain");

    tmoxtest::TempDir out;
    struct Row {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{"-e", m_dir.file("missing"), out.file("x")}, "Error doing AppleSingle encoding.\n"},
        {{"-e", plain, out.file("no/such/folder/x")}, "Error opening output file.\n"},
        {{"-d", m_dir.file("missing"), out.file("x")}, "Error reading input file.\n"},
        {{"-d", junkPath, out.file("x")}, "Error doing AppleSingle decoding.\n"},
        {{"-d", noNamePath, out.file("x")}, "Error doing AppleSingle decoding.\n"},
        {{"-d", truncatedPath, out.file("x")}, "Error doing AppleSingle decoding.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[1]);
        // The row is const, so its arguments are copied before the command word goes in front.
        std::vector<std::string> args = row.args;
        args.insert(args.begin(), "appleconv");
        auto r = Tmox(args);
        // The program adds one line feed after the message, so "Error reading input file." is
        // followed by a line end and an empty line.
        EXPECT_EQ(row.message + std::string("\n"), r.err);
        EXPECT_EQ("", r.out);
        // The output folder is shared by the rows and must be empty after each run; a partly
        // written target from one row would show at once.
        EXPECT_TRUE(Names(out.path()).empty());
    }
    // The stored name never decides where the file goes.
    tmoxtest::TempDir inner;
    auto r = Tmox({"appleconv", "-d", climbingPath, inner.file("kept")});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // There is no "._kept" beside the file, unlike in the round trip, because this image has no
    // resource fork and its Finder information is all zeros.
    EXPECT_EQ((std::vector<std::string>{"kept"}), Names(inner.path()));
    EXPECT_TRUE(Names(out.path()).empty());
    EXPECT_EQ("data", tmoxtest::TempDir::read(inner.file("kept")));
}

TEST_F(AppleConvTest, RunsWithoutAnyServerSettings) {
    const std::string source = MakeMacFile("s", "x", "y");
    // No -z or -y is given and no server was started, yet the command must succeed without
    // complaint. The version command in the same situation exits with 1.
    auto r = Tmox({"appleconv", source, m_dir.file("s.as")});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.err);
}

}  // namespace
