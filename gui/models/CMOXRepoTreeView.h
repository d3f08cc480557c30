// CMOXRepoTreeView: the tree view of a branch's repositories (source view,
// browsers, destination pickers). Sorted by name over the controller's
// repository proxy; during a drag a repository opens after the cursor has
// rested on it for 900 ms and the view scrolls near its edges; dragging a
// repository out carries the file-list payload of the model. The row under
// a drop is kept for the view controller, which selects it once the drop is
// handled.
//
// CMOXRepoTreeViewController: the view controller of a dialog that shows
// only a repository tree (no branch pane, no file pane).
#pragma once

#include <QPointer>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"

class CMOXFileListObj;
class CMOXRepoTreeModelItem;
class QTimer;

class CMOXRepoTreeView : public CMOXTreeView {
    Q_OBJECT

public:
    // The hover time before a repository opens during a drag, and the
    // distance from an edge within which the view scrolls.
    static constexpr int kDragOpenMilliseconds = 900;
    static constexpr int kAutoScrollMargin = 16;

    // controller is not owned and may be null (its own constructor then sets
    // itself here).
    CMOXRepoTreeView(QWidget* parent, CMOXCommonBranchRepoFileViewController* controller = nullptr,
                     bool ascending = true);

    void SetViewController(CMOXCommonBranchRepoFileViewController* controller) { m_controller = controller; }
    CMOXCommonBranchRepoFileViewController* GetViewController() const { return m_controller; }
    void SetDragAndDropEnabled(bool enabled);

    // Forwarded to the controller; null or false without one. The selected
    // repository is a copy the caller frees; the others are the tree's own.
    CMOXFileListObj* GetSelectedRepo() const;
    const CMOXFileListObj* GetRepoFromProjectPath(const CZQString& path) const;
    const CMOXFileListObj* GetRepoFromRepoID(uint32_t archiveID) const;
    bool SetDefaultRepoSelection();
    // Under a wait cursor; by path the repository is expanded.
    bool SetSelectedRepo(const CZQString& path);
    bool SetSelectedRepo(const CZQString& path, bool expand, uint32_t archiveID);
    bool SetSelectedRepo(const CMOXRepoTreeModelItem* item);

    // Selects the row, expands a top row and scrolls the row into view.
    void SelectItemAndEnsureVisible(const QModelIndex& index) override;
    void UpdateViewport();

    // The row under the cursor during a drag, or the drop row after a drop.
    QModelIndex GetHoverIndex() const { return m_hoverIndex; }
    void ClearHoverIndex() { m_hoverIndex = QModelIndex(); }
    bool IsDragOpenTimerActive() const;
    // Whether a drag at pos (viewport coordinates) scrolls the view.
    bool IsInAutoScrollMargin(const QPoint& pos) const;

public slots:
    void slotDragAndDropOpenRepo();

protected:
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    QTimer* m_hoverTimer = nullptr;
    QPersistentModelIndex m_hoverIndex;
    QPointer<CMOXCommonBranchRepoFileViewController> m_controller;
};

class CMOXRepoTreeViewController : public CMOXCommonBranchRepoFileViewController {
    Q_OBJECT

public:
    CMOXRepoTreeViewController(CMOXBranchRepoFileModelManager* manager, CMOXRepoTreeView* view,
                               QObject* parent = nullptr);
    ~CMOXRepoTreeViewController() override;

    // Shows the tree of the branch found by name in the mainline of path
    // (the branch name itself for an empty path, the path for a path without
    // "/" or one that starts with it), fetched at once when outdated.
    bool SetRepoTreeOnView(const CZQString& branch, const CZQString& path);
    bool HasRepoSelected() const;
    // The mainline name SetRepoTreeOnView looks the branch up in.
    static CZQString MainlineForRepoPath(const CZQString& branch, const CZQString& path);
};
