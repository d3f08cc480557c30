// The bulk custom field change dialog: the options each field type offers
// and what choosing them does to the editor, the values a row gives (text
// lengths in bytes at the limit and past it, numbers in range, floats
// rounded in the locale's decimal sign, Replace with its search text), and,
// through the devserver, one request for many files in literal bytes, a
// repository alone, nothing sent without a change, and a refusal.
#include "gui/operations/CMOXBulkCustomFieldChangeDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QtTest>
#include <deque>
#include <memory>
#include <string>

#include "foundation/datetime/CVRDateTime.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQCalendarCtrl.h"
#include "gui/operations/CMOXBulkCustomFieldValuesPane.h"
#include "protocol/CMOXRequestChangeCustomFieldDefinition.h"
#include "records/CMOXBulkCustomFieldValue.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXUserDetail.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;
using Dlg = CMOXBulkCustomFieldChangeDlg;

// Sets the record ID and hands the same pointer back in its concrete type, so a new field can be
// numbered inside the call that adds it, and Definitions can still call methods on the one it
// keeps as gone.
template <class T>
T* Named(T* field, uint32_t id) {
    field->SetDBRecordID(id);
    return field;
}

// Definitions 1 to 9 of every type; 4 is marked for deletion.
CMOXCustomFieldList* Definitions() {
    // IDs must run from 1 in the order of adding, with no gaps: Control turns an ID into a row
    // index by subtracting 1.
    auto* list = new CMOXCustomFieldList();
    // The default is 8 bytes long although the limit is 5. optionEffects expects the whole
    // "untitled" in the edit, so showing a default does not cut it to the limit.
    list->AddCustomField(Named(new CMOXCustomTextField("Title", "TITLE", 1, "untitled", 5), 1));
    list->AddCustomField(Named(new CMOXCustomIntField("Size", "SIZE", 2, 7, 1, 100, false), 2));
    list->AddCustomField(Named(new CMOXCustomFloatField("Ratio", "RATIO", 3, 0.5, -10, 10, false), 3));
    auto* gone = Named(new CMOXCustomTextField("Gone", "GONE", 4, "", 10), 4);
    // The definition stays in the list, so its slot, index 3, is kept as a null row control.
    gone->SetMarkedForDeletion(true);
    list->AddCustomField(gone);
    CZQStringList items;
    items.AddStringToList("red");
    items.AddStringToList("blue");
    // "green" is deliberately not among the items, which gives optionEffects a default that the
    // combo box cannot select.
    list->AddCustomField(Named(new CMOXCustomListField("Colour", "COLOUR", items, 5, "green"), 5));
    list->AddCustomField(Named(new CMOXCustomMOXUserField("Owner", "OWNER", 6, "zed"), 6));
    list->AddCustomField(new CMOXCustomDateTimeField(7, false, "Due"));
    list->AddCustomField(new CMOXCustomDateTimeField(8, true, "Seen"));
    list->AddCustomField(Named(new CMOXCustomCheckBoxField("Done", "DONE", 9, false), 9));
    return list;
}

// ann and carl active, zed (the owner field's default) and bob not.
CMOXUserDetailList* Users() {
    // The names are added out of alphabetical order, so the combo texts expected in optionEffects,
    // "ann" before "carl", also show that the editor sorts them.
    auto* users = new CMOXUserDetailList();
    const struct {
        const char* name;
        bool active;
    } rows[] = {{"carl", true}, {"zed", false}, {"ann", true}, {"bob", false}};
    uint32_t id = 10;
    for (const auto& row : rows) {
        auto* user = new CMOXUserDetail();
        user->SetDBRecordID(id++);
        user->m_userName = row.name;
        user->m_active = row.active;
        users->AddMOXUserDetailToList(user);
    }
    return users;
}

// A document whose cache holds the definitions and users (not logged in).
struct CachedDoc {
    // The body runs after both members are built, so doc can be used here although it is declared
    // below. Tests declare the CachedDoc before the pane, because the pane is given pointers to
    // doc and files and must be destroyed first.
    CachedDoc() {
        doc.ClientCache()->SetCustomFieldCache(Definitions(), tmoxqtest::CacheStamp(100));
        doc.ClientCache()->SetUserSummaryListCache(Users(), tmoxqtest::CacheStamp(100));
    }
    CMOXClientDoc doc;
    CMOXFileList files;
};

// Definition 1 is at index 0 and definition 9 at index 8. The result is null for a definition
// marked for deletion, and also for an ID past the end, since value() gives a default there.
CMOXBulkCustomFieldControl* Control(CMOXBulkCustomFieldValuesPane& pane, uint32_t definition) {
    return qobject_cast<CMOXBulkCustomFieldControl*>(pane.GetRowControls().value(int(definition) - 1));
}

// The row's combo box: the control's neighbour in the pane's grid.
CMOXBulkCustomFieldComboBox* ComboOf(CMOXBulkCustomFieldValuesPane& pane, CMOXBulkCustomFieldControl* control) {
    // Finds the grid item that holds the control, reads its row, and takes the widget in column 1
    // of that row. Gives null if the pane has no grid layout or the control is not in it.
    auto* grid = qobject_cast<QGridLayout*>(pane.layout());
    for (int i = 0; grid && i < grid->count(); ++i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        if (grid->itemAt(i)->widget() != control) continue;
        return qobject_cast<CMOXBulkCustomFieldComboBox*>(grid->itemAtPosition(row, 1)->widget());
    }
    return nullptr;
}

// Chooses the option as the user does.
void Choose(CMOXBulkCustomFieldValuesPane& pane, uint32_t definition, int option) {
    CMOXBulkCustomFieldControl* control = Control(pane, definition);
    CMOXBulkCustomFieldComboBox* combo = ComboOf(pane, control);
    // Looked up by the option's number, not its position: Replace is number 8 but stands at index
    // 5 of a text row. An option the row does not offer gives -1, which leaves the combo box with
    // no selection.
    const int index = combo->findData(option);
    combo->setCurrentIndex(index);
    // Qt emits activated only when the user picks an item, not from setCurrentIndex, so it is
    // emitted by hand. The index is set first so that a slot reading the combo box sees the new
    // choice.
    emit combo->activated(index);
}

// A null combo box gives an empty list, so a failed lookup or cast shows up as a failed comparison
// and not as a crash.
QStringList ItemTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; combo && i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
}

// Null for a row whose editor is not a line edit, such as a list, user or date row; callers use it
// on text, integer and float rows only.
QLineEdit* EditOf(CMOXBulkCustomFieldControl* control) { return qobject_cast<QLineEdit*>(control->GetEditor()); }

// The value a row gives with the boxes answered by the steps; the texts
// shown go to shown.
std::unique_ptr<CMOXBulkCustomFieldValue> ValueOf(CMOXBulkCustomFieldControl* control, bool& error,
                                                  std::deque<tmoxqtest::Step> steps, QStringList& shown) {
    // The value is fetched inside Run because GetFieldValue may open message boxes, which block
    // until a step answers them. The raw pointer it returns is owned here from then on.
    std::unique_ptr<CMOXBulkCustomFieldValue> value;
    Driver driver(std::move(steps));
    shown = driver.Run([&] { value.reset(control->GetFieldValue(error)); });
    return value;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class CMOXBulkCustomFieldChangeDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and each data row. The default locale is global to the process, so
    // without this the German locale of floatRounding would still be set for the tests after it.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Each type offers its options in order; a definition marked for
    // deletion gets no row and the rows below keep their own fields.
    void optionsPerFieldType() {
        CachedDoc c;
        CMOXBulkCustomFieldValuesPane pane(&c.doc, &c.files, nullptr);
        // Nine entries for eight visible rows: the null one at index 3 is counted.
        QCOMPARE(pane.GetRowControls().size(), 9);
        QVERIFY(!pane.GetRowControls().at(3));
        const QStringList three{"<Do not change>", "Set to value", "Set to default"};
        const struct {
            uint32_t definition;
            QStringList options;
        } rows[] = {
            {1, {"<Do not change>", "Set to value", "Set to default", "Prepend", "Append", "Replace"}},
            {2, three},
            {3, three},
            {5, three},
            {6, three},
            {7, three + QStringList{"Set to current date"}},
            {8, three + QStringList{"Set to current date/time"}},
            {9, {"<Do not change>", "Set checked", "Set unchecked", "Set to default"}},
        };
        for (const auto& row : rows) {
            CMOXBulkCustomFieldControl* control = Control(pane, row.definition);
            QVERIFY(control);
            QCOMPARE(ItemTexts(ComboOf(pane, control)), row.options);
            // Every row starts unchanged and disabled.
            QVERIFY(!control->isEnabled());
        }
        // A check box field has no editor, because its options already name the value: "Set
        // checked" or "Set unchecked".
        QVERIFY(!Control(pane, 9)->GetEditor());
        // The numbers stored with the six text options, in the order shown. They are not the
        // positions: "Prepend" is at index 3 but carries 6. rowValues passes these numbers as its
        // option column.
        const int numbers[] = {0, 1, 2, 6, 7, 8};
        CMOXBulkCustomFieldComboBox* text = ComboOf(pane, Control(pane, 1));
        for (int i = 0; i < 6; ++i) QCOMPARE(text->itemData(i).toInt(), numbers[i]);
        // Built with null arguments, the combo box offers nothing.
        CMOXBulkCustomFieldComboBox empty(nullptr, nullptr);
        QCOMPARE(empty.count(), 0);
    }

    // What choosing an option does to the row's editor.
    void optionEffects() {
        CachedDoc c;
        CMOXBulkCustomFieldValuesPane pane(&c.doc, &c.files, nullptr);
        // Text: Replace shows the search edit and "with"; the default is
        // shown while Set to default is chosen, and cleared after.
        CMOXBulkCustomFieldControl* text = Control(pane, 1);
        Choose(pane, 1, kMOXBulkChangeReplace);
        // isHidden is used because the pane is never shown: isVisible would be false for every
        // widget in it, while isHidden tells whether this one was itself hidden.
        QVERIFY(text->isEnabled() && !text->GetSearchEdit()->isHidden());
        Choose(pane, 1, kMOXBulkChangeSetDefault);
        QVERIFY(!text->isEnabled() && text->GetSearchEdit()->isHidden());
        QCOMPARE(EditOf(text)->text(), QStringLiteral("untitled"));
        // Leaving Set to default must empty the edit, or the default would look like a value the
        // user had typed.
        Choose(pane, 1, kMOXBulkChangeSetValue);
        QCOMPARE(EditOf(text)->text(), QString());
        // Integer: a typed number goes when Set to default is left.
        CMOXBulkCustomFieldControl* size = Control(pane, 2);
        QCOMPARE(EditOf(size)->toolTip(), QStringLiteral("Must be between 1 and 100."));
        // The edit goes from "42" to "7" to empty: the default overwrites the typed number, and
        // leaving the default does not bring it back.
        Choose(pane, 2, kMOXBulkChangeSetValue);
        EditOf(size)->setText("42");
        Choose(pane, 2, kMOXBulkChangeSetDefault);
        QCOMPARE(EditOf(size)->text(), QStringLiteral("7"));
        Choose(pane, 2, kMOXBulkChangeNone);
        QCOMPARE(EditOf(size)->text(), QString());
        // List: a default not among the values selects the empty item.
        auto* colour = qobject_cast<QComboBox*>(Control(pane, 5)->GetEditor());
        QCOMPARE(ItemTexts(colour), (QStringList{"", "red", "blue"}));
        // Starts on "blue" so that the move to index 0 is really caused by choosing Set to
        // default.
        colour->setCurrentIndex(2);
        Choose(pane, 5, kMOXBulkChangeSetDefault);
        QCOMPARE(colour->currentIndex(), 0);
        // User: active users only, but the inactive default alone with Set
        // to default.
        auto* owner = qobject_cast<QComboBox*>(Control(pane, 6)->GetEditor());
        QCOMPARE(ItemTexts(owner), (QStringList{"", "ann", "carl"}));
        Choose(pane, 6, kMOXBulkChangeSetDefault);
        // With Set to default the empty item is gone and the inactive "zed" is added, so the combo
        // box can show the default. Going back to Set to value takes "zed" out again, so it cannot
        // be picked as a value.
        QCOMPARE(ItemTexts(owner), (QStringList{"ann", "carl", "zed"}));
        QCOMPARE(owner->currentText(), QStringLiteral("zed"));
        Choose(pane, 6, kMOXBulkChangeSetValue);
        QCOMPARE(ItemTexts(owner), (QStringList{"", "ann", "carl"}));
        // Date without a default rule: unchecked, checked again by Set to
        // value.
        auto* due = qobject_cast<CVRQCalendarCtrl*>(Control(pane, 7)->GetEditor());
        // Checked first, so that the unchecking by Set to default can be seen.
        due->setChecked(true);
        Choose(pane, 7, kMOXBulkChangeSetDefault);
        QVERIFY(!due->isChecked());
        Choose(pane, 7, kMOXBulkChangeSetValue);
        QVERIFY(due->isChecked() && Control(pane, 7)->isEnabled());
        Choose(pane, 7, kMOXBulkChangeSetCurrentDateTime);
        // The date stays checked but the row is disabled, since with this option there is nothing
        // for the user to enter.
        QVERIFY(due->isChecked() && !Control(pane, 7)->isEnabled());
    }

    // The value one row gives: text lengths in bytes, Replace, numbers at
    // their limits, and the messages of refused values.
    void rowValues_data() {
        // The column is uint, so the rows write 1u, 2u and 3u: Qt Test requires the type of each
        // datum to match its column exactly.
        QTest::addColumn<uint>("definition");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("message");  // empty: accepted
        QTest::addColumn<QString>("data");     // the value's datum as text; "-": none
        const QString tooLong =
            "The text value you have entered for the Title field is longer than the specified maximum length.";
        QTest::newRow("text at the limit") << 1u << 1 << "abcde"
                                           << "" << ""
                                           << "abcde";
        QTest::newRow("text one past the limit") << 1u << 1 << "abcdef"
                                                 << "" << tooLong << "";
        // The letters a and z take one byte each and the two accented letters two each: 1 + 2 + 2
        // + 1 = 6 bytes, over the limit of 5, though the text has only 4 characters.
        QTest::newRow("text of 4 characters in 6 bytes") << 1u << 1 << QString::fromUtf8("a\xc3\xa9\xc3\xa9z")
                                                         << "" << tooLong << "";
        // An empty entry is accepted but gives no datum, written as "-". The "" in the data column
        // of a refused row is never compared.
        QTest::newRow("empty text: no datum") << 1u << 1 << ""
                                              << "" << ""
                                              << "-";
        QTest::newRow("append") << 1u << 7 << "x"
                                << "" << ""
                                << "x";
        QTest::newRow("replace a with b") << 1u << 8 << "b"
                                          << "a"
                                          << ""
                                          << "b";
        // An empty replacement is allowed and means that the search text is removed: the value
        // keeps "a" as its find text and has no datum. Only the search text must not be blank.
        QTest::newRow("replace a with nothing") << 1u << 8 << ""
                                                << "a"
                                                << ""
                                                << "-";
        QTest::newRow("replace with a blank search")
            << 1u << 8 << "b"
            << "" << "The text value being replaced for the Title field must not be blank." << "";
        // The limits belong to the range: 100 is taken and 101 refused, and at the other end 0 is
        // refused because the minimum is 1.
        QTest::newRow("integer at the maximum") << 2u << 1 << "100"
                                                << "" << ""
                                                << "100";
        QTest::newRow("integer one past the maximum")
            << 2u << 1 << "101"
            << "" << "Value is greater than the maximum of 100." << "";
        QTest::newRow("integer one below the minimum") << 2u << 1 << "0"
                                                       << "" << "Value is less than the minimum of 1." << "";
        QTest::newRow("float at the maximum") << 3u << 1 << "10"
                                              << "" << ""
                                              << "10";
        QTest::newRow("set to default: no datum") << 2u << 2 << ""
                                                  << "" << ""
                                                  << "-";
    }
    void rowValues() {
        QFETCH(uint, definition);
        QFETCH(int, option);
        QFETCH(QString, entered);
        QFETCH(QString, search);
        QFETCH(QString, message);
        QFETCH(QString, data);
        CachedDoc c;
        CMOXBulkCustomFieldValuesPane pane(&c.doc, &c.files, nullptr);
        CMOXBulkCustomFieldControl* control = Control(pane, definition);
        Choose(pane, definition, option);
        // With Set to default the edit is left as the pane filled it, showing "7". The expected
        // "-" then proves that a default on display is not passed on as a datum.
        if (option != kMOXBulkChangeSetDefault) EditOf(control)->setText(entered);
        // Only a row that has a search edit is given the search text.
        if (control->GetSearchEdit()) control->GetSearchEdit()->setText(search);
        bool error = false;
        QStringList shown;
        std::unique_ptr<CMOXBulkCustomFieldValue> value = ValueOf(control, error, {}, shown);
        if (!message.isEmpty()) {
            // A refusal has two signs that must agree: the error flag is set and no value is
            // returned. The test returns after this because the checks below dereference the
            // value.
            QVERIFY(error && !value);
            QCOMPARE(shown, QStringList{message});
            return;
        }
        QVERIFY(!error && value && shown.isEmpty());
        QCOMPARE(value->GetBulkChangeOption(), option);
        QCOMPARE(value->GetFieldID(), uint32_t(definition));
        // Checked for every accepted row, so it also proves that options other than Replace carry
        // an empty find text.
        QCOMPARE(QString::fromUtf8(value->GetFindText().GetSafeStringPtr()), search);
        QString datum = value->HasDatum() ? QString::fromUtf8(GetFieldValueAsCZQString(*value).GetSafeStringPtr())
                                          : QStringLiteral("-");
        QCOMPARE(datum, data);
    }

    // A float that its stored form would change is offered to be rounded,
    // in the locale's decimal sign; Cancel keeps the entry and refuses.
    void floatRounding_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("question");  // empty: none asked
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("edit");  // the edit's text afterwards
        QTest::addColumn<double>("number");  // NaN: refused
        const QString ask = "The float value value needs to be rounded and will be modified from %1 to %2.";
        // 1,50 and 1,5 are the same number, yet the question is asked, because the text would
        // change when written back. 2,25 comes back as typed, so that row expects no question.
        QTest::newRow("comma: 1,50 rounded") << "de_DE" << "1,50" << ask.arg("1,50", "1,5") << "OK"
                                             << "1,5" << 1.5;
        QTest::newRow("comma: 2,25 taken") << "de_DE" << "2,25" << "" << "" << "2,25" << 2.25;
        QTest::newRow("point: 2.7182818 rounded") << "en_US" << "2.7182818" << ask.arg("2.7182818", "2.718282")
                                                  << "OK" << "2.718282" << 2.718282;
        QTest::newRow("point: Cancel keeps the entry") << "en_US" << "2.7182818"
                                                       << ask.arg("2.7182818", "2.718282") << "Cancel"
                                                       << "2.7182818" << qQNaN();
        // Read with the German decimal sign, 10,5 lies just past the maximum of 10. It is refused
        // by the range message alone, with no question about rounding.
        QTest::newRow("comma: past the maximum") << "de_DE" << "10,5" << "" << ""
                                                 << "10,5" << qQNaN();
    }
    void floatRounding() {
        QFETCH(QString, locale);
        QFETCH(QString, entered);
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(QString, edit);
        QFETCH(double, number);
        // Set before the pane is built, so that the tooltip, the parsing and the rounding question
        // all work in the same locale.
        QLocale::setDefault(QLocale(locale));
        CachedDoc c;
        CMOXBulkCustomFieldValuesPane pane(&c.doc, &c.files, nullptr);
        CMOXBulkCustomFieldControl* control = Control(pane, 3);
        Choose(pane, 3, kMOXBulkChangeSetValue);
        EditOf(control)->setText(entered);
        bool error = false;
        QStringList shown;
        std::deque<tmoxqtest::Step> steps;
        // A step is queued only when a question is expected to need an answer.
        if (!answer.isEmpty()) steps.push_back(Answer(answer));
        std::unique_ptr<CMOXBulkCustomFieldValue> value = ValueOf(control, error, steps, shown);
        QCOMPARE(EditOf(control)->text(), edit);
        // Three outcomes: a question was asked and is the only text shown; the number was refused
        // without one, so the range message is shown; or it was taken silently.
        if (!question.isEmpty()) {
            QCOMPARE(shown, QStringList{question});
        } else if (qIsNaN(number)) {
            QCOMPARE(shown, QStringList{"Value is greater than the maximum of 10."});
        } else {
            QVERIFY(shown.isEmpty());
        }
        // NaN never equals itself, so a refused row has to be recognised with qIsNaN and must
        // return before the value is read.
        if (qIsNaN(number)) {
            QVERIFY(error && !value);
            return;
        }
        QVERIFY(!error && value);
        // QCOMPARE compares doubles with a small tolerance, so 2.718282 need not match to the last
        // bit.
        QCOMPARE(value->GetDouble(), number);
        // The tooltip's limits are in the locale too.
        QCOMPARE(EditOf(control)->toolTip(), QStringLiteral("Must be between -10 and 10."));
    }

    // Through the devserver: one request for the list's files (repository
    // items of a longer list skipped), in literal bytes; a repository alone
    // with Recursive; nothing changed sends nothing; a refusal keeps the
    // dialog open.
    void sendsOneRequest_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("files") << "files";
        QTest::newRow("repository recursively") << "repository";
        QTest::newRow("nothing changed") << "nothing";
        QTest::newRow("refused") << "refused";
    }
    void sendsOneRequest() {
        QFETCH(QString, kind);
        tmoxqtest::OperationSession s({"file Main/a.txt text 1 1000 a\\n", "file Main/b.txt text 1 1000 b\\n",
                                       "file Main/sub/c.txt text 1 1000 c\\n", "customfield 1 1 1 TITLE Title",
                                       "customfield 2 2 2 SIZE Size min=0 max=10"});
        QVERIFY(s.ok);
        // The definitions come from the server's seed here, not from Definitions. IDs 1 and 2
        // again come first, so Control finds their rows the same way.
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        CMOXFileList files;
        if (kind == "repository") {
            files.AddMOXFileListObjToList(tmoxqtest::RepositoryItem("Main/sub", "").release(), false, false);
        } else {
            files.AddMOXFileListObjToList(tmoxqtest::FileItem("a.txt", 1), false, false);
            // Placed between the two files, so that skipping it cannot be mistaken for cutting off
            // the start or the end of the list.
            files.AddMOXFileListObjToList(tmoxqtest::RepositoryItem("Main/sub", "").release(), false, false);
            // No file zzz.txt is seeded, so the server has a reason to refuse the request.
            files.AddMOXFileListObjToList(tmoxqtest::FileItem(kind == "refused" ? "zzz.txt" : "b.txt", 1), false,
                                          false);
        }
        Dlg dialog(&s.doc, "Main", &files, nullptr);
        // The dialog is not open yet, so isVisibleTo asks whether the box would be visible once
        // the dialog is shown.
        QCOMPARE(dialog.m_checkRecursive->isVisibleTo(&dialog), kind == "repository");
        // Counted before the dialog runs, so that the difference taken later covers only what the
        // dialog sent.
        const size_t before = s.record.Count(CMOXRequestSetCustomFieldValues::kType);
        int result = -1;
        bool stayedOpen = false;
        // exec blocks until the dialog closes, so the rows are filled in and OK is clicked from a
        // step that runs while it is open.
        std::deque<tmoxqtest::Step> steps{On<Dlg>([&](Dlg& d) {
            CMOXBulkCustomFieldValuesPane& pane = *d.GetValuesPane();
            if (kind != "nothing") {
                Choose(pane, 1, kMOXBulkChangeSetValue);
                EditOf(Control(pane, 1))->setText("tag");
                Choose(pane, 2, kMOXBulkChangeSetDefault);
            }
            // Checked for a list of files too, where the box is not shown. The expected bytes then
            // have two zero flags after the paths, against two ones for a repository, so a hidden
            // check mark has no effect.
            d.m_checkRecursive->setChecked(true);
            if (!qEnvironmentVariableIsEmpty("TMOX_SCREENSHOT_DIR"))
                d.grab().save(qEnvironmentVariable("TMOX_SCREENSHOT_DIR") + "/bulk-custom-field-changes.png");
            d.m_buttonOk->click();
            // click returns only after the OK handler has finished, so visibility now tells
            // whether the dialog closed itself.
            stayedOpen = d.isVisible();
            // A dialog still open is closed here so that exec can return. The refused case is left
            // to the next step.
            if (stayedOpen && kind != "refused") d.reject();
        })};
        // Finds the dialog again after the refusal and closes it, which is why that case ends as
        // Rejected.
        if (kind == "refused") steps.push_back(On<Dlg>([](Dlg& d) { d.reject(); }));
        Driver driver(steps);
        const QStringList shown = driver.Run([&] { result = dialog.exec(); });
        const size_t sent = s.record.Count(CMOXRequestSetCustomFieldValues::kType) - before;
        if (kind == "nothing") {
            QCOMPARE(result, int(QDialog::Rejected));
            QCOMPARE(sent, size_t(0));
            QVERIFY(!dialog.WereChangesMade());
            return;
        }
        QCOMPARE(sent, size_t(1));
        // This holds for the refused case as well, so WereChangesMade does not tell whether the
        // server took the change.
        QVERIFY(dialog.WereChangesMade());
        if (kind == "refused") {
            QVERIFY(stayedOpen);
            QCOMPARE(shown.size(), 1);
            // Only the beginning is compared, as the rest of the message is the reason given for
            // the refusal.
            QVERIFY2(shown[0].startsWith("Error setting custom fields: "), qPrintable(shown[0]));
            QCOMPARE(result, int(QDialog::Rejected));
            return;
        }
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(result, int(QDialog::Accepted));
        using namespace tmoxtest;
        // Two values, one for each changed row. Where the first has U32(0) and "tag", the second
        // has only 0xFFFFFFFF, because Set to default carries no datum.
        const std::string bulk = U32(2) + U32(1) + U32(1) + U32(0) + Str("tag") + U32(1) + Str("") +  //
                                 U32(2) + U32(2) + U32(0xFFFFFFFFu) + U32(2) + Str("");
        // The number of paths, the paths, then the two flags. For the files the count is 2
        // although the list holds 3 items, since the repository item is skipped.
        const std::string items = kind == "files" ? U32(2) + Str("Main/a.txt") + Str("Main/b.txt") + U8(0) + U8(0)
                                                  : U32(1) + Str("Main/sub") + U8(1) + U8(1);
        const std::string expected = Str("Main") + items + U8(0) + U8(1) + bulk;
        // The expected bytes are put together by hand and not by the request class, so a change to
        // what that class writes cannot alter both sides of the comparison at once.
        QCOMPARE(s.record.Last(CMOXRequestSetCustomFieldValues::kType), BytesHex(expected));
    }
};

// The .moc file is included below because a class with Q_OBJECT defined in a .cpp file needs its
// generated code in the same translation unit.
TMOX_QTEST_CLASS(CMOXBulkCustomFieldChangeDlgTest)
#include "CMOXBulkCustomFieldChangeDlg_test.moc"
