#include "picture/linetypes.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "picture/drawing_tables.h"
#include "picture/messages.h"
#include "picture/svg_writer.h"
#include "picture/test_util.h"

namespace dumol {
namespace {

// Linetypes share the tables' budget of bytes: long names fill it, and
// the linetypes beyond are drawn solid with a note.
TEST(LinetypeTableTest, LongNamesFillTheTablesBudget) {
  DrawingTables tables([]() -> CodePage* { return nullptr; });
  const std::size_t count = DrawingTables::kTableBudget / (std::size_t{1} << 20) + 1;
  for (std::size_t i = 0; i < count; ++i) tables.add_linetype(std::string(std::size_t{1} << 20, 'A') + std::to_string(i), {1, -1});
  EXPECT_NE(tables.linetype(tables.key(std::string(std::size_t{1} << 20, 'A') + "0")), nullptr);
  EXPECT_EQ(tables.linetype(tables.key(std::string(std::size_t{1} << 20, 'A') + std::to_string(count - 1))), nullptr);
  EXPECT_EQ(tables.notes(), std::vector<std::string>{kMsgTooManyLinetypes});
}

TEST(DashLengthsTest, RunsOnAndOffFromThePattern) {
  struct Case {
    LinePattern pattern;
    double scale;
    std::vector<double> dashes;
    double offset;
  } cases[] = {
      {{0.5, -0.25}, 10, {5, 2.5}, 0},                       // DASHED
      {{1.25, -0.25, 0, -0.25}, 4, {5, 1, 1, 1}, 0},          // CENTER-like: a dot a unit long
      {{0, -0.25}, 8, {1, 2}, 0},                            // DOT
      {{-0.5, 1}, 2, {2, 1}, 2},                             // a gap first: the stroke starts in it
      {{1, -0.5, 1}, 1, {2, 0.5}, 1},                        // a dash at both ends: one dash
      {{0.5, 0.5, -0.25, -0.25}, 4, {4, 2}, 0},              // runs of the same sign are one
      {{1, 2}, 1, {}, 0},                                    // no gap: solid
      {{}, 1, {}, 0},                                        // CONTINUOUS
      {{0.5, -0.25}, 1, {}, 0},                              // a repeat below 1: too fine
      {{0, -0.1}, 1, {}, 0},                                 // however long its dots are drawn
      {{0.5, -INFINITY}, 1, {}, 0},                          // not finite
  };
  for (const Case& c : cases) {
    double offset = -1;
    EXPECT_EQ(dash_lengths(c.pattern, c.scale, 1, 1, &offset), c.dashes) << ::testing::PrintToString(c.pattern);
    EXPECT_EQ(offset, c.offset) << ::testing::PrintToString(c.pattern);
  }
}

using namespace testing;  // test_util.h

// A drawing with $LTSCALE 2, the linetype DASHED (0.5 on, 0.25 off) and
// the layer L drawn DASHED.
const Lines kDashedHead = {
    "0", "SECTION", "2", "HEADER", "9", "$LTSCALE", "40", "2", "0", "ENDSEC",
    "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LTYPE",
    "0", "LTYPE", "2", "DASHED", "70", "0", "3", "__ __", "72", "65", "73", "2", "40", "0.75", "49", "0.5", "74", "0",
    "49", "-0.25", "74", "0",
    "0", "LTYPE", "2", "CONTINUOUS", "70", "0", "72", "65", "73", "0", "40", "0",
    "0", "ENDTAB", "0", "TABLE", "2", "LAYER",
    "0", "LAYER", "2", "L", "70", "0", "62", "7", "6", "DASHED",
    "0", "ENDTAB", "0", "ENDSEC",
    "0", "SECTION", "2", "BLOCKS",
    "0", "BLOCK", "2", "B", "8", "0", "10", "0", "20", "0",
    "0", "LINE", "8", "0", "6", "BYBLOCK", "10", "0", "20", "0", "11", "1", "21", "0",
    "0", "ENDBLK", "0", "ENDSEC"};

Lines line_on(const std::string& layer, Lines more) {
  return Lines{"0", "LINE", "8", layer} + more + Lines{"10", "0", "20", "0", "11", "10", "21", "0"};
}

// Which pattern each stroke takes: the layer's (BYLAYER), its own (the
// name in any case, scaled by 48), none (CONTINUOUS), the block
// reference's (BYBLOCK, scaled with it), all by $LTSCALE.
TEST(LinetypeTest, StrokesTakeTheirLinetypeScaled) {
  const DrawingGeometry g = geometry_of(lf(
      kDashedHead + kEntities + line_on("L", {}) + line_on("L", {"6", "CONTINUOUS"}) +
      line_on("0", {"6", "dashed", "48", "0.5"}) +
      Lines{"0", "CIRCLE", "8", "L", "10", "0", "20", "0", "40", "3"} +
      Lines{"0", "INSERT", "8", "0", "6", "DASHED", "2", "B", "10", "0", "20", "0", "41", "3", "42", "3"} + kEnd));
  const DisplayList& list = g.list;
  ASSERT_EQ(list.paths().size(), 4u);
  ASSERT_EQ(list.arcs().size(), 1u);
  auto pattern = [&list](std::uint32_t index) { return list.patterns().at(index); };
  EXPECT_EQ(pattern(list.paths()[0].pattern), (LinePattern{1, -0.5}));
  EXPECT_EQ(list.paths()[1].pattern, kSolid);
  EXPECT_EQ(pattern(list.paths()[2].pattern), (LinePattern{0.5, -0.25}));
  EXPECT_EQ(pattern(list.arcs()[0].pattern), (LinePattern{1, -0.5}));
  EXPECT_EQ(pattern(list.paths()[3].pattern), (LinePattern{3, -1.5}));
  EXPECT_EQ(list.patterns()[kSolid], LinePattern());

  // The SVG dashes them in drawing units, 1 pixel wide; a pattern too fine
  // for the picture's scale is solid.
  TextPlan plan;
  ASSERT_TRUE(plan_text_changes(g, TrnParam(), EntityTypes(), "", &plan).ok());
  const std::string svg = svg_picture(g, plan, "");
  EXPECT_NE(svg.find("stroke-dasharray=\"1 0.5\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("stroke-dasharray=\"3 1.5\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<path d=\"M0 0 L10 0\" stroke=\"#ffffff\" fill=\"none\" style=\"vector-effect: none; "
                     "stroke-width: "),
            std::string::npos)
      << svg;
  const std::string far = svg_picture(geometry_of(lf(kDashedHead + kEntities + line_on("L", {}) +
                                                      line_on("L", {"10", "1e4", "20", "1e4"}) + kEnd)),
                                      plan, "");
  EXPECT_EQ(far.find("stroke-dasharray"), std::string::npos) << far;
}

}  // namespace
}  // namespace dumol
