// The parts the administration list windows (users, security groups) share:
// a row of command buttons and a search field above one list of records,
// the buttons' context-menu twins following their enabling, and the
// selection kept by record id while the list is filled again.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class MOXMainWindowHost;
class CMOXPopupMenu;
class CMOXTreeWidget;
class CVRQSearchLineEdit;
class QAction;
class QEvent;
class QHBoxLayout;
class QMainWindow;
class QObject;
class QPoint;
class QPushButton;
class QTreeWidgetItem;
class QWidget;

struct MOXAdminListButton {
    QPushButton** target;
    const char* objectName;
    QString text, accessibleName, accessibleDescription;
};

struct MOXAdminListTree {
    const char* objectName;
    int columns;
    QString accessibleName, accessibleDescription;
};

struct MOXAdminListForm {
    CVRQSearchLineEdit* search = nullptr;
    CMOXTreeWidget* tree = nullptr;
};

// Builds the window's central widget: the buttons in order, a stretch, what
// `extras` adds to the row, the search field, then the list below; the tab
// order follows the row and ends in the list.
MOXAdminListForm MOXBuildAdminListForm(QMainWindow& window, std::initializer_list<MOXAdminListButton> buttons,
                                       const std::function<void(QWidget* central, QHBoxLayout* row)>& extras,
                                       const QString& searchDescription, const MOXAdminListTree& tree);

using MOXAdminButtonActions = std::initializer_list<std::pair<QPushButton*, QAction*>>;
// Each button shows its command's icon.
void MOXTakeAdminActionIcons(MOXAdminButtonActions pairs);
// Each command is enabled as its button is.
void MOXFollowAdminButtons(MOXAdminButtonActions pairs);

// The record id a row stands for; false for a row without a record.
using MOXAdminRecordId = std::function<bool(const QTreeWidgetItem* row, uint32_t& id)>;

struct MOXAdminListSelection {
    bool hasCurrent = false;
    uint32_t current = 0;
    std::vector<uint32_t> selected;
};

MOXAdminListSelection MOXSaveAdminListSelection(const CMOXTreeWidget& tree, const MOXAdminRecordId& idOf);
// Selects the rows of the saved ids and makes the saved current row current
// again, without moving the selection; stops reading once all are found.
void MOXRestoreAdminListSelection(CMOXTreeWidget& tree, const MOXAdminListSelection& saved,
                                  const MOXAdminRecordId& idOf);

// The right-click menu at a point of the list: a row outside the selection
// becomes the selection first; the status bar's hint is cleared after.
void MOXShowAdminListMenu(CMOXTreeWidget& tree, CMOXPopupMenu& menu, const QPoint& point,
                          MOXMainWindowHost* mainWindow);

// True for the Delete key pressed in the list.
bool MOXIsAdminListDeleteKey(const QObject* watched, const QWidget* tree, const QEvent* event);
