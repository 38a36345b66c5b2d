/*
 * Reads JSON by pull: the caller asks for the next value and the shared cursor pos_ moves over it,
 * with no tree built. peek() names the next value from its first byte, and the read and begin
 * methods check that type before consuming. An opened array or object is driven by next_element()
 * or next_member() until it returns false, with exactly one value consumed after each true.
 * Malformed text throws Error with its line and column. finish() comes last and refuses anything
 * after the value.
 */
#include "core/text/json/reader.hpp"
#include "core/text/utf8.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "core/text/number_text.hpp"

namespace zq::json {

std::string Error::text() const {
  if (!has_pos_) return message_;
  std::string s = message_;
  s += " at line ";
  text::append_uint(s, pos_.line);
  s += " column ";
  text::append_uint(s, pos_.column);
  return s;
}

const char* Error::what() const noexcept {
  try {
    // The text is built on the first call and kept in what_, so the returned pointer lives as long
    // as the error object. Building it may run out of memory, and what() must not throw, so the
    // bare message serves then.
    if (what_.empty()) what_ = text();
    return what_.c_str();
  } catch (...) {
    return message_.c_str();
  }
}

Reader::Reader(std::string_view text, unsigned max_depth) : text_(text), max_depth_(max_depth) {}

// Scans from the start of the text, so that lines need no counting while values are read. Columns
// count bytes, not characters: in "ab", newline, "cd" the 'd' is at offset 4 and line_start is 3,
// which gives column 2; the end of the text, offset 5, gives 2 as well.
Position Reader::position_at(size_t offset) const {
  if (offset > text_.size()) offset = text_.size();
  Position p;
  size_t line_start = 0;
  for (size_t i = 0; i < offset; ++i) {
    if (text_[i] == '\n') {
      ++p.line;
      line_start = i + 1;
    }
  }
  // A byte in the text is counted itself; at the end, the bytes of the line.
  p.column = static_cast<uint32_t>(offset - line_start + (offset < text_.size() ? 1 : 0));
  return p;
}

Position Reader::position() const { return position_at(pos_); }

void Reader::fail(const char* message) const { throw Error(message, position_at(pos_)); }
void Reader::fail_at(const char* message, size_t offset) const { throw Error(message, position_at(offset)); }
void Reader::fail_eof(const char* what) const { throw Error(what, position_at(text_.size())); }

// Consumes nothing of the value, so it can be called repeatedly. One byte decides: "nope" counts
// as Null here and fails only in expect_word().
Type Reader::peek() {
  skip_ws();
  if (pos_ >= text_.size()) fail_eof("EOF while parsing a value");
  switch (text_[pos_]) {
    case 'n':
      return Type::Null;
    case 't':
    case 'f':
      return Type::Bool;
    case '"':
      return Type::String;
    case '[':
      return Type::Array;
    case '{':
      return Type::Object;
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      return Type::Number;
    default:
      fail("expected value");
  }
}

// Unlike peek(), this answers false at the end of the text instead of throwing, and leaves the
// error to the read that follows.
bool Reader::peek_null() {
  skip_ws();
  return pos_ < text_.size() && text_[pos_] == 'n';
}

// Advances byte by byte so that a failure points at the first wrong byte, the x in "nulx". The
// byte after the word is not examined: in "nullx" the x is left for the next call to judge.
void Reader::expect_word(const char* word, size_t len) {
  for (size_t k = 0; k < len; ++k) {
    if (pos_ >= text_.size()) fail_eof("EOF while parsing a value");
    if (text_[pos_] != word[k]) fail("expected ident");
    ++pos_;
  }
}

void Reader::read_null() {
  if (peek() != Type::Null) fail("expected null");
  expect_word("null", 4);
}

bool Reader::read_bool() {
  if (peek() != Type::Bool) fail("expected a boolean");
  if (text_[pos_] == 't') {
    expect_word("true", 4);
    return true;
  }
  expect_word("false", 5);
  return false;
}

Number Reader::read_number() {
  if (peek() != Type::Number) fail("expected a number");
  return lex_number();
}

namespace {
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of ASCII digits, eight at a time while it can.
inline const char* skip_digits(const char* p, const char* end) {
  // A group of eight with any other byte in it is left to the loop below, which finds the exact
  // end. The addition catches the bytes just above '9': ':' is 0x3A and has the right high nibble,
  // but 0x3A + 6 is 0x40.
  while (end - p >= 8) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    // All eight bytes are '0'..'9' when each high nibble is 3 and adding 6
    // does not carry into it.
    if (((v & 0xF0F0F0F0F0F0F0F0ull) | ((v + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4) !=
        (0x3030303030303030ull | 0x0303030303030303ull))
      break;
    p += 8;
  }
  while (p < end && is_digit(*p)) ++p;
  return p;
}
}  // namespace

namespace {
// 1e22 is the largest power of ten a double holds exactly. The bounds of -22 and 22 in
// lex_number() keep the index inside this table, so the two must change together.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
}  // namespace

// Needs pos_ on '-' or a digit, which peek() has established for both callers. The grammar is
// checked first, noting where the integer and fraction digits lie; the value is then computed from
// those ranges. So 5 gives UInt, -5 gives Int, and 5.0 or 5e0 gives Float.
Number Reader::lex_number() {
  // Works on a local cursor (pos_ is written back before any failure) so the
  // digit loops stay in registers.
  const size_t start = pos_;
  const char* const base = text_.data();
  const char* const end = base + text_.size();
  const char* p = base + pos_;
  // Takes the failing place by value, so that `p` can stay in a register.
  auto fail_here = [this, base, end](const char* q, const char* message) {
    pos_ = static_cast<size_t>(q - base);
    if (q >= end) fail_eof("EOF while parsing a value");
    fail(message);
  };
  bool neg = false;
  if (*p == '-') {
    neg = true;
    ++p;
  }
  if (p >= end) fail_here(p, "");
  const char* const int_begin_p = p;
  if (*p == '0') {
    ++p;
    if (p < end && is_digit(*p)) fail_here(p, "invalid number");
  } else if (is_digit(*p)) {
    p = skip_digits(p, end);
  } else {
    fail_here(p, "invalid number");
  }
  const char* const int_end_p = p;
  bool is_float = false;
  const char* frac_begin_p = p;
  const char* frac_end_p = p;
  if (p < end && *p == '.') {
    is_float = true;
    ++p;
    if (p >= end || !is_digit(*p)) fail_here(p, "invalid number");
    frac_begin_p = p;
    p = skip_digits(p, end);
    frac_end_p = p;
  }
  int64_t exp_value = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    is_float = true;
    ++p;
    bool exp_neg = false;
    if (p < end && (*p == '+' || *p == '-')) exp_neg = *p++ == '-';
    if (p >= end || !is_digit(*p)) fail_here(p, "invalid number");
    while (p < end && is_digit(*p)) {
      // Further digits are checked but no longer added once the value reaches 1000000000, so a
      // very long exponent cannot overflow: it stays below 10^10.
      if (exp_value < 1000000000) exp_value = exp_value * 10 + (*p - '0');
      ++p;
    }
    if (exp_neg) exp_value = -exp_value;
  }
  pos_ = static_cast<size_t>(p - base);
  const size_t int_begin = static_cast<size_t>(int_begin_p - base);
  const size_t int_end = static_cast<size_t>(int_end_p - base);
  const size_t frac_begin = static_cast<size_t>(frac_begin_p - base);
  const size_t frac_end = static_cast<size_t>(frac_end_p - base);
  const char* s = base;
  const size_t n = text_.size();
  (void)n;

  Number out;
  if (!is_float) {
    // An integer literal: exact when it fits 64 bits (the digits of an
    // integer literal carry no leading zeros, so ndig counts them all).
    const size_t len = int_end - int_begin;
    uint64_t mag = 0;
    bool fits = len <= 20;
    if (fits) {
      for (size_t k = int_begin; k < int_end; ++k) {
        const uint64_t d = static_cast<uint64_t>(s[k] - '0');
        // Tests before multiplying, since unsigned overflow would wrap silently. For
        // 18446744073709551616 the last step has mag 1844674407370955161 and d 6; the limit is
        // then 1844674407370955160, so the literal does not fit.
        if (mag > (UINT64_MAX - d) / 10) {
          fits = false;
          break;
        }
        mag = mag * 10 + d;
      }
    }
    if (fits) {
      if (!neg) {
        out.kind = Number::Kind::UInt;
        out.u = mag;
        return out;
      }
      if (mag != 0 && mag <= (uint64_t{1} << 63)) {
        out.kind = Number::Kind::Int;
        // The magnitude 2^63 has no positive int64_t form to negate, so the least value is given
        // directly.
        out.i = mag == (uint64_t{1} << 63) ? INT64_MIN : -static_cast<int64_t>(mag);
        return out;
      }
    }
    // "-0" and integers beyond the 64-bit ranges are read as doubles.
  }
  out.kind = Number::Kind::Float;
  // Exact fast path: digits whose integer is at most 2^53 (exact as a
  // double) scaled by an exact power of ten is one correctly rounded
  // operation. That integer has at most 16 digits, 17 with the leading
  // zero of "0.ddd" (its digits are counted here).
  const size_t ndigits = (int_end - int_begin) + (frac_end - frac_begin);
  // The fraction digits are read as part of the integer, and the exponent makes up for it: 12.5e3
  // has digits 125 and e10 = 3 - 1 = 2, so the result is 125 * 100 = 12500.
  const int64_t e10 = exp_value - static_cast<int64_t>(frac_end - frac_begin);
  if ((ndigits <= 16 || (ndigits == 17 && *int_begin_p == '0')) && e10 >= -22 && e10 <= 22) {
    uint64_t mant = 0;
    for (const char* q = int_begin_p; q < int_end_p; ++q) mant = mant * 10 + static_cast<uint64_t>(*q - '0');
    for (const char* q = frac_begin_p; q < frac_end_p; ++q) mant = mant * 10 + static_cast<uint64_t>(*q - '0');
    // Sixteen digits can still exceed 2^53, which is 9007199254740992, so the integer itself is
    // tested too; a larger one goes on to from_chars.
    if (mant <= (uint64_t{1} << 53)) {
      double v = static_cast<double>(mant);
      v = e10 >= 0 ? v * kPow10[e10] : v / kPow10[-e10];
      out.f = neg ? -v : v;
      return out;
    }
  }
  double v = 0;
  auto res = std::from_chars(s + start, s + pos_, v);
  if (res.ec == std::errc::result_out_of_range) {
    // Tell overflow from underflow by the decimal magnitude of the first
    // significant digit; underflow reads as a signed zero.
    int64_t magnitude = -1;
    bool found = false;
    for (size_t k = int_begin; k < int_end; ++k) {
      if (s[k] != '0') {
        magnitude = static_cast<int64_t>(int_end - k) - 1;
        found = true;
        break;
      }
    }
    if (!found) {
      for (size_t k = frac_begin; k < frac_end; ++k) {
        if (s[k] != '0') {
          magnitude = -static_cast<int64_t>(k - frac_begin) - 1;
          found = true;
          break;
        }
      }
    }
    // The sum is the decimal exponent of the first significant digit. 0.001e400 gives -3 + 400 =
    // 397, an overflow and an error; 12e-400 gives 1 - 400 = -399, an underflow that reads as
    // zero.
    if (found && magnitude + exp_value >= 0) fail_at("number out of range", start);
    v = neg ? -0.0 : 0.0;
  } else if (res.ec != std::errc() || res.ptr != s + pos_) {
    fail_at("invalid number", start);
  }
  if (!std::isfinite(v)) fail_at("number out of range", start);
  out.f = v;
  return out;
}

namespace {

// Length of the UTF-8 sequence starting at p (at most `avail` bytes), or 0.
inline size_t utf8_length(const unsigned char* p, size_t avail) {
  // Accepts only the shortest form of a valid code point. C0 and C1 could start nothing but
  // overlong pairs; the limits on the second byte refuse overlong forms after E0 and F0,
  // surrogates after ED, and values above U+10FFFF after F4.
  const unsigned char c = p[0];
  auto cont = [&](size_t k) { return k < avail && (p[k] & 0xC0) == 0x80; };
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (avail < 2) return 0;
    const unsigned char c1 = p[1];
    if (c == 0xE0 && c1 < 0xA0) return 0;
    if (c == 0xED && c1 > 0x9F) return 0;
    return cont(1) && cont(2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (avail < 2) return 0;
    const unsigned char c1 = p[1];
    if (c == 0xF0 && c1 < 0x90) return 0;
    if (c == 0xF4 && c1 > 0x8F) return 0;
    return cont(1) && cont(2) && cont(3) ? 4 : 0;
  }
  return 0;
}

using text::append_utf8;

inline int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// A string without escapes is returned as a view into the source text, and scratch is left
// untouched. The first escape switches to copying, and the result is then a view of scratch. The
// caller must therefore keep both the text and scratch alive, and must not reuse scratch while it
// still needs the result.
std::string_view Reader::read_string(std::string& scratch) {
  if (peek() != Type::String) fail("expected a string");
  ++pos_;  // opening quote
  const size_t n = text_.size();
  const auto* u = reinterpret_cast<const unsigned char*>(text_.data());
  const size_t start = pos_;
  bool copying = false;
  size_t seg = start;  // start of the not yet copied run (copying mode)
  for (;;) {
    // Plain ASCII needs no check beyond its value: skip a run of it at once.
    while (pos_ < n && u[pos_] >= 0x20 && u[pos_] < 0x80 && u[pos_] != '"' && u[pos_] != '\\') ++pos_;
    if (pos_ >= n) fail_eof("EOF while parsing a string");
    const unsigned char c = u[pos_];
    if (c == '"') {
      std::string_view out;
      if (copying) {
        scratch.append(text_.data() + seg, pos_ - seg);
        out = scratch;
      } else {
        out = text_.substr(start, pos_ - start);
      }
      ++pos_;
      return out;
    }
    if (c < 0x20) fail("control character (\\u0000-\\u001F) found while parsing a string");
    if (c < 0x80 && c != '\\') {
      ++pos_;
      continue;
    }
    if (c >= 0x80) {
      const size_t len = utf8_length(u + pos_, n - pos_);
      if (len == 0) fail("invalid UTF-8 in string");
      pos_ += len;
      continue;
    }
    // An escape.
    if (!copying) {
      copying = true;
      scratch.clear();
    }
    // Moves the plain run before the escape in one piece; at the first escape seg is still the
    // start of the string, so nothing read earlier is lost. After the escape is decoded seg
    // restarts behind it, and the closing quote appends the last run.
    scratch.append(text_.data() + seg, pos_ - seg);
    ++pos_;
    if (pos_ >= n) fail_eof("EOF while parsing a string");
    const char e = text_[pos_];
    ++pos_;
    switch (e) {
      case '"':
        scratch += '"';
        break;
      case '\\':
        scratch += '\\';
        break;
      case '/':
        scratch += '/';
        break;
      case 'b':
        scratch += '\b';
        break;
      case 'f':
        scratch += '\f';
        break;
      case 'n':
        scratch += '\n';
        break;
      case 'r':
        scratch += '\r';
        break;
      case 't':
        scratch += '\t';
        break;
      case 'u': {
        auto hex4 = [&]() -> uint32_t {
          uint32_t v = 0;
          for (int k = 0; k < 4; ++k) {
            if (pos_ >= n) fail_eof("EOF while parsing a string");
            const int h = hex_value(text_[pos_]);
            if (h < 0) fail("invalid escape");
            v = v * 16 + static_cast<uint32_t>(h);
            ++pos_;
          }
          return v;
        };
        uint32_t cp = hex4();
        // A low surrogate is valid only as the second half of a pair, and that half is consumed
        // below.
        if (cp >= 0xDC00 && cp <= 0xDFFF) fail("invalid unicode code point");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          if (pos_ + 1 >= n || text_[pos_] != '\\' || text_[pos_ + 1] != 'u') {
            if (pos_ >= n) fail_eof("EOF while parsing a string");
            fail("unexpected end of hex escape");
          }
          pos_ += 2;
          const uint32_t lo = hex4();
          if (lo < 0xDC00 || lo > 0xDFFF) fail("lone leading surrogate in hex escape");
          // Each half carries ten bits: D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200
          // = 0x1F600.
          cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
        }
        append_utf8(scratch, cp);
        break;
      }
      default:
        // Steps back so that the error points at the letter after the backslash.
        pos_ -= 1;
        fail("invalid escape");
    }
    seg = pos_;
  }
}

// Returns an owned copy, because the view may point into the local scratch.
std::string Reader::read_string() {
  std::string scratch;
  std::string_view v = read_string(scratch);
  return std::string(v);
}

// Counts the commas of the outermost level up to the closing bracket without moving pos_:
// [1,[2,3],4] has two, so the answer is 3. Returns 0 for an empty array, an unclosed one, or a
// value that is no array. Nothing is validated, not even that bracket kinds match, so the result
// may size a buffer but not replace next_element().
size_t Reader::array_length_hint() const {
  const char* p = text_.data() + pos_;
  const char* const end = text_.data() + text_.size();
  while (p < end && (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r')) ++p;
  if (p >= end || *p != '[') return 0;
  size_t depth = 0, commas = 0;
  bool any = false;
  for (++p; p < end; ++p) {
    const char c = *p;
    if (c == '"') {
      // Strings are stepped over whole, so that commas and brackets inside them do not count; the
      // byte after a backslash is skipped because it may be a quote.
      for (++p; p < end && *p != '"'; ++p)
        if (*p == '\\' && p + 1 < end) ++p;
      if (p >= end) return 0;
      any = true;
    } else if (c == '[' || c == '{') {
      ++depth;
      any = true;
    } else if (c == ']' || c == '}') {
      if (depth == 0) return any ? commas + 1 : 0;
      --depth;
    } else if (c == ',') {
      if (depth == 0) ++commas;
    } else if (c != ' ' && c != '\n' && c != '\t' && c != '\r') {
      any = true;
    }
  }
  return 0;
}

// Called before the bracket is consumed, so the error points at the bracket that goes too deep.
// Each level is given back when next_element() or next_member() consumes the closing bracket. The
// limit also bounds the recursion of skip_value().
void Reader::enter() {
  if (++depth_ > max_depth_) fail("recursion limit exceeded");
}

void Reader::begin_array() {
  if (peek() != Type::Array) fail("expected an array");
  enter();
  ++pos_;
  // One flag serves all levels. The first next_element() or next_member() call clears it, so after
  // an inner container has been read to its end it is false again and the outer one rightly
  // expects a comma.
  first_ = true;
}

// Stops in front of the element without reading it; the caller must consume that value before the
// next call.
bool Reader::next_element() {
  skip_ws();
  if (pos_ >= text_.size()) fail_eof("EOF while parsing a list");
  const char c = text_[pos_];
  if (first_) {
    first_ = false;
    if (c == ']') {
      ++pos_;
      --depth_;
      return false;
    }
    return true;
  }
  if (c == ',') {
    ++pos_;
    skip_ws();
    if (pos_ >= text_.size()) fail_eof("EOF while parsing a value");
    // Only a closing bracket is caught here. In [1,,2] this call returns true, and reading the
    // value then fails at the second comma.
    if (text_[pos_] == ']') fail("trailing comma");
    return true;
  }
  if (c == ']') {
    ++pos_;
    --depth_;
    return false;
  }
  fail("expected `,` or `]`");
}

void Reader::begin_object() {
  if (peek() != Type::Object) fail("expected an object");
  enter();
  ++pos_;
  first_ = true;
}

// On true the cursor stands just behind the colon, so the member's value must be read or skipped
// next. The key may be a view of scratch, which the next key with an escape overwrites. Repeated
// keys are returned as they come.
bool Reader::next_member(std::string_view& key, std::string& scratch) {
  skip_ws();
  if (pos_ >= text_.size()) fail_eof("EOF while parsing an object");
  char c = text_[pos_];
  if (first_) {
    first_ = false;
    if (c == '}') {
      ++pos_;
      --depth_;
      return false;
    }
  } else if (c == ',') {
    ++pos_;
    skip_ws();
    if (pos_ >= text_.size()) fail_eof("EOF while parsing a value");
    if (text_[pos_] == '}') fail("trailing comma");
  } else if (c == '}') {
    ++pos_;
    --depth_;
    return false;
  } else {
    fail("expected `,` or `}`");
  }
  // Read again because the cursor may have moved past a comma and white space.
  c = text_[pos_];
  if (c != '"') fail("key must be a string");
  key = read_string(scratch);
  skip_ws();
  if (pos_ >= text_.size()) fail_eof("EOF while parsing an object");
  if (text_[pos_] != ':') fail("expected `:`");
  ++pos_;
  return true;
}

// Goes through the same reading methods as a wanted value, so a skipped value is checked just as
// strictly and can throw the same errors. It also leaves the cursor directly behind the value, as
// next_element() and next_member() need.
void Reader::skip_value() {
  switch (peek()) {
    case Type::Null:
      read_null();
      return;
    case Type::Bool:
      read_bool();
      return;
    case Type::Number:
      lex_number();
      return;
    case Type::String: {
      std::string scratch;
      read_string(scratch);
      return;
    }
    case Type::Array:
      begin_array();
      while (next_element()) skip_value();
      return;
    case Type::Object: {
      begin_object();
      std::string scratch;
      std::string_view key;
      while (next_member(key, scratch)) skip_value();
      return;
    }
  }
}

// The reading methods stop right after their value, so without this call the text "1 2" would pass
// as the number 1.
void Reader::finish() {
  skip_ws();
  if (pos_ < text_.size()) fail("trailing characters");
}

}  // namespace zq::json
