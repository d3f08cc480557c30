// The shape every exported call follows: empty the detail, check the
// context and its cookie, check the parameters (the text of the last failing
// check remains), run one interface command, turn its failure into the
// command's status and detail, and bring the context's cookie up to date.
#pragma once

#include <cstdint>
#include <string>

#include "api/tmoxapi.h"
#include "foundation/text/CZQString.h"
#include "records/MOX_Constants.h"

enum class CMOXGetBasis;

class CVRDateTime;

class CMOXCLICommand;

namespace MOXAPICall {

// A C string argument (null reads as empty).
CZQString Text(const char* text);
// Steps 1 to 3: 0, -101 or -104 (with the detail).
int ValidateContext(const TMOXContext* context);
// One parameter check: sets the detail to failText when value is empty and
// notes the failure.
class Checks {
public:
    void Require(const CZQString& value, const char* failText);
    void Require(const void* pointer, const char* failText);
    bool Failed() const { return m_failed; }
    // -100 when a check failed, else 0.
    int Code() const { return m_failed ? -100 : 0; }

private:
    bool m_failed = false;
};
// Repository, file and branch: the common checks.
void CheckCommon(Checks& checks, const CZQString& repository, const CZQString* file, const CZQString& branch);
// The common checks, then (when they passed) the local folder.
void CheckCommonGetCheckInOut(Checks& checks, const CZQString& repository, const CZQString& file,
                              const CZQString& branch, const CZQString& folder);
// Runs the command; on failure the detail becomes its message text and the
// result its status byte.
int Run(CMOXCLICommand& command);
// A command that failed before its run: the detail becomes its message
// text and the result its status byte.
int Fail(CMOXCLICommand& command);
// Writes the session cookie into the context when it differs.
void UpdateCookie(TMOXContext* context);
// Runs a Command set up by setup when the checks passed; the cookie is
// renewed whatever the checks found.
template <class Command, class Setup>
int RunChecked(TMOXContext* context, const Checks& checks, Setup setup) {
    int code = checks.Code();
    if (code == 0) {
        Command command;
        setup(command);
        code = Run(command);
    }
    UpdateCookie(context);
    return code;
}
// Splits a path at its last "/" into what comes before it and what comes
// after it; a path without "/" is all head and no tail.
void SplitAtLastSlash(const CZQString& path, CZQString& head, CZQString& tail);
// The context's branch, or its mainline when the branch is empty.
CZQString BranchOrMainline(const TMOXContext& context);
// A timestamp type as the file date of a get (an unknown one: current).
FileDate ToFileDate(int type);
// The get of every get call, after its checks: item empty for a whole
// repository; the versions by basis (the label, version or moment at);
// versionOut (may be null) receives the version got; it stays when the
// get reports none.
int GetFileGeneric(TMOXContext* context, const CZQString& branch, const CZQString& repository, const CZQString& item,
                   const CZQString& localDirectory, int timestampType, const CZQString& version,
                   unsigned int* versionOut, bool makeWritable, const CZQString& label, const CVRDateTime* at,
                   CMOXGetBasis basis, bool recursive, bool includeRemoved);

}  // namespace MOXAPICall
