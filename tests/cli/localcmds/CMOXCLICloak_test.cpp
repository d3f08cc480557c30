// tmox cloak, uncloak and lscloak against the development server.
#include "cli/CMOXCLICloak.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "records/CMOXClientHiddenFile.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestGetRepositoryTree.h"
#include "protocol/CMOXRequestProperty.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;

std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// What cloak and lscloak send, byte for byte: the repository's look-up,
// and the mainline names the listing keeps to.
TEST(CloakRequests, OnTheWire) {
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server({"--line", "mainline Main", "--line", "repo Main/Sub/Deep"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    const std::vector<std::vector<std::string>> runs = {
        {"cloak", "-pmain/sub/deep", "-bmain"}, {"cloak", "-pMain", "-bMain"}, {"lscloak"}};
    for (std::vector<std::string> run : runs) {
        run = server.Args(run);
        tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), run);
    }
    const std::vector<std::string> sentProperty = {
        "080000006d61696e2f737562040000006d61696e04000000646565700000000000000000000000000001000000000100"
            "0000010000000100000000010101010100010101010000000100000001",
    };
    EXPECT_EQ(sentProperty, record.All(CMOXRequestProperty::kType));
    const std::vector<std::string> sentGetBaseRepositoryList = {
        "00",
    };
    EXPECT_EQ(sentGetBaseRepositoryList, record.All(CMOXRequestGetBaseRepositoryList::kType));
}

class CloakTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--user", "bob:pw", "--line", "mainline Main",
                                    "--line", "repo Main/Sub/Deep", "--line", "repo Main/Other", "--line",
                                    "mainline Second", "--line", "repo Second/x", "--line",
                                    "branch TwentyByteBranchName Main", "--line", "branch Dev Main"}))
            << m_server.error();
    }
    // Runs tmox as user in folder (the current folder when empty).
    tmoxtest::ProgramResult Run(std::vector<std::string> args, const std::string& user = "ann",
                                const std::string& folder = "") {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-y" + user + ":pw");
        if (folder.empty()) return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
        std::string line = "cd " + Quoted(folder) + " && exec " + Quoted(tmoxtest::TmoxProgramPath());
        for (const std::string& a : args) line += " " + Quoted(a);
        return tmoxtest::RunProgram("/bin/sh", {"-c", line});
    }
    std::string List(const std::string& user = "ann") {
        auto r = Run({"lscloak"}, user);
        EXPECT_EQ(0, r.exitCode) << r.err;
        return r.out;
    }

    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
};

TEST_F(CloakTest, CloakListAndUncloak) {
    EXPECT_EQ("There are no cloaked repositories.\n\n", List());
    // Typed in another case: stored as the server spells it.
    auto r = Run({"cloak", "-pmain/sub", "-bmain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("Repository cloaked: Main/Sub\nIn branch: Main\n", r.out);
    EXPECT_EQ("Cloaked repositories:\nMain                Main/Sub\n\n", List());
    const std::string settings = tmoxtest::TempDir::read(m_home.path() + "/.corvane/vrmoxclient.conf");
    EXPECT_TRUE(Has(settings, "CloakedRepo1:Main/Sub\n")) << settings;
    EXPECT_TRUE(Has(settings, "CloakedUser1:ann\n")) << settings;

    r = Run({"uck", "-pMain/Sub", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("Repository uncloaked: Main/Sub\nIn branch: Main\n", r.out);
    EXPECT_EQ("There are no cloaked repositories.\n\n", List());
}

TEST_F(CloakTest, ParentAndChildCloaks) {
    ASSERT_EQ(0, Run({"ck", "-pMain/Sub", "-bMain"}).exitCode);
    auto r = Run({"ck", "-pMain/Sub/Deep", "-bMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("This repository is already cloaked.\n", r.err);

    r = Run({"uncloak", "-pMain/Sub/Deep", "-bMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ(
        "uncloak error: The selected repository is not the parent cloaked repository.\n"
        "The parent cloaked repository is: Main/Sub\n"
        "Use:\n  tmox uncloak -pMain/Sub\nto uncloak this repository.\n",
        r.err);
    ASSERT_EQ(0, Run({"uncloak", "-pMain/Sub", "-bMain"}).exitCode);

    // A child first, then its parent: only the parent's cloak stays.
    ASSERT_EQ(0, Run({"ck", "-pMain/Sub/Deep", "-bMain"}).exitCode);
    ASSERT_EQ(0, Run({"ck", "-pMain/Sub", "-bMain"}).exitCode);
    EXPECT_EQ("Cloaked repositories:\nMain                Main/Sub\n\n", List());
}

TEST_F(CloakTest, RefusalsNameTheReason) {
    ASSERT_EQ(0, Run({"ck", "-pMain/Sub", "-bMain"}).exitCode);
    tmoxtest::TempDir plain;
    struct Row {
        std::vector<std::string> args;
        std::string folder;
        const char* err;
    } rows[] = {
        {{"cloak", "-pMain", "-bMain"}, "", "cloak error: Can not cloak root repositories.\n"},
        {{"cloak", "-pMain/Nope", "-bMain"}, "", "cloak error: That repository doesn't exist.\n"},
        {{"cloak", "-pMain/Other", "-bNoBranch"}, "", "cloak error: That repository doesn't exist.\n"},
        {{"cloak", "-bMain"},
         plain.path(),
         "cloak error: Could not determine current branch and repository name.\n"},
        {{"uncloak", "-pMain/Other", "-bMain"}, "", "The selected repository is not cloaked.\n"},
        // Cloaks are kept per branch.
        {{"uncloak", "-pMain/Sub", "-bDev"}, "", "The selected repository is not cloaked.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[1]);
        auto r = Run(row.args, "ann", row.folder);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ(row.err, r.err);
        EXPECT_EQ("", r.out);
    }
    EXPECT_EQ("Cloaked repositories:\nMain                Main/Sub\n\n", List());
}

TEST_F(CloakTest, WorkingDirectoryGivesBranchAndRepository) {
    tmoxtest::TempDir work;
    CMOXClientHiddenFile metadata{CZQString(work.path().c_str())};
    ASSERT_TRUE(metadata.CreateHiddenFile(CZQString("Dev"), CZQString("Main/Other"), CZQString("MID"), 7));
    auto r = Run({"cloak"}, "ann", work.path());
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("Repository cloaked: Main/Other\nIn branch: Dev\n", r.out);
    // Only the branch given: the repository still comes from the folder.
    r = Run({"uncloak", "-bDev"}, "ann", work.path());
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("Repository uncloaked: Main/Other\nIn branch: Dev\n", r.out);
}

TEST_F(CloakTest, ListingKeepsToTheUserAndExistingMainlines) {
    ASSERT_EQ(0, Run({"ck", "-pSecond/x", "-bSecond"}, "bob").exitCode);
    ASSERT_EQ(0, Run({"ck", "-pMain/Other", "-bTwentyByteBranchName"}).exitCode);
    ASSERT_EQ(0, Run({"ck", "-pMain/Sub", "-bDev"}).exitCode);
    // A cloak in a mainline the server no longer has, written by hand.
    const std::string file = m_home.path() + "/.corvane/vrmoxclient.conf";
    std::string settings = tmoxtest::TempDir::read(file);
    const size_t count = settings.find("CloakedCount:3\n");
    ASSERT_NE(std::string::npos, count) << settings;
    settings.replace(count, 15, "CloakedCount:4\n");
    settings += "CloakedBranch4:Gone\nCloakedRepo4:Gone/a\nCloakedUser4:ANN\n";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(nullptr, f);
    std::fputs(settings.c_str(), f);
    std::fclose(f);

    // A branch name of 20 bytes or more runs straight into the path.
    EXPECT_EQ(
        "Cloaked repositories:\n"
        "TwentyByteBranchNameMain/Other\n"
        "Dev                 Main/Sub\n\n",
        List("ann"));
    EXPECT_EQ("Cloaked repositories:\nSecond              Second/x\n\n", List("bob"));
}

TEST_F(CloakTest, RepositoryGoneFromTheServerCanStillBeUncloaked) {
    ASSERT_EQ(0, Run({"ck", "-pMain/Sub", "-bMain"}).exitCode);
    m_server.Stop();
    ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--line", "mainline Main"})) << m_server.error();
    auto r = Run({"uncloak", "-pMain/Sub", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("Repository uncloaked: Main/Sub\nIn branch: Main\n", r.out);
    EXPECT_EQ("There are no cloaked repositories.\n\n", List());
}

TEST_F(CloakTest, UnwritableSettingsFailTheCloak) {
    // A file where the settings folder belongs.
    FILE* f = std::fopen((m_home.path() + "/.corvane").c_str(), "w");
    ASSERT_NE(nullptr, f);
    std::fclose(f);
    auto r = Run({"cloak", "-pMain/Sub", "-bMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("cloak error: Error adding cloaked repository.\n", r.err);
    EXPECT_EQ("", r.out);
}

TEST_F(CloakTest, ListingFailsWhenTheServerDoesNotAnswer) {
    m_server.Stop();
    ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--fault", "error-type=1546"})) << m_server.error();
    auto r = Run({"lscloak"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ("", r.out);
}

TEST(CloakParse, OptionLists) {
    tmoxtest::TempHome home;
    struct Row {
        const char* command;
        std::vector<std::string> args;
        bool ok;
        const char* branch;
        const char* repository;
        const char* message;
    } rows[] = {
        {"cloak", {}, true, "", "", ""},
        {"ck", {"-bDev", "-p\\Main\\Sub", "ignored"}, true, "Dev", "Main/Sub", ""},
        {"uck", {"-B\"Dev\"", "-P/Main/Sub"}, true, "Dev", "Main/Sub", ""},
        {"cloak",
         {"-x"},
         false,
         "",
         "",
         "cloak error: The entered -x option is not supported.\n\nSyntax:\ntmox cloak"},
        {"uncloak",
         {"-q"},
         false,
         "",
         "",
         "uncloak error: The entered -q option is not supported.\n\nSyntax:\ntmox uncloak"},
        {"lscloak",
         {"-bDev"},
         false,
         "",
         "",
         "lscloak error: The entered -b option is not supported.\n\nSyntax:\ntmox lscloak"},
        {"lck", {"stray"}, true, "", "", ""},
        {"cloak", {"-b"}, false, "", "", "Branch name expected."},
        {"lscloak",
         {"-z/no/such.xml"},
         false,
         "",
         "",
         "lscloak error: Specified server settings file not found"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.command) + (row.args.empty() ? "" : " " + row.args[0]));
        std::unique_ptr<CMOXCLICommand> command(CreateCommand(CZQString(row.command)));
        auto* cloak = dynamic_cast<CMOXCLICloakCommand*>(command.get());
        ASSERT_NE(nullptr, cloak);
        EXPECT_TRUE(cloak->IsCommandServerRelated());
        CZQStringList list;
        list.AddStringToList(CZQString("tmox"));
        list.AddStringToList(CZQString(row.command));
        for (const std::string& a : row.args) list.AddStringToList(CZQString::fromUTF8(a.c_str()));
        EXPECT_EQ(row.ok, cloak->Parse(list));
        if (row.ok) {
            EXPECT_STREQ(row.branch, cloak->GetBranch().GetSafeStringPtr());
            EXPECT_STREQ(row.repository, cloak->GetRepository().GetSafeStringPtr());
        } else {
            EXPECT_TRUE(Has(cloak->GetMessage().GetSafeStringPtr(), row.message))
                << cloak->GetMessage().GetSafeStringPtr();
        }
    }
    auto help = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"cloak", "-h"});
    EXPECT_TRUE(Has(help.out, "Cloak a repository to skip it when performing a recursive get")) << help.out;
    EXPECT_TRUE(Has(help.out, "Shortcut command: ck")) << help.out;
}

}  // namespace
