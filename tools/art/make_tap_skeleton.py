#!/usr/bin/env python3
"""Draws the race's tap hint, a pointing hand, as parts and writes its skeleton beside them in
content/bundles/race: taphand_*.png and TapHand.skel.json (the committed files came from here).

The hand stands upright with its index finger up; the skeleton's origin is the fingertip, the
point the hint taps. Bones: root (the tap point), arm (the sleeve), palm (the fist) and finger.
The finger is drawn twice from one picture: as a stiff region while the hand idles and as a mesh
weighted between palm and finger while it taps, so the knuckle bends smoothly. A ripple spreads
from the tap point at every press. Units are design pixels, y up.
"""

import json
import math
import os
import sys

sys.dont_write_bytecode = True  # the tools folder stays as committed
from make_race_art import write_png  # noqa: E402

SKIN = (255, 222, 186, 255)
SKIN_SHADE = (236, 190, 150, 255)
OUTLINE = (60, 40, 40, 255)
SLEEVE = (70, 130, 225, 255)
CUFF = (235, 240, 250, 255)
NAIL = (255, 240, 232, 255)

# Supersampling per pixel side: the parts' edges are smooth where they overlap the sea.
SAMPLES = 4


def rounded_box(px, py, x0, y0, x1, y1, r):
    """Signed distance from (px, py) to a box with rounded corners (negative inside)."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def paint(width, height, layers):
    """Rows of RGBA, top row first. `layers` are (distance(x, y), colour, outline width), drawn
    in order, each over the ones before; picture coordinates have y up from the bottom edge."""
    img = []
    for row in range(height):
        y_top = height - 1 - row
        line = []
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px = x + (sx + 0.5) / SAMPLES
                    py = y_top + (sy + 0.5) / SAMPLES
                    colour = None
                    for distance, fill, outline in layers:
                        d = distance(px, py)
                        if d < 0:
                            colour = OUTLINE if outline and d > -outline else fill
                    if colour:
                        a = colour[3] / 255.0
                        for i in range(3):
                            acc[i] += colour[i] * a
                        acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha <= 0:
                line.append((0, 0, 0, 0))
            else:
                line.append(tuple(round(acc[i] / acc[3]) for i in range(3)) +
                            (round(255 * alpha),))
        img.append(line)
    return img


def sleeve(width=64, height=44):
    return paint(width, height, [
        (lambda x, y: rounded_box(x, y, 1, 1, width - 1, height - 1, 8), SLEEVE, 3),
        (lambda x, y: rounded_box(x, y, 1, height - 13, width - 1, height - 1, 6), CUFF, 3),
    ])


def palm(width=80, height=64):
    """A fist seen from the back: three folded fingers' knuckles on top, the thumb on the
    left; the index finger rises from the gap at x = 32."""
    layers = [(lambda x, y: rounded_box(x, y, 6, 1, width - 4, 52, 14), SKIN, 3)]
    for cx in (44, 58, 70):
        layers.append((lambda x, y, cx=cx: circle(x, y, cx, 50, 9), SKIN, 3))
    layers.append((lambda x, y: rounded_box(x, y, 12, 8, width - 10, 22, 6), SKIN_SHADE, 0))
    layers.append((lambda x, y: rounded_box(x, y, 1, 14, 26, 40, 11), SKIN, 3))
    return paint(width, height, layers)


def finger(width=26, height=64):
    """The index finger pointing up, its nail near the tip."""
    return paint(width, height, [
        (lambda x, y: rounded_box(x, y, 2, -12, width - 2, height - 1, 11), SKIN, 3),
        (lambda x, y: rounded_box(x, y, 8, height - 20, width - 8, height - 7, 4), NAIL, 0),
    ])


def ripple(size=96):
    """A soft white ring."""
    c = size / 2
    img = []
    for y in range(size):
        line = []
        for x in range(size):
            r = math.hypot(x + 0.5 - c, y + 0.5 - c)
            a = max(0.0, 1 - abs(r - size * 0.4) / (size * 0.07))
            line.append((255, 255, 255, round(255 * a)) if a > 0 else (0, 0, 0, 0))
        img.append(line)
    return img


def sprite(name):
    return {"asset": name, "bundle": "race"}


# Where the parts sit, in the spaces of their bones. The arm and its children point up (the
# arm turns a quarter; its x axis is up, its y axis left); regions turn back a quarter so that
# their pictures stay upright.
ARM_AT = (8, -150)        # the wrist, in the root's space (the fingertip is the origin)
PALM_ALONG = 40           # from the wrist up the arm
FINGER_AT = (52, 8)       # the finger's base, in the palm's space (8 left of its middle)
FINGER_LENGTH = 56
FINGER_BELOW = 8          # how far the finger's picture reaches under the fist
FINGER_WIDTH, FINGER_HEIGHT = 26, 64
HOVER = 26                # how far the hand lifts off the tap point
PRESS_SCALE = 0.94        # the hand, pressed (it shrinks about the wrist, into the screen)
FINGER_PRESS_ANGLE = -8   # the finger, pressed: it bends at the knuckle ...
FINGER_PRESS_SCALE = 0.86  # ... and shortens, seen from above


def finger_mesh():
    """Four rows of two vertices up the finger, each row weighted between palm and finger:
    the base moves with the palm, the tip with the finger, the knuckle with both."""
    rows = [(-FINGER_BELOW, 1.0), (14, 0.7), (30, 0.2), (FINGER_LENGTH, 0.0)]
    vertices = []
    for along, on_palm in rows:
        v = (along + FINGER_BELOW) / FINGER_HEIGHT
        for u, across in ((0, FINGER_WIDTH // 2), (1, -(FINGER_WIDTH // 2))):
            weights = []
            if on_palm > 0:
                weights.append({"bone": "palm", "x": FINGER_AT[0] + along,
                                "y": FINGER_AT[1] + across, "weight": on_palm})
            if on_palm < 1:
                weights.append({"bone": "finger", "x": along, "y": across,
                                "weight": round(1 - on_palm, 2)})
            vertices.append({"uv": [u, round(v, 4)], "weights": weights})
    triangles = []
    for row in range(len(rows) - 1):
        a = row * 2
        triangles += [a, a + 1, a + 3, a, a + 3, a + 2]
    return {"type": "mesh", "sprite": sprite("taphand_finger"), "triangles": triangles,
            "vertices": vertices}


def skeleton():
    finger_centre = (FINGER_HEIGHT // 2 - FINGER_BELOW, 0)
    press, lift = [0.5, 0, 1, 1], [0, 0, 0.4, 1]
    # Pressed, the arm comes down just so far that the bent, shortened fingertip lands on the
    # origin.
    tip = PRESS_SCALE * (PALM_ALONG + FINGER_AT[0] + FINGER_LENGTH * FINGER_PRESS_SCALE *
                         math.cos(math.radians(FINGER_PRESS_ANGLE)))
    pressed = round(-ARM_AT[1] - tip)
    return {
        "bones": [
            {"name": "root"},
            {"name": "ripple", "parent": "root"},
            {"name": "arm", "parent": "root", "x": ARM_AT[0], "y": ARM_AT[1], "rotation": 90,
             "length": PALM_ALONG},
            {"name": "palm", "parent": "arm", "x": PALM_ALONG, "length": 60},
            {"name": "finger", "parent": "palm", "x": FINGER_AT[0], "y": FINGER_AT[1],
             "length": FINGER_LENGTH},
        ],
        "slots": [
            {"name": "ripple", "bone": "ripple", "color": [1, 1, 1, 0]},
            {"name": "sleeve", "bone": "arm", "attachment": "sleeve"},
            {"name": "finger", "bone": "finger", "attachment": "finger"},
            {"name": "palm", "bone": "palm", "attachment": "palm"},
        ],
        "skins": {"default": {
            "ripple": {"ripple": {"sprite": sprite("taphand_ripple"), "width": 96,
                                  "height": 96}},
            "sleeve": {"sleeve": {"sprite": sprite("taphand_sleeve"), "x": 22,
                                  "rotation": -90, "width": 64, "height": 44}},
            "palm": {"palm": {"sprite": sprite("taphand_palm"), "x": 30, "rotation": -90,
                              "width": 80, "height": 64}},
            "finger": {
                "finger": {"sprite": sprite("taphand_finger"), "x": finger_centre[0],
                           "y": finger_centre[1], "rotation": -90, "width": FINGER_WIDTH,
                           "height": FINGER_HEIGHT},
                "finger_bend": finger_mesh(),
            },
        }},
        "events": {"tap": {"int": 0, "float": 0, "string": ""}},
        "mix": {"default": 0.1, "pairs": [{"from": "idle", "to": "tap", "duration": 0.15},
                                          {"from": "tap", "to": "idle", "duration": 0.2}]},
        "animations": {
            # The hand hovers over the spot, the finger straight.
            "idle": {
                "bones": {"arm": {"translate": [
                    {"time": 0, "x": 0, "y": HOVER, "curve": [0.4, 0, 0.6, 1]},
                    {"time": 0.8, "x": 0, "y": HOVER + 8, "curve": [0.4, 0, 0.6, 1]},
                    {"time": 1.6, "x": 0, "y": HOVER}]}},
                "slots": {"finger": {"attachment": [{"time": 0, "name": "finger"}]}},
            },
            # Down onto the spot (the event at the press), a ripple, and up again; looped.
            "tap": {
                "bones": {
                    "arm": {
                        # The last key holds the lifted hand a moment before the next tap.
                        "translate": [{"time": 0, "x": 0, "y": HOVER, "curve": press},
                                      {"time": 0.3, "x": 0, "y": pressed, "curve": lift},
                                      {"time": 0.6, "x": 0, "y": HOVER},
                                      {"time": 1.0, "x": 0, "y": HOVER}],
                        "scale": [{"time": 0, "x": 1, "y": 1, "curve": press},
                                  {"time": 0.3, "x": PRESS_SCALE, "y": PRESS_SCALE,
                                   "curve": lift},
                                  {"time": 0.6, "x": 1, "y": 1}],
                    },
                    "finger": {
                        "rotate": [{"time": 0, "angle": 0, "curve": press},
                                   {"time": 0.3, "angle": FINGER_PRESS_ANGLE, "curve": lift},
                                   {"time": 0.6, "angle": 0}],
                        "scale": [{"time": 0, "x": 1, "y": 1, "curve": press},
                                  {"time": 0.3, "x": FINGER_PRESS_SCALE, "y": 1,
                                   "curve": lift},
                                  {"time": 0.6, "x": 1, "y": 1}],
                    },
                    "ripple": {"scale": [{"time": 0.3, "x": 0.3, "y": 0.3},
                                         {"time": 0.8, "x": 1.4, "y": 1.4}]},
                },
                "slots": {
                    "finger": {"attachment": [{"time": 0, "name": "finger_bend"}]},
                    "ripple": {
                        "attachment": [{"time": 0, "name": None},
                                       {"time": 0.3, "name": "ripple"},
                                       {"time": 0.8, "name": None}],
                        "color": [{"time": 0.3, "color": [1, 1, 1, 0.9]},
                                  {"time": 0.8, "color": [1, 1, 1, 0]}],
                    },
                },
                "events": [{"time": 0.3, "name": "tap"}],
            },
        },
    }


def tidy(value):
    """Whole numbers without a decimal point, the rest to four places."""
    if isinstance(value, dict):
        return {key: tidy(item) for key, item in value.items()}
    if isinstance(value, list):
        return [tidy(item) for item in value]
    if isinstance(value, float):
        return int(value) if value.is_integer() else round(value, 4)
    return value


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "content", "bundles", "race")
    pictures = {"taphand_sleeve": sleeve(), "taphand_palm": palm(),
                "taphand_finger": finger(), "taphand_ripple": ripple()}
    for name, img in pictures.items():
        write_png(os.path.join(out, name + ".png"), len(img[0]), len(img), img)
    with open(os.path.join(out, "TapHand.skel.json"), "w") as file:
        json.dump(tidy(skeleton()), file, indent=1)
        file.write("\n")


if __name__ == "__main__":
    main()
