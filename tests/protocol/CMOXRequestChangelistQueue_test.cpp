// Changelist edit and commit-queue messages: field order where it differs
// between them, and round trips through the factory.
#include "protocol/CMOXRequestChangelistQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "records/CMOXChangelist.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

template <class T>
std::unique_ptr<T> RoundTrip(CZQRequest& out, bool response) {
    CZQReqBuffer* b = nullptr;
    EXPECT_EQ(0, out.ConvertRequestToBuffer(&b, true));
    std::unique_ptr<CZQReqBuffer> owned(b);
    CZQRequestCreator create = CZQRequestFactory::Find(
        response ? CZQRequestFactory::kResponse : CZQRequestFactory::kRequest, out.GetRequestType());
    EXPECT_NE(nullptr, create) << out.GetRequestType();
    if (!create || !owned) return nullptr;
    std::unique_ptr<CZQRequest> made(create());
    made->ConvertBufferToRequest(*owned);
    std::unique_ptr<T> typed(dynamic_cast<T*>(made.get()));
    if (typed) (void)made.release();
    return typed;
}

}  // namespace

TEST(ChangelistQueueMessages, RemoveWritesTheIdBeforeTheMainlineAndStartTheMainlineFirst) {
    CMOXRequestRemoveChangelist remove;
    remove.m_changelistId = 7;
    remove.m_mainline = "Main";
    CZQReqBuffer a;
    remove.GetRequestDetailsIntoBuffer(a);
    a.ResetCursor();
    unsigned int id = 0;
    CZQString mainline;
    ASSERT_TRUE(a.GetDetail(&id));
    ASSERT_TRUE(a.GetDetail(mainline));
    EXPECT_EQ(7u, id);
    EXPECT_EQ("Main", Text(mainline));

    CMOXRequestStartChangelistCommitQueue start;
    start.m_changelistId = 9;
    start.m_mainline = "Main";
    CZQReqBuffer b;
    start.GetRequestDetailsIntoBuffer(b);
    b.ResetCursor();
    ASSERT_TRUE(b.GetDetail(mainline));
    ASSERT_TRUE(b.GetDetail(&id));
    EXPECT_EQ("Main", Text(mainline));
    EXPECT_EQ(9u, id);
}

TEST(ChangelistQueueMessages, MoveRemoveCarriesPathsBeforeNamesAndRemovesByDefault) {
    CMOXRequestMoveRemoveEventsInChangelist move;
    EXPECT_EQ(0xFFFFFFFFu, move.m_targetChangelistId);
    move.m_mainline = "Main";
    move.m_changelistId = 3;
    move.m_repositoryPaths.AddStringToList("Main/sub");
    move.m_fileNames.AddStringToList("a.txt");
    move.m_repositoryPaths.AddStringToList("Main");
    move.m_fileNames.AddStringToList("b.txt");
    auto back = RoundTrip<CMOXRequestMoveRemoveEventsInChangelist>(move, false);
    ASSERT_TRUE(back);
    EXPECT_EQ("Main", Text(back->m_mainline));
    EXPECT_EQ(3u, back->m_changelistId);
    EXPECT_EQ(0xFFFFFFFFu, back->m_targetChangelistId);
    ASSERT_EQ(2u, back->m_fileNames.GetCount());
    ASSERT_EQ(2u, back->m_repositoryPaths.GetCount());
    EXPECT_EQ("Main/sub", Text(*back->m_repositoryPaths.GetStringAt(1)));
    EXPECT_EQ("b.txt", Text(*back->m_fileNames.GetStringAt(2)));

    // The repository paths travel first.
    CZQReqBuffer b;
    move.GetRequestDetailsIntoBuffer(b);
    b.ResetCursor();
    CZQString mainline;
    unsigned int id = 0, target = 0;
    b.GetDetail(mainline);
    b.GetDetail(&id);
    b.GetDetail(&target);
    CZQStringList first;
    ASSERT_TRUE(first.ReadFromReqBuffer(b));
    EXPECT_EQ("Main/sub", Text(*first.GetStringAt(1)));
}

TEST(ChangelistQueueMessages, EndReplyKeepsItsResultsAndAttachError) {
    CMOXRequestEndChangelistCommitQueueResp reply;
    auto* results = new CMOXCommitChangelistResultList();
    auto* one = new CMOXCommitChangelistResult();
    one->m_version = "4";
    one->m_localDirectory = "/w";
    one->m_getAgain = true;
    one->m_archiveID = 11;
    one->m_versionRecordID = 12;
    results->AddCommitResult(one);
    results->AddCommitResult(new CMOXCommitChangelistResult());
    reply.SetResults(results);
    reply.m_attachStatus = 3;
    reply.m_attachError = "tracker down";
    auto back = RoundTrip<CMOXRequestEndChangelistCommitQueueResp>(reply, true);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->GetResults());
    ASSERT_EQ(2u, back->GetResults()->GetCount());
    const CMOXCommitChangelistResult* r = back->GetResults()->FetchCommitResultAt(1);
    EXPECT_EQ("4", Text(r->m_version));
    EXPECT_EQ("/w", Text(r->m_localDirectory));
    EXPECT_TRUE(r->m_getAgain);
    EXPECT_EQ(11u, r->m_archiveID);
    EXPECT_EQ(12u, r->m_versionRecordID);
    EXPECT_EQ(3, back->m_attachStatus);
    EXPECT_EQ("tracker down", Text(back->m_attachError));

    // Without results: presence byte 0, the other fields still read.
    CMOXRequestEndChangelistCommitQueueResp empty;
    empty.m_attachError = "x";
    auto none = RoundTrip<CMOXRequestEndChangelistCommitQueueResp>(empty, true);
    ASSERT_TRUE(none);
    EXPECT_EQ(nullptr, none->GetResults());
    EXPECT_EQ("x", Text(none->m_attachError));

    // A truncated result list is not kept.
    CZQReqBuffer cut;
    cut += static_cast<unsigned char>(1);
    cut += static_cast<int>(5);
    cut.ResetCursor();
    CMOXRequestEndChangelistCommitQueueResp partial;
    partial.GetRequestDetailsFromBuffer(cut);
    EXPECT_EQ(nullptr, partial.GetResults());
}
