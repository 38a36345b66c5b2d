// What the native window decides, apart from drawing: the display order and
// the filters, the statistics, the readouts, the hover-card layout and the
// element rectangles of the 2D area. Plain functions over the window state.
#pragma once
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "viewer/viewer_app.hpp"

namespace zq::viewer {

// Elements set in both bit sets and inside the values, in index order or
// sorted by value (sort mode 1 up, 2 down; stable, NaN last).
std::vector<size_t> viewer_visible_indices(const ViewerApp& app, std::span<const double> values);

// The largest value that is a number, minus infinity when there is none.
double max_number(std::span<const double> values);
// The largest finite value, minus infinity when there is none.
double max_finite(std::span<const double> values);

// Keeps the elements whose value is at least threshold % (clamped to 0..100)
// of the largest value.
void apply_threshold_filter(ViewerApp& app, std::span<const double> values);
// Keeps the first `limit_value` elements of the display order.
void apply_limit(ViewerApp& app, std::span<const double> values);
// Sum, Mean, Max, Min and Count of the visible values that are numbers
// (a missing value, NaN, is left out); empty when none.
std::map<std::string, double> visible_statistics(const BitSet& visible, std::span<const double> values);
// "Sum: 12.50".
std::string statistic_line(const std::string& name, double value);
// Shows (in both sets) the elements whose upper-cased label is one of `codes`.
void apply_region_filter(ViewerApp& app, std::span<const std::string> labels, const std::vector<std::string>& codes);
// Upper-cased country codes of the selected regions, each once.
std::vector<std::string> selected_region_codes(const std::array<bool, kRegionCount>& selected);
void reset_selection(ViewerApp& app);

// "🔍 1.2x", or "🔍 1/1.2" below 1.
std::string zoom_readout(float zoom);
// An optional "+" then digits, no overflow.
std::optional<uint64_t> parse_limit_text(std::string_view text);

// The chart-type list's button text.
std::string chart_type_button_text(uint8_t kind, const std::string& name, uint8_t current);

struct CardLayout {
  float x0, y0, width, height;
};
CardLayout hover_card_layout(const HoverRows& rows, Point anchor, const plot::PlotRect& clip);

// The rectangle an element answers hover and box selection with.
plot::PlotRect element_rect(size_t position, double value, size_t n, double max_value, const plot::PlotRect& plot,
                            bool vertical);
// The same on a value range: from the zero line (or the nearer edge) to the
// value, held inside the plot; a value that is not finite gets the zero line.
plot::PlotRect element_rect(size_t position, double value, size_t n, const ValueRange& range,
                            const plot::PlotRect& plot, bool vertical);

// Points of the values picked by `indices` inside `plot`; an index past the
// values makes no point but keeps its slot.
std::vector<Point> project_chart_values(std::span<const double> values, std::span<const size_t> indices,
                                        double max_value, const plot::PlotRect& plot, bool vertical);
// The same on a value range, the points held inside the plot; a value that is
// not finite gives a point with NaN coordinates, so that point i still
// belongs to index i.
std::vector<Point> project_chart_values(std::span<const double> values, std::span<const size_t> indices,
                                        const ValueRange& range, const plot::PlotRect& plot, bool vertical);

// 3D orbit camera.
inline constexpr float kPitchLimit = 1.4707963f;
void camera_refresh(View3dState& v);
void view3d_rotate_x(View3dState& v);
void view3d_rotate_y(View3dState& v);
void view3d_rotate_z(View3dState& v);
void view3d_zoom_by(View3dState& v, float factor);
void view3d_reset(View3dState& v);
void view3d_drag(View3dState& v, Point p);
std::string view3d_info_line(const View3dState& v);
// The 3D kind drawn for a 2D kind, from the current groups' lists.
uint8_t view3d_kind_for(uint8_t kind, const std::vector<std::pair<uint8_t, std::string>>& groups2d,
                        const std::vector<std::pair<uint8_t, std::string>>& groups3d);
// The nearest finite hit point strictly within 25 pixels.
std::optional<size_t> nearest_hit(const std::vector<plot::HitPoint>& hits, Point q);

}  // namespace zq::viewer
