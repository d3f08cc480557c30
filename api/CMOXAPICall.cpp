/*
 * Carries the common steps of an interface call, from checking the context and arguments to
 * running a command and reporting how it went. Text for the caller goes into the last-error detail
 * of the single CMOXAPIApp instance, so a later failure replaces an earlier one. Negative results
 * come from the checks made before a run, while a failed run gives the command's own status byte.
 * Callers must validate the context before using the helpers that read its fields.
 */
#include "api/CMOXAPICall.h"

#include <cstdlib>

#include "api/CMOXAPIApp.h"
#include "api/CMOXAPICommands.h"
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
    // The signed cookie is compared as unsigned bits, so a stored -1 matches a session cookie of
    // 0xFFFFFFFF.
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

// No check stops the next one: with repository and branch both empty, the detail ends as the
// branch text and Code() gives -100. A null file skips the file check, for calls that work on a
// whole repository.
void CheckCommon(Checks& checks, const CZQString& repository, const CZQString* file, const CZQString& branch) {
    checks.Require(repository, "Repository name not defined.");
    if (file) checks.Require(*file, "File name not defined.");
    checks.Require(branch, "Branch in context not defined.");
}

void CheckCommonGetCheckInOut(Checks& checks, const CZQString& repository, const CZQString& file,
                              const CZQString& branch, const CZQString& folder) {
    CheckCommon(checks, repository, &file, branch);
    // Checked only after the others passed, so that a missing folder does not replace their text.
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

// "a/b/c" gives "a/b" and "c", the slash itself being dropped; "/c" gives an empty head and "c".
void SplitAtLastSlash(const CZQString& path, CZQString& head, CZQString& tail) {
    const std::string p(path.GetSafeStringPtr());
    const size_t slash = p.rfind('/');
    if (slash == std::string::npos) {
        head = path;
        tail = CZQString();
        return;
    }
    head = CZQString(p.substr(0, slash).c_str());
    tail = CZQString(p.substr(slash + 1).c_str());
}

CZQString BranchOrMainline(const TMOXContext& context) {
    CZQString branch = Text(context.branch);
    return branch.IsEmpty() ? Text(context.mainline) : branch;
}

// The timestamp types number the file dates the same way.
FileDate ToFileDate(int type) { return type >= 0 && type <= 2 ? static_cast<FileDate>(type) : kFileDateCurrent; }

// Neither the context nor its cookie is checked here, and the cookie is not renewed. The version
// got arrives as text and is read as decimal, so "12" stores 12; a failed get leaves versionOut
// untouched.
int GetFileGeneric(TMOXContext* context, const CZQString& branch, const CZQString& repository, const CZQString& item,
                   const CZQString& localDirectory, int timestampType, const CZQString& version,
                   unsigned int* versionOut, bool makeWritable, const CZQString& label, const CVRDateTime* at,
                   CMOXGetBasis basis, bool recursive, bool includeRemoved) {
    CMOXAPIGet command;
    command.SetArgs(context, item, branch, repository, recursive, ToFileDate(timestampType), label, localDirectory,
                    makeWritable, includeRemoved, version, basis);
    if (at) command.SetTimestamp(*at);
    const int code = Run(command);
    // A get of a chosen version reports none: the caller's stays.
    if (code == 0 && versionOut && !command.ReturnedVersion().IsEmpty())
        *versionOut =
            static_cast<unsigned int>(std::strtoul(command.ReturnedVersion().GetSafeStringPtr(), nullptr, 10));
    return code;
}

}  // namespace MOXAPICall
