// The manager of external programs (diff and merge tools) that the client
// starts on temporary copies of file versions. It keeps each started
// program with the file-transfer responses that own its temporary files and,
// on a timer (every 60 s while programs are listed; a start restarts it),
// deletes the programs that have ended, which makes each temporary file
// writable and removes it. Only the responses' own temporary files are ever
// removed. A program that cannot start has its responses, and with them
// their files, deleted at once.
//
// Programs are started directly with an argument vector (no shell): the
// command-line forms split a user's configured command line at blanks
// outside double quotes; callers that fill a command with file names pass
// the argument vector instead.
//
// Destruction deletes none of the listed programs: running ones go on, and
// every listed program's files stay on disk. GUI thread only.
#pragma once

#include <QObject>
#include <QTimer>

#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CVRProcess.h"
#include "foundation/text/CZQString.h"

class CZQRequestFileTransferResponse;

// A program with no pipes, no output file, its standard error kept.
class CMOXProcess : public CVRProcess {
public:
    explicit CMOXProcess(const CZQString& commandLine);
    explicit CMOXProcess(const CZQStringList& arguments);
};

// A program with the responses whose temporary files it uses. The
// constructors take the responses and null the caller's pointers.
class CMOXProcessWithFileResp : public CMOXProcess {
public:
    CMOXProcessWithFileResp(const CZQString& commandLine, CZQRequestFileTransferResponse*& first);
    CMOXProcessWithFileResp(const CZQString& commandLine, CZQRequestFileTransferResponse*& first,
                            CZQRequestFileTransferResponse*& second);
    CMOXProcessWithFileResp(const CZQStringList& arguments, CZQRequestFileTransferResponse*& first,
                            CZQRequestFileTransferResponse*& second);
    ~CMOXProcessWithFileResp() override;

private:
    void Take(CZQRequestFileTransferResponse*& first, CZQRequestFileTransferResponse*& second);

    CZQRequestFileTransferResponse* m_first = nullptr;
    CZQRequestFileTransferResponse* m_second = nullptr;
};

class CMOXProcessManager : public QObject {
    Q_OBJECT

public:
    static constexpr int kCleanupIntervalMs = 60000;

    explicit CMOXProcessManager(QObject* parent = nullptr);
    ~CMOXProcessManager() override;

    // False for an empty command line (the responses stay with the caller)
    // and for a program that cannot start (its responses are deleted).
    bool RunProcess(const CZQString& commandLine);
    bool RunProcess(const CZQString& commandLine, CZQRequestFileTransferResponse*& first);
    bool RunProcess(const CZQString& commandLine, CZQRequestFileTransferResponse*& first,
                    CZQRequestFileTransferResponse*& second);
    // The program's path first; the second response may be null.
    bool RunProcess(const CZQStringList& arguments, CZQRequestFileTransferResponse*& first,
                    CZQRequestFileTransferResponse*& second);

    size_t GetProcessCount() const { return m_processes.size(); }
    const QTimer& GetCleanupTimer() const { return m_timer; }
    void SetCleanupInterval(int ms) { m_timer.setInterval(ms); }

public slots:
    // Deletes the programs that have ended; stops the timer once none is left.
    void slotPerformCleanup();

private:
    bool Start(CMOXProcess* process);

    std::vector<CMOXProcess*> m_processes;
    QTimer m_timer;
    CZQString m_applicationDirectory;
};
