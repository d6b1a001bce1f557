#!/usr/bin/env python3
"""Paints the cannon's looks into content/resources/Texture from the stage's steel picture,
content/bundles/stage/cannon.png (the committed cannon_*.png came from here): the barrel and the
base keep their shading and outline and take the look's colours; the steel look is the picture
itself.
"""

import colorsys
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # the tools folder stays as committed
from make_race_art import write_png  # noqa: E402

# Look name: (barrel hue, saturation), (base hue, saturation); hues and saturations 0-1.
LOOKS = {
    "cannon_gold": ((0.13, 0.75), (0.08, 0.7)),
    "cannon_coral": ((0.02, 0.6), (0.97, 0.65)),
    "cannon_mint": ((0.42, 0.5), (0.47, 0.75)),
}


def read_png(path):
    """An 8-bit RGBA, non-interlaced PNG as rows of (r, g, b, a) tuples, top row first."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 6, 0):
                sys.exit(f"{path}: expected 8-bit RGBA without interlacing")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = prev[x]
            c = prev[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[i:i + 4]) for i in range(0, stride, 4)])
        prev = line
    return width, height, rows


def recolour(rows, barrel, base):
    """The barrel is grey (nearly no saturation), the base blue: each keeps its lightness."""
    out = []
    for row in rows:
        line = []
        for r, g, b, a in row:
            h, l, s = colorsys.rgb_to_hls(r / 255, g / 255, b / 255)
            hue, sat = barrel if s < 0.2 else base
            nr, ng, nb = colorsys.hls_to_rgb(hue, min(1.0, l * 1.15), sat)
            line.append((round(nr * 255), round(ng * 255), round(nb * 255), a))
        out.append(line)
    return out


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "content")
    width, height, rows = read_png(os.path.join(content, "bundles", "stage", "cannon.png"))
    folder = os.path.join(content, "resources", "Texture")
    write_png(os.path.join(folder, "cannon_steel.png"), width, height, rows)
    for name, (barrel, base) in LOOKS.items():
        write_png(os.path.join(folder, name + ".png"), width, height, recolour(rows, barrel, base))


if __name__ == "__main__":
    main()
