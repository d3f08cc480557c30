// The main window's Branch Info through the devserver, triggered as the user
// does: a baseline branch's facts, its comments and security saved (only what
// changed goes out) and read back; OK without changes sends nothing; a save
// whose second request fails keeps the dialog open (and the first change is
// kept by the server); the mainline's Options tab with its overrides saved and
// read back (a comment length and a file type's extensions), a changelist
// usage the buttons cannot show kept as loaded, a second retranslation
// keeping the selectors, and exclusion texts with commas stored as their
// separate entries.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QHeaderView>
#include <QtTest>
#include <ctime>
#include <functional>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/operations/CMOXBranchTemplateFrame.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXEditBranchTemplateDlg.h"
#include "gui/operations/MOXPropertiesBranchDlg.h"
#include "gui/operations/CBranchHistoryDetailsDlg.h"
#include "gui/operations/CMapFileExtensionsToFileTypeDlg.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "foundation/datetime/CVRDateTime.h"
#include "records/CMOXBranch.h"
#include "records/CMOXMainlineOptions.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace branchinfotest {

// Request types as numbers, which is how Sent() looks them up in the server's record. In these
// tests an OK that changes the security sends this one and an OK that changes the comments sends
// the next one. The mainline's options go out under this type too, whether from the dialog or from
// a second client.
constexpr int kSetBranchProperties = 1607;
// The fault "error-type=1681" in aSaveWhoseSecondRequestFailsStaysOpen repeats this number as
// text, so the two have to change together.
constexpr int kSetAttributes = 1681;

// A devserver with mainline Demo (Demo/src) and the baseline branch Dev,
// recording its requests; the main window logged in with its view on a
// branch.
class Session {
public:
    // Starts the server, stores the login for the main window and makes Dev, in that order.
    // m_started carries the outcome along: if the server does not start, nothing is stored or
    // created, and if Dev cannot be made, ok() is false as well. The extra arguments go behind the
    // standard ones, each option and its value as two separate elements.
    explicit Session(std::vector<std::string> extra = {}) {
        m_record = m_dir.file("requests");
        std::vector<std::string> args{"--line", "repo Demo/src", "--line", "file Demo/src/a.txt text 1 0 a", "--fault",
                                      "record=" + m_record};
        args.insert(args.end(), extra.begin(), extra.end());
        m_started = mainwintest::StartServer(m_server, args);
        if (m_started) mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        if (m_started) {
            // This client lives only to the end of the block, so its destructor has disconnected
            // it before a test opens the main window.
            Other other(*this);
            CMOXRequestAddBranch add("Dev");
            add.m_repository = "Demo";
            add.m_branchType = 1;
            // The two clock readings enclose the creation, because the test cannot know in which
            // second the server stamped the branch. Server and test run on the same machine, so
            // they read the same clock.
            m_madeFrom = std::time(nullptr);
            m_started = other.comms.CreateBranch(add, nullptr) == 0;
            m_madeTo = std::time(nullptr);
        }
    }

    // The texts Branch Info may show for the time Dev was made, as it
    // writes a time (the locale's short date and time, with seconds).
    QStringList MadeTexts() const {
        QStringList texts;
        // Both ends count. If the creation began in second 100 and ended in second 101, the list
        // holds the texts for 100 and 101; if both readings are 100, it holds one text.
        for (std::time_t t = m_madeFrom; t <= m_madeTo; ++t) {
            CVRDateTime when;
            when.SetDateTimeFromSeconds(static_cast<long>(t));
            CZQString text;
            texts << ToQString(when.GetShortDateTimeLocal(text, true, false));
        }
        return texts;
    }

    // A second client, as another user's, for setting up and reading back.
    struct Other {
        // Logs in as demo, the user the main window is given by default as well. A test that needs
        // events by another user has to set up its own CMOXComms, as
        // historyFilterByAUserNamedAllUsers does.
        explicit Other(Session& s) {
            comms.SetReplyWaitSeconds(10);
            comms.SetConnectionParameters("127.0.0.1", s.m_server.port(), CZQString(), "demo", "demo", "tests", false,
                                          false, false);
        }
        // Leaving the scope ends the connection, so tests put an Other in a block of its own when
        // its work must be finished before the window opens.
        ~Other() { comms.ServerDisconnect(true); }
        CMOXComms comms;
    };

    // The window logged in with its view on the branch; null on failure.
    CMOXSourceView* Open(CMOXDocWindow& window, const char* branch) {
        // Null stands for a failure at any step: server, login, view, branch selection or
        // activation. Callers check it with QVERIFY before they touch the dialog.
        if (!m_started) return nullptr;
        {
            // The inner block ends this answerer once the login is through, so it is gone before
            // BranchInfo() or a test sets up its own for the dialogs that matter.
            mainwintest::ModalAnswerer login;
            if (!window.InitAfterShow() || !window.IsLoggedIn()) return nullptr;
        }
        CZQString wantedDefault("Demo/");
        wantedDefault += branch;
        // The default is a path of repository and branch, "Demo/Dev" for Dev, and has to be in
        // place before ViewMOXSource makes the view that is to start on it.
        window.GetSourceViewDefaults().defaultBranch = wantedDefault;
        window.show();
        CMOXSourceView* view = window.ViewMOXSource(false, false);
        if (!view) return nullptr;
        const QString wanted = QString::fromUtf8(branch);
        // The default alone is not relied on. Each round of the wait first compares the view's
        // current branch with the wanted one and, if they differ, asks for the selection again,
        // then lets events run. A branch list that arrives late is thus still caught, up to the
        // limit of 20 seconds.
        if (!QTest::qWaitFor(
                [&] {
                    if (ToQString(view->GetCurrentBranchName()) == wanted) return true;
                    view->SetDefaultBranchSelection(CZQString("Demo"), CZQString(branch));
                    return false;
                },
                20000))
            return nullptr;
        // Activation comes later on a loaded machine; a focus given before it
        // is moved by the activation to the pane the view starts with.
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) return nullptr;
        return view;
    }

    // Counts over the whole life of the server and over all its clients, since they share one
    // record. A test that sends the same type while setting up, or that saves several times, takes
    // a count beforehand and compares the difference.
    int Sent(int type) const { return mainwintest::RecordedRequests(QString::fromStdString(m_record), type); }
    std::string error() const { return m_server.error(); }
    bool ok() const { return m_started; }

    // Members are destroyed in reverse order, so the directory outlives the server that writes its
    // record into it. Keep m_dir ahead of m_server.
    tmoxtest::TempDir m_dir;
    std::string m_record;
    tmoxtest::DevServer m_server;
    bool m_started = false;
    std::time_t m_madeFrom = 0, m_madeTo = 0;
};

// The columns of the list narrower than their header's text ("logical:width<wanted").
QStringList NarrowerThanTheirHeaders(const QTreeWidget* tree) {
    // Hidden columns are passed over because their width says nothing about the layout. A column 2
    // that is 40 wide with a header needing 55 gives "2:40<55", and an empty list means that every
    // visible header fits.
    QStringList narrow;
    for (int c = 0; c < tree->columnCount(); ++c)
        if (!tree->isColumnHidden(c) && tree->columnWidth(c) < tree->header()->sectionSizeHint(c))
            narrow << QStringLiteral("%1:%2<%3").arg(c).arg(tree->columnWidth(c)).arg(tree->header()->sectionSizeHint(c));
    return narrow;
}

QStringList TabTexts(const QTabWidget* tabs) {
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i) out << tabs->tabText(i);
    return out;
}

// Runs Branch Info once; answer works the dialog (and may press OK); the
// dialog's result and whether it was still open afterwards.
struct Run {
    // Besides QDialog's own codes, -1 means that answer never ran on a Branch Info dialog, and -2
    // that the command did not bring up exactly one dialog. A failed comparison with Accepted
    // therefore tells these cases apart from a rejected dialog.
    int result = -1;
    bool stillOpen = false;
    QStringList messages;
};

// inner answers the dialogs the dialog opens (messages are closed).
Run BranchInfo(CMOXDocWindow& window, const std::function<void(CMOXPropertiesBranchDlg&)>& answer,
               std::function<void(QDialog*)> inner = {}) {
    // Filled from inside the answerer's callback, which holds it by reference, while trigger() is
    // still running the modal dialog. The result can be completed below because trigger() comes
    // back only when that dialog is done.
    Run run;
    mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
        auto* info = qobject_cast<CMOXPropertiesBranchDlg*>(dialog);
        // Some other dialog in place of Branch Info leaves the result at -1, so the caller's check
        // fails rather than answer working on the wrong class.
        if (!info) return;
        // Lives only while answer runs and takes the dialogs opened from within Branch Info, such
        // as a failure message, the history details or the extension editor. Its messages must be
        // copied before the callback ends, since it is gone afterwards.
        mainwintest::ModalAnswerer messages(inner);
        answer(*info);
        run.messages = messages.messages();
        // Taken right after answer returns, before the outer answerer goes on with the dialog. A
        // successful OK has hidden the dialog by now; a refused or failed one leaves it visible,
        // and result() then still has its starting value, Rejected.
        run.stillOpen = info->isVisible();
        run.result = info->result();
    });
    window.GetActions().actionBranchProperties->trigger();
    // Dialogs opened from within Branch Info do not count here: the tests that open the extension
    // editor or get a message still expect the dialog's own result.
    if (answers.dialogsSeen() != 1) run.result = -2;
    run.messages += answers.messages();
    return run;
}

}  // namespace branchinfotest

using branchinfotest::Session;

// Each test starts its own Session, so no branch, login or request count passes from one test to
// the next. The Session is declared ahead of the window, which means the window is destroyed
// first, while its server is still there. Functions ending in _data supply the rows for the test
// of the same name.
class CMOXDocWindowBranchPropertiesTest : public QObject {
    Q_OBJECT

private slots:
    // Dev's facts and tabs (when it was made and by whom; the History tab,
    // with its making alone, shows each column's header whole); comments and own
    // security saved in one press of OK (one request each) and shown again;
    // OK without changes sends nothing.
    void branchInfoSavesCommentsAndSecurityAndReadsThemBack() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        CMOXDocWindow window;
        QVERIFY(session.Open(window, "Dev"));
        QStringList tabs, narrowHistory;
        QString type, branch, title, created, modified, createdBy;
        // The starting values are ones the checks below reject. If the callback is never reached,
        // the test fails instead of passing on defaults.
        int historyRows = -1;
        bool allBranches = false, createdFromShown = false, commandEnabled = false;
        // Read before the command runs, because triggering a disabled QAction does nothing.
        // Without this check a disabled command would show up only as a missing dialog.
        commandEnabled = window.GetActions().actionBranchProperties->isEnabled();
        branchinfotest::Run run = branchinfotest::BranchInfo(window, [&](CMOXPropertiesBranchDlg& d) {
            tabs = branchinfotest::TabTexts(d.m_ptab);
            type = d.m_peditBranchType->text();
            branch = d.m_peditBranch->text();
            title = d.windowTitle();
            allBranches = d.m_radioAllBranches->isChecked();
            createdFromShown = !d.m_peditCreatedFrom->isHidden();
            created = d.m_peditCreatedTime->text();
            modified = d.m_peditLastModified->text();
            createdBy = d.m_peditCreateBy->text();
            // The History page is brought to the front before its columns are measured, so that
            // the widths are those of the page as the user sees it.
            d.m_ptab->setCurrentWidget(d.m_tabpageHistory);
            historyRows = d.m_treewidgetHistory->topLevelItemCount();
            narrowHistory = branchinfotest::NarrowerThanTheirHeaders(d.m_treewidgetHistory);
            d.m_ptab->setCurrentWidget(d.m_tabpageGeneral);
            d.m_peditComments->setPlainText(QStringLiteral("Release line"));
            // click() goes through the button's signals as a user's press does, and works while
            // the button's page is not the current one. On a disabled button it has no effect, so
            // a locked choice would show below as a missing request.
            d.m_radioOwnSecurity->click();
            d.m_buttonOK->click();
        });
        QVERIFY(commandEnabled);
        QCOMPARE(run.result, int(QDialog::Accepted));
        QCOMPARE(run.messages, QStringList());
        QCOMPARE(title, QStringLiteral("Info"));
        QCOMPARE(branch, QStringLiteral("Dev"));
        QCOMPARE(type, QStringLiteral("Baseline"));
        QVERIFY(createdFromShown);
        // The time shown has to be one of the seconds between the two readings around the
        // creation. On failure the output lists the shown text and the accepted ones.
        QVERIFY2(session.MadeTexts().contains(created), qPrintable(created + " | " + session.MadeTexts().join(",")));
        // Nothing has touched Dev since it was made, so both times must be the same text. This
        // run's own changes are not saved until OK, after the texts were read.
        QCOMPARE(modified, created);
        QCOMPARE(createdBy, QStringLiteral("demo"));
        // Its making, as the server records it.
        QCOMPARE(historyRows, 1);
        QVERIFY2(narrowHistory.isEmpty(), qPrintable(narrowHistory.join(" ")));
        QCOMPARE(tabs, QStringList() << "General" << "Security" << "Template" << "History" << "Index");
        QVERIFY(allBranches);
        // Counted from the start of the server, so one of each also proves that neither the setup
        // nor opening the window and the dialog sent these types.
        QCOMPARE(session.Sent(branchinfotest::kSetBranchProperties), 1);
        QCOMPARE(session.Sent(branchinfotest::kSetAttributes), 1);

        QString comments;
        bool own = false, initialShown = true;
        // A second opening builds its values anew, so what is read here has been to the server and
        // back. OK is pressed with nothing touched.
        run = branchinfotest::BranchInfo(window, [&](CMOXPropertiesBranchDlg& d) {
            comments = d.m_peditComments->toPlainText();
            own = d.m_radioOwnSecurity->isChecked();
            initialShown = !d.m_comboOwnSecurityInitial->isHidden();
            d.m_buttonOK->click();
        });
        QCOMPARE(run.result, int(QDialog::Accepted));
        QCOMPARE(comments, QStringLiteral("Release line"));
        QVERIFY(own);
        // The choice of initial rights is not offered for a branch that already has its own
        // security.
        QVERIFY(!initialShown);
        // The counts are still those of the first run, which is the proof that the unchanged OK
        // sent neither request.
        QCOMPARE(session.Sent(branchinfotest::kSetBranchProperties), 1);
        QCOMPARE(session.Sent(branchinfotest::kSetAttributes), 1);
    }

    // Info with the branch tree focused shows the branch, not a repository.
    void infoWithTheBranchTreeFocusedShowsTheBranch() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window, "Dev");
        QVERIFY(view);
        view->ShowBranchTree();
        QVERIFY(view->SetFocusToBranch());
        // Focus arrives through the event loop, so the test waits for it. The command below picks
        // its subject by the focused pane and would otherwise be tested with the wrong one.
        QTRY_VERIFY_WITH_TIMEOUT(view->BranchPaneHasFocus(), 5000);
        QString branch;
        int seen = 0;
        // BranchInfo() does not fit here, as it triggers the branch's own command and this test is
        // about the general one. If a dialog of another class comes up, it is still counted in
        // seen, but branch stays empty and the last comparison fails.
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            ++seen;
            if (auto* info = qobject_cast<CMOXPropertiesBranchDlg*>(dialog)) branch = info->m_peditBranch->text();
        });
        window.GetActions().actionProperties->m_pMenuAction->trigger();
        QCOMPARE(seen, 1);
        QCOMPARE(branch, QStringLiteral("Dev"));
        QVERIFY(window.IsRefreshAllowed());
    }

    // Branch Info and Branch Maintenance give the main window back its
    // activation once their dialog is gone, whichever window was active
    // before.
    void theBranchCommandsActivateTheMainWindowAgain_data() {
        // QFETCH finds these columns by name and type, so a renamed column needs the same change
        // in the test below. The dialog is given by its class name, which spares the test from
        // including the maintenance dialog's header.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Branch Info") << "info" << "CMOXPropertiesBranchDlg";
        QTest::newRow("Branch Maintenance") << "maintenance" << "CMOXBranchMaintenanceDlg";
    }
    void theBranchCommandsActivateTheMainWindowAgain() {
        QFETCH(QString, command);
        QFETCH(QString, dialog);
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        CMOXDocWindow window;
        QVERIFY(session.Open(window, "Dev"));
        // An unrelated top-level window takes the activation away. Otherwise the main window would
        // be active from the start, and the final check would not show that the command brought it
        // back.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        QStringList shown;
        mainwintest::ModalAnswerer answers(
            [&](QDialog* d) { shown << QString::fromUtf8(d->metaObject()->className()); });
        // The two commands are reached differently: Branch Info's member is itself the action to
        // trigger, while Branch Maintenance's wraps it in m_pMenuAction.
        QAction* action = command == "info" ? window.GetActions().actionBranchProperties
                                            : window.GetActions().actionBranchMaintenance->m_pMenuAction;
        action->trigger();
        // Compares the whole list, so a second dialog fails the test just as a wrong one does.
        QCOMPARE(shown, QStringList{dialog});
        QCOMPARE(answers.messages(), QStringList());
        // The window system reports activation later, hence the wait instead of a single look.
        QTRY_VERIFY(window.isActiveWindow());
        QVERIFY(window.IsRefreshAllowed());
    }

    // What the dialog lets the user change, by the branch's state and the
    // user's rights: a frozen branch locks its security (OK stays for the
    // freeze right), an inactive one loses Frozen and Cache On Demand and
    // its security choice, a user with no rights gets General and Index to
    // read; indexing on shows the index page of the branch's state.
    void enablingByStateAndRights_data() {
        // The flags are the state Dev is given before the window opens; the columns after noRights
        // are what the dialog must then show. The inactive row, for instance, sets 0x4 and expects
        // OK shown, "Close" on the other button, and the security radios, Frozen and Cache On
        // Demand all off, with the comments still editable.
        QTest::addColumn<uint32_t>("flags");
        QTest::addColumn<bool>("noRights");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<bool>("okShown");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<bool>("radiosEnabled");
        QTest::addColumn<bool>("frozenEnabled");
        QTest::addColumn<bool>("cacheEnabled");
        QTest::addColumn<bool>("commentsEditable");
        QTest::addColumn<QString>("indexPage");
        const QStringList all{"General", "Security", "Template", "History", "Index"};
        QTest::newRow("plain") << 0u << false << all << true << "Cancel" << true << true << true << true
                               << "pageIndexingOff";
        QTest::newRow("frozen") << 0x1u << false << all << true << "Close" << false << true << true << true
                                << "pageIndexingOff";
        QTest::newRow("inactive") << 0x4u << false << all << true << "Close" << false << false << false << true
                                  << "pageIndexingOff";
        QTest::newRow("indexing on") << 0x80u << false << all << true << "Cancel" << true << true << true << true
                                     << "pageNotIndexed";
        // The one row with a user other than demo. Security and History are missing altogether
        // here, where the frozen and inactive rows keep all five tabs and only disable what is on
        // them.
        QTest::newRow("no rights") << 0u << true << QStringList{"General", "Template", "Index"} << false << "Close" << false
                                   << false << false << false << "pageIndexingOff";
    }

    void enablingByStateAndRights() {
        QFETCH(uint32_t, flags);
        QFETCH(bool, noRights);
        QFETCH(QStringList, tabs);
        QFETCH(bool, okShown);
        QFETCH(QString, cancel);
        QFETCH(bool, radiosEnabled);
        QFETCH(bool, frozenEnabled);
        QFETCH(bool, cacheEnabled);
        QFETCH(bool, commentsEditable);
        QFETCH(QString, indexPage);
        std::vector<std::string> extra;
        // eve is added as a user and put in a group, and no line of this test gives her more. The
        // Session still makes Dev as demo, so the branch is not hers.
        if (noRights) extra = {"--user", "eve:eve", "--line", "group Viewers eve -"};
        Session session(extra);
        QVERIFY2(session.ok(), session.error().c_str());
        // Sent by demo before the window exists, so the window loads the branch already in this
        // state. A row with zero flags sends nothing and leaves Dev as it was made.
        if (flags) {
            Session::Other other(session);
            QCOMPARE(int(other.comms.SetBranchAttributes(CZQString("Demo"), CZQString("Dev"), flags, flags, false,
                                                         CZQString(), nullptr)),
                     0);
        }
        // The Session has already stored demo's login. Storing eve's after it, and before the
        // window is made, is what lets the window log in as eve.
        if (noRights) mainwintest::SaveServer(session.m_server.port(), "eve", "eve", true,
                                              mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(session.Open(window, "Dev"));
        QStringList shownTabs;
        // Each flag starts as the opposite of what the row expects, so a value that the callback
        // never sets cannot match by accident.
        bool ok = !okShown, radios = !radiosEnabled, frozen = !frozenEnabled, cache = !cacheEnabled;
        bool editable = !commentsEditable;
        QString cancelText, page;
        branchinfotest::BranchInfo(window, [&](CMOXPropertiesBranchDlg& d) {
            shownTabs = branchinfotest::TabTexts(d.m_ptab);
            ok = !d.m_buttonOK->isHidden();
            cancelText = d.m_buttonCancel->text();
            // The radios belong to the Security page, which the dialog may leave out. indexOf() is
            // -1 for a page that is not in the tab widget, and the radios then count as disabled
            // whatever their own state, as the "no rights" row expects.
            radios = d.m_ptab->indexOf(d.m_tabpageSecurity) >= 0 && d.m_radioAllBranches->isEnabled() &&
                     d.m_radioOwnSecurity->isEnabled();
            frozen = d.m_pcheckBoxFrozen->isEnabled();
            cache = d.m_pcheckBoxCacheOnDemand->isEnabled();
            editable = !d.m_peditComments->isReadOnly();
            page = d.m_stackIndexDetails->currentWidget()->objectName();
        });
        QCOMPARE(shownTabs, tabs);
        QCOMPARE(ok, okShown);
        QCOMPARE(cancelText, cancel);
        QCOMPARE(radios, radiosEnabled);
        QCOMPARE(frozen, frozenEnabled);
        QCOMPARE(cache, cacheEnabled);
        QCOMPARE(editable, commentsEditable);
        QCOMPARE(page, indexPage);
    }

    // The History tab of a renamed branch: its filters list the events' user
    // and action, a filter matching nothing empties the list, a selected row
    // enables Details (the default button), which opens the details dialog.
    void historyTabFiltersAndDetails() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        {
            Session::Other other(session);
            // Renamed before the window opens, so the history of Rel starts with two events: the
            // making it had as Dev and this rename.
            QCOMPARE(int(other.comms.RenameBranch("Demo", "Dev", "Rel", "for the release", false, nullptr)), 0);
        }
        CMOXDocWindow window;
        QVERIFY(session.Open(window, "Rel"));
        QStringList users, actions, row, narrow;
        int rowsAll = -1, rowsNone = -1, details = 0;
        bool detailsBefore = true, detailsAfter = false, detailsDefault = false;
        branchinfotest::BranchInfo(
            window,
            [&](CMOXPropertiesBranchDlg& d) {
                for (int i = 0; i < d.m_comboFilterUser->count(); ++i) users << d.m_comboFilterUser->itemText(i);
                for (int i = 0; i < d.m_comboFilterAction->count(); ++i)
                    actions << d.m_comboFilterAction->itemText(i);
                rowsAll = d.m_treewidgetHistory->topLevelItemCount();
                narrow = branchinfotest::NarrowerThanTheirHeaders(d.m_treewidgetHistory);
                // The guard keeps the test from reading a row that does not exist. The check that
                // there are two rows comes before row.at() below for the same reason: at() on an
                // empty list would abort the program instead of failing the test.
                if (rowsAll > 0)
                    for (int c = 0; c < 4; ++c) row << d.m_treewidgetHistory->topLevelItem(0)->text(c);
                detailsBefore = d.m_buttonDetails->isEnabled();
                d.m_ptab->setCurrentWidget(d.m_tabpageHistory);
                // Adds a user without events, to have a filter that matches nothing. With "All
                // Users" and "demo" listed, the new entry is at index 2, which count() - 1
                // selects.
                d.m_comboFilterUser->addItem(QStringLiteral("nobody"));
                d.m_comboFilterUser->setCurrentIndex(d.m_comboFilterUser->count() - 1);
                // QComboBox emits activated only when a user picks an entry, not when
                // setCurrentIndex changes it. The test emits the signal itself so that the dialog
                // filters as it would after a real choice.
                emit d.m_comboFilterUser->activated(d.m_comboFilterUser->currentIndex());
                rowsNone = d.m_treewidgetHistory->topLevelItemCount();
                d.m_comboFilterUser->setCurrentIndex(0);
                emit d.m_comboFilterUser->activated(0);
                // With no rows back there is nothing to select. Leaving here keeps detailsAfter
                // false, so the test fails in an ordinary check instead of using a null item.
                if (d.m_treewidgetHistory->topLevelItemCount() == 0) return;
                d.m_treewidgetHistory->topLevelItem(0)->setSelected(true);
                detailsAfter = d.m_buttonDetails->isEnabled();
                detailsDefault = d.m_buttonDetails->isDefault();
                // Opens the details dialog over this one. The second callback counts it by its
                // class, so some other dialog would leave details at 0.
                d.m_buttonDetails->click();
            },
            [&](QDialog* dialog) {
                if (qobject_cast<CBranchHistoryDetailsDlg*>(dialog)) ++details;
            });
        QCOMPARE(users, QStringList() << "All Users" << "demo");
        // Its making and its rename.
        QCOMPARE(actions, (QStringList{"All Actions", "Add to branch", "Rename"}));
        QCOMPARE(rowsAll, 2);
        QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(" ")));
        QCOMPARE(row.at(0), QStringLiteral("demo"));
        QVERIFY2(actions.contains(row.at(2)), qPrintable(row.join("|")));
        QCOMPARE(rowsNone, 0);
        QVERIFY(!detailsBefore);
        QVERIFY(detailsAfter && detailsDefault);
        QCOMPARE(details, 1);
    }

    // A user named "All Users" stands in the user filter beside the entry
    // that passes everyone: choosing that user's entry shows that user's
    // events only, not every event.
    void historyFilterByAUserNamedAllUsers() {
        Session session({"--user", "All Users:secret", "--user", "bob:bob"});
        QVERIFY2(session.ok(), session.error().c_str());
        struct Step {
            const char *user, *password, *from, *to;
        };
        // The steps depend on their order, as the second renames the branch from the name the
        // first gave it: Dev to Rel by "All Users", then Rel to Fin by bob. With demo's making of
        // Dev that is one event for each of three users.
        for (const Step& step : {Step{"All Users", "secret", "Dev", "Rel"}, Step{"bob", "bob", "Rel", "Fin"}}) {
            CMOXComms other;
            other.SetReplyWaitSeconds(10);
            other.SetConnectionParameters("127.0.0.1", session.m_server.port(), CZQString(), step.user,
                                          step.password, "tests", false, false, false);
            QCOMPARE(int(other.RenameBranch("Demo", step.from, step.to, "renamed", false, nullptr)), 0);
            other.ServerDisconnect(true);
        }
        CMOXDocWindow window;
        QVERIFY(session.Open(window, "Fin"));
        QStringList users, rowsBefore, rowsAfter;
        // Turns each row into "user|action" and sorts them, so the comparisons do not depend on
        // the order in which the list shows its events.
        auto rows = [](CMOXPropertiesBranchDlg& d) {
            QStringList out;
            for (int i = 0; i < d.m_treewidgetHistory->topLevelItemCount(); ++i)
                out << d.m_treewidgetHistory->topLevelItem(i)->text(0) + "|" +
                           d.m_treewidgetHistory->topLevelItem(i)->text(2);
            out.sort();
            return out;
        };
        branchinfotest::BranchInfo(window, [&](CMOXPropertiesBranchDlg& d) {
            d.m_ptab->setCurrentWidget(d.m_tabpageHistory);
            for (int i = 0; i < d.m_comboFilterUser->count(); ++i) users << d.m_comboFilterUser->itemText(i);
            rowsBefore = rows(d);
            // Index 0 is the entry that passes everyone and index 1 the user of the same name.
            // Only the position tells them apart, so the test selects by index; findText would
            // stop at the first.
            d.m_comboFilterUser->setCurrentIndex(1);
            emit d.m_comboFilterUser->activated(1);
            rowsAfter = rows(d);
            d.reject();
        });
        QCOMPARE(users, (QStringList{"All Users", "All Users", "bob", "demo"}));
        QCOMPARE(rowsBefore, (QStringList{"All Users|Rename", "bob|Rename", "demo|Add to branch"}));
        QCOMPARE(rowsAfter, QStringList{"All Users|Rename"});
    }

    // A branch made minutes before with tmox mkbranch: Branch Info's History
    // lists its making, by its maker, with the comment it was made with.
    void aBranchMadeWithMkbranchShowsItsMaking() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        // Runs the real program as a separate process against this server, whose port is known
        // only at run time. The text behind -cc is the comment expected in the history row below,
        // and the program's output is shown if it ends with an error.
        const tmoxtest::ProgramResult made =
            tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                 {"mkbranch", "Fresh", "Demo", "-sbaseline", "-ccfor the walk", "-ydemo:demo",
                                  "-z127.0.0.1:" + std::to_string(session.m_server.port())},
                                 "");
        QVERIFY2(made.exitCode == 0, (made.out + made.err).c_str());
        CMOXDocWindow window;
        QVERIFY(session.Open(window, "Fresh"));
        QStringList rows;
        branchinfotest::BranchInfo(window, [&](CMOXPropertiesBranchDlg& d) {
            d.m_ptab->setCurrentWidget(d.m_tabpageHistory);
            for (int i = 0; i < d.m_treewidgetHistory->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* row = d.m_treewidgetHistory->topLevelItem(i);
                // User, action and comment make up the compared text. Column 1 is left out, so the
                // expected row can be written as a constant.
                rows << row->text(0) + "|" + row->text(2) + "|" + row->text(3);
            }
            d.reject();
        });
        QCOMPARE(rows, QStringList{"demo|Add to branch|for the walk"});
    }

    // Comments of 4096 bytes go out; 4097 are refused before anything is sent.
    void commentsLongerThanTheLimitAreRefused() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        CMOXDocWindow window;
        QVERIFY(session.Open(window, "Dev"));
        // The two lengths lie on either side of the limit: 4096 is the largest that goes out and
        // 4097 the smallest that is refused.
        const struct {
            int length;
            bool sent;
        } rows[] = {{4097, false}, {4096, true}};
        for (const auto& row : rows) {
            // Both rows use the same session, so the count is taken afresh for each and only the
            // difference is compared.
            const int before = session.Sent(branchinfotest::kSetAttributes);
            branchinfotest::Run run = branchinfotest::BranchInfo(window, [&](CMOXPropertiesBranchDlg& d) {
                // The letter c takes one byte in UTF-8, so the number of characters equals the
                // number of bytes the limit is about.
                d.m_peditComments->setPlainText(QString(row.length, QLatin1Char('c')));
                d.m_buttonOK->click();
            });
            QCOMPARE(session.Sent(branchinfotest::kSetAttributes) - before, row.sent ? 1 : 0);
            QCOMPARE(run.stillOpen, !row.sent);
            if (!row.sent)
                QCOMPARE(run.messages, QStringList() << "Comments must be less than 4097 characters long.");
        }
    }

    // The attribute request after the security request fails: the dialog
    // stays open with the failure shown, and the server kept the first change.
    // Every reply is slow, as under load: the answer that presses OK keeps the
    // dialog while its requests let the event loop run.
    void aSaveWhoseSecondRequestFailsStaysOpen() {
        // The first fault makes the server answer the attribute request with an error, the second
        // holds back its replies. A request that fails this way is still recorded, which is why
        // the count of attribute requests below is 1.
        Session session({"--fault", "error-type=1681", "--fault", "delay=200"});
        QVERIFY2(session.ok(), session.error().c_str());
        CMOXDocWindow window;
        QVERIFY(session.Open(window, "Dev"));
        branchinfotest::Run run = branchinfotest::BranchInfo(window, [&](CMOXPropertiesBranchDlg& d) {
            d.m_peditComments->setPlainText(QStringLiteral("Lost?"));
            d.m_radioOwnSecurity->click();
            d.m_buttonOK->click();
        });
        QVERIFY(run.stillOpen);
        // Rejected is what a dialog reports that has not been accepted. Together with stillOpen it
        // shows a dialog that is waiting, not one that was cancelled.
        QCOMPARE(run.result, int(QDialog::Rejected));
        QCOMPARE(run.messages.size(), 1);
        QVERIFY2(run.messages.first().startsWith("Error setting branch info: "), qPrintable(run.messages.first()));
        QCOMPARE(session.Sent(branchinfotest::kSetBranchProperties), 1);
        QCOMPARE(session.Sent(branchinfotest::kSetAttributes), 1);
        QString comments;
        bool own = false;
        // Opened again to see what the server holds: the security went out first and was kept, the
        // comments were in the request that failed. OK is not pressed, so this look changes
        // nothing.
        run = branchinfotest::BranchInfo(window, [&](CMOXPropertiesBranchDlg& d) {
            comments = d.m_peditComments->toPlainText();
            own = d.m_radioOwnSecurity->isChecked();
        });
        QVERIFY(own);
        QVERIFY(comments != QStringLiteral("Lost?"));
    }

    // The security request fails and the attribute request after it
    // succeeds: the first failure is shown, and the dialog closes on the
    // last request's success with the comments saved.
    void aSaveWhoseLastRequestSucceedsCloses() {
        // The mirror image of the test before: here the fault hits the request that is sent first.
        // It shows that a failed security request does not stop the attribute request, and that
        // the last outcome decides whether the dialog closes.
        Session session({"--fault", "error-type=" + std::to_string(branchinfotest::kSetBranchProperties)});
        QVERIFY2(session.ok(), session.error().c_str());
        CMOXDocWindow window;
        QVERIFY(session.Open(window, "Dev"));
        branchinfotest::Run run = branchinfotest::BranchInfo(window, [&](CMOXPropertiesBranchDlg& d) {
            d.m_peditComments->setPlainText(QStringLiteral("Kept"));
            d.m_radioOwnSecurity->click();
            d.m_buttonOK->click();
        });
        QVERIFY(!run.stillOpen);
        QCOMPARE(run.result, int(QDialog::Accepted));
        // One message for two requests: the failed one reports itself, the successful one stays
        // silent. The user sees the failure although the dialog then closes as accepted.
        QCOMPARE(run.messages.size(), 1);
        QVERIFY2(run.messages.first().startsWith("Error setting branch info: "),
                 qPrintable(run.messages.first()));
        QCOMPARE(session.Sent(branchinfotest::kSetBranchProperties), 1);
        QCOMPARE(session.Sent(branchinfotest::kSetAttributes), 1);
        QString comments;
        run = branchinfotest::BranchInfo(
            window, [&](CMOXPropertiesBranchDlg& d) { comments = d.m_peditComments->toPlainText(); });
        QCOMPARE(comments, QStringLiteral("Kept"));
    }

    // The Template tab of a templated branch: its repositories, Modify
    // opening the template editor in edit mode, "Do not use template" and
    // OK giving the template up on the server; OK without Modify sends none.
    void templateTabGivesTheTemplateUp() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        {
            Session::Other other(session);
            CMOXRequestAddBranch add("Part");
            add.m_repository = "Demo";
            add.m_branchType = 1;
            // The included path is what makes Part a templated branch. The same path is expected
            // as the single row of the Template tab.
            add.m_template.AddIncludedPath("Demo/src", 0xFFFFFFFFu);
            QCOMPARE(int(other.comms.CreateBranch(add, nullptr)), 0);
        }
        CMOXDocWindow window;
        QVERIFY(session.Open(window, "Part"));
        constexpr int kEditTemplate = 1822;
        QStringList listed;
        bool usesTemplate = false, editMode = false;
        branchinfotest::Run run = branchinfotest::BranchInfo(window, [&](CMOXPropertiesBranchDlg& d) {
            d.m_ptab->setCurrentWidget(d.m_tabpageTemplate);
            CMOXBranchTemplateFrame* frame = d.m_branchTemplateFrame;
            for (int i = 0; i < frame->m_treeTemplateItems->topLevelItemCount(); ++i)
                listed << frame->m_treeTemplateItems->topLevelItem(i)->text(0);
            usesTemplate = frame->m_radioUseTemplate->isChecked();
            // OK with the template looked at but not modified. The later count of template
            // requests must still be 0, which sets apart the one request that the next run sends.
            d.m_buttonOK->click();
        });
        QCOMPARE(run.result, int(QDialog::Accepted));
        QCOMPARE(listed, QStringList{"Demo/src"});
        QVERIFY(usesTemplate);
        QCOMPARE(session.Sent(kEditTemplate), 0);
        run = branchinfotest::BranchInfo(window, [&](CMOXPropertiesBranchDlg& d) {
            CMOXBranchTemplateFrame* frame = d.m_branchTemplateFrame;
            frame->m_buttonModify->click();
            // Read directly after Modify, before the choice below can change the frame again. Both
            // signs are required: the editor is in edit mode, and the stack shows the page at
            // index 1.
            editMode = frame->m_editBranchTemplateFrame->IsEditMode() &&
                       frame->m_stackTemplates->currentIndex() == 1;
            frame->m_radioNoTemplate->click();
            d.m_buttonOK->click();
        });
        QCOMPARE(run.result, int(QDialog::Accepted));
        QVERIFY(editMode);
        QCOMPARE(session.Sent(kEditTemplate), 1);
        Session::Other other(session);
        // The call hands back a list that the caller has to delete, so the unique_ptr takes it
        // over once the call has succeeded.
        CMOXBranchList* raw = nullptr;
        QCOMPARE(int(other.comms.GetBranchList(CZQString("Demo"), raw)), 0);
        std::unique_ptr<CMOXBranchList> branches(raw);
        // Starts as true so that a list without Part fails the test, instead of passing as if the
        // template had been given up.
        bool templated = true;
        // Positions in this list run from 1 up to and including the count. Starting at 0 or
        // stopping before the count would miss the convention, and the last branch with it.
        for (uint32_t i = 1; branches && i <= branches->GetCount(); ++i)
            if (ToQString(branches->FetchMOXBranchAt(i)->m_name) == QStringLiteral("Part"))
                templated = branches->FetchMOXBranchAt(i)->m_flags & CMOXBranch::kFlagTemplated;
        QVERIFY(!templated);
    }

    // A frozen branch's template can be looked at, not changed: Modify and
    // the choice stay off.
    void templateTabOfAFrozenBranchIsLocked() {
        // Names Part before it exists: the server starts with this line, and the test makes the
        // branch afterwards. The 0x1 is the same flag that the "frozen" row of
        // enablingByStateAndRights sets.
        Session session({"--line", "branchattr Part 0x1"});
        QVERIFY2(session.ok(), session.error().c_str());
        {
            Session::Other other(session);
            CMOXRequestAddBranch add("Part");
            add.m_repository = "Demo";
            add.m_branchType = 1;
            add.m_template.AddIncludedPath("Demo/src", 0xFFFFFFFFu);
            QCOMPARE(int(other.comms.CreateBranch(add, nullptr)), 0);
        }
        CMOXDocWindow window;
        QVERIFY(session.Open(window, "Part"));
        // Both start as true, the state the checks reject, so they must really be read as disabled
        // from the dialog.
        bool modify = true, group = true;
        QStringList listed;
        branchinfotest::BranchInfo(window, [&](CMOXPropertiesBranchDlg& d) {
            CMOXBranchTemplateFrame* frame = d.m_branchTemplateFrame;
            modify = frame->m_buttonModify->isEnabled();
            group = frame->m_pGroupUseTemplates->isEnabled();
            for (int i = 0; i < frame->m_treeTemplateItems->topLevelItemCount(); ++i)
                listed << frame->m_treeTemplateItems->topLevelItem(i)->text(0);
            d.m_buttonCancel->click();
        });
        QVERIFY(!modify);
        QVERIFY(!group);
        // The lock covers changes alone; the template's content must still be listed for reading.
        QCOMPARE(listed, QStringList{"Demo/src"});
    }

    // The mainline in mainline mode: Options instead of Template, its page
    // list, the mainline's facts; an override saved and read back; a stored
    // changelist usage of 5 (no button) kept.
    void mainlineInfoSavesItsOptionOverrides() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        {
            Session::Other other(session);
            CMOXMainlineOptions stored;
            stored.SetMainlineName(CZQString("Demo"));
            // An override has two parts, the mark that the mainline has its own value and the
            // value itself, here 5. Both are set, since the dialog is to show the selector as
            // overridden while none of its three buttons matches the value.
            stored.GetOverridesNonConst().Set(CMOXOptionsOverrides::kChangelistUseOption, true);
            stored.m_changelistUseOption = 5;
            // The mainline is addressed by giving the repository's name as the branch's name too.
            // GetBranchProperties further down is called the same way.
            QCOMPARE(int(other.comms.SetBranchProperties(CZQString("Demo"), CZQString("Demo"), 0, 0, false, &stored,
                                                         true)),
                     0);
        }
        CMOXDocWindow window;
        QVERIFY(session.Open(window, "Demo"));
        // The stored options above went out under this same request type, so the count is not zero
        // here. The later checks look at the difference, which covers the dialog's requests alone.
        const int before = session.Sent(branchinfotest::kSetBranchProperties);
        QStringList tabs, pages;
        QString type;
        bool cacheEnabled = true, createdFromShown = true, anyChangelistButton = true, changelistOverridden = false;
        bool checkinEditEnabledBefore = true, editWasEnabled = true;
        int editors = 0;
        QStringList typeRows;
        QString binaryRow;
        branchinfotest::Run run = branchinfotest::BranchInfo(window, [&](CMOXPropertiesBranchDlg& d) {
            tabs = branchinfotest::TabTexts(d.m_ptab);
            for (int i = 0; i < d.m_pListViewForTabs->topLevelItemCount(); ++i)
                pages << d.m_pListViewForTabs->topLevelItem(i)->text(0);
            type = d.m_peditBranchType->text();
            cacheEnabled = d.m_pcheckBoxCacheOnDemand->isEnabled();
            createdFromShown = !d.m_peditCreatedFrom->isHidden();
            anyChangelistButton = d.m_radioAllowChangelists->isChecked() || d.m_radioRequireChangelists->isChecked() ||
                                  d.m_radioNeverChangelists->isChecked();
            changelistOverridden = CMOXPropertiesBranchDlg::IsIOComboSetToOverride(d.m_comboChangelistsIO);
            // Read before the selector is moved. The length field must be off as long as the
            // mainline does not override the value, and the lines below then switch to the
            // override before typing 12.
            checkinEditEnabledBefore = d.m_editMinCommentCheckin->isEnabled();
            // The entry is looked up by its text, so its position may change. If the text were
            // gone, findText would give -1 and leave the selector without a choice.
            d.m_comboMinCommentCheckinIO->setCurrentIndex(d.m_comboMinCommentCheckinIO->findText("Override"));
            d.m_editMinCommentCheckin->setText(QStringLiteral("12"));
            // Edit... with no row selected does nothing; on Binary's row it
            // edits that type's extensions in the mainline's own map.
            editWasEnabled = d.m_buttonEditExtensions->isEnabled();
            // The check of kFileExtensionMap after the save confirms that this entry is the
            // override. From here on the mainline has an extension map of its own to edit.
            d.m_comboSetFileExtensionsIO->setCurrentIndex(1);
            // No row is selected yet, so this click must open nothing. The callback counts the
            // dialogs, and the total of 1 leaves room only for the second click, made with Binary
            // selected.
            d.m_buttonEditExtensions->click();
            for (int i = 0; i < d.m_treewidgetExtensionsToAutoMap->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = d.m_treewidgetExtensionsToAutoMap->topLevelItem(i);
                typeRows << row->text(0);
                if (row->text(0) == QStringLiteral("Binary")) row->setSelected(true);
            }
            d.m_buttonEditExtensions->click();
            // The rows are searched again after the edit instead of keeping the item found
            // earlier, so the test does not depend on the items outliving a refilled list.
            for (int i = 0; i < d.m_treewidgetExtensionsToAutoMap->topLevelItemCount(); ++i)
                if (d.m_treewidgetExtensionsToAutoMap->topLevelItem(i)->text(0) == QStringLiteral("Binary"))
                    binaryRow = d.m_treewidgetExtensionsToAutoMap->topLevelItem(i)->text(1);
            d.m_buttonOK->click();
        }, [&](QDialog* dialog) {
            // Counted ahead of the cast, so an unexpected dialog of another class also raises the
            // number and fails the check.
            ++editors;
            if (auto* edit = qobject_cast<CMapFileExtensionsToFileTypeDlg*>(dialog)) {
                edit->meditFileExtensions->setText(QStringLiteral("*.bin"));
                edit->mbtnOK->click();
            }
        });
        QVERIFY(!editWasEnabled);
        QCOMPARE(editors, 1);
        QCOMPARE(binaryRow, QStringLiteral("*.bin"));
        QCOMPARE(typeRows, QStringList() << "Binary" << "Mac Binary" << "Text" << "Text (CR/LF)" << "Text (LF)"
                                         << "UTF-16 Text" << "UTF-8 Text" << "UTF-8 Text (CR/LF)"
                                         << "UTF-8 Text (LF)");
        QCOMPARE(run.result, int(QDialog::Accepted));
        QCOMPARE(run.messages, QStringList());
        QCOMPARE(tabs, QStringList() << "General" << "Security" << "Options" << "History" << "Index");
        // Texts are compared exactly, and the blank at the end of "General " is part of the page's
        // name in this list.
        QCOMPARE(pages, QStringList() << "General " << "Comments" << "Changelists" << "File Names/Extensions"
                                      << "Compliance");
        QCOMPARE(type, QStringLiteral("Mainline"));
        QVERIFY(!cacheEnabled && !createdFromShown);
        QVERIFY(changelistOverridden);
        QVERIFY(!anyChangelistButton);
        QVERIFY(!checkinEditEnabledBefore);
        // The comment length and the extension map were both changed, yet one request carries
        // them, along with the changelist usage that was loaded.
        QCOMPARE(session.Sent(branchinfotest::kSetBranchProperties) - before, 1);
        {
            Session::Other other(session);
            CMOXBranch* branch = nullptr;
            CMOXMainlineOptions* options = nullptr;
            uint32_t security = 0;
            // Fills two pointers that the caller then owns; the unique_ptrs below delete them. The
            // options are checked for null before they are used, as the values after that all come
            // from them.
            QCOMPARE(int(other.comms.GetBranchProperties(CZQString("Demo"), CZQString("Demo"), branch, security,
                                                          options, true)),
                     0);
            std::unique_ptr<CMOXBranch> ownedBranch(branch);
            std::unique_ptr<CMOXMainlineOptions> owned(options);
            QVERIFY(owned);
            QVERIFY(owned->GetOverrides().Get(CMOXOptionsOverrides::kMinCommentLengthForCheckin));
            QCOMPARE(int(owned->GetMinCommentLengthForCheckin()), 12);
            QVERIFY(owned->GetOverrides().Get(CMOXOptionsOverrides::kChangelistUseOption));
            // The 5 has survived a save in which other options changed. Without a matching button,
            // a dialog that took the value from its buttons would have lost it.
            QCOMPARE(int(owned->GetChangelistUseOption()), 5);
            QVERIFY(owned->GetOverrides().Get(CMOXOptionsOverrides::kFileExtensionMap));
            CZQString binary;
            // Type 3 is the one shown as "Binary": the extensions typed on that row are found
            // under this number.
            owned->GetFileExtensionsForFileType(3, binary);
            QCOMPARE(ToQString(binary), QStringLiteral("*.bin"));
        }
        // Shown again as saved; OK unchanged sends nothing.
        QString shownSelector, shownLength;
        run = branchinfotest::BranchInfo(window, [&](CMOXPropertiesBranchDlg& d) {
            shownSelector = d.m_comboMinCommentCheckinIO->currentText();
            shownLength = d.m_editMinCommentCheckin->text();
            d.m_buttonOK->click();
        });
        QCOMPARE(run.result, int(QDialog::Accepted));
        QCOMPARE(shownSelector, QStringLiteral("Override"));
        QCOMPARE(shownLength, QStringLiteral("12"));
        // Still 1 after the second OK. Reading the options back and closing the dialog unchanged
        // sent no further save.
        QCOMPARE(session.Sent(branchinfotest::kSetBranchProperties) - before, 1);
    }

    // The mainline's exclusion texts with commas and colons between their
    // entries (the fields admit blank, colon, semicolon and comma): each
    // entry is stored on its own, joined by ";", and shown so again.
    void mainlineExclusionTextsKeepTheirEntries() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        CMOXDocWindow window;
        QVERIFY(session.Open(window, "Demo"));
        branchinfotest::Run run = branchinfotest::BranchInfo(window, [&](CMOXPropertiesBranchDlg& d) {
            d.m_comboIgnoreFilesByExtensionIO->setCurrentIndex(d.m_comboIgnoreFilesByExtensionIO->findText("Override"));
            // Mixes the separators on purpose: comma with blank, comma alone, and colon. They
            // split the text into *.dll, *.exe, *.obj and *.lib, which are stored as
            // "*.dll;*.exe;*.obj;*.lib".
            d.m_editIgnoreFilesByExtension->setText(QStringLiteral("*.dll, *.exe,*.obj:*.lib"));
            d.m_comboIgnoreFilesByNameIO->setCurrentIndex(d.m_comboIgnoreFilesByNameIO->findText("Override"));
            // The comma at the end must not leave an empty entry behind: "bin, obj," becomes
            // "bin;obj", with no semicolon after it.
            d.m_editIgnoreFilesByName->setText(QStringLiteral("bin, obj,"));
            d.m_buttonOK->click();
        });
        QCOMPARE(run.result, int(QDialog::Accepted));
        QCOMPARE(run.messages, QStringList());
        {
            Session::Other other(session);
            CMOXBranch* branch = nullptr;
            CMOXMainlineOptions* options = nullptr;
            uint32_t security = 0;
            QCOMPARE(int(other.comms.GetBranchProperties(CZQString("Demo"), CZQString("Demo"), branch, security,
                                                          options, true)),
                     0);
            std::unique_ptr<CMOXBranch> ownedBranch(branch);
            std::unique_ptr<CMOXMainlineOptions> owned(options);
            QVERIFY(owned);
            QVERIFY(owned->GetOverrides().Get(CMOXOptionsOverrides::kExcludedFileExtensions));
            QVERIFY(owned->GetOverrides().Get(CMOXOptionsOverrides::kExcludedFileAndDirNames));
            CZQString extensions, names;
            owned->GetExcludedFileExtensions(extensions);
            owned->GetExcludedFileAndDirNames(names);
            QCOMPARE(ToQString(extensions), QStringLiteral("*.dll;*.exe;*.obj;*.lib"));
            QCOMPARE(ToQString(names), QStringLiteral("bin;obj"));
            // Each entry excludes on its own.
            QVERIFY(owned->ShouldFileBeExcludedOnAdd(CZQString("tool.exe")));
            QVERIFY(owned->ShouldFileBeExcludedOnAdd(CZQString("obj")));
            QVERIFY(!owned->ShouldFileBeExcludedOnAdd(CZQString("main.c")));
        }
        QString shownExtensions, shownNames;
        // The fields show the stored form, not the text as it was typed. Cancel closes the dialog
        // without a save.
        run = branchinfotest::BranchInfo(window, [&](CMOXPropertiesBranchDlg& d) {
            shownExtensions = d.m_editIgnoreFilesByExtension->text();
            shownNames = d.m_editIgnoreFilesByName->text();
            d.m_buttonCancel->click();
        });
        QCOMPARE(shownExtensions, QStringLiteral("*.dll;*.exe;*.obj;*.lib"));
        QCOMPARE(shownNames, QStringLiteral("bin;obj"));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated
// .moc has to be included here, after the class it refers to. Without it the test's meta-object
// would be missing at link time.
TMOX_QTEST_CLASS(CMOXDocWindowBranchPropertiesTest)
#include "CMOXDocWindowBranchProperties_test.moc"
