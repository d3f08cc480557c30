// Server administration operations of the communications object: the server
// and mainline options, the server log, the mail queue, named filters, the
// caching proxy servers, and the one bundle that fills what the client cache
// lacks of named filters, custom field definitions and user summaries.
#include <memory>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXListingValues.h"
#include "comms/MOXChannelExchange.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "protocol/CMOXRequestGetNamedFilterList.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "protocol/CMOXRequestNamedFilter.h"
#include "protocol/CMOXRequestProxyServer.h"
#include "protocol/CMOXRequestServerLog.h"
#include "protocol/CMOXRequestServerOptions.h"
#include "protocol/CZQRequestChangeActivation.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXOptions.h"
#include "records/CMOXProxyServerItem.h"
#include "records/CZQMailMessage.h"
#include "records/MOXCmdStatus.h"

namespace {

// Entries of the server's timestamp list.
constexpr uint32_t kServerOptionsTimestamp = 3;
constexpr uint32_t kUserSummariesTimestamp = 5;
constexpr uint32_t kNamedFiltersTimestamp = 6;
constexpr uint32_t kCustomFieldsTimestamp = 7;
constexpr uint32_t kMainlineOptionsTimestamp = 9;

// The handler for operations whose reply has nothing to read. It takes the base reply class, which
// is the class those calls name to RunOperation.
uint8_t Done(CZQRequestResponse&) { return CMOXCommsStatus::kOK; }

}  // namespace

// ---------------------------------------------------------------- options

uint8_t CMOXComms::GetServerOptions(CMOXOptions*& options, int32_t& databaseKind, CVRDateTime& when) {
    // Stays null, because the false passed below keeps the handler from taking a mainline list.
    // There is thus nothing to free here.
    CMOXMainlineOptionsList* unused = nullptr;
    CVRDateTime unusedWhen;
    return GetMainlineAndServerOptions(options, databaseKind, when, unused, unusedWhen, false);
}

// Fetches one or both kinds of options in a single exchange; the caller owns what it gets. The
// options and databaseKind are cleared first, but mainlineOptions and the two date-times are
// written only when their part arrives, so callers should set them beforehand.
uint8_t CMOXComms::GetMainlineAndServerOptions(CMOXOptions*& options, int32_t& databaseKind, CVRDateTime& when,
                                               CMOXMainlineOptionsList*& mainlineOptions,
                                               CVRDateTime& mainlineWhen, bool wantMainlineOptions) {
    options = nullptr;
    databaseKind = 0;
    CMOXRequestGetMOXOptions request;
    request.m_includeMainlineOptions = wantMainlineOptions ? 1 : 0;
    return RunOperation<CMOXRequestGetMOXOptionsResp>(request, [&](CMOXRequestGetMOXOptionsResp& reply) {
        const CVRDateTimeList* stamps = reply.m_timestamps.Get();
        // Done before the options are tested, so the timestamps of the reply are passed on even if
        // it lacks the options.
        UpdateCacheTimestamp(stamps);
        uint8_t status = CMOXCommsStatus::kOK;
        if (reply.m_options.Get()) {
            // The date-time is set only along with the options it belongs to, so a missing record
            // does not leave the caller with a new date for old data.
            TimestampAt(stamps, kServerOptionsTimestamp, when);
            options = reply.m_options.Take();
        } else {
            m_lastError = "The server sent no server options.";
            status = CMOXCommsStatus::kNoPayload;
        }
        // Missing server options do not stop this step. The handler can answer kNoPayload and
        // still hand over mainline options, which the caller then has to free.
        if (wantMainlineOptions && reply.m_mainlineOptions.Get()) {
            TimestampAt(stamps, kMainlineOptionsTimestamp, mainlineWhen);
            mainlineOptions = reply.m_mainlineOptions.Take();
        }
        // Runs on both paths, so databaseKind holds the reply's value even when the status is
        // kNoPayload.
        databaseKind = reply.m_serverOSType;
        return status;
    });
}

uint8_t CMOXComms::SetServerOptions(const CMOXOptions* options) {
    CMOXRequestSetMOXOptions request;
    // The cast is there because Set takes a pointer to a non-const object.
    request.m_options.Set(const_cast<CMOXOptions*>(options));
    return RunOperation<CZQRequestResponse>(request, Done);
}

// ---------------------------------------------------------------- log and mail

uint8_t CMOXComms::GetServerLog(CMOXGetFilteredServerLog& request, CMOXGetFilteredServerLogResp*& reply) {
    // The caller fills in the request and gets the whole reply object back, not parts picked out
    // by a handler as in the RunOperation calls. The log by date-time range works the same way.
    return ExchangeForReply(request, CMOXProgressUse(), reply);
}

uint8_t CMOXComms::GetServerLogByDateTimeRange(CMOXRequestGetFilteredLogByDateTimeRange& request,
                                               CMOXRequestGetFilteredLogByDateTimeRangeResp*& reply) {
    return ExchangeForReply(request, CMOXProgressUse(), reply);
}

uint8_t CMOXComms::DeleteServerLogAll() {
    CMOXClearServerLog request;
    // Both log deletions use this request class, and m_deleteAll tells them apart. Here it is 1
    // and the cut-off is a default date-time; DeleteServerLogByDate sends 0 and a real cut-off.
    request.m_deleteAll = 1;
    request.m_cutOff = CVRDateTime();
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::DeleteServerLogByDate(const CVRDateTime& cutOff) {
    CMOXClearServerLog request;
    request.m_deleteAll = 0;
    request.m_cutOff = cutOff;
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::GetMailMessageList(CZQMailMessageList*& messages) {
    CZQRequestMailList request;
    return RunOperation<CZQRequestMailListResp>(request, [&](CZQRequestMailListResp& reply) {
        // An incomplete reply and one without a list are treated alike: the caller's pointer is
        // not touched and the error text is set.
        if (!reply.IsComplete() || !reply.m_messages.Get()) {
            m_lastError = "The server sent no readable mail queue.";
            return CMOXCommsStatus::kNoPayload;
        }
        messages = reply.m_messages.Take();
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::ProcessMailMessageList(const CAdvDynamicArray& messageIds, bool deleteThem) {
    // The request needs a pointer to a modifiable array and the parameter is const, so a local
    // copy is used. It is declared before the request and is therefore destroyed after it, which
    // keeps the pointer valid for the whole exchange.
    CAdvDynamicArray ids(messageIds);
    CZQRequestMailProcess request;
    request.m_messageIds.Set(&ids);
    request.m_delete = deleteThem;
    return RunOperation<CZQRequestResponse>(request, Done);
}

// ---------------------------------------------------------------- named filters

uint8_t CMOXComms::GetFiltersCustomFieldsUserSummaryList(CMOXNamedFilterList*& filters,
                                                         std::vector<CMOXUserSummaryEntry>*& summaries,
                                                         CMOXCustomFieldList*& fields, CVRDateTime& filtersWhen,
                                                         CVRDateTime& summariesWhen, CVRDateTime& fieldsWhen,
                                                         bool wantFilters, bool wantFields, bool wantSummaries) {
    // All three lists are cleared first, so after the call a null pointer means that the list was
    // not asked for or did not arrive. The three date-times are not cleared.
    filters = nullptr;
    summaries = nullptr;
    fields = nullptr;
    CMOXRequestBundledRequests bundle;
    // Only the wanted lists go into the bundle, so one exchange serves up to three of them.
    if (wantFilters) bundle.AddRequest(new CMOXRequestGetNamedFilterList());
    if (wantFields) bundle.AddRequest(new CMOXRequestGetCustomFieldDefinitions());
    if (wantSummaries) bundle.AddRequest(new CMOXRequestGetUserSummaryList());
    CMOXRequestBundledRequestsResp* raw = nullptr;
    uint8_t status = ProcessBundledRequestWithResponse(&bundle, raw);
    // Takes ownership before the status is tested, so the early return below frees the reply too.
    std::unique_ptr<CMOXRequestBundledRequestsResp> reply(raw);
    if (status != CMOXCommsStatus::kOK || !reply) return status;
    // Responses are counted from 1: with three of them, i runs through 1, 2 and 3.
    for (uint32_t i = 1; i <= reply->GetResponseCount(); ++i) {
        CZQRequestResponse* member = reply->GetResponseAt(i);
        // A member that is absent or was refused is passed over without changing the status. A kOK
        // from this method thus does not prove that each wanted list arrived; test the pointers.
        if (!member || member->GetCommandStatus() != kCmdStatusOK) continue;
        // The class of a member decides which list it fills, not its position, so the order of the
        // AddRequest calls above can change freely.
        if (auto* list = dynamic_cast<CMOXRequestGetCustomFieldDefinitionsResp*>(member)) {
            UpdateCacheTimestamp(list->m_timestamps.get());
            // A category's date-time goes with its list, never alone.
            if (!list->m_definitions) {
                // Records the gap but goes on with the other members. If the fields are missing
                // and the filters arrive, the result is kNoPayload with filters set, so the caller
                // must free the lists after a failure as well.
                status = CMOXCommsStatus::kNoPayload;
                continue;
            }
            TimestampAt(list->m_timestamps.get(), kCustomFieldsTimestamp, fieldsWhen);
            fields = list->TakeDefinitions();
        } else if (auto* users = dynamic_cast<CMOXRequestGetUserSummaryListResp*>(member)) {
            UpdateCacheTimestamp(users->m_serverTimestamps.get());
            // The flag separates no list from an empty one: with it set and no users, the caller
            // gets an empty vector, not null.
            if (!users->m_hasUsers) {
                status = CMOXCommsStatus::kNoPayload;
                continue;
            }
            TimestampAt(users->m_serverTimestamps.get(), kUserSummariesTimestamp, summariesWhen);
            // The entries are copied into a new vector, since the reply is destroyed on return.
            // The caller deletes the vector.
            summaries = new std::vector<CMOXUserSummaryEntry>(users->m_users);
        } else if (auto* named = dynamic_cast<CMOXRequestGetNamedFilterListResp*>(member)) {
            UpdateCacheTimestamp(named->m_timestamps.get());
            if (!named->m_filters) {
                status = CMOXCommsStatus::kNoPayload;
                continue;
            }
            TimestampAt(named->m_timestamps.get(), kNamedFiltersTimestamp, filtersWhen);
            filters = named->TakeFilters();
        }
    }
    return status;
}

// The channel form of GetNamedFilterList. It passes on no timestamps, leaves m_forEditing at its
// default and does not test for a missing list, so filters can be null after the handler has run.
CMOXResult MOXGetNamedFilters(CMOXTransferChannel& channel, std::unique_ptr<CMOXNamedFilterList>& filters) {
    filters.reset();
    CMOXRequestGetNamedFilterList request;
    return MOXExchangeWholeOn<CMOXRequestGetNamedFilterListResp>(
        channel, request, [&](CMOXRequestGetNamedFilterListResp& reply) { filters.reset(reply.TakeFilters()); });
}

// The caller owns the list. Both filters and when are written only if the reply has filters;
// otherwise they keep their values and the error text is set.
uint8_t CMOXComms::GetNamedFilterList(CMOXNamedFilterList*& filters, CVRDateTime& when, bool forEditing) {
    CMOXRequestGetNamedFilterList request;
    request.m_forEditing = forEditing;
    return RunOperation<CMOXRequestGetNamedFilterListResp>(request, [&](CMOXRequestGetNamedFilterListResp& reply) {
        // Must come before TakeFilters and outside the test, so that the timestamps count even for
        // a reply without filters.
        UpdateCacheTimestamp(reply.m_timestamps.get());
        if (!reply.m_filters) {
            m_lastError = "The server sent no named filters.";
            return CMOXCommsStatus::kNoPayload;
        }
        TimestampAt(reply.m_timestamps.get(), kNamedFiltersTimestamp, when);
        filters = reply.TakeFilters();
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::AddNamedFilter(const CMOXNamedFilter* filter) {
    CMOXRequestAddEditNamedFilter request;
    request.m_filter.Set(const_cast<CMOXNamedFilter*>(filter));
    return RunOperation<CZQRequestResponse>(request, Done);
}

// Sends exactly what AddNamedFilter sends. No field of the request says whether the filter is new,
// so the only difference can lie in the filter itself.
uint8_t CMOXComms::ChangeNamedFilter(const CMOXNamedFilter* filter) { return AddNamedFilter(filter); }

uint8_t CMOXComms::DeleteNamedFilters(const CAdvDynamicArray& filterIds) {
    CMOXRequestDeleteNamedFilter request;
    request.m_filterIds = filterIds;
    return RunOperation<CZQRequestResponse>(request, Done);
}

// ---------------------------------------------------------------- proxy servers

uint8_t CMOXComms::GetProxyServerItemList(CMOXProxyServerItemList*& proxies) {
    CMOXRequestGetProxyServerItemList request;
    return RunOperation<CMOXRequestGetProxyServerItemListResp>(
        request, [&](CMOXRequestGetProxyServerItemListResp& reply) {
            // The timestamps are passed on as in the other lists, but the caller gets no date-time
            // for the proxy servers.
            UpdateCacheTimestamp(reply.m_timestamps.Get());
            if (!reply.m_list.Get()) {
                m_lastError = "The server sent no proxy servers.";
                return CMOXCommsStatus::kNoPayload;
            }
            // Taking the list moves it out of the reply, and the caller has to free it. The
            // pointer is not written on the path above.
            proxies = reply.m_list.Take();
            return CMOXCommsStatus::kOK;
        });
}

uint8_t CMOXComms::AddProxyServerItem(const CMOXProxyServerItem* item) {
    CMOXRequestChangeProxyServerItem request;
    // This flag is the one difference from EditProxyServerItem, which sends 0 with the same
    // request class.
    request.m_isNew = 1;
    request.m_item.Set(const_cast<CMOXProxyServerItem*>(item));
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::EditProxyServerItem(const CMOXProxyServerItem* item) {
    CMOXRequestChangeProxyServerItem request;
    request.m_isNew = 0;
    request.m_item.Set(const_cast<CMOXProxyServerItem*>(item));
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::RemoveProxyServerItems(const CAdvDynamicArray& itemIds) {
    CMOXRequestSetProxyServerItemDeleted request;
    // The ids are assigned into the request's own array, so unlike in ProcessMailMessageList no
    // local copy is needed.
    request.m_recordIds = itemIds;
    return RunOperation<CZQRequestResponse>(request, Done);
}
