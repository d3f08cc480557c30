// The longest start of a UTF-8 text that fits a number of bytes and ends
// between two characters: a cut never splits a character.
#pragma once

#include <string>

inline std::string ZQWholeCharacters(const std::string& text, size_t bytes) {
    if (text.size() <= bytes) return text;
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}
