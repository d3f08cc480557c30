// The client document's one entry point to the Java-based Guiffy diff and
// merge tool. It owns the tool host, takes the user's tool settings while
// the tool is not prepared (status 0), prepares it once on the caller's
// thread (the thread itself is never started: status 3 ready or 2 failed,
// never back to 0), and starts two-way comparisons and two- and three-way
// merges as separate Java processes (argument vectors, no shell). Each
// process owns the transfers whose temporary files it shows, freed with it:
// finished ones are cleaned up at the next launch, the last one when it is
// found ended, the rest stopped when the loader ends. A merge waits for its
// process while the user interface goes on (events handled every 500 ms).
// Searches start from the application folder, or the folder given with
// SetSearchFolder. Main thread only.
#pragma once

#include <QThread>

#include <memory>
#include <vector>

#include "comms/CVRGuiffy.h"
#include "foundation/text/CZQString.h"

class CMOXProcessWithFileResp;
class CZQRequestFileTransferResponse;

class CQtGuiffyLoaderThread : public QThread {
    Q_OBJECT

public:
    enum Status { kNotStarted = 0, kLoading = 1, kError = 2, kReady = 3, kBusy = 5 };

    CQtGuiffyLoaderThread();
    // Ends a merge wait at its next pass, then stops every tool process.
    ~CQtGuiffyLoaderThread() override;

    int GetGuiffyStatus() const { return m_status; }
    const CZQString& GetErrorText() const { return m_host.GetErrorText(); }

    // Settings, taken only while the status is 0 (false afterwards).
    bool SetRunGuiffyAsSeparateProcess(bool separate);
    void SetGuiffyPath(const CZQString& folder);
    void SetJREPath(const CZQString& folder);
    void SetGuiffyLanguage(const CZQString& language);
    // 32 to 1024 megabytes.
    bool SetMaxHeapSize(int megabytes);
    // Blank-separated "-D" and "-X" options only.
    bool SetAdditionalJVMCommandLine(const CZQString& options);
    // Accepted; the separate tool process is not told of it.
    void SetResetToolbars(bool) {}

    // The searches, only while the status is 0; the paths found are read
    // with the getters.
    bool FindJRE();
    bool FindGuiffy();
    static bool IsPathValidJRE(const CZQString& folder) { return CVRGuiffy::IsPathValidJRE(folder); }
    static bool IsPathValidGuiffy(const CZQString& folder) { return CVRGuiffy::IsPathValidGuiffy(folder); }
    const CZQString& GetGuiffyPath() const { return m_host.GetGuiffyPath(); }
    const CZQString& GetJREPath() const { return m_host.GetJavaRuntimePath(); }
    void SetSearchFolder(const CZQString& folder);

    // Prepares the tool (status 3, or 2 with the reason in GetErrorText);
    // true either way. Callers call it only while the status is 0.
    bool StartGUIGuiffyLoading();

    // Only when ready (or busy): the process takes over both transfers (the
    // caller's pointers become null), also when it cannot start (then its
    // temporary files are gone at once). With alwaysOnTop the tool's window
    // stays above the others ("-AlwaysOnTop" ends its command line).
    bool LaunchGUIDiffWithoutWait(const CZQString& first, const CZQString& second, const CZQString& firstTitle,
                                  const CZQString& secondTitle, const CZQString& encoding,
                                  CZQRequestFileTransferResponse*& firstResponse,
                                  CZQRequestFileTransferResponse*& secondResponse, bool alwaysOnTop);
    // Waits until the tool process ends (true), or the loader is being
    // destroyed; false when it cannot start.
    bool LaunchGUIMergeAndWait(const CZQString& first, const CZQString& second, const CZQString& firstTitle,
                               const CZQString& secondTitle, const CZQString& result, const CZQString& encoding,
                               CZQRequestFileTransferResponse*& firstResponse,
                               CZQRequestFileTransferResponse*& secondResponse, bool flag);
    bool LaunchGUIMergeAndWait(const CZQString& first, const CZQString& second, const CZQString& firstTitle,
                               const CZQString& secondTitle, const CZQString& result, const CZQString& parent,
                               const CZQString& encoding, CZQRequestFileTransferResponse*& firstResponse,
                               CZQRequestFileTransferResponse*& secondResponse, bool flag);
    // Not offered: always false (callers fall back to the interactive merge).
    bool LaunchGUIAutoMergeAndWait(const CZQString&, const CZQString&, const CZQString&, const CZQString&,
                                   const CZQString&) {
        return false;
    }

    // True when no process was started or the last one has ended (which is
    // then freed with its temporary files).
    bool HasLastProcessExited();
    size_t GetLaunchedProcessCount() const { return m_processes.size(); }

protected:
    void run() override {}

private:
    bool Accepting() const { return m_status == kNotStarted; }
    bool Launch(const char* command, const CZQString& first, const CZQString& second, const CZQString& firstTitle,
                const CZQString& secondTitle, const CZQString& result, const CZQString& parent,
                const CZQString& encoding, CZQRequestFileTransferResponse*& firstResponse,
                CZQRequestFileTransferResponse*& secondResponse, bool alwaysOnTop = false);
    bool WaitForLastProcess();
    CZQString SearchFolder() const;

    CVRGuiffy m_host;
    int m_status = kNotStarted;
    // Shared with a running merge wait, which stops once it turns true.
    std::shared_ptr<bool> m_quit = std::make_shared<bool>(false);
    std::vector<std::unique_ptr<CMOXProcessWithFileResp>> m_processes;  // oldest first
    CMOXProcessWithFileResp* m_last = nullptr;
    CZQString m_searchFolder;
    bool m_searchFolderSet = false;
};
