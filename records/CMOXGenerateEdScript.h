// Writes the ed script that turns one text file into another by running the
// system's diff program in ed mode ("diff -a -e": every file as text) from an
// argument vector, with the comparison options, its output going straight into the
// script file. A program named without a folder is found through the search
// path, as the shell would find it.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

struct structEdScriptGenOptions {
    enum : int32_t { kDefault = 0, kMinimal = 1, kLargeFiles = 2 };

    int32_t m_algorithm = kDefault;
    bool m_ignoreCase = false;
    bool m_ignoreAllWhiteSpace = false;
    bool m_ignoreWhiteSpaceAmount = false;
    bool m_ignoreBlankLines = false;
};

class CMOXGenerateEdScript {
public:
    // The desktop client's diff program (the document's setting).
    static constexpr const char* kDefaultDiffProgram = "/usr/bin/diff";
    // Without a document: the diff of the search path.
    static constexpr const char* kSearchPathDiffProgram = "diff";

    // No options and no program: a generator that has nothing to run.
    CMOXGenerateEdScript() = default;
    explicit CMOXGenerateEdScript(const structEdScriptGenOptions& options,
                                  const CZQString& diffProgram = CZQString(kSearchPathDiffProgram))
        : m_options(options), m_diffProgram(diffProgram) {}

    // False with "Diff process timeout." when the comparison does not end
    // within limitSeconds, "Diff process error." when it cannot run or fails.
    bool GenerateEdScript(const CZQString& scriptPath, const CZQString& firstPath, const CZQString& secondPath,
                          int limitSeconds);
    const CZQString& GetErrorText() const { return m_errorText; }

private:
    structEdScriptGenOptions m_options;
    CZQString m_diffProgram;
    CZQString m_errorText;
};
