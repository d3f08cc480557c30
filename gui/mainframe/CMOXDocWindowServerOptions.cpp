// The main window's Server Options command: the server options dialog over a
// fresh copy of the server's options; an accepted change is stored on the
// server, and a changed key exchange asks every user, this one first, to log
// in again.
#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/options/CMOXServerOptionsDlg.h"
#include "records/CMOXOptions.h"

// Runs the edit as one sequence: read the options, show them, and after acceptance connect, store,
// read them back and disconnect. Automatic refresh is held off from before the first read, so each
// return path has to switch it back on. The flags the dialog leaves behind then choose between a
// new login and a plain soft refresh. The result is false only when connecting or storing failed
// and no reconnect was asked for.
void CMOXDocWindow::slotactionServerOptions() {
    if (IsLoggedIn()) ViewMOXServerOptions(false);
    EndCommand();
}

bool CMOXDocWindow::ViewMOXServerOptions(bool) {
    SetRefreshIsAllowed(false);
    int32_t kind = 0;
    std::shared_ptr<CMOXOptions> current = ClientCache()->RefreshServerOptions(this, &kind);
    if (!current) {
        SetRefreshIsAllowed(true);
        return true;
    }
    bool reconnect = false, refresh = false, stored = false, failed = false;
    {
        CMOXServerOptionsDlg dialog(this, this);
        {
            const CMOXOptions copy(*current);
            dialog.SetServerOptionsToDlg(copy, kind);
        }
        if (dialog.exec() == QDialog::Accepted) {
            const uint8_t connected = Connect(false, !dialog.m_bReconnectNeeded);
            if (connected != kCmdStatusOK) {
                failed = true;
            } else {
                CMOXOptions changed(true);
                dialog.GetServerOptionsFromDlg(changed);
                const CMOXResult saved = Comms()->ResultOf(ClientCache()->SetServerOptions(&changed));
                stored = saved.Ok();
                if (saved.Ok()) {
                    current = ClientCache()->RefreshServerOptions(this, &kind);
                    // A second read that yields nothing counts as thumbnails off, so the open
                    // views fall back to details; with thumbnails on, each view keeps its mode.
                    const bool thumbnails = current && current->GetEnableThumbnails();
                    for (QWidget* window : GetWindowList())
                        if (auto* view = qobject_cast<CMOXSourceView*>(window))
                            if (!thumbnails) view->SetThumbnailsView(false);
                }
                SetExternalIssueStrings();
                // Disconnecting comes before the error box, so the connection is not held while
                // the box waits; the error text is already in saved.
                Comms()->ServerDisconnect(false);
                if (!saved.Ok()) {
                    failed = true;
                    CZQString text("Error setting server options: ");
                    text.Append(saved.text);
                    VRMessageBox(text, this, QMessageBox::Critical);
                }
            }
        }
        // Copied out because the dialog ends with this block, and read after a cancel too, so a
        // flag raised before cancelling still counts.
        reconnect = dialog.m_bReconnectNeeded;
        refresh = dialog.m_bRefreshNeeded;
    }
    if (reconnect) {
        slotactionDisconnect();
        ViewMOXConfigureConnection(CZQString(), -1);
        EndCommand();
        SetRefreshIsAllowed(true);
        return true;
    }
    SetRefreshIsAllowed(true);
    if (stored || refresh) slotactionSoftRefresh();
    if (moxApp) moxApp->ResetKeyState();
    return !failed;
}
