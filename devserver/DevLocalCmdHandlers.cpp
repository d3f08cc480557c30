// Handlers for the properties of a file or repository (read; a file's type
// and keyword expansion, a repository's code review, issue-tracker and
// workflow settings set) and the list of mainline names.
//
// Seed directive of this file:
//   integration REPO override|fixed ISSUE REQUIREMENT TESTCASE [CONNECTION]
//     the issue-tracker settings of the repository REPO: whether its default
//     connection CONNECTION (the rest of the line, may be empty) may be
//     overridden, and the attach mode per item kind (1 enabled, 2 disabled,
//     3 required); repositories below it without settings of their own
//     inherit them
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "records/CMOXCheckoutInfo.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"
#include "devserver/DevLookupHandlers.h"
#include "devserver/DevRepository.h"
#include "devserver/DevWorkflowState.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevTracker.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestGetRepositoryTree.h"
#include "protocol/CMOXRequestProperty.h"
#include "devserver/DevHistory.h"
#include "records/CMOXEvent.h"
#include "records/MOXCmdStatus.h"

namespace {

// ---------------------------------------------------------------- integration

struct IntegrationStore {
    std::mutex lock;
    std::map<std::string, CMOXZQProRepositoryIntegration> settings;  // folded repository path
};

IntegrationStore& Integrations() {
    static auto* store = new IntegrationStore();
    return *store;
}

bool ApplyIntegration(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    std::string repo, override;
    uint32_t modes[3] = {0, 0, 0};
    if (!(in >> repo >> override >> modes[0] >> modes[1] >> modes[2]) ||
        (override != "override" && override != "fixed"))
        return error = "integration needs REPO override|fixed ISSUE REQUIREMENT TESTCASE [CONNECTION]", false;
    std::string connection;
    std::getline(in >> std::ws, connection);
    while (!connection.empty() &&
           (connection.back() == ' ' || connection.back() == '\t' || connection.back() == '\r'))
        connection.pop_back();
    CMOXZQProRepositoryIntegration settings;
    settings.m_canOverrideDefaultConnection = override == "override";
    settings.m_defaultConnectionName = DevStr(DevUnescape(connection));
    settings.m_defectMode = modes[0];
    settings.m_requirementMode = modes[1];
    settings.m_testCaseMode = modes[2];
    while (repo.size() > 1 && repo.back() == '/') repo.pop_back();
    IntegrationStore& store = Integrations();
    std::lock_guard<std::mutex> guard(store.lock);
    store.settings[DevRepository::Fold(repo)] = settings;
    return true;
}

const bool gIntegrationDirective = DevRepository::AddDirective("integration", ApplyIntegration);

// The repository's settings, its nearest ancestor's when it has none of its
// own (inherited), the defaults when no ancestor has any.
// False (settings untouched) when no repository on the path has any.
bool FindIntegration(const std::string& repo, CMOXZQProRepositoryIntegration& settings, bool& inherited) {
    IntegrationStore& store = Integrations();
    std::lock_guard<std::mutex> guard(store.lock);
    for (std::string path = DevRepository::Fold(repo);;) {
        const auto found = store.settings.find(path);
        if (found != store.settings.end()) {
            inherited = path != DevRepository::Fold(repo);
            settings = found->second;
            return true;
        }
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos) return false;
        path.erase(slash);
    }
}

void SetIntegration(const std::string& repo, CRepositoryObjStub& record) {
    bool inherited = false;
    if (FindIntegration(repo, record.m_integrationSettings, inherited))
        record.m_inheritIntegrationSettings = inherited;
}

// ---------------------------------------------------------------- keywords

// The keyword expansion option of each file set through a property request
// (folded full path); a file without one has 0, the server default.
struct KeywordStore {
    std::mutex lock;
    std::map<std::string, int32_t> options;
};

KeywordStore& Keywords() {
    static auto* store = new KeywordStore();
    return *store;
}

int32_t KeywordExpansionOf(const std::string& path) {
    KeywordStore& store = Keywords();
    std::lock_guard<std::mutex> guard(store.lock);
    const auto found = store.options.find(DevRepository::Fold(path));
    return found == store.options.end() ? 0 : found->second;
}

void SetKeywordExpansion(const std::string& path, int32_t option) {
    KeywordStore& store = Keywords();
    std::lock_guard<std::mutex> guard(store.lock);
    store.options[DevRepository::Fold(path)] = option;
}

// A property request's issue-tracker change: the repository's own settings
// (the given parts over what it had), or none when it uses its parent's.
bool ChangeIntegration(const std::string& repo, const CMOXRequestProperty& ask) {
    const uint32_t modes[] = {ask.m_integration.m_defectMode, ask.m_integration.m_testCaseMode,
                              ask.m_integration.m_requirementMode};
    const uint8_t given[] = {ask.m_issueModeGiven, ask.m_testCaseModeGiven, ask.m_requirementModeGiven};
    for (int i = 0; i < 3; ++i)
        if (given[i] && (modes[i] < 1 || modes[i] > 3)) return false;
    IntegrationStore& store = Integrations();
    std::lock_guard<std::mutex> guard(store.lock);
    const std::string key = DevRepository::Fold(repo);
    if (ask.m_integrationUsesParent) {
        store.settings.erase(key);
        return true;
    }
    CMOXZQProRepositoryIntegration& own = store.settings[key];
    if (ask.m_canOverrideGiven) own.m_canOverrideDefaultConnection = ask.m_integration.m_canOverrideDefaultConnection;
    if (ask.m_connectionNameGiven) own.m_defaultConnectionName = ask.m_integration.m_defaultConnectionName;
    if (ask.m_issueModeGiven) own.m_defectMode = modes[0];
    if (ask.m_testCaseModeGiven) own.m_testCaseMode = modes[1];
    if (ask.m_requirementModeGiven) own.m_requirementMode = modes[2];
    return true;
}

// ---------------------------------------------------------------- workflow

// A repository's workflow set through a property request (folded path):
// mode 0 none, 1 its parent's, 2 the template id. Without one it uses its
// parent's.
struct WorkflowStore {
    std::mutex lock;
    std::map<std::string, std::pair<uint8_t, uint32_t>> modes;
};

WorkflowStore& Workflows() {
    static auto* store = new WorkflowStore();
    return *store;
}

void SetWorkflowOf(const std::string& repo, uint8_t mode, uint32_t id) {
    WorkflowStore& store = Workflows();
    std::lock_guard<std::mutex> guard(store.lock);
    store.modes[DevRepository::Fold(repo)] = {mode, id};
}

void WorkflowOf(const std::string& repo, CRepositoryObjStub& record) {
    WorkflowStore& store = Workflows();
    std::lock_guard<std::mutex> guard(store.lock);
    const auto found = store.modes.find(DevRepository::Fold(repo));
    if (found == store.modes.end()) return;
    record.m_workflowMode = found->second.first;
    record.m_workflowID = found->second.first == 2 ? static_cast<int32_t>(found->second.second) : -1;
}

}  // namespace

uint32_t DevRepositoryWorkflow(const std::string& repo, uint32_t topWorkflowID) {
    WorkflowStore& store = Workflows();
    std::lock_guard<std::mutex> guard(store.lock);
    // Up the tree while each repository uses its parent's.
    for (std::string key = DevRepository::Fold(repo);;) {
        const auto found = store.modes.find(key);
        if (found != store.modes.end() && found->second.first != 1)
            return found->second.first == 2 ? found->second.second : 0;
        const size_t slash = key.rfind('/');
        if (slash == std::string::npos) return topWorkflowID;
        key.resize(slash);
    }
}

CMOXZQProRepositoryIntegration DevRepositoryIntegration(const std::string& repo) {
    CMOXZQProRepositoryIntegration settings;
    bool inherited = false;
    FindIntegration(repo, settings, inherited);
    return settings;
}

bool DevIntegrationRequiresConnection(const std::string& connection) {
    IntegrationStore& store = Integrations();
    std::lock_guard<std::mutex> guard(store.lock);
    for (const auto& entry : store.settings)
        if (!entry.second.m_canOverrideDefaultConnection && !entry.second.m_defaultConnectionName.IsEmpty() &&
            entry.second.m_defaultConnectionName.Compare(DevStr(connection), true) == 0)
            return true;
    return false;
}

void DevIntegrationReplaceDefault(const std::string& connection, const std::string& replacement) {
    IntegrationStore& store = Integrations();
    std::lock_guard<std::mutex> guard(store.lock);
    for (auto& entry : store.settings)
        if (!entry.second.m_canOverrideDefaultConnection && !entry.second.m_defaultConnectionName.IsEmpty() &&
            entry.second.m_defaultConnectionName.Compare(DevStr(connection), true) == 0)
            entry.second.m_defaultConnectionName = DevStr(replacement);
}

namespace {

// ---------------------------------------------------------------- handlers

void HandleBaseRepositoryList(DevConnection& c, CZQRequest& request) {
    CMOXRequestGetBaseRepositoryListResp response;
    CZQStringList* names = response.NewStringList();
    for (const std::string& name : DevRepository::Instance().Mainlines()) names->AddStringToList(DevStr(name));
    auto* ask = dynamic_cast<CMOXRequestGetBaseRepositoryList*>(&request);
    if (ask && ask->m_callerFlag)
        for (const std::string& name : DevRepository::Instance().InactiveMainlines())
            names->AddStringToList(DevStr(name));
    // Each mainline's branch-list time, as its branch lists are stamped.
    CVRDateTimeList* times = response.NewDateTimeList();
    for (uint32_t at = 1; at <= names->GetCount(); ++at)
        times->AddDateTime(new CVRDateTime(DevTimeOf(DevBranchListTime(DevText(*names->GetStringAt(at))))));
    c.Reply(request, response);
}

void HandleProperty(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestProperty*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed property request.");
    DevRepository& model = DevRepository::Instance();
    std::string location = DevText(ask->m_location);
    while (location.size() > 1 && location.back() == '/') location.pop_back();
    const std::string item = DevText(ask->m_itemName);
    const std::string path = (item.empty() || item == "/") ? location : location + "/" + item;
    const std::string mainline = model.MainlineOf(path);
    if (mainline.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Repository not found: " + path);
    std::string branch = DevText(ask->m_branch);
    if (branch.empty()) branch = mainline;
    if (!model.IsBranchOf(branch, mainline))
        return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found: " + branch);

    // A file's type can be changed; the reply shows the properties after it.
    if (ask->m_setFileType && model.Repos(path, false).empty() && !model.SetFileType(path, ask->m_fileType))
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "File not found: " + path);
    const std::vector<const DevRepo*> repos = model.Repos(path, false);
    // A file's keyword expansion: 0 server default, 1 off, 2 on.
    if (ask->m_setKeywordExpansion && repos.empty()) {
        const std::vector<const DevRepo*> parent = model.Repos(location, false);
        const DevFile* file = parent.empty() ? nullptr : parent.front()->Find(item);
        if (!file) return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "File not found: " + path);
        if (ask->m_keywordExpansion < 0 || ask->m_keywordExpansion > 2)
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "Incorrect value for keyword expansion.");
        SetKeywordExpansion(parent.front()->path + "/" + file->name, ask->m_keywordExpansion);
    }
    if (ask->m_setCodeReview) {
        if (repos.empty())
            return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Repository not found: " + path);
        const int32_t onCheckin = ask->m_codeReview.m_onCheckin, onAdd = ask->m_codeReview.m_onAddFiles;
        auto bad = [](uint8_t given, int32_t mode) {
            return given && (mode < CMOXCodeReviewRepoSettings::kEnable || mode > CMOXCodeReviewRepoSettings::kRequire);
        };
        if (bad(ask->m_onCheckinGiven, onCheckin) || bad(ask->m_onAddGiven, onAdd))
            return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                      "Incorrect value for code review option.");
        model.SetReviewSettings(repos.front()->path, ask->m_codeReviewUsesParent != 0,
                                ask->m_onCheckinGiven ? &onCheckin : nullptr, ask->m_onAddGiven ? &onAdd : nullptr);
    }
    if (ask->m_setIntegration) {
        if (repos.empty())
            return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Repository not found: " + path);
        if (!ChangeIntegration(repos.front()->path, *ask))
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "Incorrect value for integration option.");
    }
    if (ask->m_setWorkflow) {
        if (repos.empty())
            return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Repository not found: " + path);
        if (ask->m_workflowMode > 2)
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "Incorrect value for workflow option.");
        SetWorkflowOf(repos.front()->path, ask->m_workflowMode, ask->m_workflowTemplateId);
    }
    CMOXRequestPropertyResp response;
    std::string spelled;
    if (!repos.empty()) {
        spelled = repos.front()->path;
        auto* record = new CRepositoryObjStub();
        record->m_name =
            DevStr(spelled.substr(spelled.rfind('/') == std::string::npos ? 0 : spelled.rfind('/') + 1));
        record->SetDBRecordID(repos.front()->id);
        const DevReviewSettings review = model.StoredReviewSettings(spelled);
        record->m_inheritCodeReviewSettings = review.inherit;
        record->m_codeReviewSettings.m_onCheckin = review.onCheckin;
        record->m_codeReviewSettings.m_onAddFiles = review.onAdd;
        SetIntegration(spelled, *record);
        WorkflowOf(spelled, *record);
        // Its files (removed ones marked) and its direct subrepositories
        // (removed ones, and those the branch's template leaves out, marked).
        for (const DevFile& held : repos.front()->files) {
            auto* file = new CRepositoryFile();
            file->SetDBRecordID(held.archiveId);  // its branch file id
            file->m_name = DevStr(held.name);
            file->m_fileType = static_cast<uint8_t>(held.type);
            file->SetMarkedForDeletion(held.removed);
            if (!held.versions.empty()) file->m_currentVersion = DevStr(held.versions.back().version);
            if (!record->AddRepositoryFile(file, true)) delete file;
        }
        for (const DevRepo* below : model.ChildRepos(spelled)) {
            auto* child = new CRepositoryObjStub();
            child->m_name = DevStr(below->path.substr(spelled.size() + 1));
            child->SetDBRecordID(below->id);
            child->SetMarkedForDeletion(below->removed);
            if (model.IsExcludedInBranch(branch, below->path)) child->m_flags |= CRepositoryObj::kFlagExcluded;
            if (!record->AddSubRepositoryObj(child, true)) delete child;
        }
        response.SetRepository(record);
    } else {
        const std::vector<const DevRepo*> parent = model.Repos(location, false);
        const DevFile* file = parent.empty() ? nullptr : parent.front()->Find(item);
        if (!file)
            return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Repository not found: " + path);
        spelled = parent.front()->path + "/" + file->name;
        auto* record = new CRepositoryFile();
        record->m_name = DevStr(file->name);
        // What the server knows of the file: type, latest version, times,
        // size, whether it is removed, and who has it checked out.
        record->m_fileType = static_cast<uint8_t>(file->type);
        record->m_keywordExpansion = static_cast<uint8_t>(KeywordExpansionOf(spelled));
        record->m_archiveFileID = static_cast<int32_t>(file->archiveId);
        record->SetMarkedForDeletion(file->removed);
        // A shared file names every file of its share, the base first.
        const std::vector<std::string> shares = model.SharePaths(spelled);
        if (!shares.empty()) {
            record->m_fileFlags |= DevRepository::Fold(shares.front()) == DevRepository::Fold(spelled)
                                       ? CRepositoryFile::kFlagShareBase
                                       : CRepositoryFile::kFlagShare;
            CZQStringList paths;
            for (const std::string& share : shares) paths.AddStringToList(DevStr(share));
            record->SetSharedFileListFrom(&paths);
        }
        record->m_stateID = DevFileState(branch, spelled);
        if (std::unique_ptr<CMOXCustomFieldValueList> values = DevCustomFieldValuesOf(branch, spelled))
            record->SetCustomFieldValues(values.release());
        // Every version with its workflow state: the latest is in the file's
        // state, the earlier ones in the default state.
        const uint32_t initial = DevDefaultFileState();
        for (size_t i = 0; i < file->versions.size(); ++i) {
            const DevFileVersion& v = file->versions[i];
            const bool last = i + 1 == file->versions.size();
            record->GetVersions().AddVersionInfoToList(DevStr(v.version), DevStr(v.version),
                                                       static_cast<uint32_t>(i + 1), DevTimeOf(v.checkin), 0,
                                                       CZQString(), CMOXVersionInfo::kNoID, CZQString(),
                                                       CMOXVersionInfo::kNoID, last ? record->m_stateID : initial);
        }
        if (!file->versions.empty()) {
            const DevFileVersion& latest = file->versions.back();
            record->m_currentVersion = DevStr(latest.version);
            record->m_size = static_cast<int64_t>(latest.bytes ? latest.bytes->size() : 0);
            record->m_lastCheckin = DevTimeOf(latest.checkin);
            record->m_lastModified = DevTimeOf(latest.Modified());
            record->m_currentVersionRecordID = static_cast<int32_t>(latest.recordId);
        }
        for (const DevCheckout& held : model.Checkouts(branch, spelled)) {
            auto* info = new CMOXCheckoutInfo();
            info->m_user = DevStr(held.user);
            info->m_version = DevStr(held.version);
            info->m_directory = DevStr(held.folder);
            info->m_computer = DevStr(held.computer);
            info->m_comments = DevStr(held.comment);
            info->m_date = DevTimeOf(held.when);
            if (held.exclusive) info->m_flags |= CMOXCheckoutInfo::kFlagExclusive;
            record->AddCheckoutInfo(info);
        }
        // Asked for the branch's own reading: the file's history there too,
        // oldest first, as the file history shows it.
        if (ask->m_branchLocationFetch == 1) {
            auto events = DevFileEvents(mainline, branch);
            auto found = events.find(DevRepository::Fold(spelled));
            auto* list = new CMOXEventList();
            if (found != events.end())
                for (std::unique_ptr<CMOXEvent>& event : found->second) list->AddMOXEventToList(event.release(), false);
            record->SetEventList(list);
            // The branch's own versions follow those it saw from its parent.
            const std::vector<DevFileVersion> own = model.BranchOwnVersions(branch, spelled);
            for (const DevFileVersion& v : own)
                if (!record->GetVersions().FetchMOXVersionInfoForLocalVersion(DevStr(v.version)))
                    record->GetVersions().AddVersionInfoToList(
                        DevStr(v.version), DevStr(v.version), static_cast<uint32_t>(record->GetVersions().GetCount() + 1),
                        DevTimeOf(v.checkin), 0, CZQString(), CMOXVersionInfo::kNoID, CZQString(),
                        CMOXVersionInfo::kNoID, initial);
        }
        response.SetFile(record);
    }
    // The mainline is spelled as its root repository, a branch as it was
    // named when made.
    if (DevRepository::Fold(branch) == DevRepository::Fold(mainline))
        branch = spelled.substr(0, spelled.find('/'));
    else
        branch = model.BranchSpelling(branch);
    response.m_repositoryPath = DevStr(spelled);
    response.m_branch = DevStr(branch);
    // A file answers with its repository's working directory.
    response.m_workingDirectory = DevStr(model.WorkingDir(c.m_user, branch, repos.empty() ? location : spelled));
    c.Reply(request, response);
}

void RegisterLocalCmdHandlers(DevServer& server) {
    server.Register(CMOXRequestGetBaseRepositoryList::kType, true, HandleBaseRepositoryList);
    server.Register(CMOXRequestProperty::kType, true, HandleProperty);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterLocalCmdHandlers);
