/*
 * Holds a trigger's data, writes it to and reads it from a request buffer, and decides which
 * events, actions and field codes fit together. Two static tables drive the lookups: events are
 * found by id, while field codes go from id to table position, which then picks a bit in a mask. A
 * trigger owns its preconditions, its when-rules and its actions, and the RemoveAndDeleteInvalid
 * methods prune what does not suit the kind of trigger. CMOXTriggerList owns triggers and copies
 * them by cloning, each clone passing through the wire format. CMOXTriggerQuickCheck condenses a
 * list into two 64-bit masks, before and after, so it must be updated again when the list changes.
 */
#include "records/CMOXTrigger.h"

#include <memory>
#include <initializer_list>

#include "foundation/records/CEmailTemplate.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqCountBounds.h"

namespace {

// One event. The id is what a trigger stores and sends. The two names are static text, so callers
// get pointers they must not free.
struct EventRow {
    int16_t id;
    const char* display;
    const char* internal;
};

// In the order the trigger editor lists them.
const EventRow kEvents[] = {
    {0, "(all)", "All"},
    {1, "(file version updated)", "FileVersionUpdated"},
    {2, "(new file)", "NewFile"},
    {3, "Add", "Add"},
    {4, "Add from branch", "AddFromBranch"},
    {5, "Attach to %DFLS_L%", "AttachToDefect"},
    {21, "Attach to %TCLS_L%", "AttachToTestCase"},
    {22, "Attach to %RQLS_L%", "AttachToRequirement"},
    {6, "Check in", "CheckIn"},
    {7, "Promote from", "PromoteFrom"},
    {8, "Rebase", "Rebase"},
    {9, "Remove", "Remove"},
    {10, "Rename file", "Rename"},
    {11, "Restore", "Restore"},
    {12, "Share broken", "ShareBroken"},
    {13, "Share created", "ShareCreated"},
    {51, "Share removed", "ShareRemoved"},
    {14, "File is added to label", ""},
    {15, "Commit changelist", "CommitChangelist"},
    {17, "State changed", "StateChanged"},
    {18, "Custom field changed", "CustomFieldChanged"},
    {16, "Check out", "CheckOut"},
    {19, "File is removed from label", ""},
    {20, "File version is updated in label", ""},
    {23, "Duplicate changes", ""},
    {24, "Move file", "MoveFile"},
    {25, "Move repository", "MoveRepository"},
    {26, "Attach to external", "AttachToExternal"},
    {27, "Rollback file", "RollbackFile"},
    {28, "Rollback promote", "RollbackPromote"},
    {29, "Rollback rebase", "RollbackRebase"},
    {30, "Rollback changes", "RollbackChanges"},
    {31, "(all code review)", "AllCodeReview"},
    {32, "Code review status changed", "CodeReviewStatusChanged"},
    {33, "Create code review", "CreateCodeReview"},
    {34, "Modify code review", "ModifyCodeReview"},
    {42, "Add file to code review", "AddFileToCodeReview"},
    {43, "Remove file from code review", "RemoveFileFromCodeReview"},
    {35, "Start code review", "StartCodeReview"},
    {36, "Approve code review", "ApproveCodeReview"},
    {37, "Reject code review", "RejectCodeReview"},
    {38, "Terminate code review", "TerminateCodeReview"},
    {39, "Code review awaiting review", "CodeReviewAwaitingReview"},
    {40, "(all code review file)", "AllCodeReviewFile"},
    {41, "Code review file status changed", "CodeReviewFileStatusChanged"},
    {44, "Add versions to code review file", "AddVersionsToCodeReviewFile"},
    {45, "Complete file review", "CompleteFileReview"},
    {46, "Resume file review", "ResumeFileReview"},
    {47, "Add code review comment", "AddCodeReviewComment"},
    {48, "Edit code review comment", "EditCodeReviewComment"},
    {49, "Delete code review comment", "DeleteCodeReviewComment"},
    {50, "Move code review comment", "MoveCodeReviewComment"},
};

// Scans by id because the rows stand in display order: id 21 follows 5 and 51 follows 13, so an id
// cannot serve as an index. Null for an id with no row.
const EventRow* FindEvent(int16_t id) {
    for (const EventRow& r : kEvents)
        if (r.id == id) return &r;
    return nullptr;
}

bool In(int16_t event, std::initializer_list<int> ids) {
    for (int id : ids)
        if (event == id) return true;
    return false;
}

// Both ends belong to the range.
bool InRange(int16_t event, int from, int to) { return event >= from && event <= to; }

// What each umbrella event covers.
constexpr uint64_t kCoverAll = 0x800007BFFFEFFull;
// In these masks bit n stands for event id n, and each mask holds its own umbrella's bit as well
// as bit 0 or the umbrella's members.
constexpr uint64_t kCoverVersionUpdated = 0x38800BC3ull;
// Worked out: 0x201D has bits 0, 2, 3, 4 and 13, that is "(all)", the umbrella "(new file)"
// itself, Add, Add from branch and Share created.
constexpr uint64_t kCoverNewFile = 0x201Dull;
// Has no bit 0, so code review triggers and the "(all)" file umbrella do not answer for each
// other.
constexpr uint64_t kCoverCodeReview = 0xFE80000000ull;
constexpr uint64_t kCoverCodeReviewFile = 0x7FD0000000000ull;

// The mask with just bit n, or 0 outside 0 to 63, where the shift itself would be undefined.
uint64_t Bit(int n) { return n >= 0 && n < 64 ? (1ull << n) : 0; }

// Appends clones to the target and then empties the source, whose list object stays with the
// caller. What the target already held is kept.
void MoveRules(CMOXRuleList* from, CMOXRuleList& to) {
    // Moving a list onto itself must stop here: every clone added would raise the count the loop
    // runs to, so it would not end.
    if (from == nullptr || from == &to) return;
    for (uint32_t i = 1; i <= from->GetCount(); ++i)
        if (const CMOXRule* r = from->FetchRuleAt(i)) to.AddRule(r->Clone());
    // Comes after the loop because it deletes the originals that were being cloned.
    from->EmptyListAndDeleteContents();
}

}  // namespace

// The bound comes from kTriggerWhenCount, so raising that count without adding a text leaves a
// null pointer at the end.
const char* const gTriggerWhenToString[kTriggerWhenCount] = {
    "on every file event",
    "on every [code review] event",
    "on an [event]",
    "when the file version is updated",
    "when the file is created",
    "when a changelist is committed",
    "when resulting file state [is in list] [state]",
    "when resulting [code review] status [is in list] [status]",
    "when code review is awaiting review (nightly)",
    "when [label event]",
};

// The row order matters as much as the ids, since the masks below count rows. Ids and positions
// agree only up to 13: id 33 stands at position 14 and id 14 at position 15. A row put in the
// middle shifts every later bit, so the four masks must then change too.
const MOXTriggerFieldCode gTriggerFieldCodeToStringList[kTriggerFieldCodeCount] = {
    {0, "TMOX_TRIGGERDESC", "%TMOX_TRIGGERDESC%", "%TMOX_TRIGGERDESC% - Trigger description"},
    {1, "TMOX_EVENT", "%TMOX_EVENT%", "%TMOX_EVENT% - Event that fired the trigger"},
    {2, "TMOX_BEFOREAFTER", "%TMOX_BEFOREAFTER%", "%TMOX_BEFOREAFTER% - The trigger fired before or after the event"},
    {3, "TMOX_DATE", "%TMOX_DATE%", "%TMOX_DATE% - The date"},
    {4, "TMOX_TIME", "%TMOX_TIME%", "%TMOX_TIME% - The time"},
    {5, "TMOX_USER", "%TMOX_USER%", "%TMOX_USER% - The user that caused event to occur"},
    {6, "TMOX_CLIENTIP", "%TMOX_CLIENTIP%", "%TMOX_CLIENTIP% - The IP address of the user"},
    {7, "TMOX_CLIENTMACHINE", "%TMOX_CLIENTMACHINE%", "%TMOX_CLIENTMACHINE% - The machine name of the user"},
    {8, "TMOX_MAINLINE", "%TMOX_MAINLINE%", "%TMOX_MAINLINE% - The mainline branch"},
    {9, "TMOX_BRANCH", "%TMOX_BRANCH%", "%TMOX_BRANCH% - The branch"},
    {10, "TMOX_BRANCHTYPE", "%TMOX_BRANCHTYPE%", "%TMOX_BRANCHTYPE% - The type of branch"},
    {11, "TMOX_REPOSITORY", "%TMOX_REPOSITORY%", "%TMOX_REPOSITORY% - The repository of the file"},
    {12, "TMOX_FILE", "%TMOX_FILE%", "%TMOX_FILE% - The file"},
    {13, "TMOX_FILEVERSION", "%TMOX_FILEVERSION%", "%TMOX_FILEVERSION% - The version of the file"},
    {33, "TMOX_FILELINK", "%TMOX_FILELINK%", "%TMOX_FILELINK% - A link to the file in Tavrin MOX"},
    {14, "TMOX_LOCALFILE", "%TMOX_LOCALFILE%", "%TMOX_LOCALFILE% - The local file"},
    {15, "TMOX_COMMENT", "%TMOX_COMMENT%", "%TMOX_COMMENT% - Comments made on the event"},
    {16, "TMOX_SOURCEBRANCH", "%TMOX_SOURCEBRANCH%", "%TMOX_SOURCEBRANCH% - The source branch"},
    {17, "TMOX_ISSUENUMBER", "%TMOX_ISSUENUMBER%", "%TMOX_ISSUENUMBER% - The Pelcor ALM %DFLS_L% number"},
    {18, "TMOX_TESTCASENUMBER", "%TMOX_TESTCASENUMBER%", "%TMOX_TESTCASENUMBER% - The Pelcor ALM %TCLS_L% number"},
    {19, "TMOX_REQUIREMENTNUMBER", "%TMOX_REQUIREMENTNUMBER%", "%TMOX_REQUIREMENTNUMBER% - The Pelcor ALM %RQLS_L% number"},
    {20, "TMOX_SHAREREPOSITORY", "%TMOX_SHAREREPOSITORY%", "%TMOX_SHAREREPOSITORY% - The source repository for the share"},
    {21, "TMOX_SOURCEREPOSITORY", "%TMOX_SOURCEREPOSITORY%", "%TMOX_SOURCEREPOSITORY% - The source repository for move/share"},
    {22, "TMOX_DESTINATIONREPOSITORY", "%TMOX_DESTINATIONREPOSITORY%", "%TMOX_DESTINATIONREPOSITORY% - The destination repository for move/share"},
    {23, "TMOX_OLDFILENAME", "%TMOX_OLDFILENAME%", "%TMOX_OLDFILENAME% - The file's original name"},
    {24, "TMOX_PERMREMOVE", "%TMOX_PERMREMOVE%", "%TMOX_PERMREMOVE% - The file was permanently removed"},
    {25, "TMOX_NUMFILES", "%TMOX_NUMFILES%", "%TMOX_NUMFILES% - The number of files for this event"},
    {26, "TMOX_FILELIST", "%TMOX_FILELIST%", "%TMOX_FILELIST% - A list of files for this event"},
    {27, "TMOX_LABEL", "%TMOX_LABEL%", "%TMOX_LABEL% - The label name created on the file"},
    {28, "TMOX_CHANGELISTNAME", "%TMOX_CHANGELISTNAME%", "%TMOX_CHANGELISTNAME% - The name of the changelist that the file was committed as part of"},
    {29, "TMOX_CHANGELISTID", "%TMOX_CHANGELISTID%", "%TMOX_CHANGELISTID% - The ID # of the changelist that the file was committed as part of"},
    {34, "TMOX_EXTERNALATTACHMENTID", "%TMOX_EXTERNALATTACHMENTID%", "%TMOX_EXTERNALATTACHMENTID% - The ID of the external attachment"},
    {35, "TMOX_EXTERNALATTACHMENTCONNECTION", "%TMOX_EXTERNALATTACHMENTCONNECTION%", "%TMOX_EXTERNALATTACHMENTCONNECTION% - The connection name for the external attachment"},
    {36, "TMOX_EXTERNALATTACHMENTPROVIDER", "%TMOX_EXTERNALATTACHMENTPROVIDER%", "%TMOX_EXTERNALATTACHMENTPROVIDER% - The name of the external issue provider"},
    {37, "TMOX_REVIEWNAME", "%TMOX_REVIEWNAME%", "%TMOX_REVIEWNAME% - The name of the code review"},
    {38, "TMOX_AUTHORLIST", "%TMOX_AUTHORLIST%", "%TMOX_AUTHORLIST% - The authors for the code review"},
    {39, "TMOX_REVIEWERLIST", "%TMOX_REVIEWERLIST%", "%TMOX_REVIEWERLIST% - The reviewers for the code review"},
    {40, "TMOX_DUEDATE", "%TMOX_DUEDATE%", "%TMOX_DUEDATE% - The due date for the code review"},
    {41, "TMOX_REVIEWSTATUS", "%TMOX_REVIEWSTATUS%", "%TMOX_REVIEWSTATUS% - The status of the code review"},
    {42, "TMOX_NOTES", "%TMOX_NOTES%", "%TMOX_NOTES% - The notes for the code review"},
    {43, "TMOX_REVIEWFILESTATUS", "%TMOX_REVIEWFILESTATUS%", "%TMOX_REVIEWFILESTATUS% - The status of the code review file"},
    {44, "TMOX_VERSIONS", "%TMOX_VERSIONS%", "%TMOX_VERSIONS% - The versions under review for the code review file"},
    {45, "TMOX_AWAITINGREVIEWBY", "%TMOX_AWAITINGREVIEWBY%", "%TMOX_AWAITINGREVIEWBY% - The reviewers that still need to review the code review file"},
    {46, "TMOX_CODEREVIEWLINK", "%TMOX_CODEREVIEWLINK%", "%TMOX_CODEREVIEWLINK% - A link to the code review in Tavrin MOX"},
};

namespace {

// Where each code may stand, by table position (bit p: the row at p): the
// body of a file event's e-mail, the codes its per-file list adds, and the
// same for code review events.
constexpr uint64_t kBodyFileMask = 0x3E4E207FFull;
// Holds only what the list adds to the body mask. For instance TMOX_FILELINK, id 33 at position
// 14, has its bit here and not in the body mask, so it may stand in the per-file list but not in
// the body.
constexpr uint64_t kListFileMask = 0x131D7800ull;
constexpr uint64_t kBodyReviewMask = 0x8FC000001FFull;
constexpr uint64_t kListReviewMask = 0x70000005A00ull;

// The table position of the id, or -1.
int FieldCodePosition(int16_t id) {
    // Goes through the whole declared count, so each of those rows needs a real id; a row left
    // zeroed would carry id 0, already taken by the first row.
    for (int p = 0; p < kTriggerFieldCodeCount; ++p)
        if (gTriggerFieldCodeToStringList[p].id == id) return p;
    return -1;
}

}  // namespace

CMOXTrigger::CMOXTrigger() = default;

CMOXTrigger::~CMOXTrigger() = default;

// The order and widths here are the wire format and must match ReadMembersFromReqBuffer step by
// step. CopyFrom uses the same path, so a new member has to be added to both methods or copies
// will lose it as well.
bool CMOXTrigger::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_name;
    buffer += static_cast<unsigned int>(m_branchID);
    buffer += m_repositoryPath;
    buffer += static_cast<unsigned char>(m_recursive);
    buffer += static_cast<unsigned char>(m_afterEvent);
    // Sent as a 16-bit value; the reader takes it into a local short before storing it.
    buffer += static_cast<short>(m_eventID);
    buffer += static_cast<unsigned char>(m_enabled);
    buffer += static_cast<unsigned char>(m_runOnce);
    buffer += static_cast<unsigned char>(m_changelistCommit);
    m_preconditions.WriteToReqBuffer(buffer);
    m_triggerWhen.WriteToReqBuffer(buffer);
    m_actions.WriteToReqBuffer(buffer);
    // True whatever the calls above returned.
    return true;
}

// Replaces the trigger's content. On false the object may be partly filled: the lists were emptied
// first and the plain members read so far have already been overwritten.
bool CMOXTrigger::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyAllListsAndDeleteContents();
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    // The read stands left of && so that it runs even after an earlier failure, while ok still
    // remembers that failure.
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(&m_branchID) && ok;
    ok = buffer.GetDetail(m_repositoryPath) && ok;
    ok = buffer.GetDetail(&m_recursive) && ok;
    ok = buffer.GetDetail(&m_afterEvent) && ok;
    short event = 0;
    ok = buffer.GetDetail(&event) && ok;
    m_eventID = event;
    ok = buffer.GetDetail(&m_enabled) && ok;
    ok = buffer.GetDetail(&m_runOnce) && ok;
    ok = buffer.GetDetail(&m_changelistCommit) && ok;
    // Here ok comes first, the other way round: a list is not read once anything before it has
    // failed, since its count would come from the wrong place in the buffer.
    ok = ok && m_preconditions.ReadFromReqBuffer(buffer);
    ok = ok && m_triggerWhen.ReadFromReqBuffer(buffer);
    ok = ok && m_actions.ReadFromReqBuffer(buffer);
    return ok;
}

// Copies by writing the other trigger to a scratch buffer and reading it back, so the rules and
// actions become separate objects and only what is on the wire is carried over.
void CMOXTrigger::CopyFrom(const CMOXTrigger& other) {
    if (&other == this) return;
    CZQReqBuffer scratch;
    other.WriteMembersToReqBuffer(scratch);
    // Writing leaves the cursor elsewhere; the members begin right after the header, so reading
    // has to start there.
    scratch.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadMembersFromReqBuffer(scratch);
}

// The caller owns the new trigger.
CMOXTrigger* CMOXTrigger::Clone() const {
    auto* copy = new CMOXTrigger();
    copy->CopyFrom(*this);
    return copy;
}

const char* CMOXTrigger::GetEventNameGUIForEventEnum(int16_t event) {
    const EventRow* r = FindEvent(event);
    return r ? r->display : nullptr;
}

const char* CMOXTrigger::GetEventInternalNameForEventEnum(int16_t event) {
    const EventRow* r = FindEvent(event);
    return r ? r->internal : nullptr;
}

// Returns 0 both for "(all)" and for a name found in no row, so the result alone does not tell the
// two apart.
int16_t CMOXTrigger::GetEventEnumForGUIEventName(const CZQString& name) {
    for (const EventRow& r : kEvents)
        if (name.Compare(r.display, true) == 0) return r.id;
    return 0;
}

// Stores the id found and returns it; an unknown name therefore sets event 0.
int16_t CMOXTrigger::SetEventByGUIName(const CZQString& name) { return m_eventID = GetEventEnumForGUIEventName(name); }

// The umbrellas 1 and 2, event 15 (commit changelist) and event 25 (move repository) are not file
// events here. Id 51 is named singly because it lies beyond the code review ranges 31 to 39 and 40
// to 50.
bool CMOXTrigger::IsFileEventType(int16_t e) {
    return e == 0 || InRange(e, 3, 14) || InRange(e, 16, 24) || InRange(e, 26, 30) || e == 51;
}

bool CMOXTrigger::IsVersionUpdatedEventType(int16_t e) { return In(e, {1, 6, 7, 8, 9, 11, 23, 27, 28, 29, 30}); }

bool CMOXTrigger::IsNewFileEventType(int16_t e) { return In(e, {2, 3, 4, 13}); }

bool CMOXTrigger::IsCodeReviewEventType(int16_t e) { return InRange(e, 31, 39); }

bool CMOXTrigger::IsCodeReviewFileEventType(int16_t e) { return InRange(e, 40, 50); }

// Events 35 (start code review) and 45 (complete file review) appear both here and in the file
// status test below, so one event can count as both kinds of change.
bool CMOXTrigger::DoesEventChangeReviewStatus(int16_t e) { return In(e, {32, 35, 36, 37, 38, 45}); }

bool CMOXTrigger::DoesEventChangeReviewFileStatus(int16_t e) { return In(e, {35, 41, 45, 46}); }

// Adds to the present preconditions instead of replacing them, and leaves the passed list empty.
// Null changes nothing.
void CMOXTrigger::SetPreConditionRules(CMOXRuleList* rules) { MoveRules(rules, m_preconditions); }

void CMOXTrigger::SetTriggerWhenRules(CMOXRuleList* rules) { MoveRules(rules, m_triggerWhen); }

void CMOXTrigger::SetActionList(CMOXTriggerActionList* actions) {
    if (actions != nullptr) actions->MoveAllTo(m_actions);
}

// The list takes the rule over and deletes it when emptied, so the caller must not delete it
// afterwards. Null is ignored.
void CMOXTrigger::AddPreConditionRule(CMOXRule* rule) {
    if (rule) m_preconditions.AddRule(rule);
}

void CMOXTrigger::AddTriggerWhenRule(CMOXRule* rule) {
    if (rule) m_triggerWhen.AddRule(rule);
}

void CMOXTrigger::AddAction(CMOXTriggerAction* action) { m_actions.AddTriggerAction(action); }

void CMOXTrigger::AddActionInSequence(CMOXTriggerAction* action) { m_actions.AddTriggerActionInSequence(action); }

void CMOXTrigger::EmptyAllListsAndDeleteContents() {
    m_preconditions.EmptyListAndDeleteContents();
    m_triggerWhen.EmptyListAndDeleteContents();
    m_actions.EmptyListAndDeleteContents();
}

// Sums over every e-mail action. List positions run from 1 to GetCount() throughout, and the cast
// gives null for other kinds of action, which are skipped.
uint32_t CMOXTrigger::GetEmailRecipientCount() const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= m_actions.GetCount(); ++i)
        if (auto* e = dynamic_cast<const CMOXTriggerEmailAction*>(m_actions.FetchTriggerActionAt(i)))
            n += e->GetEmailRecipientCount();
    return n;
}

namespace {
// Reads the type of each entry without a null test, so it relies on the action list holding no
// null entries.
bool HasType(const CMOXTriggerActionList& actions, int32_t type) {
    for (uint32_t i = 1; i <= actions.GetCount(); ++i)
        if (actions.FetchTriggerActionAt(i)->GetType() == type) return true;
    return false;
}
}  // namespace

bool CMOXTrigger::HasEmailAction() const { return HasType(m_actions, CMOXTriggerAction::kEmail); }

bool CMOXTrigger::HasDenyAction() const { return HasType(m_actions, CMOXTriggerAction::kDeny); }

bool CMOXTrigger::GetIsRunScript() const { return HasType(m_actions, CMOXTriggerAction::kScript); }

// Counts without removing. Each action is handed this trigger to judge itself against, so the
// number can change when the trigger does.
uint32_t CMOXTrigger::GetValidActionCount() const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= m_actions.GetCount(); ++i)
        if (m_actions.FetchTriggerActionAt(i)->IsActionValidForTrigger(this)) ++n;
    return n;
}

// Applies the first comment action only. With the comment "abc" and the action text "x", the
// result is "x" when m_set is on and "abcx" when it is off.
void CMOXTrigger::PerformCommentChange(CZQString& comment) const {
    for (uint32_t i = 1; i <= m_actions.GetCount(); ++i)
        if (auto* c = dynamic_cast<const CMOXTriggerCommentAction*>(m_actions.FetchTriggerActionAt(i))) {
            if (c->m_set)
                comment = c->m_text;
            else
                comment.Append(c->m_text);
            // Ends the search, so later comment actions have no effect.
            return;
        }
}

void CMOXTrigger::RemoveAndDeleteInvalidActions() {
    // Runs from the end so that a removal shifts only entries already visited. The unsigned index
    // stops at 0, and an empty list never enters the loop.
    for (uint32_t i = m_actions.GetCount(); i >= 1; --i) {
        CMOXTriggerAction* a = m_actions.FetchTriggerActionAtNonConst(i);
        if (!a->IsActionValidForTrigger(this)) m_actions.RemoveAndDeleteAction(a);
    }
}

// Drops the rules that do not suit the kind of trigger, so the result depends on the event set at
// the time of the call.
void CMOXTrigger::RemoveAndDeleteInvalidPreconditions() {
    const bool review = GetIsCodeReviewTrigger() || GetIsCodeReviewFileTrigger();
    for (uint32_t i = m_preconditions.GetCount(); i >= 1; --i) {
        CMOXRule* r = m_preconditions.FetchRuleAtNonConst(i);
        if (r == nullptr) continue;
        // Repository event triggers lose rules on fields 4, 11 and 1000 upwards; other triggers
        // lose rules on field 23. A rule on field 1000 is thus dropped in the first case, while in
        // the second its category decides.
        bool remove = GetIsRepoEventTrigger() ? (r->m_fieldID == 4 || r->m_fieldID == 11 || r->m_fieldID >= 1000)
                                              : r->m_fieldID == 23;
        // Categories 5 and 6 stay only with code review and code review file triggers, whatever
        // the field test said.
        remove = remove || (!review && (r->m_category == 5 || r->m_category == 6));
        if (remove) m_preconditions.RemoveAndDeleteRule(r);
    }
}

// Removes single recipients first, and then an action that has none left.
void CMOXTrigger::RemoveAndDeleteInvalidEmailActions() {
    if (!HasEmailAction()) return;
    for (uint32_t i = m_actions.GetCount(); i >= 1; --i) {
        auto* e = dynamic_cast<CMOXTriggerEmailAction*>(m_actions.FetchTriggerActionAtNonConst(i));
        if (e == nullptr || e->GetEmailRecipientList() == nullptr) continue;
        // The accessor hands out a const list, but the recipients have to be removed in place.
        auto* list = const_cast<CMOXMailRecipientList*>(e->GetEmailRecipientList());
        for (uint32_t j = list->GetCount(); j >= 1; --j) {
            CMOXMailRecipient* r = list->GetRecipientAt(j);
            if (r == nullptr) continue;
            // Each extra member acts as a yes/no mark here, non-zero meaning that kind of
            // recipient. One with all three at zero is kept for every trigger.
            const bool byField = r->m_extraID != 0, lastUser = r->m_extraValue != 0, reviewer = r->m_extraCode != 0;
            bool remove = false;
            // Repository events drop all three kinds, code review events keep only the reviewer
            // kind of them, code review file events keep all, and the remaining triggers drop just
            // the reviewer kind.
            if (GetIsRepoEventTrigger())
                remove = byField || lastUser || reviewer;
            else if (GetIsCodeReviewTrigger())
                remove = byField || lastUser;
            else if (!GetIsCodeReviewFileTrigger())
                remove = reviewer;
            if (remove) {
                // Takes one entry out at position j. This only unlinks the recipient, which is why
                // it is deleted separately on the next step.
                list->RemoveItemsAt(1, j);
                delete r;
            }
        }
        // Also true for an action whose recipient list was empty from the start. After the removal
        // the action is gone, and the loop goes on to a lower position without touching it.
        if (list->GetCount() == 0) {
            CMOXTriggerAction* a = e;
            m_actions.RemoveAndDeleteAction(a);
        }
    }
}

// ---------------------------------------------------------------------------

CMOXTriggerList::CMOXTriggerList() = default;

// The list owns its triggers, so pointers obtained from it die with it.
CMOXTriggerList::~CMOXTriggerList() { EmptyListAndDeleteContents(); }

// Replaces the list; on any false return it is left empty, never half read.
bool CMOXTriggerList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    // The count comes from the buffer, so it is checked against the smallest size a trigger can
    // have before any space is reserved for it.
    if (!buffer.GetDetail(&count) || !ZQCountFits(count, CMOXTrigger::kMinWireSize, buffer)) return false;
    EnsureSpaceForAdditionalItems(count);
    for (unsigned int i = 0; i < count; ++i) {
        // Owned before the read: a strict buffer throws from inside it.
        std::unique_ptr<CMOXTrigger> t(new CMOXTrigger());
        // Each trigger must be complete before it joins the list. One failure discards those read
        // earlier too, as the position of the next trigger is no longer known.
        if (!t->ReadMembersFromReqBuffer(buffer)) {
            EmptyListAndDeleteContents();
            return false;
        }
        // From here the list owns the trigger; without the release it would be deleted twice.
        AddTrigger(t.release());
    }
    return true;
}

bool CMOXTriggerList::AddTrigger(CMOXTrigger* trigger) {
    if (trigger == nullptr) return false;
    // The list stores base class pointers and takes the address of one, so the conversion needs a
    // variable of its own; the address of the parameter would have the wrong type.
    CItemWithDBRecordId* item = trigger;
    return AddItem(&item) != 0;
}

// Gives the trigger one more than the largest id in the list, overwriting the id it had. Ids 3 and
// 7 lead to 8, an empty list to 1, and gaps are not filled.
bool CMOXTriggerList::AddTriggerAndSetRecordID(CMOXTrigger* trigger) {
    if (trigger == nullptr) return false;
    uint32_t largest = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXTrigger* t = FetchTriggerAt(i))
            if (t->GetDBRecordID() > largest) largest = t->GetDBRecordID();
    trigger->SetDBRecordID(largest + 1);
    return AddTrigger(trigger);
}

// The trigger stays owned by the list. With duplicate ids the first one wins.
CMOXTrigger* CMOXTriggerList::FindTriggerWithID(uint32_t id) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (CMOXTrigger* t = FetchTriggerAt(i))
            if (t->GetDBRecordID() == id) return t;
    return nullptr;
}

void CMOXTriggerList::CopyFrom(const CMOXTriggerList& other) {
    // Needed because the next step would otherwise delete the very triggers about to be cloned.
    if (&other == this) return;
    EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= other.GetCount(); ++i)
        if (const CMOXTrigger* t = other.FetchTriggerAt(i)) AddTrigger(t->Clone());
}

CMOXTriggerList* CMOXTriggerList::Clone() const {
    auto* copy = new CMOXTriggerList();
    copy->CopyFrom(*this);
    return copy;
}

// Puts each trigger in exactly one group. A trigger that fires before the event counts there even
// with an e-mail action, and disabled triggers are counted as well.
void CMOXTriggerList::GetVariousTriggerNumbers(uint32_t& before, uint32_t& afterWithEmail, uint32_t& afterOther) const {
    before = afterWithEmail = afterOther = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXTrigger* t = FetchTriggerAt(i);
        if (t == nullptr) continue;
        if (!t->m_afterEvent)
            ++before;
        else if (t->HasEmailAction())
            ++afterWithEmail;
        else
            ++afterOther;
    }
}

// ---------------------------------------------------------------------------

CMOXTriggerQuickCheck::~CMOXTriggerQuickCheck() = default;

// Rebuilds both masks from the enabled triggers. The masks keep no link to the list, so later
// edits to it do not show until this runs again.
void CMOXTriggerQuickCheck::UpdateCheckWithNewTriggerList(const CMOXTriggerList& list) {
    ClearChecks();
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXTrigger* t = list.FetchTriggerAt(i);
        if (t == nullptr || !t->m_enabled) continue;
        const int e = t->m_eventID;
        uint64_t value = 0;
        // An umbrella trigger sets the bits of the events it covers, so a question about a single
        // event finds it.
        switch (e) {
            case 0:
                value = kCoverAll;
                break;
            case 1:
                value = kCoverVersionUpdated;
                break;
            case 2:
                value = kCoverNewFile;
                break;
            case 31:
                value = kCoverCodeReview;
                break;
            case 40:
                value = kCoverCodeReviewFile;
                break;
            default: {
                // The other direction: a single event also marks the umbrellas that cover it. For
                // event 3 (Add) the value is bit 3, plus bit 0 from "(all)" and bit 2 from "(new
                // file)", 0xD in total.
                const uint64_t b = Bit(e);
                value = b;
                if (kCoverAll & b) value |= Bit(0);
                if (kCoverVersionUpdated & b) value |= Bit(1);
                if (kCoverNewFile & b) value |= Bit(2);
                if (kCoverCodeReview & b) value |= Bit(31);
                if (kCoverCodeReviewFile & b) value |= Bit(40);
            }
        }
        (t->m_afterEvent ? m_after : m_before) |= value;
    }
}

bool CMOXTriggerQuickCheck::TriggerExistsForEvent(bool after, int16_t event) const {
    // A set bit says that at least one enabled trigger matches, not which one; finding it still
    // takes the list.
    const uint64_t mask = after ? m_after : m_before;
    // The unsigned cast and the remainder keep the shift between 0 and 63, so an id outside that
    // range shares a bit with one inside: 64 reads bit 0.
    return (mask >> (static_cast<uint16_t>(event) % 64)) & 1u;
}

// ---------------------------------------------------------------------------
// field codes

CZQString& CMOXTrigger::GetFieldCodeForEnum(int16_t id, CZQString& out) {
    // An unknown id leaves out as it was, so the caller should set a fallback beforehand. The two
    // methods after this one do the same.
    const int p = FieldCodePosition(id);
    if (p >= 0) out = CZQString(gTriggerFieldCodeToStringList[p].code);
    return out;
}

CZQString& CMOXTrigger::GetFieldCodeEnvNameForEnum(int16_t id, CZQString& out) {
    const int p = FieldCodePosition(id);
    if (p >= 0) out = CZQString(gTriggerFieldCodeToStringList[p].envName);
    return out;
}

CZQString& CMOXTrigger::GetFieldCodeDescriptionForEnum(int16_t id, CZQString& out) {
    const int p = FieldCodePosition(id);
    if (p >= 0) out = CZQString(gTriggerFieldCodeToStringList[p].description);
    return out;
}

bool CMOXTrigger::GetCanFieldCodeBeUsedInBodyForEnum(int16_t id, bool codeReview) {
    const int p = FieldCodePosition(id);
    // The shift binds tighter than &, so this tests bit p of the chosen mask. Testing p first
    // keeps -1 out of the shift.
    return p >= 0 && ((codeReview ? kBodyReviewMask : kBodyFileMask) >> p & 1u) != 0;
}

bool CMOXTrigger::GetCanFieldCodeBeUsedInFileListForEnum(int16_t id, bool codeReview) {
    const int p = FieldCodePosition(id);
    // The per-file list allows everything the body does plus its own additions, hence the two
    // masks joined. Id 16 at position 17 comes from the body mask, id 33 at position 14 from the
    // list mask.
    const uint64_t mask = codeReview ? (kBodyReviewMask | kListReviewMask) : (kBodyFileMask | kListFileMask);
    return p >= 0 && (mask >> p & 1u) != 0;
}

// ---------------------------------------------------------------------------
// deleted custom fields

bool CMOXTrigger::GetDoTriggerPreConditionsContainDeletedCustomFields(const CMOXCustomFieldList* definitions) const {
    // Null definitions give false, meaning nothing could be checked, and an empty list is not
    // searched. The when-rules and the actions are handled alike.
    return definitions && m_preconditions.GetCount() > 0 &&
           m_preconditions.GetDoesRuleListContainDeletedCustomFields(definitions);
}

bool CMOXTrigger::GetDoesTriggerWhenContainDeletedCustomFields(const CMOXCustomFieldList* definitions) const {
    return definitions && m_triggerWhen.GetCount() > 0 &&
           m_triggerWhen.GetDoesRuleListContainDeletedCustomFields(definitions);
}

bool CMOXTrigger::GetDoTriggerActionsContainDeletedCustomFields(const CMOXCustomFieldList* definitions) const {
    return definitions && m_actions.GetCount() > 0 && m_actions.GetDoesActionListContainDeletedCustomFields(definitions);
}

bool CMOXTrigger::GetDoesTriggerContainDeletedCustomFields(const CMOXCustomFieldList* definitions) const {
    // Stops at the first part that has such a field.
    return GetDoTriggerPreConditionsContainDeletedCustomFields(definitions) ||
           GetDoesTriggerWhenContainDeletedCustomFields(definitions) ||
           GetDoTriggerActionsContainDeletedCustomFields(definitions);
}
