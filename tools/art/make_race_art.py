#!/usr/bin/env python3
"""Draws the race scene's pictures into content/bundles/race (the committed PNGs came from here).

The ships and fish are light so that their sprite renderers' colours tint them; the ship's bow
points down the picture because the race track is turned half a turn on screen.
"""

import math
import os
import random
import struct
import sys
import zlib


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 0-255, top row first."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def canvas(width, height, fill=(0, 0, 0, 0)):
    return [[fill] * width for _ in range(height)]


def ship(width=48, height=112):
    """A hull with a pointed bow at the bottom, a cabin and a dark outline."""
    img = canvas(width, height)
    for y in range(height):
        # Half width of the hull at this row: full aft, narrowing to a point at the bow.
        t = y / (height - 1)
        half = (width / 2 - 2) * (1.0 if t < 0.62 else math.sqrt(max(0.0, (1 - t) / 0.38)))
        for x in range(width):
            d = abs(x + 0.5 - width / 2)
            if d <= half:
                edge = half - d < 2.5 or y < 3
                img[y][x] = (40, 40, 50, 255) if edge else (245, 245, 245, 255)
    # The cabin, a darker block aft of the middle.
    for y in range(20, 50):
        for x in range(14, width - 14):
            img[y][x] = (120, 125, 140, 255)
    return img


def fish(width=72, height=40):
    """A fish facing left: an oval body, a forked tail and an eye."""
    img = canvas(width, height)
    cx, cy, rx, ry = width * 0.42, height / 2, width * 0.36, height * 0.42
    for y in range(height):
        for x in range(width):
            px, py = x + 0.5, y + 0.5
            body = ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1
            tx = px - width * 0.74
            tail = 0 <= tx <= width * 0.24 and abs(py - cy) <= 4 + tx * 0.9
            if body or tail:
                img[y][x] = (250, 250, 250, 255)
    for y in range(height):
        for x in range(width):
            if (x + 0.5 - width * 0.2) ** 2 + (y + 0.5 - cy + 3) ** 2 <= 9:
                img[y][x] = (20, 20, 30, 255)
    return img


def sea(width=216, height=144, lanes=4):
    """A tile of deep water with wave marks and dashed lane markers, 24 pixels a world unit;
    tiles stack seamlessly (the dashes repeat every unit)."""
    rng = random.Random(8)
    img = canvas(width, height, (18, 70, 120, 255))
    for _ in range(40):
        wx, wy = rng.randrange(4, width - 12), rng.randrange(2, height - 4)
        for i in range(9):
            y = wy + (0 if 2 <= i <= 6 else 1)
            img[y][wx + i] = (70, 140, 190, 255)
    for lane in range(1, lanes):
        x0 = round(width * lane / lanes) - 1
        for y in range(height):
            if y % 24 < 12:
                for x in (x0, x0 + 1):
                    img[y][x] = (235, 235, 200, 255)
    return img


def finish(width=216, height=12):
    """A chequered finish line."""
    img = canvas(width, height)
    for y in range(height):
        for x in range(width):
            dark = (x // 6 + y // 6) % 2 == 0
            img[y][x] = (25, 25, 25, 255) if dark else (250, 250, 250, 255)
    return img


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "content", "bundles", "race")
    pictures = {"ship": ship(), "rankfish": fish(), "sea": sea(), "finish": finish()}
    for name, img in pictures.items():
        write_png(os.path.join(out, name + ".png"), len(img[0]), len(img), img)


if __name__ == "__main__":
    main()
