/*
 * Edits one fix event in place: the form shows the event held by the action, and OK writes the
 * answers back into that same event. Construction builds the widgets, then InitializeCtrls labels,
 * fills, disables or hides them according to the field definitions and field security of the event
 * info. On OK, accept passes the standard fields through CheckStandardFields and then the custom
 * ones through StoreCustomValues, and closes only when both agree. Setup and storing use the same
 * visibility test, so a field hidden by security is neither shown nor written. The info, action
 * and allowed objects are borrowed and must outlive the dialog.
 */
#include "gui/issues/CMOXFixEventDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CFieldSecurity.h"
#include "foundation/records/CListOfFieldDropdownList.h"
#include "foundation/records/CVREvent.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/records/CZQFieldDefinition.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQCalendarCtrl.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/framework/widgets/CVRTextEdit.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/issues/CMOXZQMultiUserComboBox.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXZQProEvent.h"
#include "gui/framework/coreqt/ShownNameQt.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("FixEvent", text); }

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
constexpr uint32_t kSystemUser = 0xFFFFFFFEu;  // KUSER_SYSTEM, -2
// Counts as nobody chosen: filling the Entered by box turns it into 0, and the required check
// refuses it just like 0.
constexpr uint32_t kNoUser = 0xFFFFFFFFu;
// The two restriction codes the form acts on. With any other code, including the 0 that
// Restriction returns when there is no security data, the field stays editable.
constexpr int16_t kRestrictionHidden = 2;
constexpr int16_t kRestrictionReadOnly = 1;

// IDs under which the definition list keeps the event's built-in fields. They lie well below the
// custom field range that starts at 300, so IsCustomFieldID keeps them off the custom tab.
enum : int16_t {
    kFieldEnteredBy = 1,
    kFieldEnteredDate = 2,
    kFieldNotes = 3,
    kFieldTimeSpent = 4,
    kFieldResultingStatus = 5,
    kFieldAssignedTo = 6,
    kFieldReleaseVersion = 7,
};
// Compared with m_fieldType. User and dropdown fields have no constant here; IsUserKind and
// IsDropdownFieldType recognise them.
enum : int16_t { kTypeText = 2, kTypeCheckBox = 3, kTypeDate = 4, kTypeVersion = 5 };
// Compared with m_displayFormat. Multi-line chooses the edit control and date-time decides whether
// a date carries a time; integer and real matter only when StoreCustomValues checks typed text.
enum : uint32_t { kSubtypeInteger = 1, kSubtypeReal = 2, kSubtypeDateTime = 3, kSubtypeMultiLine = 5 };

bool IsUserKind(int16_t type) { return type >= 100 && type <= 102; }

// Both ends belong to the range: 300 and 3000 pass, while 299 and 3001 fail unless they equal the
// one extra ID.
bool IsCustomFieldID(int16_t id) {
    return (id >= 300 && id <= 3000) || id == CMOXZQProFieldDefinitionList::kCustomFieldsNotSetBaseFieldID;
}

QLabel* Label(QWidget* parent, const char* name, const char* text, Qt::Alignment alignment) {
    auto* label = new QLabel(Tr(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(alignment);
    return label;
}

void Accessible(QWidget* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
}

// Every entry with an empty text taken out, last to first.
void RemoveEmptyEntries(CZQDropdownData& choices) {
    // Going down, a removal shifts only entries that were already looked at. Entries count from 1,
    // so the unsigned index ends at 0 without wrapping, and an empty list skips the loop.
    for (uint32_t i = choices.GetCount(); i >= 1; --i) {
        uint32_t data = 0;
        CZQString text;
        if (choices.GetEntryAt(i, &data, text) && text.IsEmpty()) choices.RemoveEntryAt(i);
    }
}

// The data of the first choice that shows as the text (the combo boxes list
// the choices as they show: one text to a choice).
uint32_t DataForText(const CZQDropdownData& choices, const QString& text) {
    for (uint32_t i = 1; i <= choices.GetCount(); ++i) {
        uint32_t data = 0;
        CZQString choice;
        if (choices.GetEntryAt(i, &data, choice) && ToShownQString(choice) == text) return data;
    }
    // 0 doubles as "nothing chosen". A combo box without a current entry gives an empty text,
    // which ends up here unless some choice shows as empty.
    return 0;
}

CZQString Stripped(const QString& text) { return CZQStringFromQString(text.trimmed()); }

// A box that started with a text from the tracker: the text's own bytes
// while it shows them, else what was typed without the blanks around it.
CZQString BoxValue(const QTextEdit* edit) {
    // When ShownFieldValue returns exactly what the box shows, the text is trimmed, so " done "
    // becomes "done". Any other result is passed on unchanged, blanks included.
    const QString typed = edit->toPlainText();
    const CZQString value = ShownFieldValue(edit);
    return value == CZQStringFromQString(typed) ? Stripped(typed) : value;
}

// A list value fails its required check with nothing chosen, or only 0.
bool ListMissing(const CAdvDynamicArray& chosen) {
    // An empty list and the list {0} are missing; {7} and {0, 7} are not.
    return chosen.GetCount() == 0 || (chosen.GetCount() == 1 && chosen.GetUInt32At(1) == 0);
}

// Local midnight of the date, as the event stores it.
CVRDateTime MidnightOf(const QDate& date) {
    CVRDateTime when;
    when.SetGMTDateTimeFromLocal(static_cast<short>(date.year()), static_cast<short>(date.month()),
                                 static_cast<short>(date.day()), 0, 0, 0);
    return when;
}

}  // namespace

CMOXFixEventDlg::CMOXFixEventDlg(CMOXClientDoc* doc, CMOXZQProEventWithDisplayInfoPlus* info,
                                 CMOXFixDefectAction* action, const CMOXFixDefectAllowed* allowed, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_FixEventDlg, parent, kWindowFlags),
      m_action(action),
      m_allowed(allowed),
      m_timeSpentValidator(this, CVRLineEditValidator::TypeUnsignedDecimal, 20) {
    // With a null info, m_info keeps its initial value and the form is never set up; accept then
    // ends as a cancel.
    if (info) {
        m_info = info->m_event.get();
        m_versionNumber = info->m_versionNumber;
        m_keepDates = info->m_keepEventDate;
    }
    setModal(true);
    BuildForm();
    // Only a fallback title: InitializeCtrls, which must run after BuildForm because it works on
    // the finished widgets, replaces it with the event's name when there is an info.
    setWindowTitle(Tr("Fix"));
    InitializeCtrls();
}

CMOXFixEventDlg::~CMOXFixEventDlg() = default;

// Gives CMOXAttachToBrindelDlg a function that runs this dialog. The dialog lives only for one
// exec, so the references it borrows stay valid throughout. True means OK was accepted and the
// action's event holds the answers.
void CMOXFixEventDlg::RegisterAsFixEventEditor() {
    CMOXAttachToBrindelDlg::SetFixEventEditor([](CMOXClientDoc* doc, QWidget* parent,
                                                 CMOXZQProEventWithDisplayInfoPlus& info, CMOXFixDefectAction& action,
                                                 const CMOXFixDefectAllowed& allowed) {
        CMOXFixEventDlg dialog(doc, &info, &action, &allowed, parent);
        return dialog.exec() == QDialog::Accepted;
    });
}

// Creates every standard widget whatever the event offers; InitializeCtrls later hides the rows
// that do not apply. From top to bottom: two blocks of fields side by side, the notes, the custom
// fields tab and the buttons.
void CMOXFixEventDlg::BuildForm() {
    setObjectName(QStringLiteral("FixEvent"));
    resize(506, 346);
    setAccessibleName(Tr("Fix dialog"));
    setAccessibleDescription(Tr("Use this dialog to fix "));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    auto* left = new QGridLayout();
    left->setSpacing(6);
    m_plabelEnteredBy = Label(this, "m_plabelEnteredBy", "Entered by:", right);
    m_plabelAssignedTo = Label(this, "m_plabelAssignedTo", "Assigned to:", right);
    m_plabelResultingStatus = Label(this, "m_plabelResultingStatus", "Resulting Status:", right);
    m_pcomboEnteredBy = new QComboBox(this);
    m_pcomboEnteredBy->setObjectName(QStringLiteral("m_pcomboEnteredBy"));
    Accessible(m_pcomboEnteredBy, "Entered by combo box", "Select entered by");
    m_pcomboAssignedTo = new QComboBox(this);
    m_pcomboAssignedTo->setObjectName(QStringLiteral("m_pcomboAssignedTo"));
    Accessible(m_pcomboAssignedTo, "Assigned to combo box", "Select assigned to");
    m_pcomboResultingStatus = new QComboBox(this);
    m_pcomboResultingStatus->setObjectName(QStringLiteral("m_pcomboResultingStatus"));
    Accessible(m_pcomboResultingStatus, "Resulting status combo box", "Select resulting status");
    m_plabelEnteredBy->setBuddy(m_pcomboEnteredBy);
    m_plabelAssignedTo->setBuddy(m_pcomboAssignedTo);
    m_plabelResultingStatus->setBuddy(m_pcomboResultingStatus);
    left->addWidget(m_plabelEnteredBy, 0, 0);
    left->addWidget(m_pcomboEnteredBy, 0, 1);
    left->addWidget(m_plabelAssignedTo, 1, 0);
    left->addWidget(m_pcomboAssignedTo, 1, 1);
    left->addWidget(m_plabelResultingStatus, 2, 0);
    left->addWidget(m_pcomboResultingStatus, 2, 1);
    // Row 3 is empty and takes the spare height, so the rows above stay packed at the top. The
    // right-hand block does the same, which keeps the two sides level.
    left->setRowStretch(3, 1);
    grid->addLayout(left, 0, 0);

    auto* rightBlock = new QGridLayout();
    rightBlock->setSpacing(6);
    m_plabelEnteredDate = Label(this, "m_plabelEnteredDate", "Entered Date:", right);
    m_plabelTimeSpent = Label(this, "m_plabelTimeSpent", "Time spent:", right);
    m_plabelReleaseVersion = Label(this, "m_plabelReleaseVersion", "Release version:", right);
    m_pdateEnteredDate = new CVRQCalendarCtrl(this);
    m_pdateEnteredDate->setObjectName(QStringLiteral("m_pdateEnteredDate"));
    m_plineTimeSpent = new QLineEdit(this);
    m_plineTimeSpent->setObjectName(QStringLiteral("m_plineTimeSpent"));
    Accessible(m_plineTimeSpent, "Time spent editable text", "Enter time spent");
    m_plabelHours = Label(this, "m_plabelHours", "hours", Qt::AlignLeft | Qt::AlignVCenter);
    m_pcomboReleaseVersion = new CVRQMultiFunctionComboBox(this, nullptr, -1);
    m_pcomboReleaseVersion->setObjectName(QStringLiteral("m_pcomboReleaseVersion"));
    Accessible(m_pcomboReleaseVersion, "Release version combo box ", "Select release version");
    m_plabelTimeSpent->setBuddy(m_plineTimeSpent);
    m_plabelReleaseVersion->setBuddy(m_pcomboReleaseVersion);
    auto* timeRow = new QHBoxLayout();
    timeRow->setSpacing(6);
    timeRow->addWidget(m_plineTimeSpent);
    timeRow->addWidget(m_plabelHours);
    rightBlock->addWidget(m_plabelEnteredDate, 0, 0);
    rightBlock->addWidget(m_pdateEnteredDate, 0, 1);
    rightBlock->addWidget(m_plabelTimeSpent, 1, 0);
    rightBlock->addLayout(timeRow, 1, 1);
    rightBlock->addWidget(m_plabelReleaseVersion, 2, 0);
    rightBlock->addWidget(m_pcomboReleaseVersion, 2, 1);
    rightBlock->setRowStretch(3, 1);
    grid->addLayout(rightBlock, 0, 1);

    m_plabelNotes = Label(this, "m_plabelNotes", "Notes:", Qt::AlignLeft | Qt::AlignVCenter);
    m_ptextNotes = new QTextEdit(this);
    m_ptextNotes->setObjectName(QStringLiteral("m_ptextNotes"));
    // Tab moves on to the next control instead of typing a tab character, so the tab order set in
    // InitializeCtrls does not get stuck in the notes.
    m_ptextNotes->setTabChangesFocus(true);
    Accessible(m_ptextNotes, "Notes editable text", "Enter notes");
    m_plabelNotes->setBuddy(m_ptextNotes);
    grid->addWidget(m_plabelNotes, 1, 0, 1, 2);
    grid->addWidget(m_ptextNotes, 2, 0, 1, 2);

    m_ptabCustom = new QTabWidget(this);
    m_ptabCustom->setObjectName(QStringLiteral("m_ptabCustom"));
    m_ptabCustom->setFocusPolicy(Qt::NoFocus);
    // Created without a parent because addTab takes it over. The page stays empty until
    // CreateCustomTab gives it a layout.
    m_pCustomFields = new QWidget();
    m_pCustomFields->setObjectName(QStringLiteral("m_pCustomFields"));
    m_ptabCustom->addTab(m_pCustomFields, Tr("Custom Fields"));
    grid->addWidget(m_ptabCustom, 3, 0, 1, 2);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    buttons->addItem(new QSpacerItem(321, 21, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ppushOk = new QPushButton(Tr("OK"), this);
    m_ppushOk->setObjectName(QStringLiteral("m_ppushOk"));
    m_ppushOk->setDefault(true);
    m_ppushOk->setFocusPolicy(Qt::StrongFocus);
    Accessible(m_ppushOk, "ok push button", "Save changes to fix");
    m_ppushCancel = new QPushButton(Tr("Cancel"), this);
    m_ppushCancel->setObjectName(QStringLiteral("m_ppushCancel"));
    m_ppushCancel->setFocusPolicy(Qt::StrongFocus);
    Accessible(m_ppushCancel, "cancel push button", "cancel changes to fix");
    buttons->addWidget(m_ppushOk);
    buttons->addWidget(m_ppushCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
}

int16_t CMOXFixEventDlg::Restriction(const CMOXZQProFieldDefinition& definition) const {
    if (!m_info || !m_info->m_fieldSecurity) return 0;
    // The second number fills the upper 16 bits and the field ID the lower 16: 2 and 5 give
    // 0x00020005. The cast to uint16_t keeps a negative ID from spreading its sign bits over the
    // upper half.
    const uint32_t code = (definition.m_secondNumber << 16) | static_cast<uint16_t>(definition.m_fieldID);
    return m_info->m_fieldSecurity->GetFieldRestrictionFor(definition.m_firstNumber, code, 1, 0, true);
}

const CMOXZQProFieldDefinition* CMOXFixEventDlg::Definition(int16_t fieldID) const {
    return m_info ? m_info->m_fieldDefinitions.FetchFieldDefinitionByFieldID(fieldID) : nullptr;
}

// Null both when the event has no such field and when security hides it, so callers need a single
// test. A read-only field still counts as shown, so on OK it passes through the same checks and is
// written back.
const CMOXZQProFieldDefinition* CMOXFixEventDlg::ShownDefinition(int16_t fieldID) const {
    const CMOXZQProFieldDefinition* definition = Definition(fieldID);
    return definition && Restriction(*definition) != kRestrictionHidden ? definition : nullptr;
}

void CMOXFixEventDlg::LabelFrom(QLabel* label, const CMOXZQProFieldDefinition& definition) {
    label->setText(ToShownQString(definition.m_shortName) + QLatin1Char(':'));
    // Bold marks a required field. The font is made at the start of InitializeCtrls, before the
    // first label is set.
    if (definition.m_required && m_boldFont) label->setFont(*m_boldFont);
}

void CMOXFixEventDlg::SetDropdownData(QComboBox* combo, const CZQDropdownData& data, unsigned int selected) {
    // With no choices the box is left exactly as it was; it is not cleared.
    if (!combo || data.GetCount() == 0) return;
    combo->clear();
    // Stays -1 when no entry carries the selected value, and the box then shows nothing. Without
    // the final setCurrentIndex, Qt would leave the first added item selected. Entries count from
    // 1 and combo items from 0: with data 12 and 15, selecting 15 gives index 1. If two entries
    // share the value, the later one wins.
    int current = -1;
    for (uint32_t i = 1; i <= data.GetCount(); ++i) {
        uint32_t value = 0;
        CZQString text;
        data.GetEntryAt(i, &value, text);
        combo->addItem(ToShownQString(text));
        if (value == selected) current = combo->count() - 1;
    }
    combo->setCurrentIndex(current);
}

// Serves both the standard release version row and custom version fields. m_info must be set; the
// callers reach this only after the form's setup check.
void CMOXFixEventDlg::SetupVersionBox(CVRQMultiFunctionComboBox* box, const CMOXZQProFieldDefinition& definition,
                                      const CZQString& selected) {
    const bool multiple = (definition.m_flags & CMOXZQProFieldDefinition::kFlagMultipleValues) != 0;
    box->init(multiple ? CVRQMultiFunctionComboBox::mode_Checkbox : CVRQMultiFunctionComboBox::mode_Normal, multiple,
              !m_info->m_versionsTyped);
    // This edits the list in m_info itself, not a copy, so version boxes filled afterwards do not
    // offer the empty entries either.
    if (multiple) RemoveEmptyEntries(m_info->m_versionChoices);
    box->AddDropdownData(m_info->m_versionChoices, true);
    if (!selected.IsEmpty()) box->SetSelByText(selected, true, Qt::CaseSensitive);
}

void CMOXFixEventDlg::InitializeCtrls() {
    if (m_info) setWindowTitle(ToShownQString(m_info->m_eventName));
    // Must come before the first LabelFrom call, which skips the bold marking while there is no
    // font.
    m_boldFont = std::make_unique<QFont>(font());
    m_boldFont->setWeight(75);
    CZQEvent* event = m_action ? m_action->m_event.get() : nullptr;
    // Info, event and field security are all needed. accept reads this flag and records nothing
    // when setup was skipped.
    m_formSet = m_info && event && m_info->m_fieldSecurity;
    if (m_formSet) {
        // Entered by.
        const CMOXZQProFieldDefinition* definition = ShownDefinition(kFieldEnteredBy);
        m_pcomboEnteredBy->setVisible(definition);
        m_plabelEnteredBy->setVisible(definition);
        if (definition) {
            m_pcomboEnteredBy->setEnabled(Restriction(*definition) != kRestrictionReadOnly);
            // A system event gets a box with one fixed entry. The flag makes CheckStandardFields
            // leave the stored ID alone; otherwise the text "System" would be looked up among the
            // user choices and its result stored instead.
            if (event->m_enteredByUserID == kSystemUser) {
                m_systemEnteredBy = true;
                m_pcomboEnteredBy->clear();
                m_pcomboEnteredBy->insertItem(0, Tr("System"));
                m_pcomboEnteredBy->setCurrentIndex(0);
            } else {
                // The "no user" value is looked up as 0, so the box shows the entry with data 0 if
                // the list has one and is blank otherwise.
                const uint32_t user = event->m_enteredByUserID == kNoUser ? 0 : event->m_enteredByUserID;
                SetDropdownData(m_pcomboEnteredBy, m_info->m_userChoices, user);
                LabelFrom(m_plabelEnteredBy, *definition);
            }
        }
        // Entered date.
        definition = ShownDefinition(kFieldEnteredDate);
        m_pdateEnteredDate->setVisible(definition);
        m_plabelEnteredDate->setVisible(definition);
        if (definition) {
            LabelFrom(m_plabelEnteredDate, *definition);
            m_pdateEnteredDate->setCheckable(true);
            CVRDateTime start = event->m_eventDateTime;
            // A date that is set gives way to the current time unless the caller asked to keep
            // dates. A date that is not set stays so, and the picker starts unchecked.
            if (!m_keepDates && start.IsDateTimeSet()) start = CVRDateTime::Now();
            // CheckStandardFields repeats this test to decide how to read the picker, so the two
            // must stay the same.
            const bool withTime = m_versionNumber >= kDateTimeVersion;
            m_pdateEnteredDate->setIncludeTime(withTime);
            if (start.IsDateTimeSet()) {
                QDateTime local;
                GetQDateTimeLocal(start, local);
                if (withTime)
                    m_pdateEnteredDate->SetDateTime(local);
                else
                    m_pdateEnteredDate->SetDate(local.date());
            }
            m_pdateEnteredDate->setChecked(start.IsDateTimeSet());
            m_pdateEnteredDate->setEnabled(Restriction(*definition) != kRestrictionReadOnly);
        }
        // Assigned to.
        definition = ShownDefinition(kFieldAssignedTo);
        // Only mode 1 offers the box. On OK, mode 3 empties the assigned users and any other mode
        // leaves them as they are.
        const bool assigned = definition && m_info->m_assignmentMode == 1;
        m_pcomboAssignedTo->setVisible(assigned);
        m_plabelAssignedTo->setVisible(assigned);
        if (assigned) {
            LabelFrom(m_plabelAssignedTo, *definition);
            m_pcomboAssignedTo->setEnabled(Restriction(*definition) != kRestrictionReadOnly);
            // The box holds one choice, so it shows the first assigned user, or looks up 0 when
            // nobody is assigned.
            const uint32_t first = event->m_assignedUsers.GetCount() > 0 ? event->m_assignedUsers.GetUInt32At(1) : 0;
            SetDropdownData(m_pcomboAssignedTo, m_info->m_userChoices, first);
        }
        // Time spent.
        definition = ShownDefinition(kFieldTimeSpent);
        const bool time = definition && m_info->m_timeSpentShown;
        for (QWidget* w : std::initializer_list<QWidget*>{m_plineTimeSpent, m_plabelTimeSpent, m_plabelHours})
            w->setVisible(time);
        if (time) {
            LabelFrom(m_plabelTimeSpent, *definition);
            m_plineTimeSpent->setEnabled(Restriction(*definition) != kRestrictionReadOnly);
            m_plineTimeSpent->setValidator(&m_timeSpentValidator);
            // A negative time means "not entered" and shows as an empty box, while 0 is a real
            // value and shows as a number. CheckStandardFields turns an empty box back into -1.
            m_plineTimeSpent->setText(event->m_real1 < 0 ? QString() : ToQString(CZQString(event->m_real1)));
        }
        // Release version.
        definition = ShownDefinition(kFieldReleaseVersion);
        const bool version = definition && m_info->m_versionShown;
        m_pcomboReleaseVersion->setVisible(version);
        m_plabelReleaseVersion->setVisible(version);
        if (version) {
            LabelFrom(m_plabelReleaseVersion, *definition);
            m_pcomboReleaseVersion->setEnabled(Restriction(*definition) != kRestrictionReadOnly);
            SetupVersionBox(m_pcomboReleaseVersion, *definition, event->m_text2);
        }
        // Resulting status.
        definition = ShownDefinition(kFieldResultingStatus);
        // With fewer than two states there is nothing to pick, so the row is hidden and
        // CheckStandardFields settles the status by itself.
        const bool status = definition && m_info->m_stateChoices.GetCount() >= 2;
        m_pcomboResultingStatus->setVisible(status);
        m_plabelResultingStatus->setVisible(status);
        if (status) {
            LabelFrom(m_plabelResultingStatus, *definition);
            m_pcomboResultingStatus->setEnabled(Restriction(*definition) != kRestrictionReadOnly);
            SetDropdownData(m_pcomboResultingStatus, m_info->m_stateChoices, event->m_secondID);
        }
        // Notes.
        definition = ShownDefinition(kFieldNotes);
        m_ptextNotes->setVisible(definition);
        m_plabelNotes->setVisible(definition);
        if (definition) {
            LabelFrom(m_plabelNotes, *definition);
            VRQT_SetTextEditForComments(m_ptextNotes);
            m_ptextNotes->setEnabled(Restriction(*definition) != kRestrictionReadOnly);
            if (!event->m_eventText.IsEmpty()) SetShownField(m_ptextNotes, event->m_eventText);
        }
        // Hiding the tab also serves as a signal: accept skips StoreCustomValues while the tab is
        // hidden.
        if (m_info->m_fieldDefinitions.GetCustomFieldsCount() >= 1)
            CreateCustomTab();
        else
            m_ptabCustom->hide();
    }
    // Otherwise no field is set up: the form stays as built.
    std::vector<QWidget*> order{m_pcomboEnteredBy, m_pcomboAssignedTo, m_pcomboResultingStatus, m_pdateEnteredDate,
                                m_plineTimeSpent,  m_pcomboReleaseVersion, m_ptextNotes};
    // The custom controls exist only after CreateCustomTab has run, so the chain has to be built
    // after it. Hidden widgets may stay in the list, since Qt passes over them when Tab is
    // pressed.
    order.insert(order.end(), m_customControls.begin(), m_customControls.end());
    order.push_back(m_ppushOk);
    order.push_back(m_ppushCancel);
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    SwapQtOkCancelButtonsOnMac(m_ppushOk, m_ppushCancel);
    SetQtMacSizeFix(m_ppushOk);
    SetQtMacSizeFix(m_ppushCancel);
    connect(m_ppushOk, &QPushButton::clicked, this, &CMOXFixEventDlg::accept);
    connect(m_ppushCancel, &QPushButton::clicked, this, &CMOXFixEventDlg::reject);
}

// Gives the page its layout and adds one row for each custom field that may be shown.
// InitializeCtrls calls it once, after it has checked m_info and created the bold font.
void CMOXFixEventDlg::CreateCustomTab() {
    m_ptabCustom->setTabText(m_ptabCustom->indexOf(m_pCustomFields), ToShownQString(m_info->m_text));
    m_customPage = new QVBoxLayout(m_pCustomFields);
    m_customPage->setSizeConstraint(QLayout::SetMinimumSize);
    m_customRow = new QHBoxLayout();
    m_customRow->addSpacing(2);
    m_customGrid = new QGridLayout();
    m_customGrid->setSpacing(6);
    m_customGrid->setContentsMargins(9, 9, 9, 9);
    m_customRow->addLayout(m_customGrid);
    m_customRow->addSpacing(2);
    m_customPage->addLayout(m_customRow);
    const CMOXZQProFieldDefinitionList& definitions = m_info->m_fieldDefinitions;
    // Asking for the first definition tests whether there are any; StoreCustomValues starts with
    // the same test.
    if (definitions.FetchFieldDefinitionAt(1)) {
        // Walks by position rather than by list index, so the rows follow the position order. A
        // position without a definition yields null and is skipped.
        for (uint32_t position = 1; position <= definitions.GetCount(); ++position) {
            const CMOXZQProFieldDefinition* definition = definitions.FetchFieldDefinitionByPosition(position);
            if (!definition || !definition->m_shown || !IsCustomFieldID(definition->m_fieldID) ||
                Restriction(*definition) == kRestrictionHidden)
                continue;
            CreateTabFieldControl(definition);
        }
    }
    m_customRow->addItem(new QSpacerItem(10, 5));
    m_customRow->addSpacing(10);
    m_customPage->addItem(new QSpacerItem(10, 5));
}

// Picks the control from the field type, fills it with the event's stored value and appends it as
// a new grid row. A type that matches no branch adds nothing, not even a label.
void CMOXFixEventDlg::CreateTabFieldControl(const CMOXZQProFieldDefinition* definition) {
    if (!definition || Restriction(*definition) == kRestrictionHidden) return;
    CZQEvent* event = m_action ? m_action->m_event.get() : nullptr;
    if (!event) return;
    const uint32_t recordID = definition->GetDBRecordID();
    const bool multiple = (definition->m_flags & CMOXZQProFieldDefinition::kFlagMultipleValues) != 0;
    CZQString stored;
    event->m_customValues.GetStringValueByCustomFieldRecordID(recordID, stored);
    QString labelText = ToShownQString(definition->m_shortName) + QLatin1Char(':');
    Qt::Alignment labelAlignment = Qt::AlignRight | Qt::AlignVCenter;
    QWidget* control = nullptr;
    const int16_t type = definition->m_fieldType;
    // The order of the branches matters for text: multi-line and single-line fields share one
    // type, so the narrower multi-line test has to come before the plain one.
    if (type == kTypeVersion) {
        auto* box = new CVRQMultiFunctionComboBox(m_pCustomFields, nullptr, -1);
        SetupVersionBox(box, *definition, stored);
        control = box;
    } else if (type == kTypeText && definition->m_displayFormat == kSubtypeMultiLine) {
        auto* edit = new CVRTextEdit(m_pCustomFields);
        edit->SetMaxLength(65535);
        // Room for the field's number of lines plus 12 pixels: at a line spacing of 15, four lines
        // give 72.
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * static_cast<int>(definition->m_lineCount) + 12);
        SetShownField(edit, stored);
        labelAlignment = Qt::AlignRight | Qt::AlignTop;
        control = edit;
    } else if (type == kTypeText) {
        auto* edit = new QLineEdit(m_pCustomFields);
        // A length of 0 or less means the field sets no limit, and QLineEdit keeps its default.
        if (definition->m_maximumLength > 0) edit->setMaxLength(definition->m_maximumLength);
        SetShownField(edit, stored);
        control = edit;
    } else if (IsUserKind(type)) {
        auto* box = new CMOXZQMultiUserComboBox(m_pCustomFields);
        // The two flags follow from the type: 100 gives true and false, 101 gives false and true,
        // and 102 gives true for both.
        box->SetUserDataFromVUDurEvent(m_info, type != 101, type != 100, multiple);
        control = box;
    } else if (CZQFieldDefinition::IsDropdownFieldType(type)) {
        auto* box = new CVRQMultiFunctionComboBox(m_pCustomFields, nullptr, -1);
        box->init(multiple ? CVRQMultiFunctionComboBox::mode_Checkbox : CVRQMultiFunctionComboBox::mode_Normal,
                  multiple, true);
        // The choices come from the allowed data under the field's record ID. When that data or
        // the entry is absent the box simply gets no choices.
        const CZQDropdownData* choices =
            m_allowed && m_allowed->m_fieldDropdowns
                ? m_allowed->m_fieldDropdowns->FindDropdownDataByFieldRecordID(recordID)
                : nullptr;
        if (choices) box->AddDropdownData(*choices, true);
        CAdvDynamicArray chosen;
        event->m_customValues.GetSelectedItemsByCustomFieldRecordID(recordID, chosen);
        if (chosen.GetCount() > 0) box->SetSelItemsFromList(chosen, true);
        control = box;
    } else if (type == kTypeDate) {
        auto* picker = new CVRQCalendarCtrl(m_pCustomFields);
        const bool withTime = definition->m_displayFormat == kSubtypeDateTime;
        picker->setCheckable(true);
        picker->setIncludeTime(withTime);
        CVRDateTime when;
        // A stored text that is empty or cannot be read as a date leaves the picker unchecked,
        // which StoreCustomValues turns into an empty value.
        if (!stored.IsEmpty() && when.SetBaseDateTimeFrom16CharFormat(stored.GetSafeStringPtr(), withTime)) {
            QDateTime shown;
            if (withTime) {
                GetQDateTimeLocal(when, shown);
                picker->SetDateTime(shown);
            } else {
                // A plain date is read as GMT, without conversion to local time, so the calendar
                // day does not shift with the time zone. StoreCustomValues writes it in GMT as
                // well.
                GetQDateTimeGMT(when, shown);
                picker->SetDate(shown.date());
            }
        } else {
            picker->setChecked(false);
        }
        control = picker;
    } else if (type == kTypeCheckBox) {
        auto* box = new QCheckBox(ToShownQString(definition->m_shortName), m_pCustomFields);
        // Only the exact text "Y" checks the box; "N", an empty value or anything else leaves it
        // clear.
        box->setChecked(stored == "Y");
        // The check box carries the field name itself, so the label column gets just a blank.
        labelText = QStringLiteral(" ");
        control = box;
    }
    if (!control) return;
    auto* label = new QLabel(labelText, m_pCustomFields);
    label->setAlignment(labelAlignment);
    if (definition->m_required && m_boldFont) label->setFont(*m_boldFont);
    // The object name is the key by which StoreCustomValues finds the definition again, so it must
    // stay the field's short name. It uses the plain conversion, not the display one used for the
    // label.
    control->setObjectName(ToQString(definition->m_shortName));
    if (Restriction(*definition) == kRestrictionReadOnly) control->setEnabled(false);
    // Read once before adding, because the first addWidget makes the count grow and label, control
    // and spacer must land in the same row.
    const int row = m_customGrid->rowCount();
    m_customGrid->addWidget(label, row, 0);
    m_customGrid->addWidget(control, row, 1);
    m_customGrid->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), row, 2);
    // This list drives both the tab order and StoreCustomValues, so required fields are checked in
    // the order they appear on the page.
    m_customControls.push_back(control);
}

void CMOXFixEventDlg::InputError(const CZQString& text) {
    VRMessageBox(text, this, QMessageBox::Critical, nullptr, CZQString("Input Error"));
}

// False with the failing field's name, or with an empty name when the
// refusal was told already.
bool CMOXFixEventDlg::CheckStandardFields(CZQEvent& event, CZQString& failed) {
    // Passes the field's name back so that accept can word the message. Refusals that have shown
    // their own message clear the name instead.
    const auto fail = [&](const CMOXZQProFieldDefinition& definition) {
        failed = definition.m_shortName;
        return false;
    };
    // Entered by.
    if (const CMOXZQProFieldDefinition* definition = ShownDefinition(kFieldEnteredBy)) {
        if (!m_systemEnteredBy) {
            const uint32_t id = DataForText(m_info->m_userChoices, m_pcomboEnteredBy->currentText());
            if (definition->m_required && (id == 0 || id == kNoUser)) return fail(*definition);
            event.m_enteredByUserID = id;
        }
    }
    // Entered date.
    if (const CMOXZQProFieldDefinition* definition = ShownDefinition(kFieldEnteredDate)) {
        const bool withTime = m_versionNumber >= kDateTimeVersion;
        const bool checked = m_pdateEnteredDate->isChecked();
        // A picker with a time is read as date and time, and its date part goes into the range
        // check; otherwise only the date is read.
        const QDateTime local = withTime ? m_pdateEnteredDate->GetDateTime() : QDateTime();
        const QDate date = withTime ? local.date() : m_pdateEnteredDate->GetDate();
        QDate earliest, latest;
        // A limit counts only if it is set and converts to a valid date; otherwise that side is
        // open.
        const bool hasEarliest = m_allowed && m_allowed->m_earliestDate.IsDateTimeSet() &&
                                 GetQDate(m_allowed->m_earliestDate, earliest) && earliest.isValid();
        const bool hasLatest = m_allowed && m_allowed->m_latestDate.IsDateTimeSet() &&
                               GetQDate(m_allowed->m_latestDate, latest) && latest.isValid();
        const bool valid = checked && date.isValid();
        const bool before = hasEarliest && (!valid || date < earliest);
        // Limits are compared by calendar day, without the time: with a latest date of 10 March,
        // 10 March at 23:00 passes and 11 March is refused.
        const bool after = hasLatest && valid && date > latest;
        if (after) {
            InputError(CZQString("The date of this event occurs after the date of one or more child events."));
            // An empty name tells accept that the user has been told, so no second message
            // follows.
            failed.Empty(0);
            return false;
        }
        if (before) {
            InputError(CZQString("The date of this event occurs prior to the date of its parent event."));
            failed.Empty(0);
            return false;
        }
        if (!valid) return fail(*definition);
        if (withTime) {
            CVRDateTime when;
            SetFromLocalQDateTime(when, local);
            event.m_eventDateTime = when;
        } else {
            event.m_eventDateTime = MidnightOf(date);
        }
    }
    // Assigned to.
    if (const CMOXZQProFieldDefinition* definition = ShownDefinition(kFieldAssignedTo)) {
        if (m_info->m_assignmentMode == 3) {
            event.m_assignedUsers.Clear();
        } else if (m_info->m_assignmentMode == 1) {
            const uint32_t id = DataForText(m_info->m_userChoices, m_pcomboAssignedTo->currentText());
            CAdvDynamicArray users(4);
            // 0 means nobody was picked and is not stored as a user. The list then stays empty,
            // which the required check refuses.
            if (id != 0) users.AddUInt32(id);
            if (definition->m_required && users.GetCount() == 0) return fail(*definition);
            event.m_assignedUsers = users;
        }
    }
    // Time spent.
    if (const CMOXZQProFieldDefinition* definition = ShownDefinition(kFieldTimeSpent)) {
        if (m_info->m_timeSpentShown) {
            const CZQString text = CZQStringFromQString(m_plineTimeSpent->text());
            // An empty box becomes -1, and so does any negative number. "2.5" is stored as 2.5,
            // and "0" counts as entered, so it satisfies a required field.
            double spent = text.IsEmpty() ? -1 : text.AtoF();
            if (spent < 0) spent = -1;
            if (definition->m_required && spent < 0) return fail(*definition);
            event.m_real1 = spent;
        } else {
            // While the row is not offered, the time is stored as "not entered".
            event.m_real1 = -1;
        }
    }
    // Resulting status.
    if (const CMOXZQProFieldDefinition* definition = ShownDefinition(kFieldResultingStatus)) {
        const uint32_t choices = m_info->m_stateChoices.GetCount();
        uint32_t id = 0;
        if (choices >= 2) {
            id = DataForText(m_info->m_stateChoices, m_pcomboResultingStatus->currentText());
            // A status has to be picked whether or not the definition is marked required; 0 and
            // the two reserved user values do not count as a status.
            if (id == 0 || id == kNoUser || id == kSystemUser) return fail(*definition);
        } else if (choices == 1) {
            // The only state is taken without asking, since its row is hidden. With no states at
            // all the ID stays 0.
            m_info->m_stateChoices.GetEntryDataAt(1, &id);
        }
        event.m_secondID = id;
    }
    // Release version (only while its row is offered).
    if (const CMOXZQProFieldDefinition* definition = ShownDefinition(kFieldReleaseVersion)) {
        if (m_info->m_versionShown) {
            const CZQString text = CZQStringFromQString(m_pcomboReleaseVersion->displayText());
            if (definition->m_required && text.IsEmpty()) return fail(*definition);
            event.m_text2 = text;
        }
    }
    // Notes.
    if (const CMOXZQProFieldDefinition* definition = ShownDefinition(kFieldNotes)) {
        CZQString notes = BoxValue(m_ptextNotes);
        if (definition->m_required && notes.IsEmpty()) return fail(*definition);
        if (!definition->m_required && notes.GetLength() > kMaxNotesBytes) {
            CZQString text;
            // A text of exactly kMaxNotesBytes passes, so the message names one more: "less than"
            // that number.
            text.SafeFormat("Comments must be less than %d characters long.", static_cast<int>(kMaxNotesBytes + 1));
            VRMessageBox(text, this, QMessageBox::Warning);
            failed.Empty(0);
            return false;
        }
        notes.TruncateAfterChar(65535);
        event.m_eventText = notes;
    }
    return true;
}

void CMOXFixEventDlg::accept() {
    CZQEvent* event = m_action ? m_action->m_event.get() : nullptr;
    if (!m_formSet || !event) {
        // Nothing could be entered: no fix is recorded.
        reject();
        return;
    }
    CZQString failed;
    if (!CheckStandardFields(*event, failed)) {
        // An empty name means CheckStandardFields has already shown its own message.
        if (!failed.IsEmpty()) {
            CZQString text(ZQShownName(failed));
            text += " is a required field.";
            InputError(text);
        }
        return;
    }
    // isHidden is true only when the tab was hidden explicitly, which InitializeCtrls does for
    // events without custom fields. The call comes after the standard checks, so custom values are
    // not touched until those pass. StoreCustomValues shows its own messages for bad input.
    if (!m_ptabCustom->isHidden() && !StoreCustomValues()) return;
    CMOXDialog::accept();
}

// Walks the controls made by CreateTabFieldControl, reads each according to its widget class and
// stores the result under the field's record ID. It stops at the first invalid or missing required
// value, tells the user and returns false, which keeps the dialog open.
bool CMOXFixEventDlg::StoreCustomValues() {
    CZQEvent* event = m_action ? m_action->m_event.get() : nullptr;
    if (!m_info || !event) return false;
    const CMOXZQProFieldDefinitionList& definitions = m_info->m_fieldDefinitions;
    // No definitions means there is nothing to store, which counts as success.
    if (!definitions.FetchFieldDefinitionAt(1)) return true;
    CCustomValueList& values = event->m_customValues;
    const CMOXZQProFieldDefinition* missing = nullptr;
    for (QWidget* control : m_customControls) {
        const CMOXZQProFieldDefinition* definition =
            definitions.FetchFieldDefinitionByShortName(CZQStringFromQString(control->objectName()));
        if (!definition) continue;
        const uint32_t recordID = definition->GetDBRecordID();
        const int16_t type = definition->m_fieldType;
        bool absent = false;
        if (auto* box = qobject_cast<CVRQMultiFunctionComboBox*>(control)) {
            // A version box with a single value stores its trimmed text, so a version that is not
            // in the list can be kept. Other boxes, including version boxes with several values,
            // store the data of the selected entries.
            if (type == kTypeVersion && !box->multiSelect()) {
                const CZQString text = Stripped(box->displayText());
                absent = text.IsEmpty();
                values.SetValueInList(recordID, text, false);
            } else {
                CAdvDynamicArray chosen;
                box->GetArrayOfSelectedItems(chosen, true);
                absent = ListMissing(chosen);
                values.SetValueInList(recordID, chosen);
            }
        } else if (auto* picker = qobject_cast<CVRQCalendarCtrl*>(control)) {
            // Stays empty when the picker is unchecked; that clears the stored value and counts as
            // missing for a required field.
            CZQString text;
            if (picker->isChecked()) {
                if (definition->m_displayFormat == kSubtypeDateTime) {
                    CVRDateTime when;
                    if (picker->GetDateTime(when)) when.GetDateTime16CharFormatGMT(text);
                } else {
                    // The day is stored as picked, with no shift to another time zone, matching
                    // how CreateTabFieldControl reads it.
                    const QDate date = picker->GetDate();
                    CVRDateTime when(static_cast<short>(date.year()), static_cast<short>(date.month()),
                                     static_cast<short>(date.day()));
                    when.GetDate16CharFormatGMT(text);
                }
            }
            absent = text.IsEmpty();
            values.SetValueInList(recordID, text, false);
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            // A check box always yields "Y" or "N", so absent stays false and a required check box
            // is never refused.
            values.SetValueInList(recordID, CZQString(check->isChecked() ? "Y" : "N"), false);
        } else {
            CZQString text;
            if (auto* edit = qobject_cast<QTextEdit*>(control))
                text = BoxValue(edit);
            else if (auto* line = qobject_cast<QLineEdit*>(control))
                text = ShownFieldValue(line, true);
            // Applies only to non-empty text in a number format. The text is converted to a number
            // and back and must come out the same: "42" returns as "42", while "42a" cannot. An
            // empty text is left to the required check.
            bool valid = true;
            if (!text.IsEmpty() && definition->m_displayFormat == kSubtypeInteger)
                valid = CZQString(text.SafeAtoI(2147483647)) == text;
            else if (!text.IsEmpty() && definition->m_displayFormat == kSubtypeReal)
                valid = CZQString(text.AtoF()) == text;
            if (!valid) {
                CZQString message("Custom field ");
                message += ZQShownName(definition->m_shortName);
                message += " is invalid.";
                InputError(message);
                return false;
            }
            absent = text.IsEmpty();
            values.SetValueInList(recordID, text, false);
        }
        if (absent && definition->m_required) {
            // The first missing field ends the walk, so the user is told about one field at a time
            // and the controls after it are not read on this attempt.
            missing = definition;
            break;
        }
    }
    if (missing) {
        CZQString text(ZQShownName(missing->m_shortName));
        text += " is a required field.";
        InputError(text);
        return false;
    }
    return true;
}

void CMOXFixEventDlg::slotExternalProcessComplete() {
    if (CMOXClientDoc* doc = GetClientDoc()) doc->KillExternalProcess();
}
