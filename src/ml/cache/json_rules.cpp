/*
 * Typed reads that check the next JSON type before consuming it and throw json::Error on a
 * mismatch, plus the narrowing and printing of 32-bit floats.
 */
#include "ml/cache/json_rules.hpp"

#include "core/text/json/writer.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace zq::ml::cache::json_rules {

uint64_t read_exact_u64(json::Reader& r) {
  if (r.peek() != json::Type::Number) throw json::Error("expected an unsigned integer");
  const json::Number n = r.read_number();
  if (n.kind != json::Number::Kind::UInt) throw json::Error("expected an unsigned integer");
  // Taken from the integer member, not through a double, which would lose digits above 2^53.
  return n.u;
}

double read_number(json::Reader& r) {
  if (r.peek() != json::Type::Number) throw json::Error("expected a number");
  return r.read_number().as_double();
}

std::string read_text(json::Reader& r) {
  if (r.peek() != json::Type::String) throw json::Error("expected a string");
  return r.read_string();
}

std::vector<double> read_float_list(json::Reader& r) {
  if (r.peek() != json::Type::Array) throw json::Error("expected an array of numbers");
  std::vector<double> out;
  r.begin_array();
  while (r.next_element()) {
    if (r.peek_null()) {
      r.read_null();
      // A null still fills its slot, so later elements keep their positions.
      out.push_back(std::numeric_limits<double>::quiet_NaN());
    } else {
      out.push_back(read_number(r));
    }
  }
  return out;
}

float to_f32(double v) {
  // Halfway between the largest float and the next power of two rounds up.
  constexpr double kLimit = 340282356779733661637539395458142568448.0;  // 2^128 - 2^103
  if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
  // The limits are tested before the cast because converting a double outside the float range is
  // undefined; 1e39 becomes infinity here.
  if (v >= kLimit) return std::numeric_limits<float>::infinity();
  if (v <= -kLimit) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

void append_f32(std::string& out, float v) {
  if (!std::isfinite(v)) {
    json::append_number(out, static_cast<double>(v));
    return;
  }
  // The float's shortest digits, read as a double, print back as the same
  // digits in the shared JSON number form.
  char buf[64];
  // Widening 0.1f directly would print 0.10000000149011612; going through its shortest text gives
  // 0.1. to_chars writes no terminator, and strtod needs one.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  *res.ptr = '\0';
  json::append_number(out, std::strtod(buf, nullptr));
}

}  // namespace zq::ml::cache::json_rules
