// CMOXFileHistoryPane: the history of one file across branches with the
// commands on its versions. Every row is an event of the events model; a
// row that brought the file or its changes from another branch expands into
// that branch's history, fetched when first needed. Filters by user, action
// and the additional event kinds (custom fields, workflow, labels); a
// thumbnail page for image versions; a header menu for the columns, whose
// layout is one string per server shared by every file history pane.
//
// Column layout text: for each shown column in display order its column
// ("cf" and the record id for a custom field column), ",", its width, ";";
// then "Sort" column "," order ";" for the primary and the secondary sort
// ("Sort1,0;" without one). The older form named custom field columns "c"
// and their ordinal among the definitions not deleted; it is converted.
//
// Commands whose dialogs are not part of the client (Rollback, Track
// Changes, the code review, issue-tracker and label listing commands) stay
// disabled while no opener is set for them.
#pragma once

#include <QList>
#include <QModelIndex>
#include <array>
#include <functional>
#include <memory>

#include "gui/panes/history/CMOXAbstractHistoryPane.h"
#include "records/CMOXZQDbConfigSecurityMapping.h"

class QAbstractItemView;
class CMOXActions;
class CMOXCustomFieldList;
class CMOXBranch;
class CMOXEvent;
class CMOXEventList;
class CMOXHistoryEventsModel;
class CMOXHistoryEventsModelItem;
class CMOXHistorySortFilterModel;
class CMOXPopupMenu;
class CMOXFileHistory;
class CZQFile;
struct structDiffReportOptions;
class QAction;
class QPushButton;

class CMOXFileHistoryPane : public CMOXAbstractHistoryPane {
    Q_OBJECT

public:
    // The commands of other parts of the client, run for the pane's
    // selection; without one its button and action stay disabled.
    using Command = std::function<bool(CMOXFileHistoryPane&)>;
    enum OpenerKind {
        kOpenerRollback,
        kOpenerTrackChanges,
        kOpenerAddToCodeReview,
        kOpenerReviewChanges,
        kOpenerViewCodeReviews,
        kOpenerAttachToDefect,
        kOpenerViewDefect,
        kOpenerShowLabel,
        kOpenerCount
    };
    static void SetOpener(OpenerKind kind, Command command);
    static bool HasOpener(OpenerKind kind);
    // What those commands read of the pane (CMOXFileHistoryPaneLinks.cpp):
    // a row's event and history response (null for none), the record of
    // the branch the item is on (null when unknown), the item's name, and
    // the branch of the version Show Labels showed last, which View Code
    // Reviews lists on.
    static const CMOXEvent* EventAt(const QModelIndex& index);
    static const CMOXFileHistory* ResponseAt(const QModelIndex& index);
    std::unique_ptr<CMOXBranch> FindPaneBranch() const;
    const CZQString& GetItemName() const { return m_itemName; }
    CZQString& EventBranch() { return m_eventBranch; }
    // A command changed the server, not the history: the pane counts a
    // change and says so, without fetching the history again.
    void ChangeMadeElsewhere();

    CMOXFileHistoryPane(CMOXClientDoc* doc, QWidget* parent, bool changesAllowed, bool hideDifferencesReport,
                        bool selectVersions, bool selectOneVersion);
    ~CMOXFileHistoryPane() override;

    bool SetItemToHistory(const CZQString& branch, bool expandParentBranch, CMOXFileListObj* repository,
                          CMOXFileListObj* item) override;
    // With a history fetched elsewhere (taken); null asks the server.
    virtual bool SetItemToHistory(const CZQString& branch, bool expandParentBranch, const CMOXFileListObj* repository,
                                  const CMOXFileListObj* item, CMOXFileHistory* response);
    virtual void ClearItemToHistory();
    // A failed load empties the list and keeps the branch and file fields.
    bool GetHistoryToPane(bool sortAfterLoad, CMOXFileHistory* response);
    CMOXEvent* GetEventDetailsForIndex(const QModelIndex& index, CZQString& fullPath, CZQString& branch) override;

    CZQString GetColumnState() override;
    void SetColumnState(const CZQString& state) override;
    void SaveColumnState() override;
    void RestoreColumnState() override;
    void ConvertSavedColumnSettingsFrom5to2008(const CZQString& state);
    void UpdateCustomContextMenuForHeader();
    void BuildCustomContextMenuForHeader();

    bool WereChangesMade() const override { return m_changesMade; }
    bool PreSelectForChangelistEvent(const CZQString& changelist, const CZQString& version) override;
    bool PreSelectEvent(uint32_t eventId) override;
    uint32_t GetFromVersion() override { return static_cast<uint32_t>(m_fromVersion); }
    // Track Changes keeps the from version it worked out.
    void SetFromVersion(uint32_t version) { m_fromVersion = static_cast<int>(version); }
    uint32_t GetToVersion() override { return static_cast<uint32_t>(m_toVersion); }
    void SelectInitialEvent() override;
    void InitializeCtrls() override;
    // A wheel turned over a watched object goes to the pane's own wheel
    // handling and stops there; every other event passes on.
    bool eventFilter(QObject* watched, QEvent* event) override;

    void SaveState(CMOXEventList& selected, CMOXEventList& expanded, CMOXEvent*& current);
    void RestoreState(CMOXEventList& selected, CMOXEventList& expanded, CMOXEvent*& current);
    void UpdateFilterList();
    void UpdateHistoryWithFilters();
    void FetchChildItemHistoryForIndexRecursively(const QModelIndex& index);
    void UpdateThumbnailsSetting();
    void FreeDiffReportFile();
    // The report file of the last differences report (the pane owns it).
    void SetDiffReportFile(CZQFile* file);
    CZQFile* GetDiffReportFile() const { return m_diffReportFile; }

    CMOXHistoryEventsModel* GetEventsModel() const { return m_eventsModel; }
    CMOXHistorySortFilterModel* GetSortFilterModel() const { return m_sortFilterModel; }
    CMOXActions* GetActions() const { return m_actions.get(); }
    CMOXActions* GetHeaderActions() const { return m_headerActions.get(); }
    CMOXPopupMenu* GetHeaderMenu() const { return m_headerMenu; }
    CMOXPopupMenu* GetContextMenu() const { return m_contextMenu; }
    // The selected rows (column 0 of the proxy), top first.
    QModelIndexList SelectedRows() const;
    bool IsSelectVersionsMode() const { return m_selectVersions; }
    bool IsDifferencesReportHidden() const { return m_hideDifferencesReport; }
    // The list alone, for a host that shows the item itself (the file
    // details pane): no item fields, filters or command buttons; the
    // commands stay on the list's right-click menu.
    void SetListOnly();
    // At least the pane's least width, and what its rows of fields need (the
    // additional events box with its whole text, say).
    QSize minimumSizeHint() const override;
    int GetItemVersion() const { return m_itemVersion; }
    const CZQString& GetMainline() const { return m_mainline; }
    // The after-change steps of a command that changed the server.
    void ChangesMade();
    // Appends ten blanks and the button's shortcut (as the platform writes
    // it) to its tool tip; nothing for a null button.
    static void UpdateButtonToolTipWithShortcut(QPushButton* button);

    // The differences report (CMOXFileHistoryPaneReport.cpp): one pair's
    // differences appended to the report file (false after a message when
    // the server or the file failed; found set when there were some), the
    // preview of the file (removed afterwards), and the file handed over.
    bool AddDiffInfoIntoReport(const CZQString& firstVersion, const CZQString& firstBranch,
                               const CZQString& secondVersion, const CZQString& secondBranch,
                               const CZQString& fullPath, const structDiffReportOptions& options, bool* found);
    void ShowDifferencesReport();
    CZQFile* StealDiffReportFile(short& fileType);

signals:
    void signalChangeMade();
    void signalReportDiff();
    void signalCustomFieldDefinitionsChanged(const CMOXCustomFieldList* definitions);

public slots:
    // The Attach To button and command named after the tracker the server
    // uses now (hosts connect the main window's signalUpdateIssueTrackingInfo).
    void slotUpdateIssueTrackingInfo();
    void slotUpdateButtonEnables() override;
    void slotThumbnailsClicked() override;
    void slotAddToCodeReview() override;
    void slotAttachToDefect() override;
    void slotCheckOut() override;
    void slotCreateLabel() override;
    void slotDetails() override;
    void slotDifferences() override;
    void slotDifferencesReport() override;
    void slotEditFile() override;
    void slotGet() override;
    void slotReviewChanges() override;
    void slotRollbackFile() override;
    void slotSetState() override;
    void slotShowLabel() override;
    void slotTrackChanges() override;
    void slotViewChangelist() override;
    void slotViewCodeReviews() override;
    void slotViewDefect() override;
    void slotViewFile() override;
    void slotFilterByUserChanged() override;
    void slotFilterByActionChanged() override;
    void slotAdditionalEventsChanged() override;
    void slotUpdateHistoryWithFilters();
    void slotFetchChildItemHistoryForIndex(const QModelIndex& index);
    void slotAboutToExpandRecursively(const QModelIndex& index);
    void slotNeedToDownloadThumbnails(const CMOXHistoryEventsModelItem* item);
    void slotContextMenuHeader(const QPoint& position);
    void slotCustomColumnActionClicked(QAction* action);
    void slotContextMenuDetails(const QPoint& position);
    void slotContextMenuThumbnails(const QPoint& position);
    void slotSaveColumnState() { SaveColumnState(); }
    void slotRestoreColumnState() { RestoreColumnState(); }

public:
    // Hides the custom-field columns, State, Branch Version and Label, the
    // sort handed on (FindNewSortColumn) when it was on one of them.
    void HideCFAndWorkflowColumnsForRepoHistory();
    // Hides Label and the branch and file name columns (5, 7 to 11), for
    // repository history State (12) too; the others stay as they are.
    void HideNonDefaultPremadeColumns();
    // Sorts by the column at the first display position, in the same order.
    void FindNewSortColumn();

private:
    static std::array<Command, kOpenerCount>& Openers();

    struct CommandLook {
        QPushButton* button;
        QAction* action;
    };
    QList<CommandLook> Commands() const;
    void SelectRowForContextMenu(QAbstractItemView& view, const QPoint& position);
    void ArrangeForRepository();
    void ArrangeForFile();
    void HideAllButTheList();
    void Resort();
    void SetupShortcuts();
    // The first selected row with an event and a history response.
    bool FirstRow(bool topOnly, const CMOXEvent*& event, const CMOXFileHistory*& response) const;
    int ResolveColumn(const QString& part, bool& ok) const;
    bool CanUserCheckOutFile() const;
    bool CanUserRollbackFile() const;
    // The history's branch is known, not frozen, and the user may check
    // files in and out there.
    bool MayChangeFilesOnBranch() const;
    // View Attached for the row: its button and action.
    void EnableViewDefectButton(const QModelIndex& index);
    // Set State's rule: the repository's workflow is one the connection knows.
    bool WorkflowAllowsStates() const;
    bool HasRight(uint32_t command, uint32_t branchId) const;
    bool WriteToDiffReport(const CZQString& text);

    CMOXHistoryEventsModel* m_eventsModel;
    CMOXHistorySortFilterModel* m_sortFilterModel;
    std::unique_ptr<CMOXActions> m_headerActions;
    CMOXPopupMenu* m_headerMenu = nullptr;
    CMOXPopupMenu* m_customFieldsMenu = nullptr;
    CMOXPopupMenu* m_deletedFieldsMenu = nullptr;  // within the custom fields menu
    CMOXPopupMenu* m_contextMenu = nullptr;
    // The window's command group: this window owns the table and its commands.
    std::unique_ptr<CMOXActions> m_actions;
    bool m_changesMade = false;
    bool m_changesAllowed;
    bool m_checkoutDone = false;
    int m_itemVersion = 0;
    CZQFile* m_diffReportFile = nullptr;
    bool m_hideDifferencesReport;
    bool m_listOnly = false;
    CZQString m_itemName;
    CZQString m_eventBranch;
    CZQString m_mainline;
    bool m_selectVersions;
    bool m_selectOneVersion;
    int m_fromVersion = -1;
    int m_toVersion = -1;
    // The user's issue-tracker rights per connection and item kind, asked
    // for once by View Attached.
    CMOXZQDbConfigSecurityMappingList m_securityCache;
};
