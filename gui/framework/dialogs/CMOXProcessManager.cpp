/*
 * Starts external programs and holds each one, with its responses, until a cleanup pass finds it
 * ended. The RunProcess forms check for empty input, build a process object and hand it to Start,
 * which lists it and starts the timer. slotPerformCleanup deletes ended objects, and their
 * destructors release the files.
 */
#include "gui/framework/dialogs/CMOXProcessManager.h"

#include "foundation/files/ZQFileSystem.h"
#include "gui/framework/document/CMOXApplication.h"
#include "protocol/CZQRequestFileTransfer.h"

CMOXProcess::CMOXProcess(const CZQString& commandLine) : CVRProcess(commandLine, false, false, false) {}

CMOXProcess::CMOXProcess(const CZQStringList& arguments) : CVRProcess() { SetArguments(arguments); }

CMOXProcessWithFileResp::CMOXProcessWithFileResp(const CZQString& commandLine,
                                                 CZQRequestFileTransferResponse*& first)
    : CMOXProcess(commandLine) {
    // Take needs two variables it can null; the destructor skips the null second response.
    CZQRequestFileTransferResponse* none = nullptr;
    Take(first, none);
}

CMOXProcessWithFileResp::CMOXProcessWithFileResp(const CZQString& commandLine, CZQRequestFileTransferResponse*& first,
                                                 CZQRequestFileTransferResponse*& second)
    : CMOXProcess(commandLine) {
    Take(first, second);
}

CMOXProcessWithFileResp::CMOXProcessWithFileResp(const CZQStringList& arguments,
                                                 CZQRequestFileTransferResponse*& first,
                                                 CZQRequestFileTransferResponse*& second)
    : CMOXProcess(arguments) {
    Take(first, second);
}

// Ownership moves here: nulling the caller's pointers keeps the caller from deleting the responses
// again. The two must be different objects, as the destructor deletes both.
void CMOXProcessWithFileResp::Take(CZQRequestFileTransferResponse*& first, CZQRequestFileTransferResponse*& second) {
    m_first = first;
    m_second = second;
    first = nullptr;
    second = nullptr;
}

CMOXProcessWithFileResp::~CMOXProcessWithFileResp() {
    for (CZQRequestFileTransferResponse* response : {m_first, m_second}) {
        if (!response) continue;
        // A read-only copy is made writable before the response removes it.
        if (!response->GetLocalFilename().IsEmpty()) zq_chmod_readwrite(response->GetLocalFilename());
        delete response;
    }
}

// ---------------------------------------------------------------------------

CMOXProcessManager::CMOXProcessManager(QObject* parent) : QObject(parent), m_timer(this) {
    // Only the interval is set; the timer first runs when Start has listed a program.
    m_timer.setInterval(kCleanupIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &CMOXProcessManager::slotPerformCleanup);
    if (moxApp) CMOXApplication::GetApplicationDirectory(m_applicationDirectory);
}

CMOXProcessManager::~CMOXProcessManager() {
    m_timer.stop();
    // The listed programs outlive the manager: those still running go on, and
    // every one keeps its temporary files on disk. Their objects stay held
    // for the rest of the process.
    static std::vector<CMOXProcess*>* const outliving = new std::vector<CMOXProcess*>;
    outliving->insert(outliving->end(), m_processes.begin(), m_processes.end());
    // Drops the pointers without deleting what they point to.
    m_processes.clear();
}

bool CMOXProcessManager::RunProcess(const CZQString& commandLine) {
    if (commandLine.IsEmpty()) return false;
    return Start(new CMOXProcess(commandLine));
}

bool CMOXProcessManager::RunProcess(const CZQString& commandLine, CZQRequestFileTransferResponse*& first) {
    // Tested before the object is built, because building it takes the response. So after false, a
    // response pointer that is still set means an empty command, and one that has become null
    // means the program did not start.
    if (commandLine.IsEmpty()) return false;
    return Start(new CMOXProcessWithFileResp(commandLine, first));
}

bool CMOXProcessManager::RunProcess(const CZQString& commandLine, CZQRequestFileTransferResponse*& first,
                                    CZQRequestFileTransferResponse*& second) {
    if (commandLine.IsEmpty()) return false;
    return Start(new CMOXProcessWithFileResp(commandLine, first, second));
}

bool CMOXProcessManager::RunProcess(const CZQStringList& arguments, CZQRequestFileTransferResponse*& first,
                                    CZQRequestFileTransferResponse*& second) {
    if (arguments.GetCount() == 0) return false;
    return Start(new CMOXProcessWithFileResp(arguments, first, second));
}

bool CMOXProcessManager::Start(CMOXProcess* process) {
    // The directory and environment must be in place before Exec starts the program.
    process->SetApplicationDirectory(m_applicationDirectory);
    process->AddCurrentProcessEnvToEnvList();
    if (!process->Exec()) {
        delete process;
        return false;
    }
    m_processes.push_back(process);
    // Restarts a running timer: at 60 s, programs started at 0 s and 50 s are first looked at 110
    // s in.
    m_timer.start();
    return true;
}

void CMOXProcessManager::slotPerformCleanup() {
    // Walks from the end, so an erase shifts only entries already visited. With entries 1 and 2 of
    // three ended, i = 2 and then i = 1 are erased and entry 0 stays. With an empty list the test
    // fails at once and the body never sees the wrapped index.
    for (size_t i = m_processes.size(); i-- > 0;) {
        if (m_processes[i]->IsProcessRunning()) continue;
        delete m_processes[i];
        m_processes.erase(m_processes.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (m_processes.empty()) m_timer.stop();
}
