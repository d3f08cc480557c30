/*
 * Sets up a diff and merge tool through m_host and runs each comparison in a process of its own.
 * Settings and searches reach the host only while Accepting() holds, and StartGUIGuiffyLoading
 * sets the status that Launch checks. Launch adds the started process to m_processes and points
 * m_last at it; a diff then returns at once, while a merge polls m_last until that process has
 * ended. The polling runs a nested event loop, so other calls, even the destructor, can arrive
 * during a merge.
 */
#include "gui/framework/document/CQtGuiffyLoaderThread.h"

#include <QEventLoop>
#include <QTimer>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/dialogs/CMOXProcessManager.h"
#include "gui/framework/document/CMOXClientDoc.h"

namespace {

constexpr int kMergePollMs = 500;

// Asks a running process to end, waits up to 2 seconds, then kills it.
void Stop(CMOXProcessWithFileResp& process) {
    if (!process.IsProcessRunning()) return;
    process.TryQuit();
    process.WaitForProcessToComplete(2);
    // Checked again because the process may have ended by itself during the wait; only one still
    // running is killed.
    if (process.IsProcessRunning()) process.ForceQuit();
}

}  // namespace

CQtGuiffyLoaderThread::CQtGuiffyLoaderThread() = default;

// Raises the shared quit mark first, so a merge wait further up the stack leaves its loop without
// touching this object. The processes are stopped one after another, each with its own wait: three
// that ignore the request to quit can hold the destructor for about 6 seconds.
CQtGuiffyLoaderThread::~CQtGuiffyLoaderThread() {
    *m_quit = true;
    m_last = nullptr;
    for (auto& process : m_processes) Stop(*process);
    m_processes.clear();
}

bool CQtGuiffyLoaderThread::SetRunGuiffyAsSeparateProcess(bool separate) {
    if (!Accepting()) return false;
    m_host.SetRunGuiffyAsSeparateProcess(separate);
    return true;
}

// A change that comes when Accepting() is false is dropped without telling the caller, unlike in
// the setters that return bool.
void CQtGuiffyLoaderThread::SetGuiffyPath(const CZQString& folder) {
    if (Accepting()) m_host.SetGuiffyPath(folder);
}

void CQtGuiffyLoaderThread::SetJREPath(const CZQString& folder) {
    if (Accepting()) m_host.SetJavaRuntimePath(folder);
}

void CQtGuiffyLoaderThread::SetGuiffyLanguage(const CZQString& language) {
    if (Accepting()) m_host.SetGuiffyLanguage(language);
}

bool CQtGuiffyLoaderThread::SetMaxHeapSize(int megabytes) { return Accepting() && m_host.SetMaxHeapSize(megabytes); }

bool CQtGuiffyLoaderThread::SetAdditionalJVMCommandLine(const CZQString& options) {
    return Accepting() && m_host.SetAdditionalJVMCommandLine(options);
}

// Not tied to Accepting(); the folder is used by the next FindJRE or FindGuiffy. The separate mark
// lets an empty folder count as set, where otherwise the application directory would be used.
void CQtGuiffyLoaderThread::SetSearchFolder(const CZQString& folder) {
    m_searchFolder = folder;
    m_searchFolderSet = true;
}

CZQString CQtGuiffyLoaderThread::SearchFolder() const {
    if (m_searchFolderSet) return m_searchFolder;
    CZQString folder;
    CMOXClientDoc::GetApplicationDirectory(folder);
    return folder;
}

bool CQtGuiffyLoaderThread::FindJRE() { return Accepting() && m_host.FindJRE(SearchFolder()); }

bool CQtGuiffyLoaderThread::FindGuiffy() { return Accepting() && m_host.FindGuiffy(SearchFolder()); }

// Returns true even when the host fails to start; the outcome is in m_status, and after kError
// Launch refuses every request.
bool CQtGuiffyLoaderThread::StartGUIGuiffyLoading() {
    m_status = m_host.StartGUIGuiffy() ? kReady : kError;
    return true;
}

bool CQtGuiffyLoaderThread::LaunchGUIDiffWithoutWait(const CZQString& first, const CZQString& second,
                                                     const CZQString& firstTitle, const CZQString& secondTitle,
                                                     const CZQString& encoding,
                                                     CZQRequestFileTransferResponse*& firstResponse,
                                                     CZQRequestFileTransferResponse*& secondResponse,
                                                     bool alwaysOnTop) {
    return Launch("guidiff2", first, second, firstTitle, secondTitle, CZQString(), CZQString(), encoding,
                  firstResponse, secondResponse, alwaysOnTop);
}

// The two-way merge: the parent argument stays empty, and the unnamed last flag is ignored. A
// failed launch returns false without waiting.
bool CQtGuiffyLoaderThread::LaunchGUIMergeAndWait(const CZQString& first, const CZQString& second,
                                                  const CZQString& firstTitle, const CZQString& secondTitle,
                                                  const CZQString& result, const CZQString& encoding,
                                                  CZQRequestFileTransferResponse*& firstResponse,
                                                  CZQRequestFileTransferResponse*& secondResponse, bool) {
    return Launch("guimerge2", first, second, firstTitle, secondTitle, result, CZQString(), encoding, firstResponse,
                  secondResponse) &&
           WaitForLastProcess();
}

bool CQtGuiffyLoaderThread::LaunchGUIMergeAndWait(const CZQString& first, const CZQString& second,
                                                  const CZQString& firstTitle, const CZQString& secondTitle,
                                                  const CZQString& result, const CZQString& parent,
                                                  const CZQString& encoding,
                                                  CZQRequestFileTransferResponse*& firstResponse,
                                                  CZQRequestFileTransferResponse*& secondResponse, bool) {
    return Launch("guimerge3", first, second, firstTitle, secondTitle, result, parent, encoding, firstResponse,
                  secondResponse) &&
           WaitForLastProcess();
}

bool CQtGuiffyLoaderThread::Launch(const char* command, const CZQString& first, const CZQString& second,
                                   const CZQString& firstTitle, const CZQString& secondTitle,
                                   const CZQString& result, const CZQString& parent, const CZQString& encoding,
                                   CZQRequestFileTransferResponse*& firstResponse,
                                   CZQRequestFileTransferResponse*& secondResponse, bool alwaysOnTop) {
    if (m_status != kReady && m_status != kBusy) return false;
    // Drops the processes that have ended since the last launch. Going from the back keeps the
    // remaining indexes right after an erase, and m_last is cleared before the process it points
    // to is freed.
    for (size_t i = m_processes.size(); i-- > 0;) {
        if (m_processes[i]->IsProcessRunning()) continue;
        if (m_processes[i].get() == m_last) m_last = nullptr;
        m_processes.erase(m_processes.begin() + static_cast<std::ptrdiff_t>(i));
    }
    CZQStringList arguments;
    m_host.BuildArguments(command, first, second, firstTitle, secondTitle, result, parent, encoding, arguments);
    if (alwaysOnTop) arguments.AddStringToList(CZQString("-AlwaysOnTop"));
    auto process = std::make_unique<CMOXProcessWithFileResp>(arguments, firstResponse, secondResponse);
    process->AddCurrentProcessEnvToEnvList();
    // On failure the new process is freed on return and never reaches the list, so m_last still
    // names an earlier one or null.
    if (!process->Exec()) {
        m_host.SetErrorText(CZQString("Error lauching CorvaneGuiffy process."));
        Stop(*process);
        return false;
    }
    m_last = process.get();
    m_processes.push_back(std::move(process));
    return true;
}

// Also does the clean-up: an ended process is removed from the list and freed here, so a second
// call finds m_last null and answers true at once.
bool CQtGuiffyLoaderThread::HasLastProcessExited() {
    if (!m_last) return true;
    if (m_last->IsProcessRunning()) return false;
    for (auto it = m_processes.begin(); it != m_processes.end(); ++it) {
        if (it->get() != m_last) continue;
        m_processes.erase(it);
        break;
    }
    m_last = nullptr;
    return true;
}

// An event handled here may destroy the loader: the shared quit mark is
// read before the loader is touched again.
bool CQtGuiffyLoaderThread::WaitForLastProcess() {
    // A copy of the shared pointer, since the member goes away with the loader while this function
    // may still be running.
    const std::shared_ptr<bool> quit = m_quit;
    while (!HasLastProcessExited()) {
        // Waits half a second at a time while events are still handled, so the windows stay
        // responsive during a merge.
        QEventLoop pause;
        QTimer::singleShot(kMergePollMs, &pause, &QEventLoop::quit);
        pause.exec();
        if (*quit) break;
    }
    return true;
}
