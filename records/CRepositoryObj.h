// Repositories: one directory of the version-control tree in one branch with
// its files, sub-repositories, history and the settings it carries (or
// inherits) for issue-tracker attachments, code reviews and workflow; the
// sorted lists that hold them; the light stub copy; and the repository's link
// to an issue-tracker project.
#pragma once

#include <cstdint>
#include <memory>

#include "records/CMOXCodeReviewRepoSettings.h"
#include "records/CRepositoryFile.h"
#include "foundation/containers/LArray.h"
#include "foundation/containers/USortedList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CZQDropdownData;
class CAdvDynamicArray;
class CMOXEvent;
class CMOXEventList;
class CRepositoryObj;

// The issue-tracker settings of a repository.
class CMOXZQProRepositoryIntegration {
public:
    // Attachment modes: 1 enabled, 2 disabled, 3 required (others: enabled).
    enum : uint32_t { kEnabled = 1, kDisabled = 2, kRequired = 3 };

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    bool operator==(const CMOXZQProRepositoryIntegration& o) const;
    bool operator!=(const CMOXZQProRepositoryIntegration& o) const { return !(*this == o); }

    bool m_canOverrideDefaultConnection = true;
    CZQString m_defaultConnectionName;
    uint32_t m_defectMode = kEnabled;
    uint32_t m_testCaseMode = kEnabled;
    uint32_t m_requirementMode = kEnabled;
};

// Owning list in insertion order; i32 count (-1 absent), then the items.
class CMOXZQProRepositoryIntegrationList : public LList {
public:
    CMOXZQProRepositoryIntegrationList() = default;
    ~CMOXZQProRepositoryIntegrationList() override;

    bool AddItemToList(CMOXZQProRepositoryIntegration* item);
    bool AddItemToList(const CMOXZQProRepositoryIntegration& item);
    CMOXZQProRepositoryIntegration* GetAt(uint32_t index) const;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // A negative count gives false; items are appended.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    void EmptyListAndDeleteContents();
};

// Sorted owning list of sub-repositories.
class CRepositoryObjList : public USortedList {
public:
    enum : uint8_t { kNotSorted = 0, kAscending = 1, kDescending = 2 };
    enum : uint32_t { kKeyName = 1, kKeyBranchID = 2, kKeyNotes = 3, kKeyRecordID = 23456 };

    CRepositoryObjList();
    CRepositoryObjList(const CRepositoryObjList&) = delete;
    CRepositoryObjList& operator=(const CRepositoryObjList&) = delete;
    ~CRepositoryObjList() override;

    CompareResult Compare(void* a, void* b) const override;
    void Sort() override;
    CompareResult CompareItemsBy(uint32_t key, const CRepositoryObj* a, const CRepositoryObj* b) const;

    // False for null or when one of that name is held; else a sorted insert.
    virtual bool AddRepositoryObjToList(CRepositoryObj* repository);
    CRepositoryObj* FetchRepositoryObjAt(uint32_t index) const;
    // A name of length bytes (-1: the whole text).
    CRepositoryObj* FindRepositoryObj(const char* name, int32_t length, uint32_t* index = nullptr) const;
    CRepositoryObj* FindRepositoryObj(const CZQString& name, uint32_t* index = nullptr) const;
    CRepositoryObj* TakeRepositoryObjAt(uint32_t index);

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Empties first; a negative count gives false; a repository whose name is
    // already held is deleted instead of inserted.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    void EmptyListAndDeleteContents();

    uint8_t m_direction = kAscending;
    bool m_caseSensitive = false;

protected:
    CompareResult CompareNames(const CZQString& a, const CZQString& b) const;
};

// Repositories of several branches side by side: one of a name per branch.
class CRepositoryObjBranchList : public CRepositoryObjList {
public:
    bool AddRepositoryObjToList(CRepositoryObj* repository) override;
    CRepositoryObj* FindRepositoryObj(const CZQString& name, int32_t branchID) const;
};

class CRepositoryObj : public CItemWithDBRecordId {
public:
    static constexpr uint32_t kFlagCaseSensitive = 0x1;
    static constexpr uint32_t kFlagExcluded = 0x2;
    enum : uint8_t { kWorkflowInherit = 1, kWorkflowOwn = 2 };
    static constexpr int32_t kDefaultWorkflowID = -5;
    static constexpr int32_t kRedirectedTreeBranchID = -2;
    // Bytes of the wire form with empty texts and lists.
    static constexpr uint32_t kMinWireSize = kBaseWireSize + 4 + 4 + 4 + 4 + 4 + 4 + 5 + 5 + 1 + 1 + 1 + 4 + 4 +
                                             4 + 4 + 1 + 4 + 4 + 1 + 9 + 1;

    CRepositoryObj();
    CRepositoryObj(const CRepositoryObj&) = delete;
    CRepositoryObj& operator=(const CRepositoryObj&) = delete;
    ~CRepositoryObj() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    virtual const char* GetDescriptor(CZQString& out) const;

    // A copy of the whole subtree through the wire form.
    CRepositoryObj* Clone() const;
    virtual void CopyFrom(const CRepositoryObj& other);

    // Files.
    bool AddRepositoryFile(CRepositoryFile* file, bool append);
    bool RemoveRepositoryFile(const CZQString& name);
    bool RemoveRepositoryFileAt(uint32_t index);
    CRepositoryFile* RemoveRepositoryFileDoNotDestroyObject(const CZQString& name);

    // Sub-repositories.
    bool AddSubRepositoryObj(CRepositoryObj* repository, bool append);
    bool RemoveSubRepositoryObj(const CZQString& name);
    CRepositoryObj* RemoveSubRepositoryObjDoNotDestroyObject(const CZQString& name);
    void UpdateChildrensParentPointers(CRepositoryObj* parent);

    // Counts.
    uint32_t GetNonDeletedRepositoryFileCount(bool recursive) const;
    bool HasNonDeletedRepositoryFile() const;
    uint32_t GetNonExcludedSubRepositoryCount() const;
    uint32_t GetNonDeletedSubRepositoryCount() const;
    bool HasNonDeletedSubRepository() const;
    uint32_t GetMaxRepoDepthCount() const;
    void GetSummaryCounts(bool recursive, uint32_t& files, uint32_t& deletedFiles, uint32_t& repositories,
                          uint32_t& deletedRepositories, bool reset) const;
    void SortRecursively();

    // Lookups; null when nothing matches.
    CRepositoryFile* FindRepositoryFile(const CZQString& relativePath) const;
    CRepositoryFile* FindRepositoryFileUsingFullRepositoryName(const CZQString& path) const;
    CRepositoryObj* FindRepositoryObj(const CZQString& relativePath) const;
    CRepositoryObj* FindRepositoryObjUsingFullRepositoryName(const CZQString& path) const;
    CRepositoryObj* GetRepositoryObjByArchiveBaseName(const CZQString& name, uint32_t* index = nullptr) const;
    CRepositoryObj* GetRepositoryObjByArchiveRepoID(int32_t id, uint32_t* index = nullptr) const;
    CRepositoryObj* GetRepositoryObjByBranchRepoID(uint32_t id, uint32_t* index = nullptr) const;
    const CRepositoryObj* FindConstRepositoryObjUsingArchiveBaseName(const CZQString& name) const;
    const CRepositoryObj* FindConstRepositoryObjUsingArchiveRepoID(int32_t id, bool subtreeOnly) const;
    CRepositoryObj* FindRepositoryObjUsingBranchRepoID(uint32_t id) const;
    CRepositoryFile* FindRepositoryFileUsingBranchFileID(uint32_t id) const;
    CRepositoryFile* FindRepositoryFileUsingArchiveFileID(int32_t id) const;
    CRepositoryFile* FindRepositoryFileShareByBaseIdThatDoesntMatchPath(uint32_t baseRecordID,
                                                                        const CZQString& path) const;

    // History.
    void SetEventList(CMOXEventList* list);
    uint32_t GetEventListCount() const;
    CMOXEvent* GetEventAt(uint32_t index) const;

    bool BuildRepositoryPathString(CZQString& path, bool leadingSlash) const;
    bool BuildArchivePathString(CZQString& path) const;

    const CMOXZQProRepositoryIntegration& GetVUDurIntegrationSettings() const;
    const CMOXCodeReviewRepoSettings& GetCodeReviewSettings() const;
    int32_t GetWorkflowID() const;
    uint8_t GetWorkflowSettingsRecursively(int32_t& id) const;

    bool DoesRepoHaveAnyExcludedSubRepos() const;
    bool GetExcludedRepoPaths(CZQDropdownData& dropdown, CAdvDynamicArray* ids) const;
    bool GetIncludedRepoPaths(CZQDropdownData& dropdown, CAdvDynamicArray* ids) const;

    bool IsExcluded() const { return (m_flags & kFlagExcluded) != 0; }
    bool IsCaseSensitive() const { return (m_flags & kFlagCaseSensitive) != 0; }
    CRepositoryObj* GetParent() const { return m_parent; }
    const CRepositoryObj* GetTopLevel() const;
    CRepositoryFileList& GetFiles() { return m_files; }
    const CRepositoryFileList& GetFiles() const { return m_files; }
    CRepositoryObjList& GetSubRepositories() { return m_subRepositories; }
    const CRepositoryObjList& GetSubRepositories() const { return m_subRepositories; }

    CZQString m_name;
    CVRDateTime m_dateLastRenamed;
    int32_t m_branchID = 0;
    CZQString m_notes;
    CZQString m_archiveDirectoryName;
    int32_t m_archiveRepositoryID = -1;
    uint32_t m_detachMark = 0xFFFFFFFFu;
    int16_t m_summaryMark = 0;
    uint32_t m_flags = 0;
    bool m_inheritIntegrationSettings = true;
    CMOXZQProRepositoryIntegration m_integrationSettings;
    bool m_inheritCodeReviewSettings = true;
    CMOXCodeReviewRepoSettings m_codeReviewSettings;
    uint8_t m_workflowMode = kWorkflowInherit;
    int32_t m_workflowID = -1;

protected:
    bool IsSelfOrAncestor(const CRepositoryObj* repository) const;
    // A direct sub-repository S found by name, redirected in a tree of branch
    // id -2 to its twin when S is stored; null when there is none.
    CRepositoryObj* FindDirectSubRepository(const CZQString& name) const;
    // The first direct sub-repository whose name is a prefix of path followed
    // by the end or "/"; rest gets what follows the "/".
    CRepositoryObj* FindPrefixSubRepository(const CZQString& path, CZQString& rest, bool& more) const;
    bool AcceptableInRedirectedTree(const CRepositoryObj* repository) const;

    CRepositoryFileList m_files;
    CRepositoryObj* m_parent = nullptr;
    CRepositoryObjList m_subRepositories;
    std::unique_ptr<CMOXEventList> m_history;
};

// A light copy: no history; sub-repositories reduced to bare entries.
class CRepositoryObjStub : public CRepositoryObj {
public:
    void CopyFrom(const CRepositoryObj& other) override;
    void CopyFrom(const CRepositoryObj& other, bool withFiles);
    CRepositoryObjStub* Clone() const;
};
