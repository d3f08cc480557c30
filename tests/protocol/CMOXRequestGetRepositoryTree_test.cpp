#include "protocol/CMOXRequestGetRepositoryTree.h"

#include <gtest/gtest.h>

#include <memory>

#include "records/CMOXFileListObj.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"

namespace {

template <class T>
void RoundTrip(CZQRequest& out, T& in) {
    CZQReqBuffer* b = nullptr;
    ASSERT_EQ(0, out.ConvertRequestToBuffer(&b, true));
    std::unique_ptr<CZQReqBuffer> owned(b);
    in.ConvertBufferToRequest(*owned);
}

using tmoxtest::Text;

}  // namespace

TEST(RepositoryTreeMessages, TreeNamesAndExpandedRepositoriesTravel) {
    CMOXRequestGetRepositoryTree ask, askBack;
    // The number starts at 0 (every sender names its own), also once cleared.
    EXPECT_EQ(0, ask.m_number);
    EXPECT_EQ(1, ask.m_thirdFlag);
    ask.m_number = 500;
    ask.ClearRequestDetails();
    EXPECT_EQ(0, ask.m_number);
    RoundTrip(ask, askBack);
    EXPECT_EQ(nullptr, askBack.GetExpanded());  // presence 0 without a list
    CZQStringList expanded;
    expanded.AddStringToList("Main/src");
    ask.AttachExpanded(&expanded);
    ask.m_branch = "Main";
    RoundTrip(ask, askBack);
    ASSERT_NE(nullptr, askBack.GetExpanded());
    EXPECT_EQ("Main/src", Text(*askBack.GetExpanded()->GetStringAt(1)));
    EXPECT_EQ("Main", Text(askBack.m_branch));

    CMOXRequestGetRepositoryTreeResp tree, treeBack;
    auto* rootRow = new CMOXFileListObj();
    rootRow->m_flags = CMOXFileListObj::kFlagRepository;
    rootRow->m_name = "Main";
    tree.m_tree.reset(new CMOXRepositoryTreeObj(rootRow));
    auto* childRow = new CMOXFileListObj();
    childRow->m_flags = CMOXFileListObj::kFlagRepository;
    childRow->m_name = "src";
    tree.m_tree->AddChild(new CMOXRepositoryTreeObj(childRow));
    RoundTrip(tree, treeBack);
    ASSERT_NE(nullptr, treeBack.m_tree.get());
    ASSERT_EQ(1u, treeBack.m_tree->GetChildCount());
    EXPECT_EQ("src", Text(treeBack.m_tree->FetchChildAt(1)->GetData()->m_name));

    CMOXRequestGetBaseRepositoryListResp names, namesBack;
    names.NewStringList()->AddStringToList("Main");
    names.NewStringList()->AddStringToList("Other");
    RoundTrip(names, namesBack);
    ASSERT_NE(nullptr, namesBack.m_names.get());
    EXPECT_EQ(1u, namesBack.m_names->GetCount());
    EXPECT_EQ(nullptr, namesBack.m_mainlineTimes.get());
}
