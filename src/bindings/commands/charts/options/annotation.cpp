#include "bindings/commands/charts/options/annotation.hpp"

#include <array>
#include <string_view>

#include "core/text/json/typed.hpp"

namespace zq::charts {

namespace {
constexpr std::array<std::string_view, 13> kAnnotationKeys = {
    "kind", "x", "y", "x2", "y2", "text", "color", "stroke_width", "dash", "frac", "font_size", "fill", "opacity"};
}  // namespace

Annotation read_annotation(json::Reader& r) {
  Annotation a;
  const json::RecordSpec spec{"struct Annotation", kAnnotationKeys, 0};
  json::read_record(r, spec, [&](size_t idx, json::Reader& rr) {
    switch (idx) {
      case 0: a.kind = json::read_text(rr); break;
      case 1: json::read_optional(rr, a.x, json::read_f64); break;
      case 2: json::read_optional(rr, a.y, json::read_f64); break;
      case 3: json::read_optional(rr, a.x2, json::read_f64); break;
      case 4: json::read_optional(rr, a.y2, json::read_f64); break;
      case 5: json::read_optional(rr, a.text, [](json::Reader& x) { return json::read_text(x); }); break;
      case 6: json::read_optional(rr, a.color, [](json::Reader& x) { return json::read_text(x); }); break;
      case 7: json::read_optional(rr, a.stroke_width, json::read_f64); break;
      case 8: json::read_optional(rr, a.dash, [](json::Reader& x) { return json::read_text(x); }); break;
      case 9: json::read_optional(rr, a.frac, json::read_flag); break;
      case 10: json::read_optional(rr, a.font_size, json::read_f64); break;
      case 11: json::read_optional(rr, a.fill, [](json::Reader& x) { return json::read_text(x); }); break;
      case 12: json::read_optional(rr, a.opacity, json::read_f64); break;
    }
  });
  return a;
}

}  // namespace zq::charts
