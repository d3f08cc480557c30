#include "records/CMOXDefaultUserOptions.h"

#include "foundation/wire/CZQReqBuffer.h"

CMOXDefaultUserOptions::CMOXDefaultUserOptions(bool populate) : CMOXBaseUserOptions(populate) {
    if (!populate) return;
    if (GetContextMenuItems() == nullptr) SetContextMenuItems(new CMOXContextMenuItems());
    CMOXDefaultUserOptions::PopulateDefaultValues();
}

CMOXDefaultUserOptions::~CMOXDefaultUserOptions() = default;

void CMOXDefaultUserOptions::PopulateDefaultValues() {
    CMOXExtensionFilterList& filters = GetExtensionFiltersNonConst();
    uint32_t i = 1;
    while (i <= filters.GetCount()) {
        CMOXExtensionFilter* f = filters.FetchFilterAtNonConst(i);
        if (f != nullptr && (f->m_description == "Library Files" || f->m_description == "Executable Files")) {
            filters.RemoveFilterAt(i);
            continue;
        }
        if (f != nullptr && f->m_description == "All Files") f->m_fileExtensions = "*";
        ++i;
    }
    for (int32_t& p : m_policies) p = kUserOptionNoDefault;
}

bool CMOXDefaultUserOptions::WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool omitNoDefault) const {
    CMOXBaseUserOptions::WriteMembersToReqBuffer(buffer, omitNoDefault);
    for (int32_t p : m_policies) buffer += static_cast<short>(p);
    return true;
}

bool CMOXDefaultUserOptions::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXBaseUserOptions::ReadMembersFromReqBuffer(buffer);
    for (int32_t& p : m_policies) {
        short v = 0;
        ok = buffer.GetDetail(&v) && ok;
        p = v;
    }
    return ok;
}

void CMOXDefaultUserOptions::CopyFrom(const CMOXDefaultUserOptions& other, bool omitNoDefault) {
    if (&other == this) return;
    CZQReqBuffer scratch;
    other.WriteMembersToReqBuffer(scratch, omitNoDefault);
    scratch.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadMembersFromReqBuffer(scratch);
}

bool CMOXDefaultUserOptions::ExistsAnyRequiredOption() const {
    for (int32_t p : m_policies)
        if (p == kUserOptionRequired) return true;
    return false;
}
