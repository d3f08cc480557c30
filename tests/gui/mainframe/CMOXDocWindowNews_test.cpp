// The news after login: the page's version tag, the window opened in the
// window area once per version, and not again while it is open; the news
// page kept inert (no script, no outside load, web links only); What's New
// from its command, once, and its missing page; both windows' layouts; the
// news command without a login tells its failure.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebFrame>
#include <QMdiSubWindow>
#include <QScreen>
#include <QPointer>
#include <QMainWindow>
#include <QMessageBox>
#include <QtTest>

#include "gui/admin/news/CMOXNewsAndInfoDlg.h"
#include "gui/admin/news/CMOXWhatsNewDlg.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/views/CVRQtWebView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "support/DevServer.h"
#include "support/qt/DesktopHandlerStandIn.h"
#include "support/qt/QtTestMain.h"

#include "support/qt/MainWindowTest.h"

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
            // The tag may open the page.
            {"<meta name=\"corvaneVersion\" content=\"2019\" />", "2019"},
            // No "/>", or an empty value: none.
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

    // A news window once closed is forgotten for good: a second close
    // report of it (closeEvent reports every close) does not make the main
    // window forget the news window opened since.
    void aClosedNewsWindowIsForgottenOnce() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        window.SetShowNewsOnLogin(true);
        mainwintest::ModalAnswerer answerer;
        QVERIFY(window.InitAfterShow());
        QPointer<CMOXNewsAndInfoDlg> first = window.GetNewsAndInfoDlg();
        QVERIFY(first);
        emit first->signalWasClosed();
        QVERIFY(!window.GetNewsAndInfoDlg());
        window.ShowNewsAndInfoDlg(false);
        CMOXNewsAndInfoDlg* second = window.GetNewsAndInfoDlg();
        QVERIFY(second && second != first);
        QVERIFY(first);
        emit first->signalWasClosed();
        QCOMPARE(window.GetNewsAndInfoDlg(), second);
        QCOMPARE(answerer.messages(), QStringList());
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

    // News and Information without a login, or once logged off: the fetch
    // fails and says so; no window opens.
    void newsCommandLoggedOffSaysTheFetchFailed() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        for (const bool loggedOnFirst : {false, true}) {
            CMOXDocWindow window;
            if (loggedOnFirst) {
                {
                    mainwintest::ModalAnswerer login;
                    QVERIFY(window.InitAfterShow());
                }
                QVERIFY(window.IsLoggedIn());
                window.slotactionDisconnect();
            }
            QVERIFY(!window.IsLoggedIn());
            QAction* command = window.GetActions().actionDisplayNewsAndInfo;
            QVERIFY(command->isEnabled());
            mainwintest::ModalAnswerer answerer;
            command->trigger();
            QCOMPARE(answerer.messages(),
                     QStringList{QStringLiteral("Error retrieving news and information from the server.")});
            QCOMPARE(answerer.icons(), QList<QMessageBox::Icon>{QMessageBox::Warning});
            QVERIFY(!window.GetNewsAndInfoDlg());
        }
    }

    // A hostile news page: its script does not run, its image and frame are
    // not fetched, and of its links only the web ones reach the desktop.
    void newsPageStaysInert() {
        QTcpServer outside;
        QVERIFY(outside.listen(QHostAddress::LocalHost));
        const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(outside.serverPort());
        CMOXDocWindow doc;
        CMOXNewsAndInfoDlg news(nullptr, &doc, false);
        QSignalSpy loaded(news.GetWebView(), &QWebView::loadFinished);
        news.SetHtml(CZQString((QStringLiteral("<html><head><title>News</title></head><body>"
                                               "<script>document.title = 'ran';</script>"
                                               "<img src=\"") + remote + QStringLiteral("logo.png\">"
                                               "<iframe src=\"file:///etc/hostname\"></iframe>"
                                               "<link rel=\"stylesheet\" href=\"") + remote +
                                QStringLiteral("style.css\"></body></html>"))
                                   .toUtf8()
                                   .constData()));
        // The load finishes once the page and all it fetches are in (a
        // script runs as the page is read): a fetch from the server would
        // have connected by then.
        QVERIFY(loaded.wait(5000));
        QCOMPARE(news.GetWebView()->title(), QStringLiteral("News"));
        QVERIFY(!outside.hasPendingConnections());
        QVERIFY(!outside.waitForNewConnection(0));

        tmoxqtest::DesktopHandlerStandIn handler;
        for (const char* link : {"file:///etc/passwd", "telnet://host", "\\\\server\\share", "javascript:alert(1)",
                                 "http://example.invalid/a", "HTTPS://example.invalid/b"})
            emit news.GetWebView()->linkClicked(QUrl(QString::fromUtf8(link)));
        const QList<QStringList> starts = handler.Starts(2);
        QCOMPARE(starts.size(), 2);
        QCOMPARE(starts.at(0), QStringList{QStringLiteral("http://example.invalid/a")});
        QCOMPARE(starts.at(1), QStringList{QStringLiteral("https://example.invalid/b")});
    }

    // What's New: the page beside the program in a window of the window
    // area, the one window brought back when asked again, forgotten once
    // closed; a folder without the page warns and opens nothing.
    void whatsNewFromItsCommand() {
        const QString page = QCoreApplication::applicationDirPath() + QStringLiteral("/whatsnew.htm");
        QVERIFY2(QFile::exists(page), qPrintable(page));
        CMOXDocWindow window;
        QVERIFY(window.GetActions().actionDisplayWhatsNew->isEnabled());
        {
            mainwintest::ModalAnswerer answerer;
            window.GetActions().actionDisplayWhatsNew->trigger();
            window.GetActions().actionDisplayWhatsNew->trigger();
            QCOMPARE(answerer.messages(), QStringList());
        }
        auto* whatsNew = qobject_cast<CMOXWhatsNewDlg*>(window.GetWhatsNewDlg());
        QVERIFY(whatsNew);
        QCOMPARE(whatsNew->windowTitle(), QStringLiteral("What's New"));
        QCOMPARE(ToQString(whatsNew->GetPagePath()), page);
        if (window.IsDockedUIMode()) QCOMPARE(window.GetMDIArea()->subWindowList().size(), 1);
        QTRY_VERIFY(whatsNew->GetWebView()->page()->mainFrame()->toPlainText().contains(
            QStringLiteral("What's New in Tavrin MOX")));
        whatsNew->close();
        QTRY_VERIFY(!window.GetWhatsNewDlg());

        QTemporaryDir empty;
        mainwintest::ModalAnswerer answerer;
        window.ShowMOXWhatsNewDlg(CZQStringFromQString(empty.path()));
        QCOMPARE(answerer.messages(),
                 QStringList{QStringLiteral("Unable to display What's New. Missing whatsnew.htm file.")});
        QVERIFY(!window.GetWhatsNewDlg());
    }

    // Opened for the first time in the mode of top-level windows, What's New
    // is 700 x 410 at the top-left corner of its screen's available area,
    // wherever the main window is; docked, it is a framed window of the
    // window area at its top-left corner.
    void whatsNewFirstPlacement_data() {
        QTest::addColumn<bool>("docked");
        QTest::newRow("top-level windows") << false;
        QTest::newRow("docked") << true;
    }
    void whatsNewFirstPlacement() {
        QFETCH(bool, docked);
        mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:") + (docked ? "true" : "false")});
        // Opened for the first time: no layout saved by an earlier case.
        QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxdialogs.conf"));
        CMOXDocWindow window;
        QCOMPARE(window.IsDockedUIMode(), docked);
        // Inside the test screen (800x600), away from its corner.
        window.setGeometry(60, 40, 720, 520);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.GetActions().actionDisplayWhatsNew->trigger();
        auto* whatsNew = qobject_cast<CMOXWhatsNewDlg*>(window.GetWhatsNewDlg());
        QVERIFY(whatsNew);
        if (docked) {
            auto* sub = qobject_cast<QMdiSubWindow*>(whatsNew->parentWidget());
            QVERIFY(sub);
            QVERIFY(whatsNew->isVisible());
            QCOMPARE(sub->geometry().topLeft(), QPoint(0, 0));
        } else {
            QVERIFY(whatsNew->isWindow());
            QCOMPARE(whatsNew->size(), QSize(700, 410));
            const QRect area = window.screen()->availableGeometry();
            QTRY_COMPARE(whatsNew->frameGeometry().topLeft(), area.topLeft());
        }
        whatsNew->close();
    }

    // Docked, What's New is a framed sub-window of the window area whose
    // page fills it, however it comes there: opened docked beside a source
    // view normal or maximized (then it is maximized too, filling the area),
    // or opened in the top-level mode and docked by the switch of mode.
    void whatsNewDockedIsAFramedWindowItsPageFills_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("opened docked") << "docked";
        QTest::newRow("opened docked over a maximized source view") << "maximized";
        QTest::newRow("opened in the top-level mode, then docked") << "switched";
    }
    void whatsNewDockedIsAFramedWindowItsPageFills() {
        QFETCH(QString, how);
        // The Information pane as left at its least height.
        mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:") + (how == "switched" ? "false" : "true"),
                                    QStringLiteral("InformationWindowGeometry:0,0,400,150,8")});
        QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxdialogs.conf"));
        CMOXDocWindow window;
        window.setGeometry(20, 20, 1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPointer<QMdiSubWindow> other;
        if (how == "maximized") {
            // Another window of the area, maximized.
            auto* widget = new QMainWindow;
            other = window.GetMDIArea()->addSubWindow(widget);
            other->showMaximized();
        }
        window.GetActions().actionDisplayWhatsNew->trigger();
        if (how == "switched") window.GetActions().actionViewMDI->trigger();
        QVERIFY(window.IsDockedUIMode());
        auto* whatsNew = qobject_cast<CMOXWhatsNewDlg*>(window.GetWhatsNewDlg());
        QVERIFY(whatsNew);
        auto* sub = qobject_cast<QMdiSubWindow*>(whatsNew->parentWidget());
        QVERIFY(sub);
        QTRY_VERIFY(sub->isVisible() && whatsNew->isVisible());
        QCOMPARE(sub->isMaximized(), how == "maximized");
        // The window fills its sub-window's inside, and the page its window.
        QTRY_COMPARE(whatsNew->geometry(), sub->contentsRect());
        const QRect area = window.GetMDIArea()->viewport()->rect();
        if (how == "maximized") {
            QCOMPARE(sub->geometry().size(), area.size());
        } else {
            QVERIFY2(area.contains(sub->geometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                    .arg(sub->geometry().x())
                                    .arg(sub->geometry().y())
                                    .arg(sub->geometry().width())
                                    .arg(sub->geometry().height())
                                    .arg(area.width())
                                    .arg(area.height())));
        }
        QWidget* page = whatsNew->GetWebView();
        QVERIFY(page->isVisible());
        QVERIFY2(page->width() <= whatsNew->width() && page->width() > whatsNew->width() - 40,
                 qPrintable(QStringLiteral("page %1 in window %2").arg(page->width()).arg(whatsNew->width())));
        whatsNew->close();
        if (other) other->close();
    }

    // A main window low on the screen: What's New, a window of its own in
    // the top-level mode, opens whole on the screen, not cut at its edge.
    void whatsNewOpensWholeOnTheScreen() {
        mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:false")});
        QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxdialogs.conf"));
        CMOXDocWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect screen = window.screen()->availableGeometry();
        window.setGeometry(screen.left() + 40, screen.bottom() - 200, 720, 520);
        window.GetActions().actionDisplayWhatsNew->trigger();
        auto* whatsNew = qobject_cast<CMOXWhatsNewDlg*>(window.GetWhatsNewDlg());
        QVERIFY(whatsNew);
        QVERIFY(whatsNew->isWindow());
        QVERIFY2(screen.contains(whatsNew->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                .arg(whatsNew->frameGeometry().x())
                                .arg(whatsNew->frameGeometry().y())
                                .arg(whatsNew->frameGeometry().width())
                                .arg(whatsNew->frameGeometry().height())
                                .arg(screen.width())
                                .arg(screen.height())));
        whatsNew->close();
    }

    // Both windows keep "0|W,H|X,Y|"; any other version or segment count
    // restores nothing.
    void savedLayouts() {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("whatsnew.htm")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html>new</html>");
        file.close();
        CMOXDocWindow doc;
        CMOXNewsAndInfoDlg news(nullptr, &doc, false);
        CMOXWhatsNewDlg whatsNew(nullptr, &doc, CZQStringFromQString(file.fileName()));
        const struct {
            const char* text;
            bool restored;
        } rows[] = {
            {"0|640,300|", false},
            {"0|640,300|10,20|", true},
            {"0|640,300|10,20|5|", false},
            {"1|640,300|10,20|", false},
            {"", false},
        };
        for (CVRMDIWindow* window : {static_cast<CVRMDIWindow*>(&news), static_cast<CVRMDIWindow*>(&whatsNew)}) {
            CMOXDialogConfiguration_Parts layout(window);
            // Docked, the sub-window carries the geometry.
            QWidget* geometry = window->GetGeometryWidget();
            geometry->resize(500, 250);
            const QString built = ToQString(layout.BuildCurrentConfiguration());
            QVERIFY2(QRegularExpression(QStringLiteral("^0\\|500,250\\|-?\\d+,-?\\d+\\|$")).match(built).hasMatch(),
                     qPrintable(built));
            for (const auto& row : rows) {
                geometry->resize(500, 250);
                layout.RestoreConfigurationFromRegistryString(CZQString(row.text));
                QVERIFY2((geometry->size() == QSize(640, 300)) == row.restored, row.text);
            }
        }
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowNewsTest)
#include "CMOXDocWindowNews_test.moc"
