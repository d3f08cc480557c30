#include "records/CMOXGenerateEdScript.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CVRProcess.h"

namespace {

// The program as the shell finds it: a name with a folder stays as it is;
// a bare name is the first executable file of that name in the search path
// (the system's default path when none is set), else stays as it is.
CZQString FoundProgram(const CZQString& program) {
    const std::string name(program.GetSafeStringPtr(), program.GetLength());
    if (name.find('/') != std::string::npos) return program;
    const char* searched = std::getenv("PATH");
    const std::string path = searched ? searched : "/usr/bin:/bin";
    for (size_t from = 0; from <= path.size();) {
        size_t to = path.find(':', from);
        if (to == std::string::npos) to = path.size();
        const std::string folder = to > from ? path.substr(from, to - from) : std::string(".");
        const std::string candidate = folder + "/" + name;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return CZQString(candidate.c_str());
        from = to + 1;
    }
    return program;
}

}  // namespace

bool CMOXGenerateEdScript::GenerateEdScript(const CZQString& scriptPath, const CZQString& firstPath,
                                            const CZQString& secondPath, int limitSeconds) {
    m_errorText = "";
    if (m_diffProgram.IsEmpty()) {
        m_errorText = "Diff process error.";
        return false;
    }
    CVRProcess process;
    process.AddArgument(FoundProgram(m_diffProgram));
    // Every file is compared as text, also one with a NUL byte.
    process.AddArgument("-a");
    process.AddArgument("-e");
    if (m_options.m_ignoreCase) process.AddArgument("-i");
    if (m_options.m_ignoreAllWhiteSpace) process.AddArgument("-w");
    if (m_options.m_ignoreWhiteSpaceAmount) process.AddArgument("-b");
    if (m_options.m_ignoreBlankLines) process.AddArgument("-B");
    // The short options alone, so that any program taking GNU diff's short
    // options can stand in: -d minimal, -H fast for large files.
    if (m_options.m_algorithm == structEdScriptGenOptions::kMinimal) process.AddArgument("-d");
    if (m_options.m_algorithm == structEdScriptGenOptions::kLargeFiles) process.AddArgument("-H");
    // Names that begin with "-" stay names.
    process.AddArgument("--");
    process.AddArgument(firstPath);
    process.AddArgument(secondPath);
    process.AddCurrentProcessEnvToEnvList();
    // Its standard error (a warning) is taken in with the captured output:
    // neither the script nor this program's console gets it.
    process.SetIgnoreStdErr(false);
    process.SetCaptureInputOutput(true);
    process.SetSendStdOutToFile(true);
    if (!process.SetStdOutFileName(scriptPath) || !process.Exec()) {
        m_errorText = "Diff process error.";
        return false;
    }
    if (!process.WaitForProcessToComplete(limitSeconds)) {
        process.ForceQuit();
        m_errorText = "Diff process timeout.";
        return false;
    }
    // 0: the same, 1: different, anything else: trouble.
    const int status = process.GetProcessReturnValue();
    if (status != 0 && status != 1) {
        m_errorText = "Diff process error.";
        return false;
    }
    return true;
}
