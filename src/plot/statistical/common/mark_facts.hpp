// The facts a renderer states once for all its marks (html/mark_facts.hpp):
// columns by card index, written after the marks as one element.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zq::plot {

// Writes item i of a column (without the comma between items).
using FactItem = std::function<void(std::string& out, size_t i)>;

struct MarkFactColumns {
  size_t marks = 0;
  FactItem value;   // the marks' values; none: not stated
  std::string_view value_name = "data-v";  // the attribute they stand for
  FactItem label;   // data-lbl, a JSON string (append_fact_text)
  FactItem series;  // data-series; none: each mark's series is its card index
  bool slots_by_index = true;  // data-slot is the card index
};

// `<metadata class="zq-facts">{...}</metadata>`; long columns are written in
// chunks over the pool.
void svg_write_mark_facts(std::string& out, const MarkFactColumns& columns);

// A data value as a fact: the mark's data value text (push_data_value, or
// push_kept_data_value on a family's kept axis) without the trailing zeros
// of its fraction, which say nothing a reader needs (3.50 as 3.5, 2.00 as 2).
void push_fact_value(std::string& out, double v, bool kept_axis);

}  // namespace zq::plot
