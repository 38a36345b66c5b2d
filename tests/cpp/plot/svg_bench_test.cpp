// Throughput of the SVG writers beside a plain memcpy of the same bytes.
// Disabled in normal runs; bench/bench_svg.py runs it and reads the line
// "svg_bench marks=N bytes=B ours_s=T pieces_s=P memcpy_s=M".
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "plot/statistical/common/svg_writers.hpp"
#include "support/best_of.hpp"

using namespace zq::plot;
using zq::test::best_of;

namespace {

// The data a renderer has at hand when it writes its marks: values and the
// pixel positions it computed from them.
struct Marks {
  std::vector<double> values;
  std::vector<int32_t> x, y;
};

Marks make_marks(int n) {
  Marks m;
  for (int i = 0; i < n; ++i) {
    m.values.push_back((i % 997) * 0.731 - 120.0);
    m.x.push_back(60 + sat_i32(780.0 * i / n));
    m.y.push_back(40 + sat_i32(380.0 * (i % 389) / 389.0));
  }
  return m;
}

void write_marks(std::string& out, const Marks& m) {
  svg_open_with_plot_area(out, 900, 480, 60, 40, 780, 380);
  MarkWriter w(out);
  const int n = static_cast<int>(m.values.size());
  for (int i = 0; i < n; ++i) {
    char* p = w.begin(MarkWriter::kElementRoom);
    p = put_lit(p, "<circle data-idx=\"");
    p = put_int(p, i);
    p = put_lit(p, "\" data-series=\"");
    p = put_int(p, i % 7);
    p = put_lit(p, "\" data-y=\"");
    p = put_fixed2(p, m.values[i]);
    p = put_lit(p, "\" cx=\"");
    p = put_int(p, m.x[i]);
    p = put_lit(p, "\" cy=\"");
    p = put_int(p, m.y[i]);
    p = put_lit(p, "\" r=\"4\" fill=\"#");
    p = put_hex6(p, kDefaultPalette[static_cast<size_t>(i % 7)]);
    p = put_lit(p, "\"/>");
    w.end(p);
  }
  w.lit("</svg>");
}

// The same marks through the per-piece string writers.
void write_marks_pieces(std::string& out, const Marks& m) {
  svg_open_with_plot_area(out, 900, 480, 60, 40, 780, 380);
  const int n = static_cast<int>(m.values.size());
  for (int i = 0; i < n; ++i) {
    out.append("<circle data-idx=\"");
    push_int(out, i);
    out.append("\" data-series=\"");
    push_int(out, i % 7);
    out.append("\" data-y=\"");
    push_fixed2(out, m.values[i]);
    out.append("\" cx=\"");
    push_int(out, m.x[i]);
    out.append("\" cy=\"");
    push_int(out, m.y[i]);
    out.append("\" r=\"4\" fill=\"#");
    append_hex6(out, kDefaultPalette[static_cast<size_t>(i % 7)]);
    out.append("\"/>");
  }
  out.append("</svg>");
}

}  // namespace

TEST(DISABLED_SvgBench, MarksVersusMemcpy) {
  const int n = 100000;
  const Marks marks = make_marks(n);
  std::string out;
  write_marks(out, marks);  // sizes the buffer once, like a renderer's reserve
  const std::string reference = out;
  double ours = best_of(15, [&] {
    out.clear();
    write_marks(out, marks);
  });
  ASSERT_EQ(out, reference);
  std::string pieces;
  write_marks_pieces(pieces, marks);
  ASSERT_EQ(pieces, reference);
  double ours_pieces = best_of(15, [&] {
    pieces.clear();
    write_marks_pieces(pieces, marks);
  });
  std::vector<char> dst(reference.size());
  double copy = best_of(15, [&] {
    std::memcpy(dst.data(), reference.data(), reference.size());
    asm volatile("" : : "r"(dst.data()) : "memory");
  });
  std::printf("svg_bench marks=%d bytes=%zu ours_s=%.9f pieces_s=%.9f memcpy_s=%.9f\n", n, reference.size(), ours,
              ours_pieces, copy);
}
