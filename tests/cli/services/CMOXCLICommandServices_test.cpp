// The command base's server lookups and working-directory check, run through
// the application object against the development server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLICommand.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXComms.h"
#include "comms/MOXChannelExchange.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/LArray.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestExternalIssues.h"
#include "protocol/CMOXRequestFetchZQCoreItemDataForAttach.h"
#include "protocol/CMOXRequestFetchZQDatabaseConfigurationList.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "protocol/CMOXRequestGetRepositoryTree.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "protocol/CMOXRequestProperty.h"
#include "protocol/CMOXRequestServerOptions.h"
#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXExpandedZQCoreItemRecord.h"
#include "records/CMOXExternalIssueItem.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXOptions.h"
#include "records/CMOXState.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/CRepositoryObj.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;
CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

// A server-related command whose work is the test's body.
class ServiceCommand : public CMOXCLICommand {
public:
    // RetrieveClientOptions runs in the constructor, so a value it may set for the server or the
    // user is there before Run writes its own address, port, user and password over it.
    ServiceCommand() { RetrieveClientOptions(); }
    // Arguments are never parsed in these tests: Run fills in the connection settings through the
    // setters, so there is nothing here that could fail.
    bool Parse(const CZQStringList&) override { return true; }
    // The body's return value is the result of the command. The bodies return true even after a
    // failed expectation, because gtest records that failure by itself and the exit code is
    // checked separately.
    bool ProcessCommand() override { return body ? body(*this) : true; }
    using CMOXCLICommand::AddEventToChangelist;
    using CMOXCLICommand::FindOrCreatePendingChangelist;
    // Gets the command itself, typed as ServiceCommand, so that a lambda can also call the two
    // changelist methods that the using declarations make public.
    std::function<bool(ServiceCommand&)> body;
};

// Fixture that pairs one development server with any number of runs against it. A test calls
// StartServer first, since Run needs the server's port, and then calls Run as often as it needs.
class ServicesTest : public ::testing::Test {
protected:
    // Returns void because gtest's ASSERT macros can only be used in functions that return
    // nothing.
    void StartServer(const std::vector<std::string>& extra = {}) {
        // The data the tests count on: user ann with the password that Run logs on with, two
        // mainlines, the repository Main/src/lib, and the branch Feature, which belongs to Main
        // and not to Other. Another mainline here would change the expected results of the branch
        // list tests.
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                                         "mainline Other MID-2", "--line", "repo Main/src/lib", "--line",
                                         "branch Feature Main"};
        // Extra arguments go after the base ones, so a test's own lines, such as a working
        // directory for Main/src/lib, follow the lines that set up the mainline and repository
        // they name.
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }

    // Connects the application object, runs the body as the command's
    // processing and disconnects; the exit code of the run.
    int Run(const std::function<bool(ServiceCommand&)>& body) {
        // A new command for each run, so the message buffer and the last status start fresh. The
        // application object is the global theCLIapp and is shared by all runs.
        ServiceCommand command;
        // The address, port and logon must be set before Connect, which is handed the command they
        // are stored in.
        command.SetTMOXServerAddr("127.0.0.1");
        command.SetTMOXServerPort(m_server.port());
        command.SetTMOXUserName("ann");
        command.SetTMOXPassWord("pw");
        command.body = body;
        uint8_t status = 0;
        CZQString error;
        // EXPECT and not ASSERT, because this function returns an int. It also means that the body
        // still runs and the disconnect below is still reached after a failed connect, so one
        // cause can show up as several failures.
        EXPECT_EQ(0, theCLIapp.Connect(command, status, error));
        EXPECT_EQ(0, status) << Text(error);
        // Not captured: the body's own failures print to standard output.
        const int code = theCLIapp.ProcessCommand(&command);
        // Ends the session on the shared application object, so that a later Run in the same test
        // can connect again.
        theCLIapp.DisconnectAndCloseSocket();
        return code;
    }

    // Members are built in the order they are declared and destroyed in reverse, so this one
    // exists before the server does and is still there while the server object is being destroyed.
    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
};

TEST_F(ServicesTest, ServerAndMainlineOptionsAreFetchedOnceAndFollowTheMainline) {
    StartServer();
    EXPECT_EQ(0, Run([](ServiceCommand& c) {
        // The pointer is kept to be compared with the second call: the same address shows that the
        // options object was reused and not built again.
        CMOXOptions* first = c.GetServerOptions();
        EXPECT_NE(nullptr, first);
        EXPECT_EQ(first, c.GetServerOptions());  // cached
        CMOXMainlineOptions* main = c.GetMainlineOptions("Main");
        EXPECT_NE(nullptr, main);
        // A failed EXPECT doesn't stop the body, so the pointer has to be tested before it is
        // used.
        if (main) {
            EXPECT_EQ("Main", Text(main->GetMainlineName()));
        }
        EXPECT_EQ(main, c.GetMainlineOptions("Main"));
        // Another mainline (and another spelling, compared byte for byte)
        // fetches again and replaces the cached options.
        CMOXMainlineOptions* other = c.GetMainlineOptions("Other");
        // From here on main may point to options that have been replaced. The test doesn't use it
        // again after this fetch.
        EXPECT_NE(nullptr, other);
        if (other) {
            EXPECT_EQ("Other", Text(other->GetMainlineName()));
        }
        EXPECT_EQ(nullptr, c.GetMainlineOptions("Nowhere"));
        // A failed fetch leaves the cache as it was.
        EXPECT_EQ(other, c.GetMainlineOptions("Other"));
        // None of the lookups above has written a message, not even the failed one for Nowhere. A
        // caller who wants to tell the user about such a failure has to add the text.
        EXPECT_EQ(0u, c.MessageBuffer().GetLength());
        // Field codes take the display names of the fetched options.
        CZQString text("%TCUS_L% Summary: x;\n%RQUS_L% Description: y");
        // Copied before either replacement runs, so both start from the same text. The copy goes
        // through the static function with the fetched name list, the original through the
        // command, and the two must agree.
        CZQString expected(text);
        CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(
            expected, first ? &first->GetDisplayNameList() : nullptr);
        c.ReplaceRenamableFieldCodesInCZQString(text);
        EXPECT_EQ(Text(expected), Text(text));
        // Without this check the comparison above would also hold if neither call had replaced
        // anything. No percent sign left means both codes, %TCUS_L% and %RQUS_L%, were recognised.
        EXPECT_EQ(std::string::npos, Text(text).find('%'));
        return true;
    }));
}

TEST_F(ServicesTest, FailedFetchesKeepTheStatusOnlyAndLeaveTheCaches) {
    // Each fault makes the server answer one request type with an error. The connection itself
    // keeps working, so the lookups below fail by refusal and not by a lost link.
    StartServer({"--fault", "error-type=1552", "--fault", "error-type=1687", "--fault", "error-type=1695"});
    EXPECT_EQ(0, Run([](ServiceCommand& c) {
        EXPECT_EQ(nullptr, c.GetServerOptions());
        // The status of a refused request. TheExchangeNamesEachWayItFails refuses the same type,
        // 1552, and sees it as kCmdStatusGeneralError.
        EXPECT_EQ(16, c.GetLastCommandStatus());
        EXPECT_FALSE(c.RetrieveCustomFieldDefinitions());
        EXPECT_FALSE(c.RetrieveStates());
        // The Retrieve methods fetch and report success, the Get methods hand out what was stored.
        // Null here shows that a refused fetch stored nothing, not even an empty list.
        EXPECT_EQ(nullptr, c.GetCustomFieldDefinitions());
        EXPECT_EQ(nullptr, c.GetStates());
        // Three refused fetches and still no text: these lookups record the status and leave the
        // wording to their caller.
        EXPECT_EQ(0u, c.MessageBuffer().GetLength());
        // Without options the field codes get the default names.
        CZQString text("Attach to %DFUS_L% is disabled.\n");
        c.ReplaceRenamableFieldCodesInCZQString(text);
        EXPECT_EQ("Attach to Issue is disabled.\n", Text(text));
        return true;
    }));
}

TEST_F(ServicesTest, CustomFieldsSortedByOrderAndStateNames) {
    StartServer();
    EXPECT_EQ(0, Run([](ServiceCommand& c) {
        CZQString name("untouched");
        // Before the states are fetched, an ordinary id leaves the output string as it was.
        // Callers must therefore give it a sensible value first.
        c.GetStateName(2, name);  // states not fetched yet
        EXPECT_EQ("untouched", Text(name));
        // The "no state" id is answered without the state list, so it works even before
        // RetrieveStates.
        c.GetStateName(kCLINoStateID, name);
        EXPECT_EQ("<No State>", Text(name));

        EXPECT_TRUE(c.RetrieveCustomFieldDefinitions());
        const CMOXCustomFieldList* fields = c.GetCustomFieldDefinitions();
        EXPECT_NE(nullptr, fields);
        if (fields) {
            EXPECT_EQ(2u, fields->GetCount());
            std::vector<std::string> names;
            // These lists count from 1, so the loop runs from 1 up to and including GetCount. The
            // names are gathered in list order because the order is part of what is checked.
            for (uint32_t i = 1; i <= fields->GetCount(); ++i) names.push_back(Text(fields->FetchCustomFieldAt(i)->GetName()));
            EXPECT_EQ((std::vector<std::string>{"Estimate", "Reviewer Notes"}), names);
        }

        EXPECT_TRUE(c.RetrieveStates());
        // Once the states are there, an unknown id such as 99 gives "<No State>". That differs
        // from the call before the fetch, which left the name alone.
        const struct {
            uint32_t id;
            const char* name;
        } rows[] = {{1, "New"}, {3, "Done"}, {99, "<No State>"}, {kCLINoStateID, "<No State>"}};
        for (const auto& row : rows) {
            // A new string for each row, so a name left untouched would show up as empty and not
            // as the previous row's answer.
            CZQString got;
            c.GetStateName(row.id, got);
            EXPECT_EQ(row.name, Text(got)) << row.id;
        }
        return true;
    }));
}

TEST_F(ServicesTest, BranchIdsAndEveryBranchOfEveryMainline) {
    StartServer();
    EXPECT_EQ(0, Run([](ServiceCommand& c) {
        // Feature exists under Main only, so asking for it under Other is refused with status 45.
        // A branch is identified by the pair of mainline and branch, not by its name alone.
        const struct {
            const char* branch;
            const char* mainline;
            bool answered;
            bool hasId;
            uint8_t status;
        } rows[] = {
            {"Main", "Main", true, true, 0},
            {"Feature", "Main", true, true, 0},
            {"Feature", "Other", false, false, 45},
        };
        for (const auto& row : rows) {
            // The start values are ones that no row expects. In the failing row the id must become
            // 0xFFFFFFFF: if the call left 12345 in place, it would count as having an id and the
            // check would fail.
            uint32_t id = 12345;
            CZQString error;
            uint8_t status = 99;
            // The buffer belongs to the command and is not emptied between lookups, so each row
            // clears it before checking whether its own call wrote anything.
            c.MessageBuffer() = CZQString();
            EXPECT_EQ(row.answered, c.GetBranchIDFromServer(row.branch, row.mainline, id, error, status)) << row.branch;
            EXPECT_EQ(row.status, status) << row.branch;
            EXPECT_EQ(row.hasId, id != 0xFFFFFFFFu) << row.branch;
            // A failed exchange reports its text; a good one writes nothing.
            EXPECT_EQ(row.answered, c.MessageBuffer().GetLength() == 0) << row.branch;
        }
        uint32_t mainlineId = 1, featureId = 1;
        CZQString error;
        uint8_t status = 0;
        c.GetBranchIDFromServer("Main", "Main", mainlineId, error, status);
        c.GetBranchIDFromServer("Feature", "Main", featureId, error, status);
        // Zero is a real answer, the id of the branch that bears the mainline's name. Code that
        // needs "no id" must compare with 0xFFFFFFFF and not with zero.
        EXPECT_EQ(0u, mainlineId);
        EXPECT_NE(0u, featureId);

        CMOXBranchList all;
        EXPECT_TRUE(c.GetListAllBranches(all));
        std::vector<std::string> names;
        for (uint32_t i = 1; i <= all.GetCount(); ++i) names.push_back(Text(all.FetchMOXBranchAt(i)->m_name));
        EXPECT_EQ(2u, names.size());
        // Searched for and not compared by position, so the order in which the mainlines are
        // walked is left open.
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "Main"));
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "Other"));
        // A second call starts from an empty list.
        EXPECT_TRUE(c.GetListAllBranches(all));
        // Adding to the result of the first call would give 4 here.
        EXPECT_EQ(2u, all.GetCount());
        return true;
    }));
}

// A mainline's branch list cut short fails the walk with a text; the
// branches of the mainlines read so far are not reported as all of them.
TEST_F(ServicesTest, EveryBranchOfEveryMainlineFailsOnAListCutShort) {
    // Cuts short the reply that carries a mainline's branch list. The mainlines themselves are
    // still read, which is why the message can name Main.
    StartServer({"--fault", "cut-type=1567"});
    EXPECT_EQ(0, Run([](ServiceCommand& c) {
        CMOXBranchList all;
        c.MessageBuffer() = CZQString();
        EXPECT_FALSE(c.GetListAllBranches(all));
        // One line, for Main alone: the walk ends at the first list that is cut short. Had it gone
        // on, Other's list would be cut as well and would add a second line.
        EXPECT_EQ("The server's list of branches of Main was cut short.\n", Text(c.MessageBuffer()));
        return true;
    }));
}

TEST_F(ServicesTest, IssueTrackerConnectionByNameIgnoringCase) {
    StartServer();
    EXPECT_EQ(0, Run([](ServiceCommand& c) {
        CMOXZQDatabaseConfiguration record;
        // The name is matched without regard to case, and the record comes back with the server's
        // own spelling, "Main Tracker", not the one that was asked for.
        EXPECT_TRUE(c.RetrieveZQDatabaseConfiguration("MAIN tracker", &record));
        EXPECT_EQ("Main Tracker", Text(record.GetConnectionName()));
        EXPECT_EQ(8080, record.GetZQServerPort());
        EXPECT_EQ(7u, record.GetDBRecordID());
        EXPECT_EQ(0u, c.MessageBuffer().GetLength());
        CMOXZQDatabaseConfiguration none;
        // A name that is not among the connections is a failure with a text, unlike the option
        // lookups, which fail silently.
        EXPECT_FALSE(c.RetrieveZQDatabaseConfiguration("Side Tracker", &none));
        EXPECT_EQ("cannot find the Pelcor ALM connection record.\n", Text(c.MessageBuffer()));
        // The repository link settings come from the repository record.
        c.MessageBuffer() = CZQString();
        CMOXZQProRepositoryIntegration settings;
        settings.m_defectMode = 0;
        EXPECT_TRUE(c.RetrieveVUDurRepositoryIntegrationSettings("Main/src", "Main", settings));
        EXPECT_EQ(CMOXZQProRepositoryIntegration::kEnabled, settings.m_defectMode);
        // Filled beforehand to show that the call writes to it. A repository without a connection
        // is a success with an empty name, so callers must test the name as well as the return
        // value.
        CZQString connection("x");
        EXPECT_TRUE(c.RetrieveZQDatabaseConfigurationName("Main", "Main", connection));
        EXPECT_EQ("", Text(connection));
        // A repository the server doesn't know is a failure with a text, as opposed to a known one
        // that merely has no connection.
        EXPECT_FALSE(c.RetrieveZQDatabaseConfigurationName("Main/none", "Main", connection));
        EXPECT_NE(0u, c.MessageBuffer().GetLength());
        return true;
    }));
}

TEST_F(ServicesTest, UsersAndTheLogonUsersTrackerLogins) {
    StartServer();
    EXPECT_EQ(0, Run([](ServiceCommand& c) {
        // Names are compared ignoring case, so CARL is found. Each missing name gets its own line,
        // in the order given and spelled as given. An empty list counts as all existing.
        const struct {
            std::vector<const char*> names;
            bool all;
            const char* message;
        } rows[] = {
            {{"ann", "CARL", "dana"}, true, ""},
            {{"carl", "zed", "Yan"}, false, "User zed does not exist.\nUser Yan does not exist.\n"},
            {{}, true, ""},
        };
        for (const auto& row : rows) {
            CZQStringList names;
            for (const char* n : row.names) names.AddStringToList(n);
            // Emptied for each row, otherwise the two lines about zed and Yan would still be there
            // when the empty list is checked.
            c.MessageBuffer() = CZQString();
            EXPECT_EQ(row.all, c.AreUsersExisting(names));
            EXPECT_EQ(row.message, Text(c.MessageBuffer()));
        }
        CZQString user, password, external, externalPassword;
        // The external login is asked for through pointers, which MissingLoginRecordIsReported
        // leaves out: a caller who needs only the tracker login passes two arguments.
        EXPECT_TRUE(c.RetrieveZQLoginInfo(user, password, &external, &externalPassword));
        EXPECT_EQ("ann.tracker", Text(user));
        EXPECT_EQ("t-ann", Text(password));
        EXPECT_EQ("ann.external", Text(external));
        EXPECT_EQ("x-ann", Text(externalPassword));
        return true;
    }));
}

TEST_F(ServicesTest, MissingLoginRecordIsReported) {
    StartServer({"--fault", "error-type=1728"});
    EXPECT_EQ(0, Run([](ServiceCommand& c) {
        // Has a value beforehand to show that a failed lookup leaves the caller's string alone.
        CZQString user("keep"), password;
        EXPECT_FALSE(c.RetrieveZQLoginInfo(user, password));
        EXPECT_EQ("keep", Text(user));
        EXPECT_EQ(16, c.GetLastCommandStatus());
        // Unlike the option lookups, a failed login lookup does write a text for the user.
        EXPECT_NE(0u, c.MessageBuffer().GetLength());
        CZQStringList names;
        names.AddStringToList("ann");
        // False although ann exists. The same refused request type serves the user check and the
        // login lookup, so when the users can't be read the check answers no and not yes.
        EXPECT_FALSE(c.AreUsersExisting(names));
        return true;
    }));
}

// What the shared look-ups send, byte for byte: the pending changelist
// found or made and an event added to it, a repository's working folder
// and tracker settings, a path from its ids, the server's and a mainline's
// options, the custom fields and states, a branch's id, every branch, the
// users, and the tracker's connections, items and logins.
TEST_F(ServicesTest, LookupsOnTheWire) {
    // Has to exist before the server is started, because its arguments are what makes the server
    // record the requests. It is read again after the run.
    const tmoxtest::RequestRecord record;
    StartServer(record.ServerArgs());
    // Most results are ignored in this body, as the checks are on the recorded requests after the
    // run. Adding, removing or reordering a call here changes the expected bytes below.
    EXPECT_EQ(0, Run([](ServiceCommand& c) {
        uint32_t id = 0;
        c.FindOrCreatePendingChangelist("CL one", "Main", "Main", true, id);
        // The same call again: the first one finds no such changelist and creates it, the second
        // one finds it. That is why two changelist queries but a single creation are expected
        // below.
        c.FindOrCreatePendingChangelist("CL one", "Main", "Main", true, id);
        CMOXChangelistCreateRepositoryEvent event;
        event.m_branch = "Main";
        event.m_repository = "Main/src";
        event.m_name = "docs";
        event.m_computer = "desk";
        event.SetComment("made");
        // Uses the changelist id from the calls above, so the event goes into the changelist they
        // found or made. The variable is used again for a branch id further down.
        c.AddEventToChangelist(event, id, "Main");
        CZQString text, branch, repository;
        uint8_t status = 0;
        c.GetWorkDirFromServer("Main", "Main/src/lib", text, text, status);
        CMOXZQProRepositoryIntegration settings;
        c.RetrieveVUDurRepositoryIntegrationSettings("Main", "Main", settings);
        c.GetBranchRepoPathFromIDFromServer("MID-1", 7, branch, repository);
        c.GetServerOptions();
        c.GetMainlineOptions("Other");
        c.RetrieveCustomFieldDefinitions();
        c.RetrieveStates();
        c.GetBranchIDFromServer("Feature", "Main", id, text, status);
        CMOXBranchList all;
        c.GetListAllBranches(all);
        CZQStringList names;
        names.AddStringToList("ann");
        c.AreUsersExisting(names);
        CMOXZQDatabaseConfiguration connection;
        c.RetrieveZQDatabaseConfiguration("Main Tracker", &connection);
        LArray numbers(4);
        // Number 77 doesn't exist and 2 does. As one of them is found, the defects need a single
        // request.
        for (uint32_t n : {77u, 2u}) numbers.InsertItemsAt(1, LArray::index_Last, &n);
        CMOXExpandedZQCoreItemRecordList items;
        c.RetrieveZQCoreItemList(connection, "ann.tracker", "t-ann", kZQItemKindDefect, numbers, items);
        LArray unknown(4);
        const uint32_t none = 77;
        unknown.InsertItemsAt(1, LArray::index_Last, &none);
        // No test case 77 exists, so this call sends two requests: one with the number, then one
        // with an empty number list that asks for every test case.
        c.RetrieveZQCoreItemList(connection, "ann.tracker", "t-ann", kZQItemKindTestCase, unknown, items);
        CZQString user, password;
        c.RetrieveZQLoginInfo(user, password);
        // Starts as null so that the delete below is harmless if the lookup gives nothing. An item
        // that is returned belongs to the caller.
        CMOXExternalIssueItem* issue = nullptr;
        c.RetrieveExternalIssueItem("Ext", "ISS-1", "eu", "ep", issue);
        delete issue;
        return true;
    }));
    const std::vector<std::string> sentGetChangelists = {
        "0001040000004d61696e03000000616e6effffffff0000000000000000040000004d61696e02000000766dffffffff00"
            "ffffffff00",
        "0001040000004d61696e03000000616e6effffffff0000000000000000040000004d61696e02000000766dffffffff00"
            "ffffffff00",
    };
    // All returns the recorded requests of one type, so these comparisons check the content and
    // order within a type, but not the order between different types.
    EXPECT_EQ(sentGetChangelists, record.All(CMOXRequestGetChangelists::kType));
    const std::vector<std::string> sentNewNameChangelist = {
        "040000004d61696effffffff06000000434c206f6e65040000004d61696e",
    };
    EXPECT_EQ(sentNewNameChangelist, record.All(CMOXRequestNewNameChangelist::kType));
    const std::vector<std::string> sentAddEditEventInChangelist = {
        "01010000000800040000004d61696e080000004d61696e2f73726304000000646f6373040000006465736b0000000000"
            "ffffffffffffffffffffffffffffffff0800040000006d61646501000000040000004d61696e",
    };
    EXPECT_EQ(sentAddEditEventInChangelist, record.All(CMOXRequestAddEditEventInChangelist::kType));
    // The path is sent in pieces: Main/src/lib goes out as parent "Main/src", branch "Main" and
    // name "lib". The root repository Main has no parent to split off, so it goes out as parent
    // "Main" and name "/".
    const std::vector<std::string> sentProperty = {
        "080000004d61696e2f737263040000004d61696e030000006c6962000000000000000000000000000100000000010000"
            "00010000000100000000010101010100010101010000000100000000",
        "040000004d61696e040000004d61696e010000002f000000000000000000000000000100000000010000000100000001"
            "00000000010101010100010101010000000100000000",
    };
    EXPECT_EQ(sentProperty, record.All(CMOXRequestProperty::kType));
    // Shows the basic encoding: a string is its length in four bytes, lowest byte first, followed
    // by its characters, and a number takes four bytes in the same order. Here that is 5, "MID-1"
    // and 7.
    const std::vector<std::string> sentGetPathFromID = {
        "050000004d49442d3107000000",
    };
    EXPECT_EQ(sentGetPathFromID, record.All(CMOXRequestGetPathFromID::kType));
    const std::vector<std::string> sentGetMOXOptions = {
        "00",
    };
    EXPECT_EQ(sentGetMOXOptions, record.All(CMOXRequestGetMOXOptions::kType));
    // Two lookups share this request. The options of Other ask for the branch Other of the
    // mainline Other, and the branch id asks for Feature of Main. The mainline comes first, and
    // the last two bytes differ between the two uses.
    const std::vector<std::string> sentGetBranchProperties = {
        "050000004f74686572050000004f746865720100",
        "040000004d61696e07000000466561747572650000",
    };
    EXPECT_EQ(sentGetBranchProperties, record.All(CMOXRequestGetBranchProperties::kType));
    const std::vector<std::string> sentGetCustomFieldDefinitions = {
        "",
    };
    EXPECT_EQ(sentGetCustomFieldDefinitions, record.All(CMOXRequestGetCustomFieldDefinitions::kType));
    const std::vector<std::string> sentGetWorkflow = {
        "",
    };
    EXPECT_EQ(sentGetWorkflow, record.All(CMOXRequestGetWorkflow::kType));
    const std::vector<std::string> sentGetBaseRepositoryList = {
        "00",
    };
    EXPECT_EQ(sentGetBaseRepositoryList, record.All(CMOXRequestGetBaseRepositoryList::kType));
    // One request per mainline, Main and then Other, which is how GetListAllBranches collects its
    // result.
    const std::vector<std::string> sentGetBranchList = {
        "00000000040000004d61696e0000000000000000",
        "00000000050000004f746865720000000000000000",
    };
    EXPECT_EQ(sentGetBranchList, record.All(CMOXRequestGetBranchList::kType));
    // The first request names no user and comes from AreUsersExisting, which compares the names on
    // the client side. The second names ann and comes from the login lookup.
    const std::vector<std::string> sentGetUserSummaryList = {
        "000000000400000000000000",
        "03000000616e6e0400000000000000",
    };
    EXPECT_EQ(sentGetUserSummaryList, record.All(CMOXRequestGetUserSummaryList::kType));
    const std::vector<std::string> sentFetchZQDatabaseConfigurationList = {
        "",
    };
    EXPECT_EQ(sentFetchZQDatabaseConfigurationList, record.All(CMOXRequestFetchZQDatabaseConfigurationList::kType));
    // One request for the defects 77 and 2, then two for the unknown test case. The number list
    // comes last: a count of 2, then a count of 1, then a count of 0 for the request that asks for
    // everything.
    const std::vector<std::string> sentFetchZQCoreItemDataForAttach = {
        "000b000000616e6e2e747261636b657251000000476e4972506a536b47714965506d4e684770496e50664e6d47714971"
            "50634e6b47754968506a4e6b4771496550644e71476d496e50664e6d4771496b506e4e6745744a674f6c4d68416c4370"
            "50624d664e0700000000000c0000004d61696e20547261636b6572090000003132372e302e302e31901f00000e000000"
            "547261636b65722053616d706c6503000000010000000d00000036663163393365302d303030330000000074636664ff"
            "ffffff02000000000000004d0000000000000002000000",
        "000b000000616e6e2e747261636b657251000000456b476f4e675168456e46724e6a4b75456d476b4e634c6a446e476e"
            "4e704c68457247654e674c68446e47724e714b6e457a476b4d634c6a456e46684e6b4c74437147744d694a754179436d"
            "4d624b66650700000000000c0000004d61696e20547261636b6572090000003132372e302e302e31901f00000e000000"
            "547261636b65722053616d706c6503000000010000000d00000036663163393365302d303030330000000063747374ff"
            "ffffff01000000000000004d000000",
        "000b000000616e6e2e747261636b6572510000004778486c4f645375476b486f50674d72467a49684f704e67466b486b"
            "506d4e75476f487250644d75466b496f506e4d6b467749684f704e67476b486550684e71456e49714f664c724176436a"
            "4f624d66480700000000000c0000004d61696e20547261636b6572090000003132372e302e302e31901f00000e000000"
            "547261636b65722053616d706c6503000000010000000d00000036663163393365302d303030330000000063747374ff"
            "ffffff00000000",
    };
    // The tracker password goes scrambled, differently each time.
    for (const std::string& hex : record.All(CMOXRequestFetchZQCoreItemDataForAttach::kType)) {
        // Reads the recorded bytes back into a request object, which must give the plain password
        // again. The masked comparison below can't show this, as it leaves the scrambled part out.
        CMOXRequestFetchZQCoreItemDataForAttach sent;
        EXPECT_TRUE(tmoxtest::RequestRecord::ReadHex(hex, sent));
        EXPECT_EQ("t-ann", Text(sent.m_password));
    }
    // Both sides are masked, since the scrambled password differs from run to run. The bytes
    // around it are still compared exactly.
    EXPECT_EQ(tmoxtest::MaskScrambled(sentFetchZQCoreItemDataForAttach),
              tmoxtest::MaskScrambled(record.All(CMOXRequestFetchZQCoreItemDataForAttach::kType)));
    const std::vector<std::string> sentGetExternalIssueCustomFields = {
        "020000006575510000004876496a506254734879496d50654e7047784966506e4f7547794969506b4f73486d49705162"
            "4e7347794a6d506c4e6947754966506e4f754879497350664e6f486d487051624e744171436950624d66560300000045"
            "7874010101000000050000004953532d31",
    };
    EXPECT_EQ(tmoxtest::MaskScrambled(sentGetExternalIssueCustomFields),
              tmoxtest::MaskScrambled(record.All(CMOXRequestGetExternalIssueCustomFields::kType)));
}

TEST_F(ServicesTest, TrackerItemsByNumberAndEveryItemWhenNoneIsFound) {
    StartServer();
    EXPECT_EQ(0, Run([](ServiceCommand& c) {
        CMOXZQDatabaseConfiguration connection;
        EXPECT_TRUE(c.RetrieveZQDatabaseConfiguration("Main Tracker", &connection));
        // The full list is the answer only when none of the numbers is found. For {5, 1} item 5
        // exists, so just that one comes back and the missing 1 is passed over without a message.
        // An empty list of numbers gets every item of the kind.
        const struct {
            uint32_t kind;
            std::vector<uint32_t> numbers;
            std::vector<int32_t> got;  // item numbers, in reply order
        } rows[] = {
            {kZQItemKindDefect, {2}, {2}},
            {kZQItemKindDefect, {1, 2}, {1, 2}},
            {kZQItemKindDefect, {77}, {1, 2}},  // none found: every defect
            {kZQItemKindTestCase, {5, 1}, {5}},
            {kZQItemKindRequirement, {}, {9}},
        };
        for (const auto& row : rows) {
            LArray numbers(sizeof(uint32_t));
            for (uint32_t n : row.numbers) numbers.InsertItemsAt(1, LArray::index_Last, &n);
            CMOXExpandedZQCoreItemRecordList out;
            out.AddZQItemRecordToList(new CMOXExpandedZQCoreItemRecord());  // kept, records go after it
            // True for the row with 77 as well. A number that doesn't exist is not a failure, so
            // callers must look at the item numbers they got back.
            EXPECT_TRUE(c.RetrieveZQCoreItemList(connection, "ann.tracker", "t-ann", row.kind, numbers, out));
            std::vector<int32_t> got;
            // Starts at 2 because the list counts from 1 and the first entry is the record put in
            // before the call.
            for (uint32_t i = 2; i <= out.GetCount(); ++i) got.push_back(out.GetZQItemRecord(i)->m_itemNumber);
            EXPECT_EQ(row.got, got) << row.kind;
        }
        LArray two(sizeof(uint32_t));
        uint32_t n = 2;
        two.InsertItemsAt(1, LArray::index_Last, &n);
        CMOXExpandedZQCoreItemRecordList out;
        EXPECT_TRUE(c.RetrieveZQCoreItemList(connection, "", "", kZQItemKindDefect, two, out));
        const CMOXExpandedZQCoreItemRecord* record = out.GetZQItemRecordByNumber(kZQItemKindDefect, 2);
        EXPECT_NE(nullptr, record);
        if (record) {
            // Defect 2 is the locked one. The attachment tests below depend on this: their "Issue
            // is currently locked." lines come from that item.
            EXPECT_TRUE(record->m_locked);
            EXPECT_EQ("Slow start", Text(record->GetSummary()));
        }
        // Item numbers are not unique across kinds, so the search must match the kind too: there
        // is a defect 2 in the list but no test case 2.
        EXPECT_EQ(nullptr, out.GetZQItemRecordByNumber(kZQItemKindTestCase, 2));
        // An unknown connection is a failed exchange with its text.
        CMOXZQDatabaseConfiguration other;
        other.SetConnectionName("Elsewhere");
        // Cleared so that the text compared below can only come from this call.
        c.MessageBuffer() = CZQString();
        EXPECT_FALSE(c.RetrieveZQCoreItemList(other, "", "", kZQItemKindDefect, two, out));
        EXPECT_EQ("Unknown tracker connection.", Text(c.MessageBuffer()));
        return true;
    }));
}

// A promote result: one row per item, with its action and reason.
struct ResultRow {
    const char* repository;
    const char* name;  // empty: a repository
    const char* version;
    int32_t action;
    int32_t reason;
};

// Builds the parallel lists that PerformAttachesForPromoteRebaseResults takes. Entry n of the
// results, files, actions and reasons all describe row n, so every row must add to all four.
struct PromoteResult {
    // The 4 is the size of an array item in bytes and has to match the int32_t fields that are
    // inserted by address below.
    explicit PromoteResult(const std::vector<ResultRow>& rows) : actions(4), reasons(4) {
        for (const ResultRow& r : rows) {
            // Each list gets an object of its own. The destructor deletes the contents of both
            // lists, so an object shared between them would be deleted twice.
            for (CMOXFileList* list : {&results, &files}) {
                auto* item = new CMOXFileListObj();
                item->m_repositoryPath = r.repository;
                item->m_name = r.name;
                item->m_version = r.version;
                // Tests the first character: an empty name marks the row as a repository, any
                // other name as a file.
                item->m_flags = *r.name ? 0 : CMOXFileListObj::kFlagRepository;
                list->AddMOXFileListObjToList(item, false, false);
            }
            actions.InsertItemsAt(1, LArray::index_Last, &r.action);
            reasons.InsertItemsAt(1, LArray::index_Last, &r.reason);
        }
    }
    // The list objects were made with new, and this is where they are deleted. The object must
    // therefore outlive the Run whose body uses its lists.
    ~PromoteResult() {
        results.EmptyListAndDeleteContents();
        files.EmptyListAndDeleteContents();
    }
    CMOXFileList results, files;
    CAdvDynamicArray actions, reasons;
};

TEST_F(ServicesTest, AttachesOfPromotedFilesToTrackerItems) {
    // Preview and real run treat a bad item differently. A preview returns false at the first one,
    // while a real run reports it, attaches the rest and returns true. With no file selected the
    // items aren't looked at: the first case names the locked defect 2 and still gives no message.
    const struct {
        const char* name;
        std::vector<ResultRow> rows;
        bool preview;
        std::vector<uint32_t> defects;
        std::vector<uint32_t> testCases;
        const char* connection;
        const char* fault;  // a type answered with an error
        bool result;
        const char* message;
    } cases[] = {
        {"nothing selected: a repository, a removed file, an unchanged file",
         {{"Main/src", "", "", 0, 1}, {"Main/src", "a.c", "3", 2, 1}, {"Main/src", "b.c", "3", 0, 9}},
         true, {2}, {}, "Main Tracker", nullptr, true, ""},
        {"preview stops at a locked issue", {{"Main/src", "a.c", "3", 0, 1}}, true, {1, 2}, {}, "Main Tracker",
         nullptr, false, "Issue is currently locked.\n"},
        {"preview stops at an unknown test case", {{"Main/src", "a.c", "3", 1, 12}}, true, {}, {7}, "Main Tracker",
         nullptr, false, "Test Case number not found.\n"},
        {"preview without a connection", {{"Main/src", "a.c", "3", 0, 1}}, true, {1}, {}, "", nullptr, false,
         "No Pelcor ALM connection was specified, and there is no default.\n"},
        {"preview of good items sends nothing", {{"Main/src", "a.c", "3", 0, 1}}, true, {1}, {5}, "main tracker",
         "error-type=1766", true, ""},
        {"real run reports the locked issue and attaches the rest", {{"Main/src", "a.c", "3", 0, 1}}, false, {2, 1},
         {}, "Main Tracker", nullptr, true, "Issue is currently locked.\n"},
        {"real run attaches", {{"Main/src", "a.c", "3", 0, 13}, {"Main/src", "b.c", "4", 1, 5}}, false, {1}, {5},
         "Main Tracker", nullptr, true, ""},
        {"real run with only locked issues sends nothing", {{"Main/src", "a.c", "3", 0, 1}}, false, {2}, {},
         "Main Tracker", "error-type=1766", true, "Issue is currently locked.\n"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Every case gets a server started afresh, so attachments made by one case can't affect
        // the next, and a fault switch lasts for its own case only.
        m_server.Stop();
        if (tc.fault)
            StartServer({"--fault", tc.fault});
        else
            StartServer();
        // Declared outside the lambda, which captures it by reference, so the lists stay valid
        // until the run is over.
        PromoteResult result(tc.rows);
        Run([&](ServiceCommand& c) {
            // Requirements stay empty in every case; the table varies defects and test cases only.
            LArray defects(4), testCases(4), requirements(4);
            for (uint32_t n : tc.defects) defects.InsertItemsAt(1, LArray::index_Last, &n);
            for (uint32_t n : tc.testCases) testCases.InsertItemsAt(1, LArray::index_Last, &n);
            CZQStringList external;
            const bool ok = c.PerformAttachesForPromoteRebaseResults(
                result.results, result.files, result.actions, result.reasons, true, tc.preview, "Main", defects,
                testCases, requirements, external, tc.connection, "ann.tracker", "t-ann");
            // The outcome is checked here and not through the exit code, since the body returns
            // true in either case.
            EXPECT_EQ(tc.result, ok);
            // Where the attach request is refused, a request that was sent
            // would show its error here.
            EXPECT_EQ(tc.message, Text(c.MessageBuffer()));
            return true;
        });
    }
}

// With the attach request refused by the server, its error shows that it
// was sent (once) after the locked issue was reported.
TEST_F(ServicesTest, RefusedAttachRequestIsReported) {
    // The counterpart of the table's cases where this same fault must stay unnoticed. Defect 1 is
    // not locked, so the request does go out and the refusal becomes visible.
    StartServer({"--fault", "error-type=1766"});
    PromoteResult result({{"Main/src", "a.c", "3", 0, 1}});
    Run([&](ServiceCommand& c) {
        LArray defects(4), none(4);
        const uint32_t one = 1;
        defects.InsertItemsAt(1, LArray::index_Last, &one);
        CZQStringList external;
        // Returns true despite the refusal. In a real run a failed attachment shows in the last
        // status and the message buffer, so a caller that looks at the return value alone won't
        // notice it.
        EXPECT_TRUE(c.PerformAttachesForPromoteRebaseResults(result.results, result.files, result.actions,
                                                             result.reasons, true, false, "Main", defects, none, none,
                                                             external, "Main Tracker", "ann.tracker", "t-ann"));
        EXPECT_EQ(16, c.GetLastCommandStatus());
        EXPECT_NE(0u, c.MessageBuffer().GetLength());
        return true;
    });
}

// The external issues' attachments refused by the server: the refusal is
// told and its status stays the command's, the promote itself goes on.
TEST_F(ServicesTest, RefusedExternalAttachmentsKeepTheirStatus) {
    // The type number is taken from the request class, so the fault follows if the number changes.
    StartServer(
        {"--fault", "error-type=" + std::to_string(CMOXRequestExternalIssueProcessAttachments::kType)});
    PromoteResult result({{"Main/src", "a.c", "3", 0, 1}});
    Run([&](ServiceCommand& c) {
        // One empty array stands in for the defects, the test cases and the requirements, leaving
        // the external issue J-1 as the only thing to attach.
        LArray none(4);
        CZQStringList external;
        external.AddStringToList("J-1");
        EXPECT_TRUE(c.PerformAttachesForPromoteRebaseResults(
            result.results, result.files, result.actions, result.reasons, true, false, "Main", none, none,
            none, external, "Jira Cloud", "ann.external", "x"));
        // The refusal's status is still the last one when the call returns, although the call
        // itself reports success.
        EXPECT_EQ(16, c.GetLastCommandStatus());
        EXPECT_NE(0u, c.MessageBuffer().GetLength());
        return true;
    });
}

// The working directory check compares the server's folder with the
// current directory, ignoring case, and takes missing names from the
// current directory's metadata file.
class WorkDirTest : public ServicesTest {
protected:
    // The current directory belongs to the whole process, so it is saved here before a test moves
    // away from it.
    void SetUp() override {
        char buf[4096];
        ASSERT_NE(nullptr, ::getcwd(buf, sizeof buf));
        m_oldCwd = buf;
    }
    // Runs before the fixture's members are destroyed, so the process has left m_dir by the time
    // that object goes away, and the next test starts in the usual directory.
    void TearDown() override { ASSERT_EQ(0, ::chdir(m_oldCwd.c_str())); }
    std::string m_oldCwd;
    tmoxtest::TempDir m_dir;
};

TEST_F(WorkDirTest, CurrentDirectoryAgainstTheServersWorkingDirectory) {
    std::string upper = m_dir.path();
    // The server is given the folder in upper case while the process works in the real one, so a
    // match proves that case is ignored. The cast to unsigned char is needed because toupper is
    // undefined for negative values, which bytes outside ASCII can have.
    for (char& ch : upper) ch = static_cast<char>(::toupper(static_cast<unsigned char>(ch)));
    StartServer({"--line", "workdir ann Main Main/src " + upper, "--line", "workdir ann Main Main/src/lib /elsewhere"});
    CMOXClientHiddenFile meta(Z(m_dir.path()));
    // Names Main and Main/src, which fill in whatever a row below leaves empty. The file must be
    // there before the checks run, as they read it from the current directory.
    ASSERT_TRUE(meta.CreateHiddenFile("Main", "Main/src", "MID-1", 0xFFFFFFFFu));
    ASSERT_EQ(0, ::chdir(m_dir.path().c_str()));
    // An empty branch or repository means "take it from the metadata file". The last row names a
    // repository whose folder on the server is /elsewhere, so both names are given and the
    // comparison fails.
    const struct {
        const char* branch;
        const char* repository;
        bool is;
        const char* message;
    } rows[] = {
        {"Main", "Main/src", true, ""},
        {"", "", true, ""},        // both from the metadata file
        {"", "Main/src", true, ""}, // the branch from the metadata file
        {"Main", "Main/src/lib", false,
         "Current directory is not defined as the working directory for Main::Main/src/lib for user ann.\n"},
    };
    for (const auto& row : rows) {
        // A run for each row gives each one a new command, so the messages don't pile up.
        Run([&](ServiceCommand& c) {
            EXPECT_EQ(row.is, c.IsCurrentDirWorkingDirFor(row.branch, row.repository)) << row.repository;
            EXPECT_EQ(row.message, Text(c.MessageBuffer())) << row.repository;
            return true;
        });
    }
    Run([](ServiceCommand& c) {
        CZQString dir, error;
        uint8_t status = 0;
        EXPECT_TRUE(c.GetWorkDirFromServer("Main", "Main/src/lib", dir, error, status));
        EXPECT_EQ("/elsewhere", Text(dir));
        // A repository without a working directory is a success with an empty folder, not a
        // failure. The string still holds /elsewhere from the call before, so the empty result
        // shows that it was overwritten.
        EXPECT_TRUE(c.GetWorkDirFromServer("Main", "Main", dir, error, status));
        EXPECT_EQ("", Text(dir));
        // An unknown repository is a failed exchange with its status.
        EXPECT_FALSE(c.GetWorkDirFromServer("Main", "Main/none", dir, error, status));
        // The status and the text of this direct lookup are what the directory check is compared
        // with next.
        EXPECT_EQ(1, status);
        EXPECT_FALSE(c.IsCurrentDirWorkingDirFor("Main", "Main/none"));
        EXPECT_EQ(1, c.GetLastCommandStatus());
        // The check passes the lookup's text on unchanged. The direct lookup put its text into
        // error alone: had it written to the buffer too, the text would be there twice.
        EXPECT_EQ(Text(error), Text(c.MessageBuffer()));
        return true;
    });
    // A metadata file whose repository is gone but which keeps its ids: the
    // lookup of the current paths is tried, and when it finds nothing only
    // the first failure is reported.
    tmoxtest::TempDir moved;
    CMOXClientHiddenFile stale(Z(moved.path()));
    // The id 5 is what sets this file apart from the first one, which holds 0xFFFFFFFF in its
    // place. With an id to go by, the check can ask the server for the current path.
    ASSERT_TRUE(stale.CreateHiddenFile("Main", "Main/gone", "MID-1", 5));
    // The check reads the metadata of the current directory, so the process has to move here for
    // the stale file to be used.
    ASSERT_EQ(0, ::chdir(moved.path().c_str()));
    Run([](ServiceCommand& c) {
        CZQString dir, error;
        uint8_t status = 0;
        // Asks for the missing repository by name to learn the status and text of the first
        // failure. The check below must end with these and not with those of the second lookup.
        EXPECT_FALSE(c.GetWorkDirFromServer("Main", "Main/gone", dir, error, status));
        EXPECT_FALSE(c.IsCurrentDirWorkingDirFor("", ""));
        EXPECT_EQ(status, c.GetLastCommandStatus());
        EXPECT_EQ(Text(error), Text(c.MessageBuffer()));
        return true;
    });
}

}  // namespace

// The one exchange of the commands, the command line's channel under
// comms/'s typed exchange: a reply of the class asked for, or a result with
// the failure's status and text.
TEST_F(ServicesTest, TheExchangeNamesEachWayItFails) {
    // This fault hits the options request alone. The branch properties request still works, so one
    // connection can show both a good and a refused exchange.
    StartServer({"--fault", "error-type=1552"});
    EXPECT_EQ(
        0, Run([this](ServiceCommand& c) {
            CMOXCLITransferChannel channel;
            CMOXRequestGetBranchProperties ask;
            ask.m_mainline = "Main";
            ask.m_branch = "Main";
            bool taken = false;
            // Called with the reply only when it is of the class asked for. The flag therefore
            // shows whether a reply was handed over, and it is set back before the next exchange.
            const auto take = [&taken](CZQRequestResponse&) { taken = true; };
            CMOXResult answered = MOXExchangeOn<CMOXRequestGetBranchPropertiesResp>(channel, ask, take);
            EXPECT_TRUE(answered.Ok());
            EXPECT_TRUE(taken);

            // The server's refusal: its status and text.
            CMOXRequestGetMOXOptions options;
            taken = false;
            const CMOXResult refused = MOXExchangeOn<CMOXRequestGetMOXOptionsResp>(channel, options, take);
            EXPECT_FALSE(taken);
            // A refusal and a reply of the wrong class carry the same status here, so wrongReply
            // is what tells them apart.
            EXPECT_FALSE(refused.wrongReply);
            EXPECT_EQ(kCmdStatusGeneralError, refused.status);
            EXPECT_EQ("Fault switch: error reply for request type 1552.", Text(refused.text));
            // The refusing reply too, from a channel that keeps it.
            CMOXCLITransferChannel keeping(CMOXCLIMessages::kShown, true);
            std::unique_ptr<CZQRequestResponse> reply;
            uint8_t status = 0;
            CZQString text;
            // Returns false and still fills in the reply: with a keeping channel, a non-null reply
            // doesn't mean success. The unique_ptr owns it.
            EXPECT_FALSE(keeping.Exchange(options, reply, status, text, false));
            EXPECT_NE(nullptr, reply);
            EXPECT_EQ(kCmdStatusGeneralError, status);

            // A reply of another class than the one asked for.
            const CMOXResult wrong = MOXExchangeOn<CMOXRequestPropertyResp>(channel, ask, take);
            EXPECT_FALSE(taken);
            EXPECT_TRUE(wrong.wrongReply);
            EXPECT_EQ(kCmdStatusGeneralError, wrong.status);
            EXPECT_EQ("General error", Text(wrong.text));

            // The command records a failure: status and prefixed text.
            c.FailResult(wrong, "Error: ");
            EXPECT_EQ(kCmdStatusGeneralError, c.GetLastCommandStatus());
            EXPECT_EQ("Error: General error", Text(c.GetMessage()));

            // The server goes: no reply, then nothing is sent any more (the loss
            // was told once).
            m_server.Stop();
            const CMOXResult lost = MOXExchangeOn<CMOXRequestGetBranchPropertiesResp>(channel, ask, take);
            EXPECT_EQ(kCmdStatusCommunicationError, lost.status);
            EXPECT_EQ("Communication error.", Text(lost.text));
            // The status stays the same but the text is now empty. Code that prints the text of
            // every failure thus tells the user about the loss once and not again for each later
            // request.
            const CMOXResult unsent = MOXExchangeOn<CMOXRequestGetBranchPropertiesResp>(channel, ask, take);
            EXPECT_EQ(kCmdStatusCommunicationError, unsent.status);
            EXPECT_EQ("", Text(unsent.text));
            EXPECT_FALSE(taken);
            // Drops the texts gathered from the failures above, which were caused on purpose,
            // before the run ends with the expected exit code 0.
            c.EmptyBuffers();
            return true;
        }));
}

