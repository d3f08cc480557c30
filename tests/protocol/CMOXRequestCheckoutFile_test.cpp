// Check-out, working-directory and id messages: factory lookup and round trips.
#include "protocol/CMOXRequestCheckoutFile.h"

#include <gtest/gtest.h>

#include <memory>

#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Writes out, reads it back into a fresh object made by the factory.
template <class T>
std::unique_ptr<T> RoundTrip(CZQRequest& out, bool response) {
    CZQReqBuffer* b = nullptr;
    EXPECT_EQ(0, out.ConvertRequestToBuffer(&b, true));
    std::unique_ptr<CZQReqBuffer> owned(b);
    CZQRequestCreator create = CZQRequestFactory::Find(
        response ? CZQRequestFactory::kResponse : CZQRequestFactory::kRequest, out.GetRequestType());
    EXPECT_NE(nullptr, create) << out.GetRequestType();
    if (!create) return nullptr;
    std::unique_ptr<CZQRequest> made(create());
    made->ConvertBufferToRequest(*owned);
    T* typed = dynamic_cast<T*>(made.get());
    EXPECT_NE(nullptr, typed) << out.GetRequestType();
    if (typed) made.release();
    return std::unique_ptr<T>(typed);
}

}  // namespace

TEST(CheckoutMessages, RoundTripsKeepTheirFields) {
    CMOXRequestCheckoutFile co;
    co.m_filePath = "Main/a.c";
    co.m_branch = "Main";
    co.m_comment = "fix  ";
    co.m_exclusive = 1;
    co.m_localVersion = "4";
    co.m_checkoutType = 6;
    auto back = RoundTrip<CMOXRequestCheckoutFile>(co, false);
    ASSERT_TRUE(back);
    EXPECT_EQ("Main/a.c", Text(back->m_filePath));
    EXPECT_EQ("fix", Text(back->m_comment));
    EXPECT_EQ(1, back->m_exclusive);
    EXPECT_EQ("4", Text(back->m_localVersion));
    EXPECT_EQ(6u, back->m_checkoutType);
    EXPECT_EQ(1, back->m_eolFormat);

    CMOXRequestCheckoutFileResp resp;
    resp.m_workingDirectory = "/w";
    resp.m_fileReturned = 1;
    resp.m_fileType = 7;
    resp.m_firstFileId = 11;
    resp.m_secondFileId = 12;
    auto r = RoundTrip<CMOXRequestCheckoutFileResp>(resp, true);
    ASSERT_TRUE(r);
    EXPECT_EQ("/w", Text(r->m_workingDirectory));
    EXPECT_EQ(1, r->m_fileReturned);
    EXPECT_EQ(7, r->m_fileType);
    EXPECT_EQ(11u, r->m_firstFileId);
    EXPECT_EQ(12u, r->m_secondFileId);

    CMOXRequestUncheckoutFile un;
    un.m_filePath = "Main/a.c";
    un.m_removeFromChangelist = 1;
    auto u = RoundTrip<CMOXRequestUncheckoutFile>(un, false);
    ASSERT_TRUE(u);
    EXPECT_EQ(1, u->m_removeFromChangelist);

    CMOXRequestVoidcheckoutFile vo;
    vo.m_user = "bob";
    vo.m_branch = "Main";
    auto v = RoundTrip<CMOXRequestVoidcheckoutFile>(vo, false);
    ASSERT_TRUE(v);
    EXPECT_EQ("bob", Text(v->m_user));
}

TEST(WorkingDirectoryMessages, RoundTripsKeepTheirFields) {
    CMOXRequestSetWorkDirectory set;
    set.m_localDirectory = "/home/ann/w";
    set.m_repository = "Main/src";
    set.m_recursive = 1;
    set.m_conflictResolution = 2;
    auto s = RoundTrip<CMOXRequestSetWorkDirectory>(set, false);
    ASSERT_TRUE(s);
    EXPECT_EQ("/home/ann/w", Text(s->m_localDirectory));
    EXPECT_EQ(2u, s->m_conflictResolution);

    CMOXRequestSetWorkDirectoryResp setResp;
    EXPECT_EQ(0xFFFFFFFFu, setResp.m_branchRepoId);
    setResp.m_mainlineId = "MID";
    setResp.m_branchRepoId = 9;
    auto sr = RoundTrip<CMOXRequestSetWorkDirectoryResp>(setResp, true);
    ASSERT_TRUE(sr);
    EXPECT_EQ(9u, sr->m_branchRepoId);

    CMOXRequestRemoveWorkingDirectory rm("Main/src", 5u, "host");
    auto rr = RoundTrip<CMOXRequestRemoveWorkingDirectory>(rm, false);
    ASSERT_TRUE(rr);
    EXPECT_EQ(5u, rr->m_mappingId);
    EXPECT_EQ("host", Text(rr->m_machine));
    EXPECT_EQ(0xFFFFFFFFu, CMOXRequestRemoveWorkingDirectory("r", "t", "m").m_mappingId);

    CMOXRequestGetPathFromIDResp path;
    path.m_branch = "Dev";
    path.m_repository = "Main/x";
    auto p = RoundTrip<CMOXRequestGetPathFromIDResp>(path, true);
    ASSERT_TRUE(p);
    EXPECT_EQ("Main/x", Text(p->m_repository));

    CMOXRequestGetWorkingDirectories list(CZQString("host"), false);
    auto l = RoundTrip<CMOXRequestGetWorkingDirectories>(list, false);
    ASSERT_TRUE(l);
    EXPECT_EQ(0, l->m_allMachines);
    CMOXRequestGetWorkingDirectoriesResp none;
    auto n = RoundTrip<CMOXRequestGetWorkingDirectoriesResp>(none, true);
    ASSERT_TRUE(n);
    EXPECT_EQ(nullptr, n->m_mappings.get());
    EXPECT_EQ(nullptr, n->m_branches.get());

    CMOXRequestDoesWorkingDirMapToChildOfRepositoryResp maps;
    maps.m_mapsToChild = 1;
    maps.m_resultText = "yes";
    auto m = RoundTrip<CMOXRequestDoesWorkingDirMapToChildOfRepositoryResp>(maps, true);
    ASSERT_TRUE(m);
    EXPECT_EQ(1, m->m_mapsToChild);
    EXPECT_EQ("yes", Text(m->m_resultText));

    CMOXRequestGetIDFromPathResp id;
    EXPECT_EQ(0xFFFFFFFFu, id.m_id);
    id.m_mainlineId = "M";
    auto i = RoundTrip<CMOXRequestGetIDFromPathResp>(id, true);
    ASSERT_TRUE(i);
    EXPECT_EQ("M", Text(i->m_mainlineId));
}
