// The Qt-valued members of the date types: conversion to and from QDateTime
// and QDate, rendering and reading through a QLocale, the Qt pattern editors,
// and the short date formats of a QLocale. Free functions, object first.
//
// A CVRDateTime holds UTC; "Local" names read its local wall-clock time (TZ),
// "WithOffset" names the UTC value plus a number of seconds (an unset value
// is not shifted). A CVRDate is a calendar date at 00:00:00.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include "foundation/datetime/CVRDateFormat.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

// ---- CVRDateTime and Qt date-times ----
// CVRDateTime(QDateTime): SetFromGMTQDateTime without year adjustment.
CVRDateTime CVRDateTimeFromQDateTime(const QDateTime& value);
// The Qt date-time's own fields stored as UTC fields (its time spec is not
// consulted); with adjustTwoDigitYear the year is moved into the 100-year
// window around the current year. Invalid: unset and false.
bool SetFromGMTQDateTime(CVRDateTime& dt, const QDateTime& value, bool adjustTwoDigitYear);
// The fields taken as local wall-clock time. Invalid: unset and false; fields
// that form no value: false, dt unchanged.
bool SetFromLocalQDateTime(CVRDateTime& dt, const QDateTime& value);
// "ddd, dd MMM yyyy HH:mm:ss 'GMT'" in the C locale.
bool SetFromGMTQString(CVRDateTime& dt, const QString& text);
// The local (or UTC, with spec Qt::UTC) reading; null and false when unset.
bool GetQDateTimeLocal(const CVRDateTime& dt, QDateTime& out);
bool GetQDateTimeGMT(const CVRDateTime& dt, QDateTime& out);
// The local month, kInvalidMonth when unset.
CVRBaseDateTime::Month GetMonthEnumLocal(const CVRDateTime& dt);

// ---- CVRDate and CVRClientDateTime and QDate ----
bool SetDate(CVRDate& date, const QDate& value);
// Null and false when unset; years 0-99 read as 1900-1999.
bool GetQDate(const CVRDate& date, QDate& out);
// The locale's short day or month name; empty when unset.
QString GetDayShortStringInLocale(const CVRDate& date, const QLocale& locale);
QString GetMonthShortStringInLocale(const CVRDate& date, const QLocale& locale);
bool SetDate(CVRClientDateTime& dt, const QDate& value);
// The local calendar date; null and false when unset.
bool GetDate(const CVRClientDateTime& dt, QDate& out);

// ---- rendering through a Qt locale (stored fields) ----
// The locale's long or short formats; the seconds flag adds or removes the
// seconds of the time part; years are always written in full.
CZQString& GetInternationalDateGMTInLocale(const CVRBaseDateTime& dt, CZQString& out, bool date, bool time,
                                           bool longFormat, bool seconds, const QLocale& locale);
CZQString& GetShortDateInLocale(const CVRBaseDateTime& dt, CZQString& out, const QLocale& locale);
CZQString& GetLongDateInLocale(const CVRBaseDateTime& dt, CZQString& out, const QLocale& locale);
// "MMMM yyyy".
CZQString& GetInternationalMonthYearGMTInLocale(const CVRBaseDateTime& dt, CZQString& out, const QLocale& locale);
// y becomes 1900 + y % 100 when y % 100 >= 70, else 2000 + y % 100.
void AdjustShortDateCentury(QDate& date);

// Qt pattern editors.
void AddSecondsIfNecessaryToQtTimeFormat(QString& pattern);
void RemoveSecondsFromQtTimeFormat(QString& pattern);
void EnsureFullYearForQtDateFormat(QString& pattern);
void RemoveTimeZoneFromQtTimeFormat(QString& pattern);

// ---- CVRDateTime output through a Qt locale (seconds: include them) ----
CZQString& GetShortDateTimeGMTInLocale(const CVRDateTime& dt, CZQString& out, const QLocale& locale,
                                       bool seconds = false);
CZQString& GetShortTimeGMTInLocale(const CVRDateTime& dt, CZQString& out, const QLocale& locale,
                                   bool seconds = false);
CZQString& GetShortDateLocalInLocale(const CVRDateTime& dt, CZQString& out, const QLocale& locale);
CZQString& GetLongDateLocalInLocale(const CVRDateTime& dt, CZQString& out, const QLocale& locale);
CZQString& GetShortTimeLocalInLocale(const CVRDateTime& dt, CZQString& out, const QLocale& locale,
                                     bool seconds = false);
CZQString& GetShortDateTimeLocalInLocale(const CVRDateTime& dt, CZQString& out, const QLocale& locale,
                                         bool seconds = false);
CZQString& GetLongDateTimeLocalInLocale(const CVRDateTime& dt, CZQString& out, const QLocale& locale,
                                        bool seconds = false);
CZQString& GetShortDateTimeWithOffsetInLocale(const CVRDateTime& dt, CZQString& out, long offsetSeconds,
                                              const QLocale& locale, bool seconds = false);
CZQString& GetInternationalDateLocalInLocale(const CVRDateTime& dt, CZQString& out, bool date, bool time,
                                             bool longFormat, bool seconds, const QLocale& locale);
CZQString& GetInternationalDateWithOffsetInLocale(const CVRDateTime& dt, CZQString& out, long offsetSeconds,
                                                  bool date, bool time, bool longFormat, bool seconds,
                                                  const QLocale& locale);

// ---- reading through a Qt locale ----
// The locale's short date-time pattern (seconds added or removed); a text
// that does not match is rewritten into the pattern's shape and read again.
// Years typed with two digits fold into 1970-2069 (with twoDigitFallback,
// also into the 50-year window around the current year when all else fails).
bool SetDateTimeGMTInLocale(CVRDateTime& dt, const CZQString& text, const QLocale& locale, bool seconds,
                            bool twoDigitFallback);
// The locale's short date pattern, the same way; false and the date
// unchanged when the text cannot be read.
bool SetShortDateInLocale(CVRDate& date, const CZQString& text, const QLocale& locale);
// "MMMM yyyy"; day 1 of that month, unset when Qt reads no date.
CZQString& GetMonthYearInLocale(const CVRDate& date, CZQString& out, const QLocale& locale);
bool SetFromMonthYearInLocale(CVRDate& date, const CZQString& text, const QLocale& locale);

// ---- the short date formats of a Qt locale ----
// Empty when the locale's pattern has a part the parsers do not know.
CVRAutoPtr<CVRDateFormat> CreateShortDateFormat(const QLocale& locale);
CVRAutoPtr<CVRDateTimeFormat> CreateShortDateTimeFormat(const QLocale& locale);
