/*
 * Builds a diff command line in two stages and runs it with standard output sent to a file. The
 * constructor turns the options into arguments once; each GenerateDiffInfo call puts the resolved
 * program before them and the labels and file names after them, so one object can write its report
 * again for other versions. The argument list is complete before the first check that can fail, so
 * GetLastArguments also describes a failed attempt. Once the temporary file exists, a failing step
 * has to remove it before returning.
 */
#include "gui/panes/history/CMOXReportDiffInfo.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/files/CVRProcess.h"
#include "foundation/files/CZQFile.h"

namespace {

const char kDiffProcessError[] = "Diff process error.";

// diff's own trouble status; 0 and 1 mean the files were compared.
constexpr int kDiffTrouble = 2;

// Version "3" on branch "main" gives "version 3 in <main>"; an empty branch gives just "version
// 3". diff prints this in the report's header in place of the file name.
CZQString Label(const CZQString& version, const CZQString& branch) {
    CZQString label("version ");
    label += version;
    if (!branch.IsEmpty()) {
        label += " in <";
        label += branch;
        label += ">";
    }
    return label;
}

}  // namespace

CMOXReportDiffInfo::CMOXReportDiffInfo(const CZQString& outputPath, const structDiffReportOptions& options,
                                       const CZQString& diffProgram)
    : m_outputPath(outputPath), m_program(diffProgram) {
    // Makes diff treat both files as text, so content that looks binary still gets a line by line
    // report.
    m_optionArguments.AddStringToList("-a");
    if (options.ignoreCase) m_optionArguments.AddStringToList("-i");
    if (options.ignoreWhitespace) m_optionArguments.AddStringToList("-w");
    if (options.ignoreWhitespaceAmount) m_optionArguments.AddStringToList("-b");
    if (options.ignoreBlankLines) m_optionArguments.AddStringToList("-B");
    const std::string format = std::string(options.unifiedFormat ? "-u" : "-c") + std::to_string(options.contextLines);
    m_optionArguments.AddStringToList(format.c_str());
}

CZQString CMOXReportDiffInfo::ResolveProgram(const CZQString& program) {
    const std::string name = program.GetSafeStringPtr();
    if (name.empty()) return CZQString();
    if (name.find('/') != std::string::npos) return program;
    const char* path = std::getenv("PATH");
    std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // An empty entry means the current folder. The test is <= so that one after a trailing colon
    // counts too: "/bin:" tries "/bin", then ".".
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = end > start ? folders.substr(start, end - start) : std::string(".");
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return CZQString(candidate.c_str());
        start = end + 1;
    }
    return CZQString();
}

bool CMOXReportDiffInfo::Fail() {
    m_lastError = kDiffProcessError;
    return false;
}

bool CMOXReportDiffInfo::GenerateDiffInfo(const CZQString& fromVersion, const CZQString& fromBranch,
                                          const CZQString& fromFile, const CZQString& toVersion,
                                          const CZQString& toBranch, const CZQString& toFile) {
    m_lastError = CZQString();
    m_lastArguments.EmptyListAndDeleteContents();
    const CZQString program = ResolveProgram(m_program);
    // An unresolved name is listed as it was given, so the list starts with the program even when
    // the run is refused below.
    m_lastArguments.AddStringToList(program.IsEmpty() ? m_program : program);
    for (uint32_t i = 1; i <= m_optionArguments.GetCount(); ++i)
        m_lastArguments.AddStringToList(*m_optionArguments.GetStringAt(i));
    // diff pairs its -L options with the files by position, so the from label must come first, as
    // the from file does.
    m_lastArguments.AddStringToList("-L");
    m_lastArguments.AddStringToList(Label(fromVersion, fromBranch));
    m_lastArguments.AddStringToList("-L");
    m_lastArguments.AddStringToList(Label(toVersion, toBranch));
    // Two names that begin with "-" stay names.
    m_lastArguments.AddStringToList("--");
    m_lastArguments.AddStringToList(fromFile);
    m_lastArguments.AddStringToList(toFile);
    if (program.IsEmpty() || m_outputPath.IsEmpty()) return Fail();

    // The report goes into a file of its own beside the output file first.
    const std::string output = m_outputPath.GetSafeStringPtr();
    const size_t slash = output.rfind('/');
    // "/tmp/r.txt" gives "/tmp", "/r.txt" gives "/" and "r.txt" gives ".". Staying in the output's
    // own folder matters because rename cannot cross file systems.
    const CZQString folder(slash == std::string::npos ? "." : slash == 0 ? "/" : output.substr(0, slash).c_str());
    CZQFile temp;
    if (!temp.CreateOpenTempFile(folder)) return Fail();
    const CZQString tempPath = temp.GetFileName();
    temp.Close();
    const auto removeTemp = [&tempPath] { std::remove(tempPath.GetSafeStringPtr()); };

    CVRProcess process;
    process.SetArguments(m_lastArguments);
    process.AddCurrentProcessEnvToEnvList();
    process.SetCaptureInputOutput(true);
    process.SetSendStdOutToFile(true);
    process.SetStdOutFileName(tempPath);
    process.SetIgnoreStdErr(true);
    if (!process.Exec()) {
        removeTemp();
        return Fail();
    }
    if (!process.WaitForProcessToComplete(m_waitSeconds)) {
        process.ForceQuit();
        removeTemp();
        return Fail();
    }
    const int status = process.GetProcessReturnValue();
    // Status 0 (no differences) is a success as well, so identical files give true and an empty
    // report.
    if (status < 0 || status >= kDiffTrouble) {
        removeTemp();
        return Fail();
    }
    if (std::rename(tempPath.GetSafeStringPtr(), m_outputPath.GetSafeStringPtr()) != 0) {
        removeTemp();
        return Fail();
    }
    return true;
}
