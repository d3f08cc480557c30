// The web editor's operations that replace or remove the local copy of a
// file (get, undo check-out, delete), for each state of the copy: edited
// or not, writable or not. What the user changed survives.
#include <QFile>
#include <QtTest>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "WebEditorSite.h"
#include "integration/dialogs/CZazoRemoveFilesReposDlg.h"
#include "integration/dialogs/CZazoUndoCheckoutDlg.h"
#include "support/qt/QtTestMain.h"

namespace {

using webeditortest::ClickOK;
using webeditortest::SlotArray;

bool Writable(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR);
}

class WebEditorLocalFilesTest : public QObject, public webeditortest::Site {
    Q_OBJECT

    // The copy of b.html got (and checked out when asked), then put in the
    // state of the row; its text afterwards.
    std::string Prepare(CCommandAndControl_mdw& adapter, CConnectionContext* site, bool checkedOut, bool edited,
                        bool writable) {
        if (!GetHere(adapter, site, {"b.html"})) return "<not got>";
        if (checkedOut && !CheckOutHere(adapter, site, "b.html")) return "<not checked out>";
        const std::string path = Local("b.html");
        ::chmod(path.c_str(), 0644);
        if (edited) m_dir->write("site/b.html", "the user's own work\n");
        ::chmod(path.c_str(), writable ? 0644 : 0444);
        return tmoxtest::TempDir::read(path);
    }

private slots:
    void cleanup() { m_server.Stop(); }

    // Get, undo check-out and delete of b.html (the server holds version
    // 2) for each state of the local copy.
    void localCopyStates_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("writable");
        for (const char* operation : {"get", "undo", "delete"})
            for (int edited = 0; edited < 2; ++edited)
                for (int writable = 0; writable < 2; ++writable)
                    QTest::newRow(qPrintable(QString("%1, %2, %3")
                                                 .arg(operation)
                                                 .arg(edited ? "edited" : "unedited")
                                                 .arg(writable ? "writable" : "read-only")))
                        << operation << bool(edited) << bool(writable);
    }
    void localCopyStates() {
        QFETCH(QString, operation);
        QFETCH(bool, edited);
        QFETCH(bool, writable);
        QVERIFY(StartSite({"file Main/src/b.html text 2 2000 b two"}, true));
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        const std::string before = Prepare(adapter, site, operation == "undo", edited, writable);
        QVERIFY(before[0] != '<');
        const std::vector<char> local = SlotArray({Local("b.html")});
        const std::vector<char> remote = SlotArray({"Main/src/b.html"});
        uint8_t status = 255, results[1] = {7};
        bool ok = false;
        QStringList messages;
        if (operation == "get") {
            tmoxqtest::Driver driver({webeditortest::ClickOK<CZazoGetFilesDlg>()});
            messages = driver.Run([&] {
                adapter.SCS_BeforeGet(site, status);
                ok = adapter.SCS_Get(site, remote.data(), local.data(), 1, status);
                adapter.SCS_AfterGet(site, status);
            });
        } else if (operation == "undo") {
            tmoxqtest::Driver driver({ClickOK<CZazoUndoCheckoutDlg>()});
            messages = driver.Run([&] { ok = adapter.SCS_UndoCheckout(site, remote.data(), local.data(), results, 1, status); });
        } else {
            tmoxqtest::Driver driver({ClickOK<CZazoRemoveFilesReposDlg>(), tmoxqtest::Answer("&Remove")});
            messages = driver.Run([&] { ok = adapter.SCS_Delete(site, remote.data(), 1, status); });
        }
        const std::string after = tmoxtest::TempDir::read(Local("b.html"));
        QVERIFY(QFile::exists(QString::fromStdString(Local("b.html"))));
        if (operation == "get") {
            // An edited copy is not replaced: the get of it fails.
            QCOMPARE(ok, !edited);
            QCOMPARE(after, edited ? before : std::string("b two"));
        } else if (operation == "undo") {
            // An unedited copy's check-out ends. For an edited one the user
            // is asked first; declined (the driver's answer), the copy and
            // the check-out stay, and the file is not reported undone.
            QVERIFY(ok);
            QCOMPARE(after, edited ? before : std::string("b two"));
            QCOMPARE(messages.size(), edited ? 1 : 0);
            if (edited) QVERIFY(messages[0].startsWith("The following file has been changed locally:"));
            QCOMPARE(int(results[0]), edited ? 0 : 1);
            QCOMPARE(ServerState(adapter, site, "b.html"), QString(edited ? "2 ann" : "2"));
        } else {
            // Removed on the server only: the local copy stays as it was.
            QVERIFY(ok);
            QVERIFY(messages.contains("Are you sure you want to remove the selected items?"));
            QCOMPARE(after, before);
            QCOMPARE(Writable(Local("b.html")), writable);
            QVERIFY(!ServerHas("Main/src", "b.html"));
        }
        adapter.SCS_Disconnect(site, status);
    }

    // An undo of two check-outs where the user keeps the edited one: only
    // the other is reported undone, and only its check-out ends.
    void undoReportsOnlyTheFilesUndone() {
        QVERIFY(StartSite({"file Main/src/c.html text 1 1000 c"}, true));
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        QVERIFY(GetHere(adapter, site, {"b.html", "c.html"}));
        QVERIFY(CheckOutHere(adapter, site, "b.html"));
        QVERIFY(CheckOutHere(adapter, site, "c.html"));
        m_dir->write("site/b.html", "the user's own work\n");
        const std::vector<char> local = SlotArray({Local("b.html"), Local("c.html")});
        const std::vector<char> remote = SlotArray({"Main/src/b.html", "Main/src/c.html"});
        uint8_t status = 71, results[2] = {7, 7};
        bool ok = false;
        tmoxqtest::Driver driver({ClickOK<CZazoUndoCheckoutDlg>()});
        driver.Run([&] { ok = adapter.SCS_UndoCheckout(site, remote.data(), local.data(), results, 2, status); });
        QVERIFY(ok);
        QCOMPARE(int(results[0]), 0);
        QCOMPARE(int(results[1]), 1);
        QCOMPARE(tmoxtest::TempDir::read(Local("b.html")), std::string("the user's own work\n"));
        QCOMPARE(ServerState(adapter, site, "b.html"), QString("1 ann"));
        QCOMPARE(ServerState(adapter, site, "c.html"), QString("1"));
        adapter.SCS_Disconnect(site, status);
    }
};

}  // namespace

TMOX_QTEST_CLASS(WebEditorLocalFilesTest)
#include "WebEditorLocalFiles_test.moc"
