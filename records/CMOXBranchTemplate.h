// Branch templates: which repositories of a mainline a branch holds (included
// repository paths with everything below them, minus excluded paths below
// those), the owning list of stored templates and its name order.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CZQStringList;

class CMOXBranchTemplate {
public:
    CMOXBranchTemplate();
    CMOXBranchTemplate(const CMOXBranchTemplate&) = delete;
    CMOXBranchTemplate& operator=(const CMOXBranchTemplate&) = delete;
    virtual ~CMOXBranchTemplate();

    // Name, u32 id, u8 case-sensitive, included and excluded paths in the
    // dropdown form (text = path, data = archive id).
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    CMOXBranchTemplate* Clone() const;
    void CopyFrom(const CMOXBranchTemplate& other);

    bool IsPathInIncludedList(const CZQString& path) const;
    bool IsPathInExcludedList(const CZQString& path) const;
    bool IsPathInExcludedList(const char* utf8Path) const;
    bool IsArchiveIDInIncludedList(uint32_t archiveID) const;
    bool IsArchiveIDInExcludedList(uint32_t archiveID) const;
    void RemoveIncludedPath(const CZQString& path);
    void RemoveExcludedPath(const CZQString& path);
    // Carries a repository rename or move from oldPath to newPath into both sets.
    void UpdateRepoPaths(const CZQString& oldPath, const CZQString& newPath);
    bool IsRepoExcludedByTemplate(const CZQString& path) const;
    bool IsRepoParentOfIncludedRepo(const CZQString& path) const;
    bool IsRepoParentOfExcludedRepo(const CZQString& path) const;
    // Whether parent is a proper ancestor of child.
    static bool IsRepoParentOf(const CZQString& parent, const CZQString& child, bool caseSensitive);
    bool IncludedRepoIsMainlineRootRepo() const;
    bool GetBranchRootPath(CZQString& out) const;
    bool GetCommonBasePathForIncludedPaths(CZQString& out) const;
    bool IsValid() const;
    bool HasSameInclusionsAndExclusions(const CMOXBranchTemplate& other) const;
    // Collects into list (when given) the paths other includes that this
    // template excludes, and the paths this template excludes that other does not.
    bool ExcludesRepositoriesIncludedBy(const CMOXBranchTemplate& other, CZQStringList* list = nullptr) const;
    int Compare(const CMOXBranchTemplate& other) const;

    // Adds an entry to a set.
    void AddIncludedPath(const CZQString& path, uint32_t archiveID) { m_included.AddEntry(archiveID, path); }
    void AddExcludedPath(const CZQString& path, uint32_t archiveID) { m_excluded.AddEntry(archiveID, path); }

    CZQString m_name;
    uint32_t m_id = 0xFFFFFFFFu;
    bool m_caseSensitive = false;
    CZQDropdownData m_included;
    CZQDropdownData m_excluded;

private:
    bool Equal(const CZQString& a, const CZQString& b) const { return a.Compare(b, !m_caseSensitive) == 0; }
    // path is at or under prefix.
    bool AtOrUnder(const CZQString& path, const CZQString& prefix) const;
    static bool InSet(const CZQDropdownData& set, const CZQString& path, bool caseSensitive);
};

class CMOXBranchTemplateList : public CVRGrowList {
public:
    CMOXBranchTemplateList();
    CMOXBranchTemplateList(const CMOXBranchTemplateList&) = delete;
    CMOXBranchTemplateList& operator=(const CMOXBranchTemplateList&) = delete;
    ~CMOXBranchTemplateList() override;

    bool AddMOXBranchTemplateToList(CMOXBranchTemplate* item);
    // False, adding nothing, for null, an invalid template or one with the
    // same inclusions and exclusions as a stored one.
    bool AddMOXBranchTemplateToListIfUnique(CMOXBranchTemplate* item);
    CMOXBranchTemplate* GetTemplateByName(const CZQString& name) const;
    CMOXBranchTemplate* FetchMOXBranchTemplateAt(uint32_t index) const;

    // i32 count (-1: no list), then the templates.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    static bool WriteToReqBuffer(const CMOXBranchTemplateList* list, CZQReqBuffer& buffer);
    // Count -1 gives false; templates read are appended.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // Appends copies of other's templates.
    void CopyFrom(const CMOXBranchTemplateList& other);
    void EmptyListAndDeleteContents();
};

class CMOXBranchTemplateListComparator : public LComparator {
public:
    // Names, case-sensitive; 0 when either is null. Items are template pointers.
    int32_t Compare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    int32_t CompareToKey(const void* item, uint32_t size, const void* key) const override;
};
