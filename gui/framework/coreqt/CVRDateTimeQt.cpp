/*
 * Moves date-times between the stored CVR types and Qt's QDateTime and QDate, and renders and
 * reads them as text in the patterns of a QLocale. Date and time text is produced by
 * GetInternationalDateGMTInLocale, which prints the fields it is handed, so the local and offset
 * variants first make a shifted copy. Typed text is tried with the locale's own pattern, then
 * again after a format object parsed from that pattern has rewritten it, and a short year is
 * folded into a century before storing. Failed setters return false, but some unset the target and
 * others leave it alone, so callers must look at the result.
 */
#include "gui/framework/coreqt/CVRDateTimeQt.h"

#include <ctime>

#include "gui/framework/coreqt/CZQStringQt.h"

namespace {

// The year is kept as stored and may have only two digits; month counts from 1, as QDate expects.
struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// False for an unset or unconvertible value, with f left untouched. The month is shifted from 0-11
// to 1-12, but tm_year is taken as it is: unlike the C library's struct tm, no 1900 is added here.
bool StoredFields(const CVRBaseDateTime& dt, Fields& f) {
    ZQtmStruct tm;
    if (!dt.IsDateTimeSet() || !dt.ConvertToZQTmStructGMT(tm)) return false;
    f.year = tm.tm_year;
    f.month = tm.tm_mon + 1;
    f.day = tm.tm_mday;
    f.hour = tm.tm_hour;
    f.minute = tm.tm_min;
    f.second = tm.tm_sec;
    return true;
}

// Years 0-99 read as 1900-1999.
int FullYear(int year) { return year >= 0 && year <= 99 ? year + 1900 : year; }

// The year is taken in UTC, so it does not depend on the machine's time zone; 2000 stands in if
// the conversion fails.
int CurrentYear() {
    const time_t now = CVRDateTime::GetCurrentTimeSeconds();
    struct tm tm;
    return gmtime_r(&now, &tm) ? tm.tm_year + 1900 : 2000;
}

// The year moved into the 100-year window around the current year.
int WindowedYear(int year) {
    // Only the last two digits of the year count. With 2024 as the current year, 80 first gives
    // 2080, which is 56 ahead and so becomes 1980; 74 gives 2074, exactly 50 ahead, and stays.
    const int current = CurrentYear();
    int y = current + (year % 100) - (current % 100);
    // Late in a century the correction runs the other way: in 2099, 10 first gives 2010, which is
    // 89 behind and becomes 2110.
    if (y - current > 50) y -= 100;
    else if (current - y > 50) y += 100;
    return y;
}

// The caller's value is not changed; the copy's stored fields then hold local time, so it must go
// only to code that prints or reads fields without converting again.
CVRDateTime LocalCopy(const CVRDateTime& dt) {
    CVRDateTime local;
    dt.ConvertGMTDateTimeToLocal(local);
    return local;
}

// An unset value is copied without being incremented, so it stays unset and renders as empty text.
CVRDateTime OffsetCopy(const CVRDateTime& dt, long offsetSeconds) {
    CVRDateTime copy(dt);
    if (copy.IsDateTimeSet()) copy.IncrementBySeconds(static_cast<double>(offsetSeconds));
    return copy;
}

void AdjustOrRemoveSeconds(QString& pattern, bool seconds) {
    if (seconds) AddSecondsIfNecessaryToQtTimeFormat(pattern);
    else RemoveSecondsFromQtTimeFormat(pattern);
}

// Quotes and spaces count as separators too, not just punctuation such as ':' or '.'.
bool IsSeparator(QChar c) { return !c.isLetterOrNumber(); }

// Null when the parser can't make fragments of the pattern, so callers must test the result. The
// fragments' ownership moves into the new format.
template <typename Format, typename Parser>
CVRAutoPtr<Format> CreateFormat(const QString& pattern) {
    Parser parser;
    CVRAutoPtr<CVRDateFormatFragments> fragments = parser.Parse(CZQStringFromQString(pattern));
    if (!fragments) return CVRAutoPtr<Format>();
    return CVRAutoPtr<Format>(new Format(std::move(fragments)));
}

// Whether a year read through the format is folded into 1970-2069: always
// for a two-digit pattern; for a four-digit one only when the year was typed
// with one or two digits (a year typed in full stays as typed).
bool NeedsCenturyFold(const CVRDateFormat& format, unsigned typedYearDigits, int readYear) {
    if (format.RequiresTwoDigitYearAdjustment()) return true;
    if (!format.RequiresFourDigitYearAdjustment()) return false;
    // The second test catches a year that was read below 100 whatever digit count was reported.
    // "1924" typed in full has four digits and reads as 1924, so neither test folds it.
    return (typedYearDigits >= 1 && typedYearDigits <= 2) || (readYear >= 0 && readYear < 100);
}

}  // namespace

// ---- CVRDateTime and Qt date-times ----

CVRDateTime CVRDateTimeFromQDateTime(const QDateTime& value) {
    CVRDateTime dt;
    SetFromGMTQDateTime(dt, value, false);
    return dt;
}

// The date and clock fields are taken as they stand, whatever time spec the QDateTime carries, so
// the caller must pass GMT fields. Milliseconds are dropped. An invalid value or a year out of
// range unsets dt.
bool SetFromGMTQDateTime(CVRDateTime& dt, const QDateTime& value, bool adjustTwoDigitYear) {
    if (!value.isValid()) {
        dt.UnsetDateTime();
        return false;
    }
    const QDate d = value.date();
    const QTime t = value.time();
    int year = d.year();
    if (adjustTwoDigitYear && year >= 0) year = WindowedYear(year);
    // The year is stored as a short; without this test 40000 would wrap to -25536 in the cast
    // below.
    if (year < -32768 || year > 32767) {
        dt.UnsetDateTime();
        return false;
    }
    return dt.SetBaseDateTime(static_cast<short>(year), static_cast<short>(d.month()), static_cast<short>(d.day()),
                              static_cast<short>(t.hour()), static_cast<short>(t.minute()),
                              static_cast<short>(t.second()));
}

// An invalid value unsets dt, while a failure in the later steps leaves dt as it was, because the
// result is built in temporaries and assigned last.
bool SetFromLocalQDateTime(CVRDateTime& dt, const QDateTime& value) {
    if (!value.isValid()) {
        dt.UnsetDateTime();
        return false;
    }
    const QDate d = value.date();
    const QTime t = value.time();
    CVRDateTime local;
    if (!local.SetBaseDateTime(static_cast<short>(d.year()), static_cast<short>(d.month()),
                               static_cast<short>(d.day()), static_cast<short>(t.hour()),
                               static_cast<short>(t.minute()), static_cast<short>(t.second())))
        return false;
    CVRDateTime utc;
    utc.SetGMTDateTimeFromLocal(local);
    if (!utc.IsDateTimeSet()) return false;
    dt = utc;
    return true;
}

// The C locale keeps the English day and month names readable under any user language, as in "Tue,
// 05 Mar 2024 10:00:00 GMT". The quoted 'GMT' is matched as plain text and sets no zone; that does
// no harm, since only the fields are used afterwards.
bool SetFromGMTQString(CVRDateTime& dt, const QString& text) {
    const QDateTime value =
        QLocale::c().toDateTime(text, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    return SetFromGMTQDateTime(dt, value, false);
}

namespace {

// The spec labels the fields and shifts nothing, so fieldsOf must already be in that zone. On
// failure out is reset to a null QDateTime, never left half filled.
bool ToQDateTime(const CVRBaseDateTime& fieldsOf, QDateTime& out, Qt::TimeSpec spec) {
    Fields f;
    out = QDateTime();
    out.setTimeSpec(spec);
    if (!StoredFields(fieldsOf, f)) {
        out = QDateTime();
        return false;
    }
    out.setDate(QDate(FullYear(f.year), f.month, f.day));
    out.setTime(QTime(f.hour, f.minute, f.second));
    // Catches field combinations that Qt rejects, such as a day the month doesn't have.
    if (!out.isValid()) {
        out = QDateTime();
        return false;
    }
    return true;
}

}  // namespace

// Conversion to local time happens on the copy, before Qt sees the fields; Qt::LocalTime then only
// says what they are.
bool GetQDateTimeLocal(const CVRDateTime& dt, QDateTime& out) {
    return ToQDateTime(LocalCopy(dt), out, Qt::LocalTime);
}

bool GetQDateTimeGMT(const CVRDateTime& dt, QDateTime& out) { return ToQDateTime(dt, out, Qt::UTC); }

// The month can differ from the GMT one near a month's end: 31 January 23:30 GMT is already
// February at one hour east.
CVRBaseDateTime::Month GetMonthEnumLocal(const CVRDateTime& dt) {
    QDateTime local;
    if (!GetQDateTimeLocal(dt, local)) return CVRBaseDateTime::kInvalidMonth;
    return CVRBaseDateTime::QtMonthToMonthEnum(local.date().month());
}

// ---- CVRDate and CVRClientDateTime and QDate ----

bool SetDate(CVRDate& date, const QDate& value) {
    if (!value.isValid() || value.year() < -32768 || value.year() > 32767) {
        date.UnsetDateTime();
        return false;
    }
    return date.SetBaseDateTime(static_cast<short>(value.year()), static_cast<short>(value.month()),
                                static_cast<short>(value.day()), 0u);
}

// Reads the stored day without any zone conversion, so a calendar date can't slip to a
// neighbouring day. A stored year of 99 comes out as 1999.
bool GetQDate(const CVRDate& date, QDate& out) {
    Fields f;
    out = QDate();
    if (!StoredFields(date, f)) return false;
    out = QDate(FullYear(f.year), f.month, f.day);
    return out.isValid();
}

// Empty text, not an error, when the date is unset or invalid.
QString GetDayShortStringInLocale(const CVRDate& date, const QLocale& locale) {
    QDate d;
    return GetQDate(date, d) ? locale.dayName(d.dayOfWeek(), QLocale::ShortFormat) : QString();
}

QString GetMonthShortStringInLocale(const CVRDate& date, const QLocale& locale) {
    QDate d;
    return GetQDate(date, d) ? locale.monthName(d.month(), QLocale::ShortFormat) : QString();
}

bool SetDate(CVRClientDateTime& dt, const QDate& value) {
    if (!value.isValid() || value.year() < -32768 || value.year() > 32767) {
        dt.UnsetDateTime();
        return false;
    }
    return dt.SetBaseDateTime(static_cast<short>(value.year()), static_cast<short>(value.month()),
                              static_cast<short>(value.day()), 0, 0, 0);
}

// The day is taken after conversion to local time, unlike GetQDate for a CVRDate, which reads the
// stored fields directly.
bool GetDate(const CVRClientDateTime& dt, QDate& out) {
    Fields f;
    out = QDate();
    if (!StoredFields(LocalCopy(dt), f)) return false;
    out = QDate(FullYear(f.year), f.month, f.day);
    return out.isValid();
}

// ---- rendering through a Qt locale ----

CZQString& GetInternationalDateGMTInLocale(const CVRBaseDateTime& dt, CZQString& out, bool date, bool time,
                                           bool longFormat, bool seconds, const QLocale& locale) {
    // Emptied first, so an unset date, or a call asking for neither date nor time, returns empty
    // text rather than the caller's old content.
    out.Empty(0);
    Fields f;
    if (!StoredFields(dt, f) || (!date && !time)) return out;
    const QLocale::FormatType type = longFormat ? QLocale::LongFormat : QLocale::ShortFormat;
    const QDate d(f.year, f.month, f.day);
    const QTime t(f.hour, f.minute, f.second);
    QString pattern;
    QString text;
    if (date && time) {
        // The seconds are adjusted before the year is widened, and both edits work on the locale's
        // pattern, so the order of fields and the separators stay the locale's own.
        pattern = locale.dateTimeFormat(type);
        AdjustOrRemoveSeconds(pattern, seconds);
        EnsureFullYearForQtDateFormat(pattern);
        // Marked as UTC so that Qt prints the fields unchanged, even when they come from a copy
        // already shifted to local time.
        text = locale.toString(QDateTime(d, t, Qt::UTC), pattern);
    } else if (date) {
        pattern = locale.dateFormat(type);
        EnsureFullYearForQtDateFormat(pattern);
        text = locale.toString(d, pattern);
    } else {
        pattern = locale.timeFormat(type);
        AdjustOrRemoveSeconds(pattern, seconds);
        text = locale.toString(t, pattern);
    }
    return Assign(out, text);
}

// The flags passed on are date, time, long format and seconds, in that order; the last has no
// effect when only a date is printed.
CZQString& GetShortDateInLocale(const CVRBaseDateTime& dt, CZQString& out, const QLocale& locale) {
    return GetInternationalDateGMTInLocale(dt, out, true, false, false, false, locale);
}

CZQString& GetLongDateInLocale(const CVRBaseDateTime& dt, CZQString& out, const QLocale& locale) {
    return GetInternationalDateGMTInLocale(dt, out, true, false, true, false, locale);
}

// Takes the stored fields without conversion and uses a fixed order of month and year; only the
// month's name follows the locale.
CZQString& GetInternationalMonthYearGMTInLocale(const CVRBaseDateTime& dt, CZQString& out, const QLocale& locale) {
    out.Empty(0);
    Fields f;
    if (!StoredFields(dt, f)) return out;
    return Assign(out, locale.toString(QDate(f.year, f.month, f.day), QStringLiteral("MMMM yyyy")));
}

// Keeps just the last two digits, brought into 0-99 even for a negative year (-5 gives 95), and
// lets CVRDateFormat choose the century. With the 1970-2069 window, 1924 becomes 2024.
void AdjustShortDateCentury(QDate& date) {
    if (!date.isValid()) return;
    const int y = ((date.year() % 100) + 100) % 100;
    date.setDate(CVRDateFormat::AdjustYearToExpectedTwoDigitCentury(static_cast<unsigned>(y)), date.month(),
                 date.day());
}

// Seconds go right after the last run of minutes, with the separator found before that run: "h:mm
// AP" becomes "h:mm:ss AP" and "HH.mm" becomes "HH.mm.ss". The search is case-sensitive, so the
// month's "MM" is not taken for minutes. A pattern with seconds, or without minutes, is left
// alone.
void AddSecondsIfNecessaryToQtTimeFormat(QString& pattern) {
    if (pattern.contains(QLatin1Char('s')) || !pattern.contains(QLatin1Char('m'))) return;
    const int lastM = pattern.lastIndexOf(QLatin1Char('m'));
    int i = lastM;
    while (i >= 0 && pattern[i] == QLatin1Char('m')) --i;
    QChar separator = QLatin1Char(':');
    if (i >= 0 && IsSeparator(pattern[i])) separator = pattern[i];
    // A separator beyond Latin-1 is not repeated; the pattern then stays without seconds.
    if (separator.unicode() > 0xFF) return;
    pattern.insert(lastM + 1, QString(separator) + QStringLiteral("ss"));
}

// Takes the separators in front along with the seconds, so none is left dangling: in "HH:mm:ss"
// the run starts at 6, the cut at 5, and "HH:mm" remains.
void RemoveSecondsFromQtTimeFormat(QString& pattern) {
    const int first = pattern.indexOf(QLatin1Char('s'));
    if (first < 0) return;
    int start = first;
    while (start > 0 && IsSeparator(pattern[start - 1])) --start;
    int end = first;
    while (end < pattern.size() && pattern[end] == QLatin1Char('s')) ++end;
    pattern.remove(start, end - start);
}

// Widens a first run of one or two y's: "dd/MM/yy" becomes "dd/MM/yyyy". Longer runs, and patterns
// without a year, are unchanged.
void EnsureFullYearForQtDateFormat(QString& pattern) {
    const int first = pattern.indexOf(QLatin1Char('y'));
    if (first < 0) return;
    int end = first;
    while (end < pattern.size() && pattern[end] == QLatin1Char('y')) ++end;
    if (end - first <= 2) pattern.replace(first, end - first, QStringLiteral("yyyy"));
}

// Removes the first 't' and the separators before it: "HH:mm:ss t" becomes "HH:mm:ss".
void RemoveTimeZoneFromQtTimeFormat(QString& pattern) {
    const int first = pattern.indexOf(QLatin1Char('t'));
    if (first < 0) return;
    int start = first;
    while (start > 0 && IsSeparator(pattern[start - 1])) --start;
    pattern.remove(start, first + 1 - start);
}

// ---- CVRDateTime output through a Qt locale ----

CZQString& GetShortDateTimeGMTInLocale(const CVRDateTime& dt, CZQString& out, const QLocale& locale, bool seconds) {
    return GetInternationalDateGMTInLocale(dt, out, true, true, false, seconds, locale);
}

CZQString& GetShortTimeGMTInLocale(const CVRDateTime& dt, CZQString& out, const QLocale& locale, bool seconds) {
    return GetInternationalDateGMTInLocale(dt, out, false, true, false, seconds, locale);
}

CZQString& GetShortDateLocalInLocale(const CVRDateTime& dt, CZQString& out, const QLocale& locale) {
    return GetInternationalDateGMTInLocale(LocalCopy(dt), out, true, false, false, false, locale);
}

CZQString& GetLongDateLocalInLocale(const CVRDateTime& dt, CZQString& out, const QLocale& locale) {
    return GetInternationalDateGMTInLocale(LocalCopy(dt), out, true, false, true, false, locale);
}

CZQString& GetShortTimeLocalInLocale(const CVRDateTime& dt, CZQString& out, const QLocale& locale, bool seconds) {
    return GetInternationalDateGMTInLocale(LocalCopy(dt), out, false, true, false, seconds, locale);
}

CZQString& GetShortDateTimeLocalInLocale(const CVRDateTime& dt, CZQString& out, const QLocale& locale,
                                         bool seconds) {
    return GetInternationalDateGMTInLocale(LocalCopy(dt), out, true, true, false, seconds, locale);
}

CZQString& GetLongDateTimeLocalInLocale(const CVRDateTime& dt, CZQString& out, const QLocale& locale,
                                        bool seconds) {
    return GetInternationalDateGMTInLocale(LocalCopy(dt), out, true, true, true, seconds, locale);
}

// The offset is in seconds and is added to the GMT value, so 3600 shows the time one hour east;
// the machine's own zone plays no part.
CZQString& GetShortDateTimeWithOffsetInLocale(const CVRDateTime& dt, CZQString& out, long offsetSeconds,
                                              const QLocale& locale, bool seconds) {
    return GetInternationalDateGMTInLocale(OffsetCopy(dt, offsetSeconds), out, true, true, false, seconds, locale);
}

CZQString& GetInternationalDateLocalInLocale(const CVRDateTime& dt, CZQString& out, bool date, bool time,
                                             bool longFormat, bool seconds, const QLocale& locale) {
    return GetInternationalDateGMTInLocale(LocalCopy(dt), out, date, time, longFormat, seconds, locale);
}

CZQString& GetInternationalDateWithOffsetInLocale(const CVRDateTime& dt, CZQString& out, long offsetSeconds,
                                                  bool date, bool time, bool longFormat, bool seconds,
                                                  const QLocale& locale) {
    return GetInternationalDateGMTInLocale(OffsetCopy(dt, offsetSeconds), out, date, time, longFormat, seconds,
                                           locale);
}

// ---- reading through a Qt locale ----

bool SetDateTimeGMTInLocale(CVRDateTime& dt, const CZQString& text, const QLocale& locale, bool seconds,
                            bool twoDigitFallback) {
    QString pattern = locale.dateTimeFormat(QLocale::ShortFormat);
    AdjustOrRemoveSeconds(pattern, seconds);
    const QString saved = pattern;
    const QString typed = ToQString(text);
    // Read here but not stored yet: the format is needed first, to tell whether the year must be
    // folded.
    QDateTime value = locale.toDateTime(typed, pattern);
    // The text is rewritten into the shape of the pattern it is read with.
    CVRAutoPtr<CVRDateTimeFormat> format = CreateFormat<CVRDateTimeFormat, CVRDateTimeFormatParser>(pattern);
    // Returns with dt untouched, even if Qt could read the text.
    if (!format) return false;
    CZQString sanitized(text);
    unsigned typedYearDigits = 0;
    // Runs even when Qt has read the text, because it also reports how many digits the year was
    // typed with, which the century test needs.
    const bool rewritten = format->SanitizeInput(sanitized, typedYearDigits);
    if (!value.isValid() && rewritten) value = locale.toDateTime(ToQString(sanitized), pattern);
    if (value.isValid()) {
        if (NeedsCenturyFold(*format, typedYearDigits, value.date().year())) {
            QDate d = value.date();
            AdjustShortDateCentury(d);
            value.setDate(d);
        }
        return SetFromGMTQDateTime(dt, value, false);
    }
    // Reached when neither the typed nor the rewritten text fits. The typed text is tried with a
    // four-digit year, so a locale whose pattern has "yy" can still accept a year typed in full.
    // If this fails too, dt is unset.
    QString wide = pattern;
    EnsureFullYearForQtDateFormat(wide);
    bool ok = SetFromGMTQDateTime(dt, locale.toDateTime(typed, wide), false);
    if (twoDigitFallback && (!ok || dt.GetBaseYearGMT() < 100))
        ok = SetFromGMTQDateTime(dt, locale.toDateTime(typed, saved), true);
    return ok;
}

// Follows the same steps as SetDateTimeGMTInLocale, but without the retry with a widened year.
// Text that can't be read returns false and leaves date as it was.
bool SetShortDateInLocale(CVRDate& date, const CZQString& text, const QLocale& locale) {
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    QDate value = locale.toDate(ToQString(text), pattern);
    CVRAutoPtr<CVRDateFormat> format = CreateShortDateFormat(locale);
    if (!format) return false;
    CZQString sanitized(text);
    unsigned typedYearDigits = 0;
    const bool rewritten = format->SanitizeInput(sanitized, typedYearDigits);
    if (!value.isValid() && rewritten) value = locale.toDate(ToQString(sanitized), pattern);
    if (!value.isValid()) return false;
    if (NeedsCenturyFold(*format, typedYearDigits, value.year())) AdjustShortDateCentury(value);
    return SetDate(date, value);
}

CZQString& GetMonthYearInLocale(const CVRDate& date, CZQString& out, const QLocale& locale) {
    return GetInternationalMonthYearGMTInLocale(date, out, locale);
}

// Expects the form that GetMonthYearInLocale writes, with the month's name in the same locale.
// Unlike SetShortDateInLocale, it unsets the date when the text can't be read.
bool SetFromMonthYearInLocale(CVRDate& date, const CZQString& text, const QLocale& locale) {
    const QDate value = locale.toDate(ToQString(text), QStringLiteral("MMMM yyyy"));
    if (!value.isValid()) {
        date.UnsetDateTime();
        return false;
    }
    // The month is stored as its first day, so "March 2024" in an English locale gives 1 March
    // 2024.
    return SetDate(date, QDate(value.year(), value.month(), 1));
}

// ---- the short date formats of a Qt locale ----

CVRAutoPtr<CVRDateFormat> CreateShortDateFormat(const QLocale& locale) {
    // Uses the locale's pattern unwidened, the same one SetShortDateInLocale gives to Qt; the two
    // must match, since text rewritten by this format is read with that pattern. Null when the
    // pattern can't be parsed.
    return CreateFormat<CVRDateFormat, CVRDateFormatParser>(locale.dateFormat(QLocale::ShortFormat));
}

// Seconds are left as the locale has them, whereas SetDateTimeGMTInLocale builds its format from a
// pattern already adjusted for seconds. The two formats can therefore expect different text.
CVRAutoPtr<CVRDateTimeFormat> CreateShortDateTimeFormat(const QLocale& locale) {
    return CreateFormat<CVRDateTimeFormat, CVRDateTimeFormatParser>(locale.dateTimeFormat(QLocale::ShortFormat));
}
