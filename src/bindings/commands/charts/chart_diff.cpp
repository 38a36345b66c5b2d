/*
 * Compares two chart pages by the bytes of their first SVG run and answers in JSON.
 * chart_diff_impl reads both pages from JSON, chart_diff_pages measures them, and text outside the
 * SVG runs has no effect.
 */
#include "bindings/commands/charts/chart_diff.hpp"

#include "bindings/utils/json/typed.hpp"
#include "bindings/utils/json/writer.hpp"

#include <optional>

namespace zq::charts {

std::string_view extract_svg_run(std::string_view text) {
  size_t start = text.find("<svg");
  if (start == std::string_view::npos) return {};
  size_t end = text.find("</svg>", start);
  if (end == std::string_view::npos) return {};
  // The 6 is the length of the closing tag, which is kept. The result views `text` and must not
  // outlive it.
  return text.substr(start, end + 6 - start);
}

std::string chart_diff_pages(std::string_view a, std::string_view b) {
  std::string_view sa = extract_svg_run(a), sb = extract_svg_run(b);
  size_t shorter = sa.size() < sb.size() ? sa.size() : sb.size();
  size_t longer = sa.size() < sb.size() ? sb.size() : sa.size();
  size_t k = 0;
  while (k < shorter && sa[k] == sb[k]) ++k;
  // Only the shared start counts: "<svg>ab</svg>" and "<svg>ac</svg>" share 6 of 13 bytes, about
  // 0.46. Two pages without an SVG score 1 and count as identical.
  double similarity = longer == 0 ? 1.0 : static_cast<double>(k) / static_cast<double>(longer);
  std::string out;
  json::Writer w(out);
  w.begin_object();
  w.key("common_prefix");
  w.uinteger(k);
  w.key("identical");
  w.boolean(sa == sb);
  w.key("ok");
  w.boolean(true);
  w.key("similarity");
  w.number(similarity);
  w.key("size_a");
  w.uinteger(sa.size());
  w.key("size_b");
  w.uinteger(sb.size());
  w.end_object();
  return out;
}

std::string chart_diff_impl(std::string_view input_json) {
  try {
    std::optional<std::string> a, b;
    json::Reader r(input_json);
    std::string scratch;
    std::string_view key;
    r.begin_object();
    while (r.next_member(key, scratch)) {
      if (key == "a" || key == "b") {
        std::optional<std::string>& slot = key == "a" ? a : b;
        // A repeated field is an error rather than letting the last one win.
        if (slot) throw json::Error(json::duplicate_field(key));
        slot = json::read_text(r);
      } else {
        // Unknown members must still be consumed so the reader reaches the next key.
        r.skip_value();
      }
    }
    r.finish();
    if (!a || !b) throw json::Error("missing field");
    return chart_diff_pages(*a, *b);
  } catch (const std::exception&) {
    return R"({"error":"invalid JSON","ok":false})";
  }
}

}  // namespace zq::charts
