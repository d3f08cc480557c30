// Helpers of the option rows kept in the client settings file: the key of a
// numbered row, decimal values, and the extension match of a file name.
#pragma once

#include "foundation/text/CZQString.h"

class CZQRegistry;

// name followed by the row number n in decimal ("ViewEdit_Files3").
CZQString MOXRowKey(const char* name, int n);
// The leading decimal number of the text (0 when it has none).
long long MOXDecimal(const CZQString& text);
// Whether the store holds the key of row n, and its value when it does.
bool MOXRowValue(const CZQRegistry& registry, const char* name, int n, CZQString& value);
// The file name ends, after a ".", with one of the extensions of the text
// ("cpp h", "*.c; *.h"), case ignored; a name no longer than an extension
// never matches it.
bool MOXFileNameHasExtension(const CZQString& fileName, const CZQString& extensions);
