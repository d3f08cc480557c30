/*
 * Reads user summaries through CMOXComms and converts each wire entry into a CMOXUserDetail. The
 * three public functions differ in what they ask for, but all clear their outputs first, make one
 * call and convert through UserFromSummary. Pointers that the comms call fills in are put into
 * unique_ptrs before anything else is done with them.
 */
#include "comms/MOXUserSummaries.h"

#include <vector>

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXUserDetail.h"

namespace {

// The new record belongs to the caller. Fields not assigned here keep what the constructor gave
// them, so a record made this way is only a partial one.
CMOXUserDetail* UserFromSummary(const CMOXUserSummaryEntry& entry) {
    auto* user = new CMOXUserDetail();
    user->SetDBRecordID(entry.m_recordId);
    user->m_firstName = entry.m_firstName;
    user->m_lastName = entry.m_lastName;
    user->m_userName = entry.m_userName;
    user->m_trackerUser = entry.m_trackerUser;
    user->m_trackerPassword = entry.m_trackerPassword;
    user->m_externalTrackerUser = entry.m_externalUser;
    user->m_externalTrackerPassword = entry.m_externalPassword;
    return user;
}

std::unique_ptr<CMOXUserDetailList> UsersFromSummaries(const std::vector<CMOXUserSummaryEntry>& entries) {
    auto users = std::make_unique<CMOXUserDetailList>();
    for (const CMOXUserSummaryEntry& entry : entries) users->AddMOXUserDetailToList(UserFromSummary(entry));
    return users;
}

}  // namespace

MOXFiltersFieldsUsers::MOXFiltersFieldsUsers() = default;
MOXFiltersFieldsUsers::~MOXFiltersFieldsUsers() = default;

CMOXResult MOXGetUserSummaryDetails(CMOXComms& comms, std::unique_ptr<CMOXUserDetailList>& users,
                                    CVRDateTime& when) {
    users.reset();
    std::vector<CMOXUserSummaryEntry> entries;
    const CMOXResult result = comms.ResultOf(comms.GetUserSummaryList(entries, when));
    // After success the list exists even with no entries; null therefore means failure, not an
    // empty server list.
    if (result.Ok()) users = UsersFromSummaries(entries);
    return result;
}

CMOXResult MOXGetCurrentUserSummaryDetail(CMOXComms& comms, std::unique_ptr<CMOXUserDetail>& user,
                                          CVRDateTime& when) {
    user.reset();
    CMOXUserSummaryEntry* raw = nullptr;
    const CMOXResult result = comms.ResultOf(comms.GetCurrentUserSummary(raw, when));
    std::unique_ptr<CMOXUserSummaryEntry> entry(raw);
    // A success without an entry leaves user null, so callers test the pointer as well as the
    // result.
    if (result.Ok() && entry) user.reset(UserFromSummary(*entry));
    return result;
}

CMOXResult MOXGetFiltersCustomFieldsUserSummaries(CMOXComms& comms, bool wantFilters, bool wantFields,
                                                  bool wantUsers, MOXFiltersFieldsUsers& lists,
                                                  CVRDateTime& filtersWhen, CVRDateTime& fieldsWhen,
                                                  CVRDateTime& usersWhen) {
    lists.filters.reset();
    lists.fields.reset();
    lists.users.reset();
    CMOXNamedFilterList* filters = nullptr;
    std::vector<CMOXUserSummaryEntry>* summaries = nullptr;
    CMOXCustomFieldList* fields = nullptr;
    // The order differs from this function's own parameters: summaries come before fields, and
    // usersWhen before fieldsWhen. The stamps share one type, so the compiler would not notice a
    // swap.
    const CMOXResult result = comms.ResultOf(comms.GetFiltersCustomFieldsUserSummaryList(
        filters, summaries, fields, filtersWhen, usersWhen, fieldsWhen, wantFilters, wantFields, wantUsers));
    // Whatever lists arrived are taken over without looking at the result, so callers must check
    // it themselves.
    lists.filters.reset(filters);
    std::unique_ptr<std::vector<CMOXUserSummaryEntry>> ownedSummaries(summaries);
    lists.fields.reset(fields);
    // No summaries leaves users null, while an empty vector gives an empty list.
    if (ownedSummaries) lists.users = UsersFromSummaries(*ownedSummaries);
    return result;
}
