/*
 * Sends a table of request and response messages through the wire form and checks that nothing is
 * lost, added or read past the end. Each row of kRows makes a filled message; the round-trip test
 * writes it, reads it back through the factory or into a blank object, writes it again and
 * compares the bodies, then reads shortened copies. The other tests pin what that cannot show:
 * exact bytes, list ownership after reading, oversized counts, the taking over of received files,
 * logging and clearing.
 */
#include "protocol/CZQRequestGen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "foundation/files/CZQRegistry.h"
#include "protocol/CMOXRequestSession.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestAutoClientUpgradeCheck.h"
#include "protocol/CZQRequestChangeActivation.h"
#include "protocol/CZQRequestFactory.h"
#include "tests/support/TestSupport.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

// The return code is not checked here; a conversion that delivers no buffer gives a null pointer,
// which the round-trip test asserts against before it goes on.
std::unique_ptr<CZQReqBuffer> ToBuffer(CZQRequest& r) {
    CZQReqBuffer* b = nullptr;
    r.ConvertRequestToBuffer(&b, true);
    return std::unique_ptr<CZQReqBuffer>(b);
}

// Drops the 11-byte head so that only the message's own content is compared. The buffer must hold
// at least the head, since the length is unsigned and would wrap below 11.
std::string Body(const CZQReqBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.GetData()) + 11, b.GetLength() - 11);
}

using tmoxtest::Text;

// Writes the lowest byte first, whatever the machine's own byte order. U32(25628), which is
// 0x641C, gives 1C 64 00 00.
std::string U32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// The bytes after the request head (session id) or the response head
// (status, session id, empty error text).
std::string OwnFields(CZQRequest& r) {
    auto b = ToBuffer(r);
    const std::string body = Body(*b);
    // The 13 bytes skipped for a response fit only an empty error text. With a text set, its
    // characters would stand at the front of the result.
    return body.substr(r.IsResponse() ? 4 + 1 + 4 + 4 : 4);
}

// Returns a bare pointer for the caller to take over; the rows pass it straight to Adopt.
CElectronicSignature* Signature() {
    auto* s = new CElectronicSignature();
    s->m_id1 = 7;
    s->m_text = "signed";
    s->m_number1 = -3;
    return s;
}

// Four different numbers, so that two swapped fields would change the bytes.
CRecordLock* Lock() { return new CRecordLock(11, 22, 33, 44); }

// The 4 given to the array is the size of one element in bytes, matching the uint32_t values added
// to it.
CAdvDynamicArray* Ids(std::initializer_list<uint32_t> values) {
    auto* a = new CAdvDynamicArray(4);
    for (uint32_t v : values) a->AddUInt32(v);
    return a;
}

// The makers are functions, not finished objects, because one row needs many messages: the
// original, one for reading back and another for each shortened copy. Whoever calls a maker owns
// the result.
struct Row {
    const char* name;
    std::function<CZQRequest*()> make;   // a filled message
    std::function<CZQRequest*()> blank;  // null: the factory builds the class
};

// Gives a maker for a default-built T, for rows whose class the factory does not build from the
// type number.
template <class T>
std::function<CZQRequest*()> Blank() {
    return [] { return new T(); };
}

// Puts a status and an error text in the response head, so each row that uses it also proves that
// these two come back. It returns the base pointer that the makers promise.
template <class T>
CZQRequest* Resp(T* r) {
    r->SetCommandStatus(3);
    r->SetErrorText("bad");
    return r;
}

// The number in a row's name is the wire type, and a request and its response share it. A new
// message needs a maker that fills its fields with values other than the defaults, and a blank
// maker as the last entry when the factory does not know the class.
const Row kRows[] = {
    // --- client upgrade
    {"489 check",
     [] {
         auto* r = new CZQRequestAutoClientUpgradeCheck();
         r->m_flag1 = true;
         r->m_text1 = "a";
         r->m_text3 = "c";
         r->SetAuthData(nullptr);
         r->m_flag2 = true;
         r->m_versionBlob.SetToClientVersion();
         return r;
     },
     nullptr},
    {"489 check with credentials",
     [] {
         auto* r = new CZQRequestAutoClientUpgradeCheck();
         // Static, so that the pointer given to the message is still valid when the message is
         // written, after this function has returned.
         static CClientAuthData data;
         r->SetAuthData(&data);
         return r;
     },
     nullptr},
    {"489 response",
     [] {
         auto* r = new CZQRequestAutoClientUpgradeCheckResp();
         r->m_upgradeAvailable = true;
         r->m_number = -9;
         // Any bytes will do for the blob here, as the test compares them only with themselves
         // after the round trip.
         r->m_versionBlob.m_bytes = {1, 2, 3};
         return Resp(r);
     },
     nullptr},
    {"490 installer",
     [] {
         auto* r = new CZQRequestACUGetInstaller();
         r->m_versionBlob.SetToClientVersion();
         return r;
     },
     nullptr},
    {"490 response",
     [] {
         auto* r = new CZQRequestACUGetInstallerResp();
         r->SetFileName("Setup.pkg");
         r->SetFileSize(1234);
         r->m_versionBlob.m_bytes = {9};
         return Resp(r);
     },
     nullptr},
    // --- updates, reports, news
    {"286 db check", [] { return new CZQRequestVerifyServerDbInited(); }, nullptr},
    {"286 response",
     [] {
         auto* r = new CZQRequestVerifyServerDbInitedResp();
         r->m_databaseState = 5;
         return Resp(r);
     },
     Blank<CZQRequestVerifyServerDbInitedResp>()},
    {"402 item view",
     [] {
         auto* r = new CZQRequestFetchZQDefectViewByDefectId();
         r->m_itemNumber = 17;
         r->m_texts.AddStringToList("one");
         r->m_dateTimes.AddDateTime(new CVRDateTime());
         return r;
     },
     Blank<CZQRequestFetchZQDefectViewByDefectId>()},
    {"402 response",
     [] {
         auto* r = new CZQRequestFetchZQDefectViewByDefectIdResp();
         r->m_text1 = "x";
         r->m_text3 = "z";
         return Resp(r);
     },
     Blank<CZQRequestFetchZQDefectViewByDefectIdResp>()},
    {"372 product update", [] { return new CVRRequestGetProductUpdateInformation(); }, nullptr},
    {"372 response",
     [] {
         auto* r = new CVRRequestGetProductUpdateInformationResponse();
         r->m_installedVersion = "1.0";
         r->m_availableUpdate = "2.0";
         r->m_releaseNotes = "notes";
         r->m_releaseNotesPreface = "preface";
         return Resp(r);
     },
     nullptr},
    {"196 result file",
     [] {
         auto* r = new CZQRequestReportResultFile();
         r->m_resultName = "result";
         r->m_text2 = "two";
         return r;
     },
     nullptr},
    {"196 response",
     [] {
         auto* r = new CZQRequestReportResultFileResp();
         // For this response the file name carries only an extension; TakeResultFile appends it to
         // the name of the received file.
         r->SetFileName("pdf");
         return Resp(r);
     },
     nullptr},
    {"492 start report",
     [] {
         auto* r = new CZQRequestStartExternalReport();
         r->m_reportId = "id";
         r->m_parameters = "p=1";
         r->m_outputType = 3;
         return r;
     },
     nullptr},
    {"493 file name", [] { return new CZQRequestFetchExternalReportFileName(); }, nullptr},
    {"493 response",
     [] {
         auto* r = new CZQRequestFetchExternalReportFileNameResp();
         r->m_resultName = "r";
         r->m_runOnClient = true;
         return Resp(r);
     },
     nullptr},
    {"494 plug-in command",
     [] {
         auto* r = new CZQRequestExecClientPluginCmd();
         r->m_pluginId = "plug";
         r->m_command = "cmd";
         return r;
     },
     nullptr},
    {"494 response",
     [] {
         auto* r = new CZQRequestExecClientPluginCmdResp();
         r->m_result = "ok";
         return Resp(r);
     },
     nullptr},
    {"586 news", [] { return new CZQReqGetCorvaneNews(); }, nullptr},
    {"586 response",
     [] {
         auto* r = new CZQReqGetCorvaneNewsResp();
         r->m_news = "hello";
         return Resp(r);
     },
     nullptr},
    {"590 locale",
     [] {
         auto* r = new CZQRequestSetLocale();
         r->m_number1 = -4;
         r->m_number2 = 8;
         return r;
     },
     Blank<CZQRequestSetLocale>()},
    // --- records, sessions, e-mail, XML, logons
    {"7 record list",
     [] {
         auto* r = new CZQRequestGetRecordList();
         r->m_value1 = 5;
         r->m_value2 = -6;
         r->m_flag = false;
         r->m_ids.AddRecordIdentifier(1, 2, 3, 4, 5, 6);
         return r;
     },
     nullptr},
    {"31 duplicate",
     [] {
         auto* r = new CZQRequestDuplicateRecords();
         // Adopt takes ownership and returns the same pointer, so the list can be filled after it
         // has been handed over. Many rows below use this chain.
         r->m_ids.Adopt(new CCorvaneRecordIdentifierList())->AddRecordIdentifier(7, 8, 0, 0, 0, 0);
         r->m_signature.Adopt(Signature());
         return r;
     },
     nullptr},
    {"53 archive",
     [] {
         auto* r = new CZQRequestArchiveFile();
         r->SetFileName("a.bin");
         r->SetFileSize(10);
         return r;
     },
     nullptr},
    {"53 response",
     [] {
         auto* r = new CZQRequestArchiveFileResp();
         r->m_text = "stored";
         return Resp(r);
     },
     nullptr},
    {"54 retrieve",
     [] {
         auto* r = new CZQRequestRetrieveArchivedFile();
         r->m_name = "n";
         r->m_flag2 = true;
         // This text is held through a pointer, so it can be absent altogether, which a plain text
         // member cannot express.
         r->m_optionalText.Adopt(new CZQString("opt"));
         r->m_value = 12;
         return r;
     },
     nullptr},
    {"54 response",
     [] {
         auto* r = new CZQRequestRetrieveArchivedFileResp();
         r->SetMIMEType("text/plain");
         r->m_flag = true;
         r->m_text = "t";
         return Resp(r);
     },
     nullptr},
    {"410 retrieve SOAP",
     [] {
         auto* r = new CZQRequestRetrieveArchivedFileSOAP();
         r->m_name = "n";
         r->m_soap1 = 1;
         r->m_soap2 = 2;
         r->m_soap3 = 3;
         return r;
     },
     nullptr},
    {"64 item list",
     [] {
         auto* r = new CZQRequestGetItemToTrackList();
         r->m_value1 = 9;
         r->m_values.AddUInt32(4);
         return r;
     },
     nullptr},
    {"64 response without list", [] { return Resp(new CZQRequestGetItemToTrackListResp()); }, nullptr},
    {"65 name list",
     [] {
         auto* r = new CZQRequestGetFieldItemNameEditObjList();
         r->m_value = 3;
         return r;
     },
     nullptr},
    {"65 response",
     [] {
         auto* r = new CZQRequestGetFieldItemNameEditObjListResp();
         r->m_flag = true;
         r->m_list.Adopt(new CFieldItemNameEditObjList(0x64666374));
         r->m_lock.Adopt(Lock());
         return Resp(r);
     },
     nullptr},
    {"66 save names",
     [] {
         auto* r = new CZQRequestSaveFieldItemNameEditObjList();
         r->m_list.Adopt(new CFieldItemNameEditObjList(0x72716D74));
         return r;
     },
     nullptr},
    {"67 unlock",
     [] {
         auto* r = new CZQRequestUnlockItemToTrack();
         r->m_value1 = 1;
         r->m_value2 = 2;
         return r;
     },
     nullptr},
    {"68 notifications", [] { return new CZQRequestGetChangeNotifications(); }, nullptr},
    {"68 response",
     [] {
         auto* r = new CZQRequestGetChangeNotificationsResp();
         r->m_list.Adopt(new CChangeNotificationList())->AddNewNotificationToList(5, 0x64666374, 1, 0);
         return Resp(r);
     },
     nullptr},
    {"93 sessions", [] { return new CZQRequestGetActiveSessions(); }, nullptr},
    {"94 timeout",
     [] {
         auto* r = new CZQRequestTimeoutSessions();
         r->m_values1.AddUInt32(1);
         r->m_values2.AddUInt32(2);
         return r;
     },
     nullptr},
    {"94 response", [] { return Resp(new CZQRequestTimeoutSessionsResp()); }, nullptr},
    {"95 send e-mail",
     [] {
         auto* r = new CZQRequestSendEmail();
         // The pointer is kept for filling only; the request already owns the mail message.
         auto* m = r->m_message.Adopt(new CZQMailMessage());
         m->m_subject = "Nightly build";
         m->AddRecipient(new CZQMailRecipient());
         return r;
     },
     nullptr},
    {"96 templates", [] { return new CZQRequestGetEmailTemplateList(); }, nullptr},
    {"96 response",
     [] {
         auto* r = new CZQRequestGetEmailTemplateListResp();
         r->m_list.Adopt(new CEmailTemplateList());
         r->m_lock.Adopt(Lock());
         return Resp(r);
     },
     nullptr},
    {"97 save templates",
     [] {
         auto* r = new CZQRequestSaveEmailTemplateList();
         r->m_list.Adopt(new CEmailTemplateList());
         return r;
     },
     nullptr},
    {"108 dynamic report",
     [] {
         auto* r = new CZQRequestDynamicReportHTML();
         r->m_value1 = 1;
         r->m_value2 = -2;
         r->m_text1 = "a";
         r->m_text2 = "b";
         r->m_values2.AddUInt32(7);
         r->m_flag2 = true;
         r->m_text3 = "c";
         r->m_value3 = 3;
         r->m_flag3 = true;
         return r;
     },
     Blank<CZQRequestDynamicReportHTML>()},
    {"108 response",
     [] {
         auto* r = new CZQRequestDynamicReportHTMLResp();
         r->m_html = CZQString(std::string(5000, 'h').c_str());
         return Resp(r);
     },
     Blank<CZQRequestDynamicReportHTMLResp>()},
    {"120 import XML",
     [] {
         auto* r = new CZQRequestImportXMLFile();
         r->SetFileName("x.xml");
         r->m_flag1 = true;
         // Clearing this message sets m_flag3 to true, so false is the value that shows the flag
         // was really read.
         r->m_flag3 = false;
         r->m_text = "t";
         r->m_signature.Adopt(Signature());
         return r;
     },
     Blank<CZQRequestImportXMLFile>()},
    {"122 export",
     [] {
         auto* r = new CZQRequestExportRecords();
         r->m_flag2 = true;
         // Only the second list is set. The first stays null, which checks that the reader can
         // tell which of the two was sent.
         r->m_list2.Adopt(Ids({4, 5}));
         return r;
     },
     Blank<CZQRequestExportRecords>()},
    {"127 relationships", [] { return new CZQRequestGetFieldRelationships(); },
     Blank<CZQRequestGetFieldRelationships>()},
    {"127 response",
     [] {
         auto* r = new CZQRequestGetFieldRelationshipsResp();
         r->m_list.Adopt(new CRelationalFieldRecordList())->AddRecord(new CRelationalFieldRecord());
         r->m_lock.Adopt(Lock());
         return Resp(r);
     },
     Blank<CZQRequestGetFieldRelationshipsResp>()},
    {"128 save relationships",
     [] {
         auto* r = new CZQRequestSaveFieldRelationships();
         // A single default-built record is enough to exercise the list's count and the record's
         // own layout.
         r->m_list.Adopt(new CRelationalFieldRecordList())->AddRecord(new CRelationalFieldRecord());
         return r;
     },
     Blank<CZQRequestSaveFieldRelationships>()},
    {"160 hidden fields",
     [] {
         auto* r = new CZQRequestFilterReportListByHiddenFields();
         r->m_list.Adopt(Ids({1, 2, 3}));
         return r;
     },
     Blank<CZQRequestFilterReportListByHiddenFields>()},
    {"160 response",
     [] {
         auto* r = new CZQRequestFilterReportListByHiddenFieldsResp();
         r->m_list.Adopt(Ids({8}));
         return Resp(r);
     },
     Blank<CZQRequestFilterReportListByHiddenFieldsResp>()},
    {"369 XML export file", [] { return new CZQRequestFetchFileForXMLExport(); },
     Blank<CZQRequestFetchFileForXMLExport>()},
    {"370 import results",
     [] {
         auto* r = new CZQRequestImportXMLResults();
         r->m_flag = true;
         return r;
     },
     Blank<CZQRequestImportXMLResults>()},
    {"370 response",
     [] {
         auto* r = new CZQRequestImportXMLResultsResp();
         r->m_resultText = "done";
         r->m_flag2 = true;
         r->m_text = "x";
         return Resp(r);
     },
     Blank<CZQRequestImportXMLResultsResp>()},
    {"1024 server logon",
     [] {
         auto* r = new CZQRequestServerLogon();
         r->m_value = 4;
         r->m_text1 = "user";
         r->m_text2 = "secret";
         return r;
     },
     Blank<CZQRequestServerLogon>()},
    {"1027 server SSO logon",
     [] {
         auto* r = new CZQRequestServerSSOLogon();
         r->m_value = 5;
         r->m_authData.Adopt(new CClientAuthData());
         return r;
     },
     Blank<CZQRequestServerSSOLogon>()},
    {"0xDDDD testing", [] { return new CZQRequestTesting(); }, Blank<CZQRequestTesting>()},
    {"0xDDDD response",
     [] {
         auto* r = new CZQRequestTestingResp();
         r->m_value = 6;
         r->m_text = "t";
         r->m_dropdown.Adopt(new CZQDropdownData())->AddEntry(3, "three");
         return Resp(r);
     },
     Blank<CZQRequestTestingResp>()},
    // --- activation, attachments, display names, mail queue
    {"33 activation",
     [] {
         auto* r = new CZQRequestChangeActivation();
         r->m_itemKind = 0x64666374;
         r->m_recordIds.AddUInt32(10);
         // A negative number checks that the sign survives the four-byte form and the way back.
         r->m_activation = -1;
         return r;
     },
     Blank<CZQRequestChangeActivation>()},
    {"175 file to defect",
     [] {
         auto* r = new CZQRequestServerAttachMOXFileToDefectActions();
         r->m_actions.AddAttachActionToList(new CAttachMOXFileToDefect("a.c", 12));
         return r;
     },
     Blank<CZQRequestServerAttachMOXFileToDefectActions>()},
    {"175 response",
     [] {
         auto* r = new CZQRequestServerAttachMOXFileToDefectActionsResp();
         // The response makes its own list here and returns it for filling, so nothing has to be
         // adopted.
         r->NewMOXFileList()->AddStringToList("f.c");
         return Resp(r);
     },
     Blank<CZQRequestServerAttachMOXFileToDefectActionsResp>()},
    {"565 file to core item",
     [] {
         auto* r = new CZQRequestServerAttachMOXFileToCoreItemActions();
         r->m_actions.AddAttachActionToList(new CAttachMOXFileToCoreItem("a.c"));
         // Positions in this list count from 1, so this is the action added on the line above.
         r->m_actions.GetAttachAction(1)->AddItem(0x74737463u, 4);
         return r;
     },
     Blank<CZQRequestServerAttachMOXFileToCoreItemActions>()},
    {"565 response",
     [] {
         auto* r = new CZQRequestServerAttachMOXFileToCoreItemActionsResp();
         r->m_hasActions = true;
         r->m_actions.AddAttachActionToList(new CAttachMOXFileToCoreItem("b.c"));
         return Resp(r);
     },
     Blank<CZQRequestServerAttachMOXFileToCoreItemActionsResp>()},
    {"404 changelists to defect",
     [] {
         auto* r = new CZQRequestServerAttachMOXChangelistsToDefect();
         r->m_actions.AddAttachActionToList(new CAttachMOXChangelistToDefect("x", "y", 7, 12));
         return r;
     },
     Blank<CZQRequestServerAttachMOXChangelistsToDefect>()},
    {"404 response",
     [] {
         auto* r = new CZQRequestServerAttachMOXChangelistsToDefectResp();
         r->AddFailure(1, "no", 2, 1);
         return Resp(r);
     },
     nullptr},
    {"564 changelists to core item",
     [] {
         auto* r = new CZQRequestServerAttachMOXChangelistsToCoreItem();
         r->m_actions.AddAttachActionToList(new CAttachMOXChangelistToCoreItem("x", "y", 7));
         return r;
     },
     Blank<CZQRequestServerAttachMOXChangelistsToCoreItem>()},
    {"564 response",
     [] {
         auto* r = new CZQRequestServerAttachMOXChangelistsToCoreItemResp();
         // Two failures, because the values lie in parallel arrays: with one entry, an array read
         // in the wrong order would look the same.
         r->AddFailure(1, "a", 2, 3, 1);
         r->AddFailure(4, "b", 5, 6, 0);
         return Resp(r);
     },
     Blank<CZQRequestServerAttachMOXChangelistsToCoreItemResp>()},
    {"713 attach or detach",
     [] {
         auto* r = new CZQRequestServerAttachDetachMOXChangelistsToCoreItem();
         r->m_actions.AddAttachActionToList(new CAttachDetachMOXChangelistToCoreItem("x", "y", 7, true));
         return r;
     },
     Blank<CZQRequestServerAttachDetachMOXChangelistsToCoreItem>()},
    {"713 response",
     [] {
         auto* r = new CZQRequestServerAttachDetachMOXChangelistsToCoreItemResp();
         r->AddFailure(7, "c", 8, 9, 1);
         return Resp(r);
     },
     Blank<CZQRequestServerAttachDetachMOXChangelistsToCoreItemResp>()},
    {"176 display names", [] { return new CZQRequestGetFieldDisplayNameList(); },
     Blank<CZQRequestGetFieldDisplayNameList>()},
    {"176 response",
     [] {
         auto* r = new CZQRequestGetFieldDisplayNameListResp();
         r->m_list.Adopt(new CFieldDisplayNameList())->AddDisplayName(1001, "Severity");
         r->m_lock.Adopt(Lock());
         return Resp(r);
     },
     Blank<CZQRequestGetFieldDisplayNameListResp>()},
    {"177 save display names",
     [] {
         auto* r = new CZQRequestSaveFieldDisplayNameList();
         r->m_flag = true;
         r->m_list.Adopt(new CFieldDisplayNameList())->AddDisplayName(1002, "Priority");
         return r;
     },
     Blank<CZQRequestSaveFieldDisplayNameList>()},
    {"91 mail list", [] { return new CZQRequestMailList(); }, nullptr},
    {"91 response",
     [] {
         auto* r = new CZQRequestMailListResp();
         r->m_messages.Adopt(new CZQMailMessageList());
         return Resp(r);
     },
     nullptr},
    {"92 mail process",
     [] {
         auto* r = new CZQRequestMailProcess();
         // The array is adopted, so the request frees it; a later test uses Set on the same
         // member, which leaves it with the caller.
         r->m_messageIds.Adopt(Ids({3, 4}));
         r->m_delete = true;
         return r;
     },
     nullptr},
};

// Every message: written, read back (through the factory where it builds the
// class), and written again to the same bytes, with every byte consumed; then
// every truncation of it reads without a fault.
TEST(CZQRequestGen, EveryMessageRoundTripsThroughTheWire) {
    // Created before any message is made, because the 489 check chooses its protocol number from a
    // stored client setting when it is built.
    tmoxtest::TempHome home;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CZQRequest> original(row.make());
        // A session id that is not a default, so that finding 77 after the read proves the field
        // was carried over.
        original->SetSessionId(77);
        auto written = ToBuffer(*original);
        ASSERT_TRUE(written);
        std::unique_ptr<CZQRequest> back;
        // A row with a blank maker is read straight into that class. The others go through
        // ConstructRequestFromBuffer, which must choose the class from the head alone.
        if (row.blank) {
            back.reset(row.blank());
            back->ConvertBufferToRequest(*written);
        } else {
            back.reset(CZQRequest::ConstructRequestFromBuffer(*written));
            ASSERT_TRUE(back);
            // Request and response share a type number, so comparing numbers would not notice if
            // the factory had built the wrong one of the two.
            EXPECT_EQ(typeid(*original).name(), typeid(*back).name());
        }
        // Reading must end exactly at the end: a cursor that stops short means a field was written
        // but never read.
        EXPECT_EQ(written->GetCursor(), written->GetLength());
        EXPECT_EQ(back->GetRequestType(), original->GetRequestType());
        EXPECT_EQ(back->GetSessionId(), 77u);
        auto again = ToBuffer(*back);
        // Comparing written bytes covers each field that goes on the wire without naming it. A
        // field missing from both writer and reader would stay unnoticed.
        EXPECT_EQ(Body(*written), Body(*again));

        // The first pass has an empty body and the last lacks a single byte. A cut of 15 leaves
        // four body bytes: for a request, just the session id.
        for (uint32_t cut = 11; cut < written->GetLength(); ++cut) {
            CZQReqBuffer part;
            part.AddDetail(written->GetData() + 11, cut - 11);
            // Rows without a blank maker read into an already filled message, so for them only the
            // cursor check below has any meaning.
            std::unique_ptr<CZQRequest> partial(row.blank ? row.blank() : row.make());
            partial->ConvertBufferToRequest(part);
            // However short the input, the reader must not move its cursor beyond the bytes that
            // are there.
            EXPECT_LE(part.GetCursor(), part.GetLength()) << "cut at " << cut;
            // Read into a blank message, what was read writes back to the
            // whole message only when the bytes cut off are zeros or the
            // blank message's own defaults: nothing else is made up.
            const std::string body = Body(*written);
            // Filled messages are left out: the values they started with would restore the whole
            // body without any reading.
            if (row.blank && Body(*ToBuffer(*partial)) == body) {
                std::unique_ptr<CZQRequest> blank(row.blank());
                // The blank message's body shows which bytes come from defaults. A blank
                // CZQRequestSetLocale writes 1 and then 0, so if exactly those two numbers were
                // cut off they may reappear, while a lost 7 may not.
                const std::string defaults = Body(*ToBuffer(*blank)), lost = body.substr(cut - 11);
                const bool zeros = lost.find_first_not_of('\0') == std::string::npos;
                // Defaults are compared from the end because the lost bytes are the tail of the
                // body, and the size test comes first so that the starting position cannot go
                // below zero.
                EXPECT_TRUE(zeros || (defaults.size() >= lost.size() &&
                                      defaults.compare(defaults.size() - lost.size(), lost.size(), lost) == 0))
                    << "cut at " << cut;
            }
        }
    }
}

TEST(CZQRequestGen, UnlistedTypesTakeTheFactorysUnknownPath) {
    // Lookup goes by direction as well as by number. For 286 only the response is missing, while
    // the request is built by the factory, as its row in kRows shows.
    struct {
        uint16_t type;
        bool response;
    } const rows[] = {{286, true}, {402, false}, {590, false}, {108, false}, {0xDDDD, false}, {175, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.type);
        EXPECT_EQ(nullptr,
                  CZQRequestFactory::Find(
                      r.response ? CZQRequestFactory::kResponse : CZQRequestFactory::kRequest, r.type));
    }
    // A response of type 410 is the archived-file response, keeping type 410.
    CZQRequestRetrieveArchivedFileResp resp;
    // Replaces the type the class starts with before writing, so the head carries 410 and the
    // factory has to find this class under a second number.
    resp.SetRequestType(410);
    auto b = ToBuffer(resp);
    std::unique_ptr<CZQRequest> back(CZQRequest::ConstructRequestFromBuffer(*b));
    // The cast yields null for any other class, so this proves which class the factory built, and
    // the next line that the number was kept.
    ASSERT_NE(nullptr, dynamic_cast<CZQRequestRetrieveArchivedFileResp*>(back.get()));
    EXPECT_EQ(410, back->GetRequestType());
}

TEST(CZQRequestGen, DefaultWireForms) {
    tmoxtest::TempHome home;
    // The expected fields are spelled out byte by byte, because a round trip would not notice a
    // layout that writer and reader changed together. Texts holding zero bytes are given with
    // their length, as a bare C string would end at the first zero.
    struct {
        const char* name;
        std::function<CZQRequest*()> make;
        std::string fields;
    } const rows[] = {
        {"locale", [] { return new CZQRequestSetLocale(); }, U32(1) + U32(0)},
        {"retrieve archived file", [] { return new CZQRequestRetrieveArchivedFile(); },
         U32(0) + std::string("\0\0\0", 3) + U32(0xFFFFFFFF)},
        {"export with an empty first list",
         [] {
             // The first list is set but has no entries. All six bytes are still expected to be
             // zero, so an empty list leaves no presence mark on the wire.
             auto* r = new CZQRequestExportRecords();
             r->m_list1.Adopt(new CAdvDynamicArray(4));
             return r;
         },
         std::string(6, '\0')},
        {"hidden-field response without list",
         [] { return new CZQRequestFilterReportListByHiddenFieldsResp(); }, U32(0)},
        {"mail list response without list", [] { return new CZQRequestMailListResp(); },
         std::string(2, '\0')},
        {"mail process without ids", [] { return new CZQRequestMailProcess(); }, std::string(3, '\0')},
        {"installer request", [] { return new CZQRequestACUGetInstaller(); },
         U32(4) + U32(24030006) + U32(0)},
        {"upgrade check",
         [] {
             // With the client version set, the expected bytes end in a blob: its length 12, then
             // eleven digits and a closing zero byte. The installer request above leaves its blob
             // unset and ends in a length of 0.
             auto* r = new CZQRequestAutoClientUpgradeCheck();
             r->m_versionBlob.SetToClientVersion();
             return r;
         },
         std::string(1, '\0') + U32(0) + U32(0) + U32(0) + std::string(2, '\0') + U32(4) + U32(22010006) +
             U32(25628) + U32(12) + std::string("12018020006\0", 12)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CZQRequest> r(row.make());
        // Type, status and session id are left out of the comparison, so each row states only what
        // the class itself adds.
        EXPECT_EQ(row.fields, OwnFields(*r));
    }
}

TEST(CZQRequestGen, UpgradeCheckProtocolNumberFollowsTheSetting) {
    tmoxtest::TempHome home;
    // Only a stored "1" leads to 25627. A stored "0" and no setting at all both give 25628, so the
    // absent case has the same meaning as "0".
    const struct {
        const char* value;
        uint32_t expected;
    } rows[] = {{"1", 25627}, {"0", 25628}, {nullptr, 25628}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value ? row.value : "absent");
        {
            // The settings object lives in its own block and is saved and gone before the message
            // is built, so the message can only see what was stored.
            CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID,
                                 nullptr);
            settings.Init();
            // The rows share one home, and the one before the last has stored a value. The absent
            // row must therefore delete the property; merely not writing it would test "0" again.
            if (row.value)
                settings.SetProperty("ACUCorvaneQAClientTrxFlag", row.value, 0);
            else
                settings.DeleteProperty("ACUCorvaneQAClientTrxFlag", false);
            settings.SaveProperties();
        }
        // The protocol number is fixed when the message is constructed, so a change of the setting
        // does not call for any further step here but does call for a new message.
        CZQRequestAutoClientUpgradeCheck check;
        EXPECT_EQ(row.expected, check.m_clientProtocol);
    }
}

TEST(CZQRequestGen, ReadersKeepTheirListRules) {
    // Type 127: a read response always holds a list.
    CZQRequestGetFieldRelationshipsResp none;
    auto b = ToBuffer(none);
    CZQRequestGetFieldRelationshipsResp back;
    back.ConvertBufferToRequest(*b);
    // The sender had no list, yet the reader creates an empty one, so callers need no null check
    // after reading. The lock is different: it stays null when none was sent.
    ASSERT_NE(nullptr, back.m_list.Get());
    EXPECT_EQ(0u, back.m_list.Get()->GetCount());
    EXPECT_EQ(nullptr, back.m_lock.Get());

    // Type 160: a count of 0 creates no list.
    CZQRequestFilterReportListByHiddenFieldsResp empty;
    auto e = ToBuffer(empty);
    CZQRequestFilterReportListByHiddenFieldsResp emptyBack;
    emptyBack.ConvertBufferToRequest(*e);
    // Here the caller does have to test for null, as an empty answer and a missing list look
    // alike.
    EXPECT_EQ(nullptr, emptyBack.m_list.Get());

    // Type 176: the list without the lock.
    CZQRequestGetFieldDisplayNameListResp names;
    names.m_list.Adopt(new CFieldDisplayNameList())->AddDisplayName(1001, "Severity");
    auto n = ToBuffer(names);
    CZQRequestGetFieldDisplayNameListResp namesBack;
    namesBack.ConvertBufferToRequest(*n);
    // List and lock are independent: the missing lock must not keep the list from being read.
    ASSERT_NE(nullptr, namesBack.m_list.Get());
    EXPECT_EQ("Severity", Text(namesBack.m_list.Get()->GetSafeDisplayName(1001)));
    EXPECT_EQ(nullptr, namesBack.m_lock.Get());

    // Type 564: parallel failures keep their positions (wire order A, C, flag, B).
    CZQRequestServerAttachMOXChangelistsToCoreItemResp failures;
    failures.AddFailure(1, "first", 2, 3, 1);
    failures.AddFailure(4, "second", 5, 6, 0);
    auto f = ToBuffer(failures);
    CZQRequestServerAttachMOXChangelistsToCoreItemResp failuresBack;
    failuresBack.ConvertBufferToRequest(*f);
    // Both failures must be there before the positions below are read, hence the fatal check.
    ASSERT_EQ(2u, failuresBack.GetFailureCount());
    // Positions count from 1. The second AddFailure call passed 4, 5 and 6, so position 2 holds 4
    // in m_idsA and 5 in m_idsB; the first call's 3 is at position 1 of m_idsC. Since B is written
    // last, a reader that took the arrays in argument order would mix them up.
    EXPECT_EQ(4u, failuresBack.m_idsA.GetUInt32At(2));
    EXPECT_EQ(5u, failuresBack.m_idsB.GetUInt32At(2));
    EXPECT_EQ(3u, failuresBack.m_idsC.GetUInt32At(1));
    EXPECT_EQ(1, failuresBack.GetFlagAt(1));
    EXPECT_EQ(0, failuresBack.GetFlagAt(2));

    // Type 64: a list of the right kind set beforehand is filled.
    CZQRequestGetItemToTrackListResp items;
    auto* itemNames = new CFieldItemNameEditObjList(0x74737463);
    auto* item = new CFieldItemNameEditObj();
    item->m_indexValue = 7;
    itemNames->AddNameEditObj(item);
    items.m_list.Adopt(itemNames);
    auto i = ToBuffer(items);
    CZQRequestGetItemToTrackListResp itemsBack;
    // The list is put in place before the read and has the same kind number as the one sent. The
    // reader fills this object.
    itemsBack.m_list.Adopt(new CFieldItemNameEditObjList(0x74737463));
    itemsBack.ConvertBufferToRequest(*i);
    // All bytes are used up, so the preset list was read in full and not skipped.
    EXPECT_EQ(i->GetCursor(), i->GetLength());
    EXPECT_EQ(1u, itemsBack.m_list.Get()->GetCount());
    // A list set from outside and read into becomes the response's (freed
    // with it); with no list sent it stays the caller's.
    {
        CZQRequestGetItemToTrackListResp setBack;
        // Set, unlike Adopt, only points at the list and leaves it with the caller. Reading into
        // it changes that.
        setBack.m_list.Set(new CFieldItemNameEditObjList(0x74737463));
        // The buffer was already read to its end above. Moving the cursor back to just behind the
        // head lets the same bytes be read again.
        i->SetCursor(CZQReqBuffer::kHeaderSize);
        setBack.ConvertBufferToRequest(*i);
        EXPECT_EQ(1u, setBack.m_list.Get()->GetCount());
        // Ownership has passed to the response, which is why this test does not delete the list it
        // created with new.
        EXPECT_TRUE(setBack.m_list.IsOwned());
    }
    // Lives on the stack and outlasts the inner block. If the response took ownership without
    // having read a list, its destructor would free memory that is not on the heap.
    CFieldItemNameEditObjList kept(0x74737463);
    {
        CZQRequestGetItemToTrackListResp none;
        auto empty = ToBuffer(none);
        CZQRequestGetItemToTrackListResp noneBack;
        noneBack.m_list.Set(&kept);
        noneBack.ConvertBufferToRequest(*empty);
        // No list came over the wire, so the pointer is still only borrowed.
        EXPECT_FALSE(noneBack.m_list.IsOwned());
    }
    EXPECT_EQ(0u, kept.GetCount());

    // A caller's id array stays the caller's.
    CAdvDynamicArray ids(4);
    ids.AddUInt32(9);
    {
        // The request ends with the block while the array lives on, so the check after it would
        // touch freed contents if Set had handed the array over.
        CZQRequestMailProcess process;
        process.m_messageIds.Set(&ids);
    }
    EXPECT_EQ(9u, ids.GetUInt32At(1));
}

TEST(CZQRequestGen, AWireCountBeyondTheBodyReadsNothing) {
    CZQReqBuffer b;
    b += 0u;                                     // session id
    // At four bytes for each entry this count asks for 0x100000000 bytes, which is 0 when cut to
    // 32 bits. A size check done in 32-bit arithmetic would let it pass.
    b += static_cast<unsigned int>(0x40000000);  // count
    // One real value follows, so the test also shows that the reader does not take the part that
    // would fit.
    b += 1u;
    CZQRequestFilterReportListByHiddenFields r;
    r.ConvertBufferToRequest(b);
    // The list is created all the same and stays empty, so a caller sees no entries instead of a
    // null pointer.
    ASSERT_NE(nullptr, r.m_list.Get());
    EXPECT_EQ(0u, r.m_list.Get()->GetCount());

    CZQReqBuffer blob;
    blob += 0u;
    blob += 4u;
    blob += 22010006u;
    // Nothing follows the length. Adding 16 to 0xFFFFFFF0 already gives 0 in 32 bits, so an end
    // position computed that way would seem to lie inside the buffer.
    blob += 0xFFFFFFF0u;  // blob length
    CZQRequestACUGetInstaller installer;
    installer.ConvertBufferToRequest(blob);
    EXPECT_TRUE(installer.m_versionBlob.m_bytes.empty());
}

TEST(CZQRequestGen, InstallerIsOnlyTakenAfterLogonWithASafeName) {
    tmoxtest::TempDir dir;
    const std::string target = dir.path() + "/downloads";
    ASSERT_EQ(0, mkdir(target.c_str(), 0700));
    // Writes a fresh received file for each row, since an accepted installer is moved away. Its
    // content is 9 bytes long, the size that most rows announce.
    auto received = [&](const char* name) {
        const std::string path = dir.path() + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        fputs("installer", f);
        fclose(f);
        return path;
    };
    // Each refused row breaks a single condition and keeps the rest good, so a refusal can be
    // traced to that condition. The limit itself is allowed for by testing one byte more; the file
    // on disk stays at 9 bytes, so it is the announced size that counts.
    const struct {
        const char* name;
        bool loggedOn;
        const char* fileName;
        int64_t size;
        bool taken;
    } rows[] = {
        {"before logon", false, "Setup.pkg", 9, false},
        {"escaping name", true, "../Setup.pkg", 9, false},
        {"name with a folder", true, "a/Setup.pkg", 9, false},
        {"too large", true, "Setup.pkg", CZQRequestACUGetInstallerResp::kMaxInstallerBytes + 1, false},
        {"accepted", true, "Setup.pkg", 9, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CZQRequestACUGetInstallerResp resp;
        const std::string tmp = received("tmp-installer");
        resp.SetLocalFilename(tmp.c_str());
        resp.SetFileName(row.fileName);
        resp.SetFileSize(row.size);
        // Two results come back: the path is filled only on success and the error text only on
        // refusal.
        CZQString path, error;
        EXPECT_EQ(row.taken, resp.TakeInstaller(row.loggedOn, target.c_str(), path, error));
        if (row.taken) {
            // The installer lands in the target folder under the name the response carried, not
            // under the temporary name.
            EXPECT_EQ(target + "/Setup.pkg", Text(path));
            EXPECT_EQ(0, access((target + "/Setup.pkg").c_str(), F_OK));
            // The received file is gone from its old place, so it was moved and not copied.
            EXPECT_NE(0, access(tmp.c_str(), F_OK));
        } else {
            EXPECT_GT(error.GetLength(), 0u);
            EXPECT_EQ(0u, path.GetLength());
            // This is where "../Setup.pkg" would lead when joined to the target folder. The check
            // runs for each refused row, so none of them may leave a file there.
            EXPECT_NE(0, access((dir.path() + "/Setup.pkg").c_str(), F_OK));
        }
    }
}

TEST(CZQRequestGen, ReportResultTakesOnlyAPlainExtension) {
    tmoxtest::TempDir dir;
    // existing: a file the user already has at the new name, which stays.
    const struct {
        const char* extension;
        bool existing;
        bool taken;
        const char* suffix;
    } rows[] = {{"pdf", false, true, ".pdf"},
                {"", false, true, ""},
                {"x/../../y", false, false, ""},
                {"a b", false, false, ""},
                {"abcdefghijklmnop", false, true, ".abcdefghijklmnop"},
                {"abcdefghijklmnopq", false, false, ""},
                {"pdf", true, false, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.extension) + (row.existing ? " over a file" : ""));
        // Each row uses the same name and writes the file anew, because the row before has either
        // renamed or removed it.
        const std::string tmp = dir.path() + "/result";
        FILE* f = fopen(tmp.c_str(), "wb");
        fputs("r", f);
        fclose(f);
        // The name the result would take: "result" with "pdf" gives "result.pdf". A file is put
        // there only in the row that asks for it.
        const std::string existing = tmp + "." + row.extension;
        if (row.existing) {
            FILE* mine = fopen(existing.c_str(), "wb");
            fputs("mine", mine);
            fclose(mine);
        }
        CZQRequestReportResultFileResp resp;
        resp.SetLocalFilename(tmp.c_str());
        resp.SetFileName(row.extension);
        CZQString path, error;
        EXPECT_EQ(row.taken, resp.TakeResultFile(path, error));
        if (row.taken) {
            // The new path is the old one with the suffix added, so the file stays in its folder.
            EXPECT_EQ(tmp + row.suffix, Text(path));
            EXPECT_EQ(0, access(Text(path).c_str(), F_OK));
            // Clears the name for later rows, as a leftover file there would itself be a reason
            // for refusal.
            remove(Text(path).c_str());
        } else {
            EXPECT_GT(error.GetLength(), 0u);
            // A refusal must leave the received file under its old name, so that the result is not
            // lost.
            EXPECT_EQ(0, access(tmp.c_str(), F_OK));
            remove(tmp.c_str());
        }
        if (row.existing) {
            // The content is compared, not just the presence, because a file replaced by the
            // result would still exist.
            EXPECT_EQ("mine", tmoxtest::TempDir::read(existing));
            remove(existing.c_str());
        }
    }
}

TEST(CZQRequestGen, LogonTextsStayOutOfTheRequestLog) {
    CZQRequestServerLogon logon;
    logon.m_text1 = "user";
    logon.m_text2 = "secret";
    CZQString info;
    logon.GetAddlInfoForReqLogger(info);
    // The message reports that it has nothing to add to the log, and asking for the text
    // regardless must still not bring up the second text. Both are checked because a logger might
    // ask without looking at the first answer.
    EXPECT_FALSE(logon.GetHasAddlInfoForReqLogger());
    EXPECT_EQ(std::string::npos, Text(info).find("secret"));
}

// The mail list reply against its bytes: the preamble, a 16-bit presence
// marker, then the mail message list; a reply cut anywhere hands no list over.
TEST(CZQRequestGen, MailListReplyCarriesItsMessageListBehindAShortMarker) {
    using tmoxtest::Date;
    using tmoxtest::ReplyHead;
    using tmoxtest::Str;
    using tmoxtest::U16;
    using tmoxtest::U8;
    // The bytes of one recipient as a nested record: no database id, two zero bytes, name,
    // address, the type, a second 16-bit number, a zero byte and an empty count. The values 1 and
    // 2 differ so that a swap of the two numbers would show.
    const std::string recipient =
        U32(0xFFFFFFFFu) + U8(0) + U8(0) + Str("Ann") + Str("ann@example.com") + U16(1) + U16(2) + U8(0) + U32(0);
    // A new message's error text is 512 blanks.
    const std::string message = U32(7) + U8(0) + U8(0) + Str("") + Str("") + Str("Build failed") + Str("") + U8(0) +
                                U16(2) + Date(false, 0) + Date(false, 0) + Str(std::string(512, ' ')) + U8(0) +
                                U32(1) + recipient;
    // The reply below is never given a session id, so its head has to carry the value used for
    // none.
    const std::string head = ReplyHead(0, tmoxtest::kNoSession);
    const std::string whole = head + U16(1) + U32(1) + message;

    CZQRequestMailListResp reply;
    // Status 0 has to be set to match the expected head, which is built with 0.
    reply.SetCommandStatus(0);
    auto* out = new CZQMailMessage();
    out->SetDBRecordID(7);
    out->m_subject = "Build failed";
    out->m_attempts = 2;
    auto* ann = new CZQMailRecipient();
    ann->m_name = "Ann";
    ann->m_address = "ann@example.com";
    ann->m_recipientType = CZQMailRecipient::kInternet;
    ann->m_value2 = 2;
    out->AddRecipient(ann);
    // The reply owns the list, and the message is added through the pointer that Adopt returns.
    reply.m_messages.Adopt(new CZQMailMessageList())->AddMailMessage(out);
    // Compared with bytes put together by hand, so a change of layout shows even if the reader was
    // changed along with the writer.
    EXPECT_EQ(whole, tmoxtest::Written(reply));

    // Complete tells whether the input held all that it announced, and that is separate from
    // having a list: a marker of 0 is complete without one. A count of 0xFFFFFFFF after the marker
    // gives an empty list, while a count of 2 with one message gives none at all.
    const struct {
        const char* name;
        std::string bytes;
        bool complete;
        int messages;  // -1: no list
    } rows[] = {
        {"one message", whole, true, 1},
        {"no list", head + U16(0), true, -1},
        {"a marker of 2 counts as present", head + U16(2) + U32(0), true, 0},
        {"present, the list itself absent", head + U16(1) + U32(0xFFFFFFFFu), true, 0},
        {"a count of two with one message", head + U16(1) + U32(2) + message, false, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CZQRequestMailListResp read;
        tmoxtest::ReadAll(row.bytes, read);
        EXPECT_EQ(row.complete, read.IsComplete());
        // Fatal, because the lines below use the list without another test.
        ASSERT_EQ(row.messages >= 0, read.m_messages.Get() != nullptr);
        if (row.messages < 0) continue;
        ASSERT_EQ(static_cast<uint32_t>(row.messages), read.m_messages.Get()->GetCount());
        if (row.messages == 0) continue;
        // The list counts from 1, while the recipients are a std::vector and start at 0.
        const CZQMailMessage* m = read.m_messages.Get()->FetchMailMessageAt(1);
        EXPECT_EQ(7u, m->GetDBRecordID());
        EXPECT_EQ("Build failed", Text(m->m_subject));
        ASSERT_EQ(1u, m->m_recipients.size());
        EXPECT_EQ("ann@example.com", Text(m->m_recipients[0]->m_address));
    }
    // Stops one byte short of the whole reply, so each pass is incomplete. The partly read list
    // must not be handed over, even where its message was nearly finished.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        CZQRequestMailListResp read;
        tmoxtest::ReadAll(whole.substr(0, cut), read);
        EXPECT_FALSE(read.IsComplete()) << "cut at " << cut;
        EXPECT_EQ(nullptr, read.m_messages.Get()) << "cut at " << cut;
    }
}

// The send-mail request against its bytes: a presence byte, then the mail
// message in its members form; none, and a message cut short, hand nothing
// over.
TEST(CZQRequestGen, SendMailCarriesItsMessageRecord) {
    using tmoxtest::Date;
    using tmoxtest::Str;
    using tmoxtest::U16;
    using tmoxtest::U8;
    // The second 16-bit number is 1 here because the recipient below leaves it at its default; the
    // mail list test sets it to 2.
    const std::string recipient =
        U32(0xFFFFFFFFu) + U8(0) + U8(0) + Str("Bob") + Str("bob@example.com") + U16(1) + U16(1) + U8(0) + U32(0);
    // The id is 0xFFFFFFFF because the message has never been given one. Sender, subject and body
    // are each filled with a different text, so a swap would change the bytes.
    const std::string message = U32(0xFFFFFFFFu) + U8(0) + U8(0) + Str("ann@example.com") + Str("") +
                                Str("Nightly build") + Str("<b>green</b>") + U8(1) + U16(0) + Date(false, 0) +
                                Date(false, 0) + Str(std::string(512, ' ')) + U8(0) + U32(1) + recipient;
    CZQRequestSendEmail send;
    auto* out = send.m_message.Adopt(new CZQMailMessage());
    out->m_sender = "ann@example.com";
    out->m_subject = "Nightly build";
    out->m_body = "<b>green</b>";
    out->m_htmlBody = true;
    auto* bob = new CZQMailRecipient();
    bob->m_name = "Bob";
    bob->m_address = "bob@example.com";
    bob->m_recipientType = CZQMailRecipient::kInternet;
    out->AddRecipient(bob);
    // The presence mark is a single byte in this request, where the mail list reply uses 16 bits.
    EXPECT_EQ(U8(1) + message, tmoxtest::Written(send));
    CZQRequestSendEmail none;
    // Without a message the whole body after the head is that one zero byte.
    EXPECT_EQ(U8(0), tmoxtest::Written(none));

    const struct {
        const char* name;
        std::string bytes;
        bool complete, held;
    } rows[] = {
        {"a message", U8(1) + message, true, true},
        {"none", U8(0), true, false},
        {"nothing at all", "", false, false},
        {"a message cut in its recipient", U8(1) + message.substr(0, message.size() - 3), false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CZQRequestSendEmail read;
        tmoxtest::ReadAll(row.bytes, read);
        EXPECT_EQ(row.complete, read.IsComplete());
        ASSERT_EQ(row.held, read.m_message.Get() != nullptr);
        // Rows without a message end here, since the lines below dereference it.
        if (!row.held) continue;
        const CZQMailMessage& m = *read.m_message.Get();
        EXPECT_EQ("Nightly build", Text(m.m_subject));
        EXPECT_TRUE(m.m_htmlBody);
        ASSERT_EQ(1u, m.m_recipients.size());
        EXPECT_EQ("bob@example.com", Text(m.m_recipients[0]->m_address));
    }
}

// Clearing a message restores the defaults its fields start with (a text
// with no default stays as it was).
TEST(CZQRequestGen, ClearingRestoresTheDefaults) {
    CZQRequestDynamicReportHTML report;
    report.m_value1 = 1;
    report.m_value2 = -2;
    report.m_text1 = "a";
    // Each of the three arrays gets an entry, so that clearing only some of them would show in the
    // sum checked below.
    for (CAdvDynamicArray* a : {&report.m_values1, &report.m_values2, &report.m_values3}) a->AddUInt32(7);
    report.m_flag1 = report.m_flag2 = report.m_flag3 = true;
    report.m_value3 = 3;
    EXPECT_TRUE(report.ClearRequestDetails());
    EXPECT_EQ(0u, report.m_value1);
    EXPECT_EQ(0, report.m_value2);
    // The counts are unsigned, so a sum of 0 means that the three arrays are empty.
    EXPECT_EQ(0u, report.m_values1.GetCount() + report.m_values2.GetCount() + report.m_values3.GetCount());
    EXPECT_FALSE(report.m_flag1 || report.m_flag2 || report.m_flag3);
    EXPECT_EQ(0u, report.m_value3);
    // The text has no default to go back to and survives the clearing, so a caller that reuses a
    // message must set it again.
    EXPECT_EQ("a", Text(report.m_text1));

    CZQRequestImportXMLFile import;
    import.m_flag1 = import.m_flag2 = import.m_flag4 = true;
    import.m_flag3 = false;
    // Beforehand all four flags hold the opposite of their defaults. m_flag3 is the one whose
    // default is true, so clearing must turn it on while turning the others off.
    EXPECT_TRUE(import.ClearRequestDetails());
    EXPECT_FALSE(import.m_flag1 || import.m_flag2 || import.m_flag4);
    EXPECT_TRUE(import.m_flag3);

    CZQRequestServerLogon logon;
    logon.m_value = 9;
    // Only the number is checked for the logon, because the two texts are not part of what this
    // test expects clearing to reset.
    EXPECT_TRUE(logon.ClearRequestDetails());
    EXPECT_EQ(0u, logon.m_value);
}

}  // namespace
