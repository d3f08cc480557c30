// The repository, file-list and property queries of the communications
// object. Every one only reads; each list is handed over as the reply read
// it, so a long list is never held twice.
#include <memory>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXListingValues.h"
#include "comms/MOXChannelExchange.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCopyFile.h"
#include "protocol/CMOXRequestGetArchiveObjLocationDataList.h"
#include "protocol/CMOXRequestGetBranchDiff.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestGetFilteredFileList.h"
#include "protocol/CMOXRequestGetRepositoryTree.h"
#include "protocol/CMOXRequestGetThumbnails.h"
#include "protocol/CMOXRequestProperty.h"
#include "records/CMOXAttachAction.h"
#include "records/CRepositoryObj.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

// The values the filtered request carries when a result is fetched in parts.
constexpr int32_t kInPartsFirst = 6;
constexpr int32_t kInPartsSecond = 2;

// The eighteen fields of a file-list request; each operation names the
// ones it sets, the rest stay at their initial values.
struct FileListAsk {
    // These defaults go out whenever an operation does not name the field, since Fill writes the
    // flags and numbers unconditionally. flag2 is the one that starts at 1, so an operation that
    // needs it off has to say so, as the second GetFilteredFileList does.
    uint8_t recursive = 0, flag2 = 1, flag3 = 0;
    // The pointers are borrowed from the caller or from locals of the operation and have to live
    // until Fill has copied what they point to. Null and empty differ: null leaves the request's
    // own initial value in place, while a pointer to an empty string writes that empty string over
    // it.
    const CZQString* repository = nullptr;
    const CZQString* branch = nullptr;
    const CZQString* fileName = nullptr;
    uint8_t checkedOutOnly = 0;
    const CZQString* checkedOutTo = nullptr;
    const CZQString* text9 = nullptr;
    const CVRDateTime* dateTime10 = nullptr;
    uint8_t flag11 = 0, flag12 = 0, flag13 = 0, flag14 = 0;
    uint32_t number15 = 0;
    uint8_t flag17 = 0;
    uint32_t number18 = 0;
};

// Turns the ask into wire fields for the plain request as well as for the select and filtered
// requests, which are passed in as the plain one. Values are copied here, so the ask and its
// strings may go away afterwards. m_ninthFlag is not covered; the one operation that uses it sets
// it directly.
void Fill(CMOXRequestGetFileList& request, const FileListAsk& ask) {
    request.m_recursive = ask.recursive;
    request.m_secondFlag = ask.flag2;
    request.m_thirdFlag = ask.flag3;
    if (ask.repository) request.m_repository = *ask.repository;
    if (ask.branch) request.m_branch = *ask.branch;
    if (ask.fileName) request.m_fileName = *ask.fileName;
    request.m_checkedOutOnly = ask.checkedOutOnly;
    if (ask.checkedOutTo) request.m_checkoutUser = *ask.checkedOutTo;
    if (ask.text9) request.m_label = *ask.text9;
    if (ask.dateTime10) request.m_timestamp = *ask.dateTime10;
    request.m_fifthFlag = ask.flag11;
    request.m_sixthFlag = ask.flag12;
    request.m_seventhFlag = ask.flag13;
    request.m_eighthFlag = ask.flag14;
    request.m_stateId = ask.number15;
    request.m_tenthFlag = ask.flag17;
    request.m_number = ask.number18;
}

// A date-time 10 that is sent only when given and set.
const CVRDateTime* IfSet(const CVRDateTime* when) { return when && when->IsDateTimeSet() ? when : nullptr; }

uint8_t U8(bool on) { return on ? 1 : 0; }

}  // namespace

// Clears names before the exchange, so a failed call cannot leave an earlier list behind. An
// accepted reply without names still gives a null pointer, unlike GetBaseRepositoryList, which
// builds empty lists for that case; callers have to test the pointer as well as the result.
CMOXResult MOXGetMainlineNames(CMOXTransferChannel& channel, bool includeInactive,
                               std::unique_ptr<CZQStringList>& names) {
    names.reset();
    CMOXRequestGetBaseRepositoryList request;
    request.m_callerFlag = U8(includeInactive);
    return MOXExchangeOn<CMOXRequestGetBaseRepositoryListResp>(
        channel, request,
        [&](CMOXRequestGetBaseRepositoryListResp& reply) { names = std::move(reply.m_names); });
}

// On success the caller owns both lists and has to delete them. Both outputs are nulled first, so
// after a failed exchange there is nothing to free, and category keeps the value the caller passed
// in.
uint8_t CMOXComms::GetBaseRepositoryList(bool includeInactive, CZQStringList*& names, CVRDateTimeList*& timestamps,
                                         CVRDateTime& category) {
    names = nullptr;
    timestamps = nullptr;
    CMOXRequestGetBaseRepositoryList request;
    request.m_callerFlag = U8(includeInactive);
    return RunOperation<CMOXRequestGetBaseRepositoryListResp>(request, [&](CMOXRequestGetBaseRepositoryListResp& reply) {
        // The cache times are handed on before the names are looked at, so they count even when
        // the reply carries no names and the early return below is taken.
        UpdateCacheTimestamp(reply.m_cacheTimes.get());
        // No names counts as an empty result, not as an error: the caller receives two new empty
        // lists it can walk without a null check, and category stays untouched.
        if (!reply.m_names) {
            names = new CZQStringList();
            timestamps = new CVRDateTimeList();
            return CMOXCommsStatus::kOK;
        }
        names = reply.m_names.release();
        // The names and times are separate parts of the reply, so timestamps can be null here even
        // though names is not. Both are released to the caller, because the reply would otherwise
        // destroy them.
        timestamps = reply.m_mainlineTimes.release();
        if (reply.m_cacheTimes)
            if (const CVRDateTime* listed = reply.m_cacheTimes->GetDateTimePtr(2)) category = *listed;
        return CMOXCommsStatus::kOK;
    });
}

// The caller owns the tree on success. Both tree and when are filled from the same reply; when is
// written only together with a tree, so on failure it still holds the caller's earlier value.
uint8_t CMOXComms::GetRepositoryTree(const CZQString& branch, const CZQString& repository, bool flagA, bool flagB,
                                     int32_t count, bool flagC, const CZQStringList* expanded,
                                     CMOXRepositoryTreeObj*& tree, CVRDateTime& when) {
    tree = nullptr;
    CMOXRequestGetRepositoryTree request;
    request.m_firstFlag = U8(flagA);
    request.m_secondFlag = U8(flagB);
    request.m_number = count;
    request.m_thirdFlag = U8(flagC);
    request.m_branch = branch;
    request.m_repository = repository;
    request.AttachExpanded(expanded);
    return RunOperation<CMOXRequestGetRepositoryTreeResp>(request, [&](CMOXRequestGetRepositoryTreeResp& reply) {
        // A reply that was accepted but holds no tree is turned into a failure here. The status
        // returned from this callback becomes the outcome of the operation, and m_lastError gives
        // the text to go with it.
        if (!reply.m_tree) {
            m_lastError = "The server sent no repository tree.";
            return CMOXCommsStatus::kNoPayload;
        }
        tree = reply.m_tree.release();
        when = reply.m_treeTimestamp;
        return CMOXCommsStatus::kOK;
    });
}

namespace {

// Takes the list of a file-list reply; 16 (with the reason) without one.
uint8_t TakeList(CMOXRequestGetFileListResp& reply, CMOXFileList*& list, CZQString& lastError) {
    // Tests before releasing, so list is assigned only on success. The callers null their list
    // before the exchange and rely on that to report null for a reply without one.
    if (!reply.GetFileList()) {
        lastError = "The server sent no file list.";
        return CMOXCommsStatus::kNoPayload;
    }
    // Ownership passes from the reply to the caller of the public operation, which has to delete
    // the list. The reply no longer holds it after this, so the list must not be taken a second
    // time.
    list = reply.ReleaseFileList();
    return CMOXCommsStatus::kOK;
}

}  // namespace

namespace {

// The request of a listing as the query names it.
void FillListing(CMOXRequestGetFileList& request, const CMOXFileListQuery& query) {
    // flag2 is not part of the query and so goes out as 1. The pointers set below refer into
    // query, which is enough because Fill copies the values before this function returns.
    FileListAsk ask;
    ask.recursive = U8(query.recursive);
    ask.flag3 = U8(query.thirdFlag);
    ask.repository = &query.repository;
    ask.branch = &query.branch;
    ask.fileName = &query.fileName;
    ask.checkedOutOnly = U8(query.checkedOutOnly);
    ask.checkedOutTo = &query.checkedOutTo;
    ask.text9 = &query.label;
    // An unset timestamp becomes a null pointer, and Fill then leaves the request's own timestamp
    // alone instead of overwriting it with an unset one.
    ask.dateTime10 = IfSet(&query.timestamp);
    ask.flag11 = U8(query.fifthFlag);
    ask.flag12 = U8(query.sixthFlag);
    ask.flag13 = U8(query.seventhFlag);
    ask.flag14 = U8(query.includeRemoved);
    ask.number15 = query.stateId;
    ask.flag17 = U8(query.latestVersions);
    ask.number18 = query.command;
    Fill(request, ask);
}

// Runs a prepared listing request and moves the list and result text into listing. The caller has
// to hand over a cleared listing: the check for a missing list looks at listing.files, so a list
// left from an earlier call would pass for this reply's list.
CMOXResult ExchangeListing(CMOXTransferChannel& channel, CMOXRequestGetFileList& request,
                           CMOXFileListing& listing, bool filesRequired = true) {
    CMOXResult result =
        MOXExchangeOn<CMOXRequestGetFileListResp>(channel, request, [&](CMOXRequestGetFileListResp& reply) {
            listing.files.reset(reply.ReleaseFileList());
            listing.resultText = reply.m_resultText;
        });
    // The result is tested first so that a failed exchange keeps its own status and text. Only an
    // exchange that succeeded without bringing a list is changed into a wrong reply; with
    // filesRequired false it stays a success and files stays null.
    if (filesRequired && result.Ok() && !listing.files) result = CMOXResult::WrongReply();
    return result;
}

}  // namespace

// These members are defined here, where the header of the file list is included, because
// destroying the owned list needs its complete type. Declaring the moves also means a listing is
// moved, not copied, unless the class says otherwise, which fits a holder that owns its list.
CMOXFileListing::CMOXFileListing() = default;
CMOXFileListing::~CMOXFileListing() = default;
CMOXFileListing::CMOXFileListing(CMOXFileListing&&) noexcept = default;
CMOXFileListing& CMOXFileListing::operator=(CMOXFileListing&&) noexcept = default;

// Success here guarantees a list in listing.files, since a reply without one comes back as a wrong
// reply. Use MOXGetFileListingIfAny where having no list is an acceptable answer.
CMOXResult MOXGetFileListing(CMOXTransferChannel& channel, const CMOXFileListQuery& query, CMOXFileListing& listing) {
    // Assigning a fresh listing frees the old list and clears the old text, as ExchangeListing
    // requires.
    listing = CMOXFileListing();
    CMOXRequestGetFileList request;
    FillListing(request, query);
    return ExchangeListing(channel, request, listing);
}

// Sends the same request as MOXGetFileListing but accepts a reply without a list, so the caller
// has to check listing.files for null even when the result is good.
CMOXResult MOXGetFileListingIfAny(CMOXTransferChannel& channel, const CMOXFileListQuery& query,
                                  CMOXFileListing& listing) {
    listing = CMOXFileListing();
    CMOXRequestGetFileList request;
    FillListing(request, query);
    return ExchangeListing(channel, request, listing, false);
}

// Sends the queries as one bundle and returns one listing per query, at the same index. The result
// speaks for the bundle as a whole: a query whose own answer failed or is missing shows only as a
// listing with null files, so callers have to check the entries one by one.
CMOXResult MOXGetFileListingsInBundle(CMOXTransferChannel& channel, const std::vector<CMOXFileListQuery>& queries,
                                      std::vector<CMOXFileListing>& listings) {
    listings.clear();
    listings.resize(queries.size());
    // With no queries a default result is returned and nothing is sent.
    if (queries.empty()) return CMOXResult();
    CMOXRequestBundledRequests bundle;
    bundle.SetBundleFlag(false);
    for (const CMOXFileListQuery& query : queries) {
        // The bundle takes over the request once it is added, so it is not deleted here.
        auto* request = new CMOXRequestGetFileList();
        FillListing(*request, query);
        // Members are stamped with the channel's session one by one before they are added, because
        // the exchange below is given just the bundle, not its members.
        MOXStampForSession(*request, channel.SessionId());
        bundle.AddRequest(request);
    }
    return MOXExchangeOn<CMOXRequestBundledRequestsResp>(
        channel, bundle,
        [&](CMOXRequestBundledRequestsResp& reply) {
            // Replies are counted from 1 while the vectors start at 0, hence i - 1: reply 1 fills
            // listings[0], and with three queries reply 3 fills listings[2]. The bound comes from
            // the queries, so surplus replies cannot write past the end of listings.
            for (uint32_t i = 1; i <= queries.size(); ++i) {
                // The cast gives null both for an absent reply and for one of another type. Such a
                // member is skipped, like a failed one, so a single bad answer does not cost the
                // listings that did arrive.
                auto* member = dynamic_cast<CMOXRequestGetFileListResp*>(reply.GetResponseAt(i));
                if (!member || member->GetCommandStatus() != kCmdStatusOK ||
                    member->HasRequestFlags(CZQReqBuffer::kFlagFailure) || !member->GetFileList())
                    continue;
                listings[i - 1].files.reset(member->ReleaseFileList());
                listings[i - 1].resultText = member->m_resultText;
            }
        },
        true);
}

// Sends an ordinary listing query with a filter on top. The filter is named by filterName, and its
// rules go along when given. The exchange can share ExchangeListing because the filtered reply is
// also a file-list reply.
CMOXResult MOXSearchFileListing(CMOXTransferChannel& channel, const CMOXFileListQuery& query,
                                const CZQString& filterName, const CMOXNamedFilter* rules, CMOXFileListing& listing) {
    listing = CMOXFileListing();
    CMOXRequestGetFilteredFileList request;
    FillListing(request, query);
    // The repository travels twice, once in the listing fields set by FillListing and once in this
    // field of the filter part.
    request.m_filterRepository = query.repository;
    request.m_secondNumber = 2;
    request.m_text = filterName;
    // The rules are lent to a request that lives only within this call, so they need to stay valid
    // until it returns. Without rules, the request carries the name alone.
    if (rules) request.LendFilter(rules);
    return ExchangeListing(channel, request, listing);
}

// Sets the request directly instead of going through Fill, so fields not named here keep the
// request's own initial values and not the defaults of FileListAsk. Finding no list is not an
// error: files is then null and the result stays good.
CMOXResult MOXListMatchingItems(CMOXTransferChannel& channel, const CZQString& repository,
                                const CZQString& name, const CZQString& branch, bool recursive,
                                CMOXFileListing& listing, bool checkedOutOnly) {
    listing = CMOXFileListing();
    CMOXRequestGetFileList request;
    request.m_recursive = U8(recursive);
    request.m_checkedOutOnly = U8(checkedOutOnly);
    request.m_repository = repository;
    request.m_branch = branch;
    request.m_fileName = name;
    return MOXExchangeOn<CMOXRequestGetFileListResp>(channel, request, [&](CMOXRequestGetFileListResp& reply) {
        listing.files.reset(reply.ReleaseFileList());
        listing.resultText = reply.m_resultText;
    });
}

// Lists the items under a name that a removal or a restore would work on. Here a reply without a
// list is an error, in contrast to MOXListMatchingItems.
CMOXResult MOXListItemsToRemoveOrRestore(CMOXTransferChannel& channel, const CZQString& repository,
                                         const CZQString& name, const CZQString& branch, bool recursive,
                                         bool removedOnly, CMOXFileListing& listing) {
    listing = CMOXFileListing();
    CMOXRequestGetFileList request;
    request.m_repository = repository;
    request.m_fileName = name;
    request.m_branch = branch;
    request.m_recursive = U8(recursive);
    // This is the field that a query's includeRemoved reaches through FillListing, so removed
    // items are asked for in both modes. removedOnly adds the ninth flag on top and does not
    // replace this one.
    request.m_eighthFlag = 1;
    if (removedOnly) request.m_ninthFlag = 1;
    return ExchangeListing(channel, request, listing);
}

// text and when are optional and may be null. They are written only once a list was taken, so on
// failure they keep their earlier values while list is null.
uint8_t CMOXComms::GetFileList(const CMOXFileListQuery& query, CMOXFileList*& list, CZQString* text,
                               CVRDateTime* when) {
    list = nullptr;
    CMOXRequestGetFileList request;
    FillListing(request, query);
    return RunOperation<CMOXRequestGetFileListResp>(request, [&](CMOXRequestGetFileListResp& reply) {
        const uint8_t status = TakeList(reply, list, m_lastError);
        if (status == CMOXCommsStatus::kOK && text) *text = reply.m_resultText;
        if (status == CMOXCommsStatus::kOK && when) *when = reply.m_listTimestamp;
        return status;
    });
}

uint8_t CMOXComms::GetFileListByTimestamp(const CZQString& repository, const CZQString& branch,
                                          const CVRDateTime& when, bool flag11, bool flag14, bool recursive,
                                          CMOXFileList*& list, uint32_t /*unused*/) {
    list = nullptr;
    FileListAsk ask;
    ask.recursive = U8(recursive);
    ask.flag3 = 1;
    ask.repository = &repository;
    ask.branch = &branch;
    // Goes in without IfSet, unlike the other date-times here, so Fill copies it into the request
    // whether or not it is set.
    ask.dateTime10 = &when;
    ask.flag11 = U8(flag11);
    ask.flag14 = U8(flag14);
    CMOXRequestGetFileList request;
    Fill(request, ask);
    return RunOperation<CMOXRequestGetFileListResp>(
        request, [&](CMOXRequestGetFileListResp& reply) { return TakeList(reply, list, m_lastError); });
}

uint8_t CMOXComms::GetCheckedOutFileList(const CZQString& repository, const CZQString& branch,
                                         const CZQString& checkedOutTo, bool recursive, CMOXFileList*& list) {
    list = nullptr;
    // An empty string is passed, not null, so that Fill overwrites the request's file name. The
    // string has to outlive the call to Fill, which is why it is a named local.
    const CZQString noName;
    FileListAsk ask;
    ask.recursive = U8(recursive);
    ask.repository = &repository;
    ask.branch = &branch;
    ask.fileName = &noName;
    ask.checkedOutOnly = 1;
    ask.checkedOutTo = &checkedOutTo;
    CMOXRequestGetFileList request;
    Fill(request, ask);
    return RunOperation<CMOXRequestGetFileListResp>(
        request, [&](CMOXRequestGetFileListResp& reply) { return TakeList(reply, list, m_lastError); });
}

// Asks for a single named file through the file-list request, so the answer is still a list and
// the caller owns it. recursive keeps its default of 0. A dateTime10 that is null or unset is left
// out of the request.
uint8_t CMOXComms::GetFile(const CZQString& repository, const CZQString& branch, const CZQString& fileName,
                           CMOXFileList*& list, CZQString* text, const CZQString& text9, bool flag14,
                           const CVRDateTime* dateTime10, uint32_t number15) {
    list = nullptr;
    const CZQString nobody;
    FileListAsk ask;
    ask.repository = &repository;
    ask.branch = &branch;
    ask.fileName = &fileName;
    ask.checkedOutTo = &nobody;
    ask.text9 = &text9;
    ask.dateTime10 = IfSet(dateTime10);
    ask.flag14 = U8(flag14);
    ask.number15 = number15;
    CMOXRequestGetFileList request;
    Fill(request, ask);
    return RunOperation<CMOXRequestGetFileListResp>(request, [&](CMOXRequestGetFileListResp& reply) {
        const uint8_t status = TakeList(reply, list, m_lastError);
        if (status == CMOXCommsStatus::kOK && text) *text = reply.m_resultText;
        return status;
    });
}

// Returns one list per ask, at the same index. kOK means the bundle was answered, not that each
// file was found: an ask whose member failed or brought no list leaves a null entry in lists.
uint8_t CMOXComms::GetFilesInBundle(const std::vector<FileListAskOfBundle>& asks,
                                   std::vector<std::unique_ptr<CMOXFileList>>& lists) {
    lists.clear();
    lists.resize(asks.size());
    CMOXRequestBundledRequests bundle;
    const CZQString nobody, noText;
    for (const FileListAskOfBundle& one : asks) {
        FileListAsk ask;
        ask.repository = &one.repository;
        ask.branch = &one.branch;
        ask.fileName = &one.fileName;
        ask.checkedOutTo = &nobody;
        ask.text9 = &noText;
        auto* request = new CMOXRequestGetFileList();
        Fill(*request, ask);
        bundle.AddRequest(request);
    }
    // Leaves before the connection is opened, so an empty set of asks costs no exchange and gives
    // an empty lists with kOK.
    if (asks.empty()) return CMOXCommsStatus::kOK;
    bundle.SetBundleFlag(false);
    uint8_t status = ServerConnect(false);
    CZQRequestResponse* received = nullptr;
    if (status == CMOXCommsStatus::kOK) status = ProcessRequestWithResponse(&bundle, received);
    // Runs whether or not the connect or the exchange succeeded, and before the early returns
    // below, so those need no disconnect of their own.
    ServerDisconnect(false);
    // The reply is owned from here on, so it is freed on the error paths too. replies is merely a
    // typed view of the same object and must not be deleted or used after owned is gone.
    std::unique_ptr<CZQRequestResponse> owned(received);
    auto* replies = dynamic_cast<CMOXRequestBundledRequestsResp*>(received);
    if (status != CMOXCommsStatus::kOK) return status;
    // A refused bundle answers with an error of its own and no members.
    if (!replies || replies->GetCommandStatus() != kCmdStatusOK) {
        // The server's own status is used when it names a failure. A reply of an unexpected type
        // that claims success, or no reply, gives kNoPayload instead, so this branch cannot return
        // kOK.
        status = received && received->GetCommandStatus() != kCmdStatusOK ? received->GetCommandStatus()
                                                                           : uint8_t(CMOXCommsStatus::kNoPayload);
        if (received) m_lastError = received->GetErrorTextRef();
        // If no text came with the failure, one is derived from the status, so that the caller has
        // something to show.
        if (m_lastError.IsEmpty()) MOXGetShownErrorTextForCmdStatus(status, m_lastError);
        return status;
    }
    for (uint32_t i = 1; i <= asks.size(); ++i) {
        auto* member = dynamic_cast<CMOXRequestGetFileListResp*>(replies->GetResponseAt(i));
        if (!member || member->GetCommandStatus() != kCmdStatusOK || !member->GetFileList()) continue;
        // Shifts from the replies' count from 1 to the vector's from 0: with two asks, reply 2
        // fills lists[1].
        lists[i - 1].reset(member->ReleaseFileList());
    }
    return status;
}

uint8_t CMOXComms::GetFileListObj(const CZQString& repository, const CZQString& branch, const CZQString& fileName,
                                  CMOXFileList*& list) {
    list = nullptr;
    const CZQString nobody;
    FileListAsk ask;
    ask.repository = &repository;
    ask.branch = &branch;
    ask.fileName = &fileName;
    ask.checkedOutTo = &nobody;
    // The same field a query sets with latestVersions. It is what sets this request apart from the
    // one GetFile builds for the same three names.
    ask.flag17 = 1;
    CMOXRequestGetFileList request;
    Fill(request, ask);
    return RunOperation<CMOXRequestGetFileListResp>(
        request, [&](CMOXRequestGetFileListResp& reply) { return TakeList(reply, list, m_lastError); });
}

// Uses the file-list request with an empty file name, so the repository and not a file in it is
// named. flag12 and flag17 are both set here, which no other operation in this group does by
// itself.
uint8_t CMOXComms::GetRepository(const CZQString& repository, const CZQString& branch, CMOXFileList*& list) {
    list = nullptr;
    const CZQString empty;
    FileListAsk ask;
    ask.repository = &repository;
    ask.branch = &branch;
    ask.fileName = &empty;
    ask.checkedOutTo = &empty;
    ask.flag12 = 1;
    ask.flag17 = 1;
    CMOXRequestGetFileList request;
    Fill(request, ask);
    return RunOperation<CMOXRequestGetFileListResp>(
        request, [&](CMOXRequestGetFileListResp& reply) { return TakeList(reply, list, m_lastError); });
}

// Asks for the files named in selected, so no repository is put into the ask and the request keeps
// its own initial one. On success the caller owns list and values; on failure both are null.
uint8_t CMOXComms::GetSelectFileList(CMOXFileList*& list, CAdvDynamicArray*& values, CZQString& text,
                                     const CZQString& branch, const CZQStringList& selected, CVRDateTime* when,
                                     bool checkedOutOnly, const CZQString& checkedOutTo, bool flag11, bool flag13,
                                     const CZQString& text9, bool flag14, bool recursive,
                                     const CVRDateTime* dateTime10, uint32_t number15) {
    list = nullptr;
    values = nullptr;
    const CZQString noName;
    FileListAsk ask;
    ask.recursive = U8(recursive);
    ask.flag3 = 1;
    ask.branch = &branch;
    ask.fileName = &noName;
    ask.checkedOutOnly = U8(checkedOutOnly);
    ask.checkedOutTo = &checkedOutTo;
    ask.text9 = &text9;
    ask.dateTime10 = IfSet(dateTime10);
    ask.flag11 = U8(flag11);
    ask.flag13 = U8(flag13);
    ask.flag14 = U8(flag14);
    ask.number15 = number15;
    CMOXRequestGetSelectFileList request;
    Fill(request, ask);
    // The request gets a list of its own, filled with a clone, so the caller's selection stays
    // with the caller and neither side can free the other's strings.
    request.m_selectedFiles.reset(new CZQStringList());
    selected.Clone(*request.m_selectedFiles);
    return RunOperation<CMOXRequestGetSelectFileListResp>(request, [&](CMOXRequestGetSelectFileListResp& reply) {
        const uint8_t status = TakeList(reply, list, m_lastError);
        // Leaving here keeps when and text as the caller had them. Beyond this point values can
        // still come out null, if the reply brought a list but no values.
        if (status != CMOXCommsStatus::kOK) return status;
        if (when) *when = reply.m_listTimestamp;
        values = reply.m_values.release();
        text = reply.m_resultText;
        return status;
    });
}

// Fetches a filtered list either whole or in parts. With a null continuation one reply brings the
// list. With one given, each call fetches a part and replaces continuation with the point to
// resume from, and an empty string after a good call marks the end. The caller owns the list of
// each part.
uint8_t CMOXComms::GetFilteredFileList(CMOXFileList*& list, CVRDateTime* when, const CZQString& branch,
                                       const CZQString& repository, const CMOXNamedFilter& filter, bool flag11,
                                       CZQString* continuation, uint32_t* fileCount) {
    list = nullptr;
    // A filter that the server does not evaluate is not sent. The plain listing is fetched, and of
    // the filter only m_recursive has an effect on it, so its other rules are not applied to this
    // result.
    if (!filter.IsFilterUsingServerSideFiltering())
        return GetFileList(CMOXFileListQuery(repository, branch, filter.m_recursive).FifthFlag(flag11), list, nullptr,
                           when);
    CMOXRequestGetFilteredFileList request;
    FileListAsk ask;
    ask.flag3 = 1;
    ask.branch = &branch;
    // In parts, the resume point takes the place of the repository in the listing fields. The real
    // repository still reaches the server through m_filterRepository below, so that one must not
    // be changed to follow the continuation.
    ask.repository = continuation ? continuation : &repository;
    ask.flag11 = 1;
    Fill(request, ask);
    request.m_filterRepository = repository;
    request.m_flag = 1;
    request.LendFilter(&filter);
    // fileCount goes both ways: the caller's count is sent, and the count from the reply is
    // written back. If one part returns 500 and the caller keeps the variable, the next request
    // carries 500. Start with 0 for a new listing.
    request.m_progressCount = fileCount ? *fileCount : 0;
    if (continuation) {
        request.m_inParts = 1;
        request.m_firstNumber = kInPartsFirst;
        request.m_secondNumber = kInPartsSecond;
    }
    return RunOperation<CMOXRequestGetFilteredFileListResp>(
        request,
        [&](CMOXRequestGetFilteredFileListResp& reply) {
            // A part that names the resume point it was asked from would be
            // asked for again for ever: a failure, and the part is left out.
            if (continuation && reply.m_hasResumePoint && !reply.m_resumePoint.IsEmpty() &&
                reply.m_resumePoint == *continuation) {
                // This is checked before the list is taken, so list is still null and the part's
                // list is freed with the reply.
                m_lastError = "The server answered a part of the file list with the resume point it was asked "
                              "from.";
                return CMOXCommsStatus::kNoPayload;
            }
            const uint8_t status = TakeList(reply, list, m_lastError);
            // Up to here nothing but list can have changed. A failed part therefore leaves
            // continuation and fileCount as they were sent, and the same part can be asked for
            // again with them.
            if (status != CMOXCommsStatus::kOK) return status;
            if (fileCount) *fileCount = reply.m_progressCount;
            if (when) *when = reply.m_listTimestamp;
            // A reply without a resume point is the last part.
            if (continuation) *continuation = reply.m_hasResumePoint ? reply.m_resumePoint : CZQString();
            return status;
        },
        true);
}

// The simple form: one reply with no count, time or resume point. It falls back to the plain
// listing under the same condition as the longer form, but its request differs in the flags too,
// so the two are not interchangeable by passing nulls.
uint8_t CMOXComms::GetFilteredFileList(CMOXFileList*& list, const CZQString& branch, const CZQString& repository,
                                       const CMOXNamedFilter& filter) {
    list = nullptr;
    if (!filter.IsFilterUsingServerSideFiltering())
        return GetFileList(CMOXFileListQuery(repository, branch, filter.m_recursive), list);
    CMOXRequestGetFilteredFileList request;
    FileListAsk ask;
    ask.flag2 = 0;
    ask.branch = &branch;
    ask.repository = &repository;
    Fill(request, ask);
    request.m_filterRepository = repository;
    request.LendFilter(&filter);
    return RunOperation<CMOXRequestGetFilteredFileListResp>(
        request, [&](CMOXRequestGetFilteredFileListResp& reply) { return TakeList(reply, list, m_lastError); });
}

// Hands the untyped reply to the caller, who owns it and may receive one along with a failing
// status. If the connect fails, reply is not written at all, so the caller has to set it to null
// beforehand.
uint8_t CMOXComms::GetOrSetProperties(CMOXRequestProperty& request, CZQRequestResponse*& reply) {
    uint8_t status = ServerConnect(false);
    if (status == CMOXCommsStatus::kOK) {
        reply = nullptr;
        status = ProcessRequestWithResponse(&request, reply);
    }
    ServerDisconnect(false);
    return status;
}

// Reads the properties of the item "/" of a repository and keeps the repository part. A good
// result does not promise policies: they stay null if the reply is of another type or carries no
// repository object.
CMOXResult CMOXComms::GetRepositoryPolicies(const CZQString& repository, const CZQString& branch,
                                            std::unique_ptr<CRepositoryObjStub>& policies) {
    policies.reset();
    CMOXRequestProperty request;
    request.m_location = repository;
    request.m_branch = branch;
    request.m_itemName = "/";
    CZQRequestResponse* raw = nullptr;
    CMOXResult result = CMOXResult::Of(GetOrSetProperties(request, raw), CZQString(), repository);
    // Takes ownership before the result is tested, so a reply that came with a failure is freed on
    // the early return as well.
    std::unique_ptr<CZQRequestResponse> reply(raw);
    if (!result.Ok()) {
        // The result was built with an empty text, so the reason recorded by the exchange is
        // copied in here.
        result.text = m_lastError;
        return result;
    }
    if (auto* properties = dynamic_cast<CMOXRequestPropertyResp*>(reply.get()))
        policies.reset(properties->TakeRepository());
    return result;
}

// As with GetOrSetProperties, reply is left unwritten if the connect fails, and what arrives
// belongs to the caller.
uint8_t CMOXComms::GetZAZOQueryInfoData(CMOXRequestGetZAZOQueryInfoData& request, CZQRequestResponse*& reply) {
    uint8_t status = ServerConnect(false);
    if (status == CMOXCommsStatus::kOK) status = ProcessRequestWithResponse(&request, reply);
    ServerDisconnect(false);
    return status;
}

// Returns a typed reply that the caller owns. It can be set together with a failing status, so it
// has to be freed in that case too; with kOK it can still be null if the server answered with
// another type.
uint8_t CMOXComms::GetThumbnails(CMOXRequestGetThumbnails& request, CMOXRequestGetThumbnailsResp*& reply) {
    reply = nullptr;
    uint8_t status = ServerConnect(false);
    if (status == CMOXCommsStatus::kOK) {
        CZQRequestResponse* received = nullptr;
        status = ProcessRequestWithResponse(&request, received);
        std::unique_ptr<CZQRequestResponse> owned(received);
        auto* typed = dynamic_cast<CMOXRequestGetThumbnailsResp*>(received);
        // Completeness is judged only after a good exchange, so that an earlier failure keeps its
        // own status and text. An incomplete reply is not handed over: owned frees it and reply
        // stays null.
        if (typed && status == CMOXCommsStatus::kOK && !typed->IsComplete()) {
            m_lastError = typed->GetReadError();
            status = CMOXCommsStatus::kNoPayload;
        } else if (typed) {
            reply = typed;
            // Gives up ownership now that reply points to the object; without this the caller
            // would receive a deleted one.
            owned.release();
        }
    }
    ServerDisconnect(false);
    return status;
}

uint8_t CMOXComms::GetArchiveObjLocationDataList(uint32_t id, const CZQString& text,
                                                 CMOXArchiveObjLocationDataList*& list, uint32_t number, bool flag) {
    list = nullptr;
    CMOXRequestGetArchiveObjLocationDataList request;
    request.m_mainline = text;
    request.m_fileId = id;
    request.m_secondId = number;
    request.m_option = U8(flag);
    return RunOperation<CMOXRequestGetArchiveObjLocationDataListResp>(
        request, [&](CMOXRequestGetArchiveObjLocationDataListResp& reply) {
            // A list that broke off is refused as a whole, because the caller could not tell a
            // shortened list from a full one. list stays null in that case.
            if (!reply.IsComplete()) {
                m_lastError = "The server's location list is incomplete.";
                return CMOXCommsStatus::kNoPayload;
            }
            list = reply.TakeLocations();
            return CMOXCommsStatus::kOK;
        });
}

// Adds the received times to timestamps without clearing it first: an entry for the same mainline
// is replaced, others stay. On failure, times taken from earlier members remain in the map.
uint8_t CMOXComms::CheckLatestBranchTimestamps(const std::map<std::string, const CAdvDynamicArray*>& branchIds,
                                               std::map<std::string, std::unique_ptr<CVRDateTimeList>>& timestamps) {
    //   connect -> one check per mainline with an id array, in one bundle
    //   -> second connect, exchange, disconnect -> walk the member replies
    //   in order -> disconnect.
    uint8_t status = ServerConnect(false);
    CMOXRequestBundledRequests bundle;
    if (status == CMOXCommsStatus::kOK) {
        for (const auto& entry : branchIds) {
            // Mainlines without an id array get no check. If that leaves the bundle empty, the
            // exchange is skipped and the status is that of the connect.
            if (!entry.second) continue;
            auto* check = new CMOXRequestCheckBranchTimestamps();
            check->m_mainlineId = entry.first.c_str();
            check->SetBranchIds(entry.second);
            bundle.AddRequest(check);
        }
    }
    if (status == CMOXCommsStatus::kOK && bundle.GetRequestCount() != 0) {
        bundle.SetBundleFlag(false);
        // A second connect inside the first one. Each has its own disconnect, the inner one right
        // after the exchange and the outer one at the end, and the two pairs have to stay
        // balanced.
        status = ServerConnect(false);
        CZQRequestResponse* received = nullptr;
        if (status == CMOXCommsStatus::kOK) status = ProcessRequestWithResponse(&bundle, received);
        ServerDisconnect(false);
        std::unique_ptr<CZQRequestResponse> owned(received);
        auto* replies = dynamic_cast<CMOXRequestBundledRequestsResp*>(received);
        if (status == CMOXCommsStatus::kOK && replies) {
            // The loop has no upper bound of its own. It ends at the first position that yields no
            // timestamp reply, or at the first failed member.
            for (uint32_t i = 1;; ++i) {
                auto* member = dynamic_cast<CMOXRequestCheckBranchTimestampsResp*>(replies->GetResponseAt(i));
                if (!member) break;
                // The first failed member decides the status of the operation, and later members
                // are not read.
                if (member->GetCommandStatus() != kCmdStatusOK) {
                    status = member->GetCommandStatus();
                    m_lastError = member->GetErrorTextRef();
                    if (m_lastError.IsEmpty()) MOXGetShownErrorTextForCmdStatus(status, m_lastError);
                    break;
                }
                if (member->m_timestamps) {
                    const CZQString& key = member->m_mainlineId;
                    // The key is the mainline id the reply names, not the position in the bundle,
                    // so results stay correct for the map even if some mainlines were skipped.
                    // Building it with an explicit length keeps the id as long as the reply has
                    // it.
                    timestamps[std::string(key.GetSafeStringPtr(), key.GetLength())] = std::move(member->m_timestamps);
                }
            }
        }
    }
    ServerDisconnect(false);
    return status;
}
