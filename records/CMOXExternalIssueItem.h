// Issues of an external issue tracker and the server's tracker plug-ins, as
// the server hands them over. Strings in the request buffer's form, flags as
// one byte (any value but 0 is true). Item list: u32 count, the items, then a
// bool telling that every issue id is a decimal number. Plug-in list: u32
// count and the plug-ins, no trailing flag. Removing entries never deletes
// items; only EmptyListAndDeleteContents and the destructors do.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "records/MOXOwnedRowArray.h"

class CZQReqBuffer;

class CMOXExternalIssueItem {
public:
    virtual ~CMOXExternalIssueItem() = default;
    // Connection, issue id, summary, type, status, description, u8 can
    // attach, u8 can fix. Read: false when cut short.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    CZQString m_connectionName;
    CZQString m_issueID;
    CZQString m_summary;
    CZQString m_type;
    CZQString m_status;
    CZQString m_description;
    bool m_canAttach = false;
    bool m_canFix = false;
};

// Items in the order appended, 1-based.
class CMOXExternalIssueItemList : public MOXOwnedRowArray<CMOXExternalIssueItem> {
public:
    // Takes ownership; false (caller keeps it) for null.
    bool AddIssueItemToList(CMOXExternalIssueItem* item) { return AppendRow(item); }
    const CMOXExternalIssueItem* FetchIssueItemAt(uint32_t index) const { return RowAt(index); }
    CMOXExternalIssueItem* FetchIssueItemAtNonConst(uint32_t index) const { return RowAt(index); }
    // Exact (case-sensitive) connection name and issue id.
    bool ConstainsItemByConnectionWithID(const CZQString& connection, const CZQString& issueID) const;
    // Appends, in list order, the id of every item of that connection.
    void GetIDsUsingConnection(const CZQString& connection, CZQStringList& ids) const;
    // Takes out (without deleting) every item of that connection whose id
    // is listed; the others keep their order.
    void RemoveIssuesUsingConnectionWithID(const CZQString& connection, const CZQStringList& ids);
    void EmptyListAndDeleteContents() { DeleteRows(); }

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the items read. False when cut short or when the count passes
    // what the remaining bytes can hold (nothing is read then).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    bool m_numericIDs = false;
};

class CMOXExternalIssuePlugin {
public:
    virtual ~CMOXExternalIssuePlugin() = default;
    // An independent copy, owned by the caller.
    CMOXExternalIssuePlugin* Clone() const;
    // Provider, UUID, authors, notes, version.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    CZQString m_provider;
    CZQString m_uuid;
    CZQString m_authors;
    CZQString m_notes;
    CZQString m_version;
};

class CMOXExternalIssuePluginList : public MOXOwnedRowArray<CMOXExternalIssuePlugin> {
public:
    bool AddIssuePluginToList(CMOXExternalIssuePlugin* plugin) { return AppendRow(plugin); }
    const CMOXExternalIssuePlugin* FetchIssuePluginAt(uint32_t index) const { return RowAt(index); }
    CMOXExternalIssuePlugin* FetchIssuePluginAtNonConst(uint32_t index) const { return RowAt(index); }
    void EmptyListAndDeleteContents() { DeleteRows(); }

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // As the item list's reader, without the trailing flag.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
};
