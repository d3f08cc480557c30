// The main window's Upgrade Mainline Branch and Convert Mainline Branch
// commands, on the mainline selected in the active source view.
#include <QString>
#include <memory>

#include "gui/admin/database/CMOXMainlineDestinationDlg.h"
#include "gui/admin/database/CMOXUpgradeRDBMSDlg.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXBranch.h"
#include "records/MOX_Constants.h"

namespace {

// The right to upgrade a mainline.
constexpr uint32_t kUpgradeMainlineCommand = 34;
// Applied after the mainline name is filled in, so a very long name costs the end of the question,
// not the name's beginning.
constexpr int kMaxQuestionChars = 2048;

}  // namespace

// Picks one of two upgrades by the branch flags. A non-RDBMS mainline goes through one or two
// questions to the destination dialog; one that is only in an older format goes straight to the
// RDBMS upgrade dialog. A mainline with neither flag needs no upgrade and the command just ends.
void CMOXDocWindow::slotactionUpgradeBranch() {
    // Not being logged in is treated as having no view. That leaves the branch null and the
    // mainline empty, so the single check below covers this case too.
    CMOXSourceView* view = IsLoggedIn() ? GetActiveSourceViewWindow() : nullptr;
    std::unique_ptr<CMOXBranch> branch(view && view->GetController() ? view->GetSelectedBranch() : nullptr);
    const CZQString mainline = view ? view->GetMainlineBranchName() : CZQString();
    CMOXClientCacheManager* cache = ClientCache();
    const uint32_t flags = branch ? branch->m_flags : 0;
    const bool nonRDBMS = flags & CMOXBranch::kFlagNonRDBMSFormat, older = flags & CMOXBranch::kFlagOldDatabaseFormat;
    // This exit comes before the automatic refresh is held, so EndCommand is all it owes. Any exit
    // added further down must also allow the refresh again.
    if (!branch || mainline.IsEmpty() || !(nonRDBMS || older) || !cache || !cache->CanUserDo(kUpgradeMainlineCommand))
        return EndCommand();
    SetRefreshIsAllowed(false);
    if (nonRDBMS) {
        QString question = QStringLiteral("The \"%1\" mainline branch will be upgraded to the current format. You may "
                                          "want to back up the mainline branch before running this command.\n\nAre "
                                          "you sure you want to continue?")
                               .arg(ToShownQString(mainline));
        question.truncate(kMaxQuestionChars);
        bool go = VRMessageBoxYesNo(CZQStringFromQString(question), this, true, CZQString("Upgrade Mainline"),
                                    QMessageBox::Question);
        // Asked only when both flags are set, and only after a yes to the first question. A no to
        // either one leaves go false and skips the dialog.
        if (go && older) {
            CVRMessageBox box(CZQString("The selected mainline is in an older format. The non-RDBMS mainline database "
                                        "needs to be upgraded to the Tavrin MOX 2008 format before upgrading to an "
                                        "RDBMS format.\n\nDo you want to continue?"),
                              this, g_ppixmapMain, CVRMessageBox::MBNo, CVRMessageBox::MBYes,
                              CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone,
                              CVRMessageBox::MBNone, CVRMessageBox::MBNone, 2);
            // Only an explicit Yes continues; any other result of the box counts as a no.
            go = box.exec() == CVRMessageBox::MBYes;
        }
        bool accepted = false;
        if (go) {
            // The same dialog serves the convert command, which passes false for all three
            // trailing flags. Here the first is true and the other two repeat what the branch
            // flags said.
            CMOXMainlineDestinationDlg dialog(this, this, mainline, true, older, nonRDBMS);
            accepted = dialog.exec() == QDialog::Accepted;
        }
        // The hold ends before the refresh below is started, and it ends after a no or a cancel
        // too.
        SetRefreshIsAllowed(true);
        if (accepted) slotactionHardRefresh();
    } else {
        bool accepted = false;
        {
            // Reached only with the older flag set and the non-RDBMS flag clear, because the check
            // at the top let no other case through.
            CMOXUpgradeRDBMSDlg dialog(this, this, mainline);
            accepted = dialog.exec() == QDialog::Accepted;
        }
        SetRefreshIsAllowed(true);
        if (accepted) slotactionSoftRefresh();
    }
    EndCommand();
}

// Uses the same selection checks as the upgrade, but depends on the inactive flag instead of the
// format flags. After an OK only the converted mainline is refreshed, by name, where the upgrade
// refreshes through the general hard or soft refresh.
void CMOXDocWindow::slotactionConvertMainline() {
    CMOXSourceView* view = IsLoggedIn() ? GetActiveSourceViewWindow() : nullptr;
    std::unique_ptr<CMOXBranch> branch(view && view->GetController() ? view->GetSelectedBranch() : nullptr);
    const CZQString mainline = view ? view->GetMainlineBranchName() : CZQString();
    if (!branch || mainline.IsEmpty()) return EndCommand();
    // An active mainline is turned away with a warning before the refresh is held, so this exit
    // has no hold to undo.
    if (!(branch->m_flags & CMOXBranch::kFlagInactive)) {
        VRMessageBox(CZQString("The selected mainline is active. It must be inactivated before it can be converted."),
                     this, QMessageBox::Warning);
        return EndCommand();
    }
    SetRefreshIsAllowed(false);
    bool accepted = false;
    {
        CMOXMainlineDestinationDlg dialog(this, this, mainline, false, false, false);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    SetRefreshIsAllowed(true);
    if (accepted) slotactionRefreshMainline(mainline, false);
    EndCommand();
}
