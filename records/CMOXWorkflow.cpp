/*
 * Holds workflows, the states each one uses and the grid of allowed transitions, and can send
 * them, copy them or draw one as DOT text. A workflow refers to states by record ID only; names
 * and flags come from a CMOXStateList that the caller passes in. Both lists store raw pointers and
 * own the objects behind them, so removing an entry and deleting its object are separate steps.
 * Indexes start at 1, with 0 for not found, and each read takes the fields in the order the
 * matching write sends them.
 */
#include "records/CMOXWorkflow.h"

#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqCountBounds.h"
#include "foundation/records/RecordListUtils.h"

namespace {

// Copies by length, so a zero byte inside the text does not cut it short.
std::string Bytes(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

CZQString FromBytes(const std::string& s) {
    CZQString out;
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned int>(s.size()));
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// CMOXWorkflowState, CMOXWorkflowStateList

CMOXWorkflowState::~CMOXWorkflowState() = default;

bool CMOXWorkflowState::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) { return buffer.GetDetail(&m_stateID); }

bool CMOXWorkflowState::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_stateID);
    return true;
}

// The array elements are pointers, so the base class knows nothing of the states behind them; the
// destructor has to delete those itself.
CMOXWorkflowStateList::CMOXWorkflowStateList() : LArray(sizeof(void*)) {}

CMOXWorkflowStateList::~CMOXWorkflowStateList() { EmptyListAndDeleteContents(); }

// On success the list owns the state and will delete it.
bool CMOXWorkflowStateList::AddWorkflowState(CMOXWorkflowState* state) {
    if (state == nullptr) return false;
    ZQAppendPtr(*this, state);
    return true;
}

CMOXWorkflowState* CMOXWorkflowStateList::FetchWorkflowStateAt(uint32_t index) const {
    return ZQPtrAt<CMOXWorkflowState>(*this, index);
}

CMOXWorkflowState* CMOXWorkflowStateList::FindWorkflowStateByReferenceID(uint32_t stateID, uint32_t* index) const {
    // Cleared first, so the caller's index is defined even when nothing is found.
    if (index != nullptr) *index = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXWorkflowState* s = FetchWorkflowStateAt(i);
        if (s != nullptr && s->GetStateID() == stateID) {
            if (index != nullptr) *index = i;
            return s;
        }
    }
    return nullptr;
}

// Matches by address, not by state ID, and deletes only a state that is in this list. The caller's
// pointer is passed by reference and set to null on success, so it cannot be left pointing at
// freed memory; on false it is unchanged.
bool CMOXWorkflowStateList::RemoveAndDeleteWorkflowState(CMOXWorkflowState*& state) {
    if (state == nullptr) return false;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (FetchWorkflowStateAt(i) == state) {
            RemoveItemsAt(1, i);
            delete state;
            state = nullptr;
            return true;
        }
    return false;
}

void CMOXWorkflowStateList::EmptyListAndDeleteContents() {
    // Deletes the objects while their pointers are still in the array, then drops all the slots at
    // once.
    for (uint32_t i = 1; i <= GetCount(); ++i) delete FetchWorkflowStateAt(i);
    if (GetCount() > 0) RemoveItemsAt(GetCount(), 1);
}

bool CMOXWorkflowStateList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    // Each state takes 4 bytes, its ID. The count is checked against the buffer before space is
    // reserved, so a corrupt count cannot ask for a huge allocation: 1000000 states would need
    // 4000000 bytes.
    if (!buffer.GetDetail(&count) || !ZQCountFits(count, 4, buffer)) return false;
    EnsureSpaceForAdditionalItems(count);
    for (unsigned int i = 0; i < count; ++i) {
        // Owned before the read: a strict buffer throws from inside it.
        std::unique_ptr<CMOXWorkflowState> s(new CMOXWorkflowState());
        s->ReadMembersFromReqBuffer(buffer);
        AddWorkflowState(s.release());
    }
    return true;
}

bool CMOXWorkflowStateList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    // Null slots are skipped in both loops, because the count sent must equal the number of states
    // that follow.
    unsigned int count = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (FetchWorkflowStateAt(i)) ++count;
    buffer += count;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXWorkflowState* s = FetchWorkflowStateAt(i)) s->WriteMembersToReqBuffer(buffer);
    return true;
}

// The caller owns the copy.
CMOXWorkflowStateList* CMOXWorkflowStateList::Clone() const {
    auto* copy = new CMOXWorkflowStateList();
    copy->CopyFrom(*this);
    return copy;
}

void CMOXWorkflowStateList::CopyFrom(const CMOXWorkflowStateList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    // Null slots are not copied, so an index in the copy can differ from the index in the source.
    for (uint32_t i = 1; i <= other.GetCount(); ++i)
        if (const CMOXWorkflowState* s = other.FetchWorkflowStateAt(i)) AddWorkflowState(s->Clone());
}

// ---------------------------------------------------------------------------
// CMOXWorkflow

CMOXWorkflow::CMOXWorkflow(const CMOXStateList* states) {
    // Every state gets a place in the grid, even one marked for deletion, but only unmarked ones
    // become states of the workflow. Five states with one marked give five grid IDs and four
    // workflow states.
    if (states == nullptr) return;
    m_transitions.AdjustAllocation(states->GetCount());
    for (uint32_t i = 1; i <= states->GetCount(); ++i) {
        const CMOXState* s = states->FetchStateAt(i);
        if (s == nullptr) continue;
        m_transitions.AppendRecordID(s->GetDBRecordID());
        if (!s->IsMarkedForDeletion()) m_states.AddWorkflowState(new CMOXWorkflowState(s->GetDBRecordID()));
    }
}

CMOXWorkflow::~CMOXWorkflow() = default;

bool CMOXWorkflow::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_name;
    buffer += m_description;
    buffer += static_cast<unsigned int>(m_defaultState);
    buffer += static_cast<unsigned char>(m_rollbackState);
    m_transitions.WriteMembersToReqBuffer(buffer);
    m_states.WriteToReqBuffer(buffer);
    return true;
}

bool CMOXWorkflow::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(m_description) && ok;
    ok = buffer.GetDetail(&m_defaultState) && ok;
    ok = buffer.GetDetail(&m_rollbackState) && ok;
    // The plain fields above are read even after a failure, but the grid and the states are not:
    // ok stands first here, so nothing of variable length is read from a position that may be
    // wrong.
    ok = ok && m_transitions.ReadMembersFromReqBuffer(buffer);
    ok = ok && m_states.ReadFromReqBuffer(buffer);
    return ok;
}

CMOXWorkflow* CMOXWorkflow::Clone() const {
    auto* copy = new CMOXWorkflow();
    copy->CopyFrom(*this);
    return copy;
}

void CMOXWorkflow::CopyFrom(const CMOXWorkflow& other) {
    if (&other == this) return;
    CopyMembersFrom(other);
    m_name = other.m_name;
    m_description = other.m_description;
    m_defaultState = other.m_defaultState;
    m_rollbackState = other.m_rollbackState;
    m_transitions.CopyFrom(other.m_transitions);
    m_states.CopyFrom(other.m_states);
}

// Direction matters: from 1 to 2 says nothing about 2 to 1. Both the lookup and the stored value
// must be true.
bool CMOXWorkflow::IsTransitionAllowed(uint32_t from, uint32_t to) const {
    bool allowed = false;
    return m_transitions.GetGridKnotValue(from, to, allowed) && allowed;
}

// Splits a long name into two lines at the space nearest its middle, then escapes it. "Waiting for
// customer reply" has 26 bytes, so h is 13; offsets 0 and 1 meet no space, and at offset 2 the
// space at index 11 becomes the line break, giving "Waiting for" and "customer reply".
void CMOXWorkflow::MakeWorkflowDiagramFriendlyString(CZQString& out, const CZQString& name) {
    CZQString trimmed(name);
    trimmed.TrimLeft();
    trimmed.TrimRight();
    std::string s = Bytes(trimmed);
    // Counted in bytes after trimming and before escaping; the test at the end uses this same
    // value.
    const size_t length = s.size();
    if (length > 16) {
        const size_t h = length / 2;
        // h, then h - 1 and h + 1, h - 2 and h + 2 ...: the lower one first.
        for (size_t d = 0; d < h; ++d) {
            const size_t low = h - d, high = h + d;
            if (low >= 1 && s[low] == ' ') {
                s[low] = '\n';
                break;
            }
            if (d > 0 && high <= 2 * h - 1 && high < length && s[high] == ' ') {
                s[high] = '\n';
                break;
            }
        }
    }
    out = FromBytes(s);
    // Escaping follows the split, so the search for the middle works on the plain text and the new
    // line break is escaped along with the rest.
    out.EscForJS();
    // The top bit is set in each byte of a multi-byte UTF-8 character, so a space is added when
    // the byte at length - 1 is not ASCII. The bounds are checked because the escaped text can
    // differ in length.
    if (!out.IsEmpty() && length >= 1 && length - 1 < out.GetLength() &&
        (static_cast<unsigned char>(out[static_cast<unsigned int>(length - 1)]) & 0x80) != 0)
        out.Append(' ');
}

// Builds the text in an order that DOT depends on: a "node [...]" line sets the style for nodes
// first named after it. The default state is therefore named first, then the signature states,
// then the auto-reset states, and a state that fits several groups keeps the style of the first.
void CMOXWorkflow::GetDOTSyntax(CZQString& out, const CMOXStateList& states) const {
    auto label = [](const CZQString& name) {
        CZQString l;
        MakeWorkflowDiagramFriendlyString(l, name);
        return Bytes(l);
    };
    const char* const kStyle = "width=.75, height=.75, fontsize=10, fontname=\"arial\"";
    std::string body = "\tlabel = \"" + label(m_name) + "\";\r\n";
    if (const CMOXState* d = states.GetCount() > 0 ? states.FindStateWithStateID(m_defaultState) : nullptr)
        body += std::string("\tnode [shape=box, color=springgreen3, ") + kStyle +
                ", style=rounded, peripheries=2];  \"" + label(d->GetName()) + "\";\r\n";
    // Turns the i-th workflow state into the full state. Null means an empty slot or an ID that
    // states does not hold, and the loops below pass over it.
    auto found = [&](uint32_t i) -> const CMOXState* {
        const CMOXWorkflowState* r = m_states.FetchWorkflowStateAt(i);
        return r ? states.FindStateWithStateID(r->GetStateID()) : nullptr;
    };
    for (uint32_t i = 1; i <= m_states.GetCount(); ++i)
        if (const CMOXState* s = found(i))
            if (s->GetRequiresElectronicSignature())
                body += std::string("\tnode [shape=box, color=steelblue, ") + kStyle +
                        ", style=\"rounded,filled\", peripheries=1]; \"" + label(s->GetName()) + "\";\r\n";
    for (uint32_t i = 1; i <= m_states.GetCount(); ++i)
        if (const CMOXState* s = found(i))
            if (!s->GetRequiresElectronicSignature() && s->GetAutoReset())
                body += std::string("\tnode [shape=box, color=steelblue, ") + kStyle +
                        ", style=\"rounded\", peripheries=2]; \"" + label(s->GetName()) + "\";\r\n";
    // The plain style for all remaining nodes. It must follow the special groups and precede the
    // edges, which name the other nodes for the first time.
    body += std::string("\tnode [shape=box, color=steelblue, ") + kStyle + ", style=rounded, peripheries=1];\r\n";
    body += "\trankdir=LR;\r\n";
    std::vector<uint32_t> connected;
    // Keeps each ID once, so the size of connected can be compared with the number of states
    // further down.
    auto connect = [&](uint32_t id) {
        for (uint32_t c : connected)
            if (c == id) return;
        connected.push_back(id);
    };
    for (uint32_t i = 1; i <= m_states.GetCount(); ++i) {
        const CMOXState* a = found(i);
        if (!a) continue;
        // Tries every ordered pair, so two states with transitions both ways get two arrows. Three
        // states mean six tests.
        for (uint32_t j = 1; j <= m_states.GetCount(); ++j) {
            if (j == i) continue;
            const CMOXState* b = found(j);
            if (!b || !IsTransitionAllowed(a->GetDBRecordID(), b->GetDBRecordID())) continue;
            connect(a->GetDBRecordID());
            connect(b->GetDBRecordID());
            body += "\t\"" + label(a->GetName()) + "\" -> \"" + label(b->GetName()) +
                    "\" [fontsize=10, fontname=\"arial\", color=steelblue];\r\n";
        }
    }
    // States with no arrow would otherwise be missing from the drawing. With four states and
    // arrows only between the first two, connected holds 2, and the other two get a line each,
    // unless they need a signature and were named above.
    if (connected.size() < m_states.GetCount())
        for (uint32_t i = 1; i <= m_states.GetCount(); ++i) {
            const CMOXState* s = found(i);
            if (!s || s->GetRequiresElectronicSignature()) continue;
            bool isConnected = false;
            for (uint32_t c : connected) isConnected = isConnected || c == s->GetDBRecordID();
            if (!isConnected)
                body += "\t\"" + label(s->GetName()) + "\" [fontsize=10, fontname=\"arial\", color=steelblue];\r\n";
        }
    out = FromBytes("digraph finite_state_machine {\r\nfontname = \"arial\";\r\n" + body + "}");
}

// ---------------------------------------------------------------------------
// CMOXWorkflowList

CMOXWorkflowList::CMOXWorkflowList() = default;

CMOXWorkflowList::~CMOXWorkflowList() { EmptyListAndDeleteContents(); }

bool CMOXWorkflowList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    // Set before anything is read, so a failure at the count leaves an empty list with both IDs at
    // 1 instead of values from the earlier contents.
    m_defaultWorkflow = 1;
    m_nextWorkflowID = 1;
    unsigned int count = 0;
    if (!buffer.GetDetail(&count) || !ZQCountFits(count, CMOXWorkflow::kMinWireSize, buffer)) return false;
    EnsureSpaceForAdditionalItems(count);
    for (unsigned int i = 0; i < count; ++i) {
        // The unique_ptr frees a half-read workflow if the read fails or throws; release hands it
        // to the list only once it is complete.
        std::unique_ptr<CMOXWorkflow> w(new CMOXWorkflow());
        if (!w->ReadMembersFromReqBuffer(buffer)) {
            // Workflows already read are dropped as well, so the caller gets the whole list or an
            // empty one.
            EmptyListAndDeleteContents();
            return false;
        }
        AddWorkflow(w.release());
    }
    if (!buffer.GetDetail(&m_defaultWorkflow) || !buffer.GetDetail(&m_nextWorkflowID)) {
        EmptyListAndDeleteContents();
        return false;
    }
    return true;
}

bool CMOXWorkflowList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    unsigned int count = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (FetchWorkflowAt(i)) ++count;
    buffer += count;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXWorkflow* w = FetchWorkflowAt(i)) w->WriteMembersToReqBuffer(buffer);
    // These two follow the workflows on the wire, and the reader fetches them only after its loop.
    buffer += static_cast<unsigned int>(m_defaultWorkflow);
    buffer += static_cast<unsigned int>(m_nextWorkflowID);
    return true;
}

bool CMOXWorkflowList::AddWorkflow(CMOXWorkflow* workflow) {
    if (workflow == nullptr) return false;
    // AddItem takes the address of a base-class pointer. The address of workflow itself has
    // another type, so a base-typed variable is needed.
    CItemWithDBRecordId* item = workflow;
    return AddItem(&item) != 0;
}

CMOXWorkflow* CMOXWorkflowList::FindWorkflowWithID(uint32_t id, uint32_t* index) const {
    if (index != nullptr) *index = 0;
    // kDefaultWorkflowID is not looked up as such but replaced by the ID of the current default
    // workflow.
    if (id == kDefaultWorkflowID) id = m_defaultWorkflow;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXWorkflow* w = FetchWorkflowAt(i);
        if (w != nullptr && w->GetDBRecordID() == id) {
            if (index != nullptr) *index = i;
            return w;
        }
    }
    return nullptr;
}

// Ignores case and returns the first match, so names differing only in case count as the same.
CMOXWorkflow* CMOXWorkflowList::FindWorkflowWithName(const CZQString& name) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXWorkflow* w = FetchWorkflowAt(i);
        if (w != nullptr && w->GetName().Compare(name, true) == 0) return w;
    }
    return nullptr;
}

bool CMOXWorkflowList::AddWorkflowAndSetRecordID(CMOXWorkflow* workflow) {
    // The number is taken before the checks, so a refused call uses one up too. With the counter
    // at 7 and a workflow 7 already present, this call returns false and the next one tries 8. A
    // workflow refused by these checks stays with the caller.
    const uint32_t id = m_nextWorkflowID++;
    if (workflow == nullptr || FindWorkflowWithID(id) != nullptr) return false;
    workflow->SetDBRecordID(id);
    return AddWorkflow(workflow);
}

// Gives the names in sorted order, joined as "A, B", leaving out the workflow whose ID is except.
// The text is empty for a null state, for one marked for deletion and when no other workflow uses
// it.
CZQString CMOXWorkflowList::GetWorkflowsUsingStateString(const CMOXState* state, uint32_t except) const {
    CZQString result;
    if (state == nullptr || state->IsMarkedForDeletion()) return result;
    CZQStringList names;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXWorkflow* w = FetchWorkflowAt(i);
        if (w == nullptr || w->GetDBRecordID() == except) continue;
        if (w->GetStates().FindWorkflowStateByReferenceID(state->GetDBRecordID())) names.AddStringToList(w->GetName());
    }
    names.SortAscending();
    for (uint32_t i = 1; i <= names.GetCount(); ++i) {
        if (i > 1) result.Append(", ");
        result.Append(*names.GetStringAt(i));
    }
    return result;
}

void CMOXWorkflowList::RemoveReferencesToState(const CMOXState* state) {
    if (state == nullptr) return;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (CMOXWorkflow* w = FetchWorkflowAt(i)) {
            // Null when this workflow does not use the state, which the removal below accepts and
            // ignores. Only the list of states changes; the transition grid stays as it is.
            CMOXWorkflowState* r = w->GetStates().FindWorkflowStateByReferenceID(state->GetDBRecordID());
            w->GetStates().RemoveAndDeleteWorkflowState(r);
        }
}

bool CMOXWorkflowList::DoesAnyWorkflowHaveDefaultStateOf(uint32_t stateID) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXWorkflow* w = FetchWorkflowAt(i))
            if (w->GetDefaultStateID() == stateID) return true;
    return false;
}

// Builds one grid from the IDs of all the states and copies it over the grid of every workflow, so
// transitions held before are replaced and must be set after this call.
void CMOXWorkflowList::PrepareTransitionsGrids(const CMOXStateList& states) {
    CVRBooleanGrid grid;
    grid.AdjustAllocation(states.GetCount());
    for (uint32_t i = 1; i <= states.GetCount(); ++i)
        if (const CMOXState* s = states.FetchStateAt(i)) grid.AppendRecordID(s->GetDBRecordID());
    // Counting down to 1 is sound with an unsigned index: the loop ends at 0 and never steps below
    // it.
    for (uint32_t i = GetCount(); i >= 1; --i)
        if (CMOXWorkflow* w = FetchWorkflowAt(i)) w->GetTransitions().CopyFrom(grid);
}

void CMOXWorkflowList::CopyFrom(const CMOXWorkflowList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= other.GetCount(); ++i)
        if (const CMOXWorkflow* w = other.FetchWorkflowAt(i)) AddWorkflow(w->Clone());
    // The default is stored as a record ID and not as an index, so it does not depend on
    // positions, which can shift when null slots are skipped above.
    m_defaultWorkflow = other.m_defaultWorkflow;
    m_nextWorkflowID = other.m_nextWorkflowID;
}

CMOXWorkflowList* CMOXWorkflowList::Clone() const {
    auto* copy = new CMOXWorkflowList();
    copy->CopyFrom(*this);
    return copy;
}
