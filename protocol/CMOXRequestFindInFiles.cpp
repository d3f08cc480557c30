/*
 * Writes and reads a paged file search and its reply. Each writer and its reader walk the same
 * fields in the same order with no tags between them, so a change to one side must be made to the
 * other. A list that may be missing travels as a presence byte, followed by its body when the byte
 * is 1. The unprocessed matches that end a reply have the same list type as those a request
 * carries.
 */
#include "protocol/CMOXRequestFindInFiles.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/MOXOptionalPayload.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

template <class T>
void WriteOptional(const CZQOptionalRecord<T>& list, CZQReqBuffer& buffer) {
    // A null list costs one zero byte and nothing more.
    buffer += static_cast<unsigned char>(list.Get() ? 1 : 0);
    if (list.Get()) list.Get()->WriteToReqBuffer(buffer);
}

}  // namespace

CMOXRequestFindInFiles::CMOXRequestFindInFiles() : CZQRequest(kType) { CMOXRequestFindInFiles::ClearRequestDetails(); }

CMOXRequestFindInFiles::~CMOXRequestFindInFiles() = default;

bool CMOXRequestFindInFiles::ClearRequestDetails() {
    m_options.Clear();
    m_continue = 0;
    m_primarySort = 0;
    m_secondarySort = 0;
    m_primaryAscending = 1;
    m_secondaryAscending = 1;
    m_flags = 0;
    m_unprocessed.Reset();
    return true;
}

void CMOXRequestFindInFiles::SetUnprocessedMatches(CMOXFindInFilesUnprocessedMatchList* list) {
    m_unprocessed.Set(list);
}

int CMOXRequestFindInFiles::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_options.WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_continue);
    buffer += static_cast<int>(m_primarySort);
    buffer += static_cast<int>(m_secondarySort);
    buffer += static_cast<unsigned char>(m_primaryAscending);
    buffer += static_cast<unsigned char>(m_secondaryAscending);
    buffer += static_cast<unsigned int>(m_flags);
    WriteOptional(m_unprocessed, buffer);
    return 0;
}

int CMOXRequestFindInFiles::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_options.Clear();
    // The fields behind the options have no marker of their own, so when the options do not read
    // in full their position is unknown and reading stops. The return value is 0 here as well as
    // on success.
    if (!m_options.ReadMembersFromReqBuffer(buffer)) return 0;
    m_continue = ZQReadU8(buffer);
    int sort = 0;
    buffer.GetDetail(&sort);
    m_primarySort = sort;
    // Zeroed again so that the first column cannot carry over into the second if the read stores
    // nothing.
    sort = 0;
    buffer.GetDetail(&sort);
    m_secondarySort = sort;
    m_primaryAscending = ZQReadU8(buffer);
    m_secondaryAscending = ZQReadU8(buffer);
    m_flags = ZQReadU32(buffer, 0);
    MOXOptionalPayload::ReadList(buffer, m_unprocessed);
    return 0;
}

CMOXRequestFindInFilesResp::CMOXRequestFindInFilesResp() : CZQRequestResponse(CMOXRequestFindInFiles::kType) {}

bool CMOXRequestFindInFilesResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_more = 0;
    m_matches.Reset();
    m_unprocessed.Reset();
    return true;
}

int CMOXRequestFindInFilesResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_more);
    WriteOptional(m_matches, buffer);
    WriteOptional(m_unprocessed, buffer);
    return 0;
}

int CMOXRequestFindInFilesResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_more = ZQReadU8(buffer);
    // The unprocessed list starts where the matches end, so it is left alone unless the matches
    // read successfully.
    if (!MOXOptionalPayload::ReadList(buffer, m_matches)) return 0;
    MOXOptionalPayload::ReadList(buffer, m_unprocessed);
    return 0;
}
