// GUI plug-ins through the main window: a HOME whose settings name a folder
// holding a description file; after login the plug-in's menu is on the menu
// bar before Help, its command enabled only while its rules hold for the
// source view's selection, a menu shown only while a branch is chosen; and
// choosing the command goes to the plug-in runner with the selection. A
// file reached through two folders is loaded once.
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/options/CMOXUserOptionsDlg.h"
#include "gui/plugins/CMOXGuiPlugin.h"
#include "gui/plugins/CMOXPluginCommandRun.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

QAction* Entry(const QWidget* holder, const QString& text) {
    for (QAction* a : holder->actions())
        if (a->text() == text) return a;
    return nullptr;
}

const char kDescription[] =
    "<?xml version=\"1.0\"?>\n"
    "<Tavrin-Plugin version=\"1.1\">\n"
    "  <menu name=\"&amp;Deploy\">\n"
    "    <visibility><branch-selection required=\"true\"/></visibility>\n"
    "  </menu>\n"
    "  <menu-item name=\"Ship &amp;File\" tooltip=\"Ships the selected C file\">\n"
    "    <location type=\"mainmenu\" path=\"Deploy\"/>\n"
    "    <location type=\"contextfile\"/>\n"
    "    <enabling><file-selection value=\"1\"/><file-name value=\"*.c\"/>\n"
    "      <mainline-name value=\"Demo\"/></enabling>\n"
    "    <action path=\"ship.sh %TMOX_FILE%\" wait-for-completion=\"true\" timeout=\"10\"/>\n"
    "  </menu-item>\n"
    "  <menu-item name=\"Other Mainline Only\">\n"
    "    <location type=\"mainmenu\" path=\"deploy\"/>\n"
    "    <visibility><mainline-name value=\"demo\"/></visibility>\n"
    "    <action runreport=\"1\"/>\n"
    "  </menu-item>\n"
    "</Tavrin-Plugin>\n";

}  // namespace

class CMOXDocWindowPluginsTest : public QObject {
    Q_OBJECT

private slots:
    void pluginMenuFollowsTheSelection() {
        tmoxtest::DevServer server;
        QVERIFY(mainwintest::StartServer(server, {"--line", "file Demo/readme.txt text 1 0 hello\\n", "--line",
                                                  "file Demo/main.c text 1 0 int main;\\n"}));
        const QString folder = QDir::homePath() + QStringLiteral("/my plug-ins");
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/Deploy.XML"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kDescription);
        file.close();
        QFile script(folder + QStringLiteral("/ship.sh"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 0\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        mainwintest::SaveServer(server.port(), "demo", "demo", true,
                                {QStringLiteral("PluginDirectories:") + folder + QLatin1Char(';')});

        auto window = std::make_unique<CMOXDocWindow>();
        QCOMPARE(window->GetGuiPlugins().size(), 1);
        CMOXGuiPlugin* plugin = window->GetGuiPlugins().first();
        QCOMPARE(plugin->GetStatusText(), QStringLiteral("Loaded successfully"));
        auto* bar = qobject_cast<QMenuBar*>(window->menuWidget());
        QVERIFY(bar);
        const QList<QAction*> entries = bar->actions();
        QCOMPARE(entries.at(entries.size() - 2)->text(), QStringLiteral("&Deploy"));
        QCOMPARE(entries.last()->text(), QStringLiteral("&Help"));
        QMenu* deploy = entries.at(entries.size() - 2)->menu();
        QAction* ship = Entry(deploy, QStringLiteral("Ship &File"));
        QAction* other = Entry(deploy, QStringLiteral("Other Mainline Only"));
        QVERIFY(ship && other);
        // Before login no source view: the menu is hidden, the command disabled.
        QVERIFY(!deploy->menuAction()->isVisible());
        QVERIFY(!ship->isEnabled());

        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(*window, "Demo");
        QVERIFY(view);
        window->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(deploy->menuAction()->isVisible(), 5000);
        // Names compare with case: "demo" is not the mainline Demo.
        QVERIFY(!other->isVisible());
        QVERIFY(!ship->isEnabled());
        // The commands follow the selection on their timer: from the C file
        // to another file, the command goes off.
        QVERIFY(mainwintest::SelectFile(*view, QStringLiteral("main.c")));
        QTRY_VERIFY_WITH_TIMEOUT(ship->isEnabled(), 5000);
        QVERIFY(mainwintest::SelectFile(*view, QStringLiteral("readme.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(!ship->isEnabled(), 5000);  // not a C file
        QVERIFY(mainwintest::SelectFile(*view, QStringLiteral("main.c")));
        QTRY_VERIFY_WITH_TIMEOUT(ship->isEnabled(), 5000);
        QVERIFY(ship->isVisible());
        // What a run of the command receives: the full snapshot of the selection.
        CMOXPluginEnvironment full(window.get(), false);
        QCOMPARE(ToQString(full.m_server), QStringLiteral("127.0.0.1:%1").arg(server.port()));
        QCOMPARE(ToQString(full.m_mainline), QStringLiteral("Demo"));
        QCOMPARE(ToQString(full.m_branch), QStringLiteral("Demo"));
        QCOMPARE(ToQString(full.m_repository), QStringLiteral("Demo"));
        QCOMPARE(ToQString(full.m_branchType), QStringLiteral("Mainline"));
        QCOMPARE(ToQString(full.m_user), QStringLiteral("demo"));
        QCOMPARE(ToQString(full.GetFile()), QStringLiteral("main.c"));
        QCOMPARE(ToQString(full.m_fileVersion), QStringLiteral("1"));
        QVERIFY2(ToQString(full.m_fileLink).startsWith(QStringLiteral("tmox://")), full.m_fileLink.GetSafeStringPtr());
        QVERIFY2(ToQString(full.m_fileLink).contains(QStringLiteral("Demo/main.c")), full.m_fileLink.GetSafeStringPtr());
        QCOMPARE(int(full.m_localPaths.GetCount()), 1);
        CMOXPluginSelection values;
        full.FillSelection(values);
        QCOMPARE(ToQString(values.Get(kPluginFieldFile)), QStringLiteral("main.c"));
        QCOMPARE(ToQString(values.Get(kPluginFieldNumFiles)), QStringLiteral("1"));
        QCOMPARE(ToQString(values.Get(kPluginFieldFileList)), QStringLiteral("main.c"));
        QCOMPARE(ToQString(values.Get(kPluginFieldUser)), QStringLiteral("demo"));
        // The rule snapshot leaves out what only a run needs.
        CMOXPluginEnvironment rules(window.get(), true);
        QVERIFY(rules.m_user.IsEmpty() && rules.m_fileVersion.IsEmpty() && rules.m_localPaths.GetCount() == 0);
        QCOMPARE(rules.GetFileCount(), 1);
        // The same command is what the file menu's layout finds by its text.
        QCOMPARE(window->FindFileContextMenuPluginAction(CZQString("Ship &File")), ship);
        QCOMPARE(window->FindBranchContextMenuPluginAction(CZQString("Ship &File")), nullptr);
        ship->trigger();
        QCOMPARE(plugin->GetActions().first()->GetItemStatus(), 5);
    }

    // User Options lists every loaded plug-in with its status, the failed
    // ones in red, and links the startup log of the client's plug-in folder.
    void userOptionsListsThePlugins() {
        const QString appFolder = QDir::homePath() + QStringLiteral("/app plugins");
        const QString userFolder = QDir::homePath() + QStringLiteral("/my plug-ins");
        QVERIFY(QDir().mkpath(appFolder) && QDir().mkpath(userFolder));
        auto write = [](const QString& path, const QByteArray& text) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        write(appFolder + QStringLiteral("/bad.xml"), "<plugin version=\"1.0\"/>");
        write(userFolder + QStringLiteral("/Deploy.XML"), kDescription);
        write(userFolder + QStringLiteral("/ship.sh"), "#!/bin/sh\n");
        QFile(userFolder + QStringLiteral("/ship.sh")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        mainwintest::SaveServer(4900, nullptr, nullptr, true,
                                {QStringLiteral("PluginDirectories:") + userFolder + QLatin1Char(';')});
        CMOXDocWindow::SetDefaultPluginPathForTests(CZQStringFromQString(appFolder));
        CMOXDocWindow window;
        CMOXDocWindow::SetDefaultPluginPathForTests(CZQString());
        QCOMPARE(window.GetGuiPlugins().size(), 2);
        QStringList rows, red;
        QString link;
        bool groupShown = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXUserOptionsDlg>([&](CMOXUserOptionsDlg& d) {
            groupShown = !d.m_groupPluginStatus->isHidden();
            for (int i = 0; i < d.m_treewidgetPluginStatus->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = d.m_treewidgetPluginStatus->topLevelItem(i);
                rows << row->text(0) + QStringLiteral(" | ") + row->text(1);
                if (row->foreground(1).color() == QColor(Qt::red)) red << row->text(0);
            }
            if (!d.m_labelPluginStatusError->isHidden()) link = d.m_labelPluginStatusError->text();
            d.m_buttonCancel->click();
        })});
        driver.Run([&] { window.GetActions().actionUserOptions->m_pMenuAction->trigger(); });
        QVERIFY(groupShown);
        const QString bad = appFolder + QStringLiteral("/bad.xml");
        QCOMPARE(rows, (QStringList{bad + QStringLiteral(" | Failure loading: Invalid plug-in format"),
                                    userFolder + QStringLiteral("/Deploy.XML | Loaded successfully")}));
        QCOMPARE(red, QStringList{bad});
        QCOMPARE(link, QStringLiteral("Errors were encountered while loading plug-ins. Review the <a href=\"") + appFolder +
                           QStringLiteral("/MOXPluginErrorLog.txt\">plug-in startup log</a> for information."));
        QVERIFY(QFile::exists(appFolder + QStringLiteral("/MOXPluginErrorLog.txt")));
    }

    // A description file reached again (the client's folder listed among
    // the user's, a folder listed twice, a link to a folder) is loaded once:
    // its menu is on the menu bar once and its right-click command is still
    // offered, where a second copy would clash with the first and take the
    // command off the file menu.
    void aFileReachedTwiceIsLoadedOnce_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("the client's folder listed again") << 0;
        QTest::newRow("a folder listed twice") << 1;
        QTest::newRow("a link to the folder") << 2;
    }
    void aFileReachedTwiceIsLoadedOnce() {
        QFETCH(int, how);
        const QString folder = QDir::homePath() + QStringLiteral("/plug-ins");
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/Deploy.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kDescription);
        file.close();
        QFile script(folder + QStringLiteral("/ship.sh"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 0\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString link = QDir::homePath() + QStringLiteral("/linked plug-ins");
        if (how == 2) QVERIFY(QFile::link(folder, link));
        const QStringList listed = how == 0   ? QStringList{folder}
                                   : how == 1 ? QStringList{folder, folder}
                                              : QStringList{folder, link};
        mainwintest::SaveServer(
            4900, nullptr, nullptr, true,
            {QStringLiteral("PluginDirectories:") + listed.join(QLatin1Char(';')) + QLatin1Char(';')});
        if (how == 0) CMOXDocWindow::SetDefaultPluginPathForTests(CZQStringFromQString(folder));
        CMOXDocWindow window;
        CMOXDocWindow::SetDefaultPluginPathForTests(CZQString());
        CMOXPluginAction* ship = window.FindFileContextMenuPluginAction(CZQString("Ship &File"));
        QVERIFY(ship && ship->IsOfferedInFileContext());
        auto* bar = qobject_cast<QMenuBar*>(window.menuWidget());
        QVERIFY(bar);
        int menus = 0;
        for (QAction* entry : bar->actions()) menus += entry->text() == QStringLiteral("&Deploy");
        QCOMPARE(menus, 1);
        QCOMPARE(window.GetGuiPlugins().size(), 1);
    }

    // The client's own plug-in folder is "plugins" in the application's
    // folder, the one a hosting library names while it is set.
    void defaultPluginFolderFollowsTheApplicationFolder() {
        CMOXDocWindow window;
        const QString own = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("plugins"));
        QCOMPARE(ToQString(window.GetDefaultPluginPath()), own);
        const QString hosted = QDir::homePath() + QStringLiteral("/host");
        CMOXApplication::SetHostedApplicationDirectory(CZQStringFromQString(hosted));
        const QString seen = ToQString(window.GetDefaultPluginPath());
        CMOXApplication::SetHostedApplicationDirectory(CZQString());
        QCOMPARE(seen, hosted + QStringLiteral("/plugins"));
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowPluginsTest)
#include "CMOXDocWindowPlugins_test.moc"
