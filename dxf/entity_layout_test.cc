#include "dxf/entity_layout.h"

#include <cmath>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

namespace dumol {
namespace {

using Pairs = std::vector<std::pair<int, std::string_view>>;

std::string active_layout(const Pairs& pairs) {
  ActiveLayoutFinder finder;
  for (const auto& [code, value] : pairs) finder.take(code, value);
  return finder.name();
}

// Group 67 is read as an integer group is, its fraction dropped: 1.5 is
// paper space, 0.5 and 2 are not.
TEST(EntityLayoutTest, ModelUnlessPaperSpaceThenTheNamedOrActiveLayout) {
  struct Case {
    double group_67;
    std::optional<std::string_view> layout_group;
    std::string_view expected;
  } cases[] = {
      {std::nan(""), std::nullopt, "Model"},
      {0, "Sheet 2", "Model"},  // group 67 decides the space
      {2, std::nullopt, "Model"},
      {0.5, "Sheet 2", "Model"},
      {-1, "Sheet 2", "Model"},
      {1, "Sheet 2", "Sheet 2"},
      {1.5, "Sheet 2", "Sheet 2"},
      {1, std::nullopt, "Active"},
      {1, "", "Active"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(entity_layout(in_paper_space(c.group_67), c.layout_group, "Active"), c.expected)
        << c.group_67 << " " << c.layout_group.value_or("(none)");
  }
}

// The tables and objects as ezdxf writes them for a drawing whose first
// layout is renamed "Sheet A" and which has a second one, "Other", on
// *Paper_Space0; the plot settings' own group 1 (a page setup's name) and
// the owner dictionary's 330 come before the layout's subclass.
const Pairs kTwoLayouts = {
    {0, "SECTION"}, {2, "TABLES"},
    {0, "BLOCK_RECORD"}, {5, "1f"}, {330, "9"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"},
    {2, "*Model_Space"}, {340, "1a"},
    {0, "BLOCK_RECORD"}, {5, "1b"}, {330, "9"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"},
    {2, "*paper_space"}, {340, "1e"},
    {0, "BLOCK_RECORD"}, {5, "24"}, {330, "9"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"},
    {2, "*Paper_Space0"}, {340, "26"},
    {0, "ENDSEC"},
    {0, "SECTION"}, {2, "ENTITIES"},
    {0, "TEXT"}, {5, "33"}, {330, "1B"}, {67, "1"}, {1, "p"},
    {0, "ENDSEC"},
    {0, "SECTION"}, {2, "OBJECTS"},
    {0, "LAYOUT"}, {5, "26"}, {330, "1A"}, {100, "AcDbPlotSettings"}, {1, "Page setup"},
    {100, "AcDbLayout"}, {1, "Other"}, {70, "1"}, {330, "24"},
    {0, "LAYOUT"}, {5, "1E"}, {330, "1A"}, {100, "AcDbPlotSettings"}, {1, "Page setup"},
    {100, "AcDbLayout"}, {1, "Sheet A"}, {70, "1"}, {330, "1B"},
    {0, "ENDSEC"},
};

TEST(ActiveLayoutFinderTest, NamesTheLayoutOfThePaperSpaceRecord) {
  EXPECT_EQ(active_layout(kTwoLayouts), "Sheet A");
  // Cut off before the last pair of the drawing: the layout still open counts.
  EXPECT_EQ(active_layout(Pairs(kTwoLayouts.begin(), kTwoLayouts.end() - 1)), "Sheet A");
}

TEST(ActiveLayoutFinderTest, EitherLinkBetweenRecordAndLayoutIsEnough) {
  const Pairs by_record = {{0, "BLOCK_RECORD"}, {5, "1B"}, {2, "*Paper_Space"},
                           {0, "LAYOUT"}, {5, "40"}, {100, "AcDbLayout"}, {1, "Plan"}, {330, "1b"}};
  const Pairs by_layout_handle = {{0, "BLOCK_RECORD"}, {5, "1B"}, {2, "*Paper_Space"}, {340, "40"},
                                  {0, "LAYOUT"}, {5, "40"}, {100, "AcDbLayout"}, {1, "Plan"}};
  EXPECT_EQ(active_layout(by_record), "Plan");
  EXPECT_EQ(active_layout(by_layout_handle), "Plan");
}

TEST(ActiveLayoutFinderTest, FirstLayoutWhenTheDrawingNamesNone) {
  const Pairs r12 = {{0, "SECTION"}, {2, "ENTITIES"}, {0, "TEXT"}, {67, "1"}, {1, "p"}, {0, "ENDSEC"}, {0, "EOF"}};
  // A layout whose block record is not *Paper_Space is not the active one.
  const Pairs other_only = {{0, "BLOCK_RECORD"}, {5, "1B"}, {2, "*Paper_Space"},
                            {0, "LAYOUT"}, {5, "26"}, {100, "AcDbLayout"}, {1, "Other"}, {330, "24"}};
  EXPECT_EQ(active_layout(r12), "Layout1");
  EXPECT_EQ(active_layout(other_only), "Layout1");
  EXPECT_EQ(active_layout({}), "Layout1");
}

// Layout objects are kept in a budget only while the record is not known;
// once it is, only the active one: a million of them take no room.
TEST(ActiveLayoutFinderTest, KeepsLittleOfManyLayouts) {
  // The layouts "Sheet 0" to "Sheet 99999", the last of the record 1B.
  auto take_layouts = [](ActiveLayoutFinder* finder) {
    for (int i = 0; i < 100000; ++i) {
      const std::string handle = "L" + std::to_string(i), name = "Sheet " + std::to_string(i);
      const Pairs layout = {{0, "LAYOUT"}, {5, handle}, {100, "AcDbLayout"}, {1, name}, {330, i == 99999 ? "1B" : "24"}};
      for (const auto& [code, value] : layout) finder->take(code, value);
    }
  };
  const Pairs record = {{0, "BLOCK_RECORD"}, {5, "1B"}, {2, "*Paper_Space"}};
  ActiveLayoutFinder first;
  for (const auto& [code, value] : record) first.take(code, value);
  take_layouts(&first);
  EXPECT_EQ(first.name(), "Sheet 99999");
  EXPECT_FALSE(first.left_out());
  ActiveLayoutFinder last;
  take_layouts(&last);
  for (const auto& [code, value] : record) last.take(code, value);
  EXPECT_TRUE(last.left_out());
  EXPECT_EQ(last.name(), "Layout1");  // the active one came beyond the budget
}

}  // namespace
}  // namespace dumol
