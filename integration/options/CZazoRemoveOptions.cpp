#include "integration/options/CZazoRemoveOptions.h"

CZazoRemoveOptions::CZazoRemoveOptions(const CZQString& text) : CZazoActionOptions(kEventOptionsRemove, text) {
    FromString(text);
}

CZazoRemoveOptions::CZazoRemoveOptions(const CMOXDialogDefaults& defaults)
    : CZazoActionOptions(kEventOptionsRemove, defaults) {
    InitFromDefaults(defaults);
}

CZazoRemoveOptions& CZazoRemoveOptions::operator=(const CZazoRemoveOptions& other) {
    if (&other == this) return *this;
    CZazoActionOptions::operator=(other);
    m_showErrors = other.m_showErrors;
    return *this;
}

CMOXRemoveEventOptions* CZazoRemoveOptions::GetRemoveOptions() const {
    return dynamic_cast<CMOXRemoveEventOptions*>(m_eventOptions.get());
}

bool CZazoRemoveOptions::IsValid() const { return GetRemoveOptions() != nullptr; }

void CZazoRemoveOptions::ResetInActionOptions() { m_showErrors = true; }

void CZazoRemoveOptions::InitFromDefaults(const CMOXDialogDefaults& defaults) {
    CZazoActionOptions::InitFromDefaults(defaults);
    ResetInActionOptions();
}

bool CZazoRemoveOptions::ToString(CZQString& text) const {
    CZazoActionOptions::ToString(text);
    const CMOXRemoveEventOptions* remove = GetRemoveOptions();
    WriteBool(text, remove && remove->m_destroy);
    WriteBool(text, remove && remove->m_forceRecursive);
    WriteText(text, remove ? remove->GetComment() : CZQString());
    WriteBool(text, m_useChangelist);
    return true;
}

bool CZazoRemoveOptions::FromString(const CZQString& text) {
    uint32_t pos = 0;
    if (!CZazoActionOptions::FromString(text, pos)) return false;
    CMOXRemoveEventOptions scratch;
    CMOXRemoveEventOptions* remove = GetRemoveOptions();
    CMOXRemoveEventOptions& r = remove ? *remove : scratch;
    CZQString comment;
    if (!ReadBool(text, pos, r.m_destroy) || !ReadBool(text, pos, r.m_forceRecursive) ||
        !ReadText(text, pos, comment))
        return false;
    r.SetComment(comment);
    return ReadBool(text, pos, m_useChangelist);
}
