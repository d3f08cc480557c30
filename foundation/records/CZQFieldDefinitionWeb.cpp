// Placeholders derived from a field definition's field code and its markup
// for the issue tracker's web submit page.
#include <cstdlib>

#include "foundation/records/CZQFieldDefinition.h"

namespace {

// "%CODE%" gets the suffix before its closing byte; a bare code is wrapped.
void WebName(const CZQString& code, const char* suffix, CZQString& out) {
    // The output is emptied before the code is read, so the two must be different strings. An
    // empty code therefore gives an empty name, never a pair of bare percent signs.
    out = "";
    if (code.IsEmpty()) return;
    if (code.Find(CZQString("%")) >= 0) {
        out = code;
        // Inserting at length minus one puts the suffix in front of the last byte: with "_L", the
        // code %AB% becomes %AB_L%, the same result the bare code AB gets from the wrapping below.
        out.Insert(suffix, out.GetLength() - 1);
        return;
    }
    out = "%";
    out += code;
    out += suffix;
    out += "%";
}

// Text escaped for an HTML attribute value or element content.
CZQString Escaped(const CZQString& text) {
    // XtoE changes the string in place, so a copy is escaped and the caller's text stays as it
    // was.
    CZQString copy(text);
    copy.XtoE();
    return copy;
}

// The check box's attribute text: only the word that checks it passes.
const char* CheckedAttribute(const CZQString& value) {
    return value.Compare("checked", true) == 0 ? "checked" : "";
}

}  // namespace

// Expects a bare code and wraps it without looking at it: AB gives %AB_L%. An empty code gives
// %_L%, where GetWebLabelName gives an empty string.
void CZQFieldDefinition::GetShortNameFieldCode(CZQString& out) const {
    out = "%";
    out += m_fieldCode;
    out += "_L";
    out += "%";
}

void CZQFieldDefinition::GetLongNameFieldCode(CZQString& out) const {
    out = "%";
    out += m_fieldCode;
    out += "_LL";
    out += "%";
}

void CZQFieldDefinition::GetWebLabelName(CZQString& out) const {
    WebName(m_fieldCode, "_L", out);
}

void CZQFieldDefinition::GetWebValueName(CZQString& out) const {
    WebName(m_fieldCode, "_V", out);
}

void CZQFieldDefinition::GetWebControlName(CZQString& out) const {
    WebName(m_fieldCode, "_CN", out);
}

// Unlike the names above, the result for a bare code is left open at the end: AB gives %AB_W with
// no closing percent sign.
void CZQFieldDefinition::GetWebWYSIWYGBase(CZQString& out) const {
    out = "";
    if (m_fieldCode.IsEmpty()) return;
    if (m_fieldCode.Find(CZQString("%")) >= 0) {
        out = m_fieldCode;
        out.Insert("_W", out.GetLength() - 1);
        int last = out.ReverseFind('%');
        if (last >= 0) out.TruncateAfterByte(static_cast<unsigned int>(last));
        return;
    }
    out = "%";
    out += m_fieldCode;
    out += "_W";
}

void CZQFieldDefinition::GetWebFieldIDString(CZQString& out) const {
    CreateWebFieldIDString(out, GetCompositeID());
}

// The prefix has to match the one GetCompositeFieldIDFromWebFieldIDString searches for and the
// control names that GenerateHTMLForMerethPage writes.
void CZQFieldDefinition::CreateWebFieldIDString(CZQString& out, uint32_t composite) {
    out = "field_";
    out += composite;
}

// The prefix may stand anywhere in the text, and the 6 skips its length. Parsing stops at the
// first byte that is not a digit, so xfield_120_a gives 120. Without the prefix the composite id
// is left untouched; with the prefix but no digits it becomes 0 and the answer is still true.
bool CZQFieldDefinition::GetCompositeFieldIDFromWebFieldIDString(const CZQString& text, uint32_t& composite) {
    int at = text.Find(CZQString("field_"));
    if (at < 0) return false;
    composite = static_cast<uint32_t>(std::strtoul(text.GetSafeStringPtr() + at + 6, nullptr, 10));
    return true;
}

void CZQFieldDefinition::GenerateFieldLabelHtml(CZQString& out, uint32_t subtype) const {
    CZQString label(m_fieldName);
    if (m_type != 3) label += ":";
    // Escaping comes before the span is added, so that the label's own markup characters are
    // neutralised while the span tags stay real markup.
    label.XtoE();
    if (IsRequired(subtype)) {
        out = "<span class=\"reqfieldstyle\">";
        out += label;
        out += "</span>";
    } else {
        out = label;
    }
}

void CZQFieldDefinition::GenerateCustomFieldLabelHtml(CZQString& out, uint32_t subtype) const {
    GenerateFieldLabelHtml(out, subtype);
}

// Fills both outputs: the escaped label, without the required-field span, and a complete table
// row. The branches are tried in order, and a field that matches none of them leaves the row as
// the caller passed it.
void CZQFieldDefinition::GenerateHTMLForMerethPage(CZQString& label, CZQString& row, const CZQString& value,
                                                   const CZQString& appFolder, int dateMode) const {
    label = m_fieldName;
    if (m_type != 3) label += ":";
    label.XtoE();
    const int composite = static_cast<int>(GetCompositeID());
    const CZQString safeValue = Escaped(value);
    const CZQString folder = Escaped(appFolder);
    // These pointers refer to the buffers of the three strings above, which must stay alive and
    // unchanged until the last row is formatted.
    const char* lbl = label.GetSafeStringPtr();
    const char* val = safeValue.GetSafeStringPtr();
    const char* app = folder.GetSafeStringPtr();
    // This text is used as a format string, so the doubled percent sign comes out as a single one
    // in the width.
    const char* kTextRow =
        "<TR><td CLASS=\"bodytext\" ALIGN=\"RIGHT\" nowrap>%s</td><td CLASS=\"bodytext\" width=\"100%%\" "
        "nowrap>%s</td></TR>\n";
    const char* kTextInput =
        "<input TYPE=\"TEXT\" NAME=\"field_%d\" CLASS='bodytext' SIZE=\"%d\" MAXLENGTH=\"%d\" VALUE=\"%s\">";
    CZQString control;

    if (m_type == 2 && m_format == 5) {
        control.SafeFormat(
            "<textarea name=\"field_%d\" cols=\"50\" rows=\"%d\" wrap=\"virtual\" %%VMAH%%>%s</textarea>", composite,
            static_cast<int>(m_rows), val);
        // The finished control goes in as an argument, not as part of the format, so percent signs
        // in it or in the user's value are not interpreted again.
        row.SafeFormat("<tr><td CLASS=\"bodytext\" VALIGN=\"TOP\" ALIGN=\"RIGHT\" nowrap>%s</td> <td "
                       "CLASS=\"bodytext\" nowrap>%s</td></tr>\n",
                       lbl, control.GetSafeStringPtr());
    } else if (m_type == 2) {
        // Only the visible width is capped at 60; MAXLENGTH keeps the full limit. A maximum of 255
        // gives SIZE 60 and MAXLENGTH 255, a maximum of 40 gives 40 for both.
        int size = m_maxSize < 61 ? m_maxSize : 60;
        control.SafeFormat(kTextInput, composite, size, static_cast<int>(m_maxSize), val);
        if (m_format == 6) {
            CZQString link;
            // The script finds the input through document.theForm, so the page's form must carry
            // that name and the number must be the composite id used in the input's name. The link
            // joins the control before the row is built, which keeps both in one cell.
            link.SafeFormat("&nbsp;<a href=\"javascript:void(0)\" "
                            "OnClick=\"openHyperlinkWindow(document.theForm.field_%d.value);\"><img "
                            "src=\"/%s/images/btn_hyperlink_e.gif\" border=0 width=\"20\" height=\"20\" "
                            "align=top></a>",
                            composite, app);
            control += link;
        }
        row.SafeFormat(kTextRow, lbl, control.GetSafeStringPtr());
    } else if (m_type == 5 && !IsNormalDropdownType()) {
        // A field of type 5 that is a normal dropdown does not come here but falls to the next
        // branch, where the value is taken as ready markup.
        control.SafeFormat("<INPUT TYPE=\"TEXT\" NAME=\"field_%d\" class=\"bodytext\" size=\"12\" maxlength=\"%d\" "
                           "value=\"%s\">",
                           composite, static_cast<int>(m_maxSize), val);
        row.SafeFormat("<TR><td CLASS=\"bodytext\" WIDTH=\"20%%\" ALIGN=\"RIGHT\" nowrap>%s</td><td "
                       "CLASS=\"bodytext\" WIDTH=\"80%%\" nowrap>%s</td></TR>\n",
                       lbl, control.GetSafeStringPtr());
    } else if (IsNormalDropdownType() || IsUserBusinessObjectType(m_type)) {
        // The caller passes the option-list markup, escaped where it was built.
        row.SafeFormat("<TR><td CLASS=\"bodytext\" ALIGN=\"RIGHT\" valign=\"top\" nowrap>%s</td><td "
                       "CLASS=\"bodytext\" width=\"100%%\" nowrap>%s</td></TR>\n",
                       lbl, value.GetSafeStringPtr());
    } else if (m_type == 4) {
        // A maximum outside 1 to 60 falls back to 60, so 0 and 100 both give 60 while 20 stays 20.
        // Here the result limits the typed length as well as the width.
        int size = (m_maxSize >= 1 && m_maxSize <= 60) ? m_maxSize : 60;
        // Mode 2 gets the plain input; every other mode adds a calendar link beside it.
        if (dateMode == 2) {
            control.SafeFormat(kTextInput, composite, size, size, val);
        } else {
            // The composite id is passed twice, for the input's name and for the script's
            // reference to it, so the calendar works on this same input. Format 3 switches both
            // the script's flag and the button image to the variant with a time.
            control.SafeFormat(
                "<input TYPE=\"TEXT\" NAME=\"field_%d\" CLASS='bodytext' SIZE=\"%d\" MAXLENGTH=\"%d\" "
                "VALUE=\"%s\">&nbsp;<a href=\"javascript:void(0)\" onClick=\"openDateControl(document.theForm.field_%d, "
                "%s);\"><img src=\"/%s/images/%s\" border=0 width=\"20\" height=\"20\" align=top></a>",
                composite, size, size, val, composite, m_format == 3 ? "true" : "false", app,
                m_format == 3 ? "calendartimebutton.gif" : "calendarbutton.gif");
        }
        row.SafeFormat(kTextRow, lbl, control.GetSafeStringPtr());
    } else if (m_type == 3) {
        // The value itself is never written into the tag; it only decides whether the checked
        // attribute appears.
        control.SafeFormat("<input type=\"checkbox\" name=\"field_%d\" class=\"bodytext\" value=\"Y\" %s>", composite,
                           CheckedAttribute(value));
        // The label follows the box in the second cell and the first cell stays blank, which is
        // why type 3 gets no colon.
        row.SafeFormat("<TR><td CLASS=\"bodytext\" ALIGN=\"RIGHT\" nowrap>&nbsp;</td><td CLASS=\"bodytext\" "
                       "width=\"100%%\" nowrap>%s&nbsp;%s</td></TR>\n",
                       control.GetSafeStringPtr(), lbl);
    }
}
