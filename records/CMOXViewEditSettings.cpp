#include "records/CMOXViewEditSettings.h"

#include "foundation/files/CZQRegistry.h"
#include "records/MOXSettingsRows.h"

#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

CMOXViewEditSettings::~CMOXViewEditSettings() = default;

bool CMOXViewEditSettings::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_fileTypes;
    buffer += m_viewer;
    buffer += static_cast<short>(m_choice);
    buffer += m_selected;
    return true;
}

bool CMOXViewEditSettings::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(m_fileTypes);
    ok = buffer.GetDetail(&m_viewer) && ok;
    short choice = 0;
    ok = buffer.GetDetail(&choice) && ok;
    m_choice = choice;
    return buffer.GetDetail(m_selected) && ok;
}

CMOXViewEditSettingsList::~CMOXViewEditSettingsList() = default;

uint32_t CMOXViewEditSettingsList::FindIndexOfSettingsByFileTypeAndViewEditSetting(const CZQString& fileTypes,
                                                                                   bool viewer,
                                                                                   bool ignoreCase) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXViewEditSettings* row = RowAt(i);
        if (row != nullptr && row->m_viewer == viewer && row->m_fileTypes.Compare(fileTypes, ignoreCase) == 0) return i;
    }
    return 0;
}

void CMOXViewEditSettingsList::PopulateDefaultValues() {
    struct CatchAll {
        const char* name;
        bool viewer;
        int32_t choice;
    };
    static const CatchAll kRows[] = {
        {"All other text files", true, CMOXViewEditSettings::kInternal},
        {"All other text files", false, CMOXViewEditSettings::kInternal},
        {"All other binary files", true, CMOXViewEditSettings::kAssociated},
        {"All other binary files", false, CMOXViewEditSettings::kAssociated},
        {"All other graphic files", true, CMOXViewEditSettings::kInternal},
    };
    bool present[5];
    for (int i = 0; i < 5; ++i)
        present[i] = FindIndexOfSettingsByFileTypeAndViewEditSetting(CZQString(kRows[i].name), kRows[i].viewer, true) != 0;
    for (int i = 0; i < 5; ++i)
        if (!present[i]) AppendRow(new CMOXViewEditSettings(CZQString(kRows[i].name), kRows[i].viewer, kRows[i].choice));
}

bool CMOXViewEditSettingsList::WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool omitNoDefault) const {
    WriteRowsWhere(buffer, [omitNoDefault](const CMOXViewEditSettings& row) {
        return !(omitNoDefault && row.m_choice == CMOXViewEditSettings::kNoDefault);
    });
    return true;
}

bool CMOXViewEditSettingsList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    DeleteRows();
    unsigned int count = 0;
    bool ok = buffer.GetDetail(&count);
    return ReadRows(buffer, count, kMinRowWireSize) && ok;
}

void CMOXViewEditSettingsList::CopyFrom(const CMOXViewEditSettingsList& other) {
    CopyRowsFrom(other);
}

namespace {

const char kTextFiles[] = "All other text files";
const char kBinaryFiles[] = "All other binary files";
const char kGraphicFiles[] = "All other graphic files";

// The rows older settings files keep under single keys.
struct OlderRow {
    const char* name;
    bool viewer;
    const char* choiceKey;
    const char* selectedKey;
};
const OlderRow kOlderRows[] = {
    {kTextFiles, true, "UtilViewerText", "UtilSelectedViewerText"},
    {kTextFiles, false, "UtilEditorText", "UtilSelectedEditorText"},
    {kBinaryFiles, true, "UtilViewerBinary", "UtilSelectedViewerBinary"},
    {kBinaryFiles, false, "UtilEditorBinary", "UtilSelectedEditorBinary"},
};

}  // namespace

bool CMOXViewEditSettings::ReadFromRegistry(const CZQRegistry& registry, int n) {
    CZQString value;
    int found = 0;
    if (MOXRowValue(registry, "ViewEdit_Files", n, value)) ++found, m_fileTypes = value;
    if (MOXRowValue(registry, "ViewEdit_Viewer", n, value)) ++found, m_viewer = value == "true";
    if (MOXRowValue(registry, "ViewEdit_With", n, value)) ++found, m_choice = static_cast<int32_t>(MOXDecimal(value));
    if (MOXRowValue(registry, "ViewEdit_Selected", n, value)) ++found, m_selected = value;
    return found == 4;
}

bool CMOXViewEditSettings::WriteToRegistry(CZQRegistry& registry, int n, bool& written) const {
    written = true;
    bool stored = registry.SetProperty(MOXRowKey("ViewEdit_Files", n).GetSafeStringPtr(), m_fileTypes.GetSafeStringPtr(), 0);
    stored = registry.SetProperty(MOXRowKey("ViewEdit_Viewer", n).GetSafeStringPtr(), m_viewer ? "true" : "false", 0) &&
             stored;
    stored = registry.SetProperty(MOXRowKey("ViewEdit_With", n).GetSafeStringPtr(),
                                  CZQString::fromInt64(m_choice).GetSafeStringPtr(), 0) &&
             stored;
    return registry.SetProperty(MOXRowKey("ViewEdit_Selected", n).GetSafeStringPtr(), m_selected.GetSafeStringPtr(), 0) &&
           stored;
}

bool CMOXViewEditSettingsList::ReadFromRegistry(const CZQRegistry& registry) {
    DeleteRows();
    CZQString value;
    const uint32_t count =
        MOXRowCountToRead(registry, registry.GetProperty("ViewEdit_Count", value, 0) ? MOXDecimal(value) : 0);
    for (uint32_t n = 1; n <= count; ++n) {
        auto* row = new CMOXViewEditSettings;
        row->ReadFromRegistry(registry, static_cast<int>(n));
        AppendRow(row);
    }
    for (const OlderRow& older : kOlderRows) {
        if (FindIndexOfSettingsByFileTypeAndViewEditSetting(CZQString(older.name), older.viewer, true) != 0) continue;
        if (!registry.GetProperty(older.choiceKey, value, 0)) continue;
        auto* row = new CMOXViewEditSettings(CZQString(older.name), older.viewer, static_cast<int32_t>(MOXDecimal(value)));
        if (registry.GetProperty(older.selectedKey, value, 0)) row->m_selected = value;
        AppendRow(row);
    }
    PopulateDefaultValues();
    return true;
}

bool CMOXViewEditSettingsList::WriteToRegistry(CZQRegistry& registry) const {
    return MOXWriteRowsToRegistry(*this, registry, "ViewEdit_Count");
}

const CMOXViewEditSettings* CMOXViewEditSettingsList::GetViewEditForFile(const CZQString& fileName, bool viewer,
                                                                        bool isText, bool isGraphic) const {
    const CMOXViewEditSettings* fallback = nullptr;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXViewEditSettings* row = RowAt(i);
        if (!row || row->m_viewer != viewer) continue;
        if ((isText && row->IsCatchAll(kTextFiles)) || (isGraphic && row->IsCatchAll(kGraphicFiles))) {
            fallback = row;
            continue;
        }
        if (row->IsCatchAll(kBinaryFiles)) {
            if (!fallback) fallback = row;
            continue;
        }
        if (row->IsCatchAll(kTextFiles) || row->IsCatchAll(kGraphicFiles)) continue;
        if (MOXFileNameHasExtension(fileName, row->m_fileTypes)) return row;
    }
    return fallback;
}
