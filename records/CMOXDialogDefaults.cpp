#include "records/CMOXDialogDefaults.h"

#include "foundation/wire/CZQReqBuffer.h"

CMOXDialogDefaults::CMOXDialogDefaults() { PopulateDefaultValues(); }

CMOXDialogDefaults::~CMOXDialogDefaults() = default;

void CMOXDialogDefaults::PopulateDefaultValues() {
    for (int32_t& v : m_values) v = 0;
    m_values[kGetAutoMergeFirst] = 1;
    m_values[kCheckInApplyToAll] = 1;
    m_values[kCheckInWarnForDiffCheckout] = 1;
    m_values[kAddGetAfterAdd] = 1;
    m_values[kAddOverwrite] = 1;
    m_values[kAddShowSymLinks] = 1;
    m_values[kAddShowHiddenFiles] = 1;
    m_values[kShelveLocalFileOpt] = 2;
    m_handleLocal = "Get file after check in";
}

bool CMOXDialogDefaults::IsNumberField(int field) {
    switch (field) {
        case kGetReplaceWritable:
        case kGetFileTimestamp:
        case kCheckOutReplaceWritable:
        case kCheckOutFileTimestamp:
        case kUndoCheckOutLocalFileOpt:
        case kShelveLocalFileOpt:
            return true;
        default:
            return false;
    }
}

int32_t CMOXDialogDefaults::GetValue(int field) const {
    if (field < 1 || field > kFieldCount || field == kCheckInHandleLocal) return 0;
    return m_values[field];
}

void CMOXDialogDefaults::SetValue(int field, int32_t value) {
    if (field < 1 || field > kFieldCount || field == kCheckInHandleLocal) return;
    m_values[field] = IsNumberField(field) ? value : (value != 0 ? 1 : 0);
}

bool CMOXDialogDefaults::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    for (int f = 1; f <= kFieldCount; ++f) {
        if (f == kCheckInHandleLocal) buffer += m_handleLocal;
        else if (IsNumberField(f)) buffer += static_cast<short>(m_values[f]);
        else buffer += m_values[f] != 0;
    }
    return true;
}

bool CMOXDialogDefaults::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = true;
    for (int f = 1; f <= kFieldCount; ++f) {
        if (f == kCheckInHandleLocal) {
            ok = buffer.GetDetail(m_handleLocal) && ok;
        } else if (IsNumberField(f)) {
            short v = 0;
            ok = buffer.GetDetail(&v) && ok;
            m_values[f] = v;
        } else {
            bool v = false;
            ok = buffer.GetDetail(&v) && ok;
            m_values[f] = v ? 1 : 0;
        }
    }
    return ok;
}

bool CMOXDialogDefaults::operator==(const CMOXDialogDefaults& other) const {
    for (int f = 1; f <= kFieldCount; ++f)
        if (m_values[f] != other.m_values[f]) return false;
    return m_handleLocal == other.m_handleLocal;
}
