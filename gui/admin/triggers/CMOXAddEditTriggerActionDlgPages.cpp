// The e-mail and custom field pages of the trigger action dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "comms/CMOXComms.h"
#include "foundation/records/CEmailTemplate.h"
#include "gui/admin/triggers/CMOXAddEditTriggerActionDlg.h"
#include "gui/admin/triggers/CMOXTriggerEditDlg.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQCalendarCtrl.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXEvent.h"
#include "records/CMOXTriggerAction.h"
#include "records/CMOXUserDetail.h"

namespace {

// Looks the text up under one fixed translation context, so free functions and both page builders
// share it. Changing the context string would cut these texts off from their translations. A text
// with no translation comes back as it was passed in.
QString Tr(const char* text) { return QCoreApplication::translate("AddEditTriggerAction", text); }

// These numbers serve as entry ids in the last-user box and are stored in the recipient as a
// short. They must therefore fit that type and differ from 0, because PopulateEmailPage takes a
// stored 0 to mean that the recipient is not of this kind.
const MOXEventType kLastUserEvents[] = {
    static_cast<MOXEventType>(1),  static_cast<MOXEventType>(3),  static_cast<MOXEventType>(9),
    static_cast<MOXEventType>(33), static_cast<MOXEventType>(34), static_cast<MOXEventType>(4),
    static_cast<MOXEventType>(7),  static_cast<MOXEventType>(5),  static_cast<MOXEventType>(10),
    static_cast<MOXEventType>(20), static_cast<MOXEventType>(11), static_cast<MOXEventType>(16),
    static_cast<MOXEventType>(15), static_cast<MOXEventType>(41), static_cast<MOXEventType>(35),
    static_cast<MOXEventType>(36), static_cast<MOXEventType>(38), static_cast<MOXEventType>(39)};

const char* const kNoRecipients =
    "No email recipient options are checked or there are no recipients selected for the given option";

// Builds the entry shown for a user from the name and the first address; the address list counts
// from 1. A user without an address still gets an entry, which then ends in an empty pair of
// brackets: "name <>".
QString UserEntryText(const CMOXUserDetail& user) {
    const CEmail* first = user.m_emails.FetchEmailAt(1);
    return ToShownQString(user.m_userName) + QStringLiteral(" <") + (first ? ToShownQString(first->m_address) : QString()) +
           QLatin1Char('>');
}

// "%f" without trailing zeros or a trailing point, as the string type
// writes a double.
QString PlainDouble(double value) {
    CZQString text;
    text = value;
    return ToQString(text);
}

// Copies the ids of the selected entries out of the box's own array type, which counts from 1. An
// empty result means nothing is selected, and BuildEmailAction tests for exactly that.
std::vector<uint32_t> SelectedIds(CVRQMultiFunctionComboBox* box) {
    std::vector<uint32_t> ids;
    CAdvDynamicArray array;
    box->GetArrayOfSelectedItems(array, false);
    for (uint32_t i = 1; i <= array.GetCount(); ++i) ids.push_back(array.GetUInt32At(i));
    return ids;
}

// Selects one entry by its id through a list of one element. PopulateEmailPage calls this once for
// each recipient it recognises, so the call has to add to the selection and not replace it.
void SelectId(CVRQMultiFunctionComboBox* box, uint32_t id) {
    CAdvDynamicArray one;
    one.AddUInt32(id);
    box->AddSelItemsFromList(one, true, true);
}

}  // namespace

// ------------------------------------------------------------------ form

QWidget* CMOXAddEditTriggerActionDlg::BuildEmailPage() {
    // The page is created without a parent, so the caller has to place it in a container that
    // takes it over. The controls are children of the page and go with it. Entries, start states
    // and connections are left to InitEmailPage.
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("m_pageSendEmail"));
    auto* grid = new QGridLayout(page);
    auto box = [page](const char* name) {
        auto* combo = new CVRQMultiFunctionComboBox(page, name, 400);
        combo->setObjectName(QString::fromLatin1(name));
        return combo;
    };
    m_pcheckboxCurrentUser = new QCheckBox(Tr("Send to current user"), page);
    m_pcheckboxMOXUser = new QCheckBox(Tr("Send to the following users:"), page);
    m_pmultifunctioncomboboxMOXUser = box("m_pmultifunctioncomboboxMOXUser");
    m_pcheckboxLastUser = new QCheckBox(Tr("Send to last user to perform event:"), page);
    m_pmultifunctioncomboboxLastUser = box("m_pmultifunctioncomboboxLastUser");
    m_pcheckboxAuthors = new QCheckBox(Tr("Send to code review authors"), page);
    m_pcheckboxReviewers = new QCheckBox(Tr("Send to code review reviewers"), page);
    m_pcomboReviewers = new QComboBox(page);
    m_pcheckboxCustomfFieldUser = new QCheckBox(Tr("Send to user defined by custom fields:"), page);
    m_pmultifunctioncomboboxCustomFieldUser = box("m_pmultifunctioncomboboxCustomFieldUser");
    m_pcheckboxEmailAddress = new QCheckBox(Tr("Send to these email addresses:"), page);
    m_plineeditEmail = new QLineEdit(page);
    m_plineeditEmail->setObjectName(QStringLiteral("m_plineeditEmail"));
    // The row counter moves on with the last widget of a row. The check box of a pair therefore
    // uses row and its partner row++, and a new pair has to keep that order or the two land on
    // different rows.
    int row = 0;
    grid->addWidget(m_pcheckboxCurrentUser, row++, 0, 1, 2);
    grid->addWidget(m_pcheckboxMOXUser, row, 0);
    grid->addWidget(m_pmultifunctioncomboboxMOXUser, row++, 1);
    grid->addWidget(m_pcheckboxLastUser, row, 0);
    grid->addWidget(m_pmultifunctioncomboboxLastUser, row++, 1);
    grid->addWidget(m_pcheckboxAuthors, row++, 0, 1, 2);
    grid->addWidget(m_pcheckboxReviewers, row, 0);
    grid->addWidget(m_pcomboReviewers, row++, 1);
    grid->addWidget(m_pcheckboxCustomfFieldUser, row, 0);
    grid->addWidget(m_pmultifunctioncomboboxCustomFieldUser, row++, 1);
    grid->addWidget(m_pcheckboxEmailAddress, row, 0);
    grid->addWidget(m_plineeditEmail, row++, 1);
    m_pcheckConsolidateEmail = new QCheckBox(Tr("&Consolidate multiple file events into one email"), page);
    m_pbuttonEditEmailTemplate = new QPushButton(Tr("&Edit email template..."), page);
    grid->addWidget(m_pcheckConsolidateEmail, row++, 0, 1, 2);
    grid->addWidget(m_pbuttonEditEmailTemplate, row++, 0, 1, 1, Qt::AlignLeft);
    // After the last row++ the counter names an empty row below the button. Giving that row the
    // stretch keeps the controls together at the top when the page grows.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    // The object names repeat the member names, so the controls can be found by name. The three
    // multi-select boxes and the address line received theirs when they were created and are not
    // in this table.
    const std::pair<QObject*, const char*> named[] = {
        {m_pcheckboxCurrentUser, "m_pcheckboxCurrentUser"},
        {m_pcheckboxMOXUser, "m_pcheckboxMOXUser"},
        {m_pcheckboxLastUser, "m_pcheckboxLastUser"},
        {m_pcheckboxAuthors, "m_pcheckboxAuthors"},
        {m_pcheckboxReviewers, "m_pcheckboxReviewers"},
        {m_pcomboReviewers, "m_pcomboReviewers"},
        {m_pcheckboxCustomfFieldUser, "m_pcheckboxCustomfFieldUser"},
        {m_pcheckboxEmailAddress, "m_pcheckboxEmailAddress"},
        {m_pcheckConsolidateEmail, "m_pcheckConsolidateEmail"},
        {m_pbuttonEditEmailTemplate, "m_pbuttonEditEmailTemplate"},
    };
    for (const auto& [object, name] : named) object->setObjectName(QString::fromLatin1(name));
    return page;
}

// Builds two nested stacks. The outer one switches between the field editor and the notice that no
// definitions exist; the inner one holds one value page per group of field types. Entries,
// defaults and validators come later, from InitCustomFieldPage and slotCustomFieldChanged.
QWidget* CMOXAddEditTriggerActionDlg::BuildCustomFieldPage() {
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("m_pageSetCustomFieldValue"));
    auto* layout = new QVBoxLayout(page);
    m_pstackCustomFields = new QStackedWidget(page);
    layout->addWidget(m_pstackCustomFields);

    m_pageCFContent = new QWidget();
    m_pageCFContent->setObjectName(QStringLiteral("m_pageCFContent"));
    auto* content = new QVBoxLayout(m_pageCFContent);
    auto* fieldRow = new QHBoxLayout();
    m_pcomboCustomField = new QComboBox(m_pageCFContent);
    m_pcomboCustomField->setObjectName(QStringLiteral("m_pcomboCustomField"));
    fieldRow->addWidget(new QLabel(Tr("Custom field:"), m_pageCFContent));
    fieldRow->addWidget(m_pcomboCustomField, 1);
    content->addLayout(fieldRow);
    // The order in which pages join this stack is a contract with slotCustomFieldChanged, which
    // selects them by number: 0 is the line edit, 1 the list, 2 date and time, 3 the check box
    // value. A page inserted in between would shift the numbers after it.
    m_pstackCFValue = new QStackedWidget(m_pageCFContent);
    content->addWidget(m_pstackCFValue);
    content->addStretch();

    auto* line = new QWidget();
    line->setObjectName(QStringLiteral("m_pageCFLineEdit"));
    auto* lineLayout = new QGridLayout(line);
    m_peditCFLineEditValue = new QLineEdit(line);
    m_peditCFLineEditValue->setObjectName(QStringLiteral("m_peditCFLineEditValue"));
    // This limit counts characters in the control and holds for text, integer and float fields
    // alike, since they share the line. The text field's own limit is tested separately in
    // BuildCustomFieldAction, on the bytes to be stored.
    m_peditCFLineEditValue->setMaxLength(255);
    m_labelInputRestrictions = new QLabel(line);
    QFont hint(QStringLiteral("MS Shell Dlg 2"), 8);
    hint.setItalic(true);
    m_labelInputRestrictions->setFont(hint);
    lineLayout->addWidget(new QLabel(Tr("Value:"), line), 0, 0);
    lineLayout->addWidget(m_peditCFLineEditValue, 0, 1);
    lineLayout->addWidget(m_labelInputRestrictions, 1, 1);
    m_pstackCFValue->addWidget(line);

    auto* list = new QWidget();
    list->setObjectName(QStringLiteral("m_pageCFList"));
    auto* listLayout = new QHBoxLayout(list);
    m_pcomboCFListValue = new QComboBox(list);
    m_pcomboCFListValue->setObjectName(QStringLiteral("m_pcomboCFListValue"));
    listLayout->addWidget(new QLabel(Tr("Value"), list));
    listLayout->addWidget(m_pcomboCFListValue, 1);
    m_pstackCFValue->addWidget(list);

    auto* date = new QWidget();
    date->setObjectName(QStringLiteral("m_pageCFDateTime"));
    auto* dateLayout = new QVBoxLayout(date);
    m_groupDate = new QGroupBox(Tr("Date Value"), date);
    auto* dateGrid = new QGridLayout(m_groupDate);
    // Radio buttons with the same parent exclude one another. The date buttons belong to
    // m_groupDate and the time buttons to m_groupTime, which gives two independent choices. With a
    // common parent, picking a time would clear the chosen date kind.
    m_radioDateSpecific = new QRadioButton(m_groupDate);
    m_editDateSpecific = new CVRQCalendarCtrl(m_groupDate);
    m_radioDateRelative = new QRadioButton(m_groupDate);
    m_editDateRelative = new QLineEdit(m_groupDate);
    m_comboDateRelative = new QComboBox(m_groupDate);
    m_labelDateRelative = new QLabel(Tr("from date of event"), m_groupDate);
    m_radioDateCurrent = new QRadioButton(Tr("Current date"), m_groupDate);
    m_radioDateNotSet = new QRadioButton(Tr("Not set"), m_groupDate);
    m_groupTime = new QGroupBox(Tr("Time Value"), date);
    auto* timeGrid = new QGridLayout(m_groupTime);
    m_radioTimeSpecific = new QRadioButton(m_groupTime);
    m_editTimeSpecific = new QTimeEdit(m_groupTime);
    m_radioTimeRelative = new QRadioButton(m_groupTime);
    m_editTimeRelative = new QLineEdit(m_groupTime);
    m_labelTimeRelative = new QLabel(Tr("hours from time of event"), m_groupTime);
    m_radioTimeCurrent = new QRadioButton(Tr("Current time"), m_groupTime);
    PlaceInGrids(dateGrid, timeGrid);
    dateLayout->addWidget(m_groupDate);
    dateLayout->addWidget(m_groupTime);
    m_pstackCFValue->addWidget(date);

    auto* check = new QWidget();
    check->setObjectName(QStringLiteral("m_pageCFCheckBox"));
    auto* checkLayout = new QHBoxLayout(check);
    m_pcomboCFCheckBoxValue = new QComboBox(check);
    m_pcomboCFCheckBoxValue->setObjectName(QStringLiteral("m_pcomboCFCheckBoxValue"));
    checkLayout->addWidget(new QLabel(Tr("Value:"), check));
    checkLayout->addWidget(m_pcomboCFCheckBoxValue, 1);
    m_pstackCFValue->addWidget(check);
    // The outer stack is switched by widget pointer in InitCustomFieldPage, so unlike the value
    // pages, these two may change places.
    m_pstackCustomFields->addWidget(m_pageCFContent);

    m_pageNoCFDefinitions = new QWidget();
    m_pageNoCFDefinitions->setObjectName(QStringLiteral("m_pageNoCFDefinitions"));
    auto* none = new QVBoxLayout(m_pageNoCFDefinitions);
    m_labelNoCFDefinitions = new QLabel(Tr("There are no custom field definitions to display."), m_pageNoCFDefinitions);
    m_labelNoCFDefinitions->setAlignment(Qt::AlignCenter);
    none->addWidget(m_labelNoCFDefinitions);
    m_pstackCustomFields->addWidget(m_pageNoCFDefinitions);
    const std::pair<QObject*, const char*> named[] = {
        {m_pstackCustomFields, "m_pstackCustomFields"},
        {m_pstackCFValue, "m_pstackCFValue"},
        {m_labelInputRestrictions, "m_labelInputRestrictions"},
        {m_labelNoCFDefinitions, "m_labelNoCFDefinitions"},
    };
    for (const auto& [object, name] : named) object->setObjectName(QString::fromLatin1(name));
    return page;
}

// ---------------------------------------------------------------- e-mail

void CMOXAddEditTriggerActionDlg::InitEmailPage() {
    // Without a document or cache, the lists of users and custom fields stay empty, but the rest
    // of the page is still set up and connected.
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    // Two of the three boxes are told to sort. The user box is not, and its entries are added in
    // the order of the cache's list.
    m_pmultifunctioncomboboxLastUser->setSorted(true);
    m_pmultifunctioncomboboxCustomFieldUser->setSorted(true);
    for (CVRQMultiFunctionComboBox* box :
         {m_pmultifunctioncomboboxMOXUser, m_pmultifunctioncomboboxLastUser, m_pmultifunctioncomboboxCustomFieldUser})
        box->init(CVRQMultiFunctionComboBox::mode_Normal, true, true);
    const std::shared_ptr<CMOXCustomFieldList> fields = cache ? cache->GetCustomFieldDefinitions(this) : nullptr;
    // The pointer is tested in the loop condition, so a missing definition list simply gives no
    // entries. The list counts from 1.
    for (uint32_t i = 1; fields && i <= fields->GetCount(); ++i) {
        const CMOXCustomField* field = fields->FetchCustomFieldAt(i);
        // A field qualifies when its value names a user, because the recipient is read from that
        // field. The field's record id becomes the entry id, is stored in the recipient and leads
        // back to this entry in PopulateEmailPage.
        if (field && field->GetType() == kMOXCustomFieldTypeMOXUser && !field->IsMarkedForDeletion())
            m_pmultifunctioncomboboxCustomFieldUser->AddEntry(field->GetDBRecordID(), field->GetName(), -1, QIcon());
    }
    for (QCheckBox* box : {m_pcheckboxCurrentUser, m_pcheckboxMOXUser, m_pcheckboxLastUser, m_pcheckboxAuthors,
                           m_pcheckboxReviewers, m_pcheckboxCustomfFieldUser, m_pcheckboxEmailAddress})
        box->setChecked(false);
    // Default for a new action. PopulateEmailPage replaces it with the setting of the edited
    // action, and the code review branch below clears it.
    m_pcheckConsolidateEmail->setChecked(true);
    // These are disabled by hand because the boxes start unchecked and the slots that link them to
    // the check boxes are connected only at the end of this method.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pmultifunctioncomboboxMOXUser,
                                                           m_pmultifunctioncomboboxLastUser,
                                                           m_pmultifunctioncomboboxCustomFieldUser, m_plineeditEmail,
                                                           m_pcomboReviewers})
        widget->setEnabled(false);
    for (MOXEventType type : kLastUserEvents) {
        CZQString text(CMOXEvent::GetBasicDescription(type, true));
        // The descriptions of these three event types can contain codes for fields that may be
        // renamed, and the document puts the current names in. Without a document the description
        // is shown as it came.
        if (doc && (type == 9 || type == 33 || type == 34)) doc->ReplaceRenamableFieldCodesInCZQString(text);
        m_pmultifunctioncomboboxLastUser->AddEntry(static_cast<unsigned>(type), text, -1, QIcon());
    }
    // The slot itself may be absent or may hold no action; both count as adding a new action.
    const bool editing = m_editedAction && *m_editedAction;
    const QString me = doc && doc->Comms() ? ToQString(doc->Comms()->GetUserName()) : QString();
    std::shared_ptr<const CMOXClientCacheManager::UserRow> users = cache ? cache->GetUserSummaryList(this, false) : nullptr;
    // A null list is replaced by an empty one, so the loop needs no separate test. The shared
    // pointer stays in a local variable to hold the list while its entries are used.
    for (const CMOXUserDetail* user : users ? *users : CMOXClientCacheManager::UserRow()) {
        if (!user || user->IsMarkedForDeletion()) continue;
        // A new action offers active users only. While editing, inactive users are added too, so
        // that PopulateEmailPage can select one the action already names; it then removes the
        // inactive ones that were not selected.
        if (!editing && !user->m_active) continue;
        m_pmultifunctioncomboboxMOXUser->AddEntry(user->GetDBRecordID(), CZQStringFromQString(UserEntryText(*user)), -1,
                                                 QIcon());
        // For a personal notification the current user is selected in advance, compared without
        // regard to case. BuildPersonalEmailAction reads its recipients from this selection.
        if (m_personal && ToQString(user->m_userName).compare(me, Qt::CaseInsensitive) == 0)
            SelectId(m_pmultifunctioncomboboxMOXUser, user->GetDBRecordID());
    }
    // Triggers on moving a repository offer neither the last user of an event nor users from
    // custom fields. The hidden boxes were cleared above, so BuildEmailAction, which looks at the
    // check state and not at visibility, passes over them.
    if (m_moveRepository) {
        for (QWidget* widget : std::initializer_list<QWidget*>{m_pcheckboxLastUser, m_pmultifunctioncomboboxLastUser,
                                                               m_pcheckboxCustomfFieldUser,
                                                               m_pmultifunctioncomboboxCustomFieldUser})
            widget->hide();
    }
    // This test has to follow the loop that fills the box. With no field of the user type there is
    // nothing to choose, so the option disappears along with its list.
    if (m_pmultifunctioncomboboxCustomFieldUser->GetItemCount() == 0) {
        m_pmultifunctioncomboboxCustomFieldUser->hide();
        m_pcheckboxCustomfFieldUser->hide();
    }
    if (m_codeReview || m_codeReviewFile) {
        // The positions of these two entries carry meaning: BuildEmailAction turns index 1 into
        // recipient code 3 and the other into code 2, and PopulateEmailPage maps them back.
        // Reordering the entries would swap the two groups of reviewers.
        m_pcomboReviewers->addItem(Tr("<all reviewers>"));
        m_pcomboReviewers->addItem(Tr("<reviewers with incomplete file reviews>"));
        m_pcomboReviewers->setCurrentIndex(0);
        // The two code review kinds differ here. One drops consolidation and the last-user and
        // custom field options; the file kind keeps them and changes only the wording of the
        // consolidation box.
        if (m_codeReview) {
            m_pcheckConsolidateEmail->setChecked(false);
            m_pcheckConsolidateEmail->hide();
            // Clearing comes with hiding because EmailRecipientOptionChecked and BuildEmailAction
            // read the check state alone. A box that was hidden but still checked would count as a
            // chosen option.
            for (QCheckBox* box : {m_pcheckboxLastUser, m_pcheckboxCustomfFieldUser}) {
                box->setChecked(false);
                box->hide();
            }
            m_pmultifunctioncomboboxLastUser->hide();
            m_pmultifunctioncomboboxCustomFieldUser->hide();
        } else {
            m_pcheckConsolidateEmail->setText(Tr("Consolidate multiple code review file events into one email"));
        }
    } else {
        // These controls are hidden and not removed, since the building and checking methods read
        // them for any trigger. Unchecked, they add no recipient.
        m_pcheckboxAuthors->hide();
        m_pcheckboxReviewers->hide();
        m_pcomboReviewers->hide();
    }
    // The connections come after the start states are set. From here on, checking a box in code
    // also enables its partner, and PopulateEmailPage depends on that for the reviewers list.
    connect(m_pcheckboxMOXUser, &QCheckBox::toggled, this, &CMOXAddEditTriggerActionDlg::slotMOXUserToggled);
    connect(m_pcheckboxLastUser, &QCheckBox::toggled, this, &CMOXAddEditTriggerActionDlg::slotLastUserToggled);
    connect(m_pcheckboxCustomfFieldUser, &QCheckBox::toggled, this,
            &CMOXAddEditTriggerActionDlg::slotCustomFieldUserToggled);
    connect(m_pcheckboxReviewers, &QCheckBox::toggled, this, &CMOXAddEditTriggerActionDlg::slotReviewersToggled);
    connect(m_pcheckboxEmailAddress, &QCheckBox::toggled, this, &CMOXAddEditTriggerActionDlg::slotEmailAddressToggled);
    connect(m_pbuttonEditEmailTemplate, &QPushButton::clicked, this,
            &CMOXAddEditTriggerActionDlg::slotEditEmailTemplate);
    if (!CMOXTriggerEditDlg::EmailTemplateDialogAvailable()) m_pbuttonEditEmailTemplate->setEnabled(false);
}

// This slot and the four after it make a control usable exactly while its check box is checked.
// They read the box instead of taking the new state as an argument, so they can also be called
// directly to bring the two into line.
void CMOXAddEditTriggerActionDlg::slotMOXUserToggled() {
    m_pmultifunctioncomboboxMOXUser->setEnabled(m_pcheckboxMOXUser->isChecked());
}
void CMOXAddEditTriggerActionDlg::slotLastUserToggled() {
    m_pmultifunctioncomboboxLastUser->setEnabled(m_pcheckboxLastUser->isChecked());
}
void CMOXAddEditTriggerActionDlg::slotCustomFieldUserToggled() {
    m_pmultifunctioncomboboxCustomFieldUser->setEnabled(m_pcheckboxCustomfFieldUser->isChecked());
}
void CMOXAddEditTriggerActionDlg::slotReviewersToggled() {
    m_pcomboReviewers->setEnabled(m_pcheckboxReviewers->isChecked());
}
// Disabling the line keeps its text, so it is back when the box is checked again. BuildEmailAction
// ignores the text while the box is unchecked.
void CMOXAddEditTriggerActionDlg::slotEmailAddressToggled() {
    m_plineeditEmail->setEnabled(m_pcheckboxEmailAddress->isChecked());
}

// Finds a user by exact name, case included, unlike the comparisons on the e-mail page. Users
// marked for deletion are not passed over here. The result is null when there is no document, no
// cache or no such name.
const CMOXUserDetail* CMOXAddEditTriggerActionDlg::GetUserDetailFromUserName(const CZQString& name) const {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->ClientCache()) return nullptr;
    std::shared_ptr<const CMOXClientCacheManager::UserRow> users = doc->ClientCache()->GetUserSummaryList(nullptr, false);
    for (const CMOXUserDetail* user : users ? *users : CMOXClientCacheManager::UserRow())
        if (user && std::string(user->m_userName.GetSafeStringPtr()) == std::string(name.GetSafeStringPtr())) return user;
    return nullptr;
}

// The result is never null: without a document or cache it is an empty list, and FillListValues
// uses it without a test. A user marked for deletion is left out even when the given name is
// theirs.
CZQStringList* CMOXAddEditTriggerActionDlg::BuildMOXUserList(const CZQString& name) const {
    auto* names = new CZQStringList();
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->ClientCache()) return names;
    std::shared_ptr<const CMOXClientCacheManager::UserRow> users = doc->ClientCache()->GetUserSummaryList(nullptr, false);
    for (const CMOXUserDetail* user : users ? *users : CMOXClientCacheManager::UserRow()) {
        if (!user || user->IsMarkedForDeletion()) continue;
        if (user->m_active || std::string(user->m_userName.GetSafeStringPtr()) == std::string(name.GetSafeStringPtr()))
            names->AddStringToList(user->m_userName);
    }
    return names;
}

// Works in the opposite direction to BuildEmailAction: it decides from a recipient's data which
// option produced it, then checks that option and selects its entry. InitEmailPage must have
// filled the boxes and made the connections first.
void CMOXAddEditTriggerActionDlg::PopulateEmailPage(const CMOXTriggerEmailAction& action) {
    CMOXClientDoc* doc = GetClientDoc();
    const CMOXMailRecipientList* list = action.GetEmailRecipientList();
    if (doc && doc->ClientCache() && list && list->GetCount() > 0) {
        // The blockers silence the lists and the address line while they are filled, until the end
        // of this block. The check boxes are not blocked, so their toggled signals still reach the
        // slots.
        const QSignalBlocker b1(m_pmultifunctioncomboboxMOXUser), b2(m_pmultifunctioncomboboxLastUser),
            b3(m_pmultifunctioncomboboxCustomFieldUser), b4(m_plineeditEmail), b5(m_pcomboReviewers);
        std::shared_ptr<const CMOXClientCacheManager::UserRow> users =
            doc->ClientCache()->GetUserSummaryList(nullptr, false);
        for (uint32_t i = 1; i <= list->GetCount(); ++i) {
            const CMOXMailRecipient* r = list->GetRecipientAt(i);
            if (!r) continue;
            bool matched = false;
            for (const CMOXUserDetail* user : users ? *users : CMOXClientCacheManager::UserRow()) {
                if (!user || user->IsMarkedForDeletion()) continue;
                // A recipient stored under a former user name still finds its user. The loop does
                // not stop at the first match, so if one user has the name now and another had it
                // earlier, both get selected.
                if (ToQString(user->m_userName).compare(ToQString(r->m_name), Qt::CaseInsensitive) != 0 &&
                    !user->DoesOldUsernameExist(r->m_name))
                    continue;
                // Recipients that stand for a custom field, an event, the current user or a code
                // review role have an empty name. They must not match a user here, or the tests on
                // their extra data below would not be reached.
                if (r->m_name.IsEmpty()) continue;
                // The user's entry ("name <address>") is the one of its id.
                SelectId(m_pmultifunctioncomboboxMOXUser, user->GetDBRecordID());
                matched = true;
            }
            if (matched) {
                m_pcheckboxMOXUser->setChecked(true);
                m_pmultifunctioncomboboxMOXUser->setEnabled(true);
                continue;
            }
            // The order of these tests mirrors how BuildEmailAction fills a recipient: a field id,
            // an event type, the current-user flag or a role code, with the others left at 0 or
            // false. What carries none of them is a typed address.
            if (r->m_extraID != 0) {
                SelectId(m_pmultifunctioncomboboxCustomFieldUser, r->m_extraID);
                m_pcheckboxCustomfFieldUser->setChecked(true);
                m_pmultifunctioncomboboxCustomFieldUser->setEnabled(true);
            } else if (r->m_extraValue != 0) {
                SelectId(m_pmultifunctioncomboboxLastUser, static_cast<uint32_t>(r->m_extraValue));
                m_pcheckboxLastUser->setChecked(true);
                m_pmultifunctioncomboboxLastUser->setEnabled(true);
            } else if (r->m_extraFlag) {
                m_pcheckboxCurrentUser->setChecked(true);
            } else if (r->m_extraCode == 3 || r->m_extraCode == 2) {
                // Checking the box is enough here: its signal runs slotReviewersToggled, which
                // enables the list. Code 3 selects the second entry and code 2 the first, as
                // InitEmailPage added them.
                m_pcheckboxReviewers->setChecked(true);
                m_pcomboReviewers->setCurrentIndex(r->m_extraCode == 3 ? 1 : 0);
            } else if (r->m_extraCode == 1) {
                m_pcheckboxAuthors->setChecked(true);
            } else {
                // Addresses are joined with "; " after each one, the last included. Two addresses
                // give "a; b; ", which BuildEmailAction splits into three parts; it drops the
                // third because nothing is left after trimming.
                m_plineeditEmail->setText(m_plineeditEmail->text() + ToQString(r->m_address) + QStringLiteral("; "));
                m_pcheckboxEmailAddress->setChecked(true);
                m_plineeditEmail->setEnabled(true);
            }
        }
        // Inactive users stay listed only when chosen.
        const std::vector<uint32_t> chosen = SelectedIds(m_pmultifunctioncomboboxMOXUser);
        // This has to run after the recipient loop, because the selection is complete only then.
        // Done earlier, it would remove inactive users whom a later recipient still names.
        for (const CMOXUserDetail* user : users ? *users : CMOXClientCacheManager::UserRow()) {
            if (!user || user->m_active) continue;
            if (std::find(chosen.begin(), chosen.end(), user->GetDBRecordID()) == chosen.end())
                m_pmultifunctioncomboboxMOXUser->RemoveEntry(user->GetDBRecordID());
        }
    }
    // The options lie outside the recipient block, so they are taken over even when the action has
    // no recipients. The template texts are not read here; ApplyTemplateState fetches them from
    // the edited action when they were not changed.
    m_pcheckConsolidateEmail->setChecked(action.m_consolidate != 0);
    m_templateHtml = action.m_html != 0;
    m_templateMultipleRecipients = action.m_oneForAll != 0;
}

// Tests the check state alone, without asking whether a list has a selection or whether the box is
// visible. BuildEmailAction makes the closer test afterwards.
bool CMOXAddEditTriggerActionDlg::EmailRecipientOptionChecked() const {
    for (const QCheckBox* box : {m_pcheckboxCurrentUser, m_pcheckboxMOXUser, m_pcheckboxLastUser, m_pcheckboxAuthors,
                                 m_pcheckboxReviewers, m_pcheckboxCustomfFieldUser, m_pcheckboxEmailAddress})
        if (box->isChecked()) return true;
    return false;
}

// Adds one recipient per selected id, in the order of the selection. An id that the cache's list
// no longer contains adds nothing and does not count as a missing address.
bool CMOXAddEditTriggerActionDlg::AddSelectedUsers(CMOXMailRecipientList& list) {
    bool missing = false;
    CMOXClientDoc* doc = GetClientDoc();
    std::shared_ptr<const CMOXClientCacheManager::UserRow> users =
        doc && doc->ClientCache() ? doc->ClientCache()->GetUserSummaryList(nullptr, false) : nullptr;
    for (uint32_t id : SelectedIds(m_pmultifunctioncomboboxMOXUser)) {
        for (const CMOXUserDetail* user : users ? *users : CMOXClientCacheManager::UserRow()) {
            if (!user || user->GetDBRecordID() != id) continue;
            const CEmail* first = user->m_emails.FetchEmailAt(1);
            // A missing address is only reported to the caller. The user still joins the list,
            // because the recipient is stored by name and its address is left empty in either
            // case.
            if (!first || first->m_address.IsEmpty()) missing = true;
            list.AddRecipientToList(new CMOXMailRecipient(user->m_userName, CZQString(), 0, 0, false,
                                                          first ? static_cast<short>(first->m_type) : 1, 1, 0));
            break;
        }
    }
    return missing;
}

// Sets the three options, then picks the source of the templates: texts edited in this dialog come
// first, a personal action keeps what its constructor set, and otherwise the texts of the edited
// e-mail action are copied. A new action with nothing edited also stays as constructed.
void CMOXAddEditTriggerActionDlg::ApplyTemplateState(CMOXTriggerEmailAction& action) {
    const bool codeReview = m_codeReview || m_codeReviewFile;
    action.m_consolidate = m_pcheckConsolidateEmail->isChecked() ? 1 : 0;
    action.m_oneForAll = m_templateMultipleRecipients ? 1 : 0;
    action.m_html = m_templateHtml ? 1 : 0;
    if (m_templatesEdited) {
        action.m_templateState = CMOXTriggerEmailAction::kOwnTemplates;
        action.SetEmailSubjectTemplate(m_templateSubject, codeReview);
        action.SetEmailBodyTemplate(m_templateBody, codeReview);
        action.SetEmailBodyFileListTemplate(m_templateFileList, codeReview);
        return;
    }
    if (m_personal) return;
    // The cast gives null when the slot is empty or holds another kind of action, for example when
    // the user switches a deny action to e-mail. There are no templates to carry over then.
    const auto* edited = dynamic_cast<const CMOXTriggerEmailAction*>(m_editedAction ? *m_editedAction : nullptr);
    if (!edited) return;
    // The new action replaces the edited one, so its template state and all three texts have to be
    // copied. Leaving one out would lose it when the user changes nothing but a recipient.
    action.m_templateState = edited->m_templateState;
    action.SetEmailSubjectTemplate(edited->GetEmailSubjectTemplate(false, codeReview), codeReview);
    action.SetEmailBodyTemplate(edited->GetEmailBodyTemplate(false, codeReview), codeReview);
    action.SetEmailBodyFileListTemplate(edited->GetEmailBodyFileListTemplate(codeReview), codeReview);
}

// Both refusals come before anything is allocated. After them the method has no early exit, so the
// raw action and list always reach the end, where the action takes the list.
CMOXTriggerAction* CMOXAddEditTriggerActionDlg::BuildEmailAction() {
    if (!EmailRecipientOptionChecked()) {
        VRMessageBox(CZQString("You must check at least one email recipient option."), this, QMessageBox::NoIcon);
        return nullptr;
    }
    // The current user, authors and reviewers each give a recipient without a further choice. With
    // one of them checked, an empty list beside another checked option is accepted and adds
    // nothing. Without them, one checked option with an empty list is enough to refuse the input.
    if (!m_pcheckboxCurrentUser->isChecked() && !m_pcheckboxAuthors->isChecked() &&
        !m_pcheckboxReviewers->isChecked()) {
        const bool empty =
            (m_pcheckboxLastUser->isChecked() && SelectedIds(m_pmultifunctioncomboboxLastUser).empty()) ||
            (m_pcheckboxMOXUser->isChecked() && SelectedIds(m_pmultifunctioncomboboxMOXUser).empty()) ||
            (m_pcheckboxCustomfFieldUser->isChecked() && SelectedIds(m_pmultifunctioncomboboxCustomFieldUser).empty()) ||
            (m_pcheckboxEmailAddress->isChecked() && m_plineeditEmail->text().isEmpty());
        if (empty) {
            VRMessageBox(CZQString(kNoRecipients), this, QMessageBox::NoIcon);
            return nullptr;
        }
    }
    auto* action = new CMOXTriggerEmailAction();
    auto* list = new CMOXMailRecipientList();
    bool missing = false;
    if (m_pcheckboxMOXUser->isChecked()) missing = AddSelectedUsers(*list);
    // A recipient for a custom field has no name and no address, just the id of the field.
    // PopulateEmailPage recognises it by that id.
    if (m_pcheckboxCustomfFieldUser->isChecked())
        for (uint32_t id : SelectedIds(m_pmultifunctioncomboboxCustomFieldUser))
            list->AddRecipientToList(new CMOXMailRecipient(CZQString(), CZQString(), id, 0, false, 1, 1, 0));
    if (m_pcheckboxLastUser->isChecked())
        for (uint32_t type : SelectedIds(m_pmultifunctioncomboboxLastUser))
            list->AddRecipientToList(
                new CMOXMailRecipient(CZQString(), CZQString(), 0, static_cast<short>(type), false, 1, 1, 0));
    if (m_pcheckboxEmailAddress->isChecked() && !m_plineeditEmail->text().isEmpty())
        for (const QString& part : m_plineeditEmail->text().split(QLatin1Char(';'))) {
            // Blank parts are skipped, so doubled or trailing semicolons do no harm: "a;; b;"
            // gives two recipients, a and b. The address in angle brackets also serves as the
            // name.
            const QString address = part.trimmed();
            if (address.isEmpty()) continue;
            list->AddRecipientToList(new CMOXMailRecipient(CZQStringFromQString(QLatin1Char('<') + address + '>'),
                                                           CZQStringFromQString(address), 0, 0, false, 1, 1, 0));
        }
    if (m_pcheckboxCurrentUser->isChecked())
        list->AddRecipientToList(new CMOXMailRecipient(CZQString(), CZQString(), 0, 0, true, 1, 1, 0));
    if (m_pcheckboxAuthors->isChecked())
        list->AddRecipientToList(new CMOXMailRecipient(CZQString(), CZQString(), 0, 0, false, 1, 1, 1));
    // Index 1, reviewers with incomplete file reviews, becomes code 3. The other choice, all
    // reviewers, becomes code 2, and code 1 above stands for the authors.
    if (m_pcheckboxReviewers->isChecked())
        list->AddRecipientToList(new CMOXMailRecipient(CZQString(), CZQString(), 0, 0, false, 1, 1,
                                                       m_pcomboReviewers->currentIndex() == 1 ? 3 : 2));
    // This is a warning and not a refusal: the action is built with those users in it. The message
    // appears once, however many users lack an address.
    if (missing)
        VRMessageBox(CZQString("An email address is not defined for one or more users."), this, QMessageBox::Warning);
    action->SetEmailRecipientList(list);
    ApplyTemplateState(*action);
    return action;
}

// Ignores the check boxes and uses just the selection in the user box, where InitEmailPage
// selected the current user. Unlike BuildEmailAction it refuses nothing, so its result is not null
// even for an empty selection.
CMOXTriggerAction* CMOXAddEditTriggerActionDlg::BuildPersonalEmailAction() {
    auto* action = new CMOXTriggerEmailAction();
    auto* list = new CMOXMailRecipientList();
    if (AddSelectedUsers(*list))
        VRMessageBox(CZQString("An email address is not defined for one or more users."), this, QMessageBox::Warning);
    action->SetEmailRecipientList(list);
    ApplyTemplateState(*action);
    return action;
}

// Runs the template dialog and keeps the outcome in members, since the action that OK will build
// does not exist yet. ApplyTemplateState later writes the kept texts into it.
void CMOXAddEditTriggerActionDlg::slotEditEmailTemplate() {
    const bool codeReview = m_codeReview || m_codeReviewFile;
    auto* edited = dynamic_cast<CMOXTriggerEmailAction*>(m_editedAction ? *m_editedAction : nullptr);
    // Stands in as the object to edit when there is no e-mail action to work on. It is freed when
    // the slot returns, so whatever must survive is copied into the members below.
    std::unique_ptr<CMOXTriggerEmailAction> temporary;
    CMOXTriggerEmailAction* action = edited;
    if (!action) {
        temporary = std::make_unique<CMOXTriggerEmailAction>();
        action = temporary.get();
        // Fills the temporary action with the result of an earlier round, so that opening the
        // dialog a second time continues from the texts already entered instead of starting over.
        if (m_templatesEdited) {
            action->m_html = m_templateHtml ? 1 : 0;
            action->m_oneForAll = m_templateMultipleRecipients ? 1 : 0;
            action->SetEmailSubjectTemplate(m_templateSubject, codeReview);
            action->SetEmailBodyTemplate(m_templateBody, codeReview);
            action->SetEmailBodyFileListTemplate(m_templateFileList, codeReview);
        }
    }
    // If the template dialog is not confirmed, the members keep their former contents, including
    // the result of an earlier confirmed round.
    if (!CMOXTriggerEditDlg::RunEmailTemplateDialog(GetClientDoc(), this, action, false, codeReview)) return;
    m_templatesEdited = true;
    m_templateHtml = action->m_html != 0;
    m_templateMultipleRecipients = action->m_oneForAll != 0;
    m_templateSubject = action->GetEmailSubjectTemplate(false, codeReview);
    m_templateBody = action->GetEmailBodyTemplate(false, codeReview);
    m_templateFileList = action->GetEmailBodyFileListTemplate(codeReview);
}

// ---------------------------------------------------------- custom field

void CMOXAddEditTriggerActionDlg::InitCustomFieldPage() {
    // Sets the defaults, lists the fields and opens the page on the field of the edited action.
    // The value itself is not loaded here; PopulateCustomFieldPage does that and needs the right
    // field to be current already.
    m_editDateSpecific->setCheckable(false);
    m_radioDateNotSet->setChecked(true);
    m_radioTimeCurrent->setChecked(true);
    // BuildCustomFieldAction stores the position in this list and PopulateCustomFieldPage restores
    // it: 0 days, 1 weeks, 2 months, 3 years. A different order would change the meaning of
    // actions already stored.
    for (const char* unit : {"days", "weeks", "months", "years"}) m_comboDateRelative->addItem(Tr(unit));
    CMOXClientDoc* doc = GetClientDoc();
    const std::shared_ptr<CMOXCustomFieldList> fields =
        doc && doc->ClientCache() ? doc->ClientCache()->GetCustomFieldDefinitions(this) : nullptr;
    if (!fields || fields->GetCount() == 0) {
        m_pstackCustomFields->setCurrentWidget(m_pageNoCFDefinitions);
    } else {
        m_pstackCustomFields->setCurrentWidget(m_pageCFContent);
        auto* edited = dynamic_cast<CMOXTriggerCustomFieldAction*>(m_editedAction ? *m_editedAction : nullptr);
        const CMOXCustomFieldValue* value = edited ? edited->GetCustomFieldValue() : nullptr;
        int current = 0;
        for (uint32_t i = 1; i <= fields->GetCount(); ++i) {
            const CMOXCustomField* field = fields->FetchCustomFieldAt(i);
            if (!field || field->IsMarkedForDeletion()) continue;
            // The index is the number of entries added so far and not i - 1, because skipped
            // fields leave no gap. With three fields, the second marked for deletion and the third
            // in use, the count is 1 at that point and index 1 is right.
            if (value && value->GetFieldID() == field->GetDBRecordID()) current = m_pcomboCustomField->count();
            // The record id travels with the entry as its data. CurrentCustomField finds the field
            // by that id, so neither the shown name nor the position has to be unique or stable.
            m_pcomboCustomField->addItem(ToShownQString(field->GetName()), field->GetDBRecordID());
        }
        m_pcomboCustomField->setCurrentIndex(current);
        // The call is needed because setting the index in code does not emit activated, the signal
        // connected below. Without it the value page, its note and its validator would not fit the
        // first field shown.
        slotCustomFieldChanged();
        // The activated signal comes from a choice made by the user, even when the same entry is
        // picked again. Text, number and list inputs are then reset.
        connect(m_pcomboCustomField, QOverload<int>::of(&QComboBox::activated), this,
                &CMOXAddEditTriggerActionDlg::slotCustomFieldChanged);
    }
    // The positions matter to PopulateCustomFieldPage, which selects index 0 for a checked value
    // and 1 for an unchecked one.
    m_pcomboCFCheckBoxValue->addItem(Tr("Checked"));
    m_pcomboCFCheckBoxValue->addItem(Tr("Unchecked"));
}

// Looks the field up afresh on each call instead of keeping a pointer between events, and its
// callers use the result within a single call. It is null when no entry is current, when there is
// no cache, or when the id is no longer among the definitions.
const CMOXCustomField* CMOXAddEditTriggerActionDlg::CurrentCustomField() const {
    if (m_pcomboCustomField->currentIndex() < 0) return nullptr;
    CMOXClientDoc* doc = GetClientDoc();
    const std::shared_ptr<CMOXCustomFieldList> fields =
        doc && doc->ClientCache() ? doc->ClientCache()->GetCustomFieldDefinitions(nullptr) : nullptr;
    return fields ? fields->FindCustomFieldWithFieldID(m_pcomboCustomField->currentData().toUInt()) : nullptr;
}

// Serves both list fields and user fields. With keepGiven false the combo box ends on its blank
// first entry, since a combo box makes the first item added to an empty list current.
void CMOXAddEditTriggerActionDlg::FillListValues(const CMOXCustomField& field, const CZQString& keep, bool keepGiven) {
    m_pcomboCFListValue->clear();
    // The blank entry lets the user choose no value. BuildCustomFieldAction then finds an empty
    // name and leaves the value unset.
    m_pcomboCFListValue->addItem(QString());
    if (const auto* list = dynamic_cast<const CMOXCustomListField*>(&field)) {
        for (uint32_t i = 1; i <= list->m_items.GetCount(); ++i)
            if (const CZQString* item = list->m_items.GetStringAt(i)) AddShownName(*m_pcomboCFListValue, *item);
    } else {
        std::unique_ptr<CZQStringList> names(BuildMOXUserList(keep));
        for (uint32_t i = 1; i <= names->GetCount(); ++i)
            if (const CZQString* name = names->GetStringAt(i)) AddShownName(*m_pcomboCFListValue, *name);
    }
    if (!keepGiven) return;
    int found = keep.IsEmpty() ? -1 : FindShownName(*m_pcomboCFListValue, keep);
    // A stored value may be gone from the definition, such as a list item since removed or a user
    // since deleted. It is added at the end and selected, so opening the action and pressing OK
    // does not change it.
    if (found < 0) {
        AddShownName(*m_pcomboCFListValue, keep);
        found = m_pcomboCFListValue->count() - 1;
    }
    m_pcomboCFListValue->setCurrentIndex(found);
}

// Fits the value page to the current field: which page shows, which note stands under the line and
// which validator guards it. The line is cleared because text for the former field may have
// another type, so stored values have to be filled in after this call.
void CMOXAddEditTriggerActionDlg::slotCustomFieldChanged() {
    const CMOXCustomField* field = CurrentCustomField();
    if (!field) return;
    switch (field->GetType()) {
        case kMOXCustomFieldTypeText: {
            const auto* text = static_cast<const CMOXCustomTextField*>(field);
            m_pstackCFValue->setCurrentIndex(0);
            m_peditCFLineEditValue->clear();
            m_labelInputRestrictions->setText(Tr("NOTE: Value length must be less than %1.").arg(text->m_maxLength));
            // The validators belong to the dialog and would pile up until it closes if the former
            // one were not deleted with each change of field. For the first field the pointer is
            // null, which delete accepts.
            delete m_textValidator;
            m_textValidator = new CQtLengthValidator(text->m_maxLength, this);
            m_peditCFLineEditValue->setValidator(m_textValidator);
            break;
        }
        case kMOXCustomFieldTypeInteger: {
            const auto* integer = static_cast<const CMOXCustomIntField*>(field);
            m_pstackCFValue->setCurrentIndex(0);
            m_peditCFLineEditValue->clear();
            // These two numbers stand for no limit. The note and the narrow validator need both
            // limits to be set. With a minimum of 5 and no maximum the line accepts 3, and
            // BuildCustomFieldAction refuses it on OK because it tests each limit by itself.
            const bool ranged = integer->m_minimum != -2147483647 && integer->m_maximum != 2147483647;
            m_labelInputRestrictions->setText(
                ranged ? Tr("NOTE: Value must be between %1 and %2.").arg(integer->m_minimum).arg(integer->m_maximum)
                       : QString());
            delete m_intValidator;
            m_intValidator = ranged ? new CVRLineEditNumericRangeValidator(this, integer->m_minimum, integer->m_maximum)
                                    : new CVRLineEditNumericRangeValidator(this, -2147483647, 2147483647);
            m_peditCFLineEditValue->setValidator(m_intValidator);
            break;
        }
        case kMOXCustomFieldTypeFloat: {
            const auto* number = static_cast<const CMOXCustomFloatField*>(field);
            m_pstackCFValue->setCurrentIndex(0);
            m_peditCFLineEditValue->clear();
            // The comparison is exact, so a limit counts as open only when it holds precisely this
            // value. As with integers, one open limit is enough to leave out the note.
            const bool ranged = number->m_minimum != -1.7e308 && number->m_maximum != 1.7e308;
            if (ranged) {
                CZQString low, high;
                // The limits are written in the system's number format, the same way
                // PopulateCustomFieldPage writes a stored value into the line.
                low.AppendDoubleWithSystemLocale(number->m_minimum);
                high.AppendDoubleWithSystemLocale(number->m_maximum);
                m_labelInputRestrictions->setText(
                    Tr("NOTE: Value must be between %1 and %2.").arg(ToQString(low), ToQString(high)));
            } else {
                m_labelInputRestrictions->clear();
            }
            // One validator serves all float fields and is not rebuilt here. The limits of the
            // particular field are enforced in BuildCustomFieldAction.
            m_peditCFLineEditValue->setValidator(m_decimalValidator);
            break;
        }
        case kMOXCustomFieldTypeList:
        case kMOXCustomFieldTypeMOXUser:
            m_pstackCFValue->setCurrentIndex(1);
            FillListValues(*field, CZQString(), false);
            break;
        case kMOXCustomFieldTypeDateTime: {
            const auto* date = static_cast<const CMOXCustomDateTimeField*>(field);
            m_pstackCFValue->setCurrentIndex(2);
            // A field that holds a date alone hides the whole time group. The controls in it keep
            // their state and are still read when the action is built.
            m_groupTime->setVisible(date->m_includeTime);
            // The integer page and this page share m_intValidator. Deleting it takes the validator
            // away from wherever it was set before, so both cases must create a new one and set it
            // on their own lines, as they do.
            delete m_intValidator;
            m_intValidator = new CVRLineEditNumericRangeValidator(this, -2147483647, 2147483647);
            m_editDateRelative->setValidator(m_intValidator);
            m_editTimeRelative->setValidator(m_intValidator);
            break;
        }
        case kMOXCustomFieldTypeCheckBox:
            m_pstackCFValue->setCurrentIndex(3);
            break;
        // An unknown field type leaves the page as it was, and BuildCustomFieldAction then stores
        // no value for it.
        default:
            break;
    }
}

// Enables the inputs that belong to the chosen kind of date. A date that is not set leaves the
// time without meaning, so the time buttons and their inputs are disabled as well, while the
// chosen time button stays checked for when a date is picked again.
void CMOXAddEditTriggerActionDlg::slotToggleDateOptions() {
    m_editDateSpecific->setEnabled(m_radioDateSpecific->isChecked());
    m_editDateRelative->setEnabled(m_radioDateRelative->isChecked());
    m_comboDateRelative->setEnabled(m_radioDateRelative->isChecked());
    const bool notSet = m_radioDateNotSet->isChecked();
    for (QRadioButton* radio : {m_radioTimeSpecific, m_radioTimeRelative, m_radioTimeCurrent}) radio->setEnabled(!notSet);
    m_editTimeSpecific->setEnabled(!notSet && m_radioTimeSpecific->isChecked());
    m_editTimeRelative->setEnabled(!notSet && m_radioTimeRelative->isChecked());
    m_labelTimeRelative->setEnabled(!notSet && m_radioTimeRelative->isChecked());
    // Moves the focus to the input that now expects an entry. The current date and a date that is
    // not set need none, so the focus stays where it is.
    if (m_radioDateSpecific->isChecked())
        m_editDateSpecific->setFocus();
    else if (m_radioDateRelative->isChecked())
        m_editDateRelative->setFocus();
}

// Handles the time inputs alone. The case of a date that is not set belongs to
// slotToggleDateOptions, which disables the time buttons so that they cannot be clicked.
void CMOXAddEditTriggerActionDlg::slotToggleTimeOptions() {
    m_editTimeSpecific->setEnabled(m_radioTimeSpecific->isChecked());
    m_editTimeRelative->setEnabled(m_radioTimeRelative->isChecked());
    m_labelTimeRelative->setEnabled(m_radioTimeRelative->isChecked());
    if (m_radioTimeSpecific->isChecked())
        m_editTimeSpecific->setFocus();
    else if (m_radioTimeRelative->isChecked())
        m_editTimeRelative->setFocus();
}

// Shows the stored value on the page that slotCustomFieldChanged has prepared. It must run after
// that slot, which would clear the line again.
void CMOXAddEditTriggerActionDlg::PopulateCustomFieldPage(CMOXTriggerCustomFieldAction& action) {
    const CMOXCustomFieldValue* value = action.GetCustomFieldValue();
    const CMOXCustomField* field = CurrentCustomField();
    // The value is read with the getter for the field's type, so the two types must agree. If they
    // differ, the page keeps its defaults.
    if (!value || !field || value->GetType() != field->GetType()) return;
    // A value without data shows as an empty input, so that a stored number 0 and no number at all
    // stay distinct on the page.
    const bool has = value->HasDatum();
    switch (field->GetType()) {
        case kMOXCustomFieldTypeText:
            // This is the counterpart of ShownFieldValue in BuildCustomFieldAction: together they
            // return the original bytes of a text the user did not touch, even where it cannot be
            // shown exactly.
            SetShownTextField(m_peditCFLineEditValue, has ? value->GetText() : CZQString());
            break;
        case kMOXCustomFieldTypeInteger:
            m_peditCFLineEditValue->setText(has ? QString::number(value->GetInteger()) : QString());
            break;
        case kMOXCustomFieldTypeFloat: {
            CZQString number;
            if (has) number.AppendDoubleWithSystemLocale(value->GetDouble());
            m_peditCFLineEditValue->setText(ToQString(number));
            break;
        }
        case kMOXCustomFieldTypeList:
        case kMOXCustomFieldTypeMOXUser:
            FillListValues(*field, has ? value->GetText() : CZQString(), true);
            break;
        case kMOXCustomFieldTypeDateTime: {
            const auto* date = static_cast<const CMOXCustomDateTimeField*>(field);
            m_groupTime->setVisible(date->m_includeTime);
            // A date is not kept in the field value but as a rule in the action, because it may
            // depend on the moment of the event. For this type the value supplies no more than its
            // type and field id.
            const CMOXDateTimeMediator& rule = action.m_dateSetting;
            QDateTime when;
            // One stored date and time feeds both the date and the time input below. If it cannot
            // be converted, the button is still selected and the input keeps its default.
            const bool valid = GetQDateTimeLocal(rule.GetFixedDateTime(), when) && when.isValid();
            // The codes match those written by BuildCustomFieldAction: 0 a fixed date, 1 relative
            // to the event, 2 the current date, 3 not set. An unknown code is shown as not set.
            switch (rule.GetDateType()) {
                case 0:
                    m_radioDateSpecific->setChecked(true);
                    if (valid) m_editDateSpecific->SetDate(when.date());
                    break;
                case 1:
                    m_radioDateRelative->setChecked(true);
                    m_editDateRelative->setText(QString::number(rule.GetRelativeAmount()));
                    m_comboDateRelative->setCurrentIndex(rule.GetRelativeOption());
                    break;
                case 2: m_radioDateCurrent->setChecked(true); break;
                default: m_radioDateNotSet->setChecked(true); break;
            }
            if (date->m_includeTime) {
                if (rule.GetTimeType() == 2) {
                    m_radioTimeCurrent->setChecked(true);
                } else if (rule.GetTimeType() == 1) {
                    m_radioTimeRelative->setChecked(true);
                    // The rule holds minutes and the page shows hours. This page writes whole
                    // hours, so 180 comes back as 3.
                    m_editTimeRelative->setText(QString::number(rule.GetMinuteOffset() / 60));
                } else if (rule.GetTimeType() == 0) {
                    m_radioTimeSpecific->setChecked(true);
                    if (valid) m_editTimeSpecific->setTime(when.time());
                }
            }
            break;
        }
        case kMOXCustomFieldTypeCheckBox:
            m_pcomboCFCheckBoxValue->setCurrentIndex(value->IsChecked() ? 0 : 1);
            break;
        default:
            break;
    }
}

// Builds the action from the current field and the page shown for it. The unique pointers free
// both objects on each refusal. An empty text or number is not refused: the action then names the
// field and holds no value.
CMOXTriggerAction* CMOXAddEditTriggerActionDlg::BuildCustomFieldAction() {
    auto action = std::make_unique<CMOXTriggerCustomFieldAction>();
    auto value = std::make_unique<CMOXCustomFieldValue>();
    const CMOXCustomField* field = CurrentCustomField();
    // Shows the message with the field's name in place of %s, puts the focus on the line and
    // returns null, so a check can refuse and leave in one statement. It reads through field, so
    // it may be called only where field is not null.
    auto refuse = [this, field](const char* format) -> CMOXTriggerAction* {
        const QString text = QString::fromUtf8(format).replace(QStringLiteral("%s"), ToQString(field->GetName()));
        VRMessageBox(CZQStringFromQString(text), this, QMessageBox::NoIcon);
        m_peditCFLineEditValue->setFocus();
        return nullptr;
    };
    if (field) {
        value = std::make_unique<CMOXCustomFieldValue>(field->GetType(), field->GetDBRecordID());
        const QString typed = m_peditCFLineEditValue->text();
        switch (field->GetType()) {
            case kMOXCustomFieldTypeText: {
                // Left as it showed, the value is the action's own bytes.
                const CZQString given = ShownFieldValue(m_peditCFLineEditValue);
                const QByteArray bytes(given.GetSafeStringPtr(), static_cast<int>(given.GetLength()));
                const auto* text = static_cast<const CMOXCustomTextField*>(field);
                if (bytes.isEmpty()) break;
                // The length is measured in stored bytes, not in characters. A text of 10
                // characters that takes 12 bytes is refused when the limit is 11.
                if (bytes.size() > text->m_maxLength)
                    return refuse("The text value you have entered for the %s field is longer than the specified "
                                  "maximum length.");
                value->SetText(given);
                break;
            }
            case kMOXCustomFieldTypeInteger: {
                if (typed.isEmpty()) break;
                const auto* integer = static_cast<const CMOXCustomIntField*>(field);
                bool ok = false;
                // The number is read in the user's format and in 64 bits. An entry of 3000000000
                // is thus compared in full and refused against a maximum of 2147483647, where a
                // 32-bit value would have wrapped. Unreadable text counts as 0 and still has to
                // pass both limits.
                const qlonglong number = m_numberLocale.toLongLong(typed, &ok);
                const qlonglong read = ok ? number : 0;
                if (read > integer->m_maximum)
                    return refuse("The value you have entered for the %s field is greater than the specified maximum "
                                  "value.");
                if (read < integer->m_minimum)
                    return refuse("The value you have entered for the %s field is less than the specified minimum "
                                  "value.");
                value->SetInteger(static_cast<int32_t>(read));
                break;
            }
            case kMOXCustomFieldTypeFloat: {
                if (typed.isEmpty()) break;
                const auto* number = static_cast<const CMOXCustomFloatField*>(field);
                bool ok = false;
                double d = m_numberLocale.toDouble(typed, &ok);
                if (!ok) d = 0;
                // The first step limits the value to six decimals, the second to 15 significant
                // digits. An entry of 1.23456789 becomes 1.234568. These conversions work with a
                // point, so the user's decimal sign is put in only afterwards.
                QString rounded = PlainDouble(PlainDouble(d).toDouble());
                rounded = PlainDouble(QString::number(rounded.toDouble(), 'g', 15).toDouble());
                if (m_numberLocale.decimalPoint() != QLatin1Char('.'))
                    rounded.replace(QLatin1Char('.'), m_numberLocale.decimalPoint());
                // The texts are compared, not the numbers. An entry of 1.50 becomes 1.5 and so
                // brings up the question too, although its value does not change.
                if (rounded != typed) {
                    const QString question = QStringLiteral("The float value needs to be rounded and will be modified "
                                                            "from %1 to %2.")
                                                 .arg(typed, rounded);
                    const int answer = VRAskBox(CZQStringFromQString(question), this, QMessageBox::Warning, "OK",
                                                "Cancel", nullptr, CZQString(kMOXProductName), 0, 1);
                    // Button 0 is OK. Any other answer leaves the typed text in place and the
                    // dialog open.
                    if (answer != 0) {
                        m_peditCFLineEditValue->setFocus();
                        return nullptr;
                    }
                    m_peditCFLineEditValue->setText(rounded);
                    // The value is read again from the rounded text, so what is stored is what the
                    // line now shows.
                    d = m_numberLocale.toDouble(rounded);
                }
                // The limits are tested after rounding, because rounding can cross them. With a
                // maximum of 1.2345678, the entry 1.2345678 rounds to 1.234568 and is refused.
                if (d > number->m_maximum)
                    return refuse("The value you have entered for the %s field is greater than the specified maximum "
                                  "value.");
                if (d < number->m_minimum)
                    return refuse("The value you have entered for the %s field is less than the specified minimum "
                                  "value.");
                value->SetDouble(d);
                break;
            }
            case kMOXCustomFieldTypeList:
            case kMOXCustomFieldTypeMOXUser:
                // Reads the entry's own bytes and not the text shown for it. The blank entry gives
                // an empty name, and the value stays unset.
                if (!CurrentRawName(*m_pcomboCFListValue).IsEmpty())
                    value->SetText(CurrentRawName(*m_pcomboCFListValue));
                break;
            case kMOXCustomFieldTypeDateTime: {
                // Minutes are kept in 32 bits: hours beyond them would wrap
                // into another stored time. A text that is no number reads as 0. A number of hours whose
                // minutes do not fit is refused when it is used, and stored as
                // 0 when another time kind is chosen.
                const QString typedHours = m_editTimeRelative->text().trimmed();
                bool parsed = false;
                const qlonglong hours = typedHours.toLongLong(&parsed);
                // Tells two failures of the conversion apart. A number of 30 digits does not fit
                // 64 bits, yet it matches the pattern and counts as too large; "abc" does not
                // match and is read as 0.
                const bool numeric = QRegularExpression(QStringLiteral("^-?[0-9]+$")).match(typedHours).hasMatch();
                // The limit is 2147483647 / 60 = 35791394 hours, or 2147483640 minutes. One hour
                // more would give 2147483700, which 32 bits cannot hold. The test comes before the
                // multiplication, so the product cannot overflow either.
                const bool fits = parsed ? hours >= -kMaxRelativeHours && hours <= kMaxRelativeHours : !numeric;
                const qlonglong minutes = parsed && fits ? hours * 60 : 0;
                // The refusal applies only when the relative time takes effect. With another kind
                // of time, or with no date set, a leftover entry must not keep the user from
                // pressing OK.
                if (m_radioTimeRelative->isChecked() && !m_radioDateNotSet->isChecked() && !fits) {
                    VRMessageBox(CZQStringFromQString(QStringLiteral("The relative time must be between %1 and %2 "
                                                                     "hours.")
                                                          .arg(-kMaxRelativeHours)
                                                          .arg(kMaxRelativeHours)),
                                 this, QMessageBox::NoIcon);
                    m_editTimeRelative->setFocus();
                    return nullptr;
                }
                CMOXDateTimeMediator& rule = action->m_dateSetting;
                // The fixed date and time are taken from the inputs whatever kind is chosen, so
                // they are kept beside a relative or current setting. Without a valid date the
                // combination is invalid and the rule keeps the fixed date it was constructed
                // with.
                QDateTime when(m_editDateSpecific->GetDate().isValid() ? m_editDateSpecific->GetDate() : QDate(),
                               m_editTimeSpecific->time().isValid() ? m_editTimeSpecific->time() : QTime(0, 0));
                if (when.isValid()) {
                    CVRDateTime fixed;
                    SetFromLocalQDateTime(fixed, when);
                    rule.SetFixedDateTime(fixed);
                }
                // These are the codes PopulateCustomFieldPage reads back. If no button is checked,
                // the date falls back to 3, not set, and the time below to 2, the current time.
                rule.SetDateType(m_radioDateNotSet->isChecked()     ? 3
                                  : m_radioDateCurrent->isChecked()  ? 2
                                  : m_radioDateRelative->isChecked() ? 1
                                  : m_radioDateSpecific->isChecked() ? 0
                                                                     : 3);
                rule.SetTimeType(m_radioTimeCurrent->isChecked()    ? 2
                                  : m_radioTimeRelative->isChecked() ? 1
                                  : m_radioTimeSpecific->isChecked() ? 0
                                                                     : 2);
                rule.SetRelativeOption(m_comboDateRelative->currentIndex());
                bool amountOk = false;
                const int amount = m_editDateRelative->text().toInt(&amountOk);
                // An empty entry, a text that is no number and a number beyond the range of int
                // all give an amount of 0.
                rule.SetRelativeAmount(amountOk ? amount : 0);
                // The cast loses nothing, since minutes is either within the limit tested above or
                // 0.
                rule.SetMinuteOffset(static_cast<int32_t>(minutes));
                break;
            }
            case kMOXCustomFieldTypeCheckBox:
                value->SetChecked(m_pcomboCFCheckBoxValue->currentText() == QLatin1String("Checked"));
                break;
            default:
                break;
        }
    }
    // Ownership is released only here, after the last check. The action receives the value and the
    // caller receives the action.
    action->SetCustomFieldValue(value.release());
    return action.release();
}
