// A family's byte-cut label written and measured as every shortened text is:
// whole when it fits the cut, else cut at a grapheme boundary with "…" and
// its whole text in a <title> (label_fit.hpp). Labels that fit keep the
// bytes the family always wrote.
#pragma once
#include <cstddef>
#include <string_view>

#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/text_extent.hpp"

namespace zq::plot {

// A text element's content: the label, escaped, then `after` (markup-free).
inline void write_cut_label(MarkWriter& w, std::string_view label, size_t byte_cut, std::string_view after = {}) {
  if (label.size() > byte_cut) {
    append_cut_label(w.out(), label, byte_cut, after);
    return;
  }
  w.xml(label);
  if (!after.empty()) put_raw_text(w, after);
}

// The px the label takes as write_cut_label draws it, its "…" counted.
inline double cut_label_width(std::string_view label, size_t byte_cut, double font_size) {
  if (label.size() <= byte_cut) return text_width_estimate(label, font_size);
  return text_width_estimate(cut_with_ellipsis(label, byte_cut), font_size);
}

}  // namespace zq::plot
