// The custom field definition dialog on a document whose cache holds the
// definitions and users: OK's checks in order with their texts (blank,
// duplicate and deleted names and codes, the edited definition's own name in
// other letter case, text lengths, number comparisons, the 16-bit integer
// limits, the float rounding question), what each format page builds and
// writes, and the list values' entry rules.
#include "gui/admin/customfields/CMOXAddEditCustomFieldDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>

#include "foundation/datetime/CVRDateTime.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXUserDetail.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/NamedControls.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;
using Dlg = CMOXAddEditCustomFieldDlg;

// Sets the record ID and returns the same pointer with its concrete type, so a definition can be
// created, numbered and handed to AddCustomField in one expression. editWritesOnlyAtOk looks up
// Severity by ID 1 and Size by ID 2.
template <class T>
T* Named(T* field, uint32_t id) {
    field->SetDBRecordID(id);
    return field;
}

// Severity (SEV), Size (SIZE), the deleted Priority (PRI), and Legacy,
// whose code another client stored in small letters (old).
CMOXCustomFieldList* Definitions() {
    // Legacy is added first although it has the highest ID, so list position and record ID differ.
    // The list is allocated here and its pointer goes on to SetCustomFieldCache; nothing in this
    // code frees it.
    auto* list = new CMOXCustomFieldList();
    list->AddCustomField(Named(new CMOXCustomTextField("Legacy", "old", 4, "", 10), 4));
    list->AddCustomField(Named(new CMOXCustomTextField("Severity", "SEV", 1, "low", 20), 1));
    // The 7 and the first bound of 1 are the texts the edit dialog must show for this field.
    // editWritesOnlyAtOk clears the upper bound, so it depends on this field having one.
    list->AddCustomField(Named(new CMOXCustomIntField("Size", "SIZE", 2, 7, 1, 100, false), 2));
    auto* gone = Named(new CMOXCustomTextField("Priority", "PRI", 3, "", 10), 3);
    // The deleted definition stays in the list, since its name and code remain reserved: the rows
    // typing "PRI" and "priority" expect the messages for deleted fields, which differ from those
    // for live ones.
    gone->SetMarkedForDeletion(true);
    list->AddCustomField(gone);
    return list;
}

// ann and carl active, zed not.
CMOXUserDetailList* Users() {
    // The names are added as carl, zed, Ann, so the order Ann, carl expected by userPage can only
    // come from sorting. zed is inactive and appears there only as a stored default.
    auto* users = new CMOXUserDetailList();
    const struct {
        const char* name;
        bool active;
    } rows[] = {{"carl", true}, {"zed", false}, {"Ann", true}};
    // IDs run from 10 to 12, in the order of the rows.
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

// Fills both caches in its constructor, so a dialog built on doc finds definitions and users at
// once. Declare it before the dialogs in a test: they hold a pointer to doc, and locals are
// destroyed in reverse order.
struct CachedDoc {
    CachedDoc() {
        doc.ClientCache()->SetCustomFieldCache(Definitions(), tmoxqtest::CacheStamp(100));
        doc.ClientCache()->SetUserSummaryListCache(Users(), tmoxqtest::CacheStamp(100));
    }
    CMOXClientDoc doc;
};

// Clicks the button inside Driver::Run, because a click may open modal boxes that block until they
// are answered. The steps answer those boxes, and the returned list holds the texts shown, in
// order; an empty list means that no box appeared. Many refusal rows pass no step at all and still
// expect their box's text.
QStringList Press(QPushButton* button, std::deque<tmoxqtest::Step> steps = {}) {
    Driver driver(std::move(steps));
    return driver.Run([button] { button->click(); });
}

// The entries in display order, including the empty first entry that stands for no default.
QStringList Items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

// The row texts in display order, whatever is selected.
QStringList Rows(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// The format values count from 1 in the order of the combo, hence the minus 1.
// QComboBox::setCurrentIndex does not emit activated, the signal of a user's choice, so the page
// is rebuilt by a direct call to the slot.
void Choose(Dlg& d, enumMOXCustomFieldType type) {
    d.m_pcomboboxFieldFormat->setCurrentIndex(int(type) - 1);
    d.slotRebuildFieldProperties();
}

// Each line of the report ends in a line break; the box shows the text
// without the last one.
const char* const kLimits =
    "The following data is invalid:\nThe minimum value cannot be less than -32768\n"
    "The maximum value cannot be greater than 32767";

}  // namespace

// QtTest runs each private slot as a test of its own. Each slot makes its own CachedDoc, so no
// test sees another's data, and the controls are reached through the dialog's members instead of
// being searched for by name.
class CMOXAddEditCustomFieldDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Add mode: each row fills the form and presses OK; the boxes shown (in
    // order) and whether the dialog closed.
    void checksInOrder() {
        // One document serves all the rows, while each row gets a new dialog. Several rows are
        // accepted with the same "New" and "NEW" and later ones are not refused as duplicates,
        // which holds only because accepting the dialog does not add the definition to this cache.
        CachedDoc c;
        // answers comes last and has a default value, so only the rows whose box needs a chosen
        // button have to give it.
        struct Row {
            const char* what;
            enumMOXCustomFieldType type;
            QString name, code;
            std::function<void(Dlg&)> fill;
            QStringList shown;
            bool accepted;
            std::deque<tmoxqtest::Step> answers = {};
        };
        // Returns the action that fills the text page. It must capture by copy, because the action
        // runs in the loop below, long after value and length have gone. The length is a string so
        // that an empty edit can be tested as well as "0".
        auto text = [](const QString& value, const QString& length) {
            return [=](Dlg& d) {
                d.m_peditDefaultTextValue->setText(value);
                d.m_peditMaxTextLength->setText(length);
            };
        };
        // Fills the default, minimum and maximum edits of the float page when decimal is true,
        // otherwise those of the integer page. An empty string stands for no value: with "10", ""
        // and "5" only the maximum can be broken, so exactly one message is expected.
        auto numbers = [](const QString& value, const QString& minimum, const QString& maximum, bool decimal) {
            return [=](Dlg& d) {
                (decimal ? d.m_peditDefaultFloatValue : d.m_peditDefaultIntValue)->setText(value);
                (decimal ? d.m_peditMinFloatValue : d.m_peditMinIntValue)->setText(minimum);
                (decimal ? d.m_peditMaxFloatValue : d.m_peditMaxIntValue)->setText(maximum);
            };
        };
        // For rows decided by name and code alone; the page keeps the values it starts with.
        const auto none = [](Dlg&) {};
        const QString duplicateCode =
            "The field code you are trying to use is already defined for another custom field.\n"
            "Please set a different field code value.";
        // Limits are tested on both sides: -32768 passes and -32769 is refused. Only the minimum
        // and maximum are held to 16 bits, so a default of 100000 passes. The float question
        // depends on the text, not the value: "1.50" equals 1.5 and still asks, while "2" is
        // already in its short form and goes straight to the comparison, where a default of 3
        // fails.
        const Row rows[] = {
            {"blank name", kMOXCustomFieldTypeText, "   ", "X", none, {"Field Name cannot be blank."}, false},
            {"blank code",
             kMOXCustomFieldTypeText,
             "New",
             "  ",
             none,
             {"Field Code cannot be blank."},
             false},
            {"code of another, typed in lower case",
             kMOXCustomFieldTypeText,
             "New",
             "sev",
             none,
             {duplicateCode},
             false},
            // Typed "old" is stored as OLD, which no code is exactly.
            {"code another holds in small letters", kMOXCustomFieldTypeText, "New", "old", none, {}, true},
            {"code of a deleted one",
             kMOXCustomFieldTypeText,
             "New",
             "PRI",
             none,
             {"A deleted custom field with this field code already exists. Choose another field code."},
             false},
            {"name of another in other case",
             kMOXCustomFieldTypeText,
             " sEVERITY ",
             "NEW",
             none,
             {"A custom field with this name already exists. Choose another field name."},
             false},
            {"name of a deleted one",
             kMOXCustomFieldTypeText,
             "priority",
             "NEW",
             none,
             {"A deleted custom field with this name already exists. Choose another field name."},
             false},
            {"length 0",
             kMOXCustomFieldTypeText,
             "New",
             "NEW",
             text("", "0"),
             {"The specified maximum text length value must be between 1 and 255."},
             false},
            {"length empty",
             kMOXCustomFieldTypeText,
             "New",
             "NEW",
             text("", ""),
             {"The specified maximum text length value must be between 1 and 255."},
             false},
            // The edit's range brings a length past 255 back to 255.
            {"length 256", kMOXCustomFieldTypeText, "New", "NEW", text("", "256"), {}, true},
            {"default 11 of 10",
             kMOXCustomFieldTypeText,
             "New",
             "NEW",
             text("abcdefghijk", "10"),
             {"The specified default value is longer than the specified maximum length."},
             false},
            {"default 10 of 10, length 255 at its limit",
             kMOXCustomFieldTypeText,
             "New",
             "NEW",
             text("abcdefghij", "10"),
             {},
             true},
            // Characters are counted, whatever their size: ten faces (each
            // two UTF-16 units, four bytes) fit a length of 10, eleven not.
            {"default of 10 characters outside the basic plane",
             kMOXCustomFieldTypeText,
             "New",
             "NEW",
             text(QString::fromUcs4(U"\U0001F600").repeated(10), "10"),
             {},
             true},
            {"default of 11 characters outside the basic plane",
             kMOXCustomFieldTypeText,
             "New",
             "NEW",
             text(QString::fromUcs4(U"\U0001F600").repeated(11), "10"),
             {"The specified default value is longer than the specified maximum length."},
             false},
            {"integer minimum above maximum",
             kMOXCustomFieldTypeInteger,
             "New",
             "NEW",
             numbers("", "5", "1", false),
             {"The minimum value specified is larger than the maximum value."},
             false},
            {"integer default below minimum",
             kMOXCustomFieldTypeInteger,
             "New",
             "NEW",
             numbers("-3", "-2", "", false),
             {"The specified default value is less than the specified minimum value."},
             false},
            {"integer default above maximum",
             kMOXCustomFieldTypeInteger,
             "New",
             "NEW",
             numbers("10", "", "5", false),
             {"The specified default value is greater than the specified maximum value."},
             false},
            {"integer limits broken both ways",
             kMOXCustomFieldTypeInteger,
             "New",
             "NEW",
             numbers("", "-40000", "40000", false),
             {kLimits},
             false},
            {"integer minimum one past",
             kMOXCustomFieldTypeInteger,
             "New",
             "NEW",
             numbers("", "-32769", "", false),
             {"The following data is invalid:\nThe minimum value cannot be less than -32768"},
             false},
            {"integer limits at their ends",
             kMOXCustomFieldTypeInteger,
             "New",
             "NEW",
             numbers("", "-32768", "32767", false),
             {},
             true},
            {"integer default beyond the limits",
             kMOXCustomFieldTypeInteger,
             "New",
             "NEW",
             numbers("100000", "", "", false),
             {},
             true},
            {"float 1.50 refused",
             kMOXCustomFieldTypeFloat,
             "New",
             "NEW",
             numbers("1.50", "", "", true),
             {"The default value needs to be rounded and will be modified from 1.50 to 1.5."},
             false,
             {Answer("Cancel")}},
            {"float minimum rounded",
             kMOXCustomFieldTypeFloat,
             "New",
             "NEW",
             numbers("", "0.7654321", "", true),
             {"The minimum value needs to be rounded and will be modified from 0.7654321 to 0.765432."},
             true,
             {Answer("OK")}},
            {"float 2 passes, default above maximum",
             kMOXCustomFieldTypeFloat,
             "New",
             "NEW",
             numbers("3", "", "2", true),
             {"The specified default value is greater than the specified maximum value."},
             false},
            // The integer limits are judged whatever format is chosen.
            {"text with an integer page out of range",
             kMOXCustomFieldTypeText,
             "New",
             "NEW",
             [](Dlg& d) { d.m_peditMinIntValue->setText("-40000"); },
             {"The following data is invalid:\nThe minimum value cannot be less than -32768"},
             false},
            {"text with an integer page at its limit",
             kMOXCustomFieldTypeText,
             "New",
             "NEW",
             [](Dlg& d) { d.m_peditMinIntValue->setText("-32768"); },
             {},
             true},
        };
        for (const Row& row : rows) {
            Dlg d(&c.doc, nullptr, Dlg::eAdd, nullptr);
            // Fixes the locale, so "1.50" is read with a point on any machine. Without
            // OmitGroupSeparator this locale would write 32767 as 32,767, which the expected texts
            // do not contain.
            d.m_locale = QLocale(QLocale::English, QLocale::UnitedStates);
            d.m_locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
            // The format has to be chosen before the fill, because showing the text page in add
            // mode sets its length back to 255, as textPageLength checks. A length typed earlier
            // would be lost.
            Choose(d, row.type);
            d.m_peditFieldName->setText(row.name);
            d.m_peditFieldCode->setText(row.code);
            row.fill(d);
            const QStringList shown = Press(d.m_buttonOk, row.answers);
            // The whole list is compared, so an extra box, a missing one or a different order
            // fails the row. The message names the row and joins the texts that were really shown.
            QVERIFY2(shown == row.shown, qPrintable(QString(row.what) + ": " + shown.join("|")));
            // A refused OK must leave the result at something other than Accepted, and the next
            // check ties the built definition to the same condition: it exists exactly when the
            // dialog was accepted.
            QVERIFY2((d.result() == QDialog::Accepted) == row.accepted, row.what);
            QVERIFY2((d.GetCustomFieldToAdd() != nullptr) == row.accepted, row.what);
        }
    }

    // The built definitions: the name and code trimmed (the code upper-cased),
    // order 0, and each format's values.
    void addBuildsEachFormat() {
        CachedDoc c;
        // check receives the base type and casts it down to the class of its format. The casts are
        // unchecked, so the loop has to compare GetType with the row's type before it calls check.
        struct Row {
            enumMOXCustomFieldType type;
            std::function<void(Dlg&)> fill;
            std::function<bool(const CMOXCustomField&)> check;
        };
        const Row rows[] = {
            {kMOXCustomFieldTypeText, [](Dlg& d) { d.m_peditDefaultTextValue->setText("abc"); },
             [](const CMOXCustomField& f) {
                 // Only the default is typed; 255 is the length the page starts with.
                 const auto& t = static_cast<const CMOXCustomTextField&>(f);
                 return t.m_defaultText == CZQString("abc") && t.m_maxLength == 255;
             }},
            {kMOXCustomFieldTypeInteger, [](Dlg& d) { d.m_peditMaxIntValue->setText("9"); },
             [](const CMOXCustomField& f) {
                 // A minimum left alone is stored as -2147483647, one above the smallest 32-bit
                 // value, and mirrors the 2147483647 that editWritesOnlyAtOk finds for a cleared
                 // maximum. An empty default is recorded as not set instead of as 0.
                 const auto& n = static_cast<const CMOXCustomIntField&>(f);
                 return !n.IsDefaultValueSet() && n.m_minimum == -2147483647 && n.m_maximum == 9;
             }},
            {kMOXCustomFieldTypeFloat, [](Dlg& d) { d.m_peditDefaultFloatValue->setText("2.5"); },
             [](const CMOXCustomField& f) {
                 // 2.5 has an exact binary form, so comparing with == is reliable. 1.7E+308 is
                 // what an untouched maximum is stored as.
                 const auto& n = static_cast<const CMOXCustomFloatField&>(f);
                 return n.IsDefaultValueSet() && n.m_default == 2.5 && n.m_maximum == 1.7E+308;
             }},
            {kMOXCustomFieldTypeList, [](Dlg&) {},
             [](const CMOXCustomField& f) {
                 // A list without any values is accepted, with an empty default item.
                 const auto& l = static_cast<const CMOXCustomListField&>(f);
                 return l.m_items.GetCount() == 0 && l.m_defaultItem.IsEmpty();
             }},
            {kMOXCustomFieldTypeMOXUser, [](Dlg& d) { d.m_pcomboboxUsers->setCurrentText("carl"); },
             [](const CMOXCustomField& f) {
                 // The default user is kept by name, not by record ID.
                 return static_cast<const CMOXCustomMOXUserField&>(f).m_defaultUser == CZQString("carl");
             }},
            {kMOXCustomFieldTypeDateTime,
             [](Dlg& d) {
                 // The page starts at "Not set", which keeps the time controls disabled, so a date
                 // choice comes first, as it would for a user.
                 d.m_radioDateCurrent->setChecked(true);
                 d.m_radioTimeRelative->setChecked(true);
                 d.m_editTimeRelative->setText("2");
             },
             [](const CMOXCustomField& f) {
                 const auto& t = static_cast<const CMOXCustomDateTimeField&>(f);
                 // The edit takes hours and the rule keeps minutes: 2 becomes 120. Date type 2 is
                 // the current date and time type 1 the relative time; "Include Time" was not
                 // touched and is on.
                 return t.m_defaultRule.GetDateType() == 2 && t.m_defaultRule.GetTimeType() == 1 &&
                        t.m_defaultRule.GetMinuteOffset() == 120 && t.m_includeTime;
             }},
            {kMOXCustomFieldTypeDateTime, [](Dlg&) {},  // "Not set" with "Current time"
             [](const CMOXCustomField& f) {
                 // With "Not set" the date type is 3 and the fixed date and time stays unset, even
                 // though "Current time" is still checked on the page.
                 const auto& t = static_cast<const CMOXCustomDateTimeField&>(f);
                 return t.m_defaultRule.GetDateType() == 3 && !t.m_defaultRule.GetFixedDateTime().IsDateTimeSet();
             }},
            {kMOXCustomFieldTypeCheckBox, [](Dlg& d) { d.m_pcomboboxChecked->setCurrentIndex(0); },
             [](const CMOXCustomField& f) { return static_cast<const CMOXCustomCheckBoxField&>(f).m_defaultChecked; }},
            {kMOXCustomFieldTypeCheckBox, [](Dlg&) {},
             [](const CMOXCustomField& f) {
                 return !static_cast<const CMOXCustomCheckBoxField&>(f).m_defaultChecked;
             }},
        };
        for (const Row& row : rows) {
            Dlg d(&c.doc, nullptr, Dlg::eAdd, nullptr);
            QCOMPARE(d.windowTitle(), QString("Add Custom Field"));
            Choose(d, row.type);
            // The outer blanks must go while the one inside the name stays: "  Found In  " becomes
            // "Found In". The code is typed in small letters to show that it is upper-cased.
            d.m_peditFieldName->setText("  Found In  ");
            d.m_peditFieldCode->setText("found");
            row.fill(d);
            QCOMPARE(Press(d.m_buttonOk), QStringList());
            const CMOXCustomField* made = d.GetCustomFieldToAdd();
            QVERIFY(made);
            // This must come before row.check, whose static_cast is valid only for a definition of
            // exactly this type.
            QCOMPARE(made->GetType(), row.type);
            QCOMPARE(ToQString(made->GetName()), QString("Found In"));
            QCOMPARE(ToQString(made->GetFieldCode()), QString("FOUND"));
            QCOMPARE(made->GetOrderNumber(), 0u);
            QVERIFY2(row.check(*made), qPrintable(QString::number(int(row.type))));
        }
    }

    // Edit mode writes into the caller's definition only at OK; a change of
    // letter case alone in the name is refused as a duplicate, as another
    // definition's name is; the name left exactly as it was is no duplicate.
    void editWritesOnlyAtOk() {
        CachedDoc c;
        // The shared pointer is held for the whole test, because both lookups below return
        // definitions that belong to this list.
        const std::shared_ptr<CMOXCustomFieldList> cached = c.doc.ClientCache()->GetCustomFieldDefinitions(nullptr);
        // The dialog edits a clone, so the cached Severity keeps its name whatever is typed. That
        // cached entry is what "SEVERITY" later collides with. The clone is declared outside the
        // blocks, so it outlives the dialogs that write into it.
        std::unique_ptr<CMOXCustomField> severity(cached->FindCustomFieldWithFieldID(1)->Clone());
        {
            Dlg d(&c.doc, nullptr, Dlg::eEdit, severity.get());
            QCOMPARE(d.windowTitle(), QString("Edit Custom Field"));
            // The format is fixed once a definition exists, so the combo is disabled in edit mode.
            QVERIFY(!d.m_pcomboboxFieldFormat->isEnabled());
            QCOMPARE(d.m_peditDefaultTextValue->text(), QString("low"));
            QCOMPARE(d.m_peditMaxTextLength->text(), QString("20"));
            // Differs from the cached "Size" only in case, so the name comparison must ignore case
            // to refuse it.
            d.m_peditFieldName->setText("size");
            QCOMPARE(Press(d.m_buttonOk),
                     QStringList{"A custom field with this name already exists. Choose another field name."});
            // These texts are never confirmed: the dialog is rejected without another OK, and the
            // clone's name is then expected to be unchanged.
            d.m_peditFieldName->setText("SEVERITY");
            d.m_peditDefaultTextValue->setText("high");
            d.reject();
        }
        QCOMPARE(ToQString(severity->GetName()), QString("Severity"));
        {
            Dlg d(&c.doc, nullptr, Dlg::eEdit, severity.get());
            d.m_peditFieldName->setText("SEVERITY");
            d.m_peditDefaultTextValue->setText("high");
            QCOMPARE(Press(d.m_buttonOk),
                     QStringList{"A custom field with this name already exists. Choose another field name."});
            // The refusal leaves the dialog usable, so the name is corrected in the same one and
            // OK pressed again. The "high" typed before the refusal is still in its edit and is
            // written by that second OK.
            QVERIFY(d.result() != int(QDialog::Accepted));
            d.m_peditFieldName->setText("Severity");
            QCOMPARE(Press(d.m_buttonOk), QStringList());
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        QCOMPARE(ToQString(severity->GetName()), QString("Severity"));
        QCOMPARE(ToQString(static_cast<CMOXCustomTextField*>(severity.get())->m_defaultText), QString("high"));

        // An integer definition shows its bounds; empty ones go back to none.
        std::unique_ptr<CMOXCustomField> size(cached->FindCustomFieldWithFieldID(2)->Clone());
        // Declared after size, so it is destroyed first and never holds a pointer to a deleted
        // definition.
        Dlg d(&c.doc, nullptr, Dlg::eEdit, size.get());
        QCOMPARE(d.m_peditDefaultIntValue->text(), QString("7"));
        QCOMPARE(d.m_peditMinIntValue->text(), QString("1"));
        // Clearing an edit removes the bound or the default. After OK the maximum is 2147483647
        // and the default is not set, while the minimum of 1, which was not touched, stays.
        d.m_peditMaxIntValue->clear();
        d.m_peditDefaultIntValue->clear();
        QCOMPARE(Press(d.m_buttonOk), QStringList());
        const auto* number = static_cast<const CMOXCustomIntField*>(size.get());
        QVERIFY(!number->IsDefaultValueSet());
        QCOMPARE(number->m_maximum, 2147483647);
        QCOMPARE(number->m_minimum, 1);

        // Edit mode without a definition is told and rejected.
        Dlg broken(&c.doc, nullptr, Dlg::eEdit, nullptr);
        // Uses a name and a code that no cached definition has, so the checks for blanks and
        // duplicates pass and the missing definition is the only thing left to report.
        broken.m_peditFieldName->setText("Other");
        broken.m_peditFieldCode->setText("OTHER");
        QCOMPARE(Press(broken.m_buttonOk), QStringList{"There was an error editing the custom field."});
        QCOMPARE(broken.result(), int(QDialog::Rejected));
    }

    // A comma locale reads and writes its own decimal point.
    void floatWithCommaLocale() {
        CachedDoc c;
        Dlg d(&c.doc, nullptr, Dlg::eAdd, nullptr);
        // In this locale the comma is the decimal point and the point separates groups. The
        // options are set again because a newly built QLocale starts with the default ones.
        d.m_locale = QLocale(QLocale::German, QLocale::Germany);
        d.m_locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        Choose(d, kMOXCustomFieldTypeFloat);
        d.m_peditFieldName->setText("Ratio");
        d.m_peditFieldCode->setText("RATIO");
        d.m_peditDefaultFloatValue->setText("1,5");
        d.m_peditMaxFloatValue->setText("2,50");
        // Only one answer is needed: "1,5" is already in its short form and raises no question,
        // while "2,50" does. Both the message and the corrected edit must use the comma.
        QCOMPARE(Press(d.m_buttonOk, {Answer("OK")}),
                 QStringList{"The maximum value needs to be rounded and will be modified from 2,50 to 2,5."});
        QCOMPARE(d.m_peditMaxFloatValue->text(), QString("2,5"));
        const auto* made = static_cast<const CMOXCustomFloatField*>(d.GetCustomFieldToAdd());
        QVERIFY(made);
        // 1.5 and 2.5 are exact in binary. A comma that was not understood as the decimal point
        // could not give these values.
        QCOMPARE(made->m_default, 1.5);
        QCOMPARE(made->m_maximum, 2.5);
    }

    // The form's controls carry their object names and texts; the stacked
    // pages stand in the order of the format combo.
    void formControlsByName() {
        CachedDoc c;
        Dlg d(&c.doc, nullptr, Dlg::eAdd, nullptr);
        // Pairs of object name and text. An ampersand marks the keyboard shortcut letter and is
        // part of the text compared. The faults are joined into one string, so a failure lists
        // every control that differs and an empty string means none does.
        const tmoxqtest::NamedControl rows[] = {
            {"m_plabelFieldName", "Field &name:"},
            {"m_plabelFieldCode", "Field &code:"},
            {"m_plabelFieldCodeHeader", "%CF_"},
            {"m_plabelFieldCodeTrail", "%"},
            {"m_plabelFieldFormat", "Field &format:"},
            {"m_pgroupFieldProperties", "Field Properties"},
            {"m_pbuttonAddListItem", "&Add..."},
            {"m_pbuttonEditListItem", "&Edit..."},
            {"m_pbuttonDeleteListItem", "&Delete"},
            {"m_groupDate", "Default Date"},
            {"m_groupTime", "Include Time"},
            {"m_labelDateRelative", "from current date"},
            {"m_labelTimeRelative", "hours from current time"},
            {"m_radioDateCurrent", "Current date"},
            {"m_radioDateNotSet", "Not set"},
            {"m_radioTimeCurrent", "Current time"},
            {"m_buttonOk", "OK"},
            {"m_buttonCancel", "Cancel"},
        };
        QCOMPARE(tmoxqtest::NamedControlFaults(d, rows).join("; "), QString());
        // The order must match the format values used by Choose, where the page index is the type
        // minus 1: text is 0 and the check box 6. A new format needs its page here and in the
        // count of 7.
        const char* const pages[] = {"m_ppageText", "m_ppageInt",      "m_ppageFloat", "m_ppageList",
                                     "m_ppageUser", "m_ppageDateTime", "m_ppageCheck"};
        auto* stack = d.findChild<QStackedWidget*>("m_pstackProperties");
        // QVERIFY leaves the test when the stack is not found, so the null pointer is not used
        // below.
        QVERIFY(stack);
        QCOMPARE(stack->count(), 7);
        for (int i = 0; i < 7; ++i) QCOMPARE(stack->widget(i)->objectName(), QString(pages[i]));
    }

    // The text page shows 255 each time it is shown in add mode; a length
    // of 256 or more falls back to 255 when the edit is left.
    void textPageLength() {
        CachedDoc c;
        Dlg d(&c.doc, nullptr, Dlg::eAdd, nullptr);
        QCOMPARE(d.m_peditMaxTextLength->text(), QString("255"));
        // The 12 must not survive the change to the integer page and back.
        d.m_peditMaxTextLength->setText("12");
        Choose(d, kMOXCustomFieldTypeInteger);
        Choose(d, kMOXCustomFieldTypeText);
        QCOMPARE(d.m_peditMaxTextLength->text(), QString("255"));
        // Tries the last length that stays and the first that falls back. setText does not emit
        // editingFinished, so the slot for leaving the edit is called directly.
        for (const char* typed : {"255", "256"}) {
            d.m_peditMaxTextLength->setText(typed);
            d.slotValidateMaxTextLengthEntry();
            QCOMPARE(d.m_peditMaxTextLength->text(), QString("255"));
        }
    }

    // List values: blanks and exact duplicates refused (letter case counts),
    // ';' and ',' cannot be typed, deleting the default resets it.
    void listValues() {
        CachedDoc c;
        Dlg d(&c.doc, nullptr, Dlg::eAdd, nullptr);
        Choose(d, kMOXCustomFieldTypeList);
        // Before the first value is added the combo is quite empty; the blank entry for no default
        // comes with the values.
        QCOMPARE(Items(d.m_pcomboboxList), QStringList());
        // Presses Add once and types each text in turn. A refused text leaves the entry open to
        // another try, so one press can yield several messages, and the closing reject ends an
        // entry that is still open. Each step copies its text, because the steps run only after
        // the loop has finished.
        auto add = [&](const QStringList& typed) {
            std::deque<tmoxqtest::Step> steps;
            for (const QString& text : typed)
                steps.push_back(On<CMOXCustomFieldListValueDlg>([text](CMOXCustomFieldListValueDlg& e) {
                    e.m_editValue->setText(text);
                    e.m_buttonOk->click();
                }));
            steps.push_back(On<CMOXCustomFieldListValueDlg>([](CMOXCustomFieldListValueDlg& e) { e.reject(); }));
            return Press(d.m_pbuttonAddListItem, steps);
        };
        QCOMPARE(add({"x"}), QStringList());
        QCOMPARE(add({"X"}), QStringList());
        // " x " is trimmed before the comparison and so equals the existing "x", whereas "X" was
        // accepted just above as a different value.
        QCOMPARE(add({"   ", " x "}), (QStringList{"You cannot enter a blank item.",
                                                  "The item you are trying to add is already in the list."}));
        QCOMPARE(Rows(d.m_plistWidget), (QStringList{"x", "X"}));
        QCOMPARE(Items(d.m_pcomboboxList), (QStringList{"", "x", "X"}));
        // The value added last is the current row, and the two refused entries have not moved it.
        QCOMPARE(d.m_plistWidget->currentRow(), 1);

        CMOXCustomFieldListValueDlg entry(&d, false);
        QCOMPARE(entry.windowTitle(), QString("Add List Value"));
        // Sends real key presses, since the rule concerns typing: the semicolon and the comma are
        // dropped and the letters around them stay.
        QTest::keyClicks(entry.m_editValue, "a;b,c");
        QCOMPARE(entry.m_editValue->text(), QString("abc"));

        // Runs only when the variable names a folder; unset and empty both skip it. The window has
        // to be exposed before it is grabbed.
        if (!qEnvironmentVariableIsEmpty("TMOX_SCREENSHOT_DIR")) {
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QVERIFY(d.grab().save(qEnvironmentVariable("TMOX_SCREENSHOT_DIR") + "/custom-field-list.png"));
        }
        d.m_pcomboboxList->setCurrentText("X");
        // QListWidget keeps the selection apart from the current row, so it is cleared first and
        // "X", the chosen default, is the only row the slot can delete.
        d.m_plistWidget->clearSelection();
        d.m_plistWidget->item(1)->setSelected(true);
        d.slotDeleteListItem();
        QCOMPARE(Rows(d.m_plistWidget), QStringList{"x"});
        QCOMPARE(d.m_pcomboboxList->currentText(), QString());
        d.m_peditFieldName->setText("Colour");
        d.m_peditFieldCode->setText("COLOUR");
        QCOMPARE(Press(d.m_buttonOk), QStringList());
        const auto* made = static_cast<const CMOXCustomListField*>(d.GetCustomFieldToAdd());
        // The pointer is tested first, so the later conditions are not evaluated on null. The
        // deleted "X" must be gone both from the items and from the default.
        QVERIFY(made && made->m_items.GetCount() == 1 && made->m_defaultItem.IsEmpty());
    }

    // A value whose entry was cancelled, or left as it was, stays the row
    // the list page selects when it is built again (another format chosen,
    // then List again).
    void editedRowSelectedAgain() {
        CachedDoc c;
        Dlg d(&c.doc, nullptr, Dlg::eAdd, nullptr);
        // Unlike Choose, this emits activated itself, so the rebuild runs through the dialog's own
        // signal connection, as it does when a user picks a format.
        auto choose = [&](enumMOXCustomFieldType type) {
            d.m_pcomboboxFieldFormat->setCurrentIndex(int(type) - 1);
            emit d.m_pcomboboxFieldFormat->activated(int(type) - 1);
        };
        choose(kMOXCustomFieldTypeList);
        for (const char* value : {"a", "b"})
            Press(d.m_pbuttonAddListItem, {On<CMOXCustomFieldListValueDlg>([value](CMOXCustomFieldListValueDlg& e) {
                      e.m_editValue->setText(value);
                      e.m_buttonOk->click();
                  })});
        QCOMPARE(Rows(d.m_plistWidget), (QStringList{"a", "b"}));
        // The first pass cancels the entry and the second confirms it without a change. Either way
        // the values must still be a and b, with the second one selected.
        for (const bool cancel : {true, false}) {
            d.m_plistWidget->clearSelection();
            d.m_plistWidget->item(1)->setSelected(true);
            Press(d.m_pbuttonEditListItem, {On<CMOXCustomFieldListValueDlg>([cancel](CMOXCustomFieldListValueDlg& e) {
                      if (cancel) e.reject(); else e.m_buttonOk->click();
                  })});
            QCOMPARE(Rows(d.m_plistWidget), (QStringList{"a", "b"}));
            // Leaving the list page and coming back builds it again, which is where the remembered
            // row is needed.
            choose(kMOXCustomFieldTypeText);
            choose(kMOXCustomFieldTypeList);
            QCOMPARE(Rows(d.m_plistWidget), (QStringList{"a", "b"}));
            // Current row, selection and the Edit button are checked separately, because a list
            // widget can have a current row that is not selected.
            QCOMPARE(d.m_plistWidget->currentRow(), 1);
            QVERIFY(d.m_plistWidget->item(1)->isSelected());
            QVERIFY(d.m_pbuttonEditListItem->isEnabled());
        }
    }

    // Users: active ones sorted ignoring case after the empty name; an
    // inactive stored default is offered and selected in edit mode.
    void userPage() {
        CachedDoc c;
        Dlg add(&c.doc, nullptr, Dlg::eAdd, nullptr);
        Choose(add, kMOXCustomFieldTypeMOXUser);
        // zed is left out because it is inactive and no stored default needs it here.
        QCOMPARE(Items(add.m_pcomboboxUsers), (QStringList{"", "Ann", "carl"}));
        // Lives on the stack and is declared before the dialog that points to it, so it outlives
        // that dialog.
        CMOXCustomMOXUserField owner("Owner", "OWNER", 4, "zed");
        Dlg edit(&c.doc, nullptr, Dlg::eEdit, &owner);
        QCOMPARE(Items(edit.m_pcomboboxUsers), (QStringList{"", "Ann", "carl", "zed"}));
        QCOMPARE(edit.m_pcomboboxUsers->currentText(), QString("zed"));
    }

    // Date/time: the time controls are off with "Not set" or without
    // "Include Time"; a stored offset of 90 minutes shows 1 hour; a stored
    // time stays shown until a toggle resets it to 12:00:00.
    void dateTimePage() {
        CachedDoc c;
        Dlg d(&c.doc, nullptr, Dlg::eAdd, nullptr);
        Choose(d, kMOXCustomFieldTypeDateTime);
        QVERIFY(d.m_radioDateNotSet->isChecked() && d.m_radioTimeCurrent->isChecked());
        QVERIFY(!d.m_radioTimeSpecific->isEnabled() && !d.m_editTimeSpecific->isEnabled());
        // Takes away one cause of the disabling at a time: with a date chosen the time controls
        // come on, and switching "Include Time" off disables them again although the date is still
        // set.
        d.m_radioDateCurrent->setChecked(true);
        QVERIFY(d.m_radioTimeSpecific->isEnabled());
        d.m_groupTime->setChecked(false);
        QVERIFY(!d.m_radioTimeSpecific->isEnabled());

        CVRDateTime fixed;
        fixed.SetDateTime(2026, 3, 4, 9, 30, 15);
        // The first two numbers make date and time relative. The 2 is the index expected in the
        // unit combo and the 3 the amount in the date edit. The 90 is in minutes and is cut to
        // whole hours, so the time edit shows 1.
        CMOXCustomDateTimeField offset("Due", "DUE", &fixed, 1, 1, 2, 3, 90, 5, true);
        Dlg edit(&c.doc, nullptr, Dlg::eEdit, &offset);
        QVERIFY(edit.m_radioDateRelative->isChecked() && edit.m_radioTimeRelative->isChecked());
        QCOMPARE(edit.m_editTimeRelative->text(), QString("1"));
        QCOMPARE(edit.m_editDateRelative->text(), QString("3"));
        QCOMPARE(edit.m_comboDateRelative->currentIndex(), 2);

        // Types 0 and 0 select the fixed date and time instead of an offset, so the page has a
        // stored time to show.
        CMOXCustomDateTimeField at("At", "AT", &fixed, 0, 0, 0, 0, 0, 6, true);
        Dlg specific(&c.doc, nullptr, Dlg::eEdit, &at);
        QDateTime local;
        // The expected time is converted from the same stored value instead of being written as
        // 9:30:15, so the test does not depend on the machine's time zone. The conversion must
        // succeed before local is compared.
        QVERIFY(GetQDateTimeLocal(fixed, local));
        QCOMPARE(specific.m_editTimeSpecific->time(), local.time());
        // Switching the group off and on again is enough to lose the stored time, which is
        // replaced by noon.
        specific.m_groupTime->setChecked(false);
        specific.m_groupTime->setChecked(true);
        QCOMPARE(specific.m_editTimeSpecific->time(), QTime(12, 0, 0));
        // TMOX_SCREENSHOT_DIR set: the date/time page's picture is kept there.
        if (!qEnvironmentVariableIsEmpty("TMOX_SCREENSHOT_DIR")) {
            edit.show();
            QVERIFY(QTest::qWaitForWindowExposed(&edit));
            QVERIFY(edit.grab().save(qEnvironmentVariable("TMOX_SCREENSHOT_DIR") + "/custom-field-datetime.png"));
        }
    }
};

// The .moc file included below holds the meta-object code for the test class. A Q_OBJECT class
// defined in a .cpp file needs this include, as QtTest finds the test slots through that code.
TMOX_QTEST_CLASS(CMOXAddEditCustomFieldDlgTest)
#include "CMOXAddEditCustomFieldDlg_test.moc"
