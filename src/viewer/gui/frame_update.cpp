/*
 * Lays out one frame of the chart window: the toolbar on top, an optional element list at the
 * left, the chart in the remaining space, then the floating windows. viewer_app_update runs these
 * in order, because the size of each fixed panel decides where the next one goes. The panels talk
 * to each other through flags and values in ViewerApp, so a toolbar click changes what is drawn
 * later in the same frame. The chart data is only read.
 */
#include "viewer/gui/frame_update.hpp"

#include <imgui.h>

#include <thread>

#include "plot/controller/chart_registry.hpp"
#include "plot/controller/controller.hpp"
#include "viewer/gui/icons.hpp"
#include "viewer/viewer_export.hpp"
#include "viewer/viewer_logic.hpp"

namespace zq::viewer::gui {
namespace {

// NoBringToFrontOnFocus keeps a clicked panel from covering the floating windows. Settings are not
// saved, since viewer_app_update places the panels anew each frame.
constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus;

void separator() {
  ImGui::Dummy({0, 3});
  ImGui::Separator();
  ImGui::Dummy({0, 3});
}

// Puts the next item on this row when it fits, else on a new one.
void wrap_before(float item_width) {
  // The content edge is relative to the window but the cursor below is in screen coordinates, so
  // the window position is added.
  float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
  ImGui::SameLine();
  // SameLine was called first to learn where the item would start. With the edge at 800, a start
  // at 750 and a width of 60, 810 is too far and the item moves to a new row.
  if (ImGui::GetCursorScreenPos().x + item_width > right) ImGui::NewLine();
}

float button_width(std::string_view text) {
  auto icon = split_leading_icon(text);
  std::string_view shown = icon ? icon->rest : text;
  // Padding counts on both sides. A leading icon is not measured as text but counted as the font
  // size plus 8.
  float w = ImGui::CalcTextSize(shown.data(), shown.data() + shown.size()).x + ImGui::GetStyle().FramePadding.x * 2;
  return w + (icon ? ImGui::GetFontSize() + 8 : 0);
}

// Everything the export needs is copied before the thread starts, so the detached thread does not
// touch app and the window can go on changing it.
void start_export(ViewerApp& app) {
  const ViewerChartData& d = *app.chart_data;
  ViewerExportData data;
  data.values = d.values;
  data.labels = d.labels;
  data.hover = d.hover;
  for (size_t i = 0; i < d.labels.size(); ++i) data.visible.push_back(app.visible_elements.get(i));
  data.title = d.title;
  data.sort_mode = app.sort_mode;
  data.orientation = app.orientation;
  data.chart_kind = app.current_chart_kind;
  try {
    std::thread([data = std::move(data)] {
      // An exception that left the thread's function would end the process, so it stops here. The
      // outer try only covers starting the thread.
      try {
        viewer_export_html_page(data);
      } catch (...) {
      }
    }).detach();
  } catch (...) {
    // No thread: the window goes on without the export.
  }
}

void viewer_toolbar_ui(ViewerApp& app, const std::set<ButtonAction>& injected) {
  // Taken before the zoom buttons run, so a click shows in the readout one frame later.
  std::string readout = zoom_readout(app.zoom);
  // Apart from rounding, the two steps undo each other: 1.0 goes to 1.2 and back to 1.0.
  if (icon_button("\xE2\x9E\x95")) app.zoom *= 1.2f;
  ImGui::SameLine();
  if (icon_button("\xE2\x9E\x96")) app.zoom /= 1.2f;
  ImGui::SameLine();
  if (icon_button("\xE2\xAC\x9C")) app.zoom = 1.0f;
  ImGui::SameLine();
  if (icon_button("\xF0\x9F\x94\x84 Reset Selection")) reset_selection(app);
  ImGui::SameLine();
  ImGui::TextDisabled("|");
  std::set<ButtonAction> clicked = button_manager_show(app.button_manager);
  // Injected actions join the real clicks and are handled alike. As this is a set, an action that
  // arrives both ways toggles once, not twice.
  clicked.insert(injected.begin(), injected.end());
  auto has = [&](ButtonAction a) { return clicked.count(a) != 0; };
  if (has(ButtonAction::DisplayElements)) app.show_elements_panel = !app.show_elements_panel;
  if (has(ButtonAction::AdvancedProcessing)) app.show_advanced_processing = !app.show_advanced_processing;
  if (has(ButtonAction::TransformData)) app.show_transform_data = !app.show_transform_data;
  if (has(ButtonAction::SystemInformation)) {
    app.show_system_info = !app.show_system_info;
    // Button texts follow the system information flag: labels appear beside the icons while it is
    // on.
    app.button_manager.show_labels = app.show_system_info;
  }
  if (has(ButtonAction::ChangeOrientation)) app.orientation = !app.orientation;
  // Steps through 0, 1, 2 and back to 0.
  if (has(ButtonAction::SortData)) app.sort_mode = (app.sort_mode + 1) % 3;
  if (has(ButtonAction::Toggle3d)) app.is_3d_mode = !app.is_3d_mode;
  if (has(ButtonAction::FilterByRegion)) app.show_region_filter = !app.show_region_filter;
  if (has(ButtonAction::ApiDocumentation)) {
    // The wiki is built on first opening and then kept, so closing and reopening it does not build
    // it again.
    if (!app.show_wiki && !app.wiki_viewer)
      app.wiki_viewer = std::make_shared<wiki::WikiViewer>(wiki::wiki_viewer_new(wiki::wiki_metadata_build()));
    app.show_wiki = !app.show_wiki;
  }
  if (has(ButtonAction::ExportHtml)) start_export(app);
  wrap_before(button_width(readout));
  icon_label(readout);
}

void viewer_elements_ui(ViewerApp& app, const ViewerChartData& data) {
  ImGui::TextUnformatted("Elements");
  separator();
  ImGui::BeginChild("##elements", {0, 0}, false);
  // Both limits are needed: a label without a visibility bit gets no checkbox.
  for (size_t i = 0; i < data.labels.size() && i < app.visible_elements.bit_count(); ++i) {
    bool on = app.visible_elements.get(i);
    // ImGui derives a widget's identity from its text, so the index keeps elements with equal
    // labels apart.
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::Checkbox(data.labels[i].c_str(), &on)) app.visible_elements.set(i, on);
    ImGui::PopID();
  }
  ImGui::EndChild();
}

void viewer_chart_types_ui(ViewerApp& app) {
  auto types = plot::chart_registry_current_group_types();
  ImGui::TextUnformatted("Chart Types");
  separator();
  for (const auto& [kind, name] : types) {
    ImGui::PushID(kind);
    if (ImGui::Button(chart_type_button_text(kind, name, app.current_chart_kind).c_str())) {
      // The kind goes to the controller as well, because viewer_app_update reads it back from
      // there at the start of each frame. Setting it only in app would last for one frame.
      app.current_chart_kind = kind;
      plot::controller_set_current_kind(kind);
    }
    ImGui::PopID();
  }
}

// What the user asked for in one frame of the processor window. The widgets only fill it in;
// processing_window carries it out once the window has ended.
struct ProcessorRequest {
  double threshold = 0;
  bool apply_filter = false;
  uint64_t limit = 0;
  bool apply_limit = false;
  bool compute = false;
  bool reset = false;
};

void viewer_processor_ui(ProcessorRequest& req) {
  ImGui::TextUnformatted("Data Processing Operations");
  separator();
  ImGui::TextUnformatted("Filter");
  float t = static_cast<float>(req.threshold);
  ImGui::SetNextItemWidth(160);
  // Written back only on a change, so merely showing the slider does not round a threshold that
  // float cannot hold exactly.
  if (ImGui::SliderFloat("Threshold %", &t, 0.0f, 100.0f)) req.threshold = t;
  ImGui::SameLine();
  if (ImGui::Button("Apply##filter")) req.apply_filter = true;
  separator();
  ImGui::TextUnformatted("Limit");
  // The largest 64-bit number has 20 digits, so it fits with its end mark.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(req.limit));
  ImGui::SetNextItemWidth(120);
  // Text that parse_limit_text gives no number for leaves the limit as it was.
  if (ImGui::InputText("##limit", buf, sizeof buf))
    if (auto v = parse_limit_text(buf)) req.limit = *v;
  ImGui::SameLine();
  if (ImGui::Button("Apply##limit")) req.apply_limit = true;
  separator();
  ImGui::TextUnformatted("Statistics");
  if (ImGui::Button("Compute")) req.compute = true;
  separator();
  if (ImGui::Button("Reset All")) req.reset = true;
}

void processing_window(ViewerApp& app) {
  ProcessorRequest req;
  req.threshold = app.filter_threshold;
  req.limit = app.limit_value;
  ImGui::SetNextWindowSize({350, 420}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("\xE2\x9A\x99 Processor", &app.show_advanced_processing)) viewer_processor_ui(req);
  // End is called even when Begin returned false, for example for a collapsed window; ImGui
  // requires the pair.
  ImGui::End();
  // Stored before the actions run, because apply_threshold_filter and apply_limit are handed only
  // app and must find the new numbers there.
  app.filter_threshold = req.threshold;
  app.limit_value = req.limit;
  const auto& values = app.chart_data->values;
  if (req.apply_filter) apply_threshold_filter(app, values);
  if (req.apply_limit) apply_limit(app, values);
  if (req.compute) app.show_statistics = true;
  // Comes after filter and limit, so a reset has the last word. It leaves the threshold and the
  // limit as entered.
  if (req.reset) {
    app.visible_elements.set_all();
    app.selected_elements.set_all();
  }
  // Recomputed in each frame that the processor window is open, after the actions, so the figures
  // match the elements now visible.
  app.statistics = visible_statistics(app.visible_elements, values);
}

void statistics_window(ViewerApp& app) {
  ImGui::SetNextWindowSize({300, 420}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("\xF0\x9F\x93\x8A Statistics", &app.show_statistics)) {
    if (app.statistics.empty()) ImGui::TextUnformatted("No statistics computed");
    // Listing the names fixes the order of the lines; a name without a figure is passed over.
    for (const char* name : {"Sum", "Mean", "Max", "Min", "Count"})
      if (auto it = app.statistics.find(name); it != app.statistics.end())
        ImGui::TextUnformatted(statistic_line(it->first, it->second).c_str());
  }
  ImGui::End();
}

void transform_window(ViewerApp& app) {
  ImGui::SetNextWindowSize({200, 420}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Transform", &app.show_transform_data)) viewer_chart_types_ui(app);
  ImGui::End();
}

void wiki_window(ViewerApp& app) {
  ImGui::SetNextWindowPos({790, 50}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({400, 600}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("\xF0\x9F\x93\x9A ZavaRoza Wiki - API Documentation", &app.show_wiki) && app.wiki_viewer)
    wiki_viewer_ui(*app.wiki_viewer);
  ImGui::End();
}

void region_window(ViewerApp& app) {
  // The clicks are only noted inside the window and acted on after End.
  bool all = false, none = false, apply = false;
  ImGui::SetNextWindowSize({250, 0}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("\xF0\x9F\x97\xBA Region Filter", &app.show_region_filter)) {
    if (ImGui::Button("All")) all = true;
    ImGui::SameLine();
    if (ImGui::Button("None")) none = true;
    ImGui::SameLine();
    if (ImGui::Button("Apply")) apply = true;
    separator();
    for (size_t i = 0; i < kRegionCount; ++i) ImGui::Checkbox(kRegions[i], &app.selected_regions[i]);
    separator();
    ImGui::TextUnformatted("Click a country on the map to toggle it");
  }
  ImGui::End();
  // "All" and "None" change the boxes and apply at once, while ticking a single box waits for
  // "Apply".
  if (all) {
    app.selected_regions.fill(true);
    apply = true;
  }
  if (none) {
    app.selected_regions.fill(false);
    apply = true;
  }
  if (apply) apply_region_filter(app, app.chart_data->labels, selected_region_codes(app.selected_regions));
}

}  // namespace

// Draws the buttons that are not hidden, wrapping to new rows as needed, and returns the clicked
// actions instead of performing them; viewer_toolbar_ui does that.
std::set<ButtonAction> button_manager_show(const ButtonManager& manager) {
  std::set<ButtonAction> clicked;
  for (const auto& b : manager.buttons) {
    if (manager.hidden_buttons.count(b.action) != 0) continue;
    std::string text = manager.show_labels ? b.icon + " " + b.label : b.icon;
    wrap_before(button_width(text) + 12);
    if (icon_button(text)) clicked.insert(b.action);
    ImGui::SameLine();
    ImGui::TextDisabled("|");
  }
  return clicked;
}

void viewer_app_update(ViewerApp& app, const std::set<ButtonAction>& injected) {
  // The controller holds the kind that counts, so a change made outside this window is picked up
  // at the next frame.
  app.current_chart_kind = plot::controller_current_kind();
  // Set before the toolbar is drawn, so the region button comes and goes in the same frame as the
  // group changes.
  button_manager_set_hidden(app.button_manager, ButtonAction::FilterByRegion,
                            !plot::chart_registry_current_group_is("map"));
  const ImGuiViewport* vp = ImGui::GetMainViewport();

  ImGui::SetNextWindowPos(vp->WorkPos);
  ImGui::SetNextWindowSize({vp->WorkSize.x, 0});
  ImGui::Begin("##toolbar", nullptr, kPanelFlags | ImGuiWindowFlags_AlwaysAutoResize);
  viewer_toolbar_ui(app, injected);
  // Read before End, while the toolbar is still the current window. Its buttons may wrap to
  // several rows, so the height is measured instead of assumed.
  float top = ImGui::GetWindowHeight();
  ImGui::End();

  // Static so that a width the user drags lasts: it is handed to ImGui, possibly changed by the
  // drag, and read back below for the next frame.
  static float side_width = 180;
  float left = 0;
  if (app.show_elements_panel) {
    ImGui::SetNextWindowPos({vp->WorkPos.x, vp->WorkPos.y + top});
    ImGui::SetNextWindowSize({side_width, vp->WorkSize.y - top});
    // The height is pinned by equal limits, so only the width can change. On a work area 1000 wide
    // it runs from 80 to 600.
    ImGui::SetNextWindowSizeConstraints({80, vp->WorkSize.y - top}, {vp->WorkSize.x * 0.6f, vp->WorkSize.y - top});
    ImGui::Begin("##elements_panel", nullptr, kPanelFlags);
    viewer_elements_ui(app, *app.chart_data);
    side_width = ImGui::GetWindowWidth();
    left = side_width;
    ImGui::End();
  }

  // The chart gets what is left: in a work area of 1000 by 700 at the origin, a toolbar 40 high
  // and a list 180 wide put it at 180, 40 with a size of 820 by 660.
  ImGui::SetNextWindowPos({vp->WorkPos.x + left, vp->WorkPos.y + top});
  ImGui::SetNextWindowSize({vp->WorkSize.x - left, vp->WorkSize.y - top});
  ImGui::Begin("##central", nullptr, kPanelFlags);
  viewer_chart_area(app, *app.chart_data);
  ImGui::End();

  // The processor comes before the statistics, so "Compute" opens the statistics window in the
  // same frame, with fresh figures.
  if (app.show_advanced_processing) processing_window(app);
  if (app.show_statistics) statistics_window(app);
  if (app.show_transform_data) transform_window(app);
  if (app.show_wiki) wiki_window(app);
  if (app.show_region_filter) region_window(app);
}

}  // namespace zq::viewer::gui
