#include "integration/options/CZazoCheckoutOptions.h"

#include "records/CMOXDialogDefaults.h"

using D = CMOXDialogDefaults;

CZazoCheckoutOptions::CZazoCheckoutOptions(const CZQString& text)
    : CZazoActionOptions(kEventOptionsCheckOut, text) {
    FromString(text);
    ResetInActionOptions();
}

CZazoCheckoutOptions::CZazoCheckoutOptions(const CMOXDialogDefaults& defaults)
    : CZazoActionOptions(kEventOptionsCheckOut, defaults) {
    InitFromDefaults(defaults);
}

CZazoCheckoutOptions& CZazoCheckoutOptions::operator=(const CZazoCheckoutOptions& other) {
    if (&other == this) return *this;
    CZazoActionOptions::operator=(other);
    for (int i = 0; i < 3; ++i) m_answers[i] = other.m_answers[i];
    m_writableFilesAnswer = other.m_writableFilesAnswer;
    return *this;
}

CMOXCheckOutEventOptions* CZazoCheckoutOptions::GetCheckOutOptions() const {
    return dynamic_cast<CMOXCheckOutEventOptions*>(m_eventOptions.get());
}

bool CZazoCheckoutOptions::IsValid() const { return GetCheckOutOptions() != nullptr; }

void CZazoCheckoutOptions::ResetInActionOptions() {
    for (bool& answer : m_answers) answer = true;
    const CMOXCheckOutEventOptions* out = GetCheckOutOptions();
    m_writableFilesAnswer = out ? out->m_writableFileOperation : 0;
}

bool CZazoCheckoutOptions::ToString(CZQString& text) const {
    CZazoActionOptions::ToString(text);
    const CMOXCheckOutEventOptions* out = GetCheckOutOptions();
    WriteBool(text, out && out->m_recursive);
    WriteBool(text, out && out->m_exclusive);
    WriteBool(text, out && out->m_forceFetch);
    WriteInt(text, out ? out->m_writableFileOperation : 0);
    WriteInt(text, out ? out->m_fileTimestamp : 0);
    WriteText(text, out ? out->GetComment() : CZQString());
    WriteBool(text, m_useChangelist);
    return true;
}

bool CZazoCheckoutOptions::FromString(const CZQString& text) {
    uint32_t pos = 0;
    if (!CZazoActionOptions::FromString(text, pos)) return false;
    CMOXCheckOutEventOptions scratch;
    CMOXCheckOutEventOptions* out = GetCheckOutOptions();
    CMOXCheckOutEventOptions& r = out ? *out : scratch;  // read, and dropped when the kind is another
    CZQString comment;
    if (!ReadBool(text, pos, r.m_recursive) || !ReadBool(text, pos, r.m_exclusive) ||
        !ReadBool(text, pos, r.m_forceFetch) || !ReadInt(text, pos, r.m_writableFileOperation))
        return false;
    if (!ReadInt(text, pos, r.m_fileTimestamp)) return false;
    if (!ReadText(text, pos, comment)) return false;
    r.SetComment(comment);
    return ReadBool(text, pos, m_useChangelist);
}

void CZazoCheckoutOptions::InitFromDefaults(const CMOXDialogDefaults& defaults) {
    CZazoActionOptions::InitFromDefaults(defaults);
    if (CMOXCheckOutEventOptions* out = GetCheckOutOptions()) {
        out->m_recursive = defaults.GetFlag(D::kCheckOutRecursive);
        out->m_exclusive = defaults.GetFlag(D::kCheckOutExclusive);
        out->m_forceFetch = defaults.GetFlag(D::kCheckOutForceFetch);
        out->m_writableFileOperation = defaults.GetValue(D::kCheckOutReplaceWritable);
        out->m_fileTimestamp = defaults.GetValue(D::kCheckOutFileTimestamp);
        out->SetComment(CZQString());
    }
    m_useChangelist = defaults.GetFlag(D::kChangelistUse);
    m_showPendingChangelists = defaults.GetFlag(D::kChangelistViewPending);
    ResetInActionOptions();
}
