/*
 * Moves two branch lookups, each a request and its reply, between member fields and a byte buffer.
 * Fields go out without tags, so each reader must take them in exactly the order and width its
 * writer used. The replies call the base class first, then handle optional records, which
 * ReadOptional parses behind a presence byte. Parsing returns 0 even for a cut reply; callers
 * learn of the cut from IsComplete and own any record they take out.
 */
#include "protocol/CMOXRequestGetBranchProperties.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

// A presence byte and, when set, a record read by read(); false when it was
// announced but did not read completely (out stays empty).
template <class T, class Read>
bool ReadOptional(CZQReqBuffer& buffer, std::unique_ptr<T>& out, Read read) {
    // Emptied first, so a record from an earlier parse cannot survive when this one is absent or
    // fails.
    out.reset();
    // An absent record is a success: a reply can be complete and still leave this pointer null.
    // Any nonzero byte counts as present.
    if (!ZQReadU8(buffer)) return true;
    // The record is filled through a local owner, so a failed read deletes the half-filled object
    // and out never exposes it.
    std::unique_ptr<T> record(new T());
    if (!read(*record)) return false;
    out = std::move(record);
    return true;
}

}  // namespace

CMOXRequestGetBranchProperties::CMOXRequestGetBranchProperties() : CZQRequest(kType) {}

bool CMOXRequestGetBranchProperties::ClearRequestDetails() {
    m_mainline.Empty(0);
    m_branch.Empty(0);
    m_wantMainlineOptions = 0;
    m_indexDetails = 0;
    return true;
}

int CMOXRequestGetBranchProperties::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += m_branch;
    // Both flags take one byte each, matching the two ZQReadU8 calls in the reader.
    buffer += static_cast<unsigned char>(m_wantMainlineOptions);
    buffer += static_cast<unsigned char>(m_indexDetails);
    return 0;
}

int CMOXRequestGetBranchProperties::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_branch);
    m_wantMainlineOptions = ZQReadU8(buffer);
    m_indexDetails = ZQReadU8(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetBranchPropertiesResp::CMOXRequestGetBranchPropertiesResp()
    : CZQRequestResponse(CMOXRequestGetBranchProperties::kType) {}

CMOXRequestGetBranchPropertiesResp::~CMOXRequestGetBranchPropertiesResp() = default;

bool CMOXRequestGetBranchPropertiesResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_branch.reset();
    m_branchSecurity = kSecurityAllBranches;
    m_options.reset();
    m_timestamps.reset();
    m_template.reset();
    // A cleared reply counts as complete; only parsing sets the flag to false.
    m_complete = true;
    return true;
}

int CMOXRequestGetBranchPropertiesResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // The conditional has type int, so the cast is what selects the one-byte append that
    // ReadOptional expects.
    buffer += static_cast<unsigned char>(m_branch ? 1 : 0);
    if (m_branch) m_branch->WriteMembersToReqBuffer(buffer);
    // Sent even when there is no branch record, because the reader expects these four bytes
    // regardless of the flag before them.
    buffer += static_cast<unsigned int>(m_branchSecurity);
    buffer += static_cast<unsigned char>(m_options ? 1 : 0);
    if (m_options) m_options->WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_timestamps ? 1 : 0);
    if (m_timestamps) m_timestamps->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_template ? 1 : 0);
    if (m_template) m_template->WriteMembersToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetBranchPropertiesResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_branchSecurity = kSecurityAllBranches;
    m_options.reset();
    m_timestamps.reset();
    m_template.reset();
    // Stays false through the early returns below, so a stop at any of them marks the reply as
    // cut. Records accepted before that point are kept.
    m_complete = false;
    if (buffer.GetRemaining() < 1) return 0;
    // The lambda captures the buffer by reference, so the record is read from just behind its
    // presence byte.
    if (!ReadOptional(buffer, m_branch, [&](CMOXBranch& b) { return b.ReadMembersFromReqBuffer(buffer); }))
        return 0;
    // Five bytes are the u32 security plus the presence byte of the options. With four left, the
    // security is not read either and stays kSecurityAllBranches.
    if (buffer.GetRemaining() < 5) return 0;
    m_branchSecurity = ZQReadU32(buffer, kSecurityAllBranches);
    if (!ReadOptional(buffer, m_options,
                      [&](CMOXMainlineOptions& o) { return o.ReadMembersFromReqBuffer(buffer); }))
        return 0;
    // A list is tried only with at least four bytes left; with three, the lambda yields false and
    // the list is dropped.
    if (!ReadOptional(buffer, m_timestamps, [&](CVRDateTimeList& l) {
            return buffer.GetRemaining() >= 4 && l.ReadFromReqBuffer(buffer);
        }))
        return 0;
    if (buffer.GetRemaining() < 1) return 0;
    // An absent template gives true and completes the reply, while one that is announced but cut
    // gives false.
    m_complete = ReadOptional(buffer, m_template,
                              [&](CMOXBranchTemplate& t) { return t.ReadMembersFromReqBuffer(buffer); });
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetBranchList::CMOXRequestGetBranchList() : CZQRequest(kType) {}

bool CMOXRequestGetBranchList::ClearRequestDetails() {
    m_fileName.Empty(0);
    m_repository.Empty(0);
    m_branch.Empty(0);
    m_includeRemoved = m_includeWorkspaces = m_reserved1 = m_reserved2 = 0;
    return true;
}

int CMOXRequestGetBranchList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer.SetBlockSize(4096);
    buffer += m_fileName;
    buffer += m_repository;
    buffer += m_branch;
    buffer += static_cast<unsigned char>(m_includeRemoved);
    buffer += static_cast<unsigned char>(m_includeWorkspaces);
    buffer += static_cast<unsigned char>(m_reserved1);
    // The reserved bytes are carried like the other flags; leaving them out would shorten the
    // request that the reader below expects.
    buffer += static_cast<unsigned char>(m_reserved2);
    return 0;
}

int CMOXRequestGetBranchList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_fileName);
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_branch);
    m_includeRemoved = ZQReadU8(buffer);
    m_includeWorkspaces = ZQReadU8(buffer);
    m_reserved1 = ZQReadU8(buffer);
    m_reserved2 = ZQReadU8(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetBranchListResp::CMOXRequestGetBranchListResp() : CZQRequestResponse(CMOXRequestGetBranchList::kType) {}

CMOXRequestGetBranchListResp::~CMOXRequestGetBranchListResp() = default;

bool CMOXRequestGetBranchListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_branches.reset();
    m_timestamp.UnsetDateTime();
    m_complete = true;
    return true;
}

int CMOXRequestGetBranchListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_branches ? 1 : 0);
    if (m_branches) m_branches->WriteToReqBuffer(buffer);
    // Written with or without a list, since the reader treats a reply lacking it as cut.
    buffer += m_timestamp;
    return 0;
}

int CMOXRequestGetBranchListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_timestamp.UnsetDateTime();
    m_complete = false;
    if (buffer.GetRemaining() < 1) return 0;
    if (!ReadOptional(buffer, m_branches, [&](CMOXBranchList& l) {
            return buffer.GetRemaining() >= 4 && l.ReadFromReqBuffer(buffer);
        }))
        return 0;
    // The branch records read leniently; a cut among them leaves nothing for
    // the date-time.
    m_complete = buffer.GetRemaining() > 0 && buffer.GetDetail(m_timestamp);
    // The list and its date-time stand or fall together. If the list parses but no bytes follow,
    // m_complete is false and the list is discarded.
    if (!m_complete) m_branches.reset();
    return 0;
}
