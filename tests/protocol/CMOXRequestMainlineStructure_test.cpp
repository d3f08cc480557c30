// The mainline structure messages: literal bytes of what a sender writes,
// round trips through the request factory, and hostile reads (cut replies,
// counts past the bytes that remain).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "records/CMOXAttachAction.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestGetArchiveObjLocationDataList.h"
#include "protocol/CMOXRequestShareFile.h"
#include "protocol/CMOXRequestUpgradeMainline.h"
#include "protocol/CZQRequestFactory.h"
#include "tests/support/WireRoundTrip.h"

namespace {

// Copies the four bytes as they lie in memory, so the expected literals take the byte order of the
// machine that runs the test. On a little-endian one U32(9) is 09 00 00 00.
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// A string travels as its 32-bit length and then its bytes, with no terminator: Str("M") is five
// bytes and Str("") is four zero bytes.
std::string Str(const std::string& s) { return U32(static_cast<uint32_t>(s.size())) + s; }
std::string B(uint8_t v) { return std::string(1, static_cast<char>(v)); }
// Takes the length from the string itself, so a comparison does not stop at a zero byte inside the
// text.
std::string Text(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

template <class T>
std::string DetailsOf(const T& message) {
    CZQReqBuffer b;
    // Calls the message's own writer instead of ConvertRequestToBuffer, so the literals compared
    // with the result have no session id in front.
    message.GetRequestDetailsIntoBuffer(b);
    return tmoxtest::Details(b);
}

// Writes a plain response to get the base fields that a reply puts before its own. Literals for
// replies start with this, so they need not spell out the base fields.
std::string BaseOf(uint16_t type) { return DetailsOf(CZQRequestResponse(type)); }

// Reads the given detail bytes into a fresh message of class T.
template <class T>
std::unique_ptr<T> ReadInto(const std::string& details) {
    CZQReqBuffer b;
    b.AddDetail(reinterpret_cast<const unsigned char*>(details.data()), static_cast<uint32_t>(details.size()));
    // The buffer was just filled, so the cursor goes back to the first byte before the message
    // reads. The message is returned even when that read failed; the caller has to ask
    // IsComplete().
    b.ResetCursor();
    std::unique_ptr<T> m(new T());
    m->GetRequestDetailsFromBuffer(b);
    return m;
}

// The caller owns the returned list. The field is handed to the list and not deleted here, so a
// list that did not free its fields would show as a leak under ASan.
CMOXCustomFieldList* OneField() {
    auto* list = new CMOXCustomFieldList();
    auto* field = new CMOXCustomTextField(CZQString("Notes"), CZQString("NOTES"), 2, CZQString(), 20);
    field->SetDBRecordID(1);
    list->AddCustomField(field);
    return list;
}

CMOXStateList* OneState() {
    auto* list = new CMOXStateList();
    list->AddState(new CMOXState(5, CZQString("Review")));
    return list;
}

// One template over the state of OneState, with the default workflow 2.
CMOXWorkflowList* OneWorkflow() {
    auto* list = new CMOXWorkflowList();
    // This state list is freed on return while the workflow lives on in the returned list, so the
    // workflow may use it only during construction.
    std::unique_ptr<CMOXStateList> states(OneState());
    auto* flow = new CMOXWorkflow(states.get());
    flow->SetName(CZQString("Review flow"));
    list->AddWorkflowAndSetRecordID(flow);
    // The id differs from the list's count of 1, so a reader that mixed up the two numbers would
    // fail the upgrade test, which expects 2 back.
    list->SetDefaultWorkflowID(2);
    return list;
}

TEST(MainlineStructureMessages, SendersWriteTheseBytes) {
    // Adding an existing non-RDBMS mainline: only the location and 0.
    CMOXRequestAddBaseRepository add;
    add.m_directory = "/srv/ml";
    add.m_existingInRDBMS = 0;
    EXPECT_EQ(Str("") + Str("/srv/ml") + Str("") + B(0) + U32(0xFFFFFFFF) + Str("") + B(0), DetailsOf(add));
    // A new request starts with 1, so a sender that means a non-RDBMS mainline has to set 0
    // itself, as done above.
    EXPECT_EQ(1, CMOXRequestAddBaseRepository().m_existingInRDBMS);

    CMOXRequestConvertMainline convert;
    EXPECT_EQ(Str("") + U32(0xFFFFFFFF) + B(1), DetailsOf(convert));
    convert.m_mainline = "M";
    convert.m_connectionId = 3;
    convert.m_checkOnly = 0;
    // Clearing puts the connection id back to 0xFFFFFFFF and the check flag back to 1, but keeps
    // the mainline name, so "M" is still written. The destroy request below follows the same rule
    // and keeps "Old".
    convert.ClearRequestDetails();
    EXPECT_EQ(Str("M") + U32(0xFFFFFFFF) + B(1), DetailsOf(convert));

    CMOXRequestDestroyMainline destroy;
    destroy.m_connectionId = 7;
    destroy.m_mainline = "Old";
    EXPECT_EQ(U32(7) + Str("Old"), DetailsOf(destroy));
    destroy.ClearRequestDetails();
    EXPECT_EQ(U32(0xFFFFFFFF) + Str("Old"), DetailsOf(destroy));

    CMOXRequestUpgradeMainline upgrade;
    upgrade.m_destination = "Db";
    upgrade.m_mainline = ".";
    upgrade.m_upgradeFlag = 1;
    upgrade.m_ignoreErrors = 1;
    // After the two strings comes the upgrade flag, then one presence byte each for custom fields,
    // states and workflows, all 0 because no list is set. m_ignoreErrors closes the message and
    // takes four bytes, not one.
    EXPECT_EQ(Str("Db") + Str(".") + B(1) + B(0) + B(0) + B(0) + U32(1), DetailsOf(upgrade));

    CMOXRequestBreakShareAcrossAllBranches breakAll;
    breakAll.m_repository = "R";
    breakAll.m_branch = "B";
    breakAll.m_comment = "c";
    // The U32(0) is the count of the empty file list. This list has no presence byte, so the count
    // is written even when there are no files.
    EXPECT_EQ(Str("R") + Str("B") + U32(0) + Str("c"), DetailsOf(breakAll));

    CMOXRequestGetArchiveObjLocationDataList where;
    where.m_mainline = "M";
    where.m_fileId = 9;
    EXPECT_EQ(Str("M") + U32(9) + U32(0xFFFFFFFF) + B(0), DetailsOf(where));

    CMOXRequestAddBaseRepositoryResp added;
    added.m_mainline = "Main";
    // The three zero bytes stand for absent custom fields, states and workflows. The mainline name
    // follows them directly, with no counts in between.
    EXPECT_EQ(BaseOf(1547) + B(0) + B(0) + B(0) + Str("Main"), DetailsOf(added));

    CMOXRequestGetArchiveObjLocationDataListResp none;
    EXPECT_EQ(BaseOf(1772) + B(0), DetailsOf(none));
    // A presence byte of 0 leaves the pointer null. A byte of 1 with a count of 0 gives an empty
    // list instead, as the counts test below shows.
    EXPECT_FALSE(ReadInto<CMOXRequestGetArchiveObjLocationDataListResp>(BaseOf(1772) + B(0))->m_locations);
}

// Lists handed in stay the caller's unless the flags say otherwise; lists
// read from a buffer belong to the request (ASan reports a leak or a double
// free otherwise).
TEST(MainlineStructureMessages, UpgradeListsFollowTheirOwnershipFlags) {
    std::unique_ptr<CMOXCustomFieldList> fields(OneField());
    std::unique_ptr<CMOXStateList> states(OneState());
    std::unique_ptr<CMOXWorkflowList> workflows(OneWorkflow());
    std::string written;
    {
        // The inner scope makes the request's destructor run before the counts are checked. Its
        // delete flags were not set, so it must leave the three lists alone; had it freed them,
        // GetCount() would touch freed memory.
        CMOXRequestUpgradeMainline borrowed;
        borrowed.m_customFields = fields.get();
        borrowed.m_states = states.get();
        borrowed.m_workflows = workflows.get();
        written = DetailsOf(borrowed);
    }
    EXPECT_EQ(1u, workflows->GetCount());
    EXPECT_EQ(1u, fields->GetCount());
    auto read = ReadInto<CMOXRequestUpgradeMainline>(written);
    ASSERT_TRUE(read->IsComplete());
    ASSERT_TRUE(read->m_customFields && read->m_states);
    EXPECT_EQ(1u, read->m_customFields->GetCount());
    EXPECT_EQ(1u, read->m_states->GetCount());
    ASSERT_TRUE(read->m_workflows);
    // Positions in these lists start at 1, so this is the first and only workflow.
    EXPECT_EQ("Review flow", Text(read->m_workflows->FetchWorkflowAt(1)->GetName()));
    EXPECT_EQ(2u, read->m_workflows->GetDefaultWorkflowID());
    // Writing the read message again compares every list member at once, including those with no
    // check of their own above.
    EXPECT_EQ(written, DetailsOf(*read));
    // The lists came from a buffer, so clearing frees them and must also null the pointers;
    // otherwise the destructor of the message would free them a second time.
    read->ClearRequestDetails();
    EXPECT_FALSE(read->m_customFields);

    CMOXRequestUpgradeMainline owning;
    // release() ends the test's ownership, so from here until the flags are set nobody would free
    // the lists. SetNeedToDeleteFlags(1) must therefore come before the request is destroyed.
    owning.m_customFields = fields.release();
    owning.m_states = states.release();
    owning.m_workflows = workflows.release();
    owning.SetNeedToDeleteFlags(1);
}

// Holds a function rather than a finished message, so each message is built inside the test and
// owned there. The std::function return type lets every lambda return its own class as a
// CZQRequest pointer.
struct Row {
    const char* name;
    std::function<CZQRequest*()> make;
};

// A message class added here also needs a branch in IsCompleteMessage, or the round trip reports
// it as incomplete.
const Row kRows[] = {
    {"add base repository reply",
     [] {
         auto* r = new CMOXRequestAddBaseRepositoryResp();
         r->m_customFields.reset(OneField());
         r->m_states.reset(OneState());
         r->m_workflows.reset(OneWorkflow());
         r->m_mainline = "Main";
         return r;
     }},
    {"destroy mainline",
     [] {
         auto* r = new CMOXRequestDestroyMainline();
         r->m_connectionId = 4;
         r->m_mainline = "Old";
         return r;
     }},
    {"convert mainline",
     [] {
         auto* r = new CMOXRequestConvertMainline();
         r->m_mainline = "M";
         r->m_connectionId = 2;
         r->m_checkOnly = 0;
         return r;
     }},
    {"upgrade mainline with lists",
     [] {
         auto* r = new CMOXRequestUpgradeMainline();
         r->m_destination = "Db";
         r->m_mainline = "M";
         r->m_customFields = OneField();
         r->m_states = OneState();
         // The request holds plain pointers, so the flag is what makes it free both lists. The
         // workflow list stays null here, which puts an absent list after two present ones.
         r->SetNeedToDeleteFlags(1);
         r->m_ignoreErrors = 1;
         return r;
     }},
    {"break share across all branches",
     [] {
         auto* r = new CMOXRequestBreakShareAcrossAllBranches();
         r->m_repository = "R";
         r->m_branch = "B";
         r->m_files.AddStringToList("a.c");
         r->m_comment = "c";
         return r;
     }},
    {"archive object locations",
     [] {
         auto* r = new CMOXRequestGetArchiveObjLocationDataList();
         r->m_mainline = "M";
         r->m_fileId = 12;
         return r;
     }},
    {"archive object locations reply",
     [] {
         auto* r = new CMOXRequestGetArchiveObjLocationDataListResp();
         r->m_locations.reset(new CMOXArchiveObjLocationDataList());
         auto* l = new CMOXArchiveObjLocationData();
         // The ids 3, 30 and 300 all differ, so a reader that swapped two of them would change the
         // rewritten bytes.
         l->m_branchID = 3;
         l->m_branchFileID = 30;
         l->m_branchRepositoryID = 300;
         r->m_locations->AddArchiveObjLocationDataToList(l);
         return r;
     }},
};

// IsComplete() is called on each concrete class, hence the chain of casts. An unlisted class
// yields false, which the check on the whole message turns into a failure before the cuts, where
// false is the expected answer.
bool IsCompleteMessage(CZQRequest& q) {
    if (auto* m = dynamic_cast<CMOXRequestAddBaseRepositoryResp*>(&q)) return m->IsComplete();
    if (auto* m = dynamic_cast<CMOXRequestDestroyMainline*>(&q)) return m->IsComplete();
    if (auto* m = dynamic_cast<CMOXRequestConvertMainline*>(&q)) return m->IsComplete();
    if (auto* m = dynamic_cast<CMOXRequestUpgradeMainline*>(&q)) return m->IsComplete();
    if (auto* m = dynamic_cast<CMOXRequestBreakShareAcrossAllBranches*>(&q)) return m->IsComplete();
    if (auto* m = dynamic_cast<CMOXRequestGetArchiveObjLocationDataList*>(&q)) return m->IsComplete();
    if (auto* m = dynamic_cast<CMOXRequestGetArchiveObjLocationDataListResp*>(&q)) return m->IsComplete();
    return false;
}

// The conversion allocates the buffer and returns it through the pointer; the smart pointer takes
// it over. If no buffer was made the result is null, which the caller must check before use.
std::unique_ptr<CZQReqBuffer> ToBuffer(CZQRequest& r) {
    CZQReqBuffer* b = nullptr;
    r.ConvertRequestToBuffer(&b, true);
    return std::unique_ptr<CZQReqBuffer>(b);
}

// Copies id, type and flags, so the factory picks the same class as for the whole message and only
// the details get shorter. The length is not checked here: keep must not exceed the detail bytes
// in whole.
std::unique_ptr<CZQReqBuffer> Cut(const CZQReqBuffer& whole, uint32_t keep) {
    std::unique_ptr<CZQReqBuffer> part(
        new CZQReqBuffer(whole.GetHeaderRequestId(), whole.GetHeaderRequestType(), whole.GetHeaderRequestFlags()));
    part->AddDetail(whole.GetData() + CZQReqBuffer::kHeaderSize, keep);
    return part;
}

TEST(MainlineStructureMessages, FactoryRoundTripsAndCutsAreNeverComplete) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CZQRequest> original(row.make());
        auto written = ToBuffer(*original);
        ASSERT_TRUE(written);
        std::unique_ptr<CZQRequest> back(CZQRequest::ConstructRequestFromBuffer(*written));
        ASSERT_TRUE(back);
        EXPECT_EQ(typeid(*original).name(), typeid(*back).name());
        EXPECT_TRUE(IsCompleteMessage(*back));
        EXPECT_EQ(tmoxtest::Details(*written), tmoxtest::Details(*ToBuffer(*back)));
        // The session id and the base response fields are read by the base;
        // cut only what is ours.
        const uint32_t details = written->GetLength() - CZQReqBuffer::kHeaderSize;
        // A reply is first cut after the four bytes of the session id plus its base fields; a
        // request is first cut at 0, which leaves the header alone.
        const uint32_t from = dynamic_cast<CZQRequestResponse*>(original.get())
                                  ? 4 + static_cast<uint32_t>(BaseOf(original->GetRequestType()).size())
                                  : 0;
        // Tries every shorter length, one byte at a time. The full length is left out because that
        // message is complete.
        for (uint32_t keep = from; keep < details; ++keep) {
            std::unique_ptr<CZQRequest> cut(CZQRequest::ConstructRequestFromBuffer(*Cut(*written, keep)));
            // A null result is accepted too: the factory may refuse a cut message, but one it does
            // build must not call itself complete.
            if (cut) {
                EXPECT_FALSE(IsCompleteMessage(*cut)) << "cut at " << keep;
            }
        }
    }
}

// A list count that fits the bytes that remain is read; one past them is
// refused and hands out no list.
TEST(MainlineStructureMessages, CountsPastTheRemainingBytesAreRefused) {
    // An empty location list head: u32 header value, u8 header byte, u32 count.
    const std::string locationHead = U32(0xFFFFFFFF) + B(0);
    auto empty = ReadInto<CMOXRequestGetArchiveObjLocationDataListResp>(BaseOf(1772) + B(1) + locationHead + U32(0));
    EXPECT_TRUE(empty->IsComplete());
    ASSERT_TRUE(empty->m_locations);
    // The same bytes with a count of 1 and nothing after it. The presence byte promised a list,
    // yet the pointer has to stay null.
    auto past = ReadInto<CMOXRequestGetArchiveObjLocationDataListResp>(BaseOf(1772) + B(1) + locationHead + U32(1));
    EXPECT_FALSE(past->IsComplete());
    EXPECT_FALSE(past->m_locations);

    // 1 is the smallest count that nothing backs, 0x7FFFFFFF is the largest signed 32-bit value,
    // and 0xFFFFFFFF is -1 when taken as signed.
    for (uint32_t count : {1u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(count);
        auto fields = ReadInto<CMOXRequestAddBaseRepositoryResp>(BaseOf(1547) + B(1) + U32(count));
        EXPECT_FALSE(fields->IsComplete());
        EXPECT_FALSE(fields->m_customFields);
        // The first 0 skips the custom fields, so the 1 and the count now belong to the states.
        auto states = ReadInto<CMOXRequestAddBaseRepositoryResp>(BaseOf(1547) + B(0) + B(1) + U32(count));
        EXPECT_FALSE(states->IsComplete());
        EXPECT_FALSE(states->m_states);
        // The B(0) here is the upgrade flag; the B(1) after it announces the custom fields.
        auto upgrade = ReadInto<CMOXRequestUpgradeMainline>(Str("Db") + Str("M") + B(0) + B(1) + U32(count));
        EXPECT_FALSE(upgrade->IsComplete());
        EXPECT_FALSE(upgrade->m_customFields);
        auto files = ReadInto<CMOXRequestBreakShareAcrossAllBranches>(Str("R") + Str("B") + U32(count));
        EXPECT_FALSE(files->IsComplete());
    }
    // Empty lists at the limit are whole.
    auto whole = ReadInto<CMOXRequestAddBaseRepositoryResp>(BaseOf(1547) + B(1) + U32(0) + B(1) + U32(0) + B(0) +
                                                            Str("Main"));
    EXPECT_TRUE(whole->IsComplete());
    // The name comes last, so reading "Main" shows that each empty list took exactly five bytes,
    // its presence byte and its count.
    EXPECT_EQ("Main", Text(whole->m_mainline));
    // An empty template list carries the default and next workflow ids.
    auto templates = ReadInto<CMOXRequestAddBaseRepositoryResp>(BaseOf(1547) + B(0) + B(0) + B(1) + U32(0) +
                                                                U32(7) + U32(9) + Str("Main"));
    EXPECT_TRUE(templates->IsComplete());
    ASSERT_TRUE(templates->m_workflows);
    EXPECT_EQ(7u, templates->m_workflows->GetDefaultWorkflowID());
    EXPECT_EQ(9u, templates->m_workflows->GetNextWorkflowID());
    EXPECT_EQ("Main", Text(templates->m_mainline));
    auto upgradeTemplates = ReadInto<CMOXRequestUpgradeMainline>(Str("Db") + Str("M") + B(0) + B(0) + B(0) + B(1) +
                                                                 U32(0) + U32(1) + U32(1) + U32(3));
    EXPECT_TRUE(upgradeTemplates->IsComplete());
    EXPECT_TRUE(upgradeTemplates->m_workflows);
    // The bytes after the count of 0 are default id 1, next id 1 and then 3 for m_ignoreErrors. A
    // reader that skipped the two ids of an empty list would find 1 here.
    EXPECT_EQ(3u, upgradeTemplates->m_ignoreErrors);
    // A template count past the bytes that remain hands out no list.
    for (uint32_t count : {1u, 0x7FFFFFFFu}) {
        // Sixteen bytes follow the count: two ids of four and eight for "Main". Even a count of 1
        // has to fail, because these bytes do not hold a template as well as the fields after it.
        auto cut = ReadInto<CMOXRequestAddBaseRepositoryResp>(BaseOf(1547) + B(0) + B(0) + B(1) + U32(count) +
                                                              U32(1) + U32(1) + Str("Main"));
        EXPECT_FALSE(cut->IsComplete()) << count;
        EXPECT_FALSE(cut->m_workflows) << count;
    }
}

}  // namespace
