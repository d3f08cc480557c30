// The web editor's site through the stand-in editor (a program without Qt
// that loads the shared library) against the devserver: connecting a site,
// the root folder and folder lists with the editor's buffers, the old
// settings form, put series of new and existing files (and their files made
// writable), and the dialogs of
// delete, new folder and rename answered (or cancelled) by the dialog driver.
#include <QDialog>
#include <QProcess>
#include <QTimer>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QtTest>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "integration/core/ZazoTrace.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "integration/webeditor/ZazoHFSPaths.h"
#include "records/CMOXFileListObj.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "integration/dialogs/CZazoCheckoutFilesDlg.h"
#include "integration/dialogs/CZazoAddFilesDlg.h"
#include "integration/dialogs/CZazoCheckInDlg.h"
#include "integration/dialogs/CZazoGetFilesDlg.h"
#include "integration/dialogs/CZazoUndoCheckoutDlg.h"
#include "integration/dialogs/CZazoRemoveFilesReposDlg.h"
#include "integration/webeditor/CCommandAndControl_mdw.h"
#include "WebEditorSite.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using webeditortest::ClickOK;
using webeditortest::Output;
using webeditortest::SlotArray;
using zazotest::SaveLogin;

constexpr uint16_t kRenameRequest = 1623;

class WebEditorSiteTest : public QObject, public webeditortest::Site {
    Q_OBJECT

private slots:
    void cleanup() { m_server.Stop(); }

    void colonPathsBecomePosixPaths_data() {
        QTest::addColumn<QString>("hfs");
        QTest::addColumn<QString>("posix");
        QTest::addColumn<bool>("converts");
        QTest::newRow("boot volume") << "Macintosh HD:Users:ann:site:a.html" << "/Users/ann/site/a.html" << true;
        QTest::newRow("other volume") << "Web:site:a.html" << "/Volumes/Web/site/a.html" << true;
        QTest::newRow("slash inside a name") << "Macintosh HD:a/b.html" << "/a:b.html" << true;
        QTest::newRow("folder") << "Macintosh HD:site:" << "/site" << true;
        QTest::newRow("posix path stays") << "/Users/ann/a.html" << "" << false;
        QTest::newRow("relative colon path stays") << ":site:a.html" << "" << false;
        // Names that would step elsewhere as POSIX components: not converted.
        QTest::newRow("dot-dot name") << "Macintosh HD:Users:ann:site:..:..:etc:passwd" << "" << false;
        QTest::newRow("dot-dot at the end") << "Macintosh HD:site:..:" << "" << false;
        QTest::newRow("dot name") << "Web:.:a.html" << "" << false;
        QTest::newRow("dot-dot volume") << "..:etc:passwd" << "" << false;
        QTest::newRow("three dots are a name") << "Macintosh HD:...:a" << "/.../a" << true;
        QTest::newRow("slash inside the volume's name") << "../etc:passwd" << "/Volumes/..:etc/passwd" << true;
        QTest::newRow("slash and dots inside a name") << "Macintosh HD:a/..:b" << "/a:../b" << true;
    }
    void colonPathsBecomePosixPaths() {
        QFETCH(QString, hfs);
        QFETCH(QString, posix);
        QFETCH(bool, converts);
        std::string out;
        QCOMPARE(ZazoHFSToPosix(hfs.toStdString(), out), converts);
        if (converts) QCOMPARE(QString::fromStdString(out), posix);
    }

    // Results of a volume "V" (11 bytes of "/Volumes/V/" before the name)
    // at the slot's limit of 1023 bytes, and one byte past it (cut).
    void convertedSlotsStayInsideTheirSlots_data() {
        QTest::addColumn<int>("nameBytes");
        QTest::addColumn<int>("resultBytes");
        QTest::newRow("at the limit") << 1012 << 1023;
        QTest::newRow("one past") << 1013 << 1023;
    }
    void convertedSlotsStayInsideTheirSlots() {
        QFETCH(int, nameBytes);
        QFETCH(int, resultBytes);
        const std::string hfs = "V:" + std::string(static_cast<size_t>(nameBytes), 'x');
        std::vector<char> source(1024, 0), target(1024 + 16, '#');
        std::memcpy(source.data(), hfs.data(), hfs.size());
        ConvertHFSPathToPosixPath(source.data(), target.data(), 1, 1024);
        QCOMPARE(static_cast<int>(std::strlen(target.data())), resultBytes);
        QCOMPARE(std::string(target.data(), 11), std::string("/Volumes/V/"));
        QCOMPARE(target[1024], '#');
    }

    void siteFoldersAndFeatures() {
        QVERIFY(StartSite());
        const Output out = Host({"basics", "Site"});
        QCOMPARE(out.at("features"), std::string("6"));
        QCOMPARE(out.at("canConnect"), std::string("1"));
        QCOMPARE(out.at("isConnected.null"), std::string("0"));
        QCOMPARE(out.at("errorLength.null"), std::string("-1"));
        QCOMPARE(out.at("agent.name"), std::string("Tavrin MOX"));
        QCOMPARE(out.at("agent.version"), std::string("2018.2.0 Build 06 (Mac OS X/Intel 64)"));
        QCOMPARE(out.at("connect"), std::string("1"));
        QCOMPARE(out.at("connect.same"), std::string("1"));
        QCOMPARE(out.at("isConnected"), std::string("1"));
        // The root folder: a buffer one byte longer than the path holds it
        // whole, one as long as the path cuts its last byte.
        QCOMPARE(out.at("rootLength"), std::string("8"));
        QCOMPARE(out.at("root.whole"), std::string("Main/src"));
        QCOMPARE(out.at("root.cut"), std::string("Main/sr"));
        QCOMPARE(out.at("root.guard"), std::string("1"));
        // Three children; room for two fills two and leaves the third record.
        QCOMPARE(out.at("folderLength"), std::string("3"));
        QCOMPARE(out.at("folderList"), std::string("1"));
        QCOMPARE(out.at("item2.untouched"), std::string("1"));
        QCOMPARE(out.at("folderLength.empty"), std::string("-1"));
        QCOMPARE(out.at("itemExists"), std::string("1"));
        QCOMPARE(out.at("itemExists.missing"), std::string("0"));
        QCOMPARE(out.at("checkoutName"), std::string("1"));
        QCOMPARE(out.at("checkoutName.name"), std::string("ann"));
        QCOMPARE(out.at("checkoutName.guard"), std::string("1"));
        QCOMPARE(out.at("numCheckedOut"), std::string("0"));
        QCOMPARE(out.at("renameAcross"), std::string("0"));
        QCOMPARE(out.at("canHistory.one"), std::string("1"));
        QCOMPARE(out.at("canHistory.two"), std::string("0"));
        QCOMPARE(out.at("canDifferences.file"), std::string("1"));
        QCOMPARE(out.at("canDifferences.folder"), std::string("0"));
        QCOMPARE(out.at("canAnnotate.two"), std::string("0"));
        QCOMPARE(out.at("canProperties.one"), std::string("1"));
        QCOMPARE(out.at("canChangelists"), std::string("1"));
        QCOMPARE(out.at("canChangelists.none"), std::string("0"));
        QCOMPARE(out.at("canLaunch"), std::string("1"));
        QCOMPARE(out.at("history.null"), std::string("0"));
        QCOMPARE(out.at("canGet.null"), std::string("0"));
        QCOMPARE(out.at("canGet"), std::string("1"));
        QCOMPARE(out.at("disconnect"), std::string("1"));
        for (const auto& [key, value] : out) qInfo("%s=%s", key.c_str(), value.c_str());
    }

    // The put series of a new file in the editor's colon form: the add
    // dialog accepted adds it; cancelled, nothing is added.
    void putSeriesAddsNewFiles_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("added");
        QTest::newRow("accepted") << "CZazoAddFilesDlg\taccept\n" << true;
        QTest::newRow("cancelled") << "CZazoAddFilesDlg\treject\n" << false;
    }
    void putSeriesAddsNewFiles() {
        QFETCH(QString, script);
        QFETCH(bool, added);
        QVERIFY(StartSite());
        QVERIFY(!ServerHas("Main/src", "new.html"));
        const Output out = Host({"put", "Site", QString::fromStdString(Hfs("new.html")), "Main/src/new.html"},
                                script.toStdString());
        for (const auto& [key, value] : out) qInfo("%s=%s", key.c_str(), value.c_str());
        QCOMPARE(out.at("driver"), std::string("0"));
        QCOMPARE(out.at("put"), std::string("1"));
        QCOMPARE(out.at("afterPut"), std::string(added ? "1" : "0"));
        QCOMPARE(ServerHas("Main/src", "new.html"), added);
    }

    // A put series asked to make its files writable gives each its owner's
    // write bit and keeps its other bits (no execute bit added, the group's
    // and others' read kept); the file's bytes stay.
    void putSeriesMakesFilesWritable_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("read-only for all") << 0444 << 0644;
        QTest::newRow("the owner's read only") << 0400 << 0600;
        QTest::newRow("executable, read-only") << 0555 << 0755;
        QTest::newRow("writable already") << 0640 << 0640;
    }
    void putSeriesMakesFilesWritable() {
        QFETCH(int, before);
        QFETCH(int, after);
        QVERIFY(StartSite());
        const std::string path = Local("new.html");
        QVERIFY(::chmod(path.c_str(), static_cast<mode_t>(before)) == 0);
        const Output out = Host({"putwritable", "Site", QString::fromStdString(Hfs("new.html")), "Main/src/new.html"},
                                "CZazoAddFilesDlg\treject\n");
        QCOMPARE(out.at("put"), std::string("1"));
        struct stat st;
        QVERIFY(::stat(path.c_str(), &st) == 0);
        QCOMPARE(static_cast<int>(st.st_mode & 07777), after);
        QCOMPARE(tmoxtest::TempDir::read(path), std::string("new\n"));
        ::chmod(path.c_str(), 0644);
    }

    // The remove dialog cancelled: nothing is removed and the call fails.
    void deleteThroughTheRemoveDialog_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("removed");  // (no row removes yet)
        QTest::newRow("cancelled") << "*\treject\n" << false;
    }
    void deleteThroughTheRemoveDialog() {
        QFETCH(QString, answer);
        QFETCH(bool, removed);
        QVERIFY(StartSite());
        const Output out = Host({"delete", "Site", "Main/src/a.html"}, answer.toStdString());
        for (const auto& [key, value] : out) qInfo("%s=%s", key.c_str(), value.c_str());
        qInfo("messages: %s", Messages().c_str());
        QCOMPARE(out.at("driver"), std::string("0"));
        QCOMPARE(out.at("delete"), std::string(removed ? "1" : "0"));
        QCOMPARE(ServerHas("Main/src", "a.html"), !removed);
    }

    // In the library's own process (the driver does not reach the remove
    // confirmation): the accepted remove dialog and its confirmation remove
    // the file.
    void acceptedDeleteRemovesTheFile() {
        QVERIFY(StartSite());
        CCommandAndControl_mdw adapter;
        uint8_t status = 71;
        char name[64], version[64], description[64];
        adapter.SCS_GetAgentInfo(name, version, description, "Dreamweaver 4.0 [en]", status);
        void* site = nullptr;
        QVERIFY(adapter.SCS_Connect(&site, "Site", status));
        char slot[1024] = "Main/src/a.html";
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoRemoveFilesReposDlg>(
                                      [](CZazoRemoveFilesReposDlg& dialog) { dialog.m_buttonOK->click(); }),
                                  tmoxqtest::Answer("&Remove")});
        bool removed = false;
        driver.Run([&] { removed = adapter.SCS_Delete(static_cast<CConnectionContext*>(site), slot, 1, status); });
        QVERIFY(driver.Done());
        QVERIFY(removed);
        QCOMPARE(int(status), 0);
        QVERIFY(!ServerHas("Main/src", "a.html"));
        adapter.SCS_Disconnect(static_cast<CConnectionContext*>(site), status);
    }

    // A site whose settings hold the seven fields of the old form shows what
    // they held (the password hidden) before the folder is looked up.
    void oldSettingsFormIsConvertedOnConnect_data() {
        QTest::addColumn<QString>("separator");
        QTest::newRow("arrows") << "<->";
        QTest::newRow("dash") << "-";
    }
    void oldSettingsFormIsConvertedOnConnect() {
        QFETCH(QString, separator);
        QVERIFY(StartSite());
        const std::string sep = separator.toStdString();
        const std::string old = "devhost" + sep + "4900" + sep + "ann" + sep + "xyz" + sep + "unused" + sep + "Main" +
                                sep + "Main/src";
        QVERIFY(WriteZazoDWRegistrySettings("Site", old.c_str()));
        CCommandAndControl_mdw adapter;
        uint8_t status = 71;
        void* site = nullptr;
        tmoxqtest::Driver driver({});
        bool connected = false;
        const QStringList shown = driver.Run([&] { connected = adapter.SCS_Connect(&site, "Site", status); });
        QVERIFY(connected);
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.value(0),
                 QString("The following Tavrin MOX information is associated with this site: \n\nServer: "
                         "devhost:4900\nLogin: ann:<password hidden>\nBranch:Main\nRepository:Main/src.\n\n"
                         "Connection and branch/repository information is now retrieved from the local system.\nThe "
                         "repository's working directory will be automatically associated with this site."));
        // The devserver names no working directory for the repository: the
        // conversion says so and is tried again at the next connection.
        QCOMPARE(shown.value(1),
                 QString("The conversion could not be completed because a Tavrin MOX working directory is not set. "
                         "To set the working directory edit the site, select the Remote Info category, and click the "
                         "Settings button to configure the Tavrin MOX connection."));
        adapter.SCS_Disconnect(static_cast<CConnectionContext*>(site), status);
    }

    // Each file of a put goes its own way: the one the server holds waits for
    // check-in, the new one for adding; a pair put twice waits once; the
    // working-directory metadata file is never put.
    void putDecidesPerFile() {
        QVERIFY(StartSite());
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        uint8_t status = 71;
        const std::vector<char> local = SlotArray({m_work + "/new.html", m_work + "/a.html", m_work + "/new.html"});
        const std::vector<char> remote = SlotArray({"Main/src/new.html", "Main/src/a.html", "Main/src/new.html"});
        QVERIFY(adapter.SCS_Put(site, local.data(), remote.data(), 3, status));
        QCOMPARE(int(status), 0);
        QCOMPARE(adapter.AddQueue().size(), size_t(1));
        QCOMPARE(QString(adapter.AddQueue()[0].second.GetSafeStringPtr()), QString("Main/src/new.html"));
        QCOMPARE(adapter.CheckinQueue().size(), size_t(1));
        QCOMPARE(QString(adapter.CheckinQueue()[0].second.GetSafeStringPtr()), QString("Main/src/a.html"));
        const std::vector<char> metadata = SlotArray({m_work + "/.mymoxserverinfo"});
        QVERIFY(adapter.SCS_Put(site, metadata.data(), metadata.data(), 1, status));
        QCOMPARE(adapter.AddQueue().size(), size_t(1));
        adapter.SCS_Disconnect(site, status);
    }

    // A cancelled get or check-out dialog does nothing and answers 76; the
    // check-out's results stay 0.
    void cancelledOptionDialogsAnswer76() {
        QVERIFY(StartSite());
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        const std::vector<char> local = SlotArray({m_work + "/a.html", m_work + "/b.html"});
        uint8_t status = 71;
        {
            tmoxqtest::Driver driver({tmoxqtest::On<CZazoGetFilesDlg>([](CZazoGetFilesDlg& d) { d.reject(); })});
            bool got = true;
            driver.Run([&] { got = adapter.SCS_Get(site, local.data(), local.data(), 2, status); });
            QVERIFY(driver.Done());
            QVERIFY(!got);
            QCOMPARE(int(status), 76);
        }
        {
            uint8_t results[2] = {7, 7};
            status = 71;
            tmoxqtest::Driver driver(
                {tmoxqtest::On<CZazoCheckoutFilesDlg>([](CZazoCheckoutFilesDlg& d) { d.reject(); })});
            bool checkedOut = true;
            driver.Run([&] { checkedOut = adapter.SCS_Checkout(site, local.data(), local.data(), results, 2, status); });
            QVERIFY(driver.Done());
            QVERIFY(!checkedOut);
            QCOMPARE(int(status), 76);
            QCOMPARE(int(results[0]), 0);
            QCOMPARE(int(results[1]), 0);
        }
        adapter.SCS_Disconnect(site, status);
    }

    // Get, check out, check in and undo check-out with their dialogs
    // accepted reach the server: the got file lands in the site's folder,
    // the check-out is the user's, the check-in (at the end of the put
    // series) makes version 2, and the undone check-out frees the file.
    void fileOperationsReachTheServer() {
        QVERIFY(StartSite({}, true));
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        const std::string bLocal = m_work + "/b.html";
        const std::vector<char> local = SlotArray({bLocal});
        const std::vector<char> remote = SlotArray({"Main/src/b.html"});
        uint8_t status = 71;
        {
            tmoxqtest::Driver driver({ClickOK<CZazoGetFilesDlg>()});
            bool got = false;
            driver.Run([&] {
                adapter.SCS_BeforeGet(site, status);
                got = adapter.SCS_Get(site, remote.data(), local.data(), 1, status);
                adapter.SCS_AfterGet(site, status);
            });
            QVERIFY(driver.Done());
            QVERIFY2(got, qPrintable(QString("status %1: %2").arg(status).arg(site->GetLastErrorMessage().GetSafeStringPtr())));
            QCOMPARE(tmoxtest::TempDir::read(bLocal), std::string("b"));
        }
        QCOMPARE(ServerState(adapter, site, "b.html"), QString("1"));
        {
            uint8_t results[1] = {7};
            tmoxqtest::Driver driver({ClickOK<CZazoCheckoutFilesDlg>()});
            bool checkedOut = false;
            driver.Run([&] { checkedOut = adapter.SCS_Checkout(site, remote.data(), local.data(), results, 1, status); });
            QVERIFY(driver.Done());
            QVERIFY(checkedOut);
            QCOMPARE(int(status), 0);
            QCOMPARE(int(results[0]), 1);
            QCOMPARE(ServerState(adapter, site, "b.html"), QString("1 ann"));
        }
        m_dir->write("site/b.html", "b and more\n");
        {
            uint8_t results[1] = {7};
            QVERIFY(adapter.SCS_BeforePut(site, status));
            QVERIFY(adapter.SCS_Checkin(site, local.data(), remote.data(), results, 1, status));
            QCOMPARE(int(results[0]), 1);
            // Queued only: the server learns of it at the end of the series.
            QCOMPARE(ServerState(adapter, site, "b.html"), QString("1 ann"));
            tmoxqtest::Driver driver({ClickOK<CZazoCheckInDlg>()});
            bool done = false;
            driver.Run([&] { done = adapter.SCS_AfterPut(site, status); });
            QVERIFY(driver.Done());
            QVERIFY(done);
            QCOMPARE(int(status), 0);
            QCOMPARE(ServerState(adapter, site, "b.html"), QString("2"));
        }
        {
            uint8_t results[1] = {7};
            tmoxqtest::Driver checkout({ClickOK<CZazoCheckoutFilesDlg>()});
            checkout.Run([&] { adapter.SCS_Checkout(site, remote.data(), local.data(), results, 1, status); });
            QVERIFY(checkout.Done());
            QCOMPARE(ServerState(adapter, site, "b.html"), QString("2 ann"));
            QVERIFY(adapter.SCS_BeforeGet(site, status));
            results[0] = 7;
            tmoxqtest::Driver driver({ClickOK<CZazoUndoCheckoutDlg>()});
            bool undone = false;
            driver.Run([&] { undone = adapter.SCS_UndoCheckout(site, remote.data(), local.data(), results, 1, status); });
            QVERIFY(driver.Done());
            QVERIFY(undone);
            QCOMPARE(int(results[0]), 1);
            QCOMPARE(ServerState(adapter, site, "b.html"), QString("2"));
        }
        adapter.SCS_Disconnect(site, status);
    }

    // A put series of a new file and a checked-out existing one: its end
    // adds the one and checks the other in.
    void putSeriesAddsAndChecksIn() {
        QVERIFY(StartSite({}, true));
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        QVERIFY(CheckOutFresh(adapter, site, "b.html"));
        QCOMPARE(ServerState(adapter, site, "b.html"), QString("1 ann"));
        m_dir->write("site/b.html", "b and more\n");
        uint8_t status = 71;
        const std::vector<char> local = SlotArray({m_work + "/new.html", m_work + "/b.html"});
        const std::vector<char> remote = SlotArray({"Main/src/new.html", "Main/src/b.html"});
        QVERIFY(adapter.SCS_BeforePut(site, status));
        QVERIFY(adapter.SCS_Put(site, local.data(), remote.data(), 2, status));
        tmoxqtest::Driver driver({ClickOK<CZazoAddFilesDlg>(), ClickOK<CZazoCheckInDlg>()});
        bool done = false;
        driver.Run([&] { done = adapter.SCS_AfterPut(site, status); });
        QVERIFY(driver.Done());
        QVERIFY(done);
        QCOMPARE(int(status), 0);
        QCOMPARE(ServerState(adapter, site, "new.html"), QString("1"));
        QCOMPARE(ServerState(adapter, site, "b.html"), QString("2"));
        adapter.SCS_Disconnect(site, status);
    }

    // A put series whose add or check-in dialog is cancelled fails with no
    // error status; the other part still runs, and the queues are emptied.
    void putSeriesWithACancelledDialog_data() {
        QTest::addColumn<bool>("cancelAdd");
        QTest::addColumn<QString>("newState");  // new.html on the server afterwards, "" when absent
        QTest::addColumn<QString>("bState");
        QTest::newRow("add cancelled") << true << "" << "2";
        QTest::newRow("check-in cancelled") << false << "1" << "1 ann";
    }
    void putSeriesWithACancelledDialog() {
        QFETCH(bool, cancelAdd);
        QFETCH(QString, newState);
        QFETCH(QString, bState);
        QVERIFY(StartSite({}, true));
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        QVERIFY(CheckOutFresh(adapter, site, "b.html"));
        m_dir->write("site/b.html", "b and more\n");
        uint8_t status = 71;
        const std::vector<char> local = SlotArray({m_work + "/new.html", m_work + "/b.html"});
        const std::vector<char> remote = SlotArray({"Main/src/new.html", "Main/src/b.html"});
        QVERIFY(adapter.SCS_BeforePut(site, status));
        QVERIFY(adapter.SCS_Put(site, local.data(), remote.data(), 2, status));
        tmoxqtest::Step add = ClickOK<CZazoAddFilesDlg>();
        tmoxqtest::Step checkin = ClickOK<CZazoCheckInDlg>();
        if (cancelAdd)
            add = tmoxqtest::On<CZazoAddFilesDlg>([](CZazoAddFilesDlg& d) { d.reject(); });
        else
            checkin = tmoxqtest::On<CZazoCheckInDlg>([](CZazoCheckInDlg& d) { d.reject(); });
        tmoxqtest::Driver driver({add, checkin});
        bool done = true;
        status = 71;
        driver.Run([&] { done = adapter.SCS_AfterPut(site, status); });
        QVERIFY(driver.Done());
        QVERIFY(!done);
        QCOMPARE(int(status), 0);
        QVERIFY(adapter.AddQueue().empty() && adapter.CheckinQueue().empty());
        if (newState.isEmpty())
            QVERIFY(!ServerHas("Main/src", "new.html"));
        else
            QCOMPARE(ServerState(adapter, site, "new.html"), newState);
        QCOMPARE(ServerState(adapter, site, "b.html"), bState);
        adapter.SCS_Disconnect(site, status);
    }

    // A connect to another site makes the new site current, but the
    // editor still holds the first site's context: it answers until the
    // editor disconnects it, and each disconnect frees its own context once.
    void anotherSiteLeavesTheFirstOneUsable() {
        QVERIFY(StartSite());
        CCommandAndControl_mdw adapter;
        uint8_t status = 71;
        char name[64], version[64], description[64];
        adapter.SCS_GetAgentInfo(name, version, description, "Dreamweaver 4.0 [en]", status);
        void* first = nullptr;
        void* second = nullptr;
        QVERIFY(adapter.SCS_Connect(&first, "Site", status));
        QVERIFY(adapter.SCS_Connect(&second, "Other", status));
        QVERIFY(first && second && first != second);
        auto* site = static_cast<CConnectionContext*>(first);
        QVERIFY(adapter.SCS_GetRootFolderLength(site, status) > 0);
        QCOMPARE(int(status), 0);
        adapter.SCS_Disconnect(site, status);
        adapter.SCS_Disconnect(static_cast<CConnectionContext*>(second), status);
    }

    // The launch starts the program the settings name (a recorder here).
    void launchStartsTheConfiguredClient() {
        QVERIFY(StartSite());
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        const std::string mark = m_dir->file("launched");
        const std::string recorder = m_dir->write("recorder.sh", "#!/bin/sh\necho started > '" + mark + "'\n");
        ::chmod(recorder.c_str(), 0755);
        site->GetSettings().applicationDirectoryPath = CZQString(recorder.c_str());
        QCOMPARE(int(adapter.VR_LaunchTavrinMOX(site, nullptr, nullptr, 0)), 0);
        QTRY_VERIFY_WITH_TIMEOUT(tmoxtest::TempDir::read(mark) == "started\n", 30000);
        QCOMPARE(int(adapter.VR_LaunchTavrinMOX(nullptr, nullptr, nullptr, 0)), 71);
        uint8_t status = 0;
        adapter.SCS_Disconnect(site, status);
    }

    // The check-out name fills a 64-byte slot: 63 bytes whole, 64 cut to 63.
    void checkoutNameKeepsToItsSlot_data() {
        QTest::addColumn<int>("nameBytes");
        QTest::addColumn<int>("shownBytes");
        QTest::newRow("at the limit") << 63 << 63;
        QTest::newRow("one past") << 64 << 63;
    }
    void checkoutNameKeepsToItsSlot() {
        QFETCH(int, nameBytes);
        QFETCH(int, shownBytes);
        const std::string user(static_cast<size_t>(nameBytes), 'u');
        QVERIFY(m_server.Start({"--user", user + ":pw", "--line", "mainline Main MID-1", "--line", "repo Main/src"}));
        SaveLogin(m_server, user.c_str(), "pw");
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        QVERIFY(site->Connect(nullptr, false, false) == 0);
        char name[64 + 8], email[64 + 8];
        std::memset(name, '#', sizeof name);
        std::memset(email, '#', sizeof email);
        uint8_t status = 71;
        QVERIFY(adapter.SCS_GetCheckoutName(site, name, email, status));
        QCOMPARE(int(std::strlen(name)), shownBytes);
        QCOMPARE(email[0], '\0');
        QCOMPARE(name[64], '#');
        site->Disconnect(false);
        adapter.SCS_Disconnect(site, status);
    }

    // The error text keeps to the size the editor gives: a size one more
    // than its length holds it whole, one less cuts its last byte.
    void errorMessageKeepsToTheGivenSize_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("shown");
        QTest::newRow("holds it") << 5 << "fail";
        QTest::newRow("one short") << 4 << "fai";
    }
    void errorMessageKeepsToTheGivenSize() {
        QFETCH(int, size);
        QFETCH(QString, shown);
        CCommandAndControl_mdw adapter;
        CConnectionContext context(CZQString("Dreamweaver 4.0 [en]"), false);
        QCOMPARE(adapter.SCS_GetErrorMessageLength(&context), 0);
        context.SetLastErrorMessage("fail");
        QCOMPARE(adapter.SCS_GetErrorMessageLength(&context), 5);
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        int bufferSize = size;
        QVERIFY(adapter.SCS_GetErrorMessage(&context, buffer, &bufferSize));
        QCOMPARE(QString(buffer), shown);
        QCOMPARE(buffer[size], '#');
        QVERIFY(!adapter.SCS_GetErrorMessage(nullptr, buffer, &bufferSize));
    }

    // The menu features open their windows on the first selected item.
    void featuresOpenTheirWindows_data() {
        QTest::addColumn<QString>("feature");
        QTest::addColumn<QString>("window");
        QTest::newRow("history") << "history" << "History";
        QTest::newRow("properties") << "properties" << "Info";
        QTest::newRow("changelists") << "changelists" << "Changelists";
    }
    void featuresOpenTheirWindows() {
        QFETCH(QString, feature);
        QVERIFY(StartSite());
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        const std::vector<char> local = SlotArray({m_work + "/a.html"});
        const std::vector<char> remote = SlotArray({"Main/src/a.html"});
        QString title;
        tmoxqtest::Driver driver({[&title](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog) return false;
            title = dialog->windowTitle();
            tmoxqtest::ActFromTheEventLoop(dialog, [dialog] { dialog->reject(); });
            return true;
        }});
        uint8_t status = 255;
        driver.Run([&] {
            if (feature == "history") status = adapter.VR_History(site, remote.data(), local.data(), 1);
            if (feature == "properties") status = adapter.VR_Properties(site, remote.data(), local.data(), 1);
            if (feature == "changelists") status = adapter.VR_Changelists(site, remote.data(), local.data(), 1);
        });
        QVERIFY(driver.Done());
        QTEST(title, "window");
        QCOMPARE(int(status), 0);
        adapter.SCS_Disconnect(site, status);
    }

    // The comment dialog of a new folder only gathers its comment: the
    // repository is created whether OK is pressed or the dialog is closed
    // without it (it has no Cancel button; Escape closes it so).
    void newFolderTakesTheCommentDialog_data() {
        QTest::addColumn<QString>("script");
        QTest::newRow("accepted") << "CGenericFilesCommentsDlg\tclick m_buttonOK\n";
        QTest::newRow("closed") << "CGenericFilesCommentsDlg\treject\n";
    }
    void newFolderTakesTheCommentDialog() {
        QFETCH(QString, script);
        QVERIFY(StartSite());
        const Output out = Host({"newfolder", "Site", "Main/src/pages"}, script.toStdString());
        QCOMPARE(out.at("driver"), std::string("0"));
        QCOMPARE(out.at("newfolder"), std::string("1"));
        QVERIFY(ServerHas("Main/src", "pages"));
    }

    // A rename in the same folder asks for its comment, and renames whether
    // OK is pressed or the dialog is closed without it, with what the user
    // typed as the rename's comment either way.
    void renameInTheSameFolder_data() {
        QTest::addColumn<QString>("script");
        QTest::newRow("accepted")
            << "CGenericFilesCommentsDlg\tset m_peditComments=Renamed for the new menu\tclick m_buttonOK\n";
        QTest::newRow("closed") << "CGenericFilesCommentsDlg\tset m_peditComments=Renamed for the new menu\treject\n";
    }
    void renameInTheSameFolder() {
        QFETCH(QString, script);
        tmoxtest::RequestRecord record;
        QVERIFY(StartSite({}, false, record.ServerArgs()));
        const Output out = Host({"rename", "Site", "Main/src/b.html", "Main/src/c.html"}, script.toStdString());
        QCOMPARE(out.at("driver"), std::string("0"));
        QCOMPARE(out.at("stepsLeft"), std::string("0"));
        QCOMPARE(out.at("rename"), std::string("1"));
        QVERIFY(ServerHas("Main/src", "c.html"));
        QVERIFY(!ServerHas("Main/src", "b.html"));
        const std::string sent = record.Last(kRenameRequest);
        QVERIFY(!sent.empty());
        QVERIFY2(sent.find(tmoxtest::BytesHex("Renamed for the new menu")) != std::string::npos, sent.c_str());
    }

    // A put series whose add the server refuses while its check-in goes
    // through: the series fails, with the check-in's status (0) as its
    // status and the add's refusal as the editor's error message; the
    // checked-in file has its new version, the new file is not on the
    // server.
    void putSeriesStatusIsTheLastPartsThatRan() {
        QVERIFY(StartSite({}, true, {"--fault", "error-type=1556"}));
        {
            CCommandAndControl_mdw adapter;
            CConnectionContext* site = ConnectHere(adapter);
            QVERIFY(site);
            QVERIFY(CheckOutFresh(adapter, site, "b.html"));
            uint8_t status = 0;
            adapter.SCS_Disconnect(site, status);
        }
        m_dir->write("site/b.html", "b and more\n");
        std::ofstream(tmoxqtest::ClientSettingsPath(), std::ios::app) << "SCC Trace:1\n";
        const Output out = Host({"put", "Site", QString::fromStdString(Hfs("new.html")), "Main/src/new.html",
                                 QString::fromStdString(Hfs("b.html")), "Main/src/b.html"},
                                "CZazoAddFilesDlg\taccept\nCZazoCheckInDlg\taccept\n");
        for (const auto& [key, value] : out) qInfo("%s=%s", key.c_str(), value.c_str());
        QCOMPARE(out.at("put"), std::string("1"));
        QCOMPARE(out.at("afterPut"), std::string("0"));
        QVERIFY(out.at("afterPut.error") != "" && out.at("afterPut.error") != "<missing>");
        const QStringList lines = webeditortest::TraceLines(tmoxtest::TempDir::read(m_dir->file("VRdwapi_tr.log")));
        QVERIFY2(lines.contains("Unable to process call to SCS_AfterPut (CmdStatus=0, AppError=0), from "
                                "application Dreamweaver 4.0 [en]."),
                 qPrintable(lines.join("\n")));
        QVERIFY(!ServerHas("Main/src", "new.html"));
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        QCOMPARE(ServerState(adapter, site, "b.html"), QString("2"));
        uint8_t status = 0;
        adapter.SCS_Disconnect(site, status);
    }

    // A put series whose first new file lies in a folder that is no working
    // directory adds nothing, and says so: the series fails with status 80
    // and the reason as the editor's error message.
    void putSeriesWithoutAWorkingDirectoryFails() {
        QVERIFY(StartSite());
        // Outside the site's folder and the tree of its repository's parent.
        tmoxtest::TempDir elsewhere;
        const std::string posix = elsewhere.write("x.html", "x\n");
        std::string hfs = "Macintosh HD" + posix;
        for (size_t i = std::string("Macintosh HD").size(); i < hfs.size(); ++i)
            if (hfs[i] == '/') hfs[i] = ':';
        std::ofstream(tmoxqtest::ClientSettingsPath(), std::ios::app) << "SCC Trace:1\n";
        const Output out = Host({"put", "Site", QString::fromStdString(hfs), "Main/src/x.html"},
                                "CZazoAddFilesDlg\taccept\n");
        for (const auto& [key, value] : out) qInfo("%s=%s", key.c_str(), value.c_str());
        QCOMPARE(out.at("put"), std::string("1"));
        QCOMPARE(out.at("afterPut"), std::string("0"));
        QCOMPARE(out.at("afterPut.error"),
                 "Unable to determine a repository for " + posix + " because of missing hidden file.");
        const QStringList lines = webeditortest::TraceLines(tmoxtest::TempDir::read(m_dir->file("VRdwapi_tr.log")));
        QVERIFY2(lines.contains("Unable to process call to SCS_AfterPut (CmdStatus=80, AppError=0), from "
                                "application Dreamweaver 4.0 [en]."),
                 qPrintable(lines.join("\n")));
        QVERIFY(!ServerHas("Main/src", "x.html"));
    }

    // A check-out or undo check-out whose dialog is cancelled answers 76
    // and does nothing; the options the dialog was shown with stay, so the
    // editor's next call in a row runs with them, with no dialog (the
    // script's second answer is left unused). An edited local copy the
    // undo would replace is asked about first, and kept.
    void cancelledDialogsOptionsServeTheNextCall_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("localBytes");  // the local copy before the calls; "" as got
        QTest::addColumn<QString>("done");        // the second call's result for the file
        QTest::addColumn<QString>("after");       // the server's state of b.html afterwards
        QTest::addColumn<QString>("kept");        // the local copy afterwards
        QTest::newRow("check-out") << "checkouttwice" << "" << "1" << "1 ann" << "b";
        QTest::newRow("undo, copy as got") << "undotwice" << "" << "1" << "1" << "b";
        QTest::newRow("undo, copy edited") << "undotwice" << "b edited\n" << "0" << "1 ann" << "b edited\n";
    }
    void cancelledDialogsOptionsServeTheNextCall() {
        QFETCH(QString, call);
        QFETCH(QString, localBytes);
        QFETCH(QString, done);
        QFETCH(QString, after);
        QFETCH(QString, kept);
        QVERIFY(StartSite({}, true));
        const bool undo = call == "undotwice";
        {
            CCommandAndControl_mdw adapter;
            CConnectionContext* site = ConnectHere(adapter);
            QVERIFY(site);
            QVERIFY(undo ? CheckOutFresh(adapter, site, "b.html") : GetHere(adapter, site, {"b.html"}));
            uint8_t status = 0;
            adapter.SCS_Disconnect(site, status);
        }
        if (!localBytes.isEmpty()) m_dir->write("site/b.html", localBytes.toStdString());
        const char* dialog = undo ? "CZazoUndoCheckoutDlg" : "CZazoCheckoutFilesDlg";
        const std::string script = std::string(dialog) + "\treject\n" + dialog + "\treject\n";
        const Output out = Host({call, "Site", QString::fromStdString(Local("b.html"))}, script);
        for (const auto& [key, value] : out) qInfo("%s=%s", key.c_str(), value.c_str());
        qInfo("messages: %s", Messages().c_str());
        const std::string key = call.toStdString();
        QCOMPARE(out.at(key + ".1"), std::string("0"));
        QCOMPARE(out.at(key + ".1.0"), std::string("0"));
        QCOMPARE(out.at(key + ".2"), std::string("1"));
        QCOMPARE(out.at(key + ".2.0"), done.toStdString());
        QCOMPARE(out.at("stepsLeft"), std::string("1"));
        // The only question: losing the edited copy's changes, refused.
        QCOMPARE(Messages().find("has been changed locally") != std::string::npos, localBytes != "");
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        QCOMPARE(ServerState(adapter, site, "b.html"), after);
        QCOMPARE(QString::fromStdString(tmoxtest::TempDir::read(Local("b.html"))), kept);
        uint8_t status = 0;
        adapter.SCS_Disconnect(site, status);
    }
};

}  // namespace

TMOX_QTEST_CLASS(WebEditorSiteTest)
#include "WebEditorSite_test.moc"
