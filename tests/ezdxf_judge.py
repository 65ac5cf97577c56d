#!/usr/bin/env python3
"""Judges dumol-batch by an independent reader.

    ezdxf_judge.py DUMOL_BATCH [CORPUS_FOLDER]

Drawings are written with ezdxf (DXF R12 to 2018; Shift-JIS, cp1252 and
UTF-8; TEXT on layers with mixed-case and Japanese names, justified TEXT with
an alignment point, TEXT inside blocks, MTEXT, INSERT with attributes; and
drawings for --entity-types: MTEXT with inline heights, one split between
pieces of its content, a direction vector and columns, attributes on other
layers than their INSERT, a multi-line attribute) into a temporary folder,
or, given CORPUS_FOLDER, the real drawings there are taken, and every one
is converted by dumol-batch under several requests, some of them with MTEXT and ATTRIB
chosen. Each conversion is then judged twice:

- line by line, with a model of the conversion written here from the rules
  of the format: the output has exactly the input's lines, byte for byte,
  except the X, Y and height values of each TEXT entity after "ENTITIES"
  (written anew as numbers), the alignment point of a changed entity, and
  the comment pair ("999", stamp) after a changed height; of a changed
  MTEXT or ATTRIB its points, heights, widths and absolute inline heights
  as the rules below edited_entity() say, an unchanged one byte for byte;
  every output line ends in CR LF; the report line counts the same entities;
- with a choice of text (--area, --layout, --handles), only the entities
  whose first 10/20 lies in the area (its layout's, edges included) or that
  are picked by handle or by place (counted over TEXT, MTEXT and ATTRIB)
  change, and the picks that none of the chosen kinds has are named;
- by ezdxf, which reads input and output: every TEXT entity has the
  insertion point, alignment point, height, string and layer the request
  asks for, every chosen MTEXT and ATTRIB its moved point, height, width,
  content and unchanged direction vector, and every other entity, in the
  entities section and in the blocks, is as it was; with a choice, every
  text entity whose insertion point ezdxf reads inside the area, or whose
  handle is picked, is moved by the request, every other one not.

Requests that replace text (--replace, --replace-regex) are judged by ezdxf
alone: every chosen entity's plain text (a TEXT's or ATTRIB's, an MTEXT's)
is Python's str.replace or re.sub of the input's, made in order, and its
other attributes are as they were; every other entity, in the entities
section and in the blocks, is as it was; the report line counts the
entities and occurrences replaced. A replacement the drawing's code page
cannot hold must fail the conversion, with no output.

Exit status 0 when every conversion was right, 1 when one was not, 77 when
ezdxf is not installed or CORPUS_FOLDER holds no drawing: the judge says so,
and ctest reports it as skipped (a failure in continuous integration, see
in_ci()).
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

# `types`: the entity types to change, as --entity-types names them;
# `area`: (x1, y1, x2, y2) or with a layout's name fifth, as --area and
# --layout give it; `picks`: what --handles is given.
Request = collections.namedtuple("Request", "layer move_x move_y height fixed types area picks",
                                 defaults=(("TEXT",), None, None))
# `by_place`: picked by its place; `layer_ok`: its layer is the request's.
TextEntity = collections.namedtuple("TextEntity", "has_layer has_height changed paperspace kind scale by_place layer_ok",
                                    defaults=("TEXT", None, False, None))
ALL_TYPES = ("TEXT", "MTEXT", "ATTRIB")
# A request that only replaces text (--replace, --replace-regex): each of
# `replacements` is (find, replacement, regex), the replacement in ICU's
# form ("$1" for a group).
Replacing = collections.namedtuple("Replacing", "layer types replacements")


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


def plain_handle(text):
    """A handle's value as a number: hexadecimal digits, blanks around them,
    at most 16 after leading zeros; 0 for anything else."""
    text = text.strip(" ").lstrip("0") or ("0" if text.strip(" ") else "")
    if not text or len(text) > 16 or any(c not in "0123456789abcdefABCDEF" for c in text):
        return 0
    return int(text, 16)


def request_picks(request):
    """The handles and places that `request.picks` names."""
    items = [item.strip(" ") for item in request.picks.split(",")] if request.picks is not None else []
    places = {int(item[1:]) for item in items if item.startswith("#")}
    return {plain_handle(item) for item in items if not item.startswith("#")} - {0}, places


def chosen_by(entity, place, request, met):
    """Whether the choice of `request` takes the entity of `place` whose
    pairs are `entity`, and whether by its place; the picks it has go into
    `met`."""
    if request.area is None and request.picks is None:
        return True, False
    first = {}
    for code, _, value in entity:
        first.setdefault(code, value)
    handles, places = request_picks(request)
    handle = plain_handle(first.get(5, b"").decode("latin-1"))
    by_place = place in places
    picked = by_place or handle in handles
    met.update({handle} & handles)
    met.update({f"#{place}"} if by_place else set())
    inside = False
    if request.area is not None:
        x1, y1, x2, y2 = request.area[:4]
        layout = request.area[4] if len(request.area) > 4 else ""
        x, y = val_of(first.get(10, b"0")), val_of(first.get(20, b"0"))
        paper = 67 in first and val_of(first[67]) == 1
        name = first.get(410, b"").decode("latin-1")
        stands = (not paper) if not layout else paper and (not name or name.upper() == layout.upper())
        inside = stands and min(x1, x2) <= x <= max(x1, x2) and min(y1, y2) <= y <= max(y1, y2)
    return picked or inside, by_place


def missing_picks(request, met):
    """The picks of `request` not in `met`, as the report names them."""
    handles, places = request_picks(request)
    return ([f"{h:X}" for h in sorted(handles) if h not in met] +
            [f"#{p}" for p in sorted(places) if f"#{p}" not in met])


def expected_conversion(lines, request, met=None):
    """The output lines the request must give (STAMP for a stamp line), the
    TEXT entities after "ENTITIES" in file order, and how many lines the head
    has; the picks met go into `met`. A drawing that ends with 0 / EOF
    before any "ENTITIES" is copied whole; after "ENTITIES" the pair 0 / EOF ends the drawing and what follows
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

    heads = [kind.encode() for kind in request.types]
    met = set() if met is None else met
    place = 0
    while i < len(lines):
        code, code_line, value = pair(i)
        if code == 0 and value == b"EOF":
            out += lines[i:]
            break
        place += code == 0 and value.decode("latin-1") in ALL_TYPES
        if code != 0 or value not in heads:
            out += [code_line, value]
            i += 2
            continue
        head_line, kind, entity = code_line, value.decode(), []
        i += 2
        while True:
            code, code_line, value = pair(i)
            if code == 0:
                break
            entity.append((code, code_line, value))
            i += 2
        layers = [decode_name(v, codec) for c, _, v in entity if c == 8]
        layer_ok = bool(layers) and (not wanted or any(name.upper() == wanted for name in layers))
        chosen, by_place = chosen_by(entity, place, request, met)
        changed = layer_ok and chosen
        paperspace = any(c == 67 and val_of(v) == 1 for c, _, v in entity)
        out += [head_line, kind.encode()]
        if kind == "TEXT":
            texts.append(TextEntity(bool(layers), any(c == 40 for c, _, _ in entity), changed, paperspace,
                                    by_place=by_place, layer_ok=layer_ok))
            for code, code_line, value in entity:
                out.append(code_line)
                out += text_value(code, value, changed, request)
        elif not changed:
            texts.append(TextEntity(bool(layers), False, False, paperspace, kind, by_place=by_place, layer_ok=layer_ok))
            out += [line for _, code_line, value in entity for line in (code_line, value)]
        else:
            edited, scale = edited_entity(kind, entity, request)
            texts.append(TextEntity(True, True, True, paperspace, kind, scale, by_place, layer_ok))
            out += edited
    return out, texts, head_end


def head_length(lines):
    """The number of lines up to and including the first "ENTITIES", or the
    "EOF" after a line of group code 0 when that comes first; None when the
    file has neither."""
    for i, line in enumerate(lines):
        if line == b"ENTITIES" or (line == b"EOF" and i > 0 and group_code(lines[i - 1]) == 0):
            return i + 1
    return None


# What the groups of MTEXT and ATTRIB are, by part: an MTEXT's own groups
# (and those of the MTEXT embedded in a multi-line ATTRIB, after group
# 101), an ATTRIB's own (as TEXT's), and the columns embedded in an MTEXT.
ROLES = {
    "text": {10: "x", 20: "y", 11: "x", 21: "y", 40: "height"},
    "mtext": {10: "x", 20: "y", 40: "height", 41: "length", 46: "length", 1: "content", 3: "content"},
    "columns": {11: "x", 21: "y", **{code: "length" for code in range(40, 47)}},
}


def edited_entity(kind, entity, request):
    """The output lines of a changed MTEXT or ATTRIB (head excluded), and
    the factor its MTEXT part's sizes were scaled by (None: not scaled)."""
    part = "mtext" if kind == "MTEXT" else "text"
    parts = []
    for code, _, _ in entity:
        if code == 101:
            part = "columns" if kind == "MTEXT" else "mtext"
        parts.append(part)
    heights = [val_of(v) for (c, _, v), p in zip(entity, parts) if c == 40 and p == "mtext"]
    scale = None
    if heights:
        scale = request.height if not request.fixed else (request.height / heights[0] if heights[0] else 1.0)
    content = [k for k, ((c, _, _), p) in enumerate(zip(entity, parts)) if ROLES[p].get(c) == "content"]
    pieces = scaled_content([entity[k][2] for k in content], scale) if scale not in (None, 1.0) else None
    out = []
    for k, ((code, code_line, value), p) in enumerate(zip(entity, parts)):
        out.append(code_line)
        role = ROLES[p].get(code)
        if role in ("x", "y"):
            out.append(num_text(val_of(value) + (request.move_x if role == "x" else request.move_y)))
        elif role == "height":
            out += [num_text(request.height if request.fixed else request.height * val_of(value)), b"999", STAMP]
        elif role == "length" and scale is not None:
            out.append(num_text(val_of(value) * scale))
        elif role == "content" and pieces is not None:
            out.append(pieces[content.index(k)])
        else:
            out.append(value)
    return out, scale


def scaled_content(pieces, scale):
    """MTEXT content split over pieces with its absolute inline heights
    ("\\H2.5;", not "\\H2.5x;") times `scale`; a new number goes into the
    piece where the old one began."""
    joined = b"".join(pieces)
    owner = [k for k, piece in enumerate(pieces) for _ in piece]
    edits = {}  # start of a number -> (its end, the new number)
    i = 0
    while i < len(joined) - 1:
        if joined[i:i + 1] != b"\\":
            i += 1
            continue
        number = re.match(rb"([0-9.]{1,32});", joined[i + 2:]) if joined[i + 1:i + 2] == b"H" else None
        if number:
            try:
                value = float(number.group(1)) * scale
            except ValueError:
                value = None
            if value is not None:
                edits[i + 2] = (i + 2 + len(number.group(1)), num_text(value).strip(b" "))
        i += 2
    out = [bytearray() for _ in pieces]
    skip_to = 0
    for at, byte in enumerate(joined):
        if at in edits:
            skip_to, number = edits[at]
            out[owner[at]] += number
        if at >= skip_to:
            out[owner[at]].append(byte)
    return [bytes(piece) for piece in out]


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


def fingerprint(entity, judged=("TEXT",)):
    """What must not change in an entity the conversion leaves alone; the
    attributes of an INSERT only when ATTRIB is not among the `judged`
    types."""
    found = {"type": entity.dxftype(), "attributes": attributes(entity)}
    kind = entity.dxftype()
    if kind == "MTEXT":
        found["text"] = entity.text
    elif kind == "LWPOLYLINE":
        found["points"] = [tuple(p) for p in entity.get_points()]
    elif kind == "POLYLINE":
        found["vertices"] = [attributes(v) for v in entity.vertices]
    elif kind == "INSERT" and "ATTRIB" not in judged:
        found["attribs"] = [attributes(a) for a in entity.attribs]
    return found


def entities_section(doc):
    """The entities of the ENTITIES section: model space, then the active paper space."""
    return list(doc.modelspace()), list(doc.layouts.active_layout())


def chosen_by_reader(entity, text, request, layout):
    """Whether the choice of `request` takes `entity` as ezdxf reads it, in
    the model space (`layout` None) or in paper space of `layout`: its
    insertion point in the area, its handle picked, or, which ezdxf cannot
    tell, its place picked as the line model found."""
    if request.area is None and request.picks is None:
        return True
    handles, _ = request_picks(request)
    if text.by_place or plain_handle(entity.dxf.handle or "") in handles:
        return True
    if request.area is None:
        return False
    x1, y1, x2, y2 = request.area[:4]
    area_layout = request.area[4].upper() if len(request.area) > 4 else None
    if area_layout != (layout.upper() if layout is not None else None):
        return False
    x, y, _ = plain(entity.dxf.insert)
    return min(x1, x2) <= x <= max(x1, x2) and min(y1, y2) <= y <= max(y1, y2)


def judge_text(before, after, text, request, declared_page, problems, where, layout=None):
    layer = decode_escapes(before.dxf.layer)
    wanted = decode_escapes(request.layer).upper()
    by_reader = text.has_layer and (not wanted or layer.upper() == wanted)
    by_reader = by_reader and chosen_by_reader(before, text, request, layout)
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


def judge_changed_kind(before, after, kind, texts, judge_one, request, problems, layout_of=lambda entity: None):
    """Pairs the entities of `kind` ezdxf reads with the line model's; with
    a choice, ezdxf's reading of each entity's place decides as the lines
    do (`layout_of` names the layout of a paper space entity)."""
    before = [e for e in before if e.dxftype() == kind]
    after = [e for e in after if e.dxftype() == kind]
    model = [t for t in texts if t.kind == kind and not t.paperspace] + [t for t in texts if t.kind == kind and t.paperspace]
    if not (len(before) == len(after) == len(model)):
        problems.append(f"ezdxf finds {len(before)} {kind} in the input and {len(after)} in the output, "
                        f"the lines hold {len(model)}")
        return
    for number, (b, a, text) in enumerate(zip(before, after, model), 1):
        if text.layer_ok and text.changed != chosen_by_reader(b, text, request, layout_of(b)):
            problems.append(f"{kind} {number}: ezdxf reads it {'out of' if text.changed else 'in'} the choice")
        judge_one(b, a, text, request, problems, f"{kind} {number}")


def moved(point, request, changed):
    x, y, z = plain(point)
    return (round_15(x + request.move_x), round_15(y + request.move_y), z) if changed else (x, y, z)


def compare_attributes(before, after, want, problems, where):
    for name, value in want.items():
        if plain(after.dxf.get(name)) != value:
            problems.append(f"{where}: {name} is {plain(after.dxf.get(name))}, expected {value}")
    if attributes(before, want) != attributes(after, want):
        problems.append(f"{where}: other groups changed: {attributes(before, want)} -> {attributes(after, want)}")


def mtext_want(before, text, request):
    """The MTEXT attributes a changed MTEXT (or embedded one) must have; its
    direction vector is among the others, which stay."""
    want = {"insert": moved(before.dxf.insert, request, True)}
    if before.dxf.hasattr("char_height"):
        height = before.dxf.char_height
        want["char_height"] = round_15(request.height if request.fixed else request.height * height)
    for name in ("width", "defined_height"):
        if before.dxf.hasattr(name) and text.scale is not None:
            want[name] = round_15(before.dxf.get(name) * text.scale)
    return want


def mtext_content(before, text):
    if text.scale in (None, 1.0):
        return before.text
    return scaled_content([before.text.encode("utf-8")], text.scale)[0].decode("utf-8")


def judge_mtext(before, after, text, request, problems, where):
    if not text.changed:
        if fingerprint(before, ALL_TYPES) != fingerprint(after, ALL_TYPES):
            problems.append(f"{where}: an MTEXT on another layer changed")
        return
    compare_attributes(before, after, mtext_want(before, text, request), problems, where)
    if after.text != mtext_content(before, text):
        problems.append(f"{where}: content {after.text!r}, expected {mtext_content(before, text)!r}")
    # Only the columns embedded in the MTEXT (DXF 2018) scale; older
    # versions keep them in extended data, which stays.
    if before.has_columns and text.scale is not None and before.doc.dxfversion >= "AC1032":
        for name in ("width", "gutter_width"):
            want = round_15(getattr(before.columns, name) * text.scale)
            if getattr(after.columns, name) != want:
                problems.append(f"{where}: column {name} is {getattr(after.columns, name)}, expected {want}")


def judge_attrib(before, after, text, request, problems, where):
    if not text.changed:
        if attributes(before) != attributes(after):
            problems.append(f"{where}: an ATTRIB on another layer changed")
        return
    want = {"insert": moved(before.dxf.insert, request, True)}
    if before.dxf.hasattr("align_point"):
        want["align_point"] = moved(before.dxf.align_point, request, True)
    if before.dxf.hasattr("height"):
        height = before.dxf.height
        want["height"] = round_15(request.height if request.fixed else request.height * height)
    compare_attributes(before, after, want, problems, where)
    if before.has_embedded_mtext_entity:
        inner_before, inner_after = before.virtual_mtext_entity(), after.virtual_mtext_entity()
        compare_attributes(inner_before, inner_after, mtext_want(inner_before, text, request), problems,
                           where + " (embedded MTEXT)")
        if inner_after.text != mtext_content(inner_before, text):
            problems.append(f"{where}: embedded content {inner_after.text!r}")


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
    ordered = [t for t in texts if not t.paperspace and t.kind == "TEXT"]
    ordered += [t for t in texts if t.paperspace and t.kind == "TEXT"]
    if "TEXT" in request.types and not (len(in_texts) == len(out_texts) == len(ordered)):
        problems.append(f"ezdxf finds {len(in_texts)} TEXT in the input and {len(out_texts)} in the output, "
                        f"the lines hold {len(ordered)}")
        return
    layout = before.layouts.active_layout().name
    paper = {id(e) for e in in_paper} | {id(a) for e in in_paper if e.dxftype() == "INSERT" for a in e.attribs}

    def layout_of(entity):
        return layout if id(entity) in paper else None

    for number, (b, a, text) in enumerate(zip(in_texts, out_texts, ordered), 1):
        judge_text(b, a, text, request, declared_page, problems, f"TEXT {number} ({b.dxf.text!r})", layout_of(b))
    if "MTEXT" in request.types:
        judge_changed_kind(in_model + in_paper, out_model + out_paper, "MTEXT", texts, judge_mtext, request, problems,
                           layout_of)
    if "ATTRIB" in request.types:
        attribs = [[a for e in entities if e.dxftype() == "INSERT" for a in e.attribs]
                   for entities in (in_model + in_paper, out_model + out_paper)]
        judge_changed_kind(attribs[0], attribs[1], "ATTRIB", texts, judge_attrib, request, problems, layout_of)
    judged = set(request.types)

    def others(entities):
        return [fingerprint(e, judged) for e in entities if e.dxftype() not in judged]

    if others(in_model + in_paper) != others(out_model + out_paper):
        problems.append("an entity of a type not changed changed")
    for block in before.blocks:
        if block.name.upper() in ("*MODEL_SPACE", "*PAPER_SPACE"):
            continue  # the entities section
        changed_block = after.blocks.get(block.name)
        if changed_block is None or [fingerprint(e) for e in block] != [fingerprint(e) for e in changed_block]:
            problems.append(f"block {block.name!r} changed")


# ---- conversions ------------------------------------------------------------

def request_options(request):
    """The options of dumol-batch that make `request`."""
    options = ["--layer", request.layer, "--move-x", repr(request.move_x), "--move-y", repr(request.move_y),
               "--height", repr(request.height)]
    if request.fixed:
        options.append("--fixed-size")
    if request.types != ("TEXT",):
        options += ["--entity-types", ",".join(request.types)]
    if request.area is not None:
        options += ["--area", ",".join(repr(float(n)) for n in request.area[:4])]
        if len(request.area) > 4:
            options += ["--layout", request.area[4]]
    if request.picks is not None:
        options += ["--handles", request.picks]
    return options


def replacing_options(request):
    """The options of dumol-batch that make the Replacing `request`."""
    options = ["--layer", request.layer, "--entity-types", ",".join(request.types)]
    for find, new, regex in request.replacements:
        options += ["--replace-regex" if regex else "--replace", find, new]
    return options


def run_batch(batch, source, output, request, preview=False):
    """Converts `source` into `output` under `request`, or with `preview`
    draws its picture into `output` instead."""
    files = ["--preview", str(output), str(source)] if preview else [str(source), str(output)]
    environment = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8")
    options = replacing_options(request) if isinstance(request, Replacing) else request_options(request)
    return subprocess.run([batch] + options + files, capture_output=True, env=environment)


def judge(batch, ezdxf, source, output, request):
    """Problems found with one conversion; none when it was right."""
    if isinstance(request, Replacing):
        return judge_replacing(batch, ezdxf, source, output, request)
    problems = []
    data = source.read_bytes()
    lines = split_lines(data)
    met = set()
    try:
        expected, texts, head_end = expected_conversion(lines, request, met)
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
    if lines[head_end - 1] == b"EOF":
        if "ENTITIES セクションが見つかりませんでした" not in report:
            problems.append(f"report {result.stdout!r}, expected that no ENTITIES section was found")
    else:
        for kind in request.types:
            counts = re.search(rf"(?<![A-Z]){kind} (\d+) 個のうち (\d+) 個", report)
            want_counts = (sum(t.kind == kind for t in texts), sum(t.changed for t in texts if t.kind == kind))
            if not counts or tuple(map(int, counts.groups())) != want_counts:
                problems.append(f"report {result.stdout!r}, expected {kind} {want_counts[0]} / changed {want_counts[1]}")
        missing = missing_picks(request, met)
        said = re.search(r"指定した文字図形 (.*) は見つかりませんでした。", report)
        if (said.group(1).split("、") if said else []) != missing:
            problems.append(f"report {result.stdout!r}, expected the picks {missing} as not found")
    compare_lines(expected, crlf_lines(output.read_bytes(), problems), problems)
    if source.read_bytes() != data:
        problems.append("the input changed")
    head = lines[:head_end]
    declared = any(line.strip() in (b"$DWGCODEPAGE", b"$ACADVER") for line in head)
    judge_with_reader(ezdxf, source, output, texts, request, declared, problems)
    return problems


# ---- replacing ----------------------------------------------------------------

def python_replacement(replacement):
    """An ICU replacement as re.sub takes it: "$1" becomes "\\g<1>"."""
    return re.sub(r"\$(\d+)", r"\\g<\1>", replacement)


def replaced(text, replacements):
    """`text` after `replacements`, made in order, the occurrences replaced
    and the replacement texts that were used."""
    occurrences, used = 0, []
    for find, new, regex in replacements:
        if regex:
            text, count = re.subn(find, python_replacement(new), text)
        else:
            count = text.count(find)
            text = text.replace(find, new)
        occurrences += count
        used += [new] if count else []
    return text, occurrences, used


def normalised(entity):
    """The attributes of a text entity other than its text, their numbers as
    a conversion writes the ones it rewrites (15 significant digits), which
    leaves the others as they were."""
    found = {}
    for name, value in attributes(entity, ("text",)).items():
        if isinstance(value, tuple):
            value = tuple(round_15(v) for v in value)
        elif isinstance(value, float):
            value = round_15(value)
        found[name] = value
    return found


def shown(entity):
    """The plain text of a text entity as CAD programs show it: ezdxf leaves
    the "\\U+XXXX" forms of TEXT as they are written."""
    return decode_escapes(entity.plain_text())


def embedded(entity):
    """The MTEXT embedded in a multi-line attribute, or None."""
    return entity.virtual_mtext_entity() if entity.dxftype() == "ATTRIB" and entity.has_embedded_mtext_entity else None


def text_entities(entities, types):
    """The text entities of `types` among `entities`, attributes after their INSERT, as dumol meets them."""
    found = []
    for e in entities:
        if e.dxftype() in types:
            found.append(e)
        if e.dxftype() == "INSERT" and "ATTRIB" in types:
            found += list(e.attribs)
    return found


def judge_replacing(batch, ezdxf, source, output, request):
    """Problems found with one conversion that replaces text."""
    lines = split_lines(source.read_bytes())
    codec = file_codec(lines[:lines.index(b"ENTITIES") + 1]) if b"ENTITIES" in lines else "cp932"
    if output.exists():
        output.unlink()
    result = run_batch(batch, source, output, request)
    before, reader = read_drawing(ezdxf, source)
    in_model, in_paper = entities_section(before)
    chosen, changed, occurrences, unwritable = [], 0, 0, False
    for e in text_entities(in_model + in_paper, request.types):
        on_layer = not request.layer or e.dxf.layer.upper() == request.layer.upper()
        new, count, used = replaced(shown(e), request.replacements) if on_layer else (None, 0, [])
        if on_layer and embedded(e) is not None:
            inner, inner_count, inner_used = replaced(shown(embedded(e)), request.replacements)
            new = (new, inner)
            count += inner_count
            used += inner_used
        chosen.append(new)
        changed += count > 0
        occurrences += count
        unwritable = unwritable or any(text.encode(codec, errors="ignore").decode(codec) != text for text in used)
    if unwritable:
        return [] if result.returncode == 1 and not output.exists() else [
            f"a replacement the code page lacks must fail, exit status {result.returncode}"]
    if result.returncode != 0:
        return [f"exit status {result.returncode}: {result.stderr.decode(errors='replace').strip()}"]
    problems = []
    said = re.search(r"文字図形 (\d+) 個の文字列の (\d+) 箇所を置換しました。", result.stdout.decode(errors="replace"))
    if b"ENTITIES" in lines and (not said or tuple(map(int, said.groups())) != (changed, occurrences)):
        problems.append(f"report {result.stdout!r}, expected {changed} entities and {occurrences} occurrences")
    after, _ = read_drawing(ezdxf, output, reader)
    out_model, out_paper = entities_section(after)
    outs = text_entities(out_model + out_paper, request.types)
    if len(outs) != len(chosen):
        return problems + [f"{len(chosen)} text entities in the input, {len(outs)} in the output"]
    for number, (b, a, new) in enumerate(zip(text_entities(in_model + in_paper, request.types), outs, chosen), 1):
        where = f"{b.dxftype()} {number} ({shown(b)!r})"
        reads = (shown(a), shown(embedded(a))) if embedded(b) is not None else shown(a)
        if new is None:
            new = (shown(b), shown(embedded(b))) if embedded(b) is not None else shown(b)
        if reads != new:
            problems.append(f"{where}: reads {reads!r}, expected {new!r}")
        if normalised(b) != normalised(a):
            problems.append(f"{where}: other groups changed: {normalised(b)} -> {normalised(a)}")

    def others(entities):
        return [fingerprint(e, request.types) for e in entities if e.dxftype() not in request.types]

    if others(in_model + in_paper) != others(out_model + out_paper):
        problems.append("an entity of a type not changed changed")
    for block in before.blocks:
        changed_block = after.blocks.get(block.name)
        if block.name.upper() not in ("*MODEL_SPACE", "*PAPER_SPACE") and (
                changed_block is None or [fingerprint(e) for e in block] != [fingerprint(e) for e in changed_block]):
            problems.append(f"block {block.name!r} changed")
    return problems


def replacing_requests():
    """Literal and regular replacements on every layer, one that makes the
    long MTEXT longer and then shorter on the layer Wall, and one whose
    Korean letter only UTF-8 drawings hold."""
    return [Replacing("", ALL_TYPES, (("left", "LEFT", False), ("\u6587\u5b57", "\u3082\u3058", False),
                                      (r"(\d+)", "#$1", True))),
            Replacing("wall", ("TEXT", "MTEXT"), (("y", "yy", False), ("xx", "x", False), ("t$", "T", True))),
            Replacing("", ALL_TYPES, (("\u4e2d\u592e", "\ud55c", False),))]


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


def make_text_types_drawing(ezdxf, version, path):
    """MTEXT and attributes: inline heights (one split between the pieces of
    groups 3 and 1, a relative one, an escaped backslash), a direction
    vector, columns, attributes on other layers than their INSERT, and in
    DXF 2018 a multi-line attribute; ATTDEF and MTEXT in a block."""
    from ezdxf.entities import MText
    doc = ezdxf.new(version)
    if version != "R2018":
        doc.encoding = "cp932"
    for number, name in enumerate(LAYERS, 1):
        doc.layers.add(name, color=number)
    block = doc.blocks.new("TITLE")
    block.add_attdef("NAME", (0, 0), dxfattribs={"height": 2.5, "layer": "Wall"})
    block.add_attdef("NOTE", (0, -5), dxfattribs={"height": 1.5, "layer": "Wall"})
    block.add_mtext("\\H3;in block", dxfattribs={"layer": "Wall", "char_height": 1})
    msp = doc.modelspace()
    # ezdxf writes content in pieces of 250 characters: "\\H2.5;" straddles the first end.
    long = "x" * 247 + "\\H2.5;" + "y" * 300 + "\\H1.5x;z\\\\H2;\\H0.75;end"
    msp.add_mtext(long, dxfattribs={"layer": "Wall", "char_height": 2, "insert": (5, 5), "width": 40,
                                    "text_direction": (1, 1, 0)})
    msp.add_mtext("{\\H0.7;\\C1;red} \u6587\u5b57", dxfattribs={"layer": "\u6587\u5b57", "char_height": 0.35,
                                                              "insert": (1, 2)})
    msp.add_mtext("door", dxfattribs={"layer": "Text-A", "char_height": 3, "insert": (7, 8)})
    msp.add_text("text", dxfattribs={"layer": "Wall", "height": 1}).set_placement((3, 4))
    doc.layouts.get("Layout1").add_text("paper", dxfattribs={"layer": "Wall", "height": 1}).set_placement((3, 4))
    if version == "R2018":
        msp.add_mtext_static_columns(["one", "two"], width=10, gutter_width=1, height=20,
                                     dxfattribs={"layer": "Wall", "char_height": 1, "insert": (100, 100)})
    insert = msp.add_blockref("TITLE", (50, 60), dxfattribs={"layer": "Text-A"})
    insert.add_attrib("NAME", "\u540d\u524d", (50, 60), dxfattribs={"layer": "Wall", "height": 2.5})
    note = insert.add_attrib("NOTE", "note", (50, 55), dxfattribs={"layer": "\u6587\u5b57", "height": 1.5})
    if version == "R2018":
        mtext = MText.new(dxfattribs={"char_height": 1.5, "insert": (50, 55), "width": 30})
        mtext.text = "line one\\P\\H3;two"
        note.set_mtext(mtext, graphic_properties=False)
    msp.add_blockref("TITLE", (0, 0), dxfattribs={"layer": "Wall"}).add_attrib(
        "NAME", "other", (0, 0), dxfattribs={"layer": "Text-A", "height": 2})
    doc.saveas(path)


def text_types_requests():
    return [Request("wall", 12.5, -3.25, 2.0, False, ALL_TYPES),
            Request("\u6587\u5b57", -1000.125, 0.1, 0.35, True, ALL_TYPES),
            Request("", 1.0, 1.0, 3.0, False, ("MTEXT",)),
            Request("wall", 0.5, 0.5, 0.5, False),
            Request("", 1.0, -1.0, 2.0, False, ALL_TYPES, area=(0, 0, 10, 10)),
            Request("", 1.0, -1.0, 2.0, False, ALL_TYPES, area=(0, 0, 10, 10, "layout1"), picks="#2,#6")]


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
            Request("no such layer", 1.0, 1.0, 3.0, False),
            # The texts at x 0 and 1234.57 on layers 0 and 1, the centred ones
            # (from 10, 20) and those aligned from x 0, given right to left.
            Request("", 2.5, -1.0, 2.0, False, area=(1234.6, 21.5, -0.5, -1.0)),
            Request("wall", 1.0, 1.0, 1.0, False, area=(0, 0, 1e16, 1), picks="#3,#40,FFFFF")]


def corpus_requests(source):
    """Every layer as it is, every layer moved at a fixed size, and the layer
    with the most TEXT entities, in small letters, moved and scaled."""
    lines = split_lines(source.read_bytes())
    requests = [Request("", 0.0, 0.0, 1.0, False), Request("", -7.25, 1e3, 0.125, True),
                Request("", 2.5, -0.5, 2.0, False, ALL_TYPES)]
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
    # Single characters, which no formatting code can split.
    requests.append(Replacing("", ALL_TYPES, (("e", "E", False), (r"(\d)", "<$1>", True))))
    return requests


def in_ci():
    """Whether this is continuous integration, where no judgement may be
    skipped: CI set, as CI services set it, or DUMOL_REQUIRE_EZDXF, as
    .ci/run sets it."""
    return any(os.environ.get(name, "") not in ("", "0", "false") for name in ("CI", "DUMOL_REQUIRE_EZDXF"))


def skipped(reason):
    """Says why nothing was judged; the exit status for it."""
    print(f"{reason}: nothing judged")
    return 1 if in_ci() else SKIPPED


def judge_all(judge_one, written, what):
    """The common run of a judge: `written(ezdxf, folder)` gives drawings
    with their requests, or, given a corpus folder (argv[2]), its drawings
    are judged under corpus_requests(); `judge_one(batch, ezdxf, source,
    folder, request)` gives the problems of each request; `what` names the
    things judged in the summary."""
    if len(sys.argv) < 2:
        print(sys.modules["__main__"].__doc__)
        return 2
    batch = sys.argv[1]
    corpus = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else None
    try:
        import ezdxf
        import ezdxf.recover
    except ImportError:
        return skipped("ezdxf is not installed (Debian: python3-ezdxf)")
    real_drawings = sorted(corpus.glob("*.dxf")) if corpus and corpus.is_dir() else []
    if corpus and not real_drawings:
        return skipped(f"no real drawings at {corpus}")
    failures = 0
    with tempfile.TemporaryDirectory(prefix="dumol_judge_") as temporary:
        folder = pathlib.Path(temporary)
        work = [(path, corpus_requests(path)) for path in real_drawings] if corpus else written(ezdxf, folder)
        for source, requests in work:
            for number, request in enumerate(requests, 1):
                problems = judge_one(batch, ezdxf, source, folder, request)
                verdict = "ok" if not problems else "WRONG"
                print(f"{verdict:5} {source.name} request {number} {request}")
                for problem in problems[:10]:
                    print(f"      {problem}")
                failures += bool(problems)
    print(f"{failures} wrong {what}" if failures else f"every one of the {what} judged right")
    return 1 if failures else 0


def main():
    return judge_all(lambda batch, ezdxf, source, folder, request: judge(batch, ezdxf, source, folder / "out.dxf",
                                                                         request),
                     written_work, "conversions")


def written_work(ezdxf, folder):
    """The drawings this script writes, with their requests."""
    work = [(path, written_requests() + replacing_requests()) for path in written_drawings(ezdxf, folder)]
    for version in ("R2000", "R2018"):
        path = folder / f"ezdxf_text_types_{version}.dxf"
        make_text_types_drawing(ezdxf, version, path)
        work.append((path, text_types_requests() + replacing_requests()))
    return work


if __name__ == "__main__":
    sys.exit(main())
