// The tracker add-in's check-in and link on a mainline that asks for
// check-in comments of at least seven bytes: the comment is asked for once,
// and what the user or the host gave reaches the server's check-in, whether
// the host's option text is a check-in's own or of another kind (ignored,
// with the warning).
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSysInfo>
#include <QTextEdit>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <string>

#include "gui/framework/document/CMOXClientCacheManager.h"
#include "integration/core/CConnectionContext.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "integration/tracker/ZQHost.h"
#include "records/CMOXOptions.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using namespace zqhost;

namespace {

// Turns text into two lower-case hex digits per byte, so that it can be searched for in the
// server's request record. The loop variable is unsigned because a signed char above 0x7f would
// widen to a negative int and print as "ffffffc3", cut to "ff" by the three-byte buffer. "fixed"
// gives "6669786564".
std::string Hex(const std::string& bytes) {
    std::string out;
    char pair[3];
    for (const unsigned char c : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", c);
        out += pair;
    }
    return out;
}

bool Write(const std::string& path, const QByteArray& text) {
    QFile file(QString::fromStdString(path));
    // A read-only copy could not be opened for writing, so the owner's write bit is set first. The
    // result is ignored: for a file that does not exist yet this fails, and the open creates it.
    QFile::setPermissions(file.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(text) == text.size();
}

// The server's shortest check-in comment, set through a connection of the
// test's own.
bool RequireCheckinComments(int16_t minimum) {
    CConnectionContext context(CZQString("Eclipse"), true);
    if (context.Connect(nullptr, false, false) != 0) return false;
    CMOXClientCacheManager& cache = *context.ClientCache();
    const std::shared_ptr<CMOXOptions> held = cache.GetServerOptions(nullptr);
    bool stored = false;
    if (held) {
        // The change goes into a copy, so the options object shared with the cache is not altered
        // here, and every other option goes back as it was held.
        CMOXOptions changed(*held);
        changed.m_minCommentLengthForCheckin = minimum;
        stored = cache.SetServerOptions(&changed) == 0;
    }
    context.Disconnect(true);
    return stored;
}

}  // namespace

// One server, one working folder and one add-in session serve all the data rows; they are made in
// initTestCase and kept until cleanupTestCase.
class ZQCheckinCommentTest : public QObject {
    Q_OBJECT

    tmoxtest::TempDir m_dir;
    // Declared after m_dir and so destroyed before it: the server's request record lies in that
    // directory.
    tmoxtest::DevServer m_server;
    // Filled by ZQInitialize and passed to each later call; it stays null when the setup stops
    // earlier.
    void* m_context = nullptr;
    std::string m_work;

    std::string Local(const char* name) const { return m_work + "/" + name; }

private slots:
    void initTestCase() {
        m_work = m_dir.path() + "/work";
        const std::string host = QSysInfo::machineHostName().toStdString();
        std::vector<std::string> seed{"--user", "ann:pw", "--line", "mainline Main", "--line", "repo Main/src",
                                      "--line", "workdiron " + host + " ann Main Main/src " + m_work,
                                      "--fault", "record=" + m_dir.file("requests")};
        // One file for each data row, so no row checks out a file that an earlier row has already
        // checked in.
        for (const char* name : {"a.c", "b.c", "c.c", "d.c"}) {
            seed.push_back("--line");
            seed.push_back(std::string("file Main/src/") + name + " text 1 0 one");
        }
        QVERIFY2(m_server.Start(seed), m_server.error().c_str());
        zazotest::SaveLogin(m_server, "ann", "pw");
        QVERIFY(QDir().mkpath(QString::fromStdString(m_work)));
        QVERIFY(zazotest::MakeWorkingDirectory(QString::fromStdString(m_work), "Main", "Main/src"));
        // Seven lies between the rows' comments: "fixed" has 5 bytes and must be asked about,
        // "fixed the crash" has 15 and must not.
        QVERIFY(RequireCheckinComments(7));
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

    // The host's comment and option text by row; the comment dialog, when
    // it comes, shows the host's comment and is answered with a longer one.
    // The changelist chooser that options of another kind bring is closed.
    void commentAskedOnceAndCheckedIn_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("optionsText");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("warned");
        QTest::newRow("own options, short comment") << "a.c" << "fixed" << "" << 1 << "fixed at last" << false;
        QTest::newRow("options of another kind, short comment")
            << "b.c" << "fixed" << "99;" << 1 << "fixed at last" << true;
        QTest::newRow("options of another kind, long enough")
            << "c.c" << "fixed the crash" << "99;" << 0 << "fixed the crash" << true;
        // With no comment the dialog must still come once, showing an empty text.
        QTest::newRow("options of another kind, no comment")
            << "d.c" << "" << "99;" << 1 << "fixed at last" << true;
    }
    void commentAskedOnceAndCheckedIn() {
        QFETCH(QString, file);
        QFETCH(QString, comment);
        QFETCH(QString, optionsText);
        QFETCH(int, asked);
        QFETCH(QString, sent);
        QFETCH(bool, warned);
        // Branch, repository path and local folder joined by "::", as in "Main::Main/src/a.c::"
        // followed by the work folder. The files array below points into this string, so it has to
        // outlive the calls.
        const std::string name = "Main::Main/src/" + file.toStdString() + "::" + m_work;
        const char* files[] = {name.c_str()};
        QCOMPARE(ZQ(ZQCheckout)(m_context, nullptr, files, 1, "editing", 0, nullptr), int64_t(0));
        QVERIFY(Write(Local(file.toUtf8().constData()), "two"));

        int shown = 0;
        QStringList prefilled;
        tmoxqtest::Driver driver({});
        driver.Otherwise([&](QWidget* modal) {
            const QString kind = modal->metaObject()->className();
            if (kind == "CZazoChangelistSelectionDlg") {
                // Queued, so the handler returns before the dialog closes.
                QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
                return true;
            }
            // Its question: go on outside of any changelist.
            if (qobject_cast<QMessageBox*>(modal) || modal->inherits("CVRMessageBox")) {
                // The ampersand marking a button's shortcut key is dropped before the comparison,
                // so "&Yes" matches too.
                for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
                    if (button->text().remove('&') == "Yes") {
                        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
                        return true;
                    }
                return false;
            }
            if (kind != "CGenericFilesCommentsDlg") return false;
            // Counted on each showing, so a second request for the comment makes the count 2 and
            // fails the row.
            ++shown;
            auto* box = modal->findChild<QTextEdit*>("m_peditComments");
            if (!box) return false;
            // Read before the text is replaced, since this is what the host's comment became in
            // the dialog.
            prefilled << box->toPlainText();
            box->setPlainText("fixed at last");
            QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
            return true;
        });
        const std::string record = m_dir.file("requests");
        // Three rows send the same "fixed at last". Only what the record gains from here on is
        // searched, or an earlier row's check-in could satisfy a later one.
        const size_t before = tmoxtest::TempDir::read(record).size();
        g_textOut.clear();
        // Named variables keep the bytes alive while the add-in holds the constData pointers.
        const QByteArray commentBytes = comment.toUtf8(), optionBytes = optionsText.toUtf8();
        // Starts at -1 so that a call that never ran cannot pass for success.
        int64_t result = -1;
        const QStringList boxes = driver.Run([&] {
            result = ZQ(ZQCheckinAndLinkWithDefect)(m_context, nullptr, files, 1, 1, 7, "127.0.0.1", 80, "Tracker",
                                                    "A summary", "A description", commentBytes.constData(), 0,
                                                    optionBytes.constData());
        });
        QVERIFY2(result == 0, qPrintable(QString::number(result) + " " + TextOut() + " " + boxes.join("|")));
        // No box but the chooser's question.
        QStringList others = boxes;
        // Removes the question if it came but does not demand it, so rows without the chooser pass
        // as well.
        others.removeAll(QStringLiteral("This operation will be completed outside of any changelists. \n\nContinue?"));
        QVERIFY2(others.isEmpty(), qPrintable(others.join("|")));
        QCOMPARE(shown, asked);
        if (asked) QCOMPARE(prefilled, QStringList{comment});
        QCOMPARE(TextOut().contains("The given advanced options are invalid and will be ignored."), warned);
        const std::string requests = tmoxtest::TempDir::read(record).substr(before);
        // The whole text must be found: a check-in that sent just "fixed" would lack the bytes of
        // " at last".
        QVERIFY2(requests.find(Hex(sent.toStdString())) != std::string::npos, qPrintable(sent));
    }

    void cleanupTestCase() {
        // This also runs after a failed setup, when there may be no context to release.
        if (m_context) QCOMPARE(ZQ(ZQUninitialize)(m_context), int64_t(0));
    }
};

TMOX_QTEST_CLASS(ZQCheckinCommentTest)
#include "ZQCheckinComment_test.moc"
