// The command line of dumol-batch.
#ifndef DUMOL_BATCH_BATCH_OPTIONS_H_
#define DUMOL_BATCH_BATCH_OPTIONS_H_

#include <string>
#include <vector>

#include "dxf/entity_types.h"
#include "dxf/request.h"
#include "dxf/request_check.h"
#include "dxf/text_choice.h"
#include "platform/status.h"

namespace dumol {

struct BatchOptions {
  enum class Mode { kConvert, kConvertToFolder, kListLayers, kPreview, kHelp, kVersion };
  Mode mode = Mode::kConvert;
  // The entries as the window's controls would hold them, with the
  // window's initial values: every layer, no move, height 1, not fixed.
  std::string layer;
  std::string move_x = "0";
  std::string move_y = "0";
  std::string height = "1";
  bool fixed_size = false;
  bool backup = false;       // keep a replaced output as NAME.bak
  std::string encoding;      // empty: the code page each file declares
  std::string entity_type_list = "TEXT";  // as given to --entity-types
  EntityTypes entity_types;  // the same, read
  // As given to --area, --layout and --handles, and the choice they make.
  std::string area;
  std::string layout;
  std::string handles;
  TextChoice choice;
  std::string output_dir;    // with kConvertToFolder
  std::string preview;       // with kPreview: the SVG picture to write
  // --replace and --replace-regex, in the order given.
  std::vector<TextReplacement> replacements;
  std::vector<std::string> files;
};

// Reads the arguments (argv[0] excluded). Bad usage fails with a one-line
// reason.
Status parse_batch_options(const std::vector<std::string>& args, BatchOptions* options);

// The conversion request for one input and output, with the options' entries.
EnteredRequest batch_request(const BatchOptions& options, const std::string& input, const std::string& output);

// The file name at the end of `path` (UTF-8), after its last "/" (on
// Windows, "\" too).
std::string file_name_of(const std::string& path);

// The output name for `input` in `folder`: the folder and the input's file name.
std::string output_in_folder(const std::string& folder, const std::string& input);

extern const char kBatchUsage[];

// Said on standard error when dumol-batch is interrupted.
extern const char kBatchInterrupted[];

}  // namespace dumol

#endif  // DUMOL_BATCH_BATCH_OPTIONS_H_
