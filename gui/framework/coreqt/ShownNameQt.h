// A name from outside as the desktop shows it: escaped as every front end
// escapes names (ZQShownName), so that no name passes for another.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <string>

#include "foundation/text/CZQString.h"
#include "foundation/text/ZQShownName.h"

inline QString ToShownQString(const char* bytes, size_t n) {
    if (ZQShowsAsItIs(bytes, n)) return QString::fromUtf8(bytes, static_cast<int>(n));
    const std::string shown = ZQShownName(bytes, n);
    return QString::fromUtf8(shown.data(), static_cast<int>(shown.size()));
}

inline QString ToShownQString(const CZQString& name) { return ToShownQString(name.GetSafeStringPtr(), name.GetLength()); }

// A free text from outside (a comment, a description, a local path) as the
// desktop shows it (ZQShownText): with keepLines, in a box of lines, its line
// feeds and tabs stand; in a row of one line they show escaped too.
inline QString ToShownQText(const char* bytes, size_t n, bool keepLines) {
    if (ZQTextShowsAsItIs(bytes, n, keepLines)) return QString::fromUtf8(bytes, static_cast<int>(n));
    const std::string shown = ZQShownText(bytes, n, keepLines);
    return QString::fromUtf8(shown.data(), static_cast<int>(shown.size()));
}

inline QString ToShownQText(const CZQString& text, bool keepLines) {
    return ToShownQText(text.GetSafeStringPtr(), text.GetLength(), keepLines);
}

// A free text in a row that folds it into one line (a comment's cell): its
// line ends (CR, LF) as blanks, so the row keeps one line and the text's
// lines still read apart; every other control as ZQShownText shows it.
QString ToShownQLine(const CZQString& text);

// An item of a list, table or tree (QListWidgetItem, QTableWidgetItem, a
// QTreeWidgetItem's column) or a combo box's entry that shows a name from
// outside: its text is the shown form, and its data under kShownNameRawRole
// keeps the name's own bytes, which the lookups and requests made from it
// take (RawNameOf, CurrentRawName). The role is clear of Qt::UserRole, which
// a combo box's entries use for their own data.
constexpr int kShownNameRawRole = Qt::UserRole + 24;

inline QByteArray RawNameBytes(const CZQString& name) {
    return QByteArray(name.GetSafeStringPtr(), static_cast<int>(name.GetLength()));
}
inline CZQString RawNameFromBytes(const QByteArray& bytes) {
    CZQString name;
    name.AppendRawBytes(bytes.constData(), bytes.size());
    return name;
}

template <class Item>
void SetShownName(Item* item, const CZQString& name) {
    item->setText(ToShownQString(name));
    item->setData(kShownNameRawRole, RawNameBytes(name));
}
template <class Item>
void SetShownName(Item* item, int column, const CZQString& name) {
    item->setText(column, ToShownQString(name));
    item->setData(column, kShownNameRawRole, RawNameBytes(name));
}
template <class Item>
CZQString RawNameOf(const Item* item) {
    return RawNameFromBytes(item->data(kShownNameRawRole).toByteArray());
}
template <class Item>
CZQString RawNameOf(const Item* item, int column) {
    return RawNameFromBytes(item->data(column, kShownNameRawRole).toByteArray());
}

// A combo box's entry (QComboBox) showing the name, with its own data.
template <class Combo>
void AddShownName(Combo& box, const CZQString& name, const QVariant& data = QVariant()) {
    box.addItem(ToShownQString(name), data);
    box.setItemData(box.count() - 1, RawNameBytes(name), kShownNameRawRole);
}
// The entry of the name, or -1.
template <class Combo>
int FindShownName(const Combo& box, const CZQString& name) {
    return box.findData(RawNameBytes(name), kShownNameRawRole);
}
// The current entry's name; an entry of the box's own words (no name kept)
// gives its text, and so does an editable box whose text was typed over the
// entry's (taken as typed).
template <class Combo>
CZQString CurrentRawName(const Combo& box) {
    const int at = box.currentIndex();
    const QVariant raw = box.currentData(kShownNameRawRole);
    if (raw.isNull() || (box.isEditable() && (at < 0 || box.currentText() != box.itemText(at))))
        return CZQString::fromUTF8(box.currentText().toUtf8().constData());
    return RawNameFromBytes(raw.toByteArray());
}

class QComboBox;
class CZQDropdownData;

// The names of a drop-down's entries appended to a combo box, each as
// AddShownName adds it, and its selected entry made current (the shown form
// of PopulateQtComboBoxFromCZQDropdownData).
void AddShownNames(QComboBox* box, const CZQDropdownData& entries);

class QLineEdit;
class QTextEdit;
class QPlainTextEdit;

// A field the user may edit that starts with a name or text from outside: it
// shows the shown form (a line edit the name's, a box of lines the text's
// with its lines), and gives back the name's own bytes while it holds the
// text it showed; whatever the user typed instead is taken as typed. So a
// field left as it showed changes nothing, and the shown form is never sent
// back in the name's place.
void SetShownField(QLineEdit* edit, const CZQString& name);
// A line edit of a free text or a local path: the text's one-line form (a
// backslash stands, as a path's own).
void SetShownTextField(QLineEdit* edit, const CZQString& text);
void SetShownField(QTextEdit* edit, const CZQString& text);
void SetShownField(QPlainTextEdit* edit, const CZQString& text);
// trimTyped: a typed text without the white space around it.
CZQString ShownFieldValue(const QLineEdit* edit, bool trimTyped = false);
CZQString ShownFieldValue(const QTextEdit* edit);
CZQString ShownFieldValue(const QPlainTextEdit* edit);
// Whether the field still holds the text it showed.
bool ShownFieldUntouched(const QLineEdit* edit);
