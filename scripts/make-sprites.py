#!/usr/bin/env python3
"""Draws the interface's small sprites (flags, stars, stage-bar pieces) into content/sprites.

Run it again after changing a drawing; the PNGs are committed, so the build needs nothing.
"""
import math
import struct
import sys
import zlib
from pathlib import Path


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)) + (255,)


W, H = 96, 64


def stripes(colours, vertical):
    def pixel(x, y):
        at = x * len(colours) // W if vertical else y * len(colours) // H
        return rgb(colours[at])
    return pixel


def nordic_cross(field, cross):
    def pixel(x, y):
        on = (30 <= x < 42) or (26 <= y < 38)
        return rgb(cross if on else field)
    return pixel


def disc(field, dot):
    def pixel(x, y):
        return rgb(dot if (x - W / 2) ** 2 + (y - H / 2) ** 2 <= 19 ** 2 else field)
    return pixel


FLAGS = {
    "FlagFrance": stripes(["#0055A4", "#FFFFFF", "#EF4135"], vertical=True),
    "FlagItaly": stripes(["#009246", "#FFFFFF", "#CE2B37"], vertical=True),
    "FlagIreland": stripes(["#169B62", "#FFFFFF", "#FF883E"], vertical=True),
    "FlagGermany": stripes(["#000000", "#DD0000", "#FFCE00"], vertical=False),
    "FlagNetherlands": stripes(["#AE1C28", "#FFFFFF", "#21468B"], vertical=False),
    "FlagPoland": stripes(["#FFFFFF", "#DC143C"], vertical=False),
    "FlagSweden": nordic_cross("#006AA7", "#FECC00"),
    "FlagDenmark": nordic_cross("#C8102E", "#FFFFFF"),
    "FlagJapan": disc("#FFFFFF", "#BC002D"),
}


def star(fill, edge):
    size = 64

    def inside(px, py):
        # A five-pointed star: the point's angle picks the outline's radius there.
        dx, dy = px - size / 2, size / 2 - py
        r = math.hypot(dx, dy)
        a = (math.atan2(dx, dy) % (2 * math.pi / 5)) - math.pi / 5
        outer, inner = 30.0, 12.5
        t = abs(a) / (math.pi / 5)
        limit = inner + (outer - inner) * t ** 1.6
        return r <= limit

    def pixel(x, y):
        samples = [(x + (i + 0.5) / 3, y + (j + 0.5) / 3) for i in range(3) for j in range(3)]
        cover = sum(inside(px, py) for px, py in samples) / len(samples)
        core = sum(inside(size / 2 + (px - size / 2) * 1.12, size / 2 + (py - size / 2) * 1.12)
                   for px, py in samples) / len(samples)
        colour = fill if core > 0.5 else edge
        return colour[:3] + (int(255 * cover),)

    return size, pixel


def bar_piece(colour):
    w, h = 40, 16

    def pixel(x, y):
        # Rounded ends, 8 pixels of radius.
        cx = min(max(x + 0.5, 8), w - 8)
        d = math.hypot(x + 0.5 - cx, y + 0.5 - h / 2)
        alpha = max(0.0, min(1.0, 8.5 - d))
        return colour[:3] + (int(255 * alpha),)

    return w, h, pixel


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "content/sprites"
    out.mkdir(parents=True, exist_ok=True)
    for name, pixel in FLAGS.items():
        write_png(out / f"{name}.png", W, H, pixel)
    for name, (fill, edge) in {"StarFilled": ("#FFC93C", "#C98A00"), "StarEmpty": ("#5A5F73", "#3A3D4A")}.items():
        size, pixel = star(rgb(fill), rgb(edge))
        write_png(out / f"{name}.png", size, size, pixel)
    for name, colour in {"StageFilled": "#FFC93C", "StageEmpty": "#4A4E5E"}.items():
        w, h, pixel = bar_piece(rgb(colour))
        write_png(out / f"{name}.png", w, h, pixel)


if __name__ == "__main__":
    main()
