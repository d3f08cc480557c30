// CVRRemoveFilesReposDlg: the options of a removal of files and repositories
// from a branch; the removal itself is MOXDesktopRemove (gui/run/).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"

class CAdvDynamicArray;
class CMOXFileList;
class CMOXFileListObj;
class CMOXProgressDlg;
class CMOXRemoveEventOptions;
class CMOXChangelistRemoveEvent;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class CVRRemoveFilesReposDlg : public CMOXDialog {
    Q_OBJECT

public:
    enum eRemoveType : int32_t { kRemoveFiles = 0, kRemoveRepository = 1, kRemoveFilesAndRepos = 2 };
    // Confirm's answers.
    enum : int { kConfirmYes = 0x4000, kConfirmYesToAll = 0x8000, kConfirmCancel = 0x400000 };

    CVRRemoveFilesReposDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                           const CZQString& branch, eRemoveType type, bool destroyAllowed,
                           bool recursiveDefault, bool recursiveEnabled);
    ~CVRRemoveFilesReposDlg() override;

    eRemoveType GetRemoveType() const { return m_removeType; }

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelFiles = nullptr;
    QLineEdit* m_editFiles = nullptr;
    QLabel* m_labelComments = nullptr;
    QTextEdit* m_editComments = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QCheckBox* m_checkDestroy = nullptr;
    CMOXProgressiveDisclosureControl* m_frameChangelist = nullptr;
    QCheckBox* m_checkCheckInChangelist = nullptr;
    QComboBox* m_comboChangelistName = nullptr;
    QCheckBox* m_checkShowPendingChangelistsAfter = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

    // The changelist group over the changelist controls: the chosen id
    // (0xFFFFFFFF none) and the branch's pending changelists, fetched once.
    std::unique_ptr<CMOXChangelistOptionGroup> m_changelist;

public slots:
    virtual void slotRecursiveToggle(bool checked);
    // Loads the changelists once (select's entry made current) and enables
    // the changelist controls by the box.
    virtual void slotRemoveChangelistToggled(uint32_t select = kMOXNoChangelist);

public:
    virtual void InitializeCtrls();
    virtual int Confirm(bool destroy);
    // The changelist the removal joins, made first for "<New changelist>";
    // false keeps the dialog open.
    virtual bool ProcessChangeListSelection();
    // Edits a pending remove action of changelist id: the removal joins
    // that changelist, the choice locked and view-pending cleared.
    void SetEditChangelistEvent(uint32_t changelistId);
    bool event(QEvent* event) override;

protected:
    CZQString GetF1HelpAlias() override;
    // The size, then whether the changelist section is open.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    CZQString m_mainline;
    CZQString m_branch;
    eRemoveType m_removeType;
    bool m_destroyAllowed;
    bool m_recursiveDefault;
    bool m_recursiveEnabled;
    CMOXFileList* m_items = nullptr;  // the subclass's

private:
    void BuildForm();
};
