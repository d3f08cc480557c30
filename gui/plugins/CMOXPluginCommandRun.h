// Running a plug-in command with the values of the current selection and
// connection: a stored report, or an external program whose argument
// templates receive the selection through placeholders and whose environment
// receives it through TMOX_* variables; a waited program's exit status picks
// the declared responses (a message box, an activity log line, a hard
// refresh).
//
// The program and its argument templates come apart from the description's
// command line before anything is filled (CMOXPluginCommand); each
// placeholder is then filled once inside the argument that holds it, and an
// inserted value is never looked at again: a file name or comment holding
// blanks, quotes or another placeholder stays one argument as it is. The
// program starts directly, without a shell. A TMOX_* variable that the
// client itself already has is replaced, not given twice.
#pragma once

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class MOXMainWindowHost;
class CMOXPluginCommand;
class CMOXPluginCommandResponseList;
class CVRProcess;

// The fields a command receives, in the order of their placeholders.
enum EMOXPluginField {
    kPluginFieldUser = 0,
    kPluginFieldClientMachine,
    kPluginFieldMainline,
    kPluginFieldBranch,
    kPluginFieldBranchType,
    kPluginFieldRepository,
    kPluginFieldFile,
    kPluginFieldFileVersion,
    kPluginFieldFileLink,
    kPluginFieldLocalFile,
    kPluginFieldNumFiles,
    kPluginFieldFileList,
    kPluginFieldLocalFileList,
    kPluginFieldCount
};

// "%TMOX_USER%" ... for fields 0 to 12; null for any other number.
const char* MOXPluginFieldPlaceholder(int field);
// "TMOX_USER" ...; null for any other number.
const char* MOXPluginFieldEnvName(int field);

// The values of the current selection and connection for one run.
class CMOXPluginSelection {
public:
    const CZQString& Get(int field) const;
    void Set(int field, const CZQString& value);
    // The selected files (server names and local paths, in the same order):
    // the file and local file only when exactly one is selected, the count in
    // decimal (0 when none), and the names joined by ", ".
    void SetFiles(const CZQStringList& names, const CZQStringList& localPaths);

private:
    CZQString m_values[kPluginFieldCount];
};

// One argument with its placeholders filled in a single pass: inserted
// values are copied as they are and never scanned again.
CZQString MOXFillPluginPlaceholders(const CZQString& argument, const CMOXPluginSelection& selection);

// The client's environment without any TMOX_* variable of the table, then
// every non-empty field as its variable.
void MOXSetPluginEnvironment(CVRProcess& process, const CMOXPluginSelection& selection);

// What became of one start.
struct CMOXPluginRunOutcome {
    enum Kind { kNotStarted, kStarted, kEnded, kTimedOut };
    Kind kind = kNotStarted;
    // 0 to 255, or -1 for a program ended by a signal (kEnded only).
    int exitStatus = -1;
    // Standard output and error together (waited runs only).
    CZQString output;
};

// Starts the program with the filled arguments and the environment. A
// waited run collects its output and waits up to the limit (0 = none); past
// it the program's process group gets SIGTERM, 2 seconds of grace, then
// SIGKILL. A run not waited for shares the client's standard streams and is
// left to itself.
CMOXPluginRunOutcome MOXStartPluginProgram(const CZQString& program, const CZQStringList& argumentTemplates,
                                           const CMOXPluginSelection& selection, bool waitForCompletion,
                                           unsigned int timeoutSeconds);

// Where the responses and the launch error go.
class CMOXPluginResponseTarget {
public:
    virtual ~CMOXPluginResponseTarget() = default;
    virtual void HardRefresh() = 0;
    virtual void ShowMessage(const CZQString& text) = 0;
    virtual void AddActivityLogLine(const CZQString& text) = 0;
};

// Every response that handles the status, in declaration order: the
// refresh, then the message box text, then the activity log line,
// "%stdoutput%" replaced by the output in both texts.
void MOXProcessPluginResponses(const CMOXPluginCommandResponseList& responses, int exitStatus,
                               const CZQString& output, CMOXPluginResponseTarget& target);

extern const char* const kPluginLaunchError;

// Runs the command for the main window with the selection's values: a
// stored report through the window's RunReport; else the program (the wait
// cursor while it is waited for), the launch error in a "Tavrin MOX" box
// when it does not start or does not end in time, and the responses when it
// ends. Without a window nothing runs.
void MOXRunPluginCommand(const CMOXPluginCommand& command, const CMOXPluginSelection& selection,
                         MOXMainWindowHost* window);
// The same with the target of the responses and the launch error given; the
// window (for a stored report) may be null then.
void MOXRunPluginCommand(const CMOXPluginCommand& command, const CMOXPluginSelection& selection,
                         MOXMainWindowHost* window, CMOXPluginResponseTarget& target);
