// The label search dialog through the devserver: restrictions built with
// their rule dialogs, shown as sentences and sent as one label search (its
// bytes against literals), the results and rules handed back, a failed
// search; and the labels dialog's "Search For File" that opens it.
#include "gui/operations/CMOXLabelSearchDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXAsyncComms.h"
#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"
#include "gui/browse/CMOXBranchRepoBrowser.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "protocol/CMOXRequestLabel.h"
#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXRule.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using tmoxqtest::Driver;
using tmoxqtest::On;

const char kEmptySummary[] =
    "Search for label containing files in branch [<all branches>] and in repository [<all repositories>] ";

// Three labels of Main: Alpha holds a.txt version 2, Beta b.c version 1,
// Gamma a.txt version 1 in Main/sub.
std::vector<std::string> Seed() {
    return {"repo Main/sub",
            "file Main/a.txt text 1 0 one",
            "file Main/a.txt text 2 0 two",
            "file Main/b.c text 1 0 x",
            "file Main/sub/a.txt text 1 0 y",
            "label Alpha Main/a.txt 2",
            "label Beta Main/b.c 1",
            "label Gamma Main/sub/a.txt 1"};
}


QStringList RowTexts(const CMOXLabelSearchDlg& dialog) {
    QStringList texts;
    for (int i = 0; i < dialog.m_listwidgetRestrictions->count(); ++i) {
        const QListWidgetItem* item = dialog.m_listwidgetRestrictions->item(i);
        texts << (item->checkState() == Qt::Checked ? "+" : "-") + item->text();
    }
    return texts;
}

QStringList Names(const CMOXEnhancedLabelList* labels) {
    QStringList names;
    for (uint32_t i = 1; labels && i <= labels->GetCount(); ++i)
        names << QString::fromUtf8(labels->FetchMOXLabelAt(i)->m_name.GetSafeStringPtr());
    names.sort();
    return names;
}

// Checks the row; its rule dialog is driven by steps.
void CheckRow(CMOXLabelSearchDlg& dialog, int row, std::deque<tmoxqtest::Step> steps) {
    Driver driver(std::move(steps));
    driver.Run([&] { dialog.m_listwidgetRestrictions->item(row)->setCheckState(Qt::Checked); });
}

tmoxqtest::Step TextRule(const QString& pattern, bool accept) {
    return On<CMOXCustomFieldTextMatchDlg>([pattern, accept](CMOXCustomFieldTextMatchDlg& d) {
        d.m_editText->setText(pattern);
        accept ? d.accept() : d.reject();
    });
}

tmoxqtest::Step VersionRule(const QString& value, int comparator) {
    return On<CMOXCustomFieldNumberMatchDlg>([value, comparator](CMOXCustomFieldNumberMatchDlg& d) {
        d.m_comboComparator->setCurrentIndex(comparator);
        d.m_editValue->setText(value);
        d.accept();
    });
}

CMOXRuleList* RulesWithPlace(uint32_t branch, const char* repository, bool recursive) {
    auto* rules = new CMOXRuleList();
    auto* where = new CMOXBranchRepoRule();
    where->m_branchID = branch;
    where->m_repository = repository;
    where->m_recursive = recursive ? 1 : 0;
    rules->AddRule(where);
    return rules;
}

}  // namespace

class CMOXLabelSearchDlgTest : public QObject {
    Q_OBJECT

private slots:
    // A new dialog: three unchecked rows with their fixed texts and the
    // summary of a search without restrictions.
    void newDialog() {
        CMOXLabelSearchDlg dialog(nullptr, nullptr, "Main");
        QCOMPARE(dialog.windowTitle(), QString("Label Search"));
        QCOMPARE(RowTexts(dialog), (QStringList{"-in branch [branch] and in repository [repository]",
                                                "-filename [does] [match] [expression]",
                                                "-file version [is] [equal to] [version]"}));
        QCOMPARE(dialog.m_editSummary->toPlainText(), QString(kEmptySummary));
        QVERIFY(dialog.m_editSummary->isReadOnly());
        QCOMPARE(dialog.m_listwidgetRestrictions->item(2)->data(Qt::UserRole).toInt(), 2);
        QCOMPARE(dialog.m_buttonSearch->text(), QString("Search"));
        std::unique_ptr<CMOXRuleList> rules(dialog.GetSelectedRuleList());
        QCOMPARE(int(rules->GetCount()), 0);
        QVERIFY(!dialog.TakeResultList());
    }

    // Restrictions built through their dialogs: the rows and the summary
    // follow the rule list's order; a cancelled dialog leaves its row
    // unchecked; unchecking removes the rule and adding it again moves it
    // to the end.
    void rulesBuiltAndShown() {
        Session s(Seed());
        QVERIFY(s.LogInWithBranches());
        CMOXLabelSearchDlg dialog(&s.doc, nullptr, "Main");
        CheckRow(dialog, CMOXLabelSearchDlg::kRowFileName, {TextRule("*.c", false)});
        QCOMPARE(RowTexts(dialog)[1], QString("-filename [does] [match] [expression]"));
        CheckRow(dialog, CMOXLabelSearchDlg::kRowFileName, {TextRule("*.c", true)});
        CheckRow(dialog, CMOXLabelSearchDlg::kRowVersion, {VersionRule("3", 0)});
        QCOMPARE(RowTexts(dialog)[1], QString("+filename [does] [match] [*.c]"));
        QCOMPARE(RowTexts(dialog)[2], QString("+file version [is] [equal to] [3]"));
        QCOMPARE(dialog.m_editSummary->toPlainText(),
                 QString(kEmptySummary) + " and filename [does] [match] [*.c] and file version [is] [equal to] [3]");
        // Off and on again: the file name goes to the end.
        Driver none({});
        none.Run([&] { dialog.m_listwidgetRestrictions->item(1)->setCheckState(Qt::Unchecked); });
        QCOMPARE(RowTexts(dialog)[1], QString("-filename [does] [match] [expression]"));
        CheckRow(dialog, CMOXLabelSearchDlg::kRowFileName, {TextRule("a*", true)});
        QVERIFY2(dialog.m_editSummary->toPlainText().endsWith(
                     "and file version [is] [equal to] [3] and filename [does] [match] [a*]"),
                 qPrintable(dialog.m_editSummary->toPlainText()));
        // A double-click on a checked row edits its rule.
        Driver edit({On<CMOXCustomFieldTextMatchDlg>([](CMOXCustomFieldTextMatchDlg& d) {
            QCOMPARE(d.m_editText->text(), QString("a*"));
            QCOMPARE(d.m_labelField->text(), QString("Filename"));
            d.m_comboDoes->setCurrentIndex(1);
            d.accept();
        })});
        edit.Run([&] { emit dialog.m_listwidgetRestrictions->itemDoubleClicked(dialog.m_listwidgetRestrictions->item(1)); });
        QCOMPARE(RowTexts(dialog)[1], QString("+filename [does not] [match] [a*]"));
        std::unique_ptr<CMOXRuleList> rules(dialog.GetSelectedRuleList());
        QCOMPARE(int(rules->GetCount()), 2);
    }

    // The version restriction accepts nothing below 1: an empty value is
    // stored as 1; between keeps the smaller bound first.
    void versionFloor() {
        CMOXLabelSearchDlg dialog(nullptr, nullptr, "Main");
        CheckRow(dialog, CMOXLabelSearchDlg::kRowVersion, {On<CMOXCustomFieldNumberMatchDlg>([](CMOXCustomFieldNumberMatchDlg& d) {
                     QCOMPARE(d.m_intValidator->GetFloor(), 1);
                     QCOMPARE(d.m_labelField->text(), QString("File version"));
                     d.m_editValue->clear();
                     d.accept();
                 })});
        QCOMPARE(RowTexts(dialog)[2], QString("+file version [is] [equal to] [1]"));
        Driver edit({On<CMOXCustomFieldNumberMatchDlg>([](CMOXCustomFieldNumberMatchDlg& d) {
            d.m_comboComparator->setCurrentIndex(CMOXCustomFieldNumberMatchDlg::kBetween);
            d.m_editValue->setText("50");
            d.m_editEndValue->setText("10");
            d.accept();
        })});
        edit.Run([&] { emit dialog.m_listwidgetRestrictions->itemDoubleClicked(dialog.m_listwidgetRestrictions->item(2)); });
        QCOMPARE(RowTexts(dialog)[2], QString("+file version [is] [between] [10] and [50]"));
    }

    // Preset branch and repository rules: a branch by record id gets its
    // name, all branches and an id the tree does not hold their markers;
    // unchecking falls back to all branches and repositories.
    void presetPlaces() {
        Session s(Seed());
        QVERIFY(s.LogInWithBranches());
        struct Row {
            uint32_t branch;
            const char* repository;
            bool recursive;
            const char* row;
            const char* place;
        } rows[] = {
            {0, "Main/sub", true, "+in branch [Main] and in repository [Main/sub] [recursively] ",
             "in branch [Main] and repository [Main/sub] [recursively]"},
            {CMOXLabelSearchDlg::kAllBranches, "Main", false, "+in branch [<all branches>] and in repository [Main] ",
             "in branch [<all branches>] and repository [Main]"},
            {777, "Main", false, "+in branch [<Invalid Branch>] and in repository [Main] ",
             "in branch [<Invalid Branch>] and repository [Main]"},
        };
        for (const Row& row : rows) {
            CMOXLabelSearchDlg dialog(&s.doc, nullptr, "Main");
            std::unique_ptr<CMOXRuleList> rules(RulesWithPlace(row.branch, row.repository, row.recursive));
            dialog.SetSelectedRuleList(rules.get());
            QCOMPARE(RowTexts(dialog)[0], QString(row.row));
            QCOMPARE(dialog.m_editSummary->toPlainText(),
                     QString("Search for label containing files ") + row.place);
            QCOMPARE(dialog.GetBranchID(), row.branch);
            Driver none({});
            none.Run([&] { dialog.m_listwidgetRestrictions->item(0)->setCheckState(Qt::Unchecked); });
            QCOMPARE(dialog.m_editSummary->toPlainText(), QString(kEmptySummary));
            QCOMPARE(dialog.GetBranchID(), CMOXLabelSearchDlg::kNoBranch);
        }
        // Null changes nothing.
        CMOXLabelSearchDlg dialog(&s.doc, nullptr, "Main");
        dialog.SetSelectedRuleList(nullptr);
        QCOMPARE(dialog.m_editSummary->toPlainText(), QString(kEmptySummary));
    }

    // Reopening the branch row: the picker opens on the rule's branch looked
    // up by its id; a rule for all branches names none, so a picker of every
    // mainline keeps its own first branch rather than the rule's mainline.
    void pickerOpensOnTheRulesBranch() {
        std::vector<std::string> seed = Seed();
        seed.push_back("mainline Other");
        seed.push_back("repo Other/lib");
        Session s(seed);
        QVERIFY(s.LogInWithBranches());
        const struct {
            const char* mainline;
            uint32_t branch;
            const char* repository;
            const char* opened;
        } rows[] = {
            {"Main", 0, "Main/sub", "Main"},
            {"", CMOXLabelSearchDlg::kAllBranches, "Other/lib", "Main"},
        };
        for (const auto& row : rows) {
            CMOXLabelSearchDlg dialog(&s.doc, nullptr, row.mainline);
            std::unique_ptr<CMOXRuleList> rules(RulesWithPlace(row.branch, row.repository, false));
            dialog.SetSelectedRuleList(rules.get());
            QString opened;
            Driver driver({On<CMOXBranchRepoBrowser>([&](CMOXBranchRepoBrowser& d) {
                opened = ToQString(d.GetCurrentBranchName());
                d.reject();
            })});
            driver.Run([&] {
                emit dialog.m_listwidgetRestrictions->itemDoubleClicked(dialog.m_listwidgetRestrictions->item(0));
            });
            QVERIFY(driver.Done());
            QCOMPARE(opened, QString(row.opened));
            QCOMPARE(dialog.GetBranchID(), row.branch);
        }
    }

    // The branch row through the picker: "Include all branches" is off and
    // disabled, the picked branch and repository become the rule.
    void branchThroughPicker() {
        Session s(Seed());
        QVERIFY(s.LogInWithBranches());
        CMOXLabelSearchDlg dialog(&s.doc, nullptr, "Main");
        bool includeAllOff = false;
        CheckRow(dialog, CMOXLabelSearchDlg::kRowBranchRepo,
                 {On<CMOXBranchRepoBrowser>([&](CMOXBranchRepoBrowser& d) {
                     includeAllOff = !d.GetIncludeAllCheckBox()->isEnabled() && !d.GetIncludeAllCheckBox()->isChecked();
                     d.SetCurrentBranch("Main", "Main");
                     d.SetCurrentRepository("Main/sub");
                     d.GetRecursiveCheckBox()->setChecked(true);
                     d.activateWindow();
                     (void)QTest::qWaitForWindowActive(&d);
                     d.accept();
                 })});
        QVERIFY(includeAllOff);
        QCOMPARE(RowTexts(dialog)[0], QString("+in branch [Main] and in repository [Main/sub] [recursively] "));
        QCOMPARE(ToQString(dialog.GetRepository()), QString("Main/sub"));
        QVERIFY(dialog.GetRecursive());
        // Cancelled: the rule stays as it was.
        CheckRow(dialog, CMOXLabelSearchDlg::kRowBranchRepo,
                 {On<CMOXBranchRepoBrowser>([](CMOXBranchRepoBrowser& d) { d.reject(); })});
        QCOMPARE(RowTexts(dialog)[0], QString("+in branch [Main] and in repository [Main/sub] [recursively] "));
    }

    // Search sends the rules and the mainline as one request (its bytes),
    // and hands back the labels found and a copy of the rules.
    void searchSendsAndHandsBack() {
        Session s(Seed());
        QVERIFY(s.LogInWithBranches());
        CMOXLabelSearchDlg dialog(&s.doc, nullptr, "Main");
        CheckRow(dialog, CMOXLabelSearchDlg::kRowFileName, {TextRule("a.txt", true)});
        CheckRow(dialog, CMOXLabelSearchDlg::kRowVersion, {VersionRule("2", 0)});
        dialog.show();
        dialog.m_buttonSearch->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        const std::string sent = s.record.Last(CMOXRequestSearchLabel::kType);
        // Present, two rules (numbers little-endian): text (type 1) on field 4 "a.txt", does, plain,
        // ignoring case; integer (type 2) on field 10, 2, 0, is, equal to;
        // then the mainline "Main".
        QCOMPARE(QString::fromStdString(sent),
                 QString("01"
                         "02000000"
                         "01000000" "ffffffff" "00" "00" "04000000" "00000000" "05000000" "612e747874" "01" "00" "00"
                         "02000000" "ffffffff" "00" "00" "0a000000" "00000000" "02000000" "00000000" "0000" "0100"
                         "04000000" "4d61696e"));
        std::unique_ptr<CMOXEnhancedLabelList> found(dialog.TakeResultList());
        QCOMPARE(Names(found.get()), QStringList{"Alpha"});
        QVERIFY(!dialog.TakeResultList());
        if (found) found->EmptyListAndDeleteContents();
        std::unique_ptr<CMOXRuleList> rules(dialog.GetSelectedRuleList());
        QCOMPARE(int(rules->GetCount()), 2);
        CZQString summary;
        dialog.GetSummaryText(summary);
        QVERIFY(ToQString(summary).endsWith("and file version [is] [equal to] [2]"));
    }

    // A failed search is shown with its text; the dialog is accepted all the
    // same and hands back no labels.
    void failedSearch() {
        Session s(Seed(), false, {"--fault", "error-type=1750"});
        QVERIFY(s.LogInWithBranches());
        CMOXLabelSearchDlg dialog(&s.doc, nullptr, "Main");
        Driver driver({});
        const QStringList shown = driver.Run([&] { dialog.accept(); });
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith("Error searching for labels on specified files: "), qPrintable(shown[0]));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.TakeResultList());
        // Without a document nothing happens.
        CMOXLabelSearchDlg alone(nullptr, nullptr, "Main");
        alone.show();
        alone.accept();
        QVERIFY(alone.isVisible());
    }

    // The labels dialog's "Search For File": the found labels shown with the
    // summary as tool tip and "Find Results" current; the previous rules
    // preset next time; a cancelled search keeps the previous filter.
    void labelsDialogSearchForFile() {
        Session s(Seed());
        QVERIFY(s.LogInWithBranches());
        CMOXLabelsDlg labels(&s.doc, nullptr, false, "Main", "Main", false, false);
        labels.slotRefreshLabelList();
        QCOMPARE(labels.m_treewidgetLabels->topLevelItemCount(), 3);
        Driver search({On<CMOXLabelSearchDlg>([](CMOXLabelSearchDlg& d) {
                           d.SetSelectedRuleList(std::unique_ptr<CMOXRuleList>(RulesWithPlace(0, "Main/sub", false)).get());
                           d.m_buttonSearch->click();
                       })});
        search.Run([&] { labels.m_comboFilter->setCurrentIndex(1); });
        QCOMPARE(labels.m_treewidgetLabels->topLevelItemCount(), 1);
        QCOMPARE(labels.m_treewidgetLabels->topLevelItem(0)->text(0), QString("Gamma"));
        QCOMPARE(labels.m_comboFilter->currentText(), QString("Find Results"));
        QCOMPARE(labels.m_comboFilter->toolTip(),
                 QString("Search for label containing files in branch [Main] and repository [Main/sub]"));
        QVERIFY(!labels.m_buttonAdd->isEnabled());
        // Cancelled: the rules were preset, the results stay.
        QString preset;
        Driver cancel({On<CMOXLabelSearchDlg>([&](CMOXLabelSearchDlg& d) {
            preset = d.m_listwidgetRestrictions->item(0)->text();
            d.m_buttonCancel->click();
        })});
        cancel.Run([&] { labels.m_comboFilter->setCurrentIndex(1); });
        QCOMPARE(preset, QString("in branch [Main] and in repository [Main/sub] "));
        QCOMPARE(labels.m_comboFilter->currentText(), QString("Find Results"));
        QCOMPARE(labels.m_treewidgetLabels->topLevelItemCount(), 1);
        // A reload repeats the search; All Labels leaves it.
        labels.slotRefreshLabelList();
        QCOMPARE(labels.m_treewidgetLabels->topLevelItemCount(), 1);
        labels.m_comboFilter->setCurrentIndex(0);
        QCOMPARE(labels.m_treewidgetLabels->topLevelItemCount(), 3);
        QVERIFY(labels.m_comboFilter->toolTip().isEmpty());
        // Cancelled from All Labels: All Labels again.
        Driver again({On<CMOXLabelSearchDlg>([](CMOXLabelSearchDlg& d) { d.reject(); })});
        again.Run([&] { labels.m_comboFilter->setCurrentIndex(1); });
        QCOMPARE(labels.m_comboFilter->currentIndex(), 0);
        QCOMPARE(labels.m_comboFilter->count(), 2);
    }

    // The text rule dialog refuses a regular expression that does not
    // compile, and a plain match keeps its length limit.
    void textRuleDialog() {
        CMOXCustomFieldTextMatchDlg dialog(nullptr, nullptr, "Restriction", nullptr, false);
        dialog.m_comboMatchKind->setCurrentIndex(1);
        QVERIFY(!dialog.m_checkMatchCase->isEnabled());
        dialog.m_editText->setText("a(b");
        dialog.show();
        Driver driver({});
        const QStringList shown = driver.Run([&] { dialog.accept(); });
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith("Invalid regular expression: "), qPrintable(shown[0]));
        QVERIFY(dialog.isVisible());
        dialog.m_comboMatchKind->setCurrentIndex(0);
        dialog.SetCustomFieldLengthLimit(20);
        QCOMPARE(dialog.m_editText->maxLength(), 20);
        dialog.SetCustomFieldLengthLimit(0);
        dialog.SetCustomFieldLengthLimit(256);
        QCOMPARE(dialog.m_editText->maxLength(), 20);
        dialog.m_comboMatchKind->setCurrentIndex(1);
        QCOMPARE(dialog.m_editText->maxLength(), 255);
    }

    // A picture of the dialog when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        Session s(Seed());
        QVERIFY(s.LogInWithBranches());
        CMOXLabelSearchDlg dialog(&s.doc, nullptr, "Main");
        std::unique_ptr<CMOXRuleList> rules(RulesWithPlace(0, "Main/sub", true));
        auto* name = new CMOXTextRule(4);
        name->m_pattern = "*.c";
        rules->AddRule(name);
        dialog.SetSelectedRuleList(rules.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.resize(620, 300);
        QVERIFY(dialog.grab().save(QDir(folder).filePath("label-search.png")));
    }
};

TMOX_QTEST_CLASS(CMOXLabelSearchDlgTest)
#include "CMOXLabelSearchDlg_test.moc"
