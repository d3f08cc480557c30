// A get's look ahead of its walk: threads of its own read the listing's rows
// in order and, for the folders coming next, do the walk's read-only work
// before the walk gets there. One (the lister) reads the rows, opens each
// folder as the walk opens it and looks whether a temporary-file journal and
// a metadata file are there; behind it another (the statter) reads the
// status of every listed name on its folder's descriptor. Nothing but reads
// happens there; the walk takes the rows in order and decides with them as
// it would with its own reads. (The walk reads the metadata files itself:
// with them the lister took longer than the walk, which then only waited.)
//
// What was read stays right only while nothing changed the files since: the
// walk calls Changed() after each action of its own that may have changed
// local files or folders (a file placed, renamed or deleted, a folder made,
// a question answered), and a folder or a status read before that is looked
// at again by the walk itself (Fresh()).
//
// At most a few folders and a bounded count of rows are ahead of the walk.
// The threads stop and are joined when the object goes, whichever way the
// walk ends.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "records/CMOXFileListObj.h"

class CMOXPackedFileList;

class CMOXLookAhead {
public:
    // What was read of a folder row's local folder.
    struct Folder {
        Folder() = default;
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
        ~Folder();
        std::string target;  // the local folder, as the walk names it
        // Opened O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC (-1: it
        // could not be); closed when the last holder lets the folder go.
        int fd = -1;
        bool journal = true;         // false: no temporary-file journal was there
        bool metadataFile = false;   // its metadata file is a regular file
        uint64_t changes = 0;  // Changed() count before anything was read
    };

    // One row of the listing, as the walk takes it.
    struct Row {
        CMOXFileListObj row;
        bool fetched = false;  // false: the row could not be read
        // A file row: the status of its name in the folder before it (all
        // zero: nothing there), when read.
        bool statted = false;
        struct stat st = {};
        uint64_t changes = 0;  // Changed() count before the status was read
        // A folder row: what was read of its folder (null: not looked at).
        std::shared_ptr<Folder> folder;
    };

    // Says, on the lister's thread, where a folder row's files go (false: not
    // looked at). It must read nothing but the row and values of its own.
    using Resolver = std::function<bool(const CMOXFileListObj& row, std::string& target)>;

    // Starts the look at the listing's first row. The listing is read by the
    // lister alone until the object goes: the walk reads rows through
    // Take. historicNames: file rows are looked up by their historic names.
    CMOXLookAhead(const CMOXPackedFileList& list, Resolver resolver, bool historicNames);
    ~CMOXLookAhead();
    CMOXLookAhead(const CMOXLookAhead&) = delete;
    CMOXLookAhead& operator=(const CMOXLookAhead&) = delete;

    // The row at index (1-based), taken in rising order; it stays valid until
    // the next Take. Rows the look did not reach are read here.
    Row& Take(uint32_t index);

    // The walk's own actions may have changed local files.
    void Changed() { m_changes.fetch_add(1, std::memory_order_acq_rel); }
    // Whether nothing changed since the count was taken.
    bool Fresh(uint64_t changes) const { return m_changes.load(std::memory_order_acquire) == changes; }

    // Rows and folders the look may be ahead of the walk.
    static constexpr uint32_t kRowsAhead = 2048;
    static constexpr uint32_t kFoldersAhead = 64;
    // A walk that caught up with the look waits for this many rows, a look
    // that is as far ahead as it may go for this many free slots: each side
    // wakes the other once in so many rows, not at every row.
    static constexpr uint32_t kRowsAtOnce = 256;

    // Look threads running in this process (two a look; they end with their objects).
    static int Running();
    // For tests: each Take waits until the look is as far ahead as it may
    // go (or at the end), so that every folder ahead was read before the
    // walk acts in the one before it.
    static void SetWaitForFullWindow(bool wait);

private:
    // The lister: reads the rows and opens the folders.
    void List();
    // The statter: reads the status of each listed file, behind the lister.
    void Stat();
    // Whether a lister that waits at row index may go on: rows at once are
    // free, and only a few folders ahead.
    bool MayResume(uint32_t index) const;
    // Each wakes the one it names when that one waits and has what it waits for.
    void WakeStatter();
    void WakeWalk();
    void WakeLister();
    Row& Slot(uint32_t index) { return m_rows[(index - 1) % kRowsAhead]; }

    const CMOXPackedFileList& m_list;
    const Resolver m_resolver;
    const bool m_historicNames;
    const uint32_t m_count;
    std::vector<Row> m_rows;

    // A row goes from the lister to the statter to the walk. Each one goes
    // on without the lock while the one before it is far enough ahead (the
    // counts below), and waits under it only when it has to, saying so (the
    // ...Waits flags) so that the one it waits for wakes it.
    std::mutex m_lock;
    std::condition_variable m_listed;  // the statter's wake
    std::condition_variable m_statted;  // the walk's wake
    std::condition_variable m_freed;   // the lister's wake
    // Each count on a cache line of its own: one side writes it, the others read it.
    alignas(64) std::atomic<uint32_t> m_filled{0};        // rows 1..m_filled are read
    alignas(64) std::atomic<uint32_t> m_looked{0};        // rows 1..m_looked have their statuses
    alignas(64) std::atomic<uint32_t> m_taken{0};         // rows before m_taken are done with (m_taken is in use)
    alignas(64) std::atomic<uint32_t> m_foldersAhead{0};  // folder rows read and not yet taken
    alignas(64) std::atomic<bool> m_stop{false};
    std::atomic<bool> m_listDone{false};  // the lister reads the listing no more
    std::atomic<bool> m_statDone{false};  // the statter is done too
    std::atomic<bool> m_listerWaits{false};
    std::atomic<bool> m_statterWaits{false};
    std::atomic<uint32_t> m_statterWants{0};
    std::atomic<bool> m_walkWaits{false};
    std::atomic<uint32_t> m_walkWants{0};
    alignas(64) std::atomic<uint64_t> m_changes{0};

    // The walk's own view: rows up to m_readyTo are ready.
    uint32_t m_readyTo = 0;
    Row m_own;  // a row the walk read itself

    std::thread m_lister;
    std::thread m_statter;
};
