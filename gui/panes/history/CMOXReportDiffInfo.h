// CMOXReportDiffInfo: a context or unified differences report of two local
// files, written by the diff program (any program taking GNU diff's -a, -i,
// -w, -b, -B, -u, -c and -L options; "diff" found along PATH unless another
// is set).
//
// The program runs from an argument vector, never through a shell, so a
// version, branch or file name reaches it as one argument whatever it holds.
// Its output goes to a new exclusive temporary file beside the output file,
// which takes the output file's name only when the run succeeded; on every
// other way out the temporary file is removed and the output file is left as
// it was. A run that cannot start, does not end within the limit (it is then
// stopped) or ends with diff's trouble status (2 or above) fails with
// "Diff process error.".
#pragma once

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "records/structDiffReportOptions.h"

class CMOXReportDiffInfo {
public:
    static constexpr int kDefaultWaitSeconds = 35;

    CMOXReportDiffInfo(const CZQString& outputPath, const structDiffReportOptions& options,
                       const CZQString& diffProgram = CZQString("diff"));

    bool GenerateDiffInfo(const CZQString& fromVersion, const CZQString& fromBranch, const CZQString& fromFile,
                          const CZQString& toVersion, const CZQString& toBranch, const CZQString& toFile);

    // The options' part of the arguments: "-a", the ignore flags, then "-uN"
    // or "-cN" (the program not included).
    const CZQStringList& GetOptionArguments() const { return m_optionArguments; }
    // Every argument of the last run, the program first.
    const CZQStringList& GetLastArguments() const { return m_lastArguments; }
    const CZQString& GetLastErrorText() const { return m_lastError; }
    void SetWaitSeconds(int seconds) { m_waitSeconds = seconds; }

    // The program's file: a name with a "/" as it stands, else the first
    // executable of that name along PATH; empty when there is none.
    static CZQString ResolveProgram(const CZQString& program);

private:
    bool Fail();

    CZQString m_outputPath;
    CZQString m_program;
    CZQStringList m_optionArguments;
    CZQStringList m_lastArguments;
    CZQString m_lastError;
    int m_waitSeconds = kDefaultWaitSeconds;
};
