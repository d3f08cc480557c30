// A small reader of property lists, in the two forms the standard loader
// reads: XML, the subset the installer's version files use (a top-level
// dictionary of keys and strings, numbers, dates, data, Booleans, arrays and
// dictionaries), and the binary form ("bplist00"), whose values come out as
// the XML form's (a set as an array, a keyed archiver's reference as an
// integer, data as its base64 text, a date as its ISO 8601 text).
//
// The XML reader is strict: a document that is not well-formed UTF-8 XML, that declares
// anything of its own in a document type (entities above all), that uses an
// entity other than the five predefined ones and character references, or
// whose values are malformed, is no property list at all. A document type
// that only names an external DTD is accepted; the DTD is never read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tmoxinstaller {

struct PlistValue {
    enum class Kind { String, Integer, Real, Boolean, Date, Data, Array, Dictionary };

    Kind kind = Kind::String;
    // The decoded character data of a leaf value ("true" or "false" for a Boolean).
    std::string text;
    // A dictionary's keys, in document order, beside values; an array's items in values.
    std::vector<std::string> keys;
    std::vector<PlistValue> values;

    // The value of key in a dictionary (the last one when a key repeats), else null.
    const PlistValue* Find(std::string_view key) const;
};

// Containers nested deeper than this (the top-level one counts as 1) make a
// document unreadable; the reader recurses once per level.
constexpr int kMaxPlistDepth = 256;
// Files longer than this are not read.
constexpr std::size_t kMaxPlistFileBytes = 1024 * 1024;
// A binary list's objects may be shared, so that a small file could stand
// for very many values: it may expand to at most this many values (a
// dictionary's keys counted), holding at most this many bytes of text (keys
// and leaf values).
constexpr std::size_t kMaxPlistValues = 1024 * 1024;
constexpr std::size_t kMaxPlistTextBytes = 16 * 1024 * 1024;

// The top-level value of the document, or nothing when it is not a property list.
std::optional<PlistValue> ParseXmlPropertyList(std::string_view bytes);
// Whether the bytes start as a binary property list does.
bool IsBinaryPropertyList(std::string_view bytes);
// The top-level value of a binary property list, or nothing when it is not one.
std::optional<PlistValue> ParseBinaryPropertyList(std::string_view bytes);
// Either form, told by its first bytes.
std::optional<PlistValue> ParsePropertyList(std::string_view bytes);

// Reads the regular file at path (at most kMaxPlistFileBytes) and parses it;
// nothing when it cannot be read or is not a property list.
std::optional<PlistValue> LoadPropertyListFile(const std::string& path);

}  // namespace tmoxinstaller
