// Report plug-in (reporting service) descriptions that the server sends, and
// their list. One record on the wire: GUID, path, name and description as
// strings, then the output types as a u32 count of (u32 key, string) pairs.
// The list is a u32 count and the records; it never holds two records with
// the same GUID (exact comparison).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/CZQStringKeyMap.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

class CVRReportPluginInfo {
public:
    CVRReportPluginInfo();
    virtual ~CVRReportPluginInfo();
    CVRReportPluginInfo(const CVRReportPluginInfo&) = delete;
    CVRReportPluginInfo& operator=(const CVRReportPluginInfo&) = delete;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // Replaces every field; false when the record did not read whole.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    void CopyFrom(const CVRReportPluginInfo& other);
    // The two wire forms are byte for byte the same.
    bool IsEqualTo(const CVRReportPluginInfo& other) const;

    CZQString m_guid;
    CZQString m_path;
    CZQString m_name;
    CZQString m_description;
    // Output type number to its name.
    CZQStringKeyMap m_outputTypes;
};

class CVRReportPluginInfoList {
public:
    CVRReportPluginInfoList();
    virtual ~CVRReportPluginInfoList();
    CVRReportPluginInfoList(const CVRReportPluginInfoList&) = delete;
    CVRReportPluginInfoList& operator=(const CVRReportPluginInfoList&) = delete;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_records.size()); }
    // 1-based; null out of range.
    const CVRReportPluginInfo* FetchAt(uint32_t position) const;
    // Takes the record; false (and the record deleted) for null or a GUID
    // already held.
    bool InsertPluginInfo(CVRReportPluginInfo* record);
    const CVRReportPluginInfo* FindPluginInfoByGUID(const CZQString& guid) const;
    void RemovePluginInfoByGUID(const CZQString& guid);
    void EmptyAndDeleteContents();

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // Adds the records read (a GUID already held is discarded); false for a
    // count beyond the bytes that remain or a record cut short.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    // Adds copies of other's records.
    void CopyFrom(const CVRReportPluginInfoList& other);
    CVRReportPluginInfoList* Clone() const;

private:
    std::vector<std::unique_ptr<CVRReportPluginInfo>> m_records;
};
