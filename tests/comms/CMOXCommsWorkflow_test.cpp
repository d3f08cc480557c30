// The custom field, workflow and trigger operations of the communications
// object against the development server.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "comms/CMOXComms.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXState.h"
#include "records/CMOXTrigger.h"
#include "records/CMOXWorkflow.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

class NullCache : public CMOXCommsCache {
public:
    void UpdateCacheTimestamp(const CVRDateTimeList*) override {}
    void SetMainlineCache(CZQStringList* names, CVRDateTimeList* timestamps, const CVRDateTime&) override {
        delete names;
        delete timestamps;
    }
    void SetSecurityCache(CMOXNewSecurity* security, const CVRDateTime&) override { delete security; }
    void ResetCacheForActivatedMainline() override {}
};

class CommsWorkflowTest : public ::testing::Test {
protected:
    void Start(const char* ending = nullptr) {
        if (ending) ::setenv("TMOX_DEVSERVER_DIAGRAM_ENDING", ending, 1);
        const bool started = m_server.Start({"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                             "file Main/a.txt text 1 1000 one\\n"});
        ::unsetenv("TMOX_DEVSERVER_DIAGRAM_ENDING");
        ASSERT_TRUE(started) << m_server.error();
        m_comms.SetReplyWaitSeconds(10);
        m_comms.SetCacheManager(&m_cache);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }

    // The server's states and templates, owned by the test.
    void Fetch() {
        CMOXStateList* states = nullptr;
        CMOXWorkflowList* workflows = nullptr;
        CVRDateTime when;
        ASSERT_EQ(0, m_comms.GetWorkflow(states, workflows, when)) << Text(m_comms.GetLastErrorMessage());
        m_states.reset(states);
        m_workflows.reset(workflows);
        ASSERT_TRUE(m_states && m_workflows);
    }

    tmoxtest::DevServer m_server;
    NullCache m_cache;
    CMOXComms m_comms;
    std::unique_ptr<CMOXStateList> m_states;
    std::unique_ptr<CMOXWorkflowList> m_workflows;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// States and templates are made, changed, made the default, deleted and
// restored; the server's refusals come back as statuses with their texts.
TEST_F(CommsWorkflowTest, StatesAndTemplatesAreMadeChangedAndRemoved) {
    Start();
    Fetch();
    ASSERT_EQ(3u, m_states->GetCount());
    ASSERT_EQ(1u, m_workflows->GetCount());
    EXPECT_EQ("Default", Text(m_workflows->FindWorkflowWithID(CMOXWorkflowList::kDefaultWorkflowID)->GetName()));

    CMOXState approved(CZQString("Approved"), CZQString("Signed off"));
    approved.SetRequiresElectronicSignature(true);
    ASSERT_EQ(0, m_comms.ChangeState(&approved, true)) << Text(m_comms.GetLastErrorMessage());
    EXPECT_NE(0, m_comms.ChangeState(&approved, true));  // the name is taken
    Fetch();
    const CMOXState* stored = m_states->FindStateWithStateName(CZQString("approved"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(4u, stored->GetStateID());
    EXPECT_TRUE(stored->GetRequiresElectronicSignature());

    CMOXWorkflow release(m_states.get());
    release.SetName(CZQString("Release"));
    release.SetDefaultStateID(2);
    release.GetTransitions().SetGridKnotValue(2, 4, true);
    ASSERT_EQ(0, m_comms.ChangeWorkflow(&release, true)) << Text(m_comms.GetLastErrorMessage());
    Fetch();
    CMOXWorkflow* made = m_workflows->FindWorkflowWithName(CZQString("Release"));
    ASSERT_TRUE(made);
    EXPECT_EQ(2u, made->GetDBRecordID());
    EXPECT_TRUE(made->IsTransitionAllowed(2, 4));
    EXPECT_EQ(4u, made->GetStates().GetCount());

    // Changed: renamed, one transition more, one state fewer.
    made->SetName(CZQString("Release 2"));
    made->GetTransitions().SetGridKnotValue(4, 2, true);
    CMOXWorkflowState* third = made->GetStates().FindWorkflowStateByReferenceID(3);
    made->GetStates().RemoveAndDeleteWorkflowState(third);
    ASSERT_EQ(0, m_comms.ChangeWorkflow(made, false)) << Text(m_comms.GetLastErrorMessage());
    CMOXWorkflow ghost;
    ghost.SetDBRecordID(77);
    ghost.SetName(CZQString("Ghost"));
    EXPECT_EQ(16, m_comms.ChangeWorkflow(&ghost, false));
    EXPECT_EQ("Workflow not found.", Text(m_comms.GetLastErrorMessage()));
    Fetch();
    made = m_workflows->FindWorkflowWithID(2);
    ASSERT_TRUE(made);
    EXPECT_EQ("Release 2", Text(made->GetName()));
    EXPECT_TRUE(made->IsTransitionAllowed(4, 2));
    EXPECT_EQ(3u, made->GetStates().GetCount());
    EXPECT_EQ("Release 2",
              Text(m_workflows->GetWorkflowsUsingStateString(m_states->FindStateWithStateID(4), 0xFFFFFFFFu)));

    // The default template cannot go; another one can.
    ASSERT_EQ(0, m_comms.SetDefaultWorkflow(2));
    EXPECT_NE(0, m_comms.DeleteWorkflow(2));
    EXPECT_EQ("The default workflow cannot be removed.", Text(m_comms.GetLastErrorMessage()));
    EXPECT_NE(0, m_comms.SetDefaultWorkflow(9));
    ASSERT_EQ(0, m_comms.SetDefaultWorkflow(1));
    ASSERT_EQ(0, m_comms.DeleteWorkflow(2)) << Text(m_comms.GetLastErrorMessage());
    Fetch();
    EXPECT_EQ(1u, m_workflows->GetCount());

    // One call deletes a live state, the next restores it; a template's
    // default state stays.
    ASSERT_EQ(0, m_comms.DeleteState(4, false)) << Text(m_comms.GetLastErrorMessage());
    Fetch();
    EXPECT_TRUE(m_states->FindStateWithStateID(4)->IsMarkedForDeletion());
    ASSERT_EQ(0, m_comms.DeleteState(4, true));
    Fetch();
    EXPECT_FALSE(m_states->FindStateWithStateID(4)->IsMarkedForDeletion());
    EXPECT_NE(0, m_comms.DeleteState(1, false));
}

// The diagram arrives as a file named from its temporary name and the
// server's ending (none: the temporary name); an ending that is not one plain
// name piece is refused and leaves no file behind.
TEST_F(CommsWorkflowTest, DiagramFileIsNamedOnlyFromAPlainEnding) {
    struct Row {
        const char* ending;
        bool ok;
    } rows[] = {
        {".gv", true},
        {"-diagram.dot_1", true},
        {"", true},  // none: the received file as it is
        {"/../../escaped", false},
        {"..", false},
        {".a\nb", false},
        {"abcdefghijklmnopqrstuvwxyz012345", true},  // 32 bytes: the limit
        {"abcdefghijklmnopqrstuvwxyz0123456", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ending);
        m_server.Stop();
        Start(r.ending);
        Fetch();
        const CMOXWorkflow* flow = m_workflows->FetchWorkflowAt(1);
        CZQString path;
        const uint8_t status = m_comms.GenerateWorkflowDiagram(flow, path);
        if (r.ok) {
            ASSERT_EQ(0, status) << Text(m_comms.GetLastErrorMessage());
            const std::string file = Text(path);
            ASSERT_GE(file.size(), strlen(r.ending));
            EXPECT_EQ(r.ending, file.substr(file.size() - strlen(r.ending)));
            EXPECT_EQ(0u, Slurp(file).find("digraph finite_state_machine {"));
            EXPECT_NE(std::string::npos, Slurp(file).find("\"In Review\""));
            ::unlink(file.c_str());
        } else {
            EXPECT_EQ(16, status);
            EXPECT_TRUE(path.IsEmpty());
            EXPECT_EQ("The server named the workflow diagram with an unusable file name ending.",
                      Text(m_comms.GetLastErrorMessage()));
        }
    }
}

// Triggers and personal notifications are two lists: made, changed,
// disabled, enabled and deleted; ids the server does not hold are refused.
TEST_F(CommsWorkflowTest, TriggersAreMadeChangedSwitchedAndRemoved) {
    Start();
    CMOXTrigger deny;
    deny.m_name = "No Friday";
    deny.m_afterEvent = 0;
    deny.m_eventID = 6;
    auto* action = new CMOXTriggerDenyAction();
    action->m_message = "Not today";
    deny.AddAction(action);
    ASSERT_EQ(0, m_comms.AddTrigger(&deny, false)) << Text(m_comms.GetLastErrorMessage());
    EXPECT_NE(0, m_comms.AddTrigger(&deny, false));  // the name is taken
    CMOXTrigger mine;
    mine.m_name = "Mine";
    ASSERT_EQ(0, m_comms.AddTrigger(&mine, true));

    CMOXTriggerList* raw = nullptr;
    ASSERT_EQ(0, m_comms.GetTriggerList(raw));
    std::unique_ptr<CMOXTriggerList> list(raw);
    ASSERT_EQ(1u, list->GetCount());
    CMOXTrigger* stored = list->FetchTriggerAt(1);
    EXPECT_EQ(1u, stored->GetDBRecordID());
    ASSERT_TRUE(stored->HasDenyAction());
    ASSERT_EQ(0, m_comms.GetMyEmailNotificationsList(raw));
    list.reset(raw);
    ASSERT_EQ(1u, list->GetCount());
    EXPECT_EQ("Mine", Text(list->FetchTriggerAt(1)->m_name));

    ASSERT_EQ(0, m_comms.GetTriggerList(raw));
    list.reset(raw);
    stored = list->FetchTriggerAt(1);
    stored->m_name = "No Fridays";
    auto* comment = new CMOXTriggerCommentAction();
    comment->m_text = "!";
    stored->AddAction(comment);
    ASSERT_EQ(0, m_comms.ChangeTrigger(stored, false)) << Text(m_comms.GetLastErrorMessage());

    CAdvDynamicArray ids(4);
    ids.AddUInt32(1);
    ASSERT_EQ(0, m_comms.DisableTriggers(&ids, false));
    ASSERT_EQ(0, m_comms.GetTriggerList(raw));
    list.reset(raw);
    EXPECT_EQ("No Fridays", Text(list->FetchTriggerAt(1)->m_name));
    EXPECT_EQ(2u, list->FetchTriggerAt(1)->GetActions().GetCount());
    EXPECT_EQ(0, list->FetchTriggerAt(1)->m_enabled);
    ASSERT_EQ(0, m_comms.EnableTriggers(&ids, false));

    CAdvDynamicArray unknown(4);
    unknown.AddUInt32(9);
    EXPECT_EQ(16, m_comms.DeleteTriggers(&unknown, false));
    EXPECT_EQ("Trigger not found.", Text(m_comms.GetLastErrorMessage()));
    ASSERT_EQ(0, m_comms.DeleteTriggers(&ids, false));
    ASSERT_EQ(0, m_comms.GetTriggerList(raw));
    list.reset(raw);
    EXPECT_EQ(0u, list->GetCount());
    // The personal notification is still there.
    ASSERT_EQ(0, m_comms.GetMyEmailNotificationsList(raw));
    list.reset(raw);
    EXPECT_EQ(1u, list->GetCount());
}

// Custom fields are reordered; an order that names an unknown field or
// repeats an order number is refused and changes nothing.
TEST_F(CommsWorkflowTest, CustomFieldsAreReordered) {
    Start();
    CMOXCustomFieldList* raw = nullptr;
    CVRDateTime when;
    ASSERT_EQ(0, m_comms.GetCustomFieldDefinitions(raw, when)) << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CMOXCustomFieldList> fields(raw);
    ASSERT_EQ(2u, fields->GetCount());
    CMOXCustomField* notes = fields->FindCustomFieldWithFieldID(1);
    CMOXCustomField* estimate = fields->FindCustomFieldWithFieldID(2);
    ASSERT_TRUE(notes && estimate);
    const uint32_t notesOrder = notes->GetOrderNumber(), estimateOrder = estimate->GetOrderNumber();
    notes->SetOrderNumber(estimateOrder);
    estimate->SetOrderNumber(notesOrder);
    ASSERT_EQ(0, m_comms.SetCustomFieldDefinitionsOrder(fields.get())) << Text(m_comms.GetLastErrorMessage());

    estimate->SetOrderNumber(estimateOrder);  // now both share one number
    EXPECT_EQ(16, m_comms.SetCustomFieldDefinitionsOrder(fields.get()));
    ASSERT_EQ(0, m_comms.GetCustomFieldDefinitions(raw, when));
    fields.reset(raw);
    EXPECT_EQ(estimateOrder, fields->FindCustomFieldWithFieldID(1)->GetOrderNumber());
    EXPECT_EQ(notesOrder, fields->FindCustomFieldWithFieldID(2)->GetOrderNumber());
}
