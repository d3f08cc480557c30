// Client-side report plug-ins: which libraries load, what the entry points
// give back, the crash guard (a crash in a library fails the call, the
// library is never called again, and the signals are at their default
// handling afterwards), and the main window's scan of its report plug-in
// folder (an empty GUID counting as one).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <string.h>

#include <memory>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/plugins/CVRReportClientPluginLoader.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

const char kGoodGuid[] = "{7A3C51E0-0D4B-4F6A-9E21-00000000C0DE}";

QString Library(const char* name) { return QString(TMOX_TEST_REPORT_PLUGIN_DIR) + "/" + name + ".so"; }

// What the test plug-ins logged, one call per line.
class CallLog {
public:
    CallLog() : m_path(m_dir.filePath("calls.log")) { qputenv("TMOX_TEST_PLUGIN_LOG", m_path.toUtf8()); }
    ~CallLog() { qunsetenv("TMOX_TEST_PLUGIN_LOG"); }
    QStringList Calls() const {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QString text = QString::fromUtf8(file.readAll());
        if (text.endsWith('\n')) text.chop(1);
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    void Clear() { QFile::remove(m_path); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

volatile sig_atomic_t gOwnHandlerCalls = 0;
void OwnHandler(int) { gOwnHandlerCalls = gOwnHandlerCalls + 1; }

void (*HandlerOf(int signal))(int) {
    struct sigaction now;
    memset(&now, 0, sizeof now);
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

}  // namespace

class CVRReportClientPluginLoaderTest : public QObject {
    Q_OBJECT

private slots:
    void libraries_data() {
        QTest::addColumn<QString>("library");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<int>("capabilities");
        QTest::addColumn<QString>("guid");
        QTest::newRow("good") << Library("good") << true << 3 << kGoodGuid;
        QTest::newRow("without RunParameters") << Library("noparams") << false << 1 << kGoodGuid;
        QTest::newRow("version 0") << Library("version0") << false << 3 << kGoodGuid;
        QTest::newRow("40-character GUID: 38 kept") << Library("longguid") << true << 3 << kGoodGuid;
        QTest::newRow("crash in GetCapabilities") << Library("crashcaps") << true << 0 << QString();
        QTest::newRow("missing file") << QString("/nonexistent/plugin.so") << false << 0 << QString();
        QTest::newRow("not a library") << QString(__FILE__) << false << 0 << QString();
    }
    void libraries() {
        QFETCH(QString, library);
        QFETCH(bool, loads);
        QFETCH(int, capabilities);
        QFETCH(QString, guid);
        CVRReportClientPluginLoader loader(CZQStringFromQString(library));
        QCOMPARE(loader.LoadPlugin(), loads);
        if (!loads) {
            QVERIFY(!loader.GetLastError().IsEmpty());
            return;
        }
        QCOMPARE(loader.GetCapabilities(), capabilities);
        CZQString got("left over");
        QCOMPARE(ToQString(loader.GetGUID(got)), guid);
    }

    // A library that crashed is not called again by its loader; a fresh
    // loader calls it again and the guard catches the second crash too.
    // After every guarded call the signals are at their default handling,
    // not at the handler installed before it.
    void crashGuard() {
        CallLog log;
        struct sigaction own;
        memset(&own, 0, sizeof own);
        own.sa_handler = OwnHandler;
        sigemptyset(&own.sa_mask);
        struct sigaction before[3];
        const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL};
        for (int i = 0; i < 3; ++i) sigaction(kSignals[i], nullptr, &before[i]);
        for (int round = 0; round < 2; ++round) {
            for (int signal : kSignals) sigaction(signal, &own, nullptr);
            CVRReportClientPluginLoader loader(CZQStringFromQString(Library("crashcaps")));
            QVERIFY(loader.LoadPlugin());
            QCOMPARE(loader.GetCapabilities(), 0);
            QVERIFY(loader.HasCrashed());
            QCOMPARE(ToQString(loader.GetLastError()),
                     QString("The client-side report plug-in failed to handle the GetCapabilities request."));
            QCOMPARE(loader.GetCapabilities(), 0);
            CZQString guid;
            QVERIFY(loader.GetGUID(guid).IsEmpty());
            for (int signal : kSignals) QVERIFY(HandlerOf(signal) == SIG_DFL);
        }
        QCOMPARE(log.Calls(), (QStringList{"GetPluginVersion()", "GetCapabilities()", "GetPluginVersion()",
                                           "GetCapabilities()"}));
        // The crashes went to the guard, never to the handler installed before.
        QCOMPARE(int(gOwnHandlerCalls), 0);
        for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &before[i], nullptr);
        // And a good library still answers after the crashes.
        CVRReportClientPluginLoader good(CZQStringFromQString(Library("good")));
        QVERIFY(good.LoadPlugin());
        QCOMPARE(good.GetCapabilities(), 3);
    }

    // The prepared text is the last one the library reports; without input
    // the parameters are not prepared at all, the editor with "".
    void preparedOutput() {
        CallLog log;
        CVRReportClientPluginLoader loader(CZQStringFromQString(Library("good")));
        QVERIFY(loader.LoadPlugin());
        log.Clear();
        CZQString output("unchanged");
        loader.PrepareToRunParameters(output);
        QCOMPARE(ToQString(output), QString("unchanged"));
        const CZQString input("a b");
        loader.PrepareToRunParameters(output, &input);
        QCOMPARE(ToQString(output), QString("params:a b"));
        loader.PrepareToRunEditor(output);
        QCOMPARE(ToQString(output), QString("edit:"));
        loader.RunEditor(CZQString("answer"));
        loader.RunParameters(CZQString());
        QCOMPARE(log.Calls(), (QStringList{"PrepareToRunParameters(a b)", "PrepareToRunEditor()", "RunEditor(answer)",
                                           "RunParameters()"}));

        CVRReportClientPluginLoader twice(CZQStringFromQString(Library("longoutput")));
        QVERIFY(twice.LoadPlugin());
        twice.PrepareToRunParameters(output, &input);
        QCOMPARE(output.GetLength(), uint32_t(CVRReportClientPluginLoader::kMaxOutputBytes));
        QCOMPARE(QByteArray(output.GetSafeStringPtr()), QByteArray(262140, 'x'));
        CVRReportClientPluginLoader::SetString(nullptr);  // ignored
    }

    // The scan keeps one record per GUID, letter case ignored, naming the
    // others in one warning; libraries that do not load are skipped; a
    // missing folder gives nothing and says nothing.
    void scanOfTheReportPluginFolder() {
        QTemporaryDir folder;
        for (const char* name : {"good", "goodlower", "longguid", "noparams", "version0", "crashcaps", "longoutput"})
            QVERIFY(QFile::copy(Library(name), folder.filePath(QString(name) + ".so")));
        CMOXDocWindow::SetReportPluginFolder(CZQStringFromQString(folder.path()));
        std::unique_ptr<CMOXDocWindow> window;
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&] { window = std::make_unique<CMOXDocWindow>(); });
        QCOMPARE(shown.size(), 1);
        QStringList lines = shown.front().split('\n');
        QCOMPARE(lines.takeFirst(), QString("Duplicate GUIDs were detected in the external reporting plug-ins. The "
                                            "following plug-ins were ignored:"));
        const CVRReportPluginInfoList& plugins = window->GetReportPlugins();
        QCOMPARE(plugins.GetCount(), 2u);
        const CVRReportClientPluginInfo* kept = nullptr;
        for (uint32_t i = 1; i <= plugins.GetCount(); ++i) {
            const auto* info = dynamic_cast<const CVRReportClientPluginInfo*>(plugins.FetchAt(i));
            QVERIFY(info);
            if (ToQString(info->m_guid).compare(kGoodGuid, Qt::CaseInsensitive) == 0) kept = info;
        }
        QVERIFY(kept);
        QVERIFY(kept->m_supportsEditor && kept->m_supportsParameters);
        // The two that lost are named, whichever the folder listed first.
        QStringList all{"good.so", "goodlower.so", "longguid.so"};
        all.removeOne(QFileInfo(ToQString(kept->m_path)).fileName());
        lines.sort();
        QCOMPARE(lines, all);
        QVERIFY(window->GetClientPluginInfoByGUID(CZQString("{B0B0B0B0-0000-4000-8000-000000000002}")));
        QVERIFY(!window->GetClientPluginInfoByGUID(CZQString("{nothing}")));
        window.reset();

        CMOXDocWindow::SetReportPluginFolder(CZQStringFromQString(folder.filePath("missing")));
        tmoxqtest::Driver quiet({});
        QVERIFY(quiet.Run([&] { window = std::make_unique<CMOXDocWindow>(); }).isEmpty());
        QCOMPARE(window->GetReportPlugins().GetCount(), 0u);
        window.reset();
        CMOXDocWindow::SetReportPluginFolder(CZQString());
        QVERIFY(ToQString(CMOXDocWindow::GetReportPluginFolder()).endsWith("/clientreports/"));
    }

    // A library naming an empty GUID is listed like any other: the first
    // one found is kept, the next is named in the warning; one that crashed
    // while asked counts as one that did not load.
    void emptyGuidsAreGuidsOfTheirOwn() {
        QTemporaryDir folder;
        for (const char* name : {"first", "second"})
            QVERIFY(QFile::copy(Library("noguid"), folder.filePath(QString(name) + ".so")));
        QVERIFY(QFile::copy(Library("crashcaps"), folder.filePath("crashcaps.so")));
        CMOXDocWindow::SetReportPluginFolder(CZQStringFromQString(folder.path()));
        std::unique_ptr<CMOXDocWindow> window;
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&] { window = std::make_unique<CMOXDocWindow>(); });
        CMOXDocWindow::SetReportPluginFolder(CZQString());
        const CVRReportPluginInfoList& plugins = window->GetReportPlugins();
        QCOMPARE(plugins.GetCount(), 1u);
        const auto* kept = dynamic_cast<const CVRReportClientPluginInfo*>(plugins.FetchAt(1));
        QVERIFY(kept && kept->m_guid.IsEmpty());
        QCOMPARE(window->GetClientPluginInfoByGUID(CZQString()), kept);
        QVERIFY(kept->m_supportsEditor && kept->m_supportsParameters);
        const QString lost =
            QFileInfo(ToQString(kept->m_path)).fileName() == "first.so" ? "second.so" : "first.so";
        QCOMPARE(shown,
                 QStringList{QString("Duplicate GUIDs were detected in the external reporting plug-ins. The "
                                     "following plug-ins were ignored:\n") +
                             lost});
    }
};

TMOX_QTEST_CLASS(CVRReportClientPluginLoaderTest)
#include "CVRReportClientPluginLoader_test.moc"
