// The row of every file listing (a file or a repository of one branch,
// flattened for display), the owning sorted lists of rows that travel on the
// wire, the lists with configurable sort keys, and the repository tree of rows.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "records/MOX_Constants.h"
#include "foundation/containers/LArray.h"
#include "foundation/containers/USortedList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CMOXCustomFieldValueList;
class CMOXCustomFieldList;
class CMOXStateList;
class CMOXVersionInfo;
class CRepositoryObj;
class CRepositoryFile;

class CMOXFileListObj {
public:
    // Item flag bits.
    static constexpr uint32_t kFlagRepository = 0x1;
    static constexpr uint32_t kFlagHasSubRepositories = 0x2;
    static constexpr uint32_t kFlagTopLevel = 0x10;
    static constexpr uint32_t kFlagHasFiles = 0x20;
    static constexpr uint32_t kFlagRemoved = 0x40;
    static constexpr uint32_t kFlagCheckedOut = 0x100;
    static constexpr uint32_t kFlagExclusiveCheckout = 0x200;
    static constexpr uint32_t kFlagMultipleCheckouts = 0x400;
    static constexpr uint32_t kFlagBranched = 0x800;
    static constexpr uint32_t kFlagShared = 0x1000;
    static constexpr uint32_t kFlagShareBase = 0x2000;
    static constexpr uint32_t kFlagChangePending = 0x4000;
    static constexpr uint32_t kFlagExcluded = 0x8000;
    static constexpr uint32_t kFlagParentExcluded = 0x10000;
    static constexpr uint32_t kFlagUserCheckoutModified = 0x20000;
    static constexpr uint32_t kFlagUserCheckoutFlag40 = 0x40000;
    // Set by the server in a label or timestamp listing: the file was renamed
    // since, and the second optional string holds the name it had then.
    static constexpr uint32_t kFlagHistoricName = 0x80000;
    // Set by the client, never sent: checked out by the connection's user.
    static constexpr uint32_t kFlagCheckedOutByMe = 0x20000000;

    // Bytes of the wire form with empty strings and no optional members.
    static constexpr uint32_t kMinWireSize = 96;

    CMOXFileListObj();
    // A repository row; repositoryPath is the path the caller shows it under.
    CMOXFileListObj(const CRepositoryObj* repository, const CZQString& repositoryPath);
    // A file row showing the check-out of userName (the oldest for "" or "*",
    // or when that user has none).
    CMOXFileListObj(const CRepositoryFile* file, const CZQString& repositoryPath, const CZQString& userName,
                    bool withCustomFields);
    CMOXFileListObj(const CMOXFileListObj&) = delete;
    CMOXFileListObj& operator=(const CMOXFileListObj&) = delete;
    virtual ~CMOXFileListObj();

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    // The same, a whole row of a UTF-8 buffer read without a string of its
    // own: the row's bytes are copied into texts and its texts borrowed
    // from there, each followed by a NUL. texts must outlive the row's
    // texts and stay as they are until the row is read again (a change, a
    // copy or a move of a text takes the bytes first, as of any borrowed text).
    bool ReadMembersBorrowing(CZQReqBuffer& buffer, std::vector<char>& texts);
    // Either of the two (texts null: the first), for a reader that knows
    // whether the buffer's strings are UTF-8 (utf8, as the buffer says).
    bool ReadMembers(CZQReqBuffer& buffer, bool utf8, std::vector<char>* texts);
    // Moves the buffer's cursor past one row exactly as
    // ReadMembersFromReqBuffer does (however the bytes end, an underrun
    // reported alike), without keeping what the row holds.
    static void SkipMembersInReqBuffer(CZQReqBuffer& buffer);
    // The same, giving the row's flags and size as a read would set them.
    static void SkipMembersInReqBuffer(CZQReqBuffer& buffer, uint32_t& flags, int64_t& size);
    // The length of a row whole in the n bytes at p, with no custom field
    // values, and its flags and size (as the two above give them); 0 for any
    // other row.
    static uint32_t WholeRowLength(const uint8_t* p, uint32_t n, uint32_t& flags, int64_t& size);
    // Copies through the wire form, optional members included.
    CMOXFileListObj* Clone() const;
    void CopyFrom(const CMOXFileListObj& other);

    bool IsRepository() const { return (m_flags & kFlagRepository) != 0; }
    bool IsFile() const { return !IsRepository(); }

    // Create or replace the optional strings.
    void SetSharedBaseName(const CZQString& path);
    void SetCheckoutWorkDir(const CZQString& path);
    const CZQString* GetSharedBaseName() const { return m_sharedBasePath.get(); }
    const CZQString* GetCheckoutWorkDir() const { return m_checkoutWorkDir.get(); }
    void ClearSharedBaseName() { m_sharedBasePath.reset(); }
    // The name the file had at the label or timestamp; null without one.
    const CZQString* GetHistoricName() const {
        return (m_flags & kFlagHistoricName) ? m_sharedBasePath.get() : nullptr;
    }
    void ClearCheckoutWorkDir() { m_checkoutWorkDir.reset(); }

    CMOXCustomFieldValueList* GetCustomFieldValues() const { return m_customFieldValues.get(); }
    // Takes ownership; null removes the values.
    void SetCustomFieldValues(CMOXCustomFieldValueList* values);

    // Shows a version of the file; nothing for null or a repository row.
    void UpdateFromVersionInfo(const CMOXVersionInfo* version);

    // A filter field's value: 0/1 for the flag fields 1-3, addresses of the
    // members for 4, 5, 7-11, the custom field value for 1000 and above, 0
    // otherwise.
    uintptr_t GetValueForFilterFieldID(uint32_t fieldID) const;

    // The local file's modification time, of a symbolic link itself for type
    // 7; nothing for a repository item.
    void GetModifiedTimestampForLocalFile(CVRDateTime& date) const;
    static void GetModifiedTimestampForLocalFile(const CZQString& path, CVRDateTime& date, enumMOXFileType type);

    uint32_t m_flags = 0;
    CZQString m_repositoryPath;
    CZQString m_name;
    uint32_t m_archiveID = 0xFFFFFFFFu;
    int16_t m_fileType = 0;
    int64_t m_size = 0;
    CVRDateTime m_lastModified;
    CZQString m_version;
    int32_t m_internalVersionNumber = 0;
    CZQString m_checkedOutBy;
    CZQString m_checkoutLocation;
    CZQString m_checkedOutVersion;
    CZQString m_checkoutComputer;
    CVRDateTime m_lastCheckin;
    uint32_t m_stateID = 0;
    uint32_t m_parentID = 0xFFFFFFFFu;
    uint32_t m_recordID = 0xFFFFFFFFu;
    uint32_t m_versionRecordID = 0xFFFFFFFFu;
    CVRDateTime m_checkoutDate;

private:
    // Reads a whole row (no custom field values) from the n bytes at p of
    // a UTF-8 buffer: its length, 0 (the row unchanged) for any other row;
    // ok false as a read of a date out of range gives. With texts, the
    // texts are copied there and borrowed.
    uint32_t ReadWholeRow(const uint8_t* p, uint32_t n, std::vector<char>* texts, bool& ok);
    bool ReadMembersOneByOne(CZQReqBuffer& buffer);

    std::unique_ptr<CZQString> m_checkoutWorkDir;
    std::unique_ptr<CZQString> m_sharedBasePath;
    std::unique_ptr<CMOXCustomFieldValueList> m_customFieldValues;
    // An optional text's string that a read let go, for the next read to
    // take (a row read again and again allocates none).
    std::unique_ptr<CZQString> m_spareText;
};

// Owning list of rows, ordered by repository path, then repositories before
// files, then name. Names and paths ignore case unless the list is
// case-sensitive.
class CMOXFileList : public USortedList {
public:
    CMOXFileList();
    explicit CMOXFileList(bool caseSensitive);
    CMOXFileList(const CMOXFileList&) = delete;
    CMOXFileList& operator=(const CMOXFileList&) = delete;
    ~CMOXFileList() override;

    CompareResult Compare(void* a, void* b) const override;
    // A stable sort: rows that compare equal keep their order.
    void Sort() override;
    // Grows by half the count at a time so that appending stays linear.
    void AdjustStorage(int32_t deltaItems, int32_t deltaBytes) override;
    uint16_t GetGrowSize() const override;

    // False for null, or when refusing duplicates and a row of the same kind,
    // repository path and name is held; else inserts at the sorted place
    // (sorted) or appends, and takes ownership.
    virtual bool AddMOXFileListObjToList(CMOXFileListObj* item, bool sorted, bool refuseDuplicates);
    CMOXFileListObj* FindMOXFileListObj(const CZQString& repositoryPath, const CZQString& name, bool file) const;
    CMOXFileListObj* FindMOXFileListObjByArchiveID(const CZQString& repositoryPath, uint32_t archiveID,
                                                   bool file) const;
    // 1-based; null when out of range. The list keeps ownership.
    CMOXFileListObj* FetchMOXFileListObjAt(uint32_t index) const;

    uint32_t GetFileCount() const;
    uint32_t GetSubListCount() const;
    uint32_t GetNonRemovedFileCount() const;

    // Copies of the other list's files replace rows of the same name and
    // repository path in place, or are inserted at their sorted place.
    bool MergeExpandedFileList(const CMOXFileList* other);
    // Of every group of shares of one file keeps the first entry without a
    // check-out working directory; a group that all have one stays whole.
    void CleanListOfDuplicateShares(bool deleteItems);
    // Removes, from start on, every row that is a share of the same file as
    // item.
    void CleanListOfDuplicateSharesAfterFound(uint32_t start, const CMOXFileListObj* item, bool deleteItems);
    // Whether b is a share of the same file as a.
    static bool AreSharesOfOneFile(const CMOXFileListObj& a, const CMOXFileListObj& b);

    // i32 count (-1 for an absent list), u8 case flag, rows. False only when a
    // row could not be fetched.
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    static bool WriteToReqBuffer(const CMOXFileList* list, CZQReqBuffer& buffer);
    // A negative count gives false and reads nothing more; otherwise the rows
    // are appended in wire order.
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    CMOXFileList* Clone() const;
    // Deletes this list's rows, then copies the other's through the wire form.
    void CopyFrom(const CMOXFileList& other);
    void EmptyListAndDeleteContents();

    bool IsCaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool on) { m_caseSensitive = on; }

protected:
    // -1, 0 or 1 under the list's case rule.
    CompareResult CompareNames(const CZQString& a, const CZQString& b) const;
    void RemoveAt(uint32_t index, bool deleteItem);

    bool m_caseSensitive = false;
};

// A file list with configurable sort keys (filter field identifiers).
class CMOXSortedFileList : public CMOXFileList {
public:
    static constexpr uint32_t kNoKey = 0xFFFFFFFFu;

    CMOXSortedFileList();
    CMOXSortedFileList(uint32_t primaryKey, bool primaryAscending, uint32_t secondaryKey, bool secondaryAscending,
                       const CMOXCustomFieldList* customFields, const CMOXStateList* states, bool caseSensitive,
                       bool groupByRepository);

    CompareResult Compare(void* a, void* b) const override;
    // Always inserts at the sorted place.
    bool AddMOXFileListObjToList(CMOXFileListObj* item, bool sorted, bool refuseDuplicates) override;
    CompareResult CompareItemsBy(uint32_t key, const CMOXFileListObj* a, const CMOXFileListObj* b) const;

    bool m_groupByRepository = true;
    uint32_t m_primaryKey = kNoKey;
    bool m_primaryAscending = true;
    uint32_t m_secondaryKey = kNoKey;
    bool m_secondaryAscending = true;
    const CMOXCustomFieldList* m_customFields = nullptr;
    const CMOXStateList* m_states = nullptr;
};

// Find-in-files results: keys 0 internal version number, 1 repository path,
// 2 name; names ignore case.
class CMOXFindInFilesSortedFileList : public CMOXFileList {
public:
    static constexpr uint32_t kNoKey = 0xFFFFFFFFu;
    enum : uint32_t { kKeyInternalVersion = 0, kKeyRepositoryPath = 1, kKeyName = 2 };

    CMOXFindInFilesSortedFileList(uint32_t primaryKey, bool primaryAscending, uint32_t secondaryKey,
                                  bool secondaryAscending);

    CompareResult Compare(void* a, void* b) const override;
    CompareResult CompareItemsBy(uint32_t key, const CMOXFileListObj* a, const CMOXFileListObj* b) const;

    uint32_t m_primaryKey;
    bool m_primaryAscending;
    uint32_t m_secondaryKey;
    bool m_secondaryAscending;
};

class CMOXRepositoryTreeObj;

// Owned child nodes in insertion order, 1-based.
class CMOXRepositoryTreeChildObjList : public LArray {
public:
    CMOXRepositoryTreeChildObjList();
    ~CMOXRepositoryTreeChildObjList() override;

    void AddChild(CMOXRepositoryTreeObj* child);
    const CMOXRepositoryTreeObj* FetchChildAt(uint32_t index) const;
    CMOXRepositoryTreeObj* FetchChildAtNonConst(uint32_t index) const;
    void EmptyListAndDeleteContents();
};

// A node of the repository tree: a row (owned, may be absent) and children.
class CMOXRepositoryTreeObj {
public:
    explicit CMOXRepositoryTreeObj(CMOXFileListObj* data = nullptr);
    CMOXRepositoryTreeObj(const CMOXRepositoryTreeObj&) = delete;
    CMOXRepositoryTreeObj& operator=(const CMOXRepositoryTreeObj&) = delete;
    virtual ~CMOXRepositoryTreeObj();

    // Replaces the pointer; the old row is not deleted (the caller keeps it).
    void SetData(CMOXFileListObj* data) { m_data = data; }
    const CMOXFileListObj* GetData() const { return m_data; }
    CMOXFileListObj* GetDataNonConst() { return m_data; }
    // Hands the row over and forgets it.
    CMOXFileListObj* TakeData();

    void AddChild(CMOXRepositoryTreeObj* child);
    void PreAllocForChildren(uint32_t n);
    uint32_t GetChildCount() const;
    const CMOXRepositoryTreeObj* FetchChildAt(uint32_t index) const;
    CMOXRepositoryTreeObj* FetchChildAtNonConst(uint32_t index);
    // Removes the child from the list and hands it over.
    CMOXRepositoryTreeObj* TakeChildAt(uint32_t index);
    bool HasChildList() const { return m_children != nullptr; }
    // Deletes every descendant, the child list and the row.
    void EmptyTreeAndDeleteContents();

    // Node row, u32 child count, children depth first. A null node writes an
    // empty node.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    static bool WriteToReqBuffer(const CMOXRepositoryTreeObj* node, CZQReqBuffer& buffer);
    // Always true.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

private:
    CMOXFileListObj* m_data;
    CMOXRepositoryTreeChildObjList* m_children = nullptr;
};
