#include "gui/admin/shadow/CShadowFoldersDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/admin/shadow/CAddEditShadowFolderDlg.h"
#include "records/CMOXBranch.h"
#include "records/CShadowFolderStub.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ShadowFolders", text); }

constexpr int kColumnPath = 2;
constexpr uint8_t kStatusFailed = kCmdStatusGeneralError;

QPushButton* Button(QWidget* parent, const char* text, const char* shortcut, QPixmap* icon, const char* name,
                    const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    if (shortcut) button->setShortcut(QKeySequence(Tr(shortcut)));
    if (icon) button->setIcon(*icon);
    button->setAutoDefault(true);
    button->setAccessibleName(Tr(name));
    button->setAccessibleDescription(Tr(description));
    SetQtMacSizeFix(button);
    return button;
}

// The branch's icon from the branch tree the cache holds; a record without
// a branch stands for its mainline (the repository up to its first "/").
QPixmap BranchPixmap(CMOXClientDoc* doc, const CShadowFolderStub& record) {
    CZQString name = record.m_branch;
    if (name.IsEmpty()) {
        const QString repository = ToQString(record.m_repository);
        name = CZQStringFromQString(repository.section(QLatin1Char('/'), 0, 0));
    }
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    CMOXBranchTreeModel* model = cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    std::unique_ptr<CMOXBranch> branch(model ? model->FindMOXBranchByName(name, record.m_repository) : nullptr);
    if (branch) return CMOXBranchTreeModel::GetPixmapForBranch(*branch);
    return g_ppixmapBranchError ? *g_ppixmapBranchError : QPixmap();
}

}  // namespace

CShadowFoldersDlg::CShadowFoldersDlg(QWidget* parent, CMOXClientDoc* doc)
    : CMOXDialog(doc, kMOXDialogType_ShadowFoldersDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    BuildForm();
    setWindowTitle(Tr("Shadow Folders"));
    if (g_ppixmapShadowFolders) setWindowIcon(*g_ppixmapShadowFolders);
    m_listShadowFolders->setHeaderLabels({Tr("Branch"), Tr("Repository"), Tr("Shadow Path"), Tr("Recursive"),
                                          Tr("Timestamp"), Tr("EOL Format")});
    m_editSearch->slotResetSearchText();
    connect(m_editSearch, &CVRQSearchLineEdit::signalSearchTextEntered, this,
            &CShadowFoldersDlg::slotSearchTextEntered);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
}

CShadowFoldersDlg::~CShadowFoldersDlg() {
    // The rows point into the list: take them away first.
    if (m_listShadowFolders) m_listShadowFolders->clear();
}

void CShadowFoldersDlg::BuildForm() {
    setModal(true);
    setObjectName(QStringLiteral("ShadowFolders"));
    resize(715, 247);
    setMinimumSize(700, 200);
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Shadow folders dialog"));
    setAccessibleDescription(Tr("Use this dialog to add edit shadow folders"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(9, 9, 9, 9);
    auto* searchRow = new QHBoxLayout();
    searchRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_editSearch = new CVRQSearchLineEdit(this, Tr("Search"));
    m_editSearch->setAccessibleName(Tr("search shadow folders"));
    m_editSearch->setAccessibleDescription(Tr("search shadow folders list"));
    searchRow->addWidget(m_editSearch);
    grid->addLayout(searchRow, 0, 0);
    m_listShadowFolders = new CMOXTreeWidget(this, false);
    m_listShadowFolders->setObjectName(QStringLiteral("m_listShadowFolders"));
    m_listShadowFolders->setColumnCount(6);
    m_listShadowFolders->setRootIsDecorated(false);
    m_listShadowFolders->setIndentation(0);
    m_listShadowFolders->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_listShadowFolders->setSortingEnabled(true);
    m_listShadowFolders->setAccessibleName(Tr("Shadow folders list"));
    m_listShadowFolders->setAccessibleDescription(Tr("Shadow folders"));
    grid->addWidget(m_listShadowFolders, 1, 0);
    auto* buttons = new QVBoxLayout();
    m_buttonAdd = Button(this, "&Add...", "Alt+A", g_ppixmapAdd, "add push button", "add");
    m_buttonEdit = Button(this, "&Edit...", "Alt+E", g_ppixmapEdit, "edit push button", "edit");
    m_buttonDelete = Button(this, "&Delete", "Alt+D", g_ppixmapDelete, "delete push button", "delete");
    m_buttonUpdate =
        Button(this, "Force &Update", "Alt+U", nullptr, "force update push button", "force update");
    m_buttonClose = Button(this, "Close", nullptr, nullptr, "close push button", "close shadow folders dialog");
    m_buttonClose->setDefault(true);
    buttons->addWidget(m_buttonAdd);
    buttons->addWidget(m_buttonEdit);
    buttons->addWidget(m_buttonDelete);
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buttons->addWidget(m_buttonUpdate);
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buttons->addWidget(m_buttonClose);
    grid->addLayout(buttons, 0, 1, 2, 1);
    QWidget::setTabOrder(m_editSearch, m_buttonAdd);
    QWidget::setTabOrder(m_buttonAdd, m_listShadowFolders);
    QWidget::setTabOrder(m_listShadowFolders, m_buttonEdit);
    QWidget::setTabOrder(m_buttonEdit, m_buttonDelete);
    QWidget::setTabOrder(m_buttonDelete, m_buttonUpdate);
    QWidget::setTabOrder(m_buttonUpdate, m_buttonClose);
}

CShadowFolderStub* CShadowFoldersDlg::RecordOf(const QTreeWidgetItem* item) {
    return item ? static_cast<CShadowFolderStub*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

int CShadowFoldersDlg::exec() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return 0;
    if (GetShadowFolderStubList() != 0) return 0;
    connect(m_listShadowFolders, &QTreeWidget::itemSelectionChanged, this,
            &CShadowFoldersDlg::slotShadowListSelectionChanged, Qt::UniqueConnection);
    connect(m_listShadowFolders, &QTreeWidget::itemDoubleClicked, this, &CShadowFoldersDlg::slotactionClickedEdit,
            Qt::UniqueConnection);
    connect(m_buttonAdd, &QPushButton::clicked, this, &CShadowFoldersDlg::slotactionClickedAdd,
            Qt::UniqueConnection);
    connect(m_buttonEdit, &QPushButton::clicked, this, &CShadowFoldersDlg::slotactionClickedEdit,
            Qt::UniqueConnection);
    connect(m_buttonDelete, &QPushButton::clicked, this, &CShadowFoldersDlg::slotactionClickedDelete,
            Qt::UniqueConnection);
    connect(m_buttonUpdate, &QPushButton::clicked, this, &CShadowFoldersDlg::slotactionClickedUpdate,
            Qt::UniqueConnection);
    m_listShadowFolders->Sort(kColumnPath, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    LoadListViewFromShadowFolderStubList();
    VRQt_ResizeQTreeWidgetColumnsToContents(m_listShadowFolders, -1);
    // Where the screen has room the dialog shows every column whole.
    VRQt_WidenWindowToShowTexts(this, {m_listShadowFolders});
    return CMOXDialog::exec();
}

uint8_t CShadowFoldersDlg::GetShadowFolderStubList() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return kStatusFailed;
    CShadowFolderStubList* list = nullptr;
    uint8_t status = kCmdStatusOK;
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        status = comms->GetShadowFolderStubList(nullptr, nullptr, list);
    }
    std::unique_ptr<CShadowFolderStubList> fetched(list);
    // The dialog may not be shown yet: its parent window owns the messages.
    QWidget* owner = parentWidget();
    if (status != kCmdStatusOK) {
        MOXShowFailure(owner, CZQString("Error retrieving shadow folder list: "), comms->ResultOf(status));
        return status;
    }
    if (!fetched) {
        VRMessageBox(CZQString("The server failed to return a list of shadow folders."), owner, QMessageBox::Warning,
                     nullptr, CZQString("Shadow Folders"));
        return kStatusFailed;
    }
    // The rows point into the list they were filled from: it stays until
    // they are refilled.
    m_retired = std::move(m_list);
    m_list = std::move(fetched);
    return 0;
}

void CShadowFoldersDlg::LoadListViewFromShadowFolderStubList() {
    if (!m_list) return;
    QStringList selected;
    for (QTreeWidgetItem* row : m_listShadowFolders->selectedItems()) selected << row->text(kColumnPath);
    m_listShadowFolders->clear();
    m_retired.reset();
    CMOXClientDoc* doc = GetClientDoc();
    QList<QTreeWidgetItem*> reselect;
    for (uint32_t i = 1; i <= m_list->GetCount(); ++i) {
        CShadowFolderStub* record = m_list->FetchNonConstShadowFolderStubAt(i);
        if (!record) continue;
        auto* row = new CMOXTreeWidgetItem(m_listShadowFolders);
        row->setText(0, ToShownQString(record->m_branch));
        row->setIcon(0, BranchPixmap(doc, *record));
        row->setText(1, ToShownQString(record->m_repository));
        row->setText(2, ToShownQText(record->m_shadowPath, false));
        row->setText(3, record->m_recursive ? Tr("Yes") : Tr("No"));
        row->setText(4, ToQString(GetFileDateString(record->m_fileDate)));
        row->setText(5, ToQString(GetEOLFormatString(record->m_eolFormat)));
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(record)));
        if (selected.contains(row->text(kColumnPath), Qt::CaseSensitive)) reselect << row;
    }
    for (QTreeWidgetItem* row : reselect) row->setSelected(true);
    m_listShadowFolders->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    slotShadowListSelectionChanged();
}

QTreeWidgetItem* CShadowFoldersDlg::FirstSelectedRow() const {
    if (m_listShadowFolders->topLevelItemCount() == 0) return nullptr;
    for (int i = 0; i < m_listShadowFolders->topLevelItemCount(); ++i)
        if (m_listShadowFolders->topLevelItem(i)->isSelected()) return m_listShadowFolders->topLevelItem(i);
    return nullptr;
}

void CShadowFoldersDlg::slotShadowListSelectionChanged() {
    const bool any = FirstSelectedRow() != nullptr;
    m_buttonEdit->setEnabled(any);
    m_buttonDelete->setEnabled(any);
    m_buttonUpdate->setEnabled(any);
}

void CShadowFoldersDlg::slotactionClickedAdd() {
    CShadowFolderStub record;
    if (m_list) record.m_eolFormat = m_list->m_defaultEOLFormat;
    if (MOXAddEditShadowFolder(this, GetClientDoc(), CAddEditShadowFolderDlg::kAdd, m_list.get(), &record) !=
        QDialog::Accepted)
        return;
    slotactionRefresh();
    const QString path = ToShownQText(record.m_shadowPath, false).trimmed();
    const QList<QTreeWidgetItem*> found = m_listShadowFolders->findItems(path, Qt::MatchFixedString, kColumnPath);
    if (found.isEmpty()) return;
    m_listShadowFolders->clearSelection();
    m_listShadowFolders->setCurrentItem(found.first());
    found.first()->setSelected(true);
    m_listShadowFolders->scrollToItem(found.first());
    slotShadowListSelectionChanged();
}

void CShadowFoldersDlg::slotactionClickedEdit() {
    CShadowFolderStub* record = RecordOf(FirstSelectedRow());
    if (!record) return;
    if (MOXAddEditShadowFolder(this, GetClientDoc(), CAddEditShadowFolderDlg::kEdit, m_list.get(), record) ==
        QDialog::Accepted)
        slotactionRefresh();
}

void CShadowFoldersDlg::slotactionClickedDelete() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    const CShadowFolderStub* record = RecordOf(FirstSelectedRow());
    if (!comms || !record) return;
    if (!VRMessageBoxYesNo(
            CZQString("Are you sure you want to delete this shadow folder?\nThere is no undo available."), this,
            false, CZQString("Tavrin MOX"), QMessageBox::Warning))
        return;
    // The refresh below replaces the record: keep the path.
    const CZQString path = record->m_shadowPath;
    uint8_t status = kCmdStatusOK;
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        status = comms->DeleteShadowFolder(path);
    }
    if (status != kCmdStatusOK) {
        MOXShowFailure(this, CZQString("Error deleting shadow folder: "), comms->ResultOf(status));
        return;
    }
    slotactionRefresh();
}

void CShadowFoldersDlg::slotactionClickedUpdate() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    const CShadowFolderStub* record = RecordOf(FirstSelectedRow());
    if (!comms || !record) return;
    uint8_t status = kCmdStatusOK;
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        status = comms->UpdateShadowFolder(record->m_shadowPath);
    }
    if (status != kCmdStatusOK) {
        MOXShowFailure(this, CZQString("Error updating shadow folder: "), comms->ResultOf(status));
        return;
    }
    VRMessageBox(CZQString("The selected shadow folder is currently being updated. This may take some time to "
                           "complete."),
                 this, QMessageBox::Information, nullptr, CZQString("Update Shadow Folder"));
}

void CShadowFoldersDlg::slotactionRefresh() {
    CMOXClientDoc* doc = GetClientDoc();
    if (doc && doc->Comms() && GetShadowFolderStubList() == 0) LoadListViewFromShadowFolderStubList();
    slotSearchTextEntered(m_editSearch->HasUserText() ? m_editSearch->text() : QString());
}

void CShadowFoldersDlg::slotSearchTextEntered(const QString& text) {
    m_listShadowFolders->FilterTopLevelItemsByTextWithColumns(text, {0, 1, 2, 3, 4, 5});
}

bool CShadowFoldersDlg::HandleDeleteKeyPressed() {
    if (!m_listShadowFolders->hasFocus() || !m_buttonDelete->isEnabled()) return false;
    slotactionClickedDelete();
    return true;
}

bool CShadowFoldersDlg::HandleF5Refresh() {
    slotactionRefresh();
    return true;
}

void CShadowFoldersDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_listShadowFolders)};
}
