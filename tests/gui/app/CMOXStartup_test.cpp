// Start-up: the upgrade and news flags from the system-wide and the user's
// settings, the record of the version What's New was offered for, and a
// start with a "tmox://" link handing it to the client that already runs.
#include <sys/stat.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QtTest>

#include "foundation/files/CZQRegistry.h"
#include "gui/app/CMOXStartup.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXApplication.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

std::string UserSettingsPath() { return std::string(tmoxqtest::TempHomePath()) + "/.corvane/vrmoxclient.conf"; }

// Replaces the whole user settings file, since mode "w" truncates it. The result of mkdir is
// ignored because an earlier test may have made the folder already.
void WriteUserSettings(const std::string& text) {
    ::mkdir((std::string(tmoxqtest::TempHomePath()) + "/.corvane").c_str(), 0700);
    FILE* f = std::fopen(UserSettingsPath().c_str(), "w");
    if (!f) return;
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

}  // namespace

class CMOXStartupTest : public QObject {
    Q_OBJECT

private slots:
    void newsOnLoginForTrueOrEmpty() {
        const struct {
            const char* value;
            bool news;
        } rows[] = {{"", true}, {"true", true}, {"false", false}, {"TRUE", false}, {"true ", false}};
        // The comparison is exact: "TRUE" and "true " with a trailing space both turn the news
        // off.
        for (const auto& row : rows) {
            CMOXStartupFlags flags;
            flags.showNewsOnLogin = row.value;
            QCOMPARE(flags.ShowNewsOnLogin(), row.news);
        }
    }

    void whatsNewOfferedOnceAfterAPossibleUpgrade() {
        WriteUserSettings("");
        CZQString version;
        // With nothing in the user's settings the version is 201802, and the rows below are chosen
        // around that number.
        MOXWhatsNewClientVersion(version);
        QCOMPARE(ToQString(version), QStringLiteral("201802"));
        const struct {
            const char* possibleUpgrade;
            const char* lastVersionRun;
            bool offered;
        } rows[] = {
            {"1", "", true},        {"1", "201801", true},  {"1", "2018", true}, {"1", "201802", false},
            {"1", "201803", false}, {"", "", false},        {"2", "", false},    {"1 ", "", false},
        };
        // The offer needs the upgrade flag to be exactly "1" and a last version below 201802. So
        // 201801 and the shorter 2018 lead to an offer, while 201802 itself and the later 201803
        // do not.
        for (const auto& row : rows) {
            CMOXStartupFlags flags;
            flags.possibleUpgrade = row.possibleUpgrade;
            flags.lastVersionRun = row.lastVersionRun;
            CZQString offered;
            QCOMPARE(flags.WhatsNewVersion(offered), row.offered);
            if (row.offered) QCOMPARE(ToQString(offered), QStringLiteral("201802"));
        }
    }

    void flagsReadFromBothFilesAndVersionStored() {
        tmoxtest::TempDir dir;
        const std::string system = dir.write("vrmox.conf", "PossibleUpgrade:1\n");
        CMOXApplication::SetSystemSettingsPath(CZQString(system.c_str()));
        // The version key here replaces the built-in 201802: its first six digits, 201903, are
        // what the checks below expect.
        WriteUserSettings("ShowNewsOnLogin:false\nACUCorvaneQAClientVersion:2019030001\n");
        CMOXStartupFlags flags;
        flags.Read();
        QCOMPARE(ToQString(flags.possibleUpgrade), QStringLiteral("1"));
        QVERIFY(flags.lastVersionRun.IsEmpty());
        QVERIFY(!flags.ShowNewsOnLogin());
        CZQString version;
        QVERIFY(flags.WhatsNewVersion(version));
        QCOMPARE(ToQString(version), QStringLiteral("201903"));
        QVERIFY(MOXStoreLastVersionRun(version));
        // Reading again shows that the stored version ends the offer: 201903 is no longer below
        // 201903.
        flags.Read();
        QCOMPARE(ToQString(flags.lastVersionRun), QStringLiteral("201903"));
        QVERIFY(!flags.WhatsNewVersion(version));
        struct stat st;
        QCOMPARE(::stat(UserSettingsPath().c_str(), &st), 0);
        QCOMPARE(static_cast<int>(st.st_mode & 0777), 0600);
        // Storing the version must keep the user's other lines, not write a new file with one key.
        QVERIFY(tmoxtest::Has(tmoxtest::TempDir::read(UserSettingsPath()), "ShowNewsOnLogin:false"));

        // Missing files leave every key empty: no What's New, news stays on.
        CMOXApplication::SetSystemSettingsPath(CZQString(dir.file("missing.conf").c_str()));
        ::unlink(UserSettingsPath().c_str());
        CMOXStartupFlags none;
        none.Read();
        QVERIFY(none.possibleUpgrade.IsEmpty() && none.lastVersionRun.IsEmpty());
        QVERIFY(none.ShowNewsOnLogin());
        QVERIFY(!none.WhatsNewVersion(version));
        // The path is set for the whole application, so it is put back before other tests read
        // settings.
        CMOXApplication::SetSystemSettingsPath(CZQString());
    }

    void aMalformedSettingsFileIsNotWrittenOver() {
        // The second line has no colon. One such line makes the store refuse, and the file must
        // stay the same byte for byte.
        const std::string text = "ShowNewsOnLogin:false\nno separator here\n";
        WriteUserSettings(text);
        QVERIFY(!MOXStoreLastVersionRun(CZQString("201802")));
        QCOMPARE(tmoxtest::TempDir::read(UserSettingsPath()), text);
        WriteUserSettings("");
        QVERIFY(!MOXWarnOfMalformedSettings());
    }

    void aSecondStartHandsItsLinkToTheRunningClient() {
        // This process plays the client that already runs, so it must be registered before the
        // second one starts.
        QVERIFY(moxApp->RegisterURLEventHandler());
        QSignalSpy spy(moxApp, &CMOXApplication::sendURLToDocWindow);
        const std::string client = tmoxtest::TmoxBuildDir() + "/gui/TavrinMOXClient";
        // Three arguments go in and one link comes out: "-psn_0_1" is passed over, the first tmox
        // link is handed on, and the second link is dropped.
        const tmoxtest::ProgramResult run =
            tmoxtest::RunProgram(client, {"-psn_0_1", "tmox://server:7600/Main/src?version=3", "tmox://second"});
        QCOMPARE(run.exitCode, 0);
        // The link comes from another process, so the check keeps the event loop running until the
        // signal arrives. A plain compare could run too early.
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toString(), QStringLiteral("tmox://server:7600/Main/src?version=3"));
        moxApp->UnregisterURLEventHandler();
    }
};
TMOX_QTEST_CLASS(CMOXStartupTest)
TMOX_QTEST_APPLICATION(CMOXApplication)

#include "CMOXStartup_test.moc"
