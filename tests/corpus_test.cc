// Whole drawings written by other programs: every one converts, its layers
// are listed, and the output differs from the input only where a TEXT
// entity's coordinates or height were rewritten or a stamp was added.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "dxf/dxf_format.h"
#include "dxf/numeric_text.h"
#include "dxf/scan_layer.h"
#include "dxf/test_util.h"
#include "dxf/trn_dxf.h"

namespace dumol {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines_of(const std::string& bytes) {
  auto reader = testing::memory_reader(bytes);
  std::vector<std::string> lines;
  std::string_view line;
  while (!reader->at_end() && reader->read_line(&line).ok()) lines.emplace_back(line);
  return lines;
}

// TEXT entities each file holds after "ENTITIES", where known.
const std::map<std::string, std::size_t> kTextCounts = {
    {"acadsharp_sample_AC1009_ascii.dxf", 29}, {"acadsharp_sample_AC1032_ascii.dxf", 29},
    {"ezdxf_Leica_Disto_S910.dxf", 11},        {"ezdxf_text_R2018_crlf.dxf", 62},
    {"ezdxf_images_R2000_crlf.dxf", 93},       {"ezdxf_recover01_no_header.dxf", 63},
    {"cn_acad2004_ansi936_groove.dxf", 0},     {"ezdxf_Minimal_DXF_AC1009.dxf", 0},
};

class Corpus : public ::testing::TestWithParam<std::string> {};

TEST_P(Corpus, ConvertsChangingOnlyTextCoordinatesAndHeights) {
  const fs::path input = GetParam();
  // A folder of this run's own: another run of the tests at the same time
  // (two builds, or Linux and wine sharing a machine) never writes there.
  const std::string output = testing::fresh_folder() + "/" + input.filename().string();
  TrnParam p;
  p.Input = input.string();
  p.Oname = output;
  p.MoveX = 1.5;
  p.MoveY = -2;
  p.StrH = 2;
  ConversionCounts counts;
  Status status = trn_Dxf(p, testing::fixed_clock_options(), &counts);
  ASSERT_TRUE(status.ok()) << status.message();
  if (auto known = kTextCounts.find(input.filename().string()); known != kTextCounts.end()) {
    EXPECT_EQ(counts.text_total, known->second);
  }

  const std::string out_bytes = testing::read_file(output);
  std::size_t crlf = 0, ends = 0;
  for (std::size_t i = 0; i < out_bytes.size(); ++i) {
    if (out_bytes[i] == '\r' || out_bytes[i] == '\n') ++ends;
    if (out_bytes.compare(i, 2, "\r\n") == 0) ++crlf, ++i;
  }
  EXPECT_EQ(crlf, ends) << "every output line ends in CR LF, and only there";

  std::vector<std::string> in = lines_of(testing::read_file(input.string()));
  std::vector<std::string> out = lines_of(out_bytes);
  std::size_t stamps = 0, rewritten = 0, o = 0;
  for (std::size_t i = 0; i < in.size(); ++i, ++o) {
    ASSERT_LT(o, out.size());
    if (out[o] == "999" && out[o + 1] == stamp_Text(testing::kClockText) && in[i] != "999") {
      o += 2;
      ++stamps;
    }
    if (in[i] == out[o]) continue;
    // A differing line is the value of X, Y, alignment or height, and holds the
    // same number or the moved one.
    ASSERT_GT(i, 0u);
    int code = group_code(in[i - 1]);
    ASSERT_TRUE(code == 10 || code == 20 || code == 11 || code == 21 || code == 40)
        << "line " << i + 1 << ": " << in[i] << " became " << out[o];
    double before = val_Of(in[i]), after = val_Of(out[o]);
    double moved = code == 40 ? before * 2 : before + (code == 10 || code == 11 ? 1.5 : -2);
    EXPECT_TRUE(std::fabs(after - before) <= 1e-9 * std::fabs(before) + 1e-12 ||
                std::fabs(after - moved) <= 1e-9 * std::fabs(moved) + 1e-12)
        << "line " << i + 1 << ": " << in[i] << " became " << out[o];
    ++rewritten;
  }
  EXPECT_EQ(o, out.size());
  EXPECT_LE(stamps, counts.text_changed);
  if (counts.text_total > 0) {
    EXPECT_GT(rewritten, 0u);
  }

  std::vector<std::string> layers;
  status = scan_Layer(input.string(), &layers);
  EXPECT_TRUE(status.ok()) << status.message();
  fs::remove(output);
}

std::vector<std::string> corpus_files() {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(DUMOL_CORPUS_DIR, error)) {
    if (entry.path().extension() == ".dxf") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = fs::path(info.param).stem().string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(RealFiles, Corpus, ::testing::ValuesIn(corpus_files()), test_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Corpus);

TEST(CorpusFolder, PresentOrSkipped) {
  if (corpus_files().empty()) GTEST_SKIP() << "no real files at " << DUMOL_CORPUS_DIR;
}

TEST(Sample, ShippedDrawingListsItsLayersAndConvertsWall) {
  const std::string sample = std::string(DUMOL_TEST_DATA_DIR) + "/sample.dxf";
  std::vector<std::string> layers;
  ASSERT_TRUE(scan_Layer(sample, &layers).ok());
  EXPECT_EQ(layers, (std::vector<std::string>{"0", "WALL", "文字"}));
  TrnParam p;
  p.Input = sample;
  p.Oname = testing::fresh_folder() + "/sample_out.dxf";
  p.Layer = "文字";
  ConversionCounts counts;
  ASSERT_TRUE(trn_Dxf(p, testing::fixed_clock_options(), &counts).ok());
  EXPECT_EQ(counts.text_total, 3u);
  EXPECT_EQ(counts.text_changed, 1u);
  p.Layer = "wall";
  ASSERT_TRUE(trn_Dxf(p, testing::fixed_clock_options(), &counts).ok());
  EXPECT_EQ(counts.text_changed, 2u);
}

}  // namespace
}  // namespace dumol
