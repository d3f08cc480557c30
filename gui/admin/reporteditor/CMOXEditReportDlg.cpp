/*
 * Edits a report's restrictions as a list of tickable rows with a summary text, and its output
 * options on a second tab. InitializeCtrls copies the report's rules into m_listRestrictions;
 * ticking, unticking or activating a row goes through slotFilterItemChanged, which changes the
 * rule lists and then has GetFilterRulesToDlg rebuild the rows from them. The rules are thus the
 * state and the rows a view of it. Unticked rules move to a removed list, or to a separate one for
 * deleted custom fields, so that ticking can bring them back. The dialog owns the report until
 * TakeReport hands it over.
 */
#include "gui/admin/reporteditor/CMOXEditReportDlg.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <functional>
#include <utility>
#include <variant>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/admin/customfields/CMOXCustomFieldDateTimeMatchDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMultiListMatchDlg.h"
#include "gui/admin/customfields/CMOXEventMatchDlg.h"
#include "gui/admin/customfields/MOXRuleMatchDialogs.h"
#include "gui/admin/reporteditor/CMOXReportActionFilterDlg.h"
#include "gui/admin/reporteditor/CMOXReportStateActionFilterDlg.h"
#include "gui/browse/CMOXBranchRepoBrowser.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/framework/widgets/CVRQCalendarCtrl.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/MOXRuleSummary.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXHistoryMatchRule.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXReport.h"
#include "records/CMOXRuleTracker.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkingDirList.h"
#include "records/CMOXZQDatabaseConfiguration.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("EditReport", text); }

// Rule lookups in this file use this category together with a type or a field id.
constexpr auto kCategory = CMOXRule::kCategoryItem;
// Given both to the validator and to the line edit's own length limit, so the two cannot drift
// apart.
constexpr int kNameLength = 128;
// Means that no branch is chosen. The neighbouring value 0xFFFFFFFE, used in EditBranchRepoRow,
// means all branches below the repository's root.
constexpr uint32_t kBranchNone = 0xFFFFFFFFu;

// The editor a fixed row opens: one of this dialog's own, or a rule dialog.
enum class OwnEditor { kBranchRepo, kActions, kStateActions };
using Editor = std::variant<OwnEditor, MOXRuleMatchKind>;

// One fixed restriction row. An entry's index in kRows is its identity: list items store it under
// Qt::UserRole, and IsRowShown, IsTrackerRow and RuleOfRow test it as a number. Inserting or
// moving an entry therefore means changing those functions too.
struct RowSpec {
    const char* text;    // gFilterString: the row without a rule
    const char* prefix;  // gFilterPrefixString: the field in the row's sentence
    // A rule belongs to the row when its type equals this one. A rule found under the row's field
    // id but with another type is treated as if there were none.
    int32_t type;
    uint32_t field;  // category-0 field; 0 for the rows found by type
    const char* label;
    // The alternative held decides the route in EditFixedRow: an OwnEditor value picks a dialog
    // handled in this file, a MOXRuleMatchKind is passed on to MOXRunRuleMatchDialog.
    Editor editor;
    bool cache;  // ticking looks among the removed rules
};

// Row indexes and field ids are different numbers: row 4 is the file version with field 10, while
// row 10 is the user who checked the file out, with field 18. Rows 0 to 2 carry field 0 and are
// told apart by rule type. Codes such as %DFLS_L% have to be replaced before a text is displayed.
const RowSpec kRows[CMOXEditReportDlg::kRowCount] = {
    {"in branch [branch] and in repository [repository]", "", CMOXRule::kRuleBranchRepo, 0, "", OwnEditor::kBranchRepo,
     true},
    {"[users] have performed [actions] in date range [dates]", "", CMOXRule::kRuleHistoryMatch, 0, "",
     OwnEditor::kActions, true},
    {"[users] changed state to [states] in date range [dates]", "", CMOXRule::kRuleStateHistoryMatch, 0, "",
     OwnEditor::kStateActions, true},
    {"filename [does] [match] [expression]", "filename", CMOXRule::kRuleText, 4, "Filename", MOXRuleMatchKind::kText, true},
    {"file version [is] [equal to] [value]", "file version", CMOXRule::kRuleInteger, 10, "File version",
     MOXRuleMatchKind::kVersion, true},
    {"file type [is in list] [file types]", "file type", CMOXRule::kRuleRecordIDList, 5, "File type", MOXRuleMatchKind::kFileType,
     false},
    {"last modified [is] [equal to] [date]", "last modified date", CMOXRule::kRuleDateTime, 8, "Last modified date",
     MOXRuleMatchKind::kDate, true},
    {"last check in [is] [equal to] [date]", "last check in date", CMOXRule::kRuleDateTime, 9, "Last checked in date",
     MOXRuleMatchKind::kDate, true},
    {"file size [is] [equal to] [value]", "file size", CMOXRule::kRuleInteger, 7, "File size", MOXRuleMatchKind::kSize, true},
    {"[is] shared", "shared", CMOXRule::kRuleCheckBox, 2, "Share status", MOXRuleMatchKind::kShared, true},
    {"checked out by user [is in list] [users]", "checked out by user", CMOXRule::kRuleUser, 18,
     "Checked out by user", MOXRuleMatchKind::kUser, true},
    {"check out date [is] [equal to] [date]", "check out date", CMOXRule::kRuleDateTime, 26, "Check out date",
     MOXRuleMatchKind::kDate, true},
    {"check out location [does] [match] [expression]", "check out location", CMOXRule::kRuleText, 15,
     "Check out location", MOXRuleMatchKind::kText, true},
    {"check out computer [does] [match] [expression]", "check out computer", CMOXRule::kRuleText, 19,
     "Check out computer", MOXRuleMatchKind::kText, true},
    {"state [is in list] [states]", "state", CMOXRule::kRuleRecordIDList, 11, "File state", MOXRuleMatchKind::kState, true},
    {"event type [is in list] [events]", "event type", CMOXRule::kRuleEventMatch, 13, "History event type",
     MOXRuleMatchKind::kEvent, false},
    {"label [does] [match] [expression]", "label", CMOXRule::kRuleLabelMatch, 14, "File label", MOXRuleMatchKind::kLabel, false},
    {"%DFLS_L% number [is] [equal to] [%DFLS_L%] from [connection : project]", "%DFLS_L% number",
     CMOXRule::kRuleItemNumber, 17, "%DFUS_L% number", MOXRuleMatchKind::kItemNumber, false},
    {"%TCLS_L% number [is] [equal to] [%TCLS_L%] from [connection : project]", "%TCLS_L% number",
     CMOXRule::kRuleItemNumber, 21, "%TCUS_L% number", MOXRuleMatchKind::kItemNumber, false},
    {"%RQLS_L% number [is] [equal to] [%RQLS_L%] from [connection : project]", "%RQLS_L% number",
     CMOXRule::kRuleItemNumber, 22, "%RQUS_L% number", MOXRuleMatchKind::kItemNumber, false},
    {"external attachment id [does] [match] [id] from [connection]", "external attachment id",
     CMOXRule::kRuleExternalAttachmentId, 24, "External attachment id", MOXRuleMatchKind::kExternalId, false},
    {"security group name [is in list] [groups]", "security group name", CMOXRule::kRuleGroupId, 25,
     "Security group name ", MOXRuleMatchKind::kGroup, true},
};

// Stays a plain literal here and goes through Tr where the label is set, since translation has to
// happen at run time.
const char* const kDeletedFieldsWarning =
    "This report contains references to deleted custom fields that may affect the report's results. Deleted custom "
    "fields can be removed from the report but cannot be edited unless the custom field is restored.";

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The three item number rows. Their texts contain renamable field codes, and IsRowShown makes them
// depend on a tracker connection.
bool IsTrackerRow(int row) { return row >= 17 && row <= 19; }

// The actions dialogs: filled from the rule shown, on OK written into the
// target or into a new rule (made).
template <class R, class D>
bool RunActionsDialog(D& editor, const CMOXRule* shown, CMOXRule* target, std::unique_ptr<CMOXRule>& made) {
    // The static_cast relies on shown being null or really an R. EditFixedRow ensures that by
    // dropping a rule whose type differs from the row's before it calls this.
    editor.SetDataFromRule(static_cast<const R*>(shown));
    if (editor.exec() != QDialog::Accepted) return false;
    // With no target, made owns the new rule and target points at it, so the line below serves
    // both cases. With a target, the rule is changed in place and made stays empty, which tells
    // the caller there is nothing to add.
    if (!target) made.reset(target = new R());
    editor.GetDataIntoRule(static_cast<R*>(target));
    return true;
}

// The shared pointer keeps the definitions alive for as long as the caller holds it. It is null
// without a document or cache, and callers test for that.
std::shared_ptr<CMOXCustomFieldList> Definitions(CMOXClientDoc* doc) {
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    return cache ? cache->GetCustomFieldDefinitions(nullptr) : nullptr;
}

// Rows 0 to 2 have no field id of their own and are found by type. For the other rows the rule
// found by field can be of another type, so the caller has to compare types.
CMOXRule* RuleOfRow(const CMOXRuleList& list, int row) {
    const RowSpec& spec = kRows[row];
    if (row <= 2) return list.FindRuleForType(kCategory, spec.type);
    return list.FindRuleForID(kCategory, spec.field);
}

}  // namespace

// ---------------------------------------------------------------- construction

CMOXEditReportDlg::CMOXEditReportDlg(MOXMainWindowHost* mainWindow, QWidget* parent, const CZQString& branch,
                                     const CZQString& repository, bool quickReport, CMOXReport* report,
                                     int32_t reportType)
    : CMOXDialog(mainWindow, kMOXDialogType_EditReportDlg, parent, kWindowFlags),
      m_pDocWindow(mainWindow),
      m_eReportType(reportType),
      m_bQuickReport(quickReport),
      m_strCurrentBranch(branch),
      m_strCurrentRepository(repository),
      m_pReport(report) {
    setModal(true);
    // Has to come before InitializeCtrls, which fills and connects the widgets made here.
    BuildForm();
    if (g_ppixmapReports) setWindowIcon(QIcon(*g_ppixmapReports));
    // InitializeCtrls dereferences the document without a test, so it is skipped when there is
    // none. The form then stays unfilled and its list signals unconnected.
    if (GetClientDoc()) InitializeCtrls();
}

// Frees the report unless TakeReport has already given it away; that call leaves null behind,
// which delete accepts.
CMOXEditReportDlg::~CMOXEditReportDlg() {
    delete m_pReport;
    delete m_pDeletedFieldRestrictions;
    delete m_pExternalOutputTypes;
    delete m_pStylesheets;
}

// The editor takes ownership of report. On Cancel null is returned and the report passed in is
// deleted with the editor, so the caller must not use its old pointer afterwards. On OK the
// returned report belongs to the caller.
CMOXReport* CMOXEditReportDlg::RunEditor(MOXMainWindowHost* mainWindow, QWidget* parent, const CZQString& branch,
                                         const CZQString& repository, bool quickReport, CMOXReport* report,
                                         int32_t reportType) {
    CMOXEditReportDlg editor(mainWindow, parent, branch, repository, quickReport, report, reportType);
    if (editor.exec() != QDialog::Accepted) return nullptr;
    return editor.TakeReport();
}

// Clearing the member is what keeps the destructor from deleting the report just handed out. A
// second call returns null.
CMOXReport* CMOXEditReportDlg::TakeReport() {
    CMOXReport* report = m_pReport;
    m_pReport = nullptr;
    return report;
}

// Lays out the form without report data. Combo contents, permissions and the choices that depend
// on the report type follow in InitializeCtrls.
void CMOXEditReportDlg::BuildForm() {
    setObjectName(QStringLiteral("EditReport"));
    setAccessibleName(Tr("Edit report dialog "));
    setAccessibleDescription(Tr("Use this dialog to edit report"));
    setWindowTitle(Tr("Edit Report"));
    setSizeGripEnabled(true);
    resize(577, 607);
    m_mainLayout = new QVBoxLayout(this);

    m_frameTopControls = new QFrame(this);
    m_frameTopControls->setFrameShape(QFrame::NoFrame);
    auto* top = new QGridLayout(m_frameTopControls);
    top->setContentsMargins(0, 0, 0, 0);
    m_labelReportName = new QLabel(Tr("Report &name:"), m_frameTopControls);
    m_editReportName = new QLineEdit(m_frameTopControls);
    m_editReportName->setObjectName(QStringLiteral("m_editReportName"));
    m_editReportName->setAccessibleName(Tr("Report name editable text "));
    m_editReportName->setAccessibleDescription(Tr("Enter report name"));
    m_labelReportName->setBuddy(m_editReportName);
    m_labelPublicPrivate = new QLabel(Tr("&Public/private report:"), m_frameTopControls);
    m_comboPublicPrivate = new QComboBox(m_frameTopControls);
    m_comboPublicPrivate->setObjectName(QStringLiteral("m_comboPublicPrivate"));
    m_comboPublicPrivate->setAccessibleName(Tr("Public private report combo box"));
    m_comboPublicPrivate->setAccessibleDescription(Tr("Select Public or private report "));
    m_labelPublicPrivate->setBuddy(m_comboPublicPrivate);
    top->addWidget(m_labelReportName, 0, 0);
    top->addWidget(m_editReportName, 0, 1, 1, 2);
    top->addWidget(m_labelPublicPrivate, 1, 0);
    top->addWidget(m_comboPublicPrivate, 1, 1);
    top->setColumnStretch(2, 1);
    m_mainLayout->addWidget(m_frameTopControls);

    m_tabs = new QTabWidget(this);
    m_tabFilter = new QWidget(m_tabs);
    auto* filter = new QVBoxLayout(m_tabFilter);
    m_listFilter = new CMOXRuleListWidget(m_tabFilter);
    m_listFilter->setObjectName(QStringLiteral("m_listFilter"));
    m_listFilter->setAccessibleName(Tr("Filter list"));
    m_listFilter->setAccessibleDescription(Tr("Filter"));
    filter->addWidget(m_listFilter, 2);
    m_labelErrorMessage = new QLabel(m_tabFilter);
    m_labelErrorMessage->setWordWrap(true);
    // Stays hidden until GetFilterRulesToDlg meets a row for a deleted custom field and fills in
    // the warning.
    m_labelErrorMessage->hide();
    filter->addWidget(m_labelErrorMessage);
    m_labelSummary = new QLabel(Tr("Summary:"), m_tabFilter);
    m_editSummary = new QTextEdit(m_tabFilter);
    m_editSummary->setObjectName(QStringLiteral("m_editSummary"));
    // Lets the Tab key move on to the next control, where a text edit would otherwise take it as a
    // character.
    m_editSummary->setTabChangesFocus(true);
    m_editSummary->setAccessibleName(Tr("Summary text "));
    m_editSummary->setAccessibleDescription(Tr("display summary"));
    m_labelSummary->setBuddy(m_editSummary);
    filter->addWidget(m_labelSummary);
    filter->addWidget(m_editSummary, 1);
    m_tabs->addTab(m_tabFilter, Tr("Restrictions"));

    m_tabOutput = new QWidget(m_tabs);
    auto* output = new QVBoxLayout(m_tabOutput);
    auto* grid = new QGridLayout;
    m_labelOutputType = new QLabel(Tr("&Report type:"), m_tabOutput);
    m_editOutputType = new QLineEdit(m_tabOutput);
    m_editOutputType->setObjectName(QStringLiteral("m_editOutputType"));
    m_editOutputType->setAccessibleName(Tr("Report type editable text"));
    m_editOutputType->setAccessibleDescription(Tr("enter Report type"));
    m_labelOutputType->setBuddy(m_editOutputType);
    m_labelOutputFormat = new QLabel(Tr("&Output format:"), m_tabOutput);
    m_comboOutputFormat = new QComboBox(m_tabOutput);
    m_comboOutputFormat->setObjectName(QStringLiteral("m_comboOutputFormat"));
    m_comboOutputFormat->setAccessibleName(Tr("Output format combo box "));
    m_comboOutputFormat->setAccessibleDescription(Tr("Select Output format "));
    m_labelOutputFormat->setBuddy(m_comboOutputFormat);
    m_labelStylesheet = new QLabel(Tr("Stylesheet:"), m_tabOutput);
    m_comboStylesheet = new QComboBox(m_tabOutput);
    m_comboStylesheet->setObjectName(QStringLiteral("m_comboStylesheet"));
    m_comboStylesheet->setAccessibleName(Tr("Stylesheet combo box"));
    m_comboStylesheet->setAccessibleDescription(Tr("Select stylesheet"));
    m_labelStylesheet->setBuddy(m_comboStylesheet);
    grid->addWidget(m_labelOutputType, 0, 0);
    grid->addWidget(m_editOutputType, 0, 1);
    grid->addWidget(m_labelOutputFormat, 0, 2);
    grid->addWidget(m_comboOutputFormat, 0, 3);
    grid->addWidget(m_labelStylesheet, 1, 2);
    grid->addWidget(m_comboStylesheet, 1, 3);
    output->addLayout(grid);
    // The pages are added in the order external, history, list, trend, workflow, security group,
    // which gives them the stack indexes 0 to 5.
    m_stackOutput = new QStackedWidget(m_tabOutput);
    m_stackOutput->setObjectName(QStringLiteral("m_stackOutput"));

    m_pageExternal = new QWidget(m_stackOutput);
    {
        auto* page = new QGridLayout(m_pageExternal);
        page->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(Tr("Original name:"), m_pageExternal);
        label->setObjectName(QStringLiteral("m_labelOriginalName"));
        label->setMinimumWidth(70);
        m_editOriginalName = new QLineEdit(m_pageExternal);
        m_editOriginalName->setAccessibleName(Tr("Original name editable text"));
        m_editOriginalName->setAccessibleDescription(Tr("Enter original name"));
        auto* info = new QLabel(Tr("Additional Information:"), m_pageExternal);
        info->setObjectName(QStringLiteral("m_labelAddlInfo"));
        m_editAddlInfo = new QTextEdit(m_pageExternal);
        m_editAddlInfo->setTabChangesFocus(true);
        m_editAddlInfo->setAccessibleName(Tr("Additional information editable text"));
        m_editAddlInfo->setAccessibleDescription(Tr("Enter additional information"));
        page->addWidget(label, 0, 0);
        page->addWidget(m_editOriginalName, 0, 1);
        page->addWidget(info, 1, 0, 1, 2);
        page->addWidget(m_editAddlInfo, 2, 0, 1, 2);
    }
    m_stackOutput->addWidget(m_pageExternal);
    m_pageHistory = BuildHistoryPage();
    m_stackOutput->addWidget(m_pageHistory);
    m_pageList = BuildListPage();
    m_stackOutput->addWidget(m_pageList);

    m_pageTrend = new QWidget(m_stackOutput);
    {
        auto* page = new QVBoxLayout(m_pageTrend);
        auto* group = new QGroupBox(Tr("Options"), m_pageTrend);
        group->setObjectName(QStringLiteral("m_groupTrendOptions"));
        auto* box = new QGridLayout(group);
        auto* label = new QLabel(Tr("&Group actions by:"), group);
        label->setObjectName(QStringLiteral("m_labelTrendGroupBy"));
        m_comboTrendGroupBy = new QComboBox(group);
        m_comboTrendGroupBy->setAccessibleName(Tr("Group actions by combo box"));
        m_comboTrendGroupBy->setAccessibleDescription(Tr("Select group actions by"));
        label->setBuddy(m_comboTrendGroupBy);
        m_checkTrendOneEventPerUser = new QCheckBox(Tr("One e&vent type per user per file"), group);
        m_checkTrendOneEventPerUser->setAccessibleName(Tr("one event type per user per file check box"));
        m_checkTrendOneEventPerUser->setAccessibleDescription(Tr("one event type per user per file"));
        box->addWidget(label, 0, 0);
        box->addWidget(m_comboTrendGroupBy, 0, 1);
        box->addWidget(m_checkTrendOneEventPerUser, 1, 0, 1, 2);
        box->setColumnStretch(2, 1);
        page->addWidget(group);
        page->addStretch(1);
    }
    m_stackOutput->addWidget(m_pageTrend);

    m_pageWorkflow = new QWidget(m_stackOutput);
    {
        auto* page = new QVBoxLayout(m_pageWorkflow);
        auto* group = new QGroupBox(Tr("Options"), m_pageWorkflow);
        group->setObjectName(QStringLiteral("m_groupWorkflowOptions"));
        auto* box = new QGridLayout(group);
        mCalCtrlstartDate = new CVRQCalendarCtrl(group);
        mCalCtrlstartDate->setAccessibleName(Tr("Start date calendar"));
        mCalCtrlendDate = new CVRQCalendarCtrl(group);
        mCalCtrlendDate->setAccessibleName(Tr("End date calendar"));
        mCalCtrlendDate->setAccessibleDescription(Tr("End date"));
        mcomboInterval = new QComboBox(group);
        mcomboInterval->setAccessibleName(Tr("interval combo box"));
        mcomboInterval->setAccessibleDescription(Tr("Select interval"));
        box->addWidget(new QLabel(Tr("Start Date:"), group), 0, 0);
        box->addWidget(mCalCtrlstartDate, 0, 1);
        box->addWidget(new QLabel(Tr("End Date:"), group), 1, 0);
        box->addWidget(mCalCtrlendDate, 1, 1);
        box->addWidget(new QLabel(Tr("Interval:"), group), 2, 0);
        box->addWidget(mcomboInterval, 2, 1);
        mcheckBoxHideUnused = new QCheckBox(Tr("Hide unused states"), group);
        mcheckBoxHideUnused->setAccessibleName(Tr("Hide unused states check box"));
        mcheckBoxHideUnused->setAccessibleDescription(Tr("hide unused states"));
        mcheckBoxHideDefault = new QCheckBox(Tr("Hide <no state>"), group);
        mcheckBoxHideDefault->setAccessibleName(Tr("Hide no state check box"));
        mcheckBoxHideDefault->setAccessibleDescription(Tr("Hide no state"));
        box->addWidget(mcheckBoxHideUnused, 3, 0, 1, 2);
        box->addWidget(mcheckBoxHideDefault, 4, 0, 1, 2);
        box->setColumnStretch(2, 1);
        page->addWidget(group);
        page->addStretch(1);
    }
    m_stackOutput->addWidget(m_pageWorkflow);

    m_pageSecurityGroup = new QWidget(m_stackOutput);
    {
        auto* page = new QVBoxLayout(m_pageSecurityGroup);
        auto* group = new QGroupBox(Tr("Options"), m_pageSecurityGroup);
        auto* box = new QVBoxLayout(group);
        m_radioComparison = new QRadioButton(Tr("Comparison style report"), group);
        m_radioComparison->setAccessibleName(Tr("Comparison style radio button"));
        m_radioComparison->setAccessibleDescription(Tr("Comparison style report"));
        // The two radio buttons share a parent, so Qt makes them exclusive. Checking one here
        // guarantees that a style is chosen from the start.
        m_radioComparison->setChecked(true);
        m_radioDetail = new QRadioButton(Tr("Detail style report"), group);
        m_radioDetail->setAccessibleName(Tr("Detail style radio button"));
        m_radioDetail->setAccessibleDescription(Tr("Detail style report"));
        auto* include = new QGroupBox(Tr("Include:"), group);
        auto* includes = new QVBoxLayout(include);
        m_checkIncludePermissionsTabs = new QCheckBox(Tr("Server security permissions"), include);
        m_checkIncludePermissionsTabs->setAccessibleName(Tr("Include server security check box"));
        m_checkIncludePermissionsTabs->setAccessibleDescription(Tr("Include server security permissions"));
        m_checkIncludeRepoBranchTabs = new QCheckBox(Tr("Repository and branch security permissions"), include);
        m_checkIncludeRepoBranchTabs->setAccessibleName(Tr("Include repository and branch check box"));
        m_checkIncludeRepoBranchTabs->setAccessibleDescription(Tr("Include repository and branch security permissions"));
        m_checkIncludeUsersInGroupTab = new QCheckBox(Tr("Users in the group"), include);
        m_checkIncludeUsersInGroupTab->setAccessibleName(Tr("Include users in group check box"));
        m_checkIncludeUsersInGroupTab->setAccessibleDescription(Tr("Include users in group"));
        includes->addWidget(m_checkIncludePermissionsTabs);
        includes->addWidget(m_checkIncludeRepoBranchTabs);
        includes->addWidget(m_checkIncludeUsersInGroupTab);
        box->addWidget(m_radioComparison);
        box->addWidget(m_radioDetail);
        box->addWidget(include);
        page->addWidget(group);
        page->addStretch(1);
    }
    m_stackOutput->addWidget(m_pageSecurityGroup);
    // Gives the widgets object names equal to their member names in one place. A renamed member
    // needs its string changed here by hand, as nothing ties the two together.
    const std::pair<QObject*, const char*> named[] = {
        {m_pageExternal, "m_pageExternal"},
        {m_editOriginalName, "m_editOriginalName"},
        {m_editAddlInfo, "m_editAddlInfo"},
        {m_pageTrend, "m_pageTrend"},
        {m_comboTrendGroupBy, "m_comboTrendGroupBy"},
        {m_checkTrendOneEventPerUser, "m_checkTrendOneEventPerUser"},
        {m_pageWorkflow, "m_pageWorkflow"},
        {mCalCtrlstartDate, "mCalCtrlstartDate"},
        {mCalCtrlendDate, "mCalCtrlendDate"},
        {mcomboInterval, "mcomboInterval"},
        {mcheckBoxHideUnused, "mcheckBoxHideUnused"},
        {mcheckBoxHideDefault, "mcheckBoxHideDefault"},
        {m_pageSecurityGroup, "m_pageSecurityGroup"},
        {m_radioComparison, "m_radioComparison"},
        {m_radioDetail, "m_radioDetail"},
        {m_checkIncludePermissionsTabs, "m_checkIncludePermissionsTabs"},
        {m_checkIncludeRepoBranchTabs, "m_checkIncludeRepoBranchTabs"},
        {m_checkIncludeUsersInGroupTab, "m_checkIncludeUsersInGroupTab"},
    };
    for (const auto& [object, name] : named) object->setObjectName(QString::fromLatin1(name));
    output->addWidget(m_stackOutput, 1);
    m_tabs->addTab(m_tabOutput, Tr("Output"));
    m_tabs->setCurrentIndex(0);
    m_mainLayout->addWidget(m_tabs, 1);

    m_buttonEdit = MOXRowButton(this, Tr("Edit..."), "m_buttonEdit", Tr("edit push button"), Tr("edit "));
    m_buttonOk = MOXRowButton(this, Tr("OK"), "m_buttonOk", Tr("ok push button"), Tr("Save changes to Edit report"));
    // Makes Enter trigger this button when no other push button has the focus.
    m_buttonOk->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), "m_buttonCancel", Tr("cancel push button"),
                                  Tr("cancel changes to Edit report"));
    m_mainLayout->addLayout(MOXButtonRow({m_buttonOk, m_buttonCancel}, MOXRowSpace::kStretch, {m_buttonEdit}));
}

// Needs a document. The order matters: the tracker check and the report's rules must be settled
// before GetFilterRulesToDlg builds the rows, and the signals are connected last, so that filling
// the list does not open rule editors.
void CMOXEditReportDlg::InitializeCtrls() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc->Comms();
    CMOXClientCacheManager* cache = doc->ClientCache();
    if (comms) {
        // The connections are fetched just to learn whether there is at least one, which decides
        // on the item number rows. The list is deleted here whether or not the fetch succeeded; it
        // starts as null, so a fetch that sets nothing is harmless.
        CMOXZQDatabaseConfigurationList* connections = nullptr;
        if (comms->FetchZQDatabaseConfigurationsData(connections) == 0 && connections && connections->GetCount() > 0)
            m_bIssueTrackerConnected = true;
        delete connections;
    }
    m_editReportName->setValidator(
        new CVRLineEditValidator(m_editReportName, CVRLineEditValidator::TypeAnyText, kNameLength));
    m_editReportName->setMaxLength(kNameLength);
    m_comboPublicPrivate->addItems({Tr("Public"), Tr("Private")});
    // External reports have no restriction rows. They keep the Edit button and a writable summary,
    // while the other types hide the button, get the output formats and have the summary made
    // read-only.
    const bool external = m_eReportType == kReportTypeExternal;
    if (!external) {
        m_buttonEdit->hide();
        // The order of the items has to follow the report format constants, because a format value
        // is used directly as the combo index, here and when a report's own format is restored.
        m_comboOutputFormat->addItems({Tr("Space delimited"), Tr("Tab delimited"), Tr("HTML")});
        m_comboOutputFormat->setCurrentIndex(kReportFormatHTML);
        SetQtWidgetReadOnly(m_editSummary, palette().color(QPalette::Window), true);
    }
    m_labelErrorMessage->hide();
    QPalette red = m_labelErrorMessage->palette();
    // The colour is set for the three groups so that the warning stays red when the window is
    // inactive or the label disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        red.setColor(group, QPalette::WindowText, Qt::red);
    m_labelErrorMessage->setPalette(red);

    if (!external && comms) {
        CZQStringList* names = nullptr;
        // Status 0 means success. The names are then kept in m_pStylesheets, which the destructor
        // deletes; in the other case they are freed at once.
        if (comms->GetStylesheetsForReportType(static_cast<int16_t>(m_eReportType), names, nullptr) == 0 && names) {
            m_pStylesheets = names;
            for (uint32_t i = 1; i <= names->GetCount(); ++i)
                AddShownName(*m_comboStylesheet, *names->GetStringAt(i));
        } else {
            delete names;
        }
        // Done before the type check further down, which may delete the report. A stylesheet name
        // that the server did not list is appended and selected, so the report's choice stays
        // visible; an empty name leaves nothing selected.
        if (m_pReport) {
            const CZQString& wanted = m_pReport->m_strStylesheet;
            const int found = FindShownName(*m_comboStylesheet, wanted);
            if (found >= 0) {
                m_comboStylesheet->setCurrentIndex(found);
            } else if (!wanted.IsEmpty()) {
                AddShownName(*m_comboStylesheet, wanted);
                m_comboStylesheet->setCurrentIndex(m_comboStylesheet->count() - 1);
            } else {
                m_comboStylesheet->setCurrentIndex(-1);
            }
        }
    }

    const std::shared_ptr<CMOXNewSecurity> security = cache ? cache->GetSecurity(nullptr, false) : nullptr;
    // Without security data both permissions count as missing.
    const bool mayPrivate = security && security->CanUserDo(kCmdAddEditPrivateReports);
    const bool mayPublic = security && security->CanUserDo(kCmdManagePublicReports);
    // Sets up the dialog for a report that does not exist yet. The public or private choice is
    // open just to users with both permissions; otherwise it is locked. A user who may manage
    // public reports but not private ones gets Public, and a user with neither permission gets
    // Private.
    auto newMode = [&]() {
        if (m_bQuickReport) {
            setWindowTitle(Tr("Quick Report"));
            m_buttonOk->setText(Tr("&Run"));
            m_frameTopControls->hide();
        } else {
            setWindowTitle(Tr("Add Report"));
            m_buttonOk->setText(Tr("OK"));
            if (mayPublic && mayPrivate) {
                m_comboPublicPrivate->setCurrentIndex(0);
            } else {
                m_comboPublicPrivate->setCurrentIndex(mayPublic ? 0 : 1);
                m_comboPublicPrivate->setEnabled(false);
            }
        }
        m_bEditExisting = false;
    };
    // A report of the requested type is taken over as it is. One of another type serves as a
    // source of settings in the other branch and is then dropped.
    if (m_pReport && m_pReport->m_eType == m_eReportType) {
        if (m_bQuickReport) {
            setWindowTitle(Tr("Quick Report"));
            m_buttonOk->setText(Tr("&Run"));
            m_frameTopControls->hide();
            m_bEditExisting = false;
        } else {
            setWindowTitle(Tr("Edit Report"));
            m_bEditExisting = true;
        }
        // The rows work on this copy of the rules, so ticking and editing do not touch the
        // report's own list.
        if (!external) m_listRestrictions.CopyFrom(m_pReport->m_listRules);
        SetShownField(m_editReportName, m_pReport->m_strName);
        m_comboPublicPrivate->setCurrentIndex(m_pReport->m_bPublic ? 0 : 1);
        // Switching needs the permission for the other side: a public report stays locked on
        // Public for a user who may not edit private ones, and the reverse holds for a private
        // report.
        if (m_pReport->m_bPublic ? !mayPrivate : !mayPublic) m_comboPublicPrivate->setEnabled(false);
        if (!external && m_pReport->m_eReportFormat >= 0 && m_pReport->m_eReportFormat <= kReportFormatHTML)
            m_comboOutputFormat->setCurrentIndex(m_pReport->m_eReportFormat);
    } else {
        if (m_pReport) {
            const int32_t from = m_pReport->m_eType;
            // Rules carry over just within a pair of types that show the same rows. Going from
            // history to trend keeps them, going from history to list starts with none. The output
            // format carries over in either case.
            const bool historyPair = (from == kReportTypeHistory || from == kReportTypeTrend) &&
                                     (m_eReportType == kReportTypeHistory || m_eReportType == kReportTypeTrend);
            const bool listPair = (from == kReportTypeList || from == kReportTypeWorkflow) &&
                                  (m_eReportType == kReportTypeList || m_eReportType == kReportTypeWorkflow);
            if (historyPair || listPair) m_listRestrictions.CopyFrom(m_pReport->m_listRules);
            if (!external && m_pReport->m_eReportFormat >= 0 && m_pReport->m_eReportFormat <= kReportFormatHTML)
                m_comboOutputFormat->setCurrentIndex(m_pReport->m_eReportFormat);
            delete m_pReport;
            // With the old report gone, the null pointer marks that the dialog holds no report
            // object.
            m_pReport = nullptr;
        }
        newMode();
    }
    // A new or quick report starts out limited to the current branch and repository. An existing
    // report is left alone, since adding the rule would narrow it merely by opening it.
    if (!external && m_eReportType != kReportTypeSecurityGroup && !m_bEditExisting) {
        const CMOXRule* rule = m_listRestrictions.FindRuleForType(kCategory, CMOXRule::kRuleBranchRepo);
        if (!dynamic_cast<const CMOXBranchRepoRule*>(rule)) {
            auto* current = new CMOXBranchRepoRule();
            // With this flag set the rule follows the current selection, so the branch id is
            // filled with the value for none.
            current->m_currentSelected = 1;
            current->m_branchID = kBranchNone;
            current->m_recursive = 0;
            m_listRestrictions.AddRule(current);
        }
    }
    // Runs after the default branch rule is in place, so its row appears ticked at once.
    if (!external) GetFilterRulesToDlg();
    m_listFilter->setSpacing(1);
    SetQtWidgetReadOnly(m_editOutputType, palette().color(QPalette::Window), true);
    MOXSettleOkCancel(this, m_buttonOk, m_buttonCancel);
    switch (m_eReportType) {
        case kReportTypeHistory: InitializeCtrlsHistory(); break;
        case kReportTypeTrend: InitializeCtrlsTrend(); break;
        case kReportTypeList: InitializeCtrlsList(); break;
        case kReportTypeWorkflow: InitializeCtrlsWorkflowProgress(); break;
        case kReportTypeExternal: InitializeCtrlsExternal(); break;
        case kReportTypeSecurityGroup: InitializeCtrlsSecurityGroup(); break;
        case kReportTypeCodeReviewCoverage: InitializeCtrlsCodeReviewCoverage(); break;
        case kReportTypeAuditTrail: InitializeCtrlsAuditLog(); break;
        default: break;
    }
    m_bPathColumnUnselected = false;
    m_bBranchColumnUnselected = true;
    // A changed check box, a double click and an activated row share one slot, which reads the
    // check state to decide what to do. Connecting at this point keeps the setup above from
    // triggering it.
    connect(m_listFilter, &QListWidget::itemChanged, this, &CMOXEditReportDlg::slotFilterItemChanged);
    connect(m_listFilter, &QListWidget::itemDoubleClicked, this, &CMOXEditReportDlg::slotFilterItemChanged);
    connect(m_listFilter, &CMOXRuleListWidget::signalRuleItemActivated, this,
            &CMOXEditReportDlg::slotFilterItemChanged);
}

// ---------------------------------------------------------------- restriction rows

bool CMOXEditReportDlg::IsRowShown(int32_t type, int row, bool tracker) {
    // The numbers below are indexes into kRows and have to follow that table. For history and
    // trend, for example, 3 and 4 are filename and file version, 6 to 8 the two dates and the file
    // size, 10 the user who checked out and 14 the state. External reports end in the default case
    // and get no rows.
    if (row < 0 || row >= kRowCount) return false;
    switch (type) {
        case kReportTypeHistory:
        case kReportTypeTrend:
            return row == 0 || row == 1 || (row >= 3 && row <= 4) || (row >= 6 && row <= 8) || row == 10 ||
                   row == 14;
        case kReportTypeList:
        case kReportTypeWorkflow:
            // Tested before the plain ranges, so the item number rows appear in list and workflow
            // reports when a tracker is connected, and in no other type.
            if (IsTrackerRow(row)) return tracker;
            return row == 0 || (row >= 3 && row <= 16) || row == 20;
        case kReportTypeSecurityGroup:
            return row == 21;
        case kReportTypeCodeReviewCoverage:
            return row == 0 || row == 1 || (row >= 3 && row <= 8) || row == 14;
        case kReportTypeAuditTrail:
            return row == 0 || (row >= 2 && row <= 8);
        default:
            return false;
    }
}

// Finds the definition whose record id equals the rule's field id. The result is empty when the
// definitions are unavailable or no longer contain the field.
QString CMOXEditReportDlg::GetCustomFieldNameFromRule(CMOXClientDoc* doc, CMOXRule* rule) {
    if (!doc || !rule) return QString();
    const std::shared_ptr<CMOXCustomFieldList> fields = Definitions(doc);
    for (uint32_t i = 1; fields && i <= fields->GetCount(); ++i) {
        const CMOXCustomField* field = fields->FetchCustomFieldAt(i);
        if (field && field->GetDBRecordID() == rule->m_fieldID) return ToShownQString(field->GetName());
    }
    return QString();
}

QString CMOXEditReportDlg::GetSummaryTextForRule(CMOXClientDoc* doc, CMOXRule* rule) {
    if (!rule) return QString();
    CZQString field;
    const int32_t type = rule->GetRuleType();
    // The excluded types have sentences of their own without a field name, so for them field stays
    // empty.
    if (rule->m_category == kCategory && type != CMOXRule::kRuleBranchRepo && type != CMOXRule::kRuleHistoryMatch) {
        if (rule->m_fieldID >= CMOXRule::kFirstCustomFieldID) {
            field = CZQStringFromQString(GetCustomFieldNameFromRule(doc, rule));
        } else {
            // Starts at row 3 because the earlier rows share field 0, which identifies nothing. A
            // rule on field 7 matches row 8 and gets "file size" as its name.
            for (int row = 3; row < kRowCount; ++row)
                if (kRows[row].field == rule->m_fieldID) {
                    field = kRows[row].prefix;
                    break;
                }
            // These are the fields of rows 17 to 19, whose prefixes contain codes that have to
            // become the names in use.
            if (rule->m_fieldID == 17 || rule->m_fieldID == 21 || rule->m_fieldID == 22)
                QtReplaceRenamableFieldCodesInCZQString(field, doc);
        }
    }
    return ToShownQText(MOXRuleSummaryText(rule, field, doc, true), false);
}

// No rules means no restriction, so the text then says that everything is reported on. Two rules A
// and B on files give "Report on files A and B".
QString CMOXEditReportDlg::GetSummaryTextForRules(CMOXClientDoc* doc, CMOXRuleList* rules, bool securityGroup) {
    if (!rules || rules->GetCount() == 0)
        return securityGroup ? Tr("Report on all security groups") : Tr("Report on all files.");
    QString text = securityGroup ? Tr("Report on security groups ") : Tr("Report on files ");
    bool first = true;
    for (uint32_t i = 1; i <= rules->GetCount(); ++i) {
        CMOXRule* rule = rules->FetchRuleAtNonConst(i);
        if (!rule) continue;
        // Tied to the first rule written and not to index 1, so a null entry at the start does not
        // leave a stray " and ".
        if (!first) text += QStringLiteral(" and ");
        text += GetSummaryTextForRule(doc, rule);
        first = false;
    }
    return text;
}

void CMOXEditReportDlg::UpdateRestrictionListItemWithRuleSummary(int row, CMOXRule* rule) {
    // A null rule is accepted and ignored, so callers can pass the result of a lookup straight in.
    if (!rule || row == kRowNone || row < 0 || row >= kRowCount || m_listFilter->count() == 0) return;
    for (int i = 0; i < m_listFilter->count(); ++i) {
        QListWidgetItem* item = m_listFilter->item(i);
        // The item is found by its stored row number because hidden rows shift the positions: in a
        // history report row 3 is the third item, at list index 2.
        if (item->data(Qt::UserRole).toUInt() != static_cast<uint32_t>(row)) continue;
        // This and setText make the list emit itemChanged, so signals must be blocked by the
        // caller; otherwise the slot would take it for a tick by the user and open the editor.
        item->setCheckState(Qt::Checked);
        item->setText(
            ToShownQText(MOXRuleSummaryText(rule, CZQString(kRows[row].prefix), GetClientDoc(), true), false));
        return;
    }
}

// Rebuilds the rows and the summary from the rule lists, so any check state not backed by a rule
// disappears. Existing item pointers are invalid afterwards.
void CMOXEditReportDlg::GetFilterRulesToDlg() {
    CMOXClientDoc* doc = GetClientDoc();
    const int current = m_listFilter->hasFocus() ? m_listFilter->currentRow() : -1;
    // Without this, the check states set below would re-enter slotFilterItemChanged, which opens
    // editors and calls this method again.
    const QSignalBlocker blocker(m_listFilter);
    m_listFilter->clear();
    for (int row = 0; row < kRowCount; ++row) {
        if (!IsRowShown(m_eReportType, row, m_bIssueTrackerConnected)) continue;
        CZQString text(kRows[row].text);
        if (IsTrackerRow(row)) QtReplaceRenamableFieldCodesInCZQString(text, doc);
        auto* item = new QListWidgetItem(ToQString(text), m_listFilter);
        // Fixed rows store their kRows index here and custom fields their record id.
        // slotFilterItemChanged separates the two by value, so custom field ids must lie above the
        // row indexes.
        item->setData(Qt::UserRole, row);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    m_editSummary->clear();
    m_editSummary->setPlainText(
        GetSummaryTextForRules(doc, &m_listRestrictions, m_eReportType == kReportTypeSecurityGroup));
    // These three rows are looked up by rule type; the rest go by field id and get an extra type
    // check, because a rule on the same field can be of another kind.
    for (int row = 0; row <= 2; ++row)
        UpdateRestrictionListItemWithRuleSummary(row,
                                                 m_listRestrictions.FindRuleForType(kCategory, kRows[row].type));
    for (int row = 3; row < kRowCount; ++row) {
        CMOXRule* rule = m_listRestrictions.FindRuleForID(kCategory, kRows[row].field);
        if (rule && rule->GetRuleType() == kRows[row].type) UpdateRestrictionListItemWithRuleSummary(row, rule);
    }
    // Security group reports get no custom field rows; the null list skips the loop.
    const std::shared_ptr<CMOXCustomFieldList> fields =
        m_eReportType == kReportTypeSecurityGroup ? nullptr : Definitions(doc);
    for (uint32_t i = 1; fields && i <= fields->GetCount(); ++i) {
        const CMOXCustomField* field = fields->FetchCustomFieldAt(i);
        if (!field) continue;
        const uint32_t id = field->GetDBRecordID();
        CMOXRule* rule = m_listRestrictions.FindRuleForID(kCategory, id);
        // A deleted field's rule that was unticked in this dialog waits in the set-aside list.
        // Looking there keeps its row on view, unticked, so that the user can tick it again.
        CMOXRule* aside = !rule && m_pDeletedFieldRestrictions ? m_pDeletedFieldRestrictions->FindRuleForID(kCategory, id)
                                                                : nullptr;
        // A deleted field without any rule can no longer be chosen, so it gets no row.
        if (field->IsMarkedForDeletion() && !rule && !aside) continue;
        const CMOXRule* shown = rule ? rule : aside;
        const QString text = shown ? ToShownQText(shown->GetSummaryText(ZQShownName(field->GetName()), true), false)
                                   : ToShownQText(CMOXRule::GetDefaultSummaryStringForCustomField(field), false);
        auto* item = new QListWidgetItem(text, m_listFilter);
        item->setData(Qt::UserRole, id);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        // The tick follows the active rules alone; a set-aside rule supplies the row's text but
        // leaves it unticked.
        item->setCheckState(rule ? Qt::Checked : Qt::Unchecked);
        if (field->IsMarkedForDeletion()) {
            item->setForeground(Qt::red);
            // isHidden reports the explicit hide and is right even before the dialog is on screen,
            // when isVisible would still be false. It also limits the text to being set once,
            // however many deleted fields there are.
            if (m_labelErrorMessage->isHidden()) {
                m_labelErrorMessage->setText(Tr(kDeletedFieldsWarning));
                m_labelErrorMessage->show();
            }
        }
    }
    if (current >= 0) m_listFilter->setCurrentRow(current);
}

// Unchecked means the rule goes away; checked means its editor opens, for a fresh tick as well as
// for a double click on a ticked row. Stored values below kRowCount are fixed rows and those from
// kFirstCustomFieldID up are custom fields.
void CMOXEditReportDlg::slotFilterItemChanged(QListWidgetItem* item) {
    if (item) {
        const uint32_t data = item->data(Qt::UserRole).toUInt();
        const Qt::CheckState state = item->checkState();
        if (state == Qt::Unchecked) {
            UntickRow(data);
        } else if (state == Qt::Checked) {
            if (data < static_cast<uint32_t>(kRowCount))
                EditFixedRow(static_cast<int>(data));
            else if (data >= CMOXRule::kFirstCustomFieldID)
                EditCustomFieldRow(data);
        }
    }
    // Runs even when an editor was cancelled: no rule was added then, so the rebuild takes the
    // tick off again. It clears the list, so item must not be used after this call.
    GetFilterRulesToDlg();
}

// Keeps at most the latest removed rule for a type or field by deleting an older one before
// adding. The rule is cloned because RemoveAndDeleteRule destroys the original, so it must come
// last. A null rule, as from unticking a row that had none, does nothing.
void CMOXEditReportDlg::MoveToRemoved(CMOXRule* rule, bool byType) {
    if (!rule) return;
    CMOXRule* old = byType ? m_listRemovedRestrictions.FindRuleForType(kCategory, rule->GetRuleType())
                           : m_listRemovedRestrictions.FindRuleForID(kCategory, rule->m_fieldID);
    if (old) m_listRemovedRestrictions.RemoveAndDeleteRule(old);
    m_listRemovedRestrictions.AddRule(rule->Clone());
    m_listRestrictions.RemoveAndDeleteRule(rule);
}

// For rows 0 to 2, which are identified by rule type, so the removed list is searched by type as
// well.
void CMOXEditReportDlg::RemoveAndCacheRestrictionForRuleType(int32_t type) {
    MoveToRemoved(m_listRestrictions.FindRuleForType(kCategory, type), true);
}

// For rows that have a field id, fixed and custom alike; an earlier removed rule is then replaced
// by field.
void CMOXEditReportDlg::RemoveAndCacheRestrictionForField(uint32_t field) {
    MoveToRemoved(m_listRestrictions.FindRuleForID(kCategory, field), false);
}

void CMOXEditReportDlg::UntickRow(uint32_t data) {
    if (data < static_cast<uint32_t>(kRowCount)) {
        const int row = static_cast<int>(data);
        if (row <= 2) {
            RemoveAndCacheRestrictionForRuleType(kRows[row].type);
            // Removing the actions restriction counts as an edit of it, the same as accepting its
            // dialog in EditFixedRow.
            if (row == 1) m_bActionsRestrictionEdited = true;
        } else {
            RemoveAndCacheRestrictionForField(kRows[row].field);
        }
        return;
    }
    // Values between the fixed rows and the first custom field id belong to no row and are
    // ignored.
    if (data < CMOXRule::kFirstCustomFieldID) return;
    const std::shared_ptr<CMOXCustomFieldList> fields = Definitions(GetClientDoc());
    const CMOXCustomField* field = fields ? fields->FindCustomFieldWithFieldID(data) : nullptr;
    CMOXRule* rule = m_listRestrictions.FindRuleForID(kCategory, data);
    // If the definition cannot be found, the rule is left in place and the rebuild shows the list
    // as it was.
    if (!field || !rule) return;
    // The rule of a deleted field goes to its own list because it cannot be edited: ticking the
    // row again restores it unchanged, whereas a rule from the removed list is used to fill an
    // editor.
    if (field->IsMarkedForDeletion()) {
        if (!m_pDeletedFieldRestrictions) m_pDeletedFieldRestrictions = new CMOXRuleList();
        m_pDeletedFieldRestrictions->AddRule(rule->Clone());
        m_listRestrictions.RemoveAndDeleteRule(rule);
        return;
    }
    RemoveAndCacheRestrictionForField(data);
}

// Edits the row's active rule in place or makes a new one. After unticking and ticking the
// filename row, for example, the active list has no rule, the removed copy fills the dialog, and
// OK creates a new rule with that copy's record id. Cancel leaves the rule lists as they were.
void CMOXEditReportDlg::EditFixedRow(int row) {
    const RowSpec& spec = kRows[row];
    if (spec.editor == Editor(OwnEditor::kBranchRepo)) return EditBranchRepoRow();
    CMOXRule* rule = RuleOfRow(m_listRestrictions, row);
    bool fromRemoved = false;
    // Rows whose cache flag is off, which are row 5 and rows 15 to 20, start from an empty dialog
    // after being unticked.
    if (!rule && spec.cache) {
        rule = RuleOfRow(m_listRemovedRestrictions, row);
        fromRemoved = rule != nullptr;
    }
    // A rule of another type cannot fill this row's dialog, and the casts in RunActionsDialog
    // depend on the type being right, so it is read as no rule at all.
    if (rule && rule->GetRuleType() != spec.type) {
        rule = nullptr;
        fromRemoved = false;
    }
    CMOXClientDoc* doc = GetClientDoc();
    std::unique_ptr<CMOXRule> made;
    // A removed rule fills the dialog; the new rule keeps its record id.
    CMOXRule* target = fromRemoved ? nullptr : rule;
    if (const auto* kind = std::get_if<MOXRuleMatchKind>(&spec.editor)) {
        CZQString label(spec.label);
        QtReplaceRenamableFieldCodesInCZQString(label, doc);
        // The field id is passed twice: as the field the dialog is about and as the one written
        // into the rule. For fixed rows they are the same.
        MOXRuleMatchAsk ask = RuleAsk(ToQString(label), spec.field, spec.field, rule);
        // The rule that fills the dialog and the rule that receives the result are kept apart, so
        // a removed rule can supply values without being changed.
        ask.target = target;
        if (spec.type == CMOXRule::kRuleExternalAttachmentId) ask.icon = g_ppixmapAdvancedFilter;
        if (!MOXRunRuleMatchDialog(*kind, ask, made)) return;
    } else if (std::get<OwnEditor>(spec.editor) == OwnEditor::kActions) {
        // The flag tells the dialog whether it serves a code review coverage report.
        CMOXReportActionFilterDlg editor(doc, this, m_eReportType == kReportTypeCodeReviewCoverage);
        if (!RunActionsDialog<CMOXHistoryMatchRule>(editor, rule, target, made)) return;
        m_bActionsRestrictionEdited = true;
    } else {
        CMOXReportStateActionFilterDlg editor(doc, this);
        if (!RunActionsDialog<CMOXStateHistoryMatchRule>(editor, rule, target, made)) return;
        m_bActionsRestrictionEdited = true;
    }
    // When the rule was edited in place made is empty, and the call does nothing.
    AddMadeRule(std::move(made), fromRemoved ? rule : nullptr);
}

// Bundles what the rule dialogs opened here have in common: parent, document, title and icon. The
// field written is separate because custom fields pass kKeepFieldID for it.
MOXRuleMatchAsk CMOXEditReportDlg::RuleAsk(const QString& label, uint32_t field, uint32_t written,
                                           CMOXRule* rule) {
    return MOXRuleMatchAsk(this, GetClientDoc(), Tr("Report Restriction"), g_ppixmapReports, label, field, written,
                           rule);
}

// Adds a newly made rule. It takes over the record id of the removed rule it replaces; a rule
// without a predecessor gets 0xFFFFFFFF. release hands ownership to the list.
void CMOXEditReportDlg::AddMadeRule(std::unique_ptr<CMOXRule> made, const CMOXRule* removed) {
    if (!made) return;
    made->SetDBRecordID(removed ? removed->GetDBRecordID() : 0xFFFFFFFFu);
    m_listRestrictions.AddRule(made.release());
}

// Handles row 0 with the branch and repository picker. An active rule is changed in place, a
// removed one just supplies the starting values, and without either the picker starts from the
// branch and repository the dialog was opened with.
void CMOXEditReportDlg::EditBranchRepoRow() {
    CMOXClientDoc* doc = GetClientDoc();
    auto* rule = dynamic_cast<CMOXBranchRepoRule*>(m_listRestrictions.FindRuleForType(kCategory, CMOXRule::kRuleBranchRepo));
    auto* removed = rule ? nullptr
                         : dynamic_cast<CMOXBranchRepoRule*>(
                               m_listRemovedRestrictions.FindRuleForType(kCategory, CMOXRule::kRuleBranchRepo));
    const CMOXBranchRepoRule* shown = rule ? rule : removed;
    CMOXBranchRepoBrowser picker(this, doc, true, true, true, CZQString(), false);
    // Both values are needed, as the mainline branch is derived from the repository path. If one
    // is missing, the picker keeps its own starting point.
    if (!shown && !m_strCurrentBranch.IsEmpty() && !m_strCurrentRepository.IsEmpty()) {
        CZQString mainline;
        GetMainlineBranchFromFullRepoPath(m_strCurrentRepository, mainline);
        picker.SetCurrentBranch(m_strCurrentBranch, mainline);
        picker.SetCurrentRepository(m_strCurrentRepository);
    }
    if (shown) {
        picker.SetIsCurrentBranchRepo(shown->m_currentSelected != 0);
        if (!shown->m_currentSelected) {
            // This id stands for all branches and has no branch name to look up, so the name comes
            // from the root of the repository path, with slashes and backslashes stripped from
            // both ends: "/Main/" becomes "Main". The include-all box is ticked to match.
            if (shown->m_branchID == 0xFFFFFFFEu) {
                CZQString root;
                GetRootFromRepoPath(shown->m_repository, root);
                QString name = ToQString(root);
                while (name.startsWith('/') || name.startsWith('\\')) name.remove(0, 1);
                while (name.endsWith('/') || name.endsWith('\\')) name.chop(1);
                if (!name.isEmpty()) picker.SetCurrentBranch(CZQStringFromQString(name), CZQString());
                if (QCheckBox* all = picker.GetIncludeAllCheckBox()) all->setChecked(true);
            } else if (CMOXClientCacheManager* cache = doc->ClientCache()) {
                CZQString mainline;
                GetMainlineBranchFromFullRepoPath(shown->m_repository, mainline);
                if (const CMOXBranchTreeModel* tree =
                        cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel()) {
                    // The branch found is owned here and freed after its name has been passed on.
                    // If the tree or the branch is unavailable, the picker's branch is left as it
                    // was.
                    std::unique_ptr<CMOXBranch> branch(tree->FindMOXBranchByID(shown->m_branchID, mainline));
                    if (branch) picker.SetCurrentBranch(branch->m_name, mainline);
                }
            }
            picker.SetCurrentRepository(shown->m_repository);
        }
        if (QCheckBox* recursive = picker.GetRecursiveCheckBox()) recursive->setChecked(shown->m_recursive != 0);
    }
    // Called by hand once the starting values are in place and before the picker opens.
    picker.slotCurrentSelectedRadioChanged();
    if (picker.exec() != QDialog::Accepted) return;
    const bool current = picker.GetCurrentChoice() && picker.GetCurrentChoice()->isChecked();
    const CZQString path = picker.GetLastSelectedRepoProjectPath();
    const uint32_t branchID = picker.GetLastSelectedBranchID();
    const bool allBranches = picker.GetIncludeAllCheckBox() && picker.GetIncludeAllCheckBox()->isChecked();
    // Unless the current selection is used, a rule needs a path and either a branch or the
    // all-branches choice. An incomplete pick leaves the rules unchanged, as Cancel does.
    if (!current && (path.IsEmpty() || (branchID == kBranchNone && !allBranches))) return;
    std::unique_ptr<CMOXBranchRepoRule> made;
    CMOXBranchRepoRule* target = rule;
    if (!target) {
        made.reset(target = new CMOXBranchRepoRule());
        // A new rule continues the removed one under its record id; without one it gets the value
        // for a rule that has no record yet.
        target->SetDBRecordID(removed ? removed->GetDBRecordID() : 0xFFFFFFFFu);
    } else {
        // A rule changed in place has to be marked as modified; a new one is added to the list
        // instead.
        target->SetModified(true);
    }
    if (current) {
        // Branch id and repository are left as they were, since this flag makes the rule follow
        // the current selection.
        target->m_currentSelected = 1;
    } else {
        target->m_currentSelected = 0;
        target->m_branchID = allBranches ? 0xFFFFFFFEu : branchID;
        if (!path.IsEmpty()) target->m_repository = path;
    }
    target->m_recursive = picker.GetRecursiveCheckBox() && picker.GetRecursiveCheckBox()->isChecked() ? 1 : 0;
    // Added after its values are set. An edited rule is already in the list, and made is then
    // empty.
    if (made) m_listRestrictions.AddRule(made.release());
}

// Looks for the field's rule among the active rules, then the removed ones, then those set aside
// for deleted fields. Which list it comes from decides whether it is edited in place, used to fill
// a new rule, or put back without a dialog.
void CMOXEditReportDlg::EditCustomFieldRow(uint32_t id) {
    CMOXClientDoc* doc = GetClientDoc();
    const std::shared_ptr<CMOXCustomFieldList> fields = Definitions(doc);
    const CMOXCustomField* field = fields ? fields->FindCustomFieldWithFieldID(id) : nullptr;
    if (!field) return;
    CMOXRule* rule = m_listRestrictions.FindRuleForID(kCategory, id);
    bool fromRemoved = false;
    if (!rule) {
        rule = m_listRemovedRestrictions.FindRuleForID(kCategory, id);
        fromRemoved = rule != nullptr;
    }
    if (!rule && m_pDeletedFieldRestrictions) {
        if (CMOXRule* aside = m_pDeletedFieldRestrictions->FindRuleForID(kCategory, id)) {
            // Ticking a deleted field's row again restores its rule as it was. It is cloned before
            // the set-aside copy is deleted, so the rule ends up in just one of the two lists.
            m_listRestrictions.AddRule(aside->Clone());
            m_pDeletedFieldRestrictions->RemoveAndDeleteRule(aside);
            return;
        }
    }
    // A deleted field can have its rule removed or restored, but no editor opens for it.
    if (field->IsMarkedForDeletion()) return;
    // A rule of another kind than the field's type makes (the field's type
    // changed since) is read as none; a restriction's rule of that kind is
    // replaced by the rule made, which keeps its record id: left beside it,
    // the server would apply both while the row shows the old one.
    const int32_t type = field->GetType();
    CMOXRule* stale = nullptr;
    if (rule && rule->GetRuleType() != type) {
        // Just an active rule needs replacing. A removed rule of the wrong type is simply not used
        // and stays in the removed list.
        if (!fromRemoved) stale = rule;
        rule = nullptr;
        fromRemoved = false;
    }
    // Keeps the dialog's label short: a name of 100 characters is shown as its first 70 followed
    // by three dots.
    QString label = ToShownQString(field->GetName()).left(70);
    if (label.size() == 70) label += QStringLiteral("...");
    MOXRuleMatchAsk ask = RuleAsk(label, id, CMOXCustomFieldMatchDlg::kKeepFieldID, rule);
    // A removed rule fills the dialog; the new rule keeps its record id.
    if (fromRemoved) ask.target = nullptr;
    std::unique_ptr<CMOXRule> made;
    if (!MOXRunCustomFieldRuleDialog(*field, false, ask, made)) return;
    // An accepted dialog with no new rule means the active rule was changed in place, so there is
    // nothing to add.
    if (!made) return;
    // The record id is copied before the old rule is deleted, and the old rule goes before the new
    // one is added, so the field does not hold two active rules at once.
    if (stale) {
        made->SetDBRecordID(stale->GetDBRecordID());
        m_listRestrictions.RemoveAndDeleteRule(stale);
        m_listRestrictions.AddRule(made.release());
        return;
    }
    AddMadeRule(std::move(made), fromRemoved ? rule : nullptr);
}
