// A repository item's local working directory, as the desktop client reads
// it from a repository record: the record's check-out location (which the
// repository tree fills), or when that is empty the optional check-out
// working directory (which file lists' repository rows and callers building
// a record by hand may set). Empty when the record carries neither.
#pragma once

#include "foundation/text/CZQString.h"
#include "records/CMOXFileListObj.h"

inline CZQString MOXRepositoryWorkingDir(const CMOXFileListObj& repository) {
    if (!repository.m_checkoutLocation.IsEmpty()) return repository.m_checkoutLocation;
    const CZQString* workDir = repository.GetCheckoutWorkDir();
    return workDir ? *workDir : CZQString();
}

inline CZQString MOXRepositoryWorkingDir(const CMOXFileListObj* repository) {
    return repository ? MOXRepositoryWorkingDir(*repository) : CZQString();
}
