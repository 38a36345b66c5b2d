// The window's "Export to HTML": the chart as shown (shown elements, in the
// shown order) as one standalone page in the current directory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "viewer/chart_data.hpp"

namespace zq::viewer {

struct ViewerExportData {
  std::vector<double> values;
  std::vector<std::string> labels;
  std::vector<HoverRows> hover;
  std::vector<bool> visible;  // one per label
  std::string title;
  uint32_t sort_mode = 0;
  bool orientation = true;
  uint8_t chart_kind = 0;
};

struct ExportEntry {
  std::string label;
  size_t index = 0;
  double value = 0;
  HoverRows hover;
};

std::vector<ExportEntry> export_entries_build(const std::vector<double>& values, const std::vector<std::string>& labels,
                                              const std::vector<HoverRows>& hover);
std::vector<std::string> palette_hex_texts(const std::vector<uint32_t>& colours);

// The page text of an export.
std::string viewer_export_page(const ViewerExportData& data);
// zavaroza_export_<seconds>.html, or ..._<seconds>_<n>.html when taken.
// Written to a temporary name and moved into place without replacing a
// file. The path written, or empty on failure.
std::string viewer_export_html_page(const ViewerExportData& data);

}  // namespace zq::viewer
