// Number and text writers shared by every SVG renderer. Each number form and
// each escaping rule lives here once; renderers never format on their own.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace zq::plot {

// Pixel offset of a 64-bit float: truncation toward zero, saturating at the
// 32-bit limits, NaN giving 0. Never cast a double that may be NaN directly.
inline int32_t sat_i32(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(x);
}

// A layout sum formed in 64 bits and clamped to the 32-bit range, so extreme
// sizes saturate instead of overflowing.
inline int32_t sat_sum(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

namespace detail {
inline constexpr char kDigitPairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline int digit_count(uint64_t v) {
  int n = 1;
  while (v >= 10000) {
    v /= 10000;
    n += 4;
  }
  return n + (v >= 10) + (v >= 100) + (v >= 1000);
}

// Four ASCII digits of v < 10000, leading zeros included, first digit in the
// lowest byte.
inline uint32_t four_digits(uint32_t v) {
  uint16_t hi, lo;
  std::memcpy(&hi, kDigitPairs + 2 * (v / 100), 2);
  std::memcpy(&lo, kDigitPairs + 2 * (v % 100), 2);
  return static_cast<uint32_t>(hi) | static_cast<uint32_t>(lo) << 16;
}

// Every v < 10000 written out: its digits without leading zeros from the
// lowest byte on, zero bytes after them, and the digit count in the top byte.
// One load gives both the bytes and the length, so the hot writers spend no
// arithmetic on counting digits (the marks path is bound by ALU work).
struct Digits4Table {
  uint64_t e[10000];
};
extern const Digits4Table kDigits4;

// v < 10000 without leading zeros. Stores 8 bytes whatever the length (the
// callers leave room), with no branch on the digit count.
inline char* put_upto4(char* p, uint32_t v) {
  uint64_t e = kDigits4.e[v];
  std::memcpy(p, &e, 8);
  return p + (e >> 56);
}
}  // namespace detail

// Raw writers into a caller's buffer with room for 24 bytes (they may store a
// few bytes past what they write); each returns the end of what it wrote.
// The push_* forms append the same bytes to a string.

inline char* put_u64(char* p, uint64_t v) {
  static_assert(std::endian::native == std::endian::little, "digit packing assumes little-endian");
  if (v < 10000) return detail::put_upto4(p, static_cast<uint32_t>(v));
  if (v < 100000000) {  // both halves in one 8-byte store
    uint32_t hi = static_cast<uint32_t>(v) / 10000;
    uint64_t e = detail::kDigits4.e[hi];
    uint64_t n = e >> 56;
    uint64_t lo = detail::four_digits(static_cast<uint32_t>(v) - hi * 10000);
    uint64_t w = (e & 0xFFFFFFFFu) | lo << (8 * n);
    std::memcpy(p, &w, 8);
    return p + n + 4;
  }
  int n = detail::digit_count(v);
  char* end = p + n;
  char* q = end;
  while (v >= 100) {
    unsigned r = static_cast<unsigned>(v % 100);
    v /= 100;
    q -= 2;
    std::memcpy(q, detail::kDigitPairs + 2 * r, 2);
  }
  if (v >= 10) {
    q -= 2;
    std::memcpy(q, detail::kDigitPairs + 2 * v, 2);
  } else {
    *--q = static_cast<char>('0' + v);
  }
  return end;
}

// Plain signed decimal; the least 32-bit value is written in full.
inline char* put_int(char* p, int32_t v) {
  uint32_t m = static_cast<uint32_t>(v);
  uint32_t neg = v < 0;
  uint32_t a = neg ? 0u - m : m;
  if (a < 10000) {  // sign and digits in one 8-byte store
    uint64_t e = detail::kDigits4.e[a];
    uint64_t w = e << (8 * neg) | (uint64_t{'-'} & (0 - uint64_t{neg}));
    std::memcpy(p, &w, 8);
    return p + (e >> 56) + neg;
  }
  *p = '-';
  p += neg;
  return put_u64(p, a);
}

// Two decimals by the |v|*100+0.5 rule, truncated to u64 with saturation
// (NaN gives 0). A negative value that rounds to zero keeps its sign: "-0.00".
inline char* put_fixed2(char* p, double v) {
  double h = std::fabs(v) * 100.0 + 0.5;
  if (h < 1000000.0) {  // below 10000.00: 32-bit arithmetic, no loop
    uint32_t c32 = static_cast<uint32_t>(h);
    // The digit count read off h itself (h >= 1000 exactly when the whole
    // part has two digits, and so on) keeps the cursor clear of the
    // conversion and division latency.
    size_t n = 1 + (h >= 1000.0) + (h >= 10000.0) + (h >= 100000.0);
    *p = '-';
    p += v < 0;
    uint32_t whole = c32 / 100;
    uint64_t e = detail::kDigits4.e[whole];
    std::memcpy(p, &e, 8);
    p += n;
    uint16_t frac;
    std::memcpy(&frac, detail::kDigitPairs + 2 * (c32 - whole * 100), 2);
    uint32_t tail = uint32_t{'.'} | uint32_t{frac} << 8;  // ".dd" in one store
    std::memcpy(p, &tail, 4);
    return p + 3;
  }
  uint64_t c;
  if (h < 9223372036854775808.0) c = static_cast<uint64_t>(static_cast<int64_t>(h));  // the usual case
  else if (std::isnan(h)) c = 0;
  else if (h >= 18446744073709551616.0) c = std::numeric_limits<uint64_t>::max();
  else c = static_cast<uint64_t>(h);
  *p = '-';
  p += v < 0;
  p = put_u64(p, c / 100);
  unsigned f = static_cast<unsigned>(c % 100);
  p[0] = '.';
  std::memcpy(p + 1, detail::kDigitPairs + 2 * f, 2);
  return p + 3;
}

// Six lower-case hex digits of the colour's low 24 bits (the caller writes '#').
namespace detail {
struct HexPairs {
  char c[512];
  constexpr HexPairs() : c() {
    constexpr char digits[] = "0123456789abcdef";
    for (int i = 0; i < 256; ++i) {
      c[2 * i] = digits[i >> 4];
      c[2 * i + 1] = digits[i & 15];
    }
  }
};
inline constexpr HexPairs kHexPairs{};
}  // namespace detail

// Stores 8 bytes (one store instead of three).
inline char* put_hex6(char* p, uint32_t rgb) {
  uint16_t r, g, b;
  std::memcpy(&r, detail::kHexPairs.c + 2 * ((rgb >> 16) & 0xFF), 2);
  std::memcpy(&g, detail::kHexPairs.c + 2 * ((rgb >> 8) & 0xFF), 2);
  std::memcpy(&b, detail::kHexPairs.c + 2 * (rgb & 0xFF), 2);
  uint64_t w = uint64_t{r} | uint64_t{g} << 16 | uint64_t{b} << 32;
  std::memcpy(p, &w, 8);
  return p + 6;
}

// A literal without its terminating zero. The empty asm hides the bytes
// from the optimiser so they are copied with loads from the literal rather
// than rebuilt as immediates in integer registers (which competes with the
// number writers for the same ALUs).
template <size_t N>
inline char* put_lit(char* p, const char (&s)[N]) {
  const char* src = s;
  asm("" : "+r"(src));
  std::memcpy(p, src, N - 1);
  return p + N - 1;
}

// ` x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"`: the ends of a line element.
inline char* put_line_ends(char* p, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  p = put_lit(p, " x1=\"");
  p = put_int(p, x1);
  p = put_lit(p, "\" y1=\"");
  p = put_int(p, y1);
  p = put_lit(p, "\" x2=\"");
  p = put_int(p, x2);
  p = put_lit(p, "\" y2=\"");
  p = put_int(p, y2);
  *p++ = '"';
  return p;
}

inline void push_line_ends(std::string& out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  char buf[96];
  out.append(buf, static_cast<size_t>(put_line_ends(buf, x1, y1, x2, y2) - buf));
}

// ` x="{x}" y="{y}" width="{w}" height="{h}"`: the box of a rect element.
inline char* put_rect_box(char* p, int32_t x, int32_t y, int32_t w, int32_t h) {
  p = put_lit(p, " x=\"");
  p = put_int(p, x);
  p = put_lit(p, "\" y=\"");
  p = put_int(p, y);
  p = put_lit(p, "\" width=\"");
  p = put_int(p, w);
  p = put_lit(p, "\" height=\"");
  p = put_int(p, h);
  *p++ = '"';
  return p;
}

inline void push_u64(std::string& out, uint64_t v) {
  char buf[24];
  out.append(buf, static_cast<size_t>(put_u64(buf, v) - buf));
}
inline void push_int(std::string& out, int32_t v) {
  char buf[24];
  out.append(buf, static_cast<size_t>(put_int(buf, v) - buf));
}
inline void push_fixed2(std::string& out, double v) {
  char buf[24];
  out.append(buf, static_cast<size_t>(put_fixed2(buf, v) - buf));
}
inline void append_hex6(std::string& out, uint32_t rgb) {
  char buf[8];
  out.append(buf, static_cast<size_t>(put_hex6(buf, rgb) - buf));
}
// Three decimals from the exact value of v, halfway cases to the even digit,
// never an exponent; "-" on every negative value ("-0.000" included), and
// "NaN", "inf", "-inf" for the non-finite ones.
void push_fixed3(std::string& out, double v);
// `decimals` (0 to 17) decimals from the exact value of v, halfway cases to
// the even digit, never an exponent.
void push_fixed_decimals(std::string& out, double v, int decimals);
// The nearest whole number from the exact value of v, halfway cases to the
// even neighbour, in full plain decimal (5000000000, never an exponent); "-"
// on every negative value ("-0" for -0.4), and "NaN", "inf", "-inf".
void push_fixed0(std::string& out, double v);
// One decimal by the same rule ("-0.0" for -0.04).
void push_fixed1(std::string& out, double v);

// A text reservation of per_item bytes for each of `items` plus `fixed`,
// saturating and capped: the text still grows past it when needed.
inline size_t capped_reserve(size_t items, size_t per_item, size_t fixed) {
  constexpr size_t kCap = size_t{64} << 20;
  size_t bytes;
  if (__builtin_mul_overflow(items, per_item, &bytes) || bytes > kCap) return kCap + fixed;
  return bytes + fixed;
}

// The bytes of all texts together, saturating: room for labels written once each.
inline size_t total_bytes(std::span<const std::string> texts) {
  size_t sum = 0;
  for (const std::string& t : texts)
    if (__builtin_add_overflow(sum, t.size(), &sum)) return SIZE_MAX;
  return sum;
}

// "#rrggbb".
inline void push_colour(std::string& out, uint32_t rgb) {
  out.push_back('#');
  append_hex6(out, rgb);
}

// The first n bytes of the text (the whole text when shorter). A cut never
// splits a UTF-8 character: it moves back to the start of the character that
// byte n falls in, so a first character longer than n gives the empty text.
inline std::string_view cut_to_bytes(std::string_view text, size_t n) {
  if (text.size() <= n) return text;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

// The first n characters (UTF-8 code points) of the text, the whole text
// when it has no more.
inline std::string_view cut_to_code_points(std::string_view text, size_t n) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (seen++ == n) return text.substr(0, i);
  }
  return text;
}

// XML text and attribute values (one rule for both): & < > " ' become
// entities, everything else is copied. The common case is one block copy.
void append_xml_escaped(std::string& out, std::string_view text);
// The same into `p`, which has room for 6 bytes per byte of `text`; the end.
char* put_xml_escaped(char* p, std::string_view text);
// The escaped text as a new string.
std::string xml_escaped(std::string_view text);

// `<line x1=".." y1=".." x2=".." y2="..` up to the last value: the caller
// closes the quote and adds its stroke attributes.
inline char* put_line_open(char* p, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  p = put_lit(p, "<line x1=\"");
  p = put_int(p, x1);
  p = put_lit(p, "\" y1=\"");
  p = put_int(p, y1);
  p = put_lit(p, "\" x2=\"");
  p = put_int(p, x2);
  p = put_lit(p, "\" y2=\"");
  return put_int(p, y2);
}

// Writes element after element into a buffer and appends it to `out` in large
// pieces: the fast way for renderers that write one element per data point.
// Each element is written through a plain cursor that the compiler keeps in a
// register:
//
//   MarkWriter w(out);
//   char* p = w.begin(MarkWriter::kElementRoom);
//   p = put_lit(p, "<circle cx=\""); p = put_int(p, x); ...
//   w.end(p);
//
// begin(n) guarantees n writable bytes (at most kElementRoom); a raw number
// writer needs at most 24, a literal its length. Texts of any length go
// through text() / xml(). The destructor hands the rest to `out`.
class MarkWriter {
 public:
  static constexpr size_t kElementRoom = 1024;

  explicit MarkWriter(std::string& out) : out_(out) {}
  MarkWriter(const MarkWriter&) = delete;
  MarkWriter& operator=(const MarkWriter&) = delete;
  // The last flush may fail for memory like any other and then throws. While
  // a failure unwinds the page it is skipped: a second exception would end
  // the process, and the page is being dropped anyway.
  ~MarkWriter() noexcept(false) {
    if (std::uncaught_exceptions() == unwinding_) flush();
  }

  char* begin(size_t room) {
    if (static_cast<size_t>(buf_ + kBuffer - p_) < room) flush();
    return p_;
  }
  void end(char* p) { p_ = p; }

  // Checked pieces, for code that is not on a per-point path.
  template <size_t N>
  MarkWriter& lit(const char (&s)[N]) {
    static_assert(N - 1 <= kElementRoom);
    end(put_lit(begin(N - 1), s));
    return *this;
  }
  MarkWriter& i32(int32_t v) {
    end(put_int(begin(24), v));
    return *this;
  }
  MarkWriter& fixed2(double v) {
    end(put_fixed2(begin(24), v));
    return *this;
  }
  MarkWriter& hex6(uint32_t rgb) {
    end(put_hex6(begin(8), rgb));
    return *this;
  }
  // put_line_open: the caller goes on with the closing quote.
  MarkWriter& line_open(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    end(put_line_open(begin(96), x1, y1, x2, y2));
    return *this;
  }
  MarkWriter& text(std::string_view s) {
    flush();
    out_.append(s);
    return *this;
  }
  MarkWriter& xml(std::string_view s) {
    // Short texts (labels) are escaped into the buffer: an entity is at most
    // 6 bytes, so 6 per byte always fits.
    if (s.size() <= kElementRoom / 6) {
      end(put_xml_escaped(begin(6 * s.size()), s));
      return *this;
    }
    flush();
    append_xml_escaped(out_, s);
    return *this;
  }
  // The string the writer appends to, with everything written so far in it.
  std::string& out() {
    flush();
    return out_;
  }
  void flush() {
    out_.append(buf_, static_cast<size_t>(p_ - buf_));
    p_ = buf_;
  }

 private:
  static constexpr size_t kBuffer = 16384;
  std::string& out_;
  int unwinding_ = std::uncaught_exceptions();
  char* p_ = buf_;
  char buf_[kBuffer];
};

// A text copied into the writer: in one piece when it fits an element's room.
inline void put_raw_text(MarkWriter& w, std::string_view s) {
  if (s.size() <= MarkWriter::kElementRoom) {
    char* p = w.begin(s.size());
    std::memcpy(p, s.data(), s.size());
    w.end(p + s.size());
  } else {
    w.text(s);
  }
}

}  // namespace zq::plot
