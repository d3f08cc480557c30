/*
 * Builds the form shared by the administration list windows and serves its icons, enabling,
 * selection, menu and Delete key. These are free functions without state of their own: what lasts
 * between calls is in the widgets or in the selection the caller holds. The form is built first,
 * because that fills in the button pointers from which the button and action pairs are made.
 * Around a refill the caller saves the selection while the old rows still stand and restores it
 * once the new rows are in.
 */
#include "gui/admin/users/MOXAdminListWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/mainframe/CMOXDocWindow.h"

namespace {

void Texts(QWidget* widget, const QString& name, const QString& description) {
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

}  // namespace

MOXAdminListForm MOXBuildAdminListForm(QMainWindow& window, std::initializer_list<MOXAdminListButton> buttons,
                                       const std::function<void(QWidget* central, QHBoxLayout* row)>& extras,
                                       const QString& searchDescription, const MOXAdminListTree& list) {
    auto* central = new QWidget(&window);
    central->setObjectName(QStringLiteral("m_widgetMain"));
    auto* layout = new QVBoxLayout(central);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(2);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    for (const MOXAdminListButton& button : buttons) {
        auto* made = new QPushButton(button.text, central);
        made->setObjectName(QString::fromLatin1(button.objectName));
        Texts(made, button.accessibleName, button.accessibleDescription);
        row->addWidget(made);
        *button.target = made;
    }
    row->addStretch(1);
    // The buttons' target pointers are set by now, so `extras` may use them. An empty function
    // adds nothing.
    if (extras) extras(central, row);
    MOXAdminListForm form;
    form.search = new CVRQSearchLineEdit(central, QCoreApplication::translate("AdminListWindow", "Search"));
    form.search->setObjectName(QStringLiteral("m_editFind"));
    form.search->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Texts(form.search, QCoreApplication::translate("AdminListWindow", "search"), searchDescription);
    row->addWidget(form.search);
    layout->addLayout(row);
    form.tree = new CMOXTreeWidget(central, true);
    form.tree->setObjectName(QString::fromLatin1(list.objectName));
    form.tree->setMinimumSize(300, 100);
    form.tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    form.tree->setRootIsDecorated(false);
    form.tree->setItemsExpandable(false);
    form.tree->setExpandsOnDoubleClick(false);
    form.tree->setColumnCount(list.columns);
    Texts(form.tree, list.accessibleName, list.accessibleDescription);
    layout->addWidget(form.tree, 1);
    // The window takes ownership of the central widget and, through it, of the buttons, the search
    // field and the list; the returned pointers are only lent.
    window.setCentralWidget(central);
    QWidget* previous = nullptr;
    for (int i = 0; i < row->count(); ++i) {
        QWidget* widget = row->itemAt(i)->widget();
        // The stretch has no widget and is passed over. Buttons A and B with a search field thus
        // give A to B, B to search and, after the loop, search to the list.
        if (!widget) continue;
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    if (previous) QWidget::setTabOrder(previous, form.tree);
    return form;
}

void MOXTakeAdminActionIcons(MOXAdminButtonActions pairs) {
    for (const auto& pair : pairs) {
        // A button may come without an action; it then keeps its icon but still gets the size fix.
        if (pair.second) pair.first->setIcon(pair.second->icon());
        SetQtMacSizeFix(pair.first);
    }
}

// Works one way, from button to action, so the buttons' enabling must be settled before this is
// called.
void MOXFollowAdminButtons(MOXAdminButtonActions pairs) {
    for (const auto& pair : pairs)
        if (pair.second) pair.second->setEnabled(pair.first->isEnabled());
}

MOXAdminListSelection MOXSaveAdminListSelection(const CMOXTreeWidget& tree, const MOXAdminRecordId& idOf) {
    MOXAdminListSelection saved;
    // The current item is null in a list without a current row, so `idOf` must accept a null row.
    saved.hasCurrent = idOf(tree.currentItem(), saved.current);
    for (const QTreeWidgetItem* row : tree.selectedItems()) {
        uint32_t id = 0;
        if (idOf(row, id)) saved.selected.push_back(id);
    }
    return saved;
}

void MOXRestoreAdminListSelection(CMOXTreeWidget& tree, const MOXAdminListSelection& saved,
                                  const MOXAdminRecordId& idOf) {
    bool currentPending = saved.hasCurrent;
    size_t selectedCount = 0;
    for (QTreeWidgetItem* row = tree.topLevelItem(0); row; row = tree.itemBelow(row)) {
        uint32_t id = 0;
        if (idOf(row, id)) {
            if (currentPending && id == saved.current) {
                // NoUpdate moves only the current row; letting the selection follow could drop
                // rows this loop has already selected.
                tree.setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
                currentPending = false;
            }
            if (std::find(saved.selected.begin(), saved.selected.end(), id) != saved.selected.end()) {
                row->setSelected(true);
                ++selectedCount;
            }
        }
        // With 7 and 9 saved and 9 current, reading ends at the later of the two rows. If record 7
        // is gone, the count stays at 1 and the loop runs to the last row.
        if (!currentPending && selectedCount >= saved.selected.size()) break;
    }
}

void MOXShowAdminListMenu(CMOXTreeWidget& tree, CMOXPopupMenu& menu, const QPoint& point, CMOXDocWindow* mainWindow) {
    QTreeWidgetItem* row = tree.itemAt(point);
    // A click on a selected row keeps the whole selection, so a command can work on several rows.
    // A click below the rows changes nothing either.
    if (row && !row->isSelected()) {
        tree.clearSelection();
        row->setSelected(true);
    }
    // The point is in viewport coordinates, as itemAt() needs; mapping it from the tree itself
    // would shift the menu by the header's height.
    menu.exec(tree.viewport()->mapToGlobal(point));
    if (mainWindow && mainWindow->statusBar()) mainWindow->statusBar()->clearMessage();
}

// The type is tested before the cast, which is valid only for key events. Modifiers are not looked
// at, so Shift+Delete counts too.
bool MOXIsAdminListDeleteKey(const QObject* watched, const QWidget* tree, const QEvent* event) {
    return watched == tree && event->type() == QEvent::KeyPress &&
           static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Delete;
}
