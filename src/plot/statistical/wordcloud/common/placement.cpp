#include "plot/statistical/wordcloud/common/placement.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/wordcloud/common/selection.hpp"

namespace zq::plot {

SpiralWalk::SpiralWalk(double rho_step, double theta_step, double squeeze, double limit) {
  double rho = 0, theta = 0;
  for (;;) {
    if (steps_.size() == kTableCap) {
      truncated_ = true;
      return;
    }
    steps_.push_back({rho * std::cos(theta), squeeze * rho * std::sin(theta)});
    rho += rho_step;
    theta += theta_step;
    if (!(rho <= limit)) return;
  }
}

namespace {

// About 32 px cells, at most 256 a side.
int32_t cell_count(double extent) {
  if (!(extent > 32.0)) return 1;
  return extent >= 256.0 * 32.0 ? 256 : static_cast<int32_t>(extent / 32.0);
}

// A margin around stored boxes so that rounding in the cell arithmetic can
// never drop a pair that the exact test would call overlapping.
constexpr double kPad = 1.0;

}  // namespace

CellGrid::CellGrid(double x0, double y0, double width, double height)
    : x0_(x0), y0_(y0), cols_(cell_count(width)), rows_(cell_count(height)) {
  inv_cw_ = width > 0 ? cols_ / width : 1.0;
  inv_ch_ = height > 0 ? rows_ / height : 1.0;
  cells_.resize(static_cast<size_t>(cols_) * static_cast<size_t>(rows_));
}

int32_t CellGrid::cell_of(double t, double origin, double inverse, int32_t count) const {
  // Only which cell matters, not the exact edge: a stored extent is padded.
  const double c = (t - origin) * inverse;
  if (!(c > 0)) return 0;
  if (c >= count - 1) return count - 1;
  return static_cast<int32_t>(c);
}

bool CellGrid::span(double x, double y, double w, double h, double pad, int32_t& c0, int32_t& r0, int32_t& c1,
                    int32_t& r1) const {
  const double xe = x + w, ye = y + h;
  if (std::isnan(x) || std::isnan(y) || std::isnan(xe) || std::isnan(ye)) return false;
  c0 = cell_of(std::min(x, xe) - pad, x0_, inv_cw_, cols_);
  c1 = cell_of(std::max(x, xe) + pad, x0_, inv_cw_, cols_);
  r0 = cell_of(std::min(y, ye) - pad, y0_, inv_ch_, rows_);
  r1 = cell_of(std::max(y, ye) + pad, y0_, inv_ch_, rows_);
  return true;
}

void CellGrid::insert(uint32_t id, double x, double y, double w, double h) {
  int32_t c0, r0, c1, r1;
  if (!span(x, y, w, h, kPad, c0, r0, c1, r1)) return;
  for (int32_t r = r0; r <= r1; ++r)
    for (int32_t c = c0; c <= c1; ++c)
      cells_[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)].push_back(id);
}

CandidateCentres::CandidateCentres(const SpiralWalk& spiral, double cx, double cy, double x0, double y0, double x1,
                                   double y1) {
  const size_t n = spiral.table_size();
  x_.resize(n);
  y_.resize(n);
  live_.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    x_[i] = cx + spiral.dx(i);
    y_[i] = cy + spiral.dy(i);
    if (x_[i] >= x0 && x_[i] <= x1 && y_[i] >= y0 && y_[i] <= y1) live_.push_back(static_cast<uint32_t>(i));
  }
}

double wordcloud_word_width(std::string_view word, double size) {
  return kWordBoxMargin + size * text_width_units(word);
}

std::vector<PlacedWord> wordcloud_place_words(std::span<const std::string> words, std::span<const double> sizes,
                                              double width, double height, double top, const BoxFitTest& fit) {
  const double W = width, H = height, T = top;
  const double cx = W / 2, cy = T + (H - T) / 2;
  const double rx = W / 2 - 6, ry = (H - T) / 2 - 6;
  const SpiralWalk spiral(0.050929581789406514, 0.32, 0.65, std::max(W, H) / 1.6);
  // A solid box inside the band has its centre at least w/2 >= 0 from the
  // band's edges: one pixel of slack leaves rounding no say.
  CandidateCentres centres(spiral, cx, cy, 1, T - 1, W - 1, H - 1);
  BoxGrid grid(0, T, W, H - T);
  std::vector<PlacedWord> placed;
  placed.reserve(words.size());
  for (size_t k = 0; k < words.size(); ++k) {
    const double size = sizes[k];
    const double w = wordcloud_word_width(words[k], size);
    const double h = size * 1.3 + 4;
    double px = 0, py = 0;
    auto try_at = [&](double x, double y) {
      if (!(x >= 2 && x + w <= W - 2 && y >= T && y + h <= H - 2)) return false;
      // Both must pass; the overlap question is the cheaper one to ask first.
      if (grid.overlaps(x, y, w, h) || !fit(x, y, w, h, cx, cy, rx, ry)) return false;
      px = x;
      py = y;
      return true;
    };
    bool found = false;
    if (w > 0 && h > 0) {
      for (uint32_t i : centres.live())
        if (try_at(centres.x(i) - w / 2, centres.y(i) - h / 2)) {
          found = true;
          break;
        }
    } else {
      for (size_t i = 0; i < spiral.table_size() && !found; ++i)
        found = try_at(cx + spiral.dx(i) - w / 2, cy + spiral.dy(i) - h / 2);
    }
    if (!found) {
      if (!placed.empty()) continue;
      px = cx - w / 2;
      py = cy - h / 2;
    }
    placed.push_back({px, py, w, h, size, k});
    grid.insert(px, py, w, h);
    if (w > 2 * kCentreMargin && h > 2 * kCentreMargin) {
      const double x0 = px + kCentreMargin, x1 = px + w - kCentreMargin;
      const double y0 = py + kCentreMargin, y1 = py + h - kCentreMargin;
      centres.drop_if([&](double x, double y) { return x > x0 && x < x1 && y > y0 && y < y1; });
    }
  }
  return placed;
}

}  // namespace zq::plot
