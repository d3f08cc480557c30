// The fix event dialog's rules on records made here: dates only below
// tracker version 0x80000 and with their time from it on, the permission's
// date bounds and an unchecked date, notes at 4056 bytes and one past, the
// custom fields that get controls (ids 300-3000 and 32767) and their checks
// (integers and reals printed back, "Y"/"N" boxes, required fields), the
// single status taken as it is, a system entry kept, and every refusal in
// an "Input Error" box with the dialog left open; with nothing to write
// into, no field offered.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <memory>

#include "foundation/records/CFieldSecurity.h"
#include "foundation/records/CVREvent.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CVRQCalendarCtrl.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/issues/CMOXFixEventDlg.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXZQProEvent.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

struct Fixture {
    CMOXZQProEventWithDisplayInfoPlus plus;
    CMOXFixDefectAction action;
    CMOXFixDefectAllowed allowed;
    uint32_t position = 0;

    explicit Fixture(uint32_t version = 3, bool keepDates = true) {
        auto* info = new CMOXZQProEventWithDisplayInfo();
        info->m_eventName = "Resolve";
        info->m_text = "More";
        info->m_fieldSecurity = std::make_unique<CFieldSecurityList>();
        info->m_userChoices.AddEntry(1, "Ann");
        info->m_userChoices.AddEntry(2, "Bob");
        info->m_stateChoices.AddEntry(1, "Open");
        info->m_stateChoices.AddEntry(2, "Resolved");
        plus.m_event.reset(info);
        plus.m_versionNumber = version;
        plus.m_keepEventDate = keepDates;
        action.m_event = std::make_unique<CZQEvent>();
        action.m_event->m_enteredByUserID = 1;
        action.m_event->m_secondID = 2;
        action.m_event->m_eventDateTime.SetGMTDateTimeFromLocal(2026, 12, 10, 15, 30, 0);
        allowed.m_allowed = true;
    }
    CMOXZQProFieldDefinition& Define(uint32_t recordID, int16_t id, int16_t type, const char* name, bool required,
                                     uint32_t format = 0) {
        CItemWithDBRecordId* made = new CMOXZQProFieldDefinition();
        auto* field = static_cast<CMOXZQProFieldDefinition*>(made);
        field->SetDBRecordID(recordID);
        field->m_fieldID = id;
        field->m_fieldType = type;
        field->m_shortName = name;
        field->m_required = required;
        field->m_displayFormat = format;
        field->m_maximumLength = 100;
        field->m_position = ++position;
        plus.m_event->m_fieldDefinitions.AddItem(&made);
        return *field;
    }
    // Entered by, date and notes (optional unless told).
    void Standard(bool notesRequired = false) {
        Define(1, 1, -1, "Entered by", true);
        Define(2, 2, -1, "Date", false);
        Define(3, 3, -1, "Notes", notesRequired);
    }
    CZQEvent& event() { return *action.m_event; }
};

// Runs OK; the texts and titles of the boxes, and whether it closed.
struct Ok {
    QStringList texts;
    QStringList titles;
    bool accepted = false;
};
Ok PressOk(CMOXFixEventDlg& dialog) {
    Ok ok;
    tmoxqtest::Driver driver({[&](QWidget* modal) {
        ok.titles << modal->windowTitle().trimmed();
        return false;
    }});
    dialog.setResult(QDialog::Rejected);
    ok.texts = driver.Run([&] { dialog.m_ppushOk->click(); });
    ok.accepted = dialog.result() == QDialog::Accepted;
    return ok;
}

QDateTime LocalOf(const CVRDateTime& when) {
    QDateTime local;
    GetQDateTimeLocal(when, local);
    return local;
}

}  // namespace

class CMOXFixEventDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Below 0x80000 the date is a date (stored at midnight); from it on the
    // time of day is kept too.
    void datesByTrackerVersion() {
        struct Row {
            uint32_t version;
            bool withTime;
            QTime stored;
        };
        for (const Row& row : {Row{0x7FFFF, false, QTime(0, 0)}, Row{0x80000, true, QTime(15, 30)}}) {
            Fixture f(row.version);
            f.Standard();
            CMOXFixEventDlg dialog(nullptr, &f.plus, &f.action, &f.allowed, nullptr);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Resolve"));
            QVERIFY(dialog.m_pdateEnteredDate->isChecked());
            QCOMPARE(dialog.m_pdateEnteredDate->GetDateTime().time() != QTime(15, 30), !row.withTime);
            const Ok ok = PressOk(dialog);
            QVERIFY2(ok.accepted, qPrintable(ok.texts.join('|')));
            QCOMPARE(LocalOf(f.event().m_eventDateTime), QDateTime(QDate(2026, 12, 10), row.stored));
        }
        // Without the keep-dates flag a stored date starts from now.
        Fixture now(0x80000, false);
        now.Standard();
        CMOXFixEventDlg dialog(nullptr, &now.plus, &now.action, &now.allowed, nullptr);
        QCOMPARE(dialog.m_pdateEnteredDate->GetDate(), QDate::currentDate());
    }

    // The permission's bounds: before the earliest, after the latest (which
    // wins when both apply), unset bounds never checked; an unchecked date
    // counts as before any earliest date and otherwise fails as required.
    void dateBounds() {
        const QString prior = QStringLiteral("The date of this event occurs prior to the date of its parent event.");
        const QString after = QStringLiteral("The date of this event occurs after the date of one or more child events.");
        struct Row {
            const char* what;
            QDate earliest, latest;
            bool checked;
            QString message;  // empty: accepted
        };
        const Row rows[] = {
            {"no bounds", {}, {}, true, {}},
            {"inside", QDate(2026, 12, 1), QDate(2026, 12, 31), true, {}},
            {"on the earliest day", QDate(2026, 12, 10), {}, true, {}},
            {"before the earliest", QDate(2026, 12, 11), {}, true, prior},
            {"after the latest", {}, QDate(2026, 12, 9), true, after},
            {"both apply", QDate(2026, 12, 11), QDate(2026, 12, 9), true, after},
            {"unchecked with an earliest date", QDate(2026, 12, 1), {}, false, prior},
            {"unchecked with only a latest date", {}, QDate(2026, 12, 31), false,
             QStringLiteral("Date is a required field.")},
        };
        for (const Row& row : rows) {
            Fixture f;
            f.Standard();
            if (row.earliest.isValid()) SetDate(f.allowed.m_earliestDate, row.earliest);
            if (row.latest.isValid()) SetDate(f.allowed.m_latestDate, row.latest);
            CMOXFixEventDlg dialog(nullptr, &f.plus, &f.action, &f.allowed, nullptr);
            dialog.m_pdateEnteredDate->setChecked(row.checked);
            const Ok ok = PressOk(dialog);
            QVERIFY2(ok.accepted == row.message.isEmpty(), row.what);
            QVERIFY2(ok.texts == (row.message.isEmpty() ? QStringList() : QStringList{row.message}), row.what);
            if (!row.message.isEmpty()) QVERIFY2(ok.titles == QStringList{"Input Error"}, row.what);
        }
    }

    // Optional notes up to 4056 bytes (UTF-8) pass; 4057 are refused with
    // the product-titled box; required notes are only checked for being
    // empty.
    void notesLimit() {
        const QString twoByte = QString(2028, QChar(0xE9));  // 4056 bytes
        struct Row {
            const char* what;
            bool required;
            QString notes;
            QString message;
            QString title;
        };
        const Row rows[] = {
            {"4056 bytes", false, twoByte, {}, {}},
            {"4057 bytes", false, twoByte + QLatin1Char('a'),
             QStringLiteral("Comments must be less than 4057 characters long."), QStringLiteral("Tavrin MOX")},
            {"blanks around do not count", false, QStringLiteral("  ") + twoByte + QStringLiteral("\n"), {}, {}},
            {"required, long", true, twoByte + twoByte, {}, {}},
            {"required, empty", true, QStringLiteral("   "), QStringLiteral("Notes is a required field."),
             QStringLiteral("Input Error")},
        };
        for (const Row& row : rows) {
            Fixture f;
            f.Standard(row.required);
            CMOXFixEventDlg dialog(nullptr, &f.plus, &f.action, &f.allowed, nullptr);
            dialog.m_ptextNotes->setPlainText(row.notes);
            const Ok ok = PressOk(dialog);
            QVERIFY2(ok.accepted == row.message.isEmpty(), row.what);
            QVERIFY2(ok.texts == (row.message.isEmpty() ? QStringList() : QStringList{row.message}), row.what);
            if (!row.message.isEmpty()) QVERIFY2(ok.titles == QStringList{row.title}, row.what);
            if (row.message.isEmpty())
                QVERIFY2(ToQString(f.event().m_eventText) == row.notes.trimmed(), row.what);
        }
    }

    // Controls only for ids 300-3000 and 32767 and known types; integers
    // and reals must print back as typed; check boxes store "Y" or "N".
    void customFields() {
        Fixture f;
        f.Standard();
        f.Define(40, 300, 2, "Count", false, 1);
        f.Define(41, 301, 2, "Ratio", false, 2);
        f.Define(42, 302, 3, "Flag", true);
        f.Define(43, 32700, 2, "Hidden id", false);
        f.Define(44, 3001, 2, "Past the range", false);
        f.Define(45, 303, 99, "Odd type", false);
        f.Define(46, 32767, 2, "Unset base", false);
        f.event().m_customValues.SetValueInList(40, CZQString("3"), false);
        f.event().m_customValues.SetValueInList(42, CZQString("Y"), false);
        CMOXFixEventDlg dialog(nullptr, &f.plus, &f.action, &f.allowed, nullptr);
        QVERIFY(!dialog.m_ptabCustom->isHidden());
        QCOMPARE(dialog.m_ptabCustom->tabText(0), QStringLiteral("More"));
        QStringList names;
        for (QWidget* control : dialog.CustomControls()) names << control->objectName();
        QCOMPARE(names, (QStringList{"Count", "Ratio", "Flag", "Unset base"}));
        auto* count = qobject_cast<QLineEdit*>(dialog.CustomControls().at(0));
        auto* ratio = qobject_cast<QLineEdit*>(dialog.CustomControls().at(1));
        auto* flag = qobject_cast<QCheckBox*>(dialog.CustomControls().at(2));
        QCOMPARE(count->text(), QStringLiteral("3"));
        QVERIFY(flag->isChecked());
        struct Row {
            const char* count;
            const char* ratio;
            QString message;
        };
        const Row rows[] = {
            {"007", "1.5", QStringLiteral("Custom field Count is invalid.")},
            {"7", "1.50", QStringLiteral("Custom field Ratio is invalid.")},
            {"7", "1.5", {}},
        };
        for (const Row& row : rows) {
            count->setText(QLatin1String(row.count));
            ratio->setText(QLatin1String(row.ratio));
            flag->setChecked(false);
            const Ok ok = PressOk(dialog);
            QVERIFY2(ok.accepted == row.message.isEmpty(), row.count);
            QVERIFY2(ok.texts == (row.message.isEmpty() ? QStringList() : QStringList{row.message}), row.ratio);
        }
        CZQString stored;
        f.event().m_customValues.GetStringValueByCustomFieldRecordID(40, stored);
        QCOMPARE(ToQString(stored), QStringLiteral("7"));
        f.event().m_customValues.GetStringValueByCustomFieldRecordID(42, stored);
        QCOMPARE(ToQString(stored), QStringLiteral("N"));

        // A list whose only custom field has the id 32700 counts as having
        // custom fields: the tab shows, without a control.
        Fixture only;
        only.Standard();
        only.Define(50, 32700, 2, "Lonely", false);
        CMOXFixEventDlg lonely(nullptr, &only.plus, &only.action, &only.allowed, nullptr);
        QVERIFY(!lonely.m_ptabCustom->isHidden());
        QVERIFY(lonely.CustomControls().empty());
        // No custom field: no tab.
        Fixture none;
        none.Standard();
        CMOXFixEventDlg plain(nullptr, &none.plus, &none.action, &none.allowed, nullptr);
        QVERIFY(plain.m_ptabCustom->isHidden());
    }

    // A required custom text left empty is refused by name.
    void requiredCustomText() {
        Fixture f;
        f.Standard();
        f.Define(40, 300, 2, "Root Cause", true);
        CMOXFixEventDlg dialog(nullptr, &f.plus, &f.action, &f.allowed, nullptr);
        const Ok refused = PressOk(dialog);
        QCOMPARE(refused.texts, QStringList{"Root Cause is a required field."});
        QCOMPARE(refused.titles, QStringList{"Input Error"});
        qobject_cast<QLineEdit*>(dialog.CustomControls().at(0))->setText(QStringLiteral(" typo "));
        QVERIFY(PressOk(dialog).accepted);
        CZQString stored;
        f.event().m_customValues.GetStringValueByCustomFieldRecordID(40, stored);
        QCOMPARE(ToQString(stored), QStringLiteral("typo"));
    }

    // One status choice is taken without the combo (hidden); with two the
    // combo's text must name one.
    void resultingStatus() {
        Fixture single;
        single.Standard();
        single.Define(5, 5, -1, "Resulting State", true);
        single.plus.m_event->m_stateChoices.ClearEntries();
        single.plus.m_event->m_stateChoices.AddEntry(7, "Closed");
        CMOXFixEventDlg one(nullptr, &single.plus, &single.action, &single.allowed, nullptr);
        QVERIFY(one.m_pcomboResultingStatus->isHidden());
        QVERIFY(PressOk(one).accepted);
        QCOMPARE(single.event().m_secondID, 7u);

        Fixture two;
        two.Standard();
        two.Define(5, 5, -1, "Resulting State", false);
        CMOXFixEventDlg dialog(nullptr, &two.plus, &two.action, &two.allowed, nullptr);
        QCOMPARE(dialog.m_pcomboResultingStatus->currentText(), QStringLiteral("Resolved"));
        dialog.m_pcomboResultingStatus->setCurrentIndex(-1);
        QCOMPARE(PressOk(dialog).texts, QStringList{"Resulting State is a required field."});
        dialog.m_pcomboResultingStatus->setCurrentIndex(0);
        QVERIFY(PressOk(dialog).accepted);
        QCOMPARE(two.event().m_secondID, 1u);
    }

    // An event the system entered shows "System" and stays the system's.
    void systemEntryKept() {
        Fixture f;
        f.Standard();
        f.event().m_enteredByUserID = 0xFFFFFFFEu;
        CMOXFixEventDlg dialog(nullptr, &f.plus, &f.action, &f.allowed, nullptr);
        QCOMPARE(dialog.m_pcomboEnteredBy->count(), 1);
        QCOMPARE(dialog.m_pcomboEnteredBy->currentText(), QStringLiteral("System"));
        QVERIFY(PressOk(dialog).accepted);
        QCOMPARE(f.event().m_enteredByUserID, 0xFFFFFFFEu);
        // A required user not chosen is refused.
        Fixture none;
        none.Standard();
        none.event().m_enteredByUserID = 9;
        CMOXFixEventDlg nobody(nullptr, &none.plus, &none.action, &none.allowed, nullptr);
        QCOMPARE(nobody.m_pcomboEnteredBy->currentIndex(), -1);
        QCOMPARE(PressOk(nobody).texts, QStringList{"Entered by is a required field."});
    }

    // Notes and a custom text from the tracker holding a right-to-left
    // override, a line feed and an escape sequence show escaped; left so,
    // the event keeps their own bytes. A required field of such a name is
    // refused by the name as it shows.
    void trackerTextsShowEscapedAndKeepTheirBytes() {
        const char kNotes[] = "fixed \xE2\x80\xAE" "txt.exe\n\x1B[2Jdone ";
        const char kCause[] = "ca\xE2\x80\xAE" "use\n";
        Fixture f;
        f.Standard();
        f.Define(40, 300, 2, "Cause", false);
        f.event().m_eventText = kNotes;
        f.event().m_customValues.SetValueInList(40, CZQString(kCause), false);
        CMOXFixEventDlg dialog(nullptr, &f.plus, &f.action, &f.allowed, nullptr);
        QCOMPARE(dialog.m_ptextNotes->toPlainText(), QStringLiteral("fixed \\u{202E}txt.exe\n\\x1B[2Jdone "));
        auto* cause = qobject_cast<QLineEdit*>(dialog.CustomControls().at(0));
        QVERIFY(cause);
        QCOMPARE(cause->text(), QStringLiteral("ca\\u{202E}use\\x0A"));
        QVERIFY(PressOk(dialog).accepted);
        QCOMPARE(QByteArray(f.event().m_eventText.GetSafeStringPtr()), QByteArray(kNotes));
        CZQString stored;
        f.event().m_customValues.GetStringValueByCustomFieldRecordID(40, stored);
        QCOMPARE(QByteArray(stored.GetSafeStringPtr()), QByteArray(kCause));

        Fixture named;
        named.Standard();
        named.Define(41, 301, 2, "Ro\xE2\x80\xAE" "ot\n", true);
        CMOXFixEventDlg refused(nullptr, &named.plus, &named.action, &named.allowed, nullptr);
        QCOMPARE(PressOk(refused).texts, QStringList{"Ro\\u{202E}ot\\x0A is a required field."});
    }

    // With no event to write into, or no field security list, no field is
    // set up: the form stays as built, and OK records no fix and asks
    // nothing.
    void nothingToEditOffersNoFields() {
        for (const bool noEvent : {true, false}) {
            Fixture f;
            f.Standard();
            if (noEvent)
                f.action.m_event.reset();
            else
                f.plus.m_event->m_fieldSecurity.reset();
            CMOXFixEventDlg dialog(nullptr, &f.plus, &f.action, &f.allowed, nullptr);
            const char* what = noEvent ? "no event" : "no field security list";
            for (QWidget* w : std::initializer_list<QWidget*>{
                     dialog.m_pcomboEnteredBy, dialog.m_pdateEnteredDate, dialog.m_ptextNotes,
                     dialog.m_pcomboAssignedTo, dialog.m_pcomboResultingStatus, dialog.m_plineTimeSpent,
                     dialog.m_pcomboReleaseVersion})
                QVERIFY2(w->isVisibleTo(&dialog), qPrintable(QString("%1: %2").arg(what, w->objectName())));
            QVERIFY(dialog.m_ppushOk->isVisibleTo(&dialog) && dialog.m_ppushCancel->isVisibleTo(&dialog));
            const Ok ok = PressOk(dialog);
            QVERIFY2(!ok.accepted, what);
            QVERIFY2(ok.texts.isEmpty(), qPrintable(ok.texts.join('|')));
        }
    }
};

TMOX_QTEST_CLASS(CMOXFixEventDlgTest)
#include "CMOXFixEventDlg_test.moc"
