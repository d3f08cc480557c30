#include "records/CMOXToolTipShowOptions.h"

#include <memory>
#include <initializer_list>

#include <string>

#include "records/MOXRequiredRows.h"
#include "records/MOXWireLists.h"
#include "foundation/files/CZQRegistry.h"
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

template <int N>
bool MOXFlagRecord<N>::ReadFlagsFromRegistry(const CZQRegistry& registry, const char* const (&keys)[N]) {
    CZQString value;
    for (int i = 0; i < N; ++i)
        if (registry.GetProperty(keys[i], value, 0)) m_flags[i] = value == "true";
    return true;
}

template <int N>
bool MOXFlagRecord<N>::WriteFlagsToRegistry(CZQRegistry& registry, const char* const (&keys)[N]) const {
    bool stored = true;
    for (int i = 0; i < N; ++i) stored = registry.SetProperty(keys[i], m_flags[i] ? "true" : "false", 0) && stored;
    return stored;
}

template class MOXFlagRecord<11>;
template class MOXFlagRecord<12>;

CMOXToolTipShowOptions::CMOXToolTipShowOptions() { Reset(); }

void CMOXToolTipShowOptions::Reset() {
    for (bool& flag : m_flags) flag = false;
    for (int i : {kShow, kFilename, kRepository, kVersion, kStatus, kLastCheckIn, kLockedBy}) m_flags[i] = true;
}

CMOXToolTipShowOptions::~CMOXToolTipShowOptions() = default;

const char* const CMOXToolTipShowOptions::kKeys[11] = {
    "ToolTipsShow",          "ToolTipsShowFilename",  "ToolTipsShowRepository",       "ToolTipsShowVersion",
    "ToolTipsShowStatus",    "ToolTipsShowSize",      "ToolTipsShowType",             "ToolTipsShowLastCheckIn",
    "ToolTipsShowLockedBy",  "ToolTipsShowCheckOutLocation", "ToolTipsShowLastModified"};

bool CMOXToolTipShowOptions::ReadFromRegistry(const CZQRegistry& registry) {
    Reset();
    return ReadFlagsFromRegistry(registry, kKeys);
}

CMOXThumbnailTextShowOptions::CMOXThumbnailTextShowOptions() { Reset(); }

void CMOXThumbnailTextShowOptions::Reset() {
    for (bool& flag : m_flags) flag = false;
    for (int i : {kIcon, kFilename, kDimensions, kVersion, kStatus}) m_flags[i] = true;
}

CMOXThumbnailTextShowOptions::~CMOXThumbnailTextShowOptions() = default;

const char* const CMOXThumbnailTextShowOptions::kKeys[12] = {
    "ThumbnailTextShowIcon",      "ThumbnailTextShowFilename",        "ThumbnailTextShowRepository",
    "ThumbnailTextShowDimensions", "ThumbnailTextShowVersion",        "ThumbnailTextShowStatus",
    "ThumbnailTextShowSize",      "ThumbnailTextShowType",            "ThumbnailTextShowLastCheckIn",
    "ThumbnailTextShowLockedBy",  "ThumbnailTextShowCheckOutLocation", "ThumbnailTextShowLastModified"};

bool CMOXThumbnailTextShowOptions::ReadFromRegistry(const CZQRegistry& registry) {
    Reset();
    return ReadFlagsFromRegistry(registry, kKeys);
}

int CMOXThumbnailTextShowOptions::NumberOfTextLines() const {
    int lines = 0;
    for (int i = kFilename; i < kCount; ++i)
        if (m_flags[i]) ++lines;
    return lines;
}

CMOXPluginDirectory::CMOXPluginDirectory(const CMOXPluginDirectory& other)
    : m_path(other.m_path),
      m_required(other.m_required),
      m_attached(other.m_attached ? std::make_unique<CMOXPluginDirectory>(*other.m_attached) : nullptr) {}

CMOXPluginDirectory& CMOXPluginDirectory::operator=(const CMOXPluginDirectory& other) {
    if (&other == this) return *this;
    CopyDataFrom(other);
    m_required = other.m_required;
    m_attached.reset(other.m_attached ? new CMOXPluginDirectory(*other.m_attached) : nullptr);
    return *this;
}

CMOXPluginDirectory::~CMOXPluginDirectory() = default;

bool CMOXPluginDirectory::BackupOurDataToAttachedObject() { return MOXBackupRow(*this); }

bool CMOXPluginDirectory::ForceBackupOurDataToAttachedObject() { return MOXForceBackupRow(*this); }

bool CMOXPluginDirectory::RestoreOurDataOverRequiredFromAttachedObject() { return MOXRestoreRow(*this); }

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
        // Appended (owned) before the read: a strict buffer throws from
        // inside a path the bytes cut short.
        auto* d = new CMOXPluginDirectory();
        AppendRow(d);
        ok = buffer.GetDetail(d->m_path) && ok;
    }
    return ok;
}

void CMOXPluginDirectoryList::CopyFrom(const CMOXPluginDirectoryList& other) {
    CopyRowsFrom(other);
}

bool CMOXPluginDirectoryList::ReadFromRegistry(const CZQRegistry& registry) {
    DeleteRows();
    CZQString value;
    if (!registry.GetProperty("PluginDirectories", value, 0)) return true;
    const std::string text(value.GetSafeStringPtr(), value.GetLength());
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) AppendRow(new CMOXPluginDirectory(CZQString::fromUTF8(text.substr(start, end - start).c_str())));
        start = end + 1;
    }
    return true;
}

bool CMOXPluginDirectoryList::WriteToRegistry(CZQRegistry& registry) const {
    std::string text;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXPluginDirectory* d = RowAt(i)) text += std::string(d->m_path.GetSafeStringPtr(), d->m_path.GetLength()) + ";";
    return registry.SetProperty("PluginDirectories", text.c_str(), 0);
}

CMOXPluginDirectoryList* CMOXPluginDirectoryList::ExtractRequiredOptionsFromList() {
    return MOXExtractRequiredRows(*this);
}

void CMOXPluginDirectoryList::ApplyDefaultSettingsList(const CMOXPluginDirectoryList* defaults, bool required) {
    for (uint32_t d = 1; defaults && d <= defaults->GetCount(); ++d) {
        const CMOXPluginDirectory* given = defaults->RowAt(d);
        if (!given) continue;
        CMOXPluginDirectory* found = FindPluginDirectoryNonConst(given->m_path);
        if (!found) AppendRow(found = new CMOXPluginDirectory(given->m_path));
        found->m_required = required;
    }
}

void CMOXPluginDirectoryList::ForceBackupRequiredOptions() { MOXForceBackupRequiredRows(*this); }
