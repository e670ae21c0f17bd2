#!/usr/bin/env python3
"""Draws the update screen's picture (assets/images/download-image.png): a download arrow over a
tray inside a cut-corner frame, a progress bar under it and a few diamonds, on a purple glow, in
the app's colours, with a transparent background. Pure Python: shapes are signed distance fields,
anti-aliased by their distance.

Usage: tools/images/make_download_image.py [OUTPUT]
"""
import math
import pathlib
import struct
import sys
import zlib

WIDTH, HEIGHT = 720, 708
GREEN = (0x55, 0xFB, 0x24)
DARK_GREEN = (0x2B, 0xB0, 0x12)
PURPLE = (0x62, 0x00, 0xC3)
VIOLET = (0x8A, 0x38, 0xF5)
NIGHT = (0x09, 0x04, 0x1B)
DEEP = (0x19, 0x07, 0x38)
PINK = (0xF7, 0x6E, 0xE1)
WHITE = (0xFF, 0xFF, 0xFF)


def octagon(x0, y0, x1, y1, cut):
    return [(x0 + cut, y0), (x1 - cut, y0), (x1, y0 + cut), (x1, y1 - cut),
            (x1 - cut, y1), (x0 + cut, y1), (x0, y1 - cut), (x0, y0 + cut)]


def edges_of(points):
    """Outward unit normals and offsets of a clockwise (in screen space) convex polygon."""
    edges = []
    for i, (ax, ay) in enumerate(points):
        bx, by = points[(i + 1) % len(points)]
        dx, dy = bx - ax, by - ay
        length = math.hypot(dx, dy)
        nx, ny = dy / length, -dx / length
        edges.append((nx, ny, nx * ax + ny * ay))
    return edges


def convex(edges, x, y):
    return max(nx * x + ny * y - c for nx, ny, c in edges)


def segment(x, y, ax, ay, bx, by, radius):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) - radius


def rect(x, y, x0, y0, x1, y1):
    return max(x0 - x, x - x1, y0 - y, y - y1)


def coverage(distance):
    return max(0.0, min(1.0, 0.5 - distance))


FRAME = edges_of(octagon(150, 96, 650, 556, 64))
INNER = edges_of(octagon(172, 118, 628, 534, 52))
HEAD = edges_of([(292, 318), (508, 318), (400, 432)])
TRAY = [(262, 388, 262, 470), (262, 470, 538, 470), (538, 470, 538, 388)]
DIAMONDS = [(96, 150, 14, GREEN, 0.9), (676, 220, 10, PINK, 0.85), (612, 640, 12, WHITE, 0.6),
            (118, 520, 9, VIOLET, 0.9), (690, 470, 7, GREEN, 0.7), (210, 650, 6, PINK, 0.7)]
PROGRESS = 0.68


def over(pixel, colour, alpha):
    """Source-over onto a premultiplied pixel."""
    if alpha <= 0:
        return pixel
    r, g, b, a = pixel
    keep = 1 - alpha
    return (colour[0] * alpha + r * keep, colour[1] * alpha + g * keep, colour[2] * alpha + b * keep,
            alpha + a * keep)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(x, y):
    pixel = (0.0, 0.0, 0.0, 0.0)
    # Glows.
    # The wide glow fades out before the picture's edges, so no edge shows on the page.
    r2 = (x - 400) ** 2 + (y - 330) ** 2
    window = max(0.0, 1 - r2 / 340 ** 2) ** 2
    g = math.exp(-r2 / (2 * 230 ** 2)) * window
    pixel = over(pixel, PURPLE, 0.62 * g)
    g = math.exp(-((x - 400) ** 2 + (y - 360) ** 2) / (2 * 90 ** 2))
    pixel = over(pixel, GREEN, 0.16 * g)

    # Frame: dark glass with a green edge and a faint inner line.
    d = convex(FRAME, x, y)
    pixel = over(pixel, NIGHT, 0.72 * coverage(d))
    pixel = over(pixel, GREEN, coverage(abs(d) - 1.5))
    pixel = over(pixel, GREEN, 0.25 * max(0.0, 1 - abs(d) / 14) * (1 if d > 0 else 0))
    pixel = over(pixel, WHITE, 0.14 * coverage(abs(convex(INNER, x, y)) - 0.6))

    # Arrow and tray, lit from above.
    arrow = min(rect(x, y, 370, 150, 430, 330), convex(HEAD, x, y))
    tray = min(segment(x, y, *s, 9) for s in TRAY)
    shape = min(arrow, tray)
    if shape < 1:
        colour = mix(GREEN, DARK_GREEN, max(0.0, min(1.0, (y - 150) / 330)))
        pixel = over(pixel, colour, coverage(shape))

    # Progress bar.
    track = rect(x, y, 220, 596, 580, 612)
    pixel = over(pixel, DEEP, coverage(track))
    pixel = over(pixel, GREEN, coverage(rect(x, y, 220, 596, 220 + 360 * PROGRESS, 612)))
    pixel = over(pixel, WHITE, 0.35 * coverage(abs(track) - 0.5))

    for cx, cy, size, colour, alpha in DIAMONDS:
        pixel = over(pixel, colour, alpha * coverage(abs(x - cx) + abs(y - cy) - size))
    return pixel


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    root = pathlib.Path(__file__).resolve().parent.parent.parent
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "assets" / "images" / "download-image.png"
    rows = []
    for y in range(HEIGHT):
        row = bytearray()
        for x in range(WIDTH):
            r, g, b, a = shade(x + 0.5, y + 0.5)
            if a <= 0.002:
                row += b"\x00\x00\x00\x00"
                continue
            row += bytes((min(255, int(r / a + 0.5)), min(255, int(g / a + 0.5)), min(255, int(b / a + 0.5)),
                          min(255, int(a * 255 + 0.5))))
        rows.append(bytes(row))
    out.write_bytes(png(WIDTH, HEIGHT, rows))
    print(out)


if __name__ == "__main__":
    main()
