// The history, branch and difference queries of the communications object
// against the development server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "comms/CMOXItemValues.h"
#include "protocol/CMOXReqUpdateComments.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "protocol/CMOXRequestDiffDetails.h"
#include "protocol/CMOXRequestGetFileVersionDiff.h"
#include "protocol/CMOXRequestHistory.h"
#include "protocol/CMOXRequestProperty.h"
#include "protocol/CZQRequestFactory.h"
#include "protocol/CZQSocket.h"
#include "records/CMOXAnalyzeRiskFileList.h"
#include "records/CMOXAnnotationLine.h"
#include "records/CMOXAnnotationParameters.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventContainer.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/CRepositoryObj.h"
#include "records/structDiffReportOptions.h"
#include "support/DevServer.h"
#include "support/QuietProgress.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Stands in for a cache by dropping what it is given. The name list, timestamps and security
// object arrive as owned pointers, so they are deleted here; the const list of
// UpdateCacheTimestamp stays with its caller.
class NoCache : public CMOXCommsCache {
public:
    void UpdateCacheTimestamp(const CVRDateTimeList*) override {}
    void SetMainlineCache(CZQStringList* names, CVRDateTimeList* timestamps, const CVRDateTime&) override {
        delete names;
        delete timestamps;
    }
    void SetSecurityCache(CMOXNewSecurity* security, const CVRDateTime&) override { delete security; }
};

// Keeps the label texts in the order they were shown, so a test can look at the first and the
// last. It never reports a cancel, and the range stays 0 to 100 whatever SetRange is given.
class LabelProgress : public CMOXProgressTarget {
public:
    void SetLabelText(const CZQString& text) override { labels.push_back(Text(text)); }
    int Minimum() const override { return 0; }
    int Maximum() const override { return 100; }
    int Value() const override { return value; }
    void SetRange(int, int) override {}
    void SetValue(int v) override { value = v; }
    bool WasCancelled() const override { return false; }
    bool IsVisible() const override { return true; }
    void Show() override {}
    std::vector<std::string> labels;
    int value = 0;
};

// A history file for the server's history directives (TMOX_DEVSERVER_HISTORY).
class HistoryFile {
public:
    // Has to be built before the server starts, since the server finds the file through the
    // environment variable set here.
    explicit HistoryFile(const std::string& text) {
        // mkstemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/tmox-history-XXXXXX";
        const int fd = mkstemp(name);
        close(fd);
        m_path = name;
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the variable points to it.
        std::ofstream(m_path) << text;
        setenv("TMOX_DEVSERVER_HISTORY", m_path.c_str(), 1);
    }
    // Clearing the variable keeps the directives of one test from reaching a server that a later
    // one starts.
    ~HistoryFile() {
        unsetenv("TMOX_DEVSERVER_HISTORY");
        std::remove(m_path.c_str());
    }

private:
    std::string m_path;
};

class CommsHistoryTest : public ::testing::Test {
protected:
    // Called by the tests themselves and not from SetUp, because some add server arguments or
    // prepare a history file first. The seed gives three versions, two of a.txt and one of b.txt,
    // and several expected counts rest on that.
    void Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                         "file Main/a.txt text 1 1000 one\\n", "--line",
                                         "file Main/a.txt text 2 2000 two\\n", "--line", "file Main/b.txt text 1 1500 b\\n",
                                         "--line", "branch Dev Main", "--line", "workdir ann Main Main /tmp/w"};
        // The extra arguments go last, so a line among them can build on what the seed made, as
        // "repo Main/big" does on the mainline Main.
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        m_comms.SetReplyWaitSeconds(30);
        m_comms.SetCacheManager(&m_cache);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }

    // The record id of a repository, from its properties.
    uint32_t RepoId(const char* parent, const char* name) {
        CMOXRequestProperty ask;
        ask.m_location = parent;
        ask.m_branch = "Main";
        ask.m_itemName = name;
        ask.m_includeFiles = 0;
        CZQRequestResponse* raw = nullptr;
        EXPECT_EQ(0, m_comms.ExchangeWithProgress(ask, nullptr, false, raw)) << Text(m_comms.GetLastErrorMessage());
        std::unique_ptr<CZQRequestResponse> reply(raw);
        auto* props = dynamic_cast<CMOXRequestPropertyResp*>(raw);
        // A missing reply, one of another class or one without a repository gives 0xFFFFFFFF,
        // which the caller can tell from a real id. raw may still be read here, since reply owns
        // the object until the return.
        return props && props->GetRepository() ? props->GetRepository()->GetDBRecordID() : 0xFFFFFFFFu;
    }

    // The result is null when the reply is not a history reply, so callers test it before they ask
    // for the event list.
    std::unique_ptr<CMOXRequestHistoryResp> History(const char* file) {
        CMOXRequestHistory ask;
        ask.m_branch = "Main";
        ask.m_repositoryPath = "Main";
        ask.m_fileName = file;
        CZQRequestResponse* raw = nullptr;
        EXPECT_EQ(0, m_comms.GetHistory(ask, raw)) << Text(m_comms.GetLastErrorMessage());
        return std::unique_ptr<CMOXRequestHistoryResp>(dynamic_cast<CMOXRequestHistoryResp*>(raw));
    }

    // Members are destroyed in reverse order: the communications object goes first, while the
    // cache it points to and the server it talks to still exist.
    tmoxtest::DevServer m_server;
    NoCache m_cache;
    CMOXComms m_comms;
};

TEST_F(CommsHistoryTest, RepositoryHistoryLongerThanOnePageIsAssembledInOrder) {
    // 5,100 added files and the three seeded versions: two pages.
    Start({"--line", "repo Main/big", "--line", "gen Main/big f 5100 4"});
    const uint32_t id = RepoId("Main", "big");
    ASSERT_NE(0xFFFFFFFFu, id);
    CMOXEventContainerList* page = nullptr;
    CVRDateTime start;
    bool more = false;
    // Both cursors start at the first-page value. The page holds 5000 events and sets more, which
    // leaves 100 of the 5100 generated files for a second page.
    ASSERT_EQ(0, m_comms.GetRepositoryHistory("Main", "Main", id, CVRDateTime(), true, false, page,
                                              CMOXRequestRepositoryHistory::kFirstPageCursor,
                                              CMOXRequestRepositoryHistory::kFirstPageCursor, start, more));
    std::unique_ptr<CMOXEventContainerList> first(page);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(5000u, page->GetCount());
    EXPECT_TRUE(more);

    LabelProgress progress;
    CMOXEventContainerList* all = nullptr;
    // Asks for the same repository again, this time following the pages itself and handing back
    // one list that the caller owns.
    ASSERT_EQ(0, m_comms.GetWholeRepositoryHistory("Main", "Main", id, CVRDateTime(), true, false, all, start,
                                                   &progress))
        << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CMOXEventContainerList> owned(all);
    ASSERT_NE(nullptr, all);
    ASSERT_EQ(5100u, all->GetCount());
    // The count alone would not show an event taken twice at the page border with another one
    // lost. 5100 entries with 5100 different record ids rule that out.
    std::set<uint32_t> ids;
    for (uint32_t i = 1; i <= all->GetCount(); ++i) {
        ids.insert(all->FetchEventContainerAt(i)->GetEvent()->GetDBRecordID());
        if (i > 1) {
            // Neighbours may compare equal, as generated events can share a time; what must not
            // happen is that an earlier entry is greater than the one after it.
            EXPECT_NE(kCompareGreater,
                      all->Compare(all->FetchEventContainerAtNonConst(i - 1), all->FetchEventContainerAtNonConst(i)));
        }
    }
    EXPECT_EQ(5100u, ids.size());
    ASSERT_FALSE(progress.labels.empty());
    EXPECT_EQ("Retrieving History...", progress.labels.front());
    // rfind with position 0 can match at the very start only, so this tests the beginning of the
    // last label and leaves the timestamp after it open.
    EXPECT_EQ(0u, progress.labels.back().rfind("Earliest timestamp: ", 0));
}

TEST_F(CommsHistoryTest, PagingStopsOnAServerThatDoesNotMoveOrFails) {
    struct Row {
        const char* directives;
        // The status of the whole assembly: a page that repeats ends it with 0 and a list, while a
        // later page that fails gives 16 and no list, not even the events already fetched.
        uint8_t status;
    } rows[] = {{"pagesize 2\nstuckpages\n", 0}, {"pagesize 2\nfaillaterpages\n", 16}, {"pagesize 2\n", 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.directives);
        // Comes before Start so that the new server sees this row's directives, and lives to the
        // end of the pass. The server of the row before is stopped first, since all rows share
        // m_server.
        HistoryFile file(r.directives);
        m_server.Stop();
        Start();
        CMOXEventContainerList* all = nullptr;
        CVRDateTime start;
        const uint8_t status =
            m_comms.GetWholeRepositoryHistory("Main", "Main", RepoId("Main", "/"), CVRDateTime(), true, false, all,
                                              start, nullptr);
        std::unique_ptr<CMOXEventContainerList> owned(all);
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.status == 0, all != nullptr);
        // With two events to a page the three seeded versions need two pages, 2 + 1. The count is
        // left open for the server that repeats its page.
        if (all && std::string(r.directives) == "pagesize 2\n") {
            EXPECT_EQ(3u, all->GetCount());
        }
    }
}

TEST_F(CommsHistoryTest, ChangesAreRecordedWithTheirUserAndCommentAndCommentsCanBeEdited) {
    Start();
    CMOXRequestDeleteFileOrDirectory remove;
    remove.m_event.m_repository = "Main";
    remove.m_event.m_branch = "Main";
    remove.m_event.m_name = "b.txt";
    remove.m_event.SetComment(CZQString("no longer needed"));
    CZQRequestResponse* raw = nullptr;
    ASSERT_EQ(0, m_comms.ExchangeWithProgress(remove, nullptr, false, raw)) << Text(m_comms.GetLastErrorMessage());
    delete raw;

    auto history = History("b.txt");
    ASSERT_TRUE(history && history->GetEventList());
    // events and removed point into the object history owns, so history must not be replaced
    // before the last use of removed in the loop below.
    const CMOXEventList& events = *history->GetEventList();
    ASSERT_EQ(2u, events.GetCount());
    // Events are listed from the oldest on: position 1 is the add of b.txt from the seed, position
    // 2 the removal just made.
    const CMOXEvent* removed = events.FetchMOXEventAt(2);
    EXPECT_EQ(kMOXEventDeleted, removed->GetEventType());
    EXPECT_EQ("ann", Text(removed->GetUserName()));
    EXPECT_EQ("no longer needed", Text(removed->GetComment()));

    struct Row {
        int16_t type;
        const char* file;
        uint8_t status;
    } rows[] = {{kMOXEventDeleted, "Main/b.txt", 0}, {kMOXEventCheckedIn, "Main/b.txt", 16}, {kMOXEventDeleted, "Main/a.txt", 16}};
    for (const Row& r : rows) {
        CMOXReqUpdateComments update;
        update.m_eventType = r.type;
        update.m_eventRecordID = removed->GetDBRecordID();
        update.m_comment = "kept elsewhere";
        update.m_mainline = "Main";
        update.m_branch = "Main";
        update.m_filePath = r.file;
        // Set to null again so that the delete after the call never meets the pointer of the row
        // before.
        raw = nullptr;
        EXPECT_EQ(r.status, m_comms.ExchangeWithProgress(update, nullptr, false, raw)) << r.type << r.file;
        delete raw;
    }
    // Frees the first history and with it removed, so the edited comment is read from a fresh
    // answer of the server.
    history = History("b.txt");
    ASSERT_TRUE(history && history->GetEventList());
    EXPECT_EQ("kept elsewhere", Text(history->GetEventList()->FetchMOXEventAt(2)->GetComment()));
}

TEST_F(CommsHistoryTest, DifferenceQueries) {
    Start();
    CMOXRequestDiffDetails details;
    details.m_repository = "Main";
    details.m_branch = "Dev";
    details.m_fileName = "a.txt";
    CMOXRequestDiffDetailsResp* detailsReply = nullptr;
    ASSERT_EQ(0, m_comms.GetDiffDetails(details, detailsReply)) << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CMOXRequestDiffDetailsResp> detailsOwned(detailsReply);
    ASSERT_NE(nullptr, detailsReply);
    // Dev was branched from Main and has no version of its own in the seed, so its current version
    // of a.txt is Main's version 2.
    EXPECT_EQ("2", Text(detailsReply->m_currentVersion));
    ASSERT_EQ(1u, detailsReply->m_branchedBranches.GetCount());
    EXPECT_EQ("Main", Text(*detailsReply->m_branchedBranches.GetStringAt(1)));
    EXPECT_EQ(2u, detailsReply->m_historicVersions.GetCount());

    CMOXRequestGetCommonAncestor ancestor;
    ancestor.m_firstFile = "Main/a.txt";
    ancestor.m_firstBranch = "Main";
    ancestor.m_firstVersion = "2";
    ancestor.m_secondFile = "Main/a.txt";
    ancestor.m_secondBranch = "Main";
    ancestor.m_secondVersion = "1";
    CMOXRequestGetCommonAncestorResp* ancestorReply = nullptr;
    ASSERT_EQ(0, m_comms.GetCommonAncestor(ancestor, ancestorReply));
    std::unique_ptr<CMOXRequestGetCommonAncestorResp> ancestorOwned(ancestorReply);
    ASSERT_NE(nullptr, ancestorReply);
    // Version 1 precedes version 2 in the same file and branch, so it is itself the ancestor of
    // the two.
    EXPECT_EQ("1", Text(ancestorReply->m_ancestorVersion));
    // A refusal hands its reply back too.
    ancestor.m_secondFile = "Main/none.txt";
    EXPECT_EQ(6, m_comms.GetCommonAncestor(ancestor, ancestorReply));
    std::unique_ptr<CMOXRequestGetCommonAncestorResp> refusal(ancestorReply);
    ASSERT_NE(nullptr, refusal);
    EXPECT_FALSE(refusal->GetErrorTextRef().IsEmpty());

    CZQString related("Main");
    CMOXFileListObj* item = nullptr;
    // Starts from a value the server would not give here, so the checks show that the call wrote
    // to it: 2 on success, and 0 when the branch is unknown.
    uint32_t version = 99;
    ASSERT_EQ(0, m_comms.GetFileVersionInRelatedBranch("Dev", "Main/a.txt", "1", related, item, &version));
    std::unique_ptr<CMOXFileListObj> itemOwned(item);
    EXPECT_EQ(2u, version);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ("a.txt", Text(item->m_name));
    related = "Nowhere";
    EXPECT_EQ(45, m_comms.GetFileVersionInRelatedBranch("Dev", "Main/a.txt", "1", related, item, &version));
    EXPECT_EQ(0u, version);

    structDiffReportOptions options;
    CZQString difference, error;
    ASSERT_EQ(0, m_comms.GetFileVersionDiff("Main/a.txt", "Main", "1", "Main", "2", 1, options, difference, error))
        << Text(error);
    // "two" is the text of version 2, so finding it shows that the difference carries file
    // contents and not just a status.
    EXPECT_NE(std::string::npos, Text(difference).find("two"));
    EXPECT_NE(0, m_comms.GetFileVersionDiff("Main/no.txt", "Main", "1", "Main", "2", 1, options, difference, error));
    EXPECT_FALSE(error.IsEmpty());

    // A marker that is not null, there to show that a refused call clears the pointer. It must
    // never be read or deleted.
    CMOXAnnotationLineList* lines = reinterpret_cast<CMOXAnnotationLineList*>(1);
    CMOXAnnotationEventDataList* annotated = nullptr;
    // Null annotation parameters are refused with 16, and the connection is not left open
    // afterwards.
    EXPECT_EQ(16, m_comms.GenerateAnnotationData("Main", "Main/a.txt", nullptr, lines, annotated, nullptr));
    EXPECT_EQ(nullptr, lines);
    EXPECT_FALSE(m_comms.IsConnected());

    CMOXAnalyzeRiskFileList* risk = nullptr;
    ASSERT_EQ(0, m_comms.AnalyzeRisk(risk, "Main", "Main", nullptr, CVRDateTime(), false, 0, "", "",
                                     CMOXZQDatabaseConfiguration(), 0xFFFFFFFFu, "", "", nullptr))
        << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CMOXAnalyzeRiskFileList> riskOwned(risk);
    ASSERT_NE(nullptr, risk);
    // The seed holds two files, a.txt and b.txt, and the analysis gives one row for each.
    ASSERT_EQ(2u, risk->GetCount());
    EXPECT_EQ(2.0, risk->FetchMOXAnalyzeRiskFileListObjAt(1)->m_riskScore);
}

// The operations that take a progress dialog hand a cancellable one the
// session, so that its Cancel reaches the server; one without Cancel gets
// nothing.
// A version difference answered by a reply of another class (read here as a
// plain reply) with status 0 is a failure with a text, never an empty
// difference that would read as two equal versions.
TEST_F(CommsHistoryTest, AVersionDifferenceOfAnotherClassIsAFailure) {
    Start();
    // Takes the reply class out of the factory for the length of this test. The factory is shared
    // by the whole process, so the destructor puts the class back even if the test returns early;
    // without that, later version differences would fail as well.
    struct ReadPlain {
        ReadPlain() { CZQRequestFactory::Unregister(CZQRequestFactory::kResponse, CMOXRequestGetFileVersionDiff::kType); }
        ~ReadPlain() {
            CZQRequestFactory::Register(CZQRequestFactory::kResponse, CMOXRequestGetFileVersionDiff::kType,
                                        []() -> CZQRequest* { return new CMOXRequestGetFileVersionDiffResp(); });
        }
    } readPlain;
    const structDiffReportOptions options;
    // Both rows expect this one text, so the moved-file form has to travel under the same request
    // type as the plain one.
    const std::string expected = "The server's reply to request type 1682 was not of the expected kind.";
    struct Row {
        const char* road;
        std::function<uint8_t(CZQString&, CZQString&)> run;
    } rows[] = {
        {"same file",
         [&](CZQString& difference, CZQString& error) {
             return m_comms.GetFileVersionDiff("Main/a.txt", "Main", "1", "Main", "2", 1, options, difference, error);
         }},
        {"moved file",
         [&](CZQString& difference, CZQString& error) {
             return m_comms.GetFileVersionDiffForMoved("Main/a.txt", "Main/b.txt", "Main", "1", "Main", "1", 1,
                                                       options, difference, error);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.road);
        // Starting from "kept" shows that a failure leaves the caller's text alone. An empty start
        // could not be told from an empty difference.
        CZQString difference("kept"), error;
        EXPECT_EQ(16, row.run(difference, error));
        EXPECT_EQ(expected, Text(error));
        EXPECT_EQ(expected, Text(m_comms.GetLastErrorMessage()));
        EXPECT_EQ("kept", Text(difference));
        EXPECT_FALSE(m_comms.IsConnected());
    }
}

// A difference too long for the reply streams after it into a temporary file.
// When that file cannot be read any more (here removed while the contents
// arrive) the comparison fails with status 29 and a text naming the file,
// never an empty difference that reads as two equal versions; a file that
// stays reads whole.
TEST_F(CommsHistoryTest, AStreamedDifferenceThatCannotBeReadIsAFailure) {
    tmoxtest::TempDir seedDir;
    std::string lines;
    for (int i = 0; i < 6000; ++i) lines += "line " + std::to_string(i) + " of the second version\\n";
    const std::string seed = seedDir.write(
        "seed", "file Main/big.txt text 1 3000 one\\n\nfile Main/big.txt text 2 4000 " + lines + "\n");
    Start({"--seed", seed});
    // Opened by hand because the prefix below is set on the socket of this connection, and all six
    // runs have to use that same socket.
    ASSERT_EQ(0, m_comms.ServerConnect(false)) << Text(m_comms.GetLastErrorMessage());
    tmoxtest::TempDir received;
    m_comms.GetSocket()->SetTempFilePrefix(CZQString(received.path().c_str()));

    // Removes what has arrived so far in the receiving folder at each
    // progress message of the transfer.
    struct RemoveReceived : tmoxtest::QuietProgress {
        std::string folder;
        bool armed = false;
        std::vector<std::string> removed;
        // Label texts are shown while the contents arrive, which makes this a hook into the middle
        // of the transfer. Removing an open file takes away just its name: the writer carries on,
        // and the failure comes when the file is to be read by that name.
        void SetLabelText(const CZQString&) override {
            if (!armed) return;
            for (const std::string& name : tmoxtest::VisibleNames(folder))
                if (std::remove((folder + "/" + name).c_str()) == 0) removed.push_back(folder + "/" + name);
        }
    } remover;
    remover.folder = received.path();
    // The dialog is attached to the communications object directly, as the difference calls below
    // have no progress parameter.
    m_comms.Progress().generic = &remover;

    const structDiffReportOptions options;
    struct Road {
        const char* name;
        std::function<uint8_t(CZQString&, CZQString&)> run;
    } roads[] = {
        {"same file",
         [&](CZQString& difference, CZQString& error) {
             return m_comms.GetFileVersionDiff("Main/big.txt", "Main", "1", "Main", "2", 1, options,
                                               difference, error);
         }},
        {"moved file",
         [&](CZQString& difference, CZQString& error) {
             return m_comms.GetFileVersionDiffForMoved("Main/big.txt", "Main/big.txt", "Main", "1", "Main",
                                                       "2", 1, options, difference, error);
         }},
        {"transfer channel",
         [&](CZQString& difference, CZQString& error) {
             CMOXCommsChannel channel(m_comms);
             CMOXVersionDiffQuery query;
             query.file = "Main/big.txt";
             query.firstBranch = "Main";
             query.firstVersion = "1";
             query.secondBranch = "Main";
             query.secondVersion = "2";
             uint8_t replyStatus = 0xFF;
             // Gives status and text in one result, which is split here so that this road fits the
             // signature of the other two.
             const CMOXResult result = MOXGetVersionDifference(channel, query, difference, replyStatus);
             error = result.text;
             return result.status;
         }},
    };
    for (const Road& road : roads) {
        // The kept file goes first, so each road is shown to work before the same call has to
        // fail.
        for (const bool removeIt : {false, true}) {
            SCOPED_TRACE(std::string(road.name) + (removeIt ? ", file removed" : ", file kept"));
            remover.armed = removeIt;
            remover.removed.clear();
            CZQString difference("kept"), error;
            const uint8_t status = road.run(difference, error);
            if (!removeIt) {
                ASSERT_EQ(0, status) << Text(error);
                // 5999 is the number of the last line written above, so finding it shows that the
                // text was read to its end.
                EXPECT_NE(std::string::npos, Text(difference).find("line 5999 of the second version"));
                EXPECT_GT(difference.GetLength(), 128u * 1024u);
            } else {
                // Exactly one file must have been removed, because its path is part of the
                // expected text below.
                ASSERT_EQ(1u, remover.removed.size());
                EXPECT_EQ(29, status);
                const std::string expected = "The difference the server sent could not be read from " +
                                             remover.removed[0] + ": No such file or directory";
                EXPECT_EQ(expected, Text(error));
                // The communications object's forms keep the caller's text
                // and leave the reason as the last error too; the channel's
                // starts from an empty text.
                if (road.name != std::string("transfer channel")) {
                    EXPECT_EQ(expected, Text(m_comms.GetLastErrorMessage()));
                    EXPECT_EQ("kept", Text(difference));
                } else {
                    EXPECT_TRUE(difference.IsEmpty());
                }
            }
            // The connection stays usable, and nothing is left behind.
            EXPECT_TRUE(m_comms.IsConnected());
            EXPECT_TRUE(tmoxtest::VisibleNames(received.path()).empty());
        }
    }
    // The dialog is a local object and m_comms outlives it, so it has to be detached before the
    // test returns.
    m_comms.Progress().generic = nullptr;
    m_comms.ServerDisconnect(false);
}

TEST_F(CommsHistoryTest, ACancellableProgressDialogGetsTheSession) {
    Start();
    // The session is opened first and stays open over all rows, so GetSocket() below names the
    // socket the calls ran on.
    ASSERT_EQ(0, m_comms.ServerConnect(false));
    struct Row {
        const char* what;
        std::function<uint8_t(CMOXProgressTarget*)> run;
    } rows[] = {
        {"branch comparison",
         [&](CMOXProgressTarget* progress) {
             CMOXBranchDiffResultsList* rows = nullptr;
             const uint8_t status = m_comms.GetBranchDiff("Main", "Dev", "Main", true, rows, progress);
             delete rows;
             return status;
         }},
        {"annotation",
         [&](CMOXProgressTarget* progress) {
             CMOXAnnotationParameters parameters;
             CMOXAnnotationLineList* lines = nullptr;
             CMOXAnnotationEventDataList* events = nullptr;
             const uint8_t status =
                 m_comms.GenerateAnnotationData("Main", "Main/a.txt", &parameters, lines, events, progress);
             delete lines;
             delete events;
             return status;
         }},
        {"risk analysis",
         [&](CMOXProgressTarget* progress) {
             CMOXAnalyzeRiskFileList* risk = nullptr;
             const uint8_t status = m_comms.AnalyzeRisk(risk, "Main", "Main", nullptr, CVRDateTime(), false, 0, "", "",
                                                        CMOXZQDatabaseConfiguration(), 0xFFFFFFFFu, "", "", progress);
             delete risk;
             return status;
         }},
    };
    for (const Row& row : rows) {
        for (bool cancellable : {true, false}) {
            SCOPED_TRACE(testing::Message() << row.what << (cancellable ? ", cancellable" : ", no Cancel"));
            // A new dialog for each run, so a socket left by a cancellable run cannot show up in
            // the one without Cancel.
            tmoxtest::QuietProgress progress;
            progress.m_cancellable = cancellable;
            EXPECT_EQ(0, row.run(&progress)) << Text(m_comms.GetLastErrorMessage());
            EXPECT_EQ(cancellable ? static_cast<CZQSocketInd*>(m_comms.GetSocket()) : nullptr, progress.m_cancelSocket);
            // The call has to detach the dialog before it returns, since progress is gone at the
            // end of this pass.
            EXPECT_EQ(nullptr, m_comms.Progress().generic);
        }
    }
    m_comms.ServerDisconnect(false);
}

// A server whose comparison page names the continuation and position it was
// asked with again: the comparison ends with a failure naming that page
// instead of asking for it for ever (the dialog here gives up after many
// pages, so that an endless loop ends too).
TEST_F(CommsHistoryTest, AComparisonPageThatDoesNotMoveOnEndsTheComparison) {
    Start({"--fault", "branchdiff-stuck"});
    class GivingUp : public tmoxtest::QuietProgress {
    public:
        // Serves as a page counter. The test expects a single call, so the repeated page is
        // noticed at once, and the limit of 50 is there only to end a loop that does not stop.
        void ProcessEvents() override { ++pages; }
        bool WasCancelled() const override { return pages > 50; }
        int pages = 0;
    };
    GivingUp progress;
    progress.m_cancellable = true;
    CMOXBranchDiffResultsList* rows = nullptr;
    const uint8_t status = m_comms.GetBranchDiff("Main", "Dev", "Main", true, rows, &progress);
    std::unique_ptr<CMOXBranchDiffResultsList> owned(rows);
    EXPECT_EQ(16, status);
    // The first page is asked for at 0:0, and the answer names 0:0 again as the next position,
    // which is what ends the comparison.
    EXPECT_EQ("The server answered the comparison page at 0:0 with the same page again.",
              Text(m_comms.GetLastErrorMessage()));
    EXPECT_EQ(1, progress.pages);
    EXPECT_FALSE(m_comms.IsConnected());
}

TEST_F(CommsHistoryTest, BranchQueries) {
    Start();
    CMOXBranchList* branches = nullptr;
    ASSERT_EQ(0, m_comms.GetBranchList("Main", branches)) << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CMOXBranchList> owned(branches);
    ASSERT_NE(nullptr, branches);
    EXPECT_GE(branches->GetCount(), 1u);

    CMOXBranch* branch = nullptr;
    uint32_t security = 0;
    CMOXMainlineOptions* options = nullptr;
    ASSERT_EQ(0, m_comms.GetBranchProperties("Main", "Dev", branch, security, options, false));
    // The branch and the options both come back as objects the caller has to free.
    std::unique_ptr<CMOXBranch> branchOwned(branch);
    std::unique_ptr<CMOXMainlineOptions> optionsOwned(options);
    ASSERT_NE(nullptr, branch);
    EXPECT_NE(nullptr, options);

    CMOXEventList* events = nullptr;
    EXPECT_EQ(0, m_comms.GetBranchHistory("Main", "Dev", events));
    delete events;
    EXPECT_EQ(45, m_comms.GetBranchHistory("Main", "Nope", events));

    CMOXBranchDiffResultsList* rows = nullptr;
    // A null progress target is accepted; the comparison then runs without a dialog.
    EXPECT_EQ(0, m_comms.GetBranchDiff("Main", "Dev", "Main", true, rows, nullptr))
        << Text(m_comms.GetLastErrorMessage());
    delete rows;
    // This test never calls ServerConnect, so a count of 0 shows that the queries gave back the
    // connections they opened, the refused one for "Nope" included.
    EXPECT_EQ(0, m_comms.GetUseCount());
}

}  // namespace
