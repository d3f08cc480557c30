/*
 * Reads and writes the messages that fetch, store and reset repository security. The reply that
 * brings a security record and the request that stores one share ReadRecord and WriteRecord, so
 * both have the same form. Reading keeps apart a message that was cut, shown by IsComplete, and a
 * whole one that has no record.
 */
#include "protocol/CMOXRequestRepositorySecurity.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

// u8 presence and the record; false when cut. A record that is not present
// leaves out empty.
bool ReadRecord(CZQReqBuffer& buffer, std::unique_ptr<CRepositorySecurityEditInfo>& out) {
    out.reset();
    // An empty buffer is a cut message and gives false, while a presence byte of 0 is a whole
    // message without a record and gives true.
    if (buffer.GetRemaining() < 1) return false;
    if (!ZQReadU8(buffer)) return true;
    // Filled on the side and moved to out only when whole, so a record cut halfway is destroyed
    // here and does not reach the caller.
    std::unique_ptr<CRepositorySecurityEditInfo> info(new CRepositorySecurityEditInfo());
    if (!info->ReadMembersFromReqBuffer(buffer)) return false;
    out = std::move(info);
    return true;
}

void WriteRecord(CZQReqBuffer& buffer, const CRepositorySecurityEditInfo* info) {
    buffer += static_cast<unsigned char>(info ? 1 : 0);
    if (info) info->WriteMembersToReqBuffer(buffer);
}

}  // namespace

CMOXRequestGetRepositorySecurityProperties::CMOXRequestGetRepositorySecurityProperties() : CZQRequest(kType) {}

bool CMOXRequestGetRepositorySecurityProperties::ClearRequestDetails() {
    m_mainline.Empty(0);
    m_branch.Empty(0);
    m_repository.Empty(0);
    return true;
}

int CMOXRequestGetRepositorySecurityProperties::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += m_branch;
    buffer += m_repository;
    return 0;
}

int CMOXRequestGetRepositorySecurityProperties::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_repository);
    return 0;
}

CMOXRequestGetRepositorySecurityPropertiesResp::CMOXRequestGetRepositorySecurityPropertiesResp()
    : CZQRequestResponse(CMOXRequestGetRepositorySecurityProperties::kType) {}
CMOXRequestGetRepositorySecurityPropertiesResp::~CMOXRequestGetRepositorySecurityPropertiesResp() = default;

bool CMOXRequestGetRepositorySecurityPropertiesResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_info.reset();
    m_complete = true;
    return true;
}

int CMOXRequestGetRepositorySecurityPropertiesResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    WriteRecord(buffer, m_info.get());
    return 0;
}

int CMOXRequestGetRepositorySecurityPropertiesResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // True with a null m_info is possible: the message was whole but had no record. Test both
    // before using the record.
    m_complete = ReadRecord(buffer, m_info);
    return 0;
}

CMOXRequestSetRepositorySecurityProperties::CMOXRequestSetRepositorySecurityProperties() : CZQRequest(kType) {}
CMOXRequestSetRepositorySecurityProperties::~CMOXRequestSetRepositorySecurityProperties() = default;

bool CMOXRequestSetRepositorySecurityProperties::ClearRequestDetails() {
    // Only the pointer is dropped, as the sender still owns that record; the one in m_read is
    // deleted.
    m_info = nullptr;
    m_read.reset();
    m_complete = true;
    return true;
}

int CMOXRequestSetRepositorySecurityProperties::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // A borrowed record wins over one that was read, and it must still be alive when this runs.
    // With neither, a single presence byte of 0 goes out.
    WriteRecord(buffer, m_info ? m_info : m_read.get());
    return 0;
}

int CMOXRequestSetRepositorySecurityProperties::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // A borrowed pointer would win in a later write, so it is dropped and the message then sends
    // what was read.
    m_info = nullptr;
    m_complete = ReadRecord(buffer, m_read);
    return 0;
}

CMOXRequestResetSecurityForBaseRepo::CMOXRequestResetSecurityForBaseRepo() : CZQRequest(kType) {}

bool CMOXRequestResetSecurityForBaseRepo::ClearRequestDetails() {
    m_mainline.Empty(0);
    return true;
}

int CMOXRequestResetSecurityForBaseRepo::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    return 0;
}

int CMOXRequestResetSecurityForBaseRepo::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Cleared first, so a mainline from an earlier message is not kept when this buffer has none.
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    return 0;
}
