/*
 * Tests parse_batch_options and its helpers. The cases cover defaults that match the window's,
 * every option in both the "--name value" and the "--name=value" forms, the text choice,
 * replacements in order, the exact message for a pattern that does not compile, and a table of bad
 * usages. Each bad usage must fail with a non-empty message. The regex tests skip when the parse
 * reports kMsgNoRegexLibrary in its message.
 */
#include "batch/batch_options.h"

#include <gtest/gtest.h>

#include "dxf/test_util.h"

namespace dumol {
namespace {

TEST(BatchOptions, DefaultsAreTheWindowsInitialValues) {
  BatchOptions options;
  Status parsed = parse_batch_options({"in.dxf", "out.dxf"}, &options);
  ASSERT_TRUE(parsed.ok()) << parsed.message();
  EnteredRequest r = batch_request(options, options.files[0], options.files[1]);
  EXPECT_EQ(r.input, "in.dxf");
  EXPECT_EQ(r.output, "out.dxf");
  EXPECT_EQ(r.layer, "");
  EXPECT_EQ(r.move_x, "0");
  EXPECT_EQ(r.move_y, "0");
  EXPECT_EQ(r.height, "1");
  EXPECT_FALSE(r.fixed_size);
  EXPECT_FALSE(options.backup);
  EXPECT_EQ(options.entity_types, EntityTypes());
}

TEST(BatchOptions, ReadsEveryOption) {
  BatchOptions options;
  // The bare "--" makes "--b.dxf" a file. --output-dir selects the folder mode. The lower-case
  // "attrib" is accepted, and the types print in a fixed order, "TEXT,ATTRIB", whatever order they
  // were given in.
  Status parsed = parse_batch_options({"--layer", "壁", "--move-x=-5", "--move-y", "2.5", "--height", "3", "--fixed-size",
                                       "--encoding", "ANSI_1252", "--output-dir", "out", "--entity-types=attrib,TEXT",
                                       "--backup", "a.dxf", "--", "--b.dxf"},
                                      &options);
  ASSERT_TRUE(parsed.ok()) << parsed.message();
  EXPECT_EQ(options.mode, BatchOptions::Mode::kConvertToFolder);
  EXPECT_EQ(options.layer, "壁");
  EXPECT_EQ(options.move_x, "-5");
  EXPECT_EQ(options.move_y, "2.5");
  EXPECT_EQ(options.height, "3");
  EXPECT_TRUE(options.fixed_size);
  EXPECT_TRUE(options.backup);
  EXPECT_EQ(options.encoding, "ANSI_1252");
  EXPECT_EQ(entity_types_text(options.entity_types), "TEXT,ATTRIB");
  EXPECT_EQ(options.files, (std::vector<std::string>{"a.dxf", "--b.dxf"}));
  // The input's folder is dropped, and a folder ending in '/' gets no second one.
  EXPECT_EQ(output_in_folder("out", "dir/a.dxf"), "out/a.dxf");
  EXPECT_EQ(output_in_folder("out/", "a.dxf"), "out/a.dxf");
  EXPECT_EQ(output_in_folder("出力", "図面/壁.dxf"), "出力/壁.dxf");
  // A Windows name: on Windows a backslash separates folders too.
  EXPECT_EQ(file_name_of("C:\\図面\\壁.dxf"), testing::kOnWindows ? "壁.dxf" : "C:\\図面\\壁.dxf");

  BatchOptions preview;
  // --preview needs exactly one input and takes precedence over a conversion.
  parsed = parse_batch_options({"--preview", "p.svg", "--move-x", "1", "a.dxf"}, &preview);
  ASSERT_TRUE(parsed.ok()) << parsed.message();
  EXPECT_EQ(preview.mode, BatchOptions::Mode::kPreview);
  EXPECT_EQ(preview.preview, "p.svg");
  EXPECT_EQ(preview.files, (std::vector<std::string>{"a.dxf"}));
}

TEST(BatchOptions, ReadsTheChoiceOfText) {
  BatchOptions options;
  // The corners come in any order, with exponents allowed: "10,20.5,-1e1,0" gives the rectangle
  // from (-10, 0) to (10, 20.5). "1f" is a hexadecimal handle, 0x1F, and "#3" is a place, 3.
  Status parsed = parse_batch_options({"--area", "10,20.5,-1e1,0", "--layout=Layout1", "--handles", "1f,#3", "a", "b"},
                                      &options);
  ASSERT_TRUE(parsed.ok()) << parsed.message();
  ASSERT_TRUE(options.choice.has_area());
  EXPECT_EQ(options.choice.area(), make_area(-10, 0, 10, 20.5, "Layout1"));
  EXPECT_EQ(options.choice.handles(), std::vector<std::uint64_t>{0x1F});
  EXPECT_EQ(options.choice.places(), std::vector<std::size_t>{3});
  BatchOptions none;
  // Without --area or --handles, the choice stays empty.
  ASSERT_TRUE(parse_batch_options({"a", "b"}, &none).ok());
  EXPECT_TRUE(none.choice.empty());
}

TEST(BatchOptions, ReplacementsInTheOrderGiven) {
  BatchOptions options;
  // The third replacement's find text looks like an option and its replacement is empty; both are
  // taken verbatim. The "a" between options stays a file.
  Status parsed = parse_batch_options(
      {"--replace", "P-001", "P-002", "a", "--replace-regex", "(\\d+)", "<$1>", "--replace", "--x", "", "b"}, &options);
  if (parsed.message().find(kMsgNoRegexLibrary) != std::string::npos) GTEST_SKIP() << parsed.message();
  ASSERT_TRUE(parsed.ok()) << parsed.message();
  EXPECT_EQ(options.files, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(options.replacements.size(), 3u);
  const TextReplacement& regex = options.replacements[1];
  EXPECT_EQ(options.replacements[0].find + options.replacements[0].replacement, "P-001P-002");
  EXPECT_TRUE(regex.regex && regex.find == "(\\d+)" && regex.replacement == "<$1>");
  EXPECT_TRUE(!options.replacements[2].regex && options.replacements[2].find == "--x");
}

TEST(BatchOptions, APatternThatDoesNotCompileIsBadUsageWithIcusReason) {
  BatchOptions options;
  Status parsed = parse_batch_options({"--replace-regex", "(a", "b", "in.dxf", "out.dxf"}, &options);
  if (parsed.message().find(kMsgNoRegexLibrary) != std::string::npos) GTEST_SKIP() << parsed.message();
  // The whole message is compared, with its prefix, the pattern and the library's reason.
  EXPECT_EQ(parsed.message(), "--replace-regex: 正規表現「(a」を解釈できません（U_REGEX_MISMATCHED_PAREN、3 文字目）。");
}

TEST(BatchOptions, BadUsageIsRefused) {
  // The cases cover wrong file counts for each mode, a missing value, flags given a value, an
  // unknown type (ATTDEF), empty values, an area of three numbers, a trailing comma, a full-width
  // comma, an empty handle between commas, a layout without an area or with an empty name, and
  // replacements short of their two values.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"one.dxf"}, {"a", "b", "c"}, {"--layer"}, {"--bogus", "a", "b"}, {"--list-layers"},
      {"--list-layers", "a", "b"}, {"--output-dir", "d"}, {"--fixed-size=yes", "a", "b"}, {"--backup=yes", "a", "b"},
      {"--entity-types", "TEXT,ATTDEF", "a", "b"}, {"--entity-types=", "a", "b"},
      {"--preview", "p.svg"}, {"--preview", "p.svg", "a", "b"},
      {"--area=", "a", "b"}, {"--area", "1,2,3", "a", "b"}, {"--area", "1,2,3,4,", "a", "b"},
      {"--area", "1，2,3,4", "a", "b"}, {"--handles=", "a", "b"}, {"--handles", "1A,,2B", "a", "b"},
      {"--layout", "L", "a", "b"}, {"--area", "0,0,1,1", "--layout=", "a", "b"},
      {"--replace", "old", "a", "b"}, {"--replace=old", "new", "a", "b"}, {"a", "b", "--replace-regex", "x"},
  };
  for (const auto& args : cases) {
    BatchOptions options;
    const Status parsed = parse_batch_options(args, &options);
    EXPECT_FALSE(parsed.ok()) << ::testing::PrintToString(args);
    EXPECT_FALSE(parsed.message().empty());
  }
}

}  // namespace
}  // namespace dumol
