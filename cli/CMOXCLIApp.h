// CMOXCLIApp: the application object of tmox. One process runs one command
// line: Main looks the command up, lets it parse its arguments, connects at
// most once for a server-related command, runs it and prints its buffers.
#pragma once

#include <cstdint>
#include <memory>

#include "cli/CMOXCLIExchange.h"
#include "foundation/text/CZQString.h"

class CZQStringList;
class CMOXCLICommand;
class CZQSocket;
class CZQSocketInd;
class CZQRequest;
class CZQRequestResponse;
class CZQRequestStatusResponse;

// The command line connects as this client kind (its protocol version is
// 25617).
constexpr uint16_t kCLIClientKind = 14;
// Seconds to wait for a reply unless the client settings say otherwise.
constexpr uint32_t kCLIReplyTimeoutSeconds = 120;

class CMOXCLIApp {
public:
    CMOXCLIApp();  // defined with the command type complete
    virtual ~CMOXCLIApp();
    CMOXCLIApp(const CMOXCLIApp&) = delete;
    CMOXCLIApp& operator=(const CMOXCLIApp&) = delete;

    // list: 1 the program, 2 the command name, 3 on its arguments. Returns the
    // process exit code (0 or 1).
    int Main(const CZQStringList& list);
    // Connects on first use, runs a parsed server-related command and prints
    // its buffers; returns the exit code.
    int ProcessCommand(CMOXCLICommand* command);
    // Writes a batch command's output; false when the command is not a batch.
    bool ProcessBatchMessage(CMOXCLICommand* command) const;
    // The general help, to standard error when toStderr is set; no line end.
    void OutputTMOXHelp(bool toStderr) const;
    // "help" or "--help" as the command (list as for Main): without a name
    // after it the general help, with a command's name that command's help
    // (what its -h shows), both on standard output with exit code 0. A name
    // that is no command is answered as Main answers it (exit code 1).
    int AnswerHelpRequest(const CZQStringList& list);

    // Connects and logs on with the command's settings: status, error text and
    // the exit code of a failed connection.
    int Connect(CMOXCLICommand& command, uint8_t& status, CZQString& errorText);
    // The connect-and-logon sequence; returns the status byte (0 = logged on).
    // exitCode becomes 1 only when the TCP connection could not be made.
    uint8_t Connect(const CZQString& address, const CZQString& user, const CZQString& password, int port,
                    const CZQString& publicKey, const CZQString& machine, const CZQString& description,
                    bool compression, bool singleSignOn, bool externalAuth, const CZQString& externalAuthDir,
                    CZQString& errorText, int& exitCode);
    uint8_t Connect(const CZQString& address, const CZQString& user, const CZQString& password, int port,
                    const CZQString& publicKey, const CZQString& machine, const CZQString& description,
                    bool compression, bool singleSignOn, bool externalAuth, const CZQString& externalAuthDir,
                    CZQString& errorText);
    void DisconnectAndCloseSocket();
    // Ends the session: when connected, sends the logoff and waits for the
    // reply (whatever it holds); the session cookie is then none, connected
    // or not.
    void LogoutFromServer();
    // The client kind the connect requests carry (kCLIClientKind unless set).
    void SetClientKind(uint16_t kind) { m_clientKind = kind; }

    // Sends a request with the session cookie and waits for its reply. True
    // when the request succeeded; the caller then owns *reply. On failure the
    // status byte and the text say why; a failed reply is handed back only
    // when keepFailedReply is set. callback null: StatusCallbackFunc.
    bool SendRequestAndReceiveResponse(CZQRequest* request, CZQRequestResponse** reply, CZQString& errorText,
                                       uint8_t* status = nullptr, void (*callback)(CZQRequestStatusResponse*) = nullptr,
                                       bool keepFailedReply = false);
    bool SendRequestAndCheckStatus(CZQRequest* request, CZQString& errorText, uint8_t* status);
    // The judgement of a whole reply: kNone when it answers the request (type
    // and id) without its failure flag; kServerError with the reply's status
    // and text when the flag is set; kNotForRequest with status 16 otherwise.
    static CMOXCLIExchangeFailure JudgeReply(const CZQRequest& request, const CZQRequestResponse& reply,
                                             uint8_t& status, CZQString& replyText);
    // Sends without waiting (callback null: StatusCallbackFuncAuthOnly);
    // false only when sending failed.
    bool SendRequestDontWaitForResponse(CZQRequest* request, CZQString& errorText, uint8_t* status,
                                        void (*callback)(CZQRequestStatusResponse*) = nullptr);
    // Receives the reply of a request sent with SendRequestDontWaitForResponse.
    bool ReceiveResponseForRequest(CZQRequest* request, CZQRequestResponse** reply, CZQString& errorText,
                                   uint8_t* status, void (*callback)(CZQRequestStatusResponse*) = nullptr);
    void GetDefaultErrorTextForCmdStatus(uint8_t status, CZQString& text) const;
    // True once an exchange lost the connection: its failure has been told
    // and later exchanges fail without a text of their own.
    bool ConnectionLost() const { return m_connectionLost; }
    bool GetProxyErrorOccurred() const;
    CZQString GetProxyErrorMessage() const;

    uint32_t GetSessionCookie() const { return m_sessionCookie; }
    const CZQString& GetLogonUserName() const { return m_logonUserName; }
    CZQSocket& Socket() { return *m_socket; }

    // Settings of the connection that are not connection arguments: the
    // downgrade permission, the reply timeout and the command being run (the
    // password-change command runs with an expired password).
    void SetAllowInsecureDowngrade(bool allowed) { m_allowInsecureDowngrade = allowed; }
    void SetReplyTimeout(uint32_t seconds) { m_replyTimeout = seconds ? seconds : kCLIReplyTimeoutSeconds; }
    void SetCommandName(const CZQString& name) { m_commandName = name; }

    static const char* GetClientVersionText();  // "2018.2.0 Build 06 (Linux/x86-64)" on this platform
    static const char* GetGeneralHelpText();

private:
    // Steps 3 to 6 of an exchange (receive, judge, report).
    // failure (when given) says how it went.
    bool ReceiveAndJudge(CZQRequest* request, CZQRequestResponse** reply, CZQString& errorText,
                         uint8_t* status, void (*callback)(CZQRequestStatusResponse*), bool keepFailedReply,
                         CMOXCLIExchangeFailure* failure);
    // Why an exchange got no reply, in words a user can act on: the server's
    // address and what the connection did (closed, silent, failed). Marks the
    // connection lost and closes it.
    enum LostHint { kLostUnknown, kLostSilent, kLostClosed };
    CZQString DescribeLostConnection(bool sending, LostHint hint = kLostUnknown);
    // The logon on a connected socket; returns the status byte.
    uint8_t Logon(const CZQString& user, const CZQString& password, const CZQString& machine,
                  const CZQString& description, bool singleSignOn, bool externalAuth,
                  const CZQString& externalAuthDir, CZQString& errorText);

    std::unique_ptr<CZQSocket> m_socket;
    uint32_t m_sessionCookie = 0xFFFFFFFF;
    uint16_t m_clientKind = kCLIClientKind;
    CZQString m_logonUserName;
    CZQString m_commandName;
    bool m_allowInsecureDowngrade = false;
    bool m_connectionLost = false;
    CZQString m_serverAddress;
    int m_serverPort = 0;
    uint32_t m_replyTimeout = kCLIReplyTimeoutSeconds;
    // A local command's object lives as long as the application.
    std::unique_ptr<CMOXCLICommand> m_localCommand;
};

extern CMOXCLIApp theCLIapp;

// The socket on which the status callbacks answer re-authentication calls.
extern CZQSocketInd* g_pAuthCallbackSocket;
// The single sign-on service target that the server named during this run.
extern CZQString sTargetForSSO;

// Called by the socket for every interim status message of a request:
// progress texts go to standard error; a re-authentication call is answered.
void StatusCallbackFunc(CZQRequestStatusResponse* message);
// Only answers re-authentication calls.
void StatusCallbackFuncAuthOnly(CZQRequestStatusResponse* message);

// Builds the argument list of main: every argument as UTF-8 text, without the
// words "+u" and "+u-" (either case).
void BuildCLIArgumentList(int argc, const char* const* argv, CZQStringList& list);
