/*
 * Writes and reads the requests that create a share, break one, and break shares across all
 * branches. Each reader takes the fields in the writer's order and empties the file list before
 * filling it. The first two readers go on whatever a single read returns; the third stops at the
 * first failed read and records that for IsComplete().
 */
#include "protocol/CMOXRequestShareFile.h"

#include "foundation/wire/CZQReqBuffer.h"

CMOXRequestShareFile::CMOXRequestShareFile() : CZQRequest(kType) {}

bool CMOXRequestShareFile::ClearRequestDetails() {
    // Changes nothing: the constructor set the defaults.
    return true;
}

int CMOXRequestShareFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_sourceRepository;
    buffer += m_destinationRepository;
    buffer += m_branch;
    m_files.WriteToReqBuffer(buffer);
    buffer += m_comment;
    buffer += static_cast<unsigned char>(m_recursive);
    return 0;
}

int CMOXRequestShareFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_sourceRepository);
    buffer.GetDetail(m_destinationRepository);
    buffer.GetDetail(m_branch);
    // Names left from earlier use must not mix with those read now.
    m_files.EmptyListAndDeleteContents();
    m_files.ReadFromReqBuffer(buffer);
    buffer.GetDetail(m_comment);
    // Starting from 0 makes the request non-recursive if the read stores nothing.
    unsigned char b = 0;
    buffer.GetDetail(&b);
    m_recursive = b;
    return 0;
}

CMOXRequestBreakShareFile::CMOXRequestBreakShareFile() : CZQRequest(kType) {}

bool CMOXRequestBreakShareFile::ClearRequestDetails() {
    // Changes nothing: the constructor set the defaults.
    return true;
}

int CMOXRequestBreakShareFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_repository;
    buffer += m_branch;
    m_files.WriteToReqBuffer(buffer);
    buffer += m_comment;
    buffer += static_cast<unsigned char>(m_recursive);
    return 0;
}

int CMOXRequestBreakShareFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_branch);
    m_files.EmptyListAndDeleteContents();
    m_files.ReadFromReqBuffer(buffer);
    buffer.GetDetail(m_comment);
    unsigned char b = 0;
    buffer.GetDetail(&b);
    m_recursive = b;
    return 0;
}

CMOXRequestBreakShareAcrossAllBranches::CMOXRequestBreakShareAcrossAllBranches() : CZQRequest(kType) {}

bool CMOXRequestBreakShareAcrossAllBranches::ClearRequestDetails() {
    // Changes nothing: the constructor set the defaults.
    m_complete = true;
    return true;
}

int CMOXRequestBreakShareAcrossAllBranches::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // This message has no recursive byte; it ends with the comment.
    buffer += m_repository;
    buffer += m_branch;
    m_files.WriteToReqBuffer(buffer);
    buffer += m_comment;
    return 0;
}

int CMOXRequestBreakShareAcrossAllBranches::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Emptied before the first read, because a failure below skips the list read and would
    // otherwise leave old names behind.
    m_files.EmptyListAndDeleteContents();
    bool ok = buffer.GetDetail(m_repository);
    ok = ok && buffer.GetDetail(m_branch);
    ok = ok && m_files.ReadFromReqBuffer(buffer);
    ok = ok && buffer.GetDetail(m_comment);
    // If the branch cannot be read, for example, the list and the comment are not tried and this
    // becomes false. The method still returns 0, so callers learn of it only through IsComplete().
    m_complete = ok;
    return 0;
}
