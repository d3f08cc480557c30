#include "records/CMOXTriggerAction.h"

#include <algorithm>

#include "foundation/records/CEmailTemplate.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqCountBounds.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXTrigger.h"
#include "records/CZQMailMessage.h"

namespace {

const char* const kHyphens = "-----------------------------------------------------------------------\n";

CZQString Text(const char* s) {
    CZQString out;
    out.SetFromUTF8(reinterpret_cast<const unsigned char*>(s));
    return out;
}

CZQString SubjectDefault(bool fileCodes, bool codeReview) {
    if (codeReview) return Text("%TMOX_USER% performed a %TMOX_EVENT%");
    return Text(fileCodes ? "%TMOX_USER% performed a %TMOX_EVENT% on %TMOX_NUMFILES% %tmox_file_s%"
                          : "%TMOX_USER% performed a %TMOX_EVENT% on %TMOX_NUMFILES% files");
}

CZQString BodyDefault(bool fileCodes, bool codeReview) {
    std::string s = "%TMOX_USER% (%TMOX_CLIENTIP% - %TMOX_CLIENTMACHINE%)\n";
    if (codeReview) {
        s += "performed a %TMOX_EVENT%.\n"
             "This event took place on %TMOX_DATE% at %TMOX_TIME% in the mainline %TMOX_MAINLINE%.\n"
             "\n"
             "Code review for event: %TMOX_REVIEWNAME%\n"
             "Notes: %TMOX_NOTES%\n"
             "\n"
             "The following code review files were affected:\n";
    } else {
        s += fileCodes ? "performed a %TMOX_EVENT% on %TMOX_NUMFILES% %tmox_file_s%.\n"
                       : "performed a %TMOX_EVENT% on %TMOX_NUMFILES% files.\n";
        s += "This event took place on %TMOX_DATE% at %TMOX_TIME% in the branch %TMOX_BRANCH%.\n"
             "\n"
             "The following files were affected:\n";
    }
    s += "%TMOX_FILELIST%\n\n";
    s += kHyphens;
    s += "This message was sent to you from Tavrin MOX\n";
    s += kHyphens;
    return Text(s.c_str());
}

CZQString FileListDefault(bool codeReview) {
    return Text(codeReview ? "%TMOX_BRANCH%::%TMOX_REPOSITORY%/%TMOX_FILE%\n  Versions: %TMOX_VERSIONS%\n"
                           : "%TMOX_REPOSITORY%/%TMOX_FILE%\n"
                             "   %TMOX_EVENT% %TMOX_ISSUENUMBER%%TMOX_SOURCEBRANCH% - "
                             "%TMOX_SHAREREPOSITORY%%TMOX_OLDFILENAME%%TMOX_LABEL%\n"
                             "   Comment: %TMOX_COMMENT%\n");
}

}  // namespace

// ---------------------------------------------------------------------------

CMOXTriggerAction::~CMOXTriggerAction() = default;

bool CMOXTriggerAction::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int type = 0;
    const bool ok = buffer.GetDetail(&type);
    m_type = type;
    return ok;
}

bool CMOXTriggerAction::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_type);
    return true;
}

bool CMOXTriggerAction::IsActionValidForTrigger(const CMOXTrigger* trigger) const {
    if (trigger == nullptr) return true;
    const bool after = trigger->m_afterEvent != 0;
    switch (m_type) {
        case kDeny:
        case kComment:
            return !after;
        case kScript:
            return after || (trigger->m_eventID != 7 && trigger->m_eventID != 8);
        case kEmail:
        case kCustomField:
        case kState:
            return after;
        default:
            return false;
    }
}

bool CMOXTriggerDenyAction::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXTriggerAction::ReadMembersFromReqBuffer(buffer);
    return buffer.GetDetail(m_message) && ok;
}

bool CMOXTriggerDenyAction::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXTriggerAction::WriteMembersToReqBuffer(buffer);
    buffer += m_message;
    return true;
}

bool CMOXTriggerCommentAction::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXTriggerAction::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(&m_set) && ok;
    return buffer.GetDetail(m_text) && ok;
}

bool CMOXTriggerCommentAction::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXTriggerAction::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_set);
    buffer += m_text;
    return true;
}

bool CMOXTriggerScriptAction::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXTriggerAction::ReadMembersFromReqBuffer(buffer);
    return buffer.GetDetail(m_path) && ok;
}

bool CMOXTriggerScriptAction::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXTriggerAction::WriteMembersToReqBuffer(buffer);
    buffer += m_path;
    return true;
}

// ---------------------------------------------------------------------------

CMOXTriggerEmailAction::CMOXTriggerEmailAction() : CMOXTriggerAction(kEmail) {}

CMOXTriggerEmailAction::~CMOXTriggerEmailAction() {
    if (m_recipients) m_recipients->EmptyListAndDeleteContents();
}

bool CMOXTriggerEmailAction::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXTriggerAction::ReadMembersFromReqBuffer(buffer);
    SetEmailRecipientList(static_cast<CMOXMailRecipientList*>(nullptr));
    unsigned char present = 0;
    ok = buffer.GetDetail(&present) && ok;
    if (ok && present) {
        std::unique_ptr<CMOXMailRecipientList> list(new CMOXMailRecipientList());
        if (!list->ReadFromReqBuffer(buffer)) {
            list->EmptyListAndDeleteContents();
            return false;
        }
        m_recipients = std::move(list);
    }
    ok = buffer.GetDetail(&m_consolidate) && ok;
    ok = buffer.GetDetail(&m_oneForAll) && ok;
    ok = buffer.GetDetail(&m_html) && ok;
    int state = 0;
    ok = buffer.GetDetail(&state) && ok;
    m_templateState = state;
    ok = buffer.GetDetail(m_subject) && ok;
    ok = buffer.GetDetail(m_body) && ok;
    ok = buffer.GetDetail(m_fileList) && ok;
    ok = buffer.GetDetail(&m_lastMember) && ok;
    return ok;
}

bool CMOXTriggerEmailAction::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXTriggerAction::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_recipients ? 1 : 0);
    if (m_recipients) m_recipients->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_consolidate);
    buffer += static_cast<unsigned char>(m_oneForAll);
    buffer += static_cast<unsigned char>(m_html);
    buffer += static_cast<int>(m_templateState);
    buffer += m_subject;
    buffer += m_body;
    buffer += m_fileList;
    buffer += static_cast<unsigned int>(m_lastMember);
    return true;
}

uint32_t CMOXTriggerEmailAction::GetEmailRecipientCount() const { return m_recipients ? m_recipients->GetCount() : 0; }

CMOXMailRecipient* CMOXTriggerEmailAction::GetEmailRecipientAt(uint32_t index) const {
    return m_recipients ? m_recipients->GetRecipientAt(index) : nullptr;
}

bool CMOXTriggerEmailAction::EmailRecipientsContainsUser(const CZQString& name) const {
    for (uint32_t i = 1; i <= GetEmailRecipientCount(); ++i)
        if (const CMOXMailRecipient* r = GetEmailRecipientAt(i))
            if (r->m_name.Compare(name, true) == 0) return true;
    return false;
}

bool CMOXTriggerEmailAction::RemoveEmailRecipient(uint32_t id) {
    if (id == 0 || id == 0xFFFFFFFFu || !m_recipients) return false;
    for (uint32_t i = 1; i <= m_recipients->GetCount(); ++i) {
        CMOXMailRecipient* r = m_recipients->GetRecipientAt(i);
        if (r != nullptr && r->m_value3 == id) {
            m_recipients->RemoveItemsAt(1, i);
            delete r;
            return true;
        }
    }
    return false;
}

void CMOXTriggerEmailAction::SetEmailRecipientList(CMOXMailRecipientList* list) {
    if (m_recipients) m_recipients->EmptyListAndDeleteContents();
    m_recipients.reset(list);
}

void CMOXTriggerEmailAction::SetEmailRecipientList(CZQMailRecipientList* list) {
    SetEmailRecipientList(static_cast<CMOXMailRecipientList*>(nullptr));
    if (!list) return;
    for (uint32_t i = 1; i <= list->GetCount(); ++i) AddEmailRecipient(static_cast<const CZQMailRecipient*>(list->GetRecipientAt(i)));
    list->EmptyListAndDeleteContents();
    delete list;
}

void CMOXTriggerEmailAction::AddEmailRecipient(CMOXMailRecipient* recipient) {
    if (!m_recipients) m_recipients.reset(new CMOXMailRecipientList());
    if (recipient != nullptr) m_recipients->AddRecipientToList(recipient);
}

void CMOXTriggerEmailAction::AddEmailRecipient(const CZQMailRecipient* recipient) {
    if (!m_recipients) m_recipients.reset(new CMOXMailRecipientList());
    if (recipient == nullptr) return;
    m_recipients->AddRecipientToList(
        new CMOXMailRecipient(recipient->m_name, recipient->m_address, recipient->m_recipientType, recipient->m_value2));
}

void CMOXTriggerEmailAction::AddEmailRecipientAndSetRecordID(CMOXMailRecipient* recipient) {
    if (recipient == nullptr) return;
    uint32_t largest = 0;
    for (uint32_t i = 1; i <= GetEmailRecipientCount(); ++i)
        if (const CMOXMailRecipient* r = GetEmailRecipientAt(i)) largest = std::max(largest, r->GetDBRecordID());
    recipient->SetDBRecordID(largest + 1);
    AddEmailRecipient(recipient);
}

CZQString CMOXTriggerEmailAction::GetEmailSubjectTemplate(bool fileCodes, bool codeReview) const {
    return m_templateState == kDefaultTemplates ? SubjectDefault(fileCodes, codeReview) : m_subject;
}

CZQString CMOXTriggerEmailAction::GetEmailBodyTemplate(bool fileCodes, bool codeReview) const {
    return m_templateState == kDefaultTemplates ? BodyDefault(fileCodes, codeReview) : m_body;
}

CZQString CMOXTriggerEmailAction::GetEmailBodyFileListTemplate(bool codeReview) const {
    return m_templateState == kDefaultTemplates ? FileListDefault(codeReview) : m_fileList;
}

void CMOXTriggerEmailAction::SetEmailSubjectTemplate(const CZQString& text, bool codeReview) {
    if (m_templateState == kDefaultTemplates) {
        m_templateState = kOwnTemplates;
        m_body = BodyDefault(false, codeReview);
        m_fileList = FileListDefault(codeReview);
    }
    m_subject = text;
}

void CMOXTriggerEmailAction::SetEmailBodyTemplate(const CZQString& text, bool codeReview) {
    if (m_templateState == kDefaultTemplates) {
        m_templateState = kOwnTemplates;
        m_subject = SubjectDefault(true, codeReview);
        m_fileList = FileListDefault(codeReview);
    }
    m_body = text;
}

void CMOXTriggerEmailAction::SetEmailBodyFileListTemplate(const CZQString& text, bool codeReview) {
    if (m_templateState == kDefaultTemplates) {
        m_templateState = kOwnTemplates;
        m_subject = SubjectDefault(true, codeReview);
        m_body = BodyDefault(true, codeReview);
    }
    m_fileList = text;
}

// ---------------------------------------------------------------------------

CMOXTriggerCustomFieldAction::~CMOXTriggerCustomFieldAction() = default;

bool CMOXTriggerCustomFieldAction::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXTriggerAction::ReadMembersFromReqBuffer(buffer);
    ok = m_dateSetting.ReadMembersFromReqBuffer(buffer) && ok;
    m_value.reset();
    unsigned char present = 0;
    ok = buffer.GetDetail(&present) && ok;
    if (ok && present) {
        // The value's reader answers false for a value without a datum too
        // (its marker -1, or a clear check box): such a value is the
        // action's, as written. Only a value that cannot be read fails.
        const uint32_t start = buffer.GetCursor();
        int type = 0, marker = 0;
        unsigned int id = 0;
        const bool header = buffer.GetDetail(&type) && buffer.GetDetail(&id) && buffer.GetDetail(&marker);
        buffer.SetCursor(start);
        std::unique_ptr<CMOXCustomFieldValue> value(new CMOXCustomFieldValue());
        const bool read = value->ReadFromReqBuffer(buffer);
        if (!header || !CMOXCustomFieldValue::IsKnownType(type)) return false;
        if (!read && marker != -1 && type != kMOXCustomFieldTypeCheckBox) return false;
        m_value = std::move(value);
    }
    return ok;
}

bool CMOXTriggerCustomFieldAction::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXTriggerAction::WriteMembersToReqBuffer(buffer);
    m_dateSetting.WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_value ? 1 : 0);
    if (m_value) m_value->WriteToReqBuffer(buffer);
    return true;
}

CMOXCustomFieldValue* CMOXTriggerCustomFieldAction::GetCustomFieldValue() {
    if (m_value && m_value->GetType() == kMOXCustomFieldTypeDateTime) {
        std::unique_ptr<CVRDateTime> fresh(m_dateSetting.CreateDefaultValueFromSavedSettings());
        auto* value = new CMOXCustomFieldValue(kMOXCustomFieldTypeDateTime, m_value->GetFieldID());
        if (fresh) value->SetDateTime(*fresh);
        m_value.reset(value);
    }
    return m_value.get();
}

bool CMOXTriggerStateAction::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXTriggerAction::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(&m_stateID) && ok;
    return buffer.GetDetail(m_comment) && ok;
}

bool CMOXTriggerStateAction::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXTriggerAction::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_stateID);
    buffer += m_comment;
    return true;
}

// ---------------------------------------------------------------------------

CMOXTriggerActionList::~CMOXTriggerActionList() { EmptyListAndDeleteContents(); }

CMOXTriggerAction* CMOXTriggerActionList::AllocateObjectFromType(int32_t type) {
    switch (type) {
        case CMOXTriggerAction::kDeny:
            return new CMOXTriggerDenyAction();
        case CMOXTriggerAction::kComment:
            return new CMOXTriggerCommentAction();
        case CMOXTriggerAction::kScript:
            return new CMOXTriggerScriptAction();
        case CMOXTriggerAction::kEmail:
            return new CMOXTriggerEmailAction();
        case CMOXTriggerAction::kCustomField:
            return new CMOXTriggerCustomFieldAction();
        case CMOXTriggerAction::kState:
            return new CMOXTriggerStateAction();
        default:
            return nullptr;
    }
}

bool CMOXTriggerActionList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    // Every action takes at least its two type codes.
    if (!ZQCountFits(static_cast<uint32_t>(count), 8, buffer)) return false;
    m_actions.reserve(m_actions.size() + static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        int type = 0;
        if (!buffer.GetDetail(&type)) return false;
        std::unique_ptr<CMOXTriggerAction> action(AllocateObjectFromType(type));
        if (!action || !action->ReadMembersFromReqBuffer(buffer) || action->GetType() != type) return false;
        m_actions.push_back(action.release());
    }
    return true;
}

bool CMOXTriggerActionList::WriteToReqBuffer(const CMOXTriggerActionList* list, CZQReqBuffer& buffer) {
    if (list == nullptr) {
        buffer += static_cast<int>(-1);
        return true;
    }
    return list->WriteToReqBuffer(buffer);
}

bool CMOXTriggerActionList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_actions.size());
    for (const CMOXTriggerAction* a : m_actions) {
        buffer += static_cast<int>(a->GetType());
        a->WriteMembersToReqBuffer(buffer);
    }
    return true;
}

bool CMOXTriggerActionList::AddTriggerAction(CMOXTriggerAction* action) {
    if (action == nullptr) return false;
    m_actions.push_back(action);
    return true;
}

bool CMOXTriggerActionList::AddTriggerActionInSequence(CMOXTriggerAction* action) {
    if (action == nullptr) return false;
    auto at = std::find_if(m_actions.begin(), m_actions.end(),
                           [&](const CMOXTriggerAction* a) { return a->GetSequence() > action->GetSequence(); });
    m_actions.insert(at, action);
    return true;
}

const CMOXTriggerAction* CMOXTriggerActionList::FetchTriggerActionAt(uint32_t index) const {
    return index >= 1 && index <= m_actions.size() ? m_actions[index - 1] : nullptr;
}

CMOXTriggerAction* CMOXTriggerActionList::FetchTriggerActionAtNonConst(uint32_t index) {
    return index >= 1 && index <= m_actions.size() ? m_actions[index - 1] : nullptr;
}

void CMOXTriggerActionList::RemoveAndDeleteAction(CMOXTriggerAction*& action) {
    if (action == nullptr) return;
    auto at = std::find(m_actions.begin(), m_actions.end(), action);
    if (at != m_actions.end()) m_actions.erase(at);
    delete action;
    action = nullptr;
}

CMOXTriggerAction* CMOXTriggerActionList::TakeTriggerActionAt(uint32_t index) {
    if (index < 1 || index > m_actions.size()) return nullptr;
    CMOXTriggerAction* action = m_actions[index - 1];
    m_actions.erase(m_actions.begin() + (index - 1));
    return action;
}

bool CMOXTriggerActionList::InsertTriggerActionAt(uint32_t index, CMOXTriggerAction* action) {
    if (action == nullptr) return false;
    const size_t at = index < 1 ? 0 : std::min<size_t>(index - 1, m_actions.size());
    m_actions.insert(m_actions.begin() + at, action);
    return true;
}

void CMOXTriggerActionList::EmptyListAndDeleteContents() {
    while (!m_actions.empty()) {
        delete m_actions.back();
        m_actions.pop_back();
    }
}

void CMOXTriggerActionList::MoveAllTo(CMOXTriggerActionList& target) {
    if (&target == this) return;
    target.m_actions.insert(target.m_actions.end(), m_actions.begin(), m_actions.end());
    m_actions.clear();
}

bool CMOXTriggerActionList::Contains(std::initializer_list<int32_t> types) const {
    for (const CMOXTriggerAction* a : m_actions)
        for (int32_t t : types)
            if (a->GetType() == t) return true;
    return false;
}

bool CMOXTriggerActionList::DoesListContainActionsInvalidForPreTriggers() const { return Contains({0, 4, 5, 6}); }

bool CMOXTriggerActionList::DoesListContainActionsInvalidForRebasePromotePreTriggers() const {
    return Contains({0, 3, 4, 5, 6});
}

bool CMOXTriggerActionList::DoesListContainActionsInvalidForPostTriggers() const { return Contains({1, 2}); }

bool CMOXTriggerActionList::GetDoesActionListContainDeletedCustomFields(const CMOXCustomFieldList* definitions) const {
    if (!definitions) return false;
    for (const auto& action : m_actions) {
        const auto* custom = dynamic_cast<const CMOXTriggerCustomFieldAction*>(action);
        const CMOXCustomFieldValue* value = custom ? custom->PeekCustomFieldValue() : nullptr;
        if (!value) continue;
        const CMOXCustomField* field = definitions->FindCustomFieldWithFieldID(value->GetFieldID());
        if (field && field->IsMarkedForDeletion()) return true;
    }
    return false;
}
