/*
 * Appends one JSON object of per-mark arrays to the page text. svg_write_mark_facts chooses the
 * columns and the commas between them, write_column streams each array through write_mark_ranges,
 * and push_fact_value shortens a single number.
 */
#include "plot/statistical/common/mark_facts.hpp"

#include "html/mark_facts.hpp"
#include "plot/statistical/common/mark_chunks.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot {

namespace {

void write_column(std::string& out, std::string_view name, size_t n, const FactItem& item) {
  out += '"';
  out.append(name);
  out.append("\":[");
  write_mark_ranges(out, n, 12, [&](std::string& s, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      // The test is on the column index, not on begin, so a chunk starting at item 500 brings its
      // own comma and the joined chunks form one list.
      if (i > 0) s += ',';
      item(s, i);
    }
  });
  out += ']';
}

}  // namespace

void svg_write_mark_facts(std::string& out, const MarkFactColumns& c) {
  out.append(html::kMarkFactsOpen);
  out += '{';
  bool first = true;
  // Either optional column may be absent, so the comma depends on what was written before.
  auto next = [&] {
    if (!first) out += ',';
    first = false;
  };
  if (c.value) {
    next();
    write_column(out, c.value_name, c.marks, c.value);
  }
  if (c.label) {
    next();
    write_column(out, "data-lbl", c.marks, c.label);
  }
  next();
  if (c.series) write_column(out, "data-series", c.marks, c.series);
  else out.append("\"data-series\":\"idx\"");
  if (c.slots_by_index) out.append(",\"data-slot\":\"idx\"");
  out += '}';
  out.append(html::kMarkFactsClose);
}

void push_fact_value(std::string& out, double v, bool kept_axis) {
  char buffer[kDataValueRoom];
  char* end = kept_axis ? put_kept_data_value(buffer, v) : put_data_value(buffer, v);
  const std::string_view text(buffer, static_cast<size_t>(end - buffer));
  size_t keep = text.size();
  // Only plain decimals are cut: 100 has no point and keeps its zeros, and 1.5e10 would lose a
  // digit of its exponent.
  if (text.find('.') != std::string_view::npos && text.find_first_of("eE") == std::string_view::npos) {
    while (keep > 0 && text[keep - 1] == '0') --keep;
    if (keep > 0 && text[keep - 1] == '.') --keep;
  }
  out.append(text.substr(0, keep));
}

}  // namespace zq::plot
