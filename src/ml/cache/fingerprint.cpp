#include "ml/cache/fingerprint.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/text/number_text.hpp"

namespace zq::ml::cache {

namespace {

void put_le(SipHasher13& h, uint64_t v, int bytes) {
  unsigned char b[8];
  for (int i = 0; i < bytes; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
  h.write(b, static_cast<size_t>(bytes));
}

}  // namespace

Fingerprint& Fingerprint::text(std::string_view s) {
  hasher_.write(s);
  const unsigned char end = 0xFF;
  hasher_.write(&end, 1);
  return *this;
}

Fingerprint& Fingerprint::integer(uint64_t v) {
  put_le(hasher_, v, 8);
  return *this;
}

Fingerprint& Fingerprint::real(double v) {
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
  // The sample never reads past the values actually given.
  const size_t n = values.size();
  const size_t k = std::min<size_t>(4, n);
  for (size_t i = 0; i < k; ++i) real(values[i]);
  for (size_t i = n - k; i < n; ++i) real(values[i]);
  return *this;
}

Fingerprint& Fingerprint::labels(std::span<const int32_t> labels) {
  const size_t n = labels.size();
  integer(n);
  const size_t k = std::min<size_t>(4, n);
  for (size_t i = 0; i < k; ++i) put_le(hasher_, static_cast<uint32_t>(labels[i]), 4);
  for (size_t i = n - k; i < n; ++i) put_le(hasher_, static_cast<uint32_t>(labels[i]), 4);
  return *this;
}

Fingerprint& Fingerprint::targets(std::span<const double> targets) {
  const size_t n = targets.size();
  integer(n);
  const size_t k = std::min<size_t>(4, n);
  for (size_t i = 0; i < k; ++i) real(targets[i]);
  for (size_t i = n - k; i < n; ++i) real(targets[i]);
  return *this;
}

std::string param_real(double v) { return text::plain_decimal(v); }

}  // namespace zq::ml::cache
