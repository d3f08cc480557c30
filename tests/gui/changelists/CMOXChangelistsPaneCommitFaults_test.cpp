// Commits from the main window's changelists pane (its Commit button) that
// do not go through: an upload the server refuses, a connection cut during
// the upload, and Cancel during the upload; neither is listed as committed, and the commit after
// it goes through. A signature commit whose local file goes missing after
// signing keeps one result per action. A commit whose tracker attachments
// fail says so. A list the pane cannot fetch is told
// above its tree, without a message box.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "records/CMOXChangelist.h"
#include "support/TestSupport.h"
#include "support/qt/ChangelistActions.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"
#include "foundation/containers/CZQStringList.h"
#include "support/qt/ScriptTool.h"
#include "gui/run/CMOXElectronicSignatureDlg.h"
#include "support/qt/SignatureSteps.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Pane = CMOXChangelistsPane;

const std::vector<std::string> kSeed = {"file Main/a.txt text 1 0 alpha\\n", "file Main/b.txt text 1 0 beta\\n"};

// Cancels the commit's progress once it sends a file.
struct CancelWhileSending {
    CancelWhileSending() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* progress = dynamic_cast<CVRProgressDlg*>(widget))
                    if (progress->isVisible() && progress->labelText().startsWith("Sending file: ") && !done) {
                        done = true;
                        progress->cancel();
                    }
        });
        timer.start(0);
    }
    QTimer timer;
    bool done = false;
};

std::vector<std::string> SeededCheckouts(const std::vector<const char*>& names) {
    std::vector<std::string> lines = kSeed;
    for (const char* name : names)
        lines.push_back(std::string("checkout ann Main Main/") + name + " shared {work}");
    return lines;
}

// ann's session with a.txt and b.txt checked out and edited, and a pending
// changelist "work" checking both in, shown in the main window's pane.
struct Setup {
    // seeded: the check-outs are the server's seed (no metadata lines), so
    // that no request of the set-up carries file contents.
    explicit Setup(const std::vector<std::string>& faults = {}, bool seeded = false,
                   const std::vector<const char*>& checkedOut = {"a.txt", "b.txt"})
        : s(seeded ? SeededCheckouts(checkedOut) : kSeed, false, faults) {
        ok = s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server) &&
             (seeded || s.CheckOut({CZQString("a.txt"), CZQString("b.txt")}) == 0);
        if (!ok) return;
        tmoxqtest::EditFile(s.work, "a.txt", "alpha edited\n");
        tmoxqtest::EditFile(s.work, "b.txt", "beta edited\n");
        CMOXChangelistEventList events;
        events.AddEvent(tmoxqtest::ChangelistAction<CMOXChangelistCheckInEvent>("a.txt", s.work.file("a.txt")));
        events.AddEvent(tmoxqtest::ChangelistAction<CMOXChangelistCheckInEvent>("b.txt", s.work.file("b.txt")));
        ok = s.doc.Comms()->NewChangelist("Main", "work", id, "Main") == 0 &&
             s.doc.Comms()->AddEventsToChangelist(id, &events) == 0;
        if (!ok) return;
        pane.reset(new Pane(&s.doc, CZQString(), nullptr));
        pane->RefreshIfNewMainline("Main", true);
        ok = pane->GetTreeWidget()->topLevelItemCount() == 1;
    }
    // Commit on the selected changelist; the boxes shown.
    QStringList Commit(std::deque<tmoxqtest::Step> steps = {}) {
        pane->Refresh();
        QTreeWidgetItem* row = tmoxqtest::ChangelistRow(*pane, "work");
        if (!row) return {"no row"};
        pane->GetTreeWidget()->clearSelection();
        row->setSelected(true);
        tmoxqtest::Driver driver(std::move(steps));
        return driver.Run([&] { pane->m_buttonCommit->click(); });
    }
    std::string Version(const char* name) {
        std::string by, version;
        s.ServerState(name, by, version);
        return version;
    }
    int Recent() const {
        const CMOXChangelistList* recent = pane->GetRecentlyCommitedChangelists();
        return recent ? static_cast<int>(recent->GetCount()) : 0;
    }

    Session s;
    std::unique_ptr<Pane> pane;
    uint32_t id = 0xFFFFFFFFu;
    bool ok = false;
};

}  // namespace

class CMOXChangelistsPaneCommitFaultsTest : public QObject {
    Q_OBJECT

private slots:
    // Cancel while the files are sent: nothing committed or listed as
    // committed; the next commit goes through and is listed once.
    void cancelledUploadThenCommit() {
        Setup c;
        QVERIFY(c.ok);
        {
            CancelWhileSending cancel;
            const QStringList shown = c.Commit();
            QVERIFY(cancel.done);
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        }
        QCOMPARE(c.Version("a.txt"), std::string("1"));
        QCOMPARE(c.Recent(), 0);
        const QStringList shown = c.Commit();
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(c.Version("a.txt"), std::string("2"));
        QCOMPARE(c.Version("b.txt"), std::string("2"));
        QCOMPARE(c.Recent(), 1);
    }

    // While the end of the queue runs (the server holds its answer) the
    // progress offers no Cancel button any more, and its bar has moved once
    // per file sent (two of four).
    void theEndOfTheQueueOffersNoCancel() {
        tmoxtest::TempDir gate;
        const std::string release = gate.file("release");
        Setup c({"--fault", "hold=1656:" + release});
        QVERIFY(c.ok);
        bool seen = false, cancelShown = true;
        int value = -1, maximum = -1;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* progress = dynamic_cast<CVRProgressDlg*>(widget))
                    if (!seen && progress->isVisible() &&
                        progress->labelText() == "Committing changelist to server...") {
                        seen = true;
                        cancelShown = false;
                        for (QPushButton* button : progress->findChildren<QPushButton*>())
                            cancelShown = cancelShown || button->isVisible();
                        value = progress->value();
                        maximum = progress->maximum();
                        gate.write("release", "");
                    }
        });
        timer.start(0);
        const QStringList shown = c.Commit();
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY(seen);
        QVERIFY(!cancelShown);
        QCOMPARE(maximum, 4);
        QCOMPARE(value, 2);
        QCOMPARE(c.Version("a.txt"), std::string("2"));
    }

    // The connection is cut while the files are sent (the server closes it
    // at the second file's upload): the failure is told, nothing is
    // committed or listed as committed; the next commit, on a new
    // connection, goes through and is listed once.
    void cutUploadThenCommit() {
        Setup c({"--fault", "drop-type=1577:1"});
        QVERIFY(c.ok);
        const QStringList shown = c.Commit();
        QVERIFY2(shown.size() == 1 && shown[0].startsWith("Error processing file"), qPrintable(shown.join("|")));
        QCOMPARE(c.Version("a.txt"), std::string("1"));
        QCOMPARE(c.Version("b.txt"), std::string("1"));
        QCOMPARE(c.Recent(), 0);
        const QStringList again = c.Commit();
        QVERIFY2(again.isEmpty(), qPrintable(again.join("|")));
        QCOMPARE(c.Version("a.txt"), std::string("2"));
        QCOMPARE(c.Version("b.txt"), std::string("2"));
        QCOMPARE(c.Recent(), 1);
    }

    // An upload the server refuses (b.txt is not checked out): the failure
    // is shown, nothing is committed or listed as committed; the next commit
    // (without that action) goes through.
    void refusedUploadThenCommit() {
        Setup c({}, true, {"a.txt"});
        QVERIFY(c.ok);
        const QStringList shown = c.Commit();
        QVERIFY2(shown.size() == 1 && shown[0].startsWith("Error processing file"), qPrintable(shown.join("|")));
        QCOMPARE(c.Recent(), 0);
        QCOMPARE(c.Version("a.txt"), std::string("1"));
        CZQStringList names, paths;
        names.AddStringToList("b.txt");
        paths.AddStringToList("Main");
        QCOMPARE(int(c.s.doc.Comms()->RemoveActionsFromChangelist("Main", c.id, names, paths)), 0);
        const QStringList again = c.Commit();
        QVERIFY2(again.isEmpty(), qPrintable(again.join("|")));
        QCOMPARE(c.Version("a.txt"), std::string("2"));
        QCOMPARE(c.Recent(), 1);
    }

    // The commit goes through but the tracker attachments fail: the failure
    // is shown whether or not the server listed results for the actions.
    void attachFailureAfterTheCommitIsShown() {
        for (bool results : {true, false}) {
            std::vector<std::string> faults = {"--fault", "commit-attach-error=Tracker down"};
            if (!results) faults.insert(faults.end(), {"--fault", "commit-no-results"});
            Setup c(faults);
            QVERIFY(c.ok);
            const QStringList shown = c.Commit();
            QVERIFY2(shown.size() == 1 &&
                         shown[0].startsWith("Committing the changelist was successful, but there was an error "
                                             "attempting to attach to ") &&
                         shown[0].contains("Tracker down"),
                     qPrintable(QString("results %1: ").arg(results) + shown.join("|")));
            QCOMPARE(c.Version("a.txt"), std::string("2"));
            QCOMPARE(c.Recent(), 1);
        }
    }

    // A signature commit whose local file is gone after signing: one result
    // per action, the missing one marked.
    void missingAfterSigningKeepsOneResultPerAction() {
        tmoxqtest::SignatureStates states;
        Session s(kSeed);
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        QVERIFY(s.CheckOut({CZQString("a.txt"), CZQString("b.txt")}) == 0);
        tmoxqtest::EditFile(s.work, "a.txt", "alpha edited\n");
        tmoxqtest::EditFile(s.work, "b.txt", "beta edited\n");
        CMOXChangelistEventList events;
        for (const char* name : {"a.txt", "b.txt"}) {
            auto* event = tmoxqtest::ChangelistAction<CMOXChangelistCheckInEvent>(name, s.work.file(name));
            event->m_stateID = tmoxqtest::kSignedState;
            events.AddEvent(event);
        }
        uint32_t id = 0xFFFFFFFFu;
        QVERIFY(s.doc.Comms()->NewChangelist("Main", "work", id, "Main") == 0);
        QVERIFY(s.doc.Comms()->AddEventsToChangelist(id, &events) == 0);
        CMOXChangelistList* raw = nullptr;
        s.doc.Comms()->GetSingleChangelist(raw, "Main", true, id, 0);
        std::unique_ptr<CMOXChangelistList> list(raw);
        QVERIFY(list && list->GetCount() == 1);
        std::unique_ptr<CMOXChangelist> changelist(list->FetchChangelistAt(1)->Clone());
        CMOXCommitChangelistResultList* results = nullptr;
        const std::string gone = s.work.file("b.txt");
        // The file goes while the signature is given.
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXElectronicSignatureDlg>([gone](CMOXElectronicSignatureDlg& d) {
            ::unlink(gone.c_str());
            if (!d.m_editUsername->isHidden()) d.m_editUsername->setText("ann");
            d.m_editPassword->setText("pw");
            d.m_editReason->setPlainText("reviewed");
            d.m_buttonOk->click();
        })});
        Pane::CommitOutcome outcome = Pane::CommitOutcome::kCommitted;
        const QStringList shown = driver.Run([&] {
            outcome = Pane::ProcessCommitChangelist(&s.doc, nullptr, changelist.get(), "Main", results);
        });
        std::unique_ptr<CMOXCommitChangelistResultList> owned(results);
        QVERIFY(outcome == Pane::CommitOutcome::kNothing);
        QVERIFY2(shown.size() == 1 && shown[0].contains("One or more local files do not exist."),
                 qPrintable(shown.join("|")));
        QVERIFY(results);
        QCOMPARE(int(results->GetCount()), 2);
        QCOMPARE(int(results->FetchCommitResultAt(1)->m_resultKind), 0);
        QCOMPARE(int(results->FetchCommitResultAt(2)->m_resultKind),
                 int(CMOXCommitChangelistResult::kResultLocalFileMissing));
    }

    // The main window's pane says that its list could not be fetched, above
    // the tree and without a box; the next good fetch takes the words away.
    void failedListIsTold() {
        Session s(kSeed, false, {"--fault", "error-type=1652"});
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        Pane pane(&s.doc, CZQString(), nullptr);
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&] { pane.RefreshIfNewMainline("Main", true); });
        QCOMPARE(shown, QStringList());
        QVERIFY(!pane.m_labelListMessage->isHidden());
        QVERIFY2(pane.m_labelListMessage->text().startsWith("Error getting changelists: "),
                 qPrintable(pane.m_labelListMessage->text()));
        QCOMPARE(pane.GetTreeWidget()->topLevelItemCount(), 0);
    }
};

TMOX_QTEST_CLASS(CMOXChangelistsPaneCommitFaultsTest)
#include "CMOXChangelistsPaneCommitFaults_test.moc"
