// CMOXBranchBrowser: a modal dialog holding one branch tree view with OK and
// Cancel, opened from a Browse button to choose a branch under the filter
// options the calling dialog sets. It owns its view controller; OK is
// enabled exactly while the controller has an active branch.
#pragma once

#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXBranch;
class CMOXBranchTreeSortFilterModel;
class CMOXBranchTreeView;
class CMOXBranchViewController;
class QPushButton;

class CMOXBranchBrowser : public CMOXDialog {
    Q_OBJECT

public:
    // With a proxy the controller takes it instead of its own.
    CMOXBranchBrowser(QWidget* parent, CMOXClientDoc* document, CMOXBranchTreeSortFilterModel* proxy);
    ~CMOXBranchBrowser() override;

    // A copy the caller frees; null without a selection.
    CMOXBranch* GetSelectedBranch() const;
    bool SetSelectedBranch(const CZQString& name, const CZQString& mainline, bool expand);
    bool SetSelectedBranchToParentOfBranch(const CZQString& name, const CZQString& mainline, bool expand);
    void SetSortOrder(Qt::SortOrder order);
    void SetUnselectableBranchName(const CZQString& name);
    void SetCurrentMainline(const CZQString& mainline);
    void SetOnlyIfContainsRepoPath(const CZQString& path);
    void SetFilterOptions(bool showHidden, bool hideSnapshots, bool thisMainlineOnly, bool hideInactive,
                          bool hideFrozen, bool excludeMainline);
    void PrepareDialogForShow();

    CMOXBranchTreeView* GetBranchTreeView() const { return m_treeView; }
    QPushButton* GetOKButton() const { return m_okButton; }
    CMOXBranchViewController* GetViewController() const { return m_controller.get(); }

public slots:
    void slotUpdateButtonEnables();

private:
    void InitializeCtrls(CMOXBranchTreeSortFilterModel* proxy);

    QPushButton* m_okButton = nullptr;
    CMOXBranchTreeView* m_treeView = nullptr;
    std::unique_ptr<CMOXBranchViewController> m_controller;
};
