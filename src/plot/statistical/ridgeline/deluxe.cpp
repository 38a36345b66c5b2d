// Deluxe style: a dark frame of its own, ridges on dark underlays filled
// with a horizontal gradient of one of six colour pairs and a soft halo.
#include <algorithm>
#include <cmath>

#include "plot/statistical/common/glow_filter.hpp"
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/ridgeline/common.hpp"
#include "plot/statistical/ridgeline/renderers.hpp"
#include "plot/statistical/ridgeline/style.hpp"

namespace zq::plot {

namespace {

// The first colour paints both ends of a ridge's gradient and its outline, the second the middle
// of the gradient.
struct ColourPair {
  uint32_t a;
  uint32_t b;
};
// deluxe_ridge_pair returns indices 0 to 5, so removing a pair here means changing its factor and
// upper bound too.
constexpr ColourPair kDeluxeRidgePairs[] = {
    {0x06B6D4, 0x0EA5E9}, {0x22D3EE, 0x6366F1}, {0x8B5CF6, 0xA855F7},
    {0xF43F5E, 0xEC4899}, {0xF59E0B, 0xFBBF24}, {0x10B981, 0x06B6D4},
};

void write_deluxe_defs(std::string& out, size_t n) {
  out.append("<defs>");
  svg_write_glow_filter(out, GlowFilter{"dlxrf", "-30%", "-60%", "160%", "220%", "5"});
  for (size_t i = 0; i < n; ++i) {
    // One gradient is written per ridge, even where ridges share a pair, because the fill refers
    // to it by ridge index: ridge 2 uses dlxrlg2.
    const ColourPair& p = kDeluxeRidgePairs[deluxe_ridge_pair(i, n)];
    const GradientStop stops[] = {{"0", p.a, "0.85"}, {"0.5", p.b, "0.7"}, {"1", p.a, "0.4"}};
    svg_write_linear_gradient(out, "dlxrlg", i, GradientDirection::Right, stops);
  }
  out.append("</defs>");
}

void write_deluxe_frame(std::string& out, const RidgelineDensities& d, int32_t width) {
  ridgeline_write_x_ticks(out, d, width, " stroke=\"#e2e8f0\" stroke-width=\"0.8\"/>",
                          TextLook(kDeluxeRidgeTick.font, kDeluxeRidgeTick.ink.dark));
  out.append("<line");
  push_line_ends(out, d.left, d.plot_bottom, sat_sum(int64_t{d.left} + d.plot_width), d.plot_bottom);
  out.append(" stroke=\"#1e293b\" stroke-width=\"1\"/>");
}

}  // namespace

// Spreads the ridges over the six pairs from first to last: with n = 3, the indices 0, 1 and 2
// give 0, 2 (2.5 truncated) and 5. Fewer than two ridges return early, since n - 1 would be zero
// or wrap around.
size_t deluxe_ridge_pair(size_t i, size_t n) {
  if (n < 2) return 0;
  const double t = std::trunc(static_cast<double>(i) / static_cast<double>(n - 1) * 5.0);
  return t >= 5.0 ? 5 : (t > 0.0 ? static_cast<size_t>(t) : 0);
}

std::string render_ridgeline_deluxe(const RidgelineOptions& o) {
  RidgeStyle style;
  style.overlap = 0.8;
  style.per_point = 32;
  style.fixed = 4096;
  // Replaces the shared axes, so it opens the svg and writes the title itself. Capturing the
  // options by reference holds because the style is used only during this call.
  style.frame = [&o](std::string& out, const RidgelineDensities& d) {
    svg_open(out, o.width, o.height);
    svg_write_title(out, o.title, o.width / 2, 24, o.width);
    write_deluxe_defs(out, d.labels.size());
    write_deluxe_frame(out, d, o.width);
  };
  style.underlay = "#0f172a";
  // Stands in for the plain fill attributes, so fill_opacity has no effect here; the gradient
  // stops carry the opacity.
  style.fill_paint = [](std::string& out, const RidgelineDensities&, size_t i, int32_t) {
    out.append(" fill=\"url(#dlxrlg");
    push_u64(out, i);
    out.append(")\" filter=\"url(#dlxrf)\"");
  };
  style.colour = [](const RidgelineDensities& d, size_t i) {
    return kDeluxeRidgePairs[deluxe_ridge_pair(i, d.labels.size())].a;
  };
  style.stroke_width = 1.8;
  style.ink = RidgeLabelInk{"#1e293b", "0.5", "#94a3b8"};
  // The legend takes its colours from the options' palette, which these ridges do not use.
  style.legend = false;
  return ridgeline_render(o, style);
}

}  // namespace zq::plot
