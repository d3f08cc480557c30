// The web editor's site settings: the folder chooser of the site's settings
// button, a site renamed and deleted in the editor's site manager, the old
// settings form converted once the server names the repository's working
// directory, and the trace lines the entry points write when tracing is on.
#include <QFileDialog>
#include <QtTest>

#include <fstream>
#include <string>
#include <vector>

#include "WebEditorSite.h"
#include "integration/core/ZazoTrace.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

using webeditortest::TraceLines;

class WebEditorSettingsTest : public QObject, public webeditortest::Site {
    Q_OBJECT

    static QString SettingsOf(const char* site) {
        CZQString text;
        if (!ReadZazoDWRegistrySettings(site, text)) return "<none>";
        return QString::fromUtf8(text.GetSafeStringPtr());
    }

private slots:
    void cleanup() { m_server.Stop(); }

    // The settings button shows the folder chooser at the site's folder: a
    // folder chosen becomes the site's settings; a cancel keeps them.
    void settingsButtonChoosesTheLocalRootFolder_data() {
        QTest::addColumn<bool>("choose");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void settingsButtonChoosesTheLocalRootFolder() {
        QFETCH(bool, choose);
        QVERIFY(StartSite());
        const std::string other = m_dir->path() + "/other";
        m_dir->write("other/index.html", "x\n");
        CCommandAndControl_mdw adapter;
        uint8_t status = 71;
        void* site = nullptr;
        QString title, start;
        tmoxqtest::Driver driver({[&](QWidget* modal) {
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            if (!chooser) return false;
            title = chooser->windowTitle();
            start = chooser->directory().absolutePath();
            return tmoxqtest::ChooseFile(choose ? QString::fromStdString(other) : QString())(modal);
        }});
        bool chosen = !choose;
        driver.Run([&] { chosen = adapter.SCS_GetConnectionInfo(&site, "Site", status); });
        QVERIFY(driver.Done());
        QCOMPARE(chosen, choose);
        QVERIFY(site);
        QCOMPARE(title, QString("Browse for site's local root folder"));
        QCOMPARE(start, QString::fromStdString(m_work));
        QCOMPARE(SettingsOf("Site"), QString::fromStdString(choose ? other : m_work));
        adapter.SCS_Disconnect(static_cast<CConnectionContext*>(site), status);
        status = 0;
        QVERIFY(!adapter.SCS_GetConnectionInfo(nullptr, "Site", status));
        QCOMPARE(int(status), 11);
    }

    // Renamed in the site manager, the site's settings follow the new name
    // (the old name connects to no folder); deleted, they are gone.
    void siteRenamedAndDeleted() {
        QVERIFY(StartSite());
        const webeditortest::Output out = Host({"sites", "Site", "Renamed"});
        QCOMPARE(out.at("old.rootLength"), std::string("8"));
        QCOMPARE(out.at("renamed"), std::string("1"));
        QCOMPARE(out.at("old.afterRename.rootLength"), std::string("-1"));
        QCOMPARE(out.at("new.rootLength"), std::string("8"));
        QCOMPARE(out.at("deleted"), std::string("1"));
        QCOMPARE(out.at("new.afterDelete.rootLength"), std::string("-1"));
        QCOMPARE(SettingsOf("Site"), QString("<none>"));
        QCOMPARE(SettingsOf("Renamed"), QString("<none>"));
    }

    // A second site connected while the editor holds the first: the first
    // stays the editor's (still its folder) until the editor disconnects it.
    void firstSiteStaysUntilDisconnected() {
        QVERIFY(StartSite());
        const webeditortest::Output out = Host({"twosites", "Site", "Other"});
        QCOMPARE(out.at("second.differs"), std::string("1"));
        QCOMPARE(out.at("first.isConnected"), std::string("1"));
        QCOMPARE(out.at("first.rootLength"), std::string("8"));
        QCOMPARE(out.at("second.rootLength"), std::string("-1"));
        QCOMPARE(out.at("first.disconnect"), std::string("1"));
        QCOMPARE(out.at("second.disconnect"), std::string("1"));
    }

    // The old form with the server naming the repository's working
    // directory: the site is told, its settings become that folder, and the
    // next connection takes it as it is, without a message.
    void oldSettingsFormConvertedToTheWorkingDirectory() {
        QVERIFY(StartSite({}, true));
        QVERIFY(WriteZazoDWRegistrySettings("Site", "devhost<->4900<->ann<->xyz<->unused<->Main<->Main/src"));
        CCommandAndControl_mdw adapter;
        uint8_t status = 71;
        void* site = nullptr;
        bool connected = false;
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&] { connected = adapter.SCS_Connect(&site, "Site", status); });
        QVERIFY(connected);
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown.value(0).startsWith("The following Tavrin MOX information is associated with this site:"));
        QCOMPARE(shown.value(1),
                 QString("This site is now associated with the following Tavrin MOX working directory:\n\"") +
                     QString::fromStdString(m_work) +
                     "\"\n\nTo change this information edit the site, select the Remote Info category, and \n"
                     "click the Settings button to configure the Tavrin MOX connection.");
        QCOMPARE(SettingsOf("Site"), QString::fromStdString(m_work));
        auto* context = static_cast<CConnectionContext*>(site);
        QCOMPARE(adapter.SCS_GetRootFolderLength(context, status), 8);
        adapter.SCS_Disconnect(context, status);
        site = nullptr;
        tmoxqtest::Driver again({});
        QVERIFY(again.Run([&] { connected = adapter.SCS_Connect(&site, "Site", status); }).isEmpty());
        QVERIFY(connected);
        adapter.SCS_Disconnect(static_cast<CConnectionContext*>(site), status);
    }

    // With tracing on, the editor's calls leave their lines in the trace
    // file of the editor's folder (the editor's own trace file): a begin and a result line each, under
    // the folder lists' own names, the connect with its result only and the
    // disconnect with its begin only; a refused call says so with its
    // status.
    void entryPointsWriteTheirTraceLines() {
        QVERIFY(StartSite());
        std::ofstream(tmoxqtest::ClientSettingsPath(), std::ios::app) << "SCC Trace:1\n";
        const webeditortest::Output out = Host({"basics", "Site"});
        QCOMPARE(out.at("disconnect"), std::string("1"));
        const QStringList lines = TraceLines(tmoxtest::TempDir::read(m_dir->file("VRdwapi_tr.log")));
        const QString from = ", from application Dreamweaver 4.0 [en].";
        const QStringList head{
            "Successfully processed call to SCS_Connect (CmdStatus=0, AppError=0)" + from,
            "Successfully processed call to SCS_Connect (CmdStatus=0, AppError=0)" + from,
            "Call to SCS_IsConnected" + from,
            "Successfully processed call to SCS_IsConnected (CmdStatus=0, AppError=0)" + from,
            "Call to SCS_GetRootFolderLength" + from,
            "Successfully processed call to SCS_GetRootFolderLength (CmdStatus=0, AppError=0)" + from,
        };
        QCOMPARE(lines.mid(0, head.size()), head);
        QVERIFY(lines.contains("Call to SCS_GetFolderFileListLength" + from));
        QVERIFY(lines.contains("Successfully processed call to SCS_GetFolderFileList (CmdStatus=0, AppError=0)" +
                               from));
        QVERIFY(lines.contains("Unable to process call to SCS_Rename (CmdStatus=15, AppError=0)" + from));
        QCOMPARE(lines.value(lines.size() - 1), "Call to SCS_Disconnect" + from);
        QVERIFY(!lines.contains("Call to SCS_GetAgentInfo" + from));
    }
};

}  // namespace

TMOX_QTEST_CLASS(WebEditorSettingsTest)
#include "WebEditorSettings_test.moc"
