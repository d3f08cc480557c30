// Links to issues of an external issue tracker. An attachment names one
// issue (connection name and issue id), the file versions, changelist events
// or whole changelist attached to it, and optionally the values of a fix
// (custom fields). The attachment list is ordered by connection name, then
// issue id, both without regard to case; lookups binary-search, so a list
// read from the wire is sorted before it is searched. Every list writes a u32
// count and then its elements; reading appends and reads false when cut short.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "records/MOXOwnedRowArray.h"

class CZQReqBuffer;
class CMOXExternalIssueItem;

// An owning list of rows with a u32 count on the wire.
template <class Row>
class TMOXCountedRows : public MOXOwnedRowArray<Row> {
public:
    Row* At(uint32_t index) const { return this->RowAt(index); }
    bool Append(Row* row) { return this->AppendRow(row); }
    void EmptyListAndDeleteContents() { this->DeleteRows(); }
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // Replaces the rows with copies of other's, in other's order.
    void CopyRowsThroughBuffer(const TMOXCountedRows& other);
};

class CMOXExternalIssueConnection {
public:
    virtual ~CMOXExternalIssueConnection() = default;
    // Connection name, u8 supports bulk fix events.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    CZQString m_connectionName;
    uint8_t m_supportsBulkFixEvents = 0;
};

class CMOXExternalIssueConnectionList : public TMOXCountedRows<CMOXExternalIssueConnection> {
public:
    bool AddIssueConnectionToList(CMOXExternalIssueConnection* c) { return Append(c); }
    CMOXExternalIssueConnection* FetchIssueConnectionAtNonConst(uint32_t index) { return At(index); }
    const CMOXExternalIssueConnection* FetchIssueConnectionAt(uint32_t index) const { return At(index); }
    CMOXExternalIssueConnectionList* Clone() const;
    // The flag of the first connection with exactly that name; false for none.
    bool DoesConnSupportBulkFixEvents(const CZQString& name) const;
};

class CMOXExternalIssueCustomFieldValue {
public:
    virtual ~CMOXExternalIssueCustomFieldValue() = default;
    // Text, second text, u8 selected.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    CMOXExternalIssueCustomFieldValue* Clone() const { return new CMOXExternalIssueCustomFieldValue(*this); }
    CZQString m_text;
    CZQString m_secondText;
    uint8_t m_selected = 0;
};

class CMOXExternalIssueCustomFieldValueList : public TMOXCountedRows<CMOXExternalIssueCustomFieldValue> {
public:
    bool AddCustomFieldValueToList(CMOXExternalIssueCustomFieldValue* v) { return Append(v); }
    const CMOXExternalIssueCustomFieldValue* FetchCustomFieldValueAt(uint32_t index) const { return At(index); }
    CMOXExternalIssueCustomFieldValue* FetchCustomFieldValueAtNonConst(uint32_t index) { return At(index); }
    void CopyFrom(const CMOXExternalIssueCustomFieldValueList& other) { CopyRowsThroughBuffer(other); }
    // A new list, owned by the caller, with copies in the same order.
    CMOXExternalIssueCustomFieldValueList* Clone() const;
};

class CMOXExternalIssueCustomField {
public:
    // Field types.
    enum : int16_t { kDropdown = 0, kCheckBoxes, kSingleLine, kMultiLine, kDate, kDateTime, kFormattedText };
    virtual ~CMOXExternalIssueCustomField() = default;
    // Name, second text, i16 type, value list.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    // A new field, owned by the caller, with copies of the values.
    CMOXExternalIssueCustomField* Clone() const;
    // The same type, name and second text (exactly); the values do not count.
    bool IsEquivalent(const CMOXExternalIssueCustomField& other) const;
    CZQString m_name;
    CZQString m_secondText;
    int16_t m_type = kSingleLine;
    CMOXExternalIssueCustomFieldValueList m_values;
};

class CMOXExternalIssueCustomFieldList : public TMOXCountedRows<CMOXExternalIssueCustomField> {
public:
    bool AddCustomFieldToList(CMOXExternalIssueCustomField* f) { return Append(f); }
    const CMOXExternalIssueCustomField* FetchCustomFieldAt(uint32_t index) const { return At(index); }
    CMOXExternalIssueCustomField* FetchCustomFieldAtNonConst(uint32_t index) { return At(index); }
    void CopyFrom(const CMOXExternalIssueCustomFieldList& other) { CopyRowsThroughBuffer(other); }
    // A new list, owned by the caller, with copies in the same order.
    CMOXExternalIssueCustomFieldList* Clone() const;
    // The first field whose name is exactly the text (names, not values).
    const CMOXExternalIssueCustomField* LinearSearchByValue(const CZQString& name) const;
    // The first field equivalent to the given one (IsEquivalent); null for none.
    const CMOXExternalIssueCustomField* SearchForEquivalentCustomField(const CMOXExternalIssueCustomField& field) const;
};

class CMOXExternalIssueFileAttachment {
public:
    static constexpr uint32_t kNoID = 0xFFFFFFFFu;
    virtual ~CMOXExternalIssueFileAttachment() = default;
    // u32 file record id, reserved id, changelist event id, version; branch,
    // repository, file name, reserved text.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    // Copies every field; null changes nothing.
    void CopyFrom(const CMOXExternalIssueFileAttachment* other);

    uint32_t m_fileRecordID = kNoID;
    uint32_t m_reservedID = kNoID;
    uint32_t m_changelistEventID = kNoID;
    uint32_t m_version = 0;
    CZQString m_branch;
    CZQString m_repository;
    CZQString m_fileName;
    CZQString m_reservedText;
};

class CMOXExternalIssueFileAttachmentList : public TMOXCountedRows<CMOXExternalIssueFileAttachment> {
public:
    bool AddFileAttachmentToList(CMOXExternalIssueFileAttachment* a) { return Append(a); }
    const CMOXExternalIssueFileAttachment* FetchIssueFileAttachmentAt(uint32_t index) const { return At(index); }
    CMOXExternalIssueFileAttachment* FetchIssueFileAttachmentAtNonConst(uint32_t index) { return At(index); }
    // Null changes nothing; otherwise replaces the elements with copies of other's.
    void CopyFrom(const CMOXExternalIssueFileAttachmentList* other);
    CMOXExternalIssueFileAttachmentList* Clone() const;
    // Appends a copy of each element of other whose changelist event id or
    // file record id (when set) no element here already carries.
    void AppendFileAttachmentsIfNew(const CMOXExternalIssueFileAttachmentList* other);
    // False for the unset id.
    bool IsChangelistEventIdInList(uint32_t changelistEventID) const;
};

class CMOXExternalIssueFailedAttachment {
public:
    virtual ~CMOXExternalIssueFailedAttachment() = default;
    // Connection name, issue id, error text.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    CZQString m_connectionName;
    CZQString m_issueID;
    CZQString m_errorText;
};

class CMOXExternalIssueFailedAttachmentList : public TMOXCountedRows<CMOXExternalIssueFailedAttachment> {
public:
    bool AddFailedAttachmentToList(CMOXExternalIssueFailedAttachment* a) { return Append(a); }
    const CMOXExternalIssueFailedAttachment* FetchFailedAttachmentAt(uint32_t index) const { return At(index); }
    CMOXExternalIssueFailedAttachment* FetchFailedAttachmentAtNonConst(uint32_t index) { return At(index); }
};

class CMOXExternalIssueAttachment {
public:
    static constexpr uint32_t kNoID = 0xFFFFFFFFu;
    virtual ~CMOXExternalIssueAttachment() = default;
    // Connection name, issue id, summary, plug-in UUID, u8 fixed, fix values,
    // files, u32 record id, u32 changelist id, u8 changelist attachment.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    // A new copy that the caller owns.
    CMOXExternalIssueAttachment* Clone() const;
    // Takes the issue's id and summary; the connection name stays as it is.
    void PopulateAttachmentFromIssue(const CMOXExternalIssueItem& issue);

    CZQString m_connectionName;
    CZQString m_issueID;
    CZQString m_summary;
    CZQString m_pluginUUID;
    uint8_t m_fixed = 0;
    CMOXExternalIssueCustomFieldList m_fixValues;
    CMOXExternalIssueFileAttachmentList m_files;
    uint32_t m_recordID = kNoID;
    uint32_t m_changelistID = kNoID;
    uint8_t m_changelistAttachment = 0;
};

class CMOXExternalIssueAttachmentList : public TMOXCountedRows<CMOXExternalIssueAttachment> {
public:
    // -1, 0 or 1: connection name, then issue id, without regard to case.
    static int Compare(const CMOXExternalIssueAttachment& a, const CMOXExternalIssueAttachment& b);

    // False for null; else inserted after every element not greater, owned.
    bool AddIssueAttachmentToList(CMOXExternalIssueAttachment* attachment);
    // Inserts a copy of each element of other; false for null.
    bool AddIssueAttachmentListToList(const CMOXExternalIssueAttachmentList* other);
    const CMOXExternalIssueAttachment* FetchIssueAttachmentAt(uint32_t index) const { return At(index); }
    CMOXExternalIssueAttachment* FetchIssueAttachmentAtNonConst(uint32_t index) { return At(index); }
    // Binary search: reliable while the list is in order.
    CMOXExternalIssueAttachment* FindIssueAttachment(const CZQString& connectionName, const CZQString& issueID) const;
    bool DoesAttachExistForIssue(const CZQString& connectionName, const CZQString& issueID) const {
        return FindIssueAttachment(connectionName, issueID) != nullptr;
    }
    bool IsIssueFixed(const CZQString& connectionName, const CZQString& issueID) const;
    // For each listed issue id that has an attachment: sets its fixed flag and
    // replaces its fix values with copies of fields.
    void SetFixForAttachments(const CZQString& connectionName, const CZQStringList& issueIDs,
                              const CMOXExternalIssueCustomFieldList& fields, uint8_t fixed);
    // Removes and deletes the attachment of each failed issue.
    void PruneListFromFailedList(const CMOXExternalIssueFailedAttachmentList* failed);
    CMOXExternalIssueAttachment* LinearSearchByDBRecordId(uint32_t recordID) const;
    // False for the unset id.
    bool IsChangelistEventIdInFileList(uint32_t changelistEventID) const;
    // Inserts into out a copy of each element whose files carry that event id.
    void GetExternalAttachmentWithChangelistEventId(uint32_t changelistEventID,
                                                    CMOXExternalIssueAttachmentList& out) const;
    // Removes and deletes each element whose files carry that event id.
    void RemoveExternalAttachmentWithChangelistEventId(uint32_t changelistEventID);
    // Null changes nothing; else replaces the elements with copies of other's, in its order.
    void CopyFrom(const CMOXExternalIssueAttachmentList* other);
    CMOXExternalIssueAttachmentList* Clone() const;
    // Puts the elements in Compare order (stable).
    void Sort();

private:
    // The first index whose element is greater than key, 1-based.
    uint32_t UpperBound(const CMOXExternalIssueAttachment& key) const;
};
