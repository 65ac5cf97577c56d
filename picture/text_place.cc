/*
 * Estimates the room text takes without a font. Each character counts 1 or 0.6 text heights by its
 * UTF-8 lead byte, and measure_text() sums these line by line. text_frame() turns that size and a
 * TextPlace into an aligned, padded, rotated rectangle, which estimated_text_box() boxes.
 * stacked_characters() lays out vertical text cell by cell, using the same corner as the frame.
 */
#include "picture/text_place.h"

#include <algorithm>
#include <cmath>

namespace dumol {
namespace {

// How far a block `size` wide (or high) starts before the aligned point:
// none at the start, half of it at the centre, all of it at the end.
double aligned_start(double size, bool at_start, bool at_centre) { return at_start ? 0 : at_centre ? -size / 2 : -size; }

// The left and bottom edges of a vertical text's block of columns, in
// text heights.
Vec2 stacked_corner(const TextPlace& place, int columns, int longest) {
  // In text heights: one column per line, and one cell per character of the longest line.
  const double width = columns * kStackedColumn, height = longest * kStackedPitch;
  // A baseline alignment puts the block's bottom at the point, as bottom does.
  return {aligned_start(width, place.halign == HAlign::kLeft, place.halign == HAlign::kCentre),
          aligned_start(height, place.valign == VAlign::kBottom || place.valign == VAlign::kBaseline,
                        place.valign == VAlign::kMiddle)};
}

}  // namespace

bool drawable(const TextPlace& place) {
  return finite(place.at) && place.height > 0 && std::isfinite(place.height) && std::isfinite(place.rotation) &&
         std::isfinite(place.width_factor) && std::isfinite(place.fit_width);
}

// A lead byte of 0xC0 or more takes the continuation bytes that follow it, up to the text's end.
// Any other byte counts alone, including a stray continuation byte.
std::size_t character_bytes(std::string_view text, std::size_t at) {
  const unsigned char c = static_cast<unsigned char>(text[at]);
  std::size_t end = at + 1;
  if (c >= 0xC0) {
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return end - at;
}

bool wide_character(std::string_view text, std::size_t at) {
  const unsigned char c = static_cast<unsigned char>(text[at]);
  // The half-width katakana are EF BD A1 to EF BE 9F.
  const bool half_kana = c == 0xEF && at + 1 < text.size() &&
                         (static_cast<unsigned char>(text[at + 1]) == 0xBD || static_cast<unsigned char>(text[at + 1]) == 0xBE);
  return c >= 0xE0 && !half_kana;
}

TextSize measure_text(const std::string& text) {
  TextSize size;
  double line = 0;
  int characters = 0;
  for (std::size_t i = 0; i < text.size(); i += character_bytes(text, i)) {
    if (text[i] == '\n') {
      size.width = std::max(size.width, line);
      line = 0;
      characters = 0;
      ++size.lines;
      continue;
    }
    size.longest = std::max(size.longest, ++characters);
    line += character_width(text, i);
  }
  size.width = std::max(size.width, line);
  return size;
}

std::vector<StackedCharacter> stacked_characters(const TextPlace& place, const std::string& text) {
  const TextSize size = measure_text(text);
  const int columns = size.lines, longest = size.longest;
  const Vec2 corner = stacked_corner(place, columns, longest);
  const double top = corner.y + longest * kStackedPitch;
  std::vector<StackedCharacter> characters;
  int column = 0, row = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++column;
      row = 0;
      continue;
    }
    const std::size_t end = i + character_bytes(text, i);
    // Columns run right to left from the first line. With 2 columns and valign top, corner.y is -2
    // pitches and top is 0, so the first character sits at x 1.5 columns, y -0.5 pitch.
    const Vec2 centre{corner.x + (columns - column - 0.5) * kStackedColumn, top - (row + 0.5) * kStackedPitch};
    characters.push_back({text.substr(i, end - i), centre});
    ++row;
    // Skips the rest of a multi-byte character; the loop's ++i then reaches the next one.
    i = end - 1;
  }
  return characters;
}

TextFrame text_frame(const TextPlace& place, TextSize size, double margin) {
  const double h = place.height;
  double width = 0, total = 0, left = 0, bottom = 0;
  if (place.vertical) {
    const Vec2 corner = stacked_corner(place, size.lines, size.longest);
    width = size.lines * kStackedColumn * h;
    total = size.longest * kStackedPitch * h;
    left = corner.x * h;
    bottom = corner.y * h;
  } else {
    // Fit text fills fit_width and is laid from the point (left 0), whatever its halign.
    width = place.fit_width > 0 ? place.fit_width : size.width * h * place.width_factor;
    total = h * (1 + (size.lines - 1) * kLineSpacing);
    left = aligned_start(width, place.fit_width > 0 || place.halign == HAlign::kLeft, place.halign == HAlign::kCentre);
    // Baseline and bottom both put the bottom edge at the point. For example, "ABCDE" 2 high,
    // right and top: width 6, left -6, bottom -2, so the box runs 4..10 by 18..20 around (10,20).
    bottom = place.valign == VAlign::kTop ? -total : place.valign == VAlign::kMiddle ? -total / 2 : 0;
  }
  const double pad = margin * h;
  left -= pad;
  bottom -= pad;
  width += 2 * pad;
  total += 2 * pad;
  const double c = std::cos(place.rotation), s = std::sin(place.rotation);
  const double mirror = place.mirrored ? -1 : 1;
  // Turns the local point by the rotation; mirrored negates local y first, putting the glyphs' up
  // on the other side of the direction.
  auto corner = [&](double x, double y) { return place.at + Vec2{x * c - mirror * y * s, x * s + mirror * y * c}; };
  // The corners run bottom-left, bottom-right, top-right, top-left of the text's own frame.
  // distance_to_frame() in the picker takes its two sides from corners 1 and 3 against corner 0.
  return {corner(left, bottom), corner(left + width, bottom), corner(left + width, bottom + total),
          corner(left, bottom + total)};
}

Box estimated_text_box(const TextPlace& place, TextSize size) {
  Box box;
  for (const Vec2& corner : text_frame(place, size, 0)) box.add(corner);
  return box;
}

}  // namespace dumol
