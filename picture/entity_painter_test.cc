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

void expect_points(const std::vector<Vec2>& points, const std::vector<Vec2>& expected) {
  ASSERT_EQ(points.size(), expected.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    expect_point(points[i], expected[i].x, expected[i].y);
  }
}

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

// Colours that would vanish into the dark background are drawn white, as
// colour 7 is; dark ones that still show stay as they are.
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
      {{"  8", "0", " 62", "250"}, 0x333333},
      {{"  8", "0", "420", "2097152"}, 0x200000},  // lighter than the background in red
      {{"  8", "0", " 62", "1"}, 0xFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rgb);
    const Lines line = Lines{"  0", "LINE"} + c.groups + Lines{" 10", "0", " 20", "0", " 11", "1", " 21", "1"};
    DrawingGeometry g = geometry_of(lf(layers + kEntities + line + kEnd));
    ASSERT_EQ(g.list.paths().size(), 1u);
    EXPECT_EQ(g.list.paths()[0].rgb, c.rgb);
  }
}

// A kind the picture cannot draw is counted in the notes, by kind, never
// silently left out; what shows nothing by nature is not counted.
TEST(EntityPainterTest, KindsNotDrawnAreCounted) {
  Lines entities;
  for (int i = 0; i < 4; ++i) entities = entities + Lines{"  0", "3DSOLID", "  8", "0"};
  entities = entities + Lines{"  0", "REGION", "  8", "0"} +
             // An invisible attribute, a viewport, an unknown kind on a layer that is off.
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

}  // namespace
}  // namespace dumol
