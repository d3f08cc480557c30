// The commit of a pending changelist through the devserver: a changelist with
// a check-in, an add, a remove and a rename committed (what the server holds,
// the local files and their metadata lines); the client's refusals with
// their texts and nothing sent; a cancelled signature; the local copy kept,
// made writable or removed by the check-in's choice; an added file copied
// into the working folder without replacing the user's own file there; and
// a failed automatic merge skipped, cancelled or merged locally and sent
// again; the end refused for two files, each with a text of its own.
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QtTest>
#include <deque>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestChangelistQueue.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/OrdinaryUser.h"
#include "support/TestSupport.h"
#include "support/qt/ChangelistActions.h"
#include "support/qt/GuiffyStandIn.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"
#include "support/qt/SignatureSteps.h"

namespace {

using Session = tmoxqtest::OperationSession;

const std::vector<std::string> kSeed = {"file Main/a.txt text 1 0 alpha\\n", "file Main/b.txt text 1 0 beta\\n",
                                        "file Main/c.txt text 1 0 gamma\\n"};

CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

template <typename Event>
Event* Action(const char* name, const std::string& localPath = std::string()) {
    return tmoxqtest::ChangelistAction<Event>(name, localPath, "work");
}

// Answers the unchanged-files question (a list of paths between its texts),
// keeping its texts.
tmoxqtest::Step ListAnswer(bool yes, QStringList* texts) {
    return [yes, texts](QWidget* modal) {
        auto* buttons = modal->findChild<QDialogButtonBox*>();
        if (!buttons || qobject_cast<QMessageBox*>(modal) || !buttons->button(QDialogButtonBox::Yes)) return false;
        for (QLabel* label : modal->findChildren<QLabel*>())
            if (!label->text().isEmpty()) *texts << label->text();
        for (QListWidget* list : modal->findChildren<QListWidget*>())
            for (int i = 0; i < list->count(); ++i) *texts << list->item(i)->text();
        buttons->button(yes ? QDialogButtonBox::Yes : QDialogButtonBox::No)->click();
        return true;
    };
}

CMOXChangelistRenameEvent* Renamed(const char* name, const char* to) {
    CMOXChangelistRenameEvent* event = Action<CMOXChangelistRenameEvent>(name);
    event->m_text = to;
    return event;
}

bool Writable(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR);
}

// The version a folder's metadata file records for a file ("-" without a line).
std::string Recorded(const std::string& folder, const char* name) {
    CMOXClientHiddenFile metadata(Z(folder));
    uint64_t crc = 0;
    CZQString version;
    if (!metadata.GetMOXFileInfo(CZQString(name), crc, nullptr, &version)) return "-";
    return tmoxtest::Text(version);
}

using tmoxtest::OrdinaryUser;

struct Commit {
    explicit Commit(const std::vector<std::string>& faults = {}) : s(kSeed, false, faults) {
        ok = s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server);
    }
    // A pending changelist of Main with these actions, as the server lists it.
    std::unique_ptr<CMOXChangelist> Make(std::vector<CMOXChangelistEvent*> actions) {
        uint32_t id = 0xFFFFFFFFu;
        if (s.doc.Comms()->NewChangelist("Main", "work", id, "Main") != 0) return nullptr;
        CMOXChangelistEventList events;
        for (CMOXChangelistEvent* action : actions) events.AddEvent(action);
        if (!actions.empty() && s.doc.Comms()->AddEventsToChangelist(id, &events) != 0) return nullptr;
        CMOXChangelistList* raw = nullptr;
        s.doc.Comms()->GetSingleChangelist(raw, "Main", true, id, 0);
        std::unique_ptr<CMOXChangelistList> list(raw);
        if (!list || list->GetCount() != 1) return nullptr;
        return std::unique_ptr<CMOXChangelist>(list->FetchChangelistAt(1)->Clone());
    }
    // Checks a.txt out and edits it.
    bool EditA(const std::string& text = "alpha edited\n") {
        if (s.CheckOut({CZQString("a.txt")}) != 0) return false;
        tmoxqtest::EditFile(s.work, "a.txt", text);
        return true;
    }
    // Commits with the steps; the boxes shown.
    QStringList Run(CMOXChangelist& changelist, std::deque<tmoxqtest::Step> steps = {}) {
        tmoxqtest::Driver driver(std::move(steps));
        return driver.Run([&] {
            outcome = CMOXChangelistsPane::ProcessCommitChangelist(&s.doc, nullptr, &changelist, "Main", results);
            committed = outcome == CMOXChangelistsPane::CommitOutcome::kCommitted;
        });
    }
    std::string Version(const char* name) {
        std::string by, version;
        s.ServerState(name, by, version);
        return version.empty() ? "-" : version;
    }
    size_t Starts() const { return s.record.Count(CMOXRequestStartChangelistCommitQueue::kType); }
    ~Commit() { delete results; }

    Session s;
    CMOXCommitChangelistResultList* results = nullptr;
    bool committed = false;
    CMOXChangelistsPane::CommitOutcome outcome = CMOXChangelistsPane::CommitOutcome::kNothing;
    bool ok = false;
};

}  // namespace

class CMOXChangelistsPaneCommitTest : public QObject {
    Q_OBJECT

private slots:
    // Check-in, add, remove and rename in one commit: the server holds them
    // all, the checked-in and added files are recorded at their new versions
    // and left read-only with what the user wrote, and one result per action
    // stays with the caller.
    void commitsEveryAction() {
        Commit c;
        QVERIFY(c.ok);
        QVERIFY(c.EditA());
        const std::string added = c.s.work.write("n.txt", "new file\n");
        std::unique_ptr<CMOXChangelist> changelist =
            c.Make({Action<CMOXChangelistCheckInEvent>("a.txt", c.s.work.file("a.txt")),
                    Action<CMOXChangelistAddEvent>("n.txt", added), Action<CMOXChangelistRemoveEvent>("b.txt"),
                    Renamed("c.txt", "d.txt")});
        QVERIFY(changelist);
        const QStringList shown = c.Run(*changelist);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY(c.committed);
        QCOMPARE(c.Version("a.txt"), std::string("2"));
        QCOMPARE(c.Version("n.txt"), std::string("1"));
        QCOMPARE(c.Version("b.txt"), std::string("-"));
        QCOMPARE(c.Version("c.txt"), std::string("-"));
        QCOMPARE(c.Version("d.txt"), std::string("1"));
        QCOMPARE(tmoxtest::TempDir::read(c.s.work.file("a.txt")), std::string("alpha edited\n"));
        QCOMPARE(Recorded(c.s.work.path(), "a.txt"), std::string("2"));
        QCOMPARE(Recorded(c.s.work.path(), "n.txt"), std::string("1"));
        QVERIFY(!Writable(c.s.work.file("a.txt")));
        QVERIFY(!Writable(added));
        QVERIFY(c.results);
        QCOMPARE(int(c.results->GetCount()), 4);
        QCOMPARE(c.results->m_changelistID, changelist->GetDBRecordID());
        QCOMPARE(c.s.CheckedOutBy("a.txt"), std::string());
    }

    // Refusals before anything is sent: the text shown, false, and no commit
    // queue opened.
    void refusals() {
        const struct Row {
            const char* name;
            int kind;  // 0 no actions, 1 another user, 2 another computer, 3 missing file,
                       // 4 nothing to check in, 5 unchanged files answered No
            const char* shown;
        } rows[] = {
            {"no actions", 0, "Error committing changelist:\nThere are no actions in this changelist to commit."},
            {"another user", 1, "Error committing changelist:\nYou may not commit the changelist of another user."},
            {"another computer", 2,
             "Error committing changelist:\nYou must commit the changelist from the same machine that the "
             "changelist was created on.\n\nThis changelist was created on the following machine: elsewhere"},
            {"missing file", 3, "Error committing changelist:\nOne or more local files do not exist.\n{work}/gone.txt"},
            {"nothing to check in", 4, "None of the files in the changelist have changes to check in."},
            {"unchanged answered No", 5, nullptr},
        };
        for (const Row& row : rows) {
            Commit c;
            QVERIFY(c.ok);
            QVERIFY(c.s.CheckOut({CZQString("a.txt")}) == 0);
            std::vector<CMOXChangelistEvent*> actions;
            if (row.kind != 0) actions.push_back(Action<CMOXChangelistCheckInEvent>("a.txt", c.s.work.file("a.txt")));
            if (row.kind == 3) actions.push_back(Action<CMOXChangelistAddEvent>("gone.txt", c.s.work.file("gone.txt")));
            if (row.kind == 4) actions.push_back(Action<CMOXChangelistRenameEvent>("c.txt"));
            if (row.kind == 5)
                actions.push_back(Action<CMOXChangelistAddEvent>("n.txt", c.s.work.write("n.txt", "n\n")));
            if (row.kind != 4 && row.kind != 5 && row.kind != 0) tmoxqtest::EditFile(c.s.work, "a.txt", "changed\n");
            std::unique_ptr<CMOXChangelist> changelist = c.Make(actions);
            QVERIFY2(changelist, row.name);
            if (row.kind == 1) changelist->m_user = "bob";
            if (row.kind == 2) changelist->m_computer = "elsewhere";
            QStringList asked;
            const QStringList shown = c.Run(*changelist, {ListAnswer(false, &asked)});
            if (row.shown) {
                std::string expected = row.shown;
                for (size_t at; (at = expected.find("{work}")) != std::string::npos;)
                    expected.replace(at, 6, c.s.work.path());
                QVERIFY2(shown == QStringList{QString::fromStdString(expected)},
                         qPrintable(QString(row.name) + ": " + shown.join("|")));
                QVERIFY2(asked.isEmpty(), row.name);
            } else {
                QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
                const QStringList question{
                    "Some of the files in the changelist do not have changes and will be removed from the list:",
                    "\nDo you want to continue?", QString::fromStdString(c.s.work.file("a.txt"))};
                QVERIFY2(asked == question, qPrintable(asked.join("|")));
            }
            QVERIFY2(!c.committed, row.name);
            QVERIFY2(c.Starts() == 0, row.name);
            QCOMPARE(c.Version("a.txt"), std::string("1"));
            // The owner and computer checks leave an empty result list with
            // the changelist's id; the file checks one result per action.
            if (row.kind != 0) {
                QVERIFY2(c.results && c.results->m_changelistID == changelist->GetDBRecordID(), row.name);
                QVERIFY2(c.results->GetCount() == (row.kind <= 2 ? 0u : actions.size()), row.name);
            }
            if (row.kind == 3)
                QCOMPARE(int(c.results->FetchCommitResultAt(2)->m_resultKind),
                         int(CMOXCommitChangelistResult::kResultLocalFileMissing));
        }
    }

    // An owner and a computer that differ only in letter case pass; the
    // unchanged-files question answered Yes commits the others.
    void caseAndUnchangedYes() {
        Commit c;
        QVERIFY(c.ok);
        QVERIFY(c.s.CheckOut({CZQString("a.txt")}) == 0);
        std::unique_ptr<CMOXChangelist> changelist =
            c.Make({Action<CMOXChangelistCheckInEvent>("a.txt", c.s.work.file("a.txt")),
                    Action<CMOXChangelistAddEvent>("n.txt", c.s.work.write("n.txt", "n\n"))});
        QVERIFY(changelist);
        changelist->m_user = "ANN";
        changelist->m_computer = "Tests";
        QStringList asked;
        const QStringList shown = c.Run(*changelist, {ListAnswer(true, &asked)});
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(asked.size(), 3);
        QVERIFY(c.committed);
        QCOMPARE(c.Version("n.txt"), std::string("1"));
    }

    // A target state that needs a signature: the dialog cancelled ends the
    // commit without a message and without opening the queue; signed, the
    // uploads carry the signature and the file takes the state; refused until
    // the server ends the session, the signature dialog's own boxes say why
    // and the commit adds none.
    void signature() {
        tmoxqtest::SignatureStates states;
        const struct Row {
            const char* name;
            std::vector<const char*> passwords;  // null: Cancel
            bool committed;
            int boxes;  // the signature dialog's refusals
        } rows[] = {
            {"cancelled", {nullptr}, false, 0},
            {"signed", {"pw"}, true, 0},
            {"refused until the session ended", {"bad", "bad", "bad"}, false, 3},
        };
        for (const Row& row : rows) {
            Commit c;
            QVERIFY(c.ok);
            QVERIFY(c.EditA());
            auto* checkin = Action<CMOXChangelistCheckInEvent>("a.txt", c.s.work.file("a.txt"));
            checkin->m_stateID = tmoxqtest::kSignedState;
            std::unique_ptr<CMOXChangelist> changelist = c.Make({checkin});
            QVERIFY(changelist);
            std::deque<tmoxqtest::Step> steps;
            for (const char* password : row.passwords) steps.push_back(tmoxqtest::Sign(password));
            const QStringList shown = c.Run(*changelist, steps);
            QVERIFY2(shown.size() == row.boxes, qPrintable(QString(row.name) + ": " + shown.join("|")));
            for (const QString& box : shown)
                QVERIFY2(box.startsWith("Error validating signature components: "), qPrintable(box));
            QCOMPARE(c.committed, row.committed);
            QCOMPARE(c.Starts(), size_t(row.committed ? 1 : 0));
            QCOMPARE(c.Version("a.txt"), std::string(row.committed ? "2" : "1"));
        }
    }

    // The check-in's choice for the local copy, with the copy's state before
    // the commit: get after check-in leaves it read-only, keep checked out
    // writable, remove local copy deletes it, leave as is keeps it read-only;
    // the user's text is what stays (or was sent) in every row.
    void localCopyAfterCheckin() {
        const struct Row {
            const char* name;
            bool keep, remove, leave;
            bool exists, writable;
        } rows[] = {
            {"get after check in", false, false, false, true, false},
            {"keep checked out", true, false, false, true, true},
            {"remove local copy", false, true, false, false, false},
            {"leave local copy", false, false, true, true, false},
        };
        for (const Row& row : rows) {
            Commit c;
            QVERIFY(c.ok);
            QVERIFY(c.EditA("mine\n"));
            auto* checkin = Action<CMOXChangelistCheckInEvent>("a.txt", c.s.work.file("a.txt"));
            checkin->m_keepCheckedOut = row.keep;
            checkin->m_removeLocalCopy = row.remove;
            checkin->m_doNotGet = row.leave;
            std::unique_ptr<CMOXChangelist> changelist = c.Make({checkin});
            QVERIFY2(changelist, row.name);
            const QStringList shown = c.Run(*changelist);
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(c.committed, row.name);
            const std::string path = c.s.work.file("a.txt");
            QVERIFY2(tmoxtest::Exists(path) == row.exists, row.name);
            if (row.exists) {
                QVERIFY2(tmoxtest::TempDir::read(path) == "mine\n", row.name);
                QVERIFY2(Writable(path) == row.writable, row.name);
            }
            QVERIFY2(c.Version("a.txt") == "2", row.name);
        }
    }

    // An add from outside the working folder: copied in and recorded; when
    // the working folder already holds a file of that name, that file is the
    // user's and stays as it is (said once) unless it holds what was added.
    // One there that its owner cannot read (run as an ordinary user: root
    // reads every file) cannot be shown to hold it, and stays as well.
    void addFromElsewhere() {
        const struct Row {
            const char* name;
            const char* there;  // null: no file of that name
            int mode;
            bool kept;
        } rows[] = {
            {"no file there", nullptr, 0, false},
            {"same contents, writable", "from outside\n", 0644, false},
            {"other contents, writable", "my own notes\n", 0644, true},
            {"other contents, read-only", "my own notes\n", 0444, true},
            {"other contents, write-only", "my own notes\n", 0200, true},
            {"same contents, no permission", "from outside\n", 0000, true},
        };
        for (const Row& row : rows) {
            Commit c;
            QVERIFY2(c.ok, row.name);
            const std::string source = c.s.outside.write("n.txt", "from outside\n");
            const std::string inWorkPath = c.s.work.file("n.txt");
            if (row.there) {
                c.s.work.write("n.txt", row.there);
                QVERIFY(::chmod(inWorkPath.c_str(), static_cast<mode_t>(row.mode)) == 0);
            }
            std::unique_ptr<CMOXChangelist> changelist = c.Make({Action<CMOXChangelistAddEvent>("n.txt", source)});
            QVERIFY2(changelist, row.name);
            const bool unreadable = row.there && !(row.mode & 0400);
            OrdinaryUser user;
            if (unreadable) QVERIFY2(user.Begin({c.s.work.path(), c.s.outside.path()}), row.name);
            const QStringList shown = c.Run(*changelist);
            user.End();
            QVERIFY2(c.committed, row.name);
            QCOMPARE(c.Version("n.txt"), std::string("1"));
            ::chmod(inWorkPath.c_str(), 0644);
            const std::string inWork = tmoxtest::TempDir::read(inWorkPath);
            QVERIFY2(inWork == (row.kept ? row.there : "from outside\n"), row.name);
            QVERIFY2(Recorded(c.s.work.path(), "n.txt") == (row.kept ? "-" : "1"), row.name);
            QCOMPARE(tmoxtest::TempDir::read(source), std::string("from outside\n"));
            const QStringList box{QString("These files changed while the changelist was committed and "
                                          "were left as they are:\n") +
                                  QString::fromStdString(inWorkPath)};
            QVERIFY2(shown == (row.kept ? box : QStringList()), qPrintable(QString(row.name) + ": " + shown.join("|")));
        }
    }

    // The add's choice for the file it brings into the working folder: read-
    // only as added, writable when made writable or checked out after the
    // add; recorded at version 1 either way. Checked out after the add, it is
    // the user's check-out on the server too.
    void localCopyAfterAdd() {
        const struct Row {
            const char* name;
            bool writable, checkOut;
        } rows[] = {
            {"added", false, false},
            {"made writable", true, false},
            {"checked out after the add", false, true},
        };
        for (const Row& row : rows) {
            Commit c;
            QVERIFY(c.ok);
            const std::string source = c.s.outside.write("n.txt", "from outside\n");
            auto* add = Action<CMOXChangelistAddEvent>("n.txt", source);
            add->m_makeWritable = row.writable;
            add->m_checkOutAfterAdd = row.checkOut;
            std::unique_ptr<CMOXChangelist> changelist = c.Make({add});
            QVERIFY2(changelist, row.name);
            const QStringList shown = c.Run(*changelist);
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(c.committed, row.name);
            const std::string path = c.s.work.file("n.txt");
            QVERIFY2(tmoxtest::TempDir::read(path) == "from outside\n", row.name);
            QVERIFY2(Writable(path) == (row.writable || row.checkOut), row.name);
            QVERIFY2(Recorded(c.s.work.path(), "n.txt") == "1", row.name);
            QVERIFY2(c.s.CheckedOutBy("n.txt") == (row.checkOut ? "ann" : ""), row.name);
        }
    }

    // The server's automatic merge of a queued check-in fails (24): Skip
    // lists the failure, Cancel check in ends silently; Merge locally runs
    // the merge tool, and Yes commits again with the check-in sent as merged
    // against the latest version (the server does not merge it).
    // The end of the queue refused without a reason of its own: each failed
    // file on its own line with the result's text, the ones left undone (89)
    // and those that passed not listed; nothing committed.
    void endRefusedWithoutReason() {
        Commit c({"--fault", "commit-end-refuse=Main/a.txt", "--fault", "error-silent"});
        QVERIFY(c.ok);
        QVERIFY(c.EditA());
        const std::string added = c.s.work.write("n.txt", "new file\n");
        std::unique_ptr<CMOXChangelist> changelist =
            c.Make({Action<CMOXChangelistAddEvent>("n.txt", added),
                    Action<CMOXChangelistCheckInEvent>("a.txt", c.s.work.file("a.txt")),
                    Action<CMOXChangelistRemoveEvent>("b.txt")});
        QVERIFY(changelist);
        const QStringList shown = c.Run(*changelist);
        QCOMPARE(shown, QStringList({"Error committing changelist: \na.txt failed: The file cannot be committed: "
                                     "Main/a.txt"}));
        QVERIFY(!c.committed);
        QVERIFY(c.results);
        QCOMPARE(int(c.results->GetCount()), 3);
        QCOMPARE(c.Version("a.txt"), std::string("1"));
        QCOMPARE(c.Version("n.txt"), std::string("-"));
        QCOMPARE(c.Version("b.txt"), std::string("1"));
        QCOMPARE(tmoxtest::TempDir::read(c.s.work.file("a.txt")), std::string("alpha edited\n"));
    }

    // The end of the queue refused for two of three check-ins, each with a
    // text of its own: each refused file on its own line with its own text,
    // the one between them (left undone, 89) not listed; nothing committed
    // and the user's edits kept.
    void endRefusedForTwoFilesWithTheirOwnTexts() {
        Commit c({"--line", "refuse 1656 Main/a.txt Frozen for the release.", "--line",
                  "refuse 1656 Main/c.txt Owned by the build."});
        QVERIFY(c.ok);
        QCOMPARE(int(c.s.CheckOut({CZQString("a.txt"), CZQString("b.txt"), CZQString("c.txt")})), 0);
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            tmoxqtest::EditFile(c.s.work, name, std::string("the user's edit of ") + name + "\n");
        std::unique_ptr<CMOXChangelist> changelist =
            c.Make({Action<CMOXChangelistCheckInEvent>("a.txt", c.s.work.file("a.txt")),
                    Action<CMOXChangelistCheckInEvent>("b.txt", c.s.work.file("b.txt")),
                    Action<CMOXChangelistCheckInEvent>("c.txt", c.s.work.file("c.txt"))});
        QVERIFY(changelist);
        QCOMPARE(c.Run(*changelist), QStringList({"Error committing changelist: \na.txt failed: Frozen for the "
                                                  "release.\nc.txt failed: Owned by the build."}));
        QVERIFY(!c.committed);
        QVERIFY(c.results);
        QCOMPARE(int(c.results->GetCount()), 3);
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            QCOMPARE(c.Version(name), std::string("1"));
            QCOMPARE(tmoxtest::TempDir::read(c.s.work.file(name)), std::string("the user's edit of ") + name + "\n");
        }
    }

    void failedAutomaticMerge() {
        const struct Row {
            const char* name;
            const char* answer;
            bool committed;
        } rows[] = {
            {"skip", "&Skip this file", false},
            {"cancel", "Cancel check in", false},
            {"merge", "&Merge locally", true},
        };
        for (const Row& row : rows) {
            tmoxtest::TempDir log;
            Commit c({"--fault", "auto-merge-fails=" + log.file("unmerged")});
            QVERIFY(c.ok);
            tmoxqtest::ScriptTool two, three;
            tmoxqtest::UseMergeTools(c.s.doc, two, three, false);
            QVERIFY(c.EditA("mine\n"));
            std::unique_ptr<CMOXChangelist> changelist =
                c.Make({Action<CMOXChangelistCheckInEvent>("a.txt", c.s.work.file("a.txt"))});
            QVERIFY(changelist);
            std::deque<tmoxqtest::Step> steps{tmoxqtest::Answer(row.answer)};
            if (std::string(row.name) == "merge") steps.push_back(tmoxqtest::Answer("Yes, continue commit"));
            const QStringList shown = c.Run(*changelist, steps);
            QVERIFY2(c.committed == row.committed, row.name);
            const QString question = "The automatic merge has failed.  Do you want to locally merge \"Main/a.txt\" "
                                     "with the latest server version?";
            QVERIFY2(!shown.isEmpty() && shown[0] == question, qPrintable(shown.join("|")));
            if (std::string(row.name) == "skip")
                QVERIFY2(shown.size() == 2 && shown[1] == "Error committing changelist: The automatic merge of one "
                                                          "or more files failed.",
                         qPrintable(shown.join("|")));
            if (std::string(row.name) == "cancel") QVERIFY2(shown.size() == 1, qPrintable(shown.join("|")));
            QCOMPARE(c.Version("a.txt"), std::string(row.committed ? "2" : "1"));
            if (row.committed) {
                QVERIFY(two.Ran());
                QCOMPARE(c.Starts(), size_t(2));
                QCOMPARE(tmoxtest::TempDir::read(log.file("unmerged")), std::string("Main/a.txt\t2\t1\n"));
                QVERIFY(tmoxqtest::ToolsEnded(c.s.doc));
            }
            QCOMPARE(tmoxtest::TempDir::read(c.s.work.file("a.txt")), std::string("mine\n"));
        }
    }

    // Merge locally after a failed automatic merge hands the two-way merge
    // the encoding "2", which only Guiffy receives.
    void mergeLocallyHandsGuiffyItsEncoding() {
        const tmoxqtest::GuiffyStandIn standIn;
        tmoxtest::TempDir log;
        Commit c({"--fault", "auto-merge-fails=" + log.file("unmerged")});
        QVERIFY(c.ok);
        c.s.doc.GetUserOptions().SetIntegratedJavaRuntimePath(CZQString(standIn.home.c_str()));
        c.s.doc.GetUserOptions().SetIntegratedGuiffyPath(CZQString(standIn.tool.c_str()));
        tmoxqtest::UseTool(c.s.doc, "*.txt", false, CMOXDiffMergeSettings::kGuiffy, "", CMOXDiffMergeSettings::kGuiffy,
                           "");
        QVERIFY(c.EditA("mine\n"));
        std::unique_ptr<CMOXChangelist> changelist =
            c.Make({Action<CMOXChangelistCheckInEvent>("a.txt", c.s.work.file("a.txt"))});
        QVERIFY(changelist);
        const QStringList shown =
            c.Run(*changelist, {tmoxqtest::Answer("&Merge locally"), tmoxqtest::Answer("Yes, continue commit")});
        QVERIFY2(!shown.isEmpty(), qPrintable(shown.join("|")));
        const std::vector<std::string> args = standIn.Arguments();
        const auto merge = std::find(args.begin(), args.end(), "guimerge2");
        QVERIFY2(merge != args.end() && merge + 1 != args.end(), qPrintable(shown.join("|")));
        QCOMPARE(QString::fromStdString(*(merge + 1)), QString("2"));
        QCOMPARE(tmoxtest::TempDir::read(c.s.work.file("a.txt")), std::string("mine\n"));
    }
};

TMOX_QTEST_CLASS(CMOXChangelistsPaneCommitTest)
#include "CMOXChangelistsPaneCommit_test.moc"
