// Audit trail entries (the electronic signature given for one file action)
// with their list, and the user's bookmarks with their list and the checks
// the add and edit requests apply. A bookmark's path may hold a "tmox://"
// link: it is only carried as text, never followed or opened here.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

class CMOXAuditLogEvent : public CItemWithDBRecordId {
public:
    CMOXAuditLogEvent();
    ~CMOXAuditLogEvent() override;

    // Record base, then the fields.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    CMOXAuditLogEvent* Clone() const;
    void CopyFrom(const CMOXAuditLogEvent& other);

    // The program that signed: empty for 0, "<unknown>" beyond 7.
    void GetClientTypeText(CZQString& out) const;

    uint32_t m_reference1 = 0;
    uint32_t m_reference2 = 0;
    uint32_t m_reference3 = 0;
    int16_t m_action = 0;
    CVRDateTime m_signedTimestamp;
    uint32_t m_reference4 = 0;
    CZQString m_signedUserName;
    CZQString m_signedFullName;
    CZQString m_signedReason;
    CZQString m_signedComputer;
    uint32_t m_clientType = 0;
    CZQString m_extraText;
};

class CMOXAuditLogEventList : public CVRGrowList {
public:
    CMOXAuditLogEventList();
    CMOXAuditLogEventList(const CMOXAuditLogEventList&) = delete;
    CMOXAuditLogEventList& operator=(const CMOXAuditLogEventList&) = delete;
    ~CMOXAuditLogEventList() override;

    bool AddAuditLogEvent(CMOXAuditLogEvent* event);
    CMOXAuditLogEvent* FetchAuditLogEventAt(uint32_t index) const;
    CMOXAuditLogEvent* FetchAuditLogEventByEventID(uint32_t id) const;
    // Removes the event from the list; the caller owns it.
    CMOXAuditLogEvent* StealAuditLogEventByEventID(uint32_t id);
    void EmptyListAndDeleteContents();
    // i32 count; an empty slot is written as a default event.
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    static bool WriteToReqBuffer(const CMOXAuditLogEventList* list, CZQReqBuffer& buffer);
    // Replaces the contents; count -1 gives false.
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);
};

class CMOXBookmark : public CItemWithDBRecordId {
public:
    enum : uint32_t { kKindNone = 0, kKindCodeReview = 4, kKindShelf = 5 };
    static constexpr uint32_t kUnvalidatedUserID = 0xFFFFFFFEu;

    CMOXBookmark();
    CMOXBookmark(uint32_t userID, const CZQString& name, const CZQString& description, const CZQString& branch,
                 const CZQString& path, uint32_t kind, uint32_t displayOrder);
    ~CMOXBookmark() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    CMOXBookmark* Clone() const;
    void CopyFrom(const CMOXBookmark& other);

    // Sets the user id, trims the texts and checks their lengths; the error
    // text holds the first failure.
    bool ValidateMembersForAddEdit(uint32_t userID, CZQString& errorText);

    uint32_t m_userID = 0xFFFFFFFFu;
    CZQString m_name;
    CZQString m_description;
    CZQString m_branch;
    CZQString m_path;
    uint32_t m_kind = kKindNone;
    uint32_t m_displayOrder = 0;
};

class CMOXBookmarkList : public CItemWithDBRecordIdList {
public:
    CMOXBookmarkList();
    ~CMOXBookmarkList() override;

    CItemWithDBRecordId* CreateNewItem() override;
    void AdjustAllocation(uint32_t extraItems, uint32_t unused = 0) override;
    // u32 count, bookmarks; empty slots are neither counted nor written.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    // Replaces the contents; true when every bookmark read was inserted.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;

    bool AddMOXBookmark(CMOXBookmark* bookmark);
    const CMOXBookmark* FetchMOXBookmarkAt(uint32_t index) const;
    CMOXBookmark* FetchNonConstMOXBookmarkAt(uint32_t index);
    bool IsDuplicateBookmark(const CMOXBookmark& bookmark) const;
    void RemoveAndDeleteMOXBookmarkAtIndex(uint32_t index);
    void GetBookmarkListForUser(uint32_t userID, CMOXBookmarkList& out) const;
    uint32_t GetMaxDisplayOrderForUser(uint32_t userID) const;
};
