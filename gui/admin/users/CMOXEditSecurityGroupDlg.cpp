/*
 * Shows one security group on tabbed pages for viewing, adding or editing, and steps through a
 * list of groups. m_pDetail, fetched from the server, is the working copy: clicks on commands and
 * permissions change it at once, while name, description, notes and members stay in the widgets
 * until WriteFormToDetail collects them. That method compares the result with the bytes kept at
 * the fetch, and accept or SaveRecord sends it only if they differ. Tree rows hold plain pointers
 * into the detail and the cached users, so the trees must be cleared before either is replaced.
 */
#include "gui/framework/document/MOXTellFailure.h"
#include "gui/admin/users/CMOXEditSecurityGroupDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CPermissions.h"
#include "gui/browse/CMOXBranchRepoBrowser.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtLayoutUtils.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRTextEdit.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXSecurity.h"
#include "records/CMOXSecurityGroup.h"
#include "records/CMOXUserDetail.h"
#include "records/MOXCmdStatus.h"

namespace {

constexpr uint32_t kNoRecord = 0xFFFFFFFFu;
constexpr uint32_t kEditSecurityGroup = 23;
constexpr uint32_t kIgnoreSecurityInBranchMaintenance = 61;
constexpr uint32_t kViewRepositoryList = 0x1;
// Fifteen bits, 0x1 to 0x4000, the same range ShowPermissions walks through.
constexpr uint32_t kAllPermissionBits = 0x7FFF;
// The group itself was stored but its members were not. accept and SaveRecord report it and then
// carry on as after a success.
constexpr uint8_t kStatusSavedWithoutMembers = kCmdStatusGroupUsersNotAdded;
constexpr int kNotesLimit = 4096;
constexpr int kUserRole = Qt::UserRole;

QString Tr(const char* text) { return QCoreApplication::translate("EditSecurityGroup", text); }

void Texts(QWidget* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    if (description) widget->setAccessibleDescription(Tr(description));
}

QIcon IconOf(QPixmap* pixmap) { return pixmap ? QIcon(*pixmap) : QIcon(); }

// The hot spot lies at (5, 8) inside the check picture; without the picture the pointing hand
// tells the user that a click does something.
QCursor CheckCursor() { return g_ppixmapCheck ? QCursor(*g_ppixmapCheck, 5, 8) : QCursor(Qt::PointingHandCursor); }

// The pointer belongs to the override list of m_pDetail and is valid while that detail lives and
// the entry stays in it. The result is null for a null row and for a row without data.
CMOXSecurityGroupDetail::CSecurityOverride* OverrideOf(const QTreeWidgetItem* row) {
    if (!row) return nullptr;
    return static_cast<CMOXSecurityGroupDetail::CSecurityOverride*>(row->data(0, kUserRole).value<void*>());
}

// For rows of the two user trees. The repository and branch trees keep overrides under the same
// role, and the cast cannot tell the two apart, so the caller must pass a row of the right tree.
const CMOXUserDetail* UserOf(const QTreeWidgetItem* row) {
    if (!row) return nullptr;
    return static_cast<const CMOXUserDetail*>(row->data(0, kUserRole).value<void*>());
}

QString QuickDescription(const CPermissions& permissions) {
    CZQString text;
    permissions.GetQuickDescription(text);
    return ToQString(text);
}

QIcon RepositoryIcon(const CZQString& path) {
    // A slash marks a repository below the top level: "main" gets the base picture, "main/src" the
    // other one.
    return IconOf(ToQString(path).contains('/') ? g_ppixmapRepoClosed : g_ppixmapBaseRepoClosed);
}

// The first part of a repository path, leading slashes dropped: "/main/src/lib" and "main" both
// give "main", and an empty path gives an empty text.
QString MainlineOf(const CZQString& path) {
    QString text = ToQString(path);
    while (text.startsWith('/')) text.remove(0, 1);
    const int slash = text.indexOf('/');
    return slash < 0 ? text : text.left(slash);
}

// Puts the member ids into one fixed order, so that 7, 3, 5 and 5, 7, 3 serialise to the same
// bytes and a mere difference in order does not count as a change. The ids are copied out first
// because users refers to the group's own array, which RemoveAllUsers empties.
void SortIdsAscending(CMOXSecurityGroup& group) {
    std::vector<uint32_t> ids;
    const CAdvDynamicArray& users = group.GetUserIds();
    for (uint32_t i = 1; i <= users.GetCount(); ++i) ids.push_back(users.GetUInt32At(i));
    std::sort(ids.begin(), ids.end());
    group.RemoveAllUsers();
    for (uint32_t id : ids) group.AddUser(id);
}

// Does for the commands what SortIdsAscending does for the members: a permission revoked and then
// granted again would otherwise sit at another place and make the group look changed. It works on
// a copy, since the group's own list is emptied before it is filled again.
void SortCommands(CMOXSecurityGroup& group) {
    CAdvDynamicArray ids(group.GetCommandIds());
    CMOXSecurity::SortCmdsInArray(ids);
    group.RemoveAllPermissions();
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) group.AddPermission(ids.GetUInt32At(i));
}

bool Contains(const CAdvDynamicArray& ids, uint32_t value) {
    // These arrays count from 1 to GetCount() inclusive, so an empty one skips the loop and gives
    // false.
    for (uint32_t i = 1; i <= ids.GetCount(); ++i)
        if (ids.GetUInt32At(i) == value) return true;
    return false;
}

void Serialise(const CMOXSecurityGroupDetail& detail, CZQReqBuffer& buffer) {
    // Cleared first, so the buffer holds this detail alone and can be compared as a whole with
    // another one.
    buffer.ClearBuffer();
    detail.WriteMembersToReqBuffer(buffer);
}

}  // namespace

// ---------------------------------------------------------------- list items

CMOXSecurityListWidgetItem::CMOXSecurityListWidgetItem(const QString& text, bool checked, uint32_t value)
    : QListWidgetItem(text), m_checked(checked), m_value(value) {
    // The member is already set; this call is for the picture, which is what shows the state, as
    // the item does not use Qt's own check box.
    SetChecked(checked);
}

void CMOXSecurityListWidgetItem::SetChecked(bool checked) {
    m_checked = checked;
    setIcon(IconOf(checked ? g_ppixmapCheck : g_ppixmapClear));
}

void CMOXSecurityRuleListWidget::keyPressEvent(QKeyEvent* event) {
    // Space is turned into a click on the current item, so keyboard and mouse end in the same
    // slot. The event is accepted and kept from the base class, which would otherwise handle the
    // key as well.
    if (event->key() == Qt::Key_Space) {
        if (QListWidgetItem* item = currentItem()) emit itemClicked(item);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// The widgets of the repository page or of the branch page, and the column
// that shows a row's permissions.
struct CMOXEditSecurityGroupDlg::Page {
    CMOXTreeWidget* list;
    QListWidget* permissions;
    QPushButton* add;
    QPushButton* remove;
    int securityColumn;
    bool branch;
};

// Lets one set of methods serve both pages. The two trees differ in their columns: the permissions
// stand in column 2 after branch and repository, but in column 1 when there is no branch column.
CMOXEditSecurityGroupDlg::Page CMOXEditSecurityGroupDlg::PageOf(bool branch) {
    if (branch)
        return {m_listBranchRepoList, m_listBranchRepoSecurity, m_buttonBranchRepoAdd, m_buttonBranchRepoRemove, 2,
                true};
    return {m_listRepoList, m_listRepoSecurity, m_buttonRepoAdd, m_buttonRepoRemove, 1, false};
}

// ---------------------------------------------------------------- construction

CMOXEditSecurityGroupDlg::CMOXEditSecurityGroupDlg(QWidget* parent, CMOXClientDoc* doc, eViewMode mode,
                                                   CMOXSecurityGroupList* groups, uint32_t recordId)
    : CMOXDialog(doc,
                 mode == kViewModeView ? kMOXDialogType_ViewSecurityGroupDlg : kMOXDialogType_EditSecurityGroupDlg,
                 parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_pGroupList(groups),
      m_eViewMode(mode) {
    setModal(true);
    m_pNameValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, 32);
    m_pDescriptionValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, 1020);
    BuildForm();
    setWindowTitle(mode == kViewModeAdd ? Tr("Add Security Group")
                                        : mode == kViewModeEdit ? Tr("Edit Security Group") : Tr("View Security Group"));
    if (g_ppixmapSecurityGroups) setWindowIcon(QIcon(*g_ppixmapSecurityGroups));
    // The group is a pointer into the caller's list, so that list must outlive the dialog. An id
    // the list does not hold falls back to the first group, and an empty or missing list leaves
    // m_pGroup null.
    if (m_pGroupList && m_pGroupList->GetCount() > 0) {
        m_pGroup = dynamic_cast<CMOXSecurityGroup*>(m_pGroupList->FindItemByRecordID(recordId));
        if (!m_pGroup) m_pGroup = m_pGroupList->FetchMOXSecurityGroupAt(1);
    }
    m_requestedWidth = 636;
    m_requestedHeight = 485;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    // The last step, because it needs the built form, the chosen group and the view mode. It
    // already fetches from the server; when that fails the dialog still exists, but exec refuses
    // to show it.
    Initialize();
}

CMOXEditSecurityGroupDlg::~CMOXEditSecurityGroupDlg() {
    // Rows point into the detail and the cached users: gone first.
    m_listRepoList->clear();
    m_listBranchRepoList->clear();
    m_ptreeUsers->clear();
    m_ptreeMemberUsers->clear();
}

// The saved layout holds the size, the columns of two trees and the inactive users box. After a
// restore the box's state is applied to the rows directly, so they agree with it even if setting
// the box raised no signal. The earlier form, version 0, had no entry for the box and is described
// separately so that it can still be read.
void CMOXEditSecurityGroupDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Version(1),
             CMOXLayoutPart::Size(),
             CMOXLayoutPart::Columns(m_listRepoList),
             CMOXLayoutPart::Columns(m_listBranchRepoList),
             CMOXLayoutPart::Check(m_comboDisplayInactiveUsers),
             CMOXLayoutPart::AfterRestore([this]() {
                 slotToggleDisplayInactiveUsers(m_comboDisplayInactiveUsers->isChecked() ? Qt::Checked
                                                                                         : Qt::Unchecked);
             }),
             CMOXLayoutPart::Earlier(0, {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_listRepoList),
                                         CMOXLayoutPart::Columns(m_listBranchRepoList)})};
}

void CMOXEditSecurityGroupDlg::BuildForm() {
    setObjectName(QStringLiteral("EditSecurityGroup"));
    resize(636, 485);
    setMinimumSize(450, 400);
    setSizeGripEnabled(true);
    Texts(this, "Edit security group dialog", "Use this dialog to edit security group");
    auto* top = new QVBoxLayout(this);
    // The new button is stored through a reference to the member pointer and also returned, so a
    // caller can place it in a layout in the same expression.
    auto button = [this](QPushButton*& target, QWidget* parent, const char* name, const char* text,
                         const char* access, const char* description) {
        target = new QPushButton(Tr(text), parent);
        target->setObjectName(QString::fromLatin1(name));
        target->setMinimumSize(80, 25);
        target->setFocusPolicy(Qt::StrongFocus);
        Texts(target, access, description);
        return target;
    };
    auto label = [](QWidget* parent, const char* name, const char* text, QWidget* buddy) {
        auto* l = new QLabel(Tr(text), parent);
        l->setObjectName(QString::fromLatin1(name));
        // The buddy gives the label's mnemonic a target: Alt+N on "&Name:" puts the focus into the
        // name field.
        if (buddy) l->setBuddy(buddy);
        return l;
    };

    auto* grid = new QGridLayout();
    m_peditName = new QLineEdit(this);
    m_peditName->setObjectName(QStringLiteral("m_peditName"));
    Texts(m_peditName, "Name text", "display name");
    m_peditDescription = new QLineEdit(this);
    m_peditDescription->setObjectName(QStringLiteral("m_peditDescription"));
    Texts(m_peditDescription, "Description text", "display description");
    m_labelName = label(this, "m_labelName", "&Name:", m_peditName);
    m_labelDescription = label(this, "m_labelDescription", "&Description:", m_peditDescription);
    for (QLabel* l : {m_labelName, m_labelDescription}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_labelName, 0, 0);
    grid->addWidget(m_peditName, 0, 1);
    grid->addWidget(m_labelDescription, 1, 0);
    grid->addWidget(m_peditDescription, 1, 1);
    top->addLayout(grid);

    m_ptabctrl = new QTabWidget(this);
    m_ptabctrl->setObjectName(QStringLiteral("m_ptabctrl"));
    m_ptabctrl->setFocusPolicy(Qt::StrongFocus);
    m_ptabctrl->setElideMode(Qt::ElideNone);
    Texts(m_ptabctrl, "Security group pages", "security group tab control");

    // Users
    auto* users = new QWidget(m_ptabctrl);
    users->setObjectName(QStringLiteral("m_tabpageUsers"));
    auto* usersGrid = new QGridLayout(users);
    auto tree = [](QWidget* parent, const char* name, const char* access) {
        auto* t = new CMOXTreeWidget(parent, false);
        t->setObjectName(QString::fromLatin1(name));
        t->setColumnCount(1);
        t->setHeaderHidden(true);
        t->setIndentation(0);
        t->setRootIsDecorated(false);
        Texts(t, access, nullptr);
        return t;
    };
    m_ptreeUsers = tree(users, "m_ptreeUsers", "Available users list");
    m_ptreeMemberUsers = tree(users, "m_ptreeMemberUsers", "Users in group list");
    usersGrid->addWidget(label(users, "m_plabelUsers", "Available Users:", m_ptreeUsers), 0, 0);
    // The tree spans grid rows 1 to 5. Rows 2 and 5 take the spare height, which keeps the Add and
    // Remove buttons in rows 3 and 4 together near the middle.
    usersGrid->addWidget(m_ptreeUsers, 1, 0, 5, 1);
    button(m_pbuttonAddUser, users, "m_pbuttonAddUser", "&Add >>", "Add user push button",
           "Add the selected users to the group");
    button(m_pbuttonRemoveUser, users, "m_pbuttonRemoveUser", "<< &Remove", "Remove user push button",
           "Remove the selected users from the group");
    usersGrid->setRowStretch(2, 1);
    usersGrid->setRowStretch(5, 1);
    usersGrid->addWidget(m_pbuttonAddUser, 3, 1);
    usersGrid->addWidget(m_pbuttonRemoveUser, 4, 1);
    usersGrid->addWidget(label(users, "m_plabelMemberUsers", "Users in Group:", m_ptreeMemberUsers), 0, 2);
    usersGrid->addWidget(m_ptreeMemberUsers, 1, 2, 5, 1);
    // This page has to be the first tab: the handler set up in Initialize shows the inactive users
    // box for index 0 alone.
    m_ptabctrl->addTab(users, Tr("Users"));

    // Server Security
    auto* server = new QWidget(m_ptabctrl);
    server->setObjectName(QStringLiteral("m_tabpageServerSecurity"));
    auto* serverGrid = new QGridLayout(server);
    m_plistboxCategory = new QListWidget(server);
    m_plistboxCategory->setObjectName(QStringLiteral("m_plistboxCategory"));
    Texts(m_plistboxCategory, "Categories list", "security command categories");
    m_plistboxCommand = new CMOXSecurityRuleListWidget(server);
    m_plistboxCommand->setObjectName(QStringLiteral("m_plistboxCommand"));
    Texts(m_plistboxCommand, "Command list", "security commands of the category");
    serverGrid->addWidget(label(server, "m_pstaticCategory", "Ca&tegories:", m_plistboxCategory), 0, 0);
    serverGrid->addWidget(label(server, "m_pstaticCommand", "&Command:", m_plistboxCommand), 0, 1);
    serverGrid->addWidget(m_plistboxCategory, 1, 0);
    serverGrid->addWidget(m_plistboxCommand, 1, 1);
    serverGrid->setColumnStretch(1, 2);
    serverGrid->setColumnStretch(0, 1);
    auto* serverButtons = new QHBoxLayout();
    serverButtons->addStretch(1);
    serverButtons->addWidget(button(m_pbuttonEnableAllCommands, server, "m_pbuttonEnableAllCommands", "&Enable All",
                                    "Enable all push button", "Grant every command of the category"));
    serverButtons->addWidget(button(m_pbuttonDisableAllCommands, server, "m_pbuttonDisableAllCommands",
                                    "Di&sable All", "Disable all push button",
                                    "Revoke every command of the category"));
    serverGrid->addLayout(serverButtons, 2, 0, 1, 2);
    m_ptabctrl->addTab(server, Tr("Server Security"));

    // Repository Security and Branch Security
    auto permissionPage = [&](bool branch) {
        auto* page = new QWidget(m_ptabctrl);
        page->setObjectName(branch ? QStringLiteral("m_tabpageBranchRepoLevel")
                                   : QStringLiteral("m_tabpageRepoLevel"));
        auto* pageGrid = new QGridLayout(page);
        auto* list = new CMOXTreeWidget(page, branch);
        list->setObjectName(branch ? QStringLiteral("m_listBranchRepoList") : QStringLiteral("m_listRepoList"));
        list->setRootIsDecorated(false);
        list->setColumnCount(branch ? 3 : 2);
        Texts(list, branch ? "Branch repository list" : "Repository list", nullptr);
        // The repository page gets the list that handles Space, the branch page a plain one that
        // listens to itemActivated instead. The static_cast further down depends on this choice,
        // as it is reached just when branch is false.
        QListWidget* permissions = branch ? new QListWidget(page) : new CMOXSecurityRuleListWidget(page);
        permissions->setObjectName(branch ? QStringLiteral("m_listBranchRepoSecurity")
                                          : QStringLiteral("m_listRepoSecurity"));
        Texts(permissions, "Permission list", "file permissions of the selected entry");
        pageGrid->addWidget(list, 0, 0, 2, 3);
        pageGrid->addWidget(label(page, branch ? "m_labelBranchRepoCommand" : "m_labelRepoCommand", "&Command:",
                                  permissions),
                            0, 3, 1, 3);
        pageGrid->addWidget(permissions, 1, 3, 1, 3);
        pageGrid->setRowStretch(1, 1);
        QPushButton *add = nullptr, *remove = nullptr, *enable = nullptr, *disable = nullptr;
        button(add, page, branch ? "m_buttonBranchRepoAdd" : "m_buttonRepoAdd", "&Add...", "Add push button",
               "Add an entry");
        button(remove, page, branch ? "m_buttonBranchRepoRemove" : "m_buttonRepoRemove", "&Remove",
               "Remove push button", "Remove the selected entry");
        button(enable, page, branch ? "m_buttonBranchRepoEnableAllCommands" : "m_buttonRepoEnableAllCommands",
               "&Enable All", "Enable all push button", "Grant every permission");
        button(disable, page, branch ? "m_buttonBranchRepoDisableAllCommands" : "m_buttonRepoDisableAllCommands",
               "Di&sable All", "Disable all push button", "Revoke every permission");
        pageGrid->addWidget(add, 2, 0);
        pageGrid->addWidget(remove, 2, 1);
        pageGrid->setColumnStretch(2, 1);
        pageGrid->setColumnStretch(3, 1);
        pageGrid->addWidget(enable, 2, 4);
        pageGrid->addWidget(disable, 2, 5);
        if (branch) {
            m_tabpageBranchRepoLevel = page;
            m_listBranchRepoList = list;
            m_listBranchRepoSecurity = permissions;
            m_buttonBranchRepoAdd = add;
            m_buttonBranchRepoRemove = remove;
            m_buttonBranchRepoEnableAllCommands = enable;
            m_buttonBranchRepoDisableAllCommands = disable;
        } else {
            m_listRepoList = list;
            m_listRepoSecurity = static_cast<CMOXSecurityRuleListWidget*>(permissions);
            m_buttonRepoAdd = add;
            m_buttonRepoRemove = remove;
            m_buttonRepoEnableAllCommands = enable;
            m_buttonRepoDisableAllCommands = disable;
        }
        m_ptabctrl->addTab(page, branch ? Tr("Branch Security") : Tr("Repository Security"));
    };
    // The two calls fix the tab order, repository before branch, and fill the member pointers of
    // both pages. Both sets must exist even if the branch tab is taken out later.
    permissionPage(false);
    permissionPage(true);

    // Notes
    auto* notes = new QWidget(m_ptabctrl);
    notes->setObjectName(QStringLiteral("m_tabpageNotes"));
    auto* notesLayout = new QVBoxLayout(notes);
    m_editNotes = new CVRTextEdit(notes);
    m_editNotes->setObjectName(QStringLiteral("m_editNotes"));
    m_editNotes->setTabChangesFocus(true);
    Texts(m_editNotes, "Notes text", "notes of the security group");
    QLabel* notesLabel = label(notes, "m_labelNotes", "N&otes:", m_editNotes);
    notesLabel->setFocusPolicy(Qt::NoFocus);
    notesLayout->addWidget(notesLabel);
    notesLayout->addWidget(m_editNotes, 1);
    m_ptabctrl->addTab(notes, Tr("Notes"));
    m_ptabctrl->setCurrentIndex(0);
    top->addWidget(m_ptabctrl, 1);

    auto* bottom = new QHBoxLayout();
    buttonPrevious = new QPushButton(this);
    buttonPrevious->setObjectName(QStringLiteral("buttonPrevious"));
    buttonPrevious->setToolTip(Tr("Previous record"));
    Texts(buttonPrevious, "Previous push button", "Show the previous security group");
    buttonNext = new QPushButton(this);
    buttonNext->setObjectName(QStringLiteral("buttonNext"));
    buttonNext->setToolTip(Tr("Next record"));
    Texts(buttonNext, "Next push button", "Show the next security group");
    m_comboDisplayInactiveUsers = new QCheckBox(Tr("Display inactive users"), this);
    m_comboDisplayInactiveUsers->setObjectName(QStringLiteral("m_comboDisplayInactiveUsers"));
    Texts(m_comboDisplayInactiveUsers, "Display inactive users check box", "Show inactive users in the list");
    button(buttonOk, this, "buttonOk", "OK", "ok push button", "Save changes to edit security group");
    buttonOk->setAutoDefault(true);
    buttonOk->setDefault(true);
    button(buttonCancel, this, "buttonCancel", "Cancel", "cancel push button", "Close without saving");
    bottom->addWidget(buttonPrevious);
    bottom->addWidget(buttonNext);
    bottom->addWidget(m_comboDisplayInactiveUsers);
    bottom->addStretch(1);
    bottom->addWidget(buttonOk);
    bottom->addWidget(buttonCancel);
    top->addLayout(bottom);
}

void CMOXEditSecurityGroupDlg::Initialize() {
    if (!GetClientDoc()) return;
    m_listBranchRepoList->setHeaderLabels({Tr("Branch"), Tr("Repository"), Tr("Security")});
    m_listRepoList->setHeaderLabels({Tr("Repository"), Tr("Security")});
    // The fetch comes before the pages because they are filled from m_pDetail. If it fails the
    // method ends with no signals connected and the pages empty, which is enough for a dialog that
    // exec will not show.
    m_bDetailFetched = InitGetSecurityGroupDetail();
    if (!m_bDetailFetched) return;
    if (m_eViewMode == kViewModeView) SetQtWidgetReadOnly(m_peditName, palette().color(QPalette::Window), false);
    // Painting stays off while the pages are built and is switched on again after them, followed
    // by one sort, so the trees are not redrawn for every inserted user.
    for (CMOXTreeWidget* tree : {m_ptreeUsers, m_ptreeMemberUsers}) {
        tree->setUpdatesEnabled(false);
        tree->setSortingEnabled(true);
    }
    if (m_eViewMode != kViewModeAdd && m_pDetail) {
        SetShownField(m_peditName, m_pDetail->m_name);
        SetShownTextField(m_peditDescription, m_pDetail->m_description);
    }
    buttonPrevious->setIcon(IconOf(g_ppixmapArrowLeft));
    buttonNext->setIcon(IconOf(g_ppixmapArrowRight));
    // There is nowhere to step to when a group is being added, when no list was given or when the
    // list holds a single group, so the two buttons disappear.
    if (m_eViewMode == kViewModeAdd || !m_pGroupList || m_pGroupList->GetCount() == 1) {
        for (QPushButton* b : {buttonPrevious, buttonNext}) {
            b->setEnabled(false);
            b->hide();
        }
    }
    m_peditName->setValidator(m_pNameValidator);
    m_peditName->setMaxLength(32);
    m_peditDescription->setValidator(m_pDescriptionValidator);
    m_peditDescription->setMaxLength(1020);
    InitializeUsersPage();
    InitializeSecurityPage();
    InitializeRepoSecurityPage();
    InitializeBranchRepoSecurityPage();
    InitializeNotesPage();
    // Has to follow the pages: in view mode it locks the controls they have just set up.
    SetSecurity();
    UpdatePreviousNextButtons();
    for (CMOXTreeWidget* tree : {m_ptreeUsers, m_ptreeMemberUsers}) {
        tree->setUpdatesEnabled(true);
        tree->sortItems(0, Qt::AscendingOrder);
        tree->update();
    }
    SwapQtOkCancelButtonsOnMac(buttonOk, buttonCancel);
    for (QPushButton* b :
         {buttonOk, buttonCancel, buttonPrevious, buttonNext, m_pbuttonAddUser, m_pbuttonRemoveUser,
          m_pbuttonEnableAllCommands, m_pbuttonDisableAllCommands, m_buttonRepoAdd, m_buttonRepoRemove,
          m_buttonRepoEnableAllCommands, m_buttonRepoDisableAllCommands, m_buttonBranchRepoAdd,
          m_buttonBranchRepoRemove, m_buttonBranchRepoEnableAllCommands, m_buttonBranchRepoDisableAllCommands})
        SetQtMacSizeFix(b);
    connect(buttonOk, &QPushButton::clicked, this, &CMOXEditSecurityGroupDlg::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &CMOXEditSecurityGroupDlg::reject);
    connect(buttonPrevious, &QPushButton::clicked, this, &CMOXEditSecurityGroupDlg::slotPreviousClicked);
    connect(buttonNext, &QPushButton::clicked, this, &CMOXEditSecurityGroupDlg::slotNextClicked);
    // The gap of 6 pixels below the description goes to the layout that holds the field. The
    // comparison with layout() keeps the dialog's outer margins from being overwritten if that
    // turns out to be the same one.
    QLayout* descriptionRow = VRQtFindLayoutForWidget(m_peditDescription);
    if (descriptionRow && descriptionRow != layout()) descriptionRow->setContentsMargins(0, 0, 0, 6);
    for (QPushButton* b : {m_pbuttonAddUser, m_pbuttonRemoveUser}) b->setMinimumWidth(b->minimumWidth() + 25);
    // The box filters the list of available users, so it is shown with that page, at index 0, and
    // hidden with the others.
    connect(m_ptabctrl, &QTabWidget::currentChanged, this,
            [this](int index) { m_comboDisplayInactiveUsers->setVisible(index == 0); });
}

int CMOXEditSecurityGroupDlg::exec() {
    // The constructor cannot report a failed fetch to its caller, so it comes out here as a
    // rejected dialog, without a window being opened.
    if (!m_bDetailFetched) return QDialog::Rejected;
    return CMOXDialog::exec();
}

// ---------------------------------------------------------------- fetch

bool CMOXEditSecurityGroupDlg::InitGetSecurityGroupDetail() {
    // The old detail is destroyed here, before the new one is requested. Rows that still point
    // into it would dangle, which is why PopulateFields empties the trees before calling this
    // method.
    m_pDetail.reset();
    m_bufSnapshot.ClearBuffer();
    m_pBranchesWithSecurity.reset();
    m_unlistedMemberIds.clear();
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return false;
    CMOXSecurityGroupDetail* detail = nullptr;
    CMOXBranchesWithSpecificSecurity* branches = nullptr;
    // The flag goes in with its present value and is taken back only when a branch object came
    // with it; otherwise the earlier answer stands.
    bool hasSpecific = m_bBranchSecurityPresent;
    uint8_t status = kCmdStatusOK;
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        if (m_eViewMode != kViewModeAdd && m_pGroup) {
            status = comms->GetSecurityGroupDetail(m_pGroup->m_name, detail, branches, hasSpecific, false,
                                                   m_eViewMode == kViewModeEdit);
            m_pDetail.reset(detail);
            if (m_pDetail) {
                // Commands and members are sorted before the snapshot is taken, just as
                // WriteFormToDetail sorts them before it compares. Members sent as 9, 4 are kept
                // as 4, 9, and an untouched form then yields equal bytes.
                SortCommands(*m_pDetail);
                SortIdsAscending(*m_pDetail);
                Serialise(*m_pDetail, m_bufSnapshot);
            }
        } else {
            // A new group has no record to fetch, but the call still supplies the information
            // about branches with their own security. A detail that comes back is dropped and an
            // empty one is used in its place.
            status = comms->GetSecurityGroupDetail(CZQString(), detail, branches, hasSpecific, true, true);
            delete detail;
            // A new group always counts as changed: no snapshot.
            m_pDetail = std::make_unique<CMOXSecurityGroupDetail>();
        }
    }
    m_pBranchesWithSecurity.reset(branches);
    if (branches) m_bBranchSecurityPresent = hasSpecific;
    MOXShowStatusFailure(parentWidget(), CZQString("Error getting security group details: "),
                         comms->ResultOf(status), g_ppixmapSecurityGroups);
    // A failed fetch leaves view and edit mode without a detail, so that no half-filled group can
    // be changed or saved. Add mode keeps its empty one, but the false result still stops the
    // dialog from opening.
    if (status != kCmdStatusOK && m_eViewMode != kViewModeAdd) m_pDetail.reset();
    return status == kCmdStatusOK;
}

// ---------------------------------------------------------------- users page

bool CMOXEditSecurityGroupDlg::InactiveHidden() const { return !m_comboDisplayInactiveUsers->isChecked(); }

void CMOXEditSecurityGroupDlg::InitializeUsersPage() {
    for (CMOXTreeWidget* tree : {m_ptreeUsers, m_ptreeMemberUsers})
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Checked before stateChanged is connected, so the slot does not run over trees that are still
    // empty. Inactive users are therefore shown unless a restored layout says otherwise.
    m_comboDisplayInactiveUsers->setChecked(true);
    connect(m_ptreeUsers, &QTreeWidget::itemSelectionChanged, this,
            &CMOXEditSecurityGroupDlg::slotUpdateEnablesUsersTab);
    connect(m_ptreeMemberUsers, &QTreeWidget::itemSelectionChanged, this,
            &CMOXEditSecurityGroupDlg::slotUpdateEnablesUsersTab);
    connect(m_ptreeUsers, &QTreeWidget::itemDoubleClicked, this, &CMOXEditSecurityGroupDlg::slotDoubleClickedUsers);
    connect(m_ptreeMemberUsers, &QTreeWidget::itemDoubleClicked, this,
            &CMOXEditSecurityGroupDlg::slotDoubleClickedMemberUsers);
    connect(m_pbuttonAddUser, &QPushButton::clicked, this, &CMOXEditSecurityGroupDlg::slotAddUser);
    connect(m_pbuttonRemoveUser, &QPushButton::clicked, this, &CMOXEditSecurityGroupDlg::slotRemoveUser);
    connect(m_comboDisplayInactiveUsers, &QCheckBox::stateChanged, this,
            &CMOXEditSecurityGroupDlg::slotToggleDisplayInactiveUsers);
    PopulateUsersPage();
}

void CMOXEditSecurityGroupDlg::PopulateUsersPage() {
    for (CMOXTreeWidget* tree : {m_ptreeUsers, m_ptreeMemberUsers}) {
        // Sorting is off during the fill, as a sorted tree would put every new row in its place at
        // once, and on again after the last row.
        tree->setSortingEnabled(false);
        tree->clear();
    }
    m_unlistedMemberIds.clear();
    CMOXClientDoc* doc = GetClientDoc();
    std::shared_ptr<const CMOXClientCacheManager::UserRow> users;
    if (doc && doc->ClientCache()) users = doc->ClientCache()->GetUserSummaryList(this, false);
    const CAdvDynamicArray* members = m_pDetail ? &m_pDetail->GetUserIds() : nullptr;
    std::vector<uint32_t> shown;
    if (users) {
        const bool hideInactive = InactiveHidden();
        for (const CMOXUserDetail* user : *users) {
            // A user marked for deletion gets no row, but if it is a member its id is kept by the
            // loop further down.
            if (!user || user->IsMarkedForDeletion()) continue;
            const bool member = members && Contains(*members, user->GetDBRecordID());
            auto* item = new CMOXTreeWidgetItem(member ? m_ptreeMemberUsers : m_ptreeUsers);
            SetShownName(item, 0, user->m_userName);
            // The row borrows the cached record and does not own it. The const_cast is there
            // because the variant holds a plain void pointer; UserOf gives the record back as
            // const.
            item->setData(0, kUserRole, QVariant::fromValue(const_cast<void*>(static_cast<const void*>(user))));
            if (member) shown.push_back(user->GetDBRecordID());
            // Only available users are hidden by the filter. An inactive member stays visible, so
            // the group's true membership can be seen and changed.
            if (!member && !user->m_active && hideInactive) item->setHidden(true);
        }
    }
    // Members the trees cannot show keep their membership.
    if (members)
        for (uint32_t i = 1; i <= members->GetCount(); ++i) {
            const uint32_t id = members->GetUInt32At(i);
            // With members 3, 8 and 12 and no row for 8, the list becomes {8}, and
            // WriteFormToDetail adds it back when saving. Without this, saving would silently drop
            // the member. When no user list could be had, all members end up here.
            if (std::find(shown.begin(), shown.end(), id) == shown.end()) m_unlistedMemberIds.push_back(id);
        }
    for (CMOXTreeWidget* tree : {m_ptreeUsers, m_ptreeMemberUsers}) tree->setSortingEnabled(true);
    slotUpdateEnablesUsersTab();
}

void CMOXEditSecurityGroupDlg::slotUpdateEnablesUsersTab() {
    // In view mode a selection must not bring the buttons back to life, so the mode is asked
    // before the selection.
    if (m_eViewMode == kViewModeView) {
        m_pbuttonAddUser->setEnabled(false);
        m_pbuttonRemoveUser->setEnabled(false);
        return;
    }
    m_pbuttonAddUser->setEnabled(!m_ptreeUsers->selectedItems().isEmpty());
    m_pbuttonRemoveUser->setEnabled(!m_ptreeMemberUsers->selectedItems().isEmpty());
}

// Moves the selected rows, not copies, so a user is in one tree at a time. The group's detail is
// not touched; membership is read from the member tree when the group is saved.
void CMOXEditSecurityGroupDlg::MoveItems(CMOXTreeWidget* from, CMOXTreeWidget* to, bool hideInactive) {
    // Sorting is off in both trees so that rows keep their places while they are taken and added.
    // The scroll position is noted before the first row goes and set again at the end, or the list
    // would jump under the user's hand.
    from->setSortingEnabled(false);
    to->setSortingEnabled(false);
    const int scroll = from->verticalScrollBar()->value();
    const QList<QTreeWidgetItem*> selected = from->selectedItems();
    for (QTreeWidgetItem* item : selected) {
        if (item->parent()) continue;
        // takeTopLevelItem hands the row over without deleting it, and addTopLevelItem gives it to
        // the other tree; between the two nobody else owns it.
        QTreeWidgetItem* taken = from->takeTopLevelItem(from->indexOfTopLevelItem(item));
        if (!taken) continue;
        to->addTopLevelItem(taken);
        const CMOXUserDetail* user = UserOf(taken);
        // Applies to Remove: an inactive user coming back to the available list is hidden if the
        // filter is on. slotAddUser passes false, since members are shown whatever their state.
        if (hideInactive && user && !user->m_active && InactiveHidden()) taken->setHidden(true);
    }
    from->setSortingEnabled(true);
    to->setSortingEnabled(true);
    to->sortItems(0, Qt::AscendingOrder);
    from->verticalScrollBar()->setValue(scroll);
}

void CMOXEditSecurityGroupDlg::slotAddUser() { MoveItems(m_ptreeUsers, m_ptreeMemberUsers, false); }

void CMOXEditSecurityGroupDlg::slotRemoveUser() { MoveItems(m_ptreeMemberUsers, m_ptreeUsers, true); }

void CMOXEditSecurityGroupDlg::slotDoubleClickedUsers(QTreeWidgetItem* pItem, int column) {
    // The owner is checked because a row that has already moved to the other tree must not be
    // taken from this one; its index here would be -1.
    if (!pItem || pItem->treeWidget() != m_ptreeUsers) return;
    QTreeWidgetItem* taken = m_ptreeUsers->takeTopLevelItem(m_ptreeUsers->indexOfTopLevelItem(pItem));
    if (!taken) return;
    m_ptreeMemberUsers->addTopLevelItem(taken);
    m_ptreeMemberUsers->sortItems(column, Qt::AscendingOrder);
}

void CMOXEditSecurityGroupDlg::slotDoubleClickedMemberUsers(QTreeWidgetItem* pItem, int column) {
    if (!pItem || pItem->treeWidget() != m_ptreeMemberUsers) return;
    QTreeWidgetItem* taken = m_ptreeMemberUsers->takeTopLevelItem(m_ptreeMemberUsers->indexOfTopLevelItem(pItem));
    if (!taken) return;
    m_ptreeUsers->addTopLevelItem(taken);
    m_ptreeUsers->sortItems(column, Qt::AscendingOrder);
}

void CMOXEditSecurityGroupDlg::slotToggleDisplayInactiveUsers(int state) {
    for (int i = 0; i < m_ptreeUsers->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_ptreeUsers->topLevelItem(i);
        const CMOXUserDetail* user = UserOf(item);
        // Covers the available users alone. A row is hidden if the box is off and its user is
        // inactive; a row without a user record stays visible.
        item->setHidden(state != Qt::Checked && user && !user->m_active);
    }
}

// ---------------------------------------------------------------- server security page

void CMOXEditSecurityGroupDlg::InitializeSecurityPage() {
    m_plistboxCategory->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_plistboxCategory, &QListWidget::itemSelectionChanged, this,
            &CMOXEditSecurityGroupDlg::slotCategoryListSelectionChanged);
    connect(m_pbuttonEnableAllCommands, &QPushButton::clicked, this, &CMOXEditSecurityGroupDlg::slotEnableAll);
    connect(m_pbuttonDisableAllCommands, &QPushButton::clicked, this, &CMOXEditSecurityGroupDlg::slotDisableAll);
    // Nothing can be selected in the command list, because a click there toggles a permission; the
    // cursor with the check mark shows this wherever changes are allowed.
    m_plistboxCommand->setSelectionMode(QAbstractItemView::NoSelection);
    m_plistboxCommand->setMouseTracking(true);
    if (m_eViewMode != kViewModeView) m_plistboxCommand->setCursor(CheckCursor());
    connect(m_plistboxCommand, &QListWidget::itemClicked, this, &CMOXEditSecurityGroupDlg::slotCommandListItemClicked);
    CZQStringList categories;
    CMOXSecurity::FetchListOfCategories(categories);
    for (uint32_t i = 1; i <= categories.GetCount(); ++i)
        if (const CZQString* name = categories.GetStringAt(i)) m_plistboxCategory->addItem(ToQString(*name));
    // Selecting the first category raises itemSelectionChanged, already connected above, and that
    // is what fills the command list for the first time.
    if (m_plistboxCategory->count() > 0) {
        m_plistboxCategory->setCurrentRow(0);
        m_plistboxCategory->item(0)->setSelected(true);
    }
}

void CMOXEditSecurityGroupDlg::slotCategoryListSelectionChanged() {
    const QList<QListWidgetItem*> selected = m_plistboxCategory->selectedItems();
    if (selected.isEmpty()) return;
    // Numbers this fill. processEvents below can let the user pick another category, and this slot
    // then runs again inside itself. If fill 4 is interrupted by fill 5, the inner one finishes
    // the list and turns painting on; the outer one sees 5 where it expects 4 and stops, so
    // commands of two categories are never mixed.
    const unsigned fill = ++m_commandFills;
    m_plistboxCommand->clear();
    m_plistboxCommand->setUpdatesEnabled(false);
    // Positions count from 1, so removing GetCount() items from position 1 empties the array
    // before the category's ids are added.
    m_shownCommands.RemoveItemsAt(m_shownCommands.GetCount(), 1);
    CMOXSecurity::AddCmdsToCAdvArrayFromCategoryCmdStr(m_shownCommands, CZQStringFromQString(selected.first()->text()),
                                                       CZQString("all"));
    for (uint32_t i = 1; i <= m_shownCommands.GetCount(); ++i) {
        const uint32_t id = m_shownCommands.GetUInt32At(i);
        CZQString category, key, text;
        // An id of 0, or one without a text, gets no row; the item's value is what later clicks
        // grant or revoke, so it has to be a real command.
        if (id == 0 || !CMOXSecurity::MapCmdIdToCategoryCmdStr(id, category, key, text)) continue;
        m_plistboxCommand->addItem(new CMOXSecurityListWidgetItem(ToQString(text), CanGroupDo(id), id));
        QCoreApplication::processEvents();
        if (fill != m_commandFills) return;
    }
    m_plistboxCommand->setUpdatesEnabled(true);
}

// Brings the check marks up to date for another group without rebuilding the rows, since the
// commands of a category do not depend on the group. PopulateFields uses it after each fetch.
void CMOXEditSecurityGroupDlg::PopulateSecurityPage() {
    if (m_plistboxCategory->selectedItems().isEmpty()) return;
    m_plistboxCommand->setUpdatesEnabled(false);
    for (int row = 0; row < m_plistboxCommand->count(); ++row) {
        // The count and the item are read again on each pass because processEvents may have let a
        // category change refill the list in the meantime.
        auto* item = dynamic_cast<CMOXSecurityListWidgetItem*>(m_plistboxCommand->item(row));
        if (!item || item->GetValue() == 0) continue;
        item->SetChecked(CanGroupDo(item->GetValue()));
        QCoreApplication::processEvents();
    }
    m_plistboxCommand->setUpdatesEnabled(true);
}

// Toggles the command in m_pDetail and in the list together. Nothing goes to the server yet:
// Cancel drops the change, while OK and stepping to another group save it. An item that is not in
// the command list is ignored.
void CMOXEditSecurityGroupDlg::slotCommandListItemClicked(QListWidgetItem* p_pitem) {
    auto* item = dynamic_cast<CMOXSecurityListWidgetItem*>(p_pitem);
    if (!item || item->listWidget() != m_plistboxCommand || !m_pDetail) return;
    if (item->IsChecked()) {
        m_pDetail->RemovePermission(item->GetValue());
        item->SetChecked(false);
    } else {
        m_pDetail->AddPermission(item->GetValue());
        item->SetChecked(true);
    }
}

// Grants the commands now listed, that is, those of the chosen category; other categories keep
// their settings. Commands already checked are passed over, so none is added a second time.
void CMOXEditSecurityGroupDlg::slotEnableAll() {
    if (!m_pDetail) return;
    for (int row = 0; row < m_plistboxCommand->count(); ++row) {
        auto* item = dynamic_cast<CMOXSecurityListWidgetItem*>(m_plistboxCommand->item(row));
        if (!item || item->IsChecked()) continue;
        m_pDetail->AddPermission(item->GetValue());
        item->SetChecked(true);
    }
    m_plistboxCommand->update();
}

void CMOXEditSecurityGroupDlg::slotDisableAll() {
    if (!m_pDetail) return;
    for (int row = 0; row < m_plistboxCommand->count(); ++row) {
        auto* item = dynamic_cast<CMOXSecurityListWidgetItem*>(m_plistboxCommand->item(row));
        // The mirror of slotEnableAll: unchecked commands are passed over, since there is nothing
        // to remove for them.
        if (!item || !item->IsChecked()) continue;
        m_pDetail->RemovePermission(item->GetValue());
        item->SetChecked(false);
    }
    m_plistboxCommand->update();
}

bool CMOXEditSecurityGroupDlg::CanGroupDo(uint32_t commandId) const {
    return m_pDetail && Contains(m_pDetail->GetCommandIds(), commandId);
}

void CMOXEditSecurityGroupDlg::ClearSecurityList() {
    m_plistboxCommand->clear();
    m_plistboxCategory->clear();
}

// ---------------------------------------------------------------- notes and view mode

void CMOXEditSecurityGroupDlg::InitializeNotesPage() {
    // Runs when the dialog is built and again for each group stepped to. A new group has no notes
    // to show, and a missing detail shows an empty text.
    m_editNotes->SetMaxLength(kNotesLimit);
    if (m_eViewMode != kViewModeAdd) SetShownField(m_editNotes, m_pDetail ? m_pDetail->m_notes : CZQString());
}

// Applies view mode and does nothing in the others. PopulateFields calls it after every step, as
// the fields have been filled again by then. The category list and the repository and branch trees
// are not locked, because choosing in them is how the permissions are looked at.
void CMOXEditSecurityGroupDlg::SetSecurity() {
    if (m_eViewMode != kViewModeView) return;
    const QColor window = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_peditName, window, false);
    SetQtWidgetReadOnly(m_peditDescription, window, false);
    SetQtWidgetReadOnly(m_editNotes, window, false);
    for (QTreeWidget* tree : {static_cast<QTreeWidget*>(m_ptreeUsers), static_cast<QTreeWidget*>(m_ptreeMemberUsers)})
        SetQtWidgetReadOnly(tree, window, false);
    for (QListWidget* list : {static_cast<QListWidget*>(m_plistboxCommand), static_cast<QListWidget*>(m_listRepoSecurity),
                              m_listBranchRepoSecurity})
        SetQtWidgetReadOnly(list, window, false);
    for (QPushButton* b : {m_pbuttonAddUser, m_pbuttonRemoveUser, m_pbuttonEnableAllCommands,
                           m_pbuttonDisableAllCommands, m_buttonRepoEnableAllCommands, m_buttonRepoDisableAllCommands,
                           m_buttonBranchRepoEnableAllCommands, m_buttonBranchRepoDisableAllCommands, m_buttonRepoAdd,
                           m_buttonRepoRemove, m_buttonBranchRepoAdd, m_buttonBranchRepoRemove, buttonOk})
        b->setEnabled(false);
    // With OK gone, closing is the one thing left, so Cancel is renamed to say so.
    buttonOk->hide();
    buttonCancel->setText(Tr("Close"));
}

// ---------------------------------------------------------------- repository and branch pages

void CMOXEditSecurityGroupDlg::InitializeRepoSecurityPage() {
    connect(m_buttonRepoAdd, &QPushButton::clicked, this, &CMOXEditSecurityGroupDlg::slotRepoAdd);
    connect(m_buttonRepoRemove, &QPushButton::clicked, this, &CMOXEditSecurityGroupDlg::slotRepoRemove);
    connect(m_buttonRepoEnableAllCommands, &QPushButton::clicked, this, &CMOXEditSecurityGroupDlg::slotRepoEnableAll);
    connect(m_buttonRepoDisableAllCommands, &QPushButton::clicked, this,
            &CMOXEditSecurityGroupDlg::slotRepoDisableAll);
    m_listRepoList->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_listRepoList, &QTreeWidget::itemSelectionChanged, this,
            &CMOXEditSecurityGroupDlg::slotRepoListSelectionChanged);
    m_listRepoList->setSortingEnabled(true);
    // Sorted by repository. PopulateRepoSecurityPage follows at the end of the method, so the sort
    // order and the selection signal are ready before the first row is added.
    m_listRepoList->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_listRepoSecurity->setSelectionMode(QAbstractItemView::NoSelection);
    m_listRepoSecurity->setMouseTracking(true);
    connect(m_listRepoSecurity, &QListWidget::itemClicked, this,
            &CMOXEditSecurityGroupDlg::slotRepoCommandListItemClicked);
    PopulateRepoSecurityPage();
}

void CMOXEditSecurityGroupDlg::InitializeBranchRepoSecurityPage() {
    // With no branch-specific security there is nothing to edit here, so the tab goes. removeTab
    // does not delete the page, and its widgets must live on: the populate method and the
    // destructor still use the list. The signals stay unconnected.
    if (!m_bBranchSecurityPresent) {
        const int index = m_ptabctrl->indexOf(m_tabpageBranchRepoLevel);
        if (index >= 0) m_ptabctrl->removeTab(index);
        m_tabpageBranchRepoLevel->hide();
        return;
    }
    connect(m_buttonBranchRepoAdd, &QPushButton::clicked, this, &CMOXEditSecurityGroupDlg::slotBranchRepoAdd);
    connect(m_buttonBranchRepoRemove, &QPushButton::clicked, this, &CMOXEditSecurityGroupDlg::slotBranchRepoRemove);
    connect(m_buttonBranchRepoEnableAllCommands, &QPushButton::clicked, this,
            &CMOXEditSecurityGroupDlg::slotBranchRepoEnableAll);
    connect(m_buttonBranchRepoDisableAllCommands, &QPushButton::clicked, this,
            &CMOXEditSecurityGroupDlg::slotBranchRepoDisableAll);
    m_listBranchRepoList->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_listBranchRepoList, &QTreeWidget::itemSelectionChanged, this,
            &CMOXEditSecurityGroupDlg::slotBranchRepoListSelectionChanged);
    m_listBranchRepoList->setSortingEnabled(true);
    // Sorted by branch, then by repository, so that the entries of one branch stand together.
    m_listBranchRepoList->Sort(0, Qt::AscendingOrder, 1, Qt::AscendingOrder);
    m_listBranchRepoSecurity->setSelectionMode(QAbstractItemView::NoSelection);
    m_listBranchRepoSecurity->setMouseTracking(true);
    connect(m_listBranchRepoSecurity, &QListWidget::itemClicked, this,
            &CMOXEditSecurityGroupDlg::slotBranchRepoCommandListItemClicked);
    // This list is a plain QListWidget without the Space handling of the repository page;
    // itemActivated gives the keyboard a way to toggle a permission.
    connect(m_listBranchRepoSecurity, &QListWidget::itemActivated, this,
            &CMOXEditSecurityGroupDlg::slotBranchRepoCommandListItemClicked);
    PopulateBranchRepoSecurityPage();
}

void CMOXEditSecurityGroupDlg::PopulateRepoSecurityPage() {
    m_listRepoList->clear();
    if (m_pDetail) {
        auto& overrides = m_pDetail->GetOverrides();
        for (uint32_t i = 1; i <= overrides.GetCount(); ++i) {
            auto* entry = overrides.FetchItemAt(i);
            // One override list serves both pages. Entries for all branches belong here, those
            // with a branch of their own to the branch page. Removed entries may still be in the
            // list and are not shown.
            if (!entry || entry->m_branchId != kMOXAllBranchesID || entry->m_removed) continue;
            auto* row = new CMOXTreeWidgetItem(m_listRepoList);
            row->setText(0, ToShownQString(entry->m_path));
            row->setIcon(0, RepositoryIcon(entry->m_path));
            row->setText(1, QuickDescription(entry->m_permissions));
            // The row keeps the address of the entry inside m_pDetail, and clicks on permissions
            // write through it. It is good until the detail is replaced or the override removed.
            row->setData(0, kUserRole, QVariant::fromValue(static_cast<void*>(entry)));
        }
    }
    m_listRepoList->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    if (m_listRepoList->topLevelItemCount() > 0) {
        QTreeWidgetItem* first = m_listRepoList->topLevelItem(0);
        m_listRepoList->setCurrentItem(first);
        first->setSelected(true);
        if (m_eViewMode != kViewModeView) m_listRepoSecurity->setCursor(CheckCursor());
    }
    VRQt_ResizeQTreeWidgetColumnsToContents(m_listRepoList, -1);
    // Called directly because an empty list raises no selection signal, and the permissions of the
    // group shown before would otherwise stay on the page.
    slotRepoListSelectionChanged();
}

bool CMOXEditSecurityGroupDlg::SeesRestrictedBranches() const {
    CMOXClientDoc* doc = GetClientDoc();
    // When the rights cannot be had the answer is no, so restricted branches are masked in case of
    // doubt.
    if (!doc || !doc->ClientCache()) return false;
    const std::shared_ptr<CMOXNewSecurity> security = doc->ClientCache()->GetSecurity(nullptr, false);
    return security && security->CanUserDo(kIgnoreSecurityInBranchMaintenance);
}

void CMOXEditSecurityGroupDlg::PopulateBranchRepoSecurityPage() {
    m_listBranchRepoList->clear();
    CMOXClientDoc* doc = GetClientDoc();
    if (m_pDetail && m_bBranchSecurityPresent) {
        const bool seesRestricted = SeesRestrictedBranches();
        const CMOXBranchTreeModel* model =
            doc && doc->ClientCache() ? doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel()
                                      : nullptr;
        auto& overrides = m_pDetail->GetOverrides();
        for (uint32_t i = 1; i <= overrides.GetCount(); ++i) {
            auto* entry = overrides.FetchItemAt(i);
            // Without the branch model no row can be named, so the list stays empty; the entries
            // remain in the detail and are saved as they are.
            if (!entry || entry->m_branchId == kMOXAllBranchesID || entry->m_removed || !model) continue;
            // The branch is a separate object owned by this pass of the loop, so the row takes
            // texts and a picture from it but must not keep its address. An entry whose branch is
            // not found gets no row and stays in the detail.
            const std::unique_ptr<CMOXBranch> branch(model->FindMOXBranchByID(entry->m_branchId, entry->m_path));
            if (!branch) continue;
            auto* row = new CMOXTreeWidgetItem(m_listBranchRepoList);
            row->setIcon(0, CMOXBranchTreeModel::GetIconForBranch(*branch));
            // For a user without the right to see it, a restricted branch shows its record id but
            // not its name, repository or permissions. The row can be neither selected nor
            // enabled, and since the edit methods act on the selected row, its permissions cannot
            // be changed or removed from here.
            if ((branch->m_flags & CMOXBranch::kFlagRestricted) && !seesRestricted) {
                row->setText(0, QString::asprintf("{Restricted Branchid:%d}", static_cast<int>(branch->GetDBRecordID())));
                row->setText(1, Tr("{Restricted}"));
                row->setText(2, Tr("{Restricted}"));
                row->setPsuedoDisabled(true);
                row->setFlags(row->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
            } else {
                row->setText(0, ToShownQString(branch->m_name));
                row->setText(1, ToShownQString(entry->m_path));
                row->setIcon(1, RepositoryIcon(entry->m_path));
                row->setText(2, QuickDescription(entry->m_permissions));
            }
            row->setData(0, kUserRole, QVariant::fromValue(static_cast<void*>(entry)));
        }
    }
    m_listBranchRepoList->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    for (int i = 0; i < m_listBranchRepoList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_listBranchRepoList->topLevelItem(i);
        // The first row may be a masked one, so the search goes on to the first that can be
        // selected. If all are masked, nothing is selected and the permission list stays empty.
        if (!(row->flags() & Qt::ItemIsSelectable)) continue;
        m_listBranchRepoList->setCurrentItem(row);
        row->setSelected(true);
        if (m_eViewMode != kViewModeView) m_listBranchRepoSecurity->setCursor(CheckCursor());
        break;
    }
    VRQt_ResizeQTreeWidgetColumnsToContents(m_listBranchRepoList, -1);
    slotBranchRepoListSelectionChanged();
}

// Rebuilds the permission list from the selected row's entry and sets the Add and Remove buttons.
// Everything that changes the selection or many permissions at once ends here, so the list is made
// in one place.
void CMOXEditSecurityGroupDlg::ShowPermissions(const Page& page) {
    page.permissions->setCursor(Qt::ArrowCursor);
    page.permissions->clear();
    const QList<QTreeWidgetItem*> selected = page.list->selectedItems();
    QTreeWidgetItem* row = selected.isEmpty() ? nullptr : selected.first();
    if (auto* entry = OverrideOf(row)) {
        // The right to see the repository list is the base of all the others. With bits 0x4 and no
        // 0x1, every line is unchecked and all but the first are grey, although 0x4 is still set
        // in the entry.
        const bool listed = entry->m_permissions.CanUserDo(kViewRepositoryList);
        // The bit doubles from 0x1 up to 0x4000, fifteen steps at most; the first bit without a
        // text ends the list early.
        for (uint32_t bit = 0x1; bit <= 0x4000; bit <<= 1) {
            CZQString text;
            CPermissions::GetGUITextForPermission(bit, text);
            if (text.IsEmpty()) break;
            auto* item = new CMOXSecurityListWidgetItem(ToQString(text), listed && entry->m_permissions.CanUserDo(bit),
                                                        bit);
            if (!listed && bit != kViewRepositoryList) item->setForeground(QBrush(Qt::gray));
            page.permissions->addItem(item);
        }
        if (m_eViewMode != kViewModeView) page.permissions->setCursor(CheckCursor());
    }
    if (m_eViewMode != kViewModeView) {
        page.add->setEnabled(true);
        // Add works without a selection, but Remove needs a row to act on. In view mode both stay
        // off.
        page.remove->setEnabled(row != nullptr);
    } else {
        page.add->setEnabled(false);
        page.remove->setEnabled(false);
    }
}

void CMOXEditSecurityGroupDlg::slotRepoListSelectionChanged() { ShowPermissions(PageOf(false)); }

void CMOXEditSecurityGroupDlg::slotBranchRepoListSelectionChanged() { ShowPermissions(PageOf(true)); }

// Toggles one permission of the selected entry and updates three places: the entry's bits, the
// summary text in the tree and the line in the permission list.
void CMOXEditSecurityGroupDlg::ClickPermission(const Page& page, QListWidgetItem* clicked) {
    auto* item = dynamic_cast<CMOXSecurityListWidgetItem*>(clicked);
    if (!item || item->listWidget() != page.permissions) return;
    page.permissions->setUpdatesEnabled(false);
    const QList<QTreeWidgetItem*> selected = page.list->selectedItems();
    QTreeWidgetItem* row = selected.isEmpty() ? nullptr : selected.first();
    auto* entry = OverrideOf(row);
    // With no entry selected there is nothing to change; the clicked line just becomes the current
    // one, and painting is switched on again before leaving.
    if (!entry) {
        page.permissions->setCurrentItem(item);
        page.permissions->setUpdatesEnabled(true);
        page.permissions->update();
        return;
    }
    // Grey is the mark ShowPermissions gives to permissions that depend on the missing right to
    // see the repository list. Such a click is ignored until that right has been granted.
    if (item->foreground().color() == QColor(Qt::gray)) {
        page.permissions->setUpdatesEnabled(true);
        return;
    }
    const uint32_t bit = item->GetValue();
    const bool wasChecked = item->IsChecked();
    if (wasChecked) {
        entry->m_permissions.RemovePermission(bit);
        // The other permissions mean nothing without this one, so all are cleared with it: an
        // entry of 0x1F becomes 0, not 0x1E. Granting it again later does not bring the others
        // back.
        if (bit == kViewRepositoryList) entry->m_permissions = CPermissions(0);
    } else {
        // Adds the bit to those already set: 0x3 with 0x8 gives 0xB.
        entry->m_permissions = CPermissions(entry->m_permissions.GetBits() | bit);
    }
    row->setText(page.securityColumn, QuickDescription(entry->m_permissions));
    const int at = page.permissions->row(item);
    // Text and value are copied into the new item before the old one is deleted, and the new one
    // goes into the same row. takeItem gives up ownership, hence the delete. After that, item must
    // not be used.
    auto* replacement = new CMOXSecurityListWidgetItem(item->text(), !wasChecked, bit);
    delete page.permissions->takeItem(at);
    page.permissions->insertItem(at, replacement);
    page.permissions->setCurrentItem(replacement);
    // This bit decides whether the other lines are grey, so the whole list is made again, which
    // deletes the replacement too. For other bits the one exchanged line is enough.
    if (bit == kViewRepositoryList) {
        ShowPermissions(page);
        page.permissions->setUpdatesEnabled(true);
    } else {
        page.permissions->setUpdatesEnabled(true);
        page.permissions->update();
    }
}

void CMOXEditSecurityGroupDlg::slotRepoCommandListItemClicked(QListWidgetItem* item) {
    ClickPermission(PageOf(false), item);
}

void CMOXEditSecurityGroupDlg::slotBranchRepoCommandListItemClicked(QListWidgetItem* item) {
    ClickPermission(PageOf(true), item);
}

void CMOXEditSecurityGroupDlg::SetAllPermissions(const Page& page, bool all) {
    const QList<QTreeWidgetItem*> selected = page.list->selectedItems();
    QTreeWidgetItem* row = selected.isEmpty() ? nullptr : selected.first();
    if (auto* entry = OverrideOf(row)) {
        // 0x7FFF includes 0x1, so after Enable All no line is grey. After Disable All the entry is
        // 0, and just the first line can be clicked.
        entry->m_permissions = CPermissions(all ? kAllPermissionBits : 0);
        row->setText(page.securityColumn, QuickDescription(entry->m_permissions));
    }
    // Made again from the entry instead of item by item, because the grey state of the lines may
    // have changed as well.
    ShowPermissions(page);
}

void CMOXEditSecurityGroupDlg::slotRepoEnableAll() { SetAllPermissions(PageOf(false), true); }
void CMOXEditSecurityGroupDlg::slotRepoDisableAll() { SetAllPermissions(PageOf(false), false); }
void CMOXEditSecurityGroupDlg::slotBranchRepoEnableAll() { SetAllPermissions(PageOf(true), true); }
void CMOXEditSecurityGroupDlg::slotBranchRepoDisableAll() { SetAllPermissions(PageOf(true), false); }

void CMOXEditSecurityGroupDlg::RemoveOverride(const Page& page) {
    const QList<QTreeWidgetItem*> selected = page.list->selectedItems();
    QTreeWidgetItem* row = selected.isEmpty() ? nullptr : selected.first();
    if (auto* entry = OverrideOf(row); entry && m_pDetail) {
        // Branch id and path are copied before anything is removed, since the entry they come from
        // may not survive the call. The row goes first, so that no row is left pointing at a
        // removed entry.
        const uint32_t branchId = entry->m_branchId;
        const CZQString path = entry->m_path;
        delete row;
        m_pDetail->GetOverrides().RemoveOverride(branchId, path);
    }
    // Selects the first row that can be selected, passing over masked branches, so the page shows
    // an entry's permissions again after the removal.
    for (int i = 0; i < page.list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* next = page.list->topLevelItem(i);
        if (!(next->flags() & Qt::ItemIsSelectable)) continue;
        page.list->setCurrentItem(next);
        next->setSelected(true);
        break;
    }
    // Needed for the case where no row is left: nothing gets selected then, and the old
    // permissions would stay on the page.
    ShowPermissions(page);
}

void CMOXEditSecurityGroupDlg::slotRepoRemove() { RemoveOverride(PageOf(false)); }

void CMOXEditSecurityGroupDlg::slotBranchRepoRemove() { RemoveOverride(PageOf(true)); }

void CMOXEditSecurityGroupDlg::slotRepoAdd() {
    if (!m_pDetail) return;
    const QList<QTreeWidgetItem*> selected = m_listRepoList->selectedItems();
    // Chooses where the picker opens. A repository remembered from the last pick wins; without one
    // the selected row is used, with the first part of its path as the branch: "main/src" gives
    // branch "main".
    if (m_repoPageRepository.IsEmpty() && !selected.isEmpty())
        if (const auto* entry = OverrideOf(selected.first())) {
            m_repoPageRepository = entry->m_path;
            m_repoPageBranch = CZQStringFromQString(MainlineOf(entry->m_path));
        }
    CMOXBranchRepoBrowser picker(this, GetClientDoc(), false, true, false, CZQString(), false);
    if (!m_repoPageBranch.IsEmpty() && !m_repoPageRepository.IsEmpty()) {
        picker.SetCurrentBranch(m_repoPageBranch, CZQStringFromQString(MainlineOf(m_repoPageRepository)));
        picker.SetCurrentRepository(m_repoPageRepository);
        // Forgotten as soon as it has been used. After a cancelled picker the next Add therefore
        // starts from the selected row, while an accepted one stores its own choice below.
        m_repoPageRepository = CZQString();
    }
    if (picker.exec() != QDialog::Accepted) return;
    const CZQString path = picker.GetLastSelectedRepoProjectPath();
    if (path.IsEmpty()) return;
    m_repoPageBranch = picker.GetLastSelectedBranchName();
    m_repoPageRepository = path;
    auto& overrides = m_pDetail->GetOverrides();
    CMOXSecurityGroupDetail::CSecurityOverride* entry = nullptr;
    // The first pass looks for a live entry of the same path and refuses the duplicate. The
    // second, below, looks for a removed one. Two passes are used so that a live entry is found
    // even if a removed one for the same path comes before it.
    for (uint32_t i = 1; i <= overrides.GetCount() && !entry; ++i) {
        auto* candidate = overrides.FetchItemAt(i);
        if (candidate && candidate->m_branchId == kMOXAllBranchesID && candidate->m_path.Compare(path) == 0 &&
            !candidate->m_removed) {
            VRMessageBox(CZQString("The selected repository already has security set.\n"
                                   "You may change its security by selecting it from the list."),
                         this, QMessageBox::NoIcon);
            return;
        }
    }
    for (uint32_t i = 1; i <= overrides.GetCount() && !entry; ++i) {
        auto* candidate = overrides.FetchItemAt(i);
        if (candidate && candidate->m_branchId == kMOXAllBranchesID && candidate->m_path.Compare(path) == 0)
            entry = candidate;  // removed earlier here: back with its permissions
    }
    if (entry) {
        entry->m_removed = false;
    } else {
        auto created = std::make_unique<CMOXSecurityGroupDetail::CSecurityOverride>();
        created->m_branchId = kMOXAllBranchesID;
        created->m_path = path;
        entry = created.get();
        // release gives the object to the override list; entry is kept as a plain pointer for the
        // row and is used below only if the list took it.
        if (!overrides.AddOverride(created.release(), false)) return;
    }
    // Sorting is off while the row gets its texts; a sorted tree could move the row between two
    // calls.
    m_listRepoList->setSortingEnabled(false);
    auto* row = new CMOXTreeWidgetItem(m_listRepoList);
    row->setText(0, ToShownQString(entry->m_path));
    row->setIcon(0, RepositoryIcon(entry->m_path));
    row->setText(1, QuickDescription(entry->m_permissions));
    row->setData(0, kUserRole, QVariant::fromValue(static_cast<void*>(entry)));
    m_listRepoList->setSortingEnabled(true);
    m_listRepoList->clearSelection();
    m_listRepoList->setCurrentItem(row);
    // Selecting the new row raises itemSelectionChanged, and that slot lists the entry's
    // permissions, ready to be clicked.
    row->setSelected(true);
    m_listRepoList->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    VRQt_ResizeQTreeWidgetColumnsToContents(m_listRepoList, -1);
}

void CMOXEditSecurityGroupDlg::slotBranchRepoAdd() {
    if (!m_pDetail) return;
    CMOXClientDoc* doc = GetClientDoc();
    const CMOXBranchTreeModel* model =
        doc && doc->ClientCache() ? doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel()
                                  : nullptr;
    const QList<QTreeWidgetItem*> selected = m_listBranchRepoList->selectedItems();
    // The same starting rule as on the repository page, with its own memory, so picks on one page
    // do not steer the other. The branch name comes from the model, as an entry stores just the
    // branch id.
    if (m_branchPageRepository.IsEmpty() && !selected.isEmpty())
        if (const auto* entry = OverrideOf(selected.first())) {
            m_branchPageRepository = entry->m_path;
            m_branchPageBranch = model ? model->FindBranchNameByID(entry->m_branchId, entry->m_path) : CZQString();
        }
    CMOXBranchRepoBrowser picker(this, doc, false, true, false, CZQString(), false);
    if (!m_branchPageBranch.IsEmpty() && !m_branchPageRepository.IsEmpty()) {
        picker.SetCurrentBranch(m_branchPageBranch, CZQStringFromQString(MainlineOf(m_branchPageRepository)));
        picker.SetCurrentRepository(m_branchPageRepository);
        m_branchPageRepository = CZQString();
    }
    // An entry on this page stands for one branch, so the choice of all branches is switched off
    // and locked.
    if (QCheckBox* all = picker.GetIncludeAllCheckBox()) {
        all->setChecked(false);
        all->setEnabled(false);
    }
    if (picker.exec() != QDialog::Accepted) return;
    const CZQString path = picker.GetLastSelectedRepoProjectPath();
    if (path.IsEmpty()) return;
    const uint32_t branchId = picker.GetLastSelectedBranchID();
    m_branchPageBranch = picker.GetLastSelectedBranchName();
    m_branchPageRepository = path;
    auto& overrides = m_pDetail->GetOverrides();
    for (uint32_t i = 1; i <= overrides.GetCount(); ++i) {
        auto* candidate = overrides.FetchItemAt(i);
        // Branch and path together make an entry unique here: the same repository may be listed
        // once for each of several branches.
        if (candidate && candidate->m_branchId == branchId && candidate->m_path.Compare(path) == 0) {
            if (candidate->m_removed) {
                // Removed earlier here: back with its permissions, as on the
                // repository page.
                candidate->m_removed = false;
                // The whole page is filled again to bring the row back; the selection then goes to
                // the first row that can be selected, which need not be the one brought back.
                PopulateBranchRepoSecurityPage();
                return;
            }
            VRMessageBox(CZQString("The selected repository already has security set.\n"
                                   "You may change its security by selecting it from the list."),
                         this, QMessageBox::NoIcon);
            return;
        }
    }
    const CZQString mainline = CZQStringFromQString(MainlineOf(path));
    // Permissions can be set for a branch only if it has security of its own. The question is put
    // with the top of the path and the branch id, for example "main" for "main/src". If the server
    // sent no such information, the branch is refused as well.
    if (!m_pBranchesWithSecurity || !m_pBranchesWithSecurity->DoesBranchHaveSpecificSecuritySet(mainline, branchId)) {
        VRMessageBox(CZQString("The selected branch does not have its own security, uses security that applies to all "
                               "branches, or inherits security from its parent branch. If you want the branch to use "
                               "its own security, change the branch properties from the Source View window."),
                     this, QMessageBox::NoIcon);
        return;
    }
    auto created = std::make_unique<CMOXSecurityGroupDetail::CSecurityOverride>();
    created->m_branchId = branchId;
    created->m_path = path;
    CMOXSecurityGroupDetail::CSecurityOverride* entry = created.get();
    if (!overrides.AddOverride(created.release(), false)) return;
    m_listBranchRepoList->setSortingEnabled(false);
    auto* row = new CMOXTreeWidgetItem(m_listBranchRepoList);
    // The branch object is needed for its name and picture and is freed at the end of the method.
    // If the model does not know it, the first column stays blank but the entry is still added.
    const std::unique_ptr<CMOXBranch> branch(model ? model->FindMOXBranchByID(branchId, path) : nullptr);
    if (branch) {
        row->setText(0, ToShownQString(branch->m_name));
        row->setIcon(0, CMOXBranchTreeModel::GetIconForBranch(*branch));
    }
    row->setText(1, ToShownQString(path));
    row->setIcon(1, RepositoryIcon(path));
    row->setText(2, QuickDescription(entry->m_permissions));
    row->setData(0, kUserRole, QVariant::fromValue(static_cast<void*>(entry)));
    m_listBranchRepoList->setSortingEnabled(true);
    m_listBranchRepoList->clearSelection();
    m_listBranchRepoList->setCurrentItem(row);
    row->setSelected(true);
    m_listBranchRepoList->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

// ---------------------------------------------------------------- saving and navigation

CZQString CMOXEditSecurityGroupDlg::GetGroupNameUpdated() const { return m_pDetail ? m_pDetail->m_name : CZQString(); }

void CMOXEditSecurityGroupDlg::UpdatePreviousNextButtons() {
    if (!m_pGroup || !m_pGroupList) {
        buttonPrevious->setEnabled(false);
        buttonNext->setEnabled(false);
        return;
    }
    // The position counts from 1, and 0 means not found; groups are matched by address, not by
    // name. With three groups, position 1 enables Next, position 2 both buttons and position 3
    // Previous. The last line covers a list of one, where Next would lead nowhere.
    uint32_t at = 0;
    for (uint32_t i = 1; i <= m_pGroupList->GetCount() && at == 0; ++i)
        if (m_pGroupList->FetchMOXSecurityGroupAt(i) == m_pGroup) at = i;
    if (at < 2) {
        buttonNext->setEnabled(true);
        buttonPrevious->setEnabled(false);
    } else {
        buttonPrevious->setEnabled(true);
        buttonNext->setEnabled(at < m_pGroupList->GetCount());
    }
    if (at == 1 && m_pGroupList->GetCount() == 1) buttonNext->setEnabled(false);
}

// Brings the detail up to date with the form and tells whether it now differs from what was
// fetched. Permissions and overrides are already in the detail, since the pages write them at
// once, so their changes count too. m_pDetail must not be null; both callers check that.
bool CMOXEditSecurityGroupDlg::WriteFormToDetail() {
    // Fields left as they showed keep the group's own bytes.
    m_pDetail->m_name = ShownFieldValue(m_peditName, true);
    m_pDetail->m_description = ShownFieldValue(m_peditDescription);
    // Longer notes are cut: of 5000 characters the first 4096 are saved. Notes within the limit go
    // through ShownFieldValue.
    m_pDetail->m_notes = m_editNotes->toPlainText().size() > kNotesLimit
                             ? CZQStringFromQString(m_editNotes->toPlainText().left(kNotesLimit))
                             : ShownFieldValue(m_editNotes);
    // The members are built anew from the member tree, because moving users between the trees
    // never touches the detail.
    m_pDetail->RemoveAllUsers();
    CMOXClientDoc* doc = GetClientDoc();
    std::shared_ptr<const CMOXClientCacheManager::UserRow> users;
    if (doc && doc->ClientCache()) users = doc->ClientCache()->GetUserSummaryList(this, false);
    if (users) {
        for (int i = 0; i < m_ptreeMemberUsers->topLevelItemCount(); ++i) {
            // Rows are matched to the user list by their raw name, not by the displayed text, and
            // the first match ends the inner search.
            const CZQString name = RawNameOf(m_ptreeMemberUsers->topLevelItem(i), 0);
            for (const CMOXUserDetail* user : *users)
                if (user && user->m_userName.Compare(name, true) == 0) {
                    m_pDetail->AddUser(user->GetDBRecordID());
                    break;
                }
        }
    }
    // Members without a row are put back by id; they could not be seen on the page, so leaving
    // them out would be a removal the user never asked for.
    for (uint32_t id : m_unlistedMemberIds) m_pDetail->AddUser(id);
    // The same order as at the fetch, or the comparison below would report a change where there is
    // none.
    SortCommands(*m_pDetail);
    SortIdsAscending(*m_pDetail);
    CZQReqBuffer now;
    Serialise(*m_pDetail, now);
    // True when the bytes differ. For a new group the snapshot is empty, so it is sent even if the
    // user filled in no more than the name.
    return !now.BufferCompare(m_bufSnapshot);
}

void CMOXEditSecurityGroupDlg::ReportSaveFailure(uint8_t status) {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    // Without a communications object the result holds the status alone. A text from the server is
    // shown as it is; otherwise the status is explained after a fixed beginning.
    const CMOXResult result = comms ? comms->ResultOf(status) : CMOXResult::Of(status);
    if (!result.text.IsEmpty())
        MOXTellFailureText(doc, this, result.text, result, QMessageBox::NoIcon, g_ppixmapSecurityGroups);
    else
        MOXShowStatusFailure(this, CZQString("Error saving security group: "), result,
                             g_ppixmapSecurityGroups);
}

// Checks the name, saves if something changed and closes the dialog. On a failure that stored
// nothing the dialog stays open with the user's entries intact.
void CMOXEditSecurityGroupDlg::accept() {
    if (!m_pDetail) {
        reject();
        return;
    }
    // Blanks are trimmed for this check, so a name of spaces counts as empty.
    if (m_peditName->text().trimmed().isEmpty()) {
        VRMessageBox(CZQString("The name field cannot be blank."), this, QMessageBox::Warning, g_ppixmapSecurityGroups);
        return;
    }
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    uint8_t result = kCmdStatusOK;
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        if (m_eViewMode == kViewModeAdd && cache) {
            CMOXSecurityGroupList* groups = nullptr;
            const bool listed = cache->GetSecurityGroupList(groups) == kCmdStatusOK && groups;
            // The list belongs to the caller of GetSecurityGroupList, and this frees it on every
            // way out, including the early return and a failed call.
            const std::unique_ptr<CMOXSecurityGroupList> owned(groups);
            // Done for a new group alone; an existing group would find its own name. If the list
            // cannot be read, the check is skipped and the save goes ahead.
            if (listed && groups->FetchNonConstMOXSecurityGroupByName(
                              ShownFieldValue(m_peditName, true))) {
                // The normal cursor comes back before the message, as the wait cursor would
                // otherwise hang over a box that expects a click.
                wait.UnsetOverrideCursor();
                VRMessageBox(CZQString("The security group name already exists, please choose another."), this,
                             QMessageBox::NoIcon, g_ppixmapSecurityGroups);
                return;
            }
        }
        // Locked for the duration of the save, so that it cannot be started a second time; the end
        // of the method unlocks them again if the dialog stays open.
        buttonPrevious->setEnabled(false);
        buttonNext->setEnabled(false);
        buttonOk->setEnabled(false);
        // With nothing changed the status remains OK, and the dialog closes without contacting the
        // server.
        if (WriteFormToDetail()) {
            if (!doc || !comms) {
                result = kCmdStatusGeneralError;
            } else if ((result = doc->ServerConnect(false)) == kCmdStatusOK) {
                result = comms->SetSecurityGroupDetail(*m_pDetail);
                // The rights are asked for again after the save, since the group may be one the
                // user belongs to. This happens before ServerDisconnect, which pairs with the
                // ServerConnect above.
                if (cache) cache->GetSecurity(this, true);
                comms->ServerDisconnect(false);
            }
        }
    }
    if (result == kCmdStatusOK) {
        CMOXDialog::accept();
        return;
    }
    ReportSaveFailure(result);
    // The group exists on the server by now, so the dialog closes after the message; for a new
    // group, staying open would lead to a second attempt under a name already taken.
    if (result == kStatusSavedWithoutMembers) {
        CMOXDialog::accept();
        return;
    }
    UpdatePreviousNextButtons();
    buttonOk->setEnabled(true);
}

// Saves the present group for Step. The return value tells whether the dialog may move on, and
// changed whether there was something to send; an unchanged form gives true with changed false.
bool CMOXEditSecurityGroupDlg::SaveRecord(bool& changed) {
    changed = false;
    // m_bSaving keeps a save from starting inside another one, as the message boxes below process
    // events. Each later way out sets it back to false.
    if (!m_pDetail || m_bSaving) return false;
    m_bSaving = true;
    if (m_peditName->text().trimmed().isEmpty()) {
        VRMessageBox(CZQString("The name field cannot be blank."), this, QMessageBox::Warning, g_ppixmapSecurityGroups);
        m_bSaving = false;
        return false;
    }
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    uint8_t status = kCmdStatusOK;
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        changed = WriteFormToDetail();
        if (changed) status = comms ? comms->SetSecurityGroupDetail(*m_pDetail) : uint8_t(kCmdStatusGeneralError);
    }
    bool result = true;
    if (status != kCmdStatusOK) {
        ReportSaveFailure(status);
        // A group saved without its members counts as saved: the user has been told, and stepping
        // goes on.
        result = status == kStatusSavedWithoutMembers;
    }
    m_bSaving = false;
    return result;
}

// Moves to the neighbouring group. In edit mode the present one is saved first, so stepping
// through a list commits each change on the way, and Cancel does not take it back.
void CMOXEditSecurityGroupDlg::Step(bool next) {
    buttonPrevious->setEnabled(false);
    buttonNext->setEnabled(false);
    buttonOk->setEnabled(false);
    CVRChangeCursor wait(Qt::WaitCursor);
    if (m_eViewMode == kViewModeEdit && m_pGroup) {
        bool changed = false;
        // If the save fails the dialog stays on this group, with the buttons set for its position,
        // so the user can correct the entries.
        if (!SaveRecord(changed)) {
            UpdatePreviousNextButtons();
            buttonOk->setEnabled(true);
            return;
        }
        if (changed) {
            // The list entry must carry the new name, because details are fetched by name:
            // stepping back to a renamed group would otherwise ask for one that no longer exists.
            m_pGroup->m_name = ShownFieldValue(m_peditName, true);
            CMOXClientDoc* doc = GetClientDoc();
            if (doc && doc->ClientCache()) doc->ClientCache()->RefreshSecurityGroup(m_pGroup);
        }
    }
    if (m_pGroupList && m_pGroup) {
        uint32_t at = 0;
        for (uint32_t i = 1; i <= m_pGroupList->GetCount() && at == 0; ++i)
            if (m_pGroupList->FetchMOXSecurityGroupAt(i) == m_pGroup) at = i;
        // At position 2 of 3, Next leads to 3; at 3 it changes nothing. Previous likewise stops at
        // 1. A group that is not found has position 0 and stays as it is, and the form below is
        // then simply loaded again.
        if (next && at > 0 && at < m_pGroupList->GetCount()) m_pGroup = m_pGroupList->FetchMOXSecurityGroupAt(at + 1);
        if (!next && at > 1) m_pGroup = m_pGroupList->FetchMOXSecurityGroupAt(at - 1);
    }
    PopulateFields();
    UpdatePreviousNextButtons();
    // OK is given back in edit mode; in view mode it is hidden and stays disabled.
    if (m_eViewMode == kViewModeEdit) buttonOk->setEnabled(true);
    m_peditName->setFocus();
}

void CMOXEditSecurityGroupDlg::slotNextClicked() { Step(true); }

void CMOXEditSecurityGroupDlg::slotPreviousClicked() { Step(false); }

void CMOXEditSecurityGroupDlg::PopulateFields() {
    // The rows point into the detail the fetch replaces.
    m_listRepoList->clear();
    m_listBranchRepoList->clear();
    m_ptreeUsers->clear();
    m_ptreeMemberUsers->clear();
    // After a failed fetch m_pDetail is null, and the page methods below cope with that: all users
    // appear as available, no command is checked and the override lists are empty. accept would
    // then just reject the dialog.
    InitGetSecurityGroupDetail();
    PopulateUsersPage();
    PopulateSecurityPage();
    PopulateRepoSecurityPage();
    PopulateBranchRepoSecurityPage();
    m_editNotes->clear();
    InitializeNotesPage();
    if (m_pDetail) {
        SetShownField(m_peditName, m_pDetail->m_name);
        SetShownTextField(m_peditDescription, m_pDetail->m_description);
    }
    // Last, so that in view mode the freshly filled fields are locked again.
    SetSecurity();
}
