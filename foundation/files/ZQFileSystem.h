// Portable file-system wrappers on CZQString paths, and byte-swapping helpers.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>

#include "foundation/text/CZQString.h"

class CVRDateTime;

// State of a folder scan that reports whether each entry is a folder. The scan
// works relative to the open folder's descriptor and leaves the process's
// working folder alone; oldCwd stays empty.
struct zq_scandirExtHandle {
    DIR* dir = nullptr;
    CZQString oldCwd;
};

// 'r'/'R' read, 'w'/'W' write, 'x'/'X' execute, any other letter existence.
// With st given, fails when stat fails and fills it.
bool zq_access(const CZQString& path, char mode, struct stat* st = nullptr);
int zq_stat(const CZQString& path, struct stat* st);
int zq_lstat(const CZQString& path, struct stat* st);
bool zq_isdir(const CZQString& path, char mode);
bool zq_isfile(const CZQString& path, char mode);
bool zq_issymlink(const CZQString& path);
uint64_t zq_symlinksize(const CZQString& path);
// The CRC-32 of the target text of the symbolic link at path (what a
// metadata line records for a link: its bytes are that text). False when
// path is no symbolic link or its text cannot be read whole.
bool zq_symlinkcrc(const CZQString& path, uint32_t& crc);
// The same for the link name in the folder dirFd is open on (AT_FDCWD: name
// is a path).
bool zq_symlinkcrcat(int dirFd, const char* name, uint32_t& crc);

// Trailing '/' removed, mode 0755; with parents, missing parents are made first.
// An existing folder is a failure.
bool zq_mkdir(const CZQString& path, bool parents);
bool zq_rmdir(const CZQString& path);
bool zq_remove(const CZQString& path);
bool zq_rename(const CZQString& from, const CZQString& to);
// Replaces the trailing X characters of the string in place and creates the file.
bool zq_mktemp(CZQString& templ);
// Copies in 128 KiB pieces. failIfExists: EEXIST when the target is a readable
// regular file. diskFull receives whether a failed write was ENOSPC.
bool zq_copy(const CZQString& source, const CZQString& target, bool failIfExists, bool* diskFull = nullptr);
int zq_open(const CZQString& path, int flags, int mode);
// Writes all n bytes to fd, retrying after EINTR; a write of nothing fails with
// EIO. written (optional) receives how many bytes went out.
bool zq_writeall(int fd, const void* data, size_t n, size_t* written = nullptr);
bool zq_getcwd(CZQString& out);

// Plain folder scan; "." and ".." come through.
DIR* zq_startscandir(const CZQString& folder, CZQString& firstName);
bool zq_scandirnext(DIR* dir, CZQString& name);
bool zq_scandirclose(DIR* dir);
void zq_scandircpfilename(struct dirent* entry, CZQString& name);

// Scan giving whether each entry is a folder (symbolic links not followed).
// No handle when the folder cannot be opened or holds no entry.
zq_scandirExtHandle* zq_startscandirExt(const CZQString& folder, CZQString& firstName, bool& isDir);
bool zq_scandirnextExt(zq_scandirExtHandle* handle, CZQString& name, bool& isDir);
bool zq_scandircloseExt(zq_scandirExtHandle* handle);

void zq_sleepmilliseconds(unsigned int ms);
bool zq_is_chmod_readonly(const CZQString& path);
int zq_chmod_readonly(const CZQString& path);
int zq_chmod_readwrite(const CZQString& path);
int zq_chmod(const CZQString& path, int mode);
bool zq_stat_getmodifiedtime(const CZQString& path, CVRDateTime& out);
bool zq_lstat_getmodifiedtime(const CZQString& path, CVRDateTime& out);
bool zq_stat_setmodifiedtime(const CZQString& path, const CVRDateTime& when);
// Whole seconds since 1970 (UTC) of the modification time; the date-time forms rest on these.
bool zq_stat_getmodifiedseconds(const CZQString& path, int64_t& seconds);
bool zq_lstat_getmodifiedseconds(const CZQString& path, int64_t& seconds);
bool zq_stat_setmodifiedseconds(const CZQString& path, int64_t seconds);
bool zq_isfullpath(const CZQString& path);
bool zq_isdirempty(const CZQString& path);
// Removes a folder tree; makeWritable adds the owner's write bit to each entry first.
// Symbolic links are removed, never followed.
bool zq_rmdir_recursive(const CZQString& folder, bool makeWritable);
bool zq_getenv(const CZQString& name, CZQString& value);
uint32_t zq_utf16len(const unsigned short* s);
unsigned short* zq_utf16cpy(unsigned short* dst, const unsigned short* src);
bool zq_isnan(double v);
unsigned int zq_rand(unsigned int& seed);

void SwapShortGeneric(short* v);
void SwapShortGeneric(unsigned short* v);
void SwapLongGeneric(int* v);
void SwapLongGeneric(long* v);
void SwapLongLongGeneric(long long* v);
void SwapDoubleGeneric(double* v);
