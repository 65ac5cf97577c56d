#include "picture/drawing_colours.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdlib>
#include <initializer_list>

#include "picture/picture_style.h"

namespace dumol {
namespace {

constexpr std::uint32_t kNamed[10] = {kWhite,   0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                      0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
constexpr std::uint32_t kGreys[6] = {0x333333, 0x5B5B5B, 0x848484, 0xADADAD, 0xD6D6D6, 0xFFFFFF};
constexpr double kShades[5] = {255, 165, 127, 76, 38};

std::uint32_t rgb(double r, double g, double b) {
  auto byte = [](double v) { return static_cast<std::uint32_t>(std::floor(v)); };
  return byte(r) << 16 | byte(g) << 8 | byte(b);
}

// The colour of hue `degrees` (0 red, 120 green, 240 blue) at `value`,
// full or half saturated.
std::uint32_t hue_rgb(double degrees, double value, bool pale) {
  double low = pale ? value / 2 : 0;
  double sector = degrees / 60;
  int whole = static_cast<int>(sector);
  double rising = low + (value - low) * (sector - whole), falling = value - (value - low) * (sector - whole);
  switch (whole) {
    case 0: return rgb(value, rising, low);
    case 1: return rgb(falling, value, low);
    case 2: return rgb(low, value, rising);
    case 3: return rgb(low, falling, value);
    case 4: return rgb(rising, low, value);
    default: return rgb(value, low, falling);
  }
}

// The channels of a colour 0xRRGGBB, by their place.
constexpr int kShifts[3] = {16, 8, 0};

// The relative luminance of `rgb` as a screen shows it (sRGB).
double luminance(std::uint32_t rgb) {
  constexpr double kWeights[3] = {0.2126, 0.7152, 0.0722};
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    const double c = static_cast<double>((rgb >> kShifts[i]) & 0xFF) / 255;
    sum += kWeights[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return sum;
}

double contrast(std::uint32_t a, std::uint32_t b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `rgb` with each channel `share` of the way to full.
std::uint32_t towards_white(std::uint32_t rgb, double share) {
  std::uint32_t lifted = 0;
  for (int shift : kShifts) {
    const double c = (rgb >> shift) & 0xFF;
    lifted |= static_cast<std::uint32_t>(std::floor(c + share * (255 - c))) << shift;
  }
  return lifted;
}

}  // namespace

std::uint32_t aci_rgb(int aci) {
  if (aci < -255 || aci > 255) return kWhite;
  aci = std::abs(aci);
  if (aci < 10) return kNamed[aci];
  if (aci >= 250) return kGreys[aci - 250];
  int row = aci % 10;
  return hue_rgb((aci / 10 - 1) * 15.0, kShades[row / 2], row % 2 == 1);
}

std::uint32_t drawn_rgb(std::uint32_t rgb) {
  const bool shows = std::any_of(std::begin(kShifts), std::end(kShifts), [rgb](int shift) {
    return ((rgb >> shift) & 0xFF) > ((kBackgroundRgb >> shift) & 0xFF);
  });
  if (!shows) return kWhite;
  // A lift of a 64th of the way to white at a time.
  constexpr int kLiftSteps = 64;
  for (int step = 0; step < kLiftSteps; ++step) {
    const std::uint32_t lifted = towards_white(rgb, static_cast<double>(step) / kLiftSteps);
    if (contrast(lifted, kBackgroundRgb) >= kLeastContrast) return lifted;
  }
  return kWhite;
}

}  // namespace dumol
