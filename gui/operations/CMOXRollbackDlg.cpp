/*
 * Builds a modal form from the values given to the constructor and, on OK, turns it into one
 * rollback request. BuildForm creates the widgets and InitializeCtrls then fills and connects
 * them, so that order is fixed. The server work sits in accept, which connects, sends, disconnects
 * and only then reports by status. The dialog is reached through an opener installed on the file
 * history pane, which takes branch, path and version from a selected event.
 */
#include "gui/operations/CMOXRollbackDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "records/CMOXEvent.h"
#include "records/MOXCmdStatus.h"

namespace {

// Looks the text up under the "Rollback" context; a text without a translation comes back
// unchanged.
QString Tr(const char* text) { return QCoreApplication::translate("Rollback", text); }

// A trigger script that could not be found or did not finish.
constexpr uint8_t kStatusTriggerFailed = 147;
// The file went back but its state did not.
constexpr uint8_t kStatusStateNotRolledBack = 18;
// Set here before any server call: the result starts with it and keeps it when there is no
// document or no comms object.
constexpr uint8_t kStatusNoDocument = 255;

}  // namespace

// The three strings are copied into members, so accept can still read them however long the dialog
// stays open.
CMOXRollbackDlg::CMOXRollbackDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& filePath,
                                 const CZQString& version, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_RollbackDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_branch(branch),
      m_filePath(filePath),
      m_version(version) {
    setModal(true);
    BuildForm();
    InitializeCtrls();
}

CMOXRollbackDlg::~CMOXRollbackDlg() = default;

void CMOXRollbackDlg::BuildForm() {
    setObjectName(QStringLiteral("Rollback"));
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Rollback file dialog"));
    setAccessibleDescription(Tr("Use this dialog to rollback file"));
    auto* grid = new QGridLayout(this);
    // The member pointer is passed by reference, so creating the edit here also sets m_editBranch,
    // m_editFilePath or m_editVersion.
    auto field = [this, grid](const char* label, QLineEdit*& edit, int row, const char* name,
                              const char* description) {
        auto* text = new QLabel(Tr(label), this);
        edit = new QLineEdit(this);
        edit->setAccessibleName(Tr(name));
        edit->setAccessibleDescription(Tr(description));
        text->setBuddy(edit);
        grid->addWidget(text, row, 0);
        grid->addWidget(edit, row, 1);
    };
    field("Branch:", m_editBranch, 0, "Branch text", "display branch");
    field("File path:", m_editFilePath, 1, "File path text", "display file path");
    field("Rollback to Version:", m_editVersion, 2, "Rollback to version text",
          "display rollback to version ");
    auto* commentsLabel = new QLabel(Tr("&Comments:"), this);
    m_editComments = new QTextEdit(this);
    m_editComments->setObjectName(QStringLiteral("m_editComments"));
    m_editComments->setAccessibleName(Tr("Comments editable text"));
    m_editComments->setAccessibleDescription(Tr("Enter comments"));
    commentsLabel->setBuddy(m_editComments);
    grid->addWidget(commentsLabel, 3, 0, 1, 2);
    grid->addWidget(m_editComments, 4, 0, 1, 2);
    m_buttonOK =
        MOXRowButton(this, Tr("OK"), "m_buttonOK", Tr("ok push button"), Tr("save changes to rollback file"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), "m_buttonCancel", Tr("cancel push button"),
                                  Tr("cancel changes to rollback file"));
    grid->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}, MOXRowSpace::kStretch), 5, 0, 1, 2);
    // Only the comments row stretches, so extra height goes to the text box and the other rows
    // keep theirs.
    grid->setRowStretch(4, 1);
    QWidget::setTabOrder(m_editComments, m_buttonOK);
    QWidget::setTabOrder(m_buttonOK, m_buttonCancel);
}

void CMOXRollbackDlg::InitializeCtrls() {
    setWindowTitle(Tr("Rollback File"));
    if (g_ppixmapRollback) setWindowIcon(*g_ppixmapRollback);
    SetQtMacSizeFix(m_buttonOK);
    SetQtMacSizeFix(m_buttonCancel);
    const QColor window = palette().brush(QPalette::Window).color();
    // Reads the member pointers by value, so BuildForm must have set them by now.
    const std::pair<QLineEdit*, const CZQString*> fields[] = {
        {m_editBranch, &m_branch}, {m_editFilePath, &m_filePath}, {m_editVersion, &m_version}};
    for (const auto& f : fields) {
        SetQtWidgetReadOnly(f.first, window, true);
        f.first->setEnabled(false);
        f.first->setText(ToShownQString(*f.second));
        // setText leaves the cursor at the end; moving it to 0 shows the start of a path wider
        // than the field.
        f.first->setCursorPosition(0);
    }
    VRQT_SetTextEditForComments(m_editComments);
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXRollbackDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXRollbackDlg::reject);
    m_horizontalResizeMode = kResizeSizeHint;
    m_editComments->setFocus(Qt::OtherFocusReason);
}

void CMOXRollbackDlg::slotExternalProcessComplete() {
    if (CMOXClientDoc* doc = GetClientDoc()) doc->KillExternalProcess();
}

// Leaves by one of two ways: the return in the default case keeps the dialog open, and each other
// case ends in QDialog::accept. A failed connect goes through the same switch as a failed
// rollback.
void CMOXRollbackDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    CMOXResult result = CMOXResult::Of(kStatusNoDocument);
    if (doc && comms) {
        result = comms->ResultOf(doc->ServerConnect(false));
        if (result.Ok()) {
            CZQString repository, name;
            const int slash = m_filePath.ReverseFind('/');
            // Splits at the last slash: "Main/src/a.cpp" has 14 characters and its last slash at
            // 8, so the repository is "Main/src" and the name is the 14 - 8 - 1 = 5 characters
            // "a.cpp". Without a slash both strings stay empty, so the constructor's path has to
            // contain one.
            if (slash >= 0) {
                repository = m_filePath.Left(slash);
                name = m_filePath.Mid(slash + 1, static_cast<int>(m_filePath.GetLength()) - slash - 1);
            }
            CZQString comment = CZQStringFromQString(m_editComments->toPlainText());
            comment.StripWhiteSpace();
            result = comms->ResultOf(comms->RollbackFile(name, m_branch, repository, m_version, comment));
            // Runs after any rollback result, good or bad, but not after a failed connect. The
            // outcome is already held in result, and no connection is kept open while a message
            // box waits for the user.
            comms->ServerDisconnect(false);
        }
    }
    const CZQString& why = result.text;
    switch (result.status) {
        case kStatusTriggerFailed:
            VRMessageBox(why, this, QMessageBox::Warning);
            break;
        case kStatusStateNotRolledBack:
            // Uses a fixed text here, where the trigger case shows the text that came with the
            // result.
            VRMessageBox(CZQString("Warning rolling back files: Unable to rollback state."), this,
                         QMessageBox::Warning);
            break;
        case kCmdStatusOK:
        // Ends without a message, and the dialog closes as accepted just as it does for OK.
        case kCmdStatusCancelled:
            break;
        default:
            MOXShowFailure(this, CZQString("Error rolling back files: "), result);
            // Skips QDialog::accept, so the typed comment is kept and OK can be pressed again.
            return;
    }
    QDialog::accept();
}

void CMOXRollbackDlg::RegisterAsHistoryRollbackOpener() {
    // The lambda captures nothing and works only on the pane it is handed. It returns true only
    // when the dialog was accepted; no selection, no event or an empty version gives false without
    // opening anything.
    CMOXFileHistoryPane::SetOpener(CMOXFileHistoryPane::kOpenerRollback, [](CMOXFileHistoryPane& pane) {
        const QModelIndexList rows = pane.SelectedRows();
        if (rows.isEmpty()) return false;
        CZQString path, branch;
        const CMOXEvent* event = pane.GetEventDetailsForIndex(rows.first(), path, branch);
        if (!event || event->GetVersion().IsEmpty()) return false;
        // The dialog lives on the stack with the pane as parent; it is destroyed before the lambda
        // returns, so the pane never gets to delete it.
        CMOXRollbackDlg dialog(pane.GetClientDoc(), branch, path, event->GetVersion(), &pane);
        return dialog.exec() == QDialog::Accepted;
    });
}
