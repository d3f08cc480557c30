// CMOXCachedClientHiddenFile: the metadata file read once into memory, its
// header and one record per file line, for code that asks about many files of
// one working folder. Lines that do not split, or whose name could leave the
// folder, are left out of the cache.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/datetime/CVRDateTime.h"
#include "records/CMOXClientHiddenFile.h"

class CMOXCachedClientHiddenFile : public CMOXClientHiddenFile {
public:
    // A text of a record: bytes of the cache's text that it borrows (closed
    // by a NUL there, kept until the cache is cleaned) or a copy of its own.
    // 12 bytes where a string takes 40: a folder's metadata keeps one record
    // per file, and a record with its three texts takes 64 bytes (texts and
    // records are laid out on 4 bytes, and a text's length keeps whether it
    // owns its bytes).
#pragma pack(push, 4)
    class RecordText {
    public:
        RecordText() : m_length(0), m_own(0) {}
        ~RecordText() { Free(); }
        RecordText(const RecordText&) = delete;
        RecordText& operator=(const RecordText&) = delete;
        void Borrow(const char* bytes, uint32_t n) {
            Free();
            m_bytes = bytes;
            m_length = n;
        }
        // A copy of its own.
        RecordText& operator=(const CZQString& text);
        RecordText& operator=(const char* text);
        void Clear() {
            Free();
            m_bytes = nullptr;
            m_length = 0;
        }
        const char* GetSafeStringPtr() const { return m_bytes ? m_bytes : ""; }
        uint32_t GetLength() const { return m_length; }
        bool IsEmpty() const { return m_length == 0; }
        // A string of its own with the text.
        CZQString Str() const;
        // A string that borrows the text, for the length of a call.
        CZQString View() const;
        std::string Bytes() const { return std::string(GetSafeStringPtr(), m_length); }
        bool operator==(const CZQString& other) const;
        bool operator!=(const CZQString& other) const { return !(*this == other); }

    private:
        void Free();
        void Own(const char* bytes, uint32_t n);
        const char* m_bytes = nullptr;
        // A text is shorter than the metadata file's size limit.
        uint32_t m_length : 31;
        uint32_t m_own : 1;
    };

    // Its numbers of 8 bytes come first, where they lie on 8 bytes.
    class alignas(8) CHiddenFileCacheRecord {
    public:
        // The recorded time of the file (unset: an unset date-time).
        CVRDateTime Modified() const;
        void SetModified(int64_t seconds) {
            m_modifiedSeconds = seconds;
            m_hasModified = true;
        }
        uint64_t m_checksum = 0;
        int64_t m_modifiedSeconds = 0;
        RecordText m_fileName;
        RecordText m_version;
        RecordText m_localMergeVersion;
        uint32_t m_archiveId = 0;
        uint32_t m_secondFileId = 0;
        bool m_hasModified = false;
        bool m_notSeen = true;
    };
#pragma pack(pop)
    static_assert(sizeof(RecordText) == 12 && sizeof(CHiddenFileCacheRecord) == 64 &&
                      alignof(CHiddenFileCacheRecord) == 8,
                  "a record's layout");

    // folderFd: an open descriptor of workingDir to read the file through
    // now (-1: by its path); it is not kept. storageOf, when given, is a
    // cache about to go (a walk's previous folder): its record storage and
    // its header values' buffers are taken over, its records and header
    // values dropped.
    CMOXCachedClientHiddenFile(const CZQString& workingDir, bool consumeMatches, uint32_t expectedFileCount,
                               int folderFd = -1, CMOXCachedClientHiddenFile* storageOf = nullptr);
    ~CMOXCachedClientHiddenFile() override;

    bool DoesHiddenFileExist() override;
    bool DoesHiddenFileNeedUpgrade() override;
    bool GetMOXBranchAndRepository(CZQString& branch, CZQString& repository) override;
    bool GetMOXBranchAndRepositoryAndIDs(CZQString& branch, CZQString& repository, CZQString& mainlineId,
                                         uint32_t& branchRepoId) override;
    bool GetMOXMainlineUUIDAndBranchRepoID(CZQString& mainlineId, uint32_t& branchRepoId) override;
    bool GetMOXFileInfo(const CZQString& file, uint64_t& checksum, CVRDateTime* modified = nullptr,
                        CZQString* version = nullptr, CZQString* localMergeVersion = nullptr,
                        uint32_t* archiveId = nullptr, uint32_t* secondFileId = nullptr) override;
    bool IsForBranchAndRepo(const CZQString& branch, const CZQString& repository) override;
    bool IsForBranchAndRepo(const CZQString& mainlineId, uint32_t branchRepoId) override;
    bool IsForBranchAndRepoUpdateIfNeeded(const CZQString& branch, const CZQString& repository,
                                          const CZQString& mainlineId, uint32_t branchRepoId) override;
    bool RemoveFile(const CZQString& file) override;
    // The file is gone: so is the cache (DoesHiddenFileExist stops claiming it).
    bool Remove() override;
    bool SetWorkingDirectorySwitch(const CZQString& branch, const CZQString& repository, const CZQString& mainlineId,
                                   uint32_t branchRepoId) override;
    bool UpdateHiddenFilePaths(const CZQString& branch, const CZQString& repository) override;
    bool UpdateHiddenFileIDs(const CZQString& mainlineId, uint32_t branchRepoId) override;
    bool UpdateHiddenFilePathsAndIDs(const CZQString& branch, const CZQString& repository,
                                     const CZQString& mainlineId, uint32_t branchRepoId) override;

    // The record of the same archive id under another name (the file's earlier name).
    virtual bool GetMOXOldFileNameInfoByArchiveID(uint32_t archiveId, const CZQString& currentName,
                                                  uint64_t& checksum, CZQString* oldName = nullptr,
                                                  CVRDateTime* modified = nullptr, CZQString* version = nullptr,
                                                  CZQString* localMergeVersion = nullptr,
                                                  uint32_t* secondFileId = nullptr);
    virtual bool IsForWorkingDir(const CZQString& folder);
    virtual bool IsBranchAndRepoNotSet();
    virtual void RefreshCache(uint32_t expectedFileCount);
    virtual void CleanCache();

    bool DoesFileExist(const CZQString& file) const;
    // Writes the whole file from the cache.
    bool UpdateHiddenFileContents();
    // The same with every version invalidated; with clearIds the ids too.
    bool UpdateConflictingHiddenFileContents(bool clearIds);
    void UpdateNumberOfFilesToDeleteLocally(const CZQString& file);
    bool GetFirstFileNotSourceControlled(CZQString& file) const;

    // Hands over the metadata file's bytes as the last load read them and
    // the open file's status then, for a writer that rewrites the file to
    // start from while the file stays the same; false when no load read
    // the file (or its bytes were handed over already). A file larger than
    // kKeptReadBytes is not kept twice: a writer reads it again.
    bool TakeReadBytes(std::string& bytes, struct stat& status);
    static constexpr size_t kKeptReadBytes = 1u << 20;
    bool HasReadBytes() const { return m_haveReadBytes; }

    uint32_t GetRecordCount() const { return static_cast<uint32_t>(m_records.size()); }
    // 1-based; null when out of range.
    const CHiddenFileCacheRecord* GetRecordAt(uint32_t index) const {
        return index >= 1 && index <= m_records.size() ? m_records[index - 1] : nullptr;
    }
    uint32_t GetNumberOfFilesToDelete() const { return m_filesToDelete; }

private:
    bool HasIds() const { return !m_mainlineId.IsEmpty() && m_branchRepoId != kNoId; }
    // RefreshCache, reading through folderFd when it is not -1.
    void Load(uint32_t expectedFileCount, int folderFd);
    bool WriteFromCache(bool invalidate, bool clearIds);
    // Splits the common form of a file line at line (avail bytes to the
    // end of the text) in one pass, as ParseFileLineAt would split it: take
    // receives the line's length with its line feed, matches whether it
    // makes a record. False, with nothing set, for any other line.
    static bool SplitCommonLine(const char* line, size_t avail, size_t& take, FileLineFields& out, bool& matches);
    // Reads the header's lines at the start of bytes; end receives where the
    // file lines begin. False when no file lines can follow (a file of two
    // lines).
    bool ReadHeader(std::string_view bytes, size_t& end);
    // Makes the records of the file lines of text from pos to size: their
    // texts borrowed where they lie when own is text as the cache's own,
    // else kept (KeepText).
    void ReadLines(const char* text, char* own, size_t pos, size_t size);
    // A copy of n bytes and a NUL among the cache's kept texts.
    const char* KeepText(const char* bytes, size_t n);

    bool m_fileRead = false;
    CZQString m_directory;
    CZQString m_branch;
    CZQString m_repository;
    // A new record in the pool (its address stays until the cache is
    // cleaned), as a new record is: one used before is reset.
    CHiddenFileCacheRecord* NewRecord();

    // The metadata file as read, its plain lines' fields each closed by a
    // NUL: the records' strings borrow them, so it outlives them.
    std::string m_text;
    // The texts of a file read a run at a time (one too large to keep whole).
    std::vector<std::unique_ptr<char[]>> m_texts;
    size_t m_textsUsed = 0, m_textsRoom = 0;
    // The same bytes untouched, and the open file's status when they were read.
    std::string m_readBytes;
    struct stat m_readStatus = {};
    bool m_haveReadBytes = false;
    // The records in file order; they live in m_pool's blocks, which grow
    // (16, 32, ... up to 1024 records) so that a line costs no allocation of
    // its own. Cleaning the cache keeps the blocks for the next load.
    std::vector<CHiddenFileCacheRecord*> m_records;
    struct PoolBlock {
        std::unique_ptr<CHiddenFileCacheRecord[]> records;
        size_t size = 0;
        size_t everUsed = 0;  // records handed out since the block was made
    };
    std::vector<PoolBlock> m_pool;
    size_t m_poolIndex = 0;  // the block records are taken from
    size_t m_poolUsed = 0;   // of its records in use
    size_t m_poolFirst = 0;  // the size of the first block; 0: 16
    CZQString m_mainlineId;
    uint32_t m_branchRepoId = kNoId;
    uint32_t m_filesToDelete = 0;
    bool m_consumeMatches;
};

// The name the cached reader is also known by.
typedef CMOXCachedClientHiddenFile CMOXCachedCLientHiddenFile;
