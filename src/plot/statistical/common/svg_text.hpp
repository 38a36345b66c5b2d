// Element and text writers shared by every SVG renderer, over the number
// forms of core/text/digit_writers and the XML escaping of html/escape;
// renderers never format on their own.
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

#include "core/text/digit_writers.hpp"
#include "core/text/unicode.hpp"
#include "html/escape.hpp"
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

// The number forms and the XML escaping come from their own homes; SVG
// writers name them as their own.
using text::append_hex6;
using text::push_colour;
using text::push_fixed2;
using text::push_int;
using text::push_u64;
using text::put_fixed2;
using text::put_hex6;
using text::put_int;
using text::put_u64;
using text::sat_i32;
using text::sat_sum;
using html::append_xml_escaped;
using html::put_xml_escaped;
using html::xml_escaped;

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

// The bytes of s as they are (no escaping): for texts the page already holds
// in their written form (attribute words, colours, numbers written before).
inline char* put_text(char* p, std::string_view s) {
  std::memcpy(p, s.data(), s.size());
  return p + s.size();
}

// A text's font attributes come from the page layer's one writer of them
// (html/svg_font.hpp): put_font / push_font of a role's font, or
// put_font_family of a stack whose size follows per mark.
using html::font_room;
using html::push_font;
using html::put_font;
using html::put_font_family;

// ` stroke="#rrggbb" stroke-width="{width}"[ stroke-opacity="{opacity}"]`.
void push_stroke(std::string& out, const StrokeRole& s);

// A role's font and its fill on the page being written (page_ink), without
// the leading space, held by value: the attribute text a renderer makes
// once and writes on every label of its kind.
class TextLook {
 public:
  explicit TextLook(const TextRole& role);
  TextLook(const FontRole& font, uint32_t fill);
  operator std::string_view() const { return {text_ + 1, size_ - 1}; }
  // With its leading space, to follow an attribute.
  std::string_view spaced() const { return {text_, size_}; }

 private:
  char text_[160];
  size_t size_ = 0;
};

// The look of a text that carries data (a value, a share, a change) in a
// role's font and colour, read on `background`: through the kit's one ink
// picker (data_ink: the role's colour while it reaches 3:1, else that hue
// as far darkened or lightened as it takes) and at 8 px at least.
TextLook data_look(const TextRole& role, uint32_t background);
// The same on the page being written.
TextLook data_look(const TextRole& role);
// A font at the least size data text is drawn at.
FontRole data_font(const FontRole& font);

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

// ` cx="{cx}" cy="{cy}" r="`: a circle's centre, its radius text to follow.
inline char* put_circle_centre(char* p, int32_t cx, int32_t cy) {
  p = put_lit(p, " cx=\"");
  p = put_int(p, cx);
  p = put_lit(p, "\" cy=\"");
  p = put_int(p, cy);
  return put_lit(p, "\" r=\"");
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

// The first n bytes of the text (the whole text when shorter). A cut never
// splits a grapheme (a UTF-8 character, a letter and its combining marks,
// an emoji ZWJ sequence): it moves back to the start of the grapheme that
// byte n falls in, so a first grapheme longer than n gives the empty text.
inline std::string_view cut_to_bytes(std::string_view text, size_t n) {
  if (text.size() <= n) return text;
  return text.substr(0, text::grapheme_cut(text, n));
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
  MarkWriter& u64(uint64_t v) {
    end(put_u64(begin(24), v));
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
