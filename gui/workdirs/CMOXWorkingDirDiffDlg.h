// CMOXWorkingDirDiffDlg: the working directory comparison of one repository
// of one branch, as a tree that mirrors the repository or as a flat list of
// differences, with the filters, the recursive switch, the enabling rules of
// every action button, the view state kept across refreshes and view
// switches, and the differences report (text, comma-separated, HTML, print).
// Its actions hand the selected rows to the operation dialogs (get, add,
// check in after check-outs, shelve, remove, move, rename; differences,
// history, info) or act on the disk; an accepted one fetches the comparison
// again with the view state kept. The dialogs of parts of the client not yet
// here are reached through their openers (MOXOpeners).
// The push-to-repository dialog is this dialog under type 192.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/workdirs/CMOXFileListShared.h"

class CMOXActions;
class CMOXBranch;
class CMOXProgressDlg;
struct CMOXRecordedCheckout;
class CZQStringList;
class CMOXPopupMenu;
class CMOXFileListObj;
class CMOXProgressiveDisclosureControl;
class CMOXTreeView;
class CMOXWorkingDirDiffController;
class CMOXWorkingDirDiffModelItem;
class CMOXWorkingDirDiffSortFilterProxyModel;
class CVRQDifferencesScrollBar;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QTreeView;
class QWidget;

class CMOXWorkingDirDiffDlg : public CMOXDialog {
    Q_OBJECT

public:
    using IdMap = QMultiHash<unsigned int, unsigned int>;
    using NameMap = QMultiHash<unsigned int, QString>;
    // The rows a view shows expanded, selected and (push mode) unchecked.
    struct ViewState {
        IdMap expandedById;
        NameMap expandedByName;
        IdMap selectedReposById;
        IdMap selectedFilesById;
        NameMap selectedByName;
        IdMap uncheckedReposById;
        IdMap uncheckedFilesById;
        NameMap uncheckedByName;
    };

    // Branch and repository item may be null; the dialog keeps copies.
    CMOXWorkingDirDiffDlg(QWidget* parent, CMOXClientDoc* doc, const CMOXBranch* branch,
                          const CMOXFileListObj* repository);
    ~CMOXWorkingDirDiffDlg() override;

    // The saved layout (version 2): the size, the tree and list columns,
    // the page (0 tree, 1 list), the boxes Identical, Different contents,
    // Different timestamps, Missing locally, Missing from the server and
    // Excluded, the changelist section open, In cloaked repositories.
    // Version 1 (11 segments, no timestamps box) gives the columns, page and
    // boxes only; version 0 (10, no cloaked box either) everything it has.
    // The size and section are restored at the first show, the rest before
    // the first fetch (exec); the push dialog's boxes are its own and never
    // restored.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    virtual void InitializeControls();
    QTreeView* GetActiveView() const;
    CMOXWorkingDirDiffSortFilterProxyModel* GetActiveProxy() const;
    const CMOXFileListObj* GetSingleSelectedFile() const;
    // The selected rows with a record, top to bottom; allChanged is cleared
    // when one of them has status 0, 1, 5, 6 or above 8.
    void GetSelectedFileList(QList<CMOXWorkingDirDiffModelItem*>& items, bool* allChanged) const;
    void SaveState(ViewState& state) const;
    void RestoreState(const ViewState& state);
    // The fetch before the dialog shows; a failure is told over the opener
    // and gives false.
    bool FirstFetch(QTreeView* view);
    void ExpandRootRepoItemIfTreeViewMode();
    void UpdateDifferencesMappingFlat();
    void UpdateDifferencesMappingTree();
    void UpdateExpandCollapseButtonEnabling();
    CMOXWorkingDirDiffController* GetController() const { return m_controller.get(); }
    const CMOXBranch* GetBranch() const { return m_pBranch; }
    const CMOXFileListObj* GetRepository() const { return m_pRepository; }

    // The report of the active view, rows in view order.
    void GetListAsText(CZQString& out) const;
    void GetListAsCSV(CZQString& out) const;
    void GetListAsHTML(CZQString& out) const;
    static void BuildOutputAsTextRecursively(CZQString& out,
                                             const CMOXWorkingDirDiffSortFilterProxyModel* proxy,
                                             const QModelIndex& index);
    static void BuildOutputAsCSVRecursively(CZQString& out,
                                            const CMOXWorkingDirDiffSortFilterProxyModel* proxy,
                                            const QModelIndex& index);
    static void BuildOutputAsHTMLRecursively(CZQString& out,
                                             const CMOXWorkingDirDiffSortFilterProxyModel* proxy,
                                             const QModelIndex& index);
    // Checks out the files (the model's objects) at the versions beside
    // them, 31 requests a bundle; each file the server checks out is marked
    // checked out by this user and appended to received. Nothing is written
    // locally.
    void ProcessCheckOuts(CMOXProgressDlg* progress, const CZQStringList& versions,
                          const std::vector<CMOXFileListObj*>& files,
                          std::vector<CMOXFileListObj*>& received);
    // Sends the bundle (emptied afterwards) and marks the files it checked out.
    void ProcessCheckOutBundle(CMOXProgressDlg* progress, bool& keepPrompting,
                               std::vector<CMOXRecordedCheckout>& bundle,
                               const std::vector<CMOXFileListObj*>& files,
                               std::vector<CMOXFileListObj*>& received);

    // What Shelve takes from the selection: one repository (single), or
    // the files, among them copies made here (owned by copies) of files
    // inside folders that exist only locally.
    struct ShelveSelection {
        CMOXFileListShared files;
        CMOXFileList copies;
        std::unique_ptr<CMOXFileListObj> single;
    };
    void GetShelveSelection(ShelveSelection& selection) const;

    // Writes the report to the path in the format (1 text, 4 comma-separated,
    // else HTML); false with the save message shown when it cannot.
    bool SaveReport(const CZQString& path, int format);

    // The form.
    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelRepository = nullptr;
    QLineEdit* m_editRepository = nullptr;
    QPushButton* m_buttonToggleView = nullptr;
    QStackedWidget* m_stackViews = nullptr;
    QWidget* m_pageTreeView = nullptr;
    QWidget* m_pageFlatView = nullptr;
    CMOXTreeView* m_treeviewDifferencesTree = nullptr;
    CMOXTreeView* m_treeviewDifferencesFlat = nullptr;
    QPushButton* m_buttonDiff = nullptr;
    QPushButton* m_buttonMerge = nullptr;
    QPushButton* m_buttonView = nullptr;
    QPushButton* m_buttonHistory = nullptr;
    QPushButton* m_buttonProperties = nullptr;
    QPushButton* m_buttonGet = nullptr;
    QPushButton* m_buttonAdd = nullptr;
    QPushButton* m_buttonCheckIn = nullptr;
    QPushButton* m_buttonShelve = nullptr;
    QPushButton* m_buttonRemove = nullptr;
    QPushButton* m_buttonResolveMissing = nullptr;
    QWidget* m_widgetControlsDiff = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QPushButton* m_buttonExpandAllDiff = nullptr;
    QPushButton* m_buttonCollapseAllDiff = nullptr;
    QCheckBox* m_checkShowChanged = nullptr;
    QCheckBox* m_checkShowChangedTimestamp = nullptr;
    QCheckBox* m_checkShowIdentical = nullptr;
    QCheckBox* m_checkShowMissingLocal = nullptr;
    QCheckBox* m_checkShowMissingServer = nullptr;
    QCheckBox* m_checkShowExcluded = nullptr;
    QCheckBox* m_checkShowCloaked = nullptr;
    QWidget* m_widgetControlsSync = nullptr;
    QLabel* m_labelComments = nullptr;
    QPushButton* m_buttonExpandAllSync = nullptr;
    QPushButton* m_buttonCollapseAllSync = nullptr;
    QTextEdit* m_editComments = nullptr;
    CMOXProgressiveDisclosureControl* m_frameChangelist = nullptr;
    QCheckBox* m_checkSyncRepositoryChangelist = nullptr;
    QComboBox* m_comboChangelistName = nullptr;
    QCheckBox* m_checkShowPendingChangelistsAfter = nullptr;
    QPushButton* m_buttonSaveAs = nullptr;
    QPushButton* m_buttonPrint = nullptr;
    QPushButton* m_buttonAttach = nullptr;
    QPushButton* m_buttonSync = nullptr;
    QPushButton* m_buttonClose = nullptr;

    QMenu* m_menuMove = nullptr;
    QAction* m_actionMoveLocal = nullptr;
    QAction* m_actionMoveServer = nullptr;
    QMenu* m_menuRename = nullptr;
    QAction* m_actionRenameLocal = nullptr;
    QAction* m_actionRenameServer = nullptr;
    // The dialog's own commands (group WorkingDirDiff) and the context menu
    // of both views built from them: this dialog owns the table and its
    // commands.
    std::unique_ptr<CMOXActions> m_actions;
    CMOXPopupMenu* m_popupMenu = nullptr;
    QMenu* m_menuView = nullptr;
    // The View Local and View Server commands of m_actions.
    QAction* m_actionViewLocal = nullptr;
    QAction* m_actionViewServer = nullptr;
    bool m_bShelvesChanged = false;
    bool m_bNotLoggedIn = false;

public slots:
    int exec() override;
    void slotFilterOptionsChanged();
    void slotRecursiveToggled(bool on);
    void slotViewToggled(bool list);
    void slotTreeViewItemExpanded();
    void slotFlatViewItemExpanded();
    void slotTreeViewItemCollapsed();
    void slotFlatViewItemCollapsed();
    void slotSortingChangedTree();
    void slotSortingChangedFlat();
    void slotUpdateButtonEnabling();
    void slotExpandAll();
    void slotCollapseAll();
    void slotSaveAs();
    void slotPrint();
    // Of the two kinds of Remove, the one of rows that exist only locally:
    // they are deleted from the disk after a question.
    void slotRemove();
    void slotMoveOrRenameLocal();
    void slotContextMenu(const QPoint& point);
    // Adds the selected rows, with the folders that exist only locally
    // around them, through the add dialog.
    void slotAdd();
    // Moves the server's item of a missing pair to the repository of the
    // one that exists only locally, through the move dialog.
    void slotMoveServer();
    // Renames the server's item of a missing pair in one repository to the
    // name of the one that exists only locally.
    void slotRenameServer();
    // Shelves the changed files of the selection, or one repository.
    void slotShelve();
    // Gets the selected rows: one repository alone, or files of one or of
    // several repositories.
    void slotGet();
    // Checks in the selected files, checking out first those this user has
    // not checked out (at the version the metadata file records).
    void slotCheckIn();
    void slotDifferences();
    void slotMerge();
    // The local copy or the server's version of the one selected file, read
    // only; the View button itself picks by the row's status.
    void slotViewLocal();
    void slotViewServer();
    void slotViewButtonClicked();
    void slotHistory();
    void slotProperties();

protected:
    bool HandleF5Refresh() override;
    // The user's right to the command in the repository (the dialog's own
    // when none is named) on the dialog's branch; Modify Shelves, which no
    // repository's permissions hold, the user's right alone.
    virtual bool MayDo(uint32_t command, const CZQString* repository = nullptr) const;
    // The cached security's "Destroy File" on the path in the dialog's
    // branch; false without cached security.
    virtual bool MayDestroy(const CZQString& path) const;
    // Whether this computer maps the repository recursively in the
    // dialog's branch.
    virtual bool IsMappedRecursively(const CZQString& repository) const;

private:
    // Whether the path lies below the compared repository's local folder
    // without passing through a symbolic link (the last component may be
    // one when it is not wanted as a folder).
    bool IsInsideWorkingFolder(const CZQString& path, bool folder) const;
    void BuildForm();
    void InitializeCommonControls();
    // The rules by selection, status and rights, then the commands of the
    // action set follow their buttons.
    void EnableSelectionButtons();
    void MirrorButtonsIntoActions();
    void Resort(QTreeView* view) const;
    // Differences and Merge: the file's comparison with its local copy.
    void OpenAdvancedDiff(bool merge);
    // The model's repository object of a file, or null.
    CMOXFileListObj* RepositoryOf(const CMOXFileListObj& file) const;
    void RemoveOnServer(const QList<const CMOXWorkingDirDiffModelItem*>& items);

    CMOXBranch* m_pBranch = nullptr;
    CMOXFileListObj* m_pRepository = nullptr;
    std::unique_ptr<CMOXWorkingDirDiffController> m_controller;
    CVRQDifferencesScrollBar* m_pScrollBarFlat = nullptr;
    CVRQDifferencesScrollBar* m_pScrollBarTree = nullptr;
    ViewState m_lastUnchecked;
};
