#!/usr/bin/env python3
"""Writes the golden images of the drawing tests (tests/platform/gdiplus).

Each image is computed from the geometry alone, the way GDI+ rasterises it:
pixel (i, j) is centred on the integer point (i, j) and covers
[i - 0.5, i + 0.5] x [j - 0.5, j + 0.5]; anti-aliased drawing gives every pixel
the fraction of that square the shape covers (sampled 16 x 16 here); aliased
drawing fills the pixels whose centre lies inside (left/top edges inclusive).
Pixels are written as straight RGBA; the tests compare them premultiplied.

Run it from this folder: python3 make_goldens.py
"""
import math
import struct
import zlib

N = 16  # samples per pixel side


def write_png(name, width, height, pixels):
    """pixels: list of rows of (r, g, b, a) straight colour."""
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(name, "wb") as f:
        f.write(png)


def coverage(inside, i, j):
    hits = 0
    for sy in range(N):
        for sx in range(N):
            if inside(i - 0.5 + (sx + 0.5) / N, j - 0.5 + (sy + 0.5) / N):
                hits += 1
    return hits / (N * N)


def over(top, bottom):
    """Premultiplied (r, g, b, a) floats 0..1: top over bottom."""
    return tuple(t + b * (1 - top[3]) for t, b in zip(top, bottom))


def premul(colour, cov):
    r, g, b, a = colour
    return (r / 255 * a / 255 * cov, g / 255 * a / 255 * cov, b / 255 * a / 255 * cov, a / 255 * cov)


def to_straight(p):
    r, g, b, a = p
    if a <= 0:
        return (0, 0, 0, 0)
    return (round(r / a * 255), round(g / a * 255), round(b / a * 255), round(a * 255))


def render(width, height, layers, background=(0, 0, 0, 0)):
    """layers: list of (colour, inside(x, y)) drawn in order (source over)."""
    rows = []
    for j in range(height):
        row = []
        for i in range(width):
            p = premul(background, 1.0)
            for colour, inside in layers:
                cov = coverage(inside, i, j)
                if cov > 0:
                    p = over(premul(colour, cov), p)
            row.append(to_straight(p))
        rows.append(row)
    return rows


BLACK = (0, 0, 0, 255)
BLUE = (51, 102, 204, 255)


# GdipFillRectangle(2, 2, 20, 20), smoothing none, on 24 x 24: exactly the 20 x 20
# pixels 2..21 (centres 2..21 lie in [2, 22)).
def fill_rect_aliased():
    rows = [[BLACK if 2 <= i < 22 and 2 <= j < 22 else (0, 0, 0, 0) for i in range(24)] for j in range(24)]
    write_png("fill_rect_aliased.png", 24, 24, rows)


# GdipFillRectangle(2, 2, 20, 20), anti-aliased, on 25 x 25: pixels 3..21 full,
# the edge pixels 2 and 22 half covered, the corners a quarter.
def fill_rect_antialiased():
    inside = lambda x, y: 2 <= x <= 22 and 2 <= y <= 22
    write_png("fill_rect_aa.png", 25, 25, render(25, 25, [(BLACK, inside)]))


# GdipDrawLine(2, 10, 22, 10) with a 1-pixel pen, anti-aliased, on 25 x 20: the
# pen covers y 9.5..10.5, exactly row 10; flat caps end at x = 2 and x = 22, so
# pixels 2 and 22 are half covered.
def line_antialiased():
    inside = lambda x, y: 2 <= x <= 22 and 9.5 <= y <= 10.5
    write_png("line_aa.png", 25, 20, render(25, 20, [(BLACK, inside)]))


# The kit's rounded rectangle on (2, 2, 28, 20) with corner size 7: four arcs in
# 7 x 7 boxes at (2, 2), (22, 2), (22, 14), (2, 14), so the shape spans x 2..29,
# y 2..21 with corner radius 3.5. Filled blue, then outlined with a 1-pixel black
# pen, anti-aliased, on 32 x 24.
def round_rect():
    x0, y0, x1, y1, rr = 2.0, 2.0, 29.0, 21.0, 3.5

    def sdf(x, y):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        hx, hy = (x1 - x0) / 2 - rr, (y1 - y0) / 2 - rr
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - rr

    layers = [(BLUE, lambda x, y: sdf(x, y) <= 0), (BLACK, lambda x, y: abs(sdf(x, y)) <= 0.5)]
    write_png("round_rect.png", 32, 24, render(32, 24, layers))


# GdipDrawArc(4, 4, 24, 24, 180, 90) with a 1-pixel pen, anti-aliased, on 20 x 20:
# the quarter circle of radius 12 around (16, 16) from 9 o'clock clockwise to 12
# o'clock (GDI+ angles run clockwise from +x with y down); flat caps are radial.
def arc():
    def inside(x, y):
        dx, dy = x - 16, y - 16
        angle = math.degrees(math.atan2(dy, dx)) % 360  # clockwise on screen
        return abs(math.hypot(dx, dy) - 12) <= 0.5 and 180 <= angle <= 270

    write_png("arc.png", 20, 20, render(20, 20, [(BLACK, inside)]))


# A 4 x 4 opaque picture (red, green, blue, grey rows) drawn 1:1 at (3, 3) onto
# an opaque white 10 x 10 image with an alpha-only colour matrix of 0.5: each
# pixel is half picture, half white, and no pixel moves or blurs.
def image_alpha():
    picture = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (128, 128, 128)]
    rows = []
    for j in range(10):
        row = []
        for i in range(10):
            if 3 <= i < 7 and 3 <= j < 7:
                r, g, b = picture[j - 3]
                row.append((round((r + 255) / 2), round((g + 255) / 2), round((b + 255) / 2), 255))
            else:
                row.append((255, 255, 255, 255))
        rows.append(row)
    write_png("image_alpha.png", 10, 10, rows)


if __name__ == "__main__":
    fill_rect_aliased()
    fill_rect_antialiased()
    line_antialiased()
    round_rect()
    arc()
    image_alpha()
