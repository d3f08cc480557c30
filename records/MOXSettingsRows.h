// Helpers of the option rows kept in the client settings file: the key of a
// numbered row, decimal values, and the extension match of a file name.
#pragma once

#include <cstdint>

#include "foundation/files/CZQRegistry.h"
#include "foundation/text/CZQString.h"


// name followed by the row number n in decimal ("ViewEdit_Files3").
CZQString MOXRowKey(const char* name, int n);
// The leading decimal number of the text (0 when it has none).
long long MOXDecimal(const CZQString& text);
// The rows a count key of the store may ask for: the count, but never more
// than the pairs the store holds (a file cannot describe more rows), 0 when
// negative.
uint32_t MOXRowCountToRead(const CZQRegistry& registry, long long count);
// Whether the store holds the key of row n, and its value when it does.
bool MOXRowValue(const CZQRegistry& registry, const char* name, int n, CZQString& value);
// The file name ends, after a ".", with one of the extensions of the text
// ("cpp h", "*.c; *.h"), case ignored; a name no longer than an extension
// never matches it.
bool MOXFileNameHasExtension(const CZQString& fileName, const CZQString& extensions);

// Writes every row of the list under the next number from 1 (a row that
// writes nothing takes no number), then the number written under the count
// key; true when every key was set.
template <class List>
bool MOXWriteRowsToRegistry(const List& list, CZQRegistry& registry, const char* countKey);

template <class List>
bool MOXWriteRowsToRegistry(const List& list, CZQRegistry& registry, const char* countKey) {
    bool stored = true;
    int number = 0;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const auto* row = list.RowAt(i);
        bool written = false;
        if (row) stored = row->WriteToRegistry(registry, number + 1, written) && stored;
        if (written) ++number;
    }
    return registry.SetProperty(countKey, CZQString::fromInt64(number).GetSafeStringPtr(), 0) && stored;
}
