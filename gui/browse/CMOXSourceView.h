// CMOXSourceView: the source view window as its main window's action manager
// sees it: the signals with which it reports focus and selection, and the
// queries the enabling rules ask of it. The selection queries answer from
// the view's controller (none: nothing selected); the pane, page and focus
// queries are the window's own and answer "no" until it has the panes.
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/document/CVRMDIWindow.h"

class CMOXBranch;
class CMOXCommonBranchRepoFileViewController;
class CMOXFileList;
class CMOXFileListObj;
class CMOXRepoTreeModelItem;

class CMOXSourceView : public CVRMDIWindow {
    Q_OBJECT

public:
    CMOXSourceView(QWidget* parent, CMOXClientDoc* doc);

    // Null while the view has no panes.
    virtual CMOXCommonBranchRepoFileViewController* GetController() const { return nullptr; }

    // ---- selection (copies the caller owns, or null) ----
    virtual CMOXBranch* GetSelectedBranch() const;
    virtual CMOXFileListObj* GetSelectedRepo() const;
    // The controller's cached item itself (not a copy).
    virtual const CMOXFileListObj* GetCachedSelectedRepo() const;
    // Null for a top repository.
    virtual const CMOXFileListObj* GetParentOfCurrentRepository() const;
    // 0 without a controller.
    virtual int GetTopmostRepositoryChildCount() const;
    virtual CMOXRepoTreeModelItem* GetSelectedRepoModelItem() const;
    // Empties the list and fills it with copies of the selected file items
    // (repository items ahead of each run when asked); allModified, set by
    // the caller, is cleared unless every selected file is locally modified.
    // True when the list is not empty.
    virtual bool GetActiveFileSelections(CMOXFileList& list, bool withRepositories, bool* severalRepositories,
                                         bool dropSingleRepository, bool* allModified) const;
    virtual CZQString GetCurrentBranchName() const { return CZQString(); }
    // The number of selected files, with a copy of the first selected item
    // (the caller's) in first; 0 and null while the view has no file list.
    virtual int GetNumberSelectedFiles(CMOXFileListObj*& first) const;
    // A copy of the repository item the file list shows, or null.
    virtual CMOXFileListObj* GetCurrentRepositoryFromFileView() const { return nullptr; }
    // The local status text of the selected file ("current", "missing" ...).
    virtual CZQString GetCurrentSelectedFileStatusText() const { return CZQString(); }
    virtual void RefreshSelectedRepository() {}
    virtual CZQString GetMainlineBranchName() const { return CZQString(); }
    virtual bool IsMainlineBranchSelected() const { return false; }
    virtual bool IsCurrentBranchTheOnlyVisibleBranchForTheMainline() const { return false; }

    // ---- panes and pages ----
    virtual bool IsBranchTreeShown() const { return false; }
    virtual bool IsFileDetailPaneShown() const { return false; }
    // The file-list page stack shows its thumbnails page (false without one).
    virtual bool IsThumbnailsPageShown() const { return false; }
    // Keyboard focus in the branch pane, the repository tree, and anywhere
    // in the file container (the file list and its details pane).
    virtual bool BranchPaneHasFocus() const { return false; }
    virtual bool RepoTreeHasFocus() const { return false; }
    virtual bool FileContainerHasFocus() const { return false; }

signals:
    void signalGainedFocus();
    void signalLostFocus();
    void signalBranchSelectionChanged();
    void signalRepoSelectionChanged();
    void signalFileSelectionChanged();
    void signalBranchViewGainedFocus();
    void signalBranchViewLostFocus();
    void signalRepoViewGainedFocus();
    void signalRepoViewLostFocus();
    void signalFileViewGainedFocus();
    void signalFileViewLostFocus();
};
