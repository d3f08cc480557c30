// Workflow states and templates: their wire form byte for byte, lookups and
// ids, the transitions grid, and the diagram text.
#include "records/CMOXWorkflow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/containers/LArray.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"
#include "tests/support/WireRoundTrip.h"

namespace {

using tmoxtest::Details;
using tmoxtest::Text;

std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string Str(const std::string& s) { return U32(static_cast<uint32_t>(s.size())) + s; }
std::string B(uint8_t v) { return std::string(1, static_cast<char>(v)); }

void Fill(CZQReqBuffer& b, const std::string& bytes) {
    b.AddDetail(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    b.ResetCursor();
}

CMOXState* MakeState(uint32_t id, const char* name, bool signature = false, uint8_t autoReset = 0,
                     bool deleted = false) {
    auto* s = new CMOXState(id, CZQString(name));
    s->SetRequiresElectronicSignature(signature);
    s->SetAutoReset(autoReset);
    s->SetMarkedForDeletion(deleted);
    return s;
}

std::vector<uint32_t> Ids(const LArray& list) {
    std::vector<uint32_t> out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        uint32_t v = 0;
        list.FetchItemAt(i, &v);
        out.push_back(v);
    }
    return out;
}

}  // namespace

TEST(WorkflowRecords, StateAndTemplateListsHaveTheirExactWireForm) {
    CMOXStateList states;
    states.AddState(MakeState(1, "New"));
    states.AddState(MakeState(4, "Signed", true, 1));
    CMOXWorkflowList flows;
    auto* flow = new CMOXWorkflow(&states);
    flow->SetName(CZQString("Release"));
    flow->SetDescription(CZQString("d"));
    flow->SetRollbackStateWithFile(true);
    ASSERT_TRUE(flow->GetTransitions().SetGridKnotValue(1, 4, true));
    ASSERT_TRUE(flows.AddWorkflowAndSetRecordID(flow));
    flows.SetDefaultWorkflowID(1);

    CZQReqBuffer b;
    states.WriteToReqBuffer(b);
    flows.WriteToReqBuffer(b);
    const std::string state1 = U32(1) + B(0) + B(0) + Str("New") + Str("") + B(0) + B(0);
    const std::string state4 = U32(4) + B(0) + B(0) + Str("Signed") + Str("") + B(1) + B(1);
    const std::string grid = U32(4) + U32(2) + U32(1) + U32(4) + U32(1) + U32(4) + B(0) + B(1) + B(0) + B(0);
    const std::string workflow = U32(1) + B(0) + B(0) + Str("Release") + Str("d") + U32(1) + B(1) + grid + U32(2) +
                                 U32(1) + U32(4);
    EXPECT_EQ(U32(2) + state1 + state4 + U32(1) + workflow + U32(1) + U32(2), Details(b));

    b.ResetCursor();
    CMOXStateList readStates;
    CMOXWorkflowList readFlows;
    ASSERT_TRUE(readStates.ReadFromReqBuffer(b));
    ASSERT_TRUE(readFlows.ReadFromReqBuffer(b));
    EXPECT_EQ(0u, b.GetRemaining());
    const CMOXState* signedState = readStates.FindStateWithStateName(CZQString("SIGNED"));
    ASSERT_TRUE(signedState);
    EXPECT_TRUE(signedState->GetRequiresElectronicSignature());
    const CMOXWorkflow* back = readFlows.FindWorkflowWithID(CMOXWorkflowList::kDefaultWorkflowID);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsTransitionAllowed(1, 4));
    EXPECT_FALSE(back->IsTransitionAllowed(4, 1));
    EXPECT_TRUE(back->GetRollbackStateWithFile());
    EXPECT_EQ(2u, readFlows.GetNextWorkflowID());
}

// Counts and grids from a hostile peer: a count at the limit of the bytes
// that remain reads, one past it is refused with the list left empty.
TEST(WorkflowRecords, HostileCountsAndGridsAreRefused) {
    const std::string oneState = U32(1) + B(0) + B(0) + Str("") + Str("") + B(0) + B(0);
    CMOXStateList states;
    CZQReqBuffer fits;
        Fill(fits, U32(1) + oneState);
    EXPECT_TRUE(states.ReadFromReqBuffer(fits));
    EXPECT_EQ(1u, states.GetCount());
    CZQReqBuffer past;
        Fill(past, U32(2) + oneState);
    EXPECT_FALSE(states.ReadFromReqBuffer(past));
    EXPECT_EQ(0u, states.GetCount());
    tmoxtest::ExpectHostileCountsRefused(states, nullptr);

    const std::string head = U32(9) + B(0) + B(0) + Str("W") + Str("") + U32(1) + B(0);
    struct Row {
        const char* name;
        std::string grid;
        bool ok;
    } rows[] = {
        {"empty grid", U32(4) + U32(0) + U32(1) + U32(0), true},
        {"one id, one knot", U32(4) + U32(1) + U32(7) + U32(1) + U32(1) + B(1), true},
        {"knot count not N x N", U32(4) + U32(1) + U32(7) + U32(1) + U32(2) + B(1) + B(1), false},
        {"id item size 2", U32(2) + U32(1) + U32(7) + U32(1) + U32(1) + B(1), false},
        {"id count past the bytes", U32(4) + U32(0x40000000) + U32(7), false},
        {"knots cut short", U32(4) + U32(2) + U32(7) + U32(8) + U32(1) + U32(4) + B(1), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CMOXWorkflowList flows;
        CZQReqBuffer b;
        Fill(b, U32(1) + head + r.grid + U32(0) + U32(1) + U32(2));
        EXPECT_EQ(r.ok, flows.ReadFromReqBuffer(b));
        EXPECT_EQ(r.ok ? 1u : 0u, flows.GetCount());
    }
    CMOXWorkflowList flows;
    tmoxtest::ExpectHostileCountsRefused(flows, nullptr);
}

TEST(WorkflowRecords, IdsLookupsAndUsage) {
    CMOXStateList states;
    EXPECT_EQ(1u, states.GetNextStateID());
    states.AddState(MakeState(2, "a"));
    states.AddState(MakeState(9, "Review"));
    states.AddState(MakeState(4, "gone", false, 0, true));
    EXPECT_EQ(10u, states.GetNextStateID());

    // A template made from the states holds every id in its grid and only the
    // live states as references.
    CMOXWorkflow made(&states);
    EXPECT_EQ(3u, made.GetTransitions().GetCount());
    EXPECT_EQ(2u, made.GetStates().GetCount());
    EXPECT_FALSE(made.GetStates().FindWorkflowStateByReferenceID(4));

    CMOXWorkflowList flows;
    auto* taken = new CMOXWorkflow(&states);
    taken->SetDBRecordID(1);
    taken->SetName(CZQString("Zeta"));
    ASSERT_TRUE(flows.AddWorkflow(taken));
    auto* clash = new CMOXWorkflow(&states);
    EXPECT_FALSE(flows.AddWorkflowAndSetRecordID(clash));  // id 1 is taken; the counter still moves
    delete clash;
    auto* alpha = new CMOXWorkflow(&states);
    alpha->SetName(CZQString("alpha"));
    ASSERT_TRUE(flows.AddWorkflowAndSetRecordID(alpha));
    EXPECT_EQ(2u, alpha->GetDBRecordID());
    flows.SetDefaultWorkflowID(2);
    uint32_t at = 0;
    EXPECT_EQ(alpha, flows.FindWorkflowWithID(CMOXWorkflowList::kDefaultWorkflowID, &at));
    EXPECT_EQ(2u, at);
    EXPECT_EQ(taken, flows.FindWorkflowWithName(CZQString("ZETA")));

    const CMOXState* review = states.FindStateWithStateID(9);
    EXPECT_EQ("alpha, Zeta", Text(flows.GetWorkflowsUsingStateString(review, 0xFFFFFFFFu)));
    EXPECT_EQ("Zeta", Text(flows.GetWorkflowsUsingStateString(review, 2)));
    EXPECT_EQ("", Text(flows.GetWorkflowsUsingStateString(states.FindStateWithStateID(4), 0xFFFFFFFFu)));
    flows.RemoveReferencesToState(review);
    EXPECT_EQ("", Text(flows.GetWorkflowsUsingStateString(review, 0xFFFFFFFFu)));

    alpha->GetTransitions().SetGridKnotValue(2, 9, true);
    flows.PrepareTransitionsGrids(states);
    EXPECT_FALSE(alpha->IsTransitionAllowed(2, 9));

    CMOXStateList deleted;
    states.GetDeletedStates(deleted);
    ASSERT_EQ(1u, deleted.GetCount());
    EXPECT_EQ(4u, deleted.FetchStateAt(1)->GetStateID());

    // A list sharing another's states deletes none of them.
    {
        CMOXStateList shared;
        shared.Copy(states);
    }
    EXPECT_EQ("Review", Text(states.FindStateWithStateID(9)->GetName()));
}

TEST(WorkflowRecords, GridKeepsKnotsThroughStructuralChanges) {
    CVRBooleanGrid grid;
    EXPECT_EQ(1u, grid.AppendRecordID(5));
    EXPECT_EQ(2u, grid.AppendRecordID(9));
    ASSERT_TRUE(grid.SetGridKnotValue(5, 9, true));
    CAdvDynamicArray out(4);
    ASSERT_TRUE(grid.GetDestinationRecordIDs(5, out));
    EXPECT_EQ(std::vector<uint32_t>({9}), Ids(out));
    ASSERT_TRUE(grid.GetSourceRecordIDs(5, out));
    EXPECT_TRUE(Ids(out).empty());
    EXPECT_FALSE(grid.GetDestinationRecordIDs(77, out));

    EXPECT_EQ(1u, grid.InsertRecordIDAt(1, 3));
    bool v = false;
    EXPECT_TRUE(grid.GetGridKnotValue(5, 9, v) && v);
    EXPECT_TRUE(grid.GetGridKnotValue(3, 9, v) && !v);
    ASSERT_TRUE(grid.SwapRecordIDs(3, 9));  // ids 9, 5, 3
    EXPECT_TRUE(grid.GetGridKnotValue(5, 9, v) && v);
    ASSERT_TRUE(grid.MoveRecordIDByIndex(1, 3));  // ids 5, 3, 9
    uint32_t first = 0;
    ASSERT_TRUE(grid.GetRecordIDAt(1, first));
    EXPECT_EQ(5u, first);
    EXPECT_TRUE(grid.GetGridKnotValue(5, 9, v) && v);
    EXPECT_TRUE(grid.GetGridKnotValue(9, 5, v) && !v);
    ASSERT_TRUE(grid.RemoveRecordID(5));
    EXPECT_EQ(2u, grid.GetCount());
    EXPECT_TRUE(grid.GetGridKnotValue(3, 9, v) && !v);
    EXPECT_FALSE(grid.RemoveRecordIDsAt(3, 1));  // runs past the end
    EXPECT_FALSE(grid.SetGridKnotValueByIndex(3, 1, true));
}

TEST(WorkflowRecords, DiagramText) {
    struct Row {
        const char* name;
        const char* label;
    } rows[] = {
        {"Sixteen byte nam", "Sixteen byte nam"},
        {"waiting for final review", "waiting for\\nfinal review"},
        {"  say \"hi\" it's ", "say \\\"hi\\\" it\\'s"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz"},
    };
    for (const Row& r : rows) {
        CZQString label;
        CMOXWorkflow::MakeWorkflowDiagramFriendlyString(label, CZQString(r.name));
        EXPECT_EQ(r.label, Text(label)) << r.name;
    }

    CMOXStateList states;
    states.AddState(MakeState(1, "A"));
    states.AddState(MakeState(2, "B"));
    states.AddState(MakeState(3, "C"));
    CMOXWorkflow flow(&states);
    flow.SetName(CZQString("W"));
    flow.GetTransitions().SetGridKnotValue(1, 2, true);
    flow.GetTransitions().SetGridKnotValue(2, 1, true);
    CZQString dot;
    flow.GetDOTSyntax(dot, states);
    const std::string edge = " [fontsize=10, fontname=\"arial\", color=steelblue];\r\n";
    const std::string expected =
        "digraph finite_state_machine {\r\nfontname = \"arial\";\r\n"
        "\tlabel = \"W\";\r\n"
        "\tnode [shape=box, color=springgreen3, width=.75, height=.75, fontsize=10, fontname=\"arial\", "
        "style=rounded, peripheries=2];  \"A\";\r\n"
        "\tnode [shape=box, color=steelblue, width=.75, height=.75, fontsize=10, fontname=\"arial\", style=rounded, "
        "peripheries=1];\r\n"
        "\trankdir=LR;\r\n"
        "\t\"A\" -> \"B\"" + edge + "\t\"B\" -> \"A\"" + edge + "\t\"C\"" + edge + "}";
    EXPECT_EQ(expected, Text(dot));
    flow.SetDefaultStateID(42);
    flow.GetDOTSyntax(dot, states);
    EXPECT_EQ(std::string::npos, Text(dot).find("springgreen3"));
}
