/*
 * Carries one host program's connection through its life: it completes the connection parameters
 * held by the communications object, connects or reuses an open connection, falls back to a login
 * dialog, and starts a repeating idle check after a fresh connect. Server and user details already
 * in the communications object are kept; gaps come from the session login record if that is set,
 * else from the saved configuration, or from the arguments in the second Connect. Both Connect
 * overloads go through ServerConnect when a connection is open and InitialServerConnect when none
 * is. Status 0 means connected throughout. The host name given at construction selects the special
 * cases.
 */
#include "integration/core/CConnectionContext.h"

#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "comms/CMOXComms.h"
#include "foundation/text/PasswordScrambler.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/panes/differences/CMOXTextDiffDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "integration/core/CZazoTracer.h"
#include "integration/core/ZazoHostKinds.h"
#include "integration/core/ZazoMessageBox.h"
#include "integration/core/ZazoRequestFactory.h"
#include "integration/dialogs/CZazoLoginDlg.h"
#include "integration/paths/ZazoHostText.h"

using namespace ZazoHostName;

// Starts unset, so readers fall through to the saved configuration until ConnectionPrompt stores a
// login here.
CConnectionContextLoginConfig g_sessionLoginConfig;

namespace {

// The session record keeps its password scrambled, never in plain text.
constexpr int32_t kSessionPasswordKey = 0x5A5A;
constexpr uint32_t kSessionPasswordMinLength = 16;

// Shown for statuses 3 and 4 in place of whatever error text the communications object holds.
const char kInvalidLogin[] =
    "The username or password you entered is not valid. Please enter a valid username and password.";

// Being nonzero, a cancelled login counts as a failed connect, so ConnectionPrompt stores no login
// for it.
constexpr uint8_t kStatusCancelled = 76;

// The connection parameters of the communications object, changed and put back.
struct Parameters {
    CZQString address;
    // Both Connect overloads treat a port below 1 as not set.
    int64_t port = 0;
    CZQString publicKey;
    CZQString userName;
    CZQString password;
    // Never edited here; it is read only so that Store, which sets all nine parameters together,
    // can write it back unchanged.
    CZQString description;
    bool useSSO = false;
    bool useExAuth = false;
    bool compress = false;

    // Takes a snapshot: edits to the fields reach the communications object only through Store,
    // and later changes there do not show here.
    explicit Parameters(const CMOXComms& comms) {
        comms.GetConnectionParameters(address, port, publicKey, userName, password, description, useSSO, useExAuth,
                                      compress);
    }
    void Store(CMOXComms& comms) const {
        comms.SetConnectionParameters(address, port, publicKey, userName, password, description, useSSO, useExAuth,
                                      compress);
    }
};

// The last component of a folder path ("/" and "\" both separate; trailing
// separators ignored).
CZQString LastPathComponent(const CZQString& path) {
    // "/work/app/" loses its trailing slash, the last separator is then at index 5, and the result
    // is "app". A path made only of separators gives an empty string.
    std::string text = path.GetSafeStringPtr();
    while (!text.empty() && (text.back() == '/' || text.back() == '\\')) text.pop_back();
    const size_t cut = text.find_last_of("/\\");
    return CZQString((cut == std::string::npos ? text : text.substr(cut + 1)).c_str());
}

}  // namespace

// ---- the session login record ----------------------------------------------

bool CConnectionContextLoginConfig::GetConnectionConfig(bool* useSSO, bool* useExAuth, CZQString* userName,
                                                        CZQString* password, CZQString* serverAddress, long* port,
                                                        CZQString* serverPublicKey) const {
    // The outputs stay untouched when the record is unset, so a caller's defaults survive and it
    // can go on to ask the saved configuration.
    if (!m_set) return false;
    if (useSSO) *useSSO = m_useSSO;
    if (useExAuth) *useExAuth = m_useExAuth;
    if (userName) *userName = m_userName;
    // The output is emptied first, so a record without a password yields an empty string and not
    // whatever the caller's variable held before.
    if (password) {
        *password = "";
        if (!m_password.IsEmpty()) DecryptString(m_password.GetSafeStringPtr(), *password, kSessionPasswordKey);
    }
    if (serverAddress) *serverAddress = m_serverAddress;
    if (port) *port = m_serverPort;
    if (serverPublicKey) *serverPublicKey = m_serverPublicKey;
    return true;
}

void CConnectionContextLoginConfig::SetConnectionConfig(const bool* useSSO, const bool* useExAuth,
                                                        const CZQString* userName, const CZQString* password,
                                                        const CZQString* serverAddress, const long* port,
                                                        const CZQString* serverPublicKey) {
    // Any call marks the record set, even one with null arguments. A null means "keep the stored
    // value", not "clear it"; only Reset brings the defaults back.
    m_set = true;
    if (useSSO) m_useSSO = *useSSO;
    if (useExAuth) m_useExAuth = *useExAuth;
    if (userName) m_userName = *userName;
    if (password) EncryptString(password->GetSafeStringPtr(), m_password, kSessionPasswordMinLength,
                                kSessionPasswordKey);
    if (serverAddress) m_serverAddress = *serverAddress;
    if (port) m_serverPort = *port;
    if (serverPublicKey) m_serverPublicKey = *serverPublicKey;
}

// Assigning a fresh object restores every member's initial value, the port 4900 included, and
// GetConnectionConfig returns false again.
void CConnectionContextLoginConfig::Reset() { *this = CConnectionContextLoginConfig(); }

// ---- host name rules -------------------------------------------------------

bool CConnectionContext::IsCallerIDEA_static(const CZQString& name) {
    for (const char* part : {"idea", "WebStorm", "RubyMine", "PhpStorm", "PyCharm", "AppCode"})
        if (Contains(name, part)) return true;
    return false;
}

// Has to be static: the constructor calls it in its initializer list to choose the argument for
// CMOXClientDoc, before this class's own members exist.
bool CConnectionContext::ForceNoLoadZQIntegration(const CZQString& name) {
    return ContainsExact(name, "Corvane BrindelPro") || Contains(name, "HVX") ||
           Equals(name, "Microsoft Visual Basic") || Equals(name, "Microsoft Visual FoxPro") ||
           IsMicrosoftHost(name) || Contains(name, "eclipse") || Contains(name, "WebSphere");
}

// True means the host's project name is not passed to the login dialog, which holds for every host
// but the three kinds tested here.
bool CConnectionContext::ForceNoProjectNameConnect() const {
    return !(Equals(m_callerApp, "KDev") || IsMicrosoftHost(m_callerApp) || IsXcodeHost(m_callerApp));
}

CZQString CConnectionContext::ConnectFailureText(const CZQString& address, long port) {
    return MOXConnectFailedText(address, port);
}

// ---- life ------------------------------------------------------------------

CConnectionContext::CConnectionContext(const CZQString& callerApp, bool silently)
    : QObject(nullptr), CMOXClientDoc(ForceNoLoadZQIntegration(callerApp)), m_silently(silently),
      m_callerApp(callerApp) {
    // Replies reach this library through the integration's own message set.
    MOXZazoRestrictRequestFactory();
    // Owned by this object and freed in the destructor; GetTracer lends the pointer out, so it
    // must not be kept beyond the context's life.
    m_tracer = new CZazoTracer;
    if (const char* file = ZazoTraceFileForHost(callerApp)) m_tracer->SetTraceFile(file);
    // Narrower than ForceNoLoadZQIntegration: the name must contain both parts before the library
    // is also unloaded.
    if (ContainsExact(callerApp, "Corvane BrindelPro") && ContainsExact(callerApp, "Integration"))
        GetBrindelIntegrationManager().GetSessionManager().GetInterface().UnloadZQLibrary();
    if (ZazoRunsDiffToolSeparately(callerApp)) SetRunGuiffyAsSeparateProcess(true);
    MOXRegisterTextDifferenceWindows(*this);
    // POSIX does not say whether a truncated name is null-terminated, so only 255 bytes are
    // offered and the last of the 256 is kept for the terminator. If the call fails, the client
    // description is left alone.
    char host[256] = {};
    if (::gethostname(host, 255) == 0) {
        host[255] = '\0';
        Comms()->SetClientDescription(CZQString(host));
    }
}

CConnectionContext::~CConnectionContext() {
    delete m_tracer;
    // WriteToTextOut tests this pointer, so the null keeps a text written during the rest of the
    // teardown away from the freed tracer.
    m_tracer = nullptr;
    SetSavedOptionsForHistoryDlg(nullptr);
    // Only stopped, not deleted: the timer is a child of this object, and the QObject destructor
    // deletes it.
    if (m_delayedDisconnectTimer) m_delayedDisconnectTimer->stop();
    m_fileStatusesToUpdate.EmptyListAndDeleteContents();
}

// ---- connect ---------------------------------------------------------------

void CConnectionContext::StartDelayedDisconnectTimer() {
    // The timer and its signal connection are made once and reused. Connecting again at each fresh
    // connect would run the slot several times per timeout.
    if (!m_delayedDisconnectTimer) {
        m_delayedDisconnectTimer = new QTimer(this);
        connect(m_delayedDisconnectTimer, &QTimer::timeout, this, &CConnectionContext::slotDelayedDisconnect);
    }
    // Set on each fresh connect, so an interval changed through SetDelayedDisconnectInterval takes
    // effect at the next one.
    m_delayedDisconnectTimer->setInterval(m_delayedDisconnectInterval);
    // Must repeat: a timeout may come while the connection is still in use or a popup is open, and
    // a later one then has to try again.
    m_delayedDisconnectTimer->setSingleShot(false);
    if (!m_delayedDisconnectTimer->isActive()) m_delayedDisconnectTimer->start();
}

// Called only after a connect that found no open connection; reusing one skips these steps. Only
// the Connect with given parameters passes false.
void CConnectionContext::AfterFreshConnect(bool readServerOptions) {
    StartDelayedDisconnectTimer();
    Comms()->SetDelayedDisconnectMode(true);
    ClientCache()->GetMainlineOptionsList(nullptr);
    ClientCache()->Part<CMOXBranchRepoFileModelManager>().RefreshAllBranches();
    if (readServerOptions) GetSavedOptionsForConnectedServer(nullptr);
}

// Completes the parameters, stores them, then tries one connect without any dialog. If that fails
// and prompting is allowed for the host, ConnectionPrompt takes over with the failed status and
// repeats until success or cancel. The status returned is that of the last attempt, or 76 after a
// cancel.
uint8_t CConnectionContext::Connect(QWidget* parent, bool prompt, bool force) {
    CMOXComms& comms = *Comms();
    Parameters p(comms);
    // Address, port and key are replaced together when either address or port is missing, so an
    // address from one source is never paired with another source's port or key.
    if (p.address.IsEmpty() || p.port < 1) {
        CZQString address, key;
        // Remains the port when neither source supplies one.
        long port = 4900;
        if (!g_sessionLoginConfig.GetConnectionConfig(nullptr, nullptr, nullptr, nullptr, &address, &port, &key))
            CMOXClientDoc::GetSavedConnectionConfig(nullptr, nullptr, nullptr, nullptr, nullptr, &address, &port, &key,
                                                    true);
        p.address = address;
        p.port = port;
        p.publicKey = key;
    }
    // With a user name and SSO both in place the login is complete, and no other source is asked.
    if (p.userName.IsEmpty() || !p.useSSO) {
        bool sso = false, exAuth = false;
        CZQString user, password;
        if (!g_sessionLoginConfig.GetConnectionConfig(&sso, &exAuth, &user, &password, nullptr, nullptr, nullptr))
            CMOXClientDoc::GetSavedConnectionConfig(nullptr, &sso, &exAuth, &user, &password, nullptr, nullptr,
                                                    nullptr, false);
        // Name and password are taken only as a pair. If the object already has the user "amy" and
        // an empty password, both stay, and a stored password of someone else is not attached to
        // her.
        if (p.userName.IsEmpty() && p.password.IsEmpty()) {
            p.userName = user;
            p.password = password;
        }
        // A source can switch these flags on but not off: a true already in the communications
        // object survives a stored false.
        p.useSSO = sso || p.useSSO;
        p.useExAuth = exAuth || p.useExAuth;
    }
    // Must come before the connect attempts, which are not given these values as arguments;
    // ConnectionPrompt also reads them back to fill the dialog.
    p.Store(comms);
    const CZQString host = m_callerApp;

    uint8_t status = 0;
    // Stays 0 when an open connection is reused, which makes ConnectionPrompt retry through
    // ServerConnect.
    uint16_t kind = 0;
    // Recorded before the attempt, because after a successful prompt the connection is open either
    // way and only this tells whether the fresh-connect steps are due.
    const bool wasConnected = comms.IsConnected();
    if (wasConnected) {
        status = ServerConnect(force);
        if (status == 0) return 0;
    } else {
        kind = ZazoClientKindForHost(host);
        ApplyUserOptions();
        status = ClientCache()->InitialServerConnect(force, GetUserOptions(), kind, host);
        if (status == 0) {
            AfterFreshConnect(true);
            return 0;
        }
        ApplyUserOptions();
    }

    // Cleared so that the test at the end can tell whether ConnectionPrompt ran, since that fills
    // it on every pass.
    m_lastErrorMessage = "";
    if (prompt && !ContainsExact(host, "Corvane BrindelPro")) {
        status = ConnectionPrompt(parent, status, true, &m_lastErrorMessage, &GetUserOptions(),
                                  static_cast<CZQRequest::RequestConnectClients>(kind), &host);
        if (status == 0) {
            ClearLastErrorMessages();
            if (!wasConnected) AfterFreshConnect(true);
            return 0;
        }
    }
    // Still empty means no dialog was opened, so the server's text is kept for the caller to
    // report. Otherwise the user has already been through the dialog, and the texts are cleared so
    // that the failure is not reported a second time.
    if (m_lastErrorMessage.IsEmpty())
        m_lastErrorMessage = comms.GetLastErrorMessage();
    else
        ClearLastErrorMessages();
    return status;
}

uint8_t CConnectionContext::Connect(const CZQString& serverAddress, int port, const CZQString& serverPublicKey,
                                    const CZQString& userName, const CZQString& password) {
    CMOXComms& comms = *Comms();
    Parameters p(comms);
    // The arguments only fill gaps: an address and port already in the communications object win
    // over those passed in, and likewise the user name below.
    if (p.address.IsEmpty() || p.port < 1) {
        p.address = serverAddress;
        p.port = port;
        p.publicKey = serverPublicKey;
    }
    if (p.userName.IsEmpty()) {
        p.userName = userName;
        p.password = password;
        // The name and password just taken are meant for a password login, so an SSO flag already
        // in the object must not apply to them.
        p.useSSO = false;
    }
    p.Store(comms);
    if (comms.IsConnected()) return ServerConnect(false);
    const uint8_t status =
        ClientCache()->InitialServerConnect(true, GetUserOptions(), CZQRequest::clientMOXCmis, CZQString());
    // The failure's text is not copied to m_lastErrorMessage here; GetLastServerErrorMessage reads
    // it from the communications object.
    if (status != 0) return status;
    AfterFreshConnect(false);
    return 0;
}

// Each pass turns the last status into a message, shows it, opens the dialog and connects with
// what was entered. The loop ends on success, on cancel, or after building the message when
// prompting is not allowed. What the user chose to have remembered is stored after the loop.
uint8_t CConnectionContext::ConnectionPrompt(QWidget* parent, uint8_t status, bool allowPrompt, CZQString* errorText,
                                             CMOXUserOptions* options, CZQRequest::RequestConnectClients clientKind,
                                             const CZQString* hostName) {
    CMOXComms& comms = *Comms();
    if (errorText) *errorText = "";
    bool alwaysLogIn = false;
    bool sessionOnly = false;
    // All three are needed for InitialServerConnect; if one is missing, the retries use
    // ServerConnect.
    const bool useInitialConnect = hostName && clientKind != 0 && options;
    for (bool first = true;; first = false) {
        CZQString message;
        if (status == 3 || status == 4) {
            message = kInvalidLogin;
        } else if (!comms.GetLastErrorMessage().IsEmpty()) {
            message = comms.GetLastErrorMessage();
            // Taken once and cleared, so that a later failure that brings no text of its own gets
            // the general connect message and not this old one.
            comms.SetLastErrorMessage(CZQString());
        } else {
            message = ConnectFailureText(comms.GetServerAddress(), static_cast<long>(comms.GetServerPort()));
        }
        // On the first pass without a user name the failure only means that nobody has logged in
        // yet, so the dialog opens with no message before it.
        if (allowPrompt && status != 0 && (!first || !comms.GetUserName().IsEmpty()))
            ZazoMessageBox(parent, message, g_ppixmapConnect, QMessageBox::NoIcon, QMessageBox::Ok, 0, 0);
        // Set before the loop can end, so a caller that does not allow prompting still receives
        // the text.
        if (errorText) *errorText = message;
        if (!allowPrompt) break;

        bool savedSessionOnly = false;
        CMOXClientDoc::GetSavedConnectionConfig(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, false, &savedSessionOnly);
        CZQString project;
        // Tested first because ForceNoProjectNameConnect is false for these hosts too; in the
        // other order they would show m_projectName and not the project folder's name.
        if (IsMicrosoftHost(m_callerApp))
            project = LastPathComponent(m_localProjPath);
        else if (!ForceNoProjectNameConnect())
            project = m_projectName;
        // Read anew on every pass, so after a failed attempt the dialog shows what the user
        // entered last.
        Parameters p(comms);
        CZazoLoginDlg dialog(this, parent, false, project);
        if (!dialog.SetServerAddressAndPort(p.address, static_cast<unsigned long>(p.port)))
            dialog.OfferUnsavedServer(p.address, static_cast<unsigned long>(p.port));
        dialog.SetUsername(p.userName);
        dialog.SetUseSSO(p.useSSO);
        dialog.SetUseExAuth(p.useExAuth);
        dialog.SetPersistSession(savedSessionOnly);
        CenterQtDialog(&dialog, 0, 0);
        if (dialog.exec() != QDialog::Accepted) {
            // The choices stay those of the last accepted pass (none: false).
            status = kStatusCancelled;
            break;
        }
        alwaysLogIn = dialog.m_alwaysLogIn;
        sessionOnly = dialog.IsSessionOnly();
        p.address = dialog.GetServerAddress();
        p.publicKey = dialog.GetServerPublicKey();
        p.port = dialog.GetServerPort();
        p.userName = dialog.GetUsername();
        p.password = dialog.GetPassword();
        p.useSSO = dialog.m_useSSO;
        p.useExAuth = dialog.m_useExAuth;
        p.Store(comms);
        status = useInitialConnect ? ClientCache()->InitialServerConnect(true, *options, clientKind, *hostName)
                                   : ServerConnect(true);
        if (status == 0) break;
    }

    // A login is remembered only if it worked: in the saved configuration when alwaysLogIn is
    // chosen, which wins over sessionOnly, else in the process-wide record when sessionOnly is. In
    // the remaining cases just the two choices are written.
    if (status == 0 && alwaysLogIn) {
        // The loop's copy is gone by now, so the accepted values are read back from the
        // communications object, where Store put them.
        Parameters p(comms);
        const bool save = true;
        const long port = static_cast<long>(p.port);
        CMOXClientDoc::SetSavedConnectionConfig(&save, nullptr, nullptr, &p.userName, &p.password, &p.address, &port,
                                                &p.publicKey, &sessionOnly);
    } else {
        CMOXClientDoc::SetSavedConnectionConfig(&alwaysLogIn, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, &sessionOnly);
        if (status == 0 && sessionOnly) {
            Parameters p(comms);
            const long port = static_cast<long>(p.port);
            // From now on Connect, GetIsSSO and GetIsExAuth in every context of the process take
            // this record before the saved configuration.
            g_sessionLoginConfig.SetConnectionConfig(nullptr, nullptr, &p.userName, &p.password, &p.address, &port,
                                                     &p.publicKey);
        }
    }
    return status;
}

uint8_t CConnectionContext::Disconnect(bool force) { return Comms()->ServerDisconnect(force); }

// Without its connection object the context connects nothing, as a
// document without one does.
CMOXConnectionScope CConnectionContext::ConnectScope(QWidget* parent, bool prompt, bool force) {
    if (!Comms()) return CMOXConnectionScope(static_cast<CMOXClientDoc*>(this));
    return CMOXConnectionScope(*Comms(), [&] { return Connect(parent, prompt, force); });
}

CMOXConnectionScope CConnectionContext::ConnectScope(const CZQString& serverAddress, int port,
                                                     const CZQString& serverPublicKey, const CZQString& userName,
                                                     const CZQString& password) {
    if (!Comms()) return CMOXConnectionScope(static_cast<CMOXClientDoc*>(this));
    return CMOXConnectionScope(*Comms(),
                               [&] { return Connect(serverAddress, port, serverPublicKey, userName, password); });
}

CMOXResult CConnectionContext::ResultOf(uint8_t status) {
    CMOXComms* comms = Comms();
    return comms ? comms->ResultOf(status) : CMOXResult::Of(status);
}

void CConnectionContext::slotDelayedDisconnect() {
    // While a menu or other popup is open nothing is closed; the repeating timer asks again at the
    // next timeout.
    if (QApplication::activePopupWidget()) return;
    if (Comms()->IsConnected()) Comms()->ServerDelayedDisconnect();
}

// ---- host output -----------------------------------------------------------

long CConnectionContext::WriteToTextOut(const CZQString& text, long kind, const uint8_t* status) {
    // Returns before everything else, so for this host the text reaches neither the callback nor
    // the tracer.
    if (ContainsExact(m_callerApp, "MCW")) return 0;
    long result = -2;
    // The converted string is a temporary that ends with the call, so a callback that needs the
    // text later has to copy it.
    if (m_textOut) {
        // In the local 8-bit encoding, as the host reads its texts.
        result = m_textOut(ZazoLocalHostText(text).c_str(), kind);
    } else if ((kind == kZazoTextWarning || kind == kZazoTextError) && Contains(m_callerApp, "4.0 [en]")) {
        // With no callback the text is kept for GetLastErrorMessage, yet the result is still -2.
        m_lastErrorMessage = text;
    }
    // Passed by pointer so that "no status" (null, nothing traced) differs from a status of 0.
    if (status && m_tracer) m_tracer->WriteTraceToAccompanyError(text.GetSafeStringPtr(), *status);
    return result;
}

long CConnectionContext::WriteToPopList(PopListFunction callback, void* userData, const char* path, long status,
                                        int include) const {
    if (!callback) return 0;
    // The callback's argument order differs from this method's, and any nonzero include, such as
    // 2, arrives as true.
    return callback(userData, include != 0, status, path);
}

long CConnectionContext::WriteToPopList(ChangelistListFunction callback, void* userData, const char* first,
                                        const char* second) const {
    if (!callback) return 0;
    return callback(userData, first, second);
}

// ---- accessors -------------------------------------------------------------

const CZQString& CConnectionContext::GetCallerApp() const { return m_callerApp; }
void CConnectionContext::DoesIDESupportCancel(bool supports) { m_ideSupportsCancel = supports; }
// A null from the host is stored as an empty text; the other setters taking const char* do the
// same.
void CConnectionContext::SetProjectName(const char* name) { m_projectName = name ? name : ""; }
void CConnectionContext::SetProjectName(const CZQString& name) { m_projectName = name; }
const CZQString& CConnectionContext::GetProjectName() const { return m_projectName; }
void CConnectionContext::SetLocalProjPath(const char* path) { m_localProjPath = path ? path : ""; }
void CConnectionContext::SetLocalProjPath(const CZQString& path) { m_localProjPath = path; }
const CZQString& CConnectionContext::GetLocalProjPath() const { return m_localProjPath; }
void CConnectionContext::SetExtProjectData(const char* data) { m_extProjectData = data ? data : ""; }
const CZQString& CConnectionContext::GetExtProjectData() const { return m_extProjectData; }
// Passing null turns the output off again, and WriteToTextOut then returns -2.
void CConnectionContext::SetTextOutFunction(TextOutFunction function) { m_textOut = function; }
void CConnectionContext::SetLastErrorMessage(const char* text) { m_lastErrorMessage = text ? text : ""; }
const CZQString& CConnectionContext::GetLastErrorMessage() const { return m_lastErrorMessage; }

// A separate text from m_lastErrorMessage, read through Comms() without a null test, so the
// context must have its communications object.
const CZQString& CConnectionContext::GetLastServerErrorMessage() { return Comms()->GetLastErrorMessage(); }

void CConnectionContext::SetFileStatusesToUpdate(const CZQStringList& files) {
    // The old entries go first, so the call replaces the list. For the same reason files must not
    // be the list GetFileStatusesToUpdate returns, which would be emptied before it is copied.
    m_fileStatusesToUpdate.EmptyListAndDeleteContents();
    m_fileStatusesToUpdate.AddStringListToList(files);
}

// Hands out the member itself, so a caller's changes stay, and its contents vanish at the next set
// or clear.
CZQStringList& CConnectionContext::GetFileStatusesToUpdate() { return m_fileStatusesToUpdate; }
void CConnectionContext::ClearFileStatusesToUpdate() { m_fileStatusesToUpdate.EmptyListAndDeleteContents(); }

// All three places are cleared together; a text left in the communications object would be picked
// up as the message of the next ConnectionPrompt.
void CConnectionContext::ClearLastErrorMessages() {
    m_lastErrorMessage = "";
    m_lastReported = CMOXResult();
    Comms()->SetLastErrorMessage(CZQString());
}

// Asks in the same order as Connect. Once the session record is set its answer is final, even when
// false.
bool CConnectionContext::GetIsSSO() {
    bool on = false;
    if (g_sessionLoginConfig.GetConnectionConfig(&on, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)) return on;
    CMOXClientDoc::GetSavedConnectionConfig(nullptr, &on, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false);
    return on;
}

// The flag is the second output of the session record but the third of the saved configuration, so
// the two argument lists do not line up.
bool CConnectionContext::GetIsExAuth() {
    bool on = false;
    if (g_sessionLoginConfig.GetConnectionConfig(nullptr, &on, nullptr, nullptr, nullptr, nullptr, nullptr)) return on;
    CMOXClientDoc::GetSavedConnectionConfig(nullptr, nullptr, &on, nullptr, nullptr, nullptr, nullptr, nullptr, false);
    return on;
}

// Connect does not consult this flag; whether a dialog may open depends on its prompt argument and
// the host.
bool CConnectionContext::OperatingSilently() const { return m_silently; }
