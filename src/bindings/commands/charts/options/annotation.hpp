// One mark drawn over a finished chart (a line, band, text or arrow named by
// `kind`), an element of the `annotations` option. Read from an object (any
// key order, unknown keys ignored, `kind` required) or from an array of the
// thirteen values in field order.
#pragma once

#include <optional>
#include <string>

namespace zq::json {
class Reader;
}

namespace zq::charts {

struct Annotation {
  std::string kind;
  std::optional<double> x;
  std::optional<double> y;
  std::optional<double> x2;
  std::optional<double> y2;
  std::optional<std::string> text;
  std::optional<std::string> color;
  std::optional<double> stroke_width;
  std::optional<std::string> dash;
  std::optional<bool> frac;
  std::optional<double> font_size;
  std::optional<std::string> fill;
  std::optional<double> opacity;
};

// Reads one annotation value; throws json::Error with the record messages
// ("missing field `kind`", "invalid length 12, expected struct Annotation
// with 13 elements", ...).
Annotation read_annotation(json::Reader& r);

}  // namespace zq::charts
