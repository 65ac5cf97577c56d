// Where a line of text stands in the picture, and the room it takes there,
// estimated from its characters: the window and the SVG picture draw the
// glyphs with whatever font they have, but cull, fit and box text by these
// estimates, which need no font.
#ifndef DUMOL_PICTURE_TEXT_PLACE_H_
#define DUMOL_PICTURE_TEXT_PLACE_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "picture/picture_style.h"
#include "picture/plane.h"

namespace dumol {

// Where and how a line of text stands, in world coordinates.
enum class HAlign : std::uint8_t { kLeft, kCentre, kRight };
enum class VAlign : std::uint8_t { kBaseline, kBottom, kMiddle, kTop };

struct TextPlace {
  Vec2 at;                 // the point the alignment refers to
  double height = 0;       // cap height, world units
  double rotation = 0;     // radians, counter-clockwise from +X
  double width_factor = 1;
  double fit_width = 0;    // > 0: the text is stretched to this width (aligned and fit text)
  bool mirrored = false;   // the glyphs' up is against the direction's left (mirrored text)
  // Characters stacked top to bottom, lines as columns from right to left
  // (an MTEXT drawn top to bottom); see stacked_characters().
  bool vertical = false;
  HAlign halign = HAlign::kLeft;
  VAlign valign = VAlign::kBaseline;
};

// Whether a text at `place` can be drawn: every number finite, the height
// above zero.
bool drawable(const TextPlace& place);

// One character of a vertical text: its UTF-8, and the centre of its cell
// in the text's own frame, in text heights (x along the text's direction,
// y up, the place's point at the origin).
struct StackedCharacter {
  std::string text;
  Vec2 centre;
};

// Each cell of a vertical text is as high as the font's size (about that of
// a full-width character), and its columns are as far apart as the lines of
// a text drawn across.
constexpr double kStackedPitch = kFontPerHeight;
constexpr double kStackedColumn = kLineSpacing;

// The characters of `text` (UTF-8, lines separated by '\n') as a text
// drawn top to bottom stacks them: the first line is the right column, and
// the block of columns is aligned by place.halign and place.valign (left,
// centre, right; top, middle, bottom).
std::vector<StackedCharacter> stacked_characters(const TextPlace& place, const std::string& text);

// The character of UTF-8 `text` that starts at byte `at`: its bytes,
// whether it is a wide one (CJK, kana, symbols of three or four bytes, but
// for the half-width katakana), and its width in text heights at width
// factor 1 (a wide one 1, any other 0.6).
std::size_t character_bytes(std::string_view text, std::size_t at);
bool wide_character(std::string_view text, std::size_t at);
inline double character_width(std::string_view text, std::size_t at) { return wide_character(text, at) ? 1.0 : 0.6; }

// The size of a text, estimated from its characters: its widest line in
// text heights at width factor 1 (by character_width()), its number of lines (the columns of a vertical
// text), and the characters of its longest line.
struct TextSize {
  double width = 0;
  int lines = 1;
  int longest = 0;
};
TextSize measure_text(const std::string& text);

// The corners of the rectangle a text of `size` at `place` takes, in
// order around it, with `margin` text heights of room on each side:
// turned with the text, so that a frame drawn through them fits it.
using TextFrame = std::array<Vec2, 4>;
TextFrame text_frame(const TextPlace& place, TextSize size, double margin);

// A rough extent of a text, used for the drawing's extents and for culling:
// the box of a text of `size` at `place`.
Box estimated_text_box(const TextPlace& place, TextSize size);
inline Box estimated_text_box(const TextPlace& place, const std::string& text) {
  return estimated_text_box(place, measure_text(text));
}

}  // namespace dumol

#endif  // DUMOL_PICTURE_TEXT_PLACE_H_
