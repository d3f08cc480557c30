// The host adapters against a stand-in library installed in a temporary
// application data folder: the services helper as a program, the plug-in
// bundle loaded the way the web editor loads it.
#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <memory>

#include "records/CMOXHyperlink.h"

namespace {

// Both paths are macros set by the build, so the tests run the binaries that were just built.
QString BuildDir() { return QStringLiteral(TMOX_ADAPTERS_BUILD_DIR); }
QString StandInLibrary() { return QStringLiteral(TMOX_ADAPTER_STANDIN); }

// Installs the stand-in as "<support>/corvane/TavrinMOXSCCI.framework/TavrinMOXSCCI".
void InstallStandIn(const QString& support) {
    const QString framework = support + "/corvane/TavrinMOXSCCI.framework";
    // A failed check inside a helper marks the test as failed but returns from the helper alone;
    // the calling test carries on.
    QVERIFY(QDir().mkpath(framework));
    // A link cannot replace an existing name, so this can succeed once per support folder.
    QVERIFY(QFile::link(StandInLibrary(), framework + "/TavrinMOXSCCI"));
}

// The stand-in where an installation puts the library, for adapters installed
// in `adapters`; returns its path.
QString InstallStandInBesideAdapters(const QString& adapters) {
    // The macro is a relative path glued on as a string literal; cleaning the path folds its ".."
    // steps into a plain location.
    const QString library = QDir::cleanPath(adapters + "/" TMOX_INTEGRATION_LIBRARY_FROM_ADAPTERS);
    QDir().mkpath(QFileInfo(library).path());
    QFile::copy(StandInLibrary(), library);
    return library;
}

// A missing file gives an empty list, which the tests read as "nothing was called". The text ends
// in a line feed, so splitting "a\nb\n" gives a third, empty entry that is dropped.
QStringList ReadLog(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Opening for writing truncates, so a second call replaces the file. It is closed when the local
// object goes out of scope, before the caller uses it.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

class TestFinderServices : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The support folder holds the library, m_wd is a working folder with a marker file, and
    // m_plain is a folder without one.
    QString m_support, m_log, m_wd, m_plain;

    // The cases expect exit code 0 for success, 1 for a word or selection that cannot be served
    // and 2 when an alert text was written.
    struct Run {
        int exitCode;
        QString err;
        QStringList log;
    };

    // `env` entries "NAME=value" set a variable, "NAME" alone removes it.
    Run RunHelper(const QString& word, const QStringList& paths, const QStringList& env = {},
                  const QString& helper = BuildDir() + "/TavrinMOXFinderServices", const QString& workDir = {}) {
        // A test may start the helper several times; without this the log would still hold the
        // calls of the run before.
        QFile::remove(m_log);
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("TMOX_APPLICATION_SUPPORT", m_support);
        e.insert("TMOX_STANDIN_LOG", m_log);
        e.insert("TMOX_CLIENT_PROGRAM", m_dir->path() + "/client-recorder");
        // Applied after the defaults above, so an entry can override or remove one of them, and in
        // the given order, so a name can be removed first and set again later.
        for (const QString& kv : env) {
            if (kv.contains('='))
                e.insert(kv.section('=', 0, 0), kv.section('=', 1));
            else
                e.remove(kv);
        }
        p.setProcessEnvironment(e);
        if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
        p.start(helper, {word});
        QStringList urls;
        // The selection is sent as fully encoded file URLs, one per line. The name "a b#c%41?.c"
        // travels as "a%20b%23c%2541%3F.c", so the helper has to decode it exactly once.
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        // With no paths this still writes a single line feed, which is how the helper sees an
        // empty selection.
        p.write(urls.join('\n').toUtf8() + "\n");
        // Ends the helper's input. The wait below has no time limit, so a helper that reads to the
        // end of its input would otherwise hang the test.
        p.closeWriteChannel();
        p.waitForFinished(-1);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError()).trimmed(), ReadLog(m_log)};
    }

private slots:
    // Runs before each data row, not just each test. Replacing the pointer deletes the previous
    // temporary folder, so no row sees files of another.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_support = m_dir->path() + "/support";
        m_log = m_dir->path() + "/calls.log";
        // The space in the folder name means that every path below it needs escaping in the URLs
        // and has to arrive unescaped in the log.
        m_wd = m_dir->path() + "/work dir";
        m_plain = m_dir->path() + "/plain";
        InstallStandIn(m_support);
        QVERIFY(QDir().mkpath(m_wd + "/sub"));
        QVERIFY(QDir().mkpath(m_plain));
        // The marker that makes the folder a controlled one. It names a branch and a repository
        // but no host.
        WriteFile(m_wd + "/.MyMOXServerInfo", "MOXBranch=Main\nMOXRepository=Demo/src\n");
        WriteFile(m_wd + "/a.c", "a");
        WriteFile(m_wd + "/b.c", "b");
        WriteFile(m_plain + "/c.c", "c");
        // Stands in for the desktop client. It writes the number of arguments and then one
        // argument per line, so a start without arguments leaves just "0". Renaming the finished
        // file into place means a waiting test cannot see it half written, and deriving the name
        // from the script's own path gives each link to it a separate record.
        WriteFile(m_dir->path() + "/client-recorder",
                  "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n");
        QFile::setPermissions(m_dir->path() + "/client-recorder", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The rows pair a service word and a selection with the bits the library answers, and give the
    // call or the alert that must follow.
    void serviceWords_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("selection");  // f = a.c and b.c, d = sub and a.c, o = only sub
        // In the succeeding file rows just the bit for the word is set: 0x01 add, 0x02 checkin,
        // 0x04 checkout, 0x08 get, 0x10 undo, 0x20 history. Refusal rows such as 0x3d set the
        // other five instead, so that a helper testing the wrong bit fails.
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("call");      // the call after the action-bit query, "" for none
        QTest::addColumn<QString>("alert");
        const QString ctl = "The selected files are stored in a directory that is not controlled by Tavrin MOX.";
        QTest::newRow("add") << "add" << "f" << 0x01 << "TSI_Add_Mac" << "";
        QTest::newRow("add controlled") << "add" << "f" << 0x3e << "" << "Unable to Add. The selected files are already controlled by Tavrin MOX.";
        // All bits are set here, which shows that the refusal comes from the selection holding
        // nothing but a folder and not from the library's answer.
        QTest::newRow("add folder only") << "add" << "o" << 0x3f << "" << "Unable to Add. Unable to add repositories to Tavrin MOX. Please use the Tavrin MOX Client to add repositories.";
        QTest::newRow("add folder and file") << "add" << "d" << 0x01 << "TSI_Add_Mac" << "";
        QTest::newRow("checkin") << "checkin" << "f" << 0x02 << "TSI_Checkin_Mac folder=0" << "";
        QTest::newRow("checkin refused") << "checkin" << "f" << 0x3d << "" << "Unable to Check In. The selected files cannot be checked in.";
        // With a folder selected the bits are not asked for: the answer would be 0, and the call
        // must still be made.
        QTest::newRow("checkin folder") << "checkin" << "d" << 0 << "TSI_Checkin_Mac folder=1" << "";
        QTest::newRow("checkout") << "checkout" << "f" << 0x04 << "TSI_Checkout_Mac folder=0" << "";
        // 0x12 is the checkin bit plus the undo bit. The undo bit means the files are already out,
        // and that decides between this text and the one in the next row, where 0x02 comes alone.
        QTest::newRow("checkout mine") << "checkout" << "f" << 0x12 << "" << "Unable to Check Out. The selected files are already checked out.";
        QTest::newRow("checkout refused") << "checkout" << "f" << 0x02 << "" << "Unable to Check Out. The selected files cannot be checked out.";
        QTest::newRow("get") << "get" << "f" << 0x08 << "TSI_Get_Mac folder=0" << "";
        QTest::newRow("get folder") << "get" << "o" << 0 << "TSI_Get_Mac folder=1" << "";
        QTest::newRow("get refused") << "get" << "f" << 0x37 << "" << "Unable to Get. The selected files cannot be retrieved.";
        QTest::newRow("undo") << "undocheckout" << "f" << 0x10 << "TSI_UndoCheckout_Mac folder=0" << "";
        // The checkout bit is still set, so the files are not out and the text says so. The next
        // row has no bits at all and gets the general refusal.
        QTest::newRow("undo not out") << "undocheckout" << "f" << 0x04 << "" << "Unable to Undo Check Out. The selected files are not checked out.";
        QTest::newRow("undo refused") << "undocheckout" << "f" << 0x00 << "" << "Unable to Undo Check Out. Check out cannot be undone for the selected files.";
        QTest::newRow("history") << "history" << "f" << 0x20 << "TSI_History_Mac" << "";
        QTest::newRow("history refused") << "history" << "f" << 0x1f << "" << "Unable to View History. History command unavailable.";
        // Selection p is a file in the folder without a marker. Every bit is set, so the missing
        // marker alone must cause the refusal.
        QTest::newRow("checkin unmarked") << "checkin" << "p" << 0x3f << "" << "Unable to Check In. " + ctl;
        QTest::newRow("history unmarked") << "history" << "p" << 0x3f << "" << "Unable to View History. " + ctl;
        QTest::newRow("add unmarked") << "add" << "p" << 0x3f << "" << "Unable to Add. " + ctl;
    }
    void serviceWords() {
        QFETCH(QString, word);
        QFETCH(QString, selection);
        QFETCH(int, bits);
        QFETCH(QString, call);
        QFETCH(QString, alert);
        QStringList paths;
        if (selection == "f") paths << m_wd + "/a.c" << m_wd + "/b.c";
        if (selection == "d") paths << m_wd + "/sub" << m_wd + "/a.c";
        if (selection == "o") paths << m_wd + "/sub";
        if (selection == "p") paths << m_plain + "/c.c";
        const Run r = RunHelper(word, paths, {"TMOX_STANDIN_TSI_AvailableActions_Mac=" + QString::number(bits)});
        QCOMPARE(r.err, alert);
        // An alert goes with exit code 2 and silence with 0, so a text on the error output with a
        // success code fails the row.
        QCOMPARE(r.exitCode, alert.isEmpty() ? 0 : 2);
        QVERIFY(!r.log.isEmpty());
        QCOMPARE(r.log.first(), QString("TSI_Connect Mac OS X Finder Integration"));
        // Holds for refused rows too: whatever the outcome, the helper must disconnect and then
        // uninitialize, both with the context it was given.
        QCOMPARE(r.log.mid(r.log.size() - 2), (QStringList{"TSI_Disconnect ctx", "TSI_UnInit ctx"}));
        // Cuts off the connect line and the two closing lines. A log of five lines leaves two, the
        // query and the call; a log of three leaves none.
        const QStringList middle = r.log.mid(1, r.log.size() - 3);
        const bool folderCall = call.contains("folder=1");
        QStringList expected;
        // Adding drops folders from a mixed selection: with sub and a.c selected only a.c is sent,
        // while checkin sends both.
        const QString sent = (word == "add" && selection == "d") ? " " + m_wd + "/a.c" : " " + paths.join(' ');
        // The query is expected for file selections in the controlled folder. A folder call skips
        // it, and so do the selections refused before the library is asked.
        const bool asks = !folderCall && selection != "p" && selection != "o";
        // The query must name the same paths as the call after it, so that the bits apply to what
        // is acted on.
        if (asks || (word == "add" && selection == "d")) expected << "TSI_AvailableActions_Mac" + sent;
        if (!call.isEmpty()) expected << call + sent;
        QCOMPARE(middle, expected);
    }

    // The words are matched with their letter case, so "Checkin" is as unknown as a word that does
    // not exist.
    void unknownWordsRunNothing_data() {
        QTest::addColumn<QString>("word");
        QTest::newRow("letter case") << "Checkin";
        QTest::newRow("upper") << "HISTORY";
        QTest::newRow("unknown") << "commit";
    }
    void unknownWordsRunNothing() {
        QFETCH(QString, word);
        // 63 sets all six bits, so the refusal cannot be put down to the library's answer.
        const Run r = RunHelper(word, {m_wd + "/a.c"}, {"TMOX_STANDIN_TSI_AvailableActions_Mac=63"});
        QCOMPARE(r.err, QString("Error: Could not provide service."));
        QCOMPARE(r.exitCode, 1);
        // The helper connects before it rejects the word, so the session has to be closed again
        // even though no action ran.
        QCOMPARE(r.log, (QStringList{"TSI_Connect Mac OS X Finder Integration", "TSI_Disconnect ctx", "TSI_UnInit ctx"}));
    }

    // The helper receives a lone line feed and must treat it as no selection, not as one empty
    // path.
    void emptySelection() {
        const Run r = RunHelper("checkin", {});
        QCOMPARE(r.err, QString("Error: Could not provide service."));
        QCOMPARE(r.exitCode, 1);
    }

    void noLibraryInstalled() {
        QVERIFY(QDir(m_support).removeRecursively());
        for (const QString word : {"add", "checkin", "checkout", "get", "undocheckout", "history"}) {
            const Run r = RunHelper(word, {m_wd + "/a.c"});
            QCOMPARE(r.err, QString("Unable to load. Unable to load the Tavrin MOX ZAZO library."));
            QCOMPARE(r.exitCode, 2);
            // No log file exists because no library was there to write one.
            QVERIFY(r.log.isEmpty());
        }
        // The launch still starts the desktop client.
        const Run r = RunHelper("launchtmox", {m_plain + "/c.c"});
        QCOMPARE(r.exitCode, 0);
        // Polls instead of checking once, since the client may still be starting when the helper
        // has already exited.
        QTRY_VERIFY(QFile::exists(m_dir->path() + "/client-recorder.args"));
    }

    void launchLinks_data() {
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("repository");
        QTest::addColumn<QString>("file");  // "" selects the working folder itself
        QTest::addColumn<QByteArray>("lead");  // before the key on each marker line: not part of the value
        QTest::newRow("plain file") << "Main" << "Demo/src" << "a.c" << QByteArray();
        // Holds characters with a meaning inside a link. "%41" is the telling one: decoded once
        // too often it would turn into "A".
        QTest::newRow("escaped name and branch") << "Rel:1@x" << "Demo/my src" << "a b#c%41?.c" << QByteArray();
        QTest::newRow("folder") << "Main" << "Demo/src" << "" << QByteArray();
        // The three bytes stand before both keys, so each key must be recognized behind them and
        // none of them may end up in a value.
        QTest::newRow("a byte-order mark before the keys")
            << "Main" << "Demo/src" << "a.c" << QByteArray("\xEF\xBB\xBF");
    }
    void launchLinks() {
        QFETCH(QString, branch);
        QFETCH(QString, repository);
        QFETCH(QString, file);
        QFETCH(QByteArray, lead);
        // Replaces the marker written by init, so the link has to be built from this row's values.
        WriteFile(m_wd + "/.MyMOXServerInfo", lead + ("MOXBranch=" + branch + "\n").toUtf8() + lead +
                                                  ("MOXRepository=" + repository + "\n").toUtf8());
        if (!file.isEmpty()) WriteFile(m_wd + "/" + file, "x");
        const Run r = RunHelper("launchtmox", {file.isEmpty() ? m_wd : m_wd + "/" + file});
        QCOMPARE(r.exitCode, 0);
        const QString args = m_dir->path() + "/client-recorder.args";
        QTRY_VERIFY(QFile::exists(args));
        const QStringList got = ReadLog(args);
        // The recorder's first line is the argument count and the second the link itself, so
        // exactly one argument must have been passed.
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[0], QString("1"));
        const QByteArray link = got[1].toUtf8();
        QVERIFY(link.startsWith("tmox://"));
        CMOXHyperlinkData_Base* record = nullptr;
        // The link is read back by the client's own parser instead of being compared as text, so
        // the test fixes what the link means and not how it is escaped.
        QVERIFY(CMOXHyperlink::Parse(CZQString(link.constData()), record));
        // Takes ownership at once, so that a failing check further down, which returns from the
        // test, still frees the record.
        std::unique_ptr<CMOXHyperlinkData_Base> owned(record);
        auto* view = dynamic_cast<CMOXHyperlinkData_SourceView*>(record);
        QVERIFY(view);
        CZQString user, host, port, br, path, version;
        view->PopulateMembers(user, host, port, br, path, version);
        // Bytes, not texts: reading UTF-8 into a QString drops a leading
        // byte-order mark.
        QCOMPARE(QByteArray(br.GetSafeStringPtr()), branch.toUtf8());
        // In the folder row the file part is empty and the path must come out as "Demo/src/", with
        // the slash at the end.
        QCOMPARE(QByteArray(path.GetSafeStringPtr()), (repository + "/" + file).toUtf8());
        // The marker file names no host, so the link must not carry one either.
        QCOMPARE(QString::fromLatin1(host.GetLatin1Ptr()), QString());
    }

    // An installed helper: the library in the user's folder comes first,
    // else the one installed beside the helper. The launch action starts the
    // desktop client beside the library it loaded, which tells the two apart.
    void installedLibraryBesideTheHelper_data() {
        QTest::addColumn<bool>("inUserFolder");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("loaded");  // "user", "installed" or "" for none
        QTest::newRow("installed only") << false << true << "installed";
        QTest::newRow("both") << true << true << "user";
        QTest::newRow("user folder only") << true << false << "user";
        QTest::newRow("neither") << false << false << "";
    }
    void installedLibraryBesideTheHelper() {
        QFETCH(bool, inUserFolder);
        QFETCH(bool, installed);
        QFETCH(QString, loaded);
        // Takes away the copy in the user's folder that init put there for every row.
        if (!inUserFolder) QVERIFY(QDir(m_support).removeRecursively());
        const QString adapters = m_dir->path() + "/prefix/lib/tavrinmox";
        QVERIFY(QDir().mkpath(adapters));
        const QString helper = adapters + "/TavrinMOXFinderServices";
        // The helper has to sit in the installed layout, because it finds the second library
        // relative to its own place.
        QVERIFY(QFile::copy(BuildDir() + "/TavrinMOXFinderServices", helper));
        QString library;
        if (installed) library = InstallStandInBesideAdapters(adapters);
        const QString recorder = m_dir->path() + "/client-recorder";
        // One client name beside each library location. Where nothing is installed, the second
        // entry falls back to the adapters folder merely to have a path.
        const QMap<QString, QString> clients = {
            {"user", m_support + "/corvane/TavrinMOXSCCI.framework/TavrinMOXClient"},
            {"installed", QFileInfo(installed ? library : adapters + "/x").path() + "/TavrinMOXClient"}};
        // Both names link to the same recorder, which derives its output name from the name it was
        // started by; that shows which of the two clients ran. When the user's folder has been
        // removed, the link there simply cannot be made.
        for (const QString& client : clients) QFile::link(recorder, client);
        // The helper is started through a link from elsewhere, as a menu may.
        const QString link = m_dir->path() + "/helper-link";
        // No library lies relative to the link's own folder, so the helper must follow the link to
        // its true place before it searches.
        QVERIFY(QFile::link(helper, link));

        const Run history = RunHelper("history", {m_wd + "/a.c"}, {"TMOX_STANDIN_TSI_AvailableActions_Mac=32"}, link);
        if (loaded.isEmpty()) {
            QCOMPARE(history.err, QString("Unable to load. Unable to load the Tavrin MOX ZAZO library."));
            // Without a library no client location is known either, so the launch part below does
            // not apply.
            return;
        }
        QCOMPARE(history.err, QString());
        QVERIFY(history.log.contains("TSI_History_Mac " + m_wd + "/a.c"));
        // The bare name removes the client override that RunHelper sets; with it in place the
        // recorder would be started directly and the library's location would not matter.
        const Run launch = RunHelper("launchtmox", {m_plain}, {"TMOX_CLIENT_PROGRAM"}, link);
        QCOMPARE(launch.exitCode, 0);
        QTRY_VERIFY(QFile::exists(clients[loaded] + ".args"));
        QCOMPARE(ReadLog(clients[loaded] + ".args"), QStringList{"0"});
        // Only the client beside the loaded library may have been started, so the other one must
        // have left no record.
        for (const QString& other : clients.keys())
            if (other != loaded) QVERIFY(!QFile::exists(clients[other] + ".args"));
    }

    // The data folder variables count only when absolute: the library is
    // never loaded from below the current folder.
    void supportFolderMustBeAbsolute_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");    // "abs", "rel" or "" (set empty)
        QTest::addColumn<QString>("library");  // where the stand-in is: "cwd", "home" or "abs"
        QTest::addColumn<bool>("loads");
        QTest::newRow("own absolute") << "TMOX_APPLICATION_SUPPORT" << "abs" << "abs" << true;
        QTest::newRow("own relative") << "TMOX_APPLICATION_SUPPORT" << "rel" << "cwd" << false;
        // A relative value in the program's own variable ends the search, so even a library in the
        // home folder is not found. The relative XDG value further down is skipped instead, and
        // there the home folder does count.
        QTest::newRow("own relative, nothing else searched") << "TMOX_APPLICATION_SUPPORT" << "rel" << "home" << false;
        // An empty value is treated like an unset variable, so the search moves on to the default
        // place.
        QTest::newRow("own empty") << "TMOX_APPLICATION_SUPPORT" << "" << "home" << true;
        QTest::newRow("xdg absolute") << "XDG_DATA_HOME" << "abs" << "abs" << true;
        QTest::newRow("xdg relative") << "XDG_DATA_HOME" << "rel" << "cwd" << false;
        QTest::newRow("xdg relative is ignored") << "XDG_DATA_HOME" << "rel" << "home" << true;
        QTest::newRow("xdg empty") << "XDG_DATA_HOME" << "" << "home" << true;
    }
    void supportFolderMustBeAbsolute() {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(QString, library);
        QFETCH(bool, loads);
        QVERIFY(QDir(m_support).removeRecursively());
        const QString cwd = m_dir->path() + "/cwd";
        const QString home = m_dir->path() + "/home";
        const QString abs = m_dir->path() + "/abs";
        QVERIFY(QDir().mkpath(cwd));
        QVERIFY(QDir().mkpath(home));
        // The first place is exactly where the value "rel" would lead from the working folder, so
        // a helper that accepted it would find the library and fail the row.
        const QMap<QString, QString> places = {
            {"cwd", cwd + "/rel"}, {"home", home + "/.local/share"}, {"abs", abs}};
        InstallStandIn(places[library]);
        const QString setting = value == "abs" ? abs : (value == "rel" ? QString("rel") : QString());
        // Both variables are removed first and the tested one is added after them, an order
        // RunHelper keeps. The replaced HOME keeps the real user's data folder out of the search.
        QStringList env = {"TMOX_APPLICATION_SUPPORT", "XDG_DATA_HOME", "HOME=" + home,
                           "TMOX_STANDIN_TSI_AvailableActions_Mac=32"};
        env << variable + "=" + setting;
        // Started inside the folder that a relative value would be resolved against.
        const Run r = RunHelper("history", {m_wd + "/a.c"}, env, BuildDir() + "/TavrinMOXFinderServices", cwd);
        if (loads) {
            QCOMPARE(r.err, QString());
            QVERIFY(r.log.contains("TSI_History_Mac " + m_wd + "/a.c"));
        } else {
            QCOMPARE(r.err, QString("Unable to load. Unable to load the Tavrin MOX ZAZO library."));
            QVERIFY(r.log.isEmpty());
        }
    }

    // The selected folder has no marker, so there is nothing to build a link from; the client must
    // start all the same, with no arguments.
    void launchWithoutMarkerStartsClientOnly() {
        const Run r = RunHelper("launchtmox", {m_plain});
        QCOMPARE(r.exitCode, 0);
        const QString args = m_dir->path() + "/client-recorder.args";
        QTRY_VERIFY(QFile::exists(args));
        QCOMPARE(ReadLog(args), QStringList{"0"});
    }
};

// The bundle, loaded from a private copy per case so that its process-wide
// state starts at zero, the way the web editor loads it.
class TestDreamweaverBundle : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_support, m_log;
    // The handle of the loaded bundle; null when none is loaded.
    void* m_bundle = nullptr;
    // Numbers the copies. Loading the same file twice would return the library already in memory
    // with its old state, so each load gets a name of its own.
    int m_copy = 0;

    // Looks up an exported function and gives it the signature the caller names. Nothing checks
    // that signature, so it must match the bundle's. A missing name ends the whole run, as there
    // would be nothing to call.
    template <typename Fn>
    Fn F(const char* name) {
        void* p = dlsym(m_bundle, name);
        if (!p) qFatal("bundle lacks %s", name);
        return reinterpret_cast<Fn>(p);
    }
    // Copies the bundle into `folder` (the test's folder by default) and loads
    // it, or the link `viaLink` made to that copy.
    void Load(int mode, QString folder = QString(), const QString& viaLink = QString()) {
        if (folder.isEmpty()) folder = m_dir->path();
        const QString copy = folder + QString("/TavrinMOXDreamweaver%1.so").arg(++m_copy);
        QVERIFY(QFile::copy(BuildDir() + "/TavrinMOXDreamweaver.so", copy));
        if (!viaLink.isEmpty()) QVERIFY(QFile::link(copy, viaLink));
        // Resolving all symbols now makes an unresolved one fail here instead of at its first
        // call. With a link, the loader is given the link's path, and the bundle has to find its
        // true folder itself.
        m_bundle = dlopen((viaLink.isEmpty() ? copy : viaLink).toUtf8().constData(), RTLD_NOW | mode);
        QVERIFY2(m_bundle, dlerror());
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_support = m_dir->path() + "/support";
        m_log = m_dir->path() + "/calls.log";
        // The bundle runs inside the test process, so unlike the helper it is steered through this
        // process's own environment, set before it is loaded.
        qputenv("TMOX_APPLICATION_SUPPORT", m_support.toUtf8());
        qputenv("TMOX_STANDIN_LOG", m_log.toUtf8());
        // A test that fails returns early and skips its own clean-up, so settings that could leak
        // into the next case are removed here.
        qunsetenv("TMOX_STANDIN_RESULTS");
        qunsetenv("TMOX_STANDIN_SCS_Checkout");
        qunsetenv("TMOX_STANDIN_SCS_GetFolderList");
        Load(RTLD_LOCAL);
    }
    void cleanup() {
        if (m_bundle) dlclose(m_bundle);
        // Cleared because some cases call this themselves before loading again; a later call must
        // not close the old handle twice.
        m_bundle = nullptr;
    }

    // Without a library the availability questions still answer 1, connecting fails with 0, and
    // the lengths and counts give -1.
    void noLibraryInstalled() {
        using NoArgs = int32_t (*)();
        using Ctx1 = int32_t (*)(void*);
        QCOMPARE(F<NoArgs>("SCS_canConnect")(), 1);
        QCOMPARE(F<Ctx1>("SCS_IsConnected")(nullptr), 1);
        void* ctx = nullptr;
        QCOMPARE(F<int32_t (*)(void**, const char*)>("SCS_Connect")(&ctx, "site"), 0);
        QCOMPARE(F<Ctx1>("SCS_GetRootFolderLength")(nullptr), -1);
        QCOMPARE(F<Ctx1>("SCS_GetErrorMessageLength")(nullptr), -1);
        QCOMPARE(F<NoArgs>("SCS_GetNumNewFeatures")(), -1);
        QCOMPARE(F<int32_t (*)(char*, void*, void*, int32_t)>("SCS_GetNewFeatures")(nullptr, nullptr, nullptr, 6), 0);
        QVERIFY(!dlsym(m_bundle, "SCS_SiteDeleted"));
        // Nothing ran: the host's result bytes are left as they were.
        for (const char* name : {"SCS_Checkout", "SCS_Checkin", "SCS_UndoCheckout"}) {
            // Nines are neither of the values a result can take, so a write of any kind shows.
            uint8_t results[3] = {9, 9, 9};
            QCOMPARE(F<int32_t (*)(void*, const char*, const char*, uint8_t*, int32_t)>(name)(nullptr, "", "", results, 3), 0);
            QCOMPARE(QByteArray(reinterpret_cast<char*>(results), 3), QByteArray("\x09\x09\x09", 3));
        }
        // A failed load is tried again: installing the library later is enough.
        InstallStandIn(m_support);
        QCOMPARE(F<int32_t (*)(void**, const char*)>("SCS_Connect")(&ctx, "site"), 1);
        // A single line: the attempts made before the library was installed reached nothing.
        QCOMPARE(ReadLog(m_log), QStringList{"SCS_Connect site"});
    }

    // Installed beside the library, or linked into a host's own plug-in
    // folder from there: the bundle loads the installed library when the
    // user's folder holds none.
    void installedLibraryBesideTheBundle_data() {
        QTest::addColumn<bool>("linked");
        QTest::newRow("installed") << false;
        QTest::newRow("linked from the host's folder") << true;
    }
    void installedLibraryBesideTheBundle() {
        QFETCH(bool, linked);
        // Closes the bundle that init loaded, because here it has to be loaded from the installed
        // folder.
        cleanup();
        const QString adapters = m_dir->path() + "/prefix/lib/tavrinmox";
        const QString host = m_dir->path() + "/host/Configuration/SourceControl";
        QVERIFY(QDir().mkpath(adapters));
        QVERIFY(QDir().mkpath(host));
        InstallStandInBesideAdapters(adapters);
        // In the linked row the host's folder has no library near it, so the bundle must search
        // from the file the link points to.
        Load(RTLD_LOCAL, adapters, linked ? host + "/TavrinMOXDreamweaver.so" : QString());
        void* ctx = nullptr;
        QCOMPARE(F<int32_t (*)(void**, const char*)>("SCS_Connect")(&ctx, "site"), 1);
        QCOMPARE(ReadLog(m_log), QStringList{"SCS_Connect site"});
    }

    void localAnswers() {
        InstallStandIn(m_support);
        // Set to 0 so that a forwarded question would show: the expected 1 and the empty log
        // together prove that the bundle answers by itself.
        qputenv("TMOX_STANDIN_SCS_canGet", "0");
        QCOMPARE(F<int32_t (*)(void*, const char*, const char*, int32_t)>("SCS_canGet")(nullptr, "", "", 1), 1);
        QCOMPARE(F<int32_t (*)(void*, const char*)>("SCS_canNewFolder")(nullptr, "/x"), 1);
        QCOMPARE(F<int32_t (*)(void*, const char*, int32_t)>("SCS_canDelete")(nullptr, "", 1), 1);
        QCOMPARE(F<int32_t (*)(void*, const char*)>("SCS_canRename")(nullptr, "/x"), 1);
        QVERIFY(ReadLog(m_log).isEmpty());
        qunsetenv("TMOX_STANDIN_SCS_canGet");
        // Forwarded answers are brought to 0 or 1; numbers pass unchanged.
        qputenv("TMOX_STANDIN_SCS_Get", "7");
        QCOMPARE(F<int32_t (*)(void*, const char*, const char*, int32_t)>("SCS_Get")(nullptr, "", "", 2), 1);
        qputenv("TMOX_STANDIN_SCS_GetRootFolderLength", "42");
        // A length is a number and not a yes or no, so 42 must arrive as 42, while the 7 above
        // becomes 1.
        QCOMPARE(F<int32_t (*)(void*)>("SCS_GetRootFolderLength")(nullptr), 42);
        // The host's call has no writable argument; the bundle adds it as 0, as the log line
        // confirms.
        QCOMPARE(F<int32_t (*)(void*, const char*, const char*, int32_t)>("SCS_Put")(nullptr, "", "", 3), 1);
        QCOMPARE(ReadLog(m_log), (QStringList{"SCS_Get 2", "SCS_GetRootFolderLength", "SCS_Put 3 writable=0"}));
        // These two names are not among those init clears, so they are removed here.
        qunsetenv("TMOX_STANDIN_SCS_Get");
        qunsetenv("TMOX_STANDIN_SCS_GetRootFolderLength");
    }

    // Functions the loaded library lacks (the stand-in has no
    // SCS_NewFolder, SCS_GetNumCheckedOut or SCS_GetErrorMessage).
    void functionsMissingFromTheLibrary() {
        InstallStandIn(m_support);
        // A missing function answers in the way its result is read: 0 where it means success or
        // failure, -1 where it is a count.
        QCOMPARE(F<int32_t (*)(void*, const char*)>("SCS_NewFolder")(nullptr, "/x"), 0);
        QCOMPARE(F<int32_t (*)(void*, const char*)>("SCS_GetNumCheckedOut")(nullptr, "/x"), -1);
        char buffer[1024] = "left over";
        // Passed by address, with the buffer size as its value on entry.
        int32_t size = sizeof buffer;
        QCOMPARE(F<int32_t (*)(void*, char*, int32_t*)>("SCS_GetErrorMessage")(nullptr, buffer, &size), 1);
        // The old text must be gone, so that the host does not show a stale message as a new
        // error.
        QCOMPARE(buffer[0], '\0');
        QVERIFY(ReadLog(m_log).isEmpty());
    }

    void checkoutNameCache() {
        InstallStandIn(m_support);
        using Name = int32_t (*)(void*, char*, char*);
        const auto getName = F<Name>("SCS_GetCheckoutName");
        // The cache holds 63 bytes and its terminator: a longer name is cut.
        const QByteArray atLimit(63, 'n');
        // The first name just fits into the cache; the second is one byte longer and shows the
        // cut.
        for (const QByteArray& given : {atLimit, atLimit + "m"}) {
            QFile::remove(m_log);
            qputenv("TMOX_STANDIN_CHECKOUT_NAME", given);
            void* ctx = nullptr;
            // Connecting must restart the cache. In the second round the count from the 60 earlier
            // calls may not carry over, or the first call would not be forwarded.
            QCOMPARE(F<int32_t (*)(void**, const char*)>("SCS_Connect")(&ctx, "site"), 1);
            QStringList forwarded;
            for (int i = 1; i <= 60; ++i) {
                char name[1024] = "x";
                char email[1024] = "y";
                const int before = ReadLog(m_log).count("SCS_GetCheckoutName");
                QCOMPARE(getName(ctx, name, email), 1);
                // One more entry in the log means that this call went to the library and was not
                // answered from the cache.
                if (ReadLog(m_log).count("SCS_GetCheckoutName") > before) {
                    forwarded << QString::number(i);
                    // A forwarded call writes straight into the host's buffer, so all 64 bytes of
                    // the longer name arrive; cached calls give the first 63 and an empty e-mail.
                    QCOMPARE(QByteArray(name), given);
                } else {
                    QCOMPARE(QByteArray(name), atLimit);
                    QCOMPARE(email[0], '\0');
                }
            }
            // Call 1 fills the cache, calls 2 to 50 are served from it, call 51 asks again and
            // calls 52 to 60 use the cache once more.
            QCOMPARE(forwarded, (QStringList{"1", "51"}));
        }
        qunsetenv("TMOX_STANDIN_CHECKOUT_NAME");
    }

    void newFeatures_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("copied");
        QTest::newRow("six") << 6 << 6;
        // Room for more than the six features there are: six are copied and the remaining slots
        // must stay untouched.
        QTest::newRow("eight") << 8 << 6;
        QTest::newRow("five") << 5 << 5;
    }
    void newFeatures() {
        QFETCH(int, count);
        QFETCH(int, copied);
        InstallStandIn(m_support);
        char names[8][32];
        // Filled with a byte that begins none of the names, so a slot that was not written can be
        // recognized.
        memset(names, 0x7f, sizeof names);
        void* actions[8] = {};
        void* tests[8] = {};
        QCOMPARE(F<int32_t (*)(char*, void**, void**, int32_t)>("SCS_GetNewFeatures")(&names[0][0], actions, tests, count), 1);
        const char* expected[] = {"History", "Properties", "Differences", "Changelists", "Annotate", "Launch Tavrin MOX"};
        const char* own[] = {"VR_History", "VR_Properties", "VR_Differences", "VR_Changelists", "VR_Annotate", "VR_LaunchTavrinMOX"};
        for (int i = 0; i < copied; ++i) {
            QCOMPARE(QByteArray(names[i]), QByteArray(expected[i]));
            // The pointers must be the bundle's own functions and not the library's, since the
            // host calls them directly.
            QCOMPARE(actions[i], dlsym(m_bundle, own[i]));
            // The name of the test function is derived from the action's: VR_History becomes
            // VR_canHistory.
            QCOMPARE(tests[i], dlsym(m_bundle, QByteArray(own[i]).replace("VR_", "VR_can").constData()));
        }
        // With a count of five, slots 5, 6 and 7 must be as they were: the name bytes unchanged
        // and both pointers null.
        for (int i = copied; i < 8; ++i) {
            QCOMPARE(names[i][0], char(0x7f));
            QVERIFY(!actions[i] && !tests[i]);
        }
        // The host calls the bundle's own features, which forward.
        using Feature = int32_t (*)(void*, const char*, const char*, int32_t);
        QCOMPARE(reinterpret_cast<Feature>(actions[0])(nullptr, "", "", 1), 1);
        QCOMPARE(ReadLog(m_log), QStringList{"VR_History 1"});
    }

    void resultsNarrowedToBytes_data() {
        QTest::addColumn<QByteArray>("function");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("bytes");
        // The library's 32-bit results 0, 5, 1 become the bytes 0, 1, 1: anything but zero turns
        // into 1.
        QTest::newRow("checkout") << QByteArray("SCS_Checkout") << 1 << QByteArray("\x00\x01\x01", 3);
        QTest::newRow("undo") << QByteArray("SCS_UndoCheckout") << 1 << QByteArray("\x00\x01\x01", 3);
        QTest::newRow("checkin") << QByteArray("SCS_Checkin") << 1 << QByteArray("\x00\x01\x01", 3);
        // The results are handed to the host even when the call as a whole answers 0.
        QTest::newRow("failed checkout") << QByteArray("SCS_Checkout") << 0 << QByteArray("\x00\x01\x01", 3);
    }
    void resultsNarrowedToBytes() {
        QFETCH(QByteArray, function);
        QFETCH(int, answer);
        QFETCH(QByteArray, bytes);
        InstallStandIn(m_support);
        qputenv("TMOX_STANDIN_RESULTS", "0,5,1");
        qputenv("TMOX_STANDIN_" + function, QByteArray::number(answer));
        // One byte more than the count passed; the last must stay 9, which proves that nothing is
        // written past the end.
        uint8_t results[4] = {9, 9, 9, 9};
        using Fn = int32_t (*)(void*, const char*, const char*, uint8_t*, int32_t);
        QCOMPARE(F<Fn>(function.constData())(nullptr, "", "", results, 3), answer ? 1 : 0);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(results), 3), bytes);
        QCOMPARE(results[3], uint8_t(9));
        QCOMPARE(ReadLog(m_log), QStringList{function + " 3" + (function == "SCS_Checkin" ? " writable=0" : "")});
        qunsetenv("TMOX_STANDIN_" + function);
    }

    void folderListFlags_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("succeeded") << 1;
        QTest::newRow("failed") << 0;
    }
    void folderListFlags() {
        QFETCH(int, answer);
        InstallStandIn(m_support);
        qputenv("TMOX_STANDIN_RESULTS", "0,3,1");
        qputenv("TMOX_STANDIN_SCS_GetFolderList", QByteArray::number(answer));
        // Three records of 544 bytes plus one guard byte, all preset to 0x55 so that every write
        // can be seen.
        std::vector<uint8_t> records(544 * 3 + 1, 0x55);
        using Fn = int32_t (*)(void*, const char*, void*, int32_t);
        QCOMPARE(F<Fn>("SCS_GetFolderList")(nullptr, "/", records.data(), 3), answer);
        const uint8_t expected[3] = {0, 1, 1};
        for (int i = 0; i < 3; ++i) {
            // The flag is byte 256 of a record, so that of record 1 is at 544 + 256 = 800, where
            // the library's 3 must appear as 1. After a failed call the flags are not copied,
            // unlike the checkout results.
            QCOMPARE(records[544 * i + 256], answer ? expected[i] : uint8_t(0x55));
            QCOMPARE(records[544 * i + 255], uint8_t(0x55));
            QCOMPARE(records[544 * i + 257], uint8_t(0x55));
        }
        QCOMPARE(records[544 * 3], uint8_t(0x55));
    }

    void loadedIntoGlobalScope() {
        cleanup();
        // The bundle and the library export the same names. With the bundle's symbols in the
        // global scope, a lookup could end at the bundle's own function instead of the library's;
        // the log line at the end shows that the call got through.
        Load(RTLD_GLOBAL);
        InstallStandIn(m_support);
        qputenv("TMOX_STANDIN_RESULTS", "1");
        uint8_t result = 0;
        using Fn = int32_t (*)(void*, const char*, const char*, uint8_t*, int32_t);
        QCOMPARE(F<Fn>("SCS_Checkin")(nullptr, "", "", &result, 1), 1);
        QCOMPARE(result, uint8_t(1));
        QCOMPARE(ReadLog(m_log), QStringList{"SCS_Checkin 1 writable=0"});
    }
};

int main(int argc, char** argv) {
    // The application object has to exist before the tests, which start processes and poll with
    // Qt's event handling.
    QCoreApplication app(argc, argv);
    int status = 0;
    // An optional first argument names one of the two classes to run; without it both run.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (only.isEmpty() || only == "TestFinderServices") {
        TestFinderServices t;
        // When a class was named, the argument count is cut to 1, because the test framework would
        // take the class name for the name of a test function. Joining the results with "or" keeps
        // a failure of the first class from being lost when the second one passes.
        status |= QTest::qExec(&t, only.isEmpty() ? argc : 1, argv);
    }
    if (only.isEmpty() || only == "TestDreamweaverBundle") {
        TestDreamweaverBundle t;
        status |= QTest::qExec(&t, only.isEmpty() ? argc : 1, argv);
    }
    return status;
}

#include "AdaptersTest.moc"
