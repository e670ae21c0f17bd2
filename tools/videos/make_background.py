#!/usr/bin/env python3
"""Draws the sign-in screen's looping background (soft glows drifting over the app's background
colour) and encodes it with GStreamer into assets/videos/background.mov.

Needs gst-launch-1.0 (Debian: gstreamer1.0-tools) with the base and good plug-ins.
Usage: tools/videos/make_background.py [OUTPUT]
"""
import math
import subprocess
import sys

WIDTH, HEIGHT, FPS, SECONDS = 320, 180, 15, 6
FRAMES = FPS * SECONDS
BASE = (0x09, 0x04, 0x1B)

# Each glow: colour, strength, radius (px), centre path (cx, cy, rx, ry, turns, phase).
GLOWS = [
    ((0x62, 0x00, 0xC3), 0.85, 70, (110, 80, 50, 30, 1, 0.0)),
    ((0x55, 0xFB, 0x24), 0.22, 55, (220, 110, 60, 35, -1, 0.33)),
    ((0x8A, 0x38, 0xF5), 0.45, 90, (170, 40, 80, 25, 2, 0.66)),
]


def frame(index):
    t = index / FRAMES
    rows = []
    channels = [[0.0] * (WIDTH * HEIGHT) for _ in range(3)]
    for colour, strength, radius, (cx, cy, rx, ry, turns, phase) in GLOWS:
        angle = 2 * math.pi * (turns * t + phase)
        x0 = cx + rx * math.cos(angle)
        y0 = cy + ry * math.sin(angle)
        # A pulse that also closes its loop over the clip.
        pulse = 0.85 + 0.15 * math.sin(2 * math.pi * (t + phase))
        gx = [math.exp(-((x - x0) ** 2) / (radius * radius)) for x in range(WIDTH)]
        gy = [math.exp(-((y - y0) ** 2) / (radius * radius)) * strength * pulse for y in range(HEIGHT)]
        for c in range(3):
            target = colour[c] - BASE[c]
            channel = channels[c]
            for y in range(HEIGHT):
                weight = gy[y] * target
                if abs(weight) < 0.05:
                    continue
                row = y * WIDTH
                for x in range(WIDTH):
                    channel[row + x] += weight * gx[x]
    out = bytearray(WIDTH * HEIGHT * 3)
    for i in range(WIDTH * HEIGHT):
        for c in range(3):
            value = BASE[c] + channels[c][i]
            out[3 * i + c] = 0 if value < 0 else 255 if value > 255 else int(value)
    return bytes(out)


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "assets/videos/background.mov"
    pipeline = [
        "gst-launch-1.0", "-q", "fdsrc", "fd=0", "!",
        "rawvideoparse", f"width={WIDTH}", f"height={HEIGHT}", "format=rgb", f"framerate={FPS}/1", "!",
        "videoconvert", "!", "video/x-raw,format=I420", "!",
        "vp8enc", "end-usage=cq", "cq-level=6", "max-quantizer=16", "target-bitrate=400000", "keyframe-max-dist=30", "deadline=0", "!",
        "qtmux", "!", "filesink", f"location={output}",
    ]
    encoder = subprocess.Popen(pipeline, stdin=subprocess.PIPE)
    for index in range(FRAMES):
        encoder.stdin.write(frame(index))
    encoder.stdin.close()
    sys.exit(encoder.wait())


if __name__ == "__main__":
    main()
