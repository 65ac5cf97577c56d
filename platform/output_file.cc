// OutputFile on every system, and the temporary names; the system calls
// are in output_file_posix.cc and output_file_windows.cc.
#include "platform/output_file.h"

#include <filesystem>
#include <random>

#include "platform/internal/system_output_file.h"

namespace dumol {
namespace {

// UTF-8 both ways, also on Windows, where a std::string path would be read
// in the ANSI code page.
std::filesystem::path path_of(const std::string& utf8) { return std::filesystem::u8path(utf8); }

// u8string() gives char8_t text under C++20, so building from its iterators yields a std::string
// under either standard.
std::string utf8_of(const std::filesystem::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

OutputFile::OutputFile() : file_(new_system_output_file()) {}
OutputFile::~OutputFile() = default;
Status OutputFile::create(const std::string& path, Replaced replaced) { return file_->create(path, replaced); }
Status OutputFile::write(const char* data, std::size_t size) { return file_->write(data, size); }
Status OutputFile::commit() { return file_->commit(); }
const std::string& OutputFile::temporary_path() const { return file_->temporary_path(); }
const std::string& OutputFile::backup_path() const { return file_->backup_path(); }

// For example, "plan.dxf" becomes "plan.dxf.bak". Through replaced_file(), a symbolic link's
// backup lies beside the file it points to.
std::string backup_name(const std::string& output) { return replaced_file(output) + ".bak"; }

std::string folder_of(const std::string& path) {
  std::string folder = utf8_of(path_of(path).parent_path());
  // parent_path() of a bare name such as "a.dxf" is empty, so "." stands for the current folder.
  return folder.empty() ? "." : folder;
}

std::string hidden_name(const std::string& target, const std::string& suffix) {
  constexpr std::size_t kNameMax = 255;
  // One byte is kept for the leading dot. With ".dumol-XXXXXX" (13 bytes) the name keeps at most
  // 255 - 1 - 13 = 241 bytes.
  const std::size_t kept = kNameMax - 1 - suffix.size();
  std::string name = utf8_of(path_of(target).filename());
  if (name.size() > kept) {
    std::size_t cut = kept;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return folder_of(target) + "/." + name + suffix;
}

std::string temporary_pattern(const std::string& target) { return hidden_name(target, ".dumol-XXXXXX"); }

std::string random_name(const std::string& pattern) {
  static constexpr char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 generator{std::random_device{}()};
  // sizeof counts the closing null, so the last index, sizeof - 2, is '9'.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kCharacters - 2);
  std::string name = pattern;
  // Replaces the last six bytes, so the pattern must be at least six bytes long.
  for (std::size_t i = name.size() - 6; i < name.size(); ++i) name[i] = kCharacters[pick(generator)];
  return name;
}

}  // namespace dumol
