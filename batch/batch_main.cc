// dumol-batch: the window's conversion and layer list, from the command line.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_options.h"
#include "batch/console.h"
#include "dxf/messages.h"
#include "dxf/request_check.h"
#include "dxf/scan_layer.h"
#include "dxf/trn_dxf.h"
#include "picture/drawing_geometry.h"
#include "picture/messages.h"
#include "picture/svg_writer.h"
#include "picture/text_plan.h"
#include "platform/output_file.h"
#include "platform/user_locale.h"

namespace dumol {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kRefused = 2;

int list_layers(const BatchOptions& options) {
  std::vector<std::string> names;
  Status status = scan_Layer(options.files[0], &names, options.encoding);
  if (!status.ok()) {
    std::cerr << status.message() << '\n';
    return kFailed;
  }
  for (const std::string& name : names) std::cout << name << '\n';
  return kOk;
}

// Writes the picture to `path` as it is made; an earlier file of that name
// stays until the whole picture is written.
Status write_picture(const std::string& path, const DrawingGeometry& geometry, const TextPlan& plan,
                     const std::string& title) {
  OutputFile file;
  Status status = file.create(path);
  if (status.ok()) {
    status = write_svg_picture(geometry, plan, title,
                               [&file](std::string_view piece) { return file.write(piece.data(), piece.size()); });
  }
  if (status.ok()) status = file.commit();
  return status;
}

// Draws what the request would do to the input as an SVG picture; the
// request is checked as for a conversion whose output is the picture (so
// it never replaces the input). Prints the counts and the notes of the
// reading.
int preview(const BatchOptions& options, const NumberFormat& format) {
  const std::string& input = options.files[0];
  TrnParam param;
  const Status checked = check_request(batch_request(options, input, options.preview), format, &param);
  if (!checked.ok()) {
    std::cerr << input << ": " << checked.message() << '\n';
    return kRefused;
  }
  DrawingGeometry geometry;
  GeometryOptions geometry_options;
  geometry_options.encoding = options.encoding;
  // The reading keeps no more than the picture writes.
  geometry_options.list_budget = kSvgBudget;
  Status status = read_drawing_geometry(input, geometry_options, &geometry);
  TextPlan plan;
  if (status.ok()) {
    status = plan_text_changes(geometry, param, options.entity_types, options.encoding, &plan, options.choice,
                               options.replacements);
  }
  if (status.ok()) status = write_picture(options.preview, geometry, plan, file_name_of(input));
  if (!status.ok()) {
    std::cerr << status.message() << '\n';
    return kFailed;
  }
  std::cout << input << " → " << options.preview << ": " << msg_would_change(plan) << '\n';
  for (const std::string& note : geometry.notes) std::cout << note << '\n';
  return kOk;
}

// Checks and converts one file; prints one line on standard output when it
// went well, the message on standard error when not.
int convert_one(const BatchOptions& options, const std::string& input, const std::string& output,
                const NumberFormat& format, const ConversionOptions& conversion_options) {
  TrnParam param;
  const Status checked = check_request(batch_request(options, input, output), format, &param);
  if (!checked.ok()) {
    std::cerr << input << ": " << checked.message() << '\n';
    return kRefused;
  }
  ConversionCounts counts;
  Status status = trn_Dxf(param, conversion_options, &counts);
  if (!status.ok()) {
    std::cerr << status.message() << '\n';
    return kFailed;
  }
  std::cout << input << " → " << output << ": " << msg_converted(counts, options.entity_types);
  if (!counts.backup.empty()) std::cout << msg_backup_kept(counts.backup);
  std::cout << '\n';
  return kOk;
}

int run(const std::vector<std::string>& args) {
  BatchOptions options;
  if (const Status usage = parse_batch_options(args, &options); !usage.ok()) {
    std::cerr << "dumol-batch: " << usage.message() << "\n\n" << kBatchUsage;
    return kRefused;
  }
  switch (options.mode) {
    case BatchOptions::Mode::kHelp:
      std::cout << kBatchUsage;
      return kOk;
    case BatchOptions::Mode::kVersion:
      std::cout << "dumol-batch " << DUMOL_VERSION << '\n';
      return kOk;
    case BatchOptions::Mode::kListLayers:
      return list_layers(options);
    case BatchOptions::Mode::kPreview:
    case BatchOptions::Mode::kConvert:
    case BatchOptions::Mode::kConvertToFolder:
      break;
  }
  const NumberFormat format = locale_number_format();
  if (options.mode == BatchOptions::Mode::kPreview) return preview(options, format);
  const ConversionOptions conversion_options{locale_stamp_clock(), options.encoding, options.entity_types,
                                             options.backup, options.choice, options.replacements};
  if (options.mode == BatchOptions::Mode::kConvert) {
    return convert_one(options, options.files[0], options.files[1], format, conversion_options);
  }
  int worst = kOk;
  for (const std::string& input : options.files) {
    int result = convert_one(options, input, output_in_folder(options.output_dir, input), format, conversion_options);
    if (result == kRefused || (result == kFailed && worst == kOk)) worst = result;
  }
  return worst;
}

}  // namespace
}  // namespace dumol

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  dumol::use_utf8_console();
  // Ctrl-C, kill and a closed terminal leave no temporary file behind and
  // end the run as a failed conversion.
  dumol::end_on_interrupt(dumol::kBatchInterrupted);
  return dumol::run(dumol::command_line_arguments(argc, argv));
}
