// The exported C functions of libtmoxapi (see tmoxapi.h).
#include "api/tmoxapi.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "api/CMOXAPIApp.h"
#include "api/CMOXAPICall.h"
#include "api/CMOXAPICommands.h"
#include "api/CMOXAPIRootRepository.h"
#include "records/MOX_Constants.h"

using MOXAPICall::Text;

namespace {

CMOXAPIApp& App() { return CMOXAPIApp::Instance(); }

// The fixed text of a status code (empty for 0).
std::string CodeText(int code) {
    static const char* const kOwn[] = {
        "Invalid parameter.",
        "Context not intialized.",
        "Promote error.",
        "Rebase error.",
        "Cookie value in context does not match session cookie for login.",
        "API was unable to malloc memory for result.",
        "Socket error.",
        "Connecting failed because previous session was still connected.",
        "Custom Field type mismatch.",
    };
    if (code == 0) return std::string();
    if (code <= -100 && code >= -108) return kOwn[-100 - code];
    // Status 1 is also what a command that failed before any status was
    // recorded leaves (a call without a session among them).
    if (code == 1) return "Invalid database.";
    CZQString text;
    {
        CMOXAPIApp::Lock lock;
        MOXGetDefaultErrorTextForCmdStatus(static_cast<uint8_t>(code & 0xFF), text);
    }
    return text.IsEmpty() ? std::string("Unknown error.") : std::string(text.GetSafeStringPtr());
}

char* CopyOut(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

int ConnectInternal(const char* host, int port, const char* keyFile, const char* user, const char* password,
                    bool singleSignOn, bool compression, TMOXContext* context) {
    App().ClearLastError();
    if (!context) {
        App().SetLastError(kAPIContextNotInitText);
        return -101;
    }
    int32_t cookie = -1;
    const int code = App().Connect(host ? host : "", port, keyFile ? keyFile : "", user ? user : "",
                                   password ? password : "", singleSignOn, compression, cookie);
    if (code != 0) return code;
    context->cookie = cookie;
    context->outputCallback = nullptr;
    context->outputCallbackData = nullptr;
    return 0;
}

// The opening of the get and check-out calls: the detail emptied, the
// context checked, the branch (the context's alone) and the parameter
// checks. 0 when the call goes on.
int OpenFileCall(TMOXContext* context, const CZQString& repository, const CZQString& file, const CZQString& folder,
                 CZQString& branch) {
    App().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    branch = Text(context->branch);
    MOXAPICall::Checks checks;
    MOXAPICall::CheckCommonGetCheckInOut(checks, repository, file, branch, folder);
    return checks.Code();
}

}  // namespace

extern "C" {

int tmox_connect(const char* host, int port, const char* username, const char* password, TMOXContext* context) {
    return ConnectInternal(host, port, nullptr, username, password, false, false, context);
}

int tmox_connect_rsa(const char* host, int port, const char* rsaKeyFile, const char* username,
                     const char* password, TMOXContext* context) {
    return ConnectInternal(host, port, rsaKeyFile, username, password, false, false, context);
}

int tmox_connect_ext(const TMOXConnectOptions* options, TMOXContext* context) {
    App().ClearLastError();
    if (!options) return -100;
    return ConnectInternal(options->host, options->port, options->RSAKey, options->username, options->password,
                           options->bUseSSO != 0, options->bUseFileCompression != 0, context);
}

void tmox_disconnect(TMOXContext* context) {
    App().ClearLastError();
    if (!context) return;
    // Only the session's own context ends it.
    if (static_cast<uint32_t>(context->cookie) != App().SessionCookie()) {
        App().SetLastError(kAPICookieMismatchText);
        return;
    }
    App().Disconnect(static_cast<uint32_t>(context->cookie));
    context->cookie = -1;
}

char* tmox_get_last_error(int code) {
    std::string text = CodeText(code);
    const std::string detail = App().LastError();
    if (!detail.empty() && detail != text) text += " : [" + detail + "]";
    if (text.empty()) return nullptr;
    return CopyOut(text);
}

void tmox_free_string(char* text) { std::free(text); }

int tmox_get_file(TMOXContext* context, const char* repository, const char* fileName, const char* localDirectory,
                  TMOXTimestampType timestampType, unsigned int* version, int makeWritable) {
    const CZQString repo = Text(repository), file = Text(fileName), folder = Text(localDirectory);
    CZQString branch;
    int code = OpenFileCall(context, repo, file, folder, branch);
    if (code == -101 || code == -104) return code;
    if (code == 0) {
        const bool byVersion = version && *version != 0;
        code = MOXAPICall::GetFileGeneric(context, branch, repo, file, folder, timestampType,
                                          byVersion ? CZQString(*version) : CZQString(), version, makeWritable != 0,
                                          CZQString(), nullptr,
                                          byVersion ? CMOXGetBasis::kVersion : CMOXGetBasis::kLatest, false, false);
    }
    MOXAPICall::UpdateCookie(context);
    return code;
}

int tmox_checkout(TMOXContext* context, const char* repository, const char* fileName, const char* localDirectory,
                  const char* comment, const CheckoutOptions* options, unsigned int changelistId) {
    const CZQString repo = Text(repository), file = Text(fileName), folder = Text(localDirectory);
    CZQString branch;
    int code = OpenFileCall(context, repo, file, folder, branch);
    if (code == -101 || code == -104) return code;
    if (code == 0) {
        CMOXAPICheckout command;
        command.SetArgs(context, branch, repo, file, folder, Text(comment), options && options->bExclusive != 0,
                        MOXAPICall::ToFileDate(options ? options->timestampType : 0),
                        options ? static_cast<uint32_t>(options->version) : 0, changelistId);
        code = MOXAPICall::Run(command);
    }
    MOXAPICall::UpdateCookie(context);
    return code;
}

int tmox_checkin(TMOXContext* context, const char* repository, const char* localFilePath, const char* comment,
                 const CheckinOptions* options, unsigned int changelistId) {
    App().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString repo = Text(repository), branch = Text(context->branch);
    CZQString folder, file;
    MOXAPICall::SplitAtLastSlash(Text(localFilePath), folder, file);
    MOXAPICall::Checks checks;
    MOXAPICall::CheckCommonGetCheckInOut(checks, repo, file, branch, folder);
    int code = checks.Code();
    if (code == 0) {
        CMOXAPICheckin command;
        command.SetArgs(context, branch, repo, file, folder, Text(comment),
                        options && options->bForceWithoutMerge != 0,
                        options && options->bKeepCheckedOut != 0, options && options->bUpdateVersionIfNoChanges != 0,
                        options ? Text(options->label) : CZQString(), changelistId,
                        options && options->recordSize == 32 ? Text(options->state) : CZQString());
        code = MOXAPICall::Run(command);
    }
    MOXAPICall::UpdateCookie(context);
    return code;
}

int tmox_undo_checkout(TMOXContext* context, const char* repository, const char* fileName,
                       const UndoCheckoutOptions* options) {
    App().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString repo = Text(repository), file = Text(fileName), branch = Text(context->branch);
    MOXAPICall::Checks checks;
    MOXAPICall::CheckCommon(checks, repo, &file, branch);
    int code = checks.Code();
    if (code == 0) {
        CMOXAPIUncheckout command;
        command.SetArgs(context, file, branch, repo, options && options->bRemoveFromChangelistIfNeeded != 0);
        code = MOXAPICall::Run(command);
    }
    MOXAPICall::UpdateCookie(context);
    return code;
}

int tmox_set_state(TMOXContext* context, const char* repository, const char* fileName, const char* comment,
                   const char* state) {
    App().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString repo = Text(repository), file = Text(fileName), stateName = Text(state);
    const CZQString branch = MOXAPICall::BranchOrMainline(*context);
    MOXAPICall::Checks checks;
    MOXAPICall::CheckCommon(checks, repo, &file, branch);
    if (!checks.Failed()) checks.Require(stateName, "State parameter not defined.");
    int code = checks.Code();
    if (code == 0) {
        // The states are fetched and the command run in one hold of the mutex.
        CMOXAPIApp::Lock lock;
        CMOXAPISetState command;
        // Without a session the run fails as every command's does.
        const bool session = App().SessionCookie() != 0xFFFFFFFFu;
        code = !session || command.SetArgs(context, branch, repo, file, stateName, Text(comment))
                   ? MOXAPICall::Run(command)
                   : MOXAPICall::Fail(command);
    }
    MOXAPICall::UpdateCookie(context);
    return code;
}

int tmox_rename_branch(TMOXContext* context, const char* newBranchName, const char* comment) {
    App().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    // The lookup renews the context's cookie whatever it finds.
    char* found = nullptr;
    if (int code = tmox_list_root_repo_with_id(context, &found, nullptr)) return code;
    const CZQString root = Text(found);
    std::free(found);
    const CZQString current = Text(context->branch), newName = Text(newBranchName);
    MOXAPICall::Checks checks;
    checks.Require(root, "Repository name not defined.");
    checks.Require(current, "Branch in context not defined.");
    checks.Require(newName, "New branch name not defined.");
    if (checks.Failed()) return checks.Code();
    CMOXAPIRenameBranch command;
    command.SetArgs(context, root, current, newName, Text(comment));
    const int code = MOXAPICall::Run(command);
    MOXAPICall::UpdateCookie(context);
    return code;
}

int tmox_create_changelist(TMOXContext* context, const char* changelistName, unsigned int* changelistId) {
    App().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString mainline = Text(context->mainline), name = Text(changelistName);
    MOXAPICall::Checks checks;
    checks.Require(mainline, "Mainline parameter not defined.");
    checks.Require(name, "Changelist name parameter not defined.");
    checks.Require(changelistId, "Changelist ID out parameter cannot be NULL.");
    int code = checks.Code();
    if (code == 0) {
        CMOXAPIAddChangelist command;
        command.SetArgs(context, mainline, name);
        code = MOXAPICall::Run(command);
        if (code == 0) *changelistId = command.ChangelistId();
    }
    MOXAPICall::UpdateCookie(context);
    return code;
}

int tmox_commit_changelist(TMOXContext* context, unsigned int changelistId) {
    App().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString mainline = Text(context->mainline);
    MOXAPICall::Checks checks;
    checks.Require(mainline, "Mainline parameter not defined.");
    if (changelistId == 0 || changelistId == 0xFFFFFFFFu) {
        checks.Require(static_cast<const void*>(nullptr), "Changelist ID not defined.");
    }
    int code = checks.Code();
    if (code == 0) {
        CMOXAPICommitChangelist command;
        command.SetArgs(context, mainline, changelistId);
        code = MOXAPICall::Run(command);
    }
    MOXAPICall::UpdateCookie(context);
    return code;
}

}  // extern "C"
