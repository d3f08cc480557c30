// A name from outside as the desktop shows it: escaped as every front end
// escapes names (ZQShownName), so that no name passes for another.
#pragma once

#include <QString>

#include <string>

#include "foundation/text/CZQString.h"
#include "foundation/text/ZQShownName.h"

inline QString ToShownQString(const char* bytes, size_t n) {
    if (ZQShowsAsItIs(bytes, n)) return QString::fromUtf8(bytes, static_cast<int>(n));
    const std::string shown = ZQShownName(bytes, n);
    return QString::fromUtf8(shown.data(), static_cast<int>(shown.size()));
}

inline QString ToShownQString(const CZQString& name) { return ToShownQString(name.GetSafeStringPtr(), name.GetLength()); }
