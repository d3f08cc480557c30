// The client upgrade offered at login and accepted with "Upgrade Now": the
// devserver hands out the installer package, which the client unpacks,
// checks against the maker's key, makes executable and starts; a package
// that is unsigned, signed with another key or climbs out of its folder
// never starts, and nothing outside the bundle changes its mode.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "support/qt/MainWindowTest.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "support/DevServer.h"
#include "support/InstallerPackages.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// Compared in full with the first box the client shows, so a change in the client's wording fails
// every row.
const char kQuestion[] = "A new version of Tavrin MOX is available. Do you want to upgrade?";
// The path is relative to the bundle and ends in a newline, so a further line can be put in front
// of it to form a longer list.
const char kExecutable[] = "Contents/MacOS/installer\n";

// Uses lstat, so a symbolic link would report its own mode, not its target's. The mask drops the
// file type bits, and a missing path gives -1, which equals no mode the tests expect.
int ModeOf(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Returns what follows the first "key:" prefix, so "ClientInstallerDir:/tmp/a/" gives "/tmp/a/". A
// missing key and an empty value both give an empty string, and callers treat them alike.
QString Setting(const QString& key) {
    for (const QString& line : mainwintest::ReadSettings())
        if (line.startsWith(key + ":")) return line.mid(key.size() + 1);
    return QString();
}

}  // namespace

class CMOXDocWindowUpgradeTest : public QObject {
    Q_OBJECT

private slots:
    void upgradePackages() {
        // Each value other than kNone departs from the valid package, key setting or download.
        // kUnsignedNoList combines two departures to pin which one the message reports: the
        // missing list.
        enum Change {
            kNone, kUnsigned, kOtherKey, kNoKey, kEntryOutside, kDotDotLine, kMissingListed, kNoList, kUnsignedNoList,
            kRefused
        };
        const struct Row {
            const char* name;
            Change change;
            bool started;
            // An empty string still requires a second box but leaves its text unchecked. Rows that
            // are not started need a non-null pointer, because their branch reads message[0].
            const char* message;  // after the question; null: none
        } rows[] = {
            {"valid", kNone, true, nullptr},
            // A bundle that fails the signature check is not started; the box
            // names only a problem of the permission list.
            {"unsigned", kUnsigned, false, "The installer could not be started."},
            {"wrong key", kOtherKey, false, "The installer could not be started."},
            {"the maker's key unreadable", kNoKey, false, "The installer could not be started."},
            {"entry outside the folder", kEntryOutside, false, "Unable to unzip install package."},
            {"a .. line in the list", kDotDotLine, true, nullptr},
            {"a listed file missing", kMissingListed, true, nullptr},
            {"no permission list", kNoList, false,
             "The installer could not be started. Permission file not found in install package."},
            {"unsigned, no permission list", kUnsignedNoList, false,
             "The installer could not be started. Permission file not found in install package."},
            {"download refused", kRefused, false, ""},
        };
        // A failed QVERIFY returns from the whole slot, so rows after a failing one do not run;
        // the row name in the message tells which one it was.
        for (const Row& row : rows) {
            // A fresh folder for each row keeps a mark left by an earlier installer from passing
            // for this row's.
            QTemporaryDir dir;
            const std::string stage = dir.filePath("stage").toStdString();
            const std::string mark = dir.filePath("mark").toStdString();
            const std::string outsideFile = dir.filePath("outside.sh").toStdString();
            tmoxtest::WriteFile(outsideFile, "#!/bin/sh\n");
            ::chmod(outsideFile.c_str(), 0600);
            // An entry "../name" unpacked in a folder directly under /tmp would land at /tmp/name.
            // The process id keeps parallel runs apart, and a leftover is removed first so that
            // the later check sees only this row's result.
            const std::string escape = "tmox-upgrade-escape-" + std::to_string(::getpid()) + ".sh";
            ::unlink(("/tmp/" + escape).c_str());
            std::string list = kExecutable;
            // The odd line goes first, so the real executable is still listed after it.
            if (row.change == kDotDotLine) list = "../../../outside.sh\n" + list;
            if (row.change == kMissingListed) list = "Contents/MacOS/gone\n" + list;
            const std::string bundle =
                tmoxtest::StageBundle(stage, mark, row.change == kNoList || row.change == kUnsignedNoList ? nullptr
                                                                                                     : list.c_str());
            tmoxtest::SigningKey maker, other;
            QVERIFY(maker.ok() && other.ok());
            const std::string key = dir.filePath("maker.pem").toStdString();
            QVERIFY(maker.PublicPem(key));
            // The signature covers the manifest of the staged bundle, so it has to be made after
            // staging and before zipping. The kNoList bundle is signed as it stands, without its
            // list, which leaves the list as its only defect.
            if (row.change != kUnsigned && row.change != kUnsignedNoList)
                tmoxtest::WriteFile(stage + "/tmoxosxclientinstaller.app.sig",
                                    (row.change == kOtherKey ? other : maker).Sign(tmoxtest::Manifest(bundle)));
            const std::string archive = dir.filePath("installer.zip").toStdString();
            std::vector<std::pair<std::string, std::string>> extra;
            // This entry is added to the archive only; the stage folder and the signed manifest do
            // not contain it.
            if (row.change == kEntryOutside) extra.emplace_back("../" + escape, "#!/bin/sh\n");
            QVERIFY(tmoxtest::ZipFolder(stage, archive, extra));

            std::vector<std::string> args{"--fault", "upgrade=available", "--line", "installer " + archive};
            // The refusal is added to the upgrade fault, so the question still appears and only
            // what follows it differs.
            if (row.change == kRefused) args.insert(args.end(), {"--fault", "error-type=490"});
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServer(server, args), server.error().c_str());
            // The port is known only once the server runs, and the settings are written before the
            // window is created. For kNoKey the path names a file that was never made, while the
            // package itself is correctly signed.
            mainwintest::SaveServer(server.port(), "demo", "demo", true,
                                    {QStringLiteral("ClientInstallerSigningKey:") +
                                     QString::fromStdString(row.change == kNoKey ? key + ".gone" : key)});
            CMOXDocWindow window;
            tmoxqtest::Driver driver({tmoxqtest::Answer("Upgrade Now")});
            uint8_t status = 0;
            // The driver answers the question while InitialConnect runs and returns the texts of
            // the boxes shown: one when the installer starts, two when it does not.
            const QStringList shown = driver.Run([&] { status = window.InitialConnect(false, true); });
            QVERIFY2(driver.Done(), row.name);
            QVERIFY2(!shown.isEmpty() && shown.front() == kQuestion, row.name);
            QVERIFY2(window.WasClientUpgradeStarted() == row.started, row.name);
            QVERIFY2(window.IsQuitRequested() == row.started, row.name);
            // The stored value ends in a slash, since file names are appended to it directly
            // below.
            const QString folder = Setting("ClientInstallerDir");
            if (row.started) {
                QVERIFY2(status == 0, row.name);
                QVERIFY2(shown.size() == 1, qPrintable(shown.join("|")));
                // The installer runs on its own, so its mark may appear after InitialConnect has
                // returned; the wait allows up to 20 seconds.
                QVERIFY2(QTest::qWaitFor([&] { return QFile::exists(QString::fromStdString(mark)); }, 20000),
                         row.name);
                QVERIFY2(!folder.isEmpty() && QFile::exists(folder + "tmoxosxclientinstaller.app"), row.name);
                QVERIFY2(ModeOf(folder.toStdString() + "tmoxosxclientinstaller.app/Contents/MacOS/installer") ==
                             0755,
                         row.name);
                // Quitting for the installer stores nothing more.
                const QStringList before = mainwintest::ReadSettings();
                QVERIFY2(window.SetSavedOptions(), row.name);
                QVERIFY2(mainwintest::ReadSettings() == before, row.name);
                // The unpacked folder stays for the installer; the next start
                // removes it.
                window.ClientUpgradeCleanup();
                QVERIFY2(!QFile::exists(folder), row.name);
            } else {
                QVERIFY2(shown.size() == 2, qPrintable(row.name + QString(": ") + shown.join("|")));
                if (row.message[0]) QVERIFY2(shown.at(1) == row.message, qPrintable(shown.at(1)));
                QVERIFY2(folder.isEmpty(), row.name);
                QVERIFY2(!QFile::exists(QString::fromStdString(mark)), row.name);
                // No installer running: the window's layout is stored.
                QStringList kept;
                // Dropping any stored AppWindowX line first means that the single one found
                // afterwards was written by SetSavedOptions.
                for (const QString& line : mainwintest::ReadSettings())
                    if (!line.startsWith(QStringLiteral("AppWindowX:"))) kept << line;
                mainwintest::WriteSettings(kept);
                window.SetSavedOptions();
                QVERIFY2(mainwintest::ReadSettings().filter(QStringLiteral("AppWindowX:")).size() == 1, row.name);
            }
            QVERIFY2(ModeOf(outsideFile) == 0600, row.name);
            QVERIFY2(!QFile::exists(QString::fromStdString("/tmp/" + escape)), row.name);
        }
    }

    // At start the folder the setting names goes only when it is one the
    // upgrade unpacked into; the setting is emptied in any case.
    void cleanupRemovesOnlyAnUnpackFolder() {
        QTemporaryDir mine;
        QFile kept(mine.filePath("work.txt"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("the user's work\n");
        kept.close();
        // mkdtemp replaces the X characters in place, so this must be a writable array; afterwards
        // it holds the real folder name.
        char unpack[] = "/tmp/ZQfXXXXXX";
        QVERIFY(::mkdtemp(unpack));
        const QString linkPath = QDir::tempPath() + "/tmox-cleanup-link-" + QString::number(::getpid());
        QFile::remove(linkPath);
        QVERIFY(QFile::link(mine.path(), linkPath));
        // The trailing slash makes the link row resolve to the user's folder, so following it
        // blindly would reach the user's file.
        const struct {
            const char* name;
            QString folder;
            bool removed;
        } rows[] = {
            {"the user's folder", mine.path() + "/", false},
            {"a link to it", linkPath + "/", false},
            {"an unpack folder", QString(unpack) + "/", true},
        };
        for (const auto& row : rows) {
            mainwintest::WriteSettings({QStringLiteral("ClientInstallerDir:") + row.folder});
            CMOXDocWindow window;
            window.ClientUpgradeCleanup();
            QVERIFY2(QFileInfo::exists(row.folder) == !row.removed, row.name);
            QVERIFY2(Setting("ClientInstallerDir").isEmpty(), row.name);
        }
        // Removes the link itself, not the folder it points to.
        QFile::remove(linkPath);
        // The folder's existence alone would not show that it had been emptied, so the file inside
        // is checked after all rows.
        QVERIFY(QFile::exists(mine.filePath("work.txt")));
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowUpgradeTest)
#include "CMOXDocWindowUpgrade_test.moc"
