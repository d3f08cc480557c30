// tmox setclient: what each option stores, the listing, and that later
// commands read what it stored.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "cli/CMOXCLICommand.h"
#include "foundation/text/CZQString.h"
#include "foundation/text/PasswordScrambler.h"
#include "protocol/CVRPublicKeyCrypt.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using Settings = std::map<std::string, std::string>;

tmoxtest::ProgramResult Tmox(std::vector<std::string> args) {
    return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
}

std::string SettingsPath(const tmoxtest::TempHome& home) {
    return home.path() + "/.corvane/vrmoxclient.conf";
}

Settings ReadSettings(const tmoxtest::TempHome& home) { return tmoxtest::SettingsPairs(SettingsPath(home)); }

void WriteSettings(const tmoxtest::TempHome& home, const std::string& text) {
    ::mkdir((home.path() + "/.corvane").c_str(), 0700);
    FILE* f = std::fopen(SettingsPath(home).c_str(), "w");
    ASSERT_NE(nullptr, f);
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

using tmoxtest::Has;

TEST(SetClient, EachOptionStoresItsKeys) {
    struct Row {
        std::vector<std::string> args;
        Settings expected;                // keys that must hold these values
        std::vector<std::string> absent;  // keys that must not exist
    } rows[] = {
        {{"-w-"}, {{"EOLFormat", "1"}}, {}},
        {{"-w"}, {{"EOLFormat", "0"}}, {}},
        {{"-wmacappend"}, {{"EOLFormat", "5"}}, {}},
        {{"-o"}, {{"OverrideHostname", ""}}, {}},
        {{"-o-"}, {{"OverrideHostname", ""}}, {}},
        {{"-oBuildBox"}, {{"OverrideHostname", "BuildBox"}}, {}},
        {{"-p"}, {{"ProxyUserOption", "0"}}, {"ProxySpecificName"}},
        {{"-p-"}, {{"ProxyUserOption", "2"}}, {"ProxySpecificName"}},
        {{"-pEdge"}, {{"ProxyUserOption", "1"}, {"ProxySpecificName", "Edge"}}, {}},
        {{"-c"}, {{"Compression", "on"}}, {}},
        {{"-c-"}, {{"Compression", "off"}}, {}},
        {{"-i"}, {{"CLIUseIntegratedDiffMerge", "true"}}, {}},
        {{"-r"}, {{"CheckInFileDefault_HandleLocal", "Remove local copy"}}, {}},
        {{"-r-"}, {{"CheckInFileDefault_HandleLocal", "Get file after check in"}}, {}},
        {{"-U"}, {{"CheckInFileDefault_AllowNull", "true"}}, {}},
        {{"-s-"}, {{"ProxyCompressFiles", "false"}}, {}},
        {{"-a256"}, {{"GuiffyCLIMaxSize", "256"}}, {}},
        {{"-a32767"}, {{"GuiffyCLIMaxSize", "32767"}}, {}},
        {{"-a-3"}, {{"GuiffyCLIMaxSize", "-3"}}, {}},
        {{"-j/opt/java"}, {{"JavaRuntimePath", "/opt/java"}}, {}},
        {{"-g/opt/guiffy"}, {{"GuiffyPath", "/opt/guiffy"}}, {}},
        {{"-d'/usr/bin/diff' %1 %2"}, {{"DiffUtility", "\"/usr/bin/diff\" %1 %2"}}, {}},
        {{"-mdiff3 -m %3 %1 %2"}, {{"MergeUtility", "diff3 -m %3 %1 %2"}}, {}},
        {{"-z10.1.2.3:4912"},
         {{"ServerAddress", "10.1.2.3"}, {"ServerPort", "4912"}, {"ServerPublicKey", ""}},
         {}},
        {{"-yann:pw"},
         {{"Username", "ann"}, {"UseSSO", "false"}, {"UseExAuth", "false"}, {"SaveLogonSettings", "true"}},
         {}},
        {{"-y=/opt/auth"},
         {{"UseExAuth", "true"},
          {"UseSSO", "false"},
          {"ExAuthDir", "/opt/auth"},
          {"SaveLogonSettings", "true"}},
         {}},
        {{"-x"}, {}, {"SupportUnicodeOutput", "EOLFormat"}},
        // The last of two values is written once.
        {{"-w", "-wUnix"}, {{"EOLFormat", "1"}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0]);
        tmoxtest::TempHome home;
        std::vector<std::string> args = row.args;
        args.insert(args.begin(), "setclient");
        auto r = Tmox(args);
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ("", r.err);
        EXPECT_TRUE(Has(r.out, "Use integrated diff/merge?     ")) << r.out;
        const Settings stored = ReadSettings(home);
        for (const auto& kv : row.expected) {
            auto it = stored.find(kv.first);
            ASSERT_NE(stored.end(), it) << kv.first;
            EXPECT_EQ(kv.second, it->second) << kv.first;
        }
        for (const std::string& key : row.absent) EXPECT_EQ(0u, stored.count(key)) << key;
    }
}

TEST(SetClient, PasswordIsStoredScrambledInAPrivateFileAndNeverShown) {
    tmoxtest::TempHome home;
    const std::string secret = "Sesame-4711";
    auto r = Tmox({"setclient", "-yann:" + secret});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_FALSE(Has(r.out + r.err, secret));
    EXPECT_TRUE(Has(r.out, "Logon username =               ann\n")) << r.out;

    const std::string file = tmoxtest::TempDir::read(SettingsPath(home));
    EXPECT_FALSE(Has(file, secret));
    const Settings stored = ReadSettings(home);
    ASSERT_EQ(1u, stored.count("Password"));
    CZQString plain;
    DecryptString(stored.at("Password").c_str(), plain, kCLISettingsPasswordKey);
    EXPECT_EQ(secret, plain.GetSafeStringPtr());
    EXPECT_GE(stored.at("Password").size(), 128u * 2);

    struct stat st;
    ASSERT_EQ(0, ::stat(SettingsPath(home).c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    ASSERT_EQ(0, ::stat((home.path() + "/.corvane").c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);

    // Listing again shows neither the password nor its scrambled form.
    r = Tmox({"sc"});
    EXPECT_FALSE(Has(r.out + r.err, secret));
    EXPECT_FALSE(Has(r.out + r.err, stored.at("Password").substr(0, 16)));
}

TEST(SetClient, SingleSignOnAndBareLogonKeepTheStoredUserAndPassword) {
    tmoxtest::TempHome home;
    ASSERT_EQ(0, Tmox({"setclient", "-yann:pw1"}).exitCode);
    const std::string scrambledBefore = ReadSettings(home).at("Password");

    auto r = Tmox({"setclient", "-y+"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    Settings s = ReadSettings(home);
    EXPECT_EQ("ann", s.at("Username"));
    CZQString plain;
    DecryptString(s.at("Password").c_str(), plain, kCLISettingsPasswordKey);
    EXPECT_EQ(std::string("pw1"), plain.GetSafeStringPtr());
    EXPECT_EQ("true", s.at("UseSSO"));
    EXPECT_EQ("false", s.at("UseExAuth"));
    EXPECT_EQ("true", s.at("SaveLogonSettings"));
    EXPECT_TRUE(Has(r.out, "Support Single Sign-On?        Yes\n")) << r.out;
    EXPECT_FALSE(scrambledBefore.empty());

    // With no user and no password, a bare -y says the logon is not saved.
    tmoxtest::TempHome empty;
    r = Tmox({"setclient", "-y"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    s = ReadSettings(empty);
    EXPECT_EQ("", s.at("Username"));
    EXPECT_EQ("false", s.at("SaveLogonSettings"));
    EXPECT_EQ("false", s.at("UseSSO"));
}

TEST(SetClient, ListingShowsStoredValuesInItsOrder) {
    tmoxtest::TempHome home;
    auto r = Tmox({"setclient", "-d'/usr/bin/diff' %1 %2", "-wWindowsAppend", "-z127.0.0.1:9999", "-yann:pw",
                   "-c-", "-u", "-r", "-pEdge", "-s", "-oBox"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string expected =
        "Use integrated diff/merge?     No\n"
        "Diff utility =                 \"/usr/bin/diff\" %1 %2\n"
        "Merge utility =                <not set>\n"
        "End of line format =           Windows (CR/LF), Append extra EOL\n"
        "Server address =               127.0.0.1\n"
        "Server port =                  9999\n"
        "Public key fingerprint =       <not set>\n"
        "Logon username =               ann\n"
        "Compression =                  off\n"
        "Update unchanged on Check In?  Yes\n"
        "Handle local file on Check In? Remove local copy\n"
        "Support Single Sign-On?        No\n"
        "Support External Authentication?        No\n"
        "External authentication plugin directory        <not set>\n"
        "Use proxy server:              Edge\n"
        "Compress file transfers from proxy server?   Yes\n"
        "Override local computer name:  Box\n";
    EXPECT_EQ(expected + "\n", r.out);

    // Alone it lists the same and changes nothing.
    const std::string before = tmoxtest::TempDir::read(SettingsPath(home));
    r = Tmox({"setclient"});
    EXPECT_EQ(expected + "\n", r.out);
    EXPECT_EQ(before, tmoxtest::TempDir::read(SettingsPath(home)));

    // -p- switches the proxy off and keeps the stored name.
    r = Tmox({"setclient", "-p-"});
    EXPECT_TRUE(Has(r.out, "Use proxy server?              No\n")) << r.out;
    EXPECT_EQ("Edge", ReadSettings(home).at("ProxySpecificName"));
}

TEST(SetClient, ListingOfIntegratedToolOlderEolKeyAndPublicKey) {
    CVRPublicKeyCrypt_RSA server(false);
    ASSERT_TRUE(server.GenerateKeyPair());
    CZQString publicKey;
    server.GetPublicKeyString(publicKey);
    CVRRSAKeyExchanger loaded(true);
    ASSERT_TRUE(loaded.SetPublicKeyFromString(publicKey));
    CZQString fingerprint;
    loaded.GetPublicKeyFingerPrint(fingerprint);

    struct Row {
        std::string settings;
        std::vector<std::string> lines;
        std::vector<std::string> notShown;
    } rows[] = {
        {"CLIUseIntegratedDiffMerge:true\nGuiffyCLIMaxSize:512\nDiffUtility:mydiff %1 %2\n",
         {"Use integrated diff/merge?     Yes\n", "Java runtime path =            <not set>\n",
          "Guiffy path =                  <not set>\n", "Allow Guiffy to use RAM up to =512\n"},
         {"Diff utility", "mydiff"}},
        {"WindowsTextFormat:TRUE\n", {"End of line format =           Windows (CR/LF)\n"}, {}},
        {"WindowsTextFormat:no\n", {"End of line format =           Unix (LF)\n"}, {}},
        {"EOLFormat:2\nWindowsTextFormat:true\n", {"End of line format =           Mac (CR)\n"}, {}},
        {"EOLFormat:9\n", {"End of line format =           Unknown\n"}, {}},
        {"ProxyUserOption:1\n", {"Use proxy server:              <not set>\n"}, {}},
        {"ServerPublicKey:" + std::string(publicKey.GetSafeStringPtr()) + "\n",
         {"Public key fingerprint =       " + std::string(fingerprint.GetSafeStringPtr()) + "\n"},
         {std::string(publicKey.GetSafeStringPtr()).substr(0, 40)}},
        {"ServerPublicKey:not a key\n", {"Public key fingerprint =       <invalid key>\n"}, {"not a key"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.settings.substr(0, 30));
        tmoxtest::TempHome home;
        WriteSettings(home, row.settings);
        auto r = Tmox({"setclient"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        for (const std::string& line : row.lines) EXPECT_TRUE(Has(r.out, line)) << line << "\n" << r.out;
        for (const std::string& text : row.notShown) EXPECT_FALSE(Has(r.out, text)) << text;
    }
}

TEST(SetClient, RefusedOptionsWriteNothing) {
    struct Row {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{"foo"}, "setclient error: Unknown argument: foo.\n"},
        {{"-c", "-q"}, "setclient error: The entered -q option is not supported.\n"},
        {{"-wDos"}, "Incorrect file end-of-line format type."},
        {{"-dmydiff %2 %1"}, "setclient error: "},
        {{"-mmerge %1"}, "setclient error: "},
        {{"-aabc"}, "Guiffy RAM"},
        // A signed 16-bit setting: a wider number would be stored as another.
        {{"-a40000"}, "setclient error: Guiffy RAM expects a valid number.\n"},
        {{"-a32768"}, "setclient error: Guiffy RAM expects a valid number.\n"},
        {{"-c+"}, "Incorrect option format of Compression enabled."},
        {{"-z127.0.0.1:"}, "Port number of server expected."},
        {{"-z/no/such/settings.xml"},
         "setclient error: Specified server settings file not found [/no/such/settings.xml]."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0]);
        tmoxtest::TempHome home;
        std::vector<std::string> args = row.args;
        args.insert(args.begin(), "setclient");
        auto r = Tmox(args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_TRUE(Has(r.err, row.message)) << r.err;
        EXPECT_TRUE(Has(r.err, "\nSyntax:\ntmox setclient [-dDiffUtility]")) << r.err;
        EXPECT_EQ("", r.out);
        EXPECT_TRUE(ReadSettings(home).empty());
    }
}

TEST(SetClient, HelpShowsQuotedExamples) {
    tmoxtest::TempHome home;
    auto r = Tmox({"setclient", "-h"});
    EXPECT_TRUE(Has(r.out, "tmox setclient -d\"/usr/bin/diff %1 %2\"")) << r.out;
    EXPECT_TRUE(Has(r.out, "-m:   Full path to the merge utility.")) << r.out;
    EXPECT_TRUE(Has(r.out, "Shortcut command: sc")) << r.out;
    EXPECT_FALSE(Has(r.out, "`"));
    EXPECT_FALSE(Has(r.out, "USEROPTIONPARAMETER"));
    EXPECT_TRUE(ReadSettings(home).empty());
}

TEST(SetClient, FailedWritesAreReportedWithoutAListing) {
    tmoxtest::TempHome home;
    // A file where the settings folder belongs: nothing can be written.
    FILE* f = std::fopen((home.path() + "/.corvane").c_str(), "w");
    ASSERT_NE(nullptr, f);
    std::fclose(f);
    auto r = Tmox({"setclient", "-dmydiff %1 %2", "-wUnix", "-yann:pw"});
    EXPECT_TRUE(Has(r.err, "setclient error: Cannot set the diff utility.\n")) << r.err;
    EXPECT_TRUE(Has(r.err, "setclient error: Cannot set the text file end of line format option.\n"))
        << r.err;
    EXPECT_TRUE(Has(r.err, "setclient error: Cannot set the password for server.\n")) << r.err;
    // Each failed write says which setting, and nothing more.
    for (size_t at = 0, end; at < r.err.size(); at = end + 1) {
        end = r.err.find('\n', at);
        if (end == std::string::npos) end = r.err.size();
        if (end > at) {
            EXPECT_EQ(0, r.err.compare(at, 27, "setclient error: Cannot set")) << r.err;
        }
    }
    EXPECT_FALSE(Has(r.out, "Use integrated diff/merge?")) << r.out;
    EXPECT_FALSE(Has(r.out + r.err, ":pw"));
    EXPECT_EQ(1, r.exitCode);
}

// A settings file that begins with a UTF-16 mark before UTF-8 text takes
// the new settings and keeps the user's; one in UTF-16 is written back as
// UTF-8 with the user's settings and the new one, whatever its bytes.
TEST(SetClient, AWideOrMarkedSettingsFileKeepsTheUsersSettings) {
    {
        tmoxtest::TempHome home;
        WriteSettings(home, "\xFF\xFEMyNote:kept\n");
        auto r = Tmox({"setclient", "-z127.0.0.1:4900", "-yann:pw"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        const Settings after = ReadSettings(home);
        EXPECT_EQ("kept", after.at("MyNote"));
        EXPECT_EQ("ann", after.at("Username"));
        EXPECT_EQ("127.0.0.1", after.at("ServerAddress"));
    }
    {
        tmoxtest::TempHome home;
        WriteSettings(home, "");
        std::string wide = "\xFF\xFE";
        for (char c : std::string("MyNote:kept\n")) wide += std::string(1, c) + '\0';
        FILE* f = std::fopen(SettingsPath(home).c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(wide.data(), 1, wide.size(), f);
        std::fclose(f);
        auto r = Tmox({"setclient", "-dcaf\xE9 %1 %2"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ("MyNote:kept\nDiffUtility:caf\xE9 %1 %2\n", tmoxtest::TempDir::read(SettingsPath(home)));
    }
}

TEST(SetClient, LaterCommandsConnectWithTheStoredServerAndLogon) {
    tmoxtest::TempHome home;
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:pw-9"})) << server.error();
    auto r = Tmox({"setclient", "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw-9"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // No -z and no -y: the address, port, user and password come from the file.
    r = Tmox({"version"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "Tavrin MOX server version: ")) << r.out << r.err;

    // A wrong stored password is what the server sees.
    ASSERT_EQ(0, Tmox({"sc", "-yann:wrong"}).exitCode);
    r = Tmox({"version"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_FALSE(Has(r.out, "Tavrin MOX server version:")) << r.out;
}

}  // namespace
