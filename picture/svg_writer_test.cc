#include "picture/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include <gtest/gtest.h>

#include "dxf/test_util.h"
#include "picture/drawing_colours.h"
#include "picture/messages.h"
#include "picture/picture_style.h"

namespace dumol {
namespace {

std::string picture(const std::string& drawing, const TrnParam& param) {
  auto in = testing::memory_reader(drawing);
  DrawingGeometry g;
  EXPECT_TRUE(read_geometry(*in, {}, &g).ok());
  TextPlan plan;
  EXPECT_TRUE(plan_text_changes(g, param, EntityTypes(), "", &plan).ok());
  return svg_picture(g, plan, "a<b>&c.dxf");
}

TEST(SvgWriterTest, HighlightsChangedTextAndCarriesTheNumbers) {
  const std::string drawing =
      "0\nSECTION\n2\nENTITIES\n"
      "0\nTEXT\n8\nA\n10\n1\n20\n2\n40\n1\n1\n<&>\n"
      "0\nTEXT\n8\nB\n10\n3\n20\n4\n40\n1\n1\nother\n"
      "0\nLINE\n8\nA\n10\n0\n20\n0\n11\n1e20\n21\nnan\n"
      "0\nENDSEC\n0\nEOF\n";
  TrnParam param;
  param.Layer = "a";
  param.MoveX = 10;
  std::string svg = picture(drawing, param);
  EXPECT_NE(svg.find("<title>a&lt;b&gt;&amp;c.dxf</title>"), std::string::npos);
  EXPECT_NE(svg.find("TEXT 2 個のうち 1 個を変更します。"), std::string::npos);
  EXPECT_NE(svg.find("data-insert=\"1 2\" data-moved=\"11 2\""), std::string::npos);
  EXPECT_NE(svg.find("data-insert=\"3 4\" data-angle=\"0\" data-height=\"1\" data-layout=\"Model\">"),
            std::string::npos);
  EXPECT_NE(svg.find("&lt;&amp;&gt;</tspan>"), std::string::npos);
  // Over a veil on the rest of the drawing, after it: the lead from the old
  // place, then the frame of the text where it goes (0.3 text heights
  // around "<&>", 1.8 wide), then its glyphs.
  const std::size_t veil = svg.find("<rect class=\"veil\" ");
  const std::size_t lead = svg.find("<path d=\"M1 2 L11 2\" stroke=\"#ff3ec8\" stroke-dasharray=\"4 3\"");
  const std::size_t frame = svg.find(
      "<path class=\"frame\" d=\"M10.7 1.7 L13.1 1.7 L13.1 3.3 L10.7 3.3 Z\" stroke=\"#ff3ec8\" "
      "fill=\"#1e1e1e\" fill-opacity=\"0.75\"/>\n<text transform=\"translate(11 2) ");
  ASSERT_NE(veil, std::string::npos) << svg;
  EXPECT_GT(veil, svg.find("data-insert=\"3 4\" data-angle"));
  EXPECT_GT(lead, veil);
  EXPECT_GT(frame, lead);
  EXPECT_NE(frame, std::string::npos) << svg;
  EXPECT_NE(svg.find("fill=\"#ff3ec8\" text-anchor=\"start\"", frame), std::string::npos);
  // No number that is not one ("dominant" holds "nan").
  const std::regex not_a_number("[-\\s\"(ML](nan|inf)", std::regex::icase);
  EXPECT_FALSE(std::regex_search(svg, not_a_number));

  // A move beyond a double's range: the conversion refuses it, the picture
  // shows the old place only.
  param.Layer = "";
  param.MoveX = 1e308;
  std::string overflow = picture("0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\nA\n10\n1e308\n20\n0\n40\n1\n0\nEOF\n", param);
  EXPECT_NE(overflow.find("data-insert=\"1e+308 0\" data-angle"), std::string::npos);
  EXPECT_FALSE(std::regex_search(overflow, not_a_number));
  // Nothing highlighted, nothing dimmed.
  EXPECT_EQ(overflow.find("veil"), std::string::npos);
}

// No colour a drawing can give its lines comes near the highlight's: the
// nearest indexed colour is some 60 steps of red, green and blue away.
// The size bound holds for texts of many lines (a <tspan> each) and for
// changed texts (their numbers, lead and highlight) as for any primitive:
// past it, the picture is thinned out and says so.
TEST(SvgWriterTest, StaysWithinItsBudgetWhateverTheTexts) {
  std::string paragraphs = "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < 50; ++i) {
    std::string breaks;
    for (int k = 0; k < 2000; ++k) breaks += "\\P";
    paragraphs += "0\nMTEXT\n8\n0\n10\n" + std::to_string(i) + "\n20\n0\n40\n1\n1\n" + breaks + "\n";
  }
  std::string changed = "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < 2000; ++i) changed += "0\nTEXT\n8\n0\n10\n" + std::to_string(i) + ".125\n20\n0\n40\n1\n1\nab\n";
  TrnParam move;
  move.MoveX = 1.0 / 3;
  constexpr std::size_t kBudget = 200'000;
  for (const std::string& body : {paragraphs, changed}) {
    auto in = testing::memory_reader(body + "0\nENDSEC\n0\nEOF\n");
    DrawingGeometry g;
    ASSERT_TRUE(read_geometry(*in, {}, &g).ok());
    TextPlan plan;
    ASSERT_TRUE(plan_text_changes(g, move, EntityTypes(), "", &plan).ok());
    const std::string svg = svg_picture(g, plan, "t.dxf", kBudget);
    EXPECT_LE(svg.size(), kBudget);
    EXPECT_NE(svg.find(kMsgThinnedOut), std::string::npos);
  }
}

TEST(SvgWriterTest, HighlightIsNoDrawingColour) {
  auto channel = [](std::uint32_t rgb, int shift) { return static_cast<double>((rgb >> shift) & 0xFF); };
  double nearest = 1e9;
  for (int aci = 1; aci <= 255; ++aci) {
    double squares = 0;
    for (int shift : {0, 8, 16}) squares += std::pow(channel(aci_rgb(aci), shift) - channel(kHighlightRgb, shift), 2);
    nearest = std::min(nearest, std::sqrt(squares));
  }
  EXPECT_GT(nearest, 60);
}

TEST(SvgWriterTest, FramesTheAreaOfTheModelSpace) {
  const std::string drawing = "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\nA\n10\n1\n20\n2\n40\n1\n1\nt\n0\nEOF\n";
  auto in = testing::memory_reader(drawing);
  DrawingGeometry g;
  ASSERT_TRUE(read_geometry(*in, {}, &g).ok());
  TextChoice choice;
  choice.set_area(make_area(30, 40, -5, 0.5));
  TextPlan plan;
  ASSERT_TRUE(plan_text_changes(g, TrnParam{}, EntityTypes(), "", &plan, choice).ok());
  const std::string svg = svg_picture(g, plan, "t.dxf");
  EXPECT_NE(svg.find("<rect class=\"area\" data-area=\"-5 0.5 30 40\""), std::string::npos) << svg;
  // The view takes the whole area in, far beyond the one text.
  EXPECT_NE(svg.find("viewBox=\"-6.975 -41.975 "), std::string::npos) << svg;
  // A layout's area is not framed on the model space.
  choice.set_area(make_area(0, 0, 1, 1, "Layout1"));
  ASSERT_TRUE(plan_text_changes(g, TrnParam{}, EntityTypes(), "", &plan, choice).ok());
  EXPECT_EQ(svg_picture(g, plan, "t.dxf").find("class=\"area\""), std::string::npos);
}

// A layout's area is framed in that layout's picture, which is drawn for it
// even when the area holds no text; its name compares as the conversion
// compares it.
TEST(SvgWriterTest, FramesTheAreaOfALayoutInItsPicture) {
  const std::string drawing =
      "0\nSECTION\n2\nENTITIES\n"
      "0\nTEXT\n8\nA\n10\n1\n20\n2\n40\n1\n1\nmodel\n"
      "0\nTEXT\n8\nA\n67\n1\n410\nSheet 1\n10\n5\n20\n6\n40\n1\n1\nsheet\n"
      "0\nENDSEC\n0\nEOF\n";
  auto in = testing::memory_reader(drawing);
  DrawingGeometry g;
  ASSERT_TRUE(read_geometry(*in, {}, &g).ok());
  TextChoice choice;
  choice.set_area(make_area(0, 0, 2, 3, "SHEET 1"));
  TextPlan plan;
  ASSERT_TRUE(plan_text_changes(g, TrnParam{}, EntityTypes(), "", &plan, choice).ok());
  const std::string svg = svg_picture(g, plan, "t.dxf");
  const std::size_t sheet = svg.find("<svg class=\"picture\" data-layout=\"Sheet 1\"");
  ASSERT_NE(sheet, std::string::npos) << svg;
  const std::size_t area = svg.find("<rect class=\"area\" data-area=\"0 0 2 3\"");
  ASSERT_NE(area, std::string::npos) << svg;
  EXPECT_GT(area, sheet);
  EXPECT_EQ(svg.find("<rect class=\"area\"", area + 1), std::string::npos);  // not on the model space
}

// Model space and one picture for each layout that holds changed text;
// each text entity says its layout, its angle as CAD programs report it
// (from 0 up to 360) and its height.
TEST(SvgWriterTest, DrawsEachLayoutWithChangedTextApart) {
  const std::string drawing =
      "0\nSECTION\n2\nENTITIES\n"
      "0\nTEXT\n8\nA\n10\n1\n20\n2\n40\n2.5\n50\n-90\n1\nmodel\n"
      "0\nTEXT\n8\nA\n67\n1\n10\n5\n20\n6\n40\n3\n50\n400\n1\nsheet\n"
      "0\nTEXT\n8\nB\n67\n1\n410\nOther\n10\n7\n20\n8\n40\n1\n1\nnot changed\n"
      "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n"
      "0\nLAYOUT\n5\n1E\n100\nAcDbLayout\n1\nSheet 1\n330\n1B\n"
      "0\nENDSEC\n0\nEOF\n";
  const std::string tables =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nBLOCK_RECORD\n0\nBLOCK_RECORD\n5\n1B\n2\n*Paper_Space\n"
      "0\nENDTAB\n0\nENDSEC\n";
  TrnParam param;
  param.Layer = "A";
  param.MoveY = 1;
  const std::string svg = picture(tables + drawing, param);
  EXPECT_NE(svg.find("data-insert=\"1 2\" data-moved=\"1 3\" data-angle=\"270\" data-height=\"2.5\" "
                     "data-layout=\"Model\">"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("data-insert=\"5 6\" data-moved=\"5 7\" data-angle=\"40\" data-height=\"3\" "
                     "data-layout=\"Sheet 1\">"),
            std::string::npos);
  EXPECT_NE(svg.find("うち 1 個はレイアウト「Sheet 1」にあります。"), std::string::npos);
  const std::regex pictures("<svg class=\"picture\" data-layout=\"([^\"]*)\"");
  std::string names;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), pictures); it != std::sregex_iterator(); ++it) {
    names += (*it)[1].str() + ";";
  }
  EXPECT_EQ(names, "Model;Sheet 1;");  // not "Other", which holds no changed text
  EXPECT_EQ(svg.substr(svg.size() - 19), "</g>\n</svg>\n</svg>\n");
}

// An MTEXT drawn top to bottom: each character centred in its cell, the
// first line the right column; a run of wide characters down a column is
// one <text> written top to bottom from the top of its first cell.
TEST(SvgWriterTest, VerticalTextStacksItsCharacters) {
  const std::string drawing =
      "0\nSECTION\n2\nENTITIES\n"
      "0\nMTEXT\n8\nA\n10\n0\n20\n0\n40\n3\n71\n1\n72\n3\n1\nab\\P\\U+7E26\\U+66F8c\\U+7E26\n"
      "0\nENDSEC\n0\nEOF\n";
  std::string svg = picture(drawing, TrnParam());
  EXPECT_NE(svg.find("text-anchor=\"middle\" dominant-baseline=\"central\">"
                     "<text x=\"7.5\" y=\"2.1\">a</text><text x=\"7.5\" y=\"6.3\">b</text>"
                     "<text x=\"2.5\" y=\"0\" writing-mode=\"tb\" text-anchor=\"start\">\xE7\xB8\xA6\xE6\x9B\xB8</text>"
                     "<text x=\"2.5\" y=\"10.5\">c</text><text x=\"2.5\" y=\"14.7\">\xE7\xB8\xA6</text></g>"),
            std::string::npos)
      << svg;
}

// Arcs are written as arc commands: an ARC of 90 degrees, a whole circle
// in two halves, a bulge of -1 turning clockwise.
TEST(SvgWriterTest, CurvesAreArcCommands) {
  const std::string drawing =
      "0\nSECTION\n2\nENTITIES\n"
      "0\nARC\n8\nA\n10\n1\n20\n1\n40\n2\n50\n0\n51\n90\n"
      "0\nCIRCLE\n8\nA\n10\n0\n20\n0\n40\n0.5\n"
      "0\nLWPOLYLINE\n8\nA\n90\n3\n70\n0\n10\n0\n20\n0\n42\n-1\n10\n2\n20\n0\n10\n2\n20\n5\n"
      "0\nENDSEC\n0\nEOF\n";
  std::string svg = picture(drawing, TrnParam());
  EXPECT_NE(svg.find("<path d=\"M0 0 A1 1 0 0 0 2 0 L2 5\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<path d=\"M3 1 A2 2 0 0 1 1 3\""), std::string::npos) << svg;
  // The halves end where the circle crosses the x axis; how far from zero
  // their y comes out is the system's sine and cosine of pi.
  std::smatch circle;
  ASSERT_TRUE(std::regex_search(svg, circle,
                                std::regex("<path d=\"M0\\.5 0 A0\\.5 0\\.5 0 0 1 -0\\.5 (\\S+) "
                                           "A0\\.5 0\\.5 0 0 1 0\\.5 (\\S+)\"")))
      << svg;
  EXPECT_LT(std::fabs(std::stod(circle[1].str())), 1e-12);
  EXPECT_LT(std::fabs(std::stod(circle[2].str())), 1e-12);
}

}  // namespace
}  // namespace dumol
