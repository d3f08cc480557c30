// ZQTempJournal: the record of the named temporary files this system makes
// in a user's folder, so that a run killed halfway can be cleaned up without
// ever guessing from a name. Each folder that has held such a file keeps a
// small journal (kJournalName, beside the folder's metadata file): one line
// "pid:start name" per temporary, written before the temporary is created
// (start: when the process started, so that a later process given the same
// number is not taken for it; a line of "pid name" alone goes by the
// number). Only names in a journal are ever removed, and only those of runs
// that are gone. A run that goes on holds a lock on each journal its lines
// are in, which every process sharing the folder sees whatever process
// numbers it has (a run in a container); a line whose run holds none is
// judged by its process's number and start, and one of the number alone is
// no longer that process's once the number's process started after the
// journal was last written (a rewrite then gives it a start no process has,
// so that the rewrite's own time does not bring it back).
//
// While the process makes no temporaries in a folder its lines are dropped,
// and an empty journal is removed. Contents that can arrive without a name
// (an O_TMPFILE file, see CZQFile::CreateUnnamedTempFile) need no line.
//
// A run also writes there what it is about to make true ("PID =TEXT", see
// Intend), so that what a killed run left half done can be finished by the
// next one. A journal is this system's only when it is a file of the user's
// that no one else may read (it is made 0600) and every whole line is one of
// these forms (a last line without its line end is one a kill cut short,
// and NUL bytes where a line begins, or running on from a line's beginning
// to its line end, are what a crash left of bytes never written: they name
// nothing, and a line written next starts on a line of its own); any other
// file of its name is never written, rewritten nor removed, and is named
// once in a warning.
#pragma once

#include <sys/types.h>

#include <cerrno>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ZQTempJournal {

extern const char* const kJournalName;
// The errno of a write refused because the file of the journal's name in
// that folder is not a journal of this system.
constexpr int kNotAJournal = EBADMSG;
// A longer file of the journal's name is not read (and so not taken for one).
constexpr size_t kDefaultMaxJournalBytes = 256u << 20;
void SetMaxJournalBytes(size_t bytes);

// Whether name has one of the forms of the temporaries MakeNamed makes:
// "ZQf", or "." + a name + "." + a tag, or "." + a tag (tags "ZQt" and
// "tmox-link-"), followed by twelve letters and digits.
bool IsTemporaryName(const std::string& name);

// Where warnings go (a file of the journal's name that is not one, left
// alone); unset, they are not told. Each file is named once a process.
void SetWarningSink(std::function<void(const std::string& text)> sink);

// prefix + twelve random letters and digits.
std::string RandomName(const std::string& prefix);

// Records folder/name as this process's temporary (before it is created).
// False when the journal cannot be written: the temporary is not to be made.
bool Record(const std::string& folder, const std::string& name);
// Records folder/(prefix + random) and makes it with create (given the full
// path; false with errno set when it failed), trying another name when one
// exists; a name that could not be made is struck from the journal again.
// False with errno set when nothing was made; path receives the full name.
bool MakeNamed(const std::string& folder, const std::string& prefix,
               const std::function<bool(const std::string& path)>& create, std::string& path);
// A temporary beside path is about to be made under a staging prefix
// (PlaceUnnamed's over a file there, CZQFile::OpenReplacement's): the next
// line written into that folder's journal takes a spare name for it along,
// in the same write, which the temporary then takes without a write of its
// own (while the line stays, as a gone temporary's under a Hold).
void Spare(const std::string& path);
// The prefix of a staging name beside path: "." + its name + "." + tag
// (".tag" for a name too long to leave room).
std::string StagingPrefix(const std::string& path, const char* tag);
// Records and creates a new file folder/(prefix + random) (O_CREAT | O_EXCL
// with flags and mode). Returns its descriptor, or -1 with errno set; path
// receives the full name.
int CreateNamed(const std::string& folder, const std::string& prefix, int flags, mode_t mode, std::string& path);
// The same in the folder folderFd is an open descriptor of (the journal
// looked up through it as well).
int CreateNamedIn(const std::string& folder, int folderFd, const std::string& prefix, int flags, mode_t mode,
                  std::string& path);
// The temporary at path is gone (placed by rename, or removed): its line is
// dropped once the process has none left in that folder and no Hold runs.
// Paths that were never recorded are ignored.
void Forget(const std::string& path);
// Puts a symbolic link with the given target text at path, replacing what
// is there in one rename, through a recorded staging name beside it. False
// with errno set when it could not be made.
bool ReplaceWithLink(const std::string& linkText, const std::string& path);
// Gives the unnamed file at unnamedPath (CZQFile::CreateUnnamedTempFile)
// the name path: linked there directly when nothing stands there, else
// linked under a recorded name beside it and renamed over it. False with
// errno set. replacing: a file is known to stand at path (no direct link
// is tried).
bool PlaceUnnamed(const std::string& unnamedPath, const std::string& path, bool replacing = false);

// Whether path is a recorded temporary of this process.
bool IsRecorded(const std::string& path);

// What the lines of the process pid begin with, before their space: its
// number, then ":" and when it started (its start in clock ticks since the
// boot, "-" and the boot's id), where that can be read. A process given the
// same number later (after the first ended, after a reboot, in another
// container) started at another time: its lines are not taken for the
// first one's, nor is the first one taken for running while it runs.
std::string LineTagOf(long pid);

// What a run is about to make true in folder, one text (no line end) per
// thing, of a kind ("=": a file's metadata line once the file is placed;
// "<": a file's line as it was, before it gives way to one that names no
// version while the files are placed; ">": a check-in): written into the
// folder's journal before the work, in
// one write with the spares asked for there. Their lines stay when the
// folder's lines are dropped, until they are settled (Settle); a run killed
// before leaves them for the next one (KilledRunsOf), and so does a run that
// ends (the last Hold goes) with some unsettled: this process then takes
// them for a killed run's as well. False (errno set) when the journal
// cannot be written.
bool Intend(const std::string& folder, char kind, const std::vector<std::string>& texts);
// The texts (of kind) this process intended in folder are done, or given up.
// While a Hold lives their lines wait for the run's end, but for a folder
// with kDropSettledAt settled at once or more: theirs go then.
constexpr size_t kDropSettledAt = 1024;
void Settle(const std::string& folder, char kind, const std::vector<std::string>& texts);
// Whether this process works in folder: it has a temporary there, lines in
// its journal, an unsettled intent of a run that goes on, or a Folder scope.
bool IsWorkingIn(const std::string& folder);

// What a run that is no longer running intended in a folder.
struct Intent {
    char kind = '=';
    std::string text;
};
enum class JournalState {
    kNone,     // no file of the journal's name
    kForeign,  // a file of that name that is not a journal (warned about)
    kLive,     // only lines of runs that still run
    kCheckins,  // of runs that are gone, only their check-ins (for a caller that asks the server)
    kKilled,   // other lines of runs that are gone
};
// Reads folder's journal (through folderFd, an open descriptor of folder,
// unless -1): the texts runs no longer running intended, in order.
JournalState KilledRunsOf(const std::string& folder, int folderFd, std::vector<Intent>& intents);

// Takes out of folder's journal (through folderFd unless -1) the intents of
// kind of runs that are no longer running whose text which picks: what a
// later run finished (or found done) for them. The rest stays as it is (a
// journal left empty goes). Returns how many were taken out; a file of the
// journal's name that is not one is left as it is.
size_t Withdraw(const std::string& folder, int folderFd, char kind,
                const std::function<bool(const std::string& text)>& which);

// Removes the recorded temporaries of runs that are no longer running from
// folder: a plain name of one of the temporaries' forms (IsTemporaryName)
// that known does not claim (the folder's listed and recorded files), a
// regular file or link of this user. Their lines go, and so do their
// intents but those of the kinds in keepKinds (with temporaries false, the
// temporaries and their lines stay as well). Returns how many files were
// removed. A folder without a journal costs one failed open; with folderFd,
// an open descriptor of folder, the journal is looked up through it; a file
// of the journal's name that is not one is left as it is (and warned about).
size_t Recover(const std::string& folder, int folderFd = -1,
               const std::function<bool(const std::string& name)>& known = {}, const std::string& keepKinds = "",
               bool temporaries = true);

// Removes from folder (through folderFd unless -1) the staging files no
// journal line names: what a run left whose journal went (moved away, as the
// warning about a journal that is not one asks). Only a name of a staging
// form (StagingPrefix's, "." + name + "." + tag + twelve letters and digits)
// whose name part folderFile says is one of the folder's files (not a name
// folderFile claims itself), a regular file or link of this user, and only
// where no journal stands there or the journal does not name it (a journal
// that is not one leaves every file alone). Returns how many were removed.
size_t RemoveUnjournalled(const std::string& folder, int folderFd,
                          const std::function<bool(const std::string& name)>& folderFile);

// While one lives, the journal of folder is looked up through folderFd (an
// open descriptor of folder the caller keeps open meanwhile; -1: by path),
// and so are the temporaries this process makes, links and renames there;
// the journal stays open between this process's writes (locked for each).
// When the last one of a folder goes, this process's lines there go too,
// unless it still has a temporary there (then they wait as without one).
class Folder {
public:
    Folder(const std::string& folder, int folderFd);
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

private:
    std::string m_folder;
};

// While one lives and a Hold does, a journal this process empties in another
// folder is not removed but moved, empty, into nextFolder (reached through
// nextFolderFd unless -1) when none stands there, to be its journal when a
// line is next written there; the last Hold to go removes it if it is still
// empty. One at a time, around the work that ends a folder's use before the
// next folder's begins.
class Passing {
public:
    Passing(const std::string& nextFolder, int nextFolderFd);
    ~Passing();
    Passing(const Passing&) = delete;
    Passing& operator=(const Passing&) = delete;
};

// While one lives and a Hold does, a journal this process empties where no
// Passing scope names another folder is not removed but kept where it is,
// empty, to be moved into the next folder where a line is written (the
// rewrites of finished folders run behind the placing of the next ones,
// whose folders are not known when a journal empties, and come back a few
// folders after the next one needs a journal); the last Parking scope or
// Hold to go removes it if it is still empty. At most kMostParked wait, the
// oldest going first; a folder takes the one kept in it, else the oldest.
constexpr size_t kMostParked = 16;
class Parking {
public:
    Parking();
    ~Parking();
    Parking(const Parking&) = delete;
    Parking& operator=(const Parking&) = delete;
};

// While one lives, Forget keeps the lines (a run places many files, one at
// a time); the last one to go drops the lines of every folder left without
// a temporary of this process.
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

}  // namespace ZQTempJournal
