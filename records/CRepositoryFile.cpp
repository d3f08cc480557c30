/*
 * Keeps a repository file's record with its versions, checkouts, history, shares and custom
 * fields, moves it over the wire, and works out what a rollback has to do with it. A lighter stub
 * of the record and a sortable list that owns its records complete it. The wire format also serves
 * for copying: a record is written to a buffer, the cursor is reset and another record reads it
 * back, so writer and reader have to change together. Optional parts are null when absent and
 * travel behind a presence byte. A file's state sits in its versions if it has some, otherwise in
 * the record itself. List positions count from 1.
 */
#include "records/CRepositoryFile.h"

#include <algorithm>
#include <vector>

#include "records/CMOXCheckoutInfo.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXEvent.h"
#include "records/CRepositoryObj.h"
#include "records/MOXWireLists.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// A string comparison may give any negative or positive number, while sorting and searching here
// test for the exact CompareResult values.
CompareResult Sign(int r) { return r < 0 ? kCompareLess : (r > 0 ? kCompareGreater : kCompareEqual); }

bool ReadPresence(CZQReqBuffer& buffer) {
    unsigned char present = 0;
    buffer.GetDetail(&present);
    return present != 0;
}

void WritePresence(CZQReqBuffer& buffer, bool present) { buffer += static_cast<unsigned char>(present ? 1 : 0); }

// A missing version is not an empty one: null gives false. The rollback code below relies on this
// when it asks for the version before the first.
bool IsEmptyVersion(const CMOXVersionInfo* v) { return v != nullptr && v->m_internalVersion.IsEmpty(); }

// Gives GetDateTimeLastRenamed something to refer to when a file has no extended info. The static
// is built at the first call and lives on, so the returned reference does not dangle.
const CVRDateTime& UnsetDateTime() {
    static const CVRDateTime unset;
    return unset;
}

}  // namespace

// ---------------------------------------------------------------------------
// CRepositoryFileExtendedInfo

CRepositoryFileExtendedInfo::CRepositoryFileExtendedInfo(const CZQString& archiveName,
                                                         const CVRBaseDateTime& dateLastRenamed)
    : m_archiveName(archiveName), m_dateLastRenamed(dateLastRenamed) {}

CRepositoryFileExtendedInfo::~CRepositoryFileExtendedInfo() = default;

bool CRepositoryFileExtendedInfo::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_archiveName;
    buffer += m_dateLastRenamed;
    return true;
}

bool CRepositoryFileExtendedInfo::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(m_archiveName);
    // GetDetail stands left of && so that the date is read even after the name failed; the result
    // is true when both were read.
    return buffer.GetDetail(m_dateLastRenamed) && ok;
}

CRepositoryFileExtendedInfo* CRepositoryFileExtendedInfo::Clone() const {
    return new CRepositoryFileExtendedInfo(m_archiveName, m_dateLastRenamed);
}

// ---------------------------------------------------------------------------
// CRepositoryFile

CRepositoryFile::CRepositoryFile() = default;

CRepositoryFile::~CRepositoryFile() = default;

// The order of these lines is the wire layout, and ReadMembersFromReqBuffer has to follow it field
// by field. CopyFrom and the stub's Clone pass through it too, so a field added to one side alone
// would shift what follows in copies as well as in messages. The m_repository pointer is not
// written here.
bool CRepositoryFile::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_fileFlags);
    buffer += m_name;
    buffer += static_cast<unsigned char>(m_fileType);
    buffer += static_cast<unsigned char>(m_keywordExpansion);
    buffer += static_cast<long long>(m_size);
    buffer += m_lastModified;
    buffer += m_lastCheckin;
    buffer += m_currentVersion;
    WritePresence(buffer, m_checkouts != nullptr);
    if (m_checkouts) m_checkouts->WriteToReqBuffer(buffer);
    m_versions.WriteToReqBuffer(buffer);
    WritePresence(buffer, m_history != nullptr);
    if (m_history) m_history->WriteToReqBuffer(buffer);
    // An empty share list is sent as absent and comes back as null. The other optional parts are
    // sent whenever they exist, even with nothing in them.
    bool shares = m_sharedFiles && m_sharedFiles->GetCount() > 0;
    WritePresence(buffer, shares);
    if (shares) m_sharedFiles->WriteToReqBuffer(buffer);
    WritePresence(buffer, m_extendedInfo != nullptr);
    if (m_extendedInfo) m_extendedInfo->WriteToReqBuffer(buffer);
    WritePresence(buffer, m_customFieldValues != nullptr);
    if (m_customFieldValues) m_customFieldValues->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_stateID);
    buffer += static_cast<unsigned int>(m_archiveFileID);
    buffer += static_cast<unsigned int>(m_currentVersionRecordID);
    return true;
}

bool CRepositoryFile::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // The reader creates just those parts whose presence byte is set. Without these resets, a
    // record read into twice would keep the checkouts or history of its earlier contents.
    m_checkouts.reset();
    m_history.reset();
    m_sharedFiles.reset();
    m_extendedInfo.reset();
    m_customFieldValues.reset();
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    unsigned int u = 0;
    unsigned char c = 0;
    long long ll = 0;
    // Here and below the read comes before "&& ok", so one failure sticks in ok while the later
    // reads still run.
    ok = buffer.GetDetail(&u) && ok;
    m_fileFlags = u;
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(&c) && ok;
    m_fileType = c;
    ok = buffer.GetDetail(&c) && ok;
    m_keywordExpansion = c;
    ok = buffer.GetDetail(&ll) && ok;
    m_size = ll;
    ok = buffer.GetDetail(m_lastModified) && ok;
    ok = buffer.GetDetail(m_lastCheckin) && ok;
    ok = buffer.GetDetail(m_currentVersion) && ok;
    if (ReadPresence(buffer)) {
        auto list = std::make_unique<CMOXCheckoutInfoList>();
        list->ReadFromReqBuffer(buffer);
        m_checkouts = std::move(list);
    }
    m_versions.ReadFromReqBuffer(buffer);
    if (ReadPresence(buffer)) {
        auto list = std::make_unique<CMOXEventList>();
        // A history that does not read whole (a bad count, a cut event)
        // fails the record: a shortened history would pass for the file's.
        ok = list->ReadFromReqBuffer(buffer) && ok;
        m_history = std::move(list);
    }
    if (ReadPresence(buffer)) {
        auto list = std::make_unique<CZQStringList>();
        list->ReadFromReqBuffer(buffer);
        m_sharedFiles = std::move(list);
    }
    if (ReadPresence(buffer)) {
        auto info = std::make_unique<CRepositoryFileExtendedInfo>();
        info->ReadFromReqBuffer(buffer);
        m_extendedInfo = std::move(info);
    }
    if (ReadPresence(buffer)) {
        auto values = std::make_unique<CMOXCustomFieldValueList>();
        values->ReadFromReqBuffer(buffer);
        m_customFieldValues = std::move(values);
    }
    ok = buffer.GetDetail(&u) && ok;
    m_stateID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_archiveFileID = static_cast<int32_t>(u);
    ok = buffer.GetDetail(&u) && ok;
    // A stub without a current version holds -1 here. It goes out as 4294967295, and this cast
    // brings back -1.
    m_currentVersionRecordID = static_cast<int32_t>(u);
    return ok;
}

// Replaces this record's members with those of other by writing them to a buffer and reading them
// back, which gives this record its own lists instead of sharing pointers.
void CRepositoryFile::CopyFrom(const CRepositoryFile& other) {
    if (&other == this) return;
    // A starting size for the buffer, 55 bytes for each version plus 512: 100 versions give 6012.
    // The sum is done in 64 bits because a 32-bit product would wrap at about 78 million versions
    // and slip under the limit check.
    uint64_t size = uint64_t(other.m_versions.GetCount()) * 55u + 512u;
    if (size > CZQReqBuffer::kMaxSize) size = CZQReqBuffer::kDefaultSize;
    CZQReqBuffer buffer(static_cast<unsigned int>(size), 1024);
    // The qualified names fix the layout to that of this class on both sides, even if either
    // object is of a derived class.
    other.CRepositoryFile::WriteMembersToReqBuffer(buffer);
    buffer.ResetCursor();
    CRepositoryFile::ReadMembersFromReqBuffer(buffer);
    // Bits in kMarkClearedInCopies are dropped from the target; its other local marks stay as they
    // were.
    m_localMarks &= static_cast<uint8_t>(~kMarkClearedInCopies);
}

// The pointer comes from out, not from the record, so out has to outlive it and stay unchanged
// while it is in use.
const char* CRepositoryFile::GetDescriptor(CZQString& out) const {
    out = m_name;
    return out.GetSafeStringPtr();
}

// The result is a plain CRepositoryFile that the caller owns. The unique_ptr deletes the
// unfinished copy should CopyFrom throw.
CRepositoryFile* CRepositoryFile::Clone() const {
    auto copy = std::make_unique<CRepositoryFile>();
    copy->CRepositoryFile::CopyFrom(*this);
    return copy.release();
}

// Replaces the version list alone, through a buffer sized as in CopyFrom. The check for the same
// object is vital: the old versions are deleted before other is read, so a self copy would lose
// them.
void CRepositoryFile::CopyVersionListFrom(const CRepositoryFile& other) {
    if (&other == this) return;
    m_versions.EmptyListAndDeleteContents();
    uint64_t size = uint64_t(other.m_versions.GetCount()) * 55u + 512u;
    if (size > CZQReqBuffer::kMaxSize) size = CZQReqBuffer::kDefaultSize;
    CZQReqBuffer buffer(static_cast<unsigned int>(size), 1024);
    other.m_versions.WriteToReqBuffer(buffer);
    buffer.ResetCursor();
    m_versions.ReadFromReqBuffer(buffer);
}

// Copies field by field instead of calling CopyFrom, because the new branch's record must start
// without versions, checkouts and history. The record id is not carried over either, and the two
// item flags are set by hand since the base part is not copied. The caller owns the result.
CRepositoryFile* CRepositoryFile::CloneForBranchCreate(bool withoutCustomFields) const {
    auto copy = std::make_unique<CRepositoryFile>();
    copy->SetModified(m_modified);
    copy->SetMarkedForDeletion(m_markedForDeletion);
    copy->m_fileFlags = m_fileFlags;
    copy->m_name = m_name;
    copy->m_fileType = m_fileType;
    copy->m_keywordExpansion = m_keywordExpansion;
    copy->m_size = m_size;
    copy->m_lastModified = m_lastModified;
    copy->m_lastCheckin = m_lastCheckin;
    copy->m_currentVersion = m_currentVersion;
    copy->m_stateID = m_stateID;
    copy->m_archiveFileID = m_archiveFileID;
    if (m_sharedFiles && m_sharedFiles->GetCount() > 0) copy->SetSharedFileListFrom(m_sharedFiles.get());
    if (m_extendedInfo) copy->m_extendedInfo.reset(m_extendedInfo->Clone());
    if (!withoutCustomFields && m_customFieldValues) copy->m_customFieldValues.reset(m_customFieldValues->Clone());
    return copy.release();
}

// Takes ownership of info. Callers get no word of a refusal, so they must not use the pointer
// after the call: it may already be deleted.
void CRepositoryFile::AddCheckoutInfo(CMOXCheckoutInfo* info) {
    if (info == nullptr) return;
    if (!m_checkouts) m_checkouts = std::make_unique<CMOXCheckoutInfoList>();
    // The file owns the record either way: one the list refuses is deleted.
    if (!m_checkouts->AddMOXCheckoutInfoToList(info)) delete info;
}

bool CRepositoryFile::RemoveCheckoutInfo(uint32_t userID) {
    if (!m_checkouts) return false;
    bool removed = m_checkouts->RemoveMOXCheckoutInfoFor(userID);
    // A list that has run empty is dropped, so a null m_checkouts stands for a file nobody has
    // checked out. GetValueForFilterFieldID hands this pointer out, and it then yields 0.
    if (m_checkouts->GetCount() == 0) m_checkouts.reset();
    return removed;
}

bool CRepositoryFile::RemoveCheckoutInfo(const CZQString& userName) {
    if (!m_checkouts) return false;
    bool removed = m_checkouts->RemoveMOXCheckoutInfoFor(userName);
    if (m_checkouts->GetCount() == 0) m_checkouts.reset();
    return removed;
}

// Takes ownership of list and deletes the history held before; null leaves the file without one.
void CRepositoryFile::SetEventList(CMOXEventList* list) { m_history.reset(list); }

void CRepositoryFile::AddEvent(CMOXEvent* event) {
    if (event == nullptr) return;
    // The list is made at the first event, so a file without events keeps a null history and sends
    // a single zero byte for it.
    if (!m_history) m_history = std::make_unique<CMOXEventList>();
    m_history->AddMOXEventToList(event, true);
}

uint32_t CRepositoryFile::GetEventListCount() const { return m_history ? m_history->GetCount() : 0; }

CMOXEvent* CRepositoryFile::GetEventAt(uint32_t index) const {
    return m_history ? m_history->FetchMOXEventAt(index) : nullptr;
}

void CRepositoryFile::AddToSharedFileList(const CZQString& path) {
    if (!m_sharedFiles) m_sharedFiles = std::make_unique<CZQStringList>();
    m_sharedFiles->AddStringToList(path);
}

// Removes each entry equal to path, not just the first. The list may end up empty; it is kept, and
// GetBaseFilePath and the writer treat it like a missing one.
bool CRepositoryFile::DeleteFromSharedFileList(const CZQString& path) {
    if (!m_sharedFiles) return false;
    bool deleted = false;
    // Runs from the end because a deletion moves the later entries down: after entry 2 of 3 goes,
    // the old entry 3 is the new 2 and was already checked. Stopping at 1 also keeps the unsigned
    // index from wrapping below 0.
    for (uint32_t i = m_sharedFiles->GetCount(); i >= 1; --i) {
        const CZQString* entry = m_sharedFiles->GetStringAt(i);
        if (entry != nullptr && *entry == path) {
            m_sharedFiles->DeleteStringAt(i);
            deleted = true;
        }
    }
    return deleted;
}

// Overwrites the first entry, the one GetBaseFilePath returns. Without a list or a first entry it
// gives false and creates nothing.
bool CRepositoryFile::ModifyBaseFilePath(const CZQString& path) {
    if (!m_sharedFiles || m_sharedFiles->GetCount() == 0) return false;
    CZQString* entry = m_sharedFiles->GetNonConstStringAt(1);
    if (entry == nullptr) return false;
    *entry = path;
    return true;
}

// Stores a copy of list, so the caller keeps its own; null drops the file's share list.
void CRepositoryFile::SetSharedFileListFrom(const CZQStringList* list) {
    if (list == nullptr) {
        m_sharedFiles.reset();
        return;
    }
    // Given its own list, the file already holds the wanted contents, so the copy is skipped.
    if (list == m_sharedFiles.get()) return;
    auto copy = std::make_unique<CZQStringList>();
    list->Clone(*copy);
    m_sharedFiles = std::move(copy);
}

const CZQString* CRepositoryFile::GetBaseFilePath() const {
    if (!m_sharedFiles || m_sharedFiles->GetCount() == 0) return nullptr;
    return m_sharedFiles->GetStringAt(1);
}

void CRepositoryFile::UpdateExtendedInfo(const CZQString& archiveName, const CVRBaseDateTime& date) {
    if (!m_extendedInfo) m_extendedInfo = std::make_unique<CRepositoryFileExtendedInfo>();
    m_extendedInfo->m_archiveName = archiveName;
    m_extendedInfo->m_dateLastRenamed = CVRDateTime(date);
}

// Sets the archive file id, then lets the date decide about the extended info. An unset date drops
// it, archive name included, and GetArchiveName falls back to the file name. A set date changes
// only the date of existing info, or creates info with an empty archive name.
bool CRepositoryFile::UpdateExtendedInfo(int32_t archiveFileID, const CVRBaseDateTime& date) {
    m_archiveFileID = archiveFileID;
    if (!date.IsDateTimeSet())
        m_extendedInfo.reset();
    else if (m_extendedInfo)
        m_extendedInfo->m_dateLastRenamed = CVRDateTime(date);
    else
        m_extendedInfo = std::make_unique<CRepositoryFileExtendedInfo>(CZQString(), date);
    return true;
}

void CRepositoryFile::SetExtendedInfo(CRepositoryFileExtendedInfo* info) {
    // Handing back the object already held must not reach reset, which would delete it and keep
    // the dangling pointer.
    if (info != m_extendedInfo.get()) m_extendedInfo.reset(info);
}

const CVRDateTime& CRepositoryFile::GetDateTimeLastRenamed() const {
    return m_extendedInfo ? m_extendedInfo->m_dateLastRenamed : UnsetDateTime();
}

// With versions present the state comes from the one asked for, or from the current one when
// localVersion is empty. Without versions, as in a stub, m_stateID answers. 0xFFFFFFFF means that
// there are versions but none with that number.
uint32_t CRepositoryFile::GetFileState(const CZQString& localVersion) const {
    if (m_versions.GetCount() == 0) return m_stateID;
    const CMOXVersionInfo* v =
        m_versions.FetchMOXVersionInfoForLocalVersion(localVersion.IsEmpty() ? m_currentVersion : localVersion);
    return v != nullptr ? v->m_stateID : 0xFFFFFFFFu;
}

// A share keeps its state in the record. Any other file keeps it in the named version, or in the
// current one for an empty localVersion; if no such version is found, nothing changes.
void CRepositoryFile::SetFileState(uint32_t stateID, const CZQString& localVersion) {
    if (IsShare()) {
        m_stateID = stateID;
        return;
    }
    CMOXVersionInfo* v =
        m_versions.FetchMOXVersionInfoForLocalVersion(localVersion.IsEmpty() ? m_currentVersion : localVersion);
    if (v == nullptr) return;
    v->m_stateID = stateID;
    v->MarkChanged();
}

// Hands value over to the list, which is created at the first value. Null is refused before that,
// so it leaves no empty list behind.
bool CRepositoryFile::AddCustomFieldValue(CMOXCustomFieldValue* value) {
    if (value == nullptr) return false;
    if (!m_customFieldValues) m_customFieldValues = std::make_unique<CMOXCustomFieldValueList>();
    m_customFieldValues->AddCustomFieldValue(value);
    return true;
}

void CRepositoryFile::SetCustomFieldValues(CMOXCustomFieldValueList* values) {
    // As in SetExtendedInfo, passing in the list already held must not delete it.
    if (values != m_customFieldValues.get()) m_customFieldValues.reset(values);
}

// False for a file that is not attached to a repository, and path is then left untouched.
bool CRepositoryFile::BuildRepositoryPathString(CZQString& path, bool leadingSlash) const {
    return m_repository != nullptr && m_repository->BuildRepositoryPathString(path, leadingSlash);
}

bool CRepositoryFile::BuildArchivePathString(CZQString& path) const {
    return m_repository != nullptr && m_repository->BuildArchivePathString(path);
}

// The folder is built in a local string first, so path is untouched if the file has no repository
// or the folder cannot be built.
bool CRepositoryFile::BuildFullRepositoryPathAndNameString(CZQString& path, bool leadingSlash) const {
    CZQString folder;
    if (!BuildRepositoryPathString(folder, leadingSlash)) return false;
    GetFullFilePathnameFromDirectoryAndFilename(folder, m_name, path, '/');
    return true;
}

// 0xFFFFFFFF stands for a file without a repository.
uint32_t CRepositoryFile::GetBranchID() const {
    return m_repository != nullptr ? static_cast<uint32_t>(m_repository->m_branchID) : 0xFFFFFFFFu;
}

// The result is one machine word whose meaning depends on the field, and the caller has to cast it
// to match. Fields 2, 3, 5 and 11 give a number, 4 and 7 to 10 the address of a member, and the
// rest a pointer to the repository, the history, the checkouts or a custom value. Addresses point
// into this record, so they are valid no longer than it is.
uintptr_t CRepositoryFile::GetValueForFilterFieldID(uint32_t fieldID) const {
    switch (fieldID) {
        case 2:
        case 3:
            return (m_fileFlags & (kFlagShare | kFlagShareBase)) ? 1 : 0;
        case 4:
            return reinterpret_cast<uintptr_t>(&m_name);
        case 5:
            return m_fileType;
        case 7:
            // The size is written to the wire as a 64-bit number, which a 32-bit uintptr_t could
            // not hold, so its address is given instead.
            return reinterpret_cast<uintptr_t>(&m_size);
        case 8:
            return reinterpret_cast<uintptr_t>(&m_lastModified);
        case 9:
            return reinterpret_cast<uintptr_t>(&m_lastCheckin);
        case 10:
            return reinterpret_cast<uintptr_t>(&m_currentVersion);
        case 11:
            return GetFileState(CZQString());
        case 12:
            return reinterpret_cast<uintptr_t>(m_repository);
        case 13:
        case 14:
        case 17:
        case 21:
        case 22:
        case 24:
            return reinterpret_cast<uintptr_t>(m_history.get());
        case 15:
        case 18:
        case 19:
        case 26:
            return reinterpret_cast<uintptr_t>(m_checkouts.get());
        default:
            break;
    }
    // Ids from 1000 up are looked up among the custom field values. A lower id without a case,
    // such as 6, gives 0, as does a custom id on a file with no custom values.
    if (fieldID < 1000 || !m_customFieldValues) return 0;
    return reinterpret_cast<uintptr_t>(m_customFieldValues->FindCustomFieldValueWithFieldID(fieldID));
}

// One version that is inherited and not rolled back is enough for true, unless the file is already
// flagged as branched. The walk begins at the newest version; a file without versions gives false.
bool CRepositoryFile::ShouldFileBeBranchedOnCheckin() const {
    if (m_fileFlags & kFlagBranched) return false;
    for (uint32_t i = m_versions.GetCount(); i >= 1; --i) {
        const CMOXVersionInfo* v = m_versions.FetchMOXVersionInfoAt(i);
        if (v != nullptr && v->IsInherited() && !v->IsRolledBack()) return true;
    }
    return false;
}

// Makes this record repeat what its base file says about the shared contents. Name, flags,
// versions, checkouts and history stay as they are. UpdateSharedDataFromBaseFileIfNeeded covers
// the same fields but also tells whether something differed.
void CRepositoryFile::UpdateSharedDataFromBaseFile(const CRepositoryFile& base) {
    if (&base == this) return;
    m_fileType = base.m_fileType;
    m_size = base.m_size;
    m_lastModified = base.m_lastModified;
    m_lastCheckin = base.m_lastCheckin;
    m_currentVersion = base.m_currentVersion;
    m_keywordExpansion = base.m_keywordExpansion;
    // The base may keep its state in its current version, so the state is resolved first; copying
    // base.m_stateID could bring over an unused value.
    m_stateID = base.GetFileState(CZQString());
    m_archiveFileID = base.m_archiveFileID;
    // This id ties the share to its base, and FindRepositoryFileShareByBaseIdThatDoesntMatchPath
    // searches by it.
    m_baseRecordID = base.GetDBRecordID();
    if (base.m_extendedInfo) m_extendedInfo.reset(base.m_extendedInfo->Clone());
    // Custom values follow the base fully: if it has none, this record loses its own.
    m_customFieldValues.reset(base.m_customFieldValues ? base.m_customFieldValues->Clone() : nullptr);
}

bool CRepositoryFile::UpdateSharedDataFromBaseFileIfNeeded(const CRepositoryFile& base) {
    if (&base == this) return false;
    bool changed = false;
    // Assigns and notes a change only where the values differ, so a record already in step with
    // its base returns false.
    auto take = [&changed](auto& mine, const auto& theirs) {
        if (!(mine == theirs)) {
            mine = theirs;
            changed = true;
        }
    };
    take(m_fileType, base.m_fileType);
    take(m_size, base.m_size);
    take(m_lastModified, base.m_lastModified);
    take(m_lastCheckin, base.m_lastCheckin);
    take(m_currentVersion, base.m_currentVersion);
    take(m_keywordExpansion, base.m_keywordExpansion);
    take(m_archiveFileID, base.m_archiveFileID);
    uint32_t baseID = base.GetDBRecordID();
    take(m_baseRecordID, baseID);

    uint32_t baseState = base.GetFileState(CZQString());
    // Compares resolved states, since either side may hold its state in a version and not in
    // m_stateID.
    if (GetFileState(CZQString()) != baseState) {
        if (IsShare()) {
            m_stateID = baseState;
        } else {
            // Once a file has versions, GetFileState no longer looks at m_stateID, so the new
            // state has to go into the current version to take effect. The record's own field is
            // used when there is no such version.
            CMOXVersionInfo* v = m_versions.FetchMOXVersionInfoForLocalVersion(m_currentVersion);
            if (v != nullptr) {
                v->m_stateID = baseState;
                v->MarkChanged();
            } else {
                m_stateID = baseState;
            }
        }
        changed = true;
    }

    if (base.m_extendedInfo) {
        if (!m_extendedInfo) {
            m_extendedInfo.reset(base.m_extendedInfo->Clone());
            changed = true;
        } else {
            take(m_extendedInfo->m_archiveName, base.m_extendedInfo->m_archiveName);
            take(m_extendedInfo->m_dateLastRenamed, base.m_extendedInfo->m_dateLastRenamed);
        }
    }

    const CMOXCustomFieldValueList* theirs = base.m_customFieldValues.get();
    if (theirs == nullptr || theirs->GetCount() == 0) {
        if (m_customFieldValues) {
            // A null list and an empty one mean the same. Dropping an empty list is therefore not
            // reported as a change, while dropping one with values is.
            if (m_customFieldValues->GetCount() > 0) changed = true;
            m_customFieldValues.reset();
        }
    } else if (!(m_customFieldValues && m_customFieldValues->GetCount() == theirs->GetCount() &&
                 *m_customFieldValues == *theirs)) {
        // Reached when the base has values and this record has no list, a different number of
        // values or different ones.
        m_customFieldValues.reset(theirs->Clone());
        changed = true;
    }
    return changed;
}

// Brings the checkouts of a share in line with the base file's and returns true if the list was
// rebuilt. Two lists count as the same when they are equally long and each user id of the base is
// found here; other details of a checkout are not compared.
bool CRepositoryFile::SyncSharedCheckoutListWithBaseFileIfNeeded(const CRepositoryFile& base) {
    if (&base == this) return false;
    uint32_t mine = m_checkouts ? m_checkouts->GetCount() : 0;
    uint32_t theirs = base.m_checkouts ? base.m_checkouts->GetCount() : 0;
    if (mine == theirs) {
        bool same = true;
        // Users 7 and 9 here against 7 and 12 in the base: the lengths agree, but 12 is missing,
        // so the list is rebuilt. If both sides are empty, the loop does not run and no null list
        // is touched.
        for (uint32_t i = 1; i <= theirs && same; ++i) {
            const CMOXCheckoutInfo* info = base.m_checkouts->FetchMOXCheckoutInfoAt(i);
            same = info != nullptr && m_checkouts->FindMOXCheckoutInfoFor(info->m_userID) != nullptr;
        }
        if (same) return false;
    }
    m_checkouts.reset();
    for (uint32_t i = 1; i <= theirs; ++i) {
        const CMOXCheckoutInfo* info = base.m_checkouts->FetchMOXCheckoutInfoAt(i);
        if (info == nullptr) continue;
        // The list is created with the first copy, so a base without checkouts leaves m_checkouts
        // null.
        if (!m_checkouts) m_checkouts = std::make_unique<CMOXCheckoutInfoList>();
        CMOXCheckoutInfo* copy = info->Clone();
        if (!m_checkouts->AddMOXCheckoutInfoToList(copy)) delete copy;
    }
    return true;
}

// The shared search does not modify the record; it merely returns a pointer through which the
// version could be changed. The local variable receives that pointer, and callers of this const
// form get it as const.
void CRepositoryFile::GetRollbackRebaseActionForFile(const CMOXVersionInfo*& out, eRollbackResult& result) const {
    CMOXVersionInfo* found = nullptr;
    const_cast<CRepositoryFile*>(this)->GetRollbackRebaseActionForFileNonConst(found, result);
    out = found;
}

void CRepositoryFile::GetRollbackPromoteActionForFile(uint32_t branchID, const CMOXVersionInfo*& out,
                                                      eRollbackResult& result) const {
    CMOXVersionInfo* found = nullptr;
    const_cast<CRepositoryFile*>(this)->GetRollbackPromoteActionForFileNonConst(branchID, found, result);
    out = found;
}

// Works out how to undo a rebase on this file, with the version concerned in out. Shares, empty
// version lists and removed files are settled first, then a last version made by the rebase.
// Otherwise the nearest earlier rebased version is looked up, and what came after it decides.
void CRepositoryFile::GetRollbackRebaseActionForFileNonConst(CMOXVersionInfo*& out, eRollbackResult& result) {
    out = nullptr;
    auto V = [this](int64_t i) -> CMOXVersionInfo* {
        // Positions outside 1 to the count give null, so callers may ask for the version before
        // the first without a check of their own.
        if (i < 1 || i > m_versions.GetCount()) return nullptr;
        return m_versions.FetchMOXVersionInfoAt(static_cast<uint32_t>(i));
    };
    // The exits pass through here so that out is null whenever the result leaves no version to act
    // on, even if it was set earlier on the way.
    auto finish = [&out, &result](eRollbackResult r) {
        result = r;
        if (r == kRollbackUnrecoverable || r == kRollbackNotChanged) out = nullptr;
    };
    if (IsShare()) return finish(kRollbackNotChanged);
    int64_t n = m_versions.GetCount();
    if (n == 0) return finish(kRollbackUnrecoverable);
    CMOXVersionInfo* last = V(n);
    if (last == nullptr) return finish(kRollbackUnrecoverable);
    out = last;
    bool lastRebased = last->HasFlag(CMOXVersionInfo::kCreatedByRebase);
    // If a rebase made the last version of a removed file, the rollback has to bring the file
    // back; otherwise the removal stands.
    if (IsRemoved()) return finish(lastRebased ? kRollbackRestore : kRollbackNotChanged);
    if (lastRebased) {
        if (n == 1) return finish(kRollbackRemove);
        CMOXVersionInfo* previous = V(n - 1);
        if (previous == nullptr) return finish(kRollbackUnrecoverable);
        // The version before the rebase decides. If version 3 came from the rebase and version 2
        // is empty, the file has no earlier contents to return to and is removed; with a filled
        // version 2 the result is kRollbackChanges.
        return finish(IsEmptyVersion(previous) ? kRollbackRemove : kRollbackChanges);
    }
    out = nullptr;
    // The last version has just been ruled out, so the search starts one before it. On a hit, k
    // stays at the rebased version's position, where the loop further down picks up.
    int64_t k = n - 1;
    CMOXVersionInfo* rebased = nullptr;
    for (; k >= 1; --k) {
        CMOXVersionInfo* v = V(k);
        if (v == nullptr) return finish(kRollbackUnrecoverable);
        if (v->HasFlag(CMOXVersionInfo::kCreatedByRebase)) {
            rebased = v;
            break;
        }
    }
    if (rebased == nullptr) return finish(kRollbackNotChanged);
    out = rebased;
    // An empty rebased version brought no contents, so it is enough to reset its flag.
    if (IsEmptyVersion(rebased)) return finish(kRollbackResetFlag);
    if (!rebased->IsInherited()) return finish(kRollbackChanges);
    // Looks at the versions after the rebased one, oldest first. Rolled back versions are passed
    // over if they are inherited or empty; the first one that is neither settles the result.
    for (int64_t i = k + 1; i <= n; ++i) {
        CMOXVersionInfo* v = V(i);
        if (v == nullptr) return finish(kRollbackUnrecoverable);
        bool empty = IsEmptyVersion(v);
        if (v->IsInherited()) {
            if (v->IsRolledBack()) continue;
            // m_localVersion is used as a position in the list here. For a version numbered 1 this
            // asks for position 0, gets null, which does not count as empty, and so ends in
            // kRollbackResetFlag.
            CMOXVersionInfo* q = V(int64_t(v->m_localVersion) - 1);
            return finish(IsEmptyVersion(q) ? kRollbackChanges : kRollbackResetFlag);
        }
        // A later version with contents of its own lies on top of the rebased one. With the
        // rebased version at 3, an empty version 2 gives kRollbackForceRemove and a filled one
        // kRollbackChanges; a rebased version numbered 1 has nothing before it and is force
        // removed as well.
        if (!empty) {
            if (rebased->m_localVersion == 1) return finish(kRollbackForceRemove);
            CMOXVersionInfo* q = V(int64_t(rebased->m_localVersion) - 1);
            return finish(IsEmptyVersion(q) ? kRollbackForceRemove : kRollbackChanges);
        }
        if (v->IsRolledBack()) continue;
        return finish(kRollbackChanges);
    }
    // Reached when the versions after the rebased one were all rolled back and passed over.
    finish(kRollbackForceRemove);
}

// Works out how to undo the promotion of this file to the branch branchID, using the newest
// version that was promoted there. out is set just before a result that has a version to act on,
// so the unchanged and unrecoverable exits leave it null.
void CRepositoryFile::GetRollbackPromoteActionForFileNonConst(uint32_t branchID, CMOXVersionInfo*& out,
                                                              eRollbackResult& result) {
    out = nullptr;
    auto V = [this](int64_t i) -> CMOXVersionInfo* {
        if (i < 1 || i > m_versions.GetCount()) return nullptr;
        return m_versions.FetchMOXVersionInfoAt(static_cast<uint32_t>(i));
    };
    // The flag alone is not enough: the version may have been promoted to another branch, and such
    // a version must not match.
    auto promotedTo = [branchID](const CMOXVersionInfo* v) {
        return v->HasFlag(CMOXVersionInfo::kPromotedOnward) && v->m_promotedToBranchID == branchID;
    };
    if (IsShare() || IsRemoved()) {
        result = kRollbackNotChanged;
        return;
    }
    int64_t n = m_versions.GetCount();
    // For an empty list this asks for position 0 and gets null, which the next test turns into
    // kRollbackUnrecoverable.
    CMOXVersionInfo* last = V(n);
    if (n == 0 || last == nullptr) {
        result = kRollbackUnrecoverable;
        return;
    }
    int64_t k = 0;
    CMOXVersionInfo* found = nullptr;
    if (promotedTo(last)) {
        if (n == 1) {
            out = last;
            result = kRollbackRemove;
            return;
        }
        if (!last->IsInherited()) {
            out = last;
            result = kRollbackChanges;
            return;
        }
        // An inherited last version is not settled yet: the version before it, looked up below,
        // decides.
        found = last;
        k = n;
    } else {
        // Set ahead of the search, so finding no version promoted to this branch leaves the file
        // unchanged.
        result = kRollbackNotChanged;
        for (int64_t i = n - 1; i >= 1; --i) {
            CMOXVersionInfo* v = V(i);
            if (v == nullptr) {
                result = kRollbackUnrecoverable;
                return;
            }
            if (promotedTo(v)) {
                found = v;
                k = i;
                break;
            }
        }
        if (found == nullptr) return;
    }
    CMOXVersionInfo* previous = V(k - 1);
    // The promoted version is the last one, and at least one other precedes it, since a single
    // version was dealt with above. An empty predecessor means removal, a filled one changes.
    if (k == n) {
        if (previous == nullptr) {
            result = kRollbackUnrecoverable;
            return;
        }
        // Later versions exist when this test fails, hence the forced form below. With 5 versions
        // and number 3 promoted, an empty version 2 gives kRollbackForceRemove and a filled one
        // kRollbackChanges. Position 1 is tested by itself there, because its missing predecessor
        // does not count as empty.
        result = IsEmptyVersion(previous) ? kRollbackRemove : kRollbackChanges;
    } else if (k == 1 || IsEmptyVersion(previous)) {
        result = kRollbackForceRemove;
    } else {
        result = kRollbackChanges;
    }
    out = found;
}

// Sends just the CItemWithDBRecordId part through a buffer, so the target takes over the base data
// while its file fields stay untouched.
void CRepositoryFile::CopyRecordBaseFrom(const CItemWithDBRecordId& other) {
    CZQReqBuffer buffer;
    other.CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer.ResetCursor();
    CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
}

// ---------------------------------------------------------------------------
// CRepositoryFileStub

CRepositoryFileStub::CRepositoryFileStub() = default;

// Fills the stub from a full record but leaves out versions and history. What callers would
// otherwise look up in the versions, the current state and the current version's record id, is
// worked out here from other and stored in plain fields.
void CRepositoryFileStub::CopyFrom(const CRepositoryFile& other) {
    if (&other == this) return;
    CopyRecordBaseFrom(other);
    m_fileFlags = other.m_fileFlags;
    m_archiveFileID = other.m_archiveFileID;
    m_name = other.m_name;
    m_fileType = other.m_fileType;
    m_keywordExpansion = other.m_keywordExpansion;
    m_size = other.m_size;
    m_lastModified = other.m_lastModified;
    m_lastCheckin = other.m_lastCheckin;
    m_currentVersion = other.m_currentVersion;
    // Resolved now because this record's versions are emptied below; GetFileState on the stub then
    // answers from m_stateID.
    m_stateID = other.GetFileState(CZQString());
    m_checkouts.reset();
    if (const CMOXCheckoutInfoList* theirs = other.GetCheckoutInfoList()) {
        for (uint32_t i = 1; i <= theirs->GetCount(); ++i) {
            const CMOXCheckoutInfo* info = theirs->FetchMOXCheckoutInfoAt(i);
            // Each checkout is cloned since AddCheckoutInfo takes ownership, and other still owns
            // its own.
            if (info != nullptr) AddCheckoutInfo(info->Clone());
        }
    }
    SetSharedFileListFrom(other.GetSharedFileList());
    m_extendedInfo.reset();
    if (const CRepositoryFileExtendedInfo* info = other.GetExtendedInfo()) {
        CZQReqBuffer buffer;
        info->WriteToReqBuffer(buffer);
        buffer.ResetCursor();
        auto copy = std::make_unique<CRepositoryFileExtendedInfo>();
        copy->ReadFromReqBuffer(buffer);
        m_extendedInfo = std::move(copy);
    }
    m_customFieldValues.reset(other.GetCustomFieldValues() ? other.GetCustomFieldValues()->Clone() : nullptr);
    const CMOXVersionInfo* current = other.GetVersions().FetchMOXVersionInfoForLocalVersion(other.m_currentVersion);
    // -1 marks a source in which the current version was not found.
    m_currentVersionRecordID = current != nullptr ? current->m_versionRecordID : -1;
    m_versions.EmptyListAndDeleteContents();
    m_history.reset();
    m_localMarks |= kMarkStub;
}

// Goes through the buffer and not through CopyFrom, which looks up m_currentVersionRecordID in the
// source's versions. A stub has none, so that would give -1; the buffer carries the stored id
// across.
CRepositoryFileStub* CRepositoryFileStub::Clone() const {
    auto copy = std::make_unique<CRepositoryFileStub>();
    CZQReqBuffer buffer;
    WriteMembersToReqBuffer(buffer);
    buffer.ResetCursor();
    copy->ReadMembersFromReqBuffer(buffer);
    return copy.release();
}

// ---------------------------------------------------------------------------
// CRepositoryFileList

CRepositoryFileList::CRepositoryFileList() : USortedList() {}

CRepositoryFileList::~CRepositoryFileList() { EmptyListAndDeleteContents(); }

CompareResult CRepositoryFileList::CompareNames(const CZQString& a, const CZQString& b) const {
    // The second argument asks Compare to ignore case, hence the negation.
    return Sign(a.Compare(b, !m_caseSensitive));
}

// A file without extended info is filed under its own name. Sorting and searching both use this,
// so they agree on the order.
const CZQString& CRepositoryFileList::GetArchiveName(const CRepositoryFile& file) {
    return file.GetExtendedInfo() != nullptr ? file.GetExtendedInfo()->m_archiveName : file.m_name;
}

CompareResult CRepositoryFileList::CompareItemsBy(uint32_t key, const CRepositoryFile* a,
                                                  const CRepositoryFile* b) const {
    // A null item sorts before a real one, and two nulls are equal, which keeps the order
    // consistent for the sort.
    if (a == nullptr || b == nullptr) return a == b ? kCompareEqual : (a == nullptr ? kCompareLess : kCompareGreater);
    switch (key) {
        case kKeyName:
            return CompareNames(a->m_name, b->m_name);
        case kKeyFileType:
            // The type byte is compared as a signed value: 200 becomes -56 and sorts before 1.
            return CompareLongIntegers(static_cast<int8_t>(a->m_fileType), static_cast<int8_t>(b->m_fileType));
        case kKeySize:
            return CompareLongLongIntegers(a->m_size, b->m_size);
        case kKeyVersion:
            return Sign(a->m_currentVersion.Compare(b->m_currentVersion, false));
        case kKeyLastModified:
            return CompareDates(a->m_lastModified, b->m_lastModified, true);
        case kKeyLastCheckin:
            return CompareDates(a->m_lastCheckin, b->m_lastCheckin, true);
        case kKeyBranchFileID:
        case kKeyRecordID:
            return CompareULongIntegers(a->GetDBRecordID(), b->GetDBRecordID());
        case kKeyArchiveName:
            return CompareNames(GetArchiveName(*a), GetArchiveName(*b));
        default:
            // For an unknown key the items tie, so the secondary key or the name decides.
            return kCompareEqual;
    }
}

// Orders by the primary key in its own direction and breaks ties with the secondary key, or with
// the name if none is set. With size descending, two files of 100 bytes are ordered by name, in
// the secondary direction, which applies to that fallback too.
CompareResult CRepositoryFileList::Compare(void* pa, void* pb) const {
    const CRepositoryFile* a = static_cast<const CRepositoryFile*>(pa);
    const CRepositoryFile* b = static_cast<const CRepositoryFile*>(pb);
    CompareResult r = CompareItemsBy(m_primaryKey, a, b);
    if (m_primaryDirection == kDescending) r = OppositeCompareResult(r);
    if (r != kCompareEqual) return r;
    if (m_secondaryKey != kNoKey)
        r = CompareItemsBy(m_secondaryKey, a, b);
    else if (m_primaryKey != kKeyName)
        r = CompareItemsBy(kKeyName, a, b);
    return m_secondaryDirection == kDescending ? OppositeCompareResult(r) : r;
}

void CRepositoryFileList::Sort() {
    if (m_itemCount < 2) return;
    void** items = reinterpret_cast<void**>(m_items);
    // The keys and directions have to be set beforehand, because Compare reads them. Testing for
    // kCompareLess gives the strict order std::stable_sort requires; counting equal items as less
    // would break it. Items that tie keep their earlier order.
    std::stable_sort(items, items + m_itemCount, [this](void* a, void* b) { return Compare(a, b) == kCompareLess; });
}

void CRepositoryFileList::AdjustStorage(int32_t deltaItems, int32_t) {
    // Asks for spare room of half the present count, or the grow size if larger: 1000 items ask
    // for at least 500 more. Long runs of appends thus reallocate rarely.
    AdjustStorageWithSpare(deltaItems, std::max<uint32_t>(GetGrowSize(), m_itemCount / 2));
}

// Takes ownership of file when it returns true; after false the caller still owns it. Appending
// skips the check for a duplicate name, while the sorted way refuses one.
bool CRepositoryFileList::AddRepositoryFileToList(CRepositoryFile* file, bool append) {
    if (file == nullptr) return false;
    if (append) {
        void* p = file;
        InsertItemsAt(1, index_Last, &p);
        // The new item sits at the end whatever its key, so the list may no longer be sorted.
        // Without this mark the finders could use a binary search on an unsorted list and miss
        // items.
        m_primaryDirection = kNotSorted;
        return true;
    }
    if (FindRepositoryFile(file->m_name) != nullptr) return false;
    Insert(file);
    return true;
}

CRepositoryFile* CRepositoryFileList::FetchRepositoryFileAt(uint32_t index) const {
    if (index < 1 || index > m_itemCount) return nullptr;
    return static_cast<CRepositoryFile*>(At(index));
}

namespace {

// First index in 1..count whose key is not less than the wanted key, by cmp
// (item, key) < 0; the list must be ascending by that key.
template <class Cmp>
uint32_t LowerBound(const CRepositoryFileList& list, Cmp cmp) {
    // Null items count as not less, so they are never passed to cmp.
    return ZQLowerBound(list.GetCount(), [&](uint32_t i) {
        const CRepositoryFile* f = list.FetchRepositoryFileAt(i);
        return f != nullptr && cmp(*f) < 0;
    });
}

}  // namespace

// Returns the file with that name and, if asked, its position, which is 0 when nothing is found.
// Case matters as the list's own setting says.
CRepositoryFile* CRepositoryFileList::FindRepositoryFile(const CZQString& name, uint32_t* index) const {
    if (index != nullptr) *index = 0;
    // Binary search needs ascending order by name and pays off on longer lists; shorter or
    // differently sorted ones are scanned.
    if (IsSortedAscendingBy(kKeyName) && m_itemCount >= 11) {
        uint32_t i = LowerBound(*this, [&](const CRepositoryFile& f) { return int(CompareNames(f.m_name, name)); });
        CRepositoryFile* f = FetchRepositoryFileAt(i);
        // The lower bound is just a candidate: it may be the next greater name or lie beyond the
        // end, so both are checked. In a sorted list a miss here is final.
        if (f != nullptr && CompareNames(f->m_name, name) == kCompareEqual) {
            if (index != nullptr) *index = i;
            return f;
        }
        return nullptr;
    }
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CRepositoryFile* f = FetchRepositoryFileAt(i);
        if (f != nullptr && CompareNames(f->m_name, name) == kCompareEqual) {
            if (index != nullptr) *index = i;
            return f;
        }
    }
    return nullptr;
}

CRepositoryFile* CRepositoryFileList::FindRepositoryFileByArchiveName(const CZQString& name, uint32_t* index) const {
    if (index != nullptr) *index = 0;
    // An empty name finds nothing, even if some file has an empty archive name.
    if (name.IsEmpty()) return nullptr;
    // Ignores case whatever the list's setting, so "A.txt" finds "a.txt" in a case-sensitive list
    // too.
    auto cmp = [&](const CRepositoryFile& f) { return GetArchiveName(f).Compare(name, true); };
    // The binary search ignores case, so it serves only a list sorted that way.
    if (IsSortedAscendingBy(kKeyArchiveName) && !m_caseSensitive && m_itemCount >= 10) {
        uint32_t i = LowerBound(*this, cmp);
        CRepositoryFile* f = FetchRepositoryFileAt(i);
        if (f != nullptr && cmp(*f) == 0) {
            if (index != nullptr) *index = i;
            return f;
        }
        return nullptr;
    }
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CRepositoryFile* f = FetchRepositoryFileAt(i);
        if (f != nullptr && cmp(*f) == 0) {
            if (index != nullptr) *index = i;
            return f;
        }
    }
    return nullptr;
}

CRepositoryFile* CRepositoryFileList::FindRepositoryFileByArchiveFileID(int32_t id, uint32_t* index) const {
    if (index != nullptr) *index = 0;
    // The list has no sort key for the archive file id, so it is scanned whatever its order, and
    // the first match wins.
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CRepositoryFile* f = FetchRepositoryFileAt(i);
        if (f != nullptr && f->m_archiveFileID == id) {
            if (index != nullptr) *index = i;
            return f;
        }
    }
    return nullptr;
}

CRepositoryFile* CRepositoryFileList::FindRepositoryFileByBranchFileID(uint32_t id, uint32_t* index) const {
    if (index != nullptr) *index = 0;
    if (IsSortedAscendingBy(kKeyBranchFileID) && m_itemCount >= 10) {
        // Compares as unsigned numbers, just as the sort by this key does; signed comparison would
        // put ids above 2147483647 in the wrong half.
        uint32_t i = LowerBound(*this, [&](const CRepositoryFile& f) { return int(CompareULongIntegers(f.GetDBRecordID(), id)); });
        CRepositoryFile* f = FetchRepositoryFileAt(i);
        if (f != nullptr && f->GetDBRecordID() == id) {
            if (index != nullptr) *index = i;
            return f;
        }
        return nullptr;
    }
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CRepositoryFile* f = FetchRepositoryFileAt(i);
        if (f != nullptr && f->GetDBRecordID() == id) {
            if (index != nullptr) *index = i;
            return f;
        }
    }
    return nullptr;
}

// Finds a share of the given base whose stored base path is no longer path. Shares without a base
// path are passed over, since they have nothing to compare.
CRepositoryFile* CRepositoryFileList::FindRepositoryFileShareByBaseIdThatDoesntMatchPath(uint32_t baseRecordID,
                                                                                         const CZQString& path) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CRepositoryFile* f = FetchRepositoryFileAt(i);
        if (f == nullptr || !f->IsShare() || f->m_baseRecordID != baseRecordID) continue;
        const CZQString* basePath = f->GetBaseFilePath();
        if (basePath != nullptr && *basePath != path) return f;
    }
    return nullptr;
}

CRepositoryFile* CRepositoryFileList::TakeRepositoryFileAt(uint32_t index) {
    CRepositoryFile* f = FetchRepositoryFileAt(index);
    // Takes the slot out without deleting the record, which passes to the caller. Null comes back
    // for a position outside the list, and nothing is removed.
    if (f != nullptr) RemoveItemsAt(1, index);
    return f;
}

bool CRepositoryFileList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    // Count, then the case setting, then the items: ReadFromReqBuffer relies on this order.
    buffer += static_cast<int>(m_itemCount);
    buffer += static_cast<unsigned char>(m_caseSensitive ? 1 : 0);
    return MOXWire::WriteEachItem(buffer, *this, &CRepositoryFileList::FetchRepositoryFileAt);
}

bool CRepositoryFileList::WriteToReqBuffer(const CRepositoryFileList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

bool CRepositoryFileList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    int count = 0;
    buffer.GetDetail(&count);
    // The count travels as a signed number; a negative one would turn into a huge value in the
    // cast below. The old items are already gone by then, so the list is empty on this failure.
    if (count < 0) return false;
    unsigned char caseSensitive = 0;
    buffer.GetDetail(&caseSensitive);
    m_caseSensitive = caseSensitive != 0;
    uint32_t n = static_cast<uint32_t>(count);
    // Room is reserved for a count bounded with the least wire size of a record, so that a large
    // number in a short buffer does not by itself cause a large allocation.
    EnsureSpaceForAdditionalItems(MOXWire::BoundCount(buffer, n, CRepositoryFile::kMinWireSize));
    MOXWire::ReadItemsUntilExhausted<CRepositoryFile>(buffer, n, [this](std::unique_ptr<CRepositoryFile> file) {
        // The list stores raw pointers and owns them from here on, so the unique_ptr has to let go
        // or the record would be deleted twice.
        void* p = file.release();
        InsertItemsAt(1, index_Last, &p);
    });
    // Items keep the order in which they arrived, which is not known to fit any key, so the
    // finders scan until the list is sorted.
    m_primaryDirection = kNotSorted;
    return true;
}

void CRepositoryFileList::EmptyListAndDeleteContents() {
    // The records are deleted first because RemoveItemsAt clears slots only, as
    // TakeRepositoryFileAt depends on; the other way round their pointers would be lost.
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchRepositoryFileAt(i);
    RemoveItemsAt(m_itemCount, 1);
}
