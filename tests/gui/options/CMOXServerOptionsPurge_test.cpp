// The server options dialog's purge page on its own: the weekday mapping
// (the list starts on Sunday, the stored number on Monday), the time's fields
// passed through unchanged, the enabling under the scheduled choice, and what
// OK writes: the choice the buttons show, and for a scheduled purge the day
// and time shown, edited or not.
#include <QComboBox>
#include <QLabel>
#include <QDateTimeEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/options/CMOXServerOptionsDlg.h"
#include "records/CMOXOptions.h"
#include "support/qt/QtTestMain.h"

namespace {

// The date is fixed at 5 March 2024 and the spec is UTC, so Utc(2, 30, 15) reads back through
// Fields as "2024-03-05 02:30:15" in whatever time zone the test runs.
CVRDateTime Utc(int hour, int minute, int second) {
    CVRDateTime when;
    SetFromGMTQDateTime(when, QDateTime(QDate(2024, 3, 5), QTime(hour, minute, second), Qt::UTC), false);
    return when;
}

// Reads the time as GMT, to match Utc. A value that cannot be converted gives "(unset)", so a lost
// time shows up as readable text in the failed comparison.
QString Fields(const CVRDateTime& when) {
    QDateTime out;
    if (!GetQDateTimeGMT(when, out)) return "(unset)";
    return out.toString("yyyy-MM-dd HH:mm:ss");
}

// The three stored purge values side by side. The numbers are int, like the data columns, because
// QCOMPARE wants the same type on both sides.
struct Purge {
    int option;
    int day;
    QString time;
};

// Lets the dialog write into a new record, not the one it was loaded from. A value the dialog left
// out would then show as the new record's own and not pass for the loaded one.
Purge Read(const CMOXServerOptionsDlg& dialog) {
    CMOXOptions out(true);
    dialog.GetServerOptionsFromDlg(out);
    return {out.GetPurgeOption(), out.GetPurgeDayOfWeek(), Fields(out.GetPurgeTimeOfDay())};
}

}  // namespace

class CMOXServerOptionsPurgeTest : public QObject {
    Q_OBJECT

private slots:
    // QLocale::dayName counts Monday as 1 and Sunday as 7, so item 1 is compared with dayName(7)
    // and item 7 with dayName(6). The names come from the locale, which keeps the test independent
    // of the language.
    void dayList() {
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        const QLocale locale;
        QCOMPARE(dialog.m_comboPurgeDayOfWeek->count(), 8);
        QCOMPARE(dialog.m_comboPurgeDayOfWeek->itemText(0), QString("<every day>"));
        QCOMPARE(dialog.m_comboPurgeDayOfWeek->itemText(1), locale.dayName(7));
        QCOMPARE(dialog.m_comboPurgeDayOfWeek->itemText(2), locale.dayName(1));
        QCOMPARE(dialog.m_comboPurgeDayOfWeek->itemText(7), locale.dayName(6));
    }

    // Load, an optional user step, then what OK stores.
    void purgeValues_data() {
        // The columns shownItem and enabled describe the page after loading and before the step.
        // That is why "option 5, schedule chosen" expects disabled fields although it ends as a
        // scheduled purge. The step is empty, "item N", "time HH:mm", "schedule", "auto" or
        // "never".
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("shownItem");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("storedOption");
        QTest::addColumn<int>("storedDay");
        QTest::addColumn<QString>("storedTime");
        const QString loaded = "2024-03-05 02:30:15";
        const QString shown = loaded;  // the edit keeps the seconds it was given
        QTest::newRow("scheduled Sunday, untouched") << 1 << 7 << "" << 1 << true << 1 << 7 << shown;
        QTest::newRow("Monday shows third") << 1 << 1 << "" << 2 << true << 1 << 1 << shown;
        // Stored day 1 is Monday and shows as item 2. Choosing item 1 must store 7 for Sunday,
        // while item 0 in the next row stores 0 for every day.
        QTest::newRow("Sunday chosen") << 1 << 1 << "item 1" << 2 << true << 1 << 7 << shown;
        QTest::newRow("every day chosen") << 1 << 3 << "item 0" << 4 << true << 1 << 0 << shown;
        QTest::newRow("Saturday chosen") << 1 << 3 << "item 7" << 4 << true << 1 << 6 << shown;
        // The new time is parsed from hours and minutes alone, so the seconds go from 15 to 00
        // while the date stays.
        QTest::newRow("time edited") << 1 << 2 << "time 04:45" << 3 << true << 1 << 2 << "2024-03-05 04:45:00";
        QTest::newRow("option 5 is automatic") << 5 << 2 << "" << 3 << false << 0 << 2 << loaded;
        QTest::newRow("option -1 is automatic") << -1 << 2 << "" << 3 << false << 0 << 2 << loaded;
        QTest::newRow("option 0") << 0 << 2 << "" << 3 << false << 0 << 2 << loaded;
        QTest::newRow("option 2 never") << 2 << 2 << "" << 3 << false << 2 << 2 << loaded;
        QTest::newRow("option 5, schedule chosen") << 5 << 2 << "schedule" << 3 << false << 1 << 2 << shown;
        QTest::newRow("schedule to never") << 1 << 4 << "never" << 5 << true << 2 << 4 << loaded;
        QTest::newRow("schedule to automatic") << 1 << 4 << "auto" << 5 << true << 0 << 4 << loaded;
        // No item stands for day 9, so the index is -1. Left alone, the 9 goes back as stored;
        // once item 2 is chosen, 1 is written.
        QTest::newRow("day 9 shows none") << 1 << 9 << "" << -1 << true << 1 << 9 << shown;
        QTest::newRow("day 9, Monday chosen") << 1 << 9 << "item 2" << -1 << true << 1 << 1 << shown;
    }
    void purgeValues() {
        QFETCH(int, option);
        QFETCH(int, day);
        QFETCH(QString, step);
        QFETCH(int, shownItem);
        QFETCH(bool, enabled);
        QFETCH(int, storedOption);
        QFETCH(int, storedDay);
        QFETCH(QString, storedTime);
        CMOXOptions source;
        source.m_purgeOption = static_cast<int16_t>(option);
        source.m_purgeDayOfWeek = static_cast<int16_t>(day);
        source.m_purgeTimeOfDay = Utc(2, 30, 15);
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        QCOMPARE(dialog.m_comboPurgeDayOfWeek->currentIndex(), shownItem);
        QCOMPARE(dialog.m_comboPurgeDayOfWeek->isEnabled(), enabled);
        QCOMPARE(dialog.m_dateTimeEditPurge->isEnabled(), enabled);
        QCOMPARE(dialog.m_dateTimeEditPurge->time().hour(), 2);
        QCOMPARE(dialog.m_dateTimeEditPurge->time().minute(), 30);
        QCOMPARE(dialog.m_radioPurgeSchedule->isChecked(), option == 1);
        QCOMPARE(dialog.m_radioPurgeAuto->isChecked(), option != 1 && option != 2);
        // Both prefixes are five characters long, so mid(5) leaves the item number here and the
        // time in the next line.
        if (step.startsWith("item ")) dialog.m_comboPurgeDayOfWeek->setCurrentIndex(step.mid(5).toInt());
        if (step.startsWith("time ")) dialog.m_dateTimeEditPurge->setTime(QTime::fromString(step.mid(5), "HH:mm"));
        if (step == "schedule") {
            // click() acts as the user's press and so runs the enabling rule, which is checked
            // before the values are read.
            dialog.m_radioPurgeSchedule->click();
            QVERIFY(dialog.m_comboPurgeDayOfWeek->isEnabled());
            QVERIFY(dialog.m_dateTimeEditPurge->isEnabled());
        }
        if (step == "auto") {
            dialog.m_radioPurgeAuto->click();
            QVERIFY(!dialog.m_dateTimeEditPurge->isEnabled());
        }
        if (step == "never") {
            dialog.m_radioPurgeNever->click();
            QVERIFY(!dialog.m_comboPurgeDayOfWeek->isEnabled());
        }
        const Purge stored = Read(dialog);
        QCOMPARE(stored.option, storedOption);
        QCOMPARE(stored.day, storedDay);
        QCOMPARE(stored.time, storedTime);
    }

    // Without a connection nothing is read: the stopped state, Start on,
    // and View Log on (pressed, it does nothing without a connection).
    void indexingPageWithoutConnection() {
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(CMOXOptions(), 1);
        QCOMPARE(dialog.m_labelIndexingStatus->text(), QString("Stopped"));
        QCOMPARE(dialog.m_labelIndexingMemoryUsage->text(), QString("N/A"));
        QVERIFY(dialog.m_buttonIndexingViewLog->isEnabled());
        // The click has to return without a connection and leave the page usable, which the
        // enabled Refresh button shows afterwards.
        dialog.m_buttonIndexingViewLog->click();
        QVERIFY(dialog.m_buttonIndexingRefresh->isEnabled());
    }
};

// The moc file is included after this line because the Q_OBJECT class is defined in a .cpp, and
// its generated code needs the full class definition above it.
TMOX_QTEST_CLASS(CMOXServerOptionsPurgeTest)
#include "CMOXServerOptionsPurge_test.moc"
