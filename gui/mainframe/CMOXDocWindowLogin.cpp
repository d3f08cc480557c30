// Login and connect: the first connect of a login, the connect on demand,
// the login dialog loop, the change-password loop, the client-upgrade and
// no-mainline checks, and the status bar's login text.
//
//   InitialConnect(show, force): parameters of the connection, else the
//     saved connection -> explicit InitialConnect: SetConnectionParameters ->
//     cache manager's InitialServerConnect -> expired password / upgrade /
//     mainline checks, or the failure report -> the login dialog when wanted
//     -> status bar text.
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QTextEdit>

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXComms.h"
#include "comms/MOXServerDatabaseValues.h"
#include "comms/MOXUserChanges.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "gui/framework/document/MOXTellFailure.h"
#include "gui/admin/database/CMOXAddEditRDBMSConnectionDlg.h"
#include "gui/admin/login/CMOXChangePasswordDlg.h"
#include "gui/admin/login/CMOXConfigureConnectionDlg.h"
#include "gui/commands/CMOXActionManager.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/framework/widgets/CMOXActivityLog.h"
#include "gui/mainframe/CMOXDocWindow.h"

#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/mainframe/CMOXDockWidget.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXOptions.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

// Turns connection parameters into a login. InitialConnect goes through the cache manager and does
// the full work of a new login; Connect is the shorter connect on demand. The short form of each
// gathers the values, from the saved connection where the current one is incomplete, and the long
// form tries them and opens the login dialog if wanted. That dialog's loop calls InitialConnect
// again with showLogin false, so no second dialog opens inside it. Three flags steer the rest:
// m_refreshAllowed is off while a login or password dialog runs, m_changingPassword stops a
// repeated password prompt, and m_quitRequested ends the login for an upgrade.
const char* const g_cpszConnectFailed_Login =
    "The username or password you entered is not valid. Please enter a valid username and password.";
const char* const g_cpszConnectFailed_Inactive =
    "The selected user is not active and cannot login.\nPlease contact your administrator to activate this user.";

namespace {

constexpr uint16_t kDesktopClientKind = 0;
constexpr uint32_t kCreateMainlineCommand = 5;
constexpr unsigned kFormattedMessageBytes = 1024;
// Matched against the error text of a failed logon in ReportInitialConnectFailure. Were the
// wording changed here alone, that case would no longer be recognised and would go on to the
// upgrade check.
const char kNewerClientText[] = "The Tavrin MOX client application is newer";

// The port must be equal and the address may differ in letter case. Two empty addresses with equal
// ports also count as the same server, which CompleteFromSavedConnection can run into.
bool SameServer(const CZQString& address, long port, const CZQString& otherAddress, long otherPort) {
    return port == otherPort && address.Compare(otherAddress, true) == 0;
}

// The first logon found no server database: the location of record id 0 (a
// new PostgreSQL one when the server has none) is asked for, validated by
// the dialog, and sent as the change.
void ConfigureServerDatabase(CMOXDocWindow& window) {
    if (!VRMessageBoxYesNo(CZQString("The server database cannot be found or it cannot be read.\nDo you want to "
                                     "configure the database location now?"),
                           &window, true, CZQString(kMOXProductName), QMessageBox::Warning))
        return;
    CMOXComms* comms = window.Comms();
    CZQDbRDBMSConnectionList connections;
    CZQStringList names;
    const CMOXResult listed = comms->ResultOf(comms->GetRDBMSConnectionList(connections, &names));
    if (!listed.Ok()) {
        MOXShowFailure(&window, CZQString(), listed);
        return;
    }
    // Record id 0 is the server's own database; the other connections in the list are left alone.
    // The dialog edits this record in place, and the same record is then sent as the change.
    CZQDbRDBMSConnection* own = connections.FetchDbRDBMSConnectionByRecordID(0);
    if (!own) {
        own = new CZQDbRDBMSConnection();
        own->SetConnectionByVRDBType(5);
        own->SetDBRecordID(0);
        connections.AddDbRDBMSConnection(own);
    }
    CMOXAddEditRDBMSConnectionDlg dialog(&window, &window, own, true, false, false);
    dialog.SetDSNList(names);
    if (dialog.exec() != QDialog::Accepted) return;
    MOXServerDatabaseAnswer answer;
    const CMOXResult changed = MOXChangeConvertServerDatabase(*comms, *own, false, false, false, answer);
    if (!changed.Ok()) {
        MOXShowFailure(&window, CZQString(), changed);
        return;
    }
    VRMessageBox("The server database location was successfully changed and will take effect when the server is "
                 "restarted.",
                 &window, QMessageBox::NoIcon);
}

}  // namespace

// The cache manager decides what counts as logged in, not the comms object. The cast is needed
// because ClientCache() is not const; nothing is changed through it.
bool CMOXDocWindow::IsLoggedIn() const {
    return const_cast<CMOXDocWindow*>(this)->ClientCache()->IsLoggedIn();
}

// The description and the compression flag are read but dropped, because ConnectionValues has no
// place for them. SetConnection takes both afresh from the user options.
CMOXDocWindow::ConnectionValues CMOXDocWindow::CurrentConnectionValues() {
    ConnectionValues values;
    int64_t port = 0;
    CZQString description;
    bool compress = false;
    Comms()->GetConnectionParameters(values.address, port, values.publicKey, values.userName, values.password,
                                     description, values.useSSO, values.useExAuth, compress);
    values.port = static_cast<long>(port);
    return values;
}

// SetConnectionParameters takes the whole set at once, so the current values are read first and
// written back with just the user name and password replaced.
void CMOXDocWindow::SetCommsCredentials(const CZQString& userName, const CZQString& password) {
    CZQString address, key, user, oldPassword, description;
    int64_t port = 0;
    bool sso = false, exAuth = false, compress = false;
    Comms()->GetConnectionParameters(address, port, key, user, oldPassword, description, sso, exAuth, compress);
    Comms()->SetConnectionParameters(address, port, key, userName, password, description, sso, exAuth, compress);
}

// Fills in what the current connection lacks. The caller may pass null for saveLogon, as Connect
// does, when the flag does not matter to it.
void CMOXDocWindow::CompleteFromSavedConnection(ConnectionValues& values, bool* saveLogon) {
    ConnectionValues saved;
    CMOXClientDoc::GetSavedConnectionConfig(saveLogon, &saved.useSSO, &saved.useExAuth, &saved.userName,
                                            &saved.password, &saved.address, &saved.port, &saved.publicKey, false);
    // A saved server that is no longer in the connection list counts as no saved server. Its key
    // goes with it, since a key belongs to one server.
    if (!GetConnectionInfoList()->Find(saved.address, static_cast<uint16_t>(saved.port))) {
        saved.address = "";
        saved.port = 0;
        saved.publicKey = "";
    }
    const bool serverGiven = values.port > 0 && !values.address.IsEmpty();
    // Address, port and key are replaced together, so that a key is not paired with another
    // server's address.
    if (!serverGiven) {
        values.address = saved.address;
        values.port = saved.port;
        values.publicKey = saved.publicKey;
    }
    // The saved login (user name, password, single sign-on and external
    // authentication) belongs to the saved server: a connection to any other
    // server asks for one.
    if (SameServer(values.address, values.port, saved.address, saved.port)) {
        // Example: the current server is "h" port 900 without a user. If the saved server is "H"
        // port 900, the saved login is taken; if it is "g" port 900, the login is emptied and has
        // to be asked for. When no server is left at all, both sides are "" and 0 and the saved
        // login is taken too, but the long connect tries nothing without a port.
        values.userName = saved.userName;
        values.password = saved.password;
        values.useSSO = saved.useSSO;
        values.useExAuth = saved.useExAuth;
    } else {
        values.userName = "";
        values.password = "";
        values.useSSO = values.useExAuth = false;
    }
}

// When the current values are complete, the saved connection is not read and saveLogon stays true,
// so the logon is tried at once. Otherwise the saved flag decides between an attempt and the
// dialog. A user name or a password alone is enough to count as complete.
uint8_t CMOXDocWindow::InitialConnect(bool showLogin, bool force) {
    ConnectionValues values = CurrentConnectionValues();
    bool saveLogon = true;
    if (values.port <= 0 || values.address.IsEmpty() || (values.userName.IsEmpty() && values.password.IsEmpty()))
        CompleteFromSavedConnection(values, &saveLogon);
    return InitialConnect(values.userName, values.password, values.address, values.port, values.publicKey,
                          values.useSSO, values.useExAuth, saveLogon, showLogin, force);
}

// Puts the parameters in place for the next logon without connecting. The host name travels in the
// description argument, and an override in the user options goes before the local host name.
void CMOXDocWindow::SetConnection(const CZQString& userName, const CZQString& password, const CZQString& address,
                                  long port, const CZQString& publicKey, bool useSSO, bool useExAuth) {
    const CMOXUserOptions& options = GetUserOptions();
    const CZQString& host =
        options.GetOverrideHostname().IsEmpty() ? GetLocalHostName() : options.GetOverrideHostname();
    Comms()->SetConnectionParameters(address, port, publicKey, userName, password, host, useSSO, useExAuth,
                                     options.GetCompressTransactions());
}

uint8_t CMOXDocWindow::InitialConnect(const CZQString& userName, const CZQString& password,
                                      const CZQString& address, long port, const CZQString& publicKey, bool useSSO,
                                      bool useExAuth, bool saveLogon, bool showLogin, bool force) {
    showToolTip(QString::fromUtf8(g_cpszStatusConnecting));
    uint8_t result = kCmdStatusClientFailure;
    bool dialogWanted = true;
    const bool credentials = !userName.IsEmpty() || !password.IsEmpty() || useSSO || useExAuth;
    // Where a dialog may follow, the attempt is made only if the login is to be remembered; with
    // saveLogon false and showLogin true the dialog opens straight away. With showLogin false, as
    // from the dialog loop, the attempt depends just on a server and some credentials being there.
    // A user name without a password is enough, as a password may be empty.
    if ((saveLogon || !showLogin) && port >= 1 && !address.IsEmpty() && credentials) {
        SetConnection(userName, password, address, port, publicKey, useSSO, useExAuth);
        const CMOXResult logon = Comms()->ResultOf(
            ClientCache()->InitialServerConnect(force, GetUserOptions(), kDesktopClientKind, CZQString()));
        // Done after a failed logon too: SetConnection has already changed the parameters, and the
        // asynchronous connections should not go on with the former ones.
        if (CMOXAsyncCommsManager* async = AsyncCommsManager()) async->UpdateAsyncCommsConnectionInfo();
        if (logon.Ok()) {
            // Cleared before the follow-up checks, so a login they refuse, for example over a
            // required upgrade, ends without the login dialog. The login is marked as in use first
            // because those checks can already end it.
            dialogWanted = false;
            m_loginUseHeld = true;
            result = AfterInitialLogon();
        } else {
            result = ReportInitialConnectFailure(logon, dialogWanted);
        }
    }
    if (dialogWanted && showLogin) {
        // The dialog also answers true when the client is about to quit for an upgrade, so
        // kCmdStatusOK from here does not prove a login. Callers that need one ask IsLoggedIn().
        if (ViewMOXConfigureConnection(address, port)) {
            result = kCmdStatusOK;
        } else {
            ReleaseLoginUse();
            showToolTip(QString::fromUtf8(g_cpszStatusConnectCancelled));
            PutInformationWindowBack();
        }
    } else if (dialogWanted) {
        showToolTip(QString::fromUtf8(g_cpszStatusNotConnected));
    }
    // Runs on every outcome, so the status bar and the document windows match the login state
    // whether the logon succeeded, failed or was cancelled.
    EndConnect();
    return result;
}

// Step 4 of the first connect: the logon succeeded.
uint8_t CMOXDocWindow::AfterInitialLogon() {
    ApplyUserOptions();
    // The layouts the server's required options may have changed.
    RebuildCustomContextMenus();
    m_actionManager->InitializeForSecurity();
    bool refused = false;
    // An expired password and the upgrade check exclude each other here: after a password change
    // the check is not made in this pass.
    if (Comms()->GetPasswordExpired() && !m_changingPassword) {
        VRMessageBox("Your password has expired.  You will need to enter a new password.", this, QMessageBox::NoIcon);
        refused = !ViewMOXChangePassword(true);
    } else {
        CZQString message;
        refused = CheckForAutomaticClientUpdate(kCmdStatusOK, message) != kCmdStatusOK;
    }
    // m_upgradeRequired is tested on its own because CheckForAutomaticClientUpdate returns OK when
    // the user declines. A declined required upgrade thus still ends the login. An accepted one
    // comes this way too, with m_quitRequested set, which the dialog loop then sees.
    if (!refused && !m_upgradeRequired) {
        // With the password still marked as expired, or the client quitting, the caches are not
        // read and the mainline check is put off.
        if (Comms()->GetPasswordExpired() || m_quitRequested) return kCmdStatusOK;
        showToolTip(QString::fromUtf8(g_cpszStatusConnected));
        ReadLoginCaches();
        if (!m_initialSetupChecked) CheckInitialSetup();
        return kCmdStatusOK;
    }
    EndLogin();
    showToolTip(QString::fromUtf8(g_cpszStatusNotConnected));
    return kCmdStatusCommunicationError;
}

// A logon's reads that fill the cache: the mainline options, the custom
// field definitions and the workflow states.
void CMOXDocWindow::ReadLoginCaches() {
    ClientCache()->GetMainlineOptionsList(this);
    ClientCache()->GetCustomFieldDefinitions(this);
    ClientCache()->GetStateList(this);
}

// Step 5 of the first connect: the logon failed with status.
uint8_t CMOXDocWindow::ReportInitialConnectFailure(const CMOXResult& result, bool& dialogWanted) {
    uint8_t status = result.status;
    // dialogWanted stays true, so the login dialog can follow once the database location has been
    // dealt with.
    if (status == kCmdStatusServerDatabaseNotFound) {
        ConfigureServerDatabase(*this);
        return status;
    }
    const CZQString& error = result.text;
    if (status == kCmdStatusCommunicationError && error.Find(CZQString(kNewerClientText)) >= 0) {
        VRMessageBox("The Tavrin MOX client application is newer than the server.  Please contact your "
                     "administrator for the correct version of Tavrin MOX.",
                     this, QMessageBox::NoIcon);
        return status;
    }
    if (status == kCmdStatusCommunicationError && !error.IsEmpty()) {
        // A copy, because the upgrade check may append its own failure to the text it is handed.
        CZQString message(error);
        status = CheckForAutomaticClientUpdate(status, message);
        // The upgrade was accepted: the connection is dropped and the login dialog suppressed,
        // since the client is about to exit.
        if (m_quitRequested) {
            ForceDisconnect();
            dialogWanted = false;
        }
        return status;
    }
    ReportConnectFailure(result);
    return status;
}

void CMOXDocWindow::ReportConnectFailure(const CMOXResult& result) {
    const uint8_t status = result.status;
    const CZQString& error = result.text;
    // A connect the user asked for is always told, in its own words or the
    // connect-failed text; the outage it begins counts as told, so that the
    // next command brings no box of its own.
    CMOXServerOutage::Instance().Told(status);
    // The result's own text goes first, and the status chooses the words only when there is none.
    // An unknown user and a wrong password share one text, so the box does not tell which of the
    // two was wrong.
    if (!error.IsEmpty()) {
        VRMessageBox(error, this, QMessageBox::NoIcon);
    } else if (status == kCmdStatusUnknownUser || status == kCmdStatusInvalidPassword) {
        VRMessageBox(g_cpszConnectFailed_Login, this, QMessageBox::NoIcon);
    } else if (status == kCmdStatusServerNotFound || status == kCmdStatusCommunicationError) {
        // These are the values of the failed attempt: SetConnection put them in place before the
        // logon was made.
        const ConnectionValues values = CurrentConnectionValues();
        VRMessageBox(MOXConnectFailedText(values.address, values.port), this, QMessageBox::NoIcon);
    } else if (status == kCmdStatusUserInactive) {
        VRMessageBox(g_cpszConnectFailed_Inactive, this, QMessageBox::NoIcon);
    } else {
        MOXShowStatusFailure(this, "Could not connect: ", result);
    }
}

// Step 7 of both connects: logged out, the document windows close; the
// status bar shows the login; logged in, the bookmarks are the server's.
void CMOXDocWindow::EndConnect() {
    // Closing applies to the docked mode with its document area; in the top-level mode the windows
    // are left as they are. The empty name on the next line makes the status bar say that nobody
    // is logged in.
    if (!IsLoggedIn() && m_dockedUIMode && m_mdiArea) slotactionWindowCloseAll(false);
    SetStatusLoginText(IsLoggedIn() ? Comms()->GetUserName() : CZQString());
    if (IsLoggedIn()) ReInitializeBookmarksAfterServerConnection();
}

// Shows the Information window again in the current mode after a cancelled login, provided the
// activity log or the pending changelists are switched on.
void CMOXDocWindow::PutInformationWindowBack() {
    if (!m_informationWindow || !(m_showActivityLog || m_showPendingChangelists)) return;
    if (m_dockedUIMode)
        m_informationWindow->SetDockedUIMode();
    else
        m_informationWindow->SetTopLevelUIMode();
}

uint8_t CMOXDocWindow::Connect(bool showLogin, bool force) {
    ConnectionValues values = CurrentConnectionValues();
    // No saveLogon is asked for, because a connect on demand does not make its attempt depend on
    // it.
    if (values.address.IsEmpty() || values.port < 1 || (values.userName.IsEmpty() && values.password.IsEmpty()))
        CompleteFromSavedConnection(values, nullptr);
    return Connect(values.userName, values.password, values.address, values.port, values.publicKey, values.useSSO,
                   values.useExAuth, showLogin, force);
}

uint8_t CMOXDocWindow::Connect(const CZQString& userName, const CZQString& password, const CZQString& address,
                               long port, const CZQString& publicKey, bool useSSO, bool useExAuth, bool showLogin,
                               bool force) {
    showToolTip(QString::fromUtf8(g_cpszStatusConnecting));
    uint8_t result = kCmdStatusClientFailure;
    bool dialogWanted = true;
    if (!address.IsEmpty() && port >= 1 && (!userName.IsEmpty() || !password.IsEmpty())) {
        SetConnection(userName, password, address, port, publicKey, useSSO, useExAuth);
        const CMOXResult connected = Comms()->ResultOf(ServerConnect(force));
        result = connected.status;
        if (CMOXAsyncCommsManager* async = AsyncCommsManager()) async->UpdateAsyncCommsConnectionInfo();
        if (connected.Ok()) {
            dialogWanted = false;
            result = AfterLogonOnDemand();
        } else {
            // dialogWanted stays true after a failure, so with showLogin the login dialog follows
            // the failure box.
            ReportConnectFailure(connected);
        }
    }
    if (dialogWanted && showLogin) {
        // The empty address and -1 mean that no particular server is asked for; FillLoginDialog
        // then offers the current or the saved one.
        if (ViewMOXConfigureConnection(CZQString(), -1)) {
            result = kCmdStatusOK;
        } else {
            ReleaseLoginUse();
            showToolTip(QString::fromUtf8(g_cpszStatusConnectCancelled));
            PutInformationWindowBack();
        }
    } else if (dialogWanted) {
        showToolTip(QString::fromUtf8(g_cpszStatusNotConnected));
    }
    if (!IsLoggedIn() && m_dockedUIMode && m_mdiArea) slotactionWindowCloseAll(false);
    SetStatusLoginText(IsLoggedIn() ? Comms()->GetUserName() : CZQString());
    return result;
}

// A connect on demand succeeded.
uint8_t CMOXDocWindow::AfterLogonOnDemand() {
    // ViewMOXChangePassword itself connects with the expired password, which brings control back
    // here. Without the m_changingPassword test, the prompt would open again from inside its own
    // loop.
    if (Comms()->GetPasswordExpired() && !m_changingPassword) {
        VRMessageBox("Your password has expired.  You will need to enter a new password.", this, QMessageBox::NoIcon);
        if (!ViewMOXChangePassword(true)) {
            EndLogin();
            showToolTip(QString::fromUtf8(g_cpszStatusNotConnected));
            return kCmdStatusPasswordExpired;
        }
    }
    if (Comms()->GetPasswordExpired()) return kCmdStatusOK;
    showToolTip(QString::fromUtf8(g_cpszStatusConnected));
    ReadLoginCaches();
    if (!m_initialSetupChecked) CheckInitialSetup();
    return kCmdStatusOK;
}

// Runs once the login dialog is accepted and before the new connect, while a cancelled dialog
// leaves everything as it was. Windows, bookmarks and log belong to the former login and must not
// be mixed with the next one's.
void CMOXDocWindow::ClearForNewLogin() {
    slotactionWindowCloseAll(false);
    ClearMemberVariablesOnLogout();
    EmptyBookmarks();
    ClearActivityLog();
    if (m_activityLogPane) m_activityLogPane->clear();
    if (m_changelistsPane) m_changelistsPane->EmptyPaneOnLogout();
}

void CMOXDocWindow::FillLoginDialog(CMOXConfigureConnectionDlg& dialog, const CZQString& address, long port) {
    ConnectionValues saved;
    bool saveLogon = false;
    CMOXClientDoc::GetSavedConnectionConfig(&saveLogon, &saved.useSSO, &saved.useExAuth, &saved.userName,
                                            &saved.password, &saved.address, &saved.port, &saved.publicKey, false);
    GetSettings().saveLogonSettings = saveLogon;
    const ConnectionValues current = CurrentConnectionValues();
    CZQString shownAddress = saved.address;
    long shownPort = saved.port;
    // The server asked for goes first, then the current one, then the saved one. Example: "h" and
    // 900 are shown as they are, while "" and -1 give the current server if it has an address and
    // a saved port exists, and otherwise the saved server.
    if (port > 0 && !address.IsEmpty()) {
        shownAddress = address;
        shownPort = port;
    } else if (!current.address.IsEmpty() && saved.port > 0) {
        shownAddress = current.address;
        shownPort = current.port;
    }
    // A server that is no saved connection (a link's) is offered as it is,
    // so the login goes where it was asked to.
    const unsigned long dialogPort = static_cast<unsigned long>(shownPort > 0 ? shownPort : 0);
    if (!dialog.SetServerAddressAndPort(shownAddress, dialogPort)) dialog.OfferUnsavedServer(shownAddress, dialogPort);
    // The saved user name and password only for the server and the user they
    // were saved with: a link naming another user keeps that user, and the
    // dialog asks for the password.
    const bool savedServer = SameServer(shownAddress, shownPort, saved.address, saved.port);
    // No current user counts as the saved user. Example: with "u" saved and a link that named "v",
    // this is false, so "v" is shown and the password saved for "u" is not filled in.
    const bool savedUser = current.userName.IsEmpty() || current.userName.Compare(saved.userName, true) == 0;
    const bool useSaved = saveLogon && savedServer && savedUser;
    dialog.SetUsername(useSaved ? saved.userName : current.userName);
    dialog.SetPassword(useSaved ? saved.password : current.password);
    dialog.SetPerist(saveLogon);
    // Single sign-on and external authentication likewise: not offered for
    // another server or another user.
    const bool savedAuthentication = savedServer && savedUser;
    // One of the two is set, depending on what is available. Unlike the user name and password,
    // they do not depend on saveLogon.
    if (isExAuthAvailable())
        dialog.SetUseExAuth(savedAuthentication && saved.useExAuth);
    else
        dialog.SetUseSSO(savedAuthentication && saved.useSSO);
}

bool CMOXDocWindow::ViewMOXConfigureConnection(const CZQString& address, long port) {
    // The present login's window state is saved now, because ClearForNewLogin closes those windows
    // as soon as the dialog is accepted.
    if (IsLoggedIn() && m_mdiArea) SetSavedOptions();
    // Must be set back before returning, so the loop below is left by break and not by return.
    // While it is off, GotoHyperlinkAddress ignores links as well.
    m_refreshAllowed = false;
    QWidget* parent = nullptr;
    if (m_dockedUIMode && m_mdiArea)
        parent = m_mdiArea->viewport();
    else if (!m_dockedUIMode)
        parent = GetActiveSourceView();
    CMOXConfigureConnectionDlg dialog(this, parent, false);
    FillLoginDialog(dialog, address, port);
    bool result = false;
    bool serverChanged = false;
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) break;
        const CZQString newAddress = dialog.GetServerAddress();
        const long newPort = dialog.GetServerPort();
        // Has to be worked out before InitialConnect, which puts the new address and port in
        // place; afterwards both sides would be equal.
        serverChanged = newAddress.Compare(Comms()->GetServerAddress(), true) != 0 || newPort != Comms()->GetServerPort();
        const CZQString userName = dialog.GetUsername();
        const CZQString password = dialog.GetPassword();
        {
            CVRChangeCursor busy(Qt::WaitCursor);
            ClearForNewLogin();
            GetSettings().saveLogonSettings = dialog.m_alwaysLogIn;
        }
        const bool credentials = !userName.IsEmpty() || !password.IsEmpty() || dialog.m_useSSO || dialog.m_useExAuth;
        if (newAddress.IsEmpty() || newPort < 1 || !credentials) continue;
        // The mainline check is wanted once for each new login, as the next server may have no
        // mainline.
        m_initialSetupChecked = false;
        // With showLogin false a failed attempt reports its reason and returns here, and the loop
        // shows the same dialog again.
        const uint8_t status =
            InitialConnect(userName, password, newAddress, newPort, dialog.GetServerPublicKey(), dialog.m_useSSO,
                           dialog.m_useExAuth, GetSettings().saveLogonSettings, false, true);
        if (status == kCmdStatusOK) {
            CVRChangeCursor busy(Qt::WaitCursor);
            const bool saveLogon = GetSettings().saveLogonSettings;
            const bool sso = dialog.m_useSSO, exAuth = dialog.m_useExAuth;
            const CZQString key = dialog.GetServerPublicKey();
            // Saved only after a successful login, so a mistyped server or password does not
            // replace the working entry. If the saving fails, the user is told but the login
            // stands.
            if (!CMOXClientDoc::SetSavedConnectionConfig(&saveLogon, &sso, &exAuth, &userName, &password,
                                                         &newAddress, &newPort, &key))
                VRMessageBox("Error saving your configuration information to the configuration file.", this,
                             QMessageBox::NoIcon);
            result = true;
            break;
        }
        // Quitting for an upgrade leaves the loop with true, so that the callers do not treat it
        // as a cancelled login.
        if (m_quitRequested) {
            result = true;
            break;
        }
    }
    if (result && IsLoggedIn() && !m_quitRequested && m_mdiArea) {
        // The connected server's options and the named filters are read before the windows are
        // reopened from the saved settings.
        GetSavedOptionsForConnectedServer(nullptr);
        CVRChangeCursor busy(Qt::WaitCursor);
        ClientCache()->GetNamedFilterList(this);
        ShowWindowsFromSavedSettings(serverChanged);
    }
    ReleaseLoginUse();
    // The exit comes after the login's use is released and before the common end, where the
    // refresh is allowed again ahead of the changelists pane's own refresh.
    if (m_quitRequested) slotactionExit();
    m_refreshAllowed = true;
    if (m_showPendingChangelists && m_changelistsPane) m_changelistsPane->Refresh();
    return result;
}

// Returns true only when the password was changed; a cancel gives false, and the callers then end
// the login. A success leaves the client disconnected, so the next connect logs on with the new
// password. Both flags are set back at the end, which is why the loop contains no return.
bool CMOXDocWindow::ViewMOXChangePassword(bool expired) {
    m_refreshAllowed = false;
    m_changingPassword = true;
    CMOXChangePasswordDlg dialog(this, nullptr, expired);
    bool result = false;
    while (!result && dialog.exec() == QDialog::Accepted) {
        const CZQString newPassword = dialog.GetNewPassword();
        // The change is a request to the server and needs a logon first. It is made with the
        // connection's present password, without the login dialog.
        const uint8_t connected = Connect(false, true);
        if (connected != kCmdStatusOK) {
            if (Connect(false, true) == kCmdStatusOK) ForceDisconnect();
            // The connect told its own reason already: the status's text only.
            MOXShowStatusFailure(this, "Could not change password: ", CMOXResult::Of(connected));
            continue;
        }
        const CMOXResult changed = MOXChangeOwnPassword(*Comms(), newPassword);
        if (!changed.Ok()) {
            if (!changed.text.IsEmpty())
                MOXTellFailureText(this, this, changed.text, changed, QMessageBox::NoIcon);
            else
                MOXShowFailure(this, "Could not change password: ", changed);
            if (Connect(false, true) == kCmdStatusOK) ForceDisconnect();
            continue;
        }
        VRMessageBox("Your password was successfully changed.", this, QMessageBox::NoIcon);
        // The connection and the saved configuration both get the new password: the next connect
        // uses the first, and CompleteFromSavedConnection could otherwise bring the old one back
        // from the second.
        SetCommsCredentials(Comms()->GetUserName(), newPassword);
        const bool saveLogon = GetSettings().saveLogonSettings;
        CMOXClientDoc::SetSavedConnectionConfig(&saveLogon, nullptr, nullptr, nullptr, &newPassword, nullptr,
                                                nullptr, nullptr);
        ForceDisconnect();
        result = true;
    }
    m_refreshAllowed = true;
    m_changingPassword = false;
    return result;
}

// Asks the server whether this client must or may be upgraded, and offers to do it. The status
// handed in is the logon's and only shapes the failure text. OK means that no failure stands in
// the way, not that the client is up to date: callers also look at m_upgradeRequired and
// m_quitRequested.
uint8_t CMOXDocWindow::CheckForAutomaticClientUpdate(uint8_t status, CZQString& message) {
    const CMOXResult checked = Comms()->ResultOf(Comms()->CheckForClientUpgrade(m_upgradeAvailable, m_upgradeRequired));
    if (!checked.Ok()) {
        // After a failed logon both reasons go into one box, the logon's first: "A" and "B" become
        // "A", a line break, "B". The caller's message is changed by this.
        if (status != kCmdStatusOK) {
            message += "\n";
            message += checked.text;
            MOXTellFailureText(this, this, message, checked, QMessageBox::NoIcon);
        } else {
            MOXTellFailureText(this, this, checked.text, checked, QMessageBox::NoIcon);
        }
        return checked.status;
    }
    if (!m_upgradeAvailable && !m_upgradeRequired) return kCmdStatusOK;
    const bool required = m_upgradeRequired;
    const int answer = VRAskBox(
        required ? "You must upgrade before you can connect to this Tavrin MOX Server."
                 : "A new version of Tavrin MOX is available. Do you want to upgrade?",
        this, QMessageBox::Warning, "Upgrade Now", required ? "Cancel" : "Upgrade Later", nullptr,
        CZQString(required ? "Upgrade Required" : "Upgrade Available"), 0, 1, nullptr, g_ppixmapMain32);
    // Answer 0 is the Upgrade Now button. Declining returns OK for an optional and a required
    // upgrade alike; m_upgradeRequired stays set for AfterInitialLogon to act on.
    if (answer != 0) return kCmdStatusOK;
    const CMOXResult update = GetClientUpdate();
    if (update.Ok()) {
        m_quitRequested = true;
        return kCmdStatusOK;
    }
    // A cancelled update and a client failure bring no box here; the caller still gets their
    // status.
    if (update.status != kCmdStatusCancelled && update.status != kCmdStatusClientFailure)
        MOXTellFailureText(this, this, update.text, update, QMessageBox::NoIcon);
    return update.status;
}

void CMOXDocWindow::CheckInitialSetup() {
    // Set before any box opens, so a connect made while one is open does not start the check
    // again. The login dialog clears it for the next login.
    m_initialSetupChecked = true;
    if (!Comms()->GetNoMainlineYet()) return;
    const std::shared_ptr<CMOXNewSecurity> security = ClientCache()->GetClientCache().GetSecurity();
    // Without security data the user is treated as one who may not create a mainline, and is
    // referred to the administrator.
    if (security && security->CanUserDo(kCreateMainlineCommand)) {
        if (VRMessageBoxYesNo("You must create at least one mainline branch before you start working with Tavrin "
                              "MOX. Would you like to create one now?",
                              this, true, CZQString(kMOXProductName), QMessageBox::Warning))
            ViewMOXCreateBaseRepository();
        return;
    }
    VRMessageBox("At least one mainline branch must be created before you start working with Tavrin MOX. Contact "
                 "your Tavrin MOX administrator for help.",
                 this, QMessageBox::NoIcon);
}

void CMOXDocWindow::SetStatusLoginText(const CZQString& userName) {
    // Without the label nothing is emitted either, so the receivers connected through
    // OnStatusBarLoginText keep their former text.
    if (!m_loginLabel) return;
    QString text = QStringLiteral(" Not logged in.");
    m_loginLabel->setToolTip(QString());
    // Tested before the login texts because the user name can still be set while the server is out
    // of reach. Only this case has a tool tip, so the old one was cleared above.
    if (!userName.IsEmpty() && CMOXServerOutage::Instance().IsHeld()) {
        text = QStringLiteral(" The server cannot be reached.");
        m_loginLabel->setToolTip(QStringLiteral("Check that the server is running and can be reached. The client "
                                                "connects again with the next request the server answers."));
    } else if (!userName.IsEmpty()) {
        // Where the server demands the user name for electronic signatures, the name is left out
        // of the status bar. Without server options it is shown.
        const std::shared_ptr<CMOXOptions> options = ClientCache()->GetClientCache().GetServerOptions();
        text = options && options->GetESignatureUsernameRequired() ? QStringLiteral(" Logged in.")
                                                                    : QStringLiteral(" Logged in as: ") +
                                                                          ToShownQString(userName);
    }
    m_loginLabel->setText(text);
    emit signalUpdateStatusBarLoginText(text);
}

void CMOXDocWindow::slotactionConnect() {
    // The result is not needed: the dialog reports its own failures, and a cancel leaves the
    // present login in place.
    ViewMOXConfigureConnection(CZQString(), -1);
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}
