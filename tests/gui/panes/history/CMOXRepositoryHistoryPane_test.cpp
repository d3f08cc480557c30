// The repository history pane end to end against the devserver: a seeded
// repository's history with the file and recursion options and the user and
// action filters, the users of earlier loads kept, too many events showing
// the document's text, another failure one box; a picture of the pane.
#include "gui/panes/history/CMOXRepositoryHistoryPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/document/MOXOpeners.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ComboTexts.h"
#include "support/qt/CommandTables.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/QtTestMain.h"

namespace {

using Model = CMOXRepositoryHistoryModel;

// The history the server is seeded with. The doubled backslash puts a backslash and an n into the
// file, which the server reads as a line break and the comments column shows as a space. The
// label's time, 400000, is later than the newest file time, 345600, so it sorts first.
const char kHistory[] =
    "author Main/a.txt 1 ann first draft\n"
    "author Main/a.txt 2 bob second\\ndraft\n"
    "author Main/sub/b.txt 1 carl bee\n"
    "event Main Main 8 0 dave 400000 REL - labelled the repository\n";

// A running devserver with a logged-in document and the repository "Main" fetched from it. Tests
// must check ok before they use doc or repository, since a failed step leaves the later ones
// undone.
class Server {
public:
    // Extra lines go after the seeded ones, so that a test can add events or change how the server
    // answers.
    explicit Server(const std::string& extra = std::string()) {
        const std::string history = m_files.write("history.txt", kHistory + extra);
        ::setenv("TMOX_DEVSERVER_HISTORY", history.c_str(), 1);
        // The variable naming the history file is set before Start, so that the new process
        // inherits it, and removed straight after, so that it does not linger in the test process.
        ok = m_server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                             "file Main/a.txt text 1 86400 one\\n", "--line", "file Main/a.txt text 2 172800 two\\n",
                             "--line", "file Main/sub/b.txt text 1 345600 bee\\n"});
        ::unsetenv("TMOX_DEVSERVER_HISTORY");
        if (!ok) return;
        ok = tmoxqtest::LogInToDevServer(doc, m_server);
        CMOXFileList* raw = nullptr;
        // A zero result and a non-null list are both needed. The list goes into the unique_ptr
        // whatever the result, so a list that comes with an error is freed too.
        if (ok) ok = doc.Comms()->GetRepository("Main", "Main", raw) == 0 && raw;
        list.reset(raw);
        // A plain pointer taken from the list. The list is kept as a member beside it so that both
        // last as long as the server does.
        repository = list ? list->FetchMOXFileListObjAt(1) : nullptr;
        ok = ok && repository;
    }
    const std::string& error() const { return m_server.error(); }

    // Members are destroyed in reverse order: the list and the document go first, then the server,
    // and the temporary directory with the history file last. Reordering them would change that.
    tmoxtest::TempDir m_files;
    tmoxtest::DevServer m_server;
    CMOXClientDoc doc{true};
    std::unique_ptr<CMOXFileList> list;
    CMOXFileListObj* repository = nullptr;
    bool ok = false;
};

// Reads the model of the tree itself, so the texts are those left by the filters, in the order of
// the current sort.
QStringList Column(CMOXRepositoryHistoryPane& pane, int column) {
    QAbstractItemModel* model = pane.m_treeviewDetails->model();
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row) out << model->index(row, column).data().toString();
    return out;
}

// Takes a copy, so the caller's list keeps its order. Empty texts sort first, which is why the
// label's blank file name leads the expected file lists.
QStringList Sorted(QStringList list) {
    list.sort();
    return list;
}

// Records the file history asked for instead of opening it.
class FileHistoryPane : public CMOXRepositoryHistoryPane {
public:
    using CMOXRepositoryHistoryPane::CMOXRepositoryHistoryPane;
    // Notes the branch, the first object's repository path and the second object's name, in that
    // order, and answers false without opening a dialog. Both objects are used unchecked, so the
    // pane must pass two real ones.
    bool RunFileHistoryDialog(const CZQString& branch, bool, CMOXFileListObj* first, CMOXFileListObj* second,
                              uint32_t eventId) override {
        asked << ToQString(branch) << ToQString(first->m_repositoryPath) << ToQString(second->m_name);
        event = eventId;
        return false;
    }
    QStringList asked;
    uint32_t event = 0;
};

}  // namespace

// Each test that talks to a server starts its own, so the events seeded for one cannot show up in
// another.
class CMOXRepositoryHistoryPaneTest : public QObject {
    Q_OBJECT

private slots:
    // The buttons take the icons of their commands.
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    // Both menus show the arrow while a wait cursor is on, and leave the
    // wait cursor as it was once closed.
    void theMenusShowTheArrowOverAWaitCursor() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXRepositoryHistoryPane pane(&server.doc, nullptr);
        // Pairs each menu with the slot that opens it, so that one loop can run the same check on
        // both.
        const struct {
            const char* name;
            QMenu* menu;
            void (CMOXRepositoryHistoryPane::*open)(const QPoint&);
        } rows[] = {
            {"header", pane.GetColumnMenu(), &CMOXRepositoryHistoryPane::slotContextMenuHeader},
            {"list", pane.GetListMenu(), &CMOXRepositoryHistoryPane::slotContextMenu},
        };
        for (const auto& row : rows) {
            QVERIFY2(row.menu, row.name);
            // Qt keeps override cursors on a stack. The menu has to put its arrow on top of this
            // one and take off exactly that arrow later.
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            // Stays at -1 if the menu never shows or no override cursor is set at that moment, so
            // both cases fail the comparison with the arrow.
            int seen = -1;
            const QMetaObject::Connection shown = QObject::connect(row.menu, &QMenu::aboutToShow, row.menu, [&] {
                if (const QCursor* cursor = QGuiApplication::overrideCursor()) seen = cursor->shape();
                // Queued, so that the close runs from the event loop once the menu is up, not in
                // the middle of aboutToShow.
                QMetaObject::invokeMethod(row.menu, "close", Qt::QueuedConnection);
            });
            (pane.*row.open)(QPoint(1, 1));
            // The handler holds references to seen and to the loop's row, so it is taken off
            // before they go out of scope.
            QObject::disconnect(shown);
            QVERIFY2(seen == Qt::ArrowCursor, row.name);
            QVERIFY2(QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor,
                     row.name);
            QGuiApplication::restoreOverrideCursor();
            // After the test takes off its own wait cursor the stack must be empty. An arrow left
            // behind by the menu would show up here.
            QVERIFY2(!QGuiApplication::overrideCursor(), row.name);
        }
    }

    void seededHistoryWithOptionsAndFilters() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXRepositoryHistoryPane pane(&server.doc, nullptr);
        QStringList boxes;
        // A failing QVERIFY inside the lambda returns from the lambda alone. The failure is still
        // recorded, but the lines after this call go on running.
        boxes = tmoxqtest::MessagesDuring(
            [&] { QVERIFY(pane.SetItemToHistory("Main", false, server.repository, nullptr)); });
        QCOMPARE(boxes, QStringList());
        QCOMPARE(pane.m_editFile->text(), QStringLiteral("Main"));
        QCOMPARE(pane.m_editBranch->text(), QStringLiteral("Main"));
        QCOMPARE(pane.m_labelFile->text(), QStringLiteral("Repository:"));
        // The repository's own events only.
        QCOMPARE(Column(pane, Model::kColumnUser), QStringList{"dave"});
        QCOMPARE(Column(pane, Model::kColumnComments), QStringList{"labelled the repository"});

        // The steps build on each other, since the first box stays checked in the second. File
        // history adds the two versions of a.txt, making 3 rows; recursion then adds sub/b.txt,
        // making 4.
        const struct {
            QCheckBox* box;
            QStringList users;
            QStringList files;
        } steps[] = {
            {pane.m_checkIncludeFileHistory, {"ann", "bob", "dave"}, {"", "a.txt", "a.txt"}},
            {pane.m_checkListRecursively, {"ann", "bob", "carl", "dave"}, {"", "a.txt", "a.txt", "b.txt"}},
        };
        for (const auto& step : steps) {
            // Checking the box is enough to fetch again, and the new rows are there when
            // setChecked returns, so no waiting is needed.
            step.box->setChecked(true);
            QCOMPARE(Sorted(Column(pane, Model::kColumnUser)), step.users);
            QCOMPARE(Sorted(Column(pane, Model::kColumnFileName)), step.files);
        }
        // Newest first by default.
        QCOMPARE(Column(pane, Model::kColumnUser).first(), QStringLiteral("dave"));
        QCOMPARE(Column(pane, Model::kColumnComments).contains(QStringLiteral("second draft")), true);

        QStringList users = tmoxqtest::ComboTexts(pane.m_comboFilterUser);
        QCOMPARE(users.first(), QStringLiteral("All Users"));
        // mid(1) leaves out the "All Users" entry, so that just the names are compared.
        QCOMPARE(Sorted(users.mid(1)), (QStringList{"ann", "bob", "carl", "dave"}));
        QStringList actions = tmoxqtest::ComboTexts(pane.m_comboFilterAction);
        QCOMPARE(actions.mid(0, 2), (QStringList{"All Actions", "File contents changed"}));

        // User filter, then the file-changing actions.
        pane.m_comboFilterUser->setCurrentText(QStringLiteral("bob"));
        QCOMPARE(Column(pane, Model::kColumnUser), QStringList{"bob"});
        // Entry 0 is "All Users", which lifts the filter and brings back the 4 rows.
        pane.m_comboFilterUser->setCurrentIndex(0);
        QCOMPARE(Column(pane, Model::kColumnUser).size(), 4);
        // Entry 1 is "File contents changed". It drops the label by dave and keeps the three file
        // events.
        pane.m_comboFilterAction->setCurrentIndex(1);
        QCOMPARE(Sorted(Column(pane, Model::kColumnUser)), (QStringList{"ann", "bob", "carl"}));

        // Fewer events: the users and the action filter stay.
        pane.m_checkListRecursively->setChecked(false);
        pane.m_checkIncludeFileHistory->setChecked(false);
        // With both options off, the fetch brings back just the label, and the action filter still
        // in force hides it. The list is empty through the filter, not for want of events, as
        // setting entry 0 below shows.
        QCOMPARE(Column(pane, Model::kColumnUser), QStringList());
        QCOMPARE(pane.m_comboFilterAction->currentText(), QStringLiteral("File contents changed"));
        QCOMPARE(Sorted(tmoxqtest::ComboTexts(pane.m_comboFilterUser).mid(1)),
                 (QStringList{"ann", "bob", "carl", "dave"}));
        pane.m_comboFilterAction->setCurrentIndex(0);
        QCOMPARE(Column(pane, Model::kColumnUser), QStringList{"dave"});

        // Buttons follow the selected event.
        QVERIFY(!pane.m_buttonDetails->isEnabled());
        pane.m_treeviewDetails->SelectFirstRow();
        QVERIFY(pane.m_buttonDetails->isEnabled());
        // The selected label has neither a file nor a changelist, so of these three buttons only
        // Details comes on.
        QVERIFY(!pane.m_buttonFileHistory->isEnabled());
        QVERIFY(!pane.m_buttonViewChangelist->isEnabled());
        QVERIFY(!pane.m_buttonDetails->icon().isNull());

        pane.resize(900, 420);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        // save returns false when the picture cannot be written, and the test then fails.
        QVERIFY(pane.grab().toImage().save(tmoxqtest::TestOutputPath(QStringLiteral("repository-history-pane.png"))));
    }

    void fileHistoryOfTheSelectedEvent() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        FileHistoryPane pane(&server.doc, nullptr);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, nullptr));
        // Without this the label is the only row, and it has no file whose history could be asked
        // for.
        pane.m_checkIncludeFileHistory->setChecked(true);
        QAbstractItemModel* model = pane.m_treeviewDetails->model();
        // The label is newest and stands first with a blank file name. The search passes over it
        // to the first row that has a file, and a count equal to rowCount would mean there was
        // none.
        int row = 0;
        while (row < model->rowCount() && model->index(row, Model::kColumnFileName).data().toString().isEmpty()) ++row;
        QVERIFY(row < model->rowCount());
        pane.m_treeviewDetails->SelectItemAndEnsureVisible(model->index(row, 0));
        QVERIFY(pane.m_buttonFileHistory->isEnabled());
        pane.m_buttonFileHistory->click();
        // Branch, repository and file, as the overridden dialog call noted them.
        QCOMPARE(pane.asked, (QStringList{"Main", "Main", "a.txt"}));
        CZQString path, branch;
        const CMOXEvent* event = pane.GetEventDetailsForIndex(model->index(row, 0), path, branch);
        QVERIFY(event);
        // The pane must hand over the record id of the very event selected, so the id is compared
        // with that of the event looked up again from the same row.
        QCOMPARE(pane.event, event->GetDBRecordID());
        QCOMPARE(ToQString(path), QStringLiteral("Main/a.txt"));
        // The context menu's View File History reaches the same handler; the
        // pane leaves no command without one (the base's do-nothing handlers
        // count: the pane hides those commands).
        QCOMPARE(tmoxqtest::CommandsWithoutHandler(*pane.GetListActions()), QStringList());
        // The notes of the click are dropped first. Otherwise the command's three texts would be
        // added to them and make six.
        pane.asked.clear();
        pane.GetListActions()->actionHistoryFileHistory->setEnabled(true);
        pane.GetListActions()->actionHistoryFileHistory->trigger();
        QCOMPARE(pane.asked, (QStringList{"Main", "Main", "a.txt"}));
    }

    // View Changelist opens the mainline's changelists with the event's
    // changelist selected; an event without one leaves the command off.
    void viewChangelistOfTheSelectedEvent() {
        // The extra line gives the seeded label changelist 7. Without it, as in the seeded test
        // above, the button stays off for the same event.
        Server server("changelist 7\n");
        QVERIFY2(server.ok, server.error().c_str());
        QStringList shown;
        // Takes the place of the window that would open, and notes the mainline and changelist
        // number it was asked for.
        MOXOpeners::Install<CMOXChangelistShower>(
            [&shown](CMOXClientDoc*, QWidget*, const CZQString& mainline, uint32_t changelist) {
                shown << ToQString(mainline) << QString::number(changelist);
                return true;
            });
        CMOXRepositoryHistoryPane pane(&server.doc, nullptr);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, nullptr));
        QCOMPARE(Column(pane, Model::kColumnUser), QStringList{"dave"});
        pane.m_treeviewDetails->SelectFirstRow();
        QVERIFY(pane.m_buttonViewChangelist->isEnabled());
        pane.m_buttonViewChangelist->click();
        // Removed before the test ends, because the handler holds a reference to the local list
        // shown.
        MOXOpeners::Install<CMOXChangelistShower>({});
        QCOMPARE(shown, (QStringList{"Main", "7"}));
    }

    void dateFilterLimitsWhatIsFetched() {
        // An event one hour old, reckoned from the present, so that it stays recent whenever the
        // test runs. The seeded label at 400000 seconds dates from January 1970.
        Server server("event Main Main 8 0 erin " + std::to_string(time(nullptr) - 3600) + " NOW - recent\n");
        QVERIFY2(server.ok, server.error().c_str());
        CMOXRepositoryHistoryPane pane(&server.doc, nullptr);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, nullptr));
        QCOMPARE(Sorted(Column(pane, Model::kColumnUser)), (QStringList{"dave", "erin"}));
        pane.m_checkFilterByDate->setChecked(true);
        QVERIFY(pane.m_comboFilterByDate->isEnabled());
        // The range chosen in the combo by default takes in the last hour and leaves out 1970, so
        // only erin's event comes back.
        QCOMPARE(Column(pane, Model::kColumnUser), QStringList{"erin"});
        pane.m_checkFilterByDate->setChecked(false);
        QCOMPARE(Column(pane, Model::kColumnUser).size(), 2);
    }

    void failuresShowOneBox_data() {
        QTest::addColumn<QString>("directives");
        QTest::addColumn<QString>("text");
        QTest::newRow("too many events")
            << "bulkevents 100000\n"
            << "Too many items to display. Please select a more restrictive date range.";
        // With pages of one event the seeded history needs several, so the refusal comes after a
        // first page has already arrived.
        QTest::newRow("a page refused") << "pagesize 1\nfaillaterpages\n"
                                        << "Error retrieving history: Page refused.";
    }
    void failuresShowOneBox() {
        QFETCH(QString, directives);
        QFETCH(QString, text);
        Server server(directives.toStdString());
        QVERIFY2(server.ok, server.error().c_str());
        CMOXRepositoryHistoryPane pane(&server.doc, nullptr);
        // With signals blocked, checking the box does not start a fetch of its own. The fetch
        // inside MessagesDuring is then the one that fails, and its box is the one counted.
        pane.m_checkIncludeFileHistory->blockSignals(true);
        pane.m_checkIncludeFileHistory->setChecked(true);
        pane.m_checkIncludeFileHistory->blockSignals(false);
        // The blocked signal would have told the controller about the option, so it is told
        // directly. Box and controller must agree before the history is fetched.
        pane.GetController().SetIncludeFileHistory(true);
        const QStringList boxes = tmoxqtest::MessagesDuring(
            [&] { pane.SetItemToHistory("Main", false, server.repository, nullptr); });
        QCOMPARE(boxes, QStringList{text});
        // The tree stays empty after either failure. Events from a first page that did arrive are
        // not left standing as if they were the whole history.
        QCOMPARE(pane.m_treeviewDetails->model()->rowCount(), 0);
    }
};

TMOX_QTEST_CLASS(CMOXRepositoryHistoryPaneTest)
#include "CMOXRepositoryHistoryPane_test.moc"
