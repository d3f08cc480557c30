// History messages: field order and defaults, round trips of every message,
// and replies cut short or carrying hostile counts.
#include "protocol/CMOXRequestHistory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "records/CMOXEventKinds.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Turns a message into its wire buffer. The message hands the buffer out through the pointer, and
// the returned unique_ptr owns it from then on. EXPECT is used because ASSERT only works in
// functions that return void.
std::unique_ptr<CZQReqBuffer> ToBuffer(CZQRequest& message) {
    CZQReqBuffer* b = nullptr;
    EXPECT_EQ(0, message.ConvertRequestToBuffer(&b, true));
    return std::unique_ptr<CZQReqBuffer>(b);
}

// Reads the buffer into a fresh object that the factory makes for its type.
std::unique_ptr<CZQRequest> FromBuffer(CZQReqBuffer& buffer, uint16_t type, bool response) {
    // A request and its reply can share one type number, so the number alone does not pick a
    // class: the response flag chooses which kind of creator is looked up.
    CZQRequestCreator create =
        CZQRequestFactory::Find(response ? CZQRequestFactory::kResponse : CZQRequestFactory::kRequest, type);
    // An unknown type is recorded as a failure here, and the null returned next lets a caller stop
    // at its own ASSERT_NE.
    EXPECT_NE(nullptr, create) << type;
    if (!create) return nullptr;
    std::unique_ptr<CZQRequest> made(create());
    made->ConvertBufferToRequest(buffer);
    return made;
}

// The first bytes of a buffer's details (header kept), as a reply cut short.
std::unique_ptr<CZQReqBuffer> Cut(const CZQReqBuffer& whole, uint32_t detailBytes) {
    // The header's type and flags are copied, so the cut buffer still announces the same message
    // and just its details end early. With detailBytes 0 it is a bare header; detailBytes must not
    // exceed the details that whole holds.
    std::unique_ptr<CZQReqBuffer> cut(new CZQReqBuffer());
    cut->SetHeaderRequestType(whole.GetHeaderRequestType());
    cut->SetHeaderRequestFlags(whole.GetHeaderRequestFlags());
    cut->AddDetail(whole.GetData() + CZQReqBuffer::kHeaderSize, detailBytes);
    return cut;
}

// The last two texts serve two purposes: they are stored as branch name and branch version, and
// for a rename event also as old and new name. The caller gets a raw pointer and passes it on to a
// list or container.
CMOXEvent* MakeEvent(int16_t type, uint32_t id, const char* user, const char* version, const char* other,
                     const char* otherVersion) {
    CMOXEvent* e = CMOXEvent::ConstructEventOfType(type);
    e->SetDBRecordID(id);
    e->SetUserName(user);
    e->SetVersion(version);
    e->SetComment("why");
    e->SetTimestamp(CVRDateTime(2024, 5, 6, 7, 8, 9));
    e->SetBranchName(other);
    e->SetBranchVersion(otherVersion);
    // The cast gives null for other event classes, so their rename names are skipped. For "old.c"
    // and "new.c" the event carries the old name "old.c" and the new name "new.c".
    if (auto* r = dynamic_cast<CMOXEventRenamed*>(e)) {
        r->SetOldName(other);
        r->SetNewName(otherVersion);
    }
    return e;
}

// Builds the reply shared by the round trip test and the cut test; both rely on its two events and
// two thumbnails. The caller owns the result.
CMOXRequestHistoryResp* FilledHistoryReply() {
    auto* r = new CMOXRequestHistoryResp();
    auto* events = new CMOXEventList();
    events->AddMOXEventToList(MakeEvent(kMOXEventPromotedFromBranchWithMerge, 7, "carol", "4", "Dev", "2"),
                              false);
    events->AddMOXEventToList(MakeEvent(kMOXEventFileRenamed, 8, "bob", "4", "old.c", "new.c"), false);
    r->m_events.Adopt(events);
    r->m_fullPath = "Main/src/new.c";
    r->m_branch = "Main";
    r->m_workingDirectory = "/w";
    r->m_flag = 3;
    auto* thumbs = new CVRThumbnailList();
    auto* t = new CVRThumbnail();
    t->m_width = 64;
    t->m_height = 48;
    // The length is passed explicitly: the escape ends at P, which is no hex digit, so the text is
    // the byte 0x89 followed by P, N and G, four bytes.
    t->SetThumbData("\x89PNG", 4);
    thumbs->AddThumbnailToList(t);
    // A null thumbnail still takes a place in the list. The check below expects a count of 2 and a
    // second entry with empty data after reading back.
    thumbs->AddThumbnailToList(nullptr);
    r->m_thumbnails.Adopt(thumbs);
    r->m_repositoryPath = "Main/src";
    return r;
}

}  // namespace

// Each row fills a message, writes it to a buffer, lets the factory build a new object from the
// type number, and compares the fields there. The values mostly differ from the defaults, so a
// field that is not carried over shows up.
TEST(HistoryMessages, EveryMessageRoundTripsThroughTheFactory) {
    struct Row {
        const char* name;
        std::function<CZQRequest*()> make;
        bool response;
        // Takes the base class and casts by reference, so a wrong class from the factory throws
        // bad_cast and fails the test. An ASSERT inside a check leaves just that lambda, and the
        // loop goes on with the next row.
        std::function<void(CZQRequest&)> check;
    } rows[] = {
        {"history request",
         [] {
             auto* q = new CMOXRequestHistory();
             q->m_mainline = "Main";
             q->m_branch = "Dev";
             q->m_itemRecordID = 42;
             q->m_isRepository = 1;
             q->m_expandVersion = "3";
             q->m_parentBranch = "Main";
             q->m_repositoryPath = "Main/src";
             q->m_fileName = "a.c";
             // Zero is the telling value here, since a fresh request holds 1.
             q->m_historyOption = 0;
             return q;
         },
         false,
         [](CZQRequest& m) {
             auto& q = dynamic_cast<CMOXRequestHistory&>(m);
             EXPECT_EQ("Main", Text(q.m_mainline));
             EXPECT_EQ("Dev", Text(q.m_branch));
             EXPECT_EQ(42u, q.m_itemRecordID);
             EXPECT_EQ(1, q.m_isRepository);
             EXPECT_EQ("3", Text(q.m_expandVersion));
             EXPECT_EQ("Main", Text(q.m_parentBranch));
             EXPECT_EQ("Main/src", Text(q.m_repositoryPath));
             EXPECT_EQ("a.c", Text(q.m_fileName));
             EXPECT_EQ(0, q.m_historyOption);
         }},
        {"history reply", [] { return FilledHistoryReply(); }, true,
         [](CZQRequest& m) {
             auto& r = dynamic_cast<CMOXRequestHistoryResp&>(m);
             ASSERT_NE(nullptr, r.GetEventList());
             ASSERT_EQ(2u, r.GetEventList()->GetCount());
             // Positions count from 1, in the order the events were added. The promote event comes
             // back as the added-from-branch class, so the next check on the event type is what
             // tells that the exact kind survived.
             auto* promote = dynamic_cast<CMOXEventAddedFromBranch*>(r.GetEventList()->FetchMOXEventAt(1));
             ASSERT_NE(nullptr, promote);
             EXPECT_EQ(kMOXEventPromotedFromBranchWithMerge, promote->GetEventType());
             EXPECT_EQ("Dev", Text(promote->GetBranchName()));
             EXPECT_EQ("2", Text(promote->GetBranchVersion()));
             EXPECT_EQ(7u, promote->GetDBRecordID());
             auto* renamed = dynamic_cast<CMOXEventRenamed*>(r.GetEventList()->FetchMOXEventAt(2));
             ASSERT_NE(nullptr, renamed);
             EXPECT_EQ("old.c", Text(renamed->GetOldName()));
             EXPECT_EQ("new.c", Text(renamed->GetNewName()));
             EXPECT_EQ("Main/src/new.c", Text(r.m_fullPath));
             EXPECT_EQ("Main", Text(r.m_branch));
             EXPECT_EQ("/w", Text(r.m_workingDirectory));
             EXPECT_EQ(3, r.m_flag);
             ASSERT_NE(nullptr, r.m_thumbnails.Get());
             ASSERT_EQ(2u, r.m_thumbnails.Get()->GetCount());
             EXPECT_EQ(64u, r.m_thumbnails.Get()->GetThumbnailAt(1)->m_width);
             EXPECT_EQ(std::string("\x89PNG"), r.m_thumbnails.Get()->GetThumbnailAt(1)->m_data);
             EXPECT_TRUE(r.m_thumbnails.Get()->GetThumbnailAt(2)->m_data.empty());
             EXPECT_EQ("Main/src", Text(r.m_repositoryPath));
         }},
        {"repository history request",
         [] {
             auto* q = new CMOXRequestRepositoryHistory();
             q->m_mainline = "Main";
             q->m_branch = "Dev";
             q->m_repositoryPath = "Main/src";
             q->m_repositoryRecordID = 9;
             q->m_earliest = CVRDateTime(2023, 1, 2, 3, 4, 5);
             q->m_includeFileEvents = 1;
             q->m_recursive = 1;
             q->m_pageSize = 5000;
             // The two cursors get different numbers so that reading them in swapped order would
             // fail the check.
             q->m_recordCursor = 77;
             q->m_secondCursor = 88;
             return q;
         },
         false,
         [](CZQRequest& m) {
             auto& q = dynamic_cast<CMOXRequestRepositoryHistory&>(m);
             EXPECT_EQ("Main", Text(q.m_mainline));
             EXPECT_EQ("Dev", Text(q.m_branch));
             EXPECT_EQ("Main/src", Text(q.m_repositoryPath));
             EXPECT_EQ(9u, q.m_repositoryRecordID);
             EXPECT_TRUE(q.m_earliest == CVRDateTime(2023, 1, 2, 3, 4, 5));
             EXPECT_EQ(1, q.m_includeFileEvents);
             EXPECT_EQ(1, q.m_recursive);
             EXPECT_EQ(5000, q.m_pageSize);
             EXPECT_EQ(77u, q.m_recordCursor);
             EXPECT_EQ(88u, q.m_secondCursor);
         }},
        {"repository history reply",
         [] {
             auto* r = new CMOXRequestRepositoryHistoryResp();
             auto* list = new CMOXEventContainerList();
             auto* c = new CMOXEventContainer();
             c->SetEvent(MakeEvent(kMOXEventAddedFromBranch, 5, "ann", "1", "Dev", "3"));
             c->SetRepository("Main/src");
             c->SetFileName("a.c");
             c->SetFirstID(1);
             c->SetFileID(600);
             list->AddEventContainer(c);
             // A container without an event has to survive the trip too: it must come back with a
             // null event and still be counted.
             list->AddEventContainer(new CMOXEventContainer());
             r->m_containers.Adopt(list);
             r->m_more = true;
             r->m_rangeStart = CVRDateTime(2020, 2, 3, 4, 5, 6);
             return r;
         },
         true,
         [](CZQRequest& m) {
             auto& r = dynamic_cast<CMOXRequestRepositoryHistoryResp&>(m);
             ASSERT_NE(nullptr, r.GetContainerList());
             ASSERT_EQ(2u, r.GetContainerList()->GetCount());
             // Ordered by first id: the empty container (no ids) comes last.
             EXPECT_EQ(nullptr, r.GetContainerList()->FetchEventContainerAt(2)->GetEvent());
             const CMOXEventContainer* c = r.GetContainerList()->FetchEventContainerAt(1);
             ASSERT_NE(nullptr, c->GetEvent());
             EXPECT_EQ(kMOXEventAddedFromBranch, c->GetEvent()->GetEventType());
             EXPECT_EQ(5u, c->GetEvent()->GetDBRecordID());
             EXPECT_EQ("Main/src", Text(c->GetRepository()));
             EXPECT_EQ("a.c", Text(c->GetFileName()));
             EXPECT_EQ(1u, c->GetFirstID());
             EXPECT_EQ(600u, c->GetFileID());
             EXPECT_TRUE(r.m_more);
             EXPECT_TRUE(r.m_rangeStart == CVRDateTime(2020, 2, 3, 4, 5, 6));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CZQRequest> out(row.make());
        auto buffer = ToBuffer(*out);
        // The type number comes from the message itself, so the row needs no more than the
        // response flag to find the matching class.
        auto back = FromBuffer(*buffer, out->GetRequestType(), row.response);
        ASSERT_NE(nullptr, back);
        row.check(*back);
    }
}

// Untouched messages are sent through a buffer rather than inspected directly, so the
// constructor's values and their encoding are checked together.
TEST(HistoryMessages, DefaultsAreThoseTheServerExpects) {
    CMOXRequestHistory history;
    auto back = FromBuffer(*ToBuffer(history), CMOXRequestHistory::kType, false);
    auto& h = dynamic_cast<CMOXRequestHistory&>(*back);
    EXPECT_EQ(0xFFFFFFFFu, h.m_itemRecordID);
    EXPECT_EQ(0, h.m_isRepository);
    EXPECT_EQ(1, h.m_historyOption);

    CMOXRequestRepositoryHistory repo;
    auto rback = FromBuffer(*ToBuffer(repo), CMOXRequestRepositoryHistory::kType, false);
    auto& r = dynamic_cast<CMOXRequestRepositoryHistory&>(*rback);
    EXPECT_EQ(0xFFFFFFFFu, r.m_repositoryRecordID);
    EXPECT_TRUE(r.m_earliest.IsDateTimeInfinitelyOld());
    // This is 2147483647, the largest signed 32-bit value. The page size is compared as signed and
    // the two cursors as unsigned, matching the suffixes.
    EXPECT_EQ(0x7FFFFFFF, r.m_pageSize);
    EXPECT_EQ(0x7FFFFFFFu, r.m_recordCursor);
    EXPECT_EQ(0x7FFFFFFFu, r.m_secondCursor);

    // Clearing the history request keeps its texts.
    history.m_branch = "Main";
    // Option and record ID are moved off their defaults first; otherwise the checks for 1 and
    // 0xFFFFFFFF after the clear would pass even if nothing was reset.
    history.m_historyOption = 0;
    history.m_itemRecordID = 3;
    history.ClearRequestDetails();
    EXPECT_EQ("Main", Text(history.m_branch));
    EXPECT_EQ(1, history.m_historyOption);
    EXPECT_EQ(0xFFFFFFFFu, history.m_itemRecordID);
}

// A list that was never set must read back as a null pointer, not as an empty list, and its
// absence must not disturb the texts and the flag.
TEST(HistoryMessages, ReplyWithoutListsStillCarriesItsTexts) {
    CMOXRequestHistoryResp reply;
    reply.m_fullPath = "Main/a.c";
    reply.m_branch = "Main";
    reply.m_workingDirectory = "/w";
    reply.m_flag = 1;
    reply.m_repositoryPath = "Main";
    auto back = FromBuffer(*ToBuffer(reply), CMOXRequestHistory::kType, true);
    auto& r = dynamic_cast<CMOXRequestHistoryResp&>(*back);
    EXPECT_EQ(nullptr, r.GetEventList());
    EXPECT_EQ(nullptr, r.m_thumbnails.Get());
    EXPECT_EQ("Main/a.c", Text(r.m_fullPath));
    EXPECT_EQ("/w", Text(r.m_workingDirectory));
    EXPECT_EQ(1, r.m_flag);
    EXPECT_EQ("Main", Text(r.m_repositoryPath));
}

// A list in a shortened reply may be missing or complete, but never shorter than it was sent: two
// events, two thumbnails or three containers.
TEST(HistoryMessages, RepliesCutShortKeepNoPartialList) {
    std::unique_ptr<CMOXRequestHistoryResp> full(FilledHistoryReply());
    auto whole = ToBuffer(*full);
    CMOXRequestRepositoryHistoryResp page;
    auto* list = new CMOXEventContainerList();
    for (uint32_t i = 1; i <= 3; ++i) {
        auto* c = new CMOXEventContainer();
        c->SetEvent(MakeEvent(kMOXEventCheckedIn, i, "ann", "1", "", ""));
        list->AddEventContainer(c);
    }
    page.m_containers.Adopt(list);
    // Set to true so that a false value after a cut shows the flag was not taken from an
    // incomplete page.
    page.m_more = true;
    auto wholePage = ToBuffer(page);
    struct Row {
        const CZQReqBuffer* buffer;
        uint16_t type;
    } rows[] = {{whole.get(), CMOXRequestHistory::kType},
                {wholePage.get(), CMOXRequestRepositoryHistory::kType}};
    for (const Row& row : rows) {
        // Counts the bytes behind the header. The loop below stays under this number, so the uncut
        // reply is not tried. Steps of 7 shift the cut against four-byte boundaries: 0, 7, 14 and
        // 21 leave remainders 0, 3, 2 and 1.
        const uint32_t details = row.buffer->GetLength() - CZQReqBuffer::kHeaderSize;
        // Every cut that ends inside the lists: nothing partial is handed out.
        for (uint32_t n = 0; n < details; n += 7) {
            SCOPED_TRACE(n);
            auto cut = Cut(*row.buffer, n);
            auto back = FromBuffer(*cut, row.type, true);
            ASSERT_NE(nullptr, back);
            if (auto* h = dynamic_cast<CMOXRequestHistoryResp*>(back.get())) {
                if (h->GetEventList()) {
                    EXPECT_EQ(2u, h->GetEventList()->GetCount());
                }
                // The two lists are judged separately, because a cut may leave one of them
                // complete and the other missing.
                if (h->m_thumbnails.Get()) {
                    EXPECT_EQ(2u, h->m_thumbnails.Get()->GetCount());
                }
            } else {
                auto* p = dynamic_cast<CMOXRequestRepositoryHistoryResp*>(back.get());
                ASSERT_NE(nullptr, p);
                if (p->GetContainerList())
                    EXPECT_EQ(3u, p->GetContainerList()->GetCount());
                else
                    EXPECT_FALSE(p->m_more);
            }
        }
    }
}

TEST(HistoryMessages, HostileThumbnailCountsAndLengthsAllocateNothing) {
    struct Row {
        int count;
        uint32_t length;  // of the one thumbnail written
        bool listKept;
    } rows[] = {{0x7FFFFFFF, 0, false}, {-1, 0, false}, {2, 2, false}, {1, 0xFFFFFFF0u, false}, {1, 2, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        CZQReqBuffer b;
        // Written in reading order: count, two numbers, data length, data. The casts fix the type,
        // and so the += overload, of each value.
        b += static_cast<int>(row.count);
        b += static_cast<unsigned int>(10);
        b += static_cast<unsigned int>(20);
        b += static_cast<unsigned int>(row.length);
        b.AddDetail("ab", 2);
        // The list is read from the same buffer that was just written, so the cursor goes back to
        // the start first.
        b.ResetCursor();
        CVRThumbnailList list;
        const bool ok = list.ReadFromReqBuffer(b);
        EXPECT_EQ(row.listKept, ok);
        // Two rows have a count of 1, so the result of the read is needed as well to tell the
        // accepted list from the one with the oversized length.
        if (row.count == 1 && ok) {
            ASSERT_EQ(1u, list.GetCount());
            EXPECT_EQ("ab", list.GetThumbnailAt(1)->m_data);
        } else {
            EXPECT_EQ(0u, list.GetCount());
        }
    }
}
