#include "records/CMOXFixDefectActionList.h"

#include <atomic>
#include <memory>

#include "foundation/wire/CZQReqBuffer.h"

namespace {

std::atomic<CMOXFixDefectActionList::ActionFactory> g_actionFactory{nullptr};
std::atomic<CMOXExternalIssueAttachmentList::AttachmentFactory> g_attachmentFactory{nullptr};

CMOXFixDefectAction* NewAction() {
    auto factory = g_actionFactory.load();
    return factory != nullptr ? factory() : new CMOXFixDefectAction();
}

CMOXExternalIssueAttachment* NewAttachment() {
    auto factory = g_attachmentFactory.load();
    return factory != nullptr ? factory() : new CMOXExternalIssueAttachment();
}

}  // namespace

void CMOXFixDefectActionList::SetActionFactory(ActionFactory factory) { g_actionFactory = factory; }
void CMOXExternalIssueAttachmentList::SetAttachmentFactory(AttachmentFactory factory) {
    g_attachmentFactory = factory;
}

CMOXFixDefectAction::~CMOXFixDefectAction() = default;
bool CMOXFixDefectAction::WriteMembersToReqBuffer(CZQReqBuffer&) const { return false; }
bool CMOXFixDefectAction::ReadMembersFromReqBuffer(CZQReqBuffer&) { return false; }

CMOXFixDefectActionList::CMOXFixDefectActionList() = default;
CMOXFixDefectActionList::~CMOXFixDefectActionList() { EmptyListAndDeleteContents(); }

bool CMOXFixDefectActionList::AddFixDefectAction(CMOXFixDefectAction* action) {
    if (action == nullptr) return false;
    void* p = action;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

CMOXFixDefectAction* CMOXFixDefectActionList::GetFixDefectAction(uint32_t index) const {
    void* p = nullptr;
    if (index == 0 || !FetchItemAt(index, &p)) return nullptr;
    return static_cast<CMOXFixDefectAction*>(p);
}

bool CMOXFixDefectActionList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    bool ok = true;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXFixDefectAction* a = GetFixDefectAction(i);
        ok = a != nullptr && a->WriteMembersToReqBuffer(buffer) && ok;
    }
    return ok;
}

bool CMOXFixDefectActionList::WriteMembersToReqBuffer(const CMOXFixDefectActionList* list, CZQReqBuffer& buffer) {
    if (list == nullptr) {
        buffer += -1;
        return true;
    }
    return list->WriteMembersToReqBuffer(buffer);
}

bool CMOXFixDefectActionList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<CMOXFixDefectAction> a(NewAction());
        uint32_t before = buffer.GetCursor();
        if (buffer.GetRemaining() == 0 || !a->ReadMembersFromReqBuffer(buffer)) return false;
        if (buffer.GetCursor() == before) return false;  // an element must take bytes
        AddFixDefectAction(a.release());
    }
    return true;
}

void CMOXFixDefectActionList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete GetFixDefectAction(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

CMOXExternalIssueAttachment::~CMOXExternalIssueAttachment() = default;
bool CMOXExternalIssueAttachment::WriteMembersToReqBuffer(CZQReqBuffer&) const { return false; }
bool CMOXExternalIssueAttachment::ReadMembersFromReqBuffer(CZQReqBuffer&) { return false; }

CMOXExternalIssueAttachmentList::CMOXExternalIssueAttachmentList() = default;
CMOXExternalIssueAttachmentList::~CMOXExternalIssueAttachmentList() { EmptyListAndDeleteContents(); }

bool CMOXExternalIssueAttachmentList::AddIssueAttachmentToList(CMOXExternalIssueAttachment* attachment) {
    if (attachment == nullptr) return false;
    void* p = attachment;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

CMOXExternalIssueAttachment* CMOXExternalIssueAttachmentList::FetchIssueAttachmentAtNonConst(uint32_t index) {
    void* p = nullptr;
    if (index == 0 || !FetchItemAt(index, &p)) return nullptr;
    return static_cast<CMOXExternalIssueAttachment*>(p);
}

bool CMOXExternalIssueAttachmentList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_itemCount);
    bool ok = true;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        void* p = nullptr;
        FetchItemAt(i, &p);
        const auto* a = static_cast<const CMOXExternalIssueAttachment*>(p);
        ok = a != nullptr && a->WriteMembersToReqBuffer(buffer) && ok;
    }
    return ok;
}

bool CMOXExternalIssueAttachmentList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<CMOXExternalIssueAttachment> a(NewAttachment());
        uint32_t before = buffer.GetCursor();
        if (buffer.GetRemaining() == 0 || !a->ReadMembersFromReqBuffer(buffer)) return false;
        if (buffer.GetCursor() == before) return false;  // an element must take bytes
        AddIssueAttachmentToList(a.release());
    }
    return true;
}

void CMOXExternalIssueAttachmentList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchIssueAttachmentAtNonConst(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}
