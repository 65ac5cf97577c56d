#include "dxf/scan_layer.h"

#include <memory>

#include "dxf/code_page.h"
#include "dxf/dxf_format.h"

namespace dumol {
namespace {

constexpr char kCutOff[] = "画層の定義が終わらないうちにファイルが終わっています。";
constexpr char kEntryHead[] = "  0";

// How many lines "  0" stand right before `pos` in `block`.
std::size_t zero_Lines_Before(std::string_view block, std::size_t pos) {
  std::size_t count = 0;
  for (; pos > 0; ++count) {
    LineSpan line = line_Before(block, pos);
    if (block.substr(line.start, line.size) != kEntryHead) break;
    pos = line.start;
  }
  return count;
}

// Moves the read position forward over rounds of the scan that cannot
// start a layer entry. A round begins at the read position, and while no
// entry is read a round is one line, or two when the first is "  0"; so in
// a run of "  0" lines that follows a line of another text, the odd ones
// begin rounds. Stops at the next "  0" that begins a round and is followed
// by "LAYER", or before a run of "  0" at the end of what is read whose
// last line begins a round; `*more` is false when the input is used up.
Status skip_To_Layer_Entry(LineReader& in, bool* more) {
  for (;;) {
    std::string_view block = in.buffered();
    bool ended = in.input_ended();
    std::size_t whole = ended ? block.size() : whole_Lines_End(block);
    std::size_t search = 0, layer, stop;
    do {
      // 'Y' is the rarest letter of "LAYER" in a drawing.
      layer = find_Line(block, &search, whole, "LAYER", 'Y');
      stop = layer == std::string_view::npos ? whole : layer;
    } while (layer != std::string_view::npos && zero_Lines_Before(block, layer) % 2 == 0);
    bool begins_Round = zero_Lines_Before(block, stop) % 2 == 1;
    if (begins_Round) stop = line_Before(block, stop).start;
    in.skip(stop, count_Lines(block.substr(0, stop)).lines);
    *more = !in.buffered().empty();
    if (begins_Round || ended) return Status();
    if (!in.read_More() && !in.read_error().ok()) return in.read_error();
  }
}

}  // namespace

Status scan_Lines(LineReader& in, std::vector<std::string>* names, HeaderCodePage* header) {
  std::vector<std::string> found;
  std::string_view line;
  // The header is watched up to the line "ENTITIES", as the conversion
  // does; behind it the scan skips what cannot be a layer entry.
  bool in_head = true;
  EntitiesMarker marker;
  // Reads the next line, watching the header on the way.
  auto next = [&](std::string_view* out) {
    if (in.at_end()) return end_Of_Input(in, in.line_number() == 0 ? "ファイルが空です。" : kCutOff);
    Status status = in.read_line(out);
    if (status.ok() && in.line_number() == 1) status = refuse_Binary(*out, in);
    if (status.ok() && in_head) {
      header->see(*out);
      in_head = !marker.see(*out);
    }
    return status;
  };
  do {
    if (!in_head) {
      bool more = false;
      Status status = skip_To_Layer_Entry(in, &more);
      if (!status.ok()) return status;
      if (!more) break;
    }
    Status status = next(&line);
    if (!status.ok()) return status;
    if (line != kEntryHead) continue;
    if (!(status = next(&line)).ok()) return status;
    if (line != "LAYER") continue;
    do {
      if (!(status = next(&line)).ok()) return status;
    } while (line != "  2");
    if (!(status = next(&line)).ok()) return status;
    found.emplace_back(line);
  } while (!in.at_end());
  *names = std::move(found);
  return Status();
}

Status scan_Layer(const std::string& path, std::vector<std::string>* names, const std::string& encoding) {
  std::unique_ptr<LineReader> in;
  Status status = LineReader::open(path, &in);
  if (!status.ok()) return status;
  std::vector<std::string> raw;
  HeaderCodePage header;
  status = scan_Lines(*in, &raw, &header);
  if (!status.ok()) return status;
  std::unique_ptr<CodePage> page;
  status = open_Drawing_Code_Page(encoding, header, &page);
  if (!status.ok()) return status;
  for (std::string& name : raw) name = page->decode(name);
  *names = std::move(raw);
  return Status();
}

}  // namespace dumol
