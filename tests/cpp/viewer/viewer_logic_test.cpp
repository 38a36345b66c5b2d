/*
 * Drives the viewer's display logic without a window: each test calls the functions directly and
 * compares index lists, statistics, texts or coordinates with numbers worked out by hand. Tests
 * that need application state build a ViewerApp for a given element count. The threshold, limit
 * and region filters write into its bit sets, and visible_list reads the visible bits back as
 * ascending indices, while viewer_visible_indices returns the sorted display order. Several tests
 * reuse one app across steps, so later expectations depend on the sort mode, bits or camera state
 * left by earlier ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "viewer/viewer_logic.hpp"

using namespace zq::viewer;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();

ViewerApp app_for(size_t n) { return viewer_app_new(nullptr, n); }

// Reads the bits in index order and ignores sort_mode, so the result shows which elements survive
// a filter and not how they are drawn.
std::vector<size_t> visible_list(const ViewerApp& app, size_t n) {
  std::vector<size_t> out;
  for (size_t i = 0; i < n; ++i)
    if (app.visible_elements.get(i)) out.push_back(i);
  return out;
}
}  // namespace

TEST(ViewerLogic, DisplayOrderFollowsBitSetsAndSortMode) {
  ViewerApp app = app_for(4);
  std::vector<double> v{3, 1, 2, 1};
  app.sort_mode = 1;
  // Mode 1 sorts ascending. The two 1s at indices 1 and 3 tie and keep their index order.
  EXPECT_EQ(viewer_visible_indices(app, v), (std::vector<size_t>{1, 3, 2, 0}));
  app.sort_mode = 2;
  // Mode 2 sorts descending, and the tie still reads 1 before 3, so this order is not simply the
  // ascending one reversed.
  EXPECT_EQ(viewer_visible_indices(app, v), (std::vector<size_t>{0, 2, 1, 3}));
  // NaN goes last both ways.
  std::vector<double> with_nan{kNaN, 2, 1, 3};
  EXPECT_EQ(viewer_visible_indices(app, with_nan), (std::vector<size_t>{3, 1, 2, 0}));
  app.sort_mode = 1;
  EXPECT_EQ(viewer_visible_indices(app, with_nan), (std::vector<size_t>{2, 1, 3, 0}));
  // Bits past the element count read as set up to the end of the last word.
  ViewerApp three = app_for(3);
  EXPECT_EQ(viewer_visible_indices(three, std::vector<double>(10, 1.0)).size(), 10u);
  // Three elements need one 64-bit word, so indices 0 to 63 read as set and 64 to 69 are dropped.
  // With zero elements there is no word, and nothing is listed.
  EXPECT_EQ(viewer_visible_indices(three, std::vector<double>(70, 1.0)).size(), 64u);
  EXPECT_TRUE(viewer_visible_indices(app_for(0), v).empty());
  // sort_mode is 1 again here. Index 0 holds the largest value and came last, so clearing its
  // selection bit just shortens the earlier ascending result.
  app.selected_elements.set(0, false);
  EXPECT_EQ(viewer_visible_indices(app, v), (std::vector<size_t>{1, 3, 2}));
}

TEST(ViewerLogic, ThresholdFilter) {
  struct Case {
    std::vector<double> values;
    double threshold;
    std::vector<size_t> kept;
  };
  // The threshold is a percentage of the largest value, and a value equal to the cutoff stays: 50
  // on a maximum of 100 keeps 50 and 100, and 50 on a maximum of 8 keeps 4 and 8. A threshold of
  // 150 acts like 100 and keeps the maximum, and -5 acts like 0 and still drops -1. All-negative
  // data keeps nothing, and a NaN is dropped without spoiling the maximum.
  const Case cases[] = {
      {{10, 50, 100}, 50, {1, 2}}, {{10, 50, 100}, 150, {2}}, {{10, -1, 100}, -5, {0, 2}},
      {{-10, -20}, 50, {}},        {{kNaN, 4, 8}, 50, {1, 2}},
  };
  for (const auto& c : cases) {
    ViewerApp app = app_for(c.values.size());
    app.filter_threshold = c.threshold;
    apply_threshold_filter(app, c.values);
    EXPECT_EQ(visible_list(app, c.values.size()), c.kept) << c.threshold;
  }
}

TEST(ViewerLogic, LimitKeepsTheFirstOfTheDisplayOrder) {
  ViewerApp app = app_for(3);
  std::vector<double> v{5, 9, 7};
  app.sort_mode = 2;
  // Descending order of 5, 9, 7 is indices 1, 2, 0, so a limit of 2 hides index 0. Cutting by
  // plain index would wrongly keep 0 and 1.
  app.limit_value = 2;
  apply_limit(app, v);
  EXPECT_EQ(visible_list(app, 3), (std::vector<size_t>{1, 2}));
  // Zero is a real limit that hides everything; it does not mean unlimited.
  app.limit_value = 0;
  apply_limit(app, v);
  EXPECT_TRUE(visible_list(app, 3).empty());
}

TEST(ViewerLogic, StatisticsOverVisibleValues) {
  // A new BitSet starts with its bits set, so all three values count without further setup.
  zq::BitSet all(3);
  auto s = visible_statistics(all, std::vector<double>{1, 2, 3});
  EXPECT_EQ(s.at("Sum"), 6);
  EXPECT_EQ(s.at("Mean"), 2);
  EXPECT_EQ(s.at("Max"), 3);
  EXPECT_EQ(s.at("Min"), 1);
  EXPECT_EQ(s.at("Count"), 3);
  // A missing value (a null in the chart) is left out, not summed as NaN.
  auto n = visible_statistics(all, std::vector<double>{1, 2, kNaN});
  EXPECT_EQ(n.at("Sum"), 3);
  EXPECT_EQ(n.at("Mean"), 1.5);
  EXPECT_EQ(n.at("Max"), 2);
  EXPECT_EQ(n.at("Min"), 1);
  EXPECT_EQ(n.at("Count"), 2);
  zq::BitSet one(1);
  // With nothing to count the map is empty rather than filled with zeros, so a caller must check
  // before using at(), which throws on a missing key.
  EXPECT_TRUE(visible_statistics(one, std::vector<double>{kNaN}).empty());
  zq::BitSet none(3);
  none.clear_all();
  EXPECT_TRUE(visible_statistics(none, std::vector<double>{1, 2, 3}).empty());
  EXPECT_EQ(statistic_line("Sum", 12.5), "Sum: 12.50");
}

TEST(ViewerLogic, RegionFilterMatchesCodesWithoutCase) {
  ViewerApp app = app_for(3);
  std::vector<std::string> labels{"fr", "France", "DE"};
  // The whole label has to equal a code, ignoring case: "fr" matches "FR", but "France" does not
  // match by its first letters.
  apply_region_filter(app, labels, {"FR", "DE"});
  EXPECT_EQ(visible_list(app, 3), (std::vector<size_t>{0, 2}));
  // The filter clears the selection bit as well as the visible bit, which is why reset_selection
  // is needed to bring the element back.
  EXPECT_FALSE(app.selected_elements.get(1));
  // An empty code list matches no label and hides everything, instead of switching the filter off.
  apply_region_filter(app, labels, {});
  EXPECT_TRUE(visible_list(app, 3).empty());
  reset_selection(app);
  EXPECT_EQ(visible_list(app, 3).size(), 3u);
}

TEST(ViewerLogic, Readouts) {
  float z = 1.0f;
  z *= 1.2f;
  EXPECT_EQ(zoom_readout(z), "\xF0\x9F\x94\x8D 1.2x");
  // Below 1 the readout shows the reciprocal: 0.833 reads as 1/1.2, so one step out mirrors one
  // step in.
  EXPECT_EQ(zoom_readout(1.0f / 1.2f), "\xF0\x9F\x94\x8D 1/1.2");
  EXPECT_EQ(parse_limit_text("+7"), 7u);
  // A leading plus is accepted only with digits after it. Spaces and minus signs are refused, and
  // the 25-digit text is refused because it does not fit in 64 bits.
  for (const char* bad : {"", "+", "-3", " 4", "abc", "1234567890123456789012345"})
    EXPECT_FALSE(parse_limit_text(bad)) << bad;
  EXPECT_EQ(chart_type_button_text(2, "bar", 2), "[bar]");
  EXPECT_EQ(chart_type_button_text(1, "scatter", 2), "scatter");
}

TEST(ViewerLogic, HoverCardAndElementGeometry) {
  HoverRows rows{{"a", "xyz"}, {"image", "/missing.png"}};
  zq::plot::PlotRect clip{0, 0, 500, 500};
  CardLayout c = hover_card_layout(rows, {100, 200}, clip);
  EXPECT_EQ(c.height, 83);
  EXPECT_EQ(c.width, 60);
  // The card normally opens 15 to the right of the pointer: 100 + 15.
  EXPECT_EQ(c.x0, 115);
  // At 490 the card would span 505 to 565, past the clip edge at 500, so it flips to the left of
  // the pointer with a gap of 10 and starts at 420.
  CardLayout left = hover_card_layout(rows, {490, 200}, clip);
  EXPECT_EQ(left.x0, 490 - 60 - 10);
  // Near the top edge the card is held 5 below the clip's top instead of running out of it.
  CardLayout top = hover_card_layout(rows, {100, 10}, clip);
  EXPECT_EQ(top.y0, 5);
  zq::plot::PlotRect p{0, 0, 100, 50};
  // The rectangle is not cut to the plot: it reaches 15 past both sides of the 0 to 100 width and
  // 5 above the top.
  auto one = element_rect(0, 1, 1, 1, p, true);  // one element: band is the full width
  EXPECT_FLOAT_EQ(one.min_x, -15);
  EXPECT_FLOAT_EQ(one.max_x, 115);
  EXPECT_FLOAT_EQ(one.min_y, -5);
}

TEST(ViewerLogic, Projection) {
  zq::plot::PlotRect p{10, 20, 110, 220};
  std::vector<double> v{1, 2, 3};
  // Index 99 has no value and yields no point, but it still uses up its slot. Index 0 has value 1
  // of 2, so y is 220 - 200 / 2 = 120.
  auto pts = project_chart_values(v, std::vector<size_t>{0, 99, 1}, 2, p, true);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_FLOAT_EQ(pts[0].x, 10);
  EXPECT_FLOAT_EQ(pts[0].y, 120);
  EXPECT_FLOAT_EQ(pts[1].x, 110);  // position 2 of 3: the right edge
  EXPECT_FLOAT_EQ(pts[1].y, 20);
  // Horizontally the slots run down the plot, so the last of three sits at the bottom edge, 220.
  auto h = project_chart_values(v, std::vector<size_t>{0, 99, 1}, 2, p, false);
  EXPECT_FLOAT_EQ(h[1].y, 220);
  auto half = project_chart_values(std::vector<double>{0.5}, std::vector<size_t>{0}, 0.5, p, true);
  EXPECT_FLOAT_EQ(half[0].y, 120);  // scale never below 1
  // A NaN maximum also falls back to a scale of 1, so the value 1 reaches the right edge at 110
  // and no NaN gets into the coordinates.
  auto nan = project_chart_values(std::vector<double>{1}, std::vector<size_t>{0}, kNaN, p, false);
  EXPECT_FLOAT_EQ(nan[0].x, 110);
  EXPECT_TRUE(project_chart_values(v, std::vector<size_t>{5, 6}, 1, p, true).empty());
}

TEST(ViewerLogic, CameraControlsClampAndReset) {
  ViewerApp app = app_for(0);
  View3dState& v = app.view3d;
  // The starting eye fits both angles at 0.785 radians: cos squared is 0.5003981 and sin is
  // 0.7068252. The same angle prints as 44.98 degrees below.
  EXPECT_NEAR(v.camera.eye[0], 0.5003981f, 1e-6);
  EXPECT_NEAR(v.camera.eye[2], 0.7068252f, 1e-6);
  EXPECT_EQ(view3d_info_line(v),
            "Drag: Rotation | Scroll: Zoom | WASD/Arrows: Pan | Orbite: 44.98\xC2\xB0 \xC3\x89l\xC3\xA9vation: "
            "44.98\xC2\xB0 | Zoom: 1.00x | Pan: (0.00, 0.00)");
  for (int i = 0; i < 4; ++i) view3d_rotate_y(v);
  EXPECT_FLOAT_EQ(v.pitch, kPitchLimit);
  // Ten steps of 0.8 give about 0.107 and the eleventh would give 0.086, so the last step has to
  // hit the lower bound of 0.1.
  for (int i = 0; i < 11; ++i) view3d_zoom_by(v, 0.8f);
  EXPECT_FLOAT_EQ(v.zoom, 0.1f);
  // From 0.1, thirty steps of 1.2 would reach about 23.7, well past the upper bound of 10.
  for (int i = 0; i < 30; ++i) view3d_zoom_by(v, 1.2f);
  EXPECT_FLOAT_EQ(v.zoom, 10.0f);
  v.drag_last = Point{0, 0};
  view3d_drag(v, {0, -1000});
  EXPECT_FLOAT_EQ(v.pitch, kPitchLimit);
  // Reset goes to zero angles, not back to the starting 44.98 degrees, so the eye lies on the
  // first axis.
  view3d_reset(v);
  EXPECT_FLOAT_EQ(v.camera.eye[0], 1.0f);
  EXPECT_FLOAT_EQ(v.camera.eye[2], 0.0f);
  EXPECT_NE(view3d_info_line(v).find("Orbite: 0.00"), std::string::npos);
}

TEST(ViewerLogic, ThreeDKindAndHitPoints) {
  std::vector<std::pair<uint8_t, std::string>> g2{{0, "line"}, {1, "scatter"}, {2, "bar"}};
  std::vector<std::pair<uint8_t, std::string>> g3{{3, "l"}, {4, "s"}};
  // An empty 3D list still gives a 3D kind for position 1, the same 4 that the filled list gives
  // next.
  EXPECT_EQ(view3d_kind_for(1, g2, {}), 4);
  EXPECT_EQ(view3d_kind_for(1, g2, g3), 4);
  EXPECT_EQ(view3d_kind_for(2, g2, g3), 3);   // past the 3D list: its first kind
  EXPECT_EQ(view3d_kind_for(9, g2, g3), 3);
  // The returned number is the point's third field, not its place in the list. The NaN point must
  // neither win nor disturb the comparison between its neighbours.
  std::vector<zq::plot::HitPoint> hits{{10, 0, 1}, {-10, 0, 2}, {NAN, 0, 3}, {30, 0, 4}};
  EXPECT_EQ(nearest_hit(hits, {0, 0}), 1u);  // a tie keeps the earlier point
  // The closest points are about 100.5 away, beyond the pick distance, so there is no hit.
  EXPECT_FALSE(nearest_hit(hits, {0, 100}));
  EXPECT_FALSE(nearest_hit(hits, {NAN, 0}));
}
