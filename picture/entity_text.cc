#include "picture/entity_text.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

TextFields TextFields::of(const RawEntity& e) {
  TextFields f;
  f.insert = {e.number(10), e.number(20)};
  f.has_align = e.has(11) || e.has(21);
  f.align = {e.number(11), e.number(21)};
  f.height = e.number(40);
  f.rotation = e.number(50);
  f.width_factor = e.number(41, 1);
  f.halign = group_int(e.number(72));
  // An attribute keeps its vertical justification in 74 (its 73 is a
  // field length).
  f.valign = group_int(e.number(e.type == "TEXT" ? 73 : 74));
  if (e.type == "MTEXT") {
    // 11/21 is the direction of the text, not a point.
    f.has_align = false;
    f.width_factor = 1;
    if (e.has(11)) f.rotation = std::atan2(f.align.y, f.align.x) / kDegree;
    f.attachment = std::clamp(group_int(e.number(71, 1)), 1, 9);
    f.vertical = group_int(e.number(72, 1)) == 3;
  } else {
    const int flags = group_int(e.number(71));
    f.backward = (flags & 2) != 0;
    f.upside_down = (flags & 4) != 0;
  }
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
  place.height = f.height * length(up);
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

std::string plain_text(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "%%") != 0 || i + 2 >= text.size()) {
      out.push_back(text[i]);
      continue;
    }
    char code = static_cast<char>(text[i + 2] | 0x20);
    i += 2;
    if (code == 'd') append_utf8(&out, U'\u00B0');
    else if (code == 'p') append_utf8(&out, U'\u00B1');
    else if (code == 'c') append_utf8(&out, U'\u2300');
    else if (text[i] == '%') out.push_back('%');
    else if (code != 'u' && code != 'o') out.append(text.substr(i - 2, 3));
  }
  return out;
}

std::string plain_mtext(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '{' || c == '}') continue;
    if (c != '\\' || i + 1 >= text.size()) {
      out.push_back(c);
      continue;
    }
    char code = text[++i];
    switch (code) {
      case 'P': out.push_back('\n'); break;
      case '~': out.push_back(' '); break;
      case '\\': case '{': case '}': out.push_back(code); break;
      case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': break;
      case 'S': {  // stacked text "a^b;" shown as "a/b"
        std::size_t end = text.find(';', i);
        std::string stacked(text.substr(i + 1, (end == std::string_view::npos ? text.size() : end) - i - 1));
        std::replace_if(stacked.begin(), stacked.end(), [](char s) { return s == '^' || s == '#'; }, '/');
        out += stacked;
        i = end == std::string_view::npos ? text.size() : end;
        break;
      }
      default: {  // \A1; \H2.5x; \fArial|b0; \C1; ... up to the semicolon
        std::size_t end = text.find(';', i);
        i = end == std::string_view::npos ? text.size() : end;
      }
    }
  }
  return out;
}

}  // namespace dumol
