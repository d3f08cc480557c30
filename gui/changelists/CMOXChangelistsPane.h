// CMOXChangelistsPane: the changelists of one mainline as a tree (one row per
// changelist, one child row per action) with the filter and page selectors,
// the command buttons and the context menus. The main window shows the
// logged-in user's pending changelists on its Information dock; the
// changelists dialog hosts the full layout (manager, committed chooser,
// all-mainlines chooser) or shows one given changelist.
//
// The rows point at records of the list the pane holds; whoever drops a list
// rebuilds the display before the tree is read again.
//
// Where the code lives: construction, refresh and caches in
// CMOXChangelistsPane.cpp; the form in CMOXChangelistsPaneForm.cpp; the
// display in CMOXChangelistsPaneDisplay.cpp; filters, fetching, paging and
// search in CMOXChangelistsPaneFilters.cpp; enabling, context menu, focus
// and saved view state in CMOXChangelistsPaneState.cpp; the other commands
// in CMOXChangelistsPaneCommands.cpp (all in gui/operations/); the details
// dialog's opening and navigation in gui/changelists/
// CMOXChangelistsPaneDetails.cpp; the commit in
// gui/changelists/CMOXChangelistsPaneCommit.cpp; rename, remove, comment and
// attach in gui/changelists/CMOXChangelistsPaneManage.cpp; Save As and Print
// in gui/changelists/CMOXChangelistsPaneExport.cpp; Add to Code Review in
// gui/changelists/CMOXChangelistsPaneReview.cpp.
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CAdvDynamicArray;
class CMOXActions;
class CMOXAttachActionList;
class CMOXBrowsePathMgr;
class CMOXChangelist;
class CMOXChangelistEvent;
class CMOXChangelistDetailsDlg;
class CMOXChangelistEventList;
class CMOXChangelistList;
class CMOXClientDoc;
class CMOXCommitChangelistResultList;
class CZQStringList;
class CMOXFileList;
class CMOXFileListObj;
class CMOXPopupMenu;
class CMOXRuleList;
class CMOXTreeWidget;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPixmap;
class QPoint;
class QAction;
class QPushButton;
class QRadioButton;
class QTreeWidgetItem;

class Ui_Changelists {
public:
    void setupUi(QWidget* pane);

    QGridLayout* gridLayout = nullptr;
    QFrame* m_frameTopSection = nullptr;
    QLabel* m_labelFilterChangelistsBy = nullptr;
    QComboBox* m_comboFilterChangelistsBy = nullptr;
    QLabel* m_labelShowing = nullptr;
    QComboBox* m_comboShowingPage = nullptr;
    CMOXTreeWidget* m_listChangelists = nullptr;
    // Above the tree, shown only while it has something to say: a list that
    // could not be fetched, or one cut short (the main window's pane shows
    // no message boxes).
    QLabel* m_labelListMessage = nullptr;
    QFrame* m_frameSavePrint = nullptr;
    QGroupBox* m_groupSavePrint = nullptr;
    QPushButton* m_buttonSaveAs = nullptr;
    QPushButton* m_buttonPrint = nullptr;
    QRadioButton* m_radioAllChangelists = nullptr;
    QRadioButton* m_radioSelectedChangelists = nullptr;
    QLabel* m_labelDetailsButtons = nullptr;
    QPushButton* m_buttonDetails = nullptr;
    QLabel* m_labelChangelistsButtons = nullptr;
    QPushButton* m_buttonCommit = nullptr;
    QPushButton* m_buttonRenameChangelist = nullptr;
    QPushButton* m_buttonRemoveChangelist = nullptr;
    QLabel* m_labelActionsButtons = nullptr;
    QPushButton* m_buttonSetComment = nullptr;
    QPushButton* m_buttonEditActionDetails = nullptr;
    QPushButton* m_buttonMoveAction = nullptr;
    QPushButton* m_buttonRemoveAction = nullptr;
    QPushButton* m_buttonGet = nullptr;
    QPushButton* m_buttonHistory = nullptr;
    QPushButton* m_buttonDifferences = nullptr;
    QPushButton* m_buttonViewFile = nullptr;
    QPushButton* m_buttonEditFile = nullptr;
    QPushButton* m_buttonMerge = nullptr;
    QPushButton* m_buttonAttachToDefect = nullptr;
    QPushButton* m_buttonLabel = nullptr;
    QPushButton* m_buttonAddToCodeReview = nullptr;
    QPushButton* m_buttonDuplicateChanges = nullptr;
    QPushButton* m_buttonRollbackChanges = nullptr;
    QFrame* m_frameSelectClose = nullptr;
    QPushButton* m_buttonSelect = nullptr;
    QPushButton* m_buttonSelectClose = nullptr;
    QPushButton* m_buttonClose = nullptr;
};

namespace Ui {
class Changelists : public Ui_Changelists {};
}  // namespace Ui

class CMOXChangelistsPane : public QWidget, public Ui::Changelists {
    Q_OBJECT

public:
    static constexpr uint32_t kNoChangelist = 0xFFFFFFFFu;
    enum Column {
        kColumnName = 0,
        kColumnBranch = 1,
        kColumnID = 2,
        kColumnAction = 3,
        kColumnComment = 4,
        kColumnUser = 5,
    };
    // Rights the enabling asks for.
    static constexpr uint32_t kLabelFilesCommand = 9;
    static constexpr uint32_t kGetFileCommand = 27;
    static constexpr uint32_t kViewHistoryCommand = 33;
    // The most page entries the page selector offers (pages of 100).
    static constexpr int64_t kMaxPageEntries = 100000;

    // The filter entries (compared by text: the entries carry no data).
    static const char* const kFilterMyPending;
    static const char* const kFilterPendingForUser;
    static const char* const kFilterMyCommitted;
    static const char* const kFilterCommittedByUser;
    static const char* const kFilterAllCommitted;
    static const char* const kFilterSearch;
    static const char* const kFilterSearchResults;

    // doc may be null (nothing is fetched). The main window's pane: not in a
    // dialog, empty mainline, no preselection, both flags false, no branch.
    CMOXChangelistsPane(CMOXClientDoc* doc, const CZQString& mainline, bool inDialog, QWidget* parent,
                        uint32_t preselectedChangelistID = kNoChangelist, bool allMainlines = false,
                        bool committedOnly = false, CZQString branch = CZQString());
    // The main window's form.
    CMOXChangelistsPane(CMOXClientDoc* doc, const CZQString& mainline, QWidget* parent);
    ~CMOXChangelistsPane() override;

    virtual void InitializeCtrls();

    // Saves the view state, drops every cached list and the commit results
    // and rebuilds the display; does nothing while a refresh runs.
    void Refresh();
    // Takes a new mainline (compared ignoring case) and refreshes; the same
    // name refreshes only when forced.
    void RefreshIfNewMainline(const CZQString& mainline, bool force);
    // Empties the tree and drops the cached lists and the saved state.
    void EmptyPaneOnLogout();

    void DeleteCachedState(bool final);
    void DeleteCachedChangelists();
    void DeleteCachedCommitStatus();

    // A new list the caller owns, or null when nothing was fetched; may show
    // the pane's messages (in a dialog only).
    CMOXChangelistList* GetChangelistListFromServer(bool pending, const CZQString& user, int page,
                                                    const CMOXRuleList* rules);

    void SaveState();
    void RestoreState();
    // Expands, selects and makes current the row of the changelist; collapses
    // the other changelist rows.
    void updateSelectionView(uint32_t changelistID);
    void EnableDetailsAction(bool enable);
    const CMOXChangelistList* GetRecentlyCommitedChangelists() const { return m_recentlyCommitted; }

    // An action's comment on one line, in one static string overwritten by
    // the next call (main thread only); its path and icon are in
    // gui/framework/widgets/MOXChangelistEventRows.h.
    static const CZQString& GetCommentsDisplayString(const CMOXChangelistEvent* event);
    // The two pictures side by side (2 pixels apart) on a masked background.
    static void MakeChangelistColumnPixmap(QPixmap& result, const QPixmap* first, const QPixmap* second);

    // The details dialog's helpers. Rows are counted from 0 in tree order,
    // changelist and action rows alike. ResetDetails shows the row at index
    // in the open dialog; the file names are the display paths of the action
    // rows after the changelist row at index, joined by ", ".
    void ResetDetails(int index, CMOXChangelistDetailsDlg* dialog);
    CZQString GetFilenamesForChangelistDetails(int index) const;
    // The item numbers of the list's attach actions joined by " ,".
    static CZQString GetDefectDisplayFromAttachActionList(const CMOXAttachActionList* list);

    // The record of a row (a changelist row has no parent); null otherwise.
    static CMOXChangelist* ChangelistOfRow(const QTreeWidgetItem* row);
    static CMOXChangelistEvent* EventOfRow(const QTreeWidgetItem* row);

    // How far a commit went: refused or stopped before anything was sent
    // (nothing to refresh), stopped while the actions were sent (nothing
    // committed, but the caller refreshes), or committed.
    enum class CommitOutcome { kNothing, kRefresh, kCommitted };
    // Commits a pending changelist with its client checks, signature, uploads
    // and the update of the working folders; the caller owns results (made
    // when null, replaced during the commit; one result per action).
    static CommitOutcome ProcessCommitChangelist(CMOXClientDoc* doc, QWidget* parent, CMOXChangelist* changelist,
                                                 const CZQString& mainline, CMOXCommitChangelistResultList*& results);
    // The commit of one changelist for the pane: its results stay for the
    // tree, and only a committed changelist joins the recently committed
    // ones. True when the pane refreshes.
    bool DoCommitChangelist(CMOXChangelist* changelist);
    // Commits of this many actions or more are asked about first.
    static constexpr uint32_t kLargeCommit = 100;
    // Sets the files-changed flag and emits signalChangeToFilesWasMade.
    void ChangeToFilesWasMade();
    // The removal question: 0 remove and undo the check-outs, 1 remove only,
    // 2 cancel.
    int HandleRemoveChangelistPrompt(const CMOXChangelist& changelist) const;
    // The same for removing actions of the changelist (their repository
    // paths): the rights are asked on the changelist's branch.
    int HandleRemoveActionPrompt(const CMOXChangelist& changelist, const CZQStringList& repositoryPaths) const;
    // Edit Action's handlers, one a kind of action: each reopens the dialog
    // that makes that kind in its edit mode, preset from the actions (the
    // list borrows them; they stay the changelist's), and refreshes after a
    // change when the dialog was accepted. Rename and create repository use
    // the first action only.
    void HandleEditEventAdd(const CMOXChangelist& changelist, CMOXChangelistEventList& events);
    void HandleEditEventCheckIn(const CMOXChangelist& changelist, CMOXChangelistEventList& events);
    void HandleEditEventRemove(const CMOXChangelist& changelist, CMOXChangelistEventList& events);
    void HandleEditEventRename(const CMOXChangelist& changelist, CMOXChangelistEventList& events);
    void HandleEditEventCreateRepo(const CMOXChangelist& changelist, CMOXChangelistEventList& events);
    void HandleEditEventMove(const CMOXChangelist& changelist, CMOXChangelistEventList& events);
    bool IsCommittedOnly() const { return m_committedOnly; }
    bool IsAllMainlines() const { return m_allMainlines; }

    // The server's current record of the action's item: the recorded path
    // first (on branch, else the action's own), then, when that leads to
    // none or to another item, the item's record id. On success list holds
    // the repository item and, for a file, the file item (the caller's).
    CMOXResult GetFileListForCLEvent(const CMOXChangelistEvent& event, const CZQString& branch, bool& isRepository,
                                  CMOXFileList*& list, CZQString* mainlineID = nullptr);

    CMOXClientDoc* GetClientDoc() const { return m_doc; }
    CMOXTreeWidget* GetTreeWidget() const { return m_listChangelists; }
    const CZQString& GetMainline() const { return m_mainline; }
    CMOXActions* GetActions() const { return m_actions.get(); }
    bool IsInDialog() const { return m_inDialog; }
    bool IsShowingPending() const { return m_showingPending; }
    bool GetFilesChanged() const { return m_filesChanged; }
    bool SelectionHasCheckIn() const { return m_selectionHasCheckIn; }
    uint32_t GetPreselectedChangelistID() const { return m_preselectedChangelistID; }
    // The list the tree shows (null when none).
    const CMOXChangelistList* GetShownList() const { return m_shownList; }
    int GetCurrentPage() const { return m_currentPage; }
    int64_t GetPageCount() const { return m_pageCount; }
    CMOXPopupMenu* GetPendingMenu() const { return m_pendingMenu; }
    CMOXPopupMenu* GetCommittedMenu() const { return m_committedMenu; }

signals:
    void signalChangeToFilesWasMade();
    // An action row (a file) gained or lost the focus.
    void signalFileGainedFocus();
    void signalFileLostFocus();

public slots:
    void slotUpdateDialogDisplay();
    void slotUpdateButtonEnables();
    void slotStateIsDirty();
    void slotFilterChanged(int position);
    void slotPageChanged();
    void slotSortingHasChanged();
    void slotContextMenu(const QPoint& position);
    void slotUpdateFileFocus();

    // The commands (buttons and the actions of the pane's command table).
    void slotactionCLDetails();
    void slotactionCLCommitCL();
    void slotactionCLRenameCL();
    void slotactionCLRemoveCL();
    void slotactionCLSetComment();
    void slotactionCLLinkWithDefects();
    void slotactionCLEditAction();
    void slotactionCLMoveAction();
    void slotactionCLRemoveAction();
    void slotactionCLGet();
    void slotactionCLHistory();
    void slotactionCLDifferences();
    void slotactionCLViewFile();
    void slotactionCLEditFile();
    void slotactionCLMerge();
    void slotactionCLLabel();
    void slotAddToCodeReview();
    void slotactionCLDuplicateChanges();
    void slotactionCLRollbackChanges();
    void slotButtonSaveAs();
    void slotButtonPrint();

public:
    // The rows the tree shows (every changelist, or the selected ones, each
    // with all its actions) as comma-separated text, tab-delimited text or
    // an HTML report, replacing text.
    void GetListAsCSV(CZQString& text) const;
    void GetListAsText(CZQString& text) const;
    void GetListAsHTML(CZQString& text) const;

protected:
    CMOXClientDoc* m_doc;
    CZQString m_mainline;
    bool m_inDialog;
    uint32_t m_preselectedChangelistID;
    bool m_allMainlines;
    bool m_committedOnly;
    CZQString m_branchFilter;
    CMOXBrowsePathMgr* m_browsePathMgr = nullptr;
    // The pane's command table: this pane owns it and the commands.
    std::unique_ptr<CMOXActions> m_actions;
    CMOXPopupMenu* m_pendingMenu = nullptr;
    CMOXPopupMenu* m_committedMenu = nullptr;

    bool m_showingPending = true;
    bool m_changelistsUsable = true;
    CMOXChangelistList* m_myPendingList = nullptr;
    CMOXChangelistList* m_userPendingList = nullptr;
    CZQString m_userPendingListUser;
    CZQString m_chosenUser;
    CMOXChangelistList* m_myCommittedList = nullptr;
    CMOXChangelistList* m_allCommittedList = nullptr;
    CMOXChangelistList* m_otherCommittedList = nullptr;
    // The list the last display built its rows from (one of the above).
    const CMOXChangelistList* m_shownList = nullptr;
    int m_lastFilterIndex = -1;
    int16_t m_searchFromFilter = -1;
    int m_currentPage = 0;
    int64_t m_pageCount = 0;
    CMOXRuleList* m_searchRules = nullptr;
    bool m_searchLimitShown = false;
    CAdvDynamicArray* m_pendingUsers = nullptr;
    CAdvDynamicArray* m_committedUsers = nullptr;
    CMOXCommitChangelistResultList* m_commitResults = nullptr;
    CMOXChangelistList* m_recentlyCommitted = nullptr;
    bool m_stateDirty = true;
    bool m_filesChanged = false;
    bool m_selectionHasCheckIn = false;
    bool m_expandByDefault = true;
    bool m_refreshAllowed = true;

    // Each command button with its action of the command table, in the
    // table's order.
    std::vector<std::pair<QPushButton*, QAction*>> m_commands;

    // Saved view state.
    CAdvDynamicArray* m_savedExpansion = nullptr;
    CAdvDynamicArray* m_savedSelectedChangelists = nullptr;
    CMOXChangelistEventList* m_savedSelectedEvents = nullptr;
    CMOXChangelistEventList* m_savedCurrentEvent = nullptr;
    uint32_t m_savedCurrentChangelist = 0;

private:
    // The first selected action row with its action, in tree order, and its
    // changelist (null when its row carries none); false without one, or
    // without the tree, the document or its connection.
    bool FirstSelectedAction(CMOXChangelist*& changelist, CMOXChangelistEvent*& event) const;
    // That action and its changelist with the action's file on the
    // changelist's branch (the list owns the file).
    struct ActionFile {
        CMOXChangelist* changelist = nullptr;
        CMOXChangelistEvent* event = nullptr;
        const CMOXFileListObj* file = nullptr;
        std::unique_ptr<CMOXFileList> list;
    };
    // No list when no action with a changelist is selected, when the lookup
    // failed or when the file is gone (both said over the pane).
    ActionFile SelectedActionFile();
    static bool IsEditableActionKind(int32_t kind);
    // A failed lookup of an action's item, told over parent.
    void ShowLookupFailure(const CMOXResult& result, QWidget* parent) const;
    // The first selected changelist row's record, in tree order.
    CMOXChangelist* FirstSelectedChangelist() const;
    // The closing step of a command that changed changelists or files.
    void RefreshAfterChange(bool dropCommitResults);
    void UndoCheckoutsOf(const CMOXChangelist& changelist);
    // The undo check-out dialog over the files of the full paths on branch,
    // when the server lists any.
    void UndoCheckoutsOfPaths(const CZQString& branch, const CZQStringList& paths);
    void SendComments(const CZQString& comment);
    struct AttachWork;
    void GatherForAttach(AttachWork& work) const;
    void SendAttachments(AttachWork& work);
    // Add to Code Review's four forms; true when a review or a changelist
    // changed. The lists do not own their actions.
    bool HandleAddCommitedChangelistToCodeReview(CMOXChangelist* changelist);
    bool HandleAddChangelistFilesToCodeReview(CMOXChangelistEventList& events);
    bool HandleAddUncommitedChangelistToCodeReview(CMOXChangelist* changelist);
    bool HandleAddUncommitedChangelistEventToCodeReview(CMOXChangelist* changelist, CMOXChangelistEventList& events);
    bool IsFullLayout() const { return m_inDialog && m_preselectedChangelistID == kNoChangelist; }
    QString CurrentFilterText() const;
    int FilterPosition(const char* entry) const;
    void ConnectButtons();
    // The list the current filter shows; false when the
    // display ends here (a search dialog that was not accepted).
    bool ObtainListToShow(const CMOXChangelistList*& list);
    const CMOXChangelistList* ObtainMyPending();
    bool RunSearch(int page, const CMOXChangelistList*& list);
    void FillPageCombo(bool pending, const CMOXChangelistList* list);
    void AddChangelistRows(const CMOXChangelistList& list);
    void SetCommandVisible(QPushButton* button, QAction* action, bool visible);
    QAction* ActionOf(const QPushButton* button) const;
    // The main window's remembered columns, else the changelists dialog's.
    void RestoreRememberedColumns();
    bool RunUserMenu(bool pendingUsers);
    void ReplaceAttachTexts();
    // Frees a cached list; the tree goes with it when it shows that list.
    void DropList(CMOXChangelistList*& list);
};
