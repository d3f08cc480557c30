#include "reports/CMOXBaseReportFormatter.h"

#include <string>

#include "reports/CMOXBaseReportFormatterText.h"

namespace {

using tmoxreporthtml::AppendLine;
using tmoxreporthtml::AppendLines;
using tmoxreporthtml::Std;

// A value escaped for the document, then for a double-quoted script string:
// the markup characters and quotes are entities, so only the backslash and
// the line breaks are left to escape.
std::string ScriptText(const CZQString& value) {
    CZQString escaped = value;
    escaped.XtoE();
    std::string out;
    for (const char c : Std(escaped)) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    // U+2028 and U+2029 end a line in older scripts.
    for (const char* separator : {"\xE2\x80\xA8", "\xE2\x80\xA9"})
        for (size_t at = out.find(separator); at != std::string::npos; at = out.find(separator, at))
            out.replace(at, 3, separator[2] == '\xA8' ? "\\u2028" : "\\u2029");
    return out;
}

// The value escaped for the document.
std::string HtmlText(const CZQString& value) {
    CZQString escaped = value;
    escaped.XtoE();
    return Std(escaped);
}

// The packed chart script: joined with nothing between the pieces.
const char* const kChartScriptPieces[] = {
    "var TMChart = (function () {",
    "var colors = ['#4572a7', '#aa4643', '#89a54e', '#80699b', '#3d96ae', '#db843d', '#92a8cd', '#a47d7c', '#b5ca92', '#6b8e23', '#cd853f', '#5f9ea0'];",
    "function make(tag, cls, parent) { var e = document.createElement(tag); if (cls) e.className = cls; if (parent) parent.appendChild(e); return e; }",
    "function pageOffset(e) { var x = 0, y = 0; while (e) { x += e.offsetLeft || 0; y += e.offsetTop || 0; e = e.offsetParent; } return { x: x, y: y }; }",
    "function eventPage(e) { var d = document.documentElement || {}; return e.pageX != null ? { x: e.pageX, y: e.pageY } : { x: e.clientX + (d.scrollLeft || 0), y: e.clientY + (d.scrollTop || 0) }; }",
    "function listen(e, name, f) { if (e.addEventListener) e.addEventListener(name, f, false); else if (e.attachEvent) e.attachEvent('on' + name, function () { return f(window.event); }); }",
    "function Point(series, index, value, label) { this.series = series; this.index = index; this.value = value; this.label = label; }",
    "Point.prototype.getLabel = function () { return this.label; };",
    "Point.prototype.getValue = function () { return this.value; };",
    "function PieSeries(data) { this.points = []; this.total = 0; this.title = ''; this.chart = null; for (var i = 0; data && i < data.length; i++) { var v = Number(data[i][0]); if (!(v > 0)) v = 0; this.points.push(new Point(this, i, v, String(data[i][1]))); this.total += v; } }",
    "PieSeries.prototype.setTitle = function (t) { this.title = t; if (this.chart) this.chart.draw(); };",
    "PieSeries.prototype.getTitle = function () { return this.title; };",
    "PieSeries.prototype.getPoints = function () { return this.points; };",
    "PieSeries.prototype.getTotalValue = function () { return this.total; };",
    "PieSeries.prototype.getAngles = function (p) { var a = -Math.PI / 2; for (var i = 0; i < p.index; i++) a += this.share(this.points[i]); return [a, a + this.share(p)]; };",
    "PieSeries.prototype.share = function (p) { return this.total > 0 ? 2 * Math.PI * p.value / this.total : 0; };",
    "PieSeries.prototype.getPointCenter = function (p) { var c = this.chart; if (!c) return { x: 0, y: 0 }; var g = c.geometry(), a = this.getAngles(p), m = (a[0] + a[1]) / 2, o = pageOffset(c.root), d = this.points.length > 1 ? g.r * 0.6 : 0; return { x: Math.round(o.x + g.cx + Math.cos(m) * d), y: Math.round(o.y + g.cy + Math.sin(m) * d) }; };",
    "PieSeries.prototype.pointAt = function (x, y) { var g = this.chart.geometry(), dx = x - g.cx, dy = y - g.cy; if (dx * dx + dy * dy > g.r * g.r) return null; var a = Math.atan2(dy, dx); if (a < -Math.PI / 2) a += 2 * Math.PI; for (var i = 0; i < this.points.length; i++) { var s = this.getAngles(this.points[i]); if (a >= s[0] && a < s[1]) return this.points[i]; } return null; };",
    "function Chart(id, options) {",
    "this.options = options || {}; this.series = []; this.zoom = 1; this.element = document.getElementById(id);",
    "this.root = make('div', 'tmchart-root', this.element); this.root.style.position = 'relative';",
    "if (this.options.showTitleBar) make('div', 'tmchart-titlebar', this.root).innerHTML = this.options.title || '';",
    "this.width = this.element.clientWidth > 100 ? this.element.clientWidth : 760; this.height = this.element.clientHeight > 100 ? this.element.clientHeight : 500;",
    "var canvas = document.createElement('canvas'); if (!canvas.getContext && window.TMCanvas) canvas = TMCanvas.create(this.width, this.height); canvas.className = 'tmchart-canvas'; canvas.width = this.width; canvas.height = this.height; this.root.appendChild(canvas); this.canvas = canvas;",
    "this.seriesTitle = make('div', 'tmchart-seriestitle', this.root);",
    "this.legendOwner = make('div', 'tmchart-legendowner', this.root); this.legendOwner.ownerIcons = [make('div', 'tmchart-legendicon', this.legendOwner)];",
    "this.legend = make('div', 'tmchart-legend', this.legendOwner); if (!this.options.showLegend) this.legend.style.display = 'none';",
    "this.hint = make('div', 'tmchart-hint', this.root); this.hint.style.display = 'none';",
    "this.position = make('div', 'tmchart-position', this.root); if (!this.options.showMousePosition) this.position.style.display = 'none';",
    "var self = this;",
    "listen(canvas, 'mousemove', function (e) { self.onMove(e); });",
    "listen(canvas, 'mouseout', function () { self.hint.style.display = 'none'; });",
    "listen(canvas, 'dblclick', function (e) { var p = self.pointFromEvent(e); if (p && self.options.onPointDoubleClick) self.options.onPointDoubleClick(p, p.series, self); });",
    "listen(canvas, 'wheel', function (e) { if (!self.options.allowZoom) return; self.zoom = Math.max(0.5, Math.min(3, self.zoom * (e.deltaY < 0 ? 1.1 : 1 / 1.1))); self.draw(); if (e.preventDefault) e.preventDefault(); });",
    "}",
    "Chart.prototype.geometry = function () { return { cx: this.width / 2, cy: this.height / 2 + 10, r: Math.max(10, (Math.min(this.width, this.height) / 2 - 40) * this.zoom) }; };",
    "Chart.prototype.addSeries = function (s) { if (!s) return s; if (s.chart && s.chart != this) s.chart.removeSeries(s); if (s.chart != this) this.series.push(s); s.chart = this; this.draw(); return s; };",
    "Chart.prototype.removeSeries = function (s) { for (var i = 0; i < this.series.length; i++) if (this.series[i] === s) { this.series.splice(i, 1); s.chart = null; break; } this.draw(); };",
    "Chart.prototype.getSeries = function () { return this.series; };",
    "Chart.prototype.getLegend = function () { return this.legend; };",
    "Chart.prototype.getLegendOwner = function () { return this.legendOwner; };",
    "Chart.prototype.getRoot = function () { return this.root; };",
    "Chart.prototype.draw = function () {",
    "var ctx = this.canvas.getContext ? this.canvas.getContext('2d') : null, s = this.series[this.series.length - 1], g = this.geometry();",
    "this.seriesTitle.innerHTML = s ? s.title : ''; this.legend.innerHTML = ''; if (!ctx) return; ctx.clearRect(0, 0, this.width, this.height); if (!s) return;",
    "for (var i = 0; i < s.points.length; i++) { var p = s.points[i], a = s.getAngles(p), color = colors[i % colors.length];",
    "if (a[1] > a[0]) { ctx.beginPath(); ctx.moveTo(g.cx, g.cy); ctx.arc(g.cx, g.cy, g.r, a[0], a[1], false); ctx.closePath(); ctx.fillStyle = color; ctx.fill(); ctx.strokeStyle = '#ffffff'; ctx.stroke(); }",
    "var item = make('div', 'tmchart-legenditem', this.legend); make('span', 'tmchart-swatch', item).style.backgroundColor = color; make('span', 'tmchart-legendtext', item).innerHTML = p.label; }",
    "};",
    "Chart.prototype.pointFromEvent = function (e) { var s = this.series[this.series.length - 1]; if (!s) return null; var o = pageOffset(this.root), m = eventPage(e); return s.pointAt(m.x - o.x, m.y - o.y); };",
    "Chart.prototype.onMove = function (e) { var o = pageOffset(this.root), m = eventPage(e), x = m.x - o.x, y = m.y - o.y; this.position.innerHTML = Math.round(x) + ', ' + Math.round(y); var p = this.pointFromEvent(e), html = p && this.options.onHint ? this.options.onHint(p, p.series, this, this.hint, true) : '';",
    "if (!html) { this.hint.style.display = 'none'; return; } this.hint.innerHTML = html; this.hint.style.left = Math.round(x + 12) + 'px'; this.hint.style.top = Math.round(y + 12) + 'px'; this.hint.style.display = ''; };",
    "return { Chart: Chart, PieSeries: PieSeries };",
    "})();"};

// A pie series over points with a title.
std::string NewSeries(const std::string& name, const CZQString& points, const std::string& title) {
    return name + " = new TMChart.PieSeries([" + Std(points) + "]); " + name + ".setTitle(\"" + title + "\");";
}

}  // namespace

void CMOXBaseReportFormatter::AppendChartCSS(CZQString& text, const char* sep) {
    AppendLines(text, sep,
                {".tmchart-root { position: relative; font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 11px; }",
                 ".tmchart-canvas { display: block; }",
                 ".tmchart-titlebar { font-weight: bold; text-align: center; padding: 4px; }",
                 ".tmchart-seriestitle { position: absolute; left: 0px; top: 4px; width: 100%; text-align: center; font-weight: bold; }",
                 ".tmchart-legendowner { position: absolute; right: 8px; top: 30px; background: #ffffff; border: 1px solid #c0c0c0; padding: 4px; }",
                 ".tmchart-legendicon { float: right; width: 10px; height: 10px; border: 1px solid #c0c0c0; }",
                 ".tmchart-legend { clear: both; }",
                 ".tmchart-legenditem { white-space: nowrap; padding: 1px 0px; }",
                 ".tmchart-swatch { display: inline-block; width: 10px; height: 10px; margin-right: 4px; border: 1px solid #808080; }",
                 ".tmchart-hint { position: absolute; z-index: 10; background: #ffffe0; border: 1px solid #808080; padding: 4px; white-space: nowrap; }",
                 ".tmchart-position { position: absolute; left: 4px; bottom: 4px; color: #808080; }"});
}

void CMOXBaseReportFormatter::AppendChartJavascript(CZQString& text, const char* sep) {
    AppendLines(text, sep, {"/* TMChart: pie charts for the Tavrin MOX reports.", " * TMChart.Chart(id, options), TMChart.PieSeries(points). */"});
    for (const char* piece : kChartScriptPieces) text.Append(piece);
}

void CMOXBaseReportFormatter::AppendCanvasEmulationJavascript(CZQString& text, const char* sep) {
    AppendLines(text, sep,
                {"if (!document.createElement('canvas').getContext && document.createElementNS) {",
                 "var TMCanvas = (function () {",
                 "var ns = 'http://www.w3.org/2000/svg';",
                 "function Context(svg) { this.svg = svg; this.d = ''; this.fillStyle = '#000000'; this.strokeStyle = '#000000'; this.lineWidth = 1; }",
                 "Context.prototype.beginPath = function () { this.d = ''; };",
                 "Context.prototype.moveTo = function (x, y) { this.d += 'M' + x + ' ' + y + ' '; };",
                 "Context.prototype.lineTo = function (x, y) { this.d += (this.d ? 'L' : 'M') + x + ' ' + y + ' '; };",
                 "Context.prototype.closePath = function () { this.d += 'Z '; };",
                 "Context.prototype.arc = function (cx, cy, r, a0, a1, ccw) {",
                 "var sweep = ccw ? a0 - a1 : a1 - a0; if (sweep < 0) sweep += 2 * Math.PI; if (sweep > 2 * Math.PI - 1e-6) sweep = 2 * Math.PI - 1e-6;",
                 "this.lineTo(cx + r * Math.cos(a0), cy + r * Math.sin(a0));",
                 "var a2 = a0 + (ccw ? -sweep : sweep);",
                 "this.d += 'A' + r + ' ' + r + ' 0 ' + (sweep > Math.PI ? 1 : 0) + ' ' + (ccw ? 0 : 1) + ' ' + (cx + r * Math.cos(a2)) + ' ' + (cy + r * Math.sin(a2)) + ' ';",
                 "};",
                 "Context.prototype.shape = function (fill, stroke) { var p = document.createElementNS(ns, 'path'); p.setAttribute('d', this.d); p.setAttribute('fill', fill); p.setAttribute('stroke', stroke); p.setAttribute('stroke-width', this.lineWidth); this.svg.appendChild(p); };",
                 "Context.prototype.fill = function () { this.shape(this.fillStyle, 'none'); };",
                 "Context.prototype.stroke = function () { this.shape('none', this.strokeStyle); };",
                 "Context.prototype.clearRect = function () { while (this.svg.firstChild) this.svg.removeChild(this.svg.firstChild); };",
                 "function create(width, height) { var svg = document.createElementNS(ns, 'svg'); svg.setAttribute('width', width); svg.setAttribute('height', height); var context = new Context(svg); svg.getContext = function () { return context; }; return svg; }",
                 "return { create: create };",
                 "})();",
                 "}"});
}

void CMOXBaseReportFormatter::AppendMultiDropdownJavascript(CZQString& text, const char* sep) {
    AppendLines(text, sep,
                {"function ddPart(prefix, id) { return document.getElementById(prefix + id); }",
                 "function ddTextWidth(id, text) { var c = ddPart('c_', id); if (!c) return 0; c.innerHTML = ''; c.appendChild(document.createTextNode(text)); return c.offsetWidth; }",
                 "function showDDList(dspLst, r) {",
                 "\tvar id = dspLst.id.substr(2), lst = ddPart('h_', id), values = (ddPart('', id).value || '').split(',');",
                 "\tif (!lst || dspLst.disabled) return;",
                 "\tfor (var i = 0; i < lst.options.length; i++) {",
                 "\t\tvar selected = false;",
                 "\t\tfor (var j = 0; j < values.length; j++) if (lst.options[i].value == values[j]) selected = true;",
                 "\t\tlst.options[i].selected = selected;",
                 "\t}",
                 "\tif (r) lst.size = r;",
                 "\tlst.style.position = 'absolute';",
                 "\tlst.style.left = dspLst.offsetLeft + 'px';",
                 "\tlst.style.top = (dspLst.offsetTop + dspLst.offsetHeight) + 'px';",
                 "\tlst.style.width = dspLst.offsetWidth + 'px';",
                 "\tlst.style.display = '';",
                 "\tlst.focus();",
                 "}",
                 "function hideDDList(drpDwnLst) {",
                 "\tvar id = drpDwnLst.id.substr(2), texts = [], values = [];",
                 "\tfor (var i = 0; i < drpDwnLst.options.length; i++) {",
                 "\t\tif (!drpDwnLst.options[i].selected) continue;",
                 "\t\ttexts.push(drpDwnLst.options[i].text);",
                 "\t\tvalues.push(drpDwnLst.options[i].value);",
                 "\t}",
                 "\tdrpDwnLst.style.display = 'none';",
                 "\tddPart('', id).value = values.join(',');",
                 "\tsetDDDisp(id, texts.join('; '));",
                 "}",
                 "function setDDDisp(cntrlID, lst) {",
                 "\tvar dsp = ddPart('s_', cntrlID);",
                 "\tif (!dsp) return;",
                 "\tvar text = lst ? lst : (dsp.getAttribute('notset') || ''), shown = text, room = dsp.offsetWidth - 28;",
                 "\tif (room > 0 && ddTextWidth(cntrlID, shown) > room) {",
                 "\t\twhile (shown.length > 0 && ddTextWidth(cntrlID, shown + '\\u2026') > room) shown = shown.substr(0, shown.length - 1);",
                 "\t\tshown += '\\u2026';",
                 "\t}",
                 "\tif (!dsp.options.length) dsp.options[0] = new Option('', '');",
                 "\tdsp.options[0].text = shown;",
                 "\tdsp.selectedIndex = 0;",
                 "\tdsp.title = text;",
                 "}",
                 "function initDDList(ctrlName) {",
                 "\tvar dsp = ddPart('s_', ctrlName), lst = ddPart('h_', ctrlName), widest = 0, texts = [];",
                 "\tif (!dsp || !lst) return '';",
                 "\tvar values = (ddPart('', ctrlName).value || '').split(',');",
                 "\tfor (var i = 0; i < lst.options.length; i++) {",
                 "\t\twidest = Math.max(widest, ddTextWidth(ctrlName, lst.options[i].text));",
                 "\t\tfor (var j = 0; j < values.length; j++) if (lst.options[i].value == values[j]) texts.push(lst.options[i].text);",
                 "\t}",
                 "\tvar width = widest + (typeof is_Safari != 'undefined' && is_Safari ? 32 : 28);",
                 "\tdsp.style.width = width + 'px';",
                 "\tlst.style.width = width + 'px';",
                 "\tlst.style.display = 'none';",
                 "\tsetDDDisp(ctrlName, texts.join('; '));",
                 "\treturn ddPart('', ctrlName).value;",
                 "}",
                 "function setDDState(id, enable, str, val) {",
                 "\tvar dsp = ddPart('s_', id), lst = ddPart('h_', id);",
                 "\tif (!dsp) return;",
                 "\tdsp.disabled = !enable;",
                 "\tif (val == '0') {",
                 "\t\tddPart('', id).value = '';",
                 "\t\tfor (var i = 0; lst && i < lst.options.length; i++) lst.options[i].selected = false;",
                 "\t\tsetDDDisp(id, '');",
                 "\t} else if (str != null) {",
                 "\t\tif (val != null) ddPart('', id).value = val;",
                 "\t\tsetDDDisp(id, str);",
                 "\t}",
                 "}",
                 "function loadDDList(t) {",
                 "\tif (typeof is_Safari == 'undefined' || !is_Safari) return;",
                 "\tvar id = t.id.substr(2), lst = ddPart('h_', id);",
                 "\tif (lst && lst.style.display != 'none') hideDDList(lst);",
                 "\telse setDDDisp(id, t.title);",
                 "}"});
}

void CMOXBaseReportFormatter::AppendButtonJavascript(CZQString& text, const CZQString& columnTitle, const char* sep) {
    AppendLines(
        text, sep,
        {"var myChart = null, series_main = null, series_shown = null, removedSeries = null;",
         "var gProtectedChartDiv = null, gShowLabels = false;",
         "function showHideLegend() {",
         "\tif (!myChart) return;",
         "\tvar legend = myChart.getLegend(), button = document.getElementById('btnShowHideLegend');",
         "\tif (legend.style.display == 'none') { legend.style.display = 'block'; button.value = 'Hide Legend'; }",
         "\telse { legend.style.display = 'none'; button.value = 'Show Legend'; }",
         "}",
         "function ToggleLabels() {",
         "\tvar button = document.getElementById('btnShowHideLabels');",
         "\tif (button.value == 'Show Labels') { UpdateLabels(true); button.value = 'Hide Labels'; }",
         "\telse { UpdateLabels(false); button.value = 'Show Labels'; }",
         "}",
         "function UpdateLabels(bShow, bIgnoreSelection) {",
         "\tbShow = bShow || false; bIgnoreSelection = bIgnoreSelection || false;",
         "\tif (bShow) { EnsureLabelElementsCreated(); DisplayLabelElements(bIgnoreSelection); gShowLabels = true; }",
         "\telse HideAllLabels();",
         "}",
         "function EnsureLabelElementsCreated() {",
         "\tif (!myChart || !series_shown) return;",
         "\tvar divs = document.getElementById('myChart1a').getElementsByTagName('div');",
         "\tfor (var i = 0; i < divs.length; i++) if (divs[i].className == 'tmchart-root') { gProtectedChartDiv = divs[i]; break; }",
         "\tif (!gProtectedChartDiv) return;",
         "\tvar total = series_shown.getTotalValue();",
         "\tForEachPoint(function (series, point, index) {",
         "\t\tif (point.labelElement) return;",
         "\t\tvar label = document.createElement('span');",
         "\t\tlabel.className = 'LabelClass';",
         "\t\tlabel.style.position = 'absolute';",
         "\t\tlabel.style.display = 'none';"});
    AppendLine(text,
               "\t\tlabel.innerHTML = '<strong> Count (by ' + \"" + ScriptText(columnTitle) +
                   "\" + ')</strong> <br /><strong>' + point.getLabel() + '</strong><br />' + point.getValue() + ' (' "
                   "+ (total > 0 ? Math.round(point.getValue() * 100 / total) : 0) + '%)<br />';",
               sep);
    AppendLines(
        text, sep,
        {"\t\tgProtectedChartDiv.appendChild(label);",
         "\t\tpoint.labelElement = label;",
         "\t});",
         "}",
         "function DestroyLabels() {",
         "\tgShowLabels = false;",
         "\tForEachPoint(function (series, point, index) {",
         "\t\tvar label = point.labelElement;",
         "\t\tif (label && label.parentNode) label.parentNode.removeChild(label);",
         "\t\tpoint.labelElement = null;",
         "\t});",
         "}",
         "function DisplayLabelElements(bIgnoreSelection) {",
         "\tif (!gProtectedChartDiv) return;",
         "\tvar offsets = CalculateOffsets(gProtectedChartDiv);",
         "\tForEachPoint(function (series, point, index) {",
         "\t\tvar label = point.labelElement;",
         "\t\tif (!label) return;",
         "\t\tlabel.style.display = '';",
         "\t\tvar centre = series.getPointCenter(point);",
         "\t\tlabel.style.left = (centre.x - Math.floor(label.offsetWidth / 2) - offsets.left) + 'px';",
         "\t\tlabel.style.top = (centre.y - Math.floor(label.offsetHeight / 2) - offsets.top) + 'px';",
         "\t});",
         "}",
         "function HideAllLabels() {",
         "\tForEachPoint(function (series, point, index) { if (point.labelElement) point.labelElement.style.display = 'none'; });",
         "}",
         "function ForEachPoint(doIt) {",
         "\tif (!series_shown) return;",
         "\tvar points = series_shown.getPoints();",
         "\tfor (var i = 0; i < points.length; i++) doIt(series_shown, points[i], i);",
         "}",
         "function CalculateOffsets(element) {",
         "\tvar left = 0, top = 0;",
         "\tfor (; element; element = element.offsetParent) { left += element.offsetLeft; top += element.offsetTop; }",
         "\treturn { left: left, top: top };",
         "}",
         "function doShowHint(point, hintSeries, chart, hint, hover_select) {",
         "\tEnsureLabelElementsCreated();",
         "\tvar shown = document.getElementById('btnShowHideLabels').value == 'Hide Labels';",
         "\tUpdateLabels(shown, true);",
         "\tif (shown) return '';",
         "\treturn point.labelElement ? point.labelElement.innerHTML : '';",
         "}"});
}

void CMOXBaseReportFormatter::AppendGroupingGraphReportCSSStyles(CZQString& text, const char* sep) {
    AppendLines(text, sep, {" <style type=\"text/css\"> "});
    AppendMoveUpDisabledEmbeddedImageCSS(text, sep);
    AppendMoveUpEnabledEmbeddedImageCSS(text, sep);
    AppendMinusEmbeddedImageCSS(text, sep);
    AppendPlusEmbeddedImageCSS(text, sep);
    AppendChartCSS(text, sep);
    AppendMultiDropdownCSS(text, sep);
    AppendLines(text, sep, {" </style>"});
}

void CMOXBaseReportFormatter::AppendGroupingGraphReportJavascriptFunctions(CZQString& text,
                                                                           const CZQString& columnTitle,
                                                                           const char* sep) {
    AppendLines(text, sep, {" <script type=\"text/javascript\"> "});
    AppendHTMLFlagVariable(text, sep);
    AppendChartJavascript(text, sep);
    text.Append(sep);
    AppendCanvasEmulationJavascript(text, sep);
    AppendBrowserTypeJavascript(text, sep);
    AppendMultiDropdownJavascript(text, sep);
    AppendToggleHideElementByClass(text, sep);
    AppendToggleHideElementChildrenByClass(text, sep);
    AppendButtonHandleFunctions(text, sep);
    AppendButtonJavascript(text, columnTitle, sep);
    AppendLines(text, sep, {" </script>"});
}

CZQString CMOXBaseReportFormatter::BeforeLastParenthesis(const CZQString& caption) {
    const std::string text = Std(caption);
    const size_t at = text.rfind('(');
    return at == std::string::npos ? caption : CZQString(text.substr(0, at).c_str());
}

CZQString CMOXBaseReportFormatter::ChartDataPoint(uint32_t count, const CZQString& label) {
    const std::string point = "[" + std::to_string(count) + ",\"" + ScriptText(label) + "\"]";
    return CZQString(point.c_str());
}

void CMOXBaseReportFormatter::AppendReportGraphHTML(CZQString& text, const CZQString& dataPoints,
                                                    const CZQString& columnTitle, bool drillDown, const char* sep) {
    const std::string html = HtmlText(columnTitle);
    const std::string script = ScriptText(columnTitle);
    AppendLine(text,
               "<div id=\"wrap\" class=\"chartContainerDivClass\"><div class=\"chartToolbarDivClass\" "
               "id=\"chartToolbarDiv\"><table class=\"chartToolbarTableClass\" border=\"0\" cellpadding=\"0\" "
               "cellspacing=\"0\"><tr class=\"ColumnHeaderClass\"><th align=\"left\"> Data to Chart: Count (by " +
                   html +
                   ")</th><th align=\"right\" width=\"230px\"><input type=\"button\" id=\"btnShowHideLabels\" "
                   "value=\"Show Labels\" style=\"width: 100px; margin-right: 10px;\" onclick=\"ToggleLabels();\">"
                   "<input type=\"button\" id=\"btnShowHideLegend\" value=\"Hide Legend\" style=\"width: 106px;\" "
                   "onclick=\"showHideLegend();\"></th></tr></table></div>",
               sep);
    AppendLine(text,
               "<a id=\"backLink\" href=\"javascript:restoreOriginalGraph()\" disabled=\"disabled\" "
               "style=\"color: #000000;\">" +
                   html +
                   ": All</a><a id=\"GroupByLabel\" disabled=\"disabled\" style=\"color: #000000;\"></a>"
                   "<span id=\"backImage\" class=\"moveUpDisabled\" title=\"Back\" onclick=\"restoreOriginalGraph();\" "
                   "disabled=\"disabled\"></span><h3 id=\"theTitle\" align=\"center\"></h3>",
               sep);
    AppendLines(text, sep,
                {"<div id=\"content-wrap\" style=\"width: 790; height: 600\"><div id=\"main\"><div "
                 "class=\"onecolumn\"><div class=\"default\"><div id=\"myChart1a\" class=\"chart\"></div></div></div>"
                 "</div>",
                 "<script type=\"text/javascript\" id=\"script1a\">"});
    AppendLine(text,
               std::string("myChart = new TMChart.Chart('myChart1a', { title: '', showTitleBar: false, showLegend: "
                           "true, allowZoom: true, showMousePosition: true, onHint: doShowHint") +
                   (drillDown ? ", onPointDoubleClick: Chart_DoubleClick" : "") + " });",
               sep);
    if (drillDown)
        AppendLines(text, sep, {"EnsureAllSeriesCreated(1);"});
    else
        AppendLine(text, NewSeries("series_main", dataPoints, " Count (by " + script + ")"), sep);
    AppendLines(text, sep, {"series_main = myChart.addSeries(series_main);", "series_shown = series_main;"});
    AppendLine(text, "document.getElementById('theTitle').innerHTML = \"" + script + ": All\";", sep);
    AppendLines(text, sep,
                {"if (myChart.getLegendOwner()) {",
                 "\tvar icons = myChart.getLegendOwner().ownerIcons || [];",
                 "\tfor (var i = 0; i < icons.length; i++) icons[i].style.display = 'none';",
                 "}"});
}

void CMOXBaseReportFormatter::AppendDrillDownFunctions(CZQString& text, const CZQString& primaryTitle,
                                                       const CZQString& secondaryTitle, uint32_t seriesCount,
                                                       const CZQString& dataPoints,
                                                       const std::vector<CZQString>& drillDownData, const char* sep) {
    const std::string primary = ScriptText(primaryTitle);
    const std::string secondary = ScriptText(secondaryTitle);
    AppendLines(
        text, sep,
        {"function Chart_DoubleClick(point, series, chart) {",
         "\tif (chart != myChart || series != series_main) return false;",
         "\tEnsureLabelElementsCreated();",
         "\tHideAllLabels();",
         "\tvar group = point.getLabel(), points = series_main.getPoints(), j = -1;",
         "\tfor (var i = 0; i < points.length; i++) if (points[i] == point) { j = i; break; }",
         "\tif (j < 0 || !window['series_' + j]) return false;",
         "\tremovedSeries = series_main;",
         "\tmyChart.removeSeries(series_main);",
         "\tDestroyLabels();",
         "\tseries_shown = myChart.addSeries(window['series_' + j]);",
         "\tvar title = document.getElementById('theTitle');",
         "\ttitle.innerHTML = title.innerHTML.split(':')[0] + ': ' + group;",
         "\tdocument.getElementById('backLink').style.color = '#0000FF';",
         "\tdocument.getElementById('GroupByLabel').innerHTML = ' &gt; ' + group;",
         "\tdocument.getElementById('backImage').className = 'moveUpEnabled';",
         "\tEnsureAllSeriesCreated(0);",
         "\treturn true;",
         "}",
         "function restoreOriginalGraph() {",
         "\tif (series_shown === series_main) return;",
         "\tHideAllLabels();",
         "\tremovedSeries = series_shown;",
         "\tmyChart.removeSeries(series_shown);",
         "\tDestroyLabels();",
         "\tseries_main = myChart.addSeries(series_main);",
         "\tseries_shown = series_main;"});
    AppendLine(text, "\tdocument.getElementById('theTitle').innerHTML = \"" + primary + ": All\";", sep);
    AppendLines(text, sep,
                {"\tdocument.getElementById('backLink').style.color = '#000000';",
                 "\tdocument.getElementById('GroupByLabel').innerHTML = '';",
                 "\tdocument.getElementById('backImage').className = 'moveUpDisabled';",
                 "\tEnsureAllSeriesCreated(0);",
                 "}"});
    // Declared without a value: the chart script has made them already.
    for (uint32_t i = 0; i < seriesCount; ++i) AppendLine(text, "var series_" + std::to_string(i) + ";", sep);
    AppendLines(text, sep, {"function EnsureAllSeriesCreated(all) {"});
    AppendLine(text,
               "\tif (all == 1 || series_main === removedSeries) { " +
                   NewSeries("series_main", dataPoints, " Count (by " + primary + ")") + " }",
               sep);
    const CZQString none;
    for (uint32_t i = 0; i < seriesCount; ++i) {
        const std::string name = "series_" + std::to_string(i);
        AppendLine(text,
                   "\tif (all == 1 || " + name + " === removedSeries) { " +
                       NewSeries(name, i < drillDownData.size() ? drillDownData[i] : none,
                                 " Count (by " + secondary + ") ") +
                       " }",
                   sep);
    }
    AppendLines(text, sep, {"}"});
}
