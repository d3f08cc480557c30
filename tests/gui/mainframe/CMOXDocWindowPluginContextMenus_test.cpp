// Plug-in commands in the source view's right-click menus: a HOME whose
// settings name a plug-in folder and right-click layouts that name the
// plug-in's commands; after login the branch, repository and file menus
// hold them where the layouts put them, enabled by their rules, and
// choosing one from the file menu runs its program with the selection; the
// user options move and remove them, and store them by their text.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QtTest>
#include <cstdlib>
#include <memory>

#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/widgets/CMOXActivityLog.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/options/CMOXUserOptionsDlg.h"
#include "gui/plugins/CMOXGuiPlugin.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

// "Inspect" on the file and repository menus prints its arguments;
// "Label It" on the branch menu, enabled only while a file is selected.
const char kDescription[] =
    "<?xml version=\"1.0\"?>\n"
    "<Tavrin-Plugin version=\"1.1\">\n"
    "  <menu-item name=\"&amp;Inspect\">\n"
    "    <location type=\"contextfile\"/>\n"
    "    <location type=\"contextrepository\"/>\n"
    "    <enabling><file-selection required=\"true\"/></enabling>\n"
    "    <action path=\"inspect.sh %TMOX_NUMFILES% %TMOX_FILELIST% %TMOX_BRANCH%\" wait-for-completion=\"true\""
    " timeout=\"20\">\n"
    "      <return value=\"0\"><output location=\"activitylog\" content=\"inspected %stdoutput%\"/></return>\n"
    "    </action>\n"
    "  </menu-item>\n"
    "  <menu-item name=\"Label It\">\n"
    "    <location type=\"contextbranch\"/>\n"
    "    <enabling><file-selection required=\"true\"/></enabling>\n"
    "    <action path=\"inspect.sh\"/>\n"
    "  </menu-item>\n"
    "</Tavrin-Plugin>\n";

// What a right click on the tree shows (the texts; a plug-in command's with
// " (off)" when its rules disable it), and
// optionally the entry of that text clicked (the menu pictured first when
// TMOX_SCREENSHOT_DIR names a folder).
QStringList RightClick(CMOXSourceView& view, QWidget* tree, bool fileList, const QString& click = QString()) {
    QStringList shown;
    QTimer::singleShot(0, [&shown, click] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return;
        if (const char* folder = ::getenv("TMOX_SCREENSHOT_DIR"))
            if (!click.isEmpty()) popup->grab().save(QString::fromLocal8Bit(folder) + "/plugin-file-menu.png");
        QAction* chosen = nullptr;
        for (QAction* entry : popup->actions()) {
            if (entry->isSeparator()) continue;
            const bool off = qobject_cast<CMOXPluginAction*>(entry) && !entry->isEnabled();
            shown << entry->text() + (off ? QStringLiteral(" (off)") : QString());
            if (entry->text() == click) chosen = entry;
        }
        if (chosen)
            QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(chosen).center());
        else
            popup->close();
    });
    if (fileList)
        emit view.m_pFileListView->customFileViewContextMenuRequested(tree->mapToGlobal(QPoint(5, 5)));
    else
        emit tree->customContextMenuRequested(QPoint(5, 5));
    return shown;
}

// The value of a settings line "key:value", or a null string.
QString Setting(const QString& key) {
    for (const QString& line : mainwintest::ReadSettings())
        if (line.startsWith(key + ":")) return line.mid(key.size() + 1);
    return QString();
}

}  // namespace

class CMOXDocWindowPluginContextMenusTest : public QObject {
    Q_OBJECT

private slots:
    void pluginCommandsInTheRightClickMenus() {
        tmoxtest::DevServer server;
        QVERIFY(mainwintest::StartServer(server, {"--line", "file Demo/it's.c text 1 0 int a;\\n", "--line",
                                                  "file Demo/main.c text 1 0 int b;\\n"}));
        const QString folder = QDir::homePath() + QStringLiteral("/tools");
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/tools.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kDescription);
        file.close();
        QFile script(folder + QStringLiteral("/inspect.sh"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '[%s]' \"$@\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A command no longer installed ("Gone") drops out of its layout.
        mainwintest::SaveServer(server.port(), "demo", "demo", true,
                                {QStringLiteral("PluginDirectories:") + folder + QLatin1Char(';'),
                                 QStringLiteral("ContextMenuDefaultItems_File:3;0;|&Inspect;|Gone;"),
                                 QStringLiteral("ContextMenuDefaultItems_Repository:|&Inspect;4;"),
                                 QStringLiteral("ContextMenuDefaultItems_Branch:5;|Label It;")});

        auto window = std::make_unique<CMOXDocWindow>();
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(*window, "Demo");
        QVERIFY(view);
        window->activateWindow();
        const auto branch = [&] { return RightClick(*view, view->m_pBranchTreeView, false); };
        const auto repository = [&] { return RightClick(*view, view->m_pRepoTreeView, false); };
        // No file chosen yet: the commands are there, disabled by their rules.
        QTRY_COMPARE_WITH_TIMEOUT(repository(), (QStringList{"&Inspect (off)", "&Get"}), 5000);
        QCOMPARE(branch(), (QStringList{"&Promote Branch...", "Label It (off)"}));

        QVERIFY(mainwintest::SelectFiles(*view, {QStringLiteral("it's.c"), QStringLiteral("main.c")}));
        QTRY_COMPARE_WITH_TIMEOUT(branch(), (QStringList{"&Promote Branch...", "Label It"}), 5000);
        const QString before = window->GetActivityLogPane()->toPlainText();
        tmoxqtest::Driver driver({});
        QStringList fileMenu;
        const QStringList boxes = driver.Run(
            [&] { fileMenu = RightClick(*view, view->m_pFileListView, true, QStringLiteral("&Inspect")); });
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('|')));
        QCOMPARE(fileMenu.size(), 2);
        QCOMPARE(fileMenu.last(), QStringLiteral("&Inspect"));
        // The program ran with the selection: the list, blank and quote included, is one argument.
        QTRY_COMPARE_WITH_TIMEOUT(window->GetActivityLogPane()->toPlainText().mid(before.size()),
                                  QStringLiteral("inspected [2][it's.c, main.c][Demo]\n"), 10000);

        // User Options: the file menu's plug-in command moved to the top and
        // the repository menu's taken out; OK stores them by their text and
        // the right-click menus follow.
        tmoxqtest::Driver options({tmoxqtest::On<CMOXUserOptionsDlg>([](CMOXUserOptionsDlg& d) {
                                       QListWidget* file = d.m_listwidgetCurrentFileMenuItems;
                                       file->clearSelection();
                                       file->item(file->count() - 1)->setSelected(true);
                                       d.m_buttonFileMenuTop->click();
                                       QListWidget* repo = d.m_listwidgetCurrentRepoMenuItems;
                                       repo->clearSelection();
                                       repo->item(0)->setSelected(true);
                                       d.m_buttonRepoMenuRemoveItem->click();
                                       d.m_buttonOK->click();
                                   }),
                                   tmoxqtest::Answer("&Yes"), tmoxqtest::Answer("&Yes")});
        options.Run([&] { window->GetActions().actionUserOptions->m_pMenuAction->trigger(); });
        QCOMPARE(Setting("ContextMenuDefaultItems_File"), QStringLiteral("|&Inspect;3;0;"));
        QCOMPARE(Setting("ContextMenuDefaultItems_Repository"), QStringLiteral("4;"));
        QCOMPARE(Setting("ContextMenuDefaultItems_Branch"), QStringLiteral("5;|Label It;"));
        QCOMPARE(RightClick(*view, view->m_pFileListView, true), (QStringList{"&Inspect", "&Get"}));
        QCOMPARE(repository(), QStringList{"&Get"});
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowPluginContextMenusTest)
#include "CMOXDocWindowPluginContextMenus_test.moc"
