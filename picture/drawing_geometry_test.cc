#include "picture/drawing_geometry.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dxf/messages.h"
#include "dxf/numeric_text.h"
#include "dxf/test_util.h"
#include "picture/messages.h"
#include "picture/test_util.h"

namespace dumol {
namespace {

using namespace testing;  // test_util.h

const Lines kLayers = {"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER",
                       "  0", "LAYER", "  2", "RED", " 62", "1", " 70", "0",
                       "  0", "LAYER", "  2", "FROZEN", " 62", "3", " 70", "1",
                       "  0", "LAYER", "  2", "OFF", " 62", "-4", " 70", "0",
                       "  0", "ENDTAB", "  0", "ENDSEC"};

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

// The points of path `i`, its arcs flattened finely.
std::vector<Vec2> path_points(const DisplayList& list, std::size_t i) {
  std::vector<Vec2> points;
  list.flatten(list.paths()[i], 1e-3, 1000, &points);
  return points;
}

TEST(DrawingGeometryTest, LayersDecideColourAndVisibility) {
  Lines entities = line("RED", 0, 0, 1, 0) + line("FROZEN", 0, 1, 1, 1) + line("OFF", 0, 2, 1, 2) +
                   line("UNDECLARED", 0, 3, 1, 3) + line("RED", 0, 4, 1, 4) + Lines{" 62", "4"} +
                   line("RED", 0, 5, 1, 5) + Lines{"420", "1225814"};
  DrawingGeometry g = geometry_of(lf(kLayers + kEntities + entities + kEnd));
  ASSERT_EQ(g.list.paths().size(), 4u);
  EXPECT_EQ(g.list.paths()[0].rgb, 0xFF0000u);  // by layer
  EXPECT_EQ(g.list.paths()[1].rgb, 0xFFFFFFu);  // a layer the table lacks: white
  EXPECT_EQ(g.list.paths()[2].rgb, 0x00FFFFu);  // ACI 4
  EXPECT_EQ(g.list.paths()[3].rgb, 0x12B456u);  // true colour
  EXPECT_TRUE(g.notes.empty());
}

// Paper space behind ENTITIES: a picture for each layout, the active one
// (no group 410) named "Layout1" in a drawing that names none; each text
// entity knows its picture, and one on a layer that is off or frozen is kept
// but not drawn.
TEST(DrawingGeometryTest, EachLayoutIsAPictureOfItsOwn) {
  auto text = [](const std::string& layer, const Lines& space, double x) {
    return Lines{"  0", "TEXT", "  8", layer} + space + Lines{" 10", std::string(num_Text(x).view()), " 20", "0",
                                                            " 40", "1", "  1", "t"};
  };
  const Lines paper = {" 67", "1"}, sheet = {" 67", "1", "410", "Sheet"}, model_named = {" 67", "0", "410", "Sheet"};
  Lines entities = line("RED", 0, 0, 1, 0) + Lines{" 67", "1"} + text("RED", {}, 1) + text("RED", paper, 2) +
                   text("RED", sheet, 3) + text("OFF", paper, 4) + text("RED", model_named, 5) +
                   line("RED", 10, 0, 11, 0) + Lines{" 67", "1", "410", "Sheet"};
  DrawingGeometry g = geometry_of(lf(kLayers + kEntities + entities + kEnd));
  ASSERT_EQ(g.pictures(), 3u);
  EXPECT_EQ(g.picture_name(0), "Model");
  EXPECT_EQ(g.picture_name(1), "Layout1");
  EXPECT_EQ(g.picture_name(2), "Sheet");
  EXPECT_EQ(g.list.paths().size(), 0u);
  EXPECT_EQ(g.picture(1).paths().size(), 1u);
  EXPECT_EQ(g.picture(2).paths().size(), 1u);
  EXPECT_EQ(g.list.texts().size(), 2u);
  EXPECT_EQ(g.picture(1).texts().size(), 1u);  // not the one on the layer that is off
  ASSERT_EQ(g.texts.size(), 5u);
  const std::uint32_t pictures[] = {0, 1, 2, 1, 0};
  const bool drawn[] = {true, true, true, false, true};
  for (std::size_t i = 0; i < g.texts.size(); ++i) {
    EXPECT_EQ(g.texts[i].picture, pictures[i]) << i;
    EXPECT_EQ(g.texts[i].drawn, drawn[i]) << i;
    EXPECT_EQ(g.texts[i].hidden_layer, !drawn[i]) << i;
  }
}

// A layout's picture is named decoded, as the window shows it and as an
// area chosen in it names it; names that differ only in capitals, as a
// conversion compares them, are one layout, and ア (83 41) is not ヂ (83 61).
TEST(DrawingGeometryTest, ALayoutIsNamedDecoded) {
  const Lines head = {"  0", "SECTION", "  2", "HEADER", "  9", "$DWGCODEPAGE", "  3", "ANSI_932", "  0", "ENDSEC"};
  const Lines entities = line("0", 0, 0, 1, 0) + Lines{" 67", "1", "410", "\x83\x41"} + line("0", 0, 0, 1, 0) +
                         Lines{" 67", "1"} + line("0", 0, 0, 1, 0) + Lines{" 67", "1", "410", "\x83\x61"} +
                         line("0", 0, 0, 1, 0) + Lines{" 67", "1", "410", "Sheet"} + line("0", 0, 0, 1, 0) +
                         Lines{" 67", "1", "410", "SHEET"};
  DrawingGeometry g = geometry_of(lf(head + kEntities + entities + kEnd));
  ASSERT_EQ(g.pictures(), 5u);
  EXPECT_EQ(g.picture_name(1), "\xE3\x82\xA2");  // ア
  EXPECT_EQ(g.picture_name(2), "Layout1");
  EXPECT_EQ(g.picture_name(3), "\xE3\x83\x82");  // ヂ
  EXPECT_EQ(g.picture_name(4), "Sheet");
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
  DrawingGeometry g = geometry_of(lf(kEntities + entities + kEnd));
  const DisplayList& list = g.list;
  ASSERT_EQ(list.arcs().size(), 2u);
  expect_point(list.arcs()[0].centre, -10, 0);
  EXPECT_NEAR(list.arcs()[1].end - list.arcs()[1].start, kPi / 2, 1e-12);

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
    DrawingGeometry g = geometry_of(lf(kEntities + text + kEnd));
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
  const TextPlace fit = geometry_of(lf(kEntities + fitted + kEnd)).list.texts()[0].place;
  expect_point(fit.at, 10, 0);
  EXPECT_NEAR(std::fabs(fit.rotation), kPi, 1e-12);
  EXPECT_DOUBLE_EQ(fit.fit_width, 10);
  EXPECT_TRUE(fit.mirrored);

  const Lines mtexts = {"  0", "MTEXT", "  8", "0", " 10", "1", " 20", "2", " 40", "3", " 72", "3", "  1", "ab",
                        "  0", "MTEXT", "  8", "0", " 10", "1", " 20", "2", " 40", "3", " 72", "1", "  1", "ab"};
  DrawingGeometry g = geometry_of(lf(kEntities + mtexts + kEnd));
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
  DrawingGeometry g = geometry_of(lf(kLayers + defs + kEntities + refs + kEnd));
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
  DrawingGeometry g = geometry_of(lf(defs + kEntities + refs + kEnd), options);
  EXPECT_EQ(g.notes.size(), 3u);  // inserting itself, too many, missing
  EXPECT_GT(g.list.paths().size(), 1u);
  // Block names compare without regard to ASCII case: "self" is SELF,
  // drawn once.
  DrawingGeometry self = geometry_of(
      lf(blocks(block("SELF", line("0", 0, 0, 1, 1) + insert("self"))) + kEntities + insert("SELF") + kEnd));
  EXPECT_EQ(self.list.paths().size(), 1u);
  EXPECT_EQ(self.notes.size(), 1u);
}

// The work block references may make is one budget for the whole
// reading: an array in the model space and one in each of 16 layouts draw
// no more copies together than one alone may.
TEST(DrawingGeometryTest, TheModelSpaceAndTheLayoutsShareOneBudgetOfWork) {
  const Lines defs = blocks(block("B", line("0", 0, 0, 1, 0)));
  const Lines array = {" 70", "100", " 71", "100", " 44", "1", " 45", "1"};
  Lines refs = insert("B", array);
  for (int i = 1; i <= 16; ++i) refs = refs + insert("B", array + Lines{" 67", "1", "410", "L" + std::to_string(i)});
  GeometryOptions options;
  options.insert_work = 1000;
  DrawingGeometry g = geometry_of(lf(defs + kEntities + refs + kEnd), options);
  ASSERT_EQ(g.pictures(), 17u);
  std::size_t copies = 0;
  for (std::size_t i = 0; i < g.pictures(); ++i) copies += g.picture(i).paths().size();
  EXPECT_GT(copies, 0u);
  EXPECT_LE(copies, options.insert_work);
}

// A block reference pays for what its entities cost, not one unit each: a
// long text's characters, a spline's knots, a long layer name's bytes, a
// pattern's gaps walked. 10,000 copies of each, of about 2,000 units
// apiece, stop within a budget of 100,000.
TEST(DrawingGeometryTest, BlockReferencesPayForWhatTheirEntitiesCost) {
  Lines spline = {"  0", "SPLINE", "  8", "0", " 71", "3", " 72", "2000", " 73", "4"};
  for (int i = 0; i < 2000; ++i) spline = spline + Lines{" 40", std::to_string(i)};
  for (int i = 0; i < 4; ++i) spline = spline + Lines{" 10", std::to_string(i), " 20", "0"};
  std::string relative_heights;
  for (int i = 0; i < 200; ++i) relative_heights += "\\H1.0001x;a";
  Lines gaps = {"  0", "HATCH", "  8", "0", "  2", "GAPS", " 70", "0", " 91", "1", " 92", "2", " 72", "0", " 93", "3",
                " 10", "0", " 20", "0", " 10", "10", " 20", "0", " 10", "0", " 20", "10", " 75", "0", " 76", "1",
                " 78", "1", " 53", "45", " 43", "0", " 44", "0", " 45", "-0.001", " 46", "0.001", " 79", "1000"};
  for (int i = 0; i < 1000; ++i) gaps = gaps + Lines{" 49", "-0.0001"};
  const struct Case {
    const char* what;
    Lines body;
  } cases[] = {
      {"text", {"  0", "TEXT", "  8", "0", " 40", "1", "  1", std::string(2000, 'A')}},
      {"mtext", {"  0", "MTEXT", "  8", "0", " 40", "1", "  1", relative_heights}},
      {"spline", spline},
      {"layer", line(std::string(32000, 'L'), 0, 0, 1, 0)},
      {"gaps", gaps + line("0", 0, 0, 1, 0)},  // the line shows the copies drawn
  };
  const Lines array = {" 70", "100", " 71", "100", " 44", "1", " 45", "1"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GeometryOptions options;
    options.insert_work = 100'000;
    DrawingGeometry g = geometry_of(lf(blocks(block("B", c.body)) + kEntities + insert("B", array) + kEnd), options);
    const std::size_t copies = g.list.paths().size() + g.list.texts().size();
    EXPECT_GT(copies, 0u);
    EXPECT_LT(copies, 100u);
    EXPECT_NE(std::find(g.notes.begin(), g.notes.end(), kMsgTooManyInserts), g.notes.end());
  }
}

// Shift-JIS "ア" (83 41) and "ヂ" (83 61) differ in the case bit of their
// second byte: as names they stay two blocks and two layers.
TEST(DrawingGeometryTest, ShiftJisNamesThatDifferInACaseBitStayApart) {
  const std::string a = "\x83\x41", dji = "\x83\x61";
  const Lines head = {"  0", "SECTION", "  2", "HEADER", "  9", "$DWGCODEPAGE", "  3", "ANSI_932", "  0", "ENDSEC"};
  const Lines layers = {"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER",
                        "  0", "LAYER", "  2", a, " 62", "3", " 70", "1",  // frozen
                        "  0", "LAYER", "  2", dji, " 62", "1", " 70", "0",
                        "  0", "ENDTAB", "  0", "ENDSEC"};
  const Lines defs = blocks(block(a, line("0", 0, 0, 1, 0)) + block(dji, line("0", 0, 0, 0, 1)));
  const Lines refs = insert(a, {" 10", "10", " 20", "0"}, dji) + insert(dji, {" 10", "20", " 20", "0"}, dji) +
                     line(a, 0, 5, 1, 5);
  DrawingGeometry g = geometry_of(lf(head + layers + defs + kEntities + refs + kEnd));
  const DisplayList& list = g.list;
  ASSERT_EQ(list.paths().size(), 2u);  // the line on the frozen layer is not drawn
  EXPECT_EQ(list.paths()[0].rgb, 0xFF0000u);
  expect_point(path_points(list, 0)[1], 11, 0);  // block ア: a line to the right
  expect_point(path_points(list, 1)[1], 20, 1);  // block ヂ: a line up
  EXPECT_TRUE(g.notes.empty());
}

// One block reference of a large array is abandoned within, not after, its
// copies.
TEST(DrawingGeometryTest, ReadingIsAbandonedWithinOneBlockReference) {
  Lines polyline = {"  0", "LWPOLYLINE", "  8", "0", " 90", "1000"};
  for (int i = 0; i < 1000; ++i) polyline = polyline + Lines{" 10", std::to_string(i), " 20", "0"};
  const Lines refs = insert("P", {" 70", "1000", " 71", "1000", " 44", "1", " 45", "1"});
  GeometryOptions options;
  options.insert_work = std::size_t{1} << 40;
  int asked = 0;
  options.progress = [&asked](std::uint64_t) { return ++asked < 3; };
  auto in = memory_reader(lf(blocks(block("P", polyline)) + kEntities + refs + kEnd));
  DrawingGeometry g;
  EXPECT_EQ(read_geometry(*in, options, &g).message(), kMsgAbandoned);
  EXPECT_EQ(asked, 3);
  EXPECT_LT(g.list.paths().size(), 1000u);
}

// The reading asks whether to go on within one long entity too, as often
// as between short ones (every 65,536 units of work), and stops there when
// told to: here, once every pair has been read, while the last entity is
// drawn.
TEST(DrawingGeometryTest, ReadingAsksWhetherToGoOnWithinOneLongEntity) {
  Lines bulged = {"  0", "LWPOLYLINE", "  8", "0", " 90", "200000"};
  for (int i = 0; i < 200000; ++i) bulged.insert(bulged.end(), {" 10", std::to_string(i), " 20", "0", " 42", "1e300"});
  Lines hatch = {"  0", "HATCH", "  8", "0", " 10", "0", " 20", "0", " 30", "0", "  2", "SOLID",
                 " 70", "1",  " 91", "1", " 92", "1",  " 93", "100000"};
  for (int i = 0; i < 100000; ++i) {
    hatch.insert(hatch.end(),
                 {" 72", "2", " 10", std::to_string(2 * i), " 20", "0", " 40", "1", " 50", "0", " 51", "180", " 73", "1"});
  }
  // One text of 100,000 characters, 100 times over.
  const Lines text = {"  0", "TEXT", "  8", "0", " 40", "1", "  1", std::string(100000, 'A')};
  const Lines texts = blocks(block("T", text)) + kEntities + insert("T", {" 70", "100"});
  struct Case {
    const char* name;
    Lines drawing;
  };
  for (const Case& c : {Case{"bulged polyline", kEntities + bulged}, Case{"hatch of arcs", kEntities + hatch},
                        Case{"long texts", texts}}) {
    SCOPED_TRACE(c.name);
    const std::string bytes = lf(c.drawing + kEnd);
    for (bool go_on : {true, false}) {
      GeometryOptions options;
      int asked_while_drawing = 0;
      options.progress = [&](std::uint64_t read) {
        if (read < bytes.size() - 20) return true;  // not yet at the closing ENDSEC
        ++asked_while_drawing;
        return go_on;
      };
      auto in = memory_reader(bytes);
      DrawingGeometry g;
      EXPECT_EQ(read_geometry(*in, options, &g).message(), go_on ? "" : kMsgAbandoned);
      // Hundreds of thousands of points and arcs, or 10 MB of text: a check
      // every 65,536 of them, not one for the whole entity.
      if (go_on) {
        EXPECT_GE(asked_while_drawing, 5);
      } else {
        EXPECT_EQ(asked_while_drawing, 1);
      }
    }
  }
}

// Of a line longer than the picture keeps, a text shows its start with a
// note; a layer line's entity is counted as of an unknown layer.
TEST(DrawingGeometryTest, LinesTooLongToKeepAreCut) {
  const std::string long_text(3 << 20, 'x');
  const Lines texts = {"  0", "TEXT", "  8", "0", " 10", "1", " 20", "2", " 40", "1", "  1", long_text,
                       "  0", "TEXT", "  8", long_text, " 10", "1", " 20", "2", " 40", "1", "  1", "t"};
  DrawingGeometry g = geometry_of(lf(kEntities + texts + kEnd));
  ASSERT_EQ(g.texts.size(), 2u);
  EXPECT_EQ(g.text_layers.size(), 1u);
  EXPECT_EQ(g.uncounted.total(EntityType::kText), 1u);
  EXPECT_EQ(g.texts[1].layers, kUncountedLayers);
  ASSERT_FALSE(g.list.texts().empty());
  EXPECT_LE(g.list.texts()[0].text.size(), std::size_t{1} << 20);
  EXPECT_NE(std::find(g.notes.begin(), g.notes.end(), kMsgTextCut), g.notes.end());
  EXPECT_NE(std::find(g.notes.begin(), g.notes.end(), kMsgTextsUncounted), g.notes.end());
}

// The text budget pays for the room the list of texts holds and for the
// layout names it keeps; once an entity does not fit, none behind it is kept, so that the
// kept ones are the first ones read and their places are the conversion's.
// Every one of them is drawn all the same.
TEST(DrawingGeometryTest, TextBudgetKeepsTheFirstTextsAndPaysForLayoutNames) {
  auto text = [](const std::string& layout, double x) {
    const Lines space = layout.empty() ? Lines{} : Lines{" 67", "1", "410", layout};
    return Lines{"  0", "TEXT", "  8", "0"} + space +
           Lines{" 10", std::string(num_Text(x).view()), " 20", "0", " 40", "1", "  1", "t"};
  };
  const std::string long_name(2 * sizeof(TextEntity), 'S');
  // The list of texts takes room for 16 at first, then doubles.
  const std::size_t sixteen = 16 * sizeof(TextEntity);
  const struct {
    const char* name;
    std::size_t budget;
    std::string layout;  // of the second and third
    std::vector<double> kept;  // the insertion points' x
  } cases[] = {
      {"no layout names", sixteen, "", {1, 2, 3, 4}},
      {"a name that fits", sixteen + 200, "Sheet", {1, 2, 3, 4}},
      // The name takes the room of two entities; the list's room is less.
      {"a name too long for the room left", 4 * sizeof(TextEntity), long_name, {1}},
      // The list's room for 16 leaves 50 bytes: not enough even for this.
      {"a short name takes room too", sixteen + 50, "Sheet", {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GeometryOptions options;
    options.text_budget = c.budget;
    const Lines entities = text("", 1) + text(c.layout, 2) + text(c.layout, 3) + text("", 4);
    DrawingGeometry g = geometry_of(lf(kEntities + entities + kEnd), options);
    EXPECT_EQ(g.text_entities(), 4u);
    std::vector<double> kept;
    for (const TextEntity& entity : g.texts) kept.push_back(entity.fields.insert.x);
    EXPECT_EQ(kept, c.kept);
    const bool full = c.kept.size() < 4;
    EXPECT_EQ(std::find(g.notes.begin(), g.notes.end(), kMsgTooManyTexts) != g.notes.end(), full);
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < g.pictures(); ++i) drawn += g.picture(i).texts().size();
    EXPECT_EQ(drawn, 4u);
  }
}

// The budget holds what the list of texts really takes, its room for more
// included, however many texts the drawing has.
TEST(DrawingGeometryTest, TheTextListsRoomStaysWithinTheTextBudget) {
  for (std::size_t texts : {std::size_t{10}, std::size_t{300}, std::size_t{1000}}) {
    SCOPED_TRACE(texts);
    Lines entities;
    for (std::size_t i = 0; i < texts; ++i) entities = entities + Lines{"  0", "TEXT", "  8", "0", "  1", "t"};
    GeometryOptions options;
    options.text_budget = 300 * sizeof(TextEntity);
    DrawingGeometry g = geometry_of(lf(kEntities + entities + kEnd), options);
    EXPECT_EQ(g.texts.size(), std::min<std::size_t>(texts, 300));
    EXPECT_LE(g.texts.capacity() * sizeof(TextEntity), options.text_budget);
  }
}

TEST(DrawingGeometryTest, BrokenInputIsReadAsFarAsItGoes) {
  // Cut off after a code line.
  DrawingGeometry cut = geometry_of(lf(kEntities + line("0", 0, 0, 1, 1) + Lines{"  0", "LINE", " 10"}));
  EXPECT_EQ(cut.list.paths().size(), 2u);
  ASSERT_FALSE(cut.notes.empty());
  EXPECT_NE(cut.notes[0].find("ファイルが終わっています"), std::string::npos);

  // Huge, NaN and zero-size values, a table-less file without ENTITIES that
  // ends as a drawing does: the conversion copies it, so it is shown, with
  // a note.
  const Lines odd_head = Lines{"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC"} +
                         Lines{"  0", "LINE", " 10", "1e308", " 20", "-1e308", " 11", "1e400", " 21", "0"} +
                         Lines{"  0", "TEXT", " 10", "nan", " 40", "0", "  1", "x"};
  DrawingGeometry odd = geometry_of(lf(odd_head + Lines{"  0", "EOF"}));
  EXPECT_NE(odd.notes.back().find("ENTITIES"), std::string::npos);
  EXPECT_TRUE(odd.list.paths().empty());
  // Without the pair 0 / EOF it is no drawing (a picture named .dxf): the
  // conversion's refusal, word for word.
  auto no_drawing = memory_reader(lf(odd_head));
  DrawingGeometry none;
  const Status refused = read_geometry(*no_drawing, {}, &none);
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.message(), msg_no_entities("test.dxf"));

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

}  // namespace
}  // namespace dumol
