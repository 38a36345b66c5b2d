#include "plot/statistical/wordcloud/common/placement.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/wordcloud/common/selection.hpp"

namespace zq::plot {

SpiralWalk::SpiralWalk(double rho_step, double theta_step, double squeeze, double limit)
    : rho_step_(rho_step), theta_step_(theta_step), squeeze_(squeeze), limit_(limit) {
  double rho = 0, theta = 0;
  for (;;) {
    if (steps_.size() == kTableCap) {
      rho_ = rho;
      theta_ = theta;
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
  cw_ = width > 0 ? width / cols_ : 1.0;
  ch_ = height > 0 ? height / rows_ : 1.0;
  cells_.resize(static_cast<size_t>(cols_) * static_cast<size_t>(rows_));
}

int32_t CellGrid::cell_of(double t, double origin, double size, int32_t count) const {
  const double c = std::floor((t - origin) / size);
  if (!(c > 0)) return 0;
  if (c >= count - 1) return count - 1;
  return static_cast<int32_t>(c);
}

bool CellGrid::span(double x, double y, double w, double h, double pad, int32_t& c0, int32_t& r0, int32_t& c1,
                    int32_t& r1) const {
  const double xe = x + w, ye = y + h;
  if (std::isnan(x) || std::isnan(y) || std::isnan(xe) || std::isnan(ye)) return false;
  c0 = cell_of(std::min(x, xe) - pad, x0_, cw_, cols_);
  c1 = cell_of(std::max(x, xe) + pad, x0_, cw_, cols_);
  r0 = cell_of(std::min(y, ye) - pad, y0_, ch_, rows_);
  r1 = cell_of(std::max(y, ye) + pad, y0_, ch_, rows_);
  return true;
}

void CellGrid::insert(uint32_t id, double x, double y, double w, double h) {
  int32_t c0, r0, c1, r1;
  if (!span(x, y, w, h, kPad, c0, r0, c1, r1)) return;
  for (int32_t r = r0; r <= r1; ++r)
    for (int32_t c = c0; c <= c1; ++c)
      cells_[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)].push_back(id);
}

namespace {

constexpr double kCoverMargin = 0.01;

int64_t cover_cells(double extent, double cell) {
  if (!(extent > 0)) return 0;
  return static_cast<int64_t>(std::ceil(extent / cell));
}

}  // namespace

CoverMap::CoverMap(double width, double top, double height) : top_(top) {
  const double longest = std::max(width, height - top);
  cell_ = longest > 2048 ? std::ceil(longest / 2048) : 1.0;
  cols_ = cover_cells(width, cell_);
  rows_ = cover_cells(height - top, cell_);
  bits_.assign(static_cast<size_t>(cols_ * rows_), 0);
}

int64_t CoverMap::cell(double x, double y) const {
  const double i = std::floor(x / cell_), j = std::floor((y - top_) / cell_);
  if (!(i >= 0 && i < static_cast<double>(cols_) && j >= 0 && j < static_cast<double>(rows_))) return -1;
  return static_cast<int64_t>(j) * cols_ + static_cast<int64_t>(i);
}

// Marks the cells of one row lying wholly within [x0, x1].
void CoverMap::mark_row(int64_t row, double x0, double x1) {
  const double a = std::max(std::ceil(x0 / cell_), 0.0);
  const double b = std::min(std::floor(x1 / cell_), static_cast<double>(cols_));
  if (!(a < b)) return;
  uint8_t* line = bits_.data() + row * cols_;
  std::fill(line + static_cast<int64_t>(a), line + static_cast<int64_t>(b), uint8_t{1});
}

void CoverMap::mark_box(double x, double y, double w, double h) {
  if (!(w > 0 && h > 0)) return;
  const double x0 = x + kCoverMargin, x1 = x + w - kCoverMargin;
  const double y0 = y + kCoverMargin - top_, y1 = y + h - kCoverMargin - top_;
  const double ja = std::max(std::ceil(y0 / cell_), 0.0);
  const double jb = std::min(std::floor(y1 / cell_), static_cast<double>(rows_));
  for (double j = ja; j < jb; ++j) mark_row(static_cast<int64_t>(j), x0, x1);
}

void CoverMap::mark_disc(double cx, double cy, double r) {
  const double rr = r - kCoverMargin;
  if (!(rr > 0) || std::isinf(rr)) return;
  const double ja = std::max(std::ceil((cy - rr - top_) / cell_), 0.0);
  const double jb = std::min(std::floor((cy + rr - top_) / cell_), static_cast<double>(rows_));
  for (double j = ja; j < jb; ++j) {
    // The square of row j lies in the disc where both its edges do.
    const double y0 = top_ + j * cell_, y1 = y0 + cell_;
    const double dy = std::max(std::fabs(y0 - cy), std::fabs(y1 - cy));
    if (dy >= rr) continue;
    const double half = std::sqrt(rr * rr - dy * dy);
    mark_row(static_cast<int64_t>(j), cx - half, cx + half);
  }
}

double wordcloud_word_width(std::string_view word, double size) { return 8 + size * wordcloud_text_units(word); }

std::vector<PlacedWord> wordcloud_place_words(std::span<const std::string> words, std::span<const double> sizes,
                                              double width, double height, double top, const BoxFitTest& fit) {
  const double W = width, H = height, T = top;
  const double cx = W / 2, cy = T + (H - T) / 2;
  const double rx = W / 2 - 6, ry = (H - T) / 2 - 6;
  const SpiralWalk spiral(0.050929581789406514, 0.32, 0.65, std::max(W, H) / 1.6);
  // Every word tries the same candidate centres: their cover cells once.
  CoverMap cover(W, T, H);
  std::vector<double> centre_x(spiral.table_size()), centre_y(spiral.table_size());
  std::vector<int64_t> centre_cell(spiral.table_size());
  for (size_t i = 0; i < spiral.table_size(); ++i) {
    centre_x[i] = cx + spiral.dx(i);
    centre_y[i] = cy + spiral.dy(i);
    centre_cell[i] = cover.cell(centre_x[i], centre_y[i]);
  }
  BoxGrid grid(0, T, W, H - T);
  std::vector<PlacedWord> placed;
  placed.reserve(words.size());
  for (size_t k = 0; k < words.size(); ++k) {
    const double size = sizes[k];
    const double w = wordcloud_word_width(words[k], size);
    const double h = size * 1.3 + 4;
    const bool solid = w > 0 && h > 0;  // a box that holds its own centre
    double px = 0, py = 0;
    const bool found = spiral.find([&](size_t i, double dx, double dy) {
      double x, y;
      if (i < centre_x.size()) {
        if (solid && cover.covered(centre_cell[i])) return false;
        x = centre_x[i] - w / 2;
        y = centre_y[i] - h / 2;
      } else {
        x = cx + dx - w / 2;
        y = cy + dy - h / 2;
      }
      if (!(x >= 2 && x + w <= W - 2 && y >= T && y + h <= H - 2)) return false;
      if (!fit(x, y, w, h, cx, cy, rx, ry) || grid.overlaps(x, y, w, h)) return false;
      px = x;
      py = y;
      return true;
    });
    if (!found) {
      if (!placed.empty()) continue;
      px = cx - w / 2;
      py = cy - h / 2;
    }
    placed.push_back({px, py, w, h, size, k});
    grid.insert(px, py, w, h);
    cover.mark_box(px, py, w, h);
  }
  return placed;
}

}  // namespace zq::plot
