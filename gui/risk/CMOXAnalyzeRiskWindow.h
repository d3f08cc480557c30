// CMOXAnalyzeRiskWindow: the document window "Analyze Risk". The user picks
// a branch and a repository, narrows the analysis by an issue-tracker or
// external issue connection and filter, a time span and the expanded
// history, runs Analyze and then works on the scored files: view, history,
// properties, workflow state, custom fields and code reviews. The list can
// be saved (HTML, tab-delimited, comma-separated) and printed.
//
// Any change of an analysis option forgets the scores (the files stay); a
// change of the local filter or of "List recursively" lists the files again.
//
// Saved state: three settings strings that the main window keeps per server
// (columns, analysis, filter; each "v_0;" then ";"-ended fields) and the
// layout "0|W,H|X,Y|columns|" under "AnalyzeRiskWindow".
#pragma once

#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <utility>

#include "foundation/text/CZQString.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "records/CMOXFileListObj.h"

class CMOXActions;
class CMOXAnalyzeRiskController;
class CMOXAnalyzeRiskFileListObj;
class CMOXAnalyzeRiskSortFilterProxyModel;
class CMOXComboBox;
class CMOXDocWindow;
class CMOXExternalIssueConnectionList;
class CMOXFileListShared;
class CMOXNamedFilterList;
class CMOXPopupMenu;
class CMOXTreeView;
class CMOXZQDatabaseConfigurationList;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;

class CMOXAnalyzeRiskWindow : public CVRMDIWindow {
    Q_OBJECT

public:
    static const char* const ALL_CONNECTIONS;
    static const char* const NOT_FILTERED;
    static const char* const ALL_FILES;

    CMOXAnalyzeRiskWindow(QWidget* parent, CMOXDocWindow* mainWindow);
    ~CMOXAnalyzeRiskWindow() override;

    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    void GetF1HelpAlias(CZQString& alias) override { alias = "AnalyzeRisk"; }

    // The record may be null (the window's repository then unset).
    void SetBranchRepository(const CZQString& branch, const CMOXFileListObj* repository);
    void RefreshView() override;
    void SaveFileList();
    void PrintFileList();
    void GetListAsHTML(CZQString& text);
    void GetListAsCSV(CZQString& text);
    void GetListAsText(CZQString& text);
    void SetVisibleColumns();
    void GetSelectedFileList(CMOXFileListShared& files) const;
    CMOXAnalyzeRiskFileListObj* GetFirstSelectedFile() const;
    // A new copy of the file's repository record, or null.
    CMOXFileListObj* GetRepoObjectForFile(const CMOXFileListObj& file) const;
    void ClearScores();
    void Resort();

    // Saved settings.
    CZQString GetColumnSettingsInSaveFormat() const;
    void SetColumnSettingsFromSaveFormat(const CZQString& text);
    CZQString GetAnalysisInSaveFormat() const;
    void SetAnalysisSettingsFromSaveFormat(const CZQString& text);
    CZQString GetMOXFilterSettingsInSaveFormat() const;
    void SetMOXFilterSettingsFromSaveFormat(const CZQString& text);
    void BuildCustomContextMenuForHeader();
    void UpdateCustomContextMenuForHeader();
    void MapLogicalIndexesToActions();
    bool IsDetailsColumnVisible(int column) const;

    CMOXAnalyzeRiskController* GetController() const { return m_controller.get(); }
    CMOXAnalyzeRiskSortFilterProxyModel* GetProxy() const;
    const CZQString& GetBranchName() const { return m_branchName; }
    bool IsRepositorySet() const;
    CMOXPopupMenu* GetHeaderMenu() const { return m_headerMenu; }
    CMOXPopupMenu* GetListMenu() const { return m_listMenu; }
    CMOXActions* GetListActions() const { return m_listActions.get(); }

    // The form's controls (object names as below).
    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelRepository = nullptr;
    QLineEdit* m_editRepository = nullptr;
    QPushButton* m_buttonBrowse = nullptr;
    QGroupBox* groupBox = nullptr;
    QLabel* m_labelConnection = nullptr;
    QComboBox* m_comboConnection = nullptr;
    QLabel* m_labelIssueFilter = nullptr;
    CMOXComboBox* m_comboIssueFilter = nullptr;
    QLabel* m_labelTimeRestriction = nullptr;
    QComboBox* m_comboTimeRestriction = nullptr;
    QCheckBox* m_checkExpandedHistory = nullptr;
    QPushButton* m_buttonAnalyze = nullptr;
    QToolButton* m_buttonViewFile = nullptr;
    QToolButton* m_buttonViewHistory = nullptr;
    QToolButton* m_buttonViewProperties = nullptr;
    QToolButton* m_buttonChangeState = nullptr;
    QToolButton* m_buttonBulkCustomField = nullptr;
    QToolButton* m_buttonReviewFile = nullptr;
    QToolButton* m_buttonAddToCodeReview = nullptr;
    QToolButton* m_buttonViewCodeReviews = nullptr;
    QLabel* m_labelFilter = nullptr;
    QComboBox* m_comboFilter = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    CMOXTreeView* m_treeFiles = nullptr;
    QStatusBar* statusbar = nullptr;

public slots:
    void slotBrowse();
    void slotAnalyze();
    void slotView();
    void slotHistory();
    void slotProperties();
    void slotChangeState();
    void slotBulkCustomFields();
    void slotReviewFile();
    void slotAddToCodeReview();
    void slotViewCodeReviews();
    void slotConnectionChanged(int index);
    void slotIssueFilterChanged(int index);
    void slotTimeframeChanged(int index);
    void slotExpandedHistoryToggled(bool on);
    void slotFilterChanged(int index);
    void slotRecursiveToggled(bool on);
    void slotResizeFilterCombo();
    void slotUpdateButtonEnables();
    void slotContextMenuView(const QPoint& point);
    void slotContextMenuHeader(const QPoint& point);
    void slotCustomColumnActionClicked(QAction* action);

private:
    // The list's buttons beside their commands, in the window's order.
    using ButtonRows = std::array<std::pair<QToolButton*, QAction*>, 8>;
    ButtonRows ButtonActions() const;
    void BuildForm();
    void RefreshControls();
    void PopulateConnections();
    void PopulateIssueFilters();
    void PopulateMOXFilters();
    void SetConnectionRestriction();
    void SetMOXFilter();
    void ConnectChoiceSignals(bool on);
    CMOXClientDoc* Doc() const;
    // The branch record of the window's branch, or null; the caller owns it.
    class CMOXBranch* GetBranchRecord() const;
    CZQString GetMainlineName() const;

    CMOXDocWindow* m_mainWindow;
    // The window's command group: this window owns the table and its commands.
    std::unique_ptr<CMOXActions> m_listActions;
    CMOXPopupMenu* m_listMenu = nullptr;
    std::unique_ptr<CMOXActions> m_headerActions;
    CMOXPopupMenu* m_headerMenu = nullptr;
    QMenu* m_customFieldMenu = nullptr;
    CZQString m_branchName;
    CMOXFileListObj m_repository;
    std::unique_ptr<CMOXNamedFilterList> m_filters;
    std::unique_ptr<CMOXZQDatabaseConfigurationList> m_trackerConnections;
    std::unique_ptr<CMOXExternalIssueConnectionList> m_externalConnections;
    std::unique_ptr<CMOXAnalyzeRiskController> m_controller;
    QList<int> m_visibleColumns;
};
