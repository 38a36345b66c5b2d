/*
 * Turns the window state and the chart's values into what is shown: the elements and their order,
 * points and hit rectangles, text readouts and the 3D camera. The filters write the bit sets that
 * viewer_visible_indices reads back as an ordered list, and the 2D geometry works on places in
 * such a list, not on element indices. That geometry comes in two forms, one scaled by a largest
 * value and one by a ValueRange. The 3D functions change angles or zoom first and then call
 * camera_refresh, since the eye position is derived from them.
 */
#include "viewer/viewer_logic.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "plot/map/world_map.hpp"
#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::viewer {

namespace {

// Country codes and labels compare in ASCII upper case.
void ascii_upper(std::string& s) {
  // std::toupper accepts no negative char value, so bytes above 127 go through unsigned char
  // first.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

std::vector<size_t> viewer_visible_indices(const ViewerApp& app, std::span<const double> values) {
  std::vector<size_t> kept;
  const auto& words = app.visible_elements.words();
  for (size_t w = 0; w < words.size(); ++w) {
    for (size_t j = 0; j < 64; ++j) {
      if (((words[w] >> j) & 1u) == 0) continue;
      // Bit 3 of word 1 is element 67. The bound test on the next line also keeps values[i] below
      // inside the span.
      size_t i = 64 * w + j;
      if (i < values.size() && app.selected_elements.get(i)) kept.push_back(i);
    }
  }
  // Any other sort mode leaves the elements in index order.
  if (app.sort_mode != 1 && app.sort_mode != 2) return kept;
  std::vector<double> picked;
  picked.reserve(kept.size());
  for (size_t i : kept) picked.push_back(values[i]);
  // The permutation holds places in `picked`, not element indices, so it is mapped back through
  // `kept`. With kept {2, 5, 7} and values {30, 10, 20}, ascending order is {1, 2, 0} and the
  // result {5, 7, 2}.
  auto order = plot::sort_order_permutation(kept.size(), picked, {}, app.sort_mode == 1 ? "asc" : "desc");
  std::vector<size_t> out;
  out.reserve(kept.size());
  for (size_t p : order) out.push_back(kept[p]);
  return out;
}

// NaN fails every comparison and is passed over without a test; plus infinity does count here,
// unlike in max_finite.
double max_number(std::span<const double> values) {
  double m = -std::numeric_limits<double>::infinity();
  for (double v : values)
    if (v > m) m = v;
  return m;
}

double max_finite(std::span<const double> values) {
  double m = -std::numeric_limits<double>::infinity();
  for (double v : values)
    if (std::isfinite(v) && v > m) m = v;
  return m;
}

void apply_threshold_filter(ViewerApp& app, std::span<const double> values) {
  // NaN is replaced before the clamp, which cannot turn it into a number.
  double t = std::clamp(std::isnan(app.filter_threshold) ? 0.0 : app.filter_threshold, 0.0, 100.0);
  // A threshold of 25 with a largest value of 80 cuts at 20. A NaN value fails the >= below and
  // stays hidden.
  double cut = max_number(values) * t / 100.0;
  app.visible_elements.clear_all();
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] >= cut) app.visible_elements.set(i, true);
}

void apply_limit(ViewerApp& app, std::span<const double> values) {
  // The order has to be taken before clear_all, because it is read from the same bit set. The
  // limit counts places in display order, so with descending sort a limit of 3 keeps the three
  // largest elements still shown.
  auto order = viewer_visible_indices(app, values);
  app.visible_elements.clear_all();
  for (size_t k = 0; k < order.size() && k < app.limit_value; ++k) app.visible_elements.set(order[k], true);
}

std::map<std::string, double> visible_statistics(const BitSet& visible, std::span<const double> values) {
  std::map<std::string, double> stats;
  // Minus zero is the neutral start of a sum: adding it changes no value, not even the sign of a
  // zero.
  double sum = -0.0, mx = -std::numeric_limits<double>::infinity(), mn = std::numeric_limits<double>::infinity();
  size_t n = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    // A missing value (NaN, a null in the chart) is no number to count.
    if (!visible.get(i) || std::isnan(values[i])) continue;
    double v = values[i];
    sum += v;
    if (v > mx) mx = v;
    if (v < mn) mn = v;
    ++n;
  }
  // Leaves before the starting infinities or a division by zero could reach the map.
  if (n == 0) return stats;
  stats["Sum"] = sum;
  stats["Mean"] = sum / static_cast<double>(n);
  stats["Max"] = mx;
  stats["Min"] = mn;
  stats["Count"] = static_cast<double>(n);
  return stats;
}

std::string statistic_line(const std::string& name, double value) {
  std::string line = name + ": ";
  plot::push_fixed2(line, value);
  return line;
}

std::vector<std::string> selected_region_codes(const std::array<bool, kRegionCount>& selected) {
  std::set<std::string> seen;
  std::vector<std::string> codes;
  for (size_t r = 0; r < kRegionCount; ++r) {
    if (!selected[r]) continue;
    for (std::string code : plot::map::world_region_countries(kRegions[r])) {
      ascii_upper(code);
      // The set only answers whether a code is new; the vector keeps the order. A country in two
      // selected regions is listed once, at the first of them.
      if (seen.insert(code).second) codes.push_back(code);
    }
  }
  return codes;
}

// The codes are compared as given, so they must already be upper case, as selected_region_codes
// makes them. Each label's bit is written in both sets, on or off, so this replaces the earlier
// choice instead of narrowing it.
void apply_region_filter(ViewerApp& app, std::span<const std::string> labels, const std::vector<std::string>& codes) {
  std::set<std::string> set(codes.begin(), codes.end());
  for (size_t i = 0; i < labels.size(); ++i) {
    std::string key = labels[i];
    ascii_upper(key);
    bool on = set.count(key) != 0;
    app.visible_elements.set(i, on);
    app.selected_elements.set(i, on);
  }
}

void reset_selection(ViewerApp& app) {
  app.visible_elements.set_all();
  app.selected_elements.set_all();
  app.selection_start.reset();
  app.selection_end.reset();
  app.is_selecting = false;
}

std::string zoom_readout(float zoom) {
  char buf[64];
  if (zoom >= 1.0f)
    std::snprintf(buf, sizeof buf, "\xF0\x9F\x94\x8D %.1fx", static_cast<double>(zoom));
  else
    std::snprintf(buf, sizeof buf, "\xF0\x9F\x94\x8D 1/%.1f", 1.0 / static_cast<double>(zoom));
  return buf;
}

std::optional<uint64_t> parse_limit_text(std::string_view text) {
  // One plus sign is dropped. A lone "+" is then empty and refused, and "++5" fails at the second
  // sign.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t d = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, since unsigned arithmetic would wrap silently. With v at
    // 1844674407370955161 a next digit 5 still fits, and 6 is refused.
    if (v > (std::numeric_limits<uint64_t>::max() - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

std::string chart_type_button_text(uint8_t kind, const std::string& name, uint8_t current) {
  return kind == current ? "[" + name + "]" : name;
}

// The height adds 68 for an image row and 15 for any other. The width is 6.5 per byte of the
// longest value, so 20 bytes give 130, and at least 60.
CardLayout hover_card_layout(const HoverRows& rows, Point anchor, const plot::PlotRect& clip) {
  float h = 0;
  size_t widest = 0;
  for (const auto& [key, value] : rows) {
    if (key == "image") {
      h += 68;
    } else {
      h += 15;
      widest = std::max(widest, value.size());
    }
  }
  float w = std::max(60.0f, 6.5f * static_cast<float>(widest));
  float x0 = anchor.x + 15;
  // Past the right edge the card flips to the left of the anchor: anchor 380, width 130 and edge
  // 500 give 395 + 130 = 525, so x0 becomes 240.
  if (x0 + w > clip.max_x) x0 = std::max(clip.min_x, anchor.x - w - 10);
  float y0 = anchor.y - 80;
  if (y0 + h > clip.max_y) y0 = std::min(anchor.y + 20, clip.max_y - h - 5);
  // Tested last, so the top edge wins when the card is too tall for the clip area.
  if (y0 < clip.min_y) y0 = clip.min_y + 5;
  return {x0, y0, w, h};
}

plot::PlotRect element_rect(size_t position, double value, size_t n, double max_value, const plot::PlotRect& p,
                            bool vertical) {
  float w = p.max_x - p.min_x, h = p.max_y - p.min_y;
  // The n < 2 case also keeps an empty chart from dividing by zero.
  float band = n < 2 ? (vertical ? w : h) : (vertical ? w : h) / static_cast<float>(n);
  double ratio = value / max_value;
  // A NaN ratio, such as 0 / 0, becomes a flat bar; it must be caught before the clamp.
  float r = std::isnan(ratio) ? 0.0f : static_cast<float>(std::clamp(ratio, 0.0, 1.0));
  float i = static_cast<float>(position);
  plot::PlotRect rect = vertical ? plot::PlotRect{p.min_x + i * band, p.max_y - r * h, p.min_x + (i + 1) * band, p.max_y}
                                 : plot::PlotRect{p.min_x, p.min_y + i * band, p.min_x + r * w, p.min_y + (i + 1) * band};
  // Widens the rectangle by shares of the band. A band of 100 gains 15 on each side in x and 5 in
  // y, so even a bar of zero height can be hit, and vertical neighbours overlap.
  rect.min_x -= 0.15f * band;
  rect.max_x += 0.15f * band;
  rect.min_y -= 0.05f * band;
  rect.max_y += 0.05f * band;
  return rect;
}

std::vector<Point> project_chart_values(std::span<const double> values, std::span<const size_t> indices,
                                        double max_value, const plot::PlotRect& plot, bool vertical) {
  std::vector<Point> out;
  size_t n = indices.size();
  if (n == 0) return out;
  // The scale is never below 1, so small values are not stretched: with a largest value of 0.5,
  // that value reaches half the height.
  double scale = std::isnan(max_value) ? 1.0 : std::max(max_value, 1.0);
  // n points span n - 1 gaps, which puts the first and last on the plot's edges; a single point
  // sits at the start.
  float divisor = std::max(static_cast<float>(n) - 1.0f, 1.0f);
  float w = plot.max_x - plot.min_x, h = plot.max_y - plot.min_y;
  out.reserve(n);
  for (size_t p = 0; p < n; ++p) {
    size_t k = indices[p];
    if (k >= values.size()) continue;
    auto v = static_cast<float>(values[k] / scale);
    float fp = static_cast<float>(p);
    if (vertical)
      out.push_back({plot.min_x + fp * (w / divisor), plot.max_y - h * v});
    else
      out.push_back({plot.min_x + w * v, plot.min_y + fp * (h / divisor)});
  }
  return out;
}

namespace {
// A value's place along a range, held inside it; NaN when not finite. On a
// range from 0 this is the value / hi the window always divided.
float range_share(const ValueRange& range, double v) {
  // Comes before the clamp, which would otherwise place an infinite value on an edge as if it were
  // real.
  if (!std::isfinite(v)) return std::numeric_limits<float>::quiet_NaN();
  const double f = range.lo == 0.0 ? v / range.hi : range.fraction(v);
  return static_cast<float>(std::clamp(f, 0.0, 1.0));
}
}  // namespace

std::vector<Point> project_chart_values(std::span<const double> values, std::span<const size_t> indices,
                                        const ValueRange& range, const plot::PlotRect& plot, bool vertical) {
  std::vector<Point> out;
  const size_t n = indices.size();
  if (n == 0) return out;
  const float divisor = std::max(static_cast<float>(n) - 1.0f, 1.0f);
  const float w = plot.max_x - plot.min_x, h = plot.max_y - plot.min_y;
  out.reserve(n);
  for (size_t p = 0; p < n; ++p) {
    const size_t k = indices[p];
    if (k >= values.size()) continue;
    // On a range from 0 to 50 a value of 25 has share 0.5 and lands halfway across the plot.
    const float v = range_share(range, values[k]);
    const float fp = static_cast<float>(p);
    if (std::isnan(v))
      out.push_back({v, v});
    else if (vertical)
      out.push_back({plot.min_x + fp * (w / divisor), plot.max_y - h * v});
    else
      out.push_back({plot.min_x + w * v, plot.min_y + fp * (h / divisor)});
  }
  return out;
}

plot::PlotRect element_rect(size_t position, double value, size_t n, const ValueRange& range,
                            const plot::PlotRect& p, bool vertical) {
  const float w = p.max_x - p.min_x, h = p.max_y - p.min_y;
  const float band = n < 2 ? (vertical ? w : h) : (vertical ? w : h) / static_cast<float>(n);
  const float zero = range_share(range, 0.0);
  float to = range_share(range, value);
  if (std::isnan(to)) to = zero;
  // A value below zero has a smaller share than the zero line, so the two ends are ordered to keep
  // each min below its max.
  const float a = std::min(zero, to), b = std::max(zero, to);
  const float i = static_cast<float>(position);
  plot::PlotRect rect = vertical
                            ? plot::PlotRect{p.min_x + i * band, p.max_y - b * h, p.min_x + (i + 1) * band, p.max_y - a * h}
                            : plot::PlotRect{p.min_x + a * w, p.min_y + i * band, p.min_x + b * w, p.min_y + (i + 1) * band};
  rect.min_x -= 0.15f * band;
  rect.max_x += 0.15f * band;
  rect.min_y -= 0.05f * band;
  rect.max_y += 0.05f * band;
  return rect;
}

// Places the eye on a sphere around orbit_target, with the third axis up; yaw 0 and pitch 0 put it
// straight along the first axis. The radius is distance times zoom, so distance 5 at zoom 2 puts
// the eye 10 away. Call it after any change to these fields.
void camera_refresh(View3dState& v) {
  float d = v.distance * v.zoom;
  float cp = std::cos(v.pitch);
  v.camera.eye[0] = v.orbit_target[0] + d * cp * std::cos(v.yaw);
  v.camera.eye[1] = v.orbit_target[1] + d * cp * std::sin(v.yaw);
  v.camera.eye[2] = v.orbit_target[2] + d * std::sin(v.pitch);
  for (int i = 0; i < 3; ++i) v.camera.target[i] = v.orbit_target[i];
}

void view3d_rotate_x(View3dState& v) {
  v.yaw += 0.2f;
  // The limit is 0.1 short of a quarter turn, so the eye never stands straight above or below the
  // target. Yaw has no limit.
  v.pitch = std::clamp(v.pitch, -kPitchLimit, kPitchLimit);
  camera_refresh(v);
}

void view3d_rotate_y(View3dState& v) {
  v.pitch = std::clamp(v.pitch + 0.2f, -kPitchLimit, kPitchLimit);
  camera_refresh(v);
}

void view3d_rotate_z(View3dState& v) {
  v.yaw += 0.2f;
  v.pitch = std::clamp(v.pitch + 0.2f, -kPitchLimit, kPitchLimit);
  camera_refresh(v);
}

void view3d_zoom_by(View3dState& v, float factor) {
  // Factors multiply up over repeated calls; the clamp keeps the eye between a tenth and ten times
  // `distance` from the target.
  v.zoom = std::clamp(v.zoom * factor, 0.1f, 10.0f);
  camera_refresh(v);
}

// Leaves distance and orbit_target as they are.
void view3d_reset(View3dState& v) {
  v.yaw = 0;
  v.pitch = 0;
  v.zoom = 1.0f;
  v.pan = {0, 0};
  camera_refresh(v);
}

void view3d_drag(View3dState& v, Point p) {
  // Without an earlier point the call only stores one, so a drag starts without a jump. After that
  // 100 units of movement turn the view by 1 radian.
  if (v.drag_last) {
    v.yaw += (p.x - v.drag_last->x) * 0.01f;
    v.pitch = std::clamp(v.pitch - (p.y - v.drag_last->y) * 0.01f, -kPitchLimit, kPitchLimit);
    camera_refresh(v);
  }
  v.drag_last = p;
}

std::string view3d_info_line(const View3dState& v) {
  constexpr float kDegrees = 57.29578f;
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "Drag: Rotation | Scroll: Zoom | WASD/Arrows: Pan | Orbite: %.2f\xC2\xB0 \xC3\x89l\xC3\xA9vation: "
                "%.2f\xC2\xB0 | Zoom: %.2fx | Pan: (%.2f, %.2f)",
                static_cast<double>(v.yaw * kDegrees), static_cast<double>(v.pitch * kDegrees),
                static_cast<double>(v.zoom), static_cast<double>(v.pan[0]), static_cast<double>(v.pan[1]));
  return buf;
}

uint8_t view3d_kind_for(uint8_t kind, const std::vector<std::pair<uint8_t, std::string>>& groups2d,
                        const std::vector<std::pair<uint8_t, std::string>>& groups3d) {
  // Without a 3D list the kind is shifted by a fixed 3, so kind 2 gives 5. Otherwise kinds pair up
  // by place in the two lists, and one with no partner gets the first 3D kind.
  if (groups3d.empty()) return static_cast<uint8_t>(kind + 3);
  for (size_t j = 0; j < groups2d.size(); ++j)
    if (groups2d[j].first == kind) return j < groups3d.size() ? groups3d[j].first : groups3d.front().first;
  return groups3d.front().first;
}

std::optional<size_t> nearest_hit(const std::vector<plot::HitPoint>& hits, Point q) {
  if (!std::isfinite(q.x) || !std::isfinite(q.y)) return std::nullopt;
  std::optional<size_t> best;
  float best_d = 25.0f;
  for (const auto& h : hits) {
    if (!std::isfinite(h.x) || !std::isfinite(h.y)) continue;
    float d = std::hypot(h.x - q.x, h.y - q.y);
    // The strict test leaves out a point exactly 25 away and lets the first of two equally near
    // points win. The result is the point's own index, not its place in `hits`.
    if (d < best_d) {
      best_d = d;
      best = h.index;
    }
  }
  return best;
}

}  // namespace zq::viewer
