// What other handler groups read of the users the user handlers keep.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMOXNewSecurity;
class CMOXRuleList;
class CMOXUserDetail;
class CZQRequest;
class DevConnection;

// Calls visit with each user the server holds, in the order they were made
// (under the users' lock: visit must not ask for users again).
void DevForEachUser(DevConnection& c, const std::function<void(const CMOXUserDetail&)>& visit);

// The record id of a user (names compare ignoring case); 0xFFFFFFFF when
// there is none.
uint32_t DevUserId(DevConnection& c, const std::string& name);

// Readies rules for this server to apply: every condition that stands for
// the current user (user rules, the user conditions of history and state
// history rules, and those inside groups at any depth) names the logged-on
// user, and the list is put cheapest first.
void DevPrepareRules(DevConnection& c, CMOXRuleList& rules);

// Whether the logged-on user may carry out the security command: the
// administrator (the first --user) and a user in no security group may do
// everything; a member of groups, what one of them grants.
bool DevUserMay(DevConnection& c, uint32_t commandId);
// Adds the logged-on user's repository security, one group security per
// mainline: every permission from the mainline's root for the administrator
// and a user in no group; for a member, the entries of their groups (the
// permissions of one branch and path joined), which the branches without an
// entry of their own follow.
void DevAddRepositorySecurity(DevConnection& c, CMOXNewSecurity& security);
// A security group as the security group report shows it: its name, the
// security commands it grants and the record ids of its users; and its id.
struct DevGroupView {
    std::string name;
    std::vector<uint32_t> commands;
    std::vector<uint32_t> users;
    uint32_t id = 0;
};
// The security groups, in the order they were made.
std::vector<DevGroupView> DevSecurityGroups();
// Answers the request with status 5 (no security access) when the user may
// not carry out the command; true when it did.
bool DevRefusedWithoutRight(DevConnection& c, CZQRequest& request, uint32_t commandId);
// Whether the logged-on user may carry out the security command on the
// repository path in the branch, decided by the security the logon sends
// (the same record, so that the client's greyed commands and this server's
// refusals agree).
bool DevUserMayOnPath(DevConnection& c, const std::string& repositoryPath, const std::string& branch,
                      uint32_t commandId);
