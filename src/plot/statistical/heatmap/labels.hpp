// The row and column labels of a heatmap. Where cells are closer than a
// label needs, only labels at least a label's pitch apart are written (the
// first one always; the cards name every cell); a label longer than its cut
// is shortened with an ellipsis and keeps its whole text in a <title>.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

// A label's text, escaped, after the caller's start tag is closed: the label
// when it has at most `bytes` bytes, else its first bytes - 1 bytes (whole
// characters) and "…", then a <title> with the whole label.
inline MarkWriter& heatmap_label_text(MarkWriter& w, std::string_view label, size_t bytes) {
  w.lit(">");
  if (label.size() <= bytes) return w.xml(label);
  w.xml(cut_to_bytes(label, bytes > 0 ? bytes - 1 : 0)).lit("\xE2\x80\xA6<title>");
  return w.xml(label).lit("</title>");
}

// Centre to centre, for labels of `font` pixels one above the other.
inline double heatmap_label_pitch(double font) { return font + 1.0; }

// The horizontal pitch that keeps column labels slanted by `angle` degrees
// one label pitch apart across their slant.
inline double heatmap_slanted_label_pitch(int32_t angle, double font) {
  const double s = std::sin(static_cast<double>(angle) * 3.14159265358979323846 / 180.0);
  return heatmap_label_pitch(font) / std::max(std::fabs(s), 0.2);
}

// shown[k] for the cell between edges k and k + 1.
inline std::vector<bool> heatmap_thin_labels(std::span<const int32_t> edges, double pitch) {
  const size_t n = edges.empty() ? 0 : edges.size() - 1;
  std::vector<bool> shown(n, false);
  double last = -INFINITY;
  for (size_t k = 0; k < n; ++k) {
    const double centre = (static_cast<double>(edges[k]) + static_cast<double>(edges[k + 1])) / 2.0;
    if (centre - last >= pitch) {
      shown[k] = true;
      last = centre;
    }
  }
  return shown;
}

// The same where the last label (a total) is always written: the labels
// before it that would stand closer to it than `pitch` are left out.
inline std::vector<bool> heatmap_thin_labels_keeping_last(std::span<const int32_t> edges, double pitch) {
  std::vector<bool> shown = heatmap_thin_labels(edges, pitch);
  if (shown.empty()) return shown;
  const size_t n = shown.size();
  auto centre = [&](size_t k) { return (static_cast<double>(edges[k]) + static_cast<double>(edges[k + 1])) / 2.0; };
  shown[n - 1] = true;
  for (size_t k = n - 1; k-- > 0 && centre(n - 1) - centre(k) < pitch;) shown[k] = false;
  return shown;
}

}  // namespace zq::plot
