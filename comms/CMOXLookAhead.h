// A get's look ahead of its walk: threads of its own read the listing's rows
// in order and, for the folders coming next, do the walk's read-only work
// before the walk gets there. One (the lister) reads the rows and hands the
// work out as jobs, each of one folder: the job of a folder row and the
// rows after it opens the folder as the walk opens it, looks whether a
// temporary-file journal and a metadata file are there, reads and parses
// the metadata file and reads the status of each listed name on the
// folder's descriptor; a folder of more rows than a job takes has further
// jobs of its file rows, which wait for the open. A few workers take the
// jobs in turn (the walk too, when the job it needs next is still waiting).
// Nothing but reads happens there; the walk takes the rows in order and
// decides with them as it would with its own reads.
//
// What was read stays right only while nothing changed the files since: the
// walk says after each action of its own what it may have changed (the
// entries of one folder: a file deleted there; the names of the files it
// placed in one; or anything: a question answered, a rename followed, a
// folder made), and a folder, a metadata file or a status read before that
// is read again by the walk itself (Fresh(), FreshStatus()).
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
#include <unordered_map>
#include <vector>

#include "comms/CMOXSeenSet.h"
#include "records/CMOXCachedClientHiddenFile.h"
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
        // could not be) by the folder row's job, which sets the fields below
        // fd and then opened; closed when the last holder lets the folder go.
        int fd = -1;
        dev_t device = 0;  // the opened folder's
        ino_t inode = 0;
        bool journal = true;         // false: no temporary-file journal was there
        bool metadataFile = false;   // its metadata file is a regular file
        bool workingFolder = false;  // the walk reads its metadata file here (the resolver's answer)
        uint64_t changes = 0;  // change count before anything was read
        // The metadata file as read through fd (null: not read ahead), and
        // the change count before it was read; see TakeMetadata.
        std::unique_ptr<CMOXCachedClientHiddenFile> metadata;
        uint64_t metadataChanges = 0;

    private:
        friend class CMOXLookAhead;
        // The walk's own, as of change count checkedAt: the last change that
        // named the folder (or all), the last that named every entry in it,
        // and the changes of the names placed there since (null: none).
        uint64_t checkedAt = ~uint64_t(0);
        uint64_t changedAt = 0;
        uint64_t entriesChangedAt = 0;
        const std::unordered_map<std::string, uint64_t>* placedNames = nullptr;
        // Reached before under another name (the walk's own, once taken):
        // never fresh, the walk reads it itself.
        bool seenBefore = false;
        bool seenChecked = false;
        // Set by the folder row's job once fd and what is read with it are
        // there; the jobs of its file rows wait for it.
        std::atomic<bool> opened{false};
    };

    // One row of the listing, as the walk takes it.
    struct Row {
        // The row's texts are borrowed from texts (see FetchAt).
        std::vector<char> texts;
        CMOXFileListObj row;
        bool fetched = false;  // false: the row could not be read
        // A file row: the status of its name in the folder before it (all
        // zero: nothing there), when read. Only a name of one safe component
        // is read (the walk does not check a name read here again).
        bool statted = false;
        struct stat st = {};
        uint64_t changes = 0;  // change count before the status was read
        // A folder row: what was read of its folder (null: not looked at).
        std::shared_ptr<Folder> folder;
    };

    // Says, on the lister's thread, where a folder row's files go (false: not
    // looked at), and whether the walk reads its metadata file there. It
    // must read nothing but the row and values of its own.
    using Resolver = std::function<bool(const CMOXFileListObj& row, std::string& target, bool& metadata)>;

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

    // The walk's own actions may have changed local files anywhere.
    void Changed() { m_changedAll = m_changes.fetch_add(1, std::memory_order_acq_rel) + 1; }
    // They may have changed the entries of folder (named as the walk names
    // it) alone: the files in it, its metadata file, its journal.
    void Changed(const std::string& folder) {
        m_changedFolders[folder].whole = m_changes.fetch_add(1, std::memory_order_acq_rel) + 1;
    }
    // They placed files of these names in folder and did nothing else there
    // but rewrite its metadata file and its journal (the temporaries they
    // placed from are gone again): the folder's looks are stale (Fresh),
    // the statuses of its other entries are not (FreshStatus). The names of
    // at most kMostPlacedNames placings are kept; past that, every folder
    // they named counts as changed whole.
    void Placed(const std::string& folder, const std::vector<std::string>& names);
    static constexpr size_t kMostPlacedNames = 4096;
    // Whether nothing that may have changed folder happened since the count
    // was taken (the walk's thread alone).
    bool Fresh(Folder& folder, uint64_t changes);
    // Whether the status of name, an entry of folder, read at change count
    // changes still holds: nothing changed the folder's entries whole since,
    // nor placed a file of that name.
    bool FreshStatus(Folder& folder, const CZQString& name, uint64_t changes);
    // The folder's metadata file as read ahead, when nothing changed it
    // since (null otherwise, or when it was not read ahead); once.
    std::unique_ptr<CMOXCachedClientHiddenFile> TakeMetadata(Folder& folder);

    // What the walk is done with, let go on a worker: a folder (its
    // descriptor closed there once nothing else holds it) and a metadata
    // file read (its storage taken by the next one a worker reads; a worker
    // about to wait lets all but kKeptRetired go). Only a few wait; past
    // them, or with no worker, they go at once.
    void Retire(std::shared_ptr<Folder> folder);
    void Retire(std::unique_ptr<CMOXCachedClientHiddenFile> metadata);
    static constexpr size_t kMostRetired = 16;
    static constexpr size_t kKeptRetired = 2;

    // Rows and folders the look may be ahead of the walk. (Each folder
    // ahead holds a descriptor open: with the process's own few they stay
    // far from where the descriptor table must grow again, which in a
    // process with threads can wait for every processor: measured here,
    // tens of milliseconds once past 256 descriptors.)
    static constexpr uint32_t kRowsAhead = 2048;
    static constexpr uint32_t kFoldersAhead = 48;
    // A walk that caught up with the look waits for this many rows, a look
    // that is as far ahead as it may go for this many free slots: each side
    // wakes the other once in so many rows, not at every row.
    static constexpr uint32_t kRowsAtOnce = 256;
    // The most rows of one job; a folder with more is handed out in parts.
    static constexpr uint32_t kJobRows = 256;
    // The most workers besides the lister. A status read costs a few
    // microseconds on a disk file system's cached folders, and the reads
    // scale with the cores doing them: past eight, each adds little.
    static constexpr int kMostWorkers = 8;

    // Look threads running in this process (they end with their objects).
    static int Running();
    // For tests: each Take waits until the look is as far ahead as it may
    // go (or at the end), so that every folder ahead was read before the
    // walk acts in the one before it.
    static void SetWaitForFullWindow(bool wait);
    // For tests: the workers a look starts (0: as many as the machine's
    // cores allow, up to kMostWorkers; -1: none, the walk does every job).
    static void SetWorkers(int workers);
    // For tests: each folder's open waits this long first (a slow disk), so
    // that jobs of several folders wait for their opens at once.
    static void SetOpenDelay(int microseconds);

private:
    // Rows first..last, all of one folder (null: nothing to read there). A
    // job that begins with the folder row opens the folder (opens) and,
    // with metadata, reads its metadata file, before its file rows.
    struct Job {
        uint32_t first = 0, last = 0;
        std::shared_ptr<Folder> folder;
        bool opens = false;
        bool metadata = false;
        std::atomic<bool> done{false};
    };
    static constexpr uint32_t kJobs = kRowsAhead + 8;

    void List();
    void Work();
    // Posts the job being made of rows first..last (nothing when first is 0).
    void Post(uint32_t first, uint32_t last, const std::shared_ptr<Folder>& folder, bool opens = false,
              bool metadata = false);
    // A folder row's job: the folder opened and looked at, its metadata file
    // read when the walk reads it there.
    void OpenAndRead(Folder& folder, bool metadata);
    // Claims the next job waiting (false: none); n is its number.
    bool Claim(uint64_t& n);
    void Do(uint64_t n);
    // Whether a lister that waits at row index may go on: rows at once are
    // free, and only a few folders ahead.
    bool MayResume(uint32_t index) const;
    void WakeWorkers(bool all);
    void WakeWalk();
    void WakeLister();
    Row& Slot(uint32_t index) { return m_rows[(index - 1) % kRowsAhead]; }
    Job& JobAt(uint64_t n) { return m_jobs[n % kJobs]; }

    const CMOXPackedFileList& m_list;
    const Resolver m_resolver;
    const bool m_historicNames;
    const uint32_t m_count;
    std::vector<Row> m_rows;
    std::vector<Job> m_jobs;

    // A row goes from the lister (into a job) to a worker to the walk. Each
    // one goes on without the lock while the one before it is far enough
    // ahead (the counts below), and waits under it only when it has to,
    // saying so so that the one it waits for wakes it.
    std::mutex m_lock;
    std::condition_variable m_posting;  // the workers' wake
    std::condition_variable m_finished;  // the walk's wake
    std::condition_variable m_freed;    // the lister's wake
    // Each count on a cache line of its own: one side writes it, the others read it.
    alignas(64) std::atomic<uint32_t> m_filled{0};        // rows 1..m_filled are read
    alignas(64) std::atomic<uint64_t> m_posted{0};        // jobs 0..m_posted-1 are handed out
    std::atomic<uint32_t> m_postedTo{0};                  // the last row of the last of them
    alignas(64) std::atomic<uint64_t> m_claimed{0};       // jobs before it are taken by someone
    alignas(64) std::atomic<uint64_t> m_jobsDone{0};      // jobs done, in any order (m_full alone)
    alignas(64) std::atomic<uint32_t> m_taken{0};         // rows before m_taken are done with (m_taken is in use)
    alignas(64) std::atomic<uint32_t> m_foldersAhead{0};  // folder rows read and not yet taken
    alignas(64) std::atomic<bool> m_stop{false};
    std::atomic<bool> m_listDone{false};  // the lister reads the listing no more
    std::atomic<bool> m_listerWaits{false};
    std::atomic<uint32_t> m_listerAt{0};  // the row a waiting lister reads next
    std::atomic<int> m_idleWorkers{0};
    // The walk waits: for job m_walkWantsJob - 1 to be done (0: not for a
    // job), or for rows up to m_walkWantsRow to be handed out (0: not so).
    std::atomic<bool> m_walkWaits{false};
    std::atomic<uint64_t> m_walkWantsJob{0};
    std::atomic<uint32_t> m_walkWantsRow{0};
    bool m_full = false;  // this look waits for the full window (tests)
    alignas(64) std::atomic<uint64_t> m_changes{0};

    // The walk's own view: rows up to m_readyTo are ready; jobs before
    // m_walkJob are passed.
    uint32_t m_readyTo = 0;
    uint64_t m_walkJob = 0;
    Row m_own;  // a row the walk read itself
    // The folders the walk took, by device and inode: a folder reached
    // under a second name is looked at by the walk (a change named by the
    // one name would not reach what was read under the other). Kept as
    // hashes: one taken for another is looked at by the walk as well.
    CMOXCompactSeenSet m_opened;
    Row* m_lastTaken = nullptr;  // the folder row taken last
    // The last change that named anything, and each folder's: the last
    // that named it whole, the last placing there, and that of each name
    // placed there (m_placedNames of them in all).
    uint64_t m_changedAll = 0;
    struct FolderChanges {
        uint64_t whole = 0;
        uint64_t placed = 0;
        std::unordered_map<std::string, uint64_t> names;
    };
    std::unordered_map<std::string, FolderChanges> m_changedFolders;
    size_t m_placedNames = 0;
    // Looks up folder's changes as of the count now (see Folder's checkedAt).
    void CheckChanges(Folder& folder);

    // What waits to be let go (see Retire), under a lock of its own, and
    // how many folders wait (read without the lock).
    // A file rows' job whose folder's job is still opening the folder
    // waits here, not in a spin: the opening job wakes it (see Do).
    std::mutex m_openLock;
    std::condition_variable m_folderOpened;
    std::atomic<int> m_openWaiters{0};
    std::mutex m_retiredLock;
    std::vector<std::shared_ptr<Folder>> m_retiredFolders;
    std::vector<std::unique_ptr<CMOXCachedClientHiddenFile>> m_retiredMetadata;
    alignas(64) std::atomic<uint32_t> m_retiredWaiting{0};
    // Lets go what waits (a worker about to wait, or one that finds half
    // of the most that may wait there between its jobs).
    void LetGo();

    std::thread m_lister;
    std::vector<std::thread> m_workers;
};
