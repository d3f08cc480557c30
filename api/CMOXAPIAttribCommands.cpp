// The interface's branch attribute, state and custom field commands (see
// CMOXAPIAttribCommands.h).
#include "api/CMOXAPIAttribCommands.h"

#include "records/MOXCmdStatus.h"

void CMOXAPIChangeBranchAttrib::SetSharedArgs(TMOXContext* context, const CZQString& mainline,
                                              const CZQString& branch) {
    m_context = context;
    m_mainline = mainline;
    m_branch = branch;
}

void CMOXAPIChangeBranchAttrib::ChangeBranchComment(const CZQString& comment) {
    m_comment = comment;
    m_commentGiven = true;
}

void CMOXAPIChangeBranchType::SetSharedArgs(TMOXContext* context, const CZQString& repository,
                                            const CZQString& branch, const CZQString& currentOwner,
                                            const CZQString& newBranchName, const CZQString& comment) {
    m_context = context;
    m_change.repository = repository;
    m_change.branch = branch;
    m_change.currentOwner = currentOwner;
    if (!newBranchName.IsEmpty()) m_change.newName = newBranchName;
    if (!comment.IsEmpty()) m_change.comment = comment;
    m_commentNeeded = false;
}

void CMOXAPILsState::ProcessResult(CMOXStateList* states) {
    if (!states) return;
    if (!m_showDeleted) states->ForceRemoveItemsMarkedForDeletion(true);
    SetStateList(states);
}

void CMOXAPILsCustomField::ProcessResult(CMOXCustomFieldList* list) {
    if (!list) return;
    if (!GetShowRemoved()) list->ForceRemoveItemsMarkedForDeletion(true);
    list->SortByOrderNumber(true);
    SetCustomFieldList(list);
}

namespace {

bool SuitsText(int32_t type) { return type == 1 || type == 4 || type == 5; }
bool SuitsInteger(int32_t type) { return type == 2; }
bool SuitsDecimal(int32_t type) { return type == 3; }
bool SuitsDateTime(int32_t type) { return type == 6; }
bool SuitsCheckBox(int32_t type) { return type == 7; }

}  // namespace

int CMOXAPISetCustomField::SetArgs(TMOXContext* context, const CZQString& repository, const CZQString& file,
                                   const CZQString& branch, const CZQString& fieldName) {
    m_context = context;
    m_repository = repository;
    m_fileName = file;
    m_fileNameGiven = !file.IsEmpty();
    m_branch = branch;
    m_found = RetrieveCustomFieldDefinitions() ? GetCustomFieldDefinitions()->FindCustomFieldWithFieldName(fieldName)
                                               : nullptr;
    if (m_found) {
        m_fieldId = static_cast<int32_t>(m_found->GetDBRecordID());
        m_fieldIdGiven = true;
    } else {
        m_message.Append("Could not find a custom field with the specified name.");
    }
    return m_found && !repository.IsEmpty() && m_fileNameGiven && !branch.IsEmpty() ? 0 : kNotFound;
}

template <class Fill>
int CMOXAPISetCustomField::SetTyped(TMOXContext* context, const CZQString& repository, const CZQString& file,
                                    const CZQString& branch, const CZQString& fieldName, bool (*suits)(int32_t),
                                    Fill fill) {
    if (int code = SetArgs(context, repository, file, branch, fieldName)) return code;
    const int32_t type = m_found->GetType();
    if (!suits(type)) return kTypeMismatch;
    m_newValue = std::make_unique<CMOXCustomFieldValue>(m_found->GetType(), m_found->GetDBRecordID());
    fill(*m_newValue);
    return 0;
}

int CMOXAPISetCustomField::SetArgs(TMOXContext* context, const CZQString& repository, const CZQString& file,
                                   const CZQString& branch, const CZQString& fieldName, const CZQString& text) {
    return SetTyped(context, repository, file, branch, fieldName, SuitsText,
                    [&](CMOXCustomFieldValue& value) { value.SetText(text); });
}

int CMOXAPISetCustomField::SetArgs(TMOXContext* context, const CZQString& repository, const CZQString& file,
                                   const CZQString& branch, const CZQString& fieldName, int32_t number) {
    return SetTyped(context, repository, file, branch, fieldName, SuitsInteger,
                    [&](CMOXCustomFieldValue& value) { value.SetInteger(number); });
}

int CMOXAPISetCustomField::SetArgs(TMOXContext* context, const CZQString& repository, const CZQString& file,
                                   const CZQString& branch, const CZQString& fieldName, double number) {
    return SetTyped(context, repository, file, branch, fieldName, SuitsDecimal,
                    [&](CMOXCustomFieldValue& value) { value.SetDouble(number); });
}

int CMOXAPISetCustomField::SetArgs(TMOXContext* context, const CZQString& repository, const CZQString& file,
                                   const CZQString& branch, const CZQString& fieldName, const CVRDateTime& when) {
    return SetTyped(context, repository, file, branch, fieldName, SuitsDateTime, [&](CMOXCustomFieldValue& value) {
        CVRDateTime stored(when);
        // A field without a time part holds noon of the local date.
        if (!static_cast<const CMOXCustomDateTimeField*>(m_found)->IncludesTime())
            stored.SetGMTDateTimeFromLocal(when.GetYearLocal(), when.GetMonthLocal(), when.GetDayLocal(), 12, 0, 0);
        value.SetDateTime(stored);
    });
}

int CMOXAPISetCustomField::SetArgs(TMOXContext* context, const CZQString& repository, const CZQString& file,
                                   const CZQString& branch, const CZQString& fieldName, bool checked) {
    return SetTyped(context, repository, file, branch, fieldName, SuitsCheckBox,
                    [&](CMOXCustomFieldValue& value) { value.SetChecked(checked); });
}

bool CMOXAPISetCustomField::SetCustomFieldValue() {
    if (!m_newValue || !m_field || !m_values) {
        m_lastCommandStatus = kCmdStatusInvalidParameter;
        return false;
    }
    uint32_t index = 0;
    if (CMOXCustomFieldValue* current = m_values->FindCustomFieldValueWithFieldID(m_field->GetDBRecordID(), &index)) {
        m_values->RemoveItemsAt(1, index);
        delete current;
    }
    auto* stored = new CMOXCustomFieldValue(*m_newValue);
    m_values->AddCustomFieldValue(stored);
    CZQString why;
    if (!m_field->IsCFValueValid(stored, why)) {
        m_lastCommandStatus = kCmdStatusDataValidationError;
        m_message.Append(why);
        return false;
    }
    return true;
}
