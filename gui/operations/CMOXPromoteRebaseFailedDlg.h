// CMOXPromoteRebaseFailedDlg: the per-file preview and status report of a
// promote or rebase. One row per file or repository of the server's answer,
// with the status icon, path, action and reason texts; the per-file commands
// act on the selected rows (Do File, Do Force, Remove, Break Share, Merge
// Locally, Differences, History, Info, Attach, Add to Code Review), Do All
// confirms a preview to its opener, and Save As and Print export the list.
// In duplicate-changes mode the rows are the changes of a duplicate (with
// the versions each covers), Do File and Do Force duplicate the selected
// ones again, and the file commands that need a source item stay off.
//
// The four result objects (source list, destination list, action codes,
// reason codes) are parallel and 1-based; they belong to the opener, which
// sees the codes the commands rewrote in place after the dialog closed.
#pragma once

#include <QPixmap>
#include <QString>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/operations/MOXBranchMoveForm.h"
#include "records/MOXOptionEnums.h"

class CAdvDynamicArray;
class CMOXBrowsePathMgr;
class CMOXChangeObject;
class CMOXChangeObjectList;
class CMOXEnhancedLabelList;
class CMOXFileList;
class CMOXFileListObj;
class CMOXTreeWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidgetItem;

class CMOXPromoteRebaseFailedDlg : public CMOXDialog {
    Q_OBJECT

public:
    // A row's codes are enumBranchActions and enumBranchReasons values.
    static constexpr uint32_t kNoLabel = 0xFFFFFFFFu;
    // The opener's start value: the label box checked on "<New label>".
    static constexpr uint32_t kNewLabelChecked = 0xFFFFFFFCu;
    static constexpr int kColumnStatus = 0, kColumnFile = 1, kColumnAction = 2, kColumnReason = 3,
                         kColumnVersions = 4, kColumnIndex = 5;
    // The marker set on returned items already matched to a row, and the
    // mark of a file attached to an issue.
    static constexpr uint32_t kFlagMatched = 0x10000000u;
    static constexpr uint32_t kFlagAttached = 0x20000000u;

    // Promote: the label id is read once from labelToApply.
    CMOXPromoteRebaseFailedDlg(CMOXClientDoc* doc, const CZQString& fromBranch, const CZQString& toBranch,
                               const CZQString& repository, const CZQString& comment, bool autoMerge,
                               bool promote, bool fileLevel, bool preview, const uint32_t& labelToApply,
                               const CZQString& snapshot, const CVRDateTime& timestamp,
                               const CZQString& label, uint32_t stateId, QWidget* parent);
    // Rebase: the label id starts at none.
    CMOXPromoteRebaseFailedDlg(CMOXClientDoc* doc, const CZQString& fromBranch, const CZQString& toBranch,
                               const CZQString& repository, const CZQString& comment, bool autoMerge,
                               bool promote, bool fileLevel, bool preview, const CZQString& snapshot,
                               const CVRDateTime& timestamp, const CZQString& label, uint32_t stateId,
                               QWidget* parent);
    // Duplicate changes (never promote; the label id by value).
    CMOXPromoteRebaseFailedDlg(CMOXClientDoc* doc, const CZQString& fromBranch, const CZQString& toBranch,
                               const CZQString& repository, const CZQString& comment, bool autoMerge,
                               bool promote, bool fileLevel, bool preview, uint32_t labelToApply,
                               QWidget* parent);
    ~CMOXPromoteRebaseFailedDlg() override;

    // Called once before exec; nothing is owned.
    void SetFileList(CMOXFileList* source, CMOXFileList* destination, CAdvDynamicArray* actions,
                     CAdvDynamicArray* reasons);
    // Duplicate changes: the changes of the rows (the destination list may
    // be null).
    void SetFileList(const CMOXChangeObjectList* changes, CMOXFileList* destination, CAdvDynamicArray* actions,
                     CAdvDynamicArray* reasons);

    // The texts, icon and rules of the codes.
    static QString GetTextForAction(uint32_t action, bool preview);
    QString GetTextForReason(uint32_t action, uint32_t reason, bool preview, bool isFile,
                             const CZQString& extra) const;
    static QPixmap GetPixmapForAction(uint32_t action, bool preview);
    static bool IsAttachableAction(uint32_t action, uint32_t reason);
    uint32_t GetBranchActionAtIndex(uint32_t index) const;
    uint32_t GetBranchReasonAtIndex(uint32_t index) const;
    void SetBranchActionAtIndex(uint32_t index, uint32_t action);
    void SetBranchReasonAtIndex(uint32_t index, uint32_t reason);

    // Rows and selection.
    void MarkItemAsProcessed(QTreeWidgetItem* row);
    static bool IsItemMarkedAsProcessed(const QTreeWidgetItem* row);
    void MarkAllSelectedAsProcessed();
    // The row's 1-based position in the lists (0 when unknown).
    uint32_t IndexOfRow(const QTreeWidgetItem* row) const;
    void GetSelectedSingleSourceAndDestinationFiles(CMOXFileListObj*& source,
                                                    CMOXFileListObj*& destination) const;
    CMOXFileList* GetFileListCopyOfSelectedSourceBranchFiles() const;
    CMOXFileList* GetFileListCopyOfSelectedDestinationBranchFiles() const;
    // The destination items (not copies) of the selected processed rows that
    // may be reviewed, at most one per name, repository and kind.
    void GetSelectedFilesForReview(CMOXFileList& shared) const;
    bool DoBrokenSharesExistForSelectedFiles() const;
    // Duplicate changes: the first selected row's change (null in the other
    // modes), and copies of the selected rows' changes (the caller's).
    const CMOXChangeObject* GetSelectedSingleChangeObject() const;
    // The first selected row's change and its destination item (either
    // null when missing).
    void GetSelectedSingleChangeObjectAndDestinationFile(const CMOXChangeObject*& change,
                                                         CMOXFileListObj*& destination) const;
    CMOXChangeObjectList* GetChangesListOfSelectedChangeObjects() const;

    // The exports: the rows in display order, one line each.
    void GetListAsCSV(CZQString& out) const;
    void GetListAsText(CZQString& out) const;
    void GetListAsHTML(CZQString& out) const;

    // The merge of one row on this computer: its status, with prefix the
    // start of the failure's message ("%1" for the file).
    // A duplicate's row passes no source and its change.
    void DuplicateDifferences();
    uint8_t TryLocalMergeOnFile(CMOXFileListObj* source, CMOXFileListObj* destination, CZQString& newVersion,
                                CZQString& prefix, uint32_t labelToApply,
                                const CMOXChangeObject* change = nullptr);
    void UpdateSelectedItemAfterLocalMergeAndCheckin(CMOXFileListObj* source, CMOXFileListObj* destination,
                                                     const CZQString& newVersion);

    // Labels.
    bool PopulateLabelCombo(bool includeHidden);
    int AddHiddenLabelToCombo(const CZQString& name);
    bool CreateNewLabel(uint32_t& id, CZQString& name);

    bool IsPromote() const { return m_bPromote; }
    bool IsPreview() const { return m_bPreview; }
    bool IsLabelChecked() const;
    QString GetComments() const;
    // The size and the list's columns, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    void CopyConfigurationToChild(CMOXPromoteRebaseFailedDlg* child);

    CZQString m_strFromBranch;
    CZQString m_strToBranch;
    CZQString m_strRepository;
    CZQString m_strMainline;
    CZQString m_strComment;
    bool m_bAutoMerge = true;
    bool m_bPromote = true;
    bool m_bDuplicateChanges = false;
    bool m_bFileLevel = false;
    bool m_bPreview = true;
    int32_t m_nIndexColumn = 0;
    CMOXFileList* m_pSourceFiles = nullptr;
    CMOXFileList* m_pDestinationFiles = nullptr;
    CAdvDynamicArray* m_pActions = nullptr;
    CAdvDynamicArray* m_pReasons = nullptr;
    const CMOXChangeObjectList* m_pChangeObjects = nullptr;
    QPixmap m_pixmapAttached;
    // What the move was based on, sent again by the per-file commands.
    MOXBranchMoveBasis m_basis;
    uint32_t m_idLabelToApply = kNoLabel;
    CMOXEnhancedLabelList* m_pLabels = nullptr;
    CMOXBrowsePathMgr* m_pBrowsePathMgr = nullptr;
    bool m_bForceLogoff = false;

    // The form.
    QLabel* m_labelFrom = nullptr;
    QLineEdit* m_editFrom = nullptr;
    QLabel* m_labelTo = nullptr;
    QLineEdit* m_editTo = nullptr;
    CMOXTreeWidget* m_list = nullptr;
    QPushButton* m_buttonDifferences = nullptr;
    QPushButton* m_buttonHistory = nullptr;
    QPushButton* m_buttonProperties = nullptr;
    QPushButton* m_buttonAttach = nullptr;
    QPushButton* m_buttonAddToCodeReview = nullptr;
    QPushButton* m_buttonDoFile = nullptr;
    QPushButton* m_buttonMergeLocally = nullptr;
    QPushButton* m_buttonRemove = nullptr;
    QPushButton* m_buttonBreakShare = nullptr;
    QPushButton* m_buttonForce = nullptr;
    QLabel* m_labelComments = nullptr;
    QPlainTextEdit* m_editComments = nullptr;
    QPushButton* m_buttonDoAll = nullptr;
    QFrame* m_frameLabel = nullptr;
    QCheckBox* m_checkLabel = nullptr;
    QComboBox* m_comboLabel = nullptr;
    QPushButton* m_buttonSelectLabel = nullptr;
    QPushButton* m_buttonSaveAs = nullptr;
    QPushButton* m_buttonPrint = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    void accept() override;
    void slotSelectionChanged();
    void slotButtonDifferences();
    void slotButtonHistory();
    void slotButtonProperties();
    void slotButtonDoFile();
    void slotButtonMergeLocally();
    void slotButtonRemove();
    void slotButtonDoForce();
    void slotButtonBreakShare();
    void slotButtonAttach();
    void slotAddToCodeReview();
    void slotButtonSaveAs();
    void slotButtonPrint();
    void slotSelectLabel();
    void slotLabelToggled();
    void slotLabelSelectedChanged(int index);
    void slotExternalProcessComplete();

protected:
    CZQString GetF1HelpAlias() override;

private:
    // What the three kinds' constructors hand on.
    CMOXPromoteRebaseFailedDlg(CMOXClientDoc* doc, MOXDialogType type, const CZQString& fromBranch,
                               const CZQString& toBranch, const CZQString& repository, const CZQString& comment,
                               bool autoMerge, bool promote, bool duplicate, bool fileLevel, bool preview,
                               uint32_t labelToApply, const MOXBranchMoveBasis& basis, QWidget* parent);
    void Construct(QWidget* parent);
    void BuildForm();
    void InitializeCtrls();
    // The row's source item (by its pointer in the source list).
    CMOXFileListObj* SourceOf(const QTreeWidgetItem* row) const;
    // The icon and texts of the row from the codes at its index.
    void RenderRow(QTreeWidgetItem* row, uint32_t action, uint32_t reason, const CMOXFileListObj& source);
    // The new-label step; false when the user cancelled it.
    bool RunNewLabelStep();
    // Do File and Do Force.
    void DoFileOrForce(bool force);
    void MergePromoteRebaseResult(CMOXFileList* source, CMOXFileList* destination, CAdvDynamicArray* actions,
                                  CAdvDynamicArray* reasons, bool force);
    void DoDuplicateFileOrForce(bool force);
    void MergeDuplicateResult(const CMOXChangeObjectList* changes, const CMOXFileList* destination,
                              const CAdvDynamicArray* actions, const CAdvDynamicArray* reasons);
    const CMOXChangeObject* ChangeOf(const QTreeWidgetItem* row) const;
    bool CanUserLabel() const;

    bool m_labelConnected = false;
};

// The text encoding the options of the path's mainline give for the file
// type; empty without options.
CZQString MOXEncodingForFileType(CMOXClientDoc* doc, const CZQString& path, int16_t fileType);
