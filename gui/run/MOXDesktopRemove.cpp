/*
 * Removes a list of files and repositories, either at once, one request per item, or by collecting
 * one event per item and sending them all to a pending changelist after the loop. Both ways fill
 * the same event object, of which only the repository and name change from item to item. A refusal
 * the user can act on is asked about, and the answer decides whether the loop goes on; other
 * failures end it while reporting is on. The loop runs only while the result is 0, so any other
 * value set inside it is the run's final status.
 */
#include "gui/run/MOXDesktopRemove.h"

#include <QCoreApplication>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/MOXItemChanges.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

// Outcome of a call that had no connection or no items to work on, kept apart from 0 so that it
// does not pass for a removal.
constexpr uint8_t kNothingSent = 255;
constexpr uint32_t kNoChangelist = 0xFFFFFFFFu;

// The cut comes after formatting, so a very long name shortens the end of the message, not its
// beginning.
CZQString Formatted(const char* format, const CZQString& name, unsigned limit) {
    CZQString text;
    text.SafeFormat(format, name.GetSafeStringPtr());
    text.TruncateAfterByte(limit);
    return text;
}

// The report of a refused item; the user's answer as the item's outcome:
// 0 to go on, 76 to cancel, or the status itself (one item: OK).
uint8_t ReportItemFailure(QWidget* parent, const CMOXFileListObj& item, const CZQString& name,
                          const CMOXResult& failure, bool several, bool cancelAllowed, bool& stopOnErrors) {
    // The wording follows the kind of item once missing permission is ruled out: the caller passes
    // in only that status, a repository that is not empty and a checked out file.
    const uint8_t status = failure.status;
    CZQString text;
    if (status == kCmdStatusNoSecurityAccess) {
        text = Formatted(
            item.IsRepository() ? "Error removing repository \"%s\": " : "Error removing file \"%s\": ", name,
            255);
        CZQString detail = failure.text;
        if (detail.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(status, detail);
        text += detail;
    } else if (item.IsRepository()) {
        text = Formatted(
            "A repository that contains files and/or child repositories cannot be removed. Please "
            "remove all files and child repositories before attempting to remove the repository. \n"
            "To force the removal, select the \"Force recursive remove\" option.",
            name, 1048);
    } else {
        text = Formatted(
            "The file \"%s\" is currently checked out and cannot be removed. \nPlease check in the file "
            "or undo the check out before attempting to remove the file again.",
            name, 1048);
    }
    using Box = CVRMessageBox;
    std::unique_ptr<Box> box;
    if (several)
        box = std::make_unique<Box>(text, parent, g_ppixmapRemoveFiles, Box::MBSkip, Box::MBSkipAll,
                                    cancelAllowed ? Box::MBCancel : Box::MBNone);
    else
        box = std::make_unique<Box>(text, parent, g_ppixmapRemoveFiles, Box::MBOK);
    switch (box->exec()) {
        case Box::MBSkip:
            return 0;
        case Box::MBSkipAll:
            // Turns reporting off for the caller's loop, which then asks about no further item.
            stopOnErrors = false;
            return 0;
        case Box::MBCancel:
            return kCmdStatusCancelled;
        default:
            // Any other answer goes on to the next item when there are several; with a single item
            // its status becomes the result of the run.
            return several ? 0 : status;
    }
}

}  // namespace

// Splits an item into the parent repository and the name the event needs. A file carries both
// already; a repository has only its full path, so "Main/src/gui" gives "Main/src" and "gui".
void MOXRemoveItemTexts(const CMOXFileListObj& item, CZQString& repository, CZQString& name) {
    if (!item.IsRepository()) {
        repository = item.m_repositoryPath;
        name = item.m_name;
        return;
    }
    const std::string path = item.m_repositoryPath.GetSafeStringPtr();
    const size_t last = path.find_last_of("/\\");
    std::string parent = last == std::string::npos ? path : path.substr(0, last);
    while (!parent.empty() && (parent.back() == '/' || parent.back() == '\\')) parent.pop_back();
    repository = CZQString(parent.c_str());
    // A path without any separator has no parent: "Main" stays the repository and the name becomes
    // "/".
    name = path.find('/') != std::string::npos ? CZQString(path.substr(last + 1).c_str()) : CZQString("/");
}

// Overwrites only the repository and name of the event; branch, comment and options must have been
// filled in by the caller.
CMOXResult MOXDesktopRemoveOne(CMOXClientDoc* doc, const CMOXFileListObj* item, CMOXChangelistRemoveEvent& event,
                               CMOXProgressDlg* progress) {
    // A document whose connection is gone sends nothing.
    if (!item || !doc || !doc->Comms()) return CMOXResult::Of(kNothingSent);
    MOXRemoveItemTexts(*item, event.m_repository, event.m_name);
    return MOXRemoveItem(*doc->Comms(), event, progress);
}

uint8_t MOXDesktopRemove(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch, const CMOXFileList* items,
                         const CMOXRemoveEventOptions& options, uint32_t changelistId, CMOXProgressDlg* progress,
                         bool* stopOnErrors, bool cancelAllowed, CAdvDynamicArray* results, CMOXResult* outcome,
                         std::vector<CMOXResult>* itemResults) {
    CMOXResult ended;
    // Every exit goes through here so that outcome matches the returned status. The full result
    // with its text is handed over only if it belongs to that status; otherwise, as after Cancel,
    // outcome carries the bare status.
    const auto done = [&](uint8_t status) {
        if (outcome) *outcome = status == ended.status ? ended : CMOXResult::Of(status);
        return status;
    };
    // A null list means immediate removal; the loop tests this pointer, not the changelist number.
    std::unique_ptr<CMOXChangelistEventList> events;
    if (changelistId != kNoChangelist) events = std::make_unique<CMOXChangelistEventList>();
    if (!doc || !doc->Comms() || !items || items->GetCount() == 0) return done(kNothingSent);
    CMOXChangelistRemoveEvent event;
    event.m_branch = branch;
    event.m_computer = doc->Comms()->GetClientDescription();
    CZQString comment = options.GetComment();
    comment.TrimRight();
    event.SetComment(comment);
    event.m_destroy = options.m_destroy;
    event.m_forceRecursive = options.m_forceRecursive;
    event.m_isRepository = options.m_isRepository;
    const int count = int(items->GetCount());
    if (progress) progress->setRange(0, count);
    // Without a flag from the caller, failures are reported.
    bool reporting = stopOnErrors ? *stopOnErrors : true;
    uint8_t result = 0;
    for (int i = 1; i <= count && result == 0 && !(progress && progress->wasCanceled()); ++i) {
        const CMOXFileListObj* item = items->FetchMOXFileListObjAt(uint32_t(i));
        // An empty slot adds nothing to the result lists, so their entries follow the items
        // handled, not the positions in the list.
        if (!item) continue;
        if (progress) progress->SetLabelText(ZQShownName(item->m_name));
        // Lets the dialog repaint and take a click on Cancel, which the loop condition reads
        // before the next item.
        QCoreApplication::processEvents();
        CMOXResult removed;
        if (!events) {
            removed = MOXDesktopRemoveOne(doc, item, event, progress);
        } else {
            MOXRemoveItemTexts(*item, event.m_repository, event.m_name);
            // The list gets a copy because the next item writes its own repository and name into
            // the same event. Nothing is sent yet, so removed keeps its default status, which has
            // to be 0 for the loop to go on.
            events->AddEvent(event.Clone());
        }
        // What the item came to: its real status, also when the run goes on
        // past it.
        const uint8_t status = removed.status;
        uint8_t recorded = status;
        // After Skip All no failure stops the run, whatever its status; it still shows in the
        // recorded status.
        if (!reporting) {
            result = 0;
        } else if (status == kCmdStatusNoSecurityAccess || status == kCmdStatusRepositoryNotEmpty ||
                   status == kCmdStatusRemoveCheckedOutFile) {
            result = ReportItemFailure(progress ? static_cast<QWidget*>(progress) : parent, *item, event.m_name,
                                       removed, count > 1, cancelAllowed, reporting);
            // Cancel is recorded in place of the refusal, so the last entry shows where the user
            // stopped.
            if (result == kCmdStatusCancelled) recorded = result;
            if (!reporting && stopOnErrors) *stopOnErrors = false;
            if (result == status) {
                // Told by the box just shown.
                ended = removed;
                // Marks the failure as already shown, for a caller that would otherwise report the
                // outcome a second time.
                ended.listed = true;
            }
        } else {
            // Covers success as well as failures no question exists for; the latter end the loop
            // here without a box, and the outcome carries their text.
            result = status;
            ended = removed;
        }
        if (results) results->AddUInt32(recorded);
        if (itemResults) {
            itemResults->push_back(removed);
            // Keeps the item's text but takes the recorded status, so both lists agree.
            itemResults->back().status = recorded;
        }
        if (progress) progress->setValue(i);
    }
    // The collected events go out in one call, and its status becomes that of the whole run; a
    // loop that ended with a failure sends none of them.
    if (events && result == 0) {
        ended = doc->Comms()->ResultOf(doc->Comms()->AddEventsToChangelist(changelistId, events.get()));
        result = ended.status;
    }
    return done(result);
}
