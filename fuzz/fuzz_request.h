// The conversion request that the fuzz targets of the conversion and of the
// preview read from the first three bytes of their input:
//   byte 0: bit 0 fixed size; bits 1-2 the layer ("", "wall", "文字", or the
//           value line after the first group code 8 of the file); bits 3-4
//           the code page ("", "UTF-8", "ANSI_1252", "ANSI_932"); bits 5-6
//           the choice of text: none, an area, picks, both (see
//           choice_from());
//   byte 1: move X (low four bits) and move Y (high four bits), and
//   byte 2: the height value (low four bits), each from kNumbers; bits 4-6
//           the entity types (TEXT, MTEXT, ATTRIB), none of them meaning
//           TEXT alone, the default; bit 7 the area's layout: the model
//           space, or the value after the first group code 410.
#ifndef DUMOL_FUZZ_FUZZ_REQUEST_H_
#define DUMOL_FUZZ_FUZZ_REQUEST_H_

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/dxf_format.h"
#include "dxf/numeric_text.h"
#include "dxf/text_choice.h"
#include "dxf/trn_dxf.h"
#include "fuzz/fuzz_util.h"

namespace dumol::fuzz {

// The bytes of the request at the input's start.
constexpr std::size_t kRequestSize = 3;
inline const double kNumbers[16] = {0, 1, -1, 0.5, 2.5, -3.75, 1e-7, 1e15, -1e15, 123456.789, 1e300, -1e300, 1e-300, 0.1,
                             std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};

// The value line after the first group code 8 of `lines`.
inline std::string layer_value(const std::vector<std::string_view>& lines) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (group_code(lines[i]) == 8) return std::string(lines[i + 1]);
  }
  return "";
}

// The request of the input's first kRequestSize bytes `head`.
inline TrnParam request_from(const std::uint8_t* head, const std::vector<std::string_view>& lines) {
  TrnParam param;
  param.FixSize = (head[0] & 1) != 0;
  switch ((head[0] >> 1) & 3) {
    case 0: param.Layer = ""; break;
    case 1: param.Layer = "wall"; break;
    case 2: param.Layer = "文字"; break;
    default: param.Layer = layer_value(lines);
  }
  param.MoveX = kNumbers[head[1] & 15];
  param.MoveY = kNumbers[head[1] >> 4];
  param.StrH = kNumbers[head[2] & 15];
  return param;
}

// The value line after the first code line of group `code` in `lines`,
// taken pair by pair as a drawing's head is not; empty when there is none.
inline std::string_view first_value(const std::vector<std::string_view>& lines, int code) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (group_code(lines[i]) == code) return lines[i + 1];
  }
  return {};
}

// The choice of the request's bytes 0 and 2: the area between (0, 0) and
// the file's first 10/20 values, the pick of the file's first group 5
// value and of the second text entity, or both.
inline TextChoice choice_from(const std::uint8_t* head, const std::vector<std::string_view>& lines) {
  TextChoice choice;
  const unsigned kind = (head[0] >> 5) & 3;
  if ((kind & 1) != 0) {
    const std::string layout = (head[2] & 0x80) != 0 ? std::string(first_value(lines, 410)) : std::string();
    choice.set_area(make_area(0, 0, val_Of(first_value(lines, 10)), val_Of(first_value(lines, 20)), layout));
  }
  if ((kind & 2) != 0) {
    choice.pick_handle(read_handle(first_value(lines, 5)));
    choice.pick_place(2);
  }
  return choice;
}

// The code page chosen by bits 3-4 of the request's first byte.
inline std::string encoding_from(std::uint8_t byte) {
  static const char* const kEncodings[] = {"", "UTF-8", "ANSI_1252", "ANSI_932"};
  return kEncodings[(byte >> 3) & 3];
}

// The entity types chosen by bits 4-6 of the request's third byte.
inline EntityTypes types_from(std::uint8_t byte) {
  unsigned bits = (byte >> 4) & 7;
  if (bits == 0) return EntityTypes();
  EntityTypes types = EntityTypes::none();
  for (EntityType type : kEntityTypes) {
    if ((bits >> static_cast<unsigned>(type) & 1) != 0) types.add(type);
  }
  return types;
}

// A fuzz input taken apart: the drawing after the request, its lines, and
// the request: its parameters and the conversion's options, whose clock
// each target sets itself.
struct RequestInput {
  std::string_view drawing;
  std::vector<std::string_view> lines;
  TrnParam param;
  ConversionOptions options;
};

// Takes `data` apart; false when it is too short to hold a request.
inline bool read_input(const std::uint8_t* data, std::size_t size, RequestInput* input) {
  if (size < kRequestSize) return false;
  input->drawing = std::string_view(reinterpret_cast<const char*>(data) + kRequestSize, size - kRequestSize);
  input->lines = split_lines(input->drawing);
  input->param = request_from(data, input->lines);
  input->options.encoding = encoding_from(data[0]);
  input->options.entity_types = types_from(data[2]);
  input->options.choice = choice_from(data, input->lines);
  return true;
}

// The body of LLVMFuzzerTestOneInput() for a target whose input starts with
// a request: `judge(const RequestInput&)` for every input that holds one.
template <typename Judge>
int with_request(const std::uint8_t* data, std::size_t size, Judge judge) {
  RequestInput input;
  if (read_input(data, size, &input)) judge(input);
  return 0;
}

}  // namespace dumol::fuzz

#endif  // DUMOL_FUZZ_FUZZ_REQUEST_H_
