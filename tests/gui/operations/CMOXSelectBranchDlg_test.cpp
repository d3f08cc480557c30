// The two branch pickers without a server: the select branch dialog's rows
// and total over the common length of its lists, OK enabled by a selected
// row and the chosen branch; the registered branch picker; the template
// picker's column texts (included paths whole, excluded ones after the
// common base, line breaks before the part that reaches 81 characters).
#include "gui/operations/CMOXSelectBranchDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXBranchTemplate.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

// Feeds hand-made lists and path sets to the branch pickers and compares the texts they show with
// tables of expected strings. Each slot builds its own document, lists or template, so no server
// session is opened. The first slot reads a dialog that is constructed but never shown. The second
// goes through the opener registry, where a scripted driver operates the modal dialog while Ask
// waits for its result. The third calls the template picker's text function directly, without a
// dialog.
class CMOXSelectBranchDlgTest : public QObject {
    Q_OBJECT

private slots:
    void selectBranchRows() {
        // The expected rows have to be written in sorted order, because the shown ones are sorted
        // before the comparison.
        const struct Row {
            const char* name;
            QStringList names;
            QList<uint32_t> counts;
            QStringList rows;
            const char* total;
        } rows[] = {
            {"equal lengths", {"Dev", "Rel"}, {3, 4}, {"Dev 3", "Rel 4"}, "7"},
            {"more names", {"Dev", "Rel", "Hot"}, {2}, {"Dev 2"}, "2"},
            {"more counts", {"Dev"}, {5, 6}, {"Dev 5"}, "5"},
            {"no names", {}, {1}, {}, "0"},
        };
        CMOXClientDoc doc;
        for (const Row& row : rows) {
            // Both lists start afresh for each row, so entries of an earlier row cannot add to the
            // count or the total.
            CZQStringList names;
            for (const QString& n : row.names) names.AddStringToList(CZQStringFromQString(n));
            CAdvDynamicArray counts;
            for (uint32_t c : row.counts) counts.AddUInt32(c);
            CMOXSelectBranchDlg dialog(&doc, nullptr, names, counts);
            QStringList shown;
            for (int i = 0; i < dialog.m_treeBranches->topLevelItemCount(); ++i)
                shown << dialog.m_treeBranches->topLevelItem(i)->text(0) + " " +
                             dialog.m_treeBranches->topLevelItem(i)->text(1);
            // Sorting leaves the tree's own row order out of the test; only the pairing of name
            // and count matters.
            shown.sort();
            QVERIFY2(shown == row.rows, row.name);
            // The total covers the paired entries only: with Dev and the counts 5 and 6 it is 5,
            // not 11.
            QVERIFY2(dialog.m_editFileCount->text() == row.total, row.name);
        }
    }

    void chooseBranchThroughThePicker() {
        CMOXSelectBranchDlg::RegisterAsBranchPicker();
        CMOXClientDoc doc;
        CZQStringList names;
        names.AddStringToList(CZQString("Dev"));
        names.AddStringToList(CZQString("Rel"));
        CAdvDynamicArray counts;
        counts.AddUInt32(1);
        counts.AddUInt32(2);
        CMOXBranchPickRequest request;
        // The request holds plain pointers to these locals, so they have to outlive both Ask calls
        // below.
        request.doc = &doc;
        request.branches = &names;
        request.counts = &counts;
        request.itemNumber = "17";
        request.itemSummary = "Crash";
        QStringList seen;
        CZQString chosen;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXSelectBranchDlg>([&](CMOXSelectBranchDlg& pick) {
            seen << pick.windowTitle() + " " + pick.m_editNumber->text() + " " + pick.m_editSummary->text();
            seen << (pick.m_buttonOK->isEnabled() ? "on" : "off");
            // value(0) gives null when no row matches; the current row would then not become Rel.
            QTreeWidgetItem* rel = pick.m_treeBranches->findItems("Rel", Qt::MatchExactly).value(0);
            pick.m_treeBranches->setCurrentItem(rel);
            seen << (pick.m_buttonOK->isEnabled() ? "on" : "off");
            pick.m_buttonOK->click();
        })});
        bool accepted = false;
        // Ask blocks in the modal dialog, so the step above runs inside this call and has filled
        // seen by the time it returns.
        driver.Run([&] { accepted = MOXOpeners::Ask<CMOXBranchPicker>(request, chosen); });
        QVERIFY(accepted);
        QCOMPARE(ToQString(chosen), QStringLiteral("Rel"));
        QCOMPARE(seen, (QStringList{"Select Branch 17 Crash", "off", "on"}));
        // Escape chooses nothing.
        tmoxqtest::Driver escape({tmoxqtest::On<CMOXSelectBranchDlg>([](CMOXSelectBranchDlg& pick) { pick.reject(); })});
        // The first run left Rel here; without the reset the emptiness check could not tell a
        // cancelled pick from the old choice.
        chosen = CZQString();
        escape.Run([&] { accepted = MOXOpeners::Ask<CMOXBranchPicker>(request, chosen); });
        QVERIFY(!accepted);
        QVERIFY(chosen.IsEmpty());
        // An empty opener replaces the registered one, so the next Ask returns false without a
        // dialog and needs no driver.
        MOXOpeners::Install<CMOXBranchPicker>({});
        QVERIFY(!MOXOpeners::Ask<CMOXBranchPicker>(request, chosen));
    }

    void templateColumnTexts() {
        // With Main/ in front this makes 75 characters; the separator and the ten of Main/yyyyy
        // bring the line to 87, so the second path moves down. The row just under the limit comes
        // to 71 + 2 + 6 = 79 and stays whole.
        const QString longPart = QString(70, QLatin1Char('x'));
        const struct Row {
            const char* name;
            QStringList included;
            QStringList excluded;
            // The separator's comma and space stay at the end of the old line, before the line
            // feed.
            QString includedText;
            QString excludedText;
        } rows[] = {
            {"one included, one excluded", {"Main/a"}, {"Main/a/x"}, "Main/a", "./a/x"},
            {"excluded at the base", {"Main/a", "Main/b"}, {"Main"}, "Main/a, Main/b", "."},
            {"the line reaches 81",
             {"Main/" + longPart, "Main/" + QString(5, 'y')},
             {},
             "Main/" + longPart + ", \nMain/" + QString(5, 'y'),
             ""},
            {"just under 81", {"Main/" + QString(66, 'z'), "Main/q"}, {}, "Main/" + QString(66, 'z') + ", Main/q", ""},
            // The running length counts from the first part: one of 81 or
            // more characters is on a line of its own, after a line feed.
            {"a first part of 85", {"Main/" + QString(80, 'w')}, {}, "\nMain/" + QString(80, 'w'), ""},
            {"a first part of 81", {"Main/" + QString(76, 'w')}, {}, "\nMain/" + QString(76, 'w'), ""},
            {"a first part of 80", {"Main/" + QString(75, 'w')}, {}, "Main/" + QString(75, 'w'), ""},
        };
        for (const Row& row : rows) {
            CMOXBranchTemplate branchTemplate;
            for (const QString& p : row.included) branchTemplate.AddIncludedPath(CZQStringFromQString(p), 0xFFFFFFFFu);
            for (const QString& p : row.excluded) branchTemplate.AddExcludedPath(CZQStringFromQString(p), 0xFFFFFFFFu);
            // The flag picks the column: false for the included paths, true for the excluded ones.
            // Both lists are filled first, as an excluded path is shown from the common base:
            // Main/a/x becomes ./a/x, and Main itself a single dot.
            const QString included = ToQString(CMOXSelectBranchTemplateDlg::populateTreeItemText(branchTemplate, false));
            const QString excluded = ToQString(CMOXSelectBranchTemplateDlg::populateTreeItemText(branchTemplate, true));
            QVERIFY2(included == row.includedText, qPrintable(QString(row.name) + ": " + included));
            QVERIFY2(excluded == row.excludedText, qPrintable(QString(row.name) + ": " + excluded));
        }
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a source
// file, not in a header.
TMOX_QTEST_CLASS(CMOXSelectBranchDlgTest)
#include "CMOXSelectBranchDlg_test.moc"
