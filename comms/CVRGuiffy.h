// The host of the Java-based Guiffy diff and merge tool: finds a Java
// runtime and the tool's folder, builds the Java class path from them and the
// tool's argument vector; the command line runs the tool's command-line diff
// or merge as a separate Java process and waits for it (the tool writes its
// result into an output file), the desktop client starts its windows. The
// process gets an argument vector (no shell), so file names cannot add
// arguments. Besides the fixed install places the runtime of the system's
// java program (/usr/bin/java) is found.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CVRGuiffy {
public:
    static constexpr int kMinHeapSize = 32;
    static constexpr int kMaxHeapSize = 1024;

    CVRGuiffy();
    CVRGuiffy(const CVRGuiffy&) = delete;
    CVRGuiffy& operator=(const CVRGuiffy&) = delete;
    virtual ~CVRGuiffy();

    // Separate-process mode stays on whatever the value.
    void SetRunGuiffyAsSeparateProcess(bool) { m_separateProcess = true; }
    // False (old value kept) outside 32..1024 megabytes.
    bool SetMaxHeapSize(int megabytes);
    // Blank-separated options that all begin with "-D" or "-X"; false (old
    // options kept) otherwise. Empty clears them.
    bool SetAdditionalJVMCommandLine(const CZQString& options);
    void SetJavaRuntimePath(const CZQString& path) { m_javaRuntimePath = path; }
    void SetGuiffyPath(const CZQString& path) { m_guiffyPath = path; }
    void SetGuiffyLanguage(const CZQString& language) { m_language = language; }
    const CZQString& GetJavaRuntimePath() const { return m_javaRuntimePath; }
    const CZQString& GetGuiffyPath() const { return m_guiffyPath; }
    const CZQString& GetClassPath() const { return m_classPath; }
    const CZQString& GetErrorText() const { return m_errorText; }
    void SetErrorText(const CZQString& text) { m_errorText = text; }
    int GetMaxHeapSize() const { return m_maxHeapSize; }

    // folder + "/bin/java" (resp. "/CorvaneGuiffy.jar") is a readable file.
    static bool IsPathValidJRE(const CZQString& folder);
    static bool IsPathValidGuiffy(const CZQString& folder);
    // Searches from the current folder (or base), then the fixed install
    // places; the first valid folder is kept. True when a path is set, even
    // one set before.
    bool FindJRE();
    bool FindGuiffy();
    bool FindJRE(const CZQString& base);
    bool FindGuiffy(const CZQString& base);

    // Builds the class path; false when a folder is not set.
    bool StartGUIGuiffy();
    // Two-way diff ("clidiff2") of file1 and file2 into output; waits.
    bool LaunchCLIDiffAndWait(const CZQString& file1, const CZQString& file2, const CZQString& output,
                              const CZQString& encoding);
    // Two-way ("climerge2") and three-way ("climerge3") merge into output.
    bool LaunchCLIMergeAndWait(const CZQString& local, const CZQString& server, const CZQString& output,
                               const CZQString& encoding);
    bool LaunchCLIMergeAndWait(const CZQString& local, const CZQString& server, const CZQString& output,
                               const CZQString& ancestor, const CZQString& encoding);
    // The exit status of the last launch that ran to its end; -1 when none
    // did (not launched, or ended by a signal).
    int LastExitStatus() const { return m_lastExitStatus; }

    // The argument vector of a launch, the java program first; the titles
    // go as a pair after the files when either is set.
    void BuildArguments(const char* command, const CZQString& first, const CZQString& second,
                        const CZQString& result, const CZQString& parent, const CZQString& encoding,
                        CZQStringList& arguments) const;
    void BuildArguments(const char* command, const CZQString& first, const CZQString& second,
                        const CZQString& firstTitle, const CZQString& secondTitle, const CZQString& result,
                        const CZQString& parent, const CZQString& encoding, CZQStringList& arguments) const;

    // The Java screen menu bar option for an operating-system version text
    // ("Mac OS X version: " and the system's name and release): the older
    // option for "Darwin 7" or "unknown", the newer one otherwise.
    static const char* ScreenMenuBarOption(const CZQString& versionText);

protected:
    // The operating-system version text the launches choose their options
    // by; "Mac OS X version: unknown" when the system cannot tell.
    virtual CZQString OSVersionText() const;

private:
    bool LaunchAndWait(const char* command, const CZQString& first, const CZQString& second,
                       const CZQString& result, const CZQString& parent, const CZQString& encoding);

    CZQString m_guiffyPath;
    CZQString m_javaRuntimePath;
    CZQString m_classPath;
    CZQString m_errorText;
    CZQString m_language;
    CZQString m_additionalOptions;
    bool m_separateProcess = true;
    int m_maxHeapSize = 128;
    int m_lastExitStatus = -1;
};
