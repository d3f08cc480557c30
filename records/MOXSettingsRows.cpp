/*
 * Builds the numbered keys of option rows, reads their values and limits row counts, and matches
 * file names against extension lists. MOXRowValue finds a row only under the exact key that
 * MOXRowKey builds, so a writer has to number rows the same way.
 */
#include "records/MOXSettingsRows.h"

#include <cstdlib>
#include <string>

#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQRegistry.h"
#include "records/CMOXOptions.h"

CZQString MOXRowKey(const char* name, int n) {
    CZQString key(name);
    key.Append(CZQString::fromInt64(n));
    return key;
}

long long MOXDecimal(const CZQString& text) { return std::strtoll(text.GetSafeStringPtr(), nullptr, 10); }

uint32_t MOXRowCountToRead(const CZQRegistry& registry, long long count) {
    if (count < 1) return 0;
    const long long pairs = registry.GetCache().GetCount();
    return static_cast<uint32_t>(count < pairs ? count : pairs);
}

bool MOXRowValue(const CZQRegistry& registry, const char* name, int n, CZQString& value) {
    return registry.GetProperty(MOXRowKey(name, n).GetSafeStringPtr(), value, 0);
}

bool MOXFileNameHasExtension(const CZQString& fileName, const CZQString& extensions) {
    const std::string name(fileName.GetSafeStringPtr(), fileName.GetLength());
    CZQStringList list;
    ConvertFileExtensionStringToFileExtensionList(extensions, list);
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CZQString* ext = list.GetStringAt(i);
        // The strict length test leaves at least one character before the extension, so start - 1
        // below cannot wrap. For "a.cpp" and "cpp", start is 5 - 3 = 2 and name[1] is the dot.
        if (!ext || ext->IsEmpty() || ext->GetLength() >= name.size()) continue;
        const size_t start = name.size() - ext->GetLength();
        if (name[start - 1] == '.' && CZQString::fromUTF8(name.substr(start).c_str()).Compare(*ext, true) == 0)
            return true;
    }
    return false;
}
