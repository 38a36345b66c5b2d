/*
 * Turns two columns of doubles into tightly packed bit codes and back. read_axes has to run first:
 * it rounds each value to a card value, keeps it in 32 bits where it fits, gathers extremes block
 * by block and lets narrowest choose one code per axis from the merged result.
 * append_points_base64 then rewrites those kept cards as codes, and placed works out the drawing
 * position from the same cards, so both need a code and cards from one read. The source values
 * must outlive the AxisValues, which only views them. read_axis_code and unpack_points go the
 * other way, from page numbers and bytes to doubles.
 */
#include "plot/default/canvas_values.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "core/sys/pool_threads.hpp"
#include "core/text/digit_writers.hpp"
#include "html/page_inspection.hpp"
#include "plot/default/canvas_page.hpp"

namespace zq::plot::canvas {

using namespace card_detail;

namespace {

// These codes sit directly above an axis's ordinary codes, in this order; code_of and value both
// depend on it.
constexpr uint64_t kSpecialCodes = 4;  // 0, NaN, +inf, -inf

// What an axis's card values need (kept branch-free: signs and sizes
// vary from one value to the next).
struct AxisStats {
  // The flags pull in opposite directions: one number can set wide, which makes narrowest settle
  // on raw, and one number can clear pad. The extremes start at their far ends, so merging a block
  // without numbers leaves them unchanged.
  bool special = false, wide = false, pad = true;
  size_t numbers = 0, negatives = 0;
  int32_t e_lo = std::numeric_limits<int32_t>::max(), e_hi = std::numeric_limits<int32_t>::min();
  uint64_t m_lo = std::numeric_limits<uint64_t>::max(), m_hi = 0;
  double v_lo = std::numeric_limits<double>::infinity(), v_hi = -std::numeric_limits<double>::infinity();

  void add(double v, const CardValue& c) {
    // Zero, NaN and the infinities have codes of their own, so they must not stretch the extremes
    // that size the ordinary codes.
    if (c.kind != CardValue::Kind::number) {
      special = true;
      return;
    }
    ++numbers;
    negatives += c.negative;
    wide |= c.wide != 0;
    pad &= c.exact || c.exponent <= -2;
    e_lo = std::min(e_lo, c.exponent);
    e_hi = std::max(e_hi, c.exponent);
    m_lo = std::min(m_lo, c.mantissa);
    m_hi = std::max(m_hi, c.mantissa);
    v_lo = std::min(v_lo, v);
    v_hi = std::max(v_hi, v);
  }
  void merge(const AxisStats& o) {
    special = special || o.special;
    wide = wide || o.wide;
    pad = pad && o.pad;
    numbers += o.numbers;
    negatives += o.negatives;
    e_lo = std::min(e_lo, o.e_lo);
    e_hi = std::max(e_hi, o.e_hi);
    m_lo = std::min(m_lo, o.m_lo);
    m_hi = std::max(m_hi, o.m_hi);
    v_lo = std::min(v_lo, o.v_lo);
    v_hi = std::max(v_hi, o.v_hi);
  }
  bool negative() const { return negatives > 0; }
  // With no numbers both tests are false. When both are true, the decimal form needs twice the
  // codes to carry the sign.
  bool positive() const { return negatives < numbers; }
};

// Runs below this many values stay on the calling thread.
constexpr size_t kParallelValues = 1 << 16;
// A multiple of 24: a block of points ends on a whole byte and its bytes
// on a whole Base64 quantum, so that blocks are encoded apart.
constexpr size_t kBlock = 3 << 13;

// Bodies can run at once and in any order, so each may write only what belongs to its own block.
// The last block is cut at n: 70000 values make three blocks, the third being [49152, 70000). With
// n of 0 no body is called.
template <class Body>
void for_blocks(size_t n, Body&& body) {
  const size_t blocks = (n + kBlock - 1) / kBlock;
  if (n < kParallelValues) {
    for (size_t b = 0; b < blocks; ++b) body(b, b * kBlock, std::min(n, (b + 1) * kBlock));
    return;
  }
  run_pooled([&] {
    tbb::parallel_for(tbb::blocked_range<size_t>(0, blocks, 1), [&](const tbb::blocked_range<size_t>& r) {
      for (size_t b = r.begin(); b != r.end(); ++b) body(b, b * kBlock, std::min(n, (b + 1) * kBlock));
    });
  });
}

// ±mantissa·10^(exponent - g) as a whole number below 2^53; false when it is not one.
bool grid_whole(const CardValue& c, int32_t g, int64_t& k) {
  // 12345·10^-2 on a grid of g = -4 has shift 2 and becomes 1234500. An exponent below g would
  // need a fraction and fails. The limit is tested by division, before the product can overflow,
  // and k is left untouched on failure.
  const int32_t shift = c.exponent - g;
  if (shift < 0 || shift > 19) return false;
  const uint64_t p = kWholeTens[static_cast<size_t>(shift)];
  if (c.mantissa > (kTwo53 - 1) / p) return false;
  const auto whole = static_cast<int64_t>(c.mantissa * p);
  k = c.negative ? -whole : whole;
  return true;
}

uint32_t width_of(uint64_t values, bool special) {
  // The width follows from the largest code, not from the count: 10 values with specials reach
  // code 13 and take 4 bits. A single value without specials takes 0 bits, because its only code
  // is 0.
  const uint64_t largest = values == 0 ? (special ? kSpecialCodes - 1 : 0) : values - 1 + (special ? kSpecialCodes : 0);
  return static_cast<uint32_t>(std::bit_width(largest));
}

void push_i64(std::string& out, int64_t v) {
  char text[24];
  out.append(text, std::to_chars(text, text + sizeof text, v).ptr);
}

}  // namespace

uint64_t AxisCode::code_of(const CardValue& c) const {
  switch (c.kind) {
    case CardValue::Kind::zero: return specials;
    case CardValue::Kind::nan: return specials + 1;
    case CardValue::Kind::pos_inf: return specials + 2;
    case CardValue::Kind::neg_inf: return specials + 3;
    case CardValue::Kind::number: break;
  }
  // narrowest picks the grid only when both extremes are whole numbers on it, so k is used
  // directly. With first = -5, a k of 3 gets code 8.
  if (form == Form::grid) {
    int64_t k = 0;
    grid_whole(c, exponent, k);
    return static_cast<uint64_t>(k - first);
  }
  // Exponent is the high digit, mantissa the middle one and sign the lowest. With exponent = -3,
  // first = 10000, mantissas = 90000 and both signs, the card -12345·10^-2 folds to 1·90000 + 2345
  // = 92345, then to 2·92345 + 1 = 184691.
  const uint64_t folded =
      static_cast<uint64_t>(c.exponent - exponent) * mantissas + (c.mantissa - static_cast<uint64_t>(first));
  return signs == 2 ? 2 * folded + (c.negative ? 1 : 0) : folded;
}

uint64_t AxisCode::code(double v) const {
  return form == Form::raw ? std::bit_cast<uint64_t>(v) : code_of(card_value(v, step_exp));
}

double AxisCode::value(uint64_t c) const {
  if (form == Form::raw) return std::bit_cast<double>(c);
  // Specials are caught before the arithmetic below can read them as numbers. The width may leave
  // room for codes past the fourth special; those give NaN.
  if (c >= specials) {
    constexpr double kSpecials[] = {0.0, std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    return c - specials < kSpecialCodes ? kSpecials[c - specials] : std::numeric_limits<double>::quiet_NaN();
  }
  if (form == Form::grid) return decimal_value(static_cast<double>(first + static_cast<int64_t>(c)), exponent);
  bool negative = signs == 1;
  // Unfolds in reverse order, sign first: 184691 is odd, so negative, and halves to 92345; with
  // 90000 mantissas that is remainder 2345 and exponent step 1. With a single sign there is no
  // sign bit to remove.
  if (signs == 2) {
    negative = c % 2 == 1;
    c /= 2;
  }
  const uint64_t m = c % mantissas, e = c / mantissas;
  const double whole = static_cast<double>(static_cast<uint64_t>(first) + m);
  return decimal_value(negative ? -whole : whole, exponent + static_cast<int32_t>(e));
}

namespace {

// A card value in 32 bits where it fits (a number of a mantissa below 2^20
// and an exponent in [-128, 127]), kept between reading an axis and
// packing it; kUnkept stands for any other.
constexpr uint32_t kUnkept = 0x80000000u;
constexpr uint64_t kKeptMantissa = uint64_t{1} << 20;

// Bits 0 to 19 hold the mantissa, 20 to 27 the exponent plus 128 and bit 28 the sign. Bit 31 is
// never set here, so no kept number can equal kUnkept.
uint32_t kept(const CardValue& c) {
  if (c.kind != CardValue::Kind::number || c.mantissa >= kKeptMantissa || c.exponent < -128 || c.exponent > 127)
    return kUnkept;
  return static_cast<uint32_t>(c.mantissa) | static_cast<uint32_t>(c.exponent + 128) << 20 |
         (c.negative ? 1u << 28 : 0u);
}

CardValue unkept(uint32_t k) {
  CardValue c;
  c.kind = CardValue::Kind::number;
  c.mantissa = k & (kKeptMantissa - 1);
  c.exponent = static_cast<int32_t>((k >> 20) & 0xFF) - 128;
  c.negative = (k >> 28) & 1;
  return c;
}

}  // namespace

uint64_t AxisValues::code_of(size_t i, uint32_t card) const {
  if (code.form == AxisCode::Form::raw) return std::bit_cast<uint64_t>(values[i]);
  // An unkept card is worked out again from the double, with the step exponent the axis was read
  // with; another step could give a card that the chosen code does not cover.
  return code.code_of(card == kUnkept ? card_value(values[i], code.step_exp) : unkept(card));
}

uint64_t AxisValues::code_at(size_t i) const { return code_of(i, cards[i]); }

// Gets the same operands as encoding and decoding would, without the detour: the grid's first is
// subtracted and added back in that round trip, so k alone is enough. Specials do take the round
// trip. The axis must already have its code.
double AxisValues::placed(size_t i) const {
  if (code.form == AxisCode::Form::raw) return values[i];
  const CardValue c = cards[i] == kUnkept ? card_value(values[i], code.step_exp) : unkept(cards[i]);
  if (c.kind != CardValue::Kind::number) return code.value(code.code_of(c));
  // The operands of the page's own sum: the grid's whole number, or the
  // decimal's mantissa and exponent.
  if (code.form == AxisCode::Form::grid) {
    int64_t k = 0;
    grid_whole(c, code.exponent, k);
    return decimal_value(static_cast<double>(k), code.exponent);
  }
  const double whole = static_cast<double>(c.mantissa);
  return decimal_value(c.negative ? -whole : whole, c.exponent);
}

namespace {

// Values [begin, end) of an axis: their card values kept in `cards`, and
// what they need. Two at a time where both are plain (five digits, no step,
// not a whole number of their unit, not a tie), the rest one at a time.
AxisStats read_block(const double* values, uint32_t* cards, size_t begin, size_t end, int32_t step_exp) {
  AxisStats s;
  // Plain values cover the exponents up to this one (the step's, and 0 below
  // a million, where the card keeps the units).
  const int32_t plain_top = step_exp == kNoStep ? std::numeric_limits<int32_t>::max() : step_exp;
  const __m128d sign = _mm_set1_pd(-0.0), lowest = _mm_set1_pd(kLowest * (1 + 0x1p-50)),
                highest = _mm_set1_pd(kDecade * (1 - 0x1p-50)), decade = _mm_set1_pd(kDecade),
                tenth = _mm_set1_pd(0.1), one = _mm_set1_pd(1.0), two52 = _mm_set1_pd(0x1p52),
                epsilon = _mm_set1_pd(0x1p-50), half = _mm_set1_pd(0.5);
  const __m128i low52 = _mm_set1_epi64x((int64_t{1} << 52) - 1);
  __m128d v_lo = _mm_set1_pd(s.v_lo), v_hi = _mm_set1_pd(s.v_hi);
  // Kept apart from s.e_hi because pad treats the two paths differently: a card from card_value
  // may be exact at a coarse exponent, while a plain one counts as inexact.
  int32_t plain_e_hi = std::numeric_limits<int32_t>::min();
  size_t plain = 0;
  auto one_at_a_time = [&](size_t i) {
    const CardValue c = card_value(values[i], step_exp);
    s.add(values[i], c);
    cards[i] = kept(c);
  };
  size_t i = begin;
  for (; i + 2 <= end; i += 2) {
    const __m128d v = _mm_loadu_pd(values + i), a = _mm_andnot_pd(sign, v);
    const __m128i biased = _mm_srli_epi64(_mm_castpd_si128(a), 52);
    // With the sign bit cleared, the shift leaves just the biased exponent, 0 to 2047, as the
    // table index.
    const BinaryScale& s0 = kBinaryScales[static_cast<size_t>(_mm_cvtsi128_si64(biased))];
    const BinaryScale& s1 = kBinaryScales[static_cast<size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(biased, biased)))];
    const __m128d q0 = _mm_mul_pd(a, _mm_set_pd(s1.factor, s0.factor));
    // One power of ten per binary exponent can land a decade too high. Those lanes are scaled by a
    // tenth, and the same mask later adds one to their decimal exponent.
    const __m128d up = _mm_cmpge_pd(q0, decade);
    const __m128d q = _mm_mul_pd(q0, _mm_or_pd(_mm_and_pd(up, tenth), _mm_andnot_pd(up, one)));
    // A double near 2^52 has no fraction bits, so the sum rounds q and leaves the whole number in
    // its low 52 bits. For q = 12345.3 that is 12345, with off about 0.3.
    const __m128d shifted = _mm_add_pd(q, two52), off = _mm_andnot_pd(sign, _mm_sub_pd(q, _mm_sub_pd(shifted, two52)));
    const __m128d margin = _mm_mul_pd(q, epsilon);
    const __m128d in_range = _mm_and_pd(_mm_cmpgt_pd(q, lowest), _mm_cmplt_pd(q, highest));
    // The scaling itself rounds, so a q this close to a whole number or to a half could truly be
    // on either side of it. Only card_value may decide exactness and ties.
    const __m128d doubtful = _mm_or_pd(_mm_cmple_pd(off, margin), _mm_cmple_pd(_mm_andnot_pd(sign, _mm_sub_pd(off, half)), margin));
    const int ups = _mm_movemask_pd(up);
    const int32_t e0 = s0.below - (kCardDigits - 1) + (ups & 1), e1 = s1.below - (kCardDigits - 1) + (ups >> 1);
    // Exponent 1 is a leading 5: the units rule takes it the full way.
    const bool plain_exponents = std::max(e0, e1) <= std::min(plain_top, 127) && std::min(e0, e1) >= -128 && e0 != 1 &&
                                 e1 != 1;
    // One unusual value sends its partner the slow way too. Zero, NaN and the infinities end up
    // here because they fail the range comparisons.
    if (_mm_movemask_pd(in_range) != 3 || _mm_movemask_pd(doubtful) != 0 || !plain_exponents) {
      one_at_a_time(i);
      one_at_a_time(i + 1);
      continue;
    }
    const __m128i m = _mm_and_si128(_mm_castpd_si128(shifted), low52);
    const auto m0 = static_cast<uint32_t>(_mm_cvtsi128_si32(m)), m1 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(m, m)));
    const int negatives = _mm_movemask_pd(v);
    // Same layout as kept(); the exponent bounds tested above make the 8-bit field sufficient.
    cards[i] = m0 | static_cast<uint32_t>(e0 + 128) << 20 | static_cast<uint32_t>(negatives & 1) << 28;
    cards[i + 1] = m1 | static_cast<uint32_t>(e1 + 128) << 20 | static_cast<uint32_t>(negatives >> 1) << 28;
    s.negatives += static_cast<size_t>((negatives & 1) + (negatives >> 1));
    s.e_lo = std::min(s.e_lo, std::min(e0, e1));
    plain_e_hi = std::max(plain_e_hi, std::max(e0, e1));
    s.m_lo = std::min<uint64_t>(s.m_lo, std::min(m0, m1));
    s.m_hi = std::max<uint64_t>(s.m_hi, std::max(m0, m1));
    v_lo = _mm_min_pd(v_lo, v);
    v_hi = _mm_max_pd(v_hi, v);
    plain += 2;
  }
  for (; i < end; ++i) one_at_a_time(i);
  // The plain values: numbers of their unit, exact only by chance (never
  // whole in it), known to the hundredth where their unit is.
  s.numbers += plain;
  s.e_hi = std::max(s.e_hi, plain_e_hi);
  // The largest plain exponent stands for all of them: if it is at most -2, so is every other.
  // Without plain values it is still the integer minimum and must not be consulted.
  if (plain) s.pad = s.pad && plain_e_hi <= -2;
  double lo[2], hi[2];
  _mm_storeu_pd(lo, v_lo);
  _mm_storeu_pd(hi, v_hi);
  s.v_lo = std::min({s.v_lo, lo[0], lo[1]});
  s.v_hi = std::max({s.v_hi, hi[0], hi[1]});
  return s;
}

}  // namespace

namespace {

// The narrowest form for an axis of these needs.
AxisCode narrowest(const AxisStats& s, int32_t step_exp) {
  AxisCode a;
  a.step_exp = step_exp;
  a.pad = s.pad;
  // Without numbers, specials stays 0 and the four special codes start at 0: two bits when any
  // occur, none for an empty axis.
  if (s.numbers == 0) {
    a.form = AxisCode::Form::grid;
    a.width = width_of(0, s.special);
    return a;
  }
  // Leaves room for the specials, so every code stays below 2^53 and a double can hold it exactly.
  constexpr uint64_t kMostCodes = kTwo53 - kSpecialCodes;
  a.form = AxisCode::Form::raw;
  a.width = 64;
  if (s.wide) {
    a.pad = true;
    return a;
  }
  // The decimal form: every exponent and mantissa between the extremes.
  const unsigned __int128 decimal_codes = static_cast<unsigned __int128>(s.e_hi - s.e_lo + 1) * (s.m_hi - s.m_lo + 1) *
                                          (s.negative() && s.positive() ? 2 : 1);
  // The product is formed in 128 bits because the mantissa range times the exponents may pass 64.
  // Three exponents, 90000 mantissas and both signs make 540000 codes; with specials the largest
  // is 540003, so 20 bits.
  if (decimal_codes <= kMostCodes) {
    a.form = AxisCode::Form::decimal;
    a.first = static_cast<int64_t>(s.m_lo);
    a.mantissas = s.m_hi - s.m_lo + 1;
    a.exponent = s.e_lo;
    a.signs = s.negative() && s.positive() ? 2 : s.negative() ? 1 : 0;
    a.specials = static_cast<uint64_t>(decimal_codes);
    a.width = width_of(a.specials, s.special);
  }
  // The grid of the finest unit, where it is no wider: the card values are
  // monotone in the values, so the extremes bound every whole number.
  int64_t k_lo = 0, k_hi = 0;
  // The unit is the smallest exponent, so no card falls between grid steps. Both whole numbers are
  // below 2^53 in size, so their difference cannot overflow.
  if (grid_whole(card_value(s.v_lo, a.step_exp), s.e_lo, k_lo) &&
      grid_whole(card_value(s.v_hi, a.step_exp), s.e_lo, k_hi) && static_cast<uint64_t>(k_hi - k_lo) < kMostCodes) {
    const uint64_t codes = static_cast<uint64_t>(k_hi - k_lo) + 1;
    const uint32_t w = width_of(codes, s.special);
    // A tie goes to the grid. Mantissas 1 to 5 of one exponent in both signs need 10 decimal
    // codes, the grid from -5 to 5 needs 11, and both take 4 bits.
    if (a.form == AxisCode::Form::raw || w <= a.width) {
      a.form = AxisCode::Form::grid;
      a.first = k_lo;
      a.exponent = s.e_lo;
      a.mantissas = 0;
      a.signs = 0;
      a.specials = codes;
      a.width = w;
    }
  }
  if (a.form == AxisCode::Form::raw) a.pad = true;
  return a;
}

}  // namespace

std::array<AxisValues, 2> read_axes(std::span<const double> x, double span_x, std::span<const double> y,
                                    double span_y) {
  std::array<AxisValues, 2> read;
  const std::span<const double> values[2] = {x, y};
  const int32_t steps[2] = {step_exponent(span_x), step_exponent(span_y)};
  size_t blocks[2];
  for (int k = 0; k < 2; ++k) {
    read[k].values = values[k];
    read[k].cards.reset(new uint32_t[values[k].size()]);
    blocks[k] = (values[k].size() + kBlock - 1) / kBlock;
  }
  // Both axes' blocks in one region of the pool.
  std::vector<AxisStats> parts(blocks[0] + blocks[1]);
  // Blocks are numbered across both axes, so the range for_blocks offers is ignored and rebuilt
  // per axis. With 30000 values each, blocks 0 and 1 are x, and block 3 is y's [24576, 30000).
  for_blocks(parts.size() * kBlock, [&](size_t b, size_t, size_t) {
    const int k = b < blocks[0] ? 0 : 1;
    const size_t begin = (b - (k ? blocks[0] : 0)) * kBlock, end = std::min(values[k].size(), begin + kBlock);
    parts[b] = read_block(values[k].data(), read[k].cards.get(), begin, end, steps[k]);
  });
  for (int k = 0; k < 2; ++k) {
    AxisStats s;
    // Merged only after all blocks have finished; every field is a sum, an extreme or a flag, so
    // the split into blocks does not affect the code chosen.
    for (size_t b = k ? blocks[0] : 0; b < (k ? parts.size() : blocks[0]); ++b) s.merge(parts[b]);
    read[k].code = narrowest(s, steps[k]);
  }
  return read;
}

AxisValues read_axis(std::span<const double> values, double span) {
  return std::move(read_axes(values, span, {}, 1.0)[0]);
}

// The count of numbers depends on the form, and read_axis_code checks it: 2 for raw, 6 for grid
// and 8 for decimal, where mantissas comes before the exponent and signs after it. step_exp is not
// written.
void write_axis_code(std::string& out, const AxisCode& a) {
  out.push_back('[');
  text::push_u64(out, static_cast<uint64_t>(a.form));
  out.push_back(',');
  text::push_u64(out, a.width);
  if (a.form != AxisCode::Form::raw) {
    out.push_back(',');
    text::push_u64(out, a.specials);
    out.append(a.pad ? ",1," : ",0,");
    push_i64(out, a.first);
    if (a.form == AxisCode::Form::decimal) {
      out.push_back(',');
      text::push_u64(out, a.mantissas);
    }
    out.push_back(',');
    push_i64(out, a.exponent);
    if (a.form == AxisCode::Form::decimal) {
      out.push_back(',');
      text::push_u64(out, a.signs);
    }
  }
  out.push_back(']');
}

bool read_axis_code(std::span<const double> v, AxisCode& a) {
  // NaN fails the first comparison, so every number accepted here converts to an integer without
  // loss.
  auto whole = [](double d, double lo, double hi) { return d == std::floor(d) && d >= lo && d <= hi; };
  constexpr double kMost = 9007199254740992.0;
  if (v.size() < 2 || !whole(v[0], 0, 2) || !whole(v[1], 0, 64)) return false;
  // From here on the caller's code is overwritten, so it means something only when the result is
  // true. step_exp stays at its default, which decoding with value does not use.
  a = AxisCode{};
  a.form = static_cast<AxisCode::Form>(static_cast<int>(v[0]));
  a.width = static_cast<uint32_t>(v[1]);
  if (a.form == AxisCode::Form::raw) return a.width == 64;
  const size_t size = a.form == AxisCode::Form::grid ? 6 : 8;
  if (v.size() != size || a.width > 53 || !whole(v[2], 0, kMost) || !whole(v[3], 0, 1) || !whole(v[4], -kMost, kMost))
    return false;
  a.specials = static_cast<uint64_t>(v[2]);
  a.pad = v[3] == 1;
  a.first = static_cast<int64_t>(v[4]);
  if (a.form == AxisCode::Form::grid) {
    if (!whole(v[5], -400, 400)) return false;
    a.exponent = static_cast<int32_t>(v[5]);
    return true;
  }
  // value divides by mantissas, so 0 is refused, and it reads first as unsigned in this form, so a
  // negative one is refused too.
  if (!whole(v[5], 1, kMost) || !whole(v[6], -400, 400) || !whole(v[7], 0, 2) || a.first < 0) return false;
  a.mantissas = static_cast<uint64_t>(v[5]);
  a.exponent = static_cast<int32_t>(v[6]);
  a.signs = static_cast<uint8_t>(v[7]);
  return true;
}

namespace {

// Codes appended least significant bit first.
// Codes appended least significant bit first, eight bytes at a time.
class BitWriter {
 public:
  explicit BitWriter(char* at) : at_(at) {}
  void put(uint64_t code, uint32_t width) {
    // code must have no bits above width, or they would run into the next code. count_ stays below
    // 64, which keeps this shift defined.
    pending_ |= code << count_;
    if (count_ + width < 64) {
      count_ += width;
      return;
    }
    store(pending_, 8);
    // Keeps the bits that did not fit into the stored word. With an empty word nothing is left
    // over, and the shift by 64 that the formula would give is undefined, hence the test.
    pending_ = count_ ? code >> (64 - count_) : 0;
    count_ = count_ + width - 64;
  }
  // The last bits, in as many bytes as they take.
  void flush() { store(pending_, (count_ + 7) / 8); }

 private:
  void store(uint64_t bits, uint32_t bytes) {
    unsigned char word[8];
    for (uint32_t b = 0; b < 8; ++b) word[b] = static_cast<unsigned char>(bits >> (8 * b));
    std::memcpy(at_, word, bytes);
    at_ += bytes;
  }
  char* at_;
  uint64_t pending_ = 0;
  uint32_t count_ = 0;
};

// The code of a kept card value in a few integer operations.
struct KeptCoder {
  explicit KeptCoder(const AxisCode& a) : axis(a) {
    if (a.form == AxisCode::Form::decimal) {
      sign_factor = a.signs == 2 ? 2 : 1;
      // Gathers every constant part of the folded code, including the 128 in the kept exponent.
      // For exponent = -3, first = 10000, mantissas = 90000 and both signs it is (125·90000 +
      // 10000)·2 = 22520000; the card -12345·10^-2 then gives 22704690 + 1 - 22520000 = 184691, as
      // code_of does. Unsigned wrap-around cancels out.
      offset = (static_cast<uint64_t>(a.exponent + 128) * a.mantissas + static_cast<uint64_t>(a.first)) * sign_factor;
    }
  }
  uint64_t code(const AxisValues& values, size_t i, uint32_t card) const {
    if (card == kUnkept || axis.form == AxisCode::Form::raw) return values.code_of(i, card);
    const uint64_t m = card & (kKeptMantissa - 1), e = (card >> 20) & 0xFF, negative = (card >> 28) & 1;
    if (axis.form == AxisCode::Form::decimal)
      return (e * axis.mantissas + m) * sign_factor + negative * (sign_factor - 1) - offset;
    const auto whole = static_cast<int64_t>(m * kWholeTens[e - static_cast<uint64_t>(axis.exponent + 128)]);
    return static_cast<uint64_t>((negative ? -whole : whole) - axis.first);
  }
  AxisCode axis;
  uint64_t sign_factor = 1, offset = 0;
};

class BitReader {
 public:
  BitReader(std::string_view bytes) : bytes_(bytes) {}
  uint64_t get(uint32_t width) {
    if (width > 32) {
      // The low half is read in a statement of its own because each call moves the position;
      // within one expression the order would be open.
      const uint64_t low = get(32);
      return low | get(width - 32) << 32;
    }
    uint64_t v = 0;
    for (uint32_t got = 0; got < width;) {
      const size_t byte = static_cast<size_t>(at_ >> 3);
      const uint32_t shift = static_cast<uint32_t>(at_ & 7), take = std::min(8 - shift, width - got);
      // Bits past the end read as zero, so short input yields values instead of an access outside
      // the view.
      const uint64_t bits = byte < bytes_.size() ? static_cast<unsigned char>(bytes_[byte]) : 0;
      v |= ((bits >> shift) & ((1u << take) - 1)) << got;
      got += take;
      at_ += take;
    }
    return v;
  }

 private:
  std::string_view bytes_;
  uint64_t at_ = 0;
};

}  // namespace

size_t points_base64_size(const AxisValues& x, const AxisValues& y, size_t count) {
  return (count * (uint64_t{x.code.width} + y.code.width) + 7) / 8 * 4 / 3 + 4;
}

void append_points_base64(std::string& text, const AxisValues& x, const AxisValues& y, std::span<const uint32_t> order,
                          size_t n) {
  const size_t count = order.empty() ? n : order.size();
  const AxisCode &ax = x.code, &ay = y.code;
  const uint64_t per_point = uint64_t{ax.width} + ay.width;
  const size_t bytes = (count * per_point + 7) / 8, start = text.size();
  // The text gets its final size before the blocks start, so out stays valid and each block writes
  // straight to its own place.
  text.resize(start + (bytes + 2) / 3 * 4);
  char* const out = text.data() + start;
  for_blocks(count, [&](size_t, size_t begin, size_t end) {
    // Local coders: the writes below cannot alias them.
    const KeptCoder cx(x.code), cy(y.code);
    const uint32_t wx = x.code.width, wy = y.code.width;
    const uint32_t *x_cards = x.cards.get(), *y_cards = y.cards.get();
    // One buffer per thread for all its blocks (a fresh one each time would
    // be mapped and faulted in again); every byte is written before it is read.
    thread_local std::vector<char> buffer;
    buffer.resize(std::max(buffer.size(), (end - begin) * per_point / 8 + 16));
    char* const packed = buffer.data();
    BitWriter w(packed);
    for (size_t j = begin; j < end; ++j) {
      const size_t i = order.empty() ? j : order[j];
      w.put(cx.code(x, i, x_cards[i]), wx);
      w.put(cy.code(y, i, y_cards[i]), wy);
    }
    w.flush();
    const size_t first = begin * per_point / 8;
    // Every block but the last ends on a whole byte. The last may end inside one, so a byte is
    // added and then capped by the total when the bits happened to fill it.
    const size_t used = std::min(bytes, end * per_point / 8 + (end == count ? 1 : 0)) - first;
    // first is a multiple of 3, so it maps to a whole quantum: at 32 bits per point the second
    // block starts at byte 98304 and character 131072.
    charts::write_base64(out + first / 3 * 4, std::string_view(packed, used));
  });
}

std::vector<double> unpack_points(const AxisCode& ax, const AxisCode& ay, std::string_view packed, size_t count) {
  std::vector<double> out;
  out.reserve(2 * count);
  BitReader r(packed);
  for (size_t j = 0; j < count; ++j) {
    // Each read advances the shared position, so x must be taken before y, as they were packed.
    out.push_back(ax.value(r.get(ax.width)));
    out.push_back(ay.value(r.get(ay.width)));
  }
  return out;
}

Placement::Placement(double min_x, double range_x, double min_y, double range_y, int32_t plot_w, int32_t plot_h)
    : min_x(min_x), min_y(min_y), scale_x(plot_w / range_x), scale_y(plot_h / range_y), plot_w(plot_w), plot_h(plot_h) {}

int16_t Placement::px(double x) const { return quantise((x - min_x) * scale_x, plot_w); }
int16_t Placement::py(double y) const { return quantise(plot_h - (y - min_y) * scale_y, plot_h); }

}  // namespace zq::plot::canvas
