// Rows coloured by their value on one axis through a violet-to-yellow ramp,
// with the ramp drawn as a bar at the right.
#include <array>

#include "plot/statistical/common/colour_ramp.hpp"
#include "plot/statistical/parallel/gradient.hpp"
#include "plot/statistical/parallel/stroked.hpp"
#include "plot/statistical/parallel/style.hpp"

namespace zq::plot {

namespace {

constexpr std::array<RampStop, 5> kRamp = {{
    {0.0, 0x440154}, {0.25, 0x3B528B}, {0.5, 0x21918C}, {0.75, 0x5EC962}, {1.0, 0xFDE725},
}};
// Painted in this order, so the wide faint halo lies under the line and the markers come on top.
// The array needs static storage, since RowStroke carries only a span of it out of the lambda.
constexpr StrokePass kPasses[] = {{4, 0.1}, {1.8, 0.85}, {2.6, 0.9, true}};
// A row without a value on the colour axis.
constexpr uint32_t kNoValueColour = 0xCBD5E1;

void write_colour_bar(std::string& out, const ParallelOptions& o, const ParallelRanges& r, size_t a, bool reached) {
  const int64_t x = int64_t{o.width} - r.right;
  const int64_t y = r.top;
  // Leaves the y attribute open: each caller has to write the closing quote before its own
  // attributes.
  auto text_open = [&](int64_t dx, int64_t dy) {
    out.append("<text x=\"");
    push_int(out, sat_sum(x + dx));
    out.append("\" y=\"");
    push_int(out, sat_sum(y + dy));
  };
  text_open(14, 2);
  out.push_back('"');
  push_font(out, kParallelBarNameFont);
  out.append(" fill=\"");
  out.append(parallel_name_ink()).append("\">");
  append_xml_escaped(out, o.axes[a]);
  out.append("</text>");
  for (int k = 0; k < 160; ++k) {
    out.append("<rect x=\"");
    push_int(out, sat_sum(x + 14));
    out.append("\" y=\"");
    push_int(out, sat_sum(y + 10 + k));
    out.append("\" width=\"14\" height=\"1\" fill=\"");
    // Runs from high to low down the bar: k = 0 gives 1.0, k = 80 gives 0.5 (the middle stop) and
    // k = 159 gives 0.00625.
    push_colour(out, parallel_ramp_color(k / -160.0 + 1.0));
    out.append("\"/>");
  }
  const TextLook end_look = data_look(kParallelBarEndText);
  text_open(32, 16);
  out.append("\"").append(end_look.spaced()).append(">");
  if (reached) parallel_push_range_end(out, r, a, true, push_fixed2);
  out.append("</text>");
  text_open(32, 170);
  out.append("\"").append(end_look.spaced()).append(">");
  if (reached) parallel_push_range_end(out, r, a, false, push_fixed2);
  out.append("</text>");
}

}  // namespace

uint32_t parallel_ramp_color(double t) { return ramp_colour(kRamp, clamp_unit(t), 0xFDE725); }

html::PageText parallel_render_gradient(const ParallelOptions& o) {
  const size_t n = o.axes.size();
  // An index outside the axes falls back to the first one: with four axes, 3 stays 3, while -1 and
  // 4 become 0.
  const size_t a = o.color_axis >= 0 && static_cast<size_t>(o.color_axis) < n ? static_cast<size_t>(o.color_axis) : 0;
  const size_t m = o.series.size() < o.series_names.size() ? o.series.size() : o.series_names.size();
  bool reached = false;
  // One row long enough to hold a value on axis a settles it; if none is, the bar keeps its name
  // and colours but both end texts stay empty.
  for (size_t i = 0; i < m && !reached; ++i) reached = o.series[i].size() > a;
  return parallel_render_stroked(
      o,
      [&](const ParallelRanges& r, size_t i) {
        const std::vector<double>& row = o.series[i];
        // A row may stop short of the colour axis, so its length is tested before row[a] is read.
        const uint32_t c = row.size() > a
                               ? parallel_ramp_color(r.share(a, row[a]))
                               : kNoValueColour;
        return RowStroke{c, parallel_index(i), kPasses};
      },
      [&](ChartCanvas& page, const ParallelRanges& r) { write_colour_bar(page.out, o, r, a, reached); });
}

}  // namespace zq::plot
