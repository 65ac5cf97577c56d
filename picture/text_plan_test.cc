#include "picture/text_plan.h"

#include <algorithm>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dxf/dxf_format.h"
#include "dxf/numeric_text.h"
#include "dxf/test_util.h"
#include "picture/messages.h"
#include "picture/test_util.h"

namespace dumol {
namespace {

using namespace testing;  // test_util.h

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

// A choice of the area with corners (xa, ya) and (xb, yb) in `layout`.
TextChoice area(double xa, double ya, double xb, double yb, const char* layout) {
  TextChoice choice;
  choice.set_area(make_area(xa, ya, xb, yb, layout));
  return choice;
}

// A choice of the picks `list` (see parse_picks()).
TextChoice picked(const char* list) {
  TextChoice choice;
  EXPECT_TRUE(parse_picks(list, &choice).ok());
  return choice;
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
  DrawingGeometry g = geometry_of(drawing);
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

// The plan knows when the conversion will refuse the request for a number
// it cannot write: a value beyond a double, on the chosen layer or not, or
// one the edit makes so; the caption says so instead of the counts.
TEST(TextPlanTest, KnowsWhenTheConversionRefusesANumber) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  auto text = [](const char* layer, const char* x, const char* height) {
    return Lines{"  0", "TEXT", "  8", layer, " 10", x, " 20", "0", " 40", height, "  1", "t"};
  };
  const struct Case {
    const char* what;
    Lines texts;
    double move_x, height;
    std::size_t unwritable;
  } cases[] = {
      {"beyond a double, another layer", text("WALL", "1", "1") + text("DOOR", "1e99999", "1"), 0, 1, 2},
      {"moved beyond", text("WALL", "1e308", "1"), 1e308, 1, 1},
      {"scaled beyond", text("DOOR", "1", "1") + text("WALL", "1", "1e300"), 0, 1e10, 2},
      {"large but written", text("WALL", "1e308", "1e300") + text("DOOR", "-1e308", "1"), 0, 1, 0},
      // The alignment point of a TEXT that stays is copied as it stands.
      {"alignment beyond a double, another layer", text("DOOR", "1", "1") + Lines{" 11", "1D3410"}, 0, 1, 0},
      {"alignment beyond a double, moved", text("WALL", "1", "1") + Lines{" 11", "1D3410"}, 0, 1, 1},
      // What a TEXT lacks is not written, however far the edit would take it.
      {"no point, no height", Lines{"  0", "TEXT", "  8", "WALL", "  1", "t"}, kInfinity, kInfinity, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string drawing = lf(kEntities + c.texts + kEnd);
    DrawingGeometry g = geometry_of(drawing);
    TrnParam param;
    param.Layer = "WALL";
    param.MoveX = c.move_x;
    param.StrH = c.height;
    TextPlan plan;
    ASSERT_TRUE(plan_text_changes(g, param, EntityTypes(), "", &plan).ok());
    EXPECT_EQ(plan.unwritable, c.unwritable);
    EXPECT_EQ(testing::convert(drawing, param).status.ok(), c.unwritable == 0);
    EXPECT_EQ(msg_would_change(plan).find("この変換はできません") != std::string::npos, c.unwritable != 0);
  }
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
  DrawingGeometry g = geometry_of(drawing);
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
      if (f.has_align) expect_point(f.align, written[i].align.x, written[i].align.y);
      EXPECT_DOUBLE_EQ(f.height, written[i].height);
      if (!plan.changed[i]) continue;
      // Drawn where and as high as it is written: the centred attribute at
      // its alignment point, the MTEXT at the inline height of its content.
      const TextPlace& place = plan.moved[i];
      const Vec2 at = f.has_align ? f.align : f.insert;
      expect_point(place.at, at.x, at.y);
      double height = f.height;
      std::smatch inline_height;
      if (g.texts[i].type == EntityType::kMtext) {
        ASSERT_TRUE(std::regex_search(converted.output, inline_height, std::regex("\\\\H([0-9.]+);")));
        height = std::stod(inline_height[1]);
      }
      EXPECT_NEAR(place.height, height, 1e-9);
    }
  }
  // The MTEXT keeps its direction and attachment (bottom left) when moved.
  TrnParam param;
  param.MoveX = 1;
  TextPlan plan;
  ASSERT_TRUE(plan_text_changes(g, param, all, "", &plan).ok());
  ASSERT_TRUE(plan.changed[2]);
  EXPECT_NEAR(plan.moved[2].rotation, kPi / 2, 1e-12);
  EXPECT_EQ(plan.moved[2].halign, HAlign::kLeft);
  EXPECT_EQ(plan.moved[2].valign, VAlign::kBottom);
  expect_point(plan.moved[2].at, 2, 2);
}

// A choice by area or picks: the plan changes exactly the entities that the
// conversion moves, counts them alike and misses the same picks; places
// count every kind of text entity, chosen or not.
TEST(TextPlanTest, ChoiceAgreesWithTheConversion) {
  const Lines texts = {
      "  0", "TEXT", "  5", "A1", "  8", "WALL", " 10", "1", " 20", "1", " 40", "1", "  1", "model",
      "  0", "TEXT", "  5", "A2", " 67", "1", "410", "Layout1", "  8", "WALL", " 10", "1", " 20", "1", " 40", "1",
      "  1", "paper",
      "  0", "MTEXT", "  5", "A3", "  8", "WALL", " 10", "4", " 20", "4", " 40", "1", " 11", "1", " 21", "1", "  1", "m",
      "  0", "INSERT", "  5", "A4", "  8", "0", " 66", "1",
      "  0", "ATTRIB", "  5", "A5", "  8", "WALL", " 10", "9", " 20", "9", " 40", "1", "  1", "v",
      "  0", "SEQEND", "  5", "A6",
      "  0", "TEXT", "  8", "DOOR", " 10", "2", " 20", "2", " 40", "1", "  1", "no handle",
      // Without its own insertion point: it stands at its embedded columns'
      // 11/21, not at their direction 10/20.
      "  0", "MTEXT", "  8", "WALL", " 40", "1", "  1", "e", "101", "Embedded Object", " 10", "1", " 20", "1",
      " 11", "8", " 21", "8"};
  const std::string drawing = lf(kEntities + texts + kEnd);
  DrawingGeometry g = geometry_of(drawing);
  ASSERT_EQ(g.texts.size(), 6u);
  EntityTypes all = EntityTypes::none();
  for (EntityType type : kEntityTypes) all.add(type);
  const struct {
    const char* name;
    TextChoice choice;
    EntityTypes types;
    std::vector<int> changed;
  } cases[] = {
      {"model space area", area(5, 5, 0, 0, ""), all, {1, 0, 1, 0, 1, 0}},
      {"layout area", area(0, 0, 5, 5, "layout1"), all, {0, 1, 0, 0, 0, 0}},
      {"area around embedded columns", area(7.5, 7.5, 8.5, 8.5, ""), all, {0, 0, 0, 0, 0, 1}},
      {"picks, some missing", picked("a5,#1,#5,#2,ff"), EntityTypes(), {1, 1, 0, 0, 1, 0}},
      {"picks of every kind", picked("A3,#4"), all, {0, 0, 1, 1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrnParam param;
    param.MoveX = 10;
    TextPlan plan;
    ASSERT_TRUE(plan_text_changes(g, param, c.types, "", &plan, c.choice).ok());
    ConversionOptions options = testing::fixed_clock_options();
    options.entity_types = c.types;
    options.choice = c.choice;
    auto converted = testing::convert(drawing, param, options);
    ASSERT_TRUE(converted.status.ok());
    for (EntityType type : kEntityTypes) {
      EXPECT_EQ(plan.counts.total(type), converted.counts.total(type));
      EXPECT_EQ(plan.counts.changed(type), converted.counts.changed(type));
    }
    EXPECT_EQ(plan.counts.picks_missing, converted.counts.picks_missing);
    auto written = converted_texts(converted.output);
    ASSERT_EQ(written.size(), g.texts.size());
    for (std::size_t i = 0; i < g.texts.size(); ++i) {
      EXPECT_EQ(plan.changed[i], c.changed[i]) << i;
      // converted_texts() reads the first 10, which the last MTEXT lacks.
      if (i + 1 == g.texts.size()) continue;
      EXPECT_EQ(written[i].insert.x, g.texts[i].fields.insert.x + (c.changed[i] ? 10 : 0)) << i;
    }
  }
}

// The counts of each layer of the table are the conversion's own for a
// request of that layer (names matched in capitals, an attribute by its own
// layer); a layer without text counts 0, a layer outside the table is not
// declared.
TEST(TextPlanTest, CountsByLayerAgreeWithTheConversion) {
  const Lines tables = {
      "  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER",
      "  0", "LAYER", "  2", "WALL", " 62", "1", " 70", "0",
      "  0", "LAYER", "  2", "DOOR", " 62", "-3", " 70", "0",
      "  0", "LAYER", "  2", "EMPTY", " 62", "5", " 70", "1",
      "  0", "LAYER", "  2", "", " 62", "7", " 70", "0",
      "  0", "ENDTAB", "  0", "ENDSEC"};
  const Lines texts = {
      "  0", "TEXT", "  8", "wall", " 10", "3", " 20", "4", " 40", "1", "  1", "t",
      "  0", "TEXT", "  8", "WALL", " 10", "3", " 20", "4", " 40", "1", "  1", "u",
      "  0", "MTEXT", "  8", "Wall", " 10", "1", " 20", "2", " 40", "3", "  1", "m",
      "  0", "INSERT", "  8", "WALL", " 66", "1", "  2", "B", " 10", "0", " 20", "0",
      "  0", "ATTRIB", "  8", "DOOR", " 10", "7", " 20", "8", " 40", "2", "  1", "w", "  2", "T2", " 70", "0",
      "  0", "SEQEND", "  8", "0",
      "  0", "TEXT", "  8", "0", " 10", "3", " 20", "4", " 40", "1", "  1", "z",
      // Two layer groups: the entity is on each.
      "  0", "TEXT", "  8", "0", "  8", "Door", " 10", "3", " 20", "4", " 40", "1", "  1", "y"};
  const std::string drawing = lf(tables + kEntities + texts + kEnd);
  DrawingGeometry g = geometry_of(drawing);
  std::vector<LayerTexts> layers;
  ASSERT_TRUE(count_texts_by_layer(g, "", &layers).ok());
  ASSERT_EQ(layers.size(), 4u);
  EXPECT_EQ(layers[0].name, "WALL");
  EXPECT_EQ(layers[0].rgb, 0xFF0000u);
  EXPECT_FALSE(layers[0].off || layers[0].frozen);
  EXPECT_TRUE(layers[1].off && !layers[1].frozen);
  EXPECT_TRUE(!layers[2].off && layers[2].frozen);
  // TEXT, MTEXT, ATTRIB of each layer; the empty name chooses every layer.
  const std::size_t changed[4][3] = {{2, 1, 0}, {1, 0, 1}, {0, 0, 0}, {4, 1, 1}};
  EntityTypes all = EntityTypes::none();
  for (EntityType type : kEntityTypes) all.add(type);
  for (std::size_t i = 0; i < layers.size(); ++i) {
    SCOPED_TRACE(layers[i].name);
    TrnParam param;
    param.Layer = layers[i].name;
    ConversionOptions options = testing::fixed_clock_options();
    options.entity_types = all;
    auto converted = testing::convert(drawing, param, options);
    ASSERT_TRUE(converted.status.ok());
    for (EntityType type : kEntityTypes) {
      EXPECT_EQ(layers[i].counts.changed(type), changed[i][static_cast<std::size_t>(type)]);
      EXPECT_EQ(layers[i].counts.changed(type), converted.counts.changed(type));
      EXPECT_EQ(layers[i].counts.total(type), converted.counts.total(type));
    }
  }
  EXPECT_TRUE(declares_layer(g, "door", ""));
  EXPECT_TRUE(declares_layer(g, "", ""));
  EXPECT_FALSE(declares_layer(g, "0", ""));
  EXPECT_FALSE(declares_layer(g, "WAL", ""));
}

// Past the layer budget, the layer lines of new entities and the layer
// table's further entries are not kept: the totals stay exact, a changed
// count that may be more says so, and a layer may be declared. Past the
// text budget, entities are counted but not kept.
TEST(TextPlanTest, CountsSayWhatTheBudgetsLeftOut) {
  Lines tables = {"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER"};
  Lines texts;
  for (int i = 0; i < 200; ++i) {
    const std::string name = "L" + std::to_string(i);
    tables = tables + Lines{"  0", "LAYER", "  2", name, " 62", "7", " 70", "0"};
    texts = texts + Lines{"  0", "TEXT", "  8", name, " 10", "1", " 20", "2", " 40", "1", "  1", "t"};
  }
  tables = tables + Lines{"  0", "ENDTAB", "  0", "ENDSEC"};
  // A layer name longer than any line the picture keeps: never counted.
  texts = texts + Lines{"  0", "TEXT", "  8", std::string(3 << 20, 'L'), " 10", "1", " 20", "2", " 40", "1", "  1", "t"};
  GeometryOptions options;
  options.layer_budget = 8192;
  options.text_budget = 50 * sizeof(TextEntity);
  DrawingGeometry g = geometry_of(lf(tables + kEntities + texts + kEnd), options);

  EXPECT_EQ(g.texts.size(), 50u);
  EXPECT_EQ(g.text_entities(), 201u);
  ASSERT_FALSE(g.text_layers.empty());
  EXPECT_EQ(g.text_layers.size() + g.uncounted.total(EntityType::kText), 201u);
  EXPECT_LT(g.declared_layers.size(), 200u);
  EXPECT_EQ(g.declared_layers.size() + g.layers_left_out, 200u);
  for (const char* note : {kMsgTooManyTexts, kMsgTextsUncounted, kMsgLayerListCut}) {
    EXPECT_NE(std::find(g.notes.begin(), g.notes.end(), note), g.notes.end()) << note;
  }

  TrnParam param;
  param.Layer = "L0";
  TextPlan plan;
  ASSERT_TRUE(plan_text_changes(g, param, EntityTypes(), "", &plan).ok());
  EXPECT_EQ(plan.counts.total(EntityType::kText), 201u);
  EXPECT_EQ(plan.counts.changed(EntityType::kText), 1u);
  EXPECT_TRUE(plan.changed[0]);
  const std::string uncounted = std::to_string(g.uncounted.total(EntityType::kText));
  EXPECT_EQ(msg_would_change(plan), "TEXT 201 個のうち 1 個以上（" + uncounted + " 個は未確認）を変更します。");

  std::vector<LayerTexts> layers;
  ASSERT_TRUE(count_texts_by_layer(g, "", &layers).ok());
  ASSERT_EQ(layers.size(), g.declared_layers.size());
  EXPECT_EQ(layers[0].counts.changed(EntityType::kText), 1u);
  EXPECT_EQ(layers[0].counts.total(EntityType::kText), 201u);
  EXPECT_EQ(layers[0].uncounted.total(EntityType::kText), g.uncounted.total(EntityType::kText));
  // The layer list is cut: a layer it lacks may still be in the drawing.
  EXPECT_TRUE(declares_layer(g, "L199", ""));
}

// With a choice, whether an entity the geometry did not keep (past the text
// budget) or kept without its layer lines is chosen is not known: whatever
// the choice, its changed count says it may be more.
TEST(TextPlanTest, ChoiceNeverCountsUnknownEntitiesAsExact) {
  auto text = [](const std::string& handle, const std::string& layer) {
    return Lines{"  0", "TEXT", "  5", handle, "  8", layer, " 10", "1", " 20", "2", " 40", "1", "  1", "t"};
  };
  // The second's layer line is longer than the picture keeps; the fourth is
  // past the budget.
  const Lines texts = text("A1", "0") + text("A2", std::string(3 << 20, 'L')) + text("A3", "0") + text("A4", "0");
  GeometryOptions options;
  options.text_budget = 3 * sizeof(TextEntity);
  DrawingGeometry g = geometry_of(lf(kEntities + texts + kEnd), options);
  ASSERT_EQ(g.texts.size(), 3u);
  const struct {
    const char* name;
    TextChoice choice;
    const char* said;
  } cases[] = {
      {"no choice", TextChoice(), "TEXT 4 個のうち 3 個以上（1 個は未確認）を変更します。"},
      {"an area around all", area(0, 0, 5, 5, ""), "TEXT 4 個のうち 2 個以上（2 個は未確認）を変更します。"},
      {"a pick of a kept one", picked("A1"), "TEXT 4 個のうち 1 個以上（2 個は未確認）を変更します。"},
      {"a pick of the one not kept", picked("A4"), "TEXT 4 個のうち 0 個以上（2 個は未確認）を変更します。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextPlan plan;
    ASSERT_TRUE(plan_text_changes(g, TrnParam{}, EntityTypes(), "", &plan, c.choice).ok());
    EXPECT_EQ(msg_would_change(plan), c.said);
  }
}

}  // namespace
}  // namespace dumol
