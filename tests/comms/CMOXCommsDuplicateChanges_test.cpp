// Duplicating changes from one branch to another through the communications
// object against the development server: the list of a set's changes and the
// duplication, previewed and carried out.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CMOXRequestDuplicateChanges.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/CMOXFileListObj.h"
#include "support/CommsConnect.h"
#include "support/DevServer.h"
#include "support/NoCommsCache.h"
#include "support/TestSupport.h"

namespace {

class CommsDuplicateChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                    "file Main/a.txt text 1 1000 one\\n", "--line", "branch Dev Main", "--line",
                                    "branchfile Dev Main/a.txt one\\nDEV\\n", "--line", "label Rel Main/a.txt 1"}))
            << m_server.error();
        ASSERT_EQ(0, tmoxtest::PointAtDevServer(m_comms, m_server, m_cache, "ann", "secret"));
    }

    tmoxtest::DevServer m_server;
    tmoxtest::NoCommsCache m_cache;
    CMOXComms m_comms;
};

}  // namespace

// The mainline is the first argument but goes second on the wire: a wrong
// order would look the branch up as the repository.
TEST_F(CommsDuplicateChangesTest, ListOfASetsChanges) {
    const struct {
        const char* mainline;
        const char* branch;
        int16_t kind;
        uint8_t status;
    } rows[] = {
        {"Main", "Dev", 0, 16},   // a changelist this server keeps no record of
        {"Main", "Dev", 2, 0},    // a label: answered, with no changes
        {"Nope", "Main", 2, 1},   // unknown repository
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.mainline) + " " + row.branch + " kind " + std::to_string(row.kind));
        CMOXChangeObjectList before;
        CMOXChangeObjectList* changes = &before;
        EXPECT_EQ(row.status, m_comms.GetDuplicateChangesList(row.mainline, row.branch, "", row.kind, 7, changes));
        EXPECT_EQ(nullptr, changes);
    }
}

// A label's list holds the versions it labels in the source branch, each as
// a change up to the labelled version; that list previews as a duplication.
// The seed's label is global to Main, applied there, and the first label
// made, so its record id is 1.
TEST_F(CommsDuplicateChangesTest, LabelListsItsVersionsInTheSourceBranch) {
    constexpr int16_t kLabel = 2;
    const struct {
        const char* branch;
        uint32_t labelId;
        bool listed;
    } rows[] = {
        {"Main", 1, true},
        {"Dev", 1, false},    // Dev labels none of its own versions
        {"Main", 99, false},  // no such label
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.branch) + " label " + std::to_string(row.labelId));
        CMOXChangeObjectList* changes = nullptr;
        ASSERT_EQ(0, m_comms.GetDuplicateChangesList("Main", row.branch, "", kLabel, row.labelId, changes));
        std::unique_ptr<CMOXChangeObjectList> owned(changes);
        ASSERT_EQ(row.listed, changes != nullptr);
        if (!row.listed) continue;
        ASSERT_EQ(1u, changes->GetCount());
        const CMOXChangeObject* change = changes->FetchChangeObjectAt(1);
        EXPECT_EQ("Main/a.txt", tmoxtest::Text(change->m_filePath));
        EXPECT_EQ(1u, change->m_endVersion);

        CMOXRequestDoDuplicateChanges request;
        CMOXComms::PrepareDoDuplicateChanges(request, changes, "Main", "Main", "Dev", "", "", true);
        CMOXRequestDoDuplicateChangesResp* reply = nullptr;
        ASSERT_EQ(0, m_comms.DoDuplicateChanges(request, reply, nullptr));
        std::unique_ptr<CMOXRequestDoDuplicateChangesResp> result(reply);
        ASSERT_TRUE(reply && reply->m_actions);
        EXPECT_EQ(7u, reply->m_actions->GetUInt32At(1));  // would duplicate: Dev's version differs
    }
}

// A tracker item's list holds the file versions linked to it through the
// named connection in the source branch.
TEST_F(CommsDuplicateChangesTest, TrackerItemListsItsLinkedVersionsInTheSourceBranch) {
    constexpr int16_t kIssue = 1;
    CMOXZQDatabaseConfiguration tracker;
    tracker.SetConnectionName("Main Tracker");
    CMOXAttachActionList attach;
    for (const char* file : {"Dev::Main/a.txt", "Main::Main/a.txt"}) {
        auto* action = new CMOXAttachAction(CZQString(file), 101);
        action->m_version = 2;
        action->m_mainline = "Main";
        action->m_trackerDatabase = tracker;
        attach.AddAttachActionToList(action);
    }
    uint8_t attachStatus = 0;
    CZQString attachError;
    ASSERT_EQ(0, m_comms.AttachToBrindel(attach, CMOXFixDefectActionList(), attachStatus, attachError, 0));
    const struct {
        const char* branch;
        const char* connection;
        uint32_t item;
        bool listed;
    } rows[] = {
        {"Dev", "main tracker", 1, true},
        {"Dev", "Other", 1, false},         // another connection
        {"Dev", "Main Tracker", 2, false},  // an item without links
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.branch) + " " + row.connection + " " + std::to_string(row.item));
        CMOXChangeObjectList* changes = nullptr;
        ASSERT_EQ(0, m_comms.GetDuplicateChangesList("Main", row.branch, row.connection, kIssue, row.item, changes));
        std::unique_ptr<CMOXChangeObjectList> owned(changes);
        ASSERT_EQ(row.listed, changes != nullptr);
        if (!row.listed) continue;
        ASSERT_EQ(1u, changes->GetCount());
        EXPECT_EQ("Main/a.txt", tmoxtest::Text(changes->FetchChangeObjectAt(1)->m_filePath));
        EXPECT_EQ(2u, changes->FetchChangeObjectAt(1)->m_endVersion);
    }
}

// A preview names what would happen and changes nothing; the duplication
// writes Dev's version into Main, after which the two are identical. An
// unknown destination is refused with no reply handed over.
TEST_F(CommsDuplicateChangesTest, PreviewThenDuplicate) {
    constexpr uint32_t kDuplicate = 7, kCannotDuplicate = 8;
    const struct {
        const char* destination;
        bool preview;
        uint8_t status;
        uint32_t action;
    } rows[] = {
        {"Main", true, 0, kDuplicate},
        {"Main", true, 0, kDuplicate},
        {"Main", false, 0, kDuplicate},
        {"Main", true, 0, kCannotDuplicate},
        {"Nowhere", false, 45, 0},
    };
    CMOXChangeObjectList changes;
    changes.AddChangeObject(new CMOXChangeObject("Main", "Dev", CMOXChangeObject::kNoID, "Main/a.txt", 0, 0,
                                                 kMOXFileTypeUnknown, nullptr));
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.destination) + (row.preview ? " preview" : ""));
        CMOXRequestDoDuplicateChanges request;
        request.SetChanges(&changes);
        request.m_mainline = "Main";
        request.m_sourceBranch = "Dev";
        request.m_destinationBranch = row.destination;
        request.m_comment = "copy";
        request.m_preview = row.preview;
        CMOXRequestDoDuplicateChangesResp* reply = nullptr;
        ASSERT_EQ(row.status, m_comms.DoDuplicateChanges(request, reply, nullptr));
        std::unique_ptr<CMOXRequestDoDuplicateChangesResp> owned(reply);
        if (row.status != 0) {
            EXPECT_EQ(nullptr, reply);
            continue;
        }
        ASSERT_TRUE(reply && reply->m_resultingFiles && reply->m_actions);
        ASSERT_EQ(1u, reply->m_resultingFiles->GetCount());
        EXPECT_EQ("Main", tmoxtest::Text(reply->m_resultingFiles->FetchMOXFileListObjAt(1)->m_repositoryPath));
        EXPECT_EQ(row.action, reply->m_actions->GetUInt32At(1));
    }
}
