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

// One conversion of `input` in memory, read through a buffer of
// `buffer_size` bytes, with `rereading` (may be null).
inline Converted convert_once(const std::string& input, const TrnParam& param, const ConversionOptions& options,
                              std::size_t buffer_size, const InputRereading* rereading) {
  LineReader in(std::make_unique<MemorySource>(input), "test.dxf", buffer_size);
  StringSink sink;
  LineWriter out(&sink);
  Converted result;
  result.status = convert_lines(in, out, param, options, &result.counts, rereading);
  out.flush();
  result.output = sink.bytes();
  return result;
}

// The conversion of `input` in memory. It is checked against the same
// conversion with every text entity read as one too large to hold (see
// InputRereading: a hold limit of one byte, through small buffers, so that
// nearly every entity outgrows it somewhere), which must give the same
// bytes (when it succeeds), message and counts.
inline Converted convert(std::string input, const TrnParam& param, ConversionOptions options = fixed_clock_options()) {
  Converted held = convert_once(input, param, options, LineReader::kDefaultBufferSize, nullptr);
  for (std::size_t buffer_size : {7, 64}) {
    InputRereading rereading;
    rereading.hold_limit = 1;
    rereading.open = [&input, buffer_size](std::unique_ptr<LineReader>* reader) {
      *reader = std::make_unique<LineReader>(std::make_unique<MemorySource>(input), "test.dxf", buffer_size);
      return Status();
    };
    Converted reread = convert_once(input, param, options, buffer_size, &rereading);
    // A failed conversion's output is never kept (see OutputFile), and a
    // large entity is written as it is read: what stands before the
    // failure may differ.
    if (held.status.ok()) {
      EXPECT_TRUE(reread.output == held.output) << "read again through " << buffer_size << " bytes";
    }
    EXPECT_EQ(reread.status.message(), held.status.message()) << "read again through " << buffer_size << " bytes";
    for (EntityType type : kEntityTypes) {
      EXPECT_EQ(reread.counts.total(type), held.counts.total(type));
      EXPECT_EQ(reread.counts.changed(type), held.counts.changed(type));
    }
    EXPECT_EQ(reread.counts.picks_missing, held.counts.picks_missing);
    EXPECT_EQ(reread.counts.content_changed, held.counts.content_changed);
    EXPECT_EQ(reread.counts.occurrences, held.counts.occurrences);
  }
  return held;
}

// Lines joined with CR LF after each, as the writer writes them.
inline std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

}  // namespace dumol::testing

#endif  // DUMOL_DXF_TEST_UTIL_H_
