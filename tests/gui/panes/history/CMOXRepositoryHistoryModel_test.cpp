// The repository history model, filter proxy and controller without a
// server: column texts, the user and action filters, sorts, the users and
// event types kept across loads, event paths, and the pane's column layout
// text read and written.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QListView>
#include <QtTest>
#include <memory>

#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/panes/history/CMOXRepositoryHistoryController.h"
#include "gui/panes/history/CMOXRepositoryHistoryPane.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventContainer.h"
#include "records/CMOXEventKinds.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "support/qt/QtTestMain.h"
#include "LayoutTexts.h"

namespace {

using Model = CMOXRepositoryHistoryModel;

// One event as plain test data. The version is text and the time is in seconds. A null branch
// means the event is built without a branch name, and a file id of kNo stands for an event without
// a file.
struct Row {
    int type;
    const char* user;
    const char* file;
    const char* version;
    long seconds;
    const char* comment;
    uint32_t fileId;
    const char* branch;  // of the branch kinds
};

// Builds the event first, then a container around it that holds the repository, file name and file
// id. Nothing is deleted here: the raw pointer goes back to the caller, which passes it on to a
// CMOXEventContainerList.
CMOXEventContainer* MakeContainer(const Row& row, const char* repository = "Main/Src") {
    CMOXEvent* event = CMOXEvent::ConstructEventOfType(static_cast<int16_t>(row.type));
    event->SetUserName(row.user);
    event->SetVersion(row.version);
    event->SetComment(row.comment);
    CVRDateTime when;
    when.SetDateTimeFromSeconds(row.seconds);
    event->SetTimestamp(when);
    // Skipped for a null branch, so rows of the other kinds never call SetBranchName. The branch
    // kinds share this one field, and the event type decides which branch column shows it.
    if (row.branch) event->SetBranchName(row.branch);
    auto* container = new CMOXEventContainer();
    container->SetEvent(event);
    container->SetRepository(repository);
    container->SetFileName(row.file);
    container->SetFileID(row.fileId);
    return container;
}

const uint32_t kNo = CMOXEventContainer::kNoID;

// The rows of the tables below: a repository label, check-ins and an add.
const Row kRows[] = {
    {kMOXEventLabeled, "dave", "", "0", 5000, "tagged\nfor\rrelease ", kNo, nullptr},
    {kMOXEventCheckedIn, "Bob", "a.c", "10", 4000, "second", 7, nullptr},
    {kMOXEventCheckedIn, "ann", "a.c", "9", 3000, "First", 7, nullptr},
    {kMOXEventAddedToRepository, "ann", "b.c", "1", 2000, "added", kNo, nullptr},
    {kMOXEventAddedToBranch, "bob", "c.c", "2", 1000, "branched", 8, "Dev"},
    {kMOXEventAddedFromBranch, "carl", "c.c", "3", 900, "merged", 8, "Rel"},
};

// A controller and a tree view joined without a document, filled with the given rows. The tests
// read the view's proxy, so what they see has already passed the filters and the sort.
class Fixture {
public:
    // The view must be registered before Load runs, because Load ends by calling through Proxy(),
    // which relies on the view already having the history proxy as its model.
    explicit Fixture(std::initializer_list<Row> rows) : controller(nullptr), view(nullptr, true) {
        controller.RegisterView(&view);
        Load(rows);
    }
    // Replaces the rows shown. The model is cleared first, yet the users and event types it has
    // collected stay, which seenUsersAndTypesStayAcrossLoads depends on.
    void Load(std::initializer_list<Row> rows) {
        // Numbered in order: the list keeps its containers by their ids.
        CMOXEventContainerList list;
        uint32_t id = 0;
        for (const Row& row : rows) {
            CMOXEventContainer* container = MakeContainer(row);
            // The increment comes first, so ids run 1, 2, 3 in the order of the rows, and 0 is not
            // given out.
            container->SetFirstID(++id);
            list.AddEventContainer(container);
        }
        controller.GetModel()->Clear();
        controller.GetModel()->AddEventsToModel(list);
        // Makes the proxy judge the new rows by the filters now set before a test counts them.
        Proxy()->InvalidateFilter();
    }
    // The cast gives null when the view has some other model or none. Callers here use the result
    // unchecked, so they need a registered view.
    CMOXRepositoryHistorySortFilterProxyModel* Proxy() {
        return qobject_cast<CMOXRepositoryHistorySortFilterProxyModel*>(view.model());
    }
    // Display texts in the proxy's row order: filtered rows are missing, and the order is that of
    // the last sort.
    QStringList Column(int column) {
        QStringList out;
        for (int row = 0; row < Proxy()->rowCount(); ++row) out << Proxy()->index(row, column).data().toString();
        return out;
    }
    // The -1 fills the place of a second sort column, so a test must not count on the order of
    // rows with equal keys.
    void SortBy(int column, Qt::SortOrder order) { view.Sort(column, order, -1, Qt::AscendingOrder); }

    // Declared before view, so it is built first and destroyed last: the view goes while the
    // controller it was registered with still exists.
    CMOXRepositoryHistoryController controller;
    CMOXTreeView view;
};

}  // namespace

namespace {

// Its widths marked as the pane's own (no divider dragged).
const QString kDefaultLayout = QStringLiteral("v_0;9999,0;0,100;1,100;2,100;3,100;4,100;5,100;6,300;Sort0,1;");

}  // namespace

// Each test builds its own model, controller or pane, so no filter, sort or remembered user passes
// from one to the next. The slots ending in _data feed the slot of the same name, one run per row.
class CMOXRepositoryHistoryModelTest : public QObject {
    Q_OBJECT

private slots:
    void headerTitles() {
        Model model;
        const char* titles[] = {"Timestamp", "User", "Repository Path", "File Name", "Version", "Action",
                                "Comments", "Changelist", "Destination Branch", "Source Branch", "Label"};
        QCOMPARE(model.columnCount(), 11);
        for (int column = 0; column < 11; ++column)
            QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), QString::fromUtf8(titles[column]));
        // The columns run from 0 to 10, so 11 is the first number past the end and must give an
        // invalid QVariant, not an empty title.
        QVERIFY(!model.headerData(11, Qt::Horizontal).isValid());
    }

    void columnTexts() {
        // The times are 5000, 1000 and 900, so with the newest first the rows stand as label,
        // branch add, merge. The expected lists below all follow that order.
        Fixture f{kRows[0], kRows[4], kRows[5]};
        f.SortBy(Model::kColumnTimestamp, Qt::DescendingOrder);
        // The label's comment is stored as "tagged\nfor\rrelease " with a trailing space. The
        // column turns the line feed and the carriage return into spaces and drops the space at
        // the end, so the text stays on one line.
        QCOMPARE(f.Column(Model::kColumnComments), (QStringList{"tagged for release", "branched", "merged"}));
        // The label was given version "0", which shows as empty text.
        QCOMPARE(f.Column(Model::kColumnVersion), (QStringList{"", "2", "3"}));
        // "Dev" and "Rel" were both set through SetBranchName. The add to a branch shows its name
        // as the destination, the add from a branch shows it as the source, and the other column
        // stays empty.
        QCOMPARE(f.Column(Model::kColumnDestinationBranch), (QStringList{"", "Dev", ""}));
        QCOMPARE(f.Column(Model::kColumnSourceBranch), (QStringList{"", "", "Rel"}));
        QCOMPARE(f.Column(Model::kColumnRepositoryPath), (QStringList{"Main/Src", "Main/Src", "Main/Src"}));
        QCOMPARE(f.Column(Model::kColumnAction).first(),
                 QString::fromUtf8(CMOXEvent::GetBasicDescription(kMOXEventLabeled, false)));
        const QModelIndex first = f.Proxy()->index(0, 0);
        // Beside the display text, the model hands out a non-null pointer under each of two user
        // roles for a row that has an event.
        QVERIFY(first.data(Qt::UserRole).value<void*>() != nullptr);
        QVERIFY(first.data(Qt::UserRole + 1).value<void*>() != nullptr);
        QVERIFY(!first.data(Qt::DecorationRole).isValid());
    }

    // The server's names show so that none passes for another: a file name
    // with a right-to-left override, a user with a line feed, a branch with
    // a C1 control.
    void namesShowEscaped() {
        // The bytes E2 80 AE are U+202E in UTF-8, and C2 85 are U+0085. A hex escape in a C++
        // literal takes in every hex digit after it, so the letter that follows must not be one of
        // a to f; here "t" and "v" end the escapes.
        const Row odd = {kMOXEventAddedToBranch, "ann\nbob", "evil\xE2\x80\xAEtxt.exe", "2", 1000, "c", 8,
                         "D\xC2\x85v"};
        Fixture f{odd};
        QCOMPARE(f.Column(Model::kColumnFileName), QStringList{"evil\\u{202E}txt.exe"});
        // A line feed takes the short form with two hex digits, while the two characters beyond
        // ASCII take the form with braces and four digits.
        QCOMPARE(f.Column(Model::kColumnUser), QStringList{"ann\\x0Abob"});
        QCOMPARE(f.Column(Model::kColumnDestinationBranch), QStringList{"D\\u{0085}v"});
    }

    // The user list holds the names as the user column shows them, and the
    // filter by a listed name keeps that name's rows alone: names with a
    // right-to-left override and a line feed beside a plain one.
    void userListAndFilterTakeTheShownNames() {
        // The versions 1, 2 and 3 number the rows, so that the filter loop can tell which row
        // survived.
        const Row rows[] = {{kMOXEventCheckedIn, "ev\xE2\x80\xAEil", "a.c", "1", 1000, "c", 7, nullptr},
                            {kMOXEventCheckedIn, "ann\nbob", "a.c", "2", 2000, "c", 7, nullptr},
                            {kMOXEventCheckedIn, "ann", "a.c", "3", 3000, "c", 7, nullptr}};
        Fixture f{rows[0], rows[1], rows[2]};
        const QStringList users = f.controller.GetModel()->GetUserList();
        // The order is that of the rows, so entry i belongs to version i + 1. The loop relies on
        // this.
        QCOMPARE(users, (QStringList{"ev\\u{202E}il", "ann\\x0Abob", "ann"}));
        for (int i = 0; i < users.size(); ++i) {
            // Filtering by "ann" must leave out "ann\x0Abob", so the whole shown name has to
            // match, not just its beginning.
            QVERIFY(f.controller.SetFilterByUserForView(&f.view, users[i]));
            QCOMPARE(f.Column(Model::kColumnVersion), QStringList{QString::number(i + 1)});
        }
    }

    void rowWithoutEventIsEmptyAndPassesActionFilters() {
        // Fixture has no default constructor, so the empty braces call the initializer_list
        // constructor with no rows. The view still gets its proxy.
        Fixture f{};
        CMOXEventContainerList list;
        auto* bare = new CMOXEventContainer();
        bare->SetRepository("Main/Src");
        list.AddEventContainer(bare);
        f.controller.GetModel()->AddEventsToModel(list);
        // These are the three sorts of action filter: -1 for all actions, 0 for changed file
        // contents, and a single event type. A row without an event has no type to compare and
        // passes each of them.
        for (int action : {-1, 0, int(kMOXEventLabeled)}) {
            f.controller.SetFilterByActionForView(&f.view, action);
            QCOMPARE(f.Proxy()->rowCount(), 1);
        }
        // The container does have a repository, but without an event the column shows nothing of
        // it.
        QCOMPARE(f.Column(Model::kColumnRepositoryPath), QStringList{QString()});
        CZQString path, branch;
        QVERIFY(!f.controller.GetEventDetailsForIndex(f.Proxy()->index(0, 0), path, branch));
        QVERIFY(!f.controller.GetEventForIndex(f.Proxy()->index(0, 0)));
    }

    void userFilter_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("rows");
        // "All Users" spelled exactly so and the empty text both switch the filter off. Other text
        // is taken as a user name, which is why "all users" in lower case finds nobody.
        QTest::newRow("All Users") << "All Users" << 6;
        QTest::newRow("empty") << "" << 6;
        // Names match in any case: "BOB" finds the check-in by "Bob" and the branch add by "bob",
        // hence 2.
        QTest::newRow("other case") << "BOB" << 2;
        QTest::newRow("exact") << "ann" << 2;
        QTest::newRow("nobody") << "zed" << 0;
        QTest::newRow("all users in other case filters by name") << "all users" << 0;
    }
    void userFilter() {
        QFETCH(QString, user);
        QFETCH(int, rows);
        Fixture f{kRows[0], kRows[1], kRows[2], kRows[3], kRows[4], kRows[5]};
        // The result tells that the view has a filter to set, not that some row matched: it is
        // true for "zed" too, which leaves 0 rows.
        QVERIFY(f.controller.SetFilterByUserForView(&f.view, user));
        QCOMPARE(f.Proxy()->rowCount(), rows);
    }

    void actionFilter_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("users");
        // The users are listed newest first, because the test sorts by descending time before
        // comparing. "Bob" and "bob" differ here, as this is the shown spelling.
        QTest::newRow("all") << -1 << QStringList{"dave", "Bob", "ann", "ann", "bob", "carl"};
        // File changes with a file id: the label, the add without a file id
        // and the branch add are left out.
        QTest::newRow("file contents changed") << 0 << QStringList{"Bob", "ann", "carl"};
        QTest::newRow("check-ins") << int(kMOXEventCheckedIn) << QStringList{"Bob", "ann"};
        QTest::newRow("labels") << int(kMOXEventLabeled) << QStringList{"dave"};
        // A type that no row has leaves an empty list, while the setter still returns true.
        QTest::newRow("none of this type") << int(kMOXEventDeleted) << QStringList{};
    }
    void actionFilter() {
        QFETCH(int, action);
        QFETCH(QStringList, users);
        Fixture f{kRows[0], kRows[1], kRows[2], kRows[3], kRows[4], kRows[5]};
        QVERIFY(f.controller.SetFilterByActionForView(&f.view, action));
        f.SortBy(Model::kColumnTimestamp, Qt::DescendingOrder);
        QCOMPARE(f.Column(Model::kColumnUser), users);
    }

    // This view was never registered, so it has no history proxy to take a filter. The setters
    // must answer false, and do the same for a null view, rather than reach through a missing
    // proxy.
    void settersWithoutHistoryProxyChangeNothing() {
        CMOXRepositoryHistoryController controller(nullptr);
        CMOXTreeView view(nullptr, true);
        QVERIFY(!controller.SetFilterByUserForView(&view, "ann"));
        QVERIFY(!controller.SetFilterByActionForView(&view, 4));
        QVERIFY(!controller.SetFilterByUserForView(nullptr, "ann"));
        QListView list;
        // A QListView is not the kind of view the controller serves: registering it is refused
        // without an error, and it does not count as registered afterwards.
        controller.RegisterView(&list);
        QVERIFY(!controller.IsViewRegistered(&list));
        QCOMPARE(controller.UpdateDataForView(&view), QModelIndex());
    }

    void sorts_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("ascending");
        // As text, "10" would come before "2". Compared as numbers it comes last, and the label's
        // blank version comes first.
        QTest::newRow("version as integer") << int(Model::kColumnVersion) << QStringList{"", "1", "2", "3", "9", "10"};
        // If case counted, "First" would stand ahead of the lower-case comments. Here it falls
        // between "branched" and "merged".
        QTest::newRow("comments ignoring case")
            << int(Model::kColumnComments)
            << QStringList{"added", "branched", "First", "merged", "second", "tagged for release"};
        QTest::newRow("user ignoring case") << int(Model::kColumnUser)
                                            << QStringList{"ann", "ann", "Bob", "bob", "carl", "dave"};
    }
    void sorts() {
        QFETCH(int, column);
        QFETCH(QStringList, ascending);
        Fixture f{kRows[0], kRows[1], kRows[2], kRows[3], kRows[4], kRows[5]};
        f.SortBy(column, Qt::AscendingOrder);
        // Both sides are put in lower case, so "Bob" and "bob" may swap places without failing the
        // run.
        QStringList got = f.Column(column);
        // Equal keys may come in either order.
        QCOMPARE(got.join('|').toLower(), ascending.join('|').toLower());
    }

    void timestampSortsByTime() {
        // Loaded out of order, with times 2000, 5000, 900 and 4000. Ascending order must give 900,
        // 2000, 4000, 5000, which is carl, ann, Bob, dave.
        Fixture f{kRows[3], kRows[0], kRows[5], kRows[1]};
        f.SortBy(Model::kColumnTimestamp, Qt::AscendingOrder);
        QCOMPARE(f.Column(Model::kColumnUser), (QStringList{"carl", "ann", "Bob", "dave"}));
    }

    void seenUsersAndTypesStayAcrossLoads() {
        Fixture f{kRows[0], kRows[1], kRows[2]};
        // Taken from the last container to the first, each put in front.
        QCOMPARE(f.controller.GetModel()->GetUserList(), (QStringList{"dave", "Bob", "ann"}));
        // The one new row is by "bob", already known as "Bob". Names are compared without regard
        // to case, so the list does not grow and the first spelling stays.
        f.Load({kRows[4]});
        QCOMPARE(f.Proxy()->rowCount(), 1);
        QStringList users;
        f.controller.GetFilterableUsersForView(&f.view, users);
        QCOMPARE(users, (QStringList{"dave", "Bob", "ann"}));
        QList<int> types;
        f.controller.GetFilterableActionsForView(&f.view, types);
        // The first load puts the check-in in front, then the label ahead of it; the second
        // check-in adds nothing. The second load puts the branch add ahead of both.
        QCOMPARE(types, (QList<int>{kMOXEventAddedToBranch, kMOXEventLabeled, kMOXEventCheckedIn}));
    }

    void eventPaths() {
        Fixture f{kRows[0], kRows[1]};
        f.SortBy(Model::kColumnTimestamp, Qt::DescendingOrder);
        // Neither row has a branch of its own, so the "Dev" given here is the branch that both
        // rows are expected to report.
        f.controller.SetHistoryItem("Main", "Dev", nullptr);
        const struct {
            int row;
            const char* path;
        } cases[] = {{0, "Main/Src"}, {1, "Main/Src/a.c"}};
        // The label has no file name, so its path is the repository alone with no slash at the
        // end. The check-in's path joins repository and file name with one slash.
        for (const auto& c : cases) {
            CZQString path, branch;
            QVERIFY(f.controller.GetEventDetailsForIndex(f.Proxy()->index(c.row, 0), path, branch));
            QCOMPARE(ToQString(path), QString::fromUtf8(c.path));
            QCOMPARE(ToQString(branch), QStringLiteral("Dev"));
        }
    }

    // The layout text the pane keeps per server, read and written.
    void columnState_data() {
        // After the marker "v_0;" come pairs of column and width in the order shown, then a Sort
        // part with column and order, where 0 is ascending and 1 descending. A second Sort part
        // gives the secondary sort, and the pair 9999,0 marks fitted widths.
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept");
        const QString defaults = kDefaultLayout;
        QTest::newRow("example") << "v_0;0,120;1,80;5,90;Sort0,1;" << "v_0;0,120;1,80;5,90;Sort0,1;";
        QTest::newRow("reordered with secondary") << "v_0;5,90;0,120;Sort5,0;Sort0,1;"
                                                  << "v_0;5,90;0,120;Sort5,0;Sort0,1;";
        QTest::newRow("last column") << "v_0;10,70;Sort10,0;" << "v_0;10,70;Sort10,0;";
        // Only the bad pair is dropped: column 11 does not exist, while 1,60 and the sort are
        // kept.
        QTest::newRow("column past the last skipped") << "v_0;11,70;1,60;Sort1,0;" << "v_0;1,60;Sort1,0;";
        // ",70" lacks its column and "2," its width, so both go. The complete pair 3,50 stays.
        QTest::newRow("empty parts skipped") << "v_0;,70;2,;3,50;Sort3,1;" << "v_0;3,50;Sort3,1;";
        // The given order is replaced along with the column: ascending 0 after -1 still becomes
        // 0,1, the same sort as when the part is missing.
        QTest::newRow("primary -1 is time, newest first") << "v_0;1,60;Sort-1,0;" << "v_0;1,60;Sort0,1;";
        QTest::newRow("no sort part") << "v_0;1,60;" << "v_0;1,60;Sort0,1;";
        QTest::newRow("empty: defaults") << "" << defaults;
        QTest::newRow("other version: defaults") << "v_1;0,120;Sort0,1;" << defaults;
        QTest::newRow("marker in other case: defaults") << "V_0;0,120;Sort0,1;" << defaults;
        QTest::newRow("marker alone: defaults") << "v_0;" << defaults;
        QTest::newRow("unreadable: defaults") << "garbage" << defaults;
        // Widths the pane fitted itself: the columns and sort kept, the
        // widths fitted again from the defaults.
        QTest::newRow("fitted widths") << "v_0;9999,0;1,40;6,40;Sort1,0;" << "v_0;9999,0;1,100;6,300;Sort1,0;";
    }
    void columnState() {
        QFETCH(QString, given);
        QFETCH(QString, kept);
        CMOXClientDoc doc(true);
        // Set before the pane is built, because the pane takes its layout from the document's
        // settings while it is being constructed.
        doc.GetSettings().repoHistoryColumnSettings = CZQStringFromQString(given);
        {
            // The pane lives in its own block, so that its destructor has written the layout back
            // before the settings are read again. The document must outlive it for that.
            CMOXRepositoryHistoryPane pane(&doc, nullptr);
            // Fitted widths (the defaults') are widened to their titles.
            if (VRQt_MarksFittedWidths(kept.mid(4)))
                QVERIFY2(IsDefaultLayoutWidened(ToQString(pane.GetColumnState()), kept),
                         qPrintable(ToQString(pane.GetColumnState())));
            else
                QCOMPARE(ToQString(pane.GetColumnState()), kept);
        }
        // Saved when the pane goes.
        const QString saved = ToQString(doc.GetSettings().repoHistoryColumnSettings);
        // mid(4) cuts off the four characters of "v_0;", leaving the pairs for the check.
        if (VRQt_MarksFittedWidths(kept.mid(4)))
            QVERIFY2(IsDefaultLayoutWidened(saved, kept), qPrintable(saved));
        else
            QCOMPARE(saved, kept);
    }

    // The header menu's entries show and hide columns; hiding the sort
    // column moves the sort to the first other column shown.
    void columnMenuEntries() {
        CMOXRepositoryHistoryPane pane(nullptr, nullptr);
        QHeaderView* header = pane.m_treeviewDetails->header();
        QAction* changelist = pane.GetColumnActions()->actionHistoryColChangelist;
        // The slot learns which column is meant from the action's data, and whether to show or
        // hide it from the checked state. Both must be set before the slot is called.
        changelist->setData(int(Model::kColumnChangelist));
        changelist->setChecked(true);
        // Called directly, because setChecked does not emit triggered.
        pane.slotCustomColumnActionClicked(changelist);
        QVERIFY(pane.IsDetailsColumnVisible(Model::kColumnChangelist));
        QCOMPARE(header->sectionSize(Model::kColumnChangelist), 100);
        QVERIFY(header->stretchLastSection());

        QAction* timestamp = pane.GetColumnActions()->actionHistoryColTimestamp;
        timestamp->setData(int(Model::kColumnTimestamp));
        timestamp->setChecked(false);
        pane.slotCustomColumnActionClicked(timestamp);
        QVERIFY(!pane.IsDetailsColumnVisible(Model::kColumnTimestamp));
        // The default sort is by time, newest first. With that column hidden, the sort goes to
        // User, the next one shown, and the descending order carries over.
        QCOMPARE(pane.m_treeviewDetails->GetSortHeader()->m_primarySortCol, int(Model::kColumnUser));
        QCOMPARE(pane.m_treeviewDetails->GetSortHeader()->m_primarySortOrder, Qt::DescendingOrder);
        // Numbers on either side of the range 0 to 10 are answered with false.
        QVERIFY(!pane.IsDetailsColumnVisible(-1));
        QVERIFY(!pane.IsDetailsColumnVisible(11));
    }

    // Only the repository's commands are offered; file-only controls hide.
    void repositoryControlsOnly() {
        CMOXRepositoryHistoryPane pane(nullptr, nullptr);
        QStringList visible;
        // A QAction keeps its own visible flag, so the menu need not be open. The texts still hold
        // the & of their shortcut letters.
        for (QAction* action : pane.GetListMenu()->actions())
            if (action->isVisible()) visible << action->text();
        QCOMPARE(visible, (QStringList{"De&tails", "View &Changelist", "View &File History"}));
        // The casts give the list one element type, which the loop needs for its mix of buttons
        // and combo box. isHidden is asked because the pane itself is never shown, so isVisible
        // would be false for any child.
        for (QWidget* widget : {static_cast<QWidget*>(pane.m_buttonDiff), static_cast<QWidget*>(pane.m_buttonGet),
                                static_cast<QWidget*>(pane.m_buttonSelectVersion),
                                static_cast<QWidget*>(pane.m_comboAdditionalEvents)})
            QVERIFY(widget->isHidden());
        pane.SetIsHistoryOfRemovedItem(true);
        QVERIFY(pane.m_buttonFileHistory->isHidden());
        QVERIFY(pane.m_checkIncludeFileHistory->isHidden());
        pane.SetIsHistoryOfRemovedItem(false);
        QVERIFY(!pane.m_checkListRecursively->isHidden());
        QCOMPARE(pane.m_comboFilterUser->currentText(), QStringLiteral("All Users"));
        QCOMPARE(pane.m_comboFilterAction->currentText(), QStringLiteral("All Actions"));
        // Without a document and a repository object there is nothing to fetch, and the call must
        // report failure.
        QVERIFY(!pane.SetItemToHistory("Main", false, nullptr, nullptr));
    }
};

TMOX_QTEST_CLASS(CMOXRepositoryHistoryModelTest)
#include "CMOXRepositoryHistoryModel_test.moc"
