// The stages every funnel renderer draws from, their texts, and the frame
// that opens and closes each funnel page.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plot/default/common.hpp"
#include "plot/statistical/funnel/options.hpp"

namespace zq::plot {

struct FunnelLayout {
  std::vector<std::string> labels;  // display order
  std::vector<double> values;
  DrawOrder order;                  // the stage drawn at i came from order.at(i)
  size_t count = 0;
  double max_value = 1e-12;         // largest of 0 and the values (NaN skipped), at least 1e-12
  int32_t pad_left = 80, pad_right = 80, pad_top = 46, pad_bottom = 20;
  int32_t plot_width = 0;
  int32_t plot_height = 0;
  int32_t gap = 3;
  int32_t stage_height = 0;         // never negative
  int32_t center_x = 0;
  // Stages too thin for their texts: only every text_every-th row is labelled.
  size_t text_every = 1;
  // The value column in the compact form while every value reads in it,
  // else all values in the general one (9.9B, 1.2e-6).
  bool compact_values = true;

  int32_t top(size_t i) const;      // top edge of row i
  // Width of the plot for a fraction of the largest value.
  int32_t width_of(double fraction) const;
  // The value's fraction, never below 0 (NaN counts 0), so no outline crosses itself.
  double ratio(size_t i) const;
};

// Stages = min(labels, values) in the sort order; nothing without stages.
std::optional<FunnelLayout> funnel_layout(const FunnelOptions& o);

void funnel_open_svg(std::string& out, const FunnelOptions& o);
// `on_pale`: the stage behind is too light for white; the label is dark.
void svg_write_stage_label(std::string& out, int32_t x, int32_t y, std::string_view label, bool on_pale = false);
void svg_write_stage_share(std::string& out, int32_t x, int32_t y, double value, double reference);
void svg_write_stage_value(std::string& out, int32_t x, int32_t y, double value, bool compact = true);
// The three texts of stage i on the line y, when the options show texts.
// The shape spans `left` to `right` on that line: a label that does not fit
// in it, centred, is written outside it, dark, starting 6 px right of it,
// when it fits there before the value text; else it is shortened with an
// ellipsis (its whole text in a <title>) to the larger of the two rooms.
struct StageSpan {
  int64_t left, right;
  static StageSpan centred(const FunnelLayout& l, int64_t width) {
    return {l.center_x - width / 2, l.center_x + width / 2};
  }
};
// How much of the page shows through a stage's fill at the stage's top and
// bottom edges (a vertical fade): about a tenth for the flat styles, which
// are 0.9 opaque.
struct StageSeeThrough {
  double top = 0.1;
  double bottom = 0.1;
};
// A stage thinner than its label's line writes the label dark (centred text
// would spill white onto the page). A label on the stage takes the ink that
// reads on the stage as drawn behind its letters. Only the labelled rows
// (row, of stage i) get texts.
void write_stage_texts(std::string& out, const FunnelOptions& o, const FunnelLayout& l, size_t i, int32_t y,
                       StageSpan span, bool with_label = true, size_t row = SIZE_MAX, StageSeeThrough fill = {});
// `<path data-idx="i" data-lbl="label" d="`: the opening of a stage shape.
void open_stage_path(std::string& out, const FunnelLayout& l, size_t i, size_t idx);
// " x y" as the family writes a point, after `lead` (" L ", "M ", ...).
void put_point(std::string& out, const char* lead, int64_t x, int64_t y);
// `" fill="#rrggbb" opacity="..."/>` closing a stage path.
void close_stage_path(std::string& out, uint32_t colour, const char* opacity);
uint32_t stage_colour(const FunnelOptions& o, size_t i);

// The frame: layout (empty text without stages), one reserve of
// 1024 + per_stage bytes a stage, the opening, the stages, the page whose
// hover cards follow the drawing order.
std::string funnel_finish_page(std::string svg, const FunnelOptions& o, const FunnelLayout& l);
template <class Stages>
std::string render_funnel_stages(const FunnelOptions& o, size_t per_stage, Stages&& stages) {
  const std::optional<FunnelLayout> l = funnel_layout(o);
  if (!l) return {};
  std::string out;
  out.reserve(1024 + per_stage * l->count);
  funnel_open_svg(out, o);
  stages(out, *l);
  return funnel_finish_page(std::move(out), o, *l);
}

// The joined trapezoid of the basic, conversion and gradient styles: its top
// edge is as wide as the previous stage's bottom edge (the full plot for the
// first stage).
void write_joined_trapezoid(std::string& out, const FunnelLayout& l, size_t i);

}  // namespace zq::plot
