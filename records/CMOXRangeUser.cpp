#include "records/CMOXRangeUser.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CVRUser.h"

namespace {

// Smallest user on the wire (every string empty, every list empty, every
// date-time one byte).
constexpr uint32_t kMinUserBytes = 100;

// Reads fixed-width and string details, remembering the first one that could
// not be read.
class Reader {
public:
    explicit Reader(CZQReqBuffer& buffer) : m_b(buffer) {}
    bool ok() const { return m_ok; }
    uint32_t U32() {
        unsigned int v = 0;
        if (m_ok && (m_b.GetRemaining() < 4 || !m_b.GetDetail(&v))) m_ok = false;
        return v;
    }
    uint16_t U16() {
        unsigned short v = 0;
        if (m_ok && (m_b.GetRemaining() < 2 || !m_b.GetDetail(&v))) m_ok = false;
        return v;
    }
    bool Bool() {
        unsigned char v = 0;
        if (m_ok && (m_b.GetRemaining() < 1 || !m_b.GetDetail(&v))) m_ok = false;
        return v != 0;
    }
    CZQString Str() {
        CZQString s;
        if (m_ok && (m_b.GetRemaining() < 4 || !m_b.GetDetail(s))) m_ok = false;
        return s;
    }
    // A signed count of items of at least minBytes each; 0 for none or less.
    uint32_t Count(uint32_t minBytes, bool isSigned = true) {
        const uint32_t raw = U32();
        if (!m_ok) return 0;
        if (isSigned && static_cast<int32_t>(raw) <= 0) return 0;
        if (raw > m_b.GetRemaining() / minBytes) m_ok = false;
        return m_ok ? raw : 0;
    }

private:
    CZQReqBuffer& m_b;
    bool m_ok = true;
};

bool EqualIgnoringCase(const CZQString& a, const CZQString& b) {
    if (a.GetLength() != b.GetLength()) return false;
    const char* x = a.GetSafeStringPtr();
    const char* y = b.GetSafeStringPtr();
    for (uint32_t i = 0; i < a.GetLength(); ++i) {
        char p = x[i], q = y[i];
        if (p >= 'A' && p <= 'Z') p = static_cast<char>(p - 'A' + 'a');
        if (q >= 'A' && q <= 'Z') q = static_cast<char>(q - 'A' + 'a');
        if (p != q) return false;
    }
    return true;
}

}  // namespace

CZQString CMOXRangeUser::GetLastFirstName() const {
    CZQString out(m_lastName);
    if (!m_firstName.IsEmpty() && !m_lastName.IsEmpty()) out.Append(", ");
    out.Append(m_firstName);
    if (!m_middleInitial.IsEmpty()) {
        if (!out.IsEmpty()) out.Append(" ");
        out.Append(m_middleInitial);
    }
    return out;
}

void CMOXRangeUser::Write(CZQReqBuffer& buffer) const {
    CVRUser user;
    user.SetDBRecordID(m_recordId);
    user.m_firstName = m_firstName;
    user.m_lastName = m_lastName;
    user.m_middleInitial = m_middleInitial;
    user.m_userName = m_userName;
    for (const CZQString& email : m_emails) user.m_emails.AddEmailToList(new CEmail(m_recordId, kEMailInternet, email));
    user.WriteMembersToReqBuffer(buffer);
}

bool CMOXRangeUser::Read(CZQReqBuffer& buffer) {
    m_emails.clear();
    CVRUser user;
    if (!user.ReadMembersFromReqBuffer(buffer)) return false;
    m_recordId = user.GetDBRecordID();
    m_firstName = user.m_firstName;
    m_lastName = user.m_lastName;
    m_middleInitial = user.m_middleInitial;
    m_userName = user.m_userName;
    for (uint32_t i = 1; i <= user.m_emails.GetCount(); ++i) m_emails.push_back(user.m_emails.FetchEmailAt(i)->m_address);
    return true;
}

void CMOXRangeUserList::Write(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_users.size());
    buffer += static_cast<short>(1);
    buffer += static_cast<int>(0);
    buffer += static_cast<int>(0);
    buffer += static_cast<unsigned int>(kItemKind);
    buffer += true;
    buffer += static_cast<short>(1);
    for (const CMOXRangeUser& user : m_users) user.Write(buffer);
}

bool CMOXRangeUserList::Read(CZQReqBuffer& buffer) {
    Reader r(buffer);
    const uint32_t count = r.Count(kMinUserBytes);
    r.U16();
    r.U32();
    r.U32();
    r.U32();
    r.Bool();
    r.U16();
    if (!r.ok()) return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (buffer.GetRemaining() < kMinUserBytes) return false;
        CMOXRangeUser user;
        if (!user.Read(buffer)) return false;
        m_users.push_back(user);
    }
    return true;
}

const CMOXRangeUser* CMOXRangeUserList::FindUserByLoginName(const CZQString& name) const {
    for (const CMOXRangeUser& user : m_users)
        if (EqualIgnoringCase(user.m_userName, name)) return &user;
    return nullptr;
}
