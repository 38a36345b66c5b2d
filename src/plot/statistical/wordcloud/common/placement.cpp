#include "plot/statistical/wordcloud/common/placement.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/common/text_contrast.hpp"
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

namespace {

// Places on the tabulated spiral, overlaps asked of the grid of placed boxes.
class SpiralBoxes {
 public:
  SpiralBoxes(double W, double H, double T, const BoxFitTest& fit)
      : W_(W), H_(H), T_(T), cx_(W / 2), cy_(T + (H - T) / 2), rx_(W / 2 - 6), ry_((H - T) / 2 - 6), fit_(fit),
        spiral_(0.050929581789406514, 0.32, 0.65, std::max(W, H) / 1.6),
        // A solid box inside the band has its centre at least w/2 >= 0 from
        // the band's edges: one pixel of slack leaves rounding no say.
        centres_(spiral_, cx_, cy_, 1, T - 1, W - 1, H - 1),
        grid_(0, T, W, H - T) {}

  bool find(double w, double h, double& x, double& y) const {
    auto try_at = [&](double px, double py) {
      if (!(px >= 2 && px + w <= W_ - 2 && py >= T_ && py + h <= H_ - 2)) return false;
      // Both must pass; the overlap question is the cheaper one to ask first.
      if (grid_.overlaps(px, py, w, h) || !fit_(px, py, w, h, cx_, cy_, rx_, ry_)) return false;
      x = px;
      y = py;
      return true;
    };
    if (w > 0 && h > 0) {
      for (uint32_t i : centres_.live())
        if (try_at(centres_.x(i) - w / 2, centres_.y(i) - h / 2)) return true;
      return false;
    }
    for (size_t i = 0; i < spiral_.table_size(); ++i)
      if (try_at(cx_ + spiral_.dx(i) - w / 2, cy_ + spiral_.dy(i) - h / 2)) return true;
    return false;
  }

  void add(double x, double y, double w, double h) {
    grid_.insert(x, y, w, h);
    if (w > 2 * kCentreMargin && h > 2 * kCentreMargin) {
      const double x0 = x + kCentreMargin, x1 = x + w - kCentreMargin;
      const double y0 = y + kCentreMargin, y1 = y + h - kCentreMargin;
      centres_.drop_if([&](double px, double py) { return px > x0 && px < x1 && py > y0 && py < y1; });
    }
  }

 private:
  double W_, H_, T_, cx_, cy_, rx_, ry_;
  const BoxFitTest& fit_;
  SpiralWalk spiral_;
  CandidateCentres centres_;
  BoxGrid grid_;
};

}  // namespace

std::vector<PlacedWord> wordcloud_place_words(std::span<const std::string> words, std::span<const double> sizes,
                                              double width, double height, double top, const BoxFitTest& fit,
                                              WordHead head) {
  SpiralBoxes boxes(width, height, top, fit);
  return wordcloud_place_in_rank_order(words, sizes, width, height, top, boxes, head);
}

namespace {

// The rings around a label's anchor, in label widths and heights: the
// anchor's own spot, then eight directions (sideways, up and down first)
// at one, two and three steps.
struct RingStep {
  double dx, dy;
};
constexpr RingStep kRing[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
constexpr int kRings = 3;
constexpr double kLabelShrink = 0.85;

}  // namespace

LabelPlacer::LabelPlacer(double x0, double y0, double x1, double y1)
    : x0_(x0), y0_(y0), x1_(x1), y1_(y1), grid_(x0, y0, x1 - x0, y1 - y0) {}

bool LabelPlacer::free_at(double& cx, double& cy, double w, double h) const {
  if (!std::isfinite(cx) || !std::isfinite(cy)) return false;
  if (w > x1_ - x0_ || h > y1_ - y0_) return false;
  cx = std::clamp(cx, x0_ + w / 2, x1_ - w / 2);
  cy = std::clamp(cy, y0_ + h / 2, y1_ - h / 2);
  return !grid_.overlaps(cx - w / 2, cy - h / 2, w, h);
}

std::optional<LabelSpot> LabelPlacer::find(std::string_view text, double size, double x, double y, double dy,
                                           double gap) const {
  const double w = text_width_drawn(text, size) + 2, h = 1.2 * size + 2;
  const double px = x, py = y + dy * h + gap;
  double cx = px, cy = py;
  if (free_at(cx, cy, w, h)) return LabelSpot{cx, cy, size, w - 2};
  for (int ring = 1; ring <= kRings; ++ring)
    for (const RingStep& r : kRing) {
      cx = px + r.dx * ring * 0.5 * w;
      cy = py + r.dy * ring * h;
      if (free_at(cx, cy, w, h)) return LabelSpot{cx, cy, size, w - 2};
    }
  return std::nullopt;
}

std::optional<LabelSpot> LabelPlacer::place(std::string_view text, double size, double x, double y, double dy,
                                            double gap) {
  if (!std::isfinite(size)) return std::nullopt;
  size = data_text_size(size);
  std::optional<LabelSpot> spot = find(text, size, x, y, dy, gap);
  if (!spot && size > kMinDataTextSize) {
    // The least size first: where it finds no room the label is left out
    // without walking the sizes between (a crowded page asks this of most
    // of its labels); else the largest size between that finds room.
    const std::optional<LabelSpot> least = find(text, kMinDataTextSize, x, y, dy, gap);
    if (!least) return std::nullopt;
    for (double s = size * kLabelShrink; s > kMinDataTextSize && !spot; s *= kLabelShrink)
      spot = find(text, s, x, y, dy, gap);
    if (!spot) spot = least;
  }
  if (spot) {
    const double w = spot->length + 2, h = 1.2 * spot->size + 2;
    grid_.insert(spot->x - w / 2, spot->y - h / 2, w, h);
  }
  return spot;
}

}  // namespace zq::plot
