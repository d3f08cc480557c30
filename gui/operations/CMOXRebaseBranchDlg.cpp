/*
 * Adds to the shared branch-move dialog what a rebase needs: a read-only row for the parent
 * branch, checks on the chosen basis, and the request itself. ReadBranches finds the parent by
 * record id and keeps its name in m_parentBranch, which the row shows and the class's overrides
 * hand to the base. CheckBasis refuses an unusable choice with a warning, and RunMove passes the
 * prepared ask to the static HandleRebase, which can also be called without a dialog. The parent
 * row has to be in the grid before FinishBuild runs.
 */
#include "gui/operations/CMOXRebaseBranchDlg.h"

#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "records/CMOXBranch.h"

namespace {

// Filled by position, so the entries must keep the member order of MOXBranchMoveDlgTexts; two
// neighbouring strings swapped would still compile and show the wrong caption. The last two
// entries are addresses of the icon pointers, so the pointers themselves may be set after this
// constant is built.
const MOXBranchMoveDlgTexts kRebaseTexts{
    MOXBranchMoveKind::kRebase,
    kMOXDialogType_RebaseBranch,
    "RebaseBranch",
    "Rebase branch dialog",
    "Use this dialog to rebase branch",
    "Rebase Branch",
    "Rebase Files",
    "Rebase branch based on",
    "Rebase files based on",
    "Skipping the server auto-merge will overwrite the files in the current branch "
    "with the files from the parent branch.\nAre you sure you want to do this?",
    "Skip server auto-&merge",
    &g_ppixmapRebaseBranch,
    &g_ppixmapRebaseFile,
};

}  // namespace

CMOXRebaseBranchDlg::CMOXRebaseBranchDlg(CMOXClientDoc* doc, const CMOXBranch* branch,
                                         const CZQString& repositoryPath, bool files, QWidget* parent)
    : CMOXBranchMoveDlg(kRebaseTexts, doc, branch, repositoryPath, files, parent) {
    m_labelParent = new QLabel(QStringLiteral("Parent branch:"), this);
    m_editParent = new QLineEdit(this);
    SetQtAccessibleNames(m_editParent, "m_editParent", "Parent branch");
    m_labelParent->setBuddy(m_editParent);
    m_form.grid->addWidget(m_labelParent, m_form.firstFreeRow, 0);
    m_form.grid->addWidget(m_editParent, m_form.firstFreeRow, 1);
    // Called from this constructor's body, where virtual calls reach this class's overrides; from
    // the base constructor they would not. ReadBranches is the one writer of m_parentBranch, so
    // the field's text is set after this call.
    FinishBuild();
    SetQtWidgetReadOnly(m_editParent, palette().color(QPalette::Window), true);
    m_editParent->setText(ToShownQString(m_parentBranch));
}

// Positions in the list run from 1 to GetCount(). With a parent id of 7, the first record whose id
// is 7 supplies the name, and 7 is returned. The name is cleared first, so without a match the
// caller gets nullopt and m_parentBranch is empty, not left over from an earlier read.
std::optional<uint32_t> CMOXRebaseBranchDlg::ReadBranches(const CMOXBranchList& branches) {
    m_parentBranch = CZQString();
    for (uint32_t i = 1; i <= branches.GetCount(); ++i) {
        const CMOXBranch* b = branches.FetchMOXBranchAt(i);
        if (!b || b->GetDBRecordID() != m_branch->m_parentBranchID) continue;
        m_parentBranch = b->m_name;
        return b->GetDBRecordID();
    }
    return std::nullopt;
}

void CMOXRebaseBranchDlg::SetOnlyAllowRebaseToLatest() {
    m_form.comboBasis->setCurrentIndex(MOXBranchMoveForm::kLatest);
    // The combo is locked so that no other basis can be picked, and the pages so that their inputs
    // cannot be edited. With the basis at kLatest, CheckBasis has nothing to test and returns
    // true.
    m_form.comboBasis->setEnabled(false);
    m_form.pages->setEnabled(false);
}

bool CMOXRebaseBranchDlg::CheckBasis() {
    const auto warn = [this](const char* text) {
        VRMessageBox(CZQString(text), this, QMessageBox::Warning);
        return false;
    };
    const int basis = m_form.BasisIndex();
    if (basis == MOXBranchMoveForm::kSnapshot && m_form.comboSnapshot->currentIndex() < 0)
        return warn("You must select a snapshot branch.");
    if (basis == MOXBranchMoveForm::kLabel && m_form.comboLabel->currentIndex() < 0)
        return warn("You must select a label.");
    if (basis == MOXBranchMoveForm::kLabel && !m_form.comboLabel->isEnabled())
        return warn(
            "Unable to to retrieve a list of valid labels from the server. \nYou will not be able to Rebase "
            "by label.");
    if (basis == MOXBranchMoveForm::kTimestamp) {
        // The edit keeps milliseconds it does not show and the request carries
        // whole seconds, so both sides are compared to the second: a time in
        // the current second is not in the future.
        const auto toSecond = [](QDateTime when) {
            when.setTime(QTime(when.time().hour(), when.time().minute(), when.time().second()));
            return when;
        };
        // A choice of 10:15:30.900 against a clock at 10:15:30.200 compares as 10:15:30 on both
        // sides and passes; 10:15:31 would be refused.
        const QDateTime chosen = toSecond(m_form.editTimestamp->dateTime());
        const QDateTime now = toSecond(QDateTime::currentDateTime());
        if (chosen > now) return warn("You must select a date/time that is current or in the past.");
    }
    return true;
}

bool CMOXRebaseBranchDlg::HandleRebase(bool preview, bool files, const CZQString& branch,
                                       const CZQString& parentBranch, const CZQString& repositoryPath,
                                       const CZQString& snapshot, const CVRDateTime& timestamp,
                                       const CZQString& label, unsigned stateId, const CZQString& comments,
                                       bool autoMerge, bool brokenShareOverride, bool recursive,
                                       const CMOXFileList* fileList, CMOXClientDoc* doc, QWidget* parent,
                                       bool& accepted, bool& forceLogoff, bool fromResults, unsigned labelToApply,
                                       CMOXFileList** sourceOut, CMOXFileList** destinationOut,
                                       CAdvDynamicArray** actionsOut, CAdvDynamicArray** reasonsOut) {
    MOXBranchMoveAsk ask;
    ask.kind = MOXBranchMoveKind::kRebase;
    ask.preview = preview;
    ask.files = files;
    ask.branch = branch;
    ask.other = parentBranch;
    ask.repositoryPath = repositoryPath;
    ask.basis.snapshot = snapshot;
    ask.basis.timestamp = timestamp;
    ask.basis.label = label;
    ask.basis.stateId = stateId;
    ask.comments = comments;
    ask.autoMerge = autoMerge;
    ask.brokenShareOverride = brokenShareOverride;
    ask.recursive = recursive;
    ask.fileList = fileList;
    ask.fromResults = fromResults;
    ask.labelToApply = labelToApply;
    MOXBranchMoveReply reply;
    const bool result = MOXRunBranchMove(ask, doc, parent, accepted, forceLogoff, &reply);
    // The payloads are handed out before the local reply goes away, and also when the run returned
    // false.
    reply.HandOut(sourceOut, destinationOut, actionsOut, reasonsOut);
    return result;
}

// Unpacks the ask into parameters from which HandleRebase builds a new one. A field added to
// MOXBranchMoveAsk must be carried through both methods, or its value is lost on the way.
bool CMOXRebaseBranchDlg::RunMove(const MOXBranchMoveAsk& ask, bool& accepted) {
    return HandleRebase(ask.preview, ask.files, ask.branch, ask.other, ask.repositoryPath, ask.basis.snapshot,
                        ask.basis.timestamp, ask.basis.label, ask.basis.stateId, ask.comments, ask.autoMerge,
                        ask.brokenShareOverride, ask.recursive, ask.fileList, GetClientDoc(), this, accepted,
                        m_bForceLogoff, ask.fromResults, ask.labelToApply, nullptr, nullptr, nullptr, nullptr);
}
