// The command line and the console on POSIX systems: bytes as they are.
#include "batch/console.h"

namespace dumol {

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void use_utf8_console() {}

}  // namespace dumol
