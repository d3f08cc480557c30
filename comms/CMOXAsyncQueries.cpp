/*
 * Sends server requests in the background and brings the finished queries back through a
 * dispatcher. The service calls a worker's RunQuery with a connection holder; the worker takes its
 * next pending query, marks it running and starts a pooled task. That task locks the connection,
 * runs the request and posts the query on to slotQueryComplete, which hands it to the handler or
 * deletes it. A worker's running mark and its pending queries have separate locks, taken in that
 * order, and a shared block that outlives the worker tells late tasks whether it still exists.
 */
#include "comms/CMOXAsyncQueries.h"

#include <cstring>
#include <exception>

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestHistory.h"
#include "protocol/CMOXRequestProperty.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"
#include "records/MOXCmdStatus.h"

namespace {

// Compares with strcmp, so case counts and no locale is used: "a" (0x61) sorts after "B" (0x42).
// Only the sign of a result other than zero has a meaning.
int Bytewise(const CZQString& a, const CZQString& b) {
    return std::strcmp(a.GetSafeStringPtr(), b.GetSafeStringPtr());
}

}  // namespace

CMOXAbstractAsyncCommsQuery::CMOXAbstractAsyncCommsQuery() : m_status(kCmdStatusGeneralError) {}

CMOXAbstractAsyncCommsQuery::~CMOXAbstractAsyncCommsQuery() = default;

uint8_t CMOXAbstractAsyncCommsQuery::RunQuery(CMOXAsyncCommsHolder* holder) {
    if (!holder) return m_status = kCmdStatusGeneralError;
    CMOXAsyncComms* comms = holder->GetAndLockComms();
    if (!comms) {
        holder->ReleaseCommsLock();
        return m_status = kCmdStatusGeneralError;
    }
    // No exception may leave this block: ReleaseCommsLock below would be skipped and the holder's
    // connection would stay locked.
    try {
        m_status = ProcessQuery(comms);
    } catch (const std::exception&) {
        m_errorText += kExceptionText;
        m_status = kCmdStatusGeneralError;
    } catch (...) {
        m_errorText += kExceptionText;
        m_status = kCmdStatusGeneralError;
    }
    holder->ReleaseCommsLock();
    return m_status;
}

void CMOXAbstractAsyncCommsQuery::SetResponse(CZQRequestResponse* reply) { m_reply.reset(reply); }

CZQRequestResponse* CMOXAbstractAsyncCommsQuery::TakeResponse() { return m_reply.release(); }

uint8_t CMOXAbstractAsyncCommsQuery::Finish(CMOXAsyncComms& comms, uint8_t status) {
    m_status = status;
    // The text is copied while RunQuery still holds the connection's lock; once that is released,
    // another request may replace the connection's last error.
    if (status != kCmdStatusOK) m_errorText = comms.GetLastErrorMessage();
    return status;
}

// ---------------------------------------------------------------------------

CMOXCommsThreadQuery_History::CMOXCommsThreadQuery_History(const CZQString& branch, const CZQString& mainline,
                                                           const CZQString& repository, const CZQString& fileName,
                                                           bool snapshotBranch, CMOXFileListObj* repositoryRecord,
                                                           CMOXFileListObj* fileRecord)
    : m_branch(branch),
      m_mainline(mainline),
      m_repository(repository),
      m_fileName(fileName),
      m_snapshotBranch(snapshotBranch),
      m_repositoryRecord(repositoryRecord),
      m_fileRecord(fileRecord) {}

CMOXCommsThreadQuery_History::~CMOXCommsThreadQuery_History() = default;

// The first field that differs decides. The snapshot flag and the two records take no part, so
// queries that differ only there count as the same question. A query of another class gives -1
// whichever side asks, so the result serves as a test for equality rather than as a sort order.
int CMOXCommsThreadQuery_History::CompareTo(const CMOXAbstractAsyncCommsQuery* other) const {
    auto* o = dynamic_cast<const CMOXCommsThreadQuery_History*>(other);
    if (!o) return -1;
    for (auto pair : {std::make_pair(&m_branch, &o->m_branch), std::make_pair(&m_mainline, &o->m_mainline),
                      std::make_pair(&m_repository, &o->m_repository), std::make_pair(&m_fileName, &o->m_fileName)})
        if (int r = Bytewise(*pair.first, *pair.second)) return r;
    return 0;
}

uint8_t CMOXCommsThreadQuery_History::ProcessQuery(CMOXAsyncComms* comms) {
    // The general error stands until Finish stores the real status, so an early return or an
    // exception cannot leave an older success behind.
    m_status = kCmdStatusGeneralError;
    if (!comms) return m_status;
    CMOXRequestHistory request;
    request.m_mainline = m_mainline;
    request.m_branch = m_branch;
    request.m_repositoryPath = m_repository;
    request.m_fileName = m_fileName;
    CZQRequestResponse* reply = nullptr;
    const uint8_t status = comms->GetHistory(request, reply);
    // The reply is stored before the status is looked at, so the query owns and frees it after a
    // failed request too.
    SetResponse(reply);
    return Finish(*comms, status);
}

std::unique_ptr<CMOXFileHistory> CMOXCommsThreadQuery_History::TakeFileHistory() {
    // The status is tested first because a failed request may have left a reply as well. The reply
    // stays with the query; only the history made from it goes to the caller.
    auto* reply = m_status == kCmdStatusOK ? dynamic_cast<CMOXRequestHistoryResp*>(m_reply.get()) : nullptr;
    return reply ? MOXFileHistoryOf(*reply) : nullptr;
}

CMOXCommsThreadQuery_Properties::CMOXCommsThreadQuery_Properties(const CZQString& branch,
                                                                 const CZQString& repository,
                                                                 const CZQString& fileName)
    : m_branch(branch), m_repository(repository), m_fileName(fileName) {}

int CMOXCommsThreadQuery_Properties::CompareTo(const CMOXAbstractAsyncCommsQuery* other) const {
    auto* o = dynamic_cast<const CMOXCommsThreadQuery_Properties*>(other);
    if (!o) return -1;
    for (auto pair : {std::make_pair(&m_branch, &o->m_branch), std::make_pair(&m_repository, &o->m_repository),
                      std::make_pair(&m_fileName, &o->m_fileName)})
        if (int r = Bytewise(*pair.first, *pair.second)) return r;
    return 0;
}

// Follows the same steps as the history request: error status first, then the reply stored, then
// Finish.
uint8_t CMOXCommsThreadQuery_Properties::ProcessQuery(CMOXAsyncComms* comms) {
    m_status = kCmdStatusGeneralError;
    if (!comms) return m_status;
    CMOXRequestProperty request;
    request.m_location = m_repository;
    request.m_branch = m_branch;
    request.m_itemName = m_fileName;
    CZQRequestResponse* reply = nullptr;
    const uint8_t status = comms->GetOrSetProperties(request, reply);
    SetResponse(reply);
    return Finish(*comms, status);
}

CMOXItemProperties CMOXCommsThreadQuery_Properties::TakeProperties() {
    CMOXItemProperties out;
    if (auto* reply = m_status == kCmdStatusOK ? dynamic_cast<CMOXRequestPropertyResp*>(m_reply.get()) : nullptr) {
        // The records are moved out of the reply and into the result, which frees them unless the
        // caller takes them on. On a failure the result goes back as it was constructed.
        out.file.reset(reply->TakeFile());
        out.repository.reset(reply->TakeRepository());
        out.complete = reply->IsComplete();
    }
    return out;
}

CMOXCommsThreadQuery_GetRepoTree::CMOXCommsThreadQuery_GetRepoTree(CMOXBranch* branch,
                                                                   const CZQString& repositoryPath, bool flagA,
                                                                   bool flagB, int32_t count, bool flagC,
                                                                   CZQStringList* expandedPaths)
    : m_repositoryPath(repositoryPath),
      m_flagA(flagA),
      m_flagB(flagB),
      m_count(count),
      m_flagC(flagC),
      m_branch(branch),
      m_expandedPaths(expandedPaths) {}

CMOXCommsThreadQuery_GetRepoTree::~CMOXCommsThreadQuery_GetRepoTree() = default;

// Flags, count and expanded paths are not compared, so a queued worker drops a tree request that
// differs from a waiting one only in these. Once TakeMOXBranch has handed the branch away, the
// query equals nothing, itself included.
int CMOXCommsThreadQuery_GetRepoTree::CompareTo(const CMOXAbstractAsyncCommsQuery* other) const {
    auto* o = dynamic_cast<const CMOXCommsThreadQuery_GetRepoTree*>(other);
    if (!o || !m_branch || !o->m_branch) return -1;
    if (int r = Bytewise(m_branch->GetMainlineName(), o->m_branch->GetMainlineName())) return r;
    if (int r = Bytewise(m_branch->m_name, o->m_branch->m_name)) return r;
    return Bytewise(m_repositoryPath, o->m_repositoryPath);
}

uint8_t CMOXCommsThreadQuery_GetRepoTree::ProcessQuery(CMOXAsyncComms* comms) {
    m_status = kCmdStatusGeneralError;
    if (!comms || !m_branch) return m_status;
    CMOXRepositoryTreeObj* tree = nullptr;
    const uint8_t status = comms->GetRepositoryTree(m_branch->m_name, m_repositoryPath, m_flagA, m_flagB, m_count,
                                                    m_flagC, m_expandedPaths.get(), tree, m_treeTime);
    // The tree is kept apart from the generic reply, so GetResponse gives null for this query and
    // TakeRepositoryTree is the way to its result.
    m_tree.reset(tree);
    SetResponse(nullptr);
    return Finish(*comms, status);
}

CMOXBranch* CMOXCommsThreadQuery_GetRepoTree::TakeMOXBranch() { return m_branch.release(); }

CZQStringList* CMOXCommsThreadQuery_GetRepoTree::TakeListExpandedRepoPaths() { return m_expandedPaths.release(); }

CMOXRepositoryTreeObj* CMOXCommsThreadQuery_GetRepoTree::TakeRepositoryTree() { return m_tree.release(); }

// ---------------------------------------------------------------------------

CMOXAbstractAsyncCommsWorker::CMOXAbstractAsyncCommsWorker(CMOXAsyncCommsManager& service) : m_service(service) {}

CMOXAbstractAsyncCommsWorker::~CMOXAbstractAsyncCommsWorker() { Shutdown(); }

// Runs twice when a worker is destroyed, from the subclass's destructor and from the base's.
// Deregistering comes first so that no new query is started. Taking the shared lock then waits for
// a pooled task that is just posting its result; a task that gets the lock later sees alive as
// false and frees its query.
void CMOXAbstractAsyncCommsWorker::Shutdown() {
    m_service.DeregisterWorker(this);
    std::lock_guard<std::mutex> lock(m_shared->lock);
    m_shared->alive = false;
}

void CMOXAbstractAsyncCommsWorker::FinalInitialization() { m_service.RegisterWorker(this); }

bool CMOXAbstractAsyncCommsWorker::IsWorkerAwaitingActivation() {
    std::lock_guard<std::mutex> lock(m_workerLock);
    // HasPendingQuery takes the subclass's own lock while m_workerLock is held. A subclass must
    // therefore not call back into these methods under its lock, or two threads could block each
    // other.
    return !m_running && HasPendingQuery();
}

// The holder is used later on the pooled thread, so it must stay valid until the task has run.
// Without a pending query, or with one still running, the call does nothing.
void CMOXAbstractAsyncCommsWorker::RunQuery(CMOXAsyncCommsHolder* holder) {
    if (!holder) return;
    std::lock_guard<std::mutex> lock(m_workerLock);
    if (m_running || !HasPendingQuery()) return;
    CMOXAbstractAsyncCommsQuery* query = TakeNextPendingQuery();
    if (!query) return;
    // Only a mark that the worker is busy, not ownership. It is cleared in slotQueryComplete, so
    // the next query waits until this one has come back through the dispatcher.
    m_running = query;
    std::shared_ptr<Shared> shared = m_shared;
    CMOXMainThreadDispatcher& dispatcher = m_service.Dispatcher();
    // The calls own the query until it is delivered, so a call dropped
    // without running (a dispatcher destroyed with calls pending) frees it.
    auto owned = std::make_shared<std::unique_ptr<CMOXAbstractAsyncCommsQuery>>(query);
    // The task may outlive the worker, so on the pooled thread it uses only its captured values;
    // the worker pointer is merely passed on to the posted call. The shared pointer around the
    // unique pointer lets both lambdas be copied while the query keeps a single owner.
    m_service.Pool().Start([this, owned, holder, shared, &dispatcher] {
        (*owned)->RunQuery(holder);
        // The worker may be gone: then nobody receives the query.
        std::lock_guard<std::mutex> alive(shared->lock);
        // The lock stays held through Post, so the worker cannot finish its Shutdown between this
        // test and the posting.
        if (!shared->alive) {
            owned->reset();
            return;
        }
        dispatcher.Post([this, owned, shared] {
            bool deliver;
            {
                // The worker can also go while the call waits in the dispatcher, hence the second
                // test. The lock is dropped before delivery because a handler may destroy the
                // worker, and Shutdown would then block on this same mutex.
                std::lock_guard<std::mutex> lock(shared->lock);
                deliver = shared->alive;
            }
            if (deliver)
                slotQueryComplete(owned->release());
            else
                owned->reset();
        });
    });
}

void CMOXAbstractAsyncCommsWorker::slotQueryComplete(CMOXAbstractAsyncCommsQuery* query) {
    {
        // The running mark is cleared, and the lock released, before the handler runs, so a
        // handler may add a query or ask for the worker's state without blocking.
        std::lock_guard<std::mutex> lock(m_workerLock);
        if (m_running == query) m_running = nullptr;
    }
    if (ShouldEmitResult() && m_handler)
        m_handler(query);
    else
        delete query;
}

// ---------------------------------------------------------------------------

CMOXSingleQueryAsyncCommsWorker::CMOXSingleQueryAsyncCommsWorker(CMOXAsyncCommsManager& service)
    : CMOXAbstractAsyncCommsWorker(service) {
    // Registration comes last: the service may call the virtual methods from its own thread, and
    // these need the finished object with its lock and pending query.
    FinalInitialization();
}

CMOXSingleQueryAsyncCommsWorker::~CMOXSingleQueryAsyncCommsWorker() { Shutdown(); }

void CMOXSingleQueryAsyncCommsWorker::AddQuery(CMOXAbstractAsyncCommsQuery* query) {
    if (!query) return;
    std::lock_guard<std::mutex> lock(m_lock);
    // Replaces a query that has not started yet and deletes it; one already running is not touched
    // here.
    m_pending.reset(query);
}

bool CMOXSingleQueryAsyncCommsWorker::HasPendingQuery() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pending != nullptr;
}

CMOXAbstractAsyncCommsQuery* CMOXSingleQueryAsyncCommsWorker::TakeNextPendingQuery() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pending.release();
}

// Asked after a query has ended. If A runs while B is added, B is pending when A returns, so A is
// deleted and only B's result is delivered.
bool CMOXSingleQueryAsyncCommsWorker::ShouldEmitResult() { return !HasPendingQuery(); }

CMOXQueuedQueriesAsyncCommsWorker::CMOXQueuedQueriesAsyncCommsWorker(CMOXAsyncCommsManager& service)
    : CMOXAbstractAsyncCommsWorker(service) {
    FinalInitialization();
}

CMOXQueuedQueriesAsyncCommsWorker::~CMOXQueuedQueriesAsyncCommsWorker() { Shutdown(); }

// With A, B and C added in turn, C is the newest and the queue holds A, B, so they run as C, A, B.
// Only waiting queries are compared: the running one has left both places, so its question can be
// queued again.
void CMOXQueuedQueriesAsyncCommsWorker::AddQuery(CMOXAbstractAsyncCommsQuery* query) {
    if (!query) return;
    // Declared before the lock, so a duplicate is deleted on return, after the lock has been
    // released.
    std::unique_ptr<CMOXAbstractAsyncCommsQuery> owned(query);
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_newest && m_newest->CompareTo(query) == 0) return;
    for (const auto& queued : m_queue)
        if (queued->CompareTo(query) == 0) return;
    // The former newest goes to the back, which keeps the front of the queue the oldest.
    if (m_newest) m_queue.push_back(std::move(m_newest));
    m_newest = std::move(owned);
}

bool CMOXQueuedQueriesAsyncCommsWorker::HasPendingQuery() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_newest || !m_queue.empty();
}

CMOXAbstractAsyncCommsQuery* CMOXQueuedQueriesAsyncCommsWorker::TakeNextPendingQuery() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_newest) return m_newest.release();
    if (m_queue.empty()) return nullptr;
    CMOXAbstractAsyncCommsQuery* front = m_queue.front().release();
    m_queue.pop_front();
    return front;
}
