#include "reports/CMOXBaseReportFormatter.h"

#include <string>

#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "reports/CMOXBaseReportFormatterText.h"

namespace {

using tmoxreporthtml::AppendLines;
using tmoxreporthtml::Std;

// The six lines of an embedded image rule.
void AppendImageRule(CZQString& text, const char* sep, const char* selector, const char* kind, const char* base64,
                     const char* height, const char* width, const char* padding) {
    const std::string background =
        std::string("\tbackground: url(data:image/") + kind + ";base64," + base64 + ") left no-repeat;";
    AppendLines(text, sep, {selector, background.c_str(), height, width, padding, "}"});
}

}  // namespace

const char* const CMOXBaseReportFormatter::kGroupedHeaderButtons =
    "<table id=\"headerButtons\" width=\"100%\" border=\"0\" cellpadding=\"10\" cellspacing=\"0\"><tbody><tr>"
    "<td align=\"left\"> <INPUT TYPE=\"button\" ID=\"HideReportbutton\" NAME=\"Rbutton\" Value=\"Hide Report\" "
    "style=\"font-weight: normal;\" onClick=\"toggleHideReport();\">"
    "<INPUT TYPE=\"button\" ID=\"HideChartbutton\" NAME=\"Cbutton\" Value=\"Hide Chart\" "
    "style=\"font-weight: normal;\" onClick=\"toggleHideChart();\"> </td>"
    "<td align=\"right\"><INPUT TYPE=\"button\" ID=\"Collapsebutton\" align=\"right\" NAME=\"Cbutton\" "
    "Value=\"Collapse All\" style=\"font-weight: normal;\" onClick=\"collapseAll();\">"
    "<INPUT TYPE=\"button\" ID=\"Expandbutton\" align=\"right\" NAME=\"Ebutton\" Value=\"Expand All\" "
    "style=\"font-weight: normal;\" onClick=\"expandAll();\"> </td>"
    "</tr></tbody></table>";

const char* const CMOXBaseReportFormatter::kGroupedFooterButtons =
    "<table id=\"footerButtons\" width=\"100%\" border=\"0\" cellpadding=\"10\" cellspacing=\"0\"><tbody><tr>"
    "<td align=\"left\"><INPUT TYPE=\"button\" ID=\"HideReportbutton2\" NAME=\"Rbutton\" Value=\"Hide Report\" "
    "style=\"font-weight: normal;\" onClick=\"toggleHideReport();\">"
    "<INPUT TYPE=\"button\" ID=\"HideChartbutton2\" NAME=\"Cbutton\" Value=\"Hide Chart\" "
    "style=\"font-weight: normal;\" onClick=\"toggleHideChart();\"></td>"
    "<td align =\"right\"><INPUT TYPE=\"button\"  align=\"right\" NAME=\"Cbutton\" Value=\"Collapse All\" "
    "style=\"font-weight: normal;\" onClick=\"collapseAll();\">"
    "<INPUT TYPE=\"button\"  align=\"right\" NAME=\"Ebutton\" Value=\"Expand All\" "
    "style=\"font-weight: normal;\" onClick=\"expandAll();\"></td>"
    "</tr></tbody></table>";

void CMOXBaseReportFormatter::AppendDocumentStart(CZQString& text, const char* reportName, bool doctype) {
    if (doctype) text.Append("<!DOCTYPE html>");
    text.Append("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">");
    text.Append("<title>Tavrin MOX ");
    text.Append(reportName);
    text.Append(" Report</title>");
}

void CMOXBaseReportFormatter::AppendStyleSheetText(CZQString& text, const CZQString& styleSheet) {
    std::string css = Std(styleSheet);
    // "</" cannot end the element early; "<\/" means the same in CSS.
    for (size_t at = css.find("</"); at != std::string::npos; at = css.find("</", at + 3)) css.insert(at + 1, "\\");
    text.Append(CZQString(css.c_str()));
}

void CMOXBaseReportFormatter::AppendStyleSheet(CZQString& text, const CZQString& styleSheet) {
    if (styleSheet.IsEmpty()) return;
    text.Append("<style type=\"text/css\">");
    AppendStyleSheetText(text, styleSheet);
    text.Append(" </style>");
}

void CMOXBaseReportFormatter::AppendBodyStart(CZQString& text, const char* reportName, const char* sep) {
    text.Append("</head><body><h1 class=\"ReportTitleClass\">Tavrin MOX <span class=\"reportname\">| ");
    text.Append(reportName);
    text.Append(" Report</span></h1>");
    text.Append(sep);
}

CZQString CMOXBaseReportFormatter::CellText(const CZQString& value) {
    if (value.IsEmpty()) return CZQString("&nbsp;");
    CZQString escaped = value;
    escaped.XtoE();
    return escaped;
}

CZQString CMOXBaseReportFormatter::CustomFieldValueText(const CMOXCustomField* definition,
                                                       const CMOXCustomFieldValue* value) {
    CZQString text;
    if (!definition || !value || value->GetType() != definition->GetType() ||
        !CMOXCustomFieldValue::IsKnownType(value->GetType()))
        return text;
    switch (value->GetType()) {
        case kMOXCustomFieldTypeInteger: text.SafeFormat("%d", value->GetInteger()); break;
        case kMOXCustomFieldTypeFloat: text.AppendDoubleWithSystemLocale(value->GetDouble()); break;
        case kMOXCustomFieldTypeDateTime:
            if (value->HasDatum()) value->GetDateTime().GetShortDateTimeLocal(text);
            break;
        case kMOXCustomFieldTypeCheckBox: text = value->IsChecked() ? "Checked" : "Unchecked"; break;
        default: text = value->GetText(); break;
    }
    return text;
}

uint32_t CMOXBaseReportFormatter::CharacterLength(const CZQString& text) {
    uint32_t n = 0;
    const char* bytes = text.GetSafeStringPtr();
    for (uint32_t i = 0; i < text.GetLength(); ++i) n += (static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80;
    return n;
}

void CMOXBaseReportFormatter::AppendBlanks(CZQString& out, uint32_t have, uint32_t width) {
    for (; have < width; ++have) out.Append(" ");
}

void CMOXBaseReportFormatter::AppendHTMLFlagVariable(CZQString& text, const char* sep) {
    AppendLines(text, sep, {"var allHTMLTags = new Array();"});
}

void CMOXBaseReportFormatter::AppendMultiDropdownCSS(CZQString& text, const char* sep) {
    AppendLines(text, sep,
                {".dd {", "\tbackground: #fefefe;", "\tfont-family: Verdana, Arial, Helvetica, sans-serif;",
                 "\tfont-size: 10px;", "}", ""});
}

void CMOXBaseReportFormatter::AppendCheckEmbeddedImageCSS(CZQString& text, const char* sep) {
    AppendImageRule(text, sep, ".check {", "png",
                    "iVBORw0KGgoAAAANSUhEUgAAAAwAAAAMBAMAAACkW0HUAAAAKlBMVEUAAAAuiy4uiy4uiy4uiy4uiy4uiy4uiy4uiy4uiy4uiy4uiy4uiy4uiy4wDi6MAAAADXRSTlMAHZAO+wTHHgGZNHFQm6sXfwAAAD5JREFUCNdjYEAARkUwZXIJRLLmXgdRnXcXMAgJMOy9w8Cge5Hn7gYGBtm7a282ABXfvZsKUiB7xQBJLxgAAFg+Dy3z08NKAAAAAElFTkSuQmCC",
                    "\theight:12px;", "\twidth:12px;", "\tpadding: 6px 0px 6px 12px;");
}

void CMOXBaseReportFormatter::AppendMarkedAsSuspectEmbeddedImageCSS(CZQString& text, const char* sep) {
    AppendImageRule(text, sep, ".markedAsSuspect {", "png",
                    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAMAAAAoLQ9TAAAAOVBMVEUAAADQICDQICDQICDQICDQICDQICDQICDQICDQICDQICDQICDQICDQICDQICDQICBERERERETQICB6CNK+AAAAEXRSTlMAgi8Fp0YO0WIcAaozAmUREBi5p9QAAAA6SURBVBjTY2DAAgSFGJmYUQWAgIWVDVUACNg5OLlQBEAAVYCbhxdZgI8f2QyYJFQAIQkREEB3GM0FAD7qBQtTk+4xAAAAAElFTkSuQmCC",
                    "\theight:16px;", "\twidth:16px;", "\tpadding: 8px 0px 8px 16px;");
}

void CMOXBaseReportFormatter::AppendMoveUpDisabledEmbeddedImageCSS(CZQString& text, const char* sep) {
    AppendImageRule(text, sep, ".moveUpDisabled {", "png",
                    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAQAAAC1+jfqAAAAe0lEQVQoz2NgoBQwonIX8DN8YBBI+IgQYUKRZmXYw8DAsGcBK1YFCxgZZjCYMDAwmDDMWMCIzYQShiQoK4mhBMMNC4IY1qI4JzhhHZKCBWYMJzE8YJ5wCqpggQLDfax+VEx4AHEDdmkGhvto4bDgP4yVgNUXWAEdFBAEAN4LFxwTBd9tAAAAAElFTkSuQmCC",
                    "\theight:16px;", "\twidth:16px;", "\tpadding: 8px 0px 8px 16px;");
}

void CMOXBaseReportFormatter::AppendMoveUpEnabledEmbeddedImageCSS(CZQString& text, const char* sep) {
    AppendImageRule(text, sep, ".moveUpEnabled {", "png",
                    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQBAMAAADt3eJSAAAAIVBMVEUAAAAgYNAgYNAgYNAgYNAgYNAgYNAgYNAgYNAgYNAgYNAKMaGjAAAACnRSTlMADwXLAZ11UjYgSYI5ZQAAAEBJREFUCNdjYMAGGBdCGcqLFcA0S9SqEDCDbdWqZWBG1apVqwqANAeQXrUCyJgFYqyawMAAplctACmCUsQxwAAAVp8eAdGuzbMAAAAASUVORK5CYII=",
                    "\theight:16px;", "\twidth:16px;", "\tpadding: 8px 0px 8px 16px;");
}

void CMOXBaseReportFormatter::AppendMinusEmbeddedImageCSS(CZQString& text, const char* sep) {
    AppendImageRule(text, sep, ".minus {", "gif",
                    "R0lGODlhEgASAPIEAAAAAICAgO/v7/f39////wAAAAAAAAAAACH5BAAAAAAALAAAAAASABIAAAM8SLrc/jBKFaq9dbQwuv/cpj1DyJhOOS5oo4oEIM/Ce2ozbbOa4P+EHWXlahGMC+GRyFBinsaP1DOpWhcJADs=",
                    "\theight:18px;", "\twidth:18px;", "\tpadding: 9px 0px 9px 18px;");
}

void CMOXBaseReportFormatter::AppendPlusEmbeddedImageCSS(CZQString& text, const char* sep) {
    AppendImageRule(text, sep, ".plus {", "gif",
                    "R0lGODlhEgASAPIFAAAAAICAgODg4O/v7/f39////wAAAAAAACH5BAAAAAAALAAAAAASABIAAANDWLrc/jBKFaq9lbRAuv/cpj1EyJgFAAxKOS6oyhaumKr4UJ8anu8wzWCgErCAlJeshUouhgtkocmQYq7Uj9Yz6XoXCQA7",
                    "\theight: 18px;", "\twidth:18px;", "\tpadding: 9px 0px 9px 18px;");
}

void CMOXBaseReportFormatter::AppendBrowserTypeJavascript(CZQString& text, const char* sep) {
    AppendLines(text, sep,
                {"var agt = navigator.userAgent.toLowerCase();",
                 "var is_Chrome = agt.indexOf('chrome') != -1;",
                 "var is_Safari = agt.indexOf('safari') != -1 && !is_Chrome;",
                 "var is_Firefox = agt.indexOf('firefox') != -1;",
                 "var is_Opera = agt.indexOf('opera') != -1 || agt.indexOf('opr/') != -1;",
                 "var is_IE = agt.indexOf('msie') != -1 || agt.indexOf('trident') != -1;",
                 "var is_Mac = agt.indexOf('mac') != -1;",
                 "var is_Win = agt.indexOf('win') != -1;",
                 "var is_Linux = agt.indexOf('linux') != -1;"});
}

void CMOXBaseReportFormatter::AppendSortTableJavascript(CZQString& text, const char* sep) {
    AppendLines(
        text, sep,
        {"function sortTableCellText(cell) { return (cell.textContent || cell.innerText || '').replace(/^\\s+|\\s+$/g, ''); }",
         "function sortTableCompare(a, b) {",
         "\tvar x = parseFloat(a.replace(/,/g, '')), y = parseFloat(b.replace(/,/g, ''));",
         "\tif (!isNaN(x) && !isNaN(y) && /^[-\\d.,]+\\w?$/.test(a) && /^[-\\d.,]+\\w?$/.test(b)) return x - y;",
         "\ta = a.toLowerCase(); b = b.toLowerCase();",
         "\treturn a < b ? -1 : a > b ? 1 : 0;",
         "}",
         "function sortTableBy(table, column) {",
         "\tvar body = table.tBodies[0];",
         "\tif (!body) return;",
         "\tvar rows = [], bottom = [];",
         "\tfor (var i = 0; i < body.rows.length; i++)",
         "\t\t(body.rows[i].className.indexOf('sortbottom') != -1 ? bottom : rows).push(body.rows[i]);",
         "\tvar descending = table.sortColumn == column && !table.sortDescending;",
         "\trows.sort(function (r, s) {",
         "\t\tvar d = sortTableCompare(sortTableCellText(r.cells[column]), sortTableCellText(s.cells[column]));",
         "\t\treturn descending ? -d : d;",
         "\t});",
         "\ttable.sortColumn = column; table.sortDescending = descending;",
         "\tfor (var j = 0; j < rows.length; j++) body.appendChild(rows[j]);",
         "\tvar foot = table.tFoot || table.createTFoot();",
         "\tfor (var k = 0; k < bottom.length; k++) foot.appendChild(bottom[k]);",
         "}",
         "function sortablesInit() {",
         "\tvar tables = document.getElementsByTagName('table');",
         "\tfor (var i = 0; i < tables.length; i++) {",
         "\t\tvar t = tables[i];",
         "\t\tif ((' ' + t.className + ' ').indexOf(' sortable ') == -1 || !t.rows.length) continue;",
         "\t\tvar head = t.rows[0];",
         "\t\tfor (var c = 0; c < head.cells.length; c++) {",
         "\t\t\thead.cells[c].style.cursor = 'pointer';",
         "\t\t\thead.cells[c].onclick = (function (table, column) {",
         "\t\t\t\treturn function () { sortTableBy(table, column); };",
         "\t\t\t})(t, c);",
         "\t\t}",
         "\t}",
         "}",
         "if (window.addEventListener) window.addEventListener('load', sortablesInit, false);",
         "else if (window.attachEvent) window.attachEvent('onload', sortablesInit);"});
}

void CMOXBaseReportFormatter::AppendEndsWithJavascript(CZQString& text, const char* sep) {
    AppendLines(text, sep,
                {"function endsWith(str, suffix) {",
                 "\treturn str.length >= suffix.length && str.substr(str.length - suffix.length) == suffix;", "}"});
}

void CMOXBaseReportFormatter::AppendStartsWithJavascript(CZQString& text, const char* sep) {
    AppendLines(text, sep, {"function startsWith(str, suffix) {", "\treturn str.substr(0, suffix.length) == suffix;", "}"});
}

void CMOXBaseReportFormatter::AppendToggleHideElementByClass(CZQString& text, const char* sep) {
    AppendLines(text, sep,
                {"function setToggleImage(id, open) {",
                 "\tvar img = document.getElementById(id);",
                 "\tif (!img) return;",
                 "\timg.className = open ? 'minus' : 'plus';",
                 "\timg.title = open ? 'Close list' : 'Open list';",
                 "}",
                 "function toggleHideElementByClass(theClass, image, forceHidden) {",
                 "\tallHTMLTags = document.getElementsByTagName('*');",
                 "\tfor (var i = 0; i < allHTMLTags.length; i++) {",
                 "\t\tvar e = allHTMLTags[i];",
                 "\t\tif (e.className != theClass) continue;",
                 "\t\tif (e.style.display == '' || forceHidden) { e.style.display = 'none'; setToggleImage(image, false); }",
                 "\t\telse { e.style.display = ''; setToggleImage(image, true); }",
                 "\t}",
                 "}"});
}

void CMOXBaseReportFormatter::AppendToggleHideElementChildrenByClass(CZQString& text, const char* sep) {
    AppendLines(text, sep,
                {"function toggleHideElementAndChildrenByClass(theClass, image) {",
                 "\tallHTMLTags = document.getElementsByTagName('*');",
                 "\tfor (var i = 0; i < allHTMLTags.length; i++) {",
                 "\t\tvar e = allHTMLTags[i];",
                 "\t\tif (e.className != 'Secondary ' + theClass) continue;",
                 "\t\tif (e.style.display == '') {",
                 "\t\t\te.style.display = 'none';",
                 "\t\t\tvar img = document.getElementById(image);",
                 "\t\t\tif (img) { img.className = 'plus'; img.title = 'Open list'; }",
                 "\t\t\ttoggleHideElementByClass(e.id, e.id + 'Img', true);",
                 "\t\t} else {",
                 "\t\t\te.style.display = '';",
                 "\t\t\tvar img = document.getElementById(image);",
                 "\t\t\tif (img) { img.className = 'minus'; img.title = 'Close list'; }",
                 "\t\t}",
                 "\t}",
                 "}"});
}

void CMOXBaseReportFormatter::AppendButtonHandleFunctions(CZQString& text, const char* sep) {
    AppendLines(
        text, sep,
        {"function setButtons(ids, value) {",
         "\tfor (var i = 0; i < ids.length; i++) { var b = document.getElementById(ids[i]); if (b) b.value = value; }",
         "}",
         "function setVisible(ids, visible) {",
         "\tfor (var i = 0; i < ids.length; i++) {",
         "\t\tvar b = document.getElementById(ids[i]); if (b) b.style.visibility = visible ? 'visible' : 'hidden';",
         "\t}",
         "}",
         "function toggleHideReport() {",
         "\tvar t = document.getElementById('table');",
         "\tvar show = t.style.display == 'none';",
         "\tt.style.display = show ? '' : 'none';",
         "\tsetButtons(['HideReportbutton', 'HideReportbutton2'], show ? 'Hide Report' : 'Show Report');",
         "\tsetVisible(['HideReportbutton', 'HideChartbutton', 'Expandbutton', 'Collapsebutton'], show);",
         "}",
         "function toggleHideChart() {",
         "\tvar c = document.getElementById('myChart1a');",
         "\tvar show = c.style.display == 'none';",
         "\tc.style.display = show ? '' : 'none';",
         "\tsetButtons(['HideChartbutton', 'HideChartbutton2'], show ? 'Hide Chart' : 'Show Chart');",
         "\tvar ids = ['btnShowHideLegend', 'btnShowHideLabels'];",
         "\tfor (var i = 0; i < ids.length; i++) { var b = document.getElementById(ids[i]); if (b) b.disabled = !show; }",
         "}",
         "function setAllGroups(open) {",
         "\tallHTMLTags = document.getElementsByTagName('*');",
         "\tfor (var i = 0; i < allHTMLTags.length; i++) {",
         "\t\tvar e = allHTMLTags[i];",
         "\t\tif (e.id && e.id.indexOf('Img') != -1) { e.className = open ? 'minus' : 'plus'; "
         "e.title = open ? 'Close list' : 'Open list'; }",
         "\t\telse if (e.className && e.className.indexOf('P') != -1 && e.className.indexOf('Primary') == -1)",
         "\t\t\te.style.display = open ? '' : 'none';",
         "\t}",
         "}",
         "function collapseAll() { setAllGroups(false); }",
         "function expandAll() { setAllGroups(true); }"});
}

void CMOXBaseReportFormatter::AppendToggleHideElementChildrenById(CZQString& text, const char* sep) {
    AppendLines(text, sep,
                {"function firstSpan(e) {",
                 "\tif (!e) return null;",
                 "\tvar spans = e.getElementsByTagName('span');",
                 "\treturn spans.length ? spans[0] : null;",
                 "}",
                 "function toggleHideElementChildrenById(element, forceHidden) {",
                 "\tvar level = element.parentNode.parentNode;",
                 "\tvar close = forceHidden || element.className == 'minus';",
                 "\telement.className = close ? 'plus' : 'minus';",
                 "\telement.title = close ? 'Open list' : 'Close list';",
                 "\tvar children = level.children;",
                 "\tfor (var i = 1; i < children.length; i++) {",
                 "\t\tvar c = children[i];",
                 "\t\tif (c.tagName != 'DIV') continue;",
                 "\t\tc.style.display = close ? 'none' : '';",
                 "\t\tif (close || c.id.indexOf('L3') != -1) continue;",
                 "\t\tvar s = firstSpan(c.children[0]);",
                 "\t\tif (s) { s.className = 'minus'; s.title = 'Close list'; }",
                 "\t\tfor (var j = 0; j < c.children.length; j++) if (c.children[j].tagName == 'DIV') "
                 "c.children[j].style.display = '';",
                 "\t}",
                 "}"});
}

void CMOXBaseReportFormatter::AppendToggleFlag(CZQString& text, const char* sep) {
    AppendLines(text, sep,
                {"function toggleFlag(parentOfImg) {",
                 "\tvar s = parentOfImg.getElementsByTagName('span')[0];",
                 "\tif (!s) return;",
                 "\tif (s.className == 'markedAsSuspect') { s.className = 'check'; s.style.display = ''; }",
                 "\telse if (s.className == 'check') { s.className = ''; s.style.display = 'none'; }",
                 "\telse { s.className = 'markedAsSuspect'; s.style.display = ''; }",
                 "\tif (window.getSelection) window.getSelection().removeAllRanges();",
                 "\telse if (document.selection) document.selection.empty();",
                 "}"});
}

void CMOXBaseReportFormatter::AppendCollapseAll(CZQString& text, const char* sep) {
    AppendLines(text, sep,
                {"function collapseAll() {",
                 "\tvar divs = document.getElementsByTagName('div');",
                 "\tfor (var i = 0; i < divs.length; i++) {",
                 "\t\tif (divs[i].id.indexOf('L1') == -1) divs[i].style.display = 'none';",
                 "\t\tfor (var j = 0; j < divs[i].children.length; j++) {",
                 "\t\t\tvar s = divs[i].children[j].getElementsByTagName('span');",
                 "\t\t\tif (s.length) { s[0].className = 'plus'; s[0].title = 'Open list'; }",
                 "\t\t}",
                 "\t}",
                 "}"});
}

void CMOXBaseReportFormatter::AppendExpandAll(CZQString& text, const char* sep) {
    AppendLines(text, sep,
                {"function expandAll() {",
                 "\tvar divs = document.getElementsByTagName('div');",
                 "\tfor (var i = 0; i < divs.length; i++) {",
                 "\t\tdivs[i].style.display = '';",
                 "\t\tif (divs[i].id.indexOf('L3') != -1) continue;",
                 "\t\tfor (var j = 0; j < divs[i].children.length; j++) {",
                 "\t\t\tvar s = divs[i].children[j].getElementsByTagName('span');",
                 "\t\t\tif (s.length) { s[0].className = 'minus'; s[0].title = 'Close list'; }",
                 "\t\t}",
                 "\t}",
                 "}"});
}

void CMOXBaseReportFormatter::GetSinglePrimaryHistoryReportLine(CZQString& out, const CZQString& value,
                                                                const CZQString& id, bool withSecondary) {
    const std::string p = "P" + Std(id);
    std::string row = "<tr class=\"Primary\"><td> <span id=\"" + p + "Img\" ";
    if (withSecondary)
        row += "class=\"minus\" title=\"Close List\" onclick=\"toggleHideElementAndChildrenByClass('" + p + "','" + p +
               "Img');\"></span>";
    else
        row += "class=\"plus\" title=\"Open List\" onclick=\"toggleHideElementByClass('" + p + "','" + p +
               "Img');\"></span>";
    row += Std(CellText(value)) + "</td> </tr>";
    out = CZQString(row.c_str());
}

void CMOXBaseReportFormatter::GetSingleSecondaryHistoryReportLine(CZQString& out, const CZQString& value,
                                                                  const CZQString& primaryId,
                                                                  const CZQString& secondaryId) {
    const std::string p = "P" + Std(primaryId);
    const std::string s = p + "_S" + Std(secondaryId);
    const std::string row = "<tr class=\"Secondary " + p + "\" id=\"" + s + "\"><td></td><td><span id=\"" + s +
                            "Img\"  class=\"plus\" title=\"Open List\" onclick=\"toggleHideElementByClass('" + s +
                            "','" + s + "Img');\"></span>" + Std(CellText(value)) + "</td> </tr>";
    out = CZQString(row.c_str());
}

void CMOXBaseReportFormatter::UpdateRepoPathWithInvisibleWordBreaks(CZQString& path) {
    std::string text = Std(path);
    const size_t last = text.rfind('/');
    if (last == std::string::npos || last < 31) return;
    std::string out;
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] != '/') continue;
        if (i == last || (i >= 1 && ++count == 3)) {
            out += "<wbr>";
            if (i != last) count = 0;
        }
    }
    path = CZQString(out.c_str());
}
