// The cache manager's writes (each drops the categories it changed), the
// comment rules, the built-in code review filters and the risk analysis
// helpers.
#include <QMessageBox>

#include "comms/MOXItemChanges.h"
#include "comms/MOXUserChanges.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "records/CMOXAnalyzeRiskFileList.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXRule.h"
#include "records/CMOXZQDatabaseConfiguration.h"

namespace {

using Cache = CMOXClientCache;

}  // namespace

uint8_t CMOXClientCacheManager::DropOnSuccess(uint8_t status, std::initializer_list<int> categories) {
    if (status == CMOXCommsStatus::kOK)
        for (int slot : categories) m_cache.DropSlot(slot);
    return status;
}

uint8_t CMOXClientCacheManager::AddBaseRepository(CZQString& mainline, bool existing, const CZQString& connection,
                                                  const CZQString& location, const CZQString& comment,
                                                  CMOXCustomFieldList** customFields, CMOXStateList** states,
                                                  CMOXWorkflowList** workflows, bool caseSensitive,
                                                  CMOXProgressTarget* progress) {
    const uint8_t status = m_comms.AddBaseRepository(mainline, existing, connection, location, comment, customFields,
                                                     states, workflows, caseSensitive, progress);
    m_cache.DropSlot(Cache::kMainlineSlot);
    m_cache.DropSlot(Cache::kSecuritySlot);
    return status;
}

uint8_t CMOXClientCacheManager::ExportRepositoryToMainline(const CZQString& destinationMainline,
                                                           const CZQString& destinationRepository,
                                                           const CZQString& sourceMainline,
                                                           const CZQString& sourceRepository,
                                                           const CZQString& comment, uint32_t connectionId,
                                                           CMOXProgressTarget* progress) {
    const uint8_t status = m_comms.ExportRepositoryToMainline(destinationMainline, destinationRepository,
                                                              sourceMainline, sourceRepository, comment, connectionId,
                                                              progress);
    if (connectionId == 0xFFFFFFFFu) return status;
    return DropOnSuccess(status, {Cache::kMainlineSlot, Cache::kSecuritySlot});
}

uint8_t CMOXClientCacheManager::DestroyMainline(uint32_t connectionId, const CZQString& mainline,
                                                CMOXProgressTarget* progress) {
    return DropOnSuccess(m_comms.DestroyMainline(connectionId, mainline, progress), {Cache::kMainlineSlot});
}

uint8_t CMOXClientCacheManager::RemoveBaseRepo(const CZQString& mainline, const CZQString& comment) {
    return DropOnSuccess(m_comms.RemoveBaseRepo(mainline, comment), {Cache::kMainlineSlot});
}

uint8_t CMOXClientCacheManager::EditBranchTemplate(const CZQString& mainline, const CZQString& branch,
                                                   uint32_t branchId, const CZQString& rootPath,
                                                   const CMOXBranchTemplate* branchTemplate) {
    const uint8_t status = DropOnSuccess(m_comms.EditBranchTemplate(mainline, branch, branchId, rootPath, branchTemplate),
                                         {Cache::kMainlineSlot});
    if (status == CMOXCommsStatus::kOK && m_branchStructure) m_branchStructure->RefreshMainline(mainline);
    return status;
}

uint8_t CMOXClientCacheManager::SetBranchProperties(const CZQString& mainline, const CZQString& branch,
                                                    uint32_t securityLevel, uint32_t securityMode,
                                                    bool securityChanged, const CMOXMainlineOptions* options,
                                                    bool optionsChanged) {
    const uint8_t status = m_comms.SetBranchProperties(mainline, branch, securityLevel, securityMode, securityChanged,
                                                       options, optionsChanged);
    return optionsChanged ? DropOnSuccess(status, {Cache::kMainlineOptionsSlot}) : status;
}

uint8_t CMOXClientCacheManager::SetSecurityGroupInfo(CMOXRequestSetSecGroupInfo& request) {
    return DropOnSuccess(m_comms.SetSecurityGroupInfo(request), {Cache::kSecuritySlot});
}

CMOXResult CMOXClientCacheManager::SetSecurityGroupMembers(const CZQString& groupName,
                                                           const CZQStringList& usersToAdd,
                                                           const CZQStringList& usersToRemove) {
    const CMOXResult result = MOXSetSecurityGroupMembers(m_comms, groupName, usersToAdd, usersToRemove);
    DropOnSuccess(result.status, {Cache::kSecuritySlot});
    return result;
}

uint8_t CMOXClientCacheManager::RemoveSecurityGroup(const CZQString& groupName) {
    return DropOnSuccess(m_comms.RemoveSecurityGroup(groupName), {Cache::kSecuritySlot});
}

uint8_t CMOXClientCacheManager::DuplicateSecurityGroup(uint32_t groupId) {
    return DropOnSuccess(m_comms.DuplicateSecurityGroup(groupId), {Cache::kSecuritySlot});
}

uint8_t CMOXClientCacheManager::RefreshSecurityGroup(CMOXSecurityGroup* group) {
    CVRDateTime when = m_cache.GetStamp(Cache::kSecurityGroupsSlot);
    return DropOnSuccess(m_comms.RefreshSecurityGroup(group, when), {Cache::kSecurityGroupsSlot});
}

uint8_t CMOXClientCacheManager::RemoveUser(const CZQString& userName) {
    return DropOnSuccess(m_comms.RemoveUser(userName), {Cache::kUsersSlot});
}

uint8_t CMOXClientCacheManager::SetServerOptions(const CMOXOptions* options) {
    return DropOnSuccess(m_comms.SetServerOptions(options), {Cache::kServerOptionsSlot});
}

uint8_t CMOXClientCacheManager::AddNamedFilter(const CMOXNamedFilter* filter) {
    return DropOnSuccess(m_comms.AddNamedFilter(filter), {Cache::kNamedFiltersSlot});
}

uint8_t CMOXClientCacheManager::ChangeNamedFilter(const CMOXNamedFilter* filter) {
    return DropOnSuccess(m_comms.ChangeNamedFilter(filter), {Cache::kNamedFiltersSlot});
}

uint8_t CMOXClientCacheManager::DeleteNamedFilters(const CAdvDynamicArray& filterIds) {
    return DropOnSuccess(m_comms.DeleteNamedFilters(filterIds), {Cache::kNamedFiltersSlot});
}

uint8_t CMOXClientCacheManager::ChangeCustomFieldDefinition(const CMOXCustomField* field, bool isNew) {
    return DropOnSuccess(m_comms.ChangeCustomFieldDefinition(field, isNew), {Cache::kCustomFieldsSlot});
}

uint8_t CMOXClientCacheManager::SetCustomFieldDeleted(const CAdvDynamicArray& fieldIds, bool deleted) {
    return DropOnSuccess(m_comms.SetCustomFieldDeleted(fieldIds, deleted), {Cache::kCustomFieldsSlot});
}

uint8_t CMOXClientCacheManager::SetCustomFieldDefinitionsOrder(const CMOXCustomFieldList* definitions) {
    return DropOnSuccess(m_comms.SetCustomFieldDefinitionsOrder(definitions), {Cache::kCustomFieldsSlot});
}

uint8_t CMOXClientCacheManager::ChangeState(const CMOXState* state, bool isNew) {
    return DropOnSuccess(m_comms.ChangeState(state, isNew), {Cache::kWorkflowsSlot});
}

uint8_t CMOXClientCacheManager::ChangeWorkflow(const CMOXWorkflow* workflow, bool isNew) {
    return DropOnSuccess(m_comms.ChangeWorkflow(workflow, isNew), {Cache::kWorkflowsSlot});
}

uint8_t CMOXClientCacheManager::DeleteState(uint32_t stateId, bool currentlyDeleted) {
    return DropOnSuccess(m_comms.DeleteState(stateId, currentlyDeleted), {Cache::kWorkflowsSlot});
}

uint8_t CMOXClientCacheManager::DeleteWorkflow(uint32_t workflowId) {
    return DropOnSuccess(m_comms.DeleteWorkflow(workflowId), {Cache::kWorkflowsSlot});
}

uint8_t CMOXClientCacheManager::SetDefaultWorkflow(uint32_t workflowId) {
    return DropOnSuccess(m_comms.SetDefaultWorkflow(workflowId), {Cache::kWorkflowsSlot});
}

uint8_t CMOXClientCacheManager::AddDeleteResolvedCustomFieldStateWorkflows(const CZQString& mainline,
                                                                           CMOXCustomFieldList* fields,
                                                                           CMOXStateList* states,
                                                                           CMOXWorkflowList* workflows, bool owned) {
    return DropOnSuccess(m_comms.AddDeleteResolvedCustomFieldStateWorkflows(mainline, fields, states, workflows, owned),
                         {Cache::kCustomFieldsSlot, Cache::kWorkflowsSlot});
}

uint8_t CMOXClientCacheManager::GetWorkingDirectories(CMOXWorkingDirList*& folders, CMOXBranchList*& branches) {
    const uint8_t status = m_comms.GetWorkingDirectories(folders, branches);
    if (status == CMOXCommsStatus::kOK) m_cache.FreeWorkingDirectoryCache();
    return status;
}

uint8_t CMOXClientCacheManager::SetWorkingDirectory(QWidget* parent, const CZQString& branch,
                                                    const CZQString& repository, const CZQString& localFolder,
                                                    bool sendEmptyFolder, bool recursive, bool forThisComputer,
                                                    uint32_t conflictResolution, bool createWithoutAsking) {
    CMOXFolderQuestions questions;
    questions.ask = [parent](const CZQString& question) {
        CVRMessageBox box(question, parent, g_ppixmapSetWorkingDirectory, CVRMessageBox::MBYes, CVRMessageBox::MBNo,
                          CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone,
                          CVRMessageBox::MBNone, 2);
        return box.exec() == CVRMessageBox::MBYes;
    };
    questions.tell = [parent](const CZQString& error) { VRMessageBox(error, parent, QMessageBox::Warning); };
    const uint8_t status =
        m_comms.SetWorkingDirectory(questions, branch, repository, localFolder, sendEmptyFolder, recursive,
                                    forThisComputer, conflictResolution, createWithoutAsking);
    if (status == CMOXCommsStatus::kOK) m_cache.FreeWorkingDirectoryCache();
    return status;
}

uint8_t CMOXClientCacheManager::RemoveWorkingDirectory(const CZQString& repository, uint32_t branchId,
                                                       const CZQString* computer) {
    const uint8_t status = m_comms.RemoveWorkingDirectory(repository, branchId, computer);
    const bool thisComputer =
        !computer || computer->Compare(CMOXConnectionParameters::From(m_comms).clientDescription) == 0;
    if (status == CMOXCommsStatus::kOK && thisComputer) m_cache.FreeWorkingDirectoryCache();
    return status;
}


CMOXResult CMOXClientCacheManager::SetCustomFieldValuesBulk(const CZQString& branch, const CZQStringList& items,
                                                            bool repository, bool recursive,
                                                            const CMOXBulkCustomFieldValueList& values,
                                                            CMOXProgressTarget* progress) {
    return MOXSetCustomFieldValuesBulk(m_comms, branch, items, repository, recursive, values, progress);
}

uint8_t CMOXClientCacheManager::SetCustomFieldValues(const CZQString& branch, const CZQString& filePath,
                                                     const CMOXCustomFieldValueList* values) {
    return m_comms.SetCustomFieldValues(CZQString(branch), CZQString(filePath), values);
}

uint8_t CMOXClientCacheManager::RefreshUser(CMOXUserDetail* user) { return m_comms.RefreshUser(user); }

uint8_t CMOXClientCacheManager::GetUserList(CMOXUserDetailList*& users) { return m_comms.GetUserList(users); }

uint8_t CMOXClientCacheManager::GetRepositoryHistory(const CZQString& mainline, const CZQString& branch,
                                                     uint32_t repositoryId, const CVRDateTime& earliest,
                                                     bool includeFileEvents, bool recursive,
                                                     CMOXEventContainerList*& containers, uint32_t recordCursor,
                                                     uint32_t secondCursor, CVRDateTime& rangeStart, bool& more) {
    return m_comms.GetRepositoryHistory(mainline, branch, repositoryId, earliest, includeFileEvents, recursive,
                                        containers, recordCursor, secondCursor, rangeStart, more);
}

// ---- comment rules ----

int16_t CMOXClientCacheManager::MinimumCommentLength(const CMOXMainlineOptions& options,
                                                     VerifyCommentLengthOption option) {
    using Getter = int16_t (CMOXMainlineOptions::*)() const;
    static const Getter kGetters[] = {
        nullptr,
        &CMOXMainlineOptions::GetMinCommentLengthForCheckin,
        &CMOXMainlineOptions::GetMinCommentLengthForAdd,
        &CMOXMainlineOptions::GetMinCommentLengthForRename,
        &CMOXMainlineOptions::GetMinCommentLengthForMove,
        &CMOXMainlineOptions::GetMinCommentLengthForShare,
        &CMOXMainlineOptions::GetMinCommentLengthForRemove,
        &CMOXMainlineOptions::GetMinCommentLengthForRestore,
        &CMOXMainlineOptions::GetMinCommentLengthForPromoteRebase,
        &CMOXMainlineOptions::GetMinCommentLengthForDuplicateChanges,
        &CMOXMainlineOptions::GetMinCommentLengthForLabel,
        &CMOXMainlineOptions::GetMinCommentLengthForStateChange,
        &CMOXMainlineOptions::GetMinCommentLengthForBranchActions,
        &CMOXMainlineOptions::GetMinCommentLengthForCodeReviewNotes,
        &CMOXMainlineOptions::GetMinCommentLengthForCodeReviewComments,
    };
    constexpr int kLast = static_cast<int>(sizeof(kGetters) / sizeof(kGetters[0])) - 1;
    if (option < 1 || option > kLast) return 0;
    return (options.*kGetters[option])();
}

bool CMOXClientCacheManager::VerifyAndReportRequiredComments(const char* comment, QWidget* parent,
                                                             const CZQString& mainline,
                                                             VerifyCommentLengthOption option) {
    CZQString text(comment ? comment : "");
    text.TrimRightAscii(" ");
    const std::shared_ptr<CMOXMainlineOptions> options = GetMainlineOptions(mainline, true, nullptr);
    if (!options) return false;
    const int minimum = MinimumCommentLength(*options, option);
    const int length = static_cast<int>(text.GetCharLength());
    bool passes = true;
    if (length < minimum) {
        CZQString message;
        if (minimum < 2)
            message = "Comment required.";
        else
            message.SafeFormat("Comments must be at least %d characters long.", minimum);
        VRMessageBox(message, parent, QMessageBox::NoIcon);
        passes = false;
    }
    if (length > static_cast<int>(kMaxCommentLength)) {
        CZQString message;
        message.SafeFormat("Comments must be less than %d characters long.", static_cast<int>(kMaxCommentLength) + 1);
        VRMessageBox(message, parent, QMessageBox::NoIcon);
        passes = false;
    }
    return passes;
}

// ---- built-in code review filters ----

namespace {

constexpr uint32_t kStatusField = 4;
constexpr uint32_t kAuthorField = 5;
constexpr uint32_t kReviewerField = 6;
constexpr uint32_t kAwaitingReviewByField = 8;
// Review and file statuses.
constexpr uint32_t kWorkInProgress = 1;
constexpr uint32_t kAwaitingReview = 2;
constexpr uint32_t kNeedsAttention = 3;
constexpr uint32_t kApproved = 4;
constexpr int16_t kIsOneOf = 0;
constexpr int16_t kIsNotOneOf = 1;

CMOXRule* StatusRule(int16_t notWord, std::initializer_list<uint32_t> statuses, bool anyValue = false) {
    auto* rule = new CMOXRecordIDListRule(kStatusField);
    rule->m_category = CMOXRule::kCategoryCodeReview;
    for (uint32_t status : statuses) rule->m_ids.AddUInt32(status);
    rule->m_modifier = notWord;
    rule->m_allItems = anyValue ? 1 : 0;
    return rule;
}

CMOXRule* CurrentUserRule(uint32_t field) {
    auto* rule = new CMOXUserRule(field);
    rule->m_category = CMOXRule::kCategoryCodeReview;
    rule->m_currentUser = 1;
    return rule;
}

CMOXAdvancedListRule* Group(uint32_t ruleId, int32_t op) {
    auto* group = new CMOXAdvancedListRule();
    group->SetDBRecordID(ruleId);
    group->m_category = CMOXRule::kCategoryCodeReview;
    group->m_operator = op;
    return group;
}

// A public filter with its record id, name and rules, appended unsorted.
void Append(CMOXNamedFilterList& list, uint32_t recordId, const char* name, std::initializer_list<CMOXRule*> rules) {
    auto* filter = new CMOXNamedFilter();
    filter->SetDBRecordID(recordId);
    filter->m_name = CZQString(name);
    for (CMOXRule* rule : rules) filter->Rules().AddRule(rule);
    list.AddMOXNamedFilterToList(filter, false);
}

CMOXNamedFilterList* BuildReviewFilters() {
    auto* list = new CMOXNamedFilterList();
    CMOXAdvancedListRule* mine = Group(2, CMOXAdvancedListRule::kOr);
    CMOXAdvancedListRule* authored = Group(1, CMOXAdvancedListRule::kAnd);
    authored->AddRule(StatusRule(kIsOneOf, {kWorkInProgress, kNeedsAttention}));
    authored->AddRule(CurrentUserRule(kAuthorField));
    mine->AddRule(authored);
    mine->AddRule(CurrentUserRule(kAwaitingReviewByField));
    Append(*list, 5, "Reviews requiring my action", {mine});
    Append(*list, 1, "Unapproved reviews I am an author for",
           {CurrentUserRule(kAuthorField), StatusRule(kIsNotOneOf, {kApproved})});
    Append(*list, 2, "Unapproved reviews I am a reviewer for",
           {CurrentUserRule(kReviewerField), StatusRule(kIsNotOneOf, {kApproved})});
    Append(*list, 3, "All unapproved reviews", {StatusRule(kIsNotOneOf, {kApproved})});
    Append(*list, 4, "All approved reviews", {StatusRule(kIsOneOf, {kApproved})});
    Append(*list, 6, "All reviews",
           {StatusRule(kIsOneOf, {kWorkInProgress, kNeedsAttention, kAwaitingReview, kApproved}, true)});
    return list;
}

CMOXNamedFilterList* BuildReviewFileFilters() {
    auto* list = new CMOXNamedFilterList();
    Append(*list, 1, "All unapproved files", {StatusRule(kIsNotOneOf, {kApproved})});
    Append(*list, 2, "Files needing attention", {StatusRule(kIsOneOf, {kNeedsAttention})});
    Append(*list, 3, "Files I need to review", {CurrentUserRule(kReviewerField)});
    return list;
}

void BuildBuiltInFilters(CMOXClientCache& cache) {
    if (cache.GetBuiltInReviewFilters() && cache.GetBuiltInReviewFileFilters()) return;
    cache.SetBuiltInReviewFilters(BuildReviewFilters(), BuildReviewFileFilters());
}

}  // namespace

std::shared_ptr<CMOXNamedFilterList> CMOXClientCacheManager::GetCodeReviewFilterList() {
    BuildBuiltInFilters(m_cache);
    return m_cache.GetBuiltInReviewFilters();
}

std::shared_ptr<CMOXNamedFilterList> CMOXClientCacheManager::GetCodeReviewFileFilterList() {
    BuildBuiltInFilters(m_cache);
    return m_cache.GetBuiltInReviewFileFilters();
}

// ---- risk analysis and tracker filters ----

uint8_t CMOXClientCacheManager::AnalyzeRisk(CMOXAnalyzeRiskFileList*& files, const CZQString& branch,
                                            const CZQString& repository, const CMOXNamedFilter* filter,
                                            const CVRDateTime& since, bool expandedHistory, int32_t trackerKind,
                                            const CMOXZQDatabaseConfiguration& connection, uint32_t issueFilterId,
                                            const CZQString& externalConnection, const CZQString& externalFilter,
                                            CMOXProgressTarget* progress) {
    CZQString user, password;
    if (trackerKind == 2) {
        GetExternalIssueUsername(user);
        GetExternalIssuePassword(password);
    } else if (trackerKind == 1) {
        GetBrindelUsername(user, false);
        GetBrindelPassword(password, false);
    }
    return m_comms.AnalyzeRisk(files, branch, repository, filter, since, expandedHistory, trackerKind, user, password,
                               connection, issueFilterId, externalConnection, externalFilter, progress);
}

uint8_t CMOXClientCacheManager::GetUnscorredAnalyzeRiskFileList(CMOXAnalyzeRiskFileList*& files,
                                                                const CZQString& branch, const CZQString& repository,
                                                                const CMOXNamedFilter& filter) {
    files = nullptr;
    CMOXFileList* list = nullptr;
    const uint8_t status = m_comms.GetFilteredFileList(list, branch, repository, filter);
    std::unique_ptr<CMOXFileList> owned(list);
    if (status == CMOXCommsStatus::kOK && owned) {
        files = new CMOXAnalyzeRiskFileList();
        files->AddObjectsFromFileList(owned.get());
    }
    return status;
}

uint8_t CMOXClientCacheManager::GetBrindelDefectFilterList(CMOXZQDefectFilterList*& filters,
                                                           const CMOXZQDatabaseConfiguration& connection,
                                                           CZQString& errorText) {
    delete filters;
    filters = nullptr;
    CZQString user, password;
    GetBrindelUsername(user, false);
    GetBrindelPassword(password, false);
    const CMOXResult result = m_comms.ResultOf(m_comms.GetBrindelDefectFilterList(filters, user, password, connection));
    if (!result.Ok()) errorText = result.text;
    return result.status;
}
