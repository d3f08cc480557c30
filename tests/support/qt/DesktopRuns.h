// The desktop runs (gui/run/) called as the tests of their questions call
// them: one call with the options in and every answer out (the status, the
// per-file statuses and versions, the failure's text), so a table row states
// a whole run. Each helper makes one run object and reads its result and
// per-file results back; nothing here decides anything of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "comms/CMOXResult.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/text/CZQString.h"
#include "gui/run/CMOXDesktopUndoCheckout.h"
#include "gui/run/CMOXDesktopCheckin.h"
#include "gui/run/CMOXDesktopCheckout.h"
#include "gui/run/CMOXDesktopGet.h"

class CMOXClientDoc;
class CMOXFixDefectActionList;
class CMOXProgressDlg;
class QWidget;

namespace tmoxqtest {

// What a check-in is told beyond its options (CMOXDesktopCheckin's switches),
// and what it tells back besides the statuses.
struct CheckinExtras {
    bool applyCommentsToAll = true;
    const CMOXFixDefectActionList* fixActions = nullptr;
    bool singleFile = false;
    std::vector<uint32_t> recordIds;  // one per item: its file's record id
    bool nothingCheckedOut = false;  // out
    CMOXResult result;               // out
};

// A check-in of items: statuses and versions one per item, errorText the
// result's text; returns the result's status.
inline uint8_t CheckinFiles(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                            const std::vector<CZQString>& items, const CMOXCheckinOptions& options,
                            uint32_t changelistId, std::vector<uint8_t>& statuses, std::vector<CZQString>& versions,
                            CZQString& errorText, CheckinExtras* extras = nullptr) {
    CMOXDesktopCheckin checkin(parent, doc, progress);
    checkin.options = options;
    checkin.changelistId = changelistId;
    if (extras) {
        checkin.applyCommentsToAll = extras->applyCommentsToAll;
        checkin.fixActions = extras->fixActions;
        checkin.singleFile = extras->singleFile;
        checkin.recordIds = extras->recordIds;
    }
    const CMOXResult& result = checkin.Run(items);
    statuses.clear();
    versions.clear();
    for (const CMOXCheckinFileResult& file : checkin.Files()) {
        statuses.push_back(file.status);
        versions.push_back(file.version);
    }
    errorText = result.text;
    if (extras) {
        extras->nothingCheckedOut = checkin.NothingCheckedOut();
        extras->result = result;
    }
    return result.status;
}

// A get of items with the policies (in and out); errorText the result's text.
inline uint8_t GetFiles(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                        const std::vector<CZQString>& items, const CMOXGetOptions& options,
                        CMOXLocalFilePolicies& policies, CZQString& errorText, bool autoMerge = false) {
    CMOXDesktopGet get(parent, doc, progress);
    get.options = options;
    get.policies = policies;
    get.autoMerge = autoMerge;
    const CMOXResult& result = get.Run(items);
    policies = get.policies;
    errorText = result.text;
    return result.status;
}

// One file's get (CMOXDesktopGet::OneFile); errorText the result's text.
inline uint8_t GetOneFile(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress, const CZQString& branch,
                          const CZQString& repositoryFilePath, const CZQString& version, const CZQString& localPath,
                          WritableFileOperation policy, FileDate fileDate, bool makeWritable, bool force,
                          bool locationIsWorkingDirectory, CZQString& errorText) {
    CMOXDesktopGet get(parent, doc, progress);
    get.options.branch = branch;
    get.options.version = version;
    get.options.fileDate = fileDate;
    get.options.editable = makeWritable;
    get.options.force = force;
    const CMOXResult& result = get.OneFile(repositoryFilePath, localPath, policy, locationIsWorkingDirectory);
    errorText = result.text;
    return result.status;
}

// A check-out of items with the policies and report switches (in and out);
// statuses, when given, receives every reply's status and checkedOut every
// file checked out; a bundle whose question was cancelled is undone as the
// check-out dialogs undo it.
inline uint8_t CheckoutFiles(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                             const std::vector<CZQString>& items, const CMOXCheckoutOptions& options,
                             CMOXLocalFilePolicies& policies, CMOXCheckoutReports& reports,
                             std::vector<uint8_t>* statuses, CZQString& errorText,
                             std::vector<CMOXTransferEvent>* checkedOut = nullptr, bool singleFile = false,
                             const CMOXCheckoutHooks* hooks = nullptr) {
    CMOXDesktopCheckout checkout(parent, doc, progress);
    checkout.options = options;
    checkout.policies = policies;
    checkout.reports = reports;
    checkout.singleFile = singleFile;
    checkout.hooks = hooks;
    const CMOXResult& result = checkout.Run(items);
    if (!checkout.CancelledBundle().empty())
        MOXDesktopUndoCheckouts(parent, doc, checkout.CancelledBundle(), options.listedMainlineId);
    policies = checkout.policies;
    reports = checkout.reports;
    if (statuses) statuses->insert(statuses->end(), checkout.Replies().begin(), checkout.Replies().end());
    if (checkedOut) checkedOut->insert(checkedOut->end(), checkout.CheckedOut().begin(), checkout.CheckedOut().end());
    errorText = result.text;
    return result.status;
}

// One file's check-out (CMOXDesktopCheckout::OneFile) with the policies (in
// and out); version, when given, receives the version checked out.
inline uint8_t CheckoutOneFile(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                               const CZQString& repositoryFilePath, const CMOXCheckoutOptions& options,
                               CMOXLocalFilePolicies& policies, uint32_t changelistId, CZQString* version,
                               CZQString& errorText) {
    CMOXDesktopCheckout checkout(parent, doc, progress);
    checkout.options = options;
    checkout.policies = policies;
    const CMOXResult& result = checkout.OneFile(repositoryFilePath, changelistId);
    policies = checkout.policies;
    if (version && !checkout.CheckedOut().empty()) *version = checkout.CheckedOutVersion();
    errorText = result.text;
    return result.status;
}

}  // namespace tmoxqtest
