#include "protocol/CZQRequestGen.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cctype>
#include <memory>

#include "foundation/files/ZQFileSystem.h"
#include "foundation/wire/CZQReqBuffer.h"

// ------------------------------------------------------------------ helpers

namespace ZQGenWire {

void WriteUInt32List(const CAdvDynamicArray& list, CZQReqBuffer& buffer) {
    const uint32_t n = list.GetCount();
    buffer += static_cast<unsigned int>(n);
    for (uint32_t i = 1; i <= n; ++i) buffer += static_cast<unsigned int>(list.GetUInt32At(i));
}

bool ReadUInt32List(CAdvDynamicArray& list, CZQReqBuffer& buffer) {
    unsigned int n = 0;
    if (!buffer.GetDetail(&n)) return false;
    if (n > buffer.GetRemaining() / 4) return false;
    for (unsigned int i = 0; i < n; ++i) {
        unsigned int v = 0;
        buffer.GetDetail(&v);
        list.AddUInt32(v);
    }
    return true;
}

bool ReadPresence(CZQReqBuffer& buffer) {
    unsigned char present = 0;
    return buffer.GetDetail(&present) && present != 0;
}

}  // namespace ZQGenWire

using ZQGenWire::ReadPresence;

namespace {

// Reads an optional record (presence byte, then its ReadFromReqBuffer form).
template <class T>
void ReadOptional(CZQOptionalRecord<T>& holder, CZQReqBuffer& buffer) {
    holder.Reset();
    if (ReadPresence(buffer)) holder.Adopt(new T())->ReadFromReqBuffer(buffer);
}

template <class T>
void WriteOptionalMembers(const CZQOptionalRecord<T>& holder, CZQReqBuffer& buffer) {
    SerializeUtils::WritePresence(holder.Get() != nullptr, buffer);
    if (holder.Get()) holder.Get()->WriteMembersToReqBuffer(buffer);
}

template <class T>
void ReadOptionalMembers(CZQOptionalRecord<T>& holder, CZQReqBuffer& buffer) {
    holder.Reset();
    if (ReadPresence(buffer)) holder.Adopt(new T())->ReadMembersFromReqBuffer(buffer);
}

void WriteArray(const CAdvDynamicArray& a, CZQReqBuffer& buffer) { a.WriteToReqBuffer(buffer); }
void ReadArray(CAdvDynamicArray& a, CZQReqBuffer& buffer) { a.ReadFromReqBuffer(buffer); }

void WriteDateTime(const CVRDateTime& value, CZQReqBuffer& buffer) {
    buffer += static_cast<const CVRBaseDateTime&>(value);
}

}  // namespace

// ============================================================ updates, reports, news

CZQRequestVerifyServerDbInitedResp::CZQRequestVerifyServerDbInitedResp()
    : CZQRequestResponse(CZQRequestVerifyServerDbInited::kType) {
    CZQRequestVerifyServerDbInitedResp::ClearRequestDetails();
}
bool CZQRequestVerifyServerDbInitedResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_databaseState = 1;
    return true;
}
int CZQRequestVerifyServerDbInitedResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned int>(m_databaseState);
    return 0;
}
int CZQRequestVerifyServerDbInitedResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    unsigned int v = 1;
    buffer.GetDetail(&v);
    m_databaseState = v;
    return 0;
}

CZQRequestFetchZQDefectViewByDefectId::CZQRequestFetchZQDefectViewByDefectId() : CZQRequest(kType) {}
bool CZQRequestFetchZQDefectViewByDefectId::ClearRequestDetails() {
    m_itemNumber = 0;
    m_texts.EmptyListAndDeleteContents();
    m_dateTimes.EmptyListAndDeleteContents();
    return true;
}
int CZQRequestFetchZQDefectViewByDefectId::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_itemNumber);
    m_texts.WriteToReqBuffer(buffer);
    m_dateTimes.WriteToReqBuffer(buffer);
    return 0;
}
int CZQRequestFetchZQDefectViewByDefectId::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned int v = 0;
    buffer.GetDetail(&v);
    m_itemNumber = v;
    m_texts.ReadFromReqBuffer(buffer);
    m_dateTimes.ReadFromReqBuffer(buffer);
    return 0;
}

CZQRequestFetchZQDefectViewByDefectIdResp::CZQRequestFetchZQDefectViewByDefectIdResp()
    : CZQRequestResponse(CZQRequestFetchZQDefectViewByDefectId::kType) {}
bool CZQRequestFetchZQDefectViewByDefectIdResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_text1 = "";
    m_dateTime = CVRDateTime();
    m_text2 = "";
    m_text3 = "";
    return true;
}
int CZQRequestFetchZQDefectViewByDefectIdResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_text1;
    WriteDateTime(m_dateTime, buffer);
    buffer += m_text2;
    buffer += m_text3;
    return 0;
}
int CZQRequestFetchZQDefectViewByDefectIdResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_text1);
    buffer.GetDetail(m_dateTime);
    buffer.GetDetail(m_text2);
    buffer.GetDetail(m_text3);
    return 0;
}

CVRRequestGetProductUpdateInformationResponse::CVRRequestGetProductUpdateInformationResponse()
    : CZQRequestResponse(CVRRequestGetProductUpdateInformation::kType) {}
bool CVRRequestGetProductUpdateInformationResponse::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_lastCheck = CVRDateTime();
    m_installedVersion = "";
    m_availableUpdate = "";
    m_releaseNotes = "";
    m_releaseNotesPreface = "";
    return true;
}
int CVRRequestGetProductUpdateInformationResponse::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    WriteDateTime(m_lastCheck, buffer);
    buffer += m_installedVersion;
    buffer += m_availableUpdate;
    buffer += m_releaseNotes;
    buffer += m_releaseNotesPreface;
    return 0;
}
int CVRRequestGetProductUpdateInformationResponse::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_lastCheck);
    buffer.GetDetail(m_installedVersion);
    buffer.GetDetail(m_availableUpdate);
    buffer.GetDetail(m_releaseNotes);
    buffer.GetDetail(m_releaseNotesPreface);
    return 0;
}

CZQRequestReportResultFile::CZQRequestReportResultFile() : CZQRequest(kType) {}
bool CZQRequestReportResultFile::ClearRequestDetails() {
    m_resultName = "";
    m_text2 = "";
    return true;
}
int CZQRequestReportResultFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_resultName;
    buffer += m_text2;
    return 0;
}
int CZQRequestReportResultFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_resultName);
    buffer.GetDetail(m_text2);
    return 0;
}

bool CZQRequestReportResultFileResp::TakeResultFile(CZQString& outPath, CZQString& error) {
    outPath.Empty(0);
    const CZQString local = GetLocalFilename();
    if (local.GetLength() == 0 || access(local.GetSafeStringPtr(), F_OK) != 0) {
        error = "No report result file was received.";
        return false;
    }
    const CZQString& extension = GetFileName();
    const uint32_t n = extension.GetLength();
    if (n == 0) {
        ClearLocalFilename();
        outPath = local;
        return true;
    }
    const char* p = extension.GetSafeStringPtr();
    bool safe = n <= 16;
    for (uint32_t i = 0; safe && i < n; ++i)
        safe = std::isalnum(static_cast<unsigned char>(p[i])) || p[i] == '-' || p[i] == '_';
    if (!safe) {
        error = "The report result's file type is not acceptable.";
        return false;
    }
    CZQString target = local;
    target += ".";
    target += extension;
    // Never replaces a file already at that name.
    if (::renameat2(AT_FDCWD, local.GetSafeStringPtr(), AT_FDCWD, target.GetSafeStringPtr(), RENAME_NOREPLACE) != 0) {
        error = "The report result file could not be renamed.";
        return false;
    }
    ClearLocalFilename();
    outPath = target;
    return true;
}

CZQRequestStartExternalReport::CZQRequestStartExternalReport() : CZQRequest(kType) {}
bool CZQRequestStartExternalReport::ClearRequestDetails() {
    m_reportId = "";
    m_parameters = "";
    m_outputType = 0;
    return true;
}
int CZQRequestStartExternalReport::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_reportId;
    buffer += m_parameters;
    buffer += static_cast<unsigned int>(m_outputType);
    return 0;
}
int CZQRequestStartExternalReport::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_reportId);
    buffer.GetDetail(m_parameters);
    unsigned int v = 0;
    buffer.GetDetail(&v);
    m_outputType = v;
    return 0;
}

CZQRequestFetchExternalReportFileNameResp::CZQRequestFetchExternalReportFileNameResp()
    : CZQRequestResponse(CZQRequestFetchExternalReportFileName::kType) {}
bool CZQRequestFetchExternalReportFileNameResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_resultName = "";
    m_runOnClient = false;
    return true;
}
int CZQRequestFetchExternalReportFileNameResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_resultName;
    buffer += m_runOnClient;
    return 0;
}
int CZQRequestFetchExternalReportFileNameResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_resultName);
    buffer.GetDetail(&m_runOnClient);
    return 0;
}

CZQRequestExecClientPluginCmd::CZQRequestExecClientPluginCmd() : CZQRequest(kType) {}
bool CZQRequestExecClientPluginCmd::ClearRequestDetails() {
    m_pluginId = "";
    m_command = "";
    return true;
}
int CZQRequestExecClientPluginCmd::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_pluginId;
    buffer += m_command;
    return 0;
}
int CZQRequestExecClientPluginCmd::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_pluginId);
    buffer.GetDetail(m_command);
    return 0;
}

CZQRequestExecClientPluginCmdResp::CZQRequestExecClientPluginCmdResp()
    : CZQRequestResponse(CZQRequestExecClientPluginCmd::kType) {}
bool CZQRequestExecClientPluginCmdResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_result = "";
    return true;
}
int CZQRequestExecClientPluginCmdResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_result;
    return 0;
}
int CZQRequestExecClientPluginCmdResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_result);
    return 0;
}

CZQReqGetCorvaneNewsResp::CZQReqGetCorvaneNewsResp() : CZQRequestResponse(CZQReqGetCorvaneNews::kType) {}
bool CZQReqGetCorvaneNewsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_news = "";
    return true;
}
int CZQReqGetCorvaneNewsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_news;
    return 0;
}
int CZQReqGetCorvaneNewsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_news);
    return 0;
}

CZQRequestSetLocale::CZQRequestSetLocale() : CZQRequest(kType) {}
bool CZQRequestSetLocale::ClearRequestDetails() {
    m_number1 = 1;
    m_number2 = 0;
    return true;
}
int CZQRequestSetLocale::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_number1);
    buffer += static_cast<int>(m_number2);
    return 0;
}
int CZQRequestSetLocale::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    int v = 1;
    buffer.GetDetail(&v);
    m_number1 = v;
    v = 0;
    buffer.GetDetail(&v);
    m_number2 = v;
    return 0;
}

// ============================================================ records, sessions, e-mail

CZQRequestGetRecordList::CZQRequestGetRecordList() : CZQRequest(kType) {}
bool CZQRequestGetRecordList::ClearRequestDetails() {
    m_value1 = 0;
    m_value2 = 0;
    m_flag = true;
    m_ids.EmptyListAndDeleteContents();
    return true;
}
int CZQRequestGetRecordList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_value1);
    buffer += static_cast<int>(m_value2);
    buffer += m_flag;
    m_ids.WriteMembersToReqBuffer(buffer);
    return 0;
}
int CZQRequestGetRecordList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned int u = 0;
    buffer.GetDetail(&u);
    m_value1 = u;
    int i = 0;
    buffer.GetDetail(&i);
    m_value2 = i;
    buffer.GetDetail(&m_flag);
    m_ids.ReadMembersFromReqBuffer(buffer);
    return 0;
}

CZQRequestDuplicateRecords::CZQRequestDuplicateRecords() : CZQRequest(kType) {}
bool CZQRequestDuplicateRecords::ClearRequestDetails() {
    m_ids.Reset();
    m_signature.Reset();
    return true;
}
int CZQRequestDuplicateRecords::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    WriteOptionalMembers(m_ids, buffer);
    SerializeUtils::WriteIfExists(m_signature.Get(), buffer);
    return 0;
}
int CZQRequestDuplicateRecords::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ReadOptionalMembers(m_ids, buffer);
    ReadOptional(m_signature, buffer);
    return 0;
}

CZQRequestArchiveFileResp::CZQRequestArchiveFileResp() : CZQRequestResponse(CZQRequestArchiveFile::kType) {}
bool CZQRequestArchiveFileResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_text = "";
    return true;
}
int CZQRequestArchiveFileResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_text;
    return 0;
}
int CZQRequestArchiveFileResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_text);
    return 0;
}

CZQRequestRetrieveArchivedFile::CZQRequestRetrieveArchivedFile() : CZQRequest(kType) {}
bool CZQRequestRetrieveArchivedFile::ClearRequestDetails() {
    m_flag1 = false;
    m_flag2 = false;
    m_optionalText.Reset();
    m_value = 0xFFFFFFFFu;
    return true;
}
int CZQRequestRetrieveArchivedFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_name;
    buffer += m_flag1;
    buffer += m_flag2;
    SerializeUtils::WritePresence(m_optionalText.Get() != nullptr, buffer);
    if (m_optionalText.Get()) buffer += *m_optionalText.Get();
    buffer += static_cast<unsigned int>(m_value);
    return 0;
}
int CZQRequestRetrieveArchivedFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_name);
    buffer.GetDetail(&m_flag1);
    buffer.GetDetail(&m_flag2);
    m_optionalText.Reset();
    if (ReadPresence(buffer)) buffer.GetDetail(*m_optionalText.Adopt(new CZQString()));
    unsigned int v = 0xFFFFFFFFu;
    buffer.GetDetail(&v);
    m_value = v;
    return 0;
}

CZQRequestRetrieveArchivedFileSOAP::CZQRequestRetrieveArchivedFileSOAP() { SetRequestType(kType); }
int CZQRequestRetrieveArchivedFileSOAP::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestRetrieveArchivedFile::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned int>(m_soap1);
    buffer += static_cast<unsigned int>(m_soap2);
    buffer += static_cast<unsigned int>(m_soap3);
    return 0;
}
int CZQRequestRetrieveArchivedFileSOAP::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestRetrieveArchivedFile::GetRequestDetailsFromBuffer(buffer);
    unsigned int v = 0;
    buffer.GetDetail(&v);
    m_soap1 = v;
    v = 0;
    buffer.GetDetail(&v);
    m_soap2 = v;
    v = 0;
    buffer.GetDetail(&v);
    m_soap3 = v;
    return 0;
}

CZQRequestRetrieveArchivedFileResp::CZQRequestRetrieveArchivedFileResp() {
    SetRequestType(CZQRequestRetrieveArchivedFile::kType);
}
bool CZQRequestRetrieveArchivedFileResp::ClearRequestDetails() {
    CZQRequestFileTransferWithMIMEResponse::ClearRequestDetails();
    m_flag = false;
    m_text = "";
    return true;
}
int CZQRequestRetrieveArchivedFileResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestFileTransferWithMIMEResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_flag;
    buffer += m_text;
    return 0;
}
int CZQRequestRetrieveArchivedFileResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestFileTransferWithMIMEResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(&m_flag);
    buffer.GetDetail(m_text);
    return 0;
}

CZQRequestGetItemToTrackList::CZQRequestGetItemToTrackList() : CZQRequest(kType) {}
bool CZQRequestGetItemToTrackList::ClearRequestDetails() {
    m_value1 = 0;
    m_values.Clear();
    m_value2 = 0xFFFFFFFFu;
    return true;
}
int CZQRequestGetItemToTrackList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_value1);
    WriteArray(m_values, buffer);
    buffer += static_cast<unsigned int>(m_value2);
    return 0;
}
int CZQRequestGetItemToTrackList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned int v = 0;
    buffer.GetDetail(&v);
    m_value1 = v;
    ReadArray(m_values, buffer);
    v = 0xFFFFFFFFu;
    buffer.GetDetail(&v);
    m_value2 = v;
    return 0;
}

CZQRequestGetItemToTrackListResp::CZQRequestGetItemToTrackListResp()
    : CZQRequestResponse(CZQRequestGetItemToTrackList::kType) {}
bool CZQRequestGetItemToTrackListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    return true;
}
int CZQRequestGetItemToTrackListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    const uint32_t kind = m_list.Get() ? m_list.Get()->GetEntityType() : 0;
    buffer += static_cast<unsigned int>(kind);
    if (kind != 0) m_list.Get()->WriteToReqBuffer(buffer);
    return 0;
}
int CZQRequestGetItemToTrackListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    unsigned int kind = 0;
    buffer.GetDetail(&kind);
    if (kind != 0 && m_list.Get()) {
        m_list.Own();
        m_list.Get()->ReadFromReqBuffer(buffer);
    }
    return 0;
}

CZQRequestGetFieldItemNameEditObjList::CZQRequestGetFieldItemNameEditObjList() : CZQRequest(kType) {}
bool CZQRequestGetFieldItemNameEditObjList::ClearRequestDetails() {
    m_value = 0;
    return true;
}
int CZQRequestGetFieldItemNameEditObjList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_value);
    return 0;
}
int CZQRequestGetFieldItemNameEditObjList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned int v = 0;
    buffer.GetDetail(&v);
    m_value = v;
    return 0;
}

namespace {
void WriteNameListBlock(const CZQOptionalRecord<CFieldItemNameEditObjList>& holder, CZQReqBuffer& buffer) {
    SerializeUtils::WritePresence(holder.Get() != nullptr, buffer);
    if (!holder.Get()) return;
    buffer += static_cast<unsigned int>(holder.Get()->GetEntityType());
    holder.Get()->WriteToReqBuffer(buffer);
}
void ReadNameListBlock(CZQOptionalRecord<CFieldItemNameEditObjList>& holder, CZQReqBuffer& buffer) {
    holder.Reset();
    if (!ReadPresence(buffer)) return;
    unsigned int kind = 0;
    buffer.GetDetail(&kind);
    holder.Adopt(new CFieldItemNameEditObjList(kind))->ReadFromReqBuffer(buffer);
}
}  // namespace

CZQRequestGetFieldItemNameEditObjListResp::CZQRequestGetFieldItemNameEditObjListResp()
    : CZQRequestResponse(CZQRequestGetFieldItemNameEditObjList::kType) {}
bool CZQRequestGetFieldItemNameEditObjListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_flag = false;
    m_list.Reset();
    m_lock.Reset();
    return true;
}
int CZQRequestGetFieldItemNameEditObjListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_flag;
    WriteNameListBlock(m_list, buffer);
    SerializeUtils::WriteIfExists(m_lock.Get(), buffer);
    return 0;
}
int CZQRequestGetFieldItemNameEditObjListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(&m_flag);
    ReadNameListBlock(m_list, buffer);
    ReadOptional(m_lock, buffer);
    return 0;
}

CZQRequestSaveFieldItemNameEditObjList::CZQRequestSaveFieldItemNameEditObjList() : CZQRequest(kType) {}
bool CZQRequestSaveFieldItemNameEditObjList::ClearRequestDetails() {
    m_list.Reset();
    return true;
}
int CZQRequestSaveFieldItemNameEditObjList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    WriteNameListBlock(m_list, buffer);
    return 0;
}
int CZQRequestSaveFieldItemNameEditObjList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ReadNameListBlock(m_list, buffer);
    return 0;
}

CZQRequestUnlockItemToTrack::CZQRequestUnlockItemToTrack() : CZQRequest(kType) {}
bool CZQRequestUnlockItemToTrack::ClearRequestDetails() {
    m_value1 = 0;
    m_value2 = 0;
    return true;
}
int CZQRequestUnlockItemToTrack::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_value1);
    buffer += static_cast<unsigned int>(m_value2);
    return 0;
}
int CZQRequestUnlockItemToTrack::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned int v = 0;
    buffer.GetDetail(&v);
    m_value1 = v;
    v = 0;
    buffer.GetDetail(&v);
    m_value2 = v;
    return 0;
}

CZQRequestGetChangeNotificationsResp::CZQRequestGetChangeNotificationsResp()
    : CZQRequestResponse(CZQRequestGetChangeNotifications::kType) {}
bool CZQRequestGetChangeNotificationsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_list.Reset();
    return true;
}
int CZQRequestGetChangeNotificationsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_list.Get(), buffer);
    return 0;
}
int CZQRequestGetChangeNotificationsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    ReadOptional(m_list, buffer);
    return 0;
}

CZQRequestTimeoutSessions::CZQRequestTimeoutSessions() : CZQRequest(kType) {}
bool CZQRequestTimeoutSessions::ClearRequestDetails() {
    m_values1.Clear();
    m_values2.Clear();
    return true;
}
int CZQRequestTimeoutSessions::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    WriteArray(m_values1, buffer);
    WriteArray(m_values2, buffer);
    return 0;
}
int CZQRequestTimeoutSessions::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ReadArray(m_values1, buffer);
    ReadArray(m_values2, buffer);
    return 0;
}

CZQRequestSendEmail::CZQRequestSendEmail() : CZQRequest(kType) {}
bool CZQRequestSendEmail::ClearRequestDetails() {
    m_message.Reset();
    m_complete = true;
    return true;
}
int CZQRequestSendEmail::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    WriteOptionalMembers(m_message, buffer);
    return 0;
}
int CZQRequestSendEmail::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_message.Reset();
    m_complete = true;
    unsigned char present = 0;
    if (!buffer.GetDetail(&present)) {
        m_complete = false;
        return 0;
    }
    if (present == 0) return 0;
    auto message = std::make_unique<CZQMailMessage>();
    m_complete = message->ReadMembersFromReqBuffer(buffer);
    if (m_complete) m_message.Adopt(message.release());
    return 0;
}

CZQRequestGetEmailTemplateListResp::CZQRequestGetEmailTemplateListResp()
    : CZQRequestResponse(CZQRequestGetEmailTemplateList::kType) {}
bool CZQRequestGetEmailTemplateListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_list.Reset();
    m_lock.Reset();
    return true;
}
int CZQRequestGetEmailTemplateListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_list.Get(), buffer);
    SerializeUtils::WriteIfExists(m_lock.Get(), buffer);
    return 0;
}
int CZQRequestGetEmailTemplateListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    ReadOptional(m_list, buffer);
    ReadOptional(m_lock, buffer);
    return 0;
}

CZQRequestSaveEmailTemplateList::CZQRequestSaveEmailTemplateList() : CZQRequest(kType) {}
bool CZQRequestSaveEmailTemplateList::ClearRequestDetails() {
    m_list.Reset();
    return true;
}
int CZQRequestSaveEmailTemplateList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    SerializeUtils::WriteIfExists(m_list.Get(), buffer);
    return 0;
}
int CZQRequestSaveEmailTemplateList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ReadOptional(m_list, buffer);
    return 0;
}

CZQRequestDynamicReportHTML::CZQRequestDynamicReportHTML() : CZQRequest(kType) {}
bool CZQRequestDynamicReportHTML::ClearRequestDetails() {
    m_value1 = 0;
    m_value2 = 0;
    m_values1.Clear();
    m_values2.Clear();
    m_values3.Clear();
    m_flag1 = false;
    m_flag2 = false;
    m_value3 = 0;
    m_flag3 = false;
    return true;
}
int CZQRequestDynamicReportHTML::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_value1);
    buffer += static_cast<short>(m_value2);
    buffer += m_text1;
    buffer += m_text2;
    WriteArray(m_values1, buffer);
    WriteArray(m_values2, buffer);
    WriteArray(m_values3, buffer);
    buffer += m_flag1;
    buffer += m_flag2;
    buffer += m_text3;
    buffer += static_cast<unsigned int>(m_value3);
    buffer += m_flag3;
    return 0;
}
int CZQRequestDynamicReportHTML::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned int u = 0;
    buffer.GetDetail(&u);
    m_value1 = u;
    short s = 0;
    buffer.GetDetail(&s);
    m_value2 = s;
    buffer.GetDetail(m_text1);
    buffer.GetDetail(m_text2);
    ReadArray(m_values1, buffer);
    ReadArray(m_values2, buffer);
    ReadArray(m_values3, buffer);
    buffer.GetDetail(&m_flag1);
    buffer.GetDetail(&m_flag2);
    buffer.GetDetail(m_text3);
    u = 0;
    buffer.GetDetail(&u);
    m_value3 = u;
    buffer.GetDetail(&m_flag3);
    return 0;
}

namespace {
// Long texts: grow in 4096-byte steps, at once to the text plus 512 bytes.
void PresizeForText(const CZQString& text, CZQReqBuffer& buffer) {
    buffer.GrowByBlock(buffer.GetLength() + text.GetLength() + 512, 4096);
}
}  // namespace

CZQRequestDynamicReportHTMLResp::CZQRequestDynamicReportHTMLResp()
    : CZQRequestResponse(CZQRequestDynamicReportHTML::kType) {}
bool CZQRequestDynamicReportHTMLResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    return true;
}
int CZQRequestDynamicReportHTMLResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer.SetBlockSize(4096);
    PresizeForText(m_html, buffer);
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_html;
    return 0;
}
int CZQRequestDynamicReportHTMLResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_html);
    return 0;
}

CZQRequestImportXMLFile::CZQRequestImportXMLFile() : CZQRequestFileTransfer(kType) {}
bool CZQRequestImportXMLFile::ClearRequestDetails() {
    CZQRequestFileTransfer::ClearRequestDetails();
    m_flag1 = false;
    m_flag2 = false;
    m_flag3 = true;
    m_flag4 = false;
    return true;
}
int CZQRequestImportXMLFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestFileTransfer::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_flag1;
    buffer += m_flag2;
    buffer += m_flag3;
    buffer += m_text;
    buffer += m_flag4;
    SerializeUtils::WriteIfExists(m_signature.Get(), buffer);
    return 0;
}
int CZQRequestImportXMLFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestFileTransfer::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(&m_flag1);
    buffer.GetDetail(&m_flag2);
    buffer.GetDetail(&m_flag3);
    buffer.GetDetail(m_text);
    buffer.GetDetail(&m_flag4);
    ReadOptional(m_signature, buffer);
    return 0;
}

namespace {
void WriteOptionalUInt32List(const CZQOptionalRecord<CAdvDynamicArray>& holder, CZQReqBuffer& buffer) {
    const bool present = holder.Get() && holder.Get()->GetCount() > 0;
    SerializeUtils::WritePresence(present, buffer);
    if (present) ZQGenWire::WriteUInt32List(*holder.Get(), buffer);
}
void ReadOptionalUInt32List(CZQOptionalRecord<CAdvDynamicArray>& holder, CZQReqBuffer& buffer) {
    holder.Reset();
    if (ReadPresence(buffer)) ZQGenWire::ReadUInt32List(*holder.Adopt(new CAdvDynamicArray(4)), buffer);
}
}  // namespace

CZQRequestExportRecords::CZQRequestExportRecords() : CZQRequest(kType) {}
bool CZQRequestExportRecords::ClearRequestDetails() {
    m_flag1 = m_flag2 = m_flag3 = m_flag4 = false;
    m_list1.Reset();
    m_list2.Reset();
    return true;
}
int CZQRequestExportRecords::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_flag1;
    buffer += m_flag2;
    buffer += m_flag3;
    buffer += m_flag4;
    WriteOptionalUInt32List(m_list1, buffer);
    WriteOptionalUInt32List(m_list2, buffer);
    return 0;
}
int CZQRequestExportRecords::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(&m_flag1);
    buffer.GetDetail(&m_flag2);
    buffer.GetDetail(&m_flag3);
    buffer.GetDetail(&m_flag4);
    ReadOptionalUInt32List(m_list1, buffer);
    ReadOptionalUInt32List(m_list2, buffer);
    return 0;
}

namespace {
void WriteRelationships(const CZQOptionalRecord<CRelationalFieldRecordList>& holder, CZQReqBuffer& buffer) {
    const bool present = holder.Get() && holder.Get()->GetCount() > 0;
    SerializeUtils::WritePresence(present, buffer);
    if (present) holder.Get()->WriteMembersToReqBuffer(buffer);
}
void ReadRelationships(CZQOptionalRecord<CRelationalFieldRecordList>& holder, CZQReqBuffer& buffer) {
    CRelationalFieldRecordList* list = holder.Adopt(new CRelationalFieldRecordList());
    if (ReadPresence(buffer)) list->ReadMembersFromReqBuffer(buffer);
}
}  // namespace

CZQRequestGetFieldRelationshipsResp::CZQRequestGetFieldRelationshipsResp()
    : CZQRequestResponse(CZQRequestGetFieldRelationships::kType) {}
bool CZQRequestGetFieldRelationshipsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_list.Reset();
    m_lock.Reset();
    return true;
}
int CZQRequestGetFieldRelationshipsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    WriteRelationships(m_list, buffer);
    SerializeUtils::WriteIfExists(m_lock.Get(), buffer);
    return 0;
}
int CZQRequestGetFieldRelationshipsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    ReadRelationships(m_list, buffer);
    ReadOptional(m_lock, buffer);
    return 0;
}

CZQRequestSaveFieldRelationships::CZQRequestSaveFieldRelationships() : CZQRequest(kType) {}
bool CZQRequestSaveFieldRelationships::ClearRequestDetails() {
    m_list.Reset();
    return true;
}
int CZQRequestSaveFieldRelationships::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    WriteRelationships(m_list, buffer);
    return 0;
}
int CZQRequestSaveFieldRelationships::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ReadRelationships(m_list, buffer);
    return 0;
}

CZQRequestFilterReportListByHiddenFields::CZQRequestFilterReportListByHiddenFields() : CZQRequest(kType) {}
bool CZQRequestFilterReportListByHiddenFields::ClearRequestDetails() {
    m_list.Reset();
    return true;
}
int CZQRequestFilterReportListByHiddenFields::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    if (m_list.Get())
        ZQGenWire::WriteUInt32List(*m_list.Get(), buffer);
    else
        buffer += static_cast<unsigned int>(0);
    return 0;
}
int CZQRequestFilterReportListByHiddenFields::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    if (!m_list.Get()) m_list.Adopt(new CAdvDynamicArray(4));
    ZQGenWire::ReadUInt32List(*m_list.Get(), buffer);
    return 0;
}

CZQRequestFilterReportListByHiddenFieldsResp::CZQRequestFilterReportListByHiddenFieldsResp()
    : CZQRequestResponse(CZQRequestFilterReportListByHiddenFields::kType) {}
bool CZQRequestFilterReportListByHiddenFieldsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_list.Reset();
    return true;
}
int CZQRequestFilterReportListByHiddenFieldsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    if (m_list.Get())
        ZQGenWire::WriteUInt32List(*m_list.Get(), buffer);
    else
        buffer += static_cast<unsigned int>(0);
    return 0;
}
int CZQRequestFilterReportListByHiddenFieldsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    if (m_list.IsOwned()) m_list.Reset();
    const uint32_t at = buffer.GetCursor();
    unsigned int n = 0;
    if (!buffer.GetDetail(&n) || n == 0) return 0;
    buffer.SetCursor(at);
    CAdvDynamicArray* list = m_list.Get() ? m_list.Get() : m_list.Adopt(new CAdvDynamicArray(4));
    ZQGenWire::ReadUInt32List(*list, buffer);
    return 0;
}

CZQRequestImportXMLResults::CZQRequestImportXMLResults() : CZQRequest(kType) {}
bool CZQRequestImportXMLResults::ClearRequestDetails() {
    m_flag = false;
    return true;
}
int CZQRequestImportXMLResults::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_flag;
    return 0;
}
int CZQRequestImportXMLResults::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(&m_flag);
    return 0;
}

CZQRequestImportXMLResultsResp::CZQRequestImportXMLResultsResp()
    : CZQRequestResponse(CZQRequestImportXMLResults::kType) {}
bool CZQRequestImportXMLResultsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    return true;
}
int CZQRequestImportXMLResultsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer.SetBlockSize(4096);
    PresizeForText(m_resultText, buffer);
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_resultText;
    buffer += m_flag1;
    buffer += m_flag2;
    buffer += m_flag3;
    buffer += m_text;
    return 0;
}
int CZQRequestImportXMLResultsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_resultText);
    buffer.GetDetail(&m_flag1);
    buffer.GetDetail(&m_flag2);
    buffer.GetDetail(&m_flag3);
    buffer.GetDetail(m_text);
    return 0;
}

CZQRequestServerLogon::CZQRequestServerLogon() : CZQRequest(kType) {}
bool CZQRequestServerLogon::ClearRequestDetails() {
    m_value = 0;
    return true;
}
int CZQRequestServerLogon::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_value);
    buffer += m_text1;
    buffer += m_text2;
    return 0;
}
int CZQRequestServerLogon::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned int v = 0;
    buffer.GetDetail(&v);
    m_value = v;
    buffer.GetDetail(m_text1);
    buffer.GetDetail(m_text2);
    return 0;
}

CZQRequestServerSSOLogon::CZQRequestServerSSOLogon() : CZQRequest(kType) {}
bool CZQRequestServerSSOLogon::ClearRequestDetails() {
    m_authData.Reset();
    return true;
}
int CZQRequestServerSSOLogon::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_value);
    SerializeUtils::WriteIfExists(m_authData.Get(), buffer);
    return 0;
}
int CZQRequestServerSSOLogon::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned int v = 0;
    buffer.GetDetail(&v);
    m_value = v;
    ReadOptional(m_authData, buffer);
    return 0;
}

CZQRequestTestingResp::CZQRequestTestingResp() : CZQRequestResponse(CZQRequestTesting::kType) {}
bool CZQRequestTestingResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_value = 0;
    m_text = "";
    if (m_dropdown.Get()) m_dropdown.Get()->ClearEntries();
    return true;
}
int CZQRequestTestingResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned int>(m_value);
    buffer += m_text;
    if (m_dropdown.Get()) {
        buffer += *m_dropdown.Get();
    } else {
        const CZQDropdownData empty;
        buffer += empty;
    }
    return 0;
}
int CZQRequestTestingResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    unsigned int v = 0;
    buffer.GetDetail(&v);
    m_value = v;
    buffer.GetDetail(m_text);
    CZQDropdownData* list = m_dropdown.Get() ? m_dropdown.Get() : m_dropdown.Adopt(new CZQDropdownData());
    list->ClearEntries();
    buffer.GetDetail(*list);
    return 0;
}
