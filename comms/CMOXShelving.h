// CMOXShelving: the one shelving run, for every front end. Files in, bundles
// out, per-file results back:
//
//   Queue(request) per file
//     -> stamped and validated (a Mac binary travels with its resource fork),
//        appended to the open bundle (a waiting replace bundle becomes the
//        open one; else a new one; see replacementsAfterTheirBundle)
//     -> the bundle goes out once it holds more than kBundleMaxMembers - 1
//        requests or its files exceed kBundleMaxBytes together
//   ShelveAlone(request): a run of one file sends its request by itself
//   per reply, in member order: 0 shelved (a returned original or latest
//     version placed, see CMOXComms::HandleShelveFileResp; one that cannot
//     be placed, or written here, is reported as refused with shelved set:
//     the shelf holds the file, the local file is as it was); 57 without the
//     replace flag asks to replace (a copy with the flag waits in the replace
//     bundle, told as kReplacing); any other status is reported as refused; the files a bundle's
//     reply leaves unanswered are named with kExchangeFailed
//   Flush: the open bundle out; Finish: the replace bundle out.
//
// It never prints and never reads the console; it reports through the
// notify callback, asks through ask (none: Skip) and reads cancelled between
// replies and after each bundle. The run status is the last examined reply's
// result, or the status of a send that brought no reply; the front end
// decides whether to go on after a failure.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "comms/CMOXTransferEngine.h"
#include "foundation/text/CZQString.h"

class CMOXCachedClientHiddenFile;
class CMOXRequestBundledRequests;
class CMOXRequestBundledRequestsResp;
class CMOXRequestShelveFile;

struct CMOXShelvingOptions {
    uint32_t shelfId = 0xFFFFFFFFu;
    CZQString shelfName;  // sent with shelf id 0xFFFFFFFF, or with any id when nameWithId is set
    bool nameWithId = false;
    CZQString branch;
    int32_t eolFormat = 0;
    bool getOriginal = false;
    bool getLatest = false;
    bool makeWritable = false;
    bool replaceExisting = false;  // every request asks to replace a shelved copy
    // The command line's run: a "yes to all" answer also sets
    // replaceExisting for every request queued after it, and the copies that
    // replace files already in the shelf go out as a bundle of their own
    // right after the reply of the bundle they came from, instead of opening
    // the next bundle or waiting for Finish.
    bool yesToAllReplacesLater = false;
    bool replacementsAfterTheirBundle = false;
};

// One file to shelve, as values: where it goes in the shelf and the local
// file it is read from.
struct CMOXShelvingFile {
    CZQString repositoryPath;  // "\\" read as "/"
    CZQString relativePath;    // the folders below the repository the name held, when any
    CZQString fileName;
    CZQString version;         // the version the local copy is based on
    CZQString localFile;
    int32_t fileType = 1;
};

struct CMOXShelvingEvent {
    enum Kind {
        kShelved,         // a reply of status 0
        kRefused,         // a reply of another status (status, text), or a version asked for
                          // that could not be put in place (shelved set; text says why)
        kNotReplaced,     // a file already in the shelf was left there
        kReplacing,       // a file already in the shelf: its copy that replaces it waits in the replace bundle
        kExchangeFailed,  // a send that brought no reply, or a reply that left files unanswered
                          // (status, text, unanswered)
    };
    Kind kind = kShelved;
    CZQString path;                                  // the shelved path: repository, relative path, file name
    const CMOXRequestShelveFile* request = nullptr;  // null for kExchangeFailed
    CZQString localFile;                             // the local file it was read from
    uint8_t status = 0;
    CZQString text;
    // kRefused: the server took the file; only the version asked back could
    // not replace the local file, which is as it was.
    bool shelved = false;
    // kRefused: its local file could not be read, so it was never sent.
    bool notSent = false;
    // kExchangeFailed: the shelved paths of the files sent that no answer
    // came for (in the shelf or not: not known; their local files as they were).
    std::vector<CZQString> unanswered;
};

struct CMOXShelvingContext {
    std::function<void(const CMOXShelvingEvent&)> notify;
    // The file (path) is in the shelf already: kYes replaces it, kYesToAll
    // every such file, kNo and kNoToAll leave it, kCancel stops the run.
    std::function<CMOXTransferAnswer(const CZQString& path)> ask;
    std::function<bool()> cancelled;
};

class CMOXShelving {
public:
    static constexpr uint32_t kBundleMaxMembers = 31;
    static constexpr int64_t kBundleMaxBytes = 6000000;

    CMOXShelving(CMOXTransferChannel& channel, CMOXShelvingOptions options, CMOXShelvingContext context);
    ~CMOXShelving();
    CMOXShelving(const CMOXShelving&) = delete;
    CMOXShelving& operator=(const CMOXShelving&) = delete;

    // The request takes the run's fields (shelf, branch, choices); the
    // caller fills the file's own (paths, version, type, local file).
    // Returns the run status.
    uint8_t Queue(std::unique_ptr<CMOXRequestShelveFile> request);
    uint8_t ShelveAlone(std::unique_ptr<CMOXRequestShelveFile> request);
    // The same for a file given as values.
    uint8_t Queue(const CMOXShelvingFile& file);
    uint8_t ShelveAlone(const CMOXShelvingFile& file);
    uint8_t Flush();
    uint8_t Finish();
    // Copies that replace files already in the shelf wait for Finish.
    bool ReplacementsWait() const;

    uint8_t Status() const { return m_status; }
    // A file reached the shelf, or a cancel interrupted the replies.
    bool ShelfChanged() const { return m_shelfChanged; }
    // Requests in the open bundle, and their bytes.
    uint32_t PendingCount() const;
    int64_t PendingBytes() const { return m_bytes; }

    // The shelved path of a request: repository, relative path when set and
    // file name, joined with "/".
    static CZQString ShelvedPath(const CMOXRequestShelveFile& request);

private:
    // Fills in the run's fields and checks the request; false (the file
    // told refused) when its local file is there but cannot be read.
    bool Prepare(CMOXRequestShelveFile& request);
    uint8_t SendBundle(std::unique_ptr<CMOXRequestBundledRequests> bundle);
    // One reply; false when the examination stops.
    bool HandleReply(CMOXRequestShelveFile& request, class CZQRequestResponse* reply);
    uint8_t AskToReplace(const CMOXRequestShelveFile& request);
    bool Cancelled() const { return m_context.cancelled && m_context.cancelled(); }
    void Notify(CMOXShelvingEvent::Kind kind, const CMOXRequestShelveFile* request, uint8_t status,
                const CZQString& text, bool shelved = false,
                std::vector<CZQString> unanswered = std::vector<CZQString>(), bool notSent = false) const;

    CMOXTransferChannel& m_channel;
    CMOXShelvingOptions m_options;
    CMOXShelvingContext m_context;
    std::unique_ptr<CMOXRequestBundledRequests> m_bundle;
    std::unique_ptr<CMOXRequestBundledRequests> m_replacements;
    int64_t m_bytes = 0;
    CMOXTransferAnswer m_remembered = CMOXTransferAnswer::kYes;
    bool m_answerRemembered = false;
    uint8_t m_status = 0;
    bool m_shelfChanged = false;
    CMOXCachedClientHiddenFile* m_cache = nullptr;  // metadata of the last folder a version went into
};
