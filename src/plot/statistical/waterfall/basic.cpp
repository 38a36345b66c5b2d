// The basic waterfall: rounded bars between running totals, dashed
// connectors at each end level, value labels above bars taller than 10 px.
#include "plot/statistical/waterfall/common.hpp"

namespace zq::plot {

std::string render_waterfall_basic(const WaterfallOptions& o) {
  return render_waterfall(o, 540, true, [&](std::string& out, const WaterfallLayout& l) {
    ValueTextRun run;
    for (size_t i = 0; i < l.count; ++i) {
      const WaterfallBar b = waterfall_bar(l, i);
      waterfall_write_bar(out, l, i, b, "0.9");
      waterfall_write_bar_tail(out, o, l, i, b, 3, run);
    }
  });
}

}  // namespace zq::plot
