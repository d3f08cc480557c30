// Location records of the file references a host passes instead of local
// paths (the issue tracker's "branch::repository/file[::local path]"), the
// list of one request with its same-mainline, same-branch and same-local-path
// flags, and that list split into groups of one mainline and branch each.
#pragma once

#include "foundation/containers/LArray.h"
#include "foundation/text/CZQString.h"

class CZQGrowString;
class CZQStringList;

class CZazoLocationData {
public:
    explicit CZazoLocationData(const CZQString& givenReference);
    CZazoLocationData(const CZazoLocationData&) = delete;
    CZazoLocationData& operator=(const CZazoLocationData&) = delete;
    virtual ~CZazoLocationData();
    virtual void ParseLocationInfo() = 0;

    const CZQString& GetGivenReference() const { return m_givenReference; }
    const CZQString& GetMainline() const { return m_mainline; }
    const CZQString& GetBranch() const { return m_branch; }
    const CZQString& GetRepository() const { return m_repository; }
    const CZQString& GetFileName() const { return m_fileName; }
    const CZQString& GetLocalPath() const { return m_localPath; }

protected:
    CZQString m_givenReference;
    CZQString m_mainline;
    CZQString m_branch;
    CZQString m_repository;
    CZQString m_fileName;
    CZQString m_localPath;
};

// A reference from the issue tracker: branch "::" repository file path, with
// an optional "::" local path after it.
class CZazoLocationData_Brindel : public CZazoLocationData {
public:
    using CZazoLocationData::CZazoLocationData;
    void ParseLocationInfo() override;
};

class CZazoLocationDataGroupedByBranch;

// 1-based list of location records; owns them.
class CZazoLocationDataList : public LList {
public:
    CZazoLocationDataList();
    CZazoLocationDataList(const CZazoLocationDataList&) = delete;
    CZazoLocationDataList& operator=(const CZazoLocationDataList&) = delete;
    ~CZazoLocationDataList() override;

    // Appends; on false (null record) the caller still owns the record.
    bool AddZazoLocationDataToList(CZazoLocationData* data);
    CZazoLocationData* FetchZazoLocationDataAt(uint32_t index) const;
    // Deletes every record, last first, and sets the three flags again.
    virtual void EmptyListAndDeleteContents();

    bool IsSameMainline() const { return m_sameMainline; }
    bool IsSameBranch() const { return m_sameBranch; }
    bool IsSameLocalPath() const { return m_sameLocalPath; }

    CZQString GetUniqueMainlineName() const;
    CZQString GetBranchNameForDisplay() const;   // "<Multiple branches>" unless one
    CZQString GetLocalPathForDisplay() const;    // "<Working directories>" unless one
    void GetServerPathsForDisplay(CZQGrowString& text) const;
    void GetServerPathsList(CZQStringList& list) const;
    void GetOriginalFilenameList(CZQStringList& list) const;
    void GetLocationDataGroupedByBranch(CZazoLocationDataGroupedByBranch& groups) const;

protected:
    void ResetFlags();

    bool m_sameMainline = true;
    bool m_sameBranch = true;
    bool m_sameLocalPath = true;
};

// The same list without ownership: the records belong to the list the group
// was built from.
class CZazoLocationDataListShared : public CZazoLocationDataList {
public:
    CZazoLocationDataListShared() = default;
    ~CZazoLocationDataListShared() override;
    // Forgets the entries without deleting them.
    void EmptyListAndDeleteContents() override;
};

// 1-based list of groups; owns the groups, not their records.
class CZazoLocationDataGroupedByBranch : public LList {
public:
    CZazoLocationDataGroupedByBranch();
    CZazoLocationDataGroupedByBranch(const CZazoLocationDataGroupedByBranch&) = delete;
    CZazoLocationDataGroupedByBranch& operator=(const CZazoLocationDataGroupedByBranch&) = delete;
    ~CZazoLocationDataGroupedByBranch() override;

    bool AddZazoLocationDataListToList(CZazoLocationDataListShared* group);
    CZazoLocationDataListShared* FetchZazoLocationDataListAt(uint32_t index) const;
    void EmptyListAndDeleteContents();
};
