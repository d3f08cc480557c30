// Which application views, and which edits, each kind of file: rows of the
// user options.
#pragma once

#include <cstdint>
#include <memory>

#include "records/MOXOwnedRowArray.h"
#include "foundation/text/CZQString.h"

class CZQRegistry;
class CZQReqBuffer;

class CMOXViewEditSettings {
public:
    // Application choices.
    enum : int32_t { kInternal = 1, kSelected = 2, kAssociated = 3, kNoDefault = 4 };

    CMOXViewEditSettings() = default;
    CMOXViewEditSettings(const CZQString& fileTypes, bool viewer, int32_t choice,
                         const CZQString& selected = CZQString())
        : m_fileTypes(fileTypes), m_viewer(viewer), m_choice(choice), m_selected(selected) {}
    // Copies the data, the required flag and the kept row (deeply).
    CMOXViewEditSettings(const CMOXViewEditSettings& other);
    CMOXViewEditSettings& operator=(const CMOXViewEditSettings& other);
    virtual ~CMOXViewEditSettings();
    // The file types, purpose, choice and selected application only.
    void CopyDataFrom(const CMOXViewEditSettings& other);
    bool BackupOurDataToAttachedObject();
    bool ForceBackupOurDataToAttachedObject();
    bool RestoreOurDataOverRequiredFromAttachedObject();

    // File types (string), viewer (bool), choice (i16), selected application.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    // "ViewEdit_Files", "ViewEdit_Viewer" ("true": a viewer), "ViewEdit_With"
    // and "ViewEdit_Selected", each followed by n; true when all four were there.
    bool ReadFromRegistry(const CZQRegistry& registry, int n);
    // A required row writes its kept row's data, or nothing without one
    // (written false).
    bool WriteToRegistry(CZQRegistry& registry, int n, bool& written) const;
    bool IsCatchAll(const char* name) const { return m_fileTypes.Compare(name, true) == 0; }

    CZQString m_fileTypes;
    bool m_viewer = true;
    int32_t m_choice = kInternal;
    CZQString m_selected;
    bool m_required = false;
    std::unique_ptr<CMOXViewEditSettings> m_attached;  // the user's own while required
};

class CMOXViewEditSettingsList : public MOXOwnedRowArray<CMOXViewEditSettings> {
public:
    static constexpr uint32_t kMinRowWireSize = 4 + 1 + 2 + 4;

    CMOXViewEditSettingsList() = default;
    ~CMOXViewEditSettingsList() override;

    bool AddSetting(CMOXViewEditSettings* row) { return AppendRow(row); }
    const CMOXViewEditSettings* FetchSettingAt(uint32_t index) const { return RowAt(index); }
    CMOXViewEditSettings* FetchSettingAtNonConst(uint32_t index) const { return RowAt(index); }
    virtual void EmptyListAndDeleteContents() { DeleteRows(); }
    // First row with these file types (optionally ignoring case) and purpose;
    // 0 when none.
    uint32_t FindIndexOfSettingsByFileTypeAndViewEditSetting(const CZQString& fileTypes, bool viewer,
                                                             bool ignoreCase) const;
    // Appends the missing catch-all rows.
    void PopulateDefaultValues();

    // u32 count then the rows; with omitNoDefault the rows of choice 4 are
    // left out (and not counted). Reading replaces the rows.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool omitNoDefault) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    // Replaces the rows with copies of the other list's rows.
    void CopyFrom(const CMOXViewEditSettingsList& other);

    // The rows under "ViewEdit_Count" (at most one per pair of the file), the older single keys of the four text and binary rows that are
    // missing, then the missing catch-all rows.
    bool ReadFromRegistry(const CZQRegistry& registry);
    bool WriteToRegistry(CZQRegistry& registry) const;
    // The first extension row of the purpose matching the name, else the
    // text or graphic catch-all row that applies (the last one), else the
    // first binary row; null when none.
    const CMOXViewEditSettings* GetViewEditForFile(const CZQString& fileName, bool viewer, bool isText,
                                                   bool isGraphic) const;

    // Moves the required rows, in order, into a new list (null for an empty
    // list); the caller owns it.
    CMOXViewEditSettingsList* ExtractRequiredOptionsFromList();
    // Each default row with a choice (not 4) goes over the row of the same
    // file types (case counts) and purpose (its own kept first when
    // required), or is appended; required marks them.
    void ApplyDefaultSettingsList(const CMOXViewEditSettingsList* defaults, bool required);
    void ForceBackupRequiredOptions();
};
