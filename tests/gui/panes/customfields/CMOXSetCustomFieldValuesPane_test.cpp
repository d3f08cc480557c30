// The custom field values pane: one editor per definition (none for one
// marked deleted, the others still aligned), the defaults, a file's values
// shown and read back with each type's checks (text lengths in UTF-8 bytes
// at the limit and past it, numbers in range and one past, the float
// rounding question answered both ways, an untouched float keeping its
// stored number, dates), emptied fields, inactive users, read-only combo
// boxes, and a second read back that changes nothing.
#include "gui/panes/customfields/CMOXSetCustomFieldValuesPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <deque>
#include <memory>

#include "foundation/datetime/CVRDateTime.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQCalendarCtrl.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXUserDetail.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using Pane = CMOXSetCustomFieldValuesPane;

template <class T>
T* Named(T* field, uint32_t id) {
    field->SetDBRecordID(id);
    return field;
}

// Definitions 1 to 9 of every type, stored out of order; 4 is marked for
// deletion.
CMOXCustomFieldList* Definitions() {
    auto* list = new CMOXCustomFieldList();
    list->AddCustomField(Named(new CMOXCustomIntField("Size", "SIZE", 2, 7, 1, 100, false), 2));
    list->AddCustomField(Named(new CMOXCustomTextField("Title", "TITLE", 1, "untitled", 5), 1));
    list->AddCustomField(Named(new CMOXCustomFloatField("Ratio", "RATIO", 3, 0.5, -10, 10, false), 3));
    auto* gone = Named(new CMOXCustomTextField("Gone", "GONE", 4, "", 10), 4);
    gone->SetMarkedForDeletion(true);
    list->AddCustomField(gone);
    CZQStringList items;
    items.AddStringToList("red");
    items.AddStringToList("blue");
    list->AddCustomField(Named(new CMOXCustomListField("Colour", "COLOUR", items, 5, "blue"), 5));
    list->AddCustomField(Named(new CMOXCustomMOXUserField("Owner", "OWNER", 6, "carl"), 6));
    auto* due = new CMOXCustomDateTimeField(7, false, "Due");
    due->SetOrderNumber(7);
    list->AddCustomField(due);
    auto* seen = new CMOXCustomDateTimeField(8, true, "Seen");
    seen->SetOrderNumber(8);
    list->AddCustomField(seen);
    list->AddCustomField(Named(new CMOXCustomCheckBoxField("Done", "DONE", 9, true), 9));
    return list;
}

// ann and carl active, bob and zed not.
CMOXUserDetailList* Users() {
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

struct CachedDoc {
    CachedDoc() {
        doc.ClientCache()->SetCustomFieldCache(Definitions(), tmoxqtest::CacheStamp(100));
        doc.ClientCache()->SetUserSummaryListCache(Users(), tmoxqtest::CacheStamp(100));
    }
    CMOXClientDoc doc;
};

template <class T>
T* Editor(const Pane& pane, uint32_t definition) {
    return qobject_cast<T*>(pane.GetRowControls().value(int(definition) - 1));
}

QStringList ItemTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; combo && i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
}

CMOXCustomFieldValue* Value(enumMOXCustomFieldType type, uint32_t id) { return new CMOXCustomFieldValue(type, id); }

// A file's values: a title, size 50, ratio 1.23456789, colour "green" (no
// longer a list value), owner zed (inactive), a due date, done.
CMOXCustomFieldValueList* FileValues() {
    auto* list = new CMOXCustomFieldValueList();
    CMOXCustomFieldValue* v = Value(kMOXCustomFieldTypeText, 1);
    v->SetText("abc");
    list->AddCustomFieldValue(v);
    v = Value(kMOXCustomFieldTypeInteger, 2);
    v->SetInteger(50);
    list->AddCustomFieldValue(v);
    v = Value(kMOXCustomFieldTypeFloat, 3);
    v->SetDouble(1.23456789);
    list->AddCustomFieldValue(v);
    v = Value(kMOXCustomFieldTypeList, 5);
    v->SetText("green");
    list->AddCustomFieldValue(v);
    v = Value(kMOXCustomFieldTypeMOXUser, 6);
    v->SetText("zed");
    list->AddCustomFieldValue(v);
    CVRDateTime due;
    due.SetDateTime(2026, 3, 4, 12, 0, 0);
    v = Value(kMOXCustomFieldTypeDateTime, 7);
    v->SetDateTime(due);
    list->AddCustomFieldValue(v);
    v = Value(kMOXCustomFieldTypeCheckBox, 9);
    v->SetChecked(true);
    list->AddCustomFieldValue(v);
    return list;
}

// Reads the pane back with the boxes answered by the steps.
bool ReadBack(Pane& pane, std::deque<tmoxqtest::Step> steps, QStringList& shown) {
    bool ok = false;
    Driver driver(std::move(steps));
    shown = driver.Run([&] { ok = pane.BuildNewCustomFieldValueList(); });
    return ok;
}

const CMOXCustomFieldValue* Find(const Pane& pane, uint32_t id) {
    const CMOXCustomFieldValueList* list = pane.GetNewCustomFieldValueList();
    return list ? list->FindCustomFieldValueWithFieldID(id) : nullptr;
}


// A field, a list value and a user whose names hold a right-to-left
// override and a line feed, and how they show.
const char kOddField[] = "Ti\xE2\x80\xAE" "tle\n";
const char kOddItem[] = "ev\xE2\x80\xAE" "il\nblue";
const char kOddUser[] = "m\xE2\x80\xAE" "allory\nann";
const char kOddFieldShown[] = "Ti\\u{202E}tle\\x0A";
const char kOddItemShown[] = "ev\\u{202E}il\\x0Ablue";
const char kOddUserShown[] = "m\\u{202E}allory\\x0Aann";

// A text field of that name, a list holding that value and a user field,
// with the users ann and that one.
struct OddDoc {
    OddDoc() {
        auto* list = new CMOXCustomFieldList();
        list->AddCustomField(Named(new CMOXCustomTextField(kOddField, "TITLE", 1, "", 16), 1));
        CZQStringList items;
        items.AddStringToList("red");
        items.AddStringToList(kOddItem);
        list->AddCustomField(Named(new CMOXCustomListField("Colour", "COLOUR", items, 2, "red"), 2));
        list->AddCustomField(Named(new CMOXCustomMOXUserField("Owner", "OWNER", 3, "ann"), 3));
        doc.ClientCache()->SetCustomFieldCache(list, tmoxqtest::CacheStamp(100));
        auto* users = new CMOXUserDetailList();
        uint32_t id = 10;
        for (const char* name : {"ann", kOddUser}) {
            auto* user = new CMOXUserDetail();
            user->SetDBRecordID(id++);
            user->m_userName = name;
            user->m_active = true;
            users->AddMOXUserDetailToList(user);
        }
        doc.ClientCache()->SetUserSummaryListCache(users, tmoxqtest::CacheStamp(100));
    }
    CMOXClientDoc doc;
};

QByteArray Bytes(const CZQString& text) { return QByteArray(text.GetSafeStringPtr(), int(text.GetLength())); }
}  // namespace

class CMOXSetCustomFieldValuesPaneTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale::c()); }

    // One editor per definition in order number; the deleted one gets
    // none and the others keep their own definitions.
    void editorsPerType() {
        CachedDoc c;
        Pane pane(&c.doc, nullptr, nullptr, false, true, false);
        QCOMPARE(pane.GetRowControls().size(), 9);
        QVERIFY(!pane.GetRowControls().at(3));
        QVERIFY(Editor<QLineEdit>(pane, 1) && Editor<QLineEdit>(pane, 2) && Editor<QLineEdit>(pane, 3));
        QVERIFY(Editor<QComboBox>(pane, 5) && Editor<QComboBox>(pane, 6));
        QVERIFY(Editor<CVRQCalendarCtrl>(pane, 7) && Editor<CVRQCalendarCtrl>(pane, 8));
        QCOMPARE(Editor<QCheckBox>(pane, 9)->text(), QStringLiteral("Done"));
        QCOMPARE(Editor<QLineEdit>(pane, 2)->toolTip(), QStringLiteral("Must be between 1 and 100."));
        QCOMPARE(Editor<QLineEdit>(pane, 3)->toolTip(), QStringLiteral("Must be between -10 and 10."));
        QStringList labels;
        for (QLabel* label : pane.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) labels << label->text();
        labels.sort();
        QCOMPARE(labels, (QStringList{"Colour:", "Due:", "Owner:", "Ratio:", "Seen:", "Size:", "Title:"}));
        // The defaults: users sorted, inactive ones gone.
        QCOMPARE(Editor<QLineEdit>(pane, 1)->text(), QStringLiteral("untitled"));
        QCOMPARE(Editor<QLineEdit>(pane, 2)->text(), QStringLiteral("7"));
        QCOMPARE(Editor<QLineEdit>(pane, 3)->text(), QStringLiteral("0.5"));
        QCOMPARE(Editor<QComboBox>(pane, 5)->currentText(), QStringLiteral("blue"));
        QCOMPARE(ItemTexts(Editor<QComboBox>(pane, 6)), (QStringList{"", "ann", "carl"}));
        QCOMPARE(Editor<QComboBox>(pane, 6)->currentText(), QStringLiteral("carl"));
        QVERIFY(Editor<QCheckBox>(pane, 9)->isChecked());
        // The defaults are the values an untouched pane gives.
        QStringList shown;
        QVERIFY(ReadBack(pane, {}, shown));
        QVERIFY(shown.isEmpty());
        QCOMPARE(Find(pane, 1)->GetText(), CZQString("untitled"));
        QCOMPARE(Find(pane, 2)->GetInteger(), 7);
        QCOMPARE(Find(pane, 5)->GetText(), CZQString("blue"));
    }

    // A file's values shown: a list value no longer listed comes first, an
    // inactive user stays selected while other inactive users go.
    void fileValuesShown() {
        CachedDoc c;
        Pane pane(&c.doc, nullptr, nullptr, false, false, true);
        std::unique_ptr<CMOXCustomFieldValueList> values(FileValues());
        pane.SetCustomFieldValuesPaneFromList(values.get());
        QCOMPARE(Editor<QLineEdit>(pane, 1)->text(), QStringLiteral("abc"));
        QCOMPARE(Editor<QLineEdit>(pane, 2)->text(), QStringLiteral("50"));
        QCOMPARE(Editor<QLineEdit>(pane, 3)->text(), QStringLiteral("1.23457"));
        QCOMPARE(ItemTexts(Editor<QComboBox>(pane, 5)), (QStringList{"green", "", "red", "blue"}));
        QCOMPARE(Editor<QComboBox>(pane, 5)->currentIndex(), 0);
        QCOMPARE(ItemTexts(Editor<QComboBox>(pane, 6)), (QStringList{"", "ann", "carl", "zed"}));
        QCOMPARE(Editor<QComboBox>(pane, 6)->currentText(), QStringLiteral("zed"));
        QVERIFY(Editor<CVRQCalendarCtrl>(pane, 7)->isChecked());
        QCOMPARE(Editor<CVRQCalendarCtrl>(pane, 7)->GetDate(), QDate(2026, 3, 4));
        QVERIFY(!Editor<CVRQCalendarCtrl>(pane, 8)->isChecked());
        QVERIFY(Editor<QCheckBox>(pane, 9)->isChecked());
        // Nothing touched: nothing changes, the float keeps all its digits.
        QStringList shown;
        QVERIFY(ReadBack(pane, {}, shown));
        QVERIFY(!pane.WereValuesChanged());
        QCOMPARE(Find(pane, 3)->GetDouble(), 1.23456789);
        QVERIFY(*pane.GetNewCustomFieldValueList() == *values);
        // Null loads nothing; a clear empties every editor.
        pane.SetCustomFieldValuesPaneFromList(nullptr);
        QCOMPARE(Editor<QLineEdit>(pane, 1)->text(), QStringLiteral("abc"));
        pane.ClearCustomFieldValues();
        QCOMPARE(Editor<QLineEdit>(pane, 1)->text(), QString());
        QCOMPARE(Editor<QComboBox>(pane, 5)->count(), 0);
        QVERIFY(!Editor<QCheckBox>(pane, 9)->isChecked());
    }

    // Read only: combo boxes hold only the values shown; no defaults.
    void readOnly() {
        CachedDoc c;
        Pane pane(&c.doc, nullptr, nullptr, true, false, true);
        CMOXCustomFieldValueList values;
        CMOXCustomFieldValue* colour = Value(kMOXCustomFieldTypeList, 5);
        colour->SetText("red");
        values.AddCustomFieldValue(colour);
        pane.SetCustomFieldValuesPaneFromList(&values);
        QCOMPARE(ItemTexts(Editor<QComboBox>(pane, 5)), QStringList{"red"});
        QCOMPARE(Editor<QComboBox>(pane, 6)->count(), 0);
        QCOMPARE(Editor<QLineEdit>(pane, 1)->text(), QString());
        for (QWidget* editor : pane.GetRowControls())
            if (editor) QVERIFY(!editor->isEnabled());
    }

    // Each line edit's entry against its field: the limit and one past it.
    void entriesChecked_data() {
        QTest::addColumn<uint32_t>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        const QString tooLong =
            "The text value you have entered for the Title field is longer than the specified maximum length.";
        QTest::newRow("text at 5 bytes") << 1u << "abcde" << true << QString();
        QTest::newRow("text at 6 bytes") << 1u << "abcdef" << false << tooLong;
        QTest::newRow("3 characters, 6 bytes") << 1u << QString::fromUtf8("\xc3\xa9\xc3\xa9\xc3\xa9") << false
                                                << tooLong;
        QTest::newRow("integer at maximum") << 2u << "100" << true << QString();
        QTest::newRow("integer past maximum") << 2u << "101" << false
                                              << "Value is greater than the maximum of 100.";
        QTest::newRow("integer at minimum") << 2u << "1" << true << QString();
        QTest::newRow("integer past minimum") << 2u << "0" << false << "Value is less than the minimum of 1.";
        QTest::newRow("float at maximum") << 3u << "10" << true << QString();
        QTest::newRow("float past maximum") << 3u << "10.5" << false << "Value is greater than the maximum of 10.";
    }
    void entriesChecked() {
        QFETCH(uint32_t, field);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        CachedDoc c;
        Pane pane(&c.doc, nullptr, nullptr, false, false, false);
        Editor<QLineEdit>(pane, field)->setText(text);
        QStringList shown;
        std::deque<tmoxqtest::Step> steps;
        if (!accepted) steps.push_back(Answer("OK"));
        QCOMPARE(ReadBack(pane, steps, shown), accepted);
        QCOMPARE(shown, accepted ? QStringList() : QStringList{message});
        QCOMPARE(pane.WereValuesChanged(), accepted);
        QCOMPARE(Find(pane, field) != nullptr, accepted);
    }

    // 2.50 asks to round to 2.5: OK stores 2.5, Cancel keeps the host open;
    // more than six decimals round to six.
    void floatRounding() {
        CachedDoc c;
        Pane pane(&c.doc, nullptr, nullptr, false, false, false);
        QLineEdit* ratio = Editor<QLineEdit>(pane, 3);
        ratio->setText("2.50");
        QStringList shown;
        QVERIFY(!ReadBack(pane, {Answer("Cancel")}, shown));
        QCOMPARE(shown, QStringList{"The float value needs to be rounded and will be modified from 2.50 to 2.5."});
        QCOMPARE(ratio->text(), QStringLiteral("2.50"));
        QVERIFY(!Find(pane, 3));
        QVERIFY(ReadBack(pane, {Answer("OK")}, shown));
        QCOMPARE(ratio->text(), QStringLiteral("2.5"));
        QCOMPARE(Find(pane, 3)->GetDouble(), 2.5);
        ratio->setText("1.1234567");
        QVERIFY(ReadBack(pane, {Answer("OK")}, shown));
        QCOMPARE(shown,
                 QStringList{"The float value needs to be rounded and will be modified from 1.1234567 to 1.123457."});
        QCOMPARE(Find(pane, 3)->GetDouble(), 1.123457);
        // A comma decimal point: the locale's text is compared.
        QLocale::setDefault(QLocale(QLocale::German));
        Pane german(&c.doc, nullptr, nullptr, false, false, false);
        Editor<QLineEdit>(german, 3)->setText("2,5");
        QVERIFY(ReadBack(german, {}, shown));
        QCOMPARE(Find(german, 3)->GetDouble(), 2.5);
    }

    // Emptied line edits lose their values; the empty list entry keeps the
    // value with an empty text; unchecking keeps a false value.
    void emptiedFields() {
        CachedDoc c;
        Pane pane(&c.doc, nullptr, nullptr, false, false, true);
        std::unique_ptr<CMOXCustomFieldValueList> values(FileValues());
        pane.SetCustomFieldValuesPaneFromList(values.get());
        for (uint32_t id : {1u, 2u, 3u}) Editor<QLineEdit>(pane, id)->clear();
        Editor<QComboBox>(pane, 5)->setCurrentIndex(1);
        Editor<QCheckBox>(pane, 9)->setChecked(false);
        Editor<CVRQCalendarCtrl>(pane, 7)->setChecked(false);
        QStringList shown;
        QVERIFY(ReadBack(pane, {}, shown));
        QVERIFY(pane.WereValuesChanged());
        for (uint32_t id : {1u, 2u, 3u}) QVERIFY(!Find(pane, id));
        QVERIFY(Find(pane, 5) && Find(pane, 5)->GetText().IsEmpty());
        QVERIFY(Find(pane, 9) && !Find(pane, 9)->IsChecked());
        QVERIFY(Find(pane, 7) && !Find(pane, 7)->GetDateTime().IsDateTimeSet());
        QCOMPARE(Find(pane, 6)->GetText(), CZQString("zed"));
    }

    // A checked date of 1753-01-01 is refused; a date alone is stored at
    // 12:00:00 as entered, a date with time in UTC.
    void dates() {
        CachedDoc c;
        Pane pane(&c.doc, nullptr, nullptr, false, false, false);
        CVRQCalendarCtrl* due = Editor<CVRQCalendarCtrl>(pane, 7);
        due->SetDateTime(QDateTime(QDate(1753, 1, 1), QTime(10, 0)));
        due->setChecked(true);
        QStringList shown;
        QVERIFY(!ReadBack(pane, {Answer("OK")}, shown));
        QCOMPARE(shown, QStringList{"The value you have entered for the Due field is an invalid date."});
        due->SetDateTime(QDateTime(QDate(2026, 5, 6), QTime(23, 30)));
        const QDateTime local(QDate(2026, 5, 6), QTime(8, 9, 10));
        Editor<CVRQCalendarCtrl>(pane, 8)->SetDateTime(local);
        QVERIFY(ReadBack(pane, {}, shown));
        CVRDateTime noon;
        noon.SetDateTime(2026, 5, 6, 12, 0, 0);
        QVERIFY(Find(pane, 7)->GetDateTime() == noon);
        CVRDateTime seen;
        seen.SetGMTDateTimeFromLocal(2026, 5, 6, 8, 9, 10);
        QVERIFY(Find(pane, 8)->GetDateTime() == seen);
        // A second read back without edits changes nothing more.
        std::unique_ptr<CMOXCustomFieldValueList> first(pane.GetNewCustomFieldValueList()->Clone());
        QVERIFY(ReadBack(pane, {}, shown));
        QVERIFY(*pane.GetNewCustomFieldValueList() == *first);
    }

    // A definitions change makes the editors anew from the cache.
    void definitionsChanged() {
        CachedDoc c;
        Pane pane(&c.doc, nullptr, nullptr, true, false, false);
        QCOMPARE(pane.GetRowControls().size(), 9);
        auto* fewer = new CMOXCustomFieldList();
        fewer->AddCustomField(Named(new CMOXCustomTextField("Notes", "NOTES", 1, "", 50), 20));
        c.doc.ClientCache()->SetCustomFieldCache(fewer, tmoxqtest::CacheStamp(200));
        pane.slotCustomFieldDefinitionsChanged(nullptr);
        QCOMPARE(pane.GetRowControls().size(), 1);
        QCOMPARE(pane.findChild<QLabel*>()->text(), QStringLiteral("Notes:"));
    }

    // Names and values from the server show escaped; the values read back
    // are their own bytes: a file's values left as they show change
    // nothing, and a list value or user chosen is sent as its bytes.
    void oddNamesShowEscapedAndKeepTheirBytes() {
        OddDoc c;
        const char kText[] = "line\none\xE2\x80\xAE";
        Pane pane(&c.doc, nullptr, nullptr, false, false, true);
        std::unique_ptr<CMOXCustomFieldValueList> values(new CMOXCustomFieldValueList());
        const struct {
            enumMOXCustomFieldType type;
            uint32_t id;
            const char* text;
        } stored[] = {{kMOXCustomFieldTypeText, 1, kText},
                      {kMOXCustomFieldTypeList, 2, kOddItem},
                      {kMOXCustomFieldTypeMOXUser, 3, kOddUser}};
        for (const auto& one : stored) {
            CMOXCustomFieldValue* v = Value(one.type, one.id);
            v->SetText(one.text);
            values->AddCustomFieldValue(v);
        }
        pane.SetCustomFieldValuesPaneFromList(values.get());
        QStringList labels;
        for (QLabel* label : pane.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) labels << label->text();
        QVERIFY2(labels.contains(QString::fromUtf8(kOddFieldShown) + ":"), qPrintable(labels.join('|')));
        QCOMPARE(Editor<QLineEdit>(pane, 1)->text(), QStringLiteral("line\\x0Aone\\u{202E}"));
        QCOMPARE(ItemTexts(Editor<QComboBox>(pane, 2)), (QStringList{"", "red", kOddItemShown}));
        QCOMPARE(Editor<QComboBox>(pane, 2)->currentText(), QString::fromUtf8(kOddItemShown));
        QCOMPARE(ItemTexts(Editor<QComboBox>(pane, 3)), (QStringList{"", "ann", kOddUserShown}));
        QCOMPARE(Editor<QComboBox>(pane, 3)->currentText(), QString::fromUtf8(kOddUserShown));
        QStringList shown;
        QVERIFY(ReadBack(pane, {}, shown));
        QCOMPARE(shown, QStringList());
        QVERIFY(!pane.WereValuesChanged());
        for (const auto& one : stored) QCOMPARE(Bytes(Find(pane, one.id)->GetText()), QByteArray(one.text));

        // Chosen in a pane of defaults: the entries' own bytes.
        Pane fresh(&c.doc, nullptr, nullptr, false, true, false);
        Editor<QComboBox>(fresh, 2)->setCurrentText(QString::fromUtf8(kOddItemShown));
        Editor<QComboBox>(fresh, 3)->setCurrentText(QString::fromUtf8(kOddUserShown));
        QVERIFY(ReadBack(fresh, {}, shown));
        QCOMPARE(Bytes(Find(fresh, 2)->GetText()), QByteArray(kOddItem));
        QCOMPARE(Bytes(Find(fresh, 3)->GetText()), QByteArray(kOddUser));
    }
};

TMOX_QTEST_CLASS(CMOXSetCustomFieldValuesPaneTest)
#include "CMOXSetCustomFieldValuesPane_test.moc"
