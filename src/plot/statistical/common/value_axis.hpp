// A value axis that draws the data truthfully, whatever its sign and size.
//
// A family hands over the data's finite range and the ticks it draws today
// (its proposal). The proposal is kept, and with it every byte the family
// wrote before, while it is truthful: it covers the data, the data fill a
// twentieth of it at least (or are all zero), every tick text reads as its
// own value with at most four digits before its point or suffix, or with
// thousands separators (10000 and more take k, M, B or 10,000: 20000 and
// 1980000k are not kept), the texts are distinct, data on both sides of
// zero have a tick at zero, and the widest text fits the room the layout
// gives it. Otherwise (negative or mixed values, one repeated
// value, 1e-9 or 1e12, a saturated 32-bit label, texts that cross the
// picture's edge) the axis is the general one: the range from the data's
// minimum to its maximum, zero included on a baseline axis, widened when it
// is empty, 1-2-5 x 10^k steps, and one tick form for the whole axis.
//
//   DataRange data = finite_range(values);           // or data.include(v)
//   ValueAxisRequest q;
//   q.data = data;
//   q.baseline = true;                               // bars start at 0
//   q.proposal = {0.0, S, 5, push_y_tick_label};     // ticks t * S, t = k / 5
//   q.label_room = L - 4;                            // end-anchored at L - 4
//   const ValueAxis axis = value_axis(q);
//   // Widen the margin first when the texts need it (general axes only):
//   //   L = std::max(L, axis_margin_for(axis, 4));
//   for (const AxisTick& t : axis.ticks) {
//     const int32_t y = top + sat_i32((1.0 - t.fraction) * ph);
//     ... axis.write_label(out, t.value) ...
//   }
//   const PixelSpan bar = axis.pixel_span(0.0, v, ph, 1);   // from the zero line
//   // vertical: y = bottom - bar.end(), height = bar.length
//   // horizontal: x = left + bar.start, width = bar.length
//
// With a kept proposal, tick k is {t * span + min, t} with t = k / count,
// and axis.fraction(v) is (v - min) / span: the arithmetic the families
// used, so their pages do not change. Every pixel position is computed in
// double and truncated with sat_i32.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/text/digit_writers.hpp"

namespace zq::plot {

// The finite minimum and maximum of some values (empty while lo > hi).
struct DataRange {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  void include(double v) {
    if (!std::isfinite(v)) return;
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  bool empty() const { return lo > hi; }
};
DataRange finite_range(std::span<const double> values);
// The same, and the largest value (an infinity included, NaN not; -inf when
// there is none) in `largest`, from the same pass.
DataRange finite_range(std::span<const double> values, double& largest);
// The range with air of `share` of its width at each end (marks drawn clear
// of the axis' ends: boxes, violins), never across zero for values of one
// sign, so that positive data gets no negative tick. Empty stays empty.
DataRange with_air(DataRange data, double share);

// Whether the data lie far from zero in a narrow range (their spread under
// a thousandth of their magnitude, and not one value): drawn from a zero
// line they would stand on one row, so an axis whose zero is only where
// its design starts (lines, dots; not a bar's base) fits them instead.
bool narrow_far_from_zero(DataRange data);

// Writes the text of one tick value (push_y_tick_label, push_fixed2, ...).
using TickLabelWriter = void (*)(std::string& out, double value);

// The ticks a family draws today: count + 1 of them at t = k / count, the
// value t * span + min, written by `label`. No label writer: no proposal.
struct AxisProposal {
  double min = 0.0;
  double span = 1.0;
  int32_t count = 5;
  TickLabelWriter label = nullptr;
};

struct ValueAxisRequest {
  DataRange data;
  bool baseline = false;      // bars and areas: the axis holds 0
  AxisProposal proposal;
  int32_t target_count = 0;   // intervals the general axis aims at; 0: the proposal's count (else 5)
  double font_size = 9.0;     // of the tick texts
  double label_room = std::numeric_limits<double>::infinity();  // widest tick text the layout holds, px
  double extent_px = 0.0;     // > 0: texts stand side by side along an axis this long and must not touch
  // Whole numbers (counts): a kept proposal's ticks must be whole, so that
  // an integer text stands exactly at its value, and the general axis
  // steps by whole numbers.
  bool integers = false;
  // Texts of 1e4 and more read only with a k/M/B suffix (or separators) and
  // a mantissa below 1e4: a proposal that writes them as plain digits, or
  // as "1281806k", gives way there. Every kept proposal now holds to the
  // short mantissa (see the top of this header); the flag stays for the
  // families that set it.
  bool suffix_from_1e4 = false;
  // Data on both sides of zero read from a zero tick; off for scales whose
  // texts stand at fixed places by design rather than at ticks (the ends of
  // a colour bar or of a parallel axis, a colour legend's steps).
  bool zero_tick = true;
};

struct AxisTick {
  double value;
  double fraction;  // 0 at the axis' min end, 1 at its max end
};

// Offsets from the axis' min end in whole pixels, start <= end.
struct PixelSpan {
  int32_t start = 0;
  int32_t length = 0;
  int32_t end() const { return static_cast<int32_t>(int64_t{start} + length); }
};
// The same in unrounded pixels, for families that write two decimals.
struct ExactSpan {
  double start = 0.0;
  double length = 0.0;
};

inline double scaled_fraction(double v, double lo, double hi);

class ValueAxis {
 public:
  double min = 0.0;
  double span = 1.0;              // max - min; infinite when that overflows (ends near +-1.8e308)
  double max = 1.0;
  bool kept = false;              // the family's own proposal
  std::vector<AxisTick> ticks;    // from the min end up
  double widest_label = 0.0;      // px at the request's font size

  // (v - min) / span, in halves where the difference or the span overflow.
  double fraction(double v) const { return fractions()(v); }
  // fraction as a value of its own, for a loop over many marks to keep in
  // registers: what it reads through the axis is read again after every
  // store into a mark's text, which may alias it.
  struct Fractions {
    double min, span, max;
    double operator()(double v) const {
      const double d = v - min;
      if (std::isfinite(d) && std::isfinite(span)) return d / span;
      return scaled_fraction(v, min, max);
    }
  };
  Fractions fractions() const { return {min, span, max}; }
  // fraction(v) with an infinite v (a running total past the largest
  // double) held at the end it lies beyond.
  double held_fraction(double v) const { return std::isinf(v) ? (v > 0 ? 1.0 : 0.0) : fraction(v); }
  // The tick text of a value, in the axis' one form.
  void write_label(std::string& out, double value) const;
  std::string label(double value) const;

  // The bar between values `from` and `to` (a zero line and a value, or two
  // stacked sums) along an axis `extent` pixels long: both ends truncated
  // from the min end and held inside [0, extent]. A bar of a finite
  // non-zero height shorter than `min_length` is drawn `min_length` long,
  // away from `from` in the direction of `to`. A NaN `to` gives no length
  // at `from`, a NaN `from` counts as 0.
  PixelSpan pixel_span(double from, double to, double extent, int32_t min_length = 0) const {
    if (std::isnan(from)) from = 0.0;
    return span_between(place(from, extent), from, to, extent, min_length);
  }
  // The offset of v, inside [0, extent] for a non-negative extent.
  int32_t place(double v, double extent) const {
    const int32_t x = text::sat_i32(fraction(v) * extent);
    const int32_t e = text::sat_i32(extent);
    return e >= 0 ? (x < 0 ? 0 : x > e ? e : x) : x;
  }
  // pixel_span once `from` (not NaN) stands at offset a = place(from, extent).
  PixelSpan span_between(int64_t a, double from, double to, double extent, int32_t min_length) const {
    if (std::isnan(to)) return {text::sat_sum(a), 0};
    int64_t b = place(to, extent);
    if (to != from && std::isfinite(to - from) && (b > a ? b - a : a - b) < min_length)
      b = to > from ? a + min_length : a - min_length;
    if (a > b) std::swap(a, b);
    return {text::sat_sum(a), text::sat_sum(b - a)};
  }
  ExactSpan exact_span(double from, double to, double extent, double min_length = 0.0) const;
  // The offset of the zero line (or of the nearer axis end when 0 lies off
  // the axis), truncated, inside [0, extent].
  int32_t zero_offset(double extent) const;

  // What the general form writes (unused for a kept proposal).
  struct Form {
    double unit = 1.0;    // the value / unit is written
    int decimals = 0;
    char suffix[8] = {};  // "k", "M", "B", "T", or "e-7"
    bool grouped = false; // plain digits in thousands groups (a narrow range far from zero)
  };
  Form form;
  TickLabelWriter kept_label = nullptr;

  // A kept axis' tick texts as they were checked, written again from here
  // (count 0: not held, each is formatted anew).
  struct KeptTexts {
    char text[176];
    uint8_t end[16];
    uint8_t count = 0;
  };
  KeptTexts kept_texts;

 private:
  void write_exponent_label(std::string& out, double value) const;
};

// axis.pixel_span(0.0, v, extent, min_length) for the bars of one extent:
// the zero end is placed once.
class SpanFromZero {
 public:
  SpanFromZero(const ValueAxis& axis, double extent, int32_t min_length)
      : axis_(axis), extent_(extent), min_length_(min_length), zero_(axis.place(0.0, extent)) {}
  PixelSpan operator()(double to) const { return axis_.span_between(zero_, 0.0, to, extent_, min_length_); }

 private:
  const ValueAxis& axis_;
  double extent_;
  int32_t min_length_;
  int32_t zero_;
};

ValueAxis value_axis(const ValueAxisRequest& request);
// The same with every kept text written and read back, also where the
// proposal's form makes that needless (the tests hold the two alike).
ValueAxis value_axis_checked_in_full(const ValueAxisRequest& request);

// The general axis over [lo, hi] with about `target` intervals, whatever
// a proposal would say (baseline: 0 included).
ValueAxis nice_value_axis(DataRange data, bool baseline, int32_t target, double font_size);

// (v - lo) / (hi - lo) for any finite values, computed in halves so that
// neither difference overflows (ends near +-1.8e308).
inline double scaled_fraction(double v, double lo, double hi) {
  return (v * 0.5 - lo * 0.5) / (hi * 0.5 - lo * 0.5);
}
// hi - lo where that is finite, else the largest finite double (a width
// that stands in for an overflowed span in share computations).
inline double finite_width(double lo, double hi) {
  const double d = hi - lo;
  return std::isfinite(d) || !(std::isfinite(lo) && std::isfinite(hi)) ? d : std::numeric_limits<double>::max();
}

// 1, 2 or 5 times a power of ten: the least such step at or above `raw`
// (1 for a step that is not positive and finite).
double nice_step(double raw);

// The left margin that end-anchored tick texts `gap` px left of the axis
// need so that the widest stays inside the picture, with 2 px to spare.
int32_t axis_margin_for(const ValueAxis& axis, int32_t gap);

// One value in the general form for its magnitude, three significant
// digits and no trailing zeros: 1.23B, -12.5k, 0.05, 2.5e-7 (value labels
// beside the marks of a general axis).
void push_axis_number(std::string& out, double v);

// Whether the two-decimal text reads back as v itself (10.25, 2e9; not
// 3.14159, 1e-6 or 1e18). NaN does not.
inline bool fixed2_round_trips(double v) {
  const double m = std::fabs(v);
  if (!(m < 9e13)) return false;
  // The hundredths count put_fixed2 writes (a truncating conversion, no libm).
  return static_cast<double>(static_cast<int64_t>(m * 100.0 + 0.5)) / 100.0 == m;
}

// Whether two decimals would write a value that is not 0 as "0.00" or
// "-0.00" (|v| below 0.005): no text of a value may read so.
inline bool fixed2_hides(double v) { return v != 0.0 && std::fabs(v) * 100.0 + 0.5 < 1.0; }

// A mark's data value (data-v, data-y): two decimals where they read back
// as the value itself (the bytes the families always wrote), else the
// shortest text that does (3.14159, 1e-6, 1e18), so that cards and page
// scripts see the value itself. NaN and infinities as push_fixed2 writes
// them. The usual two
// decimals inline, the rest out of line.
void push_data_value_other(std::string& out, double v);
inline void push_data_value(std::string& out, double v) {
  if (fixed2_round_trips(v)) text::push_fixed2(out, v);
  else push_data_value_other(out, v);
}
// The same into a buffer with room for kDataValueRoom bytes.
inline constexpr size_t kDataValueRoom = 32;
char* put_data_value_other(char* p, double v);
inline char* put_data_value(char* p, double v) {
  return fixed2_round_trips(v) ? text::put_fixed2(p, v) : put_data_value_other(p, v);
}

// The data value of a mark on a family's own (kept) axis: the two decimals
// it always wrote, except for a value they would write as 0.00 (2e-6 beside
// 10), which is written as push_data_value writes it.
inline void push_kept_data_value(std::string& out, double v) {
  if (fixed2_hides(v)) push_data_value_other(out, v);
  else text::push_fixed2(out, v);
}
inline char* put_kept_data_value(char* p, double v) {
  return fixed2_hides(v) ? put_data_value_other(p, v) : text::put_fixed2(p, v);
}

}  // namespace zq::plot
