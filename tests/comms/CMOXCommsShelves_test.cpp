// The shelf operations of the communications object against the
// development server: shelves made, listed, changed and deleted, and shelved
// files coming back through them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXShelfTransfer.h"
#include "comms/MOXFileVersionToTemp.h"
#include "comms/MOXShelvedFiles.h"
#include "comms/MOXTemporaryFileOwner.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestShelf.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXShelf.h"
#include "records/MOXOptionEnums.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::IsReadOnly;
using tmoxtest::Text;

class NoCache : public CMOXCommsCache {
public:
    // The timestamps arrive as a const pointer and are left alone, unlike the two lists given to
    // SetMainlineCache. They are not this object's to free.
    void UpdateCacheTimestamp(const CVRDateTimeList*) override {}
    void SetMainlineCache(CZQStringList* names, CVRDateTimeList* timestamps, const CVRDateTime&) override {
        delete names;
        delete timestamps;
    }
    void SetSecurityCache(CMOXNewSecurity* security, const CVRDateTime&) override { delete security; }
};

// Reads the whole file in binary mode, so line ends are compared byte for byte. A file that can't
// be opened gives an empty string, which still fails the comparisons below because each expects
// some text.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Gives each test a freshly started development server, a communications object pointed at it and
// a temporary folder for local files. The helpers return plain statuses, ids and pointers and
// leave the judging to the tests.
class CommsShelvesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running. The doubled backslash sends a
        // backslash and an n to the server, which turns them into a line end: the tests read a.txt
        // back as "one" plus a newline.
        ASSERT_TRUE(m_server.Start({"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                    "file Main/a.txt text 1 1000 one\\n", "--line", "file Main/b.txt text 1 1000 b\\n"}))
            << m_server.error();
        m_comms.SetReplyWaitSeconds(30);
        m_comms.SetCacheManager(&m_cache);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }

    // The id of a new shelf of that name.
    uint32_t NewShelf(const char* name) {
        CMOXShelf shelf;
        shelf.SetDBRecordID(0xFFFFFFFFu);  // a new shelf
        shelf.m_name = name;
        // Starts with some text so that the empty string expected below proves the call cleared
        // it, not merely that nobody wrote to it.
        CZQString error("stale");
        EXPECT_EQ(0, m_comms.AddEditShelf("Main", &shelf, error)) << Text(error);
        EXPECT_EQ("", Text(error));
        CMOXShelfList* list = nullptr;
        EXPECT_EQ(0, m_comms.GetShelfList("Main", "", false, false, list));
        // Owns the list until the return. The record found by name is read while the list is still
        // alive, and just its id leaves the function.
        std::unique_ptr<CMOXShelfList> owned(list);
        const CMOXShelf* made = list ? list->FetchMOXShelfByName(name) : nullptr;
        return made ? made->GetDBRecordID() : 0xFFFFFFFFu;
    }

    // Shelves a local copy of Main/NAME with these bytes.
    uint8_t Shelve(uint32_t shelf, const char* name, const std::string& bytes) {
        CMOXRequestShelveFile ask;
        ask.m_shelfId = shelf;
        ask.m_repositoryPath = "Main";
        ask.m_shelfFileName = name;
        // The version the server was seeded with for both files.
        ask.m_versionText = "1";
        ask.SetLocalFilename(CZQString::fromUTF8(m_dir.write(name, bytes).c_str()));
        ask.SetFileName(name);
        CZQRequestResponse* raw = nullptr;
        const uint8_t status = m_comms.ExchangeWithProgress(ask, nullptr, false, raw);
        delete raw;
        return status;
    }

    // The shelved file record of NAME in the shelf (a copy).
    CMOXShelfFile* Shelved(uint32_t shelfId, const char* name) {
        CMOXShelf* shelf = nullptr;
        EXPECT_EQ(0, m_comms.GetShelf("Main", shelfId, shelf));
        std::unique_ptr<CMOXShelf> owned(shelf);
        // Records are counted from 1, so the last index equals the count. The test on shelf keeps
        // a failed lookup from being dereferenced.
        for (uint32_t i = 1; shelf && i <= shelf->m_files.GetCount(); ++i) {
            const CMOXShelfFile* f = shelf->m_files.FetchMOXShelfFileAt(i);
            if (Text(f->m_fileName) == name) return f->Clone();
        }
        return nullptr;
    }

    // Fills the request but does not send it. The file goes to the request through Adopt, so
    // callers pass a fresh clone from Shelved and must not delete it or give it to a second
    // request.
    void Unshelve(CMOXRequestUnshelveFile& ask, CMOXShelfFile* file, uint32_t shelf) {
        ask.m_mainline = "Main";
        ask.m_shelfId = shelf;
        ask.m_shelfFile.Adopt(file);
    }

    // Members are destroyed in reverse order: the communications object goes first, while the
    // cache it points to and the server it talks to still exist. Keep m_comms last.
    tmoxtest::TempDir m_dir;
    tmoxtest::DevServer m_server;
    NoCache m_cache;
    CMOXComms m_comms;
};

TEST_F(CommsShelvesTest, ShelvedFilesComeBackThroughTheCommunicationsObject) {
    const uint32_t shelf = NewShelf("Work");
    ASSERT_NE(0xFFFFFFFFu, shelf);
    ASSERT_EQ(0, Shelve(shelf, "a.txt", "edited a\n")) << Text(m_comms.GetLastErrorMessage());
    ASSERT_EQ(0, Shelve(shelf, "b.txt", "edited b\n"));

    CMOXRequestUnshelveFile first;
    Unshelve(first, Shelved(shelf, "a.txt"), shelf);
    CMOXRequestUnshelveFileResp* reply = nullptr;
    ASSERT_EQ(0, m_comms.UnshelveSingleFileToTemp(first, reply)) << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CMOXRequestUnshelveFileResp> owned(reply);
    ASSERT_NE(nullptr, reply);
    // The path is copied out because the response is destroyed a few lines below and the path is
    // still needed to check that the file went with it.
    const std::string temp = Text(reply->GetLocalFilename());
    // The temporary name ends in a dot and the original name, six characters here, so the
    // extension of the shelved file is kept.
    EXPECT_EQ(".a.txt", temp.substr(temp.size() - 6));
    EXPECT_EQ("edited a\n", ReadFile(temp));
    owned.reset();  // the reply owns its file
    EXPECT_FALSE(tmoxtest::Exists(temp));

    CMOXRequestUnshelveFile second;
    Unshelve(second, Shelved(shelf, "b.txt"), shelf);
    ASSERT_EQ(0, m_comms.UnshelveSingleFile(second, reply, nullptr));
    owned.reset(reply);
    ASSERT_NE(nullptr, reply);
    EXPECT_EQ("edited b\n", ReadFile(Text(reply->GetLocalFilename())));

    // Both in one bundle.
    CMOXRequestBundledRequests bundle;
    // Each request is made with new and handed to the bundle, and nothing here deletes it. Every
    // one gets its own clone of the shelved file record.
    for (const char* name : {"a.txt", "b.txt"}) {
        auto* ask = new CMOXRequestUnshelveFile();
        Unshelve(*ask, Shelved(shelf, name), shelf);
        bundle.AddRequest(ask);
    }
    CMOXRequestBundledRequestsResp* replies = nullptr;
    ASSERT_EQ(0, m_comms.UnshelveMultipleFiles(bundle, replies, nullptr));
    std::unique_ptr<CMOXRequestBundledRequestsResp> ownedReplies(replies);
    ASSERT_NE(nullptr, replies);
    EXPECT_EQ(2u, replies->GetResponseCount());

    CMOXRequestDeleteShelvedFile drop;
    drop.m_mainline = "Main";
    drop.m_shelfId = shelf;
    drop.m_shelfFile.Adopt(Shelved(shelf, "a.txt"));
    ASSERT_EQ(0, m_comms.DeleteSingleShelvedFile(drop, nullptr)) << Text(m_comms.GetLastErrorMessage());
    // The unique_ptr frees the clone if the file is unexpectedly still there. Checking b.txt as
    // well shows that the removal took one file and not the whole shelf.
    EXPECT_EQ(nullptr, std::unique_ptr<CMOXShelfFile>(Shelved(shelf, "a.txt")));
    EXPECT_NE(nullptr, std::unique_ptr<CMOXShelfFile>(Shelved(shelf, "b.txt")));
}

// An unshelve or a removal of several shelved files goes as one bundle; a
// reply that answers fewer of them than were sent is a failure.
TEST_F(CommsShelvesTest, BundleRepliesThatLeaveShelvedFilesUnansweredFail) {
    // One row per server behaviour. With the short reply the operation fails as a whole, yet the
    // file that was answered is still handed over, so handedOver is 1 and not 0.
    const struct {
        const char* name;
        bool shortReply;
        uint8_t status;
        const char* unshelveText;
        size_t handedOver;
        const char* removeText;
    } rows[] = {
        {"both answered", false, kCmdStatusOK, "", 2, ""},
        {"the last answer left out", true, kCmdStatusGeneralError,
         "The server answered 1 of the 2 shelved files to unshelve.", 1,
         "The server answered 1 of the 2 shelved files to remove."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The fault is an argument of the server's start, so each row needs a restart. SetUp has
        // already started a server, which makes the stop necessary in the first row too.
        m_server.Stop();
        std::vector<std::string> args = {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                         "file Main/a.txt text 1 1000 one\\n", "--line",
                                         "file Main/b.txt text 1 1000 b\\n"};
        if (row.shortReply) args.insert(args.end(), {"--fault", "short-bundle"});
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        // The port is read again after the restart, since the new server need not listen where the
        // old one did.
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
        const uint32_t shelf = NewShelf("Two files");
        ASSERT_NE(0xFFFFFFFFu, shelf);
        ASSERT_EQ(0, Shelve(shelf, "a.txt", "mine a\n"));
        ASSERT_EQ(0, Shelve(shelf, "b.txt", "mine b\n"));
        // Both operations below receive plain pointers to these records, so they are owned here
        // and must live until the removal has returned.
        std::unique_ptr<CMOXShelfFile> a(Shelved(shelf, "a.txt")), b(Shelved(shelf, "b.txt"));
        ASSERT_TRUE(a && b);
        size_t handedOver = 0;
        bool replied = false;
        const CMOXResult unshelved = MOXUnshelveFiles(
            m_comms, "Main", shelf, 0, {a.get(), b.get()}, false, nullptr,
            [&](size_t, CMOXUnshelveReply&) { return ++handedOver, true; }, replied);
        // True in both rows: even the short bundle is a reply from the server, and the status and
        // text carry the failure.
        EXPECT_TRUE(replied);
        EXPECT_EQ(unshelved.status, row.status);
        EXPECT_EQ(Text(unshelved.text), row.unshelveText);
        EXPECT_EQ(handedOver, row.handedOver);
        std::vector<CMOXShelvedFileRemoval> removals(2);
        removals[0].file = a.get();
        removals[1].file = b.get();
        for (CMOXShelvedFileRemoval& removal : removals) removal.mainline = "Main";
        // The same server fault cuts this answer short too, so the removal reports 1 of 2 in its
        // own wording.
        const CMOXResult result = MOXRemoveShelvedFiles(m_comms, shelf, removals, false, nullptr);
        EXPECT_EQ(result.status, row.status);
        EXPECT_EQ(Text(result.text), row.removeText);
    }
}

TEST_F(CommsShelvesTest, ShelvesAreMadeChangedAndDeleted) {
    CZQString error;
    // A null shelf is turned down with status 11, and the use count of 0 shows that the refused
    // call leaves no use of the connection behind.
    EXPECT_EQ(11, m_comms.AddEditShelf("Main", nullptr, error));
    EXPECT_EQ(0, m_comms.GetUseCount());

    const uint32_t shelf = NewShelf("Mine");
    ASSERT_NE(0xFFFFFFFFu, shelf);
    CMOXShelf* found = nullptr;
    ASSERT_EQ(0, m_comms.GetShelf("Main", shelf, found));
    std::unique_ptr<CMOXShelf> owned(found);
    ASSERT_NE(nullptr, found);
    // The fetched record carries its stored id, so AddEditShelf changes that shelf. In NewShelf
    // the id 0xFFFFFFFF makes the same call add one.
    found->m_description = "changed";
    ASSERT_EQ(0, m_comms.AddEditShelf("Main", found, error)) << Text(error);

    ASSERT_EQ(0, m_comms.DeleteShelf("Main", shelf, error)) << Text(error);
    // A pointer to a real object shows whether GetShelf wrote to its output at all. Had it started
    // as null, "left alone" and "set to null" would look the same.
    std::unique_ptr<CMOXShelf> sentinel(new CMOXShelf());
    CMOXShelf* gone = sentinel.get();
    m_comms.GetShelf("Main", shelf, gone);
    EXPECT_EQ(sentinel.get(), gone);  // left as it was
    // Deleting the same shelf twice must fail and give a reason in the error text.
    EXPECT_NE(0, m_comms.DeleteShelf("Main", shelf, error));
    EXPECT_FALSE(Text(error).empty());

    // An answer of more than one shelf (no id asks for the list) hands
    // nothing over, with the exchange's status.
    ASSERT_NE(0xFFFFFFFFu, NewShelf("One"));
    ASSERT_NE(0xFFFFFFFFu, NewShelf("Two"));
    CMOXShelfList* listed = nullptr;
    ASSERT_EQ(0, m_comms.GetShelfList("Main", CZQString(), false, false, listed));
    std::unique_ptr<CMOXShelfList> both(listed);
    ASSERT_TRUE(listed);
    // "Mine" was deleted above, so "One" and "Two" are the shelves left.
    ASSERT_EQ(2u, listed->GetCount());
    CMOXShelf* many = sentinel.get();
    // The status is 0 although no shelf is handed over, so a caller of GetShelf has to check the
    // pointer as well as the status.
    EXPECT_EQ(0, m_comms.GetShelf("Main", 0xFFFFFFFFu, many));
    EXPECT_EQ(sentinel.get(), many);
}

// Shelving with a returned version: the user's local file is in the shelf
// before the working file is replaced, and "leave" never touches it.
TEST_F(CommsShelvesTest, ShelvingKeepsTheUsersWorkWhateverTheLocalFileWas) {
    // The first four rows ask for the server's version back, the last two leave the local file
    // alone. Between them they cover edited and unedited, writable and read-only files.
    struct Row {
        bool edited, writable, getOriginal, makeWritable;
    } rows[] = {
        {true, true, true, false},   {true, false, true, false}, {false, true, true, true},
        {false, false, true, false}, {true, true, false, false}, {true, false, false, false},
    };
    // One shelf serves all rows, so from the second row on a.txt is already in it. The request
    // therefore sets m_replace.
    const uint32_t shelf = NewShelf("Work");
    ASSERT_NE(0xFFFFFFFFu, shelf);
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(n);
        // The counter makes each edit different, "my edit 0" to "my edit 3" over the four edited
        // rows. A shelf still holding the text of an earlier row would then fail the comparison.
        // An unedited row writes the seeded text.
        const std::string local = m_dir.write("a.txt", row.edited ? "my edit " + std::to_string(n++) + "\n" : "one\n");
        ::chmod(local.c_str(), row.writable ? 0644 : 0444);
        // Read before the call, because shelving may replace the file at this path.
        const std::string mine = ReadFile(local);
        CMOXRequestShelveFile ask;
        ask.m_shelfId = shelf;
        ask.m_repositoryPath = "Main";
        ask.m_shelfFileName = "a.txt";
        ask.m_versionText = "1";
        ask.m_replace = 1;
        ask.m_getOriginal = row.getOriginal ? 1 : 0;
        // Unix line ends make the returned version equal the seeded bytes exactly, so it can be
        // compared with "one" and a newline.
        ask.m_eolFormat = kEOLUnix;
        ask.SetLocalFilename(CZQString::fromUTF8(local.c_str()));
        ask.SetFileName("a.txt");
        CMOXRequestShelveFileResp* reply = nullptr;
        CMOXCachedClientHiddenFile* cache = nullptr;
        ASSERT_EQ(0, m_comms.ShelveSingleFile(ask, reply, row.makeWritable, cache, nullptr))
            << Text(m_comms.GetLastErrorMessage());
        std::unique_ptr<CMOXRequestShelveFileResp> owned(reply);
        std::unique_ptr<CMOXCachedClientHiddenFile> ownedCache(cache);
        ASSERT_NE(nullptr, reply);
        EXPECT_EQ(0, reply->GetCommandStatus());
        // The shelf holds what the user had.
        CMOXRequestUnshelveFile back;
        Unshelve(back, Shelved(shelf, "a.txt"), shelf);
        CMOXRequestUnshelveFileResp* got = nullptr;
        ASSERT_EQ(0, m_comms.UnshelveSingleFileToTemp(back, got));
        std::unique_ptr<CMOXRequestUnshelveFileResp> ownedGot(got);
        ASSERT_NE(nullptr, got);
        EXPECT_EQ(mine, ReadFile(Text(got->GetLocalFilename())));
        std::remove(Text(got->GetLocalFilename()).c_str());
        // With a returned version the old mode does not count: the first row starts writable and
        // ends read-only because makeWritable is false. The third starts writable and stays so
        // because makeWritable is true.
        if (row.getOriginal) {
            EXPECT_EQ("one\n", ReadFile(local));
            EXPECT_EQ(!row.makeWritable, IsReadOnly(local));
        } else {
            // Left in place, the file keeps both its bytes and its mode. The last row stays
            // read-only and the one before it stays writable.
            EXPECT_EQ(mine, ReadFile(local));
            EXPECT_EQ(!row.writable, IsReadOnly(local));
        }
    }
}

// A bundle shows byte counts only for one request, and a choice made before
// for the target stays.
TEST_F(CommsShelvesTest, ByteCountsAreChosenOnceAndOnlyForOneFile) {
    // A progress target that shows nothing and is never cancelled. The test looks only at the
    // fields it inherits, which the transfer fills in.
    struct Target : CMOXProgressTarget {
        void SetLabelText(const CZQString&) override {}
        int Minimum() const override { return 0; }
        int Maximum() const override { return 0; }
        int Value() const override { return 0; }
        void SetRange(int, int) override {}
        void SetValue(int) override {}
        bool WasCancelled() const override { return false; }
        bool IsVisible() const override { return false; }
        void Show() override {}
    };
    const uint32_t shelf = NewShelf("Work");
    ASSERT_EQ(0, Shelve(shelf, "a.txt", "edited a\n"));
    ASSERT_EQ(0, Shelve(shelf, "b.txt", "edited b\n"));
    // One file with no earlier choice shows byte counts and two files do not. One file with a
    // choice already made keeps that choice, which is not to show them.
    struct Row {
        int files;
        bool chosenBefore;
        bool shows;
    } rows[] = {{1, false, true}, {2, false, false}, {1, true, false}};
    for (const Row& row : rows) {
        // A new target for each row, since the choice made in one transfer would otherwise hold
        // for the next.
        Target target;
        target.m_byteCountChoiceMade = row.chosenBefore;
        CMOXRequestBundledRequests bundle;
        for (int i = 0; i < row.files; ++i) {
            auto* ask = new CMOXRequestUnshelveFile();
            Unshelve(*ask, Shelved(shelf, i ? "b.txt" : "a.txt"), shelf);
            bundle.AddRequest(ask);
        }
        CMOXRequestBundledRequestsResp* replies = nullptr;
        ASSERT_EQ(0, m_comms.UnshelveMultipleFiles(bundle, replies, &target));
        delete replies;
        EXPECT_EQ(row.shows, target.m_showByteCounts) << row.files;
        // Two files without an earlier choice leave the choice open, so a later transfer with the
        // same target can still make it. For the second row both sides of the "or" are false.
        EXPECT_EQ(row.files == 1 || row.chosenBefore, target.m_byteCountChoiceMade);
        // The direction is set in every row, whether or not the byte count choice was already
        // made.
        EXPECT_EQ(2, target.m_transferDirection);
    }
}

// A bundle from two folders: each returned version is placed, the metadata
// cache follows the folder, and the caller receives the last folder's.
TEST_F(CommsShelvesTest, ABundleFromTwoFoldersPlacesEachFileAndHandsBackTheLastCache) {
    const uint32_t shelf = NewShelf("Work");
    // The folder of the second file. The first file lies in m_dir, so the bundle has to switch
    // folders between its two requests.
    tmoxtest::TempDir second;
    CMOXRequestBundledRequests bundle;
    const std::string paths[] = {m_dir.write("a.txt", "mine a\n"), second.write("b.txt", "mine b\n")};
    const char* names[] = {"a.txt", "b.txt"};
    // The order matters for the cache check below: b.txt goes in last, so its folder is the one
    // whose cache is expected back.
    for (int i = 0; i < 2; ++i) {
        auto* ask = new CMOXRequestShelveFile();
        ask->m_shelfId = shelf;
        ask->m_repositoryPath = "Main";
        ask->m_shelfFileName = names[i];
        ask->m_versionText = "1";
        ask->m_getOriginal = 1;
        ask->m_eolFormat = kEOLUnix;
        ask->SetLocalFilename(CZQString::fromUTF8(paths[i].c_str()));
        ask->SetFileName(names[i]);
        bundle.AddRequest(ask);
    }
    CMOXRequestBundledRequestsResp* replies = nullptr;
    CMOXCachedClientHiddenFile* cache = nullptr;
    ASSERT_EQ(0, m_comms.ShelveMultipleFiles(bundle, replies, true, cache, nullptr));
    std::unique_ptr<CMOXRequestBundledRequestsResp> owned(replies);
    std::unique_ptr<CMOXCachedClientHiddenFile> ownedCache(cache);
    ASSERT_NE(nullptr, replies);
    ASSERT_NE(nullptr, cache);
    // Just one cache comes back for the two folders, and it must be the second one's.
    EXPECT_TRUE(cache->IsForWorkingDir(CZQString::fromUTF8(second.path().c_str())));
    // Both local files now hold the seeded text and not "mine a" and "mine b", so the first folder
    // was served as well although its cache is not returned.
    EXPECT_EQ("one\n", ReadFile(paths[0]));
    EXPECT_EQ("b\n", ReadFile(paths[1]));
    EXPECT_FALSE(IsReadOnly(paths[1]));  // make writable
    for (uint32_t i = 1; i <= 2; ++i) EXPECT_EQ(0, replies->GetResponseAt(i)->GetCommandStatus());
}

// A shelved file and a server version fetched as values: the temporary file
// is the caller's, removed when the transfer made of it ends; a refusal
// leaves no file and carries the server's reason.
TEST_F(CommsShelvesTest, FetchedFilesAreTheCallersUntilTheirTransferEnds) {
    const uint32_t shelf = NewShelf("Work");
    ASSERT_NE(0xFFFFFFFFu, shelf);
    ASSERT_EQ(0, Shelve(shelf, "a.txt", "edited a\n")) << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CMOXShelfFile> file(Shelved(shelf, "a.txt"));
    ASSERT_NE(nullptr, file);

    // The result is filled in as plain values: a path, a version and a file type. Nothing in it
    // removes the file when it goes out of scope.
    MOXFetchedVersion shelved;
    CMOXResult result = MOXFetchShelvedFile(m_comms, "Main", shelf, kEOLUnix, *file, shelved);
    ASSERT_TRUE(result.Ok()) << Text(result.text);
    const std::string shelvedPath = Text(shelved.path);
    EXPECT_EQ(".a.txt", shelvedPath.substr(shelvedPath.size() - 6));
    EXPECT_EQ("edited a\n", ReadFile(shelvedPath));
    // The fetched version is the one recorded in the shelved file, not a number made up for the
    // shelf.
    EXPECT_EQ(Text(file->m_version), Text(shelved.version));

    MOXFetchedVersion server;
    result = MOXFetchFileVersion(m_comms, "Main", "Main/a.txt", kEOLUnix, "", server);
    ASSERT_TRUE(result.Ok()) << Text(result.text);
    EXPECT_EQ("one\n", ReadFile(Text(server.path)));
    EXPECT_EQ("1", Text(server.version));
    EXPECT_EQ(int32_t(kMOXFileTypeText), server.fileType);

    for (const std::string& path : {shelvedPath, Text(server.path)}) {
        // Wraps the path in a transfer response that removes the file when destroyed. The check
        // between creation and reset shows that wrapping alone leaves the file in place.
        std::unique_ptr<CZQRequestFileTransferResponse> held = MOXTemporaryFileOwner(CZQString::fromUTF8(path.c_str()));
        EXPECT_TRUE(tmoxtest::Exists(path));  // the fetch left it to the caller
        held.reset();
        EXPECT_FALSE(tmoxtest::Exists(path));
    }

    MOXFetchedVersion none;
    result = MOXFetchFileVersion(m_comms, "Main", "Main/missing.txt", kEOLUnix, "", none);
    EXPECT_FALSE(result.Ok());
    EXPECT_FALSE(result.text.IsEmpty());
    EXPECT_TRUE(none.path.IsEmpty());
    // No shelf has this id, while the file record itself is genuine, so the refusal comes from the
    // shelf. The same empty result is used for both refusals, and its path must stay empty after
    // each.
    result = MOXFetchShelvedFile(m_comms, "Main", shelf + 100, kEOLUnix, *file, none);
    EXPECT_FALSE(result.Ok());
    EXPECT_FALSE(result.text.IsEmpty());
    EXPECT_TRUE(none.path.IsEmpty());
}

// An unshelved file is placed from the received file: a regular file takes
// its place (the reply leaves it where it went), a link is made from its
// text, and the received file stays the reply's to remove, so that nothing
// of it is left in the temporary folder.
TEST(ShelfPlacement, ALinkIsMadeFromTheReceivedTextWhichStaysTheReplysToRemove) {
    const struct Row {
        const char* what;
        int32_t type;
        bool link;
    } rows[] = {{"a file", 0, false}, {"a link", kMOXFileTypeSymlink, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        tmoxtest::TempDir folder, temp;
        // The text has no line end because it serves both rows: as the content of the regular file
        // and as the target of the link.
        const std::string received = temp.write("received", "b.txt");
        CMOXShelfFile file;
        file.m_fileName = "l";
        file.m_fileType = row.type;
        CMOXUnshelveReply reply;
        reply.received = CZQString(received.c_str());
        CMOXCachedClientHiddenFile* cache = nullptr;
        const CZQString target((folder.path() + "/l").c_str());
        EXPECT_EQ(0, CMOXShelfTransfer::PlaceUnshelved(file, reply, CZQString(folder.path().c_str()), target, false,
                                                       cache));
        delete cache;
        struct stat st;
        // lstat describes the link itself. The link points to b.txt, which does not exist in this
        // folder, so stat would fail on it.
        ASSERT_EQ(0, ::lstat(folder.file("l").c_str(), &st));
        EXPECT_EQ(row.link, S_ISLNK(st.st_mode));
        if (row.link) {
            // readlink adds no terminating zero. The buffer is zeroed and its last byte is kept
            // back from the call, so the five characters read form a proper string.
            char text[16] = {0};
            EXPECT_EQ(5, ::readlink(folder.file("l").c_str(), text, sizeof text - 1));
            EXPECT_STREQ("b.txt", text);
        } else {
            EXPECT_EQ("b.txt", tmoxtest::TempDir::read(folder.file("l")));
        }
        // The received file moved (a file) or is left for the reply (a link).
        EXPECT_EQ(!row.link, reply.placed);
        EXPECT_EQ(row.link, tmoxtest::Exists(received));
    }
}

}  // namespace
