/*
 * Reads a JSON script from the file named by an environment variable and writes the files a
 * scripted run leaves behind. load_test_script turns the document into a TestScript, forgiving
 * absent or mistyped members by keeping their defaults. The other functions take that script or a
 * path, and do nothing when the path they need is empty. They hold no state between calls, so the
 * caller decides when each one runs.
 */
#include "viewer/gui/test_script.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/text/json/value.hpp"

namespace zq::viewer::gui {
namespace {

// Names match exactly, including case. An unknown name gives no action, and the step keeps its
// other fields.
std::optional<ButtonAction> action_named(const std::string& name) {
  static const std::pair<const char*, ButtonAction> kNames[] = {
      {"DisplayElements", ButtonAction::DisplayElements}, {"ChangeOrientation", ButtonAction::ChangeOrientation},
      {"SortData", ButtonAction::SortData},               {"Toggle3d", ButtonAction::Toggle3d},
      {"FilterByRegion", ButtonAction::FilterByRegion},   {"AdvancedProcessing", ButtonAction::AdvancedProcessing},
      {"TransformData", ButtonAction::TransformData},     {"ApiDocumentation", ButtonAction::ApiDocumentation},
      {"ExportHtml", ButtonAction::ExportHtml},           {"SystemInformation", ButtonAction::SystemInformation},
  };
  for (const auto& [n, a] : kNames)
    if (name == n) return a;
  return std::nullopt;
}

// Accepts the null that find gives for an absent member, so lookups can be passed straight in.
// Strings and booleans count as absent too.
std::optional<double> number_of(const json::Value* v) {
  if (v == nullptr) return std::nullopt;
  using K = json::Value::Kind;
  if (v->kind() != K::Int && v->kind() != K::UInt && v->kind() != K::Float) return std::nullopt;
  return v->as_double();
}

}  // namespace

// An unset or empty variable, an unreadable file, malformed JSON and a top level that isn't an
// object all end the same way, with no script.
std::optional<TestScript> load_test_script() {
  const char* path = std::getenv("ZQ_VIEWER_TEST_SCRIPT");
  if (path == nullptr || *path == '\0') return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), {});
  json::Value doc;
  try {
    doc = json::parse(text);
  } catch (const json::Error&) {
    return std::nullopt;
  }
  if (doc.kind() != json::Value::Kind::Object) return std::nullopt;
  TestScript s;
  // Clamped while still a double, because converting an out-of-range double to int is undefined. 0
  // becomes 1, 2.7 becomes 2 and 5e9 becomes 1000000.
  if (auto f = number_of(doc.find("frames"))) s.frames = std::clamp(static_cast<int>(std::clamp(*f, 1.0, 1e6)), 1, 1000000);
  // At most 600 seconds, so a mistyped value can't ask for an endless run.
  if (auto t = number_of(doc.find("min_seconds"))) s.min_seconds = std::clamp(*t, 0.0, 600.0);
  if (auto* p = doc.find("screenshot"); p && p->kind() == json::Value::Kind::String) s.screenshot = p->as_string();
  if (auto* p = doc.find("report"); p && p->kind() == json::Value::Kind::String) s.report = p->as_string();
  if (auto* p = doc.find("opened"); p && p->kind() == json::Value::Kind::String) s.opened = p->as_string();
  if (auto* p = doc.find("hold"); p && p->kind() == json::Value::Kind::String) s.hold = p->as_string();
  if (auto* list = doc.find("input"); list && list->kind() == json::Value::Kind::Array) {
    for (const auto& item : list->items()) {
      // Skips a malformed entry without giving up the rest of the list.
      if (item.kind() != json::Value::Kind::Object) continue;
      ScriptStep step;
      // A step without a frame number belongs to frame 0.
      step.frame = static_cast<int>(std::clamp(number_of(item.find("frame")).value_or(0.0), 0.0, 1e6));
      // x, y and down stay empty when absent, which keeps "not given" apart from 0 or false.
      if (auto x = number_of(item.find("x"))) step.x = static_cast<float>(*x);
      if (auto y = number_of(item.find("y"))) step.y = static_cast<float>(*y);
      if (auto* d = item.find("down"); d && d->kind() == json::Value::Kind::Bool) step.down = d->as_bool();
      step.wheel = static_cast<float>(number_of(item.find("wheel")).value_or(0.0));
      if (auto* a = item.find("action"); a && a->kind() == json::Value::Kind::String) step.action = action_named(a->as_string());
      // Out-of-range kinds are dropped rather than clamped, since a clamped value would name a
      // different kind: 300 leaves the field empty.
      if (auto k = number_of(item.find("kind")); k && *k >= 0 && *k <= 255) step.kind = static_cast<uint8_t>(*k);
      s.input.push_back(step);
    }
  }
  return s;
}

bool script_held(const TestScript& script) {
  if (script.hold.empty()) return false;
  std::error_code ec;
  // The error_code form doesn't throw; a failed check reads as not held.
  return std::filesystem::exists(script.hold, ec);
}

void mark_script_opened(const TestScript& script) {
  if (script.opened.empty()) return;
  // Opening with trunc is enough to create the file, or to empty an old one; it closes at the end
  // of the function.
  std::ofstream out(script.opened, std::ios::binary | std::ios::trunc);
}

// Takes the timing and seen kinds from report and the rest from app as it stands at the call.
void write_script_report(const TestScript& script, const ScriptReport& report, const ViewerApp& app) {
  if (script.report.empty()) return;
  using json::Value;
  std::vector<Value> kinds, selected, visible;
  for (uint8_t k : report.kinds_seen) kinds.push_back(Value::uinteger(k));
  // Without chart data the count is 0, so both flag lists come out empty and the title is an empty
  // string.
  size_t n = app.chart_data ? app.chart_data->values.size() : 0;
  // selected and visible run parallel to the chart's values: entry i of each describes value i.
  for (size_t i = 0; i < n; ++i) {
    selected.push_back(Value::boolean(app.selected_elements.get(i)));
    visible.push_back(Value::boolean(app.visible_elements.get(i)));
  }
  std::vector<Value::Member> members;
  members.emplace_back("frames", Value::integer(report.frames));
  members.emplace_back("mean_frame_ms", Value::number(report.mean_frame_ms));
  members.emplace_back("kinds_seen", Value::array(std::move(kinds)));
  members.emplace_back("current_chart_kind", Value::uinteger(app.current_chart_kind));
  members.emplace_back("title", Value::string(app.chart_data ? app.chart_data->title : std::string()));
  members.emplace_back("selected", Value::array(std::move(selected)));
  members.emplace_back("visible", Value::array(std::move(visible)));
  // Null tells "nothing hovered" apart from index 0.
  members.emplace_back("hovered", app.hovered_index ? Value::uinteger(*app.hovered_index) : Value::null());
  members.emplace_back("zoom", Value::number(app.zoom));
  members.emplace_back("sort_mode", Value::uinteger(app.sort_mode));
  members.emplace_back("is_3d_mode", Value::boolean(app.is_3d_mode));
  std::ofstream out(script.report, std::ios::binary | std::ios::trunc);
  out << json::to_text(Value::object(std::move(members)));
}

// Needs the GL context current and the frame drawn but not yet swapped, because the back buffer's
// contents are undefined after a swap.
void write_screenshot(const std::string& path, int width, int height) {
  if (path.empty() || width <= 0 || height <= 0) return;
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  // Packs rows without padding. At width 101 a row is 303 bytes; the default alignment of 4 would
  // make it 304 and overrun pixels.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "P6\n" << width << " " << height << "\n255\n";
  size_t row = static_cast<size_t>(width) * 3;
  // OpenGL returns the bottom row first and PPM starts at the top, so the rows are written from
  // last to first.
  for (int y = height - 1; y >= 0; --y) out.write(reinterpret_cast<const char*>(&pixels[y * row]), static_cast<std::streamsize>(row));
}

}  // namespace zq::viewer::gui
