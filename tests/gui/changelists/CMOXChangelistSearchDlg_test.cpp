// The changelist search dialog: rows and summary without rules, a text rule
// built through its rule dialog (locks, field id, row text), a cancelled
// rule dialog, an unchecked row dropping its rule, a handed-in rule of
// another type beside a new one, the titles; through the devserver the
// pane's search sending the dialog's rules with the 2000-result cut at the
// limit and one past it; one picture.
#include "gui/changelists/CMOXChangelistSearchDlg.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXRule.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Dlg = CMOXChangelistSearchDlg;
using tmoxqtest::Driver;
using tmoxqtest::On;

// A checked row gets a leading "+", so one list comparison covers both text and check state: a
// checked row reading "filename ..." comes out as "+filename ...".
QStringList RowTexts(const Dlg& dialog) {
    QStringList rows;
    for (int i = 0; i < dialog.m_listwidgetRestrictions->count(); ++i) {
        const QListWidgetItem* item = dialog.m_listwidgetRestrictions->item(i);
        rows << (item->checkState() == Qt::Checked ? "+" : "") + item->text();
    }
    return rows;
}

// Builds a step for a Driver to run once the rule dialog is open. The lambda captures by value
// because it runs after this function has returned and its arguments are gone.
tmoxqtest::Step TextRule(const QString& label, const QString& pattern, bool accept, bool doesLocked) {
    return On<CMOXCustomFieldTextMatchDlg>([=](CMOXCustomFieldTextMatchDlg& d) {
        QCOMPARE(d.m_labelField->text(), label);
        QVERIFY(!d.m_comboMatchKind->isEnabled());
        // The callers pass doesLocked as true for the file name rule and false for the changelist
        // name rule, while the match kind is expected locked for both.
        QCOMPARE(d.m_comboDoes->isEnabled(), !doesLocked);
        d.m_editText->setText(pattern);
        accept ? d.accept() : d.reject();
    });
}

// Setting the state from code raises the list's item change signal just as a click does. Checking
// a row opens the modal rule dialog, so those calls are made inside Driver::Run; unchecking needs
// no driver.
void Check(Dlg& dialog, int row, Qt::CheckState state) {
    dialog.m_listwidgetRestrictions->item(row)->setCheckState(state);
}

// The order gives the row numbers passed to Check: 0 is the changelist name, 1 the file name, 2
// the date. With no "+" in front, a match also proves that no row is checked.
const QStringList kEmptyRows = {"changelist name [does] [match] [expression]", "filename [does] [match] [expression]",
                                "changelist committed date [is] [equal to] [date]"};

}  // namespace

class CMOXChangelistSearchDlgTest : public QObject {
    Q_OBJECT

private slots:
    void editing() {
        Session s({});
        QVERIFY(s.ok);
        Dlg dialog(&s.doc, nullptr, "Main", false);
        QCOMPARE(dialog.windowTitle(), QString("Changelist Search All Committed"));
        QCOMPARE(RowTexts(dialog), kEmptyRows);
        QCOMPARE(dialog.m_editSummary->toPlainText(), QString());

        // The pattern "x" is typed before the reject, so the unchanged rows afterwards show that
        // cancelling drops the text and takes the check mark back.
        Driver cancel({TextRule("Filename", "x", false, true)});
        cancel.Run([&] { Check(dialog, 1, Qt::Checked); });
        QCOMPARE(RowTexts(dialog), kEmptyRows);

        // Row 1 is filled before row 0 on purpose: the summary and the rule list below follow the
        // order of adding, not the order of the rows.
        Driver file({TextRule("Filename", "a.c", true, true)});
        file.Run([&] { Check(dialog, 1, Qt::Checked); });
        QCOMPARE(RowTexts(dialog)[1], QString("+filename [does] [match] [a.c]"));
        Driver name({TextRule("Changelist name", "fix", true, false)});
        name.Run([&] { Check(dialog, 0, Qt::Checked); });
        // A row with a rule has two spaces after "changelist name", the empty row only one.
        QCOMPARE(RowTexts(dialog)[0], QString("+changelist name  [does] [match] [fix]"));
        QCOMPARE(dialog.m_editSummary->toPlainText(),
                 QString("filename [does] [match] [a.c] and changelist name  [does] [match] [fix]"));
        std::unique_ptr<CMOXRuleList> rules(dialog.GetSelectedRuleList());
        QCOMPARE(rules->GetCount(), 2u);
        // FetchRuleAt counts from 1. Field ids are not row numbers: the file name is row 1 but
        // field 2, the changelist name is row 0 and field 0.
        QCOMPARE(rules->FetchRuleAt(1)->m_fieldID, 2u);
        QCOMPARE(rules->FetchRuleAt(2)->m_fieldID, 0u);

        // Dropping the first of the two rules must also drop the " and " that joined them.
        Check(dialog, 1, Qt::Unchecked);
        QCOMPARE(dialog.m_editSummary->toPlainText(), QString("changelist name  [does] [match] [fix]"));
        rules.reset(dialog.GetSelectedRuleList());
        QCOMPARE(rules->GetCount(), 1u);
        rules->EmptyListAndDeleteContents();
    }

    // A handed-in rule on field 0 that is no text rule leaves row 0
    // unchecked; checking it adds a text rule beside it.
    void otherTypeAndTitle() {
        Session s({});
        QVERIFY(s.ok);
        Dlg dialog(&s.doc, nullptr, "Main", true);
        QCOMPARE(dialog.windowTitle(), QString("Changelist Search My Committed"));
        CMOXRuleList start;
        // Field 0 is the changelist name's field, so only the rule type keeps this rule from
        // filling row 0.
        start.AddRule(new CMOXIntegerRule(0));
        dialog.SetSelectedRuleList(&start);
        QCOMPARE(RowTexts(dialog), kEmptyRows);
        Driver name({TextRule("Changelist name", "fix", true, false)});
        name.Run([&] { Check(dialog, 0, Qt::Checked); });
        std::unique_ptr<CMOXRuleList> rules(dialog.GetSelectedRuleList());
        QCOMPARE(rules->GetCount(), 2u);
        // The handed-in rule keeps position 1 and the new one follows it. The cast is there
        // because QCOMPARE wants both sides to have the same type.
        QCOMPARE(rules->FetchRuleAt(2)->GetRuleType(), int32_t(CMOXRule::kRuleText));
        rules->EmptyListAndDeleteContents();
        start.EmptyListAndDeleteContents();
    }

    // The pane's search through the registered dialog: the name rule sent,
    // the results shown; the server's cut at 2000 is told only past it.
    void searchThroughPane_data() {
        QTest::addColumn<int>("found");
        QTest::addColumn<bool>("told");
        // The two rows sit on either side of the limit: exactly 2000 matches bring no message,
        // 2001 bring one.
        QTest::newRow("at the limit") << 2000 << false;
        QTest::newRow("past it") << 2001 << true;
    }
    void searchThroughPane() {
        QFETCH(int, found);
        QFETCH(bool, told);
        // This changelist does not match "fix". With 2000 found the server holds 2001 changelists,
        // so a missing message shows that the limit counts matches and not all changelists.
        std::vector<std::string> seed = {"changelist Main Main ann committed 1600000000 other"};
        for (int i = 0; i < found; ++i)
            seed.push_back("changelist Main Main bob committed " + std::to_string(1600001000 + i) + " fix " +
                           std::to_string(i));
        Session s(seed);
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        Dlg::RegisterAsChangelistSearchOpener();
        CMOXChangelistsPane pane(&s.doc, "Main", true, nullptr);
        const int all = pane.m_comboFilterChangelistsBy->findText("All Committed");
        pane.m_comboFilterChangelistsBy->setCurrentIndex(all);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
        // emits it by hand.
        emit pane.m_comboFilterChangelistsBy->activated(all);
        // Two modal dialogs nest here: the outer driver handles the search dialog, and its step
        // runs an inner driver for the rule dialog. The search dialog is accepted only after the
        // inner run has returned.
        Driver driver({On<Dlg>([](Dlg& d) {
                           Driver inner({TextRule("Changelist name", "fix", true, false)});
                           inner.Run([&] { Check(d, 0, Qt::Checked); });
                           d.accept();
                       })});
        const int search = pane.m_comboFilterChangelistsBy->findText("<Search...>");
        const QStringList shown = driver.Run([&] {
            pane.m_comboFilterChangelistsBy->setCurrentIndex(search);
            emit pane.m_comboFilterChangelistsBy->activated(search);
        });
        // The opener is global and would outlast this test. It is removed before the comparisons
        // because a failing QCOMPARE returns from the function at once.
        MOXOpeners::Install<CMOXChangelistSearchOpener>(nullptr);
        QCOMPARE(shown.size(), told ? 1 : 0);
        QCOMPARE(pane.m_comboFilterChangelistsBy->currentText(), QString("<Search Results>"));
        // The tree holds 100 rows in both cases, so the row count cannot reveal the cut; only the
        // message does.
        QCOMPARE(pane.GetTreeWidget()->topLevelItemCount(), 100);
        for (int i = 0; i < pane.GetTreeWidget()->topLevelItemCount(); ++i)
            QVERIFY(pane.GetTreeWidget()->topLevelItem(i)->text(0).startsWith("fix "));
    }

    // A file name search finds the changelists that changed such a file.
    void fileNameSearch() {
        // Each action line follows the changelist it belongs to. Only "one" touches a.c, so a
        // search that ignored the pattern would give two rows.
        Session s({"changelist Main Main ann committed 1600000000 one", "changelistaction checkin Main/a.c version=2",
                   "changelist Main Main ann committed 1600000100 two", "changelistaction checkin Main/b.h version=2"});
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        Dlg::RegisterAsChangelistSearchOpener();
        CMOXChangelistsPane pane(&s.doc, "Main", true, nullptr);
        const int all = pane.m_comboFilterChangelistsBy->findText("All Committed");
        pane.m_comboFilterChangelistsBy->setCurrentIndex(all);
        emit pane.m_comboFilterChangelistsBy->activated(all);
        Driver driver({On<Dlg>([](Dlg& d) {
            Driver inner({TextRule("Filename", "a.c", true, true)});
            inner.Run([&] { Check(d, 1, Qt::Checked); });
            d.accept();
        })});
        const int search = pane.m_comboFilterChangelistsBy->findText("<Search...>");
        QVERIFY(search >= 0);
        driver.Run([&] {
            pane.m_comboFilterChangelistsBy->setCurrentIndex(search);
            emit pane.m_comboFilterChangelistsBy->activated(search);
        });
        MOXOpeners::Install<CMOXChangelistSearchOpener>(nullptr);
        QCOMPARE(pane.GetTreeWidget()->topLevelItemCount(), 1);
        QCOMPARE(pane.GetTreeWidget()->topLevelItem(0)->text(0), QString("one"));
    }

    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        // An unset variable and an empty one both read as empty, and the test is then reported as
        // skipped.
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        Session s({});
        QVERIFY(s.ok);
        Dlg dialog(&s.doc, nullptr, "Main", false);
        CMOXRuleList rules;
        // A text rule on field 0 is the kind row 0 takes, unlike the integer rule used earlier.
        auto* name = new CMOXTextRule(0);
        name->m_pattern = "parser";
        rules.AddRule(name);
        dialog.SetSelectedRuleList(&rules);
        // The rules are freed before the dialog is shown, so the picture relies on the dialog no
        // longer needing them.
        rules.EmptyListAndDeleteContents();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(QDir(folder).filePath("changelist-search.png")));
    }
};

TMOX_QTEST_CLASS(CMOXChangelistSearchDlgTest)
#include "CMOXChangelistSearchDlg_test.moc"
