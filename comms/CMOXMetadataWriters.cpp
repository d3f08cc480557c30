/*
 * Flushes metadata batches on up to m_wanted threads, started by Write as work comes in. Each
 * batch is counted in m_folders and m_outstanding from Write until it has been flushed and
 * destroyed, which is what Writing and Wait go by. m_lock guards the queue, the counts and the
 * failure, but isn't held during a flush, so batches may finish out of order.
 */
#include "comms/CMOXMetadataWriters.h"

#include <cerrno>
#include <utility>

#include "comms/CMOXLocalFiles.h"
#include "comms/MOXPathUtils.h"
#include "records/CMOXClientHiddenFile.h"

using MOXPathUtils::Std;

CMOXMetadataWriters::CMOXMetadataWriters(size_t threads) : m_wanted(threads ? threads : 1) {}

CMOXMetadataWriters::~CMOXMetadataWriters() {
    Wait();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_work.notify_all();
    for (std::thread& t : m_threads) t.join();
}

void CMOXMetadataWriters::Write(std::unique_ptr<CMOXHiddenFileBatch> batch) {
    if (!batch) return;
    // Done before the batch is queued, as a thread may take it from then on.
    batch->LastFlushNext();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A count, not a flag: with two batches of one folder, Writing stays true until both are
        // done.
        ++m_folders[Std(batch->GetWorkingDir())];
        ++m_outstanding;
        m_queue.push_back(std::move(batch));
        // One more thread while the batches waiting outnumber those there.
        if (m_threads.size() < m_wanted && m_queue.size() > 0 && m_threads.size() < m_outstanding)
            m_threads.emplace_back([this] { Run(); });
    }
    m_work.notify_one();
}

bool CMOXMetadataWriters::Writing(const CZQString& folder) {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_folders.count(Std(folder)) != 0;
}

CMOXMetadataWriters::Failure CMOXMetadataWriters::Wait() {
    std::unique_lock<std::mutex> lock(m_lock);
    m_idle.wait(lock, [&] { return m_outstanding == 0; });
    Failure failure = std::move(m_failure);
    m_failure = Failure();
    return failure;
}

void CMOXMetadataWriters::Run() {
    // The walk that hands the batches over settles killed runs itself: the
    // rewrites' reads leave that to it here too.
    const CMOXClientHiddenFile::LeaveKilledRuns leave;
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_work.wait(lock, [&] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty()) return;
        std::unique_ptr<CMOXHiddenFileBatch> batch = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        // Kept apart because the batch is gone when the folder's count is lowered.
        const CZQString folder = batch->GetWorkingDir();
        errno = 0;
        const bool ok = batch->Flush();
        const int error = errno;
        batch.reset();
        lock.lock();
        // Only the first failure to finish since the last Wait is kept; later ones are dropped.
        if (!ok && !m_failure.failed) {
            m_failure.failed = true;
            m_failure.folder = folder;
            m_failure.error = error;
        }
        auto it = m_folders.find(Std(folder));
        if (it != m_folders.end() && --it->second == 0) m_folders.erase(it);
        // Last step, so a Wait that returns finds the failure and folder counts already settled.
        if (--m_outstanding == 0) m_idle.notify_all();
    }
}
