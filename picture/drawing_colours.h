// The colours of a drawing: the 256 indexed colours of the format (ACI) and
// the true colours of group 420, as 0xRRGGBB.
#ifndef DUMOL_PICTURE_DRAWING_COLOURS_H_
#define DUMOL_PICTURE_DRAWING_COLOURS_H_

#include <cstdint>

namespace dumol {

// Index 0 (by block) and 256 (by layer) are not colours of their own; a
// negative index (a layer that is off) counts by its size.
constexpr int kColourByBlock = 0;
constexpr int kColourByLayer = 256;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The colour of index `aci`: 1 to 9 the named colours (7 white, as on the
// dark background of a CAD program), 10 to 249 twenty-four hues in five
// shades, each full and pale, 250 to 255 greys. Other indexes give white.
std::uint32_t aci_rgb(int aci);

// A drawing's colour `rgb` as the picture draws it on its dark background
// (kBackgroundRgb): a colour no lighter than the background in any of its
// channels (true-colour black, near-black) would vanish there, and is
// drawn in the colour opposite the background, white, as CAD programs draw
// colour 7. Any other colour that stands out from the background less than
// kLeastContrast is lifted towards white just as far as it then does; the
// rest are drawn as they are.
std::uint32_t drawn_rgb(std::uint32_t rgb);

}  // namespace dumol

#endif  // DUMOL_PICTURE_DRAWING_COLOURS_H_
