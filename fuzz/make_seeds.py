#!/usr/bin/env python3
"""Writes small seed inputs for the fuzz targets: make_seeds.py OUT [FIXTURES...]

OUT/<target>/ receives, for each target, inputs that reach its branches:
line ends of every kind, numbers in every form the readers know, and small
drawings with TEXT entities, layer tables, headers, code pages and cut-off
ends. Drawings found in the FIXTURES folders are added to the conversion's
seeds with a few requests in front of them.
"""
import pathlib
import shutil
import struct
import sys

HEAD = ["  0", "SECTION", "  2", "ENTITIES"]
TAIL = ["  0", "ENDSEC", "  0", "EOF"]
WALL_TEXT = ["  0", "TEXT", "  8", "WALL", " 10", "10.0", " 20", "20.0", " 30", "0.0",
             " 40", "2.5", "  1", "ABC"]
JUSTIFIED = ["  0", "TEXT", "  8", "wall", " 10", "1.5", " 20", "-2", " 40", "1", "  1", "mid",
             " 72", "1", " 11", "3.25", " 21", "4e2", " 73", "2"]
BARE = ["0", "TEXT", "8", "Wall", "10", "5", "20", "6", "40", "0.35", "1", "bare codes"]
MTEXT = ["  0", "MTEXT", "  8", "WALL", " 10", "1", " 20", "2", " 40", "2.5", " 41", "10", " 46", "0",
         "  3", "a\\H2.", "  3", "5;b\\", "  1", "H1.5x;\\\\H3;c", " 11", "0.5", " 21", "0.5", "101", "Embedded Object",
         " 10", "1", " 11", "1", " 21", "2", " 40", "10", " 44", "5", " 45", "1"]
ATTRIBS = ["  0", "INSERT", "  8", "0", " 66", "1", " 10", "0", "  0", "ATTRIB", "  8", "wall", " 10", "1", " 20", "2",
           " 40", "1", " 11", "3", " 21", "4", "  0", "ATTRIB", "  8", "WALL", " 10", "1", " 40", "1", "101",
           "Embedded Object", " 10", "1", " 20", "2", " 40", "1", " 41", "20", "  1", "\\H0.5;x", " 11", "1",
           "  0", "SEQEND", "  8", "0"]
SJIS_TEXT = ["  0", "TEXT", "  8", "\u6587\u5b57", " 10", "1", " 20", "2", " 40", "3", "  1", "\u65e5\u672c"]


def header(version=None, page=None):
    lines = ["  0", "SECTION", "  2", "HEADER"]
    if version:
        lines += ["  9", "$ACADVER", "  1", version]
    if page:
        lines += ["  9", "$DWGCODEPAGE", "  3", page]
    return lines + ["  0", "ENDSEC"]


def table(names):
    lines = ["  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER", " 70", str(len(names))]
    for i, name in enumerate(names):
        lines += ["  0", "LAYER", "  5", str(i + 10), "  2", name, " 70", "0", " 62", "7"]
    return lines + ["  0", "ENDTAB", "  0", "ENDSEC"]


def block_with_text():
    return (["  0", "SECTION", "  2", "BLOCKS", "  0", "BLOCK", "  8", "0", "  2", "B1"] + WALL_TEXT
            + ["  0", "ENDBLK", "  0", "ENDSEC"])


def joined(lines, end="\r\n", encoding="cp932", last_end=True):
    text = end.join(lines) + (end if last_end else "")
    return text.encode(encoding)


def drawings():
    """Named small drawings, as bytes."""
    entities = HEAD + WALL_TEXT + JUSTIFIED + BARE + ["  0", "LINE", "  8", "WALL", " 10", "1"] + TAIL
    yield "worked_example", joined(HEAD + WALL_TEXT + TAIL)
    yield "lf_line_ends", joined(HEAD + WALL_TEXT + TAIL, end="\n")
    yield "cr_line_ends", joined(HEAD + WALL_TEXT + TAIL, end="\r")
    yield "mixed_entities", joined(entities)
    yield "no_last_line_end", joined(entities, last_end=False)
    yield "block_text", joined(block_with_text() + entities)
    yield "shift_jis", joined(header("AC1015", "ANSI_932") + table(["0", "\u6587\u5b57", "\uff76\uff85"])
                              + HEAD + SJIS_TEXT + TAIL)
    yield "utf8_version", joined(header("AC1032") + table(["\u58c1"]) + HEAD + SJIS_TEXT + TAIL, encoding="utf-8")
    yield "cp1252", joined(header("AC1009", "ANSI_1252") + table(["Stra\u00dfe", "A\\U+00C4"])
                           + HEAD + ["  0", "TEXT", "  8", "STRASSE", " 10", "1"] + TAIL, encoding="cp1252")
    yield "unknown_page", joined(header("AC1015", "NO_SUCH_PAGE") + table(["x"]) + HEAD + TAIL)
    yield "text_at_end", joined(HEAD + WALL_TEXT + ["  0", "TEXT", "  8", "0", "  0", "EOF"])
    yield "cut_in_text", joined(HEAD + WALL_TEXT[:8])
    yield "cut_in_pair", joined(HEAD + WALL_TEXT[:7])
    yield "cut_after_entities", joined(HEAD)
    yield "dos_end", joined(HEAD + WALL_TEXT + TAIL) + b"\x1a"
    yield "stray_text_after_end", joined(HEAD + TAIL + WALL_TEXT[:5])
    yield "blocks_only", joined(block_with_text() + ["  0", "EOF", "\x1a"])
    yield "cut_in_layer_entry", joined(["  0", "LAYER", "  5", "1F"])
    yield "binary", b"AutoCAD Binary DXF\r\n\x1a\x00" + bytes(range(32))
    yield "huge_numbers", joined(HEAD + ["  0", "TEXT", "  8", "0", " 10", "1e308", " 20", "-1.7976931348623157e308",
                                         " 40", "4.9e-324"] + TAIL)
    yield "odd_numbers", joined(HEAD + ["  0", "TEXT", "  8", "0", " 10", " 1 2 ", " 20", "&HFF", " 40", "1,5",
                                        " 11", "1D3", " 21", "abc"] + TAIL)
    yield "mtext_and_attribs", joined(HEAD + MTEXT + ATTRIBS + WALL_TEXT + TAIL)
    yield "cut_in_mtext", joined(HEAD + MTEXT[:15])
    yield "blocks_and_curves", joined(
        ["  0", "SECTION", "  2", "BLOCKS", "  0", "BLOCK", "  2", "B", " 10", "0", " 20", "0",
         "  0", "LINE", "  8", "0", " 10", "0", " 20", "0", " 11", "1", " 21", "1",
         "  0", "INSERT", "  8", "0", "  2", "B", "  0", "ENDBLK", "  0", "ENDSEC"]
        + HEAD + ["  0", "INSERT", "  8", "WALL", "  2", "B", " 70", "300", " 71", "300", " 44", "2", " 45", "2",
                  " 50", "30", " 41", "2",
                  "  0", "LWPOLYLINE", "  8", "0", " 70", "1", " 10", "0", " 20", "0", " 42", "1", " 10", "5",
                  " 20", "0", " 42", "-0.5", " 10", "5", " 20", "5",
                  "  0", "SPLINE", "  8", "0", " 71", "2", " 40", "0", " 40", "0", " 40", "0", " 40", "1", " 40",
                  "1", " 40", "1", " 10", "0", " 20", "0", " 10", "1", " 20", "2", " 10", "2", " 20", "0",
                  "  0", "CIRCLE", "  8", "0", " 10", "3", " 20", "3", " 40", "1", "230", "-1",
                  "  0", "ARC", "  8", "0", " 10", "3", " 20", "3", " 40", "1", " 50", "350", " 51", "10"]
        + WALL_TEXT + TAIL)
    yield "handles_and_layouts", joined(HEAD + [
        "  0", "TEXT", "  5", "2A", "  8", "WALL", " 10", "3", " 20", "4", " 40", "1", "  1", "model",
        "  0", "MTEXT", "  5", "2b", "  8", "WALL", " 10", "-1", " 20", "2", " 40", "1", "  1", "m",
        "  0", "TEXT", "  5", "2C", " 67", "1", "410", "layout1", "  8", "WALL", " 10", "1", " 20", "1",
        "  0", "TEXT", "  8", "WALL", " 67", "1", "410", "Layout1", " 10", "3", " 20", "4",
        "  0", "ATTRIB", "  5", "G", "  8", "WALL", " 10", "3", " 20", "4", "  0", "TEXT", "  8", "WALL"] + TAIL)
    yield "nul_bytes", joined(HEAD + ["  0", "TEXT", "  8", "W\0ALL", "  1", "a\0b"] + TAIL)
    # Block arrays whose one entity costs much: a long text, relative
    # heights, a layer of a long name, a hatch of two loops with a pattern
    # of gaps.
    array = ["  0", "INSERT", "  8", "0", "  2", "B", " 70", "200", " 71", "200", " 44", "1", " 45", "1"]
    for name, body in (
            ("long_text_array", ["  0", "TEXT", "  8", "0", " 40", "1", "  1", "\u5b57" * 500]),
            ("relative_heights_array", ["  0", "MTEXT", "  8", "0", " 40", "1", "  1", "\\H1.0001x;a\\P" * 50]),
            ("long_layer_array", ["  0", "LINE", "  8", "L" * 2000, " 11", "1"]),
            ("gap_hatch_array", ["  0", "HATCH", "  8", "0", "  2", "G", " 70", "0", " 91", "2"]
             + [" 92", "2", " 72", "0", " 73", "1", " 93", "3", " 10", "0", " 20", "0", " 10", "9", " 20", "0", " 10", "0", " 20", "9"] * 2
             + [" 78", "1", " 53", "45", " 45", "-0.01", " 46", "0.01", " 79", "64"] + [" 49", "-0.001"] * 64)):
        yield name, joined(["  0", "SECTION", "  2", "BLOCKS", "  0", "BLOCK", "  2", "B", " 10", "0", " 20", "0"]
                           + body + ["  0", "ENDBLK", "  0", "ENDSEC"] + HEAD + array + WALL_TEXT + TAIL)


LINE_SEEDS = [b"", b"a", b"a\r\nb", b"a\rb\nc\r\n", b"\r", b"\n", b"\r\n", b"\r\r\n\n", b"\n\r",
              b"a\r", b"x" * 40 + b"\r\n" + b"y" * 13, b"\x00\r\n\x83\x61\r"]

NUMBER_SEEDS = ["0", "125.5", "  125.000000", "1.5E2", "12abc", "abc", "1,000", "-0.25", " 1 2", ".5", "5.",
                "1d3", "-2.5D-3", "&HFF", "&o17", "1e400", "-1e400", "1e-400", "4.9e-324", "2.2250738585072014e-308",
                "1.7976931348623157e308", "0.1", "100.3", "999999999999999.9", "1,234,567.89", "1.234,5",
                "1\u202f234,5", "1'000.25", "\u0661\u066b\u0665", "+7", "-", "e5", "1e", "1e+", "12345678901234567890"]

DOUBLES = [0.0, -0.0, 1.0, -12.75, 0.1 + 0.2, 1e15, 1e-5, 9.999999999999995e14, 5e-324, 1.7976931348623157e308,
           123456.789e-12, -2.5e-7]


def write(folder, name, data):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def main():
    out = pathlib.Path(sys.argv[1])
    fixtures = [pathlib.Path(p) for p in sys.argv[2:]]
    shutil.rmtree(out, ignore_errors=True)
    for i, data in enumerate(LINE_SEEDS):
        write(out / "line_reader", f"lines_{i:02d}", data)
    for i, text in enumerate(NUMBER_SEEDS):
        write(out / "numeric_text", f"text_{i:02d}", text.encode("utf-8"))
    for i, value in enumerate(DOUBLES):
        write(out / "numeric_text", f"double_{i:02d}", struct.pack("<d", value) + b"1.5")
    # Requests: every layer, unchanged; "wall" moved and scaled; "文字" at a
    # fixed size in Shift-JIS; the file's own first layer, moved, in UTF-8;
    # "wall" with TEXT, MTEXT and ATTRIB chosen; MTEXT alone at a fixed size;
    # an area of the model space, picks, and both on a layout, of every kind.
    requests = [bytes([0x00, 0x00, 0x01]), bytes([0x02, 0x34, 0x04]), bytes([0x1d, 0x95, 0x03]),
                bytes([0x0e, 0x51, 0x0d]), bytes([0x02, 0x34, 0x74]), bytes([0x01, 0x21, 0x24]),
                bytes([0x20, 0x01, 0x71]), bytes([0x40, 0x12, 0x04]), bytes([0x60, 0x34, 0xf4])]
    named = list(drawings())
    for folder in fixtures:
        named += [(path.stem, path.read_bytes()) for path in sorted(folder.glob("*.dxf"))]
    for name, data in named:
        write(out / "scan", name, data)
        write(out / "line_reader", name, data)
        for k, request in enumerate(requests):
            write(out / "convert", f"{name}_{k}", request + data)
            write(out / "geometry", f"{name}_{k}", request + data)


if __name__ == "__main__":
    main()
