#include "reports/CMOXBaseReportFormatter.h"

#include <string>

namespace {

std::string Std(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

}  // namespace

void CMOXBaseReportFormatter::AppendDocumentStart(CZQString& text, const char* reportName, bool doctype) {
    if (doctype) text.Append("<!DOCTYPE html>");
    text.Append("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">");
    text.Append("<title>Tavrin MOX ");
    text.Append(reportName);
    text.Append(" Report</title>");
}

void CMOXBaseReportFormatter::AppendStyleSheet(CZQString& text, const CZQString& styleSheet) {
    if (styleSheet.IsEmpty()) return;
    std::string css = Std(styleSheet);
    // "</" cannot end the element early; "<\/" means the same in CSS.
    for (size_t at = css.find("</"); at != std::string::npos; at = css.find("</", at + 3)) css.insert(at + 1, "\\");
    text.Append("<style type=\"text/css\">");
    text.Append(CZQString(css.c_str()));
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

void CMOXBaseReportFormatter::AppendHTMLFlagVariable(CZQString& text, const char* sep) {
    text.Append("var allHTMLTags = new Array();");
    text.Append(sep);
}

void CMOXBaseReportFormatter::AppendMultiDropdownCSS(CZQString& text, const char* sep) {
    for (const char* line : {".dd {", "\tbackground: #fefefe;", "\tfont-family: Verdana, Arial, Helvetica, sans-serif;",
                             "\tfont-size: 10px;", "}", ""}) {
        text.Append(line);
        text.Append(sep);
    }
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
