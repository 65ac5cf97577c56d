#include "picture/svg_writer.h"

#include <regex>

#include <gtest/gtest.h>

#include "dxf/test_util.h"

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
  EXPECT_NE(svg.find("data-insert=\"3 4\">"), std::string::npos);
  EXPECT_NE(svg.find("&lt;&amp;&gt;</tspan>"), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#ffd400\""), std::string::npos);
  // No number that is not one ("dominant" holds "nan").
  const std::regex not_a_number("[-\\s\"(ML](nan|inf)", std::regex::icase);
  EXPECT_FALSE(std::regex_search(svg, not_a_number));

  // A move beyond a double's range: the conversion refuses it, the picture
  // shows the old place only.
  param.Layer = "";
  param.MoveX = 1e308;
  std::string overflow = picture("0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\nA\n10\n1e308\n20\n0\n40\n1\n0\nEOF\n", param);
  EXPECT_NE(overflow.find("data-insert=\"1e+308 0\">"), std::string::npos);
  EXPECT_FALSE(std::regex_search(overflow, not_a_number));
}

// An MTEXT drawn top to bottom: one <text> for each character, centred in
// its cell, the first line the right column.
TEST(SvgWriterTest, VerticalTextStacksItsCharacters) {
  const std::string drawing =
      "0\nSECTION\n2\nENTITIES\n"
      "0\nMTEXT\n8\nA\n10\n0\n20\n0\n40\n3\n71\n1\n72\n3\n1\nab\\Pc\n"
      "0\nENDSEC\n0\nEOF\n";
  std::string svg = picture(drawing, TrnParam());
  EXPECT_NE(svg.find("text-anchor=\"middle\" dominant-baseline=\"central\">"
                     "<text x=\"7.5\" y=\"2.1\">a</text><text x=\"7.5\" y=\"6.3\">b</text>"
                     "<text x=\"2.5\" y=\"2.1\">c</text></g>"),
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
  EXPECT_NE(svg.find("<path d=\"M0.5 0 A0.5 0.5 0 0 1 -0.5 6.123233996e-17 A0.5 0.5 0 0 1 0.5 -1.224646799e-16\""),
            std::string::npos)
      << svg;
}

}  // namespace
}  // namespace dumol
