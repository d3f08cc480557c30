// The web editor's series of calls against the devserver: a get series asks
// its options once (until a capability test ends the series), a put series
// asks one comment for all its new folders, an empty put series ends
// without a dialog, and a mainline's root folder is never created.
#include <QTextEdit>
#include <QtTest>

#include <string>
#include <vector>

#include "WebEditorSite.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "support/qt/QtTestMain.h"

namespace {

using webeditortest::SlotArray;

// A step that counts the option dialogs of the class and accepts them.
template <class Dialog>
tmoxqtest::Step CountOK(int& shown) {
    return tmoxqtest::On<Dialog>([&shown](Dialog& dialog) {
        ++shown;
        dialog.m_buttonOK->click();
    });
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
    // dialog; a folder the server has already counts as made. An empty end
    // of the series shows nothing.
    void putSeriesMakesFoldersWithOneComment() {
        QVERIFY(StartSite());
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        int shown = 0;
        std::vector<bool> made;
        bool ended = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CGenericFilesCommentsDlg>([&shown](CGenericFilesCommentsDlg& dialog) {
            ++shown;
            dialog.m_peditComments->setPlainText("new pages");
            dialog.m_buttonOK->click();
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
        QCOMPARE(made, (std::vector<bool>{true, true, true}));
        QVERIFY(ended);
        QVERIFY(ServerHas("Main/src", "pages"));
        QVERIFY(ServerHas("Main/src/pages", "old"));
        uint8_t status = 0;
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
