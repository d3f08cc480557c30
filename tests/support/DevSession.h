// A session with a running devserver through the client's own transport:
// connected, logged on as a user, and requests exchanged in it. The logon
// reply is kept for what it carries (the user's security, the cache
// timestamps).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "protocol/CMOXRequestLogon.h"
#include "protocol/CZQSocket.h"
#include "protocol/ZQConnectUtils.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"

namespace tmoxtest {

struct DevSession {
    // False with the connection's or the logon's text in error.
    bool Open(const DevServer& server, const char* user, const char* password) {
        ZQConnectOptions o;
        o.host = "127.0.0.1";
        o.port = server.port();
        o.clientKind = 14;
        o.replyTimeout = 20;
        ZQSessionResult result;
        if (!ZQConnectUtils::Connect(socket, o, result)) return error = Text(result.errorText), false;
        ZQLogonOptions logon;
        logon.userName = user;
        logon.password = password;
        if (!ZQConnectUtils::Logon(socket, logon, false, result)) return error = Text(result.errorText), false;
        session = result.sessionId;
        logonReply = std::move(result.logonReply);
        socket.SetTempFilePrefix(CZQString::fromUTF8(files.path().c_str()));
        return true;
    }

    // The exchange's status; on a failure the reply's text is in error.
    uint8_t Send(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply) {
        request.SetSessionId(session);
        request.SetRequestId(CZQRequest::GenerateRequestId());
        CZQString text;
        const uint8_t status = ZQConnectUtils::Exchange(socket, request, 20, reply, text);
        error = Text(text);
        return status;
    }

    CZQSocket socket;
    uint32_t session = 0;
    std::unique_ptr<CMOXRequestCompleteLogonResp> logonReply;
    std::string error;
    TempDir files;  // where received file contents are kept
};

}  // namespace tmoxtest
