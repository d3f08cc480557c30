// CMOXAPIApp: the process-wide state of the programming interface around the
// command line's one application object (theCLIapp): the application mutex
// that every connect, disconnect and command run holds whole, the last-error
// detail (guarded by a lock of its own), the parameters of the connect that
// made the session, and the library's run of a command (no console, no
// settings, client kind 36, replies of the interface's message types only).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "foundation/files/CZQMutex.h"
#include "foundation/text/CZQString.h"

class CMOXCLICommand;

// The client kind the interface connects as.
constexpr uint16_t kAPIClientKind = 36;

// The texts of the interface's own codes.
extern const char* const kAPIInvalidParameterText;   // "Invalid parameter."
extern const char* const kAPIContextNotInitText;     // "Context not intialized."
extern const char* const kAPICookieMismatchText;     // "Cookie value in context does not match ..."

class CMOXAPIApp {
public:
    // The one instance; made (and the console silenced) at first use.
    static CMOXAPIApp& Instance();

    // Holds the application mutex for a scope (recursive).
    class Lock {
    public:
        Lock();
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        bool Held() const { return m_held; }

    private:
        bool m_held;
    };

    // ---- the last-error detail ----
    void SetLastError(const std::string& text);
    void ClearLastError() { SetLastError(std::string()); }
    std::string LastError() const;

    // The session cookie (0xFFFFFFFF without a session), read under the mutex.
    uint32_t SessionCookie();

    // The body of the connect functions: 0, a negative code of the
    // interface, or the connect's status. keyFile, when not empty, names the
    // file holding the server's public key text.
    int Connect(const std::string& host, int port, const std::string& keyFile, std::string user,
                std::string password, bool singleSignOn, bool compression, int32_t& cookie);
    // Logs out the session of cookie (when the connection holds it) and
    // closes the connection.
    void Disconnect(uint32_t cookie);
    // The library's run of a command under the mutex: 0, or 1 when it failed
    // (no session, a refused comment or the command's failure).
    int ProcessCommand(CMOXCLICommand& command);

    // The computer name sent at logon: the host name (its first 250
    // characters) followed by "_API"; "API" without a host name.
    static CZQString ComputerName();
    // The user name of the last connect that made a session; empty after a
    // single-sign-on connect (the name "+", or the single-sign-on flag
    // beside a name).
    std::string ConnectedUserName() const;

private:
    CMOXAPIApp();
    // The parameters of the connect that made the session.
    void KeepSessionParameters(const std::string& host, int port, const std::string& keyFile,
                               const std::string& user, bool singleSignOn, bool compression);
    // At unload: the session is logged out and the connection closed.
    ~CMOXAPIApp();
    CZQMutex m_mutex;
    mutable std::mutex m_stateLock;  // the detail and the connect parameters
    std::string m_lastError;
    std::string m_host, m_port, m_user, m_keyFile;
    bool m_singleSignOn = false;
    bool m_compression = false;
};
