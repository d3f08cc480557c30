// The status words a host draws from, end to end through tmox-devserver: a
// file's local change and its server state in one word, the metadata file's
// own word, the folders that are working directories, the hosts that never
// see a login prompt from a query, and the connection given back each time.
#include <QtTest>

#include <string>
#include <vector>

#include "integration/dialogs/CZazoLoginDlg.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "ZazoServerSession.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using zazotest::FillList;
using zazotest::ServerSession;

namespace {

constexpr long kRecorded = 1700000000;

// work/NAME fetched at version 1 with this text, then edited when asked.
void Fetched(ServerSession& s, const std::string& name, const std::string& text, bool edited) {
    const std::string path = s.dir.write("work/" + name, text);
    tmoxtest::SetFileTime(path, kRecorded);
    CMOXClientHiddenFile metadata{CZQString(s.work.c_str())};
    CVRDateTime when;
    when.SetDateTimeFromSeconds(kRecorded);
    const CZQString version("1");
    QVERIFY(metadata.UpdateServerFileInfo(CZQString(name.c_str()), tmoxtest::FileCRC32(path), when, &version));
    if (!edited) return;
    s.dir.write("work/" + name, text + "and the user's edit\n");
    tmoxtest::SetFileTime(path, kRecorded + 90);
}

}  // namespace

class ZazoStatusQueriesTest : public QObject {
    Q_OBJECT

private slots:
    void fileWords_data() {
        QTest::addColumn<QStringList>("seed");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("viaCache");
        QTest::addColumn<qint64>("word");
        const QString file = "file Main/src/a.txt text 1 0 a\\n";
        QTest::newRow("current, nobody has it") << QStringList{file} << false << false << qint64(0x1);
        QTest::newRow("current, via the cache") << QStringList{file} << false << true << qint64(0x1);
        QTest::newRow("changed, checked out to me")
            << QStringList{file, "checkout ann Main Main/src/a.txt shared /elsewhere"} << true << false
            << qint64(0x1803);
        QTest::newRow("changed, checked out to me, via the cache")
            << QStringList{file, "checkout ann Main Main/src/a.txt shared /elsewhere"} << true << true
            << qint64(0x1803);
        QTest::newRow("mine exclusively")
            << QStringList{file, "checkout ann Main Main/src/a.txt exclusive /elsewhere"} << false << false
            << qint64(0x100B);
        QTest::newRow("changed, checked out by bob")
            << QStringList{file, "checkout bob Main Main/src/a.txt shared /bob"} << true << false << qint64(0x805);
        QTest::newRow("by bob and me")
            << QStringList{file, "checkout bob Main Main/src/a.txt shared /bob",
                           "checkout ann Main Main/src/a.txt shared /elsewhere"}
            << false << false << qint64(0x1013);
        QTest::newRow("removed drops the local change")
            << QStringList{file, "remove Main/src/a.txt"} << true << false << qint64(0x40);
        QTest::newRow("out of date") << QStringList{file, "file Main/src/a.txt text 2 0 a2\\n"} << false << false
                                     << qint64(0x21);
        QTest::newRow("unknown to the server, changed")
            << QStringList{"file Main/src/other.txt text 1 0 o"} << true << false << qint64(0);
    }
    void fileWords() {
        QFETCH(QStringList, seed);
        QFETCH(bool, edited);
        QFETCH(bool, viaCache);
        QFETCH(qint64, word);
        ServerSession s;
        std::vector<std::string> lines;
        for (const QString& line : seed) lines.push_back(line.toStdString());
        QVERIFY(s.Start(lines));
        Fetched(s, "a.txt", "a\n", edited);
        CZQStringList paths;
        FillList(paths, {s.Local("a.txt")});
        int64_t words[1] = {0x7777};
        QCOMPARE(int(s.operations.QueryFileStatus(s.context.get(), nullptr, paths, words, viaCache)), 0);
        QCOMPARE(qint64(words[0]), word);
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    // The metadata file among two files of its folder: exactly 0x81 for it,
    // whatever the server says; the files get theirs from one query.
    void metadataFileAmongItsFiles() {
        ServerSession s;
        QVERIFY(s.Start({"file Main/src/a.txt text 1 0 a\\n", "file Main/src/b.txt text 1 0 b\\n",
                         "file Main/src/b.txt text 2 0 b2\\n", "checkout ann Main Main/src/a.txt shared /elsewhere"}));
        Fetched(s, "a.txt", "a\n", true);
        Fetched(s, "b.txt", "b\n", false);
        CZQStringList paths;
        FillList(paths, {s.Local(".MyMOXServerInfo"), s.Local("a.txt"), s.Local("b.txt"), s.Local("none.txt")});
        int64_t words[4] = {-1, -1, -1, -1};
        QCOMPARE(int(s.operations.QueryFileStatus(s.context.get(), nullptr, paths, words, false)), 0);
        QCOMPARE(qint64(words[0]), qint64(0x81));
        // The recorded versions travel in step with the paths (the metadata
        // file's empty): only b.txt, recorded at 1 with 2 the tip, is out of date.
        QCOMPARE(qint64(words[1]), qint64(0x1803));
        QCOMPARE(qint64(words[2]), qint64(0x21));
        QCOMPARE(qint64(words[3]), qint64(0));
        QCOMPARE(s.UseCount(), s.restingUseCount);

        // A path outside every working directory travels without a branch
        // and keeps its local bits only; an empty list asks and answers 0.
        FillList(paths, {QString::fromStdString(s.dir.write("loose/x.txt", "x")), s.Local("b.txt")});
        QCOMPARE(int(s.operations.QueryFileStatus(s.context.get(), nullptr, paths, words, true)), 0);
        QCOMPARE(qint64(words[0]), qint64(0));
        QCOMPARE(qint64(words[1]), qint64(0x21));
        // Only such paths, one or two: no branch resolves at all, and the
        // query still answers 0 with their local bits.
        for (const QStringList& loose :
             {QStringList{QString::fromStdString(s.dir.write("loose/x.txt", "x"))},
              QStringList{QString::fromStdString(s.dir.write("loose/x.txt", "x")),
                          QString::fromStdString(s.dir.write("loose/y.txt", "y"))}}) {
            FillList(paths, loose);
            words[0] = words[1] = 0;
            QCOMPARE(int(s.operations.QueryFileStatus(s.context.get(), nullptr, paths, words, true)), 0);
            QCOMPARE(qint64(words[0]), qint64(0));
            if (loose.size() > 1) QCOMPARE(qint64(words[1]), qint64(0));
        }
        FillList(paths, {});
        int64_t untouched = 0x55;
        QCOMPARE(int(s.operations.QueryFileStatus(s.context.get(), nullptr, paths, &untouched, false)), 0);
        QCOMPARE(qint64(untouched), qint64(0x55));
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    // The two drawing hosts never get a login prompt from a query; others
    // do. A failed connect leaves the caller's words as they were.
    void loginPromptByHost_data() {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<bool>("prompted");
        QTest::newRow("Finder") << "Mac OS X Finder Integration" << false;
        QTest::newRow("Windows shell") << "Windows Shell Integration" << false;
        QTest::newRow("Finder in other case") << "mac os x finder integration" << true;
        QTest::newRow("Eclipse") << "Eclipse" << true;
    }
    void loginPromptByHost() {
        QFETCH(QString, caller);
        QFETCH(bool, prompted);
        ServerSession s;
        QVERIFY(s.Start({"file Main/src/a.txt text 1 0 a\\n"}, caller.toUtf8().constData(), false));
        zazotest::SaveLogin(s.server, "ann", "not the password");
        CZQStringList paths;
        FillList(paths, {s.Local("a.txt")});
        int64_t words[1] = {0x800};
        bool shown = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoLoginDlg>([&](CZazoLoginDlg& dialog) {
            shown = true;
            dialog.reject();
        })});
        uint8_t status = 0;
        driver.Run([&] { status = s.operations.QueryFileStatus(s.context.get(), nullptr, paths, words, false); });
        QVERIFY(status != 0);
        QCOMPARE(shown, prompted);
        QCOMPARE(qint64(words[0]), qint64(0x800));
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    // Bit 0x1 added for a folder with a metadata file; the caller's other
    // bits kept; an empty path untouched.
    void folderWords() {
        ServerSession s;
        QVERIFY(s.Start({}));
        s.dir.write("plain/x.txt", "x");
        CZQStringList folders;
        FillList(folders, {QString::fromStdString(s.work), QString::fromStdString(s.dir.path() + "/plain"), "",
                           QString::fromStdString(s.dir.path() + "/missing")});
        int64_t words[4] = {0x10, 0x10, 0x10, 0x10};
        QCOMPARE(int(s.operations.QueryDirStatus(s.context.get(), nullptr, folders, words, true)), 0);
        QCOMPARE(qint64(words[0]), qint64(0x11));
        QCOMPARE(qint64(words[1]), qint64(0x10));
        QCOMPARE(qint64(words[2]), qint64(0x10));
        QCOMPARE(qint64(words[3]), qint64(0x10));
        QCOMPARE(s.UseCount(), s.restingUseCount);
        // No server: the connect's status, nothing set, nothing to give back.
        s.server.Stop();
        s.context = std::make_unique<CConnectionContext>(CZQString("Eclipse"), false);
        int64_t kept[1] = {0x10};
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoLoginDlg>([](CZazoLoginDlg& dialog) { dialog.reject(); })});
        uint8_t status = 0;
        driver.Run([&] { status = s.operations.QueryDirStatus(s.context.get(), nullptr, folders, kept, false); });
        QVERIFY(status != 0);
        QCOMPARE(qint64(kept[0]), qint64(0x10));
        QCOMPARE(s.UseCount(), 0);
    }

    void noContext() {
        zazotest::TestAdapter operations;
        CZQStringList paths;
        FillList(paths, {"/tmp/a.txt"});
        int64_t words[1] = {3};
        QCOMPARE(int(operations.QueryFileStatus(nullptr, nullptr, paths, words, false)), 71);
        QCOMPARE(int(operations.QueryDirStatus(nullptr, nullptr, paths, words, false)), 71);
        QCOMPARE(qint64(words[0]), qint64(3));
    }
};

TMOX_QTEST_CLASS(ZazoStatusQueriesTest)
#include "ZazoStatusQueries_test.moc"
