// The spiral placement: the walk from the band centre outward (its offsets
// tabulated once per canvas), the grid of placed boxes that answers the
// overlap question, and the word placer built from them.
#pragma once
#include <cstdint>
#include <cmath>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq::plot {

// One word that found a place: its box, font size and selection position.
struct PlacedWord {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  double size = 0;
  size_t index = 0;
};

// Answers whether a candidate box (x, y, w, h) may be used, given the band
// centre (cx, cy) and half extents (rx, ry).
using BoxFitTest = std::function<bool(double, double, double, double, double, double, double, double)>;

// The offsets of an elliptical Archimedean spiral: step i sits at
// (rho_i cos theta_i, squeeze rho_i sin theta_i), rho and theta being running
// sums of their steps from 0, the walk ending once rho exceeds `limit`. The
// steps are computed once per canvas, at most kTableCap of them: on a canvas
// so large that the spiral runs longer, the walk ends at the table's end, so
// that a shape without a place costs a bounded walk, in time and in memory.
class SpiralWalk {
 public:
  static constexpr size_t kTableCap = size_t{1} << 20;

  SpiralWalk(double rho_step, double theta_step, double squeeze, double limit);

  size_t table_size() const { return steps_.size(); }
  double dx(size_t i) const { return steps_[i].dx; }
  double dy(size_t i) const { return steps_[i].dy; }
  // Whether the spiral goes on past the table (a huge canvas).
  bool truncated() const { return truncated_; }

 private:
  struct Step {
    double dx, dy;
  };
  std::vector<Step> steps_;
  bool truncated_ = false;
};

// Numbered extents on a uniform grid of about 32 px cells over the canvas
// (extents outside it land in the edge cells). visit() calls f(id) for every
// stored extent that may meet the query extent (possibly more than once),
// never missing one that does, until f returns true; whether one did. An
// extent with a NaN edge is not stored and never queried: it meets nothing.
class CellGrid {
 public:
  CellGrid(double x0, double y0, double width, double height);
  void insert(uint32_t id, double x, double y, double w, double h);

  template <class F>
  bool visit(double x, double y, double w, double h, F&& f) const {
    int32_t c0, r0, c1, r1;
    if (!span(x, y, w, h, 0.0, c0, r0, c1, r1)) return false;
    for (int32_t r = r0; r <= r1; ++r)
      for (int32_t c = c0; c <= c1; ++c)
        for (uint32_t id : cells_[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)])
          if (f(id)) return true;
    return false;
  }

 private:
  bool span(double x, double y, double w, double h, double pad, int32_t& c0, int32_t& r0, int32_t& c1,
            int32_t& r1) const;
  int32_t cell_of(double t, double origin, double inverse, int32_t count) const;

  double x0_, y0_, inv_cw_, inv_ch_;
  int32_t cols_, rows_;
  std::vector<std::vector<uint32_t>> cells_;
};

// Placed rectangles: overlaps(x, y, w, h) is true exactly when some inserted
// box overlaps the candidate (boxes that only touch do not), whatever order
// the boxes are looked at in.
class BoxGrid {
 public:
  BoxGrid(double x0, double y0, double width, double height) : grid_(x0, y0, width, height) {}
  void insert(double x, double y, double w, double h) {
    grid_.insert(static_cast<uint32_t>(boxes_.size()), x, y, w, h);
    boxes_.push_back({x, y, w, h});
  }
  bool overlaps(double x, double y, double w, double h) const {
    return grid_.visit(x, y, w, h, [&](uint32_t id) {
      const Box& q = boxes_[id];
      return x + w > q.x && x < q.x + q.w && y + h > q.y && y < q.y + q.h;
    });
  }

 private:
  struct Box {
    double x, y, w, h;
  };
  CellGrid grid_;
  std::vector<Box> boxes_;
};

// The tabulated candidate centres of one canvas (band centre plus each
// spiral step) and the steps still worth trying for a solid shape (a box or
// disc of positive size, which holds its own centre): those whose centre lies
// in the given region and inside no placed shape. A step is dropped only when
// every solid candidate there would surely be refused, so walking the live
// steps finds the same place as walking them all.
class CandidateCentres {
 public:
  CandidateCentres(const SpiralWalk& spiral, double cx, double cy, double x0, double y0, double x1, double y1);
  double x(size_t i) const { return x_[i]; }
  double y(size_t i) const { return y_[i]; }
  size_t size() const { return x_.size(); }
  const std::vector<uint32_t>& live() const { return live_; }
  // Drops the live steps whose centre satisfies inside(x, y).
  template <class F>
  void drop_if(F&& inside) {
    size_t out = 0;
    for (uint32_t i : live_)
      if (!inside(x_[i], y_[i])) live_[out++] = i;
    live_.resize(out);
  }

 private:
  std::vector<double> x_, y_;
  std::vector<uint32_t> live_;
};

// A hundredth of a pixel inside a placed shape's edges: a centre this far in
// is inside whatever the rounding of the candidate's own coordinates.
inline constexpr double kCentreMargin = 0.01;

// Box width of a word at a font size: the margin + size x its character
// factors; the text drawn in the box spans the box less the margin.
inline constexpr double kWordBoxMargin = 8;
double wordcloud_word_width(std::string_view word, double size);

// The rank rule of a cloud. Words come in list order (largest first); each
// takes its own size, no larger than the word before it, and where `boxes`
// finds no place for it, 0.9 of that size again and again down to the list's
// smallest size. A word still without a place ends the cloud: every word
// left out ranks below every word drawn. Passed over without ending it are a
// word that would not fit in the band alone even at the smallest size and a
// word whose size is not a finite number; the first word falls back to the
// band centre at its last size. `boxes` answers find(w, h, x, y) (a place for
// a w x h box, its corner in x, y) and add(x, y, w, h) (a box now placed).
// A style that draws a mark above each word asks for `head` more height in
// every box (per_size x size + px), so that the mark has room of its own.
inline constexpr double kWordShrink = 0.9;
struct WordHead {
  double per_size = 0;
  double px = 0;
  double at(double size) const { return per_size * size + px; }
};
template <class Boxes>
std::vector<PlacedWord> wordcloud_place_in_rank_order(std::span<const std::string> words,
                                                      std::span<const double> sizes, double W, double H, double T,
                                                      Boxes& boxes, WordHead head = {});

// The words by the rank rule, each at the first spiral step whose box lies
// in the band (2 px inside its sides and bottom, on or below its top), passes
// `fit` and overlaps no placed box. The walk ends at the end of the spiral's
// table.
std::vector<PlacedWord> wordcloud_place_words(std::span<const std::string> words, std::span<const double> sizes,
                                              double width, double height, double top, const BoxFitTest& fit,
                                              WordHead head = {});

// Labels a style anchors to a point of its own (a node, a laid-out
// position), placed from their boxes: each at the first free spot of a few
// rings around the anchor (the style's preferred spot first), shifted inside
// the band where it would cross an edge, over no blocked box and no label
// placed before it; where none is free, smaller (0.85 of the size each
// time, never below 8 px: where 8 px finds no room the sizes between are
// not tried); else nothing, and the label is left out. The box
// is the text as the kit's faces draw it (text_width_drawn) by 1.2 x size,
// with a pixel all round; the label is drawn centred on the spot with a
// central baseline, stretched or squeezed to `length` (the words are bold,
// wider than the kit's faces' regular advances) so that it keeps to its box.
struct LabelSpot {
  double x = 0;
  double y = 0;
  double size = 0;
  double length = 0;
};
class LabelPlacer {
 public:
  LabelPlacer(double x0, double y0, double x1, double y1);
  // A mark no label may cover.
  void block(double x, double y, double w, double h) { grid_.insert(x, y, w, h); }
  // `x, y` is the anchor, `dy` the preferred spot's offset from it in
  // label heights (-0.5: the label's bottom on the anchor), `gap` pixels
  // added to that offset.
  std::optional<LabelSpot> place(std::string_view text, double size, double x, double y, double dy = 0,
                                 double gap = 0);

 private:
  bool free_at(double& cx, double& cy, double w, double h) const;
  std::optional<LabelSpot> find(std::string_view text, double size, double x, double y, double dy,
                                double gap) const;
  double x0_, y0_, x1_, y1_;
  BoxGrid grid_;
};

template <class Boxes>
std::vector<PlacedWord> wordcloud_place_in_rank_order(std::span<const std::string> words,
                                                      std::span<const double> sizes, double W, double H, double T,
                                                      Boxes& boxes, WordHead head) {
  double smallest = std::numeric_limits<double>::infinity();
  for (size_t k = 0; k < words.size(); ++k)
    if (std::isfinite(sizes[k])) smallest = std::min(smallest, sizes[k]);
  std::vector<PlacedWord> placed;
  placed.reserve(words.size());
  double cap = std::numeric_limits<double>::infinity();
  for (size_t k = 0; k < words.size(); ++k) {
    double size = std::min(sizes[k], cap);  // NaN stays NaN
    double w = wordcloud_word_width(words[k], size), h = size * 1.3 + 4 + head.at(size);
    double x = 0, y = 0;
    bool found = false;
    if (std::isfinite(size)) {
      for (;;) {
        if ((found = boxes.find(w, h, x, y))) break;
        const double next = std::max(size * kWordShrink, smallest);
        if (!(next < size)) break;
        size = next;
        w = wordcloud_word_width(words[k], size);
        h = size * 1.3 + 4 + head.at(size);
      }
    }
    if (!found) {
      if (placed.empty()) {
        x = W / 2 - w / 2;
        y = T + (H - T) / 2 - h / 2;
      } else if (!std::isfinite(size) || w > W - 4 || h > H - 2 - T) {
        continue;
      } else {
        break;
      }
    }
    if (std::isfinite(size)) cap = size;
    placed.push_back({x, y, w, h, size, k});
    boxes.add(x, y, w, h);
  }
  return placed;
}

}  // namespace zq::plot
