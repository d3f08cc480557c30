// "tmox shelf" uploads modified (and, on request, new) files of a working
// directory into a shelf, optionally replacing them afterwards by the latest
// or the original version; "tmox unshelf" writes shelved contents back into
// the working directory (or a given folder) and may remove them from the
// shelf. Both send their file requests in bundles, through the
// communications layer's shelving and unshelving runs.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "cli/CMOXCLICommand.h"
#include "records/MOXOptionEnums.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CMOXFileListObj;
class CMOXShelving;
enum class CMOXTransferAnswer;

class CMOXCLIShelf : public CMOXCLICommand {
public:
    static const char* const kUsage;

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

protected:
    bool ProcessItem(const CZQString& item);
    // Hands a file to the run, making the named shelf first when it is
    // still to be made; false (said) when it could not be made.
    bool QueueFile(const struct CMOXShelvingFile& file);
    // The first line before the files that were not shelved: it blames the
    // server only for the files the server refused.
    const char* RefusedHeading(bool nothingShelved) const;
    // Asks about a file the shelf holds already.
    CMOXTransferAnswer AskReplaceConflict(const CZQString& path);
    // What the shelving run reports: the files left in the shelf, those
    // refused, those whose version asked for was not put back, and a failed
    // exchange with the files it left unanswered.
    void Report(const struct CMOXShelvingEvent& event);

    CZQStringList m_items;
    CZQString m_shelfName;
    CZQString m_branch;
    CZQString m_repository;
    bool m_overwrite = false;
    bool m_recursive = false;
    bool m_makeWritable = false;
    bool m_includeNew = false;
    FileOverwriteOperation m_localHandling = kFileOverwriteLeave;

    // ---- one run ----
    uint32_t m_shelfId = 0xFFFFFFFFu;
    CZQString m_usedBranch;
    // The repository the items are relative to: -p, else the current
    // working directory's. The first item's repository takes the place of
    // an empty -p for the shelf list, so the items keep their own base.
    CZQString m_itemBase;
    // No -p: the items are local paths from the current folder.
    bool m_itemsLocal = false;
    CZQString m_serverWorkDir;
    CZQStringList m_newPaths;
    CZQStringList m_newBaseDirs;
    CZQStringList m_newRepositories;
    std::unique_ptr<CMOXShelving> m_shelving;  // requests are queued into it (the run of ProcessCommand)
    bool m_exchangeFailed = false;
    // The files not shelved, each with its reason, in order: refused by the
    // server, or never sent because their local file could not be read.
    std::vector<std::pair<CZQString, CZQString>> m_refused;
    uint8_t m_refusedStatus = 0;  // the status of the last refusal
    size_t m_notSent = 0;         // of those, the files whose local file could not be read (never sent)
    // The files shelved whose version asked for could not replace the local
    // file, each with what was said of it.
    std::vector<std::pair<CZQString, CZQString>> m_notPutBack;
    uint32_t m_queued = 0;        // the files handed to the run
    // A working folder whose files could not be shelved (named).
    bool m_folderRefused = false;
    bool m_notAFile = false;  // a FIFO (a socket, a device) stood where a file to shelve belongs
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
