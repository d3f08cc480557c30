/*
 * Checks a colour class in four areas: parsing and printing hex text, masking raw values on
 * setting and reading, the named colours offered in a dropdown, and the complementary colour. A
 * colour is a 24-bit RGB number, with a special raw value for no colour that text, cloning and the
 * dropdown each treat separately. Most tests run a table of inputs and results, and the helpers at
 * the top turn strings and dropdown entries into values that can be compared.
 */
#include "foundation/richtext/CZQColor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/records/CZQDropdownData.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

std::string S(const CZQString& s) {
    return std::string(s.GetSafeStringPtr(), s.GetLength());
}

std::string Text(const CZQDropdownData& d, uint32_t i) {
    const CZQString* t = nullptr;
    return d.GetEntryTextPtrAt(i, &t) && t ? S(*t) : std::string("<none>");
}

uint32_t Data(const CZQDropdownData& d, uint32_t i) {
    uint32_t v = 0;
    d.GetEntryDataAt(i, &v);
    return v;
}

}  // namespace

// One leading # or 0x and leading spaces are skipped, and digits are read up to the first other
// character, so "#00ff00zz" gives 00FF00. Extra digits push the highest ones out: "1234567" leaves
// 234567. Text without a digit gives no colour, whereas "0" is black.
TEST(CZQColor, ParsesTextForms) {
    struct Row {
        const char* text;
        uint32_t raw;
    };
    const Row rows[] = {
        {"#ff0000", 0xFF0000},   {"FF0000", 0xFF0000},     {"0xff0000", 0xFF0000},  {"  12ab", 0x0012AB},
        {"#00ff00zz", 0x00FF00}, {"1234567", 0x234567},    {"ffffffffffffffffffff", 0xFFFFFF},
        {"", CZQColor::kNoColor}, {"#", CZQColor::kNoColor}, {"xyz", CZQColor::kNoColor},
        {"##12", CZQColor::kNoColor}, {"0", 0x000000},
    };
    for (const Row& r : rows) {
        // Starts with a real colour, so the rows expecting no colour prove that unusable text
        // replaces the old value.
        CZQColor c(0x123456u);
        c.SetColorValueAsHexString(CZQString(r.text));
        EXPECT_EQ(c.GetRawColorValue(), r.raw) << r.text;
        EXPECT_EQ(CZQColor(CZQString(r.text)).GetRawColorValue(), r.raw) << r.text;
    }
    EXPECT_EQ(S(CZQColor(CZQString("#ff0000")).GetColorValueAsHexString(true)), "#FF0000");
    EXPECT_EQ(S(CZQColor(0x00ab0cu).GetColorValueAsHexString(false)), "00AB0C");
    EXPECT_EQ(S(CZQColor().GetColorValueAsHexString(true)), "");
    CZQString out("x");
    // No colour appends nothing, so the "x" stays alone until the next call adds 0xA, padded to
    // six digits.
    CZQColor().AppendColorValueAsHexString(out, true);
    CZQColor::AppendRawColorValueAsHexString(0xA, true, out);
    EXPECT_EQ(S(out), "x#00000A");
}

// Validity is judged on the value passed in, not on what is stored: 0xFF123456 is valid and
// 0x1ABCDEF is not, though both are cut to their low 24 bits. 0x1000000 is stored whole.
TEST(CZQColor, RawValuesAndWire) {
    struct Row {
        uint32_t in, stored;
        bool valid;
    };
    const Row rows[] = {
        {0x1000000, 0x1000000, false}, {0x10000000, 0, false}, {0xFFFFFF, 0xFFFFFF, true},
        {0x1ABCDEF, 0xABCDEF, false},  {0xFF123456, 0x123456, true}, {0, 0, true},
    };
    for (const Row& r : rows) {
        CZQColor c;
        c.SetRawColorValue(r.in);
        EXPECT_EQ(c.GetRawColorValue(), r.stored) << std::hex << r.in;
        EXPECT_EQ(CZQColor::IsValidColor(r.in), r.valid) << std::hex << r.in;
    }
    CZQReqBuffer b;
    // Reading from the wire masks the top byte as well: 7F00FF00 becomes 00FF00.
    b += 0x7F00FF00u;
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQColor c(0x111111u);
    EXPECT_TRUE(c.ReadMembersFromReqBuffer(b));
    EXPECT_EQ(c.GetRawColorValue(), 0x00FF00u);
    EXPECT_FALSE(c.ReadMembersFromReqBuffer(b));  // nothing left: unchanged
    EXPECT_EQ(c.GetRawColorValue(), 0x00FF00u);
    std::unique_ptr<CZQColor> copy(c.Clone());
    EXPECT_EQ(*copy, c);
    std::unique_ptr<CZQColor> none(CZQColor().Clone());
    EXPECT_EQ(none->GetRawColorValue(), CZQColor::kNoColor);
}

TEST(CZQColor, NamedColorsAndDropdown) {
    EXPECT_FALSE(CZQColor(0xFF0000u).IsCustomColor());
    // One step away from the named red, so it matches no named colour. No colour at all does not
    // count as custom either.
    EXPECT_TRUE(CZQColor(0xFF0001u).IsCustomColor());
    EXPECT_FALSE(CZQColor().IsCustomColor());
    CZQDropdownData dropdown;
    CZQColor::PopulateDropdownWithColors(dropdown, false);
    int count = 0;
    CZQColor::GetNamedColors(count);
    ASSERT_EQ(dropdown.GetCount(), static_cast<uint32_t>(count + 1));  // two specials, no "transparent"
    EXPECT_EQ(Text(dropdown, 1), "<Default>");
    EXPECT_EQ(Data(dropdown, 1), CZQColor::kNoColor);
    EXPECT_EQ(Text(dropdown, 2), "<Custom>");
    EXPECT_EQ(Data(dropdown, 2), CZQColor::kCustomColor);
    EXPECT_EQ(Text(dropdown, 3), "aliceblue");
    for (uint32_t i = 1; i <= dropdown.GetCount(); ++i) EXPECT_NE(Text(dropdown, i), "transparent");
    CZQDropdownData xsl;
    // The flag changes the first entry's text from "<Default>" to "<use xsl>".
    CZQColor::PopulateDropdownWithColors(xsl, true);
    EXPECT_EQ(Text(xsl, 1), "<use xsl>");
}

// A colour with a hue has it turned by 180 degrees and keeps its value: blue goes from 240 to 420
// - 360 = 60. A grey has no hue, reported as -1, so its brightness changes instead: 100 becomes
// 228, 128 stops at 255, and black becomes white.
TEST(CZQColor, ComplementaryColor) {
    struct Row {
        uint32_t raw;
        int hue, value;
    };
    const Row rows[] = {
        {0xFF0000, 180, 255},        // red: hue turned, value kept
        {0x000000, -1, 255},         // black: grey, value raised to 255
        {0x646464, -1, 228},         // value 100 -> 228
        {0x808080, -1, 255},         // value 128 -> 255
        {CZQColor::kNoColor, -1, 255},  // no colour counts as black
        {0x0000C8, 60, 200},         // blue, value 200 kept
    };
    for (const Row& r : rows) {
        const uint32_t rgb = CZQColor(r.raw).CalculateComplementaryColorRGB();
        int h, s, v;
        // The result is converted back to hue and value, so the table can state the rule rather
        // than RGB numbers; the two checks at the end pin exact RGB results.
        CZQColor::GetHsv(rgb, h, s, v);
        EXPECT_EQ(h, r.hue) << std::hex << r.raw;
        EXPECT_EQ(v, r.value) << std::hex << r.raw;
    }
    EXPECT_EQ(CZQColor(0xFF0000u).CalculateComplementaryColorRGB(), 0x00FFFFu);
    EXPECT_EQ(CZQColor(0u).CalculateComplementaryColorRGB(), 0xFFFFFFu);
}
