// CMOXDuplicateChangesDlg: duplicates the changes one set of file versions
// made in a source branch into another branch of the same mainline. The set
// is a committed changelist, an issue-tracker item, a label or the files
// selected in the source view; the dialog lists the versions each file's
// change covers (the user may narrow them through the history dialog), runs
// a preview whose results dialog may confirm the real duplicate, and closes
// once a duplicate ran.
//
// HandleDuplicate is the one duplicate run of the client: it sends one
// preview or real duplicate under a progress dialog and shows the outcome in
// the results dialog (duplicate-changes mode) or a message. The results
// dialog's Do File and Do Force run it too.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "comms/MOXBranchChanges.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/operations/MOXChangeSubjects.h"
#include "records/MOX_Constants.h"

class CAdvDynamicArray;
class CMOXBranch;
class CMOXBranchComboBox;
class CMOXChangeObjectList;
class CMOXCommonBranchRepoFileViewController;
class CMOXEnhancedLabelList;
class CMOXFileList;
class CMOXTreeWidget;
class QComboBox;
class QFrame;
class QPushButton;
class QTreeWidgetItem;

// What one duplicate run sends.
using CMOXDuplicateChangesRun = CMOXDuplicateChanges;

// How it ended, with the server's four payloads (each null when missing).
struct CMOXDuplicateChangesOutcome {
    CMOXDuplicateChangesOutcome();
    ~CMOXDuplicateChangesOutcome();
    uint8_t status = 0;
    bool cancelled = false;
    // A preview's results were confirmed (Duplicate All): the real run is
    // wanted, with the comment and label chosen there.
    bool performRequested = false;
    QString comment;
    uint32_t labelToApply = 0xFFFFFFFFu;
    bool forceLogoff = false;  // the results dialog demanded a log-off
    std::unique_ptr<CMOXChangeObjectList> changes;
    std::unique_ptr<CMOXFileList> files;
    std::unique_ptr<CAdvDynamicArray> actions;
    std::unique_ptr<CAdvDynamicArray> reasons;
};

class CMOXDuplicateChangesDlg : public CMOXDialog {
    Q_OBJECT

public:
    enum SelectByType : int32_t { kSelectChangelist = 0, kSelectDefect = 1, kSelectLabel = 2, kSelectFiles = 3 };
    static constexpr uint32_t kNoItem = 0xFFFFFFFFu;
    static constexpr int kColumnName = 0, kColumnVersions = 1;

    // branch: the source branch (copied; may be null, then sourceBranchName
    // names it); files: the source view's selection for kSelectFiles.
    CMOXDuplicateChangesDlg(CMOXClientDoc* doc, const CMOXBranch* branch, const CZQString& repositoryPath,
                            QWidget* parent, SelectByType selectBy, uint32_t itemId, const CMOXFileList* files,
                            const CZQString& sourceBranchName);
    ~CMOXDuplicateChangesDlg() override;

    // True when the server took the request (status 0 or 24) and the
    // outcome was shown, and for a cancelled preview (nothing shown). A
    // cancelled real run gives false after the results the server sent; any
    // other failure gives false after its message.
    static bool HandleDuplicate(const CMOXDuplicateChangesRun& run, CMOXClientDoc* doc, QWidget* parent,
                                CMOXDuplicateChangesOutcome& outcome);
    // The versions a change covers: "5", "4 and 5", or for a binary file
    // "5 (Binary - unable to determine differences)".
    static CZQString DetermineVersionDisplay(uint32_t fromVersion, uint32_t toVersion, enumMOXFileType type);
    static bool IsTextFileType(int32_t type);

    // The preview or the real duplicate with the dialog's values; a
    // confirmed preview runs the real one. Closes nothing itself.
    bool DoDuplicate(bool preview);

    bool GetDoNotShow() const { return m_doNotShow; }
    bool GetForceLogoff() const { return m_forceLogoff; }
    const CMOXChangeObjectList* GetChangeList() const { return m_changes.get(); }
    const CZQString& GetTargetBranchName() const { return m_targetBranch; }
    const CZQString& GetComment() const { return m_comment; }
    uint32_t GetLabelToApply() const { return m_labelId; }
    // The size and the change list's columns, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    CMOXBranchComboBox* m_pcomboFromBranch = nullptr;
    CMOXBranchComboBox* m_pcomboToBranch = nullptr;
    QComboBox* m_pcomboSelectContainer = nullptr;
    QComboBox* m_pcomboSelectValue = nullptr;
    QPushButton* m_buttonOpenBrowseFor = nullptr;
    CMOXTreeWidget* m_ptreeWidgetDiffList = nullptr;
    QPushButton* m_buttonTrackChanges = nullptr;
    QPushButton* m_buttonPreview = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    QFrame* m_versionEditor = nullptr;
    QPushButton* m_buttonEditVersions = nullptr;

public slots:
    void accept() override;
    void reject() override;

protected slots:
    void slotButtonPreview();
    void slotButtonTrackChanges();
    void slotBranchFromChanged();
    void slotBranchToChanged();
    void slotSelectByTypeChanged(int index);
    void slotSelectByItemChanged(int index);
    void slotOpenBrowseForButtonClicked();
    void slotVersionColumnClicked(QTreeWidgetItem* row, int column);
    void slotVersionColumnDoubleClicked(QTreeWidgetItem* row, int column);
    void slotButtonEditVersionSelection();
    void slotContextMenu(const QPoint& position);

private:
    void BuildForm();
    void InitializeCtrls();
    void BuildAndDisplayChangesList(bool prompt);
    void UpdateEnabling();
    // The subjects of the kind on the From branch, into the value box.
    void ListSubjects();
    void ShowHistorySelectionDlg();
    void TakeFromSelection();
    void RememberLast();
    // The run of the dialog's values (the merge automatic).
    CMOXDuplicateChangesRun RunOfValues(bool preview) const;
    void MakeVersionEditor();

    CZQString m_mainline;
    std::unique_ptr<CMOXBranch> m_source;
    CZQString m_targetBranch;
    bool m_versionsEdited = false;
    std::unique_ptr<CMOXChangeObjectList> m_changes;
    int32_t m_selectBy = kSelectChangelist;
    uint32_t m_itemId = kNoItem;
    std::unique_ptr<MOXChangeSubjectChooser> m_subjects;
    std::unique_ptr<CMOXChangeObjectList> m_initialChanges;
    std::unique_ptr<CMOXBranch> m_initialBranch;
    std::unique_ptr<CMOXCommonBranchRepoFileViewController> m_fromController;
    std::unique_ptr<CMOXCommonBranchRepoFileViewController> m_toController;
    QTreeWidgetItem* m_currentRow = nullptr;
    uint32_t m_labelId = 0xFFFFFFFFu;
    CZQString m_comment;
    bool m_trackerEnabled = true;
    bool m_doNotShow = false;
    bool m_forceLogoff = false;
    bool m_performFailed = false;  // the last real run failed or was cancelled
};
