// CVRProcess: runs an external program as a child process, optionally with its
// standard input and output connected to this process through socket pairs,
// and watches it with polling waits and process-group termination.
//
// The program is started directly (posix_spawn, no shell and no PATH search):
// the first argument must name the program's file. Callers that build a
// command from file names or other outside text pass an argument vector
// (SetArguments / AddArgument), so nothing inside a name can add arguments or
// change what runs. SetCommandLine splits a user's own configured command line
// at blanks outside double quotes.
//
// Process-wide effect: starting a child sets SIGCHLD back to the default
// disposition when it is being ignored, because an ignored SIGCHLD makes the
// system reap children itself and no exit status could be collected. An
// installed SIGCHLD handler is left alone; if it reaps our child first, the
// exit status reads as -1.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CVRProcess {
public:
    CVRProcess();
    CVRProcess(const CZQString& commandLine, bool captureInputOutput, bool sendStdOutToFile, bool ignoreStdErr);
    virtual ~CVRProcess();
    CVRProcess(const CVRProcess&) = delete;
    CVRProcess& operator=(const CVRProcess&) = delete;

    // Polls every 500 ms until the child ends or, with a positive limit, until
    // limitSeconds have been slept; 0 means no limit. True when it ended.
    virtual bool WaitForProcessToComplete(int limitSeconds);

    // ---- set-up (before Exec) ----
    // The command line is split at blanks outside double quotes, and the quotes
    // are removed. Setting it clears any argument vector.
    bool SetCommandLine(const CZQString& commandLine);
    // The arguments as given, the program's path first; they take the place of
    // the command line.
    void SetArguments(const CZQStringList& arguments);
    void AddArgument(const CZQString& argument);
    void ClearArguments();
    // Created (or truncated) with mode 0600: the output may hold data.
    bool SetStdOutFileName(const CZQString& name);
    void SetApplicationDirectory(const CZQString& folder) { m_appDir = folder; }
    void SetCaptureInputOutput(bool on) { m_capture = on; }
    void SetSendStdOutToFile(bool on) { m_sendToFile = on; }
    void SetIgnoreStdErr(bool on) { m_ignoreStdErr = on; }
    bool AddEnvironmentVar(const CZQString& name, const CZQString& value);
    // Appends one "NAME=value" entry as it stands (an empty value included);
    // false only when the list cannot take it.
    bool AddEnvironmentEntry(const CZQString& entry) { return m_env.AddStringToList(entry); }
    // Drops every entry of that name from the environment list (so that a
    // variable added after it replaces the inherited one); true when one went.
    bool RemoveEnvironmentVar(const CZQString& name);
    bool AddCurrentProcessEnvToEnvList();
    bool AddCurrentProcessPathToEnvList();
    // Clears the flags, the descriptor slots (without closing them), the
    // process id and the exit status.
    void Init();

    // ---- running ----
    bool Exec();
    bool CreateHandles();
    bool StartProcess();
    bool IsProcessRunning();
    // The recorded exit status (the exit code as a signed byte; -1 for a child
    // ended by a signal), or -1 while none is known.
    int GetProcessReturnValue();
    // The same status as the exit code byte unsigned: 0 to 255 for a child
    // that exited, -1 for one ended by a signal or while none is known.
    int GetProcessExitCode();
    const CZQString& GetProcessOutput() const { return m_output; }
    bool CheckAndGetProcessOutput();
    void TryQuit();
    void ForceQuit();
    // Runs a command line with the current environment and no capture; the
    // exit status, or -1 when it cannot start or does not end within the limit
    // (then its process group is stopped and the child collected). A negative
    // limit stops it at once.
    static int system(const CZQString& commandLine, int limitSeconds);
    // The same with an argument vector.
    static int system(const CZQStringList& arguments, int limitSeconds);
    // Adds a double quote at both ends, unless the text is empty or already
    // begins and ends with one (a lone quote does both).
    static void EnsureQuoted(CZQString& text);

    // ---- talking to a captured child ----
    bool WriteStdIn(const char* bytes, unsigned long count);
    bool WriteLine(const CZQString& line);
    // limitSeconds -1 means 30.
    bool ReadStdOut(char* buffer, unsigned long count, int limitSeconds);
    bool ReadLine(CZQString& line, int limitSeconds);
    static bool SetNonBlocking(int& savedFlags, int fd);
    static bool RestoreBlocking(int savedFlags, int fd);

    // Splits a command line as SetCommandLine does.
    static void SplitCommandLine(const CZQString& commandLine, CZQStringList& arguments);

    pid_t GetProcessID() const { return m_pid; }
    const CZQString& GetCommandLine() const { return m_commandLine; }
    const CZQString& GetApplicationDirectory() const { return m_appDir; }
    const CZQStringList& GetEnvironment() const { return m_env; }

private:
    // Records the status from a wait result; clears the process id.
    void RecordStatus(int waitStatus);
    // One non-blocking wait; true when the child has ended (status recorded).
    bool PollChild();
    // One polling step: waits up to ms milliseconds, returning early when the
    // child ends (captured output arriving meanwhile is collected).
    void PauseForChild(unsigned int ms);
    void CloseDescriptors();
    static void CloseFd(int& fd);
    void SignalGroup(int sig);
    bool ReadAvailable(char* buffer, size_t count, size_t& got, bool& ended);

    CZQString m_commandLine;
    CZQStringList m_args;
    bool m_useArgs = false;
    CZQString m_appDir;
    CZQStringList m_env;
    CZQString m_output;
    bool m_sendToFile = false;
    CZQString m_outFileName;
    bool m_capture = false;
    bool m_ignoreStdErr = false;
    bool m_statusKnown = false;
    int m_exitStatus = -1;
    int m_exitCode = -1;
    pid_t m_pid = 0;
    // -1 = none: the child's standard-input end and the parent's writing end,
    // the parent's reading end and the child's output end, the output file.
    int m_childIn = -1;
    int m_parentWrite = -1;
    int m_parentRead = -1;
    int m_childOut = -1;
    int m_outFile = -1;
    CZQString m_lineRemainder;
};
