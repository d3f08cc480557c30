// The exported queries of libtmoxapi: a file's check-outs, properties and
// share, a repository's properties, files and subrepositories, the
// mainlines and file searches (see tmoxapi.h).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "api/CMOXAPIApp.h"
#include "api/CMOXAPICall.h"
#include "api/CMOXAPIQueryCommands.h"
#include "api/CMOXAPIRecords.h"
#include "api/CMOXAPIRootRepository.h"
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
    // The context must have been validated by the caller; this helper uses it just for the cookie.
    // The exported queries do so before they read the branch.
    MOXAPICall::Checks checks;
    MOXAPICall::CheckCommon(checks, repository, file, branch);
    // The output pointers are checked last, so a bad repository, file or branch is reported ahead
    // of a null output.
    if (!checks.Failed()) extraChecks(checks);
    // convert may write through the caller's pointers because a null one, refused by extraChecks,
    // has already ended the call here.
    if (checks.Failed()) return checks.Code();
    CMOXAPIProperty command;
    // Without a file an empty name is passed, and the command is then about the repository itself;
    // tmox_repo_properties uses it this way and reads Repository() instead of File().
    command.SetArgs(context, file ? *file : CZQString(), branch, repository);
    int code = MOXAPICall::Run(command);
    // convert runs only after a successful run, and its result replaces the status, so a failure
    // while filling the records reaches the caller.
    if (code == 0) code = convert(command);
    MOXAPICall::UpdateCookie(context);
    return code;
}

bool IsShared(const CRepositoryFile& file) {
    // Either bit is enough: a file counts as shared both when it is a share and when it is the
    // base of one.
    return (file.m_fileFlags & (CRepositoryFile::kFlagShare | CRepositoryFile::kFlagShareBase)) != 0;
}

bool IsListedFile(const CMOXFileListObj* entry) {
    // The null test comes first, so a missing entry is dropped instead of being read.
    // Subrepositories in the same listing are dropped by IsFile().
    return entry && entry->IsFile() && (entry->m_flags & CMOXFileListObj::kFlagRemoved) == 0;
}

// The files of a listing that are not removed, in listing order, as
// 112-byte records.
int FillFileList(const CMOXAPILs& command, const CZQString& branch, TMOXFile*** files, int* count) {
    const CMOXFileList* list = command.Files();
    // The entries are filtered into a vector first because FillResultList needs the final number
    // before the records are made. The pointers refer to entries reached through the command,
    // which must outlive this function.
    std::vector<const CMOXFileListObj*> kept;
    // Listing positions run from 1 to GetCount() inclusive. A null list ends the loop before
    // GetCount() is called and leads to a result of size 0.
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i);
        if (IsListedFile(entry)) kept.push_back(entry);
    }
    return MOXAPIRecords::FillResultList(
        static_cast<uint32_t>(kept.size()), files, count, [&](uint32_t i, TMOXFile** record) {
            const CMOXFileListObj& entry = *kept[i];
            // The same rule as in IsShared, but with the flag bits of the listing entry, which is
            // a different type with its own constants.
            const bool shared =
                (entry.m_flags & (CMOXFileListObj::kFlagShared | CMOXFileListObj::kFlagShareBase)) != 0;
            CZQString state;
            // The entry carries just the ID of its state; the command turns it into the name that
            // goes into the record.
            command.GetStateName(entry.m_stateID, state);
            // The path comes from the entry, not from the request, since a search can find files
            // in different repositories. The 0 after the size sits where tmox_file_properties
            // passes the file's keyword expansion; the listing form does not report it.
            return SetFileProperties(record, branch, entry.m_repositoryPath, entry.m_name,
                                     entry.m_lastModified, entry.m_lastCheckin, entry.m_size, 0, shared,
                                     MOXAPIRecords::VersionNumber(entry.m_version), entry.m_fileType, state,
                                     command.GetCustomFieldDefinitions(), entry.GetCustomFieldValues());
        });
}

// The search below the root repository of the context's branch.
int SearchForFilesGeneric(TMOXContext* context, const CZQString& pattern, TMOXFile*** files, int* count,
                          bool regularExpression, const CZQString& checkoutUser, const CZQString& label) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    char* found = nullptr;
    // The status is not tested here. found keeps its null when nothing comes back, and the
    // resulting root goes through the common checks like any other repository name.
    tmox_list_root_repo_with_id(context, &found, nullptr);
    const CZQString root = Text(found);
    std::free(found);
    const CZQString branch = Text(context->branch);
    MOXAPICall::Checks checks;
    // The pattern takes the file slot of the common checks, so an empty pattern is treated like a
    // missing file name.
    MOXAPICall::CheckCommon(checks, root, &pattern, branch);
    if (!checks.Failed()) {
        checks.Require(count, "Number of file properties parameter not defined.");
        checks.Require(files, "File properties list not defined.");
    }
    if (checks.Failed()) return checks.Code();
    CMOXAPILs command;
    // User and label narrow the result when they are filled; the searches by name and by
    // expression pass both empty. The flag before regularExpression is true here and false in the
    // plain listings further down.
    command.SetArgs(context, branch, root, pattern, true, regularExpression, checkoutUser, label);
    int code = MOXAPICall::Run(command);
    if (code == 0) code = FillFileList(command, branch, files, count);
    MOXAPICall::UpdateCookie(context);
    return code;
}

// The history of one file, its events kept as the command selects them.
int GetHistoryGeneric(TMOXContext* context, const char* repository, const char* fileName,
                      int includeCustomFieldChanges, int includeStateChanges, TMOXFileAction action,
                      int64_t from, int64_t to, int fromVersion, int toVersion, FileHistoryItem*** items,
                      int* count) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString branch = Text(context->branch), repo = Text(repository), file = Text(fileName);
    MOXAPICall::Checks checks;
    MOXAPICall::CheckCommon(checks, repo, &file, branch);
    // The results are written through: null pointers are refused.
    if (!checks.Failed() && (!items || !count)) checks.Require(nullptr, kAPIInvalidParameterText);
    if (checks.Failed()) return checks.Code();
    // Turns a bound into a date. -1 means no bound and gives a date that was never set, while 0 is
    // a real time and is converted.
    auto date = [](int64_t seconds) {
        CVRDateTime out;
        // The comparison is made on the 64-bit value before the cast, so the test for -1 does not
        // depend on the width of long.
        if (seconds != -1) out.SetDateTimeFromSeconds(static_cast<long>(seconds));
        return out;
    };
    // A lower bound of -1 becomes the word "scratch", other numbers their decimal text: 3 gives
    // "3".
    const CZQString fromText =
        fromVersion == -1 ? CZQString("scratch") : Text(std::to_string(fromVersion).c_str());
    // The upper bound uses "current" for -1. A call with fromVersion 2 and toVersion -1 therefore
    // asks for the range from "2" to "current".
    const CZQString toText = toVersion == -1 ? CZQString("current") : Text(std::to_string(toVersion).c_str());
    CMOXAPIHistory command;
    // State changes come before custom field changes here, the reverse of this function's own
    // parameters. Both are flags, so a mix-up would compile and return the wrong kind of events.
    command.SetArgs(context, file, static_cast<int16_t>(action), branch, repo, includeStateChanges != 0,
                    includeCustomFieldChanges != 0, date(from), date(to), fromText, toText);
    int code = MOXAPICall::Run(command);
    if (code == 0 && command.Events()) {
        const auto& kept = *command.Events();
        code = MOXAPIRecords::FillResultList(static_cast<uint32_t>(kept.size()), items, count,
                                             [&](uint32_t i, FileHistoryItem** record) {
                                                 // The events are held by smart pointers inside the
                                                 // command. The record is made from a borrowed
                                                 // pointer, so command must stay alive until the list
                                                 // is filled.
                                                 return SetHistoryItemProperties(kept[i].get(), record);
                                             });
    }
    MOXAPICall::UpdateCookie(context);
    return code;
}

// The user and label searches check their text before the context.
int SearchWithRequiredText(TMOXContext* context, const char* text, const char* failText, TMOXFile*** files,
                           int* count, bool byUser) {
    // The text is converted once and serves both the emptiness test and the filter.
    const CZQString required = Text(text);
    if (required.IsEmpty()) {
        // Setting the text replaces what an earlier call left behind, so this path needs no
        // clearing. The context has not been looked at yet and the cookie is not renewed.
        CMOXAPIApp::Instance().SetLastError(failText);
        return -100;
    }
    // The pattern is fixed to "/" and exactly one filter is filled: the user when byUser is true,
    // otherwise the label. The root lookup and the remaining checks happen in the shared search.
    return SearchForFilesGeneric(context, CZQString("/"), files, count, false,
                                 byUser ? required : CZQString(), byUser ? CZQString() : required);
}

}  // namespace

extern "C" {

int tmox_file_checkout_info(TMOXContext* context, const char* repository, const char* fileName,
                            CheckoutInfo*** infos, int* count) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    // A named variable is needed because QueryProperty takes the file by address, and the address
    // has to stay valid until it returns.
    const CZQString file = Text(fileName);
    return QueryProperty(
        context, Text(context->branch), Text(repository), &file,
        [&](MOXAPICall::Checks& checks) {
            // Both outputs are required before the run, as GetFileCheckoutInfo receives them
            // without a further test in the callback.
            checks.Require(infos, "Check out info parameter not defined.");
            checks.Require(count, "Number of check out infos parameter not defined.");
        },
        [&](CMOXAPIProperty& command) { return GetFileCheckoutInfo(command.File(), infos, count); });
}

int tmox_file_properties(TMOXContext* context, const char* repository, const char* fileName, TMOXFile* file) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    // Other queries here read context->branch directly; this one falls back on the mainline. The
    // context is dereferenced for it, so the line must stay below the validation.
    const CZQString branch = MOXAPICall::BranchOrMainline(*context);
    const CZQString repo = Text(repository), name = Text(fileName);
    return QueryProperty(
        context, branch, repo, &name,
        [&](MOXAPICall::Checks& checks) { checks.Require(file, "File properties parameter not defined."); },
        [&](CMOXAPIProperty& command) {
            const CRepositoryFile* found = command.File();
            // A successful run without a file returns 0 and leaves the caller's record as it was.
            if (!found) return 0;
            CZQString state;
            command.GetStateName(found->m_stateID, state);
            // SetFileProperties takes a pointer to a record pointer, as the list forms need. A
            // local copy hands it the caller's own record, and a change to the pointer itself
            // would not leak out.
            TMOXFile* record = file;
            // Repository and name are the caller's own texts, not values read back from the file.
            // Unlike the listings, this form passes the real keyword expansion.
            return SetFileProperties(&record, branch, repo, name, found->m_lastModified, found->m_lastCheckin,
                                     found->m_size, found->m_keywordExpansion, IsShared(*found),
                                     MOXAPIRecords::VersionNumber(found->m_currentVersion), found->m_fileType,
                                     state, command.GetCustomFieldDefinitions(),
                                     found->GetCustomFieldValues());
        });
}

int tmox_file_share_info(TMOXContext* context, const char* repository, const char* fileName,
                         ShareInfo* info) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString file = Text(fileName);
    return QueryProperty(
        context, Text(context->branch), Text(repository), &file,
        // The record is written through: a null one is refused.
        [&](MOXAPICall::Checks& checks) { checks.Require(info, kAPIInvalidParameterText); },
        [&](CMOXAPIProperty& command) {
            // The whole record is zeroed first, so fields that GetFileShareInfo does not set read
            // as zero and not as stale data. This happens after a successful run, so a failed one
            // leaves the caller's record alone.
            std::memset(info, 0, sizeof *info);
            return GetFileShareInfo(command.File(), info);
        });
}

int tmox_repo_properties(TMOXContext* context, const char* repository, TMOXRepo* repo) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString branch = Text(context->branch), path = Text(repository);
    // The null file turns this into a query about the repository: the file check is skipped and
    // the command gets an empty name.
    return QueryProperty(
        context, branch, path, nullptr,
        [&](MOXAPICall::Checks& checks) { checks.Require(repo, "File properties parameter not defined."); },
        [&](CMOXAPIProperty& command) {
            const CRepositoryObj* found = command.Repository();
            if (!found) return 0;
            // This total includes the deleted files; the number of deleted ones is derived from it
            // below.
            const auto files = static_cast<int32_t>(found->GetFiles().GetCount());
            const auto subrepositories = static_cast<int32_t>(found->GetSubRepositories().GetCount());
            TMOXRepo* record = repo;
            // Total and deleted numbers are passed in pairs. With 10 files, 8 of them not deleted,
            // the record gets 10 and 10 - 8 = 2; subrepositories follow the same scheme.
            return SetRepoProperties(
                &record, branch, path, found->m_notes, files,
                files - static_cast<int32_t>(found->GetNonDeletedRepositoryFileCount(false)), subrepositories,
                subrepositories - static_cast<int32_t>(found->GetNonDeletedSubRepositoryCount()));
        });
}

int tmox_list_files_in_repo(TMOXContext* context, const char* repository, TMOXFile*** files, int* count) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString branch = Text(context->branch), path = Text(repository);
    MOXAPICall::Checks checks;
    MOXAPICall::CheckCommon(checks, path, nullptr, branch);
    // The outputs are checked after repository and branch, so that a wrong path is reported first.
    // FillFileList later writes through both pointers.
    if (!checks.Failed()) {
        checks.Require(count, "Number of file properties parameter not defined.");
        checks.Require(files, "File properties list not defined.");
    }
    if (checks.Failed()) return checks.Code();
    CMOXAPILs command;
    // The pattern "/" with empty user and label filters asks for the plain content of the
    // repository, without recursion into a search or a regular expression.
    command.SetArgs(context, branch, path, CZQString("/"), false, false, CZQString(), CZQString());
    int code = MOXAPICall::Run(command);
    if (code == 0) code = FillFileList(command, branch, files, count);
    MOXAPICall::UpdateCookie(context);
    return code;
}

int tmox_list_subrepos(TMOXContext* context, const char* repository, TMOXRepo*** repos, int* count) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    // A null pointer must not reach the std::string constructor, so it is replaced by an empty
    // text, which the common checks then judge.
    std::string trimmed = repository ? repository : "";
    // Leading slashes go first. When the text holds nothing but slashes, find_first_not_of gives
    // npos; min limits that to the size and the whole text is erased. "//a/b/" becomes "a/b/" here
    // and "a/b" after the trailing slashes are cut.
    trimmed.erase(0, std::min(trimmed.find_first_not_of('/'), trimmed.size()));
    // Backslashes are stripped in a second pass, after the slashes, so a path such as "/\a" ends
    // up as "a".
    trimmed.erase(0, std::min(trimmed.find_first_not_of('\\'), trimmed.size()));
    while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
    // The trimmed form is used from here on, both for the command and for the comparison that
    // leaves the repository itself out of its own list.
    const CZQString branch = Text(context->branch), path = Text(trimmed.c_str());
    MOXAPICall::Checks checks;
    MOXAPICall::CheckCommon(checks, path, nullptr, branch);
    if (!checks.Failed()) {
        checks.Require(count, "Number of subrepository properties parameter not defined.");
        checks.Require(repos, "Subrepository properties list not defined.");
    }
    if (checks.Failed()) return checks.Code();
    CMOXAPILs command;
    command.SetArgs(context, branch, path, CZQString("/"), false, false, CZQString(), CZQString());
    int code = MOXAPICall::Run(command);
    if (code != 0) {
        // The run has already recorded its message. It is copied, reworded and stored again, while
        // the status code stays as the run gave it.
        std::string text = CMOXAPIApp::Instance().LastError();
        static const std::string from = "Unable to find mainline", to = "Unable to find repository";
        // Each occurrence is replaced, and the search goes on behind the inserted text, so the
        // loop moves forward through the message and ends. "Unable to find mainline x" becomes
        // "Unable to find repository x".
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        CMOXAPIApp::Instance().SetLastError(text);
    } else {
        const CMOXFileList* list = command.Files();
        std::vector<const CMOXFileListObj*> kept;
        // The same 1-based walk as in FillFileList, with a null list giving an empty result.
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
            const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i);
            // Kept are repositories that are not removed and are not the requested one. The last
            // test needs the trimmed path: with a trailing slash still on it, the parent would not
            // match and would show up among its own children.
            if (entry && entry->IsRepository() && (entry->m_flags & CMOXFileListObj::kFlagRemoved) == 0 &&
                entry->m_repositoryPath.Compare(path, true) != 0)
                kept.push_back(entry);
        }
        code = MOXAPIRecords::FillResultList(
            static_cast<uint32_t>(kept.size()), repos, count, [&](uint32_t i, TMOXRepo** record) {
                // Notes are empty and the four numbers are -1, because the listing entry is not
                // asked for them. A 0 would read as an empty repository; tmox_repo_properties
                // gives the real numbers.
                return SetRepoProperties(record, branch, kept[i]->m_repositoryPath, CZQString(), -1, -1, -1,
                                         -1);
            });
    }
    MOXAPICall::UpdateCookie(context);
    return code;
}

int tmox_get_mainlines(TMOXContext* context, char*** names, int* count) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    // This shadow-free code is shared by the branches below, which all run on to the cookie
    // renewal instead of returning early.
    int code = 0;
    // The outputs are tested by hand, since the call has no repository or branch for the common
    // checks. A refusal skips the run, but the cookie is still renewed.
    if (!names || !count) {
        CMOXAPIApp::Instance().SetLastError(kAPIInvalidParameterText);
        code = -100;
    } else {
        CMOXAPILsbaserepository command;
        command.SetArgs(context);
        code = MOXAPICall::Run(command);
        if (code == 0) {
            // The names are borrowed from the command, so they are copied for the caller while
            // command is in scope.
            const std::vector<CZQString>& kept = command.Names();
            *count = static_cast<int>(kept.size());
            *names = static_cast<char**>(std::calloc(kept.size(), sizeof(char*)));
            // calloc may return null for a size of zero, so a null array counts as a failure only
            // when there are names to store. With no names the call succeeds with a count of 0.
            if (!*names && !kept.empty()) code = MOXAPIRecords::kMallocFailed;
            // The loop stops at the first copy that fails. As calloc zeroed the array, the slots
            // behind it are null: with three names and a failure on the second, the array holds
            // one text and two null pointers.
            for (size_t i = 0; code == 0 && i < kept.size(); ++i) {
                (*names)[i] = MOXAPIRecords::CopyText(kept[i]);
                if (!(*names)[i]) code = MOXAPIRecords::kMallocFailed;
            }
        }
    }
    MOXAPICall::UpdateCookie(context);
    return code;
}

int tmox_file_history(TMOXContext* context, const char* repository, const char* fileName,
                      int includeStateChanges, int includeCustomFieldChanges, TMOXFileAction action,
                      FileHistoryItem*** items, int* count) {
    // The two include flags change places, because the helper takes custom field changes first.
    // The four -1 values leave the dates and the versions without bounds.
    return GetHistoryGeneric(context, repository, fileName, includeCustomFieldChanges, includeStateChanges,
                             action, -1, -1, -1, -1, items, count);
}

int tmox_file_history_by_daterange(TMOXContext* context, const char* repository, const char* fileName,
                                   int includeStateChanges, int includeCustomFieldChanges,
                                   TMOXFileAction action, time_t from, time_t to, FileHistoryItem*** items,
                                   int* count) {
    // The dates are passed on and the versions stay open. A bound of -1 counts as no bound, so one
    // side of the range can be left open.
    return GetHistoryGeneric(context, repository, fileName, includeCustomFieldChanges, includeStateChanges,
                             action, from, to, -1, -1, items, count);
}

int tmox_file_history_by_version(TMOXContext* context, const char* repository, const char* fileName,
                                 int includeStateChanges, int includeCustomFieldChanges,
                                 TMOXFileAction action, int fromVersion, int toVersion,
                                 FileHistoryItem*** items, int* count) {
    // Here the dates stay open and the versions limit the history; -1 for either version selects
    // "scratch" or "current".
    return GetHistoryGeneric(context, repository, fileName, includeCustomFieldChanges, includeStateChanges,
                             action, -1, -1, fromVersion, toVersion, items, count);
}

int tmox_search_files_by_name(TMOXContext* context, const char* pattern, TMOXFile*** files, int* count) {
    // The text goes into the pattern, with the expression flag false and no user or label filter.
    return SearchForFilesGeneric(context, Text(pattern), files, count, false, CZQString(), CZQString());
}

int tmox_search_files_by_regex(TMOXContext* context, const char* expression, TMOXFile*** files, int* count) {
    // The same search as by name, but with the flag that makes the command read the pattern as a
    // regular expression.
    return SearchForFilesGeneric(context, Text(expression), files, count, true, CZQString(), CZQString());
}

int tmox_search_files_by_checkout_user(TMOXContext* context, const char* userName, TMOXFile*** files,
                                       int* count) {
    // The last argument decides which filter the text fills; true makes it the user.
    return SearchWithRequiredText(context, userName, "Username parameter not defined.", files, count, true);
}

int tmox_search_files_by_label(TMOXContext* context, const char* label, TMOXFile*** files, int* count) {
    // With false the text becomes the label filter and the user filter stays empty.
    return SearchWithRequiredText(context, label, "Label parameter not defined.", files, count, false);
}

}  // extern "C"
