// The main window's two timers through the devserver, with short periods:
// the idle connection closes after its delay but never under a modal dialog,
// and the automatic refresh logs on again each period except while a modal
// dialog is open; the auto-refresh timer follows the user options.
#include <QDialog>
#include <QTimer>
#include <QtTest>
#include <chrono>

#include "comms/CMOXComms.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "support/qt/DocumentWindowTest.h"
#include "protocol/CMOXRequestLogon.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"

#include "support/qt/MainWindowTest.h"

namespace {

// Runs a modal dialog until ran() holds (20 seconds at most: a bound for
// what never comes); check runs just before it closes.
void UnderModalDialog(const std::function<bool()>& ran, const std::function<void()>& check) {
    QDialog dialog;
    dialog.setModal(true);
    tmoxqtest::Driver({[&](QWidget* modal) {
        if (modal != &dialog) return false;
        tmoxqtest::ActFromTheEventLoop(modal, [&]() {
            QVERIFY(QTest::qWaitFor(ran, 20000));
            check();
            dialog.accept();
        });
        return true;
    }}).Run([&] { dialog.exec(); });
}

// Counts the timeouts of a timer that come once a time has passed, after
// the timer's own handlers ran, while the object lives.
class LateTicks {
public:
    LateTicks(QTimer* timer, int afterMs) {
        m_since.start();
        m_connection = QObject::connect(timer, &QTimer::timeout, [this, afterMs] {
            if (m_since.elapsed() > afterMs) ++m_count;
        });
    }
    ~LateTicks() { QObject::disconnect(m_connection); }
    int count() const { return m_count; }

private:
    QElapsedTimer m_since;
    QMetaObject::Connection m_connection;
    int m_count = 0;
};

}  // namespace

class CMOXDocWindowTimersTest : public QObject {
    Q_OBJECT

private slots:
    void idleConnectionClosesOutsideModalDialogs() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        window.SetTimerIntervals(60000, 20);
        window.Comms()->SetDisconnectDelay(std::chrono::milliseconds(50));
        {
            mainwintest::ModalAnswerer answerer;
            QVERIFY(window.InitAfterShow());
            QVERIFY(answerer.messages().isEmpty());
        }
        QVERIFY(window.Comms()->IsConnected());
        // The connection is due to close 50 ms after the logon gave its use
        // back: checks after that keep it open while a modal dialog is up.
        {
            QVERIFY(window.GetDelayedDisconnectTimer());
            const LateTicks checks(window.GetDelayedDisconnectTimer(), 100);
            UnderModalDialog([&] { return checks.count() >= 3; }, [&]() { QVERIFY(window.Comms()->IsConnected()); });
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window.Comms()->IsConnected(), 5000);
        // Still logged in: a command connects again on demand and gives the
        // use back, and the connection lingers once more.
        QVERIFY(window.IsLoggedIn());
        QCOMPARE(window.Connect(false, false), uint8_t(0));
        QCOMPARE(window.Comms()->GetUseCount(), 1);
        QCOMPARE(window.Comms()->ServerDisconnect(false), uint8_t(0));
        QVERIFY(window.Comms()->HasDisconnectDue());
        QTRY_VERIFY_WITH_TIMEOUT(!window.Comms()->IsConnected(), 5000);
    }

    void autoRefreshSkippedUnderAModalDialog() {
        tmoxtest::DevServer server;
        tmoxtest::TempDir dir;
        const QString record = QString::fromStdString(dir.path() + "/requests");
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "record=" + record.toStdString()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true,
                                QStringList{QStringLiteral("AutoRefresh:true"), QStringLiteral("AutoRefreshMin:1")} +
                                    mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        window.SetTimerIntervals(40, 60000);
        {
            mainwintest::ModalAnswerer answerer;
            QVERIFY(window.InitAfterShow());
            QVERIFY(answerer.messages().isEmpty());
        }
        QVERIFY(window.GetAutoRefreshTimer()->isActive());
        QCOMPARE(window.GetAutoRefreshTimer()->interval(), 40);
        const int atLogin = mainwintest::RecordedRequests(record, CMOXRequestCompleteLogon::kType);
        QCOMPARE(atLogin, 1);
        {
            const LateTicks refreshes(window.GetAutoRefreshTimer(), 0);
            UnderModalDialog([&] { return refreshes.count() >= 3; }, [&]() {
                QCOMPARE(mainwintest::RecordedRequests(record, CMOXRequestCompleteLogon::kType), atLogin);
            });
        }
        // Each refresh is a fresh logon, given back at once.
        QTRY_VERIFY_WITH_TIMEOUT(mainwintest::RecordedRequests(record, CMOXRequestCompleteLogon::kType) >= atLogin + 2,
                                 5000);
        QCOMPARE(window.Comms()->GetUseCount(), 1);
        QVERIFY(window.Comms()->HasDisconnectDue());
        // While a command holds the refresh-allowed flag, nothing either.
        window.SetRefreshIsAllowed(false);
        const int held = mainwintest::RecordedRequests(record, CMOXRequestCompleteLogon::kType);
        {
            const LateTicks refreshes(window.GetAutoRefreshTimer(), 0);
            QTRY_VERIFY(refreshes.count() >= 3);
        }
        QCOMPARE(mainwintest::RecordedRequests(record, CMOXRequestCompleteLogon::kType), held);
    }

    // After show the Java-based tool starts loading when its runtime and
    // folder are set (not otherwise, so that setting them later still
    // works), and what the pending changelists pane changes refreshes the
    // open windows.
    void afterShowLoadsGuiffyAndFollowsThePendingChangelists() {
        const struct {
            const char* name;
            bool paths;
            int status;
        } rows[] = {{"paths set", true, CQtGuiffyLoaderThread::kReady},
                    {"no paths", false, CQtGuiffyLoaderThread::kNotStarted}};
        for (const auto& row : rows) {
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
            tmoxtest::TempDir dir;
            dir.write("jre/bin/java", "");
            dir.write("guiffy/CorvaneGuiffy.jar", "");
            QStringList extra = mainwintest::NoWindowsReopened();
            if (row.paths)
                extra << QString::fromStdString("JavaRuntimePath:" + dir.file("jre"))
                      << QString::fromStdString("GuiffyPath:" + dir.file("guiffy"));
            mainwintest::SaveServer(server.port(), "demo", "demo", true, extra);
            CMOXDocWindow window;
            {
                mainwintest::ModalAnswerer answerer;
                QVERIFY2(window.InitAfterShow(), row.name);
                QVERIFY2(answerer.messages().isEmpty(), row.name);
            }
            QVERIFY2(window.GetGuiffyLoader().GetGuiffyStatus() == row.status, row.name);
            auto* view = new mainwintest::TestWindow(window.GetMDIArea()->viewport(), &window,
                                                     kMOXDialogType_UserListWindow);
            emit window.GetChangelistsPane()->signalChangeToFilesWasMade();
            QVERIFY2(view->refreshes == 1, row.name);
        }
    }

    void autoRefreshTimerFollowsTheOptions() {
        const struct {
            const char* on;
            const char* minutes;
            bool active;
            int interval;
        } rows[] = {{"true", "5", true, 300000}, {"false", "5", false, 0}, {"true", "1", true, 60000}};
        for (const auto& row : rows) {
            mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true"),
                                        QStringLiteral("AutoRefresh:") + row.on,
                                        QStringLiteral("AutoRefreshMin:") + row.minutes});
            CMOXDocWindow window;
            mainwintest::ModalAnswerer answerer;
            QVERIFY(window.InitAfterShow());
            QCOMPARE(window.GetAutoRefreshTimer()->isActive(), row.active);
            if (row.active) QCOMPARE(window.GetAutoRefreshTimer()->interval(), row.interval);
        }
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowTimersTest)
#include "CMOXDocWindowTimers_test.moc"
