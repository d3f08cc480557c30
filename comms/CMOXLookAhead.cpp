#include "comms/CMOXLookAhead.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "foundation/files/ZQSafePath.h"
#include "foundation/files/ZQTempJournal.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXPackedFileList.h"

namespace {

std::atomic<int> g_running{0};
std::atomic<bool> g_waitForFullWindow{false};

// A name the look reads the status of: one safe component. The metadata
// file and the journal, which the walk itself rewrites, are looked up by
// the walk.
bool LookedUpName(const CZQString& name) {
    const char* bytes = name.GetSafeStringPtr();
    const size_t length = name.GetLength();
    return length > 0 && std::memchr(bytes, '/', length) == nullptr && ZQIsSafeRelativeName(bytes, length, false) &&
           !IsHiddenFile(name);
}

}  // namespace

CMOXLookAhead::Folder::~Folder() {
    if (fd >= 0) ::close(fd);
}

int CMOXLookAhead::Running() { return g_running.load(); }

void CMOXLookAhead::SetWaitForFullWindow(bool wait) { g_waitForFullWindow = wait; }

CMOXLookAhead::CMOXLookAhead(const CMOXPackedFileList& list, Resolver resolver, bool historicNames)
    : m_list(list), m_resolver(std::move(resolver)), m_historicNames(historicNames), m_count(list.GetCount()),
      m_rows(kRowsAhead) {
    if (m_count == 0) {
        m_listDone = m_statDone = true;
        return;
    }
    try {
        g_running += 2;
        m_statter = std::thread([this] { Stat(); });
        try {
            m_lister = std::thread([this] { List(); });
        } catch (...) {
            --g_running;
            m_listDone = true;
            WakeStatter();
        }
    } catch (...) {
        // No thread: the walk reads every row itself.
        g_running -= 2;
        m_listDone = m_statDone = true;
    }
}

CMOXLookAhead::~CMOXLookAhead() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_freed.notify_all();
    m_listed.notify_all();
    if (m_lister.joinable()) m_lister.join();
    if (m_statter.joinable()) m_statter.join();
}

bool CMOXLookAhead::MayResume(uint32_t index) const {
    // Row index takes the slot of row index - kRowsAhead, which the walk is
    // done with once it has taken a later row.
    return std::min(index + kRowsAtOnce, m_count) < m_taken.load() + kRowsAhead &&
           m_foldersAhead.load() < kFoldersAhead / 2;
}

void CMOXLookAhead::WakeStatter() {
    if (!m_statterWaits.load()) return;
    if (m_filled.load() < m_statterWants.load() && !m_listDone.load() && !m_listerWaits.load()) return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_listed.notify_one();
}

void CMOXLookAhead::WakeWalk() {
    if (!m_walkWaits.load()) return;
    if (m_looked.load() < m_walkWants.load() && !m_statDone.load() && !m_statterWaits.load()) return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_statted.notify_one();
}

void CMOXLookAhead::WakeLister() {
    if (!m_listerWaits.load()) return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_freed.notify_one();
}

void CMOXLookAhead::List() {
    std::unordered_set<std::string> looked;
    // Rows below this one may be read without looking at the walk's count again.
    uint32_t freeTo = 0;
    try {
        for (uint32_t index = 1; index <= m_count && !m_stop.load(std::memory_order_relaxed); ++index) {
            if (index >= freeTo) freeTo = m_taken.load(std::memory_order_acquire) + kRowsAhead;
            if (index >= freeTo || m_foldersAhead.load(std::memory_order_relaxed) >= kFoldersAhead) {
                std::unique_lock<std::mutex> guard(m_lock);
                m_listerWaits = true;
                // A statter waiting for rows takes those there are, and a
                // walk that waits for the look to be as far ahead as it may
                // go (with the statter caught up) has it.
                m_listed.notify_one();
                m_statted.notify_one();
                m_freed.wait(guard, [&] { return m_stop.load() || MayResume(index); });
                m_listerWaits = false;
                if (m_stop) break;
                freeTo = m_taken.load() + kRowsAhead;
            }
            Row& slot = Slot(index);
            slot.folder.reset();
            slot.statted = false;
            slot.fetched = m_list.FetchAt(index, slot.row);
            const bool folderRow = slot.fetched && slot.row.IsRepository();
            std::string target;
            if (folderRow && m_resolver(slot.row, target) && looked.insert(target).second) {
                // A folder named twice is looked at by the walk the second time.
                auto folder = std::make_shared<Folder>();
                folder->changes = m_changes.load(std::memory_order_acquire);
                folder->target = target;
                folder->fd = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (folder->fd >= 0) {
                    struct stat st;
                    folder->journal =
                        ::fstatat(folder->fd, ZQTempJournal::kJournalName, &st, AT_SYMLINK_NOFOLLOW) == 0 ||
                        errno != ENOENT;
                    folder->metadataFile =
                        ::fstatat(folder->fd, CMOXClientHiddenFile::kHiddenFileName, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISREG(st.st_mode);
                }
                slot.folder = std::move(folder);
            }
            if (folderRow) ++m_foldersAhead;
            m_filled = index;
            WakeStatter();
        }
    } catch (...) {
        // Out of memory: the walk reads the rest itself.
    }
    m_listDone = true;
    --g_running;
    std::lock_guard<std::mutex> guard(m_lock);
    m_listed.notify_one();
}

void CMOXLookAhead::Stat() {
    // The folder of the rows being looked at (null: not looked at).
    std::shared_ptr<Folder> current;
    for (uint32_t index = 1; index <= m_count && !m_stop.load(std::memory_order_relaxed); ++index) {
        if (m_filled.load() < index) {
            // Caught up: rows at once, or what there is once the lister waits or ends.
            const uint32_t wanted = std::min(index + kRowsAtOnce - 1, m_count);
            auto ready = [&] {
                if (m_stop.load() || m_listDone.load()) return true;
                const uint32_t filled = m_filled.load();
                return filled >= index && (filled >= wanted || m_listerWaits.load());
            };
            if (!ready()) {
                std::unique_lock<std::mutex> guard(m_lock);
                m_statterWants = wanted;
                m_statterWaits = true;
                // A walk waiting for rows takes those there are.
                m_statted.notify_one();
                m_listed.wait(guard, ready);
                m_statterWaits = false;
            }
            if (m_stop || m_filled.load() < index) break;
        }
        Row& slot = Slot(index);
        if (slot.fetched && slot.row.IsRepository()) {
            current = slot.folder && slot.folder->fd >= 0 ? slot.folder : nullptr;
        } else if (slot.fetched && current) {
            const CZQString& name =
                m_historicNames && slot.row.GetHistoricName() ? *slot.row.GetHistoricName() : slot.row.m_name;
            if (LookedUpName(name)) {
                slot.changes = m_changes.load(std::memory_order_acquire);
                if (::fstatat(current->fd, name.GetSafeStringPtr(), &slot.st, AT_SYMLINK_NOFOLLOW) != 0)
                    std::memset(&slot.st, 0, sizeof slot.st);
                slot.statted = true;
            }
        }
        m_looked = index;
        WakeWalk();
    }
    current.reset();
    m_statDone = true;
    --g_running;
    std::lock_guard<std::mutex> guard(m_lock);
    m_statted.notify_one();
}

CMOXLookAhead::Row& CMOXLookAhead::Take(uint32_t index) {
    const bool full = g_waitForFullWindow.load(std::memory_order_relaxed);
    // The lister learns how far the walk got once in a while (and is woken
    // then when it waits for free slots), and whenever the walk waits.
    if (index % (kRowsAtOnce / 2) == 0 || index > m_readyTo || full) {
        m_taken = index;
        WakeLister();
    }
    if (index > m_readyTo || full) {
        // Once caught up, the walk waits for rows at once (or, for tests, for
        // the look to be as far ahead as it may go).
        const uint32_t wanted = std::min(index + kRowsAtOnce - 1, m_count);
        auto ready = [&] {
            if (m_statDone.load()) return true;
            const uint32_t looked = m_looked.load();
            if (looked < index) return false;
            if (full) return m_listDone.load() ? looked == m_filled.load() : m_listerWaits && looked == m_filled.load();
            return looked >= wanted || m_statterWaits.load();
        };
        if (!ready()) {
            std::unique_lock<std::mutex> guard(m_lock);
            m_walkWants = full ? m_count : wanted;
            m_walkWaits = true;
            m_statted.wait(guard, ready);
            m_walkWaits = false;
        }
        m_readyTo = m_looked.load();
    }
    if (index <= m_readyTo) {
        Row& row = Slot(index);
        if (row.fetched && row.row.IsRepository()) {
            --m_foldersAhead;
            WakeLister();
        }
        return row;
    }
    // Past where the look got (it ended, and reads the listing no more).
    m_own.folder.reset();
    m_own.statted = false;
    m_own.fetched = m_list.FetchAt(index, m_own.row);
    return m_own;
}
