// Working-folder mappings: a repository of a branch, on a named computer,
// mapped to a local folder, optionally for its whole sub-tree; and the free
// helpers that turn paths between the repository form and the local form.
//
// A local path built from a repository path always stays inside the mapped
// folder: the part of the repository path below the mapping must pass the
// stays-inside check (no "..", no ".", no control characters, not the metadata
// file's name), or the mapping fails.
#pragma once

#include <cstdint>

#include "records/MOX_Constants.h"
#include "foundation/containers/USortedList.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

class CMOXWorkingDirListObj {
public:
    CMOXWorkingDirListObj() = default;
    CMOXWorkingDirListObj(const CZQString& repository, uint32_t branchId, const CZQString& machine,
                          const CZQString& localDirectory, bool recursive);
    virtual ~CMOXWorkingDirListObj();

    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    CMOXWorkingDirListObj* Clone() const;
    void CopyFrom(const CMOXWorkingDirListObj& other);

    CZQString m_repositoryPath;
    uint32_t m_branchId = 0xFFFFFFFFu;
    CZQString m_machineName;
    CZQString m_localDirectory;
    uint8_t m_recursive = 1;
};

class CMOXWorkingDirList : public USortedList {
public:
    enum SortKey : uint16_t {
        kSortRepositoryPath = 1,
        kSortBranchId = 2,
        kSortMachineName = 3,
        kSortLocalDirectory = 4,
        kSortRecursive = 5,
        kSortNone = 0xFFFF
    };
    // Bytes of the shortest item on the wire: three empty strings, a u32 and a u8.
    static const uint32_t kMinItemWireSize = 17;

    CMOXWorkingDirList();
    ~CMOXWorkingDirList() override;
    CMOXWorkingDirList(const CMOXWorkingDirList&) = delete;
    CMOXWorkingDirList& operator=(const CMOXWorkingDirList&) = delete;

    void Sort() override;
    CompareResult Compare(void* a, void* b) const override;
    uint16_t GetGrowSize() const override;
    // The exact entry for repository, branch and machine, or null.
    virtual CMOXWorkingDirListObj* FindMOXWorkingDirListObj(const CZQString& repository, bool caseSensitive,
                                                            uint32_t branchId, const CZQString& machine);

    void EmptyListAndDeleteContents();
    void CopyFrom(const CMOXWorkingDirList& other);
    void StealFrom(CMOXWorkingDirList& other);
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // A null list writes the count 0xFFFFFFFF.
    static bool WriteToReqBuffer(const CMOXWorkingDirList* list, CZQReqBuffer& buffer);
    // Appends the items in wire order; false for the count 0xFFFFFFFF, a count
    // larger than the remaining bytes can hold, or an item that cannot be read.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    // Takes the item on success; false for null or when an exact entry exists.
    bool AddMOXWorkingDirListObjToList(CMOXWorkingDirListObj* item, bool caseSensitive, bool keepSorted);
    CMOXWorkingDirListObj* FetchMOXWorkingDirListObjAt(uint32_t index) const;

    // Where the repository's files go locally.
    bool GetWorkingDirectory(const CZQString& repository, bool caseSensitive, uint32_t branchId,
                             const CZQString& machine, CZQString& localDirectory, bool& isBelow, bool& recursive);
    // Adds or changes the mapping; true when the list changed. An empty local
    // folder is refused (RemoveWorkingDirectory removes mappings).
    bool SetWorkingDirectory(const CZQString& repository, bool caseSensitive, uint32_t branchId,
                             const CZQString& machine, const CZQString& localDirectory, bool recursive);
    // Removes the mapping of the repository, and with recursive every mapping
    // below it, for that branch and machine; true when one was removed.
    bool RemoveWorkingDirectory(const CZQString& repository, bool caseSensitive, uint32_t branchId,
                                const CZQString& machine, bool recursive);
    // mode 0: the first conflicting entry; 1: removes every conflicting entry;
    // other: ignores conflicts. Null when nothing is returned.
    CMOXWorkingDirListObj* CheckForWorkingDirectoryConflict(const CZQString& repository, uint32_t branchId,
                                                            const CZQString& machine,
                                                            const CZQString& localDirectory, uint8_t checkBelow,
                                                            int mode);
    bool IsValidWorkingDirectory(const CZQString& localPath, const CZQString& machine);
    CMOXWorkingDirListObj* FindMOXWorkingDirListObjByLocalPath(const CZQString& localPath,
                                                               const CZQString& machine);
    bool IsWorkingDirectorySet(uint32_t branchId, const CZQString& repository);
    bool IsWorkingDirectorySetInBranch(const CZQString& repository, uint32_t branchId, CZQString& localDirectory);
    bool IsWorkingDirectorySetInMainline(const CZQString& repository, CZQString& localDirectory);
    bool IsWorkingDirectorySetInBranchUsableForAddToShelf(const CZQString& localDir, const CZQString& repository,
                                                          uint32_t branchId, CZQString& localDirectory);
    bool IsWorkingDirectorySetInMainlineUsableForAddToShelf(const CZQString& localDir,
                                                            const CZQString& repository,
                                                            CZQString& localDirectory);

    // Drops one trailing "/" and every leading "/".
    static void NormalizeProjectPath(CZQString& repository);
    // Drops one trailing separator ("\" only when not after ":"); a single
    // character stays as it is.
    static void NormalizeWorkingDir(CZQString& localDirectory);

    // Direction 1 ascending, 2 descending; kSortNone as secondary key for none.
    void SetSortKeys(uint16_t direction, uint16_t primary, uint16_t secondary);
    // One key's order, always ascending.
    CompareResult CompareItemsBy(const CMOXWorkingDirListObj& a, const CMOXWorkingDirListObj& b,
                                 uint16_t key) const;
    uint32_t GetRememberedIndex() const { return m_remembered; }

private:
    CMOXWorkingDirListObj* Search(const CZQString& repository, bool caseSensitive, uint32_t branchId,
                                  const CZQString& machine, bool exactOnly);
    bool InBranchOrMainline(const CZQString& repository, bool anyBranch, uint32_t branchId,
                            CZQString& localDirectory);
    bool UsableForShelf(const CZQString& localDir, const CZQString& repository, bool anyBranch, uint32_t branchId,
                        CZQString& localDirectory);
    void RemoveAndDeleteAt(uint32_t index);

    uint32_t m_remembered = 0;
    uint16_t m_sortDirection = 1;
    uint16_t m_primaryKey = kSortRepositoryPath;
    uint16_t m_secondaryKey = kSortBranchId;
};

// Splits a local file argument; the repository comes from the metadata file
// of the file's folder when none is given.
bool DistributeClientFileAndRepoNames(const CZQString& repositoryArg, const CZQString& fileArg,
                                      CZQString& repository, CZQString& fileName);
// Splits a server file argument; the server path is the repository joined
// with the argument's folder part.
bool DistributeServerFileAndRepoNames(const CZQString& repositoryArg, const CZQString& fileArg,
                                      CZQString& serverPath, CZQString& fileName);
// Splits a file argument; the branch comes from the current folder's metadata
// file when none is given.
bool DistributeServerFileAndBranchNames(const CZQString& branchArg, const CZQString& fileArg, CZQString& branch,
                                        CZQString* fileName);
// The local folder of a repository below a mapping; false when the repository
// is not the mapped one or below it, or the result would leave the folder.
bool MapFullRepositoryIntoClientFullDirectory(const CZQString& fullRepository, const CZQString& mappedRepository,
                                              const CZQString& mappedDirectory, CZQString& localDirectory);
// The reverse mapping, with the same checks.
bool MapClientFullDirectoryIntoServerFullPath(const CZQString& fullDirectory, const CZQString& mappedDirectory,
                                              const CZQString& mappedRepository, CZQString& repository);
void GetMainlineBranchFromFullRepoPath(const CZQString& repository, CZQString& mainline);
// The mainline of a repository path: the part before its first "/".
CZQString MOXMainlineOf(const CZQString& path);
enumMOXFileType CheckMacFileType(const CZQString& localPath);
