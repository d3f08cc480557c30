// What the operations of CCommandAndControl_zazo share: the frame's last
// step, and the versions a get option set selects, in the form the
// file-list fetch takes them.
#pragma once

#include <cstdint>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CConnectionContext;
class CMOXProgressDlg;
class CMOXGetEventOptions;
class CVRDateTime;
class CZQStringList;

// A non-zero status with the operation's own result: its text, taken where
// the failure happened, goes to the host's text output as an error (the
// status is the caller's, which the host output may have changed since);
// returns the status as the host output leaves it. The context keeps the
// result as the last one reported.
uint8_t ZazoFinishWithResult(CConnectionContext* context, uint8_t status, const CMOXResult& result);

// One error line per file an add refused, each with its own refusal's text
// (52, a file that already holds the state asked for, is no failure).
void ZazoReportRefusedAdds(CConnectionContext* context, const std::vector<CMOXResult>& perFile);

// Sets up an add's progress dialog for its count of files: shown at once
// for two or more; for one it never shows, not even when the add sets a
// value after its reset (which starts Qt's show timer) or waits in a
// question: its show delay is longer than any run.
void ZazoPrepareAddProgress(CMOXProgressDlg& progress, uint32_t count);

// The label, moment or workflow state a get names; all unset without one.
struct ZazoGetSelection {
    CZQString label;
    bool includeRemoved = false;
    const CVRDateTime* timestamp = nullptr;  // into the get's record
    uint32_t stateId = 0;
};
ZazoGetSelection ZazoSelectionOfGet(const CMOXGetEventOptions* get);

// The issue tracker's paths resolve to one branch each, after the project
// folder's own branch when the project holds a metadata file: the lists that
// go on one entry per path lose that leading branch.
void ZazoDropProjectBranch(CZQStringList& branches, uint32_t pathCount);
