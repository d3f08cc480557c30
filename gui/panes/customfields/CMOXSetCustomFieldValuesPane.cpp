/*
 * Builds a grid with one editor per custom field definition, fills the editors from a value list,
 * and reads them back into that list. BuildCustomFieldsPane drives the first half: it copies the
 * definitions, calls MakeEditor for each, then AddCustomFieldValuesToTab clones the loaded or
 * default values into m_values and shows them. BuildNewCustomFieldValueList is the second half and
 * edits m_values in place. Both halves pair m_rowControls index i with definition i + 1, so the
 * two lists must be rebuilt together. Line edits also remember the text they were given, so that
 * an untouched entry can be told from a retyped one.
 */
#include "gui/panes/customfields/CMOXSetCustomFieldValuesPane.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "foundation/datetime/CVRDateTime.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/widgets/CVRQCalendarCtrl.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXUserDetail.h"

// Display and parsing must share these options. A value of 1234.5 is written without a group
// separator, and text that contains one does not parse as a number.
QLocale MOXCustomFieldNumberLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

namespace {

// The text a line edit showed when its value was put in: an untouched float
// keeps its stored number although its display is shorter.
const char kShownText[] = "mox_shownText";

CZQString FromQ(const QString& text) { return CZQString::fromUTF8(text.toUtf8().constData()); }

// Field names are put in through replace, not a format call, so a percent sign inside a name stays
// plain text.
QString WithName(const char* text, const CMOXCustomField& field) {
    return QString::fromUtf8(text).replace(QStringLiteral("%s"), ToShownQString(field.GetName()));
}

// Six significant digits lose precision: 1234.56789 shows as 1234.57, and 1234567 as 1.23457e+06
// in an English locale. Text made here must therefore not be taken for the stored number on
// reading back.
QString GeneralNumber(const QLocale& locale, double v) { return locale.toString(v, 'g', 6); }

void Refuse(QWidget* pane, const QString& text, QWidget* focus) {
    VRMessageBox(FromQ(text), pane, QMessageBox::NoIcon);
    if (focus) focus->setFocus(Qt::OtherFocusReason);
}

// Used when the pane itself fills an edit. A plain setText leaves the property alone, so the edit
// then counts as changed.
void SetShown(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setProperty(kShownText, text);
}

// A text value from the server: shown as it is, and given back as its own
// bytes while the field still shows it (ShownFieldValue).
void SetShownText(QLineEdit* edit, const CZQString& text) {
    SetShownField(edit, text);
    // The property is read from the edit, not from the argument, because the shown form may differ
    // from the value's bytes.
    edit->setProperty(kShownText, edit->text());
}

// A list or user entry showing a value from the server, which the entry's
// data keeps as its bytes.
void InsertShownEntry(QComboBox* combo, int at, const CZQString& value) {
    combo->insertItem(at, ToShownQString(value));
    combo->setItemData(at, RawNameBytes(value), kShownNameRawRole);
}

// The returned layout has no parent yet; the grid takes it over in addLayout. The expanding spacer
// uses the spare width, so the editor is not stretched across its column.
QHBoxLayout* BoxWithSpacer(QWidget* editor) {
    auto* box = new QHBoxLayout();
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(editor);
    box->addItem(new QSpacerItem(50, 15, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return box;
}

// Deletes every widget of the layout and of the layouts inside it.
void DeleteLayoutItems(QLayout* layout) {
    // takeAt hands the item over to the caller, so each one must be deleted here. A nested layout
    // is its own item: it is emptied first, and the delete at the end of the loop then removes the
    // layout itself.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) delete widget;
        if (QLayout* inner = item->layout()) DeleteLayoutItems(inner);
        delete item;
    }
}

}  // namespace

// The rounded text of a float entry: "%f" with trailing zeros and point
// removed, read back at 15 significant digits, trimmed again; in the
// locale's decimal sign.
QString MOXCustomFieldCanonicalFloatText(double v, const QLocale& locale) {
    // With a point as decimal sign, 2.50 gives "2.5", 0.1234567 gives "0.123457" and 0.0000001
    // gives "0". The 15-digit pass matters for large numbers: 123456789012.1234567 comes out as
    // "123456789012.123".
    const CZQString fixed(v);
    char general[64];
    std::snprintf(general, sizeof general, "%.15g", std::strtod(fixed.GetSafeStringPtr(), nullptr));
    const CZQString again(std::strtod(general, nullptr));
    QString text = QString::fromLatin1(again.GetSafeStringPtr());
    // The sign is swapped last, after the number steps are done. With a decimal comma 2.5 becomes
    // "2,5", which can be compared directly with what the user typed and be read by the same
    // locale.
    const QChar point = locale.decimalPoint();
    if (point != QLatin1Char('.')) text.replace(QLatin1Char('.'), point);
    return text;
}

CMOXSetCustomFieldValuesPane::CMOXSetCustomFieldValuesPane(CMOXClientDoc* doc, const CMOXFileListObj* file,
                                                           QWidget* parent, bool readOnly, bool useDefaults,
                                                           bool deferBuild)
    : QWidget(parent),
      m_doc(doc),
      m_intValidator(new CVRLineEditValidator(this, CVRLineEditValidator::TypeSignedInteger, 11)),
      m_floatValidator(new CVRLineEditValidator(this, CVRLineEditValidator::TypeSignedDecimal, 20)),
      m_readOnly(readOnly),
      m_useDefaults(useDefaults),
      m_locale(MOXCustomFieldNumberLocale()) {
    setObjectName("SetCustomFieldValues");
    setWindowTitle("Set Custom Field Values");
    // Only a clone is kept, so the pane does not depend on the file object after construction.
    if (file && file->GetCustomFieldValues()) m_loaded = file->GetCustomFieldValues()->Clone();
    // A virtual call in a constructor runs this class's own version. A derived pane that overrides
    // the build has to pass deferBuild and start it later, for example through InitializeCtrls.
    if (!deferBuild) BuildCustomFieldsPane(false);
}

CMOXSetCustomFieldValuesPane::~CMOXSetCustomFieldValuesPane() {
    // The list handed out by GetNewCustomFieldValueList is deleted here too, so a caller must
    // finish with that pointer before the pane goes. The document is not owned.
    delete m_values;
    delete m_loaded;
    delete m_definitions;
}

void CMOXSetCustomFieldValuesPane::SetCustomFieldValuesPaneFromList(const CMOXCustomFieldValueList* values) {
    if (!values) return;
    delete m_values;
    m_values = nullptr;
    // Must be off before the build below; otherwise editors made by that build would start with
    // the definitions' defaults.
    m_useDefaults = false;
    delete m_loaded;
    m_loaded = values->Clone();
    BuildCustomFieldsPane(false);
}

void CMOXSetCustomFieldValuesPane::SetFileToCustomFieldValuesPane(const CMOXFileListObj* file) {
    if (!file) return;
    delete m_values;
    m_values = nullptr;
    m_useDefaults = false;
    delete m_loaded;
    // A file without values is not the same as a null file: it leaves m_loaded null, and with the
    // defaults off the working list becomes null as well.
    m_loaded = file->GetCustomFieldValues() ? file->GetCustomFieldValues()->Clone() : nullptr;
    BuildCustomFieldsPane(false);
}

void CMOXSetCustomFieldValuesPane::ClearCustomFieldValues() {
    // The list object stays, only its records go. Reading back the emptied editors then finds no
    // existing record and adds none. The next AddCustomFieldValuesToTab brings the loaded values
    // back.
    if (m_values) m_values->EmptyListAndDeleteContents();
    for (QWidget* editor : m_rowControls) {
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            SetShown(edit, QString());
        else if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->clear();
        else if (auto* calendar = qobject_cast<CVRQCalendarCtrl*>(editor))
            calendar->setChecked(false);
        else if (auto* check = qobject_cast<QCheckBox*>(editor))
            check->setChecked(false);
    }
    m_changesMade = false;
}

// The argument is not used. The rebuild asks the client cache, which must already hold the new
// definitions. Entries not yet read back are replaced by the loaded or default values.
void CMOXSetCustomFieldValuesPane::slotCustomFieldDefinitionsChanged(const CMOXCustomFieldList*) {
    BuildCustomFieldsPane(true);
}

bool CMOXSetCustomFieldValuesPane::BuildCustomFieldsPane(bool refresh) {
    if (!m_doc || !m_doc->Comms()) return false;
    bool built = true;
    if (refresh || !m_definitions) {
        // If the cache has nothing to give, the earlier copy stays in use. The clone keeps the
        // field pointers valid even when the cache later swaps its list.
        if (std::shared_ptr<CMOXCustomFieldList> cached = m_doc->ClientCache()->GetCustomFieldDefinitions(nullptr)) {
            delete m_definitions;
            m_definitions = cached->Clone();
        }
        // QWidget::setLayout does not replace an existing layout, so the old one must be gone
        // first. The row widgets are children of the pane and would outlive the layout, which is
        // why they are deleted separately.
        if (QLayout* old = layout()) {
            DeleteLayoutItems(old);
            delete old;
        }
        // The editors were just deleted, so their pointers must not stay in the list, even if no
        // new rows follow.
        m_rowControls.clear();
        if (!m_definitions || m_definitions->GetCount() == 0) {
            built = false;
        } else {
            // Has to come before the loop: MakeEditor fills user combos from the maps made here.
            BuildMOXUserQStringList();
            auto* grid = new QGridLayout();
            // Sorting after the rows exist would break the pairing of editors and definitions,
            // which goes by position alone.
            m_definitions->SortByOrderNumber(true);
            for (uint32_t i = 1; i <= m_definitions->GetCount(); ++i) {
                const CMOXCustomField* field = m_definitions->FetchCustomFieldAt(i);
                QWidget* editor = field && !field->IsMarkedForDeletion() ? MakeEditor(*field) : nullptr;
                // A null holds the place of a definition without a row. With three definitions and
                // the second marked for deletion, the list is editor, null, editor, and index 2
                // still belongs to definition 3.
                m_rowControls.append(editor);
                if (!editor) continue;
                // Kept in a variable because adding the label raises rowCount; the editor would
                // otherwise land one row lower. Skipped definitions use no grid row.
                const int row = grid->rowCount();
                editor->setEnabled(!m_readOnly);
                const int type = field->GetType();
                // A check box carries the field name as its own text, so a label would show it
                // twice.
                if (type != kMOXCustomFieldTypeCheckBox) {
                    auto* label = new QLabel(ToShownQString(field->GetName()) + ":", this);
                    label->setBuddy(editor);
                    grid->addWidget(label, row, 0, Qt::AlignRight);
                }
                if (type == kMOXCustomFieldTypeDateTime || type == kMOXCustomFieldTypeCheckBox) {
                    grid->addLayout(BoxWithSpacer(editor), row, 1);
                } else {
                    grid->addWidget(editor, row, 1);
                    grid->addItem(new QSpacerItem(50, 15, QSizePolicy::Expanding, QSizePolicy::Minimum), row, 2);
                }
            }
            // The last row takes the spare height and keeps the editors together at the top.
            grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(),
                          0);
            setLayout(grid);
        }
    }
    // These two steps run even when no editor was remade. That is how loading another file's
    // values refreshes an existing pane.
    ResizeControls();
    AddCustomFieldValuesToTab();
    return built;
}

QWidget* CMOXSetCustomFieldValuesPane::MakeEditor(const CMOXCustomField& field) {
    const QString name = ToShownQString(field.GetName());
    QWidget* editor = nullptr;
    switch (field.GetType()) {
        case kMOXCustomFieldTypeText: {
            auto* edit = new QLineEdit(this);
            if (!m_readOnly && m_useDefaults)
                SetShownText(edit, static_cast<const CMOXCustomTextField&>(field).m_defaultText);
            editor = edit;
            break;
        }
        case kMOXCustomFieldTypeInteger: {
            const auto& f = static_cast<const CMOXCustomIntField&>(field);
            auto* edit = new QLineEdit(this);
            edit->setValidator(m_intValidator);
            edit->setToolTip(QString("Must be between %1 and %2.").arg(f.m_minimum).arg(f.m_maximum));
            // IsDefaultValueSet tells a default of 0 from no default; without it every integer
            // field lacking a default would show a number.
            if (!m_readOnly && m_useDefaults && f.IsDefaultValueSet()) SetShown(edit, QString::number(f.m_default));
            editor = edit;
            break;
        }
        case kMOXCustomFieldTypeFloat: {
            const auto& f = static_cast<const CMOXCustomFloatField&>(field);
            auto* edit = new QLineEdit(this);
            edit->setValidator(m_floatValidator);
            edit->setToolTip(QString("Must be between %1 and %2.")
                                 .arg(GeneralNumber(m_locale, f.m_minimum), GeneralNumber(m_locale, f.m_maximum)));
            if (!m_readOnly && m_useDefaults && f.IsDefaultValueSet())
                SetShown(edit, GeneralNumber(m_locale, f.m_default));
            editor = edit;
            break;
        }
        case kMOXCustomFieldTypeList:
        case kMOXCustomFieldTypeMOXUser: {
            auto* combo = new CMOXComboBox(this, true);
            // The Ignored policy disregards the combo's width hint, so a long entry cannot force
            // the pane wider.
            combo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            editor = combo;
            // A read-only combo gets no choices here. AddCustomFieldValuesToTab inserts the one
            // stored value when there is one.
            if (m_readOnly) break;
            if (field.GetType() == kMOXCustomFieldTypeMOXUser) {
                PopulateMOXUserCustomFieldCombo(
                    combo, ToShownQString(static_cast<const CMOXCustomMOXUserField&>(field).m_defaultUser));
                break;
            }
            const auto& f = static_cast<const CMOXCustomListField&>(field);
            // The blank entry takes index 0, so the 1-based item number is also the combo index:
            // for Red and Green with default Green, chosen becomes 2. A null item is still
            // inserted as a blank to keep that match. Without a matching default the blank entry
            // is selected.
            combo->addItem(QString());
            int chosen = 0;
            for (uint32_t i = 1; i <= f.m_items.GetCount(); ++i) {
                const CZQString* item = f.m_items.GetStringAt(i);
                InsertShownEntry(combo, combo->count(), item ? *item : CZQString());
                if (m_useDefaults && item && *item == f.m_defaultItem) chosen = static_cast<int>(i);
            }
            combo->setCurrentIndex(chosen);
            break;
        }
        case kMOXCustomFieldTypeDateTime: {
            const auto& f = static_cast<const CMOXCustomDateTimeField&>(field);
            auto* calendar = new CVRQCalendarCtrl(this);
            calendar->setIncludeTime(f.IncludesTime());
            // The rule creates a new object that the caller must free. A null or unset result
            // leaves the calendar unchecked, which stands for no date.
            std::unique_ptr<CVRDateTime> when(f.m_defaultRule.CreateDefaultValueFromSavedSettings());
            if (when && when->IsDateTimeSet())
                calendar->SetDateTime(*when);
            else
                calendar->setChecked(false);
            editor = calendar;
            break;
        }
        case kMOXCustomFieldTypeCheckBox: {
            auto* check = new QCheckBox(name, this);
            if (!m_readOnly && m_useDefaults)
                check->setChecked(static_cast<const CMOXCustomCheckBoxField&>(field).m_defaultChecked);
            editor = check;
            break;
        }
        default:
            // The caller stores this null as the place of a definition that gets no row.
            return nullptr;
    }
    // The name uses the record ID, not the row, so it stays the same when the fields are
    // reordered.
    editor->setObjectName(QStringLiteral("m_editField%1").arg(field.GetDBRecordID()));
    editor->setAccessibleName(name);
    editor->setAccessibleDescription("The field's value");
    return editor;
}

void CMOXSetCustomFieldValuesPane::PopulateMOXUserCustomFieldCombo(QComboBox* combo, const QString& defaultUser) {
    if (!combo) return;
    QStringList names = m_users.keys();
    // QString compares by character code, so "Zoe" comes before "adam".
    std::sort(names.begin(), names.end());
    combo->addItem(QString());
    for (const QString& name : names) InsertShownEntry(combo, combo->count(), m_userNames.value(name));
    // A default user who is not in the list gives index -1, which leaves nothing selected. An
    // empty default matches the blank entry added first.
    if (m_useDefaults) combo->setCurrentIndex(combo->findText(defaultUser, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Going from the end means a removal shifts only entries already visited, so the index saved in
// selected holds until it is passed. With blank, Ann (inactive) and selected Bob, index 2 is
// skipped and index 1 removed. The selection must be set before the call, or the entry of an
// inactive user that a value still names would go. Texts not found in m_users stay.
void CMOXSetCustomFieldValuesPane::RemoveInactiveUsersFromCombo(QComboBox* combo) {
    if (!combo || combo->count() == 0) return;
    const int selected = combo->currentIndex();
    for (int i = combo->count() - 1; i >= 0; --i) {
        if (i == selected) continue;
        auto it = m_users.constFind(combo->itemText(i));
        if (it != m_users.constEnd() && !it.value()) combo->removeItem(i);
    }
}

void CMOXSetCustomFieldValuesPane::AddCustomFieldValuesToTab() {
    // The working list is always made afresh, so earlier edits in it are dropped. m_loaded itself
    // is not edited and can be cloned again. This happens before the check for editors, so a pane
    // without rows still hands out its values.
    delete m_values;
    m_values = nullptr;
    if (m_loaded)
        m_values = m_loaded->Clone();
    else if (m_useDefaults && m_definitions)
        m_values = m_definitions->GetDefaultFieldValueList();
    if (!m_definitions || m_rowControls.isEmpty()) return;
    for (int i = 0; i < m_rowControls.size(); ++i) {
        QWidget* editor = m_rowControls.at(i);
        const CMOXCustomField* field = m_definitions->FetchCustomFieldAt(static_cast<uint32_t>(i + 1));
        if (!editor || !field) continue;
        const CMOXCustomFieldValue* value =
            m_values ? m_values->FindCustomFieldValueWithFieldID(field->GetDBRecordID()) : nullptr;
        // Three cases are kept apart below: no record, a record without a datum, and a record with
        // one. For combos and calendars the first two are handled differently.
        const bool has = value && value->HasDatum();
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            switch (field->GetType()) {
                case kMOXCustomFieldTypeFloat:
                    SetShown(edit, has ? GeneralNumber(m_locale, value->GetDouble()) : QString());
                    break;
                case kMOXCustomFieldTypeInteger:
                    SetShown(edit, has ? QString::number(value->GetInteger()) : QString());
                    break;
                default:
                    SetShownText(edit, has ? value->GetText() : CZQString());
                    break;
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (value) {
                // The entry of the value's own bytes (the empty entry for none).
                int found = has ? FindShownName(*combo, value->GetText()) : -1;
                for (int at = 0; !has && at < combo->count() && found < 0; ++at)
                    if (combo->itemText(at).isEmpty()) found = at;
                // The stored text may be missing from the entries, for instance when a list item
                // was dropped, a user is gone, or the combo is read-only and was never filled. It
                // is inserted at the top so the value can still be shown and survives reading
                // back.
                if (found < 0) {
                    if (has)
                        InsertShownEntry(combo, 0, value->GetText());
                    else
                        combo->insertItem(0, QString());
                    found = 0;
                }
                combo->setCurrentIndex(found);
                RemoveInactiveUsersFromCombo(combo);
            } else if (m_readOnly) {
                combo->clear();
            } else {
                // No record exists, so the selection made earlier stays and only inactive users'
                // entries are taken out.
                RemoveInactiveUsersFromCombo(combo);
            }
        } else if (auto* calendar = qobject_cast<CVRQCalendarCtrl*>(editor)) {
            if (value) {
                if (has && value->GetDateTime().IsDateTimeSet()) {
                    calendar->SetDateTime(value->GetDateTime());
                    calendar->setChecked(true);
                } else {
                    calendar->setChecked(false);
                }
            } else {
                // The calendar gets a date even though it ends up unchecked, so a user who ticks
                // it starts from the default date or the current time. Unchecking comes last, so
                // it holds whatever SetDateTime does to the check mark.
                std::unique_ptr<CVRDateTime> when(
                    static_cast<const CMOXCustomDateTimeField&>(*field).m_defaultRule.CreateDefaultValueFromSavedSettings());
                if (when && when->IsDateTimeSet())
                    calendar->SetDateTime(*when);
                else
                    calendar->SetDateTime(QDateTime::currentDateTime());
                calendar->setChecked(false);
            }
        } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
            check->setChecked(value && value->IsChecked());
        }
    }
}

// Changes are written row by row. When a row is refused, those before it are already in m_values,
// and the next call compares against them. The changed flag is only ever set here;
// ClearCustomFieldValues resets it.
bool CMOXSetCustomFieldValuesPane::BuildNewCustomFieldValueList() {
    if (!m_definitions || m_rowControls.isEmpty()) return true;
    if (!m_values) m_values = new CMOXCustomFieldValueList();
    for (int i = 0; i < m_rowControls.size(); ++i) {
        QWidget* editor = m_rowControls.at(i);
        const CMOXCustomField* field = m_definitions->FetchCustomFieldAt(static_cast<uint32_t>(i + 1));
        if (!editor || !field) continue;
        const uint32_t id = field->GetDBRecordID();
        uint32_t index = 0;
        CMOXCustomFieldValue* existing = m_values->FindCustomFieldValueWithFieldID(id, &index);
        std::unique_ptr<CMOXCustomFieldValue> fresh;
        // A new record stays outside the list until keep() releases it. If the row is skipped or
        // refused first, the unique_ptr deletes it and the list gains no empty record.
        if (!existing) fresh.reset(new CMOXCustomFieldValue(field->GetType(), id));
        CMOXCustomFieldValue* value = existing ? existing : fresh.get();
        auto keep = [&] {
            if (fresh) m_values->AddCustomFieldValue(fresh.release());
            m_changesMade = true;
        };
        CZQString why;
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            QString text = edit->text();
            if (text.isEmpty()) {
                if (existing) {
                    // An emptied line edit means the field has no value, so the whole record goes.
                    // It is taken out of the list before the delete, so the list holds no dangling
                    // pointer.
                    m_values->RemoveItemsAt(1, index);
                    delete existing;
                    m_changesMade = true;
                }
                continue;
            }
            const int type = field->GetType();
            if (type == kMOXCustomFieldTypeFloat) {
                // Untouched: the stored number stays, whatever its display.
                if (existing && existing->HasDatum() && text == edit->property(kShownText).toString()) continue;
                double x = m_locale.toDouble(text);
                const QString rounded = MOXCustomFieldCanonicalFloatText(x, m_locale);
                // The comparison is by text, so "2.50" also brings up the question, with "2.5"
                // offered. Text that does not parse reads as 0 and is offered as "0".
                if (rounded != text) {
                    const QString question =
                        QString("The float value needs to be rounded and will be modified from %1 to %2.")
                            .arg(text, rounded);
                    // The buttons count from 0, so any answer but OK leaves the text as typed and
                    // stops the read-back.
                    if (VRAskBox(FromQ(question), this, QMessageBox::Warning, "OK", "Cancel", nullptr,
                                 CZQString(kMOXProductName), 0, 1) != 0) {
                        edit->setFocus(Qt::OtherFocusReason);
                        return false;
                    }
                    // setText is used here, not SetShown: the remembered text must stay the one
                    // that was loaded, since the rounded text is a user's change.
                    edit->setText(rounded);
                    text = rounded;
                    x = m_locale.toDouble(rounded);
                }
                if (existing && existing->HasDatum() && existing->GetDouble() == x) continue;
                // The check runs on a throwaway record. Setting the number on the existing one
                // first would leave a refused value in m_values.
                CMOXCustomFieldValue probe(kMOXCustomFieldTypeFloat, id);
                probe.SetDouble(x);
                if (!field->IsCFValueValid(&probe, why)) {
                    Refuse(this, ToShownQText(why, false), edit);
                    return false;
                }
                value->SetDouble(x);
                keep();
            } else if (type == kMOXCustomFieldTypeInteger) {
                bool ok = false;
                int n = text.toInt(&ok, 10);
                if (!ok) n = 0;
                // Integers are shown in full, so comparing the numbers is enough and the
                // remembered text is not needed.
                if (existing && existing->HasDatum() && existing->GetInteger() == n) continue;
                CMOXCustomFieldValue probe(kMOXCustomFieldTypeInteger, id);
                probe.SetInteger(n);
                if (!field->IsCFValueValid(&probe, why)) {
                    Refuse(this, ToShownQText(why, false), edit);
                    return false;
                }
                value->SetInteger(n);
                keep();
            } else {
                // Left as it showed, the text is the value's own bytes.
                const CZQString entered = ShownFieldValue(edit);
                // This comes before the length check, so a stored text that is longer than the
                // limit passes as long as it is left alone.
                if (existing && existing->HasDatum() && existing->GetText() == entered) continue;
                const int32_t limit = static_cast<const CMOXCustomTextField&>(*field).m_maxLength;
                // A negative limit means no limit, while 0 refuses any text. Widening to 64 bits
                // keeps the comparison signed.
                if (limit >= 0 && static_cast<int64_t>(entered.GetLength()) > limit) {
                    Refuse(this,
                           WithName("The text value you have entered for the %s field is longer than the specified "
                                    "maximum length.",
                                    *field),
                           edit);
                    return false;
                }
                value->SetText(entered);
                keep();
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The entry's own bytes, not the text that shows them.
            const CZQString chosen = CurrentRawName(*combo);
            if (!existing) {
                if (chosen.IsEmpty()) continue;
                value->SetText(chosen);
                keep();
            } else {
                const CZQString stored = existing->HasDatum() ? existing->GetText() : CZQString();
                if (stored == chosen) continue;
                // Choosing the blank entry keeps the record and gives it an empty text, unlike a
                // line edit, whose record is removed.
                existing->SetText(chosen);
                m_changesMade = true;
            }
        } else if (auto* calendar = qobject_cast<CVRQCalendarCtrl*>(editor)) {
            // Stays unset when the calendar is unchecked; the code below takes that as no date.
            CVRDateTime entered;
            if (calendar->isChecked()) {
                const QDateTime shown = calendar->GetDateTime();
                // The first day of 1753 is refused whatever its time of day.
                if (shown.date() == QDate(1753, 1, 1)) {
                    Refuse(this, WithName("The value you have entered for the %s field is an invalid date.", *field),
                           calendar);
                    return false;
                }
                const QDate d = shown.date();
                // With a time, the local entry is converted to GMT. Without one, the picked day is
                // stored unconverted at noon: 5 March becomes 5 March 12:00:00, and a shift of
                // under 12 hours would still fall on the same day.
                if (static_cast<const CMOXCustomDateTimeField&>(*field).IncludesTime()) {
                    const QTime t = shown.time();
                    entered.SetGMTDateTimeFromLocal(static_cast<short>(d.year()), static_cast<short>(d.month()),
                                                    static_cast<short>(d.day()), static_cast<short>(t.hour()),
                                                    static_cast<short>(t.minute()), static_cast<short>(t.second()));
                } else {
                    entered.SetDateTime(static_cast<short>(d.year()), static_cast<short>(d.month()),
                                        static_cast<short>(d.day()), 12, 0, 0);
                }
            }
            if (!existing) {
                if (!entered.IsDateTimeSet()) continue;
                value->SetDateTime(entered);
                keep();
            } else if (!existing->HasDatum() || existing->GetDateTime() != entered) {
                existing->SetDateTime(entered);
                m_changesMade = true;
            }
        } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
            if (!existing) {
                // An unchecked box without a record adds nothing, so a missing record and an
                // unchecked one look alike in the pane. Once a record exists, unchecking is stored
                // in it.
                if (!check->isChecked()) continue;
                value->SetChecked(true);
                keep();
            } else if (existing->IsChecked() != check->isChecked()) {
                existing->SetChecked(check->isChecked());
                m_changesMade = true;
            }
        }
    }
    return true;
}

void CMOXSetCustomFieldValuesPane::SetTabOrderForDialog(QDialog* dialog, QWidget* before, QWidget* after) {
    if (!dialog || !before || !after) return;
    // Each call links one pair, so the chain has to be built in row order. Null places are
    // skipped, and with no editors at all before is linked straight to after.
    QWidget* previous = before;
    for (QWidget* editor : m_rowControls) {
        if (!editor) continue;
        QWidget::setTabOrder(previous, editor);
        previous = editor;
    }
    QWidget::setTabOrder(previous, after);
}

// The column numbers follow the grid of BuildCustomFieldsPane: labels in 0, editors in 1, spacers
// in 2. A pane with other columns overrides this and calls StretchColumns with its own.
void CMOXSetCustomFieldValuesPane::ResizeControls() { StretchColumns(1, 2); }

void CMOXSetCustomFieldValuesPane::StretchColumns(int editors, int trailing) {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!grid) return;
    grid->setColumnStretch(editors, 5);
    grid->setColumnStretch(trailing, 1);
}

// Called on a finished object, this reaches a derived pane's own build, which the constructor's
// call cannot.
void CMOXSetCustomFieldValuesPane::InitializeCtrls() { BuildCustomFieldsPane(false); }

void CMOXSetCustomFieldValuesPane::BuildMOXUserQStringList() {
    // Cleared before the connection check, so a lost connection leaves no old names behind.
    m_users.clear();
    m_userNames.clear();
    if (!m_doc || !m_doc->Comms()) return;
    std::shared_ptr<const CMOXClientCacheManager::UserRow> users = m_doc->ClientCache()->GetUserSummaryList(this, false);
    if (!users) return;
    for (const CMOXUserDetail* user : *users)
        if (user && !user->IsMarkedForDeletion()) {
            // The shown text is the key because RemoveInactiveUsersFromCombo looks users up by the
            // combo's item text. If two names show alike, the later user replaces the earlier in
            // both maps, so flag and name still belong to the same user.
            const QString shown = ToShownQString(user->m_userName);
            m_users.insert(shown, user->m_active);
            m_userNames.insert(shown, user->m_userName);
        }
}
