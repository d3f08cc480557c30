// The full record of one file in one branch (identity, type, size and dates,
// versions, history, check-outs, shares, workflow state, custom field values),
// its light stub copy, its extended info, and the sorted owning list of the
// files of one repository.
#pragma once

#include <cstdint>
#include <memory>

#include "records/CMOXVersionInfo.h"
#include "records/RollbackResult.h"
#include "foundation/containers/USortedList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CZQStringList;
class CMOXCheckoutInfo;
class CMOXCheckoutInfoList;
class CMOXEvent;
class CMOXEventList;
class CMOXCustomFieldValue;
class CMOXCustomFieldValueList;
class CRepositoryObj;

// The archive name of a file (which differs from its name after a rename)
// and the date it was last renamed.
class CRepositoryFileExtendedInfo {
public:
    CRepositoryFileExtendedInfo() = default;
    CRepositoryFileExtendedInfo(const CZQString& archiveName, const CVRBaseDateTime& dateLastRenamed);
    virtual ~CRepositoryFileExtendedInfo();

    // String, then date-time.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    CRepositoryFileExtendedInfo* Clone() const;

    CZQString m_archiveName;
    CVRDateTime m_dateLastRenamed;
};

class CRepositoryFile : public CItemWithDBRecordId {
public:
    // File flag bits.
    static constexpr uint32_t kFlagBranched = 0x1;
    static constexpr uint32_t kFlagShare = 0x2;
    static constexpr uint32_t kFlagShareBase = 0x4;
    // Local marks.
    static constexpr uint8_t kMarkClearedInCopies = 0x1;
    static constexpr uint8_t kMarkStub = 0x2;
    // Bytes of the wire form with empty texts, no optional members and an
    // empty version list.
    static constexpr uint32_t kMinWireSize = kBaseWireSize + 4 + 4 + 1 + 1 + 8 + 9 + 9 + 4 + 1 + 4 + 1 + 1 + 1 + 1 + 4 +
                                             4 + 4;

    CRepositoryFile();
    CRepositoryFile(const CRepositoryFile&) = delete;
    CRepositoryFile& operator=(const CRepositoryFile&) = delete;
    ~CRepositoryFile() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    // Deletes the optional members first.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    virtual void CopyFrom(const CRepositoryFile& other);
    // Sets out to the name.
    virtual const char* GetDescriptor(CZQString& out) const;

    // A copy through the wire form; the caller owns it.
    CRepositoryFile* Clone() const;
    void CopyVersionListFrom(const CRepositoryFile& other);
    // A new record (id 0xFFFFFFFF) with the file's identity and shared data,
    // without versions, history or check-outs.
    CRepositoryFile* CloneForBranchCreate(bool withoutCustomFields) const;

    // Check-outs. The file owns what it adds.
    void AddCheckoutInfo(CMOXCheckoutInfo* info);
    bool RemoveCheckoutInfo(uint32_t userID);
    bool RemoveCheckoutInfo(const CZQString& userName);
    CMOXCheckoutInfoList* GetCheckoutInfoList() const { return m_checkouts.get(); }

    // History.
    void SetEventList(CMOXEventList* list);
    void AddEvent(CMOXEvent* event);
    uint32_t GetEventListCount() const;
    CMOXEvent* GetEventAt(uint32_t index) const;
    CMOXEventList* GetEventList() const { return m_history.get(); }

    // Shares.
    void AddToSharedFileList(const CZQString& path);
    bool DeleteFromSharedFileList(const CZQString& path);
    bool ModifyBaseFilePath(const CZQString& path);
    void SetSharedFileListFrom(const CZQStringList* list);
    CZQStringList* GetSharedFileList() const { return m_sharedFiles.get(); }
    // Entry 1 of the shared-file list, or null.
    const CZQString* GetBaseFilePath() const;

    // Extended info.
    void UpdateExtendedInfo(const CZQString& archiveName, const CVRBaseDateTime& date);
    bool UpdateExtendedInfo(int32_t archiveFileID, const CVRBaseDateTime& date);
    void SetExtendedInfo(CRepositoryFileExtendedInfo* info);
    CRepositoryFileExtendedInfo* GetExtendedInfo() const { return m_extendedInfo.get(); }
    const CVRDateTime& GetDateTimeLastRenamed() const;

    // Workflow state of a version (the current one for an empty text).
    uint32_t GetFileState(const CZQString& localVersion) const;
    void SetFileState(uint32_t stateID, const CZQString& localVersion);

    bool AddCustomFieldValue(CMOXCustomFieldValue* value);
    CMOXCustomFieldValueList* GetCustomFieldValues() const { return m_customFieldValues.get(); }
    void SetCustomFieldValues(CMOXCustomFieldValueList* values);

    // Paths through the repository; false without one.
    bool BuildRepositoryPathString(CZQString& path, bool leadingSlash) const;
    bool BuildArchivePathString(CZQString& path) const;
    bool BuildFullRepositoryPathAndNameString(CZQString& path, bool leadingSlash) const;
    uint32_t GetBranchID() const;

    uintptr_t GetValueForFilterFieldID(uint32_t fieldID) const;

    bool ShouldFileBeBranchedOnCheckin() const;
    void UpdateSharedDataFromBaseFile(const CRepositoryFile& base);
    bool UpdateSharedDataFromBaseFileIfNeeded(const CRepositoryFile& base);
    bool SyncSharedCheckoutListWithBaseFileIfNeeded(const CRepositoryFile& base);

    void GetRollbackRebaseActionForFile(const CMOXVersionInfo*& out, eRollbackResult& result) const;
    void GetRollbackPromoteActionForFile(uint32_t branchID, const CMOXVersionInfo*& out,
                                         eRollbackResult& result) const;
    void GetRollbackRebaseActionForFileNonConst(CMOXVersionInfo*& out, eRollbackResult& result);
    void GetRollbackPromoteActionForFileNonConst(uint32_t branchID, CMOXVersionInfo*& out, eRollbackResult& result);

    bool IsShare() const { return (m_fileFlags & kFlagShare) != 0; }
    bool IsRemoved() const { return m_markedForDeletion; }
    CRepositoryObj* GetRepository() const { return m_repository; }
    void SetRepository(CRepositoryObj* repository) { m_repository = repository; }
    CMOXVersionInfoList& GetVersions() { return m_versions; }
    const CMOXVersionInfoList& GetVersions() const { return m_versions; }

    uint32_t m_fileFlags = 0;
    CZQString m_name;
    uint8_t m_fileType = 0;
    uint8_t m_keywordExpansion = 0;
    int64_t m_size = 0;
    CVRDateTime m_lastModified;
    CVRDateTime m_lastCheckin;
    CZQString m_currentVersion;
    uint32_t m_stateID = 1;
    uint32_t m_baseRecordID = 0xFFFFFFFFu;
    int32_t m_archiveFileID = -1;
    int32_t m_currentVersionRecordID = -1;
    uint8_t m_localMarks = 0;

protected:
    // Copies the record base through a request buffer.
    void CopyRecordBaseFrom(const CItemWithDBRecordId& other);
    int FindVersionIndex(uint32_t localVersion) const;

    CRepositoryObj* m_repository = nullptr;
    std::unique_ptr<CMOXCheckoutInfoList> m_checkouts;
    CMOXVersionInfoList m_versions;
    std::unique_ptr<CMOXEventList> m_history;
    std::unique_ptr<CZQStringList> m_sharedFiles;
    std::unique_ptr<CRepositoryFileExtendedInfo> m_extendedInfo;
    std::unique_ptr<CMOXCustomFieldValueList> m_customFieldValues;
};

// A light copy without version list and history.
class CRepositoryFileStub : public CRepositoryFile {
public:
    CRepositoryFileStub();
    void CopyFrom(const CRepositoryFile& other) override;
    CRepositoryFileStub* Clone() const;
};

// Sorted owning list of the files of one repository.
class CRepositoryFileList : public USortedList {
public:
    enum : uint8_t {
        kNotSorted = 0,
        kAscending = 1,
        kDescending = 2,
        kNoKey = 0xFF,
    };
    enum : uint32_t {
        kKeyName = 1,
        kKeyFileType = 2,
        kKeySize = 3,
        kKeyVersion = 4,
        kKeyLastModified = 5,
        kKeyLastCheckin = 6,
        kKeyBranchFileID = 7,
        kKeyArchiveName = 8,
        kKeyRecordID = 23456,
    };

    CRepositoryFileList();
    CRepositoryFileList(const CRepositoryFileList&) = delete;
    CRepositoryFileList& operator=(const CRepositoryFileList&) = delete;
    ~CRepositoryFileList() override;

    CompareResult Compare(void* a, void* b) const override;
    void Sort() override;
    void AdjustStorage(int32_t deltaItems, int32_t deltaBytes) override;
    CompareResult CompareItemsBy(uint32_t key, const CRepositoryFile* a, const CRepositoryFile* b) const;

    // Append: at the end, and the list becomes not sorted. Otherwise false
    // when a file of that name is held, else inserted at its sorted place.
    bool AddRepositoryFileToList(CRepositoryFile* file, bool append);
    CRepositoryFile* FetchRepositoryFileAt(uint32_t index) const;
    CRepositoryFile* FindRepositoryFile(const CZQString& name, uint32_t* index = nullptr) const;
    CRepositoryFile* FindRepositoryFileByArchiveName(const CZQString& name, uint32_t* index = nullptr) const;
    CRepositoryFile* FindRepositoryFileByArchiveFileID(int32_t id, uint32_t* index = nullptr) const;
    CRepositoryFile* FindRepositoryFileByBranchFileID(uint32_t id, uint32_t* index = nullptr) const;
    CRepositoryFile* FindRepositoryFileShareByBaseIdThatDoesntMatchPath(uint32_t baseRecordID,
                                                                        const CZQString& path) const;
    // Removes the file at index and hands it over.
    CRepositoryFile* TakeRepositoryFileAt(uint32_t index);

    // i32 count (-1 absent), u8 case flag, files.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    static bool WriteToReqBuffer(const CRepositoryFileList* list, CZQReqBuffer& buffer);
    // Deletes every file first; a negative count gives false. The files read
    // are appended in wire order and the list becomes not sorted.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    void EmptyListAndDeleteContents();

    // The archive name of a file: its extended info's, else its name.
    static const CZQString& GetArchiveName(const CRepositoryFile& file);

    uint8_t m_primaryDirection = kAscending;
    uint8_t m_secondaryDirection = kAscending;
    uint8_t m_primaryKey = kKeyName;
    uint8_t m_secondaryKey = kNoKey;
    bool m_caseSensitive = false;

private:
    CompareResult CompareNames(const CZQString& a, const CZQString& b) const;
    bool IsSortedAscendingBy(uint32_t key) const { return m_primaryKey == key && m_primaryDirection == kAscending; }
};
