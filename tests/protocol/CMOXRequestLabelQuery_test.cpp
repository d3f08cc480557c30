// Label history, files, comparison, the legacy-form label list and the
// legacy label messages against their literal bytes: what is written, and
// what is read from the same bytes.
#include "protocol/CMOXRequestLabelQuery.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "records/CMOXLabel.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

using namespace tmoxtest;

namespace {

// Status, session id, error text.
std::string Head(uint8_t status) { return ReplyHead(status, kNoSession); }

}  // namespace

TEST(LabelQueryBytes, Requests) {
    CMOXRequestGetLabelHistory history;
    history.m_labelId = 5;
    history.m_mainline = "Main";
    EXPECT_EQ(U32(5) + Str("Main"), Written(history));

    CMOXRequestGetLabelFiles files;
    EXPECT_EQ(U32(0) + Str("") + U32(0), Written(files));
    files.m_labelId = 5;
    files.m_mainline = "Main";
    files.m_position = 100;
    EXPECT_EQ(U32(5) + Str("Main") + U32(100), Written(files));

    CMOXRequestDiffLabel diff;
    diff.m_firstLabelId = 1;
    diff.m_secondLabelId = 2;
    diff.m_mainline = "Main";
    diff.m_position = 7;
    EXPECT_EQ(U32(1) + U32(2) + Str("Main") + U32(7), Written(diff));

    CMOXRequestGetLabelList list;
    EXPECT_EQ(Str(""), Written(list));

    CMOXRequestDeleteOldLabelList del;
    del.m_mainline = "Main";
    EXPECT_EQ(U32(0) + Str("Main"), Written(del));
    del.m_labelIds = {3, 4};
    EXPECT_EQ(U32(2) + U32(3) + U32(4) + Str("Main"), Written(del));

    CMOXRequestGetOldLabelBranchList branches;
    branches.m_labelId = 3;
    branches.m_mainline = "Main";
    EXPECT_EQ(U32(3) + Str("Main"), Written(branches));

    CMOXRequestUpgradeOldLabelList upgrade;
    upgrade.m_labelIds = {3};
    upgrade.m_branchIds = {0, 8};
    upgrade.m_description = "d";
    upgrade.m_mainline = "Main";
    const std::string bytes = U32(1) + U32(3) + U32(2) + U32(0) + U32(8) + Str("d") + Str("Main");
    EXPECT_EQ(bytes, Written(upgrade));
    CMOXRequestUpgradeOldLabelList back;
    EXPECT_TRUE(ReadAll(bytes, back));
    EXPECT_EQ(upgrade.m_branchIds, back.m_branchIds);
}

TEST(LabelQueryBytes, PagedRepliesAndTheirTotals) {
    // A page of label files: presence, an empty list, next position, total.
    CMOXRequestGetLabelFilesResp files;
    EXPECT_TRUE(ReadAll(Head(202) + U8(1) + U32(0) + U32(100) + U32(250), files));
    EXPECT_EQ(202, files.GetCommandStatus());
    ASSERT_NE(nullptr, files.m_files.Get());
    EXPECT_EQ(100u, files.m_nextPosition);
    EXPECT_EQ(250u, files.m_total);

    // A page without its total: none is given.
    CMOXRequestGetLabelFilesResp noTotal;
    ReadAll(Head(202) + U8(0) + U32(100), noTotal);
    EXPECT_EQ(100u, noTotal.m_nextPosition);
    EXPECT_EQ(kMOXNoTotal, noTotal.m_total);

    CMOXRequestDiffLabelResp none;
    EXPECT_TRUE(ReadAll(Head(0) + U8(0) + U32(0) + U32(0xFFFFFFFFu), none));
    EXPECT_EQ(nullptr, none.m_differences.Get());
    EXPECT_EQ(kMOXNoTotal, none.m_total);

    CMOXRequestDiffLabelResp diff;
    const std::string item = U8(1) + U8(0) + Str("Main") + Str("Main/a.c") + Str("1") + Str("1") + U32(4) +
                             U8(2) + U8(0);
    const std::string bytes = Head(0) + U8(1) + U32(1) + item + U32(1) + U32(0xFFFFFFFFu);
    EXPECT_TRUE(ReadAll(bytes, diff));
    ASSERT_NE(nullptr, diff.m_differences.Get());
    EXPECT_EQ("Identical", Text(diff.m_differences.Get()->FetchMOXLabelDiffItemAt(1)->GetDiffText()));
    EXPECT_EQ(bytes, Written(diff));
    // The comparison's writer grows its buffer in steps of 4096 bytes.
    CZQReqBuffer grown;
    diff.GetRequestDetailsIntoBuffer(grown);
    EXPECT_EQ(4096u, grown.GetBlockSize());
}

TEST(LabelQueryBytes, LegacyRepliesAndTheBranchListWithoutBaseFields) {
    const std::string label =
        U32(6) + U8(0) + U8(0) + Str("Old") + Str("ann") + U8(0) + std::string(8, '\0') + U32(2) + U32(6) + U8(0);
    CMOXRequestGetOldLabelListResp old;
    EXPECT_TRUE(ReadAll(Head(0) + U8(1) + U32(1) + label, old));
    ASSERT_NE(nullptr, old.m_labels.Get());
    EXPECT_EQ("Old", Text(old.m_labels.Get()->FetchMOXLabelAt(1)->m_name));

    CMOXRequestGetLabelListResp across;
    const std::string acrossBytes = Head(0) + U8(0) + U8(1) + U32(1) + Str("Main") + U8(1) + U32(1) + U32(1) + label;
    EXPECT_TRUE(ReadAll(acrossBytes, across));
    EXPECT_EQ(nullptr, across.m_labels.Get());
    ASSERT_NE(nullptr, across.m_labelLists.Get());
    EXPECT_EQ(1u, across.m_labelLists.Get()->GetCount());
    EXPECT_EQ(acrossBytes, Written(across));
    // A mainline whose list the server leaves out: the others still come.
    CMOXRequestGetLabelListResp gap;
    EXPECT_TRUE(ReadAll(Head(0) + U8(0) + U8(1) + U32(2) + Str("Main") + Str("Second") + U8(1) + U32(2) +
                            U32(0xFFFFFFFFu) + U32(1) + label,
                        gap));
    ASSERT_NE(nullptr, gap.m_labelLists.Get());
    ASSERT_EQ(2u, gap.m_labelLists.Get()->GetCount());
    EXPECT_EQ(0u, gap.m_labelLists.Get()->FetchMOXLabelListAt(1)->GetCount());
    ASSERT_EQ(1u, gap.m_labelLists.Get()->FetchMOXLabelListAt(2)->GetCount());
    EXPECT_EQ("Old", Text(gap.m_labelLists.Get()->FetchMOXLabelListAt(2)->FetchMOXLabelAt(1)->m_name));

    CMOXRequestGetOldLabelBranchListResp branches;
    const std::string body = U32(2) + U32(0) + U32(8) + U32(2) + U32(5) + U32(0);
    EXPECT_TRUE(ReadAll(body, branches));
    EXPECT_EQ(0, branches.GetCommandStatus());
    EXPECT_EQ(0xFFFFFFFFu, branches.GetSessionId());
    EXPECT_EQ((std::vector<int32_t>{5, 0}), branches.m_fileCounts);
    EXPECT_EQ(body, Written(branches));

    // A count past the bytes that follow is refused without reading.
    CMOXRequestGetOldLabelBranchListResp hostile;
    EXPECT_FALSE(ReadAll(U32(3) + U32(1) + U32(2), hostile));
    EXPECT_TRUE(hostile.m_branchIds.empty());
    CMOXRequestGetOldLabelBranchListResp fits;
    EXPECT_TRUE(ReadAll(U32(2) + U32(1) + U32(2) + U32(0), fits));
    EXPECT_EQ(2u, fits.m_branchIds.size());
    EXPECT_TRUE(fits.IsComplete());

    // Two zero counts are a whole answer; a body that ends before the
    // second list's count, or inside its ids, is not.
    struct Row {
        const char* what;
        std::string body;
        bool complete;
    } rows[] = {
        {"no branch", U32(0) + U32(0), true},
        {"no second count", U32(0), false},
        {"empty body", "", false},
        {"second list cut", U32(1) + U32(4) + U32(1), false},
        {"one branch", U32(1) + U32(4) + U32(1) + U32(9), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CMOXRequestGetOldLabelBranchListResp read;
        const bool consumed = ReadAll(row.body, read);
        if (row.complete) {
            EXPECT_TRUE(consumed);
        }
        EXPECT_EQ(row.complete, read.IsComplete());
        read.ClearRequestDetails();
        EXPECT_TRUE(read.IsComplete());
    }

    // A refusal is read in the common form, and holds no lists.
    CMOXRequestGetOldLabelBranchListResp refused;
    refused.AddRequestFlags(CZQReqBuffer::kFlagFailure);
    EXPECT_TRUE(ReadAll(ReplyHead(3, 7, "Not logged in."), refused));
    EXPECT_FALSE(refused.IsComplete());
    EXPECT_EQ(3, refused.GetCommandStatus());
    EXPECT_EQ(7u, refused.GetSessionId());
    EXPECT_EQ("Not logged in.", Text(refused.GetErrorTextRef()));
    EXPECT_TRUE(refused.m_branchIds.empty() && refused.m_fileCounts.empty());
}

TEST(LabelQueryBytes, FactoryBuildsEveryType) {
    // The objects must be linked in for their registrations to run.
    CMOXRequestDiffLabel diff;
    CMOXRequestGetOldLabelBranchListResp reply;
    for (uint16_t type : {1751, 1752, 1753, 1587, 1756, 1758}) {
        EXPECT_NE(nullptr, CZQRequestFactory::Find(CZQRequestFactory::kRequest, type)) << type;
        EXPECT_NE(nullptr, CZQRequestFactory::Find(CZQRequestFactory::kResponse, type)) << type;
    }
    for (uint16_t type : {1757, 1759}) EXPECT_NE(nullptr, CZQRequestFactory::Find(CZQRequestFactory::kRequest, type));
}
