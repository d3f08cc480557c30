// CMOXUserSummaryEntry: what the user summary list keeps of one user.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// The names (former user names too) and issue-tracker log-ins of one user
// of the summary list. On
// the wire a server user record (CMOXUserDetail); the rest of the record is
// read and dropped, and written with its defaults.
struct CMOXUserSummaryEntry {
    uint32_t m_recordId = 0xFFFFFFFFu;
    CZQString m_firstName;
    CZQString m_lastName;
    CZQString m_userName;
    CZQString m_trackerUser;
    CZQString m_trackerPassword;
    CZQString m_externalUser;
    CZQString m_externalPassword;
    std::vector<CZQString> m_oldUserNames;

    // True when name is one of the former user names (case ignored).
    bool DoesOldUsernameExist(const CZQString& name) const;

    void Write(CZQReqBuffer& buffer) const;
    // False when the record is cut, a count cannot fit in the bytes that
    // remain, or the reserved record list is not empty (its records cannot
    // be read here).
    bool Read(CZQReqBuffer& buffer);
};
