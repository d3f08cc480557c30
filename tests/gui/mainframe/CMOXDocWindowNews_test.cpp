// The news after login: the page's version tag, the window opened in the
// window area once per version, and not again while it is open.
#include <QAction>
#include <QCheckBox>
#include <QMdiArea>
#include <QtTest>

#include "gui/admin/news/CMOXNewsAndInfoDlg.h"
#include "gui/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "support/DevServer.h"
#include "support/qt/QtTestMain.h"

#include "MainWindowTest.h"

class CMOXDocWindowNewsTest : public QObject {
    Q_OBJECT

private slots:
    void pageVersion() {
        const struct {
            const char* html;
            const char* version;
        } rows[] = {
            {"<html>news</html>", "2011"},
            {"<head><meta name=\"corvaneVersion\" content=\"2019\" />", "2019"},
            {"<head><meta name=\"corvaneVersion\" content=\"2020\"/>", "2020"},
            {"<head><meta name=\"corvaneVersion\" content=\" 2021 \" /></head>", "2021"},
            // Unquoted right before "/>": the whole value, last digit too.
            {"<head><meta name=\"corvaneVersion\" content=2022/>", "2022"},
            {"<head><meta name=\"corvaneVersion\" content=2023 />", "2023"},
            // The tag opening the page, no "/>", or an empty value: none.
            {"<meta name=\"corvaneVersion\" content=\"2019\" />", "2011"},
            {"<head><meta name=\"corvaneVersion\" content", "2011"},
            {"<head><meta name=\"corvaneVersion\" content=\"\" />", "2011"},
            {"<head><meta name=\"corvaneVersion\" content=/>", "2011"},
        };
        for (const auto& row : rows)
            QCOMPARE(ToQString(MOXNewsPageVersion(CZQString(row.html))), QString::fromUtf8(row.version));
    }

    void newsOncePerVersionAfterLogin() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        {
            CMOXDocWindow window;
            window.SetShowNewsOnLogin(true);
            mainwintest::ModalAnswerer answerer;
            QVERIFY(window.InitAfterShow());
            QCOMPARE(answerer.messages(), QStringList());
            CMOXNewsAndInfoDlg* news = window.GetNewsAndInfoDlg();
            QVERIFY(news);
            QCOMPARE(window.GetMDIArea()->subWindowList().size(), 1);
            QVERIFY(news->GetShowOnLaunchBox()->isChecked());
            // Asked again while open: the same window.
            window.ShowNewsAndInfoDlg(false);
            QCOMPARE(window.GetNewsAndInfoDlg(), news);
        }
        QVERIFY(mainwintest::ReadSettings().contains(QStringLiteral("NewsLastSeen:2011")));
        CMOXDocWindow again;
        again.SetShowNewsOnLogin(true);
        mainwintest::ModalAnswerer answerer;
        QVERIFY(again.InitAfterShow());
        QVERIFY(!again.GetNewsAndInfoDlg());
    }

    // After login the page shows when its version differs from the one
    // seen last (older ones too, which then become the one seen); News and
    // Information shows it whatever its version.
    void newsVersionsAfterLogin() {
        const char* const quoted = "<html><head><meta name=\"corvaneVersion\" content=\"2019\" /></head></html>";
        const char* const unquoted = "<html><head><meta name=\"corvaneVersion\" content=2022/></head></html>";
        const struct {
            const char* name;
            const char* page;
            const char* seen;
            bool shown;
            const char* seenAfter;
        } rows[] = {
            {"quoted, never seen", quoted, nullptr, true, "2019"},
            {"quoted, seen", quoted, "2019", false, "2019"},
            {"unquoted before the end, seen", unquoted, "2022", false, "2022"},
            {"unquoted before the end, older seen", unquoted, "2021", true, "2022"},
            {"older than the one seen", quoted, "2030", true, "2019"},
        };
        for (const auto& row : rows) {
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServer(server, {"--line", std::string("news ") + row.page}),
                     server.error().c_str());
            QStringList extra = mainwintest::NoWindowsReopened();
            if (row.seen) extra << QStringLiteral("NewsLastSeen:") + row.seen;
            mainwintest::SaveServer(server.port(), "demo", "demo", true, extra);
            CMOXDocWindow window;
            window.SetShowNewsOnLogin(true);
            {
                mainwintest::ModalAnswerer answerer;
                QVERIFY(window.InitAfterShow());
                QVERIFY2(answerer.messages().isEmpty(), row.name);
            }
            QVERIFY2(bool(window.GetNewsAndInfoDlg()) == row.shown, row.name);
            QVERIFY2(mainwintest::ReadSettings().contains(QStringLiteral("NewsLastSeen:") + row.seenAfter), row.name);
            if (row.shown) continue;
            window.GetActions().actionDisplayNewsAndInfo->trigger();
            QVERIFY2(window.GetNewsAndInfoDlg(), row.name);
            QCOMPARE(window.GetMDIArea()->subWindowList().size(), 1);
            QVERIFY2(mainwintest::ReadSettings().contains(QStringLiteral("NewsLastSeen:") + row.seenAfter), row.name);
        }
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowNewsTest)
#include "CMOXDocWindowNews_test.moc"
