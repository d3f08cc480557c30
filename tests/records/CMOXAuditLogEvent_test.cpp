#include "records/CMOXAuditLogEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

TEST(CMOXAuditLogEvent, ClientTypeTextsAndRoundTrip) {
    struct Row {
        uint32_t type;
        const char* text;
    } rows[] = {{0, ""},           {1, "GUI Client"},    {2, "CLI Client"}, {3, "ZAZO Client"},
                {4, "WebDAV Client"}, {5, "Office Client"}, {6, "API Client"}, {7, "CMIS Client"},
                {8, "<unknown>"},  {0xFFFFFFFF, "<unknown>"}};
    for (const Row& r : rows) {
        CMOXAuditLogEvent e;
        e.m_clientType = r.type;
        CZQString text;
        e.GetClientTypeText(text);
        EXPECT_STREQ(text.GetSafeStringPtr(), r.text) << r.type;
    }
    CMOXAuditLogEvent e;
    e.SetDBRecordID(4);
    e.m_action = 5;
    e.m_signedReason = "approved";
    e.m_clientType = 2;
    e.m_reference4 = 9;
    std::unique_ptr<CMOXAuditLogEvent> c(e.Clone());
    EXPECT_EQ(c->GetDBRecordID(), 4u);
    EXPECT_EQ(c->m_action, 5);
    EXPECT_TRUE(c->m_signedReason == "approved");
    EXPECT_EQ(c->m_reference4, 9u);
}

TEST(CMOXAuditLogEventList, EmptySlotAndStealAndHostile) {
    CMOXAuditLogEventList list;
    auto* e = new CMOXAuditLogEvent();
    e->SetDBRecordID(3);
    list.AddAuditLogEvent(e);
    list.AddAuditLogEvent(nullptr);
    CZQReqBuffer buffer;
    EXPECT_TRUE(list.WriteToReqBuffer(buffer));
    buffer.ResetCursor();
    CMOXAuditLogEventList back;
    ASSERT_TRUE(back.ReadFromReqBuffer(buffer));
    EXPECT_EQ(back.GetCount(), 2u);
    std::unique_ptr<CMOXAuditLogEvent> stolen(back.StealAuditLogEventByEventID(3));
    ASSERT_NE(stolen, nullptr);
    EXPECT_EQ(back.GetCount(), 1u);
    EXPECT_EQ(back.FetchAuditLogEventByEventID(3), nullptr);

    tmoxtest::ExpectHostileCountsRefused(back, [](CZQReqBuffer& b) { b += 1u; });
}

TEST(CMOXBookmark, ValidationLimits) {
    auto chars = [](size_t n, const char* unit) {
        std::string s;
        for (size_t i = 0; i < n; ++i) s += unit;
        return CZQString(s.c_str());
    };
    const char* e = "\xC3\xA9";  // two bytes, one character
    struct Row {
        CZQString name, description, branch, path;
        const char* error;
    } rows[] = {
        {chars(32, e), chars(512, e), chars(255, e), chars(2048, e), ""},
        {chars(33, "n"), CZQString(), CZQString(), CZQString(), "Bookmark name must be less than 32 characters."},
        {CZQString("   "), CZQString(), CZQString(), CZQString(), "Bookmark name cannnot be blank."},
        {CZQString("n"), chars(513, "d"), CZQString(), CZQString(),
         "Bookmark description must be less than 512 characters."},
        {CZQString("n"), CZQString(), chars(256, "b"), CZQString(),
         "Bookmark branch name must be less than 255 characters."},
        {CZQString("n"), CZQString(), CZQString(), chars(2049, "p"), "Bookmark path must be less than 2048 characters."},
    };
    for (const Row& r : rows) {
        CMOXBookmark b(CMOXBookmark::kUnvalidatedUserID, r.name, r.description, r.branch, r.path, 1, 1);
        CZQString error("stale");
        EXPECT_EQ(b.ValidateMembersForAddEdit(12, error), r.error[0] == '\0') << r.error;
        EXPECT_STREQ(error.GetSafeStringPtr(), r.error);
        EXPECT_EQ(b.m_userID, 12u);
    }
    CMOXBookmark trimmed(1, CZQString("  n  "), CZQString(" d "), CZQString(" "), CZQString(" tmox://x "), 1, 1);
    CZQString error;
    EXPECT_TRUE(trimmed.ValidateMembersForAddEdit(1, error));
    EXPECT_TRUE(trimmed.m_name == "n");
    EXPECT_TRUE(trimmed.m_branch == " ");  // one byte: left alone
    EXPECT_TRUE(trimmed.m_path == "tmox://x");
}

TEST(CMOXBookmarkList, DuplicatesUsersAndWire) {
    CMOXBookmarkList list;
    list.AddMOXBookmark(new CMOXBookmark(1, CZQString("Home"), CZQString("a"), CZQString("Dev"),
                                         CZQString("tmox://server/Dev/src"), 1, 3));
    list.AddMOXBookmark(new CMOXBookmark(2, CZQString("Home"), CZQString(), CZQString("Dev"), CZQString("p"), 4, 9));
    list.AddMOXBookmark(new CMOXBookmark(1, CZQString("Other"), CZQString(), CZQString(), CZQString(), 5, 7));
    CMOXBookmark probe(1, CZQString("HOME"), CZQString("different"), CZQString("dev"),
                       CZQString("TMOX://SERVER/DEV/SRC"), 2, 0);
    EXPECT_TRUE(list.IsDuplicateBookmark(probe));
    probe.m_userID = 3;
    EXPECT_FALSE(list.IsDuplicateBookmark(probe));
    EXPECT_EQ(list.GetMaxDisplayOrderForUser(1), 7u);
    EXPECT_EQ(list.GetMaxDisplayOrderForUser(5), 0u);
    CMOXBookmarkList mine;
    list.GetBookmarkListForUser(1, mine);
    ASSERT_EQ(mine.GetCount(), 2u);
    EXPECT_TRUE(mine.FetchMOXBookmarkAt(2)->m_name == "Other");

    CZQReqBuffer buffer;
    EXPECT_TRUE(list.WriteToReqBuffer(buffer));
    buffer.ResetCursor();
    CMOXBookmarkList back;
    ASSERT_TRUE(back.ReadFromReqBuffer(buffer));
    ASSERT_EQ(back.GetCount(), 3u);
    EXPECT_TRUE(back.FetchMOXBookmarkAt(1)->m_path == "tmox://server/Dev/src");  // carried as text only
    back.RemoveAndDeleteMOXBookmarkAtIndex(9);
    back.RemoveAndDeleteMOXBookmarkAtIndex(1);
    EXPECT_EQ(back.GetCount(), 2u);

    CZQReqBuffer hostile;
    hostile += 0xFFFFFFF0u;
    hostile += 1u;
    hostile.ResetCursor();
    EXPECT_FALSE(back.ReadFromReqBuffer(hostile));
    EXPECT_EQ(back.GetCount(), 0u);
    CZQReqBuffer zero;
    zero += 0u;
    zero.ResetCursor();
    EXPECT_TRUE(back.ReadFromReqBuffer(zero));
}
