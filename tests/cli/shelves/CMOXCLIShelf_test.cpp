// The shelf commands end to end against the development server, their
// refused command lines, and the lsshelf tables.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/CMOXCLIAddShelf.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/ZQCrc32.h"
#include "foundation/files/ZQTempJournal.h"
#include "platform/LocalFault.h"
#include "cli/CMOXCLICommandFactory.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXShelf.h"
#include "records/MOX_Constants.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::ProgramResult;

using tmoxtest::Has;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Moves a file's time away from the time recorded for it.
void Touch(const std::string& path, long seconds) {
    struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimes(path.c_str(), times);
}

using tmoxtest::IsReadOnly;

// tmox command args, as ann against server.
ProgramResult RunAsAnn(const tmoxtest::DevServer& server, const std::string& command,
                       std::vector<std::string> args) {
    args.insert(args.begin(), command);
    args.push_back("-z127.0.0.1:" + std::to_string(server.port()));
    args.push_back("-yann:pw");
    return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
}

// The client's temporary files in /tmp whose whole text is text.
std::set<std::string> TempFilesHolding(const std::string& text) {
    std::set<std::string> found;
    for (const std::string& name : tmoxtest::NamesStartingWith("/tmp", "ZQf"))
        if (tmoxtest::TempDir::read("/tmp/" + name) == text) found.insert(name);
    return found;
}

TEST(ShelfParse, RefusedCommandLinesSayWhyAndShowTheSyntax) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        const char* message;
        const char* syntax;
    } rows[] = {
        {{"addshelf"}, "addshelf error: At least 2 input parameters expected for this command.", "tmox addshelf ShelfName"},
        {{"addshelf", "S"}, "addshelf error: At least 2 input parameters expected for this command.", "tmox addshelf"},
        {{"as", "-x", "-pMain"}, "addshelf error: The first input parameter must be a shelf name.", "tmox addshelf"},
        {{"addshelf", "S", "T"}, "Too many shelf names.", "tmox addshelf"},
        {{"addshelf", "S", "-Q"}, "The entered -Q option is not supported.", "tmox addshelf"},
        {{"addshelf", "S", "-p"}, "Mainline expected.", "tmox addshelf"},
        {{"addshelf", "S", "-s"}, "Usernames expected.", "tmox addshelf"},
        {{"rmshelf", "S", "X"}, "rmshelf error: Too many shelf names.", "tmox rmshelf ShelfName"},
        {{"lsshelf"}, "lsshelf error: At least 1 input parameter expected for this command.", "tmox lsshelf"},
        {{"lsshelf", "-pMain", "-x"}, "The entered -x option is not supported.", "tmox lsshelf"},
        {{"shelf"}, "shelf error: At least 1 input parameter expected for this command.", "tmox shelf Item1"},
        {{"shelf", "-r"}, "The first input parameter must be a file or directory.", "tmox shelf Item1"},
        {{"shelf", "a", "-lsoon"}, "Incorrect value to handle a local file.", "tmox shelf Item1"},
        {{"shelf", "a", "-fx"}, "No value expected following option overwrite.", "tmox shelf Item1"},
        {{"unshelf", "-q"}, "unshelf error: The entered -q option is not supported.", "tmox unshelf [Item1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.args));
        ProgramResult r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_TRUE(Has(r.err, row.message)) << r.err;
        EXPECT_TRUE(Has(r.err, row.syntax)) << r.err;
        EXPECT_TRUE(Has(r.err, "[-y[Username:Password|+|=]]")) << r.err;
    }
    struct Help {
        std::vector<std::string> args;
        const char* text;
    } helps[] = {
        {{"as", "-h"}, "Description: Create a new shelf."},
        {{"addshelf", "S", "-pMain", "-h"}, "Enter -s- to share the shelf contents with all users."},
        {{"rmshelf", "-H"}, "Description: Delete an existing shelf and its contents."},
        {{"lsshelf", "-pMain", "-h"}, "Display a list of existing shelves or details of a single shelf."},
        {{"shelf", "-h"}, "Add modified or new files from a local working directory to a shelf."},
        {{"unshelf", "-h"}, "Description: Get and optionally remove files from a shelf."},
    };
    for (const Help& h : helps) {
        SCOPED_TRACE(::testing::PrintToString(h.args));
        ProgramResult r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), h.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_TRUE(Has(r.out, h.text)) << r.out;
        EXPECT_TRUE(Has(r.out, "-y:   Tavrin MOX username and password.")) << r.out;
        EXPECT_FALSE(Has(r.out, "Shortcut command")) << r.out;
    }
}

std::vector<CMOXUserSummaryEntry> Users() {
    std::vector<CMOXUserSummaryEntry> users(3);
    const char* names[] = {"ann", "Carl", "Dana"};
    for (int i = 0; i < 3; ++i) {
        users[i].m_recordId = 2 + i;
        users[i].m_userName = names[i];
    }
    return users;
}

std::unique_ptr<CMOXCLILsShelf> LsShelf() {
    tmoxtest::TempHome home;
    CMOXCLICommand* command = CreateCommand(CZQString("lsshelf"));
    auto* ls = dynamic_cast<CMOXCLILsShelf*>(command);
    if (!ls) delete command;
    return std::unique_ptr<CMOXCLILsShelf>(ls);
}

TEST(ShelfTables, ListIsCutToSeventyNineColumns) {
    std::unique_ptr<CMOXCLILsShelf> ls = LsShelf();
    ASSERT_TRUE(ls);
    CMOXShelfList shelves;
    auto* wide = new CMOXShelf();
    wide->m_name = std::string(40, 'n').c_str();
    wide->m_ownerUserID = 3;
    // A description of multi-byte characters is cut between characters.
    std::string desc;
    for (int i = 0; i < 30; ++i) desc += "\xC3\xA9";
    wide->m_description = CZQString::fromUTF8(desc.c_str());
    shelves.AddMOXShelf(wide);
    auto* plain = new CMOXShelf();
    plain->m_name = "S";
    plain->m_ownerUserID = 77;  // not in the user list
    shelves.AddMOXShelf(plain);
    const std::vector<CMOXUserSummaryEntry> users = Users();
    ls->ShowShelfList(&shelves, &users);
    const std::vector<std::string> lines = Lines(ls->GetHelpOutMessage().GetSafeStringPtr());
    ASSERT_EQ(4u, lines.size());
    for (const std::string& line : lines) EXPECT_EQ(79u, line.size()) << line;
    EXPECT_EQ(0u, lines[0].find("Shelf name")) << lines[0];
    EXPECT_TRUE(Has(lines[2], std::string(40, 'n') + " Carl ")) << lines[2];
    EXPECT_EQ("... ", lines[2].substr(75)) << lines[2];
    EXPECT_TRUE(Has(lines[3], "<not set>")) << lines[3];
}

TEST(ShelfTables, DetailsShowOwnerSharingAndShortenedPaths) {
    std::unique_ptr<CMOXCLILsShelf> ls = LsShelf();
    ASSERT_TRUE(ls);
    CMOXShelf shelf;
    shelf.m_name = "Work";
    shelf.m_description = "Half done";
    shelf.m_ownerUserID = 2;
    CAdvDynamicArray ids(4);
    ids.AddUInt32(4);
    ids.AddUInt32(99);
    ids.AddUInt32(3);
    shelf.SetSharedUserIDs(ids);
    auto* longFile = new CMOXShelfFile();
    longFile->SetRepositoryPath("Main/abcdefghijklmnopqrstuvwxyz/0123456789");
    longFile->m_fileName = "file-name-end.txt";  // 60 bytes in all
    longFile->m_baseFileID = 5;
    longFile->m_dateShelved.SetDateTimeFromSeconds(1700000000);
    shelf.m_files.AddMOXShelfFile(longFile);
    auto* newFile = new CMOXShelfFile();
    newFile->SetRepositoryPath("Main");
    newFile->m_fileName = "n.c";
    shelf.m_files.AddMOXShelfFile(newFile);
    ASSERT_EQ(60u, longFile->GetFullFilePath().GetLength());
    const std::vector<CMOXUserSummaryEntry> users = Users();
    ls->ShowSingleShelfDetails(&shelf, &users);
    const std::string out = ls->GetHelpOutMessage().GetSafeStringPtr();
    const std::vector<std::string> lines = Lines(out);
    ASSERT_GE(lines.size(), 9u) << out;
    EXPECT_EQ("Name: Work", lines[0]);
    EXPECT_EQ("Description: Half done", lines[1]);
    EXPECT_EQ("Owner: ann", lines[2]);
    EXPECT_EQ("Shared users: Dana, Carl", lines[3]);
    EXPECT_EQ("", lines[4]);
    EXPECT_EQ(0u, lines[5].find("File")) << lines[5];
    EXPECT_EQ(std::string(44, '-') + " " + std::string(14, '-') + " " + std::string(19, '-'), lines[6]);
    EXPECT_EQ(0u, lines[7].find("Main/abcdefghijklmnopqrst...ile-name-end.txt ")) << lines[7];
    EXPECT_TRUE(Has(lines[7], "Content change")) << lines[7];
    EXPECT_TRUE(Has(lines[8], "New file")) << lines[8];
}

class ShelfTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> args = {"--user", "ann:pw", "--user", "Carl:pw", "--line", "mainline Main",
                                         "--line", "file Main/a.txt text 1 1000 one\\n", "--line",
                                         "file Main/b.txt text 1 1000 bee\\n", "--line",
                                         "workdir ann Main Main " + m_work.path()};
        const std::vector<std::string> extra = Extra();
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    // More devserver arguments.
    virtual std::vector<std::string> Extra() const { return {}; }
    std::vector<std::string> Args(const std::string& command, std::vector<std::string> args,
                                  const std::string& user = "ann") {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-y" + user + ":pw");
        return args;
    }
    ProgramResult Run(const std::string& command, std::vector<std::string> args, const std::string& input = "",
                      const std::string& user = "ann") {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args(command, args, user), input);
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

class ShelfRecordedTest : public ShelfTest {
protected:
    std::vector<std::string> Extra() const override { return m_record.ServerArgs(); }
    tmoxtest::RequestRecord m_record;
};

// What each command puts in its shelf requests, against literal bytes.
TEST_F(ShelfRecordedTest, EachCommandSendsItsFields) {
    using tmoxtest::IdArray;
    using tmoxtest::Str;
    using tmoxtest::U32;
    using tmoxtest::U8;
    const uint32_t none = 0xFFFFFFFFu;
    ASSERT_EQ(0, Run("get", {"/", "-pMain", "-bMain"}).exitCode);
    m_work.write("new.txt", "fresh\n");
    // A new shelf record: record id, modified, deleted, owner, name,
    // description, sharing, shared user ids, no files; then the user names.
    auto shelf = [&](const char* name, const char* description, uint32_t sharing, const std::string& users) {
        return Str("Main") + U8(1) + U32(none) + U8(0) + U8(0) + U32(none) + Str(name) + Str(description) +
               U32(sharing) + IdArray({}) + U32(0) + users;
    };
    // Mainline, id, include shared, all owners, shelf name, owner, branch.
    auto list = [&](uint8_t shared, uint8_t all, const char* name, const char* owner, const char* branch) {
        return Str("Main") + U32(none) + U8(shared) + U8(all) + Str(name) + Str(owner) + Str(branch);
    };
    const struct Row {
        std::vector<std::string> args;
        uint16_t type;
        std::string bytes;
    } rows[] = {
        {{"addshelf", "First", "-pMain", "-dAbout"}, 1787, shelf("First", "About", 0, U32(0))},
        {{"addshelf", "Shared", "-pMain", "-sCarl"}, 1787, shelf("Shared", "", 2, U32(1) + Str("Carl"))},
        {{"addshelf", "All", "-pMain", "-s-"}, 1787, shelf("All", "", 1, U32(0))},
        {{"lsshelf", "-pMain", "-s"}, 1786, list(1, 0, "", "", "")},
        {{"lsshelf", "-pMain", "-s", "-o-"}, 1786, list(0, 1, "", "", "")},
        {{"lsshelf", "-pMain", "-nShared", "-oann", "-s"}, 1786, list(0, 0, "Shared", "ann", "")},
        {{"lsshelf", "-pMain", "-bMain"}, 1786, list(0, 0, "", "", "Main")},
        {{"rmshelf", "First", "-pMain", "-oann"}, 1788, U32(none) + Str("Main") + Str("First") + Str("ann")},
        {{"shelf", "new.txt", "-nWork", "-pMain", "-bMain"}, 1787, shelf("Work", "", 0, U32(0))},
        {{"unshelf", "-pMain", "-nWork", "-oann"}, 1786, list(0, 0, "Work", "ann", "")},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args(row.args.begin() + 1, row.args.end());
        // unshelf asks about the local new.txt: no.
        const auto r = Run(row.args[0], args, "n\n");
        EXPECT_EQ(0, r.exitCode) << row.args[0] << " " << row.args[1] << ": " << r.err;
        EXPECT_EQ(tmoxtest::BytesHex(row.bytes), m_record.Last(row.type))
            << row.args[0] << " " << row.args[1];
    }
}

// A file shelved into a shelf the server has goes with the shelf's id and
// its name.
TEST_F(ShelfRecordedTest, AShelveRequestNamesTheShelfBesideItsId) {
    ASSERT_EQ(0, Run("get", {"/", "-pMain", "-bMain"}).exitCode);
    ASSERT_EQ(0, Run("addshelf", {"Work", "-pMain"}).exitCode);
    const std::string a = m_work.file("a.txt");
    ::chmod(a.c_str(), 0644);
    m_work.write("a.txt", "one\nlocal\n");
    Touch(a, 1600000000);
    const auto r = Run("shelf", {"a.txt", "-nWork", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string sent = m_record.Last(CMOXRequestShelveFile::kType);
    const size_t name = sent.find(tmoxtest::BytesHex(tmoxtest::Str("Work")));
    ASSERT_NE(std::string::npos, name) << sent;
    ASSERT_GE(name, 8u);
    // The id before it is the shelf's, not the one of a shelf to be made.
    EXPECT_NE("ffffffff", sent.substr(name - 8, 8)) << sent;
}

// What shelf, unshelf and lsshelf send, byte for byte: the shelf looked up
// and made, the items listed, the files shelved (in one bundle), the
// mappings the unshelving asks for, the shelves and user summaries listed.
TEST(ShelfRequests, OnTheWire) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir work;
    const tmoxtest::RecordedServer server(
        {"--line", "mainline Main", "--line", "file Main/a.txt text 1 1000 one\\n", "--line",
         "file Main/b.txt text 1 1000 bee\\n", "--line", "workdir ann Main Main " + work.path()});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    ASSERT_EQ(0, server.Tmox({"get", "/", "-pMain", "-bMain"}).exitCode);
    const std::string a = work.file("a.txt");
    ::chmod(a.c_str(), 0644);
    work.write("a.txt", "one\nlocal\n");
    Touch(a, 1600000000);
    work.write("new.txt", "fresh\n");
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"shelf", "a.txt", "new.txt", "-nWork", "-pMain", "-bMain"},
             {"shelf", "Main/b.txt", "-nWork", "-pMain", "-bMain", "-r"},
             {"lsshelf", "-pMain", "-nWork"},
             {"lsshelf", "-pMain", "-s"},
             {"unshelf", "-pMain", "-nWork"},
         })
        server.Tmox(run, "n\nn\n");
    const std::vector<std::string> sentGetShelfList = {
        "040000004d61696effffffff00000000000000000000040000004d61696e",
        "040000004d61696effffffff00000000000000000000040000004d61696e",
        "040000004d61696effffffff000004000000576f726b0000000000000000",
        "040000004d61696effffffff0100000000000000000000000000",
        "040000004d61696effffffff000004000000576f726b0000000000000000",
    };
    EXPECT_EQ(sentGetShelfList, record.All(CMOXRequestGetShelfList::kType));
    const std::vector<std::string> sentAddEditShelf = {
        "040000004d61696e01ffffffff0000ffffffff04000000576f726b000000000000000004000000000000000000000000"
        "000000",
    };
    EXPECT_EQ(sentAddEditShelf, record.All(CMOXRequestAddEditShelf::kType));
    const std::vector<std::string> sentGetFileList = {
        "000100040000004d61696e040000004d61696e0000000000000000000000000000000000000000000000000001000000"
        "0000011b000000",
        "000100040000004d61696e040000004d61696e05000000612e7478740000000000000000000000000000000000000000"
        "000000000000000000000000",
        "000100040000004d61696e040000004d61696e070000006e65772e747874000000000000000000000000000000000000"
        "0000000000000000000000000000",
        "010100090000004d61696e2f4d61696e040000004d61696e05000000622e747874000000000000000000000000000000"
        "0000000000000000000000000000000000",
    };
    EXPECT_EQ(sentGetFileList, record.All(CMOXRequestGetFileList::kType));
    // The file's name, then the temporary copy's path.
    const auto withoutTemp = [](std::vector<std::string> all) {
        const auto length = [](const std::string& hex, size_t at) {
            uint32_t n = 0;
            for (int k = 3; k >= 0; --k) n = n << 8 | std::stoul(hex.substr(at + 2 * k, 2), nullptr, 16);
            return static_cast<size_t>(n);
        };
        for (std::string& hex : all) {
            const size_t temp = 8 + 2 * length(hex, 0);
            hex.replace(temp, 8 + 2 * length(hex, temp), "<temp>");
        }
        return all;
    };
    const std::vector<std::string> sentShelveFile = {
        "05000000612e747874<temp>0a0000000000000000000000000000000000ffffff"
        "ff04000000576f726b040000004d61696e040000004d61696e0000000005000000612e74787401000000310100000002"
        "000000000000",
        "070000006e65772e747874<temp>060000000000000000000000000000000000ff"
        "ffffff04000000576f726b040000004d61696e040000004d61696e00000000070000006e65772e747874000000000100"
        "000001000000000000",
    };
    EXPECT_EQ(sentShelveFile, withoutTemp(record.All(CMOXRequestShelveFile::kType)));
    const std::vector<std::string> sentDoneWithMultipleTransactions = {
        "",
        "",
        "",
    };
    EXPECT_EQ(sentDoneWithMultipleTransactions, record.All(CMOXRequestDoneWithMultipleTransactions::kType));
    const std::vector<std::string> sentGetWorkingDirectories = {
        tmoxtest::MachineHex() + "01",
    };
    EXPECT_EQ(sentGetWorkingDirectories, record.All(CMOXRequestGetWorkingDirectories::kType));
    const std::vector<std::string> sentGetUserSummaryList = {
        "000000000400000000000000",
        "000000000400000000000000",
    };
    EXPECT_EQ(sentGetUserSummaryList, record.All(CMOXRequestGetUserSummaryList::kType));
    EXPECT_EQ(std::vector<uint32_t>{2}, record.BundleSizes(CMOXRequestShelveFile::kType));
}

TEST_F(ShelfTest, CreateListShareAndDeleteShelves) {
    ProgramResult r = Run("lsshelf", {"-pMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.out);
    const std::string desc1024(1024, 'd');
    struct Step {
        const char* command;
        std::vector<std::string> args;
        int exitCode;
        const char* err;
    } steps[] = {
        {"addshelf", {"First", "-pMain", "-dFirst shelf"}, 0, ""},
        {"as", {"Shared", "-pMain", "-s-", "-sCarl"}, 0, ""},
        {"addshelf", {"All", "-pMain", "-sCarl", "-s-"}, 0, ""},
        {"addshelf", {"Long", "-pMain", "-d" + desc1024}, 0, ""},
        {"addshelf", {"TooLong", "-pMain", "-d" + desc1024 + "d"}, 1,
         "The maximum length for a shelf description is 1024 characters."},
        {"addshelf", {std::string(255, 'x'), "-pMain"}, 0, ""},
        {"addshelf", {std::string(256, 'x'), "-pMain"}, 1, "The maximum length for a shelf name is 255 characters."},
        {"addshelf", {"Ghost", "-pMain", "-sNobody"}, 1, "User Nobody does not exist."},
        {"addshelf", {"NoMainline", "-dx"}, 1, "You must specify a mainline for the shelf."},
        {"addshelf", {"First", "-pMain"}, 1, "A shelf named First already exists."},
        {"rmshelf", {"First"}, 1, "You must specify a mainline for the shelf."},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.command + std::string(" ") + s.args[0].substr(0, 20));
        r = Run(s.command, s.args);
        EXPECT_EQ(s.exitCode, r.exitCode) << r.err;
        EXPECT_TRUE(Has(r.err, s.err)) << r.err;
        EXPECT_EQ("", r.out);
        EXPECT_FALSE(Has(r.err, "addshelf error:")) << r.err;
    }
    r = Run("lsshelf", {"-pMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    for (const char* name : {"First", "Shared", "All", "Long"}) EXPECT_TRUE(Has(r.out, name)) << r.out;
    EXPECT_FALSE(Has(r.out, "Ghost")) << r.out;
    EXPECT_TRUE(Has(r.out, "Shelf name")) << r.out;
    r = Run("lsshelf", {"-pMain", "-nShared"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "Name: Shared\nDescription: \nOwner: ann\nShared users: Carl\n\n")) << r.out;
    r = Run("lsshelf", {"-pMain", "-nAll"});
    EXPECT_TRUE(Has(r.out, "Shared users: <All users>\n")) << r.out;
    // Carl sees the two shelves shared with him only with -s or -o-.
    r = Run("lsshelf", {"-pMain"}, "", "Carl");
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.out);
    r = Run("lsshelf", {"-pMain", "-o-", "-s"}, "", "Carl");
    EXPECT_TRUE(Has(r.out, "Shared")) << r.out;
    EXPECT_TRUE(Has(r.out, "All")) << r.out;
    EXPECT_FALSE(Has(r.out, "First")) << r.out;
    r = Run("lsshelf", {"-pMain", "-oann"}, "", "Carl");
    EXPECT_TRUE(Has(r.out, "Shared")) << r.out;
    EXPECT_FALSE(Has(r.out, "Long")) << r.out;
    // Deleting.
    r = Run("rmshelf", {"First", "-pMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    r = Run("rmshelf", {"First", "-pMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Shelf not found: First")) << r.err;
    EXPECT_FALSE(Has(r.err, "rmshelf error:")) << r.err;
    r = Run("lsshelf", {"-pMain"});
    EXPECT_FALSE(Has(r.out, "First")) << r.out;
}

TEST_F(ShelfTest, ShelveModifiedAndNewFilesThenUnshelveThem) {
    ProgramResult r = Run("get", {"/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    const std::string a = m_work.file("a.txt");
    const std::string meta = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
    ::chmod(a.c_str(), 0644);
    m_work.write("a.txt", "one\nlocal\n");
    Touch(a, 1600000000);
    m_work.write("new.txt", "fresh\n");

    // A modified tracked file and a local file the server does not know.
    r = Run("shelf", {"a.txt", "new.txt", "b.txt", "-nWork", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("", r.out);
    r = Run("lsshelf", {"-pMain", "-nWork"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "Main/a.txt")) << r.out;
    EXPECT_TRUE(Has(r.out, "Content change")) << r.out;
    EXPECT_TRUE(Has(r.out, "Main/new.txt")) << r.out;
    EXPECT_TRUE(Has(r.out, "New file")) << r.out;
    EXPECT_FALSE(Has(r.out, "b.txt")) << r.out;  // unchanged: not shelved
    // Without -n and with one shelf, shelving again meets the conflict; the
    // question without a console counts as "no".
    m_work.write("a.txt", "one\nsecond\n");
    Touch(a, 1600000100);
    r = Run("shelf", {"a.txt", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;

    // Into another folder: the shelved contents, no metadata touched.
    tmoxtest::TempDir other;
    r = Run("unshelf", {"-pMain", "-nWork", "-d" + other.path()});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("one\nlocal\n", tmoxtest::TempDir::read(other.file("a.txt")));
    EXPECT_EQ("fresh\n", tmoxtest::TempDir::read(other.file("new.txt")));
    EXPECT_EQ(meta, tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo")));

    // Into the working directory: a modified file is kept when the answer is
    // no; a missing new file is written.
    ::unlink(m_work.file("new.txt").c_str());
    r = Run("unshelf", {"-pMain", "-nWork"}, "n\n");
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("one\nsecond\n", tmoxtest::TempDir::read(a));
    EXPECT_EQ("fresh\n", tmoxtest::TempDir::read(m_work.file("new.txt")));

    // An unmodified read-only file is replaced without asking.
    r = Run("get", {"a.txt", "-pMain", "-bMain", "-wreplace"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    ASSERT_TRUE(IsReadOnly(a));
    r = Run("unshelf", {"main/A.TXT", "-nWork"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("one\nlocal\n", tmoxtest::TempDir::read(a));
    EXPECT_TRUE(Has(tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo")), "a.txt;")) << meta;

    // A wildcard item with -i collects only the new files that match it.
    m_work.write("x.c", "int x;\n");
    m_work.write("y.h", "int y;\n");
    r = Run("shelf", {"*.c", "-i", "-nC", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = Run("lsshelf", {"-pMain", "-nC"});
    EXPECT_TRUE(Has(r.out, "Main/x.c")) << r.out;
    EXPECT_FALSE(Has(r.out, "y.h")) << r.out;
    EXPECT_FALSE(Has(r.out, "a.txt")) << r.out;
    r = Run("rmshelf", {"C", "-pMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;

    // Removal: the named file first, then the rest with the shelf itself.
    tmoxtest::TempDir third;
    r = Run("unshelf", {"Main/a.txt", "-nWork", "-r", "-e", "-d" + third.path()});
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = Run("lsshelf", {"-pMain", "-nWork"});
    EXPECT_FALSE(Has(r.out, "a.txt")) << r.out;
    EXPECT_TRUE(Has(r.out, "Main/new.txt")) << r.out;
    r = Run("unshelf", {"-pMain", "-nWork", "-r", "-e", "-d" + third.path()});
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = Run("lsshelf", {"-pMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.out);
    r = Run("unshelf", {"-nWork"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ(0u, r.err.find("unshelf error: You must specify a mainline or shelf file path.\n")) << r.err;
}

// A suite of its own: suites run in parallel.
class UnshelfLocalStateTest : public ShelfTest {};

// Unshelving over a local copy: a writable or edited copy goes only when the
// user agrees; an unedited read-only copy is replaced at once.
TEST_F(UnshelfLocalStateTest, TheUsersEditSurvivesUnlessTheAnswerIsYes) {
    const std::string a = m_work.file("a.txt");
    ASSERT_EQ(0, Run("get", {"a.txt", "-pMain", "-bMain"}).exitCode);
    ::chmod(a.c_str(), 0644);
    m_work.write("a.txt", "one\nlocal\n");
    Touch(a, 1600000000);
    ProgramResult r = Run("shelf", {"a.txt", "-nWork", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    struct LocalState {
        const char* what;
        bool edited;
        bool writable;
    } states[] = {
        {"unedited, read-only", false, false},
        {"unedited, writable", false, true},
        {"edited, writable", true, true},
        {"edited, made read-only again", true, false},
    };
    struct Answer {
        const char* what;
        bool terminal;
        const char* input;
        bool agrees;
    } answers[] = {
        {"y on the terminal", true, "y\n", true},
        {"n on the terminal", true, "n\n", false},
        {"end of the terminal's input", true, "\x04", false},
        {"nothing on a pipe", false, "", false},
    };
    for (const LocalState& state : states) {
        for (const Answer& answer : answers) {
            SCOPED_TRACE(std::string(state.what) + ", " + answer.what);
            ::chmod(a.c_str(), 0644);
            ::unlink(a.c_str());
            ::unlink(m_work.file(".MyMOXServerInfo").c_str());
            ASSERT_EQ(0, Run("get", {"a.txt", "-pMain", "-bMain"}).exitCode);
            ::chmod(a.c_str(), 0644);
            if (state.edited) {
                m_work.write("a.txt", "mine\n");
                Touch(a, 1500000000);
            }
            ::chmod(a.c_str(), state.writable ? 0644 : 0444);
            const std::string question =
                a + (state.edited ? " is modified, replace it? (y/n): " : " is writable, replace it? (y/n): ");
            const std::vector<std::string> args = {"-pMain", "-nWork"};
            r = answer.terminal ? tmoxtest::RunOnTerminal(Args("unshelf", args), question, answer.input)
                                : Run("unshelf", args);
            const bool asked = state.edited || state.writable;
            // A question the input ended at got no answer: the run fails.
            const bool ended = std::string(answer.input) == "\x04" || !answer.terminal;
            EXPECT_EQ(asked && ended ? 1 : 0, r.exitCode) << r.err << r.out;
            const bool kept = asked && !answer.agrees;
            const std::string before = state.edited ? "mine\n" : "one\n";
            EXPECT_EQ(kept ? before : "one\nlocal\n", tmoxtest::TempDir::read(a));
            if (answer.terminal) {
                EXPECT_EQ(asked, Has(r.out, question)) << r.out;
            }
        }
    }
}

// A conflict answered "n" keeps the shelved file: the question is all that
// is shown, and the run succeeds.
TEST_F(ShelfTest, ConflictAnsweredNoKeepsTheShelvedFileAndSaysNothingMore) {
    ProgramResult r = Run("get", {"a.txt", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string a = m_work.file("a.txt");
    ::chmod(a.c_str(), 0644);
    m_work.write("a.txt", "a v1\n");
    Touch(a, 1600000000);
    ASSERT_EQ(0, Run("shelf", {"a.txt", "-nS", "-pMain", "-bMain"}).exitCode);
    m_work.write("a.txt", "a v2\n");
    Touch(a, 1600000200);
    r = Run("shelf", {"a.txt", "-nS", "-pMain", "-bMain"}, "n\n");
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(
        "The following file is already in the shelf:\nMain/a.txt\nDo you want to replace it with the file "
        "from the local working directory?\n(Yes all(ya), Yes(y), No all(na), No(n), Cancel(c))",
        r.out);
    EXPECT_EQ("", r.err);
    tmoxtest::TempDir other;
    ASSERT_EQ(0, Run("unshelf", {"-pMain", "-nS", "-d" + other.path()}).exitCode);
    EXPECT_EQ("a v1\n", tmoxtest::TempDir::read(other.file("a.txt")));
}

TEST_F(ShelfTest, ConflictAnsweredYesAllReplacesAndLatestReplacesTheLocalFile) {
    ProgramResult r = Run("get", {"/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string a = m_work.file("a.txt"), b = m_work.file("b.txt");
    for (const std::string& path : {a, b}) ::chmod(path.c_str(), 0644);
    m_work.write("a.txt", "a v1\n");
    m_work.write("b.txt", "b v1\n");
    Touch(a, 1600000000);
    Touch(b, 1600000000);
    r = Run("shelf", {"*.txt", "-nS", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    m_work.write("a.txt", "a v2\n");
    m_work.write("b.txt", "b v2\n");
    Touch(a, 1600000200);
    Touch(b, 1600000200);
    // "ya" replaces this and every later conflict without asking again; then
    // the latest version replaces the local files, read-only.
    r = tmoxtest::RunOnTerminal(Args("shelf", {"a.txt", "b.txt", "-nS", "-pMain", "-bMain", "-llatest"}),
                                "(Yes all(ya), Yes(y), No all(na), No(n), Cancel(c))", "ya\n");
    ASSERT_EQ(0, r.exitCode) << r.out;
    EXPECT_TRUE(Has(r.out, "The following file is already in the shelf:")) << r.out;
    EXPECT_EQ(r.out.find("already in the shelf"), r.out.rfind("already in the shelf")) << r.out;
    EXPECT_EQ("one\n", tmoxtest::TempDir::read(a));
    EXPECT_EQ("bee\n", tmoxtest::TempDir::read(b));
    EXPECT_TRUE(IsReadOnly(a));
    tmoxtest::TempDir other;
    r = Run("unshelf", {"-pMain", "-nS", "-d" + other.path()});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("a v2\n", tmoxtest::TempDir::read(other.file("a.txt")));
    EXPECT_EQ("b v2\n", tmoxtest::TempDir::read(other.file("b.txt")));
    // A modified working file is replaced when the answer is yes.
    ::chmod(a.c_str(), 0644);
    m_work.write("a.txt", "mine\n");
    Touch(a, 1600000300);
    r = tmoxtest::RunOnTerminal(Args("unshelf", {"Main/a.txt", "-nS"}), "is modified, replace it? (y/n): ", "y\n");
    ASSERT_EQ(0, r.exitCode) << r.out;
    EXPECT_EQ("a v2\n", tmoxtest::TempDir::read(a));
    // Two shelves and no name: the shelf cannot be chosen.
    r = Run("addshelf", {"T", "-pMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = Run("shelf", {"a.txt", "-pMain", "-bMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "shelf error: You must specify a shelf name to shelve files.")) << r.err;
    r = Run("unshelf", {"-pMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "unshelf error: You must specify a shelf name to unshelve files.")) << r.err;
}

mode_t ModeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// unshelf reads its answer from a pipe; a file kept is said to be skipped and
// stays in the shelf even with -r. Every placed file follows one rule: a
// replaced file keeps its mode less the write bits, a new one gets 0666 less
// the umask, read-only.
TEST_F(ShelfTest, UnshelveAsksThroughAPipeAndPlacesFilesByTheModeRule) {
    ProgramResult r = Run("get", {"/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string a = m_work.file("a.txt");
    ::chmod(a.c_str(), 0644);
    m_work.write("a.txt", "one\nlocal\n");
    Touch(a, 1600000000);
    m_work.write("new.txt", "fresh\n");
    r = Run("shelf", {"a.txt", "new.txt", "-nW", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const mode_t saved = ::umask(022);
    struct Row {
        const char* input;
        mode_t before;
        const char* content;
        mode_t after;
        bool inShelf;
    } rows[] = {
        {"n\n", 0664, "mine\n", 0664, true},
        {"", 0664, "mine\n", 0664, true},  // the end of input is no answer: refused, and the run fails
        {"y\n", 0664, "one\nlocal\n", 0444, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        ::chmod(a.c_str(), 0644);
        m_work.write("a.txt", "mine\n");
        Touch(a, 1600000300);
        ::chmod(a.c_str(), row.before);
        r = Run("unshelf", {"Main/a.txt", "-nW", "-r"}, row.input);
        EXPECT_EQ(*row.input ? 0 : 1, r.exitCode) << r.err;
        EXPECT_TRUE(Has(r.out, a + " is modified, replace it? (y/n): ")) << r.out;
        // A copy kept at the user's word is not shown again.
        EXPECT_FALSE(Has(r.out, "[skipped]")) << r.out;
        if (std::string(row.input) == "n\n") {
            EXPECT_EQ(a + " is modified, replace it? (y/n): ", r.out);
            EXPECT_EQ("", r.err);
        }
        EXPECT_EQ(row.content, tmoxtest::TempDir::read(a));
        EXPECT_EQ(row.after, ModeOf(a));
        EXPECT_EQ(row.inShelf, Has(Run("lsshelf", {"-pMain", "-nW"}).out, "Main/a.txt"));
    }
    // A new file: 0666 less the umask, read-only.
    tmoxtest::TempDir other;
    r = Run("unshelf", {"-pMain", "-nW", "-d" + other.path()});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("fresh\n", tmoxtest::TempDir::read(other.file("new.txt")));
    EXPECT_EQ(0444, ModeOf(other.file("new.txt")));
    // shelf -loriginal puts the original back with the file's mode less the
    // write bits.
    ::chmod(a.c_str(), 0640);
    m_work.write("a.txt", "again\n");
    Touch(a, 1600000400);
    r = Run("shelf", {"a.txt", "-nW2", "-pMain", "-bMain", "-loriginal"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("one\n", tmoxtest::TempDir::read(a));
    EXPECT_EQ(0440, ModeOf(a));
    ::umask(saved);
}

// The metadata line of name in folder, its time left out: what it says of
// the version (its CRC-32, version and archive ids).
std::string LineWithoutItsTime(const std::string& folder, const std::string& name) {
    for (const std::string& line : Lines(tmoxtest::TempDir::read(folder + "/.MyMOXServerInfo"))) {
        if (line.compare(0, name.size() + 1, name + ";") != 0) continue;
        std::vector<std::string> fields;
        std::stringstream in(line);
        for (std::string field; std::getline(in, field, ';');) fields.push_back(field);
        if (fields.size() > 3) fields[3].clear();
        std::string out;
        for (const std::string& field : fields) out += field + ";";
        return out;
    }
    return "";
}

// shelf -loriginal and -llatest put the version back, then write its line;
// the line goes into the folder's journal before the placing, so that a run
// stopped in between (here the line's rewrite fails, as a kill there would
// leave it) leaves it for the next command there, which writes it with the
// version's archive ids: the file is current, not modified by its new time
// against the line of the get before (recorded with the version's time, so
// that no second of the clock can make the two agree). A placing that fails
// leaves the user's edit, its line and no journal. Each row: the option,
// and which placing fails.
TEST_F(ShelfTest, AVersionPutBackWithoutItsLineIsRecordedByTheNextCommand) {
    if (!tmoxfault::Built()) GTEST_SKIP() << "this build has no switch for local file errors";
    const struct Row {
        const char* option;
        int placed;  // placings that go through: the version's (1), or none
    } rows[] = {
        {"-loriginal", 1},
        {"-llatest", 1},
        {"-loriginal", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.option) + (row.placed ? ", its line's rewrite fails" : ", the placing fails"));
        ProgramResult r = Run("get", {"/", "-pMain", "-bMain", "-tmodify", "-f"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        const std::string got = LineWithoutItsTime(m_work.path(), "a.txt");
        ASSERT_NE("", got);
        const std::string a = m_work.file("a.txt");
        ::chmod(a.c_str(), 0644);
        m_work.write("a.txt", "my edit\n");
        Touch(a, 1600000000);
        const std::string before = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
        const std::string shelf = std::string("K") + (row.option + 3) + std::to_string(row.placed);
        r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                 Args("shelf", {"a.txt", "-n" + shelf, "-pMain", "-bMain", row.option}), "",
                                 {"TMOX_TEST_LOCAL_FAULT=place:EIO:" + std::to_string(row.placed) + ":" +
                                  m_work.path()});
        ASSERT_EQ(before, tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"))) << r.err << r.out;
        if (!row.placed) {
            EXPECT_EQ("my edit\n", tmoxtest::TempDir::read(a)) << r.err << r.out;
            EXPECT_FALSE(tmoxtest::Exists(m_work.file(ZQTempJournal::kJournalName)));
            r = Run("ls", {"a.txt", "-pMain", "-bMain"});
            EXPECT_TRUE(Has(r.out, "modified")) << r.out;
            EXPECT_EQ(got, LineWithoutItsTime(m_work.path(), "a.txt"));
            continue;
        }
        ASSERT_EQ("one\n", tmoxtest::TempDir::read(a)) << r.err << r.out;
        EXPECT_TRUE(tmoxtest::Exists(m_work.file(ZQTempJournal::kJournalName)));
        r = Run("ls", {"a.txt", "-pMain", "-bMain"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_TRUE(Has(r.out, "current")) << r.out;
        EXPECT_FALSE(Has(r.out, "modified")) << r.out;
        EXPECT_EQ(got, LineWithoutItsTime(m_work.path(), "a.txt"));
        EXPECT_FALSE(tmoxtest::Exists(m_work.file(ZQTempJournal::kJournalName)));
        EXPECT_EQ("one\n", tmoxtest::TempDir::read(a));
    }
}

// The server's interim texts of a bundle: a shelf's bundle shows them (the
// server says there what became of the shelved files), other commands'
// bundles keep them quiet (an add's, exchanged whole as a shelf's; a get's,
// sent ahead).
class ShelfInterimTest : public ShelfTest {
protected:
    std::vector<std::string> Extra() const override {
        return {"--fault", "interim-for=" + std::to_string(CMOXRequestBundledRequests::kType) + ":Said by the server"};
    }
};

TEST_F(ShelfInterimTest, AShelfsBundleShowsTheServersTextsAndAGetsKeepsThemQuiet) {
    ProgramResult r = Run("get", {"/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_FALSE(Has(r.err, "Said by the server")) << r.err;
    m_work.write("n1.txt", "new one\n");
    m_work.write("n2.txt", "new two\n");
    r = Run("add", {m_work.file("n1.txt"), m_work.file("n2.txt"), "-pMain", "-bMain", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_FALSE(Has(r.err, "Said by the server")) << r.err;
    for (const char* name : {"a.txt", "b.txt"}) {
        ::chmod(m_work.file(name).c_str(), 0644);
        m_work.write(name, std::string("shelved ") + name + "\n");
    }
    r = Run("shelf", {"a.txt", "b.txt", "-nI", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.err, "Said by the server\n")) << r.err;
}

// Into the working directories only the folder this computer maps for the
// file's repository on the target branch is written: a reply naming another
// computer's folder writes nothing, there or anywhere.
class UnshelfMappingTest : public ShelfTest {
protected:
    std::vector<std::string> Extra() const override {
        return {"--line", "branch Dev Main", "--line", "workdiron far-away ann Dev Main " + m_elsewhere.path()};
    }
    tmoxtest::TempDir m_elsewhere;
};

TEST_F(UnshelfMappingTest, ReplyFolderOutsideThisComputersMappingWritesNothing) {
    ProgramResult r = Run("get", {"/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string a = m_work.file("a.txt");
    ::chmod(a.c_str(), 0644);
    m_work.write("a.txt", "one\nshelved\n");
    Touch(a, 1600000000);
    r = Run("shelf", {"a.txt", "-nW", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    ::unlink(a.c_str());
    const struct Row {
        const char* branch;
        int exitCode;
        const char* error;
        bool inWork;
    } rows[] = {
        {"-bDev", 1, "unshelf error: You must have a working directory set for the file's repository.\n", false},
        {"-bMain", 0, "", true},
    };
    for (const Row& row : rows) {
        r = Run("unshelf", {"-pMain", "-nW", row.branch});
        EXPECT_EQ(row.exitCode, r.exitCode) << row.branch << r.err;
        EXPECT_TRUE(Has(r.err, row.error)) << row.branch << r.err;
        EXPECT_EQ(row.inWork, ::access(a.c_str(), F_OK) == 0) << row.branch;
        EXPECT_NE(0, ::access(m_elsewhere.file("a.txt").c_str(), F_OK)) << row.branch;
    }
    EXPECT_EQ("one\nshelved\n", tmoxtest::TempDir::read(a));
}

// Into one folder every shelved file goes under its own name: two files of
// one name from different repositories are refused before anything is
// written or taken from the shelf, with -r or without; named one at a time
// (or into their working directories) each goes where it belongs.
class UnshelfIntoFolderTest : public ShelfTest {
protected:
    std::vector<std::string> Extra() const override {
        return {"--line", "file Main/a/x.txt text 1 1000 ax\\n", "--line", "file Main/b/x.txt text 1 1000 bx\\n"};
    }
};

TEST_F(UnshelfIntoFolderTest, TwoFilesOfOneNameAreRefusedBeforeAnythingIsWritten) {
    ProgramResult r = Run("get", {"/", "-pMain", "-bMain", "-r"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    for (const char* name : {"a/x.txt", "b/x.txt"}) {
        ::chmod(m_work.file(name).c_str(), 0644);
        m_work.write(name, std::string("edit of ") + name + "\n");
        Touch(m_work.file(name), 1600000000);
    }
    r = Run("shelf", {"/", "-nS", "-pMain", "-bMain", "-r", "-loriginal"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    ASSERT_EQ("ax\n", tmoxtest::TempDir::read(m_work.file("a/x.txt")));
    const auto inShelf = [&](const char* path) { return Has(Run("lsshelf", {"-pMain", "-nS"}).out, path); };
    const std::vector<std::vector<std::string>> options = {{"-r"}, {}, {"-r", "-e"}};
    for (const std::vector<std::string>& extra : options) {
        SCOPED_TRACE(::testing::PrintToString(extra));
        tmoxtest::TempDir folder;
        std::vector<std::string> args = {"-pMain", "-nS", "-d" + folder.path()};
        args.insert(args.end(), extra.begin(), extra.end());
        r = Run("unshelf", args);
        EXPECT_EQ(1, r.exitCode) << r.err << r.out;
        EXPECT_EQ("unshelf error: Main/a/x.txt and Main/b/x.txt would both be written to " + folder.file("x.txt") +
                      ".\nunshelf error: Nothing was unshelved: unshelve such files one at a time into different "
                      "folders, or into their working directories.\n\n",
                  r.err);
        EXPECT_EQ("", r.out);
        EXPECT_TRUE(tmoxtest::Names(folder.path()).empty());
        EXPECT_TRUE(inShelf("Main/a/x.txt"));
        EXPECT_TRUE(inShelf("Main/b/x.txt"));
    }
    // Into the working directories each file goes to its own folder.
    r = Run("unshelf", {"-pMain", "-nS"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("edit of a/x.txt\n", tmoxtest::TempDir::read(m_work.file("a/x.txt")));
    EXPECT_EQ("edit of b/x.txt\n", tmoxtest::TempDir::read(m_work.file("b/x.txt")));
    // One at a time, each into a folder of its own.
    for (const char* name : {"a/x.txt", "b/x.txt"}) {
        tmoxtest::TempDir folder;
        r = Run("unshelf", {std::string("Main/") + name, "-nS", "-r", "-d" + folder.path()});
        ASSERT_EQ(0, r.exitCode) << name << r.err;
        EXPECT_EQ(std::string("edit of ") + name + "\n", tmoxtest::TempDir::read(folder.file("x.txt")));
        EXPECT_FALSE(inShelf((std::string("Main/") + name).c_str()));
    }
}

// A file of the user's own in the chosen folder (one its metadata does not
// record, whatever its mode) is replaced only when the answer is yes; one
// that holds the shelved bytes already is not asked about, nor is a
// folder's current copy that its metadata records, read-only (as in a
// working directory). A link of the user's is asked about wherever it
// leads, to a file holding the shelved bytes too (the link, not its
// target, is what is replaced). A file kept stays in the shelf, -r or not.
class UnshelfOwnFileTest : public ShelfTest {};

TEST_F(UnshelfOwnFileTest, AFileOfTheUsersOwnInTheFolderIsReplacedOnlyWhenTheAnswerIsYes) {
    ProgramResult r = Run("get", {"b.txt", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // The metadata file of a folder that records b.txt only.
    const std::string recordsOther = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
    ASSERT_TRUE(Has(recordsOther, "b.txt;")) << recordsOther;
    ASSERT_FALSE(Has(recordsOther, "a.txt;")) << recordsOther;
    r = Run("get", {"a.txt", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string a = m_work.file("a.txt");
    ::chmod(a.c_str(), 0644);
    m_work.write("a.txt", "one\nlocal\n");
    Touch(a, 1600000000);
    r = Run("shelf", {"a.txt", "-nW", "-pMain", "-bMain", "-loriginal"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    ASSERT_EQ("one\n", tmoxtest::TempDir::read(a));
    const std::string readOnlyQuestion = " is a read-only file that its folder's metadata does not record, replace it? (y/n): ";
    const char* const linkQuestion =
        " is a symbolic link that its folder's metadata does not record, replace it? (y/n): ";
    const struct State {
        const char* what;
        const char* content;   // the user's file; null: a link to link
        mode_t mode;
        bool metadata;         // the folder's metadata file records another file
        const char* question;  // null: replaced without asking
        const char* link;      // the link's target, beside it
        const char* target;    // what the target holds; null: none there
    } states[] = {
        {"read-only, no metadata file", "mine\n", 0444, false, readOnlyQuestion.c_str(), nullptr, nullptr},
        {"writable, no metadata file", "mine\n", 0644, false, " is writable, replace it? (y/n): ", nullptr, nullptr},
        {"read-only, not recorded", "mine\n", 0444, true, readOnlyQuestion.c_str(), nullptr, nullptr},
        {"writable, not recorded", "mine\n", 0644, true, " is writable, replace it? (y/n): ", nullptr, nullptr},
        {"a link leading nowhere", nullptr, 0, false, linkQuestion, "elsewhere", nullptr},
        {"a link to a file holding the shelved bytes", nullptr, 0, false, linkQuestion, "held.txt",
         "one\nlocal\n"},
        {"the shelved bytes already, read-only", "one\nlocal\n", 0444, false, nullptr, nullptr, nullptr},
    };
    const struct Answer {
        const char* what;
        const char* input;
        bool agrees;
    } answers[] = {{"y", "y\n", true}, {"n", "n\n", false}, {"the end of input", "", false}};
    for (const State& state : states) {
        for (const Answer& answer : answers) {
            if (!state.question && (answer.agrees || *answer.input)) continue;  // nothing to answer
            SCOPED_TRACE(std::string(state.what) + ", " + answer.what);
            tmoxtest::TempDir folder;
            const std::string mine = folder.file("a.txt");
            if (state.metadata) {
                folder.write(".MyMOXServerInfo", recordsOther);
            }
            if (state.content) {
                folder.write("a.txt", state.content);
                ::chmod(mine.c_str(), state.mode);
            } else {
                ASSERT_EQ(0, ::symlink(state.link, mine.c_str()));
                if (state.target) folder.write(state.link, state.target);
            }
            // Kept, it stays in the shelf even with -r.
            std::vector<std::string> args = {"-pMain", "-nW", "-d" + folder.path()};
            if (!answer.agrees) args.push_back("-r");
            r = Run("unshelf", args, answer.input);
            const bool asked = state.question != nullptr;
            EXPECT_EQ(asked, Has(r.out, "replace it? (y/n): ")) << r.out;
            if (asked) {
                EXPECT_TRUE(Has(r.out, mine + state.question)) << r.out;
            }
            const bool replaced = !asked || answer.agrees;
            EXPECT_EQ(asked && !*answer.input ? 1 : 0, r.exitCode) << r.err << r.out;
            if (state.content) {
                EXPECT_EQ(replaced ? "one\nlocal\n" : state.content, tmoxtest::TempDir::read(mine));
            } else {
                char target[32] = {};
                const ssize_t length = ::readlink(mine.c_str(), target, sizeof target - 1);
                EXPECT_EQ(replaced ? -1 : ssize_t(std::strlen(state.link)), length);
                if (replaced) {
                    EXPECT_EQ("one\nlocal\n", tmoxtest::TempDir::read(mine));
                }
                // Nothing is written through the link.
                if (state.target) {
                    EXPECT_EQ(state.target, tmoxtest::TempDir::read(folder.file(state.link)));
                }
            }
            EXPECT_FALSE(Has(r.out, "[skipped]")) << r.out;
            EXPECT_EQ(!replaced || answer.agrees, Has(Run("lsshelf", {"-pMain", "-nW"}).out, "Main/a.txt"));
            if (!replaced || answer.agrees) continue;
            // Placed with -r: shelved again for the next row.
            ::chmod(a.c_str(), 0644);
            m_work.write("a.txt", "one\nlocal\n");
            Touch(a, 1600000000);
            ASSERT_EQ(0, Run("shelf", {"a.txt", "-nW", "-pMain", "-bMain", "-loriginal"}).exitCode);
        }
    }
    // A folder's current copy that its metadata records, read-only: replaced
    // without a question (as a working directory's is); its metadata stays.
    const std::string meta = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
    ASSERT_TRUE(IsReadOnly(a));
    r = Run("unshelf", {"-pMain", "-nW", "-d" + m_work.path()});
    EXPECT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("", r.out);
    EXPECT_EQ("one\nlocal\n", tmoxtest::TempDir::read(a));
    EXPECT_EQ(meta, tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo")));
}

// unshelf names each file it did not place or did not take from the shelf,
// with the reason, and fails: a full disk where the files go or where the
// received contents are written, a chosen folder that cannot be made (a
// file of the user's stands there, and stays), a connection cut at the
// unshelving or at the removal, the server refusing either. A file not
// placed stays in the shelf. Each row: the server's fault, the local one,
// whether the files are placed and still in the shelf, what is said of
// each, and whether a file stands where the chosen folder goes.
TEST(UnshelfFaults, EachFileNotUnshelvedOrLeftInTheShelfIsNamedAndFails) {
    const struct Row {
        const char* what;
        std::vector<std::string> serverFaults;
        const char* localFault;  // OP:ERRNO:N, at the chosen folder (or "/tmp" with a leading "@")
        bool placed;
        bool inShelf;
        const char* said;  // of each file, after its shelved path; FOLDER/NAME stands for the target,
                           // DIR for the chosen folder
        bool fileInTheWay = false;  // the chosen folder is a file of the user's
    } rows[] = {
        {"a file where the chosen folder goes", {}, nullptr, false, true,
         " was not unshelved: could not create the folder DIR (File exists). It stays in the shelf.\n", true},
        {"a full disk where the files go", {}, "place:ENOSPC:0", false, true,
         " was not unshelved: Could not rename local file: FOLDER/NAME (No space left on device). It stays in the "
         "shelf.\n"},
        {"a full disk for the received contents", {}, "@write:ENOSPC:0", false, true,
         " was not unshelved: its contents could not be written here (No space left on device). It stays in the "
         "shelf.\n"},
        {"the connection cut at the unshelving", {"--fault", "drop-type=1790:0"}, nullptr, false, true,
         " was not unshelved: no answer came for it. It stays in the shelf.\n"},
        {"the server refusing the unshelving", {"--fault", "member-error-type=1790"}, nullptr, false, true,
         " was not unshelved: Fault switch: error reply for member type 1790. It stays in the shelf.\n"},
        {"the connection cut at the removal", {"--fault", "drop-type=1791:0"}, nullptr, true, true,
         " was unshelved, but no answer came for its removal from the shelf (Communication error): it may "
         "still be there.\n"},
        {"the server refusing the removal", {"--fault", "member-error-type=1791"}, nullptr, true, true,
         " was unshelved, but it is still in the shelf: Fault switch: error reply for member type 1791.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.localFault && !tmoxfault::Built()) continue;  // no switch for local file errors here
        tmoxtest::TempHome home;
        tmoxtest::TempDir work, folder;
        tmoxtest::DevServer server;
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main", "--line",
                                         "file Main/a.txt text 1 1000 one\\n", "--line",
                                         "workdir ann Main Main " + work.path()};
        args.insert(args.end(), row.serverFaults.begin(), row.serverFaults.end());
        ASSERT_TRUE(server.Start(args)) << server.error();
        ProgramResult r = RunAsAnn(server, "get", {"/", "-pMain", "-bMain"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        ::chmod(work.file("a.txt").c_str(), 0644);
        work.write("a.txt", "one\nmine\n");
        Touch(work.file("a.txt"), 1600000000);
        work.write("new.txt", "new\n");
        r = RunAsAnn(server, "shelf", {"a.txt", "new.txt", "-nW", "-pMain", "-bMain"});
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        const std::string chosen = row.fileInTheWay ? folder.write("notes", "the user's notes\n") : folder.path();
        std::vector<std::string> words = {"unshelf", "-pMain", "-nW", "-r", "-d" + chosen,
                                          "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"};
        std::vector<std::string> env;
        if (row.localFault) {
            const bool temp = row.localFault[0] == '@';
            env.push_back(std::string("TMOX_TEST_LOCAL_FAULT=") + (row.localFault + temp) + ":" +
                          (temp ? std::string("/tmp") : folder.path()));
        }
        r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), words, "", env);
        EXPECT_EQ(1, r.exitCode) << r.err << r.out;
        EXPECT_EQ("", r.out);
        std::string expected;
        for (const char* name : {"a.txt", "new.txt"}) {
            std::string said = row.said;
            const std::string target = "FOLDER/NAME";
            if (said.find(target) != std::string::npos) said.replace(said.find(target), target.size(), folder.file(name));
            const std::string port = "PORT";
            if (said.find(port) != std::string::npos)
                said.replace(said.find(port), port.size(), std::to_string(server.port()));
            const std::string dir = "DIR";
            if (said.find(dir) != std::string::npos) said.replace(said.find(dir), dir.size(), chosen);
            expected += std::string("unshelf error: Main/") + name + said;
        }
        EXPECT_TRUE(Has(r.err, expected)) << r.err;
        EXPECT_EQ(row.placed ? "one\nmine\n" : "", tmoxtest::Exists(folder.file("a.txt"))
                                                     ? tmoxtest::TempDir::read(folder.file("a.txt"))
                                                     : std::string());
        EXPECT_EQ(row.placed, tmoxtest::Exists(folder.file("new.txt")));
        const std::string listed = RunAsAnn(server, "lsshelf", {"-pMain", "-nW"}).out;
        EXPECT_EQ(row.inShelf, Has(listed, "Main/a.txt")) << listed;
        EXPECT_EQ(row.inShelf, Has(listed, "Main/new.txt")) << listed;
        // The working copy is as the user left it, and so is a file in the way.
        EXPECT_EQ("one\nmine\n", tmoxtest::TempDir::read(work.file("a.txt")));
        if (row.fileInTheWay) {
            EXPECT_EQ("the user's notes\n", tmoxtest::TempDir::read(chosen));
        }
    }
}

// shelf names what it did not do and fails: a version asked back (original
// or latest) that a full disk keeps from the local file's place, or from
// being written here at all, leaves the file shelved and the local file as
// the user left it; a connection cut at the shelving names the files no
// answer came for; a file the server refuses among others is named. Each
// row: the server's fault, the local one, the option, whether a.txt is in
// the shelf and what a.txt holds afterwards, and what is said.
TEST(ShelfFaults, EachFileNotShelvedOrNotPutBackIsNamedAndFails) {
    if (!tmoxfault::Built()) GTEST_SKIP() << "this build has no switch for local file errors";
    const struct Row {
        const char* what;
        std::vector<std::string> serverFaults;
        const char* localFault;  // OP:ERRNO:N, at the working folder (or "/tmp" with a leading "@")
        const char* option;
        bool inShelf;     // a.txt, and new.txt unless refused
        const char* local;  // a.txt afterwards
        std::string said;   // WORK stands for the working folder
    } rows[] = {
        {"a full disk where the original goes", {}, "place:ENOSPC:0", "-loriginal", true, "one\nmine\n",
         "shelf error: Main/a.txt: The file was shelved, but its original version could not replace the local "
         "file, which is as it was: Could not rename local file: WORK/a.txt (No space left on device).\n"},
        {"a full disk where the latest version goes", {}, "place:ENOSPC:0", "-llatest", true, "one\nmine\n",
         "shelf error: Main/a.txt: The file was shelved, but its latest version could not replace the local "
         "file, which is as it was: Could not rename local file: WORK/a.txt (No space left on device).\n"},
        {"a full disk for the returned original", {}, "@write:ENOSPC:0", "-loriginal", true, "one\nmine\n",
         "shelf error: Main/a.txt: The file was shelved, but its original version could not replace the local "
         "file, which is as it was: it could not be written here (No space left on device).\n"},
        {"the connection cut at the shelving", {"--fault", "drop-type=1789:0"}, nullptr, "-loriginal", false,
         "one\nmine\n",
         "shelf error: No answer came for these files, so whether they are in the shelf is not known; their local "
         "files were not changed:\n  Main/a.txt\n  Main/new.txt\n"},
        {"the server refusing one of two", {"--fault", "member-error-at=1789:2"}, nullptr, "-loriginal", true,
         "one\n",
         "shelf error: The server refused these files; they were not shelved:\n  Main/new.txt - Fault switch: "
         "error reply for member type 1789.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        tmoxtest::TempHome home;
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main", "--line",
                                         "file Main/a.txt text 1 1000 one\\n", "--line",
                                         "workdir ann Main Main " + work.path()};
        args.insert(args.end(), row.serverFaults.begin(), row.serverFaults.end());
        ASSERT_TRUE(server.Start(args)) << server.error();
        ProgramResult r = RunAsAnn(server, "get", {"/", "-pMain", "-bMain"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        const std::string a = work.file("a.txt");
        ::chmod(a.c_str(), 0644);
        work.write("a.txt", "one\nmine\n");
        Touch(a, 1600000000);
        work.write("new.txt", "new\n");
        const std::string meta = tmoxtest::TempDir::read(work.file(".MyMOXServerInfo"));
        std::vector<std::string> env;
        if (row.localFault) {
            const bool temp = row.localFault[0] == '@';
            env.push_back(std::string("TMOX_TEST_LOCAL_FAULT=") + (row.localFault + temp) + ":" +
                          (temp ? std::string("/tmp") : work.path()));
        }
        r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                 {"shelf", "a.txt", "new.txt", "-nW", "-pMain", "-bMain", row.option,
                                  "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"},
                                 "", env);
        EXPECT_EQ(1, r.exitCode) << r.err << r.out;
        EXPECT_EQ("", r.out);
        std::string said = row.said;
        if (said.find("WORK") != std::string::npos) said.replace(said.find("WORK"), 4, work.path());
        EXPECT_TRUE(Has(r.err, said)) << r.err;
        EXPECT_EQ(row.local, tmoxtest::TempDir::read(a));
        // Left as it was, the local file keeps its mode and its line.
        if (std::string(row.local) != "one\n") {
            EXPECT_FALSE(IsReadOnly(a));
            EXPECT_EQ(meta, tmoxtest::TempDir::read(work.file(".MyMOXServerInfo")));
        }
        EXPECT_EQ("new\n", tmoxtest::TempDir::read(work.file("new.txt")));
        const std::string listed = RunAsAnn(server, "lsshelf", {"-pMain", "-nW"}).out;
        EXPECT_EQ(row.inShelf, Has(listed, "Main/a.txt")) << listed;
        EXPECT_EQ(row.inShelf && row.serverFaults.empty(), Has(listed, "Main/new.txt")) << listed;
    }
}

// The connection closes at one step of a shelf or an unshelf (as one of
// their requests arrives, or after so many bytes whatever is under way):
// the run fails and names the lost connection once (a later failed exchange
// adding its status's own text), wherever it met it (the
// working directory's lookup, the shelf's list, its making, between two of
// a bundle's answers), ending its line, beside what it did not do ("Unable
// to retrieve shelf." included). Each row: the command and the server's fault; an
// unshelf's shelf is made first by a shelf that meets no fault (the counts
// of drop-type take its requests into account).
TEST(ShelfConnectionLost, TheLostConnectionIsNamedWhereverItCloses) {
    struct Row {
        std::string command;
        std::string fault;
    };
    std::vector<Row> rows;
    // The shelf list, the server options, the working directory's lookup,
    // the file list, the new shelf, a file shelved.
    for (const char* type : {"1786:0", "1552:0", "1580:0", "1557:0", "1787:0", "1789:0"})
        rows.push_back({"shelf", std::string("drop-type=") + type});
    // From the logon's last reply through the shelve bundle's answer.
    for (int bytes = 1900; bytes <= 4300; bytes += 100)
        rows.push_back({"shelf", "drop-after=" + std::to_string(bytes)});
    // The server options, the working folders, the shelf list, a file unshelved.
    for (const char* type : {"1552:1", "1635:0", "1786:1", "1790:0"})
        rows.push_back({"unshelf", std::string("drop-type=") + type});
    int failed = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command + ", " + row.fault);
        tmoxtest::TempHome home;
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line",
                                  "file Main/a.txt text 1 1000 one\\n", "--line", "file Main/b.txt text 1 1000 two\\n",
                                  "--line", "workdir ann Main Main " + work.path(), "--fault", row.fault}))
            << server.error();
        // As a get left them (without one: a get meets the fault too), then edited.
        CMOXClientHiddenFile meta(CZQString::fromUTF8(work.path().c_str()));
        ASSERT_TRUE(meta.CreateHiddenFile("Main", "Main", CZQString(), 0xFFFFFFFFu));
        for (const char* name : {"a.txt", "b.txt"}) {
            const std::string first = std::string(name) == "a.txt" ? "one\n" : "two\n";
            CVRDateTime when;
            when.SetDateTimeFromSeconds(1000);
            const CZQString version("1");
            ASSERT_TRUE(meta.UpdateServerFileInfo(name, ZQCrc32Update(0, first.data(), first.size()), when, &version));
            work.write(name, first + "mine\n");
            Touch(work.file(name), 1600000000);
        }
        const std::vector<std::string> shelf = {"shelf", "a.txt", "b.txt", "-nWork", "-pMain", "-bMain",
                                                "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"};
        ProgramResult r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), shelf);
        if (row.command == "unshelf") {
            ASSERT_EQ(0, r.exitCode) << r.err;
            r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                     {"unshelf", "-nWork", "-pMain", "-z127.0.0.1:" + std::to_string(server.port()),
                                      "-yann:pw"},
                                     "y\ny\ny\n");
        }
        // The cut came after the run.
        if (r.exitCode == 0 && row.fault.compare(0, 10, "drop-after") == 0) continue;
        ++failed;
        EXPECT_EQ(1, r.exitCode) << r.err << r.out;
        const std::string lost = "Communication error.";
        const std::string closed = "The connection was closed by the Tavrin MOX server at 127.0.0.1:" +
                                   std::to_string(server.port()) + ".";
        const std::string& told = Has(r.err, closed) ? closed : lost;
        const size_t at = r.err.find(told);
        EXPECT_NE(std::string::npos, at) << r.err << r.out;
        if (at == std::string::npos) continue;
        EXPECT_EQ(std::string::npos, r.err.find(told, at + 1)) << r.err;
        EXPECT_FALSE(Has(r.err, lost) && Has(r.err, closed)) << r.err;
        // What the command says after it begins a line of its own; an
        // exchange that failed later adds its prefix and its status's own
        // text first.
        size_t end = at + told.size();
        const std::string agains[] = {"Communication error!", row.command + " error: Communication error!"};
        for (bool more = true; more;) {
            more = false;
            for (const std::string& again : agains)
                if (r.err.compare(end, again.size(), again) == 0) {
                    end += again.size();
                    more = true;
                }
        }
        EXPECT_TRUE(end == r.err.size() || r.err[end] == '\n') << r.err;
    }
    EXPECT_GT(failed, 20);
}

// A run whose every file the server refuses shelved nothing it was asked:
// it names each file with the server's reason (or the status's own text
// when the server gave none) and fails; the local files stay as they were.
TEST(ShelfRefused, EveryFileRefusedNamesTheFilesAndFails) {
    CZQString silentReason;
    MOXGetDefaultErrorTextForCmdStatus(16, silentReason);
    const struct Row {
        const char* what;
        std::vector<std::string> faults;
        std::string reason;
    } rows[] = {
        {"with the server's text", {"--fault", "member-error-type=1789"},
         "Fault switch: error reply for member type 1789."},
        {"without a text", {"--fault", "member-error-type=1789", "--fault", "error-silent"},
         silentReason.GetSafeStringPtr()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        tmoxtest::TempHome home;
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main", "--line",
                                         "file Main/a.txt text 1 1000 one\\n", "--line",
                                         "workdir ann Main Main " + work.path()};
        args.insert(args.end(), row.faults.begin(), row.faults.end());
        ASSERT_TRUE(server.Start(args)) << server.error();
        auto run = [&](const std::string& command, std::vector<std::string> words) {
            words.insert(words.begin(), command);
            words.push_back("-z127.0.0.1:" + std::to_string(server.port()));
            words.push_back("-yann:pw");
            return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), words);
        };
        ProgramResult r = run("get", {"/", "-pMain", "-bMain"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        const std::string a = work.file("a.txt");
        ::chmod(a.c_str(), 0644);
        work.write("a.txt", "one\nmine\n");
        Touch(a, 1600000000);
        work.write("b.txt", "new\n");

        r = run("shelf", {"a.txt", "b.txt", "-nWork", "-pMain", "-bMain"});
        EXPECT_EQ(1, r.exitCode) << r.err << r.out;
        EXPECT_EQ("", r.out);
        EXPECT_TRUE(Has(r.err, "shelf error: The server refused every file; nothing was shelved:\n"
                               "  Main/a.txt - " + row.reason + "\n"
                               "  Main/b.txt - " + row.reason + "\n"))
            << r.err;
        EXPECT_EQ("one\nmine\n", tmoxtest::TempDir::read(a));
        EXPECT_EQ("new\n", tmoxtest::TempDir::read(work.file("b.txt")));
        r = run("lsshelf", {"-pMain", "-nWork"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_FALSE(Has(r.out, "a.txt")) << r.out;
        EXPECT_FALSE(Has(r.out, "b.txt")) << r.out;
    }
}

// A run that took no file says why and fails: the edits another shelf put
// away (its originals put back), as two shelves of the same edits at once
// leave one of them, or a folder with nothing new. Each row: the shelf run
// first, if any, the second run's words, and what it says.
TEST(ShelfTookNothing, ARunThatTakesNoFileSaysWhyAndFails) {
    const struct Row {
        const char* what;
        std::vector<std::string> first;
        std::vector<std::string> second;
        const char* said;
    } rows[] = {
        {"the edits put away by another shelf", {"a.txt", "b.txt", "-nFirst", "-loriginal", "-pMain", "-bMain"},
         {"a.txt", "b.txt", "-nSecond", "-pMain", "-bMain"},
         "shelf error: Nothing was shelved: no file named is modified.\n\n"},
        {"nothing edited and nothing new", {}, {"/", "-nSecond", "-i", "-pMain", "-bMain"},
         "shelf error: Nothing was shelved: no file named is modified or new.\n\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        tmoxtest::TempHome home;
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line",
                                  "file Main/a.txt text 1 1000 one\\n", "--line", "file Main/b.txt text 1 1000 two\\n",
                                  "--line", "workdir ann Main Main " + work.path()}))
            << server.error();
        ProgramResult r = RunAsAnn(server, "get", {"/", "-pMain", "-bMain"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        if (!row.first.empty()) {
            for (const char* name : {"a.txt", "b.txt"}) {
                ::chmod(work.file(name).c_str(), 0644);
                work.write(name, std::string(name) + " mine\n");
                Touch(work.file(name), 1600000000);
            }
            const tmoxtest::InFolder in(work.path());
            r = RunAsAnn(server, "shelf", row.first);
            ASSERT_EQ(0, r.exitCode) << r.err;
        }
        const tmoxtest::InFolder in(work.path());
        r = RunAsAnn(server, "shelf", row.second);
        EXPECT_EQ(1, r.exitCode) << r.out;
        EXPECT_EQ(row.said, r.err);
        r = RunAsAnn(server, "lsshelf", {"-pMain", "-nSecond"});
        EXPECT_FALSE(Has(r.out, "a.txt")) << r.out;
        // The shelf the name asked for was made before any file was looked at.
        r = RunAsAnn(server, "lsshelf", {"-pMain"});
        EXPECT_TRUE(Has(r.out, "Second")) << r.out;
    }
}

TEST(ShelfBundles, NewFilesOfEveryRepositoryAndManyFilesAcrossBundles) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir work;
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "gen Main g 40 10", "--line",
                              "file Main/sub/s.txt text 1 1000 sub\\n", "--line",
                              "workdir ann Main Main " + work.path(), "--line",
                              "workdir ann Main Main/sub " + work.path() + "/sub"}))
        << server.error();
    const auto run = [&](const std::string& command, std::vector<std::string> args) {
        return RunAsAnn(server, command, std::move(args));
    };
    ProgramResult r = run("get", {"/", "-pMain", "-bMain", "-r"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "g" + std::to_string(i) + ".txt";
        ::chmod(work.file(name).c_str(), 0644);
        work.write(name, "changed " + std::to_string(i) + "\n");
        Touch(work.file(name), 1600000000);
    }
    work.write("n1.txt", "new one\n");
    work.write("sub/n2.txt", "new two\n");
    ASSERT_EQ(0, ::symlink("g0.txt", work.file("link").c_str()));
    // 40 modified files (more than one bundle holds) and the new files of
    // both working directories.
    r = run("shelf", {"/", "-nBig", "-pMain", "-bMain", "-i", "-r"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    r = run("lsshelf", {"-pMain", "-nBig"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    size_t changed = 0, added = 0;
    for (const std::string& line : Lines(r.out)) {
        changed += Has(line, "Content change");
        added += Has(line, "New file");
    }
    EXPECT_EQ(40u, changed) << r.out;
    EXPECT_EQ(3u, added) << r.out;
    EXPECT_TRUE(Has(r.out, "Main/sub/n2.txt")) << r.out;
    EXPECT_TRUE(Has(r.out, "Main/link ")) << r.out;
    EXPECT_FALSE(Has(r.out, ".MyMOXServerInfo")) << r.out;
    // All of them come back, the link as a link, and the file its text
    // came in goes (it is not the one placed).
    tmoxtest::TempDir other;
    const std::set<std::string> heldBefore = TempFilesHolding("g0.txt");
    r = run("unshelf", {"-pMain", "-nBig", "-d" + other.path()});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(heldBefore, TempFilesHolding("g0.txt"));
    EXPECT_EQ("changed 39\n", tmoxtest::TempDir::read(other.file("g39.txt")));
    EXPECT_EQ("new two\n", tmoxtest::TempDir::read(other.file("n2.txt")));
    char target[64] = {};
    ASSERT_GT(::readlink(other.file("link").c_str(), target, sizeof target - 1), 0);
    EXPECT_STREQ("g0.txt", target);
    // The original version replaces the local file, writable with -w.
    r = run("shelf", {"g1.txt", "-nBig", "-pMain", "-bMain", "-f", "-loriginal", "-w"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("abcdefghij", tmoxtest::TempDir::read(work.file("g1.txt")));
    EXPECT_FALSE(IsReadOnly(work.file("g1.txt")));
}

// With -i, the new files of each folder a walk reaches are the ones the
// item names: every file for the repository, the files a wildcard matches,
// none for a plain file name. A tracked file, edited or not, is never sent
// as a new one. Each row: the shelf's words and every file the server
// received (repository path and name, new or edited).
TEST(ShelfNewFiles, EachFolderGivesOnlyTheNewFilesTheItemNames) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir work;
    std::vector<std::string> seed = {"--line", "mainline Main", "--line", "workdir ann Main Main " + work.path()};
    for (const char* file : {"Main/keep.c", "Main/sub/s.txt", "Main/sub/u.txt", "Main/sub/t.c",
                             "Main/sub/deep/d.md", "Main/sub/deep/v.txt"})
        seed.insert(seed.end(), {"--line", std::string("file ") + file + " text 1 1000 tracked\\n"});
    const tmoxtest::RecordedServer server(seed);
    ASSERT_TRUE(server.Started()) << server.Error();
    ASSERT_EQ(0, server.Tmox({"get", "/", "-pMain", "-bMain", "-r"}).exitCode);
    const std::string edited = work.file("sub/s.txt");
    ::chmod(edited.c_str(), 0644);
    work.write("sub/s.txt", "tracked\nmine\n");
    Touch(edited, 1600000000);
    for (const char* name : {"n.txt", "n.c", "sub/n2.txt", "sub/n2.c", "sub/deep/n3.txt", "sub/deep/n3.c"})
        work.write(name, "new\n");
    const std::set<std::string> allNew = {"Main/n.txt new",           "Main/n.c new",
                                          "Main/sub/n2.txt new",      "Main/sub/n2.c new",
                                          "Main/sub/deep/n3.txt new", "Main/sub/deep/n3.c new"};
    std::set<std::string> everything = allNew;
    everything.insert("Main/sub/s.txt edited");
    const struct Row {
        std::vector<std::string> words;
        std::set<std::string> received;
    } rows[] = {
        {{"*.txt", "-r", "-i"},
         {"Main/n.txt new", "Main/sub/n2.txt new", "Main/sub/deep/n3.txt new", "Main/sub/s.txt edited"}},
        {{"sub/*.c", "-r", "-i"}, {"Main/sub/n2.c new", "Main/sub/deep/n3.c new"}},
        {{"*.txt", "-i"}, {"Main/n.txt new"}},
        {{"s.txt", "-r", "-i"}, {"Main/sub/s.txt edited"}},
        {{"/", "-r", "-i"}, everything},
    };
    int shelf = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.words[0] + " " + row.words[1]);
        ::unlink(server.Record().Path().c_str());
        std::vector<std::string> words = {"shelf"};
        words.insert(words.end(), row.words.begin(), row.words.end());
        words.insert(words.end(), {"-nS" + std::to_string(++shelf), "-pMain", "-bMain"});
        const tmoxtest::InFolder in(work.path());
        const ProgramResult r = server.Tmox(words);
        EXPECT_EQ(0, r.exitCode) << r.err << r.out;
        EXPECT_EQ("", r.err);
        std::set<std::string> received;
        for (const std::string& hex : server.Record().All(CMOXRequestShelveFile::kType)) {
            CMOXRequestShelveFile request;
            ASSERT_TRUE(tmoxtest::RequestRecord::ReadHex(hex, request)) << hex;
            std::string path = request.m_repositoryPath.GetSafeStringPtr();
            if (!request.m_relativePath.IsEmpty()) path += std::string("/") + request.m_relativePath.GetSafeStringPtr();
            path += std::string("/") + request.m_shelfFileName.GetSafeStringPtr();
            // A tracked file goes with the version it was edited from.
            received.insert(path + (request.m_versionText.IsEmpty() ? " new" : " edited"));
        }
        EXPECT_EQ(row.received, received);
    }
    // The local files are as they were.
    EXPECT_EQ("tracked\nmine\n", tmoxtest::TempDir::read(edited));
    EXPECT_EQ("tracked\n", tmoxtest::TempDir::read(work.file("sub/t.c")));
}

// A conflict answered "ya": the copies that replace the files already in
// the shelf go out as a bundle of their own right after the reply of the
// bundle they came from, and every file queued after the answer asks to
// overwrite, so no later conflict comes back. The replacements do not open
// the next bundle: its 31 requests and its 6,000,000 bytes are its own files'.
TEST(ShelfBundles, AfterYesToAllReplacementsFollowTheirBundleAndLaterFilesOverwrite) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir work;
    const tmoxtest::RecordedServer server({"--line", "mainline Main", "--line", "gen Main g 40 10", "--line",
                                           "gen Main h 4 3000001", "--line",
                                           "workdir ann Main Main " + work.path()});
    ASSERT_TRUE(server.Started()) << server.Error();
    ASSERT_EQ(0, server.Tmox({"get", "/", "-pMain", "-bMain"}).exitCode);
    const auto names = [](const char* prefix, int count) {
        std::vector<std::string> all;
        for (int i = 0; i < count; ++i) all.push_back(prefix + std::to_string(i) + ".txt");
        return all;
    };
    // The local text of a file in a round, padded to size bytes.
    const auto text = [](const std::string& round, const std::string& name, size_t size) {
        std::string body = round + " " + name + "\n";
        if (body.size() < size) body += std::string(size - body.size(), 'x');
        return body;
    };
    const auto edit = [&](const std::vector<std::string>& files, const std::string& round, size_t size,
                          long seconds) {
        for (const std::string& name : files) {
            ::chmod(work.file(name).c_str(), 0644);
            work.write(name, text(round, name, size));
            Touch(work.file(name), seconds);
        }
    };
    const std::vector<int> one = {1};
    const auto flags = [](size_t count, int flag) { return std::vector<int>(count, flag); };
    const struct Row {
        const char* item;
        std::vector<std::string> files;
        size_t size;
        std::vector<std::string> inShelf;  // shelved before the run
        std::vector<std::vector<int>> bundles;  // the replace flag of each request, bundle by bundle
    } rows[] = {
        // 40 files, all in the shelf: 31, their 31 replacements, then 9 that overwrite.
        {"g*.txt", names("g", 40), 10, names("g", 40), {flags(31, 0), flags(31, 1), flags(9, 1)}},
        // Four files of 3,000,001 bytes, the first in the shelf: two go
        // together, the replacement alone, then the other two.
        {"h*.txt", names("h", 4), 3000001, {"h0.txt"}, {flags(2, 0), one, flags(2, 1)}},
    };
    long seconds = 1600000000;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        edit(row.inShelf, "first", row.size, seconds += 100);
        std::vector<std::string> before = {"shelf"};
        before.insert(before.end(), row.inShelf.begin(), row.inShelf.end());
        before.insert(before.end(), {"-nS", "-pMain", "-bMain"});
        const ProgramResult first = server.Tmox(before);
        ASSERT_EQ(0, first.exitCode) << first.err;
        edit(row.files, "second", row.size, seconds += 100);
        ::unlink(server.Record().Path().c_str());
        const ProgramResult r = server.Tmox({"shelf", row.item, "-nS", "-pMain", "-bMain"}, "ya\n");
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(0u, r.out.find("The following file is already in the shelf:\n")) << r.out;
        EXPECT_EQ(r.out.find("already in the shelf"), r.out.rfind("already in the shelf")) << r.out;
        // The replace flags as the server read them, bundle by bundle.
        const std::vector<std::string> sent = server.Record().All(CMOXRequestShelveFile::kType);
        std::vector<std::vector<int>> bundles;
        size_t at = 0;
        for (uint32_t size : server.Record().BundleSizes(CMOXRequestShelveFile::kType)) {
            bundles.emplace_back();
            for (uint32_t k = 0; k < size && at < sent.size(); ++k, ++at) {
                CMOXRequestShelveFile request;
                ASSERT_TRUE(tmoxtest::RequestRecord::ReadHex(sent[at], request)) << sent[at];
                bundles.back().push_back(request.m_replace);
            }
        }
        EXPECT_EQ(sent.size(), at);
        EXPECT_EQ(row.bundles, bundles);
        // The shelf holds every file's second text.
        tmoxtest::TempDir other;
        ASSERT_EQ(0, server.Tmox({"unshelf", "-pMain", "-nS", "-d" + other.path()}).exitCode);
        for (const std::string& name : row.files)
            EXPECT_EQ(text("second", name, row.size), tmoxtest::TempDir::read(other.file(name))) << name;
    }
}

// A file that is a link is shelved as a link (its target text), and
// shelf -loriginal puts the original link back; the file that text came in
// goes with the reply (the link is made from it, not of it).
TEST(ShelfLinks, AChangedLinkIsShelvedAndItsOriginalComesBackAsTheLink) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir work;
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start(
        {"--user", "ann:pw", "--line", "mainline Main", "--line", "file Main/a.txt text 1 1000 one\\n",
         "--line", "file Main/c.txt text 1 1000 three\\n", "--line", "file Main/ln symlink 1 1000 a.txt",
         "--line", "workdir ann Main Main " + work.path()}))
        << server.error();
    const auto run = [&](const std::string& command, std::vector<std::string> args) {
        return RunAsAnn(server, command, std::move(args));
    };
    ProgramResult r = run("get", {"/", "-pMain", "-bMain", "-r"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string ln = work.file("ln");
    auto target = [&] {
        char text[64] = {};
        return ::readlink(ln.c_str(), text, sizeof text - 1) > 0 ? std::string(text) : std::string();
    };
    ASSERT_EQ("a.txt", target());
    // Pointed elsewhere, with a time of its own.
    ASSERT_EQ(0, ::unlink(ln.c_str()));
    ASSERT_EQ(0, ::symlink("c.txt", ln.c_str()));
    const struct timespec times[2] = {{1600000000, 0}, {1600000000, 0}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, ln.c_str(), times, AT_SYMLINK_NOFOLLOW));
    const std::set<std::string> heldBefore = TempFilesHolding("a.txt");
    r = run("shelf", {"ln", "-nL", "-pMain", "-bMain", "-loriginal"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_TRUE(Has(run("lsshelf", {"-pMain", "-nL"}).out, "Main/ln ")) << r.out;
    EXPECT_EQ("a.txt", target());
    EXPECT_EQ(heldBefore, TempFilesHolding("a.txt"));
    // It comes back as the link it was shelved as.
    tmoxtest::TempDir other;
    r = run("unshelf", {"-pMain", "-nL", "-d" + other.path()});
    ASSERT_EQ(0, r.exitCode) << r.err;
    char text[64] = {};
    ASSERT_GT(::readlink(other.file("ln").c_str(), text, sizeof text - 1), 0);
    EXPECT_STREQ("c.txt", text);
}

}  // namespace
