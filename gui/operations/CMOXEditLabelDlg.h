// CMOXEditLabelDlg: one label of a mainline, its properties (name,
// description, scope, hidden flag, owner, creation date), its history and
// its files. In view mode nothing can be changed. In edit mode the name, the
// description, the scope and the hidden flag may change, and files may be
// taken off the label with a comment: OK sends the property changes as one
// update-label request (only when something may have changed) and then the
// removals, grouped by branch and comment; Cancel drops both. The label
// record belongs to the caller and must outlive the dialog, which only reads
// it. Loading happens at construction; when the file list cannot be loaded
// (an error, or Cancel in the progress dialog) exec returns 0 without
// showing the dialog.
#pragma once

#include <QList>
#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/operations/MOXLabelBranchControls.h"

class CMOXEnhancedLabel;
class CMOXEnhancedLabelEventList;
class CMOXEnhancedLabelFileList;
class CMOXLabelFilesTreeModel;
class CMOXLabelFilesTreeModelItem;
class CMOXLabelFilesTreeProxyModel;
class CMOXLabelFilesTreeView;
class CMOXTreeWidget;
class CVRLineEditValidator;
class CVRQSearchLineEdit;
class QStackedWidget;
class QTabWidget;

class Ui_EditLabel : public MOXLabelFormControls {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QStackedWidget* m_stackBranches = nullptr;
    QWidget* m_pageAllBranches = nullptr;
    QWidget* m_pageFixedBranch = nullptr;
    QLineEdit* m_editFixedBranch = nullptr;
    QTabWidget* m_tabwidgetAddOptions = nullptr;
    QWidget* m_tabFiles = nullptr;
    CVRQSearchLineEdit* m_editFind = nullptr;
    QPushButton* m_buttonRemoveFile = nullptr;
    QLabel* m_labelFileCounts = nullptr;
    CMOXLabelFilesTreeView* m_treeviewFiles = nullptr;
    QWidget* m_tabHistory = nullptr;
    CMOXTreeWidget* m_treewidgetHistory = nullptr;
    QLabel* m_labelOwner = nullptr;
    QLineEdit* m_editOwner = nullptr;
    QLabel* m_labelCreationDate = nullptr;
    QLineEdit* m_editCreationDate = nullptr;
};

namespace Ui {
class EditLabel : public Ui_EditLabel {};
}  // namespace Ui

class CMOXEditLabelDlg : public CMOXDialog, public Ui::EditLabel {
    Q_OBJECT

public:
    // Security commands the enabling rules ask for.
    static constexpr uint32_t kManageLabelsCommand = 81;
    static constexpr uint32_t kLabelFilesCommand = 9;
    enum HistoryColumn { kHistoryTimestamp, kHistoryUser, kHistoryAction, kHistoryFiles, kHistoryComment };
    // The size and the files' and history's columns, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // editMode false: view mode. label must outlive the dialog.
    CMOXEditLabelDlg(CMOXClientDoc* doc, QWidget* parent, bool editMode, CMOXEnhancedLabel* label);
    ~CMOXEditLabelDlg() override;

    bool IsEditMode() const { return m_editMode; }
    bool IsDirty() const { return m_dirty; }
    bool FilesOnSeveralBranches() const { return m_filesOnSeveralBranches; }
    const CZQString& GetCommonBranch() const { return m_commonBranch; }
    const CMOXEnhancedLabelFileList* GetFileList() const { return m_files; }
    int GetPendingRemoveCount() const { return m_pendingRemoves.size(); }
    CMOXLabelFilesTreeProxyModel* GetFilesProxy() const { return m_filesProxy; }
    CMOXBranchBrowser* GetBranchBrowser() const { return m_branchBrowser; }
    // Whether exec will show the dialog (false after a failed or cancelled load).
    bool WillShow() const { return !m_doNotShow; }

    // Chooses the branch page after loading.
    void PopulateBranchCombo();

public slots:
    void accept() override;
    void slotLoadData();
    void slotUpdateButtonEnables();
    void slotRemoveFile();
    void slotProcessPendingFileRemoves();
    void slotNeedsUpdate();
    void slotBrowse();
    void slotBranchSelectionChanged();
    void slotSearchTextEntered(const QString& sFilenameSearch);

protected:
    virtual void InitializeCtrls();

private:
    CZQString LabelMainline() const;
    void InitializeBranchControls();
    void InitializeLists();
    void ShowLabel();
    // The dialog when shown, else its parent: where boxes and progress go.
    QWidget* MessageParent();
    // The label's files page by page; the status (76 after Cancel).
    uint8_t LoadFiles();
    void FillHistory();
    void DeleteHistory();
    void DeleteFiles();
    void FindCommonBranch();
    // A new model and proxy over the current file list.
    void InstallFilesModel();
    void DropFilesModel();
    bool UserCanDo(uint32_t command) const;
    // The branch OK sends: empty for the mainline scope.
    CZQString BranchToSend() const;

    bool m_editMode;
    CMOXEnhancedLabel* m_label;
    bool m_dirty = false;
    bool m_filesOnSeveralBranches = false;
    CZQString m_commonBranch;
    CMOXEnhancedLabelEventList* m_history = nullptr;
    CMOXEnhancedLabelFileList* m_files = nullptr;
    QList<CMOXLabelFilesTreeModelItem*> m_pendingRemoves;
    CVRLineEditValidator* m_validator = nullptr;
    std::unique_ptr<CMOXCommonBranchRepoFileViewController> m_branchController;
    CMOXBranchBrowser* m_branchBrowser = nullptr;
    CMOXLabelFilesTreeModel* m_filesModel = nullptr;
    CMOXLabelFilesTreeProxyModel* m_filesProxy = nullptr;
};
