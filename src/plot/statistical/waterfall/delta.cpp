// The delta waterfall: basic bars annotated with each step's change as a
// percentage of the running total before it.
#include <cmath>
#include <string>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/waterfall/common.hpp"

namespace zq::plot {

std::string render_waterfall_delta(const WaterfallOptions& o) {
  return render_waterfall(o, 660, true, [&](std::string& out, const WaterfallLayout& l) {
    ValueTextRun run, shares;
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
      if (!shares.fits("\xE2\x86\x91 +" + share + "%", b.cx, sat_sum(int64_t{b.y} - 4), 9.0)) continue;
      out.append("<text x=\"");
      push_int(out, b.cx);
      out.append("\" y=\"");
      push_int(out, sat_sum(int64_t{b.y} - 4));
      out.append(rise ? "\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"9\" "
                        "font-weight=\"700\" fill=\"#10b981\">&#8593; +"
                      : "\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"9\" "
                        "font-weight=\"700\" fill=\"#dc2626\">&#8595; ");
      out.append(share);
      out.append("%</text>");
    }
  });
}

}  // namespace zq::plot
