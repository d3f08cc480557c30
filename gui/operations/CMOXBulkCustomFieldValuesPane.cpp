/*
 * Builds one row per custom field, with a combo box for the kind of change and an editor for the
 * value, and turns the rows into bulk values. A choice in the combo box runs
 * slotBulkOptionChanged, which fills, shows and enables the editor to match.
 * BuildNewCustomFieldValueList later asks each row's GetFieldValue, which reads option and editor
 * afresh, checks the entry and hands over a new value, nothing, or an error. The rows hold
 * pointers into the pane's field definitions, so those must outlive them.
 */
#include "gui/operations/CMOXBulkCustomFieldValuesPane.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQCalendarCtrl.h"
#include "records/CMOXBulkCustomFieldValue.h"
#include "records/CMOXCustomFieldDefinition.h"

namespace {

// The option is stored as item data in the combo box, so code that reads it back does not depend
// on the position or the wording.
struct OptionText {
    int option;
    const char* text;
};

// The options each field type offers, in order.
std::vector<OptionText> OptionsFor(const CMOXCustomField& field) {
    // "Do not change" has to stay first in each list: a freshly filled combo box selects its first
    // item, and an untouched row must mean no change.
    switch (field.GetType()) {
        case kMOXCustomFieldTypeText:
            return {{kMOXBulkChangeNone, "<Do not change>"}, {kMOXBulkChangeSetValue, "Set to value"},
                    {kMOXBulkChangeSetDefault, "Set to default"},  {kMOXBulkChangePrepend, "Prepend"},
                    {kMOXBulkChangeAppend, "Append"},             {kMOXBulkChangeReplace, "Replace"}};
        case kMOXCustomFieldTypeInteger:
        case kMOXCustomFieldTypeFloat:
        case kMOXCustomFieldTypeList:
        case kMOXCustomFieldTypeMOXUser:
            return {{kMOXBulkChangeNone, "<Do not change>"},
                    {kMOXBulkChangeSetValue, "Set to value"},
                    {kMOXBulkChangeSetDefault, "Set to default"}};
        // The option is the same with and without a time; only the wording follows the field. The
        // cast relies on the type just matched.
        case kMOXCustomFieldTypeDateTime:
            return {{kMOXBulkChangeNone, "<Do not change>"},
                    {kMOXBulkChangeSetValue, "Set to value"},
                    {kMOXBulkChangeSetDefault, "Set to default"},
                    {kMOXBulkChangeSetCurrentDateTime,
                     static_cast<const CMOXCustomDateTimeField&>(field).IncludesTime() ? "Set to current date/time"
                                                                                        : "Set to current date"}};
        // The option itself says everything for a check box, so such a row needs no value editor.
        case kMOXCustomFieldTypeCheckBox:
            return {{kMOXBulkChangeNone, "<Do not change>"},
                    {kMOXBulkChangeSetChecked, "Set checked"},
                    {kMOXBulkChangeClear, "Set unchecked"},
                    {kMOXBulkChangeSetDefault, "Set to default"}};
        default:
            return {};
    }
}

QString Utf8(const CZQString& text) { return ToQString(text); }
CZQString FromQ(const QString& text) { return CZQString::fromUTF8(text.toUtf8().constData()); }

// "%s" of a message replaced by the field's name.
QString WithName(const char* text, const CMOXCustomField& field) {
    // A plain replacement rather than printf formatting, so a percent sign in the field's name
    // stays as it is.
    return QString::fromUtf8(text).replace(QStringLiteral("%s"), ToShownQString(field.GetName()));
}

// Six significant digits, meant for reading only: 1234567 appears rounded and in exponent form.
QString GeneralNumber(const QLocale& locale, double v) { return locale.toString(v, 'g', 6); }

// The text a float is stored as: "%f" with trailing zeros and point
// removed, read back at 15 significant digits, trimmed again; in the
// locale's decimal sign.
QString CanonicalFloatText(double v, const QLocale& locale) {
    // The first pass keeps six decimals: 0.1234567 becomes 0.123457, and 2.50 becomes 2.5.
    const CZQString fixed(v);
    char general[64];
    // The second pass limits long numbers to 15 digits in all: 1234567890.123457 becomes
    // 1234567890.12346.
    std::snprintf(general, sizeof general, "%.15g", std::strtod(fixed.GetSafeStringPtr(), nullptr));
    const CZQString again(std::strtod(general, nullptr));
    QString text = QString::fromLatin1(again.GetSafeStringPtr());
    // Where the locale uses a comma, 2.5 becomes 2,5. GetFieldValue compares the result with what
    // the user typed in that same locale, so the signs must agree.
    const QChar point = locale.decimalPoint();
    if (point != QLatin1Char('.')) text.replace(QLatin1Char('.'), point);
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// the option combo box

CMOXBulkCustomFieldComboBox::CMOXBulkCustomFieldComboBox(QWidget* parent, const CMOXCustomField* field)
    : QComboBox(parent) {
    PopulateOptionsForField(field);
}

// Replaces whatever options were there; a null field leaves the box empty. The pointer is kept, so
// the field has to outlive the box.
void CMOXBulkCustomFieldComboBox::PopulateOptionsForField(const CMOXCustomField* field) {
    clear();
    m_field = field;
    if (!field) return;
    for (const OptionText& option : OptionsFor(*field)) addItem(QString::fromUtf8(option.text), option.option);
}

// An empty box has no current data, and the conversion then gives 0.
int CMOXBulkCustomFieldComboBox::GetCurrentOption() const { return currentData(Qt::UserRole).toInt(); }

// ---------------------------------------------------------------------------
// the value editor of one row

CMOXBulkCustomFieldControl::CMOXBulkCustomFieldControl(QWidget* parent, const CMOXCustomField* field,
                                                       CMOXBulkCustomFieldComboBox* combo,
                                                       const QMap<QString, bool>& users)
    : QWidget(parent),
      m_field(field),
      m_combo(combo),
      m_intValidator(new CVRLineEditValidator(this, CVRLineEditValidator::TypeSignedInteger, 11)),
      m_floatValidator(new CVRLineEditValidator(this, CVRLineEditValidator::TypeSignedDecimal, 20)),
      m_users(users) {
    Initialize();
    // An index of -1 stands for "Do not change", so a new row starts disabled. Initialize has to
    // come first, since the slot works on the editor made there.
    slotBulkOptionChanged(-1);
}

// Creates the one editor that fits the field's type. Check boxes and unknown types get none, so
// m_editor stays null and the other methods have to allow for that.
void CMOXBulkCustomFieldControl::Initialize() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    if (!m_field) return;
    const QString name = ToShownQString(m_field->GetName());
    const QLocale locale = MOXCustomFieldNumberLocale();
    switch (m_field->GetType()) {
        // Laid out to read as a sentence, the text to find, "with", the new text. The first two
        // parts are hidden until the Replace option is chosen.
        case kMOXCustomFieldTypeText: {
            m_searchEdit = new QLineEdit(this);
            m_searchEdit->setObjectName("m_editSearch");
            m_searchEdit->setAccessibleName(name + " text to replace");
            m_searchEdit->setAccessibleDescription("The text replaced in the field's current value");
            m_withLabel = new QLabel("with", this);
            auto* edit = new QLineEdit(this);
            edit->setAccessibleName(name);
            edit->setAccessibleDescription("The text the field gets");
            m_editor = edit;
            row->addWidget(m_searchEdit);
            row->addWidget(m_withLabel);
            row->addWidget(edit);
            m_searchEdit->hide();
            m_withLabel->hide();
            break;
        }
        case kMOXCustomFieldTypeInteger: {
            const auto& f = static_cast<const CMOXCustomIntField&>(*m_field);
            auto* edit = new QLineEdit(this);
            edit->setValidator(m_intValidator);
            // The validator is not given the field's range, so the tool tip tells it; the entry is
            // put to the field itself in GetFieldValue.
            edit->setToolTip(QString("Must be between %1 and %2.").arg(f.m_minimum).arg(f.m_maximum));
            m_editor = edit;
            row->addWidget(edit);
            break;
        }
        case kMOXCustomFieldTypeFloat: {
            const auto& f = static_cast<const CMOXCustomFloatField&>(*m_field);
            auto* edit = new QLineEdit(this);
            edit->setValidator(m_floatValidator);
            edit->setToolTip(QString("Must be between %1 and %2.")
                                 .arg(GeneralNumber(locale, f.m_minimum), GeneralNumber(locale, f.m_maximum)));
            m_editor = edit;
            row->addWidget(edit);
            break;
        }
        case kMOXCustomFieldTypeList:
        case kMOXCustomFieldTypeMOXUser: {
            auto* combo = new CMOXComboBox(this, true);
            // The combo box ignores the width of its items, so one long name cannot widen the
            // whole column.
            combo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            m_editor = combo;
            row->addWidget(combo);
            if (m_field->GetType() == kMOXCustomFieldTypeMOXUser) {
                PopulateMOXUserCombo(combo, true);
                break;
            }
            // The blank first item means no value. Later code counts on it being at index 0 when a
            // default is not found.
            combo->addItem(QString());
            const auto& f = static_cast<const CMOXCustomListField&>(*m_field);
            for (uint32_t i = 1; i <= f.m_items.GetCount(); ++i)
                if (const CZQString* item = f.m_items.GetStringAt(i)) AddShownName(*combo, *item);
            break;
        }
        case kMOXCustomFieldTypeDateTime: {
            auto* calendar = new CVRQCalendarCtrl(this);
            calendar->setIncludeTime(static_cast<const CMOXCustomDateTimeField&>(*m_field).IncludesTime());
            calendar->setMinimumWidth(calendar->sizeHint().width() + 1);
            m_editor = calendar;
            row->addWidget(calendar);
            // Takes the spare width, so the calendar stays at the left at its own size.
            row->addItem(new QSpacerItem(10, 15, QSizePolicy::Expanding, QSizePolicy::Minimum));
            break;
        }
        default:
            break;
    }
    if (m_editor) {
        m_editor->setObjectName("m_editValue");
        // The text editor has already been given its own name and description above; the other
        // editors get the common ones here.
        if (m_editor->accessibleName().isEmpty()) {
            m_editor->setAccessibleName(name);
            m_editor->setAccessibleDescription("The value the field gets");
        }
    }
}

// m_users maps each name to whether that user is active. The flag is stored with the item, and
// slotBulkOptionChanged reads it back to tell inactive users apart. Refilling drops the current
// choice and leaves the blank item selected.
void CMOXBulkCustomFieldControl::PopulateMOXUserCombo(QComboBox* combo, bool includeInactive) {
    if (!combo) return;
    combo->clear();
    combo->addItem(QString());
    for (auto it = m_users.constBegin(); it != m_users.constEnd(); ++it)
        if (it.value() || includeInactive) AddShownName(*combo, FromQ(it.key()), it.value());
}

void CMOXBulkCustomFieldControl::slotBulkOptionChanged(int index) {
    if (!m_field) return;
    const int option = index < 0 ? kMOXBulkChangeNone : m_combo->itemData(index, Qt::UserRole).toInt();
    // At most one of these three casts succeeds, and none does without an editor, so each use
    // below tests its pointer.
    auto* edit = qobject_cast<QLineEdit*>(m_editor);
    auto* combo = qobject_cast<QComboBox*>(m_editor);
    auto* calendar = qobject_cast<CVRQCalendarCtrl*>(m_editor);
    // A default put there by this slot is removed when another option is chosen, while text typed
    // by the user stays. With the default abc on show, changing to Append starts with an empty
    // field; x typed under "Set to value" is still there under Append.
    if (m_defaultShown) {
        if (edit) edit->clear();
        m_defaultShown = false;
    }
    const int type = m_field->GetType();
    const QLocale locale = MOXCustomFieldNumberLocale();
    bool enabled = false;
    switch (option) {
        case kMOXBulkChangeNone:
        case kMOXBulkChangeSetValue:
            // Only active users can be chosen as a new value, so the list is filled again without
            // the others.
            if (type == kMOXCustomFieldTypeMOXUser) PopulateMOXUserCombo(combo, false);
            enabled = option == kMOXBulkChangeSetValue;
            break;
        // The default is only shown here, in a disabled editor. GetFieldValue sends the option
        // alone and does not read the editor for it.
        case kMOXBulkChangeSetDefault:
            switch (type) {
                case kMOXCustomFieldTypeText:
                    if (edit)
                        edit->setText(
                            ToShownQText(static_cast<const CMOXCustomTextField&>(*m_field).m_defaultText, false));
                    m_defaultShown = true;
                    break;
                case kMOXCustomFieldTypeInteger: {
                    const auto& f = static_cast<const CMOXCustomIntField&>(*m_field);
                    if (edit && f.IsDefaultValueSet()) edit->setText(QString::number(f.m_default));
                    m_defaultShown = true;
                    break;
                }
                case kMOXCustomFieldTypeFloat: {
                    const auto& f = static_cast<const CMOXCustomFloatField&>(*m_field);
                    if (edit && f.IsDefaultValueSet()) edit->setText(GeneralNumber(locale, f.m_default));
                    m_defaultShown = true;
                    break;
                }
                case kMOXCustomFieldTypeList:
                    if (combo) {
                        const int at =
                            FindShownName(*combo, static_cast<const CMOXCustomListField&>(*m_field).m_defaultItem);
                        // A default that is not in the list, or is blank, selects the blank item
                        // at index 0.
                        combo->setCurrentIndex(at > 0 ? at : 0);
                    }
                    break;
                case kMOXCustomFieldTypeMOXUser:
                    if (combo) {
                        // Inactive users come in first, so that a default naming one of them can
                        // be found and shown.
                        PopulateMOXUserCombo(combo, true);
                        const int found =
                            FindShownName(*combo, static_cast<const CMOXCustomMOXUserField&>(*m_field).m_defaultUser);
                        const int chosen = found > 0 ? found : 0;
                        combo->setCurrentIndex(chosen);
                        // Runs from the end so that a removal does not shift items still to be
                        // looked at. With blank, A (active), B (inactive) and C (inactive, the
                        // default), C stays as the chosen item, B goes, A stays, and the blank
                        // goes too because it carries no flag, leaving A and C.
                        for (int i = combo->count() - 1; i >= 0; --i)
                            if (i != chosen && !combo->itemData(i, Qt::UserRole).toBool()) combo->removeItem(i);
                    }
                    break;
                case kMOXCustomFieldTypeDateTime:
                    if (calendar) {
                        // The rule may yield no date at all; the calendar is then unticked rather
                        // than left showing an older one.
                        std::unique_ptr<CVRDateTime> when(static_cast<const CMOXCustomDateTimeField&>(*m_field)
                                                              .m_defaultRule.CreateDefaultValueFromSavedSettings());
                        if (when && when->IsDateTimeSet())
                            calendar->SetDateTime(*when);
                        else
                            calendar->setChecked(false);
                    }
                    break;
                default:
                    break;
            }
            break;
        case kMOXBulkChangeSetCurrentDateTime:
            // Shows the time at which the option was chosen. That time is not sent, because
            // GetFieldValue returns the option without reading the calendar.
            if (calendar) calendar->SetDateTime(QDateTime::currentDateTime());
            break;
        case kMOXBulkChangePrepend:
        case kMOXBulkChangeAppend:
        case kMOXBulkChangeReplace:
            enabled = true;
            break;
        default:
            break;
    }
    if (type == kMOXCustomFieldTypeText) {
        // Only direct children are visited, so widgets inside the line edits are left alone. The
        // value editor is always shown, the search field and the "with" label only for Replace.
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->setVisible(option == kMOXBulkChangeReplace || child == m_editor);
    }
    // Disables the whole row editor at once. The option combo box belongs to the pane, not to this
    // widget, so it stays usable.
    setEnabled(enabled);
    // Showing an empty default may have unticked the calendar, so it is ticked again when a date
    // is to be entered.
    if (enabled && calendar) calendar->setChecked(true);
}

// Common way out for a refused entry: shows the text if there is one, puts the focus where the
// correction is needed and frees the half-built value. Returning null lets GetFieldValue refuse in
// a single return statement.
CMOXBulkCustomFieldValue* CMOXBulkCustomFieldControl::Refuse(CMOXBulkCustomFieldValue* value, const QString& text,
                                                             QWidget* focus, bool& error) {
    if (!text.isEmpty()) VRMessageBox(FromQ(text), this, QMessageBox::Warning);
    if (focus) focus->setFocus(Qt::OtherFocusReason);
    delete value;
    error = true;
    return nullptr;
}

// Has three outcomes. A value belongs to the caller; null with error false means the row is left
// unchanged; null with error true means the entry was refused and the collection has to stop.
CMOXBulkCustomFieldValue* CMOXBulkCustomFieldControl::GetFieldValue(bool& error) {
    error = false;
    const int option = m_combo ? m_combo->GetCurrentOption() : kMOXBulkChangeNone;
    if (!m_field || !m_combo || option == kMOXBulkChangeNone) return nullptr;
    const int type = m_field->GetType();
    auto* value = new CMOXBulkCustomFieldValue(static_cast<enumMOXCustomFieldType>(type), m_field->GetDBRecordID(),
                                               option);
    // These options need nothing from the editor, so what it shows, such as a default, is not read
    // or checked.
    if (option == kMOXBulkChangeSetDefault || option == kMOXBulkChangeSetCurrentDateTime ||
        option == kMOXBulkChangeSetChecked || option == kMOXBulkChangeClear || type == kMOXCustomFieldTypeCheckBox)
        return value;
    auto* edit = qobject_cast<QLineEdit*>(m_editor);
    auto* combo = qobject_cast<QComboBox*>(m_editor);
    auto* calendar = qobject_cast<CVRQCalendarCtrl*>(m_editor);
    const QLocale locale = MOXCustomFieldNumberLocale();
    CZQString why;
    switch (type) {
        case kMOXCustomFieldTypeText: {
            const QByteArray text = edit ? edit->text().toUtf8() : QByteArray();
            const auto& f = static_cast<const CMOXCustomTextField&>(*m_field);
            // The length is counted in UTF-8 bytes, so é counts as two.
            if (!text.isEmpty() && text.size() > f.m_maxLength)
                return Refuse(value,
                              WithName("The text value you have entered for the %s field is longer than the "
                                       "specified maximum length.",
                                       *m_field),
                              edit, error);
            if (!text.isEmpty()) value->SetText(CZQString::fromUTF8(text.constData()));
            // The text to find must not be empty, but the replacement may be, which removes the
            // found text.
            if (option == kMOXBulkChangeReplace) {
                const QByteArray search = m_searchEdit ? m_searchEdit->text().toUtf8() : QByteArray();
                value->SetFindText(CZQString::fromUTF8(search.constData()));
                if (search.isEmpty())
                    return Refuse(value, WithName("The text value being replaced for the %s field must not be blank.",
                                                  *m_field),
                                  m_searchEdit, error);
            }
            break;
        }
        case kMOXCustomFieldTypeInteger: {
            // An empty entry is not an error: the value goes out with its option but no number.
            // The float, list, user and date cases treat an empty entry in the same way.
            if (!edit || edit->text().isEmpty()) break;
            bool ok = false;
            int number = edit->text().toInt(&ok, 10);
            if (!ok) number = 0;
            // The field checks an ordinary value, not a bulk one, so the number is tried out in a
            // temporary. On refusal, why holds the reason shown to the user.
            CMOXCustomFieldValue probe(kMOXCustomFieldTypeInteger, m_field->GetDBRecordID());
            probe.SetInteger(number);
            if (!m_field->IsCFValueValid(&probe, why)) return Refuse(value, Utf8(why), edit, error);
            value->SetInteger(number);
            break;
        }
        case kMOXCustomFieldTypeFloat: {
            if (!edit || edit->text().isEmpty()) break;
            const QString entered = edit->text();
            double number = locale.toDouble(entered);
            const QString canonical = CanonicalFloatText(number, locale);
            // The texts are compared, not the numbers, so 2.50 also brings up the question,
            // because it would become 2.5.
            if (canonical != entered) {
                const QString question = QString("The float value value needs to be rounded and will be modified "
                                                 "from %1 to %2.")
                                             .arg(entered, canonical);
                // The answer 0 is OK. Any other answer refuses the row with an empty text, so no
                // second box follows and the user is back in the editor.
                if (VRAskBox(FromQ(question), this, QMessageBox::Warning, "OK", "Cancel", nullptr,
                             CZQString(kMOXProductName), 0, 1) != 0)
                    return Refuse(value, QString(), edit, error);
                // The editor is updated and the number read again from the rounded text, so what
                // is shown and what is sent agree.
                edit->setText(canonical);
                number = locale.toDouble(canonical);
            }
            CMOXCustomFieldValue probe(kMOXCustomFieldTypeFloat, m_field->GetDBRecordID());
            probe.SetDouble(number);
            if (!m_field->IsCFValueValid(&probe, why)) return Refuse(value, Utf8(why), edit, error);
            value->SetDouble(number);
            break;
        }
        case kMOXCustomFieldTypeList:
        case kMOXCustomFieldTypeMOXUser:
            // Takes the item's raw name, which can differ from the text on display.
            if (combo && !combo->currentText().isEmpty()) value->SetText(CurrentRawName(*combo));
            break;
        case kMOXCustomFieldTypeDateTime: {
            const QDateTime local = calendar ? calendar->GetDateTime() : QDateTime();
            if (!local.isValid()) break;
            CVRDateTime utc;
            // The calendar holds local time and the value is kept in GMT: 14:30 entered two hours
            // ahead of GMT is kept as 12:30.
            utc.SetGMTDateTimeFromLocal(static_cast<short>(local.date().year()),
                                        static_cast<short>(local.date().month()),
                                        static_cast<short>(local.date().day()), static_cast<short>(local.time().hour()),
                                        static_cast<short>(local.time().minute()),
                                        static_cast<short>(local.time().second()));
            if (utc.IsDateTimeSet()) value->SetDateTime(utc);
            break;
        }
        default:
            break;
    }
    return value;
}

// ---------------------------------------------------------------------------
// the pane

CMOXBulkCustomFieldValuesPane::CMOXBulkCustomFieldValuesPane(CMOXClientDoc* doc, const CMOXFileList* files,
                                                             QWidget* parent)
    : CMOXSetCustomFieldValuesPane(doc, nullptr, parent, false, false, true), m_files(files) {
    BuildCustomFieldsPane(false);
}

// The collected list belongs to the pane; whoever gets it through GetBulkValues must not keep it
// beyond the pane's life.
CMOXBulkCustomFieldValuesPane::~CMOXBulkCustomFieldValuesPane() { delete m_bulkValues; }

bool CMOXBulkCustomFieldValuesPane::BuildCustomFieldsPane(bool refresh) {
    if (!m_doc || !m_doc->Comms()) return false;
    if (refresh || !m_definitions) {
        // The old definitions are deleted only once a new copy has arrived, so a failed fetch
        // leaves the earlier ones in use.
        if (CMOXCustomFieldList* copy = m_doc->ClientCache()->GetCustomFieldDefinitionsCopyForEdit(this)) {
            delete m_definitions;
            m_definitions = copy;
        }
    }
    // Without definitions there are no rows, and BuildNewCustomFieldValueList then succeeds with
    // nothing collected.
    if (!m_definitions || m_definitions->GetCount() == 0) {
        ResizeControls();
        return false;
    }
    // Has to precede the loop, because each row is given m_users when it is created.
    BuildMOXUserQStringList();
    auto* grid = new QGridLayout();
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    for (uint32_t i = 1; i <= m_definitions->GetCount(); ++i) {
        // Taken from the grid and not from i, so a skipped field leaves no gap on screen.
        const int row = grid->rowCount();
        const CMOXCustomField* field = m_definitions->FetchCustomFieldAt(i);
        if (!field || field->IsMarkedForDeletion()) {
            // The null entry keeps positions in step with the definitions: if the second of three
            // fields is marked for deletion, the third still has its control at index 2.
            m_rowControls.append(nullptr);
            continue;
        }
        auto* label = new QLabel(ToShownQString(field->GetName()) + ":", this);
        auto* combo = new CMOXBulkCustomFieldComboBox(this, field);
        combo->setObjectName("m_comboBulkOption");
        combo->setAccessibleName(ToShownQString(field->GetName()) + " change");
        combo->setAccessibleDescription("How the field is changed");
        auto* control = new CMOXBulkCustomFieldControl(this, field, combo, m_users);
        // This signal comes only from a choice by the user, not from a selection made in code, so
        // the row's first state is set by the control's constructor.
        connect(combo, QOverload<int>::of(&QComboBox::activated), control,
                &CMOXBulkCustomFieldControl::slotBulkOptionChanged);
        m_rowControls.append(control);
        label->setBuddy(combo);
        grid->addWidget(label, row, 0, Qt::AlignRight);
        grid->addWidget(combo, row, 1);
        grid->addWidget(control, row, 2);
        grid->addItem(new QSpacerItem(50, 15, QSizePolicy::Expanding, QSizePolicy::Minimum), row, 3);
    }
    // Takes the spare height below the last row, so the rows stay together at the top.
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0);
    setLayout(grid);
    ResizeControls();
    return true;
}

// Column 2 holds the value editors and column 3 the spacers after them.
void CMOXBulkCustomFieldValuesPane::ResizeControls() { StretchColumns(2, 3); }

void CMOXBulkCustomFieldValuesPane::setFocus() {
    // The combo boxes are created in the order of the definitions, so this is the one of the first
    // field shown. Without rows the focus stays where it is.
    if (auto* combo = findChild<CMOXBulkCustomFieldComboBox*>()) combo->setFocus(Qt::OtherFocusReason);
}

bool CMOXBulkCustomFieldValuesPane::BuildNewCustomFieldValueList() {
    // Having no rows counts as success; the list is not created, so it can still be null
    // afterwards.
    if (m_rowControls.isEmpty()) return true;
    if (!m_bulkValues) m_bulkValues = new CMOXBulkCustomFieldValueList();
    // Starts from nothing on each press of OK, so values from an earlier attempt are not sent
    // twice.
    m_bulkValues->EmptyListAndDeleteContents();
    for (QWidget* widget : m_rowControls) {
        auto* control = qobject_cast<CMOXBulkCustomFieldControl*>(widget);
        // Passes over the null entries kept for fields marked for deletion.
        if (!control) continue;
        bool error = false;
        CMOXBulkCustomFieldValue* value = control->GetFieldValue(error);
        if (error) {
            // One refused row discards the values of the rows before it as well, so no partial
            // list is left to be sent. The next attempt creates a new one.
            delete m_bulkValues;
            m_bulkValues = nullptr;
            return false;
        }
        if (!value) continue;
        // The list takes over the value and deletes it when it is emptied.
        m_bulkValues->AddBulkCustomFieldValue(value);
        m_changesMade = true;
    }
    return true;
}
