// CMOXShelfTransfer: shelved files brought back into working folders, for
// every front end. An unshelve run:
//
//   the shelf list of the mainline -> the shelf (by name, or the only one)
//     -> one unshelve request per shelved file (or per file the items name),
//        sent in bundles of kBundleMaxMembers
//     -> per returned file: its folder (the chosen one, or the one this
//        client maps for the file's repository on the target branch, which
//        the reply must name), the stays-inside check of its name; a modified
//        or writable local copy is replaced only when the ask callback says
//        so; placed by the transfer engine (CMOXTransferEngine::
//        PlaceReturnedFile); in a working directory its metadata line keeps
//        the recorded state, so the file shows as modified
//     -> the placed files removed from the shelf when asked (the shelf too,
//        when it is left empty and that was asked)
//     -> the end of the run of transactions.
//
// It reports through the context's notify callback (kError: a refusal of its
// own; kServerError: a failed exchange; kFile with kSkipped: a local file
// kept) and never prints.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "comms/CMOXLocalFiles.h"
#include "comms/CMOXTransferEngine.h"
#include "comms/MOXShelvedFiles.h"
#include "foundation/text/CZQString.h"

class CMOXCachedClientHiddenFile;
class CMOXRequestBundledRequests;
class CMOXRequestUnshelveFileResp;
class CMOXShelfFile;

struct CMOXUnshelveOptions {
    CZQString mainline;  // the shelf's mainline; empty is refused
    CZQString branch;    // the branch the requests name
    bool branchGiven = false;  // a branch of the caller's: metadata files are left alone
    CZQString shelfName;  // empty: the only shelf of any owner
    CZQString owner;
    std::vector<CZQString> items;  // full shelved paths; none: every file
    CZQString directory;  // a folder for every file instead of the working directories
    bool removeFromShelf = false;
    bool deleteEmptyShelf = false;
    uint8_t eolFormat = 0;
    int32_t comparisonMethod = 0;
    // Set: the folder this client maps for the file's repository on the
    // target branch (false: none). A reply naming another folder, or a file
    // without a mapping, writes nothing.
    std::function<bool(const CMOXShelfFile&, CZQString& folder)> mappedFolder;
};

class CMOXShelfTransfer {
public:
    static constexpr uint32_t kBundleMaxMembers = 31;

    CMOXShelfTransfer(CMOXTransferChannel& channel, CMOXTransferContext context);
    ~CMOXShelfTransfer();
    CMOXShelfTransfer(const CMOXShelfTransfer&) = delete;
    CMOXShelfTransfer& operator=(const CMOXShelfTransfer&) = delete;

    // False when the run was refused, an exchange failed or a returned file
    // was refused its folder (reported).
    bool Unshelve(const CMOXUnshelveOptions& options);
    // Whether the last run's shelf held a file the item names (ignoring case).
    bool ItemMatched(const CZQString& item) const;

    // The folder a returned file is written into: the chosen one when set,
    // else the mapped one, which the reply's folder must name ("\\" read as
    // "/", end slashes ignored). Empty when there is none or they differ.
    static CZQString TargetFolder(const CZQString& chosen, const CZQString* mapped, const CZQString& replyFolder);
    // The local path of the shelved file's name in folder; false when the
    // name is not one plain component or the path goes through a link.
    static bool TargetPath(const CZQString& folder, const CMOXShelfFile& file, CZQString& target);
    // Places the returned file at target (a temporary file renamed into
    // place). With record and a metadata file in folder, the file's line
    // keeps its recorded CRC-32 and time and takes the base version and the
    // reply's identifiers. 0 (the reply marked placed), or 29 when the file
    // cannot be placed.
    static uint8_t PlaceUnshelved(const CMOXShelfFile& file, CMOXUnshelveReply& reply,
                                  const CZQString& folder, const CZQString& target, bool record,
                                  CMOXCachedClientHiddenFile*& cache);

private:
    bool SendBundle(CMOXRequestBundledRequests*& bundle);
    // Places one returned file; false when it stays where it is.
    bool PlaceOne(class CMOXRequestUnshelveFile& request, class CMOXRequestUnshelveFileResp& reply);
    void Error(const char* text) const;

    CMOXTransferChannel& m_channel;
    CMOXTransferContext m_context;
    CMOXUnshelveOptions m_options;
    uint32_t m_shelfId = 0xFFFFFFFFu;
    bool m_exchangeFailed = false;
    bool m_placeRefused = false;
    std::vector<bool> m_itemMatched;  // by position in the options' items
    CMOXLocalFiles m_localFiles;
    CMOXCachedClientHiddenFile* m_returnedCache = nullptr;
};
