// Changelist messages: field order, round trips through the factory, and
// lists that do not read completely.
#include "protocol/CMOXRequestChangelist.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "records/CMOXChangelist.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

std::unique_ptr<CZQRequest> RoundTrip(CZQRequest& out, bool response) {
    CZQReqBuffer* b = nullptr;
    EXPECT_EQ(0, out.ConvertRequestToBuffer(&b, true));
    std::unique_ptr<CZQReqBuffer> owned(b);
    CZQRequestCreator create = CZQRequestFactory::Find(
        response ? CZQRequestFactory::kResponse : CZQRequestFactory::kRequest, out.GetRequestType());
    EXPECT_NE(nullptr, create) << out.GetRequestType();
    if (!create || !owned) return nullptr;
    std::unique_ptr<CZQRequest> made(create());
    made->ConvertBufferToRequest(*owned);
    return made;
}

CMOXChangelistCheckInEvent* CheckIn(const char* repository, const char* name) {
    auto* e = new CMOXChangelistCheckInEvent();
    e->m_repository = repository;
    e->m_name = name;
    e->m_branch = "Main";
    e->m_localFilePath = "/w/a.txt";
    return e;
}

}  // namespace

TEST(ChangelistMessages, ListingRequestWritesItsFieldsInWireOrder) {
    CMOXRequestGetChangelists ask;
    ask.m_mainline = "Main";
    ask.m_user = "ann";
    ask.m_branch = "Rel";
    ask.m_computer = "host";
    ask.m_pageSize = 100;
    CZQReqBuffer buffer;
    ASSERT_EQ(0, ask.GetRequestDetailsIntoBuffer(buffer));
    buffer.ResetCursor();
    unsigned char single = 9, pending = 9, ascending = 9;
    CZQString mainline, user, branch, computer;
    unsigned int id = 0;
    int page = -5, size = 0, key = 0;
    ASSERT_TRUE(buffer.GetDetail(&single));
    ASSERT_TRUE(buffer.GetDetail(&pending));
    buffer.GetDetail(mainline);
    buffer.GetDetail(user);
    ASSERT_TRUE(buffer.GetDetail(&id));
    ASSERT_TRUE(buffer.GetDetail(&page));
    ASSERT_TRUE(buffer.GetDetail(&size));
    buffer.GetDetail(branch);
    buffer.GetDetail(computer);
    ASSERT_TRUE(buffer.GetDetail(&key));
    ASSERT_TRUE(buffer.GetDetail(&ascending));
    EXPECT_EQ(0, single);
    EXPECT_EQ(1, pending);
    EXPECT_EQ("Main", Text(mainline));
    EXPECT_EQ("ann", Text(user));
    EXPECT_EQ(0xFFFFFFFFu, id);
    EXPECT_EQ(0, page);
    EXPECT_EQ(100, size);
    EXPECT_EQ("Rel", Text(branch));
    EXPECT_EQ("host", Text(computer));
    EXPECT_EQ(-1, key);
    EXPECT_EQ(0, ascending);
}

TEST(ChangelistMessages, RoundTripsThroughTheFactoryKeepEveryField) {
    struct Row {
        const char* kind;
        std::function<CZQRequest*()> make;
        bool response;
        std::function<void(CZQRequest&)> check;
    } rows[] = {
        {"new name",
         [] {
             auto* r = new CMOXRequestNewNameChangelist();
             r->m_mainline = "Main";
             r->m_name = "Work";
             r->m_branch = "Rel";
             r->m_changelistId = 7;
             return r;
         },
         false,
         [](CZQRequest& q) {
             auto& r = dynamic_cast<CMOXRequestNewNameChangelist&>(q);
             EXPECT_EQ("Main", Text(r.m_mainline));
             EXPECT_EQ("Work", Text(r.m_name));
             EXPECT_EQ("Rel", Text(r.m_branch));
             EXPECT_EQ(7u, r.m_changelistId);
         }},
        {"new name reply",
         [] {
             auto* r = new CMOXRequestNewNameChangelistResp();
             r->m_changelistId = 42;
             return r;
         },
         true,
         [](CZQRequest& q) {
             EXPECT_EQ(42u, dynamic_cast<CMOXRequestNewNameChangelistResp&>(q).m_changelistId);
         }},
        {"add events",
         [] {
             auto* r = new CMOXRequestAddEditEventInChangelist();
             auto* events = new CMOXChangelistEventList();
             events->AddEvent(CheckIn("Main", "a.txt"));
             events->AddEvent(CheckIn("Main/sub", "b.txt"));
             r->SetEvents(events);
             r->m_changelistId = 3;
             r->m_mainline = "Main";
             return r;
         },
         false,
         [](CZQRequest& q) {
             auto& r = dynamic_cast<CMOXRequestAddEditEventInChangelist&>(q);
             ASSERT_NE(nullptr, r.GetEvents());
             ASSERT_EQ(2u, r.GetEvents()->GetCount());
             EXPECT_EQ("b.txt", Text(r.GetEvents()->FetchEventAt(2)->m_name));
             EXPECT_EQ(kEventOptionsCheckIn, r.GetEvents()->FetchEventAt(2)->GetType());
             EXPECT_EQ(3u, r.m_changelistId);
             EXPECT_EQ("Main", Text(r.m_mainline));
         }},
        {"add without events", [] { return new CMOXRequestAddEditEventInChangelist(); }, false,
         [](CZQRequest& q) {
             auto& r = dynamic_cast<CMOXRequestAddEditEventInChangelist&>(q);
             EXPECT_EQ(nullptr, r.GetEvents());
             EXPECT_EQ(0xFFFFFFFFu, r.m_changelistId);
         }},
        {"listing",
         [] {
             auto* r = new CMOXRequestGetChangelists();
             r->m_singleChangelist = 1;
             r->m_pending = 0;
             r->m_changelistId = 5;
             r->m_secondSortKey = 23456;
             r->m_secondAscending = 1;
             return r;
         },
         false,
         [](CZQRequest& q) {
             auto& r = dynamic_cast<CMOXRequestGetChangelists&>(q);
             EXPECT_EQ(1, r.m_singleChangelist);
             EXPECT_EQ(0, r.m_pending);
             EXPECT_EQ(5u, r.m_changelistId);
             EXPECT_EQ(23456, r.m_secondSortKey);
             EXPECT_EQ(1, r.m_secondAscending);
         }},
        {"listing reply",
         [] {
             auto* r = new CMOXRequestGetChangelistsResp();
             auto* list = new CMOXChangelistList();
             auto* c = new CMOXChangelist();
             c->SetDBRecordID(9);
             c->m_name = "Work";
             c->m_user = "ann";
             list->AddChangelist(c);
             r->SetChangelists(list);
             r->m_totalCount = 31;
             return r;
         },
         true,
         [](CZQRequest& q) {
             auto& r = dynamic_cast<CMOXRequestGetChangelistsResp&>(q);
             ASSERT_NE(nullptr, r.GetChangelists());
             ASSERT_EQ(1u, r.GetChangelists()->GetCount());
             EXPECT_EQ(9u, r.GetChangelists()->FetchChangelistAt(1)->GetDBRecordID());
             EXPECT_EQ("Work", Text(r.GetChangelists()->FetchChangelistAt(1)->m_name));
             EXPECT_EQ(31, r.m_totalCount);
         }},
        {"listing reply without a list", [] { return new CMOXRequestGetChangelistsResp(); }, true,
         [](CZQRequest& q) {
             EXPECT_EQ(nullptr, dynamic_cast<CMOXRequestGetChangelistsResp&>(q).GetChangelists());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        std::unique_ptr<CZQRequest> out(row.make());
        std::unique_ptr<CZQRequest> back = RoundTrip(*out, row.response);
        ASSERT_TRUE(back);
        row.check(*back);
    }
}

TEST(ChangelistMessages, ACutListIsNotKept) {
    // A list that claims more changelists than the bytes hold.
    CZQReqBuffer buffer;
    CZQRequestResponse head(CMOXRequestGetChangelists::kType);
    head.GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(1);
    buffer += static_cast<int>(1000000);
    buffer.ResetCursor();
    CMOXRequestGetChangelistsResp reply;
    reply.GetRequestDetailsFromBuffer(buffer);
    EXPECT_EQ(nullptr, reply.GetChangelists());

    CZQReqBuffer events;
    events += static_cast<unsigned char>(1);
    events += static_cast<int>(50000);
    events.ResetCursor();
    CMOXRequestAddEditEventInChangelist add;
    add.GetRequestDetailsFromBuffer(events);
    EXPECT_EQ(nullptr, add.GetEvents());
}

TEST(ChangelistMessages, EveryCutOfAFullMessageReadsWithoutHarm) {
    auto list = [] {
        auto* l = new CMOXChangelistList();
        auto* c = new CMOXChangelist();
        c->m_name = "Work";
        c->m_events.AddEvent(CheckIn("Main", "a.txt"));
        l->AddChangelist(c);
        return l;
    };
    CMOXRequestGetChangelistsResp listing;
    listing.SetChangelists(list());
    CMOXRequestAddEditEventInChangelist add;
    auto* events = new CMOXChangelistEventList();
    events->AddEvent(CheckIn("Main/sub", "b.txt"));
    add.SetEvents(events);
    CMOXRequestNewNameChangelist create;
    create.m_name = "Work";
    CZQRequest* messages[] = {&listing, &add, &create};
    for (CZQRequest* message : messages) {
        CZQReqBuffer whole;
        message->GetRequestDetailsIntoBuffer(whole);
        const uint32_t length = whole.GetDetailLength();
        const auto* bytes = whole.GetData() + CZQReqBuffer::kHeaderSize;
        for (uint32_t cut = 0; cut < length; ++cut) {
            CZQReqBuffer part;
            part.AddDetail(bytes, cut);
            part.ResetCursor();
            CZQRequestCreator create = CZQRequestFactory::Find(
                message == &listing ? CZQRequestFactory::kResponse : CZQRequestFactory::kRequest,
                message->GetRequestType());
            ASSERT_NE(nullptr, create);
            std::unique_ptr<CZQRequest> read(create());
            read->GetRequestDetailsFromBuffer(part);
        }
    }
    // A cut inside the list leaves no list behind.
    CZQReqBuffer whole;
    listing.GetRequestDetailsIntoBuffer(whole);
    CZQReqBuffer part;
    part.AddDetail(whole.GetData() + CZQReqBuffer::kHeaderSize, whole.GetDetailLength() - 8);
    part.ResetCursor();
    CMOXRequestGetChangelistsResp cut;
    cut.GetRequestDetailsFromBuffer(part);
    EXPECT_EQ(nullptr, cut.GetChangelists());
}
