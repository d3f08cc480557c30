#include "records/CMOXDialogDefaults.h"

#include "foundation/files/CZQRegistry.h"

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

namespace {

// Keys by field number (1-based); null: no key.
const char* const kFieldKeys[] = {
    nullptr,
    "ChangelistDefault_Use", "ChangelistDefault_ViewPending", "ChangelistDefault_RememberLast",
    "DifferencesDefault_DisplayAdvanced", "CodeReviewDefault_RememberLast",
    "GetFileDefault_Recursive", "GetFileDefault_MakeWritable", "GetFileDefault_ForceFetch",
    "GetFileDefault_AutoMergeFirst", "GetFileDefault_DisplayAsAdvanced", "GetFileDefault_ReplaceWritable",
    "GetFileDefault_FileTimestamp",
    "CheckInFileDefault_Recursive", "CheckInFileDefault_ApplyToAll", "CheckInFileDefault_CodeReview",
    "CheckInFileDefault_DisplayAsAdvanced", nullptr, "CheckInFileDefault_AllowNull",
    "CheckInFileDefault_MakeWritable", "CheckInFileDefault_PromptFromZazoForLink",
    "CheckInFileDefault_WarnForDiffCheckout", "CheckInFileDefault_HandleLocal",
    "CheckOutFileDefault_Recursive", "CheckOutFileDefault_Exclusive", "CheckOutFileDefault_ForceFetch",
    "CheckOutFileDefault_DisplayAsAdvanced", "CheckOutFileDefault_ReplaceWritable",
    "CheckOutFileDefault_FileTimestamp",
    "UndoCheckOutFileDefault_Recursive", "UndoCheckOutFileDefault_MakeWritable",
    "UndoCheckOutFileDefault_LocalFileOpt",
    "AddFilesDefault_Recursive", "AddFilesDefault_GetAfterAdd", "AddFilesDefault_MakeWritable",
    "AddFilesDefault_CheckoutAfterAdd", "AddFilesDefault_ExclusiveCheckout", "AddFilesDefault_DisplayAdvanced",
    "AddFilesDefault_Overwrite", "AddFilesDefault_CodeReview", "AddFilesDefault_ShowAllFiles",
    "AddFilesDefault_ShowSymLinks", "AddFilesDefault_ShowHiddenFiles",
    "ShelveFileDefault_Recursive", "ShelveFileDefault_MakeWritable", "ShelveFileDefault_ViewShelvesAfter",
    "ShelveFileDefault_LocalFileOpt",
};

const char* const kWritableTexts[] = {"Prompt", "Replace", "Skip"};
const char* const kFileDateTexts[] = {"Current", "Modified", "Check In"};
const char* const kLocalFileTexts[] = {"Get original version", "Get latest version", "Leave local file"};

const char* const* ChoiceTexts(int field) {
    switch (field) {
        case CMOXDialogDefaults::kGetReplaceWritable:
        case CMOXDialogDefaults::kCheckOutReplaceWritable: return kWritableTexts;
        case CMOXDialogDefaults::kGetFileTimestamp:
        case CMOXDialogDefaults::kCheckOutFileTimestamp: return kFileDateTexts;
        default: return kLocalFileTexts;
    }
}

}  // namespace

const char* CMOXDialogDefaults::KeyOfField(int field) {
    return field >= 1 && field <= kFieldCount ? kFieldKeys[field] : nullptr;
}

bool CMOXDialogDefaults::ReadFromRegistry(const CZQRegistry& registry) {
    PopulateDefaultValues();
    CZQString value;
    for (int field = 1; field <= kFieldCount; ++field) {
        const char* key = KeyOfField(field);
        if (!key || !registry.GetProperty(key, value, 0)) continue;
        if (field == kCheckInHandleLocal) {
            m_handleLocal = value;
        } else if (!IsNumberField(field)) {
            SetValue(field, value == "true" ? 1 : 0);
        } else {
            const char* const* texts = ChoiceTexts(field);
            for (int choice = 0; choice < 3; ++choice)
                if (value == texts[choice]) SetValue(field, choice);
        }
    }
    return true;
}

bool CMOXDialogDefaults::WriteToRegistry(CZQRegistry& registry) const {
    bool stored = true;
    for (int field = 1; field <= kFieldCount; ++field) {
        const char* key = KeyOfField(field);
        if (!key) continue;
        const char* text = nullptr;
        if (field == kCheckInHandleLocal) {
            text = m_handleLocal.GetSafeStringPtr();
        } else if (!IsNumberField(field)) {
            text = GetValue(field) ? "true" : "false";
        } else {
            const int32_t choice = GetValue(field);
            text = ChoiceTexts(field)[choice == 1 || choice == 2 ? choice : 0];
        }
        stored = registry.SetProperty(key, text, 0) && stored;
    }
    return stored;
}
