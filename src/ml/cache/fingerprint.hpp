// Fit fingerprints: a 64-bit SipHash-1-3 (all-zero key) over a fit's name,
// its settings and every value of its data. Equal fits on equal data give
// equal fingerprints in every process, and data that differ in any value
// give another; the value keys the fit's task in the task store (see
// fit_guard.hpp), so stored work is reused only for the very same input.
//
// Items and their bytes:
//   text     UTF-8 bytes, then 0xFF
//   integer  u64, 8 bytes little-endian
//   real     the f64 bit pattern, 8 bytes little-endian
//   flag     one byte, 1 or 0
//   matrix   rows, columns (integers), the text "f64", then the bulk digest
//            (bulk_digest.hpp) of the row-major values' bytes (integer)
//   labels   count (integer), the text "i32", the digest of the labels
//   targets  count (integer), the text "f64", the digest of the targets
// The digest reads the data once, in parallel for large arrays: a fit hashes
// its data once, never per fold or per iteration.
//
// Usage in a fit:
//   Fingerprint fp("PyRidge.fit");
//   fp.text("Ridge(alpha=" + param_real(alpha) + ")");
//   fp.matrix(x, rows, cols);
//   fp.targets(y);
//   uint64_t key = fp.finish();
// A search also writes its parameter grid (as text) and its labels or
// targets, so two searches that differ only there never share a task.
#pragma once
#include "ml/cache/siphash.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zq::ml::cache {

class Fingerprint {
 public:
  explicit Fingerprint(std::string_view name) { text(name); }

  Fingerprint& text(std::string_view s);
  Fingerprint& integer(uint64_t v);
  Fingerprint& real(double v);
  Fingerprint& flag(bool v);
  Fingerprint& matrix(std::span<const double> values, uint64_t rows, uint64_t columns);
  Fingerprint& labels(std::span<const int32_t> labels);
  Fingerprint& targets(std::span<const double> targets);

  uint64_t finish() const { return hasher_.finish(); }

 private:
  SipHasher13 hasher_;
};

// A real written inside a parameter text: the shortest decimal that reads
// back as the same value, no exponent, no fraction for whole values
// ("1", "0.0001"), "NaN", "inf", "-inf".
std::string param_real(double v);

}  // namespace zq::ml::cache
