// CMOXEditReportDlg: the report editor. The reports dialog opens it to add a
// report of a type, to edit a copy of a stored report, or to set up a quick
// report that runs at once ("Quick Report", "&Run"). The "Restrictions" tab
// lists the restrictions the type allows (a branch and repository rule is
// added on the current selection unless a stored report is edited), the
// "Output" tab the format, stylesheet and the type's page: the history and
// list pages with their column lists whose first two columns are the sort
// columns, the trend, workflow progress, security group and external pages.
//
// The editor works on copies of the rules, keeps unticked rules aside so
// that ticking the row again brings their values back, shows rules on
// deleted custom fields in red (they can be taken off and put back, never
// edited) and sends nothing itself: after OK the caller takes the finished
// report (TakeReport) and stores it.
#pragma once

#include <memory>

#include <QString>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "records/CMOXRule.h"
#include "records/structDiffReportOptions.h"

class CMOXClientDoc;
class MOXMainWindowHost;
class CMOXReport;
struct MOXRuleMatchAsk;
class CVRQCalendarCtrl;
class CZQDropdownData;
class CZQStringList;
class CMOXRuleListWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class QVBoxLayout;

class CMOXEditReportDlg : public CMOXDialog {
    Q_OBJECT

public:
    enum { kRowCount = 22, kRowNone = 22 };
    // The report-right commands of the security record.
    static constexpr uint32_t kCmdAddEditPrivateReports = 73;
    static constexpr uint32_t kCmdManagePublicReports = 74;

    // Takes report (null for a new one); a report of another type than the
    // one asked for serves as a template and is deleted.
    CMOXEditReportDlg(MOXMainWindowHost* mainWindow, QWidget* parent, const CZQString& branch,
                      const CZQString& repository, bool quickReport, CMOXReport* report, int32_t reportType);
    ~CMOXEditReportDlg() override;

    // The editor as the reports dialog runs it: the finished report (the
    // caller owns it), or null when cancelled.
    static CMOXReport* RunEditor(MOXMainWindowHost* mainWindow, QWidget* parent, const CZQString& branch,
                                 const CZQString& repository, bool quickReport, CMOXReport* report,
                                 int32_t reportType);

    // After OK: the finished report, handed over.
    CMOXReport* TakeReport();
    const CMOXReport* GetReport() const { return m_pReport; }
    const CMOXRuleList& GetRestrictions() const { return m_listRestrictions; }
    const CMOXRuleList& GetRemovedRestrictions() const { return m_listRemovedRestrictions; }

    // Whether a fixed row is shown for the type (and the tracker rows only
    // with a tracker connection).
    static bool IsRowShown(int32_t reportType, int row, bool trackerConnected);
    // The one-sentence summary of a report's restrictions.
    static QString GetSummaryTextForRules(CMOXClientDoc* doc, CMOXRuleList* rules, bool securityGroup);
    static QString GetSummaryTextForRule(CMOXClientDoc* doc, CMOXRule* rule);
    static QString GetCustomFieldNameFromRule(CMOXClientDoc* doc, CMOXRule* rule);

    void GetFilterRulesToDlg();
    void UpdateRestrictionListItemWithRuleSummary(int row, CMOXRule* rule);
    void PopulateSortingCombosFromSelectedFields();

    // The form.
    QFrame* m_frameTopControls = nullptr;
    QLabel* m_labelReportName = nullptr;
    QLineEdit* m_editReportName = nullptr;
    QLabel* m_labelPublicPrivate = nullptr;
    QComboBox* m_comboPublicPrivate = nullptr;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_tabFilter = nullptr;
    CMOXRuleListWidget* m_listFilter = nullptr;
    QLabel* m_labelErrorMessage = nullptr;
    QLabel* m_labelSummary = nullptr;
    QTextEdit* m_editSummary = nullptr;
    QWidget* m_tabOutput = nullptr;
    QLabel* m_labelOutputType = nullptr;
    QLineEdit* m_editOutputType = nullptr;
    QLabel* m_labelOutputFormat = nullptr;
    QComboBox* m_comboOutputFormat = nullptr;
    QLabel* m_labelStylesheet = nullptr;
    QComboBox* m_comboStylesheet = nullptr;
    QStackedWidget* m_stackOutput = nullptr;
    QWidget* m_pageExternal = nullptr;
    QWidget* m_pageHistory = nullptr;
    QWidget* m_pageList = nullptr;
    QWidget* m_pageTrend = nullptr;
    QWidget* m_pageWorkflow = nullptr;
    QWidget* m_pageSecurityGroup = nullptr;
    QPushButton* m_buttonEdit = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    // History page.
    QRadioButton* m_radioHistorySummaryStyle = nullptr;
    QCheckBox* m_checkHistorySummaryHideRepos = nullptr;
    QCheckBox* m_checkHistorySummaryWithDiff = nullptr;
    QPushButton* m_buttonHistoryDiffOptions = nullptr;
    QRadioButton* m_radioHistoryTableStyle = nullptr;
    QLabel* m_labelHistoryTableShowBy = nullptr;
    QComboBox* m_comboHistoryTablePrimarySort = nullptr;
    QLabel* m_labelHistoryTablePrimarySort = nullptr;
    QComboBox* m_comboHistoryTablePrimaryOrder = nullptr;
    QCheckBox* m_checkboxPrimaryGroup = nullptr;
    QLabel* m_labelHistoryTableShowBy_2 = nullptr;
    QComboBox* m_comboHistoryTableSecondarySort = nullptr;
    QLabel* m_labelHistoryTableSecondarySort = nullptr;
    QComboBox* m_comboHistoryTableSecondaryOrder = nullptr;
    QCheckBox* m_checkboxSecondaryGroup = nullptr;
    QListWidget* m_listHistoryAvailableFields = nullptr;
    QListWidget* m_listHistorySelectedFields = nullptr;
    QPushButton* m_buttonHistoryAddField = nullptr;
    QPushButton* m_buttonHistoryRemoveField = nullptr;
    QPushButton* m_buttonHistoryTop = nullptr;
    QPushButton* m_buttonHistoryMoveUp = nullptr;
    QPushButton* m_buttonHistoryMoveDown = nullptr;
    QPushButton* m_buttonHistoryBottom = nullptr;
    // List page (list, code review coverage, audit trail).
    QLabel* m_labelListSecondarySortOrder = nullptr;
    QComboBox* m_comboListPrimarySortCol = nullptr;
    QComboBox* m_comboListPrimarySortOrder = nullptr;
    QCheckBox* m_checkListPrimaryGroupBy = nullptr;
    QComboBox* m_comboListSecondarySortCol = nullptr;
    QComboBox* m_comboListSecondarySortOrder = nullptr;
    QCheckBox* m_checkListSecondaryGroupBy = nullptr;
    QCheckBox* m_checkBoxCurrentOnly = nullptr;
    QCheckBox* m_checkBoxHideReviewed = nullptr;
    QListWidget* m_listwidgetListAvailableFields = nullptr;
    QListWidget* m_listwidgetListSelectedFields = nullptr;
    QPushButton* m_buttonListAddField = nullptr;
    QPushButton* m_buttonListRemoveField = nullptr;
    QPushButton* m_buttonListTop = nullptr;
    QPushButton* m_buttonListMoveUp = nullptr;
    QPushButton* m_buttonListMoveDown = nullptr;
    QPushButton* m_buttonListBottom = nullptr;
    // Trend page.
    QComboBox* m_comboTrendGroupBy = nullptr;
    QCheckBox* m_checkTrendOneEventPerUser = nullptr;
    // Workflow progress page.
    CVRQCalendarCtrl* mCalCtrlstartDate = nullptr;
    CVRQCalendarCtrl* mCalCtrlendDate = nullptr;
    QComboBox* mcomboInterval = nullptr;
    QCheckBox* mcheckBoxHideUnused = nullptr;
    QCheckBox* mcheckBoxHideDefault = nullptr;
    // Security group page.
    QRadioButton* m_radioComparison = nullptr;
    QRadioButton* m_radioDetail = nullptr;
    QCheckBox* m_checkIncludePermissionsTabs = nullptr;
    QCheckBox* m_checkIncludeRepoBranchTabs = nullptr;
    QCheckBox* m_checkIncludeUsersInGroupTab = nullptr;
    // External page.
    QLineEdit* m_editOriginalName = nullptr;
    QTextEdit* m_editAddlInfo = nullptr;

public slots:
    void accept() override;

private slots:
    void slotFilterItemChanged(QListWidgetItem* item);
    void slotHistoryDiffOptions();
    void slotHistoryOutputOptionsChanged();
    void slotFieldSelectionChanged();
    void slotFieldAdd();
    void slotFieldRemove();
    void slotFieldTop();
    void slotFieldMoveUp();
    void slotFieldMoveDown();
    void slotFieldBottom();
    void slotSortingChanged();
    void slotUpdateEnabling();
    void slotOpenExternalEditor();
    void slotCheckboxPrimaryGroupHistoryToggled(bool on);
    void slotCheckboxPrimaryGroupListToggled(bool on);

private:
    void BuildForm();
    QWidget* BuildHistoryPage();
    QWidget* BuildListPage();
    void InitializeCtrls();
    void InitializeCtrlsHistory();
    void InitializeCtrlsTrend();
    void InitializeCtrlsList();
    void InitializeCtrlsWorkflowProgress();
    void InitializeCtrlsExternal();
    void InitializeCtrlsSecurityGroup();
    void InitializeCtrlsCodeReviewCoverage();
    void InitializeCtrlsAuditLog();
    // The common steps of the pages with column lists.
    void SetUpColumnPage(QComboBox* primary, QComboBox* primaryOrder, QComboBox* secondary,
                         QComboBox* secondaryOrder, QListWidget* available, QListWidget* selected);
    void FillColumns(const char* const* names, std::initializer_list<int> selected, std::initializer_list<int> available,
                     bool customFields);
    void TakeReportColumns();
    void TakeReportSorting(bool ascending, bool groupPrimary, uint32_t secondary, bool secondaryAscending,
                           bool groupSecondary, bool withGroups);
    void SetNewReportHtmlDefaults();
    bool IsListReportPage() const;
    bool IsHistoryTableStyle() const;
    // orTheOther: the other button when the one named is disabled.
    void FocusMoveButton(bool up, bool orTheOther);
    void MoveSelectedField(int kind);

    // Restriction editing.
    void EditFixedRow(int row);
    void EditBranchRepoRow();
    void EditCustomFieldRow(uint32_t fieldID);
    // The rule dialogs' ask for this report's rows.
    MOXRuleMatchAsk RuleAsk(const QString& label, uint32_t field, uint32_t written, CMOXRule* rule);
    // A rule the dialog made joins the restrictions, with the record id of
    // the removed rule it replaces (a new id without one).
    void AddMadeRule(std::unique_ptr<CMOXRule> made, const CMOXRule* removed);
    void UntickRow(uint32_t data);
    void RemoveAndCacheRestrictionForRuleType(int32_t type);
    void RemoveAndCacheRestrictionForField(uint32_t field);
    void MoveToRemoved(CMOXRule* rule, bool byType);

    bool WriteMembers();

    MOXMainWindowHost* m_pDocWindow = nullptr;
    int32_t m_eReportType;
    bool m_bQuickReport;
    bool m_bEditExisting = false;
    bool m_bPathColumnUnselected = false;
    bool m_bBranchColumnUnselected = false;
    CZQString m_strCurrentBranch;
    CZQString m_strCurrentRepository;
    CMOXReport* m_pReport = nullptr;
    CMOXRuleList m_listRestrictions;
    CMOXRuleList m_listRemovedRestrictions;
    structDiffReportOptions m_diffOptions;
    CZQStringList* m_pStylesheets = nullptr;
    CMOXRuleList* m_pDeletedFieldRestrictions = nullptr;
    bool m_bIssueTrackerConnected = false;
    CZQDropdownData* m_pExternalOutputTypes = nullptr;
    QComboBox* m_pComboPrimarySort = nullptr;
    QComboBox* m_pComboPrimaryOrder = nullptr;
    QComboBox* m_pComboSecondarySort = nullptr;
    QComboBox* m_pComboSecondaryOrder = nullptr;
    QListWidget* m_pListAvailableFields = nullptr;
    QListWidget* m_pListSelectedFields = nullptr;
    bool m_bActionsRestrictionEdited = false;
    QVBoxLayout* m_mainLayout = nullptr;
    bool m_stylesheetWasEnabled = true;
};
