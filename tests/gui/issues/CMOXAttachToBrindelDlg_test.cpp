// The attach dialog through the devserver: the repository settings check
// (conflicts refused before the dialog shows, disabled and bound
// connections), the item browser opened when nothing is pending, the
// attach actions OK makes for files and labelled files, required types
// enforced at OK, removal, a fix event entered on a defect, and one picture.
#include <QtTest>

#include <QDir>
#include <QMap>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/datetime/CVRDateTime.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/operations/CMOXAddFilesDlg.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXOptions.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/CMOXZQProEvent.h"
#include "records/MOX_Constants.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/OperationSession.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using Dialog = CMOXAttachToBrindelDlg;

// Each record carries two numbers: 201 is the record ID, used when a test builds an attach action
// by hand, while 10 is the item number the browser shows and the pick steps use. Keep the pairs
// together when adding items: 201 with 10, 202 with 11, and 203 with 12 for the locked one.
std::vector<std::string> Seed(const std::vector<std::string>& more = {}) {
    std::vector<std::string> lines = {"mainline Main", "file Main/A/a.txt text 1 1000 one\\n", "file Main/A/b.txt text 1 1000 two\\n",
                                      "file Main/B/c.txt text 1 1000 three\\n",
                                      "trackeritem dfct 201 10 0 ann.tracker - Crash on save|10|High",
                                      "trackeritem dfct 202 11 0 ann.tracker - Slow start|11|Low",
                                      "trackeritem dfct 203 12 0 ann.tracker locked Stuck|12|Low",
                                      "trackeritem tstc 205 5 0 ann.tracker - Save twice|5|A"};
    // Extra lines go after the base data, so a settings line for Main/A or Main/B follows the
    // files of that repository.
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// The server is declared before the document, so the document is destroyed first, while its server
// still exists. The constructor can't report a failure by itself: it leaves ok false, and a test
// has to check that before it uses the document.
struct Session {
    tmoxtest::DevServer server;
    CMOXClientDoc doc;
    bool ok = false;
    explicit Session(const std::vector<std::string>& lines, const std::vector<std::string>& faults = {}) {
        std::vector<std::string> args = {"--user", "ann:pw"};
        // Each seed line becomes two arguments, the switch and its text, so the eight base lines
        // give sixteen arguments after the user pair.
        for (const std::string& line : lines) args.insert(args.end(), {"--line", line});
        for (const std::string& fault : faults) args.insert(args.end(), {"--fault", fault});
        ok = server.Start(args) && tmoxqtest::LogInToDevServer(doc, server);
        // The flag is written straight into the client's cached server options, so it has to be
        // set after the login and before a test constructs a dialog.
        if (ok) doc.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;
    }
};

// Returns a new heap object with no branch set; the tests give the branch to the dialog instead,
// and the action names then come out as "Main::Main/A/a.txt". Version "1" is what later appears as
// "v1" in the expected action texts.
CMOXFileListObj* File(const char* repository, const char* name) {
    auto* file = new CMOXFileListObj();
    file->m_repositoryPath = repository;
    file->m_name = name;
    file->m_version = "1";
    return file;
}

// The dialog takes these three lists by reference, reads attachments made earlier from them and
// writes its results back. They therefore have to be declared before the dialog and outlive it.
// Removal changes them at once, without waiting for OK.
struct Lists {
    CMOXAttachActionList attaches;
    CMOXFixDefectActionList fixes;
    CMOXExternalIssueAttachmentList external;
};

// Picks the defects with these numbers in the browser and attaches them.
tmoxqtest::Step PickDefects(const QStringList& numbers) {
    // The numbers are captured by value because the step runs later, inside the modal loop, when
    // the caller's list may be gone. A number that matches no row selects nothing, and the failure
    // then shows up in the test's own comparisons.
    return tmoxqtest::On<CMOXBrindelBrowser>([numbers](CMOXBrindelBrowser& browser) {
        QTreeWidget* tree = browser.m_treewidgetDefects;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (numbers.contains(tree->topLevelItem(i)->text(0))) tree->topLevelItem(i)->setSelected(true);
        browser.accept();
        // If the browser refuses OK it would stay modal and the test would hang, so it is
        // cancelled instead.
        if (browser.isVisible()) browser.reject();
    });
}

// Runs exec with the steps; the boxes' texts and the result.
QStringList Run(Dialog& dialog, std::deque<tmoxqtest::Step> steps, int& result) {
    // The steps must be in place before exec starts, since exec blocks until one of them closes
    // the dialog. The exec result goes out through the reference because the return value is
    // already used for the box texts. A message box without a step of its own is reported there
    // too, as the required types test relies on.
    tmoxqtest::Driver driver(std::move(steps));
    return driver.Run([&] { result = dialog.exec(); });
}

// Only two levels are read, the containers and their items, giving texts such as "Issues>Issue
// #10|Main Tracker|". The last column stays empty until a fix event is entered, when it reads
// "Fix". Event rows below an item are left out, and a container without children adds nothing.
QStringList ItemTexts(const QTreeWidget* tree) {
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* container = tree->topLevelItem(i);
        for (int c = 0; c < container->childCount(); ++c)
            texts << container->text(0) + QStringLiteral(">") + container->child(c)->text(0) + QStringLiteral("|") +
                         container->child(c)->text(1) + QStringLiteral("|") + container->child(c)->text(2);
    }
    return texts;
}

QStringList ActionTexts(const CMOXAttachActionList& list) {
    QStringList texts;
    // The record lists count from 1 up to and including GetCount(). The texts keep the list's
    // order, so comparisons with them also check the order in which the actions were made.
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXAttachAction* a = list.GetAttachAction(i);
        texts << ToQString(a->m_qualifiedFileName) + QStringLiteral(" v") + QString::number(a->m_version) +
                     QStringLiteral(" #") + QString::number(a->m_itemNumber);
    }
    return texts;
}

}  // namespace

class CMOXAttachToBrindelDlgTest : public QObject {
    Q_OBJECT

private slots:
    // The editor is a static hook shared by all dialogs, and the tests install lambdas that refer
    // to their own local variables. Qt Test runs cleanup after a failed test as well, so a later
    // test can't call into variables that no longer exist.
    void cleanup() { Dialog::SetFixEventEditor({}); }

    // Settings of the files' repositories that make attaching impossible are
    // refused before anything shows; settings that agree open the browser.
    void settingsCheck() {
        struct Row {
            const char* name;
            std::vector<std::string> settings;
            bool refused;
        };
        // The three numbers stand for the item types, with defects first: 3 requires a type, 2
        // disables it and 1 does neither. In the second row Main/A demands a defect that Main/B
        // forbids, so no choice could satisfy both files. In the third row the types agree and
        // only the connection names clash.
        const Row rows[] = {
            {"no settings", {}, false},
            {"required in one, disabled in the other",
             {"integration Main/A override 3 1 1", "integration Main/B override 2 1 1"}, true},
            {"bound to two connections",
             {"integration Main/A fixed 1 1 1 Main Tracker", "integration Main/B fixed 1 1 1 Other Tracker"}, true},
            {"bound to one connection in both",
             {"integration Main/A fixed 1 1 1 Main Tracker", "integration Main/B fixed 1 1 1 Main Tracker"}, false},
        };
        for (const Row& row : rows) {
            Session s(Seed(row.settings));
            QVERIFY2(s.ok, row.name);
            CMOXFileList files;
            files.AddMOXFileListObjToList(File("Main/A", "a.txt"), false, false);
            files.AddMOXFileListObjToList(File("Main/B", "c.txt"), false, false);
            Lists lists;
            // The starting values are ones that the checks below would reject in at least one row,
            // so a lambda that never ran can't pass unnoticed.
            bool browserShown = false, cannot = false, mayChange = true;
            QString connection;
            int result = -1;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXBrindelBrowser>([&](CMOXBrindelBrowser& b) {
                browserShown = true;
                b.reject();
            })});
            // The dialog is constructed inside the driver's run, not before it, because a settings
            // message can come up during construction and something has to answer it there.
            const QStringList boxes = driver.Run([&] {
                Dialog dialog(&s.doc, nullptr, "Main", &files, lists.attaches, lists.fixes, lists.external);
                cannot = dialog.CannotAttach();
                connection = ToQString(dialog.GetDefaultConnection());
                mayChange = dialog.ConnectionMayChange();
                result = dialog.exec();
            });
            // Both outcomes end with 0: a refused dialog never shows, and a cancelled browser with
            // nothing pending closes the dialog with it. That is why the test also records whether
            // the browser appeared.
            QCOMPARE(result, 0);
            QCOMPARE(cannot, row.refused);
            QCOMPARE(browserShown, !row.refused);
            if (row.refused)
                QCOMPARE(boxes, QStringList{"You cannot attach files because the selected files have conflicting "
                                            "Pelcor ALM integration settings."});
            // Only this row has a binding that both repositories share, so only here is there a
            // fixed default connection that the user may not change.
            if (std::string(row.name) == "bound to one connection in both") {
                QCOMPARE(connection, QStringLiteral("Main Tracker"));
                QVERIFY(!mayChange);
            }
        }
    }

    // Without the repositories' settings (a refused request, or a reply that
    // holds none) no type is restricted and the dialog opens: no error, no
    // box.
    void settingsUnknownRestrictNothing() {
        struct Row {
            const char* name;
            std::vector<std::string> faults;
            const char* repository;
        };
        // The first two rows make the server refuse the request, with and without an error text.
        // The third asks about a repository that the seed doesn't contain, so the request succeeds
        // but brings no settings. Session checks the login in all three, so the fault must not
        // reach it.
        const Row rows[] = {
            {"request refused with a reason", {"error-type=1658"}, "Main/A"},
            {"request refused without a reason", {"error-type=1658", "error-silent"}, "Main/A"},
            {"reply without settings", {}, "Main/Gone"},
        };
        for (const Row& row : rows) {
            // Main/A would require a defect.
            Session s(Seed({"integration Main/A override 3 1 1"}), row.faults);
            QVERIFY2(s.ok, row.name);
            CMOXFileList files;
            files.AddMOXFileListObjToList(File(row.repository, "a.txt"), false, false);
            Lists lists;
            // Here the flags start at the bad outcome, true for both cannot and restricted, so
            // they only pass if the dialog really cleared them.
            bool browserShown = false, cannot = true, restricted = true;
            int result = -1;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXBrindelBrowser>([&](CMOXBrindelBrowser& b) {
                browserShown = true;
                b.reject();
            })});
            const QStringList boxes = driver.Run([&] {
                Dialog dialog(&s.doc, nullptr, "Main", &files, lists.attaches, lists.fixes, lists.external);
                cannot = dialog.CannotAttach();
                // A single flag covers one requirement and three permissions. If Main/A's setting
                // were applied in the first two rows, IsAttachToDefectRequired() would turn it
                // true.
                restricted = dialog.IsAttachToDefectRequired() || !dialog.IsAttachToDefectAllowed() ||
                             !dialog.IsAttachToTestCaseAllowed() || !dialog.IsAttachToRequirementAllowed();
                result = dialog.exec();
            });
            QVERIFY2(!cannot, row.name);
            QVERIFY2(!restricted, row.name);
            QVERIFY2(browserShown, row.name);
            QCOMPARE(result, 0);  // the browser was cancelled
            QVERIFY2(boxes.isEmpty(), qPrintable(QString(row.name) + ": " + boxes.join("|")));
        }
    }

    // A repository that disables every type: its files are taken out of the
    // caller's list after the user agrees (the Files field names only the
    // others) and come back after the others when the dialog goes; all of
    // them taken out refuses.
    void disabledRepositoryFilesLeftOut() {
        Session s(Seed({"integration Main/B override 2 2 2"}));
        QVERIFY(s.ok);
        CMOXFileList files;
        // The file of the disabled repository goes in first on purpose. When it is put back it
        // ends up second, behind a.txt, which shows that files return at the end and not at their
        // old position.
        files.AddMOXFileListObjToList(File("Main/B", "c.txt"), false, false);
        files.AddMOXFileListObjToList(File("Main/A", "a.txt"), false, false);
        Lists lists;
        QStringList boxes;
        int result = -1;
        {
            tmoxqtest::Driver driver({tmoxqtest::Answer("OK")});
            // Everything that needs the dialog happens in this lambda, since the dialog is
            // destroyed when it ends and only then gives the file back. The checks after the block
            // depend on that.
            boxes = driver.Run([&] {
                Dialog dialog(&s.doc, nullptr, "Main", &files, lists.attaches, lists.fixes, lists.external);
                // Inside a lambda a failing QCOMPARE or QVERIFY returns from the lambda only. The
                // test is marked as failed but the code after the run still executes, with result
                // left at -1 if exec was not reached.
                QCOMPARE(dialog.FilesTakenOut().size(), size_t(1));
                QVERIFY(!dialog.CannotAttach());
                QCOMPARE(dialog.m_editFiles->text(), QString("Main/A/a.txt"));
                QCOMPARE(files.GetCount(), 1u);
                QCOMPARE(ToQString(files.FetchMOXFileListObjAt(1)->m_name), QString("a.txt"));
                // Refreshing reports no change, and the field must still leave out the file that
                // was removed from the list.
                QVERIFY(!dialog.RefreshFileListDisplay());
                QCOMPARE(dialog.m_editFiles->text(), QString("Main/A/a.txt"));
                // The outer driver holds only the answer to the question box. The browser and the
                // dialog get a driver of their own, so the texts collected outside are those of
                // the construction phase.
                tmoxqtest::Driver inner({PickDefects({"10"}), tmoxqtest::On<Dialog>([](Dialog& d) { d.accept(); })});
                inner.Run([&] { result = dialog.exec(); });
            });
        }
        QCOMPARE(boxes.size(), 1);
        // Only the beginning is compared, up to the first file name; the rest of the message is
        // not fixed by this test.
        QVERIFY(boxes.first().startsWith("You cannot attach the following files because attaching to Pelcor ALM is "
                                         "disabled in the repository settings.\n\tMain/B/c.txt\n"));
        QCOMPARE(result, 1);
        QCOMPARE(ActionTexts(lists.attaches), QStringList{"Main::Main/A/a.txt v1 #10"});
        // By now the dialog is gone and the list is back to two files, although only a.txt
        // received an action.
        QCOMPARE(files.GetCount(), 2u);
        QCOMPARE(ToQString(files.FetchMOXFileListObjAt(1)->m_name), QString("a.txt"));
        QCOMPARE(ToQString(files.FetchMOXFileListObjAt(2)->m_name), QString("c.txt"));

        // Every file left out: an error box titled for the tracker, with the
        // application's icon.
        QPixmap appPicture(16, 16);
        // A plain coloured picture makes the icon recognisable when it is compared later. The icon
        // belongs to the whole application, so the old one is kept and put back for the tests that
        // follow.
        appPicture.fill(Qt::darkCyan);
        const QIcon appIcon = qApp->windowIcon();
        qApp->setWindowIcon(QIcon(appPicture));
        CMOXFileList onlyB;
        onlyB.AddMOXFileListObjToList(File("Main/B", "c.txt"), false, false);
        QString title;
        QImage shownIcon;
        QMessageBox::Icon kind = QMessageBox::NoIcon;
        // The step ignores any modal window that isn't a message box and returns true only once it
        // has dealt with one. Title, icon and kind are copied before accept(), because the box may
        // be destroyed as soon as it closes.
        tmoxqtest::Driver none({[&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return false;
            title = box->windowTitle().trimmed();
            shownIcon = box->windowIcon().pixmap(16, 16).toImage();
            kind = box->icon();
            box->accept();
            return true;
        }});
        const QStringList refused = none.Run([&] {
            Dialog dialog(&s.doc, nullptr, "Main", &onlyB, lists.attaches, lists.fixes, lists.external);
            QVERIFY(dialog.CannotAttach());
            // While the dialog exists the caller's list is empty. The same check after the run
            // expects the file back, even though this dialog was never executed.
            QCOMPARE(onlyB.GetCount(), 0u);
        });
        QCOMPARE(onlyB.GetCount(), 1u);
        qApp->setWindowIcon(appIcon);
        QCOMPARE(refused, QStringList{"You cannot attach the selected files because attaching to Pelcor ALM is "
                                      "disabled in the repository settings."});
        QCOMPARE(title, QString("Attach to Pelcor ALM"));
        QCOMPARE(int(kind), int(QMessageBox::Critical));
        // Both images are 16 by 16, so they can be compared pixel by pixel. Qt gives a window
        // without an icon of its own the application's icon, so this fails if the box carries a
        // different one.
        QVERIFY(shownIcon == appPicture.toImage());
    }

    // Nothing pending opens the browser; the chosen defects become one
    // attach action per file with the item's comment, shown in the tree.
    void filesAttachedThroughBrowser() {
        Session s(Seed());
        QVERIFY(s.ok);
        CMOXFileList files;
        files.AddMOXFileListObjToList(File("Main/A", "a.txt"), false, false);
        files.AddMOXFileListObjToList(File("Main/A", "b.txt"), false, false);
        Lists lists;
        Dialog dialog(&s.doc, nullptr, "Main", &files, lists.attaches, lists.fixes, lists.external);
        QStringList rows;
        int result = -1;
        // The browser step comes first because exec opens the browser by itself when nothing is
        // pending. The dialog step runs only after the picked items have been put into the tree.
        Run(dialog,
            {PickDefects({"10", "11"}), tmoxqtest::On<Dialog>([&](Dialog& d) {
                 rows = ItemTexts(d.m_treewidgetPendingAttachments);
                 // The picture is saved only when the environment variable names a folder, so an
                 // ordinary run writes no file.
                 if (const char* dir = std::getenv("TMOX_SCREENSHOT_DIR"))
                     d.grab().save(QDir(dir).filePath(QStringLiteral("attach-to-brindel.png")));
                 d.accept();
             })},
            result);
        QCOMPARE(result, 1);
        QCOMPARE(rows, (QStringList{"Issues>Issue #10|Main Tracker|", "Issues>Issue #11|Main Tracker|"}));
        // Two files and two defects give four actions. They are grouped by item, with #11 ahead of
        // #10 although the tree lists #10 first, and within each item the files keep the order of
        // the file list. The third action is therefore the first one for #10.
        QCOMPARE(ActionTexts(lists.attaches),
                 (QStringList{"Main::Main/A/a.txt v1 #11", "Main::Main/A/b.txt v1 #11", "Main::Main/A/a.txt v1 #10",
                              "Main::Main/A/b.txt v1 #10"}));
        QCOMPARE(ToQString(lists.attaches.GetAttachAction(3)->m_comment),
                 QStringLiteral("Issue Summary: Crash on save;\nIssue Description: About Crash on save"));

        // Opened on those actions with one more file: an item attached before
        // and chosen again links the new file too, and the links it had are
        // not made twice.
        {
            CMOXFileList more;
            more.AddMOXFileListObjToList(File("Main/A", "a.txt"), false, false);
            more.AddMOXFileListObjToList(File("Main/A", "d.txt"), false, false);
            CMOXAttachActionList attaches;
            // The actions are copied as new objects, since this dialog adds to its list while the
            // original list is still needed, with its four actions, by the removal checks below.
            for (uint32_t i = 1; i <= lists.attaches.GetCount(); ++i)
                attaches.AddAttachActionToListIfUnique(new CMOXAttachAction(*lists.attaches.GetAttachAction(i)));
            CMOXFixDefectActionList fixes;
            CMOXExternalIssueAttachmentList external;
            Dialog third(&s.doc, nullptr, "Main", &more, attaches, fixes, external);
            Run(third,
                {tmoxqtest::On<Dialog>([](Dialog& d) {
                     // Items are already pending, so the browser doesn't open by itself and the
                     // dialog step has to come first. The click opens the browser modally and
                     // returns only after the pick step has closed it, so accept() already sees
                     // the new choice.
                     d.m_buttonAdd->click();
                     d.accept();
                 }),
                 PickDefects({"10"})},
                result);
            QCOMPARE(result, 1);
            // Choosing #10 again finds a.txt linked to it and adds only d.txt, which makes five
            // actions out of four. The item #11 was not chosen again, so d.txt gets no link to it.
            QCOMPARE(ActionTexts(attaches),
                     (QStringList{"Main::Main/A/a.txt v1 #11", "Main::Main/A/b.txt v1 #11", "Main::Main/A/a.txt v1 #10",
                                  "Main::Main/A/b.txt v1 #10", "Main::Main/A/d.txt v1 #10"}));
        }

        // Opened again on those actions: the items come back from the server
        // and nothing new is made; removing one drops its actions.
        Dialog again(&s.doc, nullptr, "Main", &files, lists.attaches, lists.fixes, lists.external);
        // This dialog is never executed: its constructor alone fills the tree from the four
        // existing actions, which cover two distinct items.
        QCOMPARE(ItemTexts(again.m_treewidgetPendingAttachments).size(), 2);
        QTreeWidgetItem* container = again.m_treewidgetPendingAttachments->topLevelItem(0);
        container->child(0)->setSelected(true);
        QVERIFY(again.m_buttonRemove->isEnabled());
        again.slotRemovePendingAttachments();
        // Removing one item drops its action for each of the two files, so four become two. The
        // caller's list changes at once, with no OK in between.
        QCOMPARE(lists.attaches.GetCount(), 2u);
        // The container is fetched again because the removal may have rebuilt the tree, which
        // would leave the old pointer dangling. Selecting the container itself removes all items
        // under it, while View stays off because a container is not an item.
        container = again.m_treewidgetPendingAttachments->topLevelItem(0);
        container->setSelected(true);
        QVERIFY(!again.m_buttonView->isEnabled());
        again.slotRemovePendingAttachments();
        QCOMPARE(again.m_treewidgetPendingAttachments->topLevelItemCount(), 0);
        QCOMPARE(lists.attaches.GetCount(), 0u);
    }

    // A required type without a pending item keeps the dialog open with the
    // warning; the labelled files subject never demands one.
    void requiredTypesAtOK() {
        // Defects are left open here, while the two other types are both required. Attaching only
        // defect #10 therefore can't satisfy the settings.
        Session s(Seed({"integration Main/A override 1 3 3"}));
        QVERIFY(s.ok);
        CMOXFileList files;
        files.AddMOXFileListObjToList(File("Main/A", "a.txt"), false, false);
        Lists lists;
        Dialog dialog(&s.doc, nullptr, "Main", &files, lists.attaches, lists.fixes, lists.external);
        QVERIFY(dialog.IsAttachToRequirementRequired() && dialog.IsAttachToTestCaseRequired());
        bool stayedOpen = false;
        int result = -1;
        const QStringList boxes = Run(dialog,
                                      {PickDefects({"10"}), tmoxqtest::On<Dialog>([&](Dialog& d) {
                                           // When OK is refused, accept() returns with the dialog
                                           // still visible. The reject() afterwards is needed to
                                           // end exec, which is also why the result is 0.
                                           d.accept();
                                           stayedOpen = d.isVisible();
                                           d.reject();
                                       })},
                                      result);
        QVERIFY(stayedOpen);
        QCOMPARE(result, 0);
        QCOMPARE(boxes, QStringList{"You must attach the files to a test case and requirement before continuing. "
                                    "Attaching to test cases and requirements is required for this operation."});
        // A refused OK leaves the caller's list untouched, so the same lists can serve the next
        // dialog.
        QCOMPARE(lists.attaches.GetCount(), 0u);

        CMOXEnhancedLabelFileList labelled;
        auto* file = new CMOXEnhancedLabelFile();
        file->m_branch = "Main";
        file->m_repository = "Main/A";
        file->m_fileName = "a.txt";
        file->m_version = 1;
        labelled.AddMOXLabelFileToList(file, false);
        // The labelled file lies in the same repository with the same settings, and the dialog
        // gets no branch argument because each labelled file names its own. A lone defect is
        // enough this time.
        Dialog label(&s.doc, nullptr, &labelled, lists.attaches, lists.fixes, lists.external);
        QCOMPARE(label.m_editFiles->text(), QStringLiteral("Main/A/a.txt"));
        Run(label, {PickDefects({"10"}), tmoxqtest::On<Dialog>([](Dialog& d) { d.accept(); })}, result);
        QCOMPARE(result, 1);
        QCOMPARE(ActionTexts(lists.attaches), QStringList{"Main::Main/A/a.txt v1 #10"});
    }

    // Changelist events: the files of their add and check-in events, each
    // action naming its event; the changelist: one changelist attach.
    void changelistSubjects() {
        Session s(Seed());
        QVERIFY(s.ok);
        CMOXChangelist changelist;
        changelist.SetDBRecordID(42);
        changelist.m_name = "fixes";
        changelist.m_branch = "Main";
        changelist.m_pending = false;  // its rows show repository paths
        // The middle event has a type that is neither an add nor a check-in, so gone.txt must
        // appear neither in the Files field nor among the actions. Its ID lies between the others
        // to show that skipping it doesn't shift them: the second action has to carry 9, not 8.
        const struct {
            int16_t type;
            const char* repository;
            const char* name;
            uint32_t id;
        } events[] = {{5, "Main/A", "a.txt", 7}, {2, "Main/A", "gone.txt", 8}, {1, "Main/B", "c.txt", 9}};
        for (const auto& e : events) {
            CMOXChangelistEvent* event = CMOXChangelistEvent::ConstuctChangelistEventOfType(e.type);
            QVERIFY(event);
            event->m_branch = "Main";
            event->m_repository = e.repository;
            event->m_name = e.name;
            event->m_version = "2";
            event->m_eventID = e.id;
            changelist.AddEventToList(event);
        }
        Lists lists;
        Dialog byEvents(&s.doc, nullptr, &changelist.m_events, lists.attaches, lists.fixes, lists.external);
        QCOMPARE(byEvents.m_editBranch->text(), QStringLiteral("Main"));
        QCOMPARE(byEvents.m_editFiles->text(), QStringLiteral("a.txt, c.txt"));
        int result = -1;
        Run(byEvents, {PickDefects({"10"}), tmoxqtest::On<Dialog>([](Dialog& d) { d.accept(); })}, result);
        QCOMPARE(result, 1);
        QCOMPARE(ActionTexts(lists.attaches), (QStringList{"Main::Main/A/a.txt v2 #10", "Main::Main/B/c.txt v2 #10"}));
        QCOMPARE(lists.attaches.GetAttachAction(2)->m_eventID, 9u);

        // An existing attachment of one file shows that event under its
        // defect: the changelist's attachments are mixed.
        CMOXZQDatabaseConfigurationList* connections = nullptr;
        // The call hands back a newly made list through the raw pointer, and the unique_ptr on the
        // next line takes over its deletion.
        QCOMPARE(int(s.doc.Comms()->FetchZQDatabaseConfigurationsData(connections)), 0);
        std::unique_ptr<CMOXZQDatabaseConfigurationList> ownedConnections(connections);
        QVERIFY(connections && connections->GetCount() > 0);
        Lists mixed;
        // The action is built by hand to look like one made earlier. The record ID, the item
        // number and the connection must all describe the same seeded defect, and the file name
        // must match one of the changelist's events for its row to appear.
        auto* existing = new CMOXAttachAction(CZQString("Main::Main/B/c.txt"), 201);
        existing->m_itemNumber = 10;
        existing->m_trackerDatabase = *connections->GetZQDatabaseConfiguration(1);
        mixed.attaches.AddAttachActionToList(existing);
        Dialog shown(&s.doc, nullptr, "Main", &changelist, mixed.attaches, mixed.fixes, mixed.external);
        QTreeWidget* tree = shown.m_treewidgetPendingAttachments;
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* defect = tree->topLevelItem(0)->child(0);
        QCOMPARE(defect->childCount(), 1);
        QCOMPARE(defect->child(0)->text(0).endsWith(QStringLiteral("c.txt")), true);
        // An event row below a defect only shows where the attachment comes from, so selecting it
        // must not enable Remove.
        defect->child(0)->setSelected(true);
        QVERIFY(!shown.m_buttonRemove->isEnabled());

        Lists whole;
        Dialog byChangelist(&s.doc, nullptr, "Main", &changelist, whole.attaches, whole.fixes, whole.external);
        // With the changelist itself as the subject, the Files field shows its name instead of its
        // files. The single action then carries the changelist's record ID, 42, and the flag that
        // marks it as a changelist attach.
        QCOMPARE(byChangelist.m_editFiles->text(), QStringLiteral("fixes"));
        Run(byChangelist, {PickDefects({"11"}), tmoxqtest::On<Dialog>([](Dialog& d) { d.accept(); })}, result);
        QCOMPARE(result, 1);
        QCOMPARE(whole.attaches.GetCount(), 1u);
        const CMOXAttachAction* action = whole.attaches.GetAttachAction(1);
        QVERIFY(action->m_changelistAttach);
        QCOMPARE(action->m_changelistID, 42u);
        QCOMPARE(action->m_itemNumber, 11);
    }

    // The event's date fields (without time) that hold a value start at
    // the first local second of today, written in the 16-character GMT form
    // the event editor reads; an empty one stays empty, a date with time
    // keeps its value.
    void fixEventDateDefaults() {
        // Each rule gets one field: 30 is a date that holds a value, 31 a date without one, and 32
        // a date with time that holds a value.
        Session s(Seed({"trackereventfield 30 4 0 Due old", "trackereventfield 31 4 0 Start -",
                        "trackereventfield 32 4 3 Stamp old"}));
        QVERIFY(s.ok);
        CMOXFileList files;
        files.AddMOXFileListObjToList(File("Main/A", "a.txt"), false, false);
        Lists lists;
        QMap<uint32_t, QString> values;
        // This editor only looks: it copies the texts by field ID and returns false, as if the
        // user had cancelled, so no fix action comes of it.
        Dialog::SetFixEventEditor([&](CMOXClientDoc*, QWidget*, CMOXZQProEventWithDisplayInfoPlus& info,
                                      CMOXFixDefectAction&, const CMOXFixDefectAllowed&) {
            const CMOXZQProCustomValueList& list = info.m_event->m_event.m_customValues;
            for (uint32_t v = 1; v <= list.GetCount(); ++v)
                values[list.FetchValueAt(v)->m_customFieldID] = ToQString(list.FetchValueAt(v)->m_text);
            return false;
        });
        // Midnight is taken in local time and then converted to GMT, so the written day can differ
        // from the local one. Two hours east of GMT, for example, it becomes 22:00:00 of the day
        // before. Eight digits for the date and eight characters for the time make up the sixteen.
        auto today = [] {
            return QDateTime(QDate::currentDate(), QTime(0, 0), Qt::LocalTime)
                .toUTC()
                .toString(QStringLiteral("yyyyMMddHH:mm:ss"));
        };
        // The expected value is worked out before and after the dialog runs, and either is
        // accepted. Otherwise a run that crosses midnight would fail.
        const QString before = today();
        Dialog dialog(&s.doc, nullptr, "Main", &files, lists.attaches, lists.fixes, lists.external);
        int result = -1;
        Run(dialog,
            {PickDefects({"10"}), tmoxqtest::On<Dialog>([&](Dialog& d) {
                 // No item is selected here by hand: the ones just added through the browser are
                 // already the selection, and the event applies to that.
                 d.slotEnterEventData();
                 d.reject();
             })},
            result);
        const QString after = today();
        // The empty date has to reach the editor too, as an entry without text, so three values
        // are expected and not two.
        QCOMPARE(values.size(), 3);
        QVERIFY2(values[30] == before || values[30] == after, qPrintable(values[30]));
        CVRDateTime back;
        QVERIFY(back.SetBaseDateTimeFrom16CharFormat(values[30].toUtf8().constData(), true));
        QCOMPARE(values[31], QString());
        QCOMPARE(values[32], QStringLiteral("old"));
    }

    // Fix on a selected defect: the server's checks pass, the editor gets
    // the connection's event, and each defect gets its own fix action.
    void fixEventOnDefects() {
        Session s(Seed());
        QVERIFY(s.ok);
        CMOXFileList files;
        files.AddMOXFileListObjToList(File("Main/A", "a.txt"), false, false);
        Lists lists;
        int edits = 0;
        // This editor changes the event text in the action it is given and returns true only if it
        // received an event and the server allowed the fix. If either is missing, the fix list
        // stays empty and the count below fails.
        Dialog::SetFixEventEditor([&](CMOXClientDoc*, QWidget*, CMOXZQProEventWithDisplayInfoPlus& info,
                                      CMOXFixDefectAction& action, const CMOXFixDefectAllowed& allowed) {
            ++edits;
            action.m_event->m_eventText = "Fixed it";
            return info.m_event != nullptr && allowed.m_allowed;
        });
        Dialog dialog(&s.doc, nullptr, "Main", &files, lists.attaches, lists.fixes, lists.external);
        QStringList rows;
        int result = -1;
        Run(dialog,
            {PickDefects({"10", "11"}), tmoxqtest::On<Dialog>([&](Dialog& d) {
                 QVERIFY(d.m_buttonEnterEvent->isEnabled());
                 d.slotEnterEventData();
                 rows = ItemTexts(d.m_treewidgetPendingAttachments);
                 d.accept();
             })},
            result);
        QCOMPARE(result, 1);
        // The editor runs once for the whole selection, yet two fix actions come out of it, one
        // for each of the two defects.
        QCOMPARE(edits, 1);
        QCOMPARE(lists.fixes.GetCount(), 2u);
        QCOMPARE(ToQString(lists.fixes.GetFixDefectAction(1)->m_event->m_eventText), QStringLiteral("Fixed it"));
        QVERIFY(rows.first().endsWith("|Fix"));

        // A locked defect (already attached) takes no event: the message,
        // no editor, no fix action.
        Lists locked;
        CMOXZQDatabaseConfigurationList* connections = nullptr;
        QCOMPARE(int(s.doc.Comms()->FetchZQDatabaseConfigurationsData(connections)), 0);
        std::unique_ptr<CMOXZQDatabaseConfigurationList> ownedConnections(connections);
        auto* existing = new CMOXAttachAction(CZQString("Main::Main/A/a.txt"), 203);
        existing->m_itemNumber = 12;
        existing->m_trackerDatabase = *connections->GetZQDatabaseConfiguration(1);
        locked.attaches.AddAttachActionToList(existing);
        Dialog again(&s.doc, nullptr, "Main", &files, locked.attaches, locked.fixes, locked.external);
        QTreeWidgetItem* defect = again.m_treewidgetPendingAttachments->topLevelItem(0)->child(0);
        defect->setSelected(true);
        // The button depends on the selection only. Whether the defect can take an event is found
        // out when the slot runs, which is why the refusal arrives as a message.
        QVERIFY(again.m_buttonEnterEvent->isEnabled());
        // The driver has no steps because no dialog is expected, only the box, whose text it
        // collects.
        tmoxqtest::Driver driver({});
        const QStringList boxes = driver.Run([&] { again.slotEnterEventData(); });
        QCOMPARE(boxes, QStringList{"Entering an event for this Issue is not allowed by Pelcor ALM. Check to ensure "
                                    "that the Issue is not locked, and the configured event is valid for the project "
                                    "workflow."});
        // The count is still 1 from the first part, so the editor was not called for the locked
        // defect.
        QCOMPARE(edits, 1);
        QCOMPARE(locked.fixes.GetCount(), 0u);

        // Removing a defect after its fix was entered drops its fix: only
        // the other defect's fix is left to send.
        Lists removed;
        Dialog third(&s.doc, nullptr, "Main", &files, removed.attaches, removed.fixes, removed.external);
        QStringList left;
        Run(third,
            {PickDefects({"10", "11"}), tmoxqtest::On<Dialog>([&](Dialog& d) {
                 d.slotEnterEventData();
                 QTreeWidgetItem* container = d.m_treewidgetPendingAttachments->topLevelItem(0);
                 // Both defects are still selected after the event was entered. Without clearing
                 // the selection first, the removal would take #11 along with #10.
                 d.m_treewidgetPendingAttachments->clearSelection();
                 for (int c = 0; c < container->childCount(); ++c)
                     if (container->child(c)->text(0).endsWith(" #10")) container->child(c)->setSelected(true);
                 d.slotRemovePendingAttachments();
                 left = ItemTexts(d.m_treewidgetPendingAttachments);
                 d.accept();
             })},
            result);
        QCOMPARE(result, 1);
        QCOMPARE(left.size(), 1);
        QCOMPARE(removed.fixes.GetCount(), 1u);
        QCOMPARE(removed.fixes.GetFixDefectAction(1)->m_itemNumber, 11);
    }
};

// The check-in dialog's Attach opens the dialog through the registered
// opener; the check-in then sends its attach actions, so the server links
// the new version to the defect. Cancel Check In ends the check-in.
class CMOXAttachToBrindelDlgCheckInTest : public QObject {
    Q_OBJECT

private slots:
    // The opener is registered globally, so each test sets it up and cleanup replaces it with an
    // empty one. The other test class in this program then doesn't inherit it.
    void init() { CMOXAttachToBrindelDlg::RegisterAsAttachOpener(); }
    void cleanup() { MOXOpeners::Install<CMOXAttachOpener>({}); }

    void checkInSendsTheAttachActions() {
        for (bool cancelOperation : {false, true}) {
            tmoxqtest::OperationSession s({"file Main/a.txt text 1 1000 one\\n",
                                           "trackeritem dfct 201 10 0 ann.tracker - Crash on save|10|High"});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
            // The return value is dropped; the call is made for what it does to the client's cache
            // before the dialog is constructed.
            s.doc.ClientCache()->GetMainlineOptions("Main", true, nullptr);
            s.doc.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list(new CMOXFileList());
            CMOXFileListObj* item = tmoxqtest::FileItem("a.txt", kMOXFileTypeText);
            item->m_checkedOutBy = "ann";
            list->AddMOXFileListObjToList(item, false, false);
            dialog.SetFilesToCheckin(list.get());
            // The list is emptied and its objects deleted before the dialog runs, so the dialog
            // has to work with copies of its own.
            list->EmptyListAndDeleteContents();
            QString cancelText;
            int result = -1;
            tmoxqtest::Driver driver(
                {tmoxqtest::On<CMOXCheckInDlg>([](CMOXCheckInDlg& d) {
                     d.m_editComments->setPlainText("work");
                     // This click opens the attach dialog modally, so the two steps that follow
                     // run while this one is still waiting in it. If Cancel Check In was pressed
                     // there, the check-in dialog is already closed on return, and the visibility
                     // tests skip OK and the fallback cancel.
                     d.m_buttonIntegrateWithZQ->click();
                     if (d.isVisible()) d.m_buttonOK->click();
                     if (d.isVisible()) d.reject();
                 }),
                 PickDefects({"10"}), tmoxqtest::On<Dialog>([&](Dialog& d) {
                     // The text is read before either button ends the dialog. A hidden button
                     // gives an empty text, which fails the comparison below, so the button has to
                     // be visible as well as correctly named.
                     cancelText = d.m_buttonCancelOperation->isVisible() ? d.m_buttonCancelOperation->text() : "";
                     if (cancelOperation)
                         d.m_buttonCancelOperation->click();
                     else
                         d.accept();
                 })});
            const QStringList shown = driver.Run([&] { result = dialog.exec(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(cancelText, QStringLiteral("Cancel Check In"));
            QCOMPARE(result, cancelOperation ? 0 : 1);
            CZQStringList* items = nullptr;
            CAdvDynamicArray* ids = nullptr;
            // The links are read back from the server rather than from the dialog, which shows
            // that the action was really sent. Both lists come back through raw pointers and are
            // owned here from then on.
            s.doc.Comms()->GetZQCoreItemListForBranch("Main", "Main", Dialog::kTypeDefect, items, ids, 0);
            std::unique_ptr<CZQStringList> ownedItems(items);
            std::unique_ptr<CAdvDynamicArray> ownedIds(ids);
            // No list at all counts as zero links, which is what a cancelled check-in should leave
            // behind; the completed one leaves exactly one.
            QCOMPARE(ownedIds ? ownedIds->GetCount() : 0u, cancelOperation ? 0u : 1u);
        }
    }

    // The add dialog makes its attach dialog at the first use and runs the
    // same one again at the next: the items picked the first time are still
    // pending there, and the item browser does not open again.
    void theAddDialogKeepsItsAttachDialog() {
        tmoxqtest::OperationSession s({"file Main/a.txt text 1 1000 one\\n",
                                       "trackeritem dfct 201 10 0 ann.tracker - Crash on save|10|High"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        s.doc.ClientCache()->GetMainlineOptions("Main", true, nullptr);
        s.doc.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;
        s.work.write("n.txt", "new\n");
        CMOXAddFilesDlg dialog(&s.doc, "Main", "Main", s.work.path().c_str(), nullptr);
        dialog.SetAddFilesList({QString::fromStdString(s.work.path())}, {"n.txt"});
        std::vector<const Dialog*> shown;
        std::vector<int> pending;
        // Both runs end with reject(), so this also shows that cancelling the attach dialog
        // doesn't discard the items pending in it.
        const auto look = [&](Dialog& d) {
            shown.push_back(&d);
            pending.push_back(d.m_treewidgetPendingAttachments->topLevelItemCount());
            d.reject();
        };
        tmoxqtest::Driver first({PickDefects({"10"}), tmoxqtest::On<Dialog>(look)});
        first.Run([&] { dialog.slotAttachToDefect(); });
        // There is no browser step this time, since with items still pending the dialog should
        // come up directly.
        tmoxqtest::Driver second({tmoxqtest::On<Dialog>(look)});
        second.Run([&] { dialog.slotAttachToDefect(); });
        // The sizes are checked first because the comparisons below index both entries. Equal
        // addresses mean the same dialog object, and the equal, non-zero counts show that it kept
        // its items.
        QCOMPARE(shown.size(), size_t(2));
        QCOMPARE(shown[1], shown[0]);
        QVERIFY(pending[0] > 0);
        QCOMPARE(pending[1], pending[0]);
    }
};

// Both classes use Q_OBJECT inside a source file, so the moc output has to be included at the end
// of it, after the class definitions. Without that include their meta-object code would be
// undefined at link time.
TMOX_QTEST_CLASS(CMOXAttachToBrindelDlgTest)
TMOX_QTEST_CLASS(CMOXAttachToBrindelDlgCheckInTest)
#include "CMOXAttachToBrindelDlg_test.moc"
