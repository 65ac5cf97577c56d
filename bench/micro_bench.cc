// Micro-benchmarks of the conversion's hot path: the number reader and
// writer, the line reader, and whole conversions and layer scans in memory
// (no disk, so they also serve for instruction counts under callgrind).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/header_code_page.h"
#include "dxf/line_reader.h"
#include "dxf/line_writer.h"
#include "dxf/numeric_text.h"
#include "dxf/scan_layer.h"
#include "dxf/trn_dxf.h"
#include "platform/byte_io.h"

namespace dumol {
namespace {

// Value lines as drawings hold them.
const std::vector<std::string> kValueLines = {
    "125.000000", "-158.5714999999999", "0.0", "2.5", "31250.481726", "-0.000125", "1.5E2", "  1 2", "100.1"};

// The loop steps through the value lines, one per iteration, so the time is an average over their
// different forms.
void BM_ValOf(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(val_Of(kValueLines[i]));
    i = (i + 1) % kValueLines.size();
  }
}
BENCHMARK(BM_ValOf);

void BM_NumText(benchmark::State& state) {
  const std::vector<double> values = {125.0, -158.5714999999999, 0.0, 2.5, 31260.481726, -0.000125, 150.0, 100.3};
  std::size_t i = 0;
  for (auto _ : state) {
    FormattedNumber text = num_Text(values[i]);
    // Passing the data pointer keeps the formatting from being optimised away.
    benchmark::DoNotOptimize(text.view().data());
    i = (i + 1) % values.size();
  }
}
BENCHMARK(BM_NumText);

// Each pair is written as a code line and then a value line, both ended by CR LF.
void add_pairs(std::string* out, std::initializer_list<std::pair<const char*, std::string>> pairs) {
  for (const auto& [code, value] : pairs) {
    *out += code;
    *out += "\r\n";
    *out += value;
    *out += "\r\n";
  }
}

// A drawing of about `size` bytes: a header and layer table, then TEXT
// entities (every fifth on layer "NOTE") between LINE and INSERT entities.
std::string make_drawing(std::size_t size) {
  std::string d;
  add_pairs(&d, {{"  0", "SECTION"}, {"  2", "HEADER"}, {"  9", "$ACADVER"}, {"  1", "AC1015"},
                 {"  9", "$DWGCODEPAGE"}, {"  3", "ANSI_932"}, {"  0", "ENDSEC"}, {"  0", "SECTION"},
                 {"  2", "TABLES"}, {"  0", "TABLE"}, {"  2", "LAYER"}});
  // One of the four layer names is made of two bytes above 0x7F, matching the code page the header
  // declares.
  for (const char* name : {"0", "NOTE", "WALL", "\x95\xc7"}) {
    add_pairs(&d, {{"  0", "LAYER"}, {"  2", name}, {" 70", "     0"}, {" 62", "     7"}, {"  6", "CONTINUOUS"}});
  }
  add_pairs(&d, {{"  0", "ENDTAB"}, {"  0", "ENDSEC"}, {"  0", "SECTION"}, {"  2", "ENTITIES"}});
  // Entities are appended in groups of TEXT, LINE and INSERT until `size` is reached, so the
  // drawing ends slightly over it. For n = 12345, x is "2345.125000" and y is "-5345.5", since
  // C++'s % keeps the sign of -n.
  for (int n = 0; d.size() < size; ++n) {
    std::string x = std::to_string(n % 10000) + ".125000", y = std::to_string(-n % 7000) + ".5";
    add_pairs(&d, {{"  0", "TEXT"}, {"  5", "1A3"}, {"100", "AcDbEntity"}, {"  8", n % 5 == 0 ? "NOTE" : "WALL"},
                   {"100", "AcDbText"}, {" 10", x}, {" 20", y}, {" 30", "0.0"}, {" 40", "2.5"},
                   {"  1", "\x95\xc7 W=900"}, {"100", "AcDbText"}});
    add_pairs(&d, {{"  0", "LINE"}, {"  5", "1A4"}, {"100", "AcDbEntity"}, {"  8", "WALL"}, {"100", "AcDbLine"},
                   {" 10", x}, {" 20", y}, {" 30", "0.0"}, {" 11", y}, {" 21", x}, {" 31", "0.0"}});
    add_pairs(&d, {{"  0", "INSERT"}, {"  5", "1A5"}, {"  8", "0"}, {"  2", "DOOR"}, {" 10", x}, {" 20", y},
                   {" 30", "0.0"}, {" 41", "1.0"}, {" 42", "1.0"}, {" 43", "1.0"}, {" 50", "90.0"}});
  }
  add_pairs(&d, {{"  0", "ENDSEC"}, {"  0", "EOF"}});
  return d;
}

const std::string& drawing() {
  // The drawing is built once, on the first call, at 16 << 20 = 16,777,216 bytes.
  static const std::string bytes = make_drawing(std::size_t{16} << 20);
  return bytes;
}

// Hands out the drawing without a copy of its own, so that the benchmarks
// time the reading and not the copying of 16 MB.
class DrawingSource : public ByteSource {
 public:
  // At the end this returns ok with *got set to 0. position_ never passes the size, because *got
  // is at most what remains.
  Status read(char* buffer, std::size_t capacity, std::size_t* got) override {
    *got = std::min(capacity, drawing().size() - position_);
    std::memcpy(buffer, drawing().data() + position_, *got);
    position_ += *got;
    return Status();
  }

 private:
  std::size_t position_ = 0;
};

std::unique_ptr<LineReader> drawing_reader() {
  return std::make_unique<LineReader>(std::make_unique<DrawingSource>(), "bench.dxf");
}

// Discards every byte, so only the conversion itself is timed.
class NullSink : public ByteSink {
 public:
  Status write(const char*, std::size_t) override { return Status(); }
};

void BM_LineReader(benchmark::State& state) {
  for (auto _ : state) {
    auto in = drawing_reader();
    std::string_view line;
    std::size_t lines = 0;
    while (!in->at_end() && in->read_line(&line).ok()) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  // Iterations times the drawing's size lets the report give bytes per second.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * drawing().size()));
}
BENCHMARK(BM_LineReader)->Unit(benchmark::kMillisecond);

void BM_ConvertLines(benchmark::State& state) {
  TrnParam param;
  param.Layer = "note";
  param.MoveX = 10;
  param.MoveY = -5;
  param.StrH = 2;
  // The stamp clock returns a fixed text, so each iteration's output is the same and no system
  // clock is read.
  const ConversionOptions options{[] { return std::string("2026/12/13 14:41:15"); }, "", EntityTypes()};
  for (auto _ : state) {
    auto in = drawing_reader();
    NullSink sink;
    LineWriter out(&sink);
    Status status = convert_lines(*in, out, param, options);
    // A failed conversion marks the benchmark as errored, with its message, instead of timing it.
    if (!status.ok()) state.SkipWithError(status.message().c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * drawing().size()));
}
BENCHMARK(BM_ConvertLines)->Unit(benchmark::kMillisecond);

void BM_ScanLines(benchmark::State& state) {
  for (auto _ : state) {
    auto in = drawing_reader();
    std::vector<std::string> names;
    HeaderCodePage header;
    Status status = scan_lines(*in, &names, &header);
    if (!status.ok()) state.SkipWithError(status.message().c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * drawing().size()));
}
BENCHMARK(BM_ScanLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dumol

// Defines main(), which runs every benchmark registered above.
BENCHMARK_MAIN();
