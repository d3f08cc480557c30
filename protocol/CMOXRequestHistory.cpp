/*
 * Turns the history requests and their replies into wire bytes and back. Fields are told apart by
 * position alone, so each writer and its reader must handle the same fields in the same order. A
 * reply lets CZQRequestResponse write or read its part first, then adds its own fields. Lists
 * travel behind a presence byte, and a reader that meets a cut list stops there but still returns
 * 0, like the other readers here. Clear a reply before reading into it again, so that fields a
 * short read never reaches hold defaults and not old values.
 */
#include "protocol/CMOXRequestHistory.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/MOXOptionalPayload.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

// A list behind a presence byte; the list is kept only when it read whole.
template <class T>
void WriteOptionalList(const CZQOptionalRecord<T>& list, CZQReqBuffer& buffer) {
    // The byte goes out in both cases, because the reader needs it to know whether a list follows.
    // No list gives a single 0 and nothing more; an empty list that exists still gives 1 and then
    // its own body.
    buffer += static_cast<unsigned char>(list.Get() ? 1 : 0);
    if (list.Get()) list.Get()->WriteToReqBuffer(buffer);
}

}  // namespace

// ---------------------------------------------------------------------------

CMOXRequestHistory::CMOXRequestHistory() : CZQRequest(kType) { CMOXRequestHistory::ClearRequestDetails(); }

// The constructor calls this as well, so these three values are also the starting state. The
// option starts at 1, not 0.
bool CMOXRequestHistory::ClearRequestDetails() {
    m_itemRecordID = kNoRecordID;
    m_isRepository = 0;
    m_historyOption = 1;
    return true;
}

int CMOXRequestHistory::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += m_branch;
    // The casts choose the overload of += and with it the width on the wire: four bytes for the
    // id, one for the flag below. Changing a member's type must not change them.
    buffer += static_cast<unsigned int>(m_itemRecordID);
    buffer += static_cast<unsigned char>(m_isRepository);
    buffer += m_expandVersion;
    buffer += m_parentBranch;
    buffer += m_repositoryPath;
    buffer += m_fileName;
    buffer += static_cast<unsigned char>(m_historyOption);
    return 0;
}

int CMOXRequestHistory::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_branch);
    m_itemRecordID = ZQReadU32(buffer, kNoRecordID);
    m_isRepository = ZQReadU8(buffer);
    buffer.GetDetail(m_expandVersion);
    buffer.GetDetail(m_parentBranch);
    buffer.GetDetail(m_repositoryPath);
    buffer.GetDetail(m_fileName);
    // Starts at the default that ClearRequestDetails sets, so 1 stands if GetDetail stores
    // nothing.
    unsigned char option = 1;
    buffer.GetDetail(&option);
    m_historyOption = option;
    return 0;
}

CMOXRequestHistoryResp::CMOXRequestHistoryResp() : CZQRequestResponse(CMOXRequestHistory::kType) {}

bool CMOXRequestHistoryResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_events.Reset();
    m_fullPath.Empty(0);
    m_branch.Empty(0);
    m_workingDirectory.Empty(0);
    m_flag = 0;
    m_thumbnails.Reset();
    m_repositoryPath.Empty(0);
    return true;
}

int CMOXRequestHistoryResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // The list comes before the texts, so the reader can reach the texts only after it has read
    // the list whole.
    WriteOptionalList(m_events, buffer);
    buffer += m_fullPath;
    buffer += m_branch;
    buffer += m_workingDirectory;
    buffer += static_cast<unsigned char>(m_flag);
    WriteOptionalList(m_thumbnails, buffer);
    buffer += m_repositoryPath;
    return 0;
}

int CMOXRequestHistoryResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // A cut list leaves the rest unread: what follows would be misread.
    if (!MOXOptionalPayload::ReadList(buffer, m_events)) return 0;
    buffer.GetDetail(m_fullPath);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_workingDirectory);
    m_flag = ZQReadU8(buffer);
    // When the thumbnails are cut, the events, the three texts and the flag are already in place;
    // only the repository path keeps the value it had before the read.
    if (!MOXOptionalPayload::ReadList(buffer, m_thumbnails)) return 0;
    buffer.GetDetail(m_repositoryPath);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestRepositoryHistory::CMOXRequestRepositoryHistory() : CZQRequest(kType) {
    // The class name makes the call non-virtual: in a constructor no further derived override
    // could run anyway.
    CMOXRequestRepositoryHistory::ClearRequestDetails();
}

bool CMOXRequestRepositoryHistory::ClearRequestDetails() {
    m_mainline.Empty(0);
    m_branch.Empty(0);
    m_repositoryPath.Empty(0);
    m_repositoryRecordID = kNoRecordID;
    // Together with the unlimited page below, this makes a cleared request ask for the history
    // without a lower time bound or a size limit.
    m_earliest.MakeInfinitelyOld();
    m_includeFileEvents = 0;
    m_recursive = 0;
    m_pageSize = kUnlimitedPage;
    m_recordCursor = kFirstPageCursor;
    m_secondCursor = kFirstPageCursor;
    return true;
}

int CMOXRequestRepositoryHistory::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += m_branch;
    buffer += m_repositoryPath;
    buffer += static_cast<unsigned int>(m_repositoryRecordID);
    m_earliest.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_includeFileEvents);
    buffer += static_cast<unsigned char>(m_recursive);
    buffer += static_cast<int>(m_pageSize);
    buffer += static_cast<unsigned int>(m_recordCursor);
    buffer += static_cast<unsigned int>(m_secondCursor);
    return 0;
}

int CMOXRequestRepositoryHistory::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_repositoryPath);
    m_repositoryRecordID = ZQReadU32(buffer, kNoRecordID);
    m_earliest.ReadFromReqBuffer(buffer);
    m_includeFileEvents = ZQReadU8(buffer);
    m_recursive = ZQReadU8(buffer);
    // Read through a local that starts at the unlimited size, so a value that never arrives does
    // not turn into a page of 0 records.
    int pageSize = kUnlimitedPage;
    buffer.GetDetail(&pageSize);
    m_pageSize = pageSize;
    m_recordCursor = ZQReadU32(buffer, kFirstPageCursor);
    m_secondCursor = ZQReadU32(buffer, kFirstPageCursor);
    return 0;
}

CMOXRequestRepositoryHistoryResp::CMOXRequestRepositoryHistoryResp()
    : CZQRequestResponse(CMOXRequestRepositoryHistory::kType) {
    // A date-time has no in-class default in this reply, so the constructor sets it; the list and
    // m_more start empty and false by themselves.
    m_rangeStart.SetWithCurrentDateTime();
}

bool CMOXRequestRepositoryHistoryResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_containers.Reset();
    m_more = false;
    m_rangeStart.SetWithCurrentDateTime();
    return true;
}

int CMOXRequestRepositoryHistoryResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    WriteOptionalList(m_containers, buffer);
    buffer += m_more;
    m_rangeStart.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestRepositoryHistoryResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Reset before the list is read, because a cut list returns below. Otherwise a true left from
    // an earlier page could make a caller ask for another page after a failed read.
    m_more = false;
    if (!MOXOptionalPayload::ReadList(buffer, m_containers)) return 0;
    bool more = false;
    buffer.GetDetail(&more);
    m_more = more;
    m_rangeStart.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestBranchHistory::CMOXRequestBranchHistory() : CZQRequest(kType) {}

bool CMOXRequestBranchHistory::ClearRequestDetails() {
    m_branch.Empty(0);
    m_mainline.Empty(0);
    return true;
}

int CMOXRequestBranchHistory::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // Branch goes before mainline here, the reverse of the other two history requests. Both are
    // strings, so a swap on one side would exchange them without any read error.
    buffer += m_branch;
    buffer += m_mainline;
    return 0;
}

int CMOXRequestBranchHistory::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_mainline);
    return 0;
}

CMOXRequestBranchHistoryResp::CMOXRequestBranchHistoryResp() : CZQRequestResponse(CMOXRequestBranchHistory::kType) {}

bool CMOXRequestBranchHistoryResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_events.Reset();
    return true;
}

int CMOXRequestBranchHistoryResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    WriteOptionalList(m_events, buffer);
    return 0;
}

int CMOXRequestBranchHistoryResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // The result can be ignored: the list is the last field, so nothing after it could be misread.
    MOXOptionalPayload::ReadList(buffer, m_events);
    return 0;
}
