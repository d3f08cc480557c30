#include "records/CMOXDiffMergeSettings.h"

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
