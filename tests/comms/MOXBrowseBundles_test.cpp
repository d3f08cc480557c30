// The browse models' bundles against the development server: one answer per
// ask in the asks' order, members that fail or are missing left empty, the
// exchange's failure as the result, and the bundle's bytes as the models
// have always sent them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/MOXBrowseBundles.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestGetFilteredFileList.h"
#include "protocol/CMOXRequestGetRepositoryTree.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXRule.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// "repository/name" of each file row, repository rows as "[path]".
std::vector<std::string> Rows(const CMOXFileList* list) {
    // Row numbers run from 1 to GetCount() inclusive. A null list fails the loop's first test and
    // yields an empty vector, so a missing list shows up as a row mismatch and not as a crash.
    std::vector<std::string> out;
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
        out.push_back(row->IsRepository() ? "[" + Text(row->m_repositoryPath) + "]"
                                          : Text(row->m_repositoryPath) + "/" + Text(row->m_name));
    }
    return out;
}

// Every test gets its own server, request record and connection. The record is declared before the
// server because SetUp passes its arguments to the server, and it is destroyed after it.
class BrowseBundlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> args = m_record.ServerArgs();
        // The row lists expected below follow from this content: Main holds a.txt at its top and
        // b.c and c.h under src, while Second is a mainline without files. Names such as "Nowhere"
        // and "Main/none" are absent on purpose.
        for (const char* arg : {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                "mainline Second MID-2", "--line",
                                "file Main/a.txt text 1 1000 one\\n", "--line", "file Main/src/b.c text 1 1500 int b;\\n",
                                "--line", "file Main/src/c.h text 1 1500 int c;\\n"})
            args.push_back(arg);
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        m_comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }

    // Gives the last recorded bundle in the form RequestHex produces, so a test can compare it
    // with a bundle it builds by hand.
    std::string LastBundle() const { return m_record.Last(CMOXRequestBundledRequests::kType); }

    tmoxtest::RequestRecord m_record;
    tmoxtest::DevServer m_server;
    CMOXComms m_comms;
};

TEST_F(BrowseBundlesTest, BranchListsComeOnePerMemberInOrder) {
    std::vector<MOXBranchListAnswer> answers;
    const CMOXResult result =
        MOXGetBranchListsInBundle(m_comms, {CZQString("Second"), CZQString("Nowhere"), CZQString("Main")}, answers);
    ASSERT_TRUE(result.Ok()) << Text(result.text);
    // The unknown mainline still takes a slot: with asks Second, Nowhere, Main the answers sit at
    // 0, 1 and 2, so a caller can match them by index.
    ASSERT_EQ(answers.size(), 3u);
    // Both lists are dereferenced next, so a missing one has to end the test here.
    ASSERT_TRUE(answers[0].branches && answers[2].branches);
    EXPECT_EQ(Text(answers[0].branches->FetchMOXBranchAt(1)->m_name), "Second");
    EXPECT_EQ(Text(answers[2].branches->FetchMOXBranchAt(1)->m_name), "Main");
    EXPECT_TRUE(answers[2].time.IsDateTimeSet());
    EXPECT_FALSE(answers[1].branches);  // an unknown mainline sends no list

    // The expected bundle names all three mainlines in the asks' order. Nowhere is sent like the
    // others, and only its answer is empty.
    CMOXRequestBundledRequests expected;
    for (const char* name : {"Second", "Nowhere", "Main"}) {
        auto* request = new CMOXRequestGetBranchList;
        request->m_repository = name;
        expected.AddRequest(request);
    }
    EXPECT_EQ(LastBundle(), tmoxtest::RequestHex(expected));

    // Nothing to ask sends nothing.
    const size_t sent = m_record.Count(CMOXRequestBundledRequests::kType);
    // The vector still holds the three answers from above, so finding it empty afterwards shows
    // that the call clears old answers even when it sends nothing.
    EXPECT_TRUE(MOXGetBranchListsInBundle(m_comms, {}, answers).Ok());
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(m_record.Count(CMOXRequestBundledRequests::kType), sent);
}

TEST_F(BrowseBundlesTest, RepositoryTreesComeOnePerAsk) {
    CZQStringList expanded;
    // The ask stores only a pointer to this list, and the expected request reads it again further
    // down, so the list has to live until the end of the test.
    expanded.AddStringToList("Main/src");
    std::vector<MOXRepositoryTreeAsk> asks(2);
    asks[0].branch = "Main";
    asks[0].repository = "Main";
    asks[0].count = 500;
    asks[0].expanded = &expanded;
    asks[1].branch = "Nowhere";
    asks[1].repository = "Nowhere";
    asks[1].count = 500;
    std::vector<MOXRepositoryTreeAnswer> answers;
    const CMOXResult result = MOXGetRepositoryTreesInBundle(m_comms, asks, answers);
    ASSERT_TRUE(result.Ok()) << Text(result.text);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[0].tree);
    EXPECT_TRUE(answers[0].time.IsDateTimeSet());
    // One member without a tree does not fail the call: the result above is still Ok, so callers
    // have to check each tree.
    EXPECT_FALSE(answers[1].tree);

    CMOXRequestBundledRequests expected;
    for (const MOXRepositoryTreeAsk& ask : asks) {
        auto* request = new CMOXRequestGetRepositoryTree;
        // The three flags are the same for both members and come from no field of the ask. The
        // number equals the count of 500 set in both asks.
        request->m_firstFlag = 1;
        request->m_secondFlag = 0;
        request->m_number = 500;
        request->m_thirdFlag = 1;
        request->m_branch = ask.branch;
        request->m_repository = ask.repository;
        request->AttachExpanded(ask.expanded);
        expected.AddRequest(request);
    }
    EXPECT_EQ(LastBundle(), tmoxtest::RequestHex(expected));
}

TEST_F(BrowseBundlesTest, FileViewListsCarryEachMembersStatusAndFilter) {
    CMOXNamedFilter cFiles;
    auto* rule = new CMOXTextRule(CMOXRule::kFieldFileName);
    rule->m_pattern = "*.c";
    cFiles.Rules().AddRule(rule);
    // Recursion is switched on both here and in the third ask, so the false values checked later
    // show that neither setting gets through.
    cFiles.m_recursive = true;
    std::vector<MOXFileViewListAsk> asks(4);
    asks[0] = {CZQString("Main"), CZQString("Main"), true, nullptr};
    asks[1] = {CZQString("Main"), CZQString("Main/src"), false, nullptr};
    asks[2] = {CZQString("Main"), CZQString("Main/src"), true, &cFiles};  // a filtered list is never recursive
    asks[3] = {CZQString("Main"), CZQString("Main/none"), false, nullptr};
    std::vector<MOXFileViewListAnswer> answers;
    const CMOXResult result = MOXGetFileViewListsInBundle(m_comms, asks, answers);
    ASSERT_TRUE(result.Ok()) << Text(result.text);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0].status, kCmdStatusOK);
    EXPECT_TRUE(answers[0].recursive);
    // A recursive list gives a repository's own row, then its files, then the next repository
    // below it.
    EXPECT_EQ(Rows(answers[0].list.get()),
              (std::vector<std::string>{"[Main]", "Main/a.txt", "[Main/src]", "Main/src/b.c", "Main/src/c.h"}));
    EXPECT_FALSE(answers[0].filter);
    EXPECT_FALSE(answers[1].recursive);
    EXPECT_EQ(Rows(answers[1].list.get()), (std::vector<std::string>{"[Main/src]", "Main/src/b.c", "Main/src/c.h"}));
    EXPECT_EQ(answers[2].status, kCmdStatusOK);
    EXPECT_FALSE(answers[2].recursive);
    // The pattern *.c drops c.h but not the repository's row, which stays although it does not
    // match.
    EXPECT_EQ(Rows(answers[2].list.get()), (std::vector<std::string>{"[Main/src]", "Main/src/b.c"}));
    ASSERT_TRUE(answers[2].filter);
    EXPECT_FALSE(answers[2].filter->m_recursive);  // as it was sent
    EXPECT_EQ(answers[2].filter->Rules().GetCount(), 1u);
    // A missing repository fails only its own member. The other three are answered and the overall
    // result stays Ok, so the status has to be read per answer.
    EXPECT_NE(answers[3].status, kCmdStatusOK);
    EXPECT_FALSE(answers[3].list);

    CMOXRequestBundledRequests expected;
    // The flag is part of the compared bytes. The branch and tree bundles above leave it at its
    // default; this one has to clear it to match.
    expected.SetBundleFlag(false);
    expected.AddRequest(CMOXRequestGetFileList::MakeForFileView("Main", "Main", true));
    // The factories take the repository before the branch, the reverse of the order in the asks.
    expected.AddRequest(CMOXRequestGetFileList::MakeForFileView("Main/src", "Main", false));
    expected.AddRequest(CMOXRequestGetFilteredFileList::MakeForFileView("Main/src", "Main", cFiles));
    expected.AddRequest(CMOXRequestGetFileList::MakeForFileView("Main/none", "Main", false));
    EXPECT_EQ(LastBundle(), tmoxtest::RequestHex(expected));
}

// A failed exchange: its status as the result (a server out of reach has
// no text beyond it), every ask answered as a missing member, no tree and
// no branch list.
TEST_F(BrowseBundlesTest, AFailedExchangeLeavesEveryAnswerEmpty) {
    // The connection parameters were already accepted in SetUp, so the failure arises in the
    // bundle calls themselves.
    m_server.Stop();
    std::vector<MOXFileViewListAsk> asks(2);
    asks[0] = {CZQString("Main"), CZQString("Main"), true, nullptr};
    asks[1] = {CZQString("Main"), CZQString("Main/src"), false, nullptr};
    std::vector<MOXFileViewListAnswer> lists;
    const CMOXResult failed = MOXGetFileViewListsInBundle(m_comms, asks, lists);
    EXPECT_EQ(failed.status, kCmdStatusServerNotFound);
    EXPECT_TRUE(failed.text.IsEmpty());
    ASSERT_EQ(lists.size(), 2u);
    for (const MOXFileViewListAnswer& answer : lists) {
        // The members carry a general error, not the server-not-found status of the result, so the
        // cause can be read only from the result.
        EXPECT_EQ(answer.status, kCmdStatusGeneralError);
        EXPECT_FALSE(answer.list);
    }
    std::vector<MOXRepositoryTreeAsk> trees(1);
    trees[0].branch = "Main";
    trees[0].repository = "Main";
    std::vector<MOXRepositoryTreeAnswer> treeAnswers;
    EXPECT_FALSE(MOXGetRepositoryTreesInBundle(m_comms, trees, treeAnswers).Ok());
    ASSERT_EQ(treeAnswers.size(), 1u);
    EXPECT_FALSE(treeAnswers[0].tree);
    std::vector<MOXBranchListAnswer> branchAnswers;
    EXPECT_FALSE(MOXGetBranchListsInBundle(m_comms, {CZQString("Main")}, branchAnswers).Ok());
    // Unlike file lists and trees, which keep one entry per ask, branch answers come back with no
    // entries after a failure. Indexing them by ask is valid only once the result is Ok.
    EXPECT_TRUE(branchAnswers.empty());
}

}  // namespace
