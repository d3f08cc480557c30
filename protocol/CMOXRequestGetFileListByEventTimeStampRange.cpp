#include "protocol/CMOXRequestGetFileListByEventTimeStampRange.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

// The i32 count at the cursor, which stays where it is; -1 when none.
int32_t PeekCount(CZQReqBuffer& buffer) {
    const uint32_t at = buffer.GetCursor();
    int count = -1;
    if (buffer.GetRemaining() < 4 || !buffer.GetDetail(&count)) count = -1;
    buffer.SetCursor(at);
    return count;
}

}  // namespace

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
    buffer.SetBlockSize(4096);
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
