// Commits from the main window's changelists pane (its Commit button) whose
// committed files cannot all be brought back: the working folder takes no
// placing (the local fault switch, armed by this class's own test entry
// before the program starts: place:ENOSPC:0:FOLDER), or the connection is
// cut as the committed files come back. The commit stands; the pane says
// which files it could not bring up to date, and the next listing by tmox
// records them as the versions the server committed, leaving no journal.
#include <fcntl.h>
#include <sys/stat.h>

#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "comms/CMOXTransferEngine.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "platform/LocalFault.h"
#include "protocol/CMOXRequestGetFile.h"
#include "records/CMOXChangelist.h"
#include "support/DevServer.h"
#include "support/MetadataLines.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "support/qt/ChangelistActions.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using Pane = CMOXChangelistsPane;

// The folder every placing below fails in, from the armed switch; empty when
// the switch is not armed so.
std::string FaultFolder() {
    const QString fault = qEnvironmentVariable("TMOX_TEST_LOCAL_FAULT");
    if (!fault.startsWith(QLatin1String("place:ENOSPC:0:"))) return std::string();
    return fault.section(QLatin1Char(':'), 3).toStdString();
}

bool ReadOnly(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

// A devserver with Main's a.txt (version 1) and ann's working directory in
// folder; a.txt checked out there by tmox (which runs unarmed) and edited; a
// new file n.txt beside it; and ann's pending changelist "work" checking
// a.txt in and adding n.txt, shown in the main window's pane.
struct Commit {
    Commit(const std::string& folder, const std::vector<std::string>& faults, bool leave, bool add)
        : folder(folder) {
        tmoxtest::RemoveTree(folder);
        ::mkdir(folder.c_str(), 0755);
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), faults.begin(), faults.end());
        args.insert(args.end(), {"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                                 "file Main/a.txt text 1 1000 one\\n", "--line", "workdir ann Main Main " + folder});
        if (!server.Start(args)) return;
        if (Tmox({"checkout", "a.txt", "-pMain", "-bMain", "-c-", "-q"}).exitCode != 0) return;
        ::chmod(File("a.txt").c_str(), 0644);
        if (!Write("a.txt", "edited\n") || !Write("n.txt", "new file\n")) return;
        if (tmoxqtest::PointAtDevServer(doc, server) != 0 || !tmoxqtest::LogInToDevServer(doc, server)) return;
        CMOXChangelistEventList events;
        auto* checkin = tmoxqtest::ChangelistAction<CMOXChangelistCheckInEvent>("a.txt", File("a.txt"));
        checkin->m_doNotGet = leave;
        events.AddEvent(checkin);
        if (add) events.AddEvent(tmoxqtest::ChangelistAction<CMOXChangelistAddEvent>("n.txt", File("n.txt")));
        uint32_t id = 0xFFFFFFFFu;
        if (doc.Comms()->NewChangelist("Main", "work", id, "Main") != 0 ||
            doc.Comms()->AddEventsToChangelist(id, &events) != 0)
            return;
        pane.reset(new Pane(&doc, CZQString(), nullptr));
        pane->RefreshIfNewMainline("Main", true);
        ok = pane->GetTreeWidget()->topLevelItemCount() == 1;
    }
    std::string File(const char* name) const { return folder + "/" + name; }
    bool Write(const char* name, const char* text) const {
        FILE* f = std::fopen(File(name).c_str(), "wb");
        if (!f) return false;
        std::fputs(text, f);
        std::fclose(f);
        // A time the metadata file does not record: the copy counts as changed.
        const struct timespec edited[2] = {{1500000000, 0}, {1500000000, 0}};
        return ::utimensat(AT_FDCWD, File(name).c_str(), edited, 0) == 0;
    }
    tmoxtest::ProgramResult Tmox(std::vector<std::string> args) const {
        args.insert(args.end(), {"-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    }
    // What this process's next listing in the folder does first (the
    // finishing of killed check-ins, through the document's connection):
    // the texts it tells; false when it could not finish them.
    bool FinishLeftovers(std::string& told) {
        if (doc.Comms()->ServerConnect(false) != 0) return false;
        CMOXCommsChannel channel(*doc.Comms());
        CMOXTransferContext context;
        context.notify = [&told](const CMOXTransferEvent& event) {
            if (event.kind == CMOXTransferEvent::kText) told += tmoxtest::Text(event.text);
        };
        CMOXTransferEngine engine(channel, context);
        CMOXGetOptions options;
        options.branch = "Main";
        options.userName = "ann";
        const bool finished = engine.FinishKilledCheckins(CZQString::fromUTF8(folder.c_str()), options);
        doc.Comms()->ServerDisconnect(false);
        return finished;
    }
    // Commit on the changelist's row; the boxes shown.
    QStringList CommitFromThePane() {
        QTreeWidgetItem* row = tmoxqtest::ChangelistRow(*pane, "work");
        if (!row) return {"no row"};
        pane->GetTreeWidget()->clearSelection();
        row->setSelected(true);
        tmoxqtest::Driver driver({});
        return driver.Run([&] { pane->m_buttonCommit->click(); });
    }

    std::string folder;
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    CMOXClientDoc doc;
    std::unique_ptr<Pane> pane;
    bool ok = false;
};

}  // namespace

class CMOXChangelistsPaneCommitLocalTest : public QObject {
    Q_OBJECT

    std::string m_faultFolder;

private slots:
    void initTestCase() {
        m_faultFolder = FaultFolder();
        // The programs this test starts run unarmed.
        ::unsetenv("TMOX_TEST_LOCAL_FAULT");
    }

    // Each row where its switch is: the place fault only in the armed run,
    // the cut connection only in the unarmed one (in a folder of its own).
    void committedFilesNotBroughtBackAreToldAndFinishedByTheNextListing() {
        const struct Row {
            const char* what;
            bool placeFault;                   // the working folder takes no placing
            bool cut;                          // the connection closes at the first file fetched back
            bool leave;                        // a.txt's check-in leaves its local copy as it is
            bool add;                          // the changelist adds n.txt
            std::vector<const char*> notDone;  // the files the pane names, which the next listing records
        } rows[] = {
            // Neither the copies nor their lines.
            {"no room for the committed files", true, false, false, true, {"a.txt", "n.txt"}},
            // a.txt's line (its version kept, its bytes' checksum) not
            // written; alone, nothing is fetched back.
            {"no room, the check-in leaving its copy", true, false, true, true, {"a.txt", "n.txt"}},
            {"no room, only a check-in leaving its copy", true, false, true, false, {"a.txt"}},
            // a.txt's copy did not come back; n.txt came back on a new
            // connection.
            {"the connection cut as the committed files come back", false, true, false, true, {"a.txt"}},
        };
        int ran = 0;
        for (const Row& row : rows) {
            if (row.placeFault != !m_faultFolder.empty()) continue;
            ++ran;
            tmoxtest::TempDir own;
            const std::string folder = row.placeFault ? m_faultFolder : own.path() + "/work";
            // The commit's first file fetched back is the server's first of
            // the session (the check-out by tmox fetched none).
            std::vector<std::string> faults;
            if (row.cut) faults = {"--fault", "drop-type=" + std::to_string(CMOXRequestGetFile::kType) + ":0"};
            Commit c(folder, faults, row.leave, row.add);
            QVERIFY2(c.ok, row.what);
            const QStringList shown = c.CommitFromThePane();
            // The pane said which files it could not bring up to date.
            QString notDone("These files could not be brought up to date after the commit:");
            for (const char* name : row.notDone) notDone += "\n" + QString::fromStdString(c.File(name));
            QVERIFY2(shown == QStringList{notDone}, qPrintable(QString(row.what) + ": " + shown.join("|")));
            // Room made; the next listing here finishes what the commit
            // left, as a killed check-in's.
            std::string told;
            {
                tmoxfault::Lifted room;
                QVERIFY2(c.FinishLeftovers(told), row.what);
            }
            std::string said;
            for (const char* name : row.notDone)
                said += c.File(name) +
                        (std::string(name) == "n.txt" ? " was added as version 1 by a run that was cut off: it is "
                                                        "recorded so.\n"
                         : row.leave ? " was checked in as version 2 by a run that was cut off: the local copy is "
                                       "left as it was sent.\n"
                                     : " was checked in as version 2 by a run that was cut off: it is recorded so.\n");
            QCOMPARE(QString::fromStdString(told), QString::fromStdString(said));
            // Each file recorded as the server's version (but the copy left
            // as it was sent, as such a check-in's is), read-only, the
            // user's bytes kept; no journal left.
            const tmoxtest::ProgramResult listed = c.Tmox({"ls", "/", "-pMain", "-bMain"});
            QVERIFY2(listed.exitCode == 0, qPrintable(QString(row.what) + ": " + QString::fromStdString(listed.err)));
            QVERIFY2(listed.out.find("Main\n") == 0,
                     qPrintable(QString(row.what) + ": " + QString::fromStdString(listed.out)));
            const std::string meta = tmoxtest::TempDir::read(c.File(".MyMOXServerInfo"));
            const struct {
                const char* name;
                const char* bytes;
                const char* version;
            } files[] = {{"a.txt", "edited\n", "2"}, {"n.txt", "new file\n", "1"}};
            for (const auto& file : files) {
                if (!row.add && std::string(file.name) == "n.txt") continue;
                QVERIFY2(tmoxtest::TempDir::read(c.File(file.name)) == file.bytes, file.name);
                QVERIFY2(ReadOnly(c.File(file.name)), file.name);
                if (row.leave && std::string(file.name) == "a.txt") continue;
                const size_t at = listed.out.find(std::string(" ") + file.name + " ");
                QVERIFY2(at != std::string::npos &&
                             listed.out.substr(at, listed.out.find('\n', at) - at).find(" current ") != std::string::npos,
                         qPrintable(QString(row.what) + ": " + QString::fromStdString(listed.out)));
                QVERIFY2(meta.find(std::string(file.name) + ";" + std::to_string(tmoxtest::CrcOf(file.bytes)) + ";" +
                                   file.version + ";") != std::string::npos,
                         meta.c_str());
            }
            QVERIFY2(!tmoxtest::Exists(c.File(".MyMOXServerInfo.temps")), row.what);
            // The commit stands: the changelist is no longer pending.
            QVERIFY2(c.Tmox({"lcl", "-pMain"}).out.find("work") == std::string::npos, row.what);
        }
        if (ran == 0) QSKIP("no row runs with the switch as it is");
    }

    void cleanupTestCase() {
        if (!m_faultFolder.empty()) tmoxtest::RemoveTree(m_faultFolder);
    }
};

TMOX_QTEST_CLASS(CMOXChangelistsPaneCommitLocalTest)
#include "CMOXChangelistsPaneCommitLocal_test.moc"
