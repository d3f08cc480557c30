// Fills a message's "%s" placeholders in order, each with the next value. A
// value is never read again for placeholders, so a name holding "%s" stays as
// it is; placeholders beyond the values stay, values beyond them are dropped.
#pragma once

#include <initializer_list>
#include <string>

inline std::string ZQFillPlaceholders(std::string text, std::initializer_list<std::string> values) {
    size_t from = 0;
    for (const std::string& value : values) {
        const size_t at = text.find("%s", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}
