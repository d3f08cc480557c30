// CMOXHistoryDlg: the modal dialog that shows the history of one file or
// repository in one history pane: the repository history pane for a
// repository (or no item), the file history pane for a file. Titled
// "Select Historic Versions" in select-versions mode, where the file pane's
// Select Versions accepts and the caller reads the chosen versions from the
// pane. The user and action filters the pane ends with become the
// document's defaults when the dialog is destroyed, so the next history of
// the connection starts with them.
//
// Its layout is the size only, under "FileHistoryDlg" (type 5, a file) or
// "RepoHistoryDlg" (type 7, a repository).
#pragma once

#include <functional>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXAbstractHistoryPane;
class CMOXFileListObj;
struct CMOXHistoryRequest;

class CMOXHistoryDlg : public CMOXDialog {
    Q_OBJECT

public:
    // changesAllowed, hideDifferencesReport, selectVersions and
    // selectOneVersion go to a file history pane.
    CMOXHistoryDlg(CMOXClientDoc* doc, QWidget* parent, bool changesAllowed, bool hideDifferencesReport,
                   bool selectVersions, bool selectOneVersion);
    ~CMOXHistoryDlg() override;

    // Replaces the pane by one for the item (a file) or the repository (a
    // repository item or none) and loads its history; false when nothing
    // could be loaded (the pane then shows it empty).
    bool SetItemToHistory(const CZQString& branch, bool expandParentBranch, const CMOXFileListObj* repository,
                          const CMOXFileListObj* item);
    bool SetItemToHistory(const CZQString& branch, const CMOXFileListObj* repository, const CMOXFileListObj* item) {
        return SetItemToHistory(branch, false, repository, item);
    }
    virtual bool WereChangesMade() const;
    void SetIsHistoryOfRemovedItem(bool removed);
    void SetIsHistoryOfFileInSnapshotBranch(bool snapshot);
    bool PreSelectEvent(uint32_t eventId);
    bool PreSelectForChangelistEvent(const CZQString& changelist, const CZQString& version);
    void SetHistoryColumnState(const CZQString& state);
    CZQString GetCurrentShownBranch() const;
    CZQString GetCurrentShownFile() const;
    void SaveFileHistoryFilterState(const CZQString& user, const int& event);

    CMOXAbstractHistoryPane* GetPane() const { return m_pane; }

    // Registers the dialog as the operation dialogs' history opener.
    static void RegisterAsHistoryOpener();
    // Runs the dialog for the request; whether changes were made.
    static bool Open(const CMOXHistoryRequest& request);

signals:
    void signalColumnStateChanged(const CZQString& state);

public slots:
    void slotColumnStateChanged(const CZQString& state) { emit signalColumnStateChanged(state); }

protected:
    CZQString GetF1HelpAlias() override;

private:
    void EmptyLayout();
    void InitHistoryPaneForRepo();
    void InitHistoryPaneForFile();

    CMOXAbstractHistoryPane* m_pane = nullptr;
    bool m_changesAllowed;
    bool m_hideDifferencesReport;
    bool m_selectVersions;
    bool m_selectOneVersion;
};
