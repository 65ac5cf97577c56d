/*
 * Tests the conversion of text entities through the helper convert(), which gives back a status,
 * the output bytes and the counts, and through convert_lines() and trn_Dxf() directly. Drawings
 * are built as lists of lines joined with kHead, kTail and operator+, written with lf() or crlf(),
 * and compared with the CR LF output the conversion must give. wall_request() is the request most
 * cases use, so most expected numbers are a move by 5 and -1 and a doubled height. The TrnDxfFiles
 * fixture repeats the checks on real files in a fresh folder, where what reaches the disk and what
 * is left behind matter.
 */
#include "dxf/trn_dxf.h"

#include <gtest/gtest.h>

#include "dxf/messages.h"
#include "dxf/test_util.h"
#include "platform/messages.h"
#include "platform/text_pattern.h"

namespace dumol {
namespace {

using testing::convert;
using testing::crlf;

// Expected after every changed height. It holds the date and time that the clock of the fixed test
// options yields, following the "Change by dumol " form of stamp_Text().
constexpr char kStamp[] = "Change by dumol 2026/12/13 14:41:15";

// The head that every drawing below starts with, up to "ENTITIES".
const std::vector<std::string> kHead = {"  0", "SECTION", "  2", "ENTITIES"};

// `a` is taken by value, so the left list is copied and extended and neither operand is changed.
// This lets the tests write kHead + body + kTail.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Ends every line, the last one included, with a bare LF. The output always ends its lines in CR
// LF, so comparing the result with crlf() of the same lines also checks that line ends are
// rewritten.
std::string lf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

TrnParam wall_request() {
  TrnParam p;
  p.Layer = "wall";
  p.MoveX = 5;
  p.MoveY = -1;
  p.StrH = 2;
  p.FixSize = false;
  return p;
}

// A TEXT on WALL at (10, 20, 0) with height 2.5 and content "ABC". Group 30 is not among the
// groups that are rewritten.
const std::vector<std::string> kWallText = {"  0", "TEXT", "  8", "WALL", " 10", "10.0", " 20", "20.0",
                                            " 30", "0.0",  " 40", "2.5",  "  1", "ABC"};
const std::vector<std::string> kTail = {"  0", "ENDSEC", "  0", "EOF"};

// Traced: 10.0 + 5 = 15, 20.0 - 1 = 19, 2.5 * 2 = 5. Each value is written by num_Text() with a
// blank on either side, and group 30 keeps "0.0". The stamp pair goes right after the height,
// before group 1, and LF input comes out as CR LF.
TEST(TrnDxf, WorkedExampleByteForByte) {
  auto result = convert(lf(kHead + kWallText + kTail), wall_request());
  ASSERT_TRUE(result.status.ok()) << result.status.message();
  EXPECT_EQ(result.output,
            "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
            "  0\r\nTEXT\r\n  8\r\nWALL\r\n 10\r\n 15 \r\n 20\r\n 19 \r\n 30\r\n0.0\r\n"
            " 40\r\n 5 \r\n999\r\nChange by dumol 2026/12/13 14:41:15\r\n  1\r\nABC\r\n"
            "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
  EXPECT_EQ(result.counts.text_total, 1u);
  EXPECT_EQ(result.counts.text_changed, 1u);
}

// Off the chosen layer, groups 10, 20 and 40 are still written through num_Text() (" 10 ", " 20 ",
// " 2.5 ") even though their values are kept. Nothing is stamped and text_changed stays 0. The
// input is already CR LF here.
TEST(TrnDxf, TextOnAnotherLayerIsRewrittenButNotMovedOrStamped) {
  TrnParam p = wall_request();
  p.Layer = "floor";
  auto result = convert(crlf(kHead + kWallText + kTail), p);
  ASSERT_TRUE(result.status.ok());
  EXPECT_EQ(result.output, crlf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "WALL", " 10", " 10 ", " 20",
                                                                 " 20 ", " 30", "0.0", " 40", " 2.5 ", "  1", "ABC"} +
                                kTail));
  EXPECT_EQ(result.counts.text_changed, 0u);
}

// Only TEXT values are reformatted: the LINE keeps "1.000" and "2.0" in groups 10 and 40, and the
// HEADER section is copied as it stands.
TEST(TrnDxf, FileWithoutTextComesOutTheSameWithCrLf) {
  std::vector<std::string> lines = {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009",
                                    "  0", "ENDSEC"};
  lines = lines + kHead + std::vector<std::string>{"  0", "LINE", "  8", "WALL", " 10", "1.000", " 40", "2.0"} + kTail;
  auto result = convert(lf(lines), wall_request());
  ASSERT_TRUE(result.status.ok());
  EXPECT_EQ(result.output, crlf(lines));
}

TEST(TrnDxf, HeightSetOrMultiplied) {
  const struct {
    bool fix;
    double value;
    const char* old_height;
    const char* line;
  } cases[] = {{true, 2.5, "7.0", " 2.5 "}, {false, 2, "1.25", " 2.5 "}, {true, 0, "3", " 0 "}};
  for (const auto& c : cases) {
    TrnParam p;
    p.FixSize = c.fix;
    p.StrH = c.value;
    auto result = convert(lf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "0", " 40", c.old_height} + kTail), p);
    ASSERT_TRUE(result.status.ok());
    EXPECT_EQ(result.output, crlf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "0", " 40", c.line, "999", kStamp} +
                                  kTail));
  }
}

// With the default, empty layer every layer is chosen, and 5 + 10 = 15. An entity with no group 8
// at all is not chosen, yet it still counts in text_total and its value is reformatted to " 5 ".
TEST(TrnDxf, EveryLayerWhenEmptyButNeverAnEntityWithoutLayer) {
  TrnParam p;
  p.MoveX = 10;
  std::vector<std::string> with_layer = {"  0", "TEXT", "  8", "ANY", " 10", "5.0"};
  std::vector<std::string> without = {"  0", "TEXT", " 10", "5.0"};
  auto result = convert(lf(kHead + with_layer + without + kTail), p);
  ASSERT_TRUE(result.status.ok());
  EXPECT_EQ(result.output, crlf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "ANY", " 10", " 15 "} +
                                std::vector<std::string>{"  0", "TEXT", " 10", " 5 "} + kTail));
  EXPECT_EQ(result.counts.text_total, 2u);
  EXPECT_EQ(result.counts.text_changed, 1u);
}

// The layer can stand after the point, so a TEXT is decided only once the whole entity has been
// read. "wAlL" matches "wall", "DOOR" does not, and an entity with two group 8 pairs, DOOR then
// WALL, is treated as on WALL.
TEST(TrnDxf, EachTextIsJudgedByItsOwnLayerWhereverItStands) {
  TrnParam p = wall_request();
  std::vector<std::string> layer_last = {"  0", "TEXT", " 10", "1", "  8", "wAlL"};
  std::vector<std::string> other = {"  0", "TEXT", "  8", "DOOR", " 10", "1"};
  std::vector<std::string> second_layer_matches = {"  0", "TEXT", "  8", "DOOR", "  8", "WALL", " 10", "1"};
  auto result = convert(lf(kHead + layer_last + other + second_layer_matches + kTail), p);
  ASSERT_TRUE(result.status.ok());
  EXPECT_EQ(result.output,
            crlf(kHead + std::vector<std::string>{"  0", "TEXT", " 10", " 6 ", "  8", "wAlL"} +
                 std::vector<std::string>{"  0", "TEXT", "  8", "DOOR", " 10", " 1 "} +
                 std::vector<std::string>{"  0", "TEXT", "  8", "DOOR", "  8", "WALL", " 10", " 6 "} + kTail));
}

// Blanks are part of the name, so "WALL " and " WALL" do not match "WALL". Case is the only
// folding, so "WALLS" does not match either.
TEST(TrnDxf, LayerNamesCompareWithBlanksAndWithoutOtherFolding) {
  TrnParam p;
  p.Layer = "WALL";
  p.MoveX = 1;
  for (const char* name : {"WALL ", " WALL", "WALLS"}) {
    auto result = convert(lf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", name, " 10", "0"} + kTail), p);
    EXPECT_EQ(result.counts.text_changed, 0u) << '"' << name << '"';
  }
}

// A TEXT in the BLOCKS section, which comes before the entity section, is copied untouched: "10.0"
// and "2.5" stay as written.
TEST(TrnDxf, TextInsideBlocksIsCopiedUnchanged) {
  std::vector<std::string> blocks = {"  0", "SECTION", "  2", "BLOCKS", "  0", "TEXT", "  8", "WALL",
                                     " 10", "10.0",    " 40", "2.5",    "  0", "ENDSEC"};
  auto result = convert(lf(blocks + kHead + kTail), wall_request());
  ASSERT_TRUE(result.status.ok());
  EXPECT_EQ(result.output, crlf(blocks + kHead + kTail));
}

// Only "ENTITIES" as the name of a section opens the entity section: a
// block named so and a block's TEXT of that string stay unchanged.
TEST(TrnDxf, EntitiesInsideBlocksIsNotTheEntitySection) {
  // The block and its TEXT use the string "ENTITIES" both as a group 2 name and as a group 1
  // value, and neither opens the section. text_total counts only the TEXT after kHead. The output
  // is the blocks with CR LF followed by the conversion of the entity section on its own.
  std::vector<std::string> blocks = {"  0", "SECTION", "  2", "BLOCKS",   "  0", "BLOCK", "  8", "0",
                                     "  2", "ENTITIES", "  0", "TEXT",   "  8", "WALL",  " 10", "10.0",
                                     " 40", "2.5",      "  1", "ENTITIES", "  0", "TEXT", "  8", "WALL",
                                     " 10", "10.0",     "  0", "ENDBLK", "  0", "ENDSEC"};
  auto result = convert(lf(blocks + kHead + kWallText + kTail), wall_request());
  ASSERT_TRUE(result.status.ok()) << result.status.message();
  EXPECT_EQ(result.counts.text_total, 1u);
  std::string converted = convert(lf(kHead + kWallText + kTail), wall_request()).output;
  EXPECT_EQ(result.output, crlf(blocks) + converted);
}

// The TEXT is ended by 0 / EOF with no ENDSEC in between. That end pair must still be written
// after the entity, and the default request changes nothing else.
TEST(TrnDxf, TextRightBeforeTheEndOfInputStillWritesItsEndPair) {
  auto result = convert(lf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "X", "  0", "EOF"}), TrnParam{});
  ASSERT_TRUE(result.status.ok()) << result.status.message();
  EXPECT_EQ(result.output, crlf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "X", "  0", "EOF"}));
}

// With default options MTEXT is not a chosen type. "text" in lower case is not TEXT, because type
// names compare exactly. Both are copied byte for byte, "1.0" included.
TEST(TrnDxf, MtextAndOtherTypesAreCopied) {
  std::vector<std::string> body = {"  0", "MTEXT", "  8", "WALL", " 10", "1.0", " 40", "2.0",
                                   "  0", "text",  "  8", "WALL", " 10", "1.0"};
  auto result = convert(lf(kHead + body + kTail), wall_request());
  EXPECT_EQ(result.output, crlf(kHead + body + kTail));
}

// Group codes of any width ("0", "8", "10", "  20") are recognised, and each code line is written
// back with its own width. Traced: 1.0 + 5 = " 6 ", 2 - 1 = " 1 ", 1 * 2 = " 2 ". The input ends
// at 0 / ENDSEC without EOF and still succeeds.
TEST(TrnDxf, GroupCodesOfOtherWidthsAreRecognisedAndKeptAsWritten) {
  std::vector<std::string> head = {"0", "SECTION", "2", "ENTITIES"};
  std::vector<std::string> in = {"0", "TEXT", "8", "wall", "10", "1.0", "  20", "2", "40", "1", "0", "ENDSEC"};
  auto result = convert(lf(head + in), wall_request());
  ASSERT_TRUE(result.status.ok());
  EXPECT_EQ(result.output, crlf(head + std::vector<std::string>{"0", "TEXT", "8", "wall", "10", " 6 ", "  20", " 1 ", "40",
                                                                " 2 ", "999", kStamp, "0", "ENDSEC"}));
}

// On the chosen layer the alignment point moves too: 3.50 + 5 = 8.5 and 4.0 - 1 = 3, while group
// 72 is kept. On another layer 11 and 21 keep "3.50" and "4.0" byte for byte, while 10 and 20 are
// still reformatted.
TEST(TrnDxf, AlignmentPointMovesWithAChangedText) {
  std::vector<std::string> justified = {"  0", "TEXT", "  8", "WALL", " 10", "1", " 20", "1",
                                        " 11", "3.50", " 21", "4.0", " 72", "     1"};
  auto result = convert(lf(kHead + justified + kTail), wall_request());
  EXPECT_EQ(result.output, crlf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "WALL", " 10", " 6 ", " 20", " 0 ",
                                                                 " 11", " 8.5 ", " 21", " 3 ", " 72", "     1"} +
                                kTail));
  TrnParam other = wall_request();
  other.Layer = "DOOR";
  result = convert(lf(kHead + justified + kTail), other);
  EXPECT_EQ(result.output, crlf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "WALL", " 10", " 1 ", " 20", " 1 ",
                                                                 " 11", "3.50", " 21", "4.0", " 72", "     1"} +
                                kTail));
}

// The stamp follows the height, so a changed TEXT without group 40 is moved (0 + 5) and gets no
// 999 pair.
TEST(TrnDxf, ChangedTextWithoutHeightIsMovedButNotStamped) {
  auto result = convert(lf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "WALL", " 10", "0"} + kTail),
                        wall_request());
  EXPECT_EQ(result.output, crlf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "WALL", " 10", " 5 "} + kTail));
}

// 100000 content pairs stand before group 10, so the entity must be read whole before its point
// can be moved (1 + 5 = 6) and written back with everything else in place.
TEST(TrnDxf, EntityOfAnySizeConverts) {
  std::vector<std::string> big = {"  0", "TEXT", "  8", "WALL"};
  for (int i = 0; i < 100000; ++i) {
    big.push_back("  1");
    big.push_back("x");
  }
  big.push_back(" 10");
  big.push_back("1");
  auto result = convert(lf(kHead + big + kTail), wall_request());
  ASSERT_TRUE(result.status.ok());
  big.back() = " 6 ";
  EXPECT_EQ(result.output, crlf(kHead + big + kTail));
}

// The conversion with the reader's buffer starting at `buffer_size` bytes.
std::string convert_with_buffer(const std::string& input, const TrnParam& param, std::size_t buffer_size) {
  // The buffer starts at `buffer_size` bytes, so small sizes put line ends and CR LF pairs across
  // buffer edges. No InputRereading is passed, so every text entity is held whole.
  LineReader in(std::make_unique<MemorySource>(input), "test.dxf", buffer_size);
  StringSink sink;
  LineWriter out(&sink, 7);
  Status status = convert_lines(in, out, param, testing::fixed_clock_options());
  EXPECT_TRUE(status.ok()) << status.message();
  // convert_lines() does not flush, so without this the sink could miss the tail of the output.
  out.flush();
  return sink.bytes();
}

TEST(TrnDxf, SameOutputWhateverTheBufferSizeAndLineEnds) {
  // The pass copies runs of CR LF lines whole and looks for TEXT entities
  // in the buffer; line by line, at every buffer edge, it must come to the
  // same output.
  std::vector<std::string> lines =
      kHead + std::vector<std::string>{
                  "  0", "LINE", "  8", "TEXT", " 10", "1.0",                      // a layer named TEXT
                  "999", "  0", "TEXT", "note", "  1", "MTEXT",                    // "  0" / "TEXT" as value and code
                  "  0", "MTEXT", "  1", "TEXTX", "  1", "TEXT",                    // near misses
                  "  0", "TEXT", "  8", "WALL", " 10", "1.0", " 11", "2.5", " 40", "2.5", " 21", "-4",
                  "  0", "TEXT", "  8", "DOOR", " 10", "1.0", " 11", "2.5", " 40", "2.5",  // back to back
                  "0", "TEXT", "8", "wall", "10", "7", "  0", "INSERT", "  2", "TEXT",     // bare codes
                  "  0", "TEXT", "  8", "WALL", " 20", "3"} +
      kTail;
  // The reference output comes from CR LF input read with the default buffer. The finds below pin
  // its parts before every other input and buffer size is compared with it.
  std::string expected = convert_with_buffer(crlf(lines), wall_request(), LineReader::kDefaultBufferSize);
  // The pair 999 / "  0" is a comment, so the following "TEXT" is a group code and not the start
  // of an entity, and it is copied as is.
  EXPECT_NE(expected.find("999\r\n  0\r\nTEXT\r\nnote\r\n"), std::string::npos) << expected;
  // The WALL TEXT: 2.5 + 5 = 7.5 in group 11, 2.5 * 2 = 5 in group 40, and the stamp right after
  // the height even though group 21 comes later.
  EXPECT_NE(expected.find(" 11\r\n 7.5 \r\n 40\r\n 5 \r\n999\r\n"), std::string::npos) << expected;
  // The DOOR TEXT keeps its group 11 as "2.5" but gets " 2.5 " in group 40, and the bare "0" that
  // opens the next entity follows it directly.
  EXPECT_NE(expected.find("DOOR\r\n 10\r\n 1 \r\n 11\r\n2.5\r\n 40\r\n 2.5 \r\n0\r\n"), std::string::npos);
  // The TEXT written with bare codes on "wall" moves 7 + 5 = 12. The INSERT's group 2 value "TEXT"
  // opens nothing.
  EXPECT_NE(expected.find("10\r\n 12 \r\n  0\r\nINSERT\r\n  2\r\nTEXT\r\n"), std::string::npos) << expected;
  std::string mixed;
  // Lines end in CR LF, LF and a bare CR in turn, and all three forms must give the same output.
  for (std::size_t i = 0; i < lines.size(); ++i) mixed += lines[i] + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
  // The last line has no line end at all.
  std::string without_last_end = crlf(lines).substr(0, crlf(lines).size() - 2);
  for (const std::string& input : {crlf(lines), lf(lines), mixed, without_last_end}) {
    // Sizes from 1 byte up put every line and every CR LF across an edge at some point.
    for (std::size_t buffer_size : {1, 2, 3, 4, 5, 7, 8, 13, 16, 17, 31, 64, 100, 1000}) {
      ASSERT_EQ(convert_with_buffer(input, wall_request(), buffer_size), expected) << "buffer " << buffer_size;
    }
  }
}

// Values too long to be a type's name are copied through in pieces where
// the conversion reads text entities as large ones (convert() checks that
// path against the one that holds every line): after "  0", in other
// entities, in a TEXT entity, and after EOF; whatever their line ends.
TEST(TrnDxf, LongValuesComeOutWhole) {
  // 300 bytes is longer than any type name.
  const std::string long_value(300, 'v');
  const std::vector<std::string> lines =
      kHead + std::vector<std::string>{"  0", "LINE", "999", long_value, "  8", "0",
                                       "  0", "TEXTTEXTTEXTTEXTTEXT", "  1", long_value,  // no TEXT
                                       "  0", "TEXT", "  8", "DOOR", "  1", long_value, "  0", "TEXT", "  8", long_value,
                                       "  0", "ENDSEC", "  0", "EOF", long_value, "\x1a"};
  std::string mixed;
  for (std::size_t i = 0; i < lines.size(); ++i) mixed += lines[i] + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
  for (const std::string& input : {crlf(lines), mixed}) {
    auto result = convert(input, wall_request());
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_TRUE(result.output == crlf(lines));
    // Only the two TEXT entities, on DOOR and on the long layer, are counted.
    EXPECT_EQ(result.counts.text_total, 2u);
  }
}

TEST(TrnDxf, LinesAfterTheEndOfTheDrawingAreCopiedWithCrLf) {
  // DOS-era programs write a line holding 0x1A (Ctrl-Z) after the pair
  // 0 / EOF, some files blank or stray lines. They are copied with CR LF
  // like every other line; nothing after EOF is converted, and an odd number
  // of lines there lacks no value.
  const std::string drawing = "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  8\nWALL\n 10\n1\n  0\nENDSEC\n";
  // The drawing's TEXT moves 1 + 5 = 6 and has no height, so it gets no stamp.
  const std::string converted =
      "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nTEXT\r\n  8\r\nWALL\r\n 10\r\n 6 \r\n  0\r\nENDSEC\r\n";
  const struct {
    const char* name;
    std::string end;  // the drawing's last lines and what follows them
    std::string end_out;
  } cases[] = {
      {"EOF without a line end", "  0\nEOF", "  0\r\nEOF\r\n"},
      {"0x1A with a line end", "  0\r\nEOF\r\n\x1a\r\n", "  0\r\nEOF\r\n\x1a\r\n"},
      {"0x1A without a line end", "  0\nEOF\n\x1a", "  0\r\nEOF\r\n\x1a\r\n"},
      {"0x1A after a code written bare", "0\nEOF\n\x1a\n", "0\r\nEOF\r\n\x1a\r\n"},
      {"one blank line", "  0\nEOF\n\n", "  0\r\nEOF\r\n\r\n"},
      {"stray lines, a TEXT among them", "  0\nEOF\n  0\nTEXT\n  8\nWALL\n 10\n1\n  0",
       "  0\r\nEOF\r\n  0\r\nTEXT\r\n  8\r\nWALL\r\n 10\r\n1\r\n  0\r\n"},
  };
  // Each ending is tried at several buffer sizes. The stray TEXT after EOF must neither be changed
  // (its "1" stays) nor counted, and a lone "  0" at the end is accepted there.
  for (const auto& c : cases) {
    std::string input = drawing + c.end;
    std::string expected = converted + c.end_out;
    for (std::size_t buffer_size : {1, 2, 3, 5, 8, 13, 64, 1000}) {
      ASSERT_EQ(convert_with_buffer(input, wall_request(), buffer_size), expected) << c.name << ", buffer " << buffer_size;
    }
    EXPECT_EQ(convert(input, wall_request()).counts.text_total, 1u) << c.name;
  }
}

TEST(TrnDxf, DrawingWithoutEntitiesIsCopiedWhenItEndsWithEof) {
  // A block library: its TEXT stays as it is, every line ends in CR LF.
  const std::string blocks =
      "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nTITLE\n  0\nTEXT\n  8\nWALL\n 10\n1.0\n 40\n2.5\n"
      "  0\nENDBLK\n  0\nENDSEC\n";
  const std::string blocks_out =
      "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nBLOCK\r\n  2\r\nTITLE\r\n  0\r\nTEXT\r\n  8\r\nWALL\r\n"
      " 10\r\n1.0\r\n 40\r\n2.5\r\n  0\r\nENDBLK\r\n  0\r\nENDSEC\r\n";
  // The end pair with and without a trailing 0x1A line that lacks its line end; either way the
  // 0x1A line comes out with CR LF.
  for (const auto& [tail, tail_out] : {std::pair<std::string, std::string>{"  0\nEOF\n", "  0\r\nEOF\r\n"},
                                       {"  0\nEOF\n\x1a", "  0\r\nEOF\r\n\x1a\r\n"}}) {
    auto result = convert(blocks + tail, wall_request());
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(result.output, blocks_out + tail_out);
    // A whole drawing without entities succeeds, but reports that no entity section was found.
    EXPECT_FALSE(result.counts.entities_found);
    EXPECT_EQ(result.counts.text_total, 0u);
  }
  // Cut off before its entities, without the end pair: refused as before.
  auto cut = convert(blocks, wall_request());
  ASSERT_FALSE(cut.status.ok());
  // Without 0 / EOF the same blocks fail with the no-entities message, which names the file.
  EXPECT_EQ(cut.status.message(), msg_no_entities("test.dxf"));
  // The choice of code page is still checked.
  EXPECT_FALSE(convert(blocks + "  0\nEOF\n", TrnParam{}, ConversionOptions{{}, "no-such-code-page", {}}).status.ok());
}

TEST(TrnDxf, ShiftJisLayerNamesCompareInCapitalsAfterDecoding) {
  // "ヂ" is 0x83 0x61 in Shift-JIS; upper-casing the bytes would make it 0x83
  // 0x41, "ア".
  TrnParam p;
  // Under the default options these bytes are decoded as Shift-JIS before capitals are compared,
  // so the byte-wise capital of the layer must not match.
  p.Layer = "ア";
  p.MoveX = 1;
  auto result = convert(lf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "\x83\x61", " 10", "0"} + kTail), p);
  EXPECT_EQ(result.counts.text_changed, 0u);
  p.Layer = "ヂ";
  result = convert(lf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "\x83\x61", " 10", "0"} + kTail), p);
  EXPECT_EQ(result.counts.text_changed, 1u);
  // Full-width letters have capitals too: "ａ" (0x82 0x81) is "Ａ" (0x82 0x60).
  p.Layer = "Ａ";
  result = convert(lf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "\x82\x81", " 10", "0"} + kTail), p);
  EXPECT_EQ(result.counts.text_changed, 1u);
}

// 0xA0 and 0xFD are not Shift-JIS: the layer list shows them as "\xA0" and
// "\xFD", and choosing the one converts only its own TEXT.
TEST(TrnDxf, NamesDifferingOnlyInInvalidBytesAreDifferentLayers) {
  TrnParam p;
  // The layer is chosen by the text shown for an undecodable byte, a backslash followed by "xA0",
  // not by the raw byte.
  p.Layer = "\\xA0";
  p.MoveX = 1;
  auto result = convert(lf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "\xa0", " 10", "0", "  0", "TEXT",
                                                            "  8", "\xfd", " 10", "0"} +
                           kTail),
                        p);
  ASSERT_TRUE(result.status.ok()) << result.status.message();
  EXPECT_EQ(result.counts.text_total, 2u);
  // Of the two layers only the one written 0xA0 is changed, though both TEXT entities are counted.
  EXPECT_EQ(result.counts.text_changed, 1u);
}

TEST(TrnDxf, CodePageComesFromTheHeader) {
  // $DWGCODEPAGE names the code page in which the layers are read, so byte 0xE4 becomes "ä" and
  // folds to "Ä" to match.
  std::vector<std::string> header = {"  0", "SECTION", "  2", "HEADER", "  9", "$DWGCODEPAGE", "  3", "ANSI_1252",
                                     "  0", "ENDSEC"};
  TrnParam p;
  p.Layer = "MAUER-Ä";
  p.MoveX = 1;
  // "mauer-ä" in windows-1252.
  auto result = convert(lf(header + kHead + std::vector<std::string>{"  0", "TEXT", "  8", "mauer-\xe4", " 10", "0"} + kTail), p);
  EXPECT_EQ(result.counts.text_changed, 1u);
  // With $ACADVER AC1027 and no code page, the layer is read as UTF-8. The \U+00C4 notation in the
  // third drawing is read as the same "Ä".
  std::vector<std::string> utf8_header = {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1027",
                                          "  0", "ENDSEC"};
  result = convert(lf(utf8_header + kHead + std::vector<std::string>{"  0", "TEXT", "  8", "mauer-ä", " 10", "0"} + kTail), p);
  EXPECT_EQ(result.counts.text_changed, 1u);
  result = convert(lf(utf8_header + kHead + std::vector<std::string>{"  0", "TEXT", "  8", "MAUER-\\U+00C4", " 10", "0"} + kTail), p);
  EXPECT_EQ(result.counts.text_changed, 1u);
}

TEST(TrnDxf, StampIsWrittenInTheFilesCodePage) {
  // The clock gives a date holding Japanese characters. The stamp is expected in the drawing's
  // code page, here the one the default options choose, not in the UTF-8 of the clock's string.
  ConversionOptions options{[] { return std::string("2026年12月13日 14:41:15"); }, "", EntityTypes()};
  auto result = convert(lf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "0", " 40", "1"} + kTail), TrnParam{}, options);
  EXPECT_NE(result.output.find("999\r\nChange by dumol 2026\x94\x4e" "12\x8c\x8e" "13\x93\xfa 14:41:15\r\n"), std::string::npos);
}

TEST(TrnDxf, MalformedInputsFailWithTheirLine) {
  const struct {
    const char* name;
    std::string input;
    std::string message_part;
  } cases[] = {
      {"no ENTITIES", lf({"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC"}), msg_no_entities("test.dxf")},
      {"empty", "", msg_no_entities("test.dxf")},
      {"ends after ENTITIES", lf(kHead), msg_ended_after_line("test.dxf", 4, kMsgNothingAfterEntities)},
      {"odd line count", lf(kHead + std::vector<std::string>{"  0"}), msg_ended_after_line("test.dxf", 5, "")},
      {"ends inside TEXT", lf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "WALL"}), msg_entity_cut_off("TEXT")},
      {"ends inside TEXT pair", lf(kHead + std::vector<std::string>{"  0", "TEXT", "  8"}),
       msg_ended_after_line("test.dxf", 7, "")},
      {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0\x00\x00", 24), msg_binary_drawing("test.dxf")},
      {"value too large", lf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "0", " 10", "1e400"} + kTail),
       msg_number_too_large("test.dxf", 10)},
      {"value too large, CR LF", crlf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "0", " 10", "1e400"} + kTail),
       msg_number_too_large("test.dxf", 10)},
      {"odd line count after TEXT, CR LF",
       crlf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "0", " 40", "1", "  0", "ENDSEC", "  0"}),
       msg_ended_after_line("test.dxf", 13, kMsgCodeWithoutValue)},
  };
  for (const auto& c : cases) {
    auto result = convert(c.input, TrnParam{});
    ASSERT_FALSE(result.status.ok()) << c.name;
    EXPECT_NE(result.status.message().find(c.message_part), std::string::npos) << c.name << ": " << result.status.message();
    EXPECT_NE(result.status.message().find("test.dxf"), std::string::npos) << c.name;
  }
  // 1.7e308 + 1.7e308 overflows a double, so the moved point fails the conversion rather than
  // being written.
  TrnParam far = wall_request();
  far.MoveX = 1.7e308;
  auto result = convert(lf(kHead + std::vector<std::string>{"  0", "TEXT", "  8", "WALL", " 10", "1.7e308"} + kTail), far);
  EXPECT_FALSE(result.status.ok());
}

TEST(TrnDxf, UnknownEncodingIsRefused) {
  // The failure names the code page that was asked for.
  auto result = convert(lf(kHead + kTail), TrnParam{}, ConversionOptions{{}, "no-such-code-page", EntityTypes()});
  ASSERT_FALSE(result.status.ok());
  EXPECT_NE(result.status.message().find("no-such-code-page"), std::string::npos);
}

// Keeps the fixed clock of the test options and replaces only the chosen types. The parse must
// succeed for the case to mean anything.
ConversionOptions with_types(const char* list) {
  ConversionOptions options = testing::fixed_clock_options();
  EXPECT_TRUE(parse_entity_types(list, &options.entity_types).ok());
  return options;
}

using Lines = std::vector<std::string>;

// MTEXT and ATTRIB under wall_request() (move 5, -1; height times 2): each
// case is the entity as written and as it must come out.
TEST(TrnDxf, MtextAndAttribOnRequest) {
  // The first case traces as: 1 + 5 = 6, 2 - 1 = 1, height 2.5 * 2 = 5 (stamped), width 41 from 10
  // to 20, 46 from 0 to 0, and \H2.5; to \H5;. The relative \H1.5x, the escaped \\H3 and the
  // lowercase \h4 are kept, and the direction 11/21 is kept. An inline height cut as "\H0." and
  // "5;" becomes "\H1" and ";".
  const struct {
    const char* name;
    Lines in;
    Lines out;
  } cases[] = {
      {"MTEXT: point moved, direction kept, height, width and absolute inline heights doubled",
       {"  0", "MTEXT", "  8", "WALL", " 10", "1.0", " 20", "2.0", " 40", "2.5", " 41", "10.0", " 46", "0.0",
        "  1", "\\H2.5;big\\H1.5x;rel \\\\H3; \\h4;", " 11", "0.7", " 21", "0.7", " 31", "0.0"},
       {"  0", "MTEXT", "  8", "WALL", " 10", " 6 ", " 20", " 1 ", " 40", " 5 ", "999", kStamp, " 41", " 20 ", " 46",
        " 0 ", "  1", "\\H5;big\\H1.5x;rel \\\\H3; \\h4;", " 11", "0.7", " 21", "0.7", " 31", "0.0"}},
      {"MTEXT: inline heights split between pieces, one piece without any kept as written",
       {"  0", "MTEXT", "  8", "WALL", " 40", "1", "  3", "no height", "  3", "a\\H0.", "  3", "5;b\\",
        "  3", "H12;c\\", "  1", "H"},
       {"  0", "MTEXT", "  8", "WALL", " 40", " 2 ", "999", kStamp, "  3", "no height", "  3", "a\\H1", "  3", ";b\\",
        "  3", "H24;c\\", "  1", "H"}},
      {"MTEXT without a height: moved, width and content kept",
       {"  0", "MTEXT", "  8", "WALL", " 10", "0", " 41", "10.0", "  1", "\\H2;x"},
       {"  0", "MTEXT", "  8", "WALL", " 10", " 5 ", " 41", "10.0", "  1", "\\H2;x"}},
      {"MTEXT on another layer: byte for byte",
       {"  0", "MTEXT", "  8", "DOOR", " 10", "1.0", " 40", "2.50", " 41", "10.0", "  1", "\\H2.5;x"},
       {"  0", "MTEXT", "  8", "DOOR", " 10", "1.0", " 40", "2.50", " 41", "10.0", "  1", "\\H2.5;x"}},
      {"MTEXT with columns: after 101 the direction (10) stays, the insertion point (11) moves, sizes double",
       {"  0", "MTEXT", "  8", "WALL", " 10", "0", " 40", "1", " 41", "10", "  1", "x", " 11", "1", "101",
        "Embedded Object", " 70", "1", " 10", "1.0", " 20", "0.0", " 11", "0", " 21", "0", " 40", "10", " 41", "20",
        " 44", "10", " 45", "1", " 46", "20", " 72", "2"},
       {"  0", "MTEXT", "  8", "WALL", " 10", " 5 ", " 40", " 2 ", "999", kStamp, " 41", " 20 ", "  1", "x", " 11",
        "1", "101", "Embedded Object", " 70", "1", " 10", "1.0", " 20", "0.0", " 11", " 5 ", " 21", "-1 ", " 40",
        " 20 ", " 41", " 40 ", " 44", " 20 ", " 45", " 2 ", " 46", " 40 ", " 72", "2"}},
      {"ATTRIB on its own layer after an INSERT on another: only the ATTRIB changes",
       {"  0", "INSERT", "  8", "DOOR", " 66", "1", " 10", "1.0", "  0", "ATTRIB", "  8", "WALL", " 10", "1.0",
        " 20", "1.0", " 40", "0.5", "  1", "\\H2;", " 11", "2", " 21", "2", "  0", "SEQEND", "  8", "DOOR"},
       {"  0", "INSERT", "  8", "DOOR", " 66", "1", " 10", "1.0", "  0", "ATTRIB", "  8", "WALL", " 10", " 6 ",
        " 20", " 0 ", " 40", " 1 ", "999", kStamp, "  1", "\\H2;", " 11", " 7 ", " 21", " 1 ", "  0", "SEQEND", "  8",
        "DOOR"}},
      {"ATTRIB of an INSERT on the chosen layer, itself on another: byte for byte",
       {"  0", "INSERT", "  8", "WALL", " 66", "1", "  0", "ATTRIB", "  8", "DOOR", " 10", "1.0", " 40", "0.5"},
       {"  0", "INSERT", "  8", "WALL", " 66", "1", "  0", "ATTRIB", "  8", "DOOR", " 10", "1.0", " 40", "0.5"}},
      {"multi-line ATTRIB: the embedded MTEXT follows the MTEXT rules",
       {"  0", "ATTRIB", "  8", "WALL", " 10", "1", " 20", "1", " 40", "0.9", " 11", "1", " 21", "1", "101",
        "Embedded Object", " 10", "1", " 20", "1", " 40", "0.9", " 41", "20", "  1", "\\H1.8;a", " 11", "0.5",
        " 21", "0.5"},
       {"  0", "ATTRIB", "  8", "WALL", " 10", " 6 ", " 20", " 0 ", " 40", " 1.8 ", "999", kStamp, " 11", " 6 ",
        " 21", " 0 ", "101", "Embedded Object", " 10", " 6 ", " 20", " 0 ", " 40", " 1.8 ", "999", kStamp, " 41",
        " 40 ", "  1", "\\H3.6;a", " 11", "0.5", " 21", "0.5"}},
  };
  // Every case runs with TEXT, MTEXT and ATTRIB chosen. In the columns case the 11 after 101 is
  // the insertion point (0 + 5, 0 - 1), and 40, 41, 44, 45 and 46 double. An ATTRIB of height 0.5
  // becomes 1 and its \H2; is kept.
  for (const auto& c : cases) {
    // The multi-line ATTRIB is stamped twice: after its own height 0.9 becomes 1.8, and again
    // after the embedded height 0.9 becomes 1.8. The embedded width goes from 20 to 40 and \H1.8
    // to \H3.6, while the embedded 11/21 stay as a direction.
    auto result = convert(lf(kHead + c.in + kTail), wall_request(), with_types("TEXT,MTEXT,ATTRIB"));
    ASSERT_TRUE(result.status.ok()) << c.name << ": " << result.status.message();
    EXPECT_EQ(result.output, crlf(kHead + c.out + kTail)) << c.name;
  }
}

// Setting 5 over a height of 2 scales by 5 / 2 = 2.5, so the width becomes 8 * 2.5 = 20 and the
// inline height becomes \H4 * 2.5 = \H10.
TEST(TrnDxf, SetHeightScalesMtextByNewOverOld) {
  TrnParam p = wall_request();
  p.FixSize = true;
  p.StrH = 5;
  Lines in = {"  0", "MTEXT", "  8", "WALL", " 40", "2", " 41", "8", "  1", "\\H4;a", "  0", "MTEXT", "  8", "WALL",
              " 40", "0", " 41", "8", "  1", "\\H4;a"};
  auto result = convert(lf(kHead + in + kTail), p, with_types("MTEXT"));
  ASSERT_TRUE(result.status.ok()) << result.status.message();
  // A height of 0 gives nothing to scale from: width and content stay.
  EXPECT_EQ(result.output, crlf(kHead + Lines{"  0", "MTEXT", "  8", "WALL", " 40", " 5 ", "999", kStamp, " 41", " 20 ",
                                              "  1", "\\H10;a", "  0", "MTEXT", "  8", "WALL", " 40", " 5 ", "999",
                                              kStamp, " 41", " 8 ", "  1", "\\H4;a"} +
                                kTail));
}

// The content of a changed MTEXT is read by character in the drawing's
// code page: a character whose second byte is 5C, the backslash's byte,
// neither starts an inline height nor escapes the backslash after it, also
// when the pieces of the content (3, then 1) cut the character or the code.
TEST(TrnDxf, InlineHeightsAreFoundByCharacterInTheCodePage) {
  const struct {
    const char* encoding;
    Lines content;
    Lines scaled;
  } cases[] = {
      {"ANSI_932", {"  1", "\x83\x5cH2;\x83\x65\x83\x58\x83\x67"}, {"  1", "\x83\x5cH2;\x83\x65\x83\x58\x83\x67"}},  // ソH2;テスト
      {"ANSI_932", {"  1", "\x95\x5c\\H2;abc"}, {"  1", "\x95\x5c\\H4;abc"}},  // 表\H2;abc
      {"ANSI_932", {"  1", "{\\H1;\x83\x5c}\x83\x5c\\\\H3;"}, {"  1", "{\\H2;\x83\x5c}\x83\x5c\\\\H3;"}},  // ソ, then an escaped backslash
      {"ANSI_936", {"  1", "\x81\x5cH2;\x81\x5c\\H2;"}, {"  1", "\x81\x5cH2;\x81\x5c\\H4;"}},  // GBK 乗
      {"ANSI_950", {"  1", "\xb3\x5cH2;\xa5\x5c\\H2.5;"}, {"  1", "\xb3\x5cH2;\xa5\x5c\\H5;"}},  // Big5 許, 功
      {"ANSI_1252", {"  1", "\xdf\\H2;\\\\H2;"}, {"  1", "\xdf\\H4;\\\\H2;"}},
      {"UTF-8", {"  1", "\xe5\xa3\x81\\H2;\\\\H2;"}, {"  1", "\xe5\xa3\x81\\H4;\\\\H2;"}},  // 壁
      // 表 cut between two pieces: its 5C starts nothing.
      {"ANSI_932", {"  3", "a\x95", "  1", "\x5cH2;"}, {"  3", "a\x95", "  1", "\x5cH2;"}},
      // A height cut after its letter and after its first digit: the new
      // number stands where the old one began.
      {"ANSI_932", {"  3", "\x95\x5c\\H", "  3", "2", "  1", "5;"}, {"  3", "\x95\x5c\\H", "  3", "50", "  1", ";"}},
      // Pieces apart are one content; a number cut by the pair between them
      // is written as it stands.
      {"ANSI_932", {"  3", "\\H", " 50", "0", "  1", "2;"}, {"  3", "\\H", " 50", "0", "  1", "4;"}},
      {"ANSI_932", {"  3", "\\H2", " 50", "0", "  1", "5;\\H1;"}, {"  3", "\\H2", " 50", "0", "  1", "5;\\H2;"}},
      // A height open over three pieces, then another pair: no number, each
      // piece as it stood.
      {"ANSI_932", {"  1", "\\H0.", "  1", " 11", "  3", " 21", " 50", "0"},
       {"  1", "\\H0.", "  1", " 11", "  3", " 21", " 50", "0"}},
  };
  // The header height goes from 1 to 2, so every inline height found doubles. A height split as
  // "2" and "5;" becomes 25 * 2 = 50, written in the piece where "2" stood, while the later piece
  // keeps only ";".
  for (const auto& c : cases) {
    ConversionOptions options = with_types("MTEXT");
    options.encoding = c.encoding;
    const Lines head = {"  0", "MTEXT", "  8", "WALL", " 40", "1"};
    auto result = convert(lf(kHead + head + c.content + kTail), wall_request(), options);
    ASSERT_TRUE(result.status.ok()) << c.encoding << ": " << result.status.message();
    EXPECT_EQ(result.output, crlf(kHead + Lines{"  0", "MTEXT", "  8", "WALL", " 40", " 2 ", "999", kStamp} + c.scaled +
                                  kTail))
        << c.encoding << " " << c.content.back();
  }
}

// A height that does not change leaves the content as it stands, a number
// cut between pieces included, however large the entity.
TEST(TrnDxf, InlineHeightsStayWhenTheHeightStays) {
  // Multiplying by 1 keeps 2.5. The height is still rewritten and stamped, but the content, the
  // split "2." / "5;" included, is left alone.
  TrnParam same_height = wall_request();
  same_height.StrH = 1;
  const Lines content = {"  3", "a\\H2.", "  1", "5;b"};
  auto result = convert(lf(kHead + Lines{"  0", "MTEXT", "  8", "WALL", " 40", "2.5"} + content + kTail), same_height,
                        with_types("MTEXT"));
  ASSERT_TRUE(result.status.ok()) << result.status.message();
  EXPECT_EQ(result.output,
            crlf(kHead + Lines{"  0", "MTEXT", "  8", "WALL", " 40", " 2.5 ", "999", kStamp} + content + kTail));
}

// The list is read without case and with blanks. TEXT is not chosen, so its "1.0" stays and
// text_total is 0. ATTDEF is never a chosen type, and the MTEXT in BLOCKS stays as written. The
// ATTRIB on DOOR is counted but not changed.
TEST(TrnDxf, OnlyTheChosenTypesAreLookedAtAndCounted) {
  Lines text = {"  0", "TEXT", "  8", "WALL", " 10", "1.0"};
  Lines mtext = {"  0", "MTEXT", "  8", "WALL", " 10", "1.0"};
  Lines attrib = {"  0", "ATTRIB", "  8", "DOOR", " 10", "1.0"};
  Lines attdef_in_blocks = {"  0", "SECTION", "  2", "BLOCKS", "  0", "ATTDEF", "  8", "WALL", " 10", "1.0",
                            "  0", "MTEXT", "  8", "WALL", " 10", "1.0", "  0", "ENDSEC"};
  Lines attdef = {"  0", "ATTDEF", "  8", "WALL", " 10", "1.0"};
  std::string input = lf(attdef_in_blocks + kHead + text + mtext + attrib + attdef + kTail);
  auto result = convert(input, wall_request(), with_types("mtext, attrib"));
  ASSERT_TRUE(result.status.ok()) << result.status.message();
  EXPECT_EQ(result.output, crlf(attdef_in_blocks + kHead + text + Lines{"  0", "MTEXT", "  8", "WALL", " 10", " 6 "} +
                                attrib + attdef + kTail));
  EXPECT_EQ(result.counts.text_total, 0u);
  EXPECT_EQ(result.counts.total(EntityType::kMtext), 1u);
  EXPECT_EQ(result.counts.changed(EntityType::kMtext), 1u);
  EXPECT_EQ(result.counts.total(EntityType::kAttrib), 1u);
  EXPECT_EQ(result.counts.changed(EntityType::kAttrib), 0u);
  // By default MTEXT and ATTRIB are neither changed nor counted.
  result = convert(input, wall_request());
  EXPECT_EQ(result.counts.text_total, 1u);
  EXPECT_EQ(result.counts.mtext_total + result.counts.attrib_total, 0u);
}

TEST(TrnDxf, MtextAndAttribFailuresNameTheirType) {
  const struct {
    std::string input;
    const char* message_part;
  } cases[] = {
      {lf(kHead + Lines{"  0", "MTEXT", "  8", "WALL"}), "MTEXT 図形が終わらない"},
      {lf(kHead + Lines{"  0", "ATTRIB", "  8", "WALL", " 10"}), "9 行目の後で"},
      // Set to 1e300, a height of 1e-300 scales by more than a double holds.
      {lf(kHead + Lines{"  0", "MTEXT", "  8", "WALL", " 40", "1e-300", " 41", "1"} + kTail), "12 行目"},
      {lf(kHead + Lines{"  0", "MTEXT", "  8", "WALL", " 40", "1e-300", "  3", "x", "  1", "\\H2;"} + kTail),
       "14 行目: 変換後の数値が大きすぎて"},
  };
  TrnParam p = wall_request();
  p.FixSize = true;
  p.StrH = 1e300;
  for (const auto& c : cases) {
    auto result = convert(c.input, p, with_types("MTEXT,ATTRIB"));
    ASSERT_FALSE(result.status.ok()) << c.message_part;
    EXPECT_NE(result.status.message().find(c.message_part), std::string::npos) << result.status.message();
  }
}

TEST(TrnDxf, MtextAndAttribSameOutputWhateverTheBufferSize) {
  // The last ATTRIB is on DOOR, so three entities change: the ATTRIB after the INSERT, the MTEXT
  // and the TEXT, all on WALL. The pair 999 / "  0" makes "MTEXT" a code there, not an entity.
  Lines lines = kHead + Lines{"  0", "INSERT", "  8", "0", " 66", "1", "  0", "ATTRIB", "  8", "WALL", " 40", "1",
                              "  0", "SEQEND", "999", "  0", "MTEXT", "note", "  0", "MTEXT", "  8", "WALL", " 40", "1",
                              "  3", "\\H1", "  1", ".5;", "  0", "TEXT", "  8", "WALL", " 40", "1", "  0", "ATTRIB",
                              "  8", "DOOR", " 10", "1.0"} +
                kTail;
  ConversionOptions options = with_types("TEXT,MTEXT,ATTRIB");
  auto reference = convert(crlf(lines), wall_request(), options);
  ASSERT_TRUE(reference.status.ok()) << reference.status.message();
  EXPECT_EQ(reference.counts.attrib_changed + reference.counts.mtext_changed + reference.counts.text_changed, 3u);
  EXPECT_NE(reference.output.find("999\r\n  0\r\nMTEXT\r\nnote\r\n"), std::string::npos);
  // "\H1" and ".5;" form an inline height of 1.5, doubled to 3 and written as "\H3" and ";".
  EXPECT_NE(reference.output.find("  3\r\n\\H3\r\n  1\r\n;\r\n"), std::string::npos) << reference.output;
  for (const std::string& input : {crlf(lines), lf(lines)}) {
    for (std::size_t buffer_size : {1, 2, 3, 5, 8, 13, 31, 100}) {
      LineReader in(std::make_unique<MemorySource>(input), "test.dxf", buffer_size);
      StringSink sink;
      LineWriter out(&sink, 7);
      // Holding every entity, each buffer size and each line end must give the bytes that
      // convert() gives for CR LF input.
      ASSERT_TRUE(convert_lines(in, out, wall_request(), options).ok());
      out.flush();
      ASSERT_EQ(sink.bytes(), reference.output) << "buffer " << buffer_size;
    }
  }
}

// Whether the system has regular expressions (a Windows without icu.dll,
// as wine may be, has none: only literal text is replaced there).
bool has_regex() {
  // Compiling a trivial pattern succeeds only where regular expressions are available.
  std::unique_ptr<TextPattern> pattern;
  return TextPattern::compile("a", "b", &pattern).ok();
}

// All three types are chosen, so TEXT, MTEXT and ATTRIB all take the replacements.
ConversionOptions replacing(std::vector<TextReplacement> replacements) {
  ConversionOptions options = with_types("TEXT,MTEXT,ATTRIB");
  options.replacements = std::move(replacements);
  return options;
}

// Replacing on the layer WALL, nothing moved: each case is the entities as
// written and as they must come out, and the entities and occurrences
// counted.
TEST(TrnDxf, ReplacesTheContentOfTheChosenTexts) {
  // Traced: "AAAA" + "BB" with "AB" replaced by 300 y's gives 304 bytes. They are written as a
  // group 3 of 250 bytes ("AAA" and 247 y's) and a group 1 of the last 53 y's and "B". The single
  // "x" becomes 250 a's and "bc", split the same way.
  const std::string a250(250, 'a'), y300(300, 'y');
  const struct {
    const char* name;
    std::vector<TextReplacement> replacements;
    Lines in;
    Lines out;
    std::size_t changed, occurrences;
  } cases[] = {
      {"TEXT: group 1 replaced, stamped after its height as any changed TEXT; another layer's kept",
       {{"P-001", "P-002"}},
       {"  0", "TEXT", "  8", "WALL", " 40", "2.5", "  1", "P-001", "  0", "TEXT", "  8", "DOOR", "  1", "P-001"},
       {"  0", "TEXT", "  8", "WALL", " 40", " 2.5 ", "999", kStamp, "  1", "P-002", "  0", "TEXT", "  8", "DOOR",
        "  1", "P-001"},
       1, 1},
      {"MTEXT: a longer content takes another group 3",
       {{"AB", y300}},
       {"  0", "MTEXT", "  8", "WALL", "  3", "AAAA", "  1", "BB"},
       {"  0", "MTEXT", "  8", "WALL", "  3", "AAA" + y300.substr(0, 247), "  1", y300.substr(0, 53) + "B"},
       1, 1},
      {"MTEXT: a shorter content drops groups 3; the pairs between them stay",
       {{"x.*z", "w", true}},
       {"  0", "MTEXT", "  8", "WALL", "  3", "xa", "  3", "bb", " 50", "0", "  1", "cz"},
       {"  0", "MTEXT", "  8", "WALL", " 50", "0", "  1", "w"},
       1, 1},
      {"MTEXT of one group 1 grows groups 3 written as its code line",
       {{"x", a250 + "bc"}},
       {"  0", "MTEXT", "  8", "WALL", "1", "x"},
       {"  0", "MTEXT", "  8", "WALL", "3", a250, "1", "bc"},
       1, 1},
      {"MTEXT: replaced before its inline heights are scaled, which a match never touches",
       {{"2", "3"}},
       {"  0", "MTEXT", "  8", "WALL", "  1", "\\H2;a2"},
       {"  0", "MTEXT", "  8", "WALL", "  1", "\\H2;a3"},
       1, 1},
      {"ATTRIB after its INSERT: its text, not its tag nor the INSERT's",
       {{"P-001", "P-002"}},
       {"  0", "INSERT", "  8", "WALL", "  2", "P-001", " 66", "1", "  0", "ATTRIB", "  8", "WALL", "  2", "P-001",
        "  1", "P-001", "  0", "SEQEND"},
       {"  0", "INSERT", "  8", "WALL", "  2", "P-001", " 66", "1", "  0", "ATTRIB", "  8", "WALL", "  2", "P-001",
        "  1", "P-002", "  0", "SEQEND"},
       1, 1},
      {"multi-line ATTRIB: its own text and its embedded MTEXT's",
       {{"old", "new"}},
       {"  0", "ATTRIB", "  8", "WALL", "  1", "old", "101", "Embedded Object", "  1", "old\\Pold"},
       {"  0", "ATTRIB", "  8", "WALL", "  1", "new", "101", "Embedded Object", "  1", "new\\Pnew"},
       1, 3},
      {"nothing matched: the entity is not changed by the replacing",
       {{"zzzz", "y"}},
       {"  0", "MTEXT", "  8", "WALL", "  3", "zz", "  1", "z"},
       {"  0", "MTEXT", "  8", "WALL", "  3", "zz", "  1", "z"},
       0, 0},
  };
  // Only the layer is set, so nothing is moved. The TEXT case still shows a " 2.5 " height and its
  // stamp once its content changes.
  TrnParam p;
  p.Layer = "WALL";
  for (const auto& c : cases) {
    // Cases marked as regular expressions are skipped where none are available.
    if (c.replacements.front().regex && !has_regex()) continue;
    auto result = convert(lf(kHead + c.in + kTail), p, replacing(c.replacements));
    ASSERT_TRUE(result.status.ok()) << c.name << ": " << result.status.message();
    EXPECT_EQ(result.output, crlf(kHead + c.out + kTail)) << c.name;
    EXPECT_TRUE(result.counts.replacing);
    EXPECT_EQ(result.counts.content_changed, c.changed) << c.name;
    EXPECT_EQ(result.counts.occurrences, c.occurrences) << c.name;
  }
}

// Only the TEXT at (1, 1) falls in the area set below and has "old" replaced. The one at (50, 50)
// keeps it, and both have their points reformatted.
TEST(TrnDxf, ReplacingFollowsTheChoiceByArea) {
  const Lines in = {"  0", "TEXT", "  8", "0", " 10", "1", " 20", "1", "  1", "old",
                    "  0", "TEXT", "  8", "0", " 10", "50", " 20", "50", "  1", "old"};
  ConversionOptions options = replacing({{"old", "new"}});
  options.choice.set_area(TextArea{0, 0, 10, 10, ""});
  auto result = convert(lf(kHead + in + kTail), TrnParam{}, options);
  ASSERT_TRUE(result.status.ok()) << result.status.message();
  EXPECT_EQ(result.output, crlf(kHead +
                                Lines{"  0", "TEXT", "  8", "0", " 10", " 1 ", " 20", " 1 ", "  1", "new", "  0",
                                      "TEXT", "  8", "0", " 10", " 50 ", " 20", " 50 ", "  1", "old"} +
                                kTail));
  EXPECT_EQ(result.counts.content_changed, 1u);
}

TEST(TrnDxf, ACharacterTheCodePageLacksRefusesTheConversion) {
  // The replacement holds a character the code page ANSI_932 cannot write.
  ConversionOptions options = replacing({{"a", "\xed\x95\x9c"}});  // 한 into Shift-JIS
  options.encoding = "ANSI_932";
  auto result = convert(lf(kHead + Lines{"  0", "MTEXT", "  8", "0", "  3", "xx", "  1", "ab"} + kTail), TrnParam{},
                        options);
  EXPECT_EQ(result.status.message(),
            "test.dxf の 10 行目: 置換後の文字列「xx\xed\x95\x9c" "b」の「\xed\x95\x9c」（U+D55C）は、図面の文字コードでは書けません。");
}

// The names are read without case and with blanks, duplicates are merged, and the types are
// written back in the order TEXT, MTEXT, ATTRIB. An empty name from "" or a trailing comma fails
// like an unknown one, and a failed parse leaves `types` as it was.
TEST(EntityTypes, ParseAndWrite) {
  const struct {
    const char* list;
    bool ok;
    const char* read;  // entity_types_text() of what was read, or the bad name
  } cases[] = {
      {"TEXT", true, "TEXT"},
      {"ATTRIB,TEXT,MTEXT", true, "TEXT,MTEXT,ATTRIB"},
      {" mtext , Attrib,MTEXT", true, "MTEXT,ATTRIB"},
      {"TEXT,ATTDEF", false, "ATTDEF"},
      {"", false, ""},
      {"TEXT,", false, ""},
      {"TEXTS", false, "TEXTS"},
  };
  for (const auto& c : cases) {
    EntityTypes types;
    const Status parsed = parse_entity_types(c.list, &types);
    ASSERT_EQ(parsed.ok(), c.ok) << c.list;
    EXPECT_EQ(c.ok ? entity_types_text(types) : parsed.message(), c.ok ? c.read : msg_unknown_entity_type(c.read)) << c.list;
    if (!c.ok) {
      EXPECT_EQ(types, EntityTypes()) << "left as it was";
    }
  }
}

// On files: what reaches the disk.
class TrnDxfFiles : public ::testing::Test {
 protected:
  // Each test gets a fresh folder, so files() sees only what that test wrote.
  void SetUp() override { folder_ = testing::fresh_folder(); }
  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  static void write(const std::string& file, const std::string& bytes) { testing::write_file(file, bytes); }
  static std::string read(const std::string& file) { return testing::read_file(file); }
  std::vector<std::string> files() const { return testing::names_in(folder_); }
  std::string folder_;
};

// Japanese folder and file names, as the users' drawings have them (opened
// by their wide-character names on Windows).
TEST_F(TrnDxfFiles, ConvertsIntoANewFileAndLeavesTheInputAlone) {
  // u8path makes the UTF-8 folder name into a path the platform can open.
  const std::string folder = path("図面フォルダ");
  std::filesystem::create_directory(std::filesystem::u8path(folder));
  std::string input = lf(kHead + kWallText + kTail);
  write(folder + "/入力図面.dxf", input);
  TrnParam p = wall_request();
  p.Input = folder + "/入力図面.dxf";
  p.Oname = folder + "/出力図面.dxf";
  ConversionCounts counts;
  Status status = trn_Dxf(p, testing::fixed_clock_options(), &counts);
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(read(p.Input), input);
  // The file gets exactly the bytes convert() gives for the same input. The folder then holds the
  // two drawings and nothing else.
  EXPECT_EQ(read(p.Oname), convert(input, p).output);
  EXPECT_EQ(counts.text_changed, 1u);
  EXPECT_EQ(testing::names_in(folder), (std::vector<std::string>{"入力図面.dxf", "出力図面.dxf"}));
}

TEST_F(TrnDxfFiles, AFailedConversionLeavesAnExistingOutputAsItWas) {
  // The input ends inside a pair, so the conversion fails.
  write(path("in.dxf"), lf(kHead + std::vector<std::string>{"  0", "TEXT", "  8"}));
  write(path("out.dxf"), "precious");
  TrnParam p;
  p.Input = path("in.dxf");
  p.Oname = path("out.dxf");
  EXPECT_FALSE(trn_Dxf(p, testing::fixed_clock_options()).ok());
  EXPECT_EQ(read(path("out.dxf")), "precious");
  // The failure leaves no extra file in the folder.
  EXPECT_EQ(files(), (std::vector<std::string>{"in.dxf", "out.dxf"}));
}

TEST_F(TrnDxfFiles, TheSameFileUnderTwoNamesIsRefused) {
  std::string input = lf(kHead + kWallText + kTail);
  write(path("in.dxf"), input);
  TrnParam p;
  p.Input = path("in.dxf");
  // "./in.dxf" names the input under a second spelling; it must be refused and the input kept byte
  // for byte.
  p.Oname = folder_ + "/./in.dxf";
  Status status = trn_Dxf(p, testing::fixed_clock_options());
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(read(path("in.dxf")), input);
}

TEST_F(TrnDxfFiles, MissingInputAndUnwritableOutputNameTheFile) {
  TrnParam p;
  p.Input = path("missing.dxf");
  p.Oname = path("out.dxf");
  Status status = trn_Dxf(p, testing::fixed_clock_options());
  // A missing input is reported with its path.
  EXPECT_NE(status.message().find(testing::missing_file_message(kMsgCannotOpenInput, path("missing.dxf"))), std::string::npos) << status.message();
  write(path("in.dxf"), lf(kHead + kTail));
  p.Input = path("in.dxf");
  p.Oname = path("no/such/folder/out.dxf");
  status = trn_Dxf(p, testing::fixed_clock_options());
  // An output in a folder that does not exist is reported with its name.
  EXPECT_NE(status.message().find(std::string(kMsgCannotCreateOutput) + ": " + p.Oname), std::string::npos) << status.message();
  // An output name that is a folder fails too.
  p.Oname = folder_;
  EXPECT_FALSE(trn_Dxf(p, testing::fixed_clock_options()).ok());
}

}  // namespace
}  // namespace dumol
