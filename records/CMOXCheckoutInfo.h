// Check-outs: who has a file checked out, where, since when and for which
// version; and a file's list of them, holding at most one per user.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

class CMOXCheckoutInfo : public CItemWithDBRecordId {
public:
    static constexpr uint8_t kFlagExclusive = 0x1;
    static constexpr uint32_t kNoUserID = 0xFFFFFFFFu;
    // Bytes of the wire form with empty texts.
    static constexpr uint32_t kMinWireSize = 6 + 4 + 9 + 4 * 4 + 1 + 4 + 4 + 4;

    CMOXCheckoutInfo();
    CMOXCheckoutInfo(const CMOXCheckoutInfo&) = default;
    CMOXCheckoutInfo& operator=(const CMOXCheckoutInfo&) = default;
    ~CMOXCheckoutInfo() override;

    // Record base, user, date, comments, directory, computer, version,
    // flags (u8), further value, further text, user id. Reading returns false
    // when the buffer ran out.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    CMOXCheckoutInfo* Clone() const;
    void CopyFrom(const CMOXCheckoutInfo& other);

    bool IsExclusive() const { return (m_flags & kFlagExclusive) != 0; }

    CZQString m_user;
    CVRDateTime m_date;
    CZQString m_comments;
    CZQString m_directory;
    CZQString m_computer;
    CZQString m_version;
    uint8_t m_flags = 0;
    uint32_t m_furtherValue = 0;
    CZQString m_furtherText;
    uint32_t m_userID = kNoUserID;
};

// Owning, 1-based; at most one check-out per user (by user id, or by name
// ignoring case when the id is unknown).
class CMOXCheckoutInfoList : public LList {
public:
    CMOXCheckoutInfoList() = default;
    CMOXCheckoutInfoList(const CMOXCheckoutInfoList&) = delete;
    CMOXCheckoutInfoList& operator=(const CMOXCheckoutInfoList&) = delete;
    ~CMOXCheckoutInfoList() override;

    // Takes ownership when added; a refused check-out stays the caller's.
    bool AddMOXCheckoutInfoToList(CMOXCheckoutInfo* info);
    CMOXCheckoutInfo* FindMOXCheckoutInfoFor(uint32_t userID) const;
    CMOXCheckoutInfo* FindMOXCheckoutInfoFor(const CZQString& userName) const;
    CMOXCheckoutInfo* FetchMOXCheckoutInfoAt(uint32_t index) const;
    // Earliest date; the first of equal dates.
    CMOXCheckoutInfo* FindOldestMOXCheckoutInfo() const;
    bool RemoveMOXCheckoutInfoFor(uint32_t userID);
    bool RemoveMOXCheckoutInfoFor(const CZQString& userName);

    // i32 count, then the check-outs.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // A null list writes the count -1 alone.
    static bool WriteToReqBuffer(const CMOXCheckoutInfoList* list, CZQReqBuffer& buffer);
    // Replaces the check-outs; duplicates of a user are dropped. A negative
    // count gives false; the count is bounded by the bytes that remain; when
    // the buffer runs out inside a check-out it is dropped and the result is
    // false.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    void EmptyListAndDeleteContents();

private:
    void RemoveAndDeleteAt(uint32_t index);
};
