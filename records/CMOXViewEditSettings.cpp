/*
 * Keeps the rows that say which application views or edits each kind of file, and moves them
 * between memory, the request buffer and the registry. A row is identified by its file types
 * together with its viewer flag, and the list searches on that pair before it adds defaults,
 * merges a defaults list or takes over older registry keys. While a row is required, a second row
 * attached to it holds the user's own data. GetViewEditForFile puts the rows to use, preferring an
 * extension match to any catch-all row.
 */
#include "records/CMOXViewEditSettings.h"

#include "foundation/files/CZQRegistry.h"
#include "records/MOXRequiredRows.h"
#include "records/MOXSettingsRows.h"

#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

CMOXViewEditSettings::~CMOXViewEditSettings() = default;

// The field order and widths must match ReadMembersFromReqBuffer. m_choice is 32 bits in memory
// but travels as a short; without the cast every later field would shift. The required flag and
// the kept row are not sent.
bool CMOXViewEditSettings::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_fileTypes;
    buffer += m_viewer;
    buffer += static_cast<short>(m_choice);
    buffer += m_selected;
    return true;
}

bool CMOXViewEditSettings::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(m_fileTypes);
    // The read stands to the left of && so that it still runs after an earlier field has failed.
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
    // Indexes start at 1, which leaves 0 free to mean not found.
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
    // Graphic files get a viewer row only, so editing a graphic file normally ends at the binary
    // editor row.
    static const CatchAll kRows[] = {
        {"All other text files", true, CMOXViewEditSettings::kInternal},
        {"All other text files", false, CMOXViewEditSettings::kInternal},
        {"All other binary files", true, CMOXViewEditSettings::kAssociated},
        {"All other binary files", false, CMOXViewEditSettings::kAssociated},
        {"All other graphic files", true, CMOXViewEditSettings::kInternal},
    };
    // The test ignores case and looks at the name and purpose only, so an existing row keeps its
    // own choice and a second call adds nothing. The size 5 here and in both loops must follow the
    // number of entries in kRows.
    bool present[5];
    for (int i = 0; i < 5; ++i)
        present[i] = FindIndexOfSettingsByFileTypeAndViewEditSetting(CZQString(kRows[i].name), kRows[i].viewer, true) != 0;
    for (int i = 0; i < 5; ++i)
        if (!present[i]) AppendRow(new CMOXViewEditSettings(CZQString(kRows[i].name), kRows[i].viewer, kRows[i].choice));
}

bool CMOXViewEditSettingsList::WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool omitNoDefault) const {
    // With omitNoDefault set, a row of choice 4 is dropped and choices 1 to 3 pass; without it
    // every row passes.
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

// A row is known as a catch-all only by this text in m_fileTypes, so the spelling must stay equal
// to that in PopulateDefaultValues.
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
    // The comma joins the count and the assignment into one statement under the if. A missing key
    // leaves the member as it was, which for a new row means viewer and kInternal.
    if (MOXRowValue(registry, "ViewEdit_Files", n, value)) ++found, m_fileTypes = value;
    if (MOXRowValue(registry, "ViewEdit_Viewer", n, value)) ++found, m_viewer = value == "true";
    if (MOXRowValue(registry, "ViewEdit_With", n, value)) ++found, m_choice = static_cast<int32_t>(MOXDecimal(value));
    if (MOXRowValue(registry, "ViewEdit_Selected", n, value)) ++found, m_selected = value;
    return found == 4;
}

bool CMOXViewEditSettings::WriteToRegistry(CZQRegistry& registry, int n, bool& written) const {
    // MOXRowToSave picks the row whose data is stored. Null is not a failure: the result is true
    // and written tells the caller that number n was not used.
    const CMOXViewEditSettings* saved = MOXRowToSave(*this);
    written = saved != nullptr;
    if (!saved) return true;
    bool stored =
        registry.SetProperty(MOXRowKey("ViewEdit_Files", n).GetSafeStringPtr(), saved->m_fileTypes.GetSafeStringPtr(), 0);
    // SetProperty comes before && so the remaining keys are still written after one has failed.
    stored = registry.SetProperty(MOXRowKey("ViewEdit_Viewer", n).GetSafeStringPtr(),
                                  saved->m_viewer ? "true" : "false", 0) &&
             stored;
    stored = registry.SetProperty(MOXRowKey("ViewEdit_With", n).GetSafeStringPtr(),
                                  CZQString::fromInt64(saved->m_choice).GetSafeStringPtr(), 0) &&
             stored;
    return registry.SetProperty(MOXRowKey("ViewEdit_Selected", n).GetSafeStringPtr(),
                                saved->m_selected.GetSafeStringPtr(), 0) &&
           stored;
}

// Written by hand because a unique_ptr member cannot be copied. Copying the kept row calls this
// constructor again, so no two rows share one.
CMOXViewEditSettings::CMOXViewEditSettings(const CMOXViewEditSettings& other)
    : m_fileTypes(other.m_fileTypes),
      m_viewer(other.m_viewer),
      m_choice(other.m_choice),
      m_selected(other.m_selected),
      m_required(other.m_required),
      m_attached(other.m_attached ? std::make_unique<CMOXViewEditSettings>(*other.m_attached) : nullptr) {}

CMOXViewEditSettings& CMOXViewEditSettings::operator=(const CMOXViewEditSettings& other) {
    if (&other == this) return *this;
    CopyDataFrom(other);
    m_required = other.m_required;
    // The new copy is built before reset frees the old kept row, so a row can even be assigned
    // from its own kept row.
    m_attached.reset(other.m_attached ? new CMOXViewEditSettings(*other.m_attached) : nullptr);
    return *this;
}

// Leaves m_required and m_attached alone, unlike assignment, so data can pass between a row and
// its kept row without disturbing that link.
void CMOXViewEditSettings::CopyDataFrom(const CMOXViewEditSettings& other) {
    m_fileTypes = other.m_fileTypes;
    m_viewer = other.m_viewer;
    m_choice = other.m_choice;
    m_selected = other.m_selected;
}

bool CMOXViewEditSettings::BackupOurDataToAttachedObject() { return MOXBackupRow(*this); }

bool CMOXViewEditSettings::ForceBackupOurDataToAttachedObject() { return MOXForceBackupRow(*this); }

bool CMOXViewEditSettings::RestoreOurDataOverRequiredFromAttachedObject() { return MOXRestoreRow(*this); }

CMOXViewEditSettingsList* CMOXViewEditSettingsList::ExtractRequiredOptionsFromList() {
    return MOXExtractRequiredRows(*this);
}

void CMOXViewEditSettingsList::ForceBackupRequiredOptions() { MOXForceBackupRequiredRows(*this); }

void CMOXViewEditSettingsList::ApplyDefaultSettingsList(const CMOXViewEditSettingsList* defaults, bool required) {
    for (uint32_t d = 1; defaults && d <= defaults->GetCount(); ++d) {
        const CMOXViewEditSettings* given = defaults->RowAt(d);
        if (!given || given->m_choice == CMOXViewEditSettings::kNoDefault) continue;
        // Case counts here, so a default differing only in case is appended as a row of its own.
        const uint32_t index = FindIndexOfSettingsByFileTypeAndViewEditSetting(given->m_fileTypes, given->m_viewer, false);
        if (index == 0) {
            auto* copy = new CMOXViewEditSettings(*given);
            if (required) copy->m_required = true;
            AppendRow(copy);
            continue;
        }
        CMOXViewEditSettings* found = RowAt(index);
        // Must come before the two assignments below, which overwrite the user's data. With a user
        // choice of 1 and a required default of 3, the kept row holds 1 while the row shows 3.
        if (required) found->BackupOurDataToAttachedObject();
        found->m_choice = given->m_choice;
        found->m_selected = given->m_selected;
        found->m_required = required;
    }
}

bool CMOXViewEditSettingsList::ReadFromRegistry(const CZQRegistry& registry) {
    DeleteRows();
    CZQString value;
    const uint32_t count =
        MOXRowCountToRead(registry, registry.GetProperty("ViewEdit_Count", value, 0) ? MOXDecimal(value) : 0);
    for (uint32_t n = 1; n <= count; ++n) {
        auto* row = new CMOXViewEditSettings;
        // The result is not used: a row with some keys absent is still added, with defaults for
        // those members.
        row->ReadFromRegistry(registry, static_cast<int>(n));
        AppendRow(row);
    }
    for (const OlderRow& older : kOlderRows) {
        // A row already read from the numbered keys wins over the older single keys.
        if (FindIndexOfSettingsByFileTypeAndViewEditSetting(CZQString(older.name), older.viewer, true) != 0) continue;
        if (!registry.GetProperty(older.choiceKey, value, 0)) continue;
        auto* row = new CMOXViewEditSettings(CZQString(older.name), older.viewer, static_cast<int32_t>(MOXDecimal(value)));
        if (registry.GetProperty(older.selectedKey, value, 0)) row->m_selected = value;
        AppendRow(row);
    }
    // Has to run last. Run earlier, it would add the text and binary rows itself, and the loop
    // above would then skip the older keys.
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
        // A matching text or graphic row replaces any earlier fallback, while a binary row is
        // taken only when there is none. For a text file, binary at 1 and text at 2 gives row 2;
        // text at 1 and binary at 2 gives row 1.
        if ((isText && row->IsCatchAll(kTextFiles)) || (isGraphic && row->IsCatchAll(kGraphicFiles))) {
            fallback = row;
            continue;
        }
        if (row->IsCatchAll(kBinaryFiles)) {
            if (!fallback) fallback = row;
            continue;
        }
        // Catch-all rows for other kinds of file must not reach the extension test, since their
        // file types are a phrase and not extensions.
        if (row->IsCatchAll(kTextFiles) || row->IsCatchAll(kGraphicFiles)) continue;
        if (MOXFileNameHasExtension(fileName, row->m_fileTypes)) return row;
    }
    return fallback;
}
