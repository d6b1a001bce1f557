#!/usr/bin/env python3
"""Draws the sample stage's small pictures into content/bundles/stage (standard library only).

Run it again after changing a shape; the PNGs it writes are committed.
"""

import math
import struct
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "content" / "bundles" / "stage"


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(v))) for v in pixel(x + 0.5, y + 0.5)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
           chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))
    path.write_bytes(png)


def coverage(distance_inside):
    """Alpha for a pixel whose centre lies `distance_inside` pixels inside an edge."""
    return max(0.0, min(1.0, distance_inside + 0.5))


def disc(size, inner, outer, rim=2.0):
    r = size / 2

    def pixel(x, y):
        d = math.hypot(x - r, y - r)
        a = coverage(r - 0.5 - d)
        t = d / r
        c = [round(inner[i] * (1 - t) + outer[i] * t) for i in range(3)]
        if d > r - 0.5 - rim:
            c = [round(v * 0.6) for v in c]
        return (*c, round(255 * a))

    return pixel


def star(size, fill):
    r = size / 2
    points = []
    for i in range(10):
        radius = r - 1 if i % 2 == 0 else (r - 1) * 0.45
        angle = math.pi / 2 + i * math.pi / 5
        points.append((r + radius * math.cos(angle), r - radius * math.sin(angle)))

    def inside(x, y):
        hit = False
        for i in range(len(points)):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % len(points)]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit

    def pixel(x, y):
        # Four samples per pixel smooth the edges.
        hits = sum(inside(x + dx, y + dy) for dx in (-0.25, 0.25) for dy in (-0.25, 0.25))
        return (*fill, round(255 * hits / 4))

    return pixel


def cannon(width, height):
    """A barrel pointing up (the object's up direction) on a round base."""
    base_r = width / 2 - 1
    base_cy = height - base_r - 1
    barrel_w = width * 0.36

    def pixel(x, y):
        d = math.hypot(x - width / 2, y - base_cy)
        in_base = coverage(base_r - d)
        in_barrel = coverage(min(barrel_w / 2 - abs(x - width / 2), y - 2, base_cy - y + 4))
        if in_barrel > 0:
            shade = 1 - abs(x - width / 2) / barrel_w
            c = (round(70 + 90 * shade), round(80 + 95 * shade), round(96 + 100 * shade))
            return (*c, round(255 * in_barrel))
        if in_base > 0:
            shade = 1 - d / base_r * 0.5
            return (round(40 * shade), round(120 * shade), round(170 * shade), round(255 * in_base))
        return (0, 0, 0, 0)

    return pixel


def block(size):
    def pixel(x, y):
        edge = min(x, y, size - x, size - y)
        if edge < 4:
            return (90, 60, 140, 255)
        return (150, 110, 210, 255)

    return pixel


def brick(size):
    """A light block that the scripts tint by its kind."""
    def pixel(x, y):
        edge = min(x, y, size - x, size - y)
        if edge < 4:
            return (150, 150, 160, 255)
        return (245, 245, 250, 255)

    return pixel


def fish(width, height, body, belly, fin):
    """A fish facing left (towards negative x, as the fish component expects): its tail fin is
    the picture's right end, the part the curved image flaps."""
    cx, cy = width * 0.42, height / 2
    rx, ry = width * 0.38, height * 0.42
    tail_x = width * 0.72

    def pixel(x, y):
        d = math.hypot((x - cx) / rx, (y - cy) / ry)
        in_body = coverage((1 - d) * min(rx, ry))
        spread = (x - tail_x) / (width - tail_x) * height * 0.48
        in_tail = coverage(min(x - tail_x, width - 1 - x, spread - abs(y - cy))) if x > tail_x else 0
        eye = math.hypot(x - width * 0.2, y - height * 0.4)
        if in_body > 0:
            if eye < height * 0.09:
                return (20, 30, 40, 255)
            if eye < height * 0.15:
                return (250, 250, 250, 255)
            t = max(0.0, min(1.0, (y - cy) / ry * 0.5 + 0.5))
            c = [round(body[i] * (1 - t) + belly[i] * t) for i in range(3)]
            stripe = abs(x - width * 0.5) < width * 0.035
            if stripe:
                c = [round(v * 0.8) for v in c]
            return (*c, round(255 * max(in_body, in_tail)))
        if in_tail > 0:
            return (*fin, round(255 * in_tail))
        return (0, 0, 0, 0)

    return pixel


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    write_png(OUT / "ball.png", 32, 32, disc(32, (255, 240, 200), (255, 150, 40)))
    write_png(OUT / "ballOper.png", 32, 32, disc(32, (220, 255, 255), (40, 200, 255)))
    write_png(OUT / "coin.png", 32, 32, disc(32, (255, 245, 150), (230, 170, 20)))
    write_png(OUT / "star.png", 32, 32, star(32, (255, 220, 60)))
    write_png(OUT / "cannon.png", 64, 96, cannon(64, 96))
    write_png(OUT / "block.png", 32, 32, block(32))
    write_png(OUT / "brick.png", 32, 32, brick(32))
    write_png(OUT / "fish.png", 96, 48, fish(96, 48, (60, 150, 230), (200, 235, 255), (40, 110, 190)))


if __name__ == "__main__":
    main()
