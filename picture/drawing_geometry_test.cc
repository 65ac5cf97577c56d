#include "picture/drawing_geometry.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dxf/dxf_format.h"
#include "dxf/numeric_text.h"
#include "dxf/test_util.h"
#include "picture/messages.h"
#include "picture/test_util.h"
#include "picture/text_plan.h"

namespace dumol {
namespace {

using testing::expect_point;
using testing::memory_reader;
using Lines = std::vector<std::string>;

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string lf(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

const Lines kLayers = {"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER",
                       "  0", "LAYER", "  2", "RED", " 62", "1", " 70", "0",
                       "  0", "LAYER", "  2", "FROZEN", " 62", "3", " 70", "1",
                       "  0", "LAYER", "  2", "OFF", " 62", "-4", " 70", "0",
                       "  0", "ENDTAB", "  0", "ENDSEC"};
const Lines kEntities = {"  0", "SECTION", "  2", "ENTITIES"};
const Lines kEnd = {"  0", "ENDSEC", "  0", "EOF"};

Lines blocks(const Lines& content) {
  return Lines{"  0", "SECTION", "  2", "BLOCKS"} + content + Lines{"  0", "ENDSEC"};
}
Lines block(const std::string& name, const Lines& content) {
  return Lines{"  0", "BLOCK", "  2", name, " 10", "0", " 20", "0"} + content + Lines{"  0", "ENDBLK"};
}
Lines line(const std::string& layer, double x1, double y1, double x2, double y2) {
  return {"  0", "LINE", "  8", layer, " 10", std::string(num_Text(x1).view()), " 20", std::string(num_Text(y1).view()),
          " 11", std::string(num_Text(x2).view()), " 21", std::string(num_Text(y2).view())};
}
Lines insert(const std::string& name, const Lines& more = {}, const std::string& layer = "0") {
  return Lines{"  0", "INSERT", "  8", layer, "  2", name} + more;
}

DrawingGeometry read(const std::string& bytes, GeometryOptions options = {}) {
  auto in = memory_reader(bytes);
  DrawingGeometry geometry;
  Status status = read_geometry(*in, options, &geometry);
  EXPECT_TRUE(status.ok()) << status.message();
  return geometry;
}

std::vector<Vec2> path_points(const DisplayList& list, std::size_t i) {
  const DrawPath& path = list.paths()[i];
  return std::vector<Vec2>(list.points().begin() + path.first, list.points().begin() + path.first + path.count);
}

TEST(DrawingGeometryTest, LayersDecideColourAndVisibility) {
  Lines entities = line("RED", 0, 0, 1, 0) + line("FROZEN", 0, 1, 1, 1) + line("OFF", 0, 2, 1, 2) +
                   line("UNDECLARED", 0, 3, 1, 3) + line("RED", 0, 4, 1, 4) + Lines{" 62", "5"} +
                   line("RED", 0, 5, 1, 5) + Lines{"420", "1193046"};
  DrawingGeometry g = read(lf(kLayers + kEntities + entities + kEnd));
  ASSERT_EQ(g.list.paths().size(), 4u);
  EXPECT_EQ(g.list.paths()[0].rgb, 0xFF0000u);  // by layer
  EXPECT_EQ(g.list.paths()[1].rgb, 0xFFFFFFu);  // a layer the table lacks: white
  EXPECT_EQ(g.list.paths()[2].rgb, 0x0000FFu);  // ACI 5
  EXPECT_EQ(g.list.paths()[3].rgb, 0x123456u);  // true colour
  EXPECT_TRUE(g.notes.empty());
}

TEST(DrawingGeometryTest, CurvesAndPolylines) {
  Lines entities = {
      // A circle mirrored by an extrusion of (0,0,-1): its centre at x = -10.
      "  0", "CIRCLE", "  8", "0", " 10", "10", " 20", "0", " 40", "2", "210", "0", "220", "0", "230", "-1",
      // An arc from 0 to 90 degrees.
      "  0", "ARC", "  8", "0", " 10", "0", " 20", "0", " 40", "1", " 50", "0", " 51", "90",
      // A closed LWPOLYLINE with a half circle (bulge 1) from (0,0) to (2,0), below the chord.
      "  0", "LWPOLYLINE", "  8", "0", " 90", "2", " 70", "1", " 10", "0", " 20", "0", " 42", "1", " 10", "2",
      " 20", "0",
      // An old-style POLYLINE of three vertices.
      "  0", "POLYLINE", "  8", "0", " 66", "1", " 70", "0", "  0", "VERTEX", "  8", "0", " 10", "0", " 20", "5",
      "  0", "VERTEX", "  8", "0", " 10", "1", " 20", "6", "  0", "VERTEX", "  8", "0", " 10", "2", " 20", "5",
      "  0", "SEQEND",
      // A quadratic B-spline with the control points of the Bezier (0,10) (1,12) (2,10): (1,11) at its middle.
      "  0", "SPLINE", "  8", "0", " 71", "2", " 72", "6", " 73", "3", " 40", "0", " 40", "0", " 40", "0", " 40",
      "1", " 40", "1", " 40", "1", " 10", "0", " 20", "10", " 10", "1", " 20", "12", " 10", "2", " 20", "10",
      // A filled SOLID, corners in the order 1 2 4 3.
      "  0", "SOLID", "  8", "0", " 10", "0", " 20", "20", " 11", "1", " 21", "20", " 12", "0", " 22", "21", " 13",
      "1", " 23", "21"};
  DrawingGeometry g = read(lf(kEntities + entities + kEnd));
  const DisplayList& list = g.list;
  ASSERT_EQ(list.arcs().size(), 2u);
  expect_point(list.arcs()[0].centre, -10, 0);
  EXPECT_NEAR(list.arcs()[1].end - list.arcs()[1].start, 3.14159265358979 / 2, 1e-12);

  ASSERT_EQ(list.paths().size(), 4u);
  std::vector<Vec2> bulge = path_points(list, 0);
  EXPECT_TRUE(list.paths()[0].closed);
  expect_point(bulge.front(), 0, 0);
  expect_point(bulge.back(), 2, 0);
  expect_point(bulge[bulge.size() / 2], 1, -1);  // the bottom of the half circle

  EXPECT_EQ(path_points(list, 1).size(), 3u);
  std::vector<Vec2> spline = path_points(list, 2);
  expect_point(spline.front(), 0, 10);
  expect_point(spline[spline.size() / 2], 1, 11);
  expect_point(spline.back(), 2, 10);

  std::vector<Vec2> solid = path_points(list, 3);
  EXPECT_TRUE(list.paths()[3].filled);
  expect_point(solid[2], 1, 21);
  expect_point(solid[3], 0, 21);

  EXPECT_NEAR(list.geometry_extents().min_x, -12, 1e-9);
  EXPECT_NEAR(list.geometry_extents().max_y, 21, 1e-9);
}

// Backward (71 & 2) and upside-down (71 & 4) text as CAD programs draw it:
// mirrored in X, in Y, and both, which is a half turn; an MTEXT drawn top
// to bottom (72 = 3) is stacked.
TEST(DrawingGeometryTest, BackwardUpsideDownAndVerticalText) {
  struct Case {
    const char* flags;
    double rotation;
    bool mirrored;
    Box box;  // of "AB" at (10, 20), 2 high: 2.4 wide
  } cases[] = {{"0", 0, false, {10, 20, 12.4, 22}},
               {"2", kPi, true, {7.6, 20, 10, 22}},
               {"4", 0, true, {10, 18, 12.4, 20}},
               {"6", kPi, false, {7.6, 18, 10, 20}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    const Lines text = {"  0", "TEXT", "  8", "0", " 10", "10", " 20", "20", " 40", "2", " 71", c.flags, "  1", "AB"};
    DrawingGeometry g = read(lf(kEntities + text + kEnd));
    ASSERT_EQ(g.list.texts().size(), 1u);
    const TextPlace& place = g.list.texts()[0].place;
    EXPECT_NEAR(std::remainder(place.rotation - c.rotation, 2 * kPi), 0, 1e-12);
    EXPECT_EQ(place.mirrored, c.mirrored);
    const Box box = estimated_text_box(place, "AB");
    expect_point({box.min_x, box.min_y}, c.box.min_x, c.box.min_y);
    expect_point({box.max_x, box.max_y}, c.box.max_x, c.box.max_y);
  }
  // Backward fit text runs from its alignment point back to its insertion point.
  const Lines fitted = {"  0", "TEXT", "  8", "0", " 10", "0", " 20", "0", " 11", "10", " 21", "0", " 40", "2",
                        " 72", "5", " 71", "2", "  1", "AB"};
  const TextPlace fit = read(lf(kEntities + fitted + kEnd)).list.texts()[0].place;
  expect_point(fit.at, 10, 0);
  EXPECT_NEAR(std::fabs(fit.rotation), kPi, 1e-12);
  EXPECT_DOUBLE_EQ(fit.fit_width, 10);
  EXPECT_TRUE(fit.mirrored);

  const Lines mtexts = {"  0", "MTEXT", "  8", "0", " 10", "1", " 20", "2", " 40", "3", " 72", "3", "  1", "ab",
                        "  0", "MTEXT", "  8", "0", " 10", "1", " 20", "2", " 40", "3", " 72", "1", "  1", "ab"};
  DrawingGeometry g = read(lf(kEntities + mtexts + kEnd));
  ASSERT_EQ(g.list.texts().size(), 2u);
  EXPECT_TRUE(g.list.texts()[0].place.vertical);
  EXPECT_FALSE(g.list.texts()[1].place.vertical);
}

TEST(DrawingGeometryTest, BlockReferencesScaleRotateRepeatAndInherit) {
  Lines defs = blocks(block("UNIT", line("0", 0, 0, 1, 0) + Lines{" 62", "0"}) +
                      block("OUTER", insert("UNIT", {" 10", "5", " 20", "0"})));
  Lines refs =
      // UNIT turned by 90 degrees and doubled, at (10, 10), on the red layer: the line goes up.
      insert("UNIT", {" 10", "10", " 20", "10", " 41", "2", " 42", "2", " 50", "90"}, "RED") +
      // A 3 x 2 array of UNIT with spacing 10 and 20.
      insert("UNIT", {" 62", "3", " 70", "3", " 71", "2", " 44", "10", " 45", "20", " 10", "100", " 20", "0"}) +
      // OUTER, which inserts UNIT 5 to the right, at (0, -50).
      insert("OUTER", {" 10", "0", " 20", "-50"});
  DrawingGeometry g = read(lf(kLayers + defs + kEntities + refs + kEnd));
  const DisplayList& list = g.list;
  ASSERT_EQ(list.paths().size(), 1u + 6u + 1u);
  // Layer 0 entities take the reference's layer; colour by block its colour.
  EXPECT_EQ(list.paths()[0].rgb, 0xFF0000u);
  expect_point(path_points(list, 0)[0], 10, 10);
  expect_point(path_points(list, 0)[1], 10, 12);
  EXPECT_EQ(list.paths()[1].rgb, 0x00FF00u);
  expect_point(path_points(list, 6)[0], 120, 20);  // the last copy: column 2, row 1
  expect_point(path_points(list, 7)[0], 5, -50);
}

TEST(DrawingGeometryTest, BlocksThatInsertThemselvesOrMultiplyEndlesslyStop) {
  Lines defs = blocks(block("A", line("0", 0, 0, 1, 1) + insert("B")) + block("B", insert("A")) +
                      block("SELF", insert("SELF")));
  // 30000 x 30000 copies of A: nine hundred million.
  Lines refs = insert("A") + insert("SELF") + insert("A", {" 70", "30000", " 71", "30000", " 44", "1", " 45", "1"}) +
               insert("MISSING");
  GeometryOptions options;
  options.insert_work = 100'000;
  DrawingGeometry g = read(lf(defs + kEntities + refs + kEnd), options);
  EXPECT_EQ(g.notes.size(), 3u);  // inserting itself, too many, missing
  EXPECT_GT(g.list.paths().size(), 1u);
}

TEST(DrawingGeometryTest, BrokenInputIsReadAsFarAsItGoes) {
  // Cut off after a code line.
  DrawingGeometry cut = read(lf(kEntities + line("0", 0, 0, 1, 1) + Lines{"  0", "LINE", " 10"}));
  EXPECT_EQ(cut.list.paths().size(), 2u);
  ASSERT_FALSE(cut.notes.empty());
  EXPECT_NE(cut.notes[0].find("ファイルが終わっています"), std::string::npos);

  // Huge, NaN and zero-size values, a table-less file without ENTITIES.
  DrawingGeometry odd = read(lf(Lines{"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC"} +
                                Lines{"  0", "LINE", " 10", "1e308", " 20", "-1e308", " 11", "1e400", " 21", "0"} +
                                Lines{"  0", "TEXT", " 10", "nan", " 40", "0", "  1", "x"}));
  EXPECT_NE(odd.notes.back().find("ENTITIES"), std::string::npos);
  EXPECT_TRUE(odd.list.paths().empty());

  auto binary = memory_reader("AutoCAD Binary DXF\r\n\x1a");
  DrawingGeometry g;
  EXPECT_FALSE(read_geometry(*binary, {}, &g).ok());
}

TEST(DrawingGeometryTest, ReadingCanBeAbandoned) {
  Lines entities;
  for (int i = 0; i < 20000; ++i) {
    Lines more = line("0", i, 0, i, 1);
    entities.insert(entities.end(), more.begin(), more.end());
  }
  auto in = memory_reader(lf(kEntities + entities + kEnd));
  GeometryOptions options;
  std::uint64_t seen = 0;
  options.progress = [&seen](std::uint64_t bytes) {
    seen = bytes;
    return false;
  };
  DrawingGeometry g;
  Status status = read_geometry(*in, options, &g);
  EXPECT_EQ(status.message(), kMsgAbandoned);
  EXPECT_GT(seen, 0u);
}

// A text entity as the conversion writes it: the first insertion point,
// alignment point (an MTEXT's direction) and height.
struct Written {
  Vec2 insert;
  Vec2 align;
  double height = 0;
};

// The text entities (TEXT, MTEXT, ATTRIB) of a converted drawing, in file order.
std::vector<Written> converted_texts(const std::string& output) {
  std::vector<Written> texts;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find("\r\n", start);
    lines.push_back(output.substr(start, end - start));
    start = end + 2;
  }
  bool in_text = false;
  std::vector<int> seen;  // the codes of the entity in hand met so far
  std::size_t marker = 0;
  while (marker < lines.size() && lines[marker] != "ENTITIES") ++marker;
  for (std::size_t i = marker + 1; i + 1 < lines.size(); i += 2) {
    int code = group_code(lines[i]);
    EntityType type;
    if (code == 0) {
      in_text = entity_type_of(lines[i + 1], &type);
      if (in_text) texts.emplace_back();
      seen.clear();
      continue;
    }
    if (!in_text || std::find(seen.begin(), seen.end(), code) != seen.end()) continue;
    seen.push_back(code);
    const double value = val_Of(lines[i + 1]);
    if (code == kGroupX) texts.back().insert.x = value;
    if (code == kGroupY) texts.back().insert.y = value;
    if (code == kGroupAlignX) texts.back().align.x = value;
    if (code == kGroupAlignY) texts.back().align.y = value;
    if (code == kGroupHeight) texts.back().height = value;
  }
  return texts;
}

TEST(TextPlanTest, AgreesWithTheConversionForEveryRequest) {
  const std::string shift_jis_layer = "\x95\xB6\x8E\x9A";  // 文字
  Lines texts = {
      "  0", "TEXT", "  8", shift_jis_layer, " 10", "1.5", " 20", "2", " 40", "2.5", "  1", "\x90\x7D",
      "  0", "TEXT", "  8", "wall", " 10", "10", " 20", "20", " 40", "1", " 72", "1", " 11", "12", " 21", "20",
      "  1", "centre",
      "  0", "TEXT", "  8", "DOOR", "  8", "WALL", " 10", "-3", " 20", "4", " 40", "1", "  1", "two layers",
      "  0", "TEXT", "  8", "WALL", " 67", "1", " 10", "7", " 20", "7", " 40", "1", "  1", "paper space"};
  const Lines head = {"  0", "SECTION", "  2", "HEADER", "  9", "$DWGCODEPAGE", "  3", "ANSI_932", "  0", "ENDSEC"};
  const std::string drawing = lf(head + kEntities + texts + kEnd);
  DrawingGeometry g = read(drawing);
  ASSERT_EQ(g.texts.size(), 4u);
  EXPECT_EQ(g.list.texts().size(), 3u);  // not the one in paper space
  EXPECT_EQ(g.list.texts()[0].text, "図");

  struct Request {
    const char* layer;
    double move_x, move_y, height;
    bool fixed;
  } requests[] = {{"文字", 5, -2, 2, false}, {"WALL", 0.25, 100, 3, true}, {"", -1, -1, 1, false},
                  {"nowhere", 1, 1, 1, false}};
  for (const Request& r : requests) {
    SCOPED_TRACE(r.layer);
    TrnParam param;
    param.Layer = r.layer;
    param.MoveX = r.move_x;
    param.MoveY = r.move_y;
    param.StrH = r.height;
    param.FixSize = r.fixed;
    TextPlan plan;
    ASSERT_TRUE(plan_text_changes(g, param, EntityTypes(), "", &plan).ok());
    auto converted = testing::convert(drawing, param);
    ASSERT_TRUE(converted.status.ok());
    EXPECT_EQ(plan.counts.text_total, converted.counts.text_total);
    EXPECT_EQ(plan.counts.text_changed, converted.counts.text_changed);
    auto written = converted_texts(converted.output);
    ASSERT_EQ(written.size(), g.texts.size());
    for (std::size_t i = 0; i < g.texts.size(); ++i) {
      Vec2 insert = plan.changed[i] ? plan.fields[i].insert : g.texts[i].fields.insert;
      expect_point(insert, written[i].insert.x, written[i].insert.y);
    }
  }
  // The centred text is placed by its alignment point, moved with it.
  TrnParam wall;
  wall.Layer = "WALL";
  wall.MoveX = 1;
  TextPlan plan;
  ASSERT_TRUE(plan_text_changes(g, wall, EntityTypes(), "", &plan).ok());
  EXPECT_TRUE(plan.changed[1]);
  expect_point(plan.moved[1].at, 13, 20);
  EXPECT_EQ(plan.moved[1].halign, HAlign::kCentre);
  EXPECT_FALSE(plan.changed[0]);
}

// MTEXT and attributes, chosen or not: the plan counts, places and sizes
// them as the conversion writes them. The MTEXT's direction (11/21) does
// not move; the attribute on WALL changes although its INSERT is on "0".
TEST(TextPlanTest, MtextAndAttributesAgreeWithTheConversion) {
  const Lines texts = {
      "  0", "INSERT", "  8", "0", " 66", "1", "  2", "B", " 10", "0", " 20", "0",
      "  0", "ATTRIB", "  8", "WALL", " 10", "5", " 20", "6", " 40", "2", "  1", "v", "  2", "T1", " 70", "0",
      " 72", "1", " 11", "6", " 21", "6",
      "  0", "ATTRIB", "  8", "DOOR", " 10", "7", " 20", "8", " 40", "2", "  1", "w", "  2", "T2", " 70", "0",
      "  0", "SEQEND", "  8", "0",
      "  0", "MTEXT", "  8", "WALL", " 10", "1", " 20", "2", " 40", "3", " 41", "30", " 11", "0", " 21", "1",
      " 71", "7", "  1", "{\\H2.5;ab}",
      "  0", "TEXT", "  8", "WALL", " 10", "3", " 20", "4", " 40", "1", "  1", "t"};
  const std::string drawing = lf(kEntities + texts + kEnd);
  DrawingGeometry g = read(drawing);
  ASSERT_EQ(g.texts.size(), 4u);
  EXPECT_EQ(g.texts[0].type, EntityType::kAttrib);
  EXPECT_EQ(g.texts[2].type, EntityType::kMtext);
  EXPECT_EQ(g.list.texts().size(), 4u);

  EntityTypes mtext_only = EntityTypes::none(), all = EntityTypes::none();
  mtext_only.add(EntityType::kMtext);
  for (EntityType type : kEntityTypes) all.add(type);
  struct Request {
    const char* layer;
    EntityTypes types;
    double height;
    bool fixed;
  } requests[] = {{"wall", EntityTypes(), 2, false}, {"wall", mtext_only, 4, true}, {"", all, 0.5, false},
                  {"door", all, 3, true}};
  for (const Request& r : requests) {
    SCOPED_TRACE(r.layer + (" " + entity_types_text(r.types)));
    TrnParam param;
    param.Layer = r.layer;
    param.MoveX = 10;
    param.MoveY = -1;
    param.StrH = r.height;
    param.FixSize = r.fixed;
    TextPlan plan;
    ASSERT_TRUE(plan_text_changes(g, param, r.types, "", &plan).ok());
    ConversionOptions options = testing::fixed_clock_options();
    options.entity_types = r.types;
    auto converted = testing::convert(drawing, param, options);
    ASSERT_TRUE(converted.status.ok());
    for (EntityType type : kEntityTypes) {
      EXPECT_EQ(plan.counts.total(type), converted.counts.total(type));
      EXPECT_EQ(plan.counts.changed(type), converted.counts.changed(type));
    }
    auto written = converted_texts(converted.output);
    ASSERT_EQ(written.size(), g.texts.size());
    for (std::size_t i = 0; i < g.texts.size(); ++i) {
      SCOPED_TRACE(i);
      const TextFields& f = plan.changed[i] ? plan.fields[i] : g.texts[i].fields;
      expect_point(f.insert, written[i].insert.x, written[i].insert.y);
      if (g.texts[i].type == EntityType::kMtext || f.has_align) {
        expect_point(f.align, written[i].align.x, written[i].align.y);
      }
      EXPECT_DOUBLE_EQ(f.height, written[i].height);
      if (!plan.changed[i]) continue;
      // Drawn where and as high as it is written: the centred attribute at
      // its alignment point.
      const TextPlace& place = plan.moved[i];
      const Vec2 at = f.has_align ? f.align : f.insert;
      expect_point(place.at, at.x, at.y);
      EXPECT_DOUBLE_EQ(place.height, f.height);
    }
  }
  // The MTEXT keeps its direction and attachment (bottom left) when moved.
  TrnParam param;
  param.MoveX = 1;
  TextPlan plan;
  ASSERT_TRUE(plan_text_changes(g, param, all, "", &plan).ok());
  ASSERT_TRUE(plan.changed[2]);
  EXPECT_NEAR(plan.moved[2].rotation, std::acos(-1.0) / 2, 1e-12);
  EXPECT_EQ(plan.moved[2].halign, HAlign::kLeft);
  EXPECT_EQ(plan.moved[2].valign, VAlign::kBottom);
  expect_point(plan.moved[2].at, 2, 2);
}

}  // namespace
}  // namespace dumol
