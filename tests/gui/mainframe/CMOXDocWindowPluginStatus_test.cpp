// User Options' Plug-ins page and its startup log link: one good
// description in the client's plug-ins folder and one of a version the
// client does not read in the user's folder. The page lists both with their
// status texts, the failure in red, and links the log the failure wrote;
// a click opens it, or tells when it is gone. Without plug-ins the status
// stays hidden.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/options/CMOXUserOptionsDlg.h"
#include "gui/plugins/CMOXGuiPlugin.h"
#include "support/DevServer.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

// True only if the file opened and every byte was accepted, so a short write counts as failure.
// The local QFile closes on return, which flushes the contents before the caller goes on to build
// a window that reads them.
bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const char kGood[] =
    "<?xml version=\"1.0\"?>\n"
    "<Tavrin-Plugin version=\"1.1\">\n"
    "  <menu name=\"&amp;Deploy\"/>\n"
    "</Tavrin-Plugin>\n";

// Differs from kGood in its version, 9.0 against 1.1, and it is well-formed XML like the other.
// Its failure row therefore comes from the version check and not from a parse error.
const char kTooNew[] =
    "<?xml version=\"1.0\"?>\n"
    "<Tavrin-Plugin version=\"9.0\">\n"
    "  <menu name=\"Later\"/>\n"
    "</Tavrin-Plugin>\n";

// What the Plug-ins page showed, and what a click on its log link said.
// Rows by file name (the list sorts by path), each "status | red or not".
struct Page {
    // Both start false, so a dialog callback that never ran fails the later check that they are
    // true.
    bool statusShown = false, linkShown = false;
    // Keyed by file name alone, so the comparison does not depend on row order. Two descriptions
    // with the same file name in different folders would collapse into one entry.
    QMap<QString, QString> rows;
    QString link;
};

}  // namespace

class CMOXDocWindowPluginStatusTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, including one that failed partway. The default
    // plug-in path is static and outlives the window, so without the reset the next test would
    // inherit a temporary folder that is already deleted.
    void cleanup() { CMOXDocWindow::SetDefaultPluginPathForTests(CZQString()); }

    void pluginsAreListedWithTheirStatusAndTheLog() {
        tmoxtest::DevServer server;
        QVERIFY(mainwintest::StartServer(server, {}));
        QTemporaryDir app;
        QVERIFY(app.isValid());
        const QString appPlugins = app.path() + QStringLiteral("/plugins");
        const QString userPlugins = QDir::homePath() + QStringLiteral("/my plug-ins");
        QVERIFY(QDir().mkpath(appPlugins) && QDir().mkpath(userPlugins));
        QVERIFY(Write(appPlugins + QStringLiteral("/Good.xml"), kGood));
        QVERIFY(Write(userPlugins + QStringLiteral("/Later.xml"), kTooNew));
        // Has to come before the window is constructed: the plug-ins are counted straight after
        // construction, with no login in between.
        CMOXDocWindow::SetDefaultPluginPathForTests(CZQStringFromQString(appPlugins));
        mainwintest::SaveServer(server.port(), "demo", "demo", true,
                                {QStringLiteral("PluginDirectories:") + userPlugins + QLatin1Char(';')});
        auto window = std::make_unique<CMOXDocWindow>();
        QCOMPARE(window->GetGuiPlugins().size(), 2);
        // The log is expected in the client's plug-ins folder, although the description that fails
        // lies in the user's folder.
        const QString log = appPlugins + QStringLiteral("/MOXPluginErrorLog.txt");
        QVERIFY2(QFile::exists(log), qPrintable(log));

        // Each row: the log as it is, then the log removed before the click.
        for (const bool logRemoved : {false, true}) {
            Page page;
            QStringList clicked;
            // The callback runs while the trigger() call below is still inside the modal dialog.
            // It fills page and clicked by reference, and the checks read them once trigger() has
            // returned.
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* options = qobject_cast<CMOXUserOptionsDlg*>(dialog);
                if (!options) return;
                options->ShowCategory("Plug-ins");
                // isVisibleTo() tells whether the group would show if the dialog did, so the
                // result does not depend on the dialog itself being on screen.
                page.statusShown = options->m_groupPluginStatus->isVisibleTo(options);
                page.linkShown = options->m_labelPluginStatusError->isVisibleTo(options);
                for (int i = 0; i < options->m_treewidgetPluginStatus->topLevelItemCount(); ++i) {
                    const QTreeWidgetItem* row = options->m_treewidgetPluginStatus->topLevelItem(i);
                    // Both columns must be red to earn the suffix; a row with only one red column
                    // is recorded without it and fails the comparison for Later.xml.
                    const bool red = row->foreground(0).color() == QColor(Qt::red) &&
                                     row->foreground(1).color() == QColor(Qt::red);
                    page.rows.insert(QFileInfo(row->text(0)).fileName(),
                                     row->text(1) + (red ? QStringLiteral(" | red") : QString()));
                }
                const QString text = options->m_labelPluginStatusError->text();
                // The 6 is the length of the text up to and including the opening quote. In <a
                // href="/p/x.txt"> the match is at 3, from becomes 9, the closing quote is at 17,
                // and mid(9, 8) gives /p/x.txt.
                const int from = text.indexOf(QStringLiteral("href=\"")) + 6;
                page.link = text.mid(from, text.indexOf(QLatin1Char('"'), from) - from);
                // Removed only after the page was filled and the link read, so the link is still
                // there and the click alone meets the missing file. This pass has to be the last,
                // since the same window serves both and the log was written while it was
                // constructed.
                if (logRemoved) QFile::remove(log);
                mainwintest::ModalAnswerer inner({}, false);
                // A box shows (and is answered) while the click is handled.
                options->slotHandlePluginErrorLinkClicked(page.link);
                // Copied out while inner still exists; it is destroyed when the callback returns.
                clicked = inner.messages();
            });
            window->GetActions().actionUserOptions->m_pMenuAction->trigger();
            // Stays 1 even in the pass where the click raises a box, because the inner answerer
            // takes that one.
            QCOMPARE(answers.dialogsSeen(), 1);
            QVERIFY(page.statusShown && page.linkShown);
            const QMap<QString, QString> expected{
                {QStringLiteral("Good.xml"), QStringLiteral("Loaded successfully")},
                {QStringLiteral("Later.xml"), QStringLiteral("Failure loading: Unsupported plug-in version | red")}};
            QCOMPARE(page.rows, expected);
            QCOMPARE(page.link, log);
            if (logRemoved)
                QCOMPARE(clicked, QStringList{QStringLiteral("Cannot find the plug-in startup log: ") + log});
            else
                QCOMPARE(clicked, QStringList());
        }
    }

    // Default User Options shows the same plug-in status on its Plug-ins
    // page.
    void defaultUserOptionsListThePlugins() {
        tmoxtest::DevServer server;
        QVERIFY(mainwintest::StartServer(server, {}));
        QTemporaryDir app;
        QVERIFY(app.isValid());
        const QString appPlugins = app.path() + QStringLiteral("/plugins");
        QVERIFY(QDir().mkpath(appPlugins));
        QVERIFY(Write(appPlugins + QStringLiteral("/Good.xml"), kGood));
        CMOXDocWindow::SetDefaultPluginPathForTests(CZQStringFromQString(appPlugins));
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        auto window = std::make_unique<CMOXDocWindow>();
        {
            // Scoped so that the login answerer is gone before the one for the options dialog is
            // installed.
            mainwintest::ModalAnswerer login;
            QVERIFY(window->InitAfterShow() && window->IsLoggedIn());
        }
        QCOMPARE(window->GetGuiPlugins().size(), 1);
        QStringList rows;
        bool shown = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* options = qobject_cast<CMOXUserOptionsDlg*>(dialog);
            if (!options) return;
            options->ShowCategory("Plug-ins");
            shown = options->m_groupPluginStatus->isVisibleTo(options);
            for (int i = 0; i < options->m_treewidgetPluginStatus->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* row = options->m_treewidgetPluginStatus->topLevelItem(i);
                rows << QFileInfo(row->text(0)).fileName() + QStringLiteral(" ") + row->text(1);
            }
        });
        // Opens the same dialog class as the ordinary User Options command, which is why the
        // callback can cast to it.
        window->GetActions().actionDefaultUserOptions->m_pMenuAction->trigger();
        QCOMPARE(answers.dialogsSeen(), 1);
        QVERIFY(shown);
        QCOMPARE(rows, QStringList{QStringLiteral("Good.xml Loaded successfully")});
    }

    // Without plug-ins the page keeps its status hidden.
    void noPluginsLeaveTheStatusHidden() {
        QTemporaryDir app;
        QVERIFY(app.isValid());
        CMOXDocWindow::SetDefaultPluginPathForTests(CZQStringFromQString(app.path()));
        // No plug-in directories are set here and the default folder is empty, so neither source
        // yields a description. The test needs no server or login.
        mainwintest::WriteSettings(QStringList{QStringLiteral("IsDockedUIMode:true")});
        auto window = std::make_unique<CMOXDocWindow>();
        QVERIFY(window->GetGuiPlugins().isEmpty());
        // Starts true, the opposite of the expected result, so a callback that never reached the
        // dialog cannot pass as hidden.
        bool shown = true;
        QString folderText;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* options = qobject_cast<CMOXUserOptionsDlg*>(dialog);
            if (!options) return;
            shown = options->m_groupPluginStatus->isVisibleTo(options);
            folderText = options->m_labelPluginDirectories->text();
        });
        window->GetActions().actionUserOptions->m_pMenuAction->trigger();
        QCOMPARE(answers.dialogsSeen(), 1);
        QVERIFY(!shown);
        // The quotes are part of the match, so a longer path that merely begins with the folder,
        // such as one with a subfolder appended, does not satisfy it.
        QVERIFY2(folderText.contains(QLatin1Char('"') + app.path() + QLatin1Char('"')), qPrintable(folderText));
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowPluginStatusTest)
#include "CMOXDocWindowPluginStatus_test.moc"
