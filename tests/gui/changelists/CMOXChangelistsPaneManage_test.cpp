// The changelists pane's commands on whole changelists through the devserver:
// rename through the name dialog; remove with the Yes/No or the three-button
// question (the undo of the check-ins' check-outs keeping an edited local
// copy the user keeps), each answer rebuilding the list and telling the main
// window; set comments on two changelists in one go, the first failure ending
// it, and on a changelist with one of its actions (that action sent again);
// the commit button committing the selected changelist and keeping its
// results; and attach through the attach dialog's opener, on the selected
// actions or the changelist, a tracker item taken off a pending changelist
// detached (a refused detach told).
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/operations/CMOXChangelistRenameDlg.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/operations/CMOXUndoCheckoutDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestChangelistQueue.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXFixDefectActionList.h"
#include "support/qt/ChangelistActions.h"
#include "support/qt/CommandTables.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Pane = CMOXChangelistsPane;

const std::vector<std::string> kSeed = {"file Main/a.txt text 1 0 alpha\\n", "file Main/b.txt text 1 0 beta\\n"};

template <typename Event>
Event* Action(const char* name, const std::string& localPath = std::string()) {
    return tmoxqtest::ChangelistAction<Event>(name, localPath, "old");
}

uint32_t MakeChangelist(Session& s, const char* name, CMOXChangelistEvent* action) {
    uint32_t id = 0xFFFFFFFFu;
    if (s.doc.Comms()->NewChangelist("Main", name, id, "Main") != 0) return id;
    CMOXChangelistEventList events;
    events.AddEvent(action);
    s.doc.Comms()->AddEventsToChangelist(id, &events);
    return id;
}

std::unique_ptr<CMOXChangelistList> ServerList(Session& s) {
    CMOXChangelistList* raw = nullptr;
    s.doc.Comms()->GetChangelists(raw, "Main", true, "", 0, nullptr, "", 0, true, 0, true);
    return std::unique_ptr<CMOXChangelistList>(raw);
}

// "name:comment of the first action" per pending changelist on the server.
std::vector<std::string> ServerChangelists(Session& s) {
    std::vector<std::string> out;
    const std::unique_ptr<CMOXChangelistList> list = ServerList(s);
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXChangelist* c = list->FetchChangelistAt(i);
        std::string text = tmoxtest::Text(c->m_name);
        if (c->GetEventCount() > 0) text += ":" + tmoxtest::Text(c->GetEventAt(1)->GetComment());
        out.push_back(text);
    }
    return out;
}

// A pane as the changelists dialog holds it, showing ann's pending
// changelists of Main.
struct PaneRun {
    explicit PaneRun(Session& s) : pane(&s.doc, "Main", true, nullptr), spy(&pane, &Pane::signalChangeToFilesWasMade) {
        pane.show();
    }
    QTreeWidgetItem* Row(const char* name) { return tmoxqtest::ChangelistRow(pane, name); }
    // Selects the changelist rows (or the first action of each, actions set).
    bool Select(const std::vector<const char*>& names, bool actions = false) {
        pane.GetTreeWidget()->clearSelection();
        for (const char* name : names) {
            QTreeWidgetItem* row = Row(name);
            if (!row || (actions && row->childCount() == 0)) return false;
            (actions ? row->child(0) : row)->setSelected(true);
        }
        pane.slotUpdateButtonEnables();
        return true;
    }
    QStringList Run(const std::function<void()>& command, std::deque<tmoxqtest::Step> steps = {}) {
        tmoxqtest::Driver driver(std::move(steps));
        return driver.Run(command);
    }
    Pane pane;
    QSignalSpy spy;
};

}  // namespace

class CMOXChangelistsPaneManageTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { MOXOpeners::Install<CMOXAttachOpener>({}); }

    // Rename: the name dialog on the first selected changelist; accepted,
    // the server holds the new name and the list is rebuilt.
    void rename() {
        for (const bool accept : {true, false}) {
            Session s(kSeed);
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            MakeChangelist(s, "first", Action<CMOXChangelistRemoveEvent>("a.txt"));
            PaneRun run(s);
            QVERIFY(run.Select({"first"}));
            QString shownName;
            run.Run([&] { run.pane.slotactionCLRenameCL(); },
                    {tmoxqtest::On<CMOXChangelistRenameDlg>([&](CMOXChangelistRenameDlg& d) {
                        shownName = d.m_editName->text();
                        if (!accept) return d.reject();
                        d.m_editName->setText("second");
                        d.accept();
                    })});
            QCOMPARE(shownName, QString("first"));
            QVERIFY(ServerChangelists(s) == std::vector<std::string>{std::string(accept ? "second" : "first") + ":old"});
            QCOMPARE(run.spy.count(), accept ? 1 : 0);
            QCOMPARE(bool(run.Row(accept ? "second" : "first")), true);
        }
    }

    // Remove without check-ins: Yes/No (No the default); a changelist of
    // check-ins with the rights: the three choices. Remove and Undo Check
    // Out undoes the check-out, asking first about an edited copy (No skips
    // it: still checked out, the edit kept); the undo check-out dialog opens
    // also when the server refused the removal (the error told first): its
    // Cancel leaves the check-out and the edit as they are, and its OK asks
    // about the edited copy, then the server refuses the undo of a file its
    // pending changelist holds (told, the edit kept); every answer
    // rebuilds the list and tells the main window.
    void remove() {
        const struct Row {
            const char* name;
            bool checkin;
            bool edited;  // the local copy was changed
            const char* answer;
            bool removed;
            bool undone;
            const char* localAnswer;  // the undo's question about the edited copy
            bool refused = false;     // the server refuses the removal
            bool undoCancelled = false;  // the undo check-out dialog is cancelled
        } rows[] = {
            {"yes", false, false, "&Yes", true, false, nullptr},
            {"no", false, false, "&No", false, false, nullptr},
            {"remove only", true, false, "Remove Only", true, false, nullptr},
            {"remove and undo", true, false, "Remove and Undo Check Out", true, true, nullptr},
            // No to the question: the file stays checked out, its edit as it is.
            {"undo, edited copy kept", true, true, "Remove and Undo Check Out", true, false, "&No"},
            {"cancel", true, false, "Cancel", false, false, nullptr},
            {"refused: the undo offered", true, true, "Remove and Undo Check Out", false, false, "&Yes",
             true},
            {"refused, undo cancelled", true, true, "Remove and Undo Check Out", false, false, nullptr, true,
             true},
        };
        for (const Row& row : rows) {
            Session s(kSeed, false,
                      row.refused ? std::vector<std::string>{"--fault", "error-type=1654"} : std::vector<std::string>{});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            if (row.checkin) QVERIFY(s.CheckOut({CZQString("a.txt")}) == 0);
            if (row.edited) tmoxqtest::EditFile(s.work, "a.txt", "mine\n");
            CMOXChangelistEvent* action =
                row.checkin ? static_cast<CMOXChangelistEvent*>(
                                  Action<CMOXChangelistCheckInEvent>("a.txt", s.work.file("a.txt")))
                            : Action<CMOXChangelistRemoveEvent>("a.txt");
            MakeChangelist(s, "first", action);
            PaneRun run(s);
            QVERIFY2(run.Select({"first"}), row.name);
            std::deque<tmoxqtest::Step> steps{tmoxqtest::Answer(row.answer)};
            // Remove and Undo Check Out opens the undo dialog over the
            // changelist's checked-out file; its default choice is kept.
            QString undoFiles, undoBranch, undoChoice;
            const bool undoOffered = row.undone || row.localAnswer || row.undoCancelled;
            if (undoOffered)
                steps.push_back(tmoxqtest::On<CMOXUndoCheckoutDlg>([&](CMOXUndoCheckoutDlg& d) {
                    undoFiles = d.m_editFiles->text();
                    undoBranch = d.m_editBranch->text();
                    undoChoice = d.m_comboFileOverwrite->currentText();
                    (row.undoCancelled ? d.m_buttonCancel : d.m_buttonOK)->click();
                }));
            if (row.localAnswer) steps.push_back(tmoxqtest::Answer(row.localAnswer));
            const QStringList shown = run.Run([&] { run.pane.slotactionCLRemoveCL(); }, steps);
            if (row.refused)
                QVERIFY2(shown.size() == (row.localAnswer ? 4 : 2) &&
                             shown[1].startsWith("Error removing changelist: first"),
                         qPrintable(shown.join("|")));
            // The changelist the server kept still holds the file: its undo
            // is refused and told, the edit kept.
            if (row.refused && row.localAnswer)
                QVERIFY2(shown[3].startsWith("Error with undo check out: "), qPrintable(shown.join("|")));
            QVERIFY2(!shown.isEmpty() &&
                         shown[0].startsWith(row.checkin ? "Are you sure you want to remove the selected "
                                                           "changelists?\nYou can also undo check out"
                                                         : "Are you sure you want to remove the selected "
                                                           "changelists?\nThere is no undo available."),
                     qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(ServerChangelists(s).empty() == row.removed, row.name);
            if (row.checkin)
                QVERIFY2((s.CheckedOutBy("a.txt").empty()) == row.undone, qPrintable(QString(row.name) + ": " +
                                                                                         shown.join("|")));
            if (row.edited) QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == "mine\n", row.name);
            if (undoOffered) {
                QCOMPARE(undoFiles, QString("Main/a.txt"));
                QCOMPARE(undoBranch, QString("Main"));
                QCOMPARE(undoChoice, QString("Get original version"));
            }
            QVERIFY2(run.spy.count() == 1, row.name);
        }
    }

    // Set Comments: preset from the first commented action; OK sends one
    // request per selected changelist in tree order; a failed one ends it
    // (later ones keep their comments); Cancel sends nothing.
    void setComments() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        MakeChangelist(s, "first", Action<CMOXChangelistRemoveEvent>("a.txt"));
        MakeChangelist(s, "second", Action<CMOXChangelistRemoveEvent>("b.txt"));
        PaneRun run(s);
        QVERIFY(run.Select({"first", "second"}));
        const size_t before = s.record.Count(CMOXRequestAddEditEventInChangelist::kType);
        QString preset, title;
        auto type = [&](const char* text, bool ok) {
            return tmoxqtest::On<CGenericFilesCommentsDlg>([&, text, ok](CGenericFilesCommentsDlg& d) {
                preset = d.m_peditComments->toPlainText();
                title = d.windowTitle();
                if (!ok) return d.reject();
                d.m_peditComments->setPlainText(text);
                d.accept();
            });
        };
        run.Run([&] { run.pane.slotactionCLSetComment(); }, {type("ignored", false)});
        QCOMPARE(preset, QString("old"));
        QCOMPARE(title, QString("Set Comments"));
        QCOMPARE(s.record.Count(CMOXRequestAddEditEventInChangelist::kType), before);
        QVERIFY(run.Select({"first", "second"}));
        run.Run([&] { run.pane.slotactionCLSetComment(); }, {type("new words", true)});
        QCOMPARE(s.record.Count(CMOXRequestAddEditEventInChangelist::kType), before + 2);
        QVERIFY(ServerChangelists(s) == (std::vector<std::string>{"first:new words", "second:new words"}));
        QCOMPARE(run.spy.count(), 1);
    }

    // Set Comments on a changelist row and one of its action rows selected
    // together (the pane's slot: its command and button are disabled for
    // such a selection): the request carries every action of the
    // changelist, then the selected action again; the server holds each
    // action once, with the new comment.
    void setCommentsOnAChangelistAndItsAction() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        const uint32_t id = MakeChangelist(s, "first", Action<CMOXChangelistRemoveEvent>("a.txt"));
        CMOXChangelistEventList more;
        more.AddEvent(Action<CMOXChangelistRemoveEvent>("b.txt"));
        QCOMPARE(int(s.doc.Comms()->AddEventsToChangelist(id, &more)), 0);
        PaneRun run(s);
        QTreeWidgetItem* first = run.Row("first");
        QVERIFY(first && first->childCount() == 2);
        run.pane.GetTreeWidget()->clearSelection();
        first->setSelected(true);
        first->child(1)->setSelected(true);
        run.pane.slotUpdateButtonEnables();
        QVERIFY(!run.pane.GetActions()->actionCLSetComment->isEnabled());
        const QStringList shown =
            run.Run([&] { run.pane.slotactionCLSetComment(); },
                    {tmoxqtest::On<CGenericFilesCommentsDlg>([](CGenericFilesCommentsDlg& d) {
                        d.m_peditComments->setPlainText("new words");
                        d.accept();
                    })});
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        CMOXRequestAddEditEventInChangelist sent;
        QVERIFY(s.record.ReadLast(CMOXRequestAddEditEventInChangelist::kType, sent));
        QStringList names;
        for (uint32_t i = 1; sent.GetEvents() && i <= sent.GetEvents()->GetCount(); ++i) {
            const CMOXChangelistEvent* event = sent.GetEvents()->FetchEventAt(i);
            names << ToQString(event->m_name) + ":" + ToQString(event->GetComment());
        }
        QCOMPARE(names, (QStringList{"a.txt:new words", "b.txt:new words", "b.txt:new words"}));
        const std::unique_ptr<CMOXChangelistList> list = ServerList(s);
        QVERIFY(list && list->GetCount() == 1);
        const CMOXChangelist* held = list->FetchChangelistAt(1);
        QCOMPARE(held->GetEventCount(), 2u);
        for (uint32_t i = 1; i <= held->GetEventCount(); ++i)
            QCOMPARE(tmoxtest::Text(held->GetEventAt(i)->GetComment()), std::string("new words"));
    }

    // The context menu's commands reach the pane's handlers (Set Comment
    // asks, Commit commits); none is left without one.
    void contextCommandsReachTheirHandlers() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        MakeChangelist(s, "first", Action<CMOXChangelistRemoveEvent>("a.txt"));
        PaneRun run(s);
        const CMOXActions& commands = *run.pane.GetActions();
        QCOMPARE(tmoxqtest::CommandsWithoutHandler(commands), QStringList());
        QVERIFY(run.Select({"first"}));
        QString title;
        run.Run([&] { commands.actionCLSetComment->trigger(); },
                {tmoxqtest::On<CGenericFilesCommentsDlg>([&](CGenericFilesCommentsDlg& d) {
                    title = d.windowTitle();
                    d.reject();
                })});
        QCOMPARE(title, QString("Set Comments"));
        QVERIFY(commands.actionCLCommitCL->isEnabled());
        const QStringList shown = run.Run([&] { commands.actionCLCommitCL->trigger(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY(ServerChangelists(s).empty());
    }

    // The Commit button: the first selected changelist with actions is
    // committed, its results kept for the tree, and the main window told.
    void commitButton() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        MakeChangelist(s, "first", Action<CMOXChangelistRemoveEvent>("a.txt"));
        PaneRun run(s);
        QVERIFY(run.Select({"first"}));
        const QStringList shown = run.Run([&] { run.pane.slotactionCLCommitCL(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY(ServerChangelists(s).empty());
        std::string by, version;
        s.ServerState("a.txt", by, version);
        QVERIFY(version.empty());
        QCOMPARE(run.spy.count(), 1);
        QVERIFY(run.pane.GetRecentlyCommitedChangelists() &&
                run.pane.GetRecentlyCommitedChangelists()->GetCount() == 1);
    }

    // The Commit button asks before 100 actions or more (No: nothing sent),
    // not before 99; a selected changelist without actions is passed over.
    void commitSize() {
        const struct Row {
            const char* name;
            int actions;
            bool asked;
            bool committed;
        } rows[] = {
            {"99 actions", 99, false, true},
            {"100 actions, No", 100, true, false},
            {"no actions", 0, false, false},
        };
        for (const Row& row : rows) {
            std::vector<std::string> seed;
            for (int i = 1; i <= row.actions; ++i) seed.push_back("file Main/f" + std::to_string(i) + ".txt text 1 0 x");
            Session s(seed);
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            uint32_t id = 0xFFFFFFFFu;
            QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "big", id, "Main")), 0);
            CMOXChangelistEventList events;
            std::vector<std::string> names;
            for (int i = 1; i <= row.actions; ++i) names.push_back("f" + std::to_string(i) + ".txt");
            for (const std::string& name : names) events.AddEvent(Action<CMOXChangelistRemoveEvent>(name.c_str()));
            if (row.actions) QCOMPARE(int(s.doc.Comms()->AddEventsToChangelist(id, &events)), 0);
            PaneRun run(s);
            QVERIFY2(run.Select({"big"}), row.name);
            const QStringList shown = run.Run([&] { run.pane.slotactionCLCommitCL(); }, {tmoxqtest::Answer("&No")});
            const QStringList warning{"Warning: Committing a large number of files may take some time.\nDuring the "
                                      "commit, the database will not be accessible by other users.\nAre you sure you "
                                      "want to continue?"};
            QVERIFY2(shown == (row.asked ? warning : QStringList()), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(s.record.Count(CMOXRequestStartChangelistCommitQueue::kType) == (row.committed ? 1u : 0u), row.name);
            QVERIFY2(ServerChangelists(s).empty() == row.committed, row.name);
            QVERIFY2(run.spy.count() == (row.committed ? 1 : 0), row.name);
        }
    }

    // Attach from a selected pending changelist: its actions take the links
    // the dialog chose and go back to the server; cancelling sends nothing.
    void attach() {
        for (const bool accept : {false, true}) {
            Session s(kSeed);
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            QVERIFY(s.CheckOut({CZQString("a.txt")}) == 0);
            MakeChangelist(s, "first", Action<CMOXChangelistCheckInEvent>("a.txt", s.work.file("a.txt")));
            int openings = 0;
            MOXOpeners::Install<CMOXAttachOpener>([&](const CMOXAttachRequest& request) {
                ++openings;
                if (!accept) return CMOXAttachOutcome::kRejected;
                auto* link = new CMOXAttachAction(CZQString("Main::Main/a.txt"), 7);
                request.attachActions->AddAttachActionToList(link);
                return CMOXAttachOutcome::kAccepted;
            });
            PaneRun run(s);
            QVERIFY(run.Select({"first"}, true));
            const size_t before = s.record.Count(CMOXRequestAddEditEventInChangelist::kType);
            run.Run([&] { run.pane.slotactionCLLinkWithDefects(); });
            QCOMPARE(openings, 1);
            QCOMPARE(s.record.Count(CMOXRequestAddEditEventInChangelist::kType), before + (accept ? 1 : 0));
            QCOMPARE(run.spy.count(), accept ? 1 : 0);
        }
    }

    // Attach on a pending changelist whose tracker item the user took off in
    // the dialog: the server drops the link; a refused detach is told, and
    // the link stays (the list shows it again).
    void detachFromItem() {
        for (const bool refused : {false, true}) {
            Session s({"serveroption tracker", "file Main/a.txt text 1 0 alpha\\n"}, false,
                      refused ? std::vector<std::string>{"--fault", "error-type=1713"} : std::vector<std::string>{});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            const uint32_t id = MakeChangelist(s, "first", Action<CMOXChangelistRemoveEvent>("a.txt"));
            {
                CMOXAttachActionList links;
                auto* link = new CMOXAttachAction(id, 101, CZQString("Main"));
                link->m_trackerDatabase.SetConnectionName(CZQString("Main Tracker"));
                links.AddAttachActionToList(link);
                CMOXFixDefectActionList noFixes;
                uint8_t attachStatus = 0;
                CZQString attachError;
                QCOMPARE(int(s.doc.Comms()->AttachToBrindel(links, noFixes, attachStatus, attachError, 0)), 0);
            }
            auto linksOnServer = [&s] {
                const std::unique_ptr<CMOXChangelistList> list = ServerList(s);
                return list && list->GetCount() == 1 ? int(list->FetchChangelistAt(1)->m_attachActions.GetCount())
                                                     : -1;
            };
            QCOMPARE(linksOnServer(), 1);
            int offered = -1;
            MOXOpeners::Install<CMOXAttachOpener>([&](const CMOXAttachRequest& request) {
                offered = int(request.attachActions->GetCount());
                request.attachActions->EmptyListAndDeleteContents();
                return CMOXAttachOutcome::kAccepted;
            });
            PaneRun run(s);
            QVERIFY(run.Select({"first"}));
            const QStringList shown = run.Run([&] { run.pane.slotactionCLLinkWithDefects(); });
            QCOMPARE(offered, 1);
            if (refused)
                QVERIFY2(shown.size() == 1 && shown[0].startsWith("Error detaching from "), qPrintable(shown.join("|")));
            else
                QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(linksOnServer(), refused ? 1 : 0);
            QCOMPARE(run.spy.count(), 1);
        }
    }

    // The dialog's subject: the selected actions as changelist events, else
    // the selected changelist itself with its mainline; never a file list.
    void attachSubject() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        QVERIFY(s.CheckOut({CZQString("a.txt"), CZQString("b.txt")}) == 0);
        const uint32_t id =
            MakeChangelist(s, "first", Action<CMOXChangelistCheckInEvent>("a.txt", s.work.file("a.txt")));
        CMOXChangelistEventList more;
        more.AddEvent(Action<CMOXChangelistCheckInEvent>("b.txt", s.work.file("b.txt")));
        QVERIFY(s.doc.Comms()->AddEventsToChangelist(id, &more) == 0);
        for (const bool actions : {false, true}) {
            QString subject;
            MOXOpeners::Install<CMOXAttachOpener>([&](const CMOXAttachRequest& request) {
                QStringList events;
                for (uint32_t i = 1; request.events && i <= request.events->GetCount(); ++i)
                    events << tmoxtest::Text(request.events->FetchEventAt(i)->m_name).c_str();
                subject = QString("%1|%2|%3|%4")
                              .arg(request.changelist ? tmoxtest::Text(request.changelist->m_name).c_str() : "-")
                              .arg(tmoxtest::Text(request.changelistText).c_str())
                              .arg(request.events ? events.join(",") : "-")
                              .arg(request.files ? "files" : "-");
                return CMOXAttachOutcome::kRejected;
            });
            PaneRun run(s);
            QVERIFY(run.Select({"first"}, actions));
            run.Run([&] { run.pane.slotactionCLLinkWithDefects(); });
            QCOMPARE(subject, actions ? QString("-||a.txt|-") : QString("first|Main|-|-"));
        }
    }
};

TMOX_QTEST_CLASS(CMOXChangelistsPaneManageTest)
#include "CMOXChangelistsPaneManage_test.moc"
