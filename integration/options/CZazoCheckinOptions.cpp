#include "integration/options/CZazoCheckinOptions.h"

#include "records/CMOXDialogDefaults.h"

using D = CMOXDialogDefaults;

namespace {

// The stored texts of what becomes of the local file after a check-in.
constexpr const char* kGetAfterCheckIn = "Get file after check in";
constexpr const char* kKeepCheckedOut = "Keep checked out";
constexpr const char* kRemoveLocalCopy = "Remove local copy";

// The local file codes of the advanced string.
enum : int32_t { kAdvancedGet = 1, kAdvancedKeepCheckedOut = 2, kAdvancedRemoveLocal = 4 };

}  // namespace

CZazoCheckinOptions::CZazoCheckinOptions(const CZQString& text) : CZazoActionOptions(kEventOptionsCheckIn, text) {
    FromString(text);
}

CZazoCheckinOptions::CZazoCheckinOptions(const CZQString& text, bool advancedJava)
    : CZazoActionOptions(kEventOptionsCheckIn, text) {
    if (advancedJava) FromStringAdvancedJava(text);
    else FromString(text);
}

CZazoCheckinOptions::CZazoCheckinOptions(const CMOXDialogDefaults& defaults)
    : CZazoActionOptions(kEventOptionsCheckIn, defaults) {
    InitFromDefaults(defaults);
}

CZazoCheckinOptions::CZazoCheckinOptions(const CZazoCheckinOptions& other)
    : CZazoActionOptions(kEventOptionsCheckIn) {
    *this = other;
    // A copy is the same choice made again: what the user chose of the local
    // files, the state and the issue links goes with it.
    m_overwriteIfRemoved = other.m_overwriteIfRemoved;
    m_changeState = other.m_changeState;
    m_stateID = other.m_stateID;
    SetAttachActionList(other.m_attachActions);
    SetFixDefectActionList(other.m_fixActions);
    SetExternalIssueAttachmentList(other.m_externalAttachments);
}

CZazoCheckinOptions& CZazoCheckinOptions::operator=(const CZazoCheckinOptions& other) {
    if (&other == this) return *this;
    CZazoActionOptions::operator=(other);
    m_applyCommentToAll = other.m_applyCommentToAll;
    m_recursive = other.m_recursive;
    m_promptForIntegration = other.m_promptForIntegration;
    for (int i = 0; i < 3; ++i) m_answers[i] = other.m_answers[i];
    return *this;
}

CMOXCheckInEventOptions* CZazoCheckinOptions::GetCheckInOptions() const {
    return dynamic_cast<CMOXCheckInEventOptions*>(m_eventOptions.get());
}

bool CZazoCheckinOptions::IsValid() const { return GetCheckInOptions() != nullptr; }

void CZazoCheckinOptions::ResetInActionOptions() {
    m_answers[0] = true;
    m_answers[1] = true;
    m_answers[2] = false;
}

void CZazoCheckinOptions::SetAttachActionList(const CMOXAttachActionList& list) {
    if (&list == &m_attachActions) return;
    m_attachActions.EmptyListAndDeleteContents();
    m_attachActions.AddAttachActionListToList(list);
}

void CZazoCheckinOptions::SetFixDefectActionList(const CMOXFixDefectActionList& list) {
    if (&list == &m_fixActions) return;
    m_fixActions.EmptyListAndDeleteContents();
    m_fixActions.AddFixDefectActionListToList(list);
}

void CZazoCheckinOptions::SetExternalIssueAttachmentList(const CMOXExternalIssueAttachmentList& list) {
    if (&list == &m_externalAttachments) return;
    m_externalAttachments.EmptyListAndDeleteContents();
    m_externalAttachments.AddIssueAttachmentListToList(&list);
}

bool CZazoCheckinOptions::ToString(CZQString& text) const {
    CZazoActionOptions::ToString(text);
    const CMOXCheckInEventOptions* in = GetCheckInOptions();
    WriteBool(text, m_applyCommentToAll);
    WriteBool(text, m_recursive);
    WriteBool(text, in && !in->m_doNotGet);
    WriteBool(text, in && in->m_keepCheckedOut);
    WriteBool(text, in && in->m_removeLocalCopy);
    WriteBool(text, in ? in->m_updateLabelWithVersion : true);
    WriteBool(text, in && in->m_skipServerAutoMerge);
    WriteBool(text, in && in->m_updateVersionEvenIfUnchanged);
    WriteBool(text, in && in->m_makeWritable);
    WriteBool(text, m_promptForIntegration);
    WriteText(text, in ? in->GetComment() : CZQString());
    WriteText(text, in ? in->m_label : CZQString());
    WriteBool(text, m_useChangelist);
    WriteUInt(text, in ? in->m_codeReviewID : 0xFFFFFFFFu);
    return true;
}

bool CZazoCheckinOptions::FromString(const CZQString& text) {
    uint32_t pos = 0;
    if (!CZazoActionOptions::FromString(text, pos)) return false;
    CMOXCheckInEventOptions scratch;
    CMOXCheckInEventOptions* in = GetCheckInOptions();
    CMOXCheckInEventOptions& r = in ? *in : scratch;  // read, and dropped when the kind is another
    bool getLocalCopy = false;
    if (!ReadBool(text, pos, m_applyCommentToAll) || !ReadBool(text, pos, m_recursive) ||
        !ReadBool(text, pos, getLocalCopy))
        return false;
    r.m_doNotGet = !getLocalCopy;
    CZQString comment;
    if (!ReadBool(text, pos, r.m_keepCheckedOut) || !ReadBool(text, pos, r.m_removeLocalCopy) ||
        !ReadBool(text, pos, r.m_updateLabelWithVersion) || !ReadBool(text, pos, r.m_skipServerAutoMerge) ||
        !ReadBool(text, pos, r.m_updateVersionEvenIfUnchanged) || !ReadBool(text, pos, r.m_makeWritable) ||
        !ReadBool(text, pos, m_promptForIntegration) || !ReadText(text, pos, comment))
        return false;
    r.SetComment(comment);
    return ReadText(text, pos, r.m_label) && ReadBool(text, pos, m_useChangelist) &&
           ReadUInt(text, pos, r.m_codeReviewID);
}

bool CZazoCheckinOptions::FromStringAdvancedJava(const CZQString& text) {
    uint32_t pos = 0;
    CMOXCheckInEventOptions scratch;
    CMOXCheckInEventOptions* in = GetCheckInOptions();
    CMOXCheckInEventOptions& r = in ? *in : scratch;
    if (!ReadBool(text, pos, m_promptForIntegration) || !ReadBool(text, pos, r.m_updateLabelWithVersion) ||
        !ReadBool(text, pos, r.m_skipServerAutoMerge) || !ReadBool(text, pos, r.m_updateVersionEvenIfUnchanged) ||
        !ReadBool(text, pos, r.m_makeWritable) || !ReadBool(text, pos, m_overwriteIfRemoved) ||
        !ReadBool(text, pos, m_changeState))
        return false;
    if (m_changeState) {
        int32_t state = 0;
        if (!ReadInt(text, pos, state, -1)) return false;
        m_stateID = static_cast<uint32_t>(state);
    }
    if (!ReadBool(text, pos, m_useChangelist)) return false;
    if (m_useChangelist) {
        int32_t changelist = 0;
        if (!ReadInt(text, pos, changelist, -1)) return false;
        m_changelistID = static_cast<uint32_t>(changelist);
    }
    int32_t local = 0;
    if (!ReadBool(text, pos, m_showPendingChangelists) || !ReadInt(text, pos, local)) return false;
    r.m_doNotGet = local != kAdvancedGet && local != kAdvancedKeepCheckedOut;
    r.m_keepCheckedOut = local == kAdvancedKeepCheckedOut;
    r.m_removeLocalCopy = local == kAdvancedRemoveLocal;
    return ReadText(text, pos, r.m_label);
}

void CZazoCheckinOptions::InitFromDefaults(const CMOXDialogDefaults& defaults) {
    CZazoActionOptions::InitFromDefaults(defaults);
    m_applyCommentToAll = defaults.GetFlag(D::kCheckInApplyToAll);
    m_recursive = defaults.GetFlag(D::kCheckInRecursive);
    if (CMOXCheckInEventOptions* in = GetCheckInOptions()) {
        const CZQString& local = defaults.GetCheckInHandleLocal();
        in->m_doNotGet = !(local == kGetAfterCheckIn || local == kKeepCheckedOut);
        in->m_keepCheckedOut = local == kKeepCheckedOut;
        in->m_removeLocalCopy = local == kRemoveLocalCopy;
        in->m_updateLabelWithVersion = true;
        in->m_skipServerAutoMerge = defaults.GetFlag(D::kCheckInSkipAutoMerge);
        in->m_updateVersionEvenIfUnchanged = defaults.GetFlag(D::kCheckInAllowNull);
        in->m_makeWritable = defaults.GetFlag(D::kCheckInMakeWritable);
        m_promptForIntegration = defaults.GetFlag(D::kCheckInPromptForLink);
        in->SetComment(CZQString());
        in->m_label = "";
    }
    m_showPendingChangelists = defaults.GetFlag(D::kChangelistViewPending);
    m_useChangelist = defaults.GetFlag(D::kChangelistUse);
    ResetInActionOptions();
}
