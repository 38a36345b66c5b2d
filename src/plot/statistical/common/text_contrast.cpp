#include "plot/statistical/common/text_contrast.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace zq::plot {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<uint32_t> hex_colour(std::string_view s) {
  if (s.size() != 4 && s.size() != 7) return std::nullopt;
  uint32_t rgb = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    const int d = hex_digit(s[i]);
    if (d < 0) return std::nullopt;
    rgb = rgb << (s.size() == 4 ? 8 : 4) | static_cast<uint32_t>(s.size() == 4 ? d * 17 : d);
  }
  return rgb;
}

// "rgb(r,g,b)" or "rgba(r,g,b,a)" with whole channel values 0-255.
std::optional<uint32_t> function_colour(std::string_view s) {
  const size_t open = s.find('(');
  if (open == std::string_view::npos || s.back() != ')') return std::nullopt;
  const std::string_view name = s.substr(0, open);
  if (name != "rgb" && name != "rgba") return std::nullopt;
  std::string_view args = s.substr(open + 1, s.size() - open - 2);
  const size_t commas = static_cast<size_t>(std::count(args.begin(), args.end(), ','));
  if (commas != (name == "rgb" ? 2u : 3u)) return std::nullopt;
  uint32_t rgb = 0;
  for (int channel = 0; channel < 3; ++channel) {
    const size_t comma = args.find(',');
    const std::string_view part = trimmed(args.substr(0, comma));
    if (part.empty() || part.size() > 3) return std::nullopt;
    uint32_t v = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + static_cast<uint32_t>(c - '0');
    }
    if (v > 255) return std::nullopt;
    rgb = rgb << 8 | v;
    if (comma != std::string_view::npos) args.remove_prefix(comma + 1);
  }
  return rgb;
}

// The linear light of each 8-bit sRGB channel value, worked out once: pages
// weigh a text colour against every tile or sector they draw.
const std::array<double, 256>& linear_channels() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (uint32_t c8 = 0; c8 < 256; ++c8) {
      const double c = c8 / 255.0;
      t[c8] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  return table;
}

double linear_channel(uint32_t c8) { return linear_channels()[c8 & 0xff]; }

}  // namespace

std::optional<uint32_t> css_colour(std::string_view css) {
  const std::string_view s = trimmed(css);
  if (s.empty()) return std::nullopt;
  return s.front() == '#' ? hex_colour(s) : function_colour(s);
}

double relative_luminance(uint32_t rgb) {
  return 0.2126 * linear_channel(rgb >> 16 & 0xff) + 0.7152 * linear_channel(rgb >> 8 & 0xff) +
         0.0722 * linear_channel(rgb & 0xff);
}

double contrast_ratio(uint32_t a, uint32_t b) {
  const double la = relative_luminance(a), lb = relative_luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t text_colour_on(uint32_t background, uint32_t first, uint32_t second) {
  return contrast_ratio(first, background) >= contrast_ratio(second, background) ? first : second;
}

uint32_t text_colour_kept_on(uint32_t background, uint32_t kept, uint32_t other, double min_ratio) {
  return contrast_ratio(kept, background) >= min_ratio ? kept : text_colour_on(background, kept, other);
}

}  // namespace zq::plot
