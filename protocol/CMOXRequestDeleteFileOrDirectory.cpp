/*
 * Packs and unpacks five requests that each change one item. Remove, rename and move hold a
 * changelist event and leave the byte layout to that event's own reader and writer, while restore
 * and rollback write their fields here in a fixed order. ClearRequestDetails does nothing in all
 * five, so a reused object keeps its old values until they are overwritten. The read methods
 * return 0 without looking at the outcome of the single reads.
 */
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"

#include "foundation/wire/CZQReqBuffer.h"

// ---------------------------------------------------------------- remove

CMOXRequestDeleteFileOrDirectory::CMOXRequestDeleteFileOrDirectory() : CZQRequest(kType) {}

bool CMOXRequestDeleteFileOrDirectory::ClearRequestDetails() {
    // Changes nothing: the constructor set the defaults.
    return true;
}

int CMOXRequestDeleteFileOrDirectory::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // The layout belongs to the event class, so a change to its writer also changes this message.
    m_event.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestDeleteFileOrDirectory::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_event.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------- restore

CMOXRequestUndeleteFileOrDirectory::CMOXRequestUndeleteFileOrDirectory() : CZQRequest(kType) {}

bool CMOXRequestUndeleteFileOrDirectory::ClearRequestDetails() {
    // Changes nothing: the constructor set the defaults.
    return true;
}

int CMOXRequestUndeleteFileOrDirectory::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // The order is name, branch, repository. The rollback request below puts the repository before
    // the branch, so the two sequences cannot be swapped or shared.
    buffer += m_name;
    buffer += m_branch;
    buffer += m_repository;
    buffer += m_comment;
    buffer += static_cast<unsigned char>(m_recursive);
    return 0;
}

int CMOXRequestUndeleteFileOrDirectory::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_name);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_comment);
    // Preset to 0, so the restore stays non-recursive if GetDetail leaves the variable untouched.
    unsigned char b = 0;
    buffer.GetDetail(&b);
    // The byte is kept as it came and not reduced to 0 or 1; a 2 stays 2, so test it for being
    // nonzero.
    m_recursive = b;
    return 0;
}

// ---------------------------------------------------------------- rename

CMOXRequestRenameFileOrRepo::CMOXRequestRenameFileOrRepo() : CZQRequest(kType) { m_event.m_firstFlag = true; }

// Builds a ready-to-send rename. The new name goes into the event's m_text, while m_name holds the
// current one; mixing them up would reverse the rename. The default constructor sets m_firstFlag
// to true, whereas here the caller decides.
CMOXRequestRenameFileOrRepo::CMOXRequestRenameFileOrRepo(const CZQString& branch, const CZQString& repository,
                                                         const CZQString& currentName, const CZQString& newName,
                                                         const CZQString& comment, bool confirmShares)
    : CZQRequest(kType) {
    m_event.m_branch = branch;
    m_event.m_repository = repository;
    m_event.m_name = currentName;
    m_event.m_text = newName;
    m_event.SetComment(comment);
    m_event.m_firstFlag = confirmShares;
}

bool CMOXRequestRenameFileOrRepo::ClearRequestDetails() {
    // Changes nothing: the constructor set the defaults.
    return true;
}

int CMOXRequestRenameFileOrRepo::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_event.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestRenameFileOrRepo::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_event.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------- move

CMOXRequestMoveFileOrRepo::CMOXRequestMoveFileOrRepo() : CZQRequest(kType) {}

bool CMOXRequestMoveFileOrRepo::ClearRequestDetails() {
    // Changes nothing: the constructor set the defaults.
    return true;
}

int CMOXRequestMoveFileOrRepo::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_event.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestMoveFileOrRepo::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_event.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------- rollback

CMOXRequestRollbackFile::CMOXRequestRollbackFile() : CZQRequest(kType) {}

bool CMOXRequestRollbackFile::ClearRequestDetails() {
    // Changes nothing: the constructor set the defaults.
    return true;
}

int CMOXRequestRollbackFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_fileName;
    buffer += m_repository;
    buffer += m_branch;
    buffer += m_comment;
    // The version travels as text like the other four fields, so no number width or conversion is
    // involved.
    buffer += m_version;
    return 0;
}

int CMOXRequestRollbackFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_fileName);
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_comment);
    buffer.GetDetail(m_version);
    return 0;
}
