// Names and free texts from outside as the desktop shows them, and the fields
// that start with one: a name holding a right-to-left override and a line
// feed, and a comment of several lines holding one, in each form; a field
// left as it showed gives back the bytes it was given, one typed over gives
// what was typed.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

#include <functional>

#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "support/qt/QtTestMain.h"

namespace {

const char kName[] = "ev\xE2\x80\xAEil\x0A.txt";
const char kComment[] = "Fix\tthe \xE2\x80\xAE" "crash\r\nsee C:\\log\n\x1B[2J";

QByteArray Bytes(const CZQString& text) { return QByteArray(text.GetSafeStringPtr(), text.GetLength()); }

}  // namespace

class ShownNameQtTest : public QObject {
    Q_OBJECT

private slots:
    // Each form of the name and of the comment, literally.
    void forms() {
        const CZQString name(kName), comment(kComment);
        const struct Row {
            const char* what;
            QString shown, expected;
        } rows[] = {
            {"a name", ToShownQString(name), QStringLiteral("ev\\u{202E}il\\x0A.txt")},
            {"a name as a text of one line", ToShownQText(name, false), QStringLiteral("ev\\u{202E}il\\x0A.txt")},
            {"a comment with its lines", ToShownQText(comment, true),
             QStringLiteral("Fix\tthe \\u{202E}crash\\x0D\nsee C:\\log\n\\x1B[2J")},
            {"a comment in a row of one line", ToShownQText(comment, false),
             QStringLiteral("Fix\\x09the \\u{202E}crash\\x0D\\x0Asee C:\\log\\x0A\\x1B[2J")},
            {"a comment folded into a row", ToShownQLine(comment),
             QStringLiteral("Fix\tthe \\u{202E}crash  see C:\\log \\x1B[2J")},
            {"a plain comment folded", ToShownQLine(CZQString("one\ntwo")), QStringLiteral("one two")},
        };
        for (const Row& row : rows) QVERIFY2(row.shown == row.expected, qPrintable(row.what + (": " + row.shown)));
    }

    // Every kind of field, left as it showed and typed over.
    void fieldsGiveBackTheirBytes() {
        const CZQString name(kName), comment(kComment);
        QLineEdit line, textLine, limited;
        QTextEdit box;
        QPlainTextEdit plain;
        limited.setMaxLength(8);
        const struct Row {
            const char* what;
            std::function<void()> set;
            std::function<QString()> shows;
            std::function<void(const QString&)> type;
            std::function<CZQString()> value;
            QString shown;
            QByteArray raw;
        } rows[] = {
            {"a line edit", [&] { SetShownField(&line, name); }, [&] { return line.text(); },
             [&](const QString& t) { line.setText(t); }, [&] { return ShownFieldValue(&line); },
             QStringLiteral("ev\\u{202E}il\\x0A.txt"), QByteArray(kName)},
            {"a line edit of a text", [&] { SetShownTextField(&textLine, comment); }, [&] { return textLine.text(); },
             [&](const QString& t) { textLine.setText(t); }, [&] { return ShownFieldValue(&textLine); },
             ToShownQText(comment, false), QByteArray(kComment)},
            {"a line edit whose limit the escapes pass", [&] { SetShownField(&limited, name); },
             [&] { return limited.text(); }, [&](const QString& t) { limited.setText(t); },
             [&] { return ShownFieldValue(&limited); }, QStringLiteral("ev\\u{202E}il\\x0A.txt"), QByteArray(kName)},
            {"a text box", [&] { SetShownField(&box, comment); }, [&] { return box.toPlainText(); },
             [&](const QString& t) { box.setPlainText(t); }, [&] { return ShownFieldValue(&box); },
             ToShownQText(comment, true), QByteArray(kComment)},
            {"a plain text box", [&] { SetShownField(&plain, comment); }, [&] { return plain.toPlainText(); },
             [&](const QString& t) { plain.setPlainText(t); }, [&] { return ShownFieldValue(&plain); },
             ToShownQText(comment, true), QByteArray(kComment)},
        };
        for (const Row& row : rows) {
            row.set();
            QVERIFY2(row.shows() == row.shown, row.what);
            QVERIFY2(Bytes(row.value()) == row.raw, row.what);
            // The shown form typed back in after a change is the name as it
            // shows again; anything else is taken as typed.
            const QString changed = row.shown.chopped(1) + "x";
            row.type(changed);
            QVERIFY2(Bytes(row.value()) == changed.toUtf8(), row.what);
            row.type(row.shown);
            QVERIFY2(Bytes(row.value()) == row.raw, row.what);
        }
        // A field that never showed a name gives its text, trimmed on request.
        QLineEdit typed;
        typed.setText(QStringLiteral("  plain  "));
        QCOMPARE(Bytes(ShownFieldValue(&typed)), QByteArray("  plain  "));
        QCOMPARE(Bytes(ShownFieldValue(&typed, true)), QByteArray("plain"));
    }

    // A combo box's current entry gives the name's own bytes, an entry of
    // the box's own words its text; in an editable box a text typed over
    // the entry is taken as typed, and the entry's shown form typed back in
    // gives the bytes again.
    void comboBoxesGiveBackTheirBytes() {
        const CZQString name(kName);
        const QString shown = ToShownQString(name);  // its form is checked in forms()
        const struct Row {
            const char* what;
            bool editable;
            int current;  // 0: the box's own words, 1: the name
            QString typed;  // empty: nothing typed
            QByteArray expected;
        } rows[] = {
            {"the name", false, 1, QString(), QByteArray(kName)},
            {"the box's own words", false, 0, QString(), QByteArray("<All>")},
            {"the name in an editable box", true, 1, QString(), QByteArray(kName)},
            {"a text typed over the name", true, 1, QStringLiteral("other"), QByteArray("other")},
            {"the name's shown form typed back", true, 1, shown, QByteArray(kName)},
            {"the shown form typed over the box's own words", true, 0, shown, shown.toUtf8()},
        };
        for (const Row& row : rows) {
            QComboBox box;
            box.setEditable(row.editable);
            box.addItem(QStringLiteral("<All>"));
            AddShownName(box, name);
            box.setCurrentIndex(row.current);
            if (!row.typed.isNull()) box.setEditText(row.typed);
            QVERIFY2(Bytes(CurrentRawName(box)) == row.expected, row.what);
        }
    }

    // A drop-down's entries go in as shown names, its selected entry current
    // whichever it is; a selection naming no entry (none, one past the last)
    // makes the first current.
    void dropDownsSelectedEntryIsCurrent() {
        const struct Row {
            uint32_t selected;
            int current;
        } rows[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 0}};
        for (const Row& row : rows) {
            CZQDropdownData entries;
            entries.AddEntry(11, CZQString("first"));
            entries.AddEntry(12, CZQString(kName));
            entries.AddEntry(13, CZQString("third"));
            entries.SetSelectedIndex(row.selected);
            QComboBox box;
            AddShownNames(&box, entries);
            QCOMPARE(box.count(), 3);
            QCOMPARE(box.currentIndex(), row.current);
            box.setCurrentIndex(1);
            QCOMPARE(Bytes(CurrentRawName(box)), QByteArray(kName));
        }
    }
};

TMOX_QTEST_CLASS(ShownNameQtTest)
#include "ShownNameQt_test.moc"
