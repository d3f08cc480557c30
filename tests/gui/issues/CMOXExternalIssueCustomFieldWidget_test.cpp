// The external issue custom field form: the control of each field type,
// editable and read-only, and the answers read back (drop-down flags, check
// boxes matched by text, UTC date-times); earlier answers restored only into
// equivalent fields with matching value ids; a second fill replacing the
// first; links of formatted text opened only for http and https; and the
// field records' equivalence and searches.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTextEdit>
#include <memory>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CVRQCalendarCtrl.h"
#include "gui/issues/CMOXExternalIssueCustomFieldWidget.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "support/qt/QtTestMain.h"

namespace {

using Field = CMOXExternalIssueCustomField;
using FieldList = CMOXExternalIssueCustomFieldList;

// Plain aggregate, so a test can write a field's values as nested braces in text, id, selected
// order. The pointers are read only while MakeField runs.
struct V {
    const char* text;
    const char* id;
    bool selected;
};

// Builds a heap field with its values in the given order. The caller holds the result until it
// goes to a list or a unique_ptr; no test deletes a field it has added to a list. An empty brace
// list gives a field with no values, which several tests rely on.
Field* MakeField(int16_t type, const char* name, const char* fieldID, std::initializer_list<V> values) {
    auto* field = new Field();
    field->m_type = type;
    field->m_name = name;
    field->m_secondText = fieldID;
    for (const V& v : values) {
        auto* value = new CMOXExternalIssueCustomFieldValue();
        value->m_text = v.text;
        value->m_secondText = v.id;
        value->m_selected = v.selected ? 1 : 0;
        field->m_values.AddCustomFieldValueToList(value);
    }
    return field;
}

// One field of every type, and one of a type no control knows.
FieldList* AllKinds() {
    // The order matters: the field at position n has type n - 1, and the tests fetch controls and
    // answers by these 1-based positions. Two Priority values are flagged on purpose, to see which
    // one a drop-down settles on.
    auto* list = new FieldList();
    list->AddCustomFieldToList(
        MakeField(0, "Priority", "p", {{"Low", "1", false}, {"High", "2", true}, {"Urgent", "3", true}}));
    list->AddCustomFieldToList(MakeField(1, "Platforms", "os", {{"Linux", "L", true}, {"Mac", "M", false}}));
    list->AddCustomFieldToList(MakeField(2, "Ticket", "t", {{"T-1", "tid", false}}));
    list->AddCustomFieldToList(MakeField(3, "Notes", "n", {{"line one\nline two", "nid", false}}));
    list->AddCustomFieldToList(MakeField(4, "Due", "d", {{"2024-05-01", "did", false}}));
    list->AddCustomFieldToList(MakeField(5, "When", "w", {{"2024-05-01T12:00:00", "wid", false}}));
    list->AddCustomFieldToList(MakeField(6, "Body", "b", {{"<p><b>bold</b> <a href=\"http://x.test/\">x</a></p>", "bid", false}}));
    list->AddCustomFieldToList(MakeField(7, "Odd", "o", {{"x", "xid", true}}));
    return list;
}

// Flattens a field's values to "text=id", with a trailing star when selected, so one comparison
// covers text, id, flag, order and count. {"High", "2", true} becomes "High=2*". A null field
// gives an empty list, so a missing answer fails the comparison instead of crashing.
QStringList Values(const Field* field) {
    QStringList out;
    // Positions run from 1 to GetCount() inclusive. The null check comes first in the condition,
    // so m_values is not touched on a null field.
    for (uint32_t i = 1; field && i <= field->m_values.GetCount(); ++i) {
        const CMOXExternalIssueCustomFieldValue* v = field->m_values.FetchCustomFieldValueAt(i);
        out << ToQString(v->m_text) + QStringLiteral("=") + ToQString(v->m_secondText) +
                   (v->m_selected ? QStringLiteral("*") : QString());
    }
    return out;
}

// Whether the control takes input.
bool Editable(QWidget* control) {
    // Drop-downs and group boxes are judged by being enabled, the text and date controls by their
    // read-only flag.
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->isEnabled();
    if (auto* group = qobject_cast<QGroupBox*>(control)) return group->isEnabled();
    if (auto* line = qobject_cast<QLineEdit*>(control)) return !line->isReadOnly();
    // Also covers the QTextBrowser of formatted text, which derives from QTextEdit. Qt makes a
    // browser read-only by default, so an editable form has to turn that off to pass.
    if (auto* edit = qobject_cast<QTextEdit*>(control)) return !edit->isReadOnly();
    if (auto* picker = qobject_cast<CVRQCalendarCtrl*>(control)) return !picker->edit().isReadOnly();
    if (auto* edit = qobject_cast<QDateTimeEdit*>(control)) return !edit->isReadOnly();
    return false;
}

}  // namespace

// Records the URLs handed to the desktop services.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    // URLs in the order they arrived, in QUrl's normalized string form.
    QStringList opened;

public slots:
    // Called by name through the desktop services, so the name must stay equal to the "open" given
    // to setUrlHandler.
    void open(const QUrl& url) { opened << url.toString(); }
};

// QtTest runs each private slot as a test of its own; every one builds its own widgets and lists,
// so they don't depend on their order.
class CMOXExternalIssueCustomFieldWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void fieldKindsEditableAndReadOnly() {
        for (const bool readOnly : {false, true}) {
            CMOXExternalIssueCustomFieldWidget widget;
            // A new list goes in on each pass, because the form keeps the one it is given.
            widget.PopulateWidget(AllKinds(), readOnly);
            QVERIFY(widget.IsReadOnly() == readOnly);
            const char* kinds[] = {"QComboBox", "QGroupBox", "QLineEdit", "QTextEdit",
                                   "CVRQCalendarCtrl", "CVRQDateTimeEdit", "QTextBrowser"};
            // Control positions start at 1 and the array at 0, hence kinds[i - 1]. The class name
            // doubles as the failure message.
            for (uint32_t i = 1; i <= 7; ++i) {
                QWidget* control = widget.ControlAt(i);
                QVERIFY2(control && control->inherits(kinds[i - 1]), kinds[i - 1]);
                QVERIFY2(Editable(control) == !readOnly, kinds[i - 1]);
            }
            // Type 7 gets no control, yet the field keeps its place: the answers below still hold
            // eight fields.
            QVERIFY(!widget.ControlAt(8));
            auto* combo = qobject_cast<QComboBox*>(widget.ControlAt(1));
            // High and Urgent are both flagged; the later one becomes the current entry.
            QCOMPARE(combo->currentText(), QStringLiteral("Urgent"));
            if (readOnly) {
                // A read-only drop-down is disabled, and its active background must match the
                // disabled one too. Click focus keeps it out of the Tab order.
                QCOMPARE(combo->palette().color(QPalette::Active, QPalette::Base),
                         combo->palette().color(QPalette::Disabled, QPalette::Base));
                QCOMPARE(combo->focusPolicy(), Qt::ClickFocus);
            }
            auto* when = qobject_cast<QDateTimeEdit*>(widget.ControlAt(6));
            // The stored text names no zone and is taken as UTC. At UTC+2 the expected value is
            // 14:00 local time; QDateTime compares instants, so the check holds in any zone.
            QCOMPARE(when->dateTime(), QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC).toLocalTime());

            // The answers are a new list that the caller must free, separate from the one the form
            // holds.
            std::unique_ptr<FieldList> answers(widget.GetCustomFieldList());
            QCOMPARE(answers->GetCount(), 8u);
            // A drop-down answers all its entries but flags only the current one, so High loses
            // the flag it came with.
            QCOMPARE(Values(answers->FetchCustomFieldAt(1)), (QStringList{"Low=1", "High=2", "Urgent=3*"}));
            QCOMPARE(Values(answers->FetchCustomFieldAt(2)), (QStringList{"Linux=L*", "Mac=M"}));
            QCOMPARE(Values(answers->FetchCustomFieldAt(3)), QStringList{"T-1=tid"});
            QCOMPARE(Values(answers->FetchCustomFieldAt(4)), QStringList{"line one\nline two=nid"});
            QCOMPARE(Values(answers->FetchCustomFieldAt(5)), QStringList{"2024-05-01=did"});
            const CMOXExternalIssueCustomFieldValue* instant = answers->FetchCustomFieldAt(6)->m_values.FetchCustomFieldValueAt(1);
            // The answer must carry its zone. A bare 12:00 would be parsed as local time and, at
            // UTC+2, turn into 10:00 UTC and fail the next check.
            QDateTime back = QDateTime::fromString(ToQString(instant->m_text), Qt::ISODate);
            QCOMPARE(back.toUTC(), QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC));
            // Only the word is looked for, so the test doesn't depend on how the markup is written
            // back.
            QVERIFY(ToQString(answers->FetchCustomFieldAt(7)->m_values.FetchCustomFieldValueAt(1)->m_text)
                        .contains(QStringLiteral("bold")));
            const Field* odd = answers->FetchCustomFieldAt(8);
            QCOMPARE(odd->m_type, int16_t(7));
            QCOMPARE(ToQString(odd->m_name), QStringLiteral("Odd"));
            // With no control to read, the field answers with its type and name but without the
            // value "x" it was defined with.
            QCOMPARE(odd->m_values.GetCount(), 0u);
        }
    }

    // A drop-down whose values carry no selected flag has no current entry,
    // and reads back one value per entry, none flagged; a changed choice
    // reads back flagged alone. A check box whose text no value has any
    // more gives nothing.
    void dropdownAndCheckBoxAnswers() {
        CMOXExternalIssueCustomFieldWidget widget;
        auto* list = new FieldList();
        list->AddCustomFieldToList(MakeField(0, "Team", "team", {{"Core", "c", false}, {"Web", "w", false}}));
        list->AddCustomFieldToList(MakeField(1, "Areas", "a", {{"UI", "u", false}, {"DB", "d", true}}));
        list->AddCustomFieldToList(MakeField(2, "Empty", "e", {}));
        widget.PopulateWidget(list, false);
        auto* combo = qobject_cast<QComboBox*>(widget.ControlAt(1));
        QCOMPARE(combo->currentIndex(), -1);
        std::unique_ptr<FieldList> answers(widget.GetCustomFieldList());
        QCOMPARE(Values(answers->FetchCustomFieldAt(1)), (QStringList{"Core=c", "Web=w"}));
        // A text field defined without values still answers one value, with empty text and empty
        // id.
        QCOMPARE(Values(answers->FetchCustomFieldAt(3)), QStringList{"="});
        combo->setCurrentIndex(1);
        const QList<QCheckBox*> boxes = widget.ControlAt(2)->findChildren<QCheckBox*>();
        boxes.at(0)->setChecked(true);
        // The box stays checked, but "Storage" matches no value of the field, so DB drops out of
        // the answer below altogether instead of coming back unflagged.
        boxes.at(1)->setText(QStringLiteral("Storage"));
        answers.reset(widget.GetCustomFieldList());
        QCOMPARE(Values(answers->FetchCustomFieldAt(1)), (QStringList{"Core=c", "Web=w*"}));
        QCOMPARE(Values(answers->FetchCustomFieldAt(2)), QStringList{"UI=u*"});
    }

    // Saved answers go back only into the equivalent field (type, name and
    // field id); a text answer only when its value id is the definition's.
    void restoreOnlyIntoEquivalentFields() {
        struct Row {
            const char* what;
            Field* saved;
            QStringList expected;  // the read-back values of the one field
        };
        // Makes a new definition for each row. Its text is empty and its id is "tid", so "=tid"
        // read back means that nothing was restored.
        const auto definitions = [] {
            auto* list = new FieldList();
            list->AddCustomFieldToList(MakeField(2, "Ticket", "t", {{"", "tid", false}}));
            return list;
        };
        // The first row matches the definition fully; each later one differs from it in a single
        // respect, so a failure points to the one condition that broke.
        const Row rows[] = {
            {"same value id", MakeField(2, "Ticket", "t", {{"T-9", "tid", false}}), {"T-9=tid"}},
            {"other value id", MakeField(2, "Ticket", "t", {{"T-9", "old", false}}), {"=tid"}},
            {"other field id", MakeField(2, "Ticket", "t2", {{"T-9", "tid", false}}), {"=tid"}},
            {"other name case", MakeField(2, "ticket", "t", {{"T-9", "tid", false}}), {"=tid"}},
            {"other type", MakeField(3, "Ticket", "t", {{"T-9", "tid", false}}), {"=tid"}},
            {"no saved value", MakeField(2, "Ticket", "t", {}), {"=tid"}},
        };
        for (const Row& row : rows) {
            CMOXExternalIssueCustomFieldWidget widget;
            widget.PopulateWidget(definitions(), false);
            // Passed by address and kept on the stack: restoring reads the saved list and doesn't
            // take it over, unlike PopulateWidget.
            FieldList saved;
            saved.AddCustomFieldToList(row.saved);
            widget.RestoreWidgetValues(&saved);
            std::unique_ptr<FieldList> answers(widget.GetCustomFieldList());
            QVERIFY2(Values(answers->FetchCustomFieldAt(1)) == row.expected, row.what);
        }
        // A definition without values keeps its control empty.
        CMOXExternalIssueCustomFieldWidget bare;
        auto* none = new FieldList();
        none->AddCustomFieldToList(MakeField(2, "Ticket", "t", {}));
        bare.PopulateWidget(none, false);
        FieldList saved;
        // The saved id is empty, and so is the id such a field answers with. Two empty ids must
        // not count as a match, or "T-9" would show up in the control.
        saved.AddCustomFieldToList(MakeField(2, "Ticket", "t", {{"T-9", "", false}}));
        bare.RestoreWidgetValues(&saved);
        QCOMPARE(qobject_cast<QLineEdit*>(bare.ControlAt(1))->text(), QString());

        // Drop-downs by value id and text; check boxes by text.
        CMOXExternalIssueCustomFieldWidget choices;
        auto* list = new FieldList();
        list->AddCustomFieldToList(MakeField(0, "Team", "team", {{"Core", "c", true}, {"Web", "w", false}}));
        list->AddCustomFieldToList(MakeField(1, "Areas", "a", {{"UI", "u", false}, {"DB", "d", true}}));
        choices.PopulateWidget(list, false);
        FieldList earlier;
        earlier.AddCustomFieldToList(MakeField(0, "Team", "team", {{"Web", "w", true}}));
        // The saved id "x" is not the definition's "u", yet UI gets checked, since boxes go by
        // text alone. DB is not among the saved values and keeps its check.
        earlier.AddCustomFieldToList(MakeField(1, "Areas", "a", {{"UI", "x", true}}));
        choices.RestoreWidgetValues(&earlier);
        std::unique_ptr<FieldList> answers(choices.GetCustomFieldList());
        QCOMPARE(Values(answers->FetchCustomFieldAt(1)), (QStringList{"Core=c", "Web=w*"}));
        QCOMPARE(Values(answers->FetchCustomFieldAt(2)), (QStringList{"UI=u*", "DB=d*"}));
        // A choice no entry has (same text, other id) keeps the selection.
        FieldList stale;
        // Restores a second time into the same form, where Web is now current. Matching by text
        // alone would move the choice back to Core.
        stale.AddCustomFieldToList(MakeField(0, "Team", "team", {{"Core", "zz", true}}));
        choices.RestoreWidgetValues(&stale);
        QCOMPARE(qobject_cast<QComboBox*>(choices.ControlAt(1))->currentText(), QStringLiteral("Web"));
    }

    void secondFillReplacesTheFirst() {
        CMOXExternalIssueCustomFieldWidget widget;
        widget.PopulateWidget(AllKinds(), false);
        // QPointer turns null when the widget is destroyed. It is tested straight after the second
        // fill, with no event loop run in the test, so a deletion left to deleteLater would fail.
        QPointer<QWidget> first = widget.ControlAt(1);
        auto* second = new FieldList();
        second->AddCustomFieldToList(MakeField(2, "Only", "o", {{"x", "", false}}));
        widget.PopulateWidget(second, true);
        QVERIFY(first.isNull());
        // The form holds the very list it was given, not a copy.
        QCOMPARE(widget.Fields(), second);
        // The second list has one field, so a single label shows that none of the first form's
        // labels were left behind.
        QCOMPARE(widget.widget()->findChildren<QLabel*>().size(), 1);
        std::unique_ptr<FieldList> answers(widget.GetCustomFieldList());
        QCOMPARE(answers->GetCount(), 1u);
        widget.ClearWidget();
        // The second call finds the form already empty and must do nothing.
        widget.ClearWidget();
        QVERIFY(!widget.Fields());
        QVERIFY(!widget.widget());
    }

    // Formatted text from outside opens only web links.
    void linksOpenOnlyForTheWebSchemes() {
        struct Row {
            const char* url;
            bool opens;
        };
        const Row rows[] = {{"http://x.test/a", true},   {"https://x.test/a", true}, {"HTTPS://x.test/", true},
                            {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
                            {"tmox://server/Main", false}, {"mailto:a@x.test", false}, {"relative/page", false}};
        UrlRecorder recorder;
        // The refused schemes get the recorder as well: a link opened wrongly then shows up in its
        // list instead of starting a program on the test machine.
        for (const char* scheme : {"http", "https", "file", "javascript", "tmox", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &recorder, "open");
        CMOXExternalIssueCustomFieldWidget widget;
        auto* list = new FieldList();
        list->AddCustomFieldToList(MakeField(6, "Body", "b", {{"<a href=\"file:///x\">x</a>", "", false}}));
        widget.PopulateWidget(list, true);
        auto* browser = qobject_cast<QTextBrowser*>(widget.ControlAt(1));
        // With both properties off the browser neither loads a link itself nor passes it on, which
        // leaves the form's own handling of anchorClicked as the only way out.
        QVERIFY(browser && !browser->openLinks() && !browser->openExternalLinks());
        QStringList expected;
        for (const Row& row : rows) {
            QVERIFY2(CMOXExternalIssueCustomFieldWidget::IsOpenableLink(QUrl(QLatin1String(row.url))) == row.opens,
                     row.url);
            // Emitting the signal stands for a click and runs what the form connected to it, so
            // the real path is tested besides IsOpenableLink.
            emit browser->anchorClicked(QUrl(QLatin1String(row.url)));
            if (row.opens) expected << QUrl(QLatin1String(row.url)).toString();
        }
        // Compares the whole list in order: the three web links must be there and nothing else.
        QCOMPARE(recorder.opened, expected);
        // Handlers are registered for the whole process, so they are taken off again before the
        // recorder goes out of scope.
        for (const char* scheme : {"http", "https", "file", "javascript", "tmox", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    // Fields are the same field by type, name and field id (exactly); the
    // values take no part. The name search looks at names only.
    void equivalenceAndSearches() {
        std::unique_ptr<Field> base(MakeField(2, "Ticket", "t", {{"a", "1", false}}));
        struct Row {
            const char* what;
            // These fields go into no list, so each row owns and frees its own.
            std::unique_ptr<Field> other;
            bool equivalent;
        };
        Row rows[] = {
            {"other values", std::unique_ptr<Field>(MakeField(2, "Ticket", "t", {{"b", "2", true}})), true},
            {"other field id", std::unique_ptr<Field>(MakeField(2, "Ticket", "u", {})), false},
            {"other case", std::unique_ptr<Field>(MakeField(2, "TICKET", "t", {})), false},
            {"other type", std::unique_ptr<Field>(MakeField(3, "Ticket", "t", {})), false},
        };
        FieldList list;
        QVERIFY(!list.SearchForEquivalentCustomField(*base));
        // Same name as the next field but another type. The equivalence search has to pass over
        // it, while the name search stops at it.
        list.AddCustomFieldToList(MakeField(3, "Ticket", "t", {}));
        list.AddCustomFieldToList(MakeField(2, "Ticket", "t", {{"z", "9", false}}));
        for (const Row& row : rows) {
            QVERIFY2(base->IsEquivalent(*row.other) == row.equivalent, row.what);
            // Asked from both sides, since the relation must be symmetric.
            QVERIFY2(row.other->IsEquivalent(*base) == row.equivalent, row.what);
        }
        QCOMPARE(list.SearchForEquivalentCustomField(*base), list.FetchCustomFieldAt(2));
        QCOMPARE(list.LinearSearchByValue(CZQString("Ticket")), list.FetchCustomFieldAt(1));
        // "z" is the text of a value in the second field. Despite the method's name, values are
        // not searched.
        QVERIFY(!list.LinearSearchByValue(CZQString("z")));
        std::unique_ptr<FieldList> copy(list.Clone());
        QCOMPARE(copy->GetCount(), 2u);
        QCOMPARE(Values(copy->FetchCustomFieldAt(2)), QStringList{"z=9"});
        // The clone holds fields of its own, so changing or freeing one list leaves the other
        // alone.
        QVERIFY(copy->FetchCustomFieldAt(2) != list.FetchCustomFieldAt(2));
    }

    // A field name and values from the tracker holding a right-to-left
    // override and a line feed show escaped, and the answers name the
    // values' own bytes: the drop-down's choice and the check box found by
    // the text it shows.
    void oddNamesShowEscapedAndAnswerTheirBytes() {
        // The bytes E2 80 AE are U+202E, the right-to-left override, in UTF-8. The literal is
        // split because a hex escape swallows every hex digit that follows it.
        const char kLow[] = "Lo\xE2\x80\xAE" "w\n";
        const char kArea[] = "U\xE2\x80\xAE" "I\n";
        CMOXExternalIssueCustomFieldWidget widget;
        auto* list = new FieldList();
        list->AddCustomFieldToList(MakeField(0, "Pri\xE2\x80\xAE" "ority\n", "p", {{kLow, "1", true}}));
        list->AddCustomFieldToList(MakeField(1, "Areas", "a", {{kArea, "u", false}}));
        list->AddCustomFieldToList(MakeField(2, "Ticket", "t", {{kLow, "tid", false}}));
        list->AddCustomFieldToList(MakeField(3, "Notes", "n", {{"one\xE2\x80\xAE\ntwo\x1B", "nid", false}}));
        widget.PopulateWidget(list, false);
        QStringList labels;
        for (const QLabel* label : widget.widget()->findChildren<QLabel*>()) labels << label->text();
        QVERIFY2(labels.contains(QStringLiteral("Pri\\u{202E}ority\\x0A")), qPrintable(labels.join('|')));
        QCOMPARE(qobject_cast<QComboBox*>(widget.ControlAt(1))->currentText(), QStringLiteral("Lo\\u{202E}w\\x0A"));
        const QList<QCheckBox*> boxes = widget.ControlAt(2)->findChildren<QCheckBox*>();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.at(0)->text(), QStringLiteral("U\\u{202E}I\\x0A"));
        // The box shows the escaped text while the value holds raw bytes. Matching has to compare
        // escaped forms; held against the raw text, the value would be lost from the answer.
        boxes.at(0)->setChecked(true);
        std::unique_ptr<FieldList> answers(widget.GetCustomFieldList());
        QCOMPARE(Values(answers->FetchCustomFieldAt(1)), QStringList{QString::fromUtf8(kLow) + "=1*"});
        QCOMPARE(Values(answers->FetchCustomFieldAt(2)), QStringList{QString::fromUtf8(kArea) + "=u*"});
        // The text fields show the texts as they are and, left so, answer their bytes.
        QCOMPARE(qobject_cast<QLineEdit*>(widget.ControlAt(3))->text(), QStringLiteral("Lo\\u{202E}w\\x0A"));
        // A multi-line field keeps the line feed as a real break and escapes only the override and
        // the escape character; the single-line field above shows its line feed as \x0A.
        QCOMPARE(qobject_cast<QTextEdit*>(widget.ControlAt(4))->toPlainText(),
                 QStringLiteral("one\\u{202E}\ntwo\\x1B"));
        // Reading back the displayed text would answer a literal backslash sequence. An untouched
        // field must return the original bytes instead.
        QCOMPARE(Values(answers->FetchCustomFieldAt(3)), QStringList{QString::fromUtf8(kLow) + "=tid"});
        QCOMPARE(Values(answers->FetchCustomFieldAt(4)), QStringList{QString::fromUtf8("one\xE2\x80\xAE\ntwo\x1B") + "=nid"});
    }
};

// The .moc include below is needed because the Q_OBJECT classes are defined in a .cpp, not in a
// header.
TMOX_QTEST_CLASS(CMOXExternalIssueCustomFieldWidgetTest)
#include "CMOXExternalIssueCustomFieldWidget_test.moc"
