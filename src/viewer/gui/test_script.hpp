// A private hook for tests and benchmarks: when ZQ_VIEWER_TEST_SCRIPT names a
// JSON file, the window runs that many frames with the scripted input, saves
// a screenshot (binary PPM) and a JSON report of its state, and closes. With
// "min_seconds" it keeps running past the frame count until that much time
// has passed. So that a test can wait for a state rather than a time, the
// window writes the file "opened" names once its first frame is shown, and
// keeps running past the frame count while the file "hold" names exists (a
// test removes it once the work beside the window, such as downloads, is
// done).
//
// {"frames": 30, "screenshot": "shot.ppm", "report": "report.json",
//  "swap_interval": 0, "min_seconds": 0, "opened": "opened", "hold": "hold",
//  "input": [{"frame": 5, "x": 100, "y": 200, "down": true, "wheel": 0},
//            {"frame": 8, "action": "SortData"}, {"frame": 1, "kind": 2}]}
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "viewer/viewer_app.hpp"

namespace zq::viewer::gui {

struct ScriptStep {
  int frame = 0;
  std::optional<float> x, y;
  std::optional<bool> down;
  float wheel = 0;
  std::optional<ButtonAction> action;
  std::optional<uint8_t> kind;  // made the current chart kind
};

struct TestScript {
  int frames = 1;
  double min_seconds = 0;
  std::string screenshot;
  std::string report;
  std::string opened;  // written once the first frame is shown
  std::string hold;    // while this file exists, the window stays open
  std::vector<ScriptStep> input;
};

// Whether the script's hold file exists (false when it names none).
bool script_held(const TestScript& script);
// Writes the script's empty "opened" file, when it names one.
void mark_script_opened(const TestScript& script);

// None when the variable is unset or the file does not read.
std::optional<TestScript> load_test_script();

struct ScriptReport {
  int frames = 0;
  double mean_frame_ms = 0;
  std::vector<uint8_t> kinds_seen;  // each change of the drawn kind, in order
};

void write_script_report(const TestScript& script, const ScriptReport& report, const ViewerApp& app);
// RGB rows from the top, as a binary PPM.
void write_screenshot(const std::string& path, int width, int height);

}  // namespace zq::viewer::gui
