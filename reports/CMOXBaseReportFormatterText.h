// Text helpers of the shared HTML blocks: a block is appended line by line,
// each line followed by the formatter's separator.
#pragma once

#include <initializer_list>
#include <string>

#include "foundation/text/CZQString.h"

namespace tmoxreporthtml {

inline std::string Std(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

inline void AppendLines(CZQString& text, const char* sep, std::initializer_list<const char*> lines) {
    for (const char* line : lines) {
        text.Append(line);
        text.Append(sep);
    }
}

inline void AppendLine(CZQString& text, const std::string& line, const char* sep) {
    text.AppendRawBytes(line.data(), static_cast<int>(line.size()));
    text.Append(sep);
}

}  // namespace tmoxreporthtml
