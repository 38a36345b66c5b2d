// Crystal style: tinted glass bodies with a horizontal five-stop gradient,
// white facet lines every 8 pixels, a strong outline and the inner box.
#include <algorithm>
#include <array>

#include "plot/statistical/common/glow_filter.hpp"
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/violin/common.hpp"
#include "plot/statistical/violin/renderers.hpp"

namespace zq::plot {

namespace {

// Taken in turn by position, so a seventh violin (i = 6) is back at the first colour.
constexpr std::array<uint32_t, 6> kCrystalColours = {0x7dd3fc, 0xc4b5fd, 0x6ee7b7, 0xfda4af, 0xfde68a, 0xa5b4fc};
// Facet rows per violin, whatever the height asks for.
constexpr int64_t kMaxFacetRows = 4096;

// The density at `up` pixels above the plot's bottom edge of `scale` pixels:
// the nearest curve point at or below it, nothing outside the curve's window.
double density_at_row(const ViolinDensity& d, int64_t up, int64_t scale, uint64_t steps) {
  // Integer division rounds down: 110 pixels up a 400-pixel plot with 32 steps is 110 * 32 / 400 =
  // 8. The cap at `steps` still reaches the last of the curve's steps + 1 points.
  if (d.extent.whole())
    return d.curve[std::min<uint64_t>(static_cast<uint64_t>(up * static_cast<int64_t>(steps) / scale), steps)];
  // The window's bounds are fractions of the plot height. With a window from 0.25 to 0.75, a row
  // halfway up gives (0.5 - 0.25) / 0.5 = 0.5, the middle of the curve.
  const double f = (static_cast<double>(up) / static_cast<double>(scale) - d.extent.from) /
                   (d.extent.to - d.extent.from);
  // Written as a negation so that a NaN, such as 0 / 0 from a window of no height, also gives zero
  // and never reaches the integer cast.
  if (!(f >= 0.0 && f <= 1.0)) return 0.0;
  return d.curve[std::min<uint64_t>(static_cast<uint64_t>(f * static_cast<double>(steps)), steps)];
}

// `steps` has to be the count the curve was built with, because it bounds the index into the
// curve.
void write_facets(ChartCanvas& c, const ViolinSlot& s, uint64_t steps) {
  const int64_t bottom = int64_t{c.plot_top} + c.plot_height;
  const int64_t scale = c.plot_height < 2 ? 1 : c.plot_height;
  MarkWriter w(c.out);
  int64_t rows = 0;
  for (int64_t y = c.plot_top; y < bottom && rows < kMaxFacetRows; y += 8, ++rows) {
    // Dividing by the peak makes the widest row span the full half width: at half the peak and a
    // half width of 40, the line runs from cx - 20 to cx + 20.
    const int32_t half = sat_i32(density_at_row(s.density, bottom - y, scale, steps) / s.density.max *
                                 static_cast<double>(s.density.extent.half_width(s.hw)));
    // Drops lines of 4 pixels or less, including rows outside the window, where the density is
    // zero.
    if (half <= 2) continue;
    const int32_t row = sat_sum(y);
    char* p = w.begin(200);
    p = put_line_open(p, sat_sum(int64_t{s.cx} - half), row, sat_sum(int64_t{s.cx} + half), row);
    p = put_lit(p, "\" stroke=\"#ffffff\" stroke-width=\"0.5\" stroke-opacity=\"0.22\"/>");
    w.end(p);
  }
}

}  // namespace

std::string violin_render_crystal(const ViolinOptions& o) {
  auto page = violin_page_begin(o, ViolinAxis::Vertical);
  if (!page) return {};
  ChartCanvas& c = page->canvas;
  const size_t n = page->groups.size();
  std::vector<uint32_t> legend(n);
  c.out.append("<defs>");
  svg_write_glow_filter(c.out, {"crygf", "-30%", "-10%", "160%", "120%", "2.5"});
  for (size_t i = 0; i < n; ++i) {
    const uint32_t col = legend[i] = kCrystalColours[i % kCrystalColours.size()];
    // One colour at four opacities around a white stop, so the body is faint at both edges and
    // brightest just right of its middle.
    const GradientStop stops[] = {
        {"0", col, "0.08"}, {"0.3", col, "0.55"}, {"0.55", 0xffffff, "0.72"}, {"0.75", col, "0.38"}, {"1", col, "0.1"}};
    svg_write_linear_gradient(c.out, "cryg", i, GradientDirection::Right, stops);
  }
  c.out.append("</defs>");
  violin_for_each_slot(*page, o, legend, [&](const ViolinSlot& s) {
    const auto pairs = violin_hover_pairs(*page, s.group);
    violin_write_body_open(c, s.cx, s.hw, ViolinSide::Both, s.density.curve, s.density.max,
                           static_cast<int32_t>(s.index), s.group.name, pairs, s.density.extent);
    // The body's tag is still open here. The gradient id is the prefix plus the slot index and
    // must match the one written in the defs loop.
    c.out.append(" fill=\"url(#cryg");
    push_u64(c.out, s.index);
    c.out.append(")\" stroke=\"");
    push_colour(c.out, s.colour);
    c.out.append("\" stroke-width=\"1.2\" stroke-opacity=\"0.65\" filter=\"url(#crygf)\"/>");
    write_facets(c, s, o.kde_steps);
    // The same outline again, unfilled and without the filter, drawn after the facets so that a
    // sharp edge lies over their ends.
    c.out.append("<path d=\"");
    violin_push_outline(c.out, c, s.cx, s.hw, ViolinSide::Both, s.density.curve, s.density.max,
                        s.density.extent);
    c.out.append("\" fill=\"none\" stroke=\"");
    push_colour(c.out, s.colour);
    c.out.append("\" stroke-width=\"1.8\" stroke-opacity=\"0.9\"/>");
    violin_write_inner_box(c, s.cx, s.body_hw(), s.group, page->scale());
    violin_write_category_label(*page, s.index, s.cx);
  });
  return violin_page_finish(*page, o, legend);
}

}  // namespace zq::plot
