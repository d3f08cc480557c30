#include "protocol/CZQRequestChangeActivation.h"

#include <memory>

#include "foundation/wire/CZQReqBuffer.h"

namespace {
bool ReadBytePresence(CZQReqBuffer& buffer) {
    unsigned char present = 0;
    return buffer.GetDetail(&present) && present != 0;
}
bool ReadShortPresence(CZQReqBuffer& buffer) {
    short present = 0;
    return buffer.GetDetail(&present) && present != 0;
}
void AddByte(CAdvDynamicArray& array, uint8_t value) {
    array.InsertItemsAt(1, LArray::index_Last, &value, 1);
}
uint8_t ByteAt(const CAdvDynamicArray& array, uint32_t index) {
    uint8_t value = 0;
    array.FetchItemAt(index, &value);
    return value;
}
}  // namespace

CZQRequestChangeActivation::CZQRequestChangeActivation() : CZQRequest(kType) {}
bool CZQRequestChangeActivation::ClearRequestDetails() {
    m_itemKind = 0;
    m_recordIds.Clear();
    m_activation = 0;
    return true;
}
int CZQRequestChangeActivation::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_itemKind);
    m_recordIds.WriteToReqBuffer(buffer);
    buffer += static_cast<int>(m_activation);
    return 0;
}
int CZQRequestChangeActivation::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned int kind = 0;
    buffer.GetDetail(&kind);
    m_itemKind = kind;
    m_recordIds.ReadFromReqBuffer(buffer);
    int activation = 0;
    buffer.GetDetail(&activation);
    m_activation = activation;
    return 0;
}

CZQRequestServerAttachMOXFileToDefectActionsResp::CZQRequestServerAttachMOXFileToDefectActionsResp()
    : CZQRequestResponse(CZQRequestServerAttachMOXFileToDefectActions::kType) {}
CZQStringList* CZQRequestServerAttachMOXFileToDefectActionsResp::NewMOXFileList() {
    return m_files.Adopt(new CZQStringList());
}
bool CZQRequestServerAttachMOXFileToDefectActionsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_files.Reset();
    return true;
}
int CZQRequestServerAttachMOXFileToDefectActionsResp::GetRequestDetailsIntoBuffer(
    CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_files.Get(), buffer);
    return 0;
}
int CZQRequestServerAttachMOXFileToDefectActionsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_files.Reset();
    if (ReadBytePresence(buffer)) NewMOXFileList()->ReadFromReqBuffer(buffer);
    return 0;
}

CZQRequestServerAttachMOXFileToCoreItemActionsResp::CZQRequestServerAttachMOXFileToCoreItemActionsResp()
    : CZQRequestResponse(CZQRequestServerAttachMOXFileToCoreItemActions::kType) {}
bool CZQRequestServerAttachMOXFileToCoreItemActionsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_hasActions = false;
    m_actions.EmptyListAndDeleteContents();
    return true;
}
int CZQRequestServerAttachMOXFileToCoreItemActionsResp::GetRequestDetailsIntoBuffer(
    CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WritePresence(m_hasActions, buffer);
    if (m_hasActions) m_actions.WriteMembersToReqBuffer(buffer);
    return 0;
}
int CZQRequestServerAttachMOXFileToCoreItemActionsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_actions.EmptyListAndDeleteContents();
    m_hasActions = ReadBytePresence(buffer);
    if (m_hasActions) m_actions.ReadMembersFromReqBuffer(buffer);
    return 0;
}

CZQRequestServerAttachMOXChangelistsToDefectResp::CZQRequestServerAttachMOXChangelistsToDefectResp()
    : CZQRequestResponse(CZQRequestServerAttachMOXChangelistsToDefect::kType) {}
void CZQRequestServerAttachMOXChangelistsToDefectResp::AddFailure(uint32_t idA, const CZQString& text,
                                                                  uint32_t idB, uint8_t flag) {
    m_texts.AddStringToList(text);
    m_idsA.AddUInt32(idA);
    m_idsB.AddUInt32(idB);
    AddByte(m_flags, flag);
}
uint8_t CZQRequestServerAttachMOXChangelistsToDefectResp::GetFlagAt(uint32_t index) const {
    return ByteAt(m_flags, index);
}
bool CZQRequestServerAttachMOXChangelistsToDefectResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_texts.EmptyListAndDeleteContents();
    m_idsA.Clear();
    m_idsB.Clear();
    m_flags.Clear();
    return true;
}
int CZQRequestServerAttachMOXChangelistsToDefectResp::GetRequestDetailsIntoBuffer(
    CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    m_texts.WriteToReqBuffer(buffer);
    m_idsA.WriteToReqBuffer(buffer);
    m_idsB.WriteToReqBuffer(buffer);
    m_flags.WriteToReqBuffer(buffer);
    return 0;
}
int CZQRequestServerAttachMOXChangelistsToDefectResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_texts.EmptyListAndDeleteContents();
    m_texts.ReadFromReqBuffer(buffer);
    m_idsA.ReadFromReqBuffer(buffer);
    m_idsB.ReadFromReqBuffer(buffer);
    m_flags.ReadFromReqBuffer(buffer);
    return 0;
}

CZQRequestServerAttachMOXChangelistsToCoreItemResp::CZQRequestServerAttachMOXChangelistsToCoreItemResp(
    uint16_t type)
    : CZQRequestResponse(type) {}
void CZQRequestServerAttachMOXChangelistsToCoreItemResp::AddFailure(uint32_t idA, const CZQString& text,
                                                                    uint32_t idB, uint32_t idC,
                                                                    uint8_t flag) {
    m_texts.AddStringToList(text);
    m_idsA.AddUInt32(idA);
    m_idsB.AddUInt32(idB);
    m_idsC.AddUInt32(idC);
    AddByte(m_flags, flag);
}
uint8_t CZQRequestServerAttachMOXChangelistsToCoreItemResp::GetFlagAt(uint32_t index) const {
    return ByteAt(m_flags, index);
}
bool CZQRequestServerAttachMOXChangelistsToCoreItemResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_texts.EmptyListAndDeleteContents();
    m_idsA.Clear();
    m_idsC.Clear();
    m_flags.Clear();
    m_idsB.Clear();
    return true;
}
int CZQRequestServerAttachMOXChangelistsToCoreItemResp::GetRequestDetailsIntoBuffer(
    CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    m_texts.WriteToReqBuffer(buffer);
    m_idsA.WriteToReqBuffer(buffer);
    m_idsC.WriteToReqBuffer(buffer);
    m_flags.WriteToReqBuffer(buffer);
    m_idsB.WriteToReqBuffer(buffer);
    return 0;
}
int CZQRequestServerAttachMOXChangelistsToCoreItemResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_texts.EmptyListAndDeleteContents();
    m_texts.ReadFromReqBuffer(buffer);
    m_idsA.ReadFromReqBuffer(buffer);
    m_idsC.ReadFromReqBuffer(buffer);
    m_flags.ReadFromReqBuffer(buffer);
    m_idsB.ReadFromReqBuffer(buffer);
    return 0;
}

CZQRequestGetFieldDisplayNameListResp::CZQRequestGetFieldDisplayNameListResp()
    : CZQRequestResponse(CZQRequestGetFieldDisplayNameList::kType) {}
bool CZQRequestGetFieldDisplayNameListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_list.Reset();
    m_lock.Reset();
    return true;
}
int CZQRequestGetFieldDisplayNameListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_list.Get(), buffer);
    SerializeUtils::WriteIfExists(m_lock.Get(), buffer);
    return 0;
}
int CZQRequestGetFieldDisplayNameListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_list.Reset();
    if (ReadBytePresence(buffer)) m_list.Adopt(new CFieldDisplayNameList())->ReadFromReqBuffer(buffer);
    m_lock.Reset();
    if (ReadBytePresence(buffer)) m_lock.Adopt(new CRecordLock())->ReadFromReqBuffer(buffer);
    return 0;
}

CZQRequestSaveFieldDisplayNameList::CZQRequestSaveFieldDisplayNameList() : CZQRequest(kType) {}
bool CZQRequestSaveFieldDisplayNameList::ClearRequestDetails() {
    m_flag = false;
    m_list.Reset();
    return true;
}
int CZQRequestSaveFieldDisplayNameList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_flag;
    SerializeUtils::WriteIfExists(m_list.Get(), buffer);
    return 0;
}
int CZQRequestSaveFieldDisplayNameList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(&m_flag);
    m_list.Reset();
    if (ReadBytePresence(buffer)) m_list.Adopt(new CFieldDisplayNameList())->ReadFromReqBuffer(buffer);
    return 0;
}

CZQRequestMailListResp::CZQRequestMailListResp() : CZQRequestResponse(CZQRequestMailList::kType) {}
bool CZQRequestMailListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_messages.Reset();
    m_complete = true;
    return true;
}
int CZQRequestMailListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<short>(m_messages.Get() ? 1 : 0);
    if (m_messages.Get()) m_messages.Get()->WriteToReqBuffer(buffer);
    return 0;
}
int CZQRequestMailListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    const uint32_t start = buffer.GetCursor();
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_messages.Reset();
    // The preamble takes at least 9 bytes and a failed read leaves the cursor,
    // so fewer means the reply ended inside it.
    short present = 0;
    m_complete = buffer.GetCursor() - start >= 9 && buffer.GetDetail(&present);
    if (!m_complete || present == 0) return 0;
    auto list = std::make_unique<CZQMailMessageList>();
    m_complete = list->ReadFromReqBuffer(buffer);
    if (m_complete) m_messages.Adopt(list.release());
    return 0;
}

CZQRequestMailProcess::CZQRequestMailProcess() : CZQRequest(kType) {}
bool CZQRequestMailProcess::ClearRequestDetails() {
    m_messageIds.Reset();
    m_delete = false;
    return true;
}
int CZQRequestMailProcess::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<short>(m_messageIds.Get() ? 1 : 0);
    if (m_messageIds.Get()) m_messageIds.Get()->WriteToReqBuffer(buffer);
    buffer += m_delete;
    return 0;
}
int CZQRequestMailProcess::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_messageIds.Reset();
    if (ReadShortPresence(buffer)) m_messageIds.Adopt(new CAdvDynamicArray(4))->ReadFromReqBuffer(buffer);
    buffer.GetDetail(&m_delete);
    return 0;
}
