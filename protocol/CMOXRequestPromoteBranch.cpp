/*
 * Serialises the requests that promote or rebase a branch or files, and the reply that carries
 * their results. Readers take the fields in the order the writers put them, so a change to one
 * side needs the same change on the other. The two promote requests share a pair of template
 * helpers; the two rebase requests spell out their own, different orders. In the reply, AddResult
 * fills four parallel lists one row at a time, the writer sends each list behind a presence byte,
 * and the reader stops at the first list that fails to read.
 */
#include "protocol/CMOXRequestPromoteBranch.h"

#include "records/CMOXFileListObj.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

void PutFlag(CZQReqBuffer& buffer, bool on) { buffer += static_cast<unsigned char>(on ? 1 : 0); }
// Any nonzero byte counts as set, although PutFlag writes only 1 or 0.
bool GetFlag(CZQReqBuffer& buffer) { return ZQReadU8(buffer) != 0; }

// The part a promote of a branch and of files share, after the branches (and
// repository or items): comment, label to apply and its id, preview, server
// auto-merge, [recursive, retry from results,] ignore broken share, snapshot
// branch, timestamp, state id, label to search. The bracketed flags belong
// to the file request only.
template <bool kFiles, class Request>
void PutPromoteDetails(CZQReqBuffer& buffer, const Request& r) {
    buffer += r.m_comment;
    buffer += r.m_labelToApply;
    buffer += static_cast<unsigned int>(r.m_labelToApplyId);
    PutFlag(buffer, r.m_preview);
    PutFlag(buffer, r.m_serverAutoMerge);
    // With if constexpr these lines are not compiled for the branch request, so its class needs no
    // such members.
    if constexpr (kFiles) {
        PutFlag(buffer, r.m_recursive);
        PutFlag(buffer, r.m_retryFromResults);
    }
    PutFlag(buffer, r.m_ignoreBrokenShare);
    buffer += r.m_snapshotBranch;
    r.m_timestamp.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(r.m_stateId);
    buffer += r.m_labelSearch;
}

// Must be called with the same kFiles as PutPromoteDetails. Written with true but read with false,
// the recursive byte would be taken for the ignore broken share flag, and the snapshot branch
// would be read starting at the retry byte.
template <bool kFiles, class Request>
void GetPromoteDetails(CZQReqBuffer& buffer, Request& r) {
    buffer.GetDetail(r.m_comment);
    buffer.GetDetail(r.m_labelToApply);
    // The fallback is the value ClearRequestDetails sets for this id; the state id below likewise
    // falls back to its cleared value, 0.
    r.m_labelToApplyId = ZQReadU32(buffer, 0xFFFFFFFFu);
    r.m_preview = GetFlag(buffer);
    r.m_serverAutoMerge = GetFlag(buffer);
    if constexpr (kFiles) {
        r.m_recursive = GetFlag(buffer);
        r.m_retryFromResults = GetFlag(buffer);
    }
    r.m_ignoreBrokenShare = GetFlag(buffer);
    buffer.GetDetail(r.m_snapshotBranch);
    r.m_timestamp.ReadFromReqBuffer(buffer);
    r.m_stateId = ZQReadU32(buffer, 0);
    buffer.GetDetail(r.m_labelSearch);
}

}  // namespace

// On success out holds the list just read; on failure it is null, so a partly read list never
// reaches the caller. Whatever out held before is deleted either way.
bool CMOXPromoteRebaseResp::ReadFiles(CZQReqBuffer& buffer, std::unique_ptr<CMOXFileList>& out) {
    out.reset(new CMOXFileList());
    if (out->ReadFromReqBuffer(buffer)) return true;
    out.reset();
    return false;
}

// Accepts the array only if its items are 4 bytes wide, the width AddResult stores. The width is
// asked for only when there is an item, so an empty array passes. For example, a count of 0 gives
// true, while 3 items of 8 bytes give false and a null out.
bool CMOXPromoteRebaseResp::ReadCodes(CZQReqBuffer& buffer, std::unique_ptr<CAdvDynamicArray>& out) {
    out.reset(new CAdvDynamicArray(4));
    if (out->ReadFromReqBuffer(buffer) && (out->GetCount() == 0 || out->GetItemSize(1) == 4)) return true;
    out.reset();
    return false;
}

// ---------------------------------------------------------------- promote branch

CMOXRequestPromoteBranch::CMOXRequestPromoteBranch() : CZQRequest(kType) { m_timestamp.UnsetDateTime(); }

bool CMOXRequestPromoteBranch::ClearRequestDetails() {
    m_labelToApplyId = 0xFFFFFFFFu;
    m_preview = false;
    // Server auto-merge is the one flag here whose cleared state is on.
    m_serverAutoMerge = true;
    m_ignoreBrokenShare = false;
    m_stateId = 0;
    return true;
}

int CMOXRequestPromoteBranch::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_childBranch;
    buffer += m_destinationBranch;
    buffer += m_repository;
    PutPromoteDetails<false>(buffer, *this);
    return 0;
}

int CMOXRequestPromoteBranch::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_childBranch);
    buffer.GetDetail(m_destinationBranch);
    buffer.GetDetail(m_repository);
    GetPromoteDetails<false>(buffer, *this);
    return 0;
}

// ---------------------------------------------------------------- promote file

CMOXRequestPromoteFile::CMOXRequestPromoteFile() : CZQRequest(kType) { m_timestamp.UnsetDateTime(); }

bool CMOXRequestPromoteFile::ClearRequestDetails() {
    // Deletes the items as well as emptying the list, so pointers to them held elsewhere are no
    // longer valid.
    m_items.EmptyListAndDeleteContents();
    m_branch.Empty(0);
    m_destinationBranch.Empty(0);
    m_comment.Empty(0);
    m_labelToApplyId = 0xFFFFFFFFu;
    m_preview = false;
    m_serverAutoMerge = true;
    m_recursive = false;
    m_retryFromResults = false;
    m_ignoreBrokenShare = false;
    m_stateId = 0;
    return true;
}

int CMOXRequestPromoteFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_items.WriteToReqBuffer(buffer);
    buffer += m_branch;
    buffer += m_destinationBranch;
    PutPromoteDetails<true>(buffer, *this);
    return 0;
}

int CMOXRequestPromoteFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_items.ReadFromReqBuffer(buffer);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_destinationBranch);
    GetPromoteDetails<true>(buffer, *this);
    return 0;
}

// ---------------------------------------------------------------- rebase branch

CMOXRequestRebaseBranch::CMOXRequestRebaseBranch() : CZQRequest(kType) { m_timestamp.UnsetDateTime(); }

bool CMOXRequestRebaseBranch::ClearRequestDetails() {
    m_preview = false;
    m_serverAutoMerge = true;
    m_ignoreBrokenShare = false;
    m_stateId = 0;
    m_labelToApplyId = 0xFFFFFFFFu;
    m_labelToApply.Empty(0);
    return true;
}

// The order is not that of a promote: the timestamp and the label to search follow the child
// branch directly, and the label to apply comes last, after its id instead of before it. The
// shared promote helpers therefore cannot be used here.
int CMOXRequestRebaseBranch::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_childBranch;
    m_timestamp.WriteToReqBuffer(buffer);
    buffer += m_labelSearch;
    buffer += m_repository;
    buffer += m_comment;
    buffer += m_snapshotBranch;
    PutFlag(buffer, m_preview);
    PutFlag(buffer, m_serverAutoMerge);
    PutFlag(buffer, m_ignoreBrokenShare);
    buffer += static_cast<unsigned int>(m_stateId);
    buffer += static_cast<unsigned int>(m_labelToApplyId);
    buffer += m_labelToApply;
    return 0;
}

int CMOXRequestRebaseBranch::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_childBranch);
    m_timestamp.ReadFromReqBuffer(buffer);
    buffer.GetDetail(m_labelSearch);
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_comment);
    buffer.GetDetail(m_snapshotBranch);
    m_preview = GetFlag(buffer);
    m_serverAutoMerge = GetFlag(buffer);
    m_ignoreBrokenShare = GetFlag(buffer);
    m_stateId = ZQReadU32(buffer, 0);
    m_labelToApplyId = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_labelToApply);
    return 0;
}

// ---------------------------------------------------------------- rebase file

CMOXRequestRebaseFile::CMOXRequestRebaseFile() : CZQRequest(kType) { CMOXRequestRebaseFile::ClearRequestDetails(); }

// The constructor calls this too, so it also sets the starting state of a new request; a member
// added to the class needs its reset here.
bool CMOXRequestRebaseFile::ClearRequestDetails() {
    m_items.EmptyListAndDeleteContents();
    m_branch.Empty(0);
    m_comment.Empty(0);
    m_timestamp.UnsetDateTime();
    m_labelSearch.Empty(0);
    m_stateId = 0;
    m_snapshotBranch.Empty(0);
    m_preview = false;
    m_serverAutoMerge = true;
    m_recursive = false;
    m_retryFromResults = false;
    m_ignoreBrokenShare = false;
    m_labelToApplyId = 0xFFFFFFFFu;
    m_labelToApply.Empty(0);
    return true;
}

// Differs from the branch rebase in more than the items and the two extra flags: there is no
// repository, the comment comes before the timestamp, and the state id comes before the snapshot
// branch instead of after the flags.
int CMOXRequestRebaseFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_items.WriteToReqBuffer(buffer);
    buffer += m_branch;
    buffer += m_comment;
    m_timestamp.WriteToReqBuffer(buffer);
    buffer += m_labelSearch;
    buffer += static_cast<unsigned int>(m_stateId);
    buffer += m_snapshotBranch;
    PutFlag(buffer, m_preview);
    PutFlag(buffer, m_serverAutoMerge);
    PutFlag(buffer, m_recursive);
    PutFlag(buffer, m_retryFromResults);
    PutFlag(buffer, m_ignoreBrokenShare);
    buffer += static_cast<unsigned int>(m_labelToApplyId);
    buffer += m_labelToApply;
    return 0;
}

int CMOXRequestRebaseFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_items.ReadFromReqBuffer(buffer);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_comment);
    m_timestamp.ReadFromReqBuffer(buffer);
    buffer.GetDetail(m_labelSearch);
    m_stateId = ZQReadU32(buffer, 0);
    buffer.GetDetail(m_snapshotBranch);
    // Five single bytes in a row: if two were swapped on one side only, the reading would still
    // succeed and the flags would quietly trade meanings.
    m_preview = GetFlag(buffer);
    m_serverAutoMerge = GetFlag(buffer);
    m_recursive = GetFlag(buffer);
    m_retryFromResults = GetFlag(buffer);
    m_ignoreBrokenShare = GetFlag(buffer);
    m_labelToApplyId = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_labelToApply);
    return 0;
}

// ---------------------------------------------------------------- results

CMOXPromoteRebaseResp::CMOXPromoteRebaseResp(uint16_t type, bool withBranchName)
    : CZQRequestResponse(type), m_withBranchName(withBranchName) {}

CMOXPromoteRebaseResp::~CMOXPromoteRebaseResp() = default;

bool CMOXPromoteRebaseResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_files.reset();
    m_resultingFiles.reset();
    m_actions.reset();
    m_reasons.reset();
    // m_withBranchName is left alone, since it is set at construction and describes the wire form,
    // not the contents.
    m_destinationBranch.Empty(0);
    return true;
}

// Adds one result as a row across all four lists. A null row or resulting file is replaced by an
// empty object, so the lists keep equal length: if the third call has no resulting file, the third
// entry of m_resultingFiles is an empty object and still lines up with the third action and
// reason.
void CMOXPromoteRebaseResp::AddResult(CMOXFileListObj* row, CMOXFileListObj* resulting, int32_t action,
                                      int32_t reason) {
    // Lists are created at the first result, so a reply to which nothing was added keeps them null
    // and is sent with four presence bytes of 0.
    if (!m_files) m_files.reset(new CMOXFileList());
    if (!m_resultingFiles) m_resultingFiles.reset(new CMOXFileList());
    if (!m_actions) m_actions.reset(new CAdvDynamicArray(4));
    if (!m_reasons) m_reasons.reset(new CAdvDynamicArray(4));
    // Rows stay in the order given: row i of every list belongs together.
    m_files->AddMOXFileListObjToList(row ? row : new CMOXFileListObj(), false, false);
    m_resultingFiles->AddMOXFileListObjToList(resulting ? resulting : new CMOXFileListObj(), false, false);
    // The cast keeps the bits of a negative code: -1 is stored as 0xFFFFFFFF and has to be cast
    // back to int32_t by whoever reads it.
    m_actions->AddUInt32(static_cast<uint32_t>(action));
    m_reasons->AddUInt32(static_cast<uint32_t>(reason));
}

int CMOXPromoteRebaseResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer.SetBlockSize(4096);
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // The byte tells null from non-null, not empty from filled: an empty list is sent as 1 and
    // then the list.
    PutFlag(buffer, m_files != nullptr);
    if (m_files) m_files->WriteToReqBuffer(buffer);
    PutFlag(buffer, m_resultingFiles != nullptr);
    if (m_resultingFiles) m_resultingFiles->WriteToReqBuffer(buffer);
    PutFlag(buffer, m_actions != nullptr);
    if (m_actions) m_actions->WriteToReqBuffer(buffer);
    PutFlag(buffer, m_reasons != nullptr);
    if (m_reasons) m_reasons->WriteToReqBuffer(buffer);
    // No presence byte goes before the name, so the receiving object must be constructed with the
    // same withBranchName value as the sending one.
    if (m_withBranchName) buffer += m_destinationBranch;
    return 0;
}

int CMOXPromoteRebaseResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Emptied first, so that an early return below cannot leave lists of an earlier reply beside
    // new ones.
    m_files.reset();
    m_resultingFiles.reset();
    m_actions.reset();
    m_reasons.reset();
    m_destinationBranch.Empty(0);
    // A flag of 0 leaves the list null and reading goes on; a list that fails to read ends it,
    // because the start of the next field is then unknown. Lists already read are kept and the
    // result is 0 in both cases, so check each pointer before pairing rows: m_files may be set
    // while m_actions is null.
    if (GetFlag(buffer) && !ReadFiles(buffer, m_files)) return 0;
    if (GetFlag(buffer) && !ReadFiles(buffer, m_resultingFiles)) return 0;
    if (GetFlag(buffer) && !ReadCodes(buffer, m_actions)) return 0;
    if (GetFlag(buffer) && !ReadCodes(buffer, m_reasons)) return 0;
    if (m_withBranchName) buffer.GetDetail(m_destinationBranch);
    return 0;
}
