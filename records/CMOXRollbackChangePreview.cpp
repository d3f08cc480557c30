#include "records/CMOXRollbackChangePreview.h"

#include "records/CMOXChangelist.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {
const CZQString kNoVersion;
}  // namespace

CMOXRollbackChangePreview::CMOXRollbackChangePreview() = default;
CMOXRollbackChangePreview::~CMOXRollbackChangePreview() = default;

void CMOXRollbackChangePreview::SetChangelistEvent(const CMOXChangelistEvent* event) {
    m_event.reset(event ? event->Clone() : nullptr);
}

bool CMOXRollbackChangePreview::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<short>(m_event ? 1 : 0);
    if (m_event) {
        buffer += static_cast<short>(m_event->GetType());
        m_event->WriteToReqBuffer(buffer);
    }
    buffer += static_cast<short>(m_resolution);
    buffer += static_cast<short>(m_status);
    buffer += static_cast<unsigned short>(m_reasonFlags);
    buffer += m_branch;
    buffer += m_repository;
    buffer += m_itemName;
    buffer += m_currentVersion;
    buffer += static_cast<short>(m_fileType);
    return true;
}

bool CMOXRollbackChangePreview::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    m_event.reset();
    short present = 0;
    bool ok = buffer.GetDetail(&present);
    if (present == 1) {
        short type = 0;
        ok = buffer.GetDetail(&type) && ok;
        std::unique_ptr<CMOXChangelistEvent> event(CMOXChangelistEvent::ConstuctChangelistEventOfType(type));
        if (!event) return false;
        ok = event->ReadFromReqBuffer(buffer) && ok;
        m_event = std::move(event);
    }
    short resolution = 0, status = 0, fileType = 0;
    unsigned short flags = 0;
    ok = buffer.GetDetail(&resolution) && ok;
    ok = buffer.GetDetail(&status) && ok;
    ok = buffer.GetDetail(&flags) && ok;
    ok = buffer.GetDetail(m_branch) && ok;
    ok = buffer.GetDetail(m_repository) && ok;
    ok = buffer.GetDetail(m_itemName) && ok;
    ok = buffer.GetDetail(m_currentVersion) && ok;
    ok = buffer.GetDetail(&fileType) && ok;
    m_resolution = resolution;
    m_status = status;
    m_reasonFlags = flags;
    m_fileType = fileType;
    return ok;
}

CMOXRollbackChangePreview* CMOXRollbackChangePreview::Clone() const {
    CZQReqBuffer scratch;
    WriteToReqBuffer(scratch);
    scratch.ResetCursor();
    auto* copy = new CMOXRollbackChangePreview();
    copy->ReadFromReqBuffer(scratch);
    return copy;
}

uint32_t CMOXRollbackChangePreview::GetChangelistEventID() const {
    return m_event ? m_event->m_eventID : 0xFFFFFFFFu;
}

uint32_t CMOXRollbackChangePreview::GetRollbackResolutionEventID() const {
    return m_event ? m_event->m_furtherID : 0xFFFFFFFFu;
}

const CZQString& CMOXRollbackChangePreview::GetChangelistEventVersion() const {
    return m_event ? m_event->m_version : kNoVersion;
}

// ---------------------------------------------------------------------------

CMOXRollbackChangePreviewList::~CMOXRollbackChangePreviewList() { EmptyListAndDeleteContents(); }

bool CMOXRollbackChangePreviewList::AddPreview(CMOXRollbackChangePreview* preview) {
    if (!preview) return false;
    ZQAppendPtr(*this, preview);
    return true;
}

CMOXRollbackChangePreview* CMOXRollbackChangePreviewList::FetchPreviewAt(uint32_t index) const {
    return ZQPtrAt<CMOXRollbackChangePreview>(*this, index);
}

void CMOXRollbackChangePreviewList::EmptyListAndDeleteContents() {
    for (uint32_t i = GetCount(); i >= 1; --i) delete FetchPreviewAt(i);
    RemoveItemsAt(GetCount(), 1);
}

bool CMOXRollbackChangePreviewList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) FetchPreviewAt(i)->WriteToReqBuffer(buffer);
    return true;
}

bool CMOXRollbackChangePreviewList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    EnsureSpaceForAdditionalItems(ZQBoundCount(count, CMOXRollbackChangePreview::kMinWireSize, buffer));
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<CMOXRollbackChangePreview> record(new CMOXRollbackChangePreview());
        if (!record->ReadFromReqBuffer(buffer)) return false;
        AddPreview(record.release());
    }
    return true;
}
