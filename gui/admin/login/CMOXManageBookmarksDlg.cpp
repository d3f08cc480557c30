#include "gui/admin/login/CMOXManageBookmarksDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/admin/login/CMOXAddBookmarkDlg.h"
#include "gui/admin/login/CMOXBookmarkInformation.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ManageBookmarks", text); }

QPushButton* Button(QWidget* parent, const char* text, const char* shortcut, const char* name,
                    const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setShortcut(QKeySequence(Tr(shortcut)));
    button->setAccessibleName(Tr(name));
    if (description) button->setAccessibleDescription(Tr(description));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

}  // namespace

CMOXManageBookmarksDlg::CMOXManageBookmarksDlg(CMOXClientDoc* doc, CMOXBookmarkInformationList* list,
                                               QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_ManageBookmarksDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_list(list) {
    setModal(true);
    BuildForm();
    setWindowTitle(Tr("Manage Bookmarks"));
    InitialCtrls();
    RedrawBookmarksList();
    SelectIndex(0);
}

CMOXManageBookmarksDlg::~CMOXManageBookmarksDlg() = default;

void CMOXManageBookmarksDlg::BuildForm() {
    setObjectName(QStringLiteral("ManageBookmarks"));
    resize(395, 242);
    setSizeGripEnabled(true);
    setWindowTitle(Tr("Manage Tavrin MOX Bookmarks"));
    setAccessibleName(Tr("Setup tavrin MOX bookmarks dialog"));
    setAccessibleDescription(Tr("Use this dialog to setup tavrin mox bookmarks"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    auto* group = new QGroupBox(this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setSpacing(6);
    groupLayout->setContentsMargins(11, 11, 11, 11);
    m_labelDescription = new QLabel(Tr("Use this dialog to edit, delete or re-order Tavrin MOX bookmarks."), group);
    m_labelDescription->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    groupLayout->addWidget(m_labelDescription);
    auto* middle = new QHBoxLayout();
    middle->setSpacing(6);
    m_ptreewidgetBookmarks = new CMOXTreeWidget(group, false);
    m_ptreewidgetBookmarks->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_ptreewidgetBookmarks->setIndentation(0);
    m_ptreewidgetBookmarks->setRootIsDecorated(false);
    middle->addWidget(m_ptreewidgetBookmarks);
    auto* column = new QVBoxLayout();
    column->setSpacing(6);
    m_buttonTop = Button(group, "&Top", "Alt+T", "top push button", "top");
    m_buttonUp = Button(group, "Move &Up", "Alt+U", "move up push button", "move up");
    m_buttonDown = Button(group, "Move Dow&n", "Alt+N", "move down push button", "move down");
    m_buttonBottom = Button(group, "&Bottom", "Alt+B", "bottom push button", "bottom");
    for (QPushButton* button : {m_buttonTop, m_buttonUp, m_buttonDown, m_buttonBottom}) column->addWidget(button);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    middle->addLayout(column);
    groupLayout->addLayout(middle);
    auto* lower = new QHBoxLayout();
    lower->setSpacing(6);
    m_buttonEdit = Button(group, "&Edit...", "Alt+E", "edit push button", "edit");
    m_buttonDelete = Button(group, "&Delete", "Alt+D", "delete push button", "delete");
    lower->addWidget(m_buttonEdit);
    lower->addWidget(m_buttonDelete);
    lower->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    groupLayout->addLayout(lower);
    grid->addWidget(group, 0, 0);
    auto* closeRow = new QHBoxLayout();
    closeRow->setSpacing(6);
    closeRow->setContentsMargins(0, 0, 0, 0);
    closeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonClose = Button(this, "&Close", "Alt+C", "close push button", nullptr);
    closeRow->addWidget(m_buttonClose);
    grid->addLayout(closeRow, 1, 0);
    QWidget::setTabOrder(m_buttonTop, m_buttonUp);
    QWidget::setTabOrder(m_buttonUp, m_buttonDown);
    QWidget::setTabOrder(m_buttonDown, m_buttonBottom);
    QWidget::setTabOrder(m_buttonBottom, m_buttonEdit);
    QWidget::setTabOrder(m_buttonEdit, m_buttonDelete);
    QWidget::setTabOrder(m_buttonDelete, m_buttonClose);
}

void CMOXManageBookmarksDlg::InitialCtrls() {
    if (g_ppixmapManageBookmarks) setWindowIcon(*g_ppixmapManageBookmarks);
    if (g_ppixmapEdit) m_buttonEdit->setIcon(*g_ppixmapEdit);
    if (g_ppixmapDelete) m_buttonDelete->setIcon(*g_ppixmapDelete);
    m_ptreewidgetBookmarks->setSortingEnabled(false);
    m_ptreewidgetBookmarks->setColumnCount(3);
    m_ptreewidgetBookmarks->setHeaderLabels({QString(), Tr("Bookmark Name"), Tr("Shortcut")});
    m_ptreewidgetBookmarks->header()->setSectionsMovable(false);
    m_ptreewidgetBookmarks->header()->setSectionsClickable(false);
    m_ptreewidgetBookmarks->header()->setSortIndicatorShown(false);
    m_ptreewidgetBookmarks->setRootIsDecorated(false);
    for (QPushButton* button :
         {m_buttonTop, m_buttonUp, m_buttonDown, m_buttonBottom, m_buttonEdit, m_buttonDelete, m_buttonClose})
        SetQtMacSizeFix(button);
    connect(m_buttonClose, &QPushButton::clicked, this, &CMOXManageBookmarksDlg::accept);
    connect(m_buttonUp, &QPushButton::clicked, this, &CMOXManageBookmarksDlg::slotMoveUp);
    connect(m_buttonDown, &QPushButton::clicked, this, &CMOXManageBookmarksDlg::slotMoveDown);
    connect(m_buttonTop, &QPushButton::clicked, this, &CMOXManageBookmarksDlg::slotMoveTop);
    connect(m_buttonBottom, &QPushButton::clicked, this, &CMOXManageBookmarksDlg::slotMoveBottom);
    connect(m_buttonEdit, &QPushButton::clicked, this, &CMOXManageBookmarksDlg::slotEdit);
    connect(m_buttonDelete, &QPushButton::clicked, this, &CMOXManageBookmarksDlg::slotDelete);
    connect(m_ptreewidgetBookmarks, &CMOXTreeWidget::itemSelectionChanged, this,
            &CMOXManageBookmarksDlg::slotUpdateButtonEnables);
}

int CMOXManageBookmarksDlg::RowCount() const { return m_ptreewidgetBookmarks->topLevelItemCount(); }

void CMOXManageBookmarksDlg::RedrawBookmarksList() {
    if (!GetClientDoc() || !m_list) return;
    m_ptreewidgetBookmarks->clearSelection();
    m_ptreewidgetBookmarks->clear();
    for (uint32_t position = 1; position <= m_list->GetCount(); ++position) {
        CMOXBookmarkInformation* bookmark = m_list->GetBookmarkInformation(position);
        if (!bookmark) continue;
        auto* item = new CMOXTreeWidgetItem(m_ptreewidgetBookmarks);
        if (QPixmap* icon = bookmark->GetPixmapIcon()) item->setIcon(0, QIcon(*icon));
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(bookmark)));
        item->setText(1, ToShownQString(bookmark->m_name));
        CZQString shortcut;
        bookmark->GetShortcutString(shortcut);
        item->setText(2, ToQString(shortcut));
    }
    VRQt_ResizeQTreeWidgetColumnsToContents(m_ptreewidgetBookmarks, -1);
}

void CMOXManageBookmarksDlg::SelectIndex(int row) {
    if (row >= 0 && row < RowCount()) {
        QTreeWidgetItem* item = m_ptreewidgetBookmarks->topLevelItem(row);
        m_ptreewidgetBookmarks->scrollToItem(item);
        item->setSelected(true);
    }
    slotUpdateButtonEnables();
}

int CMOXManageBookmarksDlg::GetSelectedIndex() const {
    const QList<QTreeWidgetItem*> selected = m_ptreewidgetBookmarks->selectedItems();
    if (selected.isEmpty()) return 0;
    // The first selected in row order.
    int first = RowCount();
    for (QTreeWidgetItem* item : selected) first = qMin(first, m_ptreewidgetBookmarks->indexOfTopLevelItem(item));
    return first;
}

void CMOXManageBookmarksDlg::slotUpdateButtonEnables() {
    const int n = m_ptreewidgetBookmarks->selectedItems().size();
    const int r = GetSelectedIndex();
    m_buttonDelete->setEnabled(n > 0);
    m_buttonEdit->setEnabled(n == 1);
    const bool one = n == 1;
    m_buttonUp->setEnabled(one && r > 0);
    m_buttonTop->setEnabled(one && r > 0);
    m_buttonDown->setEnabled(one && r + 1 < RowCount());
    m_buttonBottom->setEnabled(one && r + 1 < RowCount());
}

void CMOXManageBookmarksDlg::Changed(int row) {
    RedrawBookmarksList();
    SelectIndex(row);
    m_modified = true;
}

void CMOXManageBookmarksDlg::slotMoveUp() {
    const int r = GetSelectedIndex();
    if (!m_list || m_ptreewidgetBookmarks->selectedItems().isEmpty() || r <= 0) return;
    m_list->MoveUp(static_cast<uint32_t>(r + 1));
    Changed(r - 1);
}

void CMOXManageBookmarksDlg::slotMoveTop() {
    const int r = GetSelectedIndex();
    if (!m_list || m_ptreewidgetBookmarks->selectedItems().isEmpty() || r <= 0) return;
    m_list->MoveToTop(static_cast<uint32_t>(r + 1));
    Changed(0);
}

void CMOXManageBookmarksDlg::slotMoveDown() {
    const int r = GetSelectedIndex();
    if (!m_list || m_ptreewidgetBookmarks->selectedItems().isEmpty() || r + 1 >= static_cast<int>(m_list->GetCount()))
        return;
    m_list->MoveDown(static_cast<uint32_t>(r + 1));
    Changed(r + 1);
}

void CMOXManageBookmarksDlg::slotMoveBottom() {
    const int r = GetSelectedIndex();
    // The last row already is the bottom: nothing changes.
    if (!m_list || m_ptreewidgetBookmarks->selectedItems().isEmpty() || r + 1 >= RowCount()) return;
    m_list->MoveToBottom(static_cast<uint32_t>(r + 1));
    Changed(RowCount() - 1);
}

void CMOXManageBookmarksDlg::slotEdit() {
    const int r = GetSelectedIndex();
    if (!m_list || r >= RowCount()) return;
    CMOXBookmarkInformation* bookmark = m_list->GetBookmarkInformation(static_cast<uint32_t>(r + 1));
    if (!bookmark) return;
    CMOXAddBookmarkDlg dialog(GetClientDoc(), bookmark, this);
    if (dialog.exec() != QDialog::Accepted) return;
    bookmark->m_name = dialog.GetBookmarkName();
    bookmark->m_description = dialog.GetBookmarkDescription();
    Changed(r);
}

void CMOXManageBookmarksDlg::slotDelete() {
    const QList<QTreeWidgetItem*> selected = m_ptreewidgetBookmarks->selectedItems();
    if (!m_list || selected.isEmpty()) return;
    const int r = GetSelectedIndex();
    for (QTreeWidgetItem* item : selected)
        m_list->Delete(static_cast<CMOXBookmarkInformation*>(item->data(0, Qt::UserRole).value<void*>()));
    Changed(r > 0 ? r - 1 : 0);
}

void CMOXManageBookmarksDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_ptreewidgetBookmarks)};
}
