/*
 * Assembles the first frame of a 3D scene as one SVG: background, title, floor, cube with its
 * axes, marks and legend. scene_page_picture reads the data out of a page and passes it to
 * scene_picture, which makes one Scene to read from and one Picture to draw on. The order of the
 * steps is the stacking order, because the Picture appends elements as they come. A point may have
 * no projection, and the helpers here then leave out the line, text or plane that needs it.
 */
#include "plot/scene/scene_picture.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "html/escape.hpp"
#include "plot/scene/scene_marks.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_contrast.hpp"

namespace zq::plot::scene {

namespace {

constexpr Rgb kAxisX{0xf4, 0x72, 0xb6}, kAxisY{0x22, 0xd3, 0xee}, kAxisZ{0xfb, 0xbf, 0x24};
constexpr Rgb kBlack{0, 0, 0};

// Corners 0 to 3 go round the bottom face, and 4 to 7 lie above them in the same order.
constexpr double kCube[8][3] = {{-.5, -.5, -.5}, {.5, -.5, -.5}, {.5, .5, -.5}, {-.5, .5, -.5},
                                {-.5, -.5, .5},  {.5, -.5, .5},  {.5, .5, .5},  {-.5, .5, .5}};
// Four edges of the bottom face, four of the top, then the uprights from k to k + 4.
constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                               {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// The modes drawn around the canvas centre, without the cube.
bool without_cube(int mode) { return mode == kPie || mode == kFunnel || mode == kSunburst || mode == kGlobe; }

// The background as the script paints it: the dark theme's glow, nothing
// behind a transparent page (which a notebook shows on white, as the texts
// expect), else the page's colour.
std::string background_element(Picture& picture, const SceneData& d, bool dark) {
  const double w = d.width, h = d.height;
  // Has to come before the dark test: dark_background counts "transparent" as dark too, and such a
  // page would get the glow.
  if (d.background == "transparent") return {};
  if (dark) {
    // On a canvas of 1000 by 500 the centre is (500, 250), the radius 750 and the focus (500,
    // 210), which lifts the bright spot a little above the centre.
    std::string geometry = " cx=\"";
    push_coord(geometry, 0.5 * w);
    geometry.append("\" cy=\"");
    push_coord(geometry, 0.5 * h);
    geometry.append("\" r=\"");
    push_coord(geometry, 0.75 * std::max(w, h));
    geometry.append("\" fx=\"");
    push_coord(geometry, 0.5 * w);
    geometry.append("\" fy=\"");
    push_coord(geometry, 0.42 * h);
    geometry.push_back('"');
    const GradientStop stops[] = {{0, {0x13, 0x1c, 0x2e}}, {0.55, {0x0d, 0x11, 0x17}}, {1, {0x06, 0x08, 0x10}}};
    return "<rect width=\"100%\" height=\"100%\" fill=\"url(#" + picture.user_gradient(true, geometry, stops) + ")\"/>";
  }
  // The page's colour is free text put inside an attribute, so it is escaped.
  return "<rect width=\"100%\" height=\"100%\" fill=\"" + html::xml_escaped(d.background) + "\"/>";
}

// Gathers the grid in two path strings, so each line weight takes one element. The two borders and
// the middle line of each direction are the major ones.
void draw_floor(Picture& p, const Scene& s) {
  std::string major, minor;
  for (int q = 0; q <= 10; ++q) {
    const double f = q / 10.0 - 0.5;
    std::string& d = q == 0 || q == 5 || q == 10 ? major : minor;
    const std::optional<ScreenPoint> a0 = s.at(f, -.5, -.5), a1 = s.at(f, .5, -.5), b0 = s.at(-.5, f, -.5),
                                     b1 = s.at(.5, f, -.5);
    // Each call starts with an absolute "M", so lines appended to the same string stay separate.
    if (a0 && a1) append_points_path(d, std::array{*a0, *a1});
    if (b0 && b1) append_points_path(d, std::array{*b0, *b1});
  }
  const Rgb ink = s.dark ? Rgb{99, 102, 241} : kBlack;
  p.path(major, Paint::stroke(ink, s.dark ? 0.09 : 0.063, 0.8));
  p.path(minor, Paint::stroke(ink, s.dark ? 0.04 : 0.028, 0.4));
}

void draw_arrow(Picture& p, const std::optional<ScreenPoint>& from, const std::optional<ScreenPoint>& to, Rgb colour) {
  if (!from || !to) return;
  p.line(*from, *to, Paint::stroke(colour, 0.55, 1.1));
  // The head is built on the screen, so it has the same size at every depth: two corners 7 pixels
  // back from the tip, 0.42 radians to either side. An arrow pointing right to (100, 50) gets
  // corners near (93.6, 52.9) and (93.6, 47.1).
  const double an = std::atan2(to->y - from->y, to->x - from->x);
  const ScreenPoint head[] = {*to,
                              {to->x - 7 * std::cos(an - 0.42), to->y - 7 * std::sin(an - 0.42)},
                              {to->x - 7 * std::cos(an + 0.42), to->y - 7 * std::sin(an + 0.42)}};
  p.polygon(head, Paint::fill(colour, 0.7));
}

// A text beside a projected point, as the script's txt(): its baseline
// moved for "top" and "middle" alignments.
enum class Baseline { kTop, kMiddle };
void text_beside(Picture& p, const std::optional<ScreenPoint>& at, double dx, double dy, std::string_view text,
                 double size, std::string_view anchor, Baseline baseline, Rgb colour, double alpha,
                 std::string_view weight = {}) {
  if (!at) return;
  // Picture::text wants a baseline, so the text is moved down by a share of its size: 0.8 hangs it
  // below the point, 0.35 centres it. A tick of size 8.5 with dy = 5 has its baseline 5 + 6.8 =
  // 11.8 pixels below the point.
  const double drop = baseline == Baseline::kTop ? 0.8 * size : 0.35 * size;
  p.text(at->x + dx, at->y + dy + drop, text, size, anchor, colour, alpha, weight);
}

// The plane of zero, where bars of negative values hang from.
void draw_zero_plane(Picture& p, const Scene& s) {
  const SceneAxis& value = s.axes[2];
  // The negated comparison also returns when the lower bound is NaN.
  if (!stands_on_zero(s.data.mode) || !value.shown || !(value.lo < 0)) return;
  const double z0 = value.at(0);
  std::array<ScreenPoint, 4> corners;
  const double at[4][2] = {{-.5, -.5}, {.5, -.5}, {.5, .5}, {-.5, .5}};
  for (int k = 0; k < 4; ++k) {
    const std::optional<ScreenPoint> c = s.at(at[k][0], at[k][1], z0);
    // Without one corner the polygon would have another shape, so the plane is dropped whole.
    if (!c) return;
    corners[k] = *c;
  }
  p.polygon(corners, s.dark ? Paint::fill({99, 102, 241}, 0.06).and_stroke({148, 163, 184}, 0.35, 0.8)
                            : Paint::fill(kBlack, 0.04).and_stroke(kBlack, 0.25, 0.8));
}

// The cube's edges, the axis arrows, ticks and names.
void draw_cube(Picture& p, const Scene& s) {
  for (const auto& e : kEdges) {
    const auto& a = kCube[e[0]];
    const auto& b = kCube[e[1]];
    const std::optional<ScreenPoint> pa = s.at(a[0], a[1], a[2]), pb = s.at(b[0], b[1], b[2]);
    if (!pa || !pb) continue;
    // The mean d of both ends sets the opacity, which falls as d grows but stops at a minimum so
    // that the edge does not vanish. On a dark scene d = 1 gives 0.19, and from d = 3 on it stays
    // at 0.05.
    const double depth = (pa->d + pb->d) / 2;
    if (s.dark) p.line(*pa, *pb, Paint::stroke({148, 163, 184}, std::max(0.05, 0.26 - 0.07 * depth), 0.7));
    else p.line(*pa, *pb, Paint::stroke(kBlack, std::max(0.04, 0.13 - 0.02 * depth), 0.7));
  }
  // The arrows start at the corner shared by the three lowest faces and end at .56, so their heads
  // stick out past the cube's edge at .5.
  const std::optional<ScreenPoint> origin = s.at(-.5, -.5, -.5);
  draw_arrow(p, origin, s.at(.56, -.5, -.5), kAxisX);
  draw_arrow(p, origin, s.at(-.5, .56, -.5), kAxisY);
  draw_arrow(p, origin, s.at(-.5, -.5, .56), kAxisZ);
  for (int k = 0; k < 3; ++k) {
    const SceneAxis& a = s.axes[static_cast<size_t>(k)];
    if (!a.shown) continue;
    const SceneInk& ink = s.inks.ticks[static_cast<size_t>(k)];
    for (const SceneTick& t : a.ticks) {
      // Ticks go through the axis' own at(), as the plane of zero does, so both agree on where a
      // value lies in the cube.
      const double f = a.at(t.value);
      if (k == 0) text_beside(p, s.at(f, -.5, -.5), 0, 5, t.text, 8.5, "middle", Baseline::kTop, rgb_of(ink), ink.alpha);
      if (k == 1) text_beside(p, s.at(.5, f, -.5), 0, 5, t.text, 8.5, "middle", Baseline::kTop, rgb_of(ink), ink.alpha);
      if (k == 2) text_beside(p, s.at(.5, -.5, f), 6, 0, t.text, 8.5, "start", Baseline::kMiddle, rgb_of(ink), ink.alpha);
    }
  }
  // The candles' prices rise on z and their numbers run along x.
  const SceneData& d = s.data;
  const bool candles = d.mode == kCandlestick;
  // For candles the first name is y_name and the third x_name. The empty middle one draws nothing,
  // since Picture::text returns on empty text.
  const std::string_view names[3] = {candles ? d.y_name : d.x_name, candles ? "" : d.y_name,
                                     candles ? d.x_name : d.z_name};
  const std::array<SceneInk, 3>& ink = s.inks.names;
  // A name starts 17 pixels below the edge, clear of a tick there, which takes up 5 to about 13.5.
  text_beside(p, s.at(0, -.5, -.5), 0, 17, names[0], 10.5, "middle", Baseline::kTop, rgb_of(ink[0]), ink[0].alpha,
              "700");
  text_beside(p, s.at(.5, 0, -.5), 0, 17, names[1], 10.5, "middle", Baseline::kTop, rgb_of(ink[1]), ink[1].alpha,
              "700");
  text_beside(p, s.at(-.5, -.5, 0), -10, 0, names[2], 10.5, "end", Baseline::kMiddle, rgb_of(ink[2]), ink[2].alpha,
              "700");
  // Drawn after the edges and texts, so its tint lies over them, but still under the marks.
  draw_zero_plane(p, s);
}

// The legend box at the top right: one swatch and name per label, as many
// as the canvas holds, then "+N more".
void draw_legend(Picture& p, const Scene& s) {
  const std::vector<std::string>& labels = s.data.labels;
  if (labels.empty() || s.data.mode == kHeatmap) return;
  const int32_t w = s.data.width, h = s.data.height;
  // Rows of 22 pixels in what the top offset, the padding and a margin leave: a height of 400
  // gives 350 / 22 = 15. At least 1 is kept, so that fit - 1 below cannot wrap round.
  const size_t fit = static_cast<size_t>(std::max<int64_t>(1, (int64_t{h} - 30 - 16 - 4) / 22));
  const bool more = labels.size() > fit;
  // The closing line takes up a row itself: 20 labels with room for 15 show 14 names and one line
  // for the other 6.
  const size_t shown = more ? fit - 1 : labels.size(), rows = more ? fit : labels.size();
  const double x = w - 156.0, box_h = 22.0 * static_cast<double>(rows) + 16;
  std::string& out = p.body();
  out.append("<rect x=\"");
  push_coord(out, x);
  out.append("\" y=\"30\" width=\"140\" height=\"");
  push_coord(out, box_h);
  out.append("\" rx=\"8\"");
  out.append(s.dark ? Paint::fill({14, 18, 30}, 0.88).and_stroke({255, 255, 255}, 0.07, 1).attributes
                    : Paint::fill({249, 250, 251}, 0.94).and_stroke(kBlack, 0.06, 1).attributes);
  out.append("/>");
  const Rgb ink = rgb_of(s.inks.legend);
  for (size_t i = 0; i < shown; ++i) {
    const double ey = 43.0 + 22.0 * static_cast<double>(i);
    // Wraps at 10 as Scene::slot_of does, so label i has the colour of the points whose colour
    // index is i.
    p.circle(w - 141.0, ey, 5, Paint::fill(s.colour(i % 10)));
    p.text(w - 130.0, ey + 4, shorten_to_width(labels[i], w - (w - 130.0) - 4, 11), 11, "start", ink);
  }
  if (more) {
    const std::vector<std::string_view> names(labels.begin(), labels.end());
    svg_write_more_text(out, w - 146, sat_i32(43.0 + 22.0 * static_cast<double>(shown) + 4), names, shown, 11);
  }
}

void draw_marks(Picture& p, const Scene& s) {
  switch (s.data.mode) {
    case kScatter: draw_scatter(p, s); break;
    case kBar: draw_bars(p, s); break;
    case kLine: draw_line(p, s); break;
    case kRadar: draw_radar(p, s); break;
    case kLollipop: draw_lollipops(p, s); break;
    case kKde: draw_kde(p, s); break;
    case kRidgeline: draw_ridges(p, s); break;
    case kPie: draw_pie(p, s); break;
    case kViolin: draw_violins(p, s); break;
    case kHeatmap: draw_heatmap(p, s); break;
    case kCandlestick: draw_candles(p, s); break;
    case kDumbbell: draw_dumbbells(p, s); break;
    case kFunnel: draw_funnel(p, s); break;
    case kSunburst: draw_sunburst(p, s); break;
    case kStackedBar: draw_stacked_bars(p, s); break;
    case kGlobe: draw_globe(p, s); break;
    case kBubble: draw_bubbles(p, s); break;
    // An unknown mode gets no marks, but the rest of the picture is still drawn.
    default: break;
  }
}

}  // namespace

std::string scene_picture(const SceneData& d) {
  const bool dark = dark_background(d.background);
  // Lives until the function returns and so spans the title and the legend's closing line, whose
  // writers are given no colour by their callers here.
  const PageBackgroundScope ink_on(scene_text_background(d.background));
  // Has to agree with draw_legend, which draws nothing for a heatmap; otherwise the camera would
  // be told of rows that do not appear.
  const size_t legend_rows = d.mode == kHeatmap ? 0 : d.labels.size();
  const Scene scene(d, opening_camera(d.width, d.height, !d.title.empty(), legend_rows));
  Picture picture(d.width, d.height);
  // Made on the picture because the glow registers its gradient there; the element itself is only
  // placed by finish.
  const std::string background = background_element(picture, d, dark);
  svg_write_title(picture.body(), d.title, d.width / 2, 22, d.width);
  draw_floor(picture, scene);
  if (!without_cube(d.mode)) draw_cube(picture, scene);
  draw_marks(picture, scene);
  draw_legend(picture, scene);
  return picture.finish(background);
}

std::string scene_page_picture(std::string_view page) {
  const std::optional<SceneData> d = read_scene(page);
  // A page without a readable scene gives an empty string, which cannot be mistaken for a picture,
  // as that has at least its root element.
  return d ? scene_picture(*d) : std::string();
}

}  // namespace zq::plot::scene
