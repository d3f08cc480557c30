/*
 * Packs and unpacks two question-and-answer pairs: the details offered for comparing a file, and
 * the common ancestor of two file versions. The first pair lists its fields one by one, whereas
 * the second loops over a list of member pointers that is repeated in each method. In both pairs
 * the order of writing is the only thing that tells the reader which field comes next. The
 * responses let the base class write and read its part ahead of their own.
 */
#include "protocol/CMOXRequestDiffDetails.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

CMOXRequestDiffDetails::CMOXRequestDiffDetails() : CZQRequest(kType) {}

// Leaves every field alone, so a reused request keeps its texts and both want flags; the flags
// start as 1 only in a new object.
bool CMOXRequestDiffDetails::ClearRequestDetails() { return true; }

int CMOXRequestDiffDetails::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_repository;
    buffer += m_branch;
    buffer += m_fileName;
    buffer += static_cast<unsigned char>(m_wantBranchedFiles);
    buffer += static_cast<unsigned char>(m_wantHistoricVersions);
    return 0;
}

int CMOXRequestDiffDetails::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_fileName);
    // Both flags are assigned whatever they held before, so their initial 1 does not outlast a
    // read.
    m_wantBranchedFiles = ZQReadU8(buffer);
    m_wantHistoricVersions = ZQReadU8(buffer);
    return 0;
}

CMOXRequestDiffDetailsResp::CMOXRequestDiffDetailsResp() : CZQRequestResponse(CMOXRequestDiffDetails::kType) {}

bool CMOXRequestDiffDetailsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_currentVersion.Empty(0);
    m_workingDirectory.Empty(0);
    // The three lists of branched copies are matched by index, so they are emptied together.
    m_branchedBranches.EmptyListAndDeleteContents();
    m_branchedVersions.EmptyListAndDeleteContents();
    m_branchedPaths.EmptyListAndDeleteContents();
    m_historicVersions.EmptyListAndDeleteContents();
    return true;
}

int CMOXRequestDiffDetailsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_currentVersion;
    buffer += m_workingDirectory;
    // The lists follow each other without a marker, so this order has to match the chain in the
    // reader.
    m_branchedBranches.WriteToReqBuffer(buffer);
    m_branchedVersions.WriteToReqBuffer(buffer);
    m_branchedPaths.WriteToReqBuffer(buffer);
    m_historicVersions.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestDiffDetailsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_currentVersion);
    buffer.GetDetail(m_workingDirectory);
    // A list that does not read leaves the ones after it unread.
    m_branchedBranches.ReadFromReqBuffer(buffer) && m_branchedVersions.ReadFromReqBuffer(buffer) &&
        m_branchedPaths.ReadFromReqBuffer(buffer) && m_historicVersions.ReadFromReqBuffer(buffer);
    // The result is 0 even if the chain stopped early, so it does not tell whether the lists were
    // filled.
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetCommonAncestor::CMOXRequestGetCommonAncestor() : CZQRequest(kType) {}

bool CMOXRequestGetCommonAncestor::ClearRequestDetails() {
    // The list holds pointers, so the loop empties the members themselves and not copies of them.
    for (CZQString* s : {&m_firstFile, &m_firstBranch, &m_firstVersion, &m_secondFile, &m_secondBranch,
                         &m_secondVersion})
        s->Empty(0);
    return true;
}

int CMOXRequestGetCommonAncestor::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // This sequence is the wire order and must equal the one in the reader. Exchanging the first
    // and second groups on one side only would swap the file merged into with the file merged
    // from.
    for (const CZQString* s : {&m_firstFile, &m_firstBranch, &m_firstVersion, &m_secondFile, &m_secondBranch,
                               &m_secondVersion})
        buffer += *s;
    return 0;
}

int CMOXRequestGetCommonAncestor::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    for (CZQString* s : {&m_firstFile, &m_firstBranch, &m_firstVersion, &m_secondFile, &m_secondBranch,
                         &m_secondVersion})
        buffer.GetDetail(*s);
    return 0;
}

CMOXRequestGetCommonAncestorResp::CMOXRequestGetCommonAncestorResp()
    : CZQRequestResponse(CMOXRequestGetCommonAncestor::kType) {}

bool CMOXRequestGetCommonAncestorResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    for (CZQString* s : {&m_ancestorFile, &m_ancestorBranch, &m_ancestorVersion, &m_firstVersionFound,
                         &m_secondVersionFound})
        s->Empty(0);
    return true;
}

int CMOXRequestGetCommonAncestorResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // The three ancestor texts come before the two versions found; a new text has to be added at
    // the same place in the reading loop.
    for (const CZQString* s : {&m_ancestorFile, &m_ancestorBranch, &m_ancestorVersion, &m_firstVersionFound,
                               &m_secondVersionFound})
        buffer += *s;
    return 0;
}

int CMOXRequestGetCommonAncestorResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // The base part was written first and must be taken out first, or the ancestor texts would be
    // read from its bytes.
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    for (CZQString* s : {&m_ancestorFile, &m_ancestorBranch, &m_ancestorVersion, &m_firstVersionFound,
                         &m_secondVersionFound})
        buffer.GetDetail(*s);
    return 0;
}
