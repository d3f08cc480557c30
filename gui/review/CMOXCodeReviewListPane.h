// CMOXCodeReviewListPane: the code reviews of one mainline as a tree (each
// review expands to its files), with a mainline chooser, a filter chooser
// (the built-in review filters, an advanced find and its result), a search
// field, a column of command buttons and a report box. Its hosts are the
// code review list windows and the code review list dialogs, which hide
// what they do not need.
//
// The pane holds no review data: its tree is registered with the
// connection's code review list controller, which gives it a review list
// proxy over the shared list model. The pane steers that proxy (mainline,
// named filter, search) and reads the selection back through it. A mainline
// pane lists a mainline under a chosen filter; a file pane lists the reviews
// holding one file (version), through a filter of its own whose results go
// into the view's own list.
//
// The built-in filters belong to the cache manager (the pane keeps its share
// of their list); only the filter behind "Find results" belongs to the pane.
// A command first checks its own button: a hidden or disabled option does
// nothing, even when its menu action fires. Without a document the pane
// shows nothing and every command stays disabled.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/document/MOXOpeners.h"
#include "records/CMOXCodeReview.h"

class CAdvDynamicArray;
class CMOXActions;
class CMOXBranch;
class CMOXBranchComboBox;
class CMOXClientDoc;
class CMOXCodeReviewListSortFilterProxyModel;
class CMOXComboBox;
class CMOXCommonBranchRepoFileViewController;
class CMOXFileList;
class CMOXFileListObj;
class CMOXNamedFilter;
class CMOXNamedFilterList;
class CMOXPopupMenu;
class CMOXTreeView;
class CVRQSearchLineEdit;
class CZQFile;
class QAction;
class QFrame;
class QGroupBox;
class QItemSelection;
class QLabel;
class QMimeData;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QSpacerItem;
class QGridLayout;

// The form "CodeReviewListPane", built in code in the manner of a generated
// form.
class Ui_CodeReviewListPane {
public:
    void setupUi(QWidget* pane);

    QGridLayout* m_gridLayout = nullptr;
    QFrame* m_frameFilters = nullptr;
    QLabel* m_labelMainline = nullptr;
    CMOXBranchComboBox* m_comboMainline = nullptr;
    QSpacerItem* m_spacerFilters = nullptr;
    QLabel* m_labelFilter = nullptr;
    CMOXComboBox* m_comboFilter = nullptr;
    CVRQSearchLineEdit* m_editFind = nullptr;
    CMOXTreeView* m_treeviewCodeReviews = nullptr;
    QFrame* m_frameButtons = nullptr;
    QPushButton* m_buttonCreateReview = nullptr;
    QPushButton* m_buttonAddFiles = nullptr;
    QPushButton* m_buttonOpenReview = nullptr;
    QPushButton* m_buttonStartReview = nullptr;
    QPushButton* m_buttonDelete = nullptr;
    QFrame* m_frameSelectCancel = nullptr;
    QPushButton* m_buttonSelect = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    QGroupBox* m_groupReportOn = nullptr;
    QPushButton* m_buttonReportOn = nullptr;
    QRadioButton* m_radioAllReviews = nullptr;
    QRadioButton* m_radioSelectedReviews = nullptr;
    QSpacerItem* m_spacerReport = nullptr;
};

// The dialogs of the review list's commands that other parts of the client
// provide (MOXOpeners); a command whose dialog is not installed does nothing.
// Each answers whether the dialog was accepted.

// The start dialog for the review.
struct CMOXCodeReviewStartOpener
    : MOXOpenerKind<bool(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                         const CMOXCodeReview& review)> {};
// Adding the files of a changelist, label or tracker item to the review (or
// to one chosen in the dialog when null).
struct CMOXCodeReviewAddContainerOpener
    : MOXOpenerKind<bool(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                         const CMOXCodeReview* review)> {};
// Adding dropped files (or one dropped repository when the list holds just
// that) of the branch to the review.
struct CMOXCodeReviewAddItemsOpener
    : MOXOpenerKind<bool(QWidget* parent, CMOXClientDoc* doc, const CMOXBranch& branch, const CMOXFileList& items,
                         uint32_t reviewID)> {};
// The report dialog; an accepted dialog may hand back the report file it
// wrote, which the caller then owns.
struct CMOXCodeReviewReportOpener
    : MOXOpenerKind<bool(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                         const CMOXCodeReviewListShared& reviews, const CAdvDynamicArray& fileIDs,
                         const CAdvDynamicArray& fileReviewIDs, CZQFile*& report)> {};
// Shows a report file, taking it over; false leaves it to the caller.
struct CMOXCodeReviewReportDisplay : MOXOpenerKind<bool(CMOXClientDoc* doc, CZQFile* report)> {};
// The advanced find: preset from the filter in use (or none), a new filter
// the caller owns when accepted, or null.
struct CMOXCodeReviewFindOpener
    : MOXOpenerKind<CMOXNamedFilter*(QWidget* parent, CMOXClientDoc* doc, const CMOXNamedFilter* current)> {};

class CMOXCodeReviewListPane : public QWidget, public Ui_CodeReviewListPane {
    Q_OBJECT

public:
    static constexpr uint32_t kNoID = 0xFFFFFFFFu;

    // A mainline pane (filter record id: the built-in filter to start with).
    CMOXCodeReviewListPane(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline, uint32_t filterID);
    // A file pane: the reviews holding the file (the version, when a number
    // above 0).
    CMOXCodeReviewListPane(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline, const CZQString& branch,
                           const CMOXFileListObj& file, const CZQString& version);
    ~CMOXCodeReviewListPane() override;

    CMOXClientDoc* GetClientDoc() const { return m_doc; }
    CMOXCodeReviewListSortFilterProxyModel* GetProxy() const;

    // ---- for the hosts ----
    CZQString GetMainlineName() const;
    bool SelectMainline(const CZQString& mainline);
    // The next-to-last filter entry ("All reviews", or "Find results" while
    // it exists).
    void SelectFilterAllReviews();
    uint32_t GetCurrentFilterID() const;
    uint32_t GetFileID() const { return m_fileID; }
    // With a file: the pane lists that file (and version); without one: the
    // pane is a mainline pane.
    bool IsViewCodeReviewsForFile(const CZQString& mainline, const CZQString& branch, const CMOXFileListObj* file,
                                  const CZQString& version) const;
    bool IsCodeReviewListEmpty() const;
    void RefreshView();
    // The host closes: the pane lets go of the mainline and filter signals.
    void ViewIsClosed();
    CZQString GetColumnSettingsInSaveFormat() const;
    void SetColumnSettingsFromSaveFormat(const CZQString& text);
    void HideCreateReviewOption();
    void HideOpenReviewOption();
    void HideStartReviewOption();
    void HideDeleteOption();
    void HideAddFilesOption();
    void HideReportOnOption();
    void SetFileActivationEnabled(bool on) { m_fileActivation = on; }

    // ---- the selection, read through the proxy ----
    // The first selected review row's review (does not check that it is the
    // only one).
    CMOXCodeReview* GetSingleSelectedCodeReview() const;
    bool GetSelectedCodeReviewID(CZQString& mainline, uint32_t& reviewID) const;
    void GetSelectedCodeReviews(CMOXCodeReviewListShared& reviews) const;
    // The files of one review: the selected file rows, or, when the review's
    // own row is selected (and nothing of another review), all its loaded
    // files with wholeReview set (none without). Null when the selection
    // spans reviews.
    CMOXCodeReview* GetSelectedCodeReviewFiles(CMOXCodeReviewFileListShared& files, bool wholeReview) const;
    void GetCodeReviewCounts(int& total, int& unapproved) const;
    void PopulateSelectedData(CZQString& mainline, uint32_t& reviewID, uint32_t& branchFileID) const;
    CZQString GetSelectionName() const;
    void SetSelectedCodeReviewByID(const CZQString& mainline, uint32_t reviewID, bool report);
    void SetSelectedFileForCodeReviewID(const CZQString& mainline, uint32_t reviewID, uint32_t branchFileID);
    // What the report dialog is given: every shown review, or the selected
    // reviews and files (a file's review stands among the reviews and the
    // review ids of files).
    void GetSelectedCodeReviewsForReportOn(bool allReviews, CMOXCodeReviewListShared& reviews,
                                           CAdvDynamicArray& fileIDs, CAdvDynamicArray& fileReviewIDs) const;

    CMOXActions* GetListActions() const { return m_listActions.get(); }
    CMOXPopupMenu* GetListMenu() const { return m_listMenu; }
    CMOXPopupMenu* GetColumnMenu() const { return m_columnMenu; }

signals:
    void signalSelect();
    void signalCancel();
    void signalViewUpdated();
    void signalGainedFocus();
    void signalLostFocus();
    void signalCodeReviewTreeGainedSelection();
    void signalCodeReviewTreeLostSelection();

public slots:
    void slotMainlineChanged();
    void slotFilterChanged(int index);
    void slotSearchTextEntered(const QString& text);
    void slotSelectionChanged();
    void slotAboutToExpandCodeReview(const QModelIndex& index);
    void slotContextMenuHeader(const QPoint& position);
    void slotContextMenuView(const QPoint& position);
    void slotCustomColumnActionClicked(QAction* action);

    // The commands (CMOXCodeReviewListPaneCommands.cpp).
    void slotOpenCodeReview();
    void slotItemDoubleClicked(const QModelIndex& index);
    void slotCreateCodeReview();
    void slotStartCodeReview();
    void slotAddFiles();
    void slotDelete();
    void slotReportOn();
    void slotDroppedData(const QMimeData* data, const QModelIndex& index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitializeCtrls(const CZQString& mainline, uint32_t filterID);
    void InitializeTree();
    void InitializeMenus();
    void ConnectControls();
    void InstallFileFilter(const CMOXFileListObj& file, const CZQString& version);
    // "Find results", or -1.
    int FindResultsEntry() const;
    // Puts the filter (owned) behind "Find results", made when missing and
    // made current; the filter of an earlier result is deleted.
    void StoreFindResults(CMOXNamedFilter* filter);
    void RemoveFindResults();
    void ViewContextChanged();
    void ResizeComboBoxControls();
    // A copy of the selected mainline the caller frees, or null.
    CMOXBranch* SelectedMainline() const;
    uint32_t CurrentUserID() const;
    bool CanUserDo(uint32_t command) const;
    // The command's button is enabled and not hidden.
    static bool Available(const QPushButton* button);
    static bool IsAuthor(const CMOXCodeReview& review, uint32_t user);
    // The selected rows that carry a record, in view order.
    QList<QModelIndex> SelectedRecordRows() const;
    CMOXCodeReview* ReviewOfRow(const QModelIndex& index) const;
    void DeleteReviews(const CMOXCodeReviewListShared& reviews, uint32_t user);
    void DeleteFiles(const CMOXCodeReview& review, const CMOXCodeReviewFileListShared& files, uint32_t user);

    CMOXClientDoc* m_doc;
    // The window's command group: this window owns the table and its commands.
    std::unique_ptr<CMOXActions> m_listActions;
    CMOXPopupMenu* m_listMenu = nullptr;
    std::unique_ptr<CMOXActions> m_headerActions;
    CMOXPopupMenu* m_columnMenu = nullptr;
    bool m_resizing = false;
    CZQString m_fileMainline;
    CZQString m_fileBranch;
    uint32_t m_fileID = kNoID;
    CZQString m_fileVersion;
    bool m_fileActivation = true;
    CMOXCommonBranchRepoFileViewController* m_branchController = nullptr;
    // Keeps the built-in filters the entries point at alive.
    std::shared_ptr<CMOXNamedFilterList> m_builtInFilters;
};

// "Cannot find a code review on the <mainline> mainline branch with ID <id>",
// with " and BranchFileID <id>" (or " and RecordID <id>") when a file id is
// given, and a full stop.
CZQString MOXCodeReviewNotFoundText(const CZQString& mainline, uint32_t reviewID, uint32_t fileID = 0xFFFFFFFFu,
                                    bool byBranchFileID = true);
