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
  the same request converted by dumol-batch; the others stay.

Exit status 0 when every picture was right, 1 when one was not, 77 when
ezdxf is not installed or CORPUS_FOLDER holds no drawing (a failure in
continuous integration; see ezdxf_judge.in_ci()).
"""
import math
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


def model_texts(doc):
    """The text entities of the model space that the picture shows, in file
    order: TEXT, MTEXT, and the attributes of block references that are not
    invisible."""
    texts = []
    for e in doc.modelspace():
        if e.dxftype() in ("TEXT", "MTEXT") and visible(doc, e):
            texts.append(e)
        elif e.dxftype() == "INSERT":
            texts += [a for a in e.attribs if visible(doc, a) and not a.is_invisible]
    return texts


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

    groups = [g for g in root.iter(SVG + "g") if g.get("class") == "text-entity"]
    converted = run_batch(batch, source, output, request)
    if converted.returncode != 0:
        return problems + [f"conversion failed: {converted.stderr.decode(errors='replace').strip()}"]
    after, _ = read_drawing(ezdxf, output, reader)
    texts_before, texts_after = model_texts(before), model_texts(after)
    if not (len(groups) == len(texts_before) == len(texts_after)):
        return problems + [f"{len(groups)} texts in the picture, ezdxf reads {len(texts_before)} and "
                           f"{len(texts_after)} in the model space of input and output"]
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
    return problems


def main():
    written = [Request("wall", 12.5, -3.0, 2.0, False), Request("文字", -1.0, 4.0, 5.0, True),
               Request("wall", -2.0, 7.5, 3.0, True, ("MTEXT", "ATTRIB")), Request("", 1.0, 1.0, 0.5, False, ALL_TYPES)]
    return judge_all(judge, lambda ezdxf, folder: [(make_drawing(ezdxf, folder / "geometry.dxf"), written),
                                                   (make_outlines(ezdxf, folder / "outlines.dxf"), written)],
                     "pictures")


if __name__ == "__main__":
    sys.exit(main())
