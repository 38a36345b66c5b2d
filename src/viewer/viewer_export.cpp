/*
 * Renders the chart's current view as one HTML page and saves it under a new name. Values, labels
 * and hover rows are joined into entries first, so that filtering and sorting move them together.
 * The SVG is then built in layers: the chart itself, axes, grid with value texts, and rotated
 * labels. The same entries, in the same order, fill the page state beside the SVG. The first of
 * the two public functions returns the page text, and the second writes it to the working
 * directory.
 */
#include "viewer/viewer_export.hpp"

#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "core/sys/files.hpp"
#include "html/html_export/html_export.hpp"
#include "plot/controller/chart_registry.hpp"
#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "viewer/viewer_logic.hpp"

namespace zq::viewer {
namespace {

constexpr uint32_t kExportPalette[] = {0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd,
                                       0x8c564b, 0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf};

// The buffer holds even the largest float, which needs 39 digits before the point.
void put1(std::string& out, float v) {
  char buf[48];
  int n = std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  out.append(buf, static_cast<size_t>(std::max(n, 0)));
}

void put_line(std::string& out, float x1, float y1, float x2, float y2, const char* stroke, const char* width) {
  out += "<line x1=\"";
  put1(out, x1);
  out += "\" y1=\"";
  put1(out, y1);
  out += "\" x2=\"";
  put1(out, x2);
  out += "\" y2=\"";
  put1(out, y2);
  out += "\" stroke=\"";
  out += stroke;
  out += "\" stroke-width=\"";
  out += width;
  out += "\"/>";
}

// ((k + 20) div 10) x 10 with k = max(m, 1) truncated into the i32 range.
float scale_max(double m) {
  double top = std::max(m, 1.0);  // NaN never wins: m starts at -inf
  // The clamp keeps the cast defined, and 64 bits leave room for adding 20. A maximum of 37 gives
  // 57 / 10 x 10 = 50, and 40 gives 60, so the top stays above the data within this range.
  int64_t k = top >= 2147483647.0 ? 2147483647 : static_cast<int64_t>(top);
  return static_cast<float>((k + 20) / 10 * 10);
}

}  // namespace

// The values decide the number of entries. Missing labels become empty texts and missing hover
// rows become empty lists, while the index records the position before filtering.
std::vector<ExportEntry> export_entries_build(const std::vector<double>& values, const std::vector<std::string>& labels,
                                              const std::vector<HoverRows>& hover) {
  std::vector<ExportEntry> out;
  out.reserve(values.size());
  for (size_t i = 0; i < values.size(); ++i)
    out.push_back({i < labels.size() ? labels[i] : std::string(), i, values[i], i < hover.size() ? hover[i] : HoverRows{}});
  return out;
}

std::vector<std::string> palette_hex_texts(const std::vector<uint32_t>& colours) {
  std::vector<std::string> out;
  for (uint32_t c : colours) {
    std::string s;
    plot::push_colour(s, c & 0xFFFFFF);
    out.push_back(std::move(s));
  }
  return out;
}

std::string viewer_export_page(const ViewerExportData& data) {
  std::vector<ExportEntry> all = export_entries_build(data.values, data.labels, data.hover);
  std::vector<ExportEntry> shown;
  for (auto& e : all)
    if (e.index >= data.visible.size() || data.visible[e.index]) shown.push_back(std::move(e));
  if (data.sort_mode == 1 || data.sort_mode == 2) {
    std::vector<double> vals;
    for (const auto& e : shown) vals.push_back(e.value);
    // The order lists positions in the filtered entries, not original indices. Each position comes
    // up once, so the entries can be moved out. Other sort modes keep the input order.
    auto order = plot::sort_order_permutation(shown.size(), vals, {}, data.sort_mode == 1 ? "asc" : "desc");
    std::vector<ExportEntry> sorted;
    for (size_t p : order) sorted.push_back(std::move(shown[p]));
    shown = std::move(sorted);
  }
  size_t n = shown.size();
  std::vector<double> values;
  for (const auto& e : shown) values.push_back(e.value);
  float ymax = scale_max(max_number(values));

  std::string svg;
  // Only a size estimate to avoid repeated growth; a longer SVG still fits.
  svg.reserve(250 * n + 4096);
  svg += "<svg viewBox=\"0 0 1200 700\" xmlns=\"http://www.w3.org/2000/svg\" width=\"1200\" height=\"700\" "
         "style=\"background:white\">";
  // A kind without a renderer still gets axes, grid and labels.
  if (plot::ChartSvgFn renderer = plot::chart_registry_svg_renderer(data.chart_kind)) {
    // The renderer's plot area starts at (80, 80); moved up onto the grid.
    svg += "<g transform=\"translate(0,-40)\">";
    auto palette = palette_hex_texts({std::begin(kExportPalette), std::end(kExportPalette)});
    // The plot is 580 high from y = 80, so it ends at 660, and the shift of 40 puts its base on
    // the axis at 620.
    renderer(svg, values, palette, 80, 1080, 580, static_cast<double>(ymax), data.orientation);
    svg += "</g>";
  }
  put_line(svg, 80, 620, 80, 40, "#000", "2");
  put_line(svg, 80, 620, 1160, 620, "#000", "2");
  for (int j = 0; j <= 5; ++j) {
    float v = static_cast<float>(j) * (ymax / 5);
    // With ymax = 50, the line for 10 lies at 620 - 10 x 11.6 = 504 and the one for 50 at 40, the
    // top of the axis.
    float y = 620 - v * (580 / ymax);
    put_line(svg, 75, y, 1160, y, "#ccc", "1");
    svg += "<text x=\"70.0\" y=\"";
    put1(svg, y + 4);
    svg += "\" text-anchor=\"end\" font-size=\"12\" fill=\"#666\">";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    svg += buf;
    svg += "</text>";
  }
  // Spreads the labels from x = 80 to 1160: four entries give 80, 440, 800 and 1160. The lower
  // bound of 1 avoids dividing by zero for a single entry, which lands at 80.
  float d = std::max(static_cast<float>(n) - 1.0f, 1.0f);
  for (size_t k = 0; k < n; ++k) {
    float x = 80 + static_cast<float>(k) * 1080 / d;
    svg += "<text x=\"";
    put1(svg, x);
    svg += "\" y=\"640.0\" text-anchor=\"middle\" font-size=\"10\" fill=\"#666\" transform=\"rotate(-45 ";
    put1(svg, x);
    svg += " 640.0)\">";
    // Labels are free text, so characters with a meaning in XML have to be escaped here.
    plot::append_xml_escaped(svg, shown[k].label);
    svg += "</text>";
  }
  svg += "</svg>";

  using json::Value;
  std::vector<Value> labels, vals, pairs;
  std::vector<Value::Member> hover;
  for (size_t k = 0; k < n; ++k) {
    labels.push_back(Value::string(shown[k].label));
    vals.push_back(Value::number(shown[k].value));
    std::vector<Value> fields;
    for (const auto& [key, value] : shown[k].hover)
      fields.push_back(Value::array({Value::string(key), Value::string(value)}));
    // Keyed by the position after filtering and sorting, so key "0" belongs to the first label and
    // value in the page state.
    hover.emplace_back(std::to_string(k), Value::object({{"fields", Value::array(std::move(fields))}}));
  }
  html::HtmlExport ex;
  ex.title = data.title;
  ex.width = 1200;
  ex.height = 700;
  ex.theme = 0;
  ex.svg = std::move(svg);
  ex.page_state = Value::object({{"labels", Value::array(std::move(labels))},
                                 {"values", Value::array(std::move(vals))},
                                 {"hover_data", Value::object(std::move(hover))},
                                 {"visible_count", Value::uinteger(n)}});
  return html::html_export_build_page(ex);
}

// Returns the file name, or an empty string when nothing was written.
std::string viewer_export_html_page(const ViewerExportData& data) {
  std::string page = viewer_export_page(data);
  auto now = std::chrono::system_clock::now().time_since_epoch();
  // A clock set before 1970 would give a negative count, which is raised to 0.
  long long seconds = std::max<long long>(0, std::chrono::duration_cast<std::chrono::seconds>(now).count());
  std::string stem = "zavaroza_export_" + std::to_string(seconds);
  for (int n = 0; n < 1000; ++n) {
    // Exports within the same second get a suffix: the plain name first, then _1 up to _999.
    std::string name = n == 0 ? stem + ".html" : stem + "_" + std::to_string(n) + ".html";
    int err = files::write_file_new(name, page);
    if (err == 0) return name;
    // Only a name already taken is worth another try; other errors end the search.
    if (err != EEXIST) return {};
  }
  return {};
}

}  // namespace zq::viewer
