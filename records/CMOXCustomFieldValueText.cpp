// The option text form of custom field values (the integration library's add
// options carry the values to set on added files in one option field).
#include <charconv>
#include <cstdint>
#include <cstring>

#include "foundation/text/ZQFieldEscape.h"
#include "records/CMOXCustomFieldValue.h"

namespace {

constexpr const char* kValueSeparators = ",|";

// A type or field id: a decimal number with blanks around it; 0 when the
// text is no number or lies outside both the signed and the unsigned 32-bit
// range (ids are written unsigned, so 4294967295 reads back).
int64_t ReadNumber(const CZQString& text) {
    const char* p = text.GetSafeStringPtr();
    while (*p == ' ' || *p == '\t') ++p;
    const char* end = p + std::strlen(p);
    while (end > p && (end[-1] == ' ' || end[-1] == '\t')) --end;
    int64_t v = 0;
    auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc() || r.ptr != end) return 0;
    if (v < INT32_MIN || v > static_cast<int64_t>(UINT32_MAX)) return 0;
    return v;
}

// The leading number of a text as the C library's atof reads it in the C
// locale, whatever the process's locale (0 when there is none).
double ReadDouble(const CZQString& text) {
    const char* p = text.GetSafeStringPtr();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    if (*p == '+') ++p;
    double v = 0.0;
    auto r = std::from_chars(p, p + std::strlen(p), v);
    return r.ec == std::errc() ? v : 0.0;
}

// Cuts leading "," from a text.
CZQString WithoutLeadingCommas(const CZQString& text) {
    const char* p = text.GetSafeStringPtr();
    unsigned int skip = 0;
    while (skip < text.GetLength() && p[skip] == ',') ++skip;
    CZQString out;
    text.GetSubStrInto(out, skip, text.GetLength() - skip, true);
    return out;
}

}  // namespace

CZQString CMOXCustomFieldValue::ToZAZOString() const {
    CZQString out;
    out += static_cast<int>(m_type);
    out += ",";
    out += static_cast<unsigned int>(m_fieldID);
    out += ",";
    if (!HasDatum()) return out;
    switch (m_type) {
        case kMOXCustomFieldTypeText:
        case kMOXCustomFieldTypeList:
        case kMOXCustomFieldTypeMOXUser:
            out += ZQEscapeFieldText(m_text, kValueSeparators);
            break;
        case kMOXCustomFieldTypeInteger:
            out += static_cast<int>(m_integer);
            break;
        case kMOXCustomFieldTypeCheckBox:
            // Unsigned, as it is read back.
            out += static_cast<unsigned int>(m_integer);
            break;
        case kMOXCustomFieldTypeFloat:
            out.AppendDoubleWithSystemLocale(m_double);
            break;
        case kMOXCustomFieldTypeDateTime: {
            CZQString date;
            out += m_dateTime.GetDateTime16CharFormatGMT(date);
            break;
        }
        default:
            break;
    }
    return out;
}

bool CMOXCustomFieldValue::FromZAZOString(const CZQString& text) {
    CZQString typeText, rest, idText, valueText;
    if (!text.SplitStringAt(',', typeText, rest)) return false;
    rest = WithoutLeadingCommas(rest);
    if (!rest.SplitStringAt(',', idText, valueText)) return false;
    valueText = WithoutLeadingCommas(valueText);
    if (typeText.IsEmpty() || idText.IsEmpty() || valueText.IsEmpty()) return false;
    m_type = static_cast<enumMOXCustomFieldType>(static_cast<int32_t>(ReadNumber(typeText)));
    m_fieldID = static_cast<uint32_t>(ReadNumber(idText));
    if (!IsKnownType(m_type)) return false;
    switch (m_type) {
        case kMOXCustomFieldTypeText:
        case kMOXCustomFieldTypeList:
        case kMOXCustomFieldTypeMOXUser:
            SetText(ZQUnescapeFieldText(valueText, kValueSeparators));
            break;
        case kMOXCustomFieldTypeInteger: {
            bool overflow = false;
            const int v = valueText.AtoI(&overflow);
            if (overflow) return false;
            SetInteger(v);
            break;
        }
        case kMOXCustomFieldTypeFloat:
            valueText.ReplaceCharSequence(",", ".", 0, 0);
            SetDouble(ReadDouble(valueText));
            break;
        case kMOXCustomFieldTypeDateTime: {
            CVRBaseDateTime date;
            if (!date.SetBaseDateTimeFrom16CharFormat(valueText.GetSafeStringPtr(), true)) date.UnsetDateTime();
            SetDateTime(date);
            break;
        }
        case kMOXCustomFieldTypeCheckBox: {
            bool overflow = false;
            const unsigned int v = valueText.AtoUI(&overflow);
            if (overflow) return false;
            SetCheckBoxNumber(v);
            break;
        }
        default:
            break;
    }
    return true;
}

CZQString CMOXCustomFieldValueList::ToZAZOString() const {
    CZQString out;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXCustomFieldValue* v = FetchCustomFieldValueAt(i);
        if (v == nullptr) continue;
        out += v->ToZAZOString();
        out += "|";
    }
    return out;
}

std::unique_ptr<CZQString> CMOXCustomFieldValueList::FetchZAZOValue(const CZQString& text,
                                                                    uint32_t& position) const {
    unsigned int end = 0;
    if (position > text.GetLength() || !ZQFindFieldEnd(text, position, '|', &end)) return nullptr;
    auto piece = std::make_unique<CZQString>();
    text.GetSubStrInto(*piece, position, end - position, false);
    position = end + 1;
    return piece;
}

void CMOXCustomFieldValueList::FromZAZOString(const CZQString& text) {
    uint32_t position = 0;
    while (std::unique_ptr<CZQString> piece = FetchZAZOValue(text, position)) {
        auto value = std::make_unique<CMOXCustomFieldValue>();
        if (value->FromZAZOString(*piece)) AddCustomFieldValue(value.release());
    }
}
