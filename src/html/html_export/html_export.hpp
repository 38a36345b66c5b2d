// The standalone-page exporter: a light style sheet, a zoom toolbar, the
// chart's SVG, the page state in window.__ZAVAROZA_STATE__ and a script for
// tooltips, rectangle selection, zoom and reset.
#pragma once
#include "core/text/json/value.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq::html {

struct HtmlExport {
  std::string title;
  int32_t width = 0;
  int32_t height = 0;
  uint8_t theme = 0;  // 0 light, 1 dark, 2 a third code
  std::string svg;
  std::vector<std::string> labels;
  std::vector<double> values;
  // An object is written as the page state itself; anything else is written
  // as "hover_data" beside the labels, values and their count.
  json::Value page_state;
};

// 1 and 2 are kept, any other code is 0.
uint8_t html_export_theme(uint8_t code);

std::string html_export_build_page(const HtmlExport& exporter);
// The same page as consecutive pieces (long pages are written in parallel
// blocks), for callers that copy it into a buffer of their own.
std::vector<std::string> html_export_page_pieces(const HtmlExport& exporter);

// Writes "s.css" and "s.js" beside `path` (in "." when the path names no
// directory), then the page at `path`. The first failed write is reported.
std::optional<std::string> html_export_save_files(const HtmlExport& exporter, std::string_view path);

// The directory of the side files.
std::string html_export_side_dir(std::string_view path);

}  // namespace zq::html
