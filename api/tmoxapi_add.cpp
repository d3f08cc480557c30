// The exported add calls of libtmoxapi (see tmoxapi.h).
#include "api/CMOXAPIAdd.h"
#include "api/CMOXAPIApp.h"
#include "api/CMOXAPICall.h"
#include "api/tmoxapi.h"

using MOXAPICall::Text;

namespace {

// Both adds: the common checks, the run of one item; the cookie is renewed
// whatever the checks found.
int Add(TMOXContext* context, const CZQString& branch, const char* repository, const char* item,
        const char* comment, uint32_t changelistId, int32_t fileType, const CZQString& label, bool recursive,
        const CZQString& state) {
    const CZQString repo = Text(repository), name = Text(item);
    MOXAPICall::Checks checks;
    MOXAPICall::CheckCommon(checks, repo, &name, branch);
    int code = checks.Code();
    if (code == 0) {
        CMOXAPIAdd command;
        command.SetArgs(context, name, branch, Text(comment), repo, changelistId, fileType, label, recursive,
                        state);
        code = MOXAPICall::Run(command);
    }
    MOXAPICall::UpdateCookie(context);
    return code;
}

}  // namespace

extern "C" {

int tmox_add_file(TMOXContext* context, const char* repository, const char* localFile, const char* comment,
                  const AddOptions* options, unsigned int changelistId) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    return Add(context, MOXAPICall::BranchOrMainline(*context), repository, localFile, comment, changelistId,
               options ? options->fileType : TMOX_FILETYPE_AUTODETECT,
               options ? Text(options->label) : CZQString(), false,
               options ? Text(options->state) : CZQString());
}

int tmox_add_directory(TMOXContext* context, const char* repository, const char* localDirectory,
                       const char* comment, int recursive, unsigned int changelistId) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    // The context's branch alone: an empty one is not the mainline here.
    return Add(context, Text(context->branch), repository, localDirectory, comment, changelistId,
               TMOX_FILETYPE_AUTODETECT, CZQString(), recursive != 0, CZQString());
}

}  // extern "C"
