#include "gui/admin/users/CMOXSecurityGroupView.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "gui/admin/users/CMOXEditSecurityGroupDlg.h"
#include "gui/admin/users/MOXAdminListColumns.h"
#include "gui/commands/CMOXActions.h"
#include "gui/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXSecurity.h"
#include "records/CMOXSecurityGroup.h"
#include "records/MOXCmdStatus.h"

namespace {

constexpr uint32_t kAddGroup = 21, kViewGroup = 22, kEditGroup = 23, kDeleteGroup = 24;
constexpr uint32_t kNoRecord = 0xFFFFFFFFu;
constexpr int kUserRole = Qt::UserRole;  // 256
constexpr uint32_t kLineLimit = 120;

QString Tr(const char* text) { return QCoreApplication::translate("SecurityGroupView", text); }

void Texts(QWidget* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
}

QIcon GroupsIcon() {
    QIcon icon;
    if (g_ppixmapSecurityGroups) icon.addPixmap(*g_ppixmapSecurityGroups);
    if (g_ppixmapSecurityGroups32) icon.addPixmap(*g_ppixmapSecurityGroups32);
    return icon;
}

}  // namespace

CMOXSecurityGroupView::CMOXSecurityGroupView(QWidget* parent, CMOXDocWindow* mainWindow)
    : CVRMDIWindow(parent, mainWindow, kMOXDialogType_SecurityGroupListWindow), m_mainWindow(mainWindow) {
    CMOXDialogConfigurationManager::RegisterWindowMaker(kMOXDialogType_SecurityGroupListWindow,
                                                        &CMOXDialogConfiguration_Parts::MakeForWindow);
    m_pActions = new CMOXActions(this);
    m_pContextMenu = new CMOXPopupMenu(this, nullptr);
    BuildForm();
    InitializeCtrls();
}

CMOXSecurityGroupView::~CMOXSecurityGroupView() {
    m_treeSecurityGroups->setSortingEnabled(false);
    m_treeSecurityGroups->clear();
    delete m_pGroups;
    delete m_pContextMenu;
    delete m_pActions;
}

CVRMDIWindow* CMOXSecurityGroupView::Make(QWidget* parent, CMOXDocWindow* mainWindow) {
    if (!mainWindow) return nullptr;
    auto* window = new CMOXSecurityGroupView(parent, mainWindow);
    window->SetColumnSettingsFromSaveFormat(mainWindow->GetWindowDefaults().groupColumns);
    connect(window, &CVRMDIWindow::signalWasClosed, mainWindow, [mainWindow, window]() {
        mainWindow->GetWindowDefaults().groupColumns = window->GetColumnSettingsInSaveFormat();
    });
    return window;
}

void CMOXSecurityGroupView::BuildForm() {
    setObjectName(QStringLiteral("SecurityGroupView"));
    resize(852, 413);
    setMinimumSize(600, 350);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("m_widgetMain"));
    auto* layout = new QVBoxLayout(central);
    layout->setSpacing(2);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    auto button = [&](QPushButton*& target, const char* name, const char* text, const char* access,
                      const char* description) {
        target = new QPushButton(Tr(text), central);
        target->setObjectName(QString::fromLatin1(name));
        Texts(target, access, description);
        row->addWidget(target);
    };
    button(m_buttonView, "m_buttonView", "&View...", "view security group", "view security group push button");
    button(m_buttonAdd, "m_buttonAdd", "&Add...", "add security group", "add security group push button");
    button(m_buttonEdit, "m_buttonEdit", "&Edit...", "edit security group", "edit security group push button");
    button(m_buttonDelete, "m_buttonDelete", "&Delete", "delete security group",
           "delete security group push button");
    button(m_buttonDuplicate, "m_buttonDuplicate", "Du&plicate", "duplicate security group",
           "duplicate security group push button");
    row->addStretch(1);
    m_editFind = new CVRQSearchLineEdit(central, Tr("Search"));
    m_editFind->setObjectName(QStringLiteral("m_editFind"));
    m_editFind->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Texts(m_editFind, "search", "search security groups text field");
    row->addWidget(m_editFind);
    layout->addLayout(row);
    m_treeSecurityGroups = new CMOXTreeWidget(central, true);
    m_treeSecurityGroups->setObjectName(QStringLiteral("m_treeSecurityGroups"));
    m_treeSecurityGroups->setMinimumSize(300, 100);
    m_treeSecurityGroups->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treeSecurityGroups->setRootIsDecorated(false);
    m_treeSecurityGroups->setItemsExpandable(false);
    m_treeSecurityGroups->setExpandsOnDoubleClick(false);
    m_treeSecurityGroups->setColumnCount(3);
    Texts(m_treeSecurityGroups, "security groups", "security groups list");
    layout->addWidget(m_treeSecurityGroups, 1);
    setCentralWidget(central);
    QWidget::setTabOrder(m_buttonView, m_buttonAdd);
    QWidget::setTabOrder(m_buttonAdd, m_buttonEdit);
    QWidget::setTabOrder(m_buttonEdit, m_buttonDelete);
    QWidget::setTabOrder(m_buttonDelete, m_buttonDuplicate);
    QWidget::setTabOrder(m_buttonDuplicate, m_editFind);
    QWidget::setTabOrder(m_editFind, m_treeSecurityGroups);
    setAccessibleName(Tr("security groups"));
    setAccessibleDescription(Tr("security groups window"));
}

void CMOXSecurityGroupView::InitializeCtrls() {
    setWindowIcon(GroupsIcon());
    setWindowTitle(Tr("Security Groups"));
    setMinimumSize(525, 175);
    m_pActions->InitializeSecurityGroup(this);
    m_pContextMenu->CreateMenu(CMOXPopupMenu::MenuSecurityGroups, m_pActions);
    m_treeSecurityGroups->setContextMenuPolicy(Qt::CustomContextMenu);
    m_treeSecurityGroups->setHeaderLabels({Tr("Group Name"), Tr("Description"), Tr("Security Permissions")});
    const int widths[] = {100, 100, 120};
    for (int column = 0; column < 3; ++column) m_treeSecurityGroups->setColumnWidth(column, widths[column]);
    m_treeSecurityGroups->installEventFilter(this);
    const std::pair<QPushButton*, QAction*> buttons[] = {
        {m_buttonView, m_pActions->actionContextView},
        {m_buttonAdd, m_pActions->actionContextAdd},
        {m_buttonEdit, m_pActions->actionContextEdit},
        {m_buttonDelete, m_pActions->actionContextDelete},
        {m_buttonDuplicate, m_pActions->actionContextDuplicate}};
    for (const auto& pair : buttons) {
        if (pair.second) pair.first->setIcon(pair.second->icon());
        SetQtMacSizeFix(pair.first);
    }
    m_editFind->slotResetSearchText();
    connect(m_editFind, &CVRQSearchLineEdit::signalSearchTextEntered, this,
            &CMOXSecurityGroupView::slotSearchTextEntered, Qt::DirectConnection);
    ConnectSelection(true);
    connect(m_treeSecurityGroups, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row, int) { slotListDblClicked(row); });
    connect(m_treeSecurityGroups, &QWidget::customContextMenuRequested, this,
            &CMOXSecurityGroupView::slotDisplayContextMenu);
    connect(m_buttonView, &QPushButton::clicked, this, &CMOXSecurityGroupView::slotactionContextView);
    connect(m_buttonAdd, &QPushButton::clicked, this, &CMOXSecurityGroupView::slotactionContextAdd);
    connect(m_buttonEdit, &QPushButton::clicked, this, &CMOXSecurityGroupView::slotactionContextEdit);
    connect(m_buttonDelete, &QPushButton::clicked, this, &CMOXSecurityGroupView::slotactionContextDelete);
    connect(m_buttonDuplicate, &QPushButton::clicked, this, &CMOXSecurityGroupView::slotactionContextDuplicate);
    connect(this, &CMOXSecurityGroupView::signalDeleteKeyPressed, this,
            &CMOXSecurityGroupView::slotactionContextDelete);
    PopulateList();
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treeSecurityGroups, -1);
    m_treeSecurityGroups->setFocus();
    slotListSelectionChanged();
}

void CMOXSecurityGroupView::ConnectSelection(bool on) {
    if (on)
        connect(m_treeSecurityGroups, &QTreeWidget::itemSelectionChanged, this,
                &CMOXSecurityGroupView::slotListSelectionChanged, Qt::UniqueConnection);
    else
        disconnect(m_treeSecurityGroups, &QTreeWidget::itemSelectionChanged, this,
                   &CMOXSecurityGroupView::slotListSelectionChanged);
}

CMOXSecurityGroup* CMOXSecurityGroupView::GroupOf(const QTreeWidgetItem* row) {
    if (!row) return nullptr;
    return static_cast<CMOXSecurityGroup*>(row->data(0, kUserRole).value<void*>());
}

bool CMOXSecurityGroupView::CanUserDo(uint32_t command) const {
    if (!m_mainWindow || !m_mainWindow->ClientCache()) return false;
    const std::shared_ptr<CMOXNewSecurity> security = m_mainWindow->ClientCache()->GetSecurity(nullptr, false);
    return security && security->CanUserDo(command);
}

void CMOXSecurityGroupView::ReportFailure(uint8_t status, const char* prefix) {
    CMOXComms* comms = m_mainWindow ? m_mainWindow->Comms() : nullptr;
    const CZQString error = comms ? comms->GetLastErrorMessage() : CZQString();
    if (!error.IsEmpty())
        VRMessageBox(error, this, QMessageBox::NoIcon, g_ppixmapSecurityGroups);
    else
        VRMessageIfErrorBox(status, CZQString(prefix), this, g_ppixmapSecurityGroups);
}

// ---------------------------------------------------------------- filling

CZQString CMOXSecurityGroupView::PermissionText(const CMOXSecurityGroup& group) {
    std::string text;
    uint32_t line = 0;
    const CAdvDynamicArray& ids = group.GetCommandIds();
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        CZQString category, key, name;
        if (!CMOXSecurity::MapCmdIdToCategoryCmdStr(ids.GetUInt32At(i), category, key, name)) continue;
        const std::string shown = name.GetSafeStringPtr();
        if (!text.empty()) text += ", ";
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
    m_treeSecurityGroups->setSortingEnabled(false);
    m_treeSecurityGroups->clear();
    delete m_pGroups;
    m_pGroups = nullptr;
    CMOXClientCacheManager* cache = m_mainWindow->ClientCache();
    if (!cache) return;
    CMOXSecurityGroupList* groups = nullptr;
    const uint8_t status = cache->GetSecurityGroupList(groups);
    if (status != kCmdStatusOK) {
        delete groups;
        CMOXComms* comms = m_mainWindow->Comms();
        const CZQString error = comms ? comms->GetLastErrorMessage() : CZQString();
        VRMessageIfErrorBox(status, CZQString("Error getting security group list: "), this, g_ppixmapSecurityGroups,
                            error.IsEmpty() ? nullptr : &error);
        m_treeSecurityGroups->setSortingEnabled(true);
        return;
    }
    m_pGroups = groups;
    for (uint32_t i = 1; m_pGroups && i <= m_pGroups->GetCount(); ++i) {
        CMOXSecurityGroup* group = m_pGroups->FetchMOXSecurityGroupAt(i);
        if (!group) continue;
        CAdvDynamicArray ids(group->GetCommandIds());
        CMOXSecurity::SortCmdsInArray(ids);
        group->RemoveAllPermissions();
        for (uint32_t c = 1; c <= ids.GetCount(); ++c) group->AddPermission(ids.GetUInt32At(c));
        auto* row = new CMOXTreeWidgetItem(m_treeSecurityGroups);
        row->setData(0, kUserRole, QVariant::fromValue(static_cast<void*>(group)));
        row->setText(0, ToQString(group->m_name));
        row->setText(1, ToQString(group->m_description));
        row->setText(2, ToQString(PermissionText(*group)));
        row->setTextAlignment(0, Qt::AlignLeft | Qt::AlignTop);
        row->setTextAlignment(1, Qt::AlignLeft | Qt::AlignTop);
    }
    m_treeSecurityGroups->setSortingEnabled(true);
    m_treeSecurityGroups->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

void CMOXSecurityGroupView::RefreshView() {
    uint32_t current = kNoRecord;
    if (const CMOXSecurityGroup* group = GroupOf(m_treeSecurityGroups->currentItem()))
        current = group->GetDBRecordID();
    std::vector<uint32_t> selected;
    for (QTreeWidgetItem* row : m_treeSecurityGroups->selectedItems())
        if (const CMOXSecurityGroup* group = GroupOf(row)) selected.push_back(group->GetDBRecordID());
    PopulateList();
    ConnectSelection(false);
    size_t selectedCount = 0;
    for (QTreeWidgetItem* row = m_treeSecurityGroups->topLevelItem(0); row;
         row = m_treeSecurityGroups->itemBelow(row)) {
        if (const CMOXSecurityGroup* group = GroupOf(row)) {
            const uint32_t id = group->GetDBRecordID();
            if (current != kNoRecord && id == current) {
                m_treeSecurityGroups->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
                current = kNoRecord;
            }
            if (std::find(selected.begin(), selected.end(), id) != selected.end()) {
                row->setSelected(true);
                ++selectedCount;
            }
        }
        if (current == kNoRecord && selectedCount >= selected.size()) break;
    }
    ConnectSelection(true);
    slotListSelectionChanged();
    slotSearchTextEntered(m_editFind->HasUserText() ? m_editFind->text() : QString());
}

// ---------------------------------------------------------------- rules

void CMOXSecurityGroupView::slotListSelectionChanged() {
    if (!m_mainWindow) return;
    const int count = m_treeSecurityGroups->GetSelectedItemsCount();
    const bool add = CanUserDo(kAddGroup);
    m_buttonAdd->setEnabled(add);
    m_buttonView->setEnabled(count > 0 && CanUserDo(kViewGroup));
    m_buttonEdit->setEnabled(count > 0 && CanUserDo(kEditGroup));
    m_buttonDelete->setEnabled(count > 0 && CanUserDo(kDeleteGroup));
    m_buttonDuplicate->setEnabled(count == 1 && add);
    const std::pair<QPushButton*, QAction*> pairs[] = {
        {m_buttonView, m_pActions->actionContextView},
        {m_buttonAdd, m_pActions->actionContextAdd},
        {m_buttonEdit, m_pActions->actionContextEdit},
        {m_buttonDelete, m_pActions->actionContextDelete},
        {m_buttonDuplicate, m_pActions->actionContextDuplicate}};
    for (const auto& pair : pairs)
        if (pair.second) pair.second->setEnabled(pair.first->isEnabled());
}

void CMOXSecurityGroupView::slotSearchTextEntered(const QString& text) {
    m_treeSecurityGroups->FilterTopLevelItemsByTextWithColumns(text, {0, 1, 2});
}

// ---------------------------------------------------------------- commands

void CMOXSecurityGroupView::slotactionContextView() {
    if (!m_mainWindow || !m_buttonView->isEnabled()) return;
    m_mainWindow->SetRefreshIsAllowed(false);
    const CMOXSecurityGroup* group = GroupOf(m_treeSecurityGroups->GetFirstSelectedItem());
    OpenViewEditDlg(false, group ? group->GetDBRecordID() : kNoRecord);
    m_mainWindow->SetRefreshIsAllowed(true);
}

void CMOXSecurityGroupView::slotactionContextEdit() {
    if (!m_mainWindow) return;
    m_mainWindow->SetRefreshIsAllowed(false);
    if (QTreeWidgetItem* row = m_treeSecurityGroups->GetFirstSelectedItem()) slotListDblClicked(row);
    m_mainWindow->SetRefreshIsAllowed(true);
}

void CMOXSecurityGroupView::slotListDblClicked(QTreeWidgetItem* row) {
    if (!m_mainWindow) return;
    if (!m_buttonEdit->isEnabled() && !m_buttonView->isEnabled()) return;
    if (!row) {
        OpenViewEditDlg(true, kNoRecord);
        return;
    }
    CMOXSecurityGroup* group = GroupOf(row);
    uint8_t status = 255;
    if (group && m_mainWindow->ClientCache()) {
        CVRChangeCursor wait(Qt::WaitCursor);
        status = m_mainWindow->ClientCache()->RefreshSecurityGroup(group);
    }
    if (status == kCmdStatusOK) {
        OpenViewEditDlg(true, group->GetDBRecordID());
        return;
    }
    VRMessageIfErrorBox(status, CZQString("Error getting security permissions: "), this, g_ppixmapSecurityGroups);
}

void CMOXSecurityGroupView::OpenViewEditDlg(bool edit, uint32_t recordId) {
    auto copies = std::make_unique<CMOXSecurityGroupList>();
    int mode = CMOXEditSecurityGroupDlg::kViewModeView;
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        const QList<QTreeWidgetItem*> selected = m_treeSecurityGroups->selectedItems();
        if (selected.size() < 2) {
            for (QTreeWidgetItem* row = m_treeSecurityGroups->topLevelItem(0); row;
                 row = m_treeSecurityGroups->itemBelow(row))
                if (const CMOXSecurityGroup* group = GroupOf(row)) copies->AddMOXSecurityGroupToList(group->Clone());
        } else {
            for (QTreeWidgetItem* row : selected)
                if (const CMOXSecurityGroup* group = GroupOf(row)) copies->AddMOXSecurityGroupToList(group->Clone());
        }
        if (edit && CanUserDo(kEditGroup)) mode = CMOXEditSecurityGroupDlg::kViewModeEdit;
    }
    int result = 0;
    {
        CMOXEditSecurityGroupDlg dialog(this, m_mainWindow, static_cast<CMOXEditSecurityGroupDlg::eViewMode>(mode),
                                        copies.release(), recordId);
        result = dialog.exec();
    }
    if (mode == CMOXEditSecurityGroupDlg::kViewModeEdit || result == QDialog::Accepted) {
        CVRChangeCursor wait(Qt::WaitCursor);
        RefreshUsersWindow();
        RefreshView();
    }
}

void CMOXSecurityGroupView::RefreshUsersWindow() {
    if (CVRMDIWindow* users = m_mainWindow ? m_mainWindow->GetUserView() : nullptr) users->RefreshView();
}

void CMOXSecurityGroupView::slotactionContextAdd() {
    if (!m_mainWindow || !m_buttonAdd->isEnabled()) return;
    int result = 0;
    {
        CMOXEditSecurityGroupDlg dialog(this, m_mainWindow, CMOXEditSecurityGroupDlg::kViewModeAdd, nullptr,
                                        kNoRecord);
        result = dialog.exec();
    }
    if (result != QDialog::Accepted) return;
    CVRChangeCursor wait(Qt::WaitCursor);
    RefreshView();
    RefreshUsersWindow();
}

void CMOXSecurityGroupView::slotactionContextDelete() {
    if (!m_mainWindow || !m_buttonDelete->isEnabled()) return;
    const CZQString question(
        "Are you sure you want to delete the selected security groups?\n"
        "There is no undo available.");
    if (VRAskBox(question, this, QMessageBox::Warning, "&Yes", "&No", nullptr, CZQString(kMOXProductName), 0, 1) != 0)
        return;
    CMOXClientCacheManager* cache = m_mainWindow->ClientCache();
    CMOXComms* comms = m_mainWindow->Comms();
    if (!cache || !comms) return;
    CVRChangeCursor wait(Qt::WaitCursor);
    if (m_mainWindow->ServerConnect(false) != kCmdStatusOK) return;
    m_mainWindow->SetRefreshIsAllowed(false);
    // Names first: a failure's message box runs events, and the rows stay
    // as they are until the list is refilled.
    std::vector<CZQString> names;
    for (QTreeWidgetItem* row : m_treeSecurityGroups->selectedItems())
        if (const CMOXSecurityGroup* group = GroupOf(row)) names.push_back(group->m_name);
    for (const CZQString& name : names) {
        const uint8_t status = cache->RemoveSecurityGroup(name);
        if (status != kCmdStatusOK) ReportFailure(status, "Error removing security group: ");
    }
    RefreshView();
    RefreshUsersWindow();
    m_mainWindow->SetRefreshIsAllowed(true);
    comms->ServerDisconnect(false);
}

void CMOXSecurityGroupView::slotactionContextDuplicate() {
    if (!m_mainWindow || !m_buttonDuplicate->isEnabled()) return;
    CVRChangeCursor wait(Qt::WaitCursor);
    m_mainWindow->SetRefreshIsAllowed(false);
    const CMOXSecurityGroup* group = GroupOf(m_treeSecurityGroups->GetFirstSelectedItem());
    CMOXClientCacheManager* cache = m_mainWindow->ClientCache();
    CMOXComms* comms = m_mainWindow->Comms();
    if (group && cache && comms && m_mainWindow->ServerConnect(false) == kCmdStatusOK) {
        const uint8_t status = cache->DuplicateSecurityGroup(group->GetDBRecordID());
        if (status != kCmdStatusOK) {
            ReportFailure(status, "Error duplicating security group: ");
        } else {
            RefreshView();
            RefreshUsersWindow();
        }
        comms->ServerDisconnect(false);
    }
    m_mainWindow->SetRefreshIsAllowed(true);
}

void CMOXSecurityGroupView::slotDisplayContextMenu(const QPoint& point) {
    QTreeWidgetItem* row = m_treeSecurityGroups->itemAt(point);
    if (row && !row->isSelected()) {
        m_treeSecurityGroups->clearSelection();
        row->setSelected(true);
    }
    m_pContextMenu->exec(m_treeSecurityGroups->viewport()->mapToGlobal(point));
    if (m_mainWindow && m_mainWindow->statusBar()) m_mainWindow->statusBar()->clearMessage();
}

void CMOXSecurityGroupView::slotEditSelectAll() { m_treeSecurityGroups->selectAll(); }

void CMOXSecurityGroupView::slotEditUnselectAll() { m_treeSecurityGroups->clearSelection(); }

bool CMOXSecurityGroupView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_treeSecurityGroups && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        emit signalDeleteKeyPressed();
        return true;
    }
    return CVRMDIWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- layout

CZQString CMOXSecurityGroupView::GetColumnSettingsInSaveFormat() const {
    return MOXGetAdminListColumnText(*m_treeSecurityGroups);
}

void CMOXSecurityGroupView::SetColumnSettingsFromSaveFormat(const CZQString& text) {
    MOXSetAdminListColumnText(*m_treeSecurityGroups, text);
    if (text.IsEmpty()) VRQt_ResizeQTreeWidgetColumnsToContents(m_treeSecurityGroups, -1);
}

void CMOXSecurityGroupView::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Position(), CMOXLayoutPart::Columns(m_treeSecurityGroups)};
}
