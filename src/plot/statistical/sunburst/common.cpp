/*
 * Turns parallel lists of labels, parents and values into a ring chart page. sunburst_partition
 * links the rows into trees, rolls values up, shares out the angles and sizes the rings;
 * sunburst_render then walks that layout, writing a sector and perhaps a label per node, then the
 * centre and a note on the nodes left out. Angles are in radians, start at the top and grow
 * clockwise, since y points down in SVG. An index i is the input row throughout.
 */
#include "plot/statistical/sunburst/common.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "plot/statistical/common/cut_label.hpp"
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/page_close.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/common/value_text.hpp"
#include "plot/statistical/sunburst/style.hpp"

namespace zq::plot {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr std::array<uint32_t, 20> kSunburstPalette = {
    0x6366F1, 0xF43F5E, 0x10B981, 0xF59E0B, 0x8B5CF6, 0x06B6D4, 0xEC4899, 0x84CC16, 0xEF4444, 0x14B8A6,
    0x818CF8, 0xFB7185, 0x34D399, 0xFBBF24, 0xA78BFA, 0x22D3EE, 0xF472B6, 0xA3E635, 0xF87171, 0x2DD4BF};

int32_t truncate_i32(double v) { return sat_i32(v); }

// The foot line's height, and how far its baseline sits above the page's foot.
constexpr int64_t kNoteRoom = 18;
constexpr int32_t kNoteBaseline = 8;
constexpr uint32_t kLightLabel = 0xffffff, kDarkLabel = 0x1f2937;

// With centre 100 100 and radius 50, the angle -pi/2 gives the point 100 50. The lead is a path
// command or just a separator.
void put_point(std::string& out, const char* lead, int32_t cx, int32_t cy, double a, int32_t r) {
  out.append(lead);
  push_fixed2(out, std::cos(a) * r + cx);
  out.push_back(' ');
  push_fixed2(out, std::sin(a) * r + cy);
}

// Continues from the path's current point, so only the end angle is passed; sweep true runs
// clockwise on the page.
void put_arc(std::string& out, int32_t r, bool large, bool sweep, int32_t cx, int32_t cy, double to) {
  out.append(" A ");
  push_int(out, r);
  out.push_back(' ');
  push_int(out, r);
  out.append(large ? " 0 1 " : " 0 0 ");
  out.append(sweep ? "1" : "0");
  put_point(out, " ", cx, cy, to, r);
}

}  // namespace

// Returns nothing without rows or without a root. Rows that no root leads to stay out of the
// order, and so are neither drawn nor counted.
std::optional<SunburstLayout> sunburst_partition(const SunburstOptions& o, double hole_fraction) {
  // The shortest list sets the row count; surplus entries in the others are ignored.
  const size_t n = std::min({o.labels.size(), o.parents.size(), o.values.size()});
  if (n == 0) return std::nullopt;
  SunburstLayout l;
  l.count = n;
  l.labels.assign(o.labels.begin(), o.labels.begin() + static_cast<ptrdiff_t>(n));
  std::unordered_map<std::string_view, size_t> by_label;
  by_label.reserve(n);
  // The keys are views into l.labels, which must not change while the map is in use. A repeated
  // label stands for its last row, which gets all the children naming it.
  for (size_t i = 0; i < n; ++i) by_label.insert_or_assign(std::string_view(l.labels[i]), i);
  // Children as an input-ordered linked list per node.
  std::vector<size_t> first_child(n, SIZE_MAX), last_child(n, SIZE_MAX), next_sibling(n, SIZE_MAX);
  for (size_t i = 0; i < n; ++i) {
    if (o.parents[i].empty()) {
      l.roots.push_back(i);
      continue;
    }
    const auto it = by_label.find(o.parents[i]);
    // A row naming an unknown parent is neither root nor child, so its own subtree drops out with
    // it.
    if (it == by_label.end()) continue;
    const size_t p = it->second;
    if (first_child[p] == SIZE_MAX) first_child[p] = i;
    else next_sibling[last_child[p]] = i;
    last_child[p] = i;
  }
  if (l.roots.empty()) return std::nullopt;
  l.values.assign(o.values.begin(), o.values.begin() + static_cast<ptrdiff_t>(n));
  l.depth.assign(n, 0);
  l.spans.assign(n, SunburstNode{});
  l.root_of.assign(n, 0);
  // Breadth-first order; a node is reached once at most, as each has one
  // parent link, and cycles are never reached from a root.
  for (size_t k = 0; k < l.roots.size(); ++k) l.root_of[l.roots[k]] = k;
  // The order is also the queue: the loop below appends to it while reading, hence the index
  // instead of iterators.
  l.order = l.roots;
  l.order.reserve(n);
  for (size_t k = 0; k < l.order.size(); ++k) {
    const size_t p = l.order[k];
    for (size_t c = first_child[p]; c != SIZE_MAX; c = next_sibling[c]) {
      l.depth[c] = l.depth[p] + 1;
      l.root_of[c] = l.root_of[p];
      l.order.push_back(c);
    }
    l.max_depth = std::max(l.max_depth, l.depth[p]);
  }
  // Roll up: the reverse of the breadth-first order visits every child
  // before its parent.
  for (size_t k = l.order.size(); k-- > 0;) {
    const size_t p = l.order[k];
    if (first_child[p] == SIZE_MAX) {
      // A negative leaf counts as zero here, while o.values keeps the input for the note.
      if (0.0 > l.values[p]) l.values[p] = 0.0;
      continue;
    }
    double sum = 0;
    for (size_t c = first_child[p]; c != SIZE_MAX; c = next_sibling[c]) sum += l.values[c];
    // A parent takes the larger of its own value and its children's sum: 10 with children 4 and 8
    // becomes 12, with 4 and 3 it stays 10.
    if (sum > l.values[p]) l.values[p] = sum;
  }
  // Uses the rolled-up value as well, so a parent given as 0 with positive children is not listed.
  for (const size_t i : l.order)
    if (!(o.values[i] > 0.0) && !(l.values[i] > 0.0)) l.left_out.push_back(i);
  double total = 0;
  for (const size_t r : l.roots) total += l.values[r];
  // The floor keeps the divisions by the total defined when all values are zero.
  const double d = total > 1e-12 ? total : 1e-12;
  double a = -kPi / 2;
  for (const size_t r : l.roots) {
    l.spans[r].start = a;
    // Roots of 30 and 10 get three quarters and one quarter of the circle.
    a = l.values[r] * kTwoPi / d + a;
    l.spans[r].end = a;
  }
  // Going outward in breadth-first order, a parent's span is set before its children divide it.
  for (const size_t p : l.order) {
    if (first_child[p] == SIZE_MAX) continue;
    double sum = 0;
    for (size_t c = first_child[p]; c != SIZE_MAX; c = next_sibling[c]) sum += l.values[c];
    // Children are scaled by their own sum, not the parent's value, so they fill its whole span: 4
    // and 3 under a parent of 10 take 4/7 and 3/7 of it.
    if (!(sum > 1e-12)) sum = 1e-12;
    double c0 = l.spans[p].start;
    for (size_t c = first_child[p]; c != SIZE_MAX; c = next_sibling[c]) {
      l.spans[c].start = c0;
      c0 = l.values[c] * (l.spans[p].end - l.spans[p].start) / sum + c0;
      l.spans[c].end = c0;
    }
  }
  l.palette.assign(o.colours.begin(), o.colours.end());
  if (l.palette.empty()) l.palette.assign(kSunburstPalette.begin(), kSunburstPalette.end());
  // The title takes 28 from the top and the note its room from the foot. A titled 700 by 500 page
  // without a note leaves 472 for the diameter's base and puts the centre at y 264.
  const int64_t t = o.title.empty() ? 0 : 28;
  const int64_t h = int64_t{o.height} - (l.left_out.empty() ? 0 : kNoteRoom);
  const int32_t m = sat_sum(std::min<int64_t>(h - t, o.width));
  l.outer_radius = truncate_i32(0.46 * m);
  l.inner_radius = truncate_i32(hole_fraction * m);
  // The depth is capped before the signed cast; a deepest node at depth 2 makes three rings.
  const int64_t rings = std::max<int64_t>(static_cast<int64_t>(std::min<uint64_t>(l.max_depth, INT32_MAX)) + 1, 1);
  const int64_t q = (int64_t{l.outer_radius} - l.inner_radius) / rings;
  // Whole units only: outer 217, inner 42 and three rings give 58, with one unit unused at the
  // rim. The width never falls below 1.
  l.ring_width = q >= 2 ? sat_sum(q) : 1;
  l.cx = o.width / 2;
  l.cy = sat_sum((h + t) / 2);
  // Stores the floored total, so the percentages can divide by it.
  l.total = d;
  return l;
}

void sunburst_write_svg_header(std::string& out, const SunburstOptions& o) {
  svg_open(out, o.width, o.height);
  svg_write_plain_title(out, o.width, o.title, 22);
}

// Writes the rolled-up value and its share of the whole chart, not of the parent.
void sunburst_write_node_data(std::string& out, const SunburstLayout& l, size_t i) {
  out.append(" data-idx=\"");
  push_u64(out, i);
  out.append("\" data-y=\"");
  push_data_value(out, l.values[i]);
  out.append("\" data-kv-pct=\"");
  push_value_text(out, l.values[i] / l.total * 100);
  out.append("%\" data-lbl=\"");
  append_xml_escaped(out, l.labels[i]);
  out.push_back('"');
}

// Traces the outer arc clockwise, a line inward, then the inner arc back to the start angle.
void sunburst_write_sector_path(std::string& out, int32_t cx, int32_t cy, int32_t r_inner, int32_t r_outer,
                                double start, double end) {
  // SVG drops an arc whose two ends coincide, so a full circle is drawn as two half arcs; the
  // tolerance absorbs rounding in the summed angles.
  const bool whole = std::fabs(end - start - kTwoPi) <= 1e-9;
  const bool large = end - start > kPi;
  put_point(out, "M ", cx, cy, start, r_outer);
  if (whole) {
    put_arc(out, r_outer, false, true, cx, cy, start + kPi);
    put_arc(out, r_outer, false, true, cx, cy, end);
  } else {
    put_arc(out, r_outer, large, true, cx, cy, end);
  }
  put_point(out, " L ", cx, cy, end, r_inner);
  if (whole) {
    put_arc(out, r_inner, false, false, cx, cy, start + kPi);
    put_arc(out, r_inner, false, false, cx, cy, start);
  } else {
    put_arc(out, r_inner, large, false, cx, cy, start);
  }
  out.append(" Z");
}

namespace {

// The radius of node i's label and the length of its arc there.
struct LabelArc {
  double radius, length;
};
LabelArc label_arc(const SunburstLayout& l, size_t i) {
  const int64_t d = static_cast<int64_t>(std::min<uint64_t>(l.depth[i], INT32_MAX));
  // Halfway across the ring: inner radius 40, ring width 50 and depth 1 give 115, where a span of
  // 0.3 is 34.5 long.
  const double g = static_cast<double>(sat_sum(int64_t{l.ring_width} * d + l.inner_radius + l.ring_width / 2));
  return {g, (l.spans[i].end - l.spans[i].start) * g};
}

}  // namespace

// The limit of 24 must match the one in sunburst_write_label, or the renderer would skip labels
// that fit or weigh ink for labels never written.
bool sunburst_label_drawn(const SunburstLayout& l, size_t i) { return label_arc(l, i).length >= 24; }

void sunburst_write_label(std::string& out, const SunburstLayout& l, size_t i, bool light) {
  const auto [g, length] = label_arc(l, i);
  if (!(length >= 24)) return;
  const SunburstNode& s = l.spans[i];
  const double a = s.start + (s.end - s.start) * 0.5;
  // Allows 6.5 per character: an arc of 65 holds 10, the shortest accepted arc of 24 holds 3, and
  // 16 is the most.
  double budget = length / 6.5;
  size_t k = budget > 16 ? 16 : static_cast<size_t>(budget);
  if (k < 3) k = 2;
  out.append("<text x=\"");
  push_fixed2(out, l.cx + std::cos(a) * g);
  out.append("\" y=\"");
  push_fixed2(out, l.cy + std::sin(a) * g);
  out.append("\" text-anchor=\"middle\"");
  push_font(out, kSectorNameFont);
  out.append(" font-size=\"");
  out.append(l.ring_width > 28 ? std::string_view("10") : std::string_view("8"));
  // Without pointer events the text lets hovering reach the sector beneath it.
  out.append(light ? std::string_view("\" fill=\"#fff\" pointer-events=\"none\">")
                   : std::string_view("\" fill=\"#1f2937\" pointer-events=\"none\">"));
  const std::string_view label = l.labels[i];
  // k characters fit the arc: a longer label keeps k - 1 of them, cut back
  // to a whole grapheme, and "…".
  const std::string_view kept = cut_to_code_points(label, k);
  if (kept.size() == label.size()) append_xml_escaped(out, label);
  else append_cut_label(out, label, cut_to_code_points(label, k - 1).size());
  out.append("</text>");
}

// Takes the hue in degrees, saturation and lightness from 0 to 1, and packs red, green and blue
// from the high byte down. Hue 120 at saturation 1 and lightness 0.5 gives 0x00FF00.
uint32_t hsl_to_rgb(double hue, double saturation, double lightness) {
  double h = std::fmod(hue, 360.0);
  // fmod keeps the sign, so a hue of -90 needs the extra turn to become 270.
  if (h < 0) h += 360.0;
  h /= 60.0;
  const double c = (1 - std::fabs(2 * lightness - 1)) * saturation;
  const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
  const double m = lightness - c / 2;
  // These starting values are the result for the last sixth of the circle, which falls to the
  // default case.
  double r = c, g = 0, b = x;
  switch (sat_i32(h)) {
    case 0: r = c, g = x, b = 0; break;
    case 1: r = x, g = c, b = 0; break;
    case 2: r = 0, g = c, b = x; break;
    case 3: r = 0, g = x, b = c; break;
    case 4: r = x, g = 0, b = c; break;
    default: break;
  }
  auto channel = [](double v) -> uint32_t {
    const double q = std::round(v * 255);
    // The negated test also sends NaN to 0, which must not reach the integer cast.
    if (!(q > 0)) return 0;
    return q >= 255 ? 255u : static_cast<uint32_t>(q);
  };
  return channel(r + m) << 16 | channel(g + m) << 8 | channel(b + m);
}

int32_t sunburst_ring_inner(const SunburstLayout& l, size_t i) {
  const int64_t d = static_cast<int64_t>(std::min<uint64_t>(l.depth[i], INT32_MAX));
  return sat_sum(int64_t{l.ring_width} * d + l.inner_radius);
}

// Stops one unit short of the next ring, and never past the outer radius: r0 40 with width 50 ends
// at 89.
int32_t sunburst_ring_outer(const SunburstLayout& l, int32_t r0) {
  return sat_sum(std::min<int64_t>(l.outer_radius, int64_t{r0} + l.ring_width - 1));
}

// Colours repeat once the roots outnumber the palette; partitioning fills an empty palette first,
// so the remainder is defined.
uint32_t sunburst_root_colour(const SunburstLayout& l, size_t i) { return l.palette[l.root_of[i] % l.palette.size()]; }

// Expects an open path element and leaves the fill attribute unclosed, so the caller must write
// the closing quote next.
void sunburst_open_plain_sector(std::string& out, const SunburstLayout& l, size_t i, int32_t r0, int32_t r1,
                                uint32_t fill) {
  out.append(" d=\"");
  sunburst_write_sector_path(out, l.cx, l.cy, r0, r1, l.spans[i].start, l.spans[i].end);
  out.append("\" fill=\"");
  push_colour(out, fill);
}

// Gives an empty string when there is no layout. Labels follow their own sector, and breadth-first
// order writes inner rings before outer ones.
std::string sunburst_render(const SunburstOptions& o, const SunburstStyle& style) {
  const std::optional<SunburstLayout> l = sunburst_partition(o, style.hole_fraction);
  if (!l) return {};
  std::string out;
  out.reserve(capped_reserve(l->count, 320, style.fixed_bytes));
  sunburst_write_svg_header(out, o);
  MarkTextColour light_ink(kLightLabel, kDarkLabel), dark_ink(kDarkLabel, kLightLabel);
  for (const size_t i : l->order) {
    // Skips only this node; its descendants are still tested on their own spans.
    if (l->spans[i].end - l->spans[i].start < style.min_span) continue;
    const int32_t r0 = sunburst_ring_inner(*l, i);
    out.append("<path");
    sunburst_write_node_data(out, *l, i);
    const SunburstFill fill = style.sector(out, *l, i, r0, sunburst_ring_outer(*l, r0));
    // The label's colour is weighed only for a sector long enough to hold one.
    if (!sunburst_label_drawn(*l, i)) continue;
    // A translucent sector shows the page through it.
    const uint32_t seen = mix_colours(fill.colour, page_background(), 1.0 - fill.opacity);
    const uint32_t ink = style.light_label(l->depth[i]) ? light_ink.on(seen) : dark_ink.on(seen);
    sunburst_write_label(out, *l, i, ink == kLightLabel);
  }
  // Comes after the sectors so that it paints over them; a style's own centre replaces the white
  // disc.
  if (style.centre) {
    style.centre(out, *l);
  } else {
    out.append("<circle cx=\"");
    push_int(out, l->cx);
    out.append("\" cy=\"");
    push_int(out, l->cy);
    out.append("\" r=\"");
    push_int(out, sat_sum(int64_t{l->inner_radius} - 1));
    out.append("\" fill=\"#fff\"/>");
  }
  std::vector<std::string> entries;
  bool at_zero = false;
  for (const size_t i : l->left_out) {
    // Takes the input value, since the rolled-up one has lost the sign of a negative leaf.
    entries.push_back(left_out_entry(l->labels[i], o.values[i]));
    at_zero = at_zero || o.values[i] == 0.0;
  }
  // Partitioning has already kept room for this line at the foot when any node was left out.
  svg_write_left_out_note(out, 8, sat_sum(int64_t{o.height} - kNoteBaseline), o.width - 16.0, left_out_lead(at_zero),
                          entries);
  return svg_close_and_wrap_page(std::move(out), o.title, o.hover_items);
}

}  // namespace zq::plot
