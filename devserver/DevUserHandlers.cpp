// Users and repository security kept in memory: add and change a user
// (1539), remove one (1540), list users (1541), change the logged-on user's
// password (1575), the global user directory (1629) and taking its users over
// (1630); a repository's security (1608, 1609) and resetting a mainline's
// (1611).
//
// The server's users are those of the logon model (--user), plus Carl (id 3,
// member of the seeded group "Reviewers", id 1) and Dana (id 4): one list
// that every handler group reads (DevUsers.h). The first logon user gets id
// 2; seeded users have issue-tracker log-ins derived from their names. A
// password set here is the one the logon checks. The global directory holds
// Carl (already a server user), Gina and Hal.
//
// Repository security: the security for all branches (empty branch) is of
// kind 0, that of a mainline of kind 2 and that of another branch of kind 1
// (inherited from its parent) until a change stores its own record. A new
// record has an entry for all other groups (id 0, RepoListVisible and Get)
// and one inherited from the repository's mainline for Reviewers (id 1,
// RepoListVisible, Get and History).
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/DevCacheStamps.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevUsers.h"
#include "foundation/records/CZQSecurityInfo.h"
#include "protocol/CMOXRequestRepositorySecurity.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CMOXRequestUser.h"
#include "records/CMOXHistoryMatchRule.h"
#include "records/CMOXRule.h"
#include "records/CMOXUserDetail.h"
#include "records/CVRUser.h"
#include "records/MOXCmdStatus.h"

void RegisterUserHandlers(DevServer& server);

namespace {

std::string Fold(const std::string& s) { return DevRepository::Fold(s); }

// Security command ids of the user commands.
constexpr uint32_t kEditUser = 15, kDeleteUser = 16;

// The status of a duplicate user.
constexpr uint8_t kDuplicateUser = 86;

struct UserState {
    std::mutex lock;
    bool seeded = false;
    uint32_t nextId = 5;
    std::vector<std::unique_ptr<CMOXUserDetail>> users;
    // The directory, sorted by user name as the server keeps it.
    CVRUserList global;
    // The "userdetail" seed lines, applied when the users are seeded.
    std::vector<std::array<std::string, 3>> details;

    CMOXUserDetail* Find(const std::string& name) {
        for (auto& user : users)
            if (Fold(DevText(user->m_userName)) == Fold(name)) return user.get();
        return nullptr;
    }
};

UserState& State() {
    static UserState* state = new UserState();
    return *state;
}

CMOXUserDetail* NewUser(uint32_t id, const std::string& name, const std::string& first, const std::string& last) {
    auto* user = new CMOXUserDetail();
    user->SetDBRecordID(id);
    user->m_userName = DevStr(name);
    user->m_firstName = DevStr(first);
    user->m_lastName = DevStr(last);
    return user;
}

// Seeded users' issue-tracker log-ins, derived from the name.
CMOXUserDetail* WithTrackerLogins(CMOXUserDetail* user) {
    const std::string name = DevText(user->m_userName);
    user->m_trackerUser = DevStr(name + ".tracker");
    user->m_trackerPassword = DevStr("t-" + name);
    user->m_externalTrackerUser = DevStr(name + ".external");
    user->m_externalTrackerPassword = DevStr("x-" + name);
    return user;
}

CZQString RawStr(const std::string& bytes) {
    CZQString out;
    out.AppendRawBytes(bytes.data(), static_cast<int>(bytes.size()));
    return out;
}

// A "userdetail" line: one field of a user, made when the server has none of
// that name.
void ApplyDetail(UserState& state, const std::array<std::string, 3>& detail) {
    const auto& [name, field, text] = detail;
    CMOXUserDetail* user = state.Find(name);
    if (!user) {
        user = WithTrackerLogins(NewUser(state.nextId++, "", "", ""));
        user->m_userName = RawStr(name);
        state.users.emplace_back(user);
    }
    const CZQString value = RawStr(text);
    if (field == "first") user->m_firstName = value;
    else if (field == "initials") user->m_middleInitial = value;
    else if (field == "last") user->m_lastName = value;
    else if (field == "company") user->m_company = value;
    else if (field == "address") user->m_companyAddress = value;
    else if (field == "notes") user->m_notes = value;
    else if (field == "phone") user->m_phones.AddPhoneNumberToList(new CPhoneNumber(user->GetDBRecordID(), 1, value));
    else if (field == "email") user->m_emails.AddEmailToList(new CEmail(user->GetDBRecordID(), kEMailInternet, value));
    else if (field == "oldname") user->AddOldUsername(value);
}

bool ApplyUserDetail(const std::string& rest, std::string& error) {
    static const char* const kFields[] = {"first", "initials", "last",  "company", "address",
                                          "notes", "phone",    "email", "oldname"};
    std::istringstream in(rest);
    std::string name, field;
    if (!(in >> name >> field) || std::find(std::begin(kFields), std::end(kFields), field) == std::end(kFields))
        return error = "userdetail needs NAME FIELD TEXT (FIELD first, initials, last, company, address, notes, "
                       "phone, email or oldname)",
               false;
    std::string text;
    std::getline(in >> std::ws, text);
    UserState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.details.push_back({DevUnescape(name), field, DevUnescape(text)});
    return true;
}

const bool gUserDetailDirective = DevRepository::AddDirective("userdetail", ApplyUserDetail);

// Under the state lock.
void Seed(DevConnection& c, UserState& state) {
    if (state.seeded) return;
    state.seeded = true;
    bool first = true;
    for (const std::string& name : c.Server().Model().UserNames()) {
        const uint32_t id = first ? 2 : state.nextId++;
        first = false;
        state.users.emplace_back(WithTrackerLogins(NewUser(id, name, name, "")));
    }
    CMOXUserDetail* carl = WithTrackerLogins(NewUser(3, "Carl", "Carl", "Berg"));
    carl->AddSecurityGroup(1);
    carl->m_trackerUser = "carl.tracker";
    state.users.emplace_back(carl);
    state.users.emplace_back(WithTrackerLogins(NewUser(4, "Dana", "Dana", "Ruiz")));
    for (const auto& detail : state.details) ApplyDetail(state, detail);
    // In user-name order: the directory is sorted by user name.
    const char* const global[][3] = {{"Carl", "Carl", "Berg"}, {"Gina", "Gina", "Holt"}, {"Hal", "Hal", "Ito"}};
    state.global.SetPrimarySort(3, CItemToTrackList::kAscending);
    uint32_t id = 100;
    for (const auto& g : global) {
        auto* user = new CVRUser();
        user->SetDBRecordID(id++);
        user->m_userName = g[0];
        user->m_firstName = g[1];
        user->m_lastName = g[2];
        user->m_global = true;
        user->m_company = "Directory Inc";
        user->m_emails.AddEmailToList(new CEmail(user->GetDBRecordID(), kEMailInternet,
                                                 DevStr(Fold(g[0]) + "@directory.example")));
        state.global.AddCVRUserToList(user);
    }
}

void HandleSetUser(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestSetUserInfo*>(&request);
    if (!ask || !ask->IsComplete())
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed user request.");
    const std::string name = DevText(ask->m_userName);
    // Users may change their own record (not its user name) without the right
    // to edit users.
    const bool own = !ask->m_newUser && !ask->m_renamed && Fold(name) == Fold(c.m_user);
    if (!own && DevRefusedWithoutRight(c, request, kEditUser)) return;
    if (name.empty()) return (void)c.ReplyError(request, kCmdStatusGeneralError, "A user needs a user name.");
    UserState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    Seed(c, state);
    DevModel& model = c.Server().Model();
    CMOXUserDetail* user = nullptr;
    std::string password;
    if (ask->m_newUser) {
        if (state.Find(name)) return (void)c.ReplyError(request, kDuplicateUser, "User " + name + " already exists.");
        user = NewUser(state.nextId++, name, "", "");
        state.users.emplace_back(user);
    } else {
        const std::string current = ask->m_renamed ? DevText(ask->m_previousUserName) : name;
        user = state.Find(current);
        if (!user)
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "User " + current + " not found.");
        model.FindUser(current, nullptr, &password);
        if (ask->m_renamed) {
            CMOXUserDetail* other = state.Find(name);
            if (other && other != user)
                return (void)c.ReplyError(request, kDuplicateUser, "User " + name + " already exists.");
            user->AddOldUsername(user->m_userName);
            model.RemoveUser(current);
            user->m_userName = DevStr(name);
        }
    }
    if (ask->m_passwordSet) password = DevText(ask->m_password);
    // The logon model holds every user with a password; the record never does.
    model.AddUser(DevText(user->m_userName), password);
    if (ask->m_noteSet) user->m_notes = ask->m_note;
    if (ask->m_firstNameSet) user->m_firstName = ask->m_firstName;
    if (ask->m_initialsSet) user->m_middleInitial = ask->m_initials;
    if (ask->m_lastNameSet) user->m_lastName = ask->m_lastName;
    if (ask->m_trackerUserSet) user->m_trackerUser = ask->m_trackerUser;
    if (ask->m_trackerPasswordSet) user->m_trackerPassword = ask->m_trackerPassword;
    if (ask->m_externalUserSet) user->m_externalTrackerUser = ask->m_externalUser;
    if (ask->m_externalPasswordSet) user->m_externalTrackerPassword = ask->m_externalPassword;
    if (ask->m_companySet) user->m_company = ask->m_company;
    if (ask->m_companyAddressSet) user->m_companyAddress = ask->m_companyAddress;
    if (ask->m_phonesSet) {
        user->m_phones.EmptyListAndDeleteContents();
        user->m_phones.CopyFrom(ask->m_phones);
    }
    if (ask->m_emailsSet) {
        user->m_emails.EmptyListAndDeleteContents();
        user->m_emails.CopyFrom(ask->m_emails);
    }
    DevReplyOk(c, request);
}

void HandleRemoveUser(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRemoveUser*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed user request.");
    if (DevRefusedWithoutRight(c, request, kDeleteUser)) return;
    const std::string name = DevText(ask->m_userName);
    UserState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    Seed(c, state);
    if (Fold(name) == Fold(c.m_user))
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "You cannot delete yourself.");
    for (size_t i = 0; i < state.users.size(); ++i) {
        if (Fold(DevText(state.users[i]->m_userName)) != Fold(name)) continue;
        state.users.erase(state.users.begin() + static_cast<long>(i));
        c.Server().Model().RemoveUser(name);
            return DevReplyOk(c, request);
    }
    c.ReplyError(request, kCmdStatusGeneralError, "User " + name + " not found.");
}

void HandleListUsers(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetUserList*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed user request.");
    const std::string wanted = DevText(ask->m_userName);
    // Taken before the users' lock: the groups' members are the users'
    // groups as the group requests left them.
    const std::vector<DevGroupView> groups = DevSecurityGroups();
    UserState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    Seed(c, state);
    CMOXRequestGetUserListResp response;
    response.m_users.reset(new CMOXUserDetailList());
    for (const auto& user : state.users) {
        const std::string name = DevText(user->m_userName);
        if (!wanted.empty() && Fold(name) != Fold(wanted)) continue;
        CMOXUserDetail* copy = user->Clone();
        for (const DevGroupView& group : groups) {
            const bool member =
                std::find(group.users.begin(), group.users.end(), user->GetDBRecordID()) != group.users.end();
            copy->RemoveSecurityGroup(group.id);
            if (member) copy->AddSecurityGroup(group.id);
        }
        CMOXWorkingDirList dirs;
        for (const DevRepository::WorkDir& dir : DevRepository::Instance().WorkingDirs(name))
            dirs.AddMOXWorkingDirListObjToList(
                new CMOXWorkingDirListObj(DevStr(dir.repo), 0, CZQString(), DevStr(dir.folder), true), false, false);
        copy->SetWorkingDirList(dirs);
        response.m_users->AddMOXUserDetailToList(copy);
    }
    if (!wanted.empty() && response.m_users->GetCount() == 0)
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "User " + wanted + " not found.");
    response.m_serverTimestamps.reset(DevCacheTimestamps());
    c.Reply(request, response);
}

void HandleChangePassword(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestChangePassword*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed password request.");
    if (ask->m_newPassword.IsEmpty())
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "The new password is empty.");
    c.Server().Model().AddUser(c.m_user, DevText(ask->m_newPassword));
    DevReplyOk(c, request);
}

void HandleGlobalUsers(DevConnection& c, CZQRequest& request) {
    UserState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    Seed(c, state);
    CMOXRequestGetGlobalUserListResp response;
    response.m_users.reset(state.global.Clone());
    c.Reply(request, response);
}

void HandleRetrieveUsers(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRetrieveGlobalUsers*>(&request);
    if (!ask || !ask->m_namesPresent || ask->m_userNames.GetCount() == 0)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed retrieve request.");
    UserState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    Seed(c, state);
    std::vector<const CVRUser*> found;
    for (uint32_t i = 1; i <= ask->m_userNames.GetCount(); ++i) {
        const std::string name = DevText(*ask->m_userNames.GetStringAt(i));
        const CVRUser* global = state.global.FindUserByLoginName(*ask->m_userNames.GetStringAt(i));
        if (!global)
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "Global user " + name + " not found.");
        if (state.Find(name)) return (void)c.ReplyError(request, kDuplicateUser, "User " + name + " already exists.");
        bool repeated = false;
        for (const CVRUser* earlier : found) repeated = repeated || earlier == global;
        if (!repeated) found.push_back(global);
    }
    for (const CVRUser* global : found) {
        auto* user = new CMOXUserDetail();
        user->CopyFrom(*global);
        user->SetDBRecordID(state.nextId++);
        state.users.emplace_back(user);
        c.Server().Model().AddUser(DevText(user->m_userName), "");
    }
    DevReplyOk(c, request);
}

// ---------------------------------------------------------------- repository security

struct SecurityEntry {
    uint32_t inherit = 0;
    uint32_t groupId = 0;
    std::string from;
    uint32_t permissions = 0;
};

struct SecurityRecord {
    uint32_t kind = 2;
    std::vector<SecurityEntry> entries;
};

struct SecurityState {
    std::mutex lock;
    std::map<std::string, SecurityRecord> records;  // folded "branch|repository"
    // The record's 32-bit value names the branch it was read for.
    std::vector<std::string> branches;

    uint32_t BranchHandle(const std::string& branch) {
        for (size_t i = 0; i < branches.size(); ++i)
            if (Fold(branches[i]) == Fold(branch)) return static_cast<uint32_t>(i);
        branches.push_back(branch);
        return static_cast<uint32_t>(branches.size() - 1);
    }
};

SecurityState& Security() {
    static SecurityState* state = new SecurityState();
    return *state;
}

std::string Key(const std::string& branch, const std::string& repository) {
    return Fold(branch) + "|" + Fold(repository);
}

std::string Trimmed(const std::string& path) {
    const size_t first = path.find_first_not_of('/');
    if (first == std::string::npos) return std::string();
    return path.substr(first, path.find_last_not_of('/') - first + 1);
}

SecurityRecord DefaultRecord(const std::string& branch, const std::string& mainline) {
    SecurityRecord record;
    if (branch.empty())
        record.kind = 0;
    else if (Fold(branch) == Fold(mainline))
        record.kind = 2;
    else
        record.kind = 1;
    record.entries.push_back({0, 0, "", 0x1 | 0x8});
    record.entries.push_back({1, 1, mainline, 0x1 | 0x8 | 0x80});
    return record;
}

// 0, or the status of an unknown repository (1) or branch (45).
uint8_t Locate(const std::string& branch, const std::string& repository, std::string& mainline,
               std::string& text) {
    DevRepository& repo = DevRepository::Instance();
    mainline = repo.MainlineOf(repository);
    if (mainline.empty() || repo.Repos(repository, false).empty()) {
        text = "Repository " + repository + " not found.";
        return 1;
    }
    if (!branch.empty() && !repo.IsBranchOf(branch, mainline)) {
        text = "Branch not found.";
        return 45;
    }
    return 0;
}

std::unique_ptr<CZQRequestResponse> RepositorySecurityReply(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetRepositorySecurityProperties*>(&request);
    if (!ask)
        return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed repository security request.");
    const std::string branch = DevText(ask->m_branch);
    const std::string repository = Trimmed(DevText(ask->m_repository));
    std::string mainline, text;
    if (const uint8_t status = Locate(branch, repository, mainline, text)) return DevErrorFor(request, status, text);
    SecurityState& state = Security();
    std::lock_guard<std::mutex> guard(state.lock);
    auto it = state.records.find(Key(branch, repository));
    const SecurityRecord record = it != state.records.end() ? it->second : DefaultRecord(branch, mainline);
    std::unique_ptr<CMOXRequestGetRepositorySecurityPropertiesResp> response(
        new CMOXRequestGetRepositorySecurityPropertiesResp());
    response->PrepareFor(request);
    response->m_info.reset(new CRepositorySecurityEditInfo());
    response->m_info->m_mode = record.kind;
    response->m_info->m_id = state.BranchHandle(branch);
    response->m_info->m_text = DevStr(mainline);
    response->m_info->m_list1.m_name = DevStr(repository);
    for (const SecurityEntry& e : record.entries) {
        auto* item = new CRepositorySecurityEditItem();
        item->m_value1 = e.inherit;
        item->m_groupID = e.groupId;
        item->m_groupName = DevStr(e.from);
        item->m_permissions = CPermissions(e.permissions);
        item->m_flag1 = e.inherit != 0;
        if (!response->m_info->m_list1.AddItem(item)) delete item;
    }
    if (const int64_t removed = c.Server().Faults().securityRemovedEntry; removed >= 0) {
        auto* item = new CRepositorySecurityEditItem();
        item->m_groupID = static_cast<uint32_t>(removed);
        item->m_flag2 = true;
        if (!response->m_info->m_list1.AddItem(item)) delete item;
    }
    response->ValidateRequestDetails();
    return std::unique_ptr<CZQRequestResponse>(response.release());
}

void HandleSetRepositorySecurity(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestSetRepositorySecurityProperties*>(&request);
    if (!ask || !ask->IsComplete() || !ask->m_read)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter,
                                  "Malformed repository security request.");
    const CRepositorySecurityEditInfo& info = *ask->m_read;
    const std::string repository = Trimmed(DevText(info.m_list1.m_name));
    const std::string mainline = DevRepository::Instance().MainlineOf(repository);
    if (mainline.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository,
                                  "Repository " + repository + " not found.");
    SecurityRecord record;
    record.kind = info.m_mode;
    for (uint32_t i = 1; i <= info.m_list1.GetCount(); ++i) {
        const CRepositorySecurityEditItem* item = info.m_list1.GetItemAt(i);
        if (!item || item->m_flag2) continue;
        record.entries.push_back({item->m_value1, item->m_groupID, DevText(item->m_groupName),
                                  item->m_permissions.GetBits()});
    }
    SecurityState& state = Security();
    std::lock_guard<std::mutex> guard(state.lock);
    if (info.m_id >= state.branches.size())
        return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                  "The security record was not read from this server.");
    const std::string branch = state.branches[info.m_id];
    state.records[Key(branch, repository)] = record;
    // Recursive inheritance: the sub-repositories drop their own records.
    if (info.m_flag) {
        const std::string prefix = Key(branch, repository) + "/";
        for (auto it = state.records.begin(); it != state.records.end();)
            it = it->first.compare(0, prefix.size(), prefix) == 0 ? state.records.erase(it) : std::next(it);
    }
    DevReplyOk(c, request);
}

void HandleResetSecurity(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestResetSecurityForBaseRepo*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed reset request.");
    const std::string mainline = DevText(ask->m_mainline);
    bool known = false;
    for (const std::string& m : DevRepository::Instance().Mainlines()) known = known || Fold(m) == Fold(mainline);
    if (!known)
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository,
                                  "Mainline " + mainline + " not found.");
    SecurityState& state = Security();
    std::lock_guard<std::mutex> guard(state.lock);
    for (auto it = state.records.begin(); it != state.records.end();) {
        const std::string repository = it->first.substr(it->first.find('|') + 1);
        it = Fold(DevRepository::Instance().MainlineOf(repository)) == Fold(mainline) ? state.records.erase(it)
                                                                                      : std::next(it);
    }
    DevReplyOk(c, request);
}

}  // namespace

void DevForEachUser(DevConnection& c, const std::function<void(const CMOXUserDetail&)>& visit) {
    UserState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    Seed(c, state);
    for (const auto& user : state.users) visit(*user);
}

uint32_t DevUserId(DevConnection& c, const std::string& name) {
    UserState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    Seed(c, state);
    const CMOXUserDetail* user = state.Find(name);
    return user ? user->GetDBRecordID() : 0xFFFFFFFFu;
}

namespace {

void FillCurrentUserIn(CMOXRule& rule, const CZQString& name, uint32_t id) {
    switch (rule.GetRuleType()) {
        case CMOXRule::kRuleUser:
            CMOXRuleList::FillCurrentUser(static_cast<CMOXUserRule&>(rule), name, id);
            break;
        case CMOXRule::kRuleHistoryMatch:
            CMOXRuleList::FillCurrentUser(static_cast<CMOXHistoryMatchRule&>(rule).m_userRule, name, id);
            break;
        case CMOXRule::kRuleStateHistoryMatch:
            CMOXRuleList::FillCurrentUser(static_cast<CMOXStateHistoryMatchRule&>(rule).m_userRule, name, id);
            break;
        case CMOXRule::kRuleAdvancedList: {
            auto& group = static_cast<CMOXAdvancedListRule&>(rule);
            for (uint32_t i = 1; CMOXRule* inner = group.FetchSubRuleAt(i); ++i) FillCurrentUserIn(*inner, name, id);
            break;
        }
        default:
            break;
    }
}

}  // namespace

void DevPrepareRules(DevConnection& c, CMOXRuleList& rules) {
    const CZQString name = DevStr(c.m_user);
    const uint32_t id = DevUserId(c, c.m_user);
    for (uint32_t i = 1; CMOXRule* rule = rules.FetchRuleAtNonConst(i); ++i) FillCurrentUserIn(*rule, name, id);
    rules.PreCalculateData(name, id);
}

DEV_REGISTER_HANDLERS(RegisterUserHandlers);

void RegisterUserHandlers(DevServer& server) {
    server.Register(CMOXRequestSetUserInfo::kType, true, HandleSetUser);
    server.Register(CMOXRequestRemoveUser::kType, true, HandleRemoveUser);
    server.Register(CMOXRequestGetUserList::kType, true, HandleListUsers);
    server.Register(CMOXRequestChangePassword::kType, true, HandleChangePassword);
    server.Register(CMOXRequestGetGlobalUserList::kType, true, HandleGlobalUsers);
    server.Register(CMOXRequestRetrieveGlobalUsers::kType, true, HandleRetrieveUsers);
    server.Register(CMOXRequestGetRepositorySecurityProperties::kType, true, DevReplyAlone<RepositorySecurityReply>);
    server.RegisterBundleMember(CMOXRequestGetRepositorySecurityProperties::kType, RepositorySecurityReply);
    server.Register(CMOXRequestSetRepositorySecurityProperties::kType, true, HandleSetRepositorySecurity);
    server.Register(CMOXRequestResetSecurityForBaseRepo::kType, true, HandleResetSecurity);
}
