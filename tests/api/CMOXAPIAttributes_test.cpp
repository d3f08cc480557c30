// The branch attribute, workflow state and custom field calls of the C
// interface against the devserver: a branch's properties after each
// attribute change, a workspace branch's owner and type changed, the states
// and custom field definitions listed (deleted ones left out, definitions in
// their display order), a file's custom field values set with each type,
// and the checks before each call; every result released.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "InterfaceSession.h"
#include "api/tmoxapi.h"
#include "protocol/CMOXRequestBranchAttributes.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::LastError;

// "name type mainline owner active cache frozen hidden removed [comment]" of
// the context branch's properties, or the failure.
std::string Properties(TMOXContext* context) {
    TMOXBranch branch;
    const int code = tmox_branch_properties(context, &branch);
    if (code != 0) return "failed " + std::to_string(code) + ": " + LastError(code);
    EXPECT_EQ(64, branch.recordSize);
    std::string out = std::string(branch.name) + " " + std::to_string(branch.branchType) + " " +
                      std::to_string(branch.bIsMainline) + " " + (branch.owner ? branch.owner : "(null)") + " " +
                      std::to_string(branch.bActive) + std::to_string(branch.bCacheOnDemand) +
                      std::to_string(branch.bFrozen) + std::to_string(branch.bHidden) +
                      std::to_string(branch.bIsRemoved) + " [" + branch.comment + "]";
    tmox_free_branch(&branch);
    return out;
}

class InterfaceBranchAttributes : public tmoxtest::InterfaceSession {
protected:
    void SetUp() override { StartSession({"mainline Demo", "branch Dev Demo"}, m_record.ServerArgs()); }
    tmoxtest::RequestRecord m_record;
};

TEST_F(InterfaceBranchAttributes, EachAttributeChangesTheBranchProperties) {
    At("Demo", "Dev");
    EXPECT_EQ("Dev 1 0 (null) 10000 []", Properties(&m_context));
    struct Case {
        const char* what;
        std::function<int(TMOXContext*)> change;
        const char* properties;
    } cases[] = {
        {"frozen", [](TMOXContext* c) { return tmox_set_branch_frozen(c, 1); }, "Dev 1 0 (null) 10100 []"},
        {"hidden", [](TMOXContext* c) { return tmox_set_branch_hidden(c, 1); }, "Dev 1 0 (null) 10110 []"},
        {"inactive", [](TMOXContext* c) { return tmox_set_branch_active(c, 0); }, "Dev 1 0 (null) 00110 []"},
        {"cached", [](TMOXContext* c) { return tmox_set_branch_cacheondemand(c, 7); }, "Dev 1 0 (null) 01110 []"},
        {"comment", [](TMOXContext* c) { return tmox_set_branch_comment(c, "release line"); },
         "Dev 1 0 (null) 01110 [release line]"},
        {"unfrozen", [](TMOXContext* c) { return tmox_set_branch_frozen(c, 0); },
         "Dev 1 0 (null) 01010 [release line]"},
        {"active", [](TMOXContext* c) { return tmox_set_branch_active(c, 1); },
         "Dev 1 0 (null) 11010 [release line]"},
        {"shown", [](TMOXContext* c) { return tmox_set_branch_hidden(c, 0); }, "Dev 1 0 (null) 11000 [release line]"},
        {"comment emptied", [](TMOXContext* c) { return tmox_set_branch_comment(c, nullptr); },
         "Dev 1 0 (null) 11000 []"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(0, c.change(&m_context)) << LastError(1);
        EXPECT_EQ(c.properties, Properties(&m_context));
    }
    // Each setter sends its attribute alone; active goes as its inverse.
    struct Sent {
        std::function<int(TMOXContext*)> change;
        uint32_t mask, values;
        bool commentGiven;
    } sent[] = {
        {[](TMOXContext* c) { return tmox_set_branch_active(c, 0); }, 0x4, 0x4, false},
        {[](TMOXContext* c) { return tmox_set_branch_active(c, 1); }, 0x4, 0, false},
        {[](TMOXContext* c) { return tmox_set_branch_frozen(c, 1); }, 0x1, 0x1, false},
        {[](TMOXContext* c) { return tmox_set_branch_hidden(c, 0); }, 0x8, 0, false},
        {[](TMOXContext* c) { return tmox_set_branch_cacheondemand(c, 1); }, 0x10, 0x10, false},
        {[](TMOXContext* c) { return tmox_set_branch_comment(c, "x"); }, 0, 0, true},
    };
    for (const Sent& s : sent) {
        SCOPED_TRACE(s.mask);
        ASSERT_EQ(0, s.change(&m_context)) << LastError(1);
        CMOXRequestSetBranchAttributes request;
        ASSERT_TRUE(m_record.ReadLast(CMOXRequestSetBranchAttributes::kType, request));
        EXPECT_EQ("Demo", tmoxtest::Text(request.m_mainline));
        EXPECT_EQ("Dev", tmoxtest::Text(request.m_branch));
        EXPECT_EQ(s.mask, request.m_mask);
        EXPECT_EQ(s.values, request.m_values);
        EXPECT_EQ(s.commentGiven ? 1 : 0, request.m_commentGiven);
    }
    ASSERT_EQ(0, tmox_set_branch_frozen(&m_context, 0)) << LastError(1);
    ASSERT_EQ(0, tmox_set_branch_comment(&m_context, "")) << LastError(1);
    EXPECT_EQ("Dev 1 0 (null) 11000 []", Properties(&m_context));
    // An empty context branch changes the mainline branch itself.
    At("Demo", "");
    EXPECT_EQ("Demo 3 1 (null) 10000 []", Properties(&m_context));
    ASSERT_EQ(0, tmox_set_branch_frozen(&m_context, 1)) << LastError(1);
    EXPECT_EQ("Demo 3 1 (null) 10100 []", Properties(&m_context));
    At("Demo", "Dev");
    EXPECT_EQ("Dev 1 0 (null) 11000 []", Properties(&m_context));
}

TEST_F(InterfaceBranchAttributes, AWorkspaceBranchGetsAnOwnerThenBecomesABaseline) {
    At("Demo", "Demo");
    ASSERT_EQ(0, tmox_create_branch(&m_context, "Demo", "Mine", "my work", TMOX_BRANCH_WORKSPACE, 0))
        << LastError(1);
    At("Demo", "Mine");
    // A workspace branch's owner is the session user.
    EXPECT_EQ("Mine 0 0 ann 10000 [my work]", Properties(&m_context));
    // Both owners empty: the session user for both; an empty name and
    // comment are not sent.
    ASSERT_EQ(0, tmox_change_workspace_owner(&m_context, "", nullptr, "", "")) << LastError(1);
    CMOXRequestChangeBranchType sent;
    ASSERT_TRUE(m_record.ReadLast(CMOXRequestChangeBranchType::kType, sent));
    EXPECT_EQ("Demo|Mine|ann|ann||0", tmoxtest::Text(sent.m_repository) + "|" + tmoxtest::Text(sent.m_branch) + "|" +
                                          tmoxtest::Text(sent.m_currentOwner) + "|" + tmoxtest::Text(sent.m_newOwner) +
                                          "|" + tmoxtest::Text(sent.m_newBranchName) + "|" +
                                          std::to_string(sent.m_makeBaseline));
    // The server refuses an unknown new owner.
    const int unknown = tmox_change_workspace_owner(&m_context, "ann", "nobody", "", "");
    EXPECT_EQ(3, unknown);
    EXPECT_NE(std::string::npos, LastError(unknown).find("Unknown user.")) << LastError(unknown);
    ASSERT_EQ(0, tmox_change_branch_type(&m_context, TMOX_BRANCH_BASELINE, nullptr, "", "settled")) << LastError(1);
    ASSERT_TRUE(m_record.ReadLast(CMOXRequestChangeBranchType::kType, sent));
    EXPECT_EQ("ann||settled|1", tmoxtest::Text(sent.m_currentOwner) + "|" + tmoxtest::Text(sent.m_newOwner) + "|" +
                                    tmoxtest::Text(sent.m_comment) + "|" + std::to_string(sent.m_makeBaseline));
    EXPECT_EQ("Mine 1 0 (null) 10000 [my work]", Properties(&m_context));
    // Now neither call applies: the server says why.
    const int again = tmox_change_branch_type(&m_context, TMOX_BRANCH_BASELINE, "ann", "", "");
    EXPECT_EQ(16, again);
    EXPECT_NE(std::string::npos, LastError(again).find("The branch is not a workspace branch.")) << LastError(again);
    At("Demo", "");
    const int mainline = tmox_change_workspace_owner(&m_context, "ann", "ann", "", "");
    EXPECT_EQ(16, mainline);
    EXPECT_NE(std::string::npos, LastError(mainline).find("A mainline branch is not a workspace branch."))
        << LastError(mainline);
}

TEST_F(InterfaceBranchAttributes, AWorkspaceBranchBelowAnotherIsNotMadeABaselineAlone) {
    At("Demo", "Demo");
    ASSERT_EQ(0, tmox_create_branch(&m_context, "Demo", "Mine", "", TMOX_BRANCH_WORKSPACE, 0)) << LastError(1);
    At("Demo", "Mine");
    ASSERT_EQ(0, tmox_create_branch(&m_context, "Demo", "Sub", "", TMOX_BRANCH_WORKSPACE, 0)) << LastError(1);
    // Nobody is asked whether the branch above may change too: the call
    // fails with the server's answer and changes nothing.
    At("Demo", "Sub");
    const int code = tmox_change_branch_type(&m_context, TMOX_BRANCH_BASELINE, "", "", "");
    EXPECT_EQ(170, code);
    EXPECT_NE(std::string::npos, LastError(code).find("The branch has workspace branches above it: Mine."))
        << LastError(code);
    EXPECT_EQ("Sub 0 0 ann 10000 []", Properties(&m_context));
    At("Demo", "Mine");
    EXPECT_EQ("Mine 0 0 ann 10000 []", Properties(&m_context));
    // From the top down it works.
    ASSERT_EQ(0, tmox_change_branch_type(&m_context, TMOX_BRANCH_BASELINE, "", "", "")) << LastError(1);
    At("Demo", "Sub");
    ASSERT_EQ(0, tmox_change_branch_type(&m_context, TMOX_BRANCH_BASELINE, "", "", "")) << LastError(1);
    EXPECT_EQ("Sub 1 0 (null) 10000 []", Properties(&m_context));
}

TEST_F(InterfaceBranchAttributes, TheChecksComeFirst) {
    TMOXBranch branch;
    struct Case {
        const char *mainline, *branch;
        std::function<int(TMOXContext*)> call;
        const char* detail;
    } cases[] = {
        {"", "Dev", [](TMOXContext* c) { return tmox_set_branch_frozen(c, 1); }, "Mainline in context not defined."},
        {"", nullptr, [](TMOXContext* c) { return tmox_set_branch_hidden(c, 1); }, "Branch in context not defined."},
        {"", "", [](TMOXContext* c) { return tmox_set_branch_active(c, 1); }, "Branch in context not defined."},
        {"", "Dev", [](TMOXContext* c) { return tmox_set_branch_cacheondemand(c, 1); },
         "Mainline in context not defined."},
        {"", "Dev", [](TMOXContext* c) { return tmox_set_branch_comment(c, "x"); }, "Mainline in context not defined."},
        {"Demo", "Dev", [](TMOXContext* c) { return tmox_branch_properties(c, nullptr); },
         "Branch properties pointer cannot be NULL."},
        {"", "Dev", [&](TMOXContext* c) { return tmox_branch_properties(c, &branch); },
         "Mainline in context not defined."},
        {"Demo", "Dev",
         [](TMOXContext* c) { return tmox_change_branch_type(c, TMOX_BRANCH_WORKSPACE, "", "", ""); },
         "Invalid branch type specified for operation."},
        {"Demo", "Dev",
         [](TMOXContext* c) { return tmox_change_branch_type(c, TMOX_BRANCH_SNAPSHOT, "", "", ""); },
         "Invalid branch type specified for operation."},
        // A later failing check replaces the type's text.
        {"", "Dev", [](TMOXContext* c) { return tmox_change_branch_type(c, TMOX_BRANCH_MAINLINE, "", "", ""); },
         "Mainline in context not defined."},
        {"", "Dev", [](TMOXContext* c) { return tmox_change_workspace_owner(c, "", "", "", ""); },
         "Mainline in context not defined."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        At(c.mainline, c.branch);
        EXPECT_EQ(-100, c.call(&m_context));
        EXPECT_EQ(std::string("Invalid parameter. : [") + c.detail + "]", LastError(-100));
    }
    // A missing context, then one whose cookie is not the session's.
    At("Demo", "Dev");
    EXPECT_EQ(-101, tmox_set_branch_frozen(nullptr, 1));
    EXPECT_EQ(-101, tmox_branch_properties(nullptr, &branch));
    TMOXContext stale = m_context;
    stale.cookie = m_context.cookie + 1;
    EXPECT_EQ(-104, tmox_change_branch_type(&stale, TMOX_BRANCH_BASELINE, "", "", ""));
    EXPECT_EQ(-104, tmox_set_branch_comment(&stale, "x"));
    // The server's refusal: an unknown branch.
    At("Demo", "Nowhere");
    const int code = tmox_set_branch_hidden(&m_context, 1);
    EXPECT_GT(code, 0);
    EXPECT_NE("", LastError(code));
    EXPECT_EQ(code, tmox_branch_properties(&m_context, &branch));
}

// The states New (1), Old (2, deleted) and Done (3); custom fields of every
// type stored out of their display order, one of them deleted.
class InterfaceStatesAndFields : public tmoxtest::InterfaceSession {
protected:
    void SetUp() override {
        const std::string states = m_files.write(
            "states.txt", "state 1 - New\nstate 2 deleted Old\nstate 3 - Done\ndescription 3 All finished\n");
        ::setenv("TMOX_DEVSERVER_STATES", states.c_str(), 1);
        StartSession({"mainline Demo", "branch Dev Demo", "file Demo/a.txt text 1 0 a\\n",
                      "customfield 1 1 3 NOTES Notes", "customfield 2 2 1 EST Estimate min=-50 max=1000",
                      "customfield 3 3 5 COST Cost", "customfield 4 4 2 PRIO Priority items=Low,High",
                      "customfield 5 5 6 OWNER Owner", "customfield 6 6 4 DUE Due",
                      "customfield 7 6 7 STAMP Stamp time", "customfield 8 7 8 DONE Done",
                      "customfield 9 1 0 OLD Old deleted"});
        ::unsetenv("TMOX_DEVSERVER_STATES");
    }
    // "name=value" of the file's custom fields (the member of its type).
    std::vector<std::string> Values(const char* fileName) {
        TMOXFile file = {};
        file.recordSize = 112;
        const int code = tmox_file_properties(&m_context, "Demo", fileName, &file);
        if (code != 0) return {"failed: " + LastError(code)};
        std::vector<std::string> out;
        for (int i = 0; i < file.numOfCustomFields; ++i) {
            const TMOXCustomField& f = *file.customFields[i];
            std::string value;
            switch (f.fieldType) {
                case 2: value = std::to_string(f.fieldValue_Int); break;
                case 3: value = std::to_string(f.fieldValue_Float); break;
                case 6: value = std::to_string(f.fieldValue_DateTime); break;
                case 7: value = std::to_string(f.fieldValue_Boolean); break;
                default: value = f.fieldValue_Text; break;
            }
            out.push_back(std::string(f.fieldName) + "=" + value);
        }
        tmox_free_file_props(&file);
        return out;
    }
    tmoxtest::TempDir m_files;
};

TEST_F(InterfaceStatesAndFields, StatesWithoutTheDeletedOne) {
    At("Demo", "");
    TMOXState** states = nullptr;
    int count = -1;
    ASSERT_EQ(0, tmox_get_states(&m_context, &states, &count)) << LastError(1);
    ASSERT_EQ(2, count);
    std::vector<std::string> got;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(24, states[i]->recordSize);
        got.push_back(std::to_string(states[i]->stateID) + " " + states[i]->name + " [" +
                      (states[i]->description ? states[i]->description : "(null)") + "]");
    }
    EXPECT_EQ((std::vector<std::string>{"1 New []", "3 Done [All finished]"}), got);
    tmox_free_statelist(states, count);
}

TEST_F(InterfaceStatesAndFields, DefinitionsInTheirOrderWithoutTheDeletedOne) {
    At("Demo", "");
    TMOXCustomField** fields = nullptr;
    int count = -1;
    ASSERT_EQ(0, tmox_get_customfields(&m_context, &fields, &count)) << LastError(1);
    std::vector<std::string> got;
    for (int i = 0; i < count; ++i) {
        const TMOXCustomField& f = *fields[i];
        EXPECT_EQ(72, f.recordSize);
        // Definitions only: no value.
        EXPECT_STREQ("", f.fieldValue_Text);
        EXPECT_EQ(0, f.fieldValue_Int + f.fieldValue_Boolean);
        EXPECT_EQ(0, f.fieldValue_DateTime);
        EXPECT_EQ(0.0, f.fieldValue_Float);
        got.push_back(std::to_string(f.fieldID) + " " + f.fieldName + " " + std::to_string(f.fieldType));
    }
    EXPECT_EQ((std::vector<std::string>{"2 Estimate 2", "4 Priority 4", "1 Notes 1", "6 Due 6", "3 Cost 3",
                                        "5 Owner 5", "7 Stamp 6", "8 Done 7"}),
              got);
    tmox_free_customfieldlist(fields, count);
}

TEST_F(InterfaceStatesAndFields, ListChecks) {
    At("Demo", "");
    TMOXState** states = nullptr;
    TMOXCustomField** fields = nullptr;
    int count = 7;
    struct Case {
        std::function<int()> call;
        const char* detail;
    } cases[] = {
        {[&] { return tmox_get_states(&m_context, &states, nullptr); }, "Number of states parameter not defined."},
        {[&] { return tmox_get_states(&m_context, nullptr, &count); }, "State list not defined."},
        {[&] { return tmox_get_states(&m_context, nullptr, nullptr); }, "State list not defined."},
        {[&] { return tmox_get_customfields(&m_context, &fields, nullptr); },
         "Number of custom fields parameter not defined."},
        {[&] { return tmox_get_customfields(&m_context, nullptr, &count); }, "Custom Field list not defined."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        EXPECT_EQ(-100, c.call());
        EXPECT_EQ(std::string("Invalid parameter. : [") + c.detail + "]", LastError(-100));
    }
    EXPECT_EQ(7, count);
    EXPECT_EQ(nullptr, states);
    EXPECT_EQ(nullptr, fields);
    EXPECT_EQ(-101, tmox_get_states(nullptr, &states, &count));
    TMOXContext stale = m_context;
    stale.cookie = m_context.cookie + 1;
    EXPECT_EQ(-104, tmox_get_customfields(&stale, &fields, &count));
}

// Noon local time of the local date of when.
int64_t NoonOf(time_t when) {
    struct tm local;
    localtime_r(&when, &local);
    local.tm_hour = 12;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&local));
}

TEST_F(InterfaceStatesAndFields, EachTypeOfValueIsSetOnTheFile) {
    const time_t when = 1700000123;
    const std::string longest(255, 'x');
    struct Case {
        const char* what;
        std::function<int(TMOXContext*)> set;
        int code;
        const char* detail;  // part of the last-error text
    } cases[] = {
        {"text", [](TMOXContext* c) { return tmox_set_customfield_text(c, "Demo", "a.txt", "Notes", "hello"); }, 0,
         ""},
        {"longest text",
         [&](TMOXContext* c) { return tmox_set_customfield_text(c, "Demo", "a.txt", "Notes", longest.c_str()); }, 0,
         ""},
        {"text one too long",
         [&](TMOXContext* c) {
             return tmox_set_customfield_text(c, "Demo", "a.txt", "Notes", (longest + "y").c_str());
         },
         23, "Value exceeds maximum length of 255."},
        {"integer at its maximum",
         [](TMOXContext* c) { return tmox_set_customfield_int(c, "Demo", "a.txt", "Estimate", 1000); }, 0, ""},
        {"integer one past its maximum",
         [](TMOXContext* c) { return tmox_set_customfield_int(c, "Demo", "a.txt", "Estimate", 1001); }, 23,
         "Value is greater than the maximum of 1000."},
        {"integer one below its minimum",
         [](TMOXContext* c) { return tmox_set_customfield_int(c, "Demo", "a.txt", "Estimate", -51); }, 23,
         "Value is less than the minimum of -50."},
        {"integer at its minimum",
         [](TMOXContext* c) { return tmox_set_customfield_int(c, "Demo", "a.txt", "Estimate", -50); }, 0, ""},
        {"decimal", [](TMOXContext* c) { return tmox_set_customfield_float(c, "Demo", "a.txt", "Cost", 2.5); }, 0,
         ""},
        {"list", [](TMOXContext* c) { return tmox_set_customfield_text(c, "Demo", "a.txt", "Priority", "High"); }, 0,
         ""},
        {"not on the list",
         [](TMOXContext* c) { return tmox_set_customfield_text(c, "Demo", "a.txt", "Priority", "Medium"); }, 23, ""},
        {"user", [](TMOXContext* c) { return tmox_set_customfield_text(c, "Demo", "a.txt", "Owner", "ann"); }, 0,
         ""},
        {"date", [&](TMOXContext* c) { return tmox_set_customfield_datetime(c, "Demo", "a.txt", "Due", when); }, 0,
         ""},
        {"date and time",
         [&](TMOXContext* c) { return tmox_set_customfield_datetime(c, "Demo", "a.txt", "Stamp", when); }, 0, ""},
        {"checked", [](TMOXContext* c) { return tmox_set_customfield_bool(c, "Demo", "a.txt", "Done", 1); }, 0, ""},
        {"type mismatch: integer for text",
         [](TMOXContext* c) { return tmox_set_customfield_int(c, "Demo", "a.txt", "Notes", 1); }, -108,
         "Custom Field type mismatch."},
        {"type mismatch: text for integer",
         [](TMOXContext* c) { return tmox_set_customfield_text(c, "Demo", "a.txt", "Estimate", "1"); }, -108,
         "Custom Field type mismatch."},
        {"type mismatch: decimal for check box",
         [](TMOXContext* c) { return tmox_set_customfield_float(c, "Demo", "a.txt", "Done", 1.0); }, -108,
         "Custom Field type mismatch."},
        {"type mismatch: check box for date",
         [](TMOXContext* c) { return tmox_set_customfield_bool(c, "Demo", "a.txt", "Due", 1); }, -108,
         "Custom Field type mismatch."},
        {"unknown field", [](TMOXContext* c) { return tmox_set_customfield_int(c, "Demo", "a.txt", "Nope", 1); }, -100,
         "Could not find a custom field with the specified name."},
        {"unknown file", [](TMOXContext* c) { return tmox_set_customfield_int(c, "Demo", "zz.txt", "Estimate", 1); },
         1, ""},
    };
    At("Demo", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int code = c.set(&m_context);
        EXPECT_EQ(c.code, code) << LastError(code);
        if (c.code != 0) {
            EXPECT_NE(std::string::npos, LastError(code).find(c.detail)) << LastError(code);
        }
    }
    // The file's values, in the definitions' order; refused values left
    // the earlier ones.
    EXPECT_EQ((std::vector<std::string>{"Estimate=-50", "Priority=High", "Notes=" + longest,
                                        "Due=" + std::to_string(NoonOf(when)), "Cost=2.500000", "Owner=ann",
                                        "Stamp=" + std::to_string(when), "Done=1"}),
              Values("a.txt"));
    // Only exactly 1 checks the box; an unchecked box holds no value.
    ASSERT_EQ(0, tmox_set_customfield_bool(&m_context, "Demo", "a.txt", "Done", 2)) << LastError(1);
    EXPECT_EQ("Stamp=" + std::to_string(when), Values("a.txt").back());
}

TEST_F(InterfaceStatesAndFields, SetterChecks) {
    struct Case {
        const char *branch, *repository, *file, *field, *detail;
    } cases[] = {
        {"Dev", "", "a.txt", "Notes", "Repository name not defined."},
        {"Dev", "Demo", "", "Notes", "File name not defined."},
        {"Dev", "Demo", "a.txt", "", "Custom Field name parameter not defined."},
        {"Dev", nullptr, nullptr, nullptr, "File name not defined."},
        // The field's check follows the others.
        {"Dev", "", "a.txt", "", "Repository name not defined."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        At("Demo", c.branch);
        const std::string expected = std::string("Invalid parameter. : [") + c.detail + "]";
        EXPECT_EQ(-100, tmox_set_customfield_text(&m_context, c.repository, c.file, c.field, "v"));
        EXPECT_EQ(expected, LastError(-100));
        EXPECT_EQ(-100, tmox_set_customfield_int(&m_context, c.repository, c.file, c.field, 1));
        EXPECT_EQ(-100, tmox_set_customfield_float(&m_context, c.repository, c.file, c.field, 1));
        EXPECT_EQ(-100, tmox_set_customfield_datetime(&m_context, c.repository, c.file, c.field, 1));
        EXPECT_EQ(-100, tmox_set_customfield_bool(&m_context, c.repository, c.file, c.field, 1));
        EXPECT_EQ(expected, LastError(-100));
    }
    At("", "");
    EXPECT_EQ(-100, tmox_set_customfield_text(&m_context, "Demo", "a.txt", "Notes", "v"));
    EXPECT_EQ("Invalid parameter. : [Branch in context not defined.]", LastError(-100));
    EXPECT_EQ(-101, tmox_set_customfield_bool(nullptr, "Demo", "a.txt", "Done", 1));
    TMOXContext stale = m_context;
    stale.cookie = m_context.cookie + 1;
    EXPECT_EQ(-104, tmox_set_customfield_text(&stale, "Demo", "a.txt", "Notes", "v"));
}

}  // namespace
