// The branch change messages: round trips through the request factory with
// every field kept, the field order on the wire, and cut mainline options.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "records/CMOXMainlineOptions.h"
#include "protocol/CMOXRequestBranchAttributes.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "tests/support/WireRoundTrip.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// The buffer comes back through a raw out pointer, and the caller of this helper ends up owning
// it. The pointer starts null, so a conversion that sets nothing gives an empty result, which the
// round trip test asserts on before it reads from it.
std::unique_ptr<CZQReqBuffer> ToBuffer(CZQRequest& r) {
    CZQReqBuffer* b = nullptr;
    r.ConvertRequestToBuffer(&b, true);
    return std::unique_ptr<CZQReqBuffer>(b);
}

// One message class to try. make returns a raw new object that the loop puts into a unique_ptr at
// once; same casts by reference, so a request of the wrong class throws std::bad_cast instead of
// being compared.
struct Row {
    const char* name;
    std::function<CZQRequest*()> make;
    std::function<bool(CZQRequest&)> same;  // the read request carries what was set
};

const Row kRows[] = {
    {"set branch properties",
     [] {
         auto* r = new CMOXRequestSetBranchProperties();
         r->m_mainline = "Main";
         r->m_branch = "Dev";
         // The two security fields get different numbers, 1 and 2, so a mix-up of them on the way
         // through the buffer shows.
         r->m_branchSecurity = 1;
         r->m_initialSecurity = 2;
         r->m_setSecurity = 1;
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestSetBranchProperties&>(q);
         // No options were set, so the read request must have a null GetOptions and m_setOptions
         // at 0.
         return Text(r.m_mainline) == "Main" && Text(r.m_branch) == "Dev" && r.m_branchSecurity == 1 &&
                r.m_initialSecurity == 2 && r.m_setSecurity == 1 && !r.GetOptions() && r.m_setOptions == 0;
     }},
    {"freeze",
     [] {
         auto* r = new CMOXRequestFreezeBranch();
         r->m_branch = "Dev";
         r->m_mainline = "Main";
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestFreezeBranch&>(q);
         // Freeze and unfreeze carry the same two names, so the type number is what tells them
         // apart on the wire: 1616 here, 1617 for unfreeze.
         return q.GetRequestType() == 1616 && Text(r.m_branch) == "Dev" && Text(r.m_mainline) == "Main";
     }},
    {"unfreeze",
     [] {
         auto* r = new CMOXRequestUnfreezeBranch();
         r->m_branch = "Dev";
         r->m_mainline = "Main";
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestUnfreezeBranch&>(q);
         return q.GetRequestType() == 1617 && Text(r.m_branch) == "Dev" && Text(r.m_mainline) == "Main";
     }},
    {"change branch type",
     [] {
         auto* r = new CMOXRequestChangeBranchType();
         r->m_repository = "Main/src";
         r->m_branch = "ws";
         // The current owner is given by id and the new owner by name. The halves left out must
         // read back as unset: an empty name and the id 0xFFFFFFFF.
         r->m_currentOwnerId = 12;
         r->m_newOwner = "bob";
         r->m_newBranchName = "ws2";
         r->m_comment = "why";
         r->m_makeBaseline = 0;
         r->m_includeRelated = 1;
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestChangeBranchType&>(q);
         return Text(r.m_repository) == "Main/src" && Text(r.m_branch) == "ws" && r.m_branchId == 0xFFFFFFFFu &&
                r.m_currentOwner.IsEmpty() && r.m_currentOwnerId == 12 && Text(r.m_newOwner) == "bob" &&
                r.m_newOwnerId == 0xFFFFFFFFu && Text(r.m_newBranchName) == "ws2" && Text(r.m_comment) == "why" &&
                r.m_makeBaseline == 0 && r.m_includeRelated == 1;
     }},
    {"set branch attributes",
     [] {
         auto* r = new CMOXRequestSetBranchAttributes();
         r->m_mainline = "Main";
         r->m_branch = "Dev";
         // The mask 0x19 is 0x10, 0x8 and 0x1, and the values 0x9 are 0x8 and 0x1. Bit 0x10 is
         // therefore named in the mask but off in the values, and that difference must survive the
         // trip.
         r->m_mask = 0x19;
         r->m_values = 0x9;
         r->m_commentGiven = 1;
         r->m_comment = "hide";
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestSetBranchAttributes&>(q);
         return Text(r.m_mainline) == "Main" && Text(r.m_branch) == "Dev" && r.m_branchId == 0xFFFFFFFFu &&
                r.m_ownerId == 0xFFFFFFFFu && r.m_mask == 0x19 && r.m_values == 0x9 && r.m_commentGiven == 1 &&
                Text(r.m_comment) == "hide";
     }},
};

TEST(BranchMessages, RoundTripThroughTheFactoryKeepsEveryField) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CZQRequest> original(row.make());
        auto written = ToBuffer(*original);
        ASSERT_TRUE(written);
        std::unique_ptr<CZQRequest> back(CZQRequest::ConstructRequestFromBuffer(*written));
        ASSERT_TRUE(back);
        EXPECT_EQ(typeid(*original).name(), typeid(*back).name());
        // The cursor must stand at the end: the reader took exactly the bytes the writer produced,
        // with no field left over.
        EXPECT_EQ(written->GetCursor(), written->GetLength());
        EXPECT_TRUE(row.same(*back));
        // Writing the read request again must give the same details, which also catches a field
        // that same does not look at.
        EXPECT_EQ(tmoxtest::Details(*written), tmoxtest::Details(*ToBuffer(*back)));
    }
}

// Freezing names the branch first, then its mainline.
TEST(BranchMessages, FreezeWritesTheBranchBeforeTheMainline) {
    CMOXRequestFreezeBranch r;
    r.m_branch = "BRANCHNAME";
    r.m_mainline = "MAINLINE";
    const std::string details = tmoxtest::Details(*ToBuffer(r));
    // Both names must be found before their places are compared. A missing MAINLINE would give
    // npos, the largest value, and the comparison below would pass.
    ASSERT_NE(std::string::npos, details.find("BRANCHNAME"));
    ASSERT_NE(std::string::npos, details.find("MAINLINE"));
    EXPECT_LT(details.find("BRANCHNAME"), details.find("MAINLINE"));
}

// Mainline options travel with the request; a cut set of options is
// reported and never handed over.
TEST(BranchMessages, MainlineOptionsGoAlongAndCutOptionsAreDropped) {
    CMOXMainlineOptions options;
    options.SetMainlineName(CZQString("Main"));
    CMOXRequestSetBranchProperties r;
    r.m_mainline = "Main";
    r.m_branch = "Main";
    r.SetOptions(&options);
    auto written = ToBuffer(r);
    std::unique_ptr<CZQRequest> back(CZQRequest::ConstructRequestFromBuffer(*written));
    auto* read = dynamic_cast<CMOXRequestSetBranchProperties*>(back.get());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsComplete());
    ASSERT_TRUE(read->GetOptions());
    // This test never assigns m_setOptions itself; it reads as 1 because options went along,
    // against 0 in the table row without options.
    EXPECT_EQ(1, read->m_setOptions);
    // The first cut leaves the header alone and the last one stops two bytes before the end: a
    // buffer of 100 bytes would be cut at 98 at most.
    for (uint32_t cut = CZQReqBuffer::kHeaderSize; cut + 1 < written->GetLength(); ++cut) {
        // The cut message gets a header of its own with the same id, type and flags, so the
        // factory still sees the same kind of request and just the details are short.
        CZQReqBuffer part(written->GetHeaderRequestId(), written->GetHeaderRequestType(),
                          written->GetHeaderRequestFlags());
        part.AddDetail(written->GetData() + CZQReqBuffer::kHeaderSize, cut - CZQReqBuffer::kHeaderSize);
        std::unique_ptr<CZQRequest> partial(CZQRequest::ConstructRequestFromBuffer(part));
        auto* p = dynamic_cast<CMOXRequestSetBranchProperties*>(partial.get());
        // A cut that yields no request at all is fine too; the cast of a null pointer is null and
        // the cut is skipped.
        if (!p) continue;
        // Any one or two of these may hold for a cut message, but not the three together:
        // complete, options present and the flag set.
        EXPECT_FALSE(p->IsComplete() && p->GetOptions() && p->m_setOptions == 1) << "cut at " << cut;
    }
}

}  // namespace
