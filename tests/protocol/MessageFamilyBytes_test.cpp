// One message of each family against the bytes its definition gives, written
// out field by field: what the message writes, and what it reads from them.
// A writer and a reader built from the same mistake pass a round trip; they do
// not pass these.
#include <gtest/gtest.h>

#include <string>

#include "protocol/CMOXRequestAttachMOXFileToDefect.h"
#include "protocol/CMOXRequestBranchAttributes.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestChangelistQueue.h"
#include "protocol/CMOXRequestDuplicateChanges.h"
#include "protocol/CMOXRequestFetchZQCoreItemDataForAttach.h"
#include "protocol/CMOXRequestFetchZQDatabaseConfigurationList.h"
#include "protocol/CMOXRequestGetExternalReportList.h"
#include "protocol/CMOXRequestGetBookmarks.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestGetNamedFilterList.h"
#include "protocol/CMOXRequestHistory.h"
#include "protocol/CMOXRequestLabel.h"
#include "protocol/CMOXRequestLabeledFilesReport.h"
#include "protocol/CMOXRequestLogon.h"
#include "protocol/CMOXRequestNewSecurity.h"
#include "protocol/CMOXRequestRepositorySecurity.h"
#include "protocol/CMOXRequestServerAdmin.h"
#include "protocol/CMOXRequestServerLog.h"
#include "protocol/CMOXRequestSetState.h"
#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "protocol/CMOXRequestShadowFolder.h"
#include "protocol/CMOXRequestUser.h"
#include "protocol/CZQRequestAuthData.h"
#include "protocol/CZQRequestStatusResponse.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::Date;
using tmoxtest::Details;
using tmoxtest::I64;
using tmoxtest::kNoSession;
using tmoxtest::ReadAll;
using tmoxtest::ReplyHead;
using tmoxtest::Str;
using tmoxtest::Text;
using tmoxtest::U16;
using tmoxtest::U32;
using tmoxtest::U8;
using tmoxtest::Written;

// Zero bytes after the fields until the details are one longer than minimum.
std::string Padded(std::string bytes, size_t minimum) {
    if (bytes.size() <= minimum) bytes.append(minimum + 1 - bytes.size(), '\0');
    return bytes;
}

}  // namespace

TEST(MessageFamilyBytes, BeginLogonIsPaddedPastItsMinimum) {
    CMOXRequestBeginLogon begin;
    begin.m_userName = "ann";
    const std::string request = Padded(Str("ann"), 150);
    ASSERT_EQ(151u, request.size());
    EXPECT_EQ(request, Written(begin));
    CMOXRequestBeginLogon in;
    ASSERT_TRUE(ReadAll(Padded(Str("bob"), 150), in));
    EXPECT_EQ("bob", Text(in.m_userName));

    // No SRP data: a zero presence byte, then the padding.
    CMOXRequestBeginLogonResp reply;
    reply.SetSessionId(7);
    const std::string bytes = Padded(ReplyHead(0, 7) + U8(0), 375);
    ASSERT_EQ(376u, bytes.size());
    EXPECT_EQ(bytes, Written(reply));
    CMOXRequestBeginLogonResp back;
    ASSERT_TRUE(ReadAll(bytes, back));
    EXPECT_FALSE(back.m_serverData);
}

TEST(MessageFamilyBytes, FileListRequestAndReplyWithoutAList) {
    CMOXRequestGetFileList list;
    list.m_recursive = 1;
    list.m_secondFlag = 1;
    list.m_thirdFlag = 1;
    list.m_repository = "Main/src";
    list.m_branch = "Dev";
    list.m_fileName = "a.c";
    list.m_checkedOutOnly = 1;
    list.m_checkoutUser = "*";
    list.m_label = "L1";
    list.m_timestamp.SetBaseDateTimeFromDouble(3.0e9);
    list.m_fifthFlag = 1;
    list.m_stateId = 0x0A0B0C0Du;
    list.m_tenthFlag = 1;
    list.m_number = 27;
    const std::string request = U8(1) + U8(1) + U8(1) + Str("Main/src") + Str("Dev") + Str("a.c") + U8(1) + Str("*") +
                                Str("L1") + Date(true, 3.0e9) + U8(1) + U8(0) + U8(0) + U8(0) + U32(0x0A0B0C0Du) +
                                U8(0) + U8(1) + U32(27);
    EXPECT_EQ(request, Written(list));
    CMOXRequestGetFileList in;
    ASSERT_TRUE(ReadAll(request, in));
    EXPECT_EQ("Main/src", Text(in.m_repository));
    EXPECT_EQ("L1", Text(in.m_label));
    EXPECT_EQ(0x0A0B0C0Du, in.m_stateId);
    EXPECT_EQ(27u, in.m_number);
    EXPECT_EQ(1, in.m_tenthFlag);
    EXPECT_EQ(3.0e9, in.m_timestamp.GetDateTimeAsDouble());

    CMOXRequestGetFileListResp reply;
    reply.SetSessionId(0x01020304u);
    reply.m_resultText = "done";
    const std::string bytes = ReplyHead(0, 0x01020304u) + U8(0) + Str("done") + Date(false, 0);
    EXPECT_EQ(bytes, Written(reply));
    CMOXRequestGetFileListResp back;
    ASSERT_TRUE(ReadAll(ReplyHead() + U8(0) + Str("late") + Date(true, 5.0e8), back));
    EXPECT_EQ(nullptr, back.GetFileList());
    EXPECT_EQ("late", Text(back.m_resultText));
    EXPECT_EQ(5.0e8, back.m_listTimestamp.GetDateTimeAsDouble());
}

TEST(MessageFamilyBytes, HistoryRequest) {
    CMOXRequestHistory history;
    history.m_branch = "Dev";
    history.m_repositoryPath = "Main/src";
    history.m_fileName = "a.c";
    history.m_historyOption = 0;
    const std::string request = Str("") + Str("Dev") + U32(0xFFFFFFFFu) + U8(0) + Str("") + Str("") + Str("Main/src") +
                                Str("a.c") + U8(0);
    EXPECT_EQ(request, Written(history));
    CMOXRequestHistory in;
    ASSERT_TRUE(ReadAll(Str("Main") + Str("Rel") + U32(42) + U8(1) + Str("x") + Str("Dev") + Str("") + Str("") + U8(1),
                        in));
    EXPECT_EQ("Main", Text(in.m_mainline));
    EXPECT_EQ("Rel", Text(in.m_branch));
    EXPECT_EQ(42u, in.m_itemRecordID);
    EXPECT_EQ(1, in.m_isRepository);
    EXPECT_EQ("x", Text(in.m_expandVersion));
    EXPECT_EQ("Dev", Text(in.m_parentBranch));
    EXPECT_EQ(1, in.m_historyOption);
}

TEST(MessageFamilyBytes, DeleteLabelRemoveChangelistRemoveUser) {
    CMOXRequestDeleteLabel label;
    label.m_labelId = 0xFFFFFFFFu;
    label.m_name = "L1";
    label.m_mainline = "Main";
    label.m_branch = "Dev";
    EXPECT_EQ(U32(0xFFFFFFFFu) + Str("L1") + Str("Main") + Str("Dev"), Written(label));
    CMOXRequestDeleteLabel labelIn;
    ASSERT_TRUE(ReadAll(U32(9) + Str("") + Str("Main") + Str(""), labelIn));
    EXPECT_EQ(9u, labelIn.m_labelId);
    EXPECT_EQ("Main", Text(labelIn.m_mainline));

    // The id comes before the mainline here.
    CMOXRequestRemoveChangelist changelist;
    changelist.m_changelistId = 0x01020304u;
    changelist.m_mainline = "Main";
    EXPECT_EQ(U32(0x01020304u) + Str("Main"), Written(changelist));
    CMOXRequestRemoveChangelist changelistIn;
    ASSERT_TRUE(ReadAll(U32(5) + Str("M2"), changelistIn));
    EXPECT_EQ(5u, changelistIn.m_changelistId);
    EXPECT_EQ("M2", Text(changelistIn.m_mainline));

    CMOXRequestRemoveUser user;
    user.m_userName = "bob";
    EXPECT_EQ(Str("bob"), Written(user));
    CMOXRequestRemoveUser userIn;
    ASSERT_TRUE(ReadAll(Str("eve"), userIn));
    EXPECT_EQ("eve", Text(userIn.m_userName));
}

TEST(MessageFamilyBytes, ServerLogShadowFolderAndExternalReports) {
    CMOXClearServerLog clear;
    clear.m_deleteAll = 0;
    clear.m_cutOff.SetBaseDateTimeFromDouble(2.5e9);
    EXPECT_EQ(U8(0) + Date(true, 2.5e9), Written(clear));
    CMOXClearServerLog clearIn;
    ASSERT_TRUE(ReadAll(U8(1) + Date(false, 0), clearIn));
    EXPECT_EQ(1, clearIn.m_deleteAll);
    EXPECT_FALSE(clearIn.m_cutOff.IsDateTimeSet());

    CMOXRequestRemoveShadowFolder shadow;
    shadow.m_removeAllOfRepositoryAndBranch = 1;
    shadow.m_repository = "Main/web";
    shadow.m_branch = "Dev";
    EXPECT_EQ(U8(1) + Str("") + Str("Main/web") + Str("Dev"), Written(shadow));
    CMOXRequestRemoveShadowFolder shadowIn;
    ASSERT_TRUE(ReadAll(U8(0) + Str("/srv/shadow") + Str("") + Str(""), shadowIn));
    EXPECT_EQ(0, shadowIn.m_removeAllOfRepositoryAndBranch);
    EXPECT_EQ("/srv/shadow", Text(shadowIn.m_shadowPath));

    CMOXRequestGetExternalReportList reports;
    reports.m_serviceId = "{guid}";
    EXPECT_EQ(Str("{guid}"), Written(reports));
}

// A tracker connection record: the record base (id, modified, marked for
// deletion), then name, address, i32 port, database name, u32 database id,
// i32 order number, project key and public key.
TEST(MessageFamilyBytes, TrackerConnectionListAndItemFetch) {
    CMOXZQDatabaseConfiguration connection;
    connection.SetDBRecordID(12);
    connection.SetConnectionName("Tracker");
    connection.SetZQServerIP("10.0.0.5");
    connection.SetZQServerPort(5000);
    connection.SetZQDatabaseName("Bugs");
    connection.SetZQDatabaseID(3);
    connection.SetOrderNumber(1);
    connection.SetZQProjectUUID("KEY");
    const std::string record = U32(12) + U8(0) + U8(0) + Str("Tracker") + Str("10.0.0.5") + U32(5000) + Str("Bugs") +
                               U32(3) + U32(1) + Str("KEY") + Str("");

    // The connection list: an i32 count and the records, no presence byte.
    CMOXRequestFetchZQDatabaseConfigurationListResp list;
    list.SetSessionId(4);
    list.m_connections->AddZQDatabaseConfigurationToList(new CMOXZQDatabaseConfiguration(connection));
    EXPECT_EQ(ReplyHead(0, 4) + U32(1) + record, Written(list));
    CMOXRequestFetchZQDatabaseConfigurationListResp listIn;
    ASSERT_TRUE(ReadAll(ReplyHead() + U32(1) + record, listIn));
    ASSERT_EQ(1u, listIn.m_connections->GetCount());
    const CMOXZQDatabaseConfiguration* in = listIn.m_connections->GetZQDatabaseConfiguration(1);
    EXPECT_EQ(12u, in->GetDBRecordID());
    EXPECT_EQ("10.0.0.5", Text(in->GetZQServerIP()));
    EXPECT_EQ(5000, in->GetZQServerPort());
    EXPECT_EQ(1, in->GetOrderNumber());
    EXPECT_TRUE(listIn.IsListComplete());
    // NewConfigurationList puts a new empty list in place of the held one.
    const CMOXZQDatabaseConfigurationList* fresh = list.NewConfigurationList();
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(fresh, list.m_connections.get());
    EXPECT_EQ(0u, fresh->GetCount());
    EXPECT_EQ(ReplyHead(0, 4) + U32(0), Written(list));
    // Reading replaces the held list; one taken out leaves an empty one to
    // write.
    ASSERT_TRUE(ReadAll(ReplyHead() + U32(2) + record + record, listIn));
    EXPECT_EQ(2u, listIn.m_connections->GetCount());
    const std::unique_ptr<CMOXZQDatabaseConfigurationList> taken(std::move(listIn.m_connections));
    EXPECT_EQ(2u, taken->GetCount());
    EXPECT_EQ(ReplyHead() + U32(0), Written(listIn));

    // The item fetch: bool security wanted, user, scrambled password, the
    // connection, u32 table code, u32 filter, then the identifiers as a u32
    // count and (table code, record id) pairs.
    CMOXRequestFetchZQCoreItemDataForAttach fetch;
    fetch.m_user = "ann";
    fetch.m_password = "secret";
    fetch.m_connection = connection;
    fetch.m_tableCode = 0;
    fetch.m_filter = 0xFFFFFFFFu;
    fetch.m_items.AppendIdentifier(0x64666374u, 7);
    fetch.m_items.AppendIdentifier(0x74737463u, 9);
    const std::string tail = record + U32(0) + U32(0xFFFFFFFFu) + U32(2) + "tcfd" + U32(7) + "ctst" + U32(9);
    const std::string head = U8(0) + Str("ann");
    const std::string written = Written(fetch);
    ASSERT_GT(written.size(), head.size() + tail.size());
    EXPECT_EQ(head, written.substr(0, head.size()));
    EXPECT_EQ(tail, written.substr(written.size() - tail.size()));
    EXPECT_EQ(std::string::npos, written.find("secret"));
    CMOXRequestFetchZQCoreItemDataForAttach fetchIn;
    ASSERT_TRUE(ReadAll(U8(1) + Str("bob") + written.substr(head.size()), fetchIn));
    EXPECT_TRUE(fetchIn.m_securityWanted);
    EXPECT_EQ("bob", Text(fetchIn.m_user));
    EXPECT_EQ("secret", Text(fetchIn.m_password));
    EXPECT_EQ(0xFFFFFFFFu, fetchIn.m_filter);
    ASSERT_EQ(2u, fetchIn.m_items.GetCount());
    EXPECT_EQ(0x74737463u, fetchIn.m_items.GetIdentifierAt(2)->m_tableCode);
    EXPECT_EQ(9u, fetchIn.m_items.GetIdentifierAt(2)->m_recordId);
    EXPECT_EQ("Tracker", Text(fetchIn.m_connection.GetConnectionName()));
}

TEST(MessageFamilyBytes, LabeledFilesReportAndNamedFilterList) {
    CMOXRequestLabeledFilesReport report(CZQString("Main/src"), CZQString("Dev"), CZQString("L1"), false);
    EXPECT_EQ(Str("Main/src") + Str("Dev") + Str("L1") + U8(0), Written(report));
    EXPECT_EQ(Str("") + Str("") + Str("") + U8(1), Written(CMOXRequestLabeledFilesReport()));
    CMOXRequestLabeledFilesReport reportIn;
    ASSERT_TRUE(ReadAll(Str("Main") + Str("Rel") + Str("L2") + U8(1), reportIn));
    EXPECT_EQ("Main", Text(reportIn.m_repository));
    EXPECT_EQ("Rel", Text(reportIn.m_branch));
    EXPECT_EQ("L2", Text(reportIn.m_label));
    EXPECT_EQ(1, reportIn.m_recursive);
    // No tree: the presence byte alone.
    CMOXRequestLabeledFilesReportResp noTree;
    noTree.SetSessionId(3);
    EXPECT_EQ(ReplyHead(0, 3) + U8(0), Written(noTree));

    CMOXRequestGetNamedFilterList filters;
    filters.m_forEditing = true;
    EXPECT_EQ(U8(1), Written(filters));
    CMOXRequestGetNamedFilterList filtersIn;
    ASSERT_TRUE(ReadAll(U8(0), filtersIn));
    EXPECT_FALSE(filtersIn.m_forEditing);
    // Neither the list nor the timestamps.
    CMOXRequestGetNamedFilterListResp none;
    EXPECT_EQ(ReplyHead(0, kNoSession) + U8(0) + U8(0), Written(none));
    CMOXRequestGetNamedFilterListResp noneIn;
    ASSERT_TRUE(ReadAll(ReplyHead() + U8(0) + U8(0), noneIn));
    EXPECT_EQ(nullptr, noneIn.m_filters.get());
    EXPECT_EQ(nullptr, noneIn.m_timestamps.get());
}

TEST(MessageFamilyBytes, BranchAttributesAndFreeze) {
    CMOXRequestSetBranchAttributes attributes;
    attributes.m_mainline = "Main";
    attributes.m_branch = "Dev";
    attributes.m_mask = 0x4;
    attributes.m_values = 0;
    attributes.m_commentGiven = 1;
    attributes.m_comment = "wake";
    const std::string bytes = Str("Main") + Str("Dev") + U32(0xFFFFFFFFu) + Str("") + U32(0xFFFFFFFFu) + U32(0x4) +
                              U32(0) + U8(1) + Str("wake");
    EXPECT_EQ(bytes, Written(attributes));
    CMOXRequestSetBranchAttributes attributesIn;
    ASSERT_TRUE(ReadAll(Str("Main") + Str("") + U32(12) + Str("") + U32(3) + U32(0x89) + U32(0x8) + U8(0) + Str(""),
                        attributesIn));
    EXPECT_EQ(12u, attributesIn.m_branchId);
    EXPECT_EQ(3u, attributesIn.m_ownerId);
    EXPECT_EQ(0x89u, attributesIn.m_mask);
    EXPECT_EQ(0x8u, attributesIn.m_values);
    EXPECT_EQ(0, attributesIn.m_commentGiven);

    // The branch name comes before the mainline.
    CMOXRequestFreezeBranch freeze;
    freeze.m_branch = "Dev";
    freeze.m_mainline = "Main";
    EXPECT_EQ(Str("Dev") + Str("Main"), Written(freeze));
    CMOXRequestFreezeBranch freezeIn;
    ASSERT_TRUE(ReadAll(Str("Rel") + Str("M2"), freezeIn));
    EXPECT_EQ("Rel", Text(freezeIn.m_branch));
    EXPECT_EQ("M2", Text(freezeIn.m_mainline));
}

TEST(MessageFamilyBytes, DeleteBookmarkAndNewChangelist) {
    CMOXRequestDeleteBookmark bookmark;
    bookmark.m_bookmarkId = 0x0102u;
    bookmark.m_text = "x";
    EXPECT_EQ(U32(0x0102u) + Str("x"), Written(bookmark));
    CMOXRequestDeleteBookmark bookmarkIn;
    ASSERT_TRUE(ReadAll(U32(9) + Str("t"), bookmarkIn));
    EXPECT_EQ(9u, bookmarkIn.m_bookmarkId);
    EXPECT_EQ("t", Text(bookmarkIn.m_text));

    CMOXRequestNewNameChangelist changelist;
    changelist.m_mainline = "Main";
    changelist.m_name = "fix";
    changelist.m_branch = "Dev";
    EXPECT_EQ(Str("Main") + U32(0xFFFFFFFFu) + Str("fix") + Str("Dev"), Written(changelist));
    CMOXRequestNewNameChangelist changelistIn;
    ASSERT_TRUE(ReadAll(Str("M") + U32(4) + Str("renamed") + Str(""), changelistIn));
    EXPECT_EQ(4u, changelistIn.m_changelistId);
    EXPECT_EQ("renamed", Text(changelistIn.m_name));
    CMOXRequestNewNameChangelistResp created;
    created.m_changelistId = 0x0A0B0C0Du;
    EXPECT_EQ(ReplyHead(0, kNoSession) + U32(0x0A0B0C0Du), Written(created));
    CMOXRequestNewNameChangelistResp createdIn;
    ASSERT_TRUE(ReadAll(ReplyHead() + U32(77), createdIn));
    EXPECT_EQ(77u, createdIn.m_changelistId);
}

TEST(MessageFamilyBytes, WorkingDirectoryMappingsAndMainlineIds) {
    CMOXRequestRemoveWorkingDirectory remove(CZQString("Main/src"), 0x11u, CZQString("host"));
    EXPECT_EQ(Str("host") + Str("Main/src") + Str("") + U32(0x11u), Written(remove));
    CMOXRequestRemoveWorkingDirectory byText(CZQString("Main/src"), CZQString("third"), CZQString("host"));
    EXPECT_EQ(Str("host") + Str("Main/src") + Str("third") + U32(0xFFFFFFFFu), Written(byText));
    CMOXRequestRemoveWorkingDirectory removeIn;
    ASSERT_TRUE(ReadAll(Str("m") + Str("r") + Str("t") + U32(5), removeIn));
    EXPECT_EQ("m", Text(removeIn.m_machine));
    EXPECT_EQ("r", Text(removeIn.m_repository));
    EXPECT_EQ("t", Text(removeIn.m_third));
    EXPECT_EQ(5u, removeIn.m_mappingId);

    CMOXRequestGetIDFromPath id;
    id.m_text = "a";
    id.m_mainline = "Main";
    EXPECT_EQ(Str("a") + Str("Main"), Written(id));
    CMOXRequestGetIDFromPathResp idReply;
    idReply.m_mainlineId = "{MID}";
    EXPECT_EQ(ReplyHead(0, kNoSession) + Str("{MID}") + U32(0xFFFFFFFFu), Written(idReply));
    CMOXRequestGetIDFromPathResp idIn;
    ASSERT_TRUE(ReadAll(ReplyHead() + Str("MID-7") + U32(3), idIn));
    EXPECT_EQ("MID-7", Text(idIn.m_mainlineId));
    EXPECT_EQ(3u, idIn.m_id);
}

TEST(MessageFamilyBytes, SetStateWithoutSignatureAndSecurityRequests) {
    CMOXRequestSetState state;
    state.m_branch = "Dev";
    state.m_itemPath = "Main/a.c";
    state.m_version = "3";
    state.m_stateID = 0x0201u;
    state.m_comment = "ok";
    state.m_recursive = 1;
    const std::string bytes = Str("Dev") + Str("Main/a.c") + Str("3") + U32(0x0201u) + Str("ok") + U8(1) + U8(0);
    EXPECT_EQ(bytes, Written(state));
    CMOXRequestSetState stateIn;
    ASSERT_TRUE(ReadAll(bytes, stateIn));
    EXPECT_EQ(0x0201u, stateIn.m_stateID);
    EXPECT_EQ("ok", Text(stateIn.m_comment));
    EXPECT_EQ(1, stateIn.m_recursive);
    EXPECT_EQ(nullptr, stateIn.GetSignature());
    EXPECT_EQ(Str("") + Str("") + Str("") + U32(1) + Str("") + U8(0) + U8(0), Written(CMOXRequestSetState()));

    CMOXRequestGetRepositorySecurityProperties properties;
    properties.m_mainline = "Main";
    properties.m_branch = "Dev";
    properties.m_repository = "/Main/src";
    EXPECT_EQ(Str("Main") + Str("Dev") + Str("/Main/src"), Written(properties));
    CMOXRequestResetSecurityForBaseRepo reset;
    reset.m_mainline = "Main";
    EXPECT_EQ(Str("Main"), Written(reset));
    CMOXRequestResetSecurityForBaseRepo resetIn;
    ASSERT_TRUE(ReadAll(Str("M2"), resetIn));
    EXPECT_EQ("M2", Text(resetIn.m_mainline));
}

TEST(MessageFamilyBytes, AuthDataWithoutCredentials) {
    CZQRequestAuthData auth;
    EXPECT_EQ(U8(0), Written(auth));
    CZQRequestAuthData authIn;
    ASSERT_TRUE(ReadAll(U8(0), authIn));
    EXPECT_EQ(nullptr, authIn.GetAuthData());
}

TEST(MessageFamilyBytes, DuplicateChangesListRequest) {
    CMOXRequestGetDuplicateChangesList list;
    list.m_sourceBranch = "Dev";
    list.m_mainline = "Main";
    list.m_connection = "Tracker";
    list.m_setKind = 1;
    list.m_setId = 0x01020304u;
    const std::string bytes = Str("Dev") + Str("Main") + Str("Tracker") + U16(1) + U32(0x01020304u);
    EXPECT_EQ(bytes, Written(list));
    EXPECT_EQ(Str("") + Str("") + Str("") + U16(0) + U32(0xFFFFFFFFu), Written(CMOXRequestGetDuplicateChangesList()));
    CMOXRequestGetDuplicateChangesList in;
    ASSERT_TRUE(ReadAll(Str("Rel") + Str("M") + Str("") + U16(2) + U32(9), in));
    EXPECT_EQ("Rel", Text(in.m_sourceBranch));
    EXPECT_EQ(2, in.m_setKind);
    EXPECT_EQ(9u, in.m_setId);
}

TEST(MessageFamilyBytes, ServerDatabaseSecurityAndStatusReplies) {
    CMOXRequestChangeConvertServerDBResp convert;
    convert.m_validationResult = 6;
    convert.m_validationFailed = 1;
    convert.m_value = 0x0102;
    EXPECT_EQ(ReplyHead(0, kNoSession) + U32(6) + U8(1) + U16(0x0102), Written(convert));
    EXPECT_EQ(ReplyHead(0, kNoSession) + U32(0) + U8(0) + U16(0), Written(CMOXRequestChangeConvertServerDBResp()));
    CMOXRequestChangeConvertServerDBResp convertIn;
    ASSERT_TRUE(ReadAll(ReplyHead(1, 0, "busy") + U32(3) + U8(1) + U16(0), convertIn));
    EXPECT_EQ(3u, convertIn.m_validationResult);
    EXPECT_EQ(1, convertIn.m_validationFailed);
    EXPECT_EQ("busy", Text(convertIn.GetErrorTextRef()));

    // No fields of their own.
    EXPECT_EQ(ReplyHead(0, kNoSession), Written(CMOXRequestDetachMOXChangelistFromDefectsResp()));
    EXPECT_EQ("", Written(CMOXRequestAttachMOXFileToDefect()));

    // Neither the security record nor the timestamps.
    CMOXRequestGetNewSecurityObjectResp security;
    EXPECT_EQ(ReplyHead(0, kNoSession) + U8(0) + U8(0), Written(security));
    CMOXRequestGetNewSecurityObjectResp securityIn;
    ASSERT_TRUE(ReadAll(ReplyHead() + U8(0) + U8(0), securityIn));
    EXPECT_EQ(nullptr, securityIn.m_serverTimestamps.get());

    // An interim status: the two counts as signed 64-bit values.
    CZQRequestStatusResponse status;
    status.SetFirstCount(-2);
    status.SetSecondCount(0x0102030405060708LL);
    EXPECT_EQ(ReplyHead(0, kNoSession) + I64(-2) + I64(0x0102030405060708LL), Written(status));
    CZQRequestStatusResponse statusIn;
    ASSERT_TRUE(ReadAll(ReplyHead(0, 0, "12 files") + I64(12) + I64(-1), statusIn));
    EXPECT_EQ(12, statusIn.GetFirstCount());
    EXPECT_EQ(-1, statusIn.GetSecondCount());
    EXPECT_EQ("12 files", Text(statusIn.GetErrorTextRef()));
}

// The connection count is checked against the smallest record (38 bytes): a
// count the bytes can hold is read, one record's worth less one byte is
// refused before anything is read.
TEST(MessageFamilyBytes, ConnectionCountAtTheSmallestRecordAndOneByteShort) {
    const std::string smallest = U32(1) + U8(0) + U8(0) + Str("") + Str("") + U32(0) + Str("") + U32(0) + U32(0) +
                                 Str("") + Str("");
    ASSERT_EQ(38u, smallest.size());
    struct Row {
        const char* what;
        std::string after;  // the bytes after the count of 2
        bool complete;
        size_t connections;
        uint32_t left;  // bytes not read
    } rows[] = {
        {"two smallest records", smallest + smallest, true, 2, 0},
        {"one byte short of two", smallest + std::string(37, '\0'), false, 0, 75},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string bytes = ReplyHead() + U32(2) + r.after;
        CZQReqBuffer b;
        b.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
        b.ResetCursor();
        CMOXRequestFetchZQDatabaseConfigurationListResp list;
        list.GetRequestDetailsFromBuffer(b);
        EXPECT_EQ(r.complete, list.IsListComplete());
        EXPECT_EQ(r.connections, list.m_connections->GetCount());
        // The count check refuses before the first record is read.
        EXPECT_EQ(r.left, b.GetRemaining());
    }
}

TEST(MessageFamilyBytes, QueueFilesForAttachmentCarriesTheCheckInEvent) {
    CMOXRequestQueueMOXFileListToDefect queue;
    queue.m_event.m_repository = "Main/src";
    queue.m_event.m_name = "a.c";
    queue.m_event.m_computer = "pc";
    queue.m_event.m_version = "3";
    queue.m_event.m_eventID = 7;
    queue.m_event.m_fileID = 0x01020304u;
    queue.m_event.m_localFilePath = "/w/a.c";
    // The check-in options (defaults here) are a record of their own, written as it writes itself.
    CZQReqBuffer options;
    CMOXCheckInEventOptions().WriteToReqBuffer(options);
    const std::string bytes = Str("") + Str("Main/src") + Str("a.c") + Str("pc") + Str("3") + U8(0) + U32(7) +
                              U32(0xFFFFFFFFu) + U32(0x01020304u) + U32(0xFFFFFFFFu) + Details(options) +
                              Str("/w/a.c");
    EXPECT_EQ(bytes, Written(queue));
    CMOXRequestQueueMOXFileListToDefect in;
    ASSERT_TRUE(ReadAll(bytes, in));
    EXPECT_EQ("Main/src", Text(in.m_event.m_repository));
    EXPECT_EQ("a.c", Text(in.m_event.m_name));
    EXPECT_EQ(0x01020304u, in.m_event.m_fileID);
    EXPECT_EQ("/w/a.c", Text(in.m_event.m_localFilePath));
    // Cleared, it is an empty event again.
    in.ClearRequestDetails();
    EXPECT_EQ(Written(CMOXRequestQueueMOXFileListToDefect()), Written(in));
    // The reply has no fields of its own.
    CMOXRequestQueueMOXFileListToDefectResp reply;
    EXPECT_EQ(ReplyHead(0, 0xFFFFFFFFu), Written(reply));
}
