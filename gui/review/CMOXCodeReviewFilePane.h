// CMOXCodeReviewFilePane: the widget in which one file is reviewed. It shows
// a file of a code review (the versions put up for review) or a file of a
// branch outside a review (one version, two versions' differences, or its
// unaddressed comments): the text differences pane for a text file, a "not
// supported" page for any other type, and below them the file's comments as
// cards, with their markers in the text views' margins.
//
// The pane never keeps the review: it looks it up in the connection's code
// review list model by mainline and record ID at each use. Its version
// boxes list the file's versions through its version list controller. The
// reviewer's display choices apply to this pane only, except the layout
// and "Show addressed comments", which the document remembers.
//
// Messages of its operations are parented on the nearest visible top-level
// window above it (it may sit in a hidden tab or a torn-off window).
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "gui/panes/differences/CMOXCodeReviewFileVersionList.h"
#include "gui/panes/differences/CMOXDifferencesPaneText.h"

class CMOXAbstractAsyncCommsQuery;
class CMOXActions;
class CMOXPopupMenu;
class CMOXBranch;
class CMOXFileHistoryPane;
class CMOXQueuedQueriesAsyncCommsWorker;
class CMOXFileHistory;
class CRepositoryFile;
class WaitingSpinnerWidget;
class CMOXClientDoc;
class CMOXCodeReview;
class CMOXCodeReviewComment;
class CMOXCodeReviewCommentSortFilterProxyModel;
class CMOXCodeReviewFile;
class CMOXCodeReviewTextEdit;
class CMOXDifferencesPaneImage;
class CMOXDifferencesPaneText;
class CMOXFileListObj;
class CMOXListView;
class QSplitter;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;

class CMOXCodeReviewFilePane : public QWidget, public CMOXDifferenceOptionsReceiver {
    Q_OBJECT

public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    enum Page { kPageText = 0, kPageImage = 1, kPageUnsupported = 2 };
    // The History tab's pages.
    enum HistoryPage { kHistoryLoading = 0, kHistoryShown = 1, kHistoryMessage = 2 };

    CMOXCodeReviewFilePane(QWidget* parent, CMOXClientDoc* doc);
    ~CMOXCodeReviewFilePane() override;

    // Binds the pane once; later calls and null do nothing.
    void SetClientDoc(CMOXClientDoc* doc);

    bool SetCodeReviewFileToPane(QWidget* parent, const CZQString& mainline, uint32_t reviewID,
                                 const CMOXCodeReviewFile& file);
    // A newer copy of the file shown keeps the chosen versions; any other
    // file loads with the default pair.
    void UpdateCodeReviewFile(QWidget* parent, const CZQString& mainline, uint32_t reviewID,
                              const CMOXCodeReviewFile& file);
    bool SetBranchFileToPane(QWidget* parent, uint32_t branchID, const CMOXFileListObj& file,
                             const CZQString& version, const CAdvDynamicArray& versions, bool unaddressed);
    bool SetBranchFileDifferencesToPane(QWidget* parent, uint32_t branchID, const CMOXFileListObj& file,
                                        const CZQString& from, const CZQString& to,
                                        const CAdvDynamicArray& versions);

    // Holds file (taking it over, no copy) as the pane's branch file, of
    // the branch given.
    void SaveBranchFile(uint32_t branchID, CMOXFileListObj* file);

    bool IsForCodeReviewFile(const CZQString& mainline, uint32_t reviewID, uint32_t fileID) const;
    bool IsForBranchFile(const CZQString& mainline, uint32_t branchID, const CMOXFileListObj& file,
                         const CZQString& from, const CZQString& to, bool unaddressed) const;
    uint32_t GetCodeReviewFileID() const;
    QWidget* GetParentWidgetForMessageBox() const;

    // The comment list and markers again; false in unaddressed mode when
    // the file has no unaddressed comments (the user was told).
    bool UpdateCommentsProxy();
    void UpdateCommentButtonEnabling();
    // The comment of the list's current row, or null.
    const CMOXCodeReviewComment* GetSelectedComment() const;
    // The tool-tip text of a comment's marker (rich text, the comment
    // escaped).
    QString MarkerTextFor(const CMOXCodeReviewComment& comment) const;

    const CZQString& GetFromVersion() const { return m_fromVersion; }
    const CZQString& GetToVersion() const { return m_toVersion; }
    const CZQString& GetMainlineName() const { return m_mainlineName; }
    uint32_t GetCodeReviewID() const { return m_reviewID; }
    const CMOXCodeReviewFile* GetCodeReviewFile() const { return m_reviewFile.get(); }
    bool IsUnaddressedMode() const { return m_unaddressed; }
    CMOXCodeReviewFileVersionListController& GetVersionController() { return m_versions; }
    CMOXCodeReviewCommentSortFilterProxyModel* GetCommentProxy() const;
    // The comment commands (Add, Edit, Delete, Mark as Addressed, Address All).
    CMOXActions* GetActions() const { return m_actions.get(); }

    // ---- the History tab (CMOXCodeReviewFilePaneHistory.cpp) ----
    // The history of the held branch and file: in the background when the
    // pane has a query worker, else at once by the history pane itself.
    void SetupHistoryPane();
    // A branch file: its branch looked up under the file's mainline.
    void SetupHistoryPane(uint32_t branchID, const CMOXFileListObj& file);
    // A review file: the branch not known shows a message; the file's
    // record from the stored data, else asked from the server first.
    void SetupHistoryPane(const CMOXCodeReviewFile& file);
    void HandlePropertyResult(const CZQString& branch, const CZQString& repository, const CRepositoryFile* record);
    // Takes the reply (null: the history pane asks for the history itself).
    void HandleHistoryResult(const CZQString& branch, bool snapshot, CMOXFileListObj* repository,
                             CMOXFileListObj* file, CMOXFileHistory* reply);
    CMOXFileHistoryPane* GetHistoryPane() const { return m_historyPane; }
    const CMOXBranch* GetHistoryBranch() const { return m_historyBranch.get(); }
    const CMOXFileListObj* GetHistoryFile() const { return m_historyFile.get(); }

    bool m_inReviewWindow = false;

    // The form.
    QSplitter* m_splitterComments = nullptr;
    QStackedWidget* m_stackDifferencesPane = nullptr;
    CMOXDifferencesPaneText* m_paneDifferencesText = nullptr;
    CMOXDifferencesPaneImage* m_paneDifferencesImage = nullptr;
    QLabel* m_labelUnsupported = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget* m_tabComments = nullptr;
    QPushButton* m_buttonAddComment = nullptr;
    QPushButton* m_buttonPrevComment = nullptr;
    QPushButton* m_buttonNextComment = nullptr;
    QPushButton* m_buttonMarkAddressed = nullptr;
    QPushButton* m_buttonAddressAll = nullptr;
    QCheckBox* m_checkShowAddressed = nullptr;
    CMOXListView* m_listviewComments = nullptr;
    QWidget* m_tabHistory = nullptr;
    QStackedWidget* m_stackHistory = nullptr;
    QWidget* m_pageLoading = nullptr;
    WaitingSpinnerWidget* m_pHistoryWaitingSpinner = nullptr;
    QWidget* m_pageHistory = nullptr;
    QWidget* m_pageMessage = nullptr;
    QLabel* m_labelMessage = nullptr;
    // The comment commands of the list's context menu: this pane owns the
    // table and its commands.
    std::unique_ptr<CMOXActions> m_actions;

signals:
    // A change made from the History tab (the review needs a refresh).
    void signalChangeInHistoryPane();

public slots:
    // A finished background query of the History tab (owned from here).
    void slotCommsThreadResult(CMOXAbstractAsyncCommsQuery* query);
    void slotVersionsChanged(unsigned int a, unsigned int b);
    void slotRefreshVersionView(QAbstractItemView* view);
    void slotViewModeChanged(short mode);
    void slotShowAddressedComments();
    void slotCommentSelectionChanged();
    void slotPreviousComment();
    void slotNextComment();
    void slotAddressComment();
    void slotAddressAllComments();
    void slotChangeSelectionChanged(unsigned int line);
    void slotCommentIconClicked(unsigned int line, unsigned int version);
    void slotCommentIconDoubleClicked(unsigned int line);
    void slotCommentIconRightClicked(unsigned int line, unsigned int version, const QPoint& globalPoint);
    void slotAddComment();
    void slotEditComment();
    void slotEditComment(const QModelIndex& index);
    void slotDeleteComment();
    // Starts a move of the current comment: the next place the user puts
    // the cursor in one of the text views becomes its new position.
    void slotMoveComment();
    void slotContextMenuComments(const QPoint& point);
    // The comment menu's version entries: the version chosen when the menu
    // opened, or the one a submenu entry carries, becomes the from (older)
    // or to (newer) version shown.
    void slotSetVersionAsFrom();
    void slotSetVersionAsFrom(QAction* action);
    void slotSetVersionAsTo();
    void slotSetVersionAsTo(QAction* action);
    // The difference pane's Options menu: each change applies to this
    // pane's difference pane only (nothing without one).
    void slotShowDifferencesNotInReviewToggled(bool on) override;
    void slotIgnoreCaseToggled(bool on) override;
    void slotIgnoreWSToggled(bool on) override;
    void slotIgnoreWSAmountToggled(bool on) override;
    void slotDiffAlgorithmChanged(QAction* action) override;
    void slotSyntaxHighlightToggled(bool on) override;
    // "Select Font", from the difference pane's simple view's font.
    void slotSelectFont(bool) override;
    // The tab width dialog, preset with the difference pane's width.
    void slotSetTabWidth(bool) override;

protected:
    // While a move waits for the mouse button or Shift to be let go.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The cursor of a view changed during a move: read now, or once the
    // drag or shift-selection that is still under way has ended.
    void slotFinishMoveComment(unsigned version, CMOXCodeReviewTextEdit* view);
    // Asks, sends the new position of the moving comment and refreshes.
    void FinishMoveComment_Private(unsigned version, CMOXCodeReviewTextEdit* view);
    void StopWatchingMove();
    // Opens the comment menu at the point with the version entries set up.
    void ShowCommentMenu(unsigned chosen, const QList<quint32>& from, const QList<quint32>& to,
                         const QPoint& globalPoint);
    // "Add" and "Edit" as the comment list's refresh sets them.
    void UpdateCommentsAddEdit();
    void BuildForm();
    void BuildHistoryTab();
    // The query worker and the history pane, once a document is set.
    void CreateHistoryParts();
    // Before the pane goes: no reply delivered, the history pane emptied.
    void ClearHistoryParts();
    // Replies for any other file are dropped (all empty: every reply).
    void AwaitHistoryFor(const CZQString& branch, const CZQString& repository, const CZQString& name);
    bool IsAwaitedHistory(const CZQString& branch, const CZQString& repository, const CZQString& name) const;
    void ShowHistoryMessage(const QString& text);
    // A file of a type not shown as text: the version fetched alone (from
    // empty; to empty asks for the latest and becomes the version fetched)
    // or both compared, on the image page when the file is an image, else
    // on the not-supported page. False when a fetch failed (told, with
    // "Error getting file: ").
    bool ShowNonTextVersions(QWidget* parent, uint32_t branchID, const CZQString& from, CZQString& to);
    // The same with the first version's fetch already made (its result, and
    // on success its temporary file and version text, which go with it).
    bool ShowFetchedNonText(QWidget* parent, uint32_t branchID, const CZQString& from, CZQString& to,
                            CMOXResult result, const CZQString& first, const CZQString& firstVersion);
    // Fetches one version into a temporary file the caller removes; the
    // result (success with a path).
    CMOXResult FetchVersion(uint32_t branchID, const CZQString& version, CZQString& path, CZQString& fetched);
    CZQString FullPath() const;
    bool IsTextType() const;
    // The review of the pane in the model, or null.
    const CMOXCodeReview* LookUpReview() const;
    uint32_t CurrentUserID() const;
    bool IsAuthor(const CMOXCodeReview& review, uint32_t user) const;
    // Rebuilds the markers of the text pane's views from the listed
    // comments (its AddCommentInfo).
    void RefreshCommentIndicators();
    // The version a text view shows.
    unsigned VersionOfView(const CMOXCodeReviewTextEdit* view) const;
    void SelectCommentRow(int row);
    void RefreshReview();
    // A new comment on the view's selection (no view: the whole file) of
    // the version, through the comment dialog.
    void AddComment_Private(unsigned version, CMOXCodeReviewTextEdit* view);
    // A copy of the branch of a branch file: from the branch tree, else from
    // the mainline's branch list on the server; null when neither has it.
    std::unique_ptr<CMOXBranch> CopyOfPaneBranch() const;
    // A branch file outside any review goes into one first (the add-to-review
    // dialog); the review file's record id it became, or kNone.
    uint32_t AddBranchFileToReview();
    // Whether me may act on the comment: me wrote it or is an author.
    bool MayEdit(const CMOXCodeReviewComment& comment) const;

    CMOXClientDoc* m_doc = nullptr;
    CZQString m_mainlineName;
    uint32_t m_branchID = kNone;
    std::unique_ptr<CMOXFileListObj> m_branchFile;
    CZQString m_fromVersion;
    CZQString m_toVersion;
    CAdvDynamicArray m_branchFileVersions{4};
    uint32_t m_reviewID = kNone;
    std::unique_ptr<CMOXCodeReviewFile> m_reviewFile;
    uint32_t m_fileType = 0;
    bool m_unaddressed = false;
    short m_viewMode = 0;
    CMOXCodeReviewFileVersionListController m_versions;
    CMOXPopupMenu* m_commentMenu = nullptr;
    unsigned m_chosenVersion = 0;
    uint32_t m_movingCommentID = kNone;
    QList<QMetaObject::Connection> m_moveConnections;
    QPointer<CMOXCodeReviewTextEdit> m_moveView;
    unsigned m_moveVersion = 0;
    bool m_moveAwaitingRelease = false;

    std::unique_ptr<CMOXQueuedQueriesAsyncCommsWorker> m_historyWorker;
    CMOXFileHistoryPane* m_historyPane = nullptr;
    std::unique_ptr<CMOXBranch> m_historyBranch;
    std::unique_ptr<CMOXFileListObj> m_historyFile;
    struct AwaitedHistory {
        CZQString branch, repository, name;
    } m_historyAwaited;
};
