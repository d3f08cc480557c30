// Local file state of working folders for the file operations: how a local
// file compares with the metadata file and the server version, line-end
// checks, cloak filtering of file lists, the stays-inside checks for placing
// server-named files, and a metadata writer that records many files at once.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/MOX_Constants.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/ZQTempJournal.h"
#include "foundation/text/CZQString.h"

class CMOXFileList;
class CMOXPackedFileList;
class CMOXCloakedRepoList;
class CMOXOptions;
class CZQStringList;

// Results of GetFileDifferences (2 is the get command's own "line ends differ").
enum MOXLocalFileStatus : int32_t {
    kLocalUnknown = 0,
    kLocalCurrent = 1,
    kLocalEOLDiffers = 2,
    kLocalModifiedByTime = 3,
    kLocalModifiedByCRC = 4,
    kLocalOld = 5,
    kLocalMissing = 6,
    kLocalOldAndModified = 8,
};

// 1: compare by time and, when the time differs, by CRC-32; else by time only.
constexpr int32_t kComparisonByTimeAndCRC = 1;

// Files longer than this whose time is not their line's second are read
// for their CRC-32 only when forced, unless the front end reads them at any
// size (the command line: MOXReadCRCAtAnySize(true), for the process).
constexpr int64_t kLargestFileForCRC = 314572799;
void MOXReadCRCAtAnySize(bool on);

// A file that a get places is given a time of whole seconds before it
// takes its name (CMOXTransferEngine), and its metadata line records that
// second. Any write since gives it the clock's sub-second part, in the same
// second as well. So a regular file whose time has no sub-second part, on a
// file system that keeps them (its status-change time has a part finer than
// milliseconds), and whose status changed no later than kPlacedStatusSeconds
// after that time (not a copy that took an older file's time), is as it was
// placed. Only a tool that sets a changed file's time to the whole second it
// was placed in passes for it (as any time kept in whole seconds would).
constexpr int64_t kPlacedStatusSeconds = 2;
bool MOXLooksAsPlaced(const struct stat& st);

// A file whose status no longer looks as placed (a copy of the working
// folder, a restored backup, a changed mode: a status change long after its
// time) is read once its time is the recorded second. When its bytes are
// found to match, a get marks it as checked (MOXMarkAsChecked): its access
// time is set to kCheckedNanoseconds past the second after the clock's, a
// time no read moves for a day (an access time later than the file's
// status change and modification is left alone), and the setting is the
// file's last status change. A regular file with that access time, a
// status change no later than it and no more than kPlacedStatusSeconds
// before it, and a time of whole seconds (any write since gives it a
// sub-second part) is as it was when checked. Any change of its status
// (a write, a mode, a time set, a copy that keeps its times) takes it out;
// so does a read after a day, on a file system that keeps access times.
// Neither the file's time nor its metadata line changes.
constexpr long kCheckedNanoseconds = 739133017;
bool MOXLooksAsChecked(const struct stat& st);
// Marks the regular file open on fd as checked (its bytes were read through
// fd and match its line). False when its times could not be set (a file of
// another user).
bool MOXMarkAsChecked(int fd);

// The text of the journal intent (ZQTempJournal::Intend, kind "=") of the
// metadata line a file is to have once placed: that line but for its time
// (0; the placed file's own time is recorded) and its line end.
std::string MOXIntendedFileLine(std::string_view name, uint64_t crc, std::string_view version,
                                uint32_t firstId, uint32_t secondId);
// The file name a check-in's or an add's journal intent (kind ">",
// CMOXTransferEngine::CheckinIntent) is about: all before the fourth ";"
// from its end (a name may hold ";"). False for a text of another form.
bool MOXCheckinIntentName(std::string_view text, std::string_view& name);

// The one comparison of a local file with its metadata line that every
// front end makes. st is the file's status as the caller read it (its time
// and size are used). A differing time gives kLocalModifiedByTime, unless
// with kComparisonByTimeAndCRC the file's CRC-32 settles it (kLocalCurrent or
// kLocalModifiedByCRC). An equal time is settled by the CRC-32 with any
// method and at any size, since the recorded time has whole seconds and an
// edit made in the same second keeps it, unless the file looks as placed
// (MOXLooksAsPlaced) or as checked (MOXLooksAsChecked): then it is current
// without being read. A symbolic link's CRC-32 is its target text's (one
// whose line records 0 goes by its time). Outside the recorded second, files
// longer than kLargestFileForCRC go by their time alone (unless read at any
// size, MOXReadCRCAtAnySize). forceCRC reads the
// CRC-32 always. A file that cannot be read for
// its CRC-32 is modified, and so is anything but a file or a link (a
// folder, a FIFO, a device), which is never opened; a file is opened
// without waiting (CZQFile::kOpenRegularOnly). mark: a regular file (st its own lstat) of an
// equal second whose bytes are read and match is marked as checked. A link
// of the line's second whose line records the CRC-32 of the regular file
// it names (as earlier check-ins wrote it) is current too: textCRC, when
// given, then receives its target text's CRC-32, for its line to record.
int32_t MOXCompareWithRecordedLine(const CZQString& path, const struct stat& st, int32_t method, bool forceCRC,
                                   int64_t recordedSeconds, uint32_t recordedCRC, bool macForm, bool mark = false,
                                   uint32_t* textCRC = nullptr);
// Whether the local file at path holds what its metadata line records (its
// time and CRC-32), by its contents whatever its time: the comparison above
// with the CRC-32 read always (a link by its target text, or in the line's
// second by the file it names, as earlier check-ins recorded it). False for
// a file that is not there or cannot be read. What a check-in takes for an
// unchanged file, and an undo for one it need not fetch again.
bool MOXHoldsRecordedBytes(const CZQString& path, int64_t recordedSeconds, uint32_t recordedCRC);
// Codes 2, 3 and 4: the file itself differs from its metadata line.
inline bool MOXIsModifiedCode(int32_t code) {
    return code == kLocalEOLDiffers || code == kLocalModifiedByTime || code == kLocalModifiedByCRC;
}
// The status of a file from whether the server has a newer version and the
// comparison's code: kLocalOldAndModified, kLocalOld, or the code.
inline int32_t MOXCombineOldAndModified(bool old, int32_t code) {
    const bool modified = MOXIsModifiedCode(code);
    if (old) return modified ? kLocalOldAndModified : kLocalOld;
    return modified ? code : kLocalCurrent;
}

// Why the files of a working folder cannot be compared with its metadata
// file (writing: nor recorded in it), as a sentence naming the folder and
// the cause; empty when they can. The folder cannot be read (writing: nor
// written, which a new metadata file, its rewrite and the journal need), or
// what stands at its metadata path cannot serve (see
// CMOXClientHiddenFile::Examine). A folder that is not there, or that holds
// no metadata file (or an empty one), records nothing yet: no trouble.
std::string MOXWorkingFolderTrouble(const CZQString& folder, bool writing);

// What following a rename or removal on the server did to the local copy
// that the metadata file records under the file's older name.
struct CMOXLocalRename {
    enum Result {
        kNothing,        // no older copy to follow (or its name does not stay inside)
        kRenamed,        // moved to the new name, its line with it
        kNotRenamed,     // the move failed: the copy stays under its old name
        kDeleted,        // unchanged, and the new name already exists: deleted
        kUnableToDelete, // the deletion failed: the copy stays
        kNotDeleted,     // changed since it was got: left alone
    };
    Result result = kNothing;
    CZQString oldPath;
    CZQString errorText;  // why the move or deletion failed
};

class CMOXLocalFiles {
public:
    CMOXLocalFiles() = default;
    ~CMOXLocalFiles();
    CMOXLocalFiles(const CMOXLocalFiles&) = delete;
    CMOXLocalFiles& operator=(const CMOXLocalFiles&) = delete;

    // The cached metadata of the folder being compared (owned; may be null).
    CMOXCachedClientHiddenFile* Cache() const { return m_cache.get(); }
    // Replaces the cache by one for folder (no preloading).
    // folderFd: an open descriptor of folder to read its metadata file
    // through (-1: by its path).
    CMOXCachedClientHiddenFile* SwitchCache(const CZQString& folder, int folderFd = -1);
    // The same with the folder's metadata file already read (as SwitchCache
    // reads it); gives back the cache it replaces.
    std::unique_ptr<CMOXCachedClientHiddenFile> AdoptCache(std::unique_ptr<CMOXCachedClientHiddenFile> cache);
    void DropCache();
    // Keeps the metadata bytes as the cache of folder read them, when it is
    // the cache's folder, for the folder's rewrite once its files are placed
    // (the walk may have moved on by then).
    void KeepReadBytesFor(const CZQString& folder);
    // Hands over the bytes kept for folder and the file's status when they
    // were read; false when none are kept (or too many were kept since).
    bool TakeReadBytesOf(const CZQString& folder, std::string& bytes, struct stat& status);

    // The cached line of a file name (by hash, not by scanning); null when none.
    const CMOXCachedClientHiddenFile::CHiddenFileCacheRecord* FindRecord(const CZQString& name) const;
    // The same for the name that ends path (after its last slash).
    const CMOXCachedClientHiddenFile::CHiddenFileCacheRecord* FindRecordOfPath(const CZQString& path) const;
    // Whether the metadata file records archiveId under a name other than
    // name (a rename or removal on the server for HandleRenameDeleteLocalFile
    // to follow).
    bool RecordsUnderAnotherName(uint32_t archiveId, const CZQString& name) const;
    // Marks a file of the metadata file as still on the server.
    void MarkSeen(const CZQString& name);

    // A walk over one folder's listed files looks each name up once and
    // hands the record on to the calls below (no name is hashed again). A
    // record stays valid until the cache is switched, read again or
    // dropped (a followed rename reads it again).
    // The 1-based record of the first line of a name; 0 when none.
    uint32_t RecordOf(const CZQString& name) const {
        return m_cache ? IndexOf(name.GetSafeStringPtr(), name.GetLength()) : 0;
    }
    // RecordsUnderAnotherName for the name whose record is given.
    bool RecordsUnderAnotherName(uint32_t archiveId, const CZQString& name, uint32_t record) const;
    // MarkSeen of a record (0: nothing).
    void MarkSeenAt(uint32_t record);
    // GetFileDifferences of a file of the cache's folder whose record (0: no
    // line) and lstat st the caller has, its path taken as it stands (a
    // backslash is a byte of a name). localVersion borrows the version the
    // record holds, valid as the record is (left alone when there is no
    // record; hasRecord, when given, is set when there is one).
    int32_t CompareWithRecord(uint32_t record, int32_t method, const CZQString& localPath,
                              const CZQString& serverVersion, CZQString& localVersion, const uint32_t* id1,
                              const uint32_t* id2, const struct stat& st, bool* hasRecord = nullptr) const;
    // A link the last comparison took as unchanged by the CRC-32 of the
    // file it names (a line of the earlier rule, see
    // MOXCompareWithRecordedLine): its line is written again with the
    // target text's CRC-32, so that a later edit of the named file does not
    // make the link look changed. Nothing for any other comparison.
    void RenewComparedLinkLine();
    // Whether the comparisons mark the regular files they read and find
    // matching as checked (MOXMarkAsChecked), when the server has no newer
    // version of them: a get's, for a run that leaves current files in
    // place (a mark changes the file's status, which a copy to be replaced
    // must keep as the walk looked at it). Off at first.
    void MarkCheckedFiles(bool mark) { m_markChecked = mark; }
    // HandleUpdateHiddenFileInvalidFileEntries of a record.
    void UpdateInvalidEntriesAt(uint32_t record, const CZQString& localPath, const CZQString& version, uint32_t id1,
                                uint32_t id2);
    // The names of the metadata file not marked seen, in file order.
    std::vector<CZQString> UnseenNames() const;
    size_t UnseenCount() const { return m_unseen; }

    // The status of a local file against its metadata line and the server
    // version (see MOXLocalFileStatus). The ids, when both given, stand in
    // for an unknown recorded version. known, when given, is the file's
    // lstat (st_mode 0: no file), so that the file is not looked up again.
    int32_t GetFileDifferences(int32_t method, const CZQString& localPath, const CZQString& serverVersion,
                               CZQString& localVersion, const uint32_t* id1 = nullptr, const uint32_t* id2 = nullptr,
                               const struct stat* known = nullptr);
    // The status text ("current", "old", ...) of a file (known: as for
    // GetFileDifferences).
    void GetLocalFileStatusStr(int32_t method, const CZQString& directory, const CZQString& fileName,
                               const CZQString& serverVersion, CZQString& status, bool showLocalVersion,
                               const struct stat* known = nullptr);
    // Repairs a file's metadata line whose version or ids are out of date.
    void HandleUpdateHiddenFileInvalidFileEntries(const CZQString& localPath, const CZQString& version,
                                                  uint32_t id1, uint32_t id2);

    // A file renamed or removed on the server: the local copy that the
    // metadata file records under another name with the same archive id is
    // deleted (deleteMode in: the new name exists; only when current) or
    // renamed to newPath; its line moves to the new name, and the old name's
    // line goes. A copy that keeps its place keeps its read-only state. Lines
    // for out unless quiet. deleteMode out: false when there was nothing to
    // rename. done, when given, receives what happened. A failed move or
    // deletion is handed to failed, when given, before the old line goes:
    // false (the user cancelled) keeps the line. The cached view follows
    // what was written, so the new name compares with its carried line.
    // False when the metadata file names no such copy (nothing was touched).
    bool HandleRenameDeleteLocalFile(const CZQString& newPath, bool& deleteMode, bool& wasWritable, uint32_t archiveId,
                                     int32_t method, bool quiet, std::string& out, CMOXLocalRename* done = nullptr,
                                     const std::function<bool(const CMOXLocalRename&)>& failed = {});

    // Whether the file's line ends have the given form.
    static bool DoesEOLFormatMatch(const CZQString& path, eEOLFormat format);
    // Removes the cloaked repositories (and their files) of the list unless
    // the repository itself is cloaked; always true.
    static bool FilterCloakedItemsOutOfList(const CMOXCloakedRepoList& cloaks, const CZQString& user,
                                            const CZQString& branch, const CZQString& repository,
                                            CMOXFileList*& list, bool deleteRemoved);
    static bool FilterCloakedItemsOutOfList(const CMOXCloakedRepoList& cloaks, const CZQString& user,
                                            const CZQString& branch, const CZQString& repository,
                                            CMOXPackedFileList& list);

    // Walks paths from the last entry: a readable file stays when its name
    // matches pattern (case-sensitive, backslash escapes); any other entry
    // stays when the entry after it contains it.
    static void FilterFilesWithWildCards(CZQStringList& paths, const CZQString& pattern);
    // A readable file is appended; a directory is appended itself (when
    // listDirectories) and then its entries except those options exclude,
    // subdirectories walked when recursive. False when appending failed.
    static bool GetFileAndDirectoryListFromPathCLI(const CZQString& path, CZQStringList& list,
                                                   const CMOXOptions& options, bool recursive, bool listDirectories);

    // folder + "/" + relative when the relative path is safe and no existing
    // component below folder is a symbolic link (the last one may be when
    // lastMayBeLink is set); false otherwise. last, when given, receives the
    // lstat of the joined path (all zero when nothing is there). folderFd,
    // when not -1, is an open descriptor of folder to look the components up from.
    // known, with folderFd and a relative path of one component, is that
    // component's lstat read already through folderFd (all zero: nothing there).
    static bool JoinInsideWithoutLinks(const CZQString& folder, const CZQString& relative, CZQString& out,
                                       bool lastMayBeLink, struct stat* last = nullptr, int folderFd = -1,
                                       const struct stat* known = nullptr);
    // Whether a symbolic link at linkPath with the given target leads to a
    // place inside root, resolved through the links on disk as
    // ZQLinkLeadsInside does; why receives the reason when it does not.
    static bool IsLinkTargetInside(const CZQString& root, const CZQString& linkPath, const std::string& target,
                                   std::string* why = nullptr);
    // Whether two regular files hold the same bytes (false when either
    // cannot be read or is no regular file; a FIFO is never waited for).
    static bool SameBytes(const std::string& a, const std::string& b);
    // The same with local taken as it stands: a link there is not followed
    // (and is no file that holds bytes).
    static bool SameBytesAsItStands(const std::string& local, const std::string& other);

    // Joins the names of one folder's files to the folder's path as
    // JoinInsideWithoutLinks joins a name of one component (a link allowed
    // last), in a buffer kept from name to name: the folder's part is put in
    // once per folder, each name over the last.
    class FolderJoin {
    public:
        // The folder the names go into, and its open descriptor (-1: names
        // are looked up by their paths).
        void Start(const CZQString& folder, int folderFd);
        // False (out emptied, last all zero) for a name that is not one safe
        // component; checked: the caller has found it one (it is not read
        // again). last receives the joined path's lstat: known's when given
        // (read through the folder's descriptor), else one look (all zero:
        // nothing there). out borrows the joined path from this object until
        // the next Join or Start.
        bool Join(const CZQString& name, bool checked, CZQString& out, struct stat& last,
                  const struct stat* known = nullptr);

    private:
        static constexpr size_t kNameRoom = 256;  // grown by at least this much
        std::string m_folder;     // as given (a path JoinInsideWithoutLinks joins itself)
        std::vector<char> m_path; // the folder, a "/", and the last name joined, NUL-closed
        size_t m_prefix = 0;      // the folder's part of m_path
        int m_fd = -1;
    };

private:
    // Indexes the cache's lines; the names in seen start marked.
    void IndexCache(const std::unordered_set<std::string>* seen);
    // Reads the cache's metadata file again, keeping the marks by name.
    void ReloadCache();
    // The 1-based record of the first line of a name; 0 when none.
    uint32_t IndexOf(const char* name, size_t length) const;
    // The same for the name that ends path (after its last slash).
    uint32_t IndexOfPath(const CZQString& path) const;

    // The records names are found at (the first line of each name), in
    // file order.
    std::vector<uint32_t> IndexedRecords() const;

    // One slot of the name index: the record and its name's hash.
    struct IndexSlot {
        uint32_t record = 0;  // 1-based; 0: free
        uint32_t hash = 0;
    };

    std::unique_ptr<CMOXCachedClientHiddenFile> m_cache;
    bool m_markChecked = false;
    // The record and target text CRC-32 of the link the last comparison
    // would have its line renewed for (0: none).
    mutable uint32_t m_renewRecord = 0;
    mutable uint32_t m_renewCRC = 0;
    // Name -> record, open addressing over the records' own names (no key
    // copies, no node per line); at most half full.
    std::vector<IndexSlot> m_index;
    // The lines' names rise in byte order: found by bisection, m_index unused.
    bool m_sortedNames = false;
    size_t m_indexed = 0;  // names in the index
    // The record the last lookup found (0: none): a file's name is looked
    // up a few times in a row.
    mutable uint32_t m_lastFound = 0;
    // (archive id, record), sorted.
    std::vector<std::pair<uint32_t, uint32_t>> m_byArchive;
    // By record: the only line of its archive id (no other name can record it).
    std::vector<bool> m_archiveAlone;
    std::vector<bool> m_seen;
    size_t m_unseen = 0;
    // The metadata bytes kept for folders whose files are to be placed,
    // oldest first: at most kKeptReads folders and kKeptReadBytes bytes (one
    // folder's bytes are kept whatever their size).
    static constexpr size_t kKeptReads = 4096;
    static constexpr size_t kKeptReadBytes = 8 << 20;
    struct ReadMetadata {
        std::string folder;
        std::string bytes;
        struct stat status = {};
        bool taken = false;
    };
    std::deque<ReadMetadata> m_reads;
    size_t m_readBytesKept = 0;
};

// Records many files' metadata lines with one rewrite of the metadata file:
// the file is written whole to a temporary file in the folder and renamed
// over the old one, so a crash leaves the old or the new file, never a torn
// one. The rewrite is fsynced unless SetSyncOnWrite(false) says otherwise.
class CMOXHiddenFileBatch : public CMOXClientHiddenFile {
public:
    explicit CMOXHiddenFileBatch(const CZQString& workingDir) : CMOXClientHiddenFile(workingDir) {}

    // Queues one line (the same fields as UpdateServerFileInfo); false for a
    // name or version that cannot be stored.
    bool Queue(const CZQString& file, uint64_t checksum, const CVRDateTime& modified, const CZQString& version,
               uint32_t archiveId, uint32_t secondFileId);
    // Queues the removal of the file's lines.
    void Drop(const CZQString& file);
    // Queues, in place of the file's lines, one that names no version (no
    // checksum, time or ids): the file stays the client's own, one that the
    // next get replaces when read-only as any unchanged copy, and no local
    // check takes it for any version.
    void Unsettle(const CZQString& file);
    // Queues the lines the file had when they were dropped or unsettled,
    // unless another line for it was queued since.
    void Restore(const CZQString& file);
    // Whether the metadata file holds a line for the file, as last read or
    // written (read once when not known).
    bool HasLine(const CZQString& file);
    // Whether a line of the file, as last read or written, records this time
    // (in seconds, as the local check reads it); a line without a readable
    // time counts as one that does.
    bool MayRecordTime(const CZQString& file, int64_t seconds);
    // Starts from the metadata file's bytes as a cache of local read them
    // (handed over), which serve while the file keeps the status it had
    // then (one look at the file instead of a second read).
    void StartFrom(CMOXLocalFiles& local);
    size_t Pending() const { return m_pending.size(); }
    // About how many bytes the batch holds (the bytes it read, their index
    // and the queued lines), and its flush will build.
    size_t HeldBytes() const;
    // A rewritten file up to this size is kept as written for the next look
    // (a larger one is read again).
    static constexpr size_t kKeptWrittenBytes = 1u << 20;
    // A larger metadata file is never held whole: its lines are looked at
    // through an index of where each lies (by its name's hash), read again
    // from the file as asked about, and a rewrite reads and writes it a run
    // of lines at a time.
    static constexpr size_t kHeldWholeBytes = 1u << 20;
    // Lines the metadata file held at the last flush.
    size_t Recorded() const { return m_recorded; }
    // Writes the queued lines (each where the first line of its name stood,
    // a new name's before the first line of a greater name) and drops the
    // dropped ones; true when nothing was queued (nor a file to make). The
    // file is read again under the folder's lock when another writer
    // rewrote it since this batch last read or wrote it: every line of that
    // writer stays but where a line is queued for its name, and even there
    // a line that records a newer version of the same bytes (or of the
    // bytes the file now holds) is not written over with an older one.
    bool Flush();
    // The next flush is the batch's last: what it writes is not kept for
    // another (nor looked at again).
    void LastFlushNext() { m_lastFlush = true; }
    // Lines the run intended in the folder's journal (ZQTempJournal::Intend,
    // kind "=", before their files were placed) are queued: the next flush
    // that succeeds settles them.
    // Kind "<": the lines files had before they gave way to unsettled ones
    // (their old lines are restored or replaced by then).
    void SettleWithNextFlush(std::vector<std::string>&& texts, char kind = '=');
    // The lines the file had when they were dropped or unsettled (kept for
    // Restore); none once restored.
    const std::string* DroppedLines(const CZQString& file) const;
    // The next flush makes the metadata file (CreateOnFlush).
    bool MakesFile() const { return m_create; }
    // The queued lines finish what a killed run left: a rewrite that cannot
    // be written (a full disk) is read in the file's place by this process
    // while the file stays as it is (the journal keeps the work for a run
    // that can write it), so that a listing tells what the journal says.
    void KeepUnwrittenForReaders(bool on) { m_keepUnwritten = on; }
    // Reaches the folder through fd, an open descriptor of it that keeper
    // keeps open (the walk's, of the folder it checked): the lock, the
    // looks at the metadata file and its rewrites, and the folder's
    // temporaries and their journal (kept open while the batch lives, and
    // its lines of this process dropped at the batch's end).
    void UseFolderDescriptor(std::shared_ptr<void> keeper, int fd);
    // The metadata file is not there: the next flush makes it with this
    // header and the lines queued by then, in one write (a file that came
    // meanwhile takes the lines as any other). mode: the new file's. False
    // for a value that cannot be stored.
    bool CreateOnFlush(const CZQString& branch, const CZQString& repository, const CZQString& mainlineId,
                       uint32_t branchRepoId, int mode);

private:
    // Flush's writing.
    bool WriteQueued();
    // Whether theirs (n bytes), the first line of a name in a file another
    // writer rewrote since this batch last read or wrote it, stays in place
    // of ours, the line queued for the name: it records a newer version
    // (both versions numbers) and names the same bytes, or the file holds
    // its bytes now and not those ours names; or it records the same
    // version of the same bytes with the time the file has now, where ours
    // records another (the file was placed again after this run looked at
    // it). A dropped line and one that names no version go as queued.
    bool KeepsNewerLine(const std::string& ours, const char* theirs, size_t n) const;
    static CZQString NameOf(const CZQString& file);
    // The name of a file line of n bytes at line, as its bytes stand (the
    // name the file was placed under, whatever its encoding, as the walk's
    // reader of the file names it); false for a line without one.
    static bool LineNameOf(const char* line, size_t n, std::string_view& name);
    // Indexes the lines of m_readBytes after the header by their names.
    void IndexLines(bool oldForm);
    void ForgetIndex();
    // Indexes the lines of the bytes last read or written (read now when none are kept).
    void KnowLines();
    // The name of the indexed line i of bytes (the bytes indexed, or where
    // they were moved); empty for a line without one.
    std::string_view LineName(const std::string& bytes, size_t i) const;
    // The first indexed line of the name, or kNoLine (in bytes: the indexed
    // bytes where they were moved).
    uint32_t FirstLineOf(std::string_view name) const;
    uint32_t FirstLineOf(const std::string& bytes, std::string_view name) const;
    // The indexed lines of the name, one after another.
    std::string LinesOf(std::string_view name) const;
    // Whether the lines as last read or written hold the name; its lines,
    // one after another, go into lines when given. unread: a line that may
    // be the name's could not be read again (it counts as the name's).
    bool FindLines(std::string_view name, std::string* lines, bool* unread = nullptr);
    // Indexes where the lines of file (open, of more than kHeldWholeBytes)
    // lie; false when it cannot be read or a line is too long to be indexed
    // so, and nothing is indexed.
    bool IndexRuns(std::unique_ptr<RunReader> file);
    // A rewrite of a file of more than kHeldWholeBytes, a run of lines at a
    // time; now: its status, as looked at under the lock.
    bool StreamQueued(struct stat& now);

    std::map<std::string, size_t, std::less<>> m_pending;  // name -> index in m_lines; an empty line drops
    std::vector<std::string> m_lines;
    size_t m_recorded = 0;
    bool m_linesKnown = false;
    // The bytes HasLine read or the last flush wrote, and the file's status
    // then: a flush that finds the same file (inode, size, times) takes them
    // instead of reading again. While the lines are known they are the bytes
    // the index below describes.
    std::string m_readBytes;
    struct stat m_readStatus = {};
    // The file's status when the batch first looked at it (or the reader
    // it started from did), or last wrote it: a flush that finds it
    // otherwise knows another writer rewrote it since.
    struct stat m_baseStatus = {};
    bool m_haveBase = false;
    bool m_haveReadBytes = false;
    // The bytes came from another reader: the file is looked at before
    // they serve the lines.
    bool m_readElsewhere = false;
    // Where the indexed bytes' header ends and each of their lines lies,
    // with its name (the line's first nameLen bytes), so that a flush of the
    // same bytes does not split them again and a name is looked up without
    // a copy of each line. Lines of one name are chained in their order.
    static constexpr uint32_t kNoLine = 0xFFFFFFFFu;
    static constexpr uint32_t kNoName = 0xFFFFFFFFu;
    struct LineAt {
        size_t from = 0;
        uint32_t take = 0;
        uint32_t nameLen = kNoName;
        uint32_t nextSame = kNoLine;   // the next line of the same name
        uint32_t lastSame = kNoLine;   // on a name's first line: its last one
    };
    std::vector<LineAt> m_lineAt;
    // Open addressing by the name's hash: one more than the index of each
    // name's first line, 0 where none is.
    std::vector<uint32_t> m_nameSlots;
    size_t m_headerEnd = 0;
    // The index describes m_readBytes as they stand, read in this form.
    bool m_readIndexed = false;
    bool m_indexedOldForm = false;
    // A file of more than kHeldWholeBytes: where each line lies (its name's
    // hash, then where it begins and how long it is, packed), in that order,
    // and the file open to read them again.
    struct LineRun {
        uint64_t hash = 0;
        uint64_t at = 0;  // begins << kTakeBits | take
    };
    static constexpr unsigned kTakeBits = 30;
    std::vector<LineRun> m_runs;
    std::unique_ptr<RunReader> m_runsFile;
    std::unordered_map<std::string, std::string> m_dropped;  // name -> its lines when dropped
    std::unordered_set<std::string> m_unsettled;              // names whose queued line Unsettle wrote
    std::string m_newHeader;  // CreateOnFlush's header, while the file is to be made
    bool m_create = false;
    int m_newMode = 0644;
    bool m_lastFlush = false;
    bool m_keepUnwritten = false;
    std::vector<std::string> m_toSettle;
    std::vector<std::string> m_toSettleOld;  // kind "<"
    // Whether the folder was looked through for staging files no journal
    // names (once, after the batch's first write).
    bool m_lookedForStaging = false;
    // Declared in this order: the scope ends before the descriptor goes.
    std::shared_ptr<void> m_folderKeeper;
    std::unique_ptr<ZQTempJournal::Folder> m_journalScope;
};
