/*
 * Keeps a colour as one 32-bit word that is either a 24-bit RGB value or kNoColor, and converts it
 * to and from hex text, HSV and a request buffer. Text, raw values and buffer reads all pass
 * through SetRawColorValue, which keeps the stored word within that range. One static name table
 * serves the dropdown and the test for custom colours. The complementary colour is found by a trip
 * through HSV and back.
 */
#include "foundation/richtext/CZQColor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/records/CZQDropdownData.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// The SVG colour keywords, in the toolkit's (alphabetical) order.
const CZQColor::NamedColor kNamedColors[] = {
    {"aliceblue", 0xF0F8FF}, {"antiquewhite", 0xFAEBD7}, {"aqua", 0x00FFFF}, {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF}, {"beige", 0xF5F5DC}, {"bisque", 0xFFE4C4}, {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD}, {"blue", 0x0000FF}, {"blueviolet", 0x8A2BE2}, {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887}, {"cadetblue", 0x5F9EA0}, {"chartreuse", 0x7FFF00}, {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50}, {"cornflowerblue", 0x6495ED}, {"cornsilk", 0xFFF8DC}, {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF}, {"darkblue", 0x00008B}, {"darkcyan", 0x008B8B}, {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9}, {"darkgreen", 0x006400}, {"darkgrey", 0xA9A9A9}, {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B}, {"darkolivegreen", 0x556B2F}, {"darkorange", 0xFF8C00}, {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000}, {"darksalmon", 0xE9967A}, {"darkseagreen", 0x8FBC8F}, {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F}, {"darkslategrey", 0x2F4F4F}, {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3}, {"deeppink", 0xFF1493}, {"deepskyblue", 0x00BFFF}, {"dimgray", 0x696969},
    {"dimgrey", 0x696969}, {"dodgerblue", 0x1E90FF}, {"firebrick", 0xB22222}, {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x228B22}, {"fuchsia", 0xFF00FF}, {"gainsboro", 0xDCDCDC}, {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700}, {"goldenrod", 0xDAA520}, {"gray", 0x808080}, {"green", 0x008000},
    {"greenyellow", 0xADFF2F}, {"grey", 0x808080}, {"honeydew", 0xF0FFF0}, {"hotpink", 0xFF69B4},
    {"indianred", 0xCD5C5C}, {"indigo", 0x4B0082}, {"ivory", 0xFFFFF0}, {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA}, {"lavenderblush", 0xFFF0F5}, {"lawngreen", 0x7CFC00}, {"lemonchiffon", 0xFFFACD},
    {"lightblue", 0xADD8E6}, {"lightcoral", 0xF08080}, {"lightcyan", 0xE0FFFF},
    {"lightgoldenrodyellow", 0xFAFAD2}, {"lightgray", 0xD3D3D3}, {"lightgreen", 0x90EE90},
    {"lightgrey", 0xD3D3D3}, {"lightpink", 0xFFB6C1}, {"lightsalmon", 0xFFA07A}, {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA}, {"lightslategray", 0x778899}, {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xB0C4DE}, {"lightyellow", 0xFFFFE0}, {"lime", 0x00FF00}, {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6}, {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD}, {"mediumorchid", 0xBA55D3}, {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x3CB371}, {"mediumslateblue", 0x7B68EE}, {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC}, {"mediumvioletred", 0xC71585}, {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA}, {"mistyrose", 0xFFE4E1}, {"moccasin", 0xFFE4B5}, {"navajowhite", 0xFFDEAD},
    {"navy", 0x000080}, {"oldlace", 0xFDF5E6}, {"olive", 0x808000}, {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500}, {"orangered", 0xFF4500}, {"orchid", 0xDA70D6}, {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98}, {"paleturquoise", 0xAFEEEE}, {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5}, {"peachpuff", 0xFFDAB9}, {"peru", 0xCD853F}, {"pink", 0xFFC0CB},
    {"plum", 0xDDA0DD}, {"powderblue", 0xB0E0E6}, {"purple", 0x800080}, {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F}, {"royalblue", 0x4169E1}, {"saddlebrown", 0x8B4513}, {"salmon", 0xFA8072},
    {"sandybrown", 0xF4A460}, {"seagreen", 0x2E8B57}, {"seashell", 0xFFF5EE}, {"sienna", 0xA0522D},
    {"silver", 0xC0C0C0}, {"skyblue", 0x87CEEB}, {"slateblue", 0x6A5ACD}, {"slategray", 0x708090},
    {"slategrey", 0x708090}, {"snow", 0xFFFAFA}, {"springgreen", 0x00FF7F}, {"steelblue", 0x4682B4},
    {"tan", 0xD2B48C}, {"teal", 0x008080}, {"thistle", 0xD8BFD8}, {"tomato", 0xFF6347},
    {"transparent", 0x000000}, {"turquoise", 0x40E0D0}, {"violet", 0xEE82EE}, {"wheat", 0xF5DEB3},
    {"white", 0xFFFFFF}, {"whitesmoke", 0xF5F5F5}, {"yellow", 0xFFFF00}, {"yellowgreen", 0x9ACD32},
};

// The table gives "transparent" the same value as black, 0x000000, so it can be told apart only by
// its name.
bool IsTransparent(const char* name) {
    return std::strcmp(name, "transparent") == 0;
}

}  // namespace

CZQColor::CZQColor(unsigned raw) {
    SetRawColorValue(raw);
}

CZQColor::CZQColor(const CZQString& text) {
    SetColorValueAsHexString(text);
}

CZQColor::~CZQColor() = default;

// The array is static, so the caller must not free it. It includes "transparent", which callers
// have to filter out themselves if they want only visible colours.
const CZQColor::NamedColor* CZQColor::GetNamedColors(int& count) {
    count = static_cast<int>(sizeof kNamedColors / sizeof kNamedColors[0]);
    return kNamedColors;
}

// 0xFF112233 becomes 0x112233, losing its top byte. kNoColor needs its own case because masking
// would turn it into 0, which is black. kCustomColor has no such case and does become 0.
void CZQColor::SetRawColorValue(unsigned raw) {
    m_raw = raw == kNoColor ? kNoColor : (raw & 0xFFFFFFu);
}

void CZQColor::SetColorValueAsHexString(const CZQString& text) {
    const char* p = text.GetSafeStringPtr();
    if (*p == '#') ++p;
    // strtoull reads what "%x" reads, without its undefined overflow.
    char* end = nullptr;
    const unsigned long long v = std::strtoull(p, &end, 16);
    // No digit was consumed, as with empty text or a word like "xyz".
    if (end == p) {
        m_raw = kNoColor;
        return;
    }
    // Short text is not expanded: "#FFF" gives 0x000FFF. Longer text keeps its last six digits, so
    // "FF112233" gives 0x112233, while "1000000" equals kNoColor and means no colour.
    SetRawColorValue(static_cast<unsigned>(v));
}

CZQString CZQColor::FormatRawColorValueAsHexString(unsigned raw, bool withHash) {
    CZQString out;
    AppendRawColorValueAsHexString(raw, withHash, out);
    return out;
}

CZQString CZQColor::GetColorValueAsHexString(bool withHash) const {
    return FormatRawColorValueAsHexString(m_raw, withHash);
}

void CZQColor::AppendColorValueAsHexString(CZQString& out, bool withHash) const {
    AppendRawColorValueAsHexString(m_raw, withHash, out);
}

void CZQColor::AppendRawColorValueAsHexString(unsigned raw, bool withHash, CZQString& out) {
    // Nothing is appended for no colour, so text already in out stays as it was.
    if (raw == kNoColor) return;
    char text[16];
    // Six is a minimum width: 0xFF gives "0000FF", while an unmasked argument can give up to eight
    // digits. With "#" and the terminator that is 10 bytes, within the 16 of the buffer.
    std::snprintf(text, sizeof text, withHash ? "#%06X" : "%06X", raw);
    out.Append(text);
}

bool CZQColor::IsValidColor(unsigned raw) {
    // kCustomColor has eight hex digits and would pass the range test below, so it must be ruled
    // out by value.
    if (raw == kNoColor || raw == kCustomColor) return false;
    // "#" and 6 digits (RGB) or 8 digits (ARGB) are colour names; 7 are not.
    return raw <= 0xFFFFFFu || raw >= 0x10000000u;
}

bool CZQColor::IsCustomColor() const {
    if (m_raw == kNoColor) return false;
    for (const NamedColor& c : kNamedColors) {
        // Black still counts as named through its own entry. A value one step away, such as
        // 0x000001, is custom.
        if (!IsTransparent(c.name) && c.rgb == m_raw) return false;
    }
    return true;
}

// The first two entries use data values above 0xFFFFFF, so they cannot collide with an RGB value.
// Names that share a colour, such as "aqua" and "cyan", are passed on with the same data value, so
// the value alone does not tell which name was picked.
void CZQColor::PopulateDropdownWithColors(CZQDropdownData& dropdown, bool xslDefault) {
    dropdown.AddEntry(kNoColor, CZQString(xslDefault ? "<use xsl>" : "<Default>"));
    dropdown.AddEntry(kCustomColor, CZQString("<Custom>"));
    for (const NamedColor& c : kNamedColors) {
        if (!IsTransparent(c.name)) dropdown.AddEntry(c.rgb, CZQString(c.name));
    }
}

// The toolkit keeps HSV in 16-bit components: hue in hundredths of a degree
// (0xFFFF for grey), saturation and value scaled to 0xFFFF; 8-bit getters
// take the high byte.
void CZQColor::GetHsv(uint32_t rgb, int& hue, int& saturation, int& value) {
    // Multiplying by 0x101 repeats the byte in both halves of 16 bits, so 0x80 becomes 0x8080 and
    // 0xFF becomes 0xFFFF, which then scales to exactly 1.0.
    const double r = ((rgb >> 16) & 0xFF) * 0x101 / 65535.0;
    const double g = ((rgb >> 8) & 0xFF) * 0x101 / 65535.0;
    const double b = (rgb & 0xFF) * 0x101 / 65535.0;
    const double max = std::fmax(r, std::fmax(g, b));
    const double min = std::fmin(r, std::fmin(g, b));
    const double delta = max - min;
    const int v16 = static_cast<int>(std::lround(max * 65535));
    value = v16 >> 8;
    // Equal channels have no hue, and leaving here avoids dividing by a zero delta. The smallest
    // real difference between channels is about 0.004, so the tolerance catches only greys. The
    // value has already been set.
    if (delta < 1e-12) {
        hue = -1;
        saturation = 0;
        return;
    }
    saturation = static_cast<int>(std::lround(delta / max * 65535)) >> 8;
    double h;
    // The largest channel picks the base of the hue circle, 0 for red, 2 for green and 4 for blue,
    // and the difference of the other two moves it by at most 1 either way. Each unit is 60
    // degrees.
    if (r == max) h = (g - b) / delta;
    else if (g == max) h = 2.0 + (b - r) / delta;
    else h = 4.0 + (r - g) / delta;
    h *= 60.0;
    // Negative only when red is largest and blue exceeds green. 0xFF0080 gives about -30.12, which
    // becomes 329.88; the integer division below then cuts it to 329.
    if (h < 0.0) h += 360.0;
    hue = static_cast<int>(std::lround(h * 100)) / 100;
}

uint32_t CZQColor::FromHsv(int hue, int saturation, int value) {
    // A negative hue becomes the grey marker 0xFFFF; other hues are wrapped first, so 420 is
    // treated as 60.
    const int h16 = hue < 0 ? 0xFFFF : (hue % 360) * 100;
    const int s16 = saturation * 0x101;
    const int v16 = value * 0x101;
    int r16, g16, b16;
    // The marker must not reach the sector arithmetic, where 65535 / 6000 would give sector 10,
    // which no case handles.
    if (s16 == 0 || h16 == 0xFFFF) {
        r16 = g16 = b16 = v16;
    } else {
        // The whole part is the 60-degree sector, 0 to 5, and the fraction is the position inside
        // it: hue 210 gives 3.5. In every sector one channel is v and one is p; the third falls as
        // q in odd sectors and rises as t in even ones. Hue 180 at full saturation and value gives
        // sector 3 with f = 0, so r = 0 and g = b = 1, or 0x00FFFF.
        const double h = h16 == 36000 ? 0 : h16 / 6000.0;
        const double s = s16 / 65535.0;
        const double v = v16 / 65535.0;
        const int i = static_cast<int>(h);
        const double f = h - i;
        const double p = v * (1.0 - s);
        double r = 0, g = 0, b = 0;
        if (i & 1) {
            const double q = v * (1.0 - s * f);
            switch (i) {
                case 1: r = q; g = v; b = p; break;
                case 3: r = p; g = q; b = v; break;
                case 5: r = v; g = p; b = q; break;
            }
        } else {
            const double t = v * (1.0 - s * (1.0 - f));
            switch (i) {
                case 0: r = v; g = t; b = p; break;
                case 2: r = p; g = v; b = t; break;
                case 4: r = t; g = p; b = v; break;
            }
        }
        r16 = static_cast<int>(std::lround(r * 65535));
        g16 = static_cast<int>(std::lround(g * 65535));
        b16 = static_cast<int>(std::lround(b * 65535));
    }
    // The high byte of each 16-bit channel is the 8-bit result, undoing the 0x101 scaling.
    return (static_cast<uint32_t>(r16 >> 8) << 16) | (static_cast<uint32_t>(g16 >> 8) << 8) |
           static_cast<uint32_t>(b16 >> 8);
}

// No colour is handled as black, which has value 0 and saturation 0 and so gives white. For
// 0x000040 the hue goes from 240 to 60 and the value from 64 to 192, giving 0xC0C000.
uint32_t CZQColor::CalculateComplementaryColorRGB() const {
    const uint32_t rgb = m_raw == kNoColor ? 0 : m_raw;
    int h, s, v;
    GetHsv(rgb, h, s, v);
    // A grey's hue of -1 becomes 179 here and no longer marks grey, but its saturation of 0 still
    // makes FromHsv return a grey.
    const int hue = (h + 180) % 360;
    int value = v;
    // Values below 128 land in 129 to 255, the two special cases go to 255, and values above 128
    // stay as they are.
    if (v == 0 || v == 128) value = 255;
    else if (v < 128) value = v + 128;
    return FromHsv(hue, s, value);
}

bool CZQColor::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    try {
        buffer += m_raw;
        return true;
    } catch (...) {
        return false;
    }
}

// Reading into a local first is what protects the stored colour when the read fails.
// SetRawColorValue then drops bits above the low 24, except for kNoColor.
bool CZQColor::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    try {
        unsigned raw = 0;
        if (!buffer.GetDetail(&raw)) return false;
        SetRawColorValue(raw);
        return true;
    } catch (...) {
        return false;
    }
}

// The cursor is set past the header so that reading starts at the colour word. The copy begins as
// kNoColor and stays so if the read fails. The result is a plain CZQColor even when called on a
// derived object.
CZQColor* CZQColor::Clone() const {
    CZQReqBuffer buffer;
    WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQColor* copy = new CZQColor();
    copy->ReadMembersFromReqBuffer(buffer);
    return copy;
}
