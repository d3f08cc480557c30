// Every menu of the logged-in main window, its menu bar with each submenu
// and the right-click menus of the source view (branch tree, repository tree,
// file list) and of the history list: no mnemonic is shared among the
// entries a menu shows (Alt+letter then runs its entry rather than only
// highlighting) beyond the few that the commands' own texts share, and no
// command text, tip or status text still holds a placeholder ("%INTG_L%",
// "%s", "%1").
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QtTest>
#include <map>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

// The entries a menu shows, after it had the chance to fill itself.
QList<QAction*> Shown(QMenu* menu) {
    emit menu->aboutToShow();
    QList<QAction*> shown;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isVisible()) shown << action;
    return shown;
}

QString Plain(const QString& text) {
    QString plain = text;
    return plain.remove(QLatin1Char('&'));
}

// The clashes and placeholders of a menu and of every menu below it, one
// line each, named by the path of menu titles.
void Inspect(QMenu* menu, const QString& path, QStringList& faults, int depth = 0) {
    static const QRegularExpression placeholder(QStringLiteral("%[A-Z_]+%|%[sdu]|%[0-9]"));
    std::map<QChar, QStringList> byKey;
    for (QAction* action : Shown(menu)) {
        for (const QString& text : {action->text(), action->toolTip(), action->statusTip()})
            if (placeholder.match(text).hasMatch())
                faults << QStringLiteral("%1: placeholder in \"%2\"").arg(path, text);
        const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
        if (!mnemonic.isEmpty()) byKey[QChar(mnemonic[0] & ~Qt::ALT).toUpper()] << action->text();
        if (action->menu() && depth < 6) Inspect(action->menu(), path + " > " + Plain(action->text()), faults, depth + 1);
    }
    for (const auto& [key, texts] : byKey)
        if (texts.size() > 1) faults << QStringLiteral("%1: Alt+%2 on %3").arg(path, QString(key), texts.join(", "));
}

}  // namespace

class CMOXDocWindowMenusTest : public QObject {
    Q_OBJECT

private slots:
    void onlyTheCommandsOwnMnemonicsClashAndNoPlaceholders() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 alpha"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        QStringList faults;
        // The menu bar's titles, then each menu.
        QMenu bar;
        for (QAction* title : window.menuBar()->actions()) bar.addAction(title);
        Inspect(&bar, QStringLiteral("menu bar"), faults);
        Inspect(view->GetBranchTreeMenu(), QStringLiteral("branch tree right-click"), faults);
        Inspect(view->GetRepoTreeMenu(), QStringLiteral("repository tree right-click"), faults);
        Inspect(view->GetFileListMenu(), QStringLiteral("file list right-click"), faults);
        // The history list's, from the History command on a file.
        bool historyShown = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* history = qobject_cast<CMOXHistoryDlg*>(dialog);
            auto* pane = history ? qobject_cast<CMOXFileHistoryPane*>(history->GetPane()) : nullptr;
            if (!pane || !pane->GetContextMenu()) return;
            historyShown = true;
            Inspect(pane->GetContextMenu(), QStringLiteral("history list right-click"), faults);
            dialog->reject();
        });
        window.activateWindow();
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionHistory->isEnabled(), 5000);
        window.GetActions().actionHistory->m_pMenuAction->trigger();
        QVERIFY(historyShown);
        // The mnemonics that the commands' texts themselves share.
        const QStringList shared = {
            "menu bar > Edit: Alt+F on &Find In Files, Advanced &Find Files",
            "menu bar > View: Alt+U on &Users, C&ustomize Toolbar...",
            "menu bar > Activities: Alt+I on Check &In, &Info",
            "menu bar > Branch > Branch Indexing: Alt+O on &On, &Off",
            "menu bar > Branch: Alt+I on Branch &Indexing, Branch &Info",
            "menu bar > Tools > Administration: Alt+D on &Destroy Mainline Branch..., &Database Lock...",
            "menu bar > Tools > Administration: Alt+R on &Rename Mainline Branch..., &Remove Mainline Branch...",
            "menu bar > Tools: Alt+P on &Pelcor ALM Integration, Change &Password...",
            "branch tree right-click > Branch Indexing: Alt+O on &On, &Off",
            "branch tree right-click: Alt+I on Branch &Indexing, &Info",
            "branch tree right-click: Alt+R on &Rebase Branch..., &Rename Mainline Branch...",
            "repository tree right-click: Alt+I on Check &In, &Info",
            "repository tree right-click: Alt+O on Check &Out, W&orking Directory Differences...",
            "file list right-click: Alt+I on Check &In, &Info",
            "file list right-click: Alt+T on Anno&tate..., S&tate",
        };
        QVERIFY2(faults == shared, qPrintable("\n" + faults.join("\n")));
    }

    // A file selected in the list, then the keys that open a menu (Alt or
    // F10 give the menu bar the keys): the file's commands and Select All
    // stay enabled for the menu.
    void theMenuBarKeepsTheSelectionsCommands() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 alpha", "--line",
                                                   "workdir demo Demo Demo " + work.path()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        CMOXActions& actions = window.GetActions();
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionGet->isEnabled(), 5000);
        QVERIFY(actions.actionSelectAll->isEnabled());
        window.menuBar()->setFocus(Qt::MenuBarFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(actions.actionGet->isEnabled());
        QVERIFY(actions.actionSelectAll->isEnabled());
        QVERIFY(actions.actionHistory->isEnabled());
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowMenusTest)
#include "CMOXDocWindowMenus_test.moc"
