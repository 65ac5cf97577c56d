#!/usr/bin/env python3
"""Writes a synthetic ASCII drawing of about a given size for the benchmark.

The drawing looks like one from a Japanese office: an AutoCAD 2000 header
that declares Shift-JIS (ANSI_932), a layer table with Japanese and Latin
names, a block with its own TEXT, and an entity section in which a third of
the entities are TEXT (a fifth of those on the layer the benchmark converts),
the rest LINE, INSERT and MTEXT. Strings hold Shift-JIS text, every line ends
in CR LF, and the same seed always gives the same bytes.

    make_drawing.py OUTPUT SIZE_MB
"""

import argparse
import random

# The layer the benchmark converts, and the others TEXT entities stand on.
CHOSEN_LAYER = "文字"
OTHER_TEXT_LAYERS = ["寸法", "注記", "WALL", "0"]
OTHER_LAYERS = ["0", "WALL", "DOOR", "WINDOW", "寸法", "注記", "通り芯", "家具", "設備", "ハッチ", "外構"]
WORDS = ["部屋名", "洋室", "和室", "台所", "浴室", "玄関", "廊下", "収納", "ＵＣＦ２０１", "Ｃr　＝１２．８　ｋＮ",
         "W=900", "H=2100", "Room", "GL+150", "１階平面図", "縮尺 1/100", "ｱｲｳｴｵ", "寸法線", "通り芯Ｘ１"]
BLOCKS = ["DOOR_900", "WINDOW_1800", "柱", "便器", "机"]


class Drawing:
    """Gathers lines as CR LF terminated Shift-JIS bytes."""

    def __init__(self):
        self.parts = []
        self.size = 0

    def pairs(self, *items):
        # items alternate group code (int) and value (str).
        text = "".join(f"{code:>3}\r\n{value}\r\n" for code, value in zip(items[::2], items[1::2]))
        data = text.encode("cp932")
        self.parts.append(data)
        self.size += len(data)

    def take(self):
        data = b"".join(self.parts)
        self.parts = []
        return data


def coordinate(rng):
    # Written the way CAD programs write doubles: mostly six decimals,
    # sometimes the shortest round-trip form.
    value = rng.uniform(-50000.0, 50000.0)
    return f"{value:.6f}" if rng.random() < 0.7 else repr(value)


def text_string(rng):
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(1, 3)))


class EntityWriter:
    def __init__(self, rng, drawing):
        self.rng = rng
        self.d = drawing
        self.handle = 0x100

    def next_handle(self):
        self.handle += 1
        return f"{self.handle:X}"

    def text(self, layer, owner="1F"):
        r = self.rng
        self.d.pairs(0, "TEXT", 5, self.next_handle(), 330, owner, 100, "AcDbEntity", 8, layer, 100, "AcDbText",
                     10, coordinate(r), 20, coordinate(r), 30, "0.0", 40, r.choice(["2.5", "3.5", "5.0", "250.0"]),
                     1, text_string(r), 50, r.choice(["0.0", "90.0"]), 7, "STANDARD", 100, "AcDbText")

    def line(self):
        r = self.rng
        self.d.pairs(0, "LINE", 5, self.next_handle(), 330, "1F", 100, "AcDbEntity", 8, r.choice(OTHER_LAYERS),
                     100, "AcDbLine", 10, coordinate(r), 20, coordinate(r), 30, "0.0",
                     11, coordinate(r), 21, coordinate(r), 31, "0.0")

    def insert(self):
        r = self.rng
        scale = r.choice(["1.0", "0.5", "2.0"])
        self.d.pairs(0, "INSERT", 5, self.next_handle(), 330, "1F", 100, "AcDbEntity", 8, r.choice(OTHER_LAYERS),
                     100, "AcDbBlockReference", 2, r.choice(BLOCKS), 10, coordinate(r), 20, coordinate(r), 30, "0.0",
                     41, scale, 42, scale, 43, scale, 50, r.choice(["0.0", "90.0", "180.0"]))

    def mtext(self):
        r = self.rng
        self.d.pairs(0, "MTEXT", 5, self.next_handle(), 330, "1F", 100, "AcDbEntity", 8, r.choice(OTHER_LAYERS),
                     100, "AcDbMText", 10, coordinate(r), 20, coordinate(r), 30, "0.0", 40, "2.5", 41, "60.0",
                     71, "     1", 72, "     5", 1, "\\P".join(text_string(r) for _ in range(3)), 7, "STANDARD")


def write_head(d, w):
    d.pairs(0, "SECTION", 2, "HEADER", 9, "$ACADVER", 1, "AC1015", 9, "$DWGCODEPAGE", 3, "ANSI_932",
            9, "$INSBASE", 10, "0.0", 20, "0.0", 30, "0.0", 9, "$EXTMIN", 10, "-50000.0", 20, "-50000.0", 30, "0.0",
            9, "$EXTMAX", 10, "50000.0", 20, "50000.0", 30, "0.0", 9, "$TEXTSIZE", 40, "2.5", 0, "ENDSEC")
    layers = list(dict.fromkeys([CHOSEN_LAYER] + OTHER_LAYERS + OTHER_TEXT_LAYERS))
    d.pairs(0, "SECTION", 2, "TABLES", 0, "TABLE", 2, "LAYER", 5, "2", 330, "0", 100, "AcDbSymbolTable",
            70, f"{len(layers):>6}")
    for index, name in enumerate(layers):
        d.pairs(0, "LAYER", 5, w.next_handle(), 330, "2", 100, "AcDbSymbolTableRecord", 100, "AcDbLayerTableRecord",
                2, name, 70, "     0", 62, f"{index % 7 + 1:>6}", 6, "CONTINUOUS")
    d.pairs(0, "ENDTAB", 0, "ENDSEC", 0, "SECTION", 2, "BLOCKS")
    for name in BLOCKS:
        d.pairs(0, "BLOCK", 5, w.next_handle(), 330, "1F", 100, "AcDbEntity", 8, "0", 100, "AcDbBlockBegin",
                2, name, 70, "     0", 10, "0.0", 20, "0.0", 30, "0.0", 3, name)
        w.text(CHOSEN_LAYER, owner="1F")
        d.pairs(0, "ENDBLK", 5, w.next_handle(), 330, "1F", 100, "AcDbEntity", 8, "0", 100, "AcDbBlockEnd")
    d.pairs(0, "ENDSEC", 0, "SECTION", 2, "ENTITIES")


# One entity in this many is TEXT in a drawing with sparse text.
SPARSE_TEXT_EVERY = 1000


def write_drawing(path, size_bytes, seed=20260101, sparse_text=False):
    rng = random.Random(seed)
    d = Drawing()
    w = EntityWriter(rng, d)
    written = 0
    with open(path, "wb") as out:
        write_head(d, w)
        while written + d.size < size_bytes:
            kind = rng.randrange(15)
            if sparse_text:
                # No TEXT but one in SPARSE_TEXT_EVERY; the rest as usual.
                kind = rng.randrange(5) if rng.randrange(SPARSE_TEXT_EVERY) == 0 else rng.randrange(5, 15)
            if kind < 5:
                # A third are TEXT, one in five of them on the chosen layer.
                w.text(CHOSEN_LAYER if kind == 0 else rng.choice(OTHER_TEXT_LAYERS))
            elif kind < 10:
                w.line()
            elif kind < 13:
                w.insert()
            else:
                w.mtext()
            if len(d.parts) >= 4096:
                written += d.size
                d.size = 0
                out.write(d.take())
        d.pairs(0, "ENDSEC", 0, "EOF")
        out.write(d.take())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("output")
    parser.add_argument("size_mb", type=float)
    parser.add_argument("--sparse-text", action="store_true", help="TEXT only one entity in 1000")
    args = parser.parse_args()
    write_drawing(args.output, int(args.size_mb * 1e6), sparse_text=args.sparse_text)


if __name__ == "__main__":
    main()
