// The main window's Labels command through the devserver: the mainline's
// labels in manage mode, where a label is created, edited, duplicated,
// hidden and deleted, two labels are compared over three pages (and the
// comparison cancelled midway), labels are searched by file name, and a list
// that cannot be fetched is told, at the command and at a reload.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXCreateLabelDlg.h"
#include "gui/operations/CMOXEditLabelDlg.h"
#include "gui/operations/CMOXLabelDiffDlg.h"
#include "gui/operations/CMOXLabelSearchDlg.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXLabelDiffItem.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;

// name:description[:hidden] of every label of Demo.
QStringList HeldLabels(CMOXComms& comms) {
    // Asks the server through comms and not the dialog, so a test sees what was really stored. The
    // pointer starts as null, and if no list comes back the result is empty.
    CMOXEnhancedLabelList* raw = nullptr;
    bool pending = false;
    comms.GetEnhancedLabelList(raw, pending, "Demo", CZQString(), CZQString());
    QStringList held;
    // The label list counts from 1, so the loop includes GetCount itself.
    for (uint32_t i = 1; raw && i <= raw->GetCount(); ++i) {
        const CMOXEnhancedLabel* label = raw->FetchMOXLabelAt(i);
        // A hidden label Copy described as "first release" reads "Copy:first release:hidden"; a
        // label A without a description reads "A:".
        held << ToQString(label->m_name) + ":" + ToQString(label->m_description) + (label->m_hidden ? ":hidden" : "");
    }
    // The list is the caller's to free: first the records in it, then the list itself.
    if (raw) raw->EmptyListAndDeleteContents();
    delete raw;
    // Sorted so that comparisons do not depend on the order of the server's reply.
    held.sort();
    return held;
}

// Rows that the dialog has filtered out are hidden but still in the tree, so they are skipped; the
// names come back sorted.
QStringList Rows(const CMOXLabelsDlg& dialog) {
    QStringList names;
    for (int i = 0; i < dialog.m_treewidgetLabels->topLevelItemCount(); ++i)
        if (!dialog.m_treewidgetLabels->topLevelItem(i)->isHidden())
            names << dialog.m_treewidgetLabels->topLevelItem(i)->text(CMOXLabelsDlg::kColumnName);
    names.sort();
    return names;
}

// Replaces the selection with the rows of these names. A name without a row is ignored, so a wrong
// name shows only in what the next click does.
void Select(CMOXLabelsDlg& dialog, const QStringList& names) {
    dialog.m_treewidgetLabels->clearSelection();
    for (int i = 0; i < dialog.m_treewidgetLabels->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = dialog.m_treewidgetLabels->topLevelItem(i);
        if (names.contains(row->text(CMOXLabelsDlg::kColumnName))) row->setSelected(true);
    }
}

// Demo with the labels A and B on the same 120 files (three pages of
// differences) and Old on one of them.
std::vector<std::string> Seed() {
    std::vector<std::string> args;
    for (int i = 0; i < 120; ++i) {
        // Counting from 100 gives f100 to f219, so the numbers all have three digits and sort the
        // same as text and as numbers.
        const std::string path = "Demo/src/f" + std::to_string(100 + i) + ".txt";
        // The file line comes before the two label lines that refer to its path.
        for (const std::string& line :
             {"file " + path + " text 1 0 x", "label A " + path + " 1", "label B " + path + " 1"})
            args.insert(args.end(), {"--line", line});
    }
    // Only Old is on only.c, so a search by that file name has exactly one right answer.
    args.insert(args.end(), {"--line", "file Demo/src/only.c text 1 0 y", "--line", "label Old Demo/src/only.c 1"});
    return args;
}

// Cancels the first progress dialog that shows "50 of" (the second page
// asked for).
struct CancelMidway {
    // Works for as long as the object lives; destroying it destroys the timer and so ends the
    // watch. The lambda may hold this because the timer is a member of the same object.
    CancelMidway() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* progress = dynamic_cast<CVRProgressDlg*>(widget))
                    if (progress->isVisible() && progress->labelText().startsWith("50 of") && !cancelled) {
                        // Set before cancel, so that a timer event let in by cancel does not
                        // cancel a second time.
                        cancelled = true;
                        progress->cancel();
                    }
        });
        // A zero interval fires whenever the event loop is idle, often enough to catch a progress
        // text that is shown only briefly.
        timer.start(0);
    }
    QTimer timer;
    bool cancelled = false;
};

}  // namespace

class CMOXDocWindowLabelsTest : public QObject {
    Q_OBJECT

private slots:
    // The command and the Add button are expected to bring up these two dialogs, so both are
    // registered before a test opens anything.
    void init() {
        CMOXLabelsDlg::RegisterAsLabelSelector();
        CMOXCreateLabelDlg::RegisterAsLabelCreator();
    }

    // Create, edit, duplicate, hide and delete from the command's dialog.
    void managesTheMainlinesLabels() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, Seed()), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        QString title;
        QStringList first, afterAdd;
        bool manage = false;
        // The first step spans the whole test; the others run inside its clicks, in this order:
        // Add, Edit, Duplicate, and the question asked by Delete.
        Driver driver({On<CMOXLabelsDlg>([&](CMOXLabelsDlg& d) {
                           title = d.windowTitle();
                           // Manage mode is told by its buttons: the select and cancel frame is
                           // hidden and Close is there instead.
                           manage = d.m_frameSelectCancel->isHidden() && d.m_buttonClose->isVisible();
                           first = Rows(d);
                           d.m_buttonAdd->click();
                           // The click returns once the create dialog is closed, so the new label
                           // must already be listed.
                           afterAdd = Rows(d);
                           Select(d, {"Rel"});
                           d.m_buttonEdit->click();
                           // Rel is selected again after the edit, so Duplicate has its one label
                           // whatever the edit did to the rows. It comes after the edit on
                           // purpose: the copy is expected to carry the new description.
                           Select(d, {"Rel"});
                           d.m_buttonDuplicate->click();
                           Select(d, {"Copy"});
                           d.m_buttonToggleHidden->click();
                           Select(d, {"Old"});
                           d.m_buttonDelete->click();
                           d.m_buttonClose->click();
                       }),
                       On<CMOXCreateLabelDlg>([](CMOXCreateLabelDlg& c) {
                           c.m_editName->setText("Rel");
                           c.m_buttonOK->click();
                       }),
                       On<CMOXEditLabelDlg>([](CMOXEditLabelDlg& e) {
                           e.m_editDescription->setText("first release");
                           e.m_buttonOK->click();
                       }),
                       On<CMOXCreateLabelDlg>([](CMOXCreateLabelDlg& c) {
                           c.m_editName->setText("Copy");
                           c.m_buttonOK->click();
                       }),
                       tmoxqtest::Answer("&Yes")});
        const QStringList shown =
            driver.Run([&] { window.GetActions().actionManageLabels->m_pMenuAction->trigger(); });
        // Every step was used, so no expected dialog failed to appear.
        QVERIFY(driver.Done());
        QCOMPARE(title, QString("Labels"));
        QVERIFY(manage);
        QCOMPARE(first, (QStringList{"A", "B", "Old"}));
        QCOMPARE(afterAdd, (QStringList{"A", "B", "Old", "Rel"}));
        QCOMPARE(shown.size(), 1);  // the delete question
        // Read back from the server: Old is gone, Copy has taken Rel's description and is hidden,
        // and A and B are untouched.
        QCOMPARE(HeldLabels(*window.Comms()), (QStringList{"A:", "B:", "Copy:first release:hidden", "Rel:first release"}));
        // After the command has ended, the window must allow refreshes again.
        QVERIFY(window.IsRefreshAllowed());
    }

    // Differences of A and B over three pages, then a comparison cancelled
    // on its second page (nothing shown); Search For File by a file name.
    void comparesAndSearches() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, Seed()), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        // compared stays at -1 if no difference dialog opened, and diffsShown tells one such
        // dialog from two.
        int compared = -1, diffsShown = 0;
        QStringList found;
        std::unique_ptr<CancelMidway> canceller;
        Driver driver({On<CMOXLabelsDlg>([&](CMOXLabelsDlg& d) {
                           Select(d, {"A", "B"});
                           d.m_buttonDifferences->click();
                           // Created only now, so the first comparison runs to its end and just
                           // the second is cancelled.
                           canceller.reset(new CancelMidway());
                           d.m_buttonDifferences->click();
                           // The watch ends here, so it cannot cancel progress shown by the search
                           // that follows.
                           canceller.reset();
                           // Choosing this filter entry opens the search dialog; when the call
                           // returns, the rows that do not match are hidden and Rows gives only
                           // the hits.
                           d.m_comboFilter->setCurrentIndex(1);
                           found = Rows(d);
                           d.m_buttonClose->click();
                       }),
                       On<CMOXLabelDiffDlg>([&](CMOXLabelDiffDlg& diff) {
                           ++diffsShown;
                           compared = diff.GetRecords() ? int(diff.GetRecords()->GetCount()) : 0;
                           diff.m_buttonClose->click();
                       }),
                       On<CMOXLabelSearchDlg>([](CMOXLabelSearchDlg& search) {
                           // Ticking the file name restriction opens the match dialog at once,
                           // inside this step, so a driver of its own answers it.
                           Driver rule({On<CMOXCustomFieldTextMatchDlg>([](CMOXCustomFieldTextMatchDlg& m) {
                               m.m_editText->setText("only.c");
                               m.accept();
                           })});
                           rule.Run([&] {
                               search.m_listwidgetRestrictions->item(CMOXLabelSearchDlg::kRowFileName)
                                   ->setCheckState(Qt::Checked);
                           });
                           search.m_buttonSearch->click();
                       })});
        const QStringList shown =
            driver.Run([&] { window.GetActions().actionManageLabels->m_pMenuAction->trigger(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY(driver.Done());
        // A and B are both on the 120 numbered files and not on only.c.
        QCOMPARE(compared, 120);
        // Still one after two comparisons, since the cancelled one must not open the dialog.
        QCOMPARE(diffsShown, 1);
        QCOMPARE(found, QStringList{"Old"});
    }

    // Logged out, the command only ends (no word); logged in with no source
    // view to take the mainline from, it says so.
    void withoutALoginOrASourceView() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, Seed()), server.error().c_str());
        // No windows are reopened at login, so a view left from elsewhere does not get in the way
        // of the case without one.
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        for (const bool login : {false, true}) {
            // A new window for each pass, so the logged-out case carries nothing over to the
            // logged-in one.
            CMOXDocWindow window;
            if (login) {
                // Lives only for the login, so whatever it answers does not count for the second
                // answerer, whose totals are compared below.
                mainwintest::ModalAnswerer answers;
                QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
                window.slotactionWindowCloseAll(false);
                QVERIFY(!window.GetAnySourceView());
            }
            mainwintest::ModalAnswerer answers;
            // Called directly and not through the menu action, so the action's enabled state plays
            // no part.
            window.slotactionManageLabels();
            QCOMPARE(answers.dialogsSeen(), 0);
            const QStringList expected =
                login ? QStringList{"Could not access active source view."} : QStringList();
            QCOMPARE(answers.messages(), expected);
        }
    }

    // A list that cannot be fetched: at the command, the server's text and
    // no dialog; at a reload, the text and the rows kept.
    void failedListsAreTold() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/src/a.txt text 1 0 a", "--line",
                                                   "label Keep Demo/src/a.txt 1", "--fault", "error-type=1754"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        mainwintest::ModalAnswerer answers;
        window.GetActions().actionManageLabels->m_pMenuAction->trigger();
        QCOMPARE(answers.dialogsSeen(), 0);
        QCOMPARE(answers.messages().size(), 1);
        // Only the start is compared, because the server's own text follows it.
        QVERIFY2(answers.messages()[0].startsWith("Error retrieving labels: "), qPrintable(answers.messages()[0]));
    }

    // The list is fetched by the command; every later fetch fails: the
    // reload tells the server's text and keeps the rows it had.
    void failedReloadKeepsTheRows() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/src/a.txt text 1 0 a", "--line",
                                                   "label Keep Demo/src/a.txt 1", "--fault", "error-type=1754:1"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        QStringList before, after;
        Driver driver({On<CMOXLabelsDlg>([&](CMOXLabelsDlg& d) {
            before = Rows(d);
            // The reload is called directly while the dialog is open; the message it raises is
            // collected by the driver, and the rows are read again right after.
            d.slotRefreshLabelList();
            after = Rows(d);
            d.m_buttonClose->click();
        })});
        const QStringList shown =
            driver.Run([&] { window.GetActions().actionManageLabels->m_pMenuAction->trigger(); });
        QVERIFY(driver.Done());
        QCOMPARE(before, QStringList{"Keep"});
        QCOMPARE(after, QStringList{"Keep"});
        // Checked on its own first, because the next check reads the first message.
        QVERIFY2(!shown.isEmpty(), "the failed reload said nothing");
        QVERIFY2(shown[0].startsWith("Error retrieving labels: ") &&
                     shown[0].contains("Fault switch: error reply for request type 1754."),
                 qPrintable(shown.join("|")));
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowLabelsTest)
#include "CMOXDocWindowLabels_test.moc"
