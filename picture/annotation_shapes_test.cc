#include "picture/annotation_shapes.h"

#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "picture/test_util.h"

namespace dumol {
namespace {

using testing::expect_point;
using testing::expect_points;

using testing::entity_of;
using testing::Groups;
using testing::operator+;

void expect_triangle(const std::optional<Triangle>& triangle, const std::optional<std::vector<Vec2>>& expected) {
  ASSERT_EQ(triangle.has_value(), expected.has_value());
  if (triangle) expect_points({(*triangle)[0], (*triangle)[1], (*triangle)[2]}, *expected);
}

// The back of an arrowhead is a third of its length wide, square to the
// line it points along.
TEST(ArrowheadTest, TipBackLeftAndRightOrNone) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const struct {
    Vec2 tip, from;
    double size;
    std::optional<std::vector<Vec2>> corners;
  } cases[] = {
      {{0, 0}, {10, 0}, 3, std::vector<Vec2>{{0, 0}, {3, 0.5}, {3, -0.5}}},
      {{1, 1}, {1, 5}, 6, std::vector<Vec2>{{1, 1}, {0, 7}, {2, 7}}},
      {{0, 0}, {4, -3}, 6, std::vector<Vec2>{{0, 0}, {5.4, -2.8}, {4.2, -4.4}}},
      {{2, 2}, {2, 2}, 3, std::nullopt},
      {{0, 0}, {10, 0}, 0, std::nullopt},
      {{0, 0}, {10, 0}, -1, std::nullopt},
      {{0, 0}, {10, 0}, nan, std::nullopt},
      {{0, 0}, {10, 0}, inf, std::nullopt},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const auto& c = cases[k];
    SCOPED_TRACE(k);
    expect_triangle(arrowhead(c.tip, c.from, c.size), c.corners);
  }
}

// A LEADER runs through its vertices, its arrowhead at the first unless
// 71 is 0 or there is nothing to point along.
TEST(LeaderShapeTest, LineWithAndWithoutArrowhead) {
  const Groups three = {{10, 0}, {20, 0}, {10, 10}, {20, 0}, {10, 10}, {20, 5}};
  const std::optional<std::vector<Vec2>> arrow = std::vector<Vec2>{{0, 0}, {3, 0.5}, {3, -0.5}};
  const struct {
    const char* name;
    Groups groups;
    double arrow_size;
    std::size_t max_points;
    std::optional<std::vector<Vec2>> arrow;
    std::vector<Vec2> line;
  } cases[] = {
      {"71 left out draws the arrowhead", three, 3, 100, arrow, {{0, 0}, {10, 0}, {10, 5}}},
      {"71 = 1", Groups{{71, 1}} + three, 3, 100, arrow, {{0, 0}, {10, 0}, {10, 5}}},
      {"71 = 0", Groups{{71, 0}} + three, 3, 100, std::nullopt, {{0, 0}, {10, 0}, {10, 5}}},
      {"a style without arrows", three, 0, 100, std::nullopt, {{0, 0}, {10, 0}, {10, 5}}},
      {"one vertex", {{10, 2}, {20, 3}}, 3, 100, std::nullopt, {{2, 3}}},
      {"no vertices", {{71, 1}}, 3, 100, std::nullopt, {}},
      // The points beyond the limit are left out whole: their Y do not
      // land on the last point kept.
      {"the point limit", three, 3, 2, arrow, {{0, 0}, {10, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LeaderShape shape = leader_shape(entity_of("LEADER", c.groups), c.arrow_size, c.max_points);
    expect_triangle(shape.arrow, c.arrow);
    expect_points(shape.line, c.line);
  }
}

// The marks of a MULTILEADER, kept among its numbers (their values are no
// numbers).
constexpr int kContext = 300, kContextEnd = 301, kLeader = 302, kLeaderEnd = 303, kLineEnd = 305;

// Each leader line runs from its arrowhead to the leader's last point, the
// dogleg on from there along its direction; the text takes the context's
// place, direction, first height, width and attachment.
TEST(MultileaderShapeTest, LinesDoglegAndText) {
  RawEntity e = entity_of("MULTILEADER", {{kContext, 0}, {40, 1}, {10, 99}, {20, 99}, {41, 2.5}, {140, 6},
                                          {12, 20}, {22, 5}, {13, 1}, {23, 0}, {43, 30}, {171, 2}, {41, 9},
                                          {kContextEnd, 0},
                                          {kLeader, 0}, {10, 10}, {20, 0}, {11, 2}, {21, 0}, {40, 5},
                                          {10, 0}, {20, 0}, {10, 4}, {20, -3}, {kLineEnd, 0},
                                          {10, 10}, {20, 8}, {kLineEnd, 0}, {kLeaderEnd, 0}});
  e.layer = "L1";
  e.text = "Note";
  const MultileaderShape shape = multileader_shape(e, 100);
  ASSERT_EQ(shape.lines.size(), 3u);
  expect_triangle(shape.lines[0].arrow, std::vector<Vec2>{{0, 0}, {5.4, -2.8}, {4.2, -4.4}});
  expect_points(shape.lines[0].line, {{0, 0}, {4, -3}, {10, 0}});
  expect_triangle(shape.lines[1].arrow, std::vector<Vec2>{{10, 8}, {11, 2}, {9, 2}});
  expect_points(shape.lines[1].line, {{10, 8}, {10, 0}});
  expect_triangle(shape.lines[2].arrow, std::nullopt);
  expect_points(shape.lines[2].line, {{10, 0}, {15, 0}});

  ASSERT_TRUE(shape.text.has_value());
  const RawEntity& text = *shape.text;
  EXPECT_EQ(text.type, "MTEXT");
  EXPECT_EQ(text.layer, "L1");
  EXPECT_EQ(text.text, "Note");
  const std::pair<int, double> expected[] = {{10, 20}, {20, 5}, {40, 2.5}, {41, 30}, {11, 1}, {21, 0}, {71, 2}};
  for (const auto& [code, value] : expected) EXPECT_EQ(text.number(code, -1), value) << code;
}

// Without a context there is no arrow size and no text height; without a
// last point, no dogleg; the attachment is 1 to 3.
TEST(MultileaderShapeTest, PartsLeftOut) {
  RawEntity bare = entity_of("MULTILEADER", {{kLeader, 0}, {11, 1}, {21, 0}, {40, 5}, {kLineEnd, 0},
                                             {kLeaderEnd, 0}, {kLeader, 0}, {10, 1}, {20, 1}, {10, 0}, {20, 0},
                                             {10, 3}, {20, 4}, {kLineEnd, 0}, {kLeaderEnd, 0}});
  bare.text = "Note";
  MultileaderShape shape = multileader_shape(bare, 100);
  ASSERT_EQ(shape.lines.size(), 1u);
  expect_triangle(shape.lines[0].arrow, std::nullopt);
  expect_points(shape.lines[0].line, {{0, 0}, {3, 4}, {1, 1}});
  EXPECT_FALSE(shape.text.has_value());

  RawEntity far = entity_of("MULTILEADER", {{kContext, 0}, {41, 1}, {171, 7}, {kContextEnd, 0}});
  EXPECT_FALSE(multileader_shape(far, 100).text.has_value());
  far.text = "x";
  shape = multileader_shape(far, 100);
  ASSERT_TRUE(shape.text.has_value());
  EXPECT_EQ(shape.text->number(71), 3);
  EXPECT_EQ(shape.text->number(11), 1);
}

// Each element runs through its offsets along the miters; an element
// without parameters through the vertices; elements without points are
// left out.
TEST(MlineRunsTest, ElementsBesideTheVertices) {
  const Groups vertex_a = {{11, 0}, {21, 0}, {31, 0}, {12, 1}, {22, 0}, {32, 0}, {13, 0}, {23, 1}, {33, 0}};
  const Groups vertex_b = {{11, 10}, {21, 0}, {31, 0}, {12, 1}, {22, 0}, {32, 0}, {13, 0}, {23, 1}, {33, 0}};
  const Groups offsets = {{74, 2}, {41, 0.5}, {41, 7}, {75, 0}, {74, 1}, {41, -0.5}, {75, 0}};
  const Groups through = {{74, 0}, {75, 0}, {74, 1}, {41, 2}, {75, 0}};
  const struct {
    const char* name;
    Groups groups;
    std::vector<std::vector<Vec2>> runs;
  } cases[] = {
      {"two offsets",
       Groups{{10, 0}, {20, 0}, {73, 2}} + vertex_a + offsets + vertex_b + offsets,
       {{{0, 0.5}, {10, 0.5}}, {{0, -0.5}, {10, -0.5}}}},
      {"an element on the vertices, a third without parameters",
       Groups{{10, 0}, {20, 0}, {73, 3}} + vertex_a + through + vertex_b + through,
       {{{0, 0}, {10, 0}}, {{0, 2}, {10, 2}}}},
      {"no elements", Groups{{73, 0}} + vertex_a + offsets, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::vector<Vec2>> runs = mline_runs(entity_of("MLINE", c.groups), 100);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t k = 0; k < runs.size(); ++k) expect_points(runs[k], c.runs[k]);
  }
}

TEST(ToleranceRowsTest, RowsCellsAndSymbols) {
  const struct {
    std::string text;
    std::vector<std::vector<std::string>> rows;
  } cases[] = {
      {"{\\Fgdt;j}%%v0.05%%vA^J{\\Fgdt;r}%%v0.1", {{"\xE2\x8C\x96", "0.05", "A"}, {"\xE2\x97\x8E", "0.1"}}},
      {"{\\Fgdt;nm}0.2%%V", {{"\xE2\x8C\x80\xE2\x93\x82" "0.2", ""}}},
      {"{\\Fgdt;z}A^JB", {{"zA"}, {"B"}}},
      {"", {{""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(tolerance_rows(c.text), c.rows);
  }
}

// Rows two heights high; a cell one height wider than its text (a
// character at least; a narrow character is 0.6 of the height wide).
TEST(ToleranceCellsTest, FramesAndTextPlaces) {
  const struct {
    std::string text;
    double height;
    std::vector<ToleranceCell> cells;
  } cases[] = {
      {"{\\Fgdt;j}%%v0.05%%vA^J{\\Fgdt;r}%%v0.1",
       2,
       {{{Vec2{0, 0}, {4, 0}, {4, -4}, {0, -4}}, {1, -3}, "\xE2\x8C\x96"},
        {{Vec2{4, 0}, {10.8, 0}, {10.8, -4}, {4, -4}}, {5, -3}, "0.05"},
        {{Vec2{10.8, 0}, {14.8, 0}, {14.8, -4}, {10.8, -4}}, {11.8, -3}, "A"},
        {{Vec2{0, -4}, {4, -4}, {4, -8}, {0, -8}}, {1, -7}, "\xE2\x97\x8E"},
        {{Vec2{4, -4}, {9.6, -4}, {9.6, -8}, {4, -8}}, {5, -7}, "0.1"}}},
      {"", 1, {{{Vec2{0, 0}, {2, 0}, {2, -2}, {0, -2}}, {0.5, -1.5}, ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<ToleranceCell> cells = tolerance_cells(c.text, c.height);
    ASSERT_EQ(cells.size(), c.cells.size());
    for (std::size_t k = 0; k < cells.size(); ++k) {
      SCOPED_TRACE(k);
      const ToleranceCell& cell = cells[k];
      const std::array<Vec2, 4>& expected = c.cells[k].frame;
      expect_points({cell.frame.begin(), cell.frame.end()}, {expected.begin(), expected.end()});
      expect_point(cell.text_at, c.cells[k].text_at.x, c.cells[k].text_at.y);
      EXPECT_EQ(cell.text, c.cells[k].text);
    }
  }
}

}  // namespace
}  // namespace dumol
