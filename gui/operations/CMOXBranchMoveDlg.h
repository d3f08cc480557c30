// CMOXBranchMoveDlg: what the promote and rebase dialogs share. The form
// (MOXBranchMoveForm), the files handed in, the labels, the basis page, the
// Preview and OK paths and the one run (MOXRunBranchMove) live here; a kind's
// texts are a MOXBranchMoveDlgTexts row, and a subclass adds its own row
// (the ancestor or the parent), reads the branch list for it and names the
// branch the run goes to.
//
// Preview is the only way on: the server's per-file preview opens the
// results dialog, and only its Do All sends the real move.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/operations/MOXBranchMoveForm.h"
#include "gui/operations/MOXBranchMoveRun.h"

class CMOXBranch;
class CMOXBranchList;
class CMOXEnhancedLabelList;
class CMOXFileList;
class QPixmap;

// What tells a promote dialog from a rebase dialog, but for its own row.
struct MOXBranchMoveDlgTexts {
    MOXBranchMoveKind kind;
    MOXDialogType dialogType;
    const char* objectName;
    const char* accessibleName;
    const char* accessibleDescription;
    const char* titleBranch;
    const char* titleFiles;
    const char* basedOnBranch;  // the based-on section's header
    const char* basedOnFiles;
    const char* skipAutoMergeQuestion;  // asked before a real move without the auto-merge
    const char* skipAutoMergeCaption;   // the check box that skips it
    QPixmap* const* iconBranch;
    QPixmap* const* iconFiles;
};

class CMOXBranchMoveDlg : public CMOXDialog {
    Q_OBJECT

public:
    ~CMOXBranchMoveDlg() override;
    // The size and the based-on section, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // The files and repositories to move; with ownsItems the items are
    // deleted with the list (the list object always is).
    void SetFiles(CMOXFileList* files, bool ownsItems);

    bool GetForceLogoff() const { return m_bForceLogoff; }

    MOXBranchMoveForm m_form;
    // The label the preview's results dialog chose (0xFFFFFFFF: none).
    uint32_t m_idLabelToApply = 0xFFFFFFFFu;

public slots:
    void accept() override;
    void slotButtonPreview();
    void slotSelectLabel();
    void slotBasedOnTypeChanged(int index);

protected:
    // Builds the branch and files rows; the subclass adds its rows from
    // m_form.firstFreeRow on, then calls FinishBuild.
    CMOXBranchMoveDlg(const MOXBranchMoveDlgTexts& texts, CMOXClientDoc* doc, const CMOXBranch* branch,
                      const CZQString& repositoryPath, bool files, QWidget* parent);
    // The rest of the form, the branch list read and the buttons connected.
    void FinishBuild();

    // The branch list as the server gave it: fills the subclass's row and
    // answers whose snapshot children the snapshot basis offers (none: no
    // snapshots); the promote reads the list again for its own snapshots.
    // Sends the move (MOXRunBranchMove); a kind may send it its own way.
    virtual bool RunMove(const MOXBranchMoveAsk& ask, bool& accepted);
    virtual std::optional<uint32_t> ReadBranches(const CMOXBranchList& branches) = 0;
    // The branch the move goes to or comes from (the ask's other branch).
    virtual CZQString OtherBranch() const = 0;
    // The branch whose labels the label basis offers.
    virtual CZQString LabelBranch() const = 0;
    // A check of the chosen basis before the run; false (after saying why)
    // keeps the dialog open.
    virtual bool CheckBasis() { return true; }
    // Whether the labels dialog of Select... may add a label.
    virtual bool OffersAddLabel() const { return true; }

    const MOXBranchMoveDlgTexts& m_texts;
    const CMOXBranch* m_branch;
    CZQString m_repositoryPath;
    CZQString m_mainline;
    bool m_files;
    // Set when a results dialog demanded a log-off (read after exec).
    bool m_bForceLogoff = false;

private:
    bool DoMove(bool preview);
    bool ReadBranchList(CMOXClientDoc& doc, std::unique_ptr<CMOXBranchList>& branches) const;
    void ReadParentAndSnapshots(CMOXClientDoc& doc);
    void ReadAncestorsThenSnapshots(CMOXClientDoc& doc);
    bool PopulateLabelCombo(bool includeHidden);
    // Adds the chosen label when it is a hidden one; its 1-based row, or 0.
    uint32_t AddHiddenLabelToCombo(const CZQString& name);
    void ReleaseFiles();

    CMOXFileList* m_fileList = nullptr;
    bool m_ownsItems = false;
    CMOXEnhancedLabelList* m_labels = nullptr;
};
