// The options that checkin, checkout and add read the same way under the
// same letters: -b branch, -c comment, -p repository, -q quiet mode,
// -r recursive, -x changelist; and those of checkin and add for the label
// and the issue tracker.
#pragma once

#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/LArray.h"
#include "foundation/text/CZQString.h"

class CMOXCLIFileOptions {
public:
    CZQString& branch;
    CZQString& comment;
    bool& commentGiven;
    CZQString& repository;
    const char* repositoryWhat;  // the option's name in -p's error text
    bool& skipResults;
    bool& skipPrompts;
    bool& recursive;
    CZQString& changelist;

    // The shared letters.
    static constexpr const char* kLetters = "bcpqrx";

    // Parses the option letter with its value into the targets and sets ok;
    // false (ok untouched) when the letter is none of the shared ones.
    bool Parse(char letter, const CZQString& value, bool& ok, CZQString& error) const;
};

// -a issue numbers, -e external issue ids, -l label, -m requirement numbers,
// -n test case numbers, -o replace the label, -s issue-tracker connection.
class CMOXCLITrackerOptions {
public:
    LArray& issues;
    CZQStringList& externalIds;
    CZQString& label;
    LArray& requirements;
    LArray& testCases;
    bool& replaceLabel;
    CZQString& connection;

    static constexpr const char* kLetters = "aelmnos";

    // As CMOXCLIFileOptions::Parse.
    bool Parse(char letter, const CZQString& value, bool& ok, CZQString& error) const;
};
