// The server's user summaries as the desktop client caches them: user
// records holding the names and the issue-tracker log-ins, read through the
// comms object so that the cache never sees a summary entry of the wire.
// Each returns the result with the failure's text as the exchange gave it.
#pragma once

#include <memory>

#include "comms/CMOXResult.h"

class CMOXComms;
class CMOXCustomFieldList;
class CMOXNamedFilterList;
class CMOXUserDetail;
class CMOXUserDetailList;
class CVRDateTime;

// Every user's summary, with the server's stamp of the list.
CMOXResult MOXGetUserSummaryDetails(CMOXComms& comms, std::unique_ptr<CMOXUserDetailList>& users,
                                    CVRDateTime& when);
// The logged-on user's own summary, with the server's stamp of the user
// summaries.
CMOXResult MOXGetCurrentUserSummaryDetail(CMOXComms& comms, std::unique_ptr<CMOXUserDetail>& user,
                                          CVRDateTime& when);
// The lists asked for in one exchange: the visible named filters, the
// custom field definitions and the user summaries, each with its stamp; a
// list not asked for stays null.
struct MOXFiltersFieldsUsers {
    MOXFiltersFieldsUsers();
    ~MOXFiltersFieldsUsers();

    std::unique_ptr<CMOXNamedFilterList> filters;
    std::unique_ptr<CMOXCustomFieldList> fields;
    std::unique_ptr<CMOXUserDetailList> users;
};
CMOXResult MOXGetFiltersCustomFieldsUserSummaries(CMOXComms& comms, bool wantFilters, bool wantFields,
                                                  bool wantUsers, MOXFiltersFieldsUsers& lists,
                                                  CVRDateTime& filtersWhen, CVRDateTime& fieldsWhen,
                                                  CVRDateTime& usersWhen);
