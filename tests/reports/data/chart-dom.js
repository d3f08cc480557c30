// Runs the scripts of a grouped report on a small stand-in document and
// prints what a reader would see after each step of a scenario.
// node chart-dom.js SCRIPTS_FILE SCENARIO [nocanvas]
'use strict';
const fs = require('fs');
const vm = require('vm');

class Element {
    constructor(tag) {
        this.tagName = tag.toUpperCase();
        this.id = '';
        this.className = '';
        this.style = {};
        this.children = [];
        this.parentNode = null;
        this.handlers = {};
        this.attributes = {};
        this.offsetLeft = 0;
        this.offsetTop = 0;
        this.offsetParent = null;
        this.offsetWidth = 40;
        this.offsetHeight = 20;
        this.clientWidth = 0;
        this.clientHeight = 0;
        this.value = '';
        this.html = '';
    }
    get innerHTML() { return this.html; }
    set innerHTML(v) { this.html = String(v); this.children = []; }
    get firstChild() { return this.children[0] || null; }
    appendChild(c) { if (c.parentNode) c.parentNode.removeChild(c); c.parentNode = this; this.children.push(c); return c; }
    removeChild(c) { this.children = this.children.filter((x) => x !== c); c.parentNode = null; return c; }
    addEventListener(name, f) { this.handlers[name] = f; }
    setAttribute(n, v) { this.attributes[n] = String(v); }
    getAttribute(n) { return n in this.attributes ? this.attributes[n] : null; }
    getElementsByTagName(tag) {
        const out = [];
        const walk = (e) => e.children.forEach((c) => { if (tag === '*' || c.tagName === tag.toUpperCase()) out.push(c); walk(c); });
        walk(this);
        return out;
    }
}

const withCanvas = process.argv[4] !== 'nocanvas';
const body = new Element('body');
const document = {
    body,
    documentElement: { scrollLeft: 0, scrollTop: 0 },
    createElement(tag) {
        const e = new Element(tag);
        if (tag === 'canvas' && withCanvas) {
            e.drawn = [];
            e.getContext = () => ({
                beginPath() {}, moveTo() {}, lineTo() {}, closePath() {}, stroke() {}, clearRect() { e.drawn = []; },
                arc(x, y, r, a0, a1) { e.drawn.push([a0, a1]); }, fill() {},
            });
        }
        return e;
    },
    createElementNS(ns, tag) { return new Element(tag); },
    createTextNode(t) { const e = new Element('#text'); e.html = t; return e; },
    getElementById(id) { return body.getElementsByTagName('*').find((e) => e.id === id) || null; },
    getElementsByTagName(tag) { return body.getElementsByTagName(tag); },
};
function add(tag, id, value) { const e = document.createElement(tag); e.id = id; e.value = value || ''; body.appendChild(e); return e; }
add('table', 'table');
for (const [id, value] of [['HideReportbutton', 'Hide Report'], ['HideReportbutton2', 'Hide Report'],
    ['HideChartbutton', 'Hide Chart'], ['HideChartbutton2', 'Hide Chart'], ['Collapsebutton', 'Collapse All'],
    ['Expandbutton', 'Expand All'], ['btnShowHideLabels', 'Show Labels'], ['btnShowHideLegend', 'Hide Legend']])
    add('input', id, value);
for (const id of ['backLink', 'GroupByLabel']) add('a', id).style.color = '#000000';
add('span', 'backImage').className = 'moveUpDisabled';
add('h3', 'theTitle');
add('div', 'myChart1a').className = 'chart';

const context = { document, navigator: { userAgent: 'Mozilla/5.0 (X11; Linux x86_64)' }, Math, String, Number, console };
context.window = context;
vm.createContext(context);
vm.runInContext(fs.readFileSync(process.argv[2], 'utf8'), context);
const run = (code) => vm.runInContext(code, context);
const $ = (id) => document.getElementById(id);

function state() {
    const labels = run('gProtectedChartDiv') ? run('gProtectedChartDiv').children.filter((c) => c.className === 'LabelClass') : [];
    return {
        title: $('theTitle').innerHTML,
        group: $('GroupByLabel').innerHTML,
        back: $('backImage').className + ' ' + $('backLink').style.color,
        series: run('myChart.getSeries().length'),
        shown: run('series_shown.getTitle()'),
        points: run('series_shown.getPoints().map(function (p) { return p.getValue() + ":" + p.getLabel(); }).join("|")'),
        labels: labels.filter((l) => l.style.display !== 'none').length + '/' + labels.length,
    };
}
const steps = [];
const step = (name) => steps.push([name, state()]);

step('start');
const scenario = process.argv[3];
if (scenario === 'drilldown') {
    // A double click on the second slice (at the left above the centre).
    const canvas = run('myChart').canvas;
    canvas.handlers.dblclick({ pageX: 330, pageY: 160 });
    step('drill');
    run('restoreOriginalGraph()');
    step('back');
    run('Chart_DoubleClick(series_main.getPoints()[0], series_main, myChart)');
    step('drill first');
    run('restoreOriginalGraph()');
    step('back again');
} else {
    steps.push(['double click handler', run('typeof Chart_DoubleClick')]);
}
steps.push(['hint', run('doShowHint(series_shown.getPoints()[0], series_shown, myChart, null, true)')]);
run('ToggleLabels()');
step('labels on');
steps.push(['hint with labels', run('doShowHint(series_shown.getPoints()[0], series_shown, myChart, null, true)')]);
run('ToggleLabels()');
step('labels off');
run('showHideLegend()');
steps.push(['legend', run('myChart.getLegend().style.display') + ' ' + $('btnShowHideLegend').value]);
run('toggleHideChart()');
steps.push(['chart', $('myChart1a').style.display + ' ' + $('HideChartbutton2').value + ' ' + $('btnShowHideLabels').disabled]);
run('toggleHideReport()');
steps.push(['report', $('table').style.display + ' ' + $('HideReportbutton2').value + ' ' + $('Collapsebutton').style.visibility]);
steps.push(['surface', run('myChart.canvas.tagName')]);
for (const [name, value] of steps) console.log(name + ': ' + (typeof value === 'string' ? value : JSON.stringify(value)));
