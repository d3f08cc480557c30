#include "records/CMOXFindInFilesUnprocessedMatch.h"

#include "foundation/wire/CZQReqBuffer.h"

CMOXFindInFilesUnprocessedMatch::~CMOXFindInFilesUnprocessedMatch() = default;

bool CMOXFindInFilesUnprocessedMatch::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_relevance);
    buffer += static_cast<unsigned int>(m_branchFileId);
    buffer += static_cast<unsigned int>(m_version);
    buffer += static_cast<unsigned char>(m_processed);
    return true;
}

bool CMOXFindInFilesUnprocessedMatch::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int relevance = -1;
    unsigned int id = 0, version = 0;
    unsigned char processed = 0;
    if (!buffer.GetDetail(&relevance) || !buffer.GetDetail(&id) || !buffer.GetDetail(&version) ||
        !buffer.GetDetail(&processed))
        return false;
    m_relevance = relevance;
    m_branchFileId = id;
    m_version = version;
    m_processed = processed;
    return true;
}

CMOXFindInFilesUnprocessedMatch* CMOXFindInFilesUnprocessedMatch::Clone() const {
    auto* copy = new CMOXFindInFilesUnprocessedMatch();
    copy->CopyFrom(*this);
    return copy;
}

void CMOXFindInFilesUnprocessedMatch::CopyFrom(const CMOXFindInFilesUnprocessedMatch& other) {
    if (&other == this) return;
    CZQReqBuffer buffer;
    other.WriteMembersToReqBuffer(buffer);
    buffer.ResetCursor();
    ReadMembersFromReqBuffer(buffer);
}

CMOXFindInFilesUnprocessedMatchList::~CMOXFindInFilesUnprocessedMatchList() = default;

bool CMOXFindInFilesUnprocessedMatchList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    return MOXWire::WriteEachItem(buffer, *this,
                                  &CMOXFindInFilesUnprocessedMatchList::FetchMOXFindInFilesUnprocessedMatchAt);
}

bool CMOXFindInFilesUnprocessedMatchList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    return ReadRows(buffer, static_cast<uint32_t>(count), kWireSize);
}

void CMOXFindInFilesUnprocessedMatchList::CopyFrom(const CMOXFindInFilesUnprocessedMatchList& other) {
    if (&other == this) return;
    DeleteRows();
    CZQReqBuffer buffer(150 * (other.GetCount() + 1), 1024);
    other.WriteToReqBuffer(buffer);
    buffer.ResetCursor();
    ReadFromReqBuffer(buffer);
}

CMOXFindInFilesUnprocessedMatchList* CMOXFindInFilesUnprocessedMatchList::Clone() const {
    auto* copy = new CMOXFindInFilesUnprocessedMatchList();
    copy->CopyFrom(*this);
    return copy;
}

namespace {

uint32_t IdIn(const void* slot) {
    const auto* match = *static_cast<const CMOXFindInFilesUnprocessedMatch* const*>(slot);
    return match ? match->m_branchFileId : 0u;
}

int32_t Order(uint32_t a, uint32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

}  // namespace

int32_t CMOXFindInFilesUnprocessedMatchListComparator::Compare(const void* a, const void* b, uint32_t,
                                                               uint32_t) const {
    return Order(IdIn(a), IdIn(b));
}

bool CMOXFindInFilesUnprocessedMatchListComparator::IsEqualTo(const void* a, const void* b, uint32_t,
                                                              uint32_t) const {
    return IdIn(a) == IdIn(b);
}

int32_t CMOXFindInFilesUnprocessedMatchListComparator::CompareToKey(const void* item, uint32_t,
                                                                    const void* key) const {
    return Order(IdIn(item), *static_cast<const uint32_t*>(key));
}

bool CMOXFindInFilesUnprocessedMatchListComparator::IsEqualToKey(const void* item, uint32_t, const void* key) const {
    return IdIn(item) == *static_cast<const uint32_t*>(key);
}

void CMOXFindInFilesUnprocessedMatchList::SortOnBranchFileID() {
    SetIsSorted(false);
    SetComparator(new CMOXFindInFilesUnprocessedMatchListComparator());
    Sort();
}

CMOXFindInFilesUnprocessedMatch* CMOXFindInFilesUnprocessedMatchList::FindByBranchFileID(uint32_t id) const {
    if (dynamic_cast<const CMOXFindInFilesUnprocessedMatchListComparator*>(GetComparator())) {
        const uint32_t index = FetchIndexOfKey(&id);
        return index == index_Bad ? nullptr : RowAt(index);
    }
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (auto* m = RowAt(i); m && m->m_branchFileId == id) return m;
    return nullptr;
}
