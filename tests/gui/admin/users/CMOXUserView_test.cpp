// The users window from the main window's Users command through the
// devserver: listing, adding, editing one field, renaming, deleting,
// retrieving global users, a refused group change and a user who may edit
// only the own record.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/users/CMOXEditUserDetailDlg.h"
#include "gui/admin/users/CMOXRetrieveUserDlg.h"
#include "gui/admin/users/CMOXUserView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXUserDetail.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/CommandTables.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/UsersWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;
using namespace userswindowtest;

// The label and title of every progress dialog as it shows, while it lives.
struct ShownProgress : QObject {
    // Installed on the application object, the filter sees events of widgets that don't exist yet.
    // A test can so catch a progress dialog that a command creates and destroys inside its own
    // call, without holding a pointer to it.
    ShownProgress() { qApp->installEventFilter(this); }
    ~ShownProgress() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Label and title are read at the moment of the Show event, so a text set later isn't
        // recorded, and a dialog hidden and shown again adds a second entry.
        if (event->type() == QEvent::Show)
            if (auto* progress = dynamic_cast<CVRProgressDlg*>(watched))
                shown << progress->labelText() + "|" + progress->windowTitle();
        // False passes the event on to its receiver. True would swallow it for the whole
        // application, and the widgets under test would stop getting their events.
        return false;
    }
    // One entry for each Show event, as "label|title", in the order of showing.
    QStringList shown;
};

}  // namespace

class CMOXUserViewTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the test slots. The resources and the maker for the users
    // window must be in place before a test opens that window through the main window.
    void initTestCase() {
        MOXLoadAllResources();
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_UserListWindow, &CMOXUserView::Make);
    }

    // The window lists the server's users with their groups; Add, Edit of
    // one field and a confirmed rename each reach the server and the list.
    void listAddEditRename() {
        // The server is declared before the window, so it is destroyed after it: the window still
        // has its server while it closes.
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        // The port is known once the server has started, and LogIn is given nothing but the
        // window. The order is therefore start, save the connection, then log in.
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        CMOXUserView* view = OpenUsers(window);
        QVERIFY(view);
        QCOMPARE(UserNames(*view), (QStringList{"Carl", "Dana", "demo"}));
        QTreeWidgetItem* carl = RowOf(*view, "Carl");
        QCOMPARE(carl->text(0), QString("Berg, Carl"));
        QCOMPARE(carl->text(2), QString("Reviewers"));
        QCOMPARE(carl->text(3), QString("Active"));
        // Add and Retrieve need no selected row, but Edit does: nothing is selected yet, so it
        // must be off here and come on after Select.
        QVERIFY(view->m_buttonAdd->isEnabled() && view->m_buttonRetrieveGlobal->isEnabled());
        QVERIFY(!view->m_buttonEdit->isEnabled());
        QVERIFY(window.IsRefreshAllowed());

        // Add: a check first (the dialog stays), then the user.
        bool stayed = false;
        // The click in Run doesn't return while the modal dialog is open, so what happens in the
        // dialog is scripted beforehand. Results are copied to outer variables and checked
        // afterwards, since a failing QVERIFY inside the lambda would leave the lambda alone and
        // let the test go on.
        Driver add({On<CMOXEditUserDetailDlg>([&](CMOXEditUserDetailDlg& d) {
            d.m_peditFirstName->setText("Eve");
            d.m_peditLastName->setText("Stone");
            // First try with the user name still blank: the check must refuse it and keep the
            // dialog open with the typed names, so that the second accept() needs just the missing
            // fields.
            d.accept();
            stayed = d.isVisible();
            d.m_peditUsername->setText("eve");
            d.m_peditPassword->setText("pw1");
            d.m_peditConfirmPassword->setText("pw1");
            d.m_plineeditEmailAddress->setText("eve@example.com");
            d.accept();
        })});
        const QStringList told = add.Run([&] { view->m_buttonAdd->click(); });
        QVERIFY(add.Done());
        QVERIFY(stayed);
        // The list holds the texts of the messages shown during Run. One entry means that the
        // second accept() passed without a complaint.
        QCOMPARE(told, QStringList{"Username cannot be blank."});
        QVERIFY(RowOf(*view, "eve"));
        QCOMPARE(RowOf(*view, "eve")->text(0), QString("Stone, Eve"));
        // The record is fetched as well as the row, because a correct row alone wouldn't show that
        // the server stored the user.
        std::unique_ptr<CMOXUserDetail> eve = ServerUser(window, "eve");
        QVERIFY(eve);
        QCOMPARE(ToQString(eve->m_firstName), QString("Eve"));
        // The single address typed in is expected at position 1. The pointer is tested first
        // because the next line dereferences it.
        QVERIFY(eve->m_emails.FetchEmailAt(1));
        QCOMPARE(ToQString(eve->m_emails.FetchEmailAt(1)->m_address), QString("eve@example.com"));

        // Edit one field of Dana; the rest stays.
        QVERIFY(Select(*view, {"Dana"}));
        QVERIFY(view->m_buttonEdit->isEnabled());
        QString title, password;
        Driver edit({On<CMOXEditUserDetailDlg>([&](CMOXEditUserDetailDlg& d) {
            title = d.windowTitle();
            // The field shows eight asterisks in place of a password. The step leaves them
            // untouched, and the save must still go through without a message about the password.
            password = d.m_peditPassword->text();
            d.m_peditLastName->setText("Ruiz-Diaz");
            d.accept();
        })});
        QVERIFY(edit.Run([&] { view->m_buttonEdit->click(); }).isEmpty());
        QVERIFY(edit.Done());
        QCOMPARE(title, QString("Edit User"));
        QCOMPARE(password, QString("********"));
        std::unique_ptr<CMOXUserDetail> dana = ServerUser(window, "Dana");
        QVERIFY(dana);
        QCOMPARE(ToQString(dana->m_lastName), QString("Ruiz-Diaz"));
        QCOMPARE(ToQString(dana->m_firstName), QString("Dana"));
        QCOMPARE(RowOf(*view, "Dana")->text(0), QString("Ruiz-Diaz, Dana"));
        // The new last name changes the text of the row and the list is brought up to date, yet
        // the selection must still be on the same user.
        QVERIFY(RowOf(*view, "Dana")->isSelected());
        QVERIFY(window.IsRefreshAllowed());

        // Rename, declined and then confirmed.
        QVERIFY(Select(*view, {"Dana"}));
        QString kept;
        // The questions come up inside accept(), so the two answers are used while the dialog's
        // step is still running: "No" for the first accept(), "Yes" for the second. After "No" the
        // dialog puts the old name back, which kept records, and so "dana2" has to be typed again.
        Driver rename({On<CMOXEditUserDetailDlg>([&](CMOXEditUserDetailDlg& d) {
                           d.m_peditUsername->setText("dana2");
                           d.accept();
                           kept = d.m_peditUsername->text();
                           d.m_peditUsername->setText("dana2");
                           d.accept();
                       }),
                       Answer("&No"), Answer("&Yes")});
        const QStringList asked = rename.Run([&] { view->m_buttonEdit->click(); });
        QVERIFY(rename.Done());
        QCOMPARE(kept, QString("Dana"));
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked[0].startsWith("Neither the old username nor the new username"));
        QVERIFY(RowOf(*view, "dana2"));
        QVERIFY(!RowOf(*view, "Dana"));
        std::unique_ptr<CMOXUserDetail> renamed = ServerUser(window, "dana2");
        QVERIFY(renamed);
        // The record under the new name still knows the old one, so a rename must not be treated
        // as a delete followed by an add.
        QVERIFY(renamed->DoesOldUsernameExist(CZQString("Dana")));
    }

    // The column layout text: none saved yet sorts the first window by its
    // first column, ascending; written as read, only the entries ended by
    // ";" read, and a text naming columns the list lacks, or no sort at all,
    // leaves the list usable.
    void columnLayoutText() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        CMOXUserView* view = OpenUsers(window, false);
        QVERIFY(view);
        QCOMPARE(view->m_tree->GetSortHeader()->m_primarySortCol, 0);
        QCOMPARE(view->m_tree->GetSortHeader()->m_primarySortOrder, Qt::AscendingOrder);
        QVERIFY2(ToQString(view->GetColumnSettingsInSaveFormat()).endsWith(";Sort0-1;"),
                 qPrintable(ToQString(view->GetColumnSettingsInSaveFormat())));
        // An entry "0-150" gives column 0 a width of 150. "Sort3-0" sorts by column 3 descending
        // and "Sort0-1" by column 0 ascending; the first sort entry is the primary key, the next
        // one the secondary.
        view->SetColumnSettingsFromSaveFormat(CZQString("0-150;1-90;Sort3-0;Sort0-1;"));
        QCOMPARE(view->m_tree->columnWidth(0), 150);
        QCOMPARE(view->m_tree->columnWidth(1), 90);
        const QString text = ToQString(view->GetColumnSettingsInSaveFormat());
        // The text names two columns, but the saved form goes on with "2-": widths are written for
        // columns the text left out, too. Both sort keys come back in the order given.
        QVERIFY2(text.startsWith("0-150;1-90;2-") && text.endsWith(";Sort3-0;Sort0-1;"), qPrintable(text));
        // The list has columns 0 to 3, so 7, 8 and 9 don't exist, and "x" has no dash to split at.
        // Whatever the text, the three rows and four columns must remain.
        for (const char* odd : {"9-40;x;Sort7-1;Sort8-0;", "no bars or dashes", "Sort1-1;", ""}) {
            view->SetColumnSettingsFromSaveFormat(CZQString(odd));
            QCOMPARE(view->m_tree->topLevelItemCount(), 3);
            QCOMPARE(view->m_tree->columnCount(), 4);
        }
        // Here both entries name missing columns, so no usable sort is left in the text; what is
        // saved afterwards must still end with column 0 ascending.
        view->SetColumnSettingsFromSaveFormat(CZQString("9-40;Sort7-1;"));
        QVERIFY(ToQString(view->GetColumnSettingsInSaveFormat()).endsWith(";Sort0-1;"));
        // Filling the list again after the odd texts shows that they left no sort or width behind
        // that breaks a later refresh.
        view->RefreshView();
        QCOMPARE(UserNames(*view).size(), 3);
        // Only entries ended by ";" are read: a last piece without one
        // changes nothing, the same entry with it does.
        const struct {
            // Each text is applied over the same start: widths 100 and 100, column 0 ascending,
            // then column 2 descending. "0-150;1-60" leaves column 1 at 100 because its last piece
            // isn't ended, while "0-150;1-60;" makes it 60. A secondary of -1 means that the
            // second key isn't checked for that row.
            const char* text;
            int width1;
            int primary, secondary;
            Qt::SortOrder primaryOrder;
        } pieces[] = {
            {"0-150;1-60", 100, 0, 2, Qt::AscendingOrder},
            {"0-150;1-60;", 60, 0, 2, Qt::AscendingOrder},
            {"0-150;Sort3-0", 100, 0, 2, Qt::AscendingOrder},
            {"0-150;Sort3-0;", 100, 3, -1, Qt::DescendingOrder},
            {"0-150;Sort3-0;Sort1-1", 100, 3, 2, Qt::DescendingOrder},
        };
        const CVRQCustSortHeaderView* keys = view->m_tree->GetSortHeader();
        for (const auto& p : pieces) {
            // The start layout is set again for each case. Otherwise the 60 from the second case
            // would still be there in the third, which expects 100.
            view->SetColumnSettingsFromSaveFormat(CZQString("0-100;1-100;Sort0-1;Sort2-0;"));
            view->SetColumnSettingsFromSaveFormat(CZQString(p.text));
            // Column 0 has an ended entry in each text, so 150 shows that the text was read and
            // not dropped as a whole because of its unfinished last piece.
            QCOMPARE(view->m_tree->columnWidth(0), 150);
            QCOMPARE(view->m_tree->columnWidth(1), p.width1);
            QCOMPARE(keys->m_primarySortCol, p.primary);
            QCOMPARE(keys->m_primarySortOrder, p.primaryOrder);
            if (p.secondary >= 0) QCOMPARE(keys->m_secondarySortCol, p.secondary);
        }
    }

    // A saved layout whose first sort key is -1 opens the window sorted by
    // its first column, ascending, over the User name column it is built
    // with; a later key becomes the second one.
    void savedLayoutWithNoFirstSortColumn() {
        // The first dash after "Sort" is a minus sign and the second the separator: "Sort-1-0" is
        // column -1 with order 0. In the second case the later "Sort2-0" must end up as secondary
        // key, column 2 descending, behind column 0.
        const struct {
            const char* saved;
            int secondary;
            Qt::SortOrder secondaryOrder;
        } cases[] = {{"0-100;Sort-1-1;", -1, Qt::AscendingOrder},
                     {"0-100;Sort-1-0;Sort2-0;", 2, Qt::DescendingOrder}};
        for (const auto& c : cases) {
            // Each case gets a session of its own, because the layout under test is the one
            // applied when a window opens, not one set on an open window.
            DemoSession s;
            QVERIFY(s.ok);
            // The saved text has to be in the window defaults before OpenUsers builds the view, or
            // the view would open with another layout.
            s.window->GetWindowDefaults().userColumns = CZQString(c.saved);
            CMOXUserView* view = OpenUsers(*s.window, false);
            QVERIFY(view);
            const CVRQCustSortHeaderView* keys = view->m_tree->GetSortHeader();
            QVERIFY2(keys->m_primarySortCol == 0, c.saved);
            QVERIFY2(keys->m_primarySortOrder == Qt::AscendingOrder, c.saved);
            QVERIFY2(keys->m_secondarySortCol == c.secondary, c.saved);
            // The second key's order has a meaning just when there is a second column; with -1 it
            // is left unchecked.
            if (c.secondary >= 0) QVERIFY2(keys->m_secondarySortOrder == c.secondaryOrder, c.saved);
            QCOMPARE(view->m_tree->columnWidth(0), 100);
            QCOMPARE(view->m_tree->topLevelItemCount(), 3);
        }
    }

    // Deleting three users, the second the logged-in one: the first goes,
    // the refusal is told once and the deleting stops there.
    void deleteStopsAtTheRefusedUser() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--user", "bob:bob", "--user", "eve:eve"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        CMOXUserView* view = OpenUsers(window);
        QVERIFY(view);
        QCOMPARE(UserNames(*view), (QStringList{"bob", "Carl", "Dana", "demo", "eve"}));
        // The names are given in the reverse of list order on purpose: deleting in the order of
        // selection would remove eve first and keep bob, and the checks below would fail.
        QVERIFY(Select(*view, {"eve", "demo", "bob"}));
        // In list order bob, demo, eve: the second is the logged-in user.
        Driver driver({Answer("&Yes")});
        const QStringList told = driver.Run([&] { view->m_buttonDelete->click(); });
        QVERIFY(driver.Done());
        QCOMPARE(told.size(), 2);
        QVERIFY(told[0].startsWith("Deleting a user can result in the loss of some historic information."));
        QCOMPARE(told[1], QString("You cannot delete yourself."));
        QCOMPARE(UserNames(*view), (QStringList{"Carl", "Dana", "demo", "eve"}));
        QVERIFY(!ServerUser(window, "bob"));
        // Eve comes after the refused user in the list. Finding her on the server shows that the
        // deleting ended there and didn't just skip demo.
        QVERIFY(ServerUser(window, "eve"));
        QVERIFY(window.IsRefreshAllowed());

        // No answer deletes nothing.
        QVERIFY(Select(*view, {"Carl"}));
        Driver no({Answer("&No")});
        const QStringList noTold = no.Run([&] { view->m_buttonDelete->click(); });
        QVERIFY(no.Done());
        // The single text is the confirmation itself, so declining it leads to no further message.
        QCOMPARE(noTold.size(), 1);
        QCOMPARE(UserNames(*view), (QStringList{"Carl", "Dana", "demo", "eve"}));
    }

    // Deleting three users shows the progress dialog labelled "Deleting
    // users"; all three go and the list is filled again. (The replies come
    // slowly enough for the dialog to show after its first user.)
    void deletingThreeUsersShowsItsProgress() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--user", "bob:bob", "--user", "eve:eve", "--fault", "delay=5"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        CMOXUserView* view = OpenUsers(window);
        QVERIFY(view);
        QVERIFY(Select(*view, {"bob", "Carl", "eve"}));
        // The recorder must exist before the command runs, because the dialog comes and goes
        // within Run.
        ShownProgress progress;
        Driver driver({Answer("&Yes")});
        // The context menu's command is used here, where the test above clicks the button, so both
        // ways into deleting are covered.
        const QStringList told = driver.Run([&] { view->m_pActions->actionContextDelete->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(told.join("\n")));
        QCOMPARE(told.size(), 1);
        // Checked before first() is called, which must not be used on an empty list.
        QVERIFY(!progress.shown.isEmpty());
        QCOMPARE(progress.shown.first(), QString("Deleting users|Deleting users"));
        QCOMPARE(UserNames(*view), (QStringList{"Dana", "demo"}));
        for (const char* name : {"bob", "Carl", "eve"}) QVERIFY2(!ServerUser(window, name), name);
    }

    // The global users the server does not hold; the one taken over joins
    // the list.
    void retrieveGlobalUsers() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        CMOXUserView* view = OpenUsers(window);
        QVERIFY(view);
        QStringList offered;
        // Starts as true, the value the check refuses, so a step that never ran can't pass for a
        // disabled button.
        bool addEnabledBefore = true;
        // Rows are noted as user name, full name and address, although the dialog has the full
        // name in column 0 and the user name in column 1. The Add button's state is read before a
        // row is selected, as the selection is what should enable it.
        Driver driver({On<CMOXRetrieveUserDlg>([&](CMOXRetrieveUserDlg& d) {
            for (int i = 0; i < d.m_plistviewUsers->topLevelItemCount(); ++i)
                offered << d.m_plistviewUsers->topLevelItem(i)->text(1) + "|" +
                               d.m_plistviewUsers->topLevelItem(i)->text(0) + "|" +
                               d.m_plistviewUsers->topLevelItem(i)->text(2);
            addEnabledBefore = d.m_pbuttonAdd->isEnabled();
            for (int i = 0; i < d.m_plistviewUsers->topLevelItemCount(); ++i)
                if (d.m_plistviewUsers->topLevelItem(i)->text(1) == "Gina")
                    d.m_plistviewUsers->topLevelItem(i)->setSelected(true);
            d.m_pbuttonAdd->click();
        })});
        QVERIFY(driver.Run([&] { view->m_buttonRetrieveGlobal->click(); }).isEmpty());
        QVERIFY(driver.Done());
        QCOMPARE(offered, (QStringList{"Gina|Holt, Gina|gina@directory.example", "Hal|Ito, Hal|hal@directory.example"}));
        QVERIFY(!addEnabledBefore);
        QVERIFY(RowOf(*view, "Gina"));
        QVERIFY(ServerUser(window, "Gina"));
    }

    // A refused membership change is told with the server's text and the
    // save goes on: the user's own part is saved and the dialog closes.
    void refusedGroupChangeIsToldAndTheSaveGoesOn() {
        tmoxtest::DevServer server;
        // The server is told to answer one request type with an error. Logging in, listing and
        // saving the user's own fields use other requests and keep working, so the failure stays
        // with the group change.
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "error-type=1542"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        CMOXUserView* view = OpenUsers(window);
        QVERIFY(view);
        QVERIFY(Select(*view, {"Dana"}));
        // Both start at values the checks below refuse, so they pass only if the step ran and
        // accept() really closed the dialog.
        bool open = true;
        int result = -1;
        Driver driver({On<CMOXEditUserDetailDlg>([&](CMOXEditUserDetailDlg& d) {
            MoveGroup(d, "Reviewers");
            d.m_peditFirstName->setText("Dane");
            d.accept();
            open = d.isVisible();
            result = d.result();
            // Were the dialog still open, its modal loop would keep Run from returning; rejecting
            // it lets the test fail at its checks and not hang.
            if (open) d.reject();
        })});
        const QStringList told = driver.Run([&] { view->m_buttonEdit->click(); });
        QVERIFY(driver.Done());
        QVERIFY(!open);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(told.size(), 1);
        // The client's own words come first, then the server's error text after the colon.
        QCOMPARE(told[0], QString("Unable to save security groups: Fault switch: error reply for request type 1542."));
        std::unique_ptr<CMOXUserDetail> dana = ServerUser(window, "Dana");
        QVERIFY(dana);
        QCOMPARE(ToQString(dana->m_firstName), QString("Dane"));
        // The groups are read from the server's record and from the row, which must agree: no
        // group was added, though the first name in the same save went through.
        QCOMPARE(dana->GetSecurityGroups().GetCount(), 0u);
        QCOMPARE(RowOf(*view, "Dana")->text(2), QString());
    }

    // The context menu's commands reach the window's handlers (the base's
    // View and Edit, the window's own Retrieve); none is left without one.
    void contextCommandsReachTheirHandlers() {
        userswindowtest::DemoSession s;
        QVERIFY2(s.ok, s.server.error().c_str());
        CMOXUserView* view = OpenUsers(*s.window);
        QVERIFY(view);
        const CMOXActions& commands = *view->m_pActions;
        // An empty list means that each command has a handler; a command without one would be
        // named in the failure message.
        QCOMPARE(tmoxqtest::CommandsWithoutHandler(commands), QStringList());
        QVERIFY(Select(*view, {"Carl"}));
        // View and Edit open the same dialog class and are told apart by title. "-" stands for a
        // command that opened no dialog of the class asked for, as Retrieve does here; the next
        // check asks for its own dialog class.
        QCOMPARE(userswindowtest::TitlesOpenedBy<CMOXEditUserDetailDlg>(
                     {commands.actionContextView, commands.actionContextEdit, commands.actionContextRetrieve}),
                 (QStringList{"View User", "Edit User", "-"}));
        QVERIFY(userswindowtest::TitlesOpenedBy<CMOXRetrieveUserDlg>({commands.actionContextRetrieve}) !=
                QStringList{"-"});
    }

    // With View User but not Edit User, Edit works on the own row only, and
    // the own record's change reaches the server.
    void viewerEditsOnlyTheOwnRecord() {
        tmoxtest::DevServer server;
        // The added line puts fay in a group Viewers, and the login saved below is fay's, not
        // demo's. The button states that follow come from fay's limited rights.
        QVERIFY2(mainwintest::StartServer(server, {"--user", "fay:fay", "--line", "group Viewers fay 14"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "fay", "fay", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        CMOXUserView* view = OpenUsers(window);
        QVERIFY(view);
        QVERIFY(!view->m_buttonAdd->isEnabled());
        QVERIFY(!view->m_buttonRetrieveGlobal->isEnabled());
        // The rights depend on the row: with demo selected just View is on, and selecting the own
        // row turns Edit on. Delete stays off for demo.
        QVERIFY(Select(*view, {"demo"}));
        QVERIFY(view->m_buttonView->isEnabled());
        QVERIFY(!view->m_buttonEdit->isEnabled());
        QVERIFY(!view->m_buttonDelete->isEnabled());
        QVERIFY(Select(*view, {"fay"}));
        QVERIFY(view->m_buttonEdit->isEnabled());
        QString title;
        bool groupsLocked = false;
        Driver driver({On<CMOXEditUserDetailDlg>([&](CMOXEditUserDetailDlg& d) {
            title = d.windowTitle();
            // Editing the own record doesn't extend to group membership: the Add group button is
            // off although the name fields can be changed and saved.
            groupsLocked = !d.m_pbuttonAddGroup->isEnabled();
            d.m_peditLastName->setText("Lund");
            d.accept();
        })});
        QVERIFY(driver.Run([&] { view->m_buttonEdit->click(); }).isEmpty());
        QVERIFY(driver.Done());
        QCOMPARE(title, QString("Edit User"));
        QVERIFY(groupsLocked);
        std::unique_ptr<CMOXUserDetail> fay = ServerUser(window, "fay");
        QVERIFY(fay);
        QCOMPARE(ToQString(fay->m_lastName), QString("Lund"));

        // Another user's record opens in view mode only.
        QVERIFY(Select(*view, {"demo"}));
        QString viewTitle, cancel;
        bool okHidden = false;
        Driver look({On<CMOXEditUserDetailDlg>([&](CMOXEditUserDetailDlg& d) {
            viewTitle = d.windowTitle();
            // isHidden() is true when the button itself was hidden, whereas isVisible() would also
            // be false merely because a parent isn't shown.
            okHidden = d.m_pbuttonOK->isHidden();
            cancel = d.m_pbuttonCancel->text();
            // With OK hidden, the dialog is left through reject(), the way out that the button now
            // labelled "Close" stands for.
            d.reject();
        })});
        look.Run([&] { view->m_buttonView->click(); });
        QVERIFY(look.Done());
        QCOMPARE(viewTitle, QString("View User"));
        QVERIFY(okHidden);
        QCOMPARE(cancel, QString("Close"));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included after the class.
TMOX_QTEST_CLASS(CMOXUserViewTest)
#include "CMOXUserView_test.moc"
