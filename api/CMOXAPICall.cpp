#include "api/CMOXAPICall.h"

#include "api/CMOXAPIApp.h"
#include "cli/CMOXCLICommand.h"

namespace MOXAPICall {

CZQString Text(const char* text) {
    CZQString out;
    if (text) out.SetFromUTF8(reinterpret_cast<const unsigned char*>(text));
    return out;
}

int ValidateContext(const TMOXContext* context) {
    CMOXAPIApp& app = CMOXAPIApp::Instance();
    if (!context) {
        app.SetLastError(kAPIContextNotInitText);
        return -101;
    }
    if (static_cast<uint32_t>(context->cookie) != app.SessionCookie()) {
        app.SetLastError(kAPICookieMismatchText);
        return -104;
    }
    return 0;
}

void Checks::Require(const CZQString& value, const char* failText) {
    if (!value.IsEmpty()) return;
    CMOXAPIApp::Instance().SetLastError(failText);
    m_failed = true;
}

void Checks::Require(const void* pointer, const char* failText) {
    if (pointer) return;
    CMOXAPIApp::Instance().SetLastError(failText);
    m_failed = true;
}

void CheckCommon(Checks& checks, const CZQString& repository, const CZQString* file, const CZQString& branch) {
    checks.Require(repository, "Repository name not defined.");
    if (file) checks.Require(*file, "File name not defined.");
    checks.Require(branch, "Branch in context not defined.");
}

void CheckCommonGetCheckInOut(Checks& checks, const CZQString& repository, const CZQString& file,
                              const CZQString& branch, const CZQString& folder) {
    CheckCommon(checks, repository, &file, branch);
    if (!checks.Failed()) checks.Require(folder, "Local file path not defined.");
}

int Run(CMOXCLICommand& command) {
    if (CMOXAPIApp::Instance().ProcessCommand(command) == 0) return 0;
    return Fail(command);
}

int Fail(CMOXCLICommand& command) {
    CMOXAPIApp::Instance().SetLastError(command.GetMessage().GetSafeStringPtr());
    return command.GetLastCommandStatus();
}

void UpdateCookie(TMOXContext* context) {
    const int32_t cookie = static_cast<int32_t>(CMOXAPIApp::Instance().SessionCookie());
    if (context && context->cookie != cookie) context->cookie = cookie;
}

CZQString BranchOrMainline(const TMOXContext& context) {
    CZQString branch = Text(context.branch);
    return branch.IsEmpty() ? Text(context.mainline) : branch;
}

}  // namespace MOXAPICall
