/*
 * Feeds HeaderCodePage short sequences of header lines. A version of AC1021 or later gives UTF-8
 * over any $DWGCODEPAGE, an earlier version gives the declared page, and no declaration gives
 * ANSI_932. open_drawing_code_page() falls back to ANSI_932 for the declared pages tried here, but
 * refuses an unknown page that the user chose.
 */
#include "dxf/header_code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dumol {
namespace {

std::string code_page_of(const std::vector<std::string>& lines) {
  HeaderCodePage header;
  for (const std::string& line : lines) header.see(line);
  return header.code_page();
}

TEST(HeaderCodePage, VersionThenCodePageThenShiftJis) {
  EXPECT_EQ(code_page_of({"  9", "$ACADVER", "  1", "AC1015", "  9", "$DWGCODEPAGE", "  3", "ANSI_1252"}), "ANSI_1252");
  EXPECT_EQ(code_page_of({"  9", "$ACADVER", "  1", "AC1021", "  9", "$DWGCODEPAGE", "  3", "ANSI_1252"}), "UTF-8");
  // Codes without blanks work too: see() only matches lines starting with '$' and counts the two
  // lines after them.
  EXPECT_EQ(code_page_of({"9", "$ACADVER", "1", "AC1032"}), "UTF-8");
  // Below AC1021 and with no $DWGCODEPAGE, the default is ANSI_932.
  EXPECT_EQ(code_page_of({"  9", "$ACADVER", "  1", "AC1018"}), "ANSI_932");
  EXPECT_EQ(code_page_of({"  0", "SECTION", "  2", "ENTITIES"}), "ANSI_932");
}

TEST(HeaderCodePage, AnUnknownPageFallsBackAndAChosenOneIsRefused) {
  std::unique_ptr<CodePage> page;
  HeaderCodePage header;
  for (const char* line : {"  9", "$DWGCODEPAGE", "  3", "ANSI_99999"}) header.see(line);
  ASSERT_TRUE(open_drawing_code_page("", header, &page).ok());
  // Decoding these two bytes as a kanji shows that the Shift-JIS fallback was opened.
  EXPECT_EQ(page->decode("\x95\xc7"), "壁");
  // The user's choice gets no fallback: an unknown name fails.
  EXPECT_FALSE(open_drawing_code_page("ANSI_99999", header, &page).ok());
}

TEST(HeaderCodePage, APageThatChangesAsciiFallsBack) {
  // In UTF-16 "WALL" would read as two CJK characters, and the stamp would
  // bring a byte-order mark and NULs into the drawing.
  std::unique_ptr<CodePage> page;
  HeaderCodePage header;
  for (const char* line : {"  9", "$DWGCODEPAGE", "  3", "UTF-16"}) header.see(line);
  ASSERT_TRUE(open_drawing_code_page("", header, &page).ok());
  EXPECT_EQ(page->decode("WALL \x95\xc7"), "WALL 壁");
  // Plain ASCII survives both decoding and encoding in the fallback page.
  EXPECT_EQ(page->encode("Change by dumol"), "Change by dumol");
}

}  // namespace
}  // namespace dumol
