#include "plot/statistical/heatmap/number_form.hpp"

#include <algorithm>
#include <cmath>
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
};

Scale scale_for(double largest) {
  static constexpr Scale kLarge[] = {{1e12, "T"}, {1e9, "B"}, {1e6, "M"}, {1e3, "k"}};
  if (largest >= 1e4) {
    for (const Scale& s : kLarge)
      if (largest >= s.unit) return s;
  }
  if (largest >= 0.01 || largest == 0.0) return {1.0, ""};
  static constexpr const char* kPowers[] = {"e-3", "e-4", "e-5", "e-6", "e-7", "e-8", "e-9", "e-10", "e-11",
                                            "e-12", "e-13", "e-14", "e-15"};
  const int e = std::clamp(static_cast<int>(std::floor(std::log10(largest))), -15, -3);
  return {std::pow(10.0, e), kPowers[-3 - e]};
}

}  // namespace

void HeatmapNumberForm::write(std::string& out, double v) const {
  if (two_decimals) {
    push_fixed2(out, v);
    return;
  }
  if (v == 0.0) {
    out.push_back('0');
    return;
  }
  push_fixed_decimals(out, v / unit, decimals);
  out.append(suffix);
}

std::string HeatmapNumberForm::text(double v) const {
  std::string s;
  write(s, v);
  return s;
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
  form.suffix = s.suffix;
  // Three significant digits of the largest at least (8.68B, not 9B), more
  // where the numbers need them to stay apart.
  const double lead = largest > 0.0 ? std::floor(std::log10(largest / s.unit)) : 0.0;
  form.decimals = std::clamp(static_cast<int>(2.0 - lead), 0, 6);
  for (; form.decimals < 6; ++form.decimals)
    if (apart_and_fitting(form, numbers, INFINITY, font_size)) break;
  return form;
}

}  // namespace zq::plot
