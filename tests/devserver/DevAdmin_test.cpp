// The development server's server options and default user options handlers
// through the client's transport.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "protocol/CMOXRequestDefaultUserOptions.h"
#include "protocol/CMOXRequestServerOptions.h"
#include "protocol/CZQSocket.h"
#include "protocol/ZQConnectUtils.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Each test runs on a fixture of its own: a seeded server, a socket logged on as ann, and the
// session id that Send stamps on every request.
class DevAdminTest : public ::testing::Test {
protected:
    // The order is fixed: the port is read after Start, Logon needs the connected socket, and its
    // result carries the session id. A failed ASSERT here makes GoogleTest skip the test body.
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw"})) << m_server.error();
        ZQConnectOptions o;
        o.host = "127.0.0.1";
        o.port = m_server.port();
        o.clientKind = 14;
        o.replyTimeout = 20;
        ZQSessionResult result;
        ASSERT_TRUE(ZQConnectUtils::Connect(m_socket, o, result)) << Text(result.errorText);
        ZQLogonOptions logon;
        logon.userName = "ann";
        logon.password = "pw";
        ASSERT_TRUE(ZQConnectUtils::Logon(m_socket, logon, false, result)) << Text(result.errorText);
        m_session = result.sessionId;
    }

    // Returns the raw status, 0 for success, so a test can also expect a refusal; the error text
    // only goes to stderr. The fresh request id lets one request object be sent again.
    uint8_t Send(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply) {
        request.SetSessionId(m_session);
        request.SetRequestId(CZQRequest::GenerateRequestId());
        CZQString error;
        uint8_t status = ZQConnectUtils::Exchange(m_socket, request, 20, reply, error);
        if (status) std::cerr << "exchange: " << Text(error) << "\n";
        return status;
    }

    // Members are destroyed in reverse order, so the socket goes before the server it talks to.
    tmoxtest::DevServer m_server;
    CZQSocket m_socket;
    uint32_t m_session = 0;
};

}  // namespace

TEST_F(DevAdminTest, StoredServerOptionsComeBackWithTheirChangeTime) {
    CMOXRequestGetMOXOptions ask;
    std::unique_ptr<CZQRequestResponse> reply;
    ASSERT_EQ(0, Send(ask, reply));
    auto* first = dynamic_cast<CMOXRequestGetMOXOptionsResp*>(reply.get());
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, first->m_options.Get());
    ASSERT_NE(nullptr, first->m_timestamps.Get());
    EXPECT_EQ(9u, first->m_timestamps.Get()->GetCount());
    EXPECT_EQ(nullptr, first->m_mainlineOptions.Get());  // not asked for
    EXPECT_EQ(2, first->m_serverOSType);
    // The test owns the options from here on, but the reply must stay alive: its timestamps are
    // compared at the end.
    std::unique_ptr<CMOXOptions> options(first->m_options.Take());

    options->m_smtpHost = "mail.example";
    CMOXRequestSetMOXOptions store;
    store.m_options.Set(options.get());
    std::unique_ptr<CZQRequestResponse> stored;
    ASSERT_EQ(0, Send(store, stored));

    CMOXRequestSetMOXOptions empty;
    std::unique_ptr<CZQRequestResponse> refused;
    // A store without options is refused, and the read below still finds "mail.example", so the
    // refusal left the stored options as they were.
    EXPECT_EQ(16, Send(empty, refused));

    CMOXRequestGetMOXOptions again;
    again.m_includeMainlineOptions = 1;
    std::unique_ptr<CZQRequestResponse> second;
    ASSERT_EQ(0, Send(again, second));
    auto* back = dynamic_cast<CMOXRequestGetMOXOptionsResp*>(second.get());
    ASSERT_NE(nullptr, back);
    ASSERT_NE(nullptr, back->m_options.Get());
    EXPECT_EQ("mail.example", Text(back->m_options.Get()->m_smtpHost));
    EXPECT_NE(nullptr, back->m_mainlineOptions.Get());
    // Equal times pass too, since the first read and the store can fall within the same clock
    // tick.
    EXPECT_TRUE(*back->m_timestamps.Get()->GetDateTimePtr(3) >=
                *first->m_timestamps.Get()->GetDateTimePtr(3));
}

TEST_F(DevAdminTest, StoredDefaultUserOptionsComeBack) {
    CMOXDefaultUserOptions mine(true);
    mine.SetBrowser("lynx");
    mine.SetPolicy(CMOXDefaultUserOptions::kGetFiles, kUserOptionRequired);
    CMOXRequestSetDefaultUserOptions store;
    // The request gets the address of a local object, so mine is declared first and outlives
    // store.
    store.m_options.Set(&mine);
    std::unique_ptr<CZQRequestResponse> stored;
    ASSERT_EQ(0, Send(store, stored));

    CMOXRequestGetDefaultUserOptions ask;
    std::unique_ptr<CZQRequestResponse> reply;
    ASSERT_EQ(0, Send(ask, reply));
    auto* answer = dynamic_cast<CMOXRequestGetDefaultUserOptionsResp*>(reply.get());
    ASSERT_NE(nullptr, answer);
    ASSERT_NE(nullptr, answer->m_options.Get());
    EXPECT_EQ(kUserOptionRequired, answer->m_options.Get()->GetPolicy(CMOXDefaultUserOptions::kGetFiles));
    EXPECT_EQ("lynx", Text(answer->m_options.Get()->GetBrowser()));
}
