// Rainbow style: the box style with one hue per position and a denser fill.
#include <algorithm>
#include <cmath>
#include <vector>

#include "plot/statistical/violin/common.hpp"
#include "plot/statistical/violin/renderers.hpp"

namespace zq::plot {

uint32_t violin_rainbow_color(uint64_t i, uint64_t n) {
  constexpr double kChroma = 0.6624;
  constexpr double kOffset = 0.25760000000000005;
  // Hue in units of 60 degrees. Dividing by n rather than n - 1 keeps the last hue below 320
  // degrees, short of the starting red.
  double h = n < 2 ? 0.0 : ((static_cast<double>(i) / static_cast<double>(n)) * 320.0) / 60.0;
  h = std::fmod(h, 6.0);
  const double g = std::fmod(h, 2.0);
  const double x = (1.0 - std::fabs(g - 1.0)) * kChroma;
  // These starting values are already the result for the last sector, 5, which is why the switch
  // has no case for it.
  double r = kChroma, gr = 0.0, b = x;
  switch (sat_i32(h)) {
    case 0: r = kChroma, gr = x, b = 0; break;
    case 1: r = x, gr = kChroma, b = 0; break;
    case 2: r = 0, gr = kChroma, b = x; break;
    case 3: r = 0, gr = x, b = kChroma; break;
    case 4: r = x, gr = 0, b = kChroma; break;
    default: break;
  }
  // Clamps to 0..255 and truncates rather than rounds: 234.6 becomes 234.
  auto byte = [&](double s) {
    const double v = (s + kOffset) * 255.0;
    return static_cast<uint32_t>(v > 0.0 ? (v < 255.0 ? v : 255.0) : 0.0);
  };
  return byte(r) << 16 | byte(gr) << 8 | byte(b);
}

std::string violin_render_rainbow(const ViolinOptions& o) {
  auto page = violin_page_begin(o, ViolinAxis::Vertical);
  if (!page) return {};
  const size_t n = page->groups.size();
  std::vector<uint32_t> colours(n);
  // Computed before the slots are walked, because bodies and legend share this list in place of
  // the caller's palette.
  for (size_t i = 0; i < n; ++i) colours[i] = violin_rainbow_color(i, n);
  const double fill = std::min(o.fill_opacity + 0.1, 0.85);
  violin_for_each_slot(*page, o, colours, [&](const ViolinSlot& s) {
    const auto pairs = violin_hover_pairs(*page, s.group);
    violin_write_body(page->canvas, s.cx, s.hw, ViolinSide::Both, s.density.curve, s.density.max, s.colour, fill,
                      o.stroke_width, static_cast<int32_t>(s.index), s.group.name, pairs,
                      s.density.extent);
    violin_write_inner_box(page->canvas, s.cx, s.body_hw(), s.group, page->scale());
    violin_write_category_label(*page, s.index, s.cx);
  });
  return violin_page_finish(*page, o, colours);
}

}  // namespace zq::plot
