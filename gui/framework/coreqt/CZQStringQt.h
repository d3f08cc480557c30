// The Qt-valued members of the string, the string list and the request
// buffer, as free functions with the object first. Text crosses between the
// two string types as UTF-8; a Qt string taken into a CZQString stops at its
// first NUL, as the string's own setters do.
#pragma once

#include <QString>
#include <QStringList>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

// CZQString(QString) and operator=(QString).
CZQString CZQStringFromQString(const QString& text);
CZQString& Assign(CZQString& s, const QString& text);
// operator+=(QString) and Append(QString).
CZQString& operator+=(CZQString& s, const QString& text);
CZQString& Append(CZQString& s, const QString& text);
// The string's bytes as a Qt string (QString::fromUtf8).
QString ToQString(const CZQString& s);

// Cuts the text's UTF-8 form to at most maxBytes, back to the start of the
// character the cut falls in, and stores it back; false (text unchanged) when
// the form is not longer than maxBytes.
bool truncateQStringAfterByte(QString& text, unsigned long maxBytes);

// CZQString::Compare against the Qt string's UTF-8 form.
int Compare(const CZQString& s, const QString& other, bool ignoreCase = false);

// Appends the Qt string's UTF-8 form to the list.
bool AddStringToList(CZQStringList& list, const QString& text);

// A string detail in UTF-8 whatever the buffer's flags: u32 byte length of the
// whole UTF-8 form, then the bytes.
CZQReqBuffer& operator+=(CZQReqBuffer& buffer, const QString& text);
// Reads a string detail as UTF-8 up to the first NUL among its bytes; a
// length of 0 gives a null text. A length beyond the bytes that remain gives
// a null text and false (strict buffers throw, as for every underrun).
bool GetDetail(CZQReqBuffer& buffer, QString& text);

// Digit grouping and the decimal point of the default QLocale for the core's
// number texts (Commatize, AppendDoubleWithSystemLocale). The desktop client
// installs them once at start-up, before other threads run.
void ZQInstallQtLocaleNumberHooks();
