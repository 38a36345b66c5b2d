// The font stacks the pages use and the one writer of a text's font
// attributes. Chart renderers reach it through their style record's roles
// (plot's style_record.hpp); the page layer's own pictures (export sheets,
// placeholders) write their few texts through it too, so `font-family` is
// written in this one place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/text/digit_writers.hpp"

namespace zq::html {

inline constexpr std::string_view kSansFace = "Arial,sans-serif";
inline constexpr std::string_view kTitleFace = "-apple-system,Arial,sans-serif";
inline constexpr std::string_view kWordFace = "'Segoe UI',Arial,sans-serif";
inline constexpr std::string_view kCodeFace = "Menlo,Consolas,monospace";
inline constexpr std::string_view kSystemFace = "system-ui,-apple-system,Arial,sans-serif";
inline constexpr std::string_view kSystemUiFace = "system-ui,Arial,sans-serif";

// A font: its stack, its size in px (0: none written, the size follows
// elsewhere) and its weight (0: none written).
struct FontRole {
  std::string_view family;
  int32_t size = 0;
  int32_t weight = 0;
};

namespace font_detail {
template <size_t N>
inline char* put_chars(char* p, const char (&s)[N]) {
  std::memcpy(p, s, N - 1);
  return p + N - 1;
}
}  // namespace font_detail

// ` font-family="{family}"`: a role's font through put_font, or a stack
// whose size is computed per mark and written after it.
inline char* put_font_family(char* p, std::string_view family) {
  p = font_detail::put_chars(p, " font-family=\"");
  std::memcpy(p, family.data(), family.size());
  p += family.size();
  *p++ = '"';
  return p;
}

// A role's font: ` font-family="{family}"`, then ` font-size="{size}"` and
// ` font-weight="{weight}"` where the role sets them.
inline char* put_font(char* p, const FontRole& f) {
  p = put_font_family(p, f.family);
  if (f.size > 0) {
    p = font_detail::put_chars(p, " font-size=\"");
    p = text::put_int(p, f.size);
    *p++ = '"';
  }
  if (f.weight > 0) {
    p = font_detail::put_chars(p, " font-weight=\"");
    p = text::put_int(p, f.weight);
    *p++ = '"';
  }
  return p;
}

// The bytes put_font writes at most.
inline size_t font_room(const FontRole& f) { return f.family.size() + 80; }

void push_font(std::string& out, const FontRole& f);

}  // namespace zq::html
