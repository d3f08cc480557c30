// Per-file results of rolling back a branch's last promote or rebase: the
// file or repository item with its rollback status, the time of the version
// the promote or rebase produced and that version's number as text; and the
// sorted, owning list that carries them in the file-result replies.
#pragma once

#include <cstdint>

#include "records/CMOXFileListObj.h"
#include "records/RollbackResult.h"
#include "foundation/containers/USortedList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// Wire form: u32 status, date-time, version string, then the file item's
// members.
class CRollbackFileResult : public CMOXFileListObj {
public:
    // Status, timestamp and version ahead of the smallest file item.
    static constexpr uint32_t kMinWireSize = 4 + 9 + 4 + CMOXFileListObj::kMinWireSize;

    CRollbackFileResult() = default;
    // The file row of a repository file as the file list shows it for
    // userName, custom field values included, with the rollback's status;
    // with a version, that version's time and number.
    CRollbackFileResult(const CRepositoryFile* file, const CZQString& repositoryPath,
                        const CZQString& userName, const CMOXVersionInfo* version, eRollbackResult status);
    CRollbackFileResult(const CRollbackFileResult&) = delete;
    CRollbackFileResult& operator=(const CRollbackFileResult&) = delete;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    // A copy through the wire form; the caller owns it.
    CRollbackFileResult* Clone() const;
    // Copies a source that is itself a rollback result through the wire
    // form; of any other file item only its own fields.
    void CopyFrom(const CMOXFileListObj& other);

    // Any value the wire carries, in the table or not.
    eRollbackResult m_status = kRollbackNotSet;
    CVRDateTime m_timestamp;
    CZQString m_version;
};

// Owning list, kept in Compare's order when records are inserted sorted.
// Compare: repository paths (ignoring case, whatever the direction), then
// repositories before files, then the primary key, then the secondary key
// (-1: the name unless the primary key is the name); direction 2 reverses
// all but the path order.
class CRollbackFileResultList : public USortedList {
public:
    enum : int16_t { kKeyNone = -1, kKeyStatus = 0, kKeyTimestamp = 1, kKeyName = 2, kKeyRepositoryPath = 3 };
    enum : int16_t { kAscending = 1, kDescending = 2 };

    CRollbackFileResultList() = default;
    CRollbackFileResultList(const CRollbackFileResultList&) = delete;
    CRollbackFileResultList& operator=(const CRollbackFileResultList&) = delete;
    ~CRollbackFileResultList() override;

    // u32 count, then each record in index order.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the records read, in wire order; false when one did not read
    // completely (it is dropped).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    // 1-based; null out of range. The list keeps ownership.
    CRollbackFileResult* FetchRollbackFileResultAt(uint32_t index) const;
    // The first file record (never a repository) with this path and name,
    // ignoring case; null when none.
    CRollbackFileResult* FindRollbackFileResult(const CZQString& repositoryPath, const CZQString& name) const;
    // False for null, or (refuseDuplicates) when a record of that path and
    // name is held: the caller keeps the record. Otherwise takes it.
    bool AddMOXFileListObjToList(CRollbackFileResult* record, bool sorted, bool refuseDuplicates);

    CompareResult Compare(void* a, void* b) const override;
    static CompareResult CompareItemsBy(int16_t key, const CRollbackFileResult& a, const CRollbackFileResult& b);
    void EmptyListAndDeleteContents();

    int16_t m_direction = kAscending;
    int16_t m_primaryKey = kKeyStatus;
    int16_t m_secondaryKey = kKeyNone;
};
