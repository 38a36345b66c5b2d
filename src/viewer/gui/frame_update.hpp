// One frame of the native window: the toolbar, the panels, the chart area
// and the open tool windows, laid out again from the window state.
#pragma once
#include <set>

#include "viewer/viewer_app.hpp"

namespace zq::viewer::gui {

// `injected` are toolbar actions a test script clicks this frame.
void viewer_app_update(ViewerApp& app, const std::set<ButtonAction>& injected);

// The central panel's body.
void viewer_chart_area(ViewerApp& app, const ViewerChartData& data);

// The reference page inside its window.
void wiki_viewer_ui(wiki::WikiViewer& viewer);

// Frees the hover pictures' textures (before the GL context goes).
void release_picture_textures();

// Draws the button row; returns the actions clicked this frame.
std::set<ButtonAction> button_manager_show(const ButtonManager& manager);

}  // namespace zq::viewer::gui
