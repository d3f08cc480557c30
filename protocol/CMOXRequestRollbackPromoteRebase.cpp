/*
 * Turns the requests and replies for undoing a promote or a rebase into a byte stream and back.
 * GetRequestDetailsIntoBuffer appends the members in a fixed order and the matching
 * GetRequestDetailsFromBuffer takes them out in that same order; these methods write no field
 * names, so both must change together, for sender and receiver alike. Replies put the
 * CZQRequestResponse part first and their own members after it. Optional lists travel as a
 * presence byte, followed by the list if there is one. The readers return 0 even when a list could
 * not be read, so a caller has to look at the members, where an absent list and an unreadable one
 * both show as null.
 */
#include "protocol/CMOXRequestRollbackPromoteRebase.h"

#include "records/CMOXBranch.h"
#include "records/CRollbackFileResult.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

using CMOXPromotedTo = CMOXRequestGetBranchesPromotedTo;
using CMOXFilesOfPromote = CMOXRequestGetFilesChangedDuringPromote;
using CMOXFilesOfRebase = CMOXRequestGetFilesChangedDuringLastRebase;
using CMOXManualVersions = CMOXRequestGetVersionInfoForManualPromoteRebaseRollback;

namespace {

// Counterpart of ReadResults, shared by the promote and the last rebase replies, so a change here
// alters both formats. A null pointer is a valid argument and costs one byte, 0; an existing list,
// even one without entries, is written as 1 and then its own data.
void WriteResults(CZQReqBuffer& buffer, const CRollbackFileResultList* results) {
    // The byte has to precede the list, since it is what tells ReadResults whether list data
    // follows. Without it, the reader would take whatever comes next for a list.
    buffer += static_cast<unsigned char>(results ? 1 : 0);
    if (results) results->WriteToReqBuffer(buffer);
}

// A presence byte and, when set, the results; null when absent or cut short.
std::unique_ptr<CRollbackFileResultList> ReadResults(CZQReqBuffer& buffer) {
    // Any value but 0 counts as present, so 1 and 7 both lead to a list being read.
    if (!ZQReadU8(buffer)) return nullptr;
    std::unique_ptr<CRollbackFileResultList> list(new CRollbackFileResultList());
    // On a failed read the half-filled list is destroyed with the unique_ptr, so callers see a
    // whole list or null, not a part of one.
    if (!list->ReadFromReqBuffer(buffer)) return nullptr;
    return list;
}

// Folds a byte to 0 or 1, so that later comparisons need not care which non-zero value was sent:
// 200 comes back as 1, 0 stays 0.
uint8_t ReadFlag(CZQReqBuffer& buffer) { return ZQReadU8(buffer) ? 1 : 0; }

}  // namespace

// ---------------------------------------------------------------- promoted to

CMOXRequestGetBranchesPromotedTo::CMOXRequestGetBranchesPromotedTo() : CZQRequest(kType) {}

// Sets both members straight away, so the request can be written without further assignments.
CMOXRequestGetBranchesPromotedTo::CMOXRequestGetBranchesPromotedTo(const CZQString& branch,
                                                                   const CZQString& repository)
    : CZQRequest(kType) {
    m_branch = branch;
    m_repository = repository;
}

// Brings a used request back to the state of a new one, so the object can be filled again.
bool CMOXRequestGetBranchesPromotedTo::ClearRequestDetails() {
    m_branch.Empty(0);
    m_repository.Empty(0);
    return true;
}

int CMOXRequestGetBranchesPromotedTo::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_branch;
    buffer += m_repository;
    return 0;
}

// Must take the two strings in the order the writer appended them; swapped, the branch name would
// silently end up as the repository.
int CMOXRequestGetBranchesPromotedTo::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_repository);
    return 0;
}

CMOXRequestGetBranchesPromotedToResp::CMOXRequestGetBranchesPromotedToResp()
    : CZQRequestResponse(CMOXPromotedTo::kType) {}
// Defaulted here and not in the header because the header only forward-declares CMOXBranchList.
// unique_ptr needs the complete type to delete its object, and that type comes from the include in
// this file.
CMOXRequestGetBranchesPromotedToResp::~CMOXRequestGetBranchesPromotedToResp() = default;

// The base part is cleared as well; resetting only m_branches would leave the general response
// fields of the previous use in place.
bool CMOXRequestGetBranchesPromotedToResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_branches.reset();
    return true;
}

// The base part goes out first because the reader calls the base reader first. The presence byte
// and list follow, in the same form WriteResults uses for result lists.
int CMOXRequestGetBranchesPromotedToResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_branches ? 1 : 0);
    if (m_branches) m_branches->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetBranchesPromotedToResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Drops the list of an earlier read before the presence byte is looked at, since the return on
    // a 0 byte below would otherwise leave old branches in a reused reply.
    m_branches.reset();
    if (!ZQReadU8(buffer)) return 0;
    m_branches.reset(new CMOXBranchList());
    // A list that fails to read is thrown away whole, so a non-null m_branches means that
    // ReadFromReqBuffer succeeded.
    if (!m_branches->ReadFromReqBuffer(buffer)) m_branches.reset();
    return 0;
}

// ---------------------------------------------------------------- files of a promote

CMOXRequestGetFilesChangedDuringPromote::CMOXRequestGetFilesChangedDuringPromote() : CZQRequest(kType) {}

// The parameter order is not the wire order: the owner id comes last here but is sent second,
// directly after the destination. Source and destination are both strings, so the compiler does
// not notice if a caller swaps them.
CMOXRequestGetFilesChangedDuringPromote::CMOXRequestGetFilesChangedDuringPromote(const CZQString& destination,
                                                                                 const CZQString& source,
                                                                                 const CZQString& sourceRepository,
                                                                                 uint32_t destinationOwnerId)
    : CZQRequest(kType) {
    m_destination = destination;
    m_source = source;
    m_sourceRepository = sourceRepository;
    m_destinationOwnerId = destinationOwnerId;
}

bool CMOXRequestGetFilesChangedDuringPromote::ClearRequestDetails() {
    m_destination.Empty(0);
    m_destinationOwnerId = 0;
    m_source.Empty(0);
    m_sourceRepository.Empty(0);
    return true;
}

// The owner id qualifies the destination and is sent right behind it, ahead of the source. The
// cast selects the buffer's unsigned int overload, which the reader matches with ZQReadU32.
int CMOXRequestGetFilesChangedDuringPromote::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_destination;
    buffer += static_cast<unsigned int>(m_destinationOwnerId);
    buffer += m_source;
    buffer += m_sourceRepository;
    return 0;
}

int CMOXRequestGetFilesChangedDuringPromote::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_destination);
    m_destinationOwnerId = ZQReadU32(buffer, 0);
    buffer.GetDetail(m_source);
    buffer.GetDetail(m_sourceRepository);
    return 0;
}

CMOXRequestGetFilesChangedDuringPromoteResp::CMOXRequestGetFilesChangedDuringPromoteResp()
    : CZQRequestResponse(CMOXFilesOfPromote::kType) {}
// Defined where CRollbackFileResultList is a complete type, as the unique_ptr member needs it to
// delete the list.
CMOXRequestGetFilesChangedDuringPromoteResp::~CMOXRequestGetFilesChangedDuringPromoteResp() = default;

bool CMOXRequestGetFilesChangedDuringPromoteResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_results.reset();
    return true;
}

int CMOXRequestGetFilesChangedDuringPromoteResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    WriteResults(buffer, m_results.get());
    return 0;
}

int CMOXRequestGetFilesChangedDuringPromoteResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // The assignment frees any earlier list whatever ReadResults returns, so no separate reset is
    // needed before it.
    m_results = ReadResults(buffer);
    return 0;
}

// ---------------------------------------------------------------- rollback of one file

CMOXRequestRollbackPromoteOfFile::CMOXRequestRollbackPromoteOfFile() : CZQRequest(kType) {}

// Puts the members back to their initial state, including the force flag, so a forced rollback
// does not carry over to the next file when the object is reused.
bool CMOXRequestRollbackPromoteOfFile::ClearRequestDetails() {
    m_destination.Empty(0);
    m_destinationOwnerId = 0;
    m_source.Empty(0);
    m_repository.Empty(0);
    m_fileName.Empty(0);
    m_resultTime.UnsetDateTime();
    m_comment.Empty(0);
    m_force = 0;
    return true;
}

int CMOXRequestRollbackPromoteOfFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_destination;
    buffer += static_cast<unsigned int>(m_destinationOwnerId);
    buffer += m_source;
    buffer += m_repository;
    buffer += m_fileName;
    buffer += m_resultTime;
    buffer += m_comment;
    // Sent as stored, while the reader folds it with ReadFlag: an m_force of 5 goes out as 5 and
    // arrives as 1.
    buffer += static_cast<unsigned char>(m_force);
    return 0;
}

// The eight reads mirror the eight appends of the writer. A new field has to be added at the same
// position in both, or the fields behind it are read from the wrong bytes.
int CMOXRequestRollbackPromoteOfFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_destination);
    m_destinationOwnerId = ZQReadU32(buffer, 0);
    buffer.GetDetail(m_source);
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_fileName);
    buffer.GetDetail(m_resultTime);
    buffer.GetDetail(m_comment);
    m_force = ReadFlag(buffer);
    return 0;
}

// The type comes from the derived class because the replies for a promote (1646) and for a rebase
// (1643) share this body and differ in their number alone. A field added here therefore appears in
// both.
CMOXRollbackOfFileResp::CMOXRollbackOfFileResp(uint16_t type) : CZQRequestResponse(type) {}

bool CMOXRollbackOfFileResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_fileStatus = 0;
    return true;
}

int CMOXRollbackOfFileResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned int>(m_fileStatus);
    return 0;
}

// The status is read after the base part, and stored as the plain number received.
int CMOXRollbackOfFileResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_fileStatus = ZQReadU32(buffer, 0);
    return 0;
}

// ---------------------------------------------------------------- files of the last rebase

CMOXRequestGetFilesChangedDuringLastRebase::CMOXRequestGetFilesChangedDuringLastRebase() : CZQRequest(kType) {}

CMOXRequestGetFilesChangedDuringLastRebase::CMOXRequestGetFilesChangedDuringLastRebase(const CZQString& branch,
                                                                                       const CZQString& repository)
    : CZQRequest(kType) {
    m_branch = branch;
    m_repository = repository;
}

bool CMOXRequestGetFilesChangedDuringLastRebase::ClearRequestDetails() {
    m_branch.Empty(0);
    m_repository.Empty(0);
    return true;
}

int CMOXRequestGetFilesChangedDuringLastRebase::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_branch;
    buffer += m_repository;
    return 0;
}

int CMOXRequestGetFilesChangedDuringLastRebase::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_repository);
    return 0;
}

CMOXRequestGetFilesChangedDuringLastRebaseResp::CMOXRequestGetFilesChangedDuringLastRebaseResp()
    : CZQRequestResponse(CMOXFilesOfRebase::kType) {}
// Placed here for the complete CRollbackFileResultList that deleting m_results requires.
CMOXRequestGetFilesChangedDuringLastRebaseResp::~CMOXRequestGetFilesChangedDuringLastRebaseResp() = default;

bool CMOXRequestGetFilesChangedDuringLastRebaseResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_otherBranch.Empty(0);
    m_results.reset();
    return true;
}

int CMOXRequestGetFilesChangedDuringLastRebaseResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_otherBranch;
    WriteResults(buffer, m_results.get());
    return 0;
}

// The other branch stands outside the presence byte, so its name is read even when the reply has
// no results.
int CMOXRequestGetFilesChangedDuringLastRebaseResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_otherBranch);
    m_results = ReadResults(buffer);
    return 0;
}

CMOXRequestRollbackLastRebaseOfFile::CMOXRequestRollbackLastRebaseOfFile() : CZQRequest(kType) {}

// Same reset as for the promote rollback, without a destination, owner id or source, since this
// request names a single branch.
bool CMOXRequestRollbackLastRebaseOfFile::ClearRequestDetails() {
    m_branch.Empty(0);
    m_repository.Empty(0);
    m_fileName.Empty(0);
    m_resultTime.UnsetDateTime();
    m_comment.Empty(0);
    m_force = 0;
    return true;
}

int CMOXRequestRollbackLastRebaseOfFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_branch;
    buffer += m_repository;
    buffer += m_fileName;
    buffer += m_resultTime;
    buffer += m_comment;
    buffer += static_cast<unsigned char>(m_force);
    return 0;
}

// The result time sits between the file name and the comment, and the force byte closes the
// message, folded to 0 or 1 by ReadFlag.
int CMOXRequestRollbackLastRebaseOfFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_fileName);
    buffer.GetDetail(m_resultTime);
    buffer.GetDetail(m_comment);
    m_force = ReadFlag(buffer);
    return 0;
}

// ---------------------------------------------------------------- versions for a manual merge

CMOXRequestGetVersionInfoForManualPromoteRebaseRollback::CMOXRequestGetVersionInfoForManualPromoteRebaseRollback()
    : CZQRequest(kType) {}

bool CMOXRequestGetVersionInfoForManualPromoteRebaseRollback::ClearRequestDetails() {
    // Back to 1, the member's initial value, and not to 0: a cleared request is a rebase request
    // and is written in the short form without a destination.
    m_rebase = 1;
    m_branch.Empty(0);
    m_file.Empty(0);
    m_resultText.Empty(0);
    m_destination.Empty(0);
    m_destinationOwnerId = 0;
    return true;
}

int CMOXRequestGetVersionInfoForManualPromoteRebaseRollback::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_rebase);
    buffer += m_branch;
    buffer += m_file;
    buffer += m_resultText;
    // The destination and its owner id are sent for a promote alone. The test is against 0 on both
    // sides, so an m_rebase of 2 is written without them, arrives as 1 and is read without them
    // too.
    if (m_rebase == 0) {
        buffer += m_destination;
        buffer += static_cast<unsigned int>(m_destinationOwnerId);
    }
    return 0;
}

int CMOXRequestGetVersionInfoForManualPromoteRebaseRollback::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Has to be read first, as it decides whether the two destination fields are expected at the
    // end.
    m_rebase = ReadFlag(buffer);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_file);
    buffer.GetDetail(m_resultText);
    if (m_rebase == 0) {
        buffer.GetDetail(m_destination);
        m_destinationOwnerId = ZQReadU32(buffer, 0);
    }
    return 0;
}

CMOXRequestGetVersionInfoForManualPromoteRebaseRollbackResponse::
    CMOXRequestGetVersionInfoForManualPromoteRebaseRollbackResponse()
    : CZQRequestResponse(CMOXManualVersions::kType) {}

bool CMOXRequestGetVersionInfoForManualPromoteRebaseRollbackResponse::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_mergeVersion.Empty(0);
    m_checkoutVersion.Empty(0);
    return true;
}

int CMOXRequestGetVersionInfoForManualPromoteRebaseRollbackResponse::GetRequestDetailsIntoBuffer(
    CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_mergeVersion;
    buffer += m_checkoutVersion;
    return 0;
}

// Both versions are strings, and their order alone tells them apart: merge version first,
// check-out version second.
int CMOXRequestGetVersionInfoForManualPromoteRebaseRollbackResponse::GetRequestDetailsFromBuffer(
    CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_mergeVersion);
    buffer.GetDetail(m_checkoutVersion);
    return 0;
}
