#include "plot/statistical/bar/multicategory.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "plot/statistical/bar/frame.hpp"
#include "plot/statistical/bar/style.hpp"
#include "plot/statistical/common/bar_layout_facts.hpp"
#include "plot/statistical/common/view_geometry.hpp"

namespace zq::plot {

namespace {

double largest_finite(std::span<const double> values, double m) {
  for (double v : values)
    if (std::isfinite(v)) m = std::max(m, v);
  return m;
}

// A negative (or non-finite) value lies on the baseline as a 1-pixel bar.
int32_t bar_height(double v, double ymax, double ph) {
  return std::isfinite(v) && v > 0.0 ? sat_i32(ph * (v / ymax)) : 0;
}

// Where a slot's bars stand across it: the series' bars `p` apart from
// `g` before the slot's middle, or the one bar `w1` thick about it. A Chart
// gap sets the bars' share of their slot, else the style's own.
struct SlotBands {
  int32_t g = 0, p = 0, w1 = 0;
};

SlotBands slot_bands(const BarOptions& o, double slot, size_t S) {
  const bool gapped = gap_given(o.view_gap);
  const double share = gapped ? 1.0 - o.view_gap : 0.85;
  SlotBands b;
  b.g = sat_i32(share * slot * 0.5);
  b.p = S > 0 ? sat_i32(share * slot / static_cast<double>(S)) : 0;
  b.w1 = gapped ? gap_thickness(o.view_gap, slot) : sat_i32(slot / (0.6 + 1) * 0.9);
  return b;
}

// The opening of bar i up to its position: every bar carries its card, its
// slot and its value; in the series form its series and name too, in the
// values form its category.
void open_bar(MarkWriter& w, const BarOptions& o, std::optional<size_t> series, size_t i, double v) {
  if (series) {
    const size_t S = o.series.size();
    open_piece_rect(w, *series, {i * S + *series, i, v, o.series[*series].name, o.category_labels[i]}).lit("x=\"");
  } else {
    w.lit("<rect data-idx=\"").u64(i).lit("\" data-series=\"").u64(i).lit("\" data-slot=\"").u64(i);
    w.lit("\" data-v=\"").end(put_data_value(w.begin(kDataValueRoom), v));
    w.lit("\" data-lbl=\"").xml(o.category_labels[i]).lit("\" x=\"");
  }
}

// The bars of slot i about its middle `centre`, the same whichever way the
// chart lies: rect(series, i, start across, value, thickness, colour).
template <class Rect>
void write_slot_bars(const BarOptions& o, size_t i, int32_t centre, const SlotBands& b, Rect&& rect) {
  const size_t S = o.series.size();
  if (S > 0) {
    for (size_t k = 0; k < S; ++k) {
      const auto& vals = o.series[k].values;
      const double v = i < vals.size() ? vals[i] : 0.0;
      if (!std::isfinite(v)) continue;
      rect(k, i, sat_sum(int64_t{centre} - b.g + static_cast<int64_t>(k) * b.p), v, std::max(sat_sum(int64_t{b.p} - 2), 1),
           palette_colour(o.palette, k));
    }
  } else {
    const double v = i < o.values.size() ? o.values[i] : 0.0;
    rect(std::nullopt, i, px_add(centre, -int64_t{b.w1 / 2}), v, b.w1, palette_colour(o.palette, o.colour_place(i)));
  }
}

// The page begun, with the layout the page's script redraws the bars by: the
// series side by side in each slot (with their legend), or one bar a slot
// whose legend entries are its categories.
void begin_canvas(ChartCanvas& c, const BarFrame& f, const BarOptions& o, const ValueAxis& axis, double ymax,
                  bool lying) {
  const size_t n = o.category_labels.size();
  const size_t S = o.series.size();
  const bool series_form = S > 0;
  bar_frame_begin(c, f, 18096 + 300 * n * std::max<size_t>(S, 1));
  svg_add_bar_layout(c.out, c.out.find("<svg"),
                     {lying, series_form ? BarLayoutMode::Group : BarLayoutMode::Plain, axis.kept ? 0.0 : axis.min,
                      axis.kept ? ymax : axis.max, series_form});
}

// Each run of neighbouring slots under one super-category, in order:
// run(first slot, one past the last, name).
template <class Run>
void for_each_super_run(const BarOptions& o, Run&& run) {
  const size_t n = o.category_labels.size();
  auto super_of = [&](size_t i) -> std::string_view {
    return i < o.super_categories.size() ? std::string_view(o.super_categories[i]) : std::string_view();
  };
  for (size_t s = 0; !o.super_categories.empty() && s < n;) {
    const std::string_view name = super_of(s);
    size_t e = s + 1;
    while (e < n && super_of(e) == name) ++e;
    run(s, e, name);
    s = e;
  }
}

// The chart laid across: each category a slot down the plot, its bars (or
// its series' bars one under another) from the zero line along the value
// axis at the foot; its caption ends left of the plot, and each
// super-category stands left of its captions beside a bracket over its
// slots.
std::string render_lying(const BarOptions& o, const DataRange& data, double ymax) {
  const size_t n = o.category_labels.size();
  const size_t S = o.series.size();
  const bool series_form = S > 0;
  const bool supers = !o.super_categories.empty();
  BarFrame f = bar_frame_of(o, series_form ? 216 : 56, 112, ymax);
  // Room left of the plot for the captions, and the super-categories beside them.
  constexpr int32_t kCaptionRoom = 70, kSuperRoom = 90;
  const int32_t room = kCaptionRoom + (supers ? kSuperRoom : 0);
  // The value axis' last tick text needs room right of the plot without a legend there.
  f.left = px_add(f.left, room - 56 + 14);
  f.plot_width = px_add(f.plot_width, -(int64_t{room} - 56 + 14) - (series_form ? 0 : 24));
  f.plot_height = px_add(f.plot_height, 112 - 94);
  const ValueAxis axis = bar_value_axis(data, 0.0, ymax, 6, true, 2.0 * std::min(f.left, 20), f.plot_width);
  f.axis = &axis;
  f.value_axis_horizontal = true;
  ChartCanvas c;
  begin_canvas(c, f, o, axis, ymax, true);
  const double pw = f.plot_width;
  const double slot = static_cast<double>(f.plot_height) / static_cast<double>(n);
  // A bar from the zero line along the value axis, at least a pixel long.
  auto span_of = [&](double v) {
    if (axis.kept) return PixelSpan{0, std::max(bar_height(v, ymax, pw), 1)};
    const PixelSpan bar = axis.pixel_span(0.0, std::isfinite(v) ? v : 0.0, pw, 1);
    return PixelSpan{bar.start, std::max(bar.length, 1)};
  };
  {
    MarkWriter w(c.out);
    const SlotBands bands = slot_bands(o, slot, S);
    const TextLook caption_look(style_record().category.font, page_ink(kBarCaptionInk));
    auto rect = [&](std::optional<size_t> series, size_t i, int32_t y, double v, int32_t thickness, uint32_t colour) {
      open_bar(w, o, series, i, v);
      const PixelSpan bar = span_of(v);
      w.i32(px_add(f.left, bar.start)).lit("\" y=\"").i32(y).lit("\" width=\"").i32(bar.length);
      w.lit("\" height=\"").i32(thickness).lit("\" fill=\"#").hex6(colour).lit("\"/>");
    };
    const size_t every = slot >= 11 ? 1 : static_cast<size_t>(std::ceil(11.0 / std::max(slot, 1e-9)));
    for (size_t i = 0; i < n; ++i) {
      const int32_t cy = px_add(f.top, sat_i32(static_cast<double>(i) * slot + slot * 0.5));
      write_slot_bars(o, i, cy, bands, rect);
      if (i % every != 0) continue;
      write_lying_caption(w, caption_look, f.left, cy, i, o.category_labels[i], kCaptionRoom - 10);
    }
    const TextLook super_look(kSuperCategory);
    const int32_t line_x = px_add(f.left, -int64_t{kCaptionRoom} - 4);
    for_each_super_run(o, [&](size_t s, size_t e, std::string_view name) {
      const int32_t ys = px_add(f.top, sat_i32(static_cast<double>(s) * slot));
      const int32_t ye = px_add(f.top, sat_i32(static_cast<double>(e) * slot));
      w.line_open(line_x, px_add(ys, 4), line_x, px_add(ye, -4)).lit("\" stroke=\"#94a3b8\" stroke-width=\"1\" data-span=\"1\"/>");
      const std::string shown = shorten_to_width(name, kSuperRoom - 12, 11);
      w.lit("<text data-span=\"1\" x=\"").i32(px_add(line_x, -6)).lit("\" y=\"").i32(sat_sum((int64_t{ys} + ye) / 2 + 4));
      w.lit("\" text-anchor=\"end\"");
      put_raw_text(w, super_look.spaced());
      w.lit(">").xml(shown);
      if (shown != name) w.lit("<title>").xml(name).lit("</title>");
      w.lit("</text>");
    });
  }
  if (series_form) bar_frame_write_legend(c, f, o.series, o.palette, o.legend_position);
  return canvas_finish(c, "[]");
}

}  // namespace

std::string bar_render_multicategory(const BarOptions& o) {
  const size_t n = o.category_labels.size();
  if (n == 0) return {};
  const size_t S = o.series.size();
  const bool series_form = S > 0;
  double m = 0.0;
  if (series_form)
    for (const SeriesRecord& s : o.series) m = largest_finite(s.values, m);
  else
    m = largest_finite(o.values, m);
  const double ymax = std::max(m, 1.0);
  DataRange data;
  data.include(0.0);
  if (series_form)
    for (const SeriesRecord& s : o.series)
      for (size_t i = 0; i < n && i < s.values.size(); ++i) data.include(s.values[i]);
  else
    for (size_t i = 0; i < n && i < o.values.size(); ++i) data.include(o.values[i]);

  if (o.view_flipped) return render_lying(o, data, ymax);
  BarFrame f = bar_frame_of(o, series_form ? 216 : 56, 112, ymax);
  // Sixths of the largest value while they tell the truth, else the
  // general axis: then negative bars hang from the zero line.
  const ValueAxis axis = bar_value_axis(data, 0.0, ymax, 6, false, f.left - 4);
  bar_frame_hold_ticks(f, axis);
  // The super-category row (34 px) sits below the captions.
  const LabelFit fit = bar_frame_fit_captions(f, LabelList{o.category_labels, {}}, 34);
  // Below slanted captions the row moves down by what they take.
  const int64_t row = fit.rotated ? sat_i32(std::ceil(fit.used_room)) : 0;
  f.axis = &axis;
  ChartCanvas c;
  begin_canvas(c, f, o, axis, ymax, false);

  const double ph = f.plot_height;
  const int32_t B = px_add(f.top, f.plot_height);
  const double slot = static_cast<double>(f.plot_width) / static_cast<double>(n);
  {
    MarkWriter w(c.out);
    const SlotBands bands = slot_bands(o, slot, S);
    auto rect = [&](std::optional<size_t> series, size_t i, int32_t x, double v, int32_t width, uint32_t colour) {
      open_bar(w, o, series, i, v);
      int32_t y, h;
      if (axis.kept) {
        h = bar_height(v, ymax, ph);
        y = px_add(B, -int64_t{h});
      } else {
        // From the zero line, at least one pixel.
        const PixelSpan bar = axis.pixel_span(0.0, std::isfinite(v) ? v : 0.0, ph, 1);
        h = bar.length;
        y = px_add(B, -int64_t{bar.end()});
      }
      w.i32(x).lit("\" y=\"").i32(y).lit("\" width=\"").i32(width);
      w.lit("\" height=\"").i32(std::max(h, 1)).lit("\" fill=\"#").hex6(colour).lit("\"/>");
    };
    for (size_t i = 0; i < n; ++i) {
      const int32_t cx = px_add(f.left, sat_i32(static_cast<double>(i) * slot + slot * 0.5));
      write_slot_bars(o, i, cx, bands, rect);
      write_fitted_caption(w, fit, i, cx, px_add(B, 16), o.category_labels[i], i);
    }
    const TextLook super_look(kSuperCategory);
    for_each_super_run(o, [&](size_t s, size_t e, std::string_view name) {
      const int32_t xs = px_add(f.left, sat_i32(static_cast<double>(s) * slot));
      const int32_t xe = px_add(f.left, sat_i32(static_cast<double>(e) * slot));
      const int32_t ly = px_add(B, 32 + row);
      // A super-category spans its slots as drawn: the layout hides it while
      // the slots stand otherwise.
      w.line_open(px_add(xs, 4), ly, px_add(xe, -4), ly).lit("\" stroke=\"#94a3b8\" stroke-width=\"1\" data-span=\"1\"/>");
      w.lit("<text data-span=\"1\" x=\"").i32(sat_sum((int64_t{xs} + xe) / 2)).lit("\" y=\"").i32(px_add(B, 50 + row));
      w.lit("\" text-anchor=\"middle\"");
      put_raw_text(w, super_look.spaced());
      w.lit(">");
      w.xml(name).lit("</text>");
    });
  }
  if (series_form) bar_frame_write_legend(c, f, o.series, o.palette, o.legend_position);
  return canvas_finish(c, "[]");
}

}  // namespace zq::plot
