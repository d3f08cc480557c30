// "tmox shelf" uploads modified (and, on request, new) files of a working
// directory into a shelf, optionally replacing them afterwards by the latest
// or the original version; "tmox unshelf" writes shelved contents back into
// the working directory (or a given folder) and may remove them from the
// shelf. Both send their file requests in bundles.
#pragma once

#include <cstdint>
#include <memory>

#include "cli/CMOXCLICommand.h"
#include "records/MOXOptionEnums.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CMOXCachedClientHiddenFile;
class CMOXFileListObj;
class CMOXRequestBundledRequests;
class CMOXRequestShelveFile;
class CMOXShelf;

class CMOXCLIShelf : public CMOXCLICommand {
public:
    static const char* const kUsage;
    // A bundle is sent once it holds this many requests or more file bytes.
    static constexpr uint32_t kBundleMaxMembers = 31;
    static constexpr int64_t kBundleMaxBytes = 6000000;
    // Status of a shelve reply for a file the shelf holds already.
    static constexpr uint8_t kStatusAlreadyInShelf = 57;

    CMOXCLIShelf();
    ~CMOXCLIShelf() override;
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    // Adds the local files that the directory (joined with item, which may
    // hold a wildcard pattern) lists to the candidate new files, with the
    // repository and the directory their names are relative to.
    bool GetLocalFiles(const CZQString& directory, const CZQString& repository, const CZQString& item,
                       CZQStringList& paths, CZQStringList& baseDirs, CZQStringList& repositories);
    // True when the tracked file's local copy in directory is modified;
    // localPath gets its path.
    bool CanShelveLocalFile(const CZQString& directory, const CMOXFileListObj* entry, CZQString& localPath);
    // Sends the bundle and acts on each member's reply; the bundle is
    // consumed. False when the exchange failed.
    bool ProcessBundledRequests(CMOXRequestBundledRequests*& bundle);

protected:
    bool ProcessItem(const CZQString& item);
    // Validates and queues one shelve request; sends the bundle when full.
    bool QueueShelveRequest(CMOXRequestShelveFile* request);
    // Asks about a file the shelf holds already; true to replace it.
    bool AskReplaceConflict(const CZQString& path);
    // Moves a returned version over the local file and records it.
    void PlaceReturnedFile(CMOXRequestShelveFile& request, class CMOXRequestShelveFileResp& reply);

    CZQStringList m_items;
    CZQString m_shelfName;
    CZQString m_branch;
    CZQString m_repository;
    bool m_overwrite = false;
    bool m_recursive = false;
    bool m_makeWritable = false;
    bool m_includeNew = false;
    FileOverwriteOperation m_localHandling = kFileOverwriteLeave;
    bool m_askOnConflict = true;

    // ---- one run ----
    uint32_t m_shelfId = 0xFFFFFFFFu;
    CZQString m_usedBranch;
    CZQString m_serverWorkDir;
    CZQStringList m_newPaths;
    CZQStringList m_newBaseDirs;
    CZQStringList m_newRepositories;
    CMOXRequestBundledRequests* m_bundle = nullptr;
    int64_t m_bundleBytes = 0;
    bool m_exchangeFailed = false;
    CMOXCachedClientHiddenFile* m_returnedCache = nullptr;  // metadata of the last folder a version went into
};

class CMOXCLIUnshelf : public CMOXCLICommand {
public:
    static const char* const kUsage;

    CMOXCLIUnshelf();
    ~CMOXCLIUnshelf() override;
    bool Parse(const CZQStringList& list) override;
    // One call of the communications layer's unshelve run.
    bool ProcessCommand() override;

protected:
    void Report(const struct CMOXTransferEvent& event);

    CZQStringList m_items;
    CZQString m_shelfName;
    CZQString m_owner;
    CZQString m_branch;
    CZQString m_mainline;
    CZQString m_directory;
    bool m_removeFromShelf = false;
    bool m_deleteEmptyShelf = false;
};
