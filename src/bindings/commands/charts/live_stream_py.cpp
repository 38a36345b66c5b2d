// The LiveStream class: a bounded window of streamed (x, y) points drawn on
// demand as a line chart, or a scatter chart for the kind "scatter".
//
// The two lists always hold pairs: `extend` refuses lists of different
// lengths and every push refuses a value that is not finite, so a stream
// never holds a point that its chart could not read back.
#include <cmath>
#include <memory>

#include "bindings/commands/charts/basic_charts.hpp"
#include "bindings/commands/charts/builder_inputs_py.hpp"
#include "bindings/commands/charts/missing_numbers_py.hpp"
#include "bindings/commands/charts/plot_command.hpp"
#include "bindings/python/call.hpp"
#include "bindings/python/class_builder.hpp"
#include "bindings/python/entry.hpp"
#include "lib/chart.hpp"
#include "lib/global_config.hpp"
#include "lib/notebook_display.hpp"

namespace zq::charts {

namespace {

using py::Call;
using py::Convention;

struct LiveStreamRecord : py::Record {
  std::string kind;
  std::vector<double> xs, ys;
  std::string title;
  uint64_t max_points = 500;
  uint32_t color_hex = 6514417;
  int32_t width = 900;
  int32_t height = 420;

  void trim() {
    if (xs.size() > max_points) {
      const auto cut = static_cast<std::ptrdiff_t>(xs.size() - max_points);
      xs.erase(xs.begin(), xs.begin() + cut);
      ys.erase(ys.begin(), ys.begin() + cut);
    }
  }
};

LiveStreamRecord& self_record(PyObject* self) { return py::record_as<LiveStreamRecord>(self, "LiveStream"); }

PyObject* push(Call& call) {
  LiveStreamRecord& r = self_record(call.self());
  py::WriteBorrow borrow(call.self());
  const double x = call.f64("x");
  const double y = call.f64("y");
  require_finite(x, "x");
  require_finite(y, "y");
  r.xs.push_back(x);
  r.ys.push_back(y);
  r.trim();
  return py::none();
}

PyObject* extend(Call& call) {
  LiveStreamRecord& r = self_record(call.self());
  py::WriteBorrow borrow(call.self());
  const std::vector<double> xs = call.f64_sequence("xs");
  const std::vector<double> ys = call.f64_sequence("ys");
  if (xs.size() != ys.size())
    py::raise_value_error("xs and ys must have the same length (got " + std::to_string(xs.size()) + " and " +
                          std::to_string(ys.size()) + ")");
  require_finite(xs, "xs");
  require_finite(ys, "ys");
  r.xs.insert(r.xs.end(), xs.begin(), xs.end());
  r.ys.insert(r.ys.end(), ys.begin(), ys.end());
  r.trim();
  return py::none();
}

PyObject* clear(Call& call) {
  LiveStreamRecord& r = self_record(call.self());
  py::WriteBorrow borrow(call.self());
  r.xs.clear();
  r.ys.clear();
  return py::none();
}

PyObject* render(Call& call) {
  std::string page;
  {
    const LiveStreamRecord& r = self_record(call.self());
    py::ReadBorrow borrow(call.self());
    require_positive_pixels("LiveStream.render", "width", r.width);
    require_positive_pixels("LiveStream.render", "height", r.height);
    LiveInput in;
    in.kind = r.kind;
    in.title = r.title;
    in.color_hex = r.color_hex;
    in.width = r.width;
    in.height = r.height;
    in.prev_x = r.xs;
    in.prev_y = r.ys;
    const LiveSnapshot s = live_snapshot(std::move(in));
    page = (s.request.chart == PlotChart::Scatter ? scatter_default_impl : build_line_chart_impl)(
        s.request.options_json);
  }
  return lib::finished_chart(lib::finished_chart_into_py(std::move(page)));
}

PyObject* n_property(PyObject* self) {
  const LiveStreamRecord& r = self_record(self);
  py::ReadBorrow borrow(self);
  return py::new_uint(r.xs.size());
}

constexpr py::FunctionRow kLiveStreamMethods[] = {
    {"push", Convention::FastCall, "($self, x, y)", push},
    {"extend", Convention::FastCall, "($self, xs, ys)", extend},
    {"render", Convention::NoArgs, "($self)", render},
    {"clear", Convention::NoArgs, "($self)", clear},
};
constexpr py::EntryTable kLiveStreamTable{"LiveStream", py::CauseRule::KeepOriginalCause, kLiveStreamMethods};
constexpr py::GetterRow kLiveStreamGetters[] = {{"n", n_property}};

py::ClassMembers live_stream_members{"LiveStream", py::method_defs<kLiveStreamTable>, kLiveStreamGetters};
ZQ_REGISTER_CLASS_MEMBERS(live_stream_members);

}  // namespace

PyObject* live_stream_construct(PyTypeObject* type, Call& call) {
  auto r = std::make_unique<LiveStreamRecord>();
  r->kind = std::string(call.text("kind"));
  r->title = std::string(call.text("title"));
  r->max_points = call.u64("max_points");
  r->color_hex = call.u32("color_hex");
  // Whole numbers as the builders take them; whether they can be drawn is
  // the render's question, as a builder's.
  r->width = pixel_argument(call, "width");
  r->height = pixel_argument(call, "height");
  return py::new_instance(type, std::move(r));
}

}  // namespace zq::charts
