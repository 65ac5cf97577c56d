#include "batch/batch_options.h"

#include <gtest/gtest.h>

#include "dxf/test_util.h"

namespace dumol {
namespace {

TEST(BatchOptions, DefaultsAreTheWindowsInitialValues) {
  BatchOptions options;
  std::string error;
  ASSERT_TRUE(parse_batch_options({"in.dxf", "out.dxf"}, &options, &error)) << error;
  TrnRequest r = batch_request(options, options.files[0], options.files[1]);
  EXPECT_EQ(r.Input, "in.dxf");
  EXPECT_EQ(r.Oname, "out.dxf");
  EXPECT_EQ(r.Layer, "");
  EXPECT_EQ(r.MoveX, "0");
  EXPECT_EQ(r.MoveY, "0");
  EXPECT_EQ(r.StrH, "1");
  EXPECT_FALSE(r.FixSize);
  EXPECT_EQ(options.entity_types, EntityTypes());
}

TEST(BatchOptions, ReadsEveryOption) {
  BatchOptions options;
  std::string error;
  ASSERT_TRUE(parse_batch_options({"--layer", "壁", "--move-x=-5", "--move-y", "2.5", "--height", "3", "--fixed-size",
                                   "--encoding", "ANSI_1252", "--output-dir", "out", "--entity-types=attrib,TEXT", "a.dxf", "--",
                                   "--b.dxf"},
                                  &options, &error))
      << error;
  EXPECT_EQ(options.mode, BatchOptions::Mode::kConvertToFolder);
  EXPECT_EQ(options.layer, "壁");
  EXPECT_EQ(options.move_x, "-5");
  EXPECT_EQ(options.move_y, "2.5");
  EXPECT_EQ(options.height, "3");
  EXPECT_TRUE(options.fixed_size);
  EXPECT_EQ(options.encoding, "ANSI_1252");
  EXPECT_EQ(entity_types_text(options.entity_types), "TEXT,ATTRIB");
  EXPECT_EQ(options.files, (std::vector<std::string>{"a.dxf", "--b.dxf"}));
  EXPECT_EQ(output_in_folder("out", "dir/a.dxf"), "out/a.dxf");
  EXPECT_EQ(output_in_folder("out/", "a.dxf"), "out/a.dxf");
  EXPECT_EQ(output_in_folder("出力", "図面/壁.dxf"), "出力/壁.dxf");
  // A Windows name: on Windows a backslash separates folders too.
  EXPECT_EQ(file_name_of("C:\\図面\\壁.dxf"), testing::kOnWindows ? "壁.dxf" : "C:\\図面\\壁.dxf");

  BatchOptions preview;
  ASSERT_TRUE(parse_batch_options({"--preview", "p.svg", "--move-x", "1", "a.dxf"}, &preview, &error)) << error;
  EXPECT_EQ(preview.mode, BatchOptions::Mode::kPreview);
  EXPECT_EQ(preview.preview, "p.svg");
  EXPECT_EQ(preview.files, (std::vector<std::string>{"a.dxf"}));
}

TEST(BatchOptions, BadUsageIsRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"one.dxf"}, {"a", "b", "c"}, {"--layer"}, {"--bogus", "a", "b"}, {"--list-layers"},
      {"--list-layers", "a", "b"}, {"--output-dir", "d"}, {"--fixed-size=yes", "a", "b"},
      {"--entity-types", "TEXT,ATTDEF", "a", "b"}, {"--entity-types=", "a", "b"},
      {"--preview", "p.svg"}, {"--preview", "p.svg", "a", "b"},
  };
  for (const auto& args : cases) {
    BatchOptions options;
    std::string error;
    EXPECT_FALSE(parse_batch_options(args, &options, &error)) << ::testing::PrintToString(args);
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace dumol
