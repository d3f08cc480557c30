// CMOXAbstractHistoryPane: the base of the file and repository history
// panes. It owns the form "History", gives it its static setup and wires
// every control to a virtual slot that does nothing here; the derived panes
// load the history, override the slots they support and show, hide or
// disable the rest. It keeps the facts of the shown item that both panes
// share and saves and restores the user and action filters as one pair.
//
// A derived pane's constructor calls InitializeCtrls (its own, which runs
// this one first); this constructor does not.
#pragma once

#include <QModelIndex>
#include <QString>
#include <QWidget>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/panes/history/UiHistory.h"

class CMOXClientDoc;
class CMOXEvent;
class CMOXFileListObj;
class QLabel;

class CMOXAbstractHistoryPane : public QWidget, public Ui::History {
    Q_OBJECT

public:
    // The display text of the action filter's entry of value 0.
    static const QString& FileContentsChangedText();

    CMOXAbstractHistoryPane(QWidget* parent, CMOXClientDoc* clientDoc);
    ~CMOXAbstractHistoryPane() override;

    virtual void SetIsHistoryOfRemovedItem(bool removed) { m_bIsHistoryOfRemovedItem = removed; }
    // A file of a snapshot branch: its history on the parent branch is
    // expanded after the next load.
    void SetExpandParentBranch(bool expand) { m_bExpandParentBranch = expand; }
    CMOXClientDoc* GetClientDoc() const { return m_pClientDoc; }
    const CZQString& GetBranchText() const { return m_strBranch; }
    const CZQString& GetItemPathText() const { return m_strItemPath; }
    // Selects the user item showing userText (appended when missing and not
    // empty) and the action item carrying actionValue (a missing event type
    // above 0 is appended under its filter description; 0 selects "File
    // contents changed" by its text; a missing value below 0 changes
    // nothing). Signals are not blocked.
    virtual void RestoreFilterState(const CZQString& userText, int actionValue);
    // The user combo's text and the current action item's value (0 when
    // none is current).
    virtual void GetFilterState(CZQString& userText, int& actionValue);
    virtual bool SetItemToHistory(const CZQString& branch, bool isSnapshotBranch, CMOXFileListObj* repository,
                                  CMOXFileListObj* file) = 0;
    // The event shown at the index (null: none) with its file's full path
    // and its branch.
    virtual CMOXEvent* GetEventDetailsForIndex(const QModelIndex& index, CZQString& fullPath,
                                               CZQString& branch) = 0;
    virtual void SaveColumnState() = 0;
    virtual CZQString GetColumnState() = 0;
    virtual void RestoreColumnState() = 0;
    virtual void SetColumnState(const CZQString& state) = 0;
    virtual bool WereChangesMade() const { return false; }
    virtual bool PreSelectForChangelistEvent(const CZQString&, const CZQString&) { return false; }
    virtual bool PreSelectEvent(uint32_t) { return false; }
    virtual uint32_t GetFromVersion() { return 0; }
    virtual uint32_t GetToVersion() { return 0; }
    // Selects the details tree's first row, if it has one.
    virtual void SelectInitialEvent();

public slots:
    virtual void SlotFetchHistory() {}
    virtual void slotUpdateButtonEnables() {}
    virtual void slotFilterByDateToggled(bool) {}
    virtual void slotIncludeFileHistoryToggled(bool) {}
    virtual void slotListRecursivelyToggled(bool) {}
    virtual void slotThumbnailsClicked() {}
    virtual void slotSelectVersionClicked() {}
    virtual void slotCloseClicked() {}
    virtual void slotAddToCodeReview() {}
    virtual void slotAttachToDefect() {}
    virtual void slotCheckOut() {}
    virtual void slotCreateLabel() {}
    virtual void slotDetails() {}
    virtual void slotDifferences() {}
    virtual void slotDifferencesReport() {}
    virtual void slotEditFile() {}
    virtual void slotGet() {}
    virtual void slotReviewChanges() {}
    virtual void slotRollbackFile() {}
    virtual void slotSetState() {}
    virtual void slotShowLabel() {}
    virtual void slotTrackChanges() {}
    virtual void slotViewChangelist() {}
    virtual void slotViewCodeReviews() {}
    virtual void slotViewDefect() {}
    virtual void slotViewFile() {}
    virtual void slotFileHistory() {}
    virtual void slotFilterByDtChanged() {}
    virtual void slotFilterByUserChanged() {}
    virtual void slotFilterByActionChanged() {}
    virtual void slotAdditionalEventsChanged() {}

public:
    // The static setup of the form and its connections.
    virtual void InitializeCtrls();

    // The pane's own line above the list: why the list is empty after a
    // load that failed (of one outage only the first failure is boxed, so an
    // empty list would otherwise say nothing); hidden after a load that
    // succeeded.
    QLabel* m_labelFailure = nullptr;

protected:
    // Tells how the last load ended in the pane's line (the prefix and the
    // status's own text, as its box words it; hidden for success).
    void TellLoadResult(const CZQString& prefix, const CMOXResult& result);

    // The handlers of the history group: the version commands reach this
    // pane's virtual slots, as a derived pane overrides them.
    CMOXActions::Handlers HistoryHandlers();

    CMOXClientDoc* m_pClientDoc;
    CZQString m_strBranch;
    CZQString m_strItemPath;
    bool m_bIsFile = true;
    bool m_bIsHistoryOfRemovedItem = false;
    bool m_bIsSnapshotBranch = false;
    bool m_bExpandParentBranch = false;

private:
    void WireControls();
};
