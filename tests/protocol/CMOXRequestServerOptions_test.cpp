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
#include "protocol/CZQReqBuffer.h"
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
    list->AddShadowFolderStub(new CShadowFolderStub("/srv/shadow/a", "Main/src", 9, kFileDateCheckIn, kEOLUnix, true));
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
     Complete<CMOXRequestSetMOXOptions>([](CMOXRequestSetMOXOptions& r) { return r.m_options.Get() != nullptr; })},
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
     Complete<CMOXRequestGetFilteredLogByDateTimeRangeResp>([](CMOXRequestGetFilteredLogByDateTimeRangeResp& r) {
         return r.m_resumeFrom.IsDateTimeSet();
     })},
    {"1583 clear log",
     [] {
         auto* r = new CMOXClearServerLog();
         r->m_cutOff = Date(2025, 12, 31);
         return r;
     },
     nullptr},
    {"1612 shadow list", [] {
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
    {"1724 proxy list", [] {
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
