#!/usr/bin/env python3
"""Judges the preview of dumol-batch by an independent reader.

    preview_judge.py DUMOL_BATCH [CORPUS_FOLDER]

Drawings holding every kind of geometry the preview draws are written with
ezdxf (lines, circles and arcs, also mirrored by an extrusion of (0,0,-1),
ellipses, polylines with bulges, splines, solids, points, hatch boundaries
of both kinds, a dimension, block references
with scale, rotation, arrays and nesting, justified TEXT, MTEXT, attributes
on another layer than their INSERT). For them, or, given CORPUS_FOLDER, for
every drawing there, `dumol-batch --preview` draws the picture of a request,
and the picture's numbers are judged:

- its extents of the geometry (text left out) agree with ezdxf's bounding
  box of the model space's entities of the kinds the preview draws, block
  references decomposed, within 0.1 % of the drawing's size (curves are
  flattened differently);
- every text entity of the model space (TEXT, MTEXT and shown attributes)
  stands where ezdxf reads it in the input, and, when the request changes
  it (its type among the request's), where ezdxf reads it in the output of
  the same request converted by dumol-batch; the others stay;
- each has the direction (data-angle, degrees from 0 up to 360: TEXT and
  ATTRIB their rotation, MTEXT its direction vector or rotation) and the
  height ezdxf reads;
- a layout whose paper space holds text that the request changes has a
  picture of its own, named as ezdxf names the active layout, with those
  texts judged as the model space's are; the caption counts, for each such
  layout, the texts the conversion moves there, and those on layers that are
  off or frozen.

Exit status 0 when every picture was right, 1 when one was not, 77 when
ezdxf is not installed or CORPUS_FOLDER holds no drawing (a failure in
continuous integration; see ezdxf_judge.in_ci()).
"""
import math
import re
import sys
import xml.etree.ElementTree as ET

from ezdxf_judge import ALL_TYPES, Request, judge_all, read_drawing, run_batch

SVG = "{http://www.w3.org/2000/svg}"
# The entity types whose geometry the preview draws (block references are
# decomposed into these).
DRAWN = {"LINE", "POINT", "CIRCLE", "ARC", "ELLIPSE", "LWPOLYLINE", "POLYLINE", "SPLINE", "SOLID", "TRACE", "3DFACE",
         "HATCH"}
TEXT_TYPES = {"TEXT", "MTEXT", "ATTRIB", "ATTDEF"}


def make_drawing(ezdxf, path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    unit = doc.blocks.new("UNIT", base_point=(1, 1))
    unit.add_line((1, 1), (3, 1))
    unit.add_circle((2, 2), 0.5)
    outer = doc.blocks.new("OUTER")
    outer.add_blockref("UNIT", (10, 0), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 0.5})
    msp.add_line((0, 0), (100, 50))
    msp.add_circle((20, 20), 5)
    msp.add_circle((30, 10), 4, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_arc((50, 50), 10, 200, 340)
    msp.add_ellipse((70, 20), major_axis=(8, 6), ratio=0.4, start_param=0.5, end_param=4.0)
    msp.add_lwpolyline([(0, 60, 0, 0, 1), (10, 60, 0, 0, -0.5), (10, 70)], format="xyseb", close=True)
    msp.add_polyline2d([(40, 80), (45, 85), (50, 80)])
    msp.add_open_spline([(60, 60), (70, 90), (80, 40), (95, 70)])
    msp.add_solid([(0, -10), (5, -10), (0, -5), (5, -5)])
    msp.add_point((-20, 5))
    msp.add_blockref("UNIT", (120, 0), dxfattribs={"rotation": 45, "xscale": 3, "yscale": 3})
    msp.add_blockref("UNIT", (0, 100)).grid(size=(2, 3), spacing=(10, 20))
    msp.add_blockref("OUTER", (150, 50), dxfattribs={"rotation": 90})
    msp.add_text("左下", dxfattribs={"height": 2.5, "layer": "文字", "rotation": 15}).set_placement((5, 5))
    centred = msp.add_text("MIDDLE", dxfattribs={"height": 3, "layer": "WALL"})
    centred.set_placement((60, 5), align=ezdxf.enums.TextEntityAlignment.MIDDLE_CENTER)
    fitted = msp.add_text("FIT", dxfattribs={"height": 1, "layer": "WALL"})
    fitted.set_placement((80, 5), (90, 8), align=ezdxf.enums.TextEntityAlignment.FIT)
    msp.add_mtext("複数\\P行", dxfattribs={"char_height": 2, "insert": (100, 100)})
    msp.add_mtext("{\\H3.5;壁}の注記", dxfattribs={"char_height": 2.5, "insert": (30, -15), "layer": "WALL",
                                                "text_direction": (0, 1, 0), "attachment_point": 5})
    titled = msp.add_blockref("UNIT", (140, -20))
    titled.add_attrib("TITLE", "図名", (141, -25), dxfattribs={"layer": "WALL", "height": 2})
    titled.add_attrib("SCALE", "1:50", (141, -30), dxfattribs={"layer": "文字", "height": 1.5, "halign": 2,
                                                                "align_point": (150, -30)})
    titled.add_attrib("HIDDEN", "x", (141, -35), dxfattribs={"layer": "WALL", "flags": 1})
    doc.saveas(path)
    return path


def make_outlines(ezdxf, path):
    """Hatch boundaries (a polyline path with a bulge; lines and a clockwise
    arc) and a dimension alone, so that they make the extents."""
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(0, -30, 0.5), (10, -30, 0), (10, -20, 0)], is_closed=True)
    edges = hatch.paths.add_edge_path()
    edges.add_line((20, -20), (30, -20))
    edges.add_arc((30, -25), 5, 90, 270, ccw=False)
    edges.add_line((30, -30), (20, -30))
    edges.add_line((20, -30), (20, -20))
    msp.add_linear_dim(base=(0, -45), p1=(5, -40), p2=(25, -40)).render()
    msp.add_text("WALL", dxfattribs={"height": 1, "layer": "WALL"}).set_placement((12, -25))
    doc.saveas(path)
    return path


def make_layouts(ezdxf, path):
    """Text in the model space and in the paper space of the active layout,
    renamed (ezdxf writes no group 410: the layout is found by its block
    record), turned and on a frozen layer."""
    doc = ezdxf.new("R2010")
    doc.layers.add("FROZEN").freeze()
    doc.layouts.rename("Layout1", "図面 A")
    msp, sheet = doc.modelspace(), doc.layouts.get("図面 A")
    msp.add_line((0, 0), (50, 30))
    msp.add_text("M", dxfattribs={"height": 2, "layer": "WALL", "rotation": -30}).set_placement((5, 5))
    msp.add_text("H", dxfattribs={"height": 2, "layer": "FROZEN"}).set_placement((9, 9))
    sheet.add_lwpolyline([(0, 0), (420, 0), (420, 297), (0, 297)], close=True)
    sheet.add_text("表題", dxfattribs={"height": 5, "layer": "WALL", "rotation": 400}).set_placement((300, 20))
    sheet.add_mtext("注記", dxfattribs={"char_height": 3.5, "insert": (20, 250), "layer": "WALL",
                                      "text_direction": (-1, 1, 0)})
    sheet.add_text("凍結", dxfattribs={"height": 5, "layer": "FROZEN"}).set_placement((30, 30))
    doc.saveas(path)
    return path


def numbers(attribute):
    return [float(v) for v in attribute.split()] if attribute else []


def close(a, b, tolerance):
    return all(math.isclose(x, y, rel_tol=1e-12, abs_tol=tolerance) for x, y in zip(a, b))


def visible(doc, entity):
    if not entity.dxf.is_supported("layer"):  # an entity ezdxf does not know
        return False
    name = entity.dxf.layer
    layer = doc.layers.get(name) if doc.layers.has_entry(name) else None
    return not entity.dxf.get("invisible", 0) and (layer is None or (layer.is_on() and not layer.is_frozen()))


def ezdxf_geometry_box(ezdxf, doc):
    from ezdxf import bbox, disassemble
    shown = [e for e in doc.modelspace() if visible(doc, e)]
    primitives = [e for e in disassemble.recursive_decompose(shown) if e.dxftype() in DRAWN]
    box = bbox.extents(primitives)
    return [box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y] if box.has_data else []


def model_texts(doc, layout=None):
    """The text entities of the model space (or `layout`) that the picture
    shows, in file order: TEXT, MTEXT, and the attributes of block
    references that are not invisible."""
    texts = []
    for e in layout if layout is not None else doc.modelspace():
        if e.dxftype() in ("TEXT", "MTEXT") and visible(doc, e):
            texts.append(e)
        elif e.dxftype() == "INSERT":
            texts += [a for a in e.attribs if visible(doc, a) and not a.is_invisible]
    return texts


def angle(entity):
    """The direction of a text entity as CAD programs report it, in degrees."""
    if entity.dxftype() == "MTEXT":
        return entity.get_rotation() % 360
    return entity.dxf.rotation % 360


def height(entity):
    return entity.dxf.char_height if entity.dxftype() == "MTEXT" else entity.dxf.height


def same_angle(a, b):
    return abs((a - b + 180) % 360 - 180) < 1e-9


def space_texts(layout):
    """Every text entity of `layout`, shown or not: TEXT, MTEXT and the
    attributes of block references."""
    found = []
    for e in layout:
        if e.dxftype() in ("TEXT", "MTEXT"):
            found.append(e)
        elif e.dxftype() == "INSERT":
            found += list(e.attribs)
    return found


def moved_texts(before, after):
    """The text entities of `before` that the conversion moved (`after`
    holds the same ones converted)."""
    return [b for b, a in zip(before, after) if tuple(b.dxf.insert)[:2] != tuple(a.dxf.insert)[:2]]


def on_hidden_layer(doc, entity):
    layer = doc.layers.get(entity.dxf.layer) if doc.layers.has_entry(entity.dxf.layer) else None
    return layer is not None and (not layer.is_on() or layer.is_frozen())


def caption_count(root, pattern):
    for text in root.iter(SVG + "text"):
        found = re.fullmatch(pattern, text.text or "")
        if found:
            return int(found.group(1))
    return 0


def judge_texts(groups, texts_before, texts_after, request, where):
    problems = []
    if not (len(groups) == len(texts_before) == len(texts_after)):
        return [f"{len(groups)} texts in the picture of {where}, ezdxf reads {len(texts_before)} and "
                f"{len(texts_after)} there in input and output"]
    for number, (g, b, a) in enumerate(zip(groups, texts_before, texts_after), 1):
        kind = g.get("data-type")
        placed = numbers(g.get("data-insert"))
        moved = numbers(g.get("data-moved")) or placed
        if kind != b.dxftype():
            problems.append(f"text {number}: a {kind} in the picture, ezdxf reads a {b.dxftype()}")
        if g.get("data-moved") and kind not in request.types:
            problems.append(f"text {number}: a {kind} moved, but the request changes {request.types} only")
        if not close(placed, (b.dxf.insert.x, b.dxf.insert.y), 1e-12):
            problems.append(f"{kind} {number}: at {placed} in the picture, ezdxf reads {tuple(b.dxf.insert)[:2]}")
        if not close(moved, (a.dxf.insert.x, a.dxf.insert.y), 1e-9):
            problems.append(f"{kind} {number}: goes to {moved} in the picture, the output has "
                            f"{tuple(a.dxf.insert)[:2]}")
        if not same_angle(float(g.get("data-angle", "nan")), angle(b)):
            problems.append(f"{kind} {number}: turned {g.get('data-angle')} in the picture, ezdxf reads {angle(b)}")
        if not close([float(g.get("data-height", "nan"))], [height(b)], 1e-12):
            problems.append(f"{kind} {number}: {g.get('data-height')} high in the picture, ezdxf reads {height(b)}")
    return problems


def judge(batch, ezdxf, source, folder, request):
    problems = []
    picture, output = folder / "preview.svg", folder / "out.dxf"
    drawn = run_batch(batch, source, picture, request, preview=True)
    if drawn.returncode != 0:
        return [f"--preview failed: {drawn.stderr.decode(errors='replace').strip()}"]
    root = ET.parse(picture).getroot()
    before, reader = read_drawing(ezdxf, source)

    ours = numbers(root.get("data-geometry-extents"))
    theirs = ezdxf_geometry_box(ezdxf, before)
    size = max(theirs[2] - theirs[0], theirs[3] - theirs[1], 1e-9) if theirs else 1
    if bool(ours) != bool(theirs) or not close(ours, theirs, 1e-3 * size):
        problems.append(f"geometry extents {ours}, ezdxf's bounding box {theirs}")

    pictures = {p.get("data-layout"): p for p in root.iter(SVG + "svg") if p.get("class") == "picture"}
    converted = run_batch(batch, source, output, request)
    if converted.returncode != 0:
        return problems + [f"conversion failed: {converted.stderr.decode(errors='replace').strip()}"]
    after, _ = read_drawing(ezdxf, output, reader)
    spaces = [("Model", None, None)]
    try:
        active = before.layouts.active_layout()
        spaces.append((active.name, active, after.layouts.active_layout()))
    except ezdxf.DXFError:  # a drawing without paper space
        pass
    hidden = 0
    for name, layout_before, layout_after in spaces:
        every = moved_texts(space_texts(layout_before if layout_before is not None else before.modelspace()),
                            space_texts(layout_after if layout_after is not None else after.modelspace()))
        hidden += sum(1 for e in every if on_hidden_layer(before, e))
        changed = len(every)
        texts_before, texts_after = model_texts(before, layout_before), model_texts(after, layout_after)
        if name != "Model":
            said = caption_count(root, f"うち (\\d+) 個はレイアウト「{re.escape(name)}」にあります。")
            if said != changed:
                problems.append(f"the caption counts {said} changed texts in layout {name}, the conversion moves "
                                f"{changed} there")
            if changed == 0:
                if name in pictures:
                    problems.append(f"a picture of layout {name}, which holds no changed text")
                continue
        if name not in pictures:
            problems.append(f"no picture of {name}")
            continue
        groups = [g for g in pictures[name].iter(SVG + "g") if g.get("class") == "text-entity"]
        if any(g.get("data-layout") != name for g in groups):
            problems.append(f"a text entity in the picture of {name} names another layout")
        problems += judge_texts(groups, texts_before, texts_after, request, name)
    said = caption_count(root, "うち (\\d+) 個は非表示の画層にあります。")
    if said != hidden:
        problems.append(f"the caption counts {said} changed texts on hidden layers, the conversion moves {hidden}")
    return problems


def main():
    written = [Request("wall", 12.5, -3.0, 2.0, False), Request("文字", -1.0, 4.0, 5.0, True),
               Request("wall", -2.0, 7.5, 3.0, True, ("MTEXT", "ATTRIB")), Request("", 1.0, 1.0, 0.5, False, ALL_TYPES)]
    return judge_all(judge, lambda ezdxf, folder: [(make_drawing(ezdxf, folder / "geometry.dxf"), written),
                                                   (make_outlines(ezdxf, folder / "outlines.dxf"), written),
                                                   (make_layouts(ezdxf, folder / "layouts.dxf"), written)],
                     "pictures")


if __name__ == "__main__":
    sys.exit(main())
