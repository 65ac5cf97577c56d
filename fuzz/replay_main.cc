// Runs a fuzz target without libFuzzer: every file named on the command
// line, and every file under every folder named there, is handed to the
// target once, in name order. A failed check aborts, and the last name
// printed is the input.
//
//   replay_TARGET NAME...
//     the project's own inputs: a name that does not exist is passed over
//     (not every target has regressions), but a run that replays nothing
//     fails;
//   replay_TARGET --optional NAME...
//     the real drawings beside the project, which may be missing: a run
//     that replays nothing says so and ends with status 77 (kSkipped),
//     which ctest reports as skipped, or with 1 where the real drawings are
//     required: in continuous integration (CI set, as CI services set it,
//     or DUMOL_REQUIRE_EZDXF, as .ci/run sets it).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

constexpr int kSkipped = 77;

std::vector<fs::path> files_under(const fs::path& path) {
  std::vector<fs::path> files;
  std::error_code error;
  if (fs::is_regular_file(path, error)) {
    files.push_back(path);
  } else if (fs::is_directory(path, error)) {
    for (const auto& entry : fs::recursive_directory_iterator(path, error)) {
      if (entry.is_regular_file(error)) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string contents_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool is_set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0' && std::string_view(value) != "0" && std::string_view(value) != "false";
}

bool real_drawings_required() { return is_set("CI") || is_set("DUMOL_REQUIRE_EZDXF"); }

}  // namespace

int main(int argc, char** argv) {
  const bool optional = argc > 1 && std::strcmp(argv[1], "--optional") == 0;
  std::size_t count = 0;
  for (int i = optional ? 2 : 1; i < argc; ++i) {
    std::vector<fs::path> files = files_under(argv[i]);
    if (files.empty()) std::printf("nothing to replay in %s\n", argv[i]);
    for (const fs::path& file : files) {
      std::printf("%s\n", file.c_str());
      std::fflush(stdout);
      std::string bytes = contents_of(file);
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++count;
    }
  }
  std::printf("replayed %zu inputs\n", count);
  if (count > 0) return 0;
  if (!optional) return 1;
  if (real_drawings_required()) {
    std::printf("the real drawings are required here (CI or DUMOL_REQUIRE_EZDXF is set)\n");
    return 1;
  }
  return kSkipped;
}
