// The history of a code review: one event per change (created, files added,
// comments added, completed ...). A file event also names the review file,
// its branch, branch file, repository and name; a plain event writes none
// (0xFFFFFFFF three times and two empty texts) and ignores them when reading.
//
// Wire form of an event after the record base: i32 kind, date-time, u32
// reserved id, user, notes, date-time due, u32 reserved, u32 review file id,
// u32 branch id, u32 branch file id, repository path, file name.
// The list: u32 count, then per event a u32 marker (its review file id) and
// its fields; marker 0xFFFFFFFF reads a plain event, any other a file event.
#pragma once

#include <cstdint>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

class CMOXCodeReviewEvent : public CItemWithDBRecordId {
public:
    enum CodeReviewEventType : int32_t {
        kCreateReview = 0,
        kModifyReview,
        kAddFile,
        kModifyFile,
        kRemoveFile,
        kAddComment,
        kModifyComment,
        kDeleteComment,
        kStarted,
        kCompleteFile,
        kOverdue,
        kCompleteApproved,
        kCompleteNeedsAttention,
        kCompleteAborted,
        kResumeFile,
        kMoveComment,
    };

    CMOXCodeReviewEvent();
    ~CMOXCodeReviewEvent() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    virtual CMOXCodeReviewEvent* Clone() const;
    void CopyFrom(const CMOXCodeReviewEvent& other);

    virtual uint32_t GetCodeReviewFileID() const { return 0xFFFFFFFFu; }
    virtual uint32_t GetBranchID() const { return 0xFFFFFFFFu; }
    virtual uint32_t GetBranchFileID() const { return 0xFFFFFFFFu; }
    virtual CZQString GetRepositoryPath() const { return CZQString(); }
    virtual CZQString GetFileName() const { return CZQString(); }
    virtual void SetCodeReviewFileID(uint32_t) {}
    virtual void SetBranchID(uint32_t) {}
    virtual void SetBranchFileID(uint32_t) {}
    virtual void SetRepositoryPath(const CZQString&) {}
    virtual void SetFileName(const CZQString&) {}
    virtual uint32_t GetBranchRepoID() const { return 0xFFFFFFFFu; }
    virtual void SetBranchRepoID(uint32_t) {}

    // The kind's text; "<unknown>" outside 0 to 15.
    static void GetEventTypeText(int32_t kind, CZQString& text);

    int32_t m_kind = kCreateReview;
    CVRDateTime m_timestamp;
    uint32_t m_reservedID = 0xFFFFFFFFu;
    CZQString m_user;
    CZQString m_notes;
    CVRDateTime m_dueDate;
    uint32_t m_reserved = 0;
};

class CMOXCodeReviewFileEvent : public CMOXCodeReviewEvent {
public:
    CMOXCodeReviewFileEvent() = default;
    explicit CMOXCodeReviewFileEvent(uint32_t reviewFileID) : m_reviewFileID(reviewFileID) {}

    CMOXCodeReviewEvent* Clone() const override;
    void CopyFrom(const CMOXCodeReviewFileEvent& other);

    uint32_t GetCodeReviewFileID() const override { return m_reviewFileID; }
    uint32_t GetBranchID() const override { return m_branchID; }
    uint32_t GetBranchFileID() const override { return m_branchFileID; }
    CZQString GetRepositoryPath() const override { return m_repositoryPath; }
    CZQString GetFileName() const override { return m_fileName; }
    void SetCodeReviewFileID(uint32_t id) override { m_reviewFileID = id; }
    void SetBranchID(uint32_t id) override { m_branchID = id; }
    void SetBranchFileID(uint32_t id) override { m_branchFileID = id; }
    void SetRepositoryPath(const CZQString& path) override { m_repositoryPath = path; }
    void SetFileName(const CZQString& name) override { m_fileName = name; }
    uint32_t GetBranchRepoID() const override { return m_branchRepoID; }
    void SetBranchRepoID(uint32_t id) override { m_branchRepoID = id; }

private:
    uint32_t m_reviewFileID = 0xFFFFFFFFu;
    uint32_t m_branchID = 0xFFFFFFFFu;
    uint32_t m_branchFileID = 0xFFFFFFFFu;
    CZQString m_repositoryPath;
    CZQString m_fileName;
    // Client-side only.
    uint32_t m_branchRepoID = 0xFFFFFFFFu;
};

// Owning list of events by record id.
class CMOXCodeReviewEventList : public CItemWithDBRecordIdList {
public:
    CMOXCodeReviewEventList();
    ~CMOXCodeReviewEventList() override;

    CItemWithDBRecordId* CreateNewItem() override { return new CMOXCodeReviewEvent(); }
    // Empties the list first; as many events as the bytes that remain can hold.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    bool AddCodeReviewEvent(CMOXCodeReviewEvent* event);
    const CMOXCodeReviewEvent* FetchCodeReviewEventAt(uint32_t index) const;
    CMOXCodeReviewEvent* FetchCodeReviewEventAtNonConst(uint32_t index);
    // Deep copy: file events stay file events.
    void CopyFrom(const CMOXCodeReviewEventList& other);
    CMOXCodeReviewEventList* Clone() const;
};
