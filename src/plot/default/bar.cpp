#include "plot/default/bar.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "plot/default/common.hpp"
#include "plot/statistical/common/mark_chunks.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_extent.hpp"

namespace zq::plot {

namespace {

constexpr int32_t kTop = 36;

struct Groups {
  bool on = false;
  std::vector<std::string_view> names;  // distinct, in order of first appearance
  std::vector<int32_t> of_bar;          // group index of each drawn bar
};

Groups collect_groups(const BarInput& in, const DrawOrder& order, size_t n) {
  Groups g;
  if (in.color_groups.size() < n) return g;
  g.on = true;
  g.of_bar.resize(n);
  std::unordered_map<std::string_view, int32_t> index;
  for (size_t i = 0; i < n; ++i) {
    std::string_view name = in.color_groups[order.at(i)];
    auto [it, added] = index.try_emplace(name, static_cast<int32_t>(g.names.size()));
    if (added) g.names.push_back(name);
    g.of_bar[i] = it->second;
  }
  return g;
}

}  // namespace

std::string bar_render_default(const BarInput& in) {
  const size_t n = std::min(in.labels.size(), in.values.size());
  if (n == 0) return {};
  const DrawOrder order = draw_order(n, in.values, in.labels, in.sort_order);
  const Groups groups = collect_groups(in, order, n);
  // The unsorted path scales over every value, surplus ones included.
  const double S = value_scale(order.identity && (in.sort_order.empty() || in.sort_order == "none")
                                   ? in.values
                                   : in.values.first(n));
  const bool horizontal = in.orientation == 'h';
  const int32_t W = in.width, H = in.height;
  const int32_t L = horizontal ? 132 : (in.y_label.empty() ? 52 : 68);
  const int32_t R = groups.on ? 148 : 20;
  const int32_t M = in.x_label.empty() ? 48 : 58;
  const int32_t pw = sat_sum(int64_t{W} - L - R);
  const int32_t ph = sat_sum(int64_t{H} - kTop - M);
  const int32_t B = sat_sum(int64_t{H} - M);
  const int32_t mid_x = sat_sum(int64_t{L} + pw / 2);
  const size_t m = in.palette.empty() ? kDefaultPalette.size() : in.palette.size();
  auto palette_at = [&](size_t i) { return palette_colour(in.palette, i % m); };

  ChartCanvas c;
  canvas_begin(c, in.title, n * 280 + 16000);
  std::string& out = c.out;
  svg_open_with_plot_area(out, W, H, L, kTop, pw, ph);
  svg_write_title(out, in.title, mid_x, 24);
  for (int k = 0; k <= 5; ++k) {
    const double t = k / 5.0;
    if (horizontal) {
      const int32_t xk = sat_sum(int64_t{L} + sat_i32(t * pw));
      if (in.gridlines) svg_write_vgrid_line(out, xk, kTop, B);
      svg_write_x_tick(out, xk, sat_sum(int64_t{B} + 14), t * S);
    } else {
      const int32_t yk = sat_i32((1.0 - t) * ph);
      if (in.gridlines && k > 0) svg_write_hgrid_line(out, L, sat_sum(int64_t{W} - R), sat_sum(int64_t{yk} + kTop));
      svg_write_y_tick(out, L - 4, sat_sum(int64_t{yk} + 39), t * S);
    }
  }
  svg_write_axes(out, L, kTop, pw, ph);
  svg_write_x_label(out, in.x_label, mid_x, sat_sum(int64_t{B} + (horizontal ? 38 : 42)));
  svg_write_y_label(out, in.y_label, 14, kTop, ph);

  auto open_rect = [&](MarkWriter& w, size_t i, size_t src, int32_t series) {
    w.lit("<rect data-idx=\"");
    w.end(put_u64(w.begin(24), i));
    w.lit("\" data-series=\"").i32(series).lit("\" data-v=\"").fixed2(in.values[src]).lit("\" data-lbl=\"");
    w.xml(in.labels[src]);
  };
  auto close_rect = [&](MarkWriter& w, size_t i) {
    const uint32_t colour = in.color_hex != 0 ? in.color_hex
                            : groups.on      ? palette_at(static_cast<size_t>(groups.of_bar[i]))
                                             : palette_at(i);
    w.lit("\" fill=\"#").hex6(colour).lit("\" rx=\"2\"/>");
  };
  // Each bar depends on its index only, so long runs are written in chunks.
  constexpr size_t kBarBytes = 300;
  if (horizontal) {
    const double slot = static_cast<double>(ph) / static_cast<double>(n);
    const int32_t t = sat_i32(0.62 * slot);
    const double o = (slot - t) * 0.5;
    write_marks(out, n, kBarBytes, [&](MarkWriter& w, size_t i) {
      const size_t src = order.at(i);
      const int32_t series = groups.on ? groups.of_bar[i] : static_cast<int32_t>(i);
      const double v = in.values[src];
      const int32_t y = sat_sum(int64_t{kTop} + sat_i32(static_cast<double>(i) * slot + o));
      const int32_t len = sat_i32(v / S * pw);
      const int32_t cy = sat_sum(int64_t{y} + t / 2 + 4);
      open_rect(w, i, src, series);
      w.lit("\" x=\"132\" y=\"").i32(y).lit("\" width=\"").i32(std::max(len, 1)).lit("\" height=\"").i32(t);
      close_rect(w, i);
      w.lit("<text x=\"127\" y=\"").i32(cy).lit(
          "\" text-anchor=\"end\" font-family=\"Arial,sans-serif\" font-size=\"10\" fill=\"#374151\">");
      w.xml(cut_to_bytes(in.labels[src], 18)).lit("</text>");
      if (in.show_text && len >= 9) {
        std::string label;
        push_value_label(label, v);
        // 4 pixels right of the bar end, or white inside it where the text
        // would pass the picture's right edge.
        const int32_t after = sat_sum(int64_t{136} + len);
        const bool inside = after + text_width_estimate(label, 9) > W;
        w.lit("<text data-series=\"").i32(series).lit("\" x=\"").i32(inside ? sat_sum(int64_t{128} + len) : after);
        w.lit("\" y=\"").i32(cy);
        if (inside) w.lit("\" text-anchor=\"end\" font-family=\"Arial,sans-serif\" font-size=\"9\" fill=\"#fff\">");
        else w.lit("\" font-family=\"Arial,sans-serif\" font-size=\"9\" fill=\"#6b7280\">");
        w.text(label).lit("</text>");
      }
    });
  } else {
    const double slot = static_cast<double>(pw) / static_cast<double>(n);
    const int32_t bw = std::max(sat_sum(int64_t{sat_i32(slot)} - 1), 1);
    const int32_t label_y = sat_sum(int64_t{B} + 14);
    write_marks(out, n, kBarBytes, [&](MarkWriter& w, size_t i) {
      const size_t src = order.at(i);
      const int32_t series = groups.on ? groups.of_bar[i] : static_cast<int32_t>(i);
      const double v = in.values[src];
      const int32_t x = sat_sum(int64_t{L} + sat_i32(static_cast<double>(i) * slot));
      const int32_t h = sat_i32(v / S * ph);
      const int32_t y = sat_sum(int64_t{B} - h);
      const int32_t cx = sat_sum(int64_t{x} + bw / 2);
      open_rect(w, i, src, series);
      // A negative bar hangs from the baseline down to its value.
      w.lit("\" x=\"").i32(x).lit("\" y=\"").i32(std::min(y, B)).lit("\" width=\"").i32(bw);
      w.lit("\" height=\"").i32(h < 0 ? sat_sum(-int64_t{h}) : h);
      close_rect(w, i);
      w.lit("<text x=\"").i32(cx).lit("\" y=\"").i32(label_y).lit(
          "\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"9\" fill=\"#6b7280\" "
          "class=\"zq-xt\">");
      w.xml(cut_to_bytes(in.labels[src], 12)).lit("</text>");
      if (in.show_text && h >= 15) {
        w.lit("<text data-series=\"").i32(series).lit("\" x=\"").i32(cx).lit("\" y=\"").i32(sat_sum(int64_t{y} - 4));
        w.lit("\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"9\" fill=\"#374151\">");
        push_value_label(w.out(), v);
        w.lit("</text>");
      }
    });
  }
  if (groups.on) {
    for (size_t k = 0; k < groups.names.size(); ++k)
      svg_write_legend_item(out, static_cast<int32_t>(k), groups.names[k], palette_at(k), sat_sum(int64_t{W} - 136),
                            sat_sum(44 + 18 * static_cast<int64_t>(k)), 14);
  }
  return canvas_finish(c, hover_json_in_order(in.hover_items, order, n));
}

}  // namespace zq::plot
