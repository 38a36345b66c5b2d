// The line style words and the dispatch from a style to its renderer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "plot/family/descriptor.hpp"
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

// The family's styles: the one table the parser and the dispatcher read.
using LineStyles = StyleTable<uint8_t, std::string (*)(const LineOptions&)>;
extern const LineStyles kLineStyles;

// Whole word, byte for byte; any word the family's style table does not list
// gives basic.
uint8_t line_parse_variant(std::string_view word);

// The page of the record's style ("" when there is nothing to draw).
std::string line_render_variant(const LineOptions& options);

// The basic style: the default line chart of the record's one series.
std::string line_render_basic(const LineOptions& options);
// The multi style: the multi-line chart of the record's series.
std::string line_render_multi(const LineOptions& options);

}  // namespace zq::plot
