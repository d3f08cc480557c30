/*
 * Writes and reads the requests that change a branch's security, options, frozen state, owner or
 * attribute bits. Each reader first calls ClearRequestDetails and then takes the fields in the
 * order in which the writer put them, so a reused object starts from defaults. The reads do not
 * stop at the first failure, and the methods return 0 in every case. Only the 1607 request records
 * a failure, and only for its mainline options, which it either borrows from a sender or owns
 * after a read.
 */
#include "protocol/CMOXRequestBranchAttributes.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

// Returns just the value, with 0 as the starting point; whether the read worked is not passed on.
int32_t ReadI32(CZQReqBuffer& buffer) {
    int v = 0;
    buffer.GetDetail(&v);
    return v;
}

}  // namespace

// ---------------------------------------------------------------- 1607

CMOXRequestSetBranchProperties::CMOXRequestSetBranchProperties() : CZQRequest(kType) {}

CMOXRequestSetBranchProperties::~CMOXRequestSetBranchProperties() = default;

bool CMOXRequestSetBranchProperties::ClearRequestDetails() {
    m_mainline.Empty(0);
    m_branch.Empty(0);
    m_branchSecurity = 0;
    m_initialSecurity = 0;
    m_setSecurity = 0;
    m_setOptions = 0;
    // m_options may point into m_ownedOptions, so both are dropped together. Options that a sender
    // handed in are only forgotten, not deleted.
    m_options = nullptr;
    m_ownedOptions.reset();
    m_complete = true;
    return true;
}

// Borrows the options: the caller keeps ownership and must keep them alive until the request has
// been written or other options are set. Options owned from an earlier read are freed.
void CMOXRequestSetBranchProperties::SetOptions(const CMOXMainlineOptions* options) {
    m_ownedOptions.reset();
    m_options = options;
    m_setOptions = options ? 1 : 0;
}

int CMOXRequestSetBranchProperties::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += m_branch;
    buffer += static_cast<unsigned int>(m_branchSecurity);
    buffer += static_cast<unsigned int>(m_initialSecurity);
    buffer += static_cast<unsigned char>(m_setSecurity);
    // The presence byte follows the pointer, while m_setOptions goes out separately at the end.
    // After SetOptions with an object the sequence is 1, the options, 1; after SetOptions with
    // null it is 0, 0.
    buffer += static_cast<unsigned char>(m_options ? 1 : 0);
    if (m_options) m_options->WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_setOptions);
    return 0;
}

int CMOXRequestSetBranchProperties::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_branch);
    m_branchSecurity = ZQReadU32(buffer, 0);
    m_initialSecurity = ZQReadU32(buffer, 0);
    m_setSecurity = ZQReadU8(buffer);
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXMainlineOptions> options(new CMOXMainlineOptions());
        if (!options->ReadMembersFromReqBuffer(buffer)) {
            // Once the options break off, the position of the next field is unknown, so
            // m_setOptions is not read and stays 0 from the clearing above. m_options stays null,
            // as the partial object dies with the local pointer.
            m_complete = false;
            return 0;
        }
        m_ownedOptions = std::move(options);
        // Pointing m_options at the owned object lets GetOptions and the writer work the same way
        // for borrowed and for read options.
        m_options = m_ownedOptions.get();
    }
    m_setOptions = ZQReadU8(buffer);
    return 0;
}

// ---------------------------------------------------------------- 1616, 1617

CMOXRequestFreezeBranch::CMOXRequestFreezeBranch() : CZQRequest(kType) {}

// Lets CMOXRequestUnfreezeBranch pass its own type number while it shares the fields and both
// buffer methods.
CMOXRequestFreezeBranch::CMOXRequestFreezeBranch(uint16_t type) : CZQRequest(type) {}

bool CMOXRequestFreezeBranch::ClearRequestDetails() {
    m_branch.Empty(0);
    m_mainline.Empty(0);
    return true;
}

int CMOXRequestFreezeBranch::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // The branch goes before the mainline, the reverse of the 1607 and 1681 requests.
    buffer += m_branch;
    buffer += m_mainline;
    return 0;
}

int CMOXRequestFreezeBranch::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_mainline);
    return 0;
}

CMOXRequestUnfreezeBranch::CMOXRequestUnfreezeBranch() : CMOXRequestFreezeBranch(kType) {}

// ---------------------------------------------------------------- 1637

CMOXRequestChangeBranchType::CMOXRequestChangeBranchType() : CZQRequest(kType) {}

bool CMOXRequestChangeBranchType::ClearRequestDetails() {
    m_repository.Empty(0);
    m_branch.Empty(0);
    // Ids are cleared to kNoId and not to 0, so an unset id is sent as 0xFFFFFFFF.
    m_branchId = kNoId;
    m_currentOwner.Empty(0);
    m_currentOwnerId = kNoId;
    m_newOwner.Empty(0);
    m_newOwnerId = kNoId;
    m_newBranchName.Empty(0);
    m_comment.Empty(0);
    m_makeBaseline = 0;
    m_includeRelated = 0;
    return true;
}

int CMOXRequestChangeBranchType::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_repository;
    buffer += m_branch;
    buffer += static_cast<unsigned int>(m_branchId);
    buffer += m_currentOwner;
    buffer += static_cast<unsigned int>(m_currentOwnerId);
    buffer += m_newOwner;
    buffer += static_cast<unsigned int>(m_newOwnerId);
    buffer += m_newBranchName;
    buffer += m_comment;
    // These two flags travel as full ints, not as single bytes like the flags of the other
    // requests here. The reader takes them with ReadI32 to match.
    buffer += static_cast<int>(m_makeBaseline);
    buffer += static_cast<int>(m_includeRelated);
    return 0;
}

int CMOXRequestChangeBranchType::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_branch);
    // The second argument equals the value that ClearRequestDetails gives the same field: kNoId
    // for ids here, 0 for the security modes, mask and values elsewhere. Keep the two in step.
    m_branchId = ZQReadU32(buffer, kNoId);
    buffer.GetDetail(m_currentOwner);
    m_currentOwnerId = ZQReadU32(buffer, kNoId);
    buffer.GetDetail(m_newOwner);
    m_newOwnerId = ZQReadU32(buffer, kNoId);
    buffer.GetDetail(m_newBranchName);
    buffer.GetDetail(m_comment);
    m_makeBaseline = ReadI32(buffer);
    m_includeRelated = ReadI32(buffer);
    return 0;
}

// ---------------------------------------------------------------- 1681

CMOXRequestSetBranchAttributes::CMOXRequestSetBranchAttributes() : CZQRequest(kType) {}

bool CMOXRequestSetBranchAttributes::ClearRequestDetails() {
    m_mainline.Empty(0);
    m_branch.Empty(0);
    m_branchId = kNoId;
    m_reserved.Empty(0);
    m_ownerId = kNoId;
    m_mask = 0;
    m_values = 0;
    m_commentGiven = 0;
    m_comment.Empty(0);
    return true;
}

int CMOXRequestSetBranchAttributes::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += m_branch;
    buffer += static_cast<unsigned int>(m_branchId);
    // Holds a place in the layout: without it the reader would take the owner id for this text.
    buffer += m_reserved;
    buffer += static_cast<unsigned int>(m_ownerId);
    buffer += static_cast<unsigned int>(m_mask);
    buffer += static_cast<unsigned int>(m_values);
    // Not a presence byte: the comment follows even when this is 0, and the reader takes it
    // unconditionally.
    buffer += static_cast<unsigned char>(m_commentGiven);
    buffer += m_comment;
    return 0;
}

int CMOXRequestSetBranchAttributes::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_branch);
    m_branchId = ZQReadU32(buffer, kNoId);
    buffer.GetDetail(m_reserved);
    m_ownerId = ZQReadU32(buffer, kNoId);
    m_mask = ZQReadU32(buffer, 0);
    m_values = ZQReadU32(buffer, 0);
    m_commentGiven = ZQReadU8(buffer);
    buffer.GetDetail(m_comment);
    return 0;
}
