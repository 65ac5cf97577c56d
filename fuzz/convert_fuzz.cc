// The conversion on arbitrary input with an arbitrary request: it ends with
// a message naming the file, or with an output whose every line ends in
// CR LF and that differs from the input only where a value of a text entity
// of a chosen type was rewritten as its type's rules allow, or a stamp was
// added after a height, and never after the pair 0 / EOF that ends the
// drawing.
//
// A hold limit of a few bytes sends most text entities down the path of
// a large one (looked through, then read again from a second reader), and
// that output must be the one of the conversion that holds them.
//
// With a choice of text, only the text entities that a plain reading of
// their first 5, 10, 20, 67 and 410 groups (layout names decoded in the
// drawing's code page and compared in Unicode capitals) and of their place
// puts in the area or among the picks change (a TEXT outside has its numbers written
// anew, as on another layer), and the picks that none of the chosen kinds
// has are named.
//
// The first three bytes of the input are the request (see fuzz_request.h);
// the rest is the file.
#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "dxf/dxf_format.h"
#include "dxf/header_code_page.h"
#include "dxf/mtext_codes.h"
#include "dxf/numeric_text.h"
#include "dxf/trn_dxf.h"
#include "platform/code_page.h"
#include "fuzz/fuzz_request.h"
#include "fuzz/fuzz_util.h"

namespace dumol {
namespace {

constexpr char kName[] = "fuzz.dxf";

struct Run {
  Status status;
  std::string output;
  ConversionCounts counts;
};

// Reader and writer buffers of a few bytes, so that lines cross their ends.
// With `hold_limit`, a text entity past it is read again from a second
// reader of the input, as a file's conversion does past its limit of
// megabytes; without, every entity is held.
Run convert(std::string_view input, const TrnParam& param, ConversionOptions options, const std::string& clock,
            std::optional<std::size_t> hold_limit) {
  auto reader = [input] {
    return std::make_unique<LineReader>(std::make_unique<MemorySource>(std::string(input)), kName,
                                        1 + input.size() % 64);
  };
  std::unique_ptr<LineReader> in = reader();
  StringSink sink;
  LineWriter out(&sink, input.size() % 32);
  Run run;
  options.stamp_clock = [clock] { return clock; };
  InputRereading rereading;
  rereading.open = [&reader](std::unique_ptr<LineReader>* again) {
    *again = reader();
    return Status();
  };
  if (hold_limit) rereading.hold_limit = *hold_limit;
  run.status = convert_lines(*in, out, param, options, &run.counts, hold_limit ? &rereading : nullptr);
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
// stands after a height pair, and its ASCII reads the same in every code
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

// Whether input[i] opens the entity section: the pairs 0 / SECTION,
// 2 / ENTITIES.
bool is_entities_marker(const std::vector<std::string_view>& input, std::size_t i) {
  return i >= 3 && input[i] == "ENTITIES" && group_code(input[i - 1]) == 2 && input[i - 2] == "SECTION" &&
         group_code(input[i - 3]) == 0;
}

bool is_entity_start(std::string_view code_line) { return group_code(code_line) == 0; }

// What the entity that a pair stands in is: its type, when chosen, and the
// part of it that the pair belongs to, written out plainly: an MTEXT's own
// groups and those after 101 in an ATTRIB follow the MTEXT rules; after
// 101 in an MTEXT stand its columns; the rest follows the TEXT rules.
struct Place {
  bool chosen = false;
  EntityType type = EntityType::kText;
  enum Part { kText, kMtext, kColumns } part = kText;
};

Place::Part part_after(EntityType type, int code, Place::Part part) {
  if (code != 101) return part;
  if (type == EntityType::kMtext) return Place::kColumns;
  if (type == EntityType::kAttrib) return Place::kMtext;
  return part;
}

// The factor by which the MTEXT part of the entity starting at `head` is
// scaled: from the first height in that part, none when there is none.
std::optional<double> mtext_factor(const std::vector<std::string_view>& input, std::size_t head, EntityType type,
                                   const TrnParam& param) {
  Place::Part part = type == EntityType::kMtext ? Place::kMtext : Place::kText;
  for (std::size_t i = head + 2; i + 1 < input.size() && !is_entity_start(input[i]); i += 2) {
    int code = group_code(input[i]);
    part = part_after(type, code, part);
    if (code != 40 || part != Place::kMtext) continue;
    double height = val_Of(input[i + 1]);
    if (!param.FixSize) return param.StrH;
    return height == 0 || !std::isfinite(height) ? 1 : param.StrH / height;
  }
  return std::nullopt;
}

// Whether `text` is a number as from_chars() reads one, wholly: what a
// scaled inline height is written as, whatever its size and sign.
bool is_plain_number(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// MTEXT content with the argument of each inline height that mtext_codes()
// finds in it, read by character in `page`, replaced by "#" where it is a
// number ("\\H2.5;", not "\\H1.5x;"): content in which only those numbers
// changed reads the same, whatever the new heights' size and sign.
std::string inline_heights_masked(std::string_view text, CodePage& page) {
  std::string masked;
  std::size_t copied = 0;
  for (const MtextCode& code : mtext_codes(text, &page)) {
    if (code.kind != MtextCodeKind::kArgument || code.letter != 'H' || !code.closed) continue;
    if (!is_plain_number(code.argument(text))) continue;
    masked.append(text, copied, code.argument_begin - copied);
    masked += '#';
    copied = code.argument_end;
  }
  masked.append(text, copied);
  return masked;
}

// The content of the MTEXT part of the entity whose code line 0 is
// lines[start] (its groups 3 and 1, in order), as one text.
std::string mtext_content(const std::vector<std::string_view>& lines, std::size_t start, EntityType type) {
  std::string content;
  Place::Part part = type == EntityType::kMtext ? Place::kMtext : Place::kText;
  for (std::size_t i = start + 2; i + 1 < lines.size() && !is_entity_start(lines[i]); i += 2) {
    const int code = group_code(lines[i]);
    part = part_after(type, code, part);
    if (part == Place::kMtext && (code == 1 || code == 3)) content += lines[i + 1];
  }
  return content;
}

bool is_number(std::string_view after, double value) { return std::isfinite(value) && after == num_Text(value).view(); }

// A value line of a TEXT entity the conversion rewrote: it follows the code
// line of X, Y, the alignment point or the height, and is num_Text of the
// old value, the moved one, or the new height.
void check_rewritten_text(int code, std::string_view before, std::string_view after, const TrnParam& param) {
  double old_value = val_Of(before);
  double changed = 0;
  switch (code) {
    case 10: case 11: changed = old_value + param.MoveX; break;
    case 20: case 21: changed = old_value + param.MoveY; break;
    case 40: changed = param.FixSize ? param.StrH : param.StrH * old_value; break;
    default: fuzz::fail("only X, Y, alignment and height values change", __FILE__, __LINE__);
  }
  FUZZ_CHECK((code != 11 && code != 21 && is_number(after, old_value)) || is_number(after, changed));
}

// A value line of a changed MTEXT or ATTRIB: moved, resized or scaled as its
// part says, or content whose inline heights changed.
void check_rewritten_other(const Place& place, int code, std::string_view before, std::string_view after,
                           const TrnParam& param, std::optional<double> factor) {
  double old_value = val_Of(before);
  const bool columns = place.part == Place::kColumns, mtext = place.part == Place::kMtext;
  if ((!columns && code == 10) || ((place.part == Place::kText || columns) && code == 11)) {
    FUZZ_CHECK(is_number(after, old_value + param.MoveX));
  } else if ((!columns && code == 20) || ((place.part == Place::kText || columns) && code == 21)) {
    FUZZ_CHECK(is_number(after, old_value + param.MoveY));
  } else if (!columns && code == 40) {
    FUZZ_CHECK(is_number(after, param.FixSize ? param.StrH : param.StrH * old_value));
  } else if ((mtext && (code == 41 || code == 46)) || (columns && code >= 40 && code <= 46)) {
    FUZZ_CHECK(factor && is_number(after, old_value * *factor));
  } else {
    // Content: judged whole, by check_output().
    FUZZ_CHECK(mtext && (code == 1 || code == 3) && factor);
  }
}

// A handle as a plain reading takes it: blanks around hexadecimal digits,
// at most 16 of them after leading zeros; 0 for anything else.
std::uint64_t plain_handle(std::string_view value) {
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  while (value.size() > 1 && value.front() == '0') value.remove_prefix(1);
  if (value.empty() || value.size() > 16) return 0;
  std::uint64_t handle = 0;
  for (char c : value) {
    const char* digits = "0123456789ABCDEF0123456789abcdef";
    const char* at = c == '\0' ? nullptr : std::strchr(digits, c);
    if (at == nullptr) return 0;
    handle = handle * 16 + static_cast<std::uint64_t>((at - digits) % 16);
  }
  return handle;
}

// The drawing's code page as a conversion with `encoding` opens it; null
// when it cannot, and the conversion fails.
std::unique_ptr<CodePage> drawing_page(const std::vector<std::string_view>& input, const std::string& encoding) {
  HeaderCodePage header;
  for (std::size_t i = 0; i < input.size() && !is_entities_marker(input, i); ++i) header.see(input[i]);
  std::unique_ptr<CodePage> page;
  if (!open_drawing_code_page(encoding, header, &page).ok()) return nullptr;
  return page;
}

// Whether an entity in paper space or not, with the group 410 `layout` (if
// any), stands in the layout `chosen` names (UTF-8; "" or "Model" in any
// capitals: the model space). A paper-space entity without a name stands
// in the active layout, which the conversion takes to be the chosen one.
bool in_chosen_layout(bool in_paper, std::optional<std::string_view> layout, std::string_view chosen,
                      CodePage& page) {
  const std::string chosen_upper = upper_case(chosen_name_decoded(chosen));
  const bool model = chosen.empty() || chosen_upper == "MODEL";
  if (!in_paper) return model;
  if (!layout || layout->empty()) return !model;
  return upper_case(page.decode(*layout)) == (model ? std::string("MODEL") : chosen_upper);
}

// The text entities a choice takes, by the line of their start, and the
// picks that no entity of the chosen types has.
struct Chosen {
  std::vector<bool> starts;  // by line
  std::vector<std::string> missing;
  std::size_t count[3] = {};  // of each type, by its place in kEntityTypes
  bool has(std::size_t start) const { return starts[start]; }
};

Chosen chosen_by(const std::vector<std::string_view>& input, std::size_t pairs_from, std::size_t end, EntityTypes types,
                 const TextChoice& choice, CodePage& page) {
  Chosen chosen;
  chosen.starts.resize(input.size());
  std::vector<bool> handle_met(choice.handles().size()), place_met(choice.places().size());
  std::size_t place = 0;
  for (std::size_t i = pairs_from; i + 1 < end; i += 2) {
    EntityType type;
    if (group_code(input[i]) != 0 || !entity_type_of(input[i + 1], &type)) continue;
    ++place;
    if (!types.has(type)) continue;
    // The insertion point is the first 10/20, in an embedded columns part
    // (behind an MTEXT's 101) the first 11/21.
    std::optional<std::string_view> handle, x, y, paper, layout;
    Place::Part part = type == EntityType::kMtext ? Place::kMtext : Place::kText;
    for (std::size_t j = i + 2; j + 1 < input.size() && group_code(input[j]) != 0; j += 2) {
      const int code = group_code(input[j]);
      part = part_after(type, code, part);
      const int x_code = part == Place::kColumns ? 11 : 10;
      std::optional<std::string_view>* mark = code == 5 ? &handle : code == x_code ? &x : code == x_code + 10 ? &y
                                              : code == 67 ? &paper : code == 410 ? &layout : nullptr;
      if (mark != nullptr && !*mark) *mark = input[j + 1];
    }
    const std::uint64_t h = handle ? plain_handle(*handle) : 0;
    bool picked = choice.empty();
    for (std::size_t k = 0; k < choice.handles().size(); ++k) {
      if (h != 0 && choice.handles()[k] == h) picked = handle_met[k] = true;
    }
    for (std::size_t k = 0; k < choice.places().size(); ++k) {
      if (choice.places()[k] == place) picked = place_met[k] = true;
    }
    if (choice.has_area()) {
      const TextArea& a = choice.area();
      const double px = x ? val_Of(*x) : 0, py = y ? val_Of(*y) : 0;
      // Group 67 is an integer group: its fraction is dropped.
      const bool in_paper = paper && std::trunc(val_Of(*paper)) == 1;
      if (in_chosen_layout(in_paper, layout, a.layout, page) && std::min(a.x1, a.x2) <= px && px <= std::max(a.x1, a.x2) && std::min(a.y1, a.y2) <= py &&
          py <= std::max(a.y1, a.y2)) {
        picked = true;
      }
    }
    if (!picked) continue;
    chosen.starts[i] = true;
    ++chosen.count[static_cast<int>(type)];
  }
  for (std::size_t k = 0; k < handle_met.size(); ++k) {
    if (handle_met[k]) continue;
    char text[24];
    std::snprintf(text, sizeof text, "%" PRIX64, choice.handles()[k]);
    chosen.missing.push_back(text);
  }
  for (std::size_t k = 0; k < place_met.size(); ++k) {
    if (!place_met[k]) chosen.missing.push_back("#" + std::to_string(choice.places()[k]));
  }
  return chosen;
}

// Where the drawing ends: after the line "EOF" that follows a line of
// group code 0, in the head line by line, after the entity section's
// marker pair by pair; the input's size when there is no such line.
// Nothing from there on may change.
std::size_t drawing_end(const std::vector<std::string_view>& input) {
  for (std::size_t i = 1; i < input.size(); ++i) {
    if (input[i] == "EOF" && group_code(input[i - 1]) == 0) return i + 1;
    if (is_entities_marker(input, i)) {
      for (std::size_t code = i + 1; code + 1 < input.size(); code += 2) {
        if (group_code(input[code]) == 0 && input[code + 1] == "EOF") return code + 2;
      }
      return input.size();
    }
  }
  return input.size();
}

// The first code line after the line "ENTITIES" that opens the entity
// section, or the input's size.
std::size_t pairs_start(const std::vector<std::string_view>& input) {
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (is_entities_marker(input, i)) return i + 1;
  }
  return input.size();
}

void check_output(const std::vector<std::string_view>& input, std::vector<std::string_view> output,
                  const std::vector<std::string_view>& other_clock, const Run& run, const TrnParam& param,
                  const ConversionOptions& options) {
  const EntityTypes types = options.entity_types;
  const std::unique_ptr<CodePage> page = drawing_page(input, options.encoding);
  FUZZ_CHECK(page != nullptr);
  std::size_t stamps = remove_stamps(output, other_clock);
  std::size_t changed = 0;
  for (EntityType type : kEntityTypes) {
    FUZZ_CHECK(run.counts.changed(type) <= run.counts.total(type));
    FUZZ_CHECK(types.has(type) || run.counts.total(type) == 0);
    changed += run.counts.changed(type);
  }
  FUZZ_CHECK(stamps == 0 || changed > 0);
  FUZZ_CHECK(output.size() == input.size());
  const std::size_t end = drawing_end(input);
  const Chosen chosen = chosen_by(input, pairs_start(input), end, types, options.choice, *page);
  for (EntityType type : kEntityTypes) FUZZ_CHECK(run.counts.changed(type) <= chosen.count[static_cast<int>(type)]);
  FUZZ_CHECK(run.counts.picks_missing == chosen.missing);
  bool in_choice = false;
  std::size_t pairs_from = input.size();  // the first code line after "ENTITIES"
  Place place;
  std::optional<double> factor;
  for (std::size_t i = 0; i < input.size(); ++i) {
    bool code_line = i >= pairs_from && (i - pairs_from) % 2 == 0;
    if (code_line && i + 1 < input.size()) {
      int code = group_code(input[i]);
      if (code == 0) {
        place = Place();
        for (EntityType type : kEntityTypes) {
          if (types.has(type) && input[i + 1] == entity_type_name(type)) {
            place.chosen = true;
            place.type = type;
          }
        }
        place.part = place.type == EntityType::kMtext ? Place::kMtext : Place::kText;
        in_choice = chosen.has(i);
        if (place.chosen) factor = mtext_factor(input, i, place.type, param);
        // Of the content only absolute inline heights change.
        if (place.chosen && place.type != EntityType::kText) {
          FUZZ_CHECK(inline_heights_masked(mtext_content(input, i, place.type), *page) ==
                     inline_heights_masked(mtext_content(output, i, place.type), *page));
        }
      } else if (place.chosen) {
        place.part = part_after(place.type, code, place.part);
      }
    }
    if (input[i] != output[i]) {
      FUZZ_CHECK(i > pairs_from && i < end && !code_line && place.chosen);
      int code = group_code(input[i - 1]);
      if (!in_choice) {
        // Left where it stands: only a TEXT's numbers, written anew.
        FUZZ_CHECK(place.type == EntityType::kText && (code == 10 || code == 20 || code == 40) &&
                   is_number(output[i], val_Of(input[i])));
      } else if (place.type == EntityType::kText) {
        check_rewritten_text(code, input[i], output[i], param);
      } else {
        check_rewritten_other(place, code, input[i], output[i], param, factor);
      }
    }
    if (pairs_from == input.size() && is_entities_marker(input, i)) pairs_from = i + 1;
  }
  FUZZ_CHECK(run.counts.entities_found || run.counts.text_total == 0);
}

// Converts the input twice, with two clocks and a hold limit of a few
// bytes, so that most text entities take the path of a large one, and
// judges the output; and once more holding every entity, which must come
// out the same.
void judge_conversion(const fuzz::RequestInput& input) {
  const TrnParam& param = input.param;
  const std::size_t hold_limit = 1 + input.drawing.size() % 128;
  Run a = convert(input.drawing, param, input.options, "1", hold_limit);
  Run b = convert(input.drawing, param, input.options, "22", hold_limit);
  Run held = convert(input.drawing, param, input.options, "1", std::nullopt);
  FUZZ_CHECK(held.status.ok() == a.status.ok());
  if (a.status.ok()) {
    FUZZ_CHECK(held.output == a.output);
    FUZZ_CHECK(held.counts.picks_missing == a.counts.picks_missing);
    for (EntityType type : kEntityTypes) {
      FUZZ_CHECK(held.counts.total(type) == a.counts.total(type) && held.counts.changed(type) == a.counts.changed(type));
    }
  }
  FUZZ_CHECK(a.status.ok() == b.status.ok());
  if (!a.status.ok()) {
    FUZZ_CHECK(a.status.message() == b.status.message());
    FUZZ_CHECK(a.status.message().find(kName) != std::string::npos);
    return;
  }
  for (EntityType type : kEntityTypes) {
    FUZZ_CHECK(a.counts.total(type) == b.counts.total(type) && a.counts.changed(type) == b.counts.changed(type));
  }
  check_output(input.lines, crlf_lines(a.output), crlf_lines(b.output), a, param, input.options);
}

}  // namespace
}  // namespace dumol

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return dumol::fuzz::with_request(data, size, dumol::judge_conversion);
}
