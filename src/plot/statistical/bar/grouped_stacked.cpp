#include "plot/statistical/bar/grouped_stacked.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "plot/statistical/bar/frame.hpp"
#include "plot/statistical/bar/style.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/bar_layout_facts.hpp"
#include "plot/statistical/common/view_geometry.hpp"

namespace zq::plot {

namespace {

// +0, -0 and finite positive values pile up; finite negative ones hang
// below the zero line; the rest draw nothing.
bool counts(double v) { return std::isfinite(v) && v >= 0.0; }

struct Stack {
  std::vector<size_t> series;
};

// Stacks in the order their keys first appear; a series without an
// `offset_groups` entry is keyed by its decimal index.
std::vector<Stack> collect_stacks(std::span<const std::string> offset_groups, size_t S) {
  std::vector<Stack> stacks;
  std::vector<std::string> keys(S);
  std::unordered_map<std::string_view, size_t> index;
  for (size_t s = 0; s < S; ++s) {
    keys[s] = s < offset_groups.size() ? offset_groups[s] : std::to_string(s);
  }
  for (size_t s = 0; s < S; ++s) {
    auto [it, added] = index.try_emplace(keys[s], stacks.size());
    if (added) stacks.emplace_back();
    stacks[it->second].series.push_back(s);
  }
  return stacks;
}

double value_at(const BarOptions& o, size_t s, size_t i) {
  const auto& v = o.series[s].values;
  return i < v.size() ? v[i] : 0.0;
}

// Where the stacks stand across their slots, the same whichever way the
// chart lies: a Chart gap sets the stacks' share of their slot, else the
// style's own, and the group gap narrows each stack within its share.
struct StackPlaces {
  double slot = 0.0, gap = 0.0, share = 0.0;
  int32_t thickness = 0;

  StackPlaces(const BarOptions& o, double plot_across, size_t n, size_t stacks)
      : slot(plot_across / static_cast<double>(n)), gap(gap_given(o.view_gap) ? o.view_gap : o.bar_gap) {
    share = (1.0 - gap) * slot / static_cast<double>(stacks);
    thickness = sat_i32((1.0 - o.bargroup_gap) * share);
  }
  // The near edge of stack g in slot i, the plot starting at `origin`.
  int32_t start(int32_t origin, size_t i, size_t g) const {
    const double slot_start = static_cast<double>(origin) + static_cast<double>(i) * slot + gap * slot * 0.5;
    const double centre = static_cast<double>(g) * share + slot_start + share * 0.5;
    return px_add(sat_i32(centre), -int64_t{thickness / 2});
  }
};

// The pieces of stack g in slot i, in series order, as both orientations
// pile them: piece(series, facts, base) for each finite value, where base
// is what the stack's pieces of the same sign before it add up to
// (non-negative ones pile away from the zero line one way, negative ones
// the other).
template <class Piece>
void walk_stack(const BarOptions& o, const Stack& stack, size_t i, size_t g, Piece&& piece) {
  const size_t S = o.series.size();
  double sum = 0.0, below = 0.0;
  for (size_t s : stack.series) {
    const double v = value_at(o, s, i);
    if (!std::isfinite(v)) continue;
    const PieceFacts facts{i * S + s, i, v, o.series[s].name, o.category_labels[i], static_cast<int64_t>(g)};
    if (counts(v)) {
      piece(s, facts, sum);
      sum += v;
    } else {
      piece(s, facts, below);
      below += v;
    }
  }
}

// The chart laid across: each category a slot down the plot, its stacks
// one under another, each piling its pieces from the zero line along the
// value axis at the foot (positive ones to the right, negative ones to the
// left); its caption ends left of the plot.
std::string render_lying(const BarOptions& o, const std::vector<Stack>& stacks, const DataRange& reach,
                         double axis_max) {
  const size_t n = o.category_labels.size();
  const size_t S = o.series.size();
  BarFrame f = bar_frame_of(o, 216, 94, axis_max);
  constexpr int32_t kCaptionRoom = 44;
  f.left = px_add(f.left, kCaptionRoom);
  f.plot_width = px_add(f.plot_width, -int64_t{kCaptionRoom});
  const ValueAxis axis = bar_value_axis(reach, 0.0, axis_max, 6, true, 2.0 * std::min(f.left, 20), f.plot_width);
  f.axis = &axis;
  f.value_axis_horizontal = true;
  ChartCanvas c;
  bar_frame_begin(c, f, S * n * 300 + 18096);
  svg_add_bar_layout(c.out, c.out.find("<svg"),
                     {true, BarLayoutMode::Stacks, axis.kept ? 0.0 : axis.min, axis.kept ? axis_max : axis.max, true});
  const double low_value = axis.kept ? 0.0 : axis.min;
  const double span = axis.kept ? axis_max : axis.span;
  const double pw = f.plot_width;
  const StackPlaces places(o, static_cast<double>(f.plot_height), n, stacks.size());
  const double slot = places.slot;
  const int32_t bh = places.thickness;
  auto at = [&](double v) { return px_add(f.left, sat_i32((v - low_value) / span * pw)); };
  {
    MarkWriter w(c.out);
    const TextLook caption_look(style_record().category.font, page_ink(kBarCaptionInk));
    const size_t every = slot >= 11 ? 1 : static_cast<size_t>(std::ceil(11.0 / std::max(slot, 1e-9)));
    for (size_t i = 0; i < n; ++i) {
      for (size_t g = 0; g < stacks.size(); ++g) {
        const int32_t y = places.start(f.top, i, g);
        walk_stack(o, stacks[g], i, g, [&](size_t s, const PieceFacts& facts, double base) {
          const double v = facts.value;
          const int32_t length = std::max(1, sat_i32(std::fabs(v) / span * pw));
          const int32_t x = counts(v) ? at(base) : at(base + v);
          write_stack_piece(w, s, facts, x, y, length, bh, o.corner_radius, palette_colour(o.palette, s));
        });
      }
      if (i % every != 0) continue;
      const int32_t cy = px_add(f.top, sat_i32(static_cast<double>(i) * slot + slot / 2));
      write_lying_caption(w, caption_look, f.left, cy, i, o.category_labels[i], static_cast<double>(f.left) - 10);
    }
  }
  bar_frame_write_legend(c, f, o.series, o.palette, o.legend_position);
  return canvas_finish(c, "[]");
}

}  // namespace

std::string bar_render_grouped_stacked(const BarOptions& o) {
  const size_t n = o.category_labels.size();
  const size_t S = o.series.size();
  if (n == 0 || S == 0) return {};
  const std::vector<Stack> stacks = collect_stacks(o.offset_groups, S);
  // The style's scale: the tallest stack of non-negative pieces, at least
  // 1. What the stacks reach: their sums of positive and of negative
  // pieces, and 0.
  double M = 0.0;
  DataRange reach;
  reach.include(0.0);
  for (size_t i = 0; i < n; ++i)
    for (const Stack& st : stacks) {
      double total = 0.0, neg = 0.0;
      for (size_t s : st.series) {
        const double v = value_at(o, s, i);
        if (counts(v)) total += v;
        else if (std::isfinite(v)) neg += v;
      }
      M = std::max(M, total);
      reach.include(total);
      reach.include(neg);
    }
  const double axis_max = std::max(M, 1.0);
  if (o.view_flipped) return render_lying(o, stacks, reach, axis_max);

  BarFrame f = bar_frame_of(o, 216, 94, axis_max);
  const ValueAxis axis = bar_value_axis(reach, 0.0, axis_max, 6, false, f.left - 4);
  bar_frame_hold_ticks(f, axis);
  const LabelFit fit = bar_frame_fit_captions(f, LabelList{o.category_labels, {}});
  f.axis = &axis;
  ChartCanvas c;
  bar_frame_begin(c, f, S * n * 300 + 18096);
  // Stacks side by side in each slot, and their legend at once.
  svg_add_bar_layout(c.out, c.out.find("<svg"),
                     {false, BarLayoutMode::Stacks, axis.kept ? 0.0 : axis.min, axis.kept ? axis_max : axis.max, true});

  // Pieces from the axis' top in pixels: positive ones pile up from the
  // zero line, negative ones down from it.
  const double top_value = axis.kept ? axis_max : axis.min + axis.span;
  const double span = axis.kept ? axis_max : axis.span;
  const double ph = f.plot_height;
  const StackPlaces places(o, static_cast<double>(f.plot_width), n, stacks.size());
  const double slot = places.slot;
  const int32_t bw = places.thickness;
  const int32_t label_y = px_add(f.top, int64_t{f.plot_height} + 16);
  {
    MarkWriter w(c.out);
    for (size_t i = 0; i < n; ++i) {
      for (size_t g = 0; g < stacks.size(); ++g) {
        const int32_t x = places.start(f.left, i, g);
        walk_stack(o, stacks[g], i, g, [&](size_t s, const PieceFacts& facts, double base) {
          const double v = facts.value;
          const bool up = counts(v);
          const int32_t y = px_add(f.top, sat_i32((up ? top_value - base - v : top_value - base) / span * ph));
          const int32_t h = std::max(1, sat_i32((up ? v : -v) / span * ph));
          write_stack_piece(w, s, facts, x, y, bw, h, o.corner_radius, palette_colour(o.palette, s));
        });
      }
      const int32_t lx = px_add(f.left, sat_i32(static_cast<double>(i) * slot + slot / 2));
      write_fitted_caption(w, fit, i, lx, label_y, o.category_labels[i], i);
    }
  }
  bar_frame_write_legend(c, f, o.series, o.palette, o.legend_position);
  return canvas_finish(c, "[]");
}

}  // namespace zq::plot
