// The common request catalogue: messages below the version-control range
// (1536) shared with the issue tracker's protocol. Records, reports,
// sessions, e-mail, archives, XML, server logons, field relationships,
// product updates, external reports and news.
//
// Fields follow the session id (requests) or the response head (responses)
// in the order they are declared. Optional records travel as a presence byte
// (1 and the record, 0 alone); a record the message read is owned by it, one
// a caller set stays the caller's.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CChangeNotification.h"
#include "foundation/records/CEmailTemplate.h"
#include "foundation/records/CFieldItemName.h"
#include "foundation/records/CItemToTrack.h"
#include "foundation/records/CRecordLock.h"
#include "foundation/records/CRelationalFieldRecord.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/richtext/CCorvaneRecordIdentifier.h"
#include "foundation/text/CZQString.h"
#include "protocol/CClientAuthData.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestConnect.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "records/CZQMailMessage.h"

namespace ZQGenDetail {
template <class T, class = void>
struct HasEmpty : std::false_type {};
template <class T>
struct HasEmpty<T, std::void_t<decltype(std::declval<T&>().EmptyListAndDeleteContents())>> : std::true_type {
};
}  // namespace ZQGenDetail

// A record pointer with an owned flag.
template <class T>
class CZQOptionalRecord {
public:
    CZQOptionalRecord() = default;
    CZQOptionalRecord(const CZQOptionalRecord&) = delete;
    CZQOptionalRecord& operator=(const CZQOptionalRecord&) = delete;
    ~CZQOptionalRecord() { Reset(); }

    T* Get() const { return m_ptr; }
    bool IsOwned() const { return m_owned; }
    // The caller keeps ownership.
    void Set(T* ptr) {
        Reset();
        m_ptr = ptr;
    }
    // The message takes ownership.
    T* Adopt(T* ptr) {
        Reset();
        m_ptr = ptr;
        m_owned = ptr != nullptr;
        return ptr;
    }
    // The message takes ownership of the record it holds.
    void Own() { m_owned = m_ptr != nullptr; }
    // Hands the record over; the caller owns it when the message did.
    T* Take() {
        T* p = m_ptr;
        m_ptr = nullptr;
        m_owned = false;
        return p;
    }
    void Reset() {
        // An incomplete record would be freed without its destructor, and
        // without emptying a list: the record's class must be complete
        // wherever a message holding one is destroyed.
        static_assert(sizeof(T) > 0, "the record's class is incomplete here");
        if (m_owned && m_ptr) {
            if constexpr (ZQGenDetail::HasEmpty<T>::value) m_ptr->EmptyListAndDeleteContents();
            delete m_ptr;
        }
        m_ptr = nullptr;
        m_owned = false;
    }

private:
    T* m_ptr = nullptr;
    bool m_owned = false;
};

// u32 values kept in a 4-byte array; on the wire a u32 count and the values.
namespace ZQGenWire {
void WriteUInt32List(const CAdvDynamicArray& list, CZQReqBuffer& buffer);
// Appends the values read; a count that passes the bytes that remain reads
// nothing and gives false.
bool ReadUInt32List(CAdvDynamicArray& list, CZQReqBuffer& buffer);
// A presence byte; false at the end of the buffer. Any value but 0 is present.
bool ReadPresence(CZQReqBuffer& buffer);
}  // namespace ZQGenWire

// A plain request of fixed type with no fields.
#define TMOX_GEN_EMPTY_REQUEST(Class, type)       \
    class Class : public CZQRequestNoFields {     \
    public:                                       \
        static constexpr uint16_t kType = (type); \
        Class() : CZQRequestNoFields(kType) {}    \
    }

// A request or response with hand-written fields.
#define TMOX_GEN_MESSAGE_OPS                                              \
    bool ClearRequestDetails() override;                                  \
    bool ValidateRequestDetails() override { return true; }               \
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override; \
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override

// ===================================================================== updates,
// single sign-on target (in CMOXRequestSession.h), external reports and news

// Type 286 (no sender in the client; the factory builds the request only).
TMOX_GEN_EMPTY_REQUEST(CZQRequestVerifyServerDbInited, 286);
class CZQRequestVerifyServerDbInitedResp : public CZQRequestResponse {
public:
    CZQRequestVerifyServerDbInitedResp();
    TMOX_GEN_MESSAGE_OPS;
    uint32_t m_databaseState = 1;
};

// Type 402 (not built by the factory).
class CZQRequestFetchZQDefectViewByDefectId : public CZQRequest {
public:
    static constexpr uint16_t kType = 402;
    CZQRequestFetchZQDefectViewByDefectId();
    TMOX_GEN_MESSAGE_OPS;
    uint32_t m_itemNumber = 0;
    CZQStringList m_texts;
    CVRDateTimeList m_dateTimes;
};
class CZQRequestFetchZQDefectViewByDefectIdResp : public CZQRequestResponse {
public:
    CZQRequestFetchZQDefectViewByDefectIdResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQString m_text1;
    CVRDateTime m_dateTime;
    CZQString m_text2;
    CZQString m_text3;
};

// Type 372.
TMOX_GEN_EMPTY_REQUEST(CVRRequestGetProductUpdateInformation, 372);
class CVRRequestGetProductUpdateInformationResponse : public CZQRequestResponse {
public:
    CVRRequestGetProductUpdateInformationResponse();
    TMOX_GEN_MESSAGE_OPS;
    CVRDateTime m_lastCheck;
    CZQString m_installedVersion;
    CZQString m_availableUpdate;  // empty: no update
    CZQString m_releaseNotes;
    CZQString m_releaseNotesPreface;
};

// Type 196: the result file of a report follows the response's frame; the
// response's file name carries the result's extension.
class CZQRequestReportResultFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 196;
    CZQRequestReportResultFile();
    TMOX_GEN_MESSAGE_OPS;
    CZQString m_resultName;
    CZQString m_text2;
};
class CZQRequestReportResultFileResp : public CZQRequestFileTransferResponse {
public:
    CZQRequestReportResultFileResp() : CZQRequestFileTransferResponse(CZQRequestReportResultFile::kType) {}
    // Renames the received file to its path plus "." and the extension the
    // server named, and gives the new path; the caller then owns the file.
    // An empty extension keeps the path. False (error set, file left as it
    // is) without a received file or for an extension other than up to 16
    // letters, digits, "-" and "_".
    bool TakeResultFile(CZQString& outPath, CZQString& error);
};

// Type 492 (answered by a plain response).
class CZQRequestStartExternalReport : public CZQRequest {
public:
    static constexpr uint16_t kType = 492;
    CZQRequestStartExternalReport();
    TMOX_GEN_MESSAGE_OPS;
    CZQString m_reportId;
    CZQString m_parameters;
    uint32_t m_outputType = 0;
};

// Type 493.
TMOX_GEN_EMPTY_REQUEST(CZQRequestFetchExternalReportFileName, 493);
class CZQRequestFetchExternalReportFileNameResp : public CZQRequestResponse {
public:
    CZQRequestFetchExternalReportFileNameResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQString m_resultName;
    bool m_runOnClient = false;
};

// Type 494.
class CZQRequestExecClientPluginCmd : public CZQRequest {
public:
    static constexpr uint16_t kType = 494;
    CZQRequestExecClientPluginCmd();
    TMOX_GEN_MESSAGE_OPS;
    CZQString m_pluginId;
    CZQString m_command;
};
class CZQRequestExecClientPluginCmdResp : public CZQRequestResponse {
public:
    CZQRequestExecClientPluginCmdResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQString m_result;
};

// Type 586.
TMOX_GEN_EMPTY_REQUEST(CZQReqGetCorvaneNews, 586);
class CZQReqGetCorvaneNewsResp : public CZQRequestResponse {
public:
    CZQReqGetCorvaneNewsResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQString m_news;
};

// Type 590 (no response class; not built by the factory).
class CZQRequestSetLocale : public CZQRequest {
public:
    static constexpr uint16_t kType = 590;
    CZQRequestSetLocale();
    TMOX_GEN_MESSAGE_OPS;
    int32_t m_number1 = 1;
    int32_t m_number2 = 0;
};

// ===================================================================== records,
// reports, sessions, e-mail, XML, logons and field relationships

// Type 7.
class CZQRequestGetRecordList : public CZQRequest {
public:
    static constexpr uint16_t kType = 7;
    CZQRequestGetRecordList();
    TMOX_GEN_MESSAGE_OPS;
    uint32_t m_value1 = 0;
    int32_t m_value2 = 0;
    bool m_flag = true;
    CCorvaneRecordIdentifierList m_ids;
};

// Type 31.
class CZQRequestDuplicateRecords : public CZQRequest {
public:
    static constexpr uint16_t kType = 31;
    CZQRequestDuplicateRecords();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CCorvaneRecordIdentifierList> m_ids;
    CZQOptionalRecord<CElectronicSignature> m_signature;
};

// Type 53: the file follows the frame.
class CZQRequestArchiveFile : public CZQRequestFileTransfer {
public:
    static constexpr uint16_t kType = 53;
    CZQRequestArchiveFile() : CZQRequestFileTransfer(kType) {}
};
class CZQRequestArchiveFileResp : public CZQRequestResponse {
public:
    CZQRequestArchiveFileResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQString m_text;
};

// Type 54.
class CZQRequestRetrieveArchivedFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 54;
    CZQRequestRetrieveArchivedFile();
    TMOX_GEN_MESSAGE_OPS;
    CZQString m_name;
    bool m_flag1 = false;
    bool m_flag2 = false;
    CZQOptionalRecord<CZQString> m_optionalText;
    uint32_t m_value = 0xFFFFFFFFu;
};
// Built for responses of types 54 and 410.
class CZQRequestRetrieveArchivedFileResp : public CZQRequestFileTransferWithMIMEResponse {
public:
    CZQRequestRetrieveArchivedFileResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool m_flag = false;
    CZQString m_text;
};

// Type 410: the fields of type 54, then three u32 values.
class CZQRequestRetrieveArchivedFileSOAP : public CZQRequestRetrieveArchivedFile {
public:
    static constexpr uint16_t kType = 410;
    CZQRequestRetrieveArchivedFileSOAP();
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    uint32_t m_soap1 = 0;
    uint32_t m_soap2 = 0;
    uint32_t m_soap3 = 0;
};

// Type 64.
class CZQRequestGetItemToTrackList : public CZQRequest {
public:
    static constexpr uint16_t kType = 64;
    CZQRequestGetItemToTrackList();
    TMOX_GEN_MESSAGE_OPS;
    uint32_t m_value1 = 0;
    CAdvDynamicArray m_values{4};
    uint32_t m_value2 = 0xFFFFFFFFu;
};
// Reading needs a list of the right kind set beforehand; without one the
// list's bytes stay unread. A list read into belongs to the response from
// then on, however it was set.
class CZQRequestGetItemToTrackListResp : public CZQRequestResponse {
public:
    CZQRequestGetItemToTrackListResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CItemToTrackList> m_list;
};

// Type 65.
class CZQRequestGetFieldItemNameEditObjList : public CZQRequest {
public:
    static constexpr uint16_t kType = 65;
    CZQRequestGetFieldItemNameEditObjList();
    TMOX_GEN_MESSAGE_OPS;
    uint32_t m_value = 0;
};
class CZQRequestGetFieldItemNameEditObjListResp : public CZQRequestResponse {
public:
    CZQRequestGetFieldItemNameEditObjListResp();
    TMOX_GEN_MESSAGE_OPS;
    bool m_flag = false;
    CZQOptionalRecord<CFieldItemNameEditObjList> m_list;
    CZQOptionalRecord<CRecordLock> m_lock;
};

// Type 66.
class CZQRequestSaveFieldItemNameEditObjList : public CZQRequest {
public:
    static constexpr uint16_t kType = 66;
    CZQRequestSaveFieldItemNameEditObjList();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CFieldItemNameEditObjList> m_list;
};

// Type 67.
class CZQRequestUnlockItemToTrack : public CZQRequest {
public:
    static constexpr uint16_t kType = 67;
    CZQRequestUnlockItemToTrack();
    TMOX_GEN_MESSAGE_OPS;
    uint32_t m_value1 = 0;
    uint32_t m_value2 = 0;
};

// Type 68.
TMOX_GEN_EMPTY_REQUEST(CZQRequestGetChangeNotifications, 68);
class CZQRequestGetChangeNotificationsResp : public CZQRequestResponse {
public:
    CZQRequestGetChangeNotificationsResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CChangeNotificationList> m_list;
};

// Type 93.
TMOX_GEN_EMPTY_REQUEST(CZQRequestGetActiveSessions, 93);

// Type 94.
class CZQRequestTimeoutSessions : public CZQRequest {
public:
    static constexpr uint16_t kType = 94;
    CZQRequestTimeoutSessions();
    TMOX_GEN_MESSAGE_OPS;
    CAdvDynamicArray m_values1{4};
    CAdvDynamicArray m_values2{4};
};
class CZQRequestTimeoutSessionsResp : public CZQRequestResponse {
public:
    CZQRequestTimeoutSessionsResp() : CZQRequestResponse(CZQRequestTimeoutSessions::kType) {}
};

// Type 95: an optional mail message (its members). A message cut short is
// not kept, and the request reads as incomplete.
class CZQRequestSendEmail : public CZQRequest {
public:
    static constexpr uint16_t kType = 95;
    CZQRequestSendEmail();
    TMOX_GEN_MESSAGE_OPS;
    bool IsComplete() const { return m_complete; }
    CZQOptionalRecord<CZQMailMessage> m_message;

private:
    bool m_complete = true;
};

// Type 96.
TMOX_GEN_EMPTY_REQUEST(CZQRequestGetEmailTemplateList, 96);
class CZQRequestGetEmailTemplateListResp : public CZQRequestResponse {
public:
    CZQRequestGetEmailTemplateListResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CEmailTemplateList> m_list;
    CZQOptionalRecord<CRecordLock> m_lock;
};

// Type 97.
class CZQRequestSaveEmailTemplateList : public CZQRequest {
public:
    static constexpr uint16_t kType = 97;
    CZQRequestSaveEmailTemplateList();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CEmailTemplateList> m_list;
};

// Type 108.
class CZQRequestDynamicReportHTML : public CZQRequest {
public:
    static constexpr uint16_t kType = 108;
    CZQRequestDynamicReportHTML();
    TMOX_GEN_MESSAGE_OPS;
    uint32_t m_value1 = 0;
    int16_t m_value2 = 0;
    CZQString m_text1;
    CZQString m_text2;
    CAdvDynamicArray m_values1{4};
    CAdvDynamicArray m_values2{4};
    CAdvDynamicArray m_values3{4};
    bool m_flag1 = false;
    bool m_flag2 = false;
    CZQString m_text3;
    uint32_t m_value3 = 0;
    bool m_flag3 = false;
};
class CZQRequestDynamicReportHTMLResp : public CZQRequestResponse {
public:
    CZQRequestDynamicReportHTMLResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQString m_html;
};

// Type 120: the file follows the frame.
class CZQRequestImportXMLFile : public CZQRequestFileTransfer {
public:
    static constexpr uint16_t kType = 120;
    CZQRequestImportXMLFile();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool m_flag1 = false;
    bool m_flag2 = false;
    bool m_flag3 = true;
    CZQString m_text;
    bool m_flag4 = false;
    CZQOptionalRecord<CElectronicSignature> m_signature;
};

// Type 122: each list is sent only when it exists and is not empty.
class CZQRequestExportRecords : public CZQRequest {
public:
    static constexpr uint16_t kType = 122;
    CZQRequestExportRecords();
    TMOX_GEN_MESSAGE_OPS;
    bool m_flag1 = false;
    bool m_flag2 = false;
    bool m_flag3 = false;
    bool m_flag4 = false;
    CZQOptionalRecord<CAdvDynamicArray> m_list1;
    CZQOptionalRecord<CAdvDynamicArray> m_list2;
};

// Type 127: a read response always holds a list (empty without one on the wire).
TMOX_GEN_EMPTY_REQUEST(CZQRequestGetFieldRelationships, 127);
class CZQRequestGetFieldRelationshipsResp : public CZQRequestResponse {
public:
    CZQRequestGetFieldRelationshipsResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CRelationalFieldRecordList> m_list;
    CZQOptionalRecord<CRecordLock> m_lock;
};

// Type 128.
class CZQRequestSaveFieldRelationships : public CZQRequest {
public:
    static constexpr uint16_t kType = 128;
    CZQRequestSaveFieldRelationships();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CRelationalFieldRecordList> m_list;
};

// Type 160: a null list is sent as count 0.
class CZQRequestFilterReportListByHiddenFields : public CZQRequest {
public:
    static constexpr uint16_t kType = 160;
    CZQRequestFilterReportListByHiddenFields();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CAdvDynamicArray> m_list;
};
// Reading a count of 0 leaves no list.
class CZQRequestFilterReportListByHiddenFieldsResp : public CZQRequestResponse {
public:
    CZQRequestFilterReportListByHiddenFieldsResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQOptionalRecord<CAdvDynamicArray> m_list;
};

// Type 369.
TMOX_GEN_EMPTY_REQUEST(CZQRequestFetchFileForXMLExport, 369);

// Type 370.
class CZQRequestImportXMLResults : public CZQRequest {
public:
    static constexpr uint16_t kType = 370;
    CZQRequestImportXMLResults();
    TMOX_GEN_MESSAGE_OPS;
    bool m_flag = false;
};
class CZQRequestImportXMLResultsResp : public CZQRequestResponse {
public:
    CZQRequestImportXMLResultsResp();
    TMOX_GEN_MESSAGE_OPS;
    CZQString m_resultText;
    bool m_flag1 = false;
    bool m_flag2 = false;
    bool m_flag3 = false;
    CZQString m_text;
};

// Type 1024: a logon of one server at another. The texts are never logged.
class CZQRequestServerLogon : public CZQRequest {
public:
    static constexpr uint16_t kType = 1024;
    CZQRequestServerLogon();
    TMOX_GEN_MESSAGE_OPS;
    uint32_t m_value = 0;
    CZQString m_text1;
    CZQString m_text2;
};

// Type 1027.
class CZQRequestServerSSOLogon : public CZQRequest {
public:
    static constexpr uint16_t kType = 1027;
    CZQRequestServerSSOLogon();
    TMOX_GEN_MESSAGE_OPS;
    uint32_t m_value = 0;
    CZQOptionalRecord<CClientAuthData> m_authData;
};

// Type 0xDDDD.
TMOX_GEN_EMPTY_REQUEST(CZQRequestTesting, 0xDDDD);
// Without a dropdown list an empty one is written.
class CZQRequestTestingResp : public CZQRequestResponse {
public:
    CZQRequestTestingResp();
    TMOX_GEN_MESSAGE_OPS;
    uint32_t m_value = 0;
    CZQString m_text;
    CZQOptionalRecord<CZQDropdownData> m_dropdown;
};
