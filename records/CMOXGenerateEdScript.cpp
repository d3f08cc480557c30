#include "records/CMOXGenerateEdScript.h"

#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CVRProcess.h"

bool CMOXGenerateEdScript::GenerateEdScript(const CZQString& scriptPath, const CZQString& firstPath,
                                            const CZQString& secondPath, int limitSeconds) {
    m_errorText = "";
    if (m_diffProgram.IsEmpty()) {
        m_errorText = "Diff process error.";
        return false;
    }
    CVRProcess process;
    process.AddArgument(m_diffProgram);
    // Every file is compared as text, also one with a NUL byte.
    process.AddArgument("-a");
    process.AddArgument("-e");
    if (m_options.m_algorithm == structEdScriptGenOptions::kMinimal) process.AddArgument("--minimal");
    if (m_options.m_algorithm == structEdScriptGenOptions::kLargeFiles) process.AddArgument("--speed-large-files");
    if (m_options.m_ignoreCase) process.AddArgument("-i");
    if (m_options.m_ignoreAllWhiteSpace) process.AddArgument("-w");
    if (m_options.m_ignoreWhiteSpaceAmount) process.AddArgument("-b");
    if (m_options.m_ignoreBlankLines) process.AddArgument("-B");
    // Names that begin with "-" stay names.
    process.AddArgument("--");
    process.AddArgument(firstPath);
    process.AddArgument(secondPath);
    process.AddCurrentProcessEnvToEnvList();
    process.SetIgnoreStdErr(true);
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
