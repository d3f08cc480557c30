#include "records/CMOXCodeReviewEvent.h"

#include <memory>

#include "records/MOXRecordCopy.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

CMOXCodeReviewEvent::CMOXCodeReviewEvent() {
    m_timestamp.UnsetDateTime();
    m_dueDate.UnsetDateTime();
}

CMOXCodeReviewEvent::~CMOXCodeReviewEvent() = default;

bool CMOXCodeReviewEvent::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<int>(m_kind);
    buffer += m_timestamp;
    buffer += static_cast<unsigned int>(m_reservedID);
    buffer += m_user;
    buffer += m_notes;
    buffer += m_dueDate;
    buffer += static_cast<unsigned int>(m_reserved);
    buffer += static_cast<unsigned int>(GetCodeReviewFileID());
    buffer += static_cast<unsigned int>(GetBranchID());
    buffer += static_cast<unsigned int>(GetBranchFileID());
    buffer += GetRepositoryPath();
    buffer += GetFileName();
    return true;
}

bool CMOXCodeReviewEvent::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    int kind = m_kind;
    ok = buffer.GetDetail(&kind) && ok;
    m_kind = kind;
    ok = buffer.GetDetail(m_timestamp) && ok;
    unsigned int reservedID = m_reservedID, reserved = m_reserved, fileID = 0, branch = 0, branchFile = 0;
    ok = buffer.GetDetail(&reservedID) && ok;
    m_reservedID = reservedID;
    ok = buffer.GetDetail(m_user) && ok;
    ok = buffer.GetDetail(m_notes) && ok;
    ok = buffer.GetDetail(m_dueDate) && ok;
    ok = buffer.GetDetail(&reserved) && ok;
    m_reserved = reserved;
    ok = buffer.GetDetail(&fileID) && ok;
    ok = buffer.GetDetail(&branch) && ok;
    ok = buffer.GetDetail(&branchFile) && ok;
    CZQString path, name;
    ok = buffer.GetDetail(path) && ok;
    ok = buffer.GetDetail(name) && ok;
    SetCodeReviewFileID(fileID);
    SetBranchID(branch);
    SetBranchFileID(branchFile);
    SetRepositoryPath(path);
    SetFileName(name);
    return ok;
}

CMOXCodeReviewEvent* CMOXCodeReviewEvent::Clone() const {
    auto* copy = new CMOXCodeReviewEvent();
    copy->CopyFrom(*this);
    return copy;
}

void CMOXCodeReviewEvent::CopyFrom(const CMOXCodeReviewEvent& other) {
    if (&other != this) MOXRecordCopy::CopyMembers(other, *this);
}

void CMOXCodeReviewEvent::GetEventTypeText(int32_t kind, CZQString& text) {
    static const char* const kTexts[] = {"Created Review",
                                         "Modified Review",
                                         "Added Files",
                                         "Added File Versions",
                                         "Removed Files",
                                         "Added Comment",
                                         "Edited Comment",
                                         "Deleted Comment",
                                         "Started Review",
                                         "Completed File Review",
                                         "Review Overdue",
                                         "Completed Code Review (Approved)",
                                         "Completed Code Review (Needs Attention)",
                                         "Terminated Code Review",
                                         "Resumed File Review",
                                         "Moved Comment"};
    text = kind >= 0 && kind <= kMoveComment ? kTexts[kind] : "<unknown>";
}

CMOXCodeReviewEvent* CMOXCodeReviewFileEvent::Clone() const {
    auto* copy = new CMOXCodeReviewFileEvent();
    copy->CopyFrom(*this);
    return copy;
}

void CMOXCodeReviewFileEvent::CopyFrom(const CMOXCodeReviewFileEvent& other) {
    if (&other == this) return;
    CMOXCodeReviewEvent::CopyFrom(other);
    m_branchRepoID = other.m_branchRepoID;
}

// ---------------------------------------------------------------------------

CMOXCodeReviewEventList::CMOXCodeReviewEventList() = default;
CMOXCodeReviewEventList::~CMOXCodeReviewEventList() { EmptyListAndDeleteContents(); }

bool CMOXCodeReviewEventList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    const uint32_t bounded = ZQBoundCount(count, 4 + MOXRecordCopy::MinMembersSize<CMOXCodeReviewEvent>(), buffer);
    for (uint32_t i = 0; i < bounded; ++i) {
        unsigned int marker = 0xFFFFFFFFu;
        if (!buffer.GetDetail(&marker)) return false;
        std::unique_ptr<CMOXCodeReviewEvent> event(marker == 0xFFFFFFFFu ? new CMOXCodeReviewEvent()
                                                                         : new CMOXCodeReviewFileEvent(marker));
        const bool read = event->ReadMembersFromReqBuffer(buffer);
        AddCodeReviewEvent(event.release());
        if (!read) return false;
    }
    return bounded == count;
}

bool CMOXCodeReviewEventList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXCodeReviewEvent* e = FetchCodeReviewEventAt(i);
        buffer += static_cast<unsigned int>(e->GetCodeReviewFileID());
        e->WriteMembersToReqBuffer(buffer);
    }
    return true;
}

bool CMOXCodeReviewEventList::AddCodeReviewEvent(CMOXCodeReviewEvent* event) {
    if (!event) return false;
    Insert(event);
    return true;
}

const CMOXCodeReviewEvent* CMOXCodeReviewEventList::FetchCodeReviewEventAt(uint32_t index) const {
    return static_cast<const CMOXCodeReviewEvent*>(GetRecordAt(index));
}

CMOXCodeReviewEvent* CMOXCodeReviewEventList::FetchCodeReviewEventAtNonConst(uint32_t index) {
    return static_cast<CMOXCodeReviewEvent*>(GetRecordAt(index));
}

void CMOXCodeReviewEventList::CopyFrom(const CMOXCodeReviewEventList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    SetOwnsRecords(true);
    for (uint32_t i = 1; i <= other.GetCount(); ++i) AddCodeReviewEvent(other.FetchCodeReviewEventAt(i)->Clone());
}

CMOXCodeReviewEventList* CMOXCodeReviewEventList::Clone() const {
    auto* copy = new CMOXCodeReviewEventList();
    copy->CopyFrom(*this);
    return copy;
}
