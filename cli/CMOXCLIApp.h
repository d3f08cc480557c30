// CMOXCLIApp: the application object of tmox. One process runs one command
// line: Main looks the command up, lets it parse its arguments, connects at
// most once for a server-related command, runs it and prints its buffers.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"

class CZQStringList;
class CMOXCLICommand;
class CMOXComms;
class CZQSocket;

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

    void GetDefaultErrorTextForCmdStatus(uint8_t status, CZQString& text) const;
    // True once an exchange lost the connection: its failure has been told
    // and later exchanges fail without a text of their own.
    bool ConnectionLost() const;
    bool GetProxyErrorOccurred() const;
    CZQString GetProxyErrorMessage() const;

    uint32_t GetSessionCookie() const;
    const CZQString& GetLogonUserName() const { return m_logonUserName; }
    // The connection: every command's exchanges go through it.
    CMOXComms& Comms() { return *m_comms; }
    // Its socket (made when there is none yet).
    CZQSocket& Socket();

    // Settings of the connection that are not connection arguments: the
    // downgrade permission, the reply timeout and the command being run (the
    // password-change command runs with an expired password).
    void SetAllowInsecureDowngrade(bool allowed) { m_allowInsecureDowngrade = allowed; }
    void SetReplyTimeout(uint32_t seconds) { m_replyTimeout = seconds ? seconds : kCLIReplyTimeoutSeconds; }
    void SetCommandName(const CZQString& name) { m_commandName = name; }

    static const char* GetClientVersionText();  // "2018.2.0 Build 06 (Linux/x86-64)" on this platform
    static const char* GetGeneralHelpText();

private:
    std::unique_ptr<CMOXComms> m_comms;
    uint16_t m_clientKind = kCLIClientKind;
    CZQString m_logonUserName;
    CZQString m_commandName;
    bool m_allowInsecureDowngrade = false;
    uint32_t m_replyTimeout = kCLIReplyTimeoutSeconds;
    // A local command's object lives as long as the application.
    std::unique_ptr<CMOXCLICommand> m_localCommand;
};

extern CMOXCLIApp theCLIapp;

// Builds the argument list of main: every argument as UTF-8 text, without the
// words "+u" and "+u-" (either case).
void BuildCLIArgumentList(int argc, const char* const* argv, CZQStringList& list);
