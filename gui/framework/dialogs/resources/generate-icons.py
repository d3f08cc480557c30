#!/usr/bin/env python3
"""Draws the client's icon set and writes the resource collections.

The names come from the tables of MOXIconSet.cpp; each image is drawn from
simple shapes chosen by the words of its name, coloured by its name (twins
such as "x", "x_32x32" and "x@2x" share a look). Images already present are
kept, so hand-drawn art survives; their sizes are checked. The graphical
history's legend is such art: the three kinds of arrow between branches
(solid: promote; dotted: rebase and add from branch; dash-dot: duplicated
changes) with their names, drawn with ImageMagick:
  convert -size 129x70 xc:white -fill none -stroke '#B4B4B4' -strokewidth 1
    -draw "rectangle 0,0 128,69" -stroke '#828282' -strokewidth 2
    -draw "line 8,15 36,15" -draw "stroke-dasharray 2 3 line 8,35 36,35"
    -draw "stroke-dasharray 8 3 2 3 line 8,55 36,55" -stroke none
    -fill '#525252' -font DejaVu-Sans -pointsize 10 -draw "text 44,19 'Promote'"
    -draw "text 44,39 'Rebase, add'" -draw "text 44,59 'Duplicate'"
    PNG32:graphicalhistory_legend.png
Writes moxresources.qrc and the tests' collection that lacks three images.
Standard library only: python3 generate-icons.py
"""
import math
import os
import re
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DIALOGS = os.path.dirname(HERE)
ROOT = os.path.abspath(os.path.join(DIALOGS, "..", "..", ".."))
TEST_DIR = os.path.join(ROOT, "tests", "gui", "framework", "dialogs")
# The tests' collection leaves these out to show failed loads.
TEST_MISSING = {"about", "filemask_shared", "viewfile_32x32"}

SIZES = {
    "aboutregutil": (32, 32), "annotateposition": (15, 12), "annotatepositionclear": (15, 12),
    "arrowleft": (14, 14), "arrowright": (14, 14),
    "codereviewcoverage_report": (350, 250), "textdifftopoverbottom": (16, 15),
    "next_comment": (15, 15), "connect": (48, 48), "connectbanner": (412, 72),
    "external_report": (350, 250), "filesearch": (20, 16),
    "sml_warning": (14, 12), "corrupted_index": (14, 12),
    "graphicalhistory_legend": (129, 70), "header_leftcorner": (11, 48),
    "header_right": (1, 48), "history_report": (350, 250),
    "indexserver_running": (14, 14), "indexserver_stopped": (14, 14),
    "largefile": (64, 64), "list_report": (350, 250),
    "primarysortascend": (9, 5), "primarysortdescend": (9, 5),
    "progdisc_expanded_mac": (13, 13), "progdisc_collapsed_mac": (13, 13),
    "resolve_missing": (15, 16), "moxsplashscreen": (371, 310),
    "secondarysortascend": (9, 10), "secondarysortdescend": (9, 10),
    "secondarysortascendSideBySide": (19, 5), "secondarysortdescendSideBySide": (19, 5),
    "security_group_report": (350, 250), "splitter_horizontal": (45, 9),
    "data_highlight_tab": (10, 5), "data_nonhighlight_tab": (10, 5),
    "data_highlight_verttab": (5, 10), "data_nonhighlight_vertab": (5, 10),
    "data_highlight_bottomtab": (10, 5), "data_nonhighlight_bottomtab": (10, 5),
    "subheader": (1, 24), "trend_report": (350, 250),
    "workflow_progress_report": (350, 250),
}


def size_of(name):
    if name in SIZES:
        return SIZES[name]
    m = re.search(r"_(\d+)x(\d+)$", name)
    if m:
        return int(m.group(1)), int(m.group(2))
    if name.endswith("@2x"):
        w, h = size_of(name[:-3])
        return 2 * w, 2 * h
    stars = re.match(r"\d|5_", name)
    if stars and name.endswith(("stars", "star")):
        return 85, 15
    return 16, 16


def stem(name):
    return re.sub(r"(_\d+x\d+|@2x)$", "", name)


def hue_colour(name, sat=0.55, val=0.8):
    h = (zlib.crc32(stem(name).encode()) % 360) / 360.0
    i = int(h * 6)
    f = h * 6 - i
    p, q, t = val * (1 - sat), val * (1 - sat * f), val * (1 - sat * (1 - f))
    r, g, b = [(val, t, p), (q, val, p), (p, val, t), (p, q, val), (t, p, val), (val, p, q)][i % 6]
    return (r, g, b, 1.0)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]
        self.s = min(w, h) / 16.0  # motifs are drawn on a 16-unit grid
        self.ox = (w - 16 * self.s) / 2
        self.oy = (h - 16 * self.s) / 2

    def blend(self, x, y, c, cover=1.0):
        if 0 <= x < self.w and 0 <= y < self.h and cover > 0:
            a = c[3] * min(cover, 1.0)
            d = self.px[y * self.w + x]
            out = a + d[3] * (1 - a)
            if out <= 0:
                return
            for k in range(3):
                d[k] = (c[k] * a + d[k] * d[3] * (1 - a)) / out
            d[3] = out

    def shape(self, inside, c):
        # inside(u, v) on the 16-unit grid; four samples per pixel
        for y in range(self.h):
            for x in range(self.w):
                hits = 0
                for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                    u = (x + sx - self.ox) / self.s
                    v = (y + sy - self.oy) / self.s
                    hits += inside(u, v)
                self.blend(x, y, c, hits / 4.0)

    def rect(self, x0, y0, x1, y1, c):
        self.shape(lambda u, v: x0 <= u < x1 and y0 <= v < y1, c)

    def frame(self, x0, y0, x1, y1, t, c):
        self.shape(lambda u, v: x0 <= u < x1 and y0 <= v < y1
                   and not (x0 + t <= u < x1 - t and y0 + t <= v < y1 - t), c)

    def disc(self, cx, cy, r, c):
        self.shape(lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r, c)

    def ring(self, cx, cy, r, t, c):
        self.shape(lambda u, v: (r - t) ** 2 <= (u - cx) ** 2 + (v - cy) ** 2 <= r * r, c)

    def line(self, x0, y0, x1, y1, t, c):
        dx, dy = x1 - x0, y1 - y0
        n = dx * dx + dy * dy or 1.0

        def inside(u, v):
            k = max(0.0, min(1.0, ((u - x0) * dx + (v - y0) * dy) / n))
            return (u - x0 - k * dx) ** 2 + (v - y0 - k * dy) ** 2 <= (t / 2) ** 2
        self.shape(inside, c)

    def poly(self, pts, c):
        self.shape(lambda u, v: point_in(pts, u, v), c)

    def png(self):
        rows = b""
        for y in range(self.h):
            row = bytearray(b"\x00")
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                row += bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in (r, g, b, a))
            rows += bytes(row)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


INK = (0.2, 0.22, 0.28, 1.0)
PAPER = (0.98, 0.98, 0.96, 1.0)
RED = (0.85, 0.15, 0.12, 1.0)
GREEN = (0.15, 0.65, 0.2, 1.0)
BLUE = (0.2, 0.45, 0.9, 1.0)
YELLOW = (0.98, 0.78, 0.1, 1.0)
GRAY = (0.65, 0.65, 0.65, 1.0)


def page(c, col):
    c.poly([(3, 1), (10, 1), (13, 4), (13, 15), (3, 15)], INK)
    c.poly([(4, 2), (9.5, 2), (12, 4.5), (12, 14), (4, 14)], PAPER)
    c.poly([(9.5, 2), (12, 4.5), (9.5, 4.5)], col)


def lines_on_page(c, col):
    page(c, col)
    for y in (6, 8, 10, 12):
        c.rect(5, y, 11, y + 1, col)


def folder(c, col):
    c.poly([(1, 3), (6, 3), (7, 5), (15, 5), (15, 14), (1, 14)], INK)
    c.poly([(2, 4), (5.5, 4), (6.5, 6), (14, 6), (14, 13), (2, 13)], col)


def repo(c, col):
    c.rect(3, 4, 13, 13, col)
    c.disc(8, 13, 5, col)
    c.shape(lambda u, v: ((u - 8) / 5) ** 2 + ((v - 4) / 2) ** 2 <= 1, INK)
    c.shape(lambda u, v: ((u - 8) / 4.2) ** 2 + ((v - 4) / 1.3) ** 2 <= 1, PAPER)


def branch(c, col):
    c.line(4, 3, 4, 13, 1.6, INK)
    c.line(4, 10, 12, 5, 1.6, INK)
    c.disc(4, 3, 2, col)
    c.disc(4, 13, 2, col)
    c.disc(12, 5, 2.2, col)


def bubble(c, col):
    c.shape(lambda u, v: ((u - 8) / 7) ** 2 + ((v - 7) / 5) ** 2 <= 1, INK)
    c.shape(lambda u, v: ((u - 8) / 6) ** 2 + ((v - 7) / 4) ** 2 <= 1, col)
    c.poly([(4, 10), (7, 11), (3, 15)], col)


def person(c, col):
    c.disc(8, 5, 3, col)
    c.shape(lambda u, v: v >= 10 and ((u - 8) / 6) ** 2 + ((v - 15) / 5) ** 2 <= 1, col)


def magnifier(c, col):
    c.ring(6.5, 6.5, 5, 1.6, INK)
    c.disc(6.5, 6.5, 3.4, (0.85, 0.93, 1.0, 1.0))
    c.line(10, 10, 14.5, 14.5, 2.4, col)


def padlock(c, col):
    c.ring(8, 6, 4, 1.5, INK)
    c.rect(3, 7, 13, 15, col)
    c.disc(8, 10.5, 1.2, INK)


def arrow(c, col, left=False):
    pts = [(1, 6), (9, 6), (9, 2), (15, 8), (9, 14), (9, 10), (1, 10)]
    if left:
        pts = [(16 - x, y) for x, y in pts]
    c.poly(pts, col)


def envelope(c, col):
    c.rect(1, 4, 15, 13, col)
    c.line(1, 4, 8, 9, 1.2, INK)
    c.line(15, 4, 8, 9, 1.2, INK)


def globe(c, col):
    c.disc(8, 8, 7, col)
    c.ring(8, 8, 7, 1, INK)
    c.line(1, 8, 15, 8, 1, INK)
    c.shape(lambda u, v: abs(((u - 8) / 3) ** 2 + ((v - 8) / 7) ** 2 - 1) < 0.18, INK)


def diamond(c, col):
    c.poly([(8, 1), (15, 8), (8, 15), (1, 8)], col)
    c.poly([(8, 4), (12, 8), (8, 12), (4, 8)], PAPER)


def splash(c, col):
    # The About box lays its grey version lines from x 93, y 85 and its
    # light notice from y 271 (in 371x310 units): a pale field for the
    # lines with the mark at their left, a dark band under the notice.
    w, h = c.w, c.h
    k = w / 371.0
    band = int(262 * k)
    for y in range(h):
        for x in range(w):
            if y < band:
                t = y / max(1, band - 1)
                c.blend(x, y, (0.99 - 0.05 * t, 0.98 - 0.06 * t, 1.0 - 0.02 * t, 1.0))
            else:
                c.blend(x, y, (col[0] * 0.45, col[1] * 0.45, col[2] * 0.55, 1.0))
    c.s = 60 * k / 16.0
    c.ox, c.oy = 18 * k, 85 * k
    diamond(c, col)


def tile(c, col):
    c.shape(lambda u, v: 2 <= u < 14 and 2 <= v < 14 and
            (min(u - 2, 14 - u) > 1.5 or min(v - 2, 14 - v) > 1.5 or
             (min(u - 2, 14 - u) - 1.5) ** 2 + (min(v - 2, 14 - v) - 1.5) ** 2 <= 2.25), col)
    c.disc(8, 8, 2.5, PAPER)


def check_mark(c, col):
    c.line(2, 9, 6, 13, 2.4, col)
    c.line(6, 13, 14, 3, 2.4, col)


def cross(c, col, x0=2, y0=2, x1=14, y1=14, t=2.6):
    c.line(x0, y0, x1, y1, t, col)
    c.line(x1, y0, x0, y1, t, col)


def plus(c, col, cx=8, cy=8, r=6, t=2.6):
    c.rect(cx - r, cy - t / 2, cx + r, cy + t / 2, col)
    c.rect(cx - t / 2, cy - r, cx + t / 2, cy + r, col)


def star(c, ox, fill_left, fill_right):
    pts = []
    for k in range(10):
        r = 6.5 if k % 2 == 0 else 2.7
        a = -math.pi / 2 + k * math.pi / 5
        pts.append((ox + 7 + r * math.cos(a), 7.5 + r * math.sin(a)))

    def inside(half):
        def f(u, v):
            return (u < ox + 7) == (half == 0) and point_in(pts, u, v)
        return f
    c.shape(inside(0), fill_left)
    c.shape(inside(1), fill_right)


def point_in(pts, u, v):
    odd = False
    j = len(pts) - 1
    for i in range(len(pts)):
        (xi, yi), (xj, yj) = pts[i], pts[j]
        if (yi > v) != (yj > v) and u < (xj - xi) * (v - yi) / (yj - yi) + xi:
            odd = not odd
        j = i
    return odd


def draw_stars(name, c):
    c.s, c.ox, c.oy = 1.0, 0.0, 0.0
    kinds = []
    for count, word in re.findall(r"(\d)_?(yllw|split|gray)", name):
        kinds += [word] * int(count)
    for i, kind in enumerate(kinds[:5]):
        left = YELLOW if kind in ("yllw", "split") else GRAY
        right = YELLOW if kind == "yllw" else GRAY
        star(c, i * 17, left, right)


MASKS = {
    "filemask_exclusive": lambda c: (c.rect(1, 9, 7, 15, RED), c.rect(2.5, 10.5, 5.5, 13.5, PAPER)),
    "filemask_shared": lambda c: (c.ring(3.5, 4, 2.6, 1.1, BLUE), c.ring(6, 4, 2.6, 1.1, BLUE)),
    "filemask_othercheckout": lambda c: c.disc(12.5, 3.5, 3, (0.95, 0.55, 0.1, 1.0)),
    "filemask_otherothercheckout": lambda c: c.disc(10, 3.5, 2.2, (0.75, 0.35, 0.05, 1.0)),
    "filemask_mycheckout": lambda c: (c.disc(12.5, 3.5, 3, GREEN), c.line(11, 3.5, 12.3, 5, 1, PAPER),
                                      c.line(12.3, 5, 14.2, 2, 1, PAPER)),
    "filemask_pendingchangelist": lambda c: (c.rect(9, 9, 15, 15, (0.55, 0.25, 0.8, 1.0)),
                                             c.rect(10, 11, 14, 12, PAPER), c.rect(10, 13, 14, 14, PAPER)),
}

def small_page(c, col):
    # a page pushed to the upper left, leaving room for the command's sign
    c.poly([(1, 1), (7, 1), (10, 4), (10, 13), (1, 13)], INK)
    c.poly([(2, 2), (6.5, 2), (9, 4.5), (9, 12), (2, 12)], PAPER)
    c.poly([(6.5, 2), (9, 4.5), (6.5, 4.5)], col)
    for y in (6, 8, 10):
        c.rect(3, y, 8, y + 1, col)


def clock_sign(c):
    c.disc(11, 11, 4.6, PAPER)
    c.ring(11, 11, 4.6, 1.2, INK)
    c.line(11, 11, 11, 8, 1.1, INK)
    c.line(11, 11, 13.2, 12, 1.1, INK)


def graph_sign(c, col):
    c.line(3, 13, 8, 7, 1.3, INK)
    c.line(8, 7, 13, 11, 1.3, INK)
    c.line(8, 7, 12, 3, 1.3, INK)
    for x, y in ((3, 13), (8, 7), (13, 11), (12, 3)):
        c.disc(x, y, 2.1, col)
        c.ring(x, y, 2.1, 0.7, INK)


def two_pages(c, col):
    for ox, fill in ((0, PAPER), (5, PAPER)):
        c.rect(1 + ox, 2 + ox * 0.4, 10 + ox, 14, INK)
        c.rect(2 + ox, 3 + ox * 0.4, 9 + ox, 13, fill)
    c.rect(3, 6, 8, 7, RED)
    c.rect(8, 9, 13, 10, GREEN)
    c.rect(8, 11, 13, 12, col)


def pencil_sign(c, col):
    c.line(7, 14, 14.5, 6.5, 3.2, INK)
    c.line(7.6, 13.4, 14, 7, 2.0, YELLOW)
    c.poly([(5.2, 15.6), (6.4, 12.6), (8.4, 14.6)], INK)


def eye_sign(c, col):
    c.shape(lambda u, v: ((u - 8) / 7.5) ** 2 + ((v - 8) / 4.2) ** 2 <= 1, INK)
    c.shape(lambda u, v: ((u - 8) / 6.4) ** 2 + ((v - 8) / 3.2) ** 2 <= 1, PAPER)
    c.disc(8, 8, 2.8, col)
    c.disc(8, 8, 1.2, INK)


def folder_with_page(c, col):
    folder(c, col)
    c.rect(6, 1, 12, 9, INK)
    c.rect(7, 2, 11, 8, PAPER)


def cursor_sign(c):
    c.rect(11, 6, 12, 15, INK)
    c.rect(9.5, 5.5, 13.5, 6.5, INK)
    c.rect(9.5, 14.5, 13.5, 15.5, INK)


def link_sign(c, col, broken=False):
    c.ring(9, 11, 3, 1.3, col)
    c.ring(13, 11, 3, 1.3, col)
    if broken:
        c.line(8.5, 15.5, 14.5, 6.5, 1.6, RED)


def info_sign(c):
    c.disc(8, 8, 7, BLUE)
    c.disc(8, 4.5, 1.3, PAPER)
    c.rect(7, 6.8, 9, 12.5, PAPER)


# Commands of the menus and toolbar that would otherwise share the plain page:
# each gets a sign of its own, so they tell apart even greyed out.
COMMANDS = {
    "history": lambda c, col: (small_page(c, col), clock_sign(c)),
    "graphicalrevisionhistory": graph_sign,
    "differences": two_pages,
    "annotate": lambda c, col: (small_page(c, col), pencil_sign(c, col)),
    "viewfile": eye_sign,
    "editfile": lambda c, col: (page(c, col), pencil_sign(c, col)),
    "openlocalfile": folder_with_page,
    "rename": lambda c, col: (small_page(c, col), cursor_sign(c)),
    "move_files": lambda c, col: (small_page(c, col), arrow_small(c, col)),
    "share": lambda c, col: (small_page(c, col), link_sign(c, col)),
    "breakshare": lambda c, col: (small_page(c, col), link_sign(c, col, True)),
    "properties_mac": lambda c, col: info_sign(c),
}


def arrow_small(c, col):
    c.poly([(6, 10), (11, 10), (11, 7.5), (15.5, 11.5), (11, 15.5), (11, 13), (6, 13)], INK)
    c.poly([(7, 10.8), (11.8, 10.8), (11.8, 9.4), (14.3, 11.5), (11.8, 13.6), (11.8, 12.2), (7, 12.2)], col)


FAMILIES = [
    (("repo",), repo),
    (("branch", "mainline", "baseline", "snapshot", "workspace", "rebase", "promote", "merge",
      "healthy", "corrupted"), branch),
    (("folder", "drive"), folder),
    (("comment",), bubble),
    (("user", "security", "group", "retrieve"), person),
    (("find", "search", "zoom", "viewselect"), magnifier),
    (("lock", "password"), padlock),
    (("email",), envelope),
    (("www",), globe),
    (("main", "splash", "connect", "vudur", "about", "regutil", "help"), diamond),
    (("report", "history", "log", "list", "annotate", "changelist", "review", "template",
      "fields", "legend"), lines_on_page),
    (("file", "diff", "view", "copy", "paste", "cut", "print", "save", "edit", "share",
      "shelf", "checkin", "checkout", "get", "duplicate", "defect", "requirement", "testcase"), page),
]


def draw(name, w, h):
    c = Canvas(w, h)
    col = hue_colour(name)
    low = name.lower()
    if name in MASKS:
        MASKS[name](c)
        return c
    if stem(name) in COMMANDS:
        COMMANDS[stem(name)](c, col)
        return c
    if re.match(r"\d", name) or name.startswith("5_"):
        draw_stars(name, c)
        return c
    if stem(name) == "moxsplashscreen":
        splash(c, col)
        return c
    if w > 64 or h > 64 or w < 8 or h < 8:
        # pictures and strips: a shaded band with a border and the motif
        for y in range(h):
            for x in range(w):
                k = y / max(1, h - 1)
                c.blend(x, y, (col[0] * (1 - 0.4 * k), col[1] * (1 - 0.4 * k), col[2] * (1 - 0.2 * k), 1.0))
        if w >= 8 and h >= 8:
            t = max(1, min(w, h) // 40)
            for y in range(h):
                for x in range(w):
                    if x < t or y < t or x >= w - t or y >= h - t:
                        c.blend(x, y, INK)
            c.s = min(w, h) / 32.0
            c.ox, c.oy = (w - 16 * c.s) / 2, (h - 16 * c.s) / 2
            (diamond if "report" not in low else lines_on_page)(c, PAPER if "report" not in low else col)
        return c
    if "arrow" in low or "next" in low or "previous" in low or "redo" in low or "undo" in low or "goto" in low:
        arrow(c, col, "left" in low or "previous" in low or "undo" in low)
        return c
    if "sort" in low or "progdisc" in low or "tab" in low:
        down = "descend" in low or "expanded" in low or "bottom" in low
        c.poly([(2, 12), (14, 12), (8, 4)] if not down else [(2, 4), (14, 4), (8, 12)], col)
        return c
    for words, motif in FAMILIES:
        if any(wd in low for wd in words):
            motif(c, col)
            break
    else:
        tile(c, col)
    if any(wd in low for wd in ("delete", "remove", "destroy", "clear", "void", "error", "disconnect")):
        cross(c, RED, 8, 8, 15, 15, 1.8)
    elif any(wd in low for wd in ("add", "create", "new")):
        plus(c, GREEN, 12, 12, 3.5, 1.8)
    elif any(wd in low for wd in ("check", "ok", "complete", "running")):
        check_mark_small(c)
    if any(wd in low for wd in ("frozen", "freeze", "cloak", "inactive", "excluded", "hidden")):
        c.disc(12.5, 3.5, 2.5, (0.5, 0.8, 1.0, 1.0) if "fr" in low else GRAY)
    return c


def check_mark_small(c):
    c.line(9, 12, 11, 14, 1.6, GREEN)
    c.line(11, 14, 15, 9, 1.6, GREEN)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def main():
    source = open(os.path.join(DIALOGS, "MOXIconSet.cpp"), encoding="utf-8").read()
    names = sorted(set(re.findall(r'":/([^"]+)"', source)))
    bad = False
    for name in names:
        path = os.path.join(HERE, name + ".png")
        want = size_of(name)
        if os.path.exists(path):
            if png_size(path) != want:
                print("%s.png is %dx%d, wants %dx%d" % ((name,) + png_size(path) + want), file=sys.stderr)
                bad = True
            continue
        with open(path, "wb") as f:
            f.write(draw(name, *want).png())

    def qrc(path, prefix, skip):
        with open(path, "w") as f:
            f.write('<!DOCTYPE RCC><RCC version="1.0">\n<qresource prefix="/">\n')
            for name in names:
                if name not in skip:
                    f.write('  <file alias="%s">%s%s.png</file>\n' % (name, prefix, name))
            f.write("</qresource>\n</RCC>\n")
    qrc(os.path.join(DIALOGS, "moxresources.qrc"), "resources/", set())
    rel = os.path.relpath(HERE, TEST_DIR) + "/"
    qrc(os.path.join(TEST_DIR, "iconset_test.qrc"), rel, TEST_MISSING)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
