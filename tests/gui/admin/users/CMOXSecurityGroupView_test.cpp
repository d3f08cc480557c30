// The security groups window from the main window's Security Groups command
// through the devserver, with its security group dialog: listing, adding,
// editing members, commands and repository entries, duplicating, deleting
// with one delete refused, an outage boxed once; the dialog's modes, its
// permission rules, the members the cached users lack, a save answered with
// 112, navigation and the remembered layout.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTimer>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/users/CMOXEditSecurityGroupDlg.h"
#include "gui/admin/users/CMOXSecurityGroupView.h"
#include "gui/admin/users/CMOXUserView.h"
#include "gui/browse/CMOXBranchRepoBrowser.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/widgets/CVRTextEdit.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXSecurity.h"
#include "records/CMOXSecurityGroup.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/CommandTables.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/UsersWindowTest.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;
using userswindowtest::LogIn;

// Branch id under which the entries of the dialog's repository page are looked up. Entries of the
// branch page are looked up under branch 0, so one path such as Demo/src can have an entry under
// each.
constexpr uint32_t kAllBranches = 0xFFFFFFFEu;

// Goes through the menu action as a user would, then asks the main window for the view. The cast
// gives null when no such window came up, so callers check the pointer before using it.
CMOXSecurityGroupView* OpenGroups(CMOXDocWindow& window) {
    window.GetActions().actionSecurityGroups->m_pMenuAction->trigger();
    return qobject_cast<CMOXSecurityGroupView*>(window.GetSecurityGroupView());
}

// Finds hidden rows too, which the search test needs to ask whether a row is hidden. The item
// belongs to the tree, so callers look it up again after a refresh and do not keep the pointer.
QTreeWidgetItem* RowOf(CMOXSecurityGroupView& view, const QString& name) {
    for (int i = 0; i < view.m_tree->topLevelItemCount(); ++i)
        if (view.m_tree->topLevelItem(i)->text(0) == name)
            return view.m_tree->topLevelItem(i);
    // No row has this name. Select turns this into false.
    return nullptr;
}

// The names are in row order and unsorted, so comparing them with a list also checks how the
// window sorts its groups. Rows hidden by a search are included.
QStringList GroupNames(CMOXSecurityGroupView& view) {
    QStringList names;
    for (int i = 0; i < view.m_tree->topLevelItemCount(); ++i)
        names << view.m_tree->topLevelItem(i)->text(0);
    return names;
}

// Leaves exactly the named rows selected. It gives up at the first name without a row, and the
// names before that one stay selected, so a false result must end the test.
bool Select(CMOXSecurityGroupView& view, const QStringList& names) {
    view.m_tree->clearSelection();
    bool first = true;
    for (const QString& name : names) {
        QTreeWidgetItem* row = RowOf(view, name);
        if (!row) return false;
        // Only the first name becomes the current row, before any other row is selected. In a tree
        // with extended selection setCurrentItem drops the earlier selection, so calling it for a
        // later name would undo the ones before.
        if (first) view.m_tree->setCurrentItem(row);
        first = false;
        row->setSelected(true);
    }
    return true;
}

// The server's detail of the group (null when it has none).
std::unique_ptr<CMOXSecurityGroupDetail> ServerGroup(CMOXDocWindow& window, const char* name) {
    // Asks the server itself, so the tests compare what was really saved and not what the window
    // or its cache shows. The result is also null when there is no connection or the request
    // fails.
    CMOXComms* comms = window.Comms();
    if (!comms || comms->ServerConnect(false) != 0) return nullptr;
    // Both pointers start as null because they are deleted or owned below whatever the status is.
    CMOXSecurityGroupDetail* detail = nullptr;
    CMOXBranchesWithSpecificSecurity* branches = nullptr;
    bool specific = false;
    const uint8_t status = comms->GetSecurityGroupDetail(CZQString(name), detail, branches, specific, false, false);
    delete branches;
    comms->ServerDisconnect(false);
    // The detail is owned before the status is looked at, so one that came with an error status is
    // freed as well.
    std::unique_ptr<CMOXSecurityGroupDetail> owned(detail);
    // The explicit move is needed because a name inside a conditional expression is not moved
    // implicitly on return, and a unique_ptr cannot be copied.
    return status == 0 ? std::move(owned) : nullptr;
}

// The array counts from 1, so the last index is GetCount() itself. With an empty array the loop
// does not run and the answer is false.
bool HasId(const CAdvDynamicArray& ids, uint32_t id) {
    for (uint32_t i = 1; i <= ids.GetCount(); ++i)
        if (ids.GetUInt32At(i) == id) return true;
    return false;
}

// Gives null when the group has no entry for this branch and path. That differs from an entry
// whose permission bits are 0, and the tests check the two cases apart. The detail should outlive
// the use of the pointer.
const CMOXSecurityGroupDetail::CSecurityOverride* EntryOf(const CMOXSecurityGroupDetail& detail, uint32_t branch,
                                                          const char* path) {
    return detail.GetOverrides().GetOverride(branch, CZQString(path), false);
}

// Hidden rows are left out, so this tells which users the dialog offers. The texts are sorted, so
// unlike GroupNames it says nothing about the order of the rows.
QStringList TreeTexts(QTreeWidget* tree) {
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (!tree->topLevelItem(i)->isHidden()) texts << tree->topLevelItem(i)->text(0);
    texts.sort();
    return texts;
}

// Selects by the first column's text. Without a match the tree is left with no selection, so the
// button clicked next has nobody to move and the later member checks fail.
void SelectIn(QTreeWidget* tree, const QString& text) {
    tree->clearSelection();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text) {
            tree->setCurrentItem(tree->topLevelItem(i));
            tree->topLevelItem(i)->setSelected(true);
        }
}

// The result is null for a row outside the list or an item of another class. Callers use it at
// once without a check, so the row must be a listed one.
CMOXSecurityListWidgetItem* ItemOf(QListWidget* list, int row) {
    return dynamic_cast<CMOXSecurityListWidgetItem*>(list->item(row));
}

// Works through the list's selection, so the dialog's own handling fills the command list. The old
// selection is dropped only once the name is found, and an unknown name changes nothing.
void ChooseCategory(CMOXEditSecurityGroupDlg& d, const QString& name) {
    for (int i = 0; i < d.m_plistboxCategory->count(); ++i)
        if (d.m_plistboxCategory->item(i)->text() == name) {
            d.m_plistboxCategory->clearSelection();
            d.m_plistboxCategory->item(i)->setSelected(true);
        }
}

// The branch model filled at once, as the pickers and branch rows need it.
void LoadBranches(CMOXDocWindow& window) {
    // The synchronous switch is set before the refresh it has to govern. The pickers choose the
    // Demo branch soon after, so its data must be there when this function returns.
    window.AsyncCommsManager()->UpdateAsyncCommsConnectionInfo();
    window.ClientCache()->Part<CMOXBranchRepoFileModelManager>().SetForceSynchronousFetch(true);
    window.ClientCache()->Part<CMOXBranchRepoFileModelManager>().RefreshAllBranches();
}

// The picker of a repository of the mainline Demo, for all its branches.
tmoxqtest::Step PickRepository(const char* path) {
    // The path is captured as a pointer and read only when the picker opens, so the text must live
    // until then. The callers pass string literals.
    return On<CMOXBranchRepoBrowser>([path](CMOXBranchRepoBrowser& picker) {
        picker.SetCurrentBranch(CZQString("Demo"), CZQString("Demo"));
        picker.SetCurrentRepository(CZQString(path));
        // The result of the wait for activation is dropped, so a desktop that does not activate
        // the window does not fail the step at this point.
        picker.activateWindow();
        (void)QTest::qWaitForWindowActive(&picker);
        picker.accept();
    });
}

// The list requests (users 1541, groups 1544) the record holds after its
// first skip lines, in the order they came.
QList<int> ListRequestsAfter(const QString& record, int skip) {
    // Reads the whole file anew at each call. A record that cannot be opened gives an empty list,
    // the same as one without list requests.
    QFile file(record);
    QList<int> types;
    if (!file.open(QIODevice::ReadOnly)) return types;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (int i = skip; i < lines.size(); ++i) {
        // The request type is the number before the first blank of a line. The piece after the
        // last newline is empty and converts to 0, which matches neither type.
        const int type = lines[i].left(lines[i].indexOf(' ')).toInt();
        if (type == 1541 || type == 1544) types << type;
    }
    return types;
}

// The result serves as the skip of ListRequestsAfter. With 12 complete lines recorded, indexes 0
// to 11 are skipped and reading starts at index 12, the first line written later. A record that
// cannot be opened counts as 0.
int RecordedLines(const QString& record) {
    QFile file(record);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
}

}  // namespace

// A test that needs a server starts its own, so groups added or deleted in one test are not seen
// by the next. Where a test declares both, the server comes before the main window, so the window
// is destroyed first.
class CMOXSecurityGroupViewTest : public QObject {
    Q_OBJECT

private slots:
    // The main window builds its list windows through makers registered by dialog type, so both
    // makers are registered once here, before any test opens the users or groups window.
    void initTestCase() {
        MOXLoadAllResources();
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_UserListWindow, &CMOXUserView::Make);
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_SecurityGroupListWindow, &CMOXSecurityGroupView::Make);
    }

    // From the command: the seeded group listed with its commands; Add
    // (blank and taken names refused first), Edit of members, commands and
    // a repository entry, Duplicate, and a delete of two groups of which
    // the second is refused.
    void addEditDuplicateDelete() {
        // The parts of this test build on each other: Testers is added first, Reviewers is edited
        // and then copied, and the delete at the end takes the copy and Testers.
        tmoxtest::DevServer server;
        // The fault given at the start comes into play only at the end, where it makes the server
        // refuse one of the two deletes.
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "error-type=1543:1"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        CMOXSecurityGroupView* view = OpenGroups(window);
        QVERIFY(view);
        QCOMPARE(view->windowTitle(), QString("Security Groups"));
        // One group is seeded, so the later name lists show exactly what the test added.
        QCOMPARE(GroupNames(*view), QStringList{"Reviewers"});
        QTreeWidgetItem* reviewers = RowOf(*view, "Reviewers");
        QCOMPARE(reviewers->text(1), QString("Reads and reviews"));
        // The third column names more than one permission, joined by ", ".
        QVERIFY(reviewers->text(2).contains(", "));
        QVERIFY(view->m_buttonAdd->isEnabled());
        // Nothing is selected yet. Edit and Duplicate need a group to work on, while Add does not.
        QVERIFY(!view->m_buttonEdit->isEnabled() && !view->m_buttonDuplicate->isEnabled());

        // Add: a blank name, a taken one in other letter case, then a group
        // with Dana and every "Admin" command.
        QStringList adminIds;
        // A refused name leaves the dialog open, so a single step can try all three names in a
        // row. The texts of the refusals are collected by the driver and checked after the dialog
        // has closed.
        Driver add({On<CMOXEditSecurityGroupDlg>([&](CMOXEditSecurityGroupDlg& d) {
            QCOMPARE(d.windowTitle(), QString("Add Security Group"));
            QVERIFY(d.buttonPrevious->isHidden());
            d.m_peditName->setText("   ");
            d.accept();
            // The listed group is "Reviewers", so this clash shows only if names are compared
            // without regard to letter case.
            d.m_peditName->setText("REVIEWERS");
            d.accept();
            d.m_peditName->setText("Testers");
            d.m_peditDescription->setText("Tests builds");
            d.m_editNotes->setPlainText("new");
            SelectIn(d.m_ptreeUsers, "Dana");
            d.m_pbuttonAddUser->click();
            ChooseCategory(d, "Admin");
            // The ids are read from the list right after the click, so the expected set follows
            // what the dialog offers for the category and needs no fixed numbers.
            d.m_pbuttonEnableAllCommands->click();
            for (int i = 0; i < d.m_plistboxCommand->count(); ++i)
                adminIds << QString::number(ItemOf(d.m_plistboxCommand, i)->GetValue());
            d.accept();
        })});
        // The dialog is modal, so the click returns only after the step has accepted it, and the
        // checks below see the finished state.
        const QStringList told = add.Run([&] { view->m_buttonAdd->click(); });
        QVERIFY(add.Done());
        QCOMPARE(told, (QStringList{"The name field cannot be blank.",
                                    "The security group name already exists, please choose another."}));
        QCOMPARE(GroupNames(*view), (QStringList{"Reviewers", "Testers"}));
        std::unique_ptr<CMOXSecurityGroupDetail> testers = ServerGroup(window, "Testers");
        QVERIFY(testers);
        QCOMPARE(ToQString(testers->m_description), QString("Tests builds"));
        QCOMPARE(ToQString(testers->m_notes), QString("new"));
        QCOMPARE(testers->GetUserIds().GetCount(), 1u);
        QVERIFY(HasId(testers->GetUserIds(), 4));  // Dana
        QVERIFY(!adminIds.isEmpty());
        // Equal counts alone would let a wrong id pass, and finding each id alone would let an
        // extra one pass. Both checks together make the two sets the same.
        QCOMPARE(testers->GetCommandIds().GetCount(), static_cast<uint32_t>(adminIds.size()));
        for (const QString& id : adminIds) QVERIFY(HasId(testers->GetCommandIds(), id.toUInt()));

        // Edit Reviewers: Carl leaves, one Files command is revoked, the
        // repository entry loses "View Repository List".
        QVERIFY(Select(*view, {"Reviewers"}));
        QVERIFY(view->m_buttonEdit->isEnabled() && view->m_buttonDuplicate->isEnabled());
        QString repoSecurity;
        Driver edit({On<CMOXEditSecurityGroupDlg>([&](CMOXEditSecurityGroupDlg& d) {
            QCOMPARE(d.windowTitle(), QString("Edit Security Group"));
            QCOMPARE(TreeTexts(d.m_ptreeMemberUsers), QStringList{"Carl"});
            SelectIn(d.m_ptreeMemberUsers, "Carl");
            d.m_pbuttonRemoveUser->click();
            QCOMPARE(d.m_listRepoList->topLevelItemCount(), 1);
            QCOMPARE(d.m_listRepoList->topLevelItem(0)->text(0), QString("Demo/src"));
            // Item 0 is "View Repository List". Revoking it takes the other permissions with it,
            // which is why the row's text is expected to become "None".
            d.slotRepoCommandListItemClicked(d.m_listRepoSecurity->item(0));
            // Copied while the dialog is open, as its rows cannot be read after it has closed.
            repoSecurity = d.m_listRepoList->topLevelItem(0)->text(1);
            d.accept();
        })});
        QVERIFY(edit.Run([&] { view->m_buttonEdit->click(); }).isEmpty());
        QVERIFY(edit.Done());
        QCOMPARE(repoSecurity, QString("None"));
        std::unique_ptr<CMOXSecurityGroupDetail> edited = ServerGroup(window, "Reviewers");
        QVERIFY(edited);
        // Carl was the one member, so removing him leaves the group with none.
        QCOMPARE(edited->GetUserIds().GetCount(), 0u);
        const auto* src = EntryOf(*edited, kAllBranches, "Demo/src");
        QVERIFY(src);
        // The entry is kept with no bits set. Taking away all permissions for a repository is not
        // the same as removing its entry from the group.
        QCOMPARE(src->m_permissions.GetBits(), 0u);
        QVERIFY(EntryOf(*edited, 0, "Demo/docs"));  // the branch entry stays
        // The window has refreshed its list after the edit, and the group must still be selected
        // in it.
        QVERIFY(RowOf(*view, "Reviewers")->isSelected());

        // Duplicate: the server names the copy.
        QVERIFY(Select(*view, {"Reviewers"}));
        // No driver is needed because duplicating opens no dialog. The copy's name sorts before
        // the other two, so it becomes the first row.
        view->m_buttonDuplicate->click();
        QCOMPARE(GroupNames(*view), (QStringList{"Copy of Reviewers", "Reviewers", "Testers"}));
        // Duplicate works on one group at a time, so a selection of two turns the button off.
        QVERIFY(Select(*view, {"Reviewers", "Testers"}));
        QVERIFY(!view->m_buttonDuplicate->isEnabled());

        // Delete two: the first goes, the second is refused and told.
        QVERIFY(Select(*view, {"Copy of Reviewers", "Testers"}));
        // One answer is enough for the question. The refusal that follows is only told, and its
        // text is collected too.
        Driver remove({Answer("&Yes")});
        const QStringList asked = remove.Run([&] { view->m_buttonDelete->click(); });
        QVERIFY(remove.Done());
        // The first text is the question and the second is the refusal of one delete.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0], QString("Are you sure you want to delete the selected security groups?\n"
                                   "There is no undo available."));
        // Three groups less the one that was deleted leave two. A refused delete does not take its
        // row out of the list.
        QCOMPARE(GroupNames(*view).size(), 2);
        QVERIFY(GroupNames(*view).contains("Reviewers"));
        // The refused delete must not leave refreshing switched off for the rest of the session.
        QVERIFY(window.IsRefreshAllowed());

        // "No" deletes nothing.
        QVERIFY(Select(*view, {"Reviewers"}));
        Driver keep({Answer("&No")});
        keep.Run([&] { view->m_buttonDelete->click(); });
        QVERIFY(GroupNames(*view).contains("Reviewers"));
    }

    // The server gone while the window still holds its connection: a
    // delete of three groups tells the outage in one box (the two other
    // deletes and the refresh after them show none); a Duplicate that
    // told it first leaves the delete of three without a box of its own.
    void anOutageIsBoxedOnce() {
        // The box counts leave out the delete question itself. In the first row the delete has to
        // tell the outage. In the second the duplicate has told it already, so the delete adds no
        // box.
        const struct {
            const char* name;
            bool duplicateFirst;
            int duplicateBoxes, deleteBoxes;
        } rows[] = {
            {"delete three", false, 0, 1},
            {"duplicate, then delete three", true, 1, 0},
        };
        for (const auto& row : rows) {
            tmoxtest::DevServer server;
            // The two extra groups join the seeded Reviewers, which makes the three that are
            // deleted together.
            QVERIFY2(mainwintest::StartServer(server, {"--line", "group Testers - -", "--line", "group Builders - -"}),
                     server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            CMOXDocWindow window;
            QVERIFY2(LogIn(window), row.name);
            CMOXSecurityGroupView* view = OpenGroups(window);
            QVERIFY2(view, row.name);
            const QStringList groups = GroupNames(*view);
            QVERIFY2(groups.size() == 3, qPrintable(groups.join(",")));
            // The outage state is one shared instance that outlives the windows of a row. It is
            // ended before and after each row, since an outage already told in one row would keep
            // the box of the next from showing.
            CMOXServerOutage& outage = CMOXServerOutage::Instance();
            outage.End();
            CMOXComms* comms = window.Comms();
            // The connection is opened while the server still runs, and the server is stopped
            // after it. In the other order the connect itself would fail and the test would not
            // cover a connection lost in use.
            QVERIFY2(comms && comms->ServerConnect(false) == 0, row.name);
            server.Stop();
            if (row.duplicateFirst) {
                QVERIFY2(Select(*view, {"Reviewers"}), row.name);
                // The driver has no steps, yet it still collects the text of the box that tells
                // the outage.
                Driver duplicate({});
                const QStringList told = duplicate.Run([&] { view->m_buttonDuplicate->click(); });
                QVERIFY2(told.size() == row.duplicateBoxes, qPrintable(QString(row.name) + ": " + told.join(" / ")));
                // The failed duplicate must neither add a row nor empty the list, and the delete
                // below needs all three groups to select.
                QCOMPARE(GroupNames(*view), groups);
            }
            QVERIFY2(Select(*view, groups), row.name);
            Driver remove({Answer("&Yes")});
            const QStringList shown = remove.Run([&] { view->m_buttonDelete->click(); });
            QVERIFY2(remove.Done(), row.name);
            // The question comes on top of the counted boxes, so the first row expects 1 + 1 = 2
            // texts and the second 1 + 0 = 1.
            QVERIFY2(shown.size() == 1 + row.deleteBoxes, qPrintable(QString(row.name) + ": " + shown.join(" / ")));
            QVERIFY(shown[0].startsWith("Are you sure you want to delete the selected security groups?"));
            QVERIFY2(window.IsRefreshAllowed(), row.name);
            // Gives back the connection taken before the server was stopped, then clears the
            // outage for the next row.
            comms->ServerDisconnect(true);
            outage.End();
        }
    }

    // With the users window open, a change refreshes both windows: after
    // the view or edit dialog the users window first, after Add this window
    // first. Edit refreshes after Cancel too, view only after OK.
    void changesRefreshBothWindowsInTurn() {
        // Declared before the server, so the directory is removed only after the server that
        // writes the record into it is gone.
        QTemporaryDir dir;
        const QString record = dir.filePath("requests.txt");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--fault", ("record=" + record).toStdString()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        QVERIFY(userswindowtest::OpenUsers(window));
        CMOXSecurityGroupView* view = OpenGroups(window);
        QVERIFY(view);
        // Both orders hold one users request (1541) and two groups requests (1544), so the place
        // of 1541 alone tells which window was refreshed first.
        const QList<int> usersFirst{1541, 1544, 1544}, groupsFirst{1544, 1541, 1544};
        const struct {
            const char* what;
            // A pointer to member lets a row name its button apart from any view. The step also
            // compares it with the Add button to decide whether a name must be typed.
            QPushButton* CMOXSecurityGroupView::*button;
            bool ok;
            QList<int> lists;
        } rows[] = {
            {"edit, OK", &CMOXSecurityGroupView::m_buttonEdit, true, usersFirst},
            {"edit, Cancel", &CMOXSecurityGroupView::m_buttonEdit, false, usersFirst},
            {"add, OK", &CMOXSecurityGroupView::m_buttonAdd, true, groupsFirst},
            {"add, Cancel", &CMOXSecurityGroupView::m_buttonAdd, false, {}},
        };
        // Numbers the added groups, so that each accepted Add gets a name that is not taken.
        int added = 0;
        for (const auto& row : rows) {
            // Done for each row because the refresh of the row before has listed the groups anew,
            // and Edit needs one selected.
            QVERIFY2(Select(*view, {"Reviewers"}), row.what);
            int before = -1;
            Driver run({On<CMOXEditSecurityGroupDlg>([&](CMOXEditSecurityGroupDlg& d) {
                if (row.button == &CMOXSecurityGroupView::m_buttonAdd && row.ok)
                    d.m_peditName->setText(QString("Group %1").arg(++added));
                // Counted inside the dialog just before it closes, so the requests made while
                // opening it are left out. If the step never ran, the value stays -1 and the check
                // below fails.
                before = RecordedLines(record);
                if (row.ok)
                    d.accept();
                else
                    d.reject();
            })});
            QVERIFY2(run.Run([&] { (view->*row.button)->click(); }).isEmpty(), row.what);
            QVERIFY2(run.Done() && before >= 0, row.what);
            // The refreshes' requests end the record (Add's OK reads the list
            // first to check the name).
            const QList<int> lists = ListRequestsAfter(record, before);
            QStringList seen;
            for (int type : lists) seen << QString::number(type);
            // Only the last three requests are compared. If Add's OK reads the groups list once
            // and then refreshes, the record holds 1544, 1544, 1541, 1544, and the last three are
            // the expected 1544, 1541, 1544. The max keeps the start at 0 when fewer than three
            // were made.
            const QList<int> last = lists.mid(std::max(0, lists.size() - 3));
            // An empty expectation means no list request at all after the dialog closed, not
            // merely a different order.
            QVERIFY2(row.lists.isEmpty() ? lists.isEmpty() : last == row.lists,
                     qPrintable(QString(row.what) + ": " + seen.join(",")));
        }
    }

    // The context menu's commands reach the window's handlers (the base's
    // View, Add and Edit, the window's own Duplicate); none is left without
    // one.
    void contextCommandsReachTheirHandlers() {
        userswindowtest::DemoSession s;
        QVERIFY2(s.ok, s.server.error().c_str());
        CMOXSecurityGroupView* view = OpenGroups(*s.window);
        QVERIFY(view);
        // These are the commands held by this view, so triggering them runs the view's own
        // connections.
        const CMOXActions& commands = *view->m_pActions;
        QCOMPARE(tmoxqtest::CommandsWithoutHandler(commands), QStringList());
        QVERIFY(Select(*view, {"Reviewers"}));
        // The titles come back in the order of the commands, so two commands connected to each
        // other's handlers would be noticed.
        QCOMPARE(userswindowtest::TitlesOpenedBy<CMOXEditSecurityGroupDlg>(
                     {commands.actionContextView, commands.actionContextAdd, commands.actionContextEdit}),
                 (QStringList{"View Security Group", "Add Security Group", "Edit Security Group"}));
        // The group is selected again before Duplicate, which must have exactly one group to work
        // on.
        QVERIFY(Select(*view, {"Reviewers"}));
        commands.actionContextDuplicate->trigger();
        QVERIFY(GroupNames(*view).contains("Copy of Reviewers"));
    }

    // View mode: OK hidden, Cancel reads "Close", a click on a command or a
    // permission changes nothing, moving users is off; the command rules:
    // Space toggles, Enable All grants only the category's commands.
    void viewModeAndCommandRules() {
        // The test opens the same group twice: first in view mode, where clicks must change
        // nothing, then in edit mode, where the same lists must react.
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        CMOXSecurityGroupView* view = OpenGroups(window);
        QVERIFY(view && Select(*view, {"Reviewers"}));
        Driver show({On<CMOXEditSecurityGroupDlg>([&](CMOXEditSecurityGroupDlg& d) {
            QCOMPARE(d.windowTitle(), QString("View Security Group"));
            QVERIFY(d.buttonOk->isHidden());
            QCOMPARE(d.buttonCancel->text(), QString("Close"));
            QVERIFY(!d.m_pbuttonAddUser->isEnabled() && !d.m_buttonRepoAdd->isEnabled());
            ChooseCategory(d, "Files (Default)");
            QListWidgetItem* first = d.m_plistboxCommand->item(0);
            // The state is noted before the click and compared after it, so the check does not
            // depend on whether the group has this command.
            const bool was = ItemOf(d.m_plistboxCommand, 0)->IsChecked();
            // The signal is emitted directly, so the dialog's handler runs and must itself refuse
            // the change in view mode.
            emit d.m_plistboxCommand->itemClicked(first);
            QCOMPARE(ItemOf(d.m_plistboxCommand, 0)->IsChecked(), was);
            // One item for each repository permission. The fifteen items match the fifteen bits of
            // 0x7FFF that repositoryPermissionRules finds saved when all are granted.
            QCOMPARE(d.m_listRepoSecurity->count(), 15);
            const bool listed = ItemOf(d.m_listRepoSecurity, 0)->IsChecked();
            emit d.m_listRepoSecurity->itemClicked(d.m_listRepoSecurity->item(0));
            QCOMPARE(ItemOf(d.m_listRepoSecurity, 0)->IsChecked(), listed);
            d.reject();
        })});
        show.Run([&] { view->m_buttonView->click(); });
        QVERIFY(show.Done());

        Driver edit({On<CMOXEditSecurityGroupDlg>([&](CMOXEditSecurityGroupDlg& d) {
            ChooseCategory(d, "General");
            QVERIFY(d.m_plistboxCommand->count() > 1);
            const uint32_t id = ItemOf(d.m_plistboxCommand, 0)->GetValue();
            // The group has none of the checked General command to begin with, so the first Space
            // must grant it and the second must take it away again.
            QVERIFY(!d.CanGroupDo(id));
            // Space acts on the current row, so a row has to be made current before the key is
            // sent.
            d.m_plistboxCommand->setCurrentRow(0);
            QTest::keyClick(d.m_plistboxCommand, Qt::Key_Space);
            QVERIFY(d.CanGroupDo(id) && ItemOf(d.m_plistboxCommand, 0)->IsChecked());
            QTest::keyClick(d.m_plistboxCommand, Qt::Key_Space);
            QVERIFY(!d.CanGroupDo(id));
            // Taken after the command was switched off again. Since the group holds nothing from
            // this category, Enable All must add exactly as many ids as the list shows, and
            // Disable All must bring the count back to this number.
            const uint32_t before = d.GetDetail()->GetCommandIds().GetCount();
            d.m_pbuttonEnableAllCommands->click();
            QCOMPARE(d.GetDetail()->GetCommandIds().GetCount(),
                     before + static_cast<uint32_t>(d.m_plistboxCommand->count()));
            d.m_pbuttonDisableAllCommands->click();
            QCOMPARE(d.GetDetail()->GetCommandIds().GetCount(), before);
            // Cancelled, so none of these changes are sent to the server.
            d.reject();
        })});
        edit.Run([&] { view->m_buttonEdit->click(); });
        QVERIFY(edit.Done());
    }

    // A user granted only View Security Group: View alone is enabled, and
    // a double-click (Edit's handling) opens the group for viewing; Delete
    // by key does nothing.
    void viewRightOnly() {
        // The extra user fay gets all rights from the group Viewers, which holds command 22 and
        // nothing else. The login saved below is therefore fay's and not demo's.
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--user", "fay:fay", "--line", "group Viewers fay 22"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "fay", "fay", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        CMOXSecurityGroupView* view = OpenGroups(window);
        QVERIFY(view);
        QCOMPARE(GroupNames(*view), (QStringList{"Reviewers", "Viewers"}));
        // Having the right is not enough: View stays off until a group is selected.
        QVERIFY(!view->m_buttonAdd->isEnabled() && !view->m_buttonView->isEnabled());
        QVERIFY(Select(*view, {"Reviewers"}));
        QVERIFY(view->m_buttonView->isEnabled());
        QVERIFY(!view->m_buttonEdit->isEnabled() && !view->m_buttonDelete->isEnabled() &&
                !view->m_buttonDuplicate->isEnabled() && !view->m_buttonAdd->isEnabled());
        // The context menu has to follow the same rights as the buttons, as it is a second way to
        // the same commands.
        QVERIFY(view->m_pActions->actionContextView->isEnabled() &&
                !view->m_pActions->actionContextDelete->isEnabled());
        QString title;
        Driver open({On<CMOXEditSecurityGroupDlg>([&](CMOXEditSecurityGroupDlg& d) {
            title = d.windowTitle();
            d.reject();
        })});
        // A double-click asks for Edit. Without the right to edit, the dialog must open in view
        // mode, which its title shows.
        open.Run([&] { view->slotListDblClicked(RowOf(*view, "Reviewers")); });
        QVERIFY(open.Done());
        QCOMPARE(title, QString("View Security Group"));
        // A driver without steps collects any box that appears, so an empty list shows that the
        // key did not even bring up the delete question.
        Driver none({});
        QVERIFY(none.Run([&] { QTest::keyClick(view->m_tree, Qt::Key_Delete); }).isEmpty());
        QCOMPARE(GroupNames(*view).size(), 2);
    }

    // With a search text that hides some groups and one group selected,
    // View, Edit and a double-click hand the dialog every group from the
    // top row down, the hidden ones too (a hidden row below the first was
    // left out, a hidden first row kept), starting at the selected group.
    void dialogGetsEveryGroupWhileSearching() {
        // Searching hides rows without removing them from the tree. The test therefore walks the
        // dialog through its groups and compares the walk with the full list.
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "group Kiwi1 - -", "--line", "group Plum - -",
                                                   "--line", "group Kiwi2 - -"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        CMOXSecurityGroupView* view = OpenGroups(window);
        QVERIFY(view);
        // In the order of the rows, which is also the order in which Next must visit the groups.
        const QStringList every{"Kiwi1", "Kiwi2", "Plum", "Reviewers"};
        QCOMPARE(GroupNames(*view), every);
        const struct {
            const char* name;
            const char* search;
            const char* selected;
            int command;  // 0 View, 1 Edit, 2 double-click
        } rows[] = {
            {"later rows hidden, View", "Kiwi", "Kiwi2", 0},
            {"later rows hidden, Edit", "Kiwi", "Kiwi2", 1},
            {"the top row hidden, View", "Plum", "Plum", 0},
            {"the top row hidden, double-click", "Plum", "Plum", 2},
        };
        // The search takes effect after a pause in typing. The pause is cut to one millisecond so
        // that the rows do not have to wait for it.
        view->m_editFind->SetQuietTimeMs(1);
        for (const auto& row : rows) {
            // Selecting the old search text makes the typed one replace it. Otherwise "Plum" would
            // be appended to "Kiwi" and match no group.
            view->m_editFind->selectAll();
            QTest::keyClicks(view->m_editFind, row.search);
            // The filter is applied later, from the event loop, so the check is repeated until it
            // holds. Reviewers matches none of the search texts, and its being hidden shows that
            // the filter is in place.
            QTRY_VERIFY2(RowOf(*view, "Reviewers")->isHidden() && !RowOf(*view, row.selected)->isHidden(),
                         row.name);
            QVERIFY(Select(*view, {row.selected}));
            QString first;
            QStringList shown;
            Driver walk({On<CMOXEditSecurityGroupDlg>([&](CMOXEditSecurityGroupDlg& d) {
                // Noted before any navigation, as it must be the selected group. The step then
                // goes back to the first group and collects the names downwards: from Kiwi2 it
                // returns to Kiwi1 and then visits Kiwi1, Kiwi2, Plum and Reviewers.
                first = d.m_peditName->text();
                while (d.buttonPrevious->isEnabled()) d.buttonPrevious->click();
                shown << d.m_peditName->text();
                while (d.buttonNext->isEnabled()) {
                    d.buttonNext->click();
                    shown << d.m_peditName->text();
                }
                d.reject();
            })});
            const CMOXActions& commands = *view->m_pActions;
            walk.Run([&] {
                if (row.command == 0) commands.actionContextView->trigger();
                if (row.command == 1) commands.actionContextEdit->trigger();
                // Emitting the tree's own signal also covers its connection to the double-click
                // handler.
                if (row.command == 2) emit view->m_tree->itemDoubleClicked(RowOf(*view, row.selected), 0);
            });
            QVERIFY2(walk.Done(), row.name);
            QVERIFY2(first == row.selected, qPrintable(QString(row.name) + ": " + first));
            QVERIFY2(shown == every, qPrintable(QString(row.name) + ": " + shown.join(",")));
            // Opening and closing the dialog must not undo the search, so the row is still hidden.
            QVERIFY2(RowOf(*view, "Reviewers")->isHidden(), row.name);
        }
    }

    // Revoking "View Repository List" empties the set and greys the others,
    // which then cannot be toggled; granting it again leaves them off but
    // usable; Enable All and Disable All; a repository already listed is
    // refused; one removed earlier in the dialog comes back with its
    // permissions; a new one starts with none.
    void repositoryPermissionRules() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line", "repo Demo/lib"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        // The branches are loaded before the dialog opens, since its pickers choose from them and
        // its branch page lists entries by branch.
        LoadBranches(window);
        CMOXSecurityGroupView* view = OpenGroups(window);
        QVERIFY(view && Select(*view, {"Reviewers"}));
        // Collects the row texts as the step goes along. They are compared as one list at the end,
        // so the order of the additions here must match that list.
        QStringList quick;
        // The five pickers after this step answer its five Add clicks in order: Demo/src refused,
        // Demo/src brought back, Demo/lib new, then on the branch page Demo/src new and Demo/docs
        // refused. An Add click put in or taken out shifts all the answers after it.
        Driver edit({On<CMOXEditSecurityGroupDlg>([&](CMOXEditSecurityGroupDlg& d) {
                         QVERIFY(d.HasBranchSecurityPage());
                         QCOMPARE(d.m_listBranchRepoList->topLevelItemCount(), 1);
                         QTreeWidgetItem* row = d.m_listRepoList->topLevelItem(0);
                         quick << row->text(1);
                         QListWidget* list = d.m_listRepoSecurity;
                         emit list->itemClicked(list->item(0));  // revoke View Repository List
                         quick << row->text(1);
                         // Starts at 1 because item 0 is the permission just revoked. It stays
                         // usable, as granting it is the way out of the grey state.
                         for (int i = 1; i < list->count(); ++i) {
                             QVERIFY(!ItemOf(list, i)->IsChecked());
                             QCOMPARE(list->item(i)->foreground().color(), QColor(Qt::gray));
                         }
                         emit list->itemClicked(list->item(3));  // grey: nothing happens
                         QVERIFY(!ItemOf(list, 3)->IsChecked());
                         emit list->itemClicked(list->item(0));  // granted again
                         // Granting the first permission makes the others usable again but does
                         // not bring them back, because the revoke emptied the set.
                         QVERIFY(ItemOf(list, 0)->IsChecked() && !ItemOf(list, 3)->IsChecked());
                         QVERIFY(list->item(3)->foreground().color() != QColor(Qt::gray));
                         emit list->itemClicked(list->item(3));
                         QVERIFY(ItemOf(list, 3)->IsChecked());
                         d.m_buttonRepoEnableAllCommands->click();
                         quick << row->text(1);
                         d.m_buttonRepoDisableAllCommands->click();
                         quick << row->text(1);
                         // All permissions are set again before the removal. If the repository
                         // came back as a new entry it would show "None", so the "All" noted after
                         // the second Add proves that its permissions were remembered.
                         d.m_buttonRepoEnableAllCommands->click();
                         // Listed already: refused.
                         d.m_buttonRepoAdd->click();
                         // Removed, then added back with its permissions.
                         d.m_buttonRepoRemove->click();
                         QCOMPARE(d.m_listRepoList->topLevelItemCount(), 0);
                         // With the last row gone there is nothing to remove, while adding must
                         // still be possible.
                         QVERIFY(!d.m_buttonRepoRemove->isEnabled() && d.m_buttonRepoAdd->isEnabled());
                         d.m_buttonRepoAdd->click();
                         QCOMPARE(d.m_listRepoList->topLevelItemCount(), 1);
                         quick << d.m_listRepoList->topLevelItem(0)->text(1);
                         // A new one: no permissions.
                         d.m_buttonRepoAdd->click();
                         QCOMPARE(d.m_listRepoList->topLevelItemCount(), 2);
                         // The added repository becomes the current row, so its texts can be read
                         // without searching for it.
                         quick << d.m_listRepoList->currentItem()->text(0) << d.m_listRepoList->currentItem()->text(1);
                         // The branch page: Demo/src in the mainline's branch, which has
                         // security of its own; Demo/docs there is listed already.
                         d.m_buttonBranchRepoAdd->click();
                         // The branch list had one entry, Demo/docs, and now has Demo/src as well.
                         // The repository page lists the same path, but its entry is kept apart
                         // from this one.
                         QCOMPARE(d.m_listBranchRepoList->topLevelItemCount(), 2);
                         QTreeWidgetItem* added = d.m_listBranchRepoList->currentItem();
                         quick << added->text(0) << added->text(1) << added->text(2);
                         d.m_buttonBranchRepoAdd->click();
                         // The picker chose Demo/docs, which is listed already, so the count stays
                         // at two.
                         QCOMPARE(d.m_listBranchRepoList->topLevelItemCount(), 2);
                         d.accept();
                     }),
                     PickRepository("Demo/src"), PickRepository("Demo/src"), PickRepository("Demo/lib"),
                     PickRepository("Demo/src"), PickRepository("Demo/docs")});
        const QStringList told = edit.Run([&] { view->m_buttonEdit->click(); });
        QVERIFY(edit.Done());
        QCOMPARE(quick, (QStringList{"Read-only", "None", "All", "None", "All", "Demo/lib", "None", "Demo", "Demo/src", "None"}));
        // Looks for this one text and does not compare the whole list, so other boxes told along
        // the way do not matter here.
        QVERIFY(told.contains("The selected repository already has security set.\n"
                              "You may change its security by selecting it from the list."));
        std::unique_ptr<CMOXSecurityGroupDetail> saved = ServerGroup(window, "Reviewers");
        QVERIFY(saved);
        // All fifteen permission bits are set, which is the state after the last Enable All, kept
        // through removing and adding the repository.
        QCOMPARE(EntryOf(*saved, kAllBranches, "Demo/src")->m_permissions.GetBits(), 0x7FFFu);
        QVERIFY(EntryOf(*saved, kAllBranches, "Demo/lib"));
        QCOMPARE(EntryOf(*saved, kAllBranches, "Demo/lib")->m_permissions.GetBits(), 0u);
        // The entry added on the branch page is stored under branch 0 with no permissions, next to
        // the entry for the same path with all of them.
        QVERIFY(EntryOf(*saved, 0, "Demo/src"));
        QCOMPARE(EntryOf(*saved, 0, "Demo/src")->m_permissions.GetBits(), 0u);
        QVERIFY(EntryOf(*saved, 0, "Demo/docs"));
    }

    // A member the cached user list lacks keeps the membership at the next
    // save, and the group does not count as changed for it: OK without an
    // edit sends nothing.
    void unlistedMemberKept() {
        // Declared before the server, which writes its record into this directory.
        QTemporaryDir dir;
        const QString record = dir.filePath("requests.txt");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "group Team Carl,Dana 1", "--fault",
                                                   ("record=" + record).toStdString()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        QVERIFY(window.Comms()->ServerConnect(false) == 0);
        // Dana is removed on the server directly. Her id stays among the members of Team, and that
        // is the state this test needs.
        QCOMPARE(window.Comms()->RemoveUser(CZQString("Dana")), uint8_t(0));
        window.Comms()->ServerDisconnect(false);
        // The cached user list is refreshed before the dialog opens, since otherwise it could
        // still hold Dana and the dialog would list her as usual.
        window.ClientCache()->RefreshUserSummaryList(nullptr, false);
        CMOXSecurityGroupView* view = OpenGroups(window);
        QVERIFY(view && Select(*view, {"Team"}));
        Driver unchanged({On<CMOXEditSecurityGroupDlg>([&](CMOXEditSecurityGroupDlg& d) {
            QCOMPARE(TreeTexts(d.m_ptreeMemberUsers), QStringList{"Carl"});
            // Dana appears in neither list, so the dialog cannot show the user that it must
            // remember for the save.
            QVERIFY(!TreeTexts(d.m_ptreeUsers).contains("Dana"));
            d.accept();
        })});
        unchanged.Run([&] { view->m_buttonEdit->click(); });
        QVERIFY(unchanged.Done());
        // 1605 is the request that saves a group. If the member missing from the lists counted as
        // a change, one would have been sent here.
        QCOMPARE(mainwintest::RecordedRequests(record, 1605), 0);
        Driver changed({On<CMOXEditSecurityGroupDlg>([&](CMOXEditSecurityGroupDlg& d) {
            d.m_peditDescription->setText("Carl and a former user");
            d.accept();
        })});
        changed.Run([&] { view->m_buttonEdit->click(); });
        QVERIFY(changed.Done());
        QCOMPARE(mainwintest::RecordedRequests(record, 1605), 1);
        std::unique_ptr<CMOXSecurityGroupDetail> team = ServerGroup(window, "Team");
        QVERIFY(team);
        QCOMPARE(ToQString(team->m_description), QString("Carl and a former user"));
        // Carl has id 3 and Dana id 4. The save was caused by the description alone and must send
        // both, not just the member who was on show.
        QCOMPARE(team->GetUserIds().GetCount(), 2u);
        QVERIFY(HasId(team->GetUserIds(), 3) && HasId(team->GetUserIds(), 4));
    }

    // Next and Previous in edit mode: the buttons by place, an unchanged
    // group moves on without a request, a changed one is saved first, and
    // a blank name keeps the dialog on the group.
    void navigationSaves() {
        QTemporaryDir dir;
        const QString record = dir.filePath("requests.txt");
        tmoxtest::DevServer server;
        // The two added groups sort before the seeded one, so the dialog walks Alpha, Beta,
        // Reviewers. The test starts at the first and ends at the last.
        QVERIFY2(mainwintest::StartServer(server, {"--line", "group Alpha Carl -", "--line", "group Beta - -",
                                                   "--fault", ("record=" + record).toStdString()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        CMOXSecurityGroupView* view = OpenGroups(window);
        QVERIFY(view && Select(*view, {"Alpha"}));
        QStringList names;
        Driver steps({On<CMOXEditSecurityGroupDlg>([&](CMOXEditSecurityGroupDlg& d) {
            QVERIFY(!d.buttonPrevious->isEnabled() && d.buttonNext->isEnabled());
            d.buttonNext->click();  // unchanged
            names << d.m_peditName->text();
            // Alpha was left unchanged, so moving on to Beta must not have sent a save.
            QCOMPARE(mainwintest::RecordedRequests(record, 1605), 0);
            d.m_peditDescription->setText("second");
            d.buttonNext->click();
            names << d.m_peditName->text();
            // The changed description belongs to Beta, and leaving Beta is what saves it. The one
            // request has been sent by the time Reviewers is shown.
            QCOMPARE(mainwintest::RecordedRequests(record, 1605), 1);
            QVERIFY(d.buttonPrevious->isEnabled() && !d.buttonNext->isEnabled());
            d.m_peditName->setText(" ");
            // Leaving a changed group saves it first, and the blank name makes that save fail. The
            // dialog therefore stays on Reviewers, and the name read next is still the single
            // blank.
            d.buttonPrevious->click();
            names << d.m_peditName->text();
            // A failed save must give the buttons back, or the user could not correct the name and
            // try again.
            QVERIFY(d.buttonPrevious->isEnabled() && d.buttonOk->isEnabled());
            d.reject();
        })});
        const QStringList told = steps.Run([&] { view->m_buttonEdit->click(); });
        QVERIFY(steps.Done());
        QCOMPARE(names, (QStringList{"Beta", "Reviewers", " "}));
        QCOMPARE(told, QStringList{"The name field cannot be blank."});
        // The dialog was cancelled at the end, but Beta was saved on the way and keeps its new
        // description.
        std::unique_ptr<CMOXSecurityGroupDetail> beta = ServerGroup(window, "Beta");
        QVERIFY(beta);
        QCOMPARE(ToQString(beta->m_description), QString("second"));
    }

    // A save answered with 112 (saved, members not added) warns and closes
    // as accepted; another refusal keeps the dialog open with OK usable.
    void saveStatuses() {
        // Both statuses are answered to the same save request, so what differs between the two
        // runs is how the dialog treats the status.
        for (const char* status : {"112", "16"}) {
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServer(server, {"--fault", "error-type=1605", "--fault",
                                                       std::string("error-status=") + status, "--fault",
                                                       "error-silent"}),
                     server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            CMOXDocWindow window;
            QVERIFY(LogIn(window));
            CMOXSecurityGroupView* view = OpenGroups(window);
            QVERIFY(view && Select(*view, {"Reviewers"}));
            bool open = false, okUsable = false;
            Driver edit({On<CMOXEditSecurityGroupDlg>([&](CMOXEditSecurityGroupDlg& d) {
                d.m_peditDescription->setText("changed");
                d.accept();
                // Read right after accept() and inside the step, because whether the dialog stayed
                // open is the difference between the two statuses.
                open = d.isVisible();
                okUsable = d.buttonOk->isEnabled();
                // Closes the dialog after a refusal so that the click on Edit can return. After
                // 112 it has closed by itself as accepted.
                if (open) d.reject();
            })});
            const QStringList told = edit.Run([&] { view->m_buttonEdit->click(); });
            QVERIFY(edit.Done());
            // One box is told for either status, and both texts begin alike. Whether the dialog
            // stays open is what tells them apart.
            QCOMPARE(told.size(), 1);
            QVERIFY2(told[0].startsWith("Error saving security group: "), qPrintable(told[0]));
            QCOMPARE(open, QString(status) != "112");
            if (open) QVERIFY(okUsable);
        }
    }

    // A category chosen while the commands of another are still being
    // listed: the list ends with the last category's commands, each once.
    void categoryChosenDuringTheFill() {
        // Listing a category's commands lets events through, so a second choice can arrive before
        // the first list is complete. The test brings that about with a timer.
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        CMOXSecurityGroupView* view = OpenGroups(window);
        QVERIFY(view);
        QStringList ids, adminIds;
        Driver add({On<CMOXEditSecurityGroupDlg>([&](CMOXEditSecurityGroupDlg& d) {
            // First a run without interruption, whose ids are the expected list for the
            // interrupted one.
            ChooseCategory(d, "Admin");
            for (int i = 0; i < d.m_plistboxCommand->count(); ++i)
                adminIds << QString::number(ItemOf(d.m_plistboxCommand, i)->GetValue());
            QString other;
            for (int i = 0; i < d.m_plistboxCategory->count() && other.isEmpty(); ++i)
                if (d.m_plistboxCategory->item(i)->text() != "Admin") other = d.m_plistboxCategory->item(i)->text();
            QVERIFY(!other.isEmpty());
            // The click on Admin arrives while the other category fills.
            QTimer::singleShot(0, &d, [&d] { ChooseCategory(d, "Admin"); });
            // The zero timer set above fires as soon as events are handled, which happens inside
            // this call while the other category is being listed. By the time it returns, the list
            // must already belong to Admin.
            ChooseCategory(d, other);
            for (int i = 0; i < d.m_plistboxCommand->count(); ++i)
                ids << QString::number(ItemOf(d.m_plistboxCommand, i)->GetValue());
            d.reject();
        })});
        add.Run([&] { view->m_buttonAdd->click(); });
        QVERIFY(add.Done());
        QVERIFY(!adminIds.isEmpty());
        // Order and number are compared too, so commands left over from the other category or
        // Admin commands listed twice would fail.
        QCOMPARE(ids, adminIds);
    }

    // The remembered layout: version 1 with the check box, and texts of
    // another version or of the wrong number of segments leave the layout.
    void layoutText() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        // Built directly and never shown, since the layout text can be made and restored without
        // running the dialog. Add mode needs no group, hence the null list.
        CMOXEditSecurityGroupDlg d(&window, &window, CMOXEditSecurityGroupDlg::kViewModeAdd, nullptr, 0xFFFFFFFFu);
        CMOXDialogConfiguration_Parts layout(&d);
        const QString text = ToQString(layout.BuildCurrentConfiguration());
        // The first segment is the version and the last is the check box for inactive users, which
        // is on at the start.
        QVERIFY2(text.startsWith("1|") && text.endsWith("|1|"), qPrintable(text));
        QCOMPARE(text.count('|'), 5);
        QString changed = text;
        // Takes off the final "1|" and puts "0|" in its place, so the text differs from the
        // current layout in the check box alone.
        changed.chop(2);
        changed += "0|";
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQStringFromQString(changed)));
        QVERIFY(!d.m_comboDisplayInactiveUsers->isChecked());
        // The box is switched on again because both the text of the other version and the saved
        // layout carry 0 for it. A text wrongly taken would clear the box.
        d.m_comboDisplayInactiveUsers->setChecked(true);
        // The first text keeps all segments and changes the version to 2. The second has the right
        // version but four segments where five are expected.
        for (const QString& other : {QString("2") + changed.mid(1), QString("1|636,485|a|b|")}) {
            layout.RestoreConfigurationFromRegistryString(CZQStringFromQString(other));
            QVERIFY2(d.m_comboDisplayInactiveUsers->isChecked(), qPrintable(other));
        }
        // Limits of the name and description.
        QCOMPARE(d.m_peditName->maxLength(), 32);
        QCOMPARE(d.m_peditDescription->maxLength(), 1020);
        // The groups window's own layout: version 0, its size, its place
        // and the list's columns.
        CMOXSecurityGroupView* view = OpenGroups(window);
        QVERIFY(view);
        CMOXDialogConfiguration_Parts windowLayout(view);
        const QString windowText = ToQString(windowLayout.BuildCurrentConfiguration());
        QVERIFY2(windowText.startsWith("0|") && windowText.endsWith("|"), qPrintable(windowText));
        QCOMPARE(windowText.count('|'), 4);
        // The place may have negative coordinates, for example on a screen left of the main one,
        // while the size may not.
        QVERIFY2(QRegularExpression("^0\\|\\d+,\\d+\\|-?\\d+,-?\\d+\\|[^|]*\\|$").match(windowText).hasMatch(),
                 qPrintable(windowText));
    }

    // The column layout text's sort keys: a first key past the list or of
    // -1 restores no sort, and the list keeps the one the user chose by its
    // header; two keys come back with their own orders; a last piece without
    // its ";" is not read.
    void columnLayoutSortKeys() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        // Both windows are really shown because the sort is chosen with mouse clicks, which need a
        // header that is laid out and exposed.
        window.show();
        CMOXSecurityGroupView* view = OpenGroups(window);
        QVERIFY(view);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QHeaderView* header = view->m_tree->header();
        // The first click sorts by the third column and the second turns the order to descending.
        // The clicks land five pixels inside the section's left edge, at half the header's height.
        for (int click = 0; click < 2; ++click)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
        // Points at the live header, so the fields read below always show the state after the
        // latest call.
        const CVRQCustSortHeaderView* keys = view->m_tree->GetSortHeader();
        QCOMPARE(keys->m_primarySortCol, 2);
        QCOMPARE(keys->m_primarySortOrder, Qt::DescendingOrder);
        // The columns are 0 to 2, so a first key on column 3 restores no sort, and the valid
        // "Sort0-1" after it is not taken either. The widths in the same text still apply, as the
        // 200 below shows.
        view->SetColumnSettingsFromSaveFormat(CZQString("0-150;1-200;2-400;Sort3-1;Sort0-1;"));
        QCOMPARE(keys->m_primarySortCol, 2);
        QCOMPARE(keys->m_primarySortOrder, Qt::DescendingOrder);
        QCOMPARE(view->m_tree->columnWidth(1), 200);
        view->SetColumnSettingsFromSaveFormat(CZQString("0-150;1-200;2-400;Sort-1-0;Sort1-0;"));
        QCOMPARE(keys->m_primarySortCol, 2);
        QCOMPARE(keys->m_primarySortOrder, Qt::DescendingOrder);
        // The valid second entry is not moved into either place when the first one is -1.
        QCOMPARE(keys->m_secondarySortCol, -1);
        // In a sort entry the number after the dash is the order: 0 is descending and 1 is
        // ascending. This text gives column 1 descending, then column 0 ascending.
        view->SetColumnSettingsFromSaveFormat(CZQString("0-150;1-200;2-400;Sort1-0;Sort0-1;"));
        QCOMPARE(keys->m_primarySortCol, 1);
        QCOMPARE(keys->m_primarySortOrder, Qt::DescendingOrder);
        QCOMPARE(keys->m_secondarySortCol, 0);
        QCOMPARE(keys->m_secondarySortOrder, Qt::AscendingOrder);
        // A last piece without its ";" is not read.
        view->SetColumnSettingsFromSaveFormat(CZQString("0-120;1-90"));
        QCOMPARE(view->m_tree->columnWidth(0), 120);
        // The 90 was in the piece without a ";", so the width of 200 from the earlier texts stays.
        QCOMPARE(view->m_tree->columnWidth(1), 200);
        // The same rule for a sort entry: it is passed over and the sort by column 1 stays as it
        // was.
        view->SetColumnSettingsFromSaveFormat(CZQString("0-150;Sort2-1"));
        QCOMPARE(keys->m_primarySortCol, 1);
        QCOMPARE(keys->m_primarySortOrder, Qt::DescendingOrder);
        // The same pieces as above, now each with its ";", so both the width and the sort take
        // effect.
        view->SetColumnSettingsFromSaveFormat(CZQString("0-150;1-90;Sort2-1;"));
        QCOMPARE(view->m_tree->columnWidth(1), 90);
        QCOMPARE(keys->m_primarySortCol, 2);
        QCOMPARE(keys->m_primarySortOrder, Qt::AscendingOrder);
    }

    // The sort the user left comes back as it was: each key with its own
    // order, a descending second key after an ascending first one included.
    void columnLayoutSortKeysComeBackAsLeft() {
        // The two keys have opposite orders in each row, so giving both keys one shared order
        // would fail.
        struct Row {
            const char* name;
            int primary;
            Qt::SortOrder primaryOrder;
            int secondary;
            Qt::SortOrder secondaryOrder;
            const char* written;
        };
        const Row rows[] = {
            {"ascending then descending", 0, Qt::AscendingOrder, 2, Qt::DescendingOrder, "Sort0-1;Sort2-0;"},
            {"descending then ascending", 1, Qt::DescendingOrder, 0, Qt::AscendingOrder, "Sort1-0;Sort0-1;"},
        };
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        CMOXSecurityGroupView* view = OpenGroups(window);
        QVERIFY(view);
        const CVRQCustSortHeaderView* keys = view->m_tree->GetSortHeader();
        for (const Row& row : rows) {
            view->m_tree->Sort(row.primary, row.primaryOrder, row.secondary, row.secondaryOrder);
            const CZQString saved = view->GetColumnSettingsInSaveFormat();
            // Moves to a sort that differs from both rows and has no second key. Without this, a
            // restore that did nothing would still find the expected keys.
            view->m_tree->Sort(2, Qt::AscendingOrder, -1, Qt::AscendingOrder);
            view->SetColumnSettingsFromSaveFormat(saved);
            QVERIFY2(keys->m_primarySortCol == row.primary, row.name);
            QVERIFY2(keys->m_primarySortOrder == row.primaryOrder, row.name);
            QVERIFY2(keys->m_secondarySortCol == row.secondary, row.name);
            QVERIFY2(keys->m_secondarySortOrder == row.secondaryOrder, row.name);
            // The sort entries come at the end of the saved text, first key first, with 1 for
            // ascending and 0 for descending.
            QVERIFY2(ToQString(saved).endsWith(QLatin1String(row.written)), row.name);
        }
    }

    // A saved layout whose first sort key is -1, given to each window as it
    // opens: the users window (built sorted by its Username column) sorts by
    // its first column, ascending, and takes a later key as the second one;
    // the security groups window restores no sort and keeps the keys it was
    // built with (its first column, ascending, and no second key), later
    // keys too. Both show in the rows and in the text each window saves.
    void savedLayoutWithNoFirstSortKey() {
        enum Which { kUsers, kGroups };
        // The names the first column must show, in ascending order. The extra groups Zeta and
        // Alpha are given to the server in the opposite order, so the rows are in this order only
        // if the window sorts them.
        const QStringList users{"Berg, Carl", "demo", "Ruiz, Dana"}, groups{"Alpha", "Reviewers", "Zeta"};
        const struct {
            Which which;
            const char* saved;
            QStringList firstColumn;
            // Shows the difference between the windows: with a later "Sort2-0" the users window
            // keeps it as its second key, while the groups window drops its later "Sort1-0".
            const char* savedKeys;  // the sort entries of the text the window saves
        } cases[] = {
            {kUsers, "0-100;Sort-1-0;", users, "Sort0-1;"},
            {kUsers, "0-100;Sort-1-0;Sort2-0;", users, "Sort0-1;Sort2-0;"},
            {kGroups, "0-150;Sort-1-0;", groups, "Sort0-1;"},
            {kGroups, "0-150;Sort-1-0;Sort1-0;", groups, "Sort0-1;"},
        };
        for (const auto& c : cases) {
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServer(server, {"--line", "group Zeta - -", "--line", "group Alpha - -"}),
                     server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            CMOXDocWindow window;
            QVERIFY(LogIn(window));
            // Both windows share this base class, so the checks below are the same for either.
            CMOXAdminListView* view = nullptr;
            if (c.which == kUsers) {
                // The saved layout is set before the window opens, as it is while opening that the
                // window restores it.
                window.GetWindowDefaults().userColumns = CZQString(c.saved);
                view = userswindowtest::OpenUsers(window, false);
            } else {
                window.GetWindowDefaults().groupColumns = CZQString(c.saved);
                view = OpenGroups(window);
            }
            QVERIFY2(view, c.saved);
            QStringList firstColumn;
            for (int i = 0; i < view->m_tree->topLevelItemCount(); ++i)
                firstColumn << view->m_tree->topLevelItem(i)->text(0);
            QVERIFY2(firstColumn == c.firstColumn, qPrintable(QString(c.saved) + " listed " + firstColumn.join("|")));
            const QString written = ToQString(view->GetColumnSettingsInSaveFormat());
            // The leading ";" makes sure the expected entries start a piece of their own. The
            // count of "Sort" rules out further keys before them: a text ending in
            // "Sort2-0;Sort0-1;" would match the end but hold two keys where one is expected.
            QVERIFY2(written.endsWith(QLatin1String(";") + c.savedKeys) && written.count("Sort") ==
                                                                              QString(c.savedKeys).count("Sort"),
                     qPrintable(QString(c.saved) + " saved " + written));
            // The width in the saved text applies even though its first sort key is -1.
            QCOMPARE(view->m_tree->columnWidth(0), c.which == kUsers ? 100 : 150);
        }
    }

    // A first record id that no listed group has opens the list's first
    // group; notes past 4096 characters are cut to 4096 at save.
    void firstGroupAndNotesLimit() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "group Alpha - -"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        CMOXSecurityGroupList* groups = nullptr;
        QCOMPARE(window.ClientCache()->GetSecurityGroupList(groups), uint8_t(0));
        QVERIFY(groups && groups->GetCount() == 2);
        // The list counts from 1. The expected name is taken from the list itself, because the
        // dialog opens the first group of the list it was given.
        const QString first = ToQString(groups->FetchMOXSecurityGroupAt(1)->m_name);
        // Neither of the two groups has the record id 999, so the dialog must fall back to the
        // first one and not open empty.
        CMOXEditSecurityGroupDlg d(&window, &window, CMOXEditSecurityGroupDlg::kViewModeEdit, groups, 999);
        QVERIFY(d.GetCurrentGroup());
        QCOMPARE(ToQString(d.GetCurrentGroup()->m_name), first);
        QCOMPARE(d.m_peditName->text(), first);
        QVERIFY(!d.buttonPrevious->isEnabled() && d.buttonNext->isEnabled());
        d.m_editNotes->setPlainText(QString(5000, QChar('n')));
        Driver none({});
        // No box may appear, so the notes are cut without telling the user and the save still goes
        // through.
        QVERIFY(none.Run([&] { d.accept(); }).isEmpty());
        // The temporary bytes of the name live until the end of this statement, which is long
        // enough for the call.
        std::unique_ptr<CMOXSecurityGroupDetail> saved = ServerGroup(window, first.toUtf8().constData());
        QVERIFY(saved);
        QCOMPARE(ToQString(saved->m_notes).size(), 4096);
    }

    // The permission text breaks a line before the name that takes the
    // names on it past 120 bytes; ", " stays at the end of the line.
    void permissionTextLines() {
        // Needs no server, as the text is made from a group built in memory. Files and branch
        // commands together give enough names for several lines.
        CMOXSecurityGroup group;
        CAdvDynamicArray ids;
        CMOXSecurity::AddFilesCmdsToArray(ids);
        CMOXSecurity::AddBranchCmdsToArray(ids);
        for (uint32_t i = 1; i <= ids.GetCount(); ++i) group.AddPermission(ids.GetUInt32At(i));
        const QString text = ToQString(CMOXSecurityGroupView::PermissionText(group));
        const QStringList lines = text.split('\n');
        // With a single line the check of where a line breaks would never run, so the test insists
        // on more than one.
        QVERIFY(lines.size() > 1);
        for (int i = 0; i < lines.size(); ++i) {
            // A line that ends with ", " would give an empty last piece, which SkipEmptyParts
            // drops.
            const QStringList names = lines[i].split(", ", Qt::SkipEmptyParts);
            int bytes = 0;
            for (const QString& name : names) bytes += name.toUtf8().size();
            // Only the bytes of the names count towards 120, not the separators. Names of 60, 50
            // and 20 bytes would put the first two on one line (110) and the third on the next,
            // since 130 is past the limit.
            QVERIFY2(bytes <= 120, qPrintable(lines[i]));
            if (i + 1 < lines.size()) {
                QVERIFY(lines[i].endsWith(", "));
                const QString next = lines[i + 1].section(", ", 0, 0);
                // The first name of the next line must not have fitted on this one, so a break
                // that comes too early fails as well.
                QVERIFY(bytes + next.toUtf8().size() > 120);
            }
        }
        CMOXSecurityGroup none;
        // A permission id without a name adds nothing to the text, not even a separator.
        none.AddPermission(0xFFFFu);
        QCOMPARE(ToQString(CMOXSecurityGroupView::PermissionText(none)), QString());
    }
};

TMOX_QTEST_CLASS(CMOXSecurityGroupViewTest)
#include "CMOXSecurityGroupView_test.moc"
