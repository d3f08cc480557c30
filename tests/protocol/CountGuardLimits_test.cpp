// The count guards of lists read from the wire, each at its limit: the largest
// count that the smallest items could fill in the bytes that follow passes the
// guard, one more is refused before anything after the count is read. Three
// items of the smallest kind follow the count, so the limit is three exactly
// when the guard's minimum is the items' real smallest size.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CAttachActionPayloads.h"
#include "records/CDbRepository.h"
#include "records/CMOXAnalyzeRiskFileList.h"
#include "records/CMOXContentDifference.h"
#include "records/CMOXState.h"
#include "records/CMOXTrigger.h"
#include "records/CMOXWorkflow.h"
#include "support/WireRoundTrip.h"

namespace {

// Builders and readers share this value: the builders add this many items, and the readers accept
// only a list that ends up with exactly this many.
constexpr uint32_t kItems = 3;

// What follows the count when the list writes itself.
template <class List>
std::string AfterCount(const List& list) {
    // The list writes its count first, in four bytes, so dropping those four leaves the item bytes
    // alone for the guard check. A list that wrote fewer than four bytes would make substr throw
    // std::out_of_range.
    CZQReqBuffer b;
    list.WriteToReqBuffer(b);
    return tmoxtest::Details(b).substr(4);
}

// Each call of the returned function reads into a new list, so a refused attempt leaves nothing
// behind for the next one. A read that succeeds but yields another number of items also counts as
// a failure.
template <class List>
std::function<bool(CZQReqBuffer&)> Reader() {
    return [](CZQReqBuffer& b) {
        List list;
        return list.ReadFromReqBuffer(b) && list.GetCount() == kItems;
    };
}

// The item bytes are given as a function, not a finished string, so a list is built only when its
// row's turn comes, with that row's name already in the failure trace.
struct Row {
    const char* list;
    uint32_t minBytes;
    std::function<std::string()> after;
    std::function<bool(CZQReqBuffer&)> read;
};

}  // namespace

TEST(CountGuardLimits, LargestCountPassesAndOneMoreIsRefusedBeforeAnyItem) {
    const Row rows[] = {
        {"states", CMOXState::kMinWireSize,
         [] {
             CMOXStateList l;
             // A default-constructed item stands for the smallest one. If its written form grew
             // while kMinWireSize stayed the same, the checks in the loop below would notice.
             for (uint32_t i = 0; i < kItems; ++i) l.AddStateAndSetRecordID(new CMOXState());
             return AfterCount(l);
         },
         Reader<CMOXStateList>()},
        {"triggers", CMOXTrigger::kMinWireSize,
         [] {
             CMOXTriggerList l;
             for (uint32_t i = 0; i < kItems; ++i) l.AddTriggerAndSetRecordID(new CMOXTrigger());
             return AfterCount(l);
         },
         Reader<CMOXTriggerList>()},
        {"workflows", CMOXWorkflow::kMinWireSize,
         [] {
             CMOXWorkflowList l;
             for (uint32_t i = 0; i < kItems; ++i) l.AddWorkflowAndSetRecordID(new CMOXWorkflow());
             return AfterCount(l);
         },
         Reader<CMOXWorkflowList>()},
        {"workflow states", 4,
         [] {
             CMOXWorkflowStateList l;
             // The ids are 1, 2 and 3. With a minimum of 4 bytes an item, the bytes after the
             // count must come to at least 12.
             for (uint32_t i = 0; i < kItems; ++i) l.AddWorkflowState(new CMOXWorkflowState(i + 1));
             return AfterCount(l);
         },
         Reader<CMOXWorkflowStateList>()},
        {"content differences", CMOXContentDifference::kMinWireSize,
         [] {
             CMOXContentDifferenceList l;
             for (uint32_t i = 0; i < kItems; ++i) l.AddContentDifference(new CMOXContentDifference(2, i + 1, i + 2));
             return AfterCount(l);
         },
         Reader<CMOXContentDifferenceList>()},
        {"risk-scored files", CMOXAnalyzeRiskFileListObj::kMinWireSize,
         [] {
             CMOXAnalyzeRiskFileList l;
             for (uint32_t i = 0; i < kItems; ++i)
                 ZQAppendPtr(l, static_cast<CMOXFileListObj*>(new CMOXAnalyzeRiskFileListObj()));
             // The items are appended through their base pointer type, while both the minimum and
             // the reader belong to the derived risk-scored kind.
             return AfterCount(l);
         },
         Reader<CMOXAnalyzeRiskFileList>()},
        {"database repositories", CDbRepository::kMinWireSize,
         [] {
             CDbRepositoryList l;
             for (uint32_t i = 0; i < kItems; ++i) l.AddDbRepository(new CDbRepository());
             return AfterCount(l);
         },
         Reader<CDbRepositoryList>()},
        {"difference blocks", CMOXDifferenceList::kMinEntryWireSize,
         [] {
             CMOXDifferenceList l;
             // The blocks get 1, 11 and 21 as their first argument and 1 as their second.
             for (uint32_t i = 0; i < kItems; ++i) l.AddDifferenceBlock(new CMOXAddedBlock(10 * i + 1, 1));
             return AfterCount(l);
         },
         Reader<CMOXDifferenceList>()},
        {"defect ids", 4,
         [] {
             CAttachDefectIds ids;
             // This list has Write and Read in place of WriteToReqBuffer and ReadFromReqBuffer, so
             // the row spells out what AfterCount and Reader do for the others. The ids are 7, 8
             // and 9.
             for (uint32_t i = 0; i < kItems; ++i) ids.Append(i + 7);
             CZQReqBuffer b;
             ids.Write(b);
             return tmoxtest::Details(b).substr(4);
         },
         [](CZQReqBuffer& b) {
             CAttachDefectIds ids;
             return ids.Read(b) && ids.GetCount() == kItems;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.list);
        const std::string after = row.after();
        // Too few bytes would make the limit check meaningless, so the test stops here, and the
        // rows after this one do not run either.
        ASSERT_GE(after.size(), kItems * row.minBytes) << "the smallest item is below the guard's minimum";
        const bool whole = tmoxtest::ExpectCountGuardAtItsLimit(row.read, row.minBytes, after);
        // The division rounds down: with a minimum of 4, sizes from 12 to 15 give three, while 16
        // gives four. The helper's result must agree with whether the quotient is three.
        EXPECT_EQ(after.size() / row.minBytes == kItems, whole);
    }
}
