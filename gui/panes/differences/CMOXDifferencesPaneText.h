// CMOXDifferencesPaneText: two versions of a text file and their
// differences, or one version alone, in four view modes on a stack of pages:
// side by side and top over bottom (one page of two split views scrolled in
// step), combined (the new text with the removed lines struck out) and
// simple (one version without marks). The host (the code review file pane)
// gives it the document, fills its version pickers and asks it to load a
// branch file version, a branch file's differences or a code review file's
// differences; the pane reports the user's picks through its signals and
// the host loads again.
//
// The code review hooks: the host hands the pane each comment with its
// marker text (AddCommentInfo, after ClearCommentInfo; RefreshCommentIndicators
// repaints), and the pane puts the marker in the views that show the
// comment's side (up to the left version in the old view, later ones in the
// new view, every one in the combined and simple views), the comment's range
// where the view shows the very version it was made on. Marker clicks come
// back with the version of the view clicked; "Add Comment..." of each view
// comes back as its own signal.
//
// Only the page shown is filled on a load; another page is filled from the
// held differences the first time it is shown. The view mode a user picks
// is kept in the document's "DefaultViewModeDifferencesText".
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include <memory>

#include "foundation/text/CZQString.h"
#include "records/CMOXGenerateEdScript.h"

class CMOXActions;
class CMOXClientDoc;
class CMOXCodeReviewComment;
class CMOXCodeReviewFile;
class CMOXCodeReviewFileVersionListController;
class CMOXCodeReviewTextEdit;
class CMOXContentDifferenceList;
class CMOXDifferencesTextView;
class CMOXFileListObj;
class CMOXPopupMenu;
class CVRQSearchLineEdit;
class QAbstractItemView;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;

// The handlers of the text comparison pane's Options menu: the pane's host
// receives the commands (InitDifferenceOptions) and applies each change to
// the pane.
class CMOXDifferenceOptionsReceiver {
public:
    virtual ~CMOXDifferenceOptionsReceiver() = default;
    virtual void slotShowDifferencesNotInReviewToggled(bool on) = 0;
    virtual void slotIgnoreCaseToggled(bool on) = 0;
    virtual void slotIgnoreWSToggled(bool on) = 0;
    virtual void slotIgnoreWSAmountToggled(bool on) = 0;
    // The chosen command's data: 0 normal, 1 minimal, 2 fast.
    virtual void slotDiffAlgorithmChanged(QAction* action) = 0;
    virtual void slotSyntaxHighlightToggled(bool on) = 0;
    virtual void slotSelectFont(bool) = 0;
    virtual void slotSetTabWidth(bool) = 0;
};

class CMOXDifferencesPaneText : public QWidget {
    Q_OBJECT

public:
    enum ViewMode { kSideBySide = 0, kTopOverBottom = 1, kCombined = 2, kSimple = 3 };

    explicit CMOXDifferencesPaneText(QWidget* parent = nullptr);
    ~CMOXDifferencesPaneText() override;

    // Applies the document's remembered view mode (without writing it back).
    void SetClientDoc(CMOXClientDoc* doc);
    // Stores the difference options and builds the Options menu on the
    // pane's own command table, its commands connected to the receiver's
    // handlers (the host's slots, which call this pane back). A receiver
    // that is null or no CMOXDifferenceOptionsReceiver leaves the commands
    // unconnected (and disabled).
    void InitDifferenceOptions(int algorithm, bool ignoreCase, bool ignoreWhiteSpace, bool ignoreWhiteSpaceAmount,
                               QObject* receiver);
    int GetTabWidth() const { return m_tabWidth; }
    void SetTabWidth(int width);
    void SetFont(const QFont& font);
    void SetSyntaxHighlighting(bool on);
    void SetSimpleViewOnly(bool simpleOnly);

    bool SetBranchFileToPane(QWidget* parent, unsigned int branchId, const CMOXFileListObj& file,
                             bool viewUnaddressedComments, CZQString& version);
    bool SetBranchFileDifferencesToPane(QWidget* parent, unsigned int branchId, const CMOXFileListObj& file,
                                        CZQString& fromVersion, CZQString& toVersion);
    bool SetCodeReviewFileToPane(QWidget* parent, const CMOXCodeReviewFile& file, CZQString& fromVersion,
                                 CZQString& toVersion);
    // The five version boxes list the controller's versions (not owned).
    void SetVersionController(CMOXCodeReviewFileVersionListController* controller);
    // The simple layout's box lists only the versions with unaddressed
    // comments and the newest one.
    void SetIsViewUnaddressedComments(bool on);
    // Selects the versions in the pickers without a signalVersionsChanged.
    void SetSelectedVersions(const CZQString& from, const CZQString& to);

    // The host's call: shows the mode without storing it in the document.
    void SetViewMode(int mode);
    int GetViewMode() const { return m_viewMode; }
    // Lines and columns 1-based; lines 0 and 0 with columns 1 and 1 mark the
    // whole file. With mapFromContentLines, lines are file lines.
    // Also marks the lines as the selected range in the margins of the
    // combined and simple views and of the old view (a range on the from
    // version) or the new view.
    void SetCursorSelection(unsigned startLine, unsigned startColumn, unsigned endLine, unsigned endColumn,
                            unsigned version, bool mapFromContentLines);
    // The selected-range marks of the four views cleared.
    void ClearCursorSelection();

    // ---- code review comments ----
    // "Add Comment..." offered in the context menus of the old, new and
    // combined views (the simple view's stays as it is).
    void SetShowAddCommentAction(bool show);
    // "Add Comment..." of all four views enabled or not.
    void SetAddCommentEnabled(bool enabled);
    // One comment's marker, with its tool tip (rich text, escaped by the host).
    void AddCommentInfo(const CMOXCodeReviewComment& comment, const QString& tooltip);
    // Every marker, comment range and selected range of the four views.
    void ClearCommentInfo();
    // The markers repainted, the version boxes refreshed.
    void RefreshCommentIndicators();

    void SetShowDifferencesNotInReview(bool show);
    void SetForceShowDifferencesNotInReview(bool force);
    void SetDiffAlgorithm(int algorithm);
    void SetIgnoreCaseDifferences(bool ignore);
    void SetIgnoreWhitespaceDifferences(bool ignore);
    void SetIgnoreWhitespaceAmountDifferences(bool ignore);
    const structEdScriptGenOptions& GetDifferenceOptions() const { return m_options; }

    void PrepareCurrentFindTextHighlighting(CMOXDifferencesTextView* view);
    void Find(bool forward);
    // The next refresh of the find highlighting leaves the cursors where they are.
    void SetKeepCursor(bool keep) { m_keepCursor = keep; }

    CMOXDifferencesTextView* GetCurrentView() const { return m_currentView; }
    CMOXContentDifferenceList* GetContentDifferences() const { return m_list; }
    const CZQString& GetFullPath() const { return m_fullPath; }

    // The form.
    QPushButton* m_buttonPrevChange = nullptr;
    QPushButton* m_buttonNextChange = nullptr;
    QPushButton* m_buttonShowSideBySide = nullptr;
    QPushButton* m_buttonShowTopOverBottom = nullptr;
    QPushButton* m_buttonShowCombined = nullptr;
    QFrame* m_line1 = nullptr;
    QPushButton* m_buttonShowSimple = nullptr;
    QPushButton* m_pOptionsButton = nullptr;
    CVRQSearchLineEdit* m_editFind = nullptr;
    QPushButton* m_buttonFind = nullptr;
    QStackedWidget* m_stackViewMode = nullptr;
    QWidget* m_pageSplitDiff = nullptr;
    QWidget* m_pageCombinedDiff = nullptr;
    QWidget* m_pageSimpleView = nullptr;
    QSplitter* m_splitterText = nullptr;
    QLabel* m_labelFilePath = nullptr;
    QLabel* m_labelLeftVersion = nullptr;
    QComboBox* m_comboLeftVersion = nullptr;
    CMOXDifferencesTextView* m_editOldVersion = nullptr;
    QLabel* m_labelRightVersion = nullptr;
    QComboBox* m_comboRightVersion = nullptr;
    CMOXDifferencesTextView* m_editNewVersion = nullptr;
    QLabel* m_labelFilePathCombined = nullptr;
    QLabel* m_labelCombinedFromVersion = nullptr;
    QComboBox* m_comboCombinedFromVersion = nullptr;
    QLabel* m_labelCombinedToVersion = nullptr;
    QComboBox* m_comboCombinedToVersion = nullptr;
    CMOXDifferencesTextView* m_editCombinedDiff = nullptr;
    QLabel* m_labelFilePathSimple = nullptr;
    QLabel* m_labelSimpleVersion = nullptr;
    QComboBox* m_comboSimpleVersion = nullptr;
    CMOXDifferencesTextView* m_editSimpleView = nullptr;

    CMOXActions* GetActions() const { return m_actions.get(); }
    CMOXPopupMenu* GetOptionsMenu() const { return m_optionsMenu; }

signals:
    void signalAddCommentOld();
    void signalAddCommentNew();
    void signalAddCommentCombined();
    void signalAddCommentSimple();
    void signalChangeSelectionChanged(unsigned int line);
    // The marker's line and the version of the view clicked (the left
    // picker's for the old view, the right picker's for the others).
    void signalCommentIconClicked(unsigned int line, unsigned int version);
    void signalCommentIconDoubleClicked(unsigned int line);
    void signalCommentIconRightClicked(unsigned int line, unsigned int version, const QPoint& globalPoint);
    void signalVersionViewNeedsRefresh(QAbstractItemView* view);
    void signalVersionsChanged(unsigned int from, unsigned int to);
    void signalViewModeChanged(short mode);

public slots:
    void slotShowSideBySideClicked();
    void slotShowTopOverBottomClicked();
    void slotShowCombinedClicked();
    void slotShowSimpleClicked();
    void slotScrolledVerticalOld(int value);
    void slotScrolledHorizontalOld(int value);
    void slotScrolledVerticalNew(int value);
    void slotScrolledHorizontalNew(int value);
    void slotCursorPositionChangedOld();
    void slotCursorPositionChangedNew();
    void slotUpdateNextButtonEnabling();
    void slotFind();
    void slotFindTextChanged();
    void slotPreviousChange();
    void slotNextChange();
    void slotSplitVersionsChanged();
    void slotCombinedVersionsChanged();
    void slotSimpleVersionChanged();
    void slotFromCommentIconClicked(unsigned int line);
    void slotToCommentIconClicked(unsigned int line);
    void slotCommentIconDoubleClicked(unsigned int line);
    void slotFromCommentIconRightClicked(unsigned int line, const QPoint& globalPoint);
    void slotToCommentIconRightClicked(unsigned int line, const QPoint& globalPoint);


protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The next or previous change from the current view's cursor, shown
    // selected in the new version's view; nothing where there is none.
    void GoToChange(bool next);
    void BuildForm();
    void Connect();
    void ConnectPickers(bool on);
    // Applies a mode: page, orientation, button, current view.
    void ApplyViewMode(int mode);
    // A user's pick: applies, stores and fills the page on its first show.
    void ShowModeByUser(int mode);
    bool& FilledFlagOf(int mode);
    void FillCurrentPageIfNeeded();
    void SetOptionEntriesEnabled(bool enabled);
    // The four views as the review views they are.
    CMOXCodeReviewTextEdit* ReviewView(CMOXDifferencesTextView* view) const;
    unsigned LeftVersion() const;
    unsigned RightVersion() const;
    void SetFullPath(const CZQString& folder, const CZQString& name);
    void ElideLabels(double splitExtra, double otherExtra);
    void SyncOtherSplitView(CMOXDifferencesTextView* from);
    bool IsOldViewTarget(unsigned version, bool wholeFile) const;
    bool ShowFlag() const { return m_showNotInReview || m_forceShowNotInReview; }
    bool FindInView(CMOXDifferencesTextView* view, bool forward, bool fromEdge);
    void EmitVersionsChanged();

    bool m_splitFilled = false;
    bool m_combinedFilled = false;
    bool m_simpleFilled = false;
    int m_viewMode = kSideBySide;
    std::unique_ptr<CMOXCodeReviewFile> m_reviewFile;
    uint32_t m_branchId = 0xFFFFFFFFu;
    int16_t m_fileType = -1;
    CMOXClientDoc* m_doc = nullptr;
    CZQString m_fullPath;
    CMOXContentDifferenceList* m_list = nullptr;
    bool m_showNotInReview = false;
    bool m_forceShowNotInReview = false;
    structEdScriptGenOptions m_options;
    int m_highlight = 0;
    int m_tabWidth = 8;
    // The window's command group: this window owns the table and its commands.
    std::unique_ptr<CMOXActions> m_actions;
    CMOXPopupMenu* m_optionsMenu = nullptr;
    CMOXDifferencesTextView* m_currentView = nullptr;
    bool m_keepCursor = false;
    bool m_pickersConnected = false;
};
