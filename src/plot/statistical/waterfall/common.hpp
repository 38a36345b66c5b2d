// What every waterfall renderer draws from: the items in drawing order with
// their running totals, the value range and the plot geometry, and the
// writers the vertical styles share.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plot/default/common.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/label_spread.hpp"
#include "plot/statistical/common/orientation.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/waterfall/options.hpp"

namespace zq::plot {

inline constexpr uint32_t kWaterfallTotal = 0x6366f1;
inline constexpr uint32_t kWaterfallRise = 0x10b981;
inline constexpr uint32_t kWaterfallFall = 0xf43f5e;

struct WaterfallLayout {
  std::vector<std::string> ordered_labels;
  std::vector<double> ordered_values;
  std::vector<double> starts;  // where each bar starts (0 for a total)
  std::vector<double> ends;    // the running total after each item
  std::vector<uint8_t> is_total;
  DrawOrder order;             // the item drawn at i came from order.at(i)
  size_t count = 0;
  double value_min = 0.0;      // 0 or below
  double value_max = 1.0;      // 1 or above
  double value_span = 1.0;     // at least 1e-12
  int32_t margin_left = 60;
  int32_t margin_top = 46;
  int32_t margin_bottom = 52;
  int32_t margin_right = 20;
  int32_t plot_width = 0;
  int32_t plot_height = 0;
  int32_t bar_width = 4;   // centred in its slot
  int32_t slot_width = 0;
  // Where whole pixels run out (more steps than the plot has pixels
  // across), each step still stands at its own x: slots and bars are
  // fractional, written in two decimals, and bars fill their slots (less
  // the gap asked for). Otherwise the exact slot and bar width are the
  // whole ones.
  bool fine = false;
  double slot = 0.0;
  double bar_span = 4.0;
  int32_t zero_y = 0;
  // The running totals' finite range, and the range the style's own ticks
  // span (0 or below to 1 or above): the proposal a value axis keeps while
  // it reads truly.
  DataRange data;
  double proposal_min = 0.0;
  double proposal_span = 1.0;
  // The vertical value axis and the fit of the category labels below it.
  ValueAxis axis;
  LabelFit fit;
  // Value labels in the style's compact form (1.23k, -2.50M) while every
  // value reads in it, else all of them in the general one (9.9B, 1.2e-6).
  bool compact_values = true;

  // Pixel row of a value; NaN lands on margin_top.
  int32_t row(double v) const;
  // Left edge of item i's bar, centred in its slot.
  int32_t bar_x(size_t i) const;
  // The same unrounded where slots are fractional, and the middle of item
  // i's slot.
  double bar_left(size_t i) const;
  double slot_middle(size_t i) const {
    if (!fine) {
      const int64_t whole = slot_width;
      return sat_sum(whole * static_cast<int64_t>(std::min<size_t>(i, size_t{1} << 40)) + margin_left + whole / 2);
    }
    return margin_left + slot * (static_cast<double>(i) + 0.5);
  }
  // An x where slots are fractional in two decimals, else whole (an x of
  // whole slots is a whole number).
  void push_x(std::string& out, double x) const {
    if (fine) push_fixed2(out, x);
    else push_int(out, sat_i32(x));
  }
  uint32_t colour(size_t i) const;
  // What a value label shows: the running total for a total, else the value.
  double shown_value(size_t i) const { return is_total[i] ? ends[i] : ordered_values[i]; }
  // A connector leads from item i into item i + 1 unless that is a total.
  bool connects(size_t i) const { return i + 1 < count && !is_total[i + 1]; }
  // The line of the category labels, 14 below the plot.
  int32_t label_row() const { return sat_sum(int64_t{margin_top} + plot_height + 14); }
};

// One vertical item's rows and box: yS/yE the start and end rows, y the top,
// hr the raw height and h the drawn height (at least 2), x the bar's left
// edge and cx its centre.
struct WaterfallBar {
  int32_t y_start, y_end, y, raw_height, height, x, cx;
  double left, centre;  // x and cx unrounded (the same where slots are whole)
};
WaterfallBar waterfall_bar(const WaterfallLayout& l, size_t i);

// Labels containing "total", "net" or "final" in any letter case.
bool waterfall_is_total_label(std::string_view label);
// Items = min(labels, values) in the sort order; nothing without items.
// Only vertical styles get the vertical value axis (`axis` and the value
// range and rows it gives) and fit the category labels below the plot (`fit`).
std::optional<WaterfallLayout> waterfall_prepare(const WaterfallOptions& o, bool vertical = true);

// Number forms: the axis form (1500 for 1500.7, -2.50M) and the signed
// two-decimal form everywhere else; value labels use append_compact_magnitude.
void push_waterfall_axis_value(std::string& out, double v);
// A value axis over the running totals that keeps the style's own `count`
// ticks while they read truly.
ValueAxisRequest waterfall_axis_request(const WaterfallLayout& l, int32_t count);
// A value label's text in the layout's one form.
void push_waterfall_value(std::string& out, const WaterfallLayout& l, double v);

// Value texts placed one after another, each left out where it would cover
// one written before (8 px font unless told, centred on x, baseline y).
class ValueTextRun {
 public:
  bool fits(std::string_view text, int32_t x, int32_t y, double font_size = 8.0);
  // What fits() decides for a box: the few boxes of a small page are
  // compared one by one, a long run's go to the grid of TextBoxes.
  bool take(const TextBox& box);
 private:
  static constexpr size_t kFew = 48;
  std::array<TextBox, kFew> few_;
  size_t kept_ = 0;  // boxes in few_ until the grid holds them
  bool in_grid_ = false;
  TextBoxes taken_;
};

// The SVG root and title; for a vertical style its plot area and its steps'
// layout facts too.
void waterfall_write_svg_header(std::string& out, const WaterfallOptions& o, const WaterfallLayout* vertical = nullptr);
// A waterfall's value axis, standing or lying: `edge` is the plot's edge
// nearest the page's origin along the axis and `extent` its length, `zero`
// the zero line's place; the plot runs across from `across_start` to
// `across_end`, and the tick texts stand at `text_across`.
struct WaterfallValueAxis {
  Orientation o;
  const ValueAxis& axis;
  int32_t edge;
  double extent;
  int32_t zero;
  int32_t across_start, across_end;
  int32_t text_across;
};
// The ticks (a gridline at each but the first, when asked, and the text),
// the zero line and the axis line.
void waterfall_write_value_axis(std::string& out, const WaterfallValueAxis& axis, bool gridlines);
// The vertical styles' axis, left of the plot.
void waterfall_write_value_axis(std::string& out, const WaterfallOptions& o, const WaterfallLayout& l);
// `<rect data-idx="i" data-slot="i" data-v="..." data-y="..." data-lbl="..."`
// (and data-total for a total) of item i into a buffer
// of kWaterfallBarRoom bytes, for a label of kWaterfallBarLabelRoom bytes
// at most (an escaped byte takes 6); the end.
inline constexpr size_t kWaterfallBarLabelRoom = 96;
inline constexpr size_t kWaterfallBarRoom = 6 * kWaterfallBarLabelRoom + 320;
char* put_waterfall_bar_open(char* p, const WaterfallLayout& l, size_t i);
// ` data-idx="i" data-slot="i" data-v="..." data-y="..." data-lbl="..."` of
// item i: its card shows the amount its bar and label show (data-y), the
// re-layout reads its step (data-v, data-total).
void waterfall_write_hover_attrs(std::string& out, const WaterfallLayout& l, size_t i);
// Item i's value label centred at x; left out where it would cover the
// run's last. It follows its bar (data-of), a total's with its amount.
void waterfall_write_value_label(std::string& out, const WaterfallLayout& l, ValueTextRun& run, size_t i, int32_t x,
                                 int32_t y, double value);
// Item i's category label at (x, y) as the layout's label fit draws it.
void waterfall_write_category_label(std::string& out, const WaterfallLayout& l, size_t i, double x, int32_t y);
// The dashed grey line from item i into the next one, at the level its step
// ends on along the value axis, across from `from` to `to`; none where `to`
// is not past `from`.
void waterfall_write_connector(std::string& out, size_t i, Orientation o, int32_t level, int32_t from, int32_t to);
// `<rect` with item i's hover attributes and box, closed with the given
// opacity: standing or lying, its box placed along and across the value axis.
void waterfall_write_bar(std::string& out, const WaterfallLayout& l, size_t i, Orientation o, int32_t along,
                         int32_t across, int32_t along_size, int32_t across_size, std::string_view opacity);
// The same for a standing bar.
void waterfall_write_bar(std::string& out, const WaterfallLayout& l, size_t i, const WaterfallBar& b,
                         std::string_view opacity);

// What follows a bar of the basic, arrowed and delta styles: the connector
// into the next item, the category label and, for a bar taller than 10 px
// when texts are shown, the value label `lift` px above it.
void waterfall_write_bar_tail(std::string& out, const WaterfallOptions& o, const WaterfallLayout& l, size_t i,
                              const WaterfallBar& b, int32_t lift, ValueTextRun& run);

// Closes the SVG; the hover cards follow the drawing order.
std::string waterfall_finish_page(std::string svg, const WaterfallOptions& o, const WaterfallLayout& l);

// The frame of every style: layout (empty text without items), one reserve of
// per_item bytes an item plus the labels and 2048, then `draw(out, layout)`,
// then the page. per_item covers an item's marks and cut label, so the text
// does not grow while it is written.
// Vertical styles also get the header and value axis first.
template <class Draw>
std::string render_waterfall(const WaterfallOptions& o, size_t per_item, bool vertical, Draw&& draw) {
  const std::optional<WaterfallLayout> l = waterfall_prepare(o, vertical);
  if (!l) return {};
  std::string out;
  out.reserve(capped_reserve(l->count, per_item, 2048) + total_bytes(l->ordered_labels));
  waterfall_write_svg_header(out, o, vertical ? &*l : nullptr);
  if (vertical) waterfall_write_value_axis(out, o, *l);
  draw(out, *l);
  return waterfall_finish_page(std::move(out), o, *l);
}

}  // namespace zq::plot
