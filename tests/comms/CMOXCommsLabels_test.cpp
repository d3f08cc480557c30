// The label and share operations of the communications object against the
// development server: a label made through them is seen by get, list,
// comparison and history, pages accumulate, legacy labels are listed and
// upgraded, shares are made and broken.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestHistory.h"
#include "protocol/CMOXRequestLabel.h"
#include "protocol/CMOXRequestLabelQuery.h"
#include "protocol/CMOXRequestLabeledFilesReport.h"
#include "protocol/CZQRequestFactory.h"
#include "records/CLabelReportItem.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXLabel.h"
#include "records/CMOXLabelDiffItem.h"
#include "records/CMOXNewSecurity.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::Text;

// Stands in for the client's cache and keeps nothing. The lists and the security record arrive as
// heap objects that the receiver must free, so the two setters delete them. The const timestamp
// list of UpdateCacheTimestamp stays the caller's and is left alone.
class NoCache : public CMOXCommsCache {
public:
    void UpdateCacheTimestamp(const CVRDateTimeList*) override {}
    void SetMainlineCache(CZQStringList* names, CVRDateTimeList* timestamps, const CVRDateTime&) override {
        delete names;
        delete timestamps;
    }
    void SetSecurityCache(CMOXNewSecurity* security, const CVRDateTime&) override { delete security; }
};

// Keeps each text it is shown, in order, so a test can check the wording afterwards. Range and
// value changes are dropped: the bounds stay 0 and 100 and the value 0 whatever is set. It never
// reports a cancel, so an operation has no reason from here to stop early.
class Progress : public CMOXProgressTarget {
public:
    void SetLabelText(const CZQString& text) override { labels.push_back(Text(text)); }
    int Minimum() const override { return 0; }
    int Maximum() const override { return 100; }
    int Value() const override { return 0; }
    void SetRange(int, int) override {}
    void SetValue(int) override {}
    bool WasCancelled() const override { return false; }
    bool IsVisible() const override { return true; }
    void Show() override {}
    std::vector<std::string> labels;
};

// Callers write *Names({...}) straight into an argument list. The temporary owner lives until the
// end of that full expression, so the list outlasts the call and is freed right after it. A callee
// must not keep a pointer to it.
std::unique_ptr<CZQStringList> Names(std::initializer_list<const char*> names) {
    std::unique_ptr<CZQStringList> list(new CZQStringList());
    for (const char* n : names) list->AddStringToList(n);
    return list;
}

class CommsLabelsTest : public ::testing::Test {
protected:
    // Brings up the server and points m_comms at it, so a test calls this before it uses m_comms
    // against the server. The base data is one mainline with a.txt in versions 1 and 2, b.txt in
    // version 1, and the repository Main/other. It returns void because the ASSERT macros need
    // that; they leave this function, not the test that called it.
    void Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                         "file Main/a.txt text 1 1000 one\\n", "--line",
                                         "file Main/a.txt text 2 2000 two\\n", "--line",
                                         "file Main/b.txt text 1 1500 b\\n", "--line", "repo Main/other"};
        // Extra arguments go last, so a line such as "legacylabel OLD1 Main/a.txt 1" comes after
        // the line that defines the file it names.
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        m_comms.SetReplyWaitSeconds(30);
        m_comms.SetCacheManager(&m_cache);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }

    // Labels one version of a file by name.
    uint8_t Label(const char* label, const char* file, const char* version, bool overwrite = true) {
        // The label is chosen by name, with kMOXNoLabelID in place of an id. The first use of a
        // name makes the label and a later one adds to it: REL1 takes a.txt, then b.txt. With
        // overwrite on, labelling a.txt again at version 2 moves the label there from version 1.
        return m_comms.LabelFile(nullptr, "", "Main", *Names({file}), version, label, kMOXNoLabelID, "labelled", false,
                                 overwrite, nullptr);
    }

    // The label of that name in the mainline's list (null when absent).
    std::unique_ptr<CMOXEnhancedLabel> Find(const char* name) {
        CMOXEnhancedLabelList* raw = nullptr;
        bool pending = true;
        // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT.
        // After a failure the code carries on, and a null list gives a null result.
        EXPECT_EQ(0, m_comms.GetEnhancedLabelList(raw, pending, "Main", "", "")) << Text(m_comms.GetLastErrorMessage());
        std::unique_ptr<CMOXEnhancedLabelList> labels(raw);
        CMOXEnhancedLabel* found = labels ? labels->FindMOXLabelByName(name, false) : nullptr;
        // The label found belongs to the list, which is deleted on return, so the caller gets a
        // copy. Its record id can then be used in later calls, even after the label has changed.
        return std::unique_ptr<CMOXEnhancedLabel>(found ? found->Clone() : nullptr);
    }

    // The version of Main/NAME that get by label hands out ("" when none).
    std::string GetByLabel(const char* name, const char* label) {
        CMOXFileList* raw = nullptr;
        // The status is not checked by an expectation here. A refused get and a get that brings no
        // matching file both end as "", which is what a test sees for a file that does not carry
        // the label.
        const uint8_t status = m_comms.GetFile("Main", "Main", name, raw, nullptr, label, false, nullptr, 0);
        std::unique_ptr<CMOXFileList> list(raw);
        // Rows are numbered from 1 to GetCount inclusive. The loop is skipped when the call failed
        // or gave no list.
        for (uint32_t i = 1; status == 0 && list && i <= list->GetCount(); ++i) {
            // A get can also return rows for repositories; these are passed over, so that a
            // repository that happens to have the file's name is not taken for the file.
            const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
            if (!row->IsRepository() && Text(row->m_name) == name) return Text(row->m_version);
        }
        return std::string();
    }

    // Every file of a label, page by page while the server says 202.
    std::vector<std::string> LabelFiles(uint32_t id, int* pages = nullptr) {
        // The list, position and total go by reference into each call and must not be reset
        // between pages: the first call makes the list, later ones add to it, and position says
        // where the next page starts. The raw pointer is therefore given an owner only after the
        // loop.
        CMOXEnhancedLabelFileList* list = nullptr;
        uint32_t position = 0, total = 0;
        uint8_t status;
        int n = 0;
        do {
            status = m_comms.GetLabelFileList(list, id, "Main", position, total);
            // Counts calls, so it is the number of pages once the loop ends. The limit of 100
            // stops a server that keeps answering "more"; the status is then still kTooManyItems
            // and the check after the loop fails.
            ++n;
        } while (status == CMOXCommsStatus::kTooManyItems && n < 100);
        EXPECT_EQ(0, status) << Text(m_comms.GetLastErrorMessage());
        std::unique_ptr<CMOXEnhancedLabelFileList> owned(list);
        std::vector<std::string> out;
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
            const CMOXEnhancedLabelFile* f = list->FetchMOXLabelFileAt(i);
            out.push_back(Text(f->m_repository) + "/" + Text(f->m_fileName) + "@" + std::to_string(f->m_version));
        }
        if (pages) *pages = n;
        // The total is that of the whole label, not of the last page, so it must equal the rows
        // gathered: 120 files in three pages give a total of 120.
        EXPECT_EQ(out.size(), total);
        return out;
    }

    // "type user comment version label" of every event of Main/NAME.
    std::vector<std::string> History(const char* name, const char* repository = "Main") {
        CMOXRequestHistory ask;
        ask.m_branch = "Main";
        ask.m_repositoryPath = repository;
        ask.m_fileName = name;
        CZQRequestResponse* raw = nullptr;
        EXPECT_EQ(0, m_comms.GetHistory(ask, raw)) << Text(m_comms.GetLastErrorMessage());
        std::unique_ptr<CZQRequestResponse> reply(raw);
        // The reply comes back as the general response type and is freed through it. The cast
        // gives null for a reply of another kind, and the loop below then leaves the result empty.
        auto* history = dynamic_cast<CMOXRequestHistoryResp*>(raw);
        std::vector<std::string> out;
        for (uint32_t i = 1; history && history->GetEventList() && i <= history->GetEventList()->GetCount(); ++i) {
            const CMOXEvent* e = history->GetEventList()->FetchMOXEventAt(i);
            out.push_back(std::to_string(e->GetEventType()) + " " + Text(e->GetUserName()) + " " +
                          Text(e->GetComment()) + " " + Text(e->GetVersion()) + " " + Text(e->GetLabel()));
        }
        return out;
    }

    // The order of these three matters. Members are destroyed in reverse, so m_comms goes first,
    // while the cache it was given a pointer to and the server it talks to still exist.
    tmoxtest::DevServer m_server;
    NoCache m_cache;
    CMOXComms m_comms;
};

TEST_F(CommsLabelsTest, ALabelMadeThroughTheClientIsSeenByGetListCompareAndHistory) {
    Start();
    ASSERT_EQ(0, Label("REL1", "a.txt", "1")) << Text(m_comms.GetLastErrorMessage());
    ASSERT_EQ(0, Label("REL1", "b.txt", "1"));
    ASSERT_EQ(0, Label("REL2", "a.txt", "2"));
    // These are copies taken now. The label keeps its record id when files are added or moved, so
    // rel1 still serves for the listing after the move to version 2.
    const auto rel1 = Find("REL1"), rel2 = Find("REL2");
    ASSERT_TRUE(rel1 && rel2);

    EXPECT_EQ("1", GetByLabel("a.txt", "REL1"));
    EXPECT_EQ("2", GetByLabel("a.txt", "REL2"));
    EXPECT_EQ((std::vector<std::string>{"Main/a.txt@1", "Main/b.txt@1"}), LabelFiles(rel1->GetDBRecordID()));

    CMOXLabelDiffItemList* diff = nullptr;
    uint32_t position = 0, total = 0;
    // One call is enough: two files fit in a page, so status 0 is asserted and not looped on.
    ASSERT_EQ(0, m_comms.GetLabelDiff(diff, rel1->GetDBRecordID(), rel2->GetDBRecordID(), "Main", position, total));
    std::unique_ptr<CMOXLabelDiffItemList> ownedDiff(diff);
    ASSERT_NE(nullptr, diff);
    ASSERT_EQ(2u, diff->GetCount());
    std::vector<std::string> kinds;
    for (uint32_t i = 1; i <= diff->GetCount(); ++i) {
        const CMOXLabelDiffItem* item = diff->FetchMOXLabelDiffItemAt(i);
        kinds.push_back(Text(item->m_filePath) + " " + Text(item->GetDiffText()) + " " + Text(item->m_firstVersion) +
                        "/" + Text(item->m_secondVersion));
    }
    // REL1 holds a.txt at 1 and b.txt at 1, REL2 only a.txt at 2. So a.txt differs by version, 1
    // against 2, and b.txt is missing from the second label, whose version text is then empty.
    EXPECT_EQ((std::vector<std::string>{"Main/a.txt Version 1/2", "Main/b.txt Missing 1/"}), kinds);

    CMOXEnhancedLabelEventList* events = nullptr;
    ASSERT_EQ(0, m_comms.GetLabelHistory(events, rel1->GetDBRecordID(), "Main"));
    std::unique_ptr<CMOXEnhancedLabelEventList> ownedEvents(events);
    ASSERT_NE(nullptr, events);
    std::vector<int> types;
    for (uint32_t i = 1; i <= events->GetCount(); ++i)
        types.push_back(events->FetchMOXLabelEventAt(i)->m_eventType);
    // The first labelling as REL1 makes the label and applies it to a.txt; the second finds the
    // label there and only applies it to b.txt. That gives one create and two applied events.
    // Labelling as REL2 leaves no trace in this history.
    EXPECT_EQ((std::vector<int>{CMOXEnhancedLabelEvent::kEventCreate, CMOXEnhancedLabelEvent::kEventApplied,
                                CMOXEnhancedLabelEvent::kEventApplied}),
              types);

    // Moved to version 2, then taken off by the id lists.
    ASSERT_EQ(0, Label("REL1", "a.txt", "2"));
    EXPECT_EQ("2", GetByLabel("a.txt", "REL1"));
    const std::vector<std::string> now = LabelFiles(rel1->GetDBRecordID());
    // A label holds one version of a file, so the move replaces a.txt@1 instead of adding a second
    // row, and b.txt is untouched.
    EXPECT_EQ((std::vector<std::string>{"Main/a.txt@2", "Main/b.txt@1"}), now);

    CMOXLabelList* legacyForm = nullptr;
    ASSERT_EQ(0, m_comms.GetLabelList("Main", legacyForm));
    std::unique_ptr<CMOXLabelList> ownedLegacyForm(legacyForm);
    ASSERT_NE(nullptr, legacyForm);
    // The list of CMOXLabel records also holds a label that was made through LabelFile, so callers
    // of either list form find it.
    EXPECT_NE(nullptr, legacyForm->FindMOXLabel("REL1"));
}

TEST_F(CommsLabelsTest, IdListFormsCopyAndRemoveLabelledVersions) {
    Start();
    ASSERT_EQ(0, Label("SRC", "a.txt", "1"));
    ASSERT_EQ(0, Label("SRC", "b.txt", "1"));
    CZQString name("DST"), comment("copy target");
    uint32_t dst = kMOXNoLabelID;
    // Of the two flags after the id, true and false make a new label; the renaming test passes
    // false and true to change an existing one. The new id comes back through dst, which the later
    // calls need.
    ASSERT_EQ(0, m_comms.UpdateLabel(name, comment, "Main", "", false, dst, true, false, 0xFFFFFFFFu, 0xFFFFFFFFu))
        << Text(m_comms.GetLastErrorMessage());
    ASSERT_NE(kMOXNoLabelID, dst);

    // The ids of SRC's files, as the labels dialog reads them.
    CMOXEnhancedLabelFileList* raw = nullptr;
    uint32_t position = 0, total = 0;
    ASSERT_EQ(0, m_comms.GetLabelFileList(raw, Find("SRC")->GetDBRecordID(), "Main", position, total));
    std::unique_ptr<CMOXEnhancedLabelFileList> files(raw);
    // The ids and versions are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(2u, files->GetCount());
    std::vector<int32_t> ids, versions;
    for (uint32_t i = 1; i <= files->GetCount(); ++i) {
        // The two lists run in step: entry n of versions belongs to entry n of ids. The id is cast
        // because the list forms of LabelFile and UnLabelFile take signed numbers.
        ids.push_back(static_cast<int32_t>(files->FetchMOXLabelFileAt(i)->m_branchFileID));
        versions.push_back(files->FetchMOXLabelFileAt(i)->m_version);
    }
    ASSERT_EQ(0, m_comms.LabelFile(ids, dst, "", "copied", false, "Main", versions))
        << Text(m_comms.GetLastErrorMessage());
    EXPECT_EQ((std::vector<std::string>{"Main/a.txt@1", "Main/b.txt@1"}), LabelFiles(dst));
    EXPECT_EQ("1", GetByLabel("b.txt", "DST"));

    // Only the first pair is taken off, so one of the two files must remain in DST.
    ASSERT_EQ(0, m_comms.UnLabelFile({ids[0]}, {versions[0]}, dst, "Main", "", "removed"));
    EXPECT_EQ(1u, LabelFiles(dst).size());
    // The name is read from the row that gave ids[0], so the check does not depend on which file
    // the server lists first.
    EXPECT_EQ("", GetByLabel(Text(files->FetchMOXLabelFileAt(1)->m_fileName).c_str(), "DST"));

    // A version the file does not have, and unequal lists, are refused.
    EXPECT_EQ(6, m_comms.LabelFile({ids[0]}, dst, "", "", false, "Main", {99}));
    // Here ids has two entries against one version, so the lists cannot be paired. The status is
    // 16, while the unknown version 99 above gives 6.
    EXPECT_EQ(16, m_comms.LabelFile(ids, dst, "", "", false, "Main", {1}));
}

TEST_F(CommsLabelsTest, LabelDefinitionsAreMadeRenamedAndDeleted) {
    Start();
    CZQString name("Draft"), comment("first");
    uint32_t id = kMOXNoLabelID;
    ASSERT_EQ(0, m_comms.UpdateLabel(name, comment, "Main", "", false, id, true, false, 0xFFFFFFFFu, 0xFFFFFFFFu));
    ASSERT_NE(kMOXNoLabelID, id);
    EXPECT_EQ("Draft", Text(name));  // the caller's texts stay as they were

    // A second label of the same name is refused and leaves the id alone.
    uint32_t other = kMOXNoLabelID;
    EXPECT_NE(0, m_comms.UpdateLabel(name, comment, "Main", "", false, other, true, false, 0xFFFFFFFFu, 0xFFFFFFFFu));
    EXPECT_EQ(kMOXNoLabelID, other);

    CZQString renamed("Final");
    // A separate copy goes into the call, because the id is passed by reference and may be
    // written. Comparing it with the untouched id shows that a rename keeps the label's identity.
    uint32_t same = id;
    ASSERT_EQ(0, m_comms.UpdateLabel(renamed, comment, "Main", "", false, same, false, true, 0xFFFFFFFFu, 0xFFFFFFFFu));
    EXPECT_EQ(id, same);
    // The old name must be gone, which tells a rename from a second label made under the new name.
    EXPECT_EQ(nullptr, Find("Draft"));
    ASSERT_NE(nullptr, Find("Final"));

    ASSERT_EQ(0, m_comms.DeleteLabel(id, "Main"));
    EXPECT_EQ(nullptr, Find("Final"));
    // A second delete of the same id is refused. The exact status is left open; it just may not be
    // 0.
    EXPECT_NE(0, m_comms.DeleteLabel(id, "Main"));
}

TEST_F(CommsLabelsTest, LabelFilesComeInPagesThatAccumulate) {
    Start({"--line", "repo Main/big", "--line", "gen Main/big f 120 4"});
    // Passing "/" as the name, with an empty version, labels the contents of the repository in one
    // request, here the 120 files that the "gen" line made.
    ASSERT_EQ(0, m_comms.LabelFile(nullptr, "", "Main/big", *Names({"/"}), "", "ALL", kMOXNoLabelID, "", true, false,
                                   nullptr));
    int pages = 0;
    const std::vector<std::string> files = LabelFiles(Find("ALL")->GetDBRecordID(), &pages);
    EXPECT_EQ(120u, files.size());
    // Three calls: two answered with kTooManyItems and a last one with 0. The number depends on
    // the page size, so a change to that size changes it too.
    EXPECT_EQ(3, pages);

    // A comparison of the label with itself, in pages, kept in page order.
    CMOXLabelDiffItemList* diff = nullptr;
    uint32_t position = 0, total = 0;
    uint8_t status;
    int n = 0;
    const uint32_t id = Find("ALL")->GetDBRecordID();
    do {
        status = m_comms.GetLabelDiff(diff, id, id, "Main", position, total);
    } while (status == CMOXCommsStatus::kTooManyItems && ++n < 10);
    std::unique_ptr<CMOXLabelDiffItemList> owned(diff);
    EXPECT_EQ(0, status);
    ASSERT_NE(nullptr, diff);
    // The label is compared with itself, so no file differs, yet all 120 come back: a comparison
    // also lists the files that are equal on both sides.
    EXPECT_EQ(120u, diff->GetCount());
    EXPECT_EQ(120u, total);
}

// A server whose pages say more follow from the position they were asked
// for: asked as every caller asks (again while more follow), the files and
// the comparison each end with a failure naming the position, not for ever.
TEST_F(CommsLabelsTest, APageThatDoesNotMoveOnEndsThePaging) {
    Start({"--line", "repo Main/big", "--line", "gen Main/big f 120 4", "--fault", "label-pages-stuck"});
    ASSERT_EQ(0, m_comms.LabelFile(nullptr, "", "Main/big", *Names({"/"}), "", "ALL", kMOXNoLabelID, "", true, false,
                                   nullptr));
    const uint32_t id = Find("ALL")->GetDBRecordID();
    // One pass for the file list and one for the comparison. Each uses just its own pointer; the
    // other stays null, and giving a null pointer to its owner below does no harm.
    for (bool files : {true, false}) {
        SCOPED_TRACE(files ? "files" : "comparison");
        CMOXEnhancedLabelFileList* list = nullptr;
        CMOXLabelDiffItemList* diff = nullptr;
        uint32_t position = 0, total = 0;
        uint8_t status = 0;
        // Should the client go on asking for the same page, this limit makes the test fail on the
        // status after 30 seconds instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        do {
            status = files ? m_comms.GetLabelFileList(list, id, "Main", position, total)
                           : m_comms.GetLabelDiff(diff, id, id, "Main", position, total);
        } while (status == CMOXCommsStatus::kTooManyItems && std::chrono::steady_clock::now() < deadline);
        std::unique_ptr<CMOXEnhancedLabelFileList> ownedList(list);
        std::unique_ptr<CMOXLabelDiffItemList> ownedDiff(diff);
        // Status 16 is not kTooManyItems, and that is what ends a caller's "while more" loop. The
        // list may already hold rows of the page, so it still needs its owner.
        EXPECT_EQ(16, status);
        EXPECT_EQ("The server answered the page at position 0 with the same position again.",
                  Text(m_comms.GetLastErrorMessage()));
        // The position is left where the failing page was asked for, 0, in agreement with the
        // message.
        EXPECT_EQ(0u, position);
    }
}

TEST_F(CommsLabelsTest, LabellingShowsItsProgressInTheLabellingTarget) {
    Start({"--fault", "interim=57 of 100"});
    Progress progress;
    ASSERT_EQ(0, m_comms.LabelFile(&progress, "", "Main", *Names({"a.txt"}), "1", "P", kMOXNoLabelID, "", false, true,
                                   nullptr));
    // front() on an empty vector is undefined, so the test must stop here if no text came.
    ASSERT_FALSE(progress.labels.empty());
    EXPECT_EQ("Labeling in progress: 57 of 100 files labeled so far", progress.labels.front());
    // The client outlives the local progress object, so it has to drop the pointer when the
    // operation ends, or it would be left pointing at a dead object.
    EXPECT_EQ(nullptr, m_comms.Progress().labelling);
}

// Without mainline or branch nothing is asked: the connection is made (its
// failure told as every operation tells it) and no request goes out.
TEST_F(CommsLabelsTest, LabelListWithoutMainlineOrBranchSendsNothing) {
    CMOXComms unset;
    CMOXEnhancedLabelList* labels = nullptr;
    bool pending = false;
    // No connection parameters were set, so the call fails with 2 even though nothing is named to
    // ask for. This shows that connecting comes before the look at mainline and branch.
    EXPECT_EQ(2, unset.GetEnhancedLabelList(labels, pending, "", "", ""));
    EXPECT_EQ(nullptr, labels);
    tmoxtest::TempDir dir;
    const std::string log = dir.file("requests.log");
    Start({"--fault", "record=" + log});
    // With a working connection the same empty question is no error: status 0, and the list
    // pointer stays null, so callers must test the pointer as well as the status.
    EXPECT_EQ(0, m_comms.GetEnhancedLabelList(labels, pending, "", "", ""));
    EXPECT_EQ(nullptr, labels);
    // The call that returns early must also give back its use of the connection.
    EXPECT_EQ(0, m_comms.GetUseCount());
    // An empty text means that the log holds no request of this type.
    EXPECT_EQ("", tmoxtest::LastRecordedOfType(log, CMOXRequestGetEnhancedLabelList::kType));
    // The counterpart to the check above: with a branch given, the same log does show the request.
    // Without this, a log that never recorded anything would pass as well.
    ASSERT_EQ(0, m_comms.GetEnhancedLabelList(labels, pending, "", "Main", ""));
    delete labels;
    EXPECT_NE("", tmoxtest::LastRecordedOfType(log, CMOXRequestGetEnhancedLabelList::kType));
}

TEST_F(CommsLabelsTest, LabelListsAcrossMainlinesAndTheReport) {
    Start({"--line", "mainline Second MID-2", "--line", "file Second/c.txt text 1 0 c\\n"});
    ASSERT_EQ(0, Label("R", "a.txt", "2"));
    CZQStringList* mainlines = nullptr;
    CMOXEnhancedLabelListList* lists = nullptr;
    ASSERT_EQ(0, m_comms.GetEnhancedLabelListAcrossMainlines(mainlines, lists));
    std::unique_ptr<CZQStringList> ownedNames(mainlines);
    std::unique_ptr<CMOXEnhancedLabelListList> ownedLists(lists);
    ASSERT_TRUE(mainlines && lists);
    // Names come back for both mainlines, although no label was made in Second.
    EXPECT_EQ(2u, mainlines->GetCount());

    CZQStringList* legacyNames = nullptr;
    CMOXLabelListList* legacyLists = nullptr;
    ASSERT_EQ(0, m_comms.GetLabelsAcrossMainlines(legacyNames, legacyLists));
    std::unique_ptr<CZQStringList> ownedLegacyNames(legacyNames);
    std::unique_ptr<CMOXLabelListList> ownedLegacyLists(legacyLists);
    ASSERT_TRUE(legacyNames && legacyLists);

    // R was put on a.txt at version 2, so the report has something to show and a tree must come
    // back.
    CMOXRequestLabeledFilesReport ask("Main", "Main", "R", true);
    CLabelReportRepoItem* tree = nullptr;
    Progress progress;
    ASSERT_EQ(0, m_comms.GetLabeledFilesReport(ask, tree, &progress)) << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CLabelReportRepoItem> ownedTree(tree);
    EXPECT_NE(nullptr, tree);
}

TEST_F(CommsLabelsTest, LegacyLabelsAreListedUpgradedAndDeleted) {
    Start({"--line", "legacylabel OLD1 Main/a.txt 1", "--line", "legacylabel OLD2 Main/b.txt 1"});
    Progress progress;
    CMOXLabelList* raw = nullptr;
    ASSERT_EQ(0, m_comms.GetLegacyLabelList("Main", raw, &progress)) << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CMOXLabelList> legacy(raw);
    ASSERT_NE(nullptr, legacy);
    ASSERT_EQ(2u, legacy->GetCount());
    const uint32_t old1 = legacy->FindMOXLabel("OLD1")->GetDBRecordID();
    const uint32_t old2 = legacy->FindMOXLabel("OLD2")->GetDBRecordID();

    CMOXEnhancedLabelList* labels = nullptr;
    bool pending = false;
    ASSERT_EQ(0, m_comms.GetEnhancedLabelList(labels, pending, "Main", "", ""));
    delete labels;
    // pending comes back true here, where OLD1 and OLD2 have not been upgraded yet.
    EXPECT_TRUE(pending);

    std::vector<int32_t> branches, counts;
    ASSERT_EQ(0, m_comms.GetLegacyLabelBranchList("Main", old1, branches, counts, &progress));
    EXPECT_EQ(1u, branches.size());
    // Entry n of counts belongs to entry n of branches: OLD1 is on one branch, with one file
    // there.
    EXPECT_EQ(std::vector<int32_t>{1}, counts);
    {
        // A label the server finds no files for: two empty lists answer it.
        std::vector<int32_t> none, noCounts;
        // The sum is larger than either id, so it matches neither of the two labels.
        EXPECT_EQ(0, m_comms.GetLegacyLabelBranchList("Main", old1 + old2 + 1000, none, noCounts, &progress));
        EXPECT_TRUE(none.empty() && noCounts.empty());
    }

    // The branches reported for OLD1 are passed back as those to upgrade. Only old1 is in the id
    // list, so OLD2 stays a legacy label for the delete step below.
    ASSERT_EQ(0, m_comms.UpgradeLegacyLabels("Main", {static_cast<int32_t>(old1)}, branches, "upgraded", &progress));
    const auto upgraded = Find("OLD1");
    ASSERT_NE(nullptr, upgraded);
    // The upgrade keeps the labelled version: a.txt is at 2 by now, but the label still gives 1.
    EXPECT_EQ("1", GetByLabel("a.txt", "OLD1"));
    EXPECT_EQ(std::vector<std::string>{"Main/a.txt@1"}, LabelFiles(upgraded->GetDBRecordID()));

    const std::vector<int32_t> doomed{static_cast<int32_t>(old2)};
    ASSERT_EQ(0, m_comms.DeleteLegacyLabelList("Main", &doomed, &progress));
    ASSERT_EQ(0, m_comms.GetLegacyLabelList("Main", raw, &progress));
    // reset frees the first list and takes over the new one. With OLD1 upgraded and OLD2 deleted
    // nothing may be left, so the next check also accepts a null list.
    legacy.reset(raw);
    EXPECT_EQ(nullptr, legacy ? legacy->FindMOXLabel("OLD2") : nullptr);
    EXPECT_EQ(nullptr, m_comms.Progress().generic);
}

// A legacy label's branch list is its reply's two lists, taken only whole:
// two zero counts (a label on no branch) are an answer; a reply that ends
// before both lists, or one of another kind, answers nothing and leaves the
// caller's lists as they were; a refusal gives the server's status and text.
TEST(CommsLegacyLabelBranches, TakenOnlyWhenBothListsArrive) {
    // While one of these exists, the factory has no maker for this reply type, so the reply is not
    // read as the branch list response. The factory's table is shared by the whole process, so the
    // destructor must put the maker back or later tests would fail.
    struct ReadPlain {
        ReadPlain() { CZQRequestFactory::Unregister(CZQRequestFactory::kResponse, CMOXRequestGetOldLabelBranchList::kType); }
        ~ReadPlain() {
            CZQRequestFactory::Register(CZQRequestFactory::kResponse, CMOXRequestGetOldLabelBranchList::kType,
                                        []() -> CZQRequest* { return new CMOXRequestGetOldLabelBranchListResp(); });
        }
    };
    // branches and counts are what the caller's lists must hold after the call. They start as {7}
    // and {8}, so those values mean "left alone", empty lists mean "replaced by an empty answer",
    // and {0} with {1} means one file on the branch with id 0.
    struct Row {
        const char* what;
        const char* label;
        const char* fault;  // or null
        bool plain;         // the reply is read as one of another kind
        uint8_t status;
        std::vector<int32_t> branches, counts;
        const char* error;
    } rows[] = {
        {"a label on no branch", "NONE", nullptr, false, 0, {}, {}, ""},
        {"a label on the mainline", "OLD", nullptr, false, 0, {0}, {1}, ""},
        {"a label on no branch, cut short", "NONE", "cut-type=1758", false, 16, {7}, {8},
         "The server sent no branch list for the legacy label."},
        {"a label on the mainline, cut short", "OLD", "cut-type=1758", false, 16, {7}, {8},
         "The server sent no branch list for the legacy label."},
        {"a refusal", "OLD", "error-type=1758", false, 16, {7}, {8}, "Fault switch: error reply for request type 1758."},
        {"a reply of another kind", "OLD", nullptr, true, 16, {7}, {8},
         "The server's reply to request type 1758 was not of the expected kind."},
    };
    // Faults are given on the server's command line, so each row needs a server and a client of
    // its own.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> args = {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                         "file Main/a.txt text 1 1000 one\\n", "--line",
                                         "legacylabel OLD Main/a.txt 1", "--line", "emptylegacylabel NONE Main"};
        if (row.fault) args.insert(args.end(), {"--fault", row.fault});
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start(args)) << server.error();
        CMOXComms comms;
        NoCache cache;
        comms.SetReplyWaitSeconds(30);
        comms.SetCacheManager(&cache);
        ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret", "tests",
                                                   false, false, false));
        Progress progress;
        CMOXLabelList* raw = nullptr;
        ASSERT_EQ(0, comms.GetLegacyLabelList("Main", raw, &progress)) << Text(comms.GetLastErrorMessage());
        std::unique_ptr<CMOXLabelList> legacy(raw);
        ASSERT_TRUE(legacy && legacy->FindMOXLabel(row.label));
        const uint32_t id = legacy->FindMOXLabel(row.label)->GetDBRecordID();
        // Marker values that the successful rows do not return, so an untouched list can be told
        // from an answered one.
        std::vector<int32_t> branches{7}, counts{8};
        // Put in place just before the call under test and removed right after it. Being held by a
        // pointer, it is also undone if the test leaves the loop early.
        std::unique_ptr<ReadPlain> plain(row.plain ? new ReadPlain() : nullptr);
        EXPECT_EQ(row.status, comms.GetLegacyLabelBranchList("Main", id, branches, counts, &progress));
        plain.reset();
        if (row.status != 0) {
            // The error text is compared for failures alone; the empty texts in the successful
            // rows are not checked.
            EXPECT_EQ(row.error, Text(comms.GetLastErrorMessage()));
        }
        EXPECT_EQ(row.branches, branches);
        EXPECT_EQ(row.counts, counts);
        // The progress pointer must be dropped on the failing paths too, not just after a good
        // answer.
        EXPECT_EQ(nullptr, comms.Progress().generic);
    }
}

TEST_F(CommsLabelsTest, SharesAreMadeAndBroken) {
    Start();
    ASSERT_EQ(0, m_comms.CreateShare("", "Main", "Main/other", *Names({"a.txt"}), "share it", false))
        << Text(m_comms.GetLastErrorMessage());
    CMOXFileList* raw = nullptr;
    // The shared file can be fetched from the second repository like a file of its own.
    ASSERT_EQ(0, m_comms.GetFile("Main/other", "Main", "a.txt", raw, nullptr, "", false, nullptr, 0));
    std::unique_ptr<CMOXFileList> shared(raw);
    ASSERT_TRUE(shared && shared->GetCount() >= 1);

    ASSERT_EQ(0, m_comms.BreakShare("", "Main/other", *Names({"a.txt"}), "break it", false));
    // Nothing is shared any more.
    EXPECT_EQ(16, m_comms.BreakShare("", "Main/other", *Names({"a.txt"}), "again", false));
    // A file that does not exist gives 6, the unknown branch below gives 45. Neither makes a
    // share.
    EXPECT_EQ(6, m_comms.CreateShare("", "Main", "Main/other", *Names({"missing.txt"}), "", false));
    EXPECT_EQ(45, m_comms.CreateShare("NoBranch", "Main", "Main/other", *Names({"b.txt"}), "", false));

    // b.txt is shared anew because the share of a.txt has already been broken, and a break needs
    // something to break.
    ASSERT_EQ(0, m_comms.CreateShare("", "Main", "Main/other", *Names({"b.txt"}), "", false));
    Progress progress;
    ASSERT_EQ(0, m_comms.BreakShareAcrossAllBranches("", "Main/other", *Names({"b.txt"}), "everywhere", &progress))
        << Text(m_comms.GetLastErrorMessage());
    // As in the form for one branch, breaking what is no longer shared gives 16.
    EXPECT_EQ(16, m_comms.BreakShareAcrossAllBranches("", "Main/other", *Names({"b.txt"}), "", &progress));
}

TEST_F(CommsLabelsTest, LabelAndShareChangesAreHistoryEventsWithTheRequestsUserAndComment) {
    Start();
    ASSERT_EQ(0, m_comms.LabelFile(nullptr, "", "Main", *Names({"a.txt"}), "1", "REL", kMOXNoLabelID, "first cut",
                                   false, true, nullptr));
    ASSERT_EQ(0, m_comms.LabelFile(nullptr, "", "Main", *Names({"a.txt"}), "2", "REL", kMOXNoLabelID, "moved on",
                                   false, true, nullptr));
    const auto rel = Find("REL");
    ASSERT_NE(nullptr, rel);
    ASSERT_EQ(0, m_comms.DeleteLabel(rel->GetDBRecordID(), "Main"));
    // History lines begin with the event type as a number, so the types are turned into text to be
    // used as prefixes.
    const std::string labeled = std::to_string(kMOXEventLabeled), unlabeled = std::to_string(kMOXEventUnLabeled);
    std::vector<std::string> events = History("a.txt");
    std::vector<std::string> labelEvents;
    // rfind with position 0 is a test for a prefix. The space after the number keeps a type such
    // as 1 from also matching 12.
    for (const std::string& e : events)
        if (e.rfind(labeled + " ", 0) == 0 || e.rfind(unlabeled + " ", 0) == 0) labelEvents.push_back(e);
    // Moving the label from version 1 to 2 leaves two events, unlabelled at 1 and labelled at 2,
    // both with the comment of the request that moved it. Deleting the label carries no comment of
    // the caller's, so the event says "Label deleted" but still names the user ann.
    EXPECT_EQ((std::vector<std::string>{labeled + " ann first cut 1 REL", unlabeled + " ann moved on 1 REL",
                                        labeled + " ann moved on 2 REL", unlabeled + " ann Label deleted 2 REL"}),
              labelEvents);

    ASSERT_EQ(0, m_comms.CreateShare("", "Main", "Main/other", *Names({"b.txt"}), "share b", false));
    ASSERT_EQ(0, m_comms.BreakShare("", "Main/other", *Names({"b.txt"}), "unshare b", false));
    events = History("b.txt", "Main/other");
    std::vector<std::string> shareEvents;
    // Events are picked by user and comment. " ann share b" does not match an unshare line,
    // because there "un" follows the user's name. Each line is cut after the first " b", which
    // drops the version and label that History puts at the end.
    for (const std::string& e : events)
        if (e.find(" ann share b") != std::string::npos || e.find(" ann unshare b") != std::string::npos)
            shareEvents.push_back(e.substr(0, e.find(" b") + 2));
    EXPECT_EQ((std::vector<std::string>{std::to_string(kMOXEventSharedFile) + " ann share b",
                                        std::to_string(kMOXEventBreakSharedFile) + " ann unshare b"}),
              shareEvents);
}

}  // namespace

// What the operations put in their requests, against literal bytes (the
// server's answers do not matter here).
TEST_F(CommsLabelsTest, EachOperationSendsItsFields) {
    using namespace tmoxtest;
    const uint32_t none = 0xFFFFFFFFu;
    // Made before the server starts, because its arguments are what make the server record the
    // requests.
    const RequestRecord record;
    Start(record.ServerArgs());
    const std::vector<int32_t> ids = {4, 5}, versions = {1, 2};
    // Two counted lists in a row: the count 2 and the ids 4 and 5, then the count 2 and the
    // versions 1 and 2.
    const std::string idLists = U32(2) + U32(4) + U32(5) + U32(2) + U32(1) + U32(2);
    CZQString name("Rel"), about("About");
    uint32_t labelId = none;
    // Each row holds a name, the call, the request type and the expected bytes. Labelling and
    // unlabelling by id share type 1573 and differ in the two flag bytes before the date: 1 and 1
    // to label, 0 and 0 to take off.
    const RecordedRow rows[] = {
        {"label by id", [&] { m_comms.LabelFile(ids, 9, "Main", "why", true, "Main", versions); }, 1573,
         U32(0) + U32(0) + idLists + Str("Main") + Str("why") + Str("") + U32(9) + Str("Main") + Str("") + U8(0) +
             U8(1) + U8(1) + Date(false, 0)},
        {"unlabel", [&] { m_comms.UnLabelFile(ids, versions, 9, "Main", "Main", "why"); }, 1573,
         U32(0) + U32(0) + idLists + Str("Main") + Str("why") + Str("") + U32(9) + Str("Main") + Str("") + U8(0) +
             U8(0) + U8(0) + Date(false, 0)},
        {"create label",
         [&] { m_comms.UpdateLabel(name, about, "Main", "", true, labelId, true, false, none, none); }, 1748,
         U32(none) + Str("") + Str("Rel") + Str("About") + U32(none) + Str("Main") + U32(none) + Str("") + U8(1) +
             U8(1) + U8(0)},
        {"delete label", [&] { m_comms.DeleteLabel(9, "Main"); }, 1749,
         U32(9) + Str("") + Str("Main") + Str("")},
        {"labels of a branch's mainline",
         [&] {
             // The call has to have somewhere to put its results; the list is the caller's to
             // free, and deleting null is allowed. "Main" is passed once, as the branch with an
             // empty mainline, yet the expected bytes hold it twice.
             CMOXEnhancedLabelList* labels = nullptr;
             bool pending = false;
             m_comms.GetEnhancedLabelList(labels, pending, "", "Main", "a.txt");
             delete labels;
         },
         1754, Str("Main") + U32(none) + Str("Main") + Str("a.txt")},
        {"share", [&] { m_comms.CreateShare("Main", "Main", "Main/other", *Names({"a.txt"}), "why", false); },
         1598, Str("Main") + Str("Main/other") + Str("Main") + U32(1) + Str("a.txt") + Str("why") + U8(0)},
        {"break share", [&] { m_comms.BreakShare("Main", "Main/other", *Names({"a.txt"}), "why", true); }, 1603,
         Str("Main/other") + Str("Main") + U32(1) + Str("a.txt") + Str("why") + U8(1)},
    };
    // The rows merely hold the calls; building the table sends nothing. The calls refer to locals
    // such as ids, name and labelId, so the table must be used while these are in scope.
    ExpectRecorded(record, rows);
}
