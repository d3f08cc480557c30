#include "protocol/CMOXRequestGetFileListByEventTimeStampRange.h"

#include "records/CVRUser.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "foundation/wire/ReqDetailReads.h"

TMOX_REGISTER_REQUEST(CMOXRequestGetFileListByEventTimeStampRange, CMOXRequestGetFileListByEventTimeStampRange::kType);
TMOX_REGISTER_RESPONSE(CMOXRequestGetFileListByEventTimeStampRangeResp,
                       CMOXRequestGetFileListByEventTimeStampRange::kType);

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

// The i32 count at the cursor, which stays where it is; -1 when none.
int32_t PeekCount(CZQReqBuffer& buffer) {
    const uint32_t at = buffer.GetCursor();
    int count = -1;
    if (buffer.GetRemaining() < 4 || !buffer.GetDetail(&count)) count = -1;
    buffer.SetCursor(at);
    return count;
}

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

// ---------------------------------------------------------------------------

CMOXRequestGetFileListByEventTimeStampRange::CMOXRequestGetFileListByEventTimeStampRange() : CZQRequest(kType) {
    m_start.UnsetDateTime();
    m_end.UnsetDateTime();
}

bool CMOXRequestGetFileListByEventTimeStampRange::ClearRequestDetails() {
    m_recursive = false;
    m_repository = CZQString();
    m_branch = CZQString();
    m_regularExpression = false;
    m_filePattern = CZQString();
    m_start.UnsetDateTime();
    m_end.UnsetDateTime();
    m_resultLimit = 0;
    return true;
}

int CMOXRequestGetFileListByEventTimeStampRange::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_recursive ? 1 : 0);
    buffer += m_repository;
    buffer += m_branch;
    buffer += static_cast<unsigned char>(m_regularExpression ? 1 : 0);
    buffer += m_filePattern;
    buffer += m_start;
    buffer += m_end;
    buffer += static_cast<unsigned int>(m_resultLimit);
    return 0;
}

int CMOXRequestGetFileListByEventTimeStampRange::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    m_recursive = ZQReadU8(buffer) != 0;
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_branch);
    m_regularExpression = ZQReadU8(buffer) != 0;
    buffer.GetDetail(m_filePattern);
    if (buffer.GetRemaining() >= 1) buffer.GetDetail(m_start);
    if (buffer.GetRemaining() >= 1) buffer.GetDetail(m_end);
    m_resultLimit = ZQReadU32(buffer, 0);
    return 0;
}

CMOXRequestGetFileListByEventTimeStampRangeResp::CMOXRequestGetFileListByEventTimeStampRangeResp()
    : CZQRequestResponse(CMOXRequestGetFileListByEventTimeStampRange::kType) {}

CMOXRequestGetFileListByEventTimeStampRangeResp::~CMOXRequestGetFileListByEventTimeStampRangeResp() = default;

bool CMOXRequestGetFileListByEventTimeStampRangeResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_files.reset();
    m_users.reset();
    m_events.reset();
    m_complete = true;
    return true;
}

int CMOXRequestGetFileListByEventTimeStampRangeResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_files ? 1 : 0);
    if (m_files) m_files->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_users ? 1 : 0);
    if (m_users) m_users->Write(buffer);
    buffer += static_cast<unsigned char>(m_events ? 1 : 0);
    if (m_events) m_events->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetFileListByEventTimeStampRangeResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_files.reset();
    m_users.reset();
    m_events.reset();
    m_complete = false;
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        // The list readers stop quietly at a cut row: the rows read must
        // be as many as the count says.
        std::unique_ptr<CMOXFileList> files(new CMOXFileList());
        const int32_t count = PeekCount(buffer);
        if (count < 0 || !files->ReadFromReqBuffer(buffer) || files->GetCount() != static_cast<uint32_t>(count))
            return 0;
        m_files = std::move(files);
    }
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXRangeUserList> users(new CMOXRangeUserList());
        if (!users->Read(buffer)) return 0;
        m_users = std::move(users);
    }
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXEventList> events(new CMOXEventList());
        const int32_t count = PeekCount(buffer);
        if (count < 0 || !events->ReadFromReqBuffer(buffer) || events->GetCount() != static_cast<uint32_t>(count))
            return 0;
        m_events = std::move(events);
    }
    m_complete = true;
    return 0;
}
