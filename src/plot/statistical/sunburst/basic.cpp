// Basic, mono and depth-fade: each root's subtree in one colour (mono: the
// whole chart), fading outward ring by ring.
#include "plot/statistical/sunburst/styles.hpp"

namespace zq::plot {

namespace {

// Three styles that differ only in colour, opacity and preferred label ink. Each fills a
// SunburstStyle with callbacks and hands it to sunburst_render, which does the layout and the
// drawing loop. The sector callback finishes the path element the renderer has opened, then
// returns the fill and opacity from which the renderer picks the label's ink.
constexpr std::string_view kBasicOpacity[] = {"0.92", "0.76", "0.66", "0.56"};

// The leading quote ends the fill attribute that sunburst_open_plain_sector leaves open, so this
// must come straight after it.
void close_sector(std::string& out, std::string_view opacity) {
  out.append("\" opacity=\"").append(opacity).append("\" stroke=\"#fff\" stroke-width=\"0.8\"/>");
}

void close_sector(std::string& out, double opacity) {
  out.append("\" opacity=\"");
  push_fixed2(out, opacity);
  out.append("\" stroke=\"#fff\" stroke-width=\"0.8\"/>");
}

}  // namespace

std::string sunburst_render_basic(const SunburstOptions& o) {
  SunburstStyle s;
  s.sector = [](std::string& out, const SunburstLayout& l, size_t i, int32_t r0, int32_t r1) {
    const uint32_t c = sunburst_root_colour(l, i);
    const std::string_view opacity = sunburst_by_depth(kBasicOpacity, l.depth[i]);
    sunburst_open_plain_sector(out, l, i, r0, r1, c);
    close_sector(out, opacity);
    // Returns the opacity just written, so the label is weighed against the sector as drawn.
    return sunburst_seen(c, sunburst_opacity(opacity));
  };
  s.light_label = [](uint64_t) { return true; };
  return sunburst_render(o, s);
}

std::string sunburst_render_mono(const SunburstOptions& o) {
  SunburstStyle s;
  s.sector = [](std::string& out, const SunburstLayout& l, size_t i, int32_t r0, int32_t r1) {
    sunburst_open_plain_sector(out, l, i, r0, r1, l.palette[0]);
    const double opacity = sunburst_fade(l.depth[i], -0.16, 0.95, 0.25);
    close_sector(out, opacity);
    return sunburst_seen(l.palette[0], opacity);
  };
  // Light ink is the preference at each depth; the renderer still weighs it against the seen
  // colour.
  s.light_label = [](uint64_t) { return true; };
  return sunburst_render(o, s);
}

std::string sunburst_render_depth_fade(const SunburstOptions& o) {
  SunburstStyle s;
  s.sector = [](std::string& out, const SunburstLayout& l, size_t i, int32_t r0, int32_t r1) {
    const uint32_t c = sunburst_root_colour(l, i);
    sunburst_open_plain_sector(out, l, i, r0, r1, c);
    const double opacity = sunburst_fade(l.depth[i], -0.18, 1, 0.25);
    close_sector(out, opacity);
    return sunburst_seen(c, opacity);
  };
  // Only the roots, at depth 0, prefer light ink; the rings outside them prefer dark.
  s.light_label = [](uint64_t d) { return d == 0; };
  return sunburst_render(o, s);
}

}  // namespace zq::plot
