// The history, branch and difference queries of the communications object.
// None changes server data; each is one exchange of the common pattern
// except the paged branch comparison and the whole repository history.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "comms/CMOXAncestorValues.h"
#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "comms/CMOXListingValues.h"
#include "comms/MOXChannelExchange.h"
#include "foundation/files/CZQFile.h"
#include "protocol/CMOXRequestAnalyzeRisk.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "protocol/CMOXRequestDiffDetails.h"
#include "protocol/CMOXRequestFindInFiles.h"
#include "protocol/CMOXRequestGetAnnotation.h"
#include "protocol/CMOXRequestGetBranchDiff.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestGetFileInRelatedBranch.h"
#include "protocol/CMOXRequestGetFileVersionDiff.h"
#include "protocol/CMOXRequestHistory.h"
#include "protocol/CMOXRequestRollbackPromoteRebase.h"
#include "records/CMOXAnnotationLine.h"
#include "records/CMOXAnnotationParameters.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventContainer.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXNamedFilter.h"
#include "records/structDiffReportOptions.h"

namespace {

// Connects, exchanges with progress as the generic target (a cancellable
// one gets the session), keeps the reply only when it is of class T.
template <class T>
uint8_t Typed(CMOXComms& comms, CZQRequest& request, CMOXProgressTarget* progress, std::unique_ptr<T>& out) {
    // Set to null first, so that owned below is empty when the exchange hands back no reply
    // object.
    CZQRequestResponse* reply = nullptr;
    const uint8_t status = comms.ExchangeWithProgress(request, progress, progress != nullptr, reply);
    std::unique_ptr<CZQRequestResponse> owned(reply);
    // The cast gives null for a missing reply as well as for one of another class. Such a reply is
    // deleted with owned, out stays as the caller left it, and the status is returned unchanged,
    // so status 0 with an empty out is possible. Callers either pass both through Judged or test
    // the pointer.
    if (auto* typed = dynamic_cast<T*>(reply)) {
        owned.release();
        out.reset(typed);
    }
    return status;
}

// Status 0 with a reply of another class is an invalid reply.
template <class T>
uint8_t Judged(uint8_t status, const std::unique_ptr<T>& reply) {
    // A failure passes through untouched whether or not a reply came: 76 with no reply stays 76,
    // while 0 with no reply becomes kNoPayload. After a status of 0 from here the caller may
    // dereference the reply.
    return status == CMOXCommsStatus::kOK && !reply ? CMOXCommsStatus::kNoPayload : status;
}

}  // namespace

// The caller owns the reply. It is reset only once the connection stands, so a caller that looks
// at it after a failure passes in a pointer that is already null, as FindItemByRecordID does.
uint8_t CMOXComms::GetHistory(CMOXRequestHistory& request, CZQRequestResponse*& reply) {
    uint8_t status = ServerConnect(false);
    if (status == CMOXCommsStatus::kOK) {
        reply = nullptr;
        status = ProcessRequestWithResponse(&request, reply);
    }
    ServerDisconnect(false);
    return status;
}

// Asks the history request for an item by record id and keeps only the path and branch of the
// answer. A successful exchange whose reply is of another class still returns an Ok result, with
// both texts empty, so a caller tests fullPath as well as the result.
CMOXResult CMOXComms::FindItemByRecordID(const CZQString& mainline, const CZQString& branch, uint32_t recordId,
                                         bool isRepository, CZQString& fullPath, CZQString& branchNow) {
    // Cleared before the exchange, so that a failure cannot leave the path or branch of an earlier
    // lookup in the caller's variables.
    fullPath = CZQString();
    branchNow = CZQString();
    CMOXRequestHistory request;
    request.m_itemRecordID = recordId;
    request.m_isRepository = isRepository ? 1 : 0;
    request.m_mainline = mainline;
    request.m_branch = branch;
    CZQRequestResponse* received = nullptr;
    const CMOXResult result = ResultOf(GetHistory(request, received));
    // Takes ownership before the result is looked at, so a reply that came with a refusal is
    // deleted too.
    std::unique_ptr<CZQRequestResponse> reply(received);
    if (const auto* answer = result.Ok() ? dynamic_cast<const CMOXRequestHistoryResp*>(reply.get()) : nullptr) {
        fullPath = answer->m_fullPath;
        branchNow = answer->m_branch;
    }
    return result;
}

namespace {
// Shared by the channel form and the connection form of the query, so that both ask the server the
// same question. A new request field belongs here rather than in one of the two callers.
void FillBranchHistoryRequest(const CZQString& mainline, const CZQString& branch, CMOXRequestBranchHistory& request) {
    request.m_branch = branch;
    request.m_mainline = mainline;
}

// Shared by MOXGetBranchListing, which passes its caller's whole query, and GetBranchList, which
// fills in one field and leaves the rest at the query's defaults.
void FillBranchListRequest(const CMOXBranchListQuery& query, CMOXRequestGetBranchList& request) {
    request.m_fileName = query.fileName;
    request.m_repository = query.repository;
    request.m_branch = query.branch;
    request.m_includeRemoved = query.includeRemoved ? 1 : 0;
    request.m_includeWorkspaces = query.includeWorkspaces ? 1 : 0;
}
}  // namespace

// The channel form of GetBranchHistory: the connection belongs to the channel, and the list comes
// back in a unique_ptr instead of a raw pointer the caller must delete.
CMOXResult MOXGetBranchHistory(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& branch,
                               std::unique_ptr<CMOXEventList>& events) {
    events.reset();
    CMOXRequestBranchHistory request;
    FillBranchHistoryRequest(mainline, branch, request);
    return MOXExchangeOn<CMOXRequestBranchHistoryResp>(channel, request, [&](CMOXRequestBranchHistoryResp& reply) {
        // The unique_ptr will delete what it holds, so the list is taken only when the reply owns
        // it. Otherwise events stays null even though the exchange succeeded.
        events.reset(reply.m_events.IsOwned() ? reply.m_events.Take() : nullptr);
    });
}

// Defaulted here, where the record headers are included: destroying or replacing a list held by a
// smart pointer needs the list's full type, which a forward declaration does not give.
CMOXBranchListing::CMOXBranchListing() = default;
CMOXBranchListing::~CMOXBranchListing() = default;
CMOXBranchListing::CMOXBranchListing(CMOXBranchListing&&) noexcept = default;
CMOXBranchListing& CMOXBranchListing::operator=(CMOXBranchListing&&) noexcept = default;

CMOXResult MOXGetBranchListing(CMOXTransferChannel& channel, const CMOXBranchListQuery& query,
                               CMOXBranchListing& listing) {
    // Starts from a fresh listing, so that after a failed exchange the caller does not find the
    // branches or timestamp of an earlier call beside the new error.
    listing = CMOXBranchListing();
    CMOXRequestGetBranchList request;
    FillBranchListRequest(query, request);
    return MOXExchangeOn<CMOXRequestGetBranchListResp>(channel, request, [&](CMOXRequestGetBranchListResp& reply) {
        listing.branches.reset(reply.TakeBranches());
        listing.complete = reply.IsComplete();
        listing.timestamp = reply.m_timestamp;
    });
}

// The caller owns the list. Events is null after any failure, since only the reply handler sets
// it.
uint8_t CMOXComms::GetBranchHistory(const CZQString& mainline, const CZQString& branch, CMOXEventList*& events) {
    events = nullptr;
    CMOXRequestBranchHistory request;
    FillBranchHistoryRequest(mainline, branch, request);
    return RunOperation<CMOXRequestBranchHistoryResp>(request, [&](CMOXRequestBranchHistoryResp& reply) {
        events = reply.m_events.Take();
        return CMOXCommsStatus::kOK;
    });
}

namespace {
// Carries every field of the query over, including the two cursors that say where the page begins.
// Both the single page form and the connection form go through here, so their paging stays the
// same.
void FillRepositoryHistoryRequest(const CMOXRepositoryHistoryQuery& query, CMOXRequestRepositoryHistory& request) {
    request.m_mainline = query.mainline;
    request.m_branch = query.branch;
    request.m_repositoryPath = query.repositoryPath;
    request.m_repositoryRecordID = query.repositoryRecordID;
    request.m_earliest = query.earliest;
    request.m_includeFileEvents = query.includeFileEvents ? 1 : 0;
    request.m_recursive = query.recursive ? 1 : 0;
    request.m_pageSize = query.pageSize;
    request.m_recordCursor = query.recordCursor;
    request.m_secondCursor = query.secondCursor;
}
}  // namespace

CMOXRepositoryHistoryPage::CMOXRepositoryHistoryPage() = default;
CMOXRepositoryHistoryPage::~CMOXRepositoryHistoryPage() = default;
CMOXRepositoryHistoryPage::CMOXRepositoryHistoryPage(CMOXRepositoryHistoryPage&&) noexcept = default;
CMOXRepositoryHistoryPage& CMOXRepositoryHistoryPage::operator=(CMOXRepositoryHistoryPage&&) noexcept = default;

// Fetches one page and keeps no position between calls. A caller that wants more puts the cursors
// for the next page into its query, the way GetWholeRepositoryHistory derives them from the oldest
// event read.
CMOXResult MOXGetRepositoryHistoryPage(CMOXTransferChannel& channel, const CMOXRepositoryHistoryQuery& query,
                                       CMOXRepositoryHistoryPage& page) {
    // Dropping the old page first also deletes its containers, so a caller that gathers pages
    // moves them out before it reuses the same object.
    page = CMOXRepositoryHistoryPage();
    CMOXRequestRepositoryHistory request;
    FillRepositoryHistoryRequest(query, request);
    return MOXExchangeOn<CMOXRequestRepositoryHistoryResp>(
        channel, request, [&](CMOXRequestRepositoryHistoryResp& reply) {
            page.containers.reset(reply.m_containers.Take());
            page.rangeStart = reply.m_rangeStart;
            page.more = reply.m_more;
        });
}

// One page over this connection, always of kHistoryPageSize. The three outputs are written only by
// the reply handler and are not reset here, so the caller gives them starting values. The caller
// owns the containers.
uint8_t CMOXComms::GetRepositoryHistory(const CZQString& mainline, const CZQString& branch, uint32_t repositoryId,
                                        const CVRDateTime& earliest, bool includeFileEvents, bool recursive,
                                        CMOXEventContainerList*& containers, uint32_t recordCursor,
                                        uint32_t secondCursor, CVRDateTime& rangeStart, bool& more) {
    CMOXRepositoryHistoryQuery query;
    query.mainline = mainline;
    query.branch = branch;
    // The repository is named by its record id alone; the query's path keeps its default.
    query.repositoryRecordID = repositoryId;
    query.earliest = earliest;
    query.includeFileEvents = includeFileEvents;
    query.recursive = recursive;
    query.pageSize = kHistoryPageSize;
    query.recordCursor = recordCursor;
    query.secondCursor = secondCursor;
    CMOXRequestRepositoryHistory request;
    FillRepositoryHistoryRequest(query, request);
    return RunOperation<CMOXRequestRepositoryHistoryResp>(request, [&](CMOXRequestRepositoryHistoryResp& reply) {
        containers = reply.m_containers.Take();
        rangeStart = reply.m_rangeStart;
        more = reply.m_more;
        return CMOXCommsStatus::kOK;
    });
}

namespace {

// The oldest event read so far: the lowest record id (the list is ordered
// by its container ids, not by age). Null when there is none.
const CMOXEventContainer* OldestOf(const CMOXEventContainerList& list) {
    const CMOXEventContainer* oldest = nullptr;
    // The list counts from 1, so the last valid index is GetCount() itself.
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXEventContainer* c = list.FetchEventContainerAt(i);
        // Containers without an event have no id to compare and are passed over. A list made up of
        // them alone gives null, which ends the paging in GetWholeRepositoryHistory.
        if (!c || !c->GetEvent()) continue;
        // The comparison is strict, so of several containers with the same event id the first in
        // the list is kept.
        if (!oldest || c->GetEvent()->GetDBRecordID() < oldest->GetEvent()->GetDBRecordID()) oldest = c;
    }
    return oldest;
}

}  // namespace

// The seconds since 1970 are compared in single precision: at today's dates
// they step by 128 s, so a read over a few minutes moves in coarse steps
// (99 when now and the start fall in one step).
int MOXRepositoryHistoryPercentRead(const CVRDateTime& now, const CVRDateTime& start, const CVRDateTime& earliest) {
    const float last = static_cast<float>(now.GetSecondsSince1970GMT());
    const float first = static_cast<float>(start.GetSecondsSince1970GMT());
    const float current = static_cast<float>(earliest.GetSecondsSince1970GMT());
    // These cases would divide by zero or give a value outside 0 to 100: no distance between start
    // and now, an event older than the start, or one newer than now. The last can happen when the
    // server's clock runs ahead of this one.
    if (last == first || current < first || current > last) return 99;
    // The share of the time span already covered, counted back from now and cut to a whole number.
    // With a start 12800 s before now and the oldest event 3200 s before now, 3200 / 12800 gives
    // 25. An event at now gives 0 and one at the start gives 100.
    return static_cast<int>((last - current) / (last - first) * 100.0f);
}

// Reads page after page, merges them into one list and derives the next cursors from the oldest
// event so far. The list is handed over only with status 0. A cancel seen between pages also ends
// with status 0 and returns what was read until then, so the caller asks progress whether it was
// cancelled.
uint8_t CMOXComms::GetWholeRepositoryHistory(const CZQString& mainline, const CZQString& branch,
                                             uint32_t repositoryId, const CVRDateTime& earliest,
                                             bool includeFileEvents, bool recursive,
                                             CMOXEventContainerList*& containers, CVRDateTime& rangeStart,
                                             CMOXProgressTarget* progress) {
    containers = nullptr;
    auto result = std::make_unique<CMOXEventContainerList>();
    // Taken once before the first page and used as the upper end of every percentage. A new time
    // for each page would shift the scale while the bar moves.
    const CVRDateTime began = CVRDateTime::Now();
    // Without a lower bound the caller's date cannot serve as the start of the range. The start
    // the server reports with the first page is used instead, both for the result and for the
    // percentage.
    const bool noLowerBound = !earliest.IsDateTimeSet() || earliest.IsDateTimeInfinitelyOld();
    if (!noLowerBound) rangeStart = earliest;
    if (progress) progress->SetLabelText(CZQString("Retrieving History..."));
    // Both cursors at this value ask for the first page. The second returns to it whenever the
    // oldest event needs no file id.
    uint32_t cursor = CMOXRequestRepositoryHistory::kFirstPageCursor;
    uint32_t second = CMOXRequestRepositoryHistory::kFirstPageCursor;
    bool more = true, firstPage = true;
    int shown = 0;
    uint8_t status = CMOXCommsStatus::kOK;
    while (more && !(progress && progress->WasCancelled())) {
        // Fresh for each round, since GetRepositoryHistory leaves its outputs alone when no reply
        // arrives. A pointer kept from the round before would name a list already merged away.
        CMOXEventContainerList* page = nullptr;
        CVRDateTime pageStart;
        status = GetRepositoryHistory(mainline, branch, repositoryId, earliest, includeFileEvents, recursive, page,
                                      cursor, second, pageStart, more);
        if (status != CMOXCommsStatus::kOK) break;
        // Success without a list ends the reading, but not as a failure: the pages merged so far
        // are still returned.
        if (!page) break;
        // The merge takes the page over, so page must not be used or deleted after this call.
        result->MergeAndDeleteList(page);
        // Checked after the merge, so exactly kMaxHistoryEvents containers still pass and one more
        // fails. The failure drops everything read, and containers stays null.
        if (result->GetCount() > kMaxHistoryEvents) {
            m_lastError = "Too many items to display. Please select a more restrictive date range.";
            status = CMOXCommsStatus::kTooManyItems;
            break;
        }
        // Later pages report a start of their own, which is ignored: the range shown to the user
        // and the scale of the percentage stay those of the first page.
        if (firstPage && noLowerBound) rangeStart = pageStart;
        firstPage = false;
        const CMOXEventContainer* oldest = OldestOf(*result);
        if (!oldest) break;
        // The oldest event is looked for in the whole merged list, not just in the last page, so
        // the cursor follows the lowest id read. After pages that reach down to id 700 the next
        // request carries 700.
        const uint32_t nextCursor = oldest->GetEvent()->GetDBRecordID();
        // For an event of this type the id alone does not mark the position, so the container's
        // file id goes with it. An oldest event 500 of this type on file 12 gives the cursors 500
        // and 12; any other type gives 500 and the first page value.
        const uint32_t nextSecond = oldest->GetEvent()->GetEventType() == kMOXEventAddedFromBranch
                                        ? oldest->GetFileID()
                                        : CMOXRequestRepositoryHistory::kFirstPageCursor;
        // A page that moves the cursors no further would be asked for again
        // and again.
        if (nextCursor == cursor && nextSecond == second) break;
        cursor = nextCursor;
        second = nextSecond;
        if (progress) {
            CZQString when, text("Earliest timestamp: ");
            oldest->GetEvent()->GetTimestamp().GetShortDateTimeLocal(when);
            text += when;
            progress->SetLabelText(text);
            // The bar never runs backwards: if 60 was shown and the next page works out at 40, it
            // stays at 60.
            shown = std::max(shown,
                             MOXRepositoryHistoryPercentRead(began, rangeStart, oldest->GetEvent()->GetTimestamp()));
            progress->SetValue(shown);
        }
    }
    // After a failure result is not released, and its destructor deletes the pages gathered so
    // far.
    if (status == CMOXCommsStatus::kOK) containers = result.release();
    return status;
}

// ---------------------------------------------------------------- branches

uint8_t CMOXComms::GetBranchList(const CZQString& mainline, CMOXBranchList*& branches, CVRDateTime* date) {
    branches = nullptr;
    CMOXBranchListQuery query;
    // The mainline travels in the query's repository field. The date, when the caller asks for it,
    // is filled from the reply's timestamp.
    query.repository = mainline;
    CMOXRequestGetBranchList request;
    FillBranchListRequest(query, request);
    return RunOperation<CMOXRequestGetBranchListResp>(request, [&](CMOXRequestGetBranchListResp& reply) {
        // A reply without a list counts as a failure here, so status 0 promises a list.
        // GetBranchListForRestoreDestroy and GetBranchesPromotedTo make no such promise.
        if (!reply.m_branches) return CMOXCommsStatus::kNoPayload;
        branches = reply.m_branches.release();
        if (date) *date = reply.m_timestamp;
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::GetBranchListForRestoreDestroy(CMOXBranchList*& branches, const char* mainline) {
    branches = nullptr;
    // Building a string from a null pointer is avoided here: a null mainline is sent as an empty
    // name.
    CMOXRequestGetBranchListForRestoreDestroy request(CZQString(mainline ? mainline : ""));
    return RunOperation<CMOXRequestGetBranchListForRestoreDestroyResp>(
        request, [&](CMOXRequestGetBranchListForRestoreDestroyResp& reply) {
            // The list may be null although the status is 0, so the caller tests the pointer
            // before using it.
            branches = reply.m_branches.release();
            return CMOXCommsStatus::kOK;
        });
}

// The form the two shorter overloads call. The caller owns both the branch and the options it
// receives.
uint8_t CMOXComms::GetBranchProperties(const CZQString& mainline, const CZQString& branch, CMOXBranch*& out,
                                       uint32_t& security, CMOXMainlineOptions*& options, bool wantOptions,
                                       bool flag) {
    out = nullptr;
    // When options are wanted the pointer is not reset but changes only once a reply brings them,
    // so the caller passes it in already initialised.
    if (!wantOptions) options = nullptr;
    CMOXRequestGetBranchProperties request;
    request.m_mainline = mainline;
    request.m_branch = branch;
    request.m_wantMainlineOptions = wantOptions ? 1 : 0;
    request.m_indexDetails = flag ? 1 : 0;
    return RunOperation<CMOXRequestGetBranchPropertiesResp>(request, [&](CMOXRequestGetBranchPropertiesResp& reply) {
        // Set before the payload is checked, so the security value is filled in even when the
        // reply turns out to hold no branch.
        security = reply.m_branchSecurity;
        if (!reply.m_branch) return CMOXCommsStatus::kNoPayload;
        out = reply.m_branch.release();
        if (!wantOptions) return CMOXCommsStatus::kOK;
        // The branch has been handed over by now. When the options are missing, the caller gets
        // kNoPayload together with a branch it still has to delete.
        if (!reply.m_options) return CMOXCommsStatus::kNoPayload;
        options = reply.m_options.release();
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::GetBranchProperties(const CZQString& mainline, const CZQString& branch, CMOXBranch*& out,
                                       uint32_t& security, bool flag) {
    // Only fills the reference parameter. With wantOptions false it stays null, so nothing has to
    // be deleted here.
    CMOXMainlineOptions* none = nullptr;
    return GetBranchProperties(mainline, branch, out, security, none, false, flag);
}

uint8_t CMOXComms::GetBranchProperties(const CZQString& mainline, const CZQString& branch, CMOXBranch*& out,
                                       uint32_t& security, CMOXMainlineOptions*& options, bool flag) {
    return GetBranchProperties(mainline, branch, out, security, options, true, flag);
}

uint8_t CMOXComms::GetBranchesPromotedTo(const CZQString& branch, const CZQString& repository,
                                         CMOXBranchList*& branches) {
    branches = nullptr;
    CMOXRequestGetBranchesPromotedTo request(branch, repository);
    return RunOperation<CMOXRequestGetBranchesPromotedToResp>(request,
                                                              [&](CMOXRequestGetBranchesPromotedToResp& reply) {
                                                                  // A missing list is passed on as null with status 0;
                                                                  // the caller tells the two apart by the pointer.
                                                                  branches = reply.m_branches.release();
                                                                  return CMOXCommsStatus::kOK;
                                                              });
}

// Compares two branches page by page. Results is read as well as written: a list the caller passes
// in is extended, and with null the first page's list becomes the result. On a failure part way,
// the rows of the earlier pages stay in results and belong to the caller.
uint8_t CMOXComms::GetBranchDiff(const CZQString& firstBranch, const CZQString& secondBranch,
                                 const CZQString& repository, bool recursive, CMOXBranchDiffResultsList*& results,
                                 CMOXProgressTarget* progress) {
    // Held across all pages and given back once after the loop, so the pages travel over one
    // connection. A failure here skips the loop.
    uint8_t status = ServerConnect(false);
    CZQString continuation;
    uint32_t done = 0, total = 0;
    while (status == CMOXCommsStatus::kOK) {
        CMOXRequestGetBranchDiff request;
        request.m_firstBranch = firstBranch;
        request.m_secondBranch = secondBranch;
        request.m_repository = repository;
        request.m_recursive = recursive ? 1 : 0;
        // Pages are asked for only when there is a display that can cancel, since the gaps between
        // pages are where a cancel is noticed.
        request.m_paged = progress && progress->m_cancellable ? 1 : 0;
        // The position is handed back to the server as it came with the last page. In the first
        // round it is empty with both counts at 0.
        request.m_continuation = continuation;
        request.m_itemsDone = done;
        request.m_itemsTotal = total;
        CZQRequestResponse* raw = nullptr;
        {
            // The inner block ends the scope as soon as the exchange returns, before the page is
            // worked on and the display is updated below.
            CMOXProgressScope scope(m_progress.generic, progress, CancelSocket(), m_sessionId);
            status = ProcessRequestWithResponse(&request, raw);
        }
        // Owns the reply for the rest of the round. Both raw and page only point into it, so
        // whatever is to outlive the round must be released from it, as the rows are.
        std::unique_ptr<CZQRequestResponse> reply(raw);
        auto* page = dynamic_cast<CMOXRequestGetBranchDiffResp*>(raw);
        // A page that moves on no further would be asked for again and
        // again: the comparison ends there, that page left out.
        if (status == CMOXCommsStatus::kOK && page && !continuation.IsEmpty() &&
            page->m_continuation == continuation && page->m_itemsDone == done) {
            m_lastError = "The server answered the comparison page at ";
            m_lastError.Append(continuation);
            m_lastError.Append(" with the same page again.");
            status = kCmdStatusGeneralError;
            break;
        }
        if (status == CMOXCommsStatus::kOK && page) {
            // Appending leaves the emptied or copied list object itself to be deleted here, while
            // a first list is kept as it is. A page without rows changes nothing.
            CMOXBranchDiffResultsList* rows = page->m_results.release();
            if (results && rows) {
                results->AppendResultsList(rows);
                delete rows;
            } else if (!results) {
                results = rows;
            }
            continuation = page->m_continuation;
            done = page->m_itemsDone;
            total = page->m_itemsTotal;
            // A continuation means more pages follow, so the bar shows the items done: 50 of 200
            // puts it at a quarter. On the last page the bar is filled only if it had already
            // moved; a comparison that fits in one page leaves it alone.
            if (progress && !continuation.IsEmpty()) {
                progress->SetRange(0, static_cast<int>(total));
                progress->SetValue(static_cast<int>(done));
                progress->Show();
            } else if (progress && progress->Value() != 0) {
                progress->SetRange(0, 100);
                progress->SetValue(100);
            }
        } else if (status == CMOXCommsStatus::kOK) {
            status = JudgeReply(request, raw);
        }
        // Lets a waiting click on Cancel reach the display before the next line asks about it.
        if (progress) progress->ProcessEvents();
        if (progress && progress->WasCancelled()) {
            // A cancel throws away every row, including those of a list the caller passed in, and
            // leaves results null so that the deleted list cannot be used.
            delete results;
            results = nullptr;
            status = CMOXCommsStatus::kCancelled;
        }
        // An empty continuation marks the last page. A failure on a later page leaves it filled,
        // and the loop's own condition ends the reading then.
        if (continuation.IsEmpty()) break;
    }
    ServerDisconnect(false);
    return status;
}

// ---------------------------------------------------------------- differences

uint8_t CMOXComms::GetCommonAncestor(CMOXRequestGetCommonAncestor& request, CMOXRequestGetCommonAncestorResp*& reply) {
    reply = nullptr;
    std::unique_ptr<CMOXRequestGetCommonAncestorResp> typed;
    const uint8_t status = Typed(*this, request, nullptr, typed);
    reply = typed.release();
    return status;
}

namespace {

void FillAncestorQuery(CMOXRequestGetCommonAncestor& request, const CMOXComms::AncestorQuery& query) {
    request.m_firstFile = query.firstFile;
    request.m_firstBranch = query.firstBranch;
    request.m_firstVersion = query.firstVersion;
    request.m_secondFile = query.secondFile;
    request.m_secondBranch = query.secondBranch;
    request.m_secondVersion = query.secondVersion;
}

// Shared by the connection form and the channel form, so both report the same five fields. It
// copies them, so the reply can be deleted afterwards.
void TakeAncestor(const CMOXRequestGetCommonAncestorResp& reply, CMOXComms::CommonAncestor& ancestor) {
    ancestor.file = reply.m_ancestorFile;
    ancestor.branch = reply.m_ancestorBranch;
    ancestor.version = reply.m_ancestorVersion;
    ancestor.firstVersionFound = reply.m_firstVersionFound;
    ancestor.secondVersionFound = reply.m_secondVersionFound;
}

}  // namespace

CMOXResult CMOXComms::GetCommonAncestor(const AncestorQuery& query, CommonAncestor& ancestor) {
    ancestor = CommonAncestor();
    CMOXRequestGetCommonAncestor request;
    FillAncestorQuery(request, query);
    CMOXRequestGetCommonAncestorResp* raw = nullptr;
    const CMOXResult result = ResultOf(GetCommonAncestor(request, raw));
    std::unique_ptr<CMOXRequestGetCommonAncestorResp> reply(raw);
    // Depends on the reply, not on the result: a refusal that still came as a reply of this class
    // fills the fields too, so the caller checks the result before it trusts them.
    if (reply) TakeAncestor(*reply, ancestor);
    return result;
}

CMOXResult MOXGetCommonAncestor(CMOXTransferChannel& channel, const CMOXComms::AncestorQuery& query,
                                CMOXComms::CommonAncestor& ancestor) {
    ancestor = CMOXComms::CommonAncestor();
    CMOXRequestGetCommonAncestor request;
    FillAncestorQuery(request, query);
    return MOXExchangeOn<CMOXRequestGetCommonAncestorResp>(
        channel, request, [&](CMOXRequestGetCommonAncestorResp& reply) { TakeAncestor(reply, ancestor); });
}

// Works like GetCommonAncestor on a request: a null reply with status 0 means the answer was of
// another class, and the caller deletes what it gets.
uint8_t CMOXComms::GetDiffDetails(CMOXRequestDiffDetails& request, CMOXRequestDiffDetailsResp*& reply) {
    reply = nullptr;
    std::unique_ptr<CMOXRequestDiffDetailsResp> typed;
    const uint8_t status = Typed(*this, request, nullptr, typed);
    reply = typed.release();
    return status;
}

namespace {

// Does not set the second file, which its callers add themselves. It is needed only when the two
// versions lie under different paths.
void FillDiffRequest(CMOXRequestGetFileVersionDiff& request, const CZQString& file, const CZQString& firstBranch,
                     const CZQString& firstVersion, const CZQString& secondBranch, const CZQString& secondVersion,
                     uint8_t eolFormat, const structDiffReportOptions& options) {
    request.m_filePath = file;
    request.m_firstBranch = firstBranch;
    request.m_firstVersion = firstVersion;
    request.m_secondBranch = secondBranch;
    request.m_secondVersion = secondVersion;
    request.m_eolFormat = eolFormat;
    request.SetReportOptions(options);
}

// Takes the difference a reply carries: its own text, or the file it was
// streamed into. A file that cannot be read (gone, unreadable, too large for
// a text) is a local failure with a text naming it, never an empty
// difference that would read as two equal versions; difference is then left
// as it was.
bool TakeDifference(const CMOXRequestGetFileVersionDiffResp& reply, CZQString& difference, CZQString& error) {
    const CZQString& path = reply.GetLocalFilename();
    // No local file name means the difference came inside the reply as text; otherwise the text
    // must be read from the file named there.
    if (path.IsEmpty()) {
        difference = reply.m_differenceText;
        return true;
    }
    CZQFile file(path);
    // Cleared so that 0 after a failed load can be read as no system error. Without this, an error
    // left by some earlier call would be reported as the cause.
    errno = 0;
    if (difference.LoadFromFile(file, nullptr, nullptr)) return true;
    // Saved at once, because building the message below may allocate or convert text and change
    // errno on the way.
    const int cause = errno;
    error = "The difference the server sent could not be read from ";
    error += path;
    if (cause != 0) {
        error += ": ";
        error += CZQString::fromLocal8Bit(std::strerror(cause));
    } else {
        error += ": it is too large.";
    }
    return false;
}

}  // namespace

uint8_t CMOXComms::GetFileVersionDiff(const CZQString& file, const CZQString& firstBranch,
                                      const CZQString& firstVersion, const CZQString& secondBranch,
                                      const CZQString& secondVersion, uint8_t eolFormat,
                                      const structDiffReportOptions& options, CZQString& difference,
                                      CZQString& errorText) {
    // The two versions belong to the same path here, so no second file is passed.
    return GetFileVersionDiffForMoved(file, CZQString(), firstBranch, firstVersion, secondBranch, secondVersion,
                                      eolFormat, options, difference, errorText);
}

// Compares two versions whose paths may differ. Texts and status go together: a refusal brings the
// server's text, a local read failure the text from TakeDifference. A failed connection leaves
// errorText as it was, and the caller asks GetLastErrorMessage instead.
uint8_t CMOXComms::GetFileVersionDiffForMoved(const CZQString& file, const CZQString& secondFile,
                                              const CZQString& firstBranch, const CZQString& firstVersion,
                                              const CZQString& secondBranch, const CZQString& secondVersion,
                                              uint8_t eolFormat, const structDiffReportOptions& options,
                                              CZQString& difference, CZQString& errorText) {
    CMOXRequestGetFileVersionDiff request;
    FillDiffRequest(request, file, firstBranch, firstVersion, secondBranch, secondVersion, eolFormat, options);
    request.m_secondFile = secondFile;
    uint8_t status = ServerConnect(false);
    if (status == CMOXCommsStatus::kOK) {
        CZQRequestResponse* raw = nullptr;
        status = ProcessRequestWithResponse(&request, raw, true);
        std::unique_ptr<CZQRequestResponse> reply(raw);
        auto* typed = dynamic_cast<CMOXRequestGetFileVersionDiffResp*>(raw);
        // Copied while the reply is alive: the reply is deleted at the end of this block.
        if (raw && (status != CMOXCommsStatus::kOK || !typed)) errorText = raw->GetErrorTextRef();
        // A reply of another class carries no difference: a failure, never
        // an empty difference that reads as two equal versions.
        if (status == CMOXCommsStatus::kOK && !typed) {
            // The wrong class becomes a failure status here, which also keeps the next condition
            // from using the null typed pointer. The server's own text wins over the general one
            // when it has sent any.
            status = JudgeReply(request, raw);
            if (errorText.IsEmpty()) errorText = m_lastError;
        }
        // The message is written to m_lastError, so GetLastErrorMessage and errorText tell the
        // same thing.
        if (status == CMOXCommsStatus::kOK && !TakeDifference(*typed, difference, m_lastError)) {
            errorText = m_lastError;
            status = kCmdStatusErrorCopyingFiles;
        }
    }
    ServerDisconnect(false);
    return status;
}

// Keeps two outcomes apart: the result says how the exchange went, while replyStatus is the
// command status found in the reply. The latter stays kCmdStatusOK when no reply was handled.
CMOXResult MOXGetVersionDifference(CMOXTransferChannel& channel, const CMOXVersionDiffQuery& query,
                                   CZQString& text, uint8_t& replyStatus) {
    text.Empty(0);
    replyStatus = kCmdStatusOK;
    CMOXRequestGetFileVersionDiff request;
    FillDiffRequest(request, query.file, query.firstBranch, query.firstVersion, query.secondBranch,
                    query.secondVersion, query.eolFormat, query.options);
    request.m_secondFile = query.secondFile;
    // Carries a failed read out of the handler. TakeDifference fills it only on failure, so a text
    // in it is the sign, and its return value is not needed there.
    CZQString unread;
    const CMOXResult result = MOXExchangeOn<CMOXRequestGetFileVersionDiffResp>(
        channel, request, [&](CMOXRequestGetFileVersionDiffResp& reply) {
            replyStatus = reply.GetCommandStatus();
            TakeDifference(reply, text, unread);
        });
    // A failed exchange keeps its own error; the read failure is reported only when the exchange
    // itself went well.
    if (result.Ok() && !unread.IsEmpty()) return CMOXResult::Of(kCmdStatusErrorCopyingFiles, unread);
    return result;
}

// Defined here for the same reason as the listing types above: the results list must be a full
// type where it is deleted.
CMOXBranchDiffPage::CMOXBranchDiffPage() = default;
CMOXBranchDiffPage::~CMOXBranchDiffPage() = default;

// The page is both the question and the answer. Its continuation and counts go out with the
// request and are replaced by those of the reply, so passing the same object again fetches the
// next page. A newly made one starts the comparison.
CMOXResult MOXGetBranchDiffPage(CMOXTransferChannel& channel, const CZQString& firstBranch,
                                const CZQString& secondBranch, const CZQString& repository, bool recursive,
                                CMOXBranchDiffPage& page) {
    CMOXRequestGetBranchDiff request;
    request.m_firstBranch = firstBranch;
    request.m_secondBranch = secondBranch;
    request.m_repository = repository;
    request.m_recursive = recursive ? 1 : 0;
    // Always paged, unlike GetBranchDiff, because the caller runs the loop itself.
    request.m_paged = 1;
    request.m_continuation = page.continuation;
    request.m_itemsDone = page.done;
    request.m_itemsTotal = page.total;
    // The rows of the last page are dropped before the exchange, so the caller takes them out
    // first. The position is left alone, and if the handler does not run the same page can be
    // asked for again.
    page.results.reset();
    return MOXExchangeOn<CMOXRequestGetBranchDiffResp>(channel, request,
                                                       [&](CMOXRequestGetBranchDiffResp& reply) {
                                                           page.results = std::move(reply.m_results);
                                                           page.continuation = reply.m_continuation;
                                                           page.done = reply.m_itemsDone;
                                                           page.total = reply.m_itemsTotal;
                                                       });
}

CMOXResult MOXGetAnnotation(CMOXTransferChannel& channel, const CZQString& branch, const CZQString& filePath,
                            CMOXAnnotationParameters& parameters, std::unique_ptr<CMOXAnnotationLineList>& lines,
                            std::unique_ptr<CMOXAnnotationEventDataList>& events) {
    lines.reset();
    events.reset();
    CMOXRequestGetAnnotation request;
    request.m_filePath = filePath;
    request.m_branch = branch;
    // The request only borrows the caller's parameters. They are taken off again after the
    // exchange, before the request is destroyed, so that it cannot touch an object it does not
    // own.
    request.SetParameters(&parameters);
    const CMOXResult result = MOXExchangeOn<CMOXRequestGetAnnotationResp>(
        channel, request, [&](CMOXRequestGetAnnotationResp& reply) {
            // Each list is taken only when the reply owns it, so lines and events can be null
            // independently of each other.
            lines.reset(reply.m_lines.IsOwned() ? reply.m_lines.Take() : nullptr);
            events.reset(reply.m_events.IsOwned() ? reply.m_events.Take() : nullptr);
        });
    request.SetParameters(nullptr);
    return result;
}

// The connection form of MOXGetAnnotation, with a display that can cancel. The caller owns both
// lists, and both are null after a failure.
uint8_t CMOXComms::GenerateAnnotationData(const CZQString& branch, const CZQString& filePath,
                                          CMOXAnnotationParameters* parameters, CMOXAnnotationLineList*& lines,
                                          CMOXAnnotationEventDataList*& events, CMOXProgressTarget* progress) {
    lines = nullptr;
    events = nullptr;
    // Checked before connecting, so missing parameters cost no exchange.
    if (!parameters) return CMOXCommsStatus::kNoPayload;
    CMOXRequestGetAnnotation request;
    request.m_filePath = filePath;
    request.m_branch = branch;
    request.SetParameters(parameters);
    uint8_t status = ServerConnect(false);
    if (status == CMOXCommsStatus::kOK) {
        CZQRequestResponse* raw = nullptr;
        {
            CMOXProgressScope scope(m_progress.generic, progress, CancelSocket(), m_sessionId);
            status = ProcessRequestWithResponse(&request, raw, true);
        }
        std::unique_ptr<CZQRequestResponse> reply(raw);
        auto* typed = dynamic_cast<CMOXRequestGetAnnotationResp*>(raw);
        // From here on status 0 means that typed is not null, which the block below relies on.
        if (status == CMOXCommsStatus::kOK && !typed) status = CMOXCommsStatus::kNoPayload;
        if (status == CMOXCommsStatus::kOK) {
            lines = typed->m_lines.Take();
            events = typed->m_events.Take();
        }
    }
    ServerDisconnect(false);
    // Reached on every path after the parameters were set, a failed connection included, so the
    // borrowed pointer never outlives this call in the request.
    request.SetParameters(nullptr);
    return status;
}

// Looks up a file version in a related branch. relatedBranch goes out as the caller's wish and
// comes back as the name the server used; it is unchanged when the call fails or the reply names
// none.
uint8_t CMOXComms::GetFileVersionInRelatedBranch(const CZQString& branch, const CZQString& filePath,
                                                 const CZQString& version, CZQString& relatedBranch,
                                                 CMOXFileListObj*& file, uint32_t* relatedVersion) {
    file = nullptr;
    if (relatedVersion) *relatedVersion = 0;
    CMOXRequestGetFileInRelatedBranch request;
    request.m_branch = branch;
    request.m_filePath = filePath;
    request.m_version = version;
    request.m_relatedBranch = relatedBranch;
    std::unique_ptr<CMOXRequestGetFileInRelatedBranchResp> reply;
    const uint8_t status = Judged(Typed(*this, request, nullptr, reply), reply);
    if (status != CMOXCommsStatus::kOK) return status;
    // Can be null with status 0 when the reply holds no file. Otherwise the caller owns it.
    file = reply->m_file.Take();
    // The version arrives as text and is read as a decimal number: "17" gives 17, and text that
    // does not begin with a number gives 0, the same value as the reset above.
    if (relatedVersion) *relatedVersion = static_cast<uint32_t>(std::strtoul(reply->m_relatedVersion.GetSafeStringPtr(), nullptr, 10));
    if (!reply->m_relatedBranchName.IsEmpty()) relatedBranch = reply->m_relatedBranchName;
    return status;
}

uint8_t CMOXComms::AnalyzeRisk(CMOXAnalyzeRiskFileList*& files, const CZQString& branch, const CZQString& repository,
                               const CMOXNamedFilter* filter, const CVRDateTime& since, bool expandedHistory,
                               int32_t issueRestriction, const CZQString& trackerUser,
                               const CZQString& trackerPassword, const CMOXZQDatabaseConfiguration& connection,
                               uint32_t issueFilterId, const CZQString& externalConnection,
                               const CZQString& externalFilter, CMOXProgressTarget* progress) {
    files = nullptr;
    CMOXRequestAnalyzeRisk request;
    // The one repository argument fills two fields, the place to analyse and the place the filter
    // applies to.
    request.m_repository = repository;
    request.m_filterRepository = repository;
    request.m_branch = branch;
    if (filter) {
        // The request gets a copy of its own, since nothing here deletes it afterwards and the
        // caller's filter is const and must stay usable.
        auto* copy = new CMOXNamedFilter();
        copy->CopyFrom(*filter);
        request.SetFilter(copy);
    }
    request.m_since = since;
    request.m_searchExpandedHistory = expandedHistory;
    request.m_issueRestriction = issueRestriction;
    request.m_trackerUserName = trackerUser;
    request.m_trackerPassword = trackerPassword;
    request.m_connection = connection;
    request.m_issueFilterID = issueFilterId;
    request.m_externalConnection = externalConnection;
    request.m_externalFilter = externalFilter;
    std::unique_ptr<CMOXRequestAnalyzeRiskResp> reply;
    uint8_t status = Judged(Typed(*this, request, progress, reply), reply);
    if (status == CMOXCommsStatus::kOK) {
        files = reply->m_files.Take();
        // A reply of the right class but without a list is a failure too, so status 0 promises a
        // list.
        if (!files) status = CMOXCommsStatus::kNoPayload;
    }
    return status;
}

// Fetches one batch of matches. unprocessed carries the remainder from call to call: null starts a
// search, and a list from the previous call continues it. While more is true the caller passes the
// same pointer in again.
CMOXResult MOXFindInFiles(CMOXTransferChannel& channel, const CMOXFindInFilesSearchOptions& options,
                          std::unique_ptr<CMOXFindInFilesUnprocessedMatchList>& unprocessed,
                          std::unique_ptr<CMOXFindInFilesFileMatchList>& matches, bool& more) {
    matches.reset();
    more = false;
    CMOXRequestFindInFiles request;
    request.m_options.CopyFrom(options);
    if (unprocessed) {
        request.m_continue = 1;
        // Borrowed, not handed over: the unique_ptr remains the owner during the exchange.
        request.SetUnprocessedMatches(unprocessed.get());
    }
    const CMOXResult result =
        MOXExchangeOn<CMOXRequestFindInFilesResp>(channel, request, [&](CMOXRequestFindInFilesResp& reply) {
            matches.reset(reply.m_matches.IsOwned() ? reply.m_matches.Take() : nullptr);
            // Must come before the reset on the next line, which deletes the old list. The request
            // would otherwise be left pointing at freed memory.
            request.SetUnprocessedMatches(nullptr);
            unprocessed.reset(reply.m_unprocessed.IsOwned() ? reply.m_unprocessed.Take() : nullptr);
            more = reply.m_more != 0;
        });
    // Needed when the handler did not run: the request still points at the caller's list and is
    // about to be destroyed. The list itself is kept then, so the same step can be tried again.
    request.SetUnprocessedMatches(nullptr);
    return result;
}

// The connection form of the search, with sort orders and raw pointers. Whether the search
// continues is told by optionByte here, not worked out from unprocessed as in MOXFindInFiles, so
// the caller keeps the two in step.
uint8_t CMOXComms::PerformFindInFilesSearch(const CMOXFindInFilesSearchOptions& options, bool flag,
                                            uint8_t optionByte, int32_t primarySort, int32_t secondarySort,
                                            uint8_t primaryAscending, uint8_t secondaryAscending,
                                            CMOXFindInFilesFileMatchList*& matches,
                                            CMOXFindInFilesUnprocessedMatchList*& unprocessed, bool& more,
                                            CMOXProgressTarget* progress) {
    matches = nullptr;
    CMOXRequestFindInFiles request;
    request.m_options.CopyFrom(options);
    request.m_continue = optionByte;
    request.m_primarySort = primarySort;
    request.m_secondarySort = secondarySort;
    request.m_primaryAscending = primaryAscending;
    request.m_secondaryAscending = secondaryAscending;
    request.m_flags = flag ? 1u : 0u;
    request.SetUnprocessedMatches(unprocessed);
    std::unique_ptr<CMOXRequestFindInFilesResp> reply;
    const uint8_t status = Judged(Typed(*this, request, progress, reply), reply);
    // Done before the early return, so the request gives up the caller's list on failure as well
    // as on success. After a failure unprocessed is unchanged and still the caller's.
    request.SetUnprocessedMatches(nullptr);
    if (status != CMOXCommsStatus::kOK) return status;
    matches = reply->m_matches.Take();
    // The list that was sent has served its purpose and is replaced by the new remainder, so any
    // other pointer the caller kept to it is no longer valid. Deleting null in a first search does
    // nothing.
    delete unprocessed;
    unprocessed = reply->m_unprocessed.Take();
    more = reply->m_more != 0;
    return status;
}
