#include "dxf/scan_layer.h"

#include <memory>

#include "dxf/dxf_format.h"
#include "dxf/messages.h"
#include "platform/code_page.h"

namespace dumol {
namespace {

// How many lines "  0" stand right before `pos` in `block`.
std::size_t zero_lines_before(std::string_view block, std::size_t pos) {
  std::size_t count = 0;
  for (; pos > 0; ++count) {
    LineSpan line = line_before(block, pos);
    if (block.substr(line.start, line.size) != kEntityStartLine) break;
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
Status skip_to_layer_entry(LineReader& in, bool* more) {
  for (;;) {
    std::string_view block = in.buffered();
    bool ended = in.input_ended();
    std::size_t whole = ended ? block.size() : whole_lines_end(block);
    std::size_t search = 0, layer, stop;
    do {
      // 'Y' is the rarest letter of "LAYER" in a drawing.
      layer = find_line(block, &search, whole, "LAYER", 'Y');
      stop = layer == std::string_view::npos ? whole : layer;
    } while (layer != std::string_view::npos && zero_lines_before(block, layer) % 2 == 0);
    bool begins_round = zero_lines_before(block, stop) % 2 == 1;
    if (begins_round) stop = line_before(block, stop).start;
    in.skip(stop, count_lines(block.substr(0, stop)).lines);
    *more = !in.buffered().empty();
    if (begins_round || ended) return Status();
    Status status = in.read_more();
    if (!status.ok()) return status;
  }
}

}  // namespace

Status scan_lines(LineReader& in, std::vector<std::string>* names, HeaderCodePage* header) {
  std::vector<std::string> found;
  std::string_view line;
  // The head is read as the conversion reads it; after the line "ENTITIES"
  // the scan skips what cannot be a layer entry.
  HeadReader head(in);
  auto next = [&](std::string_view* out) {
    if (in.at_end()) return end_of_input(in, in.line_number() == 0 ? kMsgEmptyFile : kMsgLayerCutOff);
    return head.read_line(out);
  };
  do {
    if (head.end() == HeadReader::End::kEntities) {
      bool more = false;
      Status status = skip_to_layer_entry(in, &more);
      if (!status.ok()) return status;
      if (!more) break;
    }
    Status status = next(&line);
    if (!status.ok()) return status;
    if (line != kEntityStartLine) continue;
    if (!(status = next(&line)).ok()) return status;
    if (line != "LAYER") continue;
    do {
      if (!(status = next(&line)).ok()) return status;
    } while (line != kNameLine);
    if (!(status = next(&line)).ok()) return status;
    found.emplace_back(line);
  } while (!in.at_end());
  *names = std::move(found);
  *header = head.header();
  return Status();
}

Status scan_Layer(const std::string& path, std::vector<std::string>* names, const std::string& encoding) {
  std::unique_ptr<LineReader> in;
  Status status = LineReader::open(path, &in);
  if (!status.ok()) return status;
  std::vector<std::string> raw;
  HeaderCodePage header;
  status = scan_lines(*in, &raw, &header);
  if (!status.ok()) return status;
  std::unique_ptr<CodePage> page;
  status = open_drawing_code_page(encoding, header, &page);
  if (!status.ok()) return status;
  for (std::string& name : raw) name = page->decode(name);
  *names = std::move(raw);
  return Status();
}

}  // namespace dumol
