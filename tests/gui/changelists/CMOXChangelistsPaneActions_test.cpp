// The changelists pane's commands on the actions of a pending changelist
// through the devserver, each from its button: the move actions dialog (the
// user's other changelists of the branch sorted ignoring case, the source
// left out, "<New changelist>" through the name dialog without its Attach,
// a cancelled name dialog keeping the move dialog open); Move Action into
// an existing or a new changelist, or cancelled; Remove Action with each
// answer, the check-outs undone only after the server removed the actions;
// Edit Action reopening the dialog of each kind in its edit mode (copies
// have none: the command is off), an edited add and check-in replacing their
// actions on the server, and an edited removal of files or of repositories
// (a mix refused); Get over every action, the server
// refusing two files with texts of their own.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include <sys/stat.h>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/changelists/CMOXChangelistMoveActionsDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/CoreRecordsQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/operations/CMOXAddFilesDlg.h"
#include "gui/operations/CMOXChangelistRenameDlg.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXCreateRepositoryDlg.h"
#include "gui/operations/CMOXMoveDlg.h"
#include "gui/operations/CMOXRemoveFilesReposDlg.h"
#include "gui/operations/CMOXRenameDlg.h"
#include "gui/operations/CMOXUndoCheckoutDlg.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXState.h"
#include "records/MOX_Constants.h"
#include "support/qt/ChangelistActions.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Pane = CMOXChangelistsPane;
using MoveDlg = CMOXChangelistMoveActionsDlg;

const std::vector<std::string> kSeed = {"file Main/a.txt text 1 0 alpha\\n", "file Main/b.txt text 1 0 beta\\n",
                                        "serveroption tracker"};

uint32_t MakeChangelist(Session& s, const char* name, std::vector<CMOXChangelistEvent*> actions = {},
                        const char* branch = "Main") {
    uint32_t id = 0xFFFFFFFFu;
    if (s.doc.Comms()->NewChangelist("Main", name, id, branch) != 0) return id;
    if (actions.empty()) return id;
    CMOXChangelistEventList events;
    for (CMOXChangelistEvent* action : actions) events.AddEvent(action);
    s.doc.Comms()->AddEventsToChangelist(id, &events);
    return id;
}

CMOXChangelistEvent* CheckIn(Session& s, const char* name) {
    return tmoxqtest::ChangelistAction<CMOXChangelistCheckInEvent>(name, s.work.file(name));
}

// "name:file,file" per pending changelist of ann on the server, by name.
QStringList ServerChangelists(Session& s) {
    CMOXChangelistList* raw = nullptr;
    s.doc.Comms()->GetChangelists(raw, "Main", true, "", 0, nullptr, "", 0, true, 0, true);
    std::unique_ptr<CMOXChangelistList> list(raw);
    QStringList out;
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXChangelist* c = list->FetchChangelistAt(i);
        QStringList files;
        for (uint32_t e = 1; e <= c->GetEventCount(); ++e) files << ToQString(c->GetEventAt(e)->m_name);
        out << ToQString(c->m_name) + ":" + files.join(",");
    }
    out.sort();
    return out;
}

QStringList ComboTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
}

struct PaneRun {
    explicit PaneRun(Session& s) : pane(&s.doc, "Main", true, nullptr), spy(&pane, &Pane::signalChangeToFilesWasMade) {
        pane.show();
    }
    // Selects the first action row of the changelist, or all of them.
    bool SelectActions(const char* name, bool all = false) {
        pane.GetTreeWidget()->clearSelection();
        QTreeWidgetItem* row = tmoxqtest::ChangelistRow(pane, name);
        if (!row || row->childCount() == 0) return false;
        for (int i = 0; i < (all ? row->childCount() : 1); ++i) row->child(i)->setSelected(true);
        pane.slotUpdateButtonEnables();
        return true;
    }
    QStringList Click(QPushButton* button, std::deque<tmoxqtest::Step> steps = {}) {
        if (!button->isEnabled()) return {"disabled"};
        tmoxqtest::Driver driver(std::move(steps));
        return driver.Run([button] { button->click(); });
    }
    Pane pane;
    QSignalSpy spy;
};

}  // namespace

class CMOXChangelistsPaneActionsTest : public QObject {
    Q_OBJECT

private slots:
    // Get on every action of a changelist of three check-ins whose first
    // and last files the server refuses to hand out, each with a text of its
    // own: each refusal's box carries its own text, the file between them
    // comes and has no box, and the refused files' copies stay as the user
    // left them (edited or not, writable or not).
    void getTellsEachRefusedFileWithItsOwnText_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("writable");
        QTest::newRow("as fetched, read-only") << false << false;
        QTest::newRow("as fetched, writable") << false << true;
        QTest::newRow("edited, writable") << true << true;
        QTest::newRow("edited, read-only") << true << false;
    }
    void getTellsEachRefusedFileWithItsOwnText() {
        QFETCH(bool, edited);
        QFETCH(bool, writable);
        std::vector<std::string> seed = kSeed;
        seed.insert(seed.end(), {"file Main/c.txt text 1 0 gamma\\n", "refuse 1558 Main/a.txt Kept for the release.",
                                 "refuse 1558 Main/c.txt The build holds it."});
        Session s(seed);
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        MakeChangelist(s, "Three", {CheckIn(s, "a.txt"), CheckIn(s, "b.txt"), CheckIn(s, "c.txt")});
        QMap<QString, QByteArray> copies;
        for (const char* name : {"a.txt", "c.txt"}) {
            const std::string path = s.work.write(name, edited ? std::string("the user's edit of ") + name
                                                               : std::string(name[0] == 'a' ? "alpha\n" : "gamma\n"));
            ::chmod(path.c_str(), writable ? 0644 : 0444);
            copies[name] = QByteArray::fromStdString(tmoxtest::TempDir::read(path));
        }
        PaneRun run(s);
        QVERIFY(run.SelectActions("Three", true));
        QCOMPARE(run.Click(run.pane.m_buttonGet), (QStringList{"Error getting file: Kept for the release.",
                                                               "Error getting file: The build holds it."}));
        QCOMPARE(QByteArray::fromStdString(tmoxtest::TempDir::read(s.work.file("b.txt"))), QByteArray("beta\n"));
        for (const char* name : {"a.txt", "c.txt"}) {
            QCOMPARE(QByteArray::fromStdString(tmoxtest::TempDir::read(s.work.file(name))), copies[name]);
            QCOMPARE(tmoxtest::IsReadOnly(s.work.file(name)), !writable);
        }
    }

    // The destinations offered: the user's other pending changelists of the
    // branch, by name ignoring case (equal names both kept), never the
    // source, another branch's or another user's, nor committed ones; only
    // "<New changelist>" when the source is the only one.
    void destinations() {
        std::vector<std::string> seed = kSeed;
        seed.insert(seed.end(), {"branch Dev Main", "changelist Main Main bob pending 1600000000 Bobs",
                                 "changelist Main Main ann committed 1600000000 Shipped"});
        Session s(seed);
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        const uint32_t source = MakeChangelist(s, "Source");
        MakeChangelist(s, "beta");
        MakeChangelist(s, "Alpha");
        MakeChangelist(s, "beta");
        QVERIFY(MakeChangelist(s, "Elsewhere", {}, "Dev") != 0xFFFFFFFFu);
        {
            MoveDlg dialog(&s.doc, nullptr, "Main", "Main", "", source);
            QCOMPARE(dialog.windowTitle(), QString("Move Actions"));
            QCOMPARE(ComboTexts(dialog.m_comboDestination), (QStringList{"<New changelist>", "Alpha", "beta", "beta"}));
            QCOMPARE(dialog.m_comboDestination->currentIndex(), 0);
        }
        Session alone(kSeed);
        QVERIFY(alone.ok && tmoxqtest::LogInToDevServer(alone.doc, alone.server));
        const uint32_t only = MakeChangelist(alone, "Source");
        MoveDlg dialog(&alone.doc, nullptr, "Main", "Main", "", only);
        QCOMPARE(ComboTexts(dialog.m_comboDestination), QStringList{"<New changelist>"});
    }

    // OK on a changelist hands back its id; on "<New changelist>" the name
    // dialog (without Attach) creates one, and cancelling it keeps the move
    // dialog open as it was.
    void choosing() {
        Session s(kSeed);
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        const uint32_t source = MakeChangelist(s, "Source");
        const uint32_t other = MakeChangelist(s, "Other");
        {
            MoveDlg dialog(&s.doc, nullptr, "Main", "Main", "", source);
            dialog.m_comboDestination->setCurrentIndex(1);
            dialog.m_buttonOk->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.m_destinationChangelistID, other);
        }
        MoveDlg dialog(&s.doc, nullptr, "Main", "Main", "", source);
        bool attachHidden = false, stillOpen = false;
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CMOXChangelistRenameDlg>([&](CMOXChangelistRenameDlg& d) { d.reject(); }),
             tmoxqtest::On<MoveDlg>([&](MoveDlg& d) {
                 stillOpen = d.isVisible() && d.m_comboDestination->currentIndex() == 0;
                 d.m_buttonOk->click();
             }),
             tmoxqtest::On<CMOXChangelistRenameDlg>([&](CMOXChangelistRenameDlg& d) {
                 attachHidden = d.m_buttonAttach->isHidden();
                 d.m_editName->setText("Fresh");
                 d.accept();
             })});
        const QStringList seen = driver.Run([&] {
            dialog.show();
            tmoxqtest::ActFromTheEventLoop(&dialog, [&] { dialog.m_buttonOk->click(); });
            dialog.exec();
        });
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join("|")));
        QVERIFY(driver.Done());
        QVERIFY(stillOpen);
        QVERIFY(attachHidden);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.m_destinationChangelistID != 0xFFFFFFFFu);
        QVERIFY(dialog.m_destinationChangelistID != source && dialog.m_destinationChangelistID != other);
        QCOMPARE(ServerChangelists(s), (QStringList{"Fresh:", "Other:", "Source:"}));
    }

    // Move Action from the pane: into an existing changelist, into a new one
    // named on the spot, or cancelled (nothing moved, no refresh).
    void moveAction_data() {
        QTest::addColumn<QString>("choice");  // combo entry; empty: cancel
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("told");
        QTest::newRow("into another changelist") << "Other" << QStringList{"Other:a.txt", "Work:b.txt"} << 1;
        QTest::newRow("into a new changelist")
            << "<New changelist>" << QStringList{"Fresh:a.txt", "Other:", "Work:b.txt"} << 1;
        QTest::newRow("cancelled") << "" << QStringList{"Other:", "Work:a.txt,b.txt"} << 0;
    }
    void moveAction() {
        QFETCH(QString, choice);
        QFETCH(QStringList, after);
        QFETCH(int, told);
        Session s(kSeed);
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        MakeChangelist(s, "Work", {CheckIn(s, "a.txt"), CheckIn(s, "b.txt")});
        MakeChangelist(s, "Other");
        PaneRun run(s);
        QVERIFY(run.SelectActions("Work"));
        std::deque<tmoxqtest::Step> steps{tmoxqtest::On<MoveDlg>([choice](MoveDlg& d) {
            if (choice.isEmpty()) return d.reject();
            d.m_comboDestination->setCurrentIndex(d.m_comboDestination->findText(choice));
            d.m_buttonOk->click();
        })};
        if (choice == "<New changelist>")
            steps.push_back(tmoxqtest::On<CMOXChangelistRenameDlg>([](CMOXChangelistRenameDlg& d) {
                d.m_editName->setText("Fresh");
                d.accept();
            }));
        const QStringList seen = run.Click(run.pane.m_buttonMoveAction, steps);
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join("|")));
        QCOMPARE(ServerChangelists(s), after);
        QCOMPARE(run.spy.count(), told);
        // The pane shows what the server holds.
        QVERIFY(tmoxqtest::ChangelistRow(run.pane, "Work"));
        QCOMPARE(tmoxqtest::ChangelistRow(run.pane, "Work")->childCount(), after.last().count(',') + 1);
    }

    // Remove Action: the three choices for the user's own check-ins;
    // "Remove and Undo Check Out" opens the undo check-out dialog over the
    // removed action's file, also when the server refused the removal;
    // every answer, Cancel included, rebuilds the list.
    void removeAction_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("undone");
        QTest::newRow("remove only") << "Remove Only" << false << QStringList{"Work:b.txt"} << false;
        QTest::newRow("remove and undo") << "Remove and Undo Check Out" << false << QStringList{"Work:b.txt"} << true;
        QTest::newRow("cancel") << "Cancel" << false << QStringList{"Work:a.txt,b.txt"} << false;
        QTest::newRow("refused: the undo dialog still asks")
            << "Remove and Undo Check Out" << true << QStringList{"Work:a.txt,b.txt"} << true;
    }
    void removeAction() {
        QFETCH(QString, answer);
        QFETCH(bool, refused);
        QFETCH(QStringList, after);
        QFETCH(bool, undone);
        Session s(kSeed, false,
                  refused ? std::vector<std::string>{"--fault", "error-type=1653"} : std::vector<std::string>{});
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        QVERIFY(s.CheckOut({CZQString("a.txt")}) == 0);
        tmoxqtest::EditFile(s.work, "a.txt", "mine\n");
        MakeChangelist(s, "Work", {CheckIn(s, "a.txt"), CheckIn(s, "b.txt")});
        PaneRun run(s);
        QVERIFY(run.SelectActions("Work"));
        QString undoFiles;
        std::deque<tmoxqtest::Step> steps{tmoxqtest::Answer(answer)};
        if (undone)
            steps.push_back(tmoxqtest::On<CMOXUndoCheckoutDlg>([&](CMOXUndoCheckoutDlg& d) {
                undoFiles = d.m_editFiles->text();
                d.reject();
            }));
        const QStringList seen = run.Click(run.pane.m_buttonRemoveAction, steps);
        QVERIFY2(!seen.isEmpty() && seen[0].startsWith("Are you sure you want to remove the selected actions?\n"
                                                         "You can also undo check out"),
                 qPrintable(seen.join("|")));
        QCOMPARE(seen.size(), refused ? 2 : 1);
        if (refused) QVERIFY2(seen[1].startsWith("Error removing actions: "), qPrintable(seen[1]));
        QCOMPARE(ServerChangelists(s), after);
        QCOMPARE(undoFiles, undone ? QString("Main/a.txt") : QString());
        // The user's edits survive every answer, and a refused removal leaves
        // the file checked out.
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("a.txt")), std::string("mine\n"));
        QCOMPARE(s.CheckedOutBy("a.txt").empty(), false);
        QCOMPARE(run.spy.count(), 1);
    }

    // Which dialog Edit Action opens for each kind, preset from the action
    // and locked on its changelist; copies turn the command off.
    void editChoosesTheDialog_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("opened");  // what the dialog showed; empty: the command is off
        QTest::newRow("add") << "add" << "add:Main/new.txt:old:locked";
        QTest::newRow("check in") << "checkin" << "checkin:Main/a.txt:old:locked:Keep checked out";
        QTest::newRow("rename of a file") << "rename" << "rename:Rename File:b.txt:old";
        // A repository: the server's first record of the path is the path.
        QTest::newRow("rename of a repository") << "renamerepo" << "rename:Rename Repository:lib:old";
        QTest::newRow("create repository") << "createrepo" << "createrepo:fresh:old";
        QTest::newRow("move") << "move" << "move:old";
        QTest::newRow("remove") << "remove" << "remove:Main/a.txt:old:locked";
        QTest::newRow("copy: off") << "copy" << "";
    }
    void editChoosesTheDialog() {
        QFETCH(QString, kind);
        QFETCH(QString, opened);
        std::vector<std::string> seed = kSeed;
        seed.insert(seed.end(), {"repo Main/sub", "file Main/sub/c.txt text 1 0 gamma\\n"});
        Session s(seed);
        QVERIFY(s.ok && s.LogInWithBranches());
        const std::string local = s.work.write("new.txt", "new\n");
        CMOXChangelistEvent* action = nullptr;
        if (kind == "add") {
            action = tmoxqtest::ChangelistAction<CMOXChangelistAddEvent>("new.txt", local, "old");
        } else if (kind == "checkin") {
            QVERIFY(s.CheckOut({CZQString("a.txt")}) == 0);
            auto* checkIn =
                tmoxqtest::ChangelistAction<CMOXChangelistCheckInEvent>("a.txt", s.work.file("a.txt"), "old");
            // Keep checked out wins over remove local copy.
            checkIn->m_keepCheckedOut = true;
            checkIn->m_removeLocalCopy = true;
            action = checkIn;
        } else if (kind == "rename" || kind == "renamerepo") {
            const bool repository = kind == "renamerepo";
            auto* rename =
                tmoxqtest::ChangelistAction<CMOXChangelistRenameEvent>(repository ? "sub" : "a.txt", "", "old");
            rename->m_text = repository ? "lib" : "b.txt";
            action = rename;
        } else if (kind == "createrepo") {
            action = tmoxqtest::ChangelistAction<CMOXChangelistCreateRepositoryEvent>("fresh", "", "old");
        } else if (kind == "move") {
            auto* move = tmoxqtest::ChangelistAction<CMOXChangelistMoveEvent>("a.txt", "", "old");
            move->m_text = "Main";
            action = move;
        } else if (kind == "remove") {
            action = tmoxqtest::ChangelistAction<CMOXChangelistRemoveEvent>("a.txt", "", "old");
        } else {
            action = tmoxqtest::ChangelistAction<CMOXChangelistCopyFileEvent>("a.txt", "", "old");
        }
        const uint32_t id = MakeChangelist(s, "Work", {action});
        QVERIFY(id != 0xFFFFFFFFu);
        PaneRun run(s);
        QVERIFY(run.SelectActions("Work"));
        QCOMPARE(run.pane.m_buttonEditActionDetails->isEnabled(), !opened.isEmpty());
        if (opened.isEmpty()) return;
        auto locked = [](QCheckBox* box) { return box->isChecked() && !box->isEnabled() ? ":locked" : ":open"; };
        QString seen;
        const tmoxqtest::Step look = [&](QWidget* modal) {
                if (auto* d = qobject_cast<CMOXAddFilesDlg*>(modal)) {
                    seen = "add:" + d->m_listSpecificFilesToAdd->topLevelItem(0)->text(1) + ":" +
                           d->m_texteditComments->toPlainText() + locked(d->m_checkCheckInChangelist);
                } else if (auto* d = qobject_cast<CMOXCheckInDlg*>(modal)) {
                    seen = "checkin:" + d->m_editFiles->text() + ":" + d->m_editComments->toPlainText() +
                           locked(d->m_checkCheckInChangelist) + ":" + d->m_comboHandleLocalFiles->currentText();
                } else if (auto* d = qobject_cast<CMOXRenameDlg*>(modal)) {
                    seen = "rename:" + d->windowTitle() + ":" + d->m_editNewName->text() + ":" +
                           d->m_editComments->toPlainText();
                } else if (auto* d = qobject_cast<CMOXCreateRepositoryDlg*>(modal)) {
                    seen = "createrepo:" + d->m_editRepoName->text() + ":" + d->m_texteditComments->toPlainText();
                } else if (auto* d = qobject_cast<CMOXMoveDlg*>(modal)) {
                    seen = "move:" + d->m_editComments->toPlainText();
                } else if (auto* d = qobject_cast<CMOXRemoveFilesReposDlg*>(modal)) {
                    seen = "remove:" + d->m_editFiles->text() + ":" + d->m_editComments->toPlainText() +
                           locked(d->m_checkCheckInChangelist);
                } else {
                    return false;
                }
                static_cast<QDialog*>(modal)->reject();
                return true;
            };
        const QStringList boxes = run.Click(run.pane.m_buttonEditActionDetails, {look});
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join("|")));
        QCOMPARE(seen, opened);
        // Cancel leaves the changelist as it was and refreshes nothing.
        QCOMPARE(run.spy.count(), 0);

        // The kind's handler called with a list that borrows the pane's
        // action opens the same dialog, and leaves the action the pane's.
        using Handler = void (Pane::*)(const CMOXChangelist&, CMOXChangelistEventList&);
        const QMap<QString, Handler> handlers{{"add", &Pane::HandleEditEventAdd},
                                              {"checkin", &Pane::HandleEditEventCheckIn},
                                              {"rename", &Pane::HandleEditEventRename},
                                              {"renamerepo", &Pane::HandleEditEventRename},
                                              {"createrepo", &Pane::HandleEditEventCreateRepo},
                                              {"move", &Pane::HandleEditEventMove},
                                              {"remove", &Pane::HandleEditEventRemove}};
        QTreeWidgetItem* row = tmoxqtest::ChangelistRow(run.pane, "Work");
        QVERIFY(row && row->childCount() == 1 && handlers.contains(kind));
        const CMOXChangelist* changelist = Pane::ChangelistOfRow(row);
        CMOXChangelistEvent* held = Pane::EventOfRow(row->child(0));
        QVERIFY(changelist && held);
        seen.clear();
        {
            CMOXChangelistEventList borrowed;
            borrowed.AddEvent(held);
            tmoxqtest::Driver driver({look});
            const QStringList shown = driver.Run([&] { (run.pane.*handlers[kind])(*changelist, borrowed); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(borrowed.GetCount(), 1u);
            borrowed.RemoveItemsAt(borrowed.GetCount(), 1);
        }
        QCOMPARE(seen, opened);
        QCOMPARE(run.spy.count(), 0);
        QCOMPARE(ToQString(held->GetComment()), QString("old"));
    }

    // Two adds edited together: the upper one gives the comment and options,
    // the lower one the label, the workflow state, the code review and the
    // custom field values (the devserver's field 2, Estimate); the file type
    // entry is the one whose text is the type's description.
    void editTwoAdds() {
        const int fileType = kMOXFileTypeText;
        std::vector<std::string> seed = kSeed;
        seed.insert(seed.end(), {"label UPPER Main/a.txt 1", "label LOWER Main/b.txt 1"});
        Session s(seed);
        QVERIFY(s.ok && s.LogInWithBranches());
        CMOXCodeReview made;
        made.m_name = "Parser";
        made.m_authors.AddUInt32(2);  // ann's own review, as the combo lists them
        uint32_t review = 0;
        QCOMPARE(int(s.doc.Comms()->CreateCodeReview("Main", made, review)), 0);
        uint32_t done = 0;
        const std::shared_ptr<CMOXStateList> states = s.doc.ClientCache()->GetStateList(nullptr);
        for (uint32_t i = 1; states && i <= states->GetCount(); ++i)
            if (ToQString(states->FetchStateAt(i)->GetName()) == "Done") done = states->FetchStateAt(i)->GetDBRecordID();
        QVERIFY(done != 0);
        auto* upper = tmoxqtest::ChangelistAction<CMOXChangelistAddEvent>("n1.txt", s.work.write("n1.txt", "1"), "same");
        auto* lower = tmoxqtest::ChangelistAction<CMOXChangelistAddEvent>("n2.txt", s.work.write("n2.txt", "2"), "same");
        for (CMOXChangelistAddEvent* add : {upper, lower}) {
            add->m_doNotGetAfterAdd = true;
            add->m_fileType = fileType;
            auto* estimate = new CMOXCustomFieldValue(kMOXCustomFieldTypeInteger, 2);
            estimate->SetInteger(add == upper ? 3 : 7);
            add->GetCustomFieldValues().AddCustomFieldValue(estimate);
        }
        upper->m_label = "UPPER";
        lower->m_label = "LOWER";
        lower->m_stateID = done;
        lower->m_codeReviewID = review;
        MakeChangelist(s, "Work", {upper, lower});
        PaneRun run(s);
        QVERIFY(run.SelectActions("Work", true));
        QVERIFY(run.pane.m_buttonEditActionDetails->isEnabled());
        QString seen;
        run.Click(run.pane.m_buttonEditActionDetails,
                  {tmoxqtest::On<CMOXAddFilesDlg>([&](CMOXAddFilesDlg& d) {
                      const auto* estimate = d.findChild<QLineEdit*>(QStringLiteral("m_editField2"));
                      seen = QString("%1|%2|%3|%4|%5|%6|%7|%8")
                                 .arg(d.m_listSpecificFilesToAdd->topLevelItemCount())
                                 .arg(d.m_texteditComments->toPlainText())
                                 .arg(d.m_checkGetFiles->isChecked() ? "get" : "no get")
                                 .arg(d.m_checkLabel->isChecked() ? d.m_comboLabel->currentText() : "-")
                                 .arg(d.m_comboFileType->currentText())
                                 .arg(d.m_checkState->isChecked() ? d.m_comboState->currentText() : "-")
                                 .arg(d.m_checkAddToCodeReview->isChecked() ? d.m_comboCodeReview->currentText() : "-")
                                 .arg(estimate ? estimate->text() : "no field");
                      d.reject();
                  })});
        QCOMPARE(seen, "2|same|no get|LOWER|" + GetDescriptionForFileTypeAsQString(kMOXFileTypeText, true) +
                           "|Done|Parser|7");
    }

    // An add whose action names a code review, edited where the
    // repository's code review option for adds is the user's choice (1),
    // switched off (2) or required (3): the review's box is checked; the
    // review list and Select follow the box, and stay disabled where code
    // reviews are switched off.
    void editAnAddOfAReview() {
        struct Row {
            int policy;
            const char* shown;  // box checked/enabled, list enabled, Select enabled, current entry
        };
        const Row rows[] = {
            {1, "checked|enabled|list on|select on|Parser"},
            {2, "checked|disabled|list off|select off|"},
            {3, "checked|disabled|list on|select on|Parser"},
        };
        for (const Row& row : rows) {
            Session s(kSeed);
            QVERIFY(s.ok && s.LogInWithBranches());
            QVERIFY(tmoxqtest::SetCodeReviewOptions(s.doc, "Main", 0, row.policy));
            CMOXCodeReview made;
            made.m_name = "Parser";
            made.m_authors.AddUInt32(2);  // ann's own review, as the combo lists them
            uint32_t review = 0;
            QCOMPARE(int(s.doc.Comms()->CreateCodeReview("Main", made, review)), 0);
            auto* add = tmoxqtest::ChangelistAction<CMOXChangelistAddEvent>("n.txt", s.work.write("n.txt", "n"), "c");
            add->m_doNotGetAfterAdd = true;
            add->m_codeReviewID = review;
            MakeChangelist(s, "Work", {add});
            PaneRun run(s);
            QVERIFY(run.SelectActions("Work", true));
            QString seen;
            run.Click(run.pane.m_buttonEditActionDetails, {tmoxqtest::On<CMOXAddFilesDlg>([&](CMOXAddFilesDlg& d) {
                          seen = QString("%1|%2|%3|%4|%5")
                                     .arg(d.m_checkAddToCodeReview->isChecked() ? "checked" : "unchecked")
                                     .arg(d.m_checkAddToCodeReview->isEnabled() ? "enabled" : "disabled")
                                     .arg(d.m_comboCodeReview->isEnabled() ? "list on" : "list off")
                                     .arg(d.m_buttonSelectCodeReview->isEnabled() ? "select on" : "select off")
                                     .arg(d.m_comboCodeReview->currentText());
                          d.reject();
                      })});
            QVERIFY2(seen == row.shown, qPrintable(QString("%1: %2").arg(row.policy).arg(seen)));
        }
    }

    // Edit Action on pending removals: the remove dialog of files or of a
    // repository, preset from the last action (comment, recursive, destroy)
    // and locked on the changelist without view-pending; its OK replaces the
    // actions (nothing is removed yet) and rebuilds the list. A removal of
    // files and repositories together marks no action as a repository: the
    // server's record tells, and files with repositories are refused.
    void editRemovals_data() {
        QTest::addColumn<QStringList>("actions");  // name[:repo (flagged) | :unmarked][:recursive][:destroy]
        QTest::addColumn<QString>("opened");       // title|items|comment|recursive|destroy|locked on
        QTest::addColumn<QStringList>("after");    // the changelist's actions: name:comment:flags
        QTest::newRow("one file") << QStringList{"a.txt"} << "Remove File|Main/a.txt|old|off|off|Work"
                                  << QStringList{"a.txt:edited:"};
        QTest::newRow("two files, destroyed") << QStringList{"a.txt:destroy", "b.txt:destroy"}
                                              << "Remove Files|Main/a.txt, Main/b.txt|old|off|on|Work"
                                              << QStringList{"a.txt:edited:destroy", "b.txt:edited:destroy"};
        QTest::newRow("repository") << QStringList{"sub:repo:recursive"}
                                    << "Remove Repository|Main/sub|old|on|off|Work"
                                    << QStringList{"sub:edited:recursive,repo"};
        QTest::newRow("repository of a mixed removal") << QStringList{"sub:unmarked"}
                                                       << "Remove Repository|Main/sub|old|off|off|Work"
                                                       << QStringList{"sub:edited:repo"};
        QTest::newRow("files and repositories") << QStringList{"a.txt", "sub:unmarked"} << ""
                                                << QStringList{"a.txt:old:", "sub:old:"};
    }
    void editRemovals() {
        QFETCH(QStringList, actions);
        QFETCH(QString, opened);
        QFETCH(QStringList, after);
        std::vector<std::string> seed = kSeed;
        seed.insert(seed.end(), {"repo Main/sub", "file Main/sub/c.txt text 1 0 gamma\\n"});
        Session s(seed);
        QVERIFY(s.ok && s.LogInWithBranches());
        std::vector<CMOXChangelistEvent*> events;
        for (const QString& text : actions) {
            const QStringList parts = text.split(':');
            auto* remove = tmoxqtest::ChangelistAction<CMOXChangelistRemoveEvent>(
                parts[0].toUtf8().constData(), "", "old");
            remove->m_isRepository = parts.contains("repo");
            remove->m_forceRecursive = parts.contains("recursive");
            remove->m_destroy = parts.contains("destroy");
            events.push_back(remove);
        }
        MakeChangelist(s, "Other");
        MakeChangelist(s, "Work", events);
        PaneRun run(s);
        QVERIFY(run.SelectActions("Work", true));
        QVERIFY(run.pane.m_buttonEditActionDetails->isEnabled());
        QString seen;
        const QStringList boxes = run.Click(
            run.pane.m_buttonEditActionDetails, {tmoxqtest::On<CMOXRemoveFilesReposDlg>([&](CMOXRemoveFilesReposDlg& d) {
                auto on = [](QCheckBox* box) { return QString(box->isChecked() ? "on" : "off"); };
                const bool locked = d.m_checkCheckInChangelist->isChecked() &&
                                    !d.m_checkCheckInChangelist->isEnabled() && !d.m_comboChangelistName->isEnabled() &&
                                    !d.m_checkShowPendingChangelistsAfter->isChecked() &&
                                    !d.m_checkShowPendingChangelistsAfter->isEnabled();
                seen = QStringList{d.windowTitle(), d.m_editFiles->text(), d.m_editComments->toPlainText(),
                                   on(d.m_checkRecursive), on(d.m_checkDestroy),
                                   locked ? d.m_comboChangelistName->currentText() : "open"}
                           .join('|');
                d.m_editComments->setPlainText("edited");
                d.m_buttonOK->click();
            })});
        QCOMPARE(seen, opened);
        QCOMPARE(boxes, opened.isEmpty() ? QStringList{"Please select only repositories or only files to edit."}
                                         : QStringList{});
        CMOXChangelistList* raw = nullptr;
        s.doc.Comms()->GetChangelists(raw, "Main", true, "", 0, nullptr, "", 0, true, 0, true);
        std::unique_ptr<CMOXChangelistList> list(raw);
        QStringList held;
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
            const CMOXChangelist* c = list->FetchChangelistAt(i);
            if (ToQString(c->m_name) != "Work") {
                QCOMPARE(int(c->GetEventCount()), 0);
                continue;
            }
            for (uint32_t e = 1; e <= c->GetEventCount(); ++e) {
                const auto* r = dynamic_cast<const CMOXChangelistRemoveEvent*>(c->GetEventAt(e));
                QVERIFY(r);
                QStringList flags;
                if (r->m_destroy) flags << "destroy";
                if (r->m_forceRecursive) flags << "recursive";
                if (r->m_isRepository) flags << "repo";
                held << ToQString(r->m_name) + ":" + ToQString(r->GetComment()) + ":" + flags.join(',');
            }
        }
        held.sort();
        QCOMPARE(held, after);
        QCOMPARE(run.spy.count(), opened.isEmpty() ? 0 : 1);
        // Recorded only: the files and the repository are still there.
        for (const char* name : {"a.txt", "b.txt"}) {
            CMOXFileList* found = nullptr;
            QCOMPARE(int(s.doc.Comms()->GetFile("Main", "Main", name, found, nullptr, "", false, nullptr, 0)), 0);
            std::unique_ptr<CMOXFileList> owned(found);
            QVERIFY(owned && owned->GetCount() == 2 && !(owned->FetchMOXFileListObjAt(2)->m_flags &
                                                           CMOXFileListObj::kFlagRemoved));
        }
    }

    // OK in the edit dialog of an add or a check-in replaces the action on
    // the server (one action, the new comment) and rebuilds the list.
    void editReplacesTheAction_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("add") << "add";
        QTest::newRow("check in") << "checkin";
    }
    void editReplacesTheAction() {
        QFETCH(QString, kind);
        Session s(kSeed);
        QVERIFY(s.ok && s.LogInWithBranches());
        CMOXChangelistEvent* action = nullptr;
        QString name;
        if (kind == "add") {
            name = "new.txt";
            action = tmoxqtest::ChangelistAction<CMOXChangelistAddEvent>("new.txt", s.work.write("new.txt", "n\n"),
                                                                        "old");
        } else {
            name = "a.txt";
            QVERIFY(s.CheckOut({CZQString("a.txt")}) == 0);
            tmoxqtest::EditFile(s.work, "a.txt", "mine\n");
            action = tmoxqtest::ChangelistAction<CMOXChangelistCheckInEvent>("a.txt", s.work.file("a.txt"), "old");
        }
        MakeChangelist(s, "Work", {action});
        PaneRun run(s);
        QVERIFY(run.SelectActions("Work"));
        const QStringList boxes = run.Click(run.pane.m_buttonEditActionDetails,
                                            {[&](QWidget* modal) {
                                                if (auto* d = qobject_cast<CMOXAddFilesDlg*>(modal)) {
                                                    d->m_texteditComments->setPlainText("edited");
                                                    d->m_buttonOK->click();
                                                } else if (auto* d = qobject_cast<CMOXCheckInDlg*>(modal)) {
                                                    d->m_editComments->setPlainText("edited");
                                                    d->m_buttonOK->click();
                                                } else {
                                                    return false;
                                                }
                                                return true;
                                            }});
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join("|")));
        QCOMPARE(ServerChangelists(s), QStringList{"Work:" + name});
        CMOXChangelistList* raw = nullptr;
        s.doc.Comms()->GetChangelists(raw, "Main", true, "", 0, nullptr, "", 0, true, 0, true);
        std::unique_ptr<CMOXChangelistList> list(raw);
        QVERIFY(list && list->GetCount() == 1 && list->FetchChangelistAt(1)->GetEventCount() == 1);
        QCOMPARE(ToQString(list->FetchChangelistAt(1)->GetEventAt(1)->GetComment()), QString("edited"));
        QCOMPARE(run.spy.count(), 1);
        if (kind == "checkin") QCOMPARE(tmoxtest::TempDir::read(s.work.file("a.txt")), std::string("mine\n"));
    }
};

TMOX_QTEST_CLASS(CMOXChangelistsPaneActionsTest)
#include "CMOXChangelistsPaneActions_test.moc"
