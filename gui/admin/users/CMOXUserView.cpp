/*
 * Shows the users of a connection in a tree and runs the commands on them through the client cache
 * and the user dialogs. PopulateList builds the rows from m_pUsers and looks up group names in
 * m_pGroups; the rows point into m_pUsers, so they are cleared before it is replaced. Which rows
 * are visible depends on both the search text and the inactive users box, and ApplyVisibility
 * combines the two. Rights and selection set the buttons, whose state the add and retrieve
 * commands test before they act.
 */
#include "gui/admin/users/CMOXUserView.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/admin/users/CMOXEditUserDetailDlg.h"
#include "gui/admin/users/CMOXRetrieveUserDlg.h"
#include "gui/admin/users/MOXAdminListColumns.h"
#include "gui/admin/users/MOXAdminListWindow.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXSecurityGroup.h"
#include "records/CMOXUserDetail.h"
#include "records/MOXCmdStatus.h"

namespace {

// Command ids as CanUserDo takes them. Adding a user has none of its own and goes by
// kRetrieveUser.
constexpr uint32_t kRetrieveUser = 13, kViewUser = 14, kEditUser = 15, kDeleteUser = 16;
constexpr int kUserRole = Qt::UserRole;  // 256

// The context string is part of the lookup key, so changing it would lose the existing
// translations of these texts.
QString Tr(const char* text) { return QCoreApplication::translate("UsersView", text); }

void Texts(QWidget* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
}

QIcon UsersIcon() {
    QIcon icon;
    if (g_ppixmapUsers) icon.addPixmap(*g_ppixmapUsers);
    if (g_ppixmapUsers32) icon.addPixmap(*g_ppixmapUsers32);
    return icon;
}

}  // namespace

CMOXUserView::CMOXUserView(QWidget* parent, MOXMainWindowHost* mainWindow)
    : CMOXAdminListView(parent, mainWindow,
                        {kMOXDialogType_UserListWindow, CMOXPopupMenu::MenuUsers, true, false, &g_ppixmapUsers,
                         nullptr, false, true},
                        mainWindow) {
    // InitializeCtrls works on the tree, the buttons and the check box, so the form has to exist
    // first.
    BuildForm();
    InitializeCtrls();
}

CMOXUserView::~CMOXUserView() {
    // The rows hold pointers into m_pUsers and must go before it. They hold nothing of m_pGroups
    // but text, so the order of the two deletes does not matter.
    m_tree->setSortingEnabled(false);
    m_tree->clear();
    delete m_pUsers;
    delete m_pGroups;
}

CVRMDIWindow* CMOXUserView::Make(QWidget* parent, MOXMainWindowHost* mainWindow) {
    if (!mainWindow) return nullptr;
    return WithSavedColumns(new CMOXUserView(parent, mainWindow), mainWindow,
                            mainWindow->GetWindowDefaults().userColumns);
}

void CMOXUserView::BuildForm() {
    setObjectName(QStringLiteral("UsersView"));
    resize(1323, 413);
    const MOXAdminListForm form = MOXBuildAdminListForm(
        *this,
        {{&m_buttonView, "m_buttonView", Tr("&View..."), Tr("view user"), Tr("view user push button")},
         {&m_buttonAdd, "m_buttonAdd", Tr("&Add..."), Tr("add user"), Tr("add user push button")},
         {&m_buttonEdit, "m_buttonEdit", Tr("&Edit..."), Tr("edit user"), Tr("edit user push button")},
         {&m_buttonDelete, "m_buttonDelete", Tr("&Delete"), Tr("delete user"), Tr("delete user push button")},
         {&m_buttonRetrieveGlobal, "m_buttonRetrieveGlobal", Tr("&Retrieve Global User..."),
          Tr("retrieve global user"), Tr("retrieve global user push button")}},
        [this](QWidget* central, QHBoxLayout* row) {
            // A check box, despite the member's name. This function has to run while the form is
            // being built, because InitializeCtrls uses the box right afterwards.
            m_comboDisplayInactiveUsers = new QCheckBox(Tr("Display inactive users"), central);
            m_comboDisplayInactiveUsers->setObjectName(QStringLiteral("m_comboDisplayInactiveUsers"));
            Texts(m_comboDisplayInactiveUsers, "display inactive users", "display inactive users check box");
            row->addWidget(m_comboDisplayInactiveUsers);
        },
        Tr("search users text field"), {"m_treeUsers", 4, Tr("users"), Tr("users list")});
    m_editFind = form.search;
    m_tree = form.tree;
    setAccessibleName(Tr("Users"));
    setAccessibleDescription(Tr("Users Window"));
}

void CMOXUserView::InitializeCtrls() {
    setWindowIcon(UsersIcon());
    setWindowTitle(Tr("Users"));
    setMinimumSize(600, 175);
    // Set before the stateChanged connection below, so this first change does not run the slot
    // while the tree is still being prepared.
    m_comboDisplayInactiveUsers->setChecked(true);
    m_pActions->InitializeActionGroup(
        CMOXActions::User, ContextHandlers(MOX_HANDLER(actionContextRetrieve, slotactionContextRetrieve)));
    // Sorted by user name as built; the maker then applies the saved column
    // text, an empty one sorting by the first column.
    m_tree->Sort(1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    // The titles fix the column numbers used by the fill, the search filter and the retrieve
    // command: 0 preferred name, 1 user name, 2 groups, 3 status.
    SetUpList({Tr("User"), Tr("Username"), Tr("Security Groups"), Tr("Status")}, {100, 100, 120, 75},
              m_buttonRetrieveGlobal, m_pActions->actionContextRetrieve);
    connect(m_buttonRetrieveGlobal, &QPushButton::clicked, this, &CMOXUserView::slotactionContextRetrieve);
    connect(m_comboDisplayInactiveUsers, &QCheckBox::stateChanged, this,
            &CMOXUserView::slotToggleDisplayInactiveUsers);
    // The fill reads the check box and writes to the columns, so it comes after both are set up.
    FillFirstTime();
}

// The result is borrowed from m_pUsers and ends with the next PopulateList. Null comes back for a
// null row, so callers can pass currentItem() directly.
CMOXUserDetail* CMOXUserView::UserOf(const QTreeWidgetItem* row) {
    if (!row) return nullptr;
    return static_cast<CMOXUserDetail*>(row->data(0, kUserRole).value<void*>());
}

// Writes id only when the row has a record; otherwise the caller's value stays.
bool CMOXUserView::RecordIdOf(const QTreeWidgetItem* row, uint32_t& id) const {
    const CMOXUserDetail* user = UserOf(row);
    if (user) id = user->GetDBRecordID();
    return user != nullptr;
}

// Looks at the current row, not at the whole selection. It holds only if that row's user name
// equals the name of the connected user and the record has m_selfEdit set. With no current row, or
// no connection object, the answer is false.
bool CMOXUserView::CurrentRowIsOwnEditableRecord() const {
    const CMOXUserDetail* user = UserOf(m_tree->currentItem());
    CMOXComms* comms = m_mainWindow ? m_mainWindow->Comms() : nullptr;
    return user && comms && user->m_userName.Compare(comms->GetUserName()) == 0 && user->m_selfEdit;
}

// ---------------------------------------------------------------- filling

void CMOXUserView::PopulateList() {
    if (!m_mainWindow) return;
    // The rows go first because they point into the list deleted below. Both pointers are nulled
    // at once, so a return before the new lists arrive leaves nothing for the destructor to delete
    // twice.
    m_tree->clear();
    m_tree->setSortingEnabled(false);
    delete m_pUsers;
    m_pUsers = nullptr;
    delete m_pGroups;
    m_pGroups = nullptr;
    CMOXClientCacheManager* cache = m_mainWindow->ClientCache();
    if (!cache) return;
    CMOXUserDetailList* users = nullptr;
    const uint8_t status = cache->GetUserList(users);
    if (status != kCmdStatusOK) {
        // The failed call may still have set the pointer.
        delete users;
        users = nullptr;
        // Only a user who may view details is told about the failure. For others the full list is
        // replaced by the summary list, so the window still shows who exists.
        if (CanUserDo(kViewUser)) {
            CMOXComms* comms = m_mainWindow->Comms();
            MOXShowFailure(this, CZQString("Error getting user details: "),
                           (comms ? comms->ResultOf(status) : CMOXResult::Of(status)), g_ppixmapUsers);
        } else {
            users = new CMOXUserDetailList();
            if (const auto summary = cache->GetUserSummaryList(nullptr, false))
                for (const CMOXUserDetail* user : *summary)
                    if (user) users->AddMOXUserDetailToList(user->Clone());
        }
    } else {
        cache->GetUserSummaryList(nullptr, false);
    }
    m_pUsers = users;
    if (m_pUsers) {
        // The groups serve only to turn ids into names. If they cannot be fetched, the users are
        // still listed, with an empty groups column.
        CMOXSecurityGroupList* groups = nullptr;
        if (cache->GetSecurityGroupList(groups) == kCmdStatusOK)
            m_pGroups = groups;
        else
            delete groups;
        const bool showInactive = m_comboDisplayInactiveUsers->isChecked();
        for (uint32_t i = 1; i <= m_pUsers->GetCount(); ++i) {
            CMOXUserDetail* user = m_pUsers->FetchMOXUserDetailAt(i);
            // These records stay in m_pUsers but get no row, so they cannot be selected and are
            // not among the names given to the retrieve dialog.
            if (!user || user->IsMarkedForDeletion() || user->GetDBRecordID() == kPlaceholderUserId) continue;
            CZQString name;
            user->GetPreferredName(name, 1);
            CZQString groupNames;
            const CAdvDynamicArray& ids = user->GetSecurityGroups();
            if (m_pGroups && ids.GetCount() > 0) {
                for (uint32_t g = 1; g <= ids.GetCount(); ++g) {
                    const uint32_t id = ids.GetUInt32At(g);
                    // Empty ids and ids with no group in the list are passed over before the
                    // separator is added. For ids that yield A, nothing and B, the text is "A, B",
                    // with no doubled comma.
                    if (id == kNoRecord) continue;
                    const CMOXSecurityGroup* group = m_pGroups->FetchObjectByID(id);
                    if (!group) continue;
                    if (!groupNames.IsEmpty()) groupNames += ", ";
                    groupNames += ZQShownName(group->m_name);
                }
            }
            auto* row = new CMOXTreeWidgetItem(m_tree);
            row->setData(0, kUserRole, QVariant::fromValue(static_cast<void*>(user)));
            row->setText(0, ToShownQString(name));
            SetShownName(row, 1, user->m_userName);
            row->setText(2, ToQString(groupNames));
            row->setText(3, user->m_active ? Tr("Active") : Tr("Inactive"));
            // Inactive users get a row even while the box is off, only hidden. Turning the box on
            // can then show them without asking the server again.
            if (!user->m_active) {
                for (int column = 0; column < 4; ++column) row->setForeground(column, QBrush(Qt::gray));
                if (!showInactive) row->setHidden(true);
            }
        }
    }
    // Turned on only after the fill; with sorting on, a row could move while its texts are being
    // set.
    m_tree->setSortingEnabled(true);
    m_tree->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

void CMOXUserView::ApplyVisibility() {
    // The filter has to run first: it decides every row by the text and brings back rows hidden
    // earlier, and the loop below then takes out the inactive ones. With the box off and a search
    // that matches one active and one inactive user, only the active one stays visible. With the
    // box on, the text alone decides.
    m_tree->FilterTopLevelItemsByTextWithColumns(m_searchText, {0, 1, 2, 3});
    if (m_comboDisplayInactiveUsers->isChecked()) return;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_tree->topLevelItem(i);
        const CMOXUserDetail* user = UserOf(row);
        if (user && !user->m_active) row->setHidden(true);
    }
}

// ---------------------------------------------------------------- rules

void CMOXUserView::slotListSelectionChanged() {
    if (!m_mainWindow) return;
    const bool any = m_tree->GetSelectedItemsCount() > 0;
    const bool view = CanUserDo(kViewUser);
    const bool retrieve = CanUserDo(kRetrieveUser);
    m_buttonView->setEnabled(any && view);
    // Editing needs the view right in any case, plus either the edit right or the user's own
    // editable record as the current row. Someone without the edit right thus sees the button turn
    // on and off while moving between rows.
    m_buttonEdit->setEnabled(any && view && (CanUserDo(kEditUser) || CurrentRowIsOwnEditableRecord()));
    m_buttonDelete->setEnabled(any && CanUserDo(kDeleteUser));
    m_buttonAdd->setEnabled(retrieve);
    m_buttonRetrieveGlobal->setEnabled(retrieve);
    FollowButtons();
}

void CMOXUserView::slotSearchTextEntered(const QString& text) {
    // Kept so that toggling the box later can apply the same search again.
    m_searchText = text;
    ApplyVisibility();
}

// The state passed in is not needed, as ApplyVisibility reads the box itself.
void CMOXUserView::slotToggleDisplayInactiveUsers(int) { ApplyVisibility(); }

// ---------------------------------------------------------------- commands

uint8_t CMOXUserView::RefreshRecord(QTreeWidgetItem* row) {
    return m_mainWindow->ClientCache()->RefreshUser(UserOf(row));
}

void CMOXUserView::ReportRefreshFailure(uint8_t status) {
    ReportFailure(status, "Error updating users: ");
}

void CMOXUserView::OpenViewEditDlg(bool edit, uint32_t recordId) {
    using Dialog = CMOXEditUserDetailDlg;
    // The same rule as for the Edit button, except for the view right. If it does not hold, the
    // dialog opens for viewing.
    const bool editing = edit && (CanUserDo(kEditUser) || CurrentRowIsOwnEditableRecord());
    // Copies keep the dialog's records independent of m_pUsers, which a refresh deletes. release()
    // below hands them over to the dialog.
    std::unique_ptr<CMOXUserDetailList> copies = DialogCopies(&UserOf, &CMOXUserDetailList::AddMOXUserDetailToList);
    RunRecordDialog(std::make_unique<CMOXEditUserDetailDlg>(this, m_mainWindow,
                                                           editing ? Dialog::kViewModeEdit : Dialog::kViewModeView,
                                                           copies.release(), recordId),
                    editing);
}

void CMOXUserView::RefreshOtherWindow() {
    // Null when the groups window is not open.
    if (CVRMDIWindow* groups = m_mainWindow ? m_mainWindow->GetSecurityGroupView() : nullptr) groups->RefreshView();
}

void CMOXUserView::slotactionContextAdd() {
    // The button's state carries the right to add, so the menu command obeys it too.
    if (!m_mainWindow || !m_buttonAdd->isEnabled()) return;
    RunRecordDialog(std::make_unique<CMOXEditUserDetailDlg>(this, m_mainWindow, CMOXEditUserDetailDlg::kViewModeAdd,
                                                           nullptr, kNoRecord),
                    false);
}

void CMOXUserView::slotactionContextDelete() {
    const char* question =
        "Deleting a user can result in the loss of some historic information.\n\n"
        "Are you sure you want to delete the selected users?";
    DeleteSelected(question, [this](CMOXClientCacheManager& cache) {
        CMOXProgressDlg progress(this, CZQString("Deleting users"), true, g_ppixmapUsers);
        progress.SetLabelText(CZQString("Deleting users"));
        // A snapshot of the selection; its size is also the range of the progress bar.
        const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
        const int count = selected.size();
        int done = 0;
        bool cancelled = false;
        for (QTreeWidgetItem* row : selected) {
            if (const CMOXUserDetail* user = UserOf(row)) {
                // A copy of the name, so the removal does not depend on the record staying as it
                // is.
                const CZQString name = user->m_userName;
                const uint8_t status = cache.RemoveUser(name);
                if (status != kCmdStatusOK) {
                    ReportFailure(status, "Error removing users: ");
                    // Stops at the first failure, unlike the deletion of security groups. Users
                    // removed before it stay removed.
                    break;
                }
            }
            // Rows without a record count as well, so done reaches count when the loop runs to its
            // end.
            ++done;
            // With one or two users there is no progress and no way to cancel. From three on,
            // cancelling is noticed only after a removal: if it is seen after the second of five,
            // two users are gone and three remain.
            if (count >= 3) {
                progress.setRange(0, count);
                progress.setValue(done);
                if (progress.wasCanceled()) {
                    cancelled = true;
                    break;
                }
            }
        }
        // A full run and a stop on failure both arrive with cancelled false. If the dialog is
        // visible then, it is taken to its maximum; in the other cases it is reset.
        if (cancelled || !progress.isVisible())
            progress.reset();
        else
            progress.setValue(progress.maximum());
    });
}

void CMOXUserView::slotactionContextRetrieve() {
    if (!m_mainWindow || !m_buttonRetrieveGlobal->isEnabled()) return;
    CZQStringList names;
    // Goes over all rows, hidden ones included. A user who is filtered out or inactive is already
    // on the server and must not be offered again.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        names.AddStringToList(RawNameOf(m_tree->topLevelItem(i), 1));
    CMOXRetrieveUserDlg dialog(this, m_mainWindow, names);
    // The dialog is accepted only after the server has taken the users over, so a cancelled one
    // needs no refresh.
    if (dialog.exec() == QDialog::Accepted) RefreshView();
}

// ---------------------------------------------------------------- layout

void CMOXUserView::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Version 1 added the check box state. A version 0 text is read by the Earlier entry, which
    // lacks that part, so the box keeps the state it has. ApplyVisibility runs after the restore
    // so that the rows match the restored box. A further part needs a new version number and an
    // Earlier entry for the present order, or saved layouts would be misread.
    parts = {CMOXLayoutPart::Version(1),
             CMOXLayoutPart::Size(),
             CMOXLayoutPart::Position(),
             CMOXLayoutPart::Columns(m_tree),
             CMOXLayoutPart::Check(m_comboDisplayInactiveUsers),
             CMOXLayoutPart::AfterRestore([this]() { ApplyVisibility(); }),
             CMOXLayoutPart::Earlier(0, {CMOXLayoutPart::Size(), CMOXLayoutPart::Position(),
                                         CMOXLayoutPart::Columns(m_tree)})};
}
