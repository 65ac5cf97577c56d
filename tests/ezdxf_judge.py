#!/usr/bin/env python3
"""Judges dumol-batch by an independent reader.

    ezdxf_judge.py DUMOL_BATCH [CORPUS_FOLDER]

Drawings are written with ezdxf (DXF R12 to 2018; Shift-JIS, cp1252 and
UTF-8; TEXT on layers with mixed-case and Japanese names, justified TEXT with
an alignment point, TEXT inside blocks, MTEXT, INSERT with attributes) into a
temporary folder, and every drawing there and in CORPUS_FOLDER (when it
exists) is converted by dumol-batch under several requests. Each conversion
is then judged twice:

- line by line, with a model of the conversion written here from the rules
  of the format: the output has exactly the input's lines, byte for byte,
  except the X, Y and height values of each TEXT entity after "ENTITIES"
  (written anew as numbers), the alignment point of a changed entity, and
  the comment pair ("999", stamp) after a changed height; every output
  line ends in CR LF; the report line counts the same entities;
- by ezdxf, which reads input and output: every TEXT entity has the
  insertion point, alignment point, height, string and layer the request
  asks for, and every other entity, in the entities section and in the
  blocks, is as it was.

Exit status 0 when every conversion was right, 1 when one was not, 77 when
ezdxf is not installed (a failure when DUMOL_REQUIRE_EZDXF is set).
"""
import collections
import math
import os
import pathlib
import re
import subprocess
import sys
import tempfile

SKIPPED = 77
STAMP = object()  # stands for the stamp line in an expected output
STAMP_PREFIX = b"Change by dumol "

Request = collections.namedtuple("Request", "layer move_x move_y height fixed")
TextEntity = collections.namedtuple("TextEntity", "has_layer has_height changed paperspace")


class Refused(Exception):
    """The model finds that the conversion must fail on this input."""


# ---- the line model -------------------------------------------------------

def split_lines(data):
    """Lines of an input: CR LF, a lone CR and a lone LF each end a line."""
    lines = re.split(rb"\r\n|\r|\n", data)
    if lines and lines[-1] == b"":
        lines.pop()
    return lines


def crlf_lines(data, problems):
    """Lines of an output, which must each end in CR LF and hold no other CR or LF."""
    if data and not data.endswith(b"\r\n"):
        problems.append("the output does not end in CR LF")
    lines = data.split(b"\r\n")[:-1] if data else []
    for number, line in enumerate(lines, 1):
        if b"\r" in line or b"\n" in line:
            problems.append(f"output line {number} holds a CR or LF that is not part of CR LF")
            break
    return lines


def group_code(line):
    """The group code on a code line, whatever blanks stand around it, or -1."""
    text = line.strip(b" ")
    if not re.fullmatch(rb"-?[0-9]+", text):
        return -1
    code = int(text)
    return code if 0 <= code < 2**31 else -1


def val_of(line):
    """The number at the start of a value line; blanks anywhere are ignored."""
    text = bytes(c for c in line if c not in b" \t\n")
    if text[:2].upper() in (b"&H", b"&O"):
        digits = re.match(rb"[0-9A-Fa-f]*" if text[1:2].upper() == b"H" else rb"[0-7]*", text[2:]).group(0)
        return float(int(digits, 16 if text[1:2].upper() == b"H" else 8)) if digits else 0.0
    number = re.match(rb"[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)", text)
    if not number:
        return 0.0
    exponent = re.match(rb"[eEdD]([+-]?[0-9]+)", text[number.end():])
    return float(number.group(0) + (b"e" + exponent.group(1) if exponent else b""))


def round_15(value):
    return float(f"{value:.14e}")


def num_text(value):
    """A number as a value line: sign or blank, 15 significant digits, blank."""
    if not math.isfinite(value):
        raise Refused(f"the number {value} cannot be written")
    if value == 0:
        return b" 0 "
    mantissa, exponent = f"{abs(value):.14e}".split("e")
    exponent = int(exponent)
    digits = mantissa.replace(".", "").rstrip("0") or "0"
    if exponent >= 15 or exponent < -5:
        body = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
        body += "E" + ("-" if exponent < 0 else "+") + f"{abs(exponent):02d}"
    elif exponent >= 0:
        whole, fraction = digits[:exponent + 1].ljust(exponent + 1, "0"), digits[exponent + 1:]
        body = whole + ("." + fraction if fraction else "")
    else:
        body = "0." + "0" * (-exponent - 1) + digits
    return (("-" if value < 0 else " ") + body + " ").encode("ascii")


def python_codec(page):
    page = page.strip().upper()
    for prefix in ("ANSI_", "DOS"):
        if page.startswith(prefix) and page[len(prefix):].isdigit():
            return "cp" + page[len(prefix):]
    return {"UTF-8": "utf-8", "UTF8": "utf-8"}.get(page, "cp932")


def file_codec(head):
    """The code page of a drawing's names: UTF-8 from AC1021 (2007) on, else
    $DWGCODEPAGE, else Shift-JIS as Windows writes it."""
    version = page = None
    for i, line in enumerate(head[:-2]):
        if line.strip() == b"$ACADVER":
            version = head[i + 2].strip().upper()
        elif line.strip() == b"$DWGCODEPAGE":
            page = head[i + 2].strip().decode("latin-1")
    if version and len(version) == 6 and version.startswith(b"AC") and version >= b"AC1021":
        return "utf-8"
    return python_codec(page) if page else "cp932"


def decode_escapes(text):
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)


def decode_name(raw, codec):
    try:
        return decode_escapes(raw.decode(codec, errors="replace"))
    except LookupError:
        return decode_escapes(raw.decode("cp932", errors="replace"))


def expected_conversion(lines, request):
    """The output lines the request must give (STAMP for a stamp line), the
    TEXT entities after "ENTITIES" in file order, and how many lines the head
    has. A drawing that ends with 0 / EOF before any "ENTITIES" is copied
    whole; after "ENTITIES" the pair 0 / EOF ends the drawing and what follows
    is copied. Raises Refused when the conversion must fail."""
    head_end = head_length(lines)
    if head_end is None:
        raise Refused("no ENTITIES line")
    if lines[head_end - 1] == b"EOF":
        return list(lines), [], head_end
    out = list(lines[:head_end])
    codec = file_codec(lines[:head_end])
    wanted = decode_escapes(request.layer).upper()
    texts = []
    i = head_end
    if i == len(lines):
        raise Refused("the file ends after ENTITIES")

    def pair(at):
        if at + 1 >= len(lines):
            raise Refused(f"the file ends inside a pair at line {at + 1}")
        return group_code(lines[at]), lines[at], lines[at + 1]

    while i < len(lines):
        code, code_line, value = pair(i)
        if code == 0 and value == b"EOF":
            out += lines[i:]
            break
        if code != 0 or value != b"TEXT":
            out += [code_line, value]
            i += 2
            continue
        head_line, entity = code_line, []
        i += 2
        while True:
            code, code_line, value = pair(i)
            if code == 0:
                break
            entity.append((code, code_line, value))
            i += 2
        layers = [decode_name(v, codec) for c, _, v in entity if c == 8]
        changed = bool(layers) and (not wanted or any(name.upper() == wanted for name in layers))
        paperspace = any(c == 67 and val_of(v) == 1 for c, _, v in entity)
        texts.append(TextEntity(bool(layers), any(c == 40 for c, _, _ in entity), changed, paperspace))
        out += [head_line, b"TEXT"]
        for code, code_line, value in entity:
            out.append(code_line)
            out += text_value(code, value, changed, request)
    return out, texts, head_end


def head_length(lines):
    """The number of lines up to and including the first "ENTITIES", or the
    "EOF" after a line of group code 0 when that comes first; None when the
    file has neither."""
    for i, line in enumerate(lines):
        if line == b"ENTITIES" or (line == b"EOF" and i > 0 and group_code(lines[i - 1]) == 0):
            return i + 1
    return None


def text_value(code, value, changed, request):
    """The output line or lines for one value of a TEXT entity."""
    if code in (10, 20):
        move = (request.move_x if code == 10 else request.move_y) if changed else 0
        return [num_text(val_of(value) + move)]
    if code in (11, 21) and changed:
        return [num_text(val_of(value) + (request.move_x if code == 11 else request.move_y))]
    if code == 40:
        if not changed:
            return [num_text(val_of(value))]
        height = request.height if request.fixed else request.height * val_of(value)
        return [num_text(height), b"999", STAMP]
    return [value]


def compare_lines(expected, actual, problems):
    if len(expected) != len(actual):
        problems.append(f"{len(actual)} output lines where {len(expected)} were expected")
    for number, (want, got) in enumerate(zip(expected, actual), 1):
        if want is STAMP:
            ok = got.startswith(STAMP_PREFIX) and len(got) > len(STAMP_PREFIX)
        else:
            ok = want == got
        if not ok:
            problems.append(f"output line {number} is {got!r}, expected {'a stamp' if want is STAMP else want}")
            return


# ---- the independent reader ------------------------------------------------

def plain(value):
    """A dxf attribute in a form that compares exactly (ezdxf's vectors
    compare with a tolerance)."""
    if hasattr(value, "x") and hasattr(value, "y") and hasattr(value, "z"):
        return (value.x, value.y, value.z)
    return value


def attributes(entity, leave_out=()):
    return {k: plain(v) for k, v in entity.dxf.all_existing_dxf_attribs().items() if k not in leave_out}


def fingerprint(entity):
    """What must not change in an entity the conversion leaves alone."""
    found = {"type": entity.dxftype(), "attributes": attributes(entity)}
    kind = entity.dxftype()
    if kind == "MTEXT":
        found["text"] = entity.text
    elif kind == "LWPOLYLINE":
        found["points"] = [tuple(p) for p in entity.get_points()]
    elif kind == "POLYLINE":
        found["vertices"] = [attributes(v) for v in entity.vertices]
    elif kind == "INSERT":
        found["attribs"] = [attributes(a) for a in entity.attribs]
    return found


def entities_section(doc):
    """The entities of the ENTITIES section: model space, then the active paper space."""
    return list(doc.modelspace()), list(doc.layouts.active_layout())


def judge_text(before, after, text, request, declared_page, problems, where):
    layer = decode_escapes(before.dxf.layer)
    wanted = decode_escapes(request.layer).upper()
    by_reader = text.has_layer and (not wanted or layer.upper() == wanted)
    if by_reader != text.changed and declared_page:
        problems.append(f"{where}: ezdxf reads layer {layer!r}, which decides differently from the file's bytes")
    changed = text.changed
    x, y, z = plain(before.dxf.insert)
    move_x, move_y = (request.move_x, request.move_y) if changed else (0, 0)
    want = {"insert": (round_15(x + move_x), round_15(y + move_y), z)}
    if before.dxf.hasattr("align_point"):
        ax, ay, az = plain(before.dxf.align_point)
        want["align_point"] = (round_15(ax + move_x), round_15(ay + move_y), az) if changed else (ax, ay, az)
    if text.has_height:
        height = before.dxf.height
        want["height"] = round_15((request.height if request.fixed else request.height * height) if changed else height)
    for name, value in want.items():
        if plain(after.dxf.get(name)) != value:
            problems.append(f"{where}: {name} is {plain(after.dxf.get(name))}, expected {value}")
    if attributes(before, want) != attributes(after, want):
        problems.append(f"{where}: other groups changed: {attributes(before, want)} -> {attributes(after, want)}")


def read_drawing(ezdxf, path, reader=None):
    """A drawing read by ezdxf, and the reader that managed it: the strict one
    when it can, else the one that mends damage (which some files need, and
    which in turn fails on escapes in small letters that ezdxf writes)."""
    if reader is None:
        try:
            return ezdxf.readfile(str(path)), ezdxf.readfile
        except Exception:  # any reading failure: try the mending reader
            reader = lambda name: ezdxf.recover.readfile(name)[0]
    return reader(str(path)), reader


def judge_with_reader(ezdxf, source, output, texts, request, declared_page, problems):
    before, reader = read_drawing(ezdxf, source)
    after, _ = read_drawing(ezdxf, output, reader)
    in_model, in_paper = entities_section(before)
    out_model, out_paper = entities_section(after)
    in_texts = [e for e in in_model + in_paper if e.dxftype() == "TEXT"]
    out_texts = [e for e in out_model + out_paper if e.dxftype() == "TEXT"]
    ordered = [t for t in texts if not t.paperspace] + [t for t in texts if t.paperspace]
    if not (len(in_texts) == len(out_texts) == len(ordered)):
        problems.append(f"ezdxf finds {len(in_texts)} TEXT in the input and {len(out_texts)} in the output, "
                        f"the lines hold {len(ordered)}")
        return
    for number, (b, a, text) in enumerate(zip(in_texts, out_texts, ordered), 1):
        judge_text(b, a, text, request, declared_page, problems, f"TEXT {number} ({b.dxf.text!r})")
    others_before = [fingerprint(e) for e in in_model + in_paper if e.dxftype() != "TEXT"]
    others_after = [fingerprint(e) for e in out_model + out_paper if e.dxftype() != "TEXT"]
    if others_before != others_after:
        problems.append("an entity other than TEXT changed")
    for block in before.blocks:
        if block.name.upper() in ("*MODEL_SPACE", "*PAPER_SPACE"):
            continue  # the entities section
        changed_block = after.blocks.get(block.name)
        if changed_block is None or [fingerprint(e) for e in block] != [fingerprint(e) for e in changed_block]:
            problems.append(f"block {block.name!r} changed")


# ---- conversions ------------------------------------------------------------

def run_batch(batch, source, output, request):
    command = [batch, "--layer", request.layer, "--move-x", repr(request.move_x), "--move-y", repr(request.move_y),
               "--height", repr(request.height)]
    if request.fixed:
        command.append("--fixed-size")
    environment = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8")
    return subprocess.run(command + [str(source), str(output)], capture_output=True, env=environment)


def judge(batch, ezdxf, source, output, request):
    """Problems found with one conversion; none when it was right."""
    problems = []
    data = source.read_bytes()
    lines = split_lines(data)
    try:
        expected, texts, head_end = expected_conversion(lines, request)
        refused = None
    except Refused as reason:
        refused = str(reason)
    if output.exists():
        output.unlink()
    result = run_batch(batch, source, output, request)
    if refused:
        if result.returncode != 1 or output.exists():
            problems.append(f"must fail ({refused}) but exit status {result.returncode}")
        return problems
    if result.returncode != 0:
        return [f"exit status {result.returncode}: {result.stderr.decode(errors='replace').strip()}"]
    report = result.stdout.decode(errors="replace")
    counts = re.search(r"TEXT (\d+) 個のうち (\d+) 個", report)
    want_counts = (len(texts), sum(t.changed for t in texts))
    if lines[head_end - 1] == b"EOF":
        if "ENTITIES セクションが見つかりませんでした" not in report:
            problems.append(f"report {result.stdout!r}, expected that no ENTITIES section was found")
    elif not counts or tuple(map(int, counts.groups())) != want_counts:
        problems.append(f"report {result.stdout!r}, expected TEXT {want_counts[0]} / changed {want_counts[1]}")
    compare_lines(expected, crlf_lines(output.read_bytes(), problems), problems)
    if source.read_bytes() != data:
        problems.append("the input changed")
    head = lines[:head_end]
    declared = any(line.strip() in (b"$DWGCODEPAGE", b"$ACADVER") for line in head)
    judge_with_reader(ezdxf, source, output, texts, request, declared, problems)
    return problems


# ---- drawings written by ezdxf ---------------------------------------------

LAYERS = ["Wall", "Text-A", "\u6587\u5b57", "\uff76\uff85", "Stra\u00dfe"]
VERSIONS = [("R12", "cp932"), ("R12", "cp1252"), ("R2000", "cp932"), ("R2000", "cp1252"), ("R2004", "cp932"),
            ("R2007", None), ("R2010", None), ("R2013", None), ("R2018", None)]


def make_drawing(ezdxf, version, encoding, path):
    from ezdxf.enums import TextEntityAlignment as Align
    doc = ezdxf.new(version)
    if encoding:
        doc.encoding = encoding
    for number, name in enumerate(LAYERS, 1):
        doc.layers.add(name, color=number)
    block = doc.blocks.new("MARK")
    block.add_text("in block", dxfattribs={"layer": "Wall", "height": 1.5}).set_placement((1, 2))
    block.add_attdef("TAG", (0, -2), dxfattribs={"height": 0.5, "layer": "Wall"})
    block.add_circle((0, 0), 3, dxfattribs={"layer": "Wall"})
    msp = doc.modelspace()
    for number, name in enumerate(LAYERS):
        x, y = 1234.567890123456789 * number, -0.000001234 * number
        msp.add_text(f"{name} left", dxfattribs={"layer": name, "height": 0.1 + 0.2 * number}).set_placement((x, y))
        msp.add_text(f"{name} \u4e2d\u592e", dxfattribs={"layer": name, "height": 2.5, "rotation": 30}).set_placement(
            (10, 20 + number, 5), align=Align.MIDDLE_CENTER)
        msp.add_text("aligned \u00e4", dxfattribs={"layer": name.lower(), "height": 1}).set_placement(
            (0, number), (40, number + 3), align=Align.ALIGNED)
        msp.add_text("right", dxfattribs={"layer": name.upper()}).set_placement((1e15, -1e-7), align=Align.TOP_RIGHT)
    if version != "R12":
        msp.add_mtext("MTEXT on \u6587\u5b57", dxfattribs={"layer": "\u6587\u5b57", "char_height": 2, "insert": (5, 5)})
    msp.add_line((0, 0), (100, 50), dxfattribs={"layer": "Wall"})
    msp.add_circle((3, 4), 5, dxfattribs={"layer": "Text-A"})
    if version == "R12":
        msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)], dxfattribs={"layer": "Wall"})
    else:
        msp.add_lwpolyline([(0, 0), (10, 0), (10, 10)], dxfattribs={"layer": "Wall"})
    msp.add_blockref("MARK", (50, 60), dxfattribs={"layer": "Wall"}).add_auto_attribs({"TAG": "\u756a\u53f7 7"})
    doc.saveas(path)


def written_drawings(ezdxf, folder):
    for version, encoding in VERSIONS:
        path = folder / f"ezdxf_{version}_{encoding or 'utf8'}.dxf"
        make_drawing(ezdxf, version, encoding, path)
        yield path
    # The same drawing with the other line ends.
    source = folder / "ezdxf_R2000_cp932.dxf"
    for name, end in (("crlf", b"\r\n"), ("cr", b"\r")):
        path = folder / f"ezdxf_R2000_cp932_{name}.dxf"
        path.write_bytes(source.read_bytes().replace(b"\n", end))
        yield path
    # An old DOS drawing: a line holding 0x1A (Ctrl-Z) after 0 / EOF.
    old = folder / "ezdxf_R12_cp932.dxf"
    path = folder / "ezdxf_R12_cp932_dos_end.dxf"
    path.write_bytes(old.read_bytes() + b"\x1a")
    yield path
    # A block library: the same drawing without its entity section.
    lines = split_lines(old.read_bytes())
    start = next(i for i in range(0, len(lines) - 3, 2) if lines[i + 1] == b"SECTION" and lines[i + 3] == b"ENTITIES")
    end = next(i for i in range(start, len(lines) - 1, 2) if lines[i + 1] == b"ENDSEC") + 2
    path = folder / "ezdxf_R12_cp932_blocks_only.dxf"
    path.write_bytes(b"\n".join(lines[:start] + lines[end:]) + b"\n")
    yield path


def written_requests():
    return [Request("", 0.0, 0.0, 1.0, False),
            Request("wall", 12.5, -3.25, 2.0, False),
            Request("\u6587\u5b57", -1000.125, 0.1, 0.35, True),
            Request("\uff76\uff85", 1e-9, 7.0, 3.0, False),
            Request("STRASSE", 0.5, 0.5, 0.5, False),
            Request("no such layer", 1.0, 1.0, 3.0, False)]


def corpus_requests(source):
    """Every layer as it is, every layer moved at a fixed size, and the layer
    with the most TEXT entities, in small letters, moved and scaled."""
    lines = split_lines(source.read_bytes())
    requests = [Request("", 0.0, 0.0, 1.0, False), Request("", -7.25, 1e3, 0.125, True)]
    if b"ENTITIES" in lines:
        head_end = lines.index(b"ENTITIES") + 1
        codec = file_codec(lines[:head_end])
        layers = collections.Counter()
        in_text = False
        for i in range(head_end, len(lines) - 1, 2):
            code = group_code(lines[i])
            if code == 0:
                in_text = lines[i + 1] == b"TEXT"
            elif code == 8 and in_text:
                layers[decode_name(lines[i + 1], codec)] += 1
        if layers:
            # A name with letters, when there is one, so that the capitals count.
            name = max(layers, key=lambda n: (n.lower() != n.upper(), layers[n]))
            requests.append(Request(name.lower(), 2.5, -0.5, 3.0, False))
    return requests


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    batch = sys.argv[1]
    corpus = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else None
    try:
        import ezdxf
        import ezdxf.recover
    except ImportError:
        print("ezdxf is not installed (Debian: python3-ezdxf)")
        return 1 if os.environ.get("DUMOL_REQUIRE_EZDXF") else SKIPPED
    failures = 0
    with tempfile.TemporaryDirectory(prefix="dumol_judge_") as temporary:
        folder = pathlib.Path(temporary)
        work = [(path, written_requests()) for path in written_drawings(ezdxf, folder)]
        if corpus and corpus.is_dir():
            work += [(path, corpus_requests(path)) for path in sorted(corpus.glob("*.dxf"))]
        else:
            print(f"no real drawings at {corpus}; only drawings written by ezdxf are judged")
        for source, requests in work:
            for number, request in enumerate(requests, 1):
                problems = judge(batch, ezdxf, source, folder / "out.dxf", request)
                verdict = "ok" if not problems else "WRONG"
                print(f"{verdict:5} {source.name} request {number} {request}")
                for problem in problems[:10]:
                    print(f"      {problem}")
                failures += bool(problems)
    print(f"{failures} wrong conversions" if failures else "every conversion judged right")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
