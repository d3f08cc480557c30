#include "protocol/CMOXRequestGetUserSummaryList.h"

#include <memory>

#include "client/CMOXWorkingDirList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/PasswordScrambler.h"
#include "protocol/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "protocol/CZQRequestGen.h"
#include "protocol/ReqDetailReads.h"

TMOX_REGISTER_REQUEST(CMOXRequestGetUserSummaryList, CMOXRequestGetUserSummaryList::kType);
TMOX_REGISTER_RESPONSE(CMOXRequestGetUserSummaryListResp, CMOXRequestGetUserSummaryList::kType);

namespace {

// Smallest user on the wire (every string empty, every list empty).
constexpr uint32_t kMinUserBytes = 120;

// Reads fixed-width and string details, remembering the first one that could
// not be read.
class Reader {
public:
    explicit Reader(CZQReqBuffer& buffer) : m_b(buffer) {}
    bool ok() const { return m_ok; }
    uint32_t Remaining() const { return m_b.GetRemaining(); }
    uint32_t U32() {
        unsigned int v = 0;
        if (m_ok && (m_b.GetRemaining() < 4 || !m_b.GetDetail(&v))) m_ok = false;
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
    void Date() {
        CVRDateTime d;
        if (m_ok && (m_b.GetRemaining() < 1 || !m_b.GetDetail(d))) m_ok = false;
    }
    void Base() {
        U32();
        Bool();
        Bool();
    }
    // An i32 count of elements of at least minBytes each; 0 for none.
    uint32_t Count(uint32_t minBytes) {
        const int32_t n = static_cast<int32_t>(U32());
        if (!m_ok || n <= 0) return 0;
        if (static_cast<uint32_t>(n) > m_b.GetRemaining() / minBytes) m_ok = false;
        return m_ok ? static_cast<uint32_t>(n) : 0;
    }
    void Fail() { m_ok = false; }

private:
    CZQReqBuffer& m_b;
    bool m_ok = true;
};

CZQString Scramble(const CZQString& plain) {
    CZQString out;
    if (!plain.IsEmpty()) EncryptString(plain.GetSafeStringPtr(), out, kUserWirePasswordMinLength, kUserWirePasswordKey);
    return out;
}

CZQString Unscramble(const CZQString& text) {
    CZQString out;
    if (!text.IsEmpty()) DecryptString(text.GetSafeStringPtr(), out, kUserWirePasswordKey);
    return out;
}

void WriteDate(CZQReqBuffer& buffer, bool set) {
    CVRDateTime d;
    if (set) d.SetWithCurrentDateTime();
    buffer += d;
}

}  // namespace

void CMOXUserSummaryEntry::Write(CZQReqBuffer& buffer) const {
    const CZQString empty;
    buffer += static_cast<unsigned int>(m_recordId);
    buffer += false;
    buffer += false;
    buffer += m_firstName;
    buffer += m_lastName;
    buffer += m_userName;
    buffer += empty;  // password (not sent in summaries)
    buffer += empty;  // notes
    buffer += false;
    WriteDate(buffer, false);
    buffer += empty;  // company
    buffer += empty;  // company address
    buffer += true;   // active
    buffer += false;  // global
    buffer += empty;  // reserved text
    WriteDate(buffer, true);
    buffer += false;
    buffer += static_cast<unsigned int>(0xFFFFFFFFu);  // directory id
    buffer += static_cast<int>(0);
    buffer += static_cast<int>(0);           // phone numbers
    buffer += static_cast<int>(0);           // e-mail addresses
    buffer += static_cast<unsigned int>(0);  // reserved record list
    buffer += static_cast<int>(0);           // former passwords
    buffer += static_cast<unsigned int>(0);  // former user names
    WriteDate(buffer, false);
    buffer += false;
    buffer += false;
    buffer += empty;  // middle initial
    buffer += empty;  // division
    buffer += empty;  // department
    buffer += false;
    buffer += static_cast<int>(0);
    buffer += false;
    buffer += empty;  // extra text
    buffer += m_trackerUser;
    buffer += Scramble(m_trackerPassword);
    buffer += m_externalUser;
    buffer += Scramble(m_externalPassword);
    CAdvDynamicArray groups(4);
    ZQGenWire::WriteUInt32List(groups, buffer);
    CMOXWorkingDirList dirs;
    dirs.WriteToReqBuffer(buffer);
}

bool CMOXUserSummaryEntry::Read(CZQReqBuffer& buffer) {
    Reader r(buffer);
    m_recordId = r.U32();
    r.Bool();
    r.Bool();
    m_firstName = r.Str();
    m_lastName = r.Str();
    m_userName = r.Str();
    r.Str();  // password
    r.Str();  // notes
    r.Bool();
    r.Date();
    r.Str();
    r.Str();
    r.Bool();
    r.Bool();
    r.Str();
    r.Date();
    r.Bool();
    r.U32();
    r.U32();
    // Phone numbers and e-mail addresses: base, u32 user id, u32 type, text.
    for (int list = 0; list < 2; ++list) {
        for (uint32_t n = r.Count(18); n > 0 && r.ok(); --n) {
            r.Base();
            r.U32();
            r.U32();
            r.Str();
        }
    }
    if (r.U32() != 0) r.Fail();  // reserved records
    // Former passwords: base, u32 user id, text, date-time.
    for (uint32_t n = r.Count(15); n > 0 && r.ok(); --n) {
        r.Base();
        r.U32();
        r.Str();
        r.Date();
    }
    const uint32_t names = r.U32();
    if (r.ok() && names > r.Remaining() / 4) r.Fail();
    for (uint32_t n = r.ok() ? names : 0; n > 0 && r.ok(); --n) r.Str();
    r.Date();
    r.Bool();
    r.Bool();
    r.Str();
    r.Str();
    r.Str();
    r.Bool();
    r.U32();
    r.Bool();
    r.Str();  // extra text
    m_trackerUser = r.Str();
    m_trackerPassword = Unscramble(r.Str());
    m_externalUser = r.Str();
    m_externalPassword = Unscramble(r.Str());
    if (!r.ok()) return false;
    CAdvDynamicArray groups(4);
    if (buffer.GetRemaining() < 8 || !ZQGenWire::ReadUInt32List(groups, buffer)) return false;
    CMOXWorkingDirList dirs;
    return buffer.GetRemaining() >= 4 && dirs.ReadFromReqBuffer(buffer);
}

// ---------------------------------------------------------------------------

CMOXRequestGetUserSummaryList::CMOXRequestGetUserSummaryList() : CZQRequest(kType) {}

bool CMOXRequestGetUserSummaryList::ClearRequestDetails() {
    m_userName.Empty(0);
    m_userIds = CAdvDynamicArray(4);
    return true;
}

int CMOXRequestGetUserSummaryList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_userName;
    ZQGenWire::WriteUInt32List(m_userIds, buffer);
    return 0;
}

int CMOXRequestGetUserSummaryList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_userName);
    m_userIds = CAdvDynamicArray(4);
    ZQGenWire::ReadUInt32List(m_userIds, buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetUserSummaryListResp::CMOXRequestGetUserSummaryListResp()
    : CZQRequestResponse(CMOXRequestGetUserSummaryList::kType) {}

bool CMOXRequestGetUserSummaryListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_hasUsers = false;
    m_users.clear();
    m_complete = true;
    return true;
}

int CMOXRequestGetUserSummaryListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_hasUsers ? 1 : 0);
    if (m_hasUsers) {
        buffer += static_cast<int>(m_users.size());
        for (const CMOXUserSummaryEntry& user : m_users) user.Write(buffer);
    }
    buffer += static_cast<unsigned char>(0);  // no timestamps
    return 0;
}

int CMOXRequestGetUserSummaryListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_hasUsers = false;
    m_users.clear();
    m_complete = false;
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        int count = 0;
        if (buffer.GetRemaining() < 4 || !buffer.GetDetail(&count)) return 0;
        if (count > 0) {
            if (static_cast<uint32_t>(count) > buffer.GetRemaining() / kMinUserBytes) return 0;
            m_users.resize(static_cast<size_t>(count));
            for (CMOXUserSummaryEntry& user : m_users) {
                if (!user.Read(buffer)) {
                    m_users.clear();
                    return 0;
                }
            }
        }
        m_hasUsers = count >= 0;
    }
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        CVRDateTimeList timestamps;
        if (buffer.GetRemaining() < 4 || !timestamps.ReadFromReqBuffer(buffer)) return 0;
    }
    m_complete = true;
    return 0;
}
