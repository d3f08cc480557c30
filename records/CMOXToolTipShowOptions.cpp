#include "records/CMOXToolTipShowOptions.h"

#include <initializer_list>

#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

template <int N>
bool MOXFlagRecord<N>::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    for (bool f : m_flags) buffer += f;
    return true;
}

template <int N>
bool MOXFlagRecord<N>::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = true;
    for (bool& f : m_flags) ok = buffer.GetDetail(&f) && ok;
    return ok;
}

template class MOXFlagRecord<11>;
template class MOXFlagRecord<12>;

CMOXToolTipShowOptions::CMOXToolTipShowOptions() {
    for (int i : {kShow, kFilename, kRepository, kVersion, kStatus, kLastCheckIn, kLockedBy}) m_flags[i] = true;
}

CMOXToolTipShowOptions::~CMOXToolTipShowOptions() = default;

CMOXThumbnailTextShowOptions::CMOXThumbnailTextShowOptions() {
    for (int i : {kIcon, kFilename, kDimensions, kVersion, kStatus}) m_flags[i] = true;
}

CMOXThumbnailTextShowOptions::~CMOXThumbnailTextShowOptions() = default;

CMOXPluginDirectory::~CMOXPluginDirectory() = default;

CMOXPluginDirectoryList::~CMOXPluginDirectoryList() = default;

CMOXPluginDirectory* CMOXPluginDirectoryList::FindPluginDirectoryNonConst(const CZQString& path) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXPluginDirectory* d = RowAt(i);
        if (d != nullptr && d->m_path.Compare(path, false) == 0) return d;
    }
    return nullptr;
}

bool CMOXPluginDirectoryList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    uint32_t count = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (RowAt(i) != nullptr) ++count;
    buffer += static_cast<unsigned int>(count);
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXPluginDirectory* d = RowAt(i)) buffer += d->m_path;
    return true;
}

bool CMOXPluginDirectoryList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    DeleteRows();
    unsigned int count = 0;
    bool ok = buffer.GetDetail(&count);
    const uint32_t fit = MOXWire::BoundCount(buffer, count, MOXWire::kStringMin);
    if (fit < count) ok = false;
    EnsureSpaceForAdditionalItems(fit);
    for (uint32_t i = 0; i < fit; ++i) {
        auto* d = new CMOXPluginDirectory();
        ok = buffer.GetDetail(d->m_path) && ok;
        AppendRow(d);
    }
    return ok;
}

void CMOXPluginDirectoryList::CopyFrom(const CMOXPluginDirectoryList& other) {
    CopyRowsFrom(other);
}
