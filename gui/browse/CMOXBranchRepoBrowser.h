// CMOXBranchRepoBrowser: the modal picker of a branch and a repository that
// other dialogs open, preset and read back. A branch tree and a repository
// tree over the connection's shared models, kept in step by its own view
// controller; a spinner stands in for the repository tree while the
// selected branch's tree is being fetched. Optionally the check boxes
// "Include all branches" and "Recursive" and the choice between the
// current and a selected branch and repository.
//
// OK is enabled only with a selected repository, or with the current
// choice checked. The results of accept() are copies the dialog keeps; the
// Get... readers hand out new copies or texts.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/browse/CMOXBranchRepoPickerBase.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXBranch;
class CMOXBranchTreeView;
class CMOXBranchRepoViewController;
class CMOXFileListObj;
class CMOXRepoTreeView;
class CVRSplitter;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class WaitingSpinnerWidget;

class CMOXBranchRepoBrowser : public CMOXBranchRepoPickerBase {
    Q_OBJECT

public:
    // optionsEnabled false: both check boxes start checked and disabled.
    // A non-empty mainline limits the branch tree to it; mainlineFilter
    // chooses the filter options used with it.
    CMOXBranchRepoBrowser(QWidget* parent, CMOXClientDoc* doc, bool optionsEnabled, bool showOptions, bool showChoice,
                          const CZQString& mainline, bool mainlineFilter);
    ~CMOXBranchRepoBrowser() override;

    // An empty mainline stands for the name (a mainline row).
    void SetCurrentBranch(const CZQString& name, const CZQString& mainline);
    void SetCurrentRepository(const CZQString& path);
    void SetIsCurrentBranchRepo(bool current);

    // ---- after exec() ----
    CMOXFileListObj* GetLastSelectedRepo() const;  // a copy, or null
    CZQString GetLastSelectedRepoProjectPath() const;
    CMOXBranch* GetLastSelectedBranch() const;  // a copy, or null
    CZQString GetLastSelectedBranchName() const;
    // 0xFFFFFFFF without a branch.
    uint32_t GetLastSelectedBranchID() const;

    // ---- while open ----
    CZQString GetCurrentBranchName() const;
    // The repository view's selection (a copy) while it is in the active
    // window, else null.
    CMOXFileListObj* GetCurrentRepository() const;
    CMOXFileListObj* GetCurrentRepositoryRaw() const { return GetCurrentRepository(); }

    // Absent controls are null.
    QCheckBox* GetIncludeAllCheckBox() const { return m_includeAll; }
    QCheckBox* GetRecursiveCheckBox() const { return m_recursive; }
    QRadioButton* GetCurrentChoice() const { return m_currentChoice; }
    QRadioButton* GetSelectedChoice() const { return m_selectedChoice; }
    CMOXBranchRepoViewController* GetViewController() const { return m_controller.get(); }

public slots:
    void slotBranchSelectionChanged();
    void slotRepoSelectionChanged();
    void slotCurrentSelectedRadioChanged();
    void slotResizeHeaders(int position, int index);
    void accept() override;

private:
    void BuildChoice();
    void BuildTrees();
    void BuildController(const CZQString& mainline, bool mainlineFilter);
    void BuildOptions();
    void BuildButtons();
    void SelectFirstBranch();
    bool RepoViewIsInActiveWindow() const;

    QCheckBox* m_includeAll = nullptr;
    QCheckBox* m_recursive = nullptr;
    QRadioButton* m_currentChoice = nullptr;
    QRadioButton* m_selectedChoice = nullptr;
    std::unique_ptr<CMOXFileListObj> m_lastSelectedRepo;
    std::unique_ptr<CMOXBranch> m_lastSelectedBranch;
    CZQString m_selectedBranchName;
    bool m_optionsEnabled;
    bool m_showOptions;
    bool m_showChoice;
    bool m_mainlineFilterFlag;
    CZQString m_mainlineFilter;
    std::unique_ptr<CMOXBranchRepoViewController> m_controller;
};
