// The tracker add-in's check-ins of its files linked to an item, through the
// library's entry points: the files are listed once and the check-in takes
// that list, so the server gets one file-list request for them and every
// line the listing writes (a file the server does not hold) reaches the add-in
// once; the new versions the add-in is handed back come from the check-in.
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QtTest>
#include <string>
#include <vector>

#include "integration/support/ZazoOperationsSupport.h"
#include "integration/tracker/ZQHost.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using namespace zqhost;

namespace {

constexpr uint16_t kFileListRequest = 1659;

int Count(const std::vector<std::string>& lines, const std::string& text) {
    int count = 0;
    for (const std::string& line : lines) count += line == text ? 1 : 0;
    return count;
}

}  // namespace

class ZQCheckinListingTest : public QObject {
    Q_OBJECT

    tmoxtest::TempDir m_dir;
    tmoxtest::DevServer m_server;
    tmoxtest::RequestRecord m_record;
    void* m_context = nullptr;
    std::string m_work;

private slots:
    void initTestCase() {
        m_work = m_dir.path() + "/work";
        const std::string host = QSysInfo::machineHostName().toStdString();
        std::vector<std::string> seed{"--user", "ann:pw", "--line", "mainline Main", "--line", "repo Main/src",
                                      "--line", "workdiron " + host + " ann Main Main/src " + m_work,
                                      "--line", "serveroption tracker"};
        for (const char* name : {"a.c", "b.c"}) {
            seed.push_back("--line");
            seed.push_back(std::string("file Main/src/") + name + " text 1 0 one");
        }
        for (const std::string& arg : m_record.ServerArgs()) seed.push_back(arg);
        QVERIFY2(m_server.Start(seed), m_server.error().c_str());
        zazotest::SaveLogin(m_server, "ann", "pw");
        QVERIFY(QDir().mkpath(QString::fromStdString(m_work)));
        QVERIFY(zazotest::MakeWorkingDirectory(QString::fromStdString(m_work), "Main", "Main/src"));
        char provider[64] = "", label[64] = "";
        int64_t capabilities = 0, checkoutLength = 0, commentLength = 0;
        QCOMPARE(ZQ(ZQInitialize)(&m_context, nullptr, kCaller, provider, sizeof provider, &capabilities, label,
                                  sizeof label, &checkoutLength, &commentLength),
                 int64_t(0));
        char user[256] = "", project[64] = "Tracker project", aux[256] = "";
        QCOMPARE(ZQ(ZQOpenProject)(m_context, nullptr, user, sizeof user, project, sizeof project, m_work.c_str(),
                                   aux, sizeof aux, "", &RecordTextOut, 0x2),
                 int64_t(0));
    }

    // A checked-out, edited file and one the server does not hold, checked
    // in and linked: by the plain entry point, and by the prompting one
    // (its check-in dialog accepted), which also hands back the new
    // versions. The prompting form's dialog lists the files for itself
    // first: one request more, and the line of the missing file once more.
    void eachFileListedOnce_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("prompting");
        QTest::addColumn<int>("listings");
        QTest::newRow("check in and link") << "a.c" << false << 1;
        QTest::newRow("check in with the prompt") << "b.c" << true << 2;
    }
    void eachFileListedOnce() {
        QFETCH(QString, file);
        QFETCH(bool, prompting);
        QFETCH(int, listings);
        const std::string name = "Main::Main/src/" + file.toStdString() + "::" + m_work;
        const std::string missing = "Main::Main/src/c.c::" + m_work;
        const char* files[] = {name.c_str(), missing.c_str()};
        QCOMPARE(ZQ(ZQCheckout)(m_context, nullptr, files, 1, "editing", 0, nullptr), int64_t(0));
        QFile local(QString::fromStdString(m_work) + "/" + file);
        QVERIFY(local.open(QIODevice::WriteOnly | QIODevice::Truncate));
        local.write("two");
        local.close();

        const size_t listedBefore = m_record.All(kFileListRequest).size();
        g_textOut.clear();
        char first[TMOX_ZQ_RESULT_BUFFER_BYTES] = "untouched", second[TMOX_ZQ_RESULT_BUFFER_BYTES] = "untouched";
        char* results[] = {first, second};
        const tmoxqtest::Step answer = [](QWidget* modal) {
            const QString kind = modal->metaObject()->className();
            if (kind != "CZazoCheckInDlg" && kind != "CZazoChangelistSelectionDlg") return false;
            QMetaObject::invokeMethod(modal, kind == "CZazoCheckInDlg" ? "accept" : "reject", Qt::QueuedConnection);
            return true;
        };
        tmoxqtest::Driver driver({});
        driver.Otherwise(answer);
        int64_t result = -1;
        const QStringList boxes = driver.Run([&] {
            if (prompting)
                result = ZQ(ZQCheckInWithPrompt)(m_context, nullptr, files, results, 2, 1, 101, "tracker.example",
                                                 80, "Tracker", "Summary", "Description", 0x64666374, "", "",
                                                 "From the tracker");
            else
                result = ZQ(ZQCheckinAndLinkWithDefect)(m_context, nullptr, files, 2, 1, 7, "127.0.0.1", 80,
                                                        "Tracker", "A summary", "A description", "fixed", 0,
                                                        nullptr);
        });
        QVERIFY2(result == 0, qPrintable(QString::number(result) + " " + TextOut() + " " + boxes.join("|")));
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join("|")));
        QCOMPARE(int(m_record.All(kFileListRequest).size() - listedBefore), listings);
        QCOMPARE(Count(g_textOut, "File \"Main/src/c.c\" could not be found in Tavrin: (CmdStatus=6), Record not "
                                  "found; the selected item may not exist."),
                 listings);
        QCOMPARE(Count(g_textOut, "New Version=2"), 1);
        if (prompting) QCOMPARE(QByteArray(first), QByteArray("2"));
    }

    void cleanupTestCase() {
        if (m_context) QCOMPARE(ZQ(ZQUninitialize)(m_context), int64_t(0));
    }
};

TMOX_QTEST_CLASS(ZQCheckinListingTest)
#include "ZQCheckinListing_test.moc"
