#include "bindings/utils/fast_chart.hpp"

#include "plot/controller/chart_registry.hpp"
#include "plot/seaborn/chart_groups.hpp"
#include "plot/statistical/common/svg_text.hpp"

#include <charconv>
#include <cmath>

namespace zq::fast {

namespace {

// Plain decimal with one fraction digit, never an exponent; NaN and the
// infinities by name.
void append_one_decimal(std::string& out, double v) {
  if (std::isnan(v)) {
    out += "NaN";
    return;
  }
  if (std::isinf(v)) {
    out += v > 0 ? "inf" : "-inf";
    return;
  }
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
  out.append(buf, res.ptr);
}

void attr(std::string& out, const char* name_with_quote, int64_t v) {
  out += name_with_quote;
  plot::push_int(out, plot::sat_sum(v));
  out += '"';
}

}  // namespace

FastChartConfig fast_chart_config(int32_t kind) {
  if (kind == 0) return {kind, 1000, 800, 300, false};
  return {kind, 1600, 900, 80, true};
}

FastChart fast_chart_new(const FastChartConfig& config, std::string title) {
  FastChart c;
  c.title = std::move(title);
  c.palette = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
               "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
  c.config = config;
  return c;
}

std::string fast_chart_render_svg(const FastChart& c) {
  std::string out;
  out.reserve(65536);
  const int32_t W = plot::sat_i32(c.config.width);
  const int32_t H = plot::sat_i32(c.config.height);
  const int32_t M = plot::sat_i32(c.config.margin);
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\"";
  attr(out, " width=\"", W);
  attr(out, " height=\"", H);
  out += " viewBox=\"0 0 ";
  plot::push_int(out, W);
  out += ' ';
  plot::push_int(out, H);
  out +=
      "\" style=\"background:white\"><defs><style>text{font-family:Arial,sans-serif;font-size:12px}"
      ".title{font-size:18px;font-weight:bold}.label{font-size:11px;fill:#666}.axis{stroke:#333;stroke-width:1.5}"
      ".grid{stroke:#e0e0e0;stroke-width:0.5}</style></defs>";
  attr(out, "<text x=\"", W / 2);
  out += " y=\"30\" class=\"title\" text-anchor=\"middle\">";
  plot::append_xml_escaped(out, c.title);
  out += "</text>";

  double m = 0;
  for (double v : c.values)
    if (!std::isnan(v) && v > m) m = v;
  m = std::max(m, 1.0);
  const float fw = std::max(c.config.width - 2 * c.config.margin, 1.0f);
  const float fh = std::max(c.config.height - 2 * c.config.margin, 1.0f);
  const int32_t PW = plot::sat_i32(fw);
  const int32_t PH = plot::sat_i32(fh);

  for (int F = 0; F <= 5; ++F) {
    const int32_t Y = plot::sat_i32(M + (1.0 - F / 5.0) * PH);
    attr(out, "<line x1=\"", int64_t{M} - 5);
    attr(out, " y1=\"", Y);
    attr(out, " x2=\"", int64_t{M} + PW);
    attr(out, " y2=\"", Y);
    out += " class=\"grid\"/>";
    attr(out, "<text x=\"", int64_t{M} - 10);
    attr(out, " y=\"", int64_t{Y} + 4);
    out += " class=\"label\" text-anchor=\"end\">";
    append_one_decimal(out, m / 5 * F);
    out += "</text>";
  }
  const int64_t bottom = int64_t{M} + PH;
  attr(out, "<line x1=\"", M);
  attr(out, " y1=\"", M);
  attr(out, " x2=\"", M);
  attr(out, " y2=\"", bottom);
  out += " class=\"axis\"/>";
  attr(out, "<line x1=\"", M);
  attr(out, " y1=\"", bottom);
  attr(out, " x2=\"", int64_t{M} + PW);
  attr(out, " y2=\"", bottom);
  out += " class=\"axis\"/>";

  // A built-in kind draws with its group's renderer also before the group
  // has been registered (only the native window registers the groups).
  const auto kind = static_cast<uint8_t>(c.config.kind & 0xFF);
  if (!plot::chart_registry_render_svg(kind, out, c.values, c.palette, M, PW, PH, m, c.config.vertical))
    if (const plot::ChartSvgFn builtin = plot::builtin_svg_renderer(kind))
      builtin(out, c.values, c.palette, M, PW, PH, m, c.config.vertical);
  out += "</svg>";
  return out;
}

}  // namespace zq::fast
