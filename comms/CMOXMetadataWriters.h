// The rewrites of the metadata files of folders whose files are placed, on
// threads of their own: a get that updates many folders hands each
// folder's batch over once its files are placed, and goes on placing the
// next folder's files while the batch is written (a new file made, written
// and renamed over the old one) and let go (its journal lines dropped). A
// file system that spends its time finding each new file a place (ext4
// without a journal skips every recently freed one) then does so beside
// the placing, and beside itself.
//
// A batch handed over is written as Flush writes it, whole, and nothing of
// it is known to the caller until Wait, which returns once every batch
// handed over so far is written and gone, with the first failure among
// them. The threads start with the first batch and are joined when the
// object goes, after the last batch is written.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "foundation/text/CZQString.h"

class CMOXHiddenFileBatch;

class CMOXMetadataWriters {
public:
    // The first batch of a Wait that could not be written: its folder and
    // the cause (errno after its Flush, 0 when none was set).
    struct Failure {
        bool failed = false;
        CZQString folder;
        int error = 0;
    };

    explicit CMOXMetadataWriters(size_t threads = kThreads);
    ~CMOXMetadataWriters();
    CMOXMetadataWriters(const CMOXMetadataWriters&) = delete;
    CMOXMetadataWriters& operator=(const CMOXMetadataWriters&) = delete;

    // Writes the batch (its last flush) and lets it go on one of the threads.
    void Write(std::unique_ptr<CMOXHiddenFileBatch> batch);
    // Whether a batch of this folder is handed over and not yet gone.
    bool Writing(const CZQString& folder);
    // Returns once every batch handed over is written and gone: the first
    // failure among those handed over since the last Wait.
    Failure Wait();

    static constexpr size_t kThreads = 3;

private:
    void Run();

    const size_t m_wanted;
    std::mutex m_lock;
    std::condition_variable m_work;
    std::condition_variable m_idle;
    std::deque<std::unique_ptr<CMOXHiddenFileBatch>> m_queue;
    std::unordered_map<std::string, size_t> m_folders;  // folders of the batches not yet gone
    size_t m_outstanding = 0;
    bool m_stop = false;
    Failure m_failure;
    std::vector<std::thread> m_threads;
};
