// Gapped, rainbow and outlined: sectors apart in angle and radius, sectors
// coloured by the direction of their middle, and translucent sectors with a
// thick coloured outline.
#include <cmath>

#include "plot/statistical/sunburst/styles.hpp"

namespace zq::plot {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr std::string_view kGappedOpacity[] = {"0.95", "0.82", "0.72", "0.62"};
constexpr std::string_view kOutlineWidth[] = {"3", "2.4", "1.8", "1.4"};

}  // namespace

std::string sunburst_render_gapped(const SunburstOptions& o) {
  SunburstStyle s;
  // Must stay above the 0.036 radians that the two trims below take from a span, or the end would
  // fall before the start. A span of 0.045 keeps 0.009.
  s.min_span = 0.045;
  s.sector = [](std::string& out, const SunburstLayout& l, size_t i, int32_t r0, int32_t r1) {
    // The inner edge moves out to r0 + 1 and the outer one is held at r0 + 2 or more, so a thin
    // ring still shows one pixel. Rings 100 to 140 give 101 to 139; 100 to 101 gives 101 to 102.
    const int32_t q = sat_sum(std::max<int64_t>(int64_t{r1} - 1, int64_t{r0} + 2));
    out.append(" d=\"");
    sunburst_write_sector_path(out, l.cx, l.cy, sat_sum(int64_t{r0} + 1), q, l.spans[i].start + 0.018,
                               l.spans[i].end - 0.018);
    const uint32_t c = sunburst_root_colour(l, i);
    const std::string_view opacity = sunburst_by_depth(kGappedOpacity, l.depth[i]);
    out.append("\" fill=\"");
    push_colour(out, c);
    out.append("\" opacity=\"").append(opacity).append("\"/>");
    return sunburst_seen(c, sunburst_opacity(opacity));
  };
  s.light_label = [](uint64_t) { return true; };
  return sunburst_render(o, s);
}

std::string sunburst_render_rainbow(const SunburstOptions& o) {
  SunburstStyle s;
  s.sector = [](std::string& out, const SunburstLayout& l, size_t i, int32_t r0, int32_t r1) {
    const SunburstNode& n = l.spans[i];
    // Adding a quarter turn puts hue 0 at 12 o'clock. A sector from -pi/2 to 0 has its middle at
    // -pi/4, which gives pi/4, or 45 degrees.
    double h = std::fmod(n.start + (n.end - n.start) * 0.5 + kPi / 2, kTwoPi);
    // fmod keeps the sign of its first argument, so a negative angle is lifted into the range of
    // one turn.
    if (h < 0) h += kTwoPi;
    const double d = static_cast<double>(l.depth[i]);
    // The floors stop deep rings from turning grey or black: saturation reaches 0.35 at depth 8,
    // and lightness stays at 0.3 from depth 5 on.
    const uint32_t c = hsl_to_rgb(h / kTwoPi * 360, std::max(0.75 - 0.05 * d, 0.35), std::max(0.55 - 0.06 * d, 0.3));
    sunburst_open_plain_sector(out, l, i, r0, r1, c);
    out.append("\" opacity=\"0.95\" stroke=\"#fff\" stroke-width=\"0.6\"/>");
    return sunburst_seen(c, 0.95);
  };
  s.light_label = [](uint64_t) { return true; };
  return sunburst_render(o, s);
}

std::string sunburst_render_outlined(const SunburstOptions& o) {
  SunburstStyle s;
  s.sector = [](std::string& out, const SunburstLayout& l, size_t i, int32_t r0, int32_t r1) {
    sunburst_open_plain_sector(out, l, i, r0, r1, 0xFFFFFF);
    // fill-opacity thins only the white inside; a plain opacity would fade the coloured outline as
    // well.
    out.append("\" fill-opacity=\"0.6\" stroke=\"");
    push_colour(out, sunburst_root_colour(l, i));
    out.append("\" stroke-width=\"").append(sunburst_by_depth(kOutlineWidth, l.depth[i]));
    out.append("\" stroke-linejoin=\"round\"/>");
    // White at 0.6 over a white page is still white, so full opacity describes what the label
    // sees.
    return sunburst_seen(0xFFFFFF, 1.0);
  };
  s.light_label = [](uint64_t) { return false; };
  return sunburst_render(o, s);
}

}  // namespace zq::plot
