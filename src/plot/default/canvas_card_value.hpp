// The value a canvas point page's card prints: each coordinate to five
// significant digits (and at least its units below a million), or finer
// where the axis is narrow beside its values (down to a ten-thousandth of
// its span, as 1,000,000,000.0005 on an axis a few thousandths wide), never
// beyond the 17 digits a double holds. card_value gives that decimal
// ±M·10^E: the fast path in a few floating-point operations, the rare
// values near a rounding half, or that may be the double of their decimal,
// through an exact decimal conversion (card_value_exact), whose answer the
// fast path always gives.
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace zq::plot::canvas {

// Significant digits of a card's value.
inline constexpr int kCardDigits = 5;

// A value at the digits its card shows.
struct CardValue {
  enum class Kind : uint32_t { number, zero, nan, pos_inf, neg_inf };
  uint64_t mantissa = 0;
  int32_t exponent = 0;  // value = ±mantissa·10^exponent
  // Bit-fields of one word: the value goes back in two registers, never
  // through memory.
  Kind kind : 3 = Kind::zero;
  uint32_t negative : 1 = 0;
  uint32_t exact : 1 = 0;  // the decimal's nearest double is the value itself
  uint32_t wide : 1 = 0;   // the digits need a mantissa of 2^53 or more
};
static_assert(sizeof(CardValue) == 16, "returned in two registers");

// The power of ten of an axis's finest card step (its span / 10^4, rounded
// down to a power of ten); kNoStep for a span that is not a positive finite
// number.
inline constexpr int32_t kNoStep = -100000;
int32_t step_exponent(double span);

// The card's decimal of `v` through exact decimal conversion only (the
// reference of card_value).
CardValue card_value_exact(double v, int32_t step_exp);

// K·10^E as a double, with the same operations as the page script.
double decimal_value(double whole, int32_t exponent);

namespace card_detail {

inline constexpr uint64_t kTwo53 = uint64_t{1} << 53;
inline constexpr int kLargestPower = 308;
// kTens[k] = 10^k as the nearest double, k in [-308, 308].
extern const double* const kTens;
// 10^k as a whole number, for k in [0, 19].
inline constexpr std::array<uint64_t, 20> kWholeTens = [] {
  std::array<uint64_t, 20> t{};
  uint64_t p = 1;
  for (size_t k = 0; k < t.size(); ++k, p *= 10) t[k] = p;
  return t;
}();
// The mantissas of a card's five digits lie in [kLowest, kDecade).
inline constexpr double kLowest = static_cast<double>(kWholeTens[kCardDigits - 1]);
inline constexpr double kDecade = static_cast<double>(kWholeTens[kCardDigits]);
inline constexpr double kTenths[2] = {1.0, 0.1};

// For each biased binary exponent b (values in [2^(b-1023), 2^(b-1022))):
// the power of ten at or just below the binade's start, and the factor
// 10^(4 - that power), which brings the binade's values to [10^4, 2·10^5)
// (0 for zeros, subnormals and non-finite values).
struct BinaryScale {
  double factor;
  int32_t below;
};
extern const std::array<BinaryScale, 2048> kBinaryScales;

// a·10^k in one multiplication (two beyond the table), within a unit or
// two in the last place.
inline double times_ten_to(double a, int32_t k) {
  if (k > kLargestPower) return a * kTens[kLargestPower] * kTens[std::min(k - kLargestPower, kLargestPower)];
  if (k < -kLargestPower) return a * kTens[-300] * kTens[std::max(k + 300, -kLargestPower)];
  return a * kTens[k];
}

// The card's unit: five significant digits, the units at least below a
// million (the card writes those numbers out, and 101,100 would claim units
// it has not), or the axis's step where that is finer, but never finer than
// the 17 digits a double holds (an axis whose values are all one has a span
// of nothing beside them).
inline int32_t unit_exponent(int32_t leading, int32_t step_exp) {
  int32_t digits = leading - (kCardDigits - 1);
  if (leading < 6) digits = std::min(digits, 0);
  return step_exp != kNoStep && step_exp < digits ? std::max(step_exp, leading - 16) : digits;
}

inline uint64_t strip_zeros(uint64_t m, int32_t& e) {
  while (m != 0 && m % 10 == 0) {
    m /= 10;
    ++e;
  }
  return m;
}

// The number from its digits at the unit 10^e (m, when it fits in 64 bits)
// and the same without trailing zeros (mn·10^en, when it fits): an exact
// value in its shortest form, any other at its unit.
CardValue settled(bool negative, double a, uint64_t mn, int32_t en, bool mn_fits, uint64_t m, int32_t e, bool m_fits);

}  // namespace card_detail

// The card's decimal of `v`: five significant digits (the units at least
// below a million) or the step, whichever is finer. An exact value is given
// with its trailing zeros folded into the exponent (3499 as 3499·10^0, not
// 34990·10^-1). Inline: whole axes are read through it.
[[gnu::always_inline]] inline CardValue card_value(double v, int32_t step_exp) {
  using namespace card_detail;
  const uint64_t bits = std::bit_cast<uint64_t>(v), magnitude = bits & ~(uint64_t{1} << 63);
  const auto biased = static_cast<int32_t>(magnitude >> 52);
  // Zero, subnormal and non-finite values, rare, the exact way.
  if (biased == 0 || biased == 0x7FF) return card_value_exact(v, step_exp);
  const bool negative = bits >> 63;
  const double a = std::bit_cast<double>(magnitude);
  // One scale per binary exponent brings a to [10^4, 2·10^5); a tenth of it
  // where it passed 10^5, without a branch (the digits' count varies).
  const BinaryScale& scale = kBinaryScales[static_cast<size_t>(biased)];
  const double q0 = a * scale.factor;
  const int up = q0 >= kDecade ? 1 : 0;
  double q = q0 * kTenths[up];
  int32_t e = scale.below - (kCardDigits - 1) + up;
  // Clear of the decade's ends, the leading digit's power is sure.
  if (!(q > kLowest * (1 + 0x1p-50) && q < kDecade * (1 - 0x1p-50))) return card_value_exact(v, step_exp);
  if (const int32_t unit = unit_exponent(e + kCardDigits - 1, step_exp); unit != e) q = times_ten_to(a, -(e = unit));
  if (!(q < 0x1p51)) return card_value_exact(v, step_exp);
  // q is within a few units in its last place of a / 10^e: near a half the
  // rounding is decided exactly; and only a value that close to a whole
  // number can be the double of its decimal. Adding 2^52 rounds q to a
  // whole number (ties to even) held in the sum's low bits.
  const double shifted = q + 0x1p52, off = q - (shifted - 0x1p52), margin = q * 0x1p-50;
  if (std::fabs(std::fabs(off) - 0.5) <= margin) return card_value_exact(v, step_exp);
  const uint64_t m = std::bit_cast<uint64_t>(shifted) & ((uint64_t{1} << 52) - 1);
  if (std::fabs(off) <= margin) {
    int32_t en = e;
    const uint64_t mn = strip_zeros(m, en);
    return settled(negative, a, mn, en, true, m, e, true);
  }
  CardValue c;
  c.kind = CardValue::Kind::number;
  c.negative = negative;
  c.mantissa = m;
  c.exponent = e;
  return c;
}

}  // namespace zq::plot::canvas
