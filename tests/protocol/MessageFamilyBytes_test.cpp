// One message of each family against the bytes its definition gives, written
// out field by field: what the message writes, and what it reads from them.
// A writer and a reader built from the same mistake pass a round trip; they do
// not pass these.
#include <gtest/gtest.h>

#include <string>

#include "protocol/CMOXRequestChangelistQueue.h"
#include "protocol/CMOXRequestFetchZQCoreItemDataForAttach.h"
#include "protocol/CMOXRequestFetchZQDatabaseConfigurationList.h"
#include "protocol/CMOXRequestGetExternalReportList.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestHistory.h"
#include "protocol/CMOXRequestLabel.h"
#include "protocol/CMOXRequestLogon.h"
#include "protocol/CMOXRequestServerLog.h"
#include "protocol/CMOXRequestShadowFolder.h"
#include "protocol/CMOXRequestUser.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::Date;
using tmoxtest::ReadAll;
using tmoxtest::ReplyHead;
using tmoxtest::Str;
using tmoxtest::Text;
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
    list.m_connections.emplace_back(new CMOXZQDatabaseConfiguration(connection));
    EXPECT_EQ(ReplyHead(0, 4) + U32(1) + record, Written(list));
    CMOXRequestFetchZQDatabaseConfigurationListResp listIn;
    ASSERT_TRUE(ReadAll(ReplyHead() + U32(1) + record, listIn));
    ASSERT_EQ(1u, listIn.m_connections.size());
    EXPECT_EQ(12u, listIn.m_connections[0]->GetDBRecordID());
    EXPECT_EQ("10.0.0.5", Text(listIn.m_connections[0]->GetZQServerIP()));
    EXPECT_EQ(5000, listIn.m_connections[0]->GetZQServerPort());
    EXPECT_EQ(1, listIn.m_connections[0]->GetOrderNumber());
    EXPECT_TRUE(listIn.IsListComplete());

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
