// The conversion on arbitrary input with an arbitrary request: it ends with
// a message naming the file, or with an output whose every line ends in
// CR LF and that differs from the input only where a TEXT entity's
// coordinate or height value was rewritten, or a stamp was added behind a
// height.
//
// The first three bytes of the input are the request; the rest is the file:
//   byte 0: bit 0 fixed size; bits 1-2 the layer ("", "wall", "文字", or the
//           value line behind the first group code 8 of the file); bits 3-4
//           the code page ("", "UTF-8", "ANSI_1252", "ANSI_932");
//   byte 1: move X (low four bits) and move Y (high four bits), and
//   byte 2: the height value (low four bits), each from kNumbers.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "dxf/dxf_format.h"
#include "dxf/numeric_text.h"
#include "dxf/trn_dxf.h"
#include "fuzz/fuzz_util.h"

namespace dumol {
namespace {

constexpr std::size_t kRequestSize = 3;
constexpr char kName[] = "fuzz.dxf";

const double kNumbers[16] = {0, 1, -1, 0.5, 2.5, -3.75, 1e-7, 1e15, -1e15, 123456.789, 1e300, -1e300, 1e-300, 0.1,
                             std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};

std::string layer_value(const std::vector<std::string_view>& lines) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (group_code(lines[i]) == 8) return std::string(lines[i + 1]);
  }
  return "";
}

TrnParam request_from(const std::uint8_t* head, const std::vector<std::string_view>& lines) {
  TrnParam param;
  param.FixSize = (head[0] & 1) != 0;
  switch ((head[0] >> 1) & 3) {
    case 0: param.Layer = ""; break;
    case 1: param.Layer = "wall"; break;
    case 2: param.Layer = "文字"; break;
    default: param.Layer = layer_value(lines);
  }
  param.MoveX = kNumbers[head[1] & 15];
  param.MoveY = kNumbers[head[1] >> 4];
  param.StrH = kNumbers[head[2] & 15];
  return param;
}

std::string encoding_from(std::uint8_t byte) {
  static const char* const kEncodings[] = {"", "UTF-8", "ANSI_1252", "ANSI_932"};
  return kEncodings[(byte >> 3) & 3];
}

struct Run {
  Status status;
  std::string output;
  TrnCounts counts;
};

// Reader and writer buffers of a few bytes, so that lines cross their ends.
Run convert(std::string_view input, const TrnParam& param, const std::string& encoding, const std::string& clock) {
  LineReader in(std::make_unique<MemorySource>(std::string(input)), kName, 1 + input.size() % 64);
  StringSink sink;
  LineWriter out(&sink, input.size() % 32);
  Run run;
  run.status = convert_lines(in, out, param, TrnOptions{[clock] { return clock; }, encoding, EntityTypes()}, &run.counts);
  out.flush();
  run.output = sink.bytes();
  return run;
}

// The output's lines; every one ends in CR LF, and no CR or LF stands
// anywhere else.
std::vector<std::string_view> crlf_lines(std::string_view output) {
  std::vector<std::string_view> lines;
  while (!output.empty()) {
    std::size_t end = output.find("\r\n");
    FUZZ_CHECK(end != std::string_view::npos);
    std::string_view line = output.substr(0, end);
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
    lines.push_back(line);
    output.remove_prefix(end + 2);
  }
  return lines;
}

// Two runs that differ only in the clock differ only in their stamp lines;
// those and the "999" lines before them are taken out of `a`. Each stamp
// stands behind a height pair, and its ASCII reads the same in every code
// page a drawing may have.
std::size_t remove_stamps(std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
  FUZZ_CHECK(a.size() == b.size());
  std::vector<std::string_view> kept;
  std::size_t stamps = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) {
      kept.push_back(a[i]);
      continue;
    }
    FUZZ_CHECK(a[i] == "Change by dumol 1" && b[i] == "Change by dumol 22");
    FUZZ_CHECK(i >= 3 && !kept.empty() && kept.back() == "999" && group_code(a[i - 3]) == 40);
    kept.pop_back();
    ++stamps;
  }
  a = kept;
  return stamps;
}

// A value line the conversion rewrote: it follows the code line of X, Y,
// the alignment point or the height, and is num_Text of the old value, the
// moved one, or the new height.
void check_rewritten(std::string_view code_line, std::string_view before, std::string_view after,
                     const TrnParam& param) {
  int code = group_code(code_line);
  double old_value = val_Of(before);
  double changed = 0;
  switch (code) {
    case 10: case 11: changed = old_value + param.MoveX; break;
    case 20: case 21: changed = old_value + param.MoveY; break;
    case 40: changed = param.FixSize ? param.StrH : param.StrH * old_value; break;
    default: fuzz::fail("only X, Y, alignment and height values change", __FILE__, __LINE__);
  }
  bool as_before = code != 11 && code != 21 && std::isfinite(old_value) && after == num_Text(old_value).view();
  bool as_changed = std::isfinite(changed) && after == num_Text(changed).view();
  FUZZ_CHECK(as_before || as_changed);
}

void check_output(const std::vector<std::string_view>& input, std::vector<std::string_view> output,
                  const std::vector<std::string_view>& other_clock, const Run& run, const TrnParam& param) {
  std::size_t stamps = remove_stamps(output, other_clock);
  FUZZ_CHECK(run.counts.text_changed <= run.counts.text_total);
  FUZZ_CHECK(stamps == 0 || run.counts.text_changed > 0);
  FUZZ_CHECK(output.size() == input.size());
  bool in_head = true;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] != output[i]) {
      FUZZ_CHECK(!in_head && i > 0);
      check_rewritten(input[i - 1], input[i], output[i], param);
    }
    // The entity section opens at the pairs 0 / SECTION, 2 / ENTITIES.
    if (i >= 3 && input[i] == "ENTITIES" && group_code(input[i - 1]) == 2 && input[i - 2] == "SECTION" &&
        group_code(input[i - 3]) == 0) {
      in_head = false;
    }
  }
}

}  // namespace
}  // namespace dumol

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dumol;
  if (size < kRequestSize) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + kRequestSize, size - kRequestSize);
  std::vector<std::string_view> lines = fuzz::split_lines(input);
  TrnParam param = request_from(data, lines);
  std::string encoding = encoding_from(data[0]);

  Run a = convert(input, param, encoding, "1");
  Run b = convert(input, param, encoding, "22");
  FUZZ_CHECK(a.status.ok() == b.status.ok());
  if (!a.status.ok()) {
    FUZZ_CHECK(a.status.message() == b.status.message());
    FUZZ_CHECK(a.status.message().find(kName) != std::string::npos);
    return 0;
  }
  FUZZ_CHECK(a.counts.text_total == b.counts.text_total && a.counts.text_changed == b.counts.text_changed);
  check_output(lines, crlf_lines(a.output), crlf_lines(b.output), a, param);
  return 0;
}
