// The common path of every show call: prepare the chart group, make its
// first kind current, and hand the chart to the window.
#pragma once
#include "viewer/entry_parsing.hpp"
#include "viewer/viewer_app.hpp"

namespace zq::viewer {

// Runs the window on the calling thread until it closes (true), or hands the
// chart to a window open on another thread (true). False when no window
// opened and none was switched.
using WindowRunner = bool (*)(ViewerApp app);

// The window layer registers itself when it is linked in; without it every
// show answers false after its group changes.
void set_window_runner(WindowRunner runner);

// Group and kind changes, then the window.
bool viewer_show(ShowRequest request);

// Step 2 alone: group initialiser, current groups and kind.
void prepare_chart_group(const std::string& group);

}  // namespace zq::viewer
