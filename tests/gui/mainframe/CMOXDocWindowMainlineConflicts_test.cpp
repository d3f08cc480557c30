// Resolve Custom Fields/Workflow and Add Existing Mainline Branch from the
// main window through the devserver. Resolve: on a "FieldConflict" mainline
// the command is on, the dialog's decision is sent (1694), the mainline
// activated and usable after (its repositories load, the command goes off);
// a dialog closed with conflicts left sends nothing. Add existing: a removed
// mainline added back and selected; a "FieldConflict" one asked about,
// resolved and activated; a declined resolution still activates the
// mainline and sends nothing; the dialog's refusals; a non-RDBMS location
// the server refuses is told. The active source view closed while either
// command's dialogs run: the command goes on without it.
#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <deque>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "gui/admin/customfields/CMOXResolveCustomFieldsWorkflowDlg.h"
#include "gui/admin/database/CMOXAddExistingBaseRepoDlg.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestBranchAttributes.h"
#include "protocol/CMOXRequestWorkflow.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;
using Resolve = CMOXResolveCustomFieldsWorkflowDlg;
using AddExisting = CMOXAddExistingBaseRepoDlg;

// The text holds its own blank line after "resolved.", which follows a full stop and not a space.
// The " \n" replacement in resolveFromTheCommand therefore takes out just the added breaks and
// leaves this one to be compared.
const QString kUnresolved =
    "The mainline branch still has unresolved conflicts and will not be available until all conflicts are "
    "resolved.\n\nDo you want to close the dialog box without resolving the conflicts?";
// Expected when the added mainline differs in custom fields, as FieldConflictY does; the workflow
// wording below goes with StateWorkflowConflictZ.
const QString kFieldsQuestion =
    "This mainline includes different custom fields than the server. Do you want to resolve them now?";
const QString kWorkflowQuestion =
    "This mainline includes different workflow templates than the server. Do you want to resolve them now?";

// Gives the entries in list order. A placeholder entry counts like any other, which
// addExistingRefusals relies on.
QStringList Items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

// Closes the view and waits until it is gone.
bool CloseAndWait(QPointer<CMOXSourceView>& view) {
    // The QPointer is taken by reference and turns null when the view is destroyed, so it serves
    // as the end signal. close() alone does not prove destruction, hence the wait, which keeps
    // events running for up to 20 seconds. A view already gone, or one still there after the wait,
    // gives false.
    if (!view) return false;
    view->close();
    return QTest::qWaitFor([&] { return view.isNull(); }, 20000);
}

// One recorded server with one logged-in window. Members are destroyed in reverse order, so the
// window goes before the server it talks to, and the server before the record. The view pointer is
// not owned. The constructor returns early on failure and leaves ok false, possibly with no
// window, so a test must check ok before it calls anything else here.
struct Session {
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    std::unique_ptr<CMOXDocWindow> window;
    CMOXSourceView* view = nullptr;
    bool ok = false;
    // A window logged in with a source view on mainline.
    Session(const char* mainline, std::vector<std::string> lines) {
        // Starts from the arguments that make the server record its requests, then adds a pair for
        // each line: two lines give four more arguments, "--line" and its text twice.
        std::vector<std::string> args = record.ServerArgs();
        for (const std::string& line : lines) args.insert(args.end(), {"--line", line});
        if (!mainwintest::StartServer(server, args)) return;
        // The port is known once the server has started, and the login must be saved before
        // InitAfterShow, which logs in with it.
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        window = std::make_unique<CMOXDocWindow>();
        {
            // The answerer lives just for the login. The inner scope ends it before a test sets up
            // its own Driver for the dialogs.
            mainwintest::ModalAnswerer login;
            if (!window->InitAfterShow() || !window->IsLoggedIn()) return;
        }
        // Set before ViewMOXSource so that the new view opens on this mainline.
        window->GetSourceViewDefaults().defaultBranch = mainline;
        window->show();
        view = window->ViewMOXSource(false, false);
        // The view takes its mainline while events run, so ok becomes true only once the view
        // reports the expected name within 20 seconds.
        ok = view && QTest::qWaitFor([&] { return ToQString(view->GetMainlineBranchName()) == mainline; }, 20000);
    }
    CMOXActions& actions() { return window->GetActions(); }
    // Counts from the start of the server, not from the last command. An expected count of 1
    // therefore also says that the login and the opening of the view sent no such request.
    size_t Count(uint16_t type) const { return record.All(type).size(); }
    // The mainline's conflict bits as the branch list now gives them.
    uint32_t ConflictFlags(const char* mainline) {
        CMOXBranch* branch = nullptr;
        CMOXBranchList* list = nullptr;
        // A failed call or a null list gives all bits set. The normal result is masked to two
        // conflict bits, so this value can't equal an expected one, 0 included, and the comparison
        // in the test fails.
        if (window->Comms()->GetBranchList(CZQString(mainline), list) != 0 || !list) return ~0u;
        std::unique_ptr<CMOXBranchList> owned(list);
        // The list counts from 1, and the first branch that is a mainline decides the result.
        for (uint32_t i = 1; i <= list->GetCount(); ++i)
            if ((branch = list->FetchMOXBranchAt(i)) && branch->IsMainline())
                return branch->m_flags & (CMOXBranch::kFlagCustomFieldConflicts | CMOXBranch::kFlagWorkflowConflicts);
        return ~0u;
    }
    bool IsActiveMainline(const char* name) {
        CZQStringList* names = nullptr;
        CVRDateTimeList* dates = nullptr;
        CVRDateTime category;
        // The call's status is not looked at: a null name list skips the loop and gives false. The
        // dates and the category are needed for the call alone, and both lists are deleted here
        // through their owners.
        window->Comms()->GetBaseRepositoryList(false, names, dates, category);
        std::unique_ptr<CZQStringList> ownedNames(names);
        std::unique_ptr<CVRDateTimeList> ownedDates(dates);
        for (uint32_t i = 1; names && i <= names->GetCount(); ++i)
            if (ToQString(*names->GetStringAt(i)) == name) return true;
        return false;
    }
};

}  // namespace

// Each test, and each pass of a loop inside a test, builds its own Session. A mainline removed,
// resolved or activated in one case is thus never seen by the next, and the request counts start
// again.
class CMOXDocWindowMainlineConflictsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the test slots, so the resources are loaded before the
    // first window or dialog is built.
    void initTestCase() { MOXLoadAllResources(); }

    // Accepted: the field added to the server, the mainline activated, its
    // repositories loaded, the command off. Closed with the field left and
    // Yes: nothing sent, the command stays on.
    void resolveFromTheCommand() {
        // Both outcomes start from a fresh server, since the accepted pass clears the conflict
        // that the declined pass needs.
        for (bool resolve : {true, false}) {
            Session s("FieldConflictX", {"mainline FieldConflictX", "file FieldConflictX/a.txt text 1 0 alpha"});
            QVERIFY(s.ok);
            QAction* command = s.actions().actionResolveCustomFieldsWorkflow;
            // The command is enabled some time after the view is ready. A disabled action ignores
            // trigger(), so going on too early would open no dialog.
            QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 30000);
            // The state before the command: the custom field bit alone. The later values, 0 when
            // resolved and this same bit when declined, are measured against it.
            QCOMPARE(s.ConflictFlags("FieldConflictX"), CMOXBranch::kFlagCustomFieldConflicts);
            QStringList rows;
            QString shownMainline, boxKind, boxDefault;
            bool appIcon = false;
            // The steps follow the order in which the dialogs appear. The second one, for the
            // question box, is used just when the field is left unresolved, which is why Done() is
            // checked in that pass and not in the other.
            Driver driver({On<Resolve>([&](Resolve& d) {
                               shownMainline = d.m_lineeditMainline->text();
                               for (int i = 0; i < d.m_treewidgetCustomFields->topLevelItemCount(); ++i)
                                   rows << d.m_treewidgetCustomFields->topLevelItem(i)->text(1);
                               if (resolve) {
                                   // The Add button works on the selection, so the row is selected
                                   // first. With the single conflict added, Close has nothing to
                                   // ask.
                                   d.m_treewidgetCustomFields->topLevelItem(0)->setSelected(true);
                                   d.m_buttonAddCustomField->click();
                               }
                               d.m_buttonClose->click();
                           }),
                           [&](QWidget* box) {
                               // The client's own box, with the application's window icon.
                               boxKind = QString::fromLatin1(box->metaObject()->className());
                               // QIcon has no equality operator, so both icons are drawn at size
                               // 32 and compared as images.
                               appIcon = box->windowIcon().pixmap(32).toImage() ==
                                         QIcon(*g_ppixmapMain).pixmap(32).toImage();
                               // Read before the answer, because the box closes with it. With no
                               // default button the text stays empty and the later comparison with
                               // "&No" fails.
                               for (QPushButton* b : box->findChildren<QPushButton*>())
                                   if (b->isDefault()) boxDefault = b->text();
                               return Answer("&Yes")(box);
                           }});
            // trigger() returns after the command's modal dialogs have ended, so the steps act
            // while it is still running. The locals they capture by reference outlive the call.
            // Run returns the texts of the message boxes shown.
            const QStringList boxes = driver.Run([&] { command->trigger(); });
            QCOMPARE(shownMainline, QStringLiteral("FieldConflictX"));
            QCOMPARE(rows, QStringList{"Reviewer Notes"});
            // Checked ahead of the split, so that refreshing must be allowed again after both the
            // resolved and the declined outcome.
            QVERIFY(s.window->IsRefreshAllowed());
            if (!resolve) {
                QVERIFY(driver.Done());
                // Less the line breaks the client's box adds to keep it narrow.
                QCOMPARE(QString(boxes.value(0)).replace(" \n", " "), kUnresolved);
                QCOMPARE(boxes.size(), 1);
                QCOMPARE(boxKind, QStringLiteral("CVRMessageBox"));
                QVERIFY(appIcon);
                QCOMPARE(boxDefault, QStringLiteral("&No"));
                // Declining must leave the server untouched: neither the resolution nor the
                // activation is sent, and the conflict bit read back is the same as before.
                QCOMPARE(s.Count(CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow::kType), size_t(0));
                QCOMPARE(s.Count(CMOXRequestSetBranchAttributes::kType), size_t(0));
                QCOMPARE(s.ConflictFlags("FieldConflictX"), CMOXBranch::kFlagCustomFieldConflicts);
                QVERIFY(command->isEnabled());
                continue;
            }
            // The Yes step is not needed: nothing was left to ask about.
            QCOMPARE(boxes, QStringList());
            CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow sent;
            QVERIFY(s.record.ReadLast(CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow::kType, sent));
            QCOMPARE(ToQString(sent.m_mainline), QStringLiteral("FieldConflictX"));
            // The null check comes first and the count of 1 makes index 1 valid for the two lines
            // that follow, as a failed QVERIFY leaves the test.
            QVERIFY(sent.m_customFields && sent.m_customFields->GetCount() == 1);
            QCOMPARE(ToQString(sent.m_customFields->FetchCustomFieldAt(1)->GetName()), QStringLiteral("Reviewer Notes"));
            // The same request carries additions and deletions. An unmarked field shows that the
            // decision sent was to add it.
            QVERIFY(!sent.m_customFields->FetchCustomFieldAt(1)->IsMarkedForDeletion());
            QCOMPARE(s.Count(CMOXRequestSetBranchAttributes::kType), size_t(1));
            QCOMPARE(s.ConflictFlags("FieldConflictX"), 0u);
            // Usable: the command goes off and the repositories load.
            QTRY_VERIFY_WITH_TIMEOUT(!command->isEnabled(), 30000);
            // Selecting the repository starts a load that ends later, so the project path is
            // polled. It can match only when the activated mainline's repositories are available
            // to the view.
            s.view->SetDefaultRepositorySelection(CZQString("FieldConflictX"), true);
            QTRY_COMPARE_WITH_TIMEOUT(ToQString(s.view->GetCurrentRepositoryProjectPath()),
                                      QStringLiteral("FieldConflictX"), 30000);
        }
    }

    // States and templates the server already marked as changed are added
    // unseen: with nothing left, Close accepts at once and the resolution
    // sends them in the server's order.
    void changedRecordsSentInListOrder() {
        Session s("ChangedConflictX", {"mainline ChangedConflictX", "file ChangedConflictX/a.txt text 1 0 alpha"});
        QVERIFY(s.ok);
        QAction* command = s.actions().actionResolveCustomFieldsWorkflow;
        QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 30000);
        // Starts at -1 so that a step that never ran can't pass for the expected 0. The sum of the
        // two counts is 0 only when both trees are empty.
        int shownRows = -1;
        Driver driver({On<Resolve>([&](Resolve& d) {
            shownRows = d.m_treewidgetStates->topLevelItemCount() + d.m_treewidgetWorkflows->topLevelItemCount();
            d.m_buttonClose->click();
        })});
        const QStringList boxes = driver.Run([&] { command->trigger(); });
        QVERIFY(driver.Done());
        QCOMPARE(boxes, QStringList());
        QCOMPARE(shownRows, 0);
        CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow sent;
        QVERIFY(s.record.ReadLast(CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow::kType, sent));
        QStringList states, workflows;
        // A list absent from the request is skipped and leaves the names empty, which then fails
        // the comparison without a null pointer being used.
        for (uint32_t i = 1; sent.m_states && i <= sent.m_states->GetCount(); ++i)
            states << ToQString(sent.m_states->FetchStateAt(i)->GetName());
        for (uint32_t i = 1; sent.m_workflows && i <= sent.m_workflows->GetCount(); ++i)
            workflows << ToQString(sent.m_workflows->FetchWorkflowAt(i)->GetName());
        // C, A, B is neither ascending nor descending, so a list sorted by name on its way to the
        // request would show up here.
        QCOMPARE(states, (QStringList{"Cstate", "Astate", "Bstate"}));
        QCOMPARE(workflows, (QStringList{"C flow", "A flow", "B flow"}));
    }

    // Add Existing from the command, as a table: the removed mainline, the
    // question and its answer, the resolution, and what the server holds
    // after.
    void addExistingFromTheCommand() {
        // The expected traffic and end state for one mainline. The steps are built from question
        // and resolveNow, so these two must agree: a resolution needs a question to say Yes to.
        struct Case {
            const char* mainline;
            QString question;     // empty: none asked
            bool resolveNow;
            size_t resolutions;   // 1694 requests
            size_t activations;   // 1681 requests
            uint32_t flagsAfter;
        };
        // "Old" has no conflicts and is active through the add alone, hence 0 activations.
        // FieldConflictY is answered Yes: one resolution, one activation, no bits left.
        // StateWorkflowConflictZ is answered No: no resolution, still one activation, and its
        // workflow bit remains.
        const std::vector<Case> cases = {
            {"Old", QString(), false, 0, 0, 0},
            {"FieldConflictY", kFieldsQuestion, true, 1, 1, 0},
            {"StateWorkflowConflictZ", kWorkflowQuestion, false, 0, 1, CMOXBranch::kFlagWorkflowConflicts},
        };
        for (const Case& c : cases) {
            Session s("Demo", {"file Demo/a.txt text 1 0 alpha", std::string("mainline ") + c.mainline});
            QVERIFY(s.ok);
            // Removed directly through the communications object, so that the dialog has a
            // mainline to offer. The check after it matters: were the mainline still active, the
            // final IsActiveMainline would pass without any add.
            QCOMPARE(int(s.window->Comms()->RemoveBaseRepo(c.mainline, CZQString())), 0);
            QVERIFY(!s.IsActiveMainline(c.mainline));
            QAction* command = s.actions().actionAddExistingBaseRepo;
            QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 30000);
            QStringList connections, offered;
            bool okOn = false;
            QStringList resolveRows;
            std::vector<tmoxqtest::Step> steps = {On<AddExisting>([&](AddExisting& d) {
                // A "*" marks a selected row. The expected "ServerDatabase*" thus says that the
                // single connection is already selected when the dialog opens, as this runs before
                // anything is clicked.
                for (int i = 0; i < d.m_treewidgetRDBMSConnections->topLevelItemCount(); ++i)
                    connections << d.m_treewidgetRDBMSConnections->topLevelItem(i)->text(0) +
                                       (d.m_treewidgetRDBMSConnections->topLevelItem(i)->isSelected() ? "*" : "");
                offered = Items(d.m_comboMainlineName);
                // Read before the mainline is chosen, so it tells that OK is on from the start
                // when there is something to offer.
                okOn = d.m_buttonOK->isEnabled();
                d.m_comboMainlineName->setCurrentText(c.mainline);
                d.m_buttonOK->click();
            })};
            // Steps are added in the order the dialogs come: one for "Old", two for
            // StateWorkflowConflictZ, three for FieldConflictY. Done() can then be required in
            // every case.
            if (!c.question.isEmpty()) steps.push_back(Answer(c.resolveNow ? "&Yes" : "&No"));
            if (c.resolveNow)
                steps.push_back(On<Resolve>([&](Resolve& d) {
                    // The casts give the braced list one element type. Rows of all three trees go
                    // into one list, so an unexpected state or workflow row would break the
                    // comparison with the single "Reviewer Notes".
                    for (QTreeWidget* tree : {static_cast<QTreeWidget*>(d.m_treewidgetCustomFields),
                                              static_cast<QTreeWidget*>(d.m_treewidgetStates),
                                              static_cast<QTreeWidget*>(d.m_treewidgetWorkflows)})
                        for (int i = 0; i < tree->topLevelItemCount(); ++i) resolveRows << tree->topLevelItem(i)->text(1);
                    d.m_treewidgetCustomFields->selectAll();
                    d.m_buttonAddCustomField->click();
                    d.m_buttonClose->click();
                }));
            Driver driver(std::deque<tmoxqtest::Step>(steps.begin(), steps.end()));
            const QStringList boxes = driver.Run([&] { command->trigger(); });
            QVERIFY2(driver.Done(), c.mainline);
            QCOMPARE(connections, QStringList{"ServerDatabase*"});
            QCOMPARE(offered, QStringList{c.mainline});
            QVERIFY(okOn);
            QCOMPARE(boxes, c.question.isEmpty() ? QStringList() : QStringList{c.question});
            if (c.resolveNow) QCOMPARE(resolveRows, QStringList{"Reviewer Notes"});
            QVERIFY(s.IsActiveMainline(c.mainline));
            QCOMPARE(s.Count(CMOXRequestAddBaseRepository::kType), size_t(1));
            QCOMPARE(s.Count(CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow::kType), c.resolutions);
            QCOMPARE(s.Count(CMOXRequestSetBranchAttributes::kType), c.activations);
            QCOMPARE(s.ConflictFlags(c.mainline), c.flagsAfter);
            QVERIFY(s.window->IsRefreshAllowed());
            // The active source view shows the added mainline.
            QTRY_COMPARE_WITH_TIMEOUT(ToQString(s.view->GetMainlineBranchName()), QString::fromUtf8(c.mainline),
                                      30000);
        }
    }

    // The active source view closed from inside the add dialog, the
    // resolve question or the resolution dialog: the mainline is still
    // added, resolved and activated, and the closed view is not used.
    void addExistingWithTheViewClosed() {
        // Three points at which the view can vanish under the running command, each on a fresh
        // server. The expected requests and end state are the same for all three.
        for (const char* closeIn : {"add", "question", "resolve"}) {
            Session s("Demo", {"file Demo/a.txt text 1 0 alpha", "mainline FieldConflictY"});
            QVERIFY(s.ok);
            QCOMPARE(int(s.window->Comms()->RemoveBaseRepo("FieldConflictY", CZQString())), 0);
            // The QPointer notices the view's destruction, which the session's raw pointer can't.
            // That one is cleared so that no later line uses a deleted view.
            QPointer<CMOXSourceView> view(s.view);
            s.view = nullptr;
            QAction* command = s.actions().actionAddExistingBaseRepo;
            QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 30000);
            const QString where = QString::fromLatin1(closeIn);
            bool closed = false;
            Driver driver({On<AddExisting>([&](AddExisting& d) {
                               if (where == "add") closed = CloseAndWait(view);
                               d.m_comboMainlineName->setCurrentText("FieldConflictY");
                               d.m_buttonOK->click();
                           }),
                           [&](QWidget* box) {
                               // This step is meant for the question alone; another kind of widget
                               // is turned down with false.
                               if (!qobject_cast<QMessageBox*>(box)) return false;
                               // Closing the view waits in an event loop of its own, so the work
                               // is handed over instead of being done inside the step. box is a
                               // parameter of the step and is captured by value, as it would not
                               // outlive the step; view, closed and where are locals that last
                               // until Run has returned.
                               tmoxqtest::ActFromTheEventLoop(box, [&, box] {
                                   if (where == "question") closed = CloseAndWait(view);
                                   Answer("&Yes")(box);
                               });
                               return true;
                           },
                           On<Resolve>([&](Resolve& d) {
                               if (where == "resolve") closed = CloseAndWait(view);
                               d.m_treewidgetCustomFields->selectAll();
                               d.m_buttonAddCustomField->click();
                               d.m_buttonClose->click();
                           })});
            const QStringList boxes = driver.Run([&] { command->trigger(); });
            QVERIFY2(driver.Done(), qPrintable(where + ": " + boxes.join("|")));
            // Without this a pass could succeed with the view still open, for example if the name
            // in closeIn matched none of the steps.
            QVERIFY2(closed, closeIn);
            QCOMPARE(boxes, QStringList{kFieldsQuestion});
            QVERIFY(s.IsActiveMainline("FieldConflictY"));
            QCOMPARE(s.Count(CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow::kType), size_t(1));
            QCOMPARE(s.Count(CMOXRequestSetBranchAttributes::kType), size_t(1));
            QCOMPARE(s.ConflictFlags("FieldConflictY"), 0u);
            QVERIFY(s.window->IsRefreshAllowed());
        }
    }

    // Resolve with the source view closed from inside its dialog: the
    // decision is sent and the mainline activated all the same.
    void resolveWithTheViewClosed() {
        Session s("FieldConflictX", {"mainline FieldConflictX", "file FieldConflictX/a.txt text 1 0 alpha"});
        QVERIFY(s.ok);
        // As in addExistingWithTheViewClosed, the view is watched through a QPointer and the
        // session's own pointer is dropped before the view is destroyed.
        QPointer<CMOXSourceView> view(s.view);
        s.view = nullptr;
        QAction* command = s.actions().actionResolveCustomFieldsWorkflow;
        QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 30000);
        bool closed = false;
        Driver driver({On<Resolve>([&](Resolve& d) {
            // The view goes first, so that both the choice in the dialog and the sending after it
            // happen without an active source view.
            closed = CloseAndWait(view);
            d.m_treewidgetCustomFields->topLevelItem(0)->setSelected(true);
            d.m_buttonAddCustomField->click();
            d.m_buttonClose->click();
        })});
        const QStringList boxes = driver.Run([&] { command->trigger(); });
        QVERIFY(driver.Done());
        QVERIFY(closed);
        QCOMPARE(boxes, QStringList());
        QCOMPARE(s.Count(CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow::kType), size_t(1));
        QCOMPARE(s.Count(CMOXRequestSetBranchAttributes::kType), size_t(1));
        QCOMPARE(s.ConflictFlags("FieldConflictX"), 0u);
        QVERIFY(s.window->IsRefreshAllowed());
    }

    // The dialog's refusals in order, then a non-RDBMS location the server
    // refuses, told with its prefix; nothing is added.
    void addExistingRefusals() {
        // Demo is the only mainline set up and nothing is removed, so the dialog has none to offer
        // and shows its placeholder.
        Session s("Demo", {"file Demo/a.txt text 1 0 alpha"});
        QVERIFY(s.ok);
        QAction* command = s.actions().actionAddExistingBaseRepo;
        QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 30000);
        QStringList offered;
        // Each flag starts at the opposite of its expected value, so a step that did not run fails
        // all three checks.
        bool okWithout = true, okNonRDBMS = false, okBack = true;
        QString returned, placeholder;
        // One step covers the whole dialog, although two message boxes are expected: Run returns
        // their texts without steps of their own.
        Driver driver({On<AddExisting>([&](AddExisting& d) {
                           offered = Items(d.m_comboMainlineName);
                           // Joined with "or", so the expected false requires both the OK button
                           // and the mainline combo to be off.
                           okWithout = d.m_buttonOK->isEnabled() || d.m_comboMainlineName->isEnabled();
                           // The location is the combo's current text, the placeholder too.
                           placeholder = ToQString(d.GetMainlineLocation());
                           // Index 1 is the non-RDBMS type, which takes a typed location. OK goes
                           // on although no mainline is offered, and off again on the return to
                           // index 0.
                           d.m_comboMainlineType->setCurrentIndex(1);
                           okNonRDBMS = d.m_buttonOK->isEnabled();
                           // Spaces alone count as no location. The refusal leaves the dialog
                           // open, so the lines after the click go on in the same dialog.
                           d.m_lineeditLocation->setText("   ");
                           d.m_buttonOK->click();
                           d.m_comboMainlineType->setCurrentIndex(0);
                           okBack = d.m_buttonOK->isEnabled();
                           d.m_comboMainlineType->setCurrentIndex(1);
                           // The blanks at both ends are dropped: "  /data/legacy  " is returned,
                           // and later sent, as "/data/legacy".
                           d.m_lineeditLocation->setText("  /data/legacy  ");
                           returned = ToQString(d.GetMainlineLocation());
                           d.m_buttonOK->click();
                       })});
        const QStringList boxes = driver.Run([&] { command->trigger(); });
        QVERIFY(driver.Done());
        QCOMPARE(offered, QStringList{"<There are no mainlines at this connection>"});
        QVERIFY(!okWithout);
        QCOMPARE(placeholder, QStringLiteral("<There are no mainlines at this connection>"));
        QVERIFY(okNonRDBMS);
        QVERIFY(!okBack);
        QCOMPARE(returned, QStringLiteral("/data/legacy"));
        // Must come before the two lines that index the list; a failed comparison ends the test
        // there.
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0], QStringLiteral("You must specify a mainline branch location."));
        // Only the client's prefix is fixed here. The reason that follows it comes with the
        // server's refusal and is shown if the check fails.
        QVERIFY2(boxes[1].startsWith("Error adding existing mainline branch: \n"), qPrintable(boxes[1]));
        CMOXRequestAddBaseRepository sent;
        QVERIFY(s.record.ReadLast(CMOXRequestAddBaseRepository::kType, sent));
        QCOMPARE(ToQString(sent.m_directory), QStringLiteral("/data/legacy"));
        QCOMPARE(int(sent.m_existingInRDBMS), 0);
        // The refused add must not be followed by an activation.
        QCOMPARE(s.Count(CMOXRequestSetBranchAttributes::kType), size_t(0));
        QVERIFY(s.window->IsRefreshAllowed());
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included here, after the class.
TMOX_QTEST_CLASS(CMOXDocWindowMainlineConflictsTest)
#include "CMOXDocWindowMainlineConflicts_test.moc"
