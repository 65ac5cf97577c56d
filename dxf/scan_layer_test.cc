/*
 * Tests of the scan that lists the names of a drawing's layer-table entries. Most tests feed bytes
 * through an in-memory reader to scan_lines(); others write a file and read it through
 * scan_Layer(). A built LAYER table checks the order, duplicates, and the lines taken for an
 * entry. Further tests cover failures and their messages, and the bytes that may follow the
 * drawing's end. Random drawings check that skipping ahead behind "ENTITIES" finds what a
 * line-by-line read finds, whatever the buffer size. A last test checks that names are decoded
 * from the code page.
 */
#include "dxf/scan_layer.h"
#include "dxf/header_code_page.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "dxf/messages.h"
#include "dxf/test_util.h"

namespace dumol {
namespace {

struct Scanned {
  Status status;
  std::vector<std::string> names;
};

// Each call gets a fresh HeaderCodePage, so no code page carries over from one scan to the next;
// the reader names its input "test.dxf", which the failure tests look for in messages.
Scanned scan(const std::string& bytes) {
  auto in = testing::memory_reader(bytes);
  Scanned result;
  HeaderCodePage header;
  result.status = scan_lines(*in, &result.names, &header);
  return result;
}

std::string table(const std::vector<std::string>& names) {
  // The table's own "  2" / "LAYER" pair names the table, not a layer, so it must not show up
  // among the names.
  std::vector<std::string> lines = {"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER", " 70", "3"};
  for (const std::string& name : names) {
    // One entry per name: the pair "  0" / "LAYER", a handle, the subclass marker, then the name
    // as the value of group 2.
    for (const std::string& line : {std::string("  0"), std::string("LAYER"), std::string("  5"), std::string("2"),
                                    std::string("100"), std::string("AcDbLayerTableRecord"), std::string("  2"), name,
                                    std::string(" 70"), std::string("0")}) {
      lines.push_back(line);
    }
  }
  // The file ends in the pair "  0" / "EOF", which the test of trailing lines relies on when it
  // cuts the drawing there.
  for (const char* line : {"  0", "ENDTAB", "  0", "ENDSEC", "  0", "EOF"}) lines.push_back(line);
  return testing::crlf(lines);
}

TEST(ScanLayer, NamesInFileOrderWithDuplicatesAndNotTheTablesOwnName) {
  // "0" is itself a layer name here, so a value line reading "0" must still be reported as a name.
  Scanned result = scan(table({"0", "WALL", "TEXT-A", "WALL"}));
  ASSERT_TRUE(result.status.ok()) << result.status.message();
  EXPECT_EQ(result.names, (std::vector<std::string>{"0", "WALL", "TEXT-A", "WALL"}));
}

TEST(ScanLayer, FileWithoutLayerTableGivesNoNames) {
  Scanned result = scan(testing::crlf({"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"}));
  ASSERT_TRUE(result.status.ok());
  EXPECT_TRUE(result.names.empty());
}

TEST(ScanLayer, LinesAreComparedWholeAndThreeWide) {
  // A text value "  0" followed by "LAYER" is taken for an entry; bare codes are not.
  Scanned result = scan(testing::crlf({"  1", "  0", "LAYER", "  2", "NOTE", "0", "LAYER", "2", "BARE", "  0", "EOF"}));
  // "NOTE" is found because "  0" / "LAYER" / "  2" match line for line. The later "0" and "2" are
  // not three wide, so "BARE" is never taken.
  ASSERT_TRUE(result.status.ok());
  EXPECT_EQ(result.names, (std::vector<std::string>{"NOTE"}));
}

TEST(ScanLayer, LineFeedFilesAreReadLineByLine) {
  std::string bytes = table({"A", "B"});
  std::string lf;
  for (char c : bytes) {
    // Dropping every CR turns each CR LF into a lone LF.
    if (c != '\r') lf += c;
  }
  EXPECT_EQ(scan(lf).names, (std::vector<std::string>{"A", "B"}));
}

TEST(ScanLayer, FailuresNameTheFileAndLeaveTheListAlone) {
  const struct {
    const char* name;
    std::string bytes;
    std::string message_part;
  } cases[] = {
      {"empty", "", kMsgEmptyFile},
      {"after 0", "  0", kMsgLayerCutOff},
      {"after LAYER", "  0\r\nLAYER", kMsgLayerCutOff},
      {"before name code", "  0\r\nLAYER\r\n  5\r\n1F", kMsgLayerCutOff},
      {"after name code", "  0\r\nLAYER\r\n  2", msg_ended_after_line("test.dxf", 3, kMsgLayerCutOff)},
      {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), msg_binary_drawing("test.dxf")},
  };
  for (const auto& c : cases) {
    Scanned result = scan(c.bytes);
    ASSERT_FALSE(result.status.ok()) << c.name;
    EXPECT_NE(result.status.message().find(c.message_part), std::string::npos) << c.name << ": " << result.status.message();
    EXPECT_NE(result.status.message().find("test.dxf"), std::string::npos) << c.name;
  }
  // A file that cannot be opened must fail without touching the list it was given.
  std::vector<std::string> names = {"kept"};
  EXPECT_FALSE(scan_Layer("/nonexistent/x.dxf", &names).ok());
  EXPECT_EQ(names, (std::vector<std::string>{"kept"}));
}

TEST(ScanLayer, LinesAfterTheEndOfTheDrawingDoNotDisturbIt) {
  // Old files carry a line holding 0x1A after the pair 0 / EOF, with or
  // without a line end, some blank or stray lines.
  const std::string layers = table({"A", "B"});
  const std::string eof = "  0\r\nEOF\r\n";
  // This checks that the table really ends in the EOF pair, so the insert below lands just before
  // it.
  ASSERT_EQ(layers.substr(layers.size() - eof.size()), eof);
  std::string with_entities = layers;
  with_entities.insert(layers.size() - eof.size(), "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n");
  for (const std::string& drawing : {layers, with_entities}) {
    // Each tail is tried on both drawings, with and without an ENTITIES section before the end.
    for (const char* tail : {"\x1a\r\n", "\x1a", "\r\n", "stray text\r\n\r\n"}) {
      Scanned result = scan(drawing + tail);
      ASSERT_TRUE(result.status.ok()) << result.status.message();
      EXPECT_EQ(result.names, (std::vector<std::string>{"A", "B"})) << ::testing::PrintToString(tail);
    }
  }
}

// The scan of `bytes` with the reader's buffer starting at `buffer_size`.
Scanned scan_with_buffer(const std::string& bytes, std::size_t buffer_size) {
  // A small buffer makes lines and line ends fall across refills of the reader.
  LineReader in(std::make_unique<MemorySource>(bytes), "test.dxf", buffer_size);
  Scanned result;
  HeaderCodePage header;
  result.status = scan_lines(in, &result.names, &header);
  return result;
}

TEST(ScanLayer, BehindEntitiesItSkipsAheadButFindsWhatLineByLineFinds) {
  // Behind "ENTITIES" the scan jumps from one "LAYER" to the next. Random
  // drawings of the lines that matter, cut off anywhere, must give the
  // same names and failures as when "ENTITIES" is spelt otherwise and
  // every line is read one by one.
  const std::vector<std::string> pieces = {"  0", "  0", "  0", "LAYER", "LAYER", "  2", "  2", "NAME",
                                           "x",   "0",   "LAYERS", " LAYER", "  5", "2"};
  // A fixed seed makes a failing drawing come back on every run.
  std::mt19937 random(20261213);
  for (int drawing = 0; drawing < 2000; ++drawing) {
    std::vector<std::string> lines = {"  0", "SECTION", "  2", "ENTITIES"};
    std::size_t count = random() % 60;
    // Every seventh piece gets its index appended, giving near misses: piece 0 "  0" becomes "
    // 00", and "LAYER" at i = 14 becomes "LAYER14".
    for (std::size_t i = 0; i < count; ++i) lines.push_back(pieces[random() % pieces.size()] + (i % 7 == 0 ? std::to_string(i) : ""));
    const char* line_end = random() % 4 == 0 ? "\n" : "\r\n";
    std::string bytes;
    for (const std::string& line : lines) bytes += line + line_end;
    std::string by_line = bytes;
    // "ENTITIEZ" has the same 8 bytes, so the skip ahead is off while every offset, and any later
    // cut, stays the same.
    by_line.replace(by_line.find("ENTITIES"), 8, "ENTITIEZ");
    if (random() % 3 == 0) {
      // Up to 7 bytes are cut from both, so a drawing may end inside a line or between CR and LF.
      std::size_t cut = random() % 8;
      bytes.resize(bytes.size() - cut);
      by_line.resize(by_line.size() - cut);
    }
    Scanned expected = scan_with_buffer(by_line, LineReader::kDefaultBufferSize);
    // Sizes run from a single byte to 1 << 20 (1048576), so the skip is tried across many refills
    // and within one.
    for (std::size_t buffer_size : {1, 3, 8, 64, 1 << 20}) {
      Scanned result = scan_with_buffer(bytes, buffer_size);
      ASSERT_EQ(result.status.message(), expected.status.message()) << ::testing::PrintToString(bytes);
      ASSERT_EQ(result.names, expected.names) << ::testing::PrintToString(bytes);
    }
  }
}

TEST(ScanLayer, NamesAreDecodedFromTheDrawingsCodePage) {
  std::string file = ::testing::TempDir() + "scan_layer_sjis.dxf";
  // The header's $DWGCODEPAGE is what the scan decodes the names from when no code page is given;
  // "A\\U+00C4" also checks that the escape is turned into its character.
  std::string header = testing::crlf({"  0", "SECTION", "  2", "HEADER", "  9", "$DWGCODEPAGE", "  3", "ANSI_932", "  0", "ENDSEC"});
  std::ofstream(file, std::ios::binary) << header << table({"\x95\xc7", "\xb6\xc5", "A\\U+00C4"});
  std::vector<std::string> names;
  ASSERT_TRUE(scan_Layer(file, &names).ok());
  EXPECT_EQ(names, (std::vector<std::string>{"壁", "ｶﾅ", "AÄ"}));
  // A code page passed to scan_Layer is used over the header's, so the same bytes give a different
  // first name.
  ASSERT_TRUE(scan_Layer(file, &names, "ANSI_1252").ok());
  EXPECT_EQ(names[0], "\u2022\u00c7");  // the same bytes read as windows-1252
}

}  // namespace
}  // namespace dumol
