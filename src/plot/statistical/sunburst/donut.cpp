// Donut and flame: a wide hole showing the grand total, and rings coloured
// by depth from dark red to pale yellow.
#include "plot/statistical/common/compact_number.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/sunburst/style.hpp"
#include "plot/statistical/sunburst/styles.hpp"

namespace zq::plot {

namespace {

// Kept as text so that the bytes written to the SVG and the number sunburst_opacity reads for the
// label come from one entry. Depth 3 and deeper share "0.58".
constexpr std::string_view kDonutOpacity[] = {"0.92", "0.78", "0.68", "0.58"};
// The clamp in sunburst_render_flame relies on exactly six entries: with fewer, depth 5 would read
// past the end.
constexpr uint32_t kFlame[] = {0xB91C1C, 0xEA580C, 0xF59E0B, 0xFBBF24, 0xFDE68A, 0xFEF3C7};

// `<text x y text-anchor="middle"` in the role's font and fill, to '>'.
void text_at(std::string& out, int32_t x, int64_t y, const TextRole& role) {
  out.append("<text x=\"");
  push_int(out, x);
  out.append("\" y=\"");
  push_int(out, sat_sum(y));
  out.append("\" text-anchor=\"middle\"");
  push_font(out, role.font);
  out.append(" fill=\"");
  push_colour(out, role.ink.dark);
  // The element is left open: the caller appends the content and the closing tag.
  out.append("\">");
}

}  // namespace

std::string sunburst_render_donut(const SunburstOptions& o) {
  SunburstStyle s;
  s.hole_fraction = 0.2;
  s.fixed_bytes = 2048;
  s.sector = [](std::string& out, const SunburstLayout& l, size_t i, int32_t r0, int32_t r1) {
    const uint32_t c = sunburst_root_colour(l, i);
    const std::string_view opacity = sunburst_by_depth(kDonutOpacity, l.depth[i]);
    // The helper stops inside the fill value, so the next text has to begin with the closing
    // quote.
    sunburst_open_plain_sector(out, l, i, r0, r1, c);
    out.append("\" opacity=\"").append(opacity);
    out.append("\" stroke=\"#fff\" stroke-width=\"1\"/>");
    return sunburst_seen(c, sunburst_opacity(opacity));
  };
  s.light_label = [](uint64_t) { return true; };
  // Setting this replaces the shared plain white disc, so the function paints its own before the
  // texts that lie on it.
  s.centre = [](std::string& out, const SunburstLayout& l) {
    out.append("<circle cx=\"");
    push_int(out, l.cx);
    out.append("\" cy=\"");
    push_int(out, l.cy);
    out.append("\" r=\"");
    push_int(out, sat_sum(int64_t{l.inner_radius} - 1));
    out.append("\" fill=\"#ffffff\" stroke=\"#e5e7eb\" stroke-width=\"1\"/>");
    // SVG's y grows downward and the sums are made in 64 bits: with cy = 350 the baselines are 346
    // for the caption and 362 for the total.
    text_at(out, l.cx, int64_t{l.cy} - 4, kDonutTotalCaption);
    out.append("TOTAL</text>");
    text_at(out, l.cx, int64_t{l.cy} + 12, kDonutTotal);
    // The compact form while it reads the total, else the general one
    // (28.9B, 1.5e-5).
    if (compact_reads(l.total)) append_compact_number(out, l.total);
    else push_axis_number(out, l.total);
    out.append("</text>");
  };
  return sunburst_render(o, s);
}

std::string sunburst_render_flame(const SunburstOptions& o) {
  SunburstStyle s;
  s.sector = [](std::string& out, const SunburstLayout& l, size_t i, int32_t r0, int32_t r1) {
    // Depth 7 becomes 5 and takes the palest colour, keeping the index inside kFlame.
    const uint64_t d = l.depth[i] < 5 ? l.depth[i] : 5;
    sunburst_open_plain_sector(out, l, i, r0, r1, kFlame[d]);
    out.append("\" opacity=\"0.95\" stroke=\"#fff\" stroke-width=\"0.6\"/>");
    return sunburst_seen(kFlame[d], 0.95);
  };
  // White is asked for on the two darkest rings, depths 0 and 1; the paler ones ask for dark text.
  s.light_label = [](uint64_t d) { return d <= 1; };
  return sunburst_render(o, s);
}

}  // namespace zq::plot
