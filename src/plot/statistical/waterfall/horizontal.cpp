// The horizontal waterfall: one row per item, bars along a horizontal value
// axis, labels in a column on the left.
#include <algorithm>
#include <cmath>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/bar_layout_facts.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/view_geometry.hpp"
#include "plot/statistical/waterfall/common.hpp"
#include "plot/statistical/waterfall/style.hpp"

namespace zq::plot {

namespace {

constexpr int32_t kLeft = 130;
constexpr int32_t kMinPitch = 14;

struct Rows {
  double plot_width;
  const ValueAxis* axis;
  int32_t band_top;  // where the first row's band starts
  int32_t pitch;
  int32_t thickness;
  int32_t lead;  // from a row's band to its bar
  int32_t offset(double v) const { return sat_i32(axis->held_fraction(v) * plot_width); }
  int32_t top(size_t i) const {
    return sat_sum(int64_t{band_top} + lead + static_cast<int64_t>(std::min<size_t>(i, size_t{1} << 40)) * pitch);
  }
};

// Rows closer than 15 px take 14 px each, and the picture grows to hold
// them above the axis (the bars end 48 px above the bottom edge, and a
// margin more).
int32_t grown_height(const WaterfallOptions& o, int32_t inset) {
  const int64_t items = static_cast<int64_t>(std::min({o.labels.size(), o.values.size(), size_t{1} << 40}));
  const int64_t room = 90 + 2 * int64_t{inset};
  if (items == 0 || (int64_t{o.height} - room) / items >= 15) return o.height;
  return sat_sum(std::max<int64_t>(o.height, room + kMinPitch * items));
}

}  // namespace

std::string render_waterfall_horizontal(const WaterfallOptions& given) {
  // A margin draws the whole plot that much inside its area.
  const int32_t inset = plot_inset(given.margin, int64_t{given.width} - 166, int64_t{given.height} - 90);
  const int32_t left = kLeft + inset, band_top = 46 + inset;
  WaterfallOptions o = given;
  o.height = grown_height(given, inset);
  return render_waterfall(o, 530, false, [&](std::string& out, const WaterfallLayout& l) {
    Rows r;
    r.plot_width = static_cast<double>(int64_t{o.width} - 166 - 2 * int64_t{inset});
    r.band_top = band_top;
    // Six ticks centred under the axis, the outer ones kLeft and 36 px from
    // the edges, while they read truly.
    ValueAxisRequest q = waterfall_axis_request(l, 5);
    q.label_room = 2.0 * 36;
    q.extent_px = r.plot_width;
    const ValueAxis axis = value_axis(q);
    r.axis = &axis;
    const int64_t items = static_cast<int64_t>(std::min<size_t>(l.count, size_t{1} << 40));
    const int64_t pitch = (int64_t{o.height} - 90 - 2 * int64_t{inset}) / items;
    r.pitch = pitch < 15 ? kMinPitch : sat_sum(pitch);
    r.thickness = gap_given(o.bar_gap) ? gap_thickness(o.bar_gap, r.pitch) : r.pitch - 8;
    r.lead = (r.pitch - r.thickness) / 2;
    // Row labels end 8 px left of the bars: the 18-byte cut while it fits.
    LabelFitRequest lq;
    lq.placement = LabelPlacement::Left;
    lq.pitch = r.pitch;
    lq.font_size = 10;
    lq.byte_cut = 18;
    lq.room = 120;
    const LabelFit fit = fit_labels(l.ordered_labels, lq);
    const int32_t bottom = sat_sum(int64_t{o.height} - 44 - inset);
    // The rows' band (4 px over the first bar, a pitch a row) and the steps'
    // layout facts along the horizontal value axis.
    const size_t root = out.find("<svg");
    svg_add_plot_area(out, root, left, band_top, sat_i32(r.plot_width), sat_sum(items * r.pitch));
    svg_add_bar_layout(out, root,
                       {true, BarLayoutMode::Steps, axis.min, axis.kept ? axis.min + axis.span : axis.max});
    // The vertical styles' axis, turned: along the bottom, from the plot's left edge to 36 px short of the right edge.
    waterfall_write_value_axis(out,
                               {kLying, axis, left, r.plot_width, sat_sum(left + int64_t{r.offset(0.0)}), band_top,
                                bottom, sat_sum(int64_t{o.height} - 30 - inset)},
                               o.gridlines);
    const StyleRecord& style = style_record();
    const TextLook name_look(style.category.font, page_ink(kWaterfallRowNameInk));
    const TextLook value_look(style.tick.font, page_ink(style.value.ink));
    for (size_t i = 0; i < l.count; ++i) {
      const int32_t sx = r.offset(l.starts[i]), ex = r.offset(l.ends[i]);
      const int64_t w = std::abs(int64_t{ex} - sx);
      const int32_t y = r.top(i);
      const int32_t cy = sat_sum(int64_t{y} + r.thickness / 2);
      const int32_t bar_left = sat_sum(left + int64_t{std::min(sx, ex)});
      const int32_t bar_width = w >= 3 ? sat_sum(w) : 2;
      waterfall_write_bar(out, l, i, kLying, bar_left, y, bar_width, r.thickness, "0.92");
      const int32_t end_x = sat_sum(left + int64_t{ex});
      if (l.connects(i)) waterfall_write_connector(out, i, kLying, end_x, sat_sum(int64_t{y} + r.thickness), r.top(i + 1));
      const int32_t label_x = left - 8;
      if (fit.kept && l.ordered_labels[i].size() <= 18) {
        // The family's own label, written straight into the page (18 bytes
        // escaped take 108 at most); a longer one is cut by the kit.
        char buf[320];
        char* p = put_lit(buf, "<text x=\"");
        p = put_int(p, label_x);
        p = put_lit(p, "\" y=\"");
        p = put_int(p, sat_sum(int64_t{cy} + 4));
        p = put_lit(p, "\" text-anchor=\"end\" data-slot=\"");
        p = put_u64(p, i);
        p = put_lit(p, "\"");
        p = put_text(p, name_look.spaced());
        *p++ = '>';
        p = put_xml_escaped(p, l.ordered_labels[i]);
        p = put_lit(p, "</text>");
        out.append(buf, static_cast<size_t>(p - buf));
      } else {
        MarkWriter w(out);
        write_fitted_label(w, fit, i, l.ordered_labels[i], {static_cast<double>(label_x), static_cast<double>(int64_t{cy} + 4)}, "end",
                           bar_slot_style(i, name_look));
      }
      if (w >= 17 && o.show_text) {
        std::string value;
        push_waterfall_value(value, l, l.shown_value(i));
        // 6 pixels right of the end point, or end-anchored 6 pixels inside
        // the bar's right end where the text would pass the picture's edge.
        const int32_t after = sat_sum(int64_t{ex} + left + 6);
        const bool inside = after + text_width_drawn(value, style.tick.font.size) > o.width;
        char buf[240];
        char* p = l.is_total[i] ? put_lit(buf, "<text data-total=\"1\" data-of=\"") : put_lit(buf, "<text data-of=\"");
        p = put_u64(p, i);
        p = put_lit(p, "\" x=\"");
        p = put_int(p, inside ? sat_sum(left - 6 + int64_t{std::max(sx, ex)}) : after);
        p = put_lit(p, "\" y=\"");
        p = put_int(p, sat_sum(int64_t{cy} + 4));
        if (inside) p = put_lit(p, "\" text-anchor=\"end");
        p = put_lit(p, "\"");
        // Inside, the value is read on its bar, as the bar shows over the page.
        const uint32_t bar_shows = blend_over(l.colour(i), 0.92, page_background());
        p = put_text(p, inside ? TextLook(style.tick.font, data_ink(page_ink(style.value.ink), bar_shows)).spaced()
                               : value_look.spaced());
        p = put_lit(p, " pointer-events=\"none\">");
        out.append(buf, static_cast<size_t>(p - buf));
        out.append(value);
        out.append("</text>");
      }
    }
  });
}

}  // namespace zq::plot
