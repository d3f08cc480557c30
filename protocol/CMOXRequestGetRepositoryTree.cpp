/*
 * Serializes two pairs of messages: the mainline names with their timestamps, and the repository
 * tree of a branch. Optional lists pass through one pair of templates that put a presence byte
 * before each list, so writer and reader must name the lists in the same order. The tree request
 * can send a list that its sender attached or one that it read itself, and the attached one takes
 * precedence.
 */
#include "protocol/CMOXRequestGetRepositoryTree.h"

#include "records/CMOXFileListObj.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

// An empty list is still written, as the byte 1 and its own contents, which keeps it distinct from
// a null list, written as 0.
template <class L>
void WriteOptional(CZQReqBuffer& buffer, const L* list) {
    buffer += static_cast<unsigned char>(list ? 1 : 0);
    if (list) list->WriteToReqBuffer(buffer);
}

template <class L>
std::unique_ptr<L> ReadOptional(CZQReqBuffer& buffer) {
    std::unique_ptr<L> list;
    if (!ZQReadU8(buffer)) return list;
    list.reset(new L());
    // A list that fails to read is dropped whole, and null then looks the same as a list that was
    // not sent. The callers go on with the next field in both cases.
    if (!list->ReadFromReqBuffer(buffer)) list.reset();
    return list;
}

}  // namespace

bool CMOXRequestGetBaseRepositoryList::ClearRequestDetails() {
    m_callerFlag = 0;
    return true;
}

int CMOXRequestGetBaseRepositoryList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_callerFlag);
    return 0;
}

int CMOXRequestGetBaseRepositoryList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_callerFlag = ZQReadU8(buffer);
    return 0;
}

CMOXRequestGetBaseRepositoryListResp::CMOXRequestGetBaseRepositoryListResp()
    : CZQRequestResponse(CMOXRequestGetBaseRepositoryList::kType) {}

CMOXRequestGetBaseRepositoryListResp::~CMOXRequestGetBaseRepositoryListResp() = default;

// Each call frees the list made before, so a pointer from an earlier call must not be used again.
CZQStringList* CMOXRequestGetBaseRepositoryListResp::NewStringList() {
    m_names.reset(new CZQStringList());
    return m_names.get();
}

// Replaces the mainline times under the same rule as NewStringList. The cache times have no such
// method and are set through their public member.
CVRDateTimeList* CMOXRequestGetBaseRepositoryListResp::NewDateTimeList() {
    m_mainlineTimes.reset(new CVRDateTimeList());
    return m_mainlineTimes.get();
}

bool CMOXRequestGetBaseRepositoryListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_names.reset();
    m_mainlineTimes.reset();
    m_cacheTimes.reset();
    return true;
}

int CMOXRequestGetBaseRepositoryListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    WriteOptional(buffer, m_names.get());
    // The two timestamp lists have the same type, so the compiler would not notice if they were
    // swapped here or in the reader.
    WriteOptional(buffer, m_mainlineTimes.get());
    WriteOptional(buffer, m_cacheTimes.get());
    return 0;
}

int CMOXRequestGetBaseRepositoryListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_names = ReadOptional<CZQStringList>(buffer);
    m_mainlineTimes = ReadOptional<CVRDateTimeList>(buffer);
    m_cacheTimes = ReadOptional<CVRDateTimeList>(buffer);
    return 0;
}

CMOXRequestGetRepositoryTree::CMOXRequestGetRepositoryTree() : CZQRequest(kType) {}
CMOXRequestGetRepositoryTree::~CMOXRequestGetRepositoryTree() = default;

bool CMOXRequestGetRepositoryTree::ClearRequestDetails() {
    m_firstFlag = m_secondFlag = 0;
    m_number = 0;
    // This flag starts at 1, unlike the other two, in line with its initial value in the class.
    m_thirdFlag = 1;
    m_branch.Empty(0);
    m_repository.Empty(0);
    // The attached list belongs to the sender, so only the pointer is cleared; the list that was
    // read is owned and gets deleted.
    m_expanded = nullptr;
    m_readExpanded.reset();
    return true;
}

int CMOXRequestGetRepositoryTree::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_firstFlag);
    buffer += static_cast<unsigned char>(m_secondFlag);
    buffer += static_cast<int>(m_number);
    buffer += static_cast<unsigned char>(m_thirdFlag);
    buffer += m_branch;
    buffer += m_repository;
    // An attached list is read at this point, so it must still be alive when the request is
    // written.
    WriteOptional(buffer, GetExpanded());
    return 0;
}

int CMOXRequestGetRepositoryTree::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_firstFlag = ZQReadU8(buffer);
    m_secondFlag = ZQReadU8(buffer);
    // The number is read through an int that starts at 0 and is then stored in the fixed-width
    // member.
    int n = 0;
    buffer.GetDetail(&n);
    m_number = n;
    m_thirdFlag = ZQReadU8(buffer);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_repository);
    // GetExpanded prefers the attached list, so a pointer left here would hide the list read next.
    m_expanded = nullptr;
    m_readExpanded = ReadOptional<CZQStringList>(buffer);
    return 0;
}

CMOXRequestGetRepositoryTreeResp::CMOXRequestGetRepositoryTreeResp()
    : CZQRequestResponse(CMOXRequestGetRepositoryTree::kType) {}

CMOXRequestGetRepositoryTreeResp::~CMOXRequestGetRepositoryTreeResp() = default;

bool CMOXRequestGetRepositoryTreeResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_tree.reset();
    m_treeTimestamp.UnsetDateTime();
    return true;
}

int CMOXRequestGetRepositoryTreeResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // Set before the first write, so that it is in force for the base fields as well as the tree.
    buffer.SetBlockSize(4096);
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_tree ? 1 : 0);
    if (m_tree) m_tree->WriteToReqBuffer(buffer);
    // The timestamp has no presence byte: it follows even when no tree is sent, and the reader
    // expects it there.
    m_treeTimestamp.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetRepositoryTreeResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_tree.reset();
    if (ZQReadU8(buffer)) {
        m_tree.reset(new CMOXRepositoryTreeObj());
        m_tree->ReadFromReqBuffer(buffer);
    }
    m_treeTimestamp.ReadFromReqBuffer(buffer);
    return 0;
}
