// Named file-type filters ("C++ Files" with its patterns) of the user options.
#pragma once

#include <cstdint>
#include <memory>

#include "records/MOXOwnedRowArray.h"
#include "foundation/text/CZQString.h"

class CZQRegistry;
class CZQReqBuffer;

class CMOXExtensionFilter {
public:
    CMOXExtensionFilter() = default;
    CMOXExtensionFilter(const CZQString& description, const CZQString& fileExtensions)
        : m_description(description), m_fileExtensions(fileExtensions) {}
    // Copies the data, the required flag and the kept filter (deeply).
    CMOXExtensionFilter(const CMOXExtensionFilter& other);
    CMOXExtensionFilter& operator=(const CMOXExtensionFilter& other);
    virtual ~CMOXExtensionFilter();

    // The server's values stand in this filter (Required); the user's own
    // filter is kept beside it (the attached filter) so that saves write it.
    // Keeps a copy only of a free filter without one; true when it did.
    bool BackupOurDataToAttachedObject();
    // A fresh copy of the current values (not required) is kept.
    bool ForceBackupOurDataToAttachedObject();
    // The kept filter's data comes back and the filter is free again.
    bool RestoreOurDataOverRequiredFromAttachedObject();
    const CMOXExtensionFilter* GetAttachedObject() const { return m_attached.get(); }
    // The description and patterns only.
    void CopyDataFrom(const CMOXExtensionFilter& other);

    // Description, then the patterns.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    // The form of a copy inside the process: description, patterns, the
    // required flag (one byte), then 1 and the kept filter in this form, or
    // 0. Reading drops the kept filter held before.
    bool WriteMembersToReqBufferForCopy(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBufferForCopy(CZQReqBuffer& buffer);
    // "AddFileExtensions_Desc" and "AddFileExtensions_Ext" followed by n; a
    // missing key leaves its field; true when both were there.
    bool ReadFromRegistry(const CZQRegistry& registry, int n);
    // A required filter writes its kept filter's data, or nothing without
    // one (written false).
    bool WriteToRegistry(CZQRegistry& registry, int n, bool& written) const;

    CZQString m_description;
    CZQString m_fileExtensions;
    bool m_required = false;
    std::unique_ptr<CMOXExtensionFilter> m_attached;  // the user's own while required
};

class CMOXExtensionFilterList : public MOXOwnedRowArray<CMOXExtensionFilter> {
public:
    static constexpr uint32_t kMinRowWireSize = 8;
    static constexpr uint32_t kMinCopyRowSize = 10;

    CMOXExtensionFilterList() = default;
    ~CMOXExtensionFilterList() override;

    bool AddFilter(CMOXExtensionFilter* filter) { return AppendRow(filter); }
    const CMOXExtensionFilter* FetchFilterAt(uint32_t index) const { return RowAt(index); }
    CMOXExtensionFilter* FetchFilterAtNonConst(uint32_t index) const { return RowAt(index); }
    // Removes and deletes the filter at a 1-based index.
    bool RemoveFilterAt(uint32_t index) { return RemoveRowAt(index); }
    virtual void EmptyListAndDeleteContents() { DeleteRows(); }
    uint32_t FindIndexOfFilterByFileExtensions(const CZQString& patterns, bool ignoreCase) const;
    // Exchanges two filters, or moves one to the top or bottom; an index of 0
    // or past the end changes nothing.
    void Swap(uint32_t a, uint32_t b);
    void MoveToTop(uint32_t index);
    void MoveToBottom(uint32_t index);
    // Replaces the filters with the built-in ones.
    void PopulateDefaultValues();

    // u32 count then the filters; reading takes the count as signed (below 1:
    // empty) and replaces the filters.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    // u32 count then the filters in their copy form; reading empties the
    // list first (a count below 1: empty).
    bool WriteMembersToReqBufferForCopy(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBufferForCopy(CZQReqBuffer& buffer);
    void CopyFrom(const CMOXExtensionFilterList& other);

    // The filters under "AddFileExtensions_Count" in their order (each
    // number up to the count, at most one per pair of the file), or the
    // built-in filters when the count is missing or 0; always true.
    bool ReadFromRegistry(const CZQRegistry& registry);
    // The filters numbered from 1, then "AddFileExtensions_Count".
    bool WriteToRegistry(CZQRegistry& registry) const;

    // Moves the required filters, in order, into a new list (null for an
    // empty list); the caller owns it.
    CMOXExtensionFilterList* ExtractRequiredOptionsFromList();
    // Each default filter with patterns goes over the user's filter of the
    // same description (case counts; its own kept first when required), or
    // is appended; required marks them.
    void ApplyDefaultSettingsList(const CMOXExtensionFilterList* defaults, bool required);
    void ForceBackupRequiredOptions();
};
