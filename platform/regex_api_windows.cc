// The regular expressions of the ICU that Windows 10 (1903) and later ship
// as icu.dll, loaded from the system folder when first needed, so that the
// program still starts, with literal replacing, on a Windows without it.
// The functions are declared here as icu.dll exports them (its C
// interface, UChar being a 16-bit unit); no ICU header or import library is
// needed.
#include <windows.h>

#include <cstdint>

#include "platform/internal/regex_api.h"
#include "platform/messages.h"

namespace dumol {
namespace {

struct ParseError {  // UParseError
  std::int32_t line;
  std::int32_t offset;
  char16_t pre_context[16];
  char16_t post_context[16];
};

using OpenFn = void*(__cdecl*)(const char16_t*, std::int32_t, std::uint32_t, ParseError*, int*);
using CloseFn = void(__cdecl*)(void*);
using SetTextFn = void(__cdecl*)(void*, const char16_t*, std::int32_t, int*);
using FindNextFn = std::int8_t(__cdecl*)(void*, int*);
using ReplaceAllFn = std::int32_t(__cdecl*)(void*, const char16_t*, std::int32_t, char16_t*, std::int32_t, int*);
using ErrorNameFn = const char*(__cdecl*)(int);

struct Loaded {
  OpenFn open = nullptr;
  CloseFn close = nullptr;
  SetTextFn set_text = nullptr;
  FindNextFn find_next = nullptr;
  ReplaceAllFn replace_all = nullptr;
  ErrorNameFn error_name = nullptr;
  bool ok = false;
};

template <typename Fn>
bool load(HMODULE module, const char* name, Fn* fn) {
  *fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return *fn != nullptr;
}

const Loaded& loaded() {
  static const Loaded functions = [] {
    Loaded l;
    HMODULE module = LoadLibraryExW(L"icu.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr) return l;
    l.ok = load(module, "uregex_open", &l.open) && load(module, "uregex_close", &l.close) &&
           load(module, "uregex_setText", &l.set_text) && load(module, "uregex_findNext", &l.find_next) &&
           load(module, "uregex_replaceAll", &l.replace_all) && load(module, "u_errorName", &l.error_name);
    return l;
  }();
  return functions;
}

const RegexApi kLoadedApi = {
    [](const char16_t* pattern, std::int32_t length, std::int32_t* error_offset, int* status) -> void* {
      ParseError parse_error{};
      void* regex = loaded().open(pattern, length, 0, &parse_error, status);
      *error_offset = parse_error.offset;
      return regex;
    },
    [](void* regex) { loaded().close(regex); },
    [](void* regex, const char16_t* text, std::int32_t length, int* status) {
      loaded().set_text(regex, text, length, status);
    },
    [](void* regex, int* status) -> bool { return loaded().find_next(regex, status) != 0; },
    [](void* regex, const char16_t* replacement, std::int32_t length, char16_t* out, std::int32_t capacity,
       int* status) { return loaded().replace_all(regex, replacement, length, out, capacity, status); },
    [](int status) { return loaded().error_name(status); },
};

}  // namespace

const RegexApi* system_regex_api(std::string* why) {
  if (loaded().ok) return &kLoadedApi;
  *why = kMsgNoRegexLibrary;
  return nullptr;
}

}  // namespace dumol
