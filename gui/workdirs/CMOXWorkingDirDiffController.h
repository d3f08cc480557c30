// CMOXWorkingDirDiffController: fetches what a working directory comparison
// needs and rebuilds its model. Each of the dialog's two views (tree, flat
// list) gets its own proxy; a refresh of either asks the server for the
// repository's rows (recursive as that view's proxy says), marks the
// connection user's check-outs, gathers the mainline's options and this
// user's cloaked repositories of the branch, and rebuilds the one model in
// the structure of the view refreshed, under a progress dialog while a
// progress parent is set. A failed fetch leaves the model as it was and is
// kept as the last fetch's result, for the dialog to tell.
#pragma once

#include <QPointer>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CVRQAbstractController.h"

class CMOXClientDoc;
class CMOXTreeView;
class CMOXWorkingDirDiffModel;
class QWidget;

class CMOXWorkingDirDiffController : public CVRQAbstractController {
public:
    CMOXWorkingDirDiffController(CMOXClientDoc* doc, const CZQString& branchName,
                                 const CZQString& repositoryPath);
    ~CMOXWorkingDirDiffController() override;

    // Both views or nothing: the first shows the tree, the second the list.
    void RegisterViews(CMOXTreeView* treeView, CMOXTreeView* flatView);
    // Views are registered only through RegisterViews.
    void RegisterView(QAbstractItemView* view) override;
    QModelIndex UpdateDataForView(QAbstractItemView* view) override;

    CMOXWorkingDirDiffModel* GetModel() const { return m_model.get(); }
    bool IsPushMode() const;
    const CZQString& GetBranchName() const { return m_branchName; }
    const CZQString& GetRepositoryPath() const { return m_repositoryPath; }
    const CZQString& GetMainlineName() const { return m_mainlineName; }
    void SetProgressParent(QWidget* parent) { m_progressParent = parent; }
    // How the last refresh's fetch ended (success before the first).
    const CMOXResult& GetLastFetchResult() const { return m_lastFetch; }

private:
    CMOXClientDoc* m_doc;
    std::unique_ptr<CMOXWorkingDirDiffModel> m_model;
    CZQString m_branchName;
    CZQString m_repositoryPath;
    CZQString m_mainlineName;
    QPointer<QWidget> m_progressParent;
    CMOXResult m_lastFetch;
};
