// CMOXClientHiddenFile: the metadata file ".MyMOXServerInfo" of a working
// folder. It records the branch and repository the folder belongs to, the
// mainline id and the repository's id in the branch, and one line per file the
// client put there:
//   name;checksum;version;seconds-since-1970;local-merge-version|archive-id|second-id
//
// Every operation opens the file anew. Reads are lenient (a missing or
// unreadable file reads as empty; lines that do not split, or whose name could
// leave the folder, are skipped). Writes replace the file whole through a
// temporary file in the same folder, never through a symbolic link, under an
// exclusive lock on the folder so that two writers do not lose each other's
// lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/CZQString.h"

class CVRDateTime;

// True for ".MyMOXServerInfo" and "vssver", ignoring case.
bool IsHiddenFile(const CZQString& name);

class CMOXClientHiddenFile {
public:
    static const char* const kHiddenFileName;  // ".MyMOXServerInfo"
    static const uint32_t kNoId = 0xFFFFFFFFu;
    // Larger metadata files are not read.
    static const uint32_t kMaxFileBytes = 512u * 1024u * 1024u;

    CMOXClientHiddenFile();
    explicit CMOXClientHiddenFile(const CZQString& workingDir);
    virtual ~CMOXClientHiddenFile();
    CMOXClientHiddenFile(const CMOXClientHiddenFile&) = delete;
    CMOXClientHiddenFile& operator=(const CMOXClientHiddenFile&) = delete;

    // What stands at the metadata path of folder (looked at through
    // folderFd, an open descriptor of it, unless -1), for a caller that
    // found no header to read there: nothing; an empty file (a write cut
    // short before its first bytes: it holds no records, and a new header may
    // replace it); a file with its header; or something that cannot be read
    // as one, with why (a folder, the error of its open, a file that names
    // no branch or repository).
    struct Examined {
        enum Kind { kNone, kEmpty, kHeader, kTrouble };
        Kind kind = kNone;
        std::string why;
    };
    static Examined Examine(const CZQString& folder, int folderFd);
    // Whether two statuses are of the same file, unchanged: a rewrite renames
    // a new file into place, which changes the inode and the status-change time.
    static bool SameFileStatus(const struct stat& a, const struct stat& b);

    // A regular file at the metadata path (a symbolic link does not count).
    virtual bool DoesHiddenFileExist();
    // The same looked up through folderFd, an open descriptor of the working
    // folder (-1: by the path).
    bool DoesHiddenFileExistIn(int folderFd);
    virtual bool DoesHiddenFileNeedUpgrade();
    virtual const CZQString& GetHiddenFilename() const;
    virtual const CZQString& GetWorkingDir() const;
    // A new file with the four header lines and no file lines. False when a
    // value holds a line end or NUL, or something other than a regular file
    // is in the way.
    virtual bool CreateHiddenFile(const CZQString& branch, const CZQString& repository,
                                  const CZQString& mainlineId, uint32_t branchRepoId);
    // Whether a rewrite is fsynced before it replaces the file (the default).
    void SetSyncOnWrite(bool sync) { m_syncOnWrite = sync; }
    // An open descriptor of the working folder (the caller's, kept open
    // while it is set; -1: none): the lock, the rewrites and the looks at
    // the file go through it, into the folder it was opened on.
    void SetFolderDescriptor(int fd) { m_folderFd = fd; }
    // The mode a new file of this process gets of 0666 (the umask's), as
    // the caller knows it: a rewrite through the folder's descriptor made
    // with a mode the umask leaves whole needs no chmod (-1: not known).
    void SetNewFileMode(int mode) { m_newFileMode = mode; }
    int FolderDescriptor() const { return m_folderFd; }
    // The metadata file's status (never through a link), through the
    // folder's descriptor when set.
    bool StatHiddenFile(struct stat& st) const;
    virtual bool GetMOXBranchAndRepository(CZQString& branch, CZQString& repository);
    virtual bool GetMOXBranchAndRepositoryAndIDs(CZQString& branch, CZQString& repository,
                                                 CZQString& mainlineId, uint32_t& branchRepoId);
    virtual bool GetMOXMainlineUUIDAndBranchRepoID(CZQString& mainlineId, uint32_t& branchRepoId);
    // Records one file's line (moved to the end). Only the part of the path
    // after the last "/" or "\" is used; a name that could leave the folder,
    // or a version holding ";", "|" or a line end, is refused.
    virtual bool UpdateServerFileInfo(const CZQString& file, uint64_t checksum, const CVRDateTime& modified,
                                      const CZQString* version = nullptr,
                                      const CZQString* localMergeVersion = nullptr,
                                      const uint32_t* archiveId = nullptr, const uint32_t* secondFileId = nullptr);
    virtual bool IsMOXFileUnchanged(const CZQString& file, uint64_t checksum, const CVRDateTime* modified);
    virtual bool GetMOXFileInfo(const CZQString& file, uint64_t& checksum, CVRDateTime* modified = nullptr,
                                CZQString* version = nullptr, CZQString* localMergeVersion = nullptr,
                                uint32_t* archiveId = nullptr, uint32_t* secondFileId = nullptr);
    // index is 1-based over the lines after the header.
    virtual bool GetMOXFileInfoForFileAt(uint32_t index, CZQString& name, uint64_t& checksum,
                                         CVRDateTime* modified = nullptr, CZQString* version = nullptr,
                                         CZQString* localMergeVersion = nullptr, uint32_t* archiveId = nullptr,
                                         uint32_t* secondFileId = nullptr);
    virtual bool IsForBranchAndRepo(const CZQString& branch, const CZQString& repository);
    virtual bool IsForBranchAndRepo(const CZQString& mainlineId, uint32_t branchRepoId);
    virtual bool IsForBranchAndRepoUpdateIfNeeded(const CZQString& branch, const CZQString& repository,
                                                  const CZQString& mainlineId, uint32_t branchRepoId);
    virtual bool UpdateHiddenFilePathsIDsIfNeeded(const CZQString& branch, const CZQString& repository,
                                                  const CZQString& mainlineId, uint32_t branchRepoId);
    virtual bool Remove();
    virtual bool RemoveFile(const CZQString& file);
    virtual bool SetWorkingDirectory(const CZQString& branch, const CZQString& repository,
                                     const CZQString& mainlineId, uint32_t branchRepoId);
    virtual bool SetWorkingDirectorySwitch(const CZQString& branch, const CZQString& repository,
                                           const CZQString& mainlineId, uint32_t branchRepoId);
    virtual bool UpdateHiddenFilePaths(const CZQString& branch, const CZQString& repository);
    virtual bool UpdateHiddenFileIDs(const CZQString& mainlineId, uint32_t branchRepoId);
    virtual bool UpdateHiddenFilePathsAndIDs(const CZQString& branch, const CZQString& repository,
                                             const CZQString& mainlineId, uint32_t branchRepoId);
    virtual bool DoesHiddenFileNeedUpgradePrivate();
    virtual bool UpdateHiddenFilePathsAndIDsPrivate(const CZQString& branch, const CZQString& repository,
                                                    const CZQString& mainlineId, uint32_t branchRepoId,
                                                    bool writePaths, bool writeIds);

    // What runs killed in folder left there is settled: the metadata lines
    // they were about to make true are written for the files that hold the
    // bytes those lines name (with the file's own time), and the rest of
    // what they intended is let go but their check-ins (for a caller that
    // asks the server, SettleKilledCheckins); their temporaries go, never a
    // name the metadata file records or listed holds (with leaveTemporaries
    // they stay, for a later call that knows the listing). folderFd: an
    // open descriptor of folder (-1: by its path). wait: for the folder's
    // lock, a while; else nothing is done while another holds it. True when
    // a file or line of the folder changed. Every read of a metadata file
    // does it first where a journal is (unless this thread leaves it to its
    // caller, LeaveKilledRuns).
    static bool SettleKilledRuns(const CZQString& folder, int folderFd,
                                 const std::function<bool(const std::string& name)>& listed = {}, bool wait = true,
                                 bool leaveTemporaries = false);
    // While one lives, reads of metadata files on this thread leave killed
    // runs' leftovers alone (the caller looked for a journal already).
    class LeaveKilledRuns {
    public:
        LeaveKilledRuns();
        ~LeaveKilledRuns();
        LeaveKilledRuns(const LeaveKilledRuns&) = delete;
        LeaveKilledRuns& operator=(const LeaveKilledRuns&) = delete;
    };

protected:
    // The fields of one file line.
    struct FileLine {
        CZQString name;
        bool hasChecksum = false;
        uint64_t checksum = 0;
        CZQString version;
        bool hasTime = false;
        int64_t seconds = 0;
        CZQString localMergeVersion;
        bool hasArchiveId = false;
        uint32_t archiveId = 0;
        bool hasSecondFileId = false;
        uint32_t secondFileId = 0;
    };

    // Where the fields of a file line lie (offsets into the line: the name
    // is [0, nameEnd)) and its numbers.
    struct FileLineFields {
        size_t nameEnd = 0;
        size_t versionBegin = 0, versionEnd = 0;
        size_t mergeBegin = 0, mergeEnd = 0;
        bool hasChecksum = false;
        uint64_t checksum = 0;
        bool hasTime = false;
        int64_t seconds = 0;
        bool hasArchiveId = false;
        uint32_t archiveId = 0;
        bool hasSecondFileId = false;
        uint32_t secondFileId = 0;
    };

    // Lines of loaded bytes, each up to and including the next "\n" (the next
    // "\r" when no "\n" follows), as the memory file reads them.
    class LineReader {
    public:
        explicit LineReader(std::string_view bytes) : m_bytes(bytes) {}
        // The raw bytes of the next line; false at the end.
        bool Next(std::string& raw);
        // Where the next line lies (from, and take bytes with its line end),
        // without copying it; false at the end.
        bool NextAt(size_t& from, size_t& take);
        bool AtEnd() const { return m_pos >= m_bytes.size(); }
        size_t Position() const { return m_pos; }
        void SetPosition(size_t pos) { m_pos = pos; }

    private:
        std::string_view m_bytes;
        size_t m_pos = 0;
    };

    enum LoadResult { kLoadMissing, kLoadOK, kLoadUnreadable };

    // Reads the metadata file a run of whole lines at a time, never holding
    // it whole: a run ends after its last "\n" (at the file's end, its
    // rest), so its lines are split as LineReader splits the whole file; the
    // first run holds at least four lines (the header's) unless the file has
    // fewer. The file stays open for reads of lines found before.
    class RunReader {
    public:
        RunReader() = default;
        ~RunReader();
        RunReader(const RunReader&) = delete;
        RunReader& operator=(const RunReader&) = delete;
        // Opens the file as LoadBytes reads it (the same checks and limit);
        // identity receives the open file's status.
        LoadResult Open(const CMOXClientHiddenFile& file, int folderFd, struct stat* identity);
        // Reads fd, a metadata file opened by OpenForReading with status st
        // (closed with the reader).
        void Adopt(int fd, const struct stat& st);
        // The next run (valid until the next call) and where in the file it
        // begins; false at the end, or when a read failed (Failed).
        bool Next(std::string_view& run, uint64_t& offset);
        bool Failed() const { return m_failed; }
        // The file's size as it was opened.
        uint64_t Size() const { return m_size; }
        // take bytes of the open file from offset into out; false when they
        // did not all come.
        bool ReadAt(uint64_t offset, size_t take, std::string& out) const;

    private:
        int m_fd = -1;
        uint64_t m_size = 0;      // as opened: no more is read
        uint64_t m_read = 0;      // bytes read so far
        uint64_t m_bufferAt = 0;  // where m_buffer's first byte lies in the file
        std::string m_buffer;
        size_t m_given = 0;  // of m_buffer, the bytes given as the last run
        bool m_first = true;
        bool m_atEnd = false;
        bool m_failed = false;
    };

    // A header line's text as UTF-8 (other encodings detected as the memory
    // file does). File lines are read as their bytes stand: a name is the
    // one the file was placed under, whatever its encoding.
    static std::string LineText(const std::string& raw);
    // The name of a file line by the position rule (k ";" and k > 4: the
    // (k-3)-th, else the first); false when the line has no ";".
    static bool NameEndByPosition(const std::string& line, size_t& nameEnd);
    static bool NameEndByPosition(const char* line, size_t n, size_t& nameEnd);
    // Splits the fields after the ";" at nameEnd; false when the line does not match.
    static bool SplitFileLine(const std::string& line, size_t nameEnd, FileLine& out);
    // The same as positions in line[0..n), without copying a field.
    static bool SplitFileLineAt(const char* line, size_t n, size_t nameEnd, FileLineFields& out);
    // Name by position, then split; false as well when the name could leave the folder.
    static bool ParseFileLine(const std::string& line, FileLine& out);
    static bool ParseFileLineAt(const char* line, size_t n, FileLineFields& out);
    // Whether bytes read as themselves (ASCII without NUL), needing no conversion.
    static bool IsPlainText(const char* p, size_t n);
    // A header value: no line end, no NUL.
    static bool IsStorableHeaderValue(const CZQString& value);
    // A version text of a file line: no ";", "|", line end or NUL.
    static bool IsStorableFieldValue(const CZQString& value);
    static void AppendHeader(std::string& out, const char* key, const CZQString& value);
    // One file line with its line end, in the form UpdateServerFileInfo writes.
    static std::string FormatFileLine(const CZQString& name, uint64_t checksum, const CVRDateTime& modified,
                                      const CZQString* version, const CZQString* localMergeVersion,
                                      const uint32_t* archiveId, const uint32_t* secondFileId);
    static std::string Bytes(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
    static CZQString FromBytes(const std::string& s);
    // Trimmed value after key when line begins with it.
    static bool HeaderValue(const std::string& line, const char* key, CZQString& value);
    static int64_t ReadSignedDecimal(const std::string& text);
    static int64_t ReadSignedDecimal(const char* text, size_t n);
    // HeaderValue over the raw bytes of a line (converted first unless plain).
    static bool HeaderValueAt(const char* raw, size_t n, const char* key, CZQString& value);

    // Reads the metadata file (never through a symbolic link), opened
    // through folderFd when it is an open descriptor of the working folder.
    // identity, when given, receives the open file's status (on kLoadOK).
    // What a killed run left in the folder is settled first.
    LoadResult LoadBytes(std::string& bytes, int folderFd = -1, struct stat* identity = nullptr) const;
    // Opens the metadata file to read it as LoadBytes does (never through a
    // link; a regular file within the size limit): -1 with result set when not.
    static int OpenForReading(int folderFd, const CZQString& path, struct stat& st, LoadResult& result);
    // Reads the rest of fd, so opened, into bytes and closes it.
    static LoadResult ReadOpened(int fd, const struct stat& st, std::string& bytes);
    // SettleKilledRuns, without waiting, when the folder has a journal of
    // runs that are not this process's.
    void SettleBeforeReading(int folderFd) const;
    // Whether loaded bytes are of the old form (no mainline header line).
    static bool BytesNeedUpgrade(std::string_view bytes);
    // A line ends at a CR only where no line feed follows it (an old Mac
    // file), and a line feed written after such lines would join them into
    // one. A rewrite that copies lines of bytes and writes lines of its own
    // first gives each of these lines a line feed after its CR (the lines,
    // as read, stay the same).
    static void EndLinesEndedByCR(std::string& bytes);
    // Appends a line as read, ending it with a line feed where it has none
    // (the file's last line, or one that ends with a CR alone), so that
    // lines written after it stay lines of their own.
    static void AppendEndedLine(std::string& out, const char* line, size_t n);
    // Replaces the metadata file with bytes through a temporary file; false
    // when anything but a regular file is in the way.
    bool WriteBytes(const std::string& bytes) const;
    // The same over the regular file whose status was just taken (st): it
    // keeps that file's mode and owner, and is not looked up again.
    bool WriteBytesOver(const std::string& bytes, const struct stat& st) const;
    // The same with the bytes given as pieces written one after another
    // (a rewrite's kept runs of the old bytes and its new lines, without a
    // copy of the whole file).
    bool WritePiecesOver(const std::vector<std::string_view>& pieces, const struct stat& st) const;
    // The same with the bytes written by write into the temporary file's
    // descriptor (false: they could not all be, errno set).
    bool WriteOver(const std::function<bool(int fd)>& write, const struct stat& st) const;
    // Writes the pieces in order into fd (short ones gathered into larger writes).
    static bool WritePieces(int fd, const std::vector<std::string_view>& pieces);
    // Bytes that finish what a killed run left in folder (its journal's
    // lines) but could not be written over its metadata file, whose status
    // was: while that file stays as it was and the journal stands, this
    // process's reads of it read them instead, so that what a listing tells
    // of the files is what the journal says, not what the old lines said.
    static void KeepUnwrittenBytes(const std::string& folder, const struct stat& was, std::string bytes);
    // Makes the metadata file, which is not there, with bytes and mode: the
    // bytes are written to a file without a name that is then linked in, so
    // no temporary name is ever seen (through a temporary file as WriteBytes
    // where the file system has no such files). False with errno set, EEXIST
    // when a file took the name meanwhile.
    bool WriteNewBytes(const std::string& bytes, int mode) const;
    // The four header lines CreateHiddenFile writes; false when a value
    // cannot be stored.
    static bool FormatHeader(const CZQString& branch, const CZQString& repository, const CZQString& mainlineId,
                             uint32_t branchRepoId, std::string& out);

    // Exclusive lock on the working folder for the life of the object; nests.
    class FolderLock {
    public:
        explicit FolderLock(CMOXClientHiddenFile& owner);
        ~FolderLock();
        bool Held() const { return m_held; }

    private:
        CMOXClientHiddenFile& m_owner;
        bool m_held;
    };
    bool AcquireFolderLock();
    void ReleaseFolderLock();

    bool m_upgradeNeeded = false;
    bool m_upgradeKnown = false;
    CZQString m_workingDir;
    CZQString m_hiddenFilePath;

private:
    // Lines 3-4 from reader; sets the upgrade state from line 3.
    bool GetMOXMainlineUUIDAndBranchRepoIDFrom(LineReader& reader, CZQString& mainlineId, uint32_t& branchRepoId);
    // Copies the header lines (two or four) of reader into out.
    void CopyHeader(LineReader& reader, const std::string& bytes, std::string& out);

    int m_lockFd = -1;
    int m_lockDepth = 0;
    int m_folderFd = -1;
    int m_newFileMode = -1;
    bool m_syncOnWrite = true;
};
