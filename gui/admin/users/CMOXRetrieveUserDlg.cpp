/*
 * Offers the users of the global user directory and asks the server to add the selected ones. The
 * constructor fetches the directory once, removes the names the caller already has and keeps the
 * rest in m_users. The tree is only a view of that list: slotShowInactiveUsers refills it from
 * memory each time the check box changes, without another request. accept gathers the usernames of
 * the selected rows and sends them in one call, closing the dialog only when the status is OK.
 */
#include "gui/admin/users/CMOXRetrieveUserDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CVRUser.h"
#include "records/MOXCmdStatus.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("RetrieveUser", text); }

// Unlike the description, the name must arrive already translated, which lets a label's own text
// be passed as it is.
void Texts(QWidget* widget, const QString& name, const char* description) {
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(Tr(description));
}

// Text that comes with the result is shown by itself; only a result without text gets the general
// "Error retrieving user: " message. Without comms the result is made from the status code alone.
void ReportFailure(CMOXComms* comms, uint8_t status, QWidget* parent) {
    const CMOXResult result = comms ? comms->ResultOf(status) : CMOXResult::Of(status);
    if (!result.text.IsEmpty())
        MOXShowFailureText(parent, result.text, result, QMessageBox::NoIcon);
    else
        MOXShowStatusFailure(parent, CZQString("Error retrieving user: "), result, g_ppixmapRetrieve);
}

}  // namespace

CMOXRetrieveUserDlg::CMOXRetrieveUserDlg(QWidget* parent, CMOXClientDoc* doc, const CZQStringList& existing)
    : CMOXDialog(doc, kMOXDialogType_RetrieveUserDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    BuildForm();
    // Needs the widgets from BuildForm, since it fills the tree and connects the buttons.
    InitializeCtrls(existing);
    setWindowTitle(Tr("Retrieve Global User"));
    if (g_ppixmapRetrieve) setWindowIcon(QIcon(*g_ppixmapRetrieve));
}

CMOXRetrieveUserDlg::~CMOXRetrieveUserDlg() = default;

void CMOXRetrieveUserDlg::BuildForm() {
    setObjectName(QStringLiteral("RetrieveUser"));
    resize(433, 277);
    setSizeGripEnabled(true);
    Texts(this, Tr("retrieve global user dialog"), "Use this dialog to add users of the global user directory");
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(9, 9, 9, 9);
    m_plabelDescription = new QLabel(Tr("Select the global users you want to add to Tavrin MOX."), this);
    m_plabelDescription->setObjectName(QStringLiteral("m_plabelDescription"));
    Texts(m_plabelDescription, m_plabelDescription->text(), "description label");
    layout->addWidget(m_plabelDescription);
    m_plistviewUsers = new CMOXTreeWidget(this, true);
    m_plistviewUsers->setObjectName(QStringLiteral("m_plistviewUsers"));
    // No indentation and no root decoration make the tree look like a flat table of three columns.
    m_plistviewUsers->setIndentation(0);
    m_plistviewUsers->setRootIsDecorated(false);
    m_plistviewUsers->setColumnCount(3);
    Texts(m_plistviewUsers, Tr("global users"), "global users list");
    m_plabelDescription->setBuddy(m_plistviewUsers);
    layout->addWidget(m_plistviewUsers, 1);
    m_pcheckInactiveOnly = new QCheckBox(Tr("Display inactive users"), this);
    m_pcheckInactiveOnly->setObjectName(QStringLiteral("m_pcheckInactiveOnly"));
    Texts(m_pcheckInactiveOnly, Tr("display inactive users check box"), "display inactive users");
    m_pbuttonAdd = MOXRowButton(this, Tr("Add"), "m_pbuttonAdd", Tr("add push button"),
                                Tr("Retrieve the selected global users"));
    m_pbuttonCancel = MOXRowButton(this, Tr("Cancel"), "m_pbuttonCancel", Tr("cancel push button"),
                                   Tr("Close without retrieving users"));
    auto* row = MOXButtonRow({m_pbuttonAdd, m_pbuttonCancel}, MOXRowSpace::kStretch, {m_pcheckInactiveOnly});
    row->setSpacing(6);
    layout->addLayout(row);
}

// Without a document or connection the fetch is skipped and no message appears: the tree stays
// empty and Add stays disabled.
void CMOXRetrieveUserDlg::InitializeCtrls(const CZQStringList& existing) {
    if (CMOXClientDoc* doc = GetClientDoc(); doc && doc->Comms()) {
        CVRUserList* users = nullptr;
        uint8_t status = kCmdStatusOK;
        {
            // The inner block ends the wait cursor before any failure message is shown.
            CVRChangeCursor wait(Qt::WaitCursor);
            status = doc->Comms()->GetGlobalUserList(users);
        }
        // An OK status with no list also counts as a failure and is reported as a general error. A
        // list that came with a bad status is deleted here, because m_users takes ownership only
        // on success.
        if (status != kCmdStatusOK || !users) {
            delete users;
            // The message is parented to the dialog's parent, as this dialog is still being
            // constructed and is not on screen yet.
            ReportFailure(doc->Comms(), status == kCmdStatusOK ? uint8_t(kCmdStatusGeneralError) : status, parentWidget());
        } else {
            m_users.reset(users);
            // Lists here count from 1, so the loop runs up to and including GetCount.
            for (uint32_t i = 1; i <= existing.GetCount(); ++i)
                if (const CZQString* name = existing.GetStringAt(i)) m_users->RemoveCVRUserFromList(*name);
            // Fills the tree in the unchecked state. This precedes the column sizing below, so the
            // widths can fit real rows.
            slotShowInactiveUsers(false);
        }
    }
    // Several users can be selected and go out in the same request.
    m_plistviewUsers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_plistviewUsers->setHeaderLabels({Tr("Name"), Tr("Username"), Tr("Email Address")});
    VRQt_ResizeQTreeWidgetColumnsToContents(m_plistviewUsers, -1);
    slotUpdateButtonEnables();
    m_pbuttonAdd->setDefault(true);
    MOXSettleOkCancel(this, m_pbuttonAdd, m_pbuttonCancel);
    connect(m_pcheckInactiveOnly, &QCheckBox::toggled, this, &CMOXRetrieveUserDlg::slotShowInactiveUsers);
    connect(m_plistviewUsers, &QTreeWidget::itemSelectionChanged, this,
            &CMOXRetrieveUserDlg::slotUpdateButtonEnables);
    m_requestedWidth = 500;
    m_requestedHeight = 275;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
}

// Rebuilds every row, so a selection made before the check box changed is lost. Checking the box
// adds inactive users to the active ones; it does not hide the active ones.
void CMOXRetrieveUserDlg::slotShowInactiveUsers(bool show) {
    m_plistviewUsers->clear();
    if (m_users) {
        for (uint32_t i = 1; i <= m_users->GetCount(); ++i) {
            const CVRUser* user = m_users->FetchCVRUserAtConst(i);
            if (!user || user->IsMarkedForDeletion()) continue;
            // The "system" account is left out whatever the check box says.
            if (user->m_userName.Compare("system", true) == 0) continue;
            if (!show && !user->m_active) continue;
            AddUserToListView(user);
        }
    }
    m_plistviewUsers->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    // Clearing the tree drops the selection without a dependable selection signal, so the button
    // is updated directly; otherwise Add could stay enabled with nothing selected.
    slotUpdateButtonEnables();
}

void CMOXRetrieveUserDlg::AddUserToListView(const CVRUser* user) {
    if (!user) return;
    CZQString name;
    user->GetPreferredName(name, 1);
    auto* row = new CMOXTreeWidgetItem(m_plistviewUsers);
    row->setText(0, ToShownQString(name));
    // The retrieve names the user by its own bytes.
    SetShownName(row, 1, user->m_userName);
    // Only the first address is shown. A user without one is still listed, with an empty cell.
    const CEmail* email = user->m_emails.FetchEmailAt(1);
    row->setText(2, email ? ToShownQString(email->m_address) : QString());
}

void CMOXRetrieveUserDlg::slotUpdateButtonEnables() {
    m_pbuttonAdd->setEnabled(m_plistviewUsers->topLevelItemCount() > 0 &&
                             !m_plistviewUsers->selectedItems().isEmpty());
}

// Names are collected in the order the rows are shown. With nothing selected, or no connection, it
// returns quietly and the dialog stays open.
void CMOXRetrieveUserDlg::accept() {
    CZQStringList names;
    for (int i = 0; i < m_plistviewUsers->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_plistviewUsers->topLevelItem(i);
        // Reads back the name that AddUserToListView attached to column 1, not the displayed text,
        // which may differ from it.
        if (row->isSelected()) names.AddStringToList(RawNameOf(row, 1));
    }
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || names.GetCount() == 0) return;
    uint8_t status = kCmdStatusOK;
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        status = doc->Comms()->RetrieveGlobalUsers(names);
    }
    if (status == kCmdStatusOK) {
        CMOXDialog::accept();
        return;
    }
    // The base accept has not run, so the dialog stays open with its selection and the user can
    // try again or cancel.
    ReportFailure(doc->Comms(), status, this);
}

void CMOXRetrieveUserDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Takes the tree pointer, so it must run after BuildForm has created the tree.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_plistviewUsers)};
}
