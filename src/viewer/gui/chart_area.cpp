// The central panel: the title and the 2D chart or the 3D view, with hover,
// box selection, map clicks and the orbit camera.
#include <imgui.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "plot/controller/chart_registry.hpp"
#include "plot/controller/paint_input.hpp"
#include "plot/map/_3d/globe.hpp"
#include "plot/map/world_map.hpp"
#include "plot/controller/plot3d_registry.hpp"
#include "viewer/gui/frame_update.hpp"
#include "viewer/gui/icons.hpp"
#include "viewer/gui/imgui_painter.hpp"
#include "viewer/value_scale.hpp"
#include "viewer/viewer_logic.hpp"

namespace zq::viewer::gui {
namespace {

constexpr Rgba kAxis{200, 200, 200, 255};
constexpr Rgba kTick{100, 100, 100, 255};
// The translucent fill of the selection box in viewer_paint_chart_2d repeats these three colour
// numbers, so change both together.
constexpr Rgba kSelection{31, 119, 180, 255};

// For these kinds viewer_paint_chart_2d takes hover and clicks from the world map's hit test
// instead of from element rectangles.
bool is_map_kind(uint8_t kind) { return kind == 20 || kind == 21; }

// The edges count as inside. A NaN coordinate fails the comparisons and so gives false.
bool inside(const plot::PlotRect& r, ImVec2 p) {
  return p.x >= r.min_x && p.x <= r.max_x && p.y >= r.min_y && p.y <= r.max_y;
}

// ImGui marks a missing mouse with a huge negative position, which must not be mistaken for a
// point outside the chart.
std::optional<ImVec2> hover_pos() {
  ImVec2 p = ImGui::GetIO().MousePos;
  if (!ImGui::IsMousePosValid(&p)) return std::nullopt;
  return p;
}

// The pointer to test for hover this frame, or none: no hover when the
// area is not hovered or the pointer lies outside `r`; the hover kept as it
// was when the pointer has no position.
std::optional<ImVec2> hover_target(ViewerApp& app, bool hovered, const plot::PlotRect& r, std::optional<ImVec2> pointer) {
  if (!hovered || (pointer && !inside(r, *pointer))) {
    app.hovered_index.reset();
    return std::nullopt;
  }
  return pointer;
}

// Pictures uploaded once per window, by path or address.
std::map<std::string, ImTextureID>& picture_textures() {
  // The cache is static and so outlives any single ViewerApp. Its textures must be given back
  // through release_picture_textures.
  static std::map<std::string, ImTextureID> textures;
  return textures;
}

// Looks in the cache first, then asks the loader. A picture that is missing or has an unusable
// size is not cached, so the loader is asked again the next time the card is painted.
std::optional<ImTextureID> picture_texture(ViewerApp& app, const std::string& text) {
  auto& textures = picture_textures();
  if (auto it = textures.find(text); it != textures.end()) return it->second;
  if (!app.image_loader) app.image_loader = std::make_shared<ImageLoader>();
  SharedImage image = app.image_loader->load(text);
  // Each side must be 1 to 16384 pixels, which also keeps the casts to int below in range.
  if (!image || image->width == 0 || image->height == 0 || image->width > 16384 || image->height > 16384)
    return std::nullopt;
  ImTextureID id = upload_rgba_texture(static_cast<int>(image->width), static_cast<int>(image->height),
                                       image->rgba.data());
  textures[text] = id;
  return id;
}

void paint_hover_card(ViewerApp& app, ImGuiPainter& painter, Point anchor, const plot::PlotRect& clip, size_t element,
                      const ViewerChartData& data) {
  if (element >= data.hover.size()) return;
  const HoverRows& rows = data.hover_of(element);
  CardLayout card = hover_card_layout(rows, anchor, clip);
  float y = card.y0;
  for (const auto& [key, value] : rows) {
    if (key == "image") {
      if (auto tex = picture_texture(app, value)) {
        painter.list()->AddImage(*tex, {card.x0, y}, {card.x0 + 60, y + 60});
        // A picture takes its 60 pixels plus a gap of 8, and one without a texture takes no room.
        // A shown picture and two text rows advance y by 68 + 15 + 15 = 98.
        y += 68;
      }
      continue;
    }
    painter.text({card.x0, y}, TextAnchor::LeftTop, key + ": " + value, 11.0f, data.tooltip_text);
    y += 15;
  }
}

// The widest (vertical) or tallest tick text at the axis' font size.
constexpr float kTickFont = 11.0f;
// Distance from the plot edge to the tick text. viewer_chart_area uses the same number to size the
// margin, so text and margin stay in step.
constexpr float kTickGap = 15.0f;

// Measures at kTickFont, the size viewer_paint_value_axis draws with, so that the margin made from
// it fits the text. Without ticks the result is 0.
float tick_extent(const ViewerScale& scale, bool vertical) {
  float widest = 0;
  for (const ViewerTick& t : scale.ticks) {
    const ImVec2 box = ImGui::GetFont()->CalcTextSizeA(kTickFont, FLT_MAX, 0.0f, t.text.c_str());
    widest = std::max(widest, vertical ? box.x : box.y);
  }
  return widest;
}

// Screen y grows downwards, so on a vertical chart positions are counted up from max_y by
// subtraction; on a horizontal one they are counted from min_x.
void viewer_paint_value_axis(bool vertical, Painter& painter, const plot::PlotRect& p, const ViewerScale& scale) {
  painter.line({p.min_x, p.max_y}, {p.max_x, p.max_y}, 1.5f, kAxis);
  painter.line({p.min_x, p.min_y}, {p.min_x, p.max_y}, 1.5f, kAxis);
  float w = p.max_x - p.min_x, h = p.max_y - p.min_y;
  // Values below zero: the zero line the bars hang from.
  if (scale.range.lo < 0 && scale.range.hi > 0) {
    // When the fraction of zero is 0.25 and a vertical plot is 400 high, the line lies 100 above
    // the bottom edge.
    const auto z = static_cast<float>(scale.range.fraction(0.0));
    if (vertical) painter.line({p.min_x, p.max_y - z * h}, {p.max_x, p.max_y - z * h}, 1.0f, kAxis);
    else painter.line({p.min_x + z * w, p.min_y}, {p.min_x + z * w, p.max_y}, 1.0f, kAxis);
  }
  for (size_t k = 0; k < scale.ticks.size(); ++k) {
    const ViewerTick& t = scale.ticks[k];
    // The window's own fifths stand where they always stood.
    const float f = scale.kept ? static_cast<float>(k) / 5 : static_cast<float>(t.fraction);
    // Tick 2 of a kept scale on a plot 400 high stands at 2 * 400 / 5 = 160 above the bottom.
    // Without kept, the tick's own fraction places it.
    if (vertical)
      painter.text({p.min_x - kTickGap, p.max_y - (scale.kept ? static_cast<float>(k) * h / 5 : f * h)},
                   TextAnchor::RightCenter, t.text, kTickFont, kTick);
    else
      painter.text({p.min_x + (scale.kept ? static_cast<float>(k) * w / 5 : f * w), p.max_y + kTickGap},
                   TextAnchor::CenterTop, t.text, kTickFont, kTick);
  }
}

// Carries a box selection across frames: a drag on the chart item opens the box, the pointer moves
// its far corner, and the release picks the elements it touches. Call it while the chart's
// InvisibleButton is still the last ImGui item, because IsItemActive refers to that one.
void drag_selection(ViewerApp& app, const ViewerChartData& data, const std::vector<size_t>& order,
                    const ValueRange& range, const plot::PlotRect& p, bool vertical) {
  ImGuiIO& io = ImGui::GetIO();
  bool active = ImGui::IsItemActive();
  // With a threshold of 0 a mere press already counts as a drag. The size test at release tells a
  // click from a box.
  if (active && !app.is_selecting && ImGui::IsMouseDragging(ImGuiMouseButton_Left, 0.0f)) {
    // The box starts where the button went down, not where the pointer is by now, so the first
    // movement is not lost.
    ImVec2 s = io.MouseClickedPos[0];
    app.selection_start = app.selection_end = Point{s.x, s.y};
    app.is_selecting = true;
  }
  if (app.is_selecting && ImGui::IsMousePosValid()) app.selection_end = Point{io.MousePos.x, io.MousePos.y};
  // This asks for the button, not the item, so letting go outside the chart ends the drag too.
  if (app.is_selecting && !ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
    if (app.selection_start && app.selection_end) {
      // The drag may run in any direction, so the corners are sorted into minimum and maximum
      // first.
      plot::PlotRect box{std::min(app.selection_start->x, app.selection_end->x),
                         std::min(app.selection_start->y, app.selection_end->y),
                         std::max(app.selection_start->x, app.selection_end->x),
                         std::max(app.selection_start->y, app.selection_end->y)};
      // A box must exceed 5 pixels both ways: 6 by 6 counts, 200 by 5 does not and leaves the old
      // selection alone. A large enough box replaces the selection, even when it touches nothing.
      if (box.max_x - box.min_x > 5 && box.max_y - box.min_y > 5) {
        app.selected_elements.clear_all();
        for (size_t i = 0; i < order.size(); ++i) {
          size_t e = order[i];
          // A missing value counts as 0. The hover test in viewer_paint_chart_2d forms its
          // rectangles the same way, so box and pointer agree on where an element is; keep the two
          // alike.
          double v = e < data.values.size() ? data.values[e] : 0.0;
          plot::PlotRect r = element_rect(i, v, order.size(), range, p, vertical);
          // The comparisons are strict, so a rectangle that only shares an edge with the box is
          // not selected.
          if (r.min_x < box.max_x && r.min_y < box.max_y && box.min_x < r.max_x && box.min_y < r.max_y)
            app.selected_elements.set(e, true);
        }
      }
    }
    app.selection_start.reset();
    app.selection_end.reset();
    app.is_selecting = false;
  }
}

// Runs one frame of the flat chart: the item that catches the mouse, axis, selection drag, the
// registered painter, overlays, and the hover test last. The hover found at the end is therefore
// highlighted from the next frame on.
void viewer_paint_chart_2d(ImVec2 size, ImVec2 margin, ViewerApp& app, bool vertical, const ViewerScale& scale,
                           const ViewerChartData& data, const std::vector<size_t>& order) {
  // Covers the plot and its margins. It gives the scroll area its content size and takes the
  // mouse, so hover, click and drag can be asked of it.
  ImGui::InvisibleButton("##chart2d", {size.x + 2 * margin.x, size.y + 2 * margin.y});
  ImVec2 rmin = ImGui::GetItemRectMin(), rmax = ImGui::GetItemRectMax();
  bool hovered = ImGui::IsItemHovered();
  bool clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left);
  ImDrawList* list = ImGui::GetWindowDrawList();
  list->PushClipRect(rmin, rmax, true);
  ImGuiPainter painter(list);
  plot::PlotRect p{rmin.x + margin.x, rmin.y + margin.y, rmin.x + margin.x + size.x, rmin.y + margin.y + size.y};
  viewer_paint_value_axis(vertical, painter, p, scale);
  auto anchors = project_chart_values(data.values, order, scale.range, p, vertical);
  drag_selection(app, data, order, scale.range, p, vertical);

  plot::ChartPaintInput input;
  input.highlight = app.hovered_index;
  input.painter = &painter;
  input.palette = app.palette;
  input.values = data.values;
  input.visible = order;
  input.labels = data.labels;
  input.rect = p;
  // Painters without a range (the maps) keep a top of at least 1.
  input.max_value = std::max(scale.range.hi, 1.0);
  input.range = scale.range;
  input.vertical = vertical;
  plot::chart_registry_paint_native(app.current_chart_kind, &input);

  if (app.is_selecting && app.selection_start && app.selection_end) {
    Point a = *app.selection_start, b = *app.selection_end;
    Point lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    painter.rect_stroke(lo, hi, 2.0f, kSelection);
    list->AddRectFilled({lo.x, lo.y}, {hi.x, hi.y}, IM_COL32(31, 119, 180, 20));
  }
  // anchors runs parallel to order: anchors[i] belongs to element order[i]. An element whose
  // anchor is not finite gets no card here.
  for (size_t i = 0; i < order.size() && i < anchors.size(); ++i)
    if (app.hovered_index == order[i] && std::isfinite(anchors[i].x) && std::isfinite(anchors[i].y))
      paint_hover_card(app, painter, anchors[i], p, order[i], data);

  float w = p.max_x - p.min_x, h = p.max_y - p.min_y;
  auto pointer = hover_pos();
  bool map = is_map_kind(app.current_chart_kind);
  if (map) {
    if (app.hovered_index && pointer) paint_hover_card(app, painter, {pointer->x, pointer->y}, p, *app.hovered_index, data);
    if (clicked && pointer && inside(p, *pointer)) {
      // A click is tested against all labels, hidden ones too, so that a hidden country can be
      // brought back. The hover test further down uses only the visible order.
      std::vector<size_t> all(data.labels.size());
      for (size_t i = 0; i < all.size(); ++i) all[i] = i;
      // The hit test takes the pointer as a fraction of the plot: 150 pixels into a width of 600
      // is 0.25.
      if (auto e = plot::map::world_hit_test_labels((pointer->x - p.min_x) / w, (pointer->y - p.min_y) / h,
                                                        data.labels, all)) {
        // Selection follows visibility: a country that is shown becomes selected, one that is
        // hidden loses its selection.
        bool shown = app.visible_elements.get(*e);
        app.visible_elements.set(*e, !shown);
        app.selected_elements.set(*e, !shown);
      }
    }
  }
  // The clip is popped before the hover code because that has several early returns, and each push
  // needs its pop.
  list->PopClipRect();

  // While a box is being dragged the chart counts as not hovered, which clears the hover.
  pointer = hover_target(app, hovered && !app.is_selecting, p, pointer);
  if (!pointer) return;
  if (map) {
    app.hovered_index = plot::map::world_hit_test_labels((pointer->x - p.min_x) / w, (pointer->y - p.min_y) / h,
                                                             data.labels, order);
    return;
  }
  app.hovered_index.reset();
  // The search ends at the first hit, so where rectangles overlap the element earlier in the order
  // wins.
  for (size_t i = 0; i < order.size(); ++i) {
    size_t e = order[i];
    double v = e < data.values.size() ? data.values[e] : 0.0;
    plot::PlotRect r = element_rect(i, v, order.size(), scale.range, p, vertical);
    if (inside(r, *pointer)) {
      app.hovered_index = e;
      break;
    }
  }
}

void viewer_3d_controls_panel(View3dState& v) {
  if (ImGui::Button("Rotation X")) view3d_rotate_x(v);
  ImGui::SameLine();
  if (ImGui::Button("Rotation Y")) view3d_rotate_y(v);
  ImGui::SameLine();
  if (ImGui::Button("Rotation Z")) view3d_rotate_z(v);
  ImGui::SameLine();
  ImGui::TextDisabled("|");
  ImGui::SameLine();
  // A factor below 1 zooms in and one above 1 zooms out; the mouse wheel uses 0.85 and 1.15 in the
  // same way.
  if (ImGui::Button("Zoom In")) view3d_zoom_by(v, 0.8f);
  ImGui::SameLine();
  if (ImGui::Button("Zoom Out")) view3d_zoom_by(v, 1.2f);
  ImGui::SameLine();
  if (ImGui::Button("\xE2\x86\xBA Reset")) view3d_reset(v);
  ImGui::SameLine();
  if (ImGui::Button("\xE2\x84\xB9Info")) v.show_info = !v.show_info;
  if (v.show_info) ImGui::TextUnformatted(view3d_info_line(v).c_str());
}

// The 3D counterpart of viewer_paint_chart_2d, with a draggable camera in place of the box
// selection. Buttons, drag and wheel change the view state first; painting and the hover test then
// share one camera, so hits match what is on the screen.
void viewer_paint_chart_3d(ViewerApp& app, const ViewerChartData& data) {
  View3dState& v = app.view3d;
  viewer_3d_controls_panel(v);
  ImGui::InvisibleButton("##chart3d", {800, 600});
  ImVec2 rmin = ImGui::GetItemRectMin(), rmax = ImGui::GetItemRectMax();
  bool hovered = ImGui::IsItemHovered();
  ImGuiIO& io = ImGui::GetIO();
  if (ImGui::IsItemActive() && !v.dragging && ImGui::IsMouseDragging(ImGuiMouseButton_Left, 0.0f)) {
    v.dragging = true;
    // Starting from the press position lets the first view3d_drag cover the way already moved.
    v.drag_last = Point{io.MouseClickedPos[0].x, io.MouseClickedPos[0].y};
  }
  if (v.dragging && ImGui::IsMousePosValid()) view3d_drag(v, {io.MousePos.x, io.MousePos.y});
  if (v.dragging && !ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
    v.dragging = false;
    v.drag_last.reset();
  }
  if (io.MouseWheel != 0) view3d_zoom_by(v, io.MouseWheel > 0 ? 0.85f : 1.15f);
  plot::PlotRect r{rmin.x, rmin.y, rmax.x, rmax.y};
  // The test avoids dividing by a height of zero; the 800 by 600 item gives about 1.33.
  if (r.max_y - r.min_y > 0) v.camera.aspect = (r.max_x - r.min_x) / (r.max_y - r.min_y);
  // Comes after the input and the aspect have changed the state, and before the camera is used
  // below.
  camera_refresh(v);

  auto order = viewer_visible_indices(app, data.values);
  // At least 1, even when the values are all small or negative. Painter and hit test must get the
  // same maximum, or the hit points would not lie on the drawn elements.
  double m = std::max(1.0, max_finite(data.values));
  uint8_t kind3d = view3d_kind_for(app.current_chart_kind, plot::chart_registry_current_group_types(),
                                   plot::plot3d_registry_current_group_types());
  ImDrawList* list = ImGui::GetWindowDrawList();
  list->PushClipRect(rmin, rmax, true);
  ImGuiPainter painter(list);
  plot::Plot3dPaintInput input;
  input.highlight = app.hovered_index;
  input.painter = &painter;
  input.palette = app.palette;
  input.values = data.values;
  input.visible = order;
  input.camera = &v.camera;
  input.labels = data.labels;
  input.rect = r;
  input.max_value = m;
  plot::plot3d_registry_paint(kind3d, &input);
  auto pointer = hover_pos();
  // The element may have been hidden since it was hovered in the last frame, so it must still be
  // in the order to get a card.
  if (app.hovered_index && pointer)
    for (size_t e : order)
      if (e == *app.hovered_index) paint_hover_card(app, painter, {pointer->x, pointer->y}, r, e, data);
  list->PopClipRect();

  pointer = hover_target(app, hovered, r, pointer);
  if (!pointer) return;
  // The globe is hovered by the country of each label, not by its pins.
  auto hits = kind3d == plot::map::kGlobeKind ? plot::map::globe_label_markers(data.values, m, order, data.labels, v.camera, r)
                           : plot::plot3d_registry_hit_points(kind3d, data.values, m, order, v.camera, r);
  app.hovered_index = nearest_hit(hits, {pointer->x, pointer->y});
}

}  // namespace

// The map is emptied after the release so that no released id is handed out again; a later
// picture_texture call uploads afresh.
void release_picture_textures() {
  for (auto& [text, id] : picture_textures()) release_texture(id);
  picture_textures().clear();
}

// Centres the title, then picks the 3D view or the flat chart. The flat path must know its tick
// texts before it can fix the margins, so the scale is computed here and passed down for painting.
void viewer_chart_area(ViewerApp& app, const ViewerChartData& data) {
  {
    float w = ImGui::CalcTextSize(data.title.c_str()).x;
    // A title wider than the window starts at the left edge instead of being cut off on both
    // sides.
    ImGui::SetCursorPosX(std::max(0.0f, (ImGui::GetWindowWidth() - w) / 2));
    ImGui::TextUnformatted(data.title.c_str());
    ImGui::Separator();
  }
  if (data.values.empty()) {
    ImGui::TextUnformatted("No data");
    return;
  }
  if (app.is_3d_mode) {
    viewer_paint_chart_3d(app, data);
    return;
  }
  bool vertical = app.orientation;
  // At zoom 1.2 a vertical plot is 720 by 480 and a horizontal one 480 by 720. The margins do not
  // grow with the zoom.
  ImVec2 size = vertical ? ImVec2{600 * app.zoom, 400 * app.zoom} : ImVec2{400 * app.zoom, 600 * app.zoom};
  ImVec2 margin = vertical ? ImVec2{40, 20} : ImVec2{80, 20};
  const ViewerScale scale = viewer_value_scale(data.values);
  // Room for the tick texts: left of the plot, or below it.
  if (vertical) margin.x = margin_for_ticks(margin.x, kTickGap, tick_extent(scale, true));
  else margin.y = margin_for_ticks(margin.y, kTickGap, tick_extent(scale, false));
  auto order = viewer_visible_indices(app, data.values);
  if (order.empty()) {
    ImGui::TextUnformatted("No visible data");
    return;
  }
  char id[48];
  // ImGui keeps scroll positions by child name, so each mix of kind, orientation and sort mode has
  // its own. Kind 20, vertical, sort mode 1 gives "##scroll_20_1_1".
  std::snprintf(id, sizeof id, "##scroll_%u_%d_%u", app.current_chart_kind, vertical ? 1 : 0, app.sort_mode);
  ImGui::BeginChild(id, {0, 0}, false, ImGuiWindowFlags_HorizontalScrollbar);
  viewer_paint_chart_2d(size, margin, app, vertical, scale, data, order);
  // EndChild is due whatever BeginChild returned.
  ImGui::EndChild();
}

}  // namespace zq::viewer::gui
