/*
 * Checks how a rollback preview and a list of previews turn into bytes and back. A preview leads
 * with a two-byte presence number, and with 1 there an event type follows, which decides whether
 * the rest can be read. Tests write into a request buffer, set its cursor back and read into
 * another object, so both directions are held against literal bytes. The list adds a four-byte
 * count in front and appends what it reads to what it already holds.
 */
#include "records/CMOXRollbackChangePreview.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "records/CMOXChangelist.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Builds a text as the wire has it: a four-byte length, then the characters without a closing
// zero. The length is copied in the machine's own byte order, which matches the little-endian
// literals below on a little-endian host.
std::string Str(const char* s) {
    const uint32_t n = static_cast<uint32_t>(std::string(s).size());
    return std::string(reinterpret_cast<const char*>(&n), 4) + s;
}

// Returns a new object that the caller has to hand to a list or wrap in a smart pointer.
CMOXRollbackChangePreview* Preview(int16_t status, const char* name) {
    auto* p = new CMOXRollbackChangePreview();
    p->m_status = status;
    p->m_itemName = name;
    return p;
}

}  // namespace

TEST(CMOXRollbackChangePreview, WireFormWithoutEvent) {
    CMOXRollbackChangePreview p;
    p.m_resolution = 9;
    p.m_status = 1;
    p.m_reasonFlags = 0x0410;
    p.m_branch = "Dev";
    p.m_repository = "Main/src";
    p.m_itemName = "a.c";
    p.m_currentVersion = "4";
    p.m_fileType = 11;
    CZQReqBuffer b;
    ASSERT_TRUE(p.WriteToReqBuffer(b));
    // The explicit lengths 8 and 2 are needed because the literals contain zero bytes, at which a
    // plain string constructor would stop. The leading 00 00 says that there is no event, and
    // 0x0410 appears as 10 04.
    EXPECT_EQ(std::string("\x00\x00\x09\x00\x01\x00\x10\x04", 8) + Str("Dev") + Str("Main/src") + Str("a.c") +
                  Str("4") + std::string("\x0B\x00", 2),
              tmoxtest::Details(b));
    b.ResetCursor();
    CMOXRollbackChangePreview back;
    ASSERT_TRUE(back.ReadFromReqBuffer(b));
    EXPECT_EQ(9, back.m_resolution);
    EXPECT_EQ(0x0410, back.m_reasonFlags);
    EXPECT_EQ("4", Text(back.m_currentVersion));
    EXPECT_EQ(11, back.m_fileType);
    // Without an event the getters answer with 0xFFFFFFFF and an empty text, so callers need no
    // test for null first.
    EXPECT_EQ(0xFFFFFFFFu, back.GetChangelistEventID());
    EXPECT_EQ(0xFFFFFFFFu, back.GetRollbackResolutionEventID());
    EXPECT_EQ("", Text(back.GetChangelistEventVersion()));
}

TEST(CMOXRollbackChangePreview, EventPresenceAndType) {
    // Presence 2 reads like 0: no type follows.
    CZQReqBuffer two;
    // The casts pick the buffer's two-byte operator; a bare int would not be written as a short.
    // The order is presence, resolution, status, reason flags, four texts and file type.
    two += static_cast<short>(2);
    two += static_cast<short>(3);
    two += static_cast<short>(0);
    two += static_cast<short>(0);
    for (int i = 0; i < 4; ++i) two += "";
    two += static_cast<short>(0);
    two.ResetCursor();
    CMOXRollbackChangePreview p;
    ASSERT_TRUE(p.ReadFromReqBuffer(two));
    EXPECT_EQ(nullptr, p.GetChangelistEvent());
    EXPECT_EQ(3, p.m_resolution);

    // An unknown event type fails and keeps the earlier numbers and texts.
    p.m_itemName = "kept";
    CZQReqBuffer unknown;
    unknown += static_cast<short>(1);
    unknown += static_cast<short>(4);
    unknown.ResetCursor();
    // The type comes before the resolution on the wire, so the read gives up before it reaches a
    // member that it could overwrite.
    EXPECT_FALSE(p.ReadFromReqBuffer(unknown));
    EXPECT_EQ("kept", Text(p.m_itemName));
    EXPECT_EQ(3, p.m_resolution);

    // An event travels with its type and survives cloning on its own.
    std::unique_ptr<CMOXRollbackChangePreview> with(new CMOXRollbackChangePreview());
    // The event is a local, so the preview must not delete it through the pointer it is given.
    CMOXChangelistCheckInEvent event;
    event.m_eventID = 42;
    event.m_furtherID = 7;
    event.m_version = "5";
    with->SetChangelistEvent(&event);
    CZQReqBuffer w;
    with->WriteToReqBuffer(w);
    EXPECT_EQ(std::string("\x01\x00\x05\x00", 4), tmoxtest::Details(w).substr(0, 4));
    std::unique_ptr<CMOXRollbackChangePreview> copy(with->Clone());
    // The original goes before the copy is asked, so the answers below have to come from an event
    // that the copy holds itself.
    with.reset();
    EXPECT_EQ(42u, copy->GetChangelistEventID());
    EXPECT_EQ(7u, copy->GetRollbackResolutionEventID());
    EXPECT_EQ("5", Text(copy->GetChangelistEventVersion()));
}

TEST(CMOXRollbackChangePreviewList, ReadsAppendAndStopAtAnUnknownEvent) {
    CMOXRollbackChangePreviewList list;
    EXPECT_FALSE(list.AddPreview(nullptr));
    list.AddPreview(Preview(0, "a"));
    list.AddPreview(Preview(3, "b"));
    CZQReqBuffer w;
    ASSERT_TRUE(list.WriteMembersToReqBuffer(w));
    EXPECT_EQ(std::string("\x02\x00\x00\x00", 4), tmoxtest::Details(w).substr(0, 4));
    w.ResetCursor();
    CMOXRollbackChangePreviewList back;
    // One entry is already there, so after reading two the count is 3 and "b" has moved from
    // position 2 to 3. Positions count from 1; 0 and 4 give null.
    back.AddPreview(Preview(2, "held"));
    ASSERT_TRUE(back.ReadMembersFromReqBuffer(w));
    ASSERT_EQ(3u, back.GetCount());
    EXPECT_EQ("b", Text(back.FetchPreviewAt(3)->m_itemName));
    EXPECT_EQ(nullptr, back.FetchPreviewAt(0));
    EXPECT_EQ(nullptr, back.FetchPreviewAt(4));

    // Three announced, the second with an unknown event type: one stays.
    CZQReqBuffer bad;
    bad += static_cast<unsigned int>(3);
    std::unique_ptr<CMOXRollbackChangePreview> first(Preview(0, "first"));
    first->WriteToReqBuffer(bad);
    bad += static_cast<short>(1);
    bad += static_cast<short>(4);
    bad.ResetCursor();
    CMOXRollbackChangePreviewList partial;
    // A false result does not empty the list: entries read before the bad one stay, so a caller
    // that wants all or nothing has to discard the list itself.
    EXPECT_FALSE(partial.ReadMembersFromReqBuffer(bad));
    ASSERT_EQ(1u, partial.GetCount());
    EXPECT_EQ("first", Text(partial.FetchPreviewAt(1)->m_itemName));
}
