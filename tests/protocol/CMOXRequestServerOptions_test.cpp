// The server options, log, shadow folder, proxy and default user options
// messages: one table that writes each message, reads it back through the
// factory, writes it again, and reads every truncation of it; then the
// ownership of the records the messages carry.
#include "protocol/CMOXRequestServerOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "protocol/CMOXRequestDefaultUserOptions.h"
#include "protocol/CMOXRequestProxyServer.h"
#include "protocol/CMOXRequestServerLog.h"
#include "protocol/CMOXRequestServerOptions.h"
#include "protocol/CMOXRequestShadowFolder.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "tests/support/WireRoundTrip.h"

namespace {

std::unique_ptr<CZQReqBuffer> ToBuffer(CZQRequest& r) {
    CZQReqBuffer* b = nullptr;
    r.ConvertRequestToBuffer(&b, true);
    return std::unique_ptr<CZQReqBuffer>(b);
}

// The bytes after the request head (session id) or the response head
// (status, session id, empty error text).
std::string OwnFields(CZQRequest& r) {
    auto b = ToBuffer(r);
    const std::string details = tmoxtest::Details(*b);
    return details.substr(r.IsResponse() ? 4 + 1 + 4 + 4 : 4);
}

template <class T>
T* Resp(T* r) {
    r->SetCommandStatus(3);
    r->SetErrorText("bad");
    return r;
}

CVRDateTime Date(short year, short month, short day) { return CVRDateTime(year, month, day, 10, 20, 30); }

CVRDateTimeList* Times(int n) {
    auto* list = new CVRDateTimeList();
    for (int i = 1; i <= n; ++i) list->AddDateTime(new CVRDateTime(Date(2026, 1, static_cast<short>(i))));
    return list;
}

CZQLogMessage* Entry(uint32_t id, int16_t level, const char* text) {
    auto* e = new CZQLogMessage();
    e->SetDBRecordID(id);
    e->m_logDate = Date(2026, 3, 4);
    e->m_level = level;
    e->m_message = text;
    e->m_errorNumber = -7;
    e->m_database = "Main";
    e->m_user = "ann";
    return e;
}

CShadowFolderStubList* Shadows() {
    auto* list = new CShadowFolderStubList();
    list->m_defaultEOLFormat = kEOLMac;
    list->AddShadowFolderStub(
        new CShadowFolderStub("/srv/shadow/a", "Main/src", 9, kFileDateCheckIn, kEOLUnix, true));
    auto* b = new CShadowFolderStub("/srv/shadow/b", "Main", 10, kFileDateModified, kEOLWindowsExtra, false);
    b->m_branch = "Rel";
    list->AddShadowFolderStub(b);
    return list;
}

CMOXProxyServerItem* Proxy(uint32_t id, const char* name) {
    auto* p = new CMOXProxyServerItem();
    p->SetDBRecordID(id);
    p->m_proxyName = name;
    p->m_port = 5000;
    p->m_refreshInterval = 0.25f;
    p->m_maxCacheDiskSpace = 1024.5;
    p->m_preCacheTime = Date(2026, 5, 6);
    p->m_address = "proxy.example";
    p->m_password = "pw";
    p->m_connectionState = CMOXProxyServerItem::kConnectionLost;
    p->m_defaultUsers.AddStringToList("ann");
    p->m_defaultUsers.AddStringToList("bob");
    return p;
}

CMOXDefaultUserOptions* UserDefaults() {
    auto* o = new CMOXDefaultUserOptions(true);
    o->SetBrowser("firefox");
    o->SetPolicy(CMOXDefaultUserOptions::kProxyServer, kUserOptionRequired);
    return o;
}

CMOXOptions* ServerOptions() {
    auto* o = new CMOXOptions();
    o->m_logLevelToServerDb = 4;
    o->m_smtpHost = "mail.example";
    return o;
}

CMOXMainlineOptionsList* MainlineOptions() {
    auto* list = new CMOXMainlineOptionsList();
    auto* m = new CMOXMainlineOptions();
    m->SetMainlineName("Main");
    m->m_smtpHost = "other.example";
    list->AddOptionsToList(m);
    return list;
}

struct Row {
    const char* name;
    std::function<CZQRequest*()> make;
    // For a payload that ends the message: true when the read message holds
    // the complete payload. Every truncation must give false.
    std::function<bool(CZQRequest&)> complete;
};

template <class T, class F>
std::function<bool(CZQRequest&)> Complete(F f) {
    return [f](CZQRequest& r) { return f(dynamic_cast<T&>(r)); };
}

const Row kRows[] = {
    {"1552 options",
     [] {
         auto* r = new CMOXRequestGetMOXOptions();
         r->m_includeMainlineOptions = 1;
         return r;
     },
     nullptr},
    {"1552 response",
     [] {
         auto* r = Resp(new CMOXRequestGetMOXOptionsResp());
         r->m_options.Adopt(ServerOptions());
         r->m_serverOSType = CMOXRequestGetMOXOptionsResp::kServerOSUnixA;
         r->m_timestamps.Adopt(Times(9));
         r->m_mainlineOptions.Adopt(MainlineOptions());
         return r;
     },
     Complete<CMOXRequestGetMOXOptionsResp>([](CMOXRequestGetMOXOptionsResp& r) {
         return r.m_options.Get() != nullptr && r.m_timestamps.Get() != nullptr &&
                r.m_mainlineOptions.Get() != nullptr && r.m_mainlineOptions.Get()->GetCount() == 1;
     })},
    {"1553 store options",
     [] {
         auto* r = new CMOXRequestSetMOXOptions();
         r->m_options.Adopt(ServerOptions());
         return r;
     },
     Complete<CMOXRequestSetMOXOptions>(
         [](CMOXRequestSetMOXOptions& r) { return r.m_options.Get() != nullptr; })},
    {"1582 filtered log",
     [] {
         auto* r = new CMOXGetFilteredServerLog();
         r->m_level = 3;
         r->m_filterKind = 1;
         r->m_pageIndex = 2;
         r->m_entriesPerPage = 500;
         r->m_sortKind = 4;
         r->m_ascending = 1;
         return r;
     },
     nullptr},
    {"1582 response",
     [] {
         auto* r = Resp(new CMOXGetFilteredServerLogResp());
         r->m_totalRecords = 1001;
         r->m_pageIndex = 1;
         r->m_entriesPerPage = 500;
         r->m_pageDates.AddDateTime(new CVRDateTime(Date(2026, 2, 1)));
         r->m_pageDates.AddDateTime(new CVRDateTime(Date(2026, 1, 1)));
         r->m_value16 = -2;
         r->m_value8 = 9;
         r->m_entries.AddLogMessageToList(Entry(5, 2, "disk full"));
         r->m_entries.AddLogMessageToList(Entry(6, 5, "started\nagain"));
         return r;
     },
     Complete<CMOXGetFilteredServerLogResp>([](CMOXGetFilteredServerLogResp& r) {
         return r.m_entries.GetCount() == 2 && r.m_entries.FetchLogMessageAt(2)->m_user == "ann";
     })},
    {"1679 log by range",
     [] {
         auto* r = new CMOXRequestGetFilteredLogByDateTimeRange();
         r->m_from = Date(2026, 1, 1);
         r->m_to = Date(2026, 2, 1);
         r->m_level = 2;
         r->m_filterKind = 2;
         r->m_ascending = 1;
         return r;
     },
     nullptr},
    {"1679 response",
     [] {
         auto* r = Resp(new CMOXRequestGetFilteredLogByDateTimeRangeResp());
         r->m_entries.AddLogMessageToList(Entry(1, 1, "a"));
         r->m_resumeFrom = Date(2026, 1, 15);
         return r;
     },
     Complete<CMOXRequestGetFilteredLogByDateTimeRangeResp>(
         [](CMOXRequestGetFilteredLogByDateTimeRangeResp& r) { return r.m_resumeFrom.IsDateTimeSet(); })},
    {"1583 clear log",
     [] {
         auto* r = new CMOXClearServerLog();
         r->m_cutOff = Date(2025, 12, 31);
         return r;
     },
     nullptr},
    {"1612 shadow list",
     [] {
         auto* r = new CMOXRequestGetShadowFolderStubList();
         r->m_repository = "Main/src";
         r->m_branch = "Main";
         return r;
     },
     nullptr},
    {"1612 response",
     [] {
         auto* r = Resp(new CMOXRequestGetShadowFolderStubListResp());
         r->m_list.Adopt(Shadows());
         return r;
     },
     Complete<CMOXRequestGetShadowFolderStubListResp>(
         [](CMOXRequestGetShadowFolderStubListResp& r) { return r.m_list.Get() != nullptr; })},
    {"1613 add shadow",
     [] {
         auto* r = new CMOXRequestAddShadowFolder();
         r->m_shadowPath = "/srv/s";
         r->m_repository = "Main";
         r->m_branch = "Main";
         r->m_fileDate = kFileDateModified;
         r->m_eolFormat = kEOLMacExtra;
         r->m_recursive = 1;
         r->m_noEOLFormatGiven = 1;
         return r;
     },
     nullptr},
    {"1614 remove shadow",
     [] {
         auto* r = new CMOXRequestRemoveShadowFolder();
         r->m_removeAllOfRepositoryAndBranch = 1;
         r->m_repository = "Main";
         r->m_branch = "Rel";
         return r;
     },
     nullptr},
    {"1618 update shadow",
     [] {
         auto* r = new CMOXRequestUpdateShadowFolder();
         r->m_shadowPath = "/srv/s";
         r->m_eolFormatChanged = 1;
         r->m_eolFormat = kEOLUnix;
         r->m_recursiveChanged = 1;
         r->m_recursive = 1;
         return r;
     },
     nullptr},
    {"1724 proxy list",
     [] {
         auto* r = new CMOXRequestGetProxyServerItemList();
         r->m_proxyName = "east";
         return r;
     },
     nullptr},
    {"1724 response",
     [] {
         auto* r = Resp(new CMOXRequestGetProxyServerItemListResp());
         auto* list = new CMOXProxyServerItemList();
         list->AddProxyServerItem(Proxy(3, "east"));
         list->AddProxyServerItem(Proxy(4, "west"));
         r->m_list.Adopt(list);
         r->m_timestamps.Adopt(Times(9));
         return r;
     },
     Complete<CMOXRequestGetProxyServerItemListResp>([](CMOXRequestGetProxyServerItemListResp& r) {
         return r.m_list.Get() != nullptr && r.m_timestamps.Get() != nullptr;
     })},
    {"1725 change proxy",
     [] {
         auto* r = new CMOXRequestChangeProxyServerItem();
         r->m_isNew = 1;
         r->m_item.Adopt(Proxy(0xFFFFFFFFu, "north"));
         return r;
     },
     Complete<CMOXRequestChangeProxyServerItem>(
         [](CMOXRequestChangeProxyServerItem& r) { return r.m_item.Get() != nullptr; })},
    {"1726 delete proxies",
     [] {
         auto* r = new CMOXRequestSetProxyServerItemDeleted();
         r->m_recordIds.AddUInt32(3);
         r->m_recordIds.AddUInt32(4);
         return r;
     },
     Complete<CMOXRequestSetProxyServerItemDeleted>(
         [](CMOXRequestSetProxyServerItemDeleted& r) { return r.m_recordIds.GetCount() == 2; })},
    {"1792 default options", [] { return new CMOXRequestGetDefaultUserOptions(); }, nullptr},
    {"1792 response",
     [] {
         auto* r = Resp(new CMOXRequestGetDefaultUserOptionsResp());
         r->m_options.Adopt(UserDefaults());
         return r;
     },
     Complete<CMOXRequestGetDefaultUserOptionsResp>(
         [](CMOXRequestGetDefaultUserOptionsResp& r) { return r.m_options.Get() != nullptr; })},
    {"1793 store default options",
     [] {
         auto* r = new CMOXRequestSetDefaultUserOptions();
         r->m_options.Adopt(UserDefaults());
         return r;
     },
     Complete<CMOXRequestSetDefaultUserOptions>(
         [](CMOXRequestSetDefaultUserOptions& r) { return r.m_options.Get() != nullptr; })},
};

}  // namespace

TEST(ServerAdminMessages, EveryMessageRoundTripsThroughTheFactoryAndTruncationsFailCleanly) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CZQRequest> original(row.make());
        original->SetSessionId(77);
        auto written = ToBuffer(*original);
        ASSERT_TRUE(written);
        std::unique_ptr<CZQRequest> back(CZQRequest::ConstructRequestFromBuffer(*written));
        ASSERT_TRUE(back);
        EXPECT_EQ(typeid(*original).name(), typeid(*back).name());
        EXPECT_EQ(written->GetCursor(), written->GetLength());
        EXPECT_EQ(back->GetRequestType(), original->GetRequestType());
        EXPECT_EQ(back->GetSessionId(), 77u);
        if (row.complete) {
            EXPECT_TRUE(row.complete(*back));
        }
        auto again = ToBuffer(*back);
        EXPECT_EQ(tmoxtest::Details(*written), tmoxtest::Details(*again));

        for (uint32_t cut = CZQReqBuffer::kHeaderSize; cut < written->GetLength(); ++cut) {
            CZQReqBuffer part(written->GetHeaderRequestId(), written->GetHeaderRequestType(),
                              written->GetHeaderRequestFlags());
            part.AddDetail(written->GetData() + CZQReqBuffer::kHeaderSize, cut - CZQReqBuffer::kHeaderSize);
            std::unique_ptr<CZQRequest> partial(CZQRequest::ConstructRequestFromBuffer(part));
            ASSERT_TRUE(partial);
            if (row.complete) {
                EXPECT_FALSE(row.complete(*partial)) << "cut at " << cut;
            }
        }
    }
}

TEST(ServerAdminMessages, OperationsWithoutAResponseClassGetAPlainResponse) {
    const uint16_t types[] = {1553, 1583, 1613, 1614, 1618, 1725, 1726, 1793};
    for (uint16_t type : types) {
        SCOPED_TRACE(type);
        EXPECT_EQ(nullptr, CZQRequestFactory::Find(CZQRequestFactory::kResponse, type));
        EXPECT_NE(nullptr, CZQRequestFactory::Find(CZQRequestFactory::kRequest, type));
        CZQRequestResponse plain(type);
        plain.SetCommandStatus(118);
        auto b = ToBuffer(plain);
        std::unique_ptr<CZQRequest> back(CZQRequest::ConstructRequestFromBuffer(*b));
        ASSERT_TRUE(back);
        EXPECT_EQ(typeid(CZQRequestResponse), typeid(*back));
        EXPECT_EQ(118, static_cast<CZQRequestResponse&>(*back).GetCommandStatus());
    }
}

TEST(ServerAdminMessages, DefaultAndEdgeWireForms) {
    const std::string zero8(8, '\0');
    auto u32 = [](uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    const std::string empty = u32(0);
    struct {
        const char* name;
        std::function<CZQRequest*()> make;
        std::string fields;
    } const rows[] = {
        {"delete all carries an unset cut-off",
         [] {
             auto* r = new CMOXClearServerLog();
             r->m_deleteAll = 1;
             return r;
         },
         std::string("\x01\x00", 2) + zero8},
        {"a refresh carries only the path and the refresh byte",
         [] {
             auto* r = new CMOXRequestUpdateShadowFolder();
             r->m_shadowPath = "/s";
             r->m_refreshNow = 1;
             return r;
         },
         u32(2) + "/s" + empty + empty + std::string("\x01\x00", 2) + empty + std::string(1, '\0') + empty +
             std::string(2, '\0')},
        {"no ids: item size 4 and count 0", [] { return new CMOXRequestSetProxyServerItemDeleted(); },
         u32(4) + u32(0)},
        {"the range request sorts by date", [] { return new CMOXRequestGetFilteredLogByDateTimeRange(); },
         std::string(1, '\0') + zero8 + std::string(1, '\0') + zero8 + u32(0) + u32(0) +
             std::string("\x01\x00\x00", 3)},
        {"the default options request has no fields", [] { return new CMOXRequestGetDefaultUserOptions(); },
         ""},
        {"options reply with nothing present",
         [] {
             auto* r = new CMOXRequestGetMOXOptionsResp();
             r->m_serverOSType = 3;
             return r;
         },
         std::string(1, '\0') + u32(3) + std::string(2, '\0')},
        {"proxy reply with nothing present", [] { return new CMOXRequestGetProxyServerItemListResp(); },
         std::string(2, '\0')},
        {"store options without a record", [] { return new CMOXRequestSetMOXOptions(); },
         std::string(1, '\0')},
        {"store default options without a record", [] { return new CMOXRequestSetDefaultUserOptions(); },
         std::string(1, '\0')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CZQRequest> r(row.make());
        EXPECT_EQ(row.fields, OwnFields(*r));
    }
}

TEST(ServerAdminMessages, AnOptionsReplyWithoutPayloadsKeepsTheOperatingSystemType) {
    CMOXRequestGetMOXOptionsResp out;
    out.m_serverOSType = CMOXRequestGetMOXOptionsResp::kServerOSNTEventLog;
    auto b = ToBuffer(out);
    std::unique_ptr<CZQRequest> back(CZQRequest::ConstructRequestFromBuffer(*b));
    auto& in = dynamic_cast<CMOXRequestGetMOXOptionsResp&>(*back);
    EXPECT_EQ(nullptr, in.m_options.Get());
    EXPECT_EQ(1, in.m_serverOSType);
    EXPECT_EQ(nullptr, in.m_timestamps.Get());
    EXPECT_EQ(nullptr, in.m_mainlineOptions.Get());
}

// A sender's record stays the sender's; a message that read a record owns it
// until a caller takes it out.
TEST(ServerAdminMessages, RecordsAreOwnedOnlyWhenReadAndTakingThemOutEndsOwnership) {
    struct {
        const char* name;
        // Lends a record of the sender's to a new message and destroys the
        // message; the record must still be usable afterwards.
        std::function<void()> lend;
        // A message with a record of its own, read back; takes the record out
        // and destroys the message; the taken record must still be usable.
        std::function<void()> take;
    } const rows[] = {
        {"1553",
         [] {
             std::unique_ptr<CMOXOptions> mine(ServerOptions());
             {
                 CMOXRequestSetMOXOptions r;
                 r.m_options.Set(mine.get());
                 EXPECT_FALSE(r.m_options.IsOwned());
                 ToBuffer(r);
             }
             EXPECT_EQ("mail.example", std::string(mine->m_smtpHost.GetSafeStringPtr()));
         },
         [] {
             CMOXRequestSetMOXOptions out;
             out.m_options.Adopt(ServerOptions());
             auto b = ToBuffer(out);
             std::unique_ptr<CMOXOptions> taken;
             {
                 std::unique_ptr<CZQRequest> in(CZQRequest::ConstructRequestFromBuffer(*b));
                 auto& r = dynamic_cast<CMOXRequestSetMOXOptions&>(*in);
                 EXPECT_TRUE(r.m_options.IsOwned());
                 taken.reset(r.m_options.Take());
                 EXPECT_EQ(nullptr, r.m_options.Get());
             }
             ASSERT_TRUE(taken);
             EXPECT_EQ(4, taken->m_logLevelToServerDb);
         }},
        {"1552", nullptr,
         [] {
             CMOXRequestGetMOXOptionsResp out;
             out.m_options.Adopt(ServerOptions());
             out.m_timestamps.Adopt(Times(9));
             out.m_mainlineOptions.Adopt(MainlineOptions());
             auto b = ToBuffer(out);
             std::unique_ptr<CMOXOptions> options;
             std::unique_ptr<CMOXMainlineOptionsList> mainlines;
             {
                 CMOXRequestGetMOXOptionsResp in;
                 in.ConvertBufferToRequest(*b);
                 EXPECT_TRUE(in.m_options.IsOwned());
                 EXPECT_TRUE(in.m_timestamps.IsOwned());
                 options.reset(in.m_options.Take());
                 mainlines.reset(in.m_mainlineOptions.Take());
                 EXPECT_FALSE(in.m_options.IsOwned());
             }  // the timestamps stay with the response and go with it
             ASSERT_TRUE(options && mainlines);
             EXPECT_EQ("other.example",
                       std::string(mainlines->FetchOptionsAt(1)->m_smtpHost.GetSafeStringPtr()));
         }},
        {"1725",
         [] {
             std::unique_ptr<CMOXProxyServerItem> mine(Proxy(8, "mine"));
             {
                 CMOXRequestChangeProxyServerItem r;
                 r.m_item.Set(mine.get());
                 ToBuffer(r);
             }
             EXPECT_EQ(8u, mine->GetDBRecordID());
         },
         [] {
             CMOXRequestChangeProxyServerItem out;
             out.m_item.Adopt(Proxy(8, "mine"));
             auto b = ToBuffer(out);
             std::unique_ptr<CMOXProxyServerItem> taken;
             {
                 CMOXRequestChangeProxyServerItem in;
                 in.ConvertBufferToRequest(*b);
                 EXPECT_TRUE(in.m_item.IsOwned());
                 // Reading again first lets go of the record it owns.
                 b->ResetCursor();
                 in.ConvertBufferToRequest(*b);
                 taken.reset(in.m_item.Take());
             }
             ASSERT_TRUE(taken);
             EXPECT_EQ(2u, taken->m_defaultUsers.GetCount());
         }},
        {"1724", nullptr,
         [] {
             CMOXRequestGetProxyServerItemListResp out;
             out.m_list.Adopt(new CMOXProxyServerItemList())->AddProxyServerItem(Proxy(1, "p"));
             auto b = ToBuffer(out);
             std::unique_ptr<CMOXProxyServerItemList> taken;
             {
                 CMOXRequestGetProxyServerItemListResp in;
                 in.ConvertBufferToRequest(*b);
                 b->ResetCursor();
                 in.ConvertBufferToRequest(*b);
                 taken.reset(in.m_list.Take());
             }
             ASSERT_TRUE(taken);
             EXPECT_EQ(1u, taken->GetCount());
         }},
        {"1612", nullptr,
         [] {
             CMOXRequestGetShadowFolderStubListResp out;
             out.m_list.Adopt(Shadows());
             auto b = ToBuffer(out);
             std::unique_ptr<CShadowFolderStubList> taken;
             {
                 CMOXRequestGetShadowFolderStubListResp in;
                 in.ConvertBufferToRequest(*b);
                 taken.reset(in.m_list.Take());
             }
             ASSERT_TRUE(taken);
             EXPECT_EQ(kEOLMac, taken->m_defaultEOLFormat);
             EXPECT_EQ(2u, taken->GetCount());
         }},
        {"1793",
         [] {
             std::unique_ptr<CMOXDefaultUserOptions> mine(UserDefaults());
             {
                 CMOXRequestSetDefaultUserOptions r;
                 r.m_options.Set(mine.get());
                 ToBuffer(r);
             }
             EXPECT_EQ(kUserOptionRequired, mine->GetPolicy(CMOXDefaultUserOptions::kProxyServer));
         },
         [] {
             CMOXRequestGetDefaultUserOptionsResp out;
             out.m_options.Adopt(UserDefaults());
             auto b = ToBuffer(out);
             std::unique_ptr<CMOXDefaultUserOptions> taken;
             {
                 CMOXRequestGetDefaultUserOptionsResp in;
                 in.ConvertBufferToRequest(*b);
                 EXPECT_TRUE(in.m_options.IsOwned());
                 taken.reset(in.m_options.Take());
             }
             ASSERT_TRUE(taken);
             EXPECT_EQ(kUserOptionRequired, taken->GetPolicy(CMOXDefaultUserOptions::kProxyServer));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.lend) row.lend();
        if (row.take) row.take();
    }
}

// Entries a caller keeps are taken out of the reply's list, which then only
// skips their slots.
TEST(ServerAdminMessages, LogEntriesTakenOutOfAReplyOutliveIt) {
    CMOXGetFilteredServerLogResp out;
    out.m_entries.AddLogMessageToList(Entry(1, 2, "first"));
    out.m_entries.AddLogMessageToList(Entry(2, 3, "second"));
    out.m_totalRecords = 1001;
    out.m_entriesPerPage = 500;
    EXPECT_EQ(3u, out.GetPageCount());
    auto b = ToBuffer(out);
    std::unique_ptr<CZQLogMessage> kept;
    {
        CMOXGetFilteredServerLogResp in;
        in.ConvertBufferToRequest(*b);
        ASSERT_EQ(2u, in.m_entries.GetCount());
        kept.reset(in.m_entries.TakeLogMessageAt(2));
        EXPECT_EQ(nullptr, in.m_entries.FetchLogMessageAt(2));
    }
    ASSERT_TRUE(kept);
    EXPECT_EQ("second", std::string(kept->m_message.GetSafeStringPtr()));
}
