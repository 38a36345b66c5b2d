#include "plot/statistical/common/orientation.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace zq::plot;

namespace {

template <class Put>
std::string put(Put f) {
  char buf[256];
  return std::string(buf, static_cast<size_t>(f(buf) - buf));
}

}  // namespace

// One mark written in (along, across) comes out in the SVG's attribute order
// either way, its coordinates and sizes swapped for a lying chart.
TEST(Orientation, BoxLineAndCircleTurn) {
  EXPECT_EQ(put([](char* p) { return put_rect_box(p, kUpright, 40, 10, 25, 6); }),
            " x=\"10\" y=\"40\" width=\"6\" height=\"25\"");
  EXPECT_EQ(put([](char* p) { return put_rect_box(p, kLying, 40, 10, 25, 6); }),
            " x=\"40\" y=\"10\" width=\"25\" height=\"6\"");
  EXPECT_EQ(put([](char* p) { return put_line_ends(p, kUpright, 5, 1, 9, 2); }),
            " x1=\"1\" y1=\"5\" x2=\"2\" y2=\"9\"");
  EXPECT_EQ(put([](char* p) { return put_line_ends(p, kLying, 5, 1, 9, 2); }),
            " x1=\"5\" y1=\"1\" x2=\"9\" y2=\"2\"");
  EXPECT_EQ(put([](char* p) { return put_line_open(p, kLying, 5, 1, 9, 2); }),
            "<line x1=\"5\" y1=\"1\" x2=\"9\" y2=\"2");
  EXPECT_EQ(put([](char* p) { return put_circle_centre(p, kUpright, 7, 3); }), " cx=\"3\" cy=\"7\" r=\"");
  std::string line;
  push_line_ends(line, kLying, 5, 1, 9, 2);
  EXPECT_EQ(line, " x1=\"5\" y1=\"1\" x2=\"9\" y2=\"2\"");

  std::string fixed;
  {
    MarkWriter w(fixed);
    write_rect_box_fixed2(w, kUpright, 1.5, 2.25, 3.0, 4.125);
    write_rect_box_fixed2(w, kLying, 1.5, 2.25, 3.0, 4.125);
  }
  EXPECT_EQ(fixed,
            " x=\"2.25\" y=\"1.50\" width=\"4.13\" height=\"3.00\""
            " x=\"1.50\" y=\"2.25\" width=\"3.00\" height=\"4.13\"");
}

// Values grow rightwards from a lying axis' origin and upwards (towards
// smaller page coordinates) from a standing one's; a span begins at its
// left edge lying and at its top edge, its far end, standing.
TEST(Orientation, ValueOffsetsAndSpans) {
  EXPECT_EQ(kLying.along_at(100, 30), 130);
  EXPECT_EQ(kUpright.along_at(400, 30), 370);
  const PixelSpan bar{-20, 50};  // from 20 px below the min end to 30 px past it
  EXPECT_EQ(kLying.span_start(100, bar), 80);
  EXPECT_EQ(kUpright.span_start(400, bar), 370);
  // Saturated, never wrapped.
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(kLying.along_at(kMax - 1, 10), kMax);
  EXPECT_EQ(kUpright.along_at(std::numeric_limits<int32_t>::min() + 1, 10), std::numeric_limits<int32_t>::min());
}
