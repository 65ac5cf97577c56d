/*
 * Turns the texts a user entered into a TrnParam. It checks the names before the numbers, so the
 * first failure picks the one message returned.
 */
#include "dxf/request_check.h"

#include <optional>

#include "dxf/messages.h"
#include "platform/output_file.h"

namespace dumol {

Status check_request(const EnteredRequest& request, const NumberFormat& format, TrnParam* param) {
  if (request.input.empty()) return Status::error(kMsgNoInput);
  if (request.output.empty()) return Status::error(kMsgNoOutput);
  // Replacing the input with its own conversion would lose the drawing.
  if (request.output == request.input || same_file(request.input, request.output)) {
    return Status::error(kMsgSameName);
  }
  const std::optional<double> move_x = read_entry(request.move_x, format);
  const std::optional<double> move_y = read_entry(request.move_y, format);
  const std::optional<double> height = read_entry(request.height, format);
  if (!move_x || !move_y || !height) return Status::error(kMsgBadNumber);
  *param = TrnParam{request.input, request.output, request.layer, *move_x, *move_y, *height, request.fixed_size};
  return Status();
}

}  // namespace dumol
