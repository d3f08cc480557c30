// Code reviews: a review (name, notes, status, due date, author and reviewer
// user ids), its files with their versions, assigned reviewers and line
// comments, and the lists that carry them. The records hold the server's data;
// the reserved numbers are kept and written back as read.
//
// Wire forms (after the record base: u32 id, u8 modified, u8 deleted):
// review: name, notes, i32 status, date-time due, authors and reviewers (u32
// item size, u32 count, ids), bool has files, u32 reserved.
// comment: u32 author, u32 addressed by, u32 reserved id, date-time, text,
// bool addressed, u32 version, u32 start line, start column, end line, end
// column, u32 branch.
// reviewer (no base): u32 user, u32 reserved, u8 complete, u32 last completed.
// file: u32 branch, u32 branch file, repository, file name, i32 file type,
// versions (array), u32 reviewer count and reviewers, i32 status, comments.
// Lists: u32 count, then each item's fields.
#pragma once

#include <cstdint>

#include "foundation/containers/USortedList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CMOXCodeReviewEvent;

class CMOXCodeReview : public CItemWithDBRecordId {
public:
    enum CodeReviewStatus : int32_t {
        kStatusNone = 0,
        kWorkInProgress = 1,
        kAwaitingReview = 2,
        kNeedsAttention = 3,
        kApproved = 4,
    };

    CMOXCodeReview();
    ~CMOXCodeReview() override;

    // Every field back to its default, record id new.
    void Clear() override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    CMOXCodeReview* Clone() const;
    void CopyFrom(const CMOXCodeReview& other);

    // "<none>", "Work in progress", "Awaiting review", "Needs attention",
    // "Approved"; "<unknown>" for any other status.
    static void GetCodeReviewStatusText(int32_t status, CZQString& text);

    CZQString m_name;
    CZQString m_notes;
    int32_t m_status = kWorkInProgress;
    CVRDateTime m_dueDate;
    CAdvDynamicArray m_authors{4};
    CAdvDynamicArray m_reviewers{4};
    bool m_hasFiles = false;
    uint32_t m_reserved = 0;
};

// Reviews in the order of a settable key: 1 record id, 2 name, 3 notes (both
// ignoring case), 4 status, 5 first author, 6 first reviewer (none counts as
// 0xFFFFFFFF), 7 due date by date; any other key compares names. Ties by
// record id unless the key is 1. Direction 1 ascending, 2 descending.
class CMOXCodeReviewList : public CItemWithDBRecordIdList {
public:
    CMOXCodeReviewList();
    ~CMOXCodeReviewList() override;

    CompareResult Compare(void* a, void* b) const override;
    CItemWithDBRecordId* CreateNewItem() override;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    // Appends and owns; false for null.
    bool AddCodeReview(CMOXCodeReview* review);
    CMOXCodeReview* FetchCodeReviewAtNonConst(uint32_t index) const;
    // index (1-based) is set when found.
    CMOXCodeReview* FetchCodeReviewByIDNonConst(uint32_t id, uint32_t* index = nullptr) const;
    // Exact, case-sensitive name.
    CMOXCodeReview* FetchCodeReviewByName(const CZQString& name) const;
    void CopyFrom(const CMOXCodeReviewList& other);
    // Deep copy with the default sort settings.
    CMOXCodeReviewList* Clone() const;

    void SetSortKey(int32_t key) { m_sortKey = key; }
    void SetSortDirection(int16_t direction) { m_sortDirection = direction; }

private:
    int16_t m_sortDirection = 1;
    int32_t m_sortKey = 2;
};

class CMOXCodeReviewComment : public CItemWithDBRecordId {
public:
    CMOXCodeReviewComment();
    ~CMOXCodeReviewComment() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    CMOXCodeReviewComment* Clone() const;
    void CopyFrom(const CMOXCodeReviewComment& other);
    // Start or end position not all zero.
    bool HasPosition() const;

    uint32_t m_author = 0xFFFFFFFFu;
    uint32_t m_addressedBy = 0xFFFFFFFFu;
    uint32_t m_reservedID = 0xFFFFFFFFu;
    CVRDateTime m_date;
    CZQString m_text;
    bool m_addressed = false;
    uint32_t m_version = 0;
    uint32_t m_startLine = 0;
    uint32_t m_startColumn = 0;
    uint32_t m_endLine = 0;
    uint32_t m_endColumn = 0;
    uint32_t m_branch = 0xFFFFFFFFu;
};

// Owning list of comments by record id.
class CMOXCodeReviewCommentList : public CItemWithDBRecordIdList {
public:
    CMOXCodeReviewCommentList();
    ~CMOXCodeReviewCommentList() override;

    CItemWithDBRecordId* CreateNewItem() override;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    bool AddCodeReviewComment(CMOXCodeReviewComment* comment);
    CMOXCodeReviewComment* FetchCodeReviewCommentAtNonConst(uint32_t index) const;
    CMOXCodeReviewComment* FetchCodeReviewCommentByIDNonConst(uint32_t id) const;
    // Comments whose addressed flag is false.
    uint32_t GetUnaddressedCount() const;
    void CopyFrom(const CMOXCodeReviewCommentList& other);
    CMOXCodeReviewCommentList* Clone() const;
};

// The comments of another list in an order of its own, not owned. Key 1: start
// line, then date; 2: date; other: comment id (signed). Null sorts first.
class CMOXCodeReviewCommentListShared : public USortedList {
public:
    explicit CMOXCodeReviewCommentListShared(const CMOXCodeReviewCommentList& comments);

    CompareResult Compare(void* a, void* b) const override;
    CMOXCodeReviewComment* FetchCodeReviewCommentAt(uint32_t index) const;
    void SetSortKey(int32_t key) { m_sortKey = key; }

private:
    int32_t m_sortKey = 0;
};

class CMOXCodeReviewFileReviewer {
public:
    virtual ~CMOXCodeReviewFileReviewer();
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    CMOXCodeReviewFileReviewer* Clone() const;
    void CopyFrom(const CMOXCodeReviewFileReviewer& other);

    uint32_t m_user = 0xFFFFFFFFu;
    uint32_t m_reserved = 0;
    uint8_t m_reviewComplete = 0;
    uint32_t m_lastCompletedVersion = 0;
};

// Owning list of reviewers in the order added.
class CMOXCodeReviewFileReviewerList : public USortedList {
public:
    CMOXCodeReviewFileReviewerList();
    CMOXCodeReviewFileReviewerList(const CMOXCodeReviewFileReviewerList&) = delete;
    CMOXCodeReviewFileReviewerList& operator=(const CMOXCodeReviewFileReviewerList&) = delete;
    ~CMOXCodeReviewFileReviewerList() override;

    CompareResult Compare(void*, void*) const override { return kCompareEqual; }
    bool AddCodeReviewFileReviewer(CMOXCodeReviewFileReviewer* reviewer);
    const CMOXCodeReviewFileReviewer* FetchCodeReviewFileReviewerAt(uint32_t index) const;
    CMOXCodeReviewFileReviewer* FetchCodeReviewFileReviewerAtNonConst(uint32_t index);
    const CMOXCodeReviewFileReviewer* FetchCodeReviewFileReviewerByID(uint32_t user) const;
    CMOXCodeReviewFileReviewer* FetchCodeReviewFileReviewerByIDNonConst(uint32_t user);
    bool IsUserAssignedReviewer(uint32_t user) const;
    // Assigned and not yet complete.
    bool IsUserCurrentlyAssignedReviewer(uint32_t user) const;
    // Takes the user's entry out, deleting it when asked; true when removed.
    bool RemoveCodeReviewFileReviewerByID(uint32_t user, bool deleteIt);
    void EmptyListAndDeleteContents();
    void CopyFrom(const CMOXCodeReviewFileReviewerList& other);
    CMOXCodeReviewFileReviewerList* Clone() const;
    // u32 count, then each reviewer. Empties the list first.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
};

class CMOXCodeReviewFile : public CItemWithDBRecordId {
public:
    CMOXCodeReviewFile();
    ~CMOXCodeReviewFile() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    CMOXCodeReviewFile* Clone() const;
    void CopyFrom(const CMOXCodeReviewFile& other);

    // 0 without versions.
    uint32_t GetLatestVersionToBeReviewed() const;
    void GetOldestAndNewestVersions(uint32_t& oldest, uint32_t& newest) const;
    // Ascending, "," between; runs of three or more as first "-" last.
    void GetFileVersionsText(CZQString& text) const;
    bool AreAllReviewsComplete() const;
    bool AreAllCommentsAddressed() const;
    bool DidUserMadeCommentOnVersion(uint32_t user, uint32_t version) const;
    // 1-based; 0xFFFFFFFF when there is none.
    uint32_t GetAssignedReviewerUserIDAt(uint32_t index) const;
    bool AssignedReviewerUserAtNeedsToReview(uint32_t index) const;
    // 0 when the user is not assigned.
    uint32_t GetLastCompletedVersionForUser(uint32_t user) const;
    // Fills a file event's file fields; other events stay unchanged.
    void CopyDataIntoEvent(CMOXCodeReviewEvent& event) const;

    uint32_t m_branch = 0xFFFFFFFFu;
    uint32_t m_branchFile = 0xFFFFFFFFu;
    CZQString m_repository;
    CZQString m_fileName;
    // A number the server keeps with the file: read and written back as it
    // came, never taken as the file's type (the file's record on the
    // branch has that).
    int32_t m_reserved = 0;
    CAdvDynamicArray m_versions{4};
    CMOXCodeReviewFileReviewerList m_reviewers;
    int32_t m_status = 0;
    CMOXCodeReviewCommentList m_comments;
    // Client-side only.
    uint32_t m_localNumber = 0xFFFFFFFFu;
};

// Owning list of review files by repository, then file name (ignoring case).
class CMOXCodeReviewFileList : public CItemWithDBRecordIdList {
public:
    CMOXCodeReviewFileList();
    ~CMOXCodeReviewFileList() override;

    CompareResult Compare(void* a, void* b) const override;
    uint16_t GetGrowSize() const override { return 1024; }
    CItemWithDBRecordId* CreateNewItem() override;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    bool AddCodeReviewFile(CMOXCodeReviewFile* file);
    CMOXCodeReviewFile* FetchCodeReviewFileAtNonConst(uint32_t index) const;
    CMOXCodeReviewFile* FetchCodeReviewFileByIDNonConst(uint32_t id, uint32_t* index = nullptr) const;
    // The first file of the branch and branch file whose version list is empty
    // (withoutVersions true) or not empty (false).
    CMOXCodeReviewFile* FetchCodeReviewFileForMOXFileListObjNonConst(uint32_t branch, uint32_t branchFile,
                                                                     bool withoutVersions) const;
    void CopyFrom(const CMOXCodeReviewFileList& other);
    CMOXCodeReviewFileList* Clone() const;
};

// A review list and a review file list over records that belong elsewhere
// (the desktop client's code review list model): emptying or destroying
// them never deletes a record. Only add to them; reading or copying into
// them would make records nobody frees.
class CMOXCodeReviewListShared : public CMOXCodeReviewList {
public:
    CMOXCodeReviewListShared() { SetOwnsRecords(false); }
};

class CMOXCodeReviewFileListShared : public CMOXCodeReviewFileList {
public:
    CMOXCodeReviewFileListShared() { SetOwnsRecords(false); }
};
