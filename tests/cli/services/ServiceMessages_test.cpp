// The lookup messages: round trips through the factory, cut replies that
// never hand over a partial payload, and hostile counts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "records/CMOXExpandedZQCoreItemRecord.h"
#include "protocol/CMOXRequestAttachToBrindelWithEvents.h"
#include "protocol/CMOXRequestFetchZQCoreItemDataForAttach.h"
#include "protocol/CMOXRequestFetchZQDatabaseConfigurationList.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "protocol/CMOXRequestProperty.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "tests/support/WireRoundTrip.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

std::unique_ptr<CZQReqBuffer> ToBuffer(CZQRequest& r) {
    CZQReqBuffer* b = nullptr;
    r.ConvertRequestToBuffer(&b, true);
    return std::unique_ptr<CZQReqBuffer>(b);
}

template <class T>
T* Resp(T* r) {
    r->SetCommandStatus(0);
    return r;
}

struct Row {
    const char* name;
    std::function<CZQRequest*()> make;
    // Whether a read reply carries all it should (null: no payload to check).
    std::function<bool(CZQRequest&)> complete;
};

const Row kRows[] = {
    {"property request",
     [] {
         auto* r = new CMOXRequestProperty();
         r->m_location = "Main/src";
         r->m_branch = "Feature";
         r->m_itemName = "lib";
         r->m_includeFiles = 0;
         r->m_setWorkflow = 1;
         r->m_workflowMode = 2;
         r->m_workflowTemplateId = 9;
         r->m_integration.m_defaultConnectionName = "Main Tracker";
         r->m_integration.m_testCaseMode = 3;
         return r;
     },
     nullptr},
    {"property reply",
     [] {
         auto* r = Resp(new CMOXRequestPropertyResp());
         auto* repo = new CRepositoryObjStub();
         repo->m_name = "src";
         repo->m_inheritIntegrationSettings = false;
         repo->m_integrationSettings.m_defaultConnectionName = "Main Tracker";
         repo->m_integrationSettings.m_requirementMode = 2;
         r->SetRepository(repo);
         r->m_repositoryPath = "Main/src";
         r->m_branch = "Main";
         r->m_workingDirectory = "/work/src";
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestPropertyResp&>(q);
         return r.IsComplete() && r.GetRepository() && r.GetRepository()->GetVUDurIntegrationSettings().m_requirementMode == 2 &&
                Text(r.m_workingDirectory) == "/work/src";
     }},
    {"branch properties request",
     [] {
         auto* r = new CMOXRequestGetBranchProperties();
         r->m_mainline = "Main";
         r->m_branch = "Feature";
         r->m_wantMainlineOptions = 1;
         return r;
     },
     nullptr},
    {"branch properties reply",
     [] {
         auto* r = Resp(new CMOXRequestGetBranchPropertiesResp());
         r->m_branch.reset(new CMOXBranch());
         r->m_branch->m_name = "Feature";
         r->m_branch->SetDBRecordID(4);
         r->m_branchSecurity = 2;
         r->m_options.reset(new CMOXMainlineOptions());
         r->m_options->SetMainlineName("Main");
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestGetBranchPropertiesResp&>(q);
         return r.IsComplete() && r.m_branch && r.m_branch->GetDBRecordID() == 4 && r.m_options && r.m_branchSecurity == 2;
     }},
    {"branch list request",
     [] {
         auto* r = new CMOXRequestGetBranchList();
         r->m_repository = "Main";
         r->m_includeWorkspaces = 1;
         return r;
     },
     nullptr},
    {"branch list reply",
     [] {
         auto* r = Resp(new CMOXRequestGetBranchListResp());
         r->m_branches.reset(new CMOXBranchList());
         auto* b = new CMOXBranch();
         b->m_name = "Main";
         b->SetDBRecordID(0);
         r->m_branches->AddMOXBranchToList(b);
         r->m_timestamp.SetDateTime(2026, 5, 6, 7, 8, 9);
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestGetBranchListResp&>(q);
         return r.IsComplete() && r.m_branches && r.m_branches->GetCount() == 1;
     }},
    {"custom field definitions reply",
     [] {
         auto* r = Resp(new CMOXRequestGetCustomFieldDefinitionsResp());
         r->m_definitions.reset(new CMOXCustomFieldList());
         auto* f = new CMOXCustomTextField("Notes", "NOTES", 3, "none", 40);
         f->SetDBRecordID(5);
         r->m_definitions->AddCustomField(f);
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestGetCustomFieldDefinitionsResp&>(q);
         return r.IsComplete() && r.m_definitions && r.m_definitions->GetCount() == 1;
     }},
    {"workflow reply",
     [] {
         auto* r = Resp(new CMOXRequestGetWorkflowResp());
         r->m_states.reset(new CMOXStateList());
         r->m_states->AddState(new CMOXState(1, "New"));
         auto* approved = new CMOXState(6, "Approved");
         approved->SetDescription("Signed off");
         approved->SetMarkedForDeletion(true);
         approved->SetRequiresElectronicSignature(true);
         approved->SetAutoReset(2);
         r->m_states->AddState(approved);
         r->m_workflows.reset(new CMOXWorkflowList());
         r->m_workflows->AddWorkflow(new CMOXWorkflow(r->m_states.get()));
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestGetWorkflowResp&>(q);
         if (!r.IsComplete() || !r.m_states || r.m_states->GetCount() != 2 || !r.m_workflows ||
             r.m_workflows->GetCount() != 1)
             return false;
         const CMOXState* plain = r.m_states->FindStateWithStateID(1);
         const CMOXState* s = r.m_states->FindStateWithStateID(6);
         return plain && s && !plain->GetRequiresElectronicSignature() && !plain->IsMarkedForDeletion() &&
                Text(s->GetName()) == "Approved" && Text(s->GetDescription()) == "Signed off" &&
                s->IsMarkedForDeletion() && s->GetRequiresElectronicSignature() && s->GetAutoReset() == 2;
     }},
    {"connection list reply",
     [] {
         auto* r = Resp(new CMOXRequestFetchZQDatabaseConfigurationListResp());
         for (const char* name : {"One", "Two"}) {
             std::unique_ptr<CMOXZQDatabaseConfiguration> c(new CMOXZQDatabaseConfiguration());
             c->SetConnectionName(name);
             r->m_connections->AddZQDatabaseConfigurationToList(c.release());
         }
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestFetchZQDatabaseConfigurationListResp&>(q);
         return r.IsListComplete() && r.m_connections->GetCount() == 2;
     }},
    {"tracker item request",
     [] {
         auto* r = new CMOXRequestFetchZQCoreItemDataForAttach();
         r->m_user = "ann.tracker";
         r->m_password = "a secret";
         r->m_connection.SetConnectionName("Main Tracker");
         r->m_tableCode = 0x74737463;
         r->m_filter = 0xFFFFFFFFu;
         r->m_items.AppendIdentifier(0, 12);
         r->m_items.AppendIdentifier(0, 13);
         return r;
     },
     nullptr},
    {"tracker item reply",
     [] {
         auto* r = Resp(new CMOXRequestFetchZQCoreItemDataForAttachResp());
         r->m_items.reset(new CMOXExpandedZQCoreItemRecordList());
         auto* item = new CMOXExpandedZQCoreItemRecord();
         item->m_itemNumber = 12;
         item->m_recordId = 40;
         item->AddFieldToList("High");
         item->AddFieldToList("Open");
         item->m_summaryFieldIndex = 2;
         item->m_locked = true;
         r->m_items->AddZQItemRecordToList(item);
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestFetchZQCoreItemDataForAttachResp&>(q);
         return r.IsComplete() && r.m_items && r.m_items->GetCount() == 1 &&
                Text(r.m_items->GetZQItemRecord(1)->GetSummary()) == "Open" && r.m_items->GetZQItemRecord(1)->m_locked;
     }},
    {"attach request",
     [] {
         auto* r = new CMOXRequestAttachToBrindelWithEvents();
         auto* a = new CMOXAttachAction(CZQString("Main::Main/src/a.c"), 101);
         a->m_itemNumber = 1;
         a->m_version = 3;
         a->m_comment = "Issue Summary: x;\nIssue Description: y";
         r->m_attachActions.AddAttachActionToList(a);
         return r;
     },
     nullptr},
    {"attach reply",
     [] {
         auto* r = Resp(new CMOXRequestAttachToBrindelWithEventsResp());
         r->m_fixFailed = 1;
         r->m_fixError = "fix refused";
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestAttachToBrindelWithEventsResp&>(q);
         return r.m_fixFailed == 1 && Text(r.m_fixError) == "fix refused";
     }},
    {"user summary request",
     [] {
         auto* r = new CMOXRequestGetUserSummaryList();
         r->m_userName = "ann";
         return r;
     },
     nullptr},
    {"user summary reply",
     [] {
         auto* r = Resp(new CMOXRequestGetUserSummaryListResp());
         r->m_hasUsers = true;
         for (const char* name : {"ann", "bob"}) {
             CMOXUserSummaryEntry u;
             u.m_userName = name;
             u.m_trackerUser = "tracker";
             u.m_trackerPassword = "tracker secret";
             r->m_users.push_back(u);
         }
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestGetUserSummaryListResp&>(q);
         return r.IsComplete() && r.m_users.size() == 2 && Text(r.m_users[1].m_userName) == "bob" &&
                Text(r.m_users[1].m_trackerPassword) == "tracker secret";
     }},
};

TEST(LookupMessages, RoundTripThroughTheFactoryAndCutRepliesHandNothingOver) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CZQRequest> original(row.make());
        original->SetSessionId(77);
        auto written = ToBuffer(*original);
        ASSERT_TRUE(written);
        std::unique_ptr<CZQRequest> back(CZQRequest::ConstructRequestFromBuffer(*written));
        ASSERT_TRUE(back);
        EXPECT_EQ(typeid(*original).name(), typeid(*back).name());
        EXPECT_EQ(written->GetCursor(), written->GetLength());
        if (row.complete) {
            EXPECT_TRUE(row.complete(*back));
        }
        auto again = ToBuffer(*back);
        // Scrambled passwords differ from write to write; everything else
        // is written back as it was read.
        if (!dynamic_cast<CMOXRequestGetUserSummaryListResp*>(back.get()) &&
            !dynamic_cast<CMOXRequestFetchZQCoreItemDataForAttach*>(back.get())) {
            EXPECT_EQ(tmoxtest::Details(*written), tmoxtest::Details(*again));
        }
        EXPECT_EQ(std::string::npos, tmoxtest::Details(*written).find("secret"));
        if (!row.complete) continue;
        for (uint32_t cut = CZQReqBuffer::kHeaderSize; cut < written->GetLength(); ++cut) {
            CZQReqBuffer part(written->GetHeaderRequestId(), written->GetHeaderRequestType(),
                              written->GetHeaderRequestFlags());
            part.AddDetail(written->GetData() + CZQReqBuffer::kHeaderSize, cut - CZQReqBuffer::kHeaderSize);
            std::unique_ptr<CZQRequest> partial(CZQRequest::ConstructRequestFromBuffer(part));
            if (partial) {
                EXPECT_FALSE(row.complete(*partial)) << "cut at " << cut;
            }
        }
    }
}

TEST(LookupMessages, PropertyRequestWritesTheWorkflowIdOnlyForATemplate) {
    const struct {
        uint8_t set;
        uint8_t mode;
        size_t extra;  // bytes beyond the form without a workflow
    } rows[] = {{0, 2, 0}, {1, 0, 1}, {1, 1, 1}, {1, 2, 5}};
    CMOXRequestProperty plain;
    const size_t base = tmoxtest::Details(*ToBuffer(plain)).size();
    for (const auto& row : rows) {
        CMOXRequestProperty r;
        r.m_setWorkflow = row.set;
        r.m_workflowMode = row.mode;
        r.m_workflowTemplateId = 9;
        EXPECT_EQ(base + row.extra, tmoxtest::Details(*ToBuffer(r)).size()) << int(row.set) << int(row.mode);
    }
    // Fresh request after the three empty strings and the session id.
    const std::string d = tmoxtest::Details(*ToBuffer(plain));
    const std::string expected("\0\0\0\0\0\0\0\0\0\0\0\0" "\x01\0\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\0\0"
                               "\0" "\x01\x01\x01\x01\x01" "\0\x01\x01\x01" "\x01\0\0\0\x01\0\0\0" "\x01",
                               12 + 17 + 1 + 5 + 4 + 8 + 1);
    EXPECT_EQ(expected, d.substr(d.size() - expected.size()));
}

TEST(TrackerItemRecords, SummaryValidityAndLookups) {
    const struct {
        uint32_t type;
        uint32_t id;
        int32_t number;
        uint32_t summaryIndex;
        bool valid;
        const char* summary;
    } rows[] = {
        {0x64666374, 7, 3, 0, true, "text"},
        {0x64666374, 0, 3, 0, false, "text"},   // no record id
        {0x64666374, 7, -3, 0, false, "text"},  // number not above 0
        {0, 7, 3, 2, false, "second"},
        {0x72716d74, 7, 3, 3, true, ""},        // no third field
    };
    for (const auto& row : rows) {
        CMOXExpandedZQCoreItemRecord r;
        r.m_itemType = row.type;
        r.m_recordId = row.id;
        r.m_itemNumber = row.number;
        r.m_summaryFieldIndex = row.summaryIndex;
        r.m_summary = "text";
        r.AddFieldToList("first");
        r.AddFieldToList("second");
        EXPECT_EQ(row.valid, r.IsValid()) << row.id << " " << row.number;
        EXPECT_EQ(row.summary, Text(r.GetSummary()));
    }
    CMOXExpandedZQCoreItemRecordList a, b;
    auto add = [](CMOXExpandedZQCoreItemRecordList& l, uint32_t type, int32_t number) {
        auto* r = new CMOXExpandedZQCoreItemRecord();
        r->m_itemType = type;
        r->m_itemNumber = number;
        r->m_recordId = static_cast<uint32_t>(number) + 100;
        l.AddZQItemRecordToList(r);
    };
    add(a, 0x64666374, 12);
    add(b, 0x74737463, 12);
    add(b, 0x64666374, 13);
    EXPECT_FALSE(a.AddZQItemRecordToList(nullptr));
    a.AppendItemsFromList(b);
    EXPECT_EQ(0u, b.GetCount());
    EXPECT_EQ(3u, a.GetCount());
    EXPECT_EQ(112u, a.GetZQItemRecordByNumber(0x74737463, 12)->m_recordId);
    EXPECT_EQ(nullptr, a.GetZQItemRecordByNumber(0x74737463, 13));
    EXPECT_EQ(13, a.GetZQItemRecordByRecordID(0x64666374, 113)->m_itemNumber);
    // Reading a list appends to what it holds.
    CZQReqBuffer wire;
    a.WriteMembersToReqBuffer(wire);
    wire.ResetCursor();
    EXPECT_TRUE(a.ReadMembersFromReqBuffer(wire));
    EXPECT_EQ(6u, a.GetCount());
}

TEST(LookupMessages, HostileCountsAreRefusedBeforeAllocating) {
    const struct {
        uint16_t type;
        std::string details;  // after the response head
    } rows[] = {
        // a state list that claims 0x7fffffff states
        {CMOXRequestGetWorkflow::kType, std::string("\x01\xff\xff\xff\x7f", 5)},
        // a user list that claims a million users
        {CMOXRequestGetUserSummaryList::kType, std::string("\x01\x40\x42\x0f\x00", 5)},
        // no security lists, then an item list that claims a million items
        {CMOXRequestFetchZQCoreItemDataForAttach::kType,
         std::string("\xff\xff\xff\xff" "\0\0\0\0\0\0" "\x01\0" "\x40\x42\x0f\x00", 16)},
        // a connection list that claims a million connections
        {CMOXRequestFetchZQDatabaseConfigurationList::kType, std::string("\x40\x42\x0f\x00", 4)},
    };
    for (const auto& row : rows) {
        CZQRequestResponse head(row.type);
        auto b = ToBuffer(head);
        b->AddDetail(row.details.data(), static_cast<unsigned int>(row.details.size()));
        std::unique_ptr<CZQRequest> read(CZQRequest::ConstructRequestFromBuffer(*b));
        ASSERT_TRUE(read) << row.type;
        if (auto* wf = dynamic_cast<CMOXRequestGetWorkflowResp*>(read.get())) {
            EXPECT_EQ(nullptr, wf->m_states);
        }
        if (auto* it = dynamic_cast<CMOXRequestFetchZQCoreItemDataForAttachResp*>(read.get())) {
            EXPECT_FALSE(it->IsComplete());
            EXPECT_EQ(nullptr, it->m_items);
        }
        if (auto* us = dynamic_cast<CMOXRequestGetUserSummaryListResp*>(read.get())) {
            EXPECT_FALSE(us->IsComplete());
            EXPECT_TRUE(us->m_users.empty());
        }
        if (auto* zq = dynamic_cast<CMOXRequestFetchZQDatabaseConfigurationListResp*>(read.get())) {
            EXPECT_FALSE(zq->IsListComplete());
            EXPECT_EQ(0u, zq->m_connections->GetCount());
        }
    }
}

}  // namespace
