// Text fields of a one-line record whose fields end with separator bytes
// (";" between option fields, "|" and "," inside a custom field list).
// A separator byte inside a text is written behind an odd run of
// backslashes: 2k+1 backslashes and the byte stand for k backslashes and the
// byte. A run of 2k backslashes at the end of a field stands for k
// backslashes, so that it cannot swallow the separator behind it. Every
// other backslash stands for itself, so a text that holds no separator byte
// and does not end in a backslash is written as it is.
#pragma once

#include "foundation/text/CZQString.h"

// The written form of a text whose fields end with one of the separators.
CZQString ZQEscapeFieldText(const CZQString& text, const char* separators);
// The text of a written field (the inverse of ZQEscapeFieldText). A separator
// behind an even run (never written so) and a run of odd length at the end
// are kept as they are.
CZQString ZQUnescapeFieldText(const CZQString& field, const char* separators);
// The byte position of the first separator at or after start that ends a
// field (not behind an odd run of backslashes counted from start); false when
// there is none.
bool ZQFindFieldEnd(const CZQString& text, unsigned int start, char separator, unsigned int* pos);
