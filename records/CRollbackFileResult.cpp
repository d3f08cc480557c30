/*
 * Turns the outcome of a rollback into rows that can be sent, copied, ordered and searched. A row
 * puts its own three fields ahead of the base item's on the wire, and copying one row to another
 * reuses that write and read pair, so a field added to one side must be added to the other or both
 * transfer and copying break. The list holds raw pointers and deletes the records itself; a record
 * belongs to it once an add succeeds. Sorted adds are placed by Compare, while reading a buffer
 * appends in order of arrival.
 */
#include "records/CRollbackFileResult.h"

#include <memory>
#include <string>

#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXVersionInfo.h"

CRollbackFileResult::CRollbackFileResult(const CRepositoryFile* file, const CZQString& repositoryPath,
                                         const CZQString& userName, const CMOXVersionInfo* version,
                                         eRollbackResult status)
    : CMOXFileListObj(file, repositoryPath, userName, true), m_status(status) {
    // Without a version the base item and the status are still set, and the time and version text
    // keep their defaults.
    if (!version) return;
    m_timestamp = version->m_date;
    m_version = std::to_string(version->m_localVersion).c_str();
}

bool CRollbackFileResult::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_status);
    buffer += m_timestamp;
    buffer += m_version;
    return CMOXFileListObj::WriteMembersToReqBuffer(buffer);
}

bool CRollbackFileResult::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int status = 0;
    bool ok = buffer.GetDetail(&status);
    m_status = static_cast<eRollbackResult>(status);
    // The read stands left of && so that it runs even after an earlier failure, while ok carries
    // that failure through to the result.
    ok = buffer.GetDetail(m_timestamp) && ok;
    ok = buffer.GetDetail(m_version) && ok;
    return CMOXFileListObj::ReadMembersFromReqBuffer(buffer) && ok;
}

CRollbackFileResult* CRollbackFileResult::Clone() const {
    // The unique_ptr frees the copy should CopyFrom throw; release then hands it to the caller.
    auto copy = std::make_unique<CRollbackFileResult>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CRollbackFileResult::CopyFrom(const CMOXFileListObj& source) {
    if (&source == this) return;
    const auto* rollback = dynamic_cast<const CRollbackFileResult*>(&source);
    // A source of another type has no status, time or version to give, so those three keep what
    // this object held before.
    if (!rollback) {
        CMOXFileListObj::CopyFrom(source);
        return;
    }
    const CRollbackFileResult& other = *rollback;
    CZQReqBuffer scratch;
    other.WriteMembersToReqBuffer(scratch);
    scratch.ResetCursor();
    ReadMembersFromReqBuffer(scratch);
}

// ---------------------------------------------------------------------------

CRollbackFileResultList::~CRollbackFileResultList() { EmptyListAndDeleteContents(); }

bool CRollbackFileResultList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) FetchRollbackFileResultAt(i)->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CRollbackFileResultList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // The bounded figure serves the reservation alone; the loop still aims for count and stops at
    // the first record that fails to read.
    EnsureSpaceForAdditionalItems(ZQBoundCount(count, CRollbackFileResult::kMinWireSize, buffer));
    for (uint32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<CRollbackFileResult>();
        // Records appended before the failure stay in the list.
        if (!record->ReadMembersFromReqBuffer(buffer)) return false;
        ZQAppendPtr(*this, record.release());
    }
    return true;
}

CRollbackFileResult* CRollbackFileResultList::FetchRollbackFileResultAt(uint32_t index) const {
    return ZQPtrAt<CRollbackFileResult>(*this, index);
}

CRollbackFileResult* CRollbackFileResultList::FindRollbackFileResult(const CZQString& repositoryPath,
                                                                    const CZQString& name) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CRollbackFileResult* r = FetchRollbackFileResultAt(i);
        if ((r->m_flags & CMOXFileListObj::kFlagRepository) != 0) continue;
        if (r->m_name.Compare(name, true) == 0 && r->m_repositoryPath.Compare(repositoryPath, true) == 0) return r;
    }
    return nullptr;
}

bool CRollbackFileResultList::AddMOXFileListObjToList(CRollbackFileResult* record, bool sorted,
                                                      bool refuseDuplicates) {
    if (!record) return false;
    if (refuseDuplicates && FindRollbackFileResult(record->m_repositoryPath, record->m_name)) return false;
    // An append ignores Compare, so a list meant to stay ordered needs sorted set on each add.
    if (sorted)
        Insert(record);
    else
        ZQAppendPtr(*this, record);
    return true;
}

CompareResult CRollbackFileResultList::CompareItemsBy(int16_t key, const CRollbackFileResult& a,
                                                      const CRollbackFileResult& b) {
    switch (key) {
    case kKeyStatus: return CompareLongIntegers(a.m_status, b.m_status);
    case kKeyTimestamp: return CompareDates(a.m_timestamp, b.m_timestamp, true);
    case kKeyName: return CompareStrings(a.m_name, b.m_name);
    case kKeyRepositoryPath: return CompareStrings(a.m_repositoryPath, b.m_repositoryPath);
    default: return kCompareEqual;
    }
}

CompareResult CRollbackFileResultList::Compare(void* pa, void* pb) const {
    const auto& a = *static_cast<const CRollbackFileResult*>(pa);
    const auto& b = *static_cast<const CRollbackFileResult*>(pb);
    const CompareResult paths = CompareStrings(a.m_repositoryPath, b.m_repositoryPath);
    if (paths != kCompareEqual) return paths;
    const bool repoA = (a.m_flags & CMOXFileListObj::kFlagRepository) != 0;
    const bool repoB = (b.m_flags & CMOXFileListObj::kFlagRepository) != 0;
    CompareResult r = kCompareEqual;
    if (repoA != repoB) {
        // With direction 2 this result is reversed too, so within one path files then come before
        // repositories.
        r = repoA ? kCompareLess : kCompareGreater;
    } else {
        r = CompareItemsBy(m_primaryKey, a, b);
        if (r == kCompareEqual) {
            // With the default keys, two files of equal status are ordered by name. When the name
            // is already the primary key, comparing it again could not break the tie, so the
            // records stay equal.
            if (m_secondaryKey == kKeyNone)
                r = m_primaryKey == kKeyName ? kCompareEqual : CompareItemsBy(kKeyName, a, b);
            else
                r = CompareItemsBy(m_secondaryKey, a, b);
        }
    }
    return m_direction == kDescending ? OppositeCompareResult(r) : r;
}

// Deletes the records while their pointers can still be fetched, then drops the pointers in one
// call starting at index 1.
void CRollbackFileResultList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete FetchRollbackFileResultAt(i);
    RemoveItemsAt(GetCount(), 1);
}
