// The exported queries of libtmoxapi: a file's check-outs, properties and
// share, and a repository's properties (see tmoxapi.h).
#include <cstring>

#include "api/CMOXAPIApp.h"
#include "api/CMOXAPICall.h"
#include "api/CMOXAPIQueryCommands.h"
#include "api/CMOXAPIRecords.h"
#include "api/tmoxapi.h"

using MOXAPICall::Text;

namespace {

// The shape of the property queries: the common checks on repository, file
// (when given) and branch, then the extra checks, the property command on
// item and convert(command) after a successful run; the cookie is renewed
// after a run.
template <class ExtraChecks, class Convert>
int QueryProperty(TMOXContext* context, const CZQString& branch, const CZQString& repository,
                  const CZQString* file, ExtraChecks extraChecks, Convert convert) {
    MOXAPICall::Checks checks;
    MOXAPICall::CheckCommon(checks, repository, file, branch);
    if (!checks.Failed()) extraChecks(checks);
    if (checks.Failed()) return checks.Code();
    CMOXAPIProperty command;
    command.SetArgs(context, file ? *file : CZQString(), branch, repository);
    int code = MOXAPICall::Run(command);
    if (code == 0) code = convert(command);
    MOXAPICall::UpdateCookie(context);
    return code;
}

bool IsShared(const CRepositoryFile& file) {
    return (file.m_fileFlags & (CRepositoryFile::kFlagShare | CRepositoryFile::kFlagShareBase)) != 0;
}

}  // namespace

extern "C" {

int tmox_file_checkout_info(TMOXContext* context, const char* repository, const char* fileName,
                            CheckoutInfo*** infos, int* count) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString file = Text(fileName);
    return QueryProperty(
        context, Text(context->branch), Text(repository), &file,
        [&](MOXAPICall::Checks& checks) {
            checks.Require(infos, "Check out info parameter not defined.");
            checks.Require(count, "Number of check out infos parameter not defined.");
        },
        [&](CMOXAPIProperty& command) { return GetFileCheckoutInfo(command.File(), infos, count); });
}

int tmox_file_properties(TMOXContext* context, const char* repository, const char* fileName, TMOXFile* file) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString branch = MOXAPICall::BranchOrMainline(*context);
    const CZQString repo = Text(repository), name = Text(fileName);
    return QueryProperty(
        context, branch, repo, &name,
        [&](MOXAPICall::Checks& checks) { checks.Require(file, "File properties parameter not defined."); },
        [&](CMOXAPIProperty& command) {
            const CRepositoryFile* found = command.File();
            if (!found) return 0;
            CZQString state;
            command.GetStateName(found->m_stateID, state);
            TMOXFile* record = file;
            return SetFileProperties(&record, branch, repo, name, found->m_lastModified, found->m_lastCheckin,
                                     found->m_size, found->m_keywordExpansion, IsShared(*found),
                                     MOXAPIRecords::VersionNumber(found->m_currentVersion), found->m_fileType,
                                     state, command.GetCustomFieldDefinitions(), found->GetCustomFieldValues());
        });
}

int tmox_file_share_info(TMOXContext* context, const char* repository, const char* fileName, ShareInfo* info) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString file = Text(fileName);
    return QueryProperty(
        context, Text(context->branch), Text(repository), &file,
        // The record is written through: a null one is refused.
        [&](MOXAPICall::Checks& checks) { checks.Require(info, kAPIInvalidParameterText); },
        [&](CMOXAPIProperty& command) {
            std::memset(info, 0, sizeof *info);
            return GetFileShareInfo(command.File(), info);
        });
}

int tmox_repo_properties(TMOXContext* context, const char* repository, TMOXRepo* repo) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString branch = Text(context->branch), path = Text(repository);
    return QueryProperty(
        context, branch, path, nullptr,
        [&](MOXAPICall::Checks& checks) { checks.Require(repo, "File properties parameter not defined."); },
        [&](CMOXAPIProperty& command) {
            const CRepositoryObj* found = command.Repository();
            if (!found) return 0;
            const auto files = static_cast<int32_t>(found->GetFiles().GetCount());
            const auto subrepositories = static_cast<int32_t>(found->GetSubRepositories().GetCount());
            TMOXRepo* record = repo;
            return SetRepoProperties(
                &record, branch, path, found->m_notes, files,
                files - static_cast<int32_t>(found->GetNonDeletedRepositoryFileCount(false)), subrepositories,
                subrepositories - static_cast<int32_t>(found->GetNonDeletedSubRepositoryCount()));
        });
}

}  // extern "C"
