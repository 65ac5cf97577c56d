// Whole drawings written by other programs: every one converts, its layers
// are listed, and the output differs from the input exactly where the
// request changes a TEXT entity: its coordinates and height rewritten, a
// stamp added.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/scan_layer.h"
#include "dxf/test_util.h"
#include "dxf/trn_dxf.h"
#include "fuzz/fuzz_util.h"

namespace dumol {
namespace {

namespace fs = std::filesystem;

// The drawings are read here by a reading of their own that shares nothing
// with the library's: lines (split as fuzz::split_lines() does), group codes
// and numbers (in the C locale's form, whatever the locale of the process)
// as the format defines them.
using Lines = std::vector<std::string_view>;

std::string_view without_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The group code of a code line, digits with blanks around them, or -1.
int code_of(std::string_view line) {
  std::string_view digits = without_blanks(line);
  if (digits.empty() || digits.size() > 4) return -1;
  int code = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    code = code * 10 + (c - '0');
  }
  return code;
}

// The number a value line holds, with blanks around it, or nothing.
std::optional<double> number_of(std::string_view line) {
  std::istringstream text{std::string(without_blanks(line))};
  text.imbue(std::locale::classic());
  double value = 0;
  if (!(text >> value) || text.peek() != std::char_traits<char>::eof()) return std::nullopt;
  return value;
}

// Whether two numbers are the same but for the rounding of the output's
// numbers to 15 significant digits.
bool same_number(double a, double b) { return std::fabs(a - b) <= 1e-14 * std::fabs(b); }

std::string swapped_case(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

std::string in_capitals(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Whether a TEXT on the layer of value line `layer_line` is changed. The
// requests here choose layers by names of printable ASCII, which are equal
// in capitals; a name that is not ASCII never reads as one that is.
bool on_chosen_layer(std::string_view layer_line, const TrnParam& request) {
  return request.Layer.empty() || in_capitals(std::string(layer_line)) == in_capitals(request.Layer);
}

// The index of the line "ENTITIES" that opens the entity section (the value
// of a pair of group code 2 right after the pair 0 / SECTION), or the number
// of lines when there is none.
std::size_t entities_line(const Lines& lines) {
  for (std::size_t i = 3; i < lines.size(); ++i) {
    if (lines[i] == "ENTITIES" && code_of(lines[i - 1]) == 2 && lines[i - 2] == "SECTION" && code_of(lines[i - 3]) == 0) {
      return i;
    }
  }
  return lines.size();
}

// The output of a conversion, read alongside its input: each take_*() takes
// the next output line if it is what input line `line` (counted from 0) asks
// for, or notes what is wrong and returns false.
class OutputReading {
 public:
  explicit OutputReading(const Lines& out) : out_(out) {}

  bool take(std::string_view expected, std::size_t line) {
    if (!next(line)) return false;
    return out_[at_] == expected ? (++at_, true) : wrong(line, "\"" + std::string(expected) + "\"");
  }

  // A number that reads as `expected`.
  bool take_number(double expected, std::size_t line) {
    if (!next(line)) return false;
    std::optional<double> value = number_of(out_[at_]);
    if (value && same_number(*value, expected)) return ++at_, true;
    char number[32];
    std::snprintf(number, sizeof number, "%.15g", expected);
    return wrong(line, std::string("the number ") + number);
  }

  // The input's line `text` as it is, or written anew as the same number.
  bool take_same(std::string_view text, std::size_t line) {
    if (next(line) && out_[at_] == text) return ++at_, true;
    std::optional<double> value = number_of(text);
    return value ? take_number(*value, line) : take(text, line);
  }

  bool at_end() const { return at_ == out_.size(); }
  const std::string& problem() const { return problem_; }

 private:
  bool next(std::size_t line) {
    if (at_ < out_.size()) return true;
    problem_ = "input line " + std::to_string(line + 1) + ": the output has ended";
    return false;
  }
  bool wrong(std::size_t line, const std::string& expected) {
    problem_ = "input line " + std::to_string(line + 1) + ": output line " + std::to_string(at_ + 1) + " is \"" +
               std::string(out_[at_]) + "\", not " + expected;
    return false;
  }

  const Lines& out_;
  std::size_t at_ = 0;
  std::string problem_;
};

// TEXT entities after "ENTITIES", and those of them on the chosen layer.
struct TextCount {
  std::size_t total = 0;
  std::size_t changed = 0;
};

// Takes the output of the TEXT entity of the pairs in[from, to): of a
// changed one, the insertion point 10/20 and the alignment point 11/21
// moved, the height 40 set or multiplied and followed by the pair 999 /
// stamp; of another layer's, the insertion point and height written anew
// as the same numbers (the program always did so); every other line as it
// is.
bool take_text(const Lines& in, std::size_t from, std::size_t to, bool changed, const TrnParam& request,
               OutputReading* out) {
  for (std::size_t i = from; i + 1 < to; i += 2) {
    if (!out->take(in[i], i)) return false;
    const int code = code_of(in[i]);
    const std::size_t v = i + 1;
    const std::optional<double> before = number_of(in[v]);
    bool taken = false;
    if (changed && (code == 10 || code == 11)) {
      taken = before && out->take_number(*before + request.MoveX, v);
    } else if (changed && (code == 20 || code == 21)) {
      taken = before && out->take_number(*before + request.MoveY, v);
    } else if (changed && code == 40) {
      taken = before && out->take_number(request.FixSize ? request.StrH : *before * request.StrH, v) &&
              out->take("999", v) && out->take(std::string("Change by dumol ") + testing::kClockText, v);
    } else if (code == 10 || code == 20 || code == 40) {
      taken = out->take_same(in[v], v);
    } else {
      taken = out->take(in[v], v);
    }
    if (!taken) return false;
  }
  return true;
}

// The first place where `out` is not `in` converted under `request`, or ""
// when there is none; counts the TEXT entities in `*texts`. The lines up to
// "ENTITIES" and from the pair 0 / EOF on are copied as they are, and so is
// every pair between TEXT entities.
std::string first_difference(const Lines& in, const Lines& out, const TrnParam& request, TextCount* texts) {
  OutputReading reading(out);
  std::size_t i = 0;
  const std::size_t head_end = std::min(entities_line(in) + 1, in.size());
  for (; i < head_end; ++i) {
    if (!reading.take(in[i], i)) return reading.problem();
  }
  while (i + 1 < in.size() && !(code_of(in[i]) == 0 && in[i + 1] == "EOF")) {
    std::size_t end = i + 2;
    if (code_of(in[i]) == 0 && in[i + 1] == "TEXT") {
      std::string_view layer;
      for (; end + 1 < in.size() && code_of(in[end]) != 0; end += 2) {
        if (code_of(in[end]) == 8 && layer.empty()) layer = in[end + 1];
      }
      const bool changed = on_chosen_layer(layer, request);
      ++texts->total;
      texts->changed += changed;
      if (!take_text(in, i, end, changed, request, &reading)) return reading.problem();
    } else if (!reading.take(in[i], i) || !reading.take(in[i + 1], i + 1)) {
      return reading.problem();
    }
    i = end;
  }
  for (; i < in.size(); ++i) {
    if (!reading.take(in[i], i)) return reading.problem();
  }
  return reading.at_end() ? "" : "the output has lines after the input's last";
}

// A layer of the drawing's TEXT entities after "ENTITIES", its letters'
// case swapped, to choose it by: of the names of printable ASCII, one with
// letters where there is one, and of those the one with the most TEXT; ""
// when there is none.
std::string text_layer_to_choose(const Lines& lines) {
  std::map<std::string_view, std::size_t> texts_on;
  bool in_text = false;
  for (std::size_t i = entities_line(lines) + 1; i + 1 < lines.size(); i += 2) {
    const int code = code_of(lines[i]);
    if (code == 0) in_text = lines[i + 1] == "TEXT";
    const std::string_view name = lines[i + 1];
    if (code != 8 || !in_text || name.empty()) continue;
    if (std::all_of(name.begin(), name.end(), [](char c) { return c >= ' ' && c <= '~' && c != '\\'; })) ++texts_on[name];
  }
  auto rank = [](const std::pair<const std::string_view, std::size_t>& layer) {
    return std::make_pair(swapped_case(std::string(layer.first)) != layer.first, layer.second);
  };
  auto best = std::max_element(texts_on.begin(), texts_on.end(),
                               [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
  return best == texts_on.end() ? "" : swapped_case(std::string(best->first));
}

// TEXT entities each file holds after "ENTITIES", where known.
const std::map<std::string, std::size_t> kTextCounts = {
    {"acadsharp_sample_AC1009_ascii.dxf", 29}, {"acadsharp_sample_AC1032_ascii.dxf", 29},
    {"ezdxf_Leica_Disto_S910.dxf", 11},        {"ezdxf_text_R2018_crlf.dxf", 62},
    {"ezdxf_images_R2000_crlf.dxf", 93},       {"ezdxf_recover01_no_header.dxf", 63},
    {"cn_acad2004_ansi936_groove.dxf", 0},     {"ezdxf_Minimal_DXF_AC1009.dxf", 0},
};

class Corpus : public ::testing::TestWithParam<std::string> {};

// Every TEXT entity the request chooses is moved by exactly the move, its
// height set or multiplied exactly and stamped; every other line is as it
// was, but for the numbers of another layer's TEXT written anew.
TEST_P(Corpus, ChangesExactlyWhatTheRequestAsks) {
  const fs::path input = GetParam();
  const std::string in_bytes = testing::read_file(input.string());
  const Lines in = fuzz::split_lines(in_bytes);
  // A folder of this run's own: another run of the tests at the same time
  // (two builds, or Linux and wine sharing a machine) never writes there.
  const std::string output = testing::fresh_folder() + "/" + input.filename().string();
  struct Request {
    const char* what;
    TrnParam param;
  };
  std::vector<Request> requests = {{"every layer", {input.string(), output, "", 1.5, -2, 2, false}}};
  const std::string layer = text_layer_to_choose(in);
  if (!layer.empty()) {
    requests.push_back({"one layer, in the other case, at a fixed size", {input.string(), output, layer, -7.25, 1e3, 3.5, true}});
  }
  for (const Request& request : requests) {
    SCOPED_TRACE(std::string(request.what) + " \"" + request.param.Layer + "\"");
    ConversionCounts counts;
    Status status = trn_Dxf(request.param, testing::fixed_clock_options(), &counts);
    ASSERT_TRUE(status.ok()) << status.message();

    const std::string out_bytes = testing::read_file(output);
    std::size_t crlf = 0, ends = 0;
    for (std::size_t i = 0; i < out_bytes.size(); ++i) {
      if (out_bytes[i] == '\r' || out_bytes[i] == '\n') ++ends;
      if (out_bytes.compare(i, 2, "\r\n") == 0) ++crlf, ++i;
    }
    EXPECT_EQ(crlf, ends) << "every output line ends in CR LF, and only there";

    TextCount texts;
    const std::string difference = first_difference(in, fuzz::split_lines(out_bytes), request.param, &texts);
    EXPECT_EQ(difference, "");
    if (!difference.empty()) continue;  // the TEXT entities were counted only up to it
    EXPECT_EQ(counts.text_total, texts.total);
    EXPECT_EQ(counts.text_changed, texts.changed);
    if (auto known = kTextCounts.find(input.filename().string()); known != kTextCounts.end()) {
      EXPECT_EQ(texts.total, known->second);
    }
  }

  std::vector<std::string> layers;
  Status status = scan_Layer(input.string(), &layers);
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

bool is_set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0' && std::string_view(value) != "0" && std::string_view(value) != "false";
}

// Whether the real drawings must be there: in continuous integration (CI
// set, as CI services set it, or DUMOL_REQUIRE_EZDXF, as .ci/run sets it).
bool corpus_required() { return is_set("CI") || is_set("DUMOL_REQUIRE_EZDXF"); }

// The drawings the tests above know are among the ones they convert; a
// folder that is missing, or holds no drawing, is reported as skipped, and
// fails where the real drawings are required.
TEST(CorpusFolder, HoldsTheKnownDrawings) {
  const std::vector<std::string> files = corpus_files();
  if (files.empty()) {
    if (corpus_required()) FAIL() << "no real drawings at " << DUMOL_CORPUS_DIR;
    GTEST_SKIP() << "no real drawings at " << DUMOL_CORPUS_DIR << ": none converted";
  }
  for (const auto& [name, count] : kTextCounts) {
    EXPECT_NE(std::find(files.begin(), files.end(), (fs::path(DUMOL_CORPUS_DIR) / name).string()), files.end())
        << name << " is missing from " << DUMOL_CORPUS_DIR;
  }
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
