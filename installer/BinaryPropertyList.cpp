// The binary form of a property list ("bplist00"), as the standard loader
// reads it:
//
//   "bplist00" | objects ... | offset table | trailer (last 32 bytes)
//
// The trailer gives the byte width of an offset and of an object reference,
// the number of objects, the top object's number and where the offset table
// starts; the table gives each object's offset. An object starts with a
// marker byte: its kind in the high nibble, a count or size in the low one
// (0xF: the count follows as an integer object).
//
// Everything is outside input: every offset, count and reference is checked
// against the bytes that are there before it is used; an object that refers
// to one of the containers it lies in is refused, and so is nesting past
// kMaxPlistDepth. Objects may be shared, so what a file expands to is
// bounded too (kMaxPlistValues, kMaxPlistTextBytes).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "installer/PropertyList.h"

namespace tmoxinstaller {

namespace {

constexpr std::string_view kMagic = "bplist00";
constexpr std::size_t kTrailerBytes = 32;

// A big-endian unsigned number of width bytes (1 to 8) at bytes[at].
std::uint64_t BigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Base64(std::string_view bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        std::uint32_t chunk = 0;
        for (std::size_t k = 0; k < 3; ++k)
            chunk = (chunk << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? kAlphabet[(chunk >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

std::string RealText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Seconds after 2001-01-01 00:00 UTC, as the XML form writes a date; the
// number itself where the calendar cannot hold it.
std::string DateText(double seconds) {
    constexpr double kFrom1970 = 978307200.0;
    constexpr double kSpan = 1e11;  // some 3,000 years either way
    if (!std::isfinite(seconds) || std::fabs(seconds) > kSpan) return RealText(seconds);
    const std::time_t when = static_cast<std::time_t>(std::floor(seconds + kFrom1970));
    std::tm parts{};
    if (!::gmtime_r(&when, &parts)) return RealText(seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

class BinaryReader {
public:
    explicit BinaryReader(std::string_view bytes) : m_bytes(bytes) {}

    std::optional<PlistValue> Document() {
        if (!ReadTrailer()) return std::nullopt;
        m_onPath.assign(static_cast<std::size_t>(m_count), false);
        return Object(m_top, 1);
    }

private:
    // The trailer and the offset table's place, all within the file.
    bool ReadTrailer() {
        if (m_bytes.size() < kMagic.size() + 1 + kTrailerBytes || m_bytes.substr(0, kMagic.size()) != kMagic)
            return false;
        const std::size_t trailer = m_bytes.size() - kTrailerBytes;
        m_offsetWidth = static_cast<unsigned char>(m_bytes[trailer + 6]);
        m_refWidth = static_cast<unsigned char>(m_bytes[trailer + 7]);
        m_count = BigEndian(m_bytes, trailer + 8, 8);
        m_top = BigEndian(m_bytes, trailer + 16, 8);
        m_table = BigEndian(m_bytes, trailer + 24, 8);
        if (m_offsetWidth < 1 || m_offsetWidth > 8 || m_refWidth < 1 || m_refWidth > 8) return false;
        if (m_count < 1 || m_top >= m_count) return false;
        // The table ends before the trailer (the offsets it holds are checked
        // as they are read).
        if (m_table > trailer) return false;
        return m_count <= (trailer - m_table) / m_offsetWidth;
    }

    // Where object number n starts: after the header, before the table.
    bool OffsetOf(std::uint64_t n, std::size_t& at) const {
        const std::uint64_t offset = BigEndian(m_bytes, static_cast<std::size_t>(m_table + n * m_offsetWidth),
                                               m_offsetWidth);
        if (offset < kMagic.size() || offset >= m_table) return false;
        at = static_cast<std::size_t>(offset);
        return true;
    }

    // Bytes of the object area left from at (objects end where the table
    // begins).
    std::size_t Left(std::size_t at) const { return static_cast<std::size_t>(m_table) - at; }

    // The count of an object whose marker is at at: the low nibble, or the
    // integer object after the marker; at is left on the object's content.
    bool Count(std::size_t& at, std::uint64_t& count) {
        const unsigned low = static_cast<unsigned char>(m_bytes[at]) & 0x0F;
        ++at;
        if (low != 0x0F) {
            count = low;
            return true;
        }
        if (Left(at) < 1) return false;
        const unsigned marker = static_cast<unsigned char>(m_bytes[at]);
        if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3) return false;
        const std::size_t width = std::size_t{1} << (marker & 0x0F);
        ++at;
        if (Left(at) < width) return false;
        count = BigEndian(m_bytes, at, width);
        at += width;
        return true;
    }

    // Counts a value of text bytes against the expansion limits.
    bool Spend(std::size_t textBytes) {
        if (m_values >= kMaxPlistValues || textBytes > kMaxPlistTextBytes - m_textBytes) return false;
        ++m_values;
        m_textBytes += textBytes;
        return true;
    }

    std::optional<PlistValue> Leaf(PlistValue::Kind kind, std::string text) {
        if (!Spend(text.size())) return std::nullopt;
        PlistValue value;
        value.kind = kind;
        value.text = std::move(text);
        return value;
    }

    std::optional<PlistValue> Object(std::uint64_t n, int depth) {
        std::size_t at = 0;
        if (!OffsetOf(n, at)) return std::nullopt;
        const unsigned marker = static_cast<unsigned char>(m_bytes[at]);
        const unsigned low = marker & 0x0F;
        switch (marker >> 4) {
            case 0x0:
                if (marker == 0x08 || marker == 0x09)
                    return Leaf(PlistValue::Kind::Boolean, marker == 0x09 ? "true" : "false");
                return std::nullopt;
            case 0x1: return Integer(at + 1, low);
            case 0x2: return Real(at + 1, low);
            case 0x3:
                if (marker != 0x33 || Left(at + 1) < 8) return std::nullopt;
                return Leaf(PlistValue::Kind::Date, DateText(Double(at + 1)));
            case 0x4: return Data(at);
            case 0x5: return Ascii(at);
            case 0x6: return Utf16(at);
            case 0x8:
                // A keyed archiver's reference: its number, n + 1 bytes.
                if (low > 7 || Left(at + 1) < low + 1u) return std::nullopt;
                return Leaf(PlistValue::Kind::Integer, std::to_string(BigEndian(m_bytes, at + 1, low + 1u)));
            case 0xA:
            case 0xC: return Container(n, at, depth, PlistValue::Kind::Array);
            case 0xD: return Container(n, at, depth, PlistValue::Kind::Dictionary);
            default: return std::nullopt;
        }
    }

    // 1, 2 and 4 bytes unsigned, 8 signed, 16 when the value fits 64 bits
    // unsigned.
    std::optional<PlistValue> Integer(std::size_t at, unsigned size) {
        if (size > 4) return std::nullopt;
        const std::size_t width = std::size_t{1} << size;
        if (Left(at) < width) return std::nullopt;
        if (width == 16) {
            if (BigEndian(m_bytes, at, 8) != 0) return std::nullopt;
            return Leaf(PlistValue::Kind::Integer, std::to_string(BigEndian(m_bytes, at + 8, 8)));
        }
        const std::uint64_t value = BigEndian(m_bytes, at, width);
        return Leaf(PlistValue::Kind::Integer, width == 8 ? std::to_string(static_cast<std::int64_t>(value))
                                                          : std::to_string(value));
    }

    double Double(std::size_t at) const {
        const std::uint64_t bits = BigEndian(m_bytes, at, 8);
        double value;
        static_assert(sizeof value == sizeof bits, "an IEEE double");
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    std::optional<PlistValue> Real(std::size_t at, unsigned size) {
        if (size == 3 && Left(at) >= 8) return Leaf(PlistValue::Kind::Real, RealText(Double(at)));
        if (size != 2 || Left(at) < 4) return std::nullopt;
        const auto bits = static_cast<std::uint32_t>(BigEndian(m_bytes, at, 4));
        float value;
        static_assert(sizeof value == sizeof bits, "an IEEE float");
        std::memcpy(&value, &bits, sizeof value);
        return Leaf(PlistValue::Kind::Real, RealText(value));
    }

    std::optional<PlistValue> Data(std::size_t at) {
        std::uint64_t count = 0;
        if (!Count(at, count) || count > Left(at)) return std::nullopt;
        return Leaf(PlistValue::Kind::Data, Base64(m_bytes.substr(at, static_cast<std::size_t>(count))));
    }

    std::optional<PlistValue> Ascii(std::size_t at) {
        std::uint64_t count = 0;
        if (!Count(at, count) || count > Left(at)) return std::nullopt;
        const std::string_view text = m_bytes.substr(at, static_cast<std::size_t>(count));
        for (const char c : text)
            if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
        return Leaf(PlistValue::Kind::String, std::string(text));
    }

    // Big-endian UTF-16; a surrogate without its pair is refused.
    std::optional<PlistValue> Utf16(std::size_t at) {
        std::uint64_t units = 0;
        if (!Count(at, units) || units > Left(at) / 2) return std::nullopt;
        std::string text;
        for (std::uint64_t i = 0; i < units; ++i) {
            std::uint32_t c = static_cast<std::uint32_t>(BigEndian(m_bytes, at + 2 * i, 2));
            if (c >= 0xDC00 && c <= 0xDFFF) return std::nullopt;
            if (c >= 0xD800 && c <= 0xDBFF) {
                if (++i >= units) return std::nullopt;
                const auto low = static_cast<std::uint32_t>(BigEndian(m_bytes, at + 2 * i, 2));
                if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(text, c);
        }
        return Leaf(PlistValue::Kind::String, std::move(text));
    }

    // An array or set (its references), or a dictionary (its key references,
    // then as many value references). Object n lies on the path while its
    // members are read: a member that refers back to it is a cycle.
    std::optional<PlistValue> Container(std::uint64_t n, std::size_t at, int depth, PlistValue::Kind kind) {
        if (depth > kMaxPlistDepth || m_onPath[static_cast<std::size_t>(n)]) return std::nullopt;
        std::uint64_t count = 0;
        if (!Count(at, count)) return std::nullopt;
        const std::uint64_t refs = kind == PlistValue::Kind::Dictionary ? 2 : 1;
        if (count > Left(at) / m_refWidth / refs) return std::nullopt;
        if (!Spend(0)) return std::nullopt;
        PlistValue value;
        value.kind = kind;
        m_onPath[static_cast<std::size_t>(n)] = true;
        const bool read = kind == PlistValue::Kind::Dictionary ? Members(at, count, depth, value)
                                                                : Items(at, count, depth, value);
        m_onPath[static_cast<std::size_t>(n)] = false;
        if (!read) return std::nullopt;
        return value;
    }

    bool Ref(std::size_t at, std::uint64_t& n) const {
        n = BigEndian(m_bytes, at, m_refWidth);
        return n < m_count;
    }

    bool Items(std::size_t at, std::uint64_t count, int depth, PlistValue& value) {
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint64_t n = 0;
            if (!Ref(at + i * m_refWidth, n)) return false;
            std::optional<PlistValue> item = Object(n, depth + 1);
            if (!item) return false;
            value.values.push_back(std::move(*item));
        }
        return true;
    }

    // A dictionary's keys are strings.
    bool Members(std::size_t at, std::uint64_t count, int depth, PlistValue& value) {
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint64_t keyRef = 0, valueRef = 0;
            if (!Ref(at + i * m_refWidth, keyRef) || !Ref(at + (count + i) * m_refWidth, valueRef)) return false;
            std::optional<PlistValue> key = Object(keyRef, depth + 1);
            if (!key || key->kind != PlistValue::Kind::String) return false;
            std::optional<PlistValue> item = Object(valueRef, depth + 1);
            if (!item) return false;
            value.keys.push_back(std::move(key->text));
            value.values.push_back(std::move(*item));
        }
        return true;
    }

    std::string_view m_bytes;
    std::size_t m_offsetWidth = 0;
    std::size_t m_refWidth = 0;
    std::uint64_t m_count = 0;
    std::uint64_t m_top = 0;
    std::uint64_t m_table = 0;
    std::vector<bool> m_onPath;
    std::size_t m_values = 0;
    std::size_t m_textBytes = 0;
};

}  // namespace

bool IsBinaryPropertyList(std::string_view bytes) { return bytes.substr(0, kMagic.size()) == kMagic; }

std::optional<PlistValue> ParseBinaryPropertyList(std::string_view bytes) { return BinaryReader(bytes).Document(); }

}  // namespace tmoxinstaller
