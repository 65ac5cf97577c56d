// Helpers shared by the drawing-file library's tests: conversions and scans
// in memory.
#ifndef DUMOL_DXF_TEST_UTIL_H_
#define DUMOL_DXF_TEST_UTIL_H_

#include <memory>
#include <string>
#include <vector>

#include "dxf/line_reader.h"
#include "dxf/line_writer.h"
#include "dxf/messages.h"
#include "dxf/scan_layer.h"
#include "dxf/trn_dxf.h"
#include "platform/byte_io.h"
#include "platform/test_util.h"

namespace dumol::testing {

constexpr char kClockText[] = "2026/12/13 14:41:15";

inline ConversionOptions fixed_clock_options() {
  return ConversionOptions{[] { return std::string(kClockText); }, "", EntityTypes()};
}

inline std::unique_ptr<LineReader> memory_reader(std::string bytes) {
  return std::make_unique<LineReader>(std::make_unique<MemorySource>(std::move(bytes)), "test.dxf");
}

struct Converted {
  Status status;
  std::string output;
  ConversionCounts counts;
};

inline Converted convert(std::string input, const TrnParam& param, ConversionOptions options = fixed_clock_options()) {
  auto in = memory_reader(std::move(input));
  StringSink sink;
  LineWriter out(&sink);
  Converted result;
  result.status = convert_lines(*in, out, param, options, &result.counts);
  out.flush();
  result.output = sink.bytes();
  return result;
}

// Lines joined with CR LF after each, as the writer writes them.
inline std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

}  // namespace dumol::testing

#endif  // DUMOL_DXF_TEST_UTIL_H_
