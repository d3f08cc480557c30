// Issue-tracker operations of the communications object: the server's
// tracker connections and the projects of a tracker server, item records,
// filters and fix rules of a connection, the external trackers behind the
// server's plug-ins, and the links between changes and items. Each is one
// exchange through ExchangeTracker: a refusal's text goes to the caller,
// a server reply's cookie is kept, and what the caller takes is copied or
// moved out of the reply before it is freed.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/datetime/CVRDateTime.h"
#include "protocol/CMOXRequestAttachToBrindelWithEvents.h"
#include "protocol/CMOXRequestDuplicateChanges.h"
#include "protocol/CMOXRequestExternalIssues.h"
#include "protocol/CMOXRequestFetchZQCoreItemDataForAttach.h"
#include "protocol/CMOXRequestFetchZQDatabaseConfigurationList.h"
#include "protocol/CMOXRequestZQCoreItems.h"
#include "protocol/CMOXRequestZQDatabaseConfigurations.h"
#include "protocol/CMOXRequestZQItemQueries.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXZQDbConfigSecurityMapping.h"
#include "records/MOXCmdStatus.h"

namespace {

using Take = std::function<uint8_t(std::unique_ptr<CZQRequestResponse>&)>;

// take(reply) for a reply of class Reply; another class gives otherClass, no
// reply at all 16.
template <class Reply, class Fn>
Take Typed(Fn fn, uint8_t otherClass = CMOXCommsStatus::kNoPayload) {
    // The lambda keeps its own copy of fn, but fn usually captures the caller's outputs and
    // request by reference. That works because ExchangeTracker runs the take before it returns; a
    // take stored for later use would point at dead locals.
    return [fn, otherClass](std::unique_ptr<CZQRequestResponse>& reply) -> uint8_t {
        auto* typed = dynamic_cast<Reply*>(reply.get());
        // A failed cast has two causes, told apart by testing reply itself: a null reply gives
        // kNoPayload even where the method passed kOK as otherClass, while a reply of a different
        // class gives otherClass.
        if (!typed) return reply ? otherClass : CMOXCommsStatus::kNoPayload;
        // fn gets a reference and the reply stays owned by the exchange, so whatever the caller is
        // to keep must be copied or released out of it inside fn.
        return fn(*typed);
    };
}

// Takes the whole reply when of class Reply; another class is left behind.
template <class Reply>
Take Whole(Reply*& out) {
    // kOK is returned whether or not the class matched, so a caller has to test out for null as
    // well as the status. On a match the caller owns the reply and must delete it.
    return [&out](std::unique_ptr<CZQRequestResponse>& reply) -> uint8_t {
        // The cast is tested before release(), because a pointer released without a match would
        // have no owner left to free it.
        if (dynamic_cast<Reply*>(reply.get())) out = static_cast<Reply*>(reply.release());
        return CMOXCommsStatus::kOK;
    };
}

// Used with Typed<CZQRequestResponse>, where any reply matches the base class. Such a request
// therefore succeeds as soon as the exchange does and a reply exists; nothing in the reply is
// looked at.
uint8_t Done(CZQRequestResponse&) { return CMOXCommsStatus::kOK; }

// Hands an optional payload over (null stays null).
template <class T>
void Hand(CZQOptionalRecord<T>& payload, T*& out) {
    // The old value of out is overwritten, not freed, so the methods here set these pointers to
    // null before the exchange. That also leaves them null when the exchange fails and the take
    // never runs.
    out = payload.Take();
}

}  // namespace

// Runs one request and hands a successful reply to take, which moves the results into the caller's
// variables. The status returned is the exchange's own if that failed, otherwise the one take
// gives. errorText may be null. When the exchange fails take isn't called, so outputs keep
// whatever the caller set beforehand.
uint8_t CMOXComms::ExchangeTracker(CZQRequest& request, CZQString* errorText, const Take& take,
                                   const CMOXProgressUse& use) {
    CZQRequestResponse* reply = nullptr;
    // Status and reply are separate results: a failed exchange may still bring a reply with a text
    // in it, and a good status does not by itself prove there is one. Both branches below allow
    // for a null reply.
    uint8_t status = ExchangeUsing(request, use, reply);
    // Ownership starts here so that each way out frees the reply. The raw pointer is kept for
    // looking at it, and must not be used once take has run, since take may release the object to
    // the caller.
    std::unique_ptr<CZQRequestResponse> owned(reply);
    if (status != CMOXCommsStatus::kOK) {
        // A reply to this request marked failed with status 0 is one that
        // does not pass as valid: no payload (the cycle left it at 255).
        if (status == CMOXCommsStatus::kBusy && reply && reply->GetCommandStatus() == kCmdStatusOK &&
            (reply->GetRequestFlags() & CZQReqBuffer::kFlagFailure) &&
            reply->GetRequestType() == request.GetRequestType())
            status = CMOXCommsStatus::kNoPayload;
        // In this branch the reply's text replaces whatever errorText held, even when the reply's
        // text is empty. Without a reply the string is left alone.
        if (reply && errorText) *errorText = reply->GetErrorTextRef();
    } else {
        // The cookie of a valid reply that the take found usable, whatever
        // status what it carries then gives (15 for a go-to no item
        // answers); one of another class, or one not read whole (16), keeps
        // the one the check-in will send.
        auto* server = dynamic_cast<CZQServerRequestResponse*>(reply);
        // Validity and cookie are read before take runs, because Whole gives the reply away and
        // other takes move parts out of it. A reply that is not a CZQServerRequestResponse counts
        // as not valid and leaves the stored cookie unchanged.
        const bool valid = server && server->IsValidResponseFor(request);
        const unsigned cookie = server ? server->GetServerCookie() : 0;
        // The unique_ptr itself is passed by reference, so a take can leave it empty. From here on
        // it is owned, not reply, that says whether the object is still there.
        status = take(owned);
        if (valid && status != CMOXCommsStatus::kNoPayload) m_issueTrackerCookie = cookie;
        // A text that take wrote itself wins: the reply's text is filled in only when the string
        // is still empty. FetchZQItemDataForAttach relies on this for its own message. It also
        // means that text left over from an earlier call would stay, which is why several callers
        // empty the string first.
        if (status != CMOXCommsStatus::kOK && owned && errorText && errorText->IsEmpty())
            *errorText = owned->GetErrorTextRef();
    }
    // Reached on success and failure alike, after the last use of the reply, so a caller has no
    // disconnect of its own to make for this exchange.
    ServerDisconnect(false);
    return status;
}

// Wraps ExchangeTracker in a connection use of its own, for requests that stand alone. Code that
// already holds the connection, such as the loop over attach actions, calls ExchangeTracker
// directly.
uint8_t CMOXComms::ExchangeTrackerItem(CZQRequest& request, CZQString* errorText, const Take& take) {
    // The use held here makes the exchange's own connect a nested one.
    const uint8_t connected = ServerConnect(false);
    // Any connect failure is reported as kBusy, whatever status ServerConnect gave. In that case
    // nothing is sent, take does not run and errorText is not written.
    const uint8_t status = connected == CMOXCommsStatus::kOK ? ExchangeTracker(request, errorText, take)
                                                             : CMOXCommsStatus::kBusy;
    // Gives back the use taken at the top of this method; ExchangeTracker has already made the
    // disconnect that belongs to its own exchange.
    ServerDisconnect(false);
    return status;
}

// ---------------------------------------------------------------- connections

uint8_t CMOXComms::FetchZQDatabaseConfigurationsData(CMOXZQDatabaseConfigurationList*& connections) {
    // Stays null unless the call returns kOK. After kOK it points to a list, possibly an empty
    // one, that the caller must delete.
    connections = nullptr;
    CMOXRequestFetchZQDatabaseConfigurationList request;
    return ExchangeTracker(
        request, nullptr, Typed<CMOXRequestFetchZQDatabaseConfigurationListResp>([&](auto& reply) -> uint8_t {
            // A list that was not read completely is refused as a whole, so a caller never takes a
            // partial set of connections for the full one.
            if (!reply.IsListComplete() || !reply.IsValidResponseFor(request)) return CMOXCommsStatus::kNoPayload;
            std::unique_ptr<CMOXZQDatabaseConfigurationList> list(std::move(reply.m_connections));
            // A valid reply without a list means there are no connections. An empty list is made
            // for it, so callers need no null test after kOK.
            if (!list) list = std::make_unique<CMOXZQDatabaseConfigurationList>();
            // The order is set here, on the client side, so callers can rely on it whatever order
            // the reply used.
            list->SortByOrderNumber();
            connections = list.release();
            return CMOXCommsStatus::kOK;
        }));
}

// Asks for a single connection by ID, optionally sending along the record the caller has. Unlike
// the list fetch, a reply without a connection is a failure (kNoPayload), so kOK guarantees a
// non-null result, owned by the caller.
uint8_t CMOXComms::FetchZQDatabaseConfiguration(uint32_t connectionID, const CMOXZQDatabaseConfiguration* record,
                                                CMOXZQDatabaseConfiguration*& connection) {
    connection = nullptr;
    CMOXRequestFetchZQDatabaseConfiguration request;
    request.m_connectionID = connectionID;
    // The request owns its record and deletes it when it goes out of scope, so it gets a copy and
    // the caller's object stays the caller's. With a null record the field keeps its default.
    if (record) request.m_connection = std::make_unique<CMOXZQDatabaseConfiguration>(*record);
    return ExchangeTracker(request, nullptr,
                           Typed<CMOXRequestFetchZQDatabaseConfigurationResp>([&](auto& reply) -> uint8_t {
                               if (!reply.m_connection || !reply.IsValidResponseFor(request))
                                   return CMOXCommsStatus::kNoPayload;
                               connection = reply.m_connection.release();
                               return CMOXCommsStatus::kOK;
                           }));
}

uint8_t CMOXComms::SaveZQDatabaseConfigurationsData(const CMOXZQDatabaseConfigurationList& connections) {
    CMOXRequestSaveZQDatabaseConfigurations request;
    // The request works on its own copy, so the caller's const list is not changed by the
    // exchange.
    request.m_connections.CopyFrom(connections);
    return ExchangeTracker(request, nullptr, Typed<CZQRequestResponse>(Done));
}

// kOK says that the exchange worked, not that every connection was removed: when the reply carries
// m_kept, it is copied into kept under the same status. A caller has to look at kept to learn the
// outcome.
uint8_t CMOXComms::RemoveZQDatabaseConfigurationsData(const CMOXZQDatabaseConfigurationList& connections,
                                                      CMOXZQDatabaseConfigurationList& kept, bool force,
                                                      const CZQString& replacement) {
    CMOXRequestRemoveZQDatabaseConfigurations request;
    request.m_force = force;
    request.m_replacement = replacement;
    request.m_connections.CopyFrom(connections);
    return ExchangeTracker(request, nullptr,
                           Typed<CMOXRequestRemoveZQDatabaseConfigurationsResp>([&](auto& reply) -> uint8_t {
                               // Without m_kept in the reply, kept is not cleared, so a caller
                               // that wants to test it afterwards should pass it in empty.
                               if (reply.m_kept) kept.CopyFrom(*reply.m_kept);
                               return CMOXCommsStatus::kOK;
                           }));
}

uint8_t CMOXComms::FetchZQDatabasesFromZQServer(const CZQString& address, const CZQString& portText,
                                                const CZQString& publicKey, CZQDropdownData*& projects,
                                                CZQDropdownData*& keys) {
    projects = keys = nullptr;
    CMOXRequestFetchZQDatabasesFromZQServer request;
    request.m_address = address;
    // atoi reads leading digits and ignores the rest: "4900x" gives 4900. Empty text or text
    // without a leading number gives 0, which is sent as it is; no range is checked here.
    request.m_port = static_cast<int32_t>(std::atoi(portText.GetSafeStringPtr()));
    request.m_publicKey = publicKey;
    return ExchangeTrackerItem(
        request, nullptr, Typed<CMOXRequestFetchZQDatabasesFromZQServerResp>([&](auto& reply) -> uint8_t {
            // Each half is taken only when its flag says that the reply brought it, so a pointer
            // stays null if its flag is off.
            if (reply.m_hasDatabases) projects = reply.m_databases.release();
            if (reply.m_hasKeys) keys = reply.m_keys.release();
            // Both halves are needed for kOK. If one arrives alone the status is kNoPayload, yet
            // that one pointer is already set and belongs to the caller, so both should be deleted
            // whatever the status.
            return projects && keys ? CMOXCommsStatus::kOK : CMOXCommsStatus::kNoPayload;
        }));
}

// Sends the whole connection record, not just its ID, and copies the names from the reply. On
// failure names is left as the caller passed it.
uint8_t CMOXComms::SyncFieldLabelsWithVUDur(const CMOXZQDatabaseConfiguration& connection,
                                            CMOXFieldDisplayNameList& names) {
    CMOXRequestGetZQFieldDisplayNameList request;
    request.m_connection = connection;
    return ExchangeTracker(request, nullptr, Typed<CMOXRequestGetZQFieldDisplayNameListResp>([&](auto& reply) {
                               names.CopyFrom(reply.m_names);
                               return CMOXCommsStatus::kOK;
                           }));
}

// Builds the request from single values and returns copies of the two parts of the reply. The
// overload further down takes a finished request and hands out the reply object instead.
uint8_t CMOXComms::GetRepoVUDurIntegrationSettings(const CZQString& mainline, const CZQStringList& repositories,
                                                   CZQStringList& strings,
                                                   CMOXZQProRepositoryIntegrationList*& settings) {
    settings = nullptr;
    CMOXRequestGetRepoVUDurIntegrationSettings request;
    request.m_branch = mainline;
    request.m_repositories.AddStringListToList(repositories);
    return ExchangeTracker(request, nullptr,
                           Typed<CMOXRequestGetRepoVUDurIntegrationSettingsResp>(
                               [&](auto& reply) {
                                   // The list is copied by writing it to a scratch buffer and
                                   // reading it back into a new object. The copy holds what
                                   // WriteToReqBuffer and ReadFromReqBuffer carry between them, so
                                   // a field added to the class must be added to both or it gets
                                   // lost here.
                                   CZQReqBuffer scratch;
                                   reply.m_integrations.WriteToReqBuffer(scratch);
                                   // Takes the buffer back to its start, so that the read begins
                                   // at the first byte just written and not behind the last one.
                                   scratch.ResetCursor();
                                   // Held in a unique_ptr while it is being read, so an exception
                                   // in the read does not leak it. After kOK settings is therefore
                                   // never null, though the list may have no entries.
                                   auto copy = std::make_unique<CMOXZQProRepositoryIntegrationList>();
                                   copy->ReadFromReqBuffer(scratch);
                                   settings = copy.release();
                                   strings.AddStringListToList(reply.m_strings);
                                   return CMOXCommsStatus::kOK;
                               }));
}

// ---------------------------------------------------------------- items

uint8_t CMOXComms::ConvertItemIDListToExpandedZQCoreItemRecordList(const CZQString& user, const CZQString& password,
                                                                  const CAttachItemIdentifierList& items,
                                                                  const CMOXZQDatabaseConfiguration& connection,
                                                                  CMOXExpandedZQCoreItemRecordList& records) {
    // With no items there is nothing to ask for, but the caller still learns whether the server
    // can be reached. This path returns the status of ServerConnect as it is, while the path with
    // items turns any connect failure into kBusy.
    if (items.GetCount() == 0) {
        const uint8_t status = ServerConnect(false);
        ServerDisconnect(false);
        return status;
    }
    CMOXRequestFetchZQCoreItemDataForAttach request;
    request.m_user = user;
    request.m_password = password;
    request.m_connection = connection;
    // The kind is not fixed for the request as a whole: each identifier added below carries its
    // own table code, so one request can mix kinds.
    request.m_tableCode = 0;
    request.m_filter = 0xFFFFFFFFu;
    // Positions in these lists run from 1 to GetCount() inclusive. Identifiers are passed on as
    // they come; a duplicate in items is sent twice, unlike in the version for attach actions.
    for (uint32_t i = 1; i <= items.GetCount(); ++i)
        request.m_items.AppendIdentifier(items.GetIdentifierAt(i)->m_tableCode, items.GetIdentifierAt(i)->m_recordId);
    return ExchangeTrackerItem(
        request, nullptr, Typed<CMOXRequestFetchZQCoreItemDataForAttachResp>([&](auto& reply) -> uint8_t {
            // Checked before the append, so records gets either everything the reply holds or
            // nothing.
            if (!reply.m_items || !reply.IsComplete()) return CMOXCommsStatus::kNoPayload;
            // Adds to what is already in records; a caller that wants just this result must pass
            // an empty list.
            records.AppendItemsFromList(*reply.m_items);
            return CMOXCommsStatus::kOK;
        }));
}

// Flow: hold the connection; walk the actions in order and, for each
// connection not yet handled, fetch the records of all its actions' items.
uint8_t CMOXComms::ConvertAttachActionListToExpandedZQCoreItemRecordList(const CZQString& user,
                                                                        const CZQString& password,
                                                                        const CMOXAttachActionList& actions,
                                                                        CMOXExpandedZQRecordWithConfigList& records,
                                                                        CMOXZQDbConfigSecurityMappingList& cache) {
    uint8_t status = ServerConnect(false);
    if (status != CMOXCommsStatus::kOK) return status;
    // IDs of connections already dealt with. The first action of a connection fetches for all of
    // its actions, so later ones are skipped. With actions on connections 7, 9, 7 the first round
    // covers actions one and three, the second fetches for 9, and the third is skipped, which
    // makes two exchanges in place of three.
    std::vector<uint32_t> handled;
    // The first failure ends the loop and becomes the result. Records added for earlier
    // connections stay in the list, so after a failure it may be partly filled.
    for (uint32_t i = 1; i <= actions.GetCount() && status == CMOXCommsStatus::kOK; ++i) {
        const CMOXZQDatabaseConfiguration& connection = actions.GetAttachAction(i)->m_trackerDatabase;
        const uint32_t id = connection.GetDBRecordID();
        if (std::find(handled.begin(), handled.end(), id) != handled.end()) continue;
        // The mapping is taken from the caller's cache by connection ID, so the security data
        // fetched here stays available there after this method returns.
        status = ConvertAttachActionListToExpandedZQCoreItemRecordListForZQConfig(
            user, password, actions, connection, records, *cache.GetSecurityMappingForID(id, true));
        handled.push_back(id);
    }
    // Ends the use that spans the whole loop. Each exchange inside it makes its own disconnect,
    // and this outer use is what keeps the connection up between them.
    ServerDisconnect(false);
    return status;
}

// Does one connection's share of the work: picks its items out of the full action list, fetches
// them in one request, and adds records and security data to the caller's objects. Its caller
// already holds the connection, so it uses ExchangeTracker and not ExchangeTrackerItem.
uint8_t CMOXComms::ConvertAttachActionListToExpandedZQCoreItemRecordListForZQConfig(
    const CZQString& user, const CZQString& password, const CMOXAttachActionList& actions,
    const CMOXZQDatabaseConfiguration& connection, CMOXExpandedZQRecordWithConfigList& records,
    CMOXZQDbConfigSecurityMapping& security) {
    CMOXRequestFetchZQCoreItemDataForAttach request;
    request.m_securityWanted = true;
    request.m_user = user;
    request.m_password = password;
    request.m_connection = connection;
    request.m_tableCode = 0;
    request.m_filter = 0xFFFFFFFFu;
    for (uint32_t i = 1; i <= actions.GetCount(); ++i) {
        const CMOXAttachAction* action = actions.GetAttachAction(i);
        // Skips three sorts of action: those of another connection, compared by database record
        // ID; those whose item record ID is 0xFFFFFFFF; and those whose item is already in the
        // request. Two actions on the same kind and record 12 therefore send one identifier, and
        // the record comes back once.
        if (action->m_trackerDatabase.GetDBRecordID() != connection.GetDBRecordID() ||
            action->m_itemRecordID == 0xFFFFFFFFu ||
            request.m_items.IsIdentifierInList(action->m_itemKind, action->m_itemRecordID))
            continue;
        request.m_items.AppendIdentifier(action->m_itemKind, action->m_itemRecordID);
    }
    // If each action was skipped, no exchange takes place and the result is kOK. The security
    // mapping is then left unchanged.
    if (request.m_items.GetCount() == 0) return CMOXCommsStatus::kOK;
    return ExchangeTracker(request, nullptr,
                           Typed<CMOXRequestFetchZQCoreItemDataForAttachResp>(
                               [&](auto& reply) -> uint8_t {
                                   // Runs parallel to reply.m_security: slot 0 holds the defect
                                   // list, slot 1 the test case list and slot 2 the requirement
                                   // list. Changing the order here would file a list under the
                                   // wrong kind.
                                   const uint32_t kTypes[] = {CMOXAttachAction::kItemKindDefect,
                                                              CMOXAttachAction::kItemKindTestCase,
                                                              CMOXAttachAction::kItemKindRequirement};
                                   // All checks come before the first change to records or
                                   // security, so a reply that is refused leaves both as they
                                   // were.
                                   if (!reply.IsValidResponseFor(request) || !reply.IsComplete() || !reply.m_items)
                                       return CMOXCommsStatus::kNoPayload;
                                   // Each record is stored together with its connection, because
                                   // records from several connections end up in the same list and
                                   // could not be told apart otherwise.
                                   for (uint32_t i = 1; i <= reply.m_items->GetCount(); ++i)
                                       records.AddZQRecordToList(*reply.m_items->GetZQItemRecord(i), connection);
                                   security.SetElectronicSignatureRequired(reply.m_signatureRequired != 0);
                                   // The mapping takes ownership of a list when SetSecurityForType
                                   // returns true, and just then is the reply made to let go of
                                   // it. Releasing earlier would leak a list that was refused; not
                                   // releasing would delete an accepted one twice.
                                   for (int k = 0; k < 3; ++k)
                                       if (reply.m_security[k] &&
                                           security.SetSecurityForType(kTypes[k], reply.m_security[k].get()))
                                           reply.m_security[k].release();
                                   return CMOXCommsStatus::kOK;
                               }));
}

// Fetches items of one kind by filter, by record IDs, or as a go-to on given IDs. On success
// records is replaced, not extended. The go-to form treats an item that is not found as an empty
// result and not as an error.
uint8_t CMOXComms::FetchZQItemDataForAttach(uint32_t itemType, const CZQString& user, const CZQString& password,
                                            const CMOXZQDatabaseConfiguration& connection, uint32_t filterID,
                                            const CAdvDynamicArray* recordIDs, bool goTo,
                                            CMOXExpandedZQCoreItemRecordList& records, CZQString& errorText) {
    CMOXRequestFetchZQCoreItemDataForAttach request;
    request.m_tableCode = itemType;
    request.m_user = user;
    request.m_password = password;
    request.m_connection = connection;
    request.m_filter = filterID;
    // recordIDs may be null; the test comes first in the condition, so GetCount() is not called on
    // it. Entries of 0xFFFFFFFF are left out. For a go-to the identifiers carry kind 0, while
    // itemType still goes out in the request's m_tableCode.
    for (uint32_t i = 1; recordIDs && i <= recordIDs->GetCount(); ++i)
        if (recordIDs->GetUInt32At(i) != 0xFFFFFFFFu)
            request.m_items.AppendIdentifier(goTo ? 0 : itemType, recordIDs->GetUInt32At(i));
    const uint8_t status = ExchangeTrackerItem(
        request, &errorText, Typed<CMOXRequestFetchZQCoreItemDataForAttachResp>([&](auto& reply) -> uint8_t {
            if (!reply.IsValidResponseFor(request) || !reply.IsComplete()) return CMOXCommsStatus::kNoPayload;
            // A reply with no list at all succeeds and leaves records untouched, whereas an empty
            // list clears it.
            if (!reply.m_items) return CMOXCommsStatus::kOK;
            records.EmptyListAndDeleteContents();
            records.AppendItemsFromList(*reply.m_items);
            // A go-to that sent at least one ID and got an empty list back is reported as
            // unsupported. If all IDs were 0xFFFFFFFF, nothing was sent in m_items, so an empty
            // list is an ordinary kOK.
            if (goTo && records.GetCount() == 0 && request.m_items.GetCount() > 0) {
                // Set before returning the failure, so ExchangeTracker finds the string filled and
                // does not put the reply's text over it.
                errorText = "Brindel server does not support this functionality.";
                return kCmdStatusUnsupportedCommand;
            }
            return CMOXCommsStatus::kOK;
        }));
    // For a go-to, not found is an answer: the caller gets kOK and an empty list. errorText may
    // still hold the text of the refusal, so callers should go by the status and not by whether
    // the string is empty.
    if (status == kCmdStatusRecordNotFound && goTo) {
        records.EmptyListAndDeleteContents();
        return CMOXCommsStatus::kOK;
    }
    return status;
}

// itemType serves twice: it names the kind asked for, and it is the key under which the list is
// filed in the mapping. Lists of other kinds in the mapping are not touched by this method.
uint8_t CMOXComms::FetchZQCoreItemSecurity(uint32_t itemType, const CZQString& user, const CZQString& password,
                                           const CMOXZQDatabaseConfiguration& connection,
                                           CMOXZQDbConfigSecurityMapping& security, CZQString& errorText) {
    CMOXRequestFetchZQCoreItemSecurity request;
    request.m_tableCode = itemType;
    request.m_login.m_user = user;
    request.m_login.m_password = password;
    request.m_connection = connection;
    return ExchangeTrackerItem(request, &errorText,
                               Typed<CMOXRequestFetchZQCoreItemSecurityResp>([&](auto& reply) -> uint8_t {
                                   if (!reply.IsValidResponseFor(request)) return CMOXCommsStatus::kNoPayload;
                                   // The signature setting is taken over even when the reply
                                   // brings no security list. A reply that is not valid has
                                   // already returned, leaving the mapping as it was.
                                   security.SetElectronicSignatureRequired(reply.m_signatureRequired != 0);
                                   // The mapping owns a list it accepts; one it refuses goes with the reply.
                                   if (reply.m_security.Get() &&
                                       security.SetSecurityForType(itemType, reply.m_security.Get()))
                                       reply.m_security.Take();
                                   return CMOXCommsStatus::kOK;
                               }));
}

uint8_t CMOXComms::FetchFullZQItemDataForVUDurIntegration(
    uint32_t itemType, const CZQString& user, const CZQString& password, const CMOXZQDatabaseConfiguration& connection,
    CMOXExpandedZQCoreItemRecordList& records, CMOXZQDefectFilterList*& filters,
    CMOXZQDefectColumnUserSettings*& columns, CMOXZQDefectRenamableFields*& terms, CAdvDynamicArray& ids,
    bool includeSecurity, CZQSecurityInfoList*& security, bool& signatureRequired, CZQString& errorText) {
    // The four pointers are cleared first, so after a failure they are null. records, ids and
    // signatureRequired are not reset here and keep the caller's values in that case.
    filters = nullptr;
    columns = nullptr;
    terms = nullptr;
    security = nullptr;
    CMOXRequestFetchFullZQCoreItemDataForVUDurIntegration request;
    request.m_securityWanted = includeSecurity ? 1 : 0;
    request.m_tableCode = itemType;
    request.m_login.m_user = user;
    request.m_login.m_password = password;
    request.m_connection = connection;
    return ExchangeTrackerItem(
        request, &errorText,
        Typed<CMOXRequestFetchFullZQCoreItemDataForVUDurIntegrationResp>([&](auto& reply) -> uint8_t {
            if (!reply.IsValidResponseFor(request)) return CMOXCommsStatus::kNoPayload;
            // Cleared even when the reply has no item list, so after kOK old records never remain.
            // FetchZQItemDataForAttach differs: there a missing list leaves them in place.
            records.EmptyListAndDeleteContents();
            if (reply.m_items.Get()) records.AppendItemsFromList(*reply.m_items.Get());
            // Filters, columns and terms are each optional. After kOK any of them may be null, and
            // those that are not belong to the caller.
            Hand(reply.m_filters, filters);
            Hand(reply.m_columns, columns);
            Hand(reply.m_terms, terms);
            ids = reply.m_ids;
            // Without includeSecurity both outputs are skipped: signatureRequired keeps the value
            // the caller gave it, and security stays null even if the reply should hold a list.
            if (includeSecurity) {
                signatureRequired = reply.m_signatureRequired != 0;
                Hand(reply.m_security, security);
            }
            return CMOXCommsStatus::kOK;
        }));
}

// flag and the two dates are written only from a valid reply, so after a failure they still hold
// the caller's values. values is null after a failure, and may be null after kOK too, when the
// reply has none.
uint8_t CMOXComms::FetchDefectSpecificData(const CZQString& user, const CZQString& password,
                                           const CMOXZQDatabaseConfiguration& connection, int32_t recordID,
                                           uint8_t& flag, CVRDate& firstDate, CVRDate& secondDate,
                                           CListOfFieldDropdownList*& values, CZQString& errorText) {
    values = nullptr;
    CMOXRequestFetchDefectSpecificDataForVUDurIntegration request;
    request.m_login.m_user = user;
    request.m_login.m_password = password;
    request.m_connection = connection;
    request.m_itemNumber = recordID;
    return ExchangeTrackerItem(
        request, &errorText,
        Typed<CMOXRequestFetchDefectSpecificDataForVUDurIntegrationResp>([&](auto& reply) -> uint8_t {
            if (!reply.IsValidResponseFor(request)) return CMOXCommsStatus::kNoPayload;
            flag = reply.m_flag;
            // The reply carries date and time in one value; only the date part goes into the
            // caller's CVRDate, here and for the second date.
            firstDate.SetDateOnlyFromDateTimeValue(reply.m_firstDate);
            secondDate.SetDateOnlyFromDateTimeValue(reply.m_secondDate);
            Hand(reply.m_fieldValues, values);
            return CMOXCommsStatus::kOK;
        }));
}

// flag and value come straight from the reply, and the event is optional: after kOK it can be
// null, so callers must test it. If it is set, the caller owns it.
uint8_t CMOXComms::FetchMOXZQProEventWithDisplayInfo(const CZQString& user, const CZQString& password,
                                                     const CMOXZQDatabaseConfiguration& connection,
                                                     CMOXZQProEventWithDisplayInfo*& event, CZQString& errorText,
                                                     uint8_t& flag, uint32_t& value) {
    event = nullptr;
    CMOXRequestFetchDefectEventForVUDurIntegration request;
    request.m_login.m_user = user;
    request.m_login.m_password = password;
    request.m_connection = connection;
    return ExchangeTrackerItem(
        request, &errorText,
        Typed<CMOXRequestFetchDefectEventForVUDurIntegrationResp>([&](auto& reply) -> uint8_t {
            flag = reply.m_flag;
            value = reply.m_value;
            Hand(reply.m_event, event);
            return CMOXCommsStatus::kOK;
        }));
}

// Overload for a caller that fills the request itself and wants the complete reply. There is no
// take here, so picking the parts out of the reply is left to that caller.
uint8_t CMOXComms::GetRepoVUDurIntegrationSettings(CMOXRequestGetRepoVUDurIntegrationSettings& request,
                                                   CMOXRequestGetRepoVUDurIntegrationSettingsResp*& reply) {
    return ExchangeForReply(request, CMOXProgressUse(), reply);
}

uint8_t CMOXComms::GetMOXViewZQDefectDlg(uint32_t itemID, const CZQString& user, const CZQString& password,
                                         const CMOXZQDatabaseConfiguration& connection,
                                         CMOXRequestFetchZQDefectViewByDefectIdResp*& reply) {
    // Cleared before the request is built, so the caller does not go on with a pointer from an
    // earlier call. The reply object as a whole is passed on, not a copy of its parts.
    reply = nullptr;
    CMOXRequestFetchZQDefectViewByDefectId request;
    request.m_defectID = itemID;
    request.m_login.m_user = user;
    request.m_login.m_password = password;
    request.m_connection = connection;
    return ExchangeForReply(request, CMOXProgressUse(), reply);
}

// Here the filter list is required: a reply without one gives kNoPayload, so kOK guarantees a
// non-null list, owned by the caller. The external tracker calls below return kOK with a null
// pointer in the same situation.
uint8_t CMOXComms::GetBrindelDefectFilterList(CMOXZQDefectFilterList*& filters, const CZQString& user,
                                              const CZQString& password,
                                              const CMOXZQDatabaseConfiguration& connection) {
    filters = nullptr;
    CMOXRequestFetchDefectFilterList request;
    request.m_user = user;
    request.m_password = password;
    request.m_connection = connection;
    return ExchangeTracker(request, nullptr, Typed<CMOXRequestFetchDefectFilterListResp>([&](auto& reply) -> uint8_t {
                               if (!reply.m_filters) return CMOXCommsStatus::kNoPayload;
                               filters = reply.m_filters.release();
                               return CMOXCommsStatus::kOK;
                           }));
}

// ---------------------------------------------------------------- external trackers

uint8_t CMOXComms::GetExternalIssueConnectionList(const CZQString& user, const CZQString& password,
                                                  CMOXExternalIssueConnectionList*& connections,
                                                  CZQString& errorText) {
    connections = nullptr;
    // Emptied before the exchange because ExchangeTracker fills in a reply's text after a failed
    // take only if the string is empty; old text would otherwise pass for the new error.
    errorText.Empty(0);
    CMOXRequestGetExternalIssueConnectionList request;
    request.m_user = user;
    request.m_password = password;
    return ExchangeTracker(request, &errorText,
                           Typed<CMOXRequestGetExternalIssueConnectionListResp>([&](auto& reply) {
                               // The list is passed on as it is, so kOK can come with a null
                               // pointer when the reply holds no connections.
                               connections = reply.m_connections.release();
                               return CMOXCommsStatus::kOK;
                           }));
}

// connection is sent as text, not as a database configuration record as for the server's own
// tracker connections. A missing filter list gives kOK with filters null.
uint8_t CMOXComms::GetExternalIssueFilterList(const CZQString& user, const CZQString& password,
                                              const CZQString& connection, CZQStringList*& filters,
                                              CZQString& errorText) {
    filters = nullptr;
    errorText.Empty(0);
    CMOXRequestGetExternalIssueFilterList request;
    request.m_login.m_user = user;
    request.m_login.m_password = password;
    request.m_connection = connection;
    return ExchangeTracker(request, &errorText, Typed<CMOXRequestGetExternalIssueFilterListResp>([&](auto& reply) {
                               Hand(reply.m_filters, filters);
                               return CMOXCommsStatus::kOK;
                           }));
}

// Both the connection and the filter are passed as text and not checked here. After kOK issues is
// null if the reply had no list; otherwise the caller deletes it.
uint8_t CMOXComms::GetExternalIssueItemList(const CZQString& user, const CZQString& password,
                                            const CZQString& connection, const CZQString& filter,
                                            CMOXExternalIssueItemList*& issues, CZQString& errorText) {
    issues = nullptr;
    errorText.Empty(0);
    CMOXRequestGetExternalIssueItemList request;
    request.m_login.m_user = user;
    request.m_login.m_password = password;
    request.m_connection = connection;
    request.m_filter = filter;
    return ExchangeTracker(request, &errorText, Typed<CMOXRequestGetExternalIssueItemListResp>([&](auto& reply) {
                               Hand(reply.m_items, issues);
                               return CMOXCommsStatus::kOK;
                           }));
}

uint8_t CMOXComms::GetExternalIssueCustomFields(const CZQString& user, const CZQString& password,
                                                const CZQString& connection, const CZQStringList* issueIDs,
                                                bool withDetails, CMOXExternalIssueItem*& issue,
                                                CMOXExternalIssueCustomFieldList*& fields, CZQString& errorText) {
    issue = nullptr;
    fields = nullptr;
    errorText.Empty(0);
    CMOXRequestGetExternalIssueCustomFields request;
    request.m_login.m_user = user;
    request.m_login.m_password = password;
    request.m_connection = connection;
    request.m_withDetails = withDetails ? 1 : 0;
    // The cast removes const just to fit the parameter of Set; this method does not change the
    // caller's list.
    request.m_issueIDs.Set(const_cast<CZQStringList*>(issueIDs));
    return ExchangeTracker(request, &errorText, Typed<CMOXRequestGetExternalIssueCustomFieldsResp>([&](auto& reply) {
                               // The two parts are independent of each other: a reply may bring
                               // the issue, the fields, both or neither, all under kOK. Each one
                               // that arrives belongs to the caller.
                               Hand(reply.m_issue, issue);
                               Hand(reply.m_fields, fields);
                               return CMOXCommsStatus::kOK;
                           }));
}

// Takes neither credentials nor an error string, so a refusal shows only in the status. A reply
// without a list leaves plugins null under kOK.
uint8_t CMOXComms::GetExternalIssuePluginList(bool activeOnly, CMOXExternalIssuePluginList*& plugins) {
    plugins = nullptr;
    CMOXRequestExternalIssueGetPluginList request;
    request.m_activeOnly = activeOnly ? 1 : 0;
    return ExchangeTracker(request, nullptr, Typed<CMOXRequestExternalIssueGetPluginListResp>([&](auto& reply) {
                               Hand(reply.m_plugins, plugins);
                               return CMOXCommsStatus::kOK;
                           }));
}

uint8_t CMOXComms::ExternalIssueValidateFixWorkflow(const CZQString& user, const CZQString& password,
                                                    const CZQString& connection, const CZQStringList* issueIDs,
                                                    const CMOXExternalIssueCustomFieldList* values, bool& valid,
                                                    CZQString& message) {
    // Starts as false, so an exchange that fails can't be mistaken for a fix that passed the
    // check.
    valid = false;
    message.Empty(0);
    CMOXRequestExternalIssueValidateFixWorkflow request;
    request.m_login.m_user = user;
    request.m_login.m_password = password;
    request.m_connection = connection;
    request.m_issueIDs.Set(const_cast<CZQStringList*>(issueIDs));
    request.m_fieldValues.Set(const_cast<CMOXExternalIssueCustomFieldList*>(values));
    // message has two roles. If the exchange fails it gets the reply's error text; if it succeeds
    // it gets the message that goes with valid. kOK with valid false is a completed check that
    // said no, so callers must test the status first and then valid.
    return ExchangeTracker(request, &message,
                           Typed<CMOXRequestExternalIssueValidateFixWorkflowResp>([&](auto& reply) {
                               valid = reply.m_valid != 0;
                               message = reply.m_message;
                               return CMOXCommsStatus::kOK;
                           }));
}

// kOK covers the exchange, not each attachment: those the reply reports as failed come back in
// failed, which the caller owns. A null failed after kOK means that the reply brought no such
// list.
uint8_t CMOXComms::ExternalIssueProcessAttachments(const CZQString& user, const CZQString& password,
                                                   const CZQString& branch,
                                                   const CMOXExternalIssueAttachmentList* attachments,
                                                   CMOXExternalIssueFailedAttachmentList*& failed,
                                                   CZQString& errorText, uint32_t changelist, uint8_t toChangelist) {
    failed = nullptr;
    errorText.Empty(0);
    CMOXRequestExternalIssueProcessAttachments request;
    request.m_login.m_user = user;
    request.m_login.m_password = password;
    request.m_changelist = changelist;
    request.m_branch = branch;
    request.m_toChangelist = toChangelist;
    request.m_attachments.Set(const_cast<CMOXExternalIssueAttachmentList*>(attachments));
    return ExchangeTracker(request, &errorText,
                           Typed<CMOXRequestExternalIssueProcessAttachmentsResp>([&](auto& reply) {
                               Hand(reply.m_failed, failed);
                               return CMOXCommsStatus::kOK;
                           }));
}

// ---------------------------------------------------------------- links

uint8_t CMOXComms::SaveBrindelEventActions(const CMOXFixDefectActionList* actions) {
    CMOXRequestSaveBrindelEventActions request;
    // m_toChangelist, m_changelist and m_branch keep their defaults here; the changelist variant
    // below sends the same request class with all three set.
    request.m_fixActions.Set(const_cast<CMOXFixDefectActionList*>(actions));
    // The content of the reply is not examined, but a missing reply still gives kNoPayload.
    return ExchangeTracker(request, nullptr, Typed<CZQRequestResponse>(Done, CMOXCommsStatus::kOK));
}

uint8_t CMOXComms::SaveBrindelEventActionsToChangelist(const CMOXFixDefectActionList* actions,
                                                       const CZQString& mainline, uint32_t changelistID) {
    CMOXRequestSaveBrindelEventActions request;
    request.m_fixActions.Set(const_cast<CMOXFixDefectActionList*>(actions));
    // This flag and the two fields after it are what sets this call apart from
    // SaveBrindelEventActions: they name the changelist and, in m_branch, the mainline.
    request.m_toChangelist = 1;
    request.m_changelist = changelistID;
    request.m_branch = mainline;
    return ExchangeTracker(request, nullptr, Typed<CZQRequestResponse>(Done, CMOXCommsStatus::kOK));
}

// Reports two outcomes: the return value is the status of the exchange, while attachStatus and
// attachError carry the reply's result for the fix actions. A caller must look at both.
uint8_t CMOXComms::AttachToBrindel(const CMOXAttachActionList& attachActions,
                                   const CMOXFixDefectActionList& fixActions, uint8_t& attachStatus,
                                   CZQString& attachError, uint8_t flag) {
    CMOXRequestAttachToBrindelWithEvents request;
    request.m_attachActions.CopyFrom(attachActions);
    // Both action lists are copied into the request, so the caller's const lists stay as they are.
    fixActions.Clone(request.m_fixActions);
    request.m_flag = flag;
    CZQRequestResponse* reply = nullptr;
    // Calls ExchangeUsing directly, because ExchangeTracker runs a take only after kOK, and here
    // the reply's fix result is wanted whatever the status is.
    const uint8_t status = ExchangeUsing(request, CMOXProgressUse(), reply);
    std::unique_ptr<CZQRequestResponse> owned(reply);
    // A null reply or one of another class fails this cast, and then attachStatus and attachError
    // keep the caller's values. They should be set to something meaningful before the call.
    if (auto* typed = dynamic_cast<CMOXRequestAttachToBrindelWithEventsResp*>(reply)) {
        attachStatus = typed->m_fixFailed;
        attachError = typed->m_fixError;
    }
    // Needed because this method goes around ExchangeTracker, which would otherwise make the
    // disconnect that belongs to the exchange.
    ServerDisconnect(false);
    return status;
}

uint8_t CMOXComms::DetachChangelistFromDefects(const CMOXDetachActionList& actions, const CZQString& user,
                                               const CZQString& password, uint8_t flag) {
    CMOXRequestDetachMOXChangelistFromDefects request;
    // The request gets a clone of the actions; the list passed in stays with the caller and is not
    // changed.
    actions.Clone(request.m_detachActions);
    request.m_login.m_user = user;
    request.m_login.m_password = password;
    request.m_flag = flag;
    return ExchangeTracker(request, nullptr, Typed<CZQRequestResponse>(Done, CMOXCommsStatus::kOK));
}

uint8_t CMOXComms::GetZQCoreItemListForBranch(const CZQString& mainline, const CZQString& branch, uint32_t itemType,
                                              CZQStringList*& items, CAdvDynamicArray*& ids, uint8_t flag) {
    items = nullptr;
    ids = nullptr;
    CMOXRequestGetZQCoreItemListForBranch request;
    request.m_mainline = mainline;
    request.m_branch = branch;
    request.m_tableCode = itemType;
    request.m_flag = flag;
    // The kOK at the end is for a reply of another class: the call then succeeds with both
    // pointers null. A missing reply still gives kNoPayload. Callers must test the pointers even
    // after kOK.
    return ExchangeTracker(request, nullptr,
                           Typed<CMOXRequestGetZQCoreItemListForBranchResp>(
                               [&](auto& reply) {
                                   Hand(reply.m_texts, items);
                                   Hand(reply.m_ids, ids);
                                   return CMOXCommsStatus::kOK;
                               },
                               CMOXCommsStatus::kOK));
}

// Returns two ID arrays from one reply, each optional and owned by the caller when set. As in
// GetZQCoreItemListForBranch, a reply of another class gives kOK with both null.
uint8_t CMOXComms::GetBranchListForZQCoreItem(const CZQString& mainline, const CMOXZQDatabaseConfiguration& connection,
                                              uint32_t itemType, uint32_t recordID, CAdvDynamicArray*& branches,
                                              CAdvDynamicArray*& second) {
    branches = second = nullptr;
    CMOXRequestGetBranchListForZQCoreItem request;
    request.m_mainline = mainline;
    request.m_connection = connection;
    request.m_tableCode = itemType;
    request.m_itemNumber = recordID;
    return ExchangeTracker(request, nullptr,
                           Typed<CMOXRequestGetBranchListForZQCoreItemResp>(
                               [&](auto& reply) {
                                   Hand(reply.m_branchIDs, branches);
                                   Hand(reply.m_second, second);
                                   return CMOXCommsStatus::kOK;
                               },
                               CMOXCommsStatus::kOK));
}

uint8_t CMOXComms::GetChangeObjectListForZQCoreItem(const CZQString& mainline, const CZQString& text,
                                                    uint32_t firstID, uint32_t secondID,
                                                    CMOXChangeObjectList*& changes) {
    changes = nullptr;
    CMOXRequestGetChangeObjectListForZQCoreItem request;
    request.m_mainline = mainline;
    request.m_itemText = text;
    // firstID and secondID fill the same request fields as itemType and recordID do in
    // GetBranchListForZQCoreItem: first the kind, then the number. Swapping them would compile
    // without a word, as both are uint32_t.
    request.m_tableCode = firstID;
    request.m_itemNumber = secondID;
    return ExchangeTracker(request, nullptr,
                           Typed<CMOXRequestGetChangeObjectListForZQCoreItemResp>(
                               [&](auto& reply) {
                                   Hand(reply.m_changes, changes);
                                   return CMOXCommsStatus::kOK;
                               },
                               CMOXCommsStatus::kOK));
}

// This overload describes the source by text, kind and ID and leaves m_changes unset; the next one
// sends a ready list of changes. Both finish in ExchangeTrackChanges.
uint8_t CMOXComms::GetTrackChangesList(const CZQString& mainline, const CZQString& branch,
                                       const CZQString& sourceText, int16_t sourceKind, uint32_t sourceID,
                                       CZQStringList*& lines, uint32_t* count, CMOXProgressTarget* progress) {
    CMOXRequestGetTrackChangesList request;
    request.m_branch = branch;
    request.m_mainline = mainline;
    request.m_itemText = sourceText;
    request.m_selectionKind = sourceKind;
    request.m_selection = sourceID;
    return ExchangeTrackChanges(request, lines, count, progress);
}

uint8_t CMOXComms::GetTrackChangesList(const CZQString& mainline, const CZQString& branch,
                                       const CMOXChangeObjectList* changes, CZQStringList*& lines, uint32_t* count,
                                       CMOXProgressTarget* progress) {
    CMOXRequestGetTrackChangesList request;
    request.m_branch = branch;
    request.m_mainline = mainline;
    // Adopt takes ownership, so it gets a clone and the caller keeps its own list. Null changes
    // become an empty list, so the request has a list object in either case.
    request.m_changes.Adopt(changes ? changes->Clone() : new CMOXChangeObjectList());
    return ExchangeTrackChanges(request, lines, count, progress);
}

// Common end of both GetTrackChangesList overloads: the request arrives filled, and this adds the
// progress settings, runs the exchange and unpacks the reply.
uint8_t CMOXComms::ExchangeTrackChanges(CMOXRequestGetTrackChangesList& request, CZQStringList*& lines,
                                        uint32_t* count, CMOXProgressTarget* progress) {
    lines = nullptr;
    CMOXProgressUse use;
    // Chooses by member pointer which part of the progress state this exchange uses; target is the
    // caller's progress object, passed on as it was given.
    use.slot = &CMOXProgressState::generic;
    use.target = progress;
    use.withCancel = true;
    return ExchangeTracker(request, nullptr,
                           Typed<CMOXRequestGetTrackChangesListResp>(
                               [&](auto& reply) {
                                   Hand(reply.m_lines, lines);
                                   // count may be null if the caller doesn't need it. The number
                                   // is the reply's own m_value, not a count of lines, and the
                                   // variable is left unwritten after a failure or a reply of
                                   // another class.
                                   if (count) *count = reply.m_value;
                                   return CMOXCommsStatus::kOK;
                               },
                               CMOXCommsStatus::kOK),
                           use);
}

uint8_t CMOXComms::GetDuplicateChangesList(const CZQString& mainline, const CZQString& branch,
                                           const CZQString& sourceText, int16_t sourceKind, uint32_t sourceID,
                                           CMOXChangeObjectList*& changes) {
    changes = nullptr;
    CMOXRequestGetDuplicateChangesList request;
    // The fields are filled by the same helper that other code can use to prepare such a request,
    // so the mapping of arguments to fields is written down in one place.
    PrepareDuplicateChangesList(request, mainline, branch, sourceText, sourceKind, sourceID);
    return ExchangeTracker(request, nullptr,
                           Typed<CMOXRequestGetDuplicateChangesListResp>(
                               [&](auto& reply) {
                                   // changes may be null after kOK, either because the reply had
                                   // no list or because it was of another class. A list that is
                                   // set belongs to the caller.
                                   changes = reply.m_changes.release();
                                   return CMOXCommsStatus::kOK;
                               },
                               CMOXCommsStatus::kOK));
}

// Only fills in the request; it needs no connection and sends nothing. Note that sourceText goes
// into m_connection, and that kind and ID go into m_setKind and m_setId.
void CMOXComms::PrepareDuplicateChangesList(CMOXRequestGetDuplicateChangesList& request, const CZQString& mainline,
                                            const CZQString& branch, const CZQString& sourceText,
                                            int16_t sourceKind, uint32_t sourceID) {
    request.m_sourceBranch = branch;
    request.m_mainline = mainline;
    request.m_connection = sourceText;
    request.m_setKind = sourceKind;
    request.m_setId = sourceID;
}

// First of two steps: it fills the request, which the caller then passes to DoDuplicateChanges.
// The source and destination branch are adjacent arguments of the same type, so a swap would not
// be caught by the compiler.
void CMOXComms::PrepareDoDuplicateChanges(CMOXRequestDoDuplicateChanges& request, const CMOXChangeObjectList* changes,
                                          const CZQString& mainline, const CZQString& sourceBranch,
                                          const CZQString& destinationBranch, const CZQString& comment,
                                          const CZQString& labelToApply, bool preview) {
    request.SetChanges(changes);
    request.m_mainline = mainline;
    request.m_sourceBranch = sourceBranch;
    request.m_destinationBranch = destinationBranch;
    request.m_comment = comment;
    request.m_labelToApply = labelToApply;
    request.m_preview = preview;
}

// Second step, for a request that has already been filled in. Whole passes the complete reply to
// the caller, who must delete it. kOK with a null reply is possible, if the server's answer was of
// another class, so both have to be tested.
uint8_t CMOXComms::DoDuplicateChanges(CMOXRequestDoDuplicateChanges& request,
                                      CMOXRequestDoDuplicateChangesResp*& reply, CMOXProgressTarget* progress) {
    reply = nullptr;
    return ExchangeTracker(request, nullptr, Whole(reply), CMOXProgressUse::Generic(progress, true));
}
