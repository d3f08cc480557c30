// The states a user's versioned file may be in when a command that replaces
// or removes local files runs: tests take them as a column and check that
// the user's work survives in each.
#pragma once

namespace tmoxtest {

struct FileState {
    const char* what;
    bool edited;      // the user changed its bytes since the get
    bool writable;    // made writable (a checked-out file is)
    bool checkedOut;  // checked out to the user
};

constexpr FileState kFileStates[] = {{"as got", false, false, false},
                                     {"writable", false, true, false},
                                     {"edited", true, false, false},
                                     {"edited, writable", true, true, false},
                                     {"checked out, edited", true, true, true}};
constexpr int kFileStateCount = sizeof kFileStates / sizeof kFileStates[0];

}  // namespace tmoxtest
