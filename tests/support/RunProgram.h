// Runs a program as a child process with arguments and standard input bytes,
// capturing its standard output, standard error and exit code.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tmoxtest {

struct ProgramResult {
    int exitCode = -1;  // -1 when the program could not be run or was killed
    std::string out;
    std::string err;
    long peakKb = 0;  // RunProgram: the program's peak resident memory, in KiB
};

// args excludes the program name (the path is passed as argv[0]). The child
// inherits the environment (so a TempHome applies), with extraEnv ("NAME=value")
// added. stdinBytes are written to its standard input, which is then closed.
ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::string& stdinBytes = std::string(),
                         const std::vector<std::string>& extraEnv = {});

// The built tmox program.
std::string TmoxProgramPath();

// The build folder the tests were built in (compiled into the support
// library alone, so that the tests' own objects do not depend on it).
std::string TmoxBuildDir();

// Runs tmox on a pseudo-terminal and answers its questions in turn: each
// answer is typed once its question shows after the previous answer.
// Everything shown until the program ends is collected in out. A program
// that waits for typed input while no answer fits what it shows (it asks
// another question, or one more), or that shows nothing for a minute
// without waiting for input, is ended: the run fails the test (see
// SetRunFailureReporter) with the screen so far, and exitCode is -1.
ProgramResult RunOnTerminal(const std::vector<std::string>& args,
                            const std::vector<std::pair<std::string, std::string>>& answers);
// How a run that had to be ended fails the current test; the GoogleTest
// main sets it, and without one the text goes to standard error.
// Returns the reporter it replaces.
using RunFailureReporter = void (*)(const std::string& text);
RunFailureReporter SetRunFailureReporter(RunFailureReporter report);
// The same with one question.
ProgramResult RunOnTerminal(const std::vector<std::string>& args, const std::string& question,
                            const std::string& input);
// tmox on pipes when there are no answers (out then holds standard output
// followed by standard error), else on a terminal answering them in turn.
ProgramResult RunAnswering(const std::vector<std::string>& args,
                           const std::vector<std::pair<std::string, std::string>>& answers);
// Answers to an electronic signature prompt: a wrong password first, which
// the server refuses, then `password`, both with the reason "release".
std::vector<std::pair<std::string, std::string>> SignatureRefusedThenGiven(const std::string& password);

}  // namespace tmoxtest
