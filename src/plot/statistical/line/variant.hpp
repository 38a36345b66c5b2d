// The line style words and the dispatch from a style to its renderer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "plot/statistical/line/line_options.hpp"

namespace zq::plot {

enum LineStyle : uint8_t {
  kLineBasic = 0,
  kLineMulti = 1,
  kLineStepped = 2,
  kLineSpline = 3,
  kLineFilled = 4,
  kLineSparkline = 5,
  kLineDashed = 6,
  kLineConnectedScatter = 7,
  kLineGapped = 8,
  kLineNeon = 9,
};

// Whole word, byte for byte; any word the table does not list gives basic.
uint8_t line_parse_variant(std::string_view word);

// The page of the record's style ("" when there is nothing to draw).
std::string line_render_variant(const LineOptions& options);

}  // namespace zq::plot
