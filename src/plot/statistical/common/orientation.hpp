// A chart drawn along a value axis and across its categories, whichever way
// the value axis runs. A family writes its marks once, placing each by where
// it lies `along` the value axis and `across` the categories; the
// orientation alone says which of the two is the page's x. So a horizontal
// chart is its vertical one turned, not a second renderer.
//
// Every place here is a page coordinate: `along` is an x for a horizontal
// value axis and a y for an upright one, so a span along an upright axis
// starts at its top edge (its larger value). The writers keep the SVG's own
// attribute order (x before y, width before height) whichever way a chart runs.
#pragma once
#include <cstdint>
#include <string>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot {

struct Orientation {
  // The value axis runs from left to right (bars lie); else from the bottom up.
  bool horizontal = false;

  template <class T>
  T x(T along, T across) const {
    return horizontal ? along : across;
  }
  template <class T>
  T y(T along, T across) const {
    return horizontal ? across : along;
  }
  // The page coordinate `offset` pixels up the value axis from `origin`,
  // where its min end lies (the plot's left edge, or its bottom edge).
  int32_t along_at(int32_t origin, int32_t offset) const {
    return horizontal ? sat_sum(int64_t{origin} + offset) : sat_sum(int64_t{origin} - offset);
  }
  // The page coordinate where a span of offsets from the axis' min end
  // begins: its left edge, or its top edge (the span's far end) upright.
  int32_t span_start(int32_t origin, PixelSpan s) const {
    return horizontal ? sat_sum(int64_t{origin} + s.start) : sat_sum(int64_t{origin} - s.end());
  }
};

inline constexpr Orientation kUpright{false};
inline constexpr Orientation kLying{true};

// ` x="" y="" width="" height=""` of a box `along_size` long on the value
// axis and `across_size` across it, its corner nearest the page's origin at
// (along, across).
inline char* put_rect_box(char* p, Orientation o, int32_t along, int32_t across, int32_t along_size,
                          int32_t across_size) {
  return put_rect_box(p, o.x(along, across), o.y(along, across), o.x(along_size, across_size),
                      o.y(along_size, across_size));
}

// The same box in two decimals, for families that place marks unrounded.
inline MarkWriter& write_rect_box_fixed2(MarkWriter& w, Orientation o, double along, double across,
                                         double along_size, double across_size) {
  w.lit(" x=\"").fixed2(o.x(along, across)).lit("\" y=\"").fixed2(o.y(along, across));
  w.lit("\" width=\"").fixed2(o.x(along_size, across_size)).lit("\" height=\"").fixed2(o.y(along_size, across_size));
  return w.lit("\"");
}

// ` x1="" y1="" x2="" y2=""` of a line from (along1, across1) to (along2, across2).
inline char* put_line_ends(char* p, Orientation o, int32_t along1, int32_t across1, int32_t along2,
                           int32_t across2) {
  return put_line_ends(p, o.x(along1, across1), o.y(along1, across1), o.x(along2, across2), o.y(along2, across2));
}
inline void push_line_ends(std::string& out, Orientation o, int32_t along1, int32_t across1, int32_t along2,
                           int32_t across2) {
  push_line_ends(out, o.x(along1, across1), o.y(along1, across1), o.x(along2, across2), o.y(along2, across2));
}
// `<line x1=".." .. y2="..` of the same line, the caller closing the quote.
inline char* put_line_open(char* p, Orientation o, int32_t along1, int32_t across1, int32_t along2,
                           int32_t across2) {
  return put_line_open(p, o.x(along1, across1), o.y(along1, across1), o.x(along2, across2), o.y(along2, across2));
}

// ` cx="" cy="" r="` of a circle centred at (along, across), its radius to follow.
inline char* put_circle_centre(char* p, Orientation o, int32_t along, int32_t across) {
  return put_circle_centre(p, o.x(along, across), o.y(along, across));
}

}  // namespace zq::plot
