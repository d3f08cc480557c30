#include "gui/framework/widgets/CVRTabViewByListView.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTreeWidget>

#include "gui/framework/dialogs/VRQtLayoutUtils.h"

namespace {

QString TitleOf(const QTreeWidgetItem* item) { return item->text(0); }

int DepthOf(const QTreeWidgetItem* item) {
    int depth = 1;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent()) ++depth;
    return depth;
}

void AppendDepthFirst(QTreeWidgetItem* item, QList<QTreeWidgetItem*>& out) {
    out << item;
    for (int i = 0; i < item->childCount(); ++i) AppendDepthFirst(item->child(i), out);
}

}  // namespace

const QString& CVRTabViewByListView::IndentMarker() {
    static const QString marker = QStringLiteral("@");
    return marker;
}

CVRTabViewByListView::CVRTabViewByListView(QWidget* parent, QTabWidget* tabs, QTreeWidget* list,
                                           const char* name, Qt::WindowFlags flags, bool allowCollapse)
    : QStackedWidget(parent), m_list(list), m_allowCollapse(allowCollapse) {
    setObjectName(name ? QString::fromUtf8(name) : QString());
    setWindowFlags(flags);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    if (!m_list) return;
    m_viewport = m_list->viewport();
    m_viewport->installEventFilter(this);
    m_list->installEventFilter(this);
    m_list->header()->hide();
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (tabs) TakeOverTabs(tabs);
}

void CVRTabViewByListView::TakeOverTabs(QTabWidget* tabs) {
    auto* box = qobject_cast<QBoxLayout*>(VRQtFindLayoutForWidget(tabs));
    if (!box) return;
    const int at = box->indexOf(tabs);
    box->insertWidget(at, this, box->stretch(at));
    box->removeWidget(tabs);
    tabs->hide();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    QList<QTreeWidgetItem*> toIndent;
    QTreeWidgetItem* previous = nullptr;
    while (tabs->count() > 0) {
        QWidget* page = tabs->widget(0);
        QString title = tabs->tabText(0);
        tabs->removeTab(0);
        if (!page) continue;
        const bool indent = title.startsWith(IndentMarker());
        if (indent) title.remove(0, IndentMarker().size());
        addWidget(page);
        auto* entry = new QTreeWidgetItem(m_list, previous);
        entry->setText(0, title);
        entry->setData(0, Qt::AccessibleTextRole, title);
        SetTreeItemDataVoidPtr(entry, page);
        if (indent) toIndent << entry;
        previous = entry;
    }
    if (QTreeWidgetItem* first = m_list->topLevelItem(0)) first->setSelected(true);
    SetListViewWidth();
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CVRTabViewByListView::slotListViewSelectionChanged);
    slotListViewSelectionChanged();
    for (QTreeWidgetItem* entry : toIndent) IndentItem(entry);
    connect(m_list, &QTreeWidget::itemCollapsed, this, &CVRTabViewByListView::OnItemCollapsed);
}

QList<QTreeWidgetItem*> CVRTabViewByListView::EntriesInOrder() const {
    QList<QTreeWidgetItem*> entries;
    if (!m_list) return entries;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) AppendDepthFirst(m_list->topLevelItem(i), entries);
    return entries;
}

QTreeWidgetItem* CVRTabViewByListView::FindEntry(const char* title) const {
    const QString wanted = QString::fromUtf8(title ? title : "");
    for (QTreeWidgetItem* entry : EntriesInOrder()) {
        if (TitleOf(entry) == wanted) return entry;
    }
    return nullptr;
}

bool CVRTabViewByListView::OnPageChange(QTreeWidgetItem*, QTreeWidgetItem*) { return true; }

void CVRTabViewByListView::SetCurrentPage(const char* title) {
    if (!m_list) return;
    QTreeWidgetItem* entry = FindEntry(title);
    if (entry) {
        m_list->setCurrentItem(entry);
    } else {
        m_list->setCurrentItem(nullptr);
    }
}

void CVRTabViewByListView::GotoPage(int pageIndex) {
    if (QTreeWidgetItem* entry = GetItemForPageIdx(pageIndex)) m_list->setCurrentItem(entry);
}

QTreeWidgetItem* CVRTabViewByListView::GetItemForPage(QWidget* page) const {
    if (!page) return nullptr;
    for (QTreeWidgetItem* entry : EntriesInOrder()) {
        if (GetTreeItemDataVoidPtr(entry) == page) return entry;
    }
    return nullptr;
}

QTreeWidgetItem* CVRTabViewByListView::GetItemForPageIdx(int pageIndex) const {
    return GetItemForPage(widget(pageIndex));
}

void* CVRTabViewByListView::GetTreeItemDataVoidPtr(QTreeWidgetItem* item) {
    if (!item) return nullptr;
    const QVariant value = item->data(0, Qt::UserRole);
    if (!value.canConvert<void*>()) return nullptr;
    return value.value<void*>();
}

void CVRTabViewByListView::SetTreeItemDataVoidPtr(QTreeWidgetItem* item, void* pointer) {
    if (item) item->setData(0, Qt::UserRole, QVariant::fromValue(pointer));
}

bool CVRTabViewByListView::GetSelectedListViewText(QString& text) const {
    if (!m_list) return false;
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty()) return false;
    text = TitleOf(selected.first());
    return true;
}

void* CVRTabViewByListView::GetSelectedTreeItemDataVoidPtr() const {
    if (!m_list) return nullptr;
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? nullptr : GetTreeItemDataVoidPtr(selected.first());
}

void CVRTabViewByListView::IndentItem(const char* title) { IndentItem(FindEntry(title)); }

void CVRTabViewByListView::IndentItem(QTreeWidgetItem* item) {
    if (!item || !m_list || item->parent()) return;
    const QList<QTreeWidgetItem*> entries = EntriesInOrder();
    const int at = entries.indexOf(item);
    if (at <= 0) return;
    QTreeWidgetItem* previous = entries.at(at - 1);
    QTreeWidgetItem* group = previous->parent() ? previous->parent() : previous;
    // A previous entry below a group is never top-level and never the item
    // itself, so the group is a top-level entry other than the item.
    m_list->takeTopLevelItem(m_list->indexOfTopLevelItem(item));
    group->addChild(item);
    group->setExpanded(true);
    SetListViewWidth();
}

void CVRTabViewByListView::IndentFromPrevItem(QTreeWidgetItem* item, QTreeWidgetItem* previous) {
    if (!item || !previous || !item->parent() || item == previous) return;
    item->parent()->removeChild(item);
    previous->addChild(item);
}

void CVRTabViewByListView::DeleteEntry(QTreeWidgetItem* item) {
    if (item == m_currentEntry) m_currentEntry = nullptr;
    // Its children keep an entry: they take its place.
    QTreeWidgetItem* parent = item->parent();
    int at = parent ? parent->indexOfChild(item) : m_list->indexOfTopLevelItem(item);
    for (QTreeWidgetItem* child : item->takeChildren()) {
        if (parent) {
            parent->insertChild(++at, child);
        } else {
            m_list->insertTopLevelItem(++at, child);
        }
    }
    delete item;
    SetListViewWidth();
}

void CVRTabViewByListView::RemoveItemByName(const char* title) {
    if (QTreeWidgetItem* entry = FindEntry(title)) DeleteEntry(entry);
}

bool CVRTabViewByListView::RemoveListItemForPage(int pageIndex) {
    QTreeWidgetItem* entry = GetItemForPageIdx(pageIndex);
    if (!entry) return false;
    DeleteEntry(entry);
    return true;
}

bool CVRTabViewByListView::SetPageHidden(QWidget* page) {
    if (!page) return false;
    bool removed = false;
    if (indexOf(page) >= 0) {
        if (QTreeWidgetItem* entry = GetItemForPage(page)) {
            DeleteEntry(entry);
            removed = true;
        }
    }
    page->hide();
    return removed;
}

void CVRTabViewByListView::SetListViewWidth() {
    if (!m_list || m_list->topLevelItemCount() == 0) return;
    const QFontMetrics metrics(m_list->font());
    int widest = 0;
    for (QTreeWidgetItem* entry : EntriesInOrder()) {
        const int width = metrics.horizontalAdvance(TitleOf(entry)) + DepthOf(entry) * m_list->indentation();
        widest = qMax(widest, width);
    }
    if (widest <= 0) return;
    m_list->resizeColumnToContents(0);
    m_list->setMinimumWidth(widest);
    m_list->setMaximumWidth(widest);
}

void CVRTabViewByListView::slotListViewSelectionChanged() {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty()) return;
    m_currentEntry = selected.first();
    m_list->setCurrentItem(m_currentEntry);
    if (auto* page = static_cast<QWidget*>(GetTreeItemDataVoidPtr(m_currentEntry))) {
        if (indexOf(page) >= 0) setCurrentWidget(page);
        page->raise();
    }
}

void CVRTabViewByListView::OnItemCollapsed(QTreeWidgetItem* item) {
    if (!m_allowCollapse && item) item->setExpanded(true);
}

bool CVRTabViewByListView::FilterPress(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    QTreeWidgetItem* target = m_list->itemAt(mouse->pos());
    if (target && target->isSelected()) return false;
    return !OnPageChange(m_currentEntry, target);
}

bool CVRTabViewByListView::FilterKey(QEvent* event) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Down && key != Qt::Key_Up) return false;
    const QList<QTreeWidgetItem*> entries = EntriesInOrder();
    const int at = entries.indexOf(m_currentEntry);
    if (at < 0) return false;
    const int next = key == Qt::Key_Down ? at + 1 : at - 1;
    if (next < 0 || next >= entries.size()) return false;
    return !OnPageChange(m_currentEntry, entries.at(next));
}

bool CVRTabViewByListView::eventFilter(QObject* object, QEvent* event) {
    // The list's own events arrive while it is destroyed too: compare the
    // object before asking the list anything.
    if (event->type() == QEvent::MouseButtonPress && m_list && object == m_viewport) return FilterPress(event);
    if (event->type() == QEvent::KeyPress && m_list && object == m_list) return FilterKey(event);
    return QStackedWidget::eventFilter(object, event);
}
