// Which tool compares, and which tools merge, each group of file types: rows
// of the user options.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "records/MOXOwnedRowArray.h"
#include "foundation/text/CZQString.h"

class CZQRegistry;
class CZQReqBuffer;

class CMOXDiffMergeSettings {
public:
    enum MOXDiffMergeType : int32_t {
        kNotSet = 1,
        kBinaryComparison = 2,
        kGuiffy = 3,
        kIntegratedImageCompare = 4,
        kSelectedApplication = 5,
        kMicrosoftWord = 6,
        kAraxisMerge = 10,
        // The client's own text comparison and merge windows, for a caller
        // that names the kind: never stored (other clients share the
        // settings).
        kIntegratedText = 11
    };

    CMOXDiffMergeSettings() = default;
    CMOXDiffMergeSettings(const CZQString& fileExtensions, bool isDiff, int32_t twoWayType, int32_t threeWayType)
        : m_fileExtensions(fileExtensions), m_isDiff(isDiff), m_twoWayType(twoWayType), m_threeWayType(threeWayType) {}
    // Copies the data, the required flags and the kept row (deeply).
    CMOXDiffMergeSettings(const CMOXDiffMergeSettings& other);
    CMOXDiffMergeSettings& operator=(const CMOXDiffMergeSettings& other);
    virtual ~CMOXDiffMergeSettings();

    // Either half imposed by the server.
    bool IsRequired() const { return m_twoWayRequired || m_threeWayRequired; }
    // Keeps a copy of a free row without one; true when it did.
    bool BackupOurDataToAttachedObject();
    // Keeps a fresh copy of the current values, its required flags clear.
    bool ForceBackupOurDataToAttachedObject();
    // The file types, purpose and the imposed halves come back from the kept
    // row; the row is free again.
    bool RestoreOurDataOverRequiredFromAttachedObject();

    bool HasTypeConfigured() const { return m_twoWayType != kNotSet; }
    // One of "All other text files", "All other binary files", "All other
    // graphic files" (any case).
    bool IsCatchAll(const char* name) const;
    bool IsAnyCatchAll() const;

    // The keys of row n: "DiffMerge_Files", "DiffMerge_Diff" ("true" only),
    // "DiffMerge_2WayType", "DiffMerge_2WayApp", "DiffMerge_3WayType",
    // "DiffMerge_3WayApp", each followed by n. A missing key leaves its
    // field; true when all six were there.
    bool ReadFromRegistry(const CZQRegistry& registry, int n);
    // An imposed half writes the kept row's values (the three-way half "1"
    // and empty without one); a wholly imposed row without a kept row
    // writes nothing (written false).
    bool WriteToRegistry(CZQRegistry& registry, int n, bool& written) const;

    // Answers whether a bare extension names an image type the program reads.
    using GraphicTypeCheck = std::function<bool(const CZQString& extension)>;
    // The row as the tool dialog would save it: file types given (a catch-all
    // name only when editing the existing row), the image compare only for
    // image types, a command for each chosen application. The first failure
    // sets error and gives false. isGraphicType empty: no document.
    bool IsValid(const GraphicTypeCheck& isGraphicType, bool editing, CZQString& error) const;
    // Every "*.ext" entry names an image type; the unknown ones are listed.
    bool AreAllFileExtensionsValidGraphicFiles(const GraphicTypeCheck& isGraphicType, CZQString& error) const;

    // File types, diff flag, i16 two-way type, two-way command, i16
    // three-way type, three-way command.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    CZQString m_fileExtensions;
    bool m_isDiff = true;
    int32_t m_twoWayType = kNotSet;
    CZQString m_twoWayApp;
    int32_t m_threeWayType = kNotSet;
    CZQString m_threeWayApp;
    bool m_twoWayRequired = false;
    bool m_threeWayRequired = false;
    std::unique_ptr<CMOXDiffMergeSettings> m_attached;  // the user's own while required
};

class CMOXDiffMergeSettingsList : public MOXOwnedRowArray<CMOXDiffMergeSettings> {
public:
    static constexpr uint32_t kMinRowWireSize = 4 + 1 + 2 + 4 + 2 + 4;

    CMOXDiffMergeSettingsList() = default;
    ~CMOXDiffMergeSettingsList() override;

    bool AddSettings(CMOXDiffMergeSettings* row) { return AppendRow(row); }
    const CMOXDiffMergeSettings* FetchSettingsAt(uint32_t index) const { return RowAt(index); }
    CMOXDiffMergeSettings* FetchSettingsAtNonConst(uint32_t index) const { return RowAt(index); }
    virtual void EmptyListAndDeleteContents() { DeleteRows(); }
    uint32_t FindIndexOfSettingsByFileTypeAndDiffMerge(const CZQString& fileTypes, bool isDiff,
                                                       bool ignoreCase) const;
    // Appends the missing catch-all rows.
    void PopulateDefaultValues();

    // u32 count then the rows; with onlyConfigured only the rows with a tool
    // chosen. Reading takes the count as signed (below 1: empty).
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool onlyConfigured) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    void CopyFrom(const CMOXDiffMergeSettingsList& other);

    // The rows under "DiffMerge_Count" (at most one per pair of the file),
    // then the missing catch-all rows.
    bool ReadFromRegistry(const CZQRegistry& registry);
    // The xxdiff bundle of the working folder, else /usr/bin/opendiff, each
    // followed by " %1 %2"; empty when neither is there.
    static void GetDefaultDiff2Util(CZQString& out);
    static void GetDefaultMerge2Util(CZQString& out);
    static void GetDefaultMerge3Util(CZQString& out);
    // The rows numbered from 1, then "DiffMerge_Count".
    bool WriteToRegistry(CZQRegistry& registry) const;
    // The row for a file: the first extension row (of the purpose) whose
    // extension ends the name after a "." (case ignored), else the last
    // catch-all row that applies (text, graphic, or binary for a non-text
    // file); null when none.
    const CMOXDiffMergeSettings* GetDiffMergeForFile(const CZQString& fileName, bool isDiff, bool isText,
                                                     bool isGraphic) const;

    // Moves the rows with an imposed half, in order, into a new list (null
    // for an empty list), each with its other half reset; the caller owns it.
    CMOXDiffMergeSettingsList* ExtractRequiredOptionsFromList();
    // Each default row with a tool goes over the row of the same file types
    // (case counts) and purpose, half by half (its own kept first when
    // required), or is appended; required marks the halves it set.
    void ApplyDefaultSettingsList(const CMOXDiffMergeSettingsList* defaults, bool required);
    void ForceBackupRequiredOptions();

private:
    // The catch-all rows of the older single-tool keys
    // ("UseIntegratedDiffMerge" and its companions) that the rows lack.
    void ConvertOlderSettings(const CZQRegistry& registry);
};
