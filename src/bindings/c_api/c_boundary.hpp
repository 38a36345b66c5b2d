// What every exported C function does at the boundary: C strings in as
// lossy UTF-8 text, results out as malloc'd copies, and no exception past
// the export.
#pragma once
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/utf8.hpp"

namespace zq::c_api {

inline std::string text_in(const char* s) { return text::utf8_lossy(s); }

// A NUL-terminated malloc'd copy; a text holding a NUL byte is handed out
// as the empty text. NULL only when memory runs out.
inline char* text_out(std::string_view s) {
  if (s.find('\0') != std::string_view::npos) s = {};
  char* p = static_cast<char*>(std::malloc(s.size() + 1));
  if (p == nullptr) return nullptr;
  if (!s.empty()) std::memcpy(p, s.data(), s.size());
  p[s.size()] = '\0';
  return p;
}

// The pieces joined into one malloc'd text, under the rule of text_out.
char* text_out(const std::vector<std::string>& pieces);

// `count` labels, a NULL entry being the empty text.
std::vector<std::string> labels_in(const char* const* labels, size_t count);

// Runs `fn`, answering `fallback` when anything is thrown.
template <class R, class F>
R guarded(R fallback, F&& fn) noexcept {
  try {
    return fn();
  } catch (...) {
    return fallback;
  }
}

template <class F>
void guarded_void(F&& fn) noexcept {
  try {
    fn();
  } catch (...) {
  }
}

}  // namespace zq::c_api
