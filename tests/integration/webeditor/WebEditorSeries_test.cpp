// The web editor's series of calls against the devserver: a get series asks
// its options once (until a capability test ends the series), a put series
// asks one comment for all its new folders, an empty put series ends
// without a dialog, and a mainline's root folder is never created.
#include <QTextEdit>
#include <QtTest>

#include <string>
#include <vector>

#include "WebEditorSite.h"
#include "integration/dialogs/CZazoUndoCheckoutDlg.h"
#include "integration/dialogs/CZazoRemoveFilesReposDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "support/qt/QtTestMain.h"

namespace {

using webeditortest::ClickOK;
using webeditortest::SlotArray;

// A step that counts the option dialogs of the class and accepts them.
template <class Dialog>
tmoxqtest::Step CountOK(int& shown) {
    return tmoxqtest::On<Dialog>([&shown](Dialog& dialog) {
        ++shown;
        dialog.m_buttonOK->click();
    });
}

// The editor's error message as its two entry points give it: the length
// (0 for none) and the text read into a buffer of that length.
QString ErrorMessage(CCommandAndControl_mdw& adapter, CConnectionContext* site) {
    const int length = adapter.SCS_GetErrorMessageLength(site);
    if (length <= 0) return QString();
    std::vector<char> buffer(static_cast<size_t>(length), '\x7f');
    int size = length;
    if (!adapter.SCS_GetErrorMessage(site, buffer.data(), &size)) return QStringLiteral("<refused>");
    return QString::fromUtf8(buffer.data());
}

class WebEditorSeriesTest : public QObject, public webeditortest::Site {
    Q_OBJECT

private slots:
    void cleanup() { m_server.Stop(); }

    // Three gets in one series: the first asks, the second reuses its
    // options; a capability test in between makes the third ask again.
    void getSeriesAsksOnce() {
        QVERIFY(StartSite({"file Main/src/c.html text 1 1000 c", "file Main/src/d.html text 1 1000 d"}, true));
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        int shown = 0;
        std::vector<bool> got;
        tmoxqtest::Driver driver({CountOK<CZazoGetFilesDlg>(shown), CountOK<CZazoGetFilesDlg>(shown)});
        driver.Run([&] {
            uint8_t status = 71;
            adapter.SCS_BeforeGet(site, status);
            for (const char* name : {"b.html", "c.html", "d.html"}) {
                const std::vector<char> local = SlotArray({Local(name)});
                const std::vector<char> remote = SlotArray({std::string("Main/src/") + name});
                got.push_back(adapter.SCS_Get(site, remote.data(), local.data(), 1, status));
                if (got.size() == 2) {
                    QVERIFY(adapter.SCS_canGet(site, remote.data(), local.data(), 1, status));
                    QCOMPARE(shown, 1);
                }
            }
            adapter.SCS_AfterGet(site, status);
        });
        QVERIFY(driver.Done());
        QCOMPARE(shown, 2);
        QCOMPARE(got, (std::vector<bool>{true, true, true}));
        QCOMPARE(tmoxtest::TempDir::read(Local("c.html")), std::string("c"));
        QCOMPARE(tmoxtest::TempDir::read(Local("d.html")), std::string("d"));
        uint8_t status = 0;
        adapter.SCS_Disconnect(site, status);
    }

    // New folders of one put series share the comment of the first one's
    // dialog, an empty one when that dialog is closed without OK; a folder
    // the server has already counts as made. An empty end of the series
    // shows nothing.
    void putSeriesMakesFoldersWithOneComment_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("OK") << true;
        QTest::newRow("closed without OK") << false;
    }
    void putSeriesMakesFoldersWithOneComment() {
        QFETCH(bool, accept);
        tmoxtest::TempDir recordDir;
        const std::string record = recordDir.file("requests");
        QVERIFY(StartSite({}, false, {"--fault", "record=" + record}));
        // The entry points' hold on the hosted application loads the icons.
        MOXLoadAllResources();
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        int shown = 0;
        std::vector<bool> made;
        bool ended = false;
        QString title;
        bool creationIcon = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CGenericFilesCommentsDlg>([&](CGenericFilesCommentsDlg& dialog) {
            ++shown;
            title = dialog.windowTitle();
            creationIcon = g_ppixmapCreateRepo &&
                           dialog.windowIcon().pixmap(g_ppixmapCreateRepo->size()).toImage().convertToFormat(
                               QImage::Format_ARGB32) ==
                               g_ppixmapCreateRepo->toImage().convertToFormat(QImage::Format_ARGB32);
            dialog.m_peditComments->setPlainText("new pages");
            if (accept) dialog.m_buttonOK->click();
            else dialog.reject();
        })});
        const QStringList messages = driver.Run([&] {
            uint8_t status = 71;
            adapter.SCS_BeforePut(site, status);
            for (const char* folder : {"Main/src/pages", "Main/src/pages/old", "Main/src/sub"})
                made.push_back(adapter.SCS_NewFolder(site, folder, status));
            ended = adapter.SCS_AfterPut(site, status);
        });
        QVERIFY(driver.Done());
        QVERIFY(messages.isEmpty());
        QCOMPARE(shown, 1);
        QCOMPARE(title, QStringLiteral("Create repository comment"));
        QVERIFY(creationIcon);
        QCOMPARE(made, (std::vector<bool>{true, true, true}));
        QVERIFY(ended);
        QVERIFY(ServerHas("Main/src", "pages"));
        QVERIFY(ServerHas("Main/src/pages", "old"));
        // The text typed goes with the folders only when OK took it.
        const std::string typed = QByteArray("new pages").toHex().toStdString();
        QCOMPARE(tmoxtest::TempDir::read(record).find(typed) != std::string::npos, accept);
        uint8_t status = 0;
        adapter.SCS_Disconnect(site, status);
    }

    // The error message after each call of a series is that call's own,
    // never an earlier call's: an undo of three check-outs and a delete of
    // three files, the first and last of each refused with texts of their
    // own, each followed by a call that succeeds; the file between the
    // refused ones is undone and removed.
    void errorMessageIsTheLastCallsOwn() {
        QVERIFY(StartSite({"file Main/src/c.html text 1 1000 c", "refuse 1578 Main/src/a.html Kept for the launch.",
                           "refuse 1578 Main/src/c.html Held by the build.",
                           "refuse 1571:5 Main/src/a.html Pinned by the home page.",
                           "refuse 1571:5 Main/src/c.html Shared with the shop."},
                          true));
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        QVERIFY(QFile::remove(QString::fromStdString(Local("a.html"))));  // the site's own copy, edited
        QVERIFY(GetHere(adapter, site, {"a.html", "b.html", "c.html"}));
        for (const char* name : {"a.html", "b.html", "c.html"}) QVERIFY(CheckOutHere(adapter, site, name));
        const std::vector<char> local = SlotArray({Local("a.html"), Local("b.html"), Local("c.html")});
        const std::vector<char> remote = SlotArray({"Main/src/a.html", "Main/src/b.html", "Main/src/c.html"});
        uint8_t status = 71, results[3] = {7, 7, 7};
        bool ok = true;
        tmoxqtest::Driver undo({ClickOK<CZazoUndoCheckoutDlg>()});
        undo.Run([&] { ok = adapter.SCS_UndoCheckout(site, remote.data(), local.data(), results, 3, status); });
        QVERIFY(undo.Done());
        QVERIFY(!ok);
        QCOMPARE(ErrorMessage(adapter, site),
                 QString("Error on Undo Check Out with file \"Main/src/c.html\": Held by the build."));
        QCOMPARE(ServerState(adapter, site, "b.html"), QString("1"));
        QCOMPARE(ServerState(adapter, site, "a.html"), QString("1 ann"));

        // A check-out and its undo that succeed leave no message behind.
        QVERIFY(CheckOutHere(adapter, site, "b.html"));
        QCOMPARE(ErrorMessage(adapter, site), QString());
        const std::vector<char> oneLocal = SlotArray({Local("b.html")});
        const std::vector<char> oneRemote = SlotArray({"Main/src/b.html"});
        tmoxqtest::Driver again({ClickOK<CZazoUndoCheckoutDlg>()});
        again.Run([&] { ok = adapter.SCS_UndoCheckout(site, oneRemote.data(), oneLocal.data(), results, 1, status); });
        QVERIFY(again.Done());
        QVERIFY(ok);
        QCOMPARE(ErrorMessage(adapter, site), QString());

        tmoxqtest::Driver remove({ClickOK<CZazoRemoveFilesReposDlg>(), tmoxqtest::Answer("&Remove"),
                                  tmoxqtest::Answer("&Skip"), tmoxqtest::Answer("&Skip")});
        const QStringList boxes = remove.Run([&] { ok = adapter.SCS_Delete(site, remote.data(), 3, status); });
        QVERIFY(remove.Done());
        QCOMPARE(boxes.mid(1), (QStringList{"Error removing file \"a.html\": Pinned by the home page.",
                                            "Error removing file \"c.html\": Shared with the shop."}));
        QCOMPARE(ErrorMessage(adapter, site),
                 QString("Error on Remove with file \"Main/src/c.html\": Shared with the shop."));
        QVERIFY(!ServerHas("Main/src", "b.html"));
        QVERIFY(ServerHas("Main/src", "a.html"));

        // A get that succeeds leaves no message behind.
        QVERIFY(GetHere(adapter, site, {"c.html"}));
        QCOMPARE(ErrorMessage(adapter, site), QString());
        adapter.SCS_Disconnect(site, status);
    }

    // A mainline's root folder is refused with the system's text, before
    // any dialog or connection.
    void rootFolderIsNeverCreated() {
        QVERIFY(StartSite());
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        uint8_t status = 71;
        tmoxqtest::Driver driver({});
        bool made = true;
        const QStringList messages = driver.Run([&] { made = adapter.SCS_NewFolder(site, "Main", status); });
        QVERIFY(!made);
        QCOMPARE(int(status), 71);
        QVERIFY(messages.isEmpty());
        QCOMPARE(QString(site->GetLastErrorMessage().GetSafeStringPtr()),
                 QString("Cannot create root repository \"Main\" for branch \"Main\". This must be done manually."));
        adapter.SCS_Disconnect(site, status);
    }
};

}  // namespace

TMOX_QTEST_CLASS(WebEditorSeriesTest)
#include "WebEditorSeries_test.moc"
