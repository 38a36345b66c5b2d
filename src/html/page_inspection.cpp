/*
 * Answers JSON commands about a finished chart page and holds the Base64 coding that data URLs
 * need. Each command reads its page text through read_pages and turns a reading failure into an
 * empty result instead of an error. The data URL command builds on the SVG export, and the counts
 * come from plain text search, without parsing the markup.
 */
#include "html/page_inspection.hpp"

#include "html/chart_diff.hpp"
#include "html/svg_export.hpp"

#include "core/text/json/typed.hpp"
#include "core/text/json/writer.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zq::charts {


void append_base64(std::string& out, std::string_view bytes) {
  const size_t start = out.size();
  // Each started group of three bytes takes four characters, so 4 bytes need (4 + 2) / 3 * 4 = 8.
  // The writer fills this room exactly, padding included.
  out.resize(start + (bytes.size() + 2) / 3 * 4);
  write_base64(out.data() + start, bytes);
}

char* write_base64(char* q, std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned v = (unsigned{p[i]} << 16) | (unsigned{p[i + 1]} << 8) | p[i + 2];
    q[0] = kAlphabet[(v >> 18) & 63];
    q[1] = kAlphabet[(v >> 12) & 63];
    q[2] = kAlphabet[(v >> 6) & 63];
    q[3] = kAlphabet[v & 63];
    q += 4;
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One or two bytes remain, and the missing low bits stay zero. The single byte "M" (77)
    // becomes "TQ==".
    unsigned v = unsigned{p[i]} << 16;
    if (rest == 2) v |= unsigned{p[i + 1]} << 8;
    q[0] = kAlphabet[(v >> 18) & 63];
    q[1] = kAlphabet[(v >> 12) & 63];
    q[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    q[3] = '=';
    q += 4;
  }
  return q;
}

std::string base64_encode(std::string_view bytes) {
  std::string out;
  append_base64(out, bytes);
  return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
  // Built at compile time: the 6-bit value of each alphabet character, and -1 for every other
  // byte.
  static constexpr auto kValues = [] {
    std::array<int8_t, 256> v{};
    v.fill(-1);
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t k = 0; k < kAlphabet.size(); ++k) v[static_cast<unsigned char>(kAlphabet[k])] = static_cast<int8_t>(k);
    return v;
  }();
  auto value = [](char c) -> int { return kValues[static_cast<unsigned char>(c)]; };
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  // A single character left over carries 6 bits, too few for a byte, so no input encodes to such a
  // length.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3 + 2);
  uint32_t bits = 0;
  int held = 0;
  for (char c : text) {
    const int v = value(c);
    if (v < 0) return std::nullopt;
    // Older bits may shift out at the top; only the lowest `held` bits are still needed, at most
    // 12 here. For "TQ" the 12 bits give one byte, and the last 4 are dropped.
    bits = (bits << 6) | static_cast<uint32_t>(v);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out.push_back(static_cast<char>((bits >> held) & 0xFF));
    }
  }
  return out;
}


namespace {

size_t count_occurrences(std::string_view text, std::string_view what) {
  size_t count = 0;
  // The search resumes behind each match, so matches never overlap.
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

}  // namespace

PageCounts count_page_elements(std::string_view page) {
  PageCounts c;
  c.size = page.size();
  c.paths = count_occurrences(page, "<path");
  c.rects = count_occurrences(page, "<rect");
  c.circles = count_occurrences(page, "<circle");
  c.has_svg = page.find("<svg") != std::string_view::npos;
  return c;
}

// The page texts of a record whose every key is a required string; none on
// any reading failure.
std::optional<std::vector<std::string>> read_pages(std::string_view input, std::span<const std::string_view> keys) {
  std::vector<std::string> pages(keys.size());
  try {
    json::Reader r(input);
    // Kept apart from the texts so that a key given with an empty string still counts as present.
    std::vector<bool> seen(keys.size(), false);
    json::read_record(r, {"struct I", keys, -1}, [&](size_t idx, json::Reader& rr) {
      seen[idx] = true;
      pages[idx] = json::read_text(rr);
    });
    r.finish();
    for (bool s : seen)
      if (!s) return std::nullopt;
  } catch (const json::Error&) {
    return std::nullopt;
  }
  return pages;
}

namespace {
constexpr std::string_view kPageKeys[] = {"html"};
}  // namespace


std::string chart_info_impl(std::string_view input) {
  auto pages = read_pages(input, kPageKeys);
  // Unreadable input gives an empty object, whereas a page without any SVG still gets all five
  // keys, with has_svg false.
  if (!pages) return "{}";
  const PageCounts c = count_page_elements((*pages)[0]);
  std::string out = "{\"circles\":";
  json::append_uint(out, c.circles);
  out += c.has_svg ? ",\"has_svg\":true" : ",\"has_svg\":false";
  out += ",\"paths\":";
  json::append_uint(out, c.paths);
  out += ",\"rects\":";
  json::append_uint(out, c.rects);
  out += ",\"size\":";
  json::append_uint(out, c.size);
  out += '}';
  return out;
}

std::string export_svg_impl(std::string_view input) {
  auto pages = read_pages(input, kPageKeys);
  if (!pages) return {};
  return html::standalone_svg((*pages)[0]).svg;
}

std::string export_data_url_impl(std::string_view input) {
  const std::string svg = export_svg_impl(input);
  // Without an SVG the result stays empty, rather than a URL prefix with no data behind it.
  if (svg.empty()) return {};
  return "data:image/svg+xml;base64," + base64_encode(svg);
}

}  // namespace zq::charts
