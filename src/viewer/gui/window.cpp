// The native window: one GLFW event loop per process, owned by the first
// thread that opens a window. Shows from other threads hand their chart to
// the open window instead.
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <stb_image.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "plot/controller/controller.hpp"
#include "viewer/gui/frame_update.hpp"
#include "viewer/gui/icons.hpp"
#include "viewer/gui/test_script.hpp"
#include "viewer/show.hpp"

namespace zq::viewer::gui {
namespace {

// The lock guards the other three fields. The owner is set once glfwInit has succeeded and is not
// cleared afterwards, so GLFW stays with that thread even between windows.
struct LoopState {
  std::mutex lock;
  std::optional<std::thread::id> owner;
  bool window_open = false;
  std::optional<ViewerApp> pending;  // a chart handed over by another thread
};

// The state is allocated once and not deleted, so a thread that shows a chart while the process
// exits still finds a live mutex.
LoopState& loop() {
  static LoopState* s = new LoopState();
  return *s;
}

// Tries each path relative to the working directory and uses the first that decodes. When none
// does, the window keeps its default icon.
void set_window_icon(GLFWwindow* window) {
  for (const char* path : {"src/asset/logo.png", "../src/asset/logo.png", "../../v2/src/asset/logo.png"}) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path, &w, &h, &channels, 4);
    if (pixels == nullptr) continue;
    GLFWimage image{w, h, pixels};
    glfwSetWindowIcon(window, 1, &image);
    // GLFW copies the pixels during the call above, so they can be freed at once.
    stbi_image_free(pixels);
    return;
  }
}

// Takes a chart another thread handed over, keeping the view settings.
void take_pending(ViewerApp& app) {
  std::lock_guard guard(loop().lock);
  if (!loop().pending) return;
  ViewerApp next = std::move(*loop().pending);
  loop().pending.reset();
  // Both bit sets travel with the data because they were sized for its element count. Zoom, sort
  // mode, camera and open panels stay as they were.
  app.chart_data = std::move(next.chart_data);
  app.visible_elements = std::move(next.visible_elements);
  app.selected_elements = std::move(next.selected_elements);
  // The hovered index and the drag rectangle refer to the chart just replaced, so they must not
  // outlive it.
  app.hovered_index.reset();
  app.selection_start.reset();
  app.selection_end.reset();
  app.is_selecting = false;
}

// Several steps may name the same frame and apply in list order. The button and position belong to
// the caller, so a press in frame 3 holds until a later step releases it.
void apply_script_input(const TestScript& script, int frame, std::set<ButtonAction>& actions, bool& down,
                        ImVec2& pos) {
  ImGuiIO& io = ImGui::GetIO();
  for (const auto& step : script.input) {
    if (step.frame != frame) continue;
    if (step.x && step.y) pos = {*step.x, *step.y};
    if (step.down) down = *step.down;
    io.MouseWheel += step.wheel;
    if (step.action) actions.insert(*step.action);
    if (step.kind) plot::controller_set_current_kind(*step.kind);
  }
  // Written on every scripted frame, even when no step matched, and before ImGui::NewFrame reads
  // the input.
  io.MousePos = pos;
  io.MouseDown[0] = down;
}

// Runs until the window closes and answers false only when it could not be created. Call it
// without the loop lock, which take_pending locks each frame and which is not recursive.
bool run_loop(ViewerApp app) {
  std::optional<TestScript> script = load_test_script();
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  GLFWwindow* window = glfwCreateWindow(1200, 600, "ZavaRoza", nullptr, nullptr);
  if (window == nullptr) return false;
  set_window_icon(window);
  // The OpenGL backend set up below needs a current context, and the swap interval applies to that
  // context too.
  glfwMakeContextCurrent(window);
  glfwSwapInterval(script ? 0 : 1);

  IMGUI_CHECKVERSION();
  ImGuiContext* ctx = ImGui::CreateContext();
  // A null name stops ImGui from reading or writing its settings file.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsLight();
  load_fonts();
  ImGui_ImplGlfw_InitForOpenGL(window, true);
  ImGui_ImplOpenGL3_Init("#version 130");

  ScriptReport report;
  double total_ms = 0;
  bool script_down = false;
  ImVec2 script_pos{-FLT_MAX, -FLT_MAX};
  const auto opened = std::chrono::steady_clock::now();
  bool last_scripted_frame = false;
  for (int frame = 0; !glfwWindowShouldClose(window) && !last_scripted_frame; ++frame) {
    auto start = std::chrono::steady_clock::now();
    // Looked at before this frame takes what other threads handed over: a
    // test that hands over, then lets go, sees its change drawn.
    const bool held = script && script_held(*script);
    // A script polls so that it runs without pauses, while a normal window sleeps until an event
    // or the timeout.
    if (script)
      glfwPollEvents();
    else
      glfwWaitEventsTimeout(0.016);  // the chart area repaints every 16 ms
    take_pending(app);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    std::set<ButtonAction> injected;
    if (script) apply_script_input(*script, frame, injected, script_down, script_pos);
    ImGui::NewFrame();
    viewer_app_update(app, injected);
    // Only changes are recorded: frames with kinds 1, 1, 3, 3, 1 give the list 1, 3, 1.
    if (report.kinds_seen.empty() || report.kinds_seen.back() != app.current_chart_kind)
      report.kinds_seen.push_back(app.current_chart_kind);
    ImGui::Render();
    // The viewport is in pixels, which differ from window units on scaled displays.
    int fb_w = 0, fb_h = 0;
    glfwGetFramebufferSize(window, &fb_w, &fb_h);
    glViewport(0, 0, fb_w, fb_h);
    glClearColor(0.94f, 0.94f, 0.94f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (script) {
      const double open_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
      // All three conditions must hold. With frames = 10, the frame with index 9 is the earliest
      // that can be last.
      last_scripted_frame = frame + 1 >= script->frames && open_s >= script->min_seconds && !held;
      // Taken before the swap, because the back buffer's content is undefined afterwards.
      if (last_scripted_frame) write_screenshot(script->screenshot, fb_w, fb_h);
    }
    glfwSwapBuffers(window);
    if (script) {
      // Waits for the GPU, so the measured time covers the drawing and not just its submission.
      glFinish();
      if (frame == 0) mark_script_opened(*script);
      total_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      report.frames = frame + 1;
    }
  }
  if (script) {
    report.mean_frame_ms = report.frames > 0 ? total_ms / report.frames : 0;
    write_script_report(*script, report, app);
  }
  // Teardown runs in reverse: textures and backends go while the GL and ImGui contexts still
  // exist, then the ImGui context, then the window.
  release_icons();
  release_picture_textures();
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplGlfw_Shutdown();
  ImGui::DestroyContext(ctx);
  glfwDestroyWindow(window);
  return true;
}

// The owner thread runs the loop here and blocks until it ends. Another thread only leaves its
// chart and returns at once.
bool run_window(ViewerApp app) {
  LoopState& s = loop();
  {
    std::lock_guard guard(s.lock);
    std::thread::id self = std::this_thread::get_id();
    if (s.owner && *s.owner != self) {
      if (!s.window_open) return false;
      // A newer chart replaces one that the window has not taken yet.
      s.pending = std::move(app);
      return true;
    }
    if (s.window_open) return false;  // a show from inside the window's own frame
    if (!s.owner) {
      // On failure no owner is recorded, so a later show from any thread can try again.
      if (glfwInit() == GLFW_FALSE) return false;
      s.owner = self;
    }
    // Set before the lock is released, so a show arriving while the window is still being created
    // is handed over.
    s.window_open = true;
  }
  bool shown = false;
  try {
    shown = run_loop(std::move(app));
  } catch (...) {
  }
  // The flag and the leftover chart are cleared under one lock, so an old chart cannot appear in
  // the next window.
  std::lock_guard guard(s.lock);
  s.window_open = false;
  s.pending.reset();
  return shown;
}

struct Registrar {
  Registrar() { set_window_runner(&run_window); }
} g_registrar;

}  // namespace
}  // namespace zq::viewer::gui
