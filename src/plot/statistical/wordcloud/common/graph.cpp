// A keyword graph: each word a circle on a golden-angle spiral (heavier words
// nearer the centre) labelled above it, the caller's edges as curves below.
// A label never covers a node or another label: where the spot above its
// node is taken it moves round the node, shrinks or is left out (its node
// and card stay).
#include <algorithm>
#include <cmath>

#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/wordcloud/common/writers.hpp"

namespace zq::plot {

namespace {

// The turn between successive words in radians, about 137.5 degrees. It is an irrational share of
// a full circle, so words of equal weight, which share one distance from the centre, still never
// fall on the same direction.
constexpr double kGoldenAngle = 2.399963229728653;

// v limited to lo .. hi; lo wins when the range is empty.
double limit_to(double v, double lo, double hi) {
  // The upper test runs first, so the lower one has the last word: 9 in the empty range 10 .. 8
  // becomes 8, then 10.
  if (v > hi) v = hi;
  if (v < lo) v = lo;
  return v;
}

}  // namespace

std::string wordcloud_render_graph(const WordcloudOptions& o) {
  const std::optional<WordSelection> s = wordcloud_select_words(o);
  if (!s) return {};
  const size_t n = s->words.size();
  const double W = o.width, H = o.height, top = s->top;
  const double B = H - top, cx = W / 2, cy = top + B / 2;
  const double R = 0.4 * std::min(B, W);
  double wmax = 0;
  for (double w : s->weights)
    if (w > wmax) wmax = w;
  // At least 1, so weights that are all zero do not divide by zero, and weights below 1 are not
  // scaled up to full size.
  const double m = std::max(wmax, 1.0);
  const double lo = o.min_font, hi = 0.6 * o.max_font;

  std::vector<double> x(n), y(n);
  for (size_t k = 0; k < n; ++k) {
    // Weight m lands at 0.12 R and weight 0 at 1.07 R, which is 0.428 of the band's shorter side
    // and so still inside it. With m = 10, a weight of 5 gives 0.475 R + 0.12 R = 0.595 R.
    const double rho = (1 - s->weights[k] / m) * 0.95 * R + 0.12 * R;
    const double angle = static_cast<double>(k) * kGoldenAngle;
    x[k] = cx + rho * std::cos(angle);
    y[k] = cy + rho * std::sin(angle);
  }

  std::vector<double> radius(n);
  LabelPlacer labels(2, top, W - 2, H - 2);
  // Every node is blocked before the first label is placed; in a single loop an early label could
  // cover a node that comes later.
  for (size_t k = 0; k < n; ++k) {
    const double r = radius[k] = limit_to(s->weights[k] / m * 14 + 4, 3, 22);
    labels.block(x[k] - r, y[k] - r, 2 * r, 2 * r);
  }
  std::vector<std::optional<LabelSpot>> spot(n);
  // The offsets put the label's box 2 px above the circle: for a radius of 18 and a box 26 px
  // high, its centre is at y - 13 - 20 and its lower edge at y - 20. Earlier words choose first,
  // since each placed label blocks the later ones.
  for (size_t k = 0; k < n; ++k)
    spot[k] = labels.place(s->words[k], limit_to(0.55 * s->sizes[k], lo, hi), x[k], y[k], -0.5, -radius[k] - 2);

  ChartCanvas page = wordcloud_begin_page(o, capped_reserve(n, 360, 4096));
  std::string& out = page.out;
  wordcloud_write_svg_header(out, o.width, o.height, wordcloud_background(o, "#ffffff"));
  wordcloud_write_title(out, o.width, o.title, "#0f172a", wordcloud_background(o, "#ffffff"));
  {
    MarkWriter w(out);
    w.lit("<g class=\"zq-edges\" pointer-events=\"none\">");
    const size_t edges = std::min(o.edges_i.size(), o.edges_j.size());
    for (size_t e = 0; e < edges; ++e) {
      const int64_t ea = o.edges_i[e], eb = o.edges_j[e];
      // An edge with an end outside the drawn words is skipped before its indices reach x and y.
      if (ea < 0 || eb < 0 || static_cast<uint64_t>(ea) >= n || static_cast<uint64_t>(eb) >= n) continue;
      const size_t a = static_cast<size_t>(ea), b = static_cast<size_t>(eb);
      const double v = e < o.edges_w.size() ? o.edges_w[e] : 1.0;
      // The width follows the root of the weight's size, its sign ignored: 1 gives 1.2 px, 4 gives
      // 2.1, and from 9 on it stays at 3.
      double sw = std::max(0.4, 0.9 * std::sqrt(std::fabs(v)) + 0.3);
      if (sw > 3) sw = 3;
      // The control point is the midpoint moved sideways by 0.12 of the chord. From (0,0) to
      // (100,0) it is (50,-12), so the curve rises 6 px; the reverse edge bends to the other side,
      // keeping the two apart.
      const double qx = (x[a] + x[b]) / 2 + 0.12 * (y[b] - y[a]);
      const double qy = (y[a] + y[b]) / 2 - 0.12 * (x[b] - x[a]);
      char* p = w.begin(320);
      p = put_lit(p, "<path d=\"M");
      p = put_fixed2(p, x[a]);
      *p++ = ',';
      p = put_fixed2(p, y[a]);
      p = put_lit(p, " Q");
      p = put_fixed2(p, qx);
      *p++ = ',';
      p = put_fixed2(p, qy);
      *p++ = ' ';
      p = put_fixed2(p, x[b]);
      *p++ = ',';
      p = put_fixed2(p, y[b]);
      p = put_lit(p, "\" stroke=\"#");
      p = put_hex6(p, palette_colour(o.colours, a));
      p = put_lit(p, "\" stroke-opacity=\"0.30\" stroke-width=\"");
      p = put_fixed2(p, sw);
      p = put_lit(p, "\" fill=\"none\"/>");
      w.end(p);
    }
    w.lit("</g><g class=\"zq-nodes\">");
    // The labels stand on the page itself, never on a node.
    const uint32_t label_ink = data_ink(0x0f172a, wordcloud_backdrop(wordcloud_background(o, "#ffffff")));
    for (size_t k = 0; k < n; ++k) {
      const double r = radius[k];
      const uint32_t colour = palette_colour(o.colours, s->order[k]);
      // The tag stays open here for the word's data and is closed below, after the cursor style.
      w.lit("<g");
      wordcloud_write_word_data(w, *s, k);
      char* p = w.begin(512);
      p = put_lit(p, " style=\"cursor:pointer\"><circle cx=\"");
      p = put_fixed2(p, x[k]);
      p = put_lit(p, "\" cy=\"");
      p = put_fixed2(p, y[k]);
      p = put_lit(p, "\" r=\"");
      p = put_fixed2(p, r);
      p = put_lit(p, "\" fill=\"#");
      p = put_hex6(p, colour);
      p = put_lit(p, "\" fill-opacity=\"0.85\" stroke=\"#0f172a\" stroke-opacity=\"0.25\" stroke-width=\"0.8\"/>");
      w.end(p);
      if (spot[k]) {
        p = w.begin(320);
        p = put_lit(p, "<text");
        p = put_label_spot(p, *spot[k]);
        p = put_lit(p, "\" fill=\"#");
        p = put_hex6(p, label_ink);
        p = put_lit(p, "\">");
        w.end(p);
        w.xml(s->words[k]);
        w.lit("</text>");
      }
      w.lit("</g>");
    }
    w.lit("</g>");
  }
  return wordcloud_wrap_page(o, page, *s);
}

}  // namespace zq::plot
