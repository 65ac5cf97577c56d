#!/usr/bin/env python3
"""Writes the small Japanese floor plan that the user's guide shows.

A one-storey house of 10.8 m by 7.2 m in drawing units of millimetres, as a
Japanese office draws it: an AutoCAD 2000 header that declares Shift-JIS
(ANSI_932), walls, room names on the layer 文字 (one of them an MTEXT of two
lines), dimension figures on 寸法, a note in MTEXT on 注記, a frame with its
title on 図枠, and furniture on a layer that is off. The same call always writes the same bytes, so pictures
made from it can be made again.

    guide_drawing.py OUTPUT.dxf
"""

import sys

# name, colour (negative: the layer is off)
LAYERS = [("0", 7), ("壁", 7), ("文字", 3), ("寸法", 1), ("注記", 4), ("図枠", 8), ("家具", -5)]

WALLS = [
    # outer walls
    (0, 0, 10800, 0), (10800, 0, 10800, 7200), (10800, 7200, 0, 7200), (0, 7200, 0, 0),
    # inner walls
    (3600, 0, 3600, 7200), (7200, 0, 7200, 4500), (0, 4500, 3600, 4500),
    (7200, 4500, 10800, 4500), (3600, 2700, 7200, 2700), (9000, 4500, 9000, 7200),
]

# text, x, y of the room names (layer 文字)
ROOMS = [
    ("洋室１", 1300, 2000), ("和室", 1500, 5700), ("ＬＤＫ", 4900, 4800), ("台所", 8300, 2000),
    ("玄関", 4900, 1200), ("浴室", 7600, 5700),
]

# text, x, y of the dimension figures (layer 寸法)
DIMENSIONS = [
    ("3600", 1500, -700), ("3600", 5100, -700), ("3600", 8700, -700), ("4500", -1100, 2000),
    ("2700", -1100, 5600),
]


def pair(code, value):
    return f"{code:>3}\r\n{value}\r\n"


def head():
    text = pair(0, "SECTION") + pair(2, "HEADER")
    text += pair(9, "$ACADVER") + pair(1, "AC1015")
    text += pair(9, "$DWGCODEPAGE") + pair(3, "ANSI_932")
    text += pair(0, "ENDSEC")
    text += pair(0, "SECTION") + pair(2, "TABLES") + pair(0, "TABLE") + pair(2, "LAYER") + pair(70, len(LAYERS))
    for name, colour in LAYERS:
        text += pair(0, "LAYER") + pair(2, name) + pair(70, 0) + pair(62, colour) + pair(6, "CONTINUOUS")
    text += pair(0, "ENDTAB") + pair(0, "ENDSEC")
    return text


def line(layer, x1, y1, x2, y2):
    return pair(0, "LINE") + pair(8, layer) + pair(10, x1) + pair(20, y1) + pair(30, 0) + pair(11, x2) + pair(
        21, y2) + pair(31, 0)


def text_entity(layer, x, y, height, value):
    return pair(0, "TEXT") + pair(8, layer) + pair(10, f"{x:.6f}") + pair(20, f"{y:.6f}") + pair(
        30, "0.0") + pair(40, f"{height:.6f}") + pair(1, value)


def mtext(layer, x, y, height, value):
    # attached at its top left (71 = 1), 2000 wide
    return pair(0, "MTEXT") + pair(8, layer) + pair(10, x) + pair(20, y) + pair(30, 0) + pair(40, height) + pair(
        41, 2000) + pair(71, 1) + pair(1, value)


def entities():
    text = pair(0, "SECTION") + pair(2, "ENTITIES")
    for wall in WALLS:
        text += line("壁", *wall)
    for name, x, y in ROOMS:
        text += text_entity("文字", x, y, 350, name)
    text += mtext("文字", 9300, 6200, 300, r"収納\P(WIC)")
    for figure, x, y in DIMENSIONS:
        text += text_entity("寸法", x, y, 250, figure)
    for x in (0, 3600, 7200, 10800):
        text += line("寸法", x, -300, x, -900)
    text += line("寸法", 0, -600, 10800, -600)
    # the frame and its title
    for frame_line in [(-2000, -2000, 13500, -2000), (13500, -2000, 13500, 8500), (13500, 8500, -2000, 8500),
                       (-2000, 8500, -2000, -2000), (11500, -2000, 11500, -500), (11500, -500, 13500, -500)]:
        text += line("図枠", *frame_line)
    text += text_entity("図枠", 11700, -1400, 300, "平面図")
    text += mtext("注記", 11300, 7900, 250, r"特記なき限り\P壁厚は 120 とする")
    # furniture, on a layer that is off
    text += pair(0, "CIRCLE") + pair(8, "家具") + pair(10, 4900) + pair(20, 4000) + pair(30, 0) + pair(40, 600)
    return text + pair(0, "ENDSEC")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    drawing = head() + entities() + pair(0, "EOF")
    with open(sys.argv[1], "wb") as out:
        out.write(drawing.encode("cp932"))


if __name__ == "__main__":
    main()
