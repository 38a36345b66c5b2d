// The four coordinates of an SVG line, the part every line element shares.
#pragma once
#include <cstdint>
#include <string>

#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

// ` x1="a" y1="b" x2="c" y2="d"` (with the leading blank).
inline void push_line_coords(std::string& out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  out.append(" x1=\"");
  push_int(out, x1);
  out.append("\" y1=\"");
  push_int(out, y1);
  out.append("\" x2=\"");
  push_int(out, x2);
  out.append("\" y2=\"");
  push_int(out, y2);
  out.push_back('"');
}

}  // namespace zq::plot
