/*
 * Turns a list of custom fields into form controls, and the state of those controls back into a
 * new list. PopulateWidget takes the list over and BuildWidget makes the controls, recording each
 * in m_controls under its field's address. GetCustomFieldList and RestoreWidgetValues walk a list
 * again and reach the controls through that map. Texts pass through PutValue or PutText on the way
 * in and through ValueOf on the way out, chosen by the field's type. The list must stay alive and
 * in place while the controls exist, because map keys and drop-down entries point into it.
 */
#include "gui/issues/CMOXExternalIssueCustomFieldWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/widgets/CVRQCalendarCtrl.h"
#include "records/CMOXExternalIssueAttachment.h"

namespace {

using Field = CMOXExternalIssueCustomField;
using Value = CMOXExternalIssueCustomFieldValue;


// The lists count from 1, so this is the first value; the callers here all handle null.
const Value* FirstValue(const Field& field) { return field.m_values.FetchCustomFieldValueAt(1); }

QString FirstText(const Field& field) {
    const Value* value = FirstValue(field);
    return value ? ToQString(value->m_text) : QString();
}

// MakeControl stores the value's address as a void*, so it must be read back as exactly void*. An
// entry without such data, or an index out of range, gives null.
const Value* ValueOfEntry(const QComboBox* combo, int index) {
    return static_cast<const Value*>(combo->itemData(index, Qt::UserRole).value<void*>());
}

// The date-time text of the wire is UTC; the edit shows local time.
QDateTime LocalFromUtcText(const QString& text) {
    QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid()) return when;
    // This changes only the label, not the clock reading: "2024-03-05T10:00:00" carries no zone
    // and is parsed as local time, becomes 10:00 UTC here, and toLocalTime then gives 12:00 on a
    // machine at UTC+2.
    when.setTimeSpec(Qt::UTC);
    return when.toLocalTime();
}

// The reverse of LocalFromUtcText: the clock reading is taken as local time, so 12:00 on a machine
// at UTC+2 goes out as 10:00 with a trailing "Z".
QString UtcTextFromLocal(const QDateTime& local) {
    QDateTime when = local;
    when.setTimeSpec(Qt::LocalTime);
    return when.toUTC().toString(Qt::ISODate);
}

// A disabled control whose text stays legible: the disabled Base colour in
// every group, reached by click only.
void DisabledLegible(QWidget* control) {
    QPalette palette = control->palette();
    const QBrush base(palette.color(QPalette::Disabled, QPalette::Base), Qt::SolidPattern);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Base, base);
    control->setPalette(palette);
    control->setFocusPolicy(Qt::ClickFocus);
}

// The cast guards each case: a control that does not fit the type is left untouched.
void PutText(QWidget* control, int16_t type, const QString& text) {
    switch (type) {
        case Field::kSingleLine:
            if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(text);
            break;
        case Field::kMultiLine:
            if (auto* edit = qobject_cast<QTextEdit*>(control)) edit->setText(text);
            break;
        case Field::kDate:
            if (auto* picker = qobject_cast<CVRQCalendarCtrl*>(control)) {
                const QDate date = QDate::fromString(text, Qt::ISODate);
                // A text that is not an ISO date leaves the picker at the date it already shows.
                if (date.isValid()) picker->SetDate(date);
            }
            break;
        case Field::kDateTime:
            if (auto* edit = qobject_cast<QDateTimeEdit*>(control)) {
                const QDateTime when = LocalFromUtcText(text);
                if (when.isValid()) edit->setDateTime(when);
            }
            break;
        case Field::kFormattedText:
            if (auto* browser = qobject_cast<QTextBrowser*>(control)) browser->setHtml(text);
            break;
        default:
            break;
    }
}

// Reads a control in the form PutText accepts for the same type. A control that does not fit the
// type, or an unknown type, gives an empty text.
QString TextOf(const QWidget* control, int16_t type) {
    switch (type) {
        case Field::kSingleLine:
            if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
            break;
        case Field::kMultiLine:
            if (auto* edit = qobject_cast<const QTextEdit*>(control)) return edit->toPlainText();
            break;
        case Field::kDate:
            if (auto* picker = qobject_cast<const CVRQCalendarCtrl*>(control))
                return picker->GetDate().toString(Qt::ISODate);
            break;
        case Field::kDateTime:
            if (auto* edit = qobject_cast<const QDateTimeEdit*>(control)) return UtcTextFromLocal(edit->dateTime());
            break;
        case Field::kFormattedText:
            if (auto* browser = qobject_cast<const QTextBrowser*>(control)) return browser->toHtml();
            break;
        default:
            break;
    }
    return QString();
}

// A text of the tracker put in a control: the text fields show it as it is
// and give back its own bytes while they still show it (ValueOf).
void PutValue(QWidget* control, int16_t type, const CZQString& text) {
    // The type is tested before the cast because a QTextBrowser is also a QTextEdit: on the cast
    // alone, formatted text would be taken for a multi-line field and never reach setHtml in
    // PutText.
    if (auto* line = type == Field::kSingleLine ? qobject_cast<QLineEdit*>(control) : nullptr)
        SetShownField(line, text);
    else if (auto* box = type == Field::kMultiLine ? qobject_cast<QTextEdit*>(control) : nullptr)
        SetShownField(box, text);
    else
        PutText(control, type, ToQString(text));
}

// Has to mirror PutValue: a text filled by SetShownField is read by ShownFieldValue, and the other
// types go through TextOf. Changing one side means changing the other.
CZQString ValueOf(const QWidget* control, int16_t type) {
    if (auto* line = type == Field::kSingleLine ? qobject_cast<const QLineEdit*>(control) : nullptr)
        return ShownFieldValue(line);
    if (auto* box = type == Field::kMultiLine ? qobject_cast<const QTextEdit*>(control) : nullptr)
        return ShownFieldValue(box);
    return CZQStringFromQString(TextOf(control, type));
}

// MakeControl creates the boxes as direct children of the group, in value order, and they are
// found here in that same order. A null group gives an empty list.
QList<QCheckBox*> BoxesOf(const QWidget* group) {
    return group ? group->findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly) : QList<QCheckBox*>();
}

}  // namespace

CMOXExternalIssueCustomFieldWidget::CMOXExternalIssueCustomFieldWidget(QWidget* parent) : QScrollArea(parent) {}

CMOXExternalIssueCustomFieldWidget::~CMOXExternalIssueCustomFieldWidget() { ClearWidget(); }

void CMOXExternalIssueCustomFieldWidget::ClearWidget() {
    // The order matters: first the map that refers to both sides, then the controls, and last the
    // list that the drop-down entries point into. takeWidget hands the content over to the caller,
    // hence the explicit delete, which also destroys the child controls. Calling this on an empty
    // widget does nothing.
    m_controls.clear();
    if (QWidget* content = takeWidget()) delete content;
    delete m_fields;
    m_fields = nullptr;
}

void CMOXExternalIssueCustomFieldWidget::PopulateWidget(CMOXExternalIssueCustomFieldList* fields, bool readOnly) {
    // Must run before m_fields is assigned, since it deletes the list held so far. For the same
    // reason the list already on show must not be passed in again.
    ClearWidget();
    // Set before BuildWidget, because ApplyReadOnly reads it for each new control.
    m_readOnly = readOnly;
    m_fields = fields;
    BuildWidget();
}

// Null can mean three things: no list, no field at that index, or a field whose type has no
// control.
QWidget* CMOXExternalIssueCustomFieldWidget::ControlAt(uint32_t index) const {
    const Field* field = m_fields ? m_fields->FetchCustomFieldAt(index) : nullptr;
    return field ? m_controls.value(field, nullptr) : nullptr;
}

// The whole scheme is compared, so "HTTPS" passes after lower-casing, while "file", "mailto" and a
// relative link, which has no scheme, are refused.
bool CMOXExternalIssueCustomFieldWidget::IsOpenableLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The new control becomes a child of the parent and already holds the field's value. Null for an
// unknown type tells BuildWidget to leave out the row.
QWidget* CMOXExternalIssueCustomFieldWidget::MakeControl(const Field& field, QWidget* parent) {
    switch (field.m_type) {
        case Field::kDropdown: {
            auto* combo = new QComboBox(parent);
            int current = -1;
            for (uint32_t i = 1; i <= field.m_values.GetCount(); ++i) {
                const Value* value = field.m_values.FetchCustomFieldValueAt(i);
                if (!value) continue;
                combo->addItem(QIcon(), ToShownQString(value->m_text),
                               QVariant::fromValue(const_cast<void*>(static_cast<const void*>(value))));
                // The position comes from the combo and not from i, because null values add no
                // entry. With values 1 and 3 of three selected, current ends as 2, the last one.
                if (value->m_selected) current = combo->count() - 1;
            }
            // Needed even when nothing is selected: a combo box makes its first added entry
            // current by itself, and -1 undoes that.
            combo->setCurrentIndex(current);
            return combo;
        }
        case Field::kCheckBoxes: {
            auto* group = new QGroupBox(parent);
            auto* column = new QVBoxLayout(group);
            for (uint32_t i = 1; i <= field.m_values.GetCount(); ++i) {
                const Value* value = field.m_values.FetchCustomFieldValueAt(i);
                if (!value) continue;
                // Unlike a drop-down entry, the box keeps no pointer to its value. Its shown text
                // is the only link back, so GetCustomFieldList and RestoreWidgetValues compare
                // against ToShownQString of the value and not against m_text.
                auto* box = new QCheckBox(ToShownQString(value->m_text), group);
                box->setChecked(value->m_selected != 0);
                column->addWidget(box);
            }
            group->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            return group;
        }
        case Field::kSingleLine: {
            auto* edit = new QLineEdit(parent);
            const Value* first = FirstValue(field);
            PutValue(edit, field.m_type, first ? first->m_text : CZQString());
            return edit;
        }
        case Field::kMultiLine: {
            auto* edit = new QTextEdit(parent);
            const Value* first = FirstValue(field);
            PutValue(edit, field.m_type, first ? first->m_text : CZQString());
            return edit;
        }
        case Field::kDate: {
            auto* picker = new CVRQCalendarCtrl(parent);
            picker->setCheckable(false);
            PutText(picker, field.m_type, FirstText(field));
            return picker;
        }
        case Field::kDateTime: {
            auto* edit = new CVRQDateTimeEdit(parent);
            edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            PutText(edit, field.m_type, FirstText(field));
            return edit;
        }
        case Field::kFormattedText: {
            auto* browser = new QTextBrowser(parent);
            // Links of outside text open here, and only for the web schemes.
            browser->setOpenLinks(false);
            // With both settings off, a click neither loads the target into the browser nor passes
            // it to the desktop. anchorClicked is still emitted, which leaves the decision to the
            // lambda.
            browser->setOpenExternalLinks(false);
            connect(browser, &QTextBrowser::anchorClicked, browser, [](const QUrl& url) {
                if (IsOpenableLink(url)) QDesktopServices::openUrl(url);
            });
            browser->setHtml(FirstText(field));
            return browser;
        }
        default:
            return nullptr;
    }
}

// Expects a freshly made control. The drop-down, check box and date-time cases act only for
// read-only and do not undo it, so switching a form back to editable takes a new PopulateWidget
// call.
void CMOXExternalIssueCustomFieldWidget::ApplyReadOnly(QWidget* control, int16_t type) {
    const QColor window = palette().color(QPalette::Window);
    switch (type) {
        case Field::kDropdown:
            if (m_readOnly) {
                control->setEnabled(false);
                DisabledLegible(control);
            }
            break;
        case Field::kCheckBoxes:
            if (m_readOnly) control->setEnabled(false);
            break;
        case Field::kSingleLine:
            if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                if (m_readOnly)
                    SetQtWidgetReadOnly(edit, window, true);
                else
                    SetQtWidgetEditable(edit, true);
            }
            break;
        case Field::kMultiLine:
        case Field::kFormattedText:
            // QTextBrowser derives from QTextEdit, so one cast serves both types.
            if (auto* edit = qobject_cast<QTextEdit*>(control)) {
                if (m_readOnly)
                    SetQtWidgetReadOnly(edit, window, true);
                else
                    SetQtWidgetEditable(edit, true);
            }
            break;
        case Field::kDate:
            if (auto* picker = qobject_cast<CVRQCalendarCtrl*>(control)) picker->setReadOnly(m_readOnly);
            break;
        case Field::kDateTime:
            if (m_readOnly) {
                if (auto* edit = qobject_cast<QDateTimeEdit*>(control)) edit->setReadOnly(true);
                DisabledLegible(control);
            }
            break;
        default:
            break;
    }
}

void CMOXExternalIssueCustomFieldWidget::BuildWidget() {
    // The controls become children of this widget as they are made, so deleting it is enough to
    // delete them. The unique_ptr holds it until setWidget takes it over.
    auto content = std::make_unique<QWidget>();
    auto* form = new QFormLayout();
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    // Without a list the loop does not run, and the result is a form with no rows.
    for (uint32_t i = 1; m_fields && i <= m_fields->GetCount(); ++i) {
        const Field* field = m_fields->FetchCustomFieldAt(i);
        if (!field) continue;
        QWidget* control = MakeControl(*field, content.get());
        if (!control) continue;
        ApplyReadOnly(control, field->m_type);
        auto* label = new QLabel(ToShownQString(field->m_name), content.get());
        // Keeps markup in a field's name literal; by default a label decides for itself whether
        // its text is rich text.
        label->setTextFormat(Qt::PlainText);
        form->addRow(label, control);
        m_controls.insert(field, control);
    }
    // The layout has to be on the content before setWidget; a scroll area may not show the content
    // if the layout is added later.
    content->setLayout(form);
    setWidget(content.release());
}

// Builds a separate list and leaves m_fields unchanged. Names, ids and option texts come from the
// field definitions; the controls supply the selection and the edited text.
CMOXExternalIssueCustomFieldList* CMOXExternalIssueCustomFieldWidget::GetCustomFieldList() const {
    auto result = std::make_unique<CMOXExternalIssueCustomFieldList>();
    for (uint32_t i = 1; m_fields && i <= m_fields->GetCount(); ++i) {
        const Field* field = m_fields->FetchCustomFieldAt(i);
        if (!field) continue;
        auto answer = std::make_unique<Field>();
        // Type, name and id are carried over so that RestoreWidgetValues can later find the
        // equivalent field for this answer.
        answer->m_type = field->m_type;
        answer->m_name = field->m_name;
        answer->m_secondText = field->m_secondText;
        const QWidget* control = m_controls.value(field, nullptr);
        const auto add = [&](const CZQString& text, const CZQString& id, bool selected) {
            auto* value = new Value();
            value->m_text = text;
            value->m_secondText = id;
            value->m_selected = selected ? 1 : 0;
            answer->m_values.AddCustomFieldValueToList(value);
        };
        if (!control) {
        } else if (field->m_type == Field::kDropdown) {
            const auto* combo = qobject_cast<const QComboBox*>(control);
            // Every option is returned, not just the chosen one: with the second of three current,
            // the flags are 0, 1, 0. With no current entry the index is -1 and all flags are 0.
            for (int e = 0; combo && e < combo->count(); ++e)
                if (const Value* value = ValueOfEntry(combo, e))
                    add(value->m_text, value->m_secondText, e == combo->currentIndex());
        } else if (field->m_type == Field::kCheckBoxes) {
            for (const QCheckBox* box : BoxesOf(control)) {
                for (uint32_t v = 1; v <= field->m_values.GetCount(); ++v) {
                    const Value* value = field->m_values.FetchCustomFieldValueAt(v);
                    // The box only leads to its value by shown text; the text and id that go into
                    // the answer are the value's own, since the shown form may differ from the
                    // stored one.
                    if (!value || !(ToShownQString(value->m_text) == box->text())) continue;
                    add(value->m_text, value->m_secondText, box->isChecked());
                    break;
                }
            }
        } else if (field->m_type >= Field::kSingleLine && field->m_type <= Field::kFormattedText) {
            // A text or date field has a single value. Its text comes from the control, its id and
            // selected flag from the defined value; without a defined value the id is empty and
            // the flag 0.
            const Value* first = FirstValue(*field);
            add(ValueOf(control, field->m_type), first ? first->m_secondText : CZQString(),
                first && first->m_selected);
        }
        // Added even when it has no values, so the answers keep the order and number of the
        // non-null fields.
        result->AddCustomFieldToList(answer.release());
    }
    return result.release();
}

void CMOXExternalIssueCustomFieldWidget::RestoreWidgetValues(const CMOXExternalIssueCustomFieldList* saved) {
    if (!saved || !m_fields) return;
    for (uint32_t i = 1; i <= saved->GetCount(); ++i) {
        const Field* answer = saved->FetchCustomFieldAt(i);
        // The saved fields are other objects than those on show, while m_controls is keyed by the
        // shown ones, so the equivalent shown field is looked up first. An answer without one is
        // skipped.
        const Field* field = answer ? m_fields->SearchForEquivalentCustomField(*answer) : nullptr;
        QWidget* control = field ? m_controls.value(field, nullptr) : nullptr;
        if (!control) continue;
        if (field->m_type == Field::kDropdown) {
            auto* combo = qobject_cast<QComboBox*>(control);
            const Value* chosen = nullptr;
            // Stops at the first selected value. If none is selected, the combo keeps the choice
            // it was loaded with.
            for (uint32_t v = 1; !chosen && v <= answer->m_values.GetCount(); ++v) {
                const Value* value = answer->m_values.FetchCustomFieldValueAt(v);
                if (value && value->m_selected) chosen = value;
            }
            if (!combo || !chosen) continue;
            for (int e = 0; e < combo->count(); ++e) {
                const Value* value = ValueOfEntry(combo, e);
                // Both id and text must agree, so an option renamed since the answers were saved
                // is not picked and the loaded choice stays.
                if (value && value->m_secondText == chosen->m_secondText && value->m_text == chosen->m_text) {
                    combo->setCurrentIndex(e);
                    break;
                }
            }
        } else if (field->m_type == Field::kCheckBoxes) {
            for (QCheckBox* box : BoxesOf(control)) {
                for (uint32_t v = 1; v <= answer->m_values.GetCount(); ++v) {
                    const Value* value = answer->m_values.FetchCustomFieldValueAt(v);
                    if (!value || !(ToShownQString(value->m_text) == box->text())) continue;
                    // A box whose text matches no saved value never gets here and keeps its loaded
                    // state.
                    box->setChecked(value->m_selected != 0);
                    break;
                }
            }
        } else {
            const Value* first = FirstValue(*answer);
            const Value* defined = FirstValue(*field);
            // The saved text is put back only if the first values on both sides carry the same id;
            // otherwise the control keeps what was loaded.
            if (first && defined && first->m_secondText == defined->m_secondText)
                PutValue(control, field->m_type, first->m_text);
        }
    }
}
