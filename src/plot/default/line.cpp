#include "plot/default/line.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plot/default/common.hpp"
#include "plot/statistical/common/mark_chunks.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_extent.hpp"

namespace zq::plot {

std::string line_render_default(const LineInput& in) {
  const size_t n = std::min(in.label_of ? in.label_count : in.labels.size(), in.values.size());
  if (n < 2) return {};
  std::vector<std::string> made;  // every label, when a sort compares them
  std::span<const std::string> labels = in.labels;
  const bool sorted = !in.sort_order.empty() && in.sort_order != "none";
  if (in.label_of && sorted) {
    made.reserve(n);
    for (size_t i = 0; i < n; ++i) made.push_back(in.label_of(i));
    labels = made;
  }
  const bool lazy = in.label_of && !sorted;
  std::string one;
  auto label = [&](size_t src) -> std::string_view {
    if (!lazy) return labels[src];
    one = in.label_of(src);
    return one;
  };
  const DrawOrder order = draw_order(n, in.values, labels, in.sort_order);
  const double S = value_scale(in.values.first(n));
  // Negative values extend the axis below 0 (lo is 0 without them, and the
  // mapping then reduces to v / S exactly).
  const double lo = value_floor(in.values.first(n));
  const double span = S - lo;
  const int32_t W = in.width, H = in.height;
  const int32_t pw = sat_sum(int64_t{W} - 72);
  const int32_t ph = sat_sum(int64_t{H} - 84);
  const int32_t right = sat_sum(int64_t{W} - 20);
  const int32_t B = sat_sum(int64_t{H} - 48);
  const double step = static_cast<double>(pw) / static_cast<double>(n - 1);
  auto px = [&](size_t i) { return sat_sum(int64_t{52} + sat_i32(static_cast<double>(i) * step)); };
  auto py = [&](size_t i) { return sat_sum(int64_t{B} - sat_i32((in.values[order.at(i)] - lo) / span * ph)); };

  ChartCanvas c;
  canvas_begin(c, in.title, n * 80 + 24000);
  MarkWriter w(c.out);
  w.lit("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"").i32(W).lit("\" height=\"").i32(H);
  w.lit("\" viewBox=\"0 0 ").i32(W).lit(" ").i32(H).lit("\">");
  w.lit("<rect class=\"zq-bg\" width=\"100%\" height=\"100%\"/>");
  if (!in.title.empty()) {
    w.lit("<text x=\"").i32(W / 2).lit(
        "\" y=\"22\" text-anchor=\"middle\" font-family=\"-apple-system,Arial,sans-serif\" font-size=\"14\" "
        "font-weight=\"700\" fill=\"#1a202c\">");
    w.xml(in.title).lit("</text>");
  }
  for (int k = 0; k <= 5; ++k) {
    const double t = k / 5.0;
    const int32_t yk = sat_i32((1.0 - t) * ph);
    if (in.gridlines && k > 0) {
      const int32_t y = sat_sum(int64_t{yk} + 36);
      w.lit("<line x1=\"52\" y1=\"").i32(y).lit("\" x2=\"").i32(right).lit("\" y2=\"").i32(y);
      w.lit("\" stroke=\"#e2e8f0\" stroke-width=\"0.5\" class=\"zq-gl\"/>");
    }
    svg_write_y_tick(w.out(), 48, sat_sum(int64_t{yk} + 39), lo + t * span);
  }
  write_axes_and_titles(w, 52, B, right, pw, ph, H, in.x_label, in.y_label);
  w.lit("<polyline fill=\"none\" stroke=\"#").hex6(in.color == 0 ? 0x6366F1u : in.color);
  w.lit("\" stroke-width=\"2\" stroke-linecap=\"round\" points=\"");
  w.flush();
  write_marks(c.out, n, 12, [&](MarkWriter& pts, size_t i) {
    char* p = pts.begin(64);
    if (i) *p++ = ' ';
    p = put_int(p, px(i));
    *p++ = ',';
    p = put_int(p, py(i));
    pts.end(p);
  });
  w.lit("\"/>");
  if (in.show_points) {
    const size_t mstep = static_cast<size_t>(std::ceil(static_cast<double>(n) / 30.0));
    for (size_t i = 0; i < n; i += mstep) {
      const size_t src = order.at(i);
      w.lit("<circle data-idx=\"");
      w.end(put_u64(w.begin(24), i));
      w.lit("\" data-y=\"").fixed2(in.values[src]).lit("\" data-lbl=\"").xml(label(src));
      w.lit("\" cx=\"").i32(px(i)).lit("\" cy=\"").i32(py(i)).lit("\" r=\"4\" fill=\"#");
      w.hex6(kDefaultPalette[i % kDefaultPalette.size()]).lit("\" stroke=\"#fff\" stroke-width=\"1.5\"/>");
    }
  }
  const size_t lstep = static_cast<size_t>(std::ceil(static_cast<double>(n) / 12.0));
  const int32_t label_y = sat_sum(int64_t{H} - 34);
  for (size_t i = 0; i < n; i += lstep) {
    const int32_t x = px(i);
    const std::string_view cut = cut_to_bytes(label(order.at(i)), 10);
    w.lit("<text x=\"").i32(x).lit("\" y=\"").i32(label_y).lit("\" text-anchor=\"");
    w.text(centred_anchor(x, cut, 9, W)).lit(
        "\" font-family=\"Arial,sans-serif\" font-size=\"9\" fill=\"#6b7280\" class=\"zq-xt\">");
    w.xml(cut).lit("</text>");
  }
  w.flush();
  return canvas_finish(c, hover_json_in_order(in.hover_items, order, n));
}

}  // namespace zq::plot
