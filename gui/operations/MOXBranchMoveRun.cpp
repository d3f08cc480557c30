#include "gui/operations/MOXBranchMoveRun.h"

#include <QTextEdit>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/operations/CMOXPromoteBranchDlg.h"
#include "gui/operations/CMOXPromoteRebaseFailedDlg.h"
#include "gui/operations/CMOXRebaseBranchDlg.h"
#include "protocol/CMOXRequestPromoteBranch.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

constexpr uint32_t kNoLabel = 0xFFFFFFFFu;
constexpr int16_t kSnapshotType = 2;
constexpr uint8_t kStatusUnresolved = 24;
constexpr uint8_t kStatusFrozen = 123;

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

// The values every one of the four requests carries.
template <class Request>
void FillCommon(Request& request, const MOXBranchMoveAsk& ask) {
    request.m_comment = ask.comments;
    request.m_preview = ask.preview;
    request.m_serverAutoMerge = ask.autoMerge;
    request.m_ignoreBrokenShare = ask.brokenShareOverride;
    request.m_snapshotBranch = ask.basis.snapshot;
    request.m_timestamp = ask.basis.timestamp;
    request.m_stateId = ask.basis.stateId;
    request.m_labelSearch = ask.basis.label;
    request.m_labelToApplyId = ask.labelToApply;
}

template <class Request>
void FillFiles(Request& request, const MOXBranchMoveAsk& ask) {
    FillCommon(request, ask);
    MOXFillBranchMovePaths(ask.fileList, request.m_items);
    request.m_branch = ask.branch;
    request.m_recursive = ask.recursive;
    request.m_retryFromResults = ask.fromResults;
}

template <class Request>
void FillBranch(Request& request, const MOXBranchMoveAsk& ask) {
    FillCommon(request, ask);
    request.m_childBranch = ask.branch;
    request.m_repository = ask.repositoryPath;
}

template <class Request, class Response>
uint8_t Send(CMOXComms& comms, uint8_t (CMOXComms::*send)(Request&, Response*&, CMOXProgressTarget*),
             Request& request, CVRProgressDlg& progress, std::unique_ptr<CMOXPromoteRebaseResp>& reply) {
    Response* answer = nullptr;
    const uint8_t status = (comms.*send)(request, answer, &progress);
    reply.reset(answer);
    return status;
}

uint8_t SendAsk(CMOXComms& comms, const MOXBranchMoveAsk& ask, CVRProgressDlg& progress,
                std::unique_ptr<CMOXPromoteRebaseResp>& reply) {
    if (ask.kind == MOXBranchMoveKind::kPromote && ask.files) {
        CMOXRequestPromoteFile request;
        FillFiles(request, ask);
        request.m_destinationBranch = ask.other;
        return Send(comms, &CMOXComms::PromoteFile, request, progress, reply);
    }
    if (ask.kind == MOXBranchMoveKind::kPromote) {
        CMOXRequestPromoteBranch request;
        FillBranch(request, ask);
        request.m_destinationBranch = ask.other;
        return Send(comms, &CMOXComms::PromoteBranch, request, progress, reply);
    }
    if (ask.files) {
        CMOXRequestRebaseFile request;
        FillFiles(request, ask);
        return Send(comms, &CMOXComms::RebaseFile, request, progress, reply);
    }
    CMOXRequestRebaseBranch request;
    FillBranch(request, ask);
    return Send(comms, &CMOXComms::RebaseBranch, request, progress, reply);
}

// A confirmed preview hands the results' comments and label choice back to
// the dialog that asked for it.
template <class Dialog>
void TakeBack(QWidget* parent, const CMOXPromoteRebaseFailedDlg& results) {
    auto* dialog = qobject_cast<Dialog*>(parent);
    if (!dialog) return;
    dialog->m_form.editComments->setPlainText(results.GetComments());
    Dialog::m_idLabelToApply = results.IsLabelChecked() ? results.m_idLabelToApply : kNoLabel;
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
        doc->ClientCache() ? doc->ClientCache()->GetModelManager().GetBranchTreeModel() : nullptr;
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
    uint8_t status = 0;
    {
        CVRChangeCursor cursor(Qt::WaitCursor);
        CVRProgressDlg progress(parent, CZQString(ask.files ? texts.progressFiles : texts.progressBranch),
                                CZQString(), ask.recursive || !ask.files, nullptr, nullptr, true);
        progress.m_elideLabel = false;
        comms->SetLastErrorMessage(CZQString());
        std::unique_ptr<CMOXPromoteRebaseResp> answer;
        status = SendAsk(*comms, ask, progress, answer);
        if (answer) {
            reply.source = std::move(answer->m_files);
            reply.destination = std::move(answer->m_resultingFiles);
            reply.actions = std::move(answer->m_actions);
            reply.reasons = std::move(answer->m_reasons);
        }
        MOXCloseBranchMoveProgress(progress);
    }

    const bool listed = reply.source && reply.destination && reply.source->GetCount() > 0 &&
                        reply.destination->GetCount() > 0;
    bool result = false;
    if (status == kCmdStatusOK || status == kStatusUnresolved || (status == kCmdStatusCancelled && !ask.preview)) {
        result = true;
        if (listed) {
            std::unique_ptr<CMOXPromoteRebaseFailedDlg> results = ResultsDialog(ask, doc, parent);
            results->SetFileList(reply.source.get(), reply.destination.get(), reply.actions.get(),
                                 reply.reasons.get());
            if (results->exec() == QDialog::Accepted && ask.preview) {
                accepted = true;
                if (promote)
                    TakeBack<CMOXPromoteBranchDlg>(parent, *results);
                else
                    TakeBack<CMOXRebaseBranchDlg>(parent, *results);
            }
            if (results->m_bForceLogoff) forceLogoff = true;
        } else if (status != kCmdStatusCancelled) {
            ReportNoFiles(ask, doc, parent);
        }
    } else if (promote && status == kStatusFrozen) {
        VRMessageBox(CZQString("Error promoting:  The ancestor branch is frozen. Try later."), parent,
                     QMessageBox::NoIcon);
    } else {
        // The connection's own text when it kept one, else the status's.
        const CZQString lastError = comms->GetLastErrorMessage();
        if (!lastError.IsEmpty())
            VRMessageBox(lastError, parent, QMessageBox::NoIcon);
        else
            MOXShowFailure(parent, CZQString(texts.errorPrefix), CMOXResult::Of(status));
        // A cancelled preview still closes the dialog; a rebase's stays
        // open when the connection had something to say about it.
        result = status == kCmdStatusCancelled && (promote || lastError.IsEmpty());
    }
    return result;
}
