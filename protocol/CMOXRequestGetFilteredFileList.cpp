/*
 * Serializes the request and the reply for a repository's file list narrowed by a named filter.
 * Both classes extend the plain file-list messages: a write or a read runs the base class first
 * and then handles the added fields, so the two sides must keep the same field order. The request
 * can own its filter or borrow the caller's, and each of the two setters drops what the other one
 * stored. The filter travels last, behind a presence byte.
 */
#include "protocol/CMOXRequestGetFilteredFileList.h"

#include "records/CMOXNamedFilter.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

// A filter behind a presence byte (any but 0), kept only when it reads
// completely.
std::unique_ptr<CMOXNamedFilter> ReadOptionalFilter(CZQReqBuffer& buffer) {
    // A null result stands both for a filter that was not sent and for one that failed to read;
    // the callers store it without telling the two apart.
    if (ZQReadU8(buffer) == 0) return nullptr;
    std::unique_ptr<CMOXNamedFilter> filter(new CMOXNamedFilter());
    if (!filter->ReadMembersFromReqBuffer(buffer)) return nullptr;
    return filter;
}

// Counterpart of ReadOptionalFilter: a null filter is the single byte 0, any other is the byte 1
// and then its members.
void WriteOptionalFilter(CZQReqBuffer& buffer, const CMOXNamedFilter* filter) {
    buffer += static_cast<unsigned char>(filter ? 1 : 0);
    if (filter) filter->WriteMembersToReqBuffer(buffer);
}

}  // namespace

CMOXRequestGetFilteredFileList::CMOXRequestGetFilteredFileList() : CMOXRequestGetFileList(kFilteredType) {}

CMOXRequestGetFilteredFileList* CMOXRequestGetFilteredFileList::MakeForFileView(const CZQString& repository,
                                                                                const CZQString& branch,
                                                                                const CMOXNamedFilter& filter) {
    // The caller receives a raw pointer and is responsible for the request.
    auto* request = new CMOXRequestGetFilteredFileList();
    request->SetForFileView(repository, branch, false);
    request->m_filterRepository = repository;
    request->m_flag = 1;
    // Clearing the recursion on a clone leaves the caller's filter unchanged; SetFilter then takes
    // the clone over, so it is freed with the request.
    CMOXNamedFilter* copy = filter.Clone();
    copy->m_recursive = false;
    request->SetFilter(copy);
    return request;
}

CMOXRequestGetFilteredFileList::~CMOXRequestGetFilteredFileList() = default;

void CMOXRequestGetFilteredFileList::SetFilter(CMOXNamedFilter* filter) {
    m_filter.reset(filter);
    // The writer prefers a lent filter, so one left here would be sent instead of the new one.
    m_lentFilter = nullptr;
}

// GetFilter looks only at the owned filter and so returns null while a filter is lent.
void CMOXRequestGetFilteredFileList::LendFilter(const CMOXNamedFilter* filter) {
    m_filter.reset();
    m_lentFilter = filter;
}

bool CMOXRequestGetFilteredFileList::ClearRequestDetails() {
    CMOXRequestGetFileList::ClearRequestDetails();
    m_filterRepository.Empty(0);
    m_firstNumber = m_secondNumber = 0;
    m_flag = 0;
    m_progressCount = 0;
    m_inParts = 0;
    m_text.Empty(0);
    m_filter.reset();
    // Only the pointer is dropped; the lent filter belongs to the caller.
    m_lentFilter = nullptr;
    return true;
}

int CMOXRequestGetFilteredFileList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CMOXRequestGetFileList::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_filterRepository;
    buffer += static_cast<int>(m_firstNumber);
    buffer += static_cast<int>(m_secondNumber);
    buffer += static_cast<unsigned char>(m_flag);
    buffer += static_cast<unsigned int>(m_progressCount);
    buffer += static_cast<unsigned char>(m_inParts);
    buffer += m_text;
    WriteOptionalFilter(buffer, m_lentFilter ? m_lentFilter : m_filter.get());
    return 0;
}

int CMOXRequestGetFilteredFileList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CMOXRequestGetFileList::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_filterRepository);
    // Read as unsigned and cast back, so a negative number survives: -1 arrives as 4294967295 and
    // becomes -1 again.
    m_firstNumber = static_cast<int32_t>(ZQReadU32(buffer, 0));
    m_secondNumber = static_cast<int32_t>(ZQReadU32(buffer, 0));
    m_flag = ZQReadU8(buffer);
    m_progressCount = ZQReadU32(buffer, 0);
    m_inParts = ZQReadU8(buffer);
    buffer.GetDetail(m_text);
    m_filter = ReadOptionalFilter(buffer);
    return 0;
}

CMOXRequestGetFilteredFileListResp::CMOXRequestGetFilteredFileListResp()
    : CMOXRequestGetFileListResp(CMOXRequestGetFilteredFileList::kFilteredType) {}

CMOXRequestGetFilteredFileListResp::~CMOXRequestGetFilteredFileListResp() = default;

void CMOXRequestGetFilteredFileListResp::SetFilter(CMOXNamedFilter* filter) { m_filter.reset(filter); }

bool CMOXRequestGetFilteredFileListResp::ClearRequestDetails() {
    CMOXRequestGetFileListResp::ClearRequestDetails();
    m_hasResumePoint = false;
    m_resumePoint.Empty(0);
    m_progressCount = 0;
    m_filter.reset();
    return true;
}

int CMOXRequestGetFilteredFileListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CMOXRequestGetFileListResp::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_hasResumePoint ? 1 : 0);
    // The text follows only when the byte before it is 1, so the reader must test that byte before
    // it reads a text.
    if (m_hasResumePoint) buffer += m_resumePoint;
    buffer += static_cast<unsigned int>(m_progressCount);
    WriteOptionalFilter(buffer, m_filter.get());
    return 0;
}

int CMOXRequestGetFilteredFileListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CMOXRequestGetFileListResp::GetRequestDetailsFromBuffer(buffer);
    m_hasResumePoint = ZQReadU8(buffer) != 0;
    // Emptied first, so that a reused reply doesn't keep the resume point of an earlier read when
    // none was sent.
    m_resumePoint.Empty(0);
    if (m_hasResumePoint) buffer.GetDetail(m_resumePoint);
    m_progressCount = ZQReadU32(buffer, 0);
    m_filter = ReadOptionalFilter(buffer);
    return 0;
}
