/*
 * Feeds each item to one running hasher and returns the object for chaining, so the order of calls
 * is part of the fingerprint. Arrays enter as a shape or count, a type tag and a bulk_digest value
 * rather than as raw bytes.
 */
#include "ml/cache/fingerprint.hpp"

#include "ml/cache/bulk_digest.hpp"

#include <bit>

#include "core/text/number_text.hpp"

namespace zq::ml::cache {

namespace {

// Shifting gives the same byte order on every machine. The buffer limits bytes to 8.
void put_le(SipHasher13& h, uint64_t v, int bytes) {
  unsigned char b[8];
  for (int i = 0; i < bytes; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
  h.write(b, static_cast<size_t>(bytes));
}

}  // namespace

Fingerprint& Fingerprint::text(std::string_view s) {
  hasher_.write(s);
  // 0xFF never occurs in UTF-8, so "ab" then "c" cannot collide with "a" then "bc".
  const unsigned char end = 0xFF;
  hasher_.write(&end, 1);
  return *this;
}

Fingerprint& Fingerprint::integer(uint64_t v) {
  put_le(hasher_, v, 8);
  return *this;
}

Fingerprint& Fingerprint::real(double v) {
  // Bits are compared, not values: 0.0 and -0.0 give different fingerprints.
  put_le(hasher_, std::bit_cast<uint64_t>(v), 8);
  return *this;
}

Fingerprint& Fingerprint::flag(bool v) {
  const unsigned char b = v ? 1 : 0;
  hasher_.write(&b, 1);
  return *this;
}

Fingerprint& Fingerprint::matrix(std::span<const double> values, uint64_t rows, uint64_t columns) {
  integer(rows);
  integer(columns);
  text("f64");
  return integer(bulk_digest(values.data(), values.size_bytes()));
}

Fingerprint& Fingerprint::labels(std::span<const int32_t> labels) {
  integer(labels.size());
  text("i32");
  return integer(bulk_digest(labels.data(), labels.size_bytes()));
}

Fingerprint& Fingerprint::targets(std::span<const double> targets) {
  integer(targets.size());
  text("f64");
  return integer(bulk_digest(targets.data(), targets.size_bytes()));
}

std::string param_real(double v) { return text::plain_decimal(v); }

}  // namespace zq::ml::cache
