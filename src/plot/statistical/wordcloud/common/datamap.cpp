// A data map: the caller's points as small dots coloured by category, and one
// bold name per named category beside its centroid, tied to it by a leader.
#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/statistical/common/mark_chunks.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/wordcloud/common/writers.hpp"

namespace zq::plot {

namespace {

// A point's category: 0 past the end of the list and for values of 0 or below.
size_t category_of(std::span<const int32_t> categories, size_t i) {
  if (i >= categories.size() || categories[i] <= 0) return 0;
  return static_cast<size_t>(categories[i]);
}

}  // namespace

std::string wordcloud_render_datamap(const WordcloudOptions& o) {
  const double W = o.width, H = o.height;
  const size_t n = std::min(o.points_x.size(), o.points_y.size());
  ChartCanvas page =
      wordcloud_begin_page(o, capped_reserve(n, 90, 8192) + capped_reserve(o.cluster_labels.size(), 400, 0));
  std::string& out = page.out;
  wordcloud_write_svg_header(out, o.width, o.height, wordcloud_background(o, "#fafafa"));
  // The cluster names are data: each in its hue as dark as reads on the backdrop.
  const uint32_t behind = wordcloud_backdrop(wordcloud_background(o, "#fafafa"));
  wordcloud_write_title(out, o.width, o.title, "#0f172a", wordcloud_background(o, "#fafafa"));
  if (n == 0) {
    return wordcloud_wrap_page(o, page);
  }

  const double inf = std::numeric_limits<double>::infinity();
  double min_x = inf, max_x = -inf, min_y = inf, max_y = -inf;
  for (size_t i = 0; i < n; ++i) {
    const double x = o.points_x[i], y = o.points_y[i];
    if (!std::isnan(x)) {
      min_x = std::min(min_x, x);
      max_x = std::max(max_x, x);
    }
    if (!std::isnan(y)) {
      min_y = std::min(min_y, y);
      max_y = std::max(max_y, y);
    }
  }
  const double range_x = std::max(max_x - min_x, 0.000001), range_y = std::max(max_y - min_y, 0.000001);
  const double top = o.title.empty() ? 12.0 : 42.0;
  auto X = [&](double x) { return (x - min_x) / range_x * (W - 32) + 16; };
  auto Y = [&](double y) { return (1 - (y - min_y) / range_y) * (H - top - 16) + top; };

  const size_t names = o.cluster_labels.size();
  std::vector<double> sum_x(names, 0.0), sum_y(names, 0.0);
  std::vector<size_t> count(names, 0);
  out.append("<g class=\"zq-points\" pointer-events=\"none\">");
  // Long runs of dots are written in chunks over the pool, joined in order.
  write_marks(out, n, 80, [&](MarkWriter& w, size_t i) {
    char* p = w.begin(128);
    p = put_lit(p, "<circle cx=\"");
    p = put_fixed2(p, X(o.points_x[i]));
    p = put_lit(p, "\" cy=\"");
    p = put_fixed2(p, Y(o.points_y[i]));
    p = put_lit(p, "\" r=\"1.6\" fill=\"#");
    p = put_hex6(p, palette_colour(o.colours, category_of(o.category_indices, i)));
    p = put_lit(p, "\" fill-opacity=\"0.55\"/>");
    w.end(p);
  });
  for (size_t i = 0; i < n; ++i) {
    const size_t c = category_of(o.category_indices, i);
    if (c < names) {
      sum_x[c] += o.points_x[i];
      sum_y[c] += o.points_y[i];
      ++count[c];
    }
  }
  {
    MarkWriter w(out);
    w.lit("</g><g class=\"zq-labels\">");

    const double s = std::min(o.max_font, std::max(o.min_font, 11.0));
    LabelPlacer labels(2, top, W - 2, H - 2);
    for (size_t k = 0; k < names; ++k) {
      if (count[k] == 0) continue;
      const std::string& name = o.cluster_labels[k];
      const uint32_t colour = palette_colour(o.colours, k);
      const double wd = s * text_width_units(name) + 14;
      const double cx = X(sum_x[k] / static_cast<double>(count[k]));
      const double cy = Y(sum_y[k] / static_cast<double>(count[k]));
      const double lx = cx + 30 + wd <= W - 4 ? cx + 30 : cx - 30 - wd;
      const double ly = std::min(H - 18, std::max(top + 8, cy - 6));
      // The name's preferred spot beside its centroid; where another name
      // holds it, the placer moves, shrinks or leaves it out.
      const std::optional<LabelSpot> spot = labels.place(name, s, lx + wd / 2, ly + 7);
      if (!spot) continue;
      // The leader ends at the name's padded box, 7 px short of the text.
      const double half = (spot->size * text_width_units(name) + 14) / 2;
      const double x2 = cx < spot->x ? spot->x - half : spot->x + half;
      char* p = w.begin(512);
      p = put_lit(p, "<line x1=\"");
      p = put_fixed2(p, cx);
      p = put_lit(p, "\" y1=\"");
      p = put_fixed2(p, cy);
      p = put_lit(p, "\" x2=\"");
      p = put_fixed2(p, x2);
      p = put_lit(p, "\" y2=\"");
      p = put_fixed2(p, spot->y);
      p = put_lit(p, "\" stroke=\"#475569\" stroke-width=\"0.6\" stroke-opacity=\"0.65\"/><text x=\"");
      p = put_fixed2(p, spot->x);
      p = put_lit(p, "\" y=\"");
      p = put_fixed2(p, spot->y);
      p = put_lit(p, "\" text-anchor=\"middle\" dominant-baseline=\"central\"");
      p = put_font(p, kWordFont);
      p = put_lit(p, " font-size=\"");
      p = put_fixed2(p, spot->size);
      p = put_label_length(p, *spot);
      p = put_lit(p, "\" fill=\"#");
      p = put_hex6(p, data_ink(colour, behind));
      // A halo of the backdrop under the glyphs: the points a name crosses
      // never stand behind its letters.
      p = put_lit(p, "\" stroke=\"#");
      p = put_hex6(p, behind);
      p = put_lit(p, "\" stroke-width=\"3\" stroke-linejoin=\"round\" paint-order=\"stroke\">");
      w.end(p);
      w.xml(name);
      w.lit("</text>");
    }
    w.lit("</g>");
  }
  return wordcloud_wrap_page(o, page);
}

}  // namespace zq::plot
