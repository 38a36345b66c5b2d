// The canvas scatter page: point positions quantised to plot pixels, packed
// as little-endian 16-bit pairs, Base64-encoded per colour group and drawn by
// a small inline script with a group legend and a nearest-point tooltip.
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "html/page.hpp"
#include "core/text/number_text.hpp"
#include "plot/default/canvas_page.hpp"
#include "plot/default/scatter.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot {

std::vector<std::string> palette_collect_hex_colors(std::span<const uint32_t> palette, size_t start, size_t end) {
  std::vector<std::string> out;
  if (end <= start) return out;
  out.reserve(end - start);
  for (size_t i = start; i < end; ++i) {
    std::string c;
    push_colour(c, palette_colour(palette, i));
    out.push_back(std::move(c));
  }
  return out;
}

namespace {

// The regression curve and the point count, after the points.
constexpr std::string_view kDrawTail =
    "if(RC.length){ctx.strokeStyle='#ef4444';ctx.lineWidth=2;ctx.setLineDash([8,4]);ctx.beginPath();"
    "ctx.moveTo(RC[0],RC[1]);for(i=2;i<RC.length;i+=2)ctx.lineTo(RC[i],RC[i+1]);ctx.stroke();ctx.setLineDash([]);}"
    "ctx.fillStyle='#9ca3af';ctx.font='10px Arial';ctx.textAlign='left';ctx.fillText('n='+N,pL+4,pT+pH-8);";

// What the page's lab() writes: whole numbers from 1000 up (rounded, in
// full), two decimals below.
void push_canvas_tick_label(std::string& out, double v) {
  if (v >= 1000.0) text::append_plain_decimal(out, std::floor(v + 0.5));
  else push_fixed2(out, v);
}

}  // namespace

std::string scatter_render_canvas(const CanvasScatterInput& in) {
  const size_t n = std::min(in.x_values.size(), in.y_values.size());
  const canvas::Extent ex = canvas::extent_of(in.x_values), ey = canvas::extent_of(in.y_values);
  const bool grouped = !in.color_groups.empty();
  const int32_t W = in.width, H = in.height;
  const int32_t ph = sat_sum(int64_t{H} - 84);
  const int32_t pw = sat_sum(int64_t{W} - (grouped ? 246 : 76));
  // The page's fifths of each extent while they tell the truth, else the
  // general axes, whose ticks the page then draws as given.
  auto axis_of = [&](std::span<const double> v, const canvas::Extent& e, double room, double extent) {
    ValueAxisRequest q;
    q.data = finite_range(v);
    q.proposal = {e.min, e.range(), 5, push_canvas_tick_label};
    q.label_room = room;
    q.extent_px = extent;
    return value_axis(q);
  };
  const ValueAxis ay = axis_of(in.y_values, ey, 52, 0);
  const ValueAxis ax = axis_of(in.x_values, ex, 2.0 * std::min<int64_t>(56, int64_t{W} - 56 - pw), pw);
  const bool kept = ax.kept && ay.kept;
  const double x_min = ax.min, x_max = kept ? ex.max : ax.min + ax.span, y_min = ay.min;
  const double rx = ax.span, ry = ay.span;

  std::vector<std::string> names, colours;
  std::vector<int32_t> group_of;
  if (grouped) {
    const size_t k = std::min(n, in.color_groups.size());
    group_of.resize(k);
    std::unordered_map<std::string_view, int32_t> index;
    for (size_t i = 0; i < k; ++i) {
      auto [it, added] = index.try_emplace(in.color_groups[i], static_cast<int32_t>(names.size()));
      if (added) names.emplace_back(in.color_groups[i]);
      group_of[i] = it->second;
    }
    colours = palette_collect_hex_colors(in.palette, 0, names.size());
  } else {
    std::string c;
    push_colour(c, in.color_hex != 0 ? in.color_hex : in.palette.empty() ? 0x6366F1u : in.palette[0]);
    colours.push_back(std::move(c));
  }
  const size_t groups = std::max<size_t>(colours.size(), 1);
  std::vector<std::string> packed(groups);
  for (auto& p : packed) p.reserve(4 * (n / groups + 8));
  const double sx = pw / rx, sy = ph / ry;
  for (size_t i = 0; i < n; ++i) {
    const size_t g = i < group_of.size() ? static_cast<size_t>(group_of[i]) : 0;
    canvas::append_pair(packed[g], canvas::quantise((in.x_values[i] - x_min) * sx, pw),
                        canvas::quantise(ph - (in.y_values[i] - y_min) * sy, ph));
  }
  std::optional<CurvePoints> curve;
  if (in.show_regression)
    curve = scatter_fit_regression(in.x_values, in.y_values, in.regression_type, x_min, x_max, y_min, ry, pw, ph);

  const uint64_t id = html::next_page_id();
  std::string out;
  out.reserve(n * 16 / 3 + 12000);
  html::html_write_page_head(out, in.title, id);
  canvas::write_open(out, {id, 56, 36, pw, ph, W, H, x_min, y_min, rx, ry, !kept});
  out.append(",N=");
  push_u64(out, n);
  out.append(";var hidden={};");
  out.append(canvas::kDecoder);
  canvas::write_groups(out, packed);
  out.append(",GC=");
  canvas::quoted_list(out, colours, js_escape_single_quoted);
  // The legend draws a name of more than 22 bytes cut, with "…" (GS); the
  // card keeps it whole (GN). Names that fit are both.
  std::vector<std::string> shown;
  shown.reserve(names.size());
  bool any_cut = false;
  for (const auto& nm : names) {
    shown.push_back(cut_with_ellipsis(nm, 22));
    any_cut = any_cut || nm.size() > 22;
  }
  out.append(",GN=");
  canvas::quoted_list(out, names, js_escape_single_quoted);
  if (any_cut) {
    out.append(",GS=");
    canvas::quoted_list(out, shown, js_escape_single_quoted);
  }
  out.append(";var GL=");
  out.push_back(in.gridlines ? '1' : '0');
  out.append(";var TT=");
  canvas::quoted(out, in.title, js_escape_single_quoted);
  out.append(",XL=");
  canvas::quoted(out, in.x_label, js_escape_single_quoted);
  out.append(",YL=");
  canvas::quoted(out, in.y_label, js_escape_single_quoted);
  out.append(",RC=[");
  if (curve) {
    for (size_t k = 0; k < curve->size(); ++k) {
      if (k) out.push_back(',');
      push_int(out, (*curve)[k].first);
      out.push_back(',');
      push_int(out, (*curve)[k].second);
    }
  }
  out.append("];");
  if (kept) {
    out.append(canvas::kDrawFrame);
  } else {
    canvas::write_axis_ticks(out, ax, ay, 56, pw, W);
    out.append(canvas::kDrawFrameTicks);
  }
  out.append(canvas::kDrawPoints);
  out.append(kDrawTail);
  if (grouped) {
    const int64_t cx = int64_t{pw} + 74, tx = int64_t{pw} + 85;
    out.append("ctx.font='11px Arial';ctx.textAlign='left';for(var q=0;q<GD.length;q++){"
               "ctx.globalAlpha=hidden[q]?0.28:1;ctx.beginPath();ctx.arc(");
    push_int(out, sat_sum(cx));
    out.append(",50+22*q,6,0,2*Math.PI);ctx.fillStyle=GC[q];ctx.fill();ctx.globalAlpha=1;ctx.fillStyle='#374151';");
    out.append(any_cut ? "ctx.fillText(GS[q]||''," : "ctx.fillText(GN[q]||'',");
    push_int(out, sat_sum(tx));
    out.append(",55+22*q);}ctx.globalAlpha=1;");
  }
  out.append("}draw();");
  if (grouped) canvas::write_legend_click(out, pw);
  out.append(canvas::kHover);
  out.append("})();</script>");
  html::html_write_page_tail(out, id, "[]");
  return out;
}

}  // namespace zq::plot
