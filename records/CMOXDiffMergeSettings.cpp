#include "records/CMOXDiffMergeSettings.h"

#include "foundation/files/CZQRegistry.h"
#include "records/MOXSettingsRows.h"

#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

CMOXDiffMergeSettings::~CMOXDiffMergeSettings() = default;

bool CMOXDiffMergeSettings::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_fileExtensions;
    buffer += m_isDiff;
    buffer += static_cast<short>(m_twoWayType);
    buffer += m_twoWayApp;
    buffer += static_cast<short>(m_threeWayType);
    buffer += m_threeWayApp;
    return true;
}

bool CMOXDiffMergeSettings::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(m_fileExtensions);
    ok = buffer.GetDetail(&m_isDiff) && ok;
    short two = 0, three = 0;
    ok = buffer.GetDetail(&two) && ok;
    ok = buffer.GetDetail(m_twoWayApp) && ok;
    ok = buffer.GetDetail(&three) && ok;
    ok = buffer.GetDetail(m_threeWayApp) && ok;
    m_twoWayType = two;
    m_threeWayType = three;
    return ok;
}

CMOXDiffMergeSettingsList::~CMOXDiffMergeSettingsList() = default;

uint32_t CMOXDiffMergeSettingsList::FindIndexOfSettingsByFileTypeAndDiffMerge(const CZQString& fileTypes,
                                                                             bool isDiff, bool ignoreCase) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXDiffMergeSettings* row = RowAt(i);
        if (row != nullptr && row->m_isDiff == isDiff && row->m_fileExtensions.Compare(fileTypes, ignoreCase) == 0)
            return i;
    }
    return 0;
}

void CMOXDiffMergeSettingsList::PopulateDefaultValues() {
    struct CatchAll {
        const char* name;
        bool isDiff;
        int32_t two, three;
    };
    static const CatchAll kRows[] = {
        {"All other text files", true, 3, 1},    {"All other text files", false, 3, 3},
        {"All other binary files", true, 2, 1},  {"All other binary files", false, 1, 1},
        {"All other graphic files", true, 4, 1}, {"All other graphic files", false, 1, 1},
    };
    bool present[6];
    for (int i = 0; i < 6; ++i)
        present[i] = FindIndexOfSettingsByFileTypeAndDiffMerge(CZQString(kRows[i].name), kRows[i].isDiff, true) != 0;
    for (int i = 0; i < 6; ++i)
        if (!present[i])
            AppendRow(new CMOXDiffMergeSettings(CZQString(kRows[i].name), kRows[i].isDiff, kRows[i].two, kRows[i].three));
}

bool CMOXDiffMergeSettingsList::WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool onlyConfigured) const {
    WriteRowsWhere(buffer, [onlyConfigured](const CMOXDiffMergeSettings& row) {
        return !onlyConfigured || row.m_twoWayType != CMOXDiffMergeSettings::kNotSet ||
               row.m_threeWayType != CMOXDiffMergeSettings::kNotSet;
    });
    return true;
}

bool CMOXDiffMergeSettingsList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    DeleteRows();
    int count = 0;
    bool ok = buffer.GetDetail(&count);
    if (count < 1) return ok;
    return ReadRows(buffer, static_cast<uint32_t>(count), kMinRowWireSize) && ok;
}

void CMOXDiffMergeSettingsList::CopyFrom(const CMOXDiffMergeSettingsList& other) {
    CopyRowsFrom(other);
}

namespace {

const char kTextFiles[] = "All other text files";
const char kBinaryFiles[] = "All other binary files";
const char kGraphicFiles[] = "All other graphic files";

}  // namespace

bool CMOXDiffMergeSettings::IsCatchAll(const char* name) const { return m_fileExtensions.Compare(name, true) == 0; }

bool CMOXDiffMergeSettings::IsAnyCatchAll() const {
    return IsCatchAll(kTextFiles) || IsCatchAll(kBinaryFiles) || IsCatchAll(kGraphicFiles);
}

bool CMOXDiffMergeSettings::ReadFromRegistry(const CZQRegistry& registry, int n) {
    CZQString value;
    int found = 0;
    auto read = [&](const char* name) {
        const bool present = registry.GetProperty(MOXRowKey(name, n).GetSafeStringPtr(), value, 0);
        found += present ? 1 : 0;
        return present;
    };
    if (read("DiffMerge_Files")) m_fileExtensions = value;
    if (read("DiffMerge_Diff")) m_isDiff = value == "true";
    if (read("DiffMerge_2WayType")) m_twoWayType = static_cast<int32_t>(MOXDecimal(value));
    if (read("DiffMerge_2WayApp")) m_twoWayApp = value;
    if (read("DiffMerge_3WayType")) m_threeWayType = static_cast<int32_t>(MOXDecimal(value));
    if (read("DiffMerge_3WayApp")) m_threeWayApp = value;
    return found == 6;
}

bool CMOXDiffMergeSettings::WriteToRegistry(CZQRegistry& registry, int n, bool& written) const {
    written = false;
    const bool wholly = m_isDiff ? m_twoWayRequired : (m_twoWayRequired && m_threeWayRequired);
    if (!m_attached && wholly) return true;
    written = true;
    if (m_twoWayRequired && !m_attached) {
        written = false;
        return false;
    }
    bool stored = true;
    auto set = [&](const char* name, const CZQString& value) {
        stored = registry.SetProperty(MOXRowKey(name, n).GetSafeStringPtr(), value.GetSafeStringPtr(), 0) && stored;
    };
    const CMOXDiffMergeSettings& twoWay = m_twoWayRequired ? *m_attached : *this;
    set("DiffMerge_Files", twoWay.m_fileExtensions);
    set("DiffMerge_Diff", CZQString(twoWay.m_isDiff ? "true" : "false"));
    set("DiffMerge_2WayType", CZQString::fromInt64(twoWay.m_twoWayType));
    set("DiffMerge_2WayApp", twoWay.m_twoWayApp);
    const CMOXDiffMergeSettings* threeWay = m_threeWayRequired ? m_attached.get() : this;
    set("DiffMerge_3WayType", CZQString::fromInt64(threeWay ? threeWay->m_threeWayType : kNotSet));
    set("DiffMerge_3WayApp", threeWay ? threeWay->m_threeWayApp : CZQString());
    return stored;
}

CMOXDiffMergeSettings::CMOXDiffMergeSettings(const CMOXDiffMergeSettings& other) { *this = other; }

CMOXDiffMergeSettings& CMOXDiffMergeSettings::operator=(const CMOXDiffMergeSettings& other) {
    if (&other == this) return *this;
    m_fileExtensions = other.m_fileExtensions;
    m_isDiff = other.m_isDiff;
    m_twoWayType = other.m_twoWayType;
    m_twoWayApp = other.m_twoWayApp;
    m_threeWayType = other.m_threeWayType;
    m_threeWayApp = other.m_threeWayApp;
    m_twoWayRequired = other.m_twoWayRequired;
    m_threeWayRequired = other.m_threeWayRequired;
    m_attached.reset(other.m_attached ? new CMOXDiffMergeSettings(*other.m_attached) : nullptr);
    return *this;
}

bool CMOXDiffMergeSettings::BackupOurDataToAttachedObject() {
    if (m_attached || IsRequired()) return false;
    m_attached = std::make_unique<CMOXDiffMergeSettings>(*this);
    return true;
}

bool CMOXDiffMergeSettings::ForceBackupOurDataToAttachedObject() {
    m_attached.reset();
    auto copy = std::make_unique<CMOXDiffMergeSettings>(*this);
    copy->m_twoWayRequired = copy->m_threeWayRequired = false;
    m_attached = std::move(copy);
    return true;
}

bool CMOXDiffMergeSettings::RestoreOurDataOverRequiredFromAttachedObject() {
    if (!m_attached) return false;
    std::unique_ptr<CMOXDiffMergeSettings> kept = std::move(m_attached);
    m_fileExtensions = kept->m_fileExtensions;
    m_isDiff = kept->m_isDiff;
    if (m_twoWayRequired) {
        m_twoWayType = kept->m_twoWayType;
        m_twoWayApp = kept->m_twoWayApp;
    }
    if (m_threeWayRequired) {
        m_threeWayType = kept->m_threeWayType;
        m_threeWayApp = kept->m_threeWayApp;
    }
    m_twoWayRequired = m_threeWayRequired = false;
    return true;
}

CMOXDiffMergeSettingsList* CMOXDiffMergeSettingsList::ExtractRequiredOptionsFromList() {
    if (GetCount() == 0) return nullptr;
    auto* required = new CMOXDiffMergeSettingsList;
    for (uint32_t i = 1; i <= GetCount();) {
        CMOXDiffMergeSettings* row = RowAt(i);
        if (!row || !row->IsRequired()) {
            ++i;
            continue;
        }
        RemoveItemsAt(1, i);
        if (!row->m_threeWayRequired) {
            row->m_threeWayType = CMOXDiffMergeSettings::kNotSet;
            row->m_threeWayApp = CZQString();
        }
        if (!row->m_twoWayRequired) {
            row->m_twoWayType = CMOXDiffMergeSettings::kNotSet;
            row->m_twoWayApp = CZQString();
        }
        required->AppendRow(row);
    }
    return required;
}

void CMOXDiffMergeSettingsList::ApplyDefaultSettingsList(const CMOXDiffMergeSettingsList* defaults, bool required) {
    for (uint32_t d = 1; defaults && d <= defaults->GetCount(); ++d) {
        const CMOXDiffMergeSettings* given = defaults->RowAt(d);
        if (!given || (given->m_twoWayType == CMOXDiffMergeSettings::kNotSet &&
                       given->m_threeWayType == CMOXDiffMergeSettings::kNotSet))
            continue;
        const bool twoWay = given->m_twoWayType != CMOXDiffMergeSettings::kNotSet;
        const bool threeWay = !given->m_isDiff && given->m_threeWayType != CMOXDiffMergeSettings::kNotSet;
        const uint32_t index = FindIndexOfSettingsByFileTypeAndDiffMerge(given->m_fileExtensions, given->m_isDiff, false);
        if (index == 0) {
            auto* copy = new CMOXDiffMergeSettings(*given);
            if (required) {
                copy->m_twoWayRequired = twoWay;
                copy->m_threeWayRequired = threeWay;
            }
            AppendRow(copy);
            continue;
        }
        CMOXDiffMergeSettings* found = RowAt(index);
        if (required) found->BackupOurDataToAttachedObject();
        if (twoWay) {
            found->m_twoWayType = given->m_twoWayType;
            found->m_twoWayApp = given->m_twoWayApp;
            found->m_twoWayRequired = required;
        }
        if (threeWay) {
            found->m_threeWayType = given->m_threeWayType;
            found->m_threeWayApp = given->m_threeWayApp;
            found->m_threeWayRequired = required;
        }
    }
}

void CMOXDiffMergeSettingsList::ForceBackupRequiredOptions() {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (CMOXDiffMergeSettings* row = RowAt(i); row && row->IsRequired()) row->ForceBackupOurDataToAttachedObject();
}

bool CMOXDiffMergeSettingsList::ReadFromRegistry(const CZQRegistry& registry) {
    DeleteRows();
    CZQString value;
    const uint32_t count =
        MOXRowCountToRead(registry, registry.GetProperty("DiffMerge_Count", value, 0) ? MOXDecimal(value) : 0);
    for (uint32_t n = 1; n <= count; ++n) {
        auto* row = new CMOXDiffMergeSettings;
        row->ReadFromRegistry(registry, static_cast<int>(n));
        AppendRow(row);
    }
    PopulateDefaultValues();
    return true;
}

bool CMOXDiffMergeSettingsList::WriteToRegistry(CZQRegistry& registry) const {
    return MOXWriteRowsToRegistry(*this, registry, "DiffMerge_Count");
}

const CMOXDiffMergeSettings* CMOXDiffMergeSettingsList::GetDiffMergeForFile(const CZQString& fileName, bool isDiff,
                                                                          bool isText, bool isGraphic) const {
    const CMOXDiffMergeSettings* fallback = nullptr;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXDiffMergeSettings* row = RowAt(i);
        if (!row || row->m_isDiff != isDiff) continue;
        if ((isText && row->IsCatchAll(kTextFiles)) || (isGraphic && row->IsCatchAll(kGraphicFiles)) ||
            (!isText && row->IsCatchAll(kBinaryFiles))) {
            fallback = row;
            continue;
        }
        if (row->IsAnyCatchAll()) continue;
        if (MOXFileNameHasExtension(fileName, row->m_fileExtensions)) return row;
    }
    return fallback;
}
