// Upgrade Legacy Labels from the main window through the devserver: the
// mainline's legacy labels listed; a deletion answered No sends nothing, one
// answered Yes removes the label and reloads the list, a refused one is
// told; an upgrade of one label into the mainline makes it a current label
// and marks the row; a refused upgrade is told and the list reloaded.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXLegacyLabelDlg.h"
#include "gui/operations/CMOXLegacyLabelUpgradeDlg.h"
#include "protocol/CMOXRequestLabelQuery.h"
#include "records/CMOXLabel.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

// The list's rows: name, file count and the Upgraded cell, sorted.
QStringList Rows(const CMOXLegacyLabelDlg& dialog) {
    // A row reads as name, column 2 and column 4 joined by colons, so the label Rel over two files
    // that is not upgraded yet gives "Rel:2:No".
    QStringList rows;
    QTreeWidget* tree = dialog.m_treeWidgetOldLabels;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        rows << tree->topLevelItem(i)->text(0) + ":" + tree->topLevelItem(i)->text(2) + ":" +
                    tree->topLevelItem(i)->text(4);
    // Sorted here so that the comparisons in the tests do not depend on the order in which the
    // tree shows its rows.
    rows.sort();
    return rows;
}

// Makes the named rows the whole selection and tells whether it worked. It counts the rows it
// selected, so a name that is not in the list gives false, and so does a name that two rows carry:
// one name, two rows found.
bool Select(CMOXLegacyLabelDlg& dialog, const QStringList& names) {
    QTreeWidget* tree = dialog.m_treeWidgetOldLabels;
    // Without this, rows selected by an earlier step could stay selected and go into the next
    // request.
    tree->clearSelection();
    int found = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (names.contains(tree->topLevelItem(i)->text(0))) {
            tree->topLevelItem(i)->setSelected(true);
            ++found;
        }
    return found == names.size();
}

// The legacy labels the server still lists for Demo, with "*" when upgraded.
QStringList ServerLegacy(CMOXDocWindow& window) {
    // The call hands the list back through raw, and the unique_ptr takes it over at once, so it is
    // freed on return.
    CMOXLabelList* raw = nullptr;
    window.Comms()->GetLegacyLabelList("Demo", raw, nullptr);
    std::unique_ptr<CMOXLabelList> list(raw);
    QStringList names;
    // The list counts from 1, so the last index is GetCount() itself. When no list came back the
    // loop does not run and the result is empty, which a test sees as a server without legacy
    // labels.
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
        names << ToQString(list->FetchMOXLabelAt(i)->m_name) + (list->FetchMOXLabelAt(i)->m_upgraded ? "*" : "");
    names.sort();
    return names;
}

// A seeded server with a logged-in window on it. The members are destroyed in reverse order, so
// the window goes first, while its server still runs, and the request record goes last. Keep the
// window declared after the server.
struct Session {
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    std::unique_ptr<CMOXDocWindow> window;
    bool ok = false;
    explicit Session(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = record.ServerArgs();
        // Rel is given twice, once for each file, and so becomes one label with two files. Old and
        // Gone have one file each. The counts expected in the tests, 1, 1 and 2, come from here.
        for (const char* line : {"file Demo/a.txt text 1 0 alpha", "file Demo/b.txt text 1 0 beta",
                                 "legacylabel Rel Demo/a.txt 1", "legacylabel Rel Demo/b.txt 1",
                                 "legacylabel Old Demo/a.txt 1", "legacylabel Gone Demo/b.txt 1"})
            args.insert(args.end(), {"--line", line});
        args.insert(args.end(), extra.begin(), extra.end());
        // On this return window stays null and ok stays false, so a test has to check ok before it
        // touches window or command().
        if (!mainwintest::StartServer(server, args)) return;
        mainwintest::SaveServer(server.port(), "demo", "demo");
        window.reset(new CMOXDocWindow);
        // The login counts as done only when a source view on Demo came up.
        ok = mainwintest::LogInWithSourceViewAt(*window, "Demo") != nullptr;
    }
    QAction* command() { return window->GetActions().actionUpgradeLegacyLabels; }
};

}  // namespace

// Each test builds its own Session, so labels deleted or upgraded in one are there again for the
// next.
class CMOXDocWindowLegacyLabelsTest : public QObject {
    Q_OBJECT

private slots:
    void deleteAndUpgrade() {
        Session s;
        QVERIFY(s.ok);
        // The command may still be off right after the login, so it is waited for instead of
        // checked once.
        QTRY_VERIFY_WITH_TIMEOUT(s.command()->isEnabled(), 5000);
        // The steps below only collect what they see, and the comparisons follow after the run. A
        // QVERIFY that fails inside a step returns from that lambda only, not from the test.
        QStringList listed, afterNo, afterDelete, afterUpgrade, upgradeFields;
        bool deleteEnabled = false, offWithoutSelection = false, refreshHeld = false;
        tmoxqtest::Driver driver({
            tmoxqtest::On<CMOXLegacyLabelDlg>([&](CMOXLegacyLabelDlg& dialog) {
                listed = Rows(dialog);
                refreshHeld = !s.window->IsRefreshAllowed();
                offWithoutSelection = !dialog.m_buttonDelete->isEnabled() && !dialog.m_buttonUpgrade->isEnabled();
                // Two labels are taken so that the check on the recorded request can tell one
                // request with two ids from two requests with one.
                QVERIFY(Select(dialog, {"Gone", "Old"}));
                deleteEnabled = dialog.m_buttonDelete->isEnabled();
                dialog.m_buttonDelete->click();
            }),
            tmoxqtest::Answer("&No"),
            tmoxqtest::On<CMOXLegacyLabelDlg>([&](CMOXLegacyLabelDlg& dialog) {
                afterNo = Rows(dialog);
                // Nothing is selected anew here: the click relies on the selection of Gone and Old
                // having outlasted the No.
                dialog.m_buttonDelete->click();
            }),
            tmoxqtest::Answer("&Yes"),
            tmoxqtest::On<CMOXLegacyLabelDlg>([&](CMOXLegacyLabelDlg& dialog) {
                afterDelete = Rows(dialog);
                QVERIFY(Select(dialog, {"Rel"}));
                dialog.m_buttonUpgrade->click();
            }),
            tmoxqtest::On<CMOXLegacyLabelUpgradeDlg>([&](CMOXLegacyLabelUpgradeDlg& dialog) {
                QTreeWidget* tree = dialog.m_treeWidgetBranches;
                // Collects name, file count, number of branch rows, the first row and the state of
                // OK. An empty tree gives an empty string for the row, so the comparison below
                // fails with a readable list instead of a crash.
                upgradeFields << dialog.m_editName->text() << dialog.m_editFileCount->text()
                              << QString::number(tree->topLevelItemCount())
                              << (tree->topLevelItemCount() ? tree->topLevelItem(0)->text(0) + ":" +
                                                                  tree->topLevelItem(0)->text(1)
                                                            : QString())
                              << (dialog.m_buttonOK->isEnabled() ? "on" : "off");
                // OK is read before and after this selection. The expected "off", "on" at the end
                // of the fields shows that a branch has to be picked first.
                if (tree->topLevelItemCount()) tree->topLevelItem(0)->setSelected(true);
                upgradeFields << (dialog.m_buttonOK->isEnabled() ? "on" : "off");
                dialog.m_editDescription->setText("from the old days");
                dialog.m_buttonOK->click();
            }),
            tmoxqtest::On<CMOXLegacyLabelDlg>([&](CMOXLegacyLabelDlg& dialog) {
                afterUpgrade = Rows(dialog);
                dialog.m_buttonCancel->click();
            }),
        });
        // The trigger returns only when the last step has cancelled the list dialog, so everything
        // the steps collected is complete from here on.
        const QStringList boxes = driver.Run([&] { s.command()->trigger(); });
        QVERIFY(driver.Done());
        QCOMPARE(listed, (QStringList{"Gone:1:No", "Old:1:No", "Rel:2:No"}));
        QVERIFY(offWithoutSelection);
        QVERIFY(deleteEnabled);
        QVERIFY(refreshHeld);  // the automatic refresh waits while the dialog is open
        QCOMPARE(afterNo, listed);
        QCOMPARE(afterDelete, QStringList{"Rel:2:No"});
        QCOMPARE(upgradeFields, (QStringList{"Rel", "2", "1", "Demo:2", "off", "on"}));
        QCOMPARE(afterUpgrade, QStringList{"Rel:2:Yes"});
        // The question answered No and the one answered Yes. A third box would be an error
        // message.
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(boxes[0].startsWith("There is no way to retrieve any information about a deleted legacy label"),
                 qPrintable(boxes[0]));
        // Asked from the server again, not read from the dialog: Gone and Old are gone there too,
        // and Rel is still listed, now with its upgraded mark.
        QCOMPARE(ServerLegacy(*s.window), QStringList{"Rel*"});
        // One deletion request with both ids; one upgrade with the label,
        // the mainline and the description.
        QCOMPARE(s.record.All(CMOXRequestDeleteOldLabelList::kType).size(), size_t(1));
        CMOXRequestDeleteOldLabelList deleted;
        QVERIFY(s.record.ReadLast(CMOXRequestDeleteOldLabelList::kType, deleted));
        QCOMPARE(deleted.m_labelIds.size(), size_t(2));
        CMOXRequestUpgradeOldLabelList upgraded;
        QVERIFY(s.record.ReadLast(CMOXRequestUpgradeOldLabelList::kType, upgraded));
        QCOMPARE(upgraded.m_labelIds.size(), size_t(1));
        // The one branch row picked was Demo, the mainline, and it travels as branch id 0.
        QCOMPARE(upgraded.m_branchIds, std::vector<int32_t>{0});
        QCOMPARE(ToQString(upgraded.m_description), QStringLiteral("from the old days"));
        QCOMPARE(ToQString(upgraded.m_mainline), QStringLiteral("Demo"));
        // The other half of refreshHeld: the hold has to end with the dialog, or the window would
        // stop refreshing by itself.
        QVERIFY(s.window->IsRefreshAllowed());
    }

    // A refused deletion and a refused upgrade are told; the list is loaded
    // again after each and keeps what the server kept.
    void refusals() {
        // Both faults are set when the server starts, so one session sees the refused deletion and
        // then the refused upgrade.
        Session s({"--fault", "error-type=1757", "--fault", "error-type=1759"});
        QVERIFY(s.ok);
        QTRY_VERIFY_WITH_TIMEOUT(s.command()->isEnabled(), 5000);
        QStringList afterDelete, afterUpgrade;
        // Neither Rejected (0) nor Accepted (1), so a dialog that never finished shows up in the
        // comparison.
        int upgradeResult = -1;
        tmoxqtest::Driver driver({
            tmoxqtest::On<CMOXLegacyLabelDlg>([&](CMOXLegacyLabelDlg& dialog) {
                QVERIFY(Select(dialog, {"Old"}));
                dialog.m_buttonDelete->click();
            }),
            tmoxqtest::Answer("&Yes"),
            tmoxqtest::On<CMOXLegacyLabelDlg>([&](CMOXLegacyLabelDlg& dialog) {
                afterDelete = Rows(dialog);
                QVERIFY(Select(dialog, {"Old", "Rel"}));
                dialog.m_buttonUpgrade->click();
            }),
            tmoxqtest::On<CMOXLegacyLabelUpgradeDlg>([&](CMOXLegacyLabelUpgradeDlg& dialog) {
                // With two labels there is no description to enter, and their names are joined by
                // a comma. The single label in deleteAndUpgrade had the field and used it.
                QVERIFY(dialog.m_editDescription->isHidden());
                QCOMPARE(dialog.m_editName->text(), QStringLiteral("Old,Rel"));
                QTreeWidget* tree = dialog.m_treeWidgetBranches;
                QVERIFY(tree->topLevelItemCount() > 0);
                tree->topLevelItem(0)->setSelected(true);
                // Connected before the click, since the click is what finishes the dialog. The
                // captured local outlives the dialog, as the whole run takes place inside this
                // function.
                QObject::connect(&dialog, &QDialog::finished, [&](int result) { upgradeResult = result; });
                dialog.m_buttonOK->click();
            }),
            tmoxqtest::On<CMOXLegacyLabelDlg>([&](CMOXLegacyLabelDlg& dialog) {
                afterUpgrade = Rows(dialog);
                dialog.m_buttonCancel->click();
            }),
        });
        const QStringList boxes = driver.Run([&] { s.command()->trigger(); });
        QVERIFY(driver.Done());
        // The deletion question comes first as boxes[0], then one message for each refusal.
        QCOMPARE(boxes.size(), 3);
        QVERIFY2(boxes[1].startsWith("Failed to delete legacy labels: "), qPrintable(boxes[1]));
        QVERIFY2(boxes[2].startsWith("Error upgrading: "), qPrintable(boxes[2]));
        QCOMPARE(afterDelete, (QStringList{"Gone:1:No", "Old:1:No", "Rel:2:No"}));
        QCOMPARE(afterUpgrade, afterDelete);
        // The upgrade dialog closes as accepted although the server refused; the refusal shows
        // only in the message and in the unchanged rows.
        QCOMPARE(upgradeResult, int(QDialog::Accepted));
        // No name carries the "*", so neither label was upgraded on the server, and Old outlived
        // its refused deletion.
        QCOMPARE(ServerLegacy(*s.window), (QStringList{"Gone", "Old", "Rel"}));
    }

    // Without a saved layout the dialog opens at its size hint, which holds
    // every fitted column and the rows: the five columns, wider together than
    // the form's own width, are none of them cut.
    void firstSizeShowsEveryColumn() {
        Session s;
        QVERIFY(s.ok);
        QTRY_VERIFY_WITH_TIMEOUT(s.command()->isEnabled(), 5000);
        QSize shown, hint;
        // Starts at -1 because 0 is the passing value: a step that never ran must not look like a
        // list without cut columns.
        int missing = -1, rows = 0;
        tmoxqtest::Driver driver({
            tmoxqtest::On<CMOXLegacyLabelDlg>([&](CMOXLegacyLabelDlg& dialog) {
                // The sizes are read while the dialog is open, as it stands before anything
                // resized it.
                shown = dialog.size();
                hint = dialog.sizeHint();
                missing = VRQt_QTreeViewMissingWidth(dialog.m_treeWidgetOldLabels);
                rows = dialog.m_treeWidgetOldLabels->topLevelItemCount();
                dialog.m_buttonCancel->click();
            }),
        });
        driver.Run([&] { s.command()->trigger(); });
        QVERIFY(driver.Done());
        // Makes sure that a filled list was measured; an empty one would say little about the
        // fitted columns.
        QCOMPARE(rows, 3);
        QCOMPARE(missing, 0);
        QVERIFY2(shown.width() >= hint.width() && shown.height() >= hint.height(),
                 qPrintable(QString("%1x%2 for %3x%4")
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(hint.width())
                                .arg(hint.height())));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included here, after the
// class, to define what Q_OBJECT declares.
TMOX_QTEST_CLASS(CMOXDocWindowLegacyLabelsTest)
#include "CMOXDocWindowLegacyLabels_test.moc"
