// CZQFile: a local file addressed by path, with the system's CRC-32 and
// line-end-independent text CRC-32, byte-order marks and temporary files.
// CZQMemFile and CZQSubFile (CZQMemFile.h) answer the same virtual interface.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/text/CZQString.h"

class CZQMemFile;
class CVRDateTime;

// The standard CRC-32 table (reflected, polynomial 0xEDB88320).
extern "C" const uint32_t crc32_table[256];

class CZQFile {
public:
    enum fileBOM {
        fbNone = 0,
        fbUTF8 = 1,
        fbUTF16LE = 2,
        fbUTF16BE = 3,
        fbUTF32LE = 4,
        fbUTF32BE = 5
    };
    enum fileErrors {
        feClearError = 1,
        feErrno = 2,
        feAlreadyOpen = 8,
        feMemory = 16
    };
    // Running state of a text CRC between chunks; callers start at tcNormal.
    enum textcrcContext : uint32_t {
        tcNormal = 0,
        tcAfterCR = 1,
        tcBinary = 2
    };

    // Open flags.
    enum : int {
        kOpenNoTruncate = 0x02,
        kOpenReadOnly = 0x04,
        kOpenWrite = 0x10,
        // With kOpenReadOnly: only a regular file opens, and the open never
        // waits (a FIFO, a socket or a device fails, unread).
        kOpenRegularOnly = 0x20,
        kOpenAppend = 0x8000
    };
    static const uint32_t kChunkSize = 32768;

    CZQFile();
    explicit CZQFile(const CZQString& name);
    explicit CZQFile(const char* name);
    virtual ~CZQFile();
    CZQFile(const CZQFile&) = delete;
    CZQFile& operator=(const CZQFile&) = delete;

    // ---- the virtual interface, in slot order ----
    // Stands for another path; an open descriptor is closed first.
    virtual void Initialize(const CZQString& name);
    virtual bool Close();
    // 0x04 read-only; otherwise write-only, created (0666 before umask),
    // truncated unless 0x02, appended with 0x8000. False when already open.
    virtual bool Open(int flags);
    virtual bool Open(CZQString& name, int flags);
    virtual bool OpenReadWrite();
    virtual bool OpenReadWriteWithReadShare();
    virtual bool OpenReadWrite(const CZQString& name);
    virtual bool OpenReadWriteCreate();
    virtual bool OpenReadOnly();
    virtual bool Exists();
    virtual bool Remove();
    virtual bool SeekToBegin();
    // Copies the file to the new path (replacing a readable target when
    // overwrite is set), deletes the old one and takes the new name.
    virtual bool Rename(const CZQString& newPath, bool overwrite);
    virtual bool IsEmpty();
    virtual uint32_t GetLength();
    virtual int64_t GetLength64();
    virtual bool CreateTempFile(const CZQString& folder);
    virtual bool CreateTempFile(const CZQString* folder);
    // Creates a new empty temporary file as CreateTempFile does and keeps it
    // open for writing, so that its contents go in without a second open.
    bool CreateOpenTempFile(const CZQString& folder);
    // Creates a file without a name in folder (O_TMPFILE), open for reading
    // and writing, so that nothing is left behind when the process dies.
    // Its name is the descriptor's path below /proc, which opens it again
    // for as long as this object holds it; LinkUnnamedAt gives it a real
    // name. False (errno set) where the folder's file system refuses.
    // mode is the file's mode from the start (less the umask), so that a
    // file created with the mode it is to be placed with needs no chmod; a
    // mode the owner cannot read by is not taken (0600 instead): the file
    // is read again by its name. folderFd: an open descriptor of folder to
    // make it through (-1: by the folder's path).
    bool CreateUnnamedTempFile(const CZQString& folder, int mode = 0600, int folderFd = -1);
    // Gives an unnamed file mode (fchmod) and records it; false otherwise.
    bool SetUnnamedMode(int mode);
    bool IsUnnamed() const { return m_anchor >= 0; }
    // An unnamed file's own descriptor (-1 for any other) and the mode it
    // was created with.
    int UnnamedDescriptor() const { return m_anchor; }
    int UnnamedMode() const { return m_unnamedMode; }
    // Creates "ZQf" + random characters in folder, recorded first in the
    // folder's journal (ZQTempJournal), open for reading and writing.
    bool CreateJournaledTempFile(const CZQString& folder);
    // Whether a path names an unnamed temporary file of this process.
    static bool IsUnnamedPath(const CZQString& path);
    // Links the unnamed file at path under a new name (which must not
    // exist); false with errno set otherwise.
    static bool LinkUnnamedAt(const CZQString& path, int dirFd, const char* name);
    virtual bool IsReadOnly();
    virtual bool SetReadOnly();
    virtual bool SetReadWrite();
    virtual bool IsMemFile();
    virtual bool IsSubFile();
    virtual int Flush();
    virtual bool SetGMTDateTime(const CVRDateTime& when);
    virtual fileBOM GetFileBOM();
    virtual bool SeekTo(unsigned int offset);
    virtual bool SeekToEnd(int offset);
    virtual bool SeekTo64(long long offset);
    virtual bool SeekToEnd64(long long offset);
    // Replace this file's contents; a disk file is written to a temporary file
    // beside it and renamed into place, so a failure leaves the old contents.
    virtual bool CreateFromMemFile(CZQMemFile& source, unsigned int* crcOut);
    virtual bool CreateFromFile(CZQFile& source, unsigned int* crcOut);
    virtual unsigned int Read(void* buffer, unsigned int n);
    virtual unsigned int Read(CZQBuffer& buffer, unsigned int n);
    // Writes all n bytes (retrying short writes); returns the count written.
    virtual unsigned int Write(const void* buffer, unsigned int n);
    virtual unsigned int Write(const CZQBuffer& buffer, unsigned int n);
    // CRC-32 of the whole file, and the text CRC-32 in the same pass when
    // textCrcOut is given. 0xFFFFFFFF when the file cannot be opened or read.
    virtual unsigned int GetCRC32(bool useMacForm, CZQBuffer* work, unsigned int* textCrcOut);
    virtual unsigned int GetTextCRC32(CZQBuffer* work);
    virtual unsigned int WriteString(const char* text, unsigned int width);
    virtual unsigned int WriteString(const CZQString& text, unsigned int width);
    // One line from the current position, line end included; 0 at the end.
    virtual unsigned int ReadString(CZQString& line);
    virtual int LockRange(int offset, int length);
    virtual int UnlockRange(int offset, int length);
    virtual unsigned int GetPosition();
    virtual long long GetPosition64();

    // ---- other members ----
    bool OpenReadWriteAppend();
    // Puts this temporary file at localPath: renamed there (with the mode,
    // owner and group of the file it replaces where the process may give
    // them, else 0666 less the umask), or with isSymLink made a symbolic
    // link to the text it holds (MakeSymbolicLinkFromFile: the target must
    // stay inside workFolder, or without one inside the link's own folder),
    // the temporary file then left for the caller to remove.
    bool MoveMOXTempFileToLocalFile(const CZQString& localPath, bool isSymLink, const CZQString* workFolder = nullptr);
    bool ReplaceCharSequence(const char* find, const char* replacement);
    unsigned int GetCRC32Using8kBuffer();
    bool WriteFileBOM(fileBOM kind);
    void SetError(int kind);
    void GetNameWithoutPath(CZQString& name) const;
    bool SetHiddenAttribute(bool hidden);
    bool CheckForWindowsReservedName();

    const CZQString& GetFileName() const { return m_name; }
    const CZQString& GetErrorText() const { return m_error; }
    bool IsOpen() const { return m_fd != kNotOpen; }
    bool IsEOF() const { return m_eof; }
    int GetDescriptor() const { return m_fd; }

    // ---- statics ----
    static bool DoesFileExist(const CZQString& path, bool noLinkCheck);
    static bool IsFileReadOnly(const CZQString& path);
    static bool IsFileReadOnlyStat(const CZQString& path);
    static bool SetFileReadOnly(const CZQString& path);
    static bool SetFileReadWrite(const CZQString& path);
    static fileBOM GetFileBOM(const CZQString& path);
    static uint32_t GetFileBOMLength(int kind);
    // The mark at the start of n bytes (fewer than 2 bytes: none).
    static fileBOM DetectFileBOM(const uint8_t* bytes, size_t n);
    // A text file's bytes as text, by its mark: the mark comes off (its kind
    // goes to kind), UTF-16 and UTF-32 become UTF-8 (a lone surrogate as its
    // own three bytes, so that nothing is lost), all other bytes stay as they
    // are, whatever their encoding. False when the bytes are not what the
    // mark says (UTF-16 of an odd length, a UTF-32 value past U+10FFFF).
    static bool DecodeTextBytes(const std::string& bytes, fileBOM& kind, std::string& text);
    // The bytes of a text file of that kind, the mark first: the way back of
    // DecodeTextBytes, byte for byte (for UTF-16 and UTF-32, bytes that are
    // not UTF-8 go out as U+FFFD). Text of no mark that begins with bytes of
    // one gets a UTF-8 mark, so that it reads back unchanged.
    static std::string EncodeTextBytes(const std::string& text, fileBOM kind);
    // Whether UTF-16 and UTF-32 keep every byte of text (no byte that
    // begins no UTF-8 sequence; surrogates are kept as DecodeTextBytes keeps
    // them).
    static bool EncodesWhole(const std::string& text);
    static bool CheckForWindowsReservedName(const CZQString& name);

    static bool GetTempFilename(CZQString& name, const CZQString& folder);
    // As GetTempFilename, returning the new file's descriptor (-1 on failure).
    static int OpenTempFilename(CZQString& name, const CZQString& folder);
    static bool CreateTemporaryFileWithExtension(CZQString& name, const char* extension);
    static void GetTempDirectoryPath(CZQString& path);
    static bool CreateTempDirectory(CZQString& name, const CZQString& folder);

    static void MakeStringSafeForFilename(CZQString& text);
    static bool IsStringSafeForFilename(const CZQString& text);
    static bool IsStringAWindowsRelativePath(const CZQString& text);
    static bool GetWindowsFullPathFromRelativePath(const CZQString& relative, CZQString& full);
    static CZQString GetExtensionFromName(const CZQString& name);
    static bool GetDirectorySize(const CZQString& folder, double& total, bool recurse);
    static const char* RemovePathFromName(CZQString& path);
    static void AddDirSeperator(CZQString& path, char sep);

    // Streaming checksums: a new CRC starts at 0 and each call continues it.
    static unsigned int baseCRC32(const char* bytes, int n, unsigned int& crc);
    static void baseCRC32(char byte, unsigned int& crc);
    static unsigned int baseTextCRC32(const char* bytes, int n, textcrcContext& ctx, unsigned int& crc);
    static void baseTextCRC32(char byte, textcrcContext& ctx, unsigned int& crc);
    // Both at once; NUL bytes are fed to both (no binary state).
    static unsigned int baseCRC32andTextCRC32(const char* bytes, int n, unsigned int& crc, textcrcContext& ctx,
                                              unsigned int& textCrc);

    // Replacing a file whole: a temporary file in the target's folder, renamed into place by
    // CommitReplacement. mode < 0 keeps an existing file's mode, else
    // 0666 less the umask; mode >= 0 is applied always. -1 on failure.
    // followLink: a symbolic link at the target is resolved and the file it
    // points to replaced; otherwise the link itself is replaced.
    // journal: the temporary is recorded (ZQTempJournal) before it is
    // made, so that a killed run's is removed by the next one.
    // finalPath names the file to be replaced also when only the temporary
    // could not be made.
    static int OpenReplacement(const CZQString& target, CZQString& tempPath, CZQString& finalPath, int mode,
                               bool followLink, bool journal = false);
    // The mode of a file the client places at target: a file already there
    // keeps its mode less the write bits, a new file gets 0666 less the umask
    // less the write bits; either way with the owner's read bit added.
    // SetPlacedFileMode gives it to the file at path before that is moved to
    // target.
    static int PlacedFileMode(const CZQString& target);
    // The mode of a new file: 0666 less the umask.
    static int NewFileMode();
    static bool SetPlacedFileMode(const CZQString& path, const CZQString& target);
    // Gives the file at path, about to be moved to target, the owner and
    // group of the regular file there (through a link when followLink) where
    // the process may (root; a group the user is in); else it stays the
    // process's. True when they changed (which clears set-id bits: its mode
    // is set after).
    static bool TakeReplacedOwner(const CZQString& path, const CZQString& target, bool followLink = false);
    // Writes n bytes as the whole new contents of path (made when missing),
    // as CreateFromMemFile does: a link at path is followed; a temporary
    // beside the file is renamed over it, or, where that would lose the
    // file's owner, group, other names or extended attributes (or the folder
    // refuses the temporary), the file is written in place, its old bytes
    // kept (in memory, or for a large file a copy in the temporary folder)
    // and put back should a write fail. A file the user may not write is
    // refused. mode < 0 keeps an existing file's mode (a new
    // file gets 0666 less the umask); mode >= 0 is given to the file.
    // openFailed (when given) tells a failure before a byte was written.
    static bool RewriteWhole(const CZQString& path, const void* data, size_t n, int mode = -1,
                             bool* openFailed = nullptr);
    // What takes room for length bytes in fd before a file is written in
    // place: 0, or the errno (EOPNOTSUPP where the file system cannot).
    // Tests give their own (nullptr: the file system's) and get the last.
    using RoomReserver = int (*)(int fd, off_t length);
    static RoomReserver SetRoomReserver(RoomReserver reserve);
    // What flushes a file written in place to disk once it is cut to its
    // new length: 0, or the errno. Tests give their own (nullptr: fsync).
    using Syncer = int (*)(int fd);
    static Syncer SetSyncer(Syncer sync);
    // fsync (unless sync is false), close and rename; on failure the
    // temporary file is removed.
    static bool CommitReplacement(int fd, const CZQString& tempPath, const CZQString& finalPath, bool sync = true);
    static void AbandonReplacement(int fd, const CZQString& tempPath);

protected:
    static const int kNotOpen = -1;
    static const int kMemOpen = -2;  // the open marker of a memory file

    bool OpenDescriptor(int oflags, mode_t mode);
    // Shared body of the checksums over the virtual Read.
    unsigned int ComputeCRCs(uint32_t chunk, CZQBuffer* work, bool wantCrc, unsigned int* textCrcOut, bool stopAtNul);
    void SetErrorText(const char* text) { m_error = text; }

    int m_fd = kNotOpen;
    int m_anchor = -1;  // keeps an unnamed file alive while m_fd closes and opens again
    int m_unnamedMode = 0600;
    CZQString m_name;
    CZQString m_error;
    bool m_eof = false;
};

// CRC-32 of the file at a path (no Mac form, no text CRC).
extern "C" unsigned int buildCRC32(const char* path);
