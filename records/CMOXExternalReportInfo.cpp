/*
 * Carries report descriptors, five strings each, between a request buffer and an owning list. The
 * list reads by emptying itself, bounding the count and inserting one descriptor at a time. Copies
 * go through the MOXRecordCopy helpers, and Clone builds on CopyFrom.
 */
#include "records/CMOXExternalReportInfo.h"

#include <memory>

#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

CMOXExternalReportInfo::CMOXExternalReportInfo() = default;

CMOXExternalReportInfo::CMOXExternalReportInfo(const CZQString& name, const CZQString& text2, const CZQString& text3,
                                               const CZQString& text4, const CZQString& title)
    : m_name(name), m_text2(text2), m_text3(text3), m_text4(text4), m_title(title) {}

CMOXExternalReportInfo::~CMOXExternalReportInfo() = default;

bool CMOXExternalReportInfo::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_name;
    buffer += m_text2;
    buffer += m_text3;
    buffer += m_text4;
    buffer += m_title;
    return true;
}

bool CMOXExternalReportInfo::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(m_name);
    // GetDetail stands to the left of && so that it runs even after an earlier failure; ok only
    // remembers that one happened.
    ok = buffer.GetDetail(m_text2) && ok;
    ok = buffer.GetDetail(m_text3) && ok;
    ok = buffer.GetDetail(m_text4) && ok;
    ok = buffer.GetDetail(m_title) && ok;
    return ok;
}

void CMOXExternalReportInfo::CopyFrom(const CMOXExternalReportInfo& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this);
}

CMOXExternalReportInfoList::CMOXExternalReportInfoList() = default;
// The base list holds untyped pointers, so the descriptors have to be deleted here, where their
// type is known.
CMOXExternalReportInfoList::~CMOXExternalReportInfoList() { EmptyListAndDeleteContents(); }

CompareResult CMOXExternalReportInfoList::Compare(void*, void*) const { return kCompareEqual; }

void CMOXExternalReportInfoList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete static_cast<CMOXExternalReportInfo*>(At(i));
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

bool CMOXExternalReportInfoList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    // Null slots are not written, so they must not be counted either: three slots with one null
    // give a count of 2 and two descriptors. A count of 3 would make the reader take the bytes
    // that follow for a descriptor.
    uint32_t present = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i)
        if (At(i) != nullptr) ++present;
    buffer += static_cast<unsigned int>(present);
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXExternalReportInfo* r = FetchAt(i);
        if (r != nullptr) r->WriteMembersToReqBuffer(buffer);
    }
    return true;
}

bool CMOXExternalReportInfoList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // Five strings of at least 4 bytes each make 20 bytes the smallest descriptor. If the bound
    // lowers a count of 10 to 2, two descriptors are read and kept, and the final comparison
    // returns false.
    uint32_t n = MOXWire::BoundCount(buffer, count, 5 * 4);
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto r = std::make_unique<CMOXExternalReportInfo>();
        // A descriptor cut short is freed by its unique_ptr; those inserted before it stay in the
        // list.
        if (!r->ReadMembersFromReqBuffer(buffer)) return false;
        Insert(r.release());
    }
    return n == count;
}

void CMOXExternalReportInfoList::CopyFrom(const CMOXExternalReportInfoList& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyWhole(other, *this);
}

CMOXExternalReportInfoList* CMOXExternalReportInfoList::Clone() const {
    auto copy = std::make_unique<CMOXExternalReportInfoList>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXExternalReportInfoList::BuildFromService(const CZQString&) {}
