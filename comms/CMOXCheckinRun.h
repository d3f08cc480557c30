// CMOXCheckinRun: one check-in as every front end runs it.
//
//   the engine's check-in of the items (listing, bundles, local files; a
//        file merged locally after a failed automatic merge checked in
//        again at once, on its own, without the server's merge, naming the
//        version it was merged with)
//     -> with one file checked in at once, the file merged locally checked
//        in again the same way once the engine is done
//     -> the tracker attachments the check-ins carried committed, then the
//        fixes (with a pending changelist: the fixes go to it)
//     -> the check-in events collected for a pending changelist added to it
//     -> the external issue attachments, once the check-in stands
//     -> the end of the run of transactions.
//
// The run keeps one result per item (its status and the version checked
// in) and the text of a failure where it happened. What needs the user is
// left to the front end: the context's notify sees every engine event after
// the run has taken it into account, and the hooks are asked about each
// refusal the front end answers itself (a run without a hook for a refusal
// leaves it to the status, as the command line does). The hooks take their
// decisions through their answers, SetStatus, RetryLater and Cancel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "comms/CMOXResult.h"
#include "comms/CMOXTransferEngine.h"

class CMOXChangelistEventList;
class CMOXComms;
class CMOXFixDefectActionList;

// One file checked in at once with one check-in request (type 1577, not in
// a bundle): the local copy at localPath goes in as repository/name on
// branch, not kept checked out, the server sending a version back where it
// keeps one; mergedAgainst (with skipServerAutoMerge) names the version a
// local merge was made against. The connection puts a returned version in
// place and makes the file read-only (CMOXComms::CheckinFile).
struct CMOXOneFileCheckin {
    CZQString branch;
    CZQString repository;
    CZQString name;
    CZQString localPath;
    CZQString computer;
    CZQString comment;
    eEOLFormat eolFormat = kEOLUnix;
    int32_t fileType = 1;
    bool skipServerAutoMerge = false;
    CZQString mergedAgainst;
};
// What the reply said (replied false: none came).
struct CMOXOneFileCheckinReply {
    bool replied = false;
    CZQString text;     // its error or message text
    CZQString version;  // the new version; empty: none made
    bool fileReturned = false;
    bool keepsLine = false;  // the metadata line of the file stays
    uint32_t crc = 0;        // of the returned contents
    uint32_t firstId = 0xFFFFFFFFu;
    uint32_t secondId = 0xFFFFFFFFu;
};
uint8_t MOXCheckInOneFile(CMOXComms& comms, const CMOXOneFileCheckin& file, CMOXOneFileCheckinReply& reply);

// One item's outcome, in the order of the items.
struct CMOXCheckinFileResult {
    uint8_t status = kCmdStatusFileSkipped;
    CZQString version;  // the version checked in; empty when none was made
    CZQString text;     // the server's reason when it refused the file; else empty
    // Checked in, recorded into the changelist, or its check-out undone: no
    // longer the user's to check in. A file left alone (missing locally,
    // refused at a question, skipped) is not, though its status is 0.
    bool released = false;
};

// A file the server refused, as the run saw it.
struct CMOXCheckinRefusal {
    size_t index = SIZE_MAX;  // among the items; SIZE_MAX when it is none of them
    uint8_t status = kCmdStatusOK;
    CZQString text;        // the server's reason without its trailing line ends
    CZQString repository;  // the file's
    CZQString branch;
    CZQString localPath;
    CZQString serverPath;  // repository/name
    int32_t fileType = 0;  // as listed
    bool undo = false;     // the undo of an unchanged file's check-out
    bool retry = false;    // a file checked in again after its local merge
    // A retry's refusal that ended the run: the files it left undone (server
    // paths, the refused file first; a folder item's ends in "/"), told once
    // the engine stopped.
    std::vector<CZQString> leftUndone;
};

struct CMOXCheckinRunOptions {
    std::vector<CZQString> items;
    CMOXCheckinOptions checkin;
    // A pending changelist: its check-in events are collected and added to
    // it once the run is over (unless checkin.addToChangelist takes them).
    uint32_t changelistId = 0xFFFFFFFFu;
    // The tracker fixes that follow the attachments; empty or null: none.
    const CMOXFixDefectActionList* fixActions = nullptr;
    // The command line's rule: the attachments the check-ins carried are
    // committed whatever the run's outcome.
    bool commitAttachmentsAlways = false;
    // Set, one per item (0xFFFFFFFF where the item names no file of its
    // own): the record ids of the items' files. The external issue
    // attachments then already name their files by record id (the desktop
    // client's attach dialog puts one entry per file); once the run stands,
    // the entry of a file that was not checked in is taken out and the
    // others name the version checked in. Empty: every file checked in
    // joins each attachment (checkin.externalAttachments).
    std::vector<uint32_t> recordIds;
};

// The file entries of the external issue attachments that name the files
// by record id (recordIds: one per file result), completed with the files'
// results: the entry of a file that was not checked in is taken out, the
// others name the version checked in (an unchanged file keeps its own).
// Entries that name none of these files stay as they are.
void MOXCompleteAttachedFiles(CMOXExternalIssueAttachmentList& attachments, const std::vector<uint32_t>& recordIds,
                              const std::vector<CMOXCheckinFileResult>& files);

class CMOXCheckinRun {
public:
    struct Hooks {
        // A failed automatic merge (24) of a file sent for the first time,
        // answered before the rest of its bundle is taken: kYes with
        // mergedWith, the version the user merged the local file with, sends
        // it again at once without the server's merge; kNo leaves it
        // refused; kCancel cancels the run.
        std::function<CMOXTransferAnswer(CMOXCheckinRun&, const CMOXCheckinRefusal&, CZQString& mergedWith)>
            mergeRefused;
        // A refusal by the server's trigger script (147) of a file sent for
        // the first time.
        std::function<void(CMOXCheckinRun&, const CMOXCheckinRefusal&)> scriptRefused;
        // Any other refusal that is a failure of the run, once the run is
        // not cancelled; set, the failure counts as listed.
        std::function<void(CMOXCheckinRun&, const CMOXCheckinRefusal&)> refused;
        // Asked before a file left to RetryLater goes again; false leaves it
        // out, with the status the hook gives it (mergedWith: the version
        // it was merged with, which the hook replaces when it merges the
        // file again; comment: the retry's, which the hook may replace).
        std::function<bool(CMOXCheckinRun&, const CZQString& serverPath, CZQString& mergedWith,
                           CZQString& comment)>
            beforeRetry;
        // A failure committing the attachments or the fixes: shown, the
        // check-in stands.
        std::function<void(const CMOXResult&)> linkFailed;
        // The external issue attachments, completed with the versions
        // checked in, given to their plug-in; false fails the run.
        std::function<bool(CMOXExternalIssueAttachmentList&)> externalAttachments;
    };

    // Through a communications object: the engine runs connected, and the
    // follow-up requests are its own operations.
    CMOXCheckinRun(CMOXComms& comms, CMOXTransferContext context);
    // Through a front end's own road to the server.
    CMOXCheckinRun(CMOXTransferChannel& channel, CMOXTransferContext context);
    ~CMOXCheckinRun();
    CMOXCheckinRun(const CMOXCheckinRun&) = delete;
    CMOXCheckinRun& operator=(const CMOXCheckinRun&) = delete;

    CMOXResult Run(const CMOXCheckinRunOptions& options, Hooks hooks = Hooks());

    const std::vector<CMOXCheckinFileResult>& Files() const { return m_files; }
    bool NothingCheckedOut() const { return m_nothingCheckedOut; }
    // The server path of a local file of the repository the engine reports
    // on; the position of a server path among the items (SIZE_MAX: none).
    CZQString ServerPathOf(const CZQString& localPath) const;
    size_t IndexOf(const CZQString& serverPath) const;

    // The hooks' decisions.
    void SetStatus(size_t index, uint8_t status);
    // The file (repository/name) goes again once the engine is done, naming
    // the version it was merged with (one file checked in at once, whose
    // conflicts are asked about then).
    void RetryLater(const CZQString& serverPath, const CZQString& mergedWith);
    void Cancel() { m_cancelled = true; }
    bool IsCancelled() const { return m_cancelled; }
    // Ends the run of transactions (done by Run; for a front end that
    // stops before it runs).
    void EndTransactions();

private:
    struct Retry {
        CZQString serverPath;
        CZQString mergedWith;
    };

    uint8_t RunEngine(const std::vector<CZQString>& items, const CMOXCheckinOptions& options);
    void Take(const CMOXTransferEvent& event);
    void Refused(const CMOXTransferEvent& event);
    CMOXTransferAnswer MergeFailed(CZQString& mergedWith);
    // The items reached so far: a file's own, or the folder item it lies in.
    void Reached(const CZQString& serverPath);
    std::vector<CZQString> LeftUndone() const;
    CMOXResult Exchange(CZQRequest& request);
    uint8_t FollowUps(uint8_t status, const CMOXCheckinRunOptions& options, CMOXChangelistEventList* events,
                      CZQString& text);

    CMOXComms* m_comms = nullptr;
    CMOXTransferChannel* m_channel = nullptr;
    CMOXTransferContext m_context;
    Hooks m_hooks;
    std::vector<CMOXCheckinFileResult> m_files;
    std::map<std::string, size_t> m_positions;  // server path -> item
    std::string m_itemsRepository;              // of the items
    std::string m_repository;                   // of the results that follow
    CMOXCheckinRefusal m_pending;               // the member whose refusal follows
    bool m_pendingMember = false;
    std::vector<Retry> m_retries;
    bool m_retrying = false;
    // A failed automatic merge waiting for its hook's answer, and a file
    // sent again at once whose result comes next.
    CMOXCheckinRefusal m_mergeRefusal;
    bool m_mergePending = false;
    bool m_sendingAgain = false;
    // A retry sent again at once that the server refused: it ended the run.
    CMOXCheckinRefusal m_failedRetry;
    bool m_retryFailed = false;
    std::vector<std::string> m_itemPaths;                       // server paths, a folder's ending in "/"
    std::vector<std::pair<std::string, size_t>> m_folderItems;  // "repository/folder/" -> item
    size_t m_furthest = SIZE_MAX;                               // the last item reached (SIZE_MAX: none)
    std::vector<bool> m_itemsListed;                            // per item: the walk came to it and listed it
    // Once the run stopped: the members the server refused and the files of
    // the item the walk stopped inside that it never came to (server paths).
    std::vector<CZQString> m_leftInside;
    bool m_cancelled = false;
    bool m_stopped = false;  // the front end's Stop was read: the walk ended, what it queued went
    bool m_reportedFailure = false;
    bool m_memberStatus = false;  // the last engine run's status came from a member, not the exchange
    // The walk ended at a failed exchange before any cancel was seen: the
    // failure is the run's (a cancel takes effect after the bundle).
    bool m_failedBeforeCancel = false;
    bool m_endedAtExchange = false;
    bool m_walkFailed = false;  // the walk ended at an exchange that failed (a lost connection)
    bool m_metadataFailed = false;
    bool m_otherLocalFailure = false;
    bool m_nothingCheckedOut = false;
    bool m_attached = false;
    CZQString m_errorText;
    CZQString m_lastEngineText;  // the last failed exchange's, when nothing else said why
};
