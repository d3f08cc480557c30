// CMOXUnshelveFilesDlg: shelved files written back into local folders. It
// shows the target branch (first the files' own, Override picks another),
// the files and the local location, and on OK asks the server for each file
// (alone, or in bundles of 31) and writes the received copy.
//
// Where a file goes: the folder chosen with Browse, or the working directory
// this client maps for the file's repository on the target branch; a reply
// naming any other folder writes nothing. The name is one plain component
// and the received copy is renamed into place (CMOXShelfTransfer's placement).
// A local file that is modified, writable or shelved from another branch is
// replaced only when the user says so, or merged with the shelved copy
// (three-way on the version it was shelved from, else two-way; a merge that
// saves nothing leaves the file skipped and on the shelf); the metadata line
// is rewritten only for the files' own branch. Unshelved files may then be removed from the
// shelf, the shelf too once empty (owner with the right only).
//
// Its layout is remembered under "UnshelveFiles" (version 1: the size and the
// two shelf check boxes); a restored layout keeps the height at the minimum
// size hint.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXBranchTreeModelItem;
class CMOXCachedClientHiddenFile;
class CMOXProgressDlg;
class CMOXShelf;
class CMOXShelfFile;
class CMOXShelfFileList;
struct CMOXUnshelveReply;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CMOXUnshelveFilesDlg : public CMOXDialog {
    Q_OBJECT

public:
    // A remembered answer: ask, replace or skip.
    enum Answer : int { kAsk = 0, kReplace = 1, kSkip = 2 };
    // The size and the two boxes, as the saved layout holds them (version 1, the last segment without its
    // "|"; version 0 held the size only).
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // Neither the shelf nor the files are owned.
    CMOXUnshelveFilesDlg(QWidget* parent, CMOXClientDoc* doc, CMOXShelf* shelf, CMOXShelfFileList* files);
    ~CMOXUnshelveFilesDlg() override;

    int exec() override;
    bool IsShelfChanged() const { return m_shelfChanged; }
    uint32_t GetTargetBranchId() const { return m_targetBranchId; }
    // The Override choice: the target branch and the location computed for it;
    // the browse location is cleared.
    void SetTargetBranch(uint32_t id, const CZQString& name);

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QPushButton* m_buttonOverrideBranch = nullptr;
    QLabel* m_labelFiles = nullptr;
    QLineEdit* m_editFiles = nullptr;
    QLabel* m_labelLocation = nullptr;
    QLineEdit* m_editLocation = nullptr;
    QPushButton* m_buttonBrowse = nullptr;
    QCheckBox* m_checkRemoveFromShelf = nullptr;
    QCheckBox* m_checkDeleteShelf = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;
    void slotOverrideBranch();
    void slotBrowse();

private:
    void BuildForm();
    void InitializeCtrls();
    // The location the files go to: each file's working folder on its own
    // branch (ownBranches, as shelved), else on the target branch.
    void ComputeLocation(bool ownBranches);
    bool BranchHasWorkDirsForAllShelvedFiles(uint32_t branchId) const;
    bool FindValidBranchToUnshelveToRecursively(const CMOXBranchTreeModelItem* item) const;
    // The folder this client maps for the file's repository on the branch.
    bool MappedFolder(const CMOXShelfFile& file, uint32_t branchId, CZQString& folder) const;
    uint8_t UnshelveFiles();
    // The shelved file's answer placed (or merged) into its working folder;
    // a refusal of the target folder goes into the reply's text.
    uint8_t HandleUnshelveToLocalFile(const CMOXShelfFile& file, CMOXUnshelveReply& response,
                                      CMOXCachedClientHiddenFile*& cache, CMOXProgressDlg& progress, bool& skipped,
                                      CZQString& version);
    enum Choice { kChoiceReplace, kChoiceSkip, kChoiceMerge, kChoiceCancel };
    Choice AskReplace(int question, const CZQString& path, CMOXProgressDlg& progress);
    // Merges the received copy into the local file; true when the merge
    // saved it.
    bool MergeShelvedFile(const CMOXShelfFile& file, const CMOXUnshelveReply& response, const CZQString& local,
                          CMOXProgressDlg& progress);

    bool m_shelfChanged = false;
    CZQString m_mainline;
    CZQString m_browseLocation;
    CZQString m_sourceBranch;
    uint32_t m_targetBranchId = 0xFFFFFFFFu;
    CMOXShelf* m_shelf;
    CMOXShelfFileList* m_files;
    int m_answers[4] = {kAsk, kAsk, kAsk, kAsk};  // different branch, modified, writable, own
};
