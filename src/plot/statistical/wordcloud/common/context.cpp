// Words as a small text network: golden-angle start positions (heavier words
// nearer the centre), a fixed number of force steps over the caller's edges,
// then fitted into the canvas. A word whose laid-out spot is taken moves
// near it, shrinks or is left out (its card stays): words never overlap.
#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/statistical/wordcloud/common/writers.hpp"

namespace zq::plot {

namespace {

// In radians, about 137.5 degrees: the turn that keeps successive words from lining up on common
// rays.
constexpr double kGoldenAngle = 2.399963229728653;
// There is no test for having settled, so the cost is fixed by the word count: 200 words make
// 19,900 pairs, or about 4.4 million pair steps.
constexpr int kIterations = 220;

// Both vectors use the index of the selection's words, sizes and weights.
struct Layout {
  std::vector<double> x, y;
};

// Sums three forces for each word: a push from every other word, a pull along its edges and a weak
// pull to the centre. Positions move only after all forces of a step are summed, so the order of
// pairs and edges does not favour a word.
void run_forces(Layout& l, const WordcloudOptions& o, double cx, double cy) {
  const size_t n = l.x.size();
  const size_t edges = std::min(o.edges_i.size(), o.edges_j.size());
  std::vector<double> vx(n, 0.0), vy(n, 0.0), fx(n), fy(n);
  for (int it = 0; it < kIterations; ++it) {
    std::fill(fx.begin(), fx.end(), 0.0);
    std::fill(fy.begin(), fy.end(), 0.0);
    for (size_t k = 0; k < n; ++k)
      for (size_t m = k + 1; m < n; ++m) {
        const double dx = l.x[k] - l.x[m], dy = l.y[k] - l.y[m];
        // The added 1 keeps the divisions below finite when two words share a spot; their offset
        // is zero then, so they do not push each other.
        const double d2 = dx * dx + dy * dy + 1;
        const double f = 900 / d2;
        const double root = std::sqrt(d2);
        const double ax = dx * f / root, ay = dy * f / root;
        fx[k] += ax;
        fy[k] += ay;
        fx[m] -= ax;
        fy[m] -= ay;
      }
    for (size_t e = 0; e < edges; ++e) {
      const int64_t a = o.edges_i[e], b = o.edges_j[e];
      // An edge naming an index outside the layout is skipped, not an error.
      if (a < 0 || b < 0 || static_cast<uint64_t>(a) >= n || static_cast<uint64_t>(b) >= n) continue;
      double c = 0.07;
      // The weight list may be shorter than the edges; an edge without a weight pulls like one of
      // weight 1. The sign is ignored, so -2 pulls as 2 does, with 0.14.
      if (e < o.edges_w.size()) {
        const double w = std::fabs(o.edges_w[e]);
        c = 0.07 * (w > 0.1 ? w : 0.1);  // NaN counts as 0.1
      }
      const size_t ia = static_cast<size_t>(a), ib = static_cast<size_t>(b);
      const double dx = l.x[ib] - l.x[ia], dy = l.y[ib] - l.y[ia];
      const double dist = std::sqrt(dx * dx + dy * dy);
      const double d = dist > 1 ? dist : 1;
      // The distance cancels out, leaving a pull of c times the offset: 7 for weight 1 at 100 px,
      // where the push is only about 0.09.
      const double ax = dx * (c * d) / d, ay = dy * (c * d) / d;
      fx[ia] += ax;
      fy[ia] += ay;
      fx[ib] -= ax;
      fy[ib] -= ay;
    }
    for (size_t k = 0; k < n; ++k) {
      fx[k] += 0.007 * (cx - l.x[k]);
      fy[k] += 0.007 * (cy - l.y[k]);
      // The damping bounds the speed: under a steady force of 1 it levels off near 5.2. The
      // position below uses the new velocity, so these lines keep their order.
      vx[k] = 0.86 * (vx[k] + 0.85 * fx[k]);
      vy[k] = 0.86 * (vy[k] + 0.85 * fy[k]);
      l.x[k] += 0.85 * vx[k];
      l.y[k] += 0.85 * vy[k];
    }
  }
}

// Centres the layout's bounding box on (cx, cy) and scales it to the canvas. A NaN coordinate is
// left out of the box and stays NaN.
void fit_into_canvas(Layout& l, double W, double B, double cx, double cy) {
  double xmin = std::numeric_limits<double>::infinity(), xmax = -xmin, ymin = xmin, ymax = -xmin;
  for (size_t k = 0; k < l.x.size(); ++k) {
    if (!std::isnan(l.x[k])) {
      xmin = std::min(xmin, l.x[k]);
      xmax = std::max(xmax, l.x[k]);
    }
    if (!std::isnan(l.y[k])) {
      ymin = std::min(ymin, l.y[k]);
      ymax = std::max(ymax, l.y[k]);
    }
  }
  const double sx = xmax - xmin, sy = ymax - ymin;
  // One scale for both axes keeps the layout's proportions; it can enlarge as well as shrink. A
  // width of 900 leaves 54 px each side. A spread of 1 or less counts as 1, so a single word
  // divides by 1 and lands on the centre.
  const double t = std::min((W - 108) / (sx > 1 ? sx : 1), (B - 81) / (sy > 1 ? sy : 1));
  const double mx = (xmin + xmax) / 2, my = (ymin + ymax) / 2;
  for (size_t k = 0; k < l.x.size(); ++k) {
    l.x[k] = (l.x[k] - mx) * t + cx;
    l.y[k] = (l.y[k] - my) * t + cy;
  }
}

}  // namespace

std::string wordcloud_render_context(const WordcloudOptions& o) {
  const std::optional<WordSelection> s = wordcloud_select_words(o);
  if (!s) return {};
  const size_t n = s->words.size();
  const double W = o.width, H = o.height, top = s->top;
  const double B = H - top, cx = W / 2, cy = top + B / 2;
  double wmax = 0;
  for (double w : s->weights)
    if (w > wmax) wmax = w;
  // At least 1, so weights that are all zero do not divide by zero. Weights all below 1 therefore
  // leave even the heaviest word off the centre.
  const double m = std::max(wmax, 1.0);
  const double rs = 0.36 * std::min(B, W);

  Layout l{std::vector<double>(n), std::vector<double>(n)};
  for (size_t k = 0; k < n; ++k) {
    // A weight below 0 (or NaN) starts where weight 0 does, on the outer circle.
    const double w = s->weights[k];
    // The heaviest word, if its weight is 1 or more, gets share 1 and starts at the centre. A
    // quarter of that weight gives about 0.44, so it starts at 0.56 of the outer radius.
    const double share = w > 0 ? std::pow(w / m, 0.6) : 0.0;
    const double r = (1 - share) * rs;
    const double angle = static_cast<double>(k) * kGoldenAngle;
    l.x[k] = cx + r * std::cos(angle);
    l.y[k] = cy + r * std::sin(angle);
  }
  // Without edges the push between words is skipped too, and the starting spiral is only scaled.
  if (std::min(o.edges_i.size(), o.edges_j.size()) > 0) run_forces(l, o, cx, cy);
  fit_into_canvas(l, W, B, cx, cy);

  LabelPlacer labels(2, top, W - 2, H - 2);
  std::vector<std::optional<LabelSpot>> spot(n);
  // Earlier words claim their spots first, so this needs the final coordinates and a later word is
  // the one that gives way.
  for (size_t k = 0; k < n; ++k) spot[k] = labels.place(s->words[k], s->sizes[k], l.x[k], l.y[k]);

  const bool by_category = o.category_indices.size() >= n;
  ChartCanvas page = wordcloud_begin_page(o, capped_reserve(n, 340, 2048));
  std::string& out = page.out;
  wordcloud_write_svg_header(out, o.width, o.height, wordcloud_background(o, "#fafafa"));
  // The words are data: each in its hue as dark as reads on the backdrop.
  const uint32_t behind = wordcloud_backdrop(wordcloud_background(o, "#fafafa"));
  DataInk ink;
  wordcloud_write_title(out, o.width, o.title, "#0f172a", wordcloud_background(o, "#fafafa"));
  {
    MarkWriter w(out);
    for (size_t k = 0; k < n; ++k) {
      if (!spot[k]) continue;
      size_t colour_at = s->order[k];
      if (by_category) {
        const int32_t g = o.category_indices[s->order[k]];
        // A negative category would wrap to a huge index in the cast, so all below 1 take colour
        // 0.
        colour_at = g < 1 ? 0 : static_cast<size_t>(g);
      }
      w.lit("<text");
      wordcloud_write_word_data(w, *s, k);
      char* p = w.begin(320);
      p = put_label_spot(p, *spot[k]);
      p = put_lit(p, "\" fill=\"#");
      p = put_hex6(p, ink.on(palette_colour(o.colours, colour_at), behind));
      p = put_lit(p, "\" style=\"cursor:pointer\">");
      w.end(p);
      w.xml(s->words[k]);
      w.lit("</text>");
    }
  }
  return wordcloud_wrap_page(o, page, *s);
}

}  // namespace zq::plot
