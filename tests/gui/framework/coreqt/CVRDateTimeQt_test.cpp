// The Qt-valued members of the date types: Qt date-times across daylight
// saving, two-digit years, locale rendering and reading, pattern editors.
#include <QtTest>

#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

QString Text(const CZQString& s) { return ToQString(s); }

// "YYYY-MM-DD hh:mm:ss" of the stored fields, "unset" when unset.
QString Stored(const CVRBaseDateTime& dt) {
    // Testing for unset first gives the tables one plain text to expect for a refused value, so
    // rows that fail and rows that succeed share the same QCOMPARE.
    if (!dt.IsDateTimeSet()) return QStringLiteral("unset");
    ZQtmStruct tm;
    dt.ConvertToZQTmStructGMT(tm);
    // The year is printed without adding 1900, so this struct holds it in full, unlike the C
    // library's tm. The month does count from 0: March is 2 there and prints as 03.
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                             tm.tm_min, tm.tm_sec);
}

// A fixed clock keeps the year window from moving with the calendar. Read in 2025, year 75 would
// be only 50 years ahead and the row that expects 1975 would no longer hold.
time_t Mid2024() { return 1717243200; }  // 2024-06-01 12:00:00 UTC

// Takes int so that rows can pass plain literals, then narrows each field to short. Fields left
// out are zero, so a bare date means midnight.
CVRDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return CVRDateTime(short(y), short(mo), short(d), short(h), short(mi), short(s));
}

}  // namespace

// Conversions between the date types and Qt's values, in both directions. Qt Test runs a slot
// named with _data first, then its partner once for each row, where QFETCH finds the columns by
// name and type. A renamed or retyped column must change in both places.
class DateTimeQtConversionTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and again before each data row, so no row
    // depends on what an earlier one left in the clock.
    void init() { CVRDateTime::SetCurrentTimeSource(&Mid2024); }
    // The time source is set through a static call and so outlives the test object. Qt Test runs
    // cleanup even after a failed check has returned early, so the fixed clock does not leak into
    // the next class.
    void cleanup() { CVRDateTime::SetCurrentTimeSource(nullptr); }

    // The fields are taken as they read; with adjustment the year moves into
    // the window of 50 years around 2024.
    void twoDigitYearWindow_data() {
        // A string literal streamed into a row is stored as a QString, which is why the text
        // columns are declared with that type and not as const char*.
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("adjust");
        QTest::addColumn<QString>("stored");
        // Without adjustment 99 is the year 99 itself. No century is guessed.
        QTest::newRow("99 as typed") << 99 << false << "0099-07-04 10:20:30";
        QTest::newRow("99") << 99 << true << "1999-07-04 10:20:30";
        QTest::newRow("73") << 73 << true << "2073-07-04 10:20:30";
        // The edge of the window: 2074 - 2024 is 50, which still counts as inside. One year more,
        // 2075, would be 51 ahead, so the next row falls back to 1975.
        QTest::newRow("74: 50 years ahead") << 74 << true << "2074-07-04 10:20:30";
        QTest::newRow("75: 51 years ahead") << 75 << true << "1975-07-04 10:20:30";
        QTest::newRow("1") << 1 << true << "2001-07-04 10:20:30";
        // Adjustment looks at full years too: 1930 lies 94 years back, so it moves to 2030, 6
        // years ahead. Pass true only where the century is not known.
        QTest::newRow("full year 1930") << 1930 << true << "2030-07-04 10:20:30";
        QTest::newRow("full year kept") << 1930 << false << "1930-07-04 10:20:30";
    }
    void twoDigitYearWindow() {
        QFETCH(int, year);
        QFETCH(bool, adjust);
        QFETCH(QString, stored);
        CVRDateTime dt;
        // A local-time value goes into the GMT setter, yet the expected text still reads 10:20:30.
        // Outside UTC, an offset applied on the way would fail the row.
        const QDateTime value(QDate(year, 7, 4), QTime(10, 20, 30), Qt::LocalTime);
        QVERIFY(SetFromGMTQDateTime(dt, value, adjust));
        QCOMPARE(Stored(dt), stored);
    }

    void invalidQtValuesUnset() {
        CVRDateTime dt = At(2024, 1, 2);
        // A null QDateTime must do two things: return false and clear the date that dt already
        // held. A caller who ignores the result is left with an unset value, not the old one.
        QVERIFY(!SetFromGMTQDateTime(dt, QDateTime(), false));
        QCOMPARE(Stored(dt), QStringLiteral("unset"));
        // Filled again because the call above cleared it. Otherwise the next check could not tell
        // clearing from doing nothing.
        dt = At(2024, 1, 2);
        QVERIFY(!SetFromLocalQDateTime(dt, QDateTime()));
        QVERIFY(!dt.IsDateTimeSet());
        QCOMPARE(Stored(CVRDateTimeFromQDateTime(QDateTime())), QStringLiteral("unset"));
        // Starts as a valid time, so finding it null afterwards shows that the failed getter wrote
        // to it.
        QDateTime out = QDateTime::currentDateTime();
        QVERIFY(!GetQDateTimeGMT(CVRDateTime(), out));
        QVERIFY(out.isNull());
        QVERIFY(!GetQDateTimeLocal(CVRDateTime(), out));
        QVERIFY(out.isNull());
        // An unset value has its own enum value for the month, so compare with kInvalidMonth
        // before using the result as a month number.
        QCOMPARE(GetMonthEnumLocal(CVRDateTime()), CVRBaseDateTime::kInvalidMonth);
    }

    // New York: EST (-5) until 2024-03-10 07:00 UTC, EDT (-4) until 2024-11-03 06:00 UTC.
    void localReadingAcrossDaylightSaving_data() {
        QTest::addColumn<QString>("utc");
        QTest::addColumn<QString>("local");
        QTest::newRow("winter") << "2024-01-15 12:00:00" << "2024-01-15 07:00:00";
        QTest::newRow("last second of EST") << "2024-03-10 06:59:59" << "2024-03-10 01:59:59";
        // The wall clock skips an hour here: 06:59:59 less 5 hours is 01:59:59, and one second
        // later 07:00:00 less 4 hours is 03:00:00.
        QTest::newRow("first second of EDT") << "2024-03-10 07:00:00" << "2024-03-10 03:00:00";
        QTest::newRow("summer") << "2024-07-04 16:00:00" << "2024-07-04 12:00:00";
        QTest::newRow("last second of EDT") << "2024-11-03 05:59:59" << "2024-11-03 01:59:59";
        // The hour from 01:00 to 01:59 comes twice on this day: 05:00 UTC less 4 and 06:00 UTC
        // less 5 both read 01:00. Going from UTC to local is still exact, but the way back is not.
        QTest::newRow("first second of EST again") << "2024-11-03 06:00:00" << "2024-11-03 01:00:00";
        // Day, month and year all differ between the two readings, so the month check below must
        // give 12 for an instant that is already January in UTC.
        QTest::newRow("new year") << "2025-01-01 04:59:59" << "2024-12-31 23:59:59";
    }
    void localReadingAcrossDaylightSaving() {
        QFETCH(QString, utc);
        QFETCH(QString, local);
        // Set before the first conversion and kept to the end of the row, because every local
        // reading below depends on the zone.
        tmoxtest::ScopedTZ zone("America/New_York");
        // Without a zone in the text Qt makes this a local time, and the conversion then takes its
        // fields as UTC. Avoid rows whose UTC text falls between 02:00 and 02:59 on 2024-03-10:
        // New York has no such local time, so Qt may not keep the fields.
        const QDateTime u = QDateTime::fromString(utc, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const CVRDateTime dt = CVRDateTimeFromQDateTime(u);
        QCOMPARE(Stored(dt), utc);
        QDateTime gmt, loc;
        QVERIFY(GetQDateTimeGMT(dt, gmt));
        // Checked on its own because the formatted text below carries no zone: a local time with
        // the same fields would print the same.
        QCOMPARE(gmt.timeSpec(), Qt::UTC);
        QCOMPARE(gmt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), utc);
        QVERIFY(GetQDateTimeLocal(dt, loc));
        QCOMPARE(loc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), local);
        // The enum counts months as QDate does, with January as 1, unlike the struct read in
        // Stored.
        QCOMPARE(int(GetMonthEnumLocal(dt)), loc.date().month());
    }

    // Wall-clock times away from the changes go back to their UTC instants.
    void localFieldsToUtc_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("utc");
        // Noon plus 5 hours is 17:00 while EST holds. Two days later the offset is 4 and the same
        // noon is 16:00 UTC.
        QTest::newRow("day before spring change") << "2024-03-09 12:00:00" << "2024-03-09 17:00:00";
        QTest::newRow("day after spring change") << "2024-03-11 12:00:00" << "2024-03-11 16:00:00";
        QTest::newRow("day after autumn change") << "2024-11-04 12:00:00" << "2024-11-04 17:00:00";
    }
    void localFieldsToUtc() {
        QFETCH(QString, local);
        QFETCH(QString, utc);
        tmoxtest::ScopedTZ zone("America/New_York");
        CVRDateTime dt;
        // Here the offset is applied, unlike in SetFromGMTQDateTime, which stores the fields as
        // they read.
        QVERIFY(SetFromLocalQDateTime(dt, QDateTime::fromString(local, QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        QCOMPARE(Stored(dt), utc);
    }

    void httpDateText() {
        CVRDateTime dt;
        QVERIFY(SetFromGMTQString(dt, QStringLiteral("Sun, 06 Nov 1994 08:49:37 GMT")));
        QCOMPARE(Stored(dt), QStringLiteral("1994-11-06 08:49:37"));
        // The same instant without the weekday and GMT is refused, and dt loses the 1994 value it
        // held from the call above.
        QVERIFY(!SetFromGMTQString(dt, QStringLiteral("06 Nov 1994 08:49:37")));
        QVERIFY(!dt.IsDateTimeSet());
    }

    void datesAndQDates() {
        CVRDate date;
        QVERIFY(SetDate(date, QDate(2024, 2, 29)));
        QCOMPARE(Stored(date), QStringLiteral("2024-02-29 00:00:00"));
        QDate back;
        QVERIFY(GetQDate(date, back));
        QCOMPARE(back, QDate(2024, 2, 29));
        // 2023 has no 29 February, so Qt hands over an invalid QDate. The setter clears the leap
        // day stored before, and the getter and the day name below then work on an unset date.
        QVERIFY(!SetDate(date, QDate(2023, 2, 29)));
        QVERIFY(!date.IsDateTimeSet());
        QVERIFY(!GetQDate(date, back));
        QVERIFY(back.isNull());
        QCOMPARE(GetDayShortStringInLocale(date, QLocale(QStringLiteral("de_DE"))), QString());
        // Years 0-99 read as 1900-1999.
        CVRDate early(50, 6, 1);
        // This constructor has a rule of its own: 50 means 1950 here, stays the year 50 in an
        // unadjusted SetFromGMTQDateTime, and becomes 2050 when typed as a short date.
        QVERIFY(GetQDate(early, back));
        QCOMPARE(back, QDate(1950, 6, 1));

        CVRDate sunday(2024, 5, 12);
        QCOMPARE(GetDayShortStringInLocale(sunday, QLocale(QStringLiteral("en_US"))), QStringLiteral("Sun"));
        // The names come from Qt's locale data, dot included, so a Qt version with other data can
        // change the expected text.
        QCOMPARE(GetDayShortStringInLocale(sunday, QLocale(QStringLiteral("de_DE"))), QStringLiteral("So."));
        QCOMPARE(GetMonthShortStringInLocale(sunday, QLocale(QStringLiteral("en_US"))), QStringLiteral("May"));
        QCOMPARE(GetMonthShortStringInLocale(CVRDate(2024, 3, 1), QLocale(QStringLiteral("de_DE"))),
                 QString::fromUtf8("M\xC3\xA4rz"));
    }

    void clientDateTimeDates() {
        tmoxtest::ScopedTZ zone("America/New_York");
        CVRClientDateTime dt;
        QVERIFY(SetDate(dt, QDate(2024, 3, 10)));
        // The date is stored as midnight UTC with no regard to the zone, while GetDate reads it in
        // local time. West of Greenwich a date therefore does not come back as it went in: 00:00
        // UTC is 19:00 on 9 March in New York.
        QCOMPARE(Stored(dt), QStringLiteral("2024-03-10 00:00:00"));
        QDate local;
        QVERIFY(GetDate(dt, local));
        QCOMPARE(local, QDate(2024, 3, 9));  // midnight UTC is the evening before in New York
        QVERIFY(!SetDate(dt, QDate()));
        QVERIFY(!GetDate(dt, local));
        QVERIFY(local.isNull());
    }
};
TMOX_QTEST_CLASS(DateTimeQtConversionTest)

class DateTimeQtLocaleTest : public QObject {
    Q_OBJECT

private slots:
    void init() { CVRDateTime::SetCurrentTimeSource(&Mid2024); }
    void cleanup() { CVRDateTime::SetCurrentTimeSource(nullptr); }

    void patternEditors_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("edited");
        QTest::newRow("add: colon") << "add" << "h:mm AP" << "h:mm:ss AP";
        // The separator in front of the minutes is used again for the seconds, so a dot gives .ss.
        // Where a letter stands there, as in Hmm, a colon is used instead.
        QTest::newRow("add: dot separator") << "add" << "HH.mm" << "HH.mm.ss";
        QTest::newRow("add: letters before minutes") << "add" << "Hmm" << "Hmm:ss";
        QTest::newRow("add: already has seconds") << "add" << "HH:mm:ss" << "HH:mm:ss";
        // Seconds are only added after minutes. With hours alone the pattern comes back unchanged,
        // quoted text included.
        QTest::newRow("add: no minutes") << "add" << "HH 'Uhr'" << "HH 'Uhr'";
        QTest::newRow("add: letter before minutes")
            << "add" << QString::fromUtf8("HH\xE6\x97\xB6mm") << QString::fromUtf8("HH\xE6\x97\xB6mm:ss");
        // This sign is neither a letter nor within Latin-1, and the pattern is left without
        // seconds. A caller cannot count on seconds being there after the call.
        QTest::newRow("add: separator beyond Latin-1")
            << "add" << QString::fromUtf8("HH\xE2\x88\xB6mm") << QString::fromUtf8("HH\xE2\x88\xB6mm");
        QTest::newRow("remove: colon") << "remove" << "h:mm:ss AP" << "h:mm AP";
        QTest::newRow("remove: none") << "remove" << "HH:mm" << "HH:mm";
        QTest::newRow("full year: yy") << "year" << "dd.MM.yy" << "dd.MM.yyyy";
        QTest::newRow("full year: y") << "year" << "d/M/y" << "d/M/yyyy";
        QTest::newRow("full year: yyyy stays") << "year" << "yyyy-MM-dd" << "yyyy-MM-dd";
        // The blank before the zone goes with it, otherwise the rendered time would end in a
        // space.
        QTest::newRow("zone: removed with its blank") << "zone" << "h:mm:ss AP t" << "h:mm:ss AP";
        QTest::newRow("zone: none") << "zone" << "HH:mm" << "HH:mm";
    }
    void patternEditors() {
        QFETCH(QString, editor);
        QFETCH(QString, pattern);
        QFETCH(QString, edited);
        // The editors change the pattern in place. The last branch takes any other name, so a new
        // editor needs a branch of its own before it.
        if (editor == "add") AddSecondsIfNecessaryToQtTimeFormat(pattern);
        else if (editor == "remove") RemoveSecondsFromQtTimeFormat(pattern);
        else if (editor == "year") EnsureFullYearForQtDateFormat(pattern);
        else RemoveTimeZoneFromQtTimeFormat(pattern);
        QCOMPARE(pattern, edited);
    }

    void centuryOfShortDates_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("adjusted");
        // This window is fixed at 1970 to 2069 and does not follow the clock, unlike the one
        // around the current year: 1969 goes up a century and 2070 goes down one.
        QTest::newRow("1969") << 1969 << 2069;
        QTest::newRow("1970") << 1970 << 1970;
        QTest::newRow("2069") << 2069 << 2069;
        QTest::newRow("2070") << 2070 << 1970;
        QTest::newRow("24") << 24 << 2024;
    }
    void centuryOfShortDates() {
        QFETCH(int, year);
        QFETCH(int, adjusted);
        // 6 May exists in every year, so the date stays valid whichever century it moves to.
        QDate d(year, 5, 6);
        AdjustShortDateCentury(d);
        QCOMPARE(d, QDate(adjusted, 5, 6));
    }

    // Rendering follows each locale's own formats, with the year in full.
    void renderingInLocales_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        const QString en = QStringLiteral("en_US"), de = QStringLiteral("de_DE");
        QTest::newRow("en short date") << en << "shortDate" << "3/5/2024";
        QTest::newRow("de short date") << de << "shortDate" << "05.03.2024";
        QTest::newRow("en short time") << en << "shortTime" << "2:07 PM";
        QTest::newRow("en short time seconds") << en << "shortTimeSeconds" << "2:07:09 PM";
        QTest::newRow("de short time") << de << "shortTime" << "14:07";
        QTest::newRow("de short time seconds") << de << "shortTimeSeconds" << "14:07:09";
        QTest::newRow("en short date-time") << en << "shortDateTime" << "3/5/2024 2:07 PM";
        QTest::newRow("de short date-time seconds") << de << "shortDateTimeSeconds" << "05.03.2024 14:07:09";
        QTest::newRow("de month and year") << de << "monthYear" << QString::fromUtf8("M\xC3\xA4rz 2024");
        QTest::newRow("en long date") << en << "longDate" << "Tuesday, March 5, 2024";
    }
    void renderingInLocales() {
        QFETCH(QString, locale);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        const QLocale loc(locale);
        // Single-digit day, month, minute and second show which locales pad with zeros, and hour
        // 14 tells the 12-hour clock from the 24-hour one.
        const CVRDateTime dt = At(2024, 3, 5, 14, 7, 9);
        // Starts with text in it, so the comparison also shows that rendering replaces the string
        // and does not append to it.
        CZQString out("old");
        if (kind == "shortDate") GetShortDateInLocale(dt, out, loc);
        else if (kind == "longDate") GetLongDateInLocale(dt, out, loc);
        else if (kind == "shortTime") GetShortTimeGMTInLocale(dt, out, loc);
        else if (kind == "shortTimeSeconds") GetShortTimeGMTInLocale(dt, out, loc, true);
        else if (kind == "shortDateTime") GetShortDateTimeGMTInLocale(dt, out, loc);
        else if (kind == "shortDateTimeSeconds") GetShortDateTimeGMTInLocale(dt, out, loc, true);
        else GetMonthYearInLocale(CVRDate(2024, 3, 5), out, loc);
        QCOMPARE(Text(out), expected);
        // An unset value renders nothing.
        CZQString none("old");
        GetInternationalDateGMTInLocale(CVRDateTime(), none, true, true, false, false, loc);
        QVERIFY(none.IsEmpty());
    }

    void localAndOffsetCopiesAcrossDaylightSaving() {
        tmoxtest::ScopedTZ zone("Europe/Berlin");
        const QLocale de(QStringLiteral("de_DE"));
        CZQString out;
        // Berlin moves to summer time at 2024-03-31 01:00 UTC.
        QCOMPARE(Text(GetShortDateTimeLocalInLocale(At(2024, 3, 31, 0, 59, 59), out, de, true)),
                 QStringLiteral("31.03.2024 01:59:59"));
        // One second after the case above, the offset goes from 1 hour to 2, so 01:00:00 UTC reads
        // 03:00:00 and no local time from 02:00 to 02:59 appears.
        QCOMPARE(Text(GetShortDateTimeLocalInLocale(At(2024, 3, 31, 1, 0, 0), out, de, true)),
                 QStringLiteral("31.03.2024 03:00:00"));
        // 23:30 UTC plus 1 hour is 00:30 the next day, which carries the date over into a new
        // month and year.
        QCOMPARE(Text(GetShortDateLocalInLocale(At(2024, 12, 31, 23, 30), out, de)), QStringLiteral("01.01.2025"));
        QCOMPARE(Text(GetShortTimeLocalInLocale(At(2024, 7, 1, 10, 0), out, de)), QStringLiteral("12:00"));
        // The offset is in seconds and replaces the zone: 23:00 plus 3600 seconds is 00:00 on 2
        // July, where Berlin's own 2 hours would give 01:00.
        QCOMPARE(Text(GetShortDateTimeWithOffsetInLocale(At(2024, 7, 1, 23, 0), out, 3600, de)),
                 QStringLiteral("02.07.2024 00:00"));
        QCOMPARE(Text(GetInternationalDateWithOffsetInLocale(CVRDateTime(), out, 60, true, true, false, false, de)),
                 QString());
    }

    // Typed dates are rewritten into the pattern's shape; years typed with
    // two digits fold into 1970-2069, years typed in full stay.
    void shortDatesTyped_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const QString de = QStringLiteral("de_DE"), en = QStringLiteral("en_US"), sv = QStringLiteral("sv_SE");
        QTest::newRow("de as the pattern") << de << "05.03.24" << "2024-03-05 00:00:00";
        // The German short pattern wants two digits for day and month, so 5.3.24 has to become
        // 05.03.24 before it can be read.
        QTest::newRow("de without zeros") << de << "5.3.24" << "2024-03-05 00:00:00";
        QTest::newRow("de 69") << de << "5.3.69" << "2069-03-05 00:00:00";
        QTest::newRow("de 70") << de << "5.3.70" << "1970-03-05 00:00:00";
        QTest::newRow("en") << en << "3/5/24" << "2024-03-05 00:00:00";
        QTest::newRow("sv as the pattern") << sv << "2024-03-05" << "2024-03-05 00:00:00";
        QTest::newRow("sv two-digit 50") << sv << "50-3-5" << "2050-03-05 00:00:00";
        QTest::newRow("sv two-digit 85") << sv << "85-3-5" << "1985-03-05 00:00:00";
        // The number of digits typed decides, not the year alone: 50 becomes 2050, while 1950
        // stays although it lies outside 1970 to 2069. Running AdjustShortDateCentury on it would
        // turn it into 2050.
        QTest::newRow("sv full 1950 stays") << sv << "1950-03-05" << "1950-03-05 00:00:00";
        QTest::newRow("sv full 2085 stays") << sv << "2085-03-05" << "2085-03-05 00:00:00";
    }
    void shortDatesTyped() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        CVRDate date;
        QVERIFY(SetShortDateInLocale(date, CZQStringFromQString(typed), QLocale(locale)));
        QCOMPARE(Stored(date), stored);
    }

    void unreadableDatesLeaveTheValue_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "tomorrow";
        // Day and month are not swapped to make the text fit: 5.13.24 is refused, not read as 13
        // May.
        QTest::newRow("month 13") << "5.13.24";
        QTest::newRow("day 32") << "32.1.24";
    }
    void unreadableDatesLeaveTheValue() {
        QFETCH(QString, typed);
        // Holds a date beforehand because this setter keeps the old value on failure, while
        // SetDate and SetFromMonthYearInLocale clear it. Only the return value tells the caller
        // that the text was not read.
        CVRDate date(2001, 2, 3);
        QVERIFY(!SetShortDateInLocale(date, CZQStringFromQString(typed), QLocale(QStringLiteral("de_DE"))));
        QCOMPARE(Stored(date), QStringLiteral("2001-02-03 00:00:00"));
    }

    void dateTimesTyped_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("seconds");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("stored");
        const QString de = QStringLiteral("de_DE"), en = QStringLiteral("en_US");
        QTest::newRow("de as the pattern") << de << "01.02.24 07:05" << false << false << true << "2024-02-01 07:05:00";
        QTest::newRow("de date without zeros") << de << "1.2.24 07:05" << false << false << true
                                               << "2024-02-01 07:05:00";
        // With seconds set, the pattern includes them and the typed text carries them too. The
        // date is still padded as in the row above.
        QTest::newRow("de with seconds") << de << "1.2.24 07:05:09" << true << false << true << "2024-02-01 07:05:09";
        QTest::newRow("de 70") << de << "1.2.70 07:05" << false << false << true << "1970-02-01 07:05:00";
        // Hours are kept as typed and read by the pattern: one digit for HH does not read.
        QTest::newRow("de one-digit hour") << de << "01.02.24 7:05" << false << false << false << "unset";
        // A year typed in full is accepted although the locale's short pattern has two digits, and
        // it keeps its century.
        QTest::newRow("de full year") << de << "01.02.1999 07:05" << false << false << true << "1999-02-01 07:05:00";
        QTest::newRow("en afternoon") << en << "3/5/24 2:05 PM" << false << false << true << "2024-03-05 14:05:00";
        // Turning the fallback on does not rescue text that holds no date.
        QTest::newRow("not a date") << de << "soon" << false << true << false << "unset";
    }
    void dateTimesTyped() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(bool, seconds);
        QFETCH(bool, fallback);
        QFETCH(bool, ok);
        QFETCH(QString, stored);
        CVRDateTime dt;
        // The result is compared with a column and not just verified, so that accepted and refused
        // texts can share one table.
        QCOMPARE(SetDateTimeGMTInLocale(dt, CZQStringFromQString(typed), QLocale(locale), seconds, fallback), ok);
        QCOMPARE(Stored(dt), stored);
    }

    void monthAndYearTyped() {
        CVRDate date;
        QVERIFY(SetFromMonthYearInLocale(date, CZQString("March 2024"), QLocale(QStringLiteral("en_US"))));
        // The text names no day, so the first of the month is stored.
        QCOMPARE(Stored(date), QStringLiteral("2024-03-01 00:00:00"));
        QVERIFY(SetFromMonthYearInLocale(date, CZQString("M\xC3\xA4rz 1999"), QLocale(QStringLiteral("de_DE"))));
        QCOMPARE(Stored(date), QStringLiteral("1999-03-01 00:00:00"));
        // An unknown month name fails and also clears the March 1999 date left by the call before.
        QVERIFY(!SetFromMonthYearInLocale(date, CZQString("Smarch 2024"), QLocale(QStringLiteral("en_US"))));
        QVERIFY(!date.IsDateTimeSet());
    }

    void shortFormatsOfLocales() {
        for (const char* name : {"en_US", "de_DE", "fr_FR", "sv_SE", "ja_JP", "en_GB"}) {
            const QLocale locale{QString::fromLatin1(name)};
            CVRAutoPtr<CVRDateFormat> date = CreateShortDateFormat(locale);
            // QVERIFY2 returns from the function on failure, so a null format is never
            // dereferenced below. The locale's name is the message, since a plain loop has no row
            // name to tell which one failed.
            QVERIFY2(date, name);
            QVERIFY2(CreateShortDateTimeFormat(locale), name);
            // Each of these short formats must ask for one of the two year adjustments. A format
            // that asked for neither would fail here.
            QVERIFY2(date->RequiresTwoDigitYearAdjustment() || date->RequiresFourDigitYearAdjustment(), name);
        }
    }
};
TMOX_QTEST_CLASS(DateTimeQtLocaleTest)

#include "CVRDateTimeQt_test.moc"
