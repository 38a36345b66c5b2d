// The native window's whole state. Panels and windows are plain functions
// run once per frame; everything that lasts between frames lives here.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bindings/utils/bitset.hpp"
#include "viewer/image_loader.hpp"
#include "wiki/wiki_metadata.hpp"
#include "plot/controller/chart_fn_types.hpp"
#include "viewer/chart_data.hpp"

namespace zq::viewer {

enum class ButtonAction : uint8_t {
  DisplayElements,
  ChangeOrientation,
  SortData,
  Toggle3d,
  FilterByRegion,
  AdvancedProcessing,
  TransformData,
  ApiDocumentation,
  ExportHtml,
  SystemInformation,
};

struct ToolbarButton {
  std::string icon;
  std::string label;
  ButtonAction action;
};

// Hidden buttons are remembered by action and not by position, so reordering the list does not
// change which ones are hidden.
struct ButtonManager {
  std::vector<ToolbarButton> buttons;
  std::set<ButtonAction> hidden_buttons;
  bool show_labels = false;
};

void button_manager_set_hidden(ButtonManager& manager, ButtonAction action, bool hidden);
ButtonManager button_manager_new();

// The defaults here are not the final starting state: viewer_app_new replaces the camera and then
// calls camera_refresh.
struct View3dState {
  std::optional<Point> drag_last;
  plot::Camera3d camera{};
  std::array<float, 3> orbit_target{0, 0, 0};
  float distance = 1.0f;
  float yaw = 0.785f;
  float pitch = 0.785f;
  float zoom = 1.0f;
  std::array<float, 2> pan{0, 0};
  bool dragging = false;
  bool show_info = false;
};

// Sizes both the names below and the app's selection flags, so one index serves both arrays.
inline constexpr size_t kRegionCount = 5;
inline constexpr std::array<const char*, kRegionCount> kRegions = {"Africa", "Europe", "Asia", "Americas",
                                                                   "Oceania"};

// When another thread hands over a chart, take_pending replaces only the data, both bit sets, the
// hover and the drag selection. A new field that depends on the chart must be reset there as well.
struct ViewerApp {
  SharedChartData chart_data;
  uint8_t current_chart_kind = 1;
  BitSet visible_elements;
  BitSet selected_elements;
  std::optional<size_t> hovered_index;
  float zoom = 1.0f;
  uint32_t sort_mode = 0;
  bool orientation = true;
  bool is_3d_mode = false;
  std::optional<Point> selection_start;
  std::optional<Point> selection_end;
  bool is_selecting = false;
  bool show_elements_panel = false;
  bool show_advanced_processing = false;
  bool show_transform_data = false;
  bool show_statistics = false;
  bool show_wiki = false;
  bool show_system_info = false;
  bool show_region_filter = false;
  double filter_threshold = 0.0;
  uint64_t limit_value = 50;
  std::map<std::string, double> statistics;
  // One initialiser per region: if the count grows and this list does not, the added region starts
  // as false.
  std::array<bool, kRegionCount> selected_regions{true, true, true, true, true};
  std::vector<Rgba> palette;
  ButtonManager button_manager;
  // The loader cannot be copied, so a shared pointer keeps the app copyable. Releasing the last
  // reference joins the loader's thread.
  std::shared_ptr<ImageLoader> image_loader;  // made when a card first shows a picture
  std::shared_ptr<wiki::WikiViewer> wiki_viewer;  // made when the reference first opens
  View3dState view3d;
};

ViewerApp viewer_app_new(SharedChartData data, size_t element_count);

}  // namespace zq::viewer
