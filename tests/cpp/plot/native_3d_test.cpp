/*
 * Checks the 3D projection, the frame, the point layouts, the line, scatter and bar painters and
 * their hit points against positions worked out by hand. A scene bundles a camera, values and a
 * visible list into the painters' input, and a recording painter keeps each call in drawing order.
 * Expected screen positions mostly go through the same projection as the painters, so the camera
 * test comes first and pins that projection down with plain numbers. The painter tests then skip
 * the fixed block of frame shapes and look at the marks alone, so a change to the number of frame
 * shapes moves the indices used throughout. The last test reaches the painters through the
 * registry, which must be filled by the group initialisers beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "plot/controller/plot3d_registry.hpp"
#include "plot/default/_3d/frame.hpp"
#include "plot/default/_3d/painters_3d.hpp"
#include "plot/window_groups/chart_groups.hpp"

using namespace zq;
using plot::Camera3d;
using plot::Vec3f;
using viewer::Point;
using viewer::Rgba;

namespace {

// All calls go into one list, so the index of a shape is also its place in the drawing order. The
// marks are cut off after 119 shapes, so marks() may only be called when a whole frame was drawn;
// a view that projects nothing or a line with one point records fewer.
struct Recorder final : viewer::Painter {
  struct Shape {
    // Rectangles are kept too, as 'r' when filled and 's' when outlined.
    char kind;  // 'c' filled circle, 'o' outline, 'l' line, 't' text, 'm' monospace text
    // Circles and texts have one position, stored in both a and b.
    Point a, b;
    // The size is a radius for circles and a font size for texts; the width is that of the stroke
    // and stays 0 where there is none.
    float size, width;
    Rgba colour;
    std::string text;
  };
  std::vector<Shape> shapes;
  void circle_filled(Point c, float r, Rgba f) override { shapes.push_back({'c', c, c, r, 0, f, {}}); }
  void circle_stroke(Point c, float r, float w, Rgba f) override { shapes.push_back({'o', c, c, r, w, f, {}}); }
  void line(Point a, Point b, float w, Rgba c) override { shapes.push_back({'l', a, b, 0, w, c, {}}); }
  void rect_filled(Point a, Point b, Rgba f) override { shapes.push_back({'r', a, b, 0, 0, f, {}}); }
  void rect_stroke(Point a, Point b, float w, Rgba c) override { shapes.push_back({'s', a, b, 0, w, c, {}}); }
  void text(Point at, viewer::TextAnchor, std::string_view t, float s, Rgba c) override {
    shapes.push_back({'t', at, at, s, 0, c, std::string(t)});
  }
  void text_monospace(Point at, viewer::TextAnchor, std::string_view t, float s, Rgba c) override {
    shapes.push_back({'m', at, at, s, 0, c, std::string(t)});
  }
  // The shapes after the frame (108 lattice lines, 3 axes, 3 letters, 5 labels).
  std::vector<Shape> marks() const { return {shapes.begin() + 119, shapes.end()}; }
};

// Looks at the origin with a 45 degree field of view and an aspect of 1, so horizontal and
// vertical picture bounds are the same distance in the world.
Camera3d camera(Vec3f eye, Vec3f up = {0, 0, 1}, float near_plane = 0.001f, float far_plane = 1000.0f) {
  return {{eye.x, eye.y, eye.z}, {0, 0, 0}, {up.x, up.y, up.z}, 0.7853982f, 1.0f, near_plane, far_plane};
}

// The window's opening view: distance 1, yaw and pitch 0.785.
Camera3d window_camera() {
  float cp = std::cos(0.785f);
  return camera({cp * std::cos(0.785f), cp * std::sin(0.785f), std::sin(0.785f)});
}

// Wider than high, so that mixing up the two half sizes, 100 and 50, shows in the results.
const plot::PlotRect kRect{0, 0, 200, 100};
// The red channel is the entry number plus one, so a recorded colour tells which entry was used.
const std::vector<Rgba> kPalette{{1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255}};

// The input points at the scene's own recorder and camera. A copied or moved scene would still
// point into the old one, so build each in place and keep it there while painting.
struct Scene {
  Recorder rec;
  Camera3d cam;
  std::vector<double> values;
  std::vector<size_t> visible;
  plot::Plot3dPaintInput in;
  Scene(Camera3d c, std::vector<double> v, std::vector<size_t> order, double max_value = 4)
      : cam(c), values(std::move(v)), visible(std::move(order)) {
    in.painter = &rec;
    in.palette = kPalette;
    in.values = values;
    in.visible = visible;
    in.camera = &cam;
    in.rect = kRect;
    in.max_value = max_value;
  }
};

// Dereferences the projection, so the point must be one the camera can see.
Point screen(const Camera3d& cam, Vec3f p) { return *plot::plot3d_project_to_screen(cam, kRect, p); }

void expect_at(Point got, Point want) {
  EXPECT_NEAR(got.x, want.x, 1e-3);
  EXPECT_NEAR(got.y, want.y, 1e-3);
}

}  // namespace

TEST(Native3dCamera, ProjectionBoundsDepthRangeAndDegenerateViews) {
  // From +x looking at the origin: world -y is picture right, world z up.
  const Camera3d cam = camera({1, 0, 0});
  // At distance 1 from the eye, t is half the height of the view. A point 2 * t off the axis
  // therefore projects to 2, the outermost value still accepted, twice as far out as the picture's
  // edge.
  const float t = std::tan(cam.fov_y / 2);
  auto p = plot::camera_project_point(cam, {0, -2 * t, 0});
  ASSERT_TRUE(p);  // exactly at the bound
  EXPECT_EQ(p->x, 2.0f);
  EXPECT_TRUE(plot::camera_project_point(cam, {0, 0, 2 * t}));
  EXPECT_FALSE(plot::camera_project_point(cam, {0, -2.001f * t, 0}));
  EXPECT_FALSE(plot::camera_project_point(cam, {0, 0, -2.001f * t}));
  auto q = plot::camera_project_point(cam, {0, -t / 2, t / 4});
  ASSERT_TRUE(q);
  EXPECT_FLOAT_EQ(q->x, 0.5f);
  EXPECT_FLOAT_EQ(q->y, 0.25f);
  // The picture centre maps to (100, 50) and y is flipped: 100 + 0.5 * 100 = 150 and 50 - 0.25 *
  // 50 = 37.5.
  expect_at(plot::plot3d_picture_to_screen(kRect, *q), {150, 37.5f});

  // With the eye at x = 1, the four points below lie at depths 1, 0.4, -1 and 1.6, and only the
  // first is within 0.5 to 1.5.
  const Camera3d clipped = camera({1, 0, 0}, {0, 0, 1}, 0.5f, 1.5f);
  EXPECT_TRUE(plot::camera_project_point(clipped, {0, 0, 0}));
  EXPECT_FALSE(plot::camera_project_point(clipped, {0.6f, 0, 0}));   // nearer than near
  EXPECT_FALSE(plot::camera_project_point(clipped, {2, 0, 0}));      // behind the eye
  EXPECT_FALSE(plot::camera_project_point(clipped, {-0.6f, 0, 0}));  // beyond far

  // Looking along up: no right vector, every point lands on the centre.
  const Camera3d down = camera({0, 0, 1});
  for (Vec3f w : {Vec3f{0.1f, 0.2f, 0}, Vec3f{-0.2f, 0.1f, 0.1f}}) {
    auto c = plot::camera_project_point(down, w);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->x, 0.0f);
    EXPECT_EQ(c->y, 0.0f);
  }
  // Eye on the target: nothing projects, a bar view keeps only its labels.
  Camera3d none = camera({0, 0, 0});
  EXPECT_FALSE(plot::camera_project_point(none, {0.1f, 0, 0}));
  Scene s(none, {1, 2}, {0, 1});
  plot::bar3d_paint(&s.in);
  // The tick labels are placed from the rectangle and not through the camera, so they remain when
  // no point projects.
  ASSERT_EQ(s.rec.shapes.size(), 5u);
  for (const auto& shape : s.rec.shapes) EXPECT_EQ(shape.kind, 'm');
}

TEST(Native3dFrame, LatticeAxesLettersAndTicks) {
  EXPECT_EQ(plot::kLatticeColour, (Rgba{196, 196, 230, 100}));
  const Camera3d cam = window_camera();
  Recorder rec;
  plot::plot3d_paint_frame(rec, cam, kRect, 8);
  ASSERT_EQ(rec.shapes.size(), 119u);
  for (size_t i = 0; i < 108; ++i) {
    EXPECT_EQ(rec.shapes[i].kind, 'l');
    EXPECT_EQ(rec.shapes[i].width, 1.0f);
    EXPECT_EQ(rec.shapes[i].colour, plot::kLatticeColour);
  }
  // The first lattice segment is the vertical edge at (-0.25, -0.25).
  expect_at(rec.shapes[0].a, screen(cam, {-0.25f, -0.25f, -0.25f}));
  expect_at(rec.shapes[0].b, screen(cam, {-0.25f, -0.25f, 0.25f}));
  const Point origin = screen(cam, {0, 0, 0});
  const Rgba axes[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  const Vec3f ends[3] = {{0.15f, 0, 0}, {0, 0.15f, 0}, {0, 0, 0.15f}};
  for (int a = 0; a < 3; ++a) {
    // The frame's order is fixed: lattice at 0 to 107, axes at 108 to 110, letters at 111 to 113,
    // tick labels at 114 to 118.
    const auto& axis = rec.shapes[108 + a];
    EXPECT_EQ(axis.width, 2.0f);
    EXPECT_EQ(axis.colour, axes[a]);
    expect_at(axis.a, origin);
    const auto& letter = rec.shapes[111 + a];
    EXPECT_EQ(letter.text, std::string(1, "XYZ"[a]));
    EXPECT_EQ(letter.kind, 'm');
    EXPECT_EQ(letter.size, 12.0f);
    Point tip = screen(cam, ends[a]);
    // The letter sits 5 right of and 10 above the projected axis end.
    expect_at(letter.a, {tip.x + 5, tip.y - 10});
  }
  // The five labels are quarters of the maximum, so 8 gives steps of 2.
  const char* ticks[5] = {"0.0", "2.0", "4.0", "6.0", "8.0"};
  for (int k = 0; k < 5; ++k) {
    const auto& label = rec.shapes[114 + k];
    EXPECT_EQ(label.text, ticks[k]);
    EXPECT_EQ(label.kind, 'm');
    EXPECT_EQ(label.size, 11.0f);
    EXPECT_EQ(label.colour, (Rgba{180, 180, 200, 255}));
    // The labels hang on the centre (100, 50): x is 70, and y goes up from 56 for the first to 36
    // for the last.
    expect_at(label.a, {100 - 30, 50 + 6 - 5.0f * k});
  }
  // A maximum below 1 labels like 1.
  Recorder half, one;
  plot::plot3d_paint_tick_labels(half, kRect, plot::plot3d_floored_max(0.5));
  plot::plot3d_paint_tick_labels(one, kRect, 1);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(half.shapes[k].text, one.shapes[k].text);
  EXPECT_EQ(one.shapes[4].text, "1.0");
}

TEST(Native3dLayout, PointsOfEachKind) {
  struct Case {
    const char* what;
    // The arguments are the position in the visible list, the length of that list, the value and
    // the maximum.
    Vec3f (*place)(size_t, size_t, double, double);
    size_t position, count;
    double value, max_value;
    Vec3f want;
  };
  // Scatter points fill a cube whose side k is the smallest with k * k * k >= count: 8 gives 2, 27
  // gives 3, 28 gives 4. The position counts columns, then rows, then layers, so 13 with k = 3 is
  // cell (1, 1, 1), the centre. Bars fill a square in the same way, and cells spread evenly from
  // -0.25 to 0.25.
  const Case cases[] = {
      {"one scatter point stands on its height", plot::scatter3d_point, 0, 1, 2, 4, {0, 0, 0}},
      {"scatter k=2: column first", plot::scatter3d_point, 1, 8, 9, 4, {0.25f, -0.25f, -0.25f}},
      {"scatter k=2: then row", plot::scatter3d_point, 2, 5, 9, 4, {-0.25f, 0.25f, -0.25f}},
      {"scatter k=2: then layer", plot::scatter3d_point, 4, 8, 9, 4, {-0.25f, -0.25f, 0.25f}},
      {"scatter 27: the middle cell", plot::scatter3d_point, 13, 27, 0, 4, {0, 0, 0}},
      {"scatter 27: the last cell", plot::scatter3d_point, 26, 27, 0, 4, {0.25f, 0.25f, 0.25f}},
      {"scatter 28 needs k=4", plot::scatter3d_point, 3, 28, 0, 4, {0.25f, -0.25f, -0.25f}},
      {"a single bar at the corner", plot::bar3d_top, 0, 1, 4, 4, {-0.25f, -0.25f, 0.25f}},
      {"four bars: second corner", plot::bar3d_top, 1, 4, 1, 4, {0.25f, -0.25f, -0.125f}},
      {"four bars: last corner", plot::bar3d_top, 3, 4, 0, 4, {0.25f, 0.25f, -0.25f}},
      {"a maximum below 1 counts 1", plot::line3d_point, 0, 2, 0.5, 0.5, {-0.25f, 0, 0}},
      {"above the maximum: the top", plot::line3d_point, 1, 2, 9, 4, {0.25f, 0, 0.25f}},
  };
  for (const Case& c : cases) {
    // For lines and bars, z is -0.25 + 0.5 * value / max, so 1 of 4 gives -0.125. A maximum below
    // 1 is raised to 1, and 9 of 4 stops at the top.
    Vec3f got = c.place(c.position, c.count, c.value, c.max_value);
    EXPECT_FLOAT_EQ(got.x, c.want.x) << c.what;
    EXPECT_FLOAT_EQ(got.y, c.want.y) << c.what;
    EXPECT_FLOAT_EQ(got.z, c.want.z) << c.what;
  }
}

TEST(Native3dLine, NeedsTwoPointsAndJoinsListNeighboursFarthestFirst) {
  // There are two values but only one is listed; the length of the list decides, and not even the
  // frame is drawn.
  Scene one(window_camera(), {1, 2}, {1});
  plot::line3d_paint(&one.in);
  EXPECT_TRUE(one.rec.shapes.empty());
  EXPECT_TRUE(plot::line3d_hit_points(one.values, 4, one.visible, one.cam, kRect).empty());

  // Along world x, seen from -x: the last point is the farthest and comes
  // first; each segment still runs from its list predecessor.
  Scene s(camera({-1, 0, 0.3f}), {4, 0, 2, 1}, {1, 0, 3});
  plot::line3d_paint(&s.in);
  auto marks = s.rec.marks();
  ASSERT_EQ(marks.size(), 5u);  // two segments, three points
  auto hits = plot::line3d_hit_points(s.values, 4, s.visible, s.cam, kRect);
  ASSERT_EQ(hits.size(), 3u);
  // Hit points keep the order of the visible list, and their index names the element, not the
  // place in the list.
  EXPECT_EQ(hits[0].index, 1u);
  EXPECT_EQ(hits[1].index, 0u);
  EXPECT_EQ(hits[2].index, 3u);
  auto at = [&](size_t h) { return Point{hits[h].x, hits[h].y}; };
  const std::string kinds = {marks[0].kind, marks[1].kind, marks[2].kind, marks[3].kind, marks[4].kind};
  // Each point brings the segment from its predecessor and then its dot. From the farthest: place
  // 2 gives "lc", place 1 gives "lc", and place 0 has no predecessor and gives only "c".
  EXPECT_EQ(kinds, "lcl" "cc");
  expect_at(marks[0].a, at(1));
  expect_at(marks[0].b, at(2));
  EXPECT_EQ(marks[0].colour, kPalette[0]);  // element 3's colour, 3 mod 3
  EXPECT_EQ(marks[0].width, 3.5f);
  expect_at(marks[1].a, at(2));
  expect_at(marks[2].a, at(0));
  expect_at(marks[2].b, at(1));
  expect_at(marks[4].a, at(0));
  EXPECT_EQ(marks[4].size, 6.0f);
  EXPECT_EQ(marks[4].colour, kPalette[1]);
}

TEST(Native3dPainters, SelectionStyles) {
  const Rgba yellow{255, 220, 0, 255};
  Scene line(window_camera(), {1, 3}, {0, 1});
  line.in.highlight = 1;
  plot::line3d_paint(&line.in);
  // Two points make one segment, so the last line found is the only one. Radius 8 picks out the
  // highlighted dot, since plain dots have 6.
  Recorder::Shape seg{}, dot{}, ring{};
  for (const auto& m : line.rec.marks()) {
    if (m.kind == 'l') seg = m;
    if (m.kind == 'o') ring = m;
    if (m.kind == 'c' && m.size == 8) dot = m;
  }
  EXPECT_EQ(seg.width, 4.5f);
  // The segment leading to the highlighted point takes its colour and extra width as well.
  EXPECT_EQ(seg.colour, yellow);
  EXPECT_EQ(dot.colour, yellow);
  EXPECT_EQ(ring.size, 10.0f);
  EXPECT_EQ(ring.width, 2.0f);
  EXPECT_EQ(ring.colour, (Rgba{255, 255, 255, 255}));

  Scene scatter(window_camera(), {1, 3}, {0, 1});
  scatter.in.highlight = 0;
  plot::scatter3d_paint(&scatter.in);
  auto dots = scatter.rec.marks();
  ASSERT_EQ(dots.size(), 2u);  // no ring
  for (const auto& d : dots) {
    EXPECT_EQ(d.size, 9.0f);
    // The dots come in depth order, so the element is recognised by its screen x: element 0 stands
    // at the first corner of the cube. Highlighting changes only the colour, as both radii are 9.
    EXPECT_EQ(d.colour, d.a.x == screen(scatter.cam, {-0.25f, -0.25f, -0.25f}).x ? yellow : kPalette[1]);
  }

  Scene bar(window_camera(), {2}, {0});
  bar.in.highlight = 0;
  plot::bar3d_paint(&bar.in);
  auto b = bar.rec.marks();
  ASSERT_EQ(b.size(), 5u);
  // 2 is half the maximum of 4, so the bar ends at z = 0, midway between floor and top.
  const Point base = screen(bar.cam, {-0.25f, -0.25f, -0.25f}), top = screen(bar.cam, {-0.25f, -0.25f, 0});
  EXPECT_EQ(b[0].kind, 'l');
  EXPECT_EQ(b[0].width, 8.0f);
  expect_at(b[0].a, base);
  expect_at(b[0].b, top);
  EXPECT_EQ(b[1].size, 6.0f);
  expect_at(b[1].a, base);
  EXPECT_EQ(b[2].size, 7.5f);
  expect_at(b[2].a, top);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(b[k].colour, yellow);
  // The highlight adds two circles after the bar's own three shapes: a ring round the top and a
  // larger dot over the base.
  EXPECT_EQ(b[3].kind, 'o');
  EXPECT_EQ(b[3].size, 9.5f);
  expect_at(b[3].a, top);
  EXPECT_EQ(b[4].size, 8.0f);
  expect_at(b[4].a, base);
  EXPECT_EQ(b[4].colour, (Rgba{255, 200, 0, 255}));

  Scene plain(window_camera(), {2}, {0});
  plot::bar3d_paint(&plain.in);
  auto p = plain.rec.marks();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].width, 5.5f);
  EXPECT_EQ(p[1].size, 4.5f);
  EXPECT_EQ(p[2].size, 5.5f);
}

// With a negative value the bars stand on a plane of zero that far above
// the floor: -3 hangs from it to the floor, 4 rises to the top, and the
// labels read -3 to 4.
TEST(Native3dPainters, NegativeBarsHangBelowThePlaneOfZero) {
  Scene s(window_camera(), {-3, 4}, {0, 1});
  plot::bar3d_paint(&s.in);
  // The values span 7, from -3 to 4, so zero lies 3/7 of the way up: -0.25 + 0.5 * 3 / 7 is about
  // -0.036.
  const float zero = -0.25f + 0.5f * 3.0f / 7.0f;
  const Point neg_base = screen(s.cam, {-0.25f, -0.25f, zero}), neg_top = screen(s.cam, {-0.25f, -0.25f, -0.25f});
  const Point pos_base = screen(s.cam, {0.25f, -0.25f, zero}), pos_top = screen(s.cam, {0.25f, -0.25f, 0.25f});
  std::vector<std::pair<Point, Point>> bars;
  for (const auto& m : s.rec.marks())
    if (m.kind == 'l') bars.push_back({m.a, m.b});
  ASSERT_EQ(bars.size(), 2u);
  for (const auto& [base, top] : bars) {
    // The bars arrive in depth order, so each one is recognised by the screen x of its end.
    const bool negative = std::fabs(top.x - neg_top.x) < 1e-3f;
    expect_at(base, negative ? neg_base : pos_base);
    expect_at(top, negative ? neg_top : pos_top);
  }
  // The steps are 7 / 4 = 1.75, giving -1.25 and 2.25 in between. Both are exact in binary and
  // round to the even digit, hence -1.2 and 2.2.
  const char* labels[5] = {"-3.0", "-1.2", "0.5", "2.2", "4.0"};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(s.rec.shapes[114 + k].text, labels[k]);
  auto hits = plot::bar3d_hit_points(s.values, 4, s.visible, s.cam, kRect);
  ASSERT_EQ(hits.size(), 2u);
  expect_at({hits[0].x, hits[0].y}, neg_top);  // a bar is found at its value's end
}

TEST(Native3dPainters, DepthOrderFromBelowAndHitPointsInListOrder) {
  // Eight scatter points seen from below: the floor layer is nearest and
  // is drawn last, though its world z is the lowest.
  std::vector<double> v(8, 1);
  std::vector<size_t> order{0, 1, 2, 3, 4, 5, 6, 7};
  Scene s(camera({0.3f, 0.2f, -1}), v, order);
  plot::scatter3d_paint(&s.in);
  auto dots = s.rec.marks();
  ASSERT_EQ(dots.size(), 8u);
  auto hits = plot::scatter3d_hit_points(v, 1, order, s.cam, kRect);
  ASSERT_EQ(hits.size(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(hits[i].index, i);
  for (size_t d = 4; d < 8; ++d) {
    bool floor = false;
    // Exact comparison works only while the painter and the hit function compute the same position
    // in the same way. Elements 0 to 3 are the floor layer, in whatever order they were drawn.
    for (size_t h = 0; h < 4; ++h) floor |= dots[d].a.x == hits[h].x && dots[d].a.y == hits[h].y;
    EXPECT_TRUE(floor) << d;
  }
  // The nearest point of all (the floor corner toward the eye) comes last.
  Point nearest = screen(s.cam, {0.25f, 0.25f, -0.25f});
  expect_at(dots[7].a, nearest);

  // Bars answer with their tops, in list order; an index past the values
  // keeps its slot but has no hit point.
  std::vector<double> bars{4, 2, 1};
  // Index 9 is past the three values, yet the list still counts four places. Element 0 is at place
  // 2 and so stands in the second row of a 2 by 2 square, at (-0.25, 0.25).
  std::vector<size_t> list{2, 9, 0, 1};
  auto tops = plot::bar3d_hit_points(bars, 4, list, window_camera(), kRect);
  ASSERT_EQ(tops.size(), 3u);
  EXPECT_EQ(tops[0].index, 2u);
  EXPECT_EQ(tops[1].index, 0u);
  EXPECT_EQ(tops[2].index, 1u);
  expect_at({tops[1].x, tops[1].y}, screen(window_camera(), {-0.25f, 0.25f, 0.25f}));
  EXPECT_TRUE(plot::bar3d_hit_points(bars, 4, {}, window_camera(), kRect).empty());
  EXPECT_TRUE(plot::scatter3d_hit_points(bars, 4, {}, window_camera(), kRect).empty());
}

TEST(Native3dPainters, RegisteredForTheDefaultAndSeabornKinds) {
  // The registry is looked up by kind below, so both groups have to be registered first.
  plot::chart_group_init_default();
  plot::chart_group_init_seaborn();
  std::vector<double> v{1, 2, 3};
  std::vector<size_t> order{0, 1, 2};
  for (uint8_t kind : {3, 4, 5, 43, 44, 45}) {
    Scene s(window_camera(), v, order);
    plot::plot3d_registry_paint(kind, &s.in);
    // More than the 119 frame shapes means that the painter drew marks too. The cast makes a
    // failing kind print as a number, since uint8_t would print as a character.
    EXPECT_GT(s.rec.shapes.size(), 119u) << int(kind);
    EXPECT_EQ(plot::plot3d_registry_hit_points(kind, v, 3, order, s.cam, kRect).size(), 3u) << int(kind);
  }
}
