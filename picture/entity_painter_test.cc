#include "picture/entity_painter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture/drawing_geometry.h"
#include "picture/test_util.h"

namespace dumol {
namespace {

using namespace testing;  // test_util.h

std::vector<Vec2> points_of(const DisplayList& list, const DrawPath& path) {
  return std::vector<Vec2>(list.points().begin() + path.first, list.points().begin() + path.first + path.count);
}

double cross_z(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// A square 3DFACE runs around its corners in their order, 1 2 3 4 (a solid
// runs 1 2 4 3); the bits of its flags hide edges 1-2, 2-3, 3-4 and 4-1.
TEST(EntityPainterTest, FaceCornersInTheirOrderAndHiddenEdges) {
  const Vec2 a{0, 0}, b{1, 0}, c{1, 1}, d{0, 1};
  struct Case {
    const char* flags;
    std::vector<std::vector<Vec2>> runs;  // the first closed when the only one with four corners
  } cases[] = {
      {"0", {{a, b, c, d}}},
      {"1", {{b, c, d, a}}},
      {"5", {{b, c}, {d, a}}},
      {"6", {{d, a, b}}},
      {"15", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.flags);
    const Lines face = {"  0", "3DFACE", "  8", "0", " 10", "0", " 20", "0", " 11", "1", " 21", "0", " 12", "1",
                        " 22", "1", " 13", "0", " 23", "1", " 70", k.flags};
    DrawingGeometry g = geometry_of(lf(kEntities + face + kEnd));
    ASSERT_EQ(g.list.paths().size(), k.runs.size());
    for (std::size_t i = 0; i < k.runs.size(); ++i) {
      const DrawPath& path = g.list.paths()[i];
      EXPECT_FALSE(path.filled);
      EXPECT_EQ(path.closed, std::string(k.flags) == "0");
      expect_points(points_of(g.list, path), k.runs[i]);
    }
  }
}

// The contrast ratio of two colours 0xRRGGBB on a screen (sRGB).
double screen_contrast(std::uint32_t a, std::uint32_t b) {
  auto luminance = [](std::uint32_t rgb) {
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
      const double c = ((rgb >> (16 - 8 * i)) & 0xFF) / 255.0;
      sum += weights[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Colours that would vanish into the dark background (0x1E1E1E) are drawn
// white, as colour 7 is; dark ones are lifted towards white, keeping their
// hue, until they stand out 3:1; the rest stay as they are.
TEST(EntityPainterTest, ColoursDarkerThanTheBackgroundAreDrawnLight) {
  const Lines layers = {"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER",
                        "  0", "LAYER", "  2", "BLACK", " 62", "7", "420", "0", " 70", "0",
                        "  0", "ENDTAB", "  0", "ENDSEC"};
  struct Case {
    Lines groups;
    std::uint32_t rgb;
  } cases[] = {
      {{"  8", "0", " 62", "7"}, 0xFFFFFF},
      {{"  8", "0", "420", "0"}, 0xFFFFFF},
      {{"  8", "0", "420", "1842204"}, 0xFFFFFF},  // 0x1C1C1C
      {{"  8", "BLACK"}, 0xFFFFFF},                 // by layer: a true-colour black layer
      {{"  8", "0", " 62", "1"}, 0xFF0000},
      {{"  8", "0", " 62", "3"}, 0x00FF00},
      {{"  8", "0", " 62", "8"}, 0x808080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rgb);
    const Lines line = Lines{"  0", "LINE"} + c.groups + Lines{" 10", "0", " 20", "0", " 11", "1", " 21", "1"};
    DrawingGeometry g = geometry_of(lf(layers + kEntities + line + kEnd));
    ASSERT_EQ(g.list.paths().size(), 1u);
    EXPECT_EQ(g.list.paths()[0].rgb, c.rgb);
  }

  struct Lifted {
    Lines groups;
    bool grey;  // else red alone
  } lifted[] = {
      {{"  8", "0", " 62", "250"}, true},         // 0x333333
      {{"  8", "0", " 62", "17"}, false},         // a dark red
      {{"  8", "0", "420", "2097152"}, false},    // 0x200000: lighter than the background in red
  };
  for (const Lifted& c : lifted) {
    SCOPED_TRACE(c.groups.back());
    const Lines line = Lines{"  0", "LINE"} + c.groups + Lines{" 10", "0", " 20", "0", " 11", "1", " 21", "1"};
    DrawingGeometry g = geometry_of(lf(layers + kEntities + line + kEnd));
    ASSERT_EQ(g.list.paths().size(), 1u);
    const std::uint32_t rgb = g.list.paths()[0].rgb;
    const std::uint32_t r = rgb >> 16, gr = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    EXPECT_GE(screen_contrast(rgb, 0x1E1E1E), 3.0) << std::hex << rgb;
    // Just as far as it takes: a step less would not do.
    EXPECT_LT(screen_contrast(rgb, 0x1E1E1E), 3.3) << std::hex << rgb;
    EXPECT_EQ(gr, b);
    EXPECT_EQ(r == gr, c.grey) << std::hex << rgb;
  }
}

// A kind the picture cannot draw is counted in the notes, by kind, never
// silently left out; what shows nothing by nature is not counted.
TEST(EntityPainterTest, KindsNotDrawnAreCounted) {
  Lines entities;
  for (int i = 0; i < 4; ++i) entities = entities + Lines{"  0", "3DSOLID", "  8", "0"};
  entities = entities + Lines{"  0", "REGION", "  8", "0"} +
             // An invisible attribute, a viewport of no size, an unknown kind on a layer that is off.
             Lines{"  0", "ATTRIB", "  8", "0", " 70", "1", "  1", "x", "  0", "VIEWPORT", "  8", "0"} +
             Lines{"  0", "3DSOLID", "  8", "OFF"};
  const Lines layers = {"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER", "  0", "LAYER",
                        "  2", "OFF", " 62", "-1", " 70", "0", "  0", "ENDTAB", "  0", "ENDSEC"};
  DrawingGeometry g = geometry_of(lf(layers + kEntities + entities + kEnd));
  ASSERT_EQ(g.notes.size(), 1u);
  EXPECT_EQ(g.notes[0], "描画しない図形: 3DSOLID 4 個、REGION 1 個");

  // Beyond a few kinds, the others are counted together.
  Lines many;
  for (int i = 0; i < 10; ++i) many = many + Lines{"  0", "KIND" + std::to_string(i), "  8", "0"};
  DrawingGeometry more = geometry_of(lf(kEntities + many + kEnd));
  ASSERT_EQ(more.notes.size(), 1u);
  EXPECT_EQ(more.notes[0],
            "描画しない図形: KIND0 1 個、KIND1 1 個、KIND2 1 個、KIND3 1 個、KIND4 1 個、KIND5 1 個、KIND6 1 個、"
            "KIND7 1 個、ほか 2 個");
}

const Lines kDimensionStyle = {"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "DIMSTYLE",
                               "  0", "DIMSTYLE", "  2", "ISO", "  3", "", " 40", "2", " 41", "2.5", "140", "1.5",
                               "  0", "ENDTAB", "  0", "ENDSEC"};

// Leaders run from an arrowhead (a third as wide as long) through their
// vertices; a MULTILEADER's line goes on to its leader's last point, then
// the dogleg; its text hangs from its place.
TEST(EntityPainterTest, LeadersDrawLinesArrowheadsAndText) {
  const Lines leader = {"  0", "LEADER", "  8", "0", "  3", "ISO", " 71", "1", " 76", "2",
                        " 10", "0", " 20", "0", " 30", "0", " 10", "10", " 20", "0", " 30", "0"};
  const Lines multileader = {
      "  0", "MULTILEADER", "  8", "0", "300", "CONTEXT_DATA{", " 40", "1", " 10", "58", " 20", "48.75",
      " 41", "2.5", "140", "3", "290", "1", "304", "NOTE", " 11", "0", " 21", "0", " 31", "1", " 12", "60",
      " 22", "50", " 13", "1", " 23", "0", "171", "1", "302", "LEADER{", " 10", "50", " 20", "48.75", " 11", "1",
      " 21", "0", " 40", "8", "304", "LEADER_LINE{", " 10", "40", " 20", "40", "305", "}", "303", "}",
      "301", "}", " 10", "1", " 20", "1", " 41", "8"};
  DrawingGeometry g = geometry_of(lf(kDimensionStyle + kEntities + leader + multileader + kEnd));
  const DisplayList& list = g.list;
  ASSERT_EQ(list.paths().size(), 5u);
  EXPECT_TRUE(list.paths()[0].filled);
  expect_points(points_of(list, list.paths()[0]), {{0, 0}, {5, 5.0 / 6}, {5, -5.0 / 6}});  // 2.5 times 2
  expect_points(points_of(list, list.paths()[1]), {{0, 0}, {10, 0}});

  const std::vector<Vec2> arrow = points_of(list, list.paths()[2]);
  ASSERT_EQ(arrow.size(), 3u);
  expect_point(arrow[0], 40, 40);
  EXPECT_NEAR(length(0.5 * (arrow[1] + arrow[2]) - arrow[0]), 3, 1e-9);
  expect_points(points_of(list, list.paths()[3]), {{40, 40}, {50, 48.75}});
  expect_points(points_of(list, list.paths()[4]), {{50, 48.75}, {58, 48.75}});
  ASSERT_EQ(list.texts().size(), 1u);
  EXPECT_EQ(list.texts()[0].text, "NOTE");
  expect_point(list.texts()[0].place.at, 60, 50);
  EXPECT_EQ(list.texts()[0].place.valign, VAlign::kTop);
  EXPECT_NEAR(list.texts()[0].place.height, 2.5, 1e-12);
  EXPECT_TRUE(g.notes.empty());
}

// MLINE elements at their offsets along each vertex's miter; a MESH's
// faces; an IMAGE's frame and a WIPEOUT painted in the background's colour
// from their pixel vectors (the clip boundary counts from the image's top
// left corner); an OLE2FRAME's frame, a layout's VIEWPORT's frame; XLINE
// and RAY across the extents of the rest.
TEST(EntityPainterTest, ConstructionKindsAreDrawn) {
  const Lines entities = {
      "  0", "LINE", "  8", "0", " 10", "0", " 20", "0", " 11", "100", " 21", "100",
      "  0", "MLINE", "  8", "0", " 40", "1", " 71", "1", " 72", "2", " 73", "2", " 10", "0", " 20", "0",
      " 11", "0", " 21", "0", " 12", "1", " 22", "0", " 13", "0", " 23", "1",
      " 74", "2", " 41", "0", " 41", "0", " 75", "0", " 74", "1", " 41", "1", " 75", "0",
      " 11", "10", " 21", "0", " 12", "1", " 22", "0", " 13", "0", " 23", "1",
      " 74", "2", " 41", "0", " 41", "0", " 75", "0", " 74", "1", " 41", "1", " 75", "0",
      "  0", "MESH", "  8", "0", " 71", "2", " 72", "0", " 91", "0", " 92", "3", " 10", "0", " 20", "0", " 30", "0",
      " 10", "5", " 20", "0", " 30", "0", " 10", "5", " 20", "5", " 30", "0", " 93", "4", " 90", "3", " 90", "0",
      " 90", "1", " 90", "2", " 94", "0",
      "  0", "IMAGE", "  8", "0", " 10", "20", " 20", "0", " 11", "0.5", " 21", "0", " 12", "0", " 22", "0.5",
      " 13", "40", " 23", "20", " 71", "1", " 91", "2", " 14", "-0.5", " 24", "-0.5", " 14", "9.5", " 24", "3.5",
      "  0", "WIPEOUT", "  8", "0", " 10", "30", " 20", "30", " 11", "10", " 21", "0", " 12", "0", " 22", "10",
      " 13", "1", " 23", "1", " 71", "2", " 91", "3", " 14", "-0.5", " 24", "0.5", " 14", "0.5", " 24", "0.5",
      " 14", "0.5", " 24", "-0.5",
      "  0", "XLINE", "  8", "0", " 10", "50", " 20", "40", " 11", "1", " 21", "0",
      "  0", "RAY", "  8", "0", " 10", "50", " 20", "40", " 11", "0", " 21", "-1",
      "  0", "OLE2FRAME", "  8", "0", " 70", "2", " 10", "60", " 20", "20", " 11", "70", " 21", "10",
      "  0", "VIEWPORT", "  8", "0", " 10", "80", " 20", "50", " 40", "20", " 41", "10", " 69", "2",
      // The sheet's own view: no frame.
      "  0", "VIEWPORT", "  8", "0", " 10", "50", " 20", "50", " 40", "400", " 41", "300", " 69", "1"};
  DrawingGeometry g = geometry_of(lf(kEntities + entities + kEnd));
  const DisplayList& list = g.list;
  ASSERT_EQ(list.paths().size(), 10u);
  expect_points(points_of(list, list.paths()[1]), {{0, 0}, {10, 0}});
  expect_points(points_of(list, list.paths()[2]), {{0, 1}, {10, 1}});
  expect_points(points_of(list, list.paths()[3]), {{0, 0}, {5, 0}, {5, 5}});
  EXPECT_TRUE(list.paths()[3].closed);
  // Pixels 0 to 9 across and 0 to 3 down of an image 20 pixels high.
  expect_points(points_of(list, list.paths()[4]), {{20, 10}, {25, 10}, {25, 8}, {20, 8}});
  EXPECT_FALSE(list.paths()[4].filled);
  EXPECT_EQ(list.paths()[4].rgb, 0xFFFFFFu);
  expect_points(points_of(list, list.paths()[5]), {{30, 30}, {40, 30}, {40, 40}});
  EXPECT_TRUE(list.paths()[5].filled);
  EXPECT_EQ(list.paths()[5].rgb, kBackgroundRgb);
  expect_points(points_of(list, list.paths()[6]), {{60, 20}, {70, 20}, {70, 10}, {60, 10}});
  expect_points(points_of(list, list.paths()[7]), {{70, 45}, {90, 45}, {90, 55}, {70, 55}});
  EXPECT_TRUE(list.paths()[7].closed);
  expect_points(points_of(list, list.paths()[8]), {{0, 40}, {100, 40}});
  expect_points(points_of(list, list.paths()[9]), {{50, 40}, {50, 0}});
  expect_box(list.geometry_extents(), 0, 0, 100, 100);
  EXPECT_TRUE(g.notes.empty());
}

// A table and an arc dimension are drawn as their blocks; an attribute
// definition shows its tag in the model space, nothing in a block; a
// feature control frame is framed cells of its text, the GD&T letters as
// their symbols, in the text height of its dimension style.
TEST(EntityPainterTest, TablesDimensionsDefinitionsAndTolerances) {
  const Lines defs = {"  0", "SECTION", "  2", "BLOCKS",
                      "  0", "BLOCK", "  2", "*T1", " 10", "0", " 20", "0",
                      "  0", "LINE", "  8", "0", " 10", "0", " 20", "0", " 11", "1", " 21", "0",
                      "  0", "ATTDEF", "  8", "0", " 10", "0", " 20", "0", " 40", "1", "  1", "", "  2", "IN_BLOCK",
                      "  0", "ENDBLK",
                      "  0", "BLOCK", "  2", "*D1", " 10", "0", " 20", "0",
                      "  0", "LINE", "  8", "0", " 10", "5", " 20", "5", " 11", "6", " 21", "5",
                      "  0", "ENDBLK", "  0", "ENDSEC"};
  const Lines entities = {
      "  0", "ACAD_TABLE", "  8", "0", "  2", "*T1", " 10", "10", " 20", "10", " 11", "0", " 21", "1",
      "  0", "ARC_DIMENSION", "  8", "0", "  2", "*D1", " 10", "100", " 20", "100",
      "  0", "ATTDEF", "  8", "0", " 10", "3", " 20", "4", " 40", "2", "  1", "default", "  3", "prompt", "  2", "TAG",
      "  0", "TOLERANCE", "  8", "0", "  3", "ISO", " 10", "0", " 20", "-20", "  1", "{\\Fgdt;j}%%v0.1",
      " 11", "1", " 21", "0"};
  DrawingGeometry g = geometry_of(lf(kDimensionStyle + defs + kEntities + entities + kEnd));
  const DisplayList& list = g.list;
  ASSERT_EQ(list.paths().size(), 4u);
  expect_points(points_of(list, list.paths()[0]), {{10, 10}, {10, 11}});
  expect_points(points_of(list, list.paths()[1]), {{5, 5}, {6, 5}});
  ASSERT_EQ(list.texts().size(), 3u);
  EXPECT_EQ(list.texts()[0].text, "TAG");
  expect_point(list.texts()[0].place.at, 3, 4);
  EXPECT_EQ(list.texts()[1].text, "⌖");
  EXPECT_EQ(list.texts()[2].text, "0.1");
  EXPECT_NEAR(list.texts()[2].place.height, 3, 1e-12);  // 1.5 times 2
  // The cells stand side by side, 2 text heights high, from the insertion point.
  const std::vector<Vec2> first = points_of(list, list.paths()[2]), second = points_of(list, list.paths()[3]);
  expect_point(first[0], 0, -20);
  expect_point(first[3], 0, -26);
  expect_point(second[0], first[1].x, -20);
  EXPECT_GT(list.texts()[2].place.at.x, second[0].x);
  EXPECT_TRUE(g.notes.empty());
}

// A hatch of two polyline paths (a square 0..10 with a hole 4..6), solid,
// by a pattern of one line family, or with no pattern lines.
Lines hatch(const Lines& fill) {
  Lines lines = {"  0", "HATCH", "  8", "0", " 10", "0", " 20", "0", " 30", "0", "  2", "ANY"};
  lines = lines + fill + Lines{" 91", "2"};
  for (const auto& [low, high] : {std::pair<const char*, const char*>{"0", "10"}, {"4", "6"}}) {
    lines = lines + Lines{" 92", "2", " 72", "0", " 73", "1", " 93", "4", " 10", low, " 20", low, " 10", high,
                          " 20", low, " 10", high, " 20", high, " 10", low, " 20", high, " 97", "0"};
  }
  return lines + Lines{" 75", "0", " 76", "1"};
}

double filled_area(const DisplayList& list) {
  double twice = 0;
  for (const DrawPath& path : list.paths()) {
    EXPECT_TRUE(path.filled);
    const std::vector<Vec2> p = points_of(list, path);
    for (std::size_t k = 0; k < p.size(); ++k) twice += cross_z(p[k], p[(k + 1) % p.size()]);
  }
  return twice / 2;
}

TEST(EntityPainterTest, HatchesFilledOrByTheirPattern) {
  DrawingGeometry solid = geometry_of(lf(kEntities + hatch({" 70", "1", " 71", "0"}) + kEnd));
  EXPECT_GT(solid.list.paths().size(), 1u);
  EXPECT_NEAR(filled_area(solid.list), 96, 1e-9);  // the hole stays empty

  DrawingGeometry gradient = geometry_of(
      lf(kEntities + hatch({" 70", "1", " 71", "0"}) + Lines{"450", "1", "453", "2", "421", "65535", "421", "65280"} +
         kEnd));
  ASSERT_FALSE(gradient.list.paths().empty());
  EXPECT_EQ(gradient.list.paths()[0].rgb, 0x00FFFFu);

  // Lines at 0 degrees through (0, 0.5), 1 apart: ten of them, two cut by the hole.
  const Lines pattern = {" 52", "0", " 41", "1", " 77", "0", " 78", "1", " 53", "0", " 43", "0", " 44", "0.5",
                         " 45", "0", " 46", "1", " 79", "0", " 98", "0"};
  DrawingGeometry lines = geometry_of(lf(kEntities + hatch({" 70", "0", " 71", "0"}) + pattern + kEnd));
  ASSERT_EQ(lines.list.paths().size(), 12u);
  for (const DrawPath& path : lines.list.paths()) {
    EXPECT_FALSE(path.filled);
    EXPECT_EQ(path.count, 2u);
  }
  expect_points(points_of(lines.list, lines.list.paths()[4]), {{0, 4.5}, {4, 4.5}});

  DrawingGeometry outlines = geometry_of(lf(kEntities + hatch({" 70", "0", " 71", "0"}) + kEnd));
  ASSERT_EQ(outlines.list.paths().size(), 2u);
  EXPECT_TRUE(outlines.list.paths()[0].closed);
  EXPECT_FALSE(outlines.list.paths()[0].filled);
}

// Polylines with widths are filled bands: an LWPOLYLINE's constant width
// (43) or its vertices' own (40, 41), an old POLYLINE's default widths
// from its head; without widths they stay lines.
TEST(EntityPainterTest, PolylineWidthsAreFilledBands) {
  const Lines lw = {"  0", "LWPOLYLINE", "  8", "0", " 90", "2", " 70", "0", " 43", "2", " 10", "0", " 20", "0",
                    " 10", "10", " 20", "0"};
  const Lines tapered = {"  0", "LWPOLYLINE", "  8", "0", " 90", "2", " 70", "0", " 10", "0", " 20", "10", " 40", "0",
                         " 41", "4", " 10", "10", " 20", "10"};
  const Lines old = {"  0", "POLYLINE", "  8", "0", " 66", "1", " 70", "0", " 40", "1", " 41", "1",
                     "  0", "VERTEX", "  8", "0", " 10", "0", " 20", "20", "  0", "VERTEX", "  8", "0", " 10", "10",
                     " 20", "20", " 40", "3", "  0", "VERTEX", "  8", "0", " 10", "20", " 20", "20", "  0", "SEQEND"};
  const Lines thin = {"  0", "LWPOLYLINE", "  8", "0", " 90", "2", " 70", "0", " 10", "0", " 20", "30",
                      " 10", "10", " 20", "30"};
  DrawingGeometry g = geometry_of(lf(kEntities + lw + tapered + old + thin + kEnd));
  const DisplayList& list = g.list;
  ASSERT_EQ(list.paths().size(), 5u);
  expect_points(points_of(list, list.paths()[0]), {{0, 1}, {10, 1}, {10, -1}, {0, -1}});
  expect_points(points_of(list, list.paths()[1]), {{0, 10}, {10, 12}, {10, 8}, {0, 10}});
  // The old polyline's second segment starts 3 wide and ends 1 wide.
  expect_points(points_of(list, list.paths()[2]), {{0, 20.5}, {10, 20.5}, {10, 19.5}, {0, 19.5}});
  expect_points(points_of(list, list.paths()[3]), {{10, 21.5}, {20, 20.5}, {20, 19.5}, {10, 18.5}});
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(list.paths()[i].filled);
  EXPECT_FALSE(list.paths()[4].filled);
  EXPECT_EQ(list.paths()[4].count, 2u);
}

}  // namespace
}  // namespace dumol
