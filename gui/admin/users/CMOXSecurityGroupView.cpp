/*
 * Fills a tree with one row per security group and turns the selection, the search text and the
 * buttons into calls on the client cache and the group dialog. PopulateList takes a list from the
 * cache into m_pGroups, and each row keeps a bare pointer to its record there, which GroupOf reads
 * back for the other methods. The rows must therefore be gone before m_pGroups is deleted. Button
 * state is a shared gate: slotListSelectionChanged sets it from the selection and the user's
 * rights, and the add and duplicate commands do nothing while their button is disabled.
 */
#include "gui/admin/users/CMOXSecurityGroupView.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "gui/admin/users/CMOXEditSecurityGroupDlg.h"
#include "gui/admin/users/MOXAdminListColumns.h"
#include "gui/admin/users/MOXAdminListWindow.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXSecurity.h"
#include "records/CMOXSecurityGroup.h"
#include "records/MOXCmdStatus.h"

namespace {

// Command ids as CanUserDo takes them. Duplicating has none of its own and goes by kAddGroup,
// since it makes a new group.
constexpr uint32_t kAddGroup = 21, kViewGroup = 22, kEditGroup = 23, kDeleteGroup = 24;
constexpr int kUserRole = Qt::UserRole;  // 256
constexpr uint32_t kLineLimit = 120;

QString Tr(const char* text) { return QCoreApplication::translate("SecurityGroupView", text); }

// Either pixmap pointer may be null; the icon then holds just the other size, or nothing at all.
QIcon GroupsIcon() {
    QIcon icon;
    if (g_ppixmapSecurityGroups) icon.addPixmap(*g_ppixmapSecurityGroups);
    if (g_ppixmapSecurityGroups32) icon.addPixmap(*g_ppixmapSecurityGroups32);
    return icon;
}

}  // namespace

CMOXSecurityGroupView::CMOXSecurityGroupView(QWidget* parent, MOXMainWindowHost* mainWindow)
    : CMOXAdminListView(parent, mainWindow,
                        {kMOXDialogType_SecurityGroupListWindow, CMOXPopupMenu::MenuSecurityGroups, false, true,
                         &g_ppixmapSecurityGroups, &g_ppixmapSecurityGroups, true},
                        nullptr) {
    // The form comes first because InitializeCtrls uses the tree and the buttons it creates.
    // Virtual calls made from here already reach this class's overrides, as the base part is
    // complete by now.
    BuildForm();
    InitializeCtrls();
}

CMOXSecurityGroupView::~CMOXSecurityGroupView() {
    // The rows point into m_pGroups, so they go before the list does. Sorting is off so that the
    // tree does no ordering work on rows that are being dropped.
    m_tree->setSortingEnabled(false);
    m_tree->clear();
    delete m_pGroups;
}

CVRMDIWindow* CMOXSecurityGroupView::Make(QWidget* parent, MOXMainWindowHost* mainWindow) {
    if (!mainWindow) return nullptr;
    return WithSavedColumns(new CMOXSecurityGroupView(parent, mainWindow), mainWindow,
                            mainWindow->GetWindowDefaults().groupColumns);
}

void CMOXSecurityGroupView::BuildForm() {
    setObjectName(QStringLiteral("SecurityGroupView"));
    resize(852, 413);
    setMinimumSize(600, 350);
    const MOXAdminListForm form = MOXBuildAdminListForm(
        *this,
        {{&m_buttonView, "m_buttonView", Tr("&View..."), Tr("view security group"),
          Tr("view security group push button")},
         {&m_buttonAdd, "m_buttonAdd", Tr("&Add..."), Tr("add security group"), Tr("add security group push button")},
         {&m_buttonEdit, "m_buttonEdit", Tr("&Edit..."), Tr("edit security group"),
          Tr("edit security group push button")},
         {&m_buttonDelete, "m_buttonDelete", Tr("&Delete"), Tr("delete security group"),
          Tr("delete security group push button")},
         {&m_buttonDuplicate, "m_buttonDuplicate", Tr("Du&plicate"), Tr("duplicate security group"),
          Tr("duplicate security group push button")}},
        {}, Tr("search security groups text field"),
        {"m_treeSecurityGroups", 3, Tr("security groups"), Tr("security groups list")});
    m_editFind = form.search;
    m_tree = form.tree;
    setAccessibleName(Tr("security groups"));
    setAccessibleDescription(Tr("security groups window"));
}

void CMOXSecurityGroupView::InitializeCtrls() {
    setWindowIcon(GroupsIcon());
    setWindowTitle(Tr("Security Groups"));
    // Replaces the 600 by 350 minimum from BuildForm, so the window can be made as small as 525 by
    // 175.
    setMinimumSize(525, 175);
    m_pActions->InitializeActionGroup(
        CMOXActions::Security,
        ContextHandlers(MOX_HANDLER(actionContextDuplicate, slotactionContextDuplicate)));
    // The order of the titles fixes the column numbers: 0 name, 1 description, 2 permissions.
    // PopulateList writes its texts and the search filter picks its columns by these numbers, and
    // the form was built with 3 columns, so a new column has to be added in all of these places.
    SetUpList({Tr("Group Name"), Tr("Description"), Tr("Security Permissions")}, {100, 100, 120}, m_buttonDuplicate,
              m_pActions->actionContextDuplicate);
    connect(m_buttonDuplicate, &QPushButton::clicked, this, &CMOXSecurityGroupView::slotactionContextDuplicate);
    // Comes last, when the columns, the handlers and the button connections are in place.
    FillFirstTime();
}

// The pointer is borrowed from m_pGroups and is good only until PopulateList runs again. The cast
// relies on PopulateList having stored a CMOXSecurityGroup pointer as void* in column 0 under the
// same role.
CMOXSecurityGroup* CMOXSecurityGroupView::GroupOf(const QTreeWidgetItem* row) {
    if (!row) return nullptr;
    return static_cast<CMOXSecurityGroup*>(row->data(0, kUserRole).value<void*>());
}

// Leaves id untouched when the row has no record, so the caller must look at the result first.
bool CMOXSecurityGroupView::RecordIdOf(const QTreeWidgetItem* row, uint32_t& id) const {
    const CMOXSecurityGroup* group = GroupOf(row);
    if (group) id = group->GetDBRecordID();
    return group != nullptr;
}

// ---------------------------------------------------------------- filling

CZQString CMOXSecurityGroupView::PermissionText(const CMOXSecurityGroup& group) {
    std::string text;
    uint32_t line = 0;
    const CAdvDynamicArray& ids = group.GetCommandIds();
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        CZQString category, key, name;
        // An id that has no known command name is left out of the text; the group still grants it.
        if (!CMOXSecurity::MapCmdIdToCategoryCmdStr(ids.GetUInt32At(i), category, key, name)) continue;
        const std::string shown = name.GetSafeStringPtr();
        if (!text.empty()) text += ", ";
        // Counts the bytes of the names alone, without the separators. Names of 50, 50 and 30
        // bytes bring the count to 50, 100 and 130; 130 is past 120, so the third name starts a
        // new line and the count restarts at 30. The separator is already written by then and
        // stays at the end of the line above.
        line += static_cast<uint32_t>(shown.size());
        if (line > kLineLimit) {
            text += "\n";
            line = static_cast<uint32_t>(shown.size());
        }
        text += shown;
    }
    return CZQString(text.c_str());
}

void CMOXSecurityGroupView::PopulateList() {
    if (!m_mainWindow) return;
    // With sorting on, a row could move each time one of its texts is set during the fill. The
    // rows are cleared before the list they point into is deleted, and the pointer is nulled so
    // that an early return leaves no stale list for the destructor to delete again.
    m_tree->setSortingEnabled(false);
    m_tree->clear();
    delete m_pGroups;
    m_pGroups = nullptr;
    CMOXClientCacheManager* cache = m_mainWindow->ClientCache();
    if (!cache) return;
    CMOXSecurityGroupList* groups = nullptr;
    const uint8_t status = cache->GetSecurityGroupList(groups);
    if (status != kCmdStatusOK) {
        // The call may have set the pointer even though it failed. m_pGroups stays null on this
        // path, so the window shows no rows.
        delete groups;
        CMOXComms* comms = m_mainWindow->Comms();
        MOXShowFailure(this, CZQString("Error getting security group list: "),
                       (comms ? comms->ResultOf(status) : CMOXResult::Of(status)), g_ppixmapSecurityGroups);
        m_tree->setSortingEnabled(true);
        return;
    }
    m_pGroups = groups;
    // The list counts from 1, and it may be null even when the status is OK.
    for (uint32_t i = 1; m_pGroups && i <= m_pGroups->GetCount(); ++i) {
        CMOXSecurityGroup* group = m_pGroups->FetchMOXSecurityGroupAt(i);
        if (!group) continue;
        // Works on a copy because the group's own ids are removed before the sorted ones are put
        // back. PermissionText below reads the ids from the group, so this order is also the order
        // of the names shown. Only the window's records are reordered here; nothing is sent to the
        // server.
        CAdvDynamicArray ids(group->GetCommandIds());
        CMOXSecurity::SortCmdsInArray(ids);
        group->RemoveAllPermissions();
        for (uint32_t c = 1; c <= ids.GetCount(); ++c) group->AddPermission(ids.GetUInt32At(c));
        auto* row = new CMOXTreeWidgetItem(m_tree);
        row->setData(0, kUserRole, QVariant::fromValue(static_cast<void*>(group)));
        row->setText(0, ToShownQString(group->m_name));
        row->setText(1, ToShownQText(group->m_description, false));
        row->setText(2, ToQString(PermissionText(*group)));
        row->setTextAlignment(0, Qt::AlignLeft | Qt::AlignTop);
        row->setTextAlignment(1, Qt::AlignLeft | Qt::AlignTop);
    }
    m_tree->setSortingEnabled(true);
    m_tree->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

// ---------------------------------------------------------------- rules

void CMOXSecurityGroupView::slotListSelectionChanged() {
    if (!m_mainWindow) return;
    const int count = m_tree->GetSelectedItemsCount();
    const bool add = CanUserDo(kAddGroup);
    m_buttonAdd->setEnabled(add);
    m_buttonView->setEnabled(count > 0 && CanUserDo(kViewGroup));
    m_buttonEdit->setEnabled(count > 0 && CanUserDo(kEditGroup));
    m_buttonDelete->setEnabled(count > 0 && CanUserDo(kDeleteGroup));
    // Needs exactly one row, while View, Edit and Delete accept several. With two rows selected
    // and all rights granted, those three are enabled and Duplicate is not.
    m_buttonDuplicate->setEnabled(count == 1 && add);
    FollowButtons();
}

void CMOXSecurityGroupView::slotSearchTextEntered(const QString& text) {
    m_tree->FilterTopLevelItemsByTextWithColumns(text, {0, 1, 2});
}

// ---------------------------------------------------------------- commands

uint8_t CMOXSecurityGroupView::RefreshRecord(QTreeWidgetItem* row) {
    return m_mainWindow->ClientCache()->RefreshSecurityGroup(GroupOf(row));
}

void CMOXSecurityGroupView::ReportRefreshFailure(uint8_t status) {
    MOXShowStatusFailure(this, CZQString("Error getting security permissions: "), CMOXResult::Of(status),
                         g_ppixmapSecurityGroups);
}

void CMOXSecurityGroupView::OpenViewEditDlg(bool edit, uint32_t recordId) {
    using Dialog = CMOXEditSecurityGroupDlg;
    // Asking to edit without the right to do so opens the dialog for viewing instead of refusing.
    const bool editing = edit && CanUserDo(kEditGroup);
    // The dialog works on copies, so a refill of this list cannot pull its records away. Ownership
    // leaves this method with release() below.
    std::unique_ptr<CMOXSecurityGroupList> copies =
        DialogCopies(&GroupOf, &CMOXSecurityGroupList::AddMOXSecurityGroupToList);
    // The users window is refreshed before this one.
    RunRecordDialog(std::make_unique<CMOXEditSecurityGroupDlg>(this, m_mainWindow,
                                                              editing ? Dialog::kViewModeEdit : Dialog::kViewModeView,
                                                              copies.release(), recordId),
                    editing, true);
}

void CMOXSecurityGroupView::RefreshOtherWindow() {
    // The users window may not be open, in which case there is nothing to refresh.
    if (CVRMDIWindow* users = m_mainWindow ? m_mainWindow->GetUserView() : nullptr) users->RefreshView();
}

void CMOXSecurityGroupView::slotactionContextAdd() {
    // Tests the button because the command can also come from the context menu; both ways then
    // follow the rule set in slotListSelectionChanged.
    if (!m_mainWindow || !m_buttonAdd->isEnabled()) return;
    RunRecordDialog(std::make_unique<CMOXEditSecurityGroupDlg>(this, m_mainWindow,
                                                              CMOXEditSecurityGroupDlg::kViewModeAdd, nullptr, kNoRecord),
                    false);
}

void CMOXSecurityGroupView::slotactionContextDelete() {
    const char* question =
        "Are you sure you want to delete the selected security groups?\n"
        "There is no undo available.";
    DeleteSelected(question, [this](CMOXClientCacheManager& cache) {
        CVRChangeCursor wait(Qt::WaitCursor);
        // Names first: a failure's message box runs events, and the rows
        // stay as they are until the list is refilled.
        std::vector<CZQString> names;
        for (QTreeWidgetItem* row : m_tree->selectedItems())
            if (const CMOXSecurityGroup* group = GroupOf(row)) names.push_back(group->m_name);
        // A failure is reported and the loop goes on. If the second of three names fails, the
        // first and third are still removed.
        for (const CZQString& name : names) {
            const uint8_t status = cache.RemoveSecurityGroup(name);
            if (status != kCmdStatusOK) ReportFailure(status, "Error removing security group: ");
        }
    });
}

void CMOXSecurityGroupView::slotactionContextDuplicate() {
    if (!m_mainWindow || !m_buttonDuplicate->isEnabled()) return;
    CVRChangeCursor wait(Qt::WaitCursor);
    // Each path below must reach the matching call with true at the end. A return added in between
    // would leave refreshing turned off for the main window.
    m_mainWindow->SetRefreshIsAllowed(false);
    const CMOXSecurityGroup* group = GroupOf(m_tree->GetFirstSelectedItem());
    CMOXClientCacheManager* cache = m_mainWindow->ClientCache();
    CMOXComms* comms = m_mainWindow->Comms();
    if (group && cache && comms && m_mainWindow->ServerConnect(false) == kCmdStatusOK) {
        // Passes the record id rather than the record. After RefreshBoth the list may have been
        // refilled, so group must not be used beyond that point.
        const uint8_t status = cache->DuplicateSecurityGroup(group->GetDBRecordID());
        if (status != kCmdStatusOK)
            ReportFailure(status, "Error duplicating security group: ");
        else
            RefreshBoth();
        // Pairs with the ServerConnect in the condition, so it runs only when that call succeeded,
        // whether or not the duplication did.
        comms->ServerDisconnect(false);
    }
    m_mainWindow->SetRefreshIsAllowed(true);
}

// ---------------------------------------------------------------- layout

void CMOXSecurityGroupView::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Position(), CMOXLayoutPart::Columns(m_tree)};
}
