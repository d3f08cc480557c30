#include "protocol/CMOXRequestChangelist.h"

#include "records/CMOXChangelist.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

int32_t ReadI32(CZQReqBuffer& buffer, int32_t fallback) {
    int v = fallback;
    buffer.GetDetail(&v);
    return v;
}

}  // namespace

// ---------------------------------------------------------------- new or rename

CMOXRequestNewNameChangelist::CMOXRequestNewNameChangelist() : CZQRequest(kType) {
    CMOXRequestNewNameChangelist::ClearRequestDetails();
}

bool CMOXRequestNewNameChangelist::ClearRequestDetails() {
    m_mainline.Empty(0);
    m_changelistId = 0xFFFFFFFFu;
    m_name.Empty(0);
    m_branch.Empty(0);
    return true;
}

int CMOXRequestNewNameChangelist::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += static_cast<unsigned int>(m_changelistId);
    buffer += m_name;
    buffer += m_branch;
    return 0;
}

int CMOXRequestNewNameChangelist::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    m_changelistId = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_name);
    buffer.GetDetail(m_branch);
    return 0;
}

CMOXRequestNewNameChangelistResp::CMOXRequestNewNameChangelistResp()
    : CZQRequestResponse(CMOXRequestNewNameChangelist::kType) {
    CMOXRequestNewNameChangelistResp::ClearRequestDetails();
}

bool CMOXRequestNewNameChangelistResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_changelistId = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestNewNameChangelistResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned int>(m_changelistId);
    return 0;
}

int CMOXRequestNewNameChangelistResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_changelistId = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

// ---------------------------------------------------------------- events

CMOXRequestAddEditEventInChangelist::CMOXRequestAddEditEventInChangelist() : CZQRequest(kType) {
    CMOXRequestAddEditEventInChangelist::ClearRequestDetails();
}

CMOXRequestAddEditEventInChangelist::~CMOXRequestAddEditEventInChangelist() = default;

bool CMOXRequestAddEditEventInChangelist::ClearRequestDetails() {
    m_changelistId = 0xFFFFFFFFu;
    return true;
}

void CMOXRequestAddEditEventInChangelist::SetEvents(CMOXChangelistEventList* events) {
    m_events.reset(events);
}

int CMOXRequestAddEditEventInChangelist::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_events ? 1 : 0);
    if (m_events) m_events->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_changelistId);
    buffer += m_mainline;
    return 0;
}

int CMOXRequestAddEditEventInChangelist::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_events.reset();
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXChangelistEventList> events(new CMOXChangelistEventList());
        // A list that does not read completely is not kept.
        if (events->ReadFromReqBuffer(buffer)) m_events = std::move(events);
    }
    m_changelistId = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_mainline);
    return 0;
}

// ---------------------------------------------------------------- listing

CMOXRequestGetChangelists::CMOXRequestGetChangelists() : CZQRequest(kType) {
    CMOXRequestGetChangelists::ClearRequestDetails();
}

bool CMOXRequestGetChangelists::ClearRequestDetails() {
    m_singleChangelist = 0;
    m_pending = 1;
    m_mainline.Empty(0);
    m_user.Empty(0);
    m_changelistId = 0xFFFFFFFFu;
    m_page = 0;
    m_pageSize = 0;
    m_branch.Empty(0);
    m_computer.Empty(0);
    m_firstSortKey = -1;
    m_firstAscending = 0;
    m_secondSortKey = -1;
    m_secondAscending = 0;
    return true;
}

int CMOXRequestGetChangelists::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_singleChangelist);
    buffer += static_cast<unsigned char>(m_pending);
    buffer += m_mainline;
    buffer += m_user;
    buffer += static_cast<unsigned int>(m_changelistId);
    buffer += static_cast<int>(m_page);
    buffer += static_cast<int>(m_pageSize);
    buffer += m_branch;
    buffer += m_computer;
    buffer += static_cast<int>(m_firstSortKey);
    buffer += static_cast<unsigned char>(m_firstAscending);
    buffer += static_cast<int>(m_secondSortKey);
    buffer += static_cast<unsigned char>(m_secondAscending);
    return 0;
}

int CMOXRequestGetChangelists::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_singleChangelist = ZQReadU8(buffer);
    unsigned char pending = 1;
    buffer.GetDetail(&pending);
    m_pending = pending;
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_user);
    m_changelistId = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_page = ReadI32(buffer, 0);
    m_pageSize = ReadI32(buffer, 0);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_computer);
    m_firstSortKey = ReadI32(buffer, -1);
    m_firstAscending = ZQReadU8(buffer);
    m_secondSortKey = ReadI32(buffer, -1);
    m_secondAscending = ZQReadU8(buffer);
    return 0;
}

CMOXRequestGetChangelistsResp::CMOXRequestGetChangelistsResp()
    : CZQRequestResponse(CMOXRequestGetChangelists::kType) {
    CMOXRequestGetChangelistsResp::ClearRequestDetails();
}

CMOXRequestGetChangelistsResp::~CMOXRequestGetChangelistsResp() = default;

bool CMOXRequestGetChangelistsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_changelists.reset();
    m_totalCount = 0;
    return true;
}

void CMOXRequestGetChangelistsResp::SetChangelists(CMOXChangelistList* list) { m_changelists.reset(list); }

int CMOXRequestGetChangelistsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_changelists ? 1 : 0);
    if (m_changelists) m_changelists->WriteToReqBuffer(buffer);
    buffer += static_cast<int>(m_totalCount);
    return 0;
}

int CMOXRequestGetChangelistsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_changelists.reset();
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXChangelistList> list(new CMOXChangelistList());
        if (list->ReadFromReqBuffer(buffer)) m_changelists = std::move(list);
    }
    m_totalCount = ReadI32(buffer, 0);
    return 0;
}
