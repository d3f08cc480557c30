// The branch and mainline lifecycle messages: round trips through the
// request factory with every field kept, the optional owner fields, and
// replies cut short that are never taken as complete.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "protocol/CMOXRequestUpgradeMainline.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "tests/support/WireRoundTrip.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Serialises a request and hands the buffer to the caller. ConvertRequestToBuffer reports through
// an out pointer that starts as null, so a conversion that sets nothing gives an empty unique_ptr;
// the round trip test asserts on that before it reads the buffer.
std::unique_ptr<CZQReqBuffer> ToBuffer(CZQRequest& r) {
    CZQReqBuffer* b = nullptr;
    r.ConvertRequestToBuffer(&b, true);
    return std::unique_ptr<CZQReqBuffer>(b);
}

// A copy of the buffer holding only the first `keep` detail bytes.
std::unique_ptr<CZQReqBuffer> Cut(const CZQReqBuffer& whole, uint32_t keep) {
    // The header's id, type and flags are carried over unchanged, so the factory sees the same
    // kind of message and only the details are short.
    std::unique_ptr<CZQReqBuffer> part(
        new CZQReqBuffer(whole.GetHeaderRequestId(), whole.GetHeaderRequestType(), whole.GetHeaderRequestFlags()));
    // GetData starts at the header, so the detail bytes begin kHeaderSize further on. AddDetail is
    // given `keep` unchecked: it must not exceed the detail length of `whole`, which the loop in
    // CutMessagesAreNotComplete ensures.
    part->AddDetail(whole.GetData() + CZQReqBuffer::kHeaderSize, keep);
    return part;
}

// One message kind under test. `make` returns a raw pointer that the caller must own; both table
// tests wrap it in a unique_ptr at once. `same` casts by reference, so a request of another class
// throws std::bad_cast instead of returning false.
struct Row {
    const char* name;
    std::function<CZQRequest*()> make;
    std::function<bool(CZQRequest&)> same;  // the read message carries what was set
};

// Both table tests walk these rows, so a row added here is checked for the full round trip and for
// every cut length. Rows share no state; each call of `make` builds a fresh message.
const Row kRows[] = {
    {"add branch",
     [] {
         auto* r = new CMOXRequestAddBranch(CZQString("Dev"));
         r->m_parentBranch = "Main";
         r->m_timestamp.SetDateTime(2024, 5, 6, 7, 8, 9);
         r->m_label = "L1";
         r->m_repository = "Main/src";
         r->m_comment = "why";
         r->m_branchType = 2;
         r->m_includeRemovedFiles = 0;
         r->m_customFieldOption = 1;
         r->m_stateId = 77;
         r->m_template.m_name = "Tmpl";
         r->m_template.AddIncludedPath(CZQString("Main/src"), 0);
         r->m_template.AddExcludedPath(CZQString("Main/src/old"), 0);
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestAddBranch&>(q);
         // The timestamp is only checked for being set. Its digits are covered by the round trip
         // test, which writes the read message again and compares the bytes.
         return r.IsComplete() && Text(r.m_newBranch) == "Dev" && Text(r.m_parentBranch) == "Main" &&
                r.m_timestamp.IsDateTimeSet() && Text(r.m_label) == "L1" && Text(r.m_repository) == "Main/src" &&
                Text(r.m_comment) == "why" && r.m_branchType == 2 && r.m_includeRemovedFiles == 0 &&
                r.m_customFieldOption == 1 && r.m_stateId == 77 && Text(r.m_template.m_name) == "Tmpl" &&
                r.m_template.IsPathInIncludedList(CZQString("Main/src")) &&
                r.m_template.IsPathInExcludedList(CZQString("Main/src/old"));
     }},
    {"remove branch with both owners",
     [] {
         auto* r = new CMOXRequestRemoveBranch();
         r->m_branch = "Dev";
         r->m_repository = "Main";
         r->m_comment = "gone";
         r->m_destroy = 1;
         // Each owner field needs its own flag besides the value. This row sets both pairs, so the
         // reader has to take the id and then still find the name.
         r->m_ownerIdGiven = 1;
         r->m_ownerId = 42;
         r->m_ownerNameGiven = 1;
         r->m_ownerName = "ann";
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestRemoveBranch&>(q);
         return r.IsComplete() && Text(r.m_branch) == "Dev" && Text(r.m_repository) == "Main" &&
                Text(r.m_comment) == "gone" && r.m_destroy == 1 && r.m_ownerIdGiven == 1 && r.m_ownerId == 42 &&
                r.m_ownerNameGiven == 1 && Text(r.m_ownerName) == "ann";
     }},
    {"rename branch",
     [] {
         return new CMOXRequestRenameBranch(CZQString("Main/src"), CZQString("Main"), CZQString("Trunk"),
                                            CZQString("c"), 1);
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestRenameBranch&>(q);
         return r.IsComplete() && Text(r.m_repository) == "Main/src" && Text(r.m_currentName) == "Main" &&
                Text(r.m_newName) == "Trunk" && Text(r.m_comment) == "c" && r.m_mainline == 1;
     }},
    {"restore branch",
     [] {
         auto* r = new CMOXRequestRestoreBranch(CZQString("Main"), CZQString("Dev"));
         r->m_comment = "back";
         // Only the name is flagged here, the counterpart of the row with both owners: the reader
         // must leave m_ownerIdGiven at 0 and still find the name.
         r->m_ownerNameGiven = 1;
         r->m_ownerName = "bob";
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestRestoreBranch&>(q);
         return r.IsComplete() && Text(r.m_repository) == "Main" && Text(r.m_branch) == "Dev" &&
                Text(r.m_comment) == "back" && r.m_ownerIdGiven == 0 && r.m_ownerNameGiven == 1 &&
                Text(r.m_ownerName) == "bob";
     }},
    {"add base repository",
     [] {
         auto* r = new CMOXRequestAddBaseRepository();
         r->m_mainline = "New";
         r->m_comment = "first";
         r->m_caseSensitive = 1;
         r->m_connectionId = 3;
         r->m_existingInRDBMS = 0;
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestAddBaseRepository&>(q);
         // m_directory and m_connectionName are not set by `make`, so the row also shows that
         // empty strings come back empty and do not shift the fields around them.
         return r.IsComplete() && Text(r.m_mainline) == "New" && Text(r.m_directory).empty() &&
                Text(r.m_comment) == "first" && r.m_caseSensitive == 1 && r.m_connectionId == 3 &&
                Text(r.m_connectionName).empty() && r.m_existingInRDBMS == 0;
     }},
    {"remove base repository",
     [] {
         auto* r = new CMOXRequestRemoveBaseRepository();
         r->m_mainline = "Old";
         r->m_comment = "bye";
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestRemoveBaseRepository&>(q);
         return r.IsComplete() && Text(r.m_mainline) == "Old" && Text(r.m_comment) == "bye";
     }},
    {"available mainline databases",
     [] {
         auto* r = new CMOXRequestGetAvailTavrinDbsForRDBMS();
         r->m_connection = "Db::user";
         return r;
     },
     [](CZQRequest& q) {
         return Text(dynamic_cast<CMOXRequestGetAvailTavrinDbsForRDBMS&>(q).m_connection) == "Db::user";
     }},
    {"available mainline databases reply",
     [] {
         auto* r = new CMOXRequestGetAvailTavrinDbsForRDBMSResp();
         r->m_available.AddStringToList(CZQString("Gone"));
         r->m_inUse.AddStringToList(CZQString("Main"));
         r->m_serverDatabase = "db";
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestGetAvailTavrinDbsForRDBMSResp&>(q);
         // The list index is 1-based: with one entry, GetStringAt(1) is the first. The count is
         // tested earlier in the && chain, so a short reply with an empty list stops there before
         // the result is dereferenced.
         return r.IsComplete() && r.m_available.GetCount() == 1 && Text(*r.m_available.GetStringAt(1)) == "Gone" &&
                r.m_inUse.GetCount() == 1 && Text(r.m_serverDatabase) == "db";
     }},
    {"connection list reply",
     [] {
         auto* r = new CMOXRequestGetRDBMSConnectionListResp();
         auto* c = new CZQDbRDBMSConnection();
         c->SetDBRecordID(4);
         c->m_rdbmsType = CZQDbRDBMSConnection::kOracle;
         c->m_hostName = "h";
         c->m_port = "1521";
         c->m_dataSource = "ORCL";
         c->m_userName = "scott";
         r->m_connections.AddDbRDBMSConnection(c);
         r->m_dataSourceNames.AddStringToList(CZQString("dsn"));
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestGetRDBMSConnectionListResp&>(q);
         // Fetched before the count is known, which is fine only because `c` is not dereferenced
         // until GetCount() == 1 has held in the chain below. Keep that order, since the cut test
         // also runs this on incomplete replies.
         const CZQDbRDBMSConnection* c = r.m_connections.FetchDbRDBMSConnectionAt(1);
         // The source string joins data source and user name only when asked to: ORCL and scott
         // give "ORCL::scott" with true and plain "ORCL" with false.
         return r.IsComplete() && r.m_connections.GetCount() == 1 && c->GetDBRecordID() == 4 &&
                Text(c->GetConnectionSourceString(true)) == "ORCL::scott" &&
                Text(c->GetConnectionSourceString(false)) == "ORCL" && Text(c->m_port) == "1521" &&
                r.m_dataSourceNames.GetCount() == 1;
     }},
    {"conflicting custom fields",
     [] {
         auto* r = new CMOXRequestConflictingCustomFields();
         r->m_locationGiven = 0;
         r->m_mainline = "Main";
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestConflictingCustomFields&>(q);
         // The request type is written as a number, not taken from the class, so renumbering the
         // message makes this row fail even if writer and reader still agree.
         return q.GetRequestType() == 1693 && r.m_locationGiven == 0 && Text(r.m_mainline) == "Main";
     }},
    {"conflicting custom fields reply",
     [] {
         auto* r = new CMOXRequestConflictingCustomFieldsResp();
         // The list is held by a pointer, so it has to be created before a field can be added; the
         // check likewise tests the pointer before it asks for the count.
         r->m_fields.reset(new CMOXCustomFieldList());
         auto* field = new CMOXCustomTextField(CZQString("Notes"), CZQString("NOTES"), 2, CZQString(), 20);
         field->SetDBRecordID(1);
         r->m_fields->AddCustomField(field);
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestConflictingCustomFieldsResp&>(q);
         return r.IsComplete() && r.m_fields && r.m_fields->GetCount() == 1;
     }},
    {"conflicting states and workflows",
     [] {
         auto* r = new CMOXRequestConflictingStatesAndWorkflows();
         r->m_locationGiven = 0;
         r->m_mainline = "Main";
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestConflictingStatesAndWorkflows&>(q);
         return q.GetRequestType() == 1703 && r.m_locationGiven == 0 && Text(r.m_mainline) == "Main";
     }},
    {"conflicting states and workflows reply",
     [] {
         auto* r = new CMOXRequestConflictingStatesAndWorkflowsResp();
         r->m_states.reset(new CMOXStateList());
         r->m_states->AddState(new CMOXState(5, CZQString("Review")));
         r->m_workflows.reset(new CMOXWorkflowList());
         // The workflow is built on the reply's own state list, so m_states must be created and
         // filled first. State 5, added above, is the one the transition below refers to.
         auto* flow = new CMOXWorkflow(r->m_states.get());
         flow->SetName(CZQString("Review flow"));
         // Allows the step from state 5 to itself. It is read back with IsTransitionAllowed(5, 5),
         // so the grid has to survive the trip as well as the workflow's name.
         flow->GetTransitions().SetGridKnotValue(5, 5, true);
         r->m_workflows->AddWorkflow(flow);
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestConflictingStatesAndWorkflowsResp&>(q);
         return r.IsComplete() && r.m_states && r.m_states->GetCount() == 1 && r.m_workflows &&
                r.m_workflows->GetCount() == 1 &&
                Text(r.m_workflows->FetchWorkflowAt(1)->GetName()) == "Review flow" &&
                r.m_workflows->FetchWorkflowAt(1)->IsTransitionAllowed(5, 5);
     }},
    {"upgrade mainline",
     [] {
         auto* r = new CMOXRequestUpgradeMainline();
         r->m_destination = "Db";
         r->m_mainline = ".";
         r->m_upgradeFlag = 1;
         r->m_ignoreErrors = 1;
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestUpgradeMainline&>(q);
         return r.IsComplete() && Text(r.m_destination) == "Db" && Text(r.m_mainline) == "." &&
                r.m_upgradeFlag == 1 && r.m_ignoreErrors == 1;
     }},
    {"upgrade mainline reply",
     [] {
         auto* r = new CMOXRequestUpgradeMainlineResp();
         r->m_destinationCheck = 2;
         return r;
     },
     [](CZQRequest& q) { return dynamic_cast<CMOXRequestUpgradeMainlineResp&>(q).m_destinationCheck == 2; }},
    {"upgrade status reply",
     [] {
         auto* r = new CMOXRequestConvertServerDBStatusResp();
         r->m_progress = "half way";
         r->m_state = 13;
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestConvertServerDBStatusResp&>(q);
         return r.IsComplete() && Text(r.m_progress) == "half way" && r.m_state == 13;
     }},
};

// Each row is built, written, read back by the factory and written again. `same` checks the fields
// by name, and the second writing catches differences it does not look at.
TEST(BranchLifeMessages, RoundTripThroughTheFactoryKeepsEveryField) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CZQRequest> original(row.make());
        auto written = ToBuffer(*original);
        // ASSERT leaves the whole test function, so a failure here also skips the rows that
        // follow; the EXPECT checks further down let the loop go on.
        ASSERT_TRUE(written);
        std::unique_ptr<CZQRequest> back(CZQRequest::ConstructRequestFromBuffer(*written));
        ASSERT_TRUE(back);
        // typeid on the dereferenced pointers gives the dynamic class, so this names both classes
        // when the factory picks the wrong one, before the cast inside `same` throws.
        EXPECT_EQ(typeid(*original).name(), typeid(*back).name());
        // Reading moves the cursor of `written`. It must stop exactly at the end: a smaller value
        // means the writer sent bytes that the reader does not know.
        EXPECT_EQ(written->GetCursor(), written->GetLength());
        EXPECT_TRUE(row.same(*back));
        EXPECT_EQ(tmoxtest::Details(*written), tmoxtest::Details(*ToBuffer(*back)));
    }
}

// Without owners the remove request ends with the destroy byte and two 0
// bytes; an owner id travels only behind its flag, and the restore request
// never sends the ids 0 and 0xFFFFFFFF.
TEST(BranchLifeMessages, OwnerFieldsFollowTheirFlagsOnly) {
    CMOXRequestRemoveBranch plain;
    plain.m_branch = "B";
    plain.m_repository = "R";
    plain.m_destroy = 1;
    const std::string bare = tmoxtest::Details(*ToBuffer(plain));
    // Guards the substr below: with fewer than three bytes, size() - 3 would wrap round to a huge
    // position and substr would throw.
    ASSERT_GE(bare.size(), 3u);
    // The length 3 is passed explicitly because the literal holds zero bytes; without it the
    // string would end after the first byte.
    EXPECT_EQ(std::string("\x01\x00\x00", 3), bare.substr(bare.size() - 3));
    plain.m_ownerIdGiven = 1;
    plain.m_ownerId = 0x01020304;
    const std::string withId = tmoxtest::Details(*ToBuffer(plain));
    // The flag byte is already there as 0 in the bare form, so setting it changes no length. Only
    // the four bytes of the id are added.
    EXPECT_EQ(bare.size() + 4, withId.size());

    CMOXRequestRestoreBranch restore(CZQString("R"), CZQString("B"));
    const size_t none = tmoxtest::Details(*ToBuffer(restore)).size();
    // 9 comes last, so the two refused ids are tried while the flag is still clear. SetOwnerId
    // raises the flag itself, and the message grows by four bytes for 9 and by none for the
    // others.
    for (uint32_t id : {0u, 0xFFFFFFFFu, 9u}) {
        restore.SetOwnerId(id);
        EXPECT_EQ(id == 9u ? 1 : 0, restore.m_ownerIdGiven) << id;
        EXPECT_EQ(none + (id == 9u ? 4 : 0), tmoxtest::Details(*ToBuffer(restore)).size()) << id;
    }
}

// A message or reply cut anywhere before its end is never taken as whole.
TEST(BranchLifeMessages, CutMessagesAreNotComplete) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CZQRequest> original(row.make());
        auto written = ToBuffer(*original);
        // GetLength counts the header too, so it is taken off to get the number of detail bytes.
        // The loop stops one short of that number, as keeping them all would be the whole message.
        const uint32_t details = written->GetLength() - CZQReqBuffer::kHeaderSize;
        for (uint32_t keep = 0; keep < details; ++keep) {
            // The cut buffer is a temporary that is gone after this statement, so `back` must hold
            // its own copy of whatever it read.
            std::unique_ptr<CZQRequest> back(CZQRequest::ConstructRequestFromBuffer(*Cut(*written, keep)));
            // Returning no request at all is an accepted way to refuse a cut message.
            if (!back) continue;
            // Some `same` checks do not ask IsComplete, so the rewritten bytes are compared too. A
            // cut counts as taken for whole only when the fields match and the bytes equal the
            // full message.
            EXPECT_FALSE(row.same(*back) && tmoxtest::Details(*ToBuffer(*back)) == tmoxtest::Details(*written))
                << "cut at " << keep;
        }
    }
}

// The upgrade request from the command line carries no conflict lists: its
// two strings, the flag, three 0 bytes and the ignore-errors word.
TEST(BranchLifeMessages, UpgradeRequestCarriesNoLists) {
    CMOXRequestUpgradeMainline r;
    r.m_upgradeFlag = 1;
    r.m_ignoreErrors = 1;
    const std::string details = tmoxtest::Details(*ToBuffer(r));
    CMOXRequestUpgradeMainline named;
    named.m_mainline = "M";
    named.m_upgradeFlag = 1;
    const std::string longer = tmoxtest::Details(*ToBuffer(named));
    ASSERT_GE(details.size(), 8u);
    // The one letter of "M" accounts for the whole difference, so an empty string takes the same
    // framing as a filled one. Leaving m_ignoreErrors unset in `named` does not matter, as that
    // word has a fixed width.
    EXPECT_EQ(details.size() + 1, longer.size());
    // Counted from the end, the last four bytes are the ignore-errors word and the four before
    // them are the flag and three zeros. Hence the start at size() - 8 and the length 4.
    EXPECT_EQ(std::string("\x01\0\0\0", 4), details.substr(details.size() - 8, 4));
}

// A connection count beyond what the reply holds is refused before
// anything is allocated.
TEST(BranchLifeMessages, ConnectionCountBeyondTheReplyIsRefused) {
    CMOXRequestGetRDBMSConnectionListResp reply;
    auto written = ToBuffer(reply);
    CZQReqBuffer forged(written->GetHeaderRequestId(), written->GetHeaderRequestType(),
                        written->GetHeaderRequestFlags());
    // The base response fields, then a huge count.
    const std::string details = tmoxtest::Details(*written);
    // With both lists empty, the last eight bytes begin at the connection count. Leaving them off
    // lets the forged count land exactly where the reader expects the real one.
    forged.AddDetail(reinterpret_cast<const unsigned char*>(details.data()),
                     static_cast<uint32_t>(details.size() - 8));
    // The largest positive 32-bit int, so it passes a check for negative counts and has to be held
    // against the bytes left. Nothing follows it in the buffer.
    forged += static_cast<int>(0x7FFFFFFF);
    std::unique_ptr<CZQRequest> back(CZQRequest::ConstructRequestFromBuffer(forged));
    // The pointer form of dynamic_cast yields null both for a missing request and for another
    // class, so the single ASSERT below covers both cases.
    auto* read = dynamic_cast<CMOXRequestGetRDBMSConnectionListResp*>(back.get());
    ASSERT_TRUE(read);
    // The refusal shows in the object, not as a null result: the factory still returns the reply,
    // marked incomplete and with an empty connection list.
    EXPECT_FALSE(read->IsComplete());
    EXPECT_EQ(0u, read->m_connections.GetCount());
}

}  // namespace
