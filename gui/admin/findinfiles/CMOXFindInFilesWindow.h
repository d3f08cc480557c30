// CMOXFindInFilesWindow: the document window "Find In Files". The user picks
// a branch and a repository, types a phrase (plain, with wildcards or as a
// regular expression), narrows the search by extensions and a result limit
// and sends one search to the server. The answer is a page of file matches
// with their lines (the results tree) and the files the server found but
// did not return: "Show more results" fetches the next page, and a header
// click while more exist re-sorts on the server. A row's file can be opened,
// shown in the source view, previewed in the lower pane (text files up to
// 10 MiB, highlighted, the matched line selected) and the visible results
// exported as HTML or comma-separated text.
//
// One window per main window. Saved layout under "FindInFilesWindow":
// "0|W,H|X,Y|results splitter|main splitter|columns|".
#pragma once

#include <QSet>
#include <QString>

#include "foundation/text/CZQString.h"
#include "gui/framework/document/CVRMDIWindow.h"

class CMOXBranch;
class CMOXBrowsePathMgr;
class MOXMainWindowHost;
class CMOXFileListObj;
class CMOXFindInFilesFileMatchList;
class CMOXFindInFilesLineMatch;
class CMOXFindInFilesSearchOptions;
class CMOXFindInFilesTreeModel;
class CMOXFindInFilesTreeModelItem;
class CMOXFindInFilesTreeProxyModel;
class CMOXFindInFilesTreeView;
class CMOXFindInFilesUnprocessedMatchList;
class CMOXSyntaxHighlighter;
class CVRQFileTextEdit;
class CVRQSearchLineEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QItemSelection;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class QToolButton;

class CMOXFindInFilesWindow : public CVRMDIWindow {
    Q_OBJECT

public:
    // Preview copies larger than this are not shown.
    static constexpr qint64 kMaxPreviewBytes = 10485760;

    CMOXFindInFilesWindow(QWidget* parent, MOXMainWindowHost* mainWindow);
    ~CMOXFindInFilesWindow() override;

    // The maker the main window registers for its find-in-files command.
    static CVRMDIWindow* Make(QWidget* parent, MOXMainWindowHost* mainWindow);

    // Copies of both are kept (either may be null).
    void SetSearchLocation(const CMOXBranch* branch, const CMOXFileListObj* repository);
    void UpdateCurrentBranchInfo();
    // The hard refresh: the location again, fresh from the server.
    void RefreshView() override { UpdateCurrentBranchInfo(); }
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    int GetPrimarySortColumn(bool* ascending) const;
    int GetSecondarySortColumn(bool* ascending) const;
    bool IsSearchInProgress() const { return m_searchInProgress; }
    bool IsMoreResultsAvailable() const { return m_moreResultsAvailable; }
    // The results view's re-sort while the server holds more results.
    void ResortOnServer();

    void OpenFile(CMOXFindInFilesTreeModelItem* item, const CZQString& branch);
    void GoToFile(CMOXFindInFilesTreeModelItem* item, const CZQString& branch);

    // The preview pane.
    void PopulatePreviewPane(CMOXFindInFilesTreeModelItem* item);
    void UpdatePreviewPaneButtons(CMOXFindInFilesTreeModelItem* item);
    void ClearPreviewPane();
    bool IsPreviewPaneVisible() const;

    // The exports of the visible results.
    static void generateHTMLResults(const CMOXFindInFilesFileMatchList* list, CZQString& out);
    static void generateCSVResults(const CMOXFindInFilesFileMatchList* list, CZQString& out);
    static void generateHTMLLineResult(const CMOXFindInFilesLineMatch* line, CZQString& out);
    // Clones of the file matches of the view's top-level rows, in the view's
    // order; the caller owns the list.
    CMOXFindInFilesFileMatchList* CollectVisibleMatches() const;
    // Writes the export to the path (a suffix from the format when it has
    // none); false after the failure message.
    bool WriteExport(QString path, bool html);

    CMOXFindInFilesTreeModel* GetResultsModel() const { return m_resultsModel; }
    CMOXFindInFilesTreeProxyModel* GetResultsProxyModel() const { return m_resultsProxyModel; }
    const CMOXFindInFilesUnprocessedMatchList* GetUnprocessedMatches() const { return m_unprocessedMatches; }

    // The form's controls.
    QSplitter* m_splitterMain = nullptr;
    QLabel* m_labelSearchHeader = nullptr;
    QGroupBox* m_groupSearchCriteria = nullptr;
    QLabel* m_labelLocation = nullptr;
    QLineEdit* m_lineEditLocation = nullptr;
    QToolButton* m_toolButtonBrowseLocation = nullptr;
    QCheckBox* m_checkBoxForceUnindexed = nullptr;
    QLabel* m_labelBranchStatusWarningIcon = nullptr;
    QLabel* m_labelBranchStatusWarning = nullptr;
    QLabel* m_labelSearchForPhrase = nullptr;
    QLineEdit* m_lineEditSearchPhrase = nullptr;
    QCheckBox* m_checkBoxRecursive = nullptr;
    QCheckBox* m_checkBoxMatchCase = nullptr;
    QCheckBox* m_checkBoxSearchCloakedRepos = nullptr;
    QCheckBox* m_checkBoxUse = nullptr;
    QComboBox* m_comboBoxUse = nullptr;
    QGroupBox* m_groupBoxRefineSearch = nullptr;
    QLabel* m_labelByExtension = nullptr;
    QComboBox* m_comboBoxExtensionsIncluded = nullptr;
    QLabel* m_labelExludeExtension = nullptr;
    QComboBox* m_comboBoxExtensionsExcluded = nullptr;
    QLabel* m_labelLimitResultsTo = nullptr;
    QSpinBox* m_spinBoxLimitResults = nullptr;
    QPushButton* m_buttonReset = nullptr;
    QPushButton* m_buttonSearch = nullptr;
    QSplitter* m_splitterResults = nullptr;
    QLabel* m_labelResultsHeader = nullptr;
    QLabel* m_labelShowingResults = nullptr;
    QPushButton* m_buttonExpandAll = nullptr;
    QPushButton* m_buttonCollapseAll = nullptr;
    CVRQSearchLineEdit* m_lineEditResultsSearch = nullptr;
    QPushButton* m_buttonOpen = nullptr;
    QPushButton* m_buttonGoToFile = nullptr;
    QPushButton* m_buttonSaveAs = nullptr;
    CMOXFindInFilesTreeView* m_treeViewResults = nullptr;
    QPushButton* m_buttonShowMoreResults = nullptr;
    QLabel* m_labelPreviewHeader = nullptr;
    QLabel* m_labelPreviewFile = nullptr;
    QLabel* m_labelPreviewVersion = nullptr;
    QLabel* m_labelPreviewSize = nullptr;
    QLabel* m_labelPreviewMatches = nullptr;
    QPushButton* m_buttonPreviewPrevious = nullptr;
    QPushButton* m_buttonPreviewNext = nullptr;
    QStackedWidget* m_stackPreviewContainer = nullptr;
    QWidget* pagePreviewAvailable = nullptr;
    QWidget* pagePreviewNotAvailable = nullptr;
    CVRQFileTextEdit* m_textEditPreview = nullptr;
    QLabel* m_labelPreviewNotAvailable = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    void slotReset();
    void slotSearch();
    void slotShowMoreResults();
    void slotOpenFile();
    void slotGoToFile();
    void slotSaveAs();

private slots:
    void slotLocationOrSearchPhraseChanged();
    void slotBrowseLocation();
    void slotCheckBoxUseStateChange(int state);
    void slotComboBoxUseValueChanged(const QString& text);
    void slotExtensionsIncludedTextChanged(const QString& text);
    void slotExtensionsExcludedTextChanged(const QString& text);
    void slotExpandAll();
    void slotCollapseAll();
    void slotFilterFileResults(const QString& text);
    void slotTreeViewResultsSelectionChanged();
    void slotSplitterResultsMoved(int, int);
    void slotPreviewPrevious();
    void slotPreviewNext();
    void slotResultsTreeViewItemCollapsed(const QModelIndex&);
    void slotResultsTreeViewItemExpanded(const QModelIndex&);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void Initialize();
    void UpdateButtonsStates();
    void UpdatePhraseLabel();
    CMOXFindInFilesSearchOptions* GetSearchOptionsFromDialog();
    bool ParseExtensionsForSearchOptions(CMOXFindInFilesSearchOptions& options);
    bool BuildCloakedRepoList(CMOXFindInFilesSearchOptions& options);
    CZQString Mainline() const;
    void ClearResultsView();
    // After a search that brought nothing: more results off, and the
    // buttons that act on rows disabled.
    void ShowNoResults();
    void ReplaceModel(CMOXFindInFilesTreeModel* model);
    void PopulateResultsModel();
    void UpdateResultsModel(CMOXFindInFilesFileMatchList* page);
    void SetLineMatchesToSpanAllColumns();
    void SaveResultsViewItemStates();
    void RestoreResultsViewItemStates();
    void UpdateResultsLabel();
    void ConnectSelection(bool connect);
    // The sort columns, the index flag and the progress dialog of a request.
    uint8_t RunRequest(bool continued, CMOXFindInFilesFileMatchList*& matches);
    // The current row's source item; a line row stands for itself.
    CMOXFindInFilesTreeModelItem* CurrentItem() const;
    void MoveCurrentRow(int step);
    void RememberColumnWidths();
    void RestoreColumnWidths();

    MOXMainWindowHost* m_mainWindow;
    CMOXBranch* m_searchBranch = nullptr;
    CMOXFileListObj* m_searchRepository = nullptr;
    CMOXFindInFilesTreeModel* m_resultsModel = nullptr;
    CMOXFindInFilesTreeProxyModel* m_resultsProxyModel = nullptr;
    CMOXFindInFilesSearchOptions* m_lastSearchOptions = nullptr;
    CMOXFindInFilesFileMatchList* m_fileMatches = nullptr;
    CMOXFindInFilesUnprocessedMatchList* m_unprocessedMatches = nullptr;
    bool m_moreResultsAvailable = false;
    bool m_branchIndexUsable = false;
    bool m_searchInProgress = false;
    bool m_resortOnServer = false;
    CMOXBrowsePathMgr* m_browsePathMgr = nullptr;
    CMOXSyntaxHighlighter* m_previewHighlighter = nullptr;
    QSet<uint32_t> m_collapsedFileIDs;
    int m_columnWidths[3] = {0, 0, 0};
    bool m_selectionConnected = false;
};
