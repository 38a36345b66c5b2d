// The values a canvas point page carries for its cards, and nothing more.
//
// The page carries exactly the digits each card prints (canvas_card_value):
// every value becomes the decimal ±M·10^E its card shows, and each axis
// sends its decimals in the narrowest of three forms that holds them all:
//   - grid: one whole number K per value on the axis's own grid
//     (value = K·10^g, K from a first K0), for values on a common decimal
//     step, such as integers, prices in cents or a narrow band far from zero;
//   - decimal: mantissa, exponent and sign folded into one number per value,
//     for values of every size;
//   - raw: the 64-bit float itself, where no decimal of fewer than 2^53
//     steps holds the digits (values near 2^53 and beyond, in a narrow band).
// A code is a whole number of `width` bits; the codes from `specials` up
// stand for 0, NaN, +inf and -inf. Points are packed x code then y code,
// least significant bit first, and the page places each point from the
// value its card reads (decimal_value), as its script does, so the picture
// and the page put every point on the same pixel.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "plot/default/canvas_card_value.hpp"

namespace zq::plot::canvas {

// How one axis's values travel.
struct AxisCode {
  enum class Form : uint8_t { raw = 0, grid = 1, decimal = 2 };
  Form form = Form::decimal;
  uint32_t width = 0;     // bits per value
  uint64_t specials = 0;  // the code of 0; NaN, +inf, -inf follow
  bool pad = false;       // every value is exact or known to the hundredth
  int64_t first = 0;      // grid: K0; decimal: the smallest mantissa
  uint64_t mantissas = 0; // decimal: mantissas per exponent
  int32_t exponent = 0;   // grid: g; decimal: the smallest exponent
  uint8_t signs = 0;      // decimal: 0 all positive, 1 all negative, 2 both
  int32_t step_exp = kNoStep;

  uint64_t code(double v) const;
  uint64_t code_of(const CardValue& c) const;
  // The value a code stands for, as the page computes it.
  double value(uint64_t code) const;
};

// An axis's values, the narrowest code that holds their card values, and
// those card values kept for the packing.
struct AxisValues {
  AxisCode code;
  std::span<const double> values;
  // Per value, its card value kept in 32 bits; left uninitialised until the
  // reading threads write it (no pass over the pages before them).
  std::unique_ptr<uint32_t[]> cards;
  uint64_t code_at(size_t i) const;
  uint64_t code_of(size_t i, uint32_t card) const;  // value i of the kept card `card`
  // The double the page places value i by (code.value(code_at(i))).
  double placed(size_t i) const;
};
AxisValues read_axis(std::span<const double> values, double span);
// The same for the two axes of a page at once.
std::array<AxisValues, 2> read_axes(std::span<const double> x, double span_x, std::span<const double> y,
                                    double span_y);

// "[form,width,...]": what the page script reads the codes by.
void write_axis_code(std::string& out, const AxisCode& a);
// The same read back from the page's numbers; none when they are no code.
bool read_axis_code(std::span<const double> numbers, AxisCode& a);

// The packed codes of the points i in `order` (every point 0..n-1 when
// `order` is empty), in Base64, appended to `text`; and at most how many
// bytes that takes for `count` points.
void append_points_base64(std::string& text, const AxisValues& x, const AxisValues& y, std::span<const uint32_t> order,
                          size_t n);
size_t points_base64_size(const AxisValues& x, const AxisValues& y, size_t count);

// The values of `count` packed points (the bytes), x then y per point.
std::vector<double> unpack_points(const AxisCode& ax, const AxisCode& ay, std::string_view packed, size_t count);

// Where the page draws a point: a pixel offset in [0, limit - 1] from the
// plot's left (x) or top (y) edge, for the page's scale (plot size / range).
struct Placement {
  double min_x = 0.0, min_y = 0.0, scale_x = 0.0, scale_y = 0.0;
  int32_t plot_w = 0, plot_h = 0;
  Placement(double min_x, double range_x, double min_y, double range_y, int32_t plot_w, int32_t plot_h);
  int16_t px(double x) const;
  int16_t py(double y) const;
};

}  // namespace zq::plot::canvas
