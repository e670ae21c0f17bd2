#!/usr/bin/env python3
"""Draws the guided tour's three short clips (linking a game account, buying coins, a dispute) as
flat shapes over the app's background colour and encodes them with GStreamer into assets/videos/.

Needs gst-launch-1.0 (Debian: gstreamer1.0-tools) with the base and good plug-ins.
Usage: tools/videos/make_tour.py [OUTPUT_FOLDER]
"""
import math
import subprocess
import sys

WIDTH, HEIGHT, FPS, SECONDS = 480, 270, 12, 5
FRAMES = FPS * SECONDS
BASE = (0x09, 0x04, 0x1B)
PANEL = (0x16, 0x17, 0x21)
GREEN = (0x55, 0xFB, 0x24)
PURPLE = (0x62, 0x00, 0xC3)
VIOLET = (0x8A, 0x38, 0xF5)
GOLD = (0xF9, 0xD5, 0x1F)
GOLD_DARK = (0xA5, 0x7F, 0x00)
MINT = (0xD4, 0xFF, 0xC7)
WHITE = (0xFF, 0xFF, 0xFF)


def background():
    # A soft purple glow in the upper middle, drawn once.
    out = bytearray(WIDTH * HEIGHT * 3)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            d = ((x - WIDTH / 2) / 260) ** 2 + ((y - 60) / 150) ** 2
            w = 0.35 * math.exp(-d * 3)
            i = 3 * (y * WIDTH + x)
            for c in range(3):
                out[i + c] = int(BASE[c] + (PURPLE[c] - BASE[c]) * w)
    return out


class Canvas:
    def __init__(self, pixels):
        self.p = pixels

    def blend(self, x, y, colour, alpha):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT and alpha > 0:
            i = 3 * (y * WIDTH + x)
            a = min(alpha, 1.0)
            for c in range(3):
                self.p[i + c] = int(self.p[i + c] + (colour[c] - self.p[i + c]) * a)

    def rect(self, x0, y0, x1, y1, colour, alpha=1.0, radius=0):
        for y in range(max(0, int(y0)), min(HEIGHT, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(WIDTH, int(math.ceil(x1)))):
                if radius:
                    cx = min(max(x + 0.5, x0 + radius), x1 - radius)
                    cy = min(max(y + 0.5, y0 + radius), y1 - radius)
                    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) - radius
                    if d > 0.5:
                        continue
                    self.blend(x, y, colour, alpha * min(1.0, 0.5 - d))
                else:
                    self.blend(x, y, colour, alpha)

    def circle(self, cx, cy, r, colour, alpha=1.0):
        for y in range(max(0, int(cy - r - 1)), min(HEIGHT, int(cy + r + 2))):
            for x in range(max(0, int(cx - r - 1)), min(WIDTH, int(cx + r + 2))):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r
                if d < 0.5:
                    self.blend(x, y, colour, alpha * min(1.0, 0.5 - d))

    def ring(self, cx, cy, r, width, colour, alpha=1.0):
        for y in range(max(0, int(cy - r - width)), min(HEIGHT, int(cy + r + width + 1))):
            for x in range(max(0, int(cx - r - width)), min(WIDTH, int(cx + r + width + 1))):
                d = abs(math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r) - width / 2
                if d < 0.5:
                    self.blend(x, y, colour, alpha * min(1.0, 0.5 - d))

    def line(self, x0, y0, x1, y1, width, colour, alpha=1.0):
        length = math.hypot(x1 - x0, y1 - y0) or 1
        for y in range(max(0, int(min(y0, y1) - width)), min(HEIGHT, int(max(y0, y1) + width + 1))):
            for x in range(max(0, int(min(x0, x1) - width)), min(WIDTH, int(max(x0, x1) + width + 1))):
                px, py = x + 0.5 - x0, y + 0.5 - y0
                t = max(0.0, min(1.0, (px * (x1 - x0) + py * (y1 - y0)) / (length * length)))
                d = math.hypot(px - t * (x1 - x0), py - t * (y1 - y0)) - width / 2
                if d < 0.5:
                    self.blend(x, y, colour, alpha * min(1.0, 0.5 - d))

    def tick(self, cx, cy, size, colour, alpha=1.0):
        self.line(cx - size * 0.5, cy, cx - size * 0.1, cy + size * 0.4, size * 0.18, colour, alpha)
        self.line(cx - size * 0.1, cy + size * 0.4, cx + size * 0.6, cy - size * 0.4, size * 0.18, colour, alpha)


def ease(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def link_account(canvas, t):
    # The app's card on the left, the game account's on the right; a chain grows between them and
    # a tick closes the link.
    canvas.rect(40, 75, 170, 195, PANEL, radius=18)
    canvas.ring(105, 120, 26, 5, VIOLET)
    canvas.rect(70, 160, 140, 170, VIOLET, 0.8, radius=5)
    canvas.rect(310, 75, 440, 195, PANEL, radius=18)
    canvas.circle(375, 120, 26, GREEN, 0.9)
    canvas.rect(340, 160, 410, 170, GREEN, 0.8, radius=5)
    grown = ease(t / 0.6)
    links = 7
    for i in range(links):
        if i / links < grown:
            x = 185 + i * 18.5
            canvas.ring(x, 135, 8, 4, MINT if i % 2 else GREEN)
    done = ease((t - 0.65) / 0.2)
    if done > 0:
        canvas.circle(240, 225, 22 * done, GREEN)
        canvas.tick(240, 225, 24 * done, BASE)


def buy_coins(canvas, t):
    # Coins drop one after another onto a growing stack beside a price tag.
    canvas.rect(300, 60, 440, 210, PANEL, radius=18)
    canvas.rect(320, 90, 420, 104, MINT, 0.8, radius=7)
    canvas.rect(320, 120, 390, 130, MINT, 0.4, radius=5)
    canvas.rect(320, 160, 420, 190, GREEN, radius=10)
    coins = 8
    for i in range(coins):
        start = i / (coins + 2)
        fall = ease((t - start) / 0.18)
        if fall <= 0:
            continue
        top = 225 - i * 14
        y = -20 + (top + 20) * fall
        canvas.rect(110, y - 6, 210, y + 6, GOLD_DARK, radius=6)
        canvas.rect(110, y - 10, 210, y + 2, GOLD, radius=6)
    glow = ease((t - 0.85) / 0.15)
    if glow > 0:
        canvas.ring(160, 120, 70, 4, GOLD, glow * 0.8)


def dispute(canvas, t):
    # Two players' scores climb side by side; the green one ends ahead and lights up.
    floor = 225
    canvas.rect(60, floor, 420, floor + 4, MINT, 0.5)
    left = 40 + 140 * ease(t / 0.8) + 6 * math.sin(t * 19)
    right = 40 + 105 * ease(t / 0.7) + 6 * math.sin(t * 23 + 1)
    canvas.rect(130, floor - left, 200, floor, GREEN, radius=8)
    canvas.rect(280, floor - right, 350, floor, PURPLE, radius=8)
    canvas.circle(165, floor - left - 22, 14, GREEN)
    canvas.circle(315, floor - right - 22, 14, VIOLET)
    # A "V" between them, for versus.
    canvas.line(228, 120, 240, 150, 5, WHITE)
    canvas.line(252, 120, 240, 150, 5, WHITE)
    win = ease((t - 0.85) / 0.15)
    if win > 0:
        canvas.ring(165, floor - left - 22, 22, 4, GOLD, win)
        canvas.tick(165, floor - left - 22, 14, BASE, win)


CLIPS = [
    ("1_vinculo_da_conta.mp4", link_account),
    ("2_comprando_moedas.mp4", buy_coins),
    ("3_disputa.mp4", dispute),
]


def encode(path, draw, base):
    pipeline = [
        "gst-launch-1.0", "-q", "fdsrc", "fd=0", "!",
        "rawvideoparse", f"width={WIDTH}", f"height={HEIGHT}", "format=rgb", f"framerate={FPS}/1", "!",
        "videoconvert", "!", "video/x-raw,format=I420", "!",
        "vp8enc", "end-usage=cq", "cq-level=8", "max-quantizer=20", "target-bitrate=300000", "keyframe-max-dist=30", "deadline=0", "!",
        # The same QuickTime container as the background video: the player reads it by its
        # content, whatever the file's name says.
        "qtmux", "!", "filesink", f"location={path}",
    ]
    encoder = subprocess.Popen(pipeline, stdin=subprocess.PIPE)
    for index in range(FRAMES):
        canvas = Canvas(bytearray(base))
        draw(canvas, index / (FRAMES - 1))
        encoder.stdin.write(bytes(canvas.p))
    encoder.stdin.close()
    return encoder.wait()


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "assets/videos"
    base = background()
    for name, draw in CLIPS:
        if encode(f"{folder}/{name}", draw, base) != 0:
            sys.exit(1)


if __name__ == "__main__":
    main()
