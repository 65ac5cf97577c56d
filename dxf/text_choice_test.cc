#include "dxf/text_choice.h"

#include <gtest/gtest.h>

#include "dxf/messages.h"
#include "dxf/test_util.h"

namespace dumol {
namespace {

using Lines = std::vector<std::string>;
using testing::convert;
using testing::crlf;

constexpr char kStamp[] = "Change by dumol 2026/12/13 14:41:15";
const Lines kHead = {"  0", "SECTION", "  2", "ENTITIES"};
const Lines kTail = {"  0", "ENDSEC", "  0", "EOF"};

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string lf(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Moves by (5, -1), doubles heights, every layer unless `layer`.
TrnParam move_request(const std::string& layer = "") {
  TrnParam p;
  p.Layer = layer;
  p.MoveX = 5;
  p.MoveY = -1;
  p.StrH = 2;
  return p;
}

ConversionOptions with_choice(const TextChoice& choice, const char* types = "TEXT") {
  ConversionOptions options = testing::fixed_clock_options();
  EXPECT_TRUE(parse_entity_types(types, &options.entity_types).ok());
  options.choice = choice;
  return options;
}

TextChoice area_choice(double xa, double ya, double xb, double yb, const std::string& layout = "") {
  TextChoice choice;
  choice.set_area(make_area(xa, ya, xb, yb, layout));
  return choice;
}

TextChoice picks(const char* list) {
  TextChoice choice;
  EXPECT_TRUE(parse_picks(list, &choice).ok()) << list;
  return choice;
}

// A TEXT entity of `handle` (none when empty) at (x, y) of height 1, and
// the same as the request moves it.
Lines text_at(const std::string& handle, const std::string& x, const std::string& y, const std::string& layer = "0") {
  Lines lines = {"  0", "TEXT"};
  if (!handle.empty()) lines = lines + Lines{"  5", handle};
  return lines + Lines{"  8", layer, " 10", x, " 20", y, " 40", "1", "  1", "t"};
}
Lines moved_text(const std::string& handle, const std::string& new_x, const std::string& new_y,
                 const std::string& layer = "0") {
  Lines lines = {"  0", "TEXT"};
  if (!handle.empty()) lines = lines + Lines{"  5", handle};
  return lines + Lines{"  8", layer, " 10", new_x, " 20", new_y, " 40", " 2 ", "999", kStamp, "  1", "t"};
}
// A TEXT the conversion leaves in place: its numbers written anew.
Lines kept_text(const std::string& handle, const std::string& x, const std::string& y, const std::string& layer = "0") {
  Lines lines = {"  0", "TEXT"};
  if (!handle.empty()) lines = lines + Lines{"  5", handle};
  return lines + Lines{"  8", layer, " 10", x, " 20", y, " 40", " 1 ", "  1", "t"};
}

TEST(TextChoice, AreaTakesTheInsertionPointsInsideAndOnTheEdgeOnTheChosenLayer) {
  // Given from its right upper corner to its left lower one: the same area.
  const TextChoice choice = area_choice(10, 10, 0, 0);
  EXPECT_EQ(choice.area(), make_area(0, 0, 10, 10));
  const Lines in = text_at("A1", "5", "5") + text_at("A2", "10", "0.0") + text_at("A3", "10.001", "5") +
                   text_at("A4", "5", "-0.5") + text_at("A5", "5", "5", "DOOR") +
                   // No point at all: at (0, 0), on the corner.
                   Lines{"  0", "TEXT", "  8", "0", " 40", "1"};
  const Lines out = moved_text("A1", " 10 ", " 4 ") + moved_text("A2", " 15 ", "-1 ") + kept_text("A3", " 10.001 ", " 5 ") +
                    kept_text("A4", " 5 ", "-0.5 ") + kept_text("A5", " 5 ", " 5 ", "DOOR") +
                    Lines{"  0", "TEXT", "  8", "0", " 40", " 2 ", "999", kStamp};
  auto result = convert(lf(kHead + in + kTail), move_request("0"), with_choice(choice));
  ASSERT_TRUE(result.status.ok()) << result.status.message();
  EXPECT_EQ(result.output, crlf(kHead + out + kTail));
  EXPECT_EQ(result.counts.text_total, 6u);
  EXPECT_EQ(result.counts.text_changed, 3u);
  EXPECT_TRUE(result.counts.picks_missing.empty());
}

TEST(TextChoice, AnAreaAroundEverythingChangesWhatNoChoiceChanges) {
  const Lines in = text_at("1", "5", "5") + Lines{"  0", "MTEXT", "  8", "0", " 10", "-3", " 20", "7", " 40", "2.5",
                                                  " 41", "10", "  1", "\\H2;x"} +
                   text_at("", "-1e6", "1e6", "DOOR");
  const std::string input = lf(kHead + in + kTail);
  auto whole = convert(input, move_request(), with_choice(TextChoice(), "TEXT,MTEXT"));
  auto around = convert(input, move_request(), with_choice(area_choice(-1e9, -1e9, 1e9, 1e9), "TEXT,MTEXT"));
  ASSERT_TRUE(whole.status.ok());
  EXPECT_EQ(around.output, whole.output);
  EXPECT_EQ(around.counts.text_changed + around.counts.mtext_changed, 3u);
}

TEST(TextChoice, PicksByHandleAndPlaceAndTheOnesNotFound) {
  // Places count every kind of text entity, chosen or not: the MTEXT is #1
  // and the ATTRIB #3 even when only TEXT is chosen.
  const Lines mtext = {"  0", "MTEXT", "  5", "B0", "  8", "0", " 10", "1", " 40", "1"};
  const Lines attrib = {"  0", "INSERT", "  5", "C0", "  8", "0", " 66", "1", "  0", "ATTRIB", "  5", "C1",
                        "  8",  "0",      " 10", "1",  " 40", "1", "  0",  "SEQEND"};
  const Lines in = mtext + text_at("1a", "1", "1") + attrib + text_at("", "2", "2") + text_at("2B", "3", "3");
  const std::string input = lf(kHead + in + kTail);

  // "1a" in small letters names the handle 1A; #4 is the TEXT without a
  // handle; the MTEXT's handle and place are not those of a chosen kind.
  auto result = convert(input, move_request(), with_choice(picks("01A, #4, B0, #1, FF, #9")));
  ASSERT_TRUE(result.status.ok()) << result.status.message();
  EXPECT_EQ(result.output, crlf(kHead + mtext + moved_text("1a", " 6 ", " 0 ") + attrib + moved_text("", " 7 ", " 1 ") +
                                kept_text("2B", " 3 ", " 3 ") + kTail));
  EXPECT_EQ(result.counts.text_changed, 2u);
  EXPECT_EQ(result.counts.picks_missing, (std::vector<std::string>{"B0", "FF", "#1", "#9"}));
  EXPECT_EQ(msg_converted(result.counts, EntityTypes()),
            "TEXT 3 個のうち 2 個を変換しました。指定した文字図形 B0、FF、#1、#9 は見つかりませんでした。");

  // With MTEXT and ATTRIB chosen, they are found by handle and by place.
  result = convert(input, move_request(), with_choice(picks("B0,#3"), "TEXT,MTEXT,ATTRIB"));
  ASSERT_TRUE(result.status.ok()) << result.status.message();
  EXPECT_EQ(result.counts.changed(EntityType::kMtext), 1u);
  EXPECT_EQ(result.counts.changed(EntityType::kAttrib), 1u);
  EXPECT_EQ(result.counts.text_changed, 0u);
  EXPECT_TRUE(result.counts.picks_missing.empty());

  // The layer rule still holds: a pick on another layer is found, not changed.
  result = convert(input, move_request("DOOR"), with_choice(picks("1A")));
  EXPECT_EQ(result.counts.text_changed, 0u);
  EXPECT_TRUE(result.counts.picks_missing.empty());
}

TEST(TextChoice, AreaAndPicksTogetherChooseEither) {
  TextChoice choice = area_choice(0, 0, 1, 1);
  ASSERT_TRUE(parse_picks("#3", &choice).ok());
  const Lines in = text_at("", "1", "1") + text_at("", "2", "2") + text_at("", "3", "3");
  auto result = convert(lf(kHead + in + kTail), move_request(), with_choice(choice));
  ASSERT_TRUE(result.status.ok());
  EXPECT_EQ(result.output, crlf(kHead + moved_text("", " 6 ", " 0 ") + kept_text("", " 2 ", " 2 ") +
                                moved_text("", " 8 ", " 2 ") + kTail));
}

TEST(TextChoice, MtextAndAttribAreChosenByTheirOwnInsertionPoint) {
  // An MTEXT's 11/21 is its direction, an attribute's its alignment point,
  // the MTEXT of a multi-line attribute repeats the point after 101: none
  // of them decides.
  const Lines in = {"  0", "MTEXT", "  8", "0", " 10", "5", " 20", "5", " 11", "50", " 21", "50", " 40", "1",
                    "  0", "MTEXT", "  8", "0", " 10", "50", " 20", "50", " 11", "5", " 21", "5", " 40", "1",
                    "  0", "ATTRIB", "  8", "0", " 10", "50", " 20", "5", " 11", "5", " 21", "5", "101",
                    "Embedded Object", " 10", "5", " 20", "5"};
  auto result = convert(lf(kHead + in + kTail), move_request(), with_choice(area_choice(0, 0, 10, 10), "MTEXT,ATTRIB"));
  ASSERT_TRUE(result.status.ok()) << result.status.message();
  EXPECT_EQ(result.output,
            crlf(kHead + Lines{"  0", "MTEXT", "  8", "0", " 10", " 10 ", " 20", " 4 ", " 11", "50", " 21", "50", " 40",
                               " 2 ", "999", kStamp} +
                 Lines(in.begin() + 14, in.end()) + kTail));
  EXPECT_EQ(result.counts.changed(EntityType::kMtext), 1u);
  EXPECT_EQ(result.counts.changed(EntityType::kAttrib), 0u);
}

TEST(TextChoice, AreaOnALayoutTakesOnlyThatLayoutsPaperSpace) {
  const Lines model = text_at("", "5", "5");
  Lines layout1 = {"  0", "TEXT", " 67", "1", "410", "Layout1", "  8", "0", " 10", "5", " 20", "5"};
  Lines layout2 = {"  0", "TEXT", " 67", "1", "410", "Layout2", "  8", "0", " 10", "5", " 20", "5"};
  // In paper space without a layout's name: in the active layout, which
  // the area's layout is taken to be.
  Lines unnamed = {"  0", "TEXT", " 67", "1", " 62", "1", "  8", "0", " 10", "5", " 20", "5"};
  const std::string input = lf(kHead + model + layout1 + layout2 + unnamed + kTail);
  const auto moved = [](Lines text) {
    text[9] = " 10 ";
    text[11] = " 4 ";
    return text;
  };
  const auto kept = [](Lines text) {
    text[9] = " 5 ";
    text[11] = " 5 ";
    return text;
  };
  auto result = convert(input, move_request(), with_choice(area_choice(0, 0, 10, 10)));
  ASSERT_TRUE(result.status.ok());
  EXPECT_EQ(result.output,
            crlf(kHead + moved_text("", " 10 ", " 4 ") + kept(layout1) + kept(layout2) + kept(unnamed) + kTail));
  // "Model" names the model space, in any case.
  EXPECT_EQ(convert(input, move_request(), with_choice(area_choice(0, 0, 10, 10, "model"))).output, result.output);
  // Layout names compare in capitals, as CAD programs take them.
  result = convert(input, move_request(), with_choice(area_choice(0, 0, 10, 10, "LAYOUT1")));
  ASSERT_TRUE(result.status.ok());
  EXPECT_EQ(result.output,
            crlf(kHead + kept_text("", " 5 ", " 5 ") + moved(layout1) + kept(layout2) + moved(unnamed) + kTail));
}

// A layout named in Shift-JIS is chosen by its name as the user types it,
// and by no other.
TEST(TextChoice, AreaOnALayoutNamedInTheDrawingsCodePage) {
  const Lines named = {"  0", "TEXT", " 67", "1", "410", "\x83\x8c\x83\x43\x83\x41\x83\x45\x83\x67" "1", "  8", "0",
                       " 10", "5", " 20", "5"};  // レイアウト1
  const std::string input = lf(kHead + named + kTail);
  const Lines moved = {"  0", "TEXT", " 67", "1", "410", named[5], "  8", "0", " 10", " 10 ", " 20", " 4 "};
  const Lines kept = {"  0", "TEXT", " 67", "1", "410", named[5], "  8", "0", " 10", " 5 ", " 20", " 5 "};
  const struct {
    const char* layout;
    const Lines& out;
  } cases[] = {{"レイアウト1", moved}, {"レイヂウト1", kept}, {"Layout1", kept}};
  for (const auto& c : cases) {
    auto result = convert(input, move_request(), with_choice(area_choice(0, 0, 10, 10, c.layout)));
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(result.output, crlf(kHead + c.out + kTail)) << c.layout;
  }
}

TEST(TextChoice, ReadsAreasAndPicksAndRefusesTheRest) {
  TextArea area;
  ASSERT_TRUE(parse_area(" 10, -2.5e1 ,+0,3", "", &area).ok());
  EXPECT_EQ(area, make_area(0, -25, 10, 3));
  for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,,3,4", "1;2;3;4", "1,2,3,4x", "1,2,3,inf", "1,2,3,nan",
                          "1,2,3,1e999", "1,2,3,+-4", "0x10,2,3,4", "1,5,3,4,"}) {
    Status status = parse_area(bad, "", &area);
    EXPECT_FALSE(status.ok()) << bad;
    EXPECT_EQ(status.message(), msg_bad_area(bad));
  }
  EXPECT_EQ(area, make_area(0, -25, 10, 3)) << "left as it was";

  TextChoice choice;
  ASSERT_TRUE(parse_picks("ffffffffffffffff, 0002F ,#7,#07", &choice).ok());
  EXPECT_EQ(choice.handles(), (std::vector<std::uint64_t>{0x2F, 0xFFFFFFFFFFFFFFFF}));
  EXPECT_EQ(choice.places(), std::vector<std::size_t>{7});
  EXPECT_EQ(handle_text(0xFFFFFFFFFFFFFFFF), "FFFFFFFFFFFFFFFF");
  for (const char* bad : {"", "1A,", "G1", "0", "#0", "#", "#x", "# 3", "1 A", "10000000000000000", "-1"}) {
    TextChoice unchanged = choice;
    EXPECT_FALSE(parse_picks(bad, &unchanged).ok()) << bad;
    EXPECT_EQ(unchanged, choice) << bad;
  }
}

}  // namespace
}  // namespace dumol
