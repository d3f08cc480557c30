/*
 * Turns the shadow folder messages into bytes and back. Each message has a writer and a reader
 * that go through the same fields in the same order and widths. Nothing written here names a
 * field, so changing one side alone shifts all that follows. The constructors run their own clear
 * method, so a new message and a cleared one hold the same defaults. The buffer methods return 0
 * in every case, so their result does not tell whether a field was there.
 */
#include "protocol/CMOXRequestShadowFolder.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/MOXOptionalPayload.h"
#include "foundation/wire/ReqDetailReads.h"

CMOXRequestGetShadowFolderStubList::CMOXRequestGetShadowFolderStubList() : CZQRequest(kType) {
    // The class name in front makes the call non-virtual in plain sight. During construction an
    // override in a further derived class would not be reached anyway.
    CMOXRequestGetShadowFolderStubList::ClearRequestDetails();
}

bool CMOXRequestGetShadowFolderStubList::ClearRequestDetails() {
    // Empty strings replace the old ones so that a reused request does not carry the last filter
    // along.
    m_repository = CZQString();
    m_branch = CZQString();
    return true;
}

// Two empty names must pass, since that is the request for every shadow folder.
bool CMOXRequestGetShadowFolderStubList::ValidateRequestDetails() { return true; }

int CMOXRequestGetShadowFolderStubList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_repository;
    buffer += m_branch;
    return 0;
}

int CMOXRequestGetShadowFolderStubList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_branch);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetShadowFolderStubListResp::CMOXRequestGetShadowFolderStubListResp()
    : CZQRequestResponse(CMOXRequestGetShadowFolderStubList::kType) {
    CMOXRequestGetShadowFolderStubListResp::ClearRequestDetails();
}

bool CMOXRequestGetShadowFolderStubListResp::ClearRequestDetails() {
    // The base clears the common reply fields, which this override would otherwise leave as they
    // were.
    CZQRequestResponse::ClearRequestDetails();
    m_list.Reset();
    return true;
}

int CMOXRequestGetShadowFolderStubListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // The common reply fields lead on the wire. The reader calls its base first for the same
    // reason.
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_list.Get(), buffer);
    return 0;
}

int CMOXRequestGetShadowFolderStubListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Takes the presence byte before the list, the counterpart of WriteIfExists in the writer.
    MOXOptionalPayload::ReadList(buffer, m_list);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestAddShadowFolder::CMOXRequestAddShadowFolder() : CZQRequest(kType) {
    CMOXRequestAddShadowFolder::ClearRequestDetails();
}

bool CMOXRequestAddShadowFolder::ClearRequestDetails() {
    m_shadowPath = CZQString();
    m_repository = CZQString();
    m_branch = CZQString();
    // These two defaults also stand in the header's initialisers and as fallbacks in the reader;
    // keep the three places in step.
    m_fileDate = kFileDateCurrent;
    m_eolFormat = kEOLWindows;
    m_recursive = 0;
    m_noEOLFormatGiven = 0;
    return true;
}

bool CMOXRequestAddShadowFolder::ValidateRequestDetails() { return true; }

int CMOXRequestAddShadowFolder::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_shadowPath;
    buffer += m_repository;
    buffer += m_branch;
    // The casts fix the widths on the wire: two values of four bytes and two flags of one byte, so
    // 4 + 4 + 1 + 1 = 10 bytes follow the strings.
    buffer += static_cast<unsigned int>(m_fileDate);
    buffer += static_cast<unsigned int>(m_eolFormat);
    buffer += static_cast<unsigned char>(m_recursive);
    buffer += static_cast<unsigned char>(m_noEOLFormatGiven);
    return 0;
}

int CMOXRequestAddShadowFolder::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_shadowPath);
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_branch);
    // The fallback is the value the clear method sets, not zero.
    m_fileDate = ZQReadU32(buffer, kFileDateCurrent);
    m_eolFormat = ZQReadU32(buffer, kEOLWindows);
    m_recursive = ZQReadU8(buffer);
    m_noEOLFormatGiven = ZQReadU8(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestRemoveShadowFolder::CMOXRequestRemoveShadowFolder() : CZQRequest(kType) {
    CMOXRequestRemoveShadowFolder::ClearRequestDetails();
}

bool CMOXRequestRemoveShadowFolder::ClearRequestDetails() {
    m_removeAllOfRepositoryAndBranch = 0;
    m_shadowPath = CZQString();
    m_repository = CZQString();
    m_branch = CZQString();
    return true;
}

bool CMOXRequestRemoveShadowFolder::ValidateRequestDetails() { return true; }

int CMOXRequestRemoveShadowFolder::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // The flag comes ahead of the strings here, while the add and update messages start with the
    // shadow path.
    buffer += static_cast<unsigned char>(m_removeAllOfRepositoryAndBranch);
    buffer += m_shadowPath;
    buffer += m_repository;
    buffer += m_branch;
    return 0;
}

int CMOXRequestRemoveShadowFolder::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_removeAllOfRepositoryAndBranch = ZQReadU8(buffer);
    buffer.GetDetail(m_shadowPath);
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_branch);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestUpdateShadowFolder::CMOXRequestUpdateShadowFolder() : CZQRequest(kType) {
    CMOXRequestUpdateShadowFolder::ClearRequestDetails();
}

bool CMOXRequestUpdateShadowFolder::ClearRequestDetails() {
    m_shadowPath = CZQString();
    m_repository = CZQString();
    m_branch = CZQString();
    m_refreshNow = 0;
    m_fileDateChanged = 0;
    m_fileDate = kFileDateCurrent;
    m_eolFormatChanged = 0;
    m_eolFormat = kEOLWindows;
    m_recursiveChanged = 0;
    m_recursive = 0;
    return true;
}

bool CMOXRequestUpdateShadowFolder::ValidateRequestDetails() { return true; }

int CMOXRequestUpdateShadowFolder::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_shadowPath;
    buffer += m_repository;
    buffer += m_branch;
    // A value is written even when its changed flag is 0, which keeps the layout fixed. After the
    // strings come 1 + (1 + 4) + (1 + 4) + (1 + 1) = 13 bytes.
    buffer += static_cast<unsigned char>(m_refreshNow);
    buffer += static_cast<unsigned char>(m_fileDateChanged);
    buffer += static_cast<unsigned int>(m_fileDate);
    buffer += static_cast<unsigned char>(m_eolFormatChanged);
    buffer += static_cast<unsigned int>(m_eolFormat);
    buffer += static_cast<unsigned char>(m_recursiveChanged);
    buffer += static_cast<unsigned char>(m_recursive);
    return 0;
}

int CMOXRequestUpdateShadowFolder::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_shadowPath);
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_branch);
    m_refreshNow = ZQReadU8(buffer);
    // Each value is stored whatever its flag says, so look at the flag before using the value.
    // With m_recursiveChanged 0, a 0 in m_recursive is just the default and not a wish to turn
    // recursion off.
    m_fileDateChanged = ZQReadU8(buffer);
    m_fileDate = ZQReadU32(buffer, kFileDateCurrent);
    m_eolFormatChanged = ZQReadU8(buffer);
    m_eolFormat = ZQReadU32(buffer, kEOLWindows);
    m_recursiveChanged = ZQReadU8(buffer);
    m_recursive = ZQReadU8(buffer);
    return 0;
}
