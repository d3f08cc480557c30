#include "records/CMOXViewEditSettings.h"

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
