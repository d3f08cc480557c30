// Finds, in the test sources, the two shapes of a test whose result depends
// on the machine's load rather than on the code it tests:
// - a fixed wait before a look: QTest::qWait, QTest::qSleep, sleep_for,
//   sleep_until, usleep, nanosleep, sleep, QThread::sleep, msleep or usleep
//   for any time but 0; a QTimer::singleShot with a delay but 0 (an action
//   taken once, some time later); a bounded wait asserted to run out
//   ("QVERIFY(!spy.wait(200))"). A wait inside a polling loop (a while or
//   do loop, or a for loop whose condition tests more than a counter) is a
//   step of a wait for a state and is not named. In shell scripts: a sleep
//   outside a do ... done loop.
// - a port freed, then used: a socket whose port was read (getsockname),
//   never listening, closed before the end of its block; a QTcpServer whose
//   port was read, closed before the end of its block. Another program can
//   take the port in between.
// The waits a test means (a time that is itself the subject, a wait for
// something not to happen that nothing later shows) stand on a list, each
// with its reason.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tmoxwaits {

struct Finding {
    std::string path;  // relative to the root, with "/"
    int line = 0;
    std::string code;  // the source line, trimmed
    std::string kind;  // what was found, for the message
};

// The findings in one file's text; path names it in the findings (and, for
// a shell script, no extension or ".sh", says how it is read).
std::vector<Finding> FindInText(const std::string& path, const std::string& text);

// The findings in every test source below root/tests and root/fuzz (C and
// C++ sources, and the shell scripts there).
std::vector<Finding> FindInTree(const std::filesystem::path& root, size_t* checked = nullptr);

struct Allowed {
    std::string path;
    std::string code;    // the trimmed source line it allows, in that file
    std::string reason;  // why the fixed time is right there
    int listLine = 0;
};

// The list's entries: "path: code -- reason", one a line; blank lines and
// lines starting with "#" are skipped. A line without a path, code or
// reason is an error.
std::vector<Allowed> ReadAllowList(const std::string& text, std::vector<std::string>& errors);

// One message for each finding the list does not allow, and for each entry
// that allows nothing (so the list holds only waits that exist). Sorted.
std::vector<std::string> CompareWithAllowed(const std::vector<Finding>& found, const std::vector<Allowed>& allowed);

}  // namespace tmoxwaits
