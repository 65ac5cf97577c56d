#!/usr/bin/env python3
"""Judges the preview's picture against ezdxf's drawing of the same drawing.

    picture_judge.py DUMOL_BATCH [CORPUS_FOLDER]

For each drawing (one written with ezdxf for each kind of entity below, or,
given CORPUS_FOLDER, every drawing there), `dumol-batch --preview` draws its
SVG picture, and ezdxf's drawing add-on draws the model space with
matplotlib. Both are rendered to pixels over the same extents (ezdxf's
extents of the model space, with a margin) and at the same size, the SVG by
rsvg-convert, and their ink (pixels away from the black background) is
compared:

- coverage: the share of ezdxf's ink that has ink of the SVG within
  2 pixels, and the share of the SVG's ink that has ink of ezdxf's within
  2 pixels; geometry and text are judged apart, since the fonts differ
  between the renderers (the SVG's text is its <text> elements, ezdxf's what
  its backend's draw_text() draws);
- framing: the share of the drawing's extents inside the preview's own view
  (its viewBox as the picture shows it), and whether the drawing takes up
  a sensible part of that view.

THRESHOLDS below says what each figure must reach, and why; KNOWN_MISSES the
drawings that do not yet, each with its reason. A figure below its threshold
outside that list fails the judge; a known miss that now reaches it is
reported so that it leaves the list.

Exit status 0 when every picture reaches its thresholds, 1 when one does not,
77 when ezdxf, matplotlib or rsvg-convert is missing, or CORPUS_FOLDER holds
no drawing (a failure in continuous integration; see ezdxf_judge.in_ci()).
"""
import math
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from ezdxf_judge import Request, run_batch, skipped

SVG = "{http://www.w3.org/2000/svg}"
ET.register_namespace("", SVG[1:-1])

# A request that changes nothing (no drawing holds a layer whose name has a
# colon): every text is drawn as it is, as ezdxf draws it.
UNCHANGED = Request("picture: unchanged", 0.0, 0.0, 1.0, False)
# Faces behind the drawing's own, where the system lacks it or its glyphs:
# the SVG's sans-serif face (rsvg-convert's, and matplotlib's default) for
# Latin, so that both pictures set a missing face alike, then the faces the
# window uses for Japanese, Chinese and Hangul (Debian: fonts-ipafont-gothic,
# fonts-wqy-microhei); without them ezdxf draws boxes.
FALLBACK_FACES = ("DejaVu Sans", "IPAGothic", "WenQuanYi Micro Hei")
# The request that marks every text entity as changed, so that the preview
# draws a picture of each layout that holds text.
CHANGE_ALL = Request("", 0.0, 0.0, 1.0, False, ("TEXT", "MTEXT", "ATTRIB"))
# The model space's name in the SVG's data-layout.
MODEL = "Model"
# Classes of the SVG's marks of changed text (its group, the lines from old
# to new places, the veil over the rest): not the drawing's geometry.
NOT_GEOMETRY = {"text-entity", "leads", "veil"}
# The longer side of both rendered pictures, in pixels.
PICTURE_SIZE = 800
# Ink lies this far apart in the two pictures and still counts as the same.
TOLERANCE_PIXELS = 2
# A pixel is ink when one of its channels is this far from the black
# background: the preview's faint strokes (unchanged text at 35 % opacity,
# dark ACI colours such as 250) stay ink, antialiasing's last traces do not.
INK_LEVEL = 0.06
# The margin around the extents in both renderings, as a share of their size.
MARGIN = 0.05

# What each figure must reach, and why.
THRESHOLDS = {
    # Lines 1 pixel wide in both pictures, curves flattened differently,
    # antialiased differently: 2 pixels absorb that. The last fifth allows for
    # what CAD programs themselves draw differently: dash phases of
    # linetypes, hatch pattern density, point markers, arrowheads.
    "geometry": 0.8,
    # The fonts differ (the SVG names a system face, ezdxf measures its own
    # and scales to the cap height): glyphs stand in the same boxes but do
    # not overlay stroke for stroke, so only half of the ink need meet.
    "text": 0.5,
    # The view must show at least half of the drawing's extents.
    "framing": 0.5,
}
# The drawing must span at least this share of the view along one of its
# axes: a view thousands of times larger than the drawing shows a dot.
MIN_SPAN = 0.1

# Drawings below a threshold, by name, with the figure they miss and why.
# The developers who make the preview draw these right take them out.
KNOWN_MISSES = {
    # Written with ezdxf, one kind each.
    "mtext_codes.dxf": {"text": "MTEXT's inline heights scale the whole note, not their run (\\H0.875x;), and a "
                                "stack reads a/b on the line (\\S1/2;), where ezdxf sets them smaller and stacked"},
}


# ---- drawings of each kind --------------------------------------------------

def kind_drawings(ezdxf, folder):
    """One small drawing for each kind of entity the preview must draw as
    CAD programs do, some with a line beside it so that the extents hold
    more than the entity, and drawings of one entity each, which the fit
    must frame. ezdxf neither writes ACAD_TABLE nor draws TOLERANCE, so
    these two are not judged here."""
    makers = [("leader", leader), ("multileader", multileader), ("mline", mline), ("mesh", mesh),
              ("arc_dimension", arc_dimension), ("attdef", attdef), ("wipeout", wipeout), ("image", image),
              ("xline_ray", xline_ray), ("3dface", face3d), ("hatches", hatches),
              ("wide_polylines", wide_polylines), ("linetypes", linetypes), ("mtext_codes", mtext_codes),
              ("layout_text", layout_text), ("one_text", one_text), ("one_insert", one_insert), ("one_hatch", one_hatch)]
    paths = []
    for name, make in makers:
        doc = ezdxf.new("R2018", setup=True)
        make(doc, doc.modelspace())
        path = folder / f"{name}.dxf"
        doc.saveas(path)
        paths.append(path)
    return paths


def leader(doc, msp):
    msp.add_leader([(0, 0), (20, 15), (35, 15)])
    msp.add_line((0, 0), (40, -10))


def multileader(doc, msp):
    from ezdxf.math import Vec2
    from ezdxf.render import mleader
    builder = msp.add_multileader_mtext("Standard")
    builder.set_content("NOTE", char_height=2.5)
    builder.add_leader_line(mleader.ConnectionSide.left, [(0, 0)])
    builder.build(insert=Vec2(30, 20))
    msp.add_line((-5, -5), (45, -5))


def mline(doc, msp):
    msp.add_mline([(0, 0), (40, 0), (40, 30), (10, 40)], dxfattribs={"scale_factor": 4})


def mesh(doc, msp):
    built = msp.add_mesh()
    with built.edit_data() as data:
        data.vertices = [(0, 0, 0), (30, 0, 0), (30, 20, 0), (0, 20, 0), (15, 10, 10)]
        data.faces = [(0, 1, 4), (1, 2, 4), (2, 3, 4), (3, 0, 4)]


def arc_dimension(doc, msp):
    msp.add_arc((0, 0), 20, 0, 90)
    msp.add_arc_dim_3p(base=(0, 30), center=(0, 0), p1=(20, 0), p2=(0, 20)).render()


def attdef(doc, msp):
    msp.add_attdef("TAG", (0, 0), "default", dxfattribs={"height": 3})
    msp.add_line((0, -5), (40, -5))


def wipeout(doc, msp):
    for y in range(0, 30, 3):
        msp.add_line((0, y), (40, y))
    msp.add_wipeout([(10, 5), (30, 5), (30, 20), (10, 20)])


def image(doc, msp):
    definition = doc.add_image_def("missing.png", size_in_pixel=(200, 100))
    msp.add_image(definition, insert=(0, 0), size_in_units=(40, 20))
    msp.add_line((-5, -5), (45, -5))


def xline_ray(doc, msp):
    msp.add_xline((0, 0), (1, 1))
    msp.add_ray((10, 0), (1, -0.5))
    msp.add_lwpolyline([(-20, -20), (30, -20), (30, 30), (-20, 30)], close=True)


def face3d(doc, msp):
    msp.add_3dface([(0, 0), (30, 0), (30, 30), (0, 30)])


def hatches(doc, msp):
    solid = msp.add_hatch(color=1)
    solid.paths.add_polyline_path([(0, 0), (20, 0), (20, 20), (0, 20)], is_closed=True)
    pattern = msp.add_hatch(color=3)
    pattern.set_pattern_fill("ANSI31", scale=0.5)
    pattern.paths.add_polyline_path([(30, 0), (50, 0), (50, 20), (30, 20)], is_closed=True)


def wide_polylines(doc, msp):
    msp.add_lwpolyline([(0, 0), (30, 0), (30, 20)], dxfattribs={"const_width": 3})
    msp.add_lwpolyline([(0, 10, 0, 4), (20, 25, 4, 0), (5, 30)], format="xyse")


def linetypes(doc, msp):
    for y, name in enumerate(("DASHED", "CENTER", "DOT", "DASHDOT", "HIDDEN")):
        msp.add_line((0, y * 5), (60, y * 5), dxfattribs={"linetype": name, "ltscale": 8})
    msp.add_circle((80, 10), 10, dxfattribs={"linetype": "DASHED", "ltscale": 8})


def mtext_codes(doc, msp):
    msp.add_mtext("Width of the note wraps this long sentence over several lines\\P"
                  "45%%d %%c10 %%p0.5^Jnext\\Pa {\\H0.875x;smaller} \\S1/2;",
                  dxfattribs={"char_height": 2.5, "width": 30, "insert": (0, 40)})
    msp.add_lwpolyline([(0, 0), (40, 0), (40, 45), (0, 45)], close=True)


def layout_text(doc, msp):
    msp.add_circle((0, 0), 50)
    sheet = doc.layouts.new("Sheet")
    doc.layouts.set_active_layout("Sheet")  # its entities behind ENTITIES, where the conversion changes text
    sheet.add_viewport(center=(100, 100), size=(150, 120), view_center_point=(0, 0), view_height=120)
    sheet.add_lwpolyline([(0, 0), (280, 0), (280, 200), (0, 200)], close=True)
    sheet.add_line((200, 0), (200, 30))
    sheet.add_text("TITLE 図面", dxfattribs={"height": 5, "insert": (205, 15)})
    sheet.add_mtext("NOTE\\Psecond line", dxfattribs={"char_height": 3, "insert": (205, 60), "width": 60})


def one_text(doc, msp):
    msp.add_text("ONE", dxfattribs={"height": 2.5, "insert": (1000, 2000)})


def one_insert(doc, msp):
    block = doc.blocks.new("MARK")
    block.add_circle((0, 0), 2)
    block.add_line((-3, 0), (3, 0))
    msp.add_blockref("MARK", (500, -300))


def one_hatch(doc, msp):
    solid = msp.add_hatch(color=5)
    solid.paths.add_polyline_path([(7, 7), (17, 7), (12, 15)], is_closed=True)


# ---- the two renderings ----------------------------------------------------

class Extents:
    """A rectangle of the drawing's plane."""

    def __init__(self, x0, y0, x1, y1):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1

    def width(self):
        return self.x1 - self.x0

    def height(self):
        return self.y1 - self.y0

    def padded(self):
        """With the margin, and room for a drawing of no width or height."""
        size = max(self.width(), self.height())
        pad = MARGIN * size if size > 0 else 1.0
        half_x = max(self.width() / 2 + pad, pad * 4 if self.width() == 0 else 0)
        half_y = max(self.height() / 2 + pad, pad * 4 if self.height() == 0 else 0)
        cx, cy = (self.x0 + self.x1) / 2, (self.y0 + self.y1) / 2
        return Extents(cx - half_x, cy - half_y, cx + half_x, cy + half_y)

    def pixels(self):
        """The picture's size for these extents, the longer side PICTURE_SIZE."""
        scale = PICTURE_SIZE / max(self.width(), self.height())
        return max(1, round(self.width() * scale)), max(1, round(self.height() * scale))


def drawing_extents(ezdxf, layout):
    """ezdxf's extents of the layout's entities (a layout's viewports left
    out), or None for an empty one."""
    from ezdxf import bbox
    box = bbox.extents((e for e in layout if e.dxftype() != "VIEWPORT"), fast=True)
    if not box.has_data:
        return None
    return Extents(box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y)


def ezdxf_pictures(ezdxf, doc, layout, extents, folder):
    """ezdxf's geometry and text of the layout (the model space or a paper
    space) over `extents`, as two PNG files: ink in ACI colours, 1 pixel
    wide lines, on black."""
    import logging
    import matplotlib
    matplotlib.use("Agg")
    logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
    import matplotlib.pyplot as plt
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.config import Configuration
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
    from ezdxf.addons.drawing.properties import LayoutProperties

    class SplitBackend(MatplotlibBackend):
        """Draws the text on the axes `text_ax`, the rest on `ax`; text in
        the drawing's face, else in FALLBACK_FACES."""

        def __init__(self, ax, text_ax):
            super().__init__(ax, adjust_figure=False)
            self.text_ax = text_ax
            face_of = self._text_renderer.get_font_properties

            def with_fallback(font):
                face = face_of(font).copy()
                face.set_family(face.get_family() + list(FALLBACK_FACES))
                return face

            self._text_renderer.get_font_properties = with_fallback

        def draw_text(self, *args):
            geometry_ax, self.ax = self.ax, self.text_ax
            try:
                super().draw_text(*args)
            finally:
                self.ax = geometry_ax

    class FramingFrontend(Frontend):
        """Draws the frame of an IMAGE, as CAD programs do when the image
        file is not at hand (ezdxf 0.18 skips the entity), and of a
        layout's VIEWPORT without the model space seen through it (the
        preview draws each layout's own entities)."""

        def _build_dispatch_table(self):
            table = super()._build_dispatch_table()
            table["IMAGE"] = self.draw_image_frame
            table["VIEWPORT"] = self.draw_viewport_frame
            return table

        def draw_image_frame(self, entity, properties):
            from ezdxf import path
            self._designer.draw_path(path.from_vertices(entity.boundary_path_wcs(), close=True), properties)

        def draw_viewport_frame(self, entity, properties):
            from ezdxf import path
            if entity.dxf.get("id", 0) == 1 or entity.dxf.get("status", 1) == 0:
                return  # the paper's own view, or a viewport switched off
            c, w, h = entity.dxf.center, entity.dxf.width / 2, entity.dxf.height / 2
            corners = [(c.x - w, c.y - h), (c.x + w, c.y - h), (c.x + w, c.y + h), (c.x - w, c.y + h)]
            self._designer.draw_path(path.from_vertices(corners, close=True), properties)

    width, height = extents.pixels()
    size = max(extents.width(), extents.height())
    config = Configuration.defaults().with_changes(lineweight_scaling=0, infinite_line_length=4 * size,
                                                   max_flattening_distance=size / PICTURE_SIZE / 4)
    dpi = 100
    figures = [plt.figure(figsize=(width / dpi, height / dpi), dpi=dpi) for _ in range(2)]
    axes = [figure.add_axes((0, 0, 1, 1)) for figure in figures]
    properties = LayoutProperties.from_layout(layout)
    properties.set_colors("#000000")
    FramingFrontend(RenderContext(doc), SplitBackend(*axes), config).draw_layout(
        layout, finalize=True, layout_properties=properties)
    pictures = []
    for part, figure, ax in zip(("geometry", "text"), figures, axes):
        ax.set_xlim(extents.x0, extents.x1)
        ax.set_ylim(extents.y0, extents.y1)
        ax.set_aspect("auto")
        ax.set_axis_off()
        ax.set_facecolor("#000000")
        path = folder / f"ezdxf_{part}.png"
        figure.savefig(path, dpi=dpi, facecolor="#000000")
        plt.close(figure)
        pictures.append(path)
    return pictures


def model_picture(root):
    """The picture of the model space in the preview's SVG: the nested <svg>
    marked as the model space's, else the first."""
    pictures = [e for e in root if e.tag == SVG + "svg"]
    for picture in pictures:
        if picture.get("data-layout", MODEL) == MODEL:
            return picture
    return pictures[0] if pictures else None


def layout_pictures(root):
    """The pictures of layouts in the preview's SVG, by layout name."""
    return {e.get("data-layout"): e for e in root
            if e.tag == SVG + "svg" and e.get("data-layout") not in (None, MODEL)}


def background_colour(root):
    """The colour of the preview's background: its first <rect>'s fill."""
    rect = root.find(SVG + "rect")
    return rect.get("fill", "#000000") if rect is not None else "#000000"


def preview_view(picture):
    """The part of the plane the preview's picture shows: its viewBox (in
    the y-down coordinates of its scale(1 -1)) widened to the picture's
    shape, as preserveAspectRatio="xMidYMid meet" does."""
    x, y, w, h = (float(v) for v in picture.get("viewBox").split())
    shape_w, shape_h = float(picture.get("width")), float(picture.get("height"))
    scale = min(shape_w / w, shape_h / h) if w > 0 and h > 0 else 1.0
    shown_w, shown_h = shape_w / scale, shape_h / scale
    cx, cy = x + w / 2, -(y + h / 2)
    return Extents(cx - shown_w / 2, cy - shown_h / 2, cx + shown_w / 2, cy + shown_h / 2)


def keep_part(element, text):
    """Leaves in `element` only the text (<text> elements) or only the
    drawing's geometry (neither text nor the marks of changed text in
    NOT_GEOMETRY); <style> stays in both."""
    for child in list(element):
        tag = child.tag[len(SVG):] if child.tag.startswith(SVG) else child.tag
        if tag == "style":
            continue
        if not text and set(child.get("class", "").split()) & NOT_GEOMETRY:
            element.remove(child)
        elif tag == "text":
            if not text:
                element.remove(child)
        elif tag in ("g", "svg", "a", "switch"):
            keep_part(child, text)
        elif text:
            element.remove(child)


def fixed_strokes(element, pixel):
    """Strokes of a fixed width in pixels ("non-scaling-stroke", which
    rsvg-convert 2.54 ignores) given in the plane's units, `pixel` long."""
    for child in element.iter():
        if child.tag == SVG + "style" and child.text and "non-scaling-stroke" in child.text:
            child.text = re.sub(r"(stroke-width\s*:\s*)([0-9.]+)px",
                                lambda m: m.group(1) + repr(float(m.group(2)) * pixel), child.text)
        elif "non-scaling-stroke" in child.get("vector-effect", "") and child.get("stroke-width", "").endswith("px"):
            child.set("stroke-width", repr(float(child.get("stroke-width")[:-2]) * pixel))


# Where each dominant-baseline puts the alphabetic baseline below the
# text's y, in ems of DejaVu Sans (ascent 0.928, descent 0.236, x-height
# 0.547), as browsers place it.
BASELINE_SHIFT = {"text-before-edge": 0.928, "text-top": 0.928, "hanging": 0.742, "central": 0.346,
                  "middle": 0.273, "mathematical": 0.273, "text-after-edge": -0.236, "text-bottom": -0.236,
                  "ideographic": -0.236}


def explicit_baselines(element):
    """Each <text>'s dominant-baseline, which rsvg-convert 2.54 ignores, as
    a shift of the text by its font size."""
    for text in element.iter(SVG + "text"):
        shift = BASELINE_SHIFT.get(text.get("dominant-baseline", ""))
        if shift is None:
            continue
        size = float(re.match(r"[0-9.eE+-]+", text.get("font-size", "16")).group())
        text.set("transform", f"{text.get('transform', '')} translate(0 {shift * size!r})".strip())
        text.set("dominant-baseline", "alphabetic")


def svg_pictures(picture, extents, background, folder):
    """One picture of the preview's SVG, geometry and text apart, rendered
    by rsvg-convert over `extents` as two PNG files on `background`."""
    width, height = extents.pixels()
    pictures = []
    for part in ("geometry", "text"):
        copy = ET.fromstring(ET.tostring(picture))
        keep_part(copy, part == "text")
        fixed_strokes(copy, extents.width() / width)
        explicit_baselines(copy)
        root = ET.Element(SVG + "svg", {
            "width": str(width), "height": str(height), "preserveAspectRatio": "none",
            "viewBox": f"{extents.x0!r} {-extents.y1!r} {extents.width()!r} {extents.height()!r}"})
        ET.SubElement(root, SVG + "rect", {"x": repr(extents.x0), "y": repr(-extents.y1), "width": "100%",
                                           "height": "100%", "fill": background})
        root.extend(list(copy))
        source, png = folder / f"svg_{part}.svg", folder / f"svg_{part}.png"
        ET.ElementTree(root).write(source, encoding="utf-8", xml_declaration=True)
        subprocess.run(["rsvg-convert", "--background-color", background, "-o", str(png), str(source)],
                       check=True, capture_output=True)
        pictures.append(png)
    return pictures


# ---- ink ---------------------------------------------------------------------

def ink(path, background="#000000"):
    """The ink of a PNG on `background`: the pixels with a channel more than
    INK_LEVEL away from it."""
    import matplotlib.colors
    import matplotlib.image
    import numpy
    pixels = matplotlib.image.imread(str(path))
    colour = pixels[..., :3] * (pixels[..., 3:4] if pixels.shape[-1] == 4 else 1)
    return numpy.abs(colour - matplotlib.colors.to_rgb(background)).max(axis=2) > INK_LEVEL


def widened(mask, radius):
    """`mask` with every pixel within `radius` of its ink set."""
    import numpy
    padded = numpy.pad(mask, radius)
    out = numpy.zeros_like(mask)
    rows, cols = mask.shape
    for dy in range(-radius, radius + 1):
        for dx in range(-radius, radius + 1):
            if dx * dx + dy * dy <= radius * radius:
                out |= padded[radius + dy:radius + dy + rows, radius + dx:radius + dx + cols]
    return out


def covered_share(ink_a, ink_b):
    """The share of `ink_a` with ink of `ink_b` within TOLERANCE_PIXELS, or
    None when `ink_a` is empty."""
    total = int(ink_a.sum())
    if total == 0:
        return None
    return float((ink_a & widened(ink_b, TOLERANCE_PIXELS)).sum()) / total


def axis_share(low, high, view_low, view_high):
    """The share of [low, high] inside [view_low, view_high]; for a span of
    no length, 1 or 0."""
    if high <= low:
        return 1.0 if view_low <= low <= view_high else 0.0
    return max(0.0, min(high, view_high) - max(low, view_low)) / (high - low)


def framing(drawing, view):
    """The share of the drawing's extents inside the view, and whether the
    drawing spans at least MIN_SPAN of the view along one axis."""
    inside = (axis_share(drawing.x0, drawing.x1, view.x0, view.x1) *
              axis_share(drawing.y0, drawing.y1, view.y0, view.y1))
    spans = (view.width() > 0 and drawing.width() / view.width() >= MIN_SPAN or
             view.height() > 0 and drawing.height() / view.height() >= MIN_SPAN)
    return inside, spans


# ---- the judgement -----------------------------------------------------------

EMPTY = "empty model space"


def figures(batch, ezdxf, source, folder):
    """The figures of one drawing's pictures, as (name, figures) for its
    model space and for each layout the preview draws; figures are
    {"geometry": (ezdxf's ink covered by the SVG, the SVG's ink covered by
    ezdxf), "text": (the same), "framing": share of the extents in view,
    "spans": bool}, or a string saying why there are none. A layout's
    changed text is drawn highlighted: only its geometry and framing are
    judged."""
    from ezdxf_judge import read_drawing
    picture_file = folder / "preview.svg"
    drawn = run_batch(batch, source, picture_file, UNCHANGED, preview=True)
    if drawn.returncode != 0:
        return [(source.name, f"--preview failed: {drawn.stderr.decode(errors='replace').strip()}")]
    root = ET.parse(picture_file).getroot()
    picture = model_picture(root)
    if picture is None:
        return [(source.name, "the SVG holds no picture of the model space")]
    doc, _ = read_drawing(ezdxf, source)
    results = [(source.name, picture_figures(ezdxf, doc, doc.modelspace(), picture, background_colour(root),
                                             folder, source.stem))]
    if run_batch(batch, source, picture_file, CHANGE_ALL, preview=True).returncode == 0:
        root = ET.parse(picture_file).getroot()
        for name, picture in layout_pictures(root).items():
            layout = doc.layouts.get(name) if name in doc.layouts else None
            result = (f"ezdxf reads no layout {name!r}" if layout is None else
                      picture_figures(ezdxf, doc, layout, picture, background_colour(root), folder,
                                      f"{source.stem}.{name}"))
            if isinstance(result, dict):
                result["text"] = (None, None)
            results.append((f"{source.name} [{name}]", result))
    return results


def picture_figures(ezdxf, doc, layout, picture, background, folder, keep_name):
    """The figures of one picture of the SVG against ezdxf's drawing of
    `layout`."""
    extents = drawing_extents(ezdxf, layout)
    if extents is None:
        return EMPTY
    result = {}
    result["framing"], result["spans"] = framing(extents, preview_view(picture))
    around = extents.padded()
    theirs = ezdxf_pictures(ezdxf, doc, layout, around, folder)
    ours = svg_pictures(picture, around, background, folder)
    keep = os.environ.get("PICTURE_JUDGE_KEEP")
    for part, their_png, our_png in zip(("geometry", "text"), theirs, ours):
        if keep:
            shutil.copy(their_png, pathlib.Path(keep) / f"{keep_name}.{part}.ezdxf.png")
            shutil.copy(our_png, pathlib.Path(keep) / f"{keep_name}.{part}.svg.png")
        their_ink, our_ink = ink(their_png), ink(our_png, background)
        result[part] = (covered_share(their_ink, our_ink), covered_share(our_ink, their_ink))
    return result


def shortfalls(result):
    """The figures of `result` below their thresholds, by name."""
    low = []
    for part in ("geometry", "text"):
        for share in result[part]:
            if share is not None and share < THRESHOLDS[part]:
                low.append(part)
                break
    if result["framing"] < THRESHOLDS["framing"] or not result["spans"]:
        low.append("framing")
    return low


def share_text(share):
    return "–" if share is None else f"{share:.2f}"


def table_row(name, result):
    if isinstance(result, str):
        return f"| {name} | {result} | | | | |"
    (g1, g2), (t1, t2) = result["geometry"], result["text"]
    frame = f"{result['framing']:.2f}" + ("" if result["spans"] else " (tiny)")
    return (f"| {name} | {share_text(g1)} | {share_text(g2)} | {share_text(t1)} | {share_text(t2)} | "
            f"{frame} |")


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    batch = sys.argv[1]
    corpus = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else None
    try:
        import ezdxf
        import ezdxf.addons.drawing
        import ezdxf.recover
        import matplotlib
        import numpy
    except ImportError as missing:
        return skipped(f"{missing.name} is not installed (Debian: python3-ezdxf, python3-matplotlib)")
    if shutil.which("rsvg-convert") is None:
        return skipped("rsvg-convert is not installed (Debian: librsvg2-bin)")
    drawings = sorted(corpus.glob("*.dxf")) if corpus and corpus.is_dir() else []
    if corpus and not drawings:
        return skipped(f"no real drawings at {corpus}")
    failures, below = [], {part: 0 for part in THRESHOLDS}
    print("| drawing | geometry: ezdxf's ink covered | geometry: SVG's covered | text: ezdxf's covered | "
          "text: SVG's covered | framing |")
    print("|---|---|---|---|---|---|")
    with tempfile.TemporaryDirectory(prefix="dumol_picture_") as temporary:
        folder = pathlib.Path(temporary)
        for source in drawings or kind_drawings(ezdxf, folder):
            for name, result in figures(batch, ezdxf, source, folder):
                print(table_row(name, result), flush=True)
                if result == EMPTY:
                    continue
                low = ["picture"] if isinstance(result, str) else shortfalls(result)
                for part in low:
                    below[part] = below.get(part, 0) + 1
                excused = KNOWN_MISSES.get(name, {})
                failures += [(name, part) for part in low if part not in excused]
                for part in excused:
                    if part not in low:
                        print(f"  {name}: {part} reaches its threshold now: take it out of KNOWN_MISSES")
    print("below the thresholds: " + ", ".join(f"{part} {count}" for part, count in below.items()))
    for name, part in failures:
        print(f"WRONG {name}: {part} below its threshold ({THRESHOLDS.get(part, 'no picture')})")
    print(f"{len(failures)} figures below their thresholds" if failures else "every picture reaches its thresholds")
    return 1 if failures else 0

if __name__ == "__main__":
    sys.exit(main())
