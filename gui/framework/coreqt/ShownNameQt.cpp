#include "gui/framework/coreqt/ShownNameQt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/coreqt/CZQStringQt.h"

namespace {

// The field's own bytes and the text it showed for them.
const char kFieldRawBytes[] = "mox_shownFieldRaw";
const char kFieldShownText[] = "mox_shownFieldText";

void Remember(QObject* field, const CZQString& raw, const QString& shown) {
    field->setProperty(kFieldRawBytes, RawNameBytes(raw));
    field->setProperty(kFieldShownText, shown);
}

CZQString ValueOf(const QObject* field, const QString& now, bool trimTyped = false) {
    const QVariant shown = field->property(kFieldShownText);
    if (shown.isValid() && shown.toString() == now)
        return RawNameFromBytes(field->property(kFieldRawBytes).toByteArray());
    return CZQStringFromQString(trimTyped ? now.trimmed() : now);
}

void ShowInLine(QLineEdit* edit, const CZQString& raw, const QString& shown) {
    Remember(edit, raw, shown);
    // The field's limit is for what the user types: the escapes may take
    // more room, and the field shows the whole text.
    if (shown.size() > edit->maxLength()) edit->setMaxLength(shown.size());
    edit->setText(shown);
}

}  // namespace

QString ToShownQLine(const CZQString& text) {
    std::string folded(text.GetSafeStringPtr(), text.GetLength());
    for (char& c : folded)
        if (c == '\r' || c == '\n') c = ' ';
    return ToShownQText(folded.data(), folded.size(), true);
}

void AddShownNames(QComboBox* box, const CZQDropdownData& entries) {
    if (!box) return;
    for (uint32_t i = 1; i <= entries.GetCount(); ++i) {
        CZQString name;
        if (entries.GetEntryAt(i, nullptr, name)) AddShownName(*box, name);
    }
    // A selection that names no entry (none, or past the last one as a
    // damaged reply may give) makes the first current.
    const uint32_t selected = entries.GetSelectedIndex();
    box->setCurrentIndex(selected == 0 || selected > entries.GetCount() ? 0 : static_cast<int>(selected) - 1);
}

void SetShownField(QLineEdit* edit, const CZQString& name) { ShowInLine(edit, name, ToShownQString(name)); }

void SetShownTextField(QLineEdit* edit, const CZQString& text) { ShowInLine(edit, text, ToShownQText(text, false)); }

bool ShownFieldUntouched(const QLineEdit* edit) {
    const QVariant shown = edit->property(kFieldShownText);
    return shown.isValid() && shown.toString() == edit->text();
}

void SetShownField(QTextEdit* edit, const CZQString& text) {
    const QString shown = ToShownQText(text, true);
    edit->setPlainText(shown);
    // The box's own reading of the text (its line ends) is what it gives back.
    Remember(edit, text, edit->toPlainText());
}

void SetShownField(QPlainTextEdit* edit, const CZQString& text) {
    edit->setPlainText(ToShownQText(text, true));
    Remember(edit, text, edit->toPlainText());
}

CZQString ShownFieldValue(const QLineEdit* edit, bool trimTyped) { return ValueOf(edit, edit->text(), trimTyped); }

CZQString ShownFieldValue(const QTextEdit* edit) { return ValueOf(edit, edit->toPlainText()); }

CZQString ShownFieldValue(const QPlainTextEdit* edit) { return ValueOf(edit, edit->toPlainText()); }
