// The preview's reading of arbitrary input under an arbitrary request (the
// first three bytes, see fuzz_request.h), judged by the conversion itself:
// whenever the conversion of the same input succeeds, the preview counts
// the same text entities of each chosen kind, and the same changed ones but
// for those whose layer lines its budget left out, which it says it did not
// count. The reading itself never
// fails but on a binary drawing; its display list stays within its budget
// and holds only well-formed primitives. With DUMOL_FUZZ_SVG set in the
// environment, its SVG picture is made too and holds no number that is not
// one (a slower run: the picture is most of the work).
//
// The budgets are small, so that thinning and cutting happen (the text
// entities and layers kept too) and each input takes a fraction of a
// millisecond: a reading that runs long is a fault the fuzzer's timeout
// catches.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_request.h"
#include "fuzz/fuzz_util.h"
#include "picture/drawing_geometry.h"
#include "picture/svg_writer.h"
#include "picture/text_plan.h"

namespace dumol {
namespace {

constexpr char kName[] = "fuzz.dxf";
constexpr double kTwoPi = 2 * 3.14159265358979323846;

void check_list(const DisplayList& list, std::size_t budget) {
  FUZZ_CHECK(list.bytes() <= budget);
  for (const DrawPath& path : list.paths()) {
    FUZZ_CHECK(path.count > 0 && std::size_t{path.first} + path.count <= list.points().size());
  }
  for (const DrawArc& arc : list.arcs()) FUZZ_CHECK(arc.end > arc.start && arc.end - arc.start <= kTwoPi + 1e-9);
  for (const Box& box : {list.extents(), list.geometry_extents(), list.fit_extents()}) {
    FUZZ_CHECK(box.empty() || (std::isfinite(box.min_x) && std::isfinite(box.max_y)));
  }
}

// Whether `svg` has "nan" or "inf" (any case) where a number starts: after
// a minus, a blank, a quote, an opening bracket or a path command.
bool has_not_a_number(std::string_view svg) {
  for (std::size_t i = 1; i + 3 <= svg.size(); ++i) {
    const char before = svg[i - 1];
    if (!std::strchr("- \t\r\n\"(ML", before) || before == '\0') continue;
    std::string word;
    for (std::size_t k = 0; k < 3; ++k) word += static_cast<char>(std::tolower(static_cast<unsigned char>(svg[i + k])));
    if (word == "nan" || word == "inf") return true;
  }
  return false;
}

bool svg_asked() {
  static const bool asked = std::getenv("DUMOL_FUZZ_SVG") != nullptr;
  return asked;
}

// Reads the input as the preview does, and judges the reading by the
// conversion of the same input.
void judge_reading(const fuzz::RequestInput& request) {
  const std::string input(request.drawing);
  const TrnParam& param = request.param;
  const std::string& encoding = request.options.encoding;

  GeometryOptions options;
  options.encoding = encoding;
  options.list_budget = 2048 + input.size() % 4096;  // small, so that thinning happens
  options.insert_work = 400;
  options.text_budget = (input.size() % 16) * sizeof(TextEntity);
  options.layer_budget = 256 + input.size() % 2048;
  LineReader in(std::make_unique<MemorySource>(input), kName, 1 + input.size() % 64);
  DrawingGeometry geometry;
  Status status = read_geometry(in, options, &geometry);

  // Buffers of the input's size: the default megabytes would be most of the work.
  LineReader again(std::make_unique<MemorySource>(input), kName, 1 + input.size());
  StringSink sink;
  LineWriter out(&sink, 1 + input.size());
  ConversionCounts counts;
  ConversionOptions conversion = request.options;
  conversion.stamp_clock = [] { return std::string("now"); };
  Status converted = convert_lines(again, out, param, conversion, &counts);

  // The reading refuses a binary drawing, and what the conversion refuses
  // as no drawing, in its words.
  if (!request.lines.empty() && request.lines[0] == "AutoCAD Binary DXF") {
    FUZZ_CHECK(!status.ok());
    return;
  }
  if (!status.ok()) {
    FUZZ_CHECK(!converted.ok() && converted.message() == status.message());
    return;
  }
  check_list(geometry.list, options.list_budget);

  TextPlan plan;
  Status planned = plan_text_changes(geometry, param, request.options.entity_types, encoding, &plan, request.options.choice);
  FUZZ_CHECK(planned.ok() || !converted.ok());
  // A plan that finds a number the conversion cannot write is one the
  // conversion refuses.
  FUZZ_CHECK(!planned.ok() || plan.unwritable == 0 || !converted.ok());
  if (converted.ok()) {
    for (EntityType type : kEntityTypes) {
      FUZZ_CHECK(plan.counts.total(type) == counts.total(type));
      FUZZ_CHECK(plan.counts.changed(type) <= counts.changed(type));
      FUZZ_CHECK(counts.changed(type) <= plan.counts.changed(type) + plan.uncounted.total(type));
    }
    // Picks beyond the entities the geometry keeps are missing from the plan only.
    if (geometry.texts.size() == geometry.text_entities()) {
      FUZZ_CHECK(plan.counts.picks_missing == counts.picks_missing);
    }
    for (const std::string& pick : counts.picks_missing) {
      const std::vector<std::string>& planned_missing = plan.counts.picks_missing;
      FUZZ_CHECK(std::find(planned_missing.begin(), planned_missing.end(), pick) != planned_missing.end());
    }
  }
  if (planned.ok() && svg_asked()) FUZZ_CHECK(!has_not_a_number(svg_picture(geometry, plan, kName)));
}

}  // namespace
}  // namespace dumol

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return dumol::fuzz::with_request(data, size, dumol::judge_reading);
}
