// CMOXFileListQuery: what a file listing asks the server for
// (CMOXComms::GetFileList), by name instead of by position. Every field
// starts as a plain listing of the repository's files leaves it.
#pragma once

#include <cstdint>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

struct CMOXFileListQuery {
    CZQString repository;
    CZQString branch;
    // One item of the repository (empty: its files).
    CZQString fileName;
    bool recursive = false;
    // Only the files checked out (to checkedOutTo: a user name, or "*" for
    // every user).
    bool checkedOutOnly = false;
    CZQString checkedOutTo;
    // The files as a label names them (empty: none).
    CZQString label;
    // The files as they stood then; sent only when set (it starts unset).
    CVRDateTime timestamp;
    // The flag before the repository, as the request names it.
    bool thirdFlag = true;
    // The three flags after the timestamp, as the request names them.
    bool fifthFlag = false;
    bool sixthFlag = false;
    bool seventhFlag = false;
    // Removed files and repositories are listed too.
    bool includeRemoved = false;
    // The files in this workflow state (0: any).
    uint32_t stateId = 0;
    // The latest versions.
    bool latestVersions = false;
    // The command the listing is for, whose right the server applies
    // (0: none; 27: get).
    uint32_t command = 0;

    CMOXFileListQuery() = default;
    CMOXFileListQuery(const CZQString& repositoryPath, const CZQString& branchName, bool recursively = false)
        : repository(repositoryPath), branch(branchName), recursive(recursively) {}

    // Each sets its field and hands the query back, so that a listing
    // names only what it changes.
    CMOXFileListQuery& CheckedOutTo(const CZQString& user) {
        checkedOutOnly = true;
        checkedOutTo = user;
        return *this;
    }
    CMOXFileListQuery& Label(const CZQString& name) {
        label = name;
        return *this;
    }
    CMOXFileListQuery& At(const CVRDateTime& when) {
        timestamp = when;
        return *this;
    }
    CMOXFileListQuery& FifthFlag(bool on = true) {
        fifthFlag = on;
        return *this;
    }
    CMOXFileListQuery& SixthFlag(bool on = true) {
        sixthFlag = on;
        return *this;
    }
    CMOXFileListQuery& SeventhFlag(bool on = true) {
        seventhFlag = on;
        return *this;
    }
    CMOXFileListQuery& IncludeRemoved(bool on = true) {
        includeRemoved = on;
        return *this;
    }
    CMOXFileListQuery& State(uint32_t id) {
        stateId = id;
        return *this;
    }
    CMOXFileListQuery& LatestVersions(bool on = true) {
        latestVersions = on;
        return *this;
    }
    CMOXFileListQuery& ForCommand(uint32_t id) {
        command = id;
        return *this;
    }
};
