#include "plot/statistical/common/svg_text.hpp"

#include <charconv>
#include <cstring>

namespace zq::plot {

namespace detail {

namespace {
constexpr Digits4Table make_digits4() {
  Digits4Table t{};
  for (uint32_t v = 0; v < 10000; ++v) {
    uint64_t n = 1 + (v >= 10) + (v >= 100) + (v >= 1000);
    uint64_t e = n << 56;
    uint32_t rest = v;
    for (uint64_t k = n; k-- > 0;) {
      e |= uint64_t{'0' + rest % 10} << (8 * k);
      rest /= 10;
    }
    t.e[v] = e;
  }
  return t;
}
}  // namespace

constexpr Digits4Table kDigits4 = make_digits4();

}  // namespace detail

namespace {

constexpr bool is_xml_special(unsigned char c) { return c == '&' || c == '<' || c == '>' || c == '"' || c == '\''; }

}  // namespace

namespace {

std::string_view xml_entity(unsigned char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    default: return "&#39;";
  }
}

}  // namespace

void append_xml_escaped(std::string& out, std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  const char* run = p;
  for (; p != end; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (!is_xml_special(c)) continue;
    out.append(run, static_cast<size_t>(p - run));
    out.append(xml_entity(c));
    run = p + 1;
  }
  out.append(run, static_cast<size_t>(end - run));
}

char* put_xml_escaped(char* p, std::string_view text) {
  for (const char c : text) {
    if (!is_xml_special(static_cast<unsigned char>(c))) {
      *p++ = c;
      continue;
    }
    const std::string_view e = xml_entity(static_cast<unsigned char>(c));
    std::memcpy(p, e.data(), e.size());
    p += e.size();
  }
  return p;
}

std::string xml_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_xml_escaped(out, text);
  return out;
}

namespace {

// to_chars rounds the exact binary value, ties to even; 309 digits at most.
void push_fixed_digits(std::string& out, double v, int decimals) {
  if (std::isnan(v)) {
    out.append("NaN");
    return;
  }
  if (std::isinf(v)) {
    out.append(v < 0 ? "-inf" : "inf");
    return;
  }
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  out.append(buf, res.ptr);
}

}  // namespace

void push_fixed3(std::string& out, double v) { push_fixed_digits(out, v, 3); }
void push_fixed0(std::string& out, double v) { push_fixed_digits(out, v, 0); }
void push_fixed1(std::string& out, double v) { push_fixed_digits(out, v, 1); }

}  // namespace zq::plot
