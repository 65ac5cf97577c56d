#include "picture/mtext_content.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dxf/mtext_codes.h"
#include "picture/shown_text.h"
#include "picture/text_place.h"

namespace dumol {
namespace {

// A stretch of shown text, from `begin` on, drawn at `scale` times the
// entity's height.
struct HeightRun {
  std::size_t begin;
  double scale;
};

// Reads MTEXT content into the characters it shows and the heights they
// are drawn at: its codes as mtext_codes() finds them, by character in the
// drawing's code page, and the text between them decoded.
class MtextReader {
 public:
  MtextReader(std::string_view content, CodePage* page, double height)
      : content_(content), page_(page), height_(height) {}
  void run();
  const std::string& shown() const { return shown_; }
  const std::vector<HeightRun>& runs() const { return runs_; }

 private:
  std::string decoded(std::string_view bytes) const { return page_ != nullptr ? page_->decode(bytes) : std::string(bytes); }
  void text(std::string_view bytes);
  void code(const MtextCode& code);
  void emit(std::string_view characters);
  void caret(DecodedCharacters& in);
  void stack(const std::string& argument);
  void inline_height(std::string_view argument);

  std::string_view content_;
  CodePage* page_;
  double height_;
  double scale_ = 1;
  std::vector<double> scales_;  // the scale outside each open brace
  std::string shown_;
  std::vector<HeightRun> runs_;
};

void MtextReader::run() {
  std::size_t at = 0;
  for (const MtextCode& found : mtext_codes(content_, page_)) {
    text(content_.substr(at, found.begin - at));
    code(found);
    at = found.end;
  }
  text(content_.substr(at));
}

// Text between codes: its special characters ("^J", "%%d", ...) read, a
// backslash that starts no code shown as it is.
void MtextReader::text(std::string_view bytes) {
  if (bytes.empty()) return;
  const std::string characters = decoded(bytes);
  DecodedCharacters in(characters);
  while (!in.done()) {
    const std::string_view c = in.next();
    if (c == "^") {
      caret(in);
    } else if (std::string special; c == "%" && read_percent_code(in, &special)) {
      emit(special);
    } else {
      emit(c);
    }
  }
}

void MtextReader::code(const MtextCode& found) {
  switch (found.kind) {
    case MtextCodeKind::kOpen:
      scales_.push_back(scale_);
      break;
    case MtextCodeKind::kClose:
      if (!scales_.empty()) {
        scale_ = scales_.back();
        scales_.pop_back();
      }
      break;
    case MtextCodeKind::kEscaped:
      emit(std::string_view(&found.letter, 1));
      break;
    case MtextCodeKind::kSwitch:
      if (found.letter == 'P' || found.letter == 'N' || found.letter == 'X') emit("\n");
      if (found.letter == '~') emit("\u00A0");
      break;
    case MtextCodeKind::kArgument:
      if (found.letter == 'H') inline_height(found.argument(content_));
      break;
    case MtextCodeKind::kStack:
      stack(decoded(found.argument(content_)));
      break;
  }
}

void MtextReader::emit(std::string_view characters) {
  if (characters.empty()) return;
  if (runs_.empty() || runs_.back().scale != scale_) runs_.push_back({shown_.size(), scale_});
  shown_.append(characters);
}

// After "^": a control character ("^J" a new line, "^I" a tab, shown as
// a space; others nothing), or "^" itself before a space or any other
// character.
void MtextReader::caret(DecodedCharacters& in) {
  const std::string_view c = in.peek();
  if (c.size() != 1 || c[0] < '@' || c[0] > '_') {
    emit("^");
    if (c == " ") in.next();
    return;
  }
  in.next();
  if (c == "J") emit("\n");
  if (c == "I") emit(" ");
}

// The decoded `argument` of "\S": a stack "a^b", "a/b" or "a#b" (a
// backslash takes the character after it as it is), shown "a/b", or the
// one part there is.
void MtextReader::stack(const std::string& argument) {
  std::string parts[2];
  int part = 0;
  DecodedCharacters in(argument);
  while (!in.done()) {
    std::string_view c = in.next();
    if (c == "\\" && !in.done()) {
      c = in.next();
    } else if (part == 0 && (c == "^" || c == "/" || c == "#")) {
      part = 1;
      continue;
    }
    parts[part].append(c);
  }
  for (std::string& text : parts) {
    const std::size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  }
  emit(parts[0]);
  if (!parts[0].empty() && !parts[1].empty()) emit("/");
  emit(parts[1]);
}

// "\H": an absolute height ("2.5"), against the entity's, or one relative
// to the height in force ("0.875x"). Any other argument changes nothing.
void MtextReader::inline_height(std::string_view argument) {
  const std::optional<InlineHeight> height = read_inline_height(argument);
  if (!height || !(height->value > 0) || !std::isfinite(height->value)) return;
  if (height->relative) {
    scale_ *= height->value;
  } else if (height_ > 0 && std::isfinite(height_)) {
    scale_ = height->value / height_;
  }
}

// The scale most characters of `shown` (spaces and line ends left out) are
// drawn at; of two as common, the one seen first. A content of relative
// heights (\H1.0001x;) has as many scales as runs: each is found by its
// value, not by a walk through those seen.
double most_common_scale(const std::string& shown, const std::vector<HeightRun>& runs) {
  std::vector<std::pair<double, std::size_t>> counts;  // in the order first seen
  std::unordered_map<double, std::size_t> place;       // of a scale in counts
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::size_t end = r + 1 < runs.size() ? runs[r + 1].begin : shown.size();
    std::size_t characters = 0;
    for (std::size_t i = runs[r].begin; i < end; ++i) {
      const unsigned char c = static_cast<unsigned char>(shown[i]);
      characters += (c & 0xC0) != 0x80 && c != ' ' && c != '\n';
    }
    const auto [known, added] = place.try_emplace(runs[r].scale, counts.size());
    if (added) {
      counts.push_back({runs[r].scale, characters});
    } else {
      counts[known->second].second += characters;
    }
  }
  auto most = std::max_element(counts.begin(), counts.end(),
                               [](const auto& a, const auto& b) { return a.second < b.second; });
  return most == counts.end() || most->second == 0 ? 1 : most->first;
}

// `shown` with its lines broken where they grow longer than `limit` (in
// the entity's heights): after a space (the spaces at the break left out)
// or before or after a wide character; a word longer than the limit stays
// whole.
std::string wrapped(const std::string& shown, const std::vector<HeightRun>& runs, double limit) {
  std::string out;
  out.reserve(shown.size() + shown.size() / 16);
  std::size_t run = 0, line = 0, chance = std::string::npos;
  double width = 0, width_at_chance = 0;
  auto break_at = [&](std::size_t at) {
    std::size_t end = at;
    while (end > line && shown[end - 1] == ' ') --end;
    out.append(shown, line, end - line);
    out += '\n';
    line = at;
    width -= width_at_chance;
    chance = std::string::npos;
  };
  for (std::size_t i = 0, next = 0; i < shown.size(); i = next) {
    next = i + character_bytes(shown, i);
    while (run + 1 < runs.size() && runs[run + 1].begin <= i) ++run;
    const char c = shown[i];
    if (c == '\n') {
      out.append(shown, line, next - line);
      line = next;
      width = 0;
      chance = std::string::npos;
      continue;
    }
    const double w = character_width(shown, i) * (runs.empty() ? 1 : runs[run].scale);
    if (c == ' ') {
      width += w;
      chance = next;
      width_at_chance = width;
      continue;
    }
    const bool wide = wide_character(shown, i);
    if (wide && i > line) {
      chance = i;
      width_at_chance = width;
    }
    if (width + w > limit && chance != std::string::npos && chance > line) break_at(chance);
    width += w;
    if (wide) {
      chance = next;
      width_at_chance = width;
    }
  }
  out.append(shown, line, std::string::npos);
  return out;
}

}  // namespace

MtextContent mtext_content(std::string_view content, CodePage* page, double height, double reference_width) {
  MtextReader reader(content, page, height);
  reader.run();
  MtextContent shown;
  shown.scale = most_common_scale(reader.shown(), reader.runs());
  const double limit = reference_width / height;
  shown.text = limit > 0 && std::isfinite(limit) ? wrapped(reader.shown(), reader.runs(), limit) : reader.shown();
  return shown;
}

}  // namespace dumol
