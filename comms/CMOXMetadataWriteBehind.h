// The last rewrite of a finished folder's metadata file, done on a thread of
// its own while a get places the next folders' files. A folder's batch is
// handed over once its files are placed; its journal keeps what the run
// meant to write there until the rewrite settles it, so a run killed before
// the rewrite leaves the same state it would have left a moment before.
// Only the engine that hands batches over reads them again, and it waits
// (Wait, or Holds then Wait) before it looks at a folder handed over, or
// at anything outside the folders being placed.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CMOXHiddenFileBatch;

class CMOXMetadataWriteBehind {
public:
    // A rewrite that failed: the folder (as the batch names it) and errno.
    struct Failure {
        std::string folder;
        int error = 0;
    };
    // At most this many batches wait, holding at most about this many bytes
    // (one always may); a hand-over beyond waits for the oldest (each keeps
    // its folder's descriptor open, and the bytes of its metadata file).
    static constexpr size_t kMostWaiting = 32;
    static constexpr size_t kMostHeldBytes = 8u << 20;

    CMOXMetadataWriteBehind() = default;
    // Waits for every batch handed over.
    ~CMOXMetadataWriteBehind();
    CMOXMetadataWriteBehind(const CMOXMetadataWriteBehind&) = delete;
    CMOXMetadataWriteBehind& operator=(const CMOXMetadataWriteBehind&) = delete;

    // The batch is flushed on the thread and let go there (its journal
    // lines dropped as at any batch's end).
    void Hand(std::unique_ptr<CMOXHiddenFileBatch> batch);
    // Whether a batch of the folder (by its path, or by the device and inode
    // of its descriptor, or of folderFd, an open descriptor of it: by its
    // path alone when -1 or it cannot be looked at) is handed over and not
    // done.
    bool Holds(const std::string& folder);
    bool Holds(const std::string& folder, dev_t device, ino_t inode);
    bool Holds(const std::string& folder, int folderFd);
    // Whether any batch is handed over and not done.
    bool Busy();
    // Waits until every batch handed over is done; the failures since the
    // last Wait, in the order their batches came.
    std::vector<Failure> Wait();
    // The failures since the last Wait or TakeFailures, without waiting.
    std::vector<Failure> TakeFailures();

private:
    void Run();

    std::mutex m_lock;
    std::condition_variable m_work;
    std::condition_variable m_done;
    std::deque<std::unique_ptr<CMOXHiddenFileBatch>> m_queue;
    // Handed over and not done (the one being written first): each batch's
    // folder path, and its descriptor's device and inode (none: 0, 0).
    struct Handed {
        std::string folder;
        dev_t device = 0;
        ino_t inode = 0;
        size_t bytes = 0;  // HeldBytes when handed over
    };
    std::deque<Handed> m_handed;
    size_t m_heldBytes = 0;  // of the batches handed over and not done
    bool m_stop = false;
    std::vector<Failure> m_failures;
    std::thread m_thread;
};
