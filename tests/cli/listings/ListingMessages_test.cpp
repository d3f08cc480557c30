// Listing messages: the changed-files-by-time-range request in field order,
// round trips of both replies, and replies cut short or with hostile counts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"
#include "protocol/CMOXRequestGetFileListByEventTimeStampRange.h"
#include "protocol/CMOXRequestGetNamedFilterList.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

std::unique_ptr<CZQReqBuffer> ToBuffer(CZQRequest& message) {
    CZQReqBuffer* b = nullptr;
    EXPECT_EQ(0, message.ConvertRequestToBuffer(&b, true));
    return std::unique_ptr<CZQReqBuffer>(b);
}

std::unique_ptr<CZQRequest> FromBuffer(CZQReqBuffer& buffer, uint16_t type, bool response) {
    CZQRequestCreator create =
        CZQRequestFactory::Find(response ? CZQRequestFactory::kResponse : CZQRequestFactory::kRequest, type);
    EXPECT_NE(nullptr, create) << type;
    if (!create) return nullptr;
    std::unique_ptr<CZQRequest> made(create());
    made->ConvertBufferToRequest(buffer);
    return made;
}

std::unique_ptr<CZQReqBuffer> Cut(const CZQReqBuffer& whole, uint32_t detailBytes) {
    std::unique_ptr<CZQReqBuffer> cut(new CZQReqBuffer());
    cut->SetHeaderRequestType(whole.GetHeaderRequestType());
    cut->SetHeaderRequestFlags(whole.GetHeaderRequestFlags());
    cut->AddDetail(whole.GetData() + CZQReqBuffer::kHeaderSize, detailBytes);
    return cut;
}

uint32_t DetailBytes(const CZQReqBuffer& b) { return b.GetLength() - CZQReqBuffer::kHeaderSize; }

CMOXRequestGetFileListByEventTimeStampRangeResp* FilledChanges() {
    auto* r = new CMOXRequestGetFileListByEventTimeStampRangeResp();
    r->m_files.reset(new CMOXFileList());
    r->m_events.reset(new CMOXEventList());
    r->m_users.reset(new CMOXRangeUserList());
    const char* names[] = {"a.c", "b.c"};
    const char* users[] = {"bob", "carol"};
    for (int i = 0; i < 2; ++i) {
        auto* f = new CMOXFileListObj();
        f->m_repositoryPath = "Main/src";
        f->m_name = names[i];
        r->m_files->AddMOXFileListObjToList(f, false, false);
        CMOXEvent* e = CMOXEvent::ConstructEventOfType(static_cast<int16_t>(i == 0 ? 4 : 1));
        e->SetUserName(users[i]);
        e->SetVersion(i == 0 ? "3" : "1");
        e->SetComment("why");
        e->SetTimestamp(CVRDateTime(2025, 7, 3, 9, 5, 0));
        r->m_events->AddMOXEventToList(e, false);
    }
    CMOXRangeUser bob;
    bob.m_recordId = 4;
    bob.m_userName = "bob";
    bob.m_firstName = "Bob";
    bob.m_lastName = "Smith";
    bob.m_middleInitial = "Q";
    bob.m_emails.push_back(CZQString("bob@example.com"));
    bob.m_emails.push_back(CZQString("b@example.org"));
    r->m_users->m_users.push_back(bob);
    return r;
}

}  // namespace

TEST(ListingMessages, TimeRangeRequestWritesItsFieldsInWireOrder) {
    CMOXRequestGetFileListByEventTimeStampRange request;
    request.m_recursive = true;
    request.m_repository = "Main/src";
    request.m_branch = "Dev";
    request.m_regularExpression = true;
    request.m_filePattern = "*.c";
    request.m_start = CVRDateTime(2025, 1, 2, 3, 4, 5);
    request.m_end = CVRDateTime(2025, 2, 3, 4, 5, 6);
    request.m_resultLimit = 77;
    std::unique_ptr<CZQReqBuffer> buffer(new CZQReqBuffer());
    request.GetRequestDetailsIntoBuffer(*buffer);
    buffer->SetCursor(CZQReqBuffer::kHeaderSize);
    unsigned char recursive = 0, regex = 0;
    CZQString repo, branch, pattern;
    CVRDateTime start, end;
    unsigned int limit = 0;
    ASSERT_TRUE(buffer->GetDetail(&recursive));
    ASSERT_TRUE(buffer->GetDetail(repo));
    ASSERT_TRUE(buffer->GetDetail(branch));
    ASSERT_TRUE(buffer->GetDetail(&regex));
    ASSERT_TRUE(buffer->GetDetail(pattern));
    ASSERT_TRUE(buffer->GetDetail(start));
    ASSERT_TRUE(buffer->GetDetail(end));
    ASSERT_TRUE(buffer->GetDetail(&limit));
    EXPECT_EQ(0u, buffer->GetRemaining());
    EXPECT_EQ(1, recursive);
    EXPECT_EQ("Main/src", Text(repo));
    EXPECT_EQ("Dev", Text(branch));
    EXPECT_EQ(1, regex);
    EXPECT_EQ("*.c", Text(pattern));
    EXPECT_TRUE(start == request.m_start);
    EXPECT_TRUE(end == request.m_end);
    EXPECT_EQ(77u, limit);

    // The receiving side reads the same fields back.
    auto whole = ToBuffer(request);
    auto read = FromBuffer(*whole, 1661, false);
    auto* back = dynamic_cast<CMOXRequestGetFileListByEventTimeStampRange*>(read.get());
    ASSERT_NE(nullptr, back);
    EXPECT_EQ("*.c", Text(back->m_filePattern));
    EXPECT_TRUE(back->m_end == request.m_end);
    EXPECT_EQ(77u, back->m_resultLimit);

    // A fresh request has unset times.
    CMOXRequestGetFileListByEventTimeStampRange fresh;
    EXPECT_FALSE(fresh.m_start.IsDateTimeSet());
    EXPECT_FALSE(fresh.m_end.IsDateTimeSet());
}

TEST(ListingMessages, RepliesRoundTrip) {
    std::unique_ptr<CMOXRequestGetFileListByEventTimeStampRangeResp> changes(FilledChanges());
    auto buffer = ToBuffer(*changes);
    auto read = FromBuffer(*buffer, 1661, true);
    auto* back = dynamic_cast<CMOXRequestGetFileListByEventTimeStampRangeResp*>(read.get());
    ASSERT_NE(nullptr, back);
    EXPECT_TRUE(back->IsComplete());
    ASSERT_TRUE(back->m_files && back->m_events && back->m_users);
    ASSERT_EQ(2u, back->m_files->GetCount());
    ASSERT_EQ(2u, back->m_events->GetCount());
    EXPECT_EQ("b.c", Text(back->m_files->FetchMOXFileListObjAt(2)->m_name));
    EXPECT_EQ("carol", Text(back->m_events->FetchMOXEventAt(2)->GetUserName()));
    const CMOXRangeUser* bob = back->m_users->FindUserByLoginName(CZQString("BOB"));
    ASSERT_NE(nullptr, bob);
    EXPECT_EQ("Smith, Bob Q", Text(bob->GetLastFirstName()));
    ASSERT_EQ(2u, bob->m_emails.size());
    EXPECT_EQ("bob@example.com", Text(bob->m_emails[0]));
    EXPECT_EQ(nullptr, back->m_users->FindUserByLoginName(CZQString("carol")));

    CMOXRequestGetNamedFilterListResp filters;
    filters.m_filters.reset(new CMOXNamedFilterList());
    for (int i = 0; i < 2; ++i) {
        auto* f = new CMOXNamedFilter();
        f->SetDBRecordID(static_cast<uint32_t>(10 + i));
        f->m_name = i == 0 ? "Zeta" : "Alpha";
        f->m_public = i == 0;
        filters.m_filters->AddMOXNamedFilterToList(f, false);
    }
    auto fb = ToBuffer(filters);
    auto fread = FromBuffer(*fb, 1714, true);
    auto* fback = dynamic_cast<CMOXRequestGetNamedFilterListResp*>(fread.get());
    ASSERT_NE(nullptr, fback);
    EXPECT_TRUE(fback->IsComplete());
    ASSERT_TRUE(fback->m_filters);
    ASSERT_EQ(2u, fback->m_filters->GetCount());
    EXPECT_EQ("Zeta", Text(fback->m_filters->FetchMOXNamedFilterAt(1)->m_name));
    EXPECT_FALSE(fback->m_filters->FetchMOXNamedFilterAt(2)->m_public);
    EXPECT_EQ(11u, fback->m_filters->FetchMOXNamedFilterAt(2)->GetDBRecordID());

    // A reply without lists reads as complete and empty.
    CMOXRequestGetNamedFilterListResp none;
    auto nb = ToBuffer(none);
    auto nread = FromBuffer(*nb, 1714, true);
    auto* nback = dynamic_cast<CMOXRequestGetNamedFilterListResp*>(nread.get());
    ASSERT_NE(nullptr, nback);
    EXPECT_TRUE(nback->IsComplete());
    EXPECT_EQ(nullptr, nback->m_filters.get());
}

TEST(ListingMessages, EveryCutOfAReplyReadsWithoutHarmAndHandsOutNoPartialList) {
    std::unique_ptr<CMOXRequestGetFileListByEventTimeStampRangeResp> changes(FilledChanges());
    CMOXRequestGetNamedFilterListResp filters;
    filters.m_filters.reset(new CMOXNamedFilterList());
    auto* f = new CMOXNamedFilter();
    f->m_name = "Only";
    filters.m_filters->AddMOXNamedFilterToList(f, false);
    struct Row {
        CZQRequest* message;
        uint16_t type;
    } rows[] = {{changes.get(), 1661}, {&filters, 1714}};
    for (const Row& row : rows) {
        auto whole = ToBuffer(*row.message);
        const uint32_t size = DetailBytes(*whole);
        // A list cut short is never handed out in part.
        for (uint32_t n = 0; n < size; ++n) {
            auto cut = Cut(*whole, n);
            auto read = FromBuffer(*cut, row.type, true);
            ASSERT_NE(nullptr, read);
            if (auto* c = dynamic_cast<CMOXRequestGetFileListByEventTimeStampRangeResp*>(read.get())) {
                if (c->m_files) {
                    EXPECT_EQ(2u, c->m_files->GetCount()) << "cut at " << n;
                }
                if (c->m_users) {
                    ASSERT_EQ(1u, c->m_users->m_users.size()) << "cut at " << n;
                    EXPECT_EQ(2u, c->m_users->m_users[0].m_emails.size()) << "cut at " << n;
                }
                if (c->m_events) {
                    EXPECT_LE(c->m_events->GetCount(), 2u) << "cut at " << n;
                }
                if (n + 64 < size) {
                    EXPECT_FALSE(c->m_events && c->m_events->GetCount() == 2) << "cut at " << n;
                }
            } else if (auto* c2 = dynamic_cast<CMOXRequestGetNamedFilterListResp*>(read.get())) {
                if (c2->m_filters) {
                    EXPECT_EQ(1u, c2->m_filters->GetCount()) << "cut at " << n;
                }
            } else {
                ADD_FAILURE() << row.type;
            }
        }
    }
}

TEST(ListingMessages, HostileUserCountsAreRefusedBeforeAnythingIsAllocated) {
    struct Row {
        const char* what;
        int32_t users;
    } rows[] = {{"huge user count", 0x7FFFFFFF}, {"count past the bytes", 3}};
    for (const Row& row : rows) {
        CZQReqBuffer b;
        b += static_cast<int>(row.users);
        b += static_cast<short>(1);
        b += static_cast<int>(0);
        b += static_cast<int>(0);
        b += static_cast<unsigned int>(CMOXRangeUserList::kItemKind);
        b += true;
        b += static_cast<short>(1);
        CMOXRangeUser one;
        one.m_userName = "x";
        one.Write(b);
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        CMOXRangeUserList list;
        EXPECT_FALSE(list.Read(b)) << row.what;
        EXPECT_LE(list.m_users.size(), 1u) << row.what;
    }
}
