// The delta waterfall: basic bars annotated with each step's change as a
// percentage of the running total before it.
#include <algorithm>
#include <cmath>
#include <string>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/waterfall/common.hpp"
#include "plot/statistical/waterfall/style.hpp"

namespace zq::plot {

namespace {

// Shares are bold: measured a fifth wider than the shared estimate.
constexpr double kShareFont = 9.0, kBoldWidth = 1.2;

// Whether a text box over bar i reaches into a bar beside it (a share wider
// than its slot over a rising or falling run of narrow bars). Only the bars
// within the text's reach are looked at: slots under a pixel wide count as
// one pixel, so a page of many items stays linear.
bool covers_a_neighbour(const WaterfallLayout& l, size_t i, double left, double top, double right, double bottom) {
  const auto covers = [&](size_t j) {
    const WaterfallBar b = waterfall_bar(l, j);
    return top < b.y + b.height && bottom > b.y;
  };
  const size_t reach = static_cast<size_t>((right - left) / std::max(l.slot_width, 1)) + 2;
  for (size_t j = i, k = 0; j-- > 0 && k < reach && l.bar_x(j) + l.bar_width > left; ++k)
    if (covers(j)) return true;
  for (size_t j = i + 1; j < l.count && j - i <= reach && l.bar_x(j) < right; ++j)
    if (covers(j)) return true;
  return false;
}

}  // namespace

std::string render_waterfall_delta(const WaterfallOptions& o) {
  return render_waterfall(o, 660, true, [&](std::string& out, const WaterfallLayout& l) {
    // Values and shares take their places from one run: a step's share
    // must not cover the next step's value.
    ValueTextRun run;
    const TextLook rise_look = data_look(kWaterfallRiseShare), fall_look = data_look(kWaterfallFallShare);
    for (size_t i = 0; i < l.count; ++i) {
      const WaterfallBar b = waterfall_bar(l, i);
      waterfall_write_bar(out, l, i, b, "0.9");
      waterfall_write_bar_tail(out, o, l, i, b, 16, run);
      if (i == 0 || l.is_total[i]) continue;
      const double before = std::fabs(l.ends[i - 1]);
      if (!(before > 1e-9)) continue;  // also a NaN total before
      const double p = l.ordered_values[i] / before * 100.0;
      const bool rise = p >= 0.0;
      std::string share;
      push_fixed2(share, std::fabs(p));
      // Measured as drawn: an arrow, a space, the sign and the share.
      const std::string drawn = "\xE2\x86\x91 +" + share + "%";
      const double half = text_width_estimate(drawn, kShareFont * kBoldWidth) / 2, base = b.y - 4.0;
      if (covers_a_neighbour(l, i, b.cx - half, base - 0.75 * kShareFont, b.cx + half, base + 0.25 * kShareFont))
        continue;
      if (!run.fits(drawn, b.cx, sat_sum(int64_t{b.y} - 4), kShareFont * kBoldWidth)) continue;
      // The share follows its bar and is counted again over the shown steps.
      out.append("<text data-of=\"");
      push_u64(out, i);
      out.append("\" data-delta=\"1\" x=\"");
      push_int(out, b.cx);
      out.append("\" y=\"");
      push_int(out, sat_sum(int64_t{b.y} - 4));
      out.append("\" text-anchor=\"middle\"");
      out.append((rise ? rise_look : fall_look).spaced());
      out.append(rise ? ">&#8593; +" : ">&#8595; ");
      out.append(share);
      out.append("%</text>");
    }
  });
}

}  // namespace zq::plot
