// User, security group and repository security operations of the
// communications object: each one exchange of the common pattern; lists are
// taken out of the reply before it is freed.
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/CMOXListingValues.h"
#include "comms/CMOXSecurityValues.h"
#include "comms/MOXChannelExchange.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CEmailTemplate.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "protocol/CMOXRequestRepositorySecurity.h"
#include "protocol/CMOXRequestSecurityGroup.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CMOXRequestUser.h"
#include "protocol/CMOXRequestValidateSignature.h"

namespace {

// The security groups' and the user summaries' entries in the server's
// timestamp list.
constexpr uint32_t kSecurityGroupsTimestamp = 4;
constexpr uint32_t kUserSummariesTimestamp = 5;

// Serves the operations whose reply brings nothing but its own status. RunOperation needs a
// function that takes the reply and gives a status, so this one leaves the reply unread.
uint8_t Done(CZQRequestResponse&) { return CMOXCommsStatus::kOK; }

// Hands a reply's list over; 16 when the reply has none.
template <class T>
uint8_t TakeList(std::unique_ptr<T>& payload, T*& out) {
    // With no list, out keeps the value it came with. A caller that must see null on failure sets
    // it before the call.
    if (!payload) return CMOXCommsStatus::kNoPayload;
    // The caller owns the list from here. Without release() the reply's unique_ptr would delete it
    // along with the reply, and out would dangle.
    out = payload.release();
    return CMOXCommsStatus::kOK;
}

// The mainline of a repository path: leading "/" dropped, cut before the next "/".
CZQString MainlineOf(const CZQString& path) {
    // "/Main/src/ui" gives start 1 and slash 5, so four characters are kept: "Main". "Main" alone
    // gives no second slash, and the whole rest is kept.
    const std::string text(path.GetSafeStringPtr());
    const size_t start = text.find_first_not_of('/');
    // An empty path, or one made of slashes alone, has no mainline and gives an empty string.
    if (start == std::string::npos) return CZQString();
    const size_t slash = text.find('/', start);
    return CZQString(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start).c_str());
}

}  // namespace

// A group list reply: the timestamps to the cache, the list and the security
// groups' timestamp to the caller; 16 when the reply has no list.
uint8_t CMOXComms::TakeGroups(CMOXRequestGetSecGroupListResp& reply, CMOXSecurityGroupList*& groups,
                              CVRDateTime& when) {
    // Comes before the list is checked, so the cache gets the server's timestamps even when the
    // reply turns out to have no list.
    UpdateCacheTimestamp(reply.m_serverTimestamps.get());
    const uint8_t status = TakeList(reply.m_groups, groups);
    // The caller's time changes only together with its list. On 16 both keep their old values, so
    // an old list is not paired with a new time.
    if (status == CMOXCommsStatus::kOK) TimestampAt(reply.m_serverTimestamps.get(), kSecurityGroupsTimestamp, when);
    return status;
}

// No name is filled in, unlike RefreshUser, which sends the same kind of request for one user. The
// caller owns the list handed over; on failure users is left as it was, so it should start out as
// null.
uint8_t CMOXComms::GetUserList(CMOXUserDetailList*& users) {
    CMOXRequestGetUserList request;
    return RunOperation<CMOXRequestGetUserListResp>(request, [&](CMOXRequestGetUserListResp& reply) {
        UpdateCacheTimestamp(reply.m_serverTimestamps.get());
        return TakeList(reply.m_users, users);
    });
}

namespace {
// Runs the exchange for the two channel functions below, which differ only in how they fill the
// request. No communications object takes part, so neither the timestamp cache nor m_lastError is
// touched; the outcome is in the result alone.
CMOXResult SummariesOn(CMOXTransferChannel& channel, CMOXRequestGetUserSummaryList& request,
                       CMOXUserSummaries& out) {
    // Cleared before the exchange, so that a failure does not leave the entries of an earlier call
    // in out.
    out = CMOXUserSummaries();
    return MOXExchangeOn<CMOXRequestGetUserSummaryListResp>(
        channel, request, [&](CMOXRequestGetUserSummaryListResp& reply) {
            out.users = std::move(reply.m_users);
            // Completeness and presence are passed on rather than judged here. The caller can tell
            // a list with no entries (present, zero users) from no list at all, and must test both
            // flags before relying on users. GetUserSummaryList turns the same two conditions into
            // a failure.
            out.complete = reply.IsComplete();
            out.present = reply.m_hasUsers;
        });
}
}  // namespace

CMOXResult MOXGetUserSummaries(CMOXTransferChannel& channel, const CZQString& userName,
                               CMOXUserSummaries& out) {
    CMOXRequestGetUserSummaryList request;
    request.m_userName = userName;
    return SummariesOn(channel, request, out);
}

CMOXResult MOXGetUserSummariesOf(CMOXTransferChannel& channel, const CAdvDynamicArray& ids,
                                 CMOXUserSummaries& out) {
    CMOXRequestGetUserSummaryList request;
    // Positions in this array start at 1, so the loop runs up to and including GetCount(): three
    // ids are read at 1, 2 and 3. An empty array adds nothing, and the request then goes out with
    // neither ids nor a name.
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) request.m_userIds.AddUInt32(ids.GetUInt32At(i));
    return SummariesOn(channel, request, out);
}

// Asks without a name or ids. Both outputs are written only after the reply has passed the test
// below, so a failure leaves the caller's earlier list and time as they were.
uint8_t CMOXComms::GetUserSummaryList(std::vector<CMOXUserSummaryEntry>& users, CVRDateTime& when) {
    CMOXRequestGetUserSummaryList request;
    return RunOperation<CMOXRequestGetUserSummaryListResp>(request, [&](CMOXRequestGetUserSummaryListResp& reply) {
        UpdateCacheTimestamp(reply.m_serverTimestamps.get());
        // A reply that was cut short and one without the list are both refused. A complete reply
        // whose list is present but has no entries passes and gives an empty vector.
        if (!reply.IsComplete() || !reply.m_hasUsers) {
            m_lastError = "The server sent no user summaries.";
            return CMOXCommsStatus::kNoPayload;
        }
        users = reply.m_users;
        TimestampAt(reply.m_serverTimestamps.get(), kUserSummariesTimestamp, when);
        return CMOXCommsStatus::kOK;
    });
}

// Brings the caller's own object up to date in place: user supplies the name to ask for and then
// receives the server's values. It stays the caller's and must live until the call returns.
uint8_t CMOXComms::RefreshUser(CMOXUserDetail* user) {
    if (!user || user->m_userName.IsEmpty()) {
        // With no name there is nothing to ask for, yet the connection is still tried, so that a
        // connection failure is reported ahead of the missing name. A null user gives
        // ServerConnect's status when that fails and 16 when it succeeds. The disconnect follows
        // in both cases.
        const uint8_t status = ServerConnect(false);
        ServerDisconnect(false);
        return status == CMOXCommsStatus::kOK ? CMOXCommsStatus::kNoPayload : status;
    }
    CMOXRequestGetUserList request;
    request.m_userName = user->m_userName;
    return RunOperation<CMOXRequestGetUserListResp>(request, [&](CMOXRequestGetUserListResp& reply) {
        UpdateCacheTimestamp(reply.m_serverTimestamps.get());
        // The list's positions start at 1. A missing list and a null first entry both end as 16,
        // with user unchanged.
        const CMOXUserDetail* first = reply.m_users ? reply.m_users->FetchMOXUserDetailAt(1) : nullptr;
        if (!first) return CMOXCommsStatus::kNoPayload;
        // The values are copied because the entry belongs to the reply's list and goes away with
        // it; keeping the pointer would leave it dangling.
        user->CopyFrom(*first);
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::RemoveUser(const CZQString& userName) {
    CMOXRequestRemoveUser request;
    request.m_userName = userName;
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::SetUserInfo(CMOXRequestSetUserInfo& request) {
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::ChangeOwnPassword(CMOXRequestChangePassword& request) {
    const uint8_t status = RunOperation<CZQRequestResponse>(request, Done);
    // Only an accepted change ends the expired state. After a refusal or a failed exchange the
    // flag stays as it was, so code that tests it still sees the password as expired.
    if (status == CMOXCommsStatus::kOK) m_passwordExpired = false;
    return status;
}

// TakeGroups does the work for this list and for the summary list. On success the caller owns
// groups; on failure groups and when both keep their old values.
uint8_t CMOXComms::GetSecurityGroupList(CMOXSecurityGroupList*& groups, CVRDateTime& when) {
    CMOXRequestGetSecGroupList request;
    return RunOperation<CMOXRequestGetSecGroupListResp>(request, [&](CMOXRequestGetSecGroupListResp& reply) {
        return TakeGroups(reply, groups, when);
    });
}

uint8_t CMOXComms::GetSecurityGroupList(CMOXSecurityGroupList*& groups) {
    // For callers with no use for the time: the other overload fills this local one, and it is
    // dropped on return.
    CVRDateTime when;
    return GetSecurityGroupList(groups, when);
}

uint8_t CMOXComms::GetSecurityGroupSummaryList(CMOXSecurityGroupList*& groups, CVRDateTime& when) {
    CMOXRequestGetSecGroupSummaryList request;
    return RunOperation<CMOXRequestGetSecGroupSummaryListResp>(
        request, [&](CMOXRequestGetSecGroupSummaryListResp& reply) { return TakeGroups(reply, groups, when); });
}

uint8_t CMOXComms::GetSecurityGroupSummaryList(CMOXSecurityGroupList*& groups) {
    CVRDateTime when;
    return GetSecurityGroupSummaryList(groups, when);
}

// Works as RefreshUser does, but for a group looked up by m_name, and it also reports the security
// groups' timestamp. The group is updated in place and stays the caller's.
uint8_t CMOXComms::RefreshSecurityGroup(CMOXSecurityGroup* group, CVRDateTime& when) {
    if (!group || group->m_name.IsEmpty()) {
        // The same order as in RefreshUser: a connection failure is reported first, and 16 stands
        // for the missing group or name only once the server was reached.
        const uint8_t status = ServerConnect(false);
        ServerDisconnect(false);
        return status == CMOXCommsStatus::kOK ? CMOXCommsStatus::kNoPayload : status;
    }
    CMOXRequestGetSecGroupList request;
    request.m_groupName = group->m_name;
    return RunOperation<CMOXRequestGetSecGroupListResp>(request, [&](CMOXRequestGetSecGroupListResp& reply) {
        UpdateCacheTimestamp(reply.m_serverTimestamps.get());
        const CMOXSecurityGroup* first = reply.m_groups ? reply.m_groups->FetchMOXSecurityGroupAt(1) : nullptr;
        if (!first) return CMOXCommsStatus::kNoPayload;
        // Copied before the reply is freed with its list. The time is set after this, so when
        // changes only if the group was refreshed.
        group->CopyFrom(*first);
        TimestampAt(reply.m_serverTimestamps.get(), kSecurityGroupsTimestamp, when);
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::RefreshSecurityGroup(CMOXSecurityGroup* group) {
    CVRDateTime when;
    return RefreshSecurityGroup(group, when);
}

uint8_t CMOXComms::SetSecurityGroupInfo(CMOXRequestSetSecGroupInfo& request) {
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::RemoveSecurityGroup(const CZQString& groupName) {
    CMOXRequestRemoveSecGroup request;
    request.m_groupName = groupName;
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::DuplicateSecurityGroup(uint32_t groupId) {
    CMOXRequestDuplicateSecGroupInfo request;
    request.m_groupId = groupId;
    return RunOperation<CZQRequestResponse>(request, Done);
}

// Fetches what is needed to show, edit or create a group. detail and branches become the caller's
// to delete. Either can still be null when the status is kOK, so test both before use.
uint8_t CMOXComms::GetSecurityGroupDetail(const CZQString& groupName, CMOXSecurityGroupDetail*& detail,
                                          CMOXBranchesWithSpecificSecurity*& branches, bool& hasSpecific,
                                          bool newGroup, bool edit) {
    detail = nullptr;
    branches = nullptr;
    CMOXRequestGetSecurityGroupDetail request;
    // newGroup outranks edit: with both true the purpose is kPurposeNew. edit matters only for an
    // existing group, where false means viewing.
    request.m_purpose = newGroup ? CMOXRequestGetSecurityGroupDetail::kPurposeNew
                                 : edit ? CMOXRequestGetSecurityGroupDetail::kPurposeEdit
                                        : CMOXRequestGetSecurityGroupDetail::kPurposeView;
    // A new group is asked for without a name, so whatever groupName holds is not sent in that
    // case.
    if (!newGroup) request.m_groupName = groupName;
    return RunOperation<CMOXRequestGetSecurityGroupDetailResp>(
        request, [&](CMOXRequestGetSecurityGroupDetailResp& reply) {
            detail = reply.m_detail.release();
            if (reply.m_branches) {
                // Counted before release(), which leaves reply.m_branches null. Without a branch
                // list in the reply hasSpecific is not written at all, so the caller must give it
                // a starting value.
                hasSpecific = reply.m_branches->GetCount() > 0;
                branches = reply.m_branches.release();
            }
            return CMOXCommsStatus::kOK;
        });
}

uint8_t CMOXComms::SetSecurityGroupDetail(const CMOXSecurityGroupDetail& detail) {
    CMOXRequestSaveSecurityGroupDetail request;
    // The request is handed the address of the caller's object, not a copy made here. The exchange
    // ends before this method returns, so detail outlives the use of the request.
    request.LendDetail(&detail);
    return RunOperation<CZQRequestResponse>(request, Done);
}

// Gets the security settings and the group list in one exchange by bundling two requests. The
// caller receives both objects and owns them, or gets null for both.
uint8_t CMOXComms::GetRepositorySecurityProperties(const CZQString& repositoryPath, const CZQString& branch,
                                                   CRepositorySecurityEditInfo*& info,
                                                   CMOXSecurityGroupList*& groups) {
    info = nullptr;
    groups = nullptr;
    CMOXRequestBundledRequests bundle;
    auto* security = new CMOXRequestGetRepositorySecurityProperties();
    // For "/Main/src" the mainline is "Main", while m_repository carries the full path as given.
    security->m_mainline = MainlineOf(repositoryPath);
    security->m_branch = branch;
    security->m_repository = repositoryPath;
    // The order of adding matters: the replies are read by position below, the security properties
    // at 1 and the group list at 2. Swapping the two calls would make both casts fail.
    bundle.AddRequest(security);
    bundle.AddRequest(new CMOXRequestGetSecGroupList());
    return RunOperation<CMOXRequestBundledRequestsResp>(bundle, [&](CMOXRequestBundledRequestsResp& reply) {
        // Either member refused, unanswered or empty is the query's failure:
        // the caller would show an empty security tab for it.
        if (const uint8_t refused = FirstRefusedMember(reply)) return refused;
        // Checks that the two expected answers came before positions 1 and 2 are read.
        const CMOXResult unanswered = ShortBundleReply(reply, 2, "security requests.");
        if (!unanswered.Ok()) {
            m_lastError = unanswered.text;
            return unanswered.status;
        }
        // The cast gives null both for an absent response and for one of another type, so a single
        // test below covers either case.
        auto* first = dynamic_cast<CMOXRequestGetRepositorySecurityPropertiesResp*>(reply.GetResponseAt(1));
        auto* second = dynamic_cast<CMOXRequestGetSecGroupListResp*>(reply.GetResponseAt(2));
        if (!first || !first->m_info) {
            m_lastError = "The server sent no repository security.";
            return CMOXCommsStatus::kNoPayload;
        }
        if (!second || !second->m_groups) {
            m_lastError = "The server sent no security group list.";
            return CMOXCommsStatus::kNoPayload;
        }
        // Nothing is released until both members have passed their tests. Releasing info earlier
        // would give the caller a half result, to be freed on a path that reports failure.
        info = first->m_info.release();
        groups = second->m_groups.release();
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::SetRepositorySecurityProperties(const CRepositorySecurityEditInfo& info) {
    CMOXRequestSetRepositorySecurityProperties request;
    // The request holds only a pointer to info. That suffices because RunOperation finishes before
    // this method returns.
    request.m_info = &info;
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::GetGlobalUserList(CVRUserList*& users) {
    CMOXRequestGetGlobalUserList request;
    return RunOperation<CMOXRequestGetGlobalUserListResp>(
        request, [&](CMOXRequestGetGlobalUserListResp& reply) { return TakeList(reply.m_users, users); });
}

uint8_t CMOXComms::RetrieveGlobalUsers(const CZQStringList& userNames) {
    CMOXRequestRetrieveGlobalUsers request;
    // Set without looking at the list, so an empty userNames still goes out marked as present.
    request.m_namesPresent = true;
    request.m_userNames.AddStringListToList(userNames);
    return RunOperation<CZQRequestResponse>(request, Done);
}

namespace {
// Gives both signature checks the same request. failedAttempts carries the running count to the
// server; the reply brings back the count to use next.
void FillValidateSignature(const CZQString& mainline, const CZQString& user, const CZQString& password,
                           const CZQString& reason, uint32_t failedAttempts,
                           CMOXRequestValidateSignature& request) {
    request.m_mainline = mainline;
    request.m_failedAttempts = failedAttempts;
    request.m_userName = user;
    request.m_password = password;
    request.m_reason = reason;
    // Called last, once all the fields above are filled.
    request.ValidateRequest();
}
}  // namespace

CMOXResult MOXValidateSignature(CMOXTransferChannel& channel, const CZQString& mainline,
                                const CZQString& user, const CZQString& password, const CZQString& reason,
                                uint32_t& failedAttempts, std::unique_ptr<CElectronicSignature>& signature) {
    // An earlier signature is dropped first, so that a non-null signature afterwards comes from
    // this very call.
    signature.reset();
    CMOXRequestValidateSignature request;
    FillValidateSignature(mainline, user, password, reason, failedAttempts, request);
    // A refused signature still counts its failed attempt.
    const CMOXResult result = MOXExchangeSeeingOn<CMOXRequestValidateSignatureResp>(
        channel, request, [&](CMOXRequestValidateSignatureResp& validated, bool accepted) {
            // Taken before accepted is looked at. If it moved under that test, a refusal would
            // leave the caller's count where it was, and the next attempt would send the old
            // number.
            failedAttempts = validated.m_failedAttempts;
            if (accepted) signature.reset(validated.ReleaseSignature());
        });
    // The request's password is emptied as soon as the exchange is over, whatever its result,
    // instead of staying until the request is destroyed.
    request.m_password.Empty(0);
    return result;
}

// The same check through the object's own connection. It also reports whether the server logged
// the user off, which the channel function does not pass on.
CMOXResult CMOXComms::ValidateSignature(const CZQString& mainline, const CZQString& user,
                                        const CZQString& password, const CZQString& reason,
                                        uint32_t& failedAttempts, bool& loggedOff,
                                        std::unique_ptr<CElectronicSignature>& signature) {
    signature.reset();
    CMOXRequestValidateSignature request;
    FillValidateSignature(mainline, user, password, reason, failedAttempts, request);
    CZQRequestResponse* raw = nullptr;
    const CMOXResult result = ResultOf(ProcessRequestWithResponse(&request, raw));
    // The reply arrives as a plain pointer that this method must free. The unique_ptr does so on
    // return, including when the request failed but a reply came back.
    std::unique_ptr<CZQRequestResponse> reply(raw);
    request.m_password.Empty(0);
    // No reply, or a reply of another type, gives null here. failedAttempts and loggedOff then
    // keep the caller's values, so loggedOff should be set to false before the call.
    if (auto* validated = dynamic_cast<CMOXRequestValidateSignatureResp*>(reply.get())) {
        failedAttempts = validated->m_failedAttempts;
        loggedOff = validated->m_loggedOff != 0;
        // The count and the logged-off flag are taken from a refusal too; the signature is taken
        // only when the request succeeded.
        if (result.Ok()) signature.reset(validated->ReleaseSignature());
    }
    return result;
}
