// CMOXBranchRepoPickerBase: what the branch and repository picker and the
// branch, repository and file picker share: a modal dialog of the client
// with the source view icon and a size grip, a splitter holding the branch
// tree and a stack whose first page shows the panes below the branch and
// whose second is a waiting spinner (shown while the selected branch's
// repository tree is fetched), and the trees' header sizing.
#pragma once

#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXBranchTreeView;
class CMOXRepoTreeView;
class CVRSplitter;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class WaitingSpinnerWidget;

class CMOXBranchRepoPickerBase : public CMOXDialog {
    Q_OBJECT

public:
    CMOXBranchRepoPickerBase(QWidget* parent, CMOXClientDoc* doc, MOXDialogType type, const QString& title);
    // The size and the splitter, as the saved layout holds them (nothing before the splitter is made).
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    CMOXBranchTreeView* GetBranchTreeView() const { return m_branchTreeView; }
    CMOXRepoTreeView* GetRepoTreeView() const { return m_repoTreeView; }
    CVRSplitter* GetSplitter() const { return m_splitter; }
    QPushButton* GetOKButton() const { return m_ok; }
    // 0 the panes, 1 the spinner.
    int GetShownPage() const;

    void ResizeAllHeaders();

public slots:
    void slotResizeBranchViewHeader();
    void slotResizeRepoViewHeader();

protected:
    // The splitter (named, children not collapsible) with the branch tree
    // and the stack, added to the dialog's layout.
    void BuildSplitter(const char* name);
    // The stack's pages: the panes (shown) and the started spinner.
    void AddPanes(QWidget* panes);
    // A stretch, Cancel (rejects) and the default button OK (accepts).
    void AddButtonRow();
    // The expanded and collapsed signals of both trees to their header
    // slots; both headers sized.
    void ConnectHeaders();
    // The spinner while loading, the panes again after: true when the panes
    // came back.
    bool ShowLoading(bool loading);
    void resizeEvent(QResizeEvent* event) override;

    QVBoxLayout* m_layout = nullptr;
    CMOXBranchTreeView* m_branchTreeView = nullptr;
    CMOXRepoTreeView* m_repoTreeView = nullptr;
    CVRSplitter* m_splitter = nullptr;
    QStackedWidget* m_stack = nullptr;
    WaitingSpinnerWidget* m_spinner = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
