#include "plot/statistical/heatmap/numbers.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/common/value_text.hpp"

namespace zq::plot {

namespace {

// Plain digits read at a glance below these magnitudes; from them on the
// numbers take a suffix (k, M, B, T) or a power of ten.
constexpr double kPlainTicks = 1e4;

double magnitude(double lo, double hi) { return std::max(std::fabs(lo), std::fabs(hi)); }

// One value in two decimals when they read as the value, it has few plain
// digits and it fits the room.
bool one_value_in_two_decimals(double v, double room, double font, double plain) {
  if (!(std::fabs(v) < plain) || !fixed2_reads(v)) return false;
  std::string fixed;
  push_fixed2(fixed, v);
  return text_width_estimate(fixed, font) <= room;
}

// Whether the shared value axis keeps two-decimal ticks at k / count of lo .. hi.
bool two_decimals_hold(double lo, double hi, int32_t count, double room, double font, double plain) {
  if (!(magnitude(lo, hi) < plain) || count < 1) return false;
  ValueAxisRequest q;
  q.data.include(lo);
  q.data.include(hi);
  q.proposal = {lo, hi - lo, count, push_fixed2};
  q.zero_tick = false;
  q.font_size = font;
  q.label_room = room;
  return value_axis(q).kept;
}

std::vector<std::string> texts_of(std::span<const double> values, void (*push)(std::string&, double)) {
  std::vector<std::string> texts(values.size());
  for (size_t k = 0; k < values.size(); ++k) push(texts[k], values[k]);
  return texts;
}

bool apart(const std::vector<std::string>& texts) {
  return std::adjacent_find(texts.begin(), texts.end()) == texts.end();
}

}  // namespace

std::vector<std::string> heatmap_tick_texts(std::span<const double> values, double lo, double hi, double room,
                                            double font, bool logarithmic) {
  if (values.size() == 1 || !(hi > lo)) {
    const bool fixed = values.empty() || one_value_in_two_decimals(values[0], room, font, kPlainTicks);
    return texts_of(values, fixed ? push_fixed2 : push_axis_number);
  }
  const int32_t count = static_cast<int32_t>(std::min<size_t>(values.size() - 1, 64));
  // Two decimals only where no tick that is not 0 would read 0.00 (an
  // end of the bar at 2e-6 beside 10).
  if (two_decimals_hold(lo, hi, count, room, font, kPlainTicks) &&
      std::none_of(values.begin(), values.end(), fixed2_hides)) {
    std::vector<std::string> texts = texts_of(values, push_fixed2);
    if (apart(texts)) return texts;
  }
  if (logarithmic) return texts_of(values, push_axis_number);
  // The general axis' one form over the bar, with the decimals that write
  // every tick within a hundredth of the bar's span, and a decimal more
  // wherever two neighbouring ticks would still read alike.
  DataRange range;
  range.include(lo);
  range.include(hi);
  ValueAxis axis = nice_value_axis(range, false, count, font);
  const double close = std::ceil(std::log10(50.0 * axis.form.unit / (hi - lo)) - 1e-9);
  axis.form.decimals = std::clamp(std::max(axis.form.decimals, static_cast<int>(close)), 0, 12);
  std::vector<std::string> texts;
  for (int more = 0; more <= 3; ++more, ++axis.form.decimals) {
    texts.assign(values.size(), std::string());
    for (size_t k = 0; k < values.size(); ++k) axis.write_label(texts[k], values[k]);
    if (apart(texts)) break;
  }
  return texts;
}

bool heatmap_value_text_fits(std::string_view text, double font, double room) {
  // No character counts more than 0.72 of the font per byte but a wide one
  // (1.0 over three bytes), none but an upper-case one, a space or one past
  // ASCII more than 0.55 (digits, points, signs); 0.73 and 0.56 leave room
  // for the sum's rounding.
  const double bytes = static_cast<double>(text.size());
  if (bytes * 0.73 * font <= room) return true;
  if (bytes * 0.56 * font <= room &&
      std::none_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x80 || b == ' ' || (b >= 'A' && b <= 'Z');
      }))
    return true;
  return text_width_estimate(text, font) <= room;
}

}  // namespace zq::plot
