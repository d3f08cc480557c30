// The move dialog: a repository is never moved into itself or below it
// (letter case by the branch), the destination is required, a repository
// move has no changelist section, its layout, and files moved through the
// devserver into a forced destination.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <memory>

#include "comms/CMOXComms.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/document/MOXOpeners.h"
#include "gui/models/FileListSession.h"
#include "gui/operations/CMOXMoveDlg.h"
#include "protocol/CMOXRequestAttachToBrindelWithEvents.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "records/CMOXOptions.h"
#include "records/CMOXFixDefectActionList.h"
#include "protocol/CMOXRequestZQCoreItems.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/TreeTexts.h"

namespace {

// An entry is a repository path and a file name. {"Main/src", "a.c"} makes a file; {"Main/src",
// nullptr} makes the repository Main/src itself, with an empty name and the repository flag. That
// flag is what turns the dialog under test into a repository move. The caller owns the returned
// list, so the tests put it in a unique_ptr at once.
CMOXFileList* Items(const std::vector<std::pair<const char*, const char*>>& entries) {
    auto* list = new CMOXFileList();
    for (const auto& entry : entries) {
        auto* item = new CMOXFileListObj();
        item->m_repositoryPath = entry.first;
        item->m_name = entry.second ? entry.second : "";
        if (!entry.second) item->m_flags = CMOXFileListObj::kFlagRepository;
        list->AddMOXFileListObjToList(item, false, false);
    }
    return list;
}

// The tests pass the branch to the dialog as a raw pointer. They declare it before the dialog, so
// it is destroyed after it. The case flag is or-ed in, which keeps whatever flags the constructor
// set.
std::unique_ptr<CMOXBranch> Branch(bool caseSensitive) {
    std::unique_ptr<CMOXBranch> branch(new CMOXBranch());
    branch->m_name = "Main";
    if (caseSensitive) branch->m_flags |= CMOXBranch::kFlagCaseSensitive;
    return branch;
}

// Clicks Cancel in a progress window as its bar reaches the first step
// (while the run waits in that step).
struct CancelAtFirstStep : QObject {
    // Guards against a second click when the bar moves on, and tells the test afterwards that the
    // click took place.
    bool clicked = false;
    // The test holds no pointer to the progress window, which is shown inside accept(). A filter
    // on the application sees the events of every object in its thread, so the window can be
    // caught as it appears.
    CancelAtFirstStep() { qApp->installEventFilter(this); }
    ~CancelAtFirstStep() override { qApp->removeEventFilter(this); }
    // Waits for the Show event of a QProgressDialog and hooks its bar from there. For an object of
    // another class both progress and bar are null, and the event passes through untouched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* progress = qobject_cast<QProgressDialog*>(watched);
        auto* bar = progress ? progress->findChild<QProgressBar*>() : nullptr;
        if (event->type() != QEvent::Show || !bar) return false;
        // The filter object is the context of the connection, so the connection ends with it. The
        // sender is a child of the progress window, so the captured pointer is good whenever the
        // signal arrives. A second Show would connect once more, which the clicked flag makes
        // harmless.
        QObject::connect(bar, &QProgressBar::valueChanged, this, [this, progress](int value) {
            // A bar set to 0 is passed over; the first value of 1 or more means a step is done.
            if (value < 1 || clicked) return;
            clicked = true;
            // click() runs the connected slots directly, so the cancel is already noted when the
            // code that moved the bar continues.
            if (auto* button = progress->findChild<QPushButton*>()) button->click();
        });
        // False lets the window handle its own Show event; the filter just watches.
        return false;
    }
};

}  // namespace

// Each slot starts its own devserver session and builds its own dialog, except the layout test,
// which needs no session. Openers set through MOXOpeners lie outside the session, so a slot that
// installs one puts an empty one back at its end. The dialogs are driven through their member
// controls and accept(), without being shown by the tests.
class CMOXMoveDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Targets of a move of Main/src: itself and what lies below it are
    // refused; letter case counts only on a case-sensitive branch.
    void moveTargets_data() {
        // QFETCH looks the columns up by these names and types, so both must agree with the
        // fetches in moveTargets().
        QTest::addColumn<QString>("destination");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("within");
        QTest::newRow("itself") << "Main/src" << false << true;
        QTest::newRow("below") << "Main/src/lib" << false << true;
        QTest::newRow("below, other case") << "MAIN/SRC/lib" << false << true;
        // With case-sensitive names MAIN/SRC is another repository than Main/src, so what lies
        // below it is a permitted target. The row before has the same destination and gets the
        // opposite answer from the flag alone.
        QTest::newRow("below, other case, case-sensitive") << "MAIN/SRC/lib" << true << false;
        // "Main/srcx" starts with all eight characters of "Main/src", but the next one is "x" and
        // not a slash. A bare prefix comparison would wrongly refuse it.
        QTest::newRow("a sibling sharing the prefix") << "Main/srcx" << false << false;
        // The parent of the moved repository is not inside it, so the rule lets it pass.
        QTest::newRow("the mainline") << "Main" << false << false;
    }
    void moveTargets() {
        QFETCH(QString, destination);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, within);
        tmoxtest::FileListSession<> s;
        QVERIFY(s.Start());
        const std::unique_ptr<CMOXBranch> branch = Branch(caseSensitive);
        // A single entry with a null name, so the dialog takes the list for a repository move.
        std::unique_ptr<CMOXFileList> items(Items({{"Main/src", nullptr}}));
        CMOXMoveDlg dialog(&s.doc, nullptr, "Main", branch.get(), CZQString(), items.get());
        QVERIFY(dialog.IsRepositoryMove());
        QCOMPARE(dialog.IsWithinMovedRepository(CZQStringFromQString(destination)), within);
        QCOMPARE(dialog.windowTitle(), QString("Move Repository"));
        // isHidden() reports an explicit hide. isVisible() would be false for every child here,
        // since the dialog itself is not shown, and so would prove nothing.
        QVERIFY(dialog.m_frameChangelist->isHidden());
        QCOMPARE(int(dialog.GetDialogType()), int(kMOXDialogType_MoveRepo));
    }

    // OK follows the destination; without one OK warns and stays open.
    void repositoryDestinations() {
        tmoxtest::FileListSession<> s;
        // The extra line gives the server a repository outside Main/src, so a valid destination
        // remains once the moved one is left out of the tree.
        QVERIFY(s.Start({"--line", "repo Main/doc"}));
        const std::unique_ptr<CMOXBranch> branch = Branch(false);
        std::unique_ptr<CMOXFileList> items(Items({{"Main/src", nullptr}}));
        CMOXMoveDlg dialog(&s.doc, nullptr, "Main", branch.get(), CZQString(), items.get());
        // The moved repository (with its sub-repositories) is left out of
        // the destination tree.
        const QStringList listed = tmoxqtest::TreeTexts(*dialog.m_treeviewDestinationRepo->model());
        // contains() on a string list matches whole entries, so "src" would not be found inside a
        // longer name. "lib" is checked because Main/src/lib would move along with its parent.
        QVERIFY2(listed.contains("doc") && !listed.contains("src") && !listed.contains("lib"),
                 qPrintable(listed.join(",")));
        // No refresh is asked for between the selection and the button check: the dialog has to
        // follow the tree's selection by itself, both here and when it is cleared below.
        QVERIFY(dialog.m_treeviewDestinationRepo->SetSelectedRepo(CZQString("Main/doc")));
        QVERIFY(dialog.m_buttonOK->isEnabled());
        dialog.m_treeviewDestinationRepo->clearSelection();
        QVERIFY(!dialog.m_buttonOK->isEnabled());
        // accept() is called directly because clicking a disabled button does nothing. This
        // exercises the dialog's own check of the destination, behind the button state.
        const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
        QCOMPARE(shown, QStringList{kMOXMoveNoDestinationText});
        // 0 is both the value a dialog starts with and QDialog::Rejected, so this shows that the
        // dialog was not accepted.
        QCOMPARE(dialog.result(), 0);
    }

    // Files of one repository moved into a forced destination: the tree is
    // fixed, one move request per file, the files are then listed there.
    void moveFiles() {
        tmoxtest::FileListSession<> s;
        QVERIFY(s.Start());
        const std::unique_ptr<CMOXBranch> branch = Branch(false);
        std::unique_ptr<CMOXFileList> items(Items({{"Main/src", "a.c"}, {"Main/src", "b.c"}}));
        CMOXMoveDlg dialog(&s.doc, nullptr, "Main", branch.get(), CZQString(), items.get());
        QCOMPARE(dialog.windowTitle(), QString("Move Files"));
        // The edit shows full paths, repository and name joined by a slash, with a comma and a
        // space between files.
        QCOMPARE(dialog.m_editFileOrRepo->text(), QString("Main/src/a.c, Main/src/b.c"));
        // Forcing comes after construction and before OK. It selects the repository and then locks
        // the tree, so the user cannot pick another; OK is enabled because a destination now
        // exists.
        dialog.ForceTargetRepository("Main/src/lib");
        QVERIFY(!dialog.m_treeviewDestinationRepo->isEnabled());
        QVERIFY(dialog.m_buttonOK->isEnabled());
        // The blanks around the word must be gone from the comment in the request: the comparison
        // below expects exactly "tidy".
        dialog.m_editComments->setPlainText("  tidy  ");
        const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("; ")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Two files give two requests. The cast is there because QCOMPARE needs both sides to have
        // the same type.
        QCOMPARE(s.record.Count(CMOXRequestMoveFileOrRepo::kType), size_t(2));
        // ReadLast() fills this object from the most recent recorded request of the type, so the
        // comment checked is that of the second of the two moves.
        CMOXRequestMoveFileOrRepo last;
        QVERIFY(s.record.ReadLast(CMOXRequestMoveFileOrRepo::kType, last));
        QCOMPARE(std::string(last.m_event.GetComment().GetSafeStringPtr()), std::string("tidy"));
        // The list comes back through a raw pointer and the test takes it over. The loop tests it
        // first, so a null list yields no names and the comparison fails instead of the test
        // crashing.
        CMOXFileList* raw = nullptr;
        QCOMPARE(s.doc.Comms()->GetFileList(CMOXFileListQuery("Main/src/lib", "Main"), raw), uint8_t(0));
        std::unique_ptr<CMOXFileList> listed(raw);
        QStringList names;
        // Positions in these lists run from 1 to GetCount() inclusive. Sub-repositories are
        // skipped, as they share the list with the files.
        for (uint32_t i = 1; listed && i <= listed->GetCount(); ++i)
            if (!listed->FetchMOXFileListObjAt(i)->IsRepository())
                names << ToQString(listed->FetchMOXFileListObjAt(i)->m_name);
        // Sorting makes the result independent of the order in which the server lists the files.
        names.sort();
        // c.c is not among the moved items: it was in Main/src/lib already, and must still be
        // there beside the two arrivals. The parentheses keep the commas of the braced list from
        // splitting the macro's arguments.
        QCOMPARE(names, (QStringList{"a.c", "b.c", "c.c"}));
    }

    // A move into a changelist made in the dialog: the new changelist's
    // tracker items go to the server at once, under its id (only when the
    // new-changelist dialog gave both lists); a changelist not made sends
    // nothing and the dialog stays open.
    void newChangelistSendsItsTrackerItems() {
        struct Row {
            const char* name;
            bool accepted;
            bool withFixes;  // the dialog gave a fix list too
            // The number of attach requests the server must have recorded: 1 when the changelist
            // was made and both lists were given, otherwise 0.
            size_t attachRequests;
        };
        const Row rows[] = {
            {"made", true, true, 1},
            {"made, no fix list", true, false, 0},
            {"not made", false, true, 0},
        };
        for (const Row& row : rows) {
            tmoxtest::FileListSession<> s;
            QVERIFY(s.Start());
            uint32_t id = 0xFFFFFFFFu;
            // The opener below creates nothing itself, so a real changelist is made here to give
            // it an id known to the server.
            QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", id, "Main")), 0);
            // Takes the place of the new-changelist dialog. It refers to row and id of this pass
            // of the loop, so it must not be called after the pass; the empty opener installed at
            // the end drops it.
            MOXOpeners::Install<CMOXNewChangelistOpener>([&](const CMOXNewChangelistRequest&) {
                CMOXNewChangelistResult made;
                made.accepted = row.accepted;
                made.id = id;
                made.attachActions.reset(new CMOXAttachActionList());
                // The action carries item number 7 but no changelist id. The dialog has to fill
                // the id in before sending, which is checked further down.
                auto* action = new CMOXAttachAction();
                action->m_itemNumber = 7;
                action->m_changelistAttach = true;
                made.attachActions->AddAttachActionToList(action);
                // Without this the fix list stays null. The attach list is still there, yet the
                // row expects no request, so both are needed.
                if (row.withFixes) made.fixActions.reset(new CMOXFixDefectActionList());
                return made;
            });
            const std::unique_ptr<CMOXBranch> branch = Branch(false);
            std::unique_ptr<CMOXFileList> items(Items({{"Main/src", "a.c"}}));
            CMOXMoveDlg dialog(&s.doc, nullptr, "Main", branch.get(), CZQString(), items.get());
            dialog.ForceTargetRepository("Main/src/lib");
            dialog.m_checkMoveChangelist->setChecked(true);
            // Entry 0 stands for a new changelist, so OK goes through the installed opener. "work"
            // also exists on the server, but here it is reached through the id the opener returns.
            dialog.m_comboChangelistName->setCurrentIndex(0);
            tmoxqtest::MessagesDuring([&] { dialog.accept(); });
            QVERIFY2(dialog.result() == (row.accepted ? int(QDialog::Accepted) : 0), row.name);
            QVERIFY2(s.record.Count(CMOXRequestAttachToBrindelWithEvents::kType) == row.attachRequests, row.name);
            // Rows that expect no request have nothing to read back, so the contents are checked
            // just for the row that sends one.
            if (row.attachRequests) {
                CMOXRequestAttachToBrindelWithEvents sent;
                QVERIFY(s.record.ReadLast(CMOXRequestAttachToBrindelWithEvents::kType, sent));
                QVERIFY2(sent.m_attachActions.GetCount() == 1, row.name);
                QVERIFY2(sent.m_attachActions.GetAttachAction(1)->m_changelistID == id, row.name);
            }
            MOXOpeners::Install<CMOXNewChangelistOpener>({});
        }
    }

    // Files moved as part of a pending changelist: no move is sent, one
    // request adds a move action per file, each naming this computer and
    // the file's record.
    void moveFilesIntoAChangelist() {
        tmoxtest::FileListSession<> s;
        QVERIFY(s.Start());
        uint32_t id = 0xFFFFFFFFu;
        QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", id, "Main")), 0);
        const std::unique_ptr<CMOXBranch> branch = Branch(false);
        std::unique_ptr<CMOXFileList> items(Items({{"Main/src", "a.c"}, {"Main/src", "b.c"}}));
        // Gives a.c the record id 41 and b.c 42. Distinct values let the loop at the end tell
        // which file an event was built from.
        for (uint32_t i = 1; i <= items->GetCount(); ++i) items->FetchMOXFileListObjAt(i)->m_recordID = 40 + i;
        CMOXMoveDlg dialog(&s.doc, nullptr, "Main", branch.get(), CZQString(), items.get());
        dialog.ForceTargetRepository("Main/src/lib");
        dialog.m_checkMoveChangelist->setChecked(true);
        const int work = dialog.m_comboChangelistName->findText("work");
        // findText() returns -1 for a missing text, and setting that as the current index would
        // leave the box without a choice. Failing here names the real cause.
        QVERIFY(work >= 0);
        dialog.m_comboChangelistName->setCurrentIndex(work);
        dialog.m_editComments->setPlainText("tidy");
        const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("; ")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(s.record.Count(CMOXRequestMoveFileOrRepo::kType), size_t(0));
        // Both files travel in one request, so a count of 2 would mean that the files were sent
        // one by one.
        QCOMPARE(s.record.Count(CMOXRequestAddEditEventInChangelist::kType), size_t(1));
        CMOXRequestAddEditEventInChangelist added;
        QVERIFY(s.record.ReadLast(CMOXRequestAddEditEventInChangelist::kType, added));
        QCOMPARE(added.m_changelistId, id);
        const CMOXChangelistEventList* events = added.GetEvents();
        QVERIFY(events && events->GetCount() == 2);
        // Two empty strings are equal, so without this the comparison of computer names in the
        // loop could pass with no computer named at all.
        QVERIFY(!s.doc.Comms()->GetClientDescription().IsEmpty());
        // The events keep the order of the items: event 1 is a.c with file id 41, event 2 is b.c
        // with 42.
        for (uint32_t i = 1; i <= 2; ++i) {
            const CMOXChangelistEvent* event = events->FetchEventAt(i);
            QCOMPARE(event->GetType(), int32_t(kEventOptionsMove));
            QCOMPARE(ToQString(event->m_computer), ToQString(s.doc.Comms()->GetClientDescription()));
            QCOMPARE(event->m_fileID, 40 + i);
            QCOMPARE(ToQString(event->m_name), QString(i == 1 ? "a.c" : "b.c"));
        }
    }

    // A pending changelist with tracker items attached is taken as it
    // stands: with the integration on and Main/src fixed to another
    // connection, the move joins it, and no repository settings are asked.
    void anAttachedChangelistIsJoinedWithoutItsTrackerCheck() {
        tmoxtest::FileListSession<> s;
        QVERIFY(s.Start({"--line", "integration Main/src fixed 1 1 1 Other Tracker"}));
        uint32_t id = 0xFFFFFFFFu;
        QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "linked", id, "Main")), 0);
        CMOXAttachActionList attach;
        auto* action = new CMOXAttachAction(id, 101, CZQString("Main"));
        // The attached item belongs to "Main Tracker" while the server line fixes Main/src to
        // "Other Tracker". This mismatch is what a check of the changelist's tracker would stumble
        // on.
        action->m_trackerDatabase.SetConnectionName("Main Tracker");
        attach.AddAttachActionToList(action);
        uint8_t attachStatus = 0;
        CZQString attachError;
        QCOMPARE(int(s.doc.Comms()->AttachToBrindel(attach, CMOXFixDefectActionList(), attachStatus, attachError, 0)),
                 0);
        s.doc.ClientCache()->GetMainlineOptions("Main", true, nullptr);
        // Switched on in the client's cached options before the dialog is built, so that the move
        // runs with the integration active. With it off, the absence of a settings request would
        // say nothing.
        s.doc.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;
        const std::unique_ptr<CMOXBranch> branch = Branch(false);
        std::unique_ptr<CMOXFileList> items(Items({{"Main/src", "a.c"}}));
        CMOXMoveDlg dialog(&s.doc, nullptr, "Main", branch.get(), CZQString(), items.get());
        dialog.ForceTargetRepository("Main/src/lib");
        dialog.m_checkMoveChangelist->setChecked(true);
        const int linked = dialog.m_comboChangelistName->findText("linked");
        // Must be above 0: -1 would mean that the changelist is not listed, and 0 is the entry for
        // a new one.
        QVERIFY(linked > 0);
        dialog.m_comboChangelistName->setCurrentIndex(linked);
        dialog.m_editComments->setPlainText("tidy");
        const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("; ")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        CMOXRequestAddEditEventInChangelist added;
        QVERIFY(s.record.ReadLast(CMOXRequestAddEditEventInChangelist::kType, added));
        QCOMPARE(added.m_changelistId, id);
        // The settings request is how the dialog would learn the repository's tracker connection,
        // so a count of 0 shows that the check was left out.
        QCOMPARE(s.record.Count(CMOXRequestGetRepoVUDurIntegrationSettings::kType), size_t(0));
    }

    // With the remembered changelist on and the box unchecked at the start,
    // the list is fetched at once: checking the box later makes the
    // remembered changelist current, not "<New changelist>".
    void theRememberedChangelistIsCurrentWhenTheBoxIsCheckedLater() {
        tmoxtest::FileListSession<> s;
        QVERIFY(s.Start());
        // The second changelist makes the expectation specific: the dialog must find "work" among
        // two, not simply take whichever one exists.
        uint32_t other = 0, work = 0;
        QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "other", other, "Main")), 0);
        QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", work, "Main")), 0);
        // The defaults are changed in a local copy, so they take effect only once
        // SetDialogDefaults() writes them back. That, and the remembered id, must happen before
        // the dialog is built, because it reads them at its start.
        CMOXDialogDefaults defaults = s.doc.GetUserOptions().GetDialogDefaults();
        defaults.SetValue(CMOXDialogDefaults::kChangelistUse, 0);
        defaults.SetValue(CMOXDialogDefaults::kChangelistRememberLast, 1);
        s.doc.GetUserOptions().SetDialogDefaults(defaults);
        s.doc.GetSettings().rememberLastChangelistID = work;
        const std::unique_ptr<CMOXBranch> branch = Branch(false);
        std::unique_ptr<CMOXFileList> items(Items({{"Main/src", "a.c"}}));
        CMOXMoveDlg dialog(&s.doc, nullptr, "Main", branch.get(), CZQString(), items.get());
        QVERIFY(!dialog.m_checkMoveChangelist->isChecked());
        // The box is disabled while the check box is off, although its list has been loaded
        // already.
        QVERIFY(!dialog.m_comboChangelistName->isEnabled());
        dialog.m_checkMoveChangelist->setChecked(true);
        QCOMPARE(dialog.m_comboChangelistName->currentText(), QStringLiteral("work"));
        // The entry's data holds the changelist id. Comparing it beside the text shows that the
        // right changelist is behind the name.
        QCOMPARE(dialog.m_comboChangelistName->currentData().toUInt(), work);
    }

    // Cancel in the progress window after the first file: the run stops
    // there, the move made stays in the changelist, and the pending
    // changelists open as asked (the move that was made succeeded).
    void aCancelAfterTheFirstMoveKeepsItAndShowsTheChangelist() {
        tmoxtest::FileListSession<> s;
        QVERIFY(s.Start());
        uint32_t id = 0xFFFFFFFFu;
        QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", id, "Main")), 0);
        QStringList viewed;
        MOXOpeners::Install<CMOXChangelistsViewer>(
            [&](CMOXClientDoc*, QWidget*, const CZQString& mainline, uint32_t selected) {
                // Writes mainline and selected id into one string, such as "Main 5" for id 5, so
                // that the final comparison checks both and also the number of calls.
                viewed << ToQString(mainline) + " " + QString::number(selected);
            });
        const std::unique_ptr<CMOXBranch> branch = Branch(false);
        // Three files, so that a run that ignored the cancel would be seen: it would leave three
        // events in the changelist instead of one.
        std::unique_ptr<CMOXFileList> items(Items({{"Main/src", "a.c"}, {"Main/src", "b.c"}, {"Main/src", "c.c"}}));
        CMOXMoveDlg dialog(&s.doc, nullptr, "Main", branch.get(), CZQString(), items.get());
        dialog.ForceTargetRepository("Main/src/lib");
        dialog.m_checkMoveChangelist->setChecked(true);
        dialog.m_comboChangelistName->setCurrentIndex(dialog.m_comboChangelistName->findText("work"));
        dialog.m_checkShowPendingChangelistsAfter->setChecked(true);
        // The user clicks Cancel as the progress shows the first file done.
        CancelAtFirstStep cancel;
        const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("; ")));
        // Makes sure that the progress window appeared and its button was pressed; otherwise the
        // results below would be judged on a run that nobody cancelled.
        QVERIFY(cancel.clicked);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        CMOXRequestAddEditEventInChangelist added;
        QVERIFY(s.record.ReadLast(CMOXRequestAddEditEventInChangelist::kType, added));
        QVERIFY(added.GetEvents());
        // One event, for a.c, the first in the list: the move made before the cancel is kept, and
        // b.c and c.c are not reached.
        QCOMPARE(int(added.GetEvents()->GetCount()), 1);
        QCOMPARE(ToQString(added.GetEvents()->FetchEventAt(1)->m_name), QString("a.c"));
        QCOMPARE(viewed, QStringList{"Main " + QString::number(id)});
        // The installed viewer refers to the local list viewed, so it must not outlive this slot.
        MOXOpeners::Install<CMOXChangelistsViewer>({});
    }

    // A forced destination the tree does not hold selects nothing.
    void forcedMissingTarget() {
        tmoxtest::FileListSession<> s;
        QVERIFY(s.Start());
        const std::unique_ptr<CMOXBranch> branch = Branch(false);
        std::unique_ptr<CMOXFileList> items(Items({{"Main/src", "a.c"}}));
        CMOXMoveDlg dialog(&s.doc, nullptr, "Main", branch.get(), CZQString(), items.get());
        // Contrast with moveFiles(): when the path is not found the tree stays enabled, so the
        // user can still choose, and OK waits for that choice.
        dialog.ForceTargetRepository("Main/none");
        QVERIFY(!dialog.m_buttonOK->isEnabled());
        QVERIFY(dialog.m_treeviewDestinationRepo->isEnabled());
    }

    // "0|W,H|1|": only version 0 with two segments is applied.
    void savedLayout_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expanded");
        // The test expands the section before restoring. The last two rows carry a 0 that would
        // collapse it if applied, so a section that is still expanded shows that the text was
        // passed over.
        QTest::newRow("expanded") << "0|500,600|1|" << true;
        QTest::newRow("collapsed") << "0|500,600|0|" << false;
        QTest::newRow("another version") << "1|500,600|0|" << true;
        QTest::newRow("three segments") << "0|500,600|0|0|" << true;
    }
    void savedLayout() {
        QFETCH(QString, text);
        QFETCH(bool, expanded);
        // The layout needs neither document, branch nor items, so the dialog is built with null
        // for each and no session is started.
        CMOXMoveDlg dialog(nullptr, nullptr, "Main", nullptr, CZQString(), nullptr);
        // Brings about the polishing that Qt otherwise does at the first show, so the dialog is in
        // that state before the layout is applied.
        dialog.ensurePolished();
        dialog.m_frameChangelist->SetExpanded(true);
        CMOXDialogConfiguration_Parts layout(&dialog);
        // True is expected for the passed-over texts as well, so the return value does not tell
        // whether a layout was applied; the expanded state does.
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQStringFromQString(text)));
        QCOMPARE(dialog.m_frameChangelist->IsExpanded(), expanded);
        // The layout is written as version 0 whatever version was read, and its last segment
        // follows the current state of the section.
        QVERIFY(ToQString(layout.BuildCurrentConfiguration()).startsWith("0|"));
        QVERIFY(ToQString(layout.BuildCurrentConfiguration()).endsWith(expanded ? "|1|" : "|0|"));
    }
};

// The class has Q_OBJECT and is declared in a source file, so its moc output has to be included
// here, below the class.
TMOX_QTEST_CLASS(CMOXMoveDlgTest)
#include "CMOXMoveDlg_test.moc"
