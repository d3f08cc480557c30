// Colour of dropdown entries and field settings: a 24-bit RGB value or the
// special value "no colour". Converts from and to hexadecimal text, travels
// as one 32-bit word, and knows the named colours of the toolkit.
#pragma once

#include <cstdint>

class CZQString;
class CZQReqBuffer;
class CZQDropdownData;

class CZQColor {
public:
    static constexpr uint32_t kNoColor = 0x1000000u;
    // Never stored; the data value of the "<Custom>" dropdown entry.
    static constexpr uint32_t kCustomColor = 0x10000000u;
    static constexpr int kColorTextLimit = 6;

    CZQColor() = default;
    CZQColor(const CZQColor& other) = default;
    CZQColor& operator=(const CZQColor& other) = default;
    explicit CZQColor(unsigned raw);
    explicit CZQColor(const CZQString& text);
    virtual ~CZQColor();

    void InitializeToDefault() { m_raw = kNoColor; }
    // kNoColor is kept; any other value keeps its low 24 bits.
    void SetRawColorValue(unsigned raw);
    unsigned GetRawColorValue() const { return m_raw; }
    // An optional "#", then hexadecimal as "%x" reads it (leading blanks, a
    // sign and "0x" accepted, stops at the first other byte); no number gives
    // no colour.
    void SetColorValueAsHexString(const CZQString& text);
    // "#RRGGBB" or "RRGGBB" in capitals; empty for no colour.
    CZQString GetColorValueAsHexString(bool withHash) const;
    static CZQString FormatRawColorValueAsHexString(unsigned raw, bool withHash);
    void AppendColorValueAsHexString(CZQString& out, bool withHash) const;
    static void AppendRawColorValueAsHexString(unsigned raw, bool withHash, CZQString& out);

    // What the toolkit accepts as "#" and the hexadecimal digits.
    static bool IsValidColor(unsigned raw);
    // A colour that none of the named colours gives exactly.
    bool IsCustomColor() const;
    // The default entry ("<use xsl>" or "<Default>"), "<Custom>", then every
    // named colour except "transparent" in the toolkit's order.
    static void PopulateDropdownWithColors(CZQDropdownData& dropdown, bool xslDefault);

    // Contrasting colour for text over a swatch, as 0xRRGGBB: hue turned by
    // 180 degrees, value raised (the desktop client wraps it in a QColor).
    uint32_t CalculateComplementaryColorRGB() const;
    // The toolkit's HSV model: hue 0-359 (-1 for grey), saturation and value 0-255.
    static void GetHsv(uint32_t rgb, int& hue, int& saturation, int& value);
    static uint32_t FromHsv(int hue, int saturation, int value);

    // One uint32. Exceptions of the buffer are swallowed; a failed read
    // leaves the colour unchanged.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    // A new colour owned by the caller, copied through a request buffer.
    CZQColor* Clone() const;

    bool operator==(const CZQColor& other) const { return m_raw == other.m_raw; }
    bool operator!=(const CZQColor& other) const { return m_raw != other.m_raw; }

    // The toolkit's colour names in its order, with their RGB values.
    struct NamedColor {
        const char* name;
        uint32_t rgb;
    };
    static const NamedColor* GetNamedColors(int& count);

private:
    uint32_t m_raw = kNoColor;
};
