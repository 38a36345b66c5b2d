#include "plot/statistical/heatmap/number_form.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/text_extent.hpp"

namespace zq::plot {

namespace {

// Two decimals read as the number itself from 0.01 on (and for 0); far
// beyond what a page shows they saturate.
bool reads_with_two_decimals(double v) { return v == 0.0 || (std::fabs(v) >= 0.01 && std::fabs(v) < 1e15); }

bool apart_and_fitting(const HeatmapNumberForm& form, std::span<const double> numbers, double room, double font) {
  std::vector<std::string> texts;
  for (double v : numbers) {
    texts.push_back(form.text(v));
    if (text_width_estimate(texts.back(), font) > room) return false;
  }
  for (size_t a = 0; a < numbers.size(); ++a)
    for (size_t b = a + 1; b < numbers.size(); ++b)
      if (numbers[a] != numbers[b] && texts[a] == texts[b]) return false;
  return true;
}

struct Scale {
  double unit;
  const char* suffix;
  int power;  // for a power-of-ten suffix, else 0
};

Scale scale_for(double largest) {
  if (largest >= 1e4 && largest < 1e15) {
    static constexpr Scale kLarge[] = {{1e12, "T", 0}, {1e9, "B", 0}, {1e6, "M", 0}, {1e3, "k", 0}};
    for (const Scale& s : kLarge)
      if (largest >= s.unit) return s;
  }
  if ((largest >= 0.01 && largest < 1e4) || largest == 0.0) return {1.0, "", 0};
  const int e = std::clamp(static_cast<int>(std::floor(std::log10(largest))), -330, 310);
  return {std::pow(10.0, e), "", e};
}

}  // namespace

void HeatmapNumberForm::write(std::string& out, double v) const {
  char buf[kRoom];
  out.append(buf, static_cast<size_t>(put(buf, v) - buf));
}

std::string HeatmapNumberForm::text(double v) const {
  std::string s;
  write(s, v);
  return s;
}

char* HeatmapNumberForm::put(char* p, double v) const {
  if (two_decimals) return put_fixed2(p, v);
  if (v == 0.0) {
    *p++ = '0';
    return p;
  }
  if (!std::isfinite(v)) {
    const std::string_view word = std::isnan(v) ? "NaN" : v > 0 ? "inf" : "-inf";
    return std::copy(word.begin(), word.end(), p);
  }
  // v / unit rounded half up at `decimals` decimals, as the two-decimal form
  // rounds; the chart's own numbers stay below 10^4 units, far from the
  // 64-bit limit, which saturates.
  static constexpr double kPow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  static constexpr uint64_t kIntPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  const int d = std::clamp(decimals, 0, 6);
  const double scaled = std::fabs(v) / unit * kPow10[d] + 0.5;
  const uint64_t m = scaled < 1.8e19 ? static_cast<uint64_t>(scaled) : UINT64_MAX;
  if (v < 0) *p++ = '-';
  p = put_u64(p, m / kIntPow10[d]);
  if (d > 0) {
    *p++ = '.';
    uint64_t frac = m % kIntPow10[d];
    for (int k = d - 1; k >= 0; --k, frac /= 10) p[k] = static_cast<char>('0' + frac % 10);
    p += d;
  }
  return std::copy(suffix, suffix + std::strlen(suffix), p);
}

HeatmapNumberForm heatmap_number_form(std::span<const double> numbers, double room, double font_size) {
  HeatmapNumberForm form;
  const bool plain = std::all_of(numbers.begin(), numbers.end(), reads_with_two_decimals);
  if (plain && apart_and_fitting(form, numbers, room, font_size)) return form;
  double largest = 0.0;
  for (double v : numbers)
    if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
  const Scale s = scale_for(largest);
  form.two_decimals = false;
  form.unit = s.unit;
  if (s.power != 0) {
    std::string e = "e";
    e += std::to_string(s.power);
    std::copy(e.begin(), e.end(), form.suffix);
  } else {
    std::copy(s.suffix, s.suffix + std::strlen(s.suffix), form.suffix);
  }
  // Three significant digits of the largest at least (8.68B, not 9B), more
  // where the numbers need them to stay apart.
  const double lead = largest > 0.0 ? std::floor(std::log10(largest / s.unit)) : 0.0;
  form.decimals = std::clamp(static_cast<int>(2.0 - lead), 0, 6);
  for (; form.decimals < 6; ++form.decimals)
    if (apart_and_fitting(form, numbers, INFINITY, font_size)) break;
  return form;
}

}  // namespace zq::plot
