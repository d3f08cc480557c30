#include "records/CMOXContentDifference.h"

#include <memory>

#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

CMOXDifferenceBlock* CMOXDifferenceBlock::ConstructBlockOfType(int16_t type) {
    switch (type) {
    case kAdded: return new CMOXAddedBlock();
    case kModified: return new CMOXModifiedBlock();
    case kRemoved: return new CMOXRemovedBlock();
    default: return nullptr;
    }
}

bool CMOXDifferenceBlock::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int offset = -1, count = -1;
    bool ok = buffer.GetDetail(&offset);
    ok = buffer.GetDetail(&count) && ok;
    m_offset = offset;
    m_count = count;
    return ok;
}

void CMOXDifferenceBlock::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_offset);
    buffer += static_cast<int>(m_count);
}

bool CMOXModifiedBlock::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXDifferenceBlock::ReadMembersFromReqBuffer(buffer);
    int newLines = 0;
    ok = buffer.GetDetail(&newLines) && ok;
    m_newLines = newLines;
    return ok;
}

void CMOXModifiedBlock::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXDifferenceBlock::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<int>(m_newLines);
}

// ---------------------------------------------------------------------------

CMOXDifferenceList::~CMOXDifferenceList() { EmptyListAndDeleteContents(); }

CompareResult CMOXDifferenceList::Compare(void* a, void* b) const {
    return CompareLongIntegers(static_cast<CMOXDifferenceBlock*>(a)->GetOffset(),
                               static_cast<CMOXDifferenceBlock*>(b)->GetOffset());
}

bool CMOXDifferenceList::AddDifferenceBlock(CMOXDifferenceBlock* block) {
    if (!block) return false;
    Insert(block);
    return true;
}

CMOXDifferenceBlock* CMOXDifferenceList::FetchDifferenceBlockAt(uint32_t index) const {
    return ZQPtrAt<CMOXDifferenceBlock>(*this, index);
}

int32_t CMOXDifferenceList::GetLineCountOffset(int32_t line) const {
    int32_t shift = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXDifferenceBlock* b = FetchDifferenceBlockAt(i);
        const bool before =
            line < 0 || b->GetOffset() < line || (b->GetOffset() == line && b->InclusiveOffset());
        if (!before) break;
        shift += b->GetLineOffset();
    }
    return shift;
}

void CMOXDifferenceList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete FetchDifferenceBlockAt(i);
    RemoveItemsAt(GetCount(), 1);
}

bool CMOXDifferenceList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    if (!ZQCountFits(count, kMinEntryWireSize, buffer)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        short type = 0;
        if (!buffer.GetDetail(&type)) return false;
        std::unique_ptr<CMOXDifferenceBlock> block(CMOXDifferenceBlock::ConstructBlockOfType(type));
        if (!block) continue;
        if (!block->ReadMembersFromReqBuffer(buffer)) return false;
        Insert(block.release());
    }
    return true;
}

bool CMOXDifferenceList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXDifferenceBlock* b = FetchDifferenceBlockAt(i);
        buffer += static_cast<short>(b->GetBlockType());
        b->WriteMembersToReqBuffer(buffer);
    }
    return true;
}

// ---------------------------------------------------------------------------

CompareResult CMOXContentDifference::Compare(const CMOXContentDifference& a, const CMOXContentDifference& b) {
    const bool aScope = a.m_kind == kScope, bScope = b.m_kind == kScope;
    if (aScope != bScope) return aScope ? kCompareLess : kCompareGreater;
    CompareResult r = CompareULongIntegers(a.m_firstVersion, b.m_firstVersion);
    return r != kCompareEqual ? r : CompareULongIntegers(a.m_secondVersion, b.m_secondVersion);
}

bool CMOXContentDifference::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    short kind = 0;
    bool ok = buffer.GetDetail(&kind);
    m_kind = kind;
    ok = ok && m_blocks.ReadFromReqBuffer(buffer);
    unsigned int first = 0, second = 0;
    ok = ok && buffer.GetDetail(&first);
    ok = ok && buffer.GetDetail(&second);
    m_firstVersion = first;
    m_secondVersion = second;
    return ok;
}

bool CMOXContentDifference::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<short>(m_kind);
    m_blocks.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_firstVersion);
    buffer += static_cast<unsigned int>(m_secondVersion);
    return true;
}

// ---------------------------------------------------------------------------

CMOXContentDifferenceList::~CMOXContentDifferenceList() { EmptyListAndDeleteContents(); }

CompareResult CMOXContentDifferenceList::Compare(void* a, void* b) const {
    return CMOXContentDifference::Compare(*static_cast<CMOXContentDifference*>(a),
                                          *static_cast<CMOXContentDifference*>(b));
}

bool CMOXContentDifferenceList::AddContentDifference(CMOXContentDifference* record) {
    if (!record || GetItemIndex(record) != 0) return false;
    Insert(record);
    return true;
}

CMOXContentDifference* CMOXContentDifferenceList::FetchContentDifferenceAt(uint32_t index) const {
    return ZQPtrAt<CMOXContentDifference>(*this, index);
}

uint32_t CMOXContentDifferenceList::GetIgnoredBlockCount() const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (FetchContentDifferenceAt(i)->m_kind == CMOXContentDifference::kOutsideReview) ++n;
    return n;
}

CMOXContentDifference* CMOXContentDifferenceList::GetScopeDifference() const {
    CMOXContentDifference* first = FetchContentDifferenceAt(1);
    return first && first->m_kind == CMOXContentDifference::kScope ? first : nullptr;
}

bool CMOXContentDifferenceList::GetScopeVersions(uint32_t& first, uint32_t& second) const {
    const CMOXContentDifference* scope = GetScopeDifference();
    if (!scope) return false;
    first = scope->m_firstVersion;
    second = scope->m_secondVersion;
    return true;
}

void CMOXContentDifferenceList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete FetchContentDifferenceAt(i);
    RemoveItemsAt(GetCount(), 1);
}

bool CMOXContentDifferenceList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    if (!ZQCountFits(count, CMOXContentDifference::kMinWireSize, buffer)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<CMOXContentDifference>();
        if (!record->ReadMembersFromReqBuffer(buffer)) return false;
        if (AddContentDifference(record.get())) record.release();
    }
    return true;
}

bool CMOXContentDifferenceList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) FetchContentDifferenceAt(i)->WriteMembersToReqBuffer(buffer);
    return true;
}
