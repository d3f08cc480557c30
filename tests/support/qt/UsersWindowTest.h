// What the users window's tests share: logging in without a source view,
// opening the window from the Users command, finding and selecting rows,
// and reading a user back from the server.
#pragma once

#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <initializer_list>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/users/CMOXEditUserDetailDlg.h"
#include "gui/admin/users/CMOXUserView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXUserDetail.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/MainWindowTest.h"

namespace userswindowtest {

inline bool LogIn(CMOXDocWindow& window) {
    mainwintest::ModalAnswerer login;
    if (!window.InitAfterShow() || !window.IsLoggedIn()) return false;
    window.show();
    return true;
}

// The seeded devserver, logged into as demo by a main window that reopens
// no windows.
struct DemoSession {
    DemoSession() {
        if (!mainwintest::StartServer(server)) return;
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        window = std::make_unique<CMOXDocWindow>();
        ok = LogIn(*window);
    }
    tmoxtest::DevServer server;
    std::unique_ptr<CMOXDocWindow> window;
    bool ok = false;
};

// The users window opened by the Users command (a first window sorts by
// its User column); byUserName: then sorted by the Username column, as a
// click on its header does, so that the rows come in user name order.
inline CMOXUserView* OpenUsers(CMOXDocWindow& window, bool byUserName = true) {
    window.GetActions().actionUsers->m_pMenuAction->trigger();
    auto* view = qobject_cast<CMOXUserView*>(window.GetUserView());
    if (view && byUserName) view->m_tree->Sort(1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    return view;
}

inline QTreeWidgetItem* RowOf(CMOXUserView& view, const QString& userName) {
    for (int i = 0; i < view.m_tree->topLevelItemCount(); ++i)
        if (view.m_tree->topLevelItem(i)->text(1) == userName) return view.m_tree->topLevelItem(i);
    return nullptr;
}

inline QStringList UserNames(CMOXUserView& view) {
    QStringList names;
    for (int i = 0; i < view.m_tree->topLevelItemCount(); ++i) names << view.m_tree->topLevelItem(i)->text(1);
    return names;
}

inline bool Select(CMOXUserView& view, const QStringList& userNames) {
    view.m_tree->clearSelection();
    bool first = true;
    for (const QString& name : userNames) {
        QTreeWidgetItem* row = RowOf(view, name);
        if (!row) return false;
        if (first) view.m_tree->setCurrentItem(row);
        first = false;
        row->setSelected(true);
    }
    return true;
}

// The server's record of the user (null when it has none).
inline std::unique_ptr<CMOXUserDetail> ServerUser(CMOXDocWindow& window, const char* name) {
    CMOXComms* comms = window.Comms();
    if (!comms || comms->ServerConnect(false) != 0) return nullptr;
    CMOXUserDetailList* users = nullptr;
    const uint8_t status = comms->GetUserList(users);
    std::unique_ptr<CMOXUserDetailList> owned(users);
    comms->ServerDisconnect(false);
    if (status != 0 || !users) return nullptr;
    const CMOXUserDetail* user = users->FetchMOXUserDetailByName(CZQString(name));
    return user ? std::unique_ptr<CMOXUserDetail>(user->Clone()) : nullptr;
}

inline void MoveGroup(CMOXEditUserDetailDlg& d, const QString& group) {
    for (int i = 0; i < d.m_plistboxGroups->count(); ++i)
        if (d.m_plistboxGroups->item(i)->text() == group) d.m_plistboxGroups->item(i)->setSelected(true);
    d.m_pbuttonAddGroup->click();
}

// The title of the dialog each command opens (cancelled at once), the
// commands triggered as the list's context menu does; "-" where none opens.
template <class Dialog>
inline QStringList TitlesOpenedBy(std::initializer_list<QAction*> commands) {
    QStringList titles;
    for (QAction* command : commands) {
        QString title = QStringLiteral("-");
        tmoxqtest::Driver driver({tmoxqtest::On<Dialog>([&](Dialog& d) {
            title = d.windowTitle();
            d.reject();
        })});
        // A dialog of another kind is the command's too: closed at once.
        driver.Otherwise([](QWidget* modal) {
            auto* other = qobject_cast<QDialog*>(modal);
            if (!other || qobject_cast<Dialog*>(modal) || qobject_cast<QMessageBox*>(modal) ||
                tmoxqtest::IsClientBox(modal))
                return false;
            tmoxqtest::ActFromTheEventLoop(other, [other] { other->reject(); });
            return true;
        });
        driver.Run([command] { command->trigger(); });
        titles << title;
    }
    return titles;
}

}  // namespace userswindowtest
