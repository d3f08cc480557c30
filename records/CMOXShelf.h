// Shelves: named sets of file contents a user uploaded without checking them
// in. A shelf carries its owner, name, description, sharing and its shelved
// files; the lists own their records and keep them in the order added.
//
// Wire form of a shelf: record base (u32 id, u8 modified, u8 deleted), u32
// owner user id, name, description, i32 sharing mode, shared user ids (u32
// item size, u32 count, the ids), the shelf file list.
// Wire form of a shelf file: record base, u32 branch id, u32 pass-through id,
// u32 base file id, repository path, relative path, file name, version text,
// i32 file type, date-time shelved.
// A list: u32 count, then each record's members.
#pragma once

#include <cstdint>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

class CMOXShelfFile : public CItemWithDBRecordId {
public:
    CMOXShelfFile();
    ~CMOXShelfFile() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    // Copies through the wire form; the caller owns the clone.
    CMOXShelfFile* Clone() const;
    void CopyFrom(const CMOXShelfFile& other);

    // Store a path with "/" separators, no blanks around it and no leading
    // or trailing "/".
    void SetRepositoryPath(const CZQString& path);
    void SetRelativeRepoPath(const CZQString& path);
    // Repository path, relative path (when not empty) and file name, joined by "/".
    CZQString GetFullFilePath() const;
    // Repository path and relative path (when not empty), joined by "/".
    CZQString GetFullRepoPath() const;
    // "New file" for a base file id of 0xFFFFFFFF, else "Content change".
    const char* GetChangeKindText() const;

    uint32_t m_branchID = 0xFFFFFFFFu;
    uint32_t m_passThroughID = 0xFFFFFFFFu;
    uint32_t m_baseFileID = 0xFFFFFFFFu;
    CZQString m_repositoryPath;
    CZQString m_relativeRepoPath;
    CZQString m_fileName;
    CZQString m_version;
    int32_t m_fileType = 0;
    CVRDateTime m_dateShelved;
};

class CMOXShelfFileList : public CItemWithDBRecordIdList {
public:
    CMOXShelfFileList();
    ~CMOXShelfFileList() override;

    CItemWithDBRecordId* CreateNewItem() override;
    // Deletes the old entries, then reads the count and as many files as the
    // bytes that remain can hold. False when a file read incompletely.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    // Appends and takes ownership; false for null.
    bool AddMOXShelfFile(CMOXShelfFile* file);
    // 1-based; null for 0 or past the end.
    const CMOXShelfFile* FetchMOXShelfFileAt(uint32_t index) const;
    CMOXShelfFile* FetchMOXShelfFileAtNonConst(uint32_t index);
    void CopyFrom(const CMOXShelfFileList& other);
    CMOXShelfFileList* Clone() const;
};

class CMOXShelf : public CItemWithDBRecordId {
public:
    enum : int32_t { kNotShared = 0, kSharedWithAll = 1, kSharedWithListed = 2 };

    CMOXShelf();
    ~CMOXShelf() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    // Replaces every member, the file list included.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    CMOXShelf* Clone() const;
    void CopyFrom(const CMOXShelf& other);
    // Sharing mode 2 (even for an empty array) and a copy of the ids.
    void SetSharedUserIDs(const CAdvDynamicArray& ids);

    uint32_t m_ownerUserID = 0xFFFFFFFFu;
    CZQString m_name;
    CZQString m_description;
    int32_t m_sharingMode = kNotShared;
    CAdvDynamicArray m_sharedUserIDs{4};
    CMOXShelfFileList m_files;
};

class CMOXShelfList : public CItemWithDBRecordIdList {
public:
    CMOXShelfList();
    ~CMOXShelfList() override;

    // Names ignoring case; 0 when either shelf is missing.
    CompareResult Compare(void* a, void* b) const override;
    CItemWithDBRecordId* CreateNewItem() override;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    bool AddMOXShelf(CMOXShelf* shelf);
    const CMOXShelf* FetchMOXShelfAt(uint32_t index) const;
    CMOXShelf* FetchMOXShelfAtNonConst(uint32_t index);
    const CMOXShelf* FetchMOXShelfByID(uint32_t id) const;
    // The first shelf whose name equals name byte for byte.
    const CMOXShelf* FetchMOXShelfByName(const CZQString& name) const;
    void CopyFrom(const CMOXShelfList& other);
    CMOXShelfList* Clone() const;
};
