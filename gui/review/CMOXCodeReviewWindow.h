// CMOXCodeReviewWindow: the document window in which one code review is
// worked through ("Code Review", type 205). On the left the review's files,
// a view of the connection's shared code review list model through a file
// filter; on the right the Properties tab (the review's details, editable
// with Apply and Cancel), the History tab and one tab per opened file, each
// a review file pane. A file tab can be torn off into its own review file
// window. The window never keeps the review: it looks it up in the model by
// mainline and record id at every use, so a refresh anywhere shows here.
//
// Layout (version 1, "CodeReviewWindow", the only key with a built-in
// default): "1|W,H|" the file list's columns, the history's columns, the
// main splitter, then the splitter text shared by the file tabs. Versions 0
// and 1 are read; anything else, or another count of pieces, is ignored.
#pragma once

#include <QPoint>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/framework/widgets/CVRQTabWidget.h"

class CMOXActions;
class CMOXCodeReview;
class CMOXCodeReviewDetailsPane;
class CMOXCodeReviewFile;
class CMOXCodeReviewFileListShared;
class CMOXCodeReviewFilePane;
class CMOXCodeReviewFileListSortFilterProxyModel;
class CMOXCodeReviewFileWindow;
class CMOXPopupMenu;
class CMOXTreeView;
class QAction;
class QComboBox;
class QPushButton;

class CMOXCodeReviewWindow : public CVRMDIWindow, public CVRQTearOffHandler {
    Q_OBJECT

public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr int kMaxNotes = 1024;

    // What the window asks of the main window, which sets it at start:
    // opening a link (Go to File). Unset, it opens nothing.
    struct Hooks {
        std::function<void(CMOXClientDoc*, const CZQString& link)> goToLink;
    };
    static Hooks& GetHooks();

    CMOXCodeReviewWindow(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline, uint32_t reviewID);
    ~CMOXCodeReviewWindow() override;

    const CZQString& GetMainlineName() const { return m_mainlineName; }
    uint32_t GetCodeReviewID() const { return m_reviewID; }

    void RefreshView() override;
    void GetF1HelpAlias(CZQString& alias) override { alias = "CodeReviewWindow"; }
    void OpenCodeReviewFileInTab(const CMOXCodeReviewFile* file, bool makeCurrent);
    void OpenCodeReviewFileInWindow(const CMOXCodeReviewFile* file);
    CMOXCodeReviewFilePane* FindOpenCodeReviewFileTab(const CMOXCodeReviewFile* file) const;
    CMOXCodeReviewFileWindow* FindOpenCodeReviewFileWindow(const CMOXCodeReviewFile* file) const;
    const CMOXCodeReviewFile* GetSingleSelectedCodeReviewFile() const;
    // The selected rows' files, top to bottom (the list does not own them).
    void GetSelectedCodeReviewFiles(CMOXCodeReviewFileListShared& files) const;
    uint32_t GetAssignedFileCountForCurrentUser() const;
    // The window's mainline and review, and the branch file id of the one
    // selected file (left as preset otherwise).
    void PopulateSelectedData(CZQString& mainline, uint32_t& reviewID, uint32_t& branchFileID) const;
    CZQString GetSelectionName() const;
    // Warns when the review is not in the model; the window stays open.
    void VerifyCodeReview();
    void CloseOpenCodeReviewFileTabsForFiles(const CAdvDynamicArray& reviewFileIDs);
    bool IsFilesColumnVisible(int column) const;
    bool PerformTearOff(QWidget* page, const QPoint& screenPosition) override;

    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    const CZQString& GetTabSplitterText() const { return m_tabSplitterText; }
    CMOXActions* GetFileActions() const { return m_fileActions.get(); }
    CMOXActions* GetColumnActions() const { return m_columnActions.get(); }
    CMOXPopupMenu* GetFileMenu() const { return m_fileMenu; }
    CMOXPopupMenu* GetColumnMenu() const { return m_columnMenu; }
    CMOXCodeReviewFileListSortFilterProxyModel* GetFileProxy() const;
    // The file pane of a tab, or null for Properties and History.
    CMOXCodeReviewFilePane* FilePaneAt(int index) const;
    // The width the file list's part needs to show its columns whole.
    int FileListPartNeeded() const;

    // The form.
    QWidget* m_widgetMain = nullptr;
    CVRQSplitter* m_splitterMain = nullptr;
    QComboBox* m_comboFilterFiles = nullptr;
    CMOXTreeView* m_treeviewFiles = nullptr;
    CVRQTabWidget* m_tabwidgetContent = nullptr;
    QWidget* m_pageProperties = nullptr;
    CMOXCodeReviewDetailsPane* m_widgetProperties = nullptr;
    QPushButton* m_buttonApplyProperties = nullptr;
    QPushButton* m_buttonCancelProperties = nullptr;
    QWidget* m_pageHistory = nullptr;
    CMOXTreeView* m_treeviewHistory = nullptr;

signals:
    void signalGainedFocus();
    void signalLostFocus();

public slots:
    void slotOpenFilesInTabs();
    void slotOpenFileInWindow();
    void slotOpenFilesWithConfigured();
    void slotOpenFilesWithGuiffy();
    void slotOpenFilesWithOther();
    void slotMarkAsComplete();
    void slotUnmarkAsComplete();
    void slotDeleteFiles();
    void slotGoToFile();
    void slotFileFilterChanged(int index);
    void slotFileSelectionChanged();
    void slotMarkAsComplete(const QString& sMainline, const uint32_t idCodeReview, const uint32_t idCodeReviewFile);
    void slotUnmarkAsComplete(const QString& sMainline, const uint32_t idCodeReview, const uint32_t idCodeReviewFile);
    void slotTabChanged();
    void slotTabCloseRequested(int index);
    void slotTabSplitterMoved(int position, int index);
    void slotEnableApplyCancelProperties();
    void slotApplyProperties();
    void slotCancelProperties();
    void slotContextMenuFiles(const QPoint& point);
    void slotContextMenuFilesHeader(const QPoint& point);
    void slotCustomFilesColumnActionClicked(QAction* pClickedAction);
    void slotNextTab();
    void slotPreviousTab();
    void slotCloseCurrentTab();
    void slotRefreshView();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // The width the widest of a column's values needs.
    int ValuesWidth(int column) const;
    // The splitter's file list part widened to its shown columns, leaving
    // the tabs their room, where no layout of the user's was saved.
    void GiveTheFileListItsColumns();
    bool m_defaultLayout = false;  // the store's default layout was restored
    bool m_fileListPartSized = false;  // its divider moved by the user
    QTimer m_fileColumnsWidened;
    void BuildForm();
    void InitializeForDocument();
    void PopulatePropertiesTab();
    const CMOXCodeReview* LookUpReview() const;
    uint32_t CurrentUserID() const;
    bool CanUserDo(uint32_t command) const;
    bool CompletedColumnApplies() const;
    // A pane loaded with the file, connected as a tab's; null on failure.
    CMOXCodeReviewFilePane* MakeLoadedPane(const CMOXCodeReviewFile& file);
    void ActivateFileWindow(CMOXCodeReviewFileWindow* window);
    void ApplyTabSplitterText(CMOXCodeReviewFilePane* pane);
    void CloseFileTab(int index);
    // Mark (or unmark) the files for the current user; refreshes on 0 or 11.
    void SendMark(const CAdvDynamicArray& ids, bool complete, bool closeTabs);
    void OpenWith_Private(int32_t kind, const CZQString& program);
    bool ActionAvailable(QAction* action) const;

    CZQString m_mainlineName;
    uint32_t m_reviewID;
    bool m_isAuthor = false;
    bool m_isReviewer = false;
    bool m_isApproved = false;
    bool m_completedColumnShown = false;
    CZQString m_tabSplitterText;
    // The window's command group: this window owns the table and its commands.
    std::unique_ptr<CMOXActions> m_fileActions;
    std::unique_ptr<CMOXActions> m_columnActions;
    CMOXPopupMenu* m_fileMenu = nullptr;
    CMOXPopupMenu* m_columnMenu = nullptr;
};
