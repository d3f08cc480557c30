#include "comms/CMOXLookAhead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <utility>

#include "comms/CMOXSeenSet.h"
#include "comms/MOXPathUtils.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/files/ZQTempJournal.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXPackedFileList.h"

namespace {

std::atomic<int> g_running{0};
std::atomic<bool> g_waitForFullWindow{false};
std::atomic<int> g_workers{0};
std::atomic<int> g_openDelay{0};

// A name the look reads the status of: one safe component. The metadata
// file and the journal, which the walk itself rewrites, are looked up by
// the walk.
bool LookedUpName(const CZQString& name) {
    const char* bytes = name.GetSafeStringPtr();
    const size_t length = name.GetLength();
    return length > 0 && std::memchr(bytes, '/', length) == nullptr && ZQIsSafeRelativeName(bytes, length, false) &&
           !IsHiddenFile(name);
}

// The workers a look starts: the cores left when the walk and the lister
// have one each, at least one, at most kMostWorkers.
int WorkersWanted() {
    const int set = g_workers.load();
    if (set < 0) return 0;
    if (set > 0) return set;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(1, std::min(CMOXLookAhead::kMostWorkers, cores - 2));
}

}  // namespace

CMOXLookAhead::Folder::~Folder() {
    if (fd >= 0) ::close(fd);
}

int CMOXLookAhead::Running() { return g_running.load(); }

void CMOXLookAhead::SetWaitForFullWindow(bool wait) { g_waitForFullWindow = wait; }

void CMOXLookAhead::SetWorkers(int workers) { g_workers = workers; }

void CMOXLookAhead::SetOpenDelay(int microseconds) { g_openDelay = microseconds; }

CMOXLookAhead::CMOXLookAhead(const CMOXPackedFileList& list, Resolver resolver, bool historicNames)
    : m_list(list), m_resolver(std::move(resolver)), m_historicNames(historicNames), m_count(list.GetCount()),
      m_rows(kRowsAhead), m_jobs(kJobs), m_full(g_waitForFullWindow.load()) {
    if (m_count == 0) {
        m_listDone = true;
        return;
    }
    try {
        ++g_running;
        m_lister = std::thread([this] { List(); });
    } catch (...) {
        // No thread: the walk reads every row itself.
        --g_running;
        m_listDone = true;
        return;
    }
    // Without workers (none could start) the walk does each job itself.
    const int workers = WorkersWanted();
    try {
        m_workers.reserve(static_cast<size_t>(workers));
    } catch (...) {
    }
    for (int k = 0; k < workers; ++k) {
        ++g_running;
        try {
            m_workers.emplace_back([this] { Work(); });
        } catch (...) {
            --g_running;
            break;
        }
    }
}

CMOXLookAhead::~CMOXLookAhead() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_freed.notify_all();
    m_posting.notify_all();
    if (m_lister.joinable()) m_lister.join();
    for (std::thread& worker : m_workers)
        if (worker.joinable()) worker.join();
}

void CMOXLookAhead::Retire(std::shared_ptr<Folder> folder) {
    if (!folder || m_workers.empty()) return;
    std::lock_guard<std::mutex> guard(m_retiredLock);
    if (m_retiredFolders.size() < kMostRetired) m_retiredFolders.push_back(std::move(folder));
    m_retiredWaiting.store(static_cast<uint32_t>(m_retiredFolders.size() + m_retiredMetadata.size()),
                           std::memory_order_relaxed);
}

void CMOXLookAhead::Retire(std::unique_ptr<CMOXCachedClientHiddenFile> metadata) {
    if (!metadata || m_workers.empty()) return;
    std::lock_guard<std::mutex> guard(m_retiredLock);
    if (m_retiredMetadata.size() < kMostRetired) m_retiredMetadata.push_back(std::move(metadata));
    m_retiredWaiting.store(static_cast<uint32_t>(m_retiredFolders.size() + m_retiredMetadata.size()),
                           std::memory_order_relaxed);
}

void CMOXLookAhead::LetGo() {
    // A few metadata files stay, for the next ones read to take their storage.
    std::vector<std::shared_ptr<Folder>> folders;
    std::vector<std::unique_ptr<CMOXCachedClientHiddenFile>> metadata;
    {
        std::lock_guard<std::mutex> guard(m_retiredLock);
        folders.swap(m_retiredFolders);
        while (m_retiredMetadata.size() > kKeptRetired) {
            metadata.push_back(std::move(m_retiredMetadata.back()));
            m_retiredMetadata.pop_back();
        }
        m_retiredWaiting.store(static_cast<uint32_t>(m_retiredMetadata.size()), std::memory_order_relaxed);
    }
}

void CMOXLookAhead::Placed(const std::string& folder, const std::vector<std::string>& names) {
    const uint64_t now = m_changes.fetch_add(1, std::memory_order_acq_rel) + 1;
    FolderChanges& changes = m_changedFolders[folder];
    changes.placed = now;
    if (m_placedNames + names.size() > kMostPlacedNames) {
        // Too many names to keep: what they named is stale as a whole.
        for (auto& other : m_changedFolders) {
            FolderChanges& each = other.second;
            for (const auto& name : each.names) each.whole = std::max(each.whole, name.second);
            each.names.clear();
        }
        m_placedNames = 0;
        changes.whole = now;
        return;
    }
    for (const std::string& name : names) {
        auto placed = changes.names.emplace(name, now);
        if (placed.second)
            ++m_placedNames;
        else
            placed.first->second = now;
    }
}

void CMOXLookAhead::CheckChanges(Folder& folder) {
    // The walk alone changes the count: looked up again only after a change.
    const uint64_t now = m_changes.load(std::memory_order_relaxed);
    if (folder.checkedAt == now) return;
    folder.changedAt = folder.entriesChangedAt = m_changedAll;
    folder.placedNames = nullptr;
    if (!m_changedFolders.empty()) {
        const auto named = m_changedFolders.find(folder.target);
        if (named != m_changedFolders.end()) {
            const FolderChanges& changes = named->second;
            folder.entriesChangedAt = std::max(folder.entriesChangedAt, changes.whole);
            folder.changedAt = std::max(folder.entriesChangedAt, changes.placed);
            if (!changes.names.empty()) folder.placedNames = &changes.names;
        }
    }
    folder.checkedAt = now;
}

bool CMOXLookAhead::Fresh(Folder& folder, uint64_t changes) {
    if (folder.seenBefore) return false;
    CheckChanges(folder);
    return folder.changedAt <= changes;
}

bool CMOXLookAhead::FreshStatus(Folder& folder, const CZQString& name, uint64_t changes) {
    if (folder.seenBefore) return false;
    CheckChanges(folder);
    if (folder.entriesChangedAt > changes) return false;
    if (!folder.placedNames) return true;
    const auto placed = folder.placedNames->find(std::string(name.GetSafeStringPtr(), name.GetLength()));
    return placed == folder.placedNames->end() || placed->second <= changes;
}

std::unique_ptr<CMOXCachedClientHiddenFile> CMOXLookAhead::TakeMetadata(Folder& folder) {
    std::unique_ptr<CMOXCachedClientHiddenFile> metadata(std::move(folder.metadata));
    if (metadata && !Fresh(folder, folder.metadataChanges)) metadata.reset();
    return metadata;
}

bool CMOXLookAhead::MayResume(uint32_t index) const {
    // Row index takes the slot of row index - kRowsAhead, which the walk is
    // done with once it has taken a later row.
    return std::min(index + kRowsAtOnce, m_count) < m_taken.load() + kRowsAhead &&
           m_foldersAhead.load() < kFoldersAhead / 2;
}

void CMOXLookAhead::WakeWorkers(bool all) {
    if (m_idleWorkers.load() == 0) return;
    std::lock_guard<std::mutex> guard(m_lock);
    if (all) m_posting.notify_all();
    else m_posting.notify_one();
}

void CMOXLookAhead::WakeWalk() {
    if (!m_walkWaits.load()) return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_finished.notify_one();
}

void CMOXLookAhead::WakeLister() {
    // Woken only once it may go on (each wake costs it two system calls).
    if (!m_listerWaits.load() || !MayResume(m_listerAt.load())) return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_freed.notify_one();
}

void CMOXLookAhead::Post(uint32_t first, uint32_t last, const std::shared_ptr<Folder>& folder, bool opens,
                         bool metadata) {
    if (first == 0) return;
    const uint64_t n = m_posted.load(std::memory_order_relaxed);
    Job& job = JobAt(n);
    job.first = first;
    job.last = last;
    job.folder = folder;
    job.opens = opens;
    job.metadata = metadata;
    job.done.store(false, std::memory_order_relaxed);
    m_postedTo.store(last, std::memory_order_relaxed);
    m_posted.store(n + 1);
    // A walk that waits for rows handed out has them.
    const uint32_t wants = m_walkWantsRow.load();
    if (wants != 0 && last >= wants) WakeWalk();
}

void CMOXLookAhead::List() {
    // The folders named: a folder named twice is looked at by the walk the
    // second time (and one reached under a second name, see m_opened). Kept
    // as hashes: one taken for another is looked at by the walk as well.
    CMOXCompactSeenSet looked;
    // Rows below this one may be read without looking at the walk's count again.
    uint32_t freeTo = 0;
    // The job being made: rows jobFirst.. of jobFolder (jobFirst 0: none);
    // jobOpens: it begins with the folder row, whose folder it opens (and
    // then reads the status of the rows after it, so that a worker does not
    // wait for another's open of a folder of a few files).
    uint32_t jobFirst = 0;
    std::shared_ptr<Folder> jobFolder;
    bool jobOpens = false;
    auto post = [&](uint32_t last) {
        Post(jobFirst, last, jobFolder, jobOpens, jobOpens && jobFolder->workingFolder);
        jobFirst = 0;
        jobOpens = false;
    };
    // Rows handed out since a worker was last woken.
    uint32_t unannounced = 0;
    // A folder row's local folder, in a buffer kept from row to row.
    std::string target;
    uint32_t index = 1;
    try {
        for (; index <= m_count && !m_stop.load(std::memory_order_relaxed); ++index) {
            if (index >= freeTo) freeTo = m_taken.load(std::memory_order_acquire) + kRowsAhead;
            if (index >= freeTo || m_foldersAhead.load(std::memory_order_relaxed) >= kFoldersAhead) {
                // What was read goes out before the wait.
                post(index - 1);
                unannounced = 0;
                WakeWorkers(true);
                std::unique_lock<std::mutex> guard(m_lock);
                m_listerAt = index;
                m_listerWaits = true;
                // A walk that waits for the look to be as far ahead as it
                // may go has it.
                m_finished.notify_one();
                m_freed.wait(guard, [&] { return m_stop.load() || MayResume(index); });
                m_listerWaits = false;
                if (m_stop) break;
                freeTo = m_taken.load() + kRowsAhead;
            }
            Row& slot = Slot(index);
            slot.folder.reset();
            slot.statted = false;
            slot.fetched = m_list.FetchAt(index, slot.row, slot.texts);
            const bool folderRow = slot.fetched && slot.row.IsRepository();
            if (folderRow) {
                post(index - 1);
                jobFolder.reset();
                bool metadata = false;
                if (m_resolver(slot.row, target, metadata) && looked.Insert(target)) {
                    // The folder is opened and looked at by a job of its own
                    // (the jobs of its file rows wait for it).
                    auto folder = std::make_shared<Folder>();
                    folder->changes = m_changes.load(std::memory_order_acquire);
                    folder->target = target;
                    folder->workingFolder = metadata;
                    slot.folder = folder;
                    jobFolder = std::move(folder);
                }
                ++m_foldersAhead;
                m_filled = index;
                jobFirst = index;
                jobOpens = jobFolder != nullptr;
            } else {
                if (jobFirst == 0) jobFirst = index;
                m_filled = index;
                if (index + 1 - jobFirst >= kJobRows) post(index);
            }
            // A worker is woken once in so many rows; one that runs takes
            // every job there is before it waits again.
            if (++unannounced >= kRowsAtOnce / 4) {
                unannounced = 0;
                WakeWorkers(false);
            }
        }
        post(std::min(index - 1, m_count));
    } catch (...) {
        // Out of memory: the walk reads the rest itself (a folder row's
        // folder opened by the walk as well).
        if (jobFirst != 0 && jobFirst <= m_filled.load()) Post(jobFirst, m_filled.load(), nullptr);
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_listDone = true;
        m_posting.notify_all();
        m_finished.notify_one();
    }
    --g_running;
}

bool CMOXLookAhead::Claim(uint64_t& n) {
    n = m_claimed.load();
    while (n < m_posted.load(std::memory_order_acquire))
        if (m_claimed.compare_exchange_weak(n, n + 1)) return true;
    return false;
}

void CMOXLookAhead::Do(uint64_t n) {
    Job& job = JobAt(n);
    // The job lets its folder go before it says it is done: a folder's
    // descriptor stays open only while the folder is ahead or in use (once
    // the job is done, the walk may pass the folder at once).
    std::shared_ptr<Folder> held = std::move(job.folder);
    Folder* const folder = held.get();
    if (folder && job.opens) OpenAndRead(*folder, job.metadata);
    if (folder) {
        // Unless this job opened it, its folder's job came before this one
        // and is being done: the wait is for an open and a few status
        // reads, asleep (a spin would take the processor the opening job
        // needs on a busy machine).
        if (!folder->opened.load()) {
            // Counted before opened is looked at again: the opening job
            // either sees the count and wakes the waiters, or set opened
            // before, which the look under the lock then sees.
            m_openWaiters.fetch_add(1);
            std::unique_lock<std::mutex> lock(m_openLock);
            m_folderOpened.wait(lock, [folder] { return folder->opened.load(); });
            m_openWaiters.fetch_sub(1);
        }
        if (folder->fd >= 0) {
            for (uint32_t index = job.first; index <= job.last; ++index) {
                Row& slot = Slot(index);
                if (!slot.fetched || slot.row.IsRepository()) continue;
                const CZQString& name =
                    m_historicNames && slot.row.GetHistoricName() ? *slot.row.GetHistoricName() : slot.row.m_name;
                if (!LookedUpName(name)) continue;
                slot.changes = m_changes.load(std::memory_order_acquire);
                if (::fstatat(folder->fd, name.GetSafeStringPtr(), &slot.st, AT_SYMLINK_NOFOLLOW) != 0)
                    std::memset(&slot.st, 0, sizeof slot.st);
                slot.statted = true;
            }
        }
    }
    held.reset();
    job.done.store(true);
    // Counted only where the walk waits for every job (a count every worker
    // adds to moves between their processors at each job).
    if (m_full) m_jobsDone.fetch_add(1);
    const uint64_t wants = m_walkWantsJob.load();
    if ((wants != 0 && wants == n + 1) || (m_full && m_walkWaits.load())) WakeWalk();
}

void CMOXLookAhead::OpenAndRead(Folder& folder, bool metadata) {
    if (const int delay = g_openDelay.load(std::memory_order_relaxed))
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
    folder.fd = ::open(folder.target.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (folder.fd >= 0 && ::fstat(folder.fd, &st) != 0) {
        ::close(folder.fd);
        folder.fd = -1;
    }
    if (folder.fd >= 0) {
        folder.device = st.st_dev;
        folder.inode = st.st_ino;
        folder.journal = ::fstatat(folder.fd, ZQTempJournal::kJournalName, &st, AT_SYMLINK_NOFOLLOW) == 0 ||
                         errno != ENOENT;
        folder.metadataFile =
            ::fstatat(folder.fd, CMOXClientHiddenFile::kHiddenFileName, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode);
    }
    folder.opened.store(true);
    if (m_openWaiters.load() > 0) {
        // Taken once so that a waiter between its look and its wait is
        // asleep before it is woken.
        { std::lock_guard<std::mutex> guard(m_openLock); }
        m_folderOpened.notify_all();
    }
    if (!metadata || folder.fd < 0 || !folder.metadataFile) return;
    try {
        // A metadata file the walk is done with gives its storage.
        std::unique_ptr<CMOXCachedClientHiddenFile> before;
        {
            std::lock_guard<std::mutex> guard(m_retiredLock);
            if (!m_retiredMetadata.empty()) {
                before = std::move(m_retiredMetadata.back());
                m_retiredMetadata.pop_back();
                m_retiredWaiting.store(static_cast<uint32_t>(m_retiredFolders.size() + m_retiredMetadata.size()),
                                       std::memory_order_relaxed);
            }
        }
        folder.metadataChanges = m_changes.load(std::memory_order_acquire);
        // What a killed run left there the walk settles when it comes.
        const CMOXClientHiddenFile::LeaveKilledRuns leave;
        folder.metadata.reset(
            new CMOXCachedClientHiddenFile(MOXPathUtils::Z(folder.target), false, 0, folder.fd, before.get()));
    } catch (...) {
        // Out of memory: the walk reads the metadata file itself.
        folder.metadata.reset();
    }
}

void CMOXLookAhead::Work() {
    // A look that goes stops its workers at their next job.
    while (!m_stop.load(std::memory_order_relaxed)) {
        uint64_t n;
        if (Claim(n)) {
            // Others wait while more is there: one more is woken.
            if (m_posted.load() > n + 2) WakeWorkers(false);
            Do(n);
            // While every worker is busy, what the walk is done with is let
            // go between jobs (past the most that may wait, the walk lets it
            // go itself).
            if (m_retiredWaiting.load(std::memory_order_relaxed) >= kMostRetired / 2) LetGo();
            continue;
        }
        LetGo();
        std::unique_lock<std::mutex> guard(m_lock);
        auto ready = [&] {
            return m_stop.load() || m_claimed.load() < m_posted.load() || m_listDone.load();
        };
        if (!ready()) {
            ++m_idleWorkers;
            m_posting.wait(guard, ready);
            --m_idleWorkers;
        }
        if (m_stop || (m_listDone && m_claimed.load() >= m_posted.load())) break;
    }
    --g_running;
}

CMOXLookAhead::Row& CMOXLookAhead::Take(uint32_t index) {
    // The folder row taken before lets its folder go (the walk holds its
    // own), before the lister may read another row into its slot.
    if (m_lastTaken) {
        m_lastTaken->folder.reset();
        m_lastTaken = nullptr;
    }
    // The lister learns how far the walk got once in a while (and is woken
    // then when it waits for free slots), and whenever the walk waits.
    if (index % (kRowsAtOnce / 2) == 0 || index > m_readyTo || m_full) {
        m_taken = index;
        WakeLister();
    }
    if (m_full) {
        // Until the look is as far ahead as it may go, and every job of it done.
        auto ready = [&] {
            return (m_listDone.load() || m_listerWaits.load()) && m_jobsDone.load() == m_posted.load();
        };
        while (!ready()) {
            // Jobs no worker took yet are done here.
            uint64_t n;
            if (Claim(n)) {
                Do(n);
                continue;
            }
            std::unique_lock<std::mutex> guard(m_lock);
            m_walkWaits = true;
            m_finished.wait(guard, [&] { return ready() || m_claimed.load() < m_posted.load(); });
            m_walkWaits = false;
        }
    }
    while (index > m_readyTo) {
        // The jobs done in order make the rows ready.
        const uint64_t posted = m_posted.load(std::memory_order_acquire);
        if (m_walkJob < posted && JobAt(m_walkJob).done.load(std::memory_order_acquire)) {
            m_readyTo = JobAt(m_walkJob).last;
            ++m_walkJob;
            continue;
        }
        if (m_walkJob < posted) {
            // A job still waiting is done here: the one needed, or, while
            // a worker does that one, a later one.
            uint64_t n;
            if (Claim(n)) {
                Do(n);
                continue;
            }
            std::unique_lock<std::mutex> guard(m_lock);
            m_walkWantsJob = m_walkJob + 1;
            m_walkWaits = true;
            m_finished.wait(guard, [&] { return JobAt(m_walkJob).done.load(); });
            m_walkWaits = false;
            m_walkWantsJob = 0;
            continue;
        }
        if (m_listDone.load()) {
            // Whatever the lister handed out is there now.
            if (m_posted.load() > m_walkJob) continue;
            break;
        }
        // Caught up with the lister: rows at once, or what there is once it waits or ends.
        const uint32_t wanted = std::min(index + kRowsAtOnce - 1, m_count);
        auto ready = [&] {
            return m_listDone.load() ||
                   (m_posted.load() > m_walkJob && (m_postedTo.load() >= wanted || m_listerWaits.load()));
        };
        std::unique_lock<std::mutex> guard(m_lock);
        if (ready()) continue;
        m_walkWantsRow = wanted;
        m_walkWaits = true;
        m_finished.wait(guard, ready);
        m_walkWaits = false;
        m_walkWantsRow = 0;
    }
    if (index <= m_readyTo) {
        Row& row = Slot(index);
        if (row.fetched && row.row.IsRepository()) {
            // Every folder opened ahead counts as reached, in the walk's
            // order, whether or not the walk takes what was read there.
            Folder* const folder = row.folder.get();
            if (folder && folder->fd >= 0 && !folder->seenChecked) {
                folder->seenChecked = true;
                folder->seenBefore = !m_opened.Insert(folder->device, folder->inode);
            }
            --m_foldersAhead;
            WakeLister();
            m_lastTaken = &row;
        }
        return row;
    }
    // Past where the look got (it ended, and reads the listing no more).
    m_own.folder.reset();
    m_own.statted = false;
    m_own.fetched = m_list.FetchAt(index, m_own.row, m_own.texts);
    return m_own;
}
