// The pieces of the self-contained HTML reports that several formatters
// share: the document head and tail, the server's style sheet, the rows of
// grouped reports and the word breaks of long paths. Each Append function
// appends its block to text, every line followed by sep (the formatter's
// line end). Every value placed in the document is escaped; the server's
// style sheet is embedded so that it cannot close its <style> element.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/CZQString.h"

class CMOXCustomField;
class CMOXCustomFieldValue;

class CMOXBaseReportFormatter {
public:
    // "<!DOCTYPE html>" (when asked), the html and head elements with the
    // UTF-8 meta line and "<title>Tavrin MOX NAME Report</title>".
    static void AppendDocumentStart(CZQString& text, const char* reportName, bool doctype);
    // "<style type=\"text/css\">", the style sheet, " </style>"; nothing for
    // an empty style sheet. Every "</" of the style sheet is written "<\/".
    static void AppendStyleSheet(CZQString& text, const CZQString& styleSheet);
    // The style sheet alone, written so that it cannot close its element.
    static void AppendStyleSheetText(CZQString& text, const CZQString& styleSheet);
    // "</head><body>" and the report's H1 title, then sep.
    static void AppendBodyStart(CZQString& text, const char* reportName, const char* sep);
    // The value escaped, or "&nbsp;" when empty.
    static CZQString CellText(const CZQString& value);
    // A custom field value as a report cell: empty without a definition or
    // value, for a value of another type than its definition or a type
    // outside 1 to 7; else by the type (numbers in decimal, decimals with the
    // system's decimal point, the short local date and time, "Checked" or
    // "Unchecked", the text).
    static CZQString CustomFieldValueText(const CMOXCustomField* definition, const CMOXCustomFieldValue* value);
    // The number of characters (UTF-8 sequences) of the text.
    static uint32_t CharacterLength(const CZQString& text);
    // Appends blanks to out from the length have up to width (none when
    // have is width or more).
    static void AppendBlanks(CZQString& out, uint32_t have, uint32_t width);

    // The line "var allHTMLTags = new Array();".
    static void AppendHTMLFlagVariable(CZQString& text, const char* sep);
    // The multi-select dropdown rule ".dd".
    static void AppendMultiDropdownCSS(CZQString& text, const char* sep);

    // The embedded image rules: a class whose background is a small image
    // written as a data URL (check 12 px, markedAsSuspect, moveUpDisabled and
    // moveUpEnabled 16 px PNG; minus and plus 18 px GIF).
    static void AppendCheckEmbeddedImageCSS(CZQString& text, const char* sep);
    static void AppendMarkedAsSuspectEmbeddedImageCSS(CZQString& text, const char* sep);
    static void AppendMoveUpDisabledEmbeddedImageCSS(CZQString& text, const char* sep);
    static void AppendMoveUpEnabledEmbeddedImageCSS(CZQString& text, const char* sep);
    static void AppendMinusEmbeddedImageCSS(CZQString& text, const char* sep);
    static void AppendPlusEmbeddedImageCSS(CZQString& text, const char* sep);

    // Sets the global browser and platform flags (is_Safari and the others).
    static void AppendBrowserTypeJavascript(CZQString& text, const char* sep);
    // Makes every table whose class list holds "sortable" sortable by a click
    // on a header cell; rows whose class holds "sortbottom" stay at the foot.
    static void AppendSortTableJavascript(CZQString& text, const char* sep);
    // Scripts of the grouped and nested reports.
    static void AppendEndsWithJavascript(CZQString& text, const char* sep);
    static void AppendStartsWithJavascript(CZQString& text, const char* sep);
    static void AppendToggleHideElementByClass(CZQString& text, const char* sep);
    static void AppendToggleHideElementChildrenByClass(CZQString& text, const char* sep);
    // The button rows above and below a grouped report: Hide Report, Hide
    // Chart, Collapse All and Expand All (their handlers below).
    static const char* const kGroupedHeaderButtons;
    static const char* const kGroupedFooterButtons;
    // toggleHideReport, toggleHideChart and the grouped collapseAll and expandAll.
    static void AppendButtonHandleFunctions(CZQString& text, const char* sep);
    static void AppendToggleHideElementChildrenById(CZQString& text, const char* sep);
    static void AppendToggleFlag(CZQString& text, const char* sep);
    // The nested collapseAll and expandAll.
    static void AppendCollapseAll(CZQString& text, const char* sep);
    static void AppendExpandAll(CZQString& text, const char* sep);

    // The pie chart library (TMChart.Chart on an element id, TMChart.PieSeries
    // over [count,"label"] points): its style sheet, whose classes all start
    // "tmchart-", and its packed script: a comment header, then one run of
    // text that ends without sep.
    static void AppendChartCSS(CZQString& text, const char* sep);
    static void AppendChartJavascript(CZQString& text, const char* sep);
    // Gives the chart a drawing surface (through SVG) in a browser without
    // canvas; does nothing in a browser that has one.
    static void AppendCanvasEmulationJavascript(CZQString& text, const char* sep);
    // showDDList, hideDDList, setDDDisp, initDDList, setDDState and
    // loadDDList for a control of four elements sharing one id: the hidden
    // value field ID, the display list "s_"ID, the list "h_"ID and the
    // measuring element "c_"ID.
    static void AppendMultiDropdownJavascript(CZQString& text, const char* sep);
    // The chart's legend and label functions (showHideLegend, ToggleLabels,
    // UpdateLabels, doShowHint and their helpers) and its global variables.
    static void AppendButtonJavascript(CZQString& text, const CZQString& columnTitle, const char* sep);

    // The style block of grouped reports: the four image rules the grouping
    // uses, the chart's style sheet and the dd rule.
    static void AppendGroupingGraphReportCSSStyles(CZQString& text, const char* sep);
    // The script block of grouped reports: the flag variable, the chart,
    // canvas, browser and dropdown scripts, the group toggles, the button
    // handlers and the chart label functions.
    static void AppendGroupingGraphReportJavascriptFunctions(CZQString& text, const CZQString& columnTitle,
                                                             const char* sep);
    // One chart data point, "[count,\"label\"]", the label escaped for the
    // document and for the script string it stands in.
    static CZQString ChartDataPoint(uint32_t count, const CZQString& label);
    // A group's caption as its chart label: up to its last "(" (all of it
    // without one), so that a caption that carries its item count loses it.
    static CZQString BeforeLastParenthesis(const CZQString& caption);
    // The chart container with its toolbar and drill-down navigation, and the
    // opening of the chart script over dataPoints (points joined by ","):
    // the script element and the DIVs wrap and content-wrap stay open. With
    // drillDown the series come from EnsureAllSeriesCreated and a double
    // click on a slice drills down.
    static void AppendReportGraphHTML(CZQString& text, const CZQString& dataPoints, const CZQString& columnTitle,
                                      bool drillDown, const char* sep);
    // Chart_DoubleClick, restoreOriginalGraph and EnsureAllSeriesCreated over
    // the whole chart's points and one points text per primary value
    // (series_0 to series_<seriesCount-1>; a missing text is an empty series).
    static void AppendDrillDownFunctions(CZQString& text, const CZQString& primaryTitle,
                                         const CZQString& secondaryTitle, uint32_t seriesCount,
                                         const CZQString& dataPoints, const std::vector<CZQString>& drillDownData,
                                         const char* sep);

    // The row of a primary group value (replaces out): open (minus) when the
    // report also groups by a secondary column, else closed (plus).
    static void GetSinglePrimaryHistoryReportLine(CZQString& out, const CZQString& value, const CZQString& id,
                                                  bool withSecondary);
    // The row of a secondary group value under its primary group.
    static void GetSingleSecondaryHistoryReportLine(CZQString& out, const CZQString& value,
                                                    const CZQString& primaryId, const CZQString& secondaryId);
    // A break opportunity ("/<wbr>") after the last "/" of a path whose last
    // "/" is at position 31 or later, and after every third "/" before it
    // (from the second character on).
    static void UpdateRepoPathWithInvisibleWordBreaks(CZQString& path);
};
