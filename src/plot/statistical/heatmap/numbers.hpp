// How a heatmap writes its numbers, through the shared value axis: the
// family's two-decimal texts while the axis keeps them as truthful (they
// read as the values, tell them apart, fit their room and have fewer plain
// digits than a glance reads), else the shared general forms. A colour bar
// keeps its ticks where they are (its ends among them) and writes them in
// the one form of the general axis over the bar, with the decimals that
// tell them apart. Value texts follow the shared value-text form.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq::plot {

// The texts of a colour bar's tick values, which stand at k / count of the
// way from lo to hi (count + 1 of them; one for a constant, lo == hi);
// `room` is the widest text the layout holds, px at `font`. Logarithmic
// ticks stand where the log scale puts them and are written each in three
// significant digits when two decimals do not hold. (Value texts: the
// kit's ValueTextForm.)
std::vector<std::string> heatmap_tick_texts(std::span<const double> values, double lo, double hi, double room,
                                            double font, bool logarithmic = false);

// Whether a value text is no wider than `room` px at `font` px, as the text
// width estimate counts it. A text short enough for its widest characters
// is taken without summing its characters.
bool heatmap_value_text_fits(std::string_view text, double font, double room);

}  // namespace zq::plot
