#include "integration/options/CZazoUndoCheckoutOptions.h"

#include "records/CMOXDialogDefaults.h"

using D = CMOXDialogDefaults;

CZazoUndoCheckoutOptions::CZazoUndoCheckoutOptions(const CZQString& text)
    : CZazoActionOptions(kEventOptionsUndoCheckOut, text) {
    FromString(text);
}

CZazoUndoCheckoutOptions::CZazoUndoCheckoutOptions(const CMOXDialogDefaults& defaults)
    : CZazoActionOptions(kEventOptionsUndoCheckOut, defaults) {
    InitFromDefaults(defaults);
}

CZazoUndoCheckoutOptions& CZazoUndoCheckoutOptions::operator=(const CZazoUndoCheckoutOptions& other) {
    if (&other == this) return *this;
    CZazoActionOptions::operator=(other);
    m_answers[0] = other.m_answers[0];
    m_answers[1] = other.m_answers[1];
    m_localFileAnswer = other.m_localFileAnswer;
    return *this;
}

CMOXUndoCheckOutEventOptions* CZazoUndoCheckoutOptions::GetUndoCheckOutOptions() const {
    return dynamic_cast<CMOXUndoCheckOutEventOptions*>(m_eventOptions.get());
}

bool CZazoUndoCheckoutOptions::IsValid() const { return GetUndoCheckOutOptions() != nullptr; }

void CZazoUndoCheckoutOptions::ResetInActionOptions() {
    m_answers[0] = m_answers[1] = true;
    m_localFileAnswer = 0;
}

void CZazoUndoCheckoutOptions::InitFromDefaults(const CMOXDialogDefaults& defaults) {
    CZazoActionOptions::InitFromDefaults(defaults);
    if (CMOXUndoCheckOutEventOptions* undo = GetUndoCheckOutOptions()) {
        undo->m_firstFlag = defaults.GetFlag(D::kUndoCheckOutRecursive);
        undo->m_secondFlag = defaults.GetFlag(D::kUndoCheckOutMakeWritable);
        const int32_t local = defaults.GetValue(D::kUndoCheckOutLocalFileOpt);
        undo->m_localFileOption = local >= kFileOverwriteOriginal && local <= kFileOverwriteLeave
                                      ? local : kFileOverwriteOriginal;
    }
    ResetInActionOptions();
}

bool CZazoUndoCheckoutOptions::ToString(CZQString& text) const {
    CZazoActionOptions::ToString(text);
    const CMOXUndoCheckOutEventOptions* undo = GetUndoCheckOutOptions();
    WriteBool(text, undo && undo->m_firstFlag);
    WriteInt(text, undo ? undo->m_localFileOption : 0);
    WriteBool(text, undo && undo->m_secondFlag);
    return true;
}

bool CZazoUndoCheckoutOptions::FromString(const CZQString& text) {
    uint32_t pos = 0;
    if (!CZazoActionOptions::FromString(text, pos)) return false;
    CMOXUndoCheckOutEventOptions scratch;
    CMOXUndoCheckOutEventOptions* undo = GetUndoCheckOutOptions();
    CMOXUndoCheckOutEventOptions& r = undo ? *undo : scratch;
    if (!ReadBool(text, pos, r.m_firstFlag) || !ReadInt(text, pos, r.m_localFileOption)) return false;
    // A choice this client does not know leaves the local file alone.
    if (r.m_localFileOption < kFileOverwriteOriginal || r.m_localFileOption > kFileOverwriteLeave)
        r.m_localFileOption = kFileOverwriteLeave;
    return ReadBool(text, pos, r.m_secondFlag);
}
