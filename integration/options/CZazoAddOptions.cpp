#include "integration/options/CZazoAddOptions.h"

#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXDialogDefaults.h"
#include "records/MOX_Constants.h"

using D = CMOXDialogDefaults;

CZazoAddOptions::CZazoAddOptions(const CZQString& text) : CZazoActionOptions(kEventOptionsAdd, text) {
    FromString(text);
}

CZazoAddOptions::CZazoAddOptions(const CMOXDialogDefaults& defaults)
    : CZazoActionOptions(kEventOptionsAdd, defaults) {
    InitFromDefaults(defaults);
}

CZazoAddOptions& CZazoAddOptions::operator=(const CZazoAddOptions& other) {
    if (&other == this) return *this;
    CZazoActionOptions::operator=(other);
    m_recursive = other.m_recursive;
    m_askWhenExists = other.m_askWhenExists;
    m_askWhenDeletedExists = other.m_askWhenDeletedExists;
    m_promptForIntegration = other.m_promptForIntegration;
    return *this;
}

CMOXAddEventOptions* CZazoAddOptions::GetAddOptions() const {
    return dynamic_cast<CMOXAddEventOptions*>(m_eventOptions.get());
}

bool CZazoAddOptions::IsValid() const { return GetAddOptions() != nullptr; }

void CZazoAddOptions::ResetInActionOptions() {
    m_askWhenExists = true;
    m_askWhenDeletedExists = true;
}

bool CZazoAddOptions::ToString(CZQString& text) const {
    CZazoActionOptions::ToString(text);
    const CMOXAddEventOptions* add = GetAddOptions();
    WriteBool(text, add && !add->m_doNotGetAfterAdd);
    WriteBool(text, add && add->m_makeWritable);
    WriteBool(text, add && add->m_checkOutAfterAdd);
    WriteBool(text, add && add->m_exclusiveCheckOut);
    WriteBool(text, add && add->m_overwriteIfFoundRemoved);
    WriteBool(text, m_recursive);
    WriteInt(text, add ? add->m_fileType : 1);
    WriteText(text, add ? add->GetComment() : CZQString());
    WriteText(text, add ? add->GetCustomFieldValues().ToZAZOString() : CZQString());
    WriteUInt(text, add ? add->m_stateID : 0);
    WriteText(text, add ? add->m_label : CZQString());
    WriteBool(text, add && add->m_updateLabelWithVersion);
    WriteBool(text, m_promptForIntegration);
    WriteBool(text, m_useChangelist);
    WriteUInt(text, add ? add->m_codeReviewID : 0xFFFFFFFFu);
    return true;
}

bool CZazoAddOptions::FromString(const CZQString& text) {
    uint32_t pos = 0;
    if (!CZazoActionOptions::FromString(text, pos)) return false;
    CMOXAddEventOptions scratch;
    CMOXAddEventOptions* add = GetAddOptions();
    CMOXAddEventOptions& r = add ? *add : scratch;  // read, and dropped when the kind is another
    bool getAfterAdd = false;
    if (!ReadBool(text, pos, getAfterAdd)) return false;
    r.m_doNotGetAfterAdd = !getAfterAdd;
    if (!ReadBool(text, pos, r.m_makeWritable) || !ReadBool(text, pos, r.m_checkOutAfterAdd) ||
        !ReadBool(text, pos, r.m_exclusiveCheckOut) || !ReadBool(text, pos, r.m_overwriteIfFoundRemoved) ||
        !ReadBool(text, pos, m_recursive) || !ReadInt(text, pos, r.m_fileType))
        return false;
    CZQString comment, values;
    if (!ReadText(text, pos, comment)) return false;
    r.SetComment(comment);
    if (!ReadText(text, pos, values)) return false;
    CMOXCustomFieldValueList parsed;
    parsed.FromZAZOString(values);
    r.GetCustomFieldValues().CopyFrom(parsed);
    if (!ReadUInt(text, pos, r.m_stateID, 0) || !ReadText(text, pos, r.m_label) ||
        !ReadBool(text, pos, r.m_updateLabelWithVersion) || !ReadBool(text, pos, m_promptForIntegration) ||
        !ReadBool(text, pos, m_useChangelist) || !ReadUInt(text, pos, r.m_codeReviewID))
        return false;
    return true;
}

void CZazoAddOptions::InitFromDefaults(const CMOXDialogDefaults& defaults) {
    CZazoActionOptions::InitFromDefaults(defaults);
    m_recursive = defaults.GetFlag(D::kAddRecursive);
    if (CMOXAddEventOptions* add = GetAddOptions()) {
        add->m_doNotGetAfterAdd = !defaults.GetFlag(D::kAddGetAfterAdd);
        add->m_makeWritable = defaults.GetFlag(D::kAddMakeWritable);
        add->m_checkOutAfterAdd = defaults.GetFlag(D::kAddCheckoutAfterAdd);
        add->m_exclusiveCheckOut = defaults.GetFlag(D::kAddExclusiveCheckout);
        add->m_overwriteIfFoundRemoved = defaults.GetFlag(D::kAddOverwrite);
        m_promptForIntegration = defaults.GetFlag(D::kCheckInPromptForLink);
    }
    m_showPendingChangelists = defaults.GetFlag(D::kChangelistViewPending);
    m_useChangelist = defaults.GetFlag(D::kChangelistUse);
    ResetInActionOptions();
}

bool CZazoAddOptions::FromCheckinOptionString(CZQString& text) {
    CZQString rewritten;
    rewritten += static_cast<int>(GetKind());
    rewritten += g_cpszSeperator;
    CZQString before, after;
    rewritten += text.SplitStringAt(';', before, after) ? after : text;
    text = rewritten;

    uint32_t pos = 0;
    if (!CZazoActionOptions::FromString(text, pos)) return false;
    CMOXAddEventOptions scratch;
    CMOXAddEventOptions* add = GetAddOptions();
    CMOXAddEventOptions& r = add ? *add : scratch;
    bool unused = false, getLocalCopy = false;
    if (!ReadBool(text, pos, unused) || !ReadBool(text, pos, m_recursive) || !ReadBool(text, pos, getLocalCopy))
        return false;
    r.m_doNotGetAfterAdd = !getLocalCopy;
    if (!ReadBool(text, pos, r.m_checkOutAfterAdd)) return false;
    for (int field = 9; field <= 12; ++field)
        if (!ReadBool(text, pos, unused)) return false;
    CZQString comment;
    if (!ReadBool(text, pos, r.m_makeWritable) || !ReadBool(text, pos, m_promptForIntegration) ||
        !ReadText(text, pos, comment))
        return false;
    r.SetComment(comment);
    if (!ReadText(text, pos, r.m_label) || !ReadBool(text, pos, m_useChangelist) ||
        !ReadUInt(text, pos, r.m_codeReviewID))
        return false;
    return true;
}
