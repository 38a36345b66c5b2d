// How a heatmap writes its numbers, through the shared value axis: the
// family's two-decimal texts while the axis keeps them as truthful (they
// read as the values, tell them apart, fit their room and have fewer plain
// digits than a glance reads), else the shared general forms. A colour bar
// keeps its ticks where they are (its ends among them) and writes them in
// the one form of the general axis over the bar, with the decimals that
// tell them apart. Value texts follow the shared value-text form.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zq::plot {

// The texts of a colour bar's tick values, which stand at k / count of the
// way from lo to hi (count + 1 of them; one for a constant, lo == hi);
// `room` is the widest text the layout holds, px at `font`. Logarithmic
// ticks stand where the log scale puts them and are written each in three
// significant digits when two decimals do not hold.
std::vector<std::string> heatmap_tick_texts(std::span<const double> values, double lo, double hi, double room,
                                            double font, bool logarithmic = false);

// The value texts of a chart of these values, in the shared value-text
// form: two decimals while every value reads in them, else three
// significant digits.
struct HeatmapValueTexts {
  bool two_decimals = true;
  static constexpr size_t kRoom = 64;
  // Narrower cells get no text: two-decimal texts have four characters at
  // least; three-digit ones are written where three digits fit.
  double least_width(double font) const { return (two_decimals ? 4 : 3) * 0.55 * font; }
  // The text of v into p, which has kRoom bytes; the end.
  char* put(char* p, double v) const;
};
HeatmapValueTexts heatmap_value_texts(std::span<const double> values);

}  // namespace zq::plot
