// The chart the native window shows. Made once by an entry point and then
// only read: the window, its panels and the export share one immutable
// snapshot instead of copying it every frame.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "viewer/painter.hpp"

namespace zq::viewer {

using HoverRow = std::pair<std::string, std::string>;
using HoverRows = std::vector<HoverRow>;

struct ViewerChartData {
  std::vector<std::string> labels;
  std::vector<double> values;
  std::string title;
  std::vector<HoverRows> hover;  // one list per element; may be shorter than values
  Rgba tooltip_bg{255, 255, 255, 255};
  Rgba tooltip_text{0, 0, 0, 255};

  // Empty when element i has none.
  const HoverRows& hover_of(size_t i) const;
  // The empty text when element i has none.
  const std::string& label_of(size_t i) const;
};

using SharedChartData = std::shared_ptr<const ViewerChartData>;

}  // namespace zq::viewer
