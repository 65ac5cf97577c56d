#include "picture/entity_text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dxf/dxf_format.h"
#include "dxf/entity_types.h"
#include "dxf/mtext_codes.h"
#include "dxf/text_edit.h"

namespace dumol {
namespace {

// Appends the UTF-8 of code point `c`.
void append_utf8(std::string* out, char32_t c) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// ---- Reading the groups ----

// A run [begin, end) of an entity's numeric groups.
struct GroupRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The entity's own groups, and those of the object embedded behind its
// group 101, which the conversion reads by other rules (embedded_part()).
struct EntityParts {
  TextPart own_part;
  TextPart embedded_part;
  GroupRange own;
  GroupRange embedded;  // empty when there is no group 101
};

EntityParts parts_of(const RawEntity& e, EntityType type) {
  EntityParts parts{first_part(type), embedded_part(type), {0, e.numbers.size()}, {}};
  for (std::size_t i = 0; i < e.numbers.size(); ++i) {
    if (group_role(parts.own_part, e.numbers[i].first) == GroupRole::kEmbedded) {
      parts.own.end = i;
      parts.embedded = {i + 1, e.numbers.size()};
      break;
    }
  }
  return parts;
}

// The first value in `range` of group `code`, or NaN.
double value_of(const RawEntity& e, GroupRange range, int code) {
  for (std::size_t i = range.begin; i < range.end; ++i) {
    if (e.numbers[i].first == code) return e.numbers[i].second;
  }
  return std::nan("");
}

// The first value in `range` of a group that has `role` in `part`, or NaN.
double value_of_role(const RawEntity& e, GroupRange range, TextPart part, GroupRole role) {
  for (std::size_t i = range.begin; i < range.end; ++i) {
    if (group_role(part, e.numbers[i].first) == role) return e.numbers[i].second;
  }
  return std::nan("");
}

double or_else(double value, double fallback) { return std::isnan(value) ? fallback : value; }

// The direction of an MTEXT in plan view, and whether it is seen from behind
// (its extrusion points down, so that its up, the extrusion across its
// direction, is mirrored in the plan): its direction vector, its embedded
// columns' one (10/20/30 there), or else its rotation 50 in degrees in the
// plane of its extrusion, as CAD programs read them.
void read_mtext_direction(const RawEntity& e, const EntityParts& parts, TextFields* f) {
  const double nx = or_else(value_of(e, parts.own, 210), 0), ny = or_else(value_of(e, parts.own, 220), 0),
               nz = or_else(value_of(e, parts.own, 230), 1);
  Vec2 direction;
  if (!std::isnan(value_of(e, parts.own, 11)) || !std::isnan(value_of(e, parts.own, 21))) {
    direction = {or_else(value_of(e, parts.own, 11), 0), or_else(value_of(e, parts.own, 21), 0)};
  } else if (!std::isnan(value_of(e, parts.embedded, 10)) || !std::isnan(value_of(e, parts.embedded, 20))) {
    direction = {or_else(value_of(e, parts.embedded, 10), 0), or_else(value_of(e, parts.embedded, 20), 0)};
  } else {
    const double radians = or_else(value_of(e, parts.own, 50), 0) * kDegree;
    direction = ocs_to_plan(nx, ny, nz, 0).linear({std::cos(radians), std::sin(radians)});
  }
  f->rotation = direction.x == 0 && direction.y == 0 ? 0 : std::atan2(direction.y, direction.x) / kDegree;
  const bool usable = std::isfinite(nx) && std::isfinite(ny) && std::isfinite(nz) && (nx != 0 || ny != 0 || nz != 0);
  f->upside_down = usable && nz < 0;
}

// ---- Reading the text ----

// Text written by CodePage::decode() read back as the drawing's
// characters: a backslash of the drawing is "\" (decode() doubles it where
// it would read as an escape), a byte the code page lacks is "\xNN" (one
// character, shown so), any other character is its UTF-8.
class DecodedCharacters {
 public:
  explicit DecodedCharacters(std::string_view text) : text_(text) {}
  bool done() const { return at_ >= text_.size(); }
  // The next character as shown; "\" alone is a backslash. Empty at the end.
  std::string_view peek() const { return step(at_).first; }
  std::string_view next() {
    auto [shown, length] = step(at_);
    at_ += length;
    return shown;
  }

 private:
  // The character at `at` as shown, and the bytes it takes.
  std::pair<std::string_view, std::size_t> step(std::size_t at) const {
    if (at >= text_.size()) return {{}, 0};
    const unsigned char c = static_cast<unsigned char>(text_[at]);
    if (c == '\\' && at + 1 < text_.size()) {
      if (text_[at + 1] == '\\') return {text_.substr(at, 1), 2};
      if ((text_[at + 1] == 'x' || text_[at + 1] == 'X') && at + 3 < text_.size() &&
          std::isxdigit(static_cast<unsigned char>(text_[at + 2])) &&
          std::isxdigit(static_cast<unsigned char>(text_[at + 3]))) {
        return {text_.substr(at, 4), 4};
      }
    }
    std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    length = std::min(length, text_.size() - at);
    return {text_.substr(at, length), length};
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// After "%%" at `in`: the special character it writes, appended to `out`
// ("%%d" °, "%%p" ±, "%%c" ⌀, "%%%" %, "%%nnn" the character numbered
// nnn, "%%u" and "%%o" nothing); any other code is shown as it is.
void append_percent_code(DecodedCharacters& in, std::string* out) {
  const std::string_view code = in.next();
  const char c = code.size() == 1 ? static_cast<char>(code[0] | 0x20) : '\0';
  if (c == 'd') return append_utf8(out, U'\u00B0');
  if (c == 'p') return append_utf8(out, U'\u00B1');
  if (c == 'c') return append_utf8(out, U'\u2300');
  if (c == 'u' || c == 'o') return;
  if (code == "%") return out->push_back('%');
  if (code.size() == 1 && std::isdigit(static_cast<unsigned char>(code[0]))) {
    std::string digits(code);
    while (digits.size() < 3 && in.peek().size() == 1 && std::isdigit(static_cast<unsigned char>(in.peek()[0]))) {
      digits += in.next();
    }
    const int number = std::stoi(digits);
    if (digits.size() == 3 && number > 0) return append_utf8(out, static_cast<char32_t>(number));
    *out += "%%";
    *out += digits;
    return;
  }
  *out += "%%";
  out->append(code);
}

// After a percent sign read from `in`: when another follows, the "%%"
// code, read and appended to `out` ("%%" alone at the end as it is).
bool read_percent_code(DecodedCharacters& in, std::string* out) {
  if (in.peek() != "%") return false;
  in.next();
  if (in.done()) {
    *out += "%%";
  } else {
    append_percent_code(in, out);
  }
  return true;
}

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

TextFields TextFields::of(const RawEntity& e, CodePage* page) {
  // An ATTDEF reads as the ATTRIB it makes.
  EntityType type = EntityType::kAttrib;
  entity_type_of(e.type, &type);
  const EntityParts parts = parts_of(e, type);
  auto own = [&](int code, double fallback) { return or_else(value_of(e, parts.own, code), fallback); };
  auto own_role = [&](GroupRole role) { return value_of_role(e, parts.own, parts.own_part, role); };
  auto embedded_role = [&](GroupRole role) { return value_of_role(e, parts.embedded, parts.embedded_part, role); };
  TextFields f;
  f.insert = {or_else(own_role(GroupRole::kX), or_else(embedded_role(GroupRole::kX), 0)),
              or_else(own_role(GroupRole::kY), or_else(embedded_role(GroupRole::kY), 0))};
  f.height = or_else(own_role(GroupRole::kHeight), 0);
  f.halign = group_int(own(72, 0));
  if (type == EntityType::kMtext) {
    read_mtext_direction(e, parts, &f);
    f.attachment = std::clamp(group_int(own(71, 1)), 1, 9);
    f.vertical = f.halign == 3;
    f.halign = 0;
    f.reference_width = or_else(value_of(e, parts.own, kGroupWidth), or_else(value_of(e, parts.embedded, 40), 0));
    if (e.text.find("\\H") != std::string::npos) f.content_scale = mtext_content(e.text, page, f.height).scale;
    return f;
  }
  const double align_x = own_role(GroupRole::kAlignX), align_y = own_role(GroupRole::kAlignY);
  f.has_align = !std::isnan(align_x) || !std::isnan(align_y);
  f.align = {or_else(align_x, 0), or_else(align_y, 0)};
  f.rotation = own(50, 0);
  f.width_factor = own(41, 1);
  // An attribute keeps its vertical justification in 74 (its 73 is a
  // field length).
  f.valign = group_int(own(type == EntityType::kText ? 73 : 74, 0));
  const int flags = group_int(own(71, 0));
  f.backward = (flags & 2) != 0;
  f.upside_down = (flags & 4) != 0;
  return f;
}

TextPlace place_text(const TextFields& f, const Affine& to_world) {
  TextPlace place;
  const bool fitted = (f.halign == 3 || f.halign == 5) && f.has_align;
  const bool by_insert = (f.halign == 0 && f.valign == 0) || !f.has_align;
  double radians = f.rotation * kDegree;
  Vec2 dir = to_world.linear((f.backward ? -1 : 1) * Vec2{std::cos(radians), std::sin(radians)});
  Vec2 up = to_world.linear((f.upside_down ? -1 : 1) * Vec2{-std::sin(radians), std::cos(radians)});
  place.at = to_world.apply(by_insert || fitted ? f.insert : f.align);
  place.height = f.height * f.content_scale * length(up);
  place.rotation = std::atan2(dir.y, dir.x);
  place.width_factor = length(up) > 0 ? f.width_factor * length(dir) / length(up) : f.width_factor;
  place.mirrored = dir.x * up.y - dir.y * up.x < 0;
  if (f.attachment != 0) {
    place.vertical = f.vertical;
    // Attachment 1 to 9: top, middle, bottom rows of left, centre, right.
    const int attachment = f.attachment - 1;
    place.halign = static_cast<HAlign>(attachment % 3);
    place.valign = attachment / 3 == 0 ? VAlign::kTop : attachment / 3 == 1 ? VAlign::kMiddle : VAlign::kBottom;
    return place;
  }
  if (fitted) {
    if (f.backward) place.at = to_world.apply(f.align);
    Vec2 along = to_world.apply(f.backward ? f.insert : f.align) - place.at;
    place.fit_width = length(along);
    if (place.fit_width > 0) place.rotation = std::atan2(along.y, along.x);
    return place;
  }
  if (f.halign == 4) {  // middle: the centre of the text, whatever 73 says
    place.halign = HAlign::kCentre;
    place.valign = VAlign::kMiddle;
    return place;
  }
  place.halign = f.halign == 1 ? HAlign::kCentre : f.halign == 2 ? HAlign::kRight : HAlign::kLeft;
  place.valign = f.valign == 1   ? VAlign::kBottom
                 : f.valign == 2 ? VAlign::kMiddle
                 : f.valign == 3 ? VAlign::kTop
                                 : VAlign::kBaseline;
  return place;
}

Affine text_to_plan(const RawEntity& e) { return e.type == "MTEXT" ? Affine{} : object_to_plan(e); }

std::string drawn_text(const RawEntity& e, const TextFields& f, CodePage* page) {
  if (e.type == "MTEXT") return mtext_content(e.text, page, f.height, f.vertical ? 0 : f.reference_width).text;
  return plain_text(page != nullptr ? page->decode(e.text) : e.text);
}

std::string plain_text(std::string_view text) {
  std::string out;
  DecodedCharacters in(text);
  while (!in.done()) {
    const std::string_view c = in.next();
    if (c != "%" || !read_percent_code(in, &out)) out.append(c);
  }
  return out;
}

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
