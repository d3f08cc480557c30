// A plug-in command chosen from the menu bar after login runs its program
// with the source view's selection: a file name holding a quote and markup
// reaches it as one argument; its output goes to the activity log as
// plain text and to a "Tavrin MOX" box by its exit status; a program that
// cannot start shows the launch error.
#include <QMenuBar>
#include <QtTest>
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXActivityLog.h"
#include "gui/mainframe/CMOXDocWindow.h"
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

// "Checks" with two commands on the file selection: one that prints its
// arguments and the branch and exits with the status the file name asks
// for, and one whose program is missing.
const char kDescription[] =
    "<?xml version=\"1.0\"?>\n"
    "<Tavrin-Plugin version=\"1.1\">\n"
    "  <menu name=\"Checks\"/>\n"
    "  <menu-item name=\"Inspect\">\n"
    "    <location type=\"mainmenu\" path=\"Checks\"/>\n"
    "    <enabling><file-selection value=\"1\"/></enabling>\n"
    "    <action path=\"inspect.sh %TMOX_FILE% -- %TMOX_NUMFILES%\" wait-for-completion=\"true\" timeout=\"20\">\n"
    "      <return value=\"0\"><output location=\"activitylog\" content=\"inspected %stdoutput%\"/></return>\n"
    "      <return greater-than=\"0\"><output location=\"MessageBox\" content=\"failed: %stdoutput%\"/>\n"
    "        <force-refresh/></return>\n"
    "    </action>\n"
    "  </menu-item>\n"
    "  <menu-item name=\"Broken\">\n"
    "    <location type=\"mainmenu\" path=\"Checks\"/>\n"
    "    <action path=\"missing.sh\" wait-for-completion=\"true\"/>\n"
    "  </menu-item>\n"
    "</Tavrin-Plugin>\n";

}  // namespace

class CMOXDocWindowPluginRunTest : public QObject {
    Q_OBJECT

private slots:
    void commandsRunFromTheMenuBar() {
        tmoxtest::DevServer server;
        QVERIFY(mainwintest::StartServer(
            server, {"--line", "file Demo/<b>it's&amp;.c text 1 0 int a;\\n", "--line",
                     "file Demo/fail.c text 1 0 int b;\\n"}));
        const QString folder = QDir::homePath() + QStringLiteral("/tools");
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/tools.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kDescription);
        file.close();
        QFile script(folder + QStringLiteral("/inspect.sh"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '[%s]' \"$@\" \"$TMOX_BRANCH\"\n"
                     "case \"$1\" in fail.c) exit 4;; esac\nexit 0\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        mainwintest::SaveServer(server.port(), "demo", "demo", true,
                                {QStringLiteral("PluginDirectories:") + folder + QLatin1Char(';')});

        auto window = std::make_unique<CMOXDocWindow>();
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(*window, "Demo");
        QVERIFY(view);
        auto* bar = qobject_cast<QMenuBar*>(window->menuWidget());
        QAction* tools = Entry(bar, QStringLiteral("Checks"));
        QVERIFY(tools && tools->menu());
        QAction* inspect = Entry(tools->menu(), QStringLiteral("Inspect"));
        QAction* broken = Entry(tools->menu(), QStringLiteral("Broken"));
        QVERIFY(inspect && broken);

        const struct {
            const char* file;
            QStringList messages;
            const char* logLine;  // null: none added
        } rows[] = {
            {"<b>it's&amp;.c", {}, "inspected [<b>it's&amp;.c][--][1][Demo]"},
            {"fail.c", {"failed: [fail.c][--][1][Demo]"}, nullptr},
        };
        for (const auto& row : rows) {
            QVERIFY(mainwintest::SelectFile(*view, QString::fromUtf8(row.file)));
            QTRY_VERIFY_WITH_TIMEOUT(inspect->isEnabled(), 5000);
            const QString before = window->GetActivityLogPane()->toPlainText();
            tmoxqtest::Driver driver({});
            const QStringList shown = driver.Run([&] { inspect->trigger(); });
            QVERIFY2(shown == row.messages, qPrintable(shown.join("|")));
            const QString added = window->GetActivityLogPane()->toPlainText().mid(before.size());
            QCOMPARE(added, row.logLine ? QString::fromUtf8(row.logLine) + "\n" : QString());
        }
        tmoxqtest::Driver driver({});
        QCOMPARE(driver.Run([&] { broken->trigger(); }), QStringList{kPluginLaunchError});
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowPluginRunTest)
#include "CMOXDocWindowPluginRun_test.moc"
