// What every sunburst style shares: the hierarchy and its angular partition,
// the ring geometry, the sector, label and header writers, and the frame
// that draws the sectors.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plot/statistical/sunburst/options.hpp"

namespace zq::plot {

struct SunburstNode {
  double start = 0;  // radians, screen angles (clockwise, -pi/2 at 12 o'clock)
  double end = 0;
};

// Per-node facts in lists indexed by input position; detached nodes (no
// root reaches them) are in no `order` and keep their given value.
struct SunburstLayout {
  std::vector<std::string> labels;
  std::vector<double> values;        // rolled up
  std::vector<size_t> order;         // breadth-first: roots, then children in input order
  std::vector<uint64_t> depth;
  std::vector<SunburstNode> spans;
  std::vector<uint64_t> root_of;     // position within `roots`
  std::vector<size_t> roots;
  std::vector<uint32_t> palette;     // never empty
  size_t count = 0;
  uint64_t max_depth = 0;
  int32_t cx = 0, cy = 0, inner_radius = 0, outer_radius = 0, ring_width = 1;
  double total = 1e-12;
  // Reached nodes given a value of 0 or below that the roll-up leaves at 0 (no
  // sector can show them), in drawing order; when there are any, the rings
  // leave room at the page's foot for a line naming them.
  std::vector<size_t> left_out;
};

// None without nodes or without a root. Nodes link to the last node bearing
// their parent's label.
std::optional<SunburstLayout> sunburst_partition(const SunburstOptions& o, double hole_fraction);

void sunburst_write_svg_header(std::string& out, const SunburstOptions& o);
void sunburst_write_node_data(std::string& out, const SunburstLayout& l, size_t i);
// One ring sector; a span of a whole turn is written with two half arcs on
// each circle, so it paints a ring.
void sunburst_write_sector_path(std::string& out, int32_t cx, int32_t cy, int32_t r_inner, int32_t r_outer,
                                double start, double end);
// Whether node i's arc is long enough for a label.
bool sunburst_label_drawn(const SunburstLayout& l, size_t i);
// A label longer than its arc's budget keeps one character less and ends in
// an ellipsis, with the whole label in a <title>.
void sunburst_write_label(std::string& out, const SunburstLayout& l, size_t i, bool light);
uint32_t hsl_to_rgb(double hue, double saturation, double lightness);

// What a style adds to the shared loop.
// The fill and opacity of a sector: on a white page it shows the fill mixed
// toward white by 1 - opacity.
struct SunburstFill {
  uint32_t colour = 0;
  double opacity = 1.0;
};

struct SunburstStyle {
  double hole_fraction = 0.09;
  double min_span = 1e-4;
  size_t fixed_bytes = 1536;
  // The sector of node i between rings r0 and r1: "<path" and the node data
  // are written; this writes ` d="...` through "/>" and returns what the
  // sector shows behind its label.
  std::function<SunburstFill(std::string&, const SunburstLayout&, size_t, int32_t, int32_t)> sector;
  // The style's own label colour by depth: light (white) or dark; a sector
  // on which it would not read takes the other (text_colour_kept_on).
  std::function<bool(uint64_t)> light_label;
  // After the sectors; empty: a plain white disc over the hole.
  std::function<void(std::string&, const SunburstLayout&)> centre;
};

// Ring radii of node i: r0 = ring width x depth + hole, r1 one pixel short of
// the next ring and never past the outer radius.
int32_t sunburst_ring_inner(const SunburstLayout& l, size_t i);
int32_t sunburst_ring_outer(const SunburstLayout& l, int32_t r0);
// palette[root_of[i] mod size].
uint32_t sunburst_root_colour(const SunburstLayout& l, size_t i);
// ` d="{sector}" fill="#rrggbb` for the plain sector of node i.
void sunburst_open_plain_sector(std::string& out, const SunburstLayout& l, size_t i, int32_t r0, int32_t r1,
                                uint32_t fill);

std::string sunburst_render(const SunburstOptions& o, const SunburstStyle& style);

std::string sunburst_render_basic(const SunburstOptions& o);
std::string sunburst_render_donut(const SunburstOptions& o);
std::string sunburst_render_flame(const SunburstOptions& o);
std::string sunburst_render_rainbow(const SunburstOptions& o);
std::string sunburst_render_outlined(const SunburstOptions& o);
std::string sunburst_render_gapped(const SunburstOptions& o);
std::string sunburst_render_depth_fade(const SunburstOptions& o);
std::string sunburst_render_mono(const SunburstOptions& o);

}  // namespace zq::plot
