// One promote or rebase run, of a whole branch or of chosen files and
// repositories: sends the move of its kind under a progress dialog, shows
// the per-file results (or why there are none) and hands the reply's four
// payloads to the caller. The promote and rebase dialogs
// (CMOXBranchMoveDlg) and the results dialog's per-file commands run it.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/MOXBranchChanges.h"
#include "foundation/text/CZQString.h"
#include "gui/operations/MOXBranchMoveForm.h"

class CAdvDynamicArray;
class CMOXClientDoc;
class CMOXFileList;
class QWidget;

using MOXBranchMoveKind = CMOXBranchMoveKind;

struct MOXBranchMoveAsk {
    MOXBranchMoveKind kind = MOXBranchMoveKind::kPromote;
    bool preview = false;
    bool files = false;  // the listed files and repositories, not the whole branch
    // Promote: the branch promoted and its ancestor (sent). Rebase: the
    // branch rebased and its parent (shown by the results, never sent).
    CZQString branch;
    CZQString other;
    CZQString repositoryPath;  // sent for a whole branch only
    MOXBranchMoveBasis basis;
    CZQString comments;
    bool autoMerge = true;
    bool brokenShareOverride = false;
    bool recursive = false;                  // files only
    const CMOXFileList* fileList = nullptr;  // files only; not owned
    bool fromResults = false;                // files only: a retry from the results dialog
    uint32_t labelToApply = 0xFFFFFFFFu;     // 0xFFFFFFFF: none
};

// The reply's payloads, parallel by 1-based index (each null when the reply
// lacked it).
struct MOXBranchMoveReply {
    std::unique_ptr<CMOXFileList> source;
    std::unique_ptr<CMOXFileList> destination;
    std::unique_ptr<CAdvDynamicArray> actions;
    std::unique_ptr<CAdvDynamicArray> reasons;

    MOXBranchMoveReply();
    ~MOXBranchMoveReply();
    // Each non-null output takes its payload; the others are deleted.
    void HandOut(CMOXFileList** sourceOut, CMOXFileList** destinationOut, CAdvDynamicArray** actionsOut,
                 CAdvDynamicArray** reasonsOut);
};

// Runs the ask. accepted is set when a preview's results dialog was
// accepted; then a promote or rebase dialog given as parent takes the
// results' comments and label choice. forceLogoff takes a promote's
// results dialog's log-off demand (cleared when it made none); a rebase's
// only sets it (never cleared). True when the server took the
// request (status 0 or 24) or a real run was cancelled; a cancelled preview
// gives true too, but for a rebase whose connection kept an error text.
// False for every other failure, after its message. reply, when not null,
// receives the payloads (emptied first).
bool MOXRunBranchMove(const MOXBranchMoveAsk& ask, CMOXClientDoc* doc, QWidget* parent, bool& accepted,
                      bool& forceLogoff, MOXBranchMoveReply* reply);
