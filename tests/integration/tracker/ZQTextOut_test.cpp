// The tracker add-in's text output: the lines the library writes to the
// add-in's callback come in the process's local 8-bit encoding, here the
// server's refusal of an undo check-out, "Gard\xC3\xA9" on the wire.
#include <QDir>
#include <QSysInfo>
#include <QtTest>
#include <clocale>
#include <optional>
#include <string>

#include "integration/support/Latin1Locale.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "integration/tracker/ZQHost.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using namespace zqhost;

// Has the server refuse an undo check-out and looks for the refusal's bytes among the lines the
// library wrote back. Setup starts the server, prepares the login and working directory, then
// opens one context that both rows share. Each row checks out its own file, empties g_textOut,
// switches the process locale and runs the undo, so the recorded lines belong to that undo alone.
// The context is closed once, after the last row.
class ZQTextOutTest : public QObject {
    Q_OBJECT

    tmoxtest::TempDir m_dir;
    tmoxtest::DevServer m_server;
    void* m_context = nullptr;
    std::string m_work;

private slots:
    void initTestCase() {
        m_work = m_dir.path() + "/work";
        const std::string host = QSysInfo::machineHostName().toStdString();
        QVERIFY2(m_server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "repo Main/src", "--line",
                                 "file Main/src/a.c text 1 0 one", "--line", "file Main/src/b.c text 1 0 one", "--line",
                                 "workdiron " + host + " ann Main Main/src " + m_work, "--line",
                                 "refuse 1578 Main/src/a.c Gard\xC3\xA9 par l'\xC3\xA9quipe", "--line",
                                 "refuse 1578 Main/src/b.c Gard\xC3\xA9 par l'\xC3\xA9quipe"}),
                 m_server.error().c_str());
        zazotest::SaveLogin(m_server, "ann", "pw");
        QVERIFY(QDir().mkpath(QString::fromStdString(m_work)));
        QVERIFY(zazotest::MakeWorkingDirectory(QString::fromStdString(m_work), "Main", "Main/src"));
        char provider[64] = "", label[64] = "";
        int64_t capabilities = 0, checkoutLength = 0, commentLength = 0;
        QCOMPARE(ZQ(ZQInitialize)(&m_context, nullptr, kCaller, provider, sizeof provider, &capabilities, label,
                                  sizeof label, &checkoutLength, &commentLength),
                 int64_t(0));
        char user[256] = "", project[64] = "Tracker project", aux[256] = "";
        // RecordTextOut is handed over here only; the check-out and undo calls below take no
        // callback, so their lines reach g_textOut through the opened project.
        QCOMPARE(ZQ(ZQOpenProject)(m_context, nullptr, user, sizeof user, project, sizeof project, m_work.c_str(),
                                   aux, sizeof aux, "", &RecordTextOut, 0x2),
                 int64_t(0));
    }

    // The refused undo's error line: "\xC3\xA9" arrives as the one byte 0xE9
    // under Latin-1, as the two bytes of UTF-8 under a UTF-8 locale.
    void linesComeInTheLocalEncoding_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("latin1");
        QTest::addColumn<QByteArray>("expected");
        // Each row has its own file, so the second does not check out the one whose undo was just
        // refused.
        QTest::newRow("Latin-1") << "a.c" << true << QByteArray("Gard\xE9 par l'\xE9quipe");
        QTest::newRow("UTF-8") << "b.c" << false << QByteArray("Gard\xC3\xA9 par l'\xC3\xA9quipe");
    }
    void linesComeInTheLocalEncoding() {
        QFETCH(QString, file);
        QFETCH(bool, latin1);
        QFETCH(QByteArray, expected);
        // For the first row this gives "Main::Main/src/a.c::" followed by the working directory.
        // The files array points into this string, which must outlive both calls.
        const std::string name = "Main::Main/src/" + file.toStdString() + "::" + m_work;
        const char* files[] = {name.c_str()};
        QCOMPARE(ZQ(ZQCheckout)(m_context, nullptr, files, 1, "editing", 0, nullptr), int64_t(0));
        g_textOut.clear();
        int64_t result = 0;
        {
            std::optional<zazotest::Latin1Locale> latin1Locale;
            // Copied into a string because a later setlocale call may overwrite the buffer the
            // returned pointer refers to.
            const std::string before = std::setlocale(LC_CTYPE, nullptr);
            if (latin1) latin1Locale.emplace();
            if (latin1) QVERIFY(latin1Locale->Made());
            else QVERIFY(std::setlocale(LC_CTYPE, "C.UTF-8"));
            tmoxqtest::Driver driver({});
            driver.Run([&] { result = ZQ(ZQUncheckout)(m_context, nullptr, files, 1, 0, nullptr); });
            // The locale belongs to the whole process, so the saved one goes back before anything
            // else runs.
            if (!latin1) std::setlocale(LC_CTYPE, before.c_str());
        }
        QVERIFY(result != 0);
        bool found = false;
        // The expected bytes may stand anywhere in a line. The rows cannot pass for each other:
        // "Gard" is followed by 0xE9 in one and by 0xC3 in the other.
        for (const std::string& line : g_textOut) found |= QByteArray::fromStdString(line).contains(expected);
        // Hex shows the exact bytes on failure; the empty check keeps back() off an empty vector.
        QVERIFY2(found, QByteArray::fromStdString(g_textOut.empty() ? std::string() : g_textOut.back()).toHex());
    }

    void cleanupTestCase() {
        // The context is still null if setup stopped before ZQInitialize, and then there is
        // nothing to close.
        if (m_context) QCOMPARE(ZQ(ZQUninitialize)(m_context), int64_t(0));
    }
};

TMOX_QTEST_CLASS(ZQTextOutTest)
#include "ZQTextOut_test.moc"
