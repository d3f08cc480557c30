// A fault switch for tests of local file errors that this machine cannot
// make on demand: a user's quota running out, a folder closed to the user
// while the tests run as root. It is built only into the test builds (the
// TMOX_LOCAL_FAULTS option, on in the sanitizer build): the programs of any
// other build never read the variable, and every check finds it off. Where
// it is built it is off unless the environment variable TMOX_TEST_LOCAL_FAULT
// names a fault when the program starts; off, each check is one load and
// compare. The value is OP:ERRNO:N:FOLDER:
//   OP      create (a new file or temporary), write (a file's contents) or
//           place (a finished file taking its name);
//   ERRNO   the error's name (EDQUOT, EACCES, ENOSPC, EROFS, EPERM, EIO, EFBIG);
//   N       how many operations (create, place) succeed first, or how many
//           bytes may be written (a write that does not fit in what is left
//           fails whole), counted over the files below FOLDER;
//   FOLDER  an absolute path: only files at or below it fail.
// A value of another shape is ignored (no fault).
#pragma once

#include <cstddef>

namespace tmoxfault {

enum Op { kCreate, kWrite, kPlace };

namespace detail {
extern bool gArmed;
}

inline bool Armed() { return detail::gArmed; }
// While one lives the fault is lifted (room made, the folder opened again)
// for a test that goes on to what follows it: every check passes. Made and
// ended while no other thread works on files.
class Lifted {
public:
    Lifted();
    ~Lifted();
    Lifted(const Lifted&) = delete;
    Lifted& operator=(const Lifted&) = delete;

private:
    bool m_armed;
};
// Whether this build reads the variable at all (the tests that need the
// switch are skipped where it is not built).
bool Built();

// The errno an operation on path (the file, or the folder a new file goes
// into) fails with, 0 when it goes through; a passing operation counts.
int Check(Op op, const char* path);
// Check when armed: what the file layer calls before each operation.
inline int Injected(Op op, const char* path) { return Armed() ? Check(op, path) : 0; }
// How many of n bytes may be written to fd; when fewer, error is the errno
// the write then fails with. The bytes allowed count.
size_t AllowedWrite(int fd, size_t n, int& error);

// The tests' switch for a server that stops answering, built alike: where it
// is built, TMOX_TEST_REPLY_TIMEOUT (seconds, 1 to 86400) shortens the wait
// for each reply, so that such a test need not wait the commands' own two
// minutes; 0 (the commands' own wait) in any other build or without it.
unsigned ReplyTimeoutSeconds();

}  // namespace tmoxfault
