/*
 * Builds the state a window starts with and edits which toolbar buttons are hidden. A new app
 * takes its chart from the caller and its kind from the controller, so the group and kind must be
 * set before it is built. Everything else starts from the defaults declared with the struct or the
 * values filled in here.
 */
#include "viewer/viewer_app.hpp"

#include "plot/controller/controller.hpp"
#include "viewer/viewer_logic.hpp"

namespace zq::viewer {

ButtonManager button_manager_new() {
  ButtonManager m;
  m.buttons = {
      {"\xF0\x9F\x93\x8B", "Display Elements", ButtonAction::DisplayElements},
      {"\xF0\x9F\x94\x84", "Change Orientation", ButtonAction::ChangeOrientation},
      {"\xF0\x9F\x93\x8A", "Sort Data", ButtonAction::SortData},
      {"\xF0\x9F\x8E\xB2", "3D Mode", ButtonAction::Toggle3d},
      {"\xF0\x9F\x97\xBA", "Filter by Region", ButtonAction::FilterByRegion},
      {"\xE2\x9A\x99", "Advanced Processing", ButtonAction::AdvancedProcessing},
      {"\xF0\x9F\x94\x80", "Transform Data", ButtonAction::TransformData},
      {"\xF0\x9F\x93\x9A", "API Documentation", ButtonAction::ApiDocumentation},
      {"\xF0\x9F\x8C\x90", "Export to HTML", ButtonAction::ExportHtml},
      {"\xE2\x84\xB9", "System Information", ButtonAction::SystemInformation},
  };
  return m;
}

void button_manager_set_hidden(ButtonManager& manager, ButtonAction action, bool hidden) {
  // The button stays in the list and only its action is marked, so hiding or showing twice changes
  // nothing more.
  if (hidden)
    manager.hidden_buttons.insert(action);
  else
    manager.hidden_buttons.erase(action);
}

ViewerApp viewer_app_new(SharedChartData data, size_t element_count) {
  ViewerApp app;
  app.chart_data = std::move(data);
  app.visible_elements = BitSet(element_count);
  app.selected_elements = BitSet(element_count);
  app.current_chart_kind = plot::controller_current_kind();
  app.button_manager = button_manager_new();
  app.palette = {{0x1f, 0x77, 0xb4, 255}, {0xff, 0x7f, 0x0e, 255}, {0x2c, 0xa0, 0x2c, 255}, {0xd6, 0x27, 0x28, 255},
                 {0x94, 0x67, 0xbd, 255}, {0x8c, 0x56, 0x4b, 255}, {0xe3, 0x77, 0xc2, 255}, {0x7f, 0x7f, 0x7f, 255},
                 {0xbc, 0x8f, 0x8f, 255}, {0x17, 0xbe, 0xcf, 255}};
  plot::Camera3d& c = app.view3d.camera;
  // This assignment replaces the whole camera, so it has to come before camera_refresh, or
  // anything that call wrote to the camera would be lost.
  c = plot::Camera3d{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}, 0.7853982f, 1.0f, 0.001f, 1000.0f};
  camera_refresh(app.view3d);
  return app;
}

}  // namespace zq::viewer
