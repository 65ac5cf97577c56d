#include "dxf/request_check.h"

#include <optional>

#include "dxf/messages.h"
#include "platform/output_file.h"

namespace dumol {

CheckResult check_request(const TrnRequest& request, const NumberFormat& format) {
  CheckResult result;
  if (request.Input.empty()) {
    result.message = kMsgNoInput;
  } else if (request.Oname.empty()) {
    result.message = kMsgNoOutput;
  } else if (request.Oname == request.Input || same_file(request.Input, request.Oname)) {
    // Replacing the input with its own conversion would lose the drawing.
    result.message = kMsgSameName;
  } else {
    std::optional<double> move_x = read_entry(request.MoveX, format);
    std::optional<double> move_y = read_entry(request.MoveY, format);
    std::optional<double> height = read_entry(request.StrH, format);
    if (!move_x || !move_y || !height) {
      result.message = kMsgBadNumber;
    } else {
      result.param = TrnParam{request.Input, request.Oname, request.Layer, *move_x, *move_y, *height,
                              request.FixSize};
    }
  }
  return result;
}

}  // namespace dumol
