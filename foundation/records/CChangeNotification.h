// Change notifications: a record of some kind was changed, so holders of
// cached data can refresh it. The list coalesces a new notification with one
// already held for the same record where the coalescing tables allow it.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

class CChangeNotification {
public:
    static constexpr uint32_t kFolderEntity = ZQFourCC("fold");
    static constexpr uint32_t kDocumentEntity = ZQFourCC("rdmt");
    static constexpr uint32_t kComputedEntity = ZQFourCC("cmpd");
    static constexpr uint32_t kRequirementEntity = ZQFourCC("rqmt");
    // Bytes of the base wire form.
    static constexpr uint32_t kBaseWireSize = 14;

    CChangeNotification();
    CChangeNotification(uint32_t recordID, uint32_t entityType, short changeType, uint32_t changeDetail);
    virtual ~CChangeNotification();

    virtual bool operator==(const CChangeNotification& other) const;
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    virtual CChangeNotification* Clone() const;
    // Whether this notification absorbs the other (possibly updating itself).
    virtual bool Merge(const CChangeNotification* other);
    virtual void GetChangeDetailsForLogging(CZQString& out) const;
    virtual bool operator<(const CChangeNotification& other) const;
    // 0 plain, 1 folder, 2 document, 3 computed data.
    virtual int GetSerializationType() const;

    void SetNotificationInfo(uint32_t recordID, uint32_t entityType, short changeType, uint32_t changeDetail);
    static bool IsAssignmentChangeType(short changeType);
    static CChangeNotification* CreateChangeNotificationForEntity(uint32_t entityType);

    uint32_t GetRecordID() const { return m_recordID; }
    uint32_t GetEntityType() const { return m_entityType; }
    short GetChangeType() const { return m_changeType; }
    void SetChangeType(short t) { m_changeType = t; }
    uint32_t GetChangeDetail() const { return m_changeDetail; }

protected:
    bool BaseEquals(const CChangeNotification& other) const;
    bool BaseLess(const CChangeNotification& other) const;

    uint32_t m_recordID;
    uint32_t m_entityType;
    short m_changeType;
    uint32_t m_changeDetail;
};

class CFolderChangeNotification : public CChangeNotification {
public:
    CFolderChangeNotification();
    CFolderChangeNotification(uint32_t recordID, uint32_t entityType, short changeType, uint32_t v1, uint32_t v2,
                              uint32_t v3, uint32_t v4);

    bool operator==(const CChangeNotification& other) const override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    CChangeNotification* Clone() const override;
    bool Merge(const CChangeNotification* other) override;
    void GetChangeDetailsForLogging(CZQString& out) const override;
    bool operator<(const CChangeNotification& other) const override;
    int GetSerializationType() const override { return 1; }

    void SetChangeDetails(uint32_t recordID, uint32_t entityType, short changeType, uint32_t v1, uint32_t v2,
                          uint32_t v3, uint32_t v4);
    // 1-based folder value (1 to 4).
    uint32_t GetFolderValue(int n) const { return (n >= 1 && n <= 4) ? m_values[n - 1] : 0xFFFFFFFFu; }

private:
    uint32_t m_values[4];
};

class CDocumentChangeNotification : public CChangeNotification {
public:
    enum : uint32_t { kTreeStale = 1, kFormattingChanged = 6 };

    CDocumentChangeNotification();
    // Null list pointers give empty lists.
    CDocumentChangeNotification(uint32_t recordID, uint32_t entityType, short changeType, uint32_t docChangeType,
                                uint32_t v1, uint32_t v2, uint32_t v3, uint32_t v4, uint32_t v5,
                                const CAdvDynamicArray* listA, const CAdvDynamicArray* listB);

    bool operator==(const CChangeNotification& other) const override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    CChangeNotification* Clone() const override;
    void GetChangeDetailsForLogging(CZQString& out) const override;
    bool operator<(const CChangeNotification& other) const override;
    int GetSerializationType() const override { return 2; }

    void SetDetails(uint32_t recordID, uint32_t entityType, short changeType, uint32_t docChangeType, uint32_t v1,
                    uint32_t v2, uint32_t v3, uint32_t v4, uint32_t v5, const CAdvDynamicArray* listA,
                    const CAdvDynamicArray* listB);
    uint32_t GetDocChangeType() const { return m_changeDetail; }
    bool IsTreeStale() const { return m_changeDetail == kTreeStale; }
    bool IsFormattingChangedNotification() const { return m_changeDetail == kFormattingChanged; }
    uint32_t GetDocValue(int n) const { return (n >= 1 && n <= 5) ? m_values[n - 1] : 0; }
    const CAdvDynamicArray& GetListA() const { return m_listA; }
    const CAdvDynamicArray& GetListB() const { return m_listB; }
    uint32_t GetTrailingValue() const { return m_trailing; }
    void SetTrailingValue(uint32_t v) { m_trailing = v; }

private:
    uint32_t m_values[5];
    CAdvDynamicArray m_listA{4};
    CAdvDynamicArray m_listB{4};
    uint32_t m_trailing = 0;
};

class CComputedDataNotification : public CChangeNotification {
public:
    static constexpr short kComputedChangeType = 29;

    CComputedDataNotification();
    CComputedDataNotification(uint32_t changeDetail, uint32_t recordID, const CZQString& text);

    bool operator==(const CChangeNotification& other) const override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    CChangeNotification* Clone() const override;
    void GetChangeDetailsForLogging(CZQString& out) const override;
    bool operator<(const CChangeNotification& other) const override;
    int GetSerializationType() const override { return 3; }

    const CZQString& GetText() const { return m_text; }

private:
    CZQString m_text;
};

// Owning list of notifications (1-based).
class CChangeNotificationList : public LList {
public:
    CChangeNotificationList();
    CChangeNotificationList(const CChangeNotificationList&) = delete;
    CChangeNotificationList& operator=(const CChangeNotificationList&) = delete;
    ~CChangeNotificationList() override;

    static CChangeNotification* CreateChangeNotification(uint32_t entityType);

    // Coalesces and takes ownership; false only for null or a failed append.
    bool AddNewNotificationToList(CChangeNotification* notification, CChangeNotificationList* target = nullptr);
    bool AddNewNotificationToList(uint32_t recordID, uint32_t entityType, short changeType, uint32_t changeDetail);
    uint32_t AddNewNotificationsToList(const LArray& recordIDs, uint32_t entityType, short changeType);
    void AddNewNotificationsToList(const CChangeNotificationList* other);
    void MoveNotificationsFromList(CChangeNotificationList& other);
    void MoveNotificationsFromList(CChangeNotificationList& other, uint32_t first, uint32_t last);
    bool DoesChangeNotificationExistForThisItem(uint32_t entityType, uint32_t recordID) const;

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the notifications read; false when the count cannot fit in the
    // bytes that remain (nothing is read then).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    void EmptyListAndDeleteContents();
    CChangeNotification* GetNotificationAt(uint32_t index) const { return ZQPtrAt<CChangeNotification>(*this, index); }
};
