// Background queries and the workers that run them through the asynchronous
// query service (CMOXAsyncComms.h).
//
// Three queries exist: a file's history, a file's or repository's
// properties, and a branch's repository tree.
//
// A query is one server request with its parameters and results. A view
// gives it to its worker (which owns it from then on); when the service
// offers a connection the worker runs it on the service's thread pool and
// hands it back on the caller's thread through its result handler, whose
// receiver then owns it. A single-query worker keeps only the newest query
// (a view of the current selection); a queued worker keeps every query once,
// runs the newest first and then the older ones from the oldest.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "comms/CMOXItemValues.h"
#include "comms/CMOXResult.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CMOXAsyncComms;
class CMOXAsyncCommsHolder;
class CMOXAsyncCommsManager;
class CMOXBranch;
class CMOXFileListObj;
class CMOXRepositoryTreeObj;
class CZQStringList;
class CZQRequestResponse;

class CMOXAbstractAsyncCommsQuery {
public:
    static constexpr const char* kExceptionText = "Exception while running asynchronous server request.";

    CMOXAbstractAsyncCommsQuery();
    virtual ~CMOXAbstractAsyncCommsQuery();
    CMOXAbstractAsyncCommsQuery(const CMOXAbstractAsyncCommsQuery&) = delete;
    CMOXAbstractAsyncCommsQuery& operator=(const CMOXAbstractAsyncCommsQuery&) = delete;

    // 0 when other asks the same question.
    virtual int CompareTo(const CMOXAbstractAsyncCommsQuery* other) const = 0;
    // Runs the request on the locked connection; the status.
    virtual uint8_t ProcessQuery(CMOXAsyncComms* comms) = 0;

    // On a pooled thread: locks the holder's connection, runs ProcessQuery,
    // unlocks. 16 without a holder or connection; an exception gives 16 and
    // kExceptionText appended to the error text.
    uint8_t RunQuery(CMOXAsyncCommsHolder* holder);

    // Deletes a previous reply; keeps this one.
    void SetResponse(CZQRequestResponse* reply);
    // The caller owns the reply.
    CZQRequestResponse* TakeResponse();
    CZQRequestResponse* GetResponse() const { return m_reply.get(); }
    // How the query ended, with the failure's text as the worker's
    // connection gave it when the query failed (the general error until the
    // query has run).
    CMOXResult Result() const { return CMOXResult::Of(m_status, m_errorText); }
    uint8_t GetStatus() const { return m_status; }
    const CZQString& GetErrorText() const { return m_errorText; }

protected:
    // Stores the operation's status and, on a failure, the connection's
    // last error text, on the worker's thread.
    uint8_t Finish(CMOXAsyncComms& comms, uint8_t status);

    CZQString m_errorText;
    // The general error until a query has run.
    uint8_t m_status;
    std::unique_ptr<CZQRequestResponse> m_reply;
};

// The history of a file (or repository) in a branch.
class CMOXCommsThreadQuery_History : public CMOXAbstractAsyncCommsQuery {
public:
    // The records are owned (either may be null).
    CMOXCommsThreadQuery_History(const CZQString& branch, const CZQString& mainline, const CZQString& repository,
                                 const CZQString& fileName, bool snapshotBranch, CMOXFileListObj* repositoryRecord,
                                 CMOXFileListObj* fileRecord);
    ~CMOXCommsThreadQuery_History() override;
    // Branch, mainline, repository, then file name (byte-wise).
    int CompareTo(const CMOXAbstractAsyncCommsQuery* other) const override;
    uint8_t ProcessQuery(CMOXAsyncComms* comms) override;
    // The history read (null when the query failed or the reply was of
    // another class); the caller owns it.
    std::unique_ptr<CMOXFileHistory> TakeFileHistory();

    const CZQString m_branch, m_mainline, m_repository, m_fileName;
    const bool m_snapshotBranch;
    std::unique_ptr<CMOXFileListObj> m_repositoryRecord, m_fileRecord;
};

// The properties of a file or repository in a branch.
class CMOXCommsThreadQuery_Properties : public CMOXAbstractAsyncCommsQuery {
public:
    CMOXCommsThreadQuery_Properties(const CZQString& branch, const CZQString& repository, const CZQString& fileName);
    // Branch, repository, then file name (byte-wise).
    int CompareTo(const CMOXAbstractAsyncCommsQuery* other) const override;
    uint8_t ProcessQuery(CMOXAsyncComms* comms) override;
    // The records read (empty when the query failed or the reply was of
    // another class).
    CMOXItemProperties TakeProperties();

    const CZQString m_branch, m_repository, m_fileName;
};

// A branch's repository tree below a path.
class CMOXCommsThreadQuery_GetRepoTree : public CMOXAbstractAsyncCommsQuery {
public:
    // The branch record and the path list are owned (either may be null).
    CMOXCommsThreadQuery_GetRepoTree(CMOXBranch* branch, const CZQString& repositoryPath, bool flagA, bool flagB,
                                     int32_t count, bool flagC, CZQStringList* expandedPaths);
    ~CMOXCommsThreadQuery_GetRepoTree() override;
    // -1 unless both have a branch record; else mainline, branch, then path.
    int CompareTo(const CMOXAbstractAsyncCommsQuery* other) const override;
    // 16 without a branch record.
    uint8_t ProcessQuery(CMOXAsyncComms* comms) override;

    // Each hands its object to the caller.
    CMOXBranch* TakeMOXBranch();
    CZQStringList* TakeListExpandedRepoPaths();
    CMOXRepositoryTreeObj* TakeRepositoryTree();
    const CVRDateTime& GetTreeTime() const { return m_treeTime; }

    const CZQString m_repositoryPath;
    const bool m_flagA, m_flagB;
    const int32_t m_count;
    const bool m_flagC;

private:
    std::unique_ptr<CMOXBranch> m_branch;
    std::unique_ptr<CZQStringList> m_expandedPaths;
    std::unique_ptr<CMOXRepositoryTreeObj> m_tree;
    CVRDateTime m_treeTime;
};

class CMOXAbstractAsyncCommsWorker {
public:
    // Receives a finished query on the caller's thread and owns it.
    using ResultHandler = std::function<void(CMOXAbstractAsyncCommsQuery*)>;

    explicit CMOXAbstractAsyncCommsWorker(CMOXAsyncCommsManager& service);
    // Deregisters first; a query still running finishes on its own and is
    // not delivered.
    virtual ~CMOXAbstractAsyncCommsWorker();
    CMOXAbstractAsyncCommsWorker(const CMOXAbstractAsyncCommsWorker&) = delete;
    CMOXAbstractAsyncCommsWorker& operator=(const CMOXAbstractAsyncCommsWorker&) = delete;

    void SetResultHandler(ResultHandler handler) { m_handler = std::move(handler); }
    // Takes ownership; null is ignored.
    virtual void AddQuery(CMOXAbstractAsyncCommsQuery* query) = 0;
    virtual bool HasPendingQuery() = 0;

    // No query running and one pending.
    bool IsWorkerAwaitingActivation();
    // From the service's thread: starts the next pending query on the pool
    // over the holder. Null is ignored.
    void RunQuery(CMOXAsyncCommsHolder* holder);
    // On the caller's thread once the running query has ended.
    void slotQueryComplete(CMOXAbstractAsyncCommsQuery* query);

protected:
    // Registers with the service; the subclasses' constructors end with it.
    void FinalInitialization();
    // Deregisters and stops delivery; the subclasses' destructors start
    // with it, so that the service never asks a half-destroyed worker.
    void Shutdown();
    virtual CMOXAbstractAsyncCommsQuery* TakeNextPendingQuery() = 0;
    virtual bool ShouldEmitResult() = 0;

private:
    // What a finished pooled task needs to know of its worker.
    struct Shared {
        std::mutex lock;
        bool alive = true;
    };

    CMOXAsyncCommsManager& m_service;
    std::mutex m_workerLock;
    CMOXAbstractAsyncCommsQuery* m_running = nullptr;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    ResultHandler m_handler;
};

// Keeps only the newest query; a result that a newer query overtook while
// it ran is dropped.
class CMOXSingleQueryAsyncCommsWorker : public CMOXAbstractAsyncCommsWorker {
public:
    explicit CMOXSingleQueryAsyncCommsWorker(CMOXAsyncCommsManager& service);
    ~CMOXSingleQueryAsyncCommsWorker() override;
    void AddQuery(CMOXAbstractAsyncCommsQuery* query) override;
    bool HasPendingQuery() override;

protected:
    CMOXAbstractAsyncCommsQuery* TakeNextPendingQuery() override;
    bool ShouldEmitResult() override;

private:
    std::mutex m_lock;
    std::unique_ptr<CMOXAbstractAsyncCommsQuery> m_pending;
};

// Keeps each query once (a query equal to a waiting one is dropped); runs
// the newest first, then the queue from its oldest.
class CMOXQueuedQueriesAsyncCommsWorker : public CMOXAbstractAsyncCommsWorker {
public:
    explicit CMOXQueuedQueriesAsyncCommsWorker(CMOXAsyncCommsManager& service);
    ~CMOXQueuedQueriesAsyncCommsWorker() override;
    void AddQuery(CMOXAbstractAsyncCommsQuery* query) override;
    bool HasPendingQuery() override;

protected:
    CMOXAbstractAsyncCommsQuery* TakeNextPendingQuery() override;
    bool ShouldEmitResult() override { return true; }

private:
    std::mutex m_lock;
    std::unique_ptr<CMOXAbstractAsyncCommsQuery> m_newest;
    std::deque<std::unique_ptr<CMOXAbstractAsyncCommsQuery>> m_queue;
};
