#include "gui/framework/document/MOXTellFailure.h"
#include "gui/operations/MOXBranchMoveRun.h"

#include <QTextEdit>

#include "comms/CMOXComms.h"
#include "comms/MOXBranchChanges.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/operations/CMOXBranchMoveDlg.h"
#include "gui/operations/CMOXPromoteRebaseFailedDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

constexpr uint32_t kNoLabel = 0xFFFFFFFFu;
constexpr int16_t kSnapshotType = 2;

// The texts of a kind.
struct KindTexts {
    const char* progressFiles;
    const char* progressBranch;
    const char* errorPrefix;
    const char* noFiles;
};

const KindTexts& TextsOf(MOXBranchMoveKind kind) {
    static const KindTexts promote{"Promote Files", "Promote Branch", "Error promoting: ",
                                   "There are no files to promote."};
    static const KindTexts rebase{"Rebase Files", "Rebase Branch", "Error rebasing: ",
                                  "There are no files to rebase."};
    return kind == MOXBranchMoveKind::kPromote ? promote : rebase;
}

// The move the ask describes, as the server gets it.
void FillMove(const MOXBranchMoveAsk& ask, CMOXBranchMove& move) {
    move.kind = ask.kind;
    move.files = ask.files;
    move.preview = ask.preview;
    move.branch = ask.branch;
    // A rebase's parent is only shown by the results.
    if (ask.kind == MOXBranchMoveKind::kPromote) move.destination = ask.other;
    if (ask.files) {
        MOXFillBranchMovePaths(ask.fileList, move.items);
        move.recursive = ask.recursive;
        move.retryFromResults = ask.fromResults;
    } else {
        move.repository = ask.repositoryPath;
    }
    move.comment = ask.comments;
    move.serverAutoMerge = ask.autoMerge;
    move.ignoreBrokenShare = ask.brokenShareOverride;
    move.snapshotBranch = ask.basis.snapshot;
    move.timestamp = ask.basis.timestamp;
    move.stateId = ask.basis.stateId;
    move.labelSearch = ask.basis.label;
    move.labelToApply = ask.labelToApply;
}

// A confirmed preview hands the results' comments and label choice back to
// the promote or rebase dialog that asked for it.
void TakeBack(QWidget* parent, const CMOXPromoteRebaseFailedDlg& results) {
    auto* dialog = qobject_cast<CMOXBranchMoveDlg*>(parent);
    if (!dialog) return;
    dialog->m_form.editComments->setPlainText(results.GetComments());
    dialog->m_idLabelToApply = results.IsLabelChecked() ? results.m_idLabelToApply : kNoLabel;
}

std::unique_ptr<CMOXPromoteRebaseFailedDlg> ResultsDialog(const MOXBranchMoveAsk& ask, CMOXClientDoc* doc,
                                                          QWidget* parent) {
    const MOXBranchMoveBasis& b = ask.basis;
    if (ask.kind == MOXBranchMoveKind::kPromote)
        return std::make_unique<CMOXPromoteRebaseFailedDlg>(
            doc, ask.branch, ask.other, ask.repositoryPath, ask.comments, ask.autoMerge, true, ask.files,
            ask.preview, ask.labelToApply, b.snapshot, b.timestamp, b.label, b.stateId, parent);
    return std::make_unique<CMOXPromoteRebaseFailedDlg>(doc, ask.other, ask.branch, ask.repositoryPath,
                                                        ask.comments, ask.autoMerge, false, ask.files,
                                                        ask.preview, b.snapshot, b.timestamp, b.label,
                                                        b.stateId, parent);
}

// Nothing to move: a promoted snapshot branch says why.
void ReportNoFiles(const MOXBranchMoveAsk& ask, CMOXClientDoc* doc, QWidget* parent) {
    bool snapshot = false;
    CMOXBranchTreeModel* model =
        doc->ClientCache() ? doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    if (ask.kind == MOXBranchMoveKind::kPromote && model) {
        std::unique_ptr<CMOXBranch> branch(model->FindMOXBranchByName(ask.branch, ask.repositoryPath));
        snapshot = branch && branch->m_type == kSnapshotType;
    }
    VRMessageBox(CZQString(snapshot ? "There are no files to promote.\n\nThe current branch is a snapshot "
                                      "branch. Snapshot branches are static and cannot contain differences."
                                    : TextsOf(ask.kind).noFiles),
                 parent, QMessageBox::NoIcon);
}

}  // namespace

MOXBranchMoveReply::MOXBranchMoveReply() = default;
MOXBranchMoveReply::~MOXBranchMoveReply() = default;

void MOXBranchMoveReply::HandOut(CMOXFileList** sourceOut, CMOXFileList** destinationOut,
                                 CAdvDynamicArray** actionsOut, CAdvDynamicArray** reasonsOut) {
    const auto give = [](auto& payload, auto** out) {
        if (out)
            *out = payload.release();
        else
            payload.reset();
    };
    give(source, sourceOut);
    give(destination, destinationOut);
    give(actions, actionsOut);
    give(reasons, reasonsOut);
}

// Whether a cancel came with words of its own: the connection fills in the
// status's default text ("Operation cancelled.") when the server gave none or
// the user stopped the transfer, and that one says nothing the cancel did not.
namespace {
bool KeptCancelText(const CMOXResult& outcome) {
    CZQString plain;
    MOXGetDefaultErrorTextForCmdStatus(outcome.status, plain);
    return !outcome.text.IsEmpty() && outcome.text != plain;
}
}  // namespace

bool MOXRunBranchMove(const MOXBranchMoveAsk& ask, CMOXClientDoc* doc, QWidget* parent, bool& accepted,
                      bool& forceLogoff, MOXBranchMoveReply* replyOut) {
    accepted = false;
    MOXBranchMoveReply local;
    MOXBranchMoveReply& reply = replyOut ? *replyOut : local;
    reply.HandOut(nullptr, nullptr, nullptr, nullptr);
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return false;
    const KindTexts& texts = TextsOf(ask.kind);
    const bool promote = ask.kind == MOXBranchMoveKind::kPromote;
    CMOXResult outcome;
    {
        CVRChangeCursor cursor(Qt::WaitCursor);
        CVRProgressDlg progress(parent, CZQString(ask.files ? texts.progressFiles : texts.progressBranch),
                                CZQString(), ask.recursive || !ask.files, nullptr, nullptr, true);
        progress.m_elideLabel = false;
        CMOXBranchMove move;
        FillMove(ask, move);
        CMOXBranchChangeResults answer;
        outcome = MOXMoveBranchChanges(*comms, move, answer, &progress);
        reply.source = std::move(answer.files);
        reply.destination = std::move(answer.resultingFiles);
        reply.actions = std::move(answer.actions);
        reply.reasons = std::move(answer.reasons);
        MOXCloseBranchMoveProgress(progress);
    }
    const uint8_t status = outcome.status;

    const bool listed = reply.source && reply.destination && reply.source->GetCount() > 0 &&
                        reply.destination->GetCount() > 0;
    bool result = false;
    if (outcome.Ok() || status == kCmdStatusUnresolvedMergeConflicts || (outcome.Cancelled() && !ask.preview)) {
        result = true;
        if (listed) {
            std::unique_ptr<CMOXPromoteRebaseFailedDlg> results = ResultsDialog(ask, doc, parent);
            results->SetFileList(reply.source.get(), reply.destination.get(), reply.actions.get(),
                                 reply.reasons.get());
            if (results->exec() == QDialog::Accepted && ask.preview) {
                accepted = true;
                TakeBack(parent, *results);
            }
            // A promote takes the last results dialog's demand as it stands
            // (a preview's asked log-off is dropped by a real run's results
            // that did not ask); a rebase's demand is only ever raised.
            if (promote) forceLogoff = results->m_bForceLogoff;
            else if (results->m_bForceLogoff) forceLogoff = true;
        } else if (status != kCmdStatusCancelled) {
            ReportNoFiles(ask, doc, parent);
        }
    } else if (promote && status == kCmdStatusFrozenBranchAction) {
        VRMessageBox(CZQString("Error promoting:  The ancestor branch is frozen. Try later."), parent,
                     QMessageBox::NoIcon);
    } else {
        // The failure's own text alone when it came with one, else the
        // status's after the prefix. A cancel is silent unless the
        // connection kept words of its own about it.
        const bool told = outcome.Cancelled() ? KeptCancelText(outcome) : !outcome.text.IsEmpty();
        if (told && outcome.Cancelled())
            VRMessageBox(outcome.text, parent, QMessageBox::NoIcon);
        else if (told)
            MOXTellFailureText(doc, parent, outcome.text, outcome, QMessageBox::NoIcon);
        else
            MOXShowStatusFailure(parent, CZQString(texts.errorPrefix), outcome);
        // A cancelled preview still closes the dialog; a rebase's stays
        // open when the connection had something to say about it.
        result = outcome.Cancelled() && (promote || !told);
    }
    return result;
}
