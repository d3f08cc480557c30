// CEditWorkingDirectoriesDlg: the user's working-directory mappings of every
// computer, narrowed to one computer and by search text. Mappings of this
// computer are added and edited through CAddEditWorkingDirectoryDlg (the
// whole list fetched again after each); mappings of any computer are
// deleted with the remove request. The opener reads WasChanged after exec.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXBranchList;
class CMOXTreeWidget;
class CMOXWorkingDirList;
class CMOXWorkingDirListObj;
class CVRQSearchLineEdit;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidgetItem;

class CEditWorkingDirectoriesDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The branch and repository chosen for a new mapping; false when the
    // choice was cancelled.
    struct Pick {
        CZQString repository;
        CZQString branchName;
        uint32_t branchId = 0xFFFFFFFFu;
    };
    using BranchRepoPicker = std::function<bool(QWidget* parent, CMOXClientDoc* doc, Pick& pick)>;
    // The picker Add opens: the branch and repository browser unless one is
    // set (tests set their own; null puts the browser back).
    static void SetBranchRepoPicker(BranchRepoPicker picker);
    // The size and the list's columns, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // Takes both lists over.
    CEditWorkingDirectoriesDlg(QWidget* parent, CMOXClientDoc* doc, CMOXWorkingDirList* mappings,
                               CMOXBranchList* branches);
    ~CEditWorkingDirectoriesDlg() override;

    bool WasChanged() const { return m_changed; }
    CMOXWorkingDirList* GetMappings() const { return m_mappings; }
    CMOXBranchList* GetBranches() const { return m_branches; }
    // The name working-directory requests carry for this computer.
    CZQString ThisComputer() const;

    QTreeWidgetItem* GetSingleSelectedItem() const;
    void GetBranchDisplayNameForWorkingDir(const CMOXWorkingDirListObj* mapping, CZQString& name) const;
    bool DoesWorkingDirectoryExist(const CZQString& repository, uint32_t branchId) const;
    void RefreshListView(const QString& computer);
    void SetListItemSelected(const CZQString& computer, const CZQString& repository, uint32_t branchId);
    static CMOXWorkingDirListObj* MappingOf(const QTreeWidgetItem* item);

    QPushButton* m_buttonAdd = nullptr;
    QPushButton* m_buttonEdit = nullptr;
    QPushButton* m_buttonDelete = nullptr;
    QLabel* m_labelMachine = nullptr;
    QComboBox* m_comboMachine = nullptr;
    CVRQSearchLineEdit* m_editFind = nullptr;
    CMOXTreeWidget* m_treewidgetWorkDirs = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    // 0 without showing when either list is missing.
    int exec() override;
    void slotactionMachineNameChanged(int index);
    void slotSearchTextEntered(const QString& text);
    void slotListViewSelectionChanged();
    void slotactionClickedAdd();
    void slotactionClickedEdit();
    void slotactionClickedDelete();

protected:
    bool HandleDeleteKeyPressed() override;

private:
    void BuildForm();
    void FillComputerCombo();
    void BuildRows(int index);
    void ClearLists();

    CMOXWorkingDirList* m_mappings;
    CMOXBranchList* m_branches;
    int32_t m_shownComputerIndex = -1;
    bool m_changed = false;
};
