// Changelist search and users with changelists against their literal bytes.
#include "protocol/CMOXRequestChangelistSearch.h"

#include <gtest/gtest.h>

#include <string>

#include "records/CMOXChangelist.h"
#include "records/CMOXRule.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

namespace {

std::string U8(uint8_t v) { return std::string(1, static_cast<char>(v)); }
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string Str(const std::string& s) { return U32(static_cast<uint32_t>(s.size())) + s; }
std::string Head(uint8_t status) { return U8(status) + U32(0xFFFFFFFFu) + Str(""); }

template <class T>
std::string Written(const T& message) {
    CZQReqBuffer b;
    message.GetRequestDetailsIntoBuffer(b);
    return tmoxtest::Details(b);
}

template <class T>
bool ReadAll(const std::string& bytes, T& message) {
    CZQReqBuffer b;
    b.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
    b.ResetCursor();
    message.GetRequestDetailsFromBuffer(b);
    return b.GetRemaining() == 0;
}

}  // namespace

TEST(ChangelistSearchBytes, SearchWithoutRulesAndItsReply) {
    CMOXRequestChangelistSearch search;
    EXPECT_EQ(U8(0) + Str("") + Str("") + U32(0) + U32(0) + Str("") + U8(0) + U32(0xFFFFFFFFu) + U8(0) +
                  U32(0xFFFFFFFFu) + U8(0),
              Written(search));
    search.m_pending = 1;
    search.m_mainline = "Main";
    search.m_user = "ann";
    search.m_pageSize = 100;
    search.m_firstSortKey = 2;
    search.m_firstAscending = 1;
    const std::string bytes = U8(1) + Str("Main") + Str("ann") + U32(0) + U32(100) + Str("") + U8(0) + U32(2) +
                              U8(1) + U32(0xFFFFFFFFu) + U8(0);
    EXPECT_EQ(bytes, Written(search));
    CMOXRequestChangelistSearch back;
    EXPECT_TRUE(ReadAll(bytes, back));
    EXPECT_EQ(100, back.m_pageSize);

    CMOXRuleList rules;
    search.m_rules.Set(&rules);
    CMOXRequestChangelistSearch withRules;
    EXPECT_TRUE(ReadAll(Written(search), withRules));
    EXPECT_NE(nullptr, withRules.m_rules.Get());
    EXPECT_TRUE(withRules.m_rules.IsOwned());

    CMOXRequestChangelistSearchResp reply;
    EXPECT_EQ(1773, reply.GetRequestType());
    EXPECT_TRUE(ReadAll(Head(202) + U8(1) + U32(0) + U32(2000), reply));
    EXPECT_EQ(202, reply.GetCommandStatus());
    EXPECT_NE(nullptr, reply.GetChangelists());
    EXPECT_EQ(2000, reply.m_totalCount);
}

TEST(ChangelistSearchBytes, UsersWithChangelists) {
    CMOXRequestGetUsersWithChangelists ask;
    ask.m_mainline = "Main";
    EXPECT_EQ(Str("Main") + Str(""), Written(ask));

    const std::string bytes = Head(0) + U32(4) + U32(2) + U32(3) + U32(9) + U32(4) + U32(0);
    CMOXRequestGetUsersWithChangelistsResp reply;
    EXPECT_TRUE(ReadAll(bytes, reply));
    EXPECT_EQ(2u, reply.m_pendingUsers.GetCount());
    EXPECT_EQ(9u, reply.m_pendingUsers.GetUInt32At(2));
    EXPECT_EQ(0u, reply.m_committedUsers.GetCount());
    EXPECT_EQ(bytes, Written(reply));
}
