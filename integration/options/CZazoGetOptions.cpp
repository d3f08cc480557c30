#include "integration/options/CZazoGetOptions.h"

#include "foundation/datetime/CVRDateTime.h"
#include "records/CMOXDialogDefaults.h"

using D = CMOXDialogDefaults;

CZazoGetOptions::CZazoGetOptions(const CZQString& text) : CZazoActionOptions(kEventOptionsGet, text) {
    FromString(text);
    ResetInActionOptions();
}

CZazoGetOptions::CZazoGetOptions(const CMOXDialogDefaults& defaults) : CZazoActionOptions(kEventOptionsGet, defaults) {
    InitFromDefaults(defaults);
}

CZazoGetOptions& CZazoGetOptions::operator=(const CZazoGetOptions& other) {
    if (&other == this) return *this;
    CZazoActionOptions::operator=(other);
    m_answer = other.m_answer;
    m_writableFilesAnswer = other.m_writableFilesAnswer;
    return *this;
}

CMOXGetEventOptions* CZazoGetOptions::GetGetOptions() const {
    return dynamic_cast<CMOXGetEventOptions*>(m_eventOptions.get());
}

bool CZazoGetOptions::IsValid() const { return GetGetOptions() != nullptr; }

void CZazoGetOptions::ResetInActionOptions() {
    m_answer = true;
    const CMOXGetEventOptions* get = GetGetOptions();
    m_writableFilesAnswer = get ? get->m_writableFileOperation : 0;
}

void CZazoGetOptions::SetGetBasedOn_Timestamp_Timestamp(const CVRDateTime* timestamp) {
    if (CMOXGetEventOptions* get = GetGetOptions()) get->m_timestamp = timestamp ? *timestamp : CVRDateTime();
}

bool CZazoGetOptions::ToString(CZQString& text) const {
    CZazoActionOptions::ToString(text);
    const CMOXGetEventOptions* get = GetGetOptions();
    WriteBool(text, get && get->m_recursive);
    WriteBool(text, get && get->m_forceFetch);
    WriteBool(text, get && get->m_makeWritable);
    WriteBool(text, get && get->m_autoMergeFirst);
    WriteInt(text, get ? get->m_getBy : 0);
    WriteBool(text, get && get->m_historic);
    WriteInt(text, get ? get->m_writableFileOperation : 0);
    WriteInt(text, get ? get->m_fileTimestamp : 0);
    WriteText(text, get ? get->m_label : CZQString());
    CZQString when;
    if (get) get->m_timestamp.GetDateTimeSoapFormatGMT(when);
    WriteText(text, when);
    WriteInt(text, get ? static_cast<int32_t>(get->m_versionNumber) : 0);
    WriteInt(text, m_writableFilesAnswer);
    return true;
}

bool CZazoGetOptions::FromString(const CZQString& text) {
    uint32_t pos = 0;
    if (!CZazoActionOptions::FromString(text, pos)) return false;
    CMOXGetEventOptions scratch;
    CMOXGetEventOptions* get = GetGetOptions();
    CMOXGetEventOptions& r = get ? *get : scratch;  // read, and dropped when the kind is another
    if (!ReadBool(text, pos, r.m_recursive) || !ReadBool(text, pos, r.m_forceFetch) ||
        !ReadBool(text, pos, r.m_makeWritable) || !ReadBool(text, pos, r.m_autoMergeFirst) ||
        !ReadInt(text, pos, r.m_getBy))
        return false;
    if (static_cast<uint32_t>(r.m_getBy) > CMOXGetEventOptions::kGetByVersion) r.m_getBy = 0;
    if (!ReadBool(text, pos, r.m_historic) || !ReadInt(text, pos, r.m_writableFileOperation)) return false;
    if (!ReadInt(text, pos, r.m_fileTimestamp)) return false;
    CZQString when;
    if (!ReadText(text, pos, r.m_label) || !ReadText(text, pos, when)) return false;
    CVRDateTime timestamp;
    if (!timestamp.SetDateTimeFromSoap(when.GetSafeStringPtr())) timestamp = CVRDateTime();
    r.m_timestamp = timestamp;
    int32_t state = 0;
    if (!ReadInt(text, pos, state)) return false;
    r.m_versionNumber = static_cast<uint32_t>(state);
    int32_t answer = 0;
    if (!ReadInt(text, pos, answer)) return false;
    m_writableFilesAnswer = answer;
    return true;
}

void CZazoGetOptions::InitFromDefaults(const CMOXDialogDefaults& defaults) {
    CZazoActionOptions::InitFromDefaults(defaults);
    if (CMOXGetEventOptions* get = GetGetOptions()) {
        get->m_recursive = defaults.GetFlag(D::kGetRecursive);
        get->m_forceFetch = defaults.GetFlag(D::kGetForceFetch);
        get->m_makeWritable = defaults.GetFlag(D::kGetMakeWritable);
        get->m_autoMergeFirst = defaults.GetFlag(D::kGetAutoMergeFirst);
        get->m_getBy = 0;
        get->m_historic = false;
        get->m_writableFileOperation = defaults.GetValue(D::kGetReplaceWritable);
        get->m_fileTimestamp = defaults.GetValue(D::kGetFileTimestamp);
        get->m_label = "";
        get->m_timestamp = CVRDateTime();
        get->m_versionNumber = 0;
    }
    ResetInActionOptions();
}
