/*
 * Serves the flat maps along two paths that start from the same world table. For SVG, labels are
 * resolved to country indices in a plan, a chart's appender writes the drawing from cached ring
 * texts, and the note of unplaced labels is slipped in before the closing tag. For the native
 * painter, a table of upper-cased labels is searched once per country and the rings are filled
 * through triangles clipped once. Country indices are positions in the world table throughout, and
 * the lazily built tables here rely on that order.
 */
#include "plot/map/chart.hpp"
#include "plot/map/country_codes.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "html/page.hpp"
#include "core/text/unicode.hpp"
#include "plot/controller/paint_input.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"

namespace zq::plot::map {

namespace {

// Truncates rather than rounds, so 0.5 becomes 127. The argument must not be NaN, which clamp
// would pass on to the integer cast.
uint8_t channel(double x) {
  double c = std::clamp(x, 0.0, 1.0) * 255.0;
  c = std::clamp(c, 0.0, 255.0);
  return static_cast<uint8_t>(static_cast<int>(c));
}

void push_point(std::string& out, MapPoint p, float w, float h) {
  push_fixed1(out, static_cast<double>(p.x / kMapWidth * w));
  out.push_back(',');
  push_fixed1(out, static_cast<double>(p.y / kMapHeight * h));
}

std::shared_ptr<const MapSvgLayer> build_layer(int32_t width, int32_t height) {
  auto layer = std::make_shared<MapSvgLayer>();
  layer->width = width;
  layer->height = height;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const auto& world = WORLD_MAP();
  // Every country gets a slot, even without a drawable ring, so country indices can be used here
  // directly.
  layer->ring_d.resize(world.size());
  layer->country_bytes.resize(world.size());
  size_t total = 0, rings = 0;
  for (size_t c = 0; c < world.size(); ++c) {
    for (const MapRing& ring : world[c].rings) {
      // Dropped rings leave no gap, so a ring's position in ring_d can differ from its position in
      // the country's rings.
      if (ring.size() < 3) continue;
      std::string d;
      // Fifteen bytes fit " L1234.5,1234.5", a point with four digits before each decimal point.
      d.reserve(ring.size() * 15 + 4);
      d.push_back('M');
      push_point(d, ring[0], w, h);
      for (size_t i = 1; i < ring.size(); ++i) {
        d.append(" L");
        push_point(d, ring[i], w, h);
      }
      d.append(" Z");
      layer->country_bytes[c] += d.size();
      layer->ring_d[c].push_back(std::move(d));
    }
    total += layer->country_bytes[c];
    rings += layer->ring_d[c].size();
  }
  auto base = [&](std::string& out, std::string_view fill) {
    // The 80 covers the roughly 63 bytes of tags and attributes around each ring text.
    out.reserve(total + rings * 80);
    for (const auto& country : layer->ring_d) {
      for (const std::string& d : country) {
        out.append("<path d=\"");
        out.append(d);
        out.append("\" fill=\"");
        out.append(fill);
        out.append("\" stroke=\"#2a2a4a\" stroke-width=\"0.3\"/>");
      }
    }
  };
  base(layer->choropleth_base, "#1a1a2e");
  base(layer->bubble_base, "#151b23");
  return layer;
}

const std::vector<std::string>& upper_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const WorldCountry& c : WORLD_MAP()) out.push_back(text::to_upper_full(c.name));
    return out;
  }();
  return names;
}

// Twice the signed area of triangle abc: (0,0), (1,0), (0,1) gives 1, and swapping two corners
// flips the sign. Widening to double before subtracting keeps the sign dependable for thin
// triangles.
double cross(MapPoint a, MapPoint b, MapPoint c) {
  return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
         (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

}  // namespace

Rgb map_value_color(double v, double m) {
  double d = m > 1.0 ? m : 1.0;
  double ratio = v / d;
  // NaN, for example from infinity over infinity, is coloured as 0, which is blue.
  if (std::isnan(ratio)) ratio = 0.0;
  // Spreads the ratio over 0..2 so that green peaks in the middle. With v = 50 and m = 200, t is
  // 0.5 and the colour is (0, 127, 127).
  double t = 2.0 * std::clamp(ratio, 0.0, 1.0);
  return {channel(t - 0.5), channel(1.0 - std::fabs(t - 1.0)), channel(1.0 - t)};
}

void push_rgb(std::string& out, Rgb c) {
  out.append("rgb(");
  push_int(out, c.r);
  out.push_back(',');
  push_int(out, c.g);
  out.push_back(',');
  push_int(out, c.b);
  out.push_back(')');
}

// Both lists are read up to n without a check, so n must not exceed either length.
std::vector<html::HoverItem> map_default_hover_items(std::span<const std::string> labels,
                                                     std::span<const double> values, size_t n) {
  std::vector<html::HoverItem> items;
  items.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    html::HoverItem item;
    item.title = labels[i];
    std::string v;
    push_fixed2(v, values[i]);
    items.push_back(html::hover_item_add_kv(std::move(item), "Valeur", std::move(v)));
  }
  return items;
}

std::optional<size_t> map_find_country_index(std::string_view label) {
  const WorldCountry* c = world_find_country(label);
  if (!c) return std::nullopt;
  return world_country_index(*c);
}

// The list is ordered by last use, newest first. Callers share ownership, so a layer dropped from
// the list lives on until its last user lets go.
std::shared_ptr<const MapSvgLayer> map_svg_layer(int32_t width, int32_t height) {
  static std::mutex lock;
  static std::vector<std::shared_ptr<const MapSvgLayer>> recent;
  constexpr size_t kKept = 4;
  {
    std::lock_guard<std::mutex> guard(lock);
    for (size_t i = 0; i < recent.size(); ++i) {
      if (recent[i]->width == width && recent[i]->height == height) {
        // Copied before the erase, which destroys the list's own pointer.
        auto hit = recent[i];
        recent.erase(recent.begin() + static_cast<std::ptrdiff_t>(i));
        recent.insert(recent.begin(), hit);
        return hit;
      }
    }
  }
  auto layer = build_layer(width, height);  // outside the lock: other sizes proceed
  std::lock_guard<std::mutex> guard(lock);
  // Searching again keeps one layer per size when two threads have built the same one.
  for (const auto& kept : recent)
    if (kept->width == width && kept->height == height) return kept;  // another thread built it meanwhile
  recent.insert(recent.begin(), layer);
  if (recent.size() > kKept) recent.pop_back();
  return layer;
}

void map_write_svg_open(std::string& out, int32_t width, int32_t height, std::string_view background) {
  svg_open_root(out, width, height);
  // The leading bracket ends the root tag that the call above leaves open.
  out.append("><rect width=\"100%\" height=\"100%\" fill=\"");
  out.append(background);
  out.append("\"/>");
}

namespace {

// The unplaced labels a note names at most (the lead gives their count).
constexpr size_t kNamedUnplaced = 64;

// The note of unplaced labels, just before the closing tag an appender wrote.
void append_unplaced_note(std::string& out, const MapSvgPlan& plan, int32_t width, int32_t height) {
  // Needs the drawing to end with its closing tag; the six characters cut off next are that tag,
  // written back after the note.
  if (plan.unplaced.empty() || !out.ends_with("</svg>")) return;
  out.resize(out.size() - 6);
  // The count appears only when some labels go unlisted: 70 unplaced labels keep 64 names and the
  // lead says 70.
  const std::string lead = plan.unplaced_count > plan.unplaced.size()
                               ? "Not on the map (" + std::to_string(plan.unplaced_count) + " labels):"
                               : std::string("Not on the map:");
  // Widening the height first keeps the subtraction from overflowing.
  svg_write_left_out_note(out, 8, sat_sum(int64_t{height} - 8), width - 16.0, lead, plan.unplaced);
  out.append("</svg>");
}

// The map page's SVG closed again after what its page style adds (a
// theme's filter definitions).
void close_with_page_style(std::string& out, uint64_t page_id) {
  if (!page_style().theme || !out.ends_with("</svg>")) return;
  out.resize(out.size() - 6);
  svg_close(out, page_id);
}

}  // namespace

// Needs n to be at most the number of labels. The member pointer picks which base layer is
// counted, and the byte total is an estimate used to reserve the output.
MapSvgPlan map_plan_svg(std::span<const std::string> labels, size_t n, int32_t width, int32_t height,
                        std::string MapSvgLayer::*base, size_t per_element) {
  MapSvgPlan plan;
  plan.layer = map_svg_layer(width, height);
  plan.country.resize(n);
  plan.bytes = ((*plan.layer).*base).size() + 512;
  for (size_t i = 0; i < n; ++i) {
    plan.country[i] = map_find_country_index(labels[i]);
    if (!plan.country[i]) {
      if (plan.unplaced.empty()) plan.bytes += 320;  // the note's tags
      if (plan.unplaced.size() < kNamedUnplaced) {
        plan.unplaced.push_back(labels[i]);
        plan.bytes += 2 * (labels[i].size() + 4);  // in the note or in its "+N more" title
      }
      // Counts on after the list of names is full.
      ++plan.unplaced_count;
      continue;
    }
    size_t c = *plan.country[i];
    plan.bytes += plan.layer->country_bytes[c] + plan.layer->ring_d[c].size() * 160 + per_element;
  }
  return plan;
}

std::string map_build_page(std::string_view title, std::span<const std::string> labels,
                           std::span<const double> values, int32_t width, int32_t height,
                           const std::vector<html::HoverItem>& hover_items, std::string MapSvgLayer::*base,
                           size_t per_element, MapSvgAppender append) {
  // Surplus labels or values at the end of the longer list are ignored.
  const size_t n = std::min(labels.size(), values.size());
  if (n == 0) return {};
  MapSvgPlan plan = map_plan_svg(labels, n, width, height, base, per_element);
  std::string json = hover_items.empty() ? html::hover_items_to_json(map_default_hover_items(labels, values, n))
                                         : html::hover_items_to_json(hover_items);
  const uint64_t id = html::next_page_id();
  std::string out;
  out.reserve(title.size() * 2 + plan.bytes + json.size() + 40000);
  write_page_head(out, title, id);
  // The order matters: the note puts the closing tag back, which the page style step then looks
  // for, and the page tail must follow both.
  append(out, plan, values, width, height, "data-idx");
  append_unplaced_note(out, plan, width, height);
  close_with_page_style(out, id);
  html::html_write_page_tail(out, id, json);
  return out;
}

// Unlike the page, the bare SVG gets no page style additions, having no page id.
std::string map_write_svg(std::span<const std::string> labels, std::span<const double> values, int32_t width,
                          int32_t height, std::string MapSvgLayer::*base, size_t per_element, MapSvgAppender append) {
  const size_t n = std::min(labels.size(), values.size());
  if (n == 0) return {};
  MapSvgPlan plan = map_plan_svg(labels, n, width, height, base, per_element);
  std::string out;
  out.reserve(plan.bytes);
  append(out, plan, values, width, height, "data-idx");
  append_unplaced_note(out, plan, width, height);
  return out;
}

// The index is not checked, so c must be below the world table's size.
MapPoint map_country_centroid(size_t c) {
  static const std::vector<MapPoint> centres = [] {
    std::vector<MapPoint> out;
    for (const WorldCountry& country : WORLD_MAP()) out.push_back(map_ring_centroid(country));
    return out;
  }();
  return centres[c];
}

MapLabelLookup map_label_lookup(const ChartPaintInput& in) {
  MapLabelLookup lookup;
  lookup.reserve(in.visible.size());
  for (size_t k : in.visible) {
    if (k >= in.labels.size() || k >= in.values.size()) continue;
    // The key keeps the element's original index, which the painters compare with the highlighted
    // element.
    lookup.insert_or_assign(text::to_upper_full(in.labels[k]), MapEntry{k, in.values[k]});
  }
  return lookup;
}

// Tries the country's own code, then its three-letter code, then its name; the first match wins
// even if another label names the same country differently.
const MapEntry* map_lookup_country(const MapLabelLookup& lookup, const WorldCountry& country) {
  if (lookup.empty()) return nullptr;
  auto hit = lookup.find(country.code);
  if (hit != lookup.end()) return &hit->second;
  hit = lookup.find(std::string(country_alpha3(country.code)));
  if (hit != lookup.end()) return &hit->second;
  auto index = world_country_index(country);
  // Uses the prepared upper-case name when the country has an index, and converts it afresh
  // otherwise.
  hit = lookup.find(index ? upper_names()[*index] : text::to_upper_full(country.name));
  return hit != lookup.end() ? &hit->second : nullptr;
}

std::vector<uint32_t> map_triangulate_ring(const MapRing& ring) {
  const size_t n = ring.size();
  std::vector<uint32_t> out;
  if (n < 3 || n > UINT32_MAX) return out;
  out.reserve((n - 2) * 3);
  // The sign of this sum tells which way the ring runs; multiplying by it lets the tests below
  // work for either direction.
  double area = 0;
  for (size_t i = 0, j = n - 1; i < n; j = i++)
    area += static_cast<double>(ring[j].x) * ring[i].y - static_cast<double>(ring[i].x) * ring[j].y;
  const double sign = area < 0 ? -1.0 : 1.0;
  // The remaining outline is a linked circle of indices, so cutting a corner only relinks its
  // neighbours and the ring's points stay put.
  std::vector<uint32_t> prev(n), next(n);
  for (size_t i = 0; i < n; ++i) {
    prev[i] = static_cast<uint32_t>((i + n - 1) % n);
    next[i] = static_cast<uint32_t>((i + 1) % n);
  }
  // Three points in a line give 0 and count as not convex, so such a corner is not taken as an
  // ear.
  auto convex = [&](uint32_t v) { return sign * cross(ring[prev[v]], ring[v], ring[next[v]]) > 0; };
  std::vector<char> reflex(n);
  for (uint32_t v = 0; v < n; ++v) reflex[v] = !convex(v);
  auto inside = [&](MapPoint p, MapPoint a, MapPoint b, MapPoint c) {
    return sign * cross(a, b, p) >= 0 && sign * cross(b, c, p) >= 0 && sign * cross(c, a, p) >= 0;
  };
  auto is_ear = [&](uint32_t v) {
    if (reflex[v]) return false;
    uint32_t a = prev[v], c = next[v];
    for (uint32_t u = next[c]; u != a; u = next[u]) {
      // Only reflex corners need testing: if any corner of a simple outline lies inside the
      // candidate, a reflex one does.
      if (!reflex[u]) continue;
      // A point lying exactly on a corner, as where an outline touches itself, would count as
      // inside and block the ear.
      if (ring[u] == ring[a] || ring[u] == ring[v] || ring[u] == ring[c]) continue;
      if (inside(ring[u], ring[a], ring[v], ring[c])) return false;
    }
    return true;
  };
  size_t remaining = n;
  uint32_t v = 0;
  size_t misses = 0;
  while (remaining > 3) {
    // A full turn without an ear (self-touching outline): clip anyway.
    if (is_ear(v) || misses >= remaining) {
      uint32_t a = prev[v], c = next[v];
      out.insert(out.end(), {a, v, c});
      next[a] = c;
      prev[c] = a;
      --remaining;
      // Cutting v changes the angle only at its two neighbours, so only their flags are refreshed.
      reflex[a] = !convex(a);
      reflex[c] = !convex(c);
      v = c;
      misses = 0;
    } else {
      v = next[v];
      ++misses;
    }
  }
  // The last three corners form the final triangle, making n - 2 in all: a square gives one cut
  // plus this one, six indices.
  out.insert(out.end(), {prev[v], v, next[v]});
  return out;
}

const std::vector<std::vector<std::vector<uint32_t>>>& map_ring_triangles() {
  static const std::vector<std::vector<std::vector<uint32_t>>> all = [] {
    std::vector<std::vector<std::vector<uint32_t>>> out;
    out.reserve(WORLD_MAP().size());
    for (const WorldCountry& c : WORLD_MAP()) {
      std::vector<std::vector<uint32_t>> rings;
      rings.reserve(c.rings.size());
      // Short rings get an empty entry, so the triangle lists line up with the country's rings.
      for (const MapRing& r : c.rings) rings.push_back(map_triangulate_ring(r));
      out.push_back(std::move(rings));
    }
    return out;
  }();
  return all;
}

viewer::Point map_to_screen(const PlotRect& rect, MapPoint p) {
  float w = rect.max_x - rect.min_x, h = rect.max_y - rect.min_y;
  return {rect.min_x + p.x / kMapWidth * w, rect.min_y + p.y / kMapHeight * h};
}

void map_paint_country(viewer::Painter& painter, const PlotRect& rect, size_t c, viewer::Rgba fill,
                       float outline_width, viewer::Rgba outline) {
  const WorldCountry& country = WORLD_MAP()[c];
  const auto& triangles = map_ring_triangles()[c];
  // Kept between calls so that its memory is reused, one buffer per thread.
  thread_local std::vector<viewer::Point> screen;
  for (size_t r = 0; r < country.rings.size(); ++r) {
    const MapRing& ring = country.rings[r];
    if (ring.size() < 3) continue;
    screen.clear();
    for (const MapPoint& p : ring) screen.push_back(map_to_screen(rect, p));
    // The triangle indices refer to ring points, so the screen points must be in ring order with
    // none left out.
    painter.polygon(screen, triangles[r], fill, outline_width, outline);
  }
}

}  // namespace zq::plot::map
