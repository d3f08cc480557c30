#include "api/CMOXAPIApp.h"

#include <sys/stat.h>
#include <unistd.h>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLICommand.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/vr_outstream.h"
#include "api/CMOXAPICommandFactory.h"
#include "api/CMOXAPIRequestFactory.h"

const char* const kAPIInvalidParameterText = "Invalid parameter.";
const char* const kAPIContextNotInitText = "Context not intialized.";
const char* const kAPICookieMismatchText = "Cookie value in context does not match session cookie for login.";

namespace {

constexpr uint32_t kNoSession = 0xFFFFFFFFu;
// A key file is a few hundred bytes; anything far larger is not one.
constexpr int64_t kMaxKeyFileBytes = 65536;

CZQString Z(const std::string& s) {
    CZQString out;
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned>(s.size()));
    return out;
}

// The key text of a key file, surrounding white space removed; false when it
// cannot be read.
bool ReadKeyFile(const std::string& path, CZQString& key) {
    CZQString text;
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxKeyFileBytes ||
        !text.LoadFromFile(Z(path), nullptr, nullptr))
        return false;
    text.StripWhiteSpace();
    key = text;
    return !key.IsEmpty();
}

}  // namespace

CMOXAPIApp& CMOXAPIApp::Instance() {
    static CMOXAPIApp app;
    return app;
}

CMOXAPIApp::CMOXAPIApp() : m_mutex("CMOXCLIApp::m_Mutex") {
    // A library never reads standard input nor writes to the console.
    vr_outstream::SetSilent(true);
    CMOXCLIParseUtils::SetConsoleInput(-1);
    CMOXCLICommand::SetInterfaceComputerName(ComputerName());
    theCLIapp.SetClientKind(kAPIClientKind);
    MOXAPIRestrictRequestFactory();
    MOXAPIRestrictCommandFactory();
}

CMOXAPIApp::~CMOXAPIApp() {
    if (theCLIapp.GetSessionCookie() != kNoSession) Disconnect(theCLIapp.GetSessionCookie());
}

CMOXAPIApp::Lock::Lock() : m_held(Instance().m_mutex.Lock(kZQWaitForever)) {}

CMOXAPIApp::Lock::~Lock() {
    if (m_held) Instance().m_mutex.Unlock();
}

void CMOXAPIApp::SetLastError(const std::string& text) {
    std::lock_guard<std::mutex> guard(m_stateLock);
    m_lastError = text;
}

std::string CMOXAPIApp::LastError() const {
    std::lock_guard<std::mutex> guard(m_stateLock);
    return m_lastError;
}

std::string CMOXAPIApp::ConnectedUserName() const {
    std::lock_guard<std::mutex> guard(m_stateLock);
    return m_user;
}

uint32_t CMOXAPIApp::SessionCookie() {
    Lock lock;
    return lock.Held() ? theCLIapp.GetSessionCookie() : kNoSession;
}

CZQString CMOXAPIApp::ComputerName() {
    char host[256] = {0};
    if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return CZQString("API");
    std::string name(host);
    if (name.size() > 250) name.resize(250);
    return Z(name + "_API");
}

int CMOXAPIApp::Connect(const std::string& host, int port, const std::string& keyFile, std::string user,
                        std::string password, bool singleSignOn, bool compression, int32_t& cookie) {
    if (user == "+") {
        singleSignOn = true;
        user.clear();
        password.clear();
    }
    std::string detail;
    if (host.empty()) detail = "Invalid hostname.";
    if (user.empty() && !singleSignOn) detail = "Invalid username.";
    if (port < 1 || port > 65535) detail = "Invalid port.";
    if (!detail.empty()) {
        SetLastError(detail);
        return -100;
    }
    CZQString key;
    if (!keyFile.empty() && !ReadKeyFile(keyFile, key)) {
        SetLastError("The server key file cannot be read.");
        return -100;
    }
    Lock lock;
    if (!lock.Held()) return 1;
    if (theCLIapp.GetSessionCookie() != kNoSession) return -107;
    CZQString errorText;
    const uint8_t status = theCLIapp.Connect(Z(host), Z(user), Z(password), port, key, ComputerName(), CZQString(),
                                             compression, singleSignOn, false, CZQString(), errorText);
    SetLastError(errorText.GetSafeStringPtr());
    if (status != 0) {
        Disconnect(theCLIapp.GetSessionCookie());
        return status;
    }
    KeepSessionParameters(host, port, keyFile, user, singleSignOn, compression);
    cookie = static_cast<int32_t>(theCLIapp.GetSessionCookie());
    return 0;
}

void CMOXAPIApp::KeepSessionParameters(const std::string& host, int port, const std::string& keyFile,
                                       const std::string& user, bool singleSignOn, bool compression) {
    // Kept only for the session a connect made: a refused connect (its
    // parameters, a second connect, the server's no) leaves the live
    // session's user, who owns its workspace branches and is their
    // owners' default. A single-sign-on session has no user name of its
    // own: "+" or a name given beside the flag is not its user.
    std::lock_guard<std::mutex> guard(m_stateLock);
    m_host = host;
    m_port = std::to_string(port);
    m_user = singleSignOn ? std::string() : user;
    m_keyFile = keyFile;
    m_singleSignOn = singleSignOn;
    m_compression = compression;
}

void CMOXAPIApp::Disconnect(uint32_t cookie) {
    Lock lock;
    // Only the session the connection holds is logged out.
    if (cookie == theCLIapp.GetSessionCookie()) theCLIapp.LogoutFromServer();
    theCLIapp.DisconnectAndCloseSocket();
}

int CMOXAPIApp::ProcessCommand(CMOXCLICommand& command) {
    Lock lock;
    // A failure of the mutex itself runs nothing.
    if (!lock.Held()) return 1;
    // Interface commands carry no server of their own: without a session
    // there is nothing to connect to.
    if (theCLIapp.GetSessionCookie() == kNoSession) return 1;
    if ((command.GetUseSSO() || command.GetUseExAuth()) && command.GetUserName().IsEmpty())
        command.SetTMOXUserName(theCLIapp.GetLogonUserName());
    const bool ran = command.VerifyCommentMeetsRequiredLength(0) && command.ProcessCommand();
    return ran ? 0 : 1;
}
