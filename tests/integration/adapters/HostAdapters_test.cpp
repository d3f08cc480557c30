// The services helper and the plug-in bundle with the real library
// installed in the application data folder, against the devserver.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>
#include <QtTest>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQFile.h"
#include "integration/core/ZazoTrace.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

using zazotest::MakeWorkingDirectory;
using zazotest::SaveLogin;

class HostAdaptersTest : public QObject {
    Q_OBJECT

    tmoxtest::DevServer m_server;
    std::unique_ptr<tmoxtest::TempDir> m_dir;
    std::string m_work;
    QString m_support;

    bool Start(std::vector<std::string> more = {}) {
        m_dir = std::make_unique<tmoxtest::TempDir>();
        m_work = m_dir->path() + "/site";
        // The working folder is ann's working directory of Main/src.
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-1", "--line", "repo Main/src",
                                         "--line", "file Main/src/a.html text 1 1000 a", "--line",
                                         "workdir ann Main Main/src " + m_work};
        args.insert(args.end(), more.begin(), more.end());
        if (!m_server.Start(args)) {
            qWarning("%s", m_server.error().c_str());
            return false;
        }
        SaveLogin(m_server, "ann", "pw");
        if (QTest::currentTestFailed()) return false;
        m_dir->write("site/new.html", "new\n");
        m_dir->write("site/a.html", "a\n");
        if (!MakeWorkingDirectory(QString::fromStdString(m_work), "Main", "Main/src", "MID-1")) return false;
        // One installation in the maker's folder serves both adapters.
        m_support = QString::fromStdString(m_dir->path()) + "/support";
        const QString framework = m_support + "/corvane/TavrinMOXSCCI.framework";
        if (!QDir().mkpath(framework) || !QFile::link(TMOX_SCCI_LIBRARY, framework + "/TavrinMOXSCCI")) return false;
        return WriteZazoDWRegistrySettings("Site", m_work.c_str());
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        env.insert("TMOX_BOOT_VOLUME_NAME", "Macintosh HD");
        env.insert("TMOX_APPLICATION_SUPPORT", m_support);
        return env;
    }

    struct HelperRun {
        int exitCode = -1;
        QString error;
        QString output;
        QString stepsLeft;  // of the driver's script; empty when the driver never started
    };

    // Runs the program with the dialog driver preloaded into it, answering
    // from the script; lines are written to its standard input.
    HelperRun RunDriven(const QString& program, const QStringList& args, const QByteArray& input,
                        const std::string& script) {
        QProcessEnvironment env = Environment();
        env.insert("LD_PRELOAD", TMOX_DIALOG_DRIVER);
        env.insert("ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0");
        env.insert("TMOX_DIALOG_DRIVER_AUTOSTART", "1");
        env.insert("TMOX_DIALOG_SCRIPT", QString::fromStdString(m_dir->write("driver.script", script)));
        env.insert("TMOX_DIALOG_MESSAGES", QString::fromStdString(m_dir->file("messages.txt")));
        env.insert("TMOX_DIALOG_STEPS_LEFT", QString::fromStdString(m_dir->file("steps-left.txt")));
        QFile::remove(QString::fromStdString(m_dir->file("steps-left.txt")));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QString::fromStdString(m_dir->path()));
        process.start(program, args);
        process.write(input);
        process.closeWriteChannel();
        HelperRun run;
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.exitCode = process.exitCode();
        run.error = QString::fromUtf8(process.readAllStandardError());
        run.output = QString::fromUtf8(process.readAllStandardOutput());
        run.stepsLeft = QString::fromStdString(tmoxtest::TempDir::read(m_dir->file("steps-left.txt"))).trimmed();
        return run;
    }

    // The services helper on the selection (file URLs), driven.
    HelperRun RunHelper(const QString& word, const QStringList& paths, const std::string& script) {
        QByteArray input;
        for (const QString& path : paths) input += QUrl::fromLocalFile(path).toEncoded() + "\n";
        return RunDriven(TMOX_FINDER_SERVICES, {word}, input, script);
    }

    // The web editor's colon form of a path in the working folder.
    std::string EditorPath(const std::string& name) const {
        std::string path = "Macintosh HD" + m_work + "/" + name;
        for (size_t i = std::string("Macintosh HD").size(); i < path.size(); ++i)
            if (path[i] == '/') path[i] = ':';
        return path;
    }

    struct ServerEntry {
        QString checkedOutBy;
        QString version;
    };

    // The devserver's entry of the file in Main/src, asked through a context
    // of the saved login.
    static std::unique_ptr<ServerEntry> ServerFile(const char* name) {
        CConnectionContext context(CZQString("Finder"), false);
        if (context.Connect(nullptr, false, false) != 0) return nullptr;
        CMOXFileList* raw = nullptr;
        const uint8_t status =
            context.Comms()->GetFileList(CMOXFileListQuery(CZQString("Main/src"), CZQString("Main")), raw);
        std::unique_ptr<CMOXFileList> list(raw);
        context.Disconnect(true);
        for (uint32_t i = 1; status == 0 && list && i <= list->GetCount(); ++i)
            if (list->FetchMOXFileListObjAt(i)->m_name == name)
                return std::make_unique<ServerEntry>(
                    ServerEntry{zazotest::Q(list->FetchMOXFileListObjAt(i)->m_checkedOutBy),
                                zazotest::Q(list->FetchMOXFileListObjAt(i)->m_version)});
        return nullptr;
    }

    // The services helper's word on one path, without the driver; its exit
    // status.
    int RunLaunch(const QString& path, const QProcessEnvironment& env) {
        QProcess helper;
        helper.setProcessEnvironment(env);
        helper.start(TMOX_FINDER_SERVICES, {"launchtmox"});
        helper.write(QUrl::fromLocalFile(path).toEncoded() + "\n");
        helper.closeWriteChannel();
        if (!helper.waitForFinished(120000)) {
            helper.kill();
            helper.waitForFinished();
        }
        return helper.exitCode();
    }

    // The clients the helper started (their ids, one a line, written by the
    // wrapper that stands in the client's place).
    QList<pid_t> Clients() const {
        QList<pid_t> pids;
        const QString text = QString::fromStdString(tmoxtest::TempDir::read(m_dir->file("clients.pids")));
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) pids << line.toInt();
        return pids;
    }

    // Whether a client has ended. The test adopts the clients once the
    // helper that started them has ended (it is their subreaper), and reaps
    // them here.
    static bool Ended(pid_t pid) {
        const pid_t reaped = ::waitpid(pid, nullptr, WNOHANG);
        if (reaped == pid) return true;
        return reaped != 0 && ::kill(pid, 0) != 0;
    }

    void EndClients() {
        for (pid_t pid : Clients()) {
            if (Ended(pid)) continue;
            ::kill(pid, SIGTERM);
            QTRY_VERIFY_WITH_TIMEOUT(Ended(pid), 10000);
        }
    }

    QString Selections() const {
        return QString::fromStdString(tmoxtest::TempDir::read(m_dir->file("selections.txt")));
    }

    // Records the local file in its folder's metadata file as version 0,
    // unchanged since: the client's own copy of an older version.
    static bool RecordAsOlderVersion(const QString& path) {
        const QFileInfo info(path);
        CMOXClientHiddenFile meta(CZQString::fromUTF8(info.absolutePath().toUtf8().constData()));
        CZQFile file(CZQString::fromUTF8(path.toUtf8().constData()));
        CVRDateTime modified;
        modified.SetDateTimeFromSeconds(static_cast<long>(info.lastModified().toSecsSinceEpoch()));
        const CZQString version("0");
        return meta.UpdateServerFileInfo(CZQString::fromUTF8(info.fileName().toUtf8().constData()),
                                         file.GetCRC32(false, nullptr, nullptr), modified, &version);
    }

private slots:
    void cleanup() {
        if (m_dir) EndClients();
        m_server.Stop();
    }

    // The launch: the helper starts the desktop client with the link of the
    // selected file (or hands it to a client already running), and the
    // client, logged in from the saved login, selects that file in its
    // source view. The dialog driver preloaded into the client reports the
    // selected items.
    void launchOpensTheFileInTheClient_data() {
        QTest::addColumn<bool>("running");
        QTest::newRow("client started with the link") << false;
        QTest::newRow("link handed to the running client") << true;
    }
    void launchOpensTheFileInTheClient() {
        QFETCH(bool, running);
        QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        // The file launched is neither the first nor the last of its repository.
        QVERIFY(Start({"--fault", "upgrade=none", "--line", "file Main/src/b.html text 1 1000 b", "--line",
                       "file Main/src/c.html text 1 1000 c"}));
        m_dir->write("site/b.html", "b");
        {
            std::ofstream settings(tmoxqtest::ClientSettingsPath(), std::ios::app);
            settings << "IsDockedUIMode:true\n";
        }
        const std::string wrapper = m_dir->write(
            "client", "#!/bin/sh\necho $$ >> '" + m_dir->file("clients.pids") + "'\nexec '" TMOX_DESKTOP_CLIENT "' \"$@\"\n");
        QVERIFY(QFile::setPermissions(QString::fromStdString(wrapper), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QDir().mkpath(QString::fromStdString(m_dir->file("runtime"))));
        QVERIFY(QFile::setPermissions(QString::fromStdString(m_dir->file("runtime")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment env = Environment();
        env.insert("TMOX_CLIENT_PROGRAM", QString::fromStdString(wrapper));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(m_dir->file("runtime")));
        env.insert("LD_PRELOAD", TMOX_DIALOG_DRIVER);
        env.insert("ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0");
        env.insert("TMOX_DIALOG_DRIVER_AUTOSTART", "1");
        env.insert("TMOX_DIALOG_SELECTIONS", QString::fromStdString(m_dir->file("selections.txt")));
        env.insert("TMOX_DIALOG_MESSAGES", QString::fromStdString(m_dir->file("messages.txt")));
        if (running) {
            // A folder without a marker: the client starts without a link.
            QVERIFY(QDir().mkpath(QString::fromStdString(m_dir->file("plain"))));
            QCOMPARE(RunLaunch(QString::fromStdString(m_dir->file("plain")), env), 0);
            QTRY_VERIFY_WITH_TIMEOUT(Selections().contains("m_pRepoTreeView\t"), 60000);
            QVERIFY2(!Selections().contains("b.html"), qPrintable(Selections()));
            QCOMPARE(Clients().size(), 1);
        }
        QCOMPARE(RunLaunch(QString::fromStdString(m_work + "/b.html"), env), 0);
        QTRY_VERIFY2_WITH_TIMEOUT(Selections().contains("m_pFileListView\tb.html"), qPrintable(Selections()), 60000);
        QVERIFY2(Selections().contains("m_pRepoTreeView\tsrc"), qPrintable(Selections()));
        if (running) {
            // The second start handed the link over and ended.
            QCOMPARE(Clients().size(), 2);
            QTRY_VERIFY_WITH_TIMEOUT(Ended(Clients().at(1)), 60000);
            QVERIFY(!Ended(Clients().at(0)));
        }
        QVERIFY2(tmoxtest::TempDir::read(m_dir->file("messages.txt")).empty(),
                 tmoxtest::TempDir::read(m_dir->file("messages.txt")).c_str());
    }

    // A check-out and a check-in through the helper: the host dialogs the
    // library opens in the helper's process, answered by the driver, and
    // their effect on the devserver and the working folder. A local copy
    // that no metadata records (writable or read-only) is the user's work:
    // the check-out asks before replacing it.
    void checkOutAndInThroughTheHelper_data() {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("answer");  // to the question about the local copy
        QTest::addColumn<QString>("afterCheckout");
        QTest::newRow("read-only copy replaced") << false << "Replace" << "a";
        QTest::newRow("edited copy kept") << true << "Skip" << "my edit\n";
        QTest::newRow("edited copy replaced") << true << "Replace" << "a";
    }
    void checkOutAndInThroughTheHelper() {
        QFETCH(bool, writable);
        QFETCH(QString, answer);
        QFETCH(QString, afterCheckout);
        QVERIFY(Start());
        const QString file = QString::fromStdString(m_work + "/a.html");
        m_dir->write("site/a.html", writable ? "my edit\n" : "an old copy\n");
        QVERIFY(QFile::setPermissions(file, writable ? QFile::ReadOwner | QFile::WriteOwner : QFile::ReadOwner));
        std::unique_ptr<ServerEntry> entry = ServerFile("a.html");
        QVERIFY(entry);
        QVERIFY(entry->checkedOutBy.isEmpty());

        // Cancelled: nothing is checked out and the copy is as it was.
        HelperRun run = RunHelper("checkout", {file}, "CZazoCheckoutFilesDlg\treject\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.stepsLeft, QString("0"));
        entry = ServerFile("a.html");
        QVERIFY(entry && entry->checkedOutBy.isEmpty());
        QCOMPARE(QString::fromStdString(tmoxtest::TempDir::read(file.toStdString())),
                 QString(writable ? "my edit\n" : "an old copy\n"));

        std::string script = "CZazoCheckoutFilesDlg\taccept\n";
        if (!answer.isEmpty()) script += "CVRMessageBox\tclick " + answer.toStdString() + "\n";
        run = RunHelper("checkout", {file}, script);
        QVERIFY2(run.exitCode == 0, qPrintable(run.error));
        QCOMPARE(run.stepsLeft, QString("0"));
        entry = ServerFile("a.html");
        QVERIFY(entry);
        QCOMPARE(entry->checkedOutBy, QString("ann"));
        QCOMPARE(QString::fromStdString(tmoxtest::TempDir::read(file.toStdString())), afterCheckout);
        QVERIFY(QFileInfo(file).isWritable());

        // Checked out already: the helper refuses a second check-out itself.
        run = RunHelper("checkout", {file}, "");
        QCOMPARE(run.error.trimmed(), QString("Unable to Check Out. The selected files are already checked out."));
        QCOMPARE(run.exitCode, 2);

        // The user's edit is checked in and stays in the working folder.
        m_dir->write("site/a.html", "edited in the file manager\n");
        run = RunHelper("checkin", {file}, "CZazoCheckInDlg\taccept\n");
        QVERIFY2(run.exitCode == 0, qPrintable(run.error));
        QCOMPARE(run.stepsLeft, QString("0"));
        entry = ServerFile("a.html");
        QVERIFY(entry);
        QVERIFY(entry->checkedOutBy.isEmpty());
        QCOMPARE(entry->version, QString("2"));
        QCOMPARE(QString::fromStdString(tmoxtest::TempDir::read(file.toStdString())),
                 QString("edited in the file manager\n"));
    }

    // Each service word the library runs, on files, a folder and a mixed
    // selection, one after the other on one working folder, and what each
    // left on the devserver and in the folder.
    void serviceWordsReachTheDevserver() {
        QVERIFY(Start());
        const QString site = QString::fromStdString(m_work);
        const QString a = site + "/a.html", added = site + "/new.html";
        // An older copy an earlier get left (recorded), which the get replaces.
        m_dir->write("site/a.html", "an old copy\n");
        QVERIFY(QFile::setPermissions(a, QFile::ReadOwner));
        QVERIFY(RecordAsOlderVersion(a));
        const auto local = [](const QString& path) {
            return QString::fromStdString(tmoxtest::TempDir::read(path.toStdString()));
        };
        const struct {
            const char* word;
            QStringList selection;
            const char* script;
            std::function<bool()> done;
        } steps[] = {
            {"add", {added}, "CZazoAddFilesDlg\taccept\n", [] { return ServerFile("new.html") != nullptr; }},
            // A folder: the library gets the repository into it.
            {"get", {site}, "CZazoGetFilesDlg\taccept\n", [&] { return local(a) == "a"; }},
            // A folder and a file: no checks of the helper's own, the folder flag set.
            {"checkout", {site, a}, "CZazoCheckoutFilesDlg\taccept\n",
             [] {
                 const auto entry = ServerFile("a.html");
                 return entry && entry->checkedOutBy == "ann";
             }},
            {"undocheckout", {a}, "CZazoUndoCheckoutDlg\taccept\n",
             [] {
                 const auto entry = ServerFile("a.html");
                 return entry && entry->checkedOutBy.isEmpty();
             }},
            {"history", {a}, "CMOXHistoryDlg\treject\n", [] { return true; }},
        };
        for (const auto& step : steps) {
            const HelperRun run = RunHelper(step.word, step.selection, step.script);
            QVERIFY2(run.exitCode == 0, qPrintable(QString(step.word) + ": " + run.error));
            QCOMPARE(run.stepsLeft, QString("0"));
            QVERIFY2(step.done(), step.word);
            QVERIFY2(tmoxtest::TempDir::read(m_dir->file("messages.txt")).empty(),
                     tmoxtest::TempDir::read(m_dir->file("messages.txt")).c_str());
        }
    }

    // A check-out and a check-in as the web editor makes them through the
    // plug-in bundle, loaded into the local or the global scope: the result
    // byte of each file, and the devserver's state; then the history through
    // the bundle's menu feature.
    void checkOutAndInThroughTheBundle_data() {
        QTest::addColumn<QString>("scope");
        QTest::newRow("local") << "local";
        QTest::newRow("global") << "global";
    }
    void checkOutAndInThroughTheBundle() {
        QFETCH(QString, scope);
        QVERIFY(Start());
        const QString file = QString::fromStdString(m_work + "/a.html");
        m_dir->write("site/a.html", "an old copy\n");
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
        const QStringList args = {TMOX_DREAMWEAVER_BUNDLE, scope, "", "Site", QString::fromStdString(EditorPath("a.html")),
                                  "Main/src/a.html"};
        QStringList checkout = args, checkin = args;
        checkout[2] = "checkout";
        checkin[2] = "checkin";

        // The copy no metadata records is the user's: asked about, and replaced.
        HelperRun run = RunDriven(TMOX_BUNDLE_EDITOR, checkout, {},
                                  "CZazoCheckoutFilesDlg\taccept\nCVRMessageBox\tclick Replace\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.stepsLeft, QString("0"));
        QVERIFY2(run.output.contains("checkout=1\nresult=1\nguard=7\n"), qPrintable(run.output + run.error));
        auto entry = ServerFile("a.html");
        QVERIFY(entry);
        QCOMPARE(entry->checkedOutBy, QString("ann"));
        QCOMPARE(QString::fromStdString(tmoxtest::TempDir::read(file.toStdString())), QString("a"));

        m_dir->write("site/a.html", "edited in the web editor\n");
        run = RunDriven(TMOX_BUNDLE_EDITOR, checkin, {}, "CZazoCheckInDlg\taccept\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.stepsLeft, QString("0"));
        QVERIFY2(run.output.contains("checkin=1\nafterPut=1\nresult=1\nguard=7\n"), qPrintable(run.output + run.error));
        entry = ServerFile("a.html");
        QVERIFY(entry);
        QVERIFY(entry->checkedOutBy.isEmpty());
        QCOMPARE(entry->version, QString("2"));
        QCOMPARE(QString::fromStdString(tmoxtest::TempDir::read(file.toStdString())),
                 QString("edited in the web editor\n"));

        // The history of the file, from the menu feature the bundle lists:
        // the library's history window opens.
        QStringList history = args;
        history[2] = "history";
        run = RunDriven(TMOX_BUNDLE_EDITOR, history, {}, "CMOXHistoryDlg\treject\n");
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains("features=6\nnewFeatures=1\ncanHistory=1\nhistory=1\n"),
                 qPrintable(run.output + run.error));
        QCOMPARE(run.stepsLeft, QString("0"));
    }

    // The editor loads the bundle (also into the global scope, as some hosts
    // do); the put series reaches the devserver through the library.
    void putThroughTheBundle_data() {
        QTest::addColumn<bool>("global");
        QTest::newRow("local") << false;
        QTest::newRow("global") << true;
    }
    void putThroughTheBundle() {
        QFETCH(bool, global);
        QVERIFY(Start());
        QVERIFY(!zazotest::ServerListsName("Main/src", "new.html"));
        QProcessEnvironment env = Environment();
        if (global) {
            env.insert("LD_PRELOAD", TMOX_DREAMWEAVER_BUNDLE);
            env.insert("ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0");
        }
        const std::string hfs = EditorPath("new.html");
        // The end of the put series shows the host add dialog: the dialog
        // driver accepts it.
        const std::string script = m_dir->write("driver.script", "CZazoAddFilesDlg\taccept\n");
        env.insert("TMOX_DIALOG_SCRIPT", QString::fromStdString(script));
        env.insert("TMOX_DIALOG_MESSAGES", QString::fromStdString(m_dir->file("messages.txt")));
        QProcess host;
        host.setProcessEnvironment(env);
        host.setWorkingDirectory(QString::fromStdString(m_dir->path()));
        host.start(TMOX_WEBEDITOR_HOST, {TMOX_DREAMWEAVER_BUNDLE, TMOX_DIALOG_DRIVER, "put", "Site",
                                         QString::fromStdString(hfs), "Main/src/new.html"});
        QVERIFY(host.waitForFinished(120000));
        const QByteArray out = host.readAllStandardOutput();
        QVERIFY2(out.contains("put=1"), (out + host.readAllStandardError()).constData());
        QVERIFY(zazotest::ServerListsName("Main/src", "new.html"));
    }

    // The helper asks the library for the actions of a file nobody has
    // checked out: undoing a check-out is refused with the library's bits.
    void helperAsksTheLibrary() {
        QVERIFY(Start());
        QProcess helper;
        helper.setProcessEnvironment(Environment());
        helper.start(TMOX_FINDER_SERVICES, {"undocheckout"});
        helper.write(QUrl::fromLocalFile(QString::fromStdString(m_work + "/a.html")).toEncoded() + "\n");
        helper.closeWriteChannel();
        QVERIFY(helper.waitForFinished(120000));
        QCOMPARE(QString::fromUtf8(helper.readAllStandardError()).trimmed(),
                 QString("Unable to Undo Check Out. The selected files are not checked out."));
        QCOMPARE(helper.exitCode(), 2);
    }

    // Refusals with the real library installed (or not): nothing reaches
    // the devserver.
    void helperRefusals_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("selection");  // under the temporary folder
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("folder without a marker") << "checkout" << "plain/x.html" << true
                                                 << "Unable to Check Out. The selected files are stored in a directory "
                                                    "that is not controlled by Tavrin MOX." << 2;
        QTest::newRow("word in other letter case") << "Checkout" << "site/a.html" << true
                                                   << "Error: Could not provide service." << 1;
        QTest::newRow("no library installed") << "checkout" << "site/a.html" << false
                                              << "Unable to load. Unable to load the Tavrin MOX ZAZO library." << 2;
    }
    void helperRefusals() {
        QFETCH(QString, word);
        QFETCH(QString, selection);
        QFETCH(bool, installed);
        QFETCH(QString, error);
        QFETCH(int, exitCode);
        QVERIFY(Start());
        m_dir->write("plain/x.html", "x\n");
        if (!installed) QVERIFY(QDir(m_support).removeRecursively());
        const HelperRun run = RunHelper(word, {QString::fromStdString(m_dir->file(selection.toStdString()))}, "");
        QCOMPARE(run.error.trimmed(), error);
        QCOMPARE(run.exitCode, exitCode);
        const auto entry = ServerFile("a.html");
        QVERIFY(entry && entry->checkedOutBy.isEmpty());
    }
};

}  // namespace

TMOX_QTEST_CLASS(HostAdaptersTest)
#include "HostAdapters_test.moc"
