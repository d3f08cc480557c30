// Custom field order, workflow administration and trigger messages: literal
// bytes of what a sender writes, and the reads of each type through the
// request factory.
#include "protocol/CMOXRequestWorkflow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestChangeCustomFieldDefinition.h"
#include "protocol/CMOXRequestTrigger.h"
#include "protocol/CZQRequestFactory.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXState.h"
#include "records/CMOXTrigger.h"
#include "records/CMOXWorkflow.h"
#include "support/TestSupport.h"
#include "tests/support/WireRoundTrip.h"

namespace {

using tmoxtest::Details;
using tmoxtest::Text;

// Copies the value's bytes as they lie in memory: on a little-endian machine 4 becomes 04 00 00
// 00. I16 does the same with two bytes.
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string I16(int16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }
// A string is its length in four bytes and then its characters, with no terminator. "Main" takes 8
// bytes, and an empty string is four zero bytes.
std::string Str(const std::string& s) { return U32(static_cast<uint32_t>(s.size())) + s; }
// The count and character constructor is needed here: it makes B(0) a string of one zero byte,
// where a C string would end up empty.
std::string B(uint8_t v) { return std::string(1, static_cast<char>(v)); }

std::string DetailsOf(const CZQRequest& message) {
    CZQReqBuffer b;
    message.GetRequestDetailsIntoBuffer(b);
    return Details(b);
}

// The bytes that a bare response of this type writes. Replies put them before their own fields, so
// the expected bytes can be built without spelling them out.
std::string BaseOf(uint16_t type) { return DetailsOf(CZQRequestResponse(type)); }

// Reads the bytes into a fresh message that the factory makes for the type.
std::unique_ptr<CZQRequest> ReadAs(uint16_t type, bool response, const std::string& bytes) {
    CZQRequestCreator create =
        CZQRequestFactory::Find(response ? CZQRequestFactory::kResponse : CZQRequestFactory::kRequest, type);
    if (!create) return nullptr;
    std::unique_ptr<CZQRequest> m(create());
    CZQReqBuffer b;
    b.AddDetail(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    // Adding the bytes leaves the cursor behind them; the read has to start at the first detail.
    b.ResetCursor();
    m->GetRequestDetailsFromBuffer(b);
    return m;
}

// The bytes of a state with ID 4, named "Approved", that requires a signature. Two rows build such
// a state and share them. The constants must stay above kRows, because objects at namespace scope
// in one file are initialised from top to bottom and the table copies their values.
const std::string kState = U32(4) + B(0) + B(0) + Str("Approved") + Str("") + B(1) + B(0);
// A workflow that has been given a name and nothing else; the other values are what such an object
// writes by default.
const std::string kEmptyWorkflow =
    U32(0xFFFFFFFF) + B(0) + B(0) + Str("Flow") + Str("") + U32(1) + B(0) + U32(4) + U32(0) + U32(1) + U32(0) + U32(0);
// A trigger with only its name set, used both for the request that adds one and for the reply that
// lists one.
const std::string kNewTrigger = U32(0xFFFFFFFF) + B(0) + B(0) + Str("T") + U32(0xFFFFFFFF) + Str("") + B(0) + B(1) +
                                I16(1) + B(1) + B(0) + B(0) + U32(0) + U32(0) + U32(0);

// write builds a message and returns its details, bytes holds what they must be, and check looks
// at the message after it was read. A row with a null check has its bytes left uncompared too and
// is tested by writing it again.
struct Row {
    const char* name;
    uint16_t type;
    bool response;
    std::function<std::string()> write;
    std::string bytes;
    std::function<bool(const CZQRequest&)> check;
};

// These objects outlive the messages that point to them. The write functions change them when they
// run, and a change stays in place for the rows that follow, so the order of the rows matters.
CMOXState gState(4, CZQString("Approved"));
CMOXWorkflow gWorkflow;
CMOXTrigger gTrigger;
// The 4 given here appears on the wire in front of the count and the IDs, as the first number of
// the array.
CAdvDynamicArray gIds(4);

const Row kRows[] = {
    {"change state (add)", 1696, false,
     [] {
         gState.SetRequiresElectronicSignature(true);
         CMOXRequestChangeState r;
         r.m_isNew = 1;
         r.SetState(&gState);
         return DetailsOf(r);
     },
     B(1) + B(1) + kState,
     [](const CZQRequest& q) {
         auto& r = dynamic_cast<const CMOXRequestChangeState&>(q);
         return r.m_isNew == 1 && r.GetState() && r.GetState()->GetRequiresElectronicSignature();
     }},
    {"change workflow", 1697, false,
     [] {
         // The graph row further down sends this same object and relies on the name set here, so
         // this row has to run before it.
         gWorkflow.SetName(CZQString("Flow"));
         CMOXRequestChangeWorkflow r;
         r.SetWorkflow(&gWorkflow);
         return DetailsOf(r);
     },
     B(0) + B(1) + kEmptyWorkflow,
     [](const CZQRequest& q) {
         auto& r = dynamic_cast<const CMOXRequestChangeWorkflow&>(q);
         return r.GetWorkflow() && Text(r.GetWorkflow()->GetName()) == "Flow";
     }},
    {"default workflow", 1698, false,
     [] {
         CMOXRequestChangeDefaultWorkflow r;
         r.m_workflowID = 3;
         return DetailsOf(r);
     },
     U32(3), [](const CZQRequest& q) { return dynamic_cast<const CMOXRequestChangeDefaultWorkflow&>(q).m_workflowID == 3; }},
    {"state deleted", 1699, false,
     [] {
         CMOXRequestSetStateDeleted r;
         r.m_stateID = 4;
         r.m_delete = 1;
         return DetailsOf(r);
     },
     U32(4) + B(1), [](const CZQRequest& q) { return dynamic_cast<const CMOXRequestSetStateDeleted&>(q).m_delete == 1; }},
    {"remove workflow", 1700, false,
     [] {
         CMOXRequestRemoveWorkflow r;
         r.m_workflowID = 2;
         return DetailsOf(r);
     },
     U32(2), [](const CZQRequest& q) { return dynamic_cast<const CMOXRequestRemoveWorkflow&>(q).m_workflowID == 2; }},
    {"resolved conflicts", 1694, false,
     [] {
         CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow r;
         r.m_mainline = "Main";
         // The message only points to this list, so its bytes must be produced before the function
         // ends. The other two lists stay unset and are expected as single zero bytes, one before
         // the states and one after them.
         CMOXStateList states;
         states.AddState(new CMOXState(4, CZQString("Approved")));
         states.FetchStateAt(1)->SetRequiresElectronicSignature(true);
         r.m_states = &states;
         return DetailsOf(r);
     },
     Str("Main") + B(0) + B(1) + U32(1) + kState + B(0),
     [](const CZQRequest& q) {
         auto& r = dynamic_cast<const CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow&>(q);
         return r.IsComplete() && r.m_states && !r.m_customFields && !r.m_workflows;
     }},
    {"conflicting workflow", 1705, false,
     [] {
         // The check casts this message to the class for conflicting states, so it passes only
         // while this class derives from that one. The two bytes of 1 around the fields are
         // defaults, as they are not set here.
         CMOXRequestAddDeleteConflictingWorkflow r;
         r.m_mainline = "M";
         r.m_recordID = 7;
         return DetailsOf(r);
     },
     B(1) + Str("M") + U32(7) + B(1),
     [](const CZQRequest& q) { return dynamic_cast<const CMOXRequestAddDeleteConflictingState&>(q).m_recordID == 7; }},
    {"conflicting state", 1704, false, [] { return DetailsOf(CMOXRequestAddDeleteConflictingState()); },
     B(1) + Str("") + U32(0) + B(1), [](const CZQRequest& q) { return q.GetRequestType() == 1704; }},
    {"graph workflow", 1727, false,
     [] {
         CMOXRequestGraphWorkflow r;
         // No name is set here: the expected bytes contain "Flow" because the earlier workflow row
         // has already put it there.
         r.SetWorkflow(&gWorkflow);
         return DetailsOf(r);
     },
     B(1) + kEmptyWorkflow,
     [](const CZQRequest& q) { return dynamic_cast<const CMOXRequestGraphWorkflow&>(q).GetWorkflow() != nullptr; }},
    {"trigger list", 1631, false,
     [] {
         CMOXRequestGetTriggerList r;
         r.m_personal = 1;
         return DetailsOf(r);
     },
     B(1), [](const CZQRequest& q) { return dynamic_cast<const CMOXRequestGetTriggerList&>(q).m_personal == 1; }},
    {"add trigger", 1632, false,
     [] {
         gTrigger.m_name = "T";
         CMOXRequestChangeTrigger r;
         r.m_isNew = 1;
         r.SetTrigger(&gTrigger);
         return DetailsOf(r);
     },
     B(0) + B(1) + B(1) + kNewTrigger,
     [](const CZQRequest& q) {
         auto& r = dynamic_cast<const CMOXRequestChangeTrigger&>(q);
         return r.m_isNew == 1 && r.GetTrigger() && Text(r.GetTrigger()->m_name) == "T";
     }},
    {"delete triggers", 1633, false,
     [] {
         // Appends to the shared array, so a second call of this function would send two IDs. The
         // test calls write once for each row in a pass, and the expected bytes give a count of 1
         // and then 5.
         gIds.AddUInt32(5);
         CMOXRequestProcessTriggers r;
         r.SetTriggerIDs(&gIds);
         r.m_delete = 1;
         return DetailsOf(r);
     },
     B(1) + U32(4) + U32(1) + U32(5) + B(0) + B(1) + B(0) + B(0),
     [](const CZQRequest& q) {
         // Reading m_enable as well as m_delete shows that the one flag set by the sender did not
         // land in its neighbour.
         auto& r = dynamic_cast<const CMOXRequestProcessTriggers&>(q);
         return r.GetTriggerIDs() && r.GetTriggerIDs()->GetUInt32At(1) == 5 && r.m_delete == 1 && !r.m_enable;
     }},
    {"custom field order", 1690, false,
     [] {
         CMOXRequestSetCustomFieldDefinitionsOrder r;
         // An empty list is not the same as no list: it is sent as a presence byte of 1 and a
         // count of 0, and the reader must hold a list afterwards.
         CMOXCustomFieldList none;
         r.SetDefinitions(&none);
         return DetailsOf(r);
     },
     B(1) + U32(0),
     [](const CZQRequest& q) {
         return dynamic_cast<const CMOXRequestSetCustomFieldDefinitionsOrder&>(q).GetDefinitions() != nullptr;
     }},
    {"trigger list reply", 1631, true,
     [] {
         CMOXRequestGetTriggerListResp r;
         r.m_triggers.reset(new CMOXTriggerList());
         auto* t = new CMOXTrigger();
         t->m_name = "T";
         // The trigger is created with new and not deleted here; its bytes are expected behind the
         // base part, a presence byte and a count of 1.
         r.m_triggers->AddTrigger(t);
         return DetailsOf(r);
     },
     BaseOf(1631) + B(1) + U32(1) + kNewTrigger,
     [](const CZQRequest& q) {
         auto& r = dynamic_cast<const CMOXRequestGetTriggerListResp&>(q);
         return r.IsComplete() && r.m_triggers && r.m_triggers->GetCount() == 1;
     }},
    {"graph reply", 1727, true,
     [] {
         // This row gives neither bytes nor a check, so it tests that the reply survives being
         // read and written again. The ending itself is examined in a test of its own below.
         CMOXRequestGraphWorkflowResp r;
         r.m_fileNameEnding = ".png";
         return DetailsOf(r);
     },
     std::string(), nullptr},
};

}  // namespace

TEST(WorkflowMessages, LiteralBytesAndFactoryReads) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        const std::string written = r.write();
        // A missing check also marks a row that has no expected bytes, so both comparisons are
        // skipped together.
        if (r.check) {
            EXPECT_EQ(r.bytes, written);
        }
        // Reads what was actually written and not the expected bytes, so the rows without expected
        // bytes are covered as well.
        std::unique_ptr<CZQRequest> read = ReadAs(r.type, r.response, written);
        ASSERT_TRUE(read);
        if (r.check) {
            EXPECT_TRUE(r.check(*read));
        }
        // Writing the message again reveals fields that were lost or changed on reading but that
        // the row's check does not look at.
        EXPECT_EQ(written, DetailsOf(*read));
    }
}

// The diagram reply ends with the file name's ending after the file-transfer
// fields; a cut trigger list reply hands out no list.
TEST(WorkflowMessages, RepliesReadTheirOwnFieldsAndRefuseCutLists) {
    CMOXRequestGraphWorkflowResp graph;
    graph.m_fileNameEnding = ".png";
    const std::string bytes = DetailsOf(graph);
    // The sizes are unsigned: with fewer than 8 bytes the subtraction on the next line would wrap
    // around to a huge offset.
    ASSERT_GE(bytes.size(), 8u);
    // Four bytes of length and four characters make the 8 bytes taken from the end.
    EXPECT_EQ(Str(".png"), bytes.substr(bytes.size() - 8));
    auto read = ReadAs(1727, true, bytes);
    EXPECT_EQ(".png", Text(dynamic_cast<CMOXRequestGraphWorkflowResp&>(*read).m_fileNameEnding));

    // The first count promises one trigger with no bytes behind it. The second is the largest
    // positive 32-bit signed value, which must be refused just the same.
    for (uint32_t count : {1u, 0x7FFFFFFFu}) {
        // The base part and the presence byte are well formed, so the failure can come only from
        // the count and the missing elements.
        auto cut = ReadAs(1631, true, BaseOf(1631) + B(1) + U32(count));
        auto& r = dynamic_cast<CMOXRequestGetTriggerListResp&>(*cut);
        EXPECT_FALSE(r.IsComplete()) << count;
        EXPECT_FALSE(r.m_triggers) << count;
    }
}

// Every custom field, workflow, trigger and signature message, as the factory
// makes it, is fit to send: none refuses itself for a record it does not carry
// (a refused send would be reported as a lost connection).
TEST(WorkflowMessages, EveryMessageValidatesAsMade) {
    const uint16_t requests[] = {1687, 1688, 1689, 1690, 1691, 1693, 1703, 1694, 1704, 1705, 1695,
                                 1696, 1697, 1699, 1700, 1698, 1702, 1727, 1631, 1632, 1633, 1840};
    // A shorter list, since not each request type above has a reply here. Numbers found in both
    // lists name two different messages, and for that reason the lookup also takes the direction.
    const uint16_t replies[] = {1687, 1693, 1703, 1705, 1695, 1631, 1840};
    for (bool response : {false, true}) {
        // The arrays differ in length and so in type, which the conditional operator cannot
        // reconcile; turning both into vectors gives it one type. The temporary vector lives until
        // the loop ends.
        for (uint16_t type : response ? std::vector<uint16_t>(std::begin(replies), std::end(replies))
                                      : std::vector<uint16_t>(std::begin(requests), std::end(requests))) {
            SCOPED_TRACE(std::to_string(type) + (response ? " reply" : " request"));
            CZQRequestCreator create =
                CZQRequestFactory::Find(response ? CZQRequestFactory::kResponse : CZQRequestFactory::kRequest, type);
            // Stops before the creator is called, because an unregistered type gives a null
            // pointer.
            ASSERT_TRUE(create);
            std::unique_ptr<CZQRequest> m(create());
            // Nothing is set between making and validating, so a message that insists on a record
            // it has not been given fails here.
            EXPECT_TRUE(m->ValidateRequest());
        }
    }
}
