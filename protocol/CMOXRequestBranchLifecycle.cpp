/*
 * Writes and reads the requests that add, remove, rename and restore a branch, and the request and
 * reply that list a mainline's branches for restoring or destroying. The add, remove, rename and
 * restore readers clear first, then chain their reads so that the first failure skips the rest,
 * and keep the outcome in m_complete. Remove and restore share one layout for an optional owner,
 * given by id, by name, by both or by neither. The methods return 0 whether or not the data was
 * whole.
 */
#include "protocol/CMOXRequestBranchLifecycle.h"

#include "records/CMOXBranch.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

// Marks an id that is not set, for the branch owner and for the template of a new branch.
constexpr uint32_t kNoId = 0xFFFFFFFFu;

// Stores v even when the read fails, and v starts at 0; the caller has to go by the returned bool.
// The local int matches the pointer type passed to GetDetail.
bool ReadI32(CZQReqBuffer& buffer, int32_t& out) {
    int v = 0;
    const bool ok = buffer.GetDetail(&v);
    out = v;
    return ok;
}

// Unlike its two neighbours, leaves out alone on failure, so a default such as kNoId survives a
// cut buffer.
bool ReadU32(CZQReqBuffer& buffer, uint32_t& out) {
    unsigned int v = 0;
    const bool ok = buffer.GetDetail(&v);
    if (ok) out = v;
    return ok;
}

bool ReadU8(CZQReqBuffer& buffer, uint8_t& out) {
    unsigned char v = 0;
    const bool ok = buffer.GetDetail(&v);
    out = v;
    return ok;
}

// The optional owner fields of the remove and restore requests.
void WriteOwner(CZQReqBuffer& buffer, uint8_t idGiven, uint32_t id, uint8_t nameGiven, const CZQString& name) {
    // Flags are reduced to 0 or 1, and a value is written only behind a 1. Owner id 7 without a
    // name gives 1, 7, 0; no owner at all gives 0, 0.
    buffer += static_cast<unsigned char>(idGiven ? 1 : 0);
    if (idGiven) buffer += static_cast<unsigned int>(id);
    buffer += static_cast<unsigned char>(nameGiven ? 1 : 0);
    if (nameGiven) buffer += name;
}

// Mirrors WriteOwner. From 1, 7, 0 it sets idGiven to 1, id to 7 and nameGiven to 0, and does not
// touch name. Callers must have cleared all four outputs, because values that are not announced or
// not reached keep what they held.
bool ReadOwner(CZQReqBuffer& buffer, uint8_t& idGiven, uint32_t& id, uint8_t& nameGiven, CZQString& name) {
    bool ok = ReadU8(buffer, idGiven);
    idGiven = idGiven ? 1 : 0;
    // If this read fails, idGiven is already 1 while id keeps its old value. The false result is
    // what tells the caller not to use the pair.
    if (ok && idGiven) ok = ReadU32(buffer, id);
    ok = ok && ReadU8(buffer, nameGiven);
    nameGiven = nameGiven ? 1 : 0;
    if (ok && nameGiven) ok = buffer.GetDetail(name);
    return ok;
}

}  // namespace

// ---------------------------------------------------------------- 1565

CMOXRequestAddBranch::CMOXRequestAddBranch() : CZQRequest(kType) { ClearRequestDetails(); }

// Delegates to the default constructor, so the type number and the defaults from
// ClearRequestDetails are in place before the name is stored.
CMOXRequestAddBranch::CMOXRequestAddBranch(const CZQString& newBranch) : CMOXRequestAddBranch() {
    m_newBranch = newBranch;
}

CMOXRequestAddBranch::~CMOXRequestAddBranch() = default;

// A partial reset that also supplies the constructor's starting values. The branch names,
// timestamp, label, repository, comment, branch type and custom field option are left as they are,
// so a reused object still holds them.
bool CMOXRequestAddBranch::ClearRequestDetails() {
    m_includeRemovedFiles = 1;
    m_stateId = 0;
    m_template.m_name.Empty(0);
    m_template.m_id = kNoId;
    m_template.m_caseSensitive = false;
    // The template is reset member by member, including both entry lists; otherwise entries from
    // an earlier use would go out with the next request.
    m_template.m_included.ClearEntries();
    m_template.m_excluded.ClearEntries();
    m_complete = true;
    return true;
}

int CMOXRequestAddBranch::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_newBranch;
    buffer += m_parentBranch;
    buffer += m_timestamp;
    buffer += m_label;
    buffer += m_repository;
    buffer += m_comment;
    buffer += static_cast<int>(m_branchType);
    buffer += static_cast<unsigned char>(m_includeRemovedFiles);
    buffer += static_cast<int>(m_customFieldOption);
    buffer += static_cast<unsigned int>(m_stateId);
    // The template writes its own members and comes last, so its reader also has to be the last
    // link in the chain below.
    m_template.WriteMembersToReqBuffer(buffer);
    return 0;
}

int CMOXRequestAddBranch::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Covers only the fields that ClearRequestDetails resets. If the buffer ends inside the label,
    // for example, the state id is 0 and the template empty, but m_repository and m_comment still
    // hold earlier text.
    ClearRequestDetails();
    bool ok = buffer.GetDetail(m_newBranch);
    ok = ok && buffer.GetDetail(m_parentBranch);
    ok = ok && buffer.GetDetail(m_timestamp);
    ok = ok && buffer.GetDetail(m_label);
    ok = ok && buffer.GetDetail(m_repository);
    ok = ok && buffer.GetDetail(m_comment);
    ok = ok && ReadI32(buffer, m_branchType);
    ok = ok && ReadU8(buffer, m_includeRemovedFiles);
    ok = ok && ReadI32(buffer, m_customFieldOption);
    ok = ok && ReadU32(buffer, m_stateId);
    ok = ok && m_template.ReadMembersFromReqBuffer(buffer);
    m_complete = ok;
    return 0;
}

// ---------------------------------------------------------------- 1566

CMOXRequestRemoveBranch::CMOXRequestRemoveBranch() : CZQRequest(kType) {}

bool CMOXRequestRemoveBranch::ClearRequestDetails() {
    m_branch.Empty(0);
    m_repository.Empty(0);
    m_comment.Empty(0);
    m_destroy = 0;
    // Flag and value are reset in pairs, so that an owner from an earlier use is neither sent nor
    // left behind.
    m_ownerIdGiven = 0;
    m_ownerId = kNoId;
    m_ownerNameGiven = 0;
    m_ownerName.Empty(0);
    m_complete = true;
    return true;
}

int CMOXRequestRemoveBranch::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_branch;
    buffer += m_repository;
    buffer += m_comment;
    buffer += static_cast<unsigned char>(m_destroy);
    WriteOwner(buffer, m_ownerIdGiven, m_ownerId, m_ownerNameGiven, m_ownerName);
    return 0;
}

int CMOXRequestRemoveBranch::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Needed for more than tidiness: ReadOwner skips an id or name whose flag is 0, so without
    // this a reused object would show the previous request's owner.
    ClearRequestDetails();
    bool ok = buffer.GetDetail(m_branch);
    ok = ok && buffer.GetDetail(m_repository);
    ok = ok && buffer.GetDetail(m_comment);
    ok = ok && ReadU8(buffer, m_destroy);
    ok = ok && ReadOwner(buffer, m_ownerIdGiven, m_ownerId, m_ownerNameGiven, m_ownerName);
    m_complete = ok;
    return 0;
}

// ---------------------------------------------------------------- 1622

CMOXRequestRenameBranch::CMOXRequestRenameBranch() : CZQRequest(kType) {}

CMOXRequestRenameBranch::CMOXRequestRenameBranch(const CZQString& repository, const CZQString& currentName,
                                                 const CZQString& newName, const CZQString& comment,
                                                 uint8_t mainline)
    : CZQRequest(kType),
      m_repository(repository),
      m_currentName(currentName),
      m_newName(newName),
      m_comment(comment),
      m_mainline(mainline) {}

bool CMOXRequestRenameBranch::ClearRequestDetails() {
    m_repository.Empty(0);
    m_currentName.Empty(0);
    m_newName.Empty(0);
    m_comment.Empty(0);
    m_mainline = 0;
    m_complete = true;
    return true;
}

int CMOXRequestRenameBranch::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_repository;
    buffer += m_currentName;
    buffer += m_newName;
    buffer += m_comment;
    // The flag is sent as it stands, without the reduction to 0 or 1 that WriteOwner applies.
    buffer += static_cast<unsigned char>(m_mainline);
    return 0;
}

int CMOXRequestRenameBranch::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Fields behind a failed read thus end up empty, or 0 for m_mainline, and not with values of
    // an earlier rename.
    ClearRequestDetails();
    bool ok = buffer.GetDetail(m_repository);
    ok = ok && buffer.GetDetail(m_currentName);
    ok = ok && buffer.GetDetail(m_newName);
    ok = ok && buffer.GetDetail(m_comment);
    ok = ok && ReadU8(buffer, m_mainline);
    m_complete = ok;
    return 0;
}

// ---------------------------------------------------------------- 1627

CMOXRequestRestoreBranch::CMOXRequestRestoreBranch() : CZQRequest(kType) {}

CMOXRequestRestoreBranch::CMOXRequestRestoreBranch(const CZQString& repository, const CZQString& branch)
    : CZQRequest(kType), m_repository(repository), m_branch(branch) {}

bool CMOXRequestRestoreBranch::ClearRequestDetails() {
    m_repository.Empty(0);
    m_branch.Empty(0);
    m_comment.Empty(0);
    m_ownerIdGiven = 0;
    m_ownerId = kNoId;
    m_ownerNameGiven = 0;
    m_ownerName.Empty(0);
    m_complete = true;
    return true;
}

// Keeps the id and its flag in step. 0 and 0xFFFFFFFF both count as no owner: SetOwnerId(42) makes
// WriteOwner send 1 and 42, while SetOwnerId(0) stores 0 but sends only the flag 0, which also
// withdraws an id set earlier. The owner name has its own flag and is not affected.
void CMOXRequestRestoreBranch::SetOwnerId(uint32_t id) {
    m_ownerId = id;
    m_ownerIdGiven = (id != 0 && id != kNoId) ? 1 : 0;
}

int CMOXRequestRestoreBranch::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_repository;
    buffer += m_branch;
    buffer += m_comment;
    WriteOwner(buffer, m_ownerIdGiven, m_ownerId, m_ownerNameGiven, m_ownerName);
    return 0;
}

int CMOXRequestRestoreBranch::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    bool ok = buffer.GetDetail(m_repository);
    ok = ok && buffer.GetDetail(m_branch);
    ok = ok && buffer.GetDetail(m_comment);
    // The owner fields end the request, so their result decides whether the whole request was
    // read.
    ok = ok && ReadOwner(buffer, m_ownerIdGiven, m_ownerId, m_ownerNameGiven, m_ownerName);
    m_complete = ok;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetBranchListForRestoreDestroy::CMOXRequestGetBranchListForRestoreDestroy() : CZQRequest(kType) {}

CMOXRequestGetBranchListForRestoreDestroy::CMOXRequestGetBranchListForRestoreDestroy(const CZQString& mainline)
    : CZQRequest(kType) {
    m_mainline = mainline;
}

bool CMOXRequestGetBranchListForRestoreDestroy::ClearRequestDetails() {
    m_mainline.Empty(0);
    return true;
}

int CMOXRequestGetBranchListForRestoreDestroy::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    return 0;
}

int CMOXRequestGetBranchListForRestoreDestroy::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    return 0;
}

CMOXRequestGetBranchListForRestoreDestroyResp::CMOXRequestGetBranchListForRestoreDestroyResp()
    : CZQRequestResponse(CMOXRequestGetBranchListForRestoreDestroy::kType) {}
CMOXRequestGetBranchListForRestoreDestroyResp::~CMOXRequestGetBranchListForRestoreDestroyResp() = default;

bool CMOXRequestGetBranchListForRestoreDestroyResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_branches.reset();
    return true;
}

int CMOXRequestGetBranchListForRestoreDestroyResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // Null and empty differ: a null list sends only 0, an empty one sends 1 followed by the list's
    // own data.
    buffer += static_cast<unsigned char>(m_branches ? 1 : 0);
    if (m_branches) m_branches->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetBranchListForRestoreDestroyResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Dropped before the presence byte is looked at, so a reply without a list leaves null and not
    // the list of an earlier reply.
    m_branches.reset();
    if (!ZQReadU8(buffer)) return 0;
    m_branches.reset(new CMOXBranchList());
    // A list that does not read in full is discarded whole, so callers do not see part of one.
    // Null after reading can therefore mean that no list was sent or that it could not be read.
    if (!m_branches->ReadFromReqBuffer(buffer)) m_branches.reset();
    return 0;
}
