/*
 * Writes a page height into a meta tag and reads it back, both limited to what 32 unsigned bits
 * hold.
 */
#include "html/page_height.hpp"

#include <algorithm>

namespace zq::html {

namespace {
constexpr std::string_view kOpen = "<meta name=\"zq-page-height\" content=\"";
constexpr uint64_t kMostPixels = 0xFFFFFFFFull;
}  // namespace

void append_page_height_meta(std::string& out, uint64_t height) {
  out += kOpen;
  out += std::to_string(std::min(height, kMostPixels));
  out += "\">";
}

std::optional<uint32_t> declared_page_height(std::string_view page) {
  const size_t at = page.find(kOpen);
  if (at == std::string_view::npos) return std::nullopt;
  uint64_t v = 0;
  size_t i = at + kOpen.size();
  const size_t first = i;
  for (; i < page.size() && page[i] >= '0' && page[i] <= '9'; ++i) {
    v = v * 10 + static_cast<uint64_t>(page[i] - '0');
    // Checked after each digit, so v is at most 4294967295 before the next multiplication and
    // cannot overflow 64 bits however many digits follow.
    if (v > kMostPixels) return std::nullopt;
  }
  if (i == first || i >= page.size() || page[i] != '"') return std::nullopt;
  return static_cast<uint32_t>(v);
}

}  // namespace zq::html
