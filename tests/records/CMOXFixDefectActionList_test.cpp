#include "records/CMOXFixDefectActionList.h"

#include <gtest/gtest.h>

#include <memory>

#include "records/CMOXChangelist.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Stand-ins for the desktop client's full records: one number each.
class NumberAction : public CMOXFixDefectAction {
public:
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override {
        buffer += static_cast<int>(m_number);
        return true;
    }
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override { return buffer.GetDetail(&m_number); }
    int m_number = 0;
};

class NumberAttachment : public CMOXExternalIssueAttachment {
public:
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override {
        buffer += static_cast<unsigned int>(m_number);
        return true;
    }
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override { return buffer.GetDetail(&m_number); }
    unsigned int m_number = 0;
};

class CMOXIssueLinkFactories : public ::testing::Test {
protected:
    void SetUp() override {
        CMOXFixDefectActionList::SetActionFactory([]() -> CMOXFixDefectAction* { return new NumberAction(); });
        CMOXExternalIssueAttachmentList::SetAttachmentFactory(
            []() -> CMOXExternalIssueAttachment* { return new NumberAttachment(); });
    }
    void TearDown() override {
        CMOXFixDefectActionList::SetActionFactory(nullptr);
        CMOXExternalIssueAttachmentList::SetAttachmentFactory(nullptr);
    }
};

}  // namespace

TEST(CMOXFixDefectActionList, CoreReadsOnlyEmptyLists) {
    CMOXFixDefectActionList actions;
    CZQReqBuffer none;
    CMOXFixDefectActionList::WriteMembersToReqBuffer(nullptr, none);
    none.ResetCursor();
    EXPECT_FALSE(actions.ReadMembersFromReqBuffer(none));
    CZQReqBuffer one;
    one += 1;
    one += 5;
    one.ResetCursor();
    EXPECT_FALSE(actions.ReadMembersFromReqBuffer(one));  // no record known to the core
    EXPECT_EQ(actions.GetCount(), 0u);

    CMOXExternalIssueAttachmentList attachments;
    CZQReqBuffer empty;
    attachments.WriteToReqBuffer(empty);
    EXPECT_EQ(empty.GetDetailLength(), 4u);
    empty.ResetCursor();
    EXPECT_TRUE(attachments.ReadFromReqBuffer(empty));
}

TEST_F(CMOXIssueLinkFactories, ChangelistCarriesInstalledRecords) {
    CMOXChangelist c;
    c.m_name = "with links";
    auto* action = new NumberAction();
    action->m_number = -3;
    c.m_fixActions.AddFixDefectAction(action);
    auto* attachment = new NumberAttachment();
    attachment->m_number = 77;
    c.m_externalAttachments.AddIssueAttachmentToList(attachment);
    c.m_codeReviewID = 5;

    std::unique_ptr<CMOXChangelist> copy(c.Clone());
    ASSERT_EQ(copy->m_fixActions.GetCount(), 1u);
    EXPECT_EQ(static_cast<NumberAction*>(copy->m_fixActions.GetFixDefectAction(1))->m_number, -3);
    ASSERT_EQ(copy->m_externalAttachments.GetCount(), 1u);
    EXPECT_EQ(static_cast<NumberAttachment*>(copy->m_externalAttachments.FetchIssueAttachmentAtNonConst(1))->m_number,
              77u);
    EXPECT_EQ(copy->m_codeReviewID, 5u);

    // A hostile count stops at the bytes that remain.
    CZQReqBuffer hostile;
    hostile += 0x7FFFFFFF;
    hostile += 1;
    hostile.ResetCursor();
    CMOXFixDefectActionList list;
    EXPECT_FALSE(list.ReadMembersFromReqBuffer(hostile));
    EXPECT_EQ(list.GetCount(), 1u);
}
