// CMOXRangeUser: a user of a file-change listing's user list, as the listing
// keeps it.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// One user of the reply's user list, in the full user record layout (record
// base, names, password, notes, company, flags, phone numbers, e-mail
// addresses, an empty reserved record list, former passwords, former user
// names and further fields). Only the names and the e-mail addresses are
// kept; the rest is checked and passed over. Written with empty lists except
// the e-mail addresses.
struct CMOXRangeUser {
    uint32_t m_recordId = 0xFFFFFFFFu;
    CZQString m_firstName;
    CZQString m_lastName;
    CZQString m_middleInitial;
    CZQString m_userName;
    std::vector<CZQString> m_emails;

    // The last name, ", " when first and last are both given, the first
    // name, then a blank and the middle initial when there is one.
    CZQString GetLastFirstName() const;

    void Write(CZQReqBuffer& buffer) const;
    // False when the record is cut, a count cannot fit in the bytes that
    // remain, or the reserved record list is not empty.
    bool Read(CZQReqBuffer& buffer);
};

// The user list: i32 count, i16 sort order, i32 sort key, i32 secondary
// key, u32 item kind, bool owning, i16 secondary order, then the users.
class CMOXRangeUserList {
public:
    static constexpr uint32_t kItemKind = 0x6C737573;  // 'lsus'

    void Write(CZQReqBuffer& buffer) const;
    // Appends the users read; false when the list is cut or its count
    // cannot fit in the bytes that remain (the users read stay).
    bool Read(CZQReqBuffer& buffer);
    // The user whose user name equals name ignoring case, or null.
    const CMOXRangeUser* FindUserByLoginName(const CZQString& name) const;

    std::vector<CMOXRangeUser> m_users;
};
