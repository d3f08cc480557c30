// The report editor on a logged-in main window: the restriction rows per
// report type, the modes (add, edit, quick, a template of another type), the
// summary, the column lists with their sort coupling, and OK's checks in
// their order with the report they write.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QMessageBox>
#include <QtTest>

#include <memory>

#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMultiListMatchDlg.h"
#include "gui/admin/reporteditor/CMOXEditReportDlg.h"
#include "gui/admin/reporteditor/CMOXReportActionFilterDlg.h"
#include "gui/admin/reporteditor/CMOXReportStateActionFilterDlg.h"
#include "gui/browse/CMOXBranchRepoBrowser.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/framework/widgets/CVRQCalendarCtrl.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/reports/CMOXReportsDlg.h"
#include "gui/reports/CMOXSelectReportTypeDlg.h"
#include "support/qt/ReportsTest.h"
#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXReport.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/NamedControls.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// The restriction rows carry their id under Qt::UserRole: small numbers for the fixed rows and the
// field's own number, from 1000 on, for custom fields. The tests find rows by this id, since their
// texts change with the rule.
QList<int> Rows(const QListWidget& list) {
    QList<int> rows;
    for (int i = 0; i < list.count(); ++i) rows << list.item(i)->data(Qt::UserRole).toInt();
    return rows;
}

QStringList Texts(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
    return texts;
}

// Includes an empty first entry where the box has one, which the secondary sort box does.
QStringList Entries(const QComboBox& combo) {
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i) entries << combo.itemText(i);
    return entries;
}

// A text that is not in the list leaves nothing selected. The selection change is what the move
// buttons' enabled state is read after.
void SelectOnly(QListWidget& list, const QString& text) {
    list.clearSelection();
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->text() == text) list.item(i)->setSelected(true);
}

// Presses OK with the steps answering what it asks; the boxes' texts.
QStringList PressOk(CMOXEditReportDlg& editor, std::deque<tmoxqtest::Step> steps = {}) {
    // A plain message box needs no step to be reported: the blank name check passes none and still
    // gets the text. Steps are needed where a question must be answered with a certain button.
    Driver driver(std::move(steps));
    return driver.Run([&] { editor.m_buttonOk->click(); });
}

}  // namespace

// Its tests share one server and one logged-in window, both made in initTestCase, and each builds
// its own editors. The reports they check are those held by the editor, not those on the server.
class CMOXEditReportDlgTest : public QObject {
    Q_OBJECT

    tmoxtest::DevServer m_server;
    // Declared after the server and reset in cleanupTestCase, so the window is closed while the
    // server still runs.
    std::unique_ptr<CMOXDocWindow> m_window;

    // The caller owns the editor. Without a report it opens to add one, with a report of the same
    // type to edit it, and with quick set to run one, where the report may be a template of
    // another type. The tests do not delete a report they pass in; TakeReport is the way to get
    // one out again.
    CMOXEditReportDlg* Editor(int32_t type, CMOXReport* report = nullptr, bool quick = false) {
        return new CMOXEditReportDlg(m_window.get(), nullptr, CZQString("Demo"), CZQString("Demo/src"), quick,
                                     report, type);
    }

private slots:
    void initTestCase() {
        // A failure in initTestCase makes QtTest skip the test functions of this class, so later
        // code can count on the window. Field 1001 is used as a text field below, and 1003 is the
        // deleted one.
        QVERIFY(MOXLoadAllResources());
        // Custom fields as servers number them: from 1000 on.
        QVERIFY2(mainwintest::StartServer(m_server, {"--line", "file Demo/src/a.c text 1 0 a", "--line",
                                                     "customfield 1001 1 1 NOTES Notes", "--line",
                                                     "customfield 1002 2 2 EST Estimate", "--line",
                                                     "customfield 1003 1 3 OLD Old deleted", "--line",
                                                     "reportoutputtype 2 HTML"}),
                 m_server.error().c_str());
        // Follows StartServer, which settles the port, and comes before the window is built.
        mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        m_window.reset(new CMOXDocWindow());
        // In place before InitAfterShow, and gone at the end of this function, before a test sets
        // up a driver of its own.
        mainwintest::ModalAnswerer login;
        QVERIFY(m_window->InitAfterShow() && m_window->IsLoggedIn());
    }
    void cleanupTestCase() { m_window.reset(); }

    // The output pages' controls by object name: text, accessible name and
    // description (empty: none set), and the pages in stack order.
    void outputControlsByName() {
        // A history editor will do for the controls of all the pages, as the stack holds the six
        // pages whatever the report type.
        std::unique_ptr<CMOXEditReportDlg> editor(Editor(kReportTypeHistory));
        // Keep these strings exactly as the dialog has them, spelling and trailing spaces
        // included.
        const tmoxqtest::NamedControl rows[] = {
            {"m_groupHistoryOptions", "Options", "", ""},
            {"m_radioHistorySummaryStyle", "&Summary style report", "summary style report radio button", "summary style report"},
            {"m_checkHistorySummaryHideRepos", "&Hide repositories without selected actions", "hid repositories without selected actions check box", "Hide repositories without selected actions"},
            {"m_checkHistorySummaryWithDiff", "&Include difference information", "include difference information check box", "Include difference information"},
            {"m_buttonHistoryDiffOptions", "&Diff Options...", "diff options push button", "diff options"},
            {"m_radioHistoryTableStyle", "Tabl&e style report", "table style report radio button", "table style report"},
            {"m_labelHistoryTableShowBy", "Pri&mary sort column:", "", ""},
            {"m_comboHistoryTablePrimarySort", "", "Primary sort column combo box", "Select primary sort column"},
            {"m_labelHistoryTablePrimarySort", "O&rder:", "", ""},
            {"m_comboHistoryTablePrimaryOrder", "", "Primay order combo box", "Select primary order"},
            {"m_checkboxPrimaryGroup", "Group by primary sort column", "Group by primary sort column check box", "Group by primary sort column "},
            {"m_labelHistoryTableShowBy_2", "Se&condary sort column:", "", ""},
            {"m_comboHistoryTableSecondarySort", "", "Secondary sort column combo box", "Select secondary sort column "},
            {"m_labelHistoryTableSecondarySort", "Or&der:", "", ""},
            {"m_comboHistoryTableSecondaryOrder", "", "Secondary order combo box", "Select secondary order "},
            {"m_checkboxSecondaryGroup", "Group by secondary sort column", "Group by secondary sort column check box", "Group by secondary sort column "},
            {"m_groupHistoryFieldOptions", "Field Options", "", ""},
            {"m_labelHistoryAvailableFields", "&Available columns:", "", ""},
            {"m_listHistoryAvailableFields", "", "Available columns list", "Available columns"},
            {"m_buttonHistoryAddField", ">>", "select column push button", "select column"},
            {"m_buttonHistoryRemoveField", "<<", "unselect column push button", "unselect column"},
            {"m_labelHistorySelectedFields", "Selected &columns:", "", ""},
            {"m_listHistorySelectedFields", "", "Selected columns list", "Selected columns"},
            {"m_buttonHistoryTop", "&Top", "top push button", "top"},
            {"m_buttonHistoryMoveUp", "Move &Up", "move up push button", "move up"},
            {"m_buttonHistoryMoveDown", "Move Do&wn", "move down push button", "move down"},
            {"m_buttonHistoryBottom", "&Bottom", "bottom push button", "bottom"},
            {"m_groupListOptions", "Options", "", ""},
            {"m_labelListPrimarySortCol", "Pri&mary sort column:", "", ""},
            {"m_comboListPrimarySortCol", "", "Primary sort column combo box", "Select Primary sort column"},
            {"m_labelListPrimarySortOrder", "O&rder:", "", ""},
            {"m_comboListPrimarySortOrder", "", "Primary order combo box", "Select primary order"},
            {"m_checkListPrimaryGroupBy", "Group by primary sort column", "Group by primary sort column check box", "Group by primary sort column "},
            {"m_labelListSecondarySortCol", "Se&condary sort column:", "", ""},
            {"m_comboListSecondarySortCol", "", "Secondary sort column combo box", "Select secondary sort column"},
            {"m_labelListSecondarySortOrder", "Or&der:", "", ""},
            {"m_comboListSecondarySortOrder", "", "Secondary order combo box", "Select secondary order "},
            {"m_checkListSecondaryGroupBy", "Group by secondary sort column", "Group by secondary sort column check box", "Group by secondary sort column "},
            {"m_checkBoxCurrentOnly", "Only include information for current file version", "", ""},
            {"m_checkBoxHideReviewed", "Do not include files with all versions in approved reviews", "", ""},
            {"m_groupListFieldOptions", "Field Options", "", ""},
            {"m_labelListAvailableFields", "&Available columns:", "", ""},
            {"m_listwidgetListAvailableFields", "", "Available columns list", "Available columns"},
            {"m_buttonListAddField", ">>", "select column push button", "select column"},
            {"m_buttonListRemoveField", "<<", "unselect column push button", "unselect column"},
            {"m_labelListSelectedFields", "Selected &columns:", "", ""},
            {"m_listwidgetListSelectedFields", "", "Selected columns list", "Selected columns"},
            {"m_buttonListTop", "&Top", "top push button", "top"},
            {"m_buttonListMoveUp", "Move &Up", "move up push button", "move up"},
            {"m_buttonListMoveDown", "Move Do&wn", "move down push button", "move down"},
            {"m_buttonListBottom", "&Bottom", "bottom push button", "bottom"},
            {"m_groupTrendOptions", "Options", "", ""},
            {"m_labelTrendGroupBy", "&Group actions by:", "", ""},
            {"m_comboTrendGroupBy", "", "Group actions by combo box", "Select group actions by"},
            {"m_checkTrendOneEventPerUser", "One e&vent type per user per file", "one event type per user per file check box", "one event type per user per file"},
            {"m_groupWorkflowOptions", "Options", "", ""},
            {"mCalCtrlstartDate", "", "Start date calendar", ""},
            {"mCalCtrlendDate", "", "End date calendar", "End date"},
            {"mcomboInterval", "", "interval combo box", "Select interval"},
            {"mcheckBoxHideUnused", "Hide unused states", "Hide unused states check box", "hide unused states"},
            {"mcheckBoxHideDefault", "Hide <no state>", "Hide no state check box", "Hide no state"},
            {"m_radioComparison", "Comparison style report", "Comparison style radio button", "Comparison style report"},
            {"m_radioDetail", "Detail style report", "Detail style radio button", "Detail style report"},
            {"m_checkIncludePermissionsTabs", "Server security permissions", "Include server security check box", "Include server security permissions"},
            {"m_checkIncludeRepoBranchTabs", "Repository and branch security permissions", "Include repository and branch check box", "Include repository and branch security permissions"},
            {"m_checkIncludeUsersInGroupTab", "Users in the group", "Include users in group check box", "Include users in group"},
            {"m_labelOriginalName", "Original name:", "", ""},
            {"m_editOriginalName", "", "Original name editable text", "Enter original name"},
            {"m_labelAddlInfo", "Additional Information:", "", ""},
            {"m_editAddlInfo", "", "Additional information editable text", "Enter additional information"},
        };
        // The faults are joined into one text, so a single failure names each control that
        // differs.
        QCOMPARE(tmoxqtest::NamedControlFaults(*editor, rows).join("; "), QString());
        const char* const pages[] = {"m_pageExternal", "m_pageHistory",  "m_pageList",
                                     "m_pageTrend",    "m_pageWorkflow", "m_pageSecurityGroup"};
        auto* stack = editor->findChild<QStackedWidget*>("m_stackOutput");
        QVERIFY(stack);
        // Checked before the loop, which takes widget(i) for six indexes without a null test.
        QCOMPARE(stack->count(), 6);
        for (int i = 0; i < 6; ++i) QCOMPARE(stack->widget(i)->objectName(), QString(pages[i]));
    }

    // The fixed rows each report type shows (the tracker rows only with a
    // tracker connection).
    void rowsPerReportType() {
        // The tracker flag makes a difference only for the list report here: with it rows 17, 18
        // and 19 are added. Row 21 belongs to security groups alone, row 2 to the audit trail, and
        // an external report has no rows.
        const struct {
            int32_t type;
            bool tracker;
            QList<int> rows;
        } table[] = {
            {kReportTypeHistory, false, {0, 1, 3, 4, 6, 7, 8, 10, 14}},
            {kReportTypeTrend, true, {0, 1, 3, 4, 6, 7, 8, 10, 14}},
            {kReportTypeList, false, {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20}},
            {kReportTypeList, true, {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
            {kReportTypeWorkflow, false, {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20}},
            {kReportTypeSecurityGroup, true, {21}},
            {kReportTypeCodeReviewCoverage, true, {0, 1, 3, 4, 5, 6, 7, 8, 14}},
            {kReportTypeAuditTrail, true, {0, 2, 3, 4, 5, 6, 7, 8}},
            {kReportTypeExternal, true, {}},
        };
        for (const auto& row : table) {
            QList<int> shown;
            // kRowCount itself is tried as well, so a row wrongly shown at the end of the range
            // would be seen.
            for (int id = 0; id <= CMOXEditReportDlg::kRowCount; ++id)
                if (CMOXEditReportDlg::IsRowShown(row.type, id, row.tracker)) shown << id;
            QCOMPARE(shown, row.rows);
        }
        // The dialogs show them: 16 list rows without a tracker connection.
        std::unique_ptr<CMOXEditReportDlg> list(Editor(kReportTypeList));
        // This server has a tracker connection (the tracker rows shown) and
        // two custom fields, whose rows follow the fixed ones (a deleted one
        // without a rule has none).
        const QList<int> listed = Rows(*list->m_listFilter);
        // table[3] is the list report with a tracker connection. The index is fixed, so entries
        // added to the table belong after it. The fixed rows must come first and in this order.
        QCOMPARE(listed.mid(0, table[3].rows.size()), table[3].rows);
        // 19 fixed rows and the fields 1001 and 1002 make 21. The deleted field 1003 gets no row,
        // since this new report has no rule on it.
        QCOMPARE(listed.size(), table[3].rows.size() + 2);
        QVERIFY(listed.last() >= 1000);
        QVERIFY(Texts(*list->m_listFilter).contains("issue number [is] [equal to] [issue] from [connection : project]"));
        std::unique_ptr<CMOXEditReportDlg> groups(Editor(kReportTypeSecurityGroup));
        QCOMPARE(Rows(*groups->m_listFilter), QList<int>{21});
        QCOMPARE(groups->m_editSummary->toPlainText(), QString("Report on all security groups"));
    }

    // An external report shows its plug-in's output types, "<choose at run
    // time>" first as it has more than one, the stored one chosen, and the
    // plug-in's name as the type; OK keeps the one chosen.
    void externalReportOutputTypes() {
        // Traced for the first row: type 2 is stored, so "HTML" at index 2 is current; choosing
        // index 1 keeps type 1. A stored type the plug-in does not offer, such as 7, falls back to
        // index 0 and is saved as 0 if left there.
        const struct {
            uint32_t stored;
            int current;
            int chosen;
            uint32_t kept;
        } rows[] = {{2, 2, 1, 1}, {0, 0, 2, 2}, {7, 0, 0, 0}};
        for (const auto& row : rows) {
            // A new report for each row, as OK writes into it. It is read again after OK while the
            // editor still exists.
            auto* external = new CMOXExternalReport();
            external->m_strName = CZQString("Charts");
            external->m_info.m_text3 = CZQString("{5E1A7C2B-7D10-4C4E-9F00-0000DE5E0001}");
            external->m_nOutputType = row.stored;
            std::unique_ptr<CMOXEditReportDlg> editor(Editor(kReportTypeExternal, external));
            QStringList shown;
            for (int i = 0; i < editor->m_comboOutputFormat->count(); ++i) shown << editor->m_comboOutputFormat->itemText(i);
            QCOMPARE(shown, QStringList({"<choose at run time>", "PDF", "HTML"}));
            QCOMPARE(editor->m_comboOutputFormat->currentIndex(), row.current);
            QCOMPARE(editor->m_editOutputType->text(), QString("Dev Charts"));
            // The cursor at the start makes a name longer than the field show its beginning and
            // not its end.
            QCOMPARE(editor->m_editOutputType->cursorPosition(), 0);
            editor->m_comboOutputFormat->setCurrentIndex(row.chosen);
            // An empty list means that OK asked and refused nothing, so the external report passes
            // without a restriction or columns.
            QCOMPARE(PressOk(*editor), QStringList());
            QCOMPARE(editor->result(), int(QDialog::Accepted));
            QCOMPARE(external->m_nOutputType, row.kept);
        }
    }

    // Add, edit, quick and template modes: titles, the OK text, the name
    // row, where the restrictions start from.
    void modesFollowTheArguments() {
        std::unique_ptr<CMOXEditReportDlg> add(Editor(kReportTypeHistory));
        QCOMPARE(add->windowTitle(), QString("Add Report"));
        QCOMPARE(add->m_buttonOk->text(), QString("OK"));
        // The current selection is the default restriction.
        QCOMPARE(add->GetRestrictions().GetCount(), 1u);
        // Item 0 is the branch and repository row, ticked because of the default restriction.
        QVERIFY(add->m_listFilter->item(0)->checkState() == Qt::Checked);
        QVERIFY(add->m_editSummary->toPlainText().startsWith("Report on files in branch"));

        // Private and tab-separated, so that both values can be told from the "Add" editor's; the
        // editor must take them from the report.
        auto* stored = new CMOXHistoryReport();
        stored->m_strName = CZQString("Mine");
        stored->m_bPublic = false;
        stored->m_eReportFormat = kReportFormatTabs;
        std::unique_ptr<CMOXEditReportDlg> edit(Editor(kReportTypeHistory, stored));
        QCOMPARE(edit->windowTitle(), QString("Edit Report"));
        QCOMPARE(edit->m_editReportName->text(), QString("Mine"));
        QCOMPARE(edit->m_comboPublicPrivate->currentText(), QString("Private"));
        QCOMPARE(edit->m_comboOutputFormat->currentIndex(), int(kReportFormatTabs));
        // The style sheet goes with HTML output only, and this report has tabs.
        QVERIFY(!edit->m_comboStylesheet->isEnabled());
        // An edited report keeps its restrictions as they were: none.
        QCOMPARE(edit->GetRestrictions().GetCount(), 0u);

        // A history report opened as a trend report: its rule is taken over, but its format is
        // not. The rule and the current selection make two restrictions, and the format is HTML
        // although the template has spaces.
        auto* text = new CMOXTextRule(CMOXRule::kFieldFileName);
        text->m_pattern = CZQString("*.c");
        auto* history = new CMOXHistoryReport();
        history->m_eReportFormat = kReportFormatSpaces;
        history->m_listRules.AddRule(text);
        std::unique_ptr<CMOXEditReportDlg> quick(Editor(kReportTypeTrend, history, true));
        QCOMPARE(quick->windowTitle(), QString("Quick Report"));
        QCOMPARE(quick->m_buttonOk->text(), QString("&Run"));
        QVERIFY(quick->m_frameTopControls->isHidden());
        // A template of another type is only read from; the editor has no report of its own type
        // until OK makes one.
        QVERIFY(!quick->GetReport());
        QCOMPARE(quick->GetRestrictions().GetCount(), 2u);  // the template's and the selection
        QCOMPARE(quick->m_comboOutputFormat->currentIndex(), int(kReportFormatHTML));

        // The reverse of the case above: opened as a list report, a coverage report hands over its
        // format but not its rules.
        auto* coverage = new CMOXCodeReviewCoverageReport();
        // Without a rule in the template, the count of 1 below could not show that it was dropped.
        coverage->m_listRules.AddRule(new CMOXTextRule(CMOXRule::kFieldFileName));
        coverage->m_eReportFormat = kReportFormatTabs;
        std::unique_ptr<CMOXEditReportDlg> list(Editor(kReportTypeList, coverage, true));
        QCOMPARE(list->GetRestrictions().GetCount(), 1u);  // only the selection
        QCOMPARE(list->m_comboOutputFormat->currentIndex(), int(kReportFormatTabs));
    }

    // Ticking the file size row adds its rule; unticking keeps it aside;
    // ticking again opens the former value and keeps its record id.
    void restrictionRowsRoundTrip() {
        // Row ids and rule ids are two numberings: the file size row has the id 8, and the rule it
        // makes is found under 7.
        std::unique_ptr<CMOXEditReportDlg> editor(Editor(kReportTypeList));
        QListWidgetItem* size = nullptr;
        for (int i = 0; i < editor->m_listFilter->count(); ++i)
            if (editor->m_listFilter->item(i)->data(Qt::UserRole).toInt() == 8) size = editor->m_listFilter->item(i);
        QVERIFY(size);
        QString label;
        // The driver must be set up before the row is ticked, because ticking opens the dialog and
        // the call does not return until it is closed.
        Driver first({On<CMOXCustomFieldNumberMatchDlg>([&](CMOXCustomFieldNumberMatchDlg& d) {
            label = d.m_labelField->text();
            d.m_editValue->setText("42");
            d.m_buttonBox->button(QDialogButtonBox::Ok)->click();
        })});
        first.Run([&] { size->setCheckState(Qt::Checked); });
        QVERIFY(first.Done());
        QCOMPARE(label, QString("File size"));
        const CMOXRule* rule = editor->GetRestrictions().FindRuleForID(0, 7);
        QVERIFY(rule);
        // The number is copied, not the pointer: the rule leaves the restrictions when the row is
        // unticked.
        const uint32_t record = rule->GetDBRecordID();
        QVERIFY(editor->m_editSummary->toPlainText().contains("file size"));

        // Each tick builds the list again: its rows are found anew.
        for (int i = 0; i < editor->m_listFilter->count(); ++i)
            if (editor->m_listFilter->item(i)->data(Qt::UserRole).toInt() == 8) size = editor->m_listFilter->item(i);
        // Unticking asks nothing. The rule moves from the restrictions to the removed ones, where
        // the next tick finds it.
        size->setCheckState(Qt::Unchecked);
        QVERIFY(!editor->GetRestrictions().FindRuleForID(0, 7));
        QVERIFY(editor->GetRemovedRestrictions().FindRuleForID(0, 7));

        QString former;
        for (int i = 0; i < editor->m_listFilter->count(); ++i)
            if (editor->m_listFilter->item(i)->data(Qt::UserRole).toInt() == 8) size = editor->m_listFilter->item(i);
        Driver again({On<CMOXCustomFieldNumberMatchDlg>([&](CMOXCustomFieldNumberMatchDlg& d) {
            // Read before OK, so this is what the dialog was opened with and not what it made.
            former = d.m_editValue->text();
            d.m_buttonBox->button(QDialogButtonBox::Ok)->click();
        })});
        again.Run([&] { size->setCheckState(Qt::Checked); });
        QVERIFY(again.Done());
        QCOMPARE(former, QString("42"));
        rule = editor->GetRestrictions().FindRuleForID(0, 7);
        QVERIFY(rule);
        // The same record id means that the server's rule is changed and not joined by a second
        // one.
        QCOMPARE(rule->GetDBRecordID(), record);
        // Ticking the row again does not take the rule out of the removed ones.
        QVERIFY(editor->GetRemovedRestrictions().FindRuleForID(0, 7));
    }

    // Bottom hands the focus to Move Up alone: with Move Up then disabled
    // (a coverage report's third column beside a secondary sort) the
    // focus does not go to Move Down.
    void bottomKeepsTheFocusWithoutMoveUp() {
        std::unique_ptr<CMOXEditReportDlg> editor(Editor(kReportTypeCodeReviewCoverage));
        // Cut down to three columns, so that Bottom puts the second one in third place, the place
        // the test is about.
        QListWidget* list = editor->m_listwidgetListSelectedFields;
        while (list->count() > 3) delete list->takeItem(list->count() - 1);
        // Index 0 is the empty entry, so index 1 chooses a secondary sort column. The next line
        // makes sure that the choice was taken.
        editor->m_comboListSecondarySortCol->setCurrentIndex(1);
        QVERIFY(editor->m_comboListSecondarySortCol->currentIndex() > 0);
        editor->show();
        editor->activateWindow();
        // Focus is only given inside an active window; without the wait focusWidget() could still
        // be null.
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        list->clearSelection();
        list->item(1)->setSelected(true);
        QVERIFY(editor->m_buttonListBottom->isEnabled());
        editor->m_buttonListBottom->setFocus(Qt::OtherFocusReason);
        // Polls, as the focus may arrive a little after setFocus.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor->m_buttonListBottom));
        editor->m_buttonListBottom->click();
        QVERIFY(list->item(2)->isSelected());
        // With Move Up disabled and Move Down enabled, Move Down is where the focus could wrongly
        // go. If either changed, the last check would pass without showing anything.
        QVERIFY(!editor->m_buttonListMoveUp->isEnabled());
        QVERIFY(editor->m_buttonListMoveDown->isEnabled());
        QVERIFY2(QApplication::focusWidget() != editor->m_buttonListMoveDown,
                 qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString("none")));
        editor->hide();
    }

    // The audit trail report's state changes row opens the state action
    // filter dialog: a state history rule made, ticked again it shows the
    // rule's values; unticked, it is kept aside.
    void stateChangesRowOpensItsDialog() {
        std::unique_ptr<CMOXEditReportDlg> editor(Editor(kReportTypeAuditTrail));
        // Looks the row up on each call, because every tick builds the list again and an item
        // pointer kept from before would no longer be valid.
        auto row = [&]() -> QListWidgetItem* {
            for (int i = 0; i < editor->m_listFilter->count(); ++i)
                if (editor->m_listFilter->item(i)->data(Qt::UserRole).toInt() == 2) return editor->m_listFilter->item(i);
            return nullptr;
        };
        QVERIFY(row() && (row()->flags() & Qt::ItemIsEnabled));
        Driver first({On<CMOXReportStateActionFilterDlg>([](CMOXReportStateActionFilterDlg& d) {
            // Serves as a mark: the choice must come back when the row is ticked for the second
            // time.
            d.m_radioCurrentUser->setChecked(true);
            d.m_buttonOk->click();
        })});
        first.Run([&] { row()->setCheckState(Qt::Checked); });
        QVERIFY(first.Done());
        QVERIFY(editor->GetRestrictions().FindRuleForType(0, CMOXRule::kRuleStateHistoryMatch));
        row()->setCheckState(Qt::Unchecked);
        QVERIFY(!editor->GetRestrictions().FindRuleForType(0, CMOXRule::kRuleStateHistoryMatch));
        QVERIFY(editor->GetRemovedRestrictions().FindRuleForType(0, CMOXRule::kRuleStateHistoryMatch));
        bool current = false;
        // Cancelled this time, so the rule stays aside and the restrictions are checked to be
        // without it. The test of the users and actions row takes the OK path.
        Driver again({On<CMOXReportStateActionFilterDlg>([&](CMOXReportStateActionFilterDlg& d) {
            current = d.m_radioCurrentUser->isChecked();
            d.m_buttonCancel->click();
        })});
        again.Run([&] { row()->setCheckState(Qt::Checked); });
        QVERIFY(again.Done());
        QVERIFY(current);
        QVERIFY(!editor->GetRestrictions().FindRuleForType(0, CMOXRule::kRuleStateHistoryMatch));
    }

    // The users-and-actions row opens the action filter dialog, in its code
    // review coverage form for a coverage report; unticked, the rule is kept
    // aside and comes back with its values.
    void usersAndActionsRowOpensItsDialog() {
        // Both types use the same row id 1 and the same rule type; only the form of the dialog
        // differs.
        for (const int32_t type : {kReportTypeHistory, kReportTypeCodeReviewCoverage}) {
            std::unique_ptr<CMOXEditReportDlg> editor(Editor(type));
            // Searched on every call, since the items are replaced when a row's tick changes.
            auto row = [&]() -> QListWidgetItem* {
                for (int i = 0; i < editor->m_listFilter->count(); ++i)
                    if (editor->m_listFilter->item(i)->data(Qt::UserRole).toInt() == 1) return editor->m_listFilter->item(i);
                return nullptr;
            };
            QVERIFY(row() && (row()->flags() & Qt::ItemIsEnabled));
            bool allActionsShown = false;
            Driver first({On<CMOXReportActionFilterDlg>([&](CMOXReportActionFilterDlg& d) {
                allActionsShown = !d.m_radioAllActions->isHidden();
                d.m_radioCurrentUser->setChecked(true);
                d.m_buttonOk->click();
            })});
            first.Run([&] { row()->setCheckState(Qt::Checked); });
            QVERIFY(first.Done());
            // The choice of all actions is offered for a history report and hidden for a coverage
            // report.
            QCOMPARE(allActionsShown, type != kReportTypeCodeReviewCoverage);
            QVERIFY(editor->GetRestrictions().FindRuleForType(0, CMOXRule::kRuleHistoryMatch));
            row()->setCheckState(Qt::Unchecked);
            QVERIFY(!editor->GetRestrictions().FindRuleForType(0, CMOXRule::kRuleHistoryMatch));
            bool current = false;
            Driver again({On<CMOXReportActionFilterDlg>([&](CMOXReportActionFilterDlg& d) {
                current = d.m_radioCurrentUser->isChecked();
                // OK with nothing changed brings the kept rule back among the restrictions.
                d.m_buttonOk->click();
            })});
            again.Run([&] { row()->setCheckState(Qt::Checked); });
            QVERIFY(again.Done());
            QVERIFY(current);
            QVERIFY(editor->GetRestrictions().FindRuleForType(0, CMOXRule::kRuleHistoryMatch));
        }
    }

    // The list report's rows of list and choice restrictions open their rule
    // dialogs, titled with the reports' or the advanced filter's icon, and add
    // the rule of the row's kind and field.
    void listRowsOpenTheirRuleDialogs() {
        std::unique_ptr<CMOXEditReportDlg> editor(Editor(kReportTypeList));
        // QIcon has no comparison of its own, so icons are compared as images of one size. The
        // pixmaps are there because initTestCase loaded the resources.
        const QImage reports = QIcon(*g_ppixmapReports).pixmap(32).toImage();
        const QImage advanced = QIcon(*g_ppixmapAdvancedFilter).pixmap(32).toImage();
        // If the two pictures were the same, the icon checks below could not tell the dialogs
        // apart.
        QVERIFY(reports != advanced);
        // The row id and the rule's field number agree only by chance: row 5 makes a rule on field
        // 5, but row 10 one on field 18 and row 20 one on field 24. The icon is a reference to one
        // of the two images above, which outlive the table.
        const struct {
            int row;
            uint32_t field;
            int32_t type;
            QString label;
            const QImage& icon;
        } table[] = {{5, 5, CMOXRule::kRuleRecordIDList, "File type", reports},
                     {9, 2, CMOXRule::kRuleCheckBox, "Share status", reports},
                     {10, 18, CMOXRule::kRuleUser, "Checked out by user", reports},
                     {20, 24, CMOXRule::kRuleExternalAttachmentId, "External attachment id", advanced}};
        for (const auto& row : table) {
            // Searched again for each entry, as the tick before it built the list anew.
            QListWidgetItem* item = nullptr;
            for (int i = 0; i < editor->m_listFilter->count(); ++i)
                if (editor->m_listFilter->item(i)->data(Qt::UserRole).toInt() == row.row) item = editor->m_listFilter->item(i);
            QVERIFY(item && (item->flags() & Qt::ItemIsEnabled));
            QString label;
            QImage icon;
            // A step written out by hand, because the four rows open different dialogs that share
            // only the base class. It returns false for any other window and true once it has
            // answered.
            Driver driver({[&](QWidget* modal) {
                auto* dialog = qobject_cast<CMOXCustomFieldMatchDlg*>(modal);
                if (!dialog) return false;
                label = dialog->m_labelField->text();
                icon = dialog->windowIcon().pixmap(32).toImage();
                if (auto* list = qobject_cast<CMOXCustomFieldMultiListMatchDlg*>(dialog))
                    if (list->m_listValues->count() > 0) list->m_listValues->item(0)->setSelected(true);
                dialog->m_buttonBox->button(QDialogButtonBox::Ok)->click();
                return true;
            }});
            // All rows are ticked in one editor, so the rules add up and each is looked up by its
            // field number.
            const QStringList shown = driver.Run([&] { item->setCheckState(Qt::Checked); });
            QVERIFY2(driver.Done(), qPrintable(row.label));
            QCOMPARE(label, row.label);
            QVERIFY2(icon == row.icon, qPrintable(row.label));
            const CMOXRule* rule = editor->GetRestrictions().FindRuleForID(0, row.field);
            // A failure prints the row's label together with the texts of the boxes that came up.
            QVERIFY2(rule && rule->GetRuleType() == row.type, qPrintable(row.label + " " + shown.join("|")));
        }
    }

    // The branch and repository row double-clicked on the report's rule: the
    // picker answered with another repository changes that rule in place and
    // marks it modified, so that saving the report sends the change.
    void branchRepoRuleChangedInPlaceIsModified() {
        // The branches are loaded before the editor opens, so the picker can choose one at once.
        // The synchronous fetch has to be set before the refresh it is meant for.
        m_window->AsyncCommsManager()->UpdateAsyncCommsConnectionInfo();
        m_window->ClientCache()->Part<CMOXBranchRepoFileModelManager>().SetForceSynchronousFetch(true);
        m_window->ClientCache()->Part<CMOXBranchRepoFileModelManager>().RefreshAllBranches();
        auto* report = new CMOXListReport();
        report->m_strName = CZQString("Where");
        // The branch id set here must be gone in the end: picking a branch replaces it along with
        // the repository.
        auto* where = new CMOXBranchRepoRule();
        where->m_branchID = 0xFFFFFFFEu;
        where->m_repository = CZQString("Demo");
        report->m_listRules.AddRule(where);
        std::unique_ptr<CMOXEditReportDlg> editor(Editor(kReportTypeList, report));
        // The rule must start unmodified, or the last check would pass without any change.
        QVERIFY(!editor->GetRestrictions().FindRuleForType(0, CMOXRule::kRuleBranchRepo)->IsModified());
        QListWidgetItem* row = nullptr;
        for (int i = 0; i < editor->m_listFilter->count(); ++i)
            if (editor->m_listFilter->item(i)->data(Qt::UserRole).toInt() == 0) row = editor->m_listFilter->item(i);
        QVERIFY(row && row->checkState() == Qt::Checked);
        Driver driver({On<CMOXBranchRepoBrowser>([](CMOXBranchRepoBrowser& picker) {
            // The box for everything is cleared first, then the branch is set and then the
            // repository within it.
            picker.GetIncludeAllCheckBox()->setChecked(false);
            picker.SetCurrentBranch(CZQString("Demo"), CZQString("Demo"));
            picker.SetCurrentRepository(CZQString("Demo/src"));
            picker.activateWindow();
            (void)QTest::qWaitForWindowActive(&picker);
            picker.accept();
        })});
        // The signal is emitted directly, so the test needs no visible list and no mouse position.
        driver.Run([&] { emit editor->m_listFilter->itemDoubleClicked(row); });
        QVERIFY(driver.Done());
        // Still one rule: the picked repository replaced the old one and was not added beside it.
        QCOMPARE(editor->GetRestrictions().GetCount(), 1u);
        const auto* rule = dynamic_cast<const CMOXBranchRepoRule*>(
            editor->GetRestrictions().FindRuleForType(0, CMOXRule::kRuleBranchRepo));
        QVERIFY(rule);
        QCOMPARE(ToQString(rule->m_repository), QString("Demo/src"));
        QVERIFY(rule->m_branchID != 0xFFFFFFFEu);
        QVERIFY(rule->IsModified());
    }

    // A rule on a deleted custom field: its row is red with the warning; it
    // can be taken off and put back (no dialog), never edited.
    void deletedCustomFieldRuleIsKeptAside() {
        // Field 1003 is the one initTestCase declares as deleted. It gets a row here only because
        // the report has a rule on it.
        auto* report = new CMOXListReport();
        report->m_strName = CZQString("Old");
        auto* old = new CMOXTextRule(1003);
        // Followed through the test to show that the rule put back is the one taken off.
        old->m_pattern = CZQString("x");
        report->m_listRules.AddRule(old);
        std::unique_ptr<CMOXEditReportDlg> editor(Editor(kReportTypeList, report));
        QListWidgetItem* row = nullptr;
        for (int i = 0; i < editor->m_listFilter->count(); ++i)
            if (editor->m_listFilter->item(i)->data(Qt::UserRole).toInt() == 1003) row = editor->m_listFilter->item(i);
        QVERIFY(row);
        QCOMPARE(row->foreground().color(), QColor(Qt::red));
        QVERIFY(row->checkState() == Qt::Checked);
        QVERIFY(!editor->m_labelErrorMessage->isHidden());
        QVERIFY(editor->m_labelErrorMessage->text().startsWith("This report contains references to deleted"));
        row->setCheckState(Qt::Unchecked);
        QVERIFY(!editor->GetRestrictions().FindRuleForID(0, 1003));
        // Unticking built the list again, so the old pointer must not be used. The row is still
        // there although its rule has gone from the restrictions, which is what makes putting it
        // back possible.
        for (int i = 0; i < editor->m_listFilter->count(); ++i)
            if (editor->m_listFilter->item(i)->data(Qt::UserRole).toInt() == 1003) row = editor->m_listFilter->item(i);
        QVERIFY(row->checkState() == Qt::Unchecked);
        // A driver without steps: any box or dialog would leave its text in the result and fail
        // the check that it is empty.
        Driver none({});
        const QStringList shown = none.Run([&] { row->setCheckState(Qt::Checked); });
        QVERIFY(shown.isEmpty());
        const CMOXRule* back = editor->GetRestrictions().FindRuleForID(0, 1003);
        // The cast needs no type check, as the only rule on this field is the text rule made
        // above.
        QVERIFY(back && ToQString(static_cast<const CMOXTextRule*>(back)->m_pattern) == "x");
    }

    // A custom field whose type changed after its restriction was made: the
    // row opens empty, and the text rule made replaces the number rule under
    // its record id instead of joining it (the server would apply both).
    void ruleOfAnotherKindIsReplaced() {
        // The server has 1001 as a text field, while the report comes with a number rule on it.
        auto* report = new CMOXListReport();
        report->m_strName = CZQString("Retyped");
        auto* old = new CMOXIntegerRule(1001);
        // Set by hand, so that the rule made in the dialog can be seen to take over this number.
        old->SetDBRecordID(77);
        report->m_listRules.AddRule(old);
        std::unique_ptr<CMOXEditReportDlg> editor(Editor(kReportTypeList, report));
        QListWidgetItem* row = nullptr;
        for (int i = 0; i < editor->m_listFilter->count(); ++i)
            if (editor->m_listFilter->item(i)->data(Qt::UserRole).toInt() == 1001) row = editor->m_listFilter->item(i);
        QVERIFY(row && row->checkState() == Qt::Checked);
        // Starts with a text the dialog would not show, so the empty value compared later was
        // really read from it.
        QString loaded = "unset";
        Driver driver({On<CMOXCustomFieldTextMatchDlg>([&](CMOXCustomFieldTextMatchDlg& d) {
            loaded = d.m_editText->text();
            d.m_editText->setText("draft*");
            d.accept();
        })});
        driver.Run([&] { emit editor->m_listFilter->itemDoubleClicked(row); });
        QVERIFY(driver.Done());
        QCOMPARE(loaded, QString());
        // One rule in all: the number rule went when the text rule came.
        QCOMPARE(editor->GetRestrictions().GetCount(), 1u);
        const auto* text = dynamic_cast<const CMOXTextRule*>(editor->GetRestrictions().FindRuleForID(0, 1001));
        QVERIFY(text);
        QCOMPARE(ToQString(text->m_pattern), QString("draft*"));
        QCOMPARE(text->GetDBRecordID(), 77u);
    }

    // The first two selected columns are the sort columns: choosing the
    // secondary as primary swaps them; removing the primary promotes the
    // secondary with its order.
    void columnMovesFollowTheSortChoices() {
        std::unique_ptr<CMOXEditReportDlg> editor(Editor(kReportTypeList));
        QListWidget& selected = *editor->m_listwidgetListSelectedFields;
        QComboBox& primary = *editor->m_comboListPrimarySortCol;
        QComboBox& secondary = *editor->m_comboListSecondarySortCol;
        // The column list and the two sort boxes describe the same order, and the test changes one
        // side and reads the other. At the start the secondary box stands on its empty entry,
        // which means no secondary sort.
        QCOMPARE(Texts(selected).mid(0, 3), (QStringList{"Filename", "Version", "Size"}));
        QCOMPARE(primary.currentText(), QString("Filename"));
        QCOMPARE(secondary.currentText(), QString());
        QCOMPARE(Entries(secondary).first(), QString());

        secondary.setCurrentIndex(secondary.findText("Version"));
        // The empty entry is 0, "Filename" 1 and "Version" 2.
        QCOMPARE(secondary.currentIndex(), 2);
        // "Version" is the secondary column at this moment. Making it primary must not leave it in
        // both boxes, so "Filename" takes the secondary place and the column list follows.
        primary.setCurrentIndex(primary.findText("Version"));
        QCOMPARE(Texts(selected).mid(0, 3), (QStringList{"Version", "Filename", "Size"}));
        QCOMPARE(primary.currentText(), QString("Version"));
        QCOMPARE(secondary.currentText(), QString("Filename"));

        // The list report: the second column with a secondary chosen cannot move.
        SelectOnly(selected, "Filename");
        QVERIFY(!editor->m_buttonListMoveUp->isEnabled());
        QVERIFY(!editor->m_buttonListMoveDown->isEnabled());
        // The last column can go up and not down, which shows that the second one was held by the
        // sort choice and not by its place alone.
        SelectOnly(selected, selected.item(selected.count() - 1)->text());
        QVERIFY(editor->m_buttonListMoveUp->isEnabled());
        QVERIFY(!editor->m_buttonListMoveDown->isEnabled());

        // Index 1 marks the secondary order. After the removal the primary order must be 1 and the
        // secondary order back at 0.
        editor->m_comboListSecondarySortOrder->setCurrentIndex(1);
        SelectOnly(selected, "Version");
        editor->m_buttonListRemoveField->click();
        QCOMPARE(Texts(selected).mid(0, 2), (QStringList{"Filename", "Size"}));
        QCOMPARE(primary.currentText(), QString("Filename"));
        QCOMPARE(editor->m_comboListPrimarySortOrder->currentIndex(), 1);
        QCOMPARE(editor->m_comboListSecondarySortOrder->currentIndex(), 0);
        // The empty entry: "Size", now second in the list, does not become a sort column by
        // itself.
        QCOMPARE(secondary.currentIndex(), 0);
        QVERIFY(Texts(*editor->m_listwidgetListAvailableFields).contains("Version"));

        // Group-by follows the format: only HTML groups.
        editor->m_comboOutputFormat->setCurrentIndex(kReportFormatSpaces);
        QVERIFY(!editor->m_checkListPrimaryGroupBy->isEnabled());
        QVERIFY(!editor->m_comboStylesheet->isEnabled());
        editor->m_comboOutputFormat->setCurrentIndex(kReportFormatHTML);
        QVERIFY(editor->m_checkListPrimaryGroupBy->isEnabled());
        // Grouping by the secondary column needs such a column as well as HTML, and none is chosen
        // at this point.
        QVERIFY(!editor->m_checkListSecondaryGroupBy->isEnabled());
    }

    // A history report's styles: the table style brings "Path" first (the
    // primary sort) and "Branch" into the available list; Diff Options
    // only with differences included.
    void historyStyles() {
        std::unique_ptr<CMOXEditReportDlg> editor(Editor(kReportTypeHistory));
        // The default columns of the summary style, which has neither "Path" nor "Branch" in this
        // list.
        QCOMPARE(Texts(*editor->m_listHistorySelectedFields),
                 (QStringList{"Version", "User", "Date/Time", "Action", "Changelist", "Comments"}));
        QVERIFY(editor->m_radioHistorySummaryStyle->isChecked());
        QVERIFY(editor->m_checkHistorySummaryHideRepos->isChecked());
        QVERIFY(!editor->m_buttonHistoryDiffOptions->isEnabled());
        // click() sends what a user's click would, including the signals the buttons' states
        // depend on.
        editor->m_checkHistorySummaryWithDiff->click();
        QVERIFY(editor->m_buttonHistoryDiffOptions->isEnabled());
        editor->m_radioHistoryTableStyle->click();
        QCOMPARE(editor->m_listHistorySelectedFields->item(0)->text(), QString("Path"));
        QCOMPARE(editor->m_comboHistoryTablePrimarySort->currentText(), QString("Path"));
        QCOMPARE(editor->m_listHistoryAvailableFields->item(0)->text(), QString("Branch"));
        // Nothing unticked the difference box here, so the table style by itself disables the
        // button.
        QVERIFY(!editor->m_buttonHistoryDiffOptions->isEnabled());
        SelectOnly(*editor->m_listHistorySelectedFields, "Path");
        // "Path" is the first column and the primary sort, and it is not allowed to leave the
        // first place.
        QVERIFY(!editor->m_buttonHistoryMoveDown->isEnabled());
        QVERIFY(!editor->m_buttonHistoryBottom->isEnabled());
    }

    // OK's checks in their order, each at its limit and one past it, and
    // what an accepted report holds.
    void okChecksInOrderAndWritesTheReport() {
        {
            std::unique_ptr<CMOXEditReportDlg> editor(Editor(kReportTypeList));
            // Blanks alone count as no name. A name with blanks around it is accepted and stored
            // with them, as the "  Files  " below shows.
            editor->m_editReportName->setText("   ");
            QCOMPARE(PressOk(*editor), QStringList{"Report name cannot be blank."});
            // 0 is the result of a dialog that has not been accepted, so the refusal kept the
            // editor open for the next attempt.
            QCOMPARE(editor->result(), 0);
            // The refusal shows the exclamation picture.
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            // Written out because the picture can be read only while the box is open, and PressOk
            // returns just the texts.
            tmoxqtest::Step refusal = [&icon](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                if (!box) return false;
                icon = box->icon();
                box->accept();
                return true;
            };
            PressOk(*editor, {refusal});
            QCOMPARE(icon, QMessageBox::Warning);
            editor->m_editReportName->setText("  Files  ");
            QCOMPARE(PressOk(*editor), QStringList());
            QCOMPARE(editor->result(), int(QDialog::Accepted));
            const auto* list = dynamic_cast<const CMOXListReport*>(editor->GetReport());
            QVERIFY(list);
            QCOMPARE(ToQString(list->m_strName), QString("  Files  "));
            QCOMPARE(ToQString(list->m_strOwner), QString("demo"));
            // The sort columns are stored as field numbers: 0 for the first column, "Filename".
            // With nothing chosen in the secondary box the report holds 0xFFFFFFFF.
            QCOMPARE(list->m_nPrimarySortField, 0u);
            QCOMPARE(list->m_nSecondarySortField, 0xFFFFFFFFu);
            QVERIFY(list->m_bSecondaryAscending);
            QCOMPARE(list->m_arrayFields.GetCount(), 13u);
            // The one rule is the restriction to the current selection that an added report starts
            // with.
            QCOMPARE(list->m_listRules.GetCount(), 1u);
        }
        {
            // A quick report needs no name; a history report asks about all
            // events; no columns is refused and keeps the new report.
            std::unique_ptr<CMOXEditReportDlg> editor(Editor(kReportTypeHistory, nullptr, true));
            QListWidget& selected = *editor->m_listHistorySelectedFields;
            // All columns are removed to reach the last check, which comes after the question
            // about events.
            selected.selectAll();
            editor->m_buttonHistoryRemoveField->click();
            QCOMPARE(selected.count(), 0);
            const QStringList asked = PressOk(*editor, {Answer("&No")});
            QCOMPARE(asked, QStringList{"All events by any user will be included in this report. Are you sure you "
                                        "want to continue?"});
            // After No the editor has not yet made a report, so the next OK asks the same question
            // again.
            QVERIFY(!editor->GetReport());
            // One step for two boxes: the question needs Yes, while the refusal after it is a
            // plain box that the driver closes by itself.
            const QStringList refused = PressOk(*editor, {Answer("&Yes")});
            QVERIFY2(refused.size() == 2, qPrintable(refused.join("|")));
            QCOMPARE(refused.last(), QString("No fields have been selected for the report output. You must select "
                                             "at least one field to continue."));
            // The report is made before the columns are checked, and it stays with the editor
            // although OK was refused.
            QVERIFY(editor->GetReport());
            QCOMPARE(editor->result(), 0);
            editor->m_listHistoryAvailableFields->item(0)->setSelected(true);
            editor->m_buttonHistoryAddField->click();
            // Not new any more, and the actions were not edited: no question.
            QCOMPARE(PressOk(*editor), QStringList());
            QCOMPARE(editor->result(), int(QDialog::Accepted));
        }
        {
            // A restriction on every branch and repository is asked about.
            auto* report = new CMOXListReport();
            // An edited report is not given the current selection as a restriction, so this one
            // covers everything and leads to the question.
            report->m_strName = CZQString("All");
            // One column is enough to pass the check for an empty output list.
            report->m_arrayFields.AddUInt32(0);
            std::unique_ptr<CMOXEditReportDlg> editor(Editor(kReportTypeList, report));
            QCOMPARE(PressOk(*editor, {Answer("&No")}),
                     QStringList{"All repositories on all active branches will be searched. Are you sure you want "
                                 "to continue?"});
            QCOMPARE(editor->result(), 0);
        }
        // Workflow dates: today is accepted, tomorrow refused, the start
        // after the end refused.
        const struct {
            // Days counted from today, so the table does not age. The last row has start and end
            // on the same day, which is accepted; in the third the end is valid and only the start
            // is too late.
            int endOffset;
            int startOffset;
            QString message;
        } dates[] = {{0, -1, QString()},
                     {1, -1, "The end date must be before the current date."},
                     {0, 1, "The start date must be before the end date."},
                     {-1, -1, QString()}};
        for (const auto& row : dates) {
            std::unique_ptr<CMOXEditReportDlg> editor(Editor(kReportTypeWorkflow));
            editor->m_editReportName->setText("Flow");
            editor->mCalCtrlendDate->SetDate(QDate::currentDate().addDays(row.endOffset));
            editor->mCalCtrlstartDate->SetDate(QDate::currentDate().addDays(row.startOffset));
            const QStringList shown = PressOk(*editor);
            QCOMPARE(shown, row.message.isEmpty() ? QStringList() : QStringList{row.message});
            // The editor must be accepted exactly when no message is expected.
            QCOMPARE(editor->result() == QDialog::Accepted, row.message.isEmpty());
        }
        {
            std::unique_ptr<CMOXEditReportDlg> editor(Editor(kReportTypeWorkflow));
            editor->m_editReportName->setText("Undated");
            // An unchecked calendar stands for no date at all, and without dates neither date
            // check applies.
            editor->mCalCtrlstartDate->setChecked(false);
            editor->mCalCtrlendDate->setChecked(false);
            QCOMPARE(PressOk(*editor), QStringList());
            const auto* flow = dynamic_cast<const CMOXWorkflowReport*>(editor->GetReport());
            QVERIFY(flow && !flow->m_bHasBeginDate && !flow->m_bHasEndDate);
            // The interval was not touched, so 2 is what the editor starts with.
            QCOMPARE(flow->m_nInterval, int16_t(2));
        }
        {
            std::unique_ptr<CMOXEditReportDlg> editor(Editor(kReportTypeSecurityGroup));
            editor->m_editReportName->setText("Groups");
            // This box is the only output option ticked at the start, so clearing it leaves none
            // and OK refuses.
            editor->m_checkIncludePermissionsTabs->setChecked(false);
            QCOMPARE(PressOk(*editor), QStringList{"You must select output options before saving the report."});
            editor->m_checkIncludeUsersInGroupTab->setChecked(true);
            QCOMPARE(PressOk(*editor), QStringList());
            const auto* groups = dynamic_cast<const CMOXSecurityGroupReport*>(editor->GetReport());
            QVERIFY(groups && groups->m_bIncludeUsersInGroup && !groups->m_bIncludeServerSecurity);
            // The current selection is not added for security groups, which have no branch and
            // repository row.
            QCOMPARE(groups->m_listRules.GetCount(), 0u);
            // TakeReport passes the report on to the caller, who has to delete it. The editor
            // holds none afterwards.
            std::unique_ptr<CMOXReport> taken(editor->TakeReport());
            QVERIFY(taken && !editor->GetReport());
        }
    }
};

// The editor from the reports dialog, as the client's start-up registers it:
// Add through the type chooser stores a new list report, Edit renames it.
class CMOXEditReportFromReportsTest : public QObject {
    Q_OBJECT

private slots:
    // ReportEditor() gives access to one function pointer shared by the whole program. It is set
    // before each test and cleared after it, so other test classes do not find it registered.
    void init() { CMOXReportsDlg::ReportEditor() = &CMOXEditReportDlg::RunEditor; }
    void cleanup() { CMOXReportsDlg::ReportEditor() = nullptr; }

    void addAndEditFromTheReportsCommand() {
        reportstest::Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        QString addTitle, editTitle, editName;
        bool done = false;
        // The steps stand in the order in which the dialogs appear. The first is still running
        // while the others are used: its Add click waits for the chooser and the first editor, and
        // its Edit click for the second editor.
        const QStringList shown = session.Run(
            session.ReportsCommand(),
            {On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                 d.m_buttonAdd->click();
                 // Runs after the new report has been stored, so the list already has its row. The
                 // row is made the current item as well as the selected one before Edit is
                 // pressed.
                 for (int i = 0; i < d.m_listReports->topLevelItemCount(); ++i) {
                     QTreeWidgetItem* row = d.m_listReports->topLevelItem(i);
                     row->setSelected(row->text(0) == "Listed files");
                     if (row->isSelected()) d.m_listReports->setCurrentItem(row);
                 }
                 d.m_buttonEdit->click();
                 d.reject();
             }),
             On<CMOXSelectReportTypeDlg>([](CMOXSelectReportTypeDlg& c) {
                 // The chooser's entry is found by its exact text, so another type that merely
                 // contains "List" is not taken.
                 c.m_ReportTypeList->setCurrentItem(c.m_ReportTypeList->findItems("List", Qt::MatchExactly).value(0));
                 c.m_buttonOk->click();
             }),
             On<CMOXEditReportDlg>([&](CMOXEditReportDlg& e) {
                 addTitle = e.windowTitle();
                 e.m_editReportName->setText("Listed files");
                 e.m_buttonOk->click();
             }),
             On<CMOXEditReportDlg>([&](CMOXEditReportDlg& e) {
                 editTitle = e.windowTitle();
                 editName = e.m_editReportName->text();
                 e.m_editReportName->setText("Listed again");
                 e.m_buttonOk->click();
             })},
            &done);
        // done tells whether all steps were used; without it a dialog that did not open could go
        // unnoticed.
        QVERIFY(done);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(addTitle, QString("Add Report"));
        QCOMPARE(editTitle, QString("Edit Report"));
        QCOMPARE(editName, QString("Listed files"));
        const QStringList stored = session.Reports();
        // The stored lines contain the name, the visibility and the owner between colons. Exactly
        // one with the new name and none with the old one shows that Edit changed the report and
        // did not add another.
        QVERIFY2(stored.filter(":Listed again:public:demo").size() == 1, qPrintable(stored.join(" ")));
        QVERIFY2(stored.filter(":Listed files:").isEmpty(), qPrintable(stored.join(" ")));
    }

    // A custom field's row opens the rule dialog of the field's type, in the
    // report's form: numbers, decimals and lists without "is not set", a
    // decimal field taking decimals as typed; the rules made are
    // those the server stores with the report.
    void customFieldRowsOpenTheDialogOfTheirType() {
        // The number after each field id goes with the rule expected for it below: 2 gives an
        // integer rule, 3 a decimal one, 4 a list rule and 5 a user rule.
        reportstest::Session session({"--line", "customfield 1002 2 1 EST Estimate", "--line",
                                      "customfield 1003 3 2 RATE Rate", "--line",
                                      "customfield 1004 4 3 KIND Kind items=Bug,Task", "--line",
                                      "customfield 1005 5 4 OWNER Owner"});
        QVERIFY2(session.ok(), session.error().c_str());
        // One entry for each field, used three times in the same order: to tick the rows, to build
        // the steps and to check the stored rules. 2 modifiers means that "is not set" is not
        // offered.
        const struct {
            uint32_t field;
            const char* typed;  // keys into the number dialog's value; a list ticks its first entry
            int modifiers;      // the is / is not (/ is not set) entries
            int32_t type;
            const char* summary;  // in the stored rule's summary
        } table[] = {
            {1002, "7", 2, CMOXRule::kRuleInteger, "7"},
            {1003, "2.5", 2, CMOXRule::kRuleFloat, "2.5"},
            {1004, nullptr, 2, CMOXRule::kRuleListField, "Bug"},
            {1005, nullptr, 2, CMOXRule::kRuleUser, ""},
        };
        QList<int> modifiers;
        // These three come first, as the list dialog, the type chooser and the editor open before
        // any rule dialog. The steps for the rule dialogs are added after them and are used while
        // the editor's step is still running.
        std::deque<tmoxqtest::Step> steps{
            On<CMOXReportsDlg>([](CMOXReportsDlg& d) {
                d.m_buttonAdd->click();
                d.reject();
            }),
            On<CMOXSelectReportTypeDlg>([](CMOXSelectReportTypeDlg& c) {
                c.m_ReportTypeList->setCurrentItem(c.m_ReportTypeList->findItems("List", Qt::MatchExactly).value(0));
                c.m_buttonOk->click();
            }),
            On<CMOXEditReportDlg>([&](CMOXEditReportDlg& e) {
                for (const auto& row : table)
                    for (int i = 0; i < e.m_listFilter->count(); ++i)
                        if (e.m_listFilter->item(i)->data(Qt::UserRole).toUInt() == row.field) {
                            // Ticking opens the rule dialog and then builds the list again, so the
                            // search has to stop here and start anew for the next field.
                            e.m_listFilter->item(i)->setCheckState(Qt::Checked);
                            break;
                        }
                e.m_editReportName->setText("By custom fields");
                e.m_buttonOk->click();
            })};
        for (const auto& row : table)
            steps.push_back([&, typed = row.typed](QWidget* modal) {
                auto* dialog = qobject_cast<CMOXCustomFieldMatchDlg*>(modal);
                if (!dialog) return false;
                if (auto* number = qobject_cast<CMOXCustomFieldNumberMatchDlg*>(dialog)) {
                    modifiers << number->m_comboModifier->count();
                    // Typed key by key and not set as a text, so the field's own input check is at
                    // work: a whole number field would not take the point of "2.5".
                    QTest::keyClicks(number->m_editValue, typed);
                } else if (auto* list = qobject_cast<CMOXCustomFieldMultiListMatchDlg*>(dialog)) {
                    // The user field comes here too, as its dialog is of the list kind. That makes
                    // four entries in all.
                    modifiers << list->m_comboModifier->count();
                    if (list->m_listValues->count() > 0) list->m_listValues->item(0)->setCheckState(Qt::Checked);
                }
                dialog->m_buttonBox->button(QDialogButtonBox::Ok)->click();
                return true;
            });
        bool done = false;
        const QStringList shown = session.Run(session.ReportsCommand(), std::move(steps), &done);
        QVERIFY2(done, qPrintable(shown.join("|")));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        // Checked before modifiers is read by index below.
        QCOMPARE(modifiers.size(), 4);

        // Fetched from the server after the dialogs have closed, so the rules are checked as they
        // were stored with the report.
        CMOXReportList* raw = nullptr;
        session.window().Comms()->GetReportsList(raw);
        std::unique_ptr<CMOXReportList> reports(raw);
        const CMOXReport* stored = nullptr;
        // The report list counts from 1. stored points to a report in this list and must not be
        // used after the list is emptied.
        for (uint32_t i = 1; reports && i <= reports->GetCount(); ++i)
            if (ToQString(reports->FetchReportAt(i)->m_strName) == "By custom fields") stored = reports->FetchReportAt(i);
        QVERIFY(stored);
        for (int i = 0; i < 4; ++i) {
            const auto& row = table[i];
            const QString name = QString::number(row.field);
            QCOMPARE(modifiers[i], row.modifiers);
            const CMOXRule* rule = stored->m_listRules.FindRuleForID(0, row.field);
            QVERIFY2(rule && rule->GetRuleType() == row.type, qPrintable(name));
            const QString summary = ToQString(rule->GetSummaryText(CZQString("field"), false));
            // An empty text is contained in any string, so for the user field only the rule's type
            // is really checked.
            QVERIFY2(summary.contains(row.summary), qPrintable(name + ": " + summary));
        }
        // Deletes the reports themselves, while the unique_ptr deletes only the list that held
        // them. It has to stay the last use of stored.
        if (reports) reports->EmptyListAndDeleteContents();
    }
};

// Names from the server in the report editor, as they are: a custom field's
// name in its restriction row, the report's name and its style sheet, each
// holding a right-to-left override and a line feed, show escaped; OK with
// them left as they showed writes their own bytes.
class CMOXEditReportShownNamesTest : public QObject {
    Q_OBJECT

private slots:
    void namesShowAsTheyAreAndKeepTheirBytes() {
        QVERIFY(MOXLoadAllResources());
        // Declared before the window, so it is destroyed after it.
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/src/a.c text 1 0 a", "--line",
                                                   "customfield 1001 1 1 LAB Lab\\xE2\\x80\\xAE\\nexe"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        {
            // The block ends the login answerer before the editor is used, so the question that
            // comes with OK is left to PressOk.
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
        }
        // The name contains no zero byte, so passing it on as a C string below keeps all of it.
        const QByteArray raw("Lab\xE2\x80\xAE\nexe");
        const QString shown = QStringLiteral("Lab\\u{202E}\\x0Aexe");
        auto* report = new CMOXListReport();
        report->m_strName = CZQString(raw.constData());
        report->m_strStylesheet = CZQString(raw.constData());
        // With at least one column selected, the check for an empty output list does not get in
        // the way.
        report->m_arrayFields.AddUInt32(0);
        // Opened as an edited report without restrictions, which is why OK asks its question about
        // all repositories.
        std::unique_ptr<CMOXEditReportDlg> editor(new CMOXEditReportDlg(
            &window, nullptr, CZQString("Demo"), CZQString("Demo/src"), false, report, kReportTypeList));
        QString fieldRow;
        for (int i = 0; i < editor->m_listFilter->count(); ++i)
            if (editor->m_listFilter->item(i)->data(Qt::UserRole).toInt() == 1001) fieldRow = editor->m_listFilter->item(i)->text();
        const struct {
            const char* where;
            QString text;
        } rows[] = {
            {"restriction row", fieldRow},
            {"name field", editor->m_editReportName->text()},
            {"style sheet", editor->m_comboStylesheet->currentText()},
        };
        for (const auto& row : rows)
            QVERIFY2(row.text.startsWith(shown), qPrintable(QString("%1: %2").arg(row.where, row.text)));
        // No entry was touched, so what OK writes is what the editor makes of the names it showed
        // escaped.
        const QStringList asked = PressOk(*editor, {Answer("&Yes")});
        QCOMPARE(asked.size(), 1);
        const CMOXReport* written = editor->GetReport();
        QVERIFY(written && editor->result() == QDialog::Accepted);
        // Pointer and length give the stored bytes. Had the shown text been written back, they
        // would hold the backslash escapes instead of the override and the line feed.
        QCOMPARE(QByteArray(written->m_strName.GetSafeStringPtr(), int(written->m_strName.GetLength())), raw);
        QCOMPARE(QByteArray(written->m_strStylesheet.GetSafeStringPtr(), int(written->m_strStylesheet.GetLength())),
                 raw);
    }
};

// Each class needs its own entry here to be run, and the .moc include at the end serves all three.
TMOX_QTEST_CLASS(CMOXEditReportDlgTest)
TMOX_QTEST_CLASS(CMOXEditReportFromReportsTest)
TMOX_QTEST_CLASS(CMOXEditReportShownNamesTest)
#include "CMOXEditReportDlg_test.moc"
