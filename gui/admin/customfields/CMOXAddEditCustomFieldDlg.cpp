/*
 * Shows the modal dialog that adds or edits one custom field definition, and a small dialog that
 * takes one value of a list field. Choosing a format brings up its page, loaded from the given
 * definition when the types match. List values are held in m_values, and the list widget and
 * default combo are refilled from it after a change. OK runs the checks first and writes last:
 * into the caller's object when editing, otherwise into a new object that the dialog owns. Cancel
 * therefore leaves the definition as it was.
 */
#include "gui/admin/customfields/CMOXAddEditCustomFieldDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/datetime/CVRDateTime.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQCalendarCtrl.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXUserDetail.h"

namespace {

// The context string is part of the translation key. With another context the existing
// translations would no longer be found and the source text would show.
QString Tr(const char* text) { return QCoreApplication::translate("AddEditCustomField", text); }

// Bounds both the field name and the field code, in characters.
constexpr int kNameLength = 64;
// Bounds the default text and a list value, and is also the largest maximum length that the text
// page accepts.
constexpr int kTextLength = 255;
constexpr int kFloatLength = 20;
// Doubles as the mark for "no minimum": the integer page shows this value as a blank field, and a
// blank field is written back as this value. It is one above the smallest int32_t, so the range is
// symmetric.
constexpr int32_t kNoIntMinimum = -2147483647;
constexpr int32_t kNoIntMaximum = 2147483647;
// The float marks for "no limit" work the same way. They are recognised with ==, so a stored bound
// must be exactly this constant to show as blank.
constexpr double kNoFloatMinimum = -1.7E+308;
constexpr double kNoFloatMaximum = 1.7E+308;
// These 16-bit limits are narrower than what the integer validator lets through, so accept tests
// them separately on OK.
constexpr int32_t kSmallestIntLimit = -32768;
constexpr int32_t kLargestIntLimit = 32767;
// The largest count of hours whose minutes still fit in int32_t: 35791394 * 60 = 2147483640, while
// one hour more gives 2147483700 and would overflow in WriteDateRule.
constexpr int kHoursLimit = 35791394;
// Formats are numbered from 1 to this count, and a format's combo index is its number minus one. A
// new format needs a page in the same position of the pages array in slotRebuildFieldProperties,
// plus its cases in the switches.
constexpr int kFormats = 7;

// Callers pass the untranslated source text, since both strings are translated here.
void Accessible(QWidget* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
}

// The parent owns the new edit, as with the other widgets here, so nothing deletes it by hand. The
// object name identifies the widget to code and is left untranslated.
QLineEdit* Edit(QWidget* parent, const char* objectName, const char* name, const char* description) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    Accessible(edit, name, description);
    return edit;
}

// An ampersand in the text makes the next letter a shortcut, and the shortcut needs the buddy: Alt
// with that letter moves the focus there.
QLabel* Label(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(Tr(text), parent);
    if (buddy) label->setBuddy(buddy);
    return label;
}

// Radio buttons with the same parent exclude each other, so the parent passed here decides the
// group. The text is empty where the input beside the button serves as its caption.
QRadioButton* Radio(QWidget* parent, const char* objectName, const char* text, const char* name) {
    auto* radio = new QRadioButton(Tr(text), parent);
    radio->setObjectName(QString::fromLatin1(objectName));
    Accessible(radio, name, "Choose the default");
    return radio;
}

void Warn(const char* text, QWidget* parent) { VRMessageBox(CZQString(text), parent, QMessageBox::Warning); }

// Tells a blank number field from a typed 0, which IntOf and FloatOf cannot do because they return
// 0 for both.
bool Given(const QLineEdit* edit) { return !edit->text().isEmpty(); }

}  // namespace

// ---------------------------------------------------------------- list value

CMOXCustomFieldListValueDlg::CMOXCustomFieldListValueDlg(QWidget* parent, bool edit)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint) {
    // The edit flag changes nothing but the title. The caller fills m_editValue beforehand, reads
    // it afterwards and judges it, so this dialog holds no checks beyond its validator.
    setObjectName(QStringLiteral("CustomFieldListValue"));
    setModal(true);
    setWindowTitle(edit ? Tr("Edit List Value") : Tr("Add List Value"));
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    m_editValue = Edit(this, "m_editValue", "value editable text", "Enter the list value");
    auto* validator = new CVRLineEditValidator(m_editValue, CVRLineEditValidator::TypeExcludeCustomChars, kTextLength);
    // Keeps semicolons and commas from being typed into a list value.
    validator->SetCustomCharsToRestrict(CZQString(";,"));
    m_editValue->setValidator(validator);
    m_editValue->setMinimumWidth(250);
    row->addWidget(Label(this, "&Value:", m_editValue));
    row->addWidget(m_editValue, 1);
    column->addLayout(row);
    auto* buttons = new QDialogButtonBox(this);
    m_buttonOk = buttons->addButton(Tr("OK"), QDialogButtonBox::AcceptRole);
    m_buttonCancel = buttons->addButton(Tr("Cancel"), QDialogButtonBox::RejectRole);
    m_buttonOk->setDefault(true);
    column->addWidget(buttons);
    // Closes without looking at the value. When the caller refuses it, the caller runs the same
    // dialog object again, so the typed text is still there to correct.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// ---------------------------------------------------------------- the dialog

CMOXAddEditCustomFieldDlg::CMOXAddEditCustomFieldDlg(CMOXClientDoc* doc, QWidget* parent, eMode mode,
                                                     CMOXCustomField* definition)
    : CMOXDialog(doc, kMOXDialogType_AddEditCustomFieldDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_locale(QLocale::system()), m_mode(mode), m_edited(definition) {
    // Numbers are written and read without group separators, so a value put into a field reads
    // back the same. In an English locale 1234.5 shows as "1234.5", and a typed "1,234.5" is not
    // accepted as a number.
    m_locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    // The validators belong to the dialog and are shared between fields. They have to exist before
    // Init, which hands them to the edits directly and through slotRebuildFieldProperties.
    m_validatorName = new CQtLengthValidator(kNameLength, this);
    m_validatorCode = new CVRLineEditValidator(this, CVRLineEditValidator::TypeUpperCase, kNameLength);
    m_validatorText = new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, kTextLength);
    m_validatorMaxLength = new CVRLineEditNumericRangeValidator(this, 1, kTextLength);
    m_validatorInt = new CVRLineEditNumericRangeValidator(this, kNoIntMinimum, kNoIntMaximum);
    m_validatorFloat = new CVRLineEditValidator(this, CVRLineEditValidator::TypeSignedDecimal, kFloatLength);
    m_validatorHours = new CVRLineEditNumericRangeValidator(this, -kHoursLimit, kHoursLimit);
    setModal(true);
    setSizeGripEnabled(true);
    // Creates the widgets that Init goes on to fill and connect, so the two calls cannot change
    // places.
    BuildForm();
    setWindowTitle(mode == eAdd ? Tr("Add Custom Field") : Tr("Edit Custom Field"));
    Init();
}

// The built field goes with the dialog, so a pointer from GetCustomFieldToAdd must not be used
// after this. The edited definition belongs to the caller and is not deleted.
CMOXAddEditCustomFieldDlg::~CMOXAddEditCustomFieldDlg() = default;

// Lays out the widgets with no field values in them. One page is made per format, and which one
// shows is decided later in slotRebuildFieldProperties.
void CMOXAddEditCustomFieldDlg::BuildForm() {
    setObjectName(QStringLiteral("AddEditCustomField"));
    Accessible(this, "Edit custom field dialog", "Use this dialog to add or edit a custom field ");
    auto* column = new QVBoxLayout(this);
    auto* top = new QGridLayout();
    m_peditFieldName = Edit(this, "m_peditFieldName", "Field name editable text", "Enter the field name");
    m_plabelFieldName = Label(this, "Field &name:", m_peditFieldName);
    m_peditFieldCode = Edit(this, "m_peditFieldCode", "Field code editable text", "Enter the field code");
    m_plabelFieldCode = Label(this, "Field &code:", m_peditFieldCode);
    m_pcomboboxFieldFormat = new QComboBox(this);
    m_pcomboboxFieldFormat->setObjectName(QStringLiteral("m_pcomboboxFieldFormat"));
    Accessible(m_pcomboboxFieldFormat, "Field format combo box", "Choose the field format");
    m_plabelFieldFormat = Label(this, "Field &format:", m_pcomboboxFieldFormat);
    auto* codeRow = new QHBoxLayout();
    // The narrow spacing makes the three parts read as one token: a code DEPT appears as
    // %CF_DEPT%. What is read and stored is the middle part alone, without the percent signs and
    // prefix.
    codeRow->setSpacing(1);
    auto* codeHeader = new QLabel(QStringLiteral("%CF_"), this);
    auto* codeTrail = new QLabel(QStringLiteral("%"), this);
    codeRow->addWidget(codeHeader);
    codeRow->addWidget(m_peditFieldCode, 1);
    codeRow->addWidget(codeTrail);
    top->addWidget(m_plabelFieldName, 0, 0);
    top->addWidget(m_peditFieldName, 0, 1);
    top->addWidget(m_plabelFieldCode, 1, 0);
    top->addLayout(codeRow, 1, 1);
    top->addWidget(m_plabelFieldFormat, 2, 0);
    top->addWidget(m_pcomboboxFieldFormat, 2, 1);
    column->addLayout(top);

    m_pgroupFieldProperties = new QGroupBox(Tr("Field Properties"), this);
    auto* groupColumn = new QVBoxLayout(m_pgroupFieldProperties);
    m_pstackProperties = new QStackedWidget(m_pgroupFieldProperties);
    groupColumn->addWidget(m_pstackProperties);
    column->addWidget(m_pgroupFieldProperties, 1);

    // Text.
    m_ppageText = new QWidget(m_pstackProperties);
    {
        auto* grid = new QGridLayout(m_ppageText);
        m_peditDefaultTextValue = Edit(m_ppageText, "m_peditDefaultTextValue", "Default value editable text",
                                       "Enter the default text");
        m_peditMaxTextLength = Edit(m_ppageText, "m_peditMaxTextLength", "Maximum text length editable text",
                                    "Enter the maximum text length");
        grid->addWidget(Label(m_ppageText, "&Default value:", m_peditDefaultTextValue), 0, 0);
        grid->addWidget(m_peditDefaultTextValue, 0, 1);
        grid->addWidget(Label(m_ppageText, "&Maximum text length:", m_peditMaxTextLength), 1, 0);
        grid->addWidget(m_peditMaxTextLength, 1, 1);
        // The empty row below the fields takes the spare height, so the fields stay together at
        // the top when the dialog grows.
        grid->setRowStretch(2, 1);
    }
    // Integer and Float.
    auto numbers = [this](QWidget*& page, QLineEdit*& value, QLineEdit*& minimum, QLineEdit*& maximum,
                          const char* prefix) {
        // The page and its edits come in as references to the member pointers, so one lambda fills
        // the members of both number pages. The prefix completes the object names: "Int" gives
        // m_peditMinIntValue.
        page = new QWidget(m_pstackProperties);
        auto* grid = new QGridLayout(page);
        const QString p = QString::fromLatin1(prefix);
        value = new QLineEdit(page);
        value->setObjectName("m_peditDefault" + p + "Value");
        Accessible(value, "Default value editable text", "Enter the default value");
        minimum = new QLineEdit(page);
        minimum->setObjectName("m_peditMin" + p + "Value");
        Accessible(minimum, "Minimum value editable text", "Enter the smallest value allowed");
        maximum = new QLineEdit(page);
        maximum->setObjectName("m_peditMax" + p + "Value");
        Accessible(maximum, "Maximum value editable text", "Enter the largest value allowed");
        grid->addWidget(Label(page, "&Default value:", value), 0, 0);
        grid->addWidget(value, 0, 1);
        grid->addWidget(Label(page, "&Minimum value:", minimum), 1, 0);
        grid->addWidget(minimum, 1, 1);
        grid->addWidget(Label(page, "Ma&ximum value:", maximum), 2, 0);
        grid->addWidget(maximum, 2, 1);
        grid->setRowStretch(3, 1);
    };
    numbers(m_ppageInt, m_peditDefaultIntValue, m_peditMinIntValue, m_peditMaxIntValue, "Int");
    numbers(m_ppageFloat, m_peditDefaultFloatValue, m_peditMinFloatValue, m_peditMaxFloatValue, "Float");
    // List.
    m_ppageList = new QWidget(m_pstackProperties);
    {
        auto* grid = new QGridLayout(m_ppageList);
        m_plistWidget = new QListWidget(m_ppageList);
        m_plistWidget->setObjectName(QStringLiteral("m_plistWidget"));
        // Several values can be selected so that they can be deleted in one go. Editing works on
        // one value, which slotUpdateButtonEnables takes care of.
        m_plistWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
        Accessible(m_plistWidget, "List values list", "The values of the list field");
        m_pbuttonAddListItem = new QPushButton(Tr("&Add..."), m_ppageList);
        m_pbuttonEditListItem = new QPushButton(Tr("&Edit..."), m_ppageList);
        m_pbuttonDeleteListItem = new QPushButton(Tr("&Delete"), m_ppageList);
        Accessible(m_pbuttonAddListItem, "add push button", "add a value");
        Accessible(m_pbuttonEditListItem, "edit push button", "edit the value");
        Accessible(m_pbuttonDeleteListItem, "delete push button", "delete the values");
        // In a dialog a push button is otherwise auto-default: once it had the focus, Enter would
        // press it instead of OK.
        for (QPushButton* b : {m_pbuttonAddListItem, m_pbuttonEditListItem, m_pbuttonDeleteListItem})
            b->setAutoDefault(false);
        auto* buttons = new QVBoxLayout();
        buttons->addWidget(m_pbuttonAddListItem);
        buttons->addWidget(m_pbuttonEditListItem);
        buttons->addWidget(m_pbuttonDeleteListItem);
        buttons->addStretch(1);
        m_pcomboboxList = new QComboBox(m_ppageList);
        m_pcomboboxList->setObjectName(QStringLiteral("m_pcomboboxList"));
        Accessible(m_pcomboboxList, "Default value combo box", "Choose the default value");
        grid->addWidget(m_plistWidget, 0, 0, 1, 2);
        grid->addLayout(buttons, 0, 2);
        grid->addWidget(Label(m_ppageList, "Default &value:", m_pcomboboxList), 1, 0);
        grid->addWidget(m_pcomboboxList, 1, 1);
        grid->setColumnStretch(1, 1);
    }
    // MOX User.
    m_ppageUser = new QWidget(m_pstackProperties);
    {
        auto* grid = new QGridLayout(m_ppageUser);
        m_pcomboboxUsers = new QComboBox(m_ppageUser);
        m_pcomboboxUsers->setObjectName(QStringLiteral("m_pcomboboxUsers"));
        Accessible(m_pcomboboxUsers, "Default user combo box", "Choose the default user");
        grid->addWidget(Label(m_ppageUser, "&Default user:", m_pcomboboxUsers), 0, 0);
        grid->addWidget(m_pcomboboxUsers, 0, 1);
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(1, 1);
    }
    // Date/Time.
    m_ppageDateTime = new QWidget(m_pstackProperties);
    {
        auto* page = new QVBoxLayout(m_ppageDateTime);
        // Date and time choices sit in separate group boxes, so that one radio button can be
        // checked in each at the same time.
        m_groupDate = new QGroupBox(Tr("Default Date"), m_ppageDateTime);
        auto* dates = new QGridLayout(m_groupDate);
        m_radioDateSpecific = Radio(m_groupDate, "m_radioDateSpecific", "", "specific date radio button");
        m_editDateSpecific = new CVRQCalendarCtrl(m_groupDate);
        m_radioDateRelative = Radio(m_groupDate, "m_radioDateRelative", "", "relative date radio button");
        m_editDateRelative = Edit(m_groupDate, "m_editDateRelative", "date offset editable text",
                                  "Enter the count of units from the current date");
        m_comboDateRelative = new QComboBox(m_groupDate);
        Accessible(m_comboDateRelative, "date offset unit combo box", "Choose the unit of the offset");
        m_labelDateRelative = new QLabel(Tr("from current date"), m_groupDate);
        m_radioDateCurrent = Radio(m_groupDate, "m_radioDateCurrent", "Current date", "current date radio button");
        m_radioDateNotSet = Radio(m_groupDate, "m_radioDateNotSet", "Not set", "not set radio button");
        dates->setColumnStretch(4, 1);
        m_groupTime = new QGroupBox(Tr("Include Time"), m_ppageDateTime);
        // The check mark of the group box is itself the "include time" setting; WriteDateRule
        // reads it from here.
        m_groupTime->setCheckable(true);
        m_groupTime->setChecked(true);
        auto* times = new QGridLayout(m_groupTime);
        m_radioTimeSpecific = Radio(m_groupTime, "m_radioTimeSpecific", "", "specific time radio button");
        m_editTimeSpecific = new QTimeEdit(m_groupTime);
        Accessible(m_editTimeSpecific, "time editable text", "Enter the default time");
        m_radioTimeRelative = Radio(m_groupTime, "m_radioTimeRelative", "", "relative time radio button");
        m_editTimeRelative = Edit(m_groupTime, "m_editTimeRelative", "hours offset editable text",
                                  "Enter the hours from the current time");
        m_labelTimeRelative = new QLabel(Tr("hours from current time"), m_groupTime);
        m_radioTimeCurrent = Radio(m_groupTime, "m_radioTimeCurrent", "Current time", "current time radio button");
        PlaceInGrids(dates, times);
        times->setColumnStretch(3, 1);
        page->addWidget(m_groupDate);
        page->addWidget(m_groupTime);
        page->addStretch(1);
    }
    // Check Box.
    m_ppageCheck = new QWidget(m_pstackProperties);
    {
        auto* grid = new QGridLayout(m_ppageCheck);
        m_pcomboboxChecked = new QComboBox(m_ppageCheck);
        m_pcomboboxChecked->setObjectName(QStringLiteral("m_pcomboboxChecked"));
        Accessible(m_pcomboboxChecked, "Default setting combo box", "Choose the default setting");
        grid->addWidget(Label(m_ppageCheck, "&Default setting:", m_pcomboboxChecked), 0, 0);
        grid->addWidget(m_pcomboboxChecked, 0, 1);
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(1, 1);
    }
    // The order in the stack carries no meaning, because the page to show is picked by pointer and
    // not by index.
    for (QWidget* page :
         {m_ppageText, m_ppageInt, m_ppageFloat, m_ppageList, m_ppageUser, m_ppageDateTime, m_ppageCheck})
        m_pstackProperties->addWidget(page);

    m_buttonOk = MOXRowButton(this, Tr("OK"), nullptr, Tr("OK push button"), Tr("save the custom field"));
    m_buttonOk->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), nullptr, Tr("Cancel push button"), Tr("close without saving"));
    column->addLayout(MOXButtonRow({m_buttonOk, m_buttonCancel}, MOXRowSpace::kStretch));
    // Names the widgets that did not get an object name when they were made. The two code labels
    // are local variables, so this table is their one chance.
    const std::pair<QObject*, const char*> named[] = {
        {m_plabelFieldName, "m_plabelFieldName"},
        {m_plabelFieldCode, "m_plabelFieldCode"},
        {codeHeader, "m_plabelFieldCodeHeader"},
        {codeTrail, "m_plabelFieldCodeTrail"},
        {m_plabelFieldFormat, "m_plabelFieldFormat"},
        {m_pgroupFieldProperties, "m_pgroupFieldProperties"},
        {m_pstackProperties, "m_pstackProperties"},
        {m_ppageText, "m_ppageText"},
        {m_ppageInt, "m_ppageInt"},
        {m_ppageFloat, "m_ppageFloat"},
        {m_ppageList, "m_ppageList"},
        {m_ppageUser, "m_ppageUser"},
        {m_ppageDateTime, "m_ppageDateTime"},
        {m_ppageCheck, "m_ppageCheck"},
        {m_pbuttonAddListItem, "m_pbuttonAddListItem"},
        {m_pbuttonEditListItem, "m_pbuttonEditListItem"},
        {m_pbuttonDeleteListItem, "m_pbuttonDeleteListItem"},
        {m_buttonOk, "m_buttonOk"},
        {m_buttonCancel, "m_buttonCancel"},
    };
    for (const auto& [object, name] : named) object->setObjectName(QString::fromLatin1(name));
}

// Fills the form first and connects the signals last, so setting the starting values does not run
// the slots on a half-filled dialog. The slots are called once by hand in between.
void CMOXAddEditCustomFieldDlg::Init() {
    m_peditFieldName->setValidator(m_validatorName);
    m_peditFieldCode->setValidator(m_validatorCode);
    // The definition is an object of one concrete class, and WriteInto changes it in place, so its
    // format cannot change while it is edited.
    if (m_mode == eEdit) m_pcomboboxFieldFormat->setEnabled(false);
    // Depends on a definition being given, not on the mode.
    if (m_edited) {
        SetShownField(m_peditFieldName, m_edited->GetName());
        m_peditFieldCode->setText(ToQString(m_edited->GetFieldCode()));
        // The caption loses its ampersand, and with it the shortcut to the combo.
        m_plabelFieldFormat->setText(Tr("Field format:"));
    }
    // Items are added in type order from 1, which is what lets the rest of the code turn a combo
    // index into a type by adding one.
    for (int type = 1; type <= kFormats; ++type)
        m_pcomboboxFieldFormat->addItem(ToQString(CMOXCustomField::GetCustomFieldFormatNameForType(type)));
    // A type outside the known range lands on the nearest end instead of leaving the combo without
    // a choice: type 3 gives index 2, 0 gives index 0 and 9 gives index 6.
    m_pcomboboxFieldFormat->setCurrentIndex(m_edited ? std::clamp(int(m_edited->GetType()) - 1, 0, kFormats - 1) : 0);
    m_editDateSpecific->setCheckable(false);
    m_editDateSpecific->setChecked(true);
    // Starting choices for a new field. For an existing date/time field the rebuild below replaces
    // them with the stored rule.
    m_radioDateNotSet->setChecked(true);
    m_radioTimeCurrent->setChecked(true);
    // The position in this list is the stored number of the unit, 0 for days up to 3 for years.
    // Reordering the items would change the meaning of saved fields.
    m_comboDateRelative->addItems({Tr("days"), Tr("weeks"), Tr("months"), Tr("years")});
    m_editTimeSpecific->setDisplayFormat(QLocale().timeFormat(QLocale::LongFormat));
    // Reads the current format from the combo, so it has to follow the filling of the combo.
    slotRebuildFieldProperties();
    SwapQtOkCancelButtonsOnMac(m_buttonOk, m_buttonCancel);
    SetQtMacSizeFix(m_pbuttonEditListItem);
    SetQtMacSizeFix(m_pbuttonDeleteListItem);

    // Goes to this class's own accept, which checks and writes before it closes. Cancel goes
    // straight to the base class.
    connect(m_buttonOk, &QPushButton::clicked, this, &CMOXAddEditCustomFieldDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pbuttonAddListItem, &QPushButton::clicked, this, &CMOXAddEditCustomFieldDlg::slotAddListItem);
    connect(m_pbuttonEditListItem, &QPushButton::clicked, this, &CMOXAddEditCustomFieldDlg::slotEditListItem);
    connect(m_pbuttonDeleteListItem, &QPushButton::clicked, this, &CMOXAddEditCustomFieldDlg::slotDeleteListItem);
    connect(m_plistWidget, &QListWidget::itemSelectionChanged, this,
            &CMOXAddEditCustomFieldDlg::slotUpdateButtonEnables);
    connect(m_plistWidget, &QListWidget::itemDoubleClicked, this, &CMOXAddEditCustomFieldDlg::slotEditListItem);
    // activated is sent when the user picks an item and not when code sets the index, so filling
    // the combo does not trigger a rebuild.
    connect(m_pcomboboxFieldFormat, QOverload<int>::of(&QComboBox::activated), this,
            &CMOXAddEditCustomFieldDlg::slotRebuildFieldProperties);
    // Waits until the entry is finished, so that a number is not corrected while it is still being
    // typed.
    connect(m_peditMaxTextLength, &QLineEdit::editingFinished, this,
            &CMOXAddEditCustomFieldDlg::slotValidateMaxTextLengthEntry);
    connect(m_groupTime, &QGroupBox::toggled, this, &CMOXAddEditCustomFieldDlg::slotToggleIncludeTime);
    // One change of choice toggles two buttons, the old one off and the new one on, so the slot
    // runs twice. It works everything out from the current state, so the end result is the same.
    for (QRadioButton* radio : {m_radioDateSpecific, m_radioDateRelative, m_radioDateCurrent, m_radioDateNotSet})
        connect(radio, &QRadioButton::toggled, this, &CMOXAddEditCustomFieldDlg::slotToggleDateOptions);
    for (QRadioButton* radio : {m_radioTimeSpecific, m_radioTimeRelative, m_radioTimeCurrent})
        connect(radio, &QRadioButton::toggled, this, &CMOXAddEditCustomFieldDlg::slotToggleTimeOptions);
}

// Returns the field made by Build, or null before OK has succeeded and after an edit, where the
// caller's own object was changed. A Build fills one of these pointers, so the order of the tests
// does not matter. The dialog keeps ownership.
CMOXCustomField* CMOXAddEditCustomFieldDlg::GetCustomFieldToAdd() const {
    if (m_builtText) return m_builtText.get();
    if (m_builtInt) return m_builtInt.get();
    if (m_builtFloat) return m_builtFloat.get();
    if (m_builtList) return m_builtList.get();
    if (m_builtUser) return m_builtUser.get();
    if (m_builtDateTime) return m_builtDateTime.get();
    if (m_builtCheck) return m_builtCheck.get();
    return nullptr;
}

// ---------------------------------------------------------------- pages

void CMOXAddEditCustomFieldDlg::slotRebuildFieldProperties() {
    // Runs at start, when the user picks a format and after a change to the list values. Combo
    // index 2 gives format 3, for example, and so pages[2], the float page.
    const int format = m_pcomboboxFieldFormat->currentIndex() + 1;
    // The stored values are loaded when the definition has the chosen format and not otherwise.
    // The static_casts below rely on this: with another type they would read the wrong class.
    const bool from = FromDefinition() && int(m_edited->GetType()) == format;
    QWidget* pages[] = {m_ppageText, m_ppageInt,      m_ppageFloat, m_ppageList,
                        m_ppageUser, m_ppageDateTime, m_ppageCheck};
    // The clamp covers a combo with no selection: index -1 gives format 0, which would otherwise
    // read before the start of the array.
    m_pstackProperties->setCurrentWidget(pages[std::clamp(format - 1, 0, kFormats - 1)]);
    // Set further down when a stored time of day has been loaded, to protect it from the reset to
    // noon in slotToggleIncludeTime.
    m_keepShownTime = false;
    switch (format) {
    case kMOXCustomFieldTypeText: {
        if (from) {
            const auto* text = static_cast<const CMOXCustomTextField*>(m_edited);
            SetShownTextField(m_peditDefaultTextValue, text->m_defaultText);
            m_peditMaxTextLength->setText(QString::number(text->m_maxLength));
        } else {
            // Without stored values the length starts at the upper limit, as a blank would be
            // refused on OK.
            m_peditMaxTextLength->setText(QStringLiteral("255"));
        }
        m_peditDefaultTextValue->setValidator(m_validatorText);
        m_peditMaxTextLength->setValidator(m_validatorMaxLength);
        break;
    }
    case kMOXCustomFieldTypeInteger: {
        if (from) {
            const auto* field = static_cast<const CMOXCustomIntField*>(m_edited);
            // A default that is not set shows as blank, which keeps it distinct from a default of
            // 0.
            m_peditDefaultIntValue->setText(field->IsDefaultValueSet() ? QString::number(field->m_default)
                                                                       : QString());
            // The "no limit" marks show as blank fields: a stored minimum of -2147483647 gives an
            // empty edit, and WriteInto turns the empty edit back into that number.
            m_peditMinIntValue->setText(field->m_minimum == kNoIntMinimum ? QString()
                                                                          : QString::number(field->m_minimum));
            m_peditMaxIntValue->setText(field->m_maximum == kNoIntMaximum ? QString()
                                                                          : QString::number(field->m_maximum));
        }
        for (QLineEdit* edit : {m_peditDefaultIntValue, m_peditMinIntValue, m_peditMaxIntValue})
            edit->setValidator(m_validatorInt);
        // The tips give the 16-bit limits that accept enforces, not the wider range of the
        // validator.
        m_peditMinIntValue->setToolTip(Tr("Minimum value: ") + QString::number(kSmallestIntLimit));
        m_peditMaxIntValue->setToolTip(Tr("Maximum value: ") + QString::number(kLargestIntLimit));
        break;
    }
    case kMOXCustomFieldTypeFloat: {
        if (from) {
            const auto* field = static_cast<const CMOXCustomFloatField*>(m_edited);
            // Shown in the form the rounding check accepts, so an untouched
            // value passes unasked.
            auto shown = [this](double v) {
                // Takes the same way through CZQString as CheckFloatRounding, then swaps the point
                // for the locale's decimal sign. If the two ways differed, an untouched value
                // would bring up the rounding question.
                CZQString text;
                text = v;
                QString out = ToQString(text);
                if (m_locale.decimalPoint() != QLatin1Char('.'))
                    out.replace(QLatin1Char('.'), m_locale.decimalPoint());
                return out;
            };
            m_peditDefaultFloatValue->setText(field->IsDefaultValueSet() ? shown(field->m_default) : QString());
            m_peditMinFloatValue->setText(field->m_minimum == kNoFloatMinimum ? QString() : shown(field->m_minimum));
            m_peditMaxFloatValue->setText(field->m_maximum == kNoFloatMaximum ? QString() : shown(field->m_maximum));
        }
        for (QLineEdit* edit : {m_peditDefaultFloatValue, m_peditMinFloatValue, m_peditMaxFloatValue})
            edit->setValidator(m_validatorFloat);
        m_peditMinFloatValue->setToolTip(Tr("Minimum value: ") + m_locale.toString(kNoFloatMinimum, 'g', 6));
        m_peditMaxFloatValue->setToolTip(Tr("Maximum value: ") + m_locale.toString(kNoFloatMaximum, 'g', 6));
        break;
    }
    case kMOXCustomFieldTypeList: {
        // The values show escaped and keep their own bytes (the default is
        // one of them).
        CZQString toSelect;
        // The definition is read on the first pass, while m_values is still null. Later passes
        // must keep the values the user has added, changed or deleted, so they take the default
        // from the combo instead.
        if (from && !m_values) {
            const auto* field = static_cast<const CMOXCustomListField*>(m_edited);
            m_values = std::make_unique<CZQStringList>();
            m_values->AddStringListToList(field->m_items);
            toSelect = field->m_defaultItem;
        } else {
            // Has to be read before the combo is cleared below, or the chosen default would be
            // lost.
            toSelect = CurrentRawName(*m_pcomboboxList);
        }
        if (m_values) {
            m_pcomboboxList->clear();
            // The blank first entry stands for "no default" and moves the values up by one. With
            // the values A and B, index 0 is blank, 1 is A and 2 is B, matching the list's count
            // from 1.
            m_pcomboboxList->addItem(QString());
            for (uint32_t i = 1; i <= m_values->GetCount(); ++i) AddShownName(*m_pcomboboxList, *m_values->GetStringAt(i));
            BuildListViewFromComboBox();
            // A default that is no longer among the values, for instance because it was just
            // deleted, falls back to the blank entry.
            const int match = toSelect.IsEmpty() ? -1 : FindShownName(*m_pcomboboxList, toSelect);
            m_pcomboboxList->setCurrentIndex(match > 0 ? match : 0);
            m_plistWidget->setFocus();
        }
        break;
    }
    case kMOXCustomFieldTypeMOXUser: {
        const CZQString current =
            from ? static_cast<const CMOXCustomMOXUserField*>(m_edited)->m_defaultUser : CZQString();
        // The list is built on the first visit to this page and reused afterwards, so users that
        // change while the dialog is open do not show up.
        if (!m_users) m_users.reset(BuildMOXUserList(current));
        m_pcomboboxUsers->clear();
        std::vector<CZQString> names;
        for (uint32_t i = 1; i <= m_users->GetCount(); ++i) names.push_back(*m_users->GetStringAt(i));
        // Sorts by the text the user sees, ignoring case. Being stable, the sort keeps names that
        // compare equal in the order in which they came.
        std::stable_sort(names.begin(), names.end(), [](const CZQString& a, const CZQString& b) {
            return QString::compare(ToShownQString(a), ToShownQString(b), Qt::CaseInsensitive) < 0;
        });
        for (const CZQString& name : names) AddShownName(*m_pcomboboxUsers, name);
        const int match = current.IsEmpty() ? -1 : FindShownName(*m_pcomboboxUsers, current);
        m_pcomboboxUsers->setCurrentIndex(match >= 0 ? match : 0);
        break;
    }
    case kMOXCustomFieldTypeDateTime: {
        if (from) {
            const auto* field = static_cast<const CMOXCustomDateTimeField*>(m_edited);
            const CMOXDateTimeMediator& rule = field->m_defaultRule;
            QDateTime stored;
            // When the stored date cannot be converted, the date and time controls keep what they
            // already show; the choice of radio button is restored all the same.
            const bool valid = GetQDateTimeLocal(rule.GetFixedDateTime(), stored) && stored.isValid();
            // Type numbers of the date rule: 0 is a fixed date, 1 an offset, 2 the current date,
            // and anything else counts as not set. WriteDateRule maps the buttons back to the same
            // numbers, with 3 for not set.
            switch (rule.GetDateType()) {
            case 0:
                m_radioDateSpecific->setChecked(true);
                if (valid) m_editDateSpecific->SetDate(stored.date());
                break;
            case 1:
                m_radioDateRelative->setChecked(true);
                m_editDateRelative->setText(QString::number(rule.GetRelativeAmount()));
                // Keeps a stored unit within the four entries of the combo.
                m_comboDateRelative->setCurrentIndex(std::clamp(int(rule.GetRelativeOption()), 0, 3));
                break;
            case 2: m_radioDateCurrent->setChecked(true); break;
            default: m_radioDateNotSet->setChecked(true); break;
            }
            switch (rule.GetTimeType()) {
            case 0:
                m_radioTimeSpecific->setChecked(true);
                if (valid) {
                    m_editTimeSpecific->setTime(stored.time());
                    // Holds off the reset to noon during the slot calls at the end of this method.
                    m_keepShownTime = true;
                }
                break;
            case 1:
                m_radioTimeRelative->setChecked(true);
                // The rule keeps minutes while the field takes hours: 120 shows as 2, and
                // WriteDateRule multiplies by 60 again.
                m_editTimeRelative->setText(QString::number(rule.GetMinuteOffset() / 60));
                break;
            default: m_radioTimeCurrent->setChecked(true); break;
            }
            m_groupTime->setChecked(field->m_includeTime);
        }
        m_editDateRelative->setValidator(m_validatorInt);
        m_editTimeRelative->setValidator(m_validatorHours);
        break;
    }
    case kMOXCustomFieldTypeCheckBox: {
        m_pcomboboxChecked->clear();
        // Index 0 means checked. WriteInto and Build test for that index, so the order of the two
        // entries must stay.
        m_pcomboboxChecked->addItems({Tr("Checked"), Tr("Not checked")});
        m_pcomboboxChecked->setCurrentIndex(1);
        if (from && static_cast<const CMOXCustomCheckBoxField*>(m_edited)->m_defaultChecked)
            m_pcomboboxChecked->setCurrentIndex(0);
        break;
    }
    default: break;
    }
    // Called by hand because setting a radio button to the state it already has sends no signal,
    // and during Init nothing is connected yet.
    slotUpdateButtonEnables();
    slotToggleDateOptions();
    slotToggleTimeOptions();
    // From here on, a toggle made by the user resets the time again.
    m_keepShownTime = false;
}

// Fills the list widget from m_values, not from the combo. Row n therefore shows string n + 1,
// which slotEditListItem relies on. An item made with the widget as parent is added to it and
// owned by it.
void CMOXAddEditCustomFieldDlg::BuildListViewFromComboBox() {
    m_plistWidget->clear();
    if (m_values)
        for (uint32_t i = 1; i <= m_values->GetCount(); ++i)
            SetShownName(new QListWidgetItem(m_plistWidget), *m_values->GetStringAt(i));
    // The requested row is used if it still exists; -1 asks for no selection.
    if (m_rowToSelect >= 0 && m_rowToSelect < m_plistWidget->count()) {
        m_plistWidget->setCurrentRow(m_rowToSelect);
        m_plistWidget->item(m_rowToSelect)->setSelected(true);
    }
    // The request counts for one rebuild. The next one selects nothing unless a row is set again.
    m_rowToSelect = -1;
}

// Returns a new list that the caller owns. Its first entry is blank and stands for "no default
// user"; without a connection or a user list that entry is the whole result.
CZQStringList* CMOXAddEditCustomFieldDlg::BuildMOXUserList(const CZQString& currentDefault) {
    auto* names = new CZQStringList();
    names->AddStringToList(CZQString());
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return names;
    // Holding the shared pointer keeps the rows alive for the length of the loop.
    const std::shared_ptr<const CMOXClientCacheManager::UserRow> users =
        doc->ClientCache()->GetUserSummaryList(this, false);
    if (!users) return names;
    for (const CMOXUserDetail* user : *users) {
        if (!user || user->IsMarkedForDeletion()) continue;
        // Inactive users are left out, apart from the one who is the current default. Without that
        // exception, saving some other change to the field would silently drop its default user.
        if (user->m_active || (!currentDefault.IsEmpty() && user->m_userName == currentDefault))
            names->AddStringToList(user->m_userName);
    }
    return names;
}

// Editing needs exactly one selected value, deleting at least one.
void CMOXAddEditCustomFieldDlg::slotUpdateButtonEnables() {
    const int selected = m_plistWidget->selectedItems().size();
    m_pbuttonAddListItem->setEnabled(true);
    m_pbuttonEditListItem->setEnabled(selected == 1);
    m_pbuttonDeleteListItem->setEnabled(selected >= 1);
}

void CMOXAddEditCustomFieldDlg::slotValidateMaxTextLengthEntry() {
    // Brings anything from 256 up back to 255. IntOf clamps huge numbers instead of wrapping them,
    // so they are caught too. A blank reads as 0 and is left for the check on OK.
    if (IntOf(m_peditMaxTextLength) >= 256) m_peditMaxTextLength->setText(QStringLiteral("255"));
}

// The time choices are open when time is included and the date is set to something. An input is
// enabled together with its own radio button.
void CMOXAddEditCustomFieldDlg::slotToggleIncludeTime() {
    const bool on = m_groupTime->isChecked() && !m_radioDateNotSet->isChecked();
    for (QRadioButton* radio : {m_radioTimeSpecific, m_radioTimeRelative, m_radioTimeCurrent}) radio->setEnabled(on);
    m_editTimeSpecific->setEnabled(on && m_radioTimeSpecific->isChecked());
    m_editTimeRelative->setEnabled(on && m_radioTimeRelative->isChecked());
    m_labelTimeRelative->setEnabled(on && m_radioTimeRelative->isChecked());
    // Changing a date option or the group's check mark puts the time back to noon, except while a
    // stored time is being loaded.
    if (!m_keepShownTime) m_editTimeSpecific->setTime(QTime(12, 0, 0));
}

void CMOXAddEditCustomFieldDlg::slotToggleDateOptions() {
    m_editDateSpecific->setEnabled(m_radioDateSpecific->isChecked());
    m_editDateRelative->setEnabled(m_radioDateRelative->isChecked());
    m_comboDateRelative->setEnabled(m_radioDateRelative->isChecked());
    // The date choice also governs the time group, because "Not set" closes it.
    slotToggleIncludeTime();
    // Puts the cursor into the input that belongs to the chosen option; the other two options have
    // none.
    if (m_radioDateSpecific->isChecked()) m_editDateSpecific->setFocus();
    else if (m_radioDateRelative->isChecked()) m_editDateRelative->setFocus();
}

void CMOXAddEditCustomFieldDlg::slotToggleTimeOptions() {
    // Uses the same condition as slotToggleIncludeTime, and in addition moves the focus. It leaves
    // the time itself alone, so switching between the time options does not reset it.
    if (m_groupTime->isChecked() && !m_radioDateNotSet->isChecked()) {
        m_editTimeSpecific->setEnabled(m_radioTimeSpecific->isChecked());
        m_editTimeRelative->setEnabled(m_radioTimeRelative->isChecked());
        m_labelTimeRelative->setEnabled(m_radioTimeRelative->isChecked());
        if (m_radioTimeSpecific->isChecked()) m_editTimeSpecific->setFocus();
        else if (m_radioTimeRelative->isChecked()) m_editTimeRelative->setFocus();
    } else {
        m_editTimeSpecific->setEnabled(false);
        m_editTimeRelative->setEnabled(false);
        m_labelTimeRelative->setEnabled(false);
    }
}

// ---------------------------------------------------------------- list values

void CMOXAddEditCustomFieldDlg::slotAddListItem() {
    // One dialog object serves the whole loop, so a refused text is still in the field when it
    // opens again.
    CMOXCustomFieldListValueDlg entry(this, false);
    for (;;) {
        if (entry.exec() != QDialog::Accepted) return;
        // Trimmed before the checks, so spaces alone count as blank, and a value with extra spaces
        // around it is compared and stored without them.
        const QString text = entry.m_editValue->text().trimmed();
        if (text.isEmpty()) {
            Warn("You cannot enter a blank item.", this);
            continue;
        }
        // Stays null until values are loaded or the first one is added. It must be set before the
        // rebuild below, which would otherwise load from the definition or skip the list.
        if (!m_values) m_values = std::make_unique<CZQStringList>();
        if (m_values->IsStringInList(CZQStringFromQString(text), false)) {
            Warn("The item you are trying to add is already in the list.", this);
            continue;
        }
        m_values->AddStringToList(CZQStringFromQString(text));
        // The new value is last, and rows count from 0: with three values after the addition, row
        // 2 is selected.
        m_rowToSelect = int(m_values->GetCount()) - 1;
        slotRebuildFieldProperties();
        return;
    }
}

void CMOXAddEditCustomFieldDlg::slotEditListItem() {
    const QList<QListWidgetItem*> selected = m_plistWidget->selectedItems();
    // A double click also leads here without passing through the Edit button, so the conditions
    // are tested again.
    if (selected.isEmpty() || !m_values) return;
    QListWidgetItem* first = selected.front();
    // The selection comes in no particular row order, so with several values selected the topmost
    // is searched for.
    for (QListWidgetItem* item : selected)
        if (m_plistWidget->row(item) < m_plistWidget->row(first)) first = item;
    const int row = m_plistWidget->row(first);
    // The value's own bytes; left as it showed, the entry gives them back.
    const CZQString old = RawNameOf(first);
    m_rowToSelect = row;
    CMOXCustomFieldListValueDlg entry(this, true);
    SetShownField(entry.m_editValue, old);
    // Cancelled or left as it was, the row stays the one the next rebuild
    // of the page selects.
    for (;;) {
        if (entry.exec() != QDialog::Accepted) return;
        const CZQString text = ShownFieldValue(entry.m_editValue, true);
        // Must come before the duplicate check, which would find the unchanged value itself in the
        // list and refuse it.
        if (text == old) return;
        if (text.IsEmpty()) {
            Warn("You cannot enter a blank item.", this);
            continue;
        }
        if (m_values->IsStringInList(text, false)) {
            Warn("The item you are trying to add is already in the list.", this);
            continue;
        }
        // Rows count from 0 and the list from 1, so row 0 is string 1. Assigning in place keeps
        // the value's position in the list.
        if (CZQString* value = m_values->GetNonConstStringAt(uint32_t(row) + 1)) *value = text;
        slotRebuildFieldProperties();
        return;
    }
}

void CMOXAddEditCustomFieldDlg::slotDeleteListItem() {
    if (!m_values) return;
    // Each value is looked up afresh, because a deletion moves the ones behind it and positions
    // taken beforehand would be off. The widget is not rebuilt until the loop is done, so the item
    // pointers stay valid.
    for (const QListWidgetItem* item : m_plistWidget->selectedItems()) {
        uint32_t index = 0;
        if (m_values->IsStringInList(RawNameOf(item), false, &index))
            m_values->DeleteStringAt(index);
    }
    m_rowToSelect = -1;
    slotRebuildFieldProperties();
}

// ---------------------------------------------------------------- OK

int32_t CMOXAddEditCustomFieldDlg::IntOf(const QLineEdit* edit) {
    bool ok = false;
    const long long v = edit->text().trimmed().toLongLong(&ok);
    if (!ok) return 0;
    return int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// Reads with the dialog's locale, so the decimal sign matches what the float page shows. Text that
// cannot be read gives 0.
double CMOXAddEditCustomFieldDlg::FloatOf(const QLineEdit* edit) const {
    bool ok = false;
    const double v = m_locale.toDouble(edit->text(), &ok);
    return ok ? v : 0.0;
}

// Warns, moves the focus to the field at fault and returns true on the first clash. Without a
// connection or a list of definitions there is nothing to compare with, and the result is false.
bool CMOXAddEditCustomFieldDlg::IsCodeOrNameTaken(const CZQString& code, const CZQString& name) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return false;
    // The shared pointer keeps the definitions alive while the warning is open.
    const std::shared_ptr<CMOXCustomFieldList> fields = doc->ClientCache()->GetCustomFieldDefinitions(nullptr);
    if (!fields) return false;
    // Each check is skipped when editing leaves the value exactly as it was;
    // otherwise every definition counts, the edited one too (a name whose
    // letter case alone changed is refused).
    const bool editing = m_mode == eEdit && m_edited;
    auto other = [](const CMOXCustomField* field) { return field != nullptr; };
    if (!(editing && code == m_edited->GetFieldCode())) {
        for (uint32_t i = 1; i <= fields->GetCount(); ++i) {
            const CMOXCustomField* field = fields->FetchCustomFieldAt(i);
            // The typed code is in capitals by now; codes match exactly.
            if (!other(field) || field->GetFieldCode() != code) continue;
            // A definition marked as deleted still occupies its code; the message differs so that
            // the user understands why a field they no longer see is in the way.
            Warn(field->IsMarkedForDeletion()
                     ? "A deleted custom field with this field code already exists. Choose another field code."
                     : "The field code you are trying to use is already defined for another custom field.\n"
                       "Please set a different field code value.",
                 this);
            m_peditFieldCode->setFocus();
            return true;
        }
    }
    // Names are compared without regard to case, unlike codes: "Dept" clashes with "dept".
    if (!(editing && name == m_edited->GetName())) {
        for (uint32_t i = 1; i <= fields->GetCount(); ++i) {
            const CMOXCustomField* field = fields->FetchCustomFieldAt(i);
            if (!other(field) ||
                QString::compare(ToQString(field->GetName()), ToQString(name), Qt::CaseInsensitive) != 0)
                continue;
            Warn(field->IsMarkedForDeletion()
                     ? "A deleted custom field with this name already exists. Choose another field name."
                     : "A custom field with this name already exists. Choose another field name.",
                 this);
            m_peditFieldName->setFocus();
            return true;
        }
    }
    return false;
}

// Returns true when the text can stand, either because it already has the rounded form or because
// the user agreed to the replacement. False makes OK stop.
bool CMOXAddEditCustomFieldDlg::CheckFloatRounding(QLineEdit* edit, const char* question) {
    const QString shown = edit->text();
    CZQString sixDecimals;
    sixDecimals = m_locale.toDouble(shown);
    // Fifteen significant digits remove the noise of binary fractions: 0.30000000000000004 becomes
    // 0.3. Both conversions use a point whatever the locale, which is why the locale's sign is put
    // in afterwards.
    const double again = QString::number(sixDecimals.AtoF(), 'g', 15).toDouble();
    CZQString canonical;
    canonical = again;
    QString text = ToQString(canonical);
    if (m_locale.decimalPoint() != QLatin1Char('.')) text.replace(QLatin1Char('.'), m_locale.decimalPoint());
    // Compares the texts and not the values, so the same number written in another way also brings
    // up the question.
    if (text == shown) return true;
    CZQString asked;
    // The question must hold two %s, first for the typed text and then for the rounded one.
    asked.SafeFormat(question, CZQStringFromQString(shown).GetSafeStringPtr(),
                     CZQStringFromQString(text).GetSafeStringPtr());
    const CZQString title(m_mode == eAdd ? "Add Custom Field" : "Edit Custom Field");
    // 0 is the first button, OK. The field then takes the rounded text, which the limit checks and
    // WriteInto go on to read.
    if (VRAskBox(asked, this, QMessageBox::Warning, "OK", "Cancel", nullptr, title, 0, 1) == 0) {
        edit->setText(text);
        return true;
    }
    edit->setFocus();
    return false;
}

// Returns true when something is wrong, after a warning and with the focus on the field concerned.
// It stops at the first problem. It also changes fields on the way: the code goes to capitals and
// floats may be rounded.
bool CMOXAddEditCustomFieldDlg::CheckForInvalidControlValues() {
    const CZQString name = ShownFieldValue(m_peditFieldName, true);
    if (name.IsEmpty()) {
        Warn("Field Name cannot be blank.", this);
        m_peditFieldName->setFocus();
        return true;
    }
    // Done before the comparison with other codes, which is exact, and written back so that the
    // user sees the code that will be stored.
    m_peditFieldCode->setText(m_peditFieldCode->text().toUpper());
    const CZQString code = CZQStringFromQString(m_peditFieldCode->text().trimmed());
    if (code.IsEmpty()) {
        Warn("Field Code cannot be blank.", this);
        m_peditFieldCode->setFocus();
        return true;
    }
    if (IsCodeOrNameTaken(code, name)) return true;

    auto fail = [this](const char* text, QLineEdit* focus) {
        // The constant true lets a check warn and report failure in a single return statement.
        Warn(text, this);
        focus->setFocus();
        return true;
    };
    // The comparisons of a number page; each runs when both its fields are
    // given.
    auto limits = [&](QLineEdit* value, QLineEdit* minimum, QLineEdit* maximum, auto read) {
        // The two limits are compared first, so that the default is then measured against a
        // sensible range. Equal values pass. With a minimum of 5 and a default of 3, the second
        // test reports the default.
        if (Given(minimum) && Given(maximum) && read(minimum) > read(maximum))
            return fail("The minimum value specified is larger than the maximum value.", minimum);
        if (Given(value) && Given(minimum) && read(value) < read(minimum))
            return fail("The specified default value is less than the specified minimum value.", value);
        if (Given(value) && Given(maximum) && read(value) > read(maximum))
            return fail("The specified default value is greater than the specified maximum value.", value);
        return false;
    };
    switch (m_pcomboboxFieldFormat->currentIndex() + 1) {
    case kMOXCustomFieldTypeText: {
        // A blank reads as 0 and would fail the range as well.
        const int32_t length = IntOf(m_peditMaxTextLength);
        if (!Given(m_peditMaxTextLength) || length < 1 || length > kTextLength)
            return fail("The specified maximum text length value must be between 1 and 255.", m_peditMaxTextLength);
        // Measures the value that will be stored, not the text on screen, which may hold escapes
        // and be longer.
        if (static_cast<int32_t>(ShownFieldValue(m_peditDefaultTextValue).GetCharLength()) > length)
            return fail("The specified default value is longer than the specified maximum length.",
                        m_peditDefaultTextValue);
        break;
    }
    case kMOXCustomFieldTypeInteger:
        if (limits(m_peditDefaultIntValue, m_peditMinIntValue, m_peditMaxIntValue,
                   [](const QLineEdit* e) { return IntOf(e); }))
            return true;
        break;
    case kMOXCustomFieldTypeFloat: {
        const struct {
            QLineEdit* edit;
            const char* question;
        } checks[] = {
            {m_peditDefaultFloatValue, "The default value needs to be rounded and will be modified from %s to %s."},
            {m_peditMinFloatValue, "The minimum value needs to be rounded and will be modified from %s to %s."},
            {m_peditMaxFloatValue, "The maximum value needs to be rounded and will be modified from %s to %s."},
        };
        // Has to run before the limit checks, because an accepted rounding changes the text they
        // read. Blank fields are passed over, and Cancel on one question ends the check.
        for (const auto& check : checks)
            if (Given(check.edit) && !CheckFloatRounding(check.edit, check.question)) return true;
        if (limits(m_peditDefaultFloatValue, m_peditMinFloatValue, m_peditMaxFloatValue,
                   [this](const QLineEdit* e) { return FloatOf(e); }))
            return true;
        break;
    }
    // The other formats offer choices or have no rule to break, so they need no check here.
    default: break;
    }
    return false;
}

void CMOXAddEditCustomFieldDlg::WriteDateRule(int32_t& dateType, int32_t& timeType, int32_t& relative,
                                              int32_t& count, int32_t& minutes, bool& includeTime) const {
    // Uses the numbers that slotRebuildFieldProperties reads back. A fixed date is what remains
    // when none of the other three buttons is checked.
    dateType = m_radioDateNotSet->isChecked()     ? 3
               : m_radioDateCurrent->isChecked()  ? 2
               : m_radioDateRelative->isChecked() ? 1
                                                  : 0;
    timeType = m_radioTimeCurrent->isChecked() ? 2 : m_radioTimeRelative->isChecked() ? 1 : 0;
    // A combo without a selection gives -1, which becomes 0, days.
    relative = std::max(0, m_comboDateRelative->currentIndex());
    // Offsets are passed on even when their radio button is not chosen; the two type numbers tell
    // which parts of the rule apply.
    count = IntOf(m_editDateRelative);
    // Whole hours become minutes: -2 gives -120. The hours validator keeps the product within
    // int32_t.
    minutes = IntOf(m_editTimeRelative) * 60;
    includeTime = m_groupTime->isChecked();
}

namespace {

// The calendar's date with the time edit's time, read as local time.
CVRDateTime ShownDateTime(const CVRQCalendarCtrl* calendar, const QTimeEdit* time) {
    // An invalid date is replaced by today and an invalid time by midnight, so the result is built
    // from a valid date and time.
    const QDate date = calendar->GetDate();
    QDateTime local(date.isValid() ? date : QDate::currentDate(),
                    time->time().isValid() ? time->time() : QTime(0, 0, 0));
    CVRDateTime out;
    SetFromLocalQDateTime(out, local);
    return out;
}

}  // namespace

// Changes the field in place and expects the checks to have passed. It goes by the field's own
// type, so the page on show has to match: the combo is locked when editing, and Build makes the
// object from the combo's choice.
void CMOXAddEditCustomFieldDlg::WriteInto(CMOXCustomField* field) {
    const CZQString name = ShownFieldValue(m_peditFieldName, true);
    const CZQString code = CZQStringFromQString(m_peditFieldCode->text().toUpper().trimmed());
    // Name and code are set when they differ from what the field holds, and otherwise left
    // untouched.
    if (!(name == field->GetName())) field->SetName(name);
    if (!(code == field->GetFieldCode())) field->SetFieldCode(code);
    switch (field->GetType()) {
    case kMOXCustomFieldTypeText: {
        auto* text = static_cast<CMOXCustomTextField*>(field);
        const CZQString value = ShownFieldValue(m_peditDefaultTextValue);
        if (!(value == text->m_defaultText)) text->m_defaultText = value;
        text->m_maxLength = IntOf(m_peditMaxTextLength);
        break;
    }
    case kMOXCustomFieldTypeInteger: {
        auto* number = static_cast<CMOXCustomIntField*>(field);
        // A blank marks the default as not set and leaves the old number in m_default, so a reader
        // must ask IsDefaultValueSet first.
        if (Given(m_peditDefaultIntValue)) {
            number->m_default = IntOf(m_peditDefaultIntValue);
            number->SetDefaultValueToNotSet(false);
        } else {
            number->SetDefaultValueToNotSet(true);
        }
        // The reverse of loading: a blank limit is stored as the "no limit" mark.
        number->m_minimum = Given(m_peditMinIntValue) ? IntOf(m_peditMinIntValue) : kNoIntMinimum;
        number->m_maximum = Given(m_peditMaxIntValue) ? IntOf(m_peditMaxIntValue) : kNoIntMaximum;
        break;
    }
    case kMOXCustomFieldTypeFloat: {
        auto* number = static_cast<CMOXCustomFloatField*>(field);
        if (Given(m_peditDefaultFloatValue)) {
            number->m_default = FloatOf(m_peditDefaultFloatValue);
            number->SetDefaultValueToNotSet(false);
        } else {
            number->SetDefaultValueToNotSet(true);
        }
        number->m_minimum = Given(m_peditMinFloatValue) ? FloatOf(m_peditMinFloatValue) : kNoFloatMinimum;
        number->m_maximum = Given(m_peditMaxFloatValue) ? FloatOf(m_peditMaxFloatValue) : kNoFloatMaximum;
        break;
    }
    case kMOXCustomFieldTypeList: {
        auto* list = static_cast<CMOXCustomListField*>(field);
        // Emptied first because the next call appends. With m_values null, the field ends up
        // without values.
        list->m_items.EmptyListAndDeleteContents();
        if (m_values) list->m_items.AddStringListToList(*m_values);
        const CZQString value = CurrentRawName(*m_pcomboboxList);
        if (!(value == list->m_defaultItem)) list->m_defaultItem = value;
        break;
    }
    case kMOXCustomFieldTypeMOXUser: {
        auto* user = static_cast<CMOXCustomMOXUserField*>(field);
        const CZQString value = CurrentRawName(*m_pcomboboxUsers);
        if (!(value == user->m_defaultUser)) user->m_defaultUser = value;
        break;
    }
    case kMOXCustomFieldTypeDateTime: {
        auto* date = static_cast<CMOXCustomDateTimeField*>(field);
        int32_t dateType = 0, timeType = 0, relative = 0, count = 0, minutes = 0;
        bool includeTime = false;
        WriteDateRule(dateType, timeType, relative, count, minutes, includeTime);
        date->m_defaultRule.SetDateType(dateType);
        date->m_defaultRule.SetTimeType(timeType);
        date->m_defaultRule.SetRelativeOption(relative);
        date->m_defaultRule.SetRelativeAmount(count);
        date->m_defaultRule.SetMinuteOffset(minutes);
        // The fixed date is stored for the other date types too; the type decides whether it
        // counts.
        date->m_defaultRule.SetFixedDateTime(ShownDateTime(m_editDateSpecific, m_editTimeSpecific));
        date->m_includeTime = includeTime;
        break;
    }
    case kMOXCustomFieldTypeCheckBox:
        static_cast<CMOXCustomCheckBoxField*>(field)->m_defaultChecked = m_pcomboboxChecked->currentIndex() == 0;
        break;
    default: break;
    }
}

// Makes a new field of the chosen format and keeps it in the matching m_built pointer; the
// returned pointer is borrowed. Text and number fields start with neutral values that WriteInto
// replaces, while the other formats are filled here.
CMOXCustomField* CMOXAddEditCustomFieldDlg::Build() {
    const CZQString name = ShownFieldValue(m_peditFieldName, true);
    const CZQString code = CZQStringFromQString(m_peditFieldCode->text().toUpper().trimmed());
    switch (m_pcomboboxFieldFormat->currentIndex() + 1) {
    case kMOXCustomFieldTypeText:
        m_builtText = std::make_unique<CMOXCustomTextField>(name, code, 0, CZQString(), 255, true);
        WriteInto(m_builtText.get());
        return m_builtText.get();
    case kMOXCustomFieldTypeInteger:
        m_builtInt = std::make_unique<CMOXCustomIntField>(name, code, 0, 0, kNoIntMinimum, kNoIntMaximum, true);
        WriteInto(m_builtInt.get());
        return m_builtInt.get();
    case kMOXCustomFieldTypeFloat:
        m_builtFloat =
            std::make_unique<CMOXCustomFloatField>(name, code, 0, 0.0, kNoFloatMinimum, kNoFloatMaximum, true);
        WriteInto(m_builtFloat.get());
        return m_builtFloat.get();
    case kMOXCustomFieldTypeList: {
        // Stays empty when no value was ever added, as m_values is then still null.
        CZQStringList values;
        if (m_values) values.AddStringListToList(*m_values);
        m_builtList = std::make_unique<CMOXCustomListField>(name, code, values, 0, CZQString(), true);
        m_builtList->m_defaultItem = CurrentRawName(*m_pcomboboxList);
        return m_builtList.get();
    }
    case kMOXCustomFieldTypeMOXUser:
        m_builtUser = std::make_unique<CMOXCustomMOXUserField>(name, code, 0, CZQString(), true);
        m_builtUser->m_defaultUser = CurrentRawName(*m_pcomboboxUsers);
        return m_builtUser.get();
    case kMOXCustomFieldTypeDateTime: {
        int32_t dateType = 0, timeType = 0, relative = 0, count = 0, minutes = 0;
        bool includeTime = false;
        WriteDateRule(dateType, timeType, relative, count, minutes, includeTime);
        // "Not set" without a time of day of its own has no default at all.
        const bool unset = dateType == 3 && (!includeTime || timeType == 2);
        // Handed over unless the default is unset. Date type 3 with time type 2 passes null, while
        // date type 3 with time included and time type 0 passes this value.
        const CVRDateTime shown = ShownDateTime(m_editDateSpecific, m_editTimeSpecific);
        m_builtDateTime = std::make_unique<CMOXCustomDateTimeField>(
            name, code, unset ? nullptr : &shown, dateType, timeType, relative, count, minutes, 0, includeTime, true);
        return m_builtDateTime.get();
    }
    case kMOXCustomFieldTypeCheckBox:
        m_builtCheck = std::make_unique<CMOXCustomCheckBoxField>(name, code, 0, false, false);
        m_builtCheck->m_defaultChecked = m_pcomboboxChecked->currentIndex() == 0;
        return m_builtCheck.get();
    // Reached when the combo has no selection or an unknown index; nothing is built then.
    default: return nullptr;
    }
}

void CMOXAddEditCustomFieldDlg::accept() {
    // Comes first because it also tidies the fields that the rest of this method reads.
    if (CheckForInvalidControlValues()) return;
    // Without a definition there is nothing to write to, so the dialog closes as if cancelled and
    // the caller does not take it for a saved edit.
    if (m_mode == eEdit && !m_edited) {
        Warn("There was an error editing the custom field.", this);
        reject();
        return;
    }
    // The server keeps an integer field's bounds in 16 bits; they are
    // judged in both modes, whatever format is chosen.
    {
        // Both limits are tested before anything is shown, so one message can name both problems.
        // A blank field reads as 0 and passes.
        CZQString report;
        if (IntOf(m_peditMinIntValue) < kSmallestIntLimit)
            report.SafeFormat("The minimum value cannot be less than %d\n", int(kSmallestIntLimit));
        if (IntOf(m_peditMaxIntValue) > kLargestIntLimit) {
            CZQString line;
            line.SafeFormat("The maximum value cannot be greater than %d\n", int(kLargestIntLimit));
            report.Append(line);
        }
        if (!report.IsEmpty()) {
            CZQString text("The following data is invalid:\n");
            text.Append(report);
            VRMessageBox(text, this, QMessageBox::Warning);
            return;
        }
    }
    // The first point at which the caller's definition changes. Every return above leaves it
    // untouched.
    if (m_mode == eEdit) WriteInto(m_edited);
    else Build();
    // Names the base class because a plain accept() would call this method again. It closes the
    // dialog with the Accepted result.
    QDialog::accept();
}
