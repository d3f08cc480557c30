// Links into the main window: the Go To Location command and dialog, links
// the desktop asks the client to open, the kept start-up link, and the
// navigation every link ends in.
//
//   GotoHyperlinkAddress: parse -> (unless ignored) log in to the link's
//     server, or as its user, asking before leaving another login ->
//     logged in, or "Not logged in to server." -> the target opens.
#include <QCoreApplication>
#include <QMessageBox>

#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/mainframe/CMOXGoToLocationDlg.h"
#include "records/CMOXHyperlink.h"

namespace {

// Takes links from the dialog, the desktop or the start-up and ends in one signal that carries the
// link on to whatever opens its target. These routes meet in GotoHyperlinkAddress, which wants a
// login before it emits. EnsureLinkLogin compares the link's server and user with the current
// login and may replace it; EnsureLoggedIn settles for the current connection. The start-up link
// has two steps in a fixed order: ApplyStartupLinkConnection puts its server and user in place,
// then OpenStartupLink opens it without comparing them again.
const char kInvalidURLFormat[] = "Invalid URL format. ";
const char kOtherServerQuestion[] =
    "The address specifies a server that is not the currently connected server. \n"
    "Do you want to disconnect and login to the other server?";
const char kOtherUserQuestion[] =
    "The address specifies a username that is not the currently logged in user. \n"
    "Do you want to disconnect and login as the new user?";
const char kNotLoggedIn[] = "Not logged in to server.";

bool IsWebAddress(const CZQString& text) {
    return text.BeginsWith(CZQString("www."), true) || text.BeginsWith(CZQString("http://"), true) ||
           text.BeginsWith(CZQString("https://"), true);
}

}  // namespace

void CMOXDocWindow::slotactionGoToLocation() { ViewMOXGoToLocation(CZQString()); }

void CMOXDocWindow::ViewMOXGoToLocation(const CZQString& location) {
    for (;;) {
        // Stays empty when the dialog is cancelled, so one test below ends the loop both for a
        // cancel and for an empty entry.
        CZQString entered;
        {
            CMOXGoToLocationDlg dialog(this, this);
            if (!location.IsEmpty()) dialog.SetLocation(location);
            if (dialog.exec() == QDialog::Accepted) entered = dialog.GetLocation();
        }
        if (entered.IsEmpty()) return;
        if (CMOXHyperlink::IsHyperlink(entered)) {
            GotoHyperlinkAddress(entered, false, false, true, false);
            return;
        }
        if (IsWebAddress(entered)) {
            OpenBrowserToAddress(entered, this);
            return;
        }
        VRMessageBox(kInvalidURLFormat, this, QMessageBox::Warning);
    }
}

void CMOXDocWindow::slotactionGoToLocationWithURL(const QString& url) {
    const CZQString link = CZQStringFromQString(url);
    if (link.IsEmpty()) return;
    if (!CMOXHyperlink::IsHyperlink(link)) {
        VRMessageBox(kInvalidURLFormat, this, QMessageBox::Warning);
        return;
    }
    // Kept before the navigation, and only once it is known to be a link: GotoHyperlinkAddress can
    // return without opening anything, and OpenStartupLink reads the link from here.
    m_commandLineLink = link;
    GotoHyperlinkAddress(link, false, !GetUserOptions().GetOpenHyperlinksInExistingWindow(), true, false);
}

// Returns true only when the link names a server or a user and was applied; with neither, the
// connection parameters stay as they were.
bool CMOXDocWindow::ApplyStartupLinkConnection() {
    if (m_commandLineLink.IsEmpty()) return false;
    CMOXHyperlinkData_Base* parsed = nullptr;
    if (!CMOXHyperlink::Parse(m_commandLineLink, parsed)) return false;
    std::unique_ptr<CMOXHyperlinkData_Base> link(parsed);
    if (link->m_host.IsEmpty() && link->m_userName.IsEmpty()) return false;
    ApplyLinkConnection(link->m_userName, link->m_host, link->m_port);
    return true;
}

// Logs in with the connection parameters as they stand, so ApplyLinkConnection has to run first.
// From the saved connection it takes nothing but the saveLogon flag.
uint8_t CMOXDocWindow::LinkInitialConnect() {
    const ConnectionValues values = CurrentConnectionValues();
    bool saveLogon = true;
    CMOXClientDoc::GetSavedConnectionConfig(&saveLogon, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, false);
    // Without a secret there is nothing to try: the dialog asks.
    const bool secret = !values.password.IsEmpty() || values.useSSO || values.useExAuth;
    // With showLogin true, a false saveLogon makes InitialConnect skip the attempt and open the
    // login dialog. A link with a user name but no password, single sign-on or external
    // authentication ends there.
    return InitialConnect(values.userName, values.password, values.address, values.port, values.publicKey,
                          values.useSSO, values.useExAuth, saveLogon && secret, true, true);
}

void CMOXDocWindow::OpenStartupLink() {
    if (m_commandLineLink.IsEmpty()) return;
    QCoreApplication::processEvents();
    GotoHyperlinkAddress(m_commandLineLink, true, false, true, false);
}

bool CMOXDocWindow::EnsureLinkLogin(const CMOXHyperlinkData_Base& link) {
    const bool loggedIn = IsLoggedIn();
    // Logged out, any host or user the link names counts as another one. Logged in to host "a" on
    // port 100, a link to "A" port 100 is the same server, one to port 200 is not.
    CMOXComms* comms = Comms();
    // The same server is the same address (in any letter case) and port.
    const bool otherServer =
        !link.m_host.IsEmpty() &&
        !(loggedIn && link.m_port.AtoL() == comms->GetServerPort() &&
          link.m_host.Compare(comms->GetServerAddress(), true) == 0);
    const bool otherUser =
        !link.m_userName.IsEmpty() && !(loggedIn && link.m_userName.Compare(comms->GetUserName(), true) == 0);
    if (otherServer || otherUser || !loggedIn) {
        if (loggedIn) {
            if (!VRMessageBoxYesNo(CZQString(otherServer ? kOtherServerQuestion : kOtherUserQuestion), this,
                                   false))
                return false;
            slotactionDisconnect();
        }
        // Reached only when logged out with a link that names neither server nor user: the
        // ordinary first connect will do.
        if (!(otherServer || otherUser)) return EnsureLoggedIn();
        ApplyLinkConnection(link.m_userName, otherServer ? link.m_host : CZQString(),
                            otherServer ? link.m_port : CZQString());
        EndLinkConnect(LinkInitialConnect());
    }
    return LoggedInOrSaySo();
}

bool CMOXDocWindow::EnsureLoggedIn() {
    if (!IsLoggedIn()) EndLinkConnect(InitialConnect(true, true));
    return LoggedInOrSaySo();
}

// A successful InitialConnect leaves the login marked as in use; it is given up here, once delayed
// disconnect is on.
void CMOXDocWindow::EndLinkConnect(uint8_t status) {
    if (status != CMOXCommsStatus::kOK) return;
    Comms()->SetDelayedDisconnectMode(true);
    ReleaseLoginUse();
}

bool CMOXDocWindow::LoggedInOrSaySo() {
    if (IsLoggedIn()) return true;
    VRMessageBox(kNotLoggedIn, this, QMessageBox::Warning);
    return false;
}

void CMOXDocWindow::GotoHyperlinkAddress(const CZQString& link, bool ignoreServerAndUser, bool newSourceView,
                                         bool reopenGoToLocation, bool branchOnly) {
    // The login and password dialogs clear this flag while they are open, so a link arriving then
    // is dropped without a message.
    if (!m_refreshAllowed) return;
    CMOXHyperlinkData_Base* parsed = nullptr;
    if (!CMOXHyperlink::Parse(link, parsed)) {
        CZQString message(kInvalidURLFormat);
        message += "\n[";
        message += link;
        message += "]";
        VRMessageBox(message, this, QMessageBox::Warning);
        return;
    }
    std::unique_ptr<CMOXHyperlinkData_Base> record(parsed);
    // A link whose connection was applied already (the start-up link) only
    // needs a login: the current connection's, tried again when the first
    // one failed or was cancelled.
    if (!(ignoreServerAndUser ? EnsureLoggedIn() : EnsureLinkLogin(*record))) return;
    // The link goes out as text, since the parsed record is freed when this method returns.
    emit signalOpenHyperlinkTarget(ToQString(link), newSourceView, reopenGoToLocation, branchOnly);
}
