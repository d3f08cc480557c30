// CMOXShelfTransfer: shelved files brought back into working folders, for
// every front end. An unshelve run:
//
//   the shelf list of the mainline -> the shelf (by name, or the only one)
//     -> one unshelve request per shelved file (or per file the items name),
//        sent in bundles of kBundleMaxMembers
//     (into one chosen folder, where only the file names count: two shelved
//     files of one name are refused before anything is sent)
//     -> per returned file: its folder (the chosen one, or the one this
//        client maps for the file's repository on the target branch, which
//        the reply must name), the stays-inside check of its name; the local
//        copy's rule (CMOXLocalCopy.h, DecideLocalCopy): a modified or
//        writable local copy, or one its folder's metadata does not record
//        (the user's own), is replaced only when the ask callback says so,
//        and a folder or a FIFO there is left and named;
//        placed by the transfer engine (CMOXTransferEngine::
//        PlaceReturnedFile); in a working directory its metadata line keeps
//        the recorded state, so the file shows as modified
//     -> the placed files removed from the shelf when asked (the shelf too,
//        when it is left empty and that was asked); a file that was not
//        placed stays in the shelf
//     -> the end of the run of transactions.
//
// It reports through the context's notify callback (kError: a refusal of its
// own, and each file that was not unshelved or not removed from the shelf,
// named with the reason; kServerError: a failed exchange; kFile with
// kSkipped: a local file kept at the user's word) and never prints.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "comms/CMOXLocalCopy.h"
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

    // False when the run was refused, an exchange failed, or a file was not
    // unshelved or not removed from the shelf for any reason but the ask
    // callback's no (each reported).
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
    // cannot be placed (the reply's text says why).
    static uint8_t PlaceUnshelved(const CMOXShelfFile& file, CMOXUnshelveReply& reply,
                                  const CZQString& folder, const CZQString& target, bool record,
                                  CMOXCachedClientHiddenFile*& cache);
    // The unshelve's policy for local copies: every question asked (the
    // unshelve has no overwrite option); a file shelved from another branch
    // asked about where the front end asks so (the desktop's).
    static CMOXLocalCopyPolicy UnshelvePolicy(bool asksAboutOtherBranch);
    // What the local copy's rule does with what stands at target, a file
    // of folder: looked at without following a link, compared with its line
    // in folder's metadata by method (files is switched to folder), and with
    // the shelved contents (received) only where they decide. state
    // receives what was seen.
    static CMOXLocalCopyAction DecideLocalCopy(CMOXLocalFiles& files, const CZQString& folder,
                                               const CZQString& target, const CMOXShelfFile& file,
                                               const CZQString& received, int32_t method, bool otherBranch,
                                               const CMOXLocalCopyPolicy& policy, CMOXLocalCopyState& state);

private:
    bool SendBundle(CMOXRequestBundledRequests*& bundle);
    // Places one returned file; false when it stays where it is (reported,
    // unless the user kept the local file).
    bool PlaceOne(class CMOXRequestUnshelveFile& request, class CMOXRequestUnshelveFileResp& reply);
    // Sends the removals of placed files and names those left in the shelf.
    void RemovePlaced(CMOXRequestBundledRequests& removals, const std::vector<CZQString>& placedAt);
    // Refuses a run into one folder that would write two shelved files to
    // one name (reported); true when there is no such pair.
    bool NoTwoFilesOfOneName(const std::vector<const CMOXShelfFile*>& files) const;
    void Error(const char* text) const;
    void Error(const std::string& text) const { Error(text.c_str()); }
    // A file that was not unshelved, with the reason (it stays in the shelf).
    void NotUnshelved(const CMOXShelfFile& file, const std::string& reason);

    CMOXTransferChannel& m_channel;
    CMOXTransferContext m_context;
    CMOXUnshelveOptions m_options;
    uint32_t m_shelfId = 0xFFFFFFFFu;
    bool m_exchangeFailed = false;
    bool m_placeRefused = false;
    bool m_notDone = false;  // a file not unshelved, or left in the shelf, for a reason of its own
    std::vector<bool> m_itemMatched;  // by position in the options' items
    CMOXLocalFiles m_localFiles;
    CMOXCachedClientHiddenFile* m_returnedCache = nullptr;
};
