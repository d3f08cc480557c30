#!/usr/bin/env python3
"""Draws the diagram control's banner images (run from this folder):
header_leftcorner.png (the title's left end), header_right.png (the title's
tile) and subheader.png (the banners' tile). Plain RGB PNGs, no libraries."""
import struct
import zlib


def write_png(name, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(name, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                  chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(int(round(p + (q - p) * t)) for p, q in zip(a, b))


TOP, BOTTOM = (46, 84, 132), (24, 50, 88)  # the title's slate blue, lighter at the top


def title(x, y):
    return mix(TOP, BOTTOM, y / 47)


def corner(x, y):
    base = title(x, y)
    # A lighter quarter ring in the top-left corner, fading out to the right.
    d = ((x + 6) ** 2 + (y + 6) ** 2) ** 0.5
    if 30 <= d <= 36:
        return mix(base, (120, 160, 205), 1 - x / 60)
    return base


def subheader(x, y):
    return mix((250, 251, 253), (226, 230, 237), y / 29)


write_png("header_leftcorner.png", 60, 48, corner)
write_png("header_right.png", 1, 48, title)
write_png("subheader.png", 1, 30, subheader)
