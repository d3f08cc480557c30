/*
 * Flushes metadata batches one at a time, in hand-over order, on a single background thread. Hand
 * puts a batch on m_queue and an entry with its folder on m_handed; Run takes the batch off
 * m_queue at once but drops the entry only after the flush, so Holds, Busy and Wait also count the
 * batch being written. m_lock guards both queues, the byte count and the failures, and is released
 * during the flush. m_done tells waiters that a place came free or a batch ended.
 */
#include "comms/CMOXMetadataWriteBehind.h"

#include <sys/stat.h>

#include <cerrno>

#include "comms/CMOXLocalFiles.h"

namespace {
std::string FolderOf(const CMOXHiddenFileBatch& batch) {
    const CZQString& dir = batch.GetWorkingDir();
    return std::string(dir.GetSafeStringPtr(), dir.GetLength());
}

// The device and inode of the folder open at fd; false (none) for -1 or a
// descriptor that cannot be looked at.
bool IdentityOf(int fd, dev_t& device, ino_t& inode) {
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) return false;
    device = st.st_dev;
    inode = st.st_ino;
    return true;
}
}  // namespace

CMOXMetadataWriteBehind::~CMOXMetadataWriteBehind() {
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_done.wait(lock, [this] { return m_handed.empty(); });
        m_stop = true;
    }
    m_work.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void CMOXMetadataWriteBehind::Hand(std::unique_ptr<CMOXHiddenFileBatch> batch) {
    if (!batch) return;
    Handed handed;
    handed.folder = FolderOf(*batch);
    // When this fails, device and inode stay 0 and Holds can match the batch by its path alone.
    IdentityOf(batch->FolderDescriptor(), handed.device, handed.inode);
    handed.bytes = batch->HeldBytes();
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // With 6 MiB held, a batch of 3 MiB waits, since 9 exceeds 8; one of 20 MiB goes in once
        // m_handed is empty.
        m_done.wait(lock, [&] {
            return m_handed.empty() ||
                   (m_queue.size() < kMostWaiting && m_heldBytes + handed.bytes <= kMostHeldBytes);
        });
        m_heldBytes += handed.bytes;
        if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
        m_queue.push_back(std::move(batch));
        m_handed.push_back(std::move(handed));
    }
    m_work.notify_one();
}

bool CMOXMetadataWriteBehind::Holds(const std::string& folder) { return Holds(folder, 0, 0); }

bool CMOXMetadataWriteBehind::Holds(const std::string& folder, int folderFd) {
    // No look at the folder while nothing is handed over.
    if (!Busy()) return false;
    dev_t device = 0;
    ino_t inode = 0;
    IdentityOf(folderFd, device, inode);
    return Holds(folder, device, inode);
}

bool CMOXMetadataWriteBehind::Holds(const std::string& folder, dev_t device, ino_t inode) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (const Handed& handed : m_handed)
        if (handed.folder == folder || (inode != 0 && handed.inode == inode && handed.device == device)) return true;
    return false;
}

bool CMOXMetadataWriteBehind::Busy() {
    std::lock_guard<std::mutex> lock(m_lock);
    return !m_handed.empty();
}

std::vector<CMOXMetadataWriteBehind::Failure> CMOXMetadataWriteBehind::Wait() {
    std::unique_lock<std::mutex> lock(m_lock);
    m_done.wait(lock, [this] { return m_handed.empty(); });
    std::vector<Failure> failures;
    failures.swap(m_failures);
    return failures;
}

std::vector<CMOXMetadataWriteBehind::Failure> CMOXMetadataWriteBehind::TakeFailures() {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<Failure> failures;
    failures.swap(m_failures);
    return failures;
}

void CMOXMetadataWriteBehind::Run() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_work.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        // Empty here means m_stop is set; batches still queued at a stop are written first.
        if (m_queue.empty()) return;
        std::unique_ptr<CMOXHiddenFileBatch> batch = std::move(m_queue.front());
        m_queue.pop_front();
        // A place in m_queue is free now, which a waiting Hand may need before this flush ends.
        m_done.notify_all();
        lock.unlock();
        const std::string folder = FolderOf(*batch);
        // Cleared so that a failure that sets no errno doesn't report an older one; read again
        // before reset(), which may change it.
        errno = 0;
        const bool ok = batch->Flush();
        const int error = errno;
        // Let go here: its journal lines go with it.
        batch.reset();
        lock.lock();
        // Recorded before the entry goes, under the same lock, so a Wait that finds m_handed empty
        // also gets this failure.
        if (!ok) m_failures.push_back({folder, error});
        // Done in the order handed over.
        m_heldBytes -= m_handed.front().bytes;
        m_handed.pop_front();
        m_done.notify_all();
    }
}
