#!/usr/bin/env python3
"""Writes small valid drawings that are hard to read: each asks a reader for
far more work or memory than its size suggests.

    hostile_drawings.py FOLDER [--scale S] [--only NAME,...]

Each drawing is written into FOLDER as NAME.dxf; --scale multiplies its
counts (1 gives the sizes below, 0.01 a quick version of each). The names:

  bulge_polyline   one LWPOLYLINE of 240,000 vertices whose bulges are 1e300
  hatch_arcs       one HATCH whose boundary is 500,000 arc edges
  block_storm      a block holding one polyline of 200,000 vertices,
                   inserted 2,000,000 times
  insert_array     a block of one circle in a 2000 x 1000 INSERT array
  vertical_mtext   a block of vertical MTEXT (72 = 3), inserted 500 times
  long_line        one TEXT whose string is a line of 200 MB
  many_layers      8,000,000 layers in the layer table
  circle_arrays_in_layouts
                   a block of one circle in a 1000 x 1000 INSERT array, in
                   the model space and in each of 16 layouts
  point_arrays_in_layouts
                   the same of one POINT in a 520 x 520 array
  unused_groups_array
                   a block of one LINE carrying 100,000 groups 39 that
                   nothing reads, in a 2400 x 2400 INSERT array
  relative_heights_mtext
                   24 MTEXT of 1 MB each, made of 95,000 relative heights
                   \H1.0001x;a
  long_text_array  a block of one TEXT of 10,000 characters in a 2400 x 2400
                   INSERT array
  relative_heights_array
                   a block of one MTEXT of 1,000 relative heights, the same
  spline_knots_array
                   a block of one SPLINE whose 200,000 knots do not fit its
                   points, in an array
  even_odd_hatch_array
                   a block of a SOLID HATCH of two crossing combs, whose
                   even-odd fill takes some 500,000 trapezoids, in an array
  long_layer_array a block of one LINE on a layer whose name is 1 MB, in an
                   array
  gap_pattern_hatch
                   one pattern HATCH whose 1,024 dashes are all gaps, over a
                   zigzag of 1,000,000 vertices
  gap_pattern_array
                   the same over 20,000 vertices, in a block in an array
  paragraphs_block a block of one MTEXT of 500,000 paragraph breaks, inserted
                   300 times
  many_changed_texts
                   1,000,000 TEXT on the layer TEXT
  many_layouts     10,000,000 empty LAYOUT objects in OBJECTS
  long_linetype_names
                   250 linetypes whose names are 1 MB of the byte FF
  inline_heights_mtext
                   one MTEXT of 50 MB made of absolute inline heights \H1;

Lines end in CR LF; the header declares AutoCAD 2000 and ANSI_932.
"""

import argparse
import os


class Writer:
    """Writes group pairs to a file in large pieces."""

    def __init__(self, path):
        self.file = open(path, "wb")
        self.parts = []
        self.size = 0

    def pair(self, code, value):
        self.parts.append(f"{code:>3}\r\n{value}\r\n")
        if len(self.parts) >= 65536:
            self.flush()

    def pairs(self, *items):
        for code, value in zip(items[::2], items[1::2]):
            self.pair(code, value)

    def raw(self, data):
        self.flush()
        self.file.write(data)

    def flush(self):
        self.file.write("".join(self.parts).encode("cp932"))
        self.parts = []

    def close(self):
        self.flush()
        self.file.close()


def head(w, layers=("0", "TEXT")):
    w.pairs(0, "SECTION", 2, "HEADER", 9, "$ACADVER", 1, "AC1015", 9, "$DWGCODEPAGE", 3, "ANSI_932")
    w.pairs(0, "ENDSEC", 0, "SECTION", 2, "TABLES", 0, "TABLE", 2, "LAYER", 70, len(layers))
    for name in layers:
        w.pairs(0, "LAYER", 2, name, 70, 0, 62, 7, 6, "CONTINUOUS")
    w.pairs(0, "ENDTAB", 0, "ENDSEC")


def blocks(w, body):
    """A BLOCKS section holding the block "B" whose entities `body` writes."""
    w.pairs(0, "SECTION", 2, "BLOCKS", 0, "BLOCK", 8, "0", 2, "B", 70, 0, 10, 0.0, 20, 0.0, 30, 0.0, 3, "B")
    body(w)
    w.pairs(0, "ENDBLK", 8, "0", 0, "ENDSEC")


def entities_start(w):
    w.pairs(0, "SECTION", 2, "ENTITIES")


def tail(w):
    # One TEXT to convert, so that each drawing also has text to plan.
    w.pairs(0, "TEXT", 100, "AcDbEntity", 8, "TEXT", 100, "AcDbText", 10, 1.0, 20, 2.0, 30, 0.0, 40, 2.5, 1, "文字",
            100, "AcDbText")
    w.pairs(0, "ENDSEC", 0, "EOF")


def polyline(w, vertices, bulge=None):
    w.pairs(0, "LWPOLYLINE", 100, "AcDbEntity", 8, "0", 100, "AcDbPolyline", 90, vertices, 70, 0)
    for i in range(vertices):
        w.pairs(10, float(i % 1000), 20, float(i // 1000))
        if bulge is not None:
            w.pair(42, bulge)


def bulge_polyline(w, scale):
    head(w)
    entities_start(w)
    polyline(w, max(2, int(240000 * scale)), bulge="1e300")
    tail(w)


def hatch_arcs(w, scale):
    edges = max(1, int(500000 * scale))
    head(w)
    entities_start(w)
    w.pairs(0, "HATCH", 100, "AcDbEntity", 8, "0", 100, "AcDbHatch", 10, 0.0, 20, 0.0, 30, 0.0, 210, 0.0, 220, 0.0, 230, 1.0, 2, "SOLID", 70, 1, 71, 0,
            91, 1, 92, 1, 93, edges)
    for i in range(edges):
        w.pairs(72, 2, 10, float(i), 20, 0.0, 40, 1.0, 50, 0.0, 51, 180.0, 73, 1)
    w.pairs(97, 0, 75, 0, 76, 1, 98, 0)
    tail(w)


def block_storm(w, scale):
    head(w)
    blocks(w, lambda b: polyline(b, max(2, int(200000 * scale))))
    entities_start(w)
    for i in range(max(1, int(2000000 * scale))):
        w.pairs(0, "INSERT", 100, "AcDbEntity", 8, "0", 100, "AcDbBlockReference", 2, "B", 10, float(i % 1000), 20, float(i // 1000), 30, 0.0)
    tail(w)


def insert_array(w, scale):
    head(w)
    blocks(w, lambda b: b.pairs(0, "CIRCLE", 100, "AcDbEntity", 8, "0", 100, "AcDbCircle", 10, 0.0, 20, 0.0, 30, 0.0, 40, 0.4))
    entities_start(w)
    columns = max(1, int(2000 * scale ** 0.5))
    rows = max(1, int(1000 * scale ** 0.5))
    w.pairs(0, "INSERT", 100, "AcDbEntity", 8, "0", 100, "AcDbBlockReference", 2, "B", 10, 0.0, 20, 0.0, 30, 0.0, 70, columns, 71, rows, 44, 1.0, 45, 1.0)
    tail(w)


def vertical_mtext(w, scale):
    def body(b):
        for i in range(20):
            b.pairs(0, "MTEXT", 100, "AcDbEntity", 8, "0", 100, "AcDbMText", 10, float(i * 10), 20, 0.0, 30, 0.0, 40, 2.5, 41, 1.0, 71, 1, 72, 3,
                    1, "縦書き" * 400)

    head(w)
    blocks(w, body)
    entities_start(w)
    for i in range(max(1, int(500 * scale))):
        w.pairs(0, "INSERT", 100, "AcDbEntity", 8, "0", 100, "AcDbBlockReference", 2, "B", 10, float(i * 300), 20, 0.0, 30, 0.0)
    tail(w)


def long_line(w, scale):
    head(w)
    entities_start(w)
    w.pairs(0, "TEXT", 100, "AcDbEntity", 8, "TEXT", 100, "AcDbText", 10, 0.0, 20, 0.0, 30, 0.0, 40, 2.5)
    w.raw(b"  1\r\n")
    piece = b"A" * (1 << 20)
    for _ in range(max(1, int(200 * scale))):
        w.raw(piece)
    w.raw(b"\r\n")
    w.pair(100, "AcDbText")
    tail(w)


def many_layers(w, scale):
    names = (f"L{i:07d}" for i in range(max(1, int(8000000 * scale))))
    w.pairs(0, "SECTION", 2, "HEADER", 9, "$ACADVER", 1, "AC1015", 9, "$DWGCODEPAGE", 3, "ANSI_932")
    w.pairs(0, "ENDSEC", 0, "SECTION", 2, "TABLES", 0, "TABLE", 2, "LAYER", 70, 0)
    for name in names:
        w.pairs(0, "LAYER", 2, name, 70, 0, 62, 7)
    w.pairs(0, "ENDTAB", 0, "ENDSEC")
    entities_start(w)
    tail(w)


def layouts_of(w, body, layouts=16):
    """`body` in the model space and in each of `layouts` layouts (paper
    space, named by group 410), behind "ENTITIES"."""
    entities_start(w)
    body(w, ())
    for i in range(layouts):
        body(w, (67, 1, 410, f"Layout{i + 1}"))


def block_array(w, columns, rows, space):
    w.pairs(0, "INSERT", 100, "AcDbEntity", 8, "0", *space, 100, "AcDbBlockReference", 2, "B", 10, 0.0, 20, 0.0, 30, 0.0,
            70, columns, 71, rows, 44, 1.0, 45, 1.0)


def circle_arrays_in_layouts(w, scale):
    side = max(1, int(1000 * scale ** 0.5))
    head(w)
    blocks(w, lambda b: b.pairs(0, "CIRCLE", 100, "AcDbEntity", 8, "0", 100, "AcDbCircle", 10, 0.0, 20, 0.0, 30, 0.0, 40, 0.4))
    layouts_of(w, lambda e, space: block_array(e, side, side, space))
    tail(w)


def unused_groups_array(w, scale):
    def body(b):
        b.pairs(0, "LINE", 100, "AcDbEntity", 8, "0", 100, "AcDbLine", 10, 0.0, 20, 0.0, 30, 0.0, 11, 1.0, 21, 0.0, 31, 0.0)
        for _ in range(max(1, int(100000 * scale))):
            b.pair(39, 0.0)

    head(w)
    blocks(w, body)
    entities_start(w)
    block_array(w, 2400, 2400, ())
    tail(w)


def relative_heights_mtext(w, scale):
    head(w)
    entities_start(w)
    content = "\\H1.0001x;a" * max(1, int(95000 * scale))
    for i in range(24):
        w.pairs(0, "MTEXT", 100, "AcDbEntity", 8, "0", 100, "AcDbMText", 10, float(i * 100), 20, 0.0, 30, 0.0, 40, 2.5,
                41, 50.0)
        for start in range(0, len(content) - 250, 250):
            w.pair(3, content[start:start + 250])
        w.pair(1, content[-(len(content) % 250 or 250):])
    tail(w)


def point_arrays_in_layouts(w, scale):
    side = max(1, int(520 * scale ** 0.5))
    head(w)
    blocks(w, lambda b: b.pairs(0, "POINT", 100, "AcDbEntity", 8, "0", 100, "AcDbPoint", 10, 0.0, 20, 0.0, 30, 0.0))
    layouts_of(w, lambda e, space: block_array(e, side, side, space))
    tail(w)


def array_of(w, scale, body, side=2400):
    """`body` as the block "B", in a side x side INSERT array."""
    head(w)
    blocks(w, body)
    entities_start(w)
    side = max(1, int(side * scale ** 0.5))
    block_array(w, side, side, ())
    tail(w)


def long_text_array(w, scale):
    array_of(w, scale, lambda b: b.pairs(0, "TEXT", 100, "AcDbEntity", 8, "0", 100, "AcDbText", 10, 0.0, 20, 0.0, 30, 0.0,
                                         40, 0.1, 1, "字" * 10000, 100, "AcDbText"))


def mtext(b, content, height=2.5):
    """An MTEXT of `content`, in pieces of 250 characters (groups 3, then 1)."""
    b.pairs(0, "MTEXT", 100, "AcDbEntity", 8, "0", 100, "AcDbMText", 10, 0.0, 20, 0.0, 30, 0.0, 40, height, 41, 50.0)
    pieces = [content[i:i + 250] for i in range(0, len(content), 250)] or [""]
    for piece in pieces[:-1]:
        b.pair(3, piece)
    b.pair(1, pieces[-1])


def relative_heights_array(w, scale):
    array_of(w, scale, lambda b: mtext(b, "\\H1.0001x;a" * 1000))


def spline_knots_array(w, scale):
    def body(b):
        b.pairs(0, "SPLINE", 100, "AcDbEntity", 8, "0", 100, "AcDbSpline", 70, 8, 71, 3, 72, 200000, 73, 4, 74, 0)
        for i in range(200000):
            b.pair(40, float(i))
        for i in range(4):
            b.pairs(10, float(i), 20, float(i % 2), 30, 0.0)

    array_of(w, scale, body)


def comb(b, teeth, across):
    """One polyline loop of a hatch boundary: a comb of `teeth` teeth, upright
    or, with `across`, lying."""
    points = []
    for i in range(teeth):
        points += [(i * 2.0, 0.0), (i * 2.0, 100.0), (i * 2.0 + 1, 100.0), (i * 2.0 + 1, 1.0)]
    points.append((teeth * 2.0, 0.0))
    b.pairs(92, 2, 72, 0, 73, 1, 93, len(points))
    for x, y in points:
        b.pairs(10, y if across else x, 20, x if across else y)
    b.pair(97, 0)


def even_odd_hatch_array(w, scale):
    def body(b):
        b.pairs(0, "HATCH", 100, "AcDbEntity", 8, "0", 100, "AcDbHatch", 10, 0.0, 20, 0.0, 30, 0.0, 210, 0.0, 220, 0.0,
                230, 1.0, 2, "SOLID", 70, 1, 71, 0, 91, 2)
        comb(b, 700, False)
        comb(b, 700, True)
        b.pairs(75, 0, 76, 1, 98, 0)

    array_of(w, scale, body)


def long_layer_array(w, scale):
    name = "L" * (1 << 20)

    def body(b):
        b.pairs(0, "LINE", 100, "AcDbEntity", 8, name, 100, "AcDbLine", 10, 0.0, 20, 0.0, 30, 0.0, 11, 1.0, 21, 0.0, 31, 0.0)

    head(w, layers=("0", "TEXT", name))
    blocks(w, body)
    entities_start(w)
    side = max(1, int(2400 * scale ** 0.5))
    block_array(w, side, side, ())
    tail(w)


def gap_pattern_hatch_entity(b, vertices):
    b.pairs(0, "HATCH", 100, "AcDbEntity", 8, "0", 100, "AcDbHatch", 10, 0.0, 20, 0.0, 30, 0.0, 210, 0.0, 220, 0.0,
            230, 1.0, 2, "GAPS", 70, 0, 71, 0, 91, 1, 92, 2, 72, 0, 73, 1, 93, vertices)
    for i in range(vertices):
        b.pairs(10, float(i) * 0.01, 20, float(i % 2) * 100)
    b.pairs(97, 0, 75, 0, 76, 1, 52, 0.0, 41, 1.0, 77, 0, 78, 1, 53, 45.0, 43, 0.0, 44, 0.0, 45, -0.001, 46, 0.001,
            79, 1024)
    for _ in range(1024):
        b.pair(49, -0.0001)
    b.pair(98, 0)


def gap_pattern_hatch(w, scale):
    head(w)
    entities_start(w)
    gap_pattern_hatch_entity(w, max(3, int(1000000 * scale)))
    tail(w)


def gap_pattern_array(w, scale):
    array_of(w, scale, lambda b: gap_pattern_hatch_entity(b, 20000), side=50)


def paragraphs_block(w, scale):
    head(w)
    blocks(w, lambda b: mtext(b, "\\P" * max(1, int(500000 * scale))))
    entities_start(w)
    for i in range(300):
        w.pairs(0, "INSERT", 100, "AcDbEntity", 8, "0", 100, "AcDbBlockReference", 2, "B", 10, float(i * 100), 20, 0.0,
                30, 0.0)
    tail(w)


def many_changed_texts(w, scale):
    head(w)
    entities_start(w)
    for i in range(max(1, int(1000000 * scale))):
        w.pairs(0, "TEXT", 100, "AcDbEntity", 8, "TEXT", 100, "AcDbText", 10, float(i % 1000), 20, float(i // 1000),
                30, 0.0, 40, 0.5, 1, "文字", 100, "AcDbText")
    tail(w)


def many_layouts(w, scale):
    head(w)
    entities_start(w)
    w.pairs(0, "TEXT", 100, "AcDbEntity", 8, "TEXT", 100, "AcDbText", 10, 1.0, 20, 2.0, 30, 0.0, 40, 2.5, 1, "文字",
            100, "AcDbText")
    w.pairs(0, "ENDSEC", 0, "SECTION", 2, "OBJECTS", 0, "DICTIONARY", 5, "C", 100, "AcDbDictionary")
    for i in range(max(1, int(10000000 * scale))):
        w.pairs(0, "LAYOUT", 100, "AcDbLayout", 1, f"L{i}")
    w.pairs(0, "ENDSEC", 0, "EOF")


def long_linetype_names(w, scale):
    w.pairs(0, "SECTION", 2, "HEADER", 9, "$ACADVER", 1, "AC1015", 9, "$DWGCODEPAGE", 3, "ANSI_932")
    w.pairs(0, "ENDSEC", 0, "SECTION", 2, "TABLES", 0, "TABLE", 2, "LTYPE", 70, 250)
    name = b"\xff" * max(1, int((1 << 20) * scale))
    for i in range(250):
        w.raw(b"  0\r\nLTYPE\r\n  2\r\n" + name + str(i).encode() + b"\r\n")
        w.pairs(70, 0, 3, "", 72, 65, 73, 2, 40, 1.0, 49, 0.5, 74, 0, 49, -0.5, 74, 0)
    w.pairs(0, "ENDTAB", 0, "ENDSEC")
    entities_start(w)
    tail(w)


def inline_heights_mtext(w, scale):
    head(w)
    entities_start(w)
    mtext(w, "\\H1;" * max(1, int(50 * (1 << 20) * scale) // 4))
    tail(w)


DRAWINGS = {f.__name__: f for f in (bulge_polyline, hatch_arcs, block_storm, insert_array, vertical_mtext,
                                     long_line, many_layers, circle_arrays_in_layouts, point_arrays_in_layouts,
                                     unused_groups_array, relative_heights_mtext, long_text_array,
                                     relative_heights_array, spline_knots_array, even_odd_hatch_array,
                                     long_layer_array, gap_pattern_hatch, gap_pattern_array, paragraphs_block,
                                     many_changed_texts, many_layouts, long_linetype_names, inline_heights_mtext)}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder")
    parser.add_argument("--scale", type=float, default=1.0)
    parser.add_argument("--only", default=",".join(DRAWINGS))
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    for name in args.only.split(","):
        w = Writer(os.path.join(args.folder, name + ".dxf"))
        DRAWINGS[name](w, args.scale)
        w.close()


if __name__ == "__main__":
    main()
