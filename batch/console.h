// The command line and the console, as each system has them: the POSIX
// ones as they are (console_posix.cc), Windows' read as wide characters
// and written so that Japanese reads in any console (console_windows.cc).
#ifndef DUMOL_BATCH_CONSOLE_H_
#define DUMOL_BATCH_CONSOLE_H_

#include <string>
#include <vector>

namespace dumol {

// The program's arguments after its name, in UTF-8. On Windows they are
// read from GetCommandLineW(), not from `argv`, whose bytes are in the ANSI
// code page and lose every character it lacks.
std::vector<std::string> command_line_arguments(int argc, char** argv);

// Makes std::cout and std::cerr take UTF-8 text. On Windows, text goes to a
// console as characters (WriteConsoleW), whatever the console's code page;
// to a file or a pipe as the UTF-8 bytes themselves, with the same LF line
// ends as on Linux. Call once, at the start.
void use_utf8_console();

}  // namespace dumol

#endif  // DUMOL_BATCH_CONSOLE_H_
